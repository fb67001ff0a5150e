// The dialogs of the sheet editor's operations page on the real server: the material-operation
// links with the built-in hooks 80 to 82, and the dies per operation.
#include "SuiteSheets.h"
#include "core/base/ContextoSistema.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFichaMatOpe.h"
#include "sheets/ficha/FrmFichaMtzOpe.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QTableView>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class DialogosFicha : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        RegistraFormkit(ctx->ctx);
        RegistraSheets(ctx->ctx);
        Esvazia("cadposto, cadgrumaq, cadlocest");
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        Sql("INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (0, 'GERAL', 0), (1, 'CORTE', 0), (2, 'SOLDA', 0)");
        Sql("INSERT INTO cadposto (codigo, descricao, custo, tipo) VALUES ('LASER', 'LASER FIBRA', 120, 1),"
            " ('PRENSA', 'PRENSA 80T', 90, 1), ('TIG', 'SOLDA TIG', 80, 2), ('MESA', 'BANCADA', 10, 0)");
        Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, ref) VALUES ('CH3', 'CHAPA 3MM', 1, NULL),"
            " ('PAR', 'PARAFUSO M6', 2, NULL), ('M1', 'MATRIZ DOBRA', 14, 'MD-1'), ('M2', 'MATRIZ CORTE', 14, 'MC-2')");
        Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa, entradalocest) VALUES (1, 'ALMOXARIFADO', 1, 0),"
            " (2, 'RECEBIMENTO', 1, 1), (3, 'EXPEDICAO', 1, 0)");
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho, empresa, id_localdestinoacabado) VALUES (100, NULL, 'D-1', 1, 3),"
            " (101, NULL, 'D-2', 1, NULL)");
        corte = Linha("'PT', 'LASER', 1");
        dobra = Linha("'PT', 'PRENSA', 2");
        chapa = Linha("'MP', 'CH3', NULL");
        paraf = Linha("'AG', 'PAR', NULL");
    }
    int Linha(const QString& valores)
    {
        return Valor(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par1, par10) VALUES (100, %1) RETURNING auto")
                         .arg(valores))
            .toInt();
    }
    // The keys the hooks gave the rows of a list.
    static QStringList Chaves(QTableView& l)
    {
        QStringList r;
        for (int i = 0; i < l.model()->rowCount(); ++i)
            r << static_cast<ModeloBlocoLinhas*>(l.model())->Valor(i, "Chave").toString();
        return r;
    }
    static void Seleciona(QTableView& l, std::initializer_list<int> linhas)
    {
        l.clearSelection();
        for (int i : linhas)
            l.selectionModel()->select(l.model()->index(i, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static void PoeNaLinha(QTableView& l, int linha) { l.setCurrentIndex(l.model()->index(linha, 4)); }
    QString Ligacoes()
    {
        return Texto("SELECT coalesce(string_agg(concat_ws(':', autoitempt, codfor, par1, coalesce(par2::text, '-'),"
                     " coalesce(par3::text, '-')), ' ' ORDER BY autoitempt, codfor), '') FROM caditemorc"
                     " WHERE tipo = 'LK'");
    }
    int corte = 0, dobra = 0, chapa = 0, paraf = 0;
};

TEST_F(DialogosFicha, LigaMateriaisAosPostosEDefineOsLocais)
{
    FrmFichaMatOpe d(ctx->ctx);
    d.Alterar = true;
    d.NrFicha = 100;
    d.Empresa = 1;
    TelaTeste t(d, *ctx);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Liga material a posto de trabalho");
    auto& pt = t.Controle<QTableView>("LvPT");
    auto& ag = t.Controle<QTableView>("LvAG");
    auto& lk = t.Controle<QTableView>("LvLK");
    EXPECT_EQ(Chaves(pt), (QStringList{QStringLiteral("K%1").arg(corte), QStringLiteral("K%1").arg(dobra)}));
    EXPECT_EQ(Chaves(ag).size(), 2) << "the first operation's candidates";
    EXPECT_EQ(t.Controle<CtrlText>("CtrlOrigem").Codigo(), "2") << "the company's entry location";
    EXPECT_EQ(t.Controle<CtrlText>("CtrlDestino").Codigo(), "2");
    EXPECT_EQ(t.Controle<CtrlText>("CtrlDestinoAca").Codigo(), "3");
    EXPECT_EQ(t.Controle<CtrlText>("CtrlBaixa").Codigo(), "");
    EXPECT_EQ(FrmFichaMatOpe::PegaID("F123"), 123);
    // Nothing selected: nothing linked, the lists rebuilt.
    ag.clearSelection();
    t.Clica("CmdAdd");
    EXPECT_EQ(Ligacoes(), "");
    Seleciona(ag, {0, 1});
    t.Clica("CmdAdd");
    EXPECT_EQ(Ligacoes(), QStringLiteral("%1:%2:FT:2:2 %1:%3:FT:2:2").arg(corte).arg(chapa).arg(paraf));
    EXPECT_EQ(ag.model()->rowCount(), 0) << "a linked candidate leaves the operation's list";
    EXPECT_EQ(lk.model()->rowCount(), 2);
    // The same candidates are offered to the other operation.
    PoeNaLinha(pt, 1);
    d.SelecionaOperacao();
    EXPECT_EQ(ag.model()->rowCount(), 2);
    EXPECT_EQ(lk.model()->rowCount(), 0);
    PoeNaLinha(pt, 0);
    d.SelecionaOperacao();
    Seleciona(lk, {0});
    t.Clica("CmdMinus");
    EXPECT_EQ(Conta("caditemorc", "tipo = 'LK'"), 1);
    EXPECT_EQ(lk.model()->rowCount(), 1);
    t.Captura("FrmFichaMatOpe", TelaTeste::Tamanho::Atual);
    // The sheet's locations: an empty lookup writes null.
    t.Controle<CtrlText>("CtrlBaixa").setCodigo("1");
    t.Controle<CtrlText>("CtrlDestinoAca").Clear();
    t.Clica("CmdDefinir");
    EXPECT_EQ(Texto("SELECT concat_ws(':', coalesce(id_localdestinoacabado::text, '-'), id_localbaixamaterial)"
                    " FROM cadficha WHERE nrorc = 100"),
              "-:1");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(DialogosFicha, EmpresaSemLocaisESemDireito)
{
    for (bool alterar : {true, false}) {
        SCOPED_TRACE(alterar ? "a company without locations" : "without the modify right");
        Sql("DELETE FROM caditemorc WHERE tipo = 'LK'");
        FrmFichaMatOpe d(ctx->ctx);
        d.Alterar = alterar;
        d.NrFicha = 100;
        d.Empresa = alterar ? 2 : 1;
        TelaTeste t(d, *ctx);
        d.show();
        auto& ag = t.Controle<QTableView>("LvAG");
        EXPECT_EQ(t.Controle<QTableView>("LvPT").model()->rowCount(), 2) << "the lists can be browsed";
        EXPECT_EQ(t.Controle<CtrlText>("CtrlOrigem").Codigo(), alterar ? "" : "2");
        Seleciona(ag, {0});
        t.Clica("CmdAdd");
        if (alterar) {
            EXPECT_EQ(Ligacoes(), QStringLiteral("%1:%2:FT:-:-").arg(corte).arg(chapa));
            EXPECT_EQ(t.Mensagens(), QStringList{});
        } else {
            Seleciona(t.Controle<QTableView>("LvLK"), {});
            t.Clica("CmdMinus");
            t.Clica("CmdDefinir");
            EXPECT_EQ(t.Mensagens(), QStringList(3, "Você não tem permissão para modificar!"));
            EXPECT_EQ(Ligacoes(), "");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Texto("SELECT id_localdestinoacabado FROM cadficha WHERE nrorc = 100"), "3");
        }
    }
}

// Over the main window at its first size (1024×720), as the editor opens it: the dialog lies inside
// it and each list shows its rows whole, the columns sized to their texts and headings.
TEST_F(DialogosFicha, SobreAJanelaPrincipal)
{
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    Sql(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, autoitempt, codfor, par1, par2, par3) VALUES"
                       " (100, 'LK', %1, %2, 'FT', 1, 2)")
            .arg(corte)
            .arg(chapa));
    FrmFichaMatOpe d(ctx->ctx, &principal);
    d.Alterar = true;
    d.NrFicha = 100;
    d.Empresa = 1;
    d.show();
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(principal.frameGeometry().contains(d.frameGeometry())) << "inside the main window";
    for (const char* nome : {"LvPT", "LvAG", "LvLK"}) {
        SCOPED_TRACE(nome);
        auto* l = d.findChild<QTableView*>(QLatin1String(nome));
        ASSERT_NE(l, nullptr);
        ASSERT_GT(l->model()->rowCount(), 0);
        EXPECT_GE(l->viewport()->height(), l->rowHeight(0) * std::min(3, l->model()->rowCount()));
        for (int c = 4; c < l->model()->columnCount(); ++c)
            EXPECT_GE(l->columnWidth(c), l->fontMetrics().horizontalAdvance(
                                             l->model()->headerData(c, Qt::Horizontal).toString()))
                << c;
    }
    if (!TelaTeste::PastaCaptura().isEmpty()) {
        QPixmap imagem = principal.grab();
        QPainter pintor(&imagem);
        pintor.drawPixmap(principal.mapFromGlobal(d.mapToGlobal(QPoint(0, 0))), d.grab());
        pintor.end();
        TelaTeste::Captura(imagem, QStringLiteral("FrmFichaMatOpe-principal"));
    }
}

// A shop's own hooks that use the list view's other members: the operation the script makes
// current is the one listed (its own move runs no hook of the dialog), rows put in at a place and
// taken out, the script's selection linked as the clerk's.
TEST_F(DialogosFicha, GanchosDaLojaPreenchemAsLinhas)
{
    clsScript cache(&ctx->ctx);
    cache.GuardaNoCache(80, QStringLiteral("LvPT.ColumnHeaders.Clear\n"
                                           "LvPT.ColumnHeaders.Add , \"cod\", \"Posto\", 1500\n"
                                           "LvPT.ListItems.Add , \"K%1\", \"LASER\"\n"
                                           "LvPT.ListItems.Add , \"K%2\", \"PRENSA\"\n"
                                           "Set LvPT.SelectedItem = LvPT.ListItems(\"k%2\")\n")
                                .arg(corte)
                                .arg(dobra));
    cache.GuardaNoCache(81, QStringLiteral("Dim it, n\n"
                                           "LvAG.ListItems.Clear\nLvAG.ColumnHeaders.Clear\n"
                                           "LvAG.ColumnHeaders.Add , , \"Código\"\n"
                                           "LvAG.ColumnHeaders.Add , , \"Operação\"\n"
                                           "LvAG.ColumnHeaders.Add , , \"Tipo\"\n"
                                           "Set it = LvAG.ListItems.Add(, \"F%1\", \"CH3\")\n"
                                           "it.SubItems(1) = Col(1): it.SubItems(2) = \"FT\": it.Tag = \"chapa\"\n"
                                           "Set it = LvAG.ListItems.Add(1, \"F%2\", \"PAR\")\n"
                                           "it.SubItems(1) = Col(1): it.SubItems(2) = \"FT\"\n"
                                           "LvAG.ListItems.Add , \"P1\", \"provisório\"\n"
                                           "LvAG.ListItems.Remove \"p1\"\n"
                                           "For Each it In LvAG.ListItems\n"
                                           "  If it.Tag = \"chapa\" Then it.Selected = True: it.Checked = True\n"
                                           "  n = n & it.Index\n"
                                           "Next\n"
                                           "LvAG.ListItems(1).SubItems(1) = n & \" \" & LvAG.ListItems(2).Checked\n")
                                .arg(chapa)
                                .arg(paraf));
    // Each run of hook 82 leaves one row more: how many times it ran.
    cache.GuardaNoCache(82, QStringLiteral("LvLK.ListItems.Add , , Col(1)\n"));
    FrmFichaMatOpe d(ctx->ctx);
    d.Alterar = true;
    d.NrFicha = 100;
    d.Empresa = 1;
    TelaTeste t(d, *ctx);
    d.show();
    auto& pt = t.Controle<QTableView>("LvPT");
    auto& ag = t.Controle<QTableView>("LvAG");
    EXPECT_EQ(pt.model()->headerData(4, Qt::Horizontal).toString(), "Posto");
    EXPECT_EQ(pt.currentIndex().row(), 1) << "the script's choice";
    EXPECT_EQ(Chaves(ag), (QStringList{QStringLiteral("F%1").arg(paraf), QStringLiteral("F%1").arg(chapa)}));
    auto* m = static_cast<ModeloBlocoLinhas*>(ag.model());
    EXPECT_EQ(m->Valor(0, "Coluna2").toString(), "12 Verdadeiro") << "For Each in order, the check kept";
    EXPECT_EQ(m->Valor(1, "Coluna2").toString(), QString::number(dobra)) << "hook 81 ran for the operation chosen";
    auto& lk = t.Controle<QTableView>("LvLK");
    EXPECT_EQ(lk.model()->rowCount(), 1) << "the hooks ran once on opening";
    t.Clica("CmdAdd");
    EXPECT_EQ(Ligacoes(), QStringLiteral("%1:%2:FT:2:2").arg(dobra).arg(chapa));
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(lk.model()->rowCount(), 2);
    // The clerk's click on the other operation is the user's move: the candidates follow it.
    PoeNaLinha(pt, 0);
    EXPECT_EQ(m->Valor(1, "Coluna2").toString(), QString::number(corte));
    EXPECT_EQ(Chaves(lk).size(), 3);
    EXPECT_EQ(static_cast<ModeloBlocoLinhas*>(lk.model())->Valor(2, "Coluna1").toString(), QString::number(corte));
}

// A link kind longer than its column is refused with the column's limit before anything is
// written; two workstations linking one candidate to one operation link it once; an operation
// another workstation deleted takes no links.
TEST_F(DialogosFicha, LigacaoRecusadaEDuasEstacoes)
{
    clsScript cache(&ctx->ctx);
    cache.GuardaNoCache(81, QStringLiteral("LvAG.ListItems.Clear\nLvAG.ColumnHeaders.Clear\n"
                                           "LvAG.ColumnHeaders.Add , , \"Código\"\n"
                                           "LvAG.ColumnHeaders.Add , , \"Descrição\"\n"
                                           "LvAG.ColumnHeaders.Add , , \"Tipo de Ligação\"\n"
                                           "Set it = LvAG.ListItems.Add(, \"F%1\", \"PAR\")\n"
                                           "it.SubItems(2) = String(300, \"X\")\n"
                                           "Set it = LvAG.ListItems.Add(, \"F%2\", \"CH3\")\n"
                                           "it.SubItems(2) = \"FT\"\n")
                                .arg(paraf)
                                .arg(chapa));
    FrmFichaMatOpe d(ctx->ctx);
    d.Alterar = true;
    d.NrFicha = 100;
    d.Empresa = 1;
    TelaTeste t(d, *ctx);
    d.show();
    auto& ag = t.Controle<QTableView>("LvAG");
    ASSERT_EQ(ag.model()->rowCount(), 2);
    Seleciona(ag, {0, 1});
    t.Clica("CmdAdd");
    const QStringList recusa = t.Mensagens();
    ASSERT_EQ(recusa.size(), 1);
    EXPECT_TRUE(recusa[0].contains("300")) << qPrintable(recusa[0]);
    EXPECT_EQ(Ligacoes(), "") << "neither candidate linked";

    // The other workstation links the sheet metal and holds the operation until this one waits.
    std::atomic<bool> travou{false};
    testkit::Concorrente outro([&] {
        auto b = AbreOutro();
        auto vigia = AbreOutro();
        QSqlQuery q(b->VariavelADODBConnection());
        bool ok = q.exec("BEGIN")
            && q.exec(QStringLiteral("SELECT auto FROM caditemorc WHERE auto = %1 FOR UPDATE").arg(corte))
            && q.exec(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, autoitempt, codfor, par1) VALUES"
                                     " (100, 'LK', %1, %2, 'FT')")
                          .arg(corte)
                          .arg(chapa));
        travou = true;
        QElapsedTimer espera;
        espera.start();
        while (!testkit::AlguemEsperaTrava(*vigia) && espera.elapsed() < 10000)
            QThread::msleep(20);
        return QVariant(ok && q.exec("COMMIT"));
    });
    while (!travou)
        QThread::msleep(10);
    Seleciona(ag, {1});
    t.Clica("CmdAdd");
    EXPECT_TRUE(outro.Espera().toBool());
    EXPECT_EQ(Ligacoes(), QStringLiteral("%1:%2:FT:-:-").arg(corte).arg(chapa)) << "linked once";
    EXPECT_EQ(t.Mensagens(), QStringList{});

    auto b = AbreOutro();
    ASSERT_TRUE(b->ExecutaInstrucao("DELETE FROM caditemorc WHERE auto = ?", {corte}).ValorOuLanca() == 1);
    Seleciona(ag, {1});
    t.Clica("CmdAdd");
    EXPECT_EQ(t.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    EXPECT_EQ(Conta("caditemorc", "tipo = 'LK'"), 1);
}

TEST_F(DialogosFicha, MatrizesPorPostoDaOperacao)
{
    {
        // A sheet without operations: machine group 0 and the first message.
        FrmFichaMtzOpe d(ctx->ctx);
        d.Alterar = true;
        d.NrFicha = 101;
        TelaTeste t(d, *ctx);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Matrizes por posto de trabalho da ficha 101");
        EXPECT_EQ(t.Controle<QTableView>("DBGridPT").model()->rowCount(), 0);
        auto& posto = t.Controle<CtrlText>("CtrlPosto");
        posto.setCodigo("MESA");
        EXPECT_EQ(posto.Descricao(), "BANCADA");
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), QStringList{"Selecione algum posto de trabalho da ficha tecnica."});
    }
    FrmFichaMtzOpe d(ctx->ctx);
    d.Alterar = true;
    d.NrFicha = 100;
    TelaTeste t(d, *ctx);
    d.show();
    auto& grade = t.Controle<QTableView>("DBGridPT");
    auto& mz = t.Controle<QTableView>("DBGridPTMZ");
    ASSERT_EQ(grade.model()->rowCount(), 2);
    auto& posto = t.Controle<CtrlText>("CtrlPosto");
    auto& matriz = t.Controle<CtrlText>("CtrlMatriz");
    // Only the workstations of the operation's machine group.
    posto.setCodigo("TIG");
    EXPECT_EQ(posto.Descricao(), "");
    struct Caso {
        const char* posto;
        const char* matriz;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"",       "",   "Selecione algum posto de trabalho."},
        {"LASER",  "",   "Selecione alguma matriz."},
        {"LASER",  "M1", nullptr},
        {"LASER",  "M1", "Esse posto já tem essa matriz."},
        {"PRENSA", "M1", nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.posto) + "/" + c.matriz);
        posto.setCodigo(QLatin1String(c.posto));
        matriz.setCodigo(QLatin1String(c.matriz));
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', autoitempt, par1, codmz), ' ' ORDER BY auto) FROM caditemorc"
                    " WHERE tipo = 'MZ'"),
              QStringLiteral("%1:LASER:M1 %1:PRENSA:M1").arg(corte));
    ASSERT_EQ(mz.model()->rowCount(), 2);
    auto* modelo = static_cast<ModeloLinhas*>(mz.model());
    EXPECT_EQ(modelo->Valor(0, "Posto").toString(), "LASER FIBRA");
    EXPECT_EQ(modelo->Valor(0, "Referencia").toString(), "MD-1");
    EXPECT_EQ(posto.Codigo(), "") << "the lookups are cleared after each addition";
    // The other operation has none.
    grade.setCurrentIndex(grade.model()->index(1, 1));
    EXPECT_EQ(mz.model()->rowCount(), 0);
    grade.setCurrentIndex(grade.model()->index(0, 1));
    t.Captura("FrmFichaMtzOpe", TelaTeste::Tamanho::Atual);
    // Delete asks; No keeps the die.
    mz.setCurrentIndex(mz.model()->index(0, 1));
    t.Responde("Deseja realmente excluir essa matriz desse posto de trabalho?", R::Nao);
    QTest::keyClick(&mz, Qt::Key_Delete);
    EXPECT_EQ(Conta("caditemorc", "tipo = 'MZ'"), 2);
    t.Responde("Deseja realmente excluir essa matriz desse posto de trabalho?", R::Sim);
    QTest::keyClick(&mz, Qt::Key_Delete);
    EXPECT_EQ(Conta("caditemorc", "tipo = 'MZ'"), 1);
    EXPECT_EQ(mz.model()->rowCount(), 1);
    t.Mensagens();
    // Without the right the dies are seen, not changed.
    FrmFichaMtzOpe leitura(ctx->ctx);
    leitura.NrFicha = 100;
    TelaTeste l(leitura, *ctx);
    leitura.show();
    EXPECT_EQ(l.Controle<QTableView>("DBGridPTMZ").model()->rowCount(), 1);
    EXPECT_FALSE(l.Controle<QTableView>("DBGridPTMZ").isEnabled());
    EXPECT_FALSE(l.Controle<QGroupBox>("FrmPostoMatriz").isEnabled());
}

} // namespace
