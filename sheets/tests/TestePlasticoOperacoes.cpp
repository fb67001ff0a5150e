// The operations page of the plastics sheet: the time and value of the entry fields in both
// modes, adding an operation with its checks and the hour-value options, the standard operations
// of a product group, the order moves and time edits of the grid, Delete and hook 2.
#include "SuitePlastico.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/gabaritos/SementesGabaritos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class PlasticoOperacoes : public Plastico {
protected:
    void SetUp() override
    {
        Plastico::SetUp();
        Sql("UPDATE cadposto SET custo = 90 WHERE codigo = 'EXT'; UPDATE cadposto SET custo = 60 WHERE codigo = 'COR'");
        Sql("TRUNCATE cadpostoval, cadopeproaca RESTART IDENTITY");
        Ficha(9);
    }
    // The entry fields as the user types them, the workstation chosen first.
    static void Entrada(TelaTeste& t, const char* posto, const QStringList& campos)
    {
        F(t).Abas()->setCurrentIndex(0);
        t.Controle<CtrlText>("CtrlPosto").setCodigo(QLatin1String(posto));
        for (int i = 0; i < campos.size(); ++i)
            if (!campos[i].isNull())
                t.Digita(QStringLiteral("Text_%1").arg(10 + i), campos[i]);
    }
    QString Operacoes()
    {
        return Texto("SELECT coalesce(string_agg(concat_ws(':', par10, par1, par2, par3, par4, par5, par6, par7, par8,"
                     " coalesce(par9::text, '-')), ' ' ORDER BY par10, auto), '') FROM caditemorc"
                     " WHERE nrorc = 9 AND tipo = 'PT'");
    }
    static QAbstractItemModel& Grade(TelaTeste& t) { return *t.Controle<QTableView>("DBGrid1").model(); }
    static int Coluna(TelaTeste& t, const QString& titulo)
    {
        QAbstractItemModel& m = Grade(t);
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.headerData(c, Qt::Horizontal).toString() == titulo
                && !t.Controle<QTableView>("DBGrid1").isColumnHidden(c))
                return c;
        return -1;
    }
};

// The narrow number columns (PL, NPL, NOP, NOH, TP) keep room for their heading and the values
// shown: a preparation of "125,5" minutes or a value in thousands is not cut to "…".
TEST_F(PlasticoOperacoes, ColunasCabemOsValores)
{
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par10) VALUES"
        " (9, 'PT', 'EXT', 125.5, 0.25, 12, 1500, 10.04, 123456789.5, 90, 1)");
    auto t = Abre();
    F(t).Abas()->setCurrentIndex(0);
    auto& grade = t.Controle<QTableView>("DBGrid1");
    const QAbstractItemModel& m = *grade.model();
    ASSERT_EQ(m.rowCount(), 1);
    const QFontMetrics metricas(grade.font());
    for (const char* titulo : {"PL", "NPL", "NOP", "NOH", "TP", "Valor"}) {
        const int c = Coluna(t, QLatin1String(titulo));
        ASSERT_GE(c, 0) << titulo;
        const QString texto = m.index(0, c).data().toString();
        EXPECT_GT(grade.columnWidth(c), metricas.horizontalAdvance(texto)) << titulo << " " << texto.toStdString();
        EXPECT_GE(grade.columnWidth(c), grade.horizontalHeader()->sectionSizeHint(c)) << titulo;
    }
}

TEST_F(PlasticoOperacoes, TempoEValorNosDoisModos)
{
    struct Caso {
        const char* nome;
        bool tempoDigitado;
        QStringList campos; // PL, NPL, NOP, NOH, TP
        const char* tp;     // the time field before Enter
        const char* valor;
        const char* linha; // order:station:PL:NPL:NOP:NOH:TP:value:hour value:option
        const char* tpDepois;
    };
    // clang-format off
    const Caso casos[] = {
        {"typed NOH: 3 + 2 minutes", false, {"30", "10", "2", "60", {}}, "5,000", "7,50",
         "1:EXT:30:10:2:60:5:7.5:90:-", "5"},
        {"typed TP: the setup share is stored", true, {"30", "10", "2", {}, "5"}, "5", "12,00",
         "1:EXT:30:10:2:24:8:12:90:-", "5"},
        {"NPL 0 counts as 1", false, {"30", "0", "2", "60", {}}, "32,000", "48,00",
         "1:EXT:30:1:2:60:32:48:90:-", "32"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM caditemorc");
        semente->ParametrosTez({{"CalcPostoOrc", c.tempoDigitado ? 1 : 0}});
        auto t = Abre();
        EXPECT_EQ(F(t).Text(14)->isEnabled(), c.tempoDigitado);
        EXPECT_EQ(F(t).Text(13)->isEnabled(), !c.tempoDigitado);
        Entrada(t, "EXT", c.campos);
        EXPECT_EQ(t.Texto("Text_33"), "90,00");
        EXPECT_EQ(t.Texto("Text_11"), c.campos[1] == "0" ? "1" : c.campos[1]);
        EXPECT_EQ(t.Texto("Text_14"), c.tp);
        EXPECT_EQ(t.Texto("Text_15"), c.valor);
        t.Tecla(c.tempoDigitado ? "Text_14" : "Text_13", Qt::Key_Return);
        EXPECT_EQ(Operacoes(), c.linha);
        EXPECT_EQ(t.Mensagens(), QStringList{});
        // The entry is ready for the next operation: the user's last values, the time as typed.
        EXPECT_EQ(F(t).CtrlLookup("CtrlPosto")->Codigo(), "");
        EXPECT_EQ(t.Texto("Text_10"), "30");
        EXPECT_EQ(t.Texto("Text_14"), c.tpDepois);
        EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "Orcamento", "NrPecasLote", "").toString(),
                  c.campos[1] == "0" ? "1" : c.campos[1]);
        EXPECT_EQ(Grade(t).rowCount(), 1);
        EXPECT_EQ(t.Texto("LblVlrOper"), "0,00") << "no material: no weight";
    }
}

TEST_F(PlasticoOperacoes, AvisosEOsCamposDeixados)
{
    auto t = Abre();
    struct Caso {
        const char* posto;
        int campo; // the field made "abc"; 0 none
        const char* aviso;
    };
    const Caso casos[] = {{"", 0, "O Campo Posto de Trabalho precisa ser preenchido."},
                          {"EXT", 10, "O Campo Prepar. Lote(min) precisa ser preenchido."},
                          {"EXT", 11, "O Campo Nr. Peças por Lote precisa ser preenchido."},
                          {"EXT", 12, "O Campo Nr. Oper. da Peça precisa ser preenchido."},
                          {"EXT", 13, "O Campo Nr. Oper. por Hora precisa ser preenchido."}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        Entrada(t, c.posto, {"30", "10", "2", "60"});
        if (c.campo)
            F(t).Text(c.campo)->setText("abc");
        EXPECT_FALSE(F(t).addPosto());
        EXPECT_EQ(t.Mensagens(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(Conta("caditemorc"), 0);
        if (c.campo) {
            EXPECT_EQ(t.Texto(QStringLiteral("Text_%1").arg(c.campo)), "abc") << "the fields keep their values";
        }
    }
    // Leaving a field with no number: the user's last values, 1 for the operations per hour.
    if (!t.Mostra())
        GTEST_SKIP() << "the platform gives no focus";
    ConfiguracaoUsuario::Grava("VadrenkII", "Orcamento", "TempoPreparo", "12");
    Entrada(t, "EXT", {"abc", "x", "", "abc"});
    t.Digita("Text_12", "2");
    EXPECT_EQ(t.Texto("Text_10"), "12");
    EXPECT_EQ(t.Texto("Text_11"), "1") << "NrPecasLote not saved: 1";
    EXPECT_EQ(t.Texto("Text_13"), "1");
}

TEST_F(PlasticoOperacoes, OpcoesDeValorHora)
{
    Sql("INSERT INTO cadpostoval (posto, descricao, custo) VALUES ('EXT', 'NOTURNO', 150), ('EXT', 'SABADO', 120)");
    auto t = Abre();
    for (int escolha : {-1, 0}) {
        SCOPED_TRACE(escolha);
        int listagens = 0;
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& lista) {
            ++listagens;
            auto& l = lista.Form<FrmListar2>();
            if (escolha < 0) {
                l.reject();
                return;
            }
            l.Grade()->setCurrentIndex(l.Modelo()->index(escolha, 0));
            l.Escolhe();
        });
        Entrada(t, "EXT", {"30", "10", "2", "60"});
        t.Tecla("Text_13", Qt::Key_Return);
        EXPECT_EQ(listagens, 1);
        if (escolha < 0) {
            EXPECT_EQ(Operacoes(), "") << "a cancelled choice adds nothing";
            EXPECT_EQ(F(t).CtrlLookup("CtrlPosto")->Codigo(), "EXT");
            EXPECT_EQ(t.Texto("Text_13"), "60");
        } else {
            // NOTURNO (the list is by description): 5 minutes at 150 an hour.
            const QString chave = Texto("SELECT auto::text FROM cadpostoval WHERE descricao = 'NOTURNO'");
            EXPECT_EQ(Operacoes(), "1:EXT:30:10:2:60:5:12.5:150:" + chave);
        }
    }
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(PlasticoOperacoes, OperacoesPadraoDoGrupo)
{
    Sql("DELETE FROM cadgruh WHERE id_gru IN (700, 701);"
        " INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao, tipo) VALUES (700, 0, 'SACO ALCA', 1, 0)");
    Sql("INSERT INTO cadopeproaca (posto, ordem, grupoh) VALUES ('COR', 2, 700), ('EXT', 1, 700), ('COR', 3, 700),"
        " ('EXT', 1, 701)");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (3, 'MsgBox \"tipo\"')");
    auto t = Abre();
    t.Clica("CmdAdicionar");
    ASSERT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Novo);
    const int nr = F(t).NrFicha();
    CtrlText* grupo = F(t).CtrlLookup("CtrlProAca");
    grupo->setCodigo("700");
    t.Mensagens();
    bool escolheu = true;
    Q_EMIT grupo->AposFecharLocalizar(escolheu);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(concat_ws(':', par10, par1, par6, par7), ' ' ORDER BY par10)"
                                   " FROM caditemorc WHERE tipo = 'PT' AND nrorc = %1")
                        .arg(nr)),
              "1:EXT:60:90 2:COR:60:60 3:COR:60:60")
        << "each standard operation at 60 minutes, in the group's order";
    EXPECT_EQ(t.Texto("Text_4"), "SACO ALCA");
    EXPECT_EQ(t.Mensagens(), QStringList{"tipo"}) << "hook 3 when the kind is applied";
    EXPECT_EQ(Grade(t).rowCount(), 3);
}

TEST_F(PlasticoOperacoes, OrdemTemposEExclusaoPelaGrade)
{
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par10) VALUES"
        " (9, 'PT', 'EXT', 0, 1, 1, 60, 1, 1.5, 90, 1), (9, 'PT', 'COR', 0, 1, 1, 60, 1, 1, 60, 2),"
        " (9, 'PT', 'EXT', 0, 1, 1, 60, 1, 1.5, 90, 3), (9, 'PT', 'COR', 0, 1, 1, 60, 1, 1, 60, 4)");
    const auto ordem = [this] {
        return Texto("SELECT string_agg(par10::text, ' ' ORDER BY auto) FROM caditemorc WHERE tipo = 'PT'");
    };
    auto t = Abre();
    F(t).Abas()->setCurrentIndex(0);
    QAbstractItemModel& m = Grade(t);
    const int or_ = Coluna(t, "Or.");
    ASSERT_GE(or_, 0);
    // 4 to 2, then 2 to 4 (the grid is ordered by Or.).
    EXPECT_TRUE(m.setData(m.index(3, or_), "2"));
    EXPECT_EQ(ordem(), "1 3 4 2");
    EXPECT_TRUE(m.setData(m.index(1, or_), "4"));
    EXPECT_EQ(ordem(), "1 2 3 4");
    EXPECT_FALSE(m.setData(m.index(0, or_), "x"));
    EXPECT_EQ(t.Mensagens(), QStringList{"O número digitado é invalído"});
    EXPECT_EQ(ordem(), "1 2 3 4");
    // NPL 0 and NOH 0 of the first row count as 1: 30 / 1 + 60 x 2 / 1 = 150 minutes at 90.
    const int pl = Coluna(t, "PL"), npl = Coluna(t, "NPL"), nop = Coluna(t, "NOP"), noh = Coluna(t, "NOH");
    ASSERT_GE(noh, 0);
    EXPECT_TRUE(m.setData(m.index(0, pl), "30"));
    EXPECT_TRUE(m.setData(m.index(0, nop), "2"));
    EXPECT_TRUE(m.setData(m.index(0, npl), "0"));
    EXPECT_TRUE(m.setData(m.index(0, noh), "0"));
    EXPECT_EQ(Texto("SELECT concat_ws(':', par2, par3, par4, par5, par6, par7) FROM caditemorc WHERE par10 = 1"),
              "30:1:2:1:150:225");
    EXPECT_FALSE(m.setData(m.index(0, pl), "abc")) << "a text is no number";
    EXPECT_EQ(t.Mensagens().size(), 1) << "the error report";
    // Delete on the grid: asked, then the row goes and the orders stay.
    auto& grade = t.Controle<QTableView>("DBGrid1");
    grade.setCurrentIndex(m.index(1, or_));
    t.Responde("Deseja realmente excluir esta Operação?", R::Nao);
    t.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(Conta("caditemorc"), 4);
    t.Responde("Deseja realmente excluir esta Operação?", R::Sim);
    t.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(ordem(), "1 3 4");
    t.Mensagens();
    grade.setCurrentIndex(QModelIndex());
    t.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens(), QStringList{"Selecione a Operação a ser Excluída."});
}

// The entry boxes and the grid as a clerk types into them: a "." is no decimal separator ("1.5"
// is never 15), letters are no count, a box's value is typed over on entry, a cell takes "1,5" and
// refuses "1.5", and the negotiated value typed with a "." prices nothing.
TEST_F(PlasticoOperacoes, EntradasComoOCaixeiroDigita)
{
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par10) VALUES"
        " (9, 'PT', 'EXT', 0, 1, 1, 60, 1, 1.5, 90, 1)");
    auto t = Abre();
    if (!t.Mostra())
        GTEST_SKIP() << "the platform gives no focus";
    F(t).Abas()->setCurrentIndex(0);
    t.Controle<CtrlText>("CtrlPosto").setCodigo("EXT");
    struct Caso {
        const char* caixa;
        const char* digitado;
        const char* proxima; // typed next, which takes the focus
        const char* depois;  // what the first box holds once left
    };
    const Caso casos[] = {
        {"Text_10", "1.5", "Text_11", "0"}, // no number: the user's last setup time (none yet: 0), never 15
        {"Text_11", "abc", "Text_12", "1"}, // letters: the user's last pieces per lot (none yet: 1)
        {"Text_12", "2", "Text_10", "2"},
        {"Text_10", "1,5", "Text_13", "1,5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado);
        t.Digita(c.caixa, c.digitado);
        t.Digita(c.proxima, c.proxima == QLatin1String("Text_13") ? "60" : "");
        EXPECT_EQ(t.Texto(c.caixa), c.depois);
    }
    // 1,5 / 60 / 1 + 2 / 60, in minutes: 3,5 at 90 an hour.
    EXPECT_EQ(t.Texto("Text_14"), "3,500");
    EXPECT_EQ(t.Texto("Text_15"), "5,25");
    t.Tecla("Text_13", Qt::Key_Return);
    EXPECT_EQ(Operacoes(), "1:EXT:0:1:1:60:1:1.5:90:- 2:EXT:1.5:1:2:60:3.5:5.25:90:-");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Entering a count chooses what it holds, so the first key replaces it.
    QLineEdit& pl = t.Controle<QLineEdit>("Text_10");
    ASSERT_EQ(pl.text(), "1,5");
    pl.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&pl, "4");
    EXPECT_EQ(pl.text(), "4");
    // A cell: "1.5" operations per hour is refused and the row kept; "1,5" gives 40 minutes.
    QAbstractItemModel& m = Grade(t);
    const int noh = Coluna(t, "NOH");
    EXPECT_FALSE(m.setData(m.index(0, noh), "1.5"));
    EXPECT_EQ(t.Mensagens(), QStringList{QString::fromUtf8("O valor digitado em NOH não é um número.")});
    EXPECT_TRUE(m.setData(m.index(0, noh), "1,5"));
    EXPECT_EQ(Operacoes().section(' ', 0, 0), "1:EXT:0:1:1:1.5:40:60:90:-");
    // The negotiated value: "1.5" is no price (the old reading made 15 a piece of 100 pieces).
    t.Digita("Text_28", "1.5");
    EXPECT_EQ(t.Texto("LblVlrFinal"), "0,00");
    t.Digita("Text_28", "0,45");
    EXPECT_EQ(t.Texto("LblVlrFinal"), "45,00");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(PlasticoOperacoes, Gancho2ComOGrupoDeMaquinas)
{
    Sql("UPDATE cadgrumaq SET tipo = 3 WHERE codigo = 1");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (2, 'MsgBox \"grupo \" & Col(1)')");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par10) VALUES (9, 'PT', 'EXT', 1), (9, 'PT', 'COR', 2)");
    Sql("DELETE FROM cadgrumaq WHERE codigo = 2; INSERT INTO cadgrumaq (codigo, descricao) VALUES (2, 'CORTE');"
        " UPDATE cadposto SET tipo = 2 WHERE codigo = 'COR'");
    auto t = Abre();
    t.Mensagens();
    auto& grade = t.Controle<QTableView>("DBGrid1");
    grade.setCurrentIndex(grade.model()->index(0, Coluna(t, "PL")));
    grade.setCurrentIndex(grade.model()->index(1, Coluna(t, "PL")));
    EXPECT_EQ(t.Mensagens(), (QStringList{"grupo 3", "grupo 0"})) << "a workstation without machine group gives 0";
}

// The installer's scripts are those of the metal sheet's line pages; hook 2 is shared, and the one
// it ships loads an operation panel this sheet has not. Moving in the grid shows no error box and
// leaves the workstation the clerk picked for the next operation.
TEST_F(PlasticoOperacoes, Gancho2DaInstalacaoNaoQuebraAGrade)
{
    SementesGabaritos::InsereScripts(*db, {2, 4, 5, 6, 7, 8, 9, 10, 18, 19});
    ASSERT_EQ(Conta("cadscript", "id_script = 2"), 1);
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par10) VALUES (9, 'PT', 'EXT', 1), (9, 'PT', 'COR', 2)");
    auto t = Abre();
    EXPECT_EQ(t.Mensagens(), QStringList{}) << "the sheet shown, its first row current";
    F(t).Abas()->setCurrentIndex(0);
    t.Controle<CtrlText>("CtrlPosto").setCodigo("COR");
    auto& grade = t.Controle<QTableView>("DBGrid1");
    grade.setCurrentIndex(grade.model()->index(1, Coluna(t, "PL")));
    grade.setCurrentIndex(grade.model()->index(1, Coluna(t, "NOP")));
    grade.setCurrentIndex(grade.model()->index(0, Coluna(t, "NOP")));
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(t.Controle<CtrlText>("CtrlPosto").Codigo(), "COR");
}

TEST_F(PlasticoOperacoes, TeclasFocoEEnterComoTab)
{
    Sql("UPDATE cadcli SET observacao = 'paga em dia', serasa = 'SEM RESTRICAO' WHERE codicli = 10");
    auto t = Abre();
    if (!t.Mostra())
        GTEST_SKIP() << "the platform gives no focus";
    // F1 and F2 give the page's lookup the focus.
    const auto foco = [&](const char* lookup) {
        return F(t).CtrlLookup(QLatin1String(lookup))->isAncestorOf(QApplication::focusWidget());
    };
    t.Tecla("Text_4", Qt::Key_F1);
    EXPECT_TRUE(foco("CtrlPosto"));
    t.Tecla("Text_4", Qt::Key_F2);
    EXPECT_TRUE(foco("CtrlMP"));
    // Enter moves on, except on a line's last field, where it adds the line.
    F(t).Abas()->setCurrentIndex(0);
    QPushButton& tab = t.Controle<QPushButton>("CmdTab");
    t.Digita("Text_10", "30");
    EXPECT_TRUE(tab.isEnabled());
    t.Tecla("Text_10", Qt::Key_Return);
    EXPECT_EQ(t.Foco(), "Text_11");
    t.Digita("Text_13", "60");
    EXPECT_FALSE(tab.isEnabled());
    t.Tecla("Text_13", Qt::Key_Return);
    EXPECT_EQ(t.Mensagens(), QStringList{"O Campo Posto de Trabalho precisa ser preenchido."});
    t.Digita("Text_12", "2");
    EXPECT_TRUE(tab.isEnabled());
    // Esc on the last field goes to the delivery term; F7 on the time opens the converter.
    t.Digita("Text_13", "60");
    t.Tecla("Text_13", Qt::Key_Escape);
    EXPECT_EQ(t.Foco(), "Text_5");
    semente->ParametrosTez({{"CalcPostoOrc", 1}});
    auto t2 = Abre();
    F(t2).Abas()->setCurrentIndex(0);
    auto conversor = TelaTeste::QuandoAbrir(*ctx, "FrmConvHora", [](TelaTeste& c) { c.Form<QDialog>().reject(); });
    t2.Tecla("Text_14", Qt::Key_F7);
    EXPECT_EQ(conversor.Aberturas(), 1);
    // F12 with the business product's tables: the notes and the credit bureau's.
    ctx->ctx.IntegradoQuarlenII = true;
    F(t2).LocalizaOrc(9);
    t2.Tecla("Text_4", Qt::Key_F12);
    EXPECT_EQ(t2.Mensagens(), QStringList{"Obs: paga em dia\nSerasa: SEM RESTRICAO"});
}

} // namespace
