// The formula register, its test form and the formula panel, driven as the maker's support
// user and a clerk drive them, on the run's server.
#include "SuiteFormulas.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/Recordset.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "sheets/RegistroSheets.h"
#include "sheets/formulas/ClsFormula.h"
#include "sheets/telas/CtrlFormula.h"
#include "sheets/telas/FrmCadFormula.h"
#include "sheets/telas/FrmFormulaTeste.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class TelasFormulas : public SuiteFormulas {
protected:
    void SetUp() override
    {
        SuiteFormulas::SetUp();
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.CasasDecimaisOrc = 4;
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadFormula", {RegistraSheets}); }
    static QComboBox& Tabela(TelaTeste& tela) { return tela.Controle<QComboBox>("CbTabelaFK"); }
    // The grid's lines as "caption=value", in order.
    static QStringList Linhas(const QTableWidget& g)
    {
        QStringList r;
        for (int i = 0; i < g.rowCount(); ++i)
            r << g.verticalHeaderItem(i)->text() + "=" + g.item(i, 0)->text();
        return r;
    }
    static int LinhaDe(const QTableWidget& g, const QString& rotulo)
    {
        for (int i = 0; i < g.rowCount(); ++i)
            if (g.verticalHeaderItem(i)->text() == rotulo)
                return i;
        return -1;
    }
};

TEST_F(TelasFormulas, SoAbreParaOLoginDoFabricante)
{
    ctx->ctx.LoginFabricante = false;
    RegistraSheets(ctx->ctx);
    ASSERT_TRUE(ctx->ctx.Formularios->Registrado("FrmCadFormula"));
    EXPECT_EQ(ctx->ctx.Formularios->Cria("FrmCadFormula", ctx->ctx), nullptr);
    EXPECT_EQ(Caixas(), QStringList{"Somente o suporte do fabricante pode abrir esta tela."});
}

TEST_F(TelasFormulas, VerificacoesAntesDeGravarNaOrdem)
{
    Formula(6, "V1 * 2", {{"Lado", "", "", ""}});
    auto tela = Abre();
    tela.Captura();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Fórmulas");
    for (const char* n : {"Codigo", "Descricao", "Formula", "Ds_Par7", "Def_Par1", "FT_Resultado", "OS_Par7"})
        EXPECT_EQ(tela.Controle<QLineEdit>(n).property("DataField").toString(), n) << n;
    EXPECT_EQ(tela.Texto("CmdSair"), "&Sair");
    EXPECT_EQ(tela.Texto("CmdTestar"), "&Testar");

    // Each case breaks every later check too, so the message shows which check runs first.
    struct Caso {
        const char *descricao, *formula, *casas, *tabela;
        const char* mensagem;
        const char* foco;
        Dialogos::Icone icone;
    };
    const auto I = Dialogos::Icone::Informacao;
    // clang-format off
    const Caso casos[] = {
        {"F6",     "",       "19",  "CadCli", "Já existe uma formula com o mesmo nome no sistema!",              "Descricao",     I},
        {"f6",     "",       "19",  "CadCli", "Já existe uma formula com o mesmo nome no sistema!",              "Descricao",     I},
        {"   ",    "",       "19",  "CadCli", "É necessário informar a descrição da formula!",                   "Descricao",     I},
        {"Area",   "",       "19",  "CadCli", "É necessário informar a formula!",                                "Formula",       I},
        {"Area",   "V1*V2",  "19",  "CadCli", "Use a precisão de casas decimais entre o intervalo de 0 e 18.",  "CasasDecimais", I},
        {"Area",   "V1*V2",  "-1",  "CadCli", "Use a precisão de casas decimais entre o intervalo de 0 e 18.",  "CasasDecimais", I},
        {"Area",   "V1*V2",  "18",  "CadCli", "Selecione uma tabela de origem.",                                 nullptr,  Dialogos::Icone::Nenhum},
        {"Area",   "V1*V2",  "abc", "",       "Selecione uma tabela de origem.",                                 nullptr,  Dialogos::Icone::Nenhum},
    };
    // clang-format on
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    tela.Clica("CmdAdicionar");
    ASSERT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Texto("Codigo"), "NOVO") << "the key box is the engine's";
    EXPECT_EQ(tela.Texto("CasasDecimais"), "4") << "a new formula takes the quote's places";
    EXPECT_EQ(Tabela(tela).currentText(), "CadPro");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        tela.Digita("Descricao", c.descricao);
        tela.Digita("Formula", c.formula);
        tela.Digita("CasasDecimais", c.casas);
        Tabela(tela).setCurrentText(c.tabela);
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, c.mensagem);
        EXPECT_EQ(caixas[0].icone, c.icone);
        if (c.foco) {
            EXPECT_EQ(tela.Foco(), c.foco);
        }
        EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    }
    EXPECT_EQ(tela.Texto("CasasDecimais"), "4") << "places that are not a number become the quote's";
    EXPECT_EQ(Conta("tb_formula", "codigo > 5"), 1);

    // The choice is matched without regard to case, and its text is what is stored.
    Tabela(tela).setCurrentText("cadpro");
    tela.Digita("Ds_Par1", "Largura");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(Texto("SELECT concat_ws('|', codigo, formula, casasdecimais, tabelafk, ds_par1) FROM tb_formula "
                    "WHERE descricao = 'Area'"),
              "7|V1*V2|4|cadpro|Largura");
    EXPECT_EQ(tela.Texto("Codigo"), "7");

    // Renaming a saved formula to another's name is accepted: the name check is for new ones.
    tela.Digita("Descricao", "F6");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Conta("tb_formula", "descricao = 'F6'"), 2);
}

TEST_F(TelasFormulas, GuardaDeExclusaoAntesDaPergunta)
{
    Formula(6, "V1 * 2", {{"Lado", "", "", ""}});
    Produto("CH9", {{"formato", 6}});
    auto tela = Abre();
    auto& form = tela.Form<FrmCadFormula>();
    form.DefineCodigoCadastro("6");
    ASSERT_EQ(tela.Texto("Descricao"), "F6");

    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Existem produtos utilizando essa formula."}) << "no question asked";
    EXPECT_EQ(Conta("tb_formula", "codigo = 6"), 1);

    Sql("DELETE FROM cadpro");
    tela.Responde("Deseja realmente excluir esta formula?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("tb_formula", "codigo = 6"), 1);
    tela.Responde("Deseja realmente excluir esta formula?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente excluir esta formula?", "Deseja realmente excluir esta formula?"}));
    EXPECT_EQ(Conta("tb_formula", "codigo = 6"), 0);
}

TEST_F(TelasFormulas, FigurasRecusadasEAceitas)
{
    Formula(6, "V1 * 2", {{"Lado", "", "", ""}}, true, 3, "Par6", "Quant", QString(), "CadPro");
    QTemporaryDir pasta;
    const QString texto = pasta.filePath("nao_imagem.jpg");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem");
    }
    const QString foto = pasta.filePath("peca.jpg");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(foto, "JPG"));

    auto tela = Abre();
    auto& form = tela.Form<FrmCadFormula>();
    form.DefineCodigoCadastro("6");
    QString escolhido;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "CommonDialog1", [&escolhido](TelaTeste& d) {
        auto& dialogo = d.Form<QFileDialog>();
        EXPECT_EQ(dialogo.windowTitle(), "Carregar Icone da formula");
        if (escolhido.isEmpty()) {
            dialogo.reject();
            return;
        }
        TelaTeste::EscolheArquivo(dialogo, escolhido);
    });

    form.PicFormula_Click(); // cancelled: nothing said, nothing written
    EXPECT_EQ(tela.Mensagens(), QStringList{});

    escolhido = texto;
    form.PicFormula_Click();
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"O arquivo \"nao_imagem.jpg\" não é uma imagem que possa ser lida e não foi gravado."});
    EXPECT_EQ(Texto("SELECT coalesce(length(imagem), 0) FROM tb_formula WHERE codigo = 6"), "0");

    escolhido = foto;
    form.PicFormula_Click();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_GT(Valor("SELECT length(imagem) FROM tb_formula WHERE codigo = 6").toInt(), 0);
    EXPECT_FALSE(tela.Controle<QLabel>("PicFormula").pixmap().isNull()) << "shown again";

    // Saving the record afterwards keeps the picture.
    const int tamanho = Valor("SELECT length(imagem) FROM tb_formula WHERE codigo = 6").toInt();
    tela.Digita("Observacao", "chapa fina");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT observacao FROM tb_formula WHERE codigo = 6"), "chapa fina");
    EXPECT_EQ(Valor("SELECT length(imagem) FROM tb_formula WHERE codigo = 6").toInt(), tamanho);
}

TEST_F(TelasFormulas, FormDeTesteCalculaNaGrade)
{
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    tela.Digita("Descricao", "Area");
    tela.Digita("Formula", "V1 * V2 + 1");
    tela.Digita("Ds_Par1", "Largura");
    tela.Digita("Ds_Par2", "Altura");
    tela.Clica("CmdTestar");
    FrmFormulaTeste* teste = tela.Form<FrmCadFormula>().Teste();
    ASSERT_NE(teste, nullptr);
    EXPECT_TRUE(teste->isVisible());
    EXPECT_EQ(teste->windowTitle(), "Teste de Formula");
    auto* grade = teste->findChild<QTableWidget*>("DBGrid");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(Linhas(*grade), (QStringList{"Formula=V1 * V2 + 1", "Largura=", "Altura=", "Retorno="}));
    EXPECT_FALSE(grade->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grade->item(1, 0)->flags() & Qt::ItemIsEditable);

    grade->item(1, 0)->setText("2,5");
    EXPECT_EQ(grade->item(3, 0)->text(), "") << "one variable still empty";
    grade->item(2, 0)->setText("4");
    EXPECT_EQ(grade->item(3, 0)->text(), "11");
    grade->item(2, 0)->setText("x");
    EXPECT_EQ(Linhas(*grade), (QStringList{"Formula=V1 * V2 + 1", "Largura=2,5", "Altura=", "Retorno="}));
    EXPECT_EQ(tela.Mensagens(), QStringList{});

    // Captions for 1 and 3 only: V3 stands where V2 would, so it is not replaced.
    tela.Digita("Ds_Par2", "");
    tela.Digita("Ds_Par3", "Fator");
    tela.Digita("Formula", "V1 + V3");
    tela.Clica("CmdTestar");
    ASSERT_EQ(tela.Form<FrmCadFormula>().Teste(), teste) << "the one test form";
    EXPECT_EQ(Linhas(*grade), (QStringList{"Formula=V1 + V3", "Largura=", "Fator=", "Retorno="}));
    EXPECT_EQ(teste->Grade()->Field(2).Name, "V3");
    grade->item(1, 0)->setText("2");
    grade->item(2, 0)->setText("5");
    EXPECT_EQ(grade->item(3, 0)->text(), "2");

    // A script error is shown and empties the result.
    tela.Digita("Formula", "V1 +* V3");
    tela.Clica("CmdTestar");
    grade->item(1, 0)->setText("2");
    EXPECT_TRUE(ErroScript(tela.Mensagens()));
    EXPECT_EQ(grade->item(3, 0)->text(), "");
}

class PainelFormula : public TelasFormulas {
protected:
    void SetUp() override
    {
        TelasFormulas::SetUp();
        Sql("UPDATE tb_formula SET modogrid = 1 WHERE codigo = 0");
        Produto("CH3", {{"tipoproduto", 1}, {"altura", 3}, {"coeficiente", 7.85}, {"avista", 12.5}});
        ctx->ctx.CasasDecimaisOrc = 2;
    }
};

TEST_F(PainelFormula, LetraNaCelulaEGravacao)
{
    CtrlFormula painel(ctx->ctx);
    painel.resize(400, 300);
    int valida = 0;
    QObject::connect(&painel, &CtrlFormula::ValidaGravar, [&valida](bool&) { ++valida; });
    QSignalSpy inseriu(&painel, &CtrlFormula::AposInserir);
    painel.Carrega(0, "CH3", true, 0, 77);
    auto* grade = painel.findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(grade, nullptr);
    EXPECT_FALSE(painel.findChild<QPushButton*>("CmdPic")->isVisibleTo(&painel)) << "no picture";
    ASSERT_EQ(grade->rowCount(), 7); // formula, four parameters, result, value
    EXPECT_FALSE(grade->item(1, 0)->flags() & Qt::ItemIsEditable) << "thickness comes from the product";
    EXPECT_EQ(grade->item(1, 0)->text(), "3");

    grade->item(2, 0)->setText("1000");
    grade->item(3, 0)->setText("2000");
    const int resultado = 5, valor = 6;
    EXPECT_EQ(grade->item(resultado, 0)->text(), "47,100");
    EXPECT_EQ(grade->item(valor, 0)->text(), "588,75");

    // A letter empties the cell; the result stays as it was.
    grade->item(3, 0)->setText("a");
    EXPECT_EQ(grade->item(3, 0)->text(), "");
    EXPECT_EQ(grade->item(resultado, 0)->text(), "47,100");
    EXPECT_FALSE(painel.Formula()->CamposValidos());

    grade->item(3, 0)->setText("2000");
    painel.CmdSalvar_Click();
    EXPECT_EQ(valida, 1) << "the host is asked";
    ASSERT_EQ(inseriu.count(), 1);
    EXPECT_GT(painel.Auto(), 0);
    EXPECT_EQ(painel.Auto(), painel.Formula()->Auto());
    EXPECT_EQ(Conta("caditemorc"), 1);
}

TEST_F(PainelFormula, ProdutoInativoNaoGrava)
{
    Sql("UPDATE cadpro SET inativo = 1 WHERE codigo = 'CH3'");
    CtrlFormula painel(ctx->ctx);
    int valida = 0;
    QObject::connect(&painel, &CtrlFormula::ValidaGravar, [&valida](bool&) { ++valida; });
    painel.Carrega(0, "CH3", true, 0, 77);
    auto* grade = painel.findChild<QTableWidget*>("DBGrid1");
    grade->item(2, 0)->setText("1000");
    grade->item(3, 0)->setText("2000");
    painel.CmdSalvar_Click();
    const auto caixas = ctx->dialogos.caixas;
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Não é possivel salvar produto inativo.");
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Informacao);
    EXPECT_EQ(valida, 0) << "the host is not asked";
    EXPECT_EQ(Conta("caditemorc"), 0);
}

TEST_F(PainelFormula, FiguraAbreAJanelaDaImagem)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    ASSERT_TRUE(db->ExecutaInstrucao("UPDATE tb_formula SET imagem = ? WHERE codigo = 0", {bytes}).Ok());
    QWidget dono;
    dono.resize(600, 400);
    auto* painel = new CtrlFormula(ctx->ctx, &dono);
    painel->resize(400, 300);
    dono.show();
    painel->Carrega(0, "CH3", true, 0, 77);
    auto* pic = painel->findChild<QPushButton*>("CmdPic");
    ASSERT_TRUE(pic->isVisibleTo(painel));
    EXPECT_EQ(pic->toolTip(), "Mostra imagem da fórmula.");
    pic->click();
    QWidget* janela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmImgFormula" && w->isVisible())
            janela = w;
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), "Imagem Formula");
    EXPECT_EQ(janela->size(), painel->size());
    QPointer<QWidget> guarda(janela);
    QTest::mouseClick(janela->findChild<QLabel*>("Picture1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull() || !guarda->isVisible()) << "a click closes it";
}

} // namespace
