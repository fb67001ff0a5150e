// Every registered register checked against the schema the program installs: the tables its
// definition names exist, every bound control and every detail column is a column of its table,
// each row of the control table was built under its name, and opening the register, starting a
// new record and giving it up shows no error.
#include "core/base/RegistroFormularios.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "registro/RegistroSubsistemas.h"
#include "testkit/SuiteBanco.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>
#include <iostream>

namespace {

void Processa()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class CadastrosRegistrados : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        RegistraSubsistemas(ctx->ctx);
        // The quotes register wants a status of every type it gives a meaning to; the seeded
        // catalogue has no cancelled one.
        Sql("INSERT INTO cadstatusorc (des, tipo, ordempipeline) SELECT 'Cancelado', 8, 99"
            " WHERE NOT EXISTS (SELECT 1 FROM cadstatusorc WHERE tipo = 8)");
    }

    // The columns of a table of the program's schema, in lower case; empty when there is no such table.
    QSet<QString> Colunas(const QString& tabela)
    {
        auto& cache = m_colunas[tabela.toLower()];
        if (cache.isEmpty())
            for (const auto& l : db->ConsultaLinhas(QStringLiteral("SELECT lower(column_name) FROM "
                                                                   "information_schema.columns WHERE "
                                                                   "table_schema = current_schema() AND "
                                                                   "lower(table_name) = lower(?)"),
                                                    {tabela}))
                cache.insert(l.value(0).toString());
        return cache;
    }

    QStringList ErrosMostrados() const
    {
        QStringList erros;
        for (const auto& c : ctx->dialogos.caixas)
            if (c.icone == Dialogos::Icone::Critico)
                erros << c.texto;
        return erros;
    }

    // What the definition names that the schema or the built form lacks.
    QStringList Faltas(FormularioCadastro& f)
    {
        QStringList faltas;
        const cadastro::Definicao& d = f.TabelasDoForm();
        const QString& tabela = d.interfaces.inicializa.tabela;
        const QSet<QString> colunas = Colunas(tabela);
        if (colunas.isEmpty())
            return {QStringLiteral("a tabela %1 não existe").arg(tabela)};
        if (!colunas.contains(d.interfaces.inicializa.chave.toLower()))
            faltas << QStringLiteral("chave %1.%2").arg(tabela, d.interfaces.inicializa.chave);
        for (const cadastro::Controle& c : d.controles) {
            if (!f.findChild<QWidget*>(cadastro::NomeObjeto(c.nome)))
                faltas << QStringLiteral("controle %1 não construído").arg(c.nome);
            // "vk_…" binds a box to a name of the program's own that is no column (a password
            // typed, which the form hashes and writes itself).
            if (!c.coluna.isEmpty() && !c.coluna.startsWith(QLatin1String("vk_"), Qt::CaseInsensitive)
                && !colunas.contains(c.coluna.toLower()))
                faltas << QStringLiteral("%1: coluna %2.%3").arg(c.nome, tabela, c.coluna);
        }
        for (const cadastro::Detalhe& det : d.detalhes) {
            const QSet<QString> filhas = Colunas(det.tabela);
            if (filhas.isEmpty()) {
                faltas << QStringLiteral("a tabela %1 não existe").arg(det.tabela);
                continue;
            }
            for (const auto& [filha, mestre] : det.chaves) {
                if (!filhas.contains(filha.toLower()))
                    faltas << QStringLiteral("%1: chave %2.%3").arg(det.nome, det.tabela, filha);
                if (!colunas.contains(mestre.toLower()))
                    faltas << QStringLiteral("%1: chave %2.%3").arg(det.nome, tabela, mestre);
            }
            for (const ClsColuna& c : det.colunas)
                if (!filhas.contains(c.Nome().toLower()))
                    faltas << QStringLiteral("%1: coluna %2.%3").arg(det.nome, det.tabela, c.Nome());
        }
        return faltas;
    }

private:
    QHash<QString, QSet<QString>> m_colunas;
};

TEST_F(CadastrosRegistrados, DefinicaoConfereComOEsquemaEAbreSemErro)
{
    int cadastros = 0;
    for (const QString& nome : ctx->ctx.Formularios->Nomes()) {
        SCOPED_TRACE(nome.toStdString());
        ctx->dialogos.Limpa();
        QPointer<QWidget> w = ctx->ctx.Formularios->Cria(nome, ctx->ctx);
        auto* f = qobject_cast<FormularioCadastro*>(w.data());
        if (!f) {
            delete w.data();
            continue;
        }
        ++cadastros;
        f->show();
        Processa();
        QStringList faltas = Faltas(*f);
        faltas << ErrosMostrados();
        // A new record given up: the register goes back to browsing without an error.
        if (auto* novo = f->findChild<QPushButton*>(QStringLiteral("CmdAdicionar")); novo && novo->isEnabled()) {
            ctx->dialogos.Limpa();
            novo->click();
            Processa();
            if (auto* cancela = f->findChild<QPushButton*>(QStringLiteral("CmdExcluir"));
                cancela && cancela->isEnabled())
                cancela->click();
            Processa();
            faltas << ErrosMostrados();
        }
        EXPECT_TRUE(faltas.isEmpty()) << nome.toStdString() << ":\n  "
                                      << faltas.join(QStringLiteral("\n  ")).toStdString();
        delete f;
        Processa();
    }
    std::cout << cadastros << " cadastros conferidos\n";
    EXPECT_GT(cadastros, 20);
}

} // namespace
