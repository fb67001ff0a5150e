// The material-link dialogs: which material lines an operation consumes (a position's sequence or
// a sheet's operation line), and the stock-transfer links of a position's sequences with the
// order's locations, its lists filled by the test's own scripts.
#include "ApoioTesteFrmPos.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/telas/FrmCadSeqLK.h"
#include "serviceorders/telas/FrmDefineMaterial.h"
#include "sheets/ServicosFicha.h"
#include "sheets/gabaritos/SementesGabaritos.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using testkit::TelaTeste;

namespace {

// Every test gets one order with one position and two sequences, 10 at RA and 20 at RB, and adds
// the material lines it needs. A dialog is built by Dialogo from named properties, wrapped in a
// TelaTeste to be driven, and judged by its list text and by the rows it writes. The derived
// fixture further down adds stock locations, links and list scripts on top of the same order.
class Ligacoes : public FormPos {
protected:
    void SetUp() override
    {
        FormPos::SetUp();
        PostoAtivo("RA", 1, {{"empresa", 1}});
        PostoAtivo("RB", 1, {{"empresa", 1}});
        Sql("UPDATE cadposto SET descricao = 'CORTE' WHERE codigo = 'RA'");
        Sql("UPDATE cadposto SET descricao = 'DOBRA' WHERE codigo = 'RB'");
        // Both parameters get a known starting value, and tests that depend on the other value set
        // it before opening the dialog.
        Parametros({{"AnaliseProd", 0}, {"BloqOSItemSeqConcluida", 1}});
        os = Ordem({{"situacao", 1}});
        pos = Posicao(os, 0, "1", "SUPORTE");
        // These hold the row ids of the sequences, not the numbers 10 and 20. Links in
        // cadositem.programa and cadseqlk.autoseq use the ids.
        s10 = f->Sequencia(pos, 10, "RA");
        s20 = f->Sequencia(pos, 20, "RB");
    }
    // programa is the id of the sequence that consumes the line; a null QVariant leaves the line
    // linked to none.
    int Material(const char* codigo, const QVariant& programa)
    {
        return f->Insere("cadositem", {{"autopos", pos}, {"codigo", codigo}, {"quant", 1}, {"programa", programa}})
            .toInt();
    }
    // The list as "key:column|column" by row.
    static QString Lista(QTreeWidget& l)
    {
        QStringList r;
        for (int i = 0; i < l.topLevelItemCount(); ++i) {
            QStringList c;
            // Empty columns are kept, so an unlinked line ends in two bars, as in "K5:MP1|CHAPA
            // 3MM||".
            for (int k = 0; k < l.columnCount(); ++k)
                c << l.topLevelItem(i)->text(k);
            // Rows without a ListViewVB key fall back to the data stored under Qt::UserRole in the
            // first column.
            const QString chave = ListViewVB::Chave(l.topLevelItem(i));
            r << (chave.isEmpty() ? l.topLevelItem(i)->data(0, Qt::UserRole).toString() : chave) + ":" + c.join('|');
        }
        return r.join(' ');
    }
    // Builds the dialog, sets its properties and only then shows it, so they are in place when it
    // appears. The keys must match the property names of F, since setProperty accepts an unknown
    // name without an error here. The caller owns the dialog and declares it before the TelaTeste
    // that refers to it, so it is destroyed after it.
    template <class F>
    std::unique_ptr<F> Dialogo(const QVariantMap& propriedades)
    {
        auto d = std::make_unique<F>(ctx->ctx);
        // A QVariantMap is walked in key order, not in the order written by the caller: Alterar,
        // AutoItemPT, Ficha, Posto, then isOS. The property setters must not rely on another
        // order.
        for (auto it = propriedades.cbegin(); it != propriedades.cend(); ++it)
            d->setProperty(qPrintable(it.key()), it.value());
        d->show();
        return d;
    }
    int os = 0, pos = 0, s10 = 0, s20 = 0;
};

// ---------------------------------------------------------------- FrmDefineMaterial

TEST_F(Ligacoes, DefineMaterialDaSequencia)
{
    // The three starting states: linked to nothing, linked to the other sequence, and already
    // linked to the one being edited.
    const int livre = Material("MP1", QVariant());
    const int outra = Material("MP2", s20);
    const int desta = Material("P3", s10);
    // With isOS true, Ficha carries the position id and AutoItemPT the sequence id. In sheet mode
    // the same two properties carry the sheet number and the id of its operation line.
    auto d = Dialogo<FrmDefineMaterial>(
        {{"isOS", true}, {"Alterar", true}, {"Ficha", pos}, {"Posto", "RA"}, {"AutoItemPT", s10}});
    TelaTeste t(*d, *ctx);
    EXPECT_EQ(t.Form().windowTitle(), "Define Material que será consumido no Posto ");
    EXPECT_EQ(t.Texto("LblOpe"), "Operação: CORTE");
    auto& lista = t.Controle<QTreeWidget>("LV1");
    // After code and description come the workstation description and the number of the linked
    // sequence, so MP2, linked to s20, shows DOBRA and 20.
    EXPECT_EQ(Lista(lista),
              QStringLiteral("K%1:MP1|CHAPA 3MM|| K%2:MP2|CHAPA 5MM|DOBRA|20 K%3:P3|TAMPA|CORTE|10")
                  .arg(livre)
                  .arg(outra)
                  .arg(desta));
    EXPECT_EQ(lista.topLevelItem(0)->foreground(0).color(), QColor(Qt::red)) << "a line linked to no operation";
    EXPECT_NE(lista.topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    // Nothing starts ticked, not even P3, which is already linked to this sequence. Ticks mean
    // what to link now, not what is linked.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lista.topLevelItem(i)->checkState(0), Qt::Unchecked);

    // F2 ticks all, F3 inverts: the red line and the other sequence's line stay ticked
    t.Tecla("LV1", Qt::Key_F2);
    lista.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    lista.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // F2 gives ticks 1 1 1, the two lines above leave 0 0 1, and inverting gives 1 1 0.
    t.Tecla("LV1", Qt::Key_F3);
    EXPECT_EQ(lista.topLevelItem(2)->checkState(0), Qt::Unchecked);
    t.Clica("CmdDefinir");
    EXPECT_FALSE(t.Aberta());
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT programa FROM cadositem WHERE auto IN (?, ?, ?) ORDER BY codigo", {livre, outra, desta}),
              QStringLiteral("%1 %1 %1").arg(s10))
        << "the red line linked, the other sequence's moved here, the unticked one kept";

    // an unticked line keeps whatever it has, even another sequence
    Sql("UPDATE cadositem SET programa = ? WHERE auto = ?", {s20, desta});
    // In the first round P3 already had s10, so keeping it and rewriting it looked alike. With s20
    // in place, a save that touched unticked lines would show.
    auto d2 = Dialogo<FrmDefineMaterial>(
        {{"isOS", true}, {"Alterar", true}, {"Ficha", pos}, {"Posto", "RA"}, {"AutoItemPT", s10}});
    TelaTeste t2(*d2, *ctx);
    t2.Clica("CmdDefinir");
    EXPECT_EQ(Valor("SELECT programa FROM cadositem WHERE auto = ?", {desta}).toInt(), s20);
}

TEST_F(Ligacoes, DefineMaterialSemPermissao)
{
    const int livre = Material("MP1", QVariant());
    auto d = Dialogo<FrmDefineMaterial>(
        {{"isOS", true}, {"Alterar", false}, {"Ficha", pos}, {"Posto", "RA"}, {"AutoItemPT", s10}});
    TelaTeste t(*d, *ctx);
    // The line is ticked so that there is something to write; otherwise the null check below would
    // hold even without the refusal.
    t.Tecla("LV1", Qt::Key_F2);
    t.Clica("CmdDefinir");
    EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_TRUE(t.Aberta());
    EXPECT_TRUE(Valor("SELECT programa FROM cadositem WHERE auto = ?", {livre}).isNull());
    t.Clica("CmdSair");
    EXPECT_FALSE(t.Aberta());
}

TEST_F(Ligacoes, DefineMaterialDaFichaComProjeto)
{
    // The test inserts fixed ids, so rows left by an earlier run would collide with them. The
    // project items, which point to both sheets and projects, go first.
    for (const char* sql :
         {"DELETE FROM cadprojetoorc WHERE nrorc IN (9200, 9201)", "DELETE FROM caditemorc WHERE nrorc IN (9200, 9201)",
          "DELETE FROM cadficha WHERE nrorc IN (9200, 9201)",
          "DELETE FROM cadprojeto WHERE id_projeto IN (9200, 9201)"})
        Sql(sql);
    Sql("INSERT INTO cadficha (nrorc, codpro) VALUES (9200, 'P1'), (9201, 'P2')");
    // The sheet's two operations: par1 holds the workstation and par10 the number shown in the
    // list's last column, so a line linked to 920002 reads DOBRA and 20.
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par10) VALUES"
        " (920001, 9200, 'PT', 'RA', 10), (920002, 9200, 'PT', 'RB', 20)");
    // One material is linked to the other operation and one to none. The additional PT row checks
    // that operation lines stay out of the material list.
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, autoitempt) VALUES"
        " (920011, 9200, 'MP', 'MP1', 920002), (920012, 9200, 'AG', 'MP2', NULL), (920013, 9200, 'PT', 'RB', NULL)");
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (9200), (9201)");
    // Both projects have sheet 9200 as root and 9201 below it, so the choice of root matters: root
    // 920200 leads to item 920201, while 920100 would lead to 920101.
    Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai) VALUES (920100, 9200, 9200, 0),"
        " (920101, 9200, 9201, 920100), (920200, 9201, 9200, 0), (920201, 9201, 9201, 920200)");
    const QVariantMap propriedades{{"isOS", false},
                                   {"Alterar", true},
                                   {"Ficha", 9200},
                                   {"Posto", "RA"},
                                   {"AutoItemPT", 920001}};
    {
        // The braces end this dialog before the parameter changes. The second one is opened with
        // the same properties, so only AnaliseProd can explain the additional row.
        auto d = Dialogo<FrmDefineMaterial>(propriedades);
        TelaTeste t(*d, *ctx);
        EXPECT_EQ(Lista(t.Controle<QTreeWidget>("LV1")), "K920011:MP1|CHAPA 3MM|DOBRA|20 K920012:MP2|CHAPA 5MM||")
            << "without AnaliseProd, the sheet's own lines only";
    }
    Parametros({{"AnaliseProd", 1}});
    auto d = Dialogo<FrmDefineMaterial>(propriedades);
    TelaTeste t(*d, *ctx);
    auto& lista = t.Controle<QTreeWidget>("LV1");
    // The prefix tells which table the id belongs to: K for caditemorc.auto, P for
    // cadprojetoorc.id_proorc.
    EXPECT_EQ(Lista(lista), "K920011:MP1|CHAPA 3MM|DOBRA|20 K920012:MP2|CHAPA 5MM|| P920201:P2|BASE||")
        << "the items under the newest project root follow, keyed P";
    EXPECT_EQ(lista.topLevelItem(2)->foreground(0).color(), QColor(192, 192, 192));
    t.Tecla("LV1", Qt::Key_F2);
    t.Clica("CmdDefinir");
    // 920011 moves over from operation 920002 and 920012 gets its first link.
    EXPECT_EQ(Linhas("SELECT auto, autoitempt FROM caditemorc WHERE nrorc = 9200 AND tipo <> 'PT' ORDER BY auto"),
              "920011/920001 920012/920001");
    // Only the listed project item is written; 920101, under the older root, keeps its null,
    // printed as 0.
    EXPECT_EQ(Linhas("SELECT id_proorc, coalesce(autoitempt, 0) FROM cadprojetoorc WHERE pai <> 0 ORDER BY id_proorc"),
              "920101/0 920201/920001");

    // the sheet editor's "Define Material" opens the same dialog in sheet mode
    RegistraServiceorders(ctx->ctx);
    auto* servico = ctx->ctx.Servicos().Procura<DefinicaoMaterialFicha>();
    ASSERT_NE(servico, nullptr);
    QString operacao;
    // The watcher is set before the call that opens the dialog, and its callback both reads the
    // label and leaves through CmdSair. The label is copied out because the dialog is closed by
    // the time it is compared.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmDefineMaterial", [&](TelaTeste& dm) {
        operacao = dm.Texto("LblOpe");
        dm.Clica("CmdSair");
    });
    // Operation 920002 belongs to RB, so DOBRA in the label shows that the arguments reach the
    // dialog.
    servico->DefineMaterial(nullptr, true, false, 9200, 920002, "RB");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(operacao, "Operação: DOBRA");
}

// ---------------------------------------------------------------- FrmCadSeqLK

class LigacoesLK : public Ligacoes {
protected:
    // The base runs first because Material needs the position it creates.
    void SetUp() override
    {
        Ligacoes::SetUp();
        Sql("DELETE FROM cadseqlk");
        Sql("DELETE FROM cadlocest WHERE idlocal IN (9911, 9912, 9913)");
        // Only 9912 is both an entry location and in company 1. 9911 fails on the entry flag and
        // 9913 on the company, so a default that ignored either condition could pick the wrong
        // one.
        Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa, entradalocest) VALUES"
            " (9911, 'LINHA', 1, 0), (9912, 'ALMOX', 1, 1), (9913, 'OUTRA EMPRESA', 2, 1)");
        a = Material("MP1", QVariant());
        b = Material("MP2", QVariant());
    }
    // Links go before the locations they name, and both before the base cleans up.
    void TearDown() override
    {
        Sql("DELETE FROM cadseqlk");
        Sql("DELETE FROM cadlocest WHERE idlocal IN (9911, 9912, 9913)");
        Ligacoes::TearDown();
    }
    // Stores one script per list: 2080 for the sequences, 2081 for the lines still free, 2082 for
    // the existing links. It must run before the dialog opens, because opening already fills the
    // lists. Each row key is "K" plus a row id, and the last two scripts read the chosen
    // sequence's id from Col(1).
    void Scripts()
    {
        clsScript s(&ctx->ctx);
        s.SalvaScript(2080,
                      "LvPT.ListItems.Clear\n"
                      "Set rs = DadosADO.CarregaObjeto(\"Select Auto, Sequencia From CadSeq Where Posicao = \" & "
                      "CLng(Posicao) & \" Order By Sequencia\")\n"
                      "Do While Not rs.EOF\n"
                      "  Set it = LvPT.ListItems.Add(, \"K\" & rs(\"Auto\"), CStr(rs(\"Sequencia\")))\n"
                      "  rs.MoveNext\n"
                      "Loop\n");
        // Free means not linked to the chosen sequence, so a line linked to s10 is still offered
        // under s20. The script also adds a row whose key holds no number, which gives every fill
        // one row that cannot be linked.
        s.SalvaScript(2081,
                      "LvAG.ListItems.Clear\n"
                      "Set rs = DadosADO.CarregaObjeto(\"Select i.Auto, i.Codigo From CadOSItem i Where i.AutoPos = \" "
                      "& CLng(Posicao) & \" And Not Exists (Select 1 From CadSeqLK k Where k.AutoOSItem = i.Auto "
                      "And k.AutoSeq = \" & CLng(Col(1)) & \") Order By i.Codigo\")\n"
                      "Do While Not rs.EOF\n"
                      "  Set it = LvAG.ListItems.Add(, \"K\" & rs(\"Auto\"), CStr(rs(\"Codigo\")))\n"
                      "  rs.MoveNext\n"
                      "Loop\n"
                      "Set it = LvAG.ListItems.Add(, \"Kx1\", \"MALFORMADA\")\n");
        // Shows the location ids in the text, so "MP1/9912/9911" is MP1 from 9912 to 9911.
        s.SalvaScript(
            2082,
            "LvLK.ListItems.Clear\n"
            "Set rs = DadosADO.CarregaObjeto(\"Select k.Auto, i.Codigo, k.idLocalOrigem As O, "
            "k.idLocalDestino As D From CadSeqLK k Join CadOSItem i On i.Auto = k.AutoOSItem Where "
            "k.AutoSeq = \" & CLng(Col(1)) & \" Order By i.Codigo\")\n"
            "Do While Not rs.EOF\n"
            "  Set it = LvLK.ListItems.Add(, \"K\" & rs(\"Auto\"), rs(\"Codigo\") & \"/\" & rs(\"O\") & \"/\" & "
            "rs(\"D\"))\n"
            "  rs.MoveNext\n"
            "Loop\n");
    }
    // Picks one row as a user would, dropping earlier selections. The row must exist, because
    // topLevelItem returns null past the end.
    static void Escolhe(TelaTeste& t, const char* lista, int linha)
    {
        auto& l = t.Controle<QTreeWidget>(QString::fromLatin1(lista));
        l.clearSelection();
        l.setCurrentItem(l.topLevelItem(linha));
        l.topLevelItem(linha)->setSelected(true);
        // Qt emits itemClicked for real mouse clicks only, so selecting a row from code would not
        // reach a handler of that signal.
        Q_EMIT l.itemClicked(l.topLevelItem(linha), 0);
    }
    // Keeps just the key and first column, such as "K12:MP1", so the check does not depend on the
    // other columns.
    static QString Chaves(TelaTeste& t, const char* lista)
    {
        auto& l = t.Controle<QTreeWidget>(QString::fromLatin1(lista));
        QStringList r;
        for (int i = 0; i < l.topLevelItemCount(); ++i)
            r << ListViewVB::Chave(l.topLevelItem(i)) + ":" + l.topLevelItem(i)->text(0);
        return r.join(' ');
    }
    int a = 0, b = 0;
};

TEST_F(LigacoesLK, SemScriptsAsListasFicamVazias)
{
    clsScript s(&ctx->ctx);
    // Deleting the stored script is not enough if its text was cached earlier, so the cache entry
    // is overwritten as well.
    for (int id : {2080, 2081, 2082}) {
        s.DeletaScript(id);
        s.GuardaNoCache(id, QString());
    }
    auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
    TelaTeste t(*d, *ctx);
    EXPECT_EQ(t.Form().windowTitle(), "Liga sequencias aos agregados.");
    for (const char* l : {"LvPT", "LvAG", "LvLK"})
        EXPECT_EQ(t.Controle<QTreeWidget>(l).topLevelItemCount(), 0) << l;
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(LigacoesLK, LigaEDesligaComLocais)
{
    Scripts();
    auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
    TelaTeste t(*d, *ctx);
    EXPECT_EQ(Chaves(t, "LvPT"), QStringLiteral("K%1:10 K%2:20").arg(s10).arg(s20));
    // No row was clicked yet: opening the dialog selects the first sequence and fills the other
    // lists for it.
    EXPECT_EQ(Chaves(t, "LvAG"), QStringLiteral("K%1:MP1 K%2:MP2 Kx1:MALFORMADA").arg(a).arg(b))
        << "the first sequence is the selected one";
    EXPECT_EQ(t.Controle<CtrlText>("CtrlOrigem").Codigo(), "9912") << "the company's entry location";
    EXPECT_EQ(t.Controle<CtrlText>("CtrlDestino").Codigo(), "9912");
    EXPECT_TRUE(t.Controle<QPushButton>("CmdAdd").isEnabled());

    // MP1 with origin and destination, then MP2 without an origin; the malformed key is ignored
    t.Controle<CtrlText>("CtrlDestino").setCodigo("9911");
    Escolhe(t, "LvAG", 0);
    // Added after Escolhe, which clears the selection. Two rows are now selected, but only the one
    // with a valid key becomes a link.
    t.Controle<QTreeWidget>("LvAG").topLevelItem(2)->setSelected(true);
    t.Clica("CmdAdd");
    EXPECT_EQ(Chaves(t, "LvAG"), QStringLiteral("K%1:MP2 Kx1:MALFORMADA").arg(b));
    t.Controle<CtrlText>("CtrlOrigem").Clear();
    // MP1 has left the list, so row 0 is now MP2.
    Escolhe(t, "LvAG", 0);
    t.Clica("CmdAdd");
    // The destination 9911 stays in its lookup between the two clicks, while the cleared origin is
    // stored as null and printed as 0.
    EXPECT_EQ(Linhas("SELECT autoseq, autoositem, coalesce(idlocalorigem, 0), coalesce(idlocaldestino, 0)"
                     " FROM cadseqlk ORDER BY auto"),
              QStringLiteral("%1/%2/9912/9911 %1/%3/0/9911").arg(s10).arg(a).arg(b));
    EXPECT_EQ(t.Controle<QTreeWidget>("LvLK").topLevelItemCount(), 2);
    EXPECT_EQ(t.Controle<QTreeWidget>("LvLK").topLevelItem(0)->text(0), "MP1/9912/9911");

    // the other sequence has its own lists; removing a link of the first frees its line again
    Escolhe(t, "LvPT", 1);
    EXPECT_EQ(t.Controle<QTreeWidget>("LvLK").topLevelItemCount(), 0);
    // Back to the first sequence, whose links are listed by code, so row 0 is the one for MP1.
    Escolhe(t, "LvPT", 0);
    Escolhe(t, "LvLK", 0);
    t.Clica("CmdMinus");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqlk WHERE autoositem = ?", {a}).toInt(), 0);
    // MP2 is still linked to this sequence and therefore stays out of the free lines.
    EXPECT_EQ(Chaves(t, "LvAG"), QStringLiteral("K%1:MP1 Kx1:MALFORMADA").arg(a));
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(LigacoesLK, OrdemCanceladaOuConcluidaSoMostra)
{
    Scripts();
    for (int situacao : {2, 3}) {
        // The state is changed before the dialog is created, so each pass opens on an order
        // already in that state.
        Sql("UPDATE cados SET situacao = ? WHERE nrserv = ?", {situacao, os});
        auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
        TelaTeste t(*d, *ctx);
        // -1 checks the buttons right after opening, without a click. The clicks on 1 and 0 then
        // check that choosing a sequence does not enable them again.
        for (int linha : {-1, 1, 0}) {
            if (linha >= 0)
                Escolhe(t, "LvPT", linha);
            for (const char* botao : {"CmdAdd", "CmdMinus", "CmdDefinir"})
                EXPECT_FALSE(t.Controle<QPushButton>(botao).isEnabled()) << situacao << botao << linha;
        }
        // MP1, MP2 and the row with the malformed key.
        EXPECT_EQ(t.Controle<QTreeWidget>("LvAG").topLevelItemCount(), 3) << "the lists still fill";
    }
}

TEST_F(LigacoesLK, SequenciaConcluidaBloqueiaComOParametro)
{
    Scripts();
    // Only the second sequence is concluded, so the first one serves as the comparison inside the
    // same dialog.
    Sql("UPDATE cadseq SET concluido = 1 WHERE auto = ?", {s20});
    for (int bloqueia : {1, 0}) {
        Parametros({{"BloqOSItemSeqConcluida", bloqueia}});
        auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
        TelaTeste t(*d, *ctx);
        Escolhe(t, "LvPT", 1);
        EXPECT_EQ(t.Controle<QPushButton>("CmdAdd").isEnabled(), bloqueia == 0) << bloqueia;
        EXPECT_EQ(t.Controle<QPushButton>("CmdMinus").isEnabled(), bloqueia == 0) << bloqueia;
        // Returning to the open sequence must enable the buttons whatever the parameter says, so
        // their state has to be worked out again at every choice.
        Escolhe(t, "LvPT", 0);
        EXPECT_TRUE(t.Controle<QPushButton>("CmdAdd").isEnabled());
        EXPECT_TRUE(t.Controle<QPushButton>("CmdMinus").isEnabled());
    }
}

TEST_F(LigacoesLK, DefinirLocaisDaOrdem)
{
    Scripts();
    // The two locations belong to the order, not to a link, so they are preset on its row and
    // should appear when the dialog opens.
    Sql("UPDATE cados SET id_localdestinoacabado = 9911, id_localbaixamaterial = 9912 WHERE nrserv = ?", {os});
    {
        auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
        TelaTeste t(*d, *ctx);
        EXPECT_EQ(t.Controle<CtrlText>("CtrlDestinoAca").Codigo(), "9911");
        EXPECT_EQ(t.Controle<CtrlText>("CtrlBaixa").Codigo(), "9912");
        t.Controle<CtrlText>("CtrlDestinoAca").setCodigo("9912");
        t.Controle<CtrlText>("CtrlBaixa").Clear();
        t.Clica("CmdDefinir");
        EXPECT_FALSE(t.Aberta());
    }
    // One location was replaced and the other cleared; coalesce prints the null as 0, hence
    // "9912/0".
    EXPECT_EQ(Linhas("SELECT coalesce(id_localdestinoacabado, 0), coalesce(id_localbaixamaterial, 0) FROM cados"
                     " WHERE nrserv = ?",
                     {os}),
              "9912/0");
    // A new dialog starts from the saved 9912, so this round clears the location that the first
    // round had set.
    auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
    TelaTeste t(*d, *ctx);
    t.Controle<CtrlText>("CtrlDestinoAca").Clear();
    t.Clica("CmdDefinir");
    EXPECT_EQ(Linhas("SELECT coalesce(id_localdestinoacabado, 0), coalesce(id_localbaixamaterial, 0) FROM cados"
                     " WHERE nrserv = ?",
                     {os}),
              "0/0")
        << "empty lookups write null";
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

TEST_F(LigacoesLK, PegaID)
{
    struct Caso {
        const char* chave;
        qint32 id;
    };
    // The first character is dropped, whether K or P, and the rest must be plain digits: "K12"
    // gives 12, while a letter, sign or space gives 0. 99999999999 is beyond the 32-bit maximum of
    // 2147483647 and also gives 0 instead of a wrapped id. 0 thus means no usable id.
    const Caso casos[] = {{"K12", 12}, {"P7", 7},  {"K", 0},   {"", 0},
                          {"Kx1", 0},  {"K-3", 0}, {"K 4", 0}, {"K99999999999", 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(FrmCadSeqLK::PegaID(QString::fromLatin1(c.chave)), c.id) << c.chave;
}

TEST_F(LigacoesLK, ScriptsDoSistemaECaptura)
{
    // the installation's own scripts fill the same lists
    clsScript s(&ctx->ctx);
    // Replaces the three texts before the dialog opens. A failed save ends the test, since all the
    // lists below depend on these scripts.
    for (int id : {2080, 2081, 2082})
        ASSERT_TRUE(s.SalvaScript(id, SementesGabaritos::TextoScript(QString::number(id)))) << id;
    // The link is written straight to the table, so the lists are checked without going through
    // CmdAdd.
    f->Insere("cadseqlk", {{"autoseq", s10}, {"autoositem", b}, {"idlocalorigem", 9912}, {"idlocaldestino", 9911}});
    auto d = Dialogo<FrmCadSeqLK>({{"Posicao", pos}});
    TelaTeste t(*d, *ctx);
    auto& seqs = t.Controle<QTreeWidget>("LvPT");
    EXPECT_EQ(seqs.headerItem()->text(0) + "|" + seqs.headerItem()->text(2), "Sequencia|Posto");
    EXPECT_EQ(Chaves(t, "LvPT"), QStringLiteral("K%1:10 K%2:20").arg(s10).arg(s20));
    // MP2 is already linked and the malformed row exists only in the test's own script, so MP1 is
    // the single entry.
    EXPECT_EQ(Chaves(t, "LvAG"), QStringLiteral("K%1:MP1").arg(a));
    // These scripts show location names where the test's own show ids: ALMOX is 9912 and LINHA is
    // 9911. The query needs no filter because the table holds just this one link.
    EXPECT_EQ(Lista(t.Controle<QTreeWidget>("LvLK")),
              QStringLiteral("K%1:MP2|CHAPA 5MM|ALMOX|LINHA").arg(Valor("SELECT auto FROM cadseqlk").toInt()));
    t.Captura("FrmCadSeqLK");
}

} // namespace
