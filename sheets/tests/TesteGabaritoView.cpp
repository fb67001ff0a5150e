// The template panel on a fixture host form, with the built-in templates and scripts of a fresh
// database and templates of the tests' own.
#include "SuiteSheets.h"

#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ControleDadosVB.h"
#include "formkit/script/clsScript.h"
#include "formkit/tests/LeitorTeste.h"
#include "sheets/RegistroSheets.h"
#include "sheets/gabaritos/ClsGabarito.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "testkit/TelaTeste.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using testkit::TelaTeste;

// The sheet editor's controls that the built-in scripts use.
class FrmFichaTeste : public QWidget {
public:
    explicit FrmFichaTeste(ContextoSistema& ctx)
    {
        setObjectName(QStringLiteral("FrmFicha"));
        resize(880, 520);
        auto caixa = [this](const char* nome) {
            auto* t = new QLineEdit(this);
            t->setObjectName(QLatin1String(nome));
            t->hide();
            return t;
        };
        LblNr = new QLabel(QStringLiteral("000001"), this);
        LblNr->setObjectName(QStringLiteral("LblNr"));
        LblNr->hide();
        TextPTVlr = caixa("TextPTVlr");
        TextPTAuto = caixa("TextPTAuto");
        for (const char* nome : {"CtrlPosto", "CtrlMP", "CtrlTrat", "CtrlAgre", "CtrlIN"}) {
            auto* c = new CtrlText(ctx, this, QLatin1String(nome));
            c->setObjectName(QLatin1String(nome));
            c->hide();
            lookups.append(c);
        }
        GbPosto = new GabaritoView(this, &ctx);
        GbPosto->setObjectName(QStringLiteral("GbPosto"));
        GbPosto->setGeometry(10, 10, 520, 300);
        GbMP = new GabaritoView(this, &ctx);
        GbMP->setObjectName(QStringLiteral("GbMP"));
        GbMP->setGeometry(540, 10, 320, 300);
        GbTrat = new GabaritoView(this, &ctx);
        GbTrat->setObjectName(QStringLiteral("GbTrat"));
        GbTrat->setGeometry(10, 320, 520, 190);
        GbAgre = new GabaritoView(this, &ctx);
        GbAgre->setObjectName(QStringLiteral("GbAgre"));
        GbAgre->setGeometry(540, 320, 320, 190);
        GbTrat->hide();
        GbAgre->hide();
    }
    CtrlText* Lookup(const QString& nome) const
    {
        for (CtrlText* c : lookups)
            if (c->objectName() == nome)
                return c;
        return nullptr;
    }
    QLabel* LblNr;
    QLineEdit *TextPTVlr, *TextPTAuto;
    QVector<CtrlText*> lookups;
    GabaritoView *GbPosto, *GbMP, *GbTrat, *GbAgre;
};

class GabaritoViewTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        RegistraSheets(ctx->ctx);
        Sql("DELETE FROM cadcampo WHERE autogabarito > 0; DELETE FROM cadgabarito WHERE auto > 0; "
            "DELETE FROM cadscript WHERE id_script BETWEEN 900 AND 999");
        Sql("DELETE FROM cadposto WHERE codigo IN ('P1', 'P2', 'P3')");
        Sql("INSERT INTO cadficha (nrorc) VALUES (1)");
        form = std::make_unique<FrmFichaTeste>(ctx->ctx);
        tela = std::make_unique<TelaTeste>(*form, *ctx);
        form->show();
        tela->Mostra();
    }
    void TearDown() override
    {
        tela.reset();
        form.reset();
        SuiteSheets::TearDown();
    }
    QLineEdit& Caixa(GabaritoView& g, const QString& nome)
    {
        auto* w = qobject_cast<QLineEdit*>(g.ObjetosCampos().value(nome));
        if (!w)
            throw testkit::FalhaTela(QString(QStringLiteral("campo ") + nome).toStdString());
        return *w;
    }
    // A lookup opened on a table and set to a code, as a clerk leaves it.
    void Escolhe(const QString& nome, const QString& sql, const QString& chave, const QString& codigo)
    {
        CtrlText* c = form->Lookup(nome);
        c->Abre(sql, db.get(), chave, QStringLiteral("descricao"));
        c->setCodigo(codigo);
    }
    std::unique_ptr<FrmFichaTeste> form;
    std::unique_ptr<TelaTeste> tela;
};

TEST_F(GabaritoViewTeste, PostoNovoCalculaGravaERelêComoLinhaExistente)
{
    Sql("INSERT INTO cadposto (codigo, descricao) VALUES ('P1', 'Laser')");
    form->TextPTVlr->setText("90");
    form->TextPTAuto->setText("3");
    Escolhe("CtrlPosto", "select codigo, descricao from cadposto", "codigo", "P1");
    GabaritoView& g = *form->GbPosto;
    int inseridos = 0;
    QObject::connect(&g, &GabaritoView::AposInserir, [&] { ++inseridos; });
    g.Carrega(-1, 0);
    EXPECT_TRUE(g.Inserir());
    EXPECT_EQ(g.Gabarito(), -1);
    EXPECT_EQ(g.Frame()->title(), "Formula Posto de Trabalho");
    // the hidden fields of a new line come from the host form at once
    EXPECT_EQ(Caixa(g, "TxtTipo").text(), "PT");
    EXPECT_EQ(Caixa(g, "TxtPosto").text(), "P1");
    EXPECT_EQ(Caixa(g, "TxtVlrHora").text(), "90");
    EXPECT_EQ(Caixa(g, "TxtOrdem").text(), "1"); // the first operation of the sheet
    EXPECT_FALSE(Caixa(g, "TxtVlrUni").isEnabled());
    // field numbers follow Ordem: the third field is TxtVlrHora (Ordem 5)
    EXPECT_EQ(g.Txt(3), &Caixa(g, "TxtVlrHora"));
    EXPECT_EQ(g.Txt(3)->objectName(), "TxtResposta_3");
    tela->Digita("TxtResposta_1", "30");
    tela->Digita("TxtResposta_2", "10");
    tela->Digita("TxtResposta_4", "2");
    EXPECT_EQ(Caixa(g, "TxtTempoProg").text(), "5");
    EXPECT_EQ(Caixa(g, "TxtVlrUni").text(), "7,50");
    g.findChild<QPushButton*>("CmdOK")->click();
    EXPECT_EQ(inseridos, 1);
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT concat_ws(':', tipo, nrorc, par1, par2, par3, par6, par7, par8, par9, par10) "
                             "FROM caditemorc WHERE auto = %1")
                  .arg(g.AutoItem())),
        "PT:1:P1:30:10:2:7.5:90:3:1");
    // the same line again: edit mode, the answers read back, the display-only time computed
    const int linha = g.AutoItem();
    g.Carrega(-1, linha);
    EXPECT_FALSE(g.Inserir());
    EXPECT_EQ(Caixa(g, "TxtSetup").text(), "30");
    EXPECT_EQ(Caixa(g, "TxtVlrUni").text(), "7,50");
    EXPECT_EQ(Caixa(g, "TxtTempoProg").text(), "5");
    // a second new line of the sheet is operation 2
    g.Carrega(-1, 0);
    EXPECT_EQ(Caixa(g, "TxtOrdem").text(), "2");
    // the mandatory answer
    g.Carrega(-1, linha);
    tela->Digita("TxtResposta_1", "");
    g.findChild<QPushButton*>("CmdOK")->click();
    const auto caixas = tela->Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "É necessário preencher o campo Setup(min.):");
    EXPECT_EQ(caixas[0].titulo, "Validação Formula Posto de Trabalho");
    EXPECT_EQ(tela->Foco(), "TxtResposta_1");
    EXPECT_EQ(Texto(QStringLiteral("SELECT par2 FROM caditemorc WHERE auto = %1").arg(linha)), "30");
}

// The field scripts of the built-in templates: a new line for a chosen master row, the answers
// typed, the fields the script computes.
TEST_F(GabaritoViewTeste, ScriptsDeCampoValoresDeReferencia)
{
    struct Caso {
        const char* nome;
        const char* painel;
        int gabarito;
        const char* lookup;
        const char* mestre; // the chosen row (CadPro M1, or CadTrat 7 for the outside services)
        QVector<std::pair<const char*, const char*>> entradas;
        QVector<std::pair<const char*, const char*>> esperados;
    };
    const QString colunasPro = "select codigo, descricao, formato, avista, altura, coeficiente, largura, comprimento, "
                               "diametro1, diametro2 from cadpro";
    // clang-format off
    const Caso casos[] = {
        {"chapa por peso", "GbMP", -2, "CtrlMP",
         "formato = 0, avista = 10, altura = 3, coeficiente = 7.85, largura = 1250, comprimento = 2500",
         {{"TxtLargura", "1000"}, {"TxtComprimento", "2000"}},
         {{"TxtEsp", "3"}, {"TxtPar2", "0"}, {"TxtCodMP", "M1"}, {"TxtTipo", "MP"}, {"TxtPeso", "47,1"},
          {"TxtVlrUnit", "471,00"}}},
        {"chapa por área", "GbMP", -2, "CtrlMP", "formato = 2, avista = 200, largura = 1000, comprimento = 2000",
         {{"TxtLargura", "500"}, {"TxtComprimento", "1000"}}, {{"TxtPar2", "2"}, {"TxtPeso", "0"}, {"TxtVlrUnit", "50,00"}}},
        {"perfil de comprimento 0", "GbMP", -3, "CtrlMP", "formato = 1, avista = 120, comprimento = 6000",
         {{"TxtComprimento", "0"}},
         {{"TxtComprimento", "6000"}, {"TxtQtdPC", "1,00"}, {"TxtVlrUnit", "120,00"}, {"TxtPar2", "1"}}},
        {"tubo por diâmetros", "GbMP", -8, "CtrlMP",
         "formato = 3, avista = 10, diametro1 = 50, diametro2 = 40, coeficiente = 7.85", {{"TxtComprimento", "1000"}},
         {{"TxtDiametro1", "50"}, {"TxtDiametro2", "40"}, {"TxtPeso", "5,549"}, {"TxtVlrUnit", "55,49"}}},
        {"serviço por quilo", "GbTrat", -4, "CtrlTrat", "unidade = 'KG', valorvenda = 12.5", {{"TxtNrSup", "3"}},
         {{"TxtLargura", "1000"}, {"TxtComprimento", "1000"}, {"TxtArea", "3"}, {"TxtVlrUnit", "37,50"},
          {"LblTxtNrSup", "Peso(KG):"}}},
        {"serviço por peça", "GbTrat", -4, "CtrlTrat", "unidade = 'pc', valorvenda = 8", {},
         {{"TxtNrSup", "1"}, {"TxtArea", "1"}, {"TxtVlrUnit", ""}, {"TxtVlrTrat", "8"}}},
        {"serviço por peça em \"pç\"", "GbTrat", -4, "CtrlTrat", "unidade = 'pç', valorvenda = 8", {},
         {{"TxtNrSup", "1"}, {"TxtArea", "1"}, {"TxtVlrUnit", ""}, {"TxtUnidade", "pç"}}},
        {"agregado", "GbAgre", -5, "CtrlAgre", "avista = 1.2345", {{"TxtQtd", "1000"}},
         {{"TxtVlrUnit", "1,2345"}, {"TxtTipo", "AG"}, {"TxtCodAgre", "M1"}, {"TxtVlrTotal", "1.234,50"}}},
    };
    // clang-format on
    Sql("INSERT INTO cadtrat (codigo, descricao) VALUES (7, 'Zincagem')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM cadpro; INSERT INTO cadpro (codigo, descricao) VALUES ('M1', 'Material')");
        if (QLatin1String(c.lookup) == QLatin1String("CtrlTrat")) {
            Sql(QStringLiteral("UPDATE cadtrat SET %1 WHERE codigo = 7").arg(QString::fromUtf8(c.mestre)));
            Escolhe("CtrlTrat", "select codigo, descricao, unidade, valorvenda from cadtrat", "codigo", "7");
        } else {
            Sql(QStringLiteral("UPDATE cadpro SET %1 WHERE codigo = 'M1'").arg(QLatin1String(c.mestre)));
            Escolhe(QLatin1String(c.lookup), colunasPro, "codigo", "M1");
        }
        GabaritoView& g = tela->Controle<GabaritoView>(QLatin1String(c.painel));
        g.Carrega(c.gabarito, 0);
        for (const auto& [campo, texto] : c.entradas)
            Caixa(g, QLatin1String(campo)).setText(QString::fromUtf8(texto));
        for (const auto& [campo, texto] : c.esperados) {
            QWidget* w = g.ObjetosCampos().value(QLatin1String(campo));
            ASSERT_TRUE(w) << campo;
            const QString lido = qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text()
                                                          : static_cast<QLineEdit*>(w)->text();
            EXPECT_EQ(lido, QString::fromUtf8(texto)) << campo;
        }
        if (c.gabarito == -4 && QString::fromUtf8(c.nome).contains("peça")) {
            EXPECT_TRUE(Caixa(g, "TxtVlrUnit").isEnabled());
            EXPECT_FALSE(Caixa(g, "TxtNrSup").isEnabled());
        }
        if (c.gabarito == -5) {
            g.Salvar();
            EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws(':', tipo, par1, par3, par7, par8) FROM caditemorc WHERE "
                                           "auto = %1")
                                .arg(g.AutoItem())),
                      "AG:M1:1000:1234.5:1.2345");
        }
        {
            const QStringList m = tela->Mensagens();
            EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
        }
    }
}

// The loading scripts of the sheet editor, with the grids' data controls.
TEST_F(GabaritoViewTeste, ScriptsDeCargaEscolhemOGabaritoDaLinha)
{
    Sql("INSERT INTO cadpro (codigo, descricao, formato, comprimento) VALUES ('M1', 'Tubo', 1, 6000), "
        "('M2', 'Chapa', 2, 2000)");
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par2, par5) VALUES (5, 1, 'MP', 'M1', 1, 1500)");
    const RecordsetPtr materiais = db->CarregaObjeto(
        "select auto, par2 from caditemorc where tipo = 'MP' order by auto");
    const RecordsetPtr servicos = db->CarregaObjeto("select auto from caditemorc where tipo = 'TT'");
    auto roda = [&](int script) {
        clsScript host(&ctx->ctx);
        host.AddTela(*form);
        host.Add(std::make_shared<ControleDadosVB>([&] { return materiais; }), QStringLiteral("DtMP"));
        host.Add(std::make_shared<ControleDadosVB>([&] { return servicos; }), QStringLiteral("DtTrat"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        EXPECT_TRUE(host.ExecutaScript(script)) << script;
    };
    Escolhe("CtrlMP",
            "select codigo, descricao, formato, avista, altura, coeficiente, largura, comprimento from cadpro",
            "codigo", "M2");
    // a selected line of format 1: the material lookup cleared, "Custo Perfil" on that line
    roda(5);
    EXPECT_TRUE(form->Lookup("CtrlMP")->Codigo().isEmpty());
    EXPECT_EQ(form->GbMP->Gabarito(), -3);
    EXPECT_EQ(form->GbMP->AutoItem(), 5);
    EXPECT_FALSE(form->GbMP->Inserir());
    EXPECT_EQ(Caixa(*form->GbMP, "TxtComprimento").text(), "1500");
    EXPECT_EQ(Caixa(*form->GbMP, "TxtQtdPC").text(), "4,00");
    // a chosen material of format 2: "Custo Chapa" for a new line
    form->Lookup("CtrlMP")->setCodigo("M2");
    roda(6);
    EXPECT_EQ(form->GbMP->Gabarito(), -2);
    EXPECT_TRUE(form->GbMP->Inserir());
    EXPECT_EQ(Caixa(*form->GbMP, "TxtPar2").text(), "2");
    // an outside-service grid without rows loads nothing
    roda(8);
    EXPECT_EQ(form->GbTrat->Gabarito(), 0);
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
}

// The positions editor's material item: its panel follows the selected item and is editable only
// while the order is being programmed (0) or produced (1).
TEST_F(GabaritoViewTeste, ItemDaPosicaoEditavelSoProgramandoOuProduzindo)
{
    auto* nrServ = new QLineEdit(form.get());
    nrServ->setObjectName(QStringLiteral("Text_0"));
    nrServ->hide();
    Sql("DELETE FROM cadositem");
    Sql("INSERT INTO cados (nrserv, situacao) VALUES (1, 0), (2, 1), (3, 2), (4, 3), (5, NULL)");
    Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('M1', 'Chapa')");
    Sql("INSERT INTO cadpos (auto, posicao, nrserv) VALUES (1, 1, 1)");
    Sql("INSERT INTO cadositem (auto, autopos, codigo) VALUES (7, 1, 'M1')");
    RecordsetPtr itens = db->CarregaObjeto("select auto from cadositem order by auto");
    auto roda = [&](const QString& os) {
        nrServ->setText(os);
        form->GbAgre->setEnabled(true);
        clsScript host(&ctx->ctx);
        host.AddTela(*form);
        host.Add(std::make_shared<ControleDadosVB>([&] { return itens; }), QStringLiteral("DtAgre"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        EXPECT_TRUE(host.ExecutaScript(2061));
        return form->GbAgre->isEnabled();
    };
    const struct {
        const char* os;
        bool editavel;
    } casos[] = {{"1", true}, {"2", true}, {"3", false}, {"4", false}, {"5", false}, {"99", false}, {"", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.os);
        EXPECT_EQ(roda(QLatin1String(c.os)), c.editavel);
        EXPECT_EQ(form->GbAgre->Gabarito(), -7);
        EXPECT_EQ(form->GbAgre->AutoItem(), 7);
    }
    // no item selected: the script reads no row and the panel keeps what it showed
    itens = db->CarregaObjeto("select auto from cadositem where false");
    EXPECT_FALSE(roda(QStringLiteral("3")));
    EXPECT_EQ(form->GbAgre->AutoItem(), 7);
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
}

// Templates -1 and -2 on one editor, for a person to look at.
TEST_F(GabaritoViewTeste, RetratoDosGabaritosPostoEChapa)
{
    Sql("INSERT INTO cadpro (codigo, descricao, formato, avista, altura, coeficiente, largura, comprimento) VALUES "
        "('M1', 'Chapa 3 mm', 0, 10, 3, 7.85, 1250, 2500)");
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par2, par3, par6, par7, par8, par10) VALUES "
        "(1, 1, 'PT', 'P1', 30, 10, 2, 7.5, 90, 1)");
    Escolhe("CtrlMP",
            "select codigo, descricao, formato, avista, altura, coeficiente, largura, comprimento from cadpro",
            "codigo", "M1");
    form->GbPosto->Carrega(-1, 1);
    form->GbMP->Carrega(-2, 0);
    Caixa(*form->GbMP, "TxtLargura").setText("1000");
    Caixa(*form->GbMP, "TxtComprimento").setText("2000");
    EXPECT_EQ(Caixa(*form->GbMP, "TxtVlrUnit").text(), "471,00");
    // every shown editor and label lies inside its panel, none over another, and every caption is
    // shown whole
    for (GabaritoView* g : {form->GbPosto, form->GbMP}) {
        QVector<QRect> vistos;
        const auto& objetos = g->ObjetosCampos();
        for (auto i = objetos.begin(); i != objetos.end(); ++i)
            if (QWidget* w = i.value(); w->isVisibleTo(g)) {
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << qPrintable(l->text());
                }
                const QRect r = w->geometry();
                EXPECT_TRUE(g->Frame()->rect().contains(r)) << qPrintable(w->objectName());
                for (const QRect& outro : vistos)
                    EXPECT_FALSE(outro.intersects(r)) << qPrintable(w->objectName());
                vistos.append(r);
            }
    }
    tela->Captura(QStringLiteral("GabaritosPostoChapa"), TelaTeste::Tamanho::Atual);
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
}

TEST_F(GabaritoViewTeste, GabaritoInexistenteDaPainelVazioQueNadaGrava)
{
    GabaritoView& g = *form->GbPosto;
    int validacoes = 0;
    QObject::connect(&g, &GabaritoView::ValidaGravar, [&](bool&, const GabaritoView::Objetos&) { ++validacoes; });
    g.Carrega(-999, 0);
    EXPECT_EQ(g.Gabarito(), 0);
    EXPECT_TRUE(g.Frame()->title().isEmpty());
    EXPECT_EQ(g.Txt(1), nullptr);
    const int antes = Conta("caditemorc");
    g.Salvar();
    EXPECT_EQ(validacoes, 1);
    EXPECT_EQ(Conta("caditemorc"), antes);
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
}

// A template of the test's own: the answer types, automatic placing, Variaveis and commands.
// Two workstations on one line: the panel writes the line only while it still holds what the
// panel read (the hidden order included); otherwise it says so, writes nothing and reads the
// line again. A column the template does not bind is no concern of the panel.
TEST_F(GabaritoViewTeste, LinhaAlteradaPorOutroNaoEhSobrescrita)
{
    Sql("INSERT INTO cadposto (codigo, descricao) VALUES ('P1', 'Laser')");
    auto outro = AbreOutro();
    GabaritoView& g = *form->GbPosto;
    int salvos = 0;
    QObject::connect(&g, &GabaritoView::AposSalvar, [&] { ++salvos; });
    const QString recusa = "Não é possível salvar esse registro devido ter sido alterado por outro usuário.";
    struct Caso {
        const char* nome;
        const char* outroGrava; // what the other workstation writes meanwhile (%1: the line)
        bool recusada;
        const char* linha;      // par2:par10:par26 afterwards, read by a third connection
        const char* setupVisto; // the panel's setup box afterwards
    };
    // clang-format off
    const Caso casos[] = {
        {"nobody else wrote", nullptr, false, "45:1:<nulo>", "45"},
        {"the hidden order moved", "UPDATE caditemorc SET par10 = 7 WHERE auto = %1", true, "30:7:<nulo>", "30"},
        {"the setup changed", "UPDATE caditemorc SET par2 = 12 WHERE auto = %1", true, "12:1:<nulo>", "12"},
        {"a column the panel does not show", "UPDATE caditemorc SET par26 = 5 WHERE auto = %1", false, "45:1:5", "45"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM caditemorc");
        const int linha = Valor("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par6, par7, par8,"
                                " par10) VALUES (1, 'PT', 'P1', 30, 10, 2, 2, 7.5, 90, 1) RETURNING auto")
                              .toInt();
        g.Carrega(-1, linha);
        ASSERT_FALSE(g.Inserir());
        if (c.outroGrava)
            ASSERT_TRUE(outro->ExecutaComando(QString::fromUtf8(c.outroGrava).arg(linha)));
        salvos = 0;
        tela->Digita("TxtResposta_1", "45");
        g.findChild<QPushButton*>("CmdOK")->click();
        EXPECT_EQ(tela->Mensagens(), c.recusada ? QStringList{recusa} : QStringList{});
        EXPECT_EQ(salvos, c.recusada ? 0 : 1);
        auto terceiro = AbreOutro();
        EXPECT_EQ(RuntimeVB::TextoDe(terceiro
                                         ->ConsultaValor(QStringLiteral("SELECT concat_ws(':', par2, par10,"
                                                                        " coalesce(par26::text, '<nulo>'))"
                                                                        " FROM caditemorc WHERE auto = ?"),
                                                         {linha})
                                         .ValorOuLanca()),
                  QLatin1String(c.linha));
        EXPECT_EQ(Caixa(g, "TxtSetup").text(), QLatin1String(c.setupVisto)) << "the panel shows the line as it is";
        EXPECT_FALSE(g.Inserir());
        // Saved or read again, the panel's next save goes through.
        tela->Digita("TxtResposta_1", "50");
        g.findChild<QPushButton*>("CmdOK")->click();
        EXPECT_EQ(tela->Mensagens(), QStringList{});
        EXPECT_EQ(Texto(QStringLiteral("SELECT par2 FROM caditemorc WHERE auto = %1").arg(linha)), "50");
    }
    // A line deleted meanwhile is not written back either.
    const int linha = Valor("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par6, par8, par10) VALUES"
                            " (1, 'PT', 'P1', 30, 10, 2, 2, 90, 1) RETURNING auto")
                          .toInt();
    g.Carrega(-1, linha);
    ASSERT_TRUE(outro->ExecutaComando(QStringLiteral("DELETE FROM caditemorc WHERE auto = %1").arg(linha)));
    tela->Digita("TxtResposta_1", "45");
    g.findChild<QPushButton*>("CmdOK")->click();
    EXPECT_EQ(tela->Mensagens(), QStringList{recusa});
    EXPECT_EQ(Conta("caditemorc", QStringLiteral("auto = %1").arg(linha)), 0);
    EXPECT_TRUE(g.Inserir()) << "read again: the line is no more";
}

class GabaritoProprioTeste : public GabaritoViewTeste {
protected:
    void SetUp() override
    {
        GabaritoViewTeste::SetUp();
        Sql("INSERT INTO cadposto (codigo, descricao) VALUES ('P1', 'Laser'), ('P2', 'Dobra d''água'), ('P3', "
            "'Solda')");
        Sql("INSERT INTO cadgabarito (auto, descricao, tabela, campofiltro) VALUES (900, 'Teste', 'CadItemOrc', "
            "'Auto')");
        // 1 yes/no, 2 text (its editor rectangle partly filled), 3 lookup by the text, 4 lookup
        // by a number, 5 a command, 6 a formula
        Sql("INSERT INTO cadcampo (autogabarito, ordem, name, descricao, tiporesposta, visivel, ativado, campo, "
            "left1, top1, width1, height1, left2, top2, width2, height2, sqlconsulta, variaveis, nomecodigo, "
            "nomedescricao) VALUES "
            "(900, 1, 'TxtSN', 'Serve?', 1, 1, 1, 'ParTxt1', 128, 320, 800, 195, 128, 576, 960, 285, NULL, NULL, NULL, "
            "NULL), "
            "(900, 2, 'TxtNome', 'Nome:', 2, 1, 1, 'ParTxt2', 128, 1000, 800, 195, 128, NULL, 960, 285, NULL, NULL, "
            "NULL, NULL), "
            "(900, 3, 'CtrlPostoNome', 'Posto:', 8, 1, 1, 'Par1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            " 'select codigo, descricao from cadposto where descricao = @nome', '@nome S TxtNome', 'codigo', "
            "'descricao'), "
            "(900, 4, 'TxtN', 'Número:', 6, 1, 1, 'Par2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL), "
            "(900, 5, 'CtrlPostoN', 'Posto N:', 8, 1, 1, 'ParTxt3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            " 'select codigo, descricao from cadposto where length(codigo) = @n + 1', '@n N TxtN;', 'codigo', "
            "'descricao'), "
            "(900, 6, 'CmdMarca', 'Marca', 10, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL), "
            "(900, 7, 'TxtConta', 'Conta:', 7, 1, 1, 'Par3', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL)");
        auto id = [this](const char* nome) {
            return Valor(QStringLiteral("SELECT auto + 100000 FROM cadcampo WHERE autogabarito = 900 AND name = '%1'")
                             .arg(QLatin1String(nome)))
                .toInt();
        };
        clsScript host(&ctx->ctx);
        ASSERT_TRUE(host.SalvaScript(id("CmdMarca"), "TxtNome.Text = \"Marcado\""));
        ASSERT_TRUE(host.SalvaScript(id("TxtConta"), "TxtConta.Text = Len(TxtNome.Text)"));
    }
};

TEST_F(GabaritoProprioTeste, TiposColocacaoVariaveisEComandos)
{
    GabaritoView& g = *form->GbPosto;
    g.Carrega(900, 0);
    auto* sn = &tela->Controle<QLineEdit>("TxtResposta_1");
    // "s" becomes "S" and an empty answer "N" when the box is left
    for (const auto& [digitado, fica] : {std::pair{"s", "S"}, std::pair{"", "N"}, std::pair{" x ", "N"}}) {
        tela->Digita("TxtResposta_1", QString::fromLatin1(digitado));
        tela->Digita("TxtResposta_2", QString());
        EXPECT_EQ(sn->text(), QLatin1String(fica)) << digitado;
    }
    // placed automatically below the previous editor: label at left 256, editor under it
    const QWidget& nome = tela->Controle("TxtResposta_2");
    const QWidget& rotuloPosto = tela->Controle("LblPergunta_3");
    const QWidget& posto = tela->Controle("CtrlText_3");
    EXPECT_EQ(nome.x(), PixelsDeTwips(256));
    EXPECT_EQ(rotuloPosto.x(), PixelsDeTwips(256));
    const int topo = (nome.geometry().bottom() + 1) * kTwipsPorPixel + 64;
    EXPECT_EQ(rotuloPosto.y(), PixelsDeTwips(topo));
    EXPECT_EQ(posto.x(), PixelsDeTwips(256));
    EXPECT_EQ(posto.y(), PixelsDeTwips(topo + 195 + 64));
    // a lookup over an empty answer stays closed; the answer opens it, with the apostrophe quoted
    auto& ctrlNome = tela->Controle<CtrlText>("CtrlText_3");
    EXPECT_TRUE(ctrlNome.Colunas().isEmpty());
    Caixa(g, "TxtNome").setText("Dobra d'água");
    EXPECT_FALSE(ctrlNome.Colunas().isEmpty());
    ctrlNome.setCodigo("P2");
    EXPECT_EQ(ctrlNome.Descricao(), "Dobra d'água");
    // the formula ran on each change
    EXPECT_EQ(Caixa(g, "TxtConta").text(), "12");
    // "N": only a strict number enters the query; one entry with a final ";"
    auto& ctrlN = tela->Controle<CtrlText>("CtrlText_5");
    Caixa(g, "TxtN").setText("1 or true");
    EXPECT_TRUE(ctrlN.Colunas().isEmpty());
    Caixa(g, "TxtN").setText("1");
    EXPECT_FALSE(ctrlN.Colunas().isEmpty());
    ctrlN.setCodigo("P3");
    EXPECT_EQ(ctrlN.Descricao(), "Solda");
    // the command: hidden field, one menu item, the commands button shown
    EXPECT_TRUE(tela->Controle("TxtResposta_6").isHidden());
    EXPECT_TRUE(g.findChild<QPushButton*>("CmdComandos")->isVisible());
    g.findChild<QAction*>("mnuObj_0")->trigger();
    EXPECT_EQ(Caixa(g, "TxtNome").text(), "Marcado");
    EXPECT_TRUE(g.isEnabled());
    // the row written with the apostrophe removal of the data-access object, read back
    tela->Digita("TxtResposta_2", "d'água");
    g.findChild<QPushButton*>("CmdOK")->click();
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws(':', partxt1, partxt2, par1, par2, partxt3, par3) FROM "
                                   "caditemorc WHERE auto = %1")
                        .arg(g.AutoItem())),
              "N:d`água:P2:1:P3:6");
    // ClsGabarito reads a row of a template whose fields are all bound, by column name
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par3, par7, par8) VALUES (77, 1, 'AG', 'A1', 2, 3, 1.5)");
    ClsGabarito cls(&ctx->ctx);
    cls.setID_Gabarito(-5);
    EXPECT_EQ(cls.Count(), 6);
    EXPECT_EQ(cls.Tabela, "CadItemOrc");
    cls.setId_Item(77);
    EXPECT_EQ(cls.Campo("par8")->Text, "1,5");
    EXPECT_EQ(cls.Campo("Par1")->Name, "TxtCodAgre");
    EXPECT_EQ(cls.Campo("Par1")->Text, "A1");
    EXPECT_TRUE(cls.getSql().endsWith("Where Auto = ")) << qPrintable(cls.getSql());
    {
        const QStringList m = tela->Mensagens();
        EXPECT_TRUE(m.isEmpty()) << qPrintable(m.join(" | "));
    }
}

// Beside a list that takes the room left (the sheet's line pages), the panel keeps the width its
// placed fields reach: a field drawn far right is not cut off, placed or stacked alike.
TEST_F(GabaritoProprioTeste, CamposColocadosCabemNoPainelAoLadoDaLista)
{
    for (const int esquerda : {7000, 200}) {
        SCOPED_TRACE(esquerda);
        Sql(QStringLiteral("UPDATE cadcampo SET left2 = %1, top2 = 576, width2 = 960 WHERE autogabarito = 900 AND"
                           " name = 'TxtSN'")
                .arg(esquerda));
        QWidget pagina;
        auto* linha = new QHBoxLayout(&pagina);
        auto* painel = new GabaritoView(&pagina, &ctx->ctx);
        auto* lista = new QTableView(&pagina);
        lista->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        linha->addWidget(painel);
        linha->addWidget(lista, 1);
        painel->Carrega(900, 0);
        pagina.resize(640, 360);
        pagina.show();
        QApplication::processEvents();
        const QWidget* sn = painel->findChild<QWidget*>(QStringLiteral("TxtResposta_1"));
        ASSERT_NE(sn, nullptr);
        EXPECT_GE(painel->width(), sn->geometry().right() + 1);
        EXPECT_GE(painel->height(), sn->geometry().bottom() + 1);
        EXPECT_GT(lista->width(), 0);
    }
}

TEST_F(GabaritoProprioTeste, ScriptsQueSeAlteramUmAoOutroParamComErro)
{
    const int conta =
        Valor("SELECT auto + 100000 FROM cadcampo WHERE autogabarito = 900 AND name = 'TxtConta'").toInt();
    Sql(QStringLiteral("UPDATE cadcampo SET ativado = 1 WHERE autogabarito = 900 AND name = 'TxtNome'"));
    clsScript host(&ctx->ctx);
    // every run changes an enabled field, which asks for another run
    ASSERT_TRUE(host.SalvaScript(conta, "TxtNome.Text = TxtNome.Text & \"x\""));
    form->GbPosto->Carrega(900, 0);
    const QStringList m = tela->Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Erro: 28 - ")) << qPrintable(m[0]);
    EXPECT_EQ(Caixa(*form->GbPosto, "TxtNome").text().size(), GabaritoView::kLimiteVoltas);
}

TEST_F(GabaritoProprioTeste, NomeDeColunaInexistenteNadaLeNemGrava)
{
    Sql("UPDATE cadcampo SET campo = 'par2; drop table cadpro' WHERE autogabarito = 900 AND name = 'TxtN'");
    form->GbPosto->Carrega(900, 0);
    const QStringList m = tela->Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("par2; drop table cadpro")) << qPrintable(m[0]);
    const int antes = Conta("caditemorc");
    form->GbPosto->Salvar();
    EXPECT_EQ(Conta("caditemorc"), antes);
    // The table, the filter column and the fields' columns, each checked by name without regard
    // to case: what is missing is named.
    Sql("UPDATE cadcampo SET campo = 'PAR2' WHERE autogabarito = 900 AND name = 'TxtN'");
    struct Caso {
        const char* tabela;
        const char* filtro;
        const char* ruim;
    };
    for (const Caso& c : {Caso{"CADITEMORC", "AUTO", nullptr}, Caso{"CadItemOrc", "autox", "autox"},
                          Caso{"CadNaoHa", "Auto", "CadNaoHa"}}) {
        SCOPED_TRACE(c.tabela);
        Sql(QStringLiteral("UPDATE cadgabarito SET tabela = '%1', campofiltro = '%2' WHERE auto = 900")
                .arg(QLatin1String(c.tabela), QLatin1String(c.filtro)));
        form->GbPosto->Carrega(900, 0);
        const QStringList r = tela->Mensagens();
        if (!c.ruim) {
            EXPECT_EQ(r, QStringList{});
            continue;
        }
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(r[0].endsWith(QStringLiteral(": %1.").arg(QLatin1String(c.ruim)))) << qPrintable(r[0]);
    }
}

// A lookup's stored query runs on a connection that can only read: a query that would write
// through a function writes nothing, with the reader login and without it.
TEST_F(GabaritoProprioTeste, ConsultaDoCampoSoLe)
{
    Sql("CREATE TABLE IF NOT EXISTS vk_teste_escrita (n int); DELETE FROM vk_teste_escrita");
    Sql("CREATE OR REPLACE FUNCTION vk_teste_escreve() RETURNS int LANGUAGE sql VOLATILE AS "
        "'INSERT INTO vk_teste_escrita VALUES (1) RETURNING n'");
    Sql("GRANT SELECT, INSERT ON vk_teste_escrita TO PUBLIC");
    Sql("UPDATE cadcampo SET sqlconsulta = 'select codigo, descricao from cadposto where vk_teste_escreve() > 0', "
        "variaveis = NULL WHERE autogabarito = 900 AND name = 'CtrlPostoNome'");
    for (bool comLeitor : {true, false}) {
        SCOPED_TRACE(comLeitor ? "com o login de leitura" : "sem o login de leitura");
        std::unique_ptr<LeitorTeste> leitor;
        if (comLeitor)
            leitor = std::make_unique<LeitorTeste>(ctx->ctx, *db);
        auto painel = std::make_unique<GabaritoView>(form.get(), &ctx->ctx);
        painel->Carrega(900, 0);
        auto* lookup = painel->findChild<CtrlText*>("CtrlText_3");
        ASSERT_TRUE(lookup);
        lookup->setCodigo("P1");
        EXPECT_TRUE(lookup->Descricao().isEmpty());
        painel.reset();
        ctx->dialogos.Limpa();
    }
    EXPECT_EQ(Conta("vk_teste_escrita"), 0);
    // the same query without the function opens and finds the row
    Sql("UPDATE cadcampo SET sqlconsulta = 'select codigo, descricao from cadposto' "
        "WHERE autogabarito = 900 AND name = 'CtrlPostoNome'");
    form->GbPosto->Carrega(900, 0);
    auto& lookup = tela->Controle<CtrlText>("CtrlText_3");
    lookup.setCodigo("P1");
    EXPECT_EQ(lookup.Descricao(), "Laser");
}

} // namespace
