// The business product's registers that this program keeps where that product never ran: units of
// measure and quote statuses, driven as a clerk drives them.
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/auxiliares/FrmCadStatusOrc.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

class CadastrosGestao : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ctx->ctx.TituloPrograma = QStringLiteral("TesteGestao");
    }
    QString Texto(const QString& sql) { return db->ConsultaValor(sql).Valor().toString(); }
};

TEST_F(CadastrosGestao, UnidadesDeMedida)
{
    Sql("DELETE FROM CadProUn; UPDATE CadPro SET Unidade = NULL; DELETE FROM CadUnidade");
    Sql("INSERT INTO CadUnidade (Unidade, Descricao, Inteiro, Fator, CorteMat) VALUES ('PC', 'Peça', 1, 1, 0)");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadUnidade", {RegistraMasterdata});
    EXPECT_EQ(tela.Texto("Text_0"), "PC");
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkInteiro").isChecked());
    tela.Clica("CmdAdicionar");
    // clang-format off
    struct Caso { const char* unidade; const char* descricao; const char* fator; const char* mensagem; const char* foco; };
    const Caso casos[] = {
        {"",   "Quilograma", "1",   "É necessário informar a unidade!",              "Text_0"},
        // the same unit in other letters is the same unit
        {"pc", "Pecinha",    "1",   "Já existe esta unidade de medida!",             "Text_0"},
        {"KG", "",           "1",   "É necessário informar a descrição da unidade!", "Text_1"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        tela.Digita("Text_0", c.unidade);
        tela.Digita("Text_1", QString::fromUtf8(c.descricao));
        tela.Digita("Text_2", c.fator);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(tela.Foco(), c.foco);
    }
    // Letters in the factor are not taken and an empty factor converts one to one; a unit longer
    // than its box is cut as typed.
    tela.Digita("Text_0", "KGRAMAS");
    tela.Digita("Text_1", "Quilograma");
    tela.Digita("Text_2", "abc");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT string_agg(Unidade || ':' || Inteiro || ':' || Fator, ' ' ORDER BY Unidade) FROM CadUnidade"),
              "KGRAMA:0:1 PC:1:1");
    // A factor typed with a decimal comma, the whole-number flag ticked.
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_0", "CJ");
    tela.Digita("Text_1", "Conjunto");
    tela.Digita("Text_2", "2,5");
    tela.Clica("ChkInteiro");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT Inteiro || ':' || Fator FROM CadUnidade WHERE Unidade = 'CJ'"), "1:2.5");
}

TEST_F(CadastrosGestao, StatusDeOrcamento)
{
    Sql("UPDATE CadOrcTez SET Situacao = NULL; UPDATE CadOrc SET IdCadStatusOrc = NULL; UPDATE CadProjeto SET Situacao = 0");
    Sql("DELETE FROM CadStatusOrc");
    Sql("INSERT INTO CadStatusOrc (Des, Tipo, Cor) VALUES ('Aprovado', 4, '255')");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadStatusOrc", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadStatusOrc>();
    auto& tipo = tela.Controle<QComboBox>("CbTipo");
    // the six types the quote editor asks for
    QStringList tipos;
    for (int i = 0; i < tipo.count(); ++i)
        tipos << QStringLiteral("%1 %2").arg(tipo.itemData(i).toInt()).arg(tipo.itemText(i));
    EXPECT_EQ(tipos, (QStringList{"1 Desenvolvimento", "4 Aprovado", "5 Reprovado", "6 Enviado", "7 Em Espera",
                                  "8 Cancelado"}));
    EXPECT_EQ(tela.Texto("Text_1"), "Aprovado");
    EXPECT_EQ(tipo.currentText(), "Aprovado");
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_1").palette().color(QPalette::Base), QColor(255, 0, 0)); // 255 is red

    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "Cancelado");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar o tipo do status!"});
    tela.Digita("Text_1", "aprovado");
    tipo.setCurrentIndex(tipo.findData(8));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Já existe um status com esta descrição!"});
    // a new status is white until a colour is chosen; a cancelled choice changes nothing
    tela.Digita("Text_1", "Cancelado");
    form.EscolheCor = [](const QColor&) { return std::optional<QColor>(); };
    tela.Clica("CmdCor");
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_1").palette().color(QPalette::Base), QColor(255, 255, 255));
    form.EscolheCor = [](const QColor&) { return std::optional<QColor>(QColor(0, 0, 255)); };
    tela.Clica("CmdCor");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT string_agg(Des || ':' || Tipo || ':' || Cor, ' ' ORDER BY Tipo) FROM CadStatusOrc"),
              "Aprovado:4:255 Cancelado:8:16711680");
}

} // namespace
