// The options form on the real server: every catalogue row set through the form, stored, read
// back by the parameter reader and shown again; defaults; the availability rules; the checks of
// the save and its change log.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/CatalogoOpcoes.h"
#include "formkit/sistema/FrmOpcao.h"
#include "formkit/sistema/ServicoMaterialCAM.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using testkit::TelaTeste;
using T = OpcaoSistema::Tipo;
using O = OpcaoSistema::Origem;

namespace {

// Drives the options form through its own controls and compares three views of a catalogue row:
// the value entered, the value stored and the value a reopened form shows. The helpers branch on
// the row's type: NovoValor picks a value, Define enters it, Guardado reads the store and Mostrado
// reads the control. All of them use one text form, so a check box is "1" or "0" wherever it is
// compared. A test seeds the parameter row and the context fields before it calls Abre, because
// the form works out its defaults and availability when it loads.
class FormOpcoes : public testkit::SuiteBancoAtualizado {
protected:
    static void SetUpTestSuite()
    {
        SuiteBancoAtualizado::SetUpTestSuite();
        // User settings are redirected to a temporary directory, so clearing and saving options
        // here leaves the real settings of whoever runs the tests alone. setPath affects only
        // QSettings objects created after it, hence its place before the tests.
        s_config = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_config->path());
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir also removes the settings files written under it.
        delete s_config;
        SuiteBancoAtualizado::TearDownTestSuite();
    }
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Rows that do not live in a column are kept under one of these two application names,
        // depending on their origin. Both are cleared, or a value saved by an earlier test would
        // appear where a default is expected.
        for (const QString& app : {QStringLiteral("VadrenkII"), ctx->ctx.TituloPrograma})
            ConfiguracaoUsuario::Abre(app)->clear();
        EsqueceParametros();
        semente->Esvazia({"CadParTez", "CadAltDad", "CadAlt"});
        Sql("delete from cadtipomov");
        // The row gets its key from the database, so NovoValor looks the key up through Auto
        // instead of assuming a number.
        Sql("insert into cadtipomov (descricao) values ('Saída de produção')");
        Sql("delete from cadclafis");
        Sql("insert into cadclafis (codigo, descricao) values ('7308.90.10', 'Estruturas'), ('7326.90.90', 'Outras')");
        Sql("delete from cadfor");
        Sql("insert into cadfor (codigo, descricao) values (31, 'Aços Paulista'), (32, 'Bobinas Sul')");
        // Group 7 is inserted only when missing, because the table is not emptied first and a
        // second insert would duplicate it. NovoValor relies on this code for DbGru.
        Sql("insert into cadgru (codigo, descricao) select 7, 'Chapas' where not exists (select 1 from cadgru where "
            "codigo = 7)");
        // MP-200 is removed as well because ConversoesLogEValoresMantidos inserts it, and a
        // leftover row would get in the way of that insert.
        Sql("delete from cadpro where codigo in ('MP-100', 'MP-200')");
        // min() without a group by yields one row even from an empty table, so the product is
        // always inserted, with the lowest group id or null.
        Sql("insert into cadpro (codigo, descricao, tipoproduto, grupoh) select 'MP-100', 'Chapa 3mm', 1, "
            "min(id_gru) from cadgruh");
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
        ctx->ctx.IdUsuario = 5;
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }

    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmOpcao", {RegistraFormkit}); }
    static QTabWidget& Abas(TelaTeste& t) { return t.Controle<QTabWidget>("SSTab1"); }
    QVariant Auto(const char* tabela)
    {
        return db->ConsultaValor(QStringLiteral("select min(auto) from %1").arg(tabela)).Valor();
    }

    // What the test sets in a row's control.
    QString NovoValor(const OpcaoSistema& o)
    {
        const QString nome = o.Controle();
        switch (o.tipo) {
        case T::Marca:
            // A check box gets the opposite of its default, so a box the form never stored cannot
            // pass by already holding the expected value.
            return QString::fromLatin1(o.padrao) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        case T::Senha: return QStringLiteral("segredo");
        // Index 3 also goes into the margin type list. It is a valid type, and one that the index
        // limit tested in ValidacoesDoSalvar does not apply to, so the save is not refused.
        case T::Lista: return QStringLiteral("3");
        // OpImpEti takes choice 1 because that choice enables Text_15, which the same pass has to
        // type into; choice 0 would leave the box disabled.
        case T::Grupo: return nome == QLatin1String("OpImpEti") ? QStringLiteral("1") : QStringLiteral("2");
        case T::Lookup:
            if (nome == QLatin1String("CtrlTipoMov"))
                return RuntimeVB::TextoDe(Auto("cadtipomov"));
            if (nome == QLatin1String("CtrlMPPadrao"))
                return QStringLiteral("MP-100");
            if (nome == QLatin1String("CtrlGruH"))
                return RuntimeVB::TextoDe(db->ConsultaValor("select min(id_gru) from cadgruh").Valor());
            return nome == QLatin1String("CtrlClaFis") ? QStringLiteral("7308.90.10") : QStringLiteral("7326.90.90");
        case T::ListaCodigo: return nome == QLatin1String("DbFor") ? QStringLiteral("32") : QStringLiteral("7");
        case T::Texto: break;
        }
        // A column row counts as numeric if it has a numeric check on leaving, a substitute, a
        // conversion or a numeric default. A default of "10" therefore gives "12", while a plain
        // text row such as Text_34 gives "valor Text_34". The control name makes a value that
        // lands in the wrong column show up. Rows kept in settings get the text form even when
        // they look numeric.
        const bool numero = o.numeroAoSair || *o.substituto || o.conversao != OpcaoSistema::Conversao::Texto
            || RuntimeVB::IsNumeric(QString::fromLatin1(o.padrao));
        return numero && o.origem == O::Coluna ? QStringLiteral("12") : QStringLiteral("valor ") + nome;
    }

    void Define(TelaTeste& t, const OpcaoSistema& o, const QString& v)
    {
        // The row's tab comes forward first, since widgets on the other pages of a QTabWidget are
        // hidden.
        Abas(t).setCurrentIndex(o.aba);
        const QString nome = o.Controle();
        switch (o.tipo) {
        case T::Marca:
            // A click toggles the box, so it is sent only when the current state differs from the
            // wanted one.
            if (t.Controle<QCheckBox>(nome).isChecked() != (v == QLatin1String("1")))
                t.Clica(nome);
            break;
        case T::Texto:
        case T::Senha: t.Digita(nome, v); break;
        case T::Lista: t.Controle<QComboBox>(nome).setCurrentIndex(v.toInt()); break;
        // Radio buttons are named after the group plus their index, so OpImpEti with "1" clicks
        // OpImpEti_1.
        case T::Grupo: t.Clica(nome + QLatin1Char('_') + v); break;
        case T::Lookup: t.Controle<CtrlText>(nome).setCodigo(v); break;
        case T::ListaCodigo: {
            auto& c = t.Controle<QComboBox>(nome);
            // The entry is found by the code in its item data and not by position, so "32" selects
            // that supplier wherever it stands. An unknown code makes findData return -1, which
            // clears the selection.
            c.setCurrentIndex(c.findData(v.toLongLong()));
            break;
        }
        }
    }

    // The stored value as the parameter reader (or the user's settings) gives it.
    QString Guardado(const OpcaoSistema& o)
    {
        QVariant v;
        if (o.origem == O::Coluna)
            v = LeParametroTez(ctx->ctx, o.Campo(), QString(), true);
        else
            v = ConfiguracaoUsuario::Le(o.origem == O::Usuario ? QStringLiteral("VadrenkII") : ctx->ctx.TituloPrograma,
                                        o.Secao(), o.Chave());
        // Choices are reduced to whole-number text, so the comparison does not depend on the type
        // the column or the settings file returns. Other rows are compared as the text they hold.
        if (o.tipo == T::Marca || o.tipo == T::Lista || o.tipo == T::Grupo || o.tipo == T::ListaCodigo)
            return QString::number(static_cast<qint64>(RetornaNumero(v)));
        return RuntimeVB::TextoDe(v);
    }

    // What the reopened form shows.
    static QString Mostrado(TelaTeste& t, const OpcaoSistema& o)
    {
        const QString nome = o.Controle();
        switch (o.tipo) {
        case T::Marca: return t.Controle<QCheckBox>(nome).isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        case T::Texto:
        case T::Senha: return t.Controle<QLineEdit>(nome).text();
        case T::Lista: return QString::number(t.Controle<QComboBox>(nome).currentIndex());
        case T::Grupo:
            // Indexes 0 to 3 are probed and gaps in the numbering are tolerated, because findChild
            // returns null for a missing button. With no button checked the result is "-1", the
            // same as an empty combo box. A group with a button numbered 4 or higher needs a
            // larger bound.
            for (int i = 0; i < 4; ++i)
                if (auto* r = t.Form().findChild<QRadioButton*>(nome + QLatin1Char('_') + QString::number(i)))
                    if (r->isChecked())
                        return QString::number(i);
            return QStringLiteral("-1");
        case T::Lookup: return t.Controle<CtrlText>(nome).Codigo();
        // With nothing selected, currentData is an invalid QVariant and becomes an empty string,
        // which matches an empty default.
        case T::ListaCodigo: return t.Controle<QComboBox>(nome).currentData().toString();
        }
        return QString();
    }

    static QTemporaryDir* s_config;
};
QTemporaryDir* FormOpcoes::s_config = nullptr;

// Every row: set through the form, stored, read back, shown again after reopening. The CAM tabs
// can be selected one at a time, so the Libellula rows go in a second pass.
TEST_F(FormOpcoes, CadaOpcaoIdaEVolta)
{
    // These three settings open up the form: "X" enables tab 2, the maker login shows Text_34 and
    // enables ChkOSQtdApon, and production type 1 enables the plastics flags. Without them some
    // rows could not be edited.
    semente->ParametrosTez({{"QuarlenII", "X"}});
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.TipoProducaoAtiva = 1;
    int testadas = 0;
    // CAM 1 enables tab 7 and CAM 2 enables tab 8, so no single pass can reach both.
    for (int cam : {1, 2}) {
        ctx->ctx.SoftwareCAMAtivo = cam;
        QHash<QString, QString> esperado;
        {
            auto tela = Abre();
            ASSERT_TRUE(tela.Mensagens().isEmpty());
            for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
                // With cam 1 this skips the rows of tab 8; with cam 2 it skips all the others, so
                // a row is set in exactly one pass. Text_26 is left out because it edits the same
                // column as Text_34, and two different values would compete for it.
                if ((cam == 1) == (o.aba == 8) || o.Controle() == QLatin1String("Text_26"))
                    continue;
                const QString v = NovoValor(o);
                Define(tela, o, v);
                esperado.insert(o.Controle(), v);
            }
            tela.Clica("CmdOk");
            EXPECT_TRUE(tela.Mensagens().isEmpty());
            EXPECT_FALSE(tela.Aberta());
        }
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (!esperado.contains(o.Controle()))
                continue;
            EXPECT_EQ(Guardado(o), esperado.value(o.Controle())) << o.controle;
        }
        auto tela = Abre();
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (!esperado.contains(o.Controle()))
                continue;
            ++testadas;
            // The CAM password is never shown again.
            const QString v = o.tipo == T::Senha ? QString() : esperado.value(o.Controle());
            EXPECT_EQ(Mostrado(tela, o), v) << o.controle;
        }
        // The box of the other drawings folder shows the column both edit.
        EXPECT_EQ(tela.Texto("Text_26"), "valor Text_34");
    }
    // The passes together must cover the whole catalogue except Text_26. A new row that the split
    // above misses, or takes twice, breaks this count.
    EXPECT_EQ(testadas, CatalogoOpcoes::Itens().size() - 1);
    // The label box goes to the column too; the second pass left the first pass's values alone.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "QuarlenIIQuenvar", "", true).toString(), "valor Text_15");
    EXPECT_EQ(LeParametroTez(ctx->ctx, "ServidorCAM", "").toString(), "valor Text_21");
    // The password box reopens empty, so the second save ran with an empty box. The first pass's
    // password must survive that.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "SenhaCAM", "").toString(), "segredo");
}

TEST_F(FormOpcoes, SemLinhaMostraPadroesEOkInsere)
{
    // SetUp has emptied CadParTez and nothing is seeded here, so the form opens without a
    // parameter row and has only the catalogue defaults to show.
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.TipoProducaoAtiva = 1;
    {
        auto tela = Abre();
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            // Rows under this rule depend on the QuarlenII parameter, which is not seeded in this
            // test.
            if (o.regra == OpcaoSistema::Regra::Quarlen)
                continue;
            QString padrao = QString::fromUtf8(o.padrao);
            // Lists and radio groups report "no choice" as "-1", so an empty default is translated
            // before comparing. Lists by code are not translated, because Mostrado gives an empty
            // string for them.
            if (o.tipo == T::Lista || o.tipo == T::Grupo)
                padrao = padrao.isEmpty() ? QStringLiteral("-1") : padrao;
            EXPECT_EQ(Mostrado(tela, o), padrao) << o.controle;
        }
        // With label choice 0 on a fresh form the box carries this caption and is disabled.
        // Choices made later change the caption, as RegrasDeDisponibilidade shows.
        EXPECT_EQ(tela.Texto("Label_Text_15"), "Porta:");
        EXPECT_FALSE(tela.Controle<QLineEdit>("Text_15").isEnabled());
        tela.Clica("CmdOk");
        EXPECT_TRUE(tela.Mensagens().isEmpty());
    }
    EXPECT_EQ(db->RecordCount("CadParTez"), 1);
    for (const auto& [campo, valor] : {std::pair{"MosHisRNCOS", 1},
                                       {"GeraOS", 1},
                                       {"AgruSeqProg", 0},
                                       {"IntervaloSequencia", 10},
                                       {"MargemExpedicao", 5},
                                       {"TipoMargem", 1}})
        EXPECT_EQ(LeParametroTez(ctx->ctx, campo, "", true).toInt(), valor) << campo;
    // Empty texts are stored as Null; the label choice 0 and its box go to the user's settings.
    EXPECT_TRUE(db->ConsultaValor("select servidorcam from cadpartez").Valor().isNull());
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "Etiquetas", "Descricao").toString(), "0");
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "Etiquetas", "DescNr").toString(), "4010");
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "Orcamento", "Prazo").toString(), "");
}

TEST_F(FormOpcoes, RegrasDeDisponibilidade)
{
    // The cases separate the inputs: the maker login decides the maker box and ChkOSQtdApon,
    // production type 1 alone enables the plastics flags, "X" enables tab 2, and CAM 1 or 2
    // enables tab 7 or 8. The third case, for example, has "X" and CAM 2 without the maker login,
    // so only tabs 2 and 8 open.
    struct Caso {
        const char* nome;
        bool fabricante;
        int tipoProducao;
        int cam;
        const char* quarlen;
        // expected: maker box visible, OSQtdApon enabled, plastics flags enabled, tabs 2, 7, 8
        bool caixaFabricante, osQtdApon, plastico, aba2, aba7, aba8;
    };
    // clang-format off
    const Caso casos[] = {
        {"usuário comum, metal, sem CAM",   false, 0, 0, "",  false, false, false, false, false, false},
        {"fabricante, plásticos, Sigmanest", true, 1, 1, "X", true,  true,  true,  true,  true,  false},
        {"usuário comum, geral, Libellula", false, 2, 2, "X", false, false, false, true,  false, true},
        {"fabricante, metal, Libellula",     true, 0, 2, "",  true,  true,  false, false, false, true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        semente->ParametrosTez({{"QuarlenII", c.quarlen}});
        ctx->ctx.LoginFabricante = c.fabricante;
        ctx->ctx.NomeUsuario = QStringLiteral("yem");
        ctx->ctx.TipoProducaoAtiva = c.tipoProducao;
        ctx->ctx.SoftwareCAMAtivo = c.cam;
        auto tela = Abre();
        auto& form = tela.Form<FrmOpcao>();
        // isVisible is true only if all the parents are shown too, so the tab that holds Text_34
        // must be the current one or the maker cases would fail.
        Abas(tela).setCurrentIndex(3);
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_34").isVisible(), c.caixaFabricante) << c.nome;
        EXPECT_EQ(tela.Controle<QLabel>("Label_Text_34").isVisible(), c.caixaFabricante) << c.nome;
        EXPECT_EQ(tela.Controle<QCheckBox>("ChkOSQtdApon").isEnabled(), c.osQtdApon) << c.nome;
        for (const char* p : {"ChkMP", "ChkCalcPosto", "ChkCalcTrat", "ChkTratTmnMP"}) {
            EXPECT_EQ(tela.Controle<QCheckBox>(p).isEnabled(), c.plastico) << c.nome << p;
            if (!c.plastico) {
                EXPECT_EQ(tela.Controle<QCheckBox>(p).toolTip(), "Disponivel somente no segmento de plasticos");
            }
        }
        EXPECT_EQ(form.AbaHabilitada(2), c.aba2) << c.nome;
        EXPECT_EQ(form.AbaHabilitada(7), c.aba7) << c.nome;
        EXPECT_EQ(form.AbaHabilitada(8), c.aba8) << c.nome;
        for (int a : {0, 1, 3, 4, 5, 6})
            EXPECT_TRUE(form.AbaHabilitada(a)) << c.nome << a;
    }

    // Rules that follow other controls, on load and on every change.
    struct Dependente {
        // The actions run in table order on one open form and each starts from the state the
        // previous one left. The second ChkDMP click undoes the first, and the "crystal" and
        // "word" clicks rely on "matricial" having brought tab 3 forward. Reordering the entries
        // changes their meaning.
        const char* nome;
        std::function<void(TelaTeste&)> acao;
        const char* controle;
        bool habilitado;
    };
    // Only the login is reset. The seeded row, production type 0 and CAM 2 carry over from the
    // last case above.
    ctx->ctx.LoginFabricante = false;
    auto tela = Abre();
    Abas(tela).setCurrentIndex(1);
    EXPECT_FALSE(tela.Controle<QGroupBox>("FrameMargens").isEnabled());
    const Dependente dependentes[] = {
        {"margens diferenciadas", [](TelaTeste& t) { t.Clica("ChkDMP"); }, "FrameMargens", true},
        {"margens desligadas", [](TelaTeste& t) { t.Clica("ChkDMP"); }, "FrameMargens", false},
        {"fator sobre custo", [](TelaTeste& t) { t.Controle<QComboBox>("CbTipoMargem").setCurrentIndex(0); }, "Text_11",
         false},
        {"margem sobre custo", [](TelaTeste& t) { t.Controle<QComboBox>("CbTipoMargem").setCurrentIndex(3); },
         "Text_11", true},
        {"sem nome da empresa", [](TelaTeste&) {}, "ChkUsaNomeCliAssuntoEmail", false},
        {"nome da empresa",
         [](TelaTeste& t) {
             Abas(t).setCurrentIndex(6);
             t.Clica("ChkNomeEmpresaEmail");
         },
         "ChkUsaNomeCliAssuntoEmail", true},
        {"matricial",
         [](TelaTeste& t) {
             Abas(t).setCurrentIndex(3);
             t.Clica("OpImpEti_1");
         },
         "Text_15", true},
        {"crystal", [](TelaTeste& t) { t.Clica("OpImpEti_3"); }, "Text_15", false},
        {"word", [](TelaTeste& t) { t.Clica("OpImpEti_2"); }, "Text_15", true},
    };
    for (const Dependente& d : dependentes) {
        d.acao(tela);
        EXPECT_EQ(tela.Controle<QWidget>(d.controle).isEnabled(), d.habilitado) << d.nome;
    }
    // This caption was left by the last action, OpImpEti_2. A form that loads with choice 0 shows
    // "Porta:" instead, so the caption depends on the clicks made and not just on the current
    // choice.
    EXPECT_EQ(tela.Texto("Label_Text_15"), "Nr.Série:");
    // "Padrão" keeps the label as it was.
    tela.Clica("OpImpEti_0");
    EXPECT_EQ(tela.Texto("Label_Text_15"), "Nr.Série:");

    // Enter moves to the next field.
    ASSERT_TRUE(tela.Mostra());
    Abas(tela).setCurrentIndex(0);
    tela.Digita("Text_0", "30 dias");
    tela.Tecla("Text_0", Qt::Key_Return);
    EXPECT_EQ(tela.Foco(), "Text_1");
}

TEST_F(FormOpcoes, ValidacoesDoSalvar)
{
    struct Caso {
        // The limit is 99 less both rates: 99 - 18 - 10 = 71 and 99 - 18 - 10,5 = 70,5. A rate
        // that is not a number counts as 0, so "abc" gives 99 - 18 = 81. The limit itself is
        // allowed: 72 is refused against 71, and 71 is saved.
        const char* ipi;
        const char* icms;
        const char* indice;
        const char* mensagem; // empty: saved
    };
    // clang-format off
    const Caso casos[] = {
        {"10", "18", "72", "O valor do indice nao pode ser superior a 71"},
        {"10,5", "18", "72", "O valor do indice nao pode ser superior a 70,5"},
        {"abc", "18", "82", "O valor do indice nao pode ser superior a 81"},
        {"10", "18", "71", ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The row is rebuilt for each case so that nothing stored by an earlier one remains.
        // Margin type 1 is the one that triggers the limit.
        semente->Esvazia({"CadParTez"});
        semente->ParametrosTez({{"TipoMargem", 1}});
        auto tela = Abre();
        tela.Digita("Text_2", c.ipi);
        tela.Digita("Text_3", c.icms);
        Abas(tela).setCurrentIndex(1);
        tela.Digita("Text_7", c.indice);
        tela.Clica("CmdOk");
        if (*c.mensagem) {
            EXPECT_THAT(tela.Mensagens(), ElementsAre(c.mensagem)) << c.indice;
            EXPECT_EQ(tela.Foco(), "Text_7");
            EXPECT_TRUE(tela.Aberta());
        } else {
            EXPECT_TRUE(tela.Mensagens().isEmpty());
            EXPECT_FALSE(tela.Aberta());
        }
    }
    // Any other margin type skips the check; none refuses the save.
    semente->ParametrosTez({{"TipoMargem", 0}});
    {
        auto tela = Abre();
        Abas(tela).setCurrentIndex(1);
        // 150 is above every limit in the table, yet it is saved under margin type 0.
        tela.Digita("Text_5", "150");
        tela.Clica("CmdOk");
        EXPECT_FALSE(tela.Aberta());
    }
    // 9 stands for a stored margin type that the form does not accept as a choice, so saving stops
    // at the request for one.
    semente->ParametrosTez({{"TipoMargem", 9}});
    {
        auto tela = Abre();
        tela.Clica("CmdOk");
        EXPECT_THAT(tela.Mensagens(), ElementsAre("Informe um tipo de margem na aba de indice."));
        // Leaving an index box empty (focus changes need the active window).
        ASSERT_TRUE(tela.Mostra());
        Abas(tela).setCurrentIndex(1);
        tela.Digita("Text_7", "");
        // Typing in Text_8 takes the focus away from the emptied Text_7, which sets off the check
        // on leaving; the form then sends the focus back.
        tela.Digita("Text_8", "1");
        // The margin message read earlier is not in this list, so Mensagens hands over only what
        // arrived since its previous call. Reading it twice for one action would find nothing the
        // second time.
        EXPECT_THAT(tela.Mensagens(), ElementsAre("Valor inválido"));
        EXPECT_EQ(tela.Foco(), "Text_7");
    }

    // Boxes put right before saving: typed -> stored.
    struct Ajuste {
        // The entries cover values below a minimum (5 becomes 10, 0 becomes 1), values outside the
        // accepted range (200 copies become 2), and text or empty boxes that fall back to a fixed
        // number, which can be -1. Valid entries such as 4 decimals or "2,5" must pass unchanged.
        const char* controle;
        const char* campo;
        const char* digitado;
        const char* guardado;
    };
    // clang-format off
    const Ajuste ajustes[] = {
        {"Text_41", "IntervaloSequencia", "5", "10"},
        {"Text_45", "IntervaloPostosFicha", "0", "1"},
        {"Text_42", "CasasDecOrc", "0", "2"},
        {"Text_42", "CasasDecOrc", "4", "4"},
        {"Text_18", "NrViasTratamento", "200", "2"},
        {"Text_18", "NrViasTratamento", "abc", "2"},
        {"Text_20", "MargemExpedicao", "abc", "-1"},
        {"Text_20", "MargemExpedicao", "", "-1"},
        {"Text_19", "MargemAtraso", "", "15"},
        {"Text_35", "ReprogramarSequenciaDiasInicio", "", "0"},
        {"Text_47", "OrcGarantia", "abc", "0"},
        {"Text_48", "OrcSeguro", "2,5", "2,5"},
    };
    // clang-format on
    semente->ParametrosTez({{"TipoMargem", 3}, {"AponDiasRetro", 30}});
    // All entries save onto the same row, so a stored value stays until a later entry changes it.
    // The checks at the end of this test rely on that.
    for (const Ajuste& a : ajustes) {
        auto tela = Abre();
        Abas(tela).setCurrentIndex(CatalogoOpcoes::Acha(a.controle)->aba);
        tela.Digita(a.controle, a.digitado);
        tela.Clica("CmdOk");
        EXPECT_TRUE(tela.Mensagens().isEmpty()) << a.controle;
        EXPECT_EQ(RuntimeVB::TextoDe(LeParametroTez(ctx->ctx, a.campo, "", true)), a.guardado)
            << a.controle << a.digitado;
    }
    // Days back are written only when a number.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "AponDiasRetro", "", true).toInt(), 30);
    // What only looks like a number is refused on its tab, never stored as 15 nor as 0.
    for (const char* controle : {"Text_48", "Text_41"}) {
        auto tela = Abre();
        Abas(tela).setCurrentIndex(CatalogoOpcoes::Acha(controle)->aba);
        // Decimals are written with a comma here, as in "2,5". A point could be read as a
        // thousands separator, turning 1.5 into 15, so the form must refuse it instead of
        // converting it.
        tela.Digita(controle, "1.5");
        Abas(tela).setCurrentIndex(0); // saved from another tab: the check brings the box's tab forward
        tela.Clica("CmdOk");
        EXPECT_THAT(tela.Mensagens(), ElementsAre("Valor inválido")) << controle;
        EXPECT_TRUE(tela.Aberta()) << controle;
        EXPECT_EQ(Abas(tela).currentIndex(), CatalogoOpcoes::Acha(controle)->aba) << controle;
        EXPECT_EQ(tela.Foco(), controle);
    }
    // Both values come from the adjustment loop above; the refused saves must not have touched
    // them.
    EXPECT_EQ(RuntimeVB::TextoDe(LeParametroTez(ctx->ctx, "OrcSeguro", "", true)), "2,5");
    EXPECT_EQ(RuntimeVB::TextoDe(LeParametroTez(ctx->ctx, "IntervaloSequencia", "", true)), "10");
}

TEST_F(FormOpcoes, ConversoesLogEValoresMantidos)
{
    Sql("insert into cadpro (codigo, descricao, tipoproduto, grupoh) select 'MP-200', 'Chapa 5mm', 1, min(id_gru) "
        "from cadgruh");
    // Several seeds prepare one check each: -1 is the VB form of True, 999 is a supplier code
    // absent from the two rows SetUp inserts, and ID_Gru is filled so that clearing it can be
    // seen.
    semente->ParametrosTez({{"TipoMargem", 3},
                            {"GeraOS", -1},
                            {"MPPadrao", "MP-200"},
                            {"CaminhoDesenhos", "/srv/a"},
                            {"SenhaCAM", "Kq7antiga"},
                            {"QuarlenII", "X"},
                            {"QrlFor", 999},
                            {"QrlGru", 7},
                            {"ID_Gru", 1}});
    // CAM 1 makes tab 7 available, where the drawings folder and the password are edited below.
    ctx->ctx.SoftwareCAMAtivo = 1;
    {
        auto tela = Abre();
        // A supplier code that no supplier has selects nothing; the group 7 is found wherever it
        // stands in the list.
        EXPECT_EQ(tela.Controle<QComboBox>("DbFor").currentIndex(), -1);
        EXPECT_EQ(tela.Controle<QComboBox>("DbGru").currentData().toInt(), 7);
        // Clearing this lookup must store Null, whereas clearing CtrlMPPadrao further down keeps
        // the stored code. The two rows behave differently on purpose of the expectations at the
        // end.
        tela.Controle<CtrlText>("CtrlGruH").Clear();
        Abas(tela).setCurrentIndex(4);
        // A stored -1 shows checked.
        EXPECT_TRUE(tela.Controle<QCheckBox>("ChkGerOS").isChecked());
        // Clearing the default raw material keeps the stored one; an edit in the CAM tab's drawings
        // box is kept although the maker's box (hidden here) also holds the column.
        tela.Controle<CtrlText>("CtrlMPPadrao").Clear();
        Abas(tela).setCurrentIndex(7);
        EXPECT_TRUE(tela.Texto("Text_24").isEmpty());
        tela.Digita("Text_26", "/srv/b");
        tela.Digita("Text_24", "Zt3nova");
        tela.Clica("CmdOk");
    }
    // The box was never clicked; saving it as checked is enough to turn -1 into 1, and that counts
    // as a change in the log.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "GeraOS", "", true).toInt(), 1);
    EXPECT_EQ(LeParametroTez(ctx->ctx, "MPPadrao", "").toString(), "MP-200");
    EXPECT_EQ(LeParametroTez(ctx->ctx, "CaminhoDesenhos", "").toString(), "/srv/b");
    EXPECT_EQ(LeParametroTez(ctx->ctx, "SenhaCAM", "").toString(), "Zt3nova");
    // The list showed no selection because the code is unknown, and the save must not take that
    // for a cleared option and erase the stored 999.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "QrlFor", "").toInt(), 999);
    EXPECT_EQ(LeParametroTez(ctx->ctx, "QrlGru", "").toInt(), 7);
    EXPECT_TRUE(db->ConsultaValor("select id_gru from cadpartez").Valor().isNull());
    // One change-log header with the changed columns; the password never in clear.
    EXPECT_EQ(db->RecordCount("cadalt", "tela = 'FrmOpcao' and ref = 'Opções'"), 1);
    const auto rs = db->ConsultaRecordset("select campo, valant, valpos from cadaltdad order by campo").Valor();
    QStringList linhas;
    // An entry reads column:before>after, so one substring checks the column and both of its
    // values together.
    for (const auto& l : rs->Linhas())
        linhas << QStringLiteral("%1:%2>%3").arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString());
    EXPECT_THAT(linhas.join(' ').toStdString(), ::testing::HasSubstr("CaminhoDesenhos:/srv/a>/srv/b"));
    EXPECT_THAT(linhas.join(' ').toStdString(), ::testing::HasSubstr("GeraOS:-1>1"));
    // Only the first characters of the new and old passwords are searched for, so a shortened or
    // partly masked password in the log fails too.
    EXPECT_THAT(linhas.join(' ').toStdString(), ::testing::Not(::testing::HasSubstr("Zt3")));
    EXPECT_THAT(linhas.join(' ').toStdString(), ::testing::Not(::testing::HasSubstr("Kq7")));

    // A save that changes nothing writes no header.
    {
        auto tela = Abre();
        tela.Clica("CmdOk");
    }
    // The first save already turned GeraOS into 1, so the second finds no difference and the total
    // stays at one header.
    EXPECT_EQ(db->RecordCount("cadalt"), 1);
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));

    // Ctrl+F9: the change log of the form, all changes.
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    tela.Tecla(Qt::Key_F9, Qt::ControlModifier);
    QWidget* log = nullptr;
    // The log opens as a window of its own, so it is looked for among the application's top-level
    // widgets by its exact title.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Log de Alterações [Tela: Opções]"))
            log = w;
    ASSERT_TRUE(log);
    // The test closes the log window itself, so it does not stay behind for later tests that
    // search the top-level widgets.
    delete log;
}

TEST_F(FormOpcoes, SincronizaMaterialCAM)
{
    // CAM 2 is needed for tab 8, which holds the two folders and the button.
    ctx->ctx.SoftwareCAMAtivo = 2;
    auto tela = Abre();
    Abas(tela).setCurrentIndex(8);
    tela.Digita("Text_43", "/cam/mac");
    // A folder of blanks counts as missing. The click then does nothing, and not even the message
    // about the absent service appears, so the folders are checked before the service is looked
    // for.
    tela.Digita("Text_44", "  ");
    tela.Clica("CmdSincMatCAM");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    tela.Digita("Text_44", "/cam/tablas");
    tela.Clica("CmdSincMatCAM");
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("A sincronização de materiais do CAM não está disponível nesta instalação."));
    // The CAM integration's service receives the two folders as they stand in the boxes.
    struct Cam : ServicoMaterialCAM {
        void SincronizaMaterialCAM(const QString& mac, const QString& tablas) override
        {
            recebido = mac + "|" + tablas;
        }
        QString recebido;
    };
    auto cam = std::make_shared<Cam>();
    // The service is registered while the form is already open and the next click uses it, so the
    // form must look it up at the click and not keep the result from loading.
    ctx->ctx.Servicos().Registra<ServicoMaterialCAM>(cam);
    tela.Clica("CmdSincMatCAM");
    EXPECT_EQ(cam->recebido, "/cam/mac|/cam/tablas");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

} // namespace
