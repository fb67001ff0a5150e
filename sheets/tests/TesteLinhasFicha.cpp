// The line pages of the sheet editor on the real server, with the built-in templates and scripts of
// a fresh database: the lists, adding lines through the panels, deleting with dependents, the order
// of operations, the hour value and workstation of an operation, the flags, untying, the rights and
// the guard, the saved layouts and the drawing files.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/telas/RegistroCore.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;
using T = LinhasFicha::Tipo;

namespace {

class LinhasFichaTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Esvazia("cadalt, cadaltdad, cadfichadim, cadstatusorc, cadpostoval, cadposto, cadgrumaq, cadtrat");
        Sql("DELETE FROM cadscript WHERE id_script BETWEEN 13 AND 17 OR id_script BETWEEN 25 AND 29");
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'METAL FORTE', 1)");
        Sql("INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'CORTE', 0), (2, 'SOLDA', 0)");
        Sql("INSERT INTO cadposto (codigo, descricao, custo, tipo, inativo) VALUES ('LASER', 'LASER FIBRA', 120, 1, 0),"
            " ('PRENSA', 'PRENSA 80T', 90, 1, 0), ('TIG', 'SOLDA TIG', 80, 2, 0), ('VELHA', 'GUILHOTINA', 50, 1, 1)");
        Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, coeficiente, avista, altura, largura,"
            " comprimento, unidade) VALUES ('CH3', 'CHAPA 3MM', 1, 0, 7.85, 10, 3, 1250, 2500, 'KG'),"
            " ('PAR', 'PARAFUSO M6', 2, NULL, NULL, 0.5, NULL, NULL, NULL, 'PC'),"
            " ('OLEO', 'OLEO DE CORTE', 4, NULL, NULL, 20, NULL, NULL, NULL, 'L')");
        Sql("INSERT INTO cadtrat (codigo, descricao, unidade, valorvenda) VALUES (7, 'ZINCAGEM', 'KG', 5)");
        semente->ParametrosTez({{"DesativaMP", 0},
                                {"TipoMargem", 0},
                                {"ValidaMargemMinOrc", 0},
                                {"IntervaloPostosFicha", 1},
                                {"FichaTrocaPostoGrid", 1},
                                {"MosFichaAG", 0},
                                {"FichaSomenteAgregados", 0}});
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento");
        // No list layout of an earlier run.
        auto layouts = ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma);
        for (const QString& g : layouts->childGroups())
            if (g.startsWith("FrmFicha", Qt::CaseInsensitive))
                layouts->remove(g);
        Ficha(100);
    }
    void Ficha(int nr)
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                           " empresa) VALUES (%1, 10, 'D-%1', 'SUPORTE', 1, '2026-03-04', '0', 1, 1)")
                .arg(nr));
    }
    // A line of the sheet; its key.
    int Linha(const QString& colunas, const QString& valores, int nr = 100)
    {
        return Valor(QStringLiteral("INSERT INTO caditemorc (nrorc, %1) VALUES (%2, %3) RETURNING auto")
                         .arg(colunas)
                         .arg(nr)
                         .arg(valores))
            .toInt();
    }
    int Operacao(const char* posto, const QString& ordem, double valor = 10)
    {
        return Linha("tipo, par1, par10, par6, par7, par8",
                     QStringLiteral("'PT', '%1', %2, 3, %3, 120").arg(QLatin1String(posto), ordem).arg(valor));
    }
    TelaTeste Abre()
    {
        FrmFicha::DefineNrInicio(ctx->ctx, 100);
        return TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    static FrmFicha& Form(TelaTeste& t) { return t.Form<FrmFicha>(); }
    static LinhasFicha& L(TelaTeste& t) { return Form(t).Linhas(); }
    // The list's column of one field, top to bottom.
    static QStringList Coluna(TelaTeste& t, T tipo, const char* campo)
    {
        QStringList r;
        ModeloLinhas* m = L(t).Modelo(tipo);
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, m->Coluna(QLatin1String(campo))).data().toString();
        return r;
    }
    QString Ordens()
    {
        return Texto("SELECT string_agg(par1 || '=' || coalesce(par10::text, '-'), ' ' ORDER BY auto) FROM caditemorc"
                     " WHERE nrorc = 100 AND tipo = 'PT'");
    }
    QString Carimbo() { return Texto("SELECT coalesce(alteradopor, '-') FROM cadficha WHERE nrorc = 100"); }
    void ApagaCarimbo() { Sql("UPDATE cadficha SET alteradopor = NULL, alteradoem = NULL, dataultatu = NULL"); }
    void SemDireito()
    {
        ctx->ctx.LoginFabricante = false;
        ctx->ctx.GrupoUsuario = semente->Grupo("Consulta", {testkit::Direito("MnAdiOrc").Alterar()});
    }
    // Presses Delete on a list with the rows selected.
    static void Exclui(TelaTeste& t, T tipo, std::initializer_list<int> linhas)
    {
        QTableView* g = L(t).Grade(tipo);
        g->clearSelection();
        for (int l : linhas)
            g->selectionModel()->select(g->model()->index(l, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (linhas.size() > 0)
            g->selectionModel()->setCurrentIndex(g->model()->index(*linhas.begin(), 1), QItemSelectionModel::NoUpdate);
        QTest::keyClick(g, Qt::Key_Delete);
    }
};

} // namespace

TEST_F(LinhasFichaTeste, ListasDaFichaComCustosERotulos)
{
    const int corte = Operacao("LASER", "NULL", 12.5);
    Operacao("PRENSA", "1", 7.5);
    Linha("tipo, par1, par3, par4, par5, par6, par7, autoitempt",
          QStringLiteral("'MP', 'CH3', 3, 100.25, 200, 0.472, 4.72, %1").arg(corte));
    Linha("tipo, par2, par1, par7, enviasemi", "'TT', 7, 'KG', 2.5, 1");
    Linha("tipo, par1, par3, par8, par7", "'AG', 'PAR', 4, 0.5, 2");
    Linha("tipo, par1, par3, par8, par7", "'IN', 'OLEO', 0.1, 20, 2");
    // A priced sheet, for the pictures.
    semente->ParametrosTez(
        {{"ind01", 1.3}, {"ind02", 1.4}, {"ind03", 1.5}, {"ind04", 1.6}, {"ind05", 1.8}, {"ind06", 2}});
    Sql("UPDATE cadficha SET valorneg = 45, margem = 40, icms = 18, ipi = 5 WHERE nrorc = 100");
    auto t = Abre();
    // Operations by order, an order not given first.
    EXPECT_EQ(Coluna(t, T::PT, "Descricao"), (QStringList{"LASER FIBRA", "PRENSA 80T"}));
    EXPECT_EQ(Coluna(t, T::PT, "Tempo"), (QStringList{"3,0m", "3,0m"}));
    EXPECT_EQ(Coluna(t, T::PT, "Grupo"), (QStringList{"CORTE", "CORTE"}));
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    QTableView* g1 = L(t).Grade(T::PT);
    EXPECT_EQ(pt->headerData(pt->Coluna("Par10"), Qt::Horizontal).toString(), "Ordem");
    EXPECT_EQ(pt->headerData(pt->Coluna("Descricao"), Qt::Horizontal).toString(), "Posto de Trabalho");
    EXPECT_EQ(pt->headerData(pt->Coluna("NaoTrocarPosto"), Qt::Horizontal).toString(), "Não Trocar Posto");
    EXPECT_TRUE(g1->isColumnHidden(pt->Coluna("Auto")));
    EXPECT_TRUE(g1->isColumnHidden(pt->Coluna("Par1")));
    EXPECT_TRUE(pt->flags(pt->index(0, pt->Coluna("Par10"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(pt->flags(pt->index(0, pt->Coluna("Descricao"))) & Qt::ItemIsEditable);
    EXPECT_EQ(Coluna(t, T::MP, "Par4"), QStringList{"100,3"});
    EXPECT_EQ(Coluna(t, T::MP, "Par6"), QStringList{"0,472"});
    EXPECT_EQ(Coluna(t, T::MP, "Operacao"), QStringList{"LASER FIBRA"});
    EXPECT_EQ(Coluna(t, T::TT, "Descricao"), QStringList{"ZINCAGEM"});
    ModeloLinhas* tt = L(t).Modelo(T::TT);
    EXPECT_EQ(tt->index(0, tt->Coluna("EnviaSemi")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Coluna(t, T::AG, "Descricao"), QStringList{"PARAFUSO M6"});
    EXPECT_EQ(Coluna(t, T::IN, "Descricao"), QStringList{"OLEO DE CORTE"});
    for (const char* n : {"DBGrid2", "DBGrid3", "DBGrid4", "DBGrid7"})
        for (int c = 0; c < t.Controle<QTableView>(n).model()->columnCount(); ++c)
            EXPECT_FALSE(t.Controle<QTableView>(n).model()->flags(t.Controle<QTableView>(n).model()->index(0, c))
                         & Qt::ItemIsEditable)
                << n;
    // The category costs come with the lists; the first operation is current.
    EXPECT_EQ(t.Texto("LblVlrOper"), "20,00");
    EXPECT_EQ(t.Texto("LblVlrMP"), "4,72");
    EXPECT_EQ(t.Texto("LblOpe_0"), "Operação: LASER FIBRA");
    EXPECT_EQ(t.Texto("LblOpe_1"), "Operação: LASER FIBRA");
    // A workstation picked for a new operation, then another row chosen in the list.
    t.Controle<CtrlText>("CtrlPosto").setCodigo("TIG");
    ASSERT_TRUE(L(t).Painel(T::PT)->Inserir());
    L(t).PoeNaLinha(T::PT, 1);
    EXPECT_EQ(t.Texto("LblOpe_1"), "Operação: PRENSA 80T");
    // Hook 2 cleared the lookup and loaded the current operation into its panel.
    EXPECT_EQ(t.Controle<CtrlText>("CtrlPosto").Codigo(), "");
    EXPECT_EQ(L(t).Painel(T::PT)->AutoItem(), pt->Valor(1, "Auto").toInt());
    EXPECT_FALSE(L(t).Painel(T::PT)->Inserir());
    // The lists are grids with their per-user layout.
    EXPECT_TRUE(L(t).Opcoes(T::PT)->AutoSave());
    EXPECT_FALSE(L(t).Opcoes(T::PT)->Ordena());
    EXPECT_TRUE(L(t).Opcoes(T::MP)->Ordena());
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // At the main window's default size, scrolled down to the line pages.
    Form(t).resize(1024, 720);
    if (auto* rolagem = Form(t).findChild<QScrollArea*>())
        rolagem->ensureWidgetVisible(Form(t).Abas(), 0, 0);
    t.Captura("FrmFicha_operacoes", TelaTeste::Tamanho::Atual);
    Form(t).SelecionaAba(3);
    t.Captura("FrmFicha_agregados", TelaTeste::Tamanho::Atual);
    // The same sheet opened from the main window: the header, then each line page scrolled to.
    FrmFicha::DefineNrInicio(ctx->ctx, 100);
    QList<std::function<void(QWidget&)>> passos{[](QWidget&) {}};
    for (int aba = 0; aba < 5; ++aba)
        passos << [aba](QWidget& w) {
            auto& ficha = static_cast<FrmFicha&>(w);
            ficha.SelecionaAba(aba);
            // Down to the line pages, from the left edge.
            if (auto* rolagem = ficha.findChild<QScrollArea*>()) {
                rolagem->verticalScrollBar()->setValue(ficha.Abas()->mapTo(rolagem->widget(), QPoint()).y());
                rolagem->horizontalScrollBar()->setValue(0);
            }
        };
    CapturaNaPrincipal("FrmFicha", "principal-FrmFicha", passos);
}

// Opened from the main window at its first size, the editor takes its designed size (13965 × 9540
// twips) as far as the frame has room, instead of the little its scrolled contents ask for.
TEST_F(LinhasFichaTeste, AbreNaJanelaPrincipalNoTamanhoDesenhado)
{
    RegistraCore(ctx->ctx);
    for (auto registra : {RegistraFormkit, RegistraMasterdata, RegistraSheets})
        registra(ctx->ctx);
    FrmFicha::DefineNrInicio(ctx->ctx, 100);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    QApplication::processEvents();
    QWidget* form = principal.MostraFormulario("FrmFicha");
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    const QSize sala = principal.AreaFormularios()->viewport()->size();
    EXPECT_GE(form->width(), std::min(PixelsDeTwips(13965), sala.width() - 20)) << form->width();
    EXPECT_GE(form->height(), std::min(PixelsDeTwips(9540), sala.height() - 40)) << form->height();
    EXPECT_LE(form->window()->width(), principal.width());
    // At that size the editor scrolls down only: none of its width is out of sight (the cost row
    // with the prices and the drawing's picture beside it was wider than the window).
    auto* rolagem = form->findChild<QScrollArea*>();
    ASSERT_NE(rolagem, nullptr);
    EXPECT_LE(rolagem->widget()->minimumSizeHint().width(), rolagem->viewport()->width());
    principal.AreaFormularios()->closeAllSubWindows();
    QApplication::processEvents();
}

// The line pages inside the main window at its first size: each list and its panel in reach,
// the panel at the list's left, the rows shown; pictures of the five pages.
TEST_F(LinhasFichaTeste, PaginasDeLinhasNaJanelaPrincipal)
{
    Operacao("LASER", "1", 12.5);
    Operacao("PRENSA", "2", 7);
    Operacao("TIG", "3", 30);
    Linha("tipo, par1, par3, par4, par5, par6, par7", "'MP', 'CH3', 3, 100.25, 200, 0.472, 4.72");
    Linha("tipo, par2, par3, par4, par5, par6, par7, enviasemi", "'TT', '7', 100, 200, 1, 0.02, 0.1, 1");
    Linha("tipo, par1, par3, par8, par7", "'AG', 'PAR', 4, 0.5, 2");
    Linha("tipo, par1, par3, par8, par7", "'IN', 'OLEO', 0.1, 20, 2");
    RegistraCore(ctx->ctx);
    for (auto registra : {RegistraFormkit, RegistraMasterdata, RegistraSheets})
        registra(ctx->ctx);
    FrmFicha::DefineNrInicio(ctx->ctx, 100);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    QApplication::processEvents();
    auto* form = qobject_cast<FrmFicha*>(principal.MostraFormulario("FrmFicha"));
    ASSERT_NE(form, nullptr);
    // The window at its largest, as a clerk works on the lines.
    if (auto* s = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        s->showMaximized();
    QApplication::processEvents();
    QWidget* area = principal.AreaFormularios()->viewport();
    auto* abas = form->findChild<QTabWidget*>("Tabela");
    ASSERT_NE(abas, nullptr);
    const int linhas[] = {3, 1, 1, 1, 1};
    for (int i = 0; i < LinhasFicha::kTipos; ++i) {
        const auto tipo = static_cast<T>(i);
        abas->setCurrentIndex(i);
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTableView* g = form->Linhas().Grade(tipo);
        QWidget* painel = form->Linhas().Painel(tipo);
        ASSERT_TRUE(g->isVisible() && painel->isVisible()) << i;
        // The editor scrolls down to its pages (the header takes the top of the window).
        for (QWidget* w = g->parentWidget(); w; w = w->parentWidget())
            if (auto* rolagem = qobject_cast<QScrollArea*>(w))
                rolagem->verticalScrollBar()->setValue(rolagem->verticalScrollBar()->maximum());
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(g->model()->rowCount(), linhas[i]) << i;
        const QRect rg(g->mapTo(area, QPoint()), g->size());
        const QRect rp(painel->mapTo(area, QPoint()), painel->size());
        EXPECT_LE(rp.right(), rg.left()) << "the panel at the list's left, page " << i;
        const QRect primeiras(rg.topLeft(), QSize(rg.width(), g->horizontalHeader()->height() + g->rowHeight(0) * linhas[i]));
        EXPECT_TRUE(QRect(QPoint(), area->size()).contains(primeiras.topLeft())
                    && primeiras.bottom() <= area->height())
            << "the list's rows in reach, page " << i;
        EXPECT_GE(g->viewport()->height(), g->rowHeight(0) * linhas[i]) << "every row shown, page " << i;
        TelaTeste::Captura(principal.grab(), QStringLiteral("FrmFicha-linhas-%1").arg(i));
    }
    principal.AreaFormularios()->closeAllSubWindows();
    QApplication::processEvents();
}

TEST_F(LinhasFichaTeste, FichaVaziaNadaFazNosDuplosCliques)
{
    auto t = Abre();
    EXPECT_EQ(t.Texto("LblOpe_0"), "Operação: Nenhuma");
    for (int i = 0; i < LinhasFicha::kTipos; ++i) {
        EXPECT_EQ(L(t).Modelo(static_cast<T>(i))->rowCount(), 0);
        for (int c = 0; c < L(t).Modelo(static_cast<T>(i))->columnCount(); ++c)
            L(t).DuploClique(static_cast<T>(i), c);
    }
    L(t).SeqUpDn(true);
    Form(t).SelecionaAba(3);
    t.Clica("CmdDisvincula");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Delete on an empty list names the kind.
    Exclui(t, T::TT, {});
    Exclui(t, T::IN, {});
    EXPECT_EQ(
        t.Mensagens(),
        (QStringList{"Selecione o serviço de terceiros a ser Excluído.", "Selecione o item agregado a ser Excluído."}));
}

// Adding lines through the panels: the hour value from the workstation's alternatives, tying to
// the current operation, the after-insert steps.
TEST_F(LinhasFichaTeste, OperacaoNovaComValorHoraDoPosto)
{
    Sql("INSERT INTO cadpostoval (posto, descricao, custo) VALUES ('LASER', 'NOTURNO', 150), ('LASER', 'A CALCULAR', "
        "NULL)");
    struct Caso {
        const char* nome;
        const char* posto;
        int escolha;          // the row picked in the listing (-1: closed without a pick; -2: no listing)
        const char* esperado; // par8:par9
    };
    // clang-format off
    const Caso casos[] = {
        {"a row picked",           "LASER",  1,  "150:auto"},
        {"the listing cancelled",  "LASER",  -1, "120:-"},
        {"a row without a value",  "LASER",  0,  "120:-"},
        {"no alternative values",  "PRENSA", -2, "90:-"},
    };
    // clang-format on
    auto t = Abre();
    GabaritoView* painel = L(t).Painel(T::PT);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        int listagens = 0;
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& lista) {
            ++listagens;
            auto& l = lista.Form<FrmListar2>();
            if (c.escolha < 0) {
                l.reject();
                return;
            }
            l.Grade()->setCurrentIndex(l.Modelo()->index(c.escolha, 0));
            l.Escolhe();
        });
        t.Controle<CtrlText>("CtrlPosto").setCodigo(QLatin1String(c.posto));
        ASSERT_TRUE(painel->Inserir()) << "hook 4 opened a new line";
        t.Digita("TxtResposta_1", "30");
        t.Digita("TxtResposta_2", "10");
        t.Digita("TxtResposta_4", "2");
        painel->Salvar();
        EXPECT_EQ(listagens, c.escolha == -2 ? 0 : 1);
        const QString auto_ = Texto("SELECT auto::text FROM cadpostoval WHERE custo = 150");
        QString esperado = QString::fromLatin1(c.esperado).replace("auto", auto_);
        EXPECT_EQ(Texto("SELECT concat(par8, ':', coalesce(par9::text, '-')) FROM caditemorc WHERE tipo = 'PT'"
                        " ORDER BY auto DESC LIMIT 1"),
                  esperado);
        EXPECT_EQ(t.Controle<CtrlText>("CtrlPosto").Codigo(), "") << "the lookup is cleared";
        // The new line is the current one of its list; the sheet is not stamped by an insertion.
        const int atual = L(t).LinhaAtual(T::PT);
        EXPECT_EQ(atual, L(t).Modelo(T::PT)->rowCount() - 1);
        EXPECT_EQ(Carimbo(), "-");
        EXPECT_EQ(t.Mensagens(), QStringList{});
    }
    EXPECT_EQ(Texto("SELECT string_agg(par10::text, ' ' ORDER BY auto) FROM caditemorc WHERE tipo = 'PT'"), "1 2 3 4");
    EXPECT_EQ(t.Texto("LblVlrOper"), "40,00");
}

TEST_F(LinhasFichaTeste, MaterialNovoSoSeLigaAOperacaoAtualQuandoSolto)
{
    auto t = Abre();
    GabaritoView* mp = L(t).Painel(T::MP);
    auto novo = [&](const char* largura) {
        t.Controle<CtrlText>("CtrlMP").setCodigo("CH3");
        EXPECT_TRUE(mp->Inserir());
        QLineEdit* l = qobject_cast<QLineEdit*>(mp->ObjetosCampos().value("TxtLargura"));
        QLineEdit* c = qobject_cast<QLineEdit*>(mp->ObjetosCampos().value("TxtComprimento"));
        l->setText(QLatin1String(largura));
        c->setText("200");
        mp->Salvar();
        return mp->AutoItem();
    };
    // No operation yet: the material stays untied.
    const int solto = novo("100");
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT coalesce(autoitempt::text, '-') FROM caditemorc WHERE auto = %1").arg(solto)),
        "-");
    EXPECT_EQ(t.Texto("LblVlrMP"), "4,71");
    const int corte = Operacao("LASER", "1");
    L(t).AtualizaPosto();
    // Saving the untied line again does not tie it; a new one is tied to the current operation.
    L(t).PoeNaLinha(T::MP, 0);
    mp->Salvar();
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT coalesce(autoitempt::text, '-') FROM caditemorc WHERE auto = %1").arg(solto)),
        "-");
    EXPECT_NE(Carimbo(), "-") << "saving an existing line stamps the sheet";
    const int ligado = novo("50");
    EXPECT_EQ(Valor(QStringLiteral("SELECT autoitempt FROM caditemorc WHERE auto = %1").arg(ligado)).toInt(), corte);
    // A tied line keeps its operation.
    const int outra = Operacao("PRENSA", "2");
    L(t).AtualizaPosto();
    L(t).PoeNaLinha(T::PT, 1);
    L(t).VinculaItemPosto(ligado, false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT autoitempt FROM caditemorc WHERE auto = %1").arg(ligado)).toInt(), corte);
    L(t).VinculaItemPosto(solto, false);
    EXPECT_EQ(Valor(QStringLiteral("SELECT autoitempt FROM caditemorc WHERE auto = %1").arg(solto)).toInt(), outra);
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// Deleting: the dependents of each kind, the "PJ" rows, the change log, the after-delete hook.
TEST_F(LinhasFichaTeste, ExclusaoComDependentesELog)
{
    const int corte = Operacao("LASER", "1");
    const int dobra = Operacao("PRENSA", "2");
    const int chapa = Linha("tipo, par1, par7, autoitempt", QStringLiteral("'MP', 'CH3', 5, %1").arg(corte));
    const int paraf = Linha("tipo, par1, par7, autoitempt", QStringLiteral("'AG', 'PAR', 2, %1").arg(corte));
    Linha("tipo, par1, codmz, autoitempt", QStringLiteral("'MZ', 'LASER', 'M1', %1").arg(corte));
    Linha("tipo, par1, codfor, autoitempt", QStringLiteral("'LK', 'FT', %1, %2").arg(chapa).arg(corte));
    Linha("tipo, par1, codfor, autoitempt", QStringLiteral("'LK', 'FT', %1, %2").arg(chapa).arg(dobra));
    // A component link whose component id equals the material's key.
    Linha("tipo, par1, codfor, autoitempt", QStringLiteral("'LK', 'PJ', %1, %2").arg(chapa).arg(dobra));
    Sql(QStringLiteral("INSERT INTO cadprojeto (id_projeto) VALUES (5);"
                       " INSERT INTO cadprojetoorc (id_projeto, nrorc, pai, autoitempt) VALUES (5, 100, 0, %1)")
            .arg(corte));
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (25, 'Err.Raise 5')");
    auto t = Abre();
    // The material: only its own "FT" links go.
    L(t).PoeNaLinha(T::MP, 0);
    t.Responde("Deseja realmente excluir esta(s) Matéria Prima(s)?", R::Sim);
    Exclui(t, T::MP, {0});
    EXPECT_EQ(Conta("caditemorc", "tipo = 'MP'"), 0);
    EXPECT_EQ(Texto("SELECT string_agg(par1, ' ' ORDER BY auto) FROM caditemorc WHERE tipo = 'LK'"), "PJ");
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', c.ref, c.tela, c.usuario, d.campo, d.valant,"
                    " d.valpos), ' ') FROM cadalt c JOIN cadaltdad d ON d.codalt = c.codigo"),
              "100:FrmFicha:3:MP:CH3:EXCLUSÃO");
    // The operation: its links go, its lines and the project component stay untied; No keeps it.
    t.Responde("Deseja realmente excluir este(s) Posto(s)?", R::Nao);
    Exclui(t, T::PT, {0});
    EXPECT_EQ(Conta("caditemorc", "tipo = 'PT'"), 2);
    t.Responde("Deseja realmente excluir este(s) Posto(s)?", R::Sim);
    Exclui(t, T::PT, {0, 1});
    EXPECT_EQ(Conta("caditemorc", "tipo = 'PT'"), 0);
    EXPECT_EQ(Conta("caditemorc", "tipo = 'LK'"), 0);
    EXPECT_EQ(Texto("SELECT string_agg(tipo || ':' || coalesce(autoitempt::text, '-'), ' ' ORDER BY auto)"
                    " FROM caditemorc"),
              "AG:- MZ:-");
    EXPECT_EQ(Texto("SELECT coalesce(autoitempt::text, '-') FROM cadprojetoorc"), "-");
    EXPECT_EQ(Conta("cadaltdad", "campo = 'PT' AND valpos = 'EXCLUSÃO'"), 2);
    // The failing hook shows its error; the list is reloaded all the same.
    const QStringList m = t.Mensagens();
    ASSERT_EQ(m.size(), 4);
    EXPECT_TRUE(m[3].startsWith("Erro: 5")) << qPrintable(m[3]);
    EXPECT_EQ(L(t).Modelo(T::PT)->rowCount(), 0);
    EXPECT_EQ(t.Texto("LblVlrOper"), "0,00");
    EXPECT_EQ(Coluna(t, T::AG, "Posto"), QStringList{""});
    (void)paraf;
    EXPECT_EQ(Carimbo(), "-") << "deletions do not stamp the sheet";
}

TEST_F(LinhasFichaTeste, ComponenteDoProjetoPrataSoSeDesvincula)
{
    semente->ParametrosTez({{"MosFichaAG", 1}});
    const int corte = Operacao("LASER", "1");
    Ficha(200);
    Sql("UPDATE cadficha SET codpro = 'PAR', valorneg = 3 WHERE nrorc = 200");
    Linha("tipo, par1, par3, par8, par7", "'AG', 'PAR', 1, 0.5, 0.5");
    Sql(QStringLiteral("INSERT INTO cadprojeto (id_projeto) VALUES (4), (5);"
                       " INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai) VALUES (40, 4, 100, 0),"
                       " (50, 5, 100, 0);"
                       " INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, autoitempt) VALUES"
                       " (41, 4, 200, 40, 9, NULL), (51, 5, 200, 50, 2, %1)")
            .arg(corte));
    auto t = Abre();
    ModeloLinhas* ag = L(t).Modelo(T::AG);
    // Only the most recent project's components, after the sheet's own lines.
    EXPECT_EQ(Coluna(t, T::AG, "Tipo"), (QStringList{"AG", "PJ"}));
    EXPECT_EQ(Coluna(t, T::AG, "Qtd"), (QStringList{"1", "2"}));
    EXPECT_EQ(ag->Valor(1, "Valor").toDouble(), 6);
    EXPECT_EQ(Coluna(t, T::AG, "Posto"), (QStringList{"", "LASER FIBRA"}));
    EXPECT_EQ(ag->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_FALSE(ag->index(0, 0).data(Qt::BackgroundRole).isValid());
    // Delete skips the component; "X" unties it.
    t.Responde("Deseja realmente excluir agregado(s) selecionado(s)?", R::Sim);
    Exclui(t, T::AG, {1});
    EXPECT_EQ(Conta("cadprojetoorc"), 4);
    EXPECT_EQ(Conta("caditemorc", "tipo = 'AG'"), 1);
    L(t).PoeNaLinha(T::AG, 1);
    Form(t).SelecionaAba(3);
    t.Clica("CmdDisvincula");
    EXPECT_EQ(Texto("SELECT coalesce(autoitempt::text, '-') FROM cadprojetoorc WHERE id_proorc = 51"), "-");
    EXPECT_EQ(Coluna(t, T::AG, "Posto"), (QStringList{"", ""}));
    EXPECT_EQ(t.Mensagens(), QStringList{"Deseja realmente excluir agregado(s) selecionado(s)?"});
}

// The order of operations: a typed order with its shifts, renumbering, moving up and down.
TEST_F(LinhasFichaTeste, OrdemDigitadaRenumeracaoEMovimento)
{
    semente->ParametrosTez({{"IntervaloPostosFicha", 10}});
    Operacao("LASER", "10");
    Operacao("PRENSA", "20");
    Operacao("TIG", "30");
    auto t = Abre();
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    const int ordem = pt->Coluna("Par10");
    struct Caso {
        const char* nome;
        int linha;
        const char* digitado;
        const char* esperado;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"the third typed 10 goes first", 2, "10",  "LASER=20 PRENSA=30 TIG=10", nullptr},
        {"not a number",                  0, "abc", "LASER=20 PRENSA=30 TIG=10", "O número digitado é inválido"},
        {"empty",                         0, "",    "LASER=20 PRENSA=30 TIG=10", "O número digitado é inválido"},
        {"the first typed 30 goes last",  0, "30",  "LASER=10 PRENSA=20 TIG=30", nullptr},
        {"a free number",                 1, "25",  "LASER=10 PRENSA=25 TIG=30", nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ApagaCarimbo();
        const bool aceito = pt->setData(pt->index(c.linha, ordem), QString::fromLatin1(c.digitado));
        EXPECT_EQ(aceito, c.mensagem == nullptr);
        EXPECT_EQ(Ordens(), c.esperado);
        EXPECT_EQ(Carimbo(), c.mensagem ? "-" : "JOANA");
        EXPECT_EQ(t.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
    // Renumbering puts the operations without an order first; No changes nothing.
    Sql("UPDATE caditemorc SET par10 = NULL WHERE par1 = 'TIG'");
    L(t).AtualizaPosto();
    t.Responde("Deseja remontar campo Ordem?", R::Nao);
    L(t).DuploClique(T::PT, ordem);
    EXPECT_EQ(Ordens(), "LASER=10 PRENSA=25 TIG=-");
    ApagaCarimbo();
    t.Responde("Deseja remontar campo Ordem?", R::Sim);
    L(t).DuploClique(T::PT, ordem);
    EXPECT_EQ(Ordens(), "LASER=20 PRENSA=30 TIG=10");
    EXPECT_EQ(Carimbo(), "JOANA");
    EXPECT_EQ(t.Caixas().at(1).titulo, "Ordem");
    // Moving: the first up and the last down do nothing; a move swaps and keeps the line selected.
    EXPECT_EQ(Coluna(t, T::PT, "Descricao"), (QStringList{"SOLDA TIG", "LASER FIBRA", "PRENSA 80T"}));
    ApagaCarimbo();
    L(t).PoeNaLinha(T::PT, 0);
    t.Clica("CmdSeqUp");
    L(t).PoeNaLinha(T::PT, 2);
    t.Clica("CmdSeqDn");
    EXPECT_EQ(Ordens(), "LASER=20 PRENSA=30 TIG=10");
    EXPECT_EQ(Carimbo(), "-");
    t.Clica("CmdSeqUp");
    EXPECT_EQ(Ordens(), "LASER=30 PRENSA=20 TIG=10");
    EXPECT_EQ(L(t).ValorAtual(T::PT, "Descricao").toString(), "PRENSA 80T");
    EXPECT_EQ(L(t).LinhaAtual(T::PT), 1);
    EXPECT_EQ(Carimbo(), "JOANA");
    EXPECT_TRUE(Form(t).isEnabled());
    // Two operations of one order never pass each other by moving: the second goes past the one
    // below both.
    Sql("UPDATE caditemorc SET par10 = 20 WHERE par1 = 'LASER'");
    L(t).AtualizaPosto();
    EXPECT_EQ(Coluna(t, T::PT, "Descricao"), (QStringList{"SOLDA TIG", "LASER FIBRA", "PRENSA 80T"}));
    L(t).PoeNaLinha(T::PT, 2);
    t.Clica("CmdSeqUp");
    EXPECT_EQ(Ordens(), "LASER=20 PRENSA=10 TIG=20");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// The hour value and the workstation of an existing operation, re-saved through its panel.
TEST_F(LinhasFichaTeste, ValorHoraETrocaDePostoPeloPainel)
{
    Sql("INSERT INTO cadpostoval (posto, descricao, custo) VALUES ('LASER', 'NOTURNO', 150)");
    const int corte = Linha("tipo, par1, par2, par3, par6, par8, par10, par7", "'PT', 'LASER', 30, 10, 2, 120, 1, 10");
    auto t = Abre();
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    QString escolha;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& lista) {
        auto& l = lista.Form<FrmListar2>();
        for (int i = 0; i < l.Modelo()->rowCount(); ++i)
            if (l.Modelo()->Valor(i, 0).toString() == escolha)
                l.Grade()->setCurrentIndex(l.Modelo()->index(i, 0));
        if (escolha.isEmpty())
            l.reject();
        else
            l.Escolhe();
    });
    escolha = "NOTURNO";
    L(t).DuploClique(T::PT, pt->Coluna("Valor"));
    const QString noturno = Texto("SELECT auto::text FROM cadpostoval");
    EXPECT_EQ(
        Texto(
            QStringLiteral("SELECT concat_ws(':', par1, par8, par9, par7) FROM caditemorc WHERE auto = %1").arg(corte)),
        "LASER:150:" + noturno + ":12.5");
    EXPECT_EQ(t.Texto("LblVlrOper"), "12,50");
    EXPECT_EQ(Carimbo(), "JOANA");
    // Another workstation of the machine group (inactive ones not offered): the hour value stays.
    escolha = "PRENSA";
    L(t).DuploClique(T::PT, pt->Coluna("Descricao"));
    EXPECT_EQ(vigia.Aberturas(), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws(':', par1, par8, coalesce(par9::text, '-'), par7) FROM"
                                   " caditemorc WHERE auto = %1")
                        .arg(corte)),
              "PRENSA:150:-:12.5");
    escolha.clear();
    L(t).DuploClique(T::PT, pt->Coluna("Descricao"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT par1 FROM caditemorc WHERE auto = %1").arg(corte)), "PRENSA");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(LinhasFichaTeste, SemTrocaDePostoNaGradeAbreOCadastro)
{
    semente->ParametrosTez({{"FichaTrocaPostoGrid", 0}});
    Operacao("LASER", "1");
    auto t = Abre();
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [](TelaTeste& l) { l.Form<QDialog>().reject(); });
    L(t).DuploClique(T::PT, L(t).Modelo(T::PT)->Coluna("Descricao"));
    EXPECT_EQ(vigia.Aberturas(), 0);
    QWidget* cadastro = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmCadPosto" && w->isVisible())
            cadastro = w;
    ASSERT_TRUE(cadastro) << "the workstation register opened";
    delete cadastro;
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(LinhasFichaTeste, MarcasDaOperacaoEDoServico)
{
    const int corte = Operacao("LASER", "1");
    const int zinco = Linha("tipo, par2, par1, par7", "'TT', 7, 'KG', 2");
    auto t = Abre();
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    ModeloLinhas* tt = L(t).Modelo(T::TT);
    EXPECT_TRUE(pt->setData(pt->index(0, pt->Coluna("NaoTrocarPosto")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(pt->setData(pt->index(0, pt->Coluna("AlteraMat")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Carimbo(), "JOANA");
    ApagaCarimbo();
    EXPECT_TRUE(tt->setData(tt->index(0, tt->Coluna("EnviaSemi")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Texto(QStringLiteral("SELECT concat_ws(':', naotrocarposto, alteramat) FROM caditemorc WHERE auto = %1")
                        .arg(corte)),
              "1:1");
    EXPECT_EQ(Valor(QStringLiteral("SELECT enviasemi FROM caditemorc WHERE auto = %1").arg(zinco)).toInt(), 1);
    EXPECT_EQ(tt->index(0, tt->Coluna("EnviaSemi")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Carimbo(), "-") << "a service's flag reloads its list only";
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// Without the modify right every change of the lines is refused (or does nothing); with the right,
// an approved project's guard refuses them.
TEST_F(LinhasFichaTeste, SemDireitoOuComProjetoAprovadoNadaMuda)
{
    const int corte = Operacao("LASER", "1");
    Operacao("PRENSA", "2");
    Linha("tipo, par2, par1, par7", "'TT', 7, 'KG', 2");
    Linha("tipo, par1, par7, autoitempt", QStringLiteral("'AG', 'PAR', 2, %1").arg(corte));
    const QString antes = Texto("SELECT string_agg(concat_ws(':', auto, tipo, par1, par10, naotrocarposto, enviasemi,"
                                " autoitempt), ' ' ORDER BY auto) FROM caditemorc");
    const QString sem = "Você não tem permissão para modificar!";
    const QString aprovado = "Você não tem permissão para alterar um projeto aprovado.";
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada == 0 ? "no right" : "approved project");
        const QString recusa = rodada == 0 ? sem : aprovado;
        if (rodada == 0) {
            SemDireito();
        } else {
            ctx->ctx.LoginFabricante = true;
            ctx->ctx.BloqueiaAltProjAprov = true;
            Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo) VALUES (9, 'APROVADO', 4);"
                " INSERT INTO cadprojeto (id_projeto, situacao) VALUES (7, 9);"
                " INSERT INTO cadprojetoorc (id_projeto, nrorc, pai) VALUES (7, 100, 0)");
        }
        auto t = Abre();
        EXPECT_EQ(L(t).Painel(T::PT)->isEnabled(), rodada == 1) << "the panels follow the right";
        ModeloLinhas* pt = L(t).Modelo(T::PT);
        ModeloLinhas* tt = L(t).Modelo(T::TT);
        Exclui(t, T::PT, {0});
        t.Clica("CmdSeqDn");
        EXPECT_FALSE(pt->setData(pt->index(0, pt->Coluna("Par10")), "5"));
        EXPECT_FALSE(pt->setData(pt->index(0, pt->Coluna("NaoTrocarPosto")), Qt::Checked, Qt::CheckStateRole));
        EXPECT_FALSE(tt->setData(tt->index(0, tt->Coluna("EnviaSemi")), Qt::Checked, Qt::CheckStateRole));
        Form(t).SelecionaAba(3);
        t.Clica("CmdDisvincula");
        EXPECT_EQ(t.Mensagens(), QStringList(6, recusa));
        // Renumbering, the hour value and the workstation change do nothing without the right.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [](TelaTeste& l) { l.Form<QDialog>().reject(); });
        for (const char* campo : {"Par10", "Valor", "Descricao"})
            L(t).DuploClique(T::PT, pt->Coluna(QLatin1String(campo)));
        EXPECT_EQ(vigia.Aberturas(), 0);
        EXPECT_EQ(t.Mensagens(), rodada == 0 ? QStringList{} : QStringList(3, aprovado));
        EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', auto, tipo, par1, par10, naotrocarposto, enviasemi,"
                        " autoitempt), ' ' ORDER BY auto) FROM caditemorc"),
                  antes);
    }
}

// A user's layout keeps widths and order; the captions, hidden keys and the editable cells come back.
TEST_F(LinhasFichaTeste, LayoutSalvoMantemRotulosEColunasOcultas)
{
    Operacao("LASER", "1");
    {
        auto t = Abre();
        QTableView* g = L(t).Grade(T::PT);
        ModeloLinhas* pt = L(t).Modelo(T::PT);
        g->horizontalHeader()->moveSection(g->horizontalHeader()->visualIndex(pt->Coluna("Grupo")), 0);
        g->setColumnHidden(pt->Coluna("Auto"), false);
        g->setColumnWidth(pt->Coluna("Descricao"), 251);
        QApplication::processEvents();
    }
    auto t = Abre();
    QApplication::processEvents();
    QTableView* g = L(t).Grade(T::PT);
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "reopened" : "after a change of the lines reloaded the list");
        EXPECT_EQ(g->horizontalHeader()->visualIndex(pt->Coluna("Grupo")), 0);
        EXPECT_EQ(g->columnWidth(pt->Coluna("Descricao")), 251);
        EXPECT_TRUE(g->isColumnHidden(pt->Coluna("Auto")));
        EXPECT_EQ(pt->headerData(pt->Coluna("Par10"), Qt::Horizontal).toString(), "Ordem");
        EXPECT_TRUE(pt->flags(pt->index(0, pt->Coluna("Par10"))) & Qt::ItemIsEditable);
        // A flag typed in the list stamps the sheet and reloads the five lists.
        ASSERT_TRUE(pt->setData(pt->index(0, pt->Coluna("AlteraMat")), Qt::Checked, Qt::CheckStateRole));
        QApplication::processEvents();
    }
}

// The drawing files of the sheet: only files inside the drawings folder open, never a program.
TEST_F(LinhasFichaTeste, ArquivosDaFichaNaPastaDeDesenhos)
{
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath("desenhos/D100");
    auto cria = [&](const QString& nome) {
        QFile f(pasta.path() + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    cria("desenhos/D100/peca.pdf");
    cria("desenhos/D100/instala.sh");
    cria("fora.pdf");
    semente->ParametrosTez({{"CaminhoDesenhos", QVariant(pasta.path() + "/desenhos")}, {"UsarDesenhoRevisao", 0}});
    Sql("INSERT INTO caddesenho (cliente, desenho, caminho, descricao) VALUES"
        " (10, 'D-100', 'D100\\peca.pdf', 'achado'), (10, 'D-100', 'D100\\falta.pdf', 'faltando'),"
        " (10, 'D-100', '..\\fora.pdf', 'fora'), (10, 'D-100', 'D100\\instala.sh', 'programa'),"
        " (10, 'D-100', '', 'vazio')");
    testkit::DesktopTeste desktop(ctx->ctx);
    auto t = Abre();
    QTableView& g = t.Controle<QTableView>("DBGrid6");
    ASSERT_EQ(g.model()->rowCount(), 5);
    const QString recusado = "Este arquivo não pode ser aberto: ele está fora da pasta de desenhos ou é um programa.";
    struct Caso {
        int linha;
        QStringList mensagens;
        const char* aberto;
    };
    const Caso casos[] = {
        {0, {}, "peca.pdf"},
        {2, {recusado}, nullptr},
        {3, {recusado}, nullptr},
        {4, {"Arquivo não encontrado!!", "Salve a Ficha Técnica para poder vincular um arquivo."}, nullptr},
        {1, {"Arquivo não encontrado!!", "Salve a Ficha Técnica para poder vincular um arquivo."}, nullptr},
    };
    // While the sheet is being edited nothing is linked.
    Form(t).Cadastro().Check_Click();
    ASSERT_EQ(Form(t).Cadastro().Modo(), 2);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        desktop.abertas.clear();
        g.setCurrentIndex(g.model()->index(c.linha, 0));
        L(t).DBGrid6_DblClick();
        EXPECT_EQ(t.Mensagens(), c.mensagens);
        ASSERT_EQ(desktop.abertas.size(), c.aberto ? 1 : 0);
        if (c.aberto) {
            EXPECT_EQ(QFileInfo(desktop.abertas[0].toLocalFile()).fileName(), QLatin1String(c.aberto));
        }
    }
    t.Responde("Deseja realmente cancelar a edição desta ficha?", R::Sim);
    t.Tecla("Text_4", Qt::Key_Escape);
    ASSERT_EQ(Form(t).Cadastro().Modo(), 0);
    t.Mensagens();
    // While browsing, a missing file lets the user choose it again for that row.
    {
        int escolhas = 0;
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", [&](TelaTeste& e) {
            ++escolhas;
            e.Form<QDialog>().reject();
        });
        g.setCurrentIndex(g.model()->index(1, 0));
        L(t).DBGrid6_DblClick();
        EXPECT_EQ(t.Mensagens(), QStringList{"Arquivo não encontrado!!"});
        EXPECT_EQ(escolhas, 1);
    }
    EXPECT_EQ(Texto("SELECT caminho FROM caddesenho WHERE descricao = 'faltando'"), "D100\\falta.pdf")
        << "a cancelled choice keeps the row";
    // The file chosen in its place is written into that row, which then opens it.
    {
        auto relinca = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", [&](TelaTeste& e) {
            auto& d = e.Form<FrmEscolheArq>();
            d.ArquivoEscolhido = "peca.pdf";
            d.PastaEscolhida = "\\D100";
            d.DescricaoArquivo = "refeito";
            d.accept();
        });
        g.setCurrentIndex(g.model()->index(1, 0));
        L(t).DBGrid6_DblClick();
        EXPECT_EQ(t.Mensagens(), QStringList{"Arquivo não encontrado!!"});
        EXPECT_EQ(relinca.Aberturas(), 1);
    }
    EXPECT_EQ(Texto("SELECT string_agg(descricao, ',' ORDER BY auto) FROM caddesenho"),
              "achado,refeito,fora,programa,vazio");
    EXPECT_EQ(Texto("SELECT caminho FROM caddesenho WHERE descricao = 'refeito'"), "\\D100\\peca.pdf");
    desktop.abertas.clear();
    g.setCurrentIndex(g.model()->index(1, 0));
    L(t).DBGrid6_DblClick();
    EXPECT_EQ(t.Mensagens(), QStringList{});
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_EQ(QFileInfo(desktop.abertas[0].toLocalFile()).fileName(), "peca.pdf");
    // Delete asks and removes that row.
    t.Responde("Deseja realmente excluir este Desenho?", R::Sim);
    g.setCurrentIndex(g.model()->index(4, 0));
    QTest::keyClick(&g, Qt::Key_Delete);
    EXPECT_EQ(Conta("caddesenho"), 4);
    EXPECT_EQ(g.model()->rowCount(), 4);
}

// What the line pages ask of the subsystems above them: a message while they are missing.
TEST_F(LinhasFichaTeste, ChamadasParaCimaSemOsModulos)
{
    Operacao("LASER", "1");
    auto t = Abre();
    t.Clica("CmdLigaMaterial");
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Ordens de Serviço for instalado."});

    struct Definicao : DefinicaoMaterialFicha {
        void DefineMaterial(QWidget*, bool Alterar, bool isOS, qint32 Ficha, qint32 AutoItemPT,
                            const QString& Posto) override
        {
            chamada = QStringLiteral("%1:%2:%3:%4:%5").arg(Alterar).arg(isOS).arg(Ficha).arg(AutoItemPT).arg(Posto);
            contexto->BancoPrincipal().ExecutaInstrucao(
                "INSERT INTO caditemorc (nrorc, tipo, par1, par7) VALUES (100, 'MP', 'CH3', 1)");
        }
        QString chamada;
        const ContextoSistema* contexto = nullptr;
    };
    auto definicao = std::make_shared<Definicao>();
    definicao->contexto = &ctx->ctx;
    ctx->ctx.Servicos().Registra<DefinicaoMaterialFicha>(definicao);
    t.Clica("CmdLigaMaterial");
    EXPECT_EQ(definicao->chamada, QStringLiteral("1:0:100:%1:LASER").arg(L(t).ValorAtual(T::PT, "Auto").toInt()));
    EXPECT_EQ(L(t).Modelo(T::MP)->rowCount(), 1) << "the materials list is reloaded";
    EXPECT_EQ(t.Mensagens(), QStringList{});

    // A linked project opens in the project editor, positioned on the sheet's item.
    Sql("INSERT INTO cadprojeto (id_projeto, descricao) VALUES (7, 'LINHA DE MONTAGEM')");
    const int item =
        Valor("INSERT INTO cadprojetoorc (id_projeto, nrorc, pai) VALUES (7, 100, 0) RETURNING id_proorc").toInt();
    L(t).AtualizaProj();
    QTableView& g5 = t.Controle<QTableView>("DBGrid5");
    ASSERT_EQ(g5.model()->rowCount(), 1);
    g5.setCurrentIndex(g5.model()->index(0, 0));
    L(t).DBGrid5_DblClick();
    EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    struct Projeto : ProjetoVinculadoFicha {
        void ProcuraProjeto(qint32 IdProjeto, qint32 IdProOrc) override
        {
            chamada = QStringLiteral("%1:%2").arg(IdProjeto).arg(IdProOrc);
        }
        QString chamada;
    };
    auto projeto = std::make_shared<Projeto>();
    ctx->ctx.Servicos().Registra<ProjetoVinculadoFicha>(projeto);
    L(t).DBGrid5_DblClick();
    EXPECT_EQ(projeto->chamada, QStringLiteral("7:%1").arg(item));
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// A clerk types the order into the cell: the list is reloaded under the closing editor.
TEST_F(LinhasFichaTeste, OrdemDigitadaNaCelulaDaGrade)
{
    Operacao("LASER", "1");
    Operacao("PRENSA", "2");
    auto t = Abre();
    t.Mostra();
    QTableView* g = L(t).Grade(T::PT);
    const QModelIndex celula = g->model()->index(1, L(t).Modelo(T::PT)->Coluna("Par10"));
    g->setCurrentIndex(celula);
    g->edit(celula);
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "the cell opened its editor";
    editor->selectAll();
    QTest::keyClicks(editor, "0");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Ordens(), "LASER=1 PRENSA=0");
    EXPECT_EQ(Coluna(t, T::PT, "Descricao"), (QStringList{"PRENSA 80T", "LASER FIBRA"}));
    EXPECT_EQ(L(t).ValorAtual(T::PT, "Descricao").toString(), "PRENSA 80T") << "the edited line stays current";
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// Which hook runs at which gesture of the line pages: each script shows its number.
TEST_F(LinhasFichaTeste, GanchosDasListasEDosLookups)
{
    const int corte = Operacao("LASER", "1");
    Operacao("PRENSA", "2");
    Linha("tipo, par1, par7, autoitempt", QStringLiteral("'MP', 'CH3', 1, %1").arg(corte));
    const QList<int> ids{2, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 25, 26, 64};
    QStringList ganchos, lista;
    for (int id : ids) {
        ganchos << QStringLiteral("(%1, 'MsgBox \"h%1\"')").arg(id);
        lista << QString::number(id);
    }
    Sql("DELETE FROM cadscript WHERE id_script IN (" + lista.join(", ") + ")");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES " + ganchos.join(", "));
    auto t = Abre();
    t.Mostra();
    // Shown: each list's first row runs its kind's row hook, and the empty lists of services,
    // aggregates and consumables run theirs too.
    const QStringList carga = t.Mensagens();
    for (const char* h : {"h2", "h5", "h8", "h10", "h19"})
        EXPECT_TRUE(carga.contains(h)) << h << " " << qPrintable(carga.join(","));
    struct Caso {
        const char* gesto;
        std::function<void()> faz;
        QStringList ganchos;
    };
    const Caso casos[] = {
        {"another operation", [&] { L(t).PoeNaLinha(T::PT, 1); }, {"h2"}},
        // The five lists are reloaded, and every current line stays current: no row changed.
        {"the current operation moved up", [&] { t.Clica("CmdSeqUp"); }, {}},
        {"a workstation picked", [&] { t.Controle<CtrlText>("CtrlPosto").setCodigo("TIG"); }, {"h4"}},
        {"a material picked", [&] { t.Controle<CtrlText>("CtrlMP").setCodigo("CH3"); }, {"h6"}},
        {"a service picked", [&] { t.Controle<CtrlText>("CtrlTrat").setCodigo("7"); }, {"h7"}},
        {"an aggregate picked", [&] { t.Controle<CtrlText>("CtrlAgre").setCodigo("PAR"); }, {"h9"}},
        {"a consumable picked", [&] { t.Controle<CtrlText>("CtrlIN").setCodigo("OLEO"); }, {"h18"}},
        {"the focus into the service lookup",
         [&] {
             Form(t).SelecionaAba(2);
             t.Controle<CtrlText>("CtrlTrat").setFocus(Qt::TabFocusReason);
             QApplication::processEvents();
         },
         {"h64"}},
    };
    // A lookup's hook runs once per pick, though the lookup fills two boxes; no other hook runs.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gesto);
        c.faz();
        EXPECT_EQ(t.Mensagens(), c.ganchos);
    }
    // Deleting both operations runs the after-delete hook once; the emptied list runs no row hook.
    EXPECT_EQ(L(t).ValorAtual(T::PT, "Par1").toString(), "PRENSA") << "the moved operation stays current";
    L(t).PoeNaLinha(T::PT, 1);
    EXPECT_EQ(t.Mensagens(), QStringList{"h2"});
    t.Responde("Deseja realmente excluir este(s) Posto(s)?", R::Sim);
    Exclui(t, T::PT, {1, 0});
    const QStringList exclusao = t.Mensagens();
    EXPECT_EQ(exclusao.count("h25"), 1) << qPrintable(exclusao.join(","));
    EXPECT_FALSE(exclusao.contains("h2")) << "no operation is left to show";
}

// A script that inserts runs once for each pick of a lookup: a pick fills the code box and then
// the description box, and each box changes; the same record picked again changes nothing.
TEST_F(LinhasFichaTeste, GanchoDoLookupUmaVezPorEscolha)
{
    Sql("CREATE TABLE IF NOT EXISTS conta_gancho (id integer, codigo citext); DELETE FROM conta_gancho");
    Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, avista) VALUES"
        " ('CH5', 'CHAPA 5MM', 1, 0, 12), ('ARR', 'ARRUELA M6', 2, NULL, 0.1), ('GRAXA', 'GRAXA', 4, NULL, 30)");
    Sql("INSERT INTO cadtrat (codigo, descricao, unidade, valorvenda) VALUES (8, 'PINTURA', 'M2', 9)");
    struct Lookup {
        const char* nome;
        int gancho;
        const char* primeiro;
        const char* segundo;
    };
    const Lookup lookups[] = {{"CtrlPosto", 4, "LASER", "TIG"}, {"CtrlMP", 6, "CH3", "CH5"},
                              {"CtrlTrat", 7, "7", "8"},        {"CtrlAgre", 9, "PAR", "ARR"},
                              {"CtrlIN", 18, "OLEO", "GRAXA"}};
    QStringList ids, ganchos;
    for (const Lookup& l : lookups) {
        ids << QString::number(l.gancho);
        ganchos << QStringLiteral("(%1, 'DadosADO.ExecutaComando \"INSERT INTO conta_gancho VALUES (%1, ''\" & %2.Codigo"
                                  " & \"'')\"')")
                       .arg(l.gancho)
                       .arg(QLatin1String(l.nome));
    }
    Sql("DELETE FROM cadscript WHERE id_script IN (" + ids.join(", ") + ")");
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES " + ganchos.join(", "));
    auto t = Abre();
    t.Mostra();
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.nome);
        CtrlText& c = t.Controle<CtrlText>(l.nome);
        const auto vistos = [&] {
            return Texto(QStringLiteral("SELECT coalesce(string_agg(codigo, ' ' ORDER BY ctid), '') FROM conta_gancho"
                                        " WHERE id = %1")
                             .arg(l.gancho));
        };
        const QString um = QLatin1String(l.primeiro), dois = QLatin1String(l.segundo);
        c.setCodigo(um);
        EXPECT_EQ(vistos(), um);
        c.setCodigo(dois);
        EXPECT_EQ(vistos(), um + " " + dois);
        c.setCodigo(dois);
        EXPECT_EQ(vistos(), um + " " + dois) << "the same record again is no pick";
    }
}

// A reorder fails half-way (the server refuses the second write: a trigger here, a dropped
// connection at a workstation): the orders stay as they were, never two operations with one
// number. Read back by another connection.
TEST_F(LinhasFichaTeste, ReordenacaoQueFalhaNoMeioNadaMuda)
{
    semente->ParametrosTez({{"IntervaloPostosFicha", 10}});
    Operacao("LASER", "10");
    Operacao("PRENSA", "20");
    const int tig = Operacao("TIG", "30");
    // The moved line is written last when its order is typed; the renumbering writes the lines in
    // order, the last one last.
    Sql(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_ordem() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF NEW.auto = %1 AND NEW.par10 IS DISTINCT FROM OLD.par10 THEN"
                       " RAISE EXCEPTION 'conexão perdida'; END IF; RETURN NEW; END $$;"
                       " DROP TRIGGER IF EXISTS trg_recusa_ordem ON caditemorc;"
                       " CREATE TRIGGER trg_recusa_ordem BEFORE UPDATE ON caditemorc FOR EACH ROW"
                       " EXECUTE FUNCTION recusa_ordem()")
            .arg(tig));
    auto t = Abre();
    auto outro = AbreOutro();
    const auto ordens = [&] {
        return RuntimeVB::TextoDe(
            outro
                ->ConsultaValor(QStringLiteral("SELECT string_agg(par1 || '=' || coalesce(par10::text, '-'), ' '"
                                               " ORDER BY auto) FROM caditemorc WHERE nrorc = 100 AND tipo = 'PT'"))
                .ValorOuLanca());
    };
    ModeloLinhas* pt = L(t).Modelo(T::PT);
    const int ordem = pt->Coluna("Par10");
    struct Caso {
        const char* nome;
        std::function<bool()> faz;
    };
    const Caso casos[] = {
        {"the third typed 10", [&] { return pt->setData(pt->index(2, ordem), QStringLiteral("10")); }},
        {"renumbered",
         [&] {
             Sql("ALTER TABLE caditemorc DISABLE TRIGGER trg_recusa_ordem; UPDATE caditemorc SET par10 = CASE par1"
                 " WHEN 'LASER' THEN 1 WHEN 'PRENSA' THEN 2 ELSE 3 END; ALTER TABLE caditemorc ENABLE TRIGGER"
                 " trg_recusa_ordem");
             L(t).AtualizaPosto();
             t.Responde("Deseja remontar campo Ordem?", R::Sim);
             L(t).DuploClique(T::PT, ordem);
             return true;
         }},
    };
    const QString antes[] = {"LASER=10 PRENSA=20 TIG=30", "LASER=1 PRENSA=2 TIG=3"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(casos[i].nome);
        ApagaCarimbo();
        const bool aceito = casos[i].faz();
        if (i == 0)
            EXPECT_FALSE(aceito);
        EXPECT_EQ(ordens(), antes[i]);
        EXPECT_EQ(Carimbo(), "-");
        const QStringList m = t.Mensagens();
        EXPECT_TRUE(!m.isEmpty() && m.last().contains("conexão perdida")) << qPrintable(m.join(" | "));
        EXPECT_FALSE(db->TransacaoAtiva()) << "nothing left open";
    }
    Sql("DROP TRIGGER trg_recusa_ordem ON caditemorc");
}

// A setup time no number of the line can hold, typed in the operations panel: the clerk reads
// the limit in Portuguese, nothing is written, the editor goes on. A sound value is stored.
TEST_F(LinhasFichaTeste, TempoDePreparoForaDaColunaNaoEhGravado)
{
    auto t = Abre();
    GabaritoView* painel = L(t).Painel(T::PT);
    const QString ficha = "O valor informado em Setup(min.) está fora do limite do campo (até 15 dígitos antes da"
                          " vírgula).";
    const QString coluna = "O valor informado em Setup(min.) está fora do limite do campo (até 1,7E+308).";
    struct Caso {
        const char* setup;
        bool colado;
        const QString* mensagem; // nullptr: stored
    };
    // clang-format off
    const Caso casos[] = {
        {"12345678901234567890123", false, &ficha},
        {"1E400",                   true,  &coluna},
        {"999999999999999",         false, nullptr},
        {"1000000000000000",        false, &ficha},
        {"30",                      false, nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.setup);
        Sql("DELETE FROM caditemorc");
        L(t).AtualizaPosto();
        // A new operation's panel, as the workstation lookup's built-in hook loads it (an earlier
        // test may have put a script of its own in the hook's place).
        t.Controle<CtrlText>("CtrlPosto").setCodigo("PRENSA");
        painel->Carrega(-1, 0);
        ASSERT_TRUE(painel->Inserir());
        // typed key by key; a text the number box's keys would not take comes pasted
        if (c.colado)
            t.Controle<QLineEdit>("TxtResposta_1").setText(QString::fromLatin1(c.setup));
        else
            t.Digita("TxtResposta_1", QString::fromLatin1(c.setup));
        t.Digita("TxtResposta_2", "10");
        t.Digita("TxtResposta_4", "2");
        t.Mensagens();
        painel->Salvar();
        QApplication::processEvents();
        EXPECT_EQ(Conta("caditemorc"), c.mensagem ? 0 : 1);
        QStringList m = t.Mensagens();
        // what scripts of earlier tests left in the row hooks' place
        m.removeIf([](const QString& texto) { return QRegularExpression("^h[0-9]+$").match(texto).hasMatch(); });
        EXPECT_EQ(m, c.mensagem ? QStringList{*c.mensagem} : QStringList{});
        if (c.mensagem)
            EXPECT_EQ(t.Foco(), "TxtResposta_1");
        EXPECT_TRUE(Form(t).isVisible());
    }
    // A line written past that limit by another program: the reload reports it through the
    // central error report instead of raising out of the list's handler, and the editor goes on.
    Sql("DELETE FROM caditemorc; INSERT INTO caditemorc (nrorc, tipo, par1, par7) VALUES (100, 'PT', 'PRENSA', 1e22)");
    L(t).AtualizaPosto();
    const QStringList m = t.Mensagens();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_TRUE(m.join(" ").contains("FrmFicha.SomaPT")) << qPrintable(m.join(" | "));
    EXPECT_EQ(t.Texto("LblVlrOper"), "");
    Sql("DELETE FROM caditemorc");
    L(t).AtualizaPosto();
    EXPECT_EQ(t.Texto("LblVlrOper"), "0,00");
}
