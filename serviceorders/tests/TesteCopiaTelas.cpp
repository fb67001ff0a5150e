// Header copies, rework orders, the tree paste and the copy screen.
#include "ApoioTesteOS.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/telas/DireitosFormularios.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/telas/FrmCopOS.h"
#include "serviceorders/telas/FrmCopia.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>

using testkit::TelaTeste;

namespace {

// A source order: the root "SUPORTE" (4 pieces) with a child "CHAPA" (8, 2 a piece) and its child
// "FURO"; steps on a laser and on the expedition; a material line and a dimension on the child.
class CopiaTelas : public SuiteModuloOS {
protected:
    // Builds the source order that the tests copy from. The tables are emptied first because
    // several tests expect exact counts and a first reference of RNC-000001, which a leftover
    // order could shift.
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already use f, ctx and semente, which
        // this class does not declare itself.
        SuiteModuloOS::SetUp();
        // Detail tables come before the tables they hang from, with the orders last, so that a
        // delete does not meet rows still pointing at what it removes.
        for (const char* t : {"CadAltDad", "CadAlt", "CadScript", "CadSeqLK", "CadSeqCampos", "CadExe", "CadSeq",
                              "CadOSItem", "CadPosDim", "CadPos", "CadPedItem", "CadPed", "CadOS"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Companies and customers are not among the tables cleared above, so the rows may already
        // be there from an earlier test; the conflict clause lets the insert pass over them.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'CLIENTE A', 1) ON CONFLICT DO NOTHING");
        Produto("CH-1");
        PostoAtivo("LASER", 4);
        PostoAtivo("EXPED", 2);
        Parametros({{"ultos", QVariant()}});
        // The state fields are set to values other than 0 on purpose: TresCopiasDoCabecalho can
        // then tell a field that was reset (qtdentregue 3 becomes 0) from one that was carried
        // over (externo, ordem, obs).
        origem = f->Ordem({{"situacao", 1},
                           {"cliente", 10},
                           {"externo", "EXT-77"},
                           {"ordem", "PED-9"},
                           {"matriz", 1},
                           {"imprimida", 1},
                           {"qtdentregue", 3},
                           {"obs", "original"}});
        // The quantities agree down the tree: 4 at the root, 4 x 2 = 8 for CHAPA, 8 x 1 = 8 for
        // FURO. The expected values in the tests are worked out from the per-piece numbers 2 and
        // 1, so changing them here changes those trees too.
        raiz = Posicao(origem, 0, "1", "SUPORTE", 4, 4, {{"bruta", "DES-R"}, {"revisao", "A"}});
        filho = Posicao(origem, raiz, "1.1", "CHAPA", 8, 2, {{"bruta", "DES-C"}, {"revisao", "B"}});
        neto = Posicao(origem, filho, "1.1.1", "FURO", 8, 1);
        f->Sequencia(raiz, 10, "LASER");
        // The EXPED steps are what separates the two kinds of copy: rework orders drop them, while
        // CopiaPosicoes and the screen's CmdAdi keep them.
        f->Sequencia(raiz, 20, "EXPED");
        f->Sequencia(filho, 10, "LASER");
        f->Sequencia(filho, 20, "EXPED");
        // The material line hangs on CHAPA alone, so a copied branch that starts at CHAPA must
        // bring exactly one cadositem row.
        f->Insere("cadositem", {{"autopos", filho}, {"codigo", "CH-1"}, {"quant", 1.5}});
        f->Insere("cadposdim", {{"autopos", filho}, {"item", 1}, {"especificacao", "Largura 200"}});
        ctx->ctx.NomeUsuario = "PLANEJADOR";
        // MnCopiaOS is the right the copy screens go by. Tests about other rights put their own
        // group in GrupoUsuario before opening a screen.
        ctx->ctx.GrupoUsuario = semente->Grupo("Copias", {testkit::Direito("MnCopiaOS")});
    }
    // Forms still open are deleted before the base fixture is torn down, so that none of them
    // outlives what the base then takes apart. They are recognised by the "Frm" at the start of
    // their object name.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("Frm")))
                delete w;
        SuiteModuloOS::TearDown();
    }
    // Inserts one position and returns its key; pai is 0 for a position at the top. The map is
    // taken by value, so the three keys added here stay out of the caller's map, and they replace
    // entries of the same name in it.
    int Posicao(int nrserv, int pai, const QString& hierarquia, const QString& descricao, double quant, double qtdunit,
                QVariantMap campos = {})
    {
        campos.insert("hierarquia", hierarquia);
        campos.insert("descricao", descricao);
        campos.insert("qtdunit", qtdunit);
        const int p = f->Posicao(nrserv, pai, quant, campos);
        // posicao has to hold the row's own key, which is known only once the row has been
        // inserted.
        Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {p});
        return p;
    }
    // The order's positions: path, description and quantity, then its steps' workstations.
    QString Arvore(int nrserv)
    {
        // Gives a whole order as one string, so that a single comparison covers paths, quantities
        // and steps: "1/CHAPA/5 1.1/FURO/5 | CHAPA/LASER" is two positions and one step. An order
        // without positions gives " | ". Both queries are sorted, since the comparison depends on
        // the row order.
        return Linhas("SELECT hierarquia, descricao, quant FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {nrserv})
            + " | "
            + Linhas("SELECT p.descricao, s.posto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                     " WHERE s.nrserv = ? ORDER BY p.hierarquia, s.sequencia",
                     {nrserv});
    }
    // Lists the node texts in tree order. The indent tells only a top node from the rest: a
    // grandchild gets the same two spaces as a child, so "1.1.1 - FURO" is expected at the depth
    // of "1.1 - CHAPA".
    static QStringList Nos(const QTreeWidget& arvore)
    {
        QStringList r;
        // The iterator takes a non-const tree, hence the cast; the loop only reads.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&arvore)); *it; ++it)
            r << QString((*it)->parent() ? "  " : "") + (*it)->text(0);
        return r;
    }
    // Makes the node with this position key current. It reads the key as a plain number, which
    // fits the copy screen's trees; the positions editor stores "K" plus the key and needs its own
    // search. Without a match the selection stays as it was.
    static void Seleciona(TelaTeste& tela, const char* arvore, int posicao)
    {
        auto& t = tela.Controle<QTreeWidget>(arvore);
        for (QTreeWidgetItemIterator it(&t); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == posicao)
                t.setCurrentItem(*it);
    }
    // shown active, so leaving a box is seen
    TelaTeste Abre(const char* nome = "FrmCopia")
    {
        auto tela = TelaTeste::Abre(*ctx, nome, {RegistraServiceorders});
        tela.Mostra();
        return tela;
    }
    // Types into a box and leaves it with Tab, because the screen looks the order up when the box
    // is left; pending events are then run so that the trees are filled on return. Not to be
    // confused with tela.Informa, which prepares the answer to an input prompt.
    static void Informa(TelaTeste& tela, const char* caixa, const QString& texto)
    {
        tela.Digita(caixa, texto);
        tela.Tecla(caixa, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void Script(int id, const QString& fonte)
    {
        Sql("INSERT INTO cadscript (id_script, fonte) VALUES (?, ?)", {id, fonte});
    }
    using SuiteModuloOS::Linhas;
    void Sql(const QString& sql, const QVariantList& valores = {}) { f->Sql(sql, valores); }
    // Keys of the source order and its three positions, set again by SetUp for each test.
    int origem = 0, raiz = 0, filho = 0, neto = 0;
};

// The next reference is one above the highest existing number, written with six digits.
TEST_F(CopiaTelas, ProximaOrdemRNC)
{
    struct Caso {
        const char* nome;
        QStringList ordens;
        const char* proxima;
    };
    // In the second case just RNC-000009 and RNC-3 are the prefix followed by digits alone. They
    // must be compared as numbers: 9 is the highest, giving 10, whereas as text "RNC-3" would sort
    // above "RNC-000009". The third case shows that a lower-case prefix counts as well.
    const Caso casos[] = {
        {"nenhuma", {}, "RNC-000001"},
        {"só números contam", {"RNC-000009", "RNC-12a", "RNC-", "PED-50", "RNC-3"}, "RNC-000010"},
        {"minúsculas", {"rnc-000041"}, "RNC-000042"},
    };
    for (const Caso& c : casos) {
        // The source order may stay, as its PED-9 is no RNC reference; the orders of the previous
        // case must go, or their numbers would raise this one's result.
        Sql("DELETE FROM cados WHERE nrserv <> ?", {origem});
        for (const QString& o : c.ordens)
            f->Ordem({{"ordem", o}});
        EXPECT_EQ(ModuloOS::ProximaOrdemRNC(ctx->ctx), c.proxima) << c.nome;
    }
}

// Another station drawing a reference holds it until its transaction ends: the second one waits
// and takes the next.
TEST_F(CopiaTelas, DuasReferenciasAoMesmoTempo)
{
    // Set by the other thread and read by this one, hence atomic.
    std::atomic<bool> travou{false};
    // Plays the other station on a connection of its own. It takes the lock, inserts RNC-000001
    // without committing, and commits once somebody is waiting.
    testkit::Concorrente outro([this, &travou] {
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        // The two hashed names must be the same pair that ProximaOrdemRNC locks, otherwise neither
        // side would wait. The lock belongs to the transaction and goes with its COMMIT; until
        // then the inserted row is invisible to the other connection, which would draw RNC-000001
        // as well if it did not wait.
        bool ok = q.exec("BEGIN") && q.exec("SELECT pg_advisory_xact_lock(hashtext('CadOS.Ordem'), hashtext('RNC-'))")
            && q.exec("INSERT INTO cados (nrserv, ordem) VALUES (90001, 'RNC-000001')");
        // Set even when the SQL failed, so that the main thread goes on; the failure travels in ok
        // and shows up in the check on Espera.
        travou = true;
        QElapsedTimer t;
        t.start();
        // Committing before the other side is blocked would let the test pass without any waiting.
        // The limit of ten seconds keeps it from hanging when nobody comes to wait.
        while (!testkit::AlguemEsperaTrava(*d) && t.elapsed() < 10000)
            QThread::msleep(20);
        return QVariant(ok && q.exec("COMMIT"));
    });
    // Pronto ends the wait too, in case the other thread finishes without having raised the flag.
    while (!travou && !outro.Pronto())
        QThread::msleep(10);
    QString nossa;
    {
        // The reference is drawn inside a transaction because a transaction-level lock taken
        // outside one would be gone as soon as its statement ended.
        GuardaTransacao trans(*ctx->ctx.DBPrincipal);
        nossa = ModuloOS::ProximaOrdemRNC(ctx->ctx);
        trans.Confirma();
    }
    EXPECT_TRUE(outro.Espera().toBool());
    EXPECT_EQ(nossa, "RNC-000002");
}

TEST_F(CopiaTelas, TresCopiasDoCabecalho)
{
    // The return value is the number of the last copy, checked below against the highest nrserv
    // among the orders that name the source in nrservorigem. The later SELECT DISTINCT gives a
    // single row only if the three copies are alike.
    const int ultima = ModuloOS::CopiaCabecalhoOS(ctx->ctx, origem, 3, false);
    EXPECT_EQ(Linhas("SELECT count(*), max(nrserv) FROM cados WHERE nrservorigem = ?", {origem}),
              QString("3/%1").arg(ultima));
    // every column copied but the ones a copy starts afresh
    EXPECT_EQ(
        Linhas("SELECT DISTINCT situacao, matriz, imprimida, rnc, qtdentregue, coalesce(autopeditem, 0),"
               " cliente, externo, ordem, obs, data = date_trunc('day', vk_agora()) FROM cados WHERE nrservorigem = ?",
               {origem}),
        "0/0/0/0/0/0/10/EXT-77/PED-9/original/true");
    // Only the header is copied; the positions stay with the source.
    EXPECT_EQ(
        Linhas("SELECT count(*) FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE o.nrservorigem = ?", {origem}),
        "0");
    EXPECT_EQ(ModuloOS::CopiaCabecalhoOS(ctx->ctx, 424242, 2, false), 0) << "no source";
}

TEST_F(CopiaTelas, RNCDeUmaPosicaoDeTopoEDeUmFilho)
{
    // Script 1510 overwrites externo with "source>new order". Finding that text instead of EXT-77
    // proves that creating a rework order runs the script and hands it both numbers.
    Script(1510,
           "DadosADO.ExecutaComando \"UPDATE cados SET externo = '\" & Col(\"Origem\") & \">\" & Col(\"Destino\")"
           " & \"' WHERE nrserv = \" & Col(\"Destino\")");
    GuardaTransacao trans(*ctx->ctx.DBPrincipal);
    // The quantity is that of the new top position and the rest follows per piece: 6 for SUPORTE
    // gives 6 x 2 = 12 for CHAPA and 12 x 1 = 12 for FURO. The first flag copies the position
    // without its children, the second creates the order without positions.
    const int topo = ModuloOS::CriarRNC(ctx->ctx, raiz, 6, false, false);
    const int ramo = ModuloOS::CriarRNC(ctx->ctx, filho, 5, false, false);
    const int so = ModuloOS::CriarRNC(ctx->ctx, filho, 5, true, false);
    const int sem = ModuloOS::CriarRNC(ctx->ctx, filho, 5, false, true);
    trans.Confirma();
    // the whole order from the top, the branch at the top from the child, no expedition steps
    EXPECT_EQ(Arvore(topo), "1/SUPORTE/6 1.1/CHAPA/12 1.1.1/FURO/12 | SUPORTE/LASER CHAPA/LASER");
    EXPECT_EQ(Arvore(ramo), "1/CHAPA/5 1.1/FURO/5 | CHAPA/LASER");
    EXPECT_EQ(Arvore(so), "1/CHAPA/5 | CHAPA/LASER");
    EXPECT_EQ(Arvore(sem), " | ");
    // Each arg call fills the lowest markers left: the source number goes into both %1, then
    // drawing and revision into %2 and %3, then the new order into %4. Drawing and revision are
    // those of the position the rework starts from, so DES-R/A for the root and DES-C/B for CHAPA.
    const QString esperado = QString("1/Referente a O.S. %1/%2/%3/%1>%4");
    EXPECT_EQ(Linhas("SELECT rnc, obs, interno, revisao, externo FROM cados WHERE nrserv = ?", {topo}),
              esperado.arg(origem).arg("DES-R", "A").arg(topo));
    EXPECT_EQ(Linhas("SELECT rnc, obs, interno, revisao, externo FROM cados WHERE nrserv = ?", {ramo}),
              esperado.arg(origem).arg("DES-C", "B").arg(ramo));
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?", {ramo}),
              "1");
}

// CriarRNC works inside the caller's transaction and must not commit by itself. The guard here
// goes out of scope without Confirma, and header and positions have to vanish together.
TEST_F(CopiaTelas, RNCDesfeitaComATransacaoDeQuemChama)
{
    const int antes = Valor("SELECT count(*) FROM cados").toInt();
    {
        GuardaTransacao trans(*ctx->ctx.DBPrincipal);
        EXPECT_NE(ModuloOS::CriarRNC(ctx->ctx, raiz, 2, false, false), 0);
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cados").toInt(), antes);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv <> ?", {origem}).toInt(), 0);
}

// The tree paste: under a parent with its quantity, at the top with the internal-order line's,
// onto itself nothing.
TEST_F(CopiaTelas, ColarPosicaoCopiada)
{
    const int destino = f->Ordem({{"situacao", 0}});
    const int topo = Posicao(destino, 0, "1", "BASE", 3, 3);
    // Arguments are the position to copy, the new parent and the destination order. BASE has 3
    // pieces, so CHAPA becomes 3 x 2 = 6 and FURO 6 x 1 = 6, whatever quantity they had in the
    // source.
    ModuloOS::CopiaPosicoes(ctx->ctx, filho, topo, destino);
    // under a parent: the parent's quantity times each copy's own per piece
    EXPECT_EQ(Arvore(destino), "1/BASE/3 1.1/CHAPA/6 1.1.1/FURO/6 | CHAPA/LASER CHAPA/EXPED");
    // Three calls that must leave the destination at its 3 positions: a position pasted onto
    // itself, no source position, and no destination order.
    ModuloOS::CopiaPosicoes(ctx->ctx, topo, topo, destino);
    ModuloOS::CopiaPosicoes(ctx->ctx, 0, topo, destino);
    ModuloOS::CopiaPosicoes(ctx->ctx, filho, 0, 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {destino}).toInt(), 3);

    const int vazia = f->Ordem({{"situacao", 0}});
    Sql("INSERT INTO cadped (nrped) VALUES (700)");
    const int linha = f->Insere("cadpeditem", {{"nrped", 700}, {"item", 1}, {"qtdos", 7}, {"nrserv", vazia}}).toInt();
    // The order points to its internal-order line through autopeditem. With qtdos 7 there, a
    // branch pasted at the top starts at 7 instead of the 8 it had.
    Sql("UPDATE cados SET autopeditem = ? WHERE nrserv = ?", {linha, vazia});
    ModuloOS::CopiaPosicoes(ctx->ctx, filho, 0, vazia);
    EXPECT_EQ(Arvore(vazia), "1/CHAPA/7 1.1/FURO/7 | CHAPA/LASER CHAPA/EXPED");
    // Without such a line there is no quantity to take over, so the branch keeps the source's 8
    // and 8.
    const int semLinha = f->Ordem({{"situacao", 0}});
    ModuloOS::CopiaPosicoes(ctx->ctx, filho, 0, semLinha);
    EXPECT_EQ(Arvore(semLinha), "1/CHAPA/8 1.1/FURO/8 | CHAPA/LASER CHAPA/EXPED");
    // None of the pastes may put a question or a message to the user.
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});
}

// The positions editor's Ctrl+C and Ctrl+V: the branch copied under the selected position.
TEST_F(CopiaTelas, EditorDePosicoesColaACopia)
{
    ctx->ctx.GrupoUsuario = semente->Grupo("Posicoes", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    // SetUp leaves the order at situacao 1; the paste changes this same order, so it is first put
    // back to 0, the state in which orders can be altered.
    Sql("UPDATE cados SET situacao = 0 WHERE nrserv = ?", {origem});
    auto tela = TelaTeste::Abre(*ctx, "FrmPos", {RegistraFormkit, RegistraServiceorders});
    tela.Digita("Text_0", QString::number(origem));
    tela.Tecla("Text_0", Qt::Key_Return);
    QApplication::processEvents();
    auto& tv = tela.Controle<QTreeWidget>("Tv1");
    // Finds a position's node by its "K" key and gives null when there is none. It searches afresh
    // at each call because the paste refills the tree, after which pointers to the earlier nodes
    // must not be used.
    auto no = [&](int pos) {
        for (QTreeWidgetItemIterator it(&tv); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QString("K%1").arg(pos))
                return *it;
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    ASSERT_NE(no(neto), nullptr);
    tv.setCurrentItem(no(neto));
    // The copied position has to be remembered by the editor itself, since the selection moves to
    // the root before the paste.
    tela.Tecla("Tv1", Qt::Key_C, Qt::ControlModifier);
    tv.setCurrentItem(no(raiz));
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The pasted FURO takes the root's 4 x 1 = 4 pieces. It has no drawing and so sorts before
    // CHAPA, which moves from 1.1 to 1.2 and takes its own child along to 1.2.1.
    EXPECT_EQ(Linhas("SELECT hierarquia, descricao, quant FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {origem}),
              "1/SUPORTE/4 1.1/FURO/4 1.2/CHAPA/8 1.2.1/FURO/8")
        << "the paths follow the drawings, the copy without one first";
    EXPECT_NE(no(Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1.1'", {origem}).toInt()), nullptr)
        << "the tree was filled again";
}

TEST_F(CopiaTelas, TelaMostraAsDuasArvores)
{
    const int destino = f->Ordem({{"situacao", 0}});
    Posicao(destino, 0, "1", "BASE", 3, 3);
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    EXPECT_EQ(tela.Texto("LbDes"), "EXT-77");
    EXPECT_EQ(tela.Texto("LbTip"), "");
    EXPECT_EQ(Nos(tela.Controle<QTreeWidget>("TV1")), (QStringList{"1 - SUPORTE", "  1.1 - CHAPA", "  1.1.1 - FURO"}));
    // Loading an order selects its first node, so a copy has a starting position without a click.
    EXPECT_EQ(tela.Controle<QTreeWidget>("TV1").currentItem()->text(0), "1 - SUPORTE");
    Informa(tela, "text_1", QString::number(destino));
    EXPECT_EQ(Nos(tela.Controle<QTreeWidget>("TV2")), QStringList{"1 - BASE"});
    tela.Form().resize(1024, 720);
    tela.Captura("FrmCopia", TelaTeste::Tamanho::Atual);

    // An unknown number must clear the box and also the tree of the order shown before, or the
    // user could go on working on an order that the box no longer names.
    Informa(tela, "text_1", "424242");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Ordem de Serviço não cadastrada."});
    EXPECT_EQ(tela.Texto("text_1"), "");
    EXPECT_EQ(tela.Controle<QTreeWidget>("TV2").topLevelItemCount(), 0);
}

TEST_F(CopiaTelas, OrdemDeOutraEmpresa)
{
    // The group may see orders of its own company alone. For an order outside it the screen
    // answers just as for a number that does not exist, and shows none of its data.
    ctx->ctx.GrupoUsuario = semente->Grupo(90, "Filial", 2, {testkit::Direito("MnCopiaOS").SomenteEmpresa()});
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Ordem de Serviço não cadastrada."});
    EXPECT_EQ(tela.Texto("LbDes"), "");
    EXPECT_EQ(tela.Texto("text_0"), "");
    // An order of company 2 loads under the same group, which shows that the refusal came from the
    // company and not from the group's other rights.
    const int daFilial = f->Ordem({{"empresa", 2}, {"externo", "FIL"}});
    Informa(tela, "text_0", QString::number(daFilial));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("LbDes"), "FIL");
}

TEST_F(CopiaTelas, CriarOS)
{
    auto tela = Abre();
    tela.Digita("text_0", "abc");
    tela.Clica("CmdCriarOS");
    // Mensagens hands over what was shown since the last call, prompts included, so each check
    // below lists just its own step.
    EXPECT_EQ(tela.Mensagens(), QStringList{"O.S. inválida!"});
    Informa(tela, "text_0", QString::number(origem));
    // Not a number, and "1.5", which is none as the number boxes read one (never 15 orders): nothing.
    for (const char* resposta : {"dois", "1.5"}) {
        // The answer is prepared before the click that opens the prompt. The prompt alone in the
        // list means that the answer was dropped without an error and without a success message.
        tela.Informa("Informe a Quantidade de O.S. que deseja gerar apartir desta O.S.", resposta);
        tela.Clica("CmdCriarOS");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Informe a Quantidade de O.S. que deseja gerar apartir desta O.S."});
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cados WHERE nrservorigem = ?", {origem}).toInt(), 0);
    tela.Informa("Informe a Quantidade de O.S. que deseja gerar apartir desta O.S.", "3");
    tela.Clica("CmdCriarOS");
    EXPECT_EQ(
        tela.Mensagens(),
        (QStringList{"Informe a Quantidade de O.S. que deseja gerar apartir desta O.S.", "O.S. Criada com Sucesso!"}));
    EXPECT_EQ(Linhas("SELECT count(*), min(situacao), max(rnc) FROM cados WHERE nrservorigem = ?", {origem}), "3/0/0");
}

TEST_F(CopiaTelas, AdicionarEExcluirRamos)
{
    // Starts at situacao 1 to get the refusal; the same click works once the order is set to 0.
    const int destino = f->Ordem({{"situacao", 1}});
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    Informa(tela, "text_1", QString::number(destino));
    Seleciona(tela, "TV1", filho);
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A O.S. deve estar em programação para ser alterada."});
    EXPECT_EQ(Arvore(destino), " | ");

    // an empty destination takes the branch at the top with its internal-order line's quantity
    Sql("UPDATE cados SET situacao = 0 WHERE nrserv = ?", {destino});
    Sql("INSERT INTO cadped (nrped) VALUES (701)");
    const int linha = f->Insere("cadpeditem", {{"nrped", 701}, {"item", 1}, {"qtdos", 5}, {"nrserv", destino}}).toInt();
    // The internal-order line gives 5, so CHAPA enters at 5 and FURO at 5 x 1 = 5.
    Sql("UPDATE cados SET autopeditem = ? WHERE nrserv = ?", {linha, destino});
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Arvore(destino), "1/CHAPA/5 1.1/FURO/5 | CHAPA/LASER CHAPA/EXPED");
    EXPECT_EQ(Nos(tela.Controle<QTreeWidget>("TV2")), (QStringList{"1 - CHAPA", "  1.1 - FURO"}));

    // then under the destination's selected node, with the quantities it has
    Seleciona(tela, "TV1", neto);
    Seleciona(tela, "TV2", Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1.1'", {destino}).toInt());
    tela.Clica("CmdAdi");
    // FURO keeps the 8 of its source here. CopiaPosicoes under a parent would have multiplied
    // instead and given 5 x 1 = 5.
    EXPECT_EQ(Arvore(destino).section(" | ", 0, 0), "1/CHAPA/5 1.1/FURO/5 1.1.1/FURO/8");

    // a removal takes the whole branch with its steps and lines
    Seleciona(tela, "TV2", Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1.1'", {destino}).toInt());
    // Answering no must leave the 3 positions in place; the same question answered with yes
    // follows from the root.
    tela.Responde("Deseja realmente remover este item da O.S.?", Dialogos::Resposta::Nao);
    tela.Clica("CmdExc");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {destino}).toInt(), 3);
    Seleciona(tela, "TV2", Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1'", {destino}).toInt());
    tela.Responde("Deseja realmente remover este item da O.S.?", Dialogos::Resposta::Sim);
    tela.Clica("CmdExc");
    EXPECT_EQ(
        tela.Mensagens(),
        (QStringList{"Deseja realmente remover este item da O.S.?", "Deseja realmente remover este item da O.S.?"}));
    EXPECT_EQ(Arvore(destino), " | ");
    // Looks for material lines whose position no longer exists, which a removal of the positions
    // alone would leave behind.
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadositem i LEFT JOIN cadpos p ON p.auto = i.autopos WHERE p.auto IS NULL"),
              "0");
    EXPECT_EQ(tela.Controle<QTreeWidget>("TV2").topLevelItemCount(), 0);
}

TEST_F(CopiaTelas, DireitosDoDestino)
{
    // situacao is 0, so the state of the order gives no reason to refuse and the message can come
    // only from the group's BloqAltOSRNC, a right that takes permission away.
    const int destino = f->Ordem({{"situacao", 0}, {"rnc", 1}});
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem RNC",
                                           {testkit::Direito("MnCopiaOS"), testkit::Direito("BloqAltOSRNC")});
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    Informa(tela, "text_1", QString::number(destino));
    tela.Clica("CmdAdi");
    const auto caixas = tela.Caixas();
    // An assertion that stops the test, because the next lines read the first box.
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Seu nivel de acesso não tem permissão de alterar O.S.s RNC.");
    EXPECT_EQ(caixas[0].titulo, "Acesso negado");
    EXPECT_EQ(Arvore(destino), " | ");
}

TEST_F(CopiaTelas, GerarRNC)
{
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    // An empty reason ends the process before the quantity is asked for, hence just two messages.
    tela.Informa("Informe o motivo da RNC.", "");
    tela.Clica("CmdRNC");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Informe o motivo da RNC.", "Para gerar a RNC é necessário informar um motivo."}));
    for (const char* resposta : {"x", "1.5"}) { // "1.5" is no quantity 15
        tela.Informa("Informe o motivo da RNC.", "furo");
        tela.Informa("Informe a quantidade a produzir.", resposta);
        tela.Clica("CmdRNC");
        EXPECT_EQ(tela.Mensagens(),
                  (QStringList{"Informe o motivo da RNC.", "Informe a quantidade a produzir.", "Valor invalido"}));
    }
    const int antes = Valor("SELECT count(*) FROM cados").toInt();

    Seleciona(tela, "TV1", filho);
    // The quote and the percent sign must reach obs unchanged: the quote would break SQL put
    // together as text.
    tela.Informa("Informe o motivo da RNC.", "furo d'água 50%");
    tela.Informa("Informe a quantidade a produzir.", "2");
    tela.Clica("CmdRNC");
    // Order numbers rise, so the highest is the order just created.
    const int nova = Valor("SELECT max(nrserv) FROM cados").toInt();
    EXPECT_EQ(Valor("SELECT count(*) FROM cados").toInt(), antes + 1);
    EXPECT_EQ(tela.Mensagens().last(), QString("OS Nr: %1 Criada com sucesso.").arg(nova));
    EXPECT_EQ(Linhas("SELECT rnc, ordem, obs, nrservorigem FROM cados WHERE nrserv = ?", {nova}),
              QString("1/RNC-000001/Referente a O.S. %1 - furo d'água 50%/%1").arg(origem));
    // The quantity given is that of the chosen position: 2 for CHAPA and 2 x 1 for FURO.
    EXPECT_EQ(Arvore(nova), "1/CHAPA/2 1.1/FURO/2 | CHAPA/LASER");

    // from the top: the whole order, the next reference
    Seleciona(tela, "TV1", raiz);
    tela.Informa("Informe o motivo da RNC.", "solda");
    tela.Informa("Informe a quantidade a produzir.", "1");
    tela.Clica("CmdRNC");
    const int outra = Valor("SELECT max(nrserv) FROM cados").toInt();
    EXPECT_EQ(Linhas("SELECT ordem FROM cados WHERE nrserv = ?", {outra}), "RNC-000002");
    // One SUPORTE needs 1 x 2 = 2 CHAPA and 2 x 1 = 2 FURO; the source's own 4 pieces play no
    // part.
    EXPECT_EQ(Arvore(outra), "1/SUPORTE/1 1.1/CHAPA/2 1.1.1/FURO/2 | SUPORTE/LASER CHAPA/LASER");
}

// A rework order whose copy does not finish (its quantity box cancelled, a copied row refused by
// the server) leaves nothing: no header, no reference used up, no success message.
TEST_F(CopiaTelas, GerarRNCSemCopiaNaoDeixaNada)
{
    auto tela = Abre();
    Informa(tela, "text_0", QString::number(origem));
    // Count before the attempts; it must be the same after each failure and one higher after the
    // order that succeeds.
    const int antes = Valor("SELECT count(*) FROM cados").toInt();
    struct Caso {
        const char* nome;
        const char* quantidade;
        bool gatilho; // the positions' insert refused for the new order
    };
    // A quantity of 0 brings up a second prompt, which is cancelled; 2 goes straight to the copy,
    // where the trigger refuses the first position.
    const Caso casos[] = {{"quantidade cancelada", "0", false}, {"cópia recusada", "2", true}};
    for (const Caso& c : casos) {
        if (c.gatilho) {
            // The function sits in the session's temporary schema, but the trigger hangs on the
            // real table. Rows of the source order are let through, so just the copy is refused.
            Sql("CREATE FUNCTION pg_temp.recusa_copia() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.nrserv <> " + QString::number(origem) + " THEN RAISE EXCEPTION 'cópia recusada'; END IF; "
                "RETURN NEW; END $$");
            Sql("CREATE TRIGGER trg_recusa_copia BEFORE INSERT ON cadpos FOR EACH ROW EXECUTE FUNCTION "
                "pg_temp.recusa_copia()");
        }
        Seleciona(tela, "TV1", raiz);
        tela.Informa("Informe o motivo da RNC.", "furo");
        tela.Informa("Informe a quantidade a produzir.", c.quantidade);
        // Prepared just for the case that brings the second prompt up; with a quantity of 2 it is
        // not expected.
        if (!c.gatilho)
            tela.Informa("Digite a nova Quantidade para esta O.S.", testkit::DialogosFake::Cancelar());
        tela.Clica("CmdRNC");
        const QStringList mensagens = tela.Mensagens();
        EXPECT_FALSE(mensagens.join("|").contains("Criada com sucesso")) << c.nome << ": " << qPrintable(mensagens.join("|"));
        if (!c.gatilho)
            EXPECT_EQ(mensagens, (QStringList{"Informe o motivo da RNC.", "Informe a quantidade a produzir.",
                                              "Digite a nova Quantidade para esta O.S."}))
                << c.nome;
        EXPECT_EQ(Valor("SELECT count(*) FROM cados").toInt(), antes) << c.nome;
        EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv <> ?", {origem}).toInt(), 0) << c.nome;
        // Dropped before the next order is made, as it would refuse that one too. IF EXISTS covers
        // the case that created no trigger.
        Sql("DROP TRIGGER IF EXISTS trg_recusa_copia ON cadpos");
    }
    // the first rework order made after them takes the first reference
    Seleciona(tela, "TV1", raiz);
    tela.Informa("Informe o motivo da RNC.", "furo");
    tela.Informa("Informe a quantidade a produzir.", "2");
    tela.Clica("CmdRNC");
    const int nova = Valor("SELECT max(nrserv) FROM cados").toInt();
    EXPECT_EQ(tela.Mensagens().last(), QString("OS Nr: %1 Criada com sucesso.").arg(nova));
    // The number is drawn from the orders that exist, so the two undone attempts have not moved it
    // on.
    EXPECT_EQ(Linhas("SELECT ordem FROM cados WHERE nrserv = ?", {nova}), "RNC-000001");

    // the module's rework order inside a caller's unit: a cancelled box leaves nothing to commit
    ctx->dialogos.Informa("Digite a nova Quantidade para esta O.S.", testkit::DialogosFake::Cancelar());
    {
        // Unlike RNCDesfeitaComATransacaoDeQuemChama, the caller commits here. CriarRNC must
        // therefore have removed its own header when it returns 0; the one order above antes is
        // the one made just before.
        GuardaTransacao trans(*ctx->ctx.DBPrincipal);
        EXPECT_EQ(ModuloOS::CriarRNC(ctx->ctx, raiz, 0, false, false), 0);
        trans.Confirma();
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cados").toInt(), antes + 1);
}

TEST_F(CopiaTelas, LinhasDaCopiaDeMatriz)
{
    // Fixed columns of ten characters and two blanks each: number, date, drawing. Longer values
    // are cut, as DESENHO-MUITO-LONGO to DESENHO-MU, and null values stay blank so that the
    // columns keep their place.
    EXPECT_EQ(FrmCopOS::Linha(1001, QDate(2026, 1, 10), "DESENHO-MUITO-LONGO"), "1001        10/01/2026  DESENHO-MU  ");
    EXPECT_EQ(FrmCopOS::Linha(12345678901LL, QVariant(), QVariant()), "1234567890                          ");
    // The order number is read back from the first column of the text, so a change in Linha's
    // layout has to be made here as well.
    EXPECT_EQ(FrmCopOS::NrServDaLinha("1001        10/01/2026  X           "), 1001);
}

// Matrix orders of one customer order number at two customers: the customer is asked first, then
// the list holds that customer's orders; the drawing is a prefix taken as typed.
TEST_F(CopiaTelas, CopiaDeMatriz)
{
    Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (20, 'CLIENTE B', 1) ON CONFLICT DO NOTHING");
    // The employee is replaced, not just added if absent, so that code 5 exists with this name
    // whatever was there before.
    Sql("DELETE FROM cadfuntez WHERE codigo = 5");
    Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (5, 'JOAO')");
    Sql("UPDATE cados SET responsavel = 5, data = '2026-01-10' WHERE nrserv = ?", {origem});
    Sql("UPDATE cados SET ordem = 'PC-1', interno = 'DES-R' WHERE nrserv = ?", {origem});
    // A drawing with a real percent sign, set on a position below the top: it is the one the
    // prefix "50%" must find, while the drawing 500 must not match.
    Sql("UPDATE cadpos SET bruta = '50%X' WHERE auto = ?", {neto});
    // Creates a matrix order with one position of 2 pieces and no steps.
    auto matriz = [&](int cliente, const char* ordem, const char* bruta, int responsavel) {
        const int nr = f->Ordem({{"matriz", 1},
                                 {"cliente", cliente},
                                 {"ordem", ordem},
                                 {"responsavel", responsavel},
                                 {"data", QDate(2026, 2, 1)},
                                 {"interno", bruta}});
        Posicao(nr, 0, "1", "PECA", 2, 2, {{"bruta", bruta}});
        return nr;
    };
    const int b1 = matriz(20, "PC-1", "500", 5);
    matriz(20, "PC-1", "500", 99); // its responsible is not an employee
    const int b2 = matriz(20, "PC-1x", "501", 5);
    auto tela = Abre("FrmCopOS");
    QStringList vistas;
    // Registered before the typing that opens the chooser. It notes the customers offered, picks
    // the second row, CLIENTE B, and confirms.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& lista) {
        auto& l = lista.Form<FrmListar2>();
        for (int i = 0; i < l.Modelo()->rowCount(); ++i)
            vistas << l.Modelo()->Valor(i, 1).toString();
        l.Grade()->setCurrentIndex(l.Modelo()->index(1, 0));
        l.Escolhe();
    });
    auto linhas = [&] {
        QStringList r;
        auto& lista = tela.Controle<QListWidget>("List");
        for (int i = 0; i < lista.count(); ++i)
            r << lista.item(i)->text();
        return r;
    };
    tela.Digita("Text_0", "PC-1");
    tela.Tecla("Text_0", Qt::Key_Return);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Existe mas de um cliente com esta Ordem de Compra (Pedido)"});
    // Taken from the chooser's second column; one row per customer, although CLIENTE B has several
    // matching orders.
    EXPECT_EQ(vistas, (QStringList{"CLIENTE A", "CLIENTE B"}));
    // the customers are those of matrix orders with a responsible employee; their list is not
    EXPECT_EQ(linhas(),
              (QStringList{FrmCopOS::Linha(b1, QDate(2026, 2, 1), "500"),
                           FrmCopOS::Linha(b1 + 1, QDate(2026, 2, 1), "500")}));
    // After the customer is chosen the focus goes on to the drawing box.
    EXPECT_EQ(tela.Foco(), "Text_1");
    tela.Mostra(); // active again after the chooser, so leaving a box is seen

    // the order number is a pattern for the customers (its wildcards kept), then equal; the drawing
    // a prefix whose "%" is a character
    tela.Digita("Text_0", "PC-1%");
    // Read literally, "50%" fits just the source order's 50%X, so CLIENTE A is the one customer
    // left and no chooser opens. The list then wants the order number equal to "PC-1%", which no
    // order has.
    tela.Digita("Text_1", "50%");
    tela.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(linhas(), QStringList{}) << "no matrix of CLIENTE A has the order number PC-1%";
    tela.Digita("Text_0", "PC-1");
    tela.Tecla("Text_0", Qt::Key_Return);
    // The drawing filter still holds "50%" and is met by a position, while the line shows the
    // header's own drawing, DES-R.
    EXPECT_EQ(linhas(), QStringList{FrmCopOS::Linha(origem, QDate(2026, 1, 10), "DES-R")});
    // The prefix has to be emptied first, since the drawing 501 of the next order does not start
    // with "50%".
    tela.Digita("Text_1", "");
    tela.Digita("Text_0", "PC-1x");
    tela.Tecla("Text_0", Qt::Key_Return);
    EXPECT_EQ(linhas(), QStringList{FrmCopOS::Linha(b2, QDate(2026, 2, 1), "501")});
    // The later searches each came down to a single customer, so the chooser opened just the first
    // time.
    EXPECT_EQ(vigia.Aberturas(), 1);
    tela.Captura("FrmCopOS");

    // "&Copiar": its three checks, then one new order per chosen matrix
    tela.Clica("CmdCopiar");
    tela.Digita("TxtData", "31022026");
    EXPECT_EQ(tela.Texto("TxtData"), "31/02/2026") << "the slashes come while typing";
    tela.Tecla("TxtData", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("TxtData"), "") << "not a date";
    // A short day is completed on leaving the box: 1/12/2026 becomes 01/12/2026.
    tela.Digita("TxtData", "1/12/2026");
    tela.Tecla("TxtData", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("TxtData"), "01/12/2026");
    tela.Clica("CmdCopiar");
    // An order number with a letter is refused and cleared on leaving the box, which gives the
    // "Valor invalído" in the list below.
    tela.Digita("TxtNrPed", "77A");
    tela.Tecla("TxtNrPed", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tela.Texto("TxtNrPed"), "");
    tela.Digita("TxtNrPed", "778");
    tela.Clica("CmdCopiar");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Necessario preencher o campo data", "Necessario preencher o campo numero de pedido",
                           "Valor invalído", "Necessario preencher o campo quantidade"}));
    tela.Digita("TxtQuant", "1.5"); // "." groups thousands: no quantity, never 15 copies
    tela.Clica("CmdCopiar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Necessario preencher o campo quantidade"});
    // A quantity of 0 counts as filled in and passes the check that "1.5" failed.
    tela.Digita("TxtQuant", "0");
    tela.Clica("CmdCopiar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Ordem de Serviço copiada com sucesso"});
    const int nova = Valor("SELECT max(nrserv) FROM cados").toInt();
    // Number and delivery date come from the boxes, the customer from the matrix. The copy is
    // itself no matrix and starts unprinted.
    EXPECT_EQ(Linhas("SELECT matriz, situacao, ordem, to_char(dtentr, 'DD/MM/YYYY'), obs, cliente, imprimida"
                     " FROM cados WHERE nrserv = ?",
                     {nova}),
              QString("0/0/778/01/12/2026/O.S. referente a revisão da O.S. %1/20/0").arg(b2));
    EXPECT_EQ(Arvore(nova), "1/PECA/1 | ") << "a quantity of 0 copies 1";
    EXPECT_EQ(tela.Foco(), "Text_0");
}

TEST_F(CopiaTelas, SolicitacoesDeRNC)
{
    auto tela = Abre();
    // The screen behind this button is not among those registered here, so the click must end in a
    // message.
    tela.Clica("CmdSolRNC");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A tela FrmListaSolRNC não está disponível nesta instalação."});
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem solicitacoes",
                                           {testkit::Direito("MnCopiaOS"), testkit::Direito("CopiaOSBlTelaSolRNC")});
    // Opened again under the new group, whose right blocks the button.
    auto bloqueada = Abre();
    EXPECT_FALSE(bloqueada.Controle<QPushButton>("CmdSolRNC").isEnabled());
}

// The copy screen and the screens it opens work under the order copy's right, however opened.
TEST_F(CopiaTelas, SemDireitoNaoAbre)
{
    // Puts the check of rights on opening a form in place for this context, which the other tests
    // here do not ask for.
    DireitosFormularios::Instala(ctx->ctx);
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem copia", {testkit::Direito("MnServ")});
    for (const char* tela : {"FrmCopia", "FrmCopOS", "FrmAltPed", "FrmAltPedFiltro"}) {
        // The refused form never opens, which the test kit reports by throwing.
        EXPECT_THROW(Abre(tela), testkit::FalhaTela) << tela;
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."}) << tela;
        // Cleared so that the next screen's check sees its own message alone.
        ctx->dialogos.Limpa();
    }
}

} // namespace
