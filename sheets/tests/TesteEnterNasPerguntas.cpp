// Questions whose Yes deletes or rewrites data take No as their default button: a clerk who
// presses Enter on them loses nothing. Each case opens its form, asks the question, answers it with
// Enter and reads back what the Yes would have changed.
#include "SuitePlastico.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/script/ServicosFuncoes.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <functional>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Counts the re-pricing of the kits it is asked for.
class ProjetosContados : public ProjetosScripts {
public:
    void AtualizaFichasLista(const QVector<qint32>&, bool) override { ++chamadas; }
    void AtualizaFatorLista(const QVector<qint32>&, bool) override { ++chamadas; }
    int chamadas = 0;
};

class EnterNasPerguntas : public Plastico {
protected:
    void SetUp() override
    {
        Plastico::SetUp();
        // A steel sheet with three operations in order, and a plastics sheet priced at old values.
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo, empresa) VALUES"
            " (100, 10, 'D-100', 'SUPORTE', 1, '2026-03-04', '0', 1, 1)");
        Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par10, par6, par7, par8) VALUES"
            " (100, 'PT', 'EXT', 30, 3, 10, 120), (100, 'PT', 'COR', NULL, 3, 10, 120)");
        Ficha(9);
        Linha(9, "MP", "PEBD", 1, 10);
        projetos = std::make_shared<ProjetosContados>();
        ctx->ctx.Servicos().Registra<ProjetosScripts>(projetos);
    }
    TelaTeste AbreFicha(int nr)
    {
        FrmFicha::DefineNrInicio(ctx->ctx, nr);
        return TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    QString Itens(const char* filtro)
    {
        return Texto(QStringLiteral("SELECT coalesce(string_agg(concat_ws(':', nrorc, tipo, par1, par6, par7, par10),"
                                    " ' ' ORDER BY auto), '-') FROM caditemorc WHERE %1")
                         .arg(QLatin1String(filtro)));
    }
    std::shared_ptr<ProjetosContados> projetos;
};

TEST_F(EnterNasPerguntas, EnterRespondeNaoEDeixaTudoComoEstava)
{
    struct Caso {
        const char* nome;
        const char* pergunta;
        std::function<TelaTeste()> abre;
        std::function<void(TelaTeste&)> prepara; // before the state is read
        std::function<void(TelaTeste&)> pergunta_; // the gesture that asks
        std::function<QString(TelaTeste&)> estado; // what a Yes would change
    };
    // the engine's mode: a No keeps the new record on screen
    const auto modo = [](TelaTeste& t) {
        return QStringLiteral("modo %1 ").arg(t.Form<FormularioCadastro>().Cadastro().Modo());
    };
    const Caso casos[] = {
        {"cancelar a ficha nova apagaria as suas linhas", "Deseja realmente cancelar a adição desta ficha?",
         [&] { return AbreFicha(100); },
         [&](TelaTeste& t) {
             t.Clica("CmdAdicionar");
             Sql(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par1) VALUES (%1, 'PT', 'EXT')")
                     .arg(t.Texto("LblNr").toInt()));
         },
         [](TelaTeste& t) { t.Tecla("Text_4", Qt::Key_Escape); },
         [&](TelaTeste& t) -> QString { return modo(t) + Itens("nrorc NOT IN (9, 100)"); }},
        {"atualizar valores reprecificaria os kits", "Deseja Realmente Atualizar Valores?",
         [&] { return AbreFicha(100); }, [](TelaTeste&) {}, [](TelaTeste& t) { t.Clica("CmdAtu"); },
         [&](TelaTeste&) -> QString { return QString::number(projetos->chamadas) + Itens("nrorc = 100"); }},
        {"remontar a ordem renumeraria as operações", "Deseja remontar campo Ordem?",
         [&] { return AbreFicha(100); }, [](TelaTeste&) {},
         [](TelaTeste& t) {
             LinhasFicha& l = t.Form<FrmFicha>().Linhas();
             l.DuploClique(LinhasFicha::Tipo::PT, l.Modelo(LinhasFicha::Tipo::PT)->Coluna("Par10"));
         },
         [&](TelaTeste&) { return Itens("nrorc = 100"); }},
        {"cancelar o orçamento plástico novo apagaria as suas linhas",
         "Deseja realmente cancelar a adição deste orçamento?", [&] { return Abre(); },
         [&](TelaTeste& t) {
             t.Clica("CmdAdicionar");
             Linha(t.Texto("LblNr").toInt(), "MP", "PEBD", 1, 10);
         },
         [](TelaTeste& t) { t.Clica("CmdExcluir"); },
         [&](TelaTeste& t) -> QString { return modo(t) + Itens("nrorc NOT IN (9, 100)"); }},
        {"atualizar valores do plástico reprecificaria as linhas", "Deseja Realmente Atualizar Valores?",
         [&] { return Abre(); }, [](TelaTeste&) {}, [](TelaTeste& t) { t.Clica("CmdAtu"); },
         [&](TelaTeste&) { return Itens("nrorc = 9"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ProximoNumero(41);
        auto t = c.abre();
        c.prepara(t);
        const QString antes = c.estado(t);
        t.Mensagens();
        ctx->dialogos.enterNasDemais = true;
        c.pergunta_(t);
        ctx->dialogos.enterNasDemais = false;
        const auto caixas = t.Caixas();
        ASSERT_EQ(caixas.size(), 1) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(caixas[0].texto, QString::fromUtf8(c.pergunta));
        EXPECT_EQ(caixas[0].padrao, R::Nao);
        EXPECT_EQ(c.estado(t), antes);
    }
}

} // namespace
