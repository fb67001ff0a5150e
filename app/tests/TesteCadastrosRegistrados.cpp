// Every registered register (and form of no record built by the kit) checked against the schema
// the program installs: the tables its definition names exist, every bound control and every detail column is a column
// of its table, each row of the control table was built under its name, and opening the register, starting a new record
// and giving it up shows no error. Every register with details goes the whole way round: created with a row in each
// detail, read back with its change log, a detail cell changed, deleted; and a detail row the server refuses leaves
// nothing half written.
#include "core/base/RegistroFormularios.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "registro/RegistroSubsistemas.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <memory>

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
        const QSet<QString> colunas = f.SemRegistro() ? QSet<QString>() : Colunas(tabela);
        if (!f.SemRegistro() && colunas.isEmpty())
            return {QStringLiteral("a tabela %1 não existe").arg(tabela)};
        if (!f.SemRegistro() && !colunas.contains(d.interfaces.inicializa.chave.toLower()))
            faltas << QStringLiteral("chave %1.%2").arg(tabela, d.interfaces.inicializa.chave);
        QSet<QString> colunasDetalhes; // the columns a list detail's editor may be bound to
        for (const cadastro::Detalhe& det : d.detalhes)
            if (det.vista == cadastro::Vista::Lista)
                colunasDetalhes.unite(Colunas(det.tabela));
        for (const cadastro::Controle& c : d.controles) {
            const QWidget* w = f.findChild<QWidget*>(cadastro::NomeObjeto(c.nome));
            if (!w)
                faltas << QStringLiteral("controle %1 não construído").arg(c.nome);
            if (w && w->property("ColunaDetalhe").isValid()) {
                if (!colunasDetalhes.contains(c.coluna.toLower()))
                    faltas << QStringLiteral("%1: coluna %2 de nenhum detalhe").arg(c.nome, c.coluna);
                continue;
            }
            // "vk_…" binds a box to a name of the program's own that is no column (a password
            // typed, which the form hashes and writes itself).
            // On a form of no record an option's column only names its group.
            if (f.SemRegistro()) {
                if (!c.coluna.isEmpty() && c.entrada.tipo != cadastro::Tipo::Opcao)
                    faltas << QStringLiteral("%1: coluna %2 num formulário sem registro").arg(c.nome, c.coluna);
            } else if (!c.coluna.isEmpty() && !c.coluna.startsWith(QLatin1String("vk_"), Qt::CaseInsensitive)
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
                // A form of no record ties its details to one of its controls.
                if (f.SemRegistro() ? !f.Controle(mestre) : !colunas.contains(mestre.toLower()))
                    faltas << QStringLiteral("%1: chave %2.%3").arg(det.nome, tabela, mestre);
            }
            for (const ClsColuna& c : det.colunas)
                if (!filhas.contains(c.Nome().toLower()))
                    faltas << QStringLiteral("%1: coluna %2.%3").arg(det.nome, det.tabela, c.Nome());
        }
        return faltas;
    }

    // The type of a column as the server names it ("integer", "character varying", …).
    QString TipoColuna(const QString& tabela, const QString& coluna)
    {
        return db
            ->ConsultaValor(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                           "table_schema = current_schema() AND lower(table_name) = lower(?) "
                                           "AND lower(column_name) = lower(?)"),
                            {tabela, coluna})
            .Valor()
            .toString();
    }
    static bool Numerica(const QString& tipo)
    {
        return tipo.contains(QLatin1String("int")) || tipo == QLatin1String("numeric")
            || tipo.contains(QLatin1String("double")) || tipo == QLatin1String("real");
    }
    // A row for a detail: each column the user types into gets a value of its kind (the first item
    // of a lookup column); versao tells two rows apart.
    QVariantMap LinhaDe(DetalheCadastro& d, int versao)
    {
        QVariantMap linha;
        const auto& colunas = d.Definicao().colunas;
        for (int i = 0; i < static_cast<int>(colunas.size()); ++i) {
            const ClsColuna& c = colunas[static_cast<size_t>(i)];
            if (c.SomenteLeitura || !c.Visivel || c.Marca)
                continue;
            if (!c.Lookup.isEmpty()) {
                if (!d.ItensLookup(i).empty())
                    linha.insert(c.Nome(), d.ItensLookup(i).front().first);
            } else if (Numerica(TipoColuna(d.Definicao().tabela, c.Nome()))) {
                linha.insert(c.Nome(), QString::number(10 + versao));
            } else if (TipoColuna(d.Definicao().tabela, c.Nome()).startsWith(QLatin1String("timestamp"))) {
                linha.insert(c.Nome(), QDateTime(QDate(1899, 12, 30), QTime(8 + versao, 0)));
            } else {
                linha.insert(c.Nome(), QStringLiteral("VOLTA %1").arg(versao));
            }
        }
        return linha;
    }
    // The detail's stored rows of the master, and the text of one column in them.
    int LinhasGravadas(const cadastro::Detalhe& d, const QVariant& mestre)
    {
        return db
            ->ConsultaValor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(d.tabela, d.chaves[0].first),
                            {mestre})
            .Valor()
            .toInt();
    }
    QString TextoGravado(const cadastro::Detalhe& d, const QVariant& mestre, const QString& coluna)
    {
        return db
            ->ConsultaValor(QStringLiteral("SELECT string_agg(%3::text, ',') FROM %1 WHERE %2 = ?")
                                .arg(d.tabela, d.chaves[0].first, coluna),
                            {mestre})
            .Valor()
            .toString();
    }
    int Conta(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor().toInt();
    }

private:
    QHash<QString, QSet<QString>> m_colunas;
};

// What a new record of a register with details needs: rows of other tables first, the boxes typed
// (a lookup takes its code) and the key its save gives it. A register that gains details gets a
// row here, or the round trip fails for it.
struct Receita {
    const char* form;
    const char* preparo;
    std::vector<std::pair<const char*, const char*>> controles;
    const char* chave;
};

// clang-format off
const Receita kReceitas[] = {
    {"FrmCadPosto", "INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (901, 'GRUPO VOLTA', 0)",
     {{"Text_0", "VOLTA-1"}, {"Text_1", "POSTO DA VOLTA"}, {"CtrlEmp", "1"}, {"CtrlGrupo", "901"}, {"Text_11", "8"}},
     "VOLTA-1"},
    {"FrmCadTur2", "DELETE FROM CadTur2Item; DELETE FROM CadPostoTur; DELETE FROM CadTur2",
     {{"Text_1", "TURNO DA VOLTA"}}, "1"},
};
// clang-format on

const Receita* ReceitaDe(const QString& form)
{
    for (const Receita& r : kReceitas)
        if (form == QLatin1String(r.form))
            return &r;
    return nullptr;
}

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

TEST_F(CadastrosRegistrados, CadastroComDetalhesDaVoltaCompleta)
{
    if (Conta(QStringLiteral("SELECT count(*) FROM CadEmp WHERE Codigo = 1")) == 0)
        semente->Empresa(1, QStringLiteral("FABRICA"));
    int comDetalhes = 0;
    for (const QString& nome : ctx->ctx.Formularios->Nomes()) {
        SCOPED_TRACE(nome.toStdString());
        std::unique_ptr<QWidget> w(ctx->ctx.Formularios->Cria(nome, ctx->ctx));
        auto* f = qobject_cast<FormularioCadastro*>(w.get());
        // A form of no record has no record to go round with (its rows are written at once).
        if (!f || f->SemRegistro())
            continue;
        // The details the register writes (a listed one is kept by another form).
        cadastro::Definicao def = f->TabelasDoForm();
        def.detalhes.erase(std::remove_if(def.detalhes.begin(), def.detalhes.end(),
                                          [](const cadastro::Detalhe& d) { return d.somenteLeitura; }),
                           def.detalhes.end());
        if (def.detalhes.empty())
            continue;
        ++comDetalhes;
        const Receita* receita = ReceitaDe(nome);
        ASSERT_NE(receita, nullptr) << "a register with details needs its row in kReceitas";
        const QString tabela = def.interfaces.inicializa.tabela;
        const QString chave = def.interfaces.inicializa.chave;
        const QVariant codigo = QString::fromUtf8(receita->chave);
        if (*receita->preparo)
            Sql(QString::fromUtf8(receita->preparo));
        f->show();
        Processa();
        testkit::TelaTeste tela(*f, *ctx);
        tela.Mensagens();
        const auto preenche = [&] {
            tela.Clica(QStringLiteral("CmdAdicionar"));
            for (const auto& [controle, texto] : receita->controles) {
                if (auto* lookup = f->findChild<CtrlText*>(QString::fromUtf8(controle)))
                    lookup->setCodigo(QString::fromUtf8(texto));
                else
                    tela.Digita(QString::fromUtf8(controle), QString::fromUtf8(texto));
            }
        };
        const auto mestreGravado = [&] {
            return Conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabela, chave), {codigo});
        };
        // Rows saved with the master are typed before its save, rows written at once after it.
        const auto adicionaLinhas = [&](bool imediatos) {
            bool gravou = true;
            for (const cadastro::Detalhe& d : def.detalhes)
                if (d.imediato == imediatos)
                    gravou = f->Detalhe(d.nome)->GravaLinha(-1, LinhaDe(*f->Detalhe(d.nome), 1)) && gravou;
            return gravou;
        };

        preenche();
        adicionaLinhas(false);
        tela.Clica(QStringLiteral("CmdAdicionar"));
        ASSERT_EQ(tela.Mensagens(), QStringList{});
        ASSERT_EQ(mestreGravado(), 1);
        EXPECT_TRUE(adicionaLinhas(true));
        const int logsAntes = Conta(QStringLiteral("SELECT count(*) FROM CadAltDad"));
        for (const cadastro::Detalhe& d : def.detalhes) {
            SCOPED_TRACE(d.nome.toStdString());
            EXPECT_EQ(LinhasGravadas(d, codigo), 1);
            EXPECT_EQ(f->Detalhe(d.nome)->Linhas(), 1) << "the grid shows the stored row";
            // One cell changed: saved with the master (and in its change log) or at once.
            const QVariantMap nova = LinhaDe(*f->Detalhe(d.nome), 2);
            ASSERT_FALSE(nova.isEmpty());
            const QString coluna = nova.firstKey();
            ASSERT_TRUE(f->Detalhe(d.nome)->DefineValor(0, coluna, nova.first()));
            if (!d.imediato)
                tela.Clica(QStringLiteral("CmdAdicionar"));
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            const QString gravado = TextoGravado(d, codigo, coluna);
            if (Numerica(TipoColuna(d.tabela, coluna)))
                EXPECT_EQ(gravado.toDouble(), nova.first().toDouble()) << gravado.toStdString();
            else
                EXPECT_EQ(gravado, nova.first().toString());
            if (!d.imediato) {
                EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM CadAltDad WHERE Campo LIKE ?"),
                                {QString(d.tabela + QStringLiteral("(%).") + coluna)}),
                          1);
            }
        }
        if (std::all_of(def.detalhes.begin(), def.detalhes.end(), [](const auto& d) { return d.imediato; })) {
            EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM CadAltDad")), logsAntes)
                << "rows written at once are outside the master's change log";
        }

        // Deleted (every question answered yes): the master and all its rows.
        const QString exclusoes = QStringLiteral("SELECT count(*) FROM CadAltDad WHERE ValPos = 'Exclusão'");
        const int exclusoesAntes = Conta(exclusoes); // those of the registers before this one
        tela.Clica(QStringLiteral("CmdExcluir"));
        EXPECT_EQ(mestreGravado(), 0);
        for (const cadastro::Detalhe& d : def.detalhes)
            EXPECT_EQ(LinhasGravadas(d, codigo), 0) << d.nome.toStdString();
        EXPECT_EQ(Conta(exclusoes), exclusoesAntes + 1);
        tela.Mensagens();

        // A detail row the server refuses: nothing of it is written. Rows saved with the master
        // take the master with them; a row written at once leaves the master as saved.
        for (const cadastro::Detalhe& d : def.detalhes) {
            SCOPED_TRACE(d.nome.toStdString() + " refused");
            Sql(QStringLiteral("CREATE FUNCTION vk_volta_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "RAISE EXCEPTION 'linha recusada'; END $$; CREATE TRIGGER vk_volta_recusa BEFORE "
                               "INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION vk_volta_recusa()")
                    .arg(d.tabela));
            preenche();
            if (!d.imediato) {
                EXPECT_TRUE(f->Detalhe(d.nome)->GravaLinha(-1, LinhaDe(*f->Detalhe(d.nome), 1)));
            }
            tela.Clica(QStringLiteral("CmdAdicionar"));
            if (d.imediato) {
                EXPECT_EQ(tela.Mensagens(), QStringList{});
                EXPECT_FALSE(f->Detalhe(d.nome)->GravaLinha(-1, LinhaDe(*f->Detalhe(d.nome), 1)));
            }
            EXPECT_FALSE(tela.Mensagens().isEmpty()) << "the refusal is shown";
            EXPECT_EQ(mestreGravado(), d.imediato ? 1 : 0);
            EXPECT_EQ(LinhasGravadas(d, codigo), 0);
            EXPECT_EQ(f->Detalhe(d.nome)->Linhas(), 0) << "the grid shows what is stored";
            Sql(QStringLiteral("DROP TRIGGER vk_volta_recusa ON %1; DROP FUNCTION vk_volta_recusa()").arg(d.tabela));
            // Leaves the form browsing, the master gone, for the next detail.
            if (!d.imediato)
                tela.Clica(QStringLiteral("CmdExcluir"));
            if (mestreGravado() == 1)
                tela.Clica(QStringLiteral("CmdExcluir"));
            tela.Mensagens();
            ASSERT_EQ(mestreGravado(), 0);
        }
        w.reset();
        Processa();
    }
    EXPECT_GT(comDetalhes, 0);
}

} // namespace
