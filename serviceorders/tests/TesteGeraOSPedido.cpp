// Service orders generated from internal orders, and orders filled from project items.
#include "ApoioTesteOS.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSGeraOS.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/gabaritos/SementesGabaritos.h"
#include "testkit/Concorrente.h"

#include <QEvent>
#include <QSettings>
#include <QSqlQuery>
#include <QWidget>
#include <functional>

namespace {

using ModuloOS::GeraOSPedido;

// The rows an internal order, its customer's products and its project items need.
class GeraOS : public SuiteModuloOS {
protected:
    // Each test starts from customer 80, company 1 and the options below, which leave out the
    // parts of a generation that a test does not ask for. Tests then switch on what they need with
    // Parametros() and create their own workstations.
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        f->Sql("INSERT INTO cadcli (codicli) VALUES (80) ON CONFLICT DO NOTHING");
        if (!Valor("SELECT 1 FROM cademp WHERE codigo = 1").isValid())
            f->Sql("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (1)");
        // With geraosprogauto 1 the contents are made without asking the user; 0 brings the
        // question. geraosultorc 0 keeps project items and sheets out of the search, so an order
        // without a matrix stays a header until a test turns it on.
        Parametros({{"geraosprogauto", 1},
                    {"geraosultorc", 0},
                    {"osSemProg", 0},
                    {"gerarinspe", 0},
                    {"gerarosrev", 0},
                    {"criaprojficha", 0},
                    {"gerarOS_PCP", 0},
                    {"nrpedintos", "0"}});
        // matrix orders and appended-step workstations of earlier tests stay out of the way
        f->Sql("UPDATE cados SET matriz = 0");
        // These group types are the ones Postos() uses for inspection, expedition, outside
        // services and pre-expedition. With the old workstations inactive, a test gets an appended
        // step just where it has made the workstation, and the lack of one can be tested too.
        f->Sql(
            "UPDATE cadposto SET inativo = 1 WHERE tipo IN (SELECT codigo FROM cadgrumaq WHERE tipo IN (1, 2, 3, 10))");
        // A stored hook changes what a fill does and how it writes, so the scripts with these
        // numbers are removed first.
        f->Sql("DELETE FROM cadscript WHERE id_script IN (950, 955, 999, 1000, 1001, 1002, 1003, 1004, 1499, 1500)");
    }
    // Writes an internal order and returns its number. Defaults fill in just the keys the caller
    // left out; a key given with a null value counts as given, which is how a test gets an order
    // without a delivery date. The 2099 delivery keeps the order clear of the check for past
    // dates.
    int Pedido(QVariantMap campos = {})
    {
        const int nr = Valor("SELECT coalesce(max(nrped), 100) + 1 FROM cadped").toInt();
        campos.insert("nrped", nr);
        for (const auto& [k, v] : std::initializer_list<std::pair<QString, QVariant>>{{"codcli", 80},
                                                                                      {"empresa", 1},
                                                                                      {"situacao", 0},
                                                                                      {"praent", "2099-01-10"}})
            if (!campos.contains(k))
                campos.insert(k, v);
        f->Insere("cadped", campos, "nrped");
        return nr;
    }
    // Adds a line to an internal order and returns its key, with the same rule for defaults as
    // Pedido(). The defaults describe an open line of five pieces of drawing D-1.
    int Linha(int nrped, QVariantMap campos = {})
    {
        campos.insert("nrped", nrped);
        for (const auto& [k, v] : std::initializer_list<std::pair<QString, QVariant>>{{"situacao", 0},
                                                                                      {"quant", 5},
                                                                                      {"qtdlib", 0},
                                                                                      {"desenho", "D-1"}})
            if (!campos.contains(k))
                campos.insert(k, v);
        // The item defaults to the number of lines plus one, so the first line gets 1. Numbers
        // given by hand are not looked at: after a single line with item 7 the next default is 2.
        if (!campos.contains("item"))
            campos.insert("item", Valor("SELECT count(*) + 1 FROM cadpeditem WHERE nrped = ?", {nrped}).toInt());
        return f->Insere("cadpeditem", campos).toInt();
    }
    // Writes a technical sheet, numbered from 501 in an empty table, and returns its number.
    // Generation matches a sheet to an order line by customer and desenho, so the customer
    // defaults to 80, as in Pedido().
    int Ficha(QVariantMap campos)
    {
        const int nr = Valor("SELECT coalesce(max(nrorc), 500) + 1 FROM cadficha").toInt();
        campos.insert("nrorc", nr);
        if (!campos.contains("cliente"))
            campos.insert("cliente", 80);
        f->Insere("cadficha", campos, "nrorc");
        return nr;
    }
    // Adds a line to a sheet: PT is an operation, MP a material, AG an aggregate, TT a treatment,
    // and LK ties an aggregate to an operation. The returned key is what MP, AG and LK lines name
    // in autoitempt, and LK lines in codfor, so the target has to be written first.
    int ItemOrc(int nrorc, const QString& tipo, QVariantMap campos = {})
    {
        campos.insert("nrorc", nrorc);
        campos.insert("tipo", tipo);
        return f->Insere("caditemorc", campos).toInt();
    }
    int Projeto() { return f->Insere("cadprojeto", {{"codicli", 80}, {"descricao", "Projeto"}}, "id_projeto").toInt(); }
    // Places a sheet in a project's tree. pai is the parent's key, 0 for a top item; quant is the
    // number of pieces in one parent and quantFinal the number in the whole tree. Two P in each of
    // two Q have quant 2 and quantFinal 4.
    int ItemProjeto(int projeto, int nrorc, int pai, const QString& hierarquia, int quant, int quantFinal,
                    QVariantMap campos = {})
    {
        campos.insert("id_projeto", projeto);
        campos.insert("nrorc", nrorc);
        campos.insert("pai", pai);
        campos.insert("hierarquia", hierarquia);
        campos.insert("quant", quant);
        campos.insert("quantfinal", quantFinal);
        // A key chosen by the test needs OVERRIDING SYSTEM VALUE, so the statement is put together
        // here. Names, marks and values are collected in one pass over the map, which keeps the
        // nth mark on the nth column.
        if (campos.contains("id_proorc")) {
            QStringList c, m;
            QVariantList v;
            for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
                c << it.key();
                m << "?";
                v << it.value();
            }
            f->Sql(QString("INSERT INTO cadprojetoorc (%1) OVERRIDING SYSTEM VALUE VALUES (%2)")
                       .arg(c.join(", "), m.join(", ")),
                   v);
            return campos.value("id_proorc").toInt();
        }
        return f->Insere("cadprojetoorc", campos, "id_proorc").toInt();
    }
    // Workstations of the appended steps (of company 1) and three operations.
    void Postos()
    {
        // The second argument is the type of the workstation's group. A fill finds the workstation
        // of an appended step by it: 1 inspection, 2 expedition, 3 outside services, 10
        // pre-expedition. Type 4 stands for ordinary operations, which get a step when a sheet or
        // matrix names them.
        PostoAtivo("INSP", 1, {{"empresa", 1}});
        PostoAtivo("EXPED", 2, {{"empresa", 1}});
        PostoAtivo("TERC", 3, {{"empresa", 1}});
        PostoAtivo("PREX", 10, {{"empresa", 1}});
        for (const char* p : {"PT-A", "PT-B", "PT-C"})
            PostoAtivo(p, 4, {{"empresa", 1}});
    }
    // The numbering procedure continues from the orders the fixture wrote.
    void Numeracao() { f->Sql("UPDATE cadpartez SET ultos = (SELECT coalesce(max(nrserv), 0) FROM cados)"); }
    // Sets the counter behind the orders the fixture wrote by hand, then generates; without it the
    // next number drawn could be one already used. The results seen in these tests are 0 for a
    // refusal or error, 1 for a missing delivery date, 2 for a finished run even if nothing was
    // new, and 3 for a closed order or a new planning order.
    quint8 Gera(qint32 NrPed, quint8 Ordem, QWidget* Form = nullptr, bool TransCompAG = false, qint32 Grupo = 0)
    {
        Numeracao();
        return GeraOSPedido(ctx->ctx, NrPed, Ordem, Form, TransCompAG, Grupo);
    }
    QString Mensagens()
    {
        // Texts are read before the list is emptied, so each call covers what was shown since the
        // one before. A test that skips a call finds the old texts in front of the new ones.
        const QString t = ctx->dialogos.Textos().join(" | ");
        ctx->dialogos.Limpa();
        return t;
    }
};

// Goes through the refusals one by one. Each case writes its own order and is checked for the
// result, the exact message and the absence of an order row.
TEST_F(GeraOS, VerificacoesAntesDeGerar)
{
    Produto("INATIVO", {{"inativo", 1}});
    // Company 2 is inactive, and movement type 61 makes no order but does bill. Billing is what
    // separates it from type 62 in the next test, where the user is asked whether to close the
    // order instead.
    f->Sql("INSERT INTO cademp (codigo, empinativatez) OVERRIDING SYSTEM VALUE VALUES (2, 1) ON CONFLICT DO NOTHING");
    f->Sql("INSERT INTO cadtipomov (auto, semos, faturamento, necessidade) OVERRIDING SYSTEM VALUE"
           " VALUES (61, 1, 1, 0) ON CONFLICT DO NOTHING");
    struct Caso {
        const char* nome;
        std::function<int()> pedido;
        quint8 resultado;
        QString mensagens;
    };
    // The orders are made by functions called in the loop, not while the table is built, so a
    // case's rows and scripts come into being right before its own generation.
    const std::vector<Caso> casos{
        {"inexistente", [] { return 99999; }, 0, ""},
        {"fechado",
         [this] {
             const int p = Pedido({{"situacao", 1}});
             Linha(p);
             return p;
         },
         0, "Não é possivel gerar O.S.s para pedidos que estejam cancelados ou fechados."},
        {"empresa inativa",
         [this] {
             const int p = Pedido({{"empresa", 2}});
             Linha(p);
             return p;
         },
         0, "Não é possivel gerar O.S.s para empresa inativa."},
        {"produto inativo",
         [this] {
             const int p = Pedido();
             Linha(p, {{"codpro", "INATIVO"}, {"desenho", "D-9"}, {"descricao", "Tampa"}});
             return p;
         },
         0,
         "Os seguintes itens estão inativos, cancele o item ou ative no cadastro de produtos para poder gerar O.S."
         "\r\nItem: 1 - D-9 - Tampa\r\n"},
        {"tipo sem O.S.",
         [this] {
             const int p = Pedido({{"tipomov", 61}});
             Linha(p);
             return p;
         },
         0, "Esse tipo de pedido não Gera O.S., troque o tipo de movimentação se deseja gerar O.S."},
        {"sem data de entrega",
         [this] {
             // The first line has a date of its own and the second has none; with none on the
             // order either, one such line is enough to stop the run. This refusal returns 1, not
             // 0.
             const int p = Pedido({{"praent", QVariant()}});
             Linha(p, {{"dataentr", "2099-01-01"}});
             Linha(p);
             return p;
         },
         1, "É necessário preencher uma data de entrega para o pedido ou para cada item do pedido."},
        {"entrega vencida",
         [this] {
             // The order's date is 2099, so the refusal comes from the line's own date, which
             // takes its place.
             const int p = Pedido();
             Linha(p, {{"dataentr", "2001-01-01"}});
             return p;
         },
         0, "Não é permitido gerar O.S.s com data de entrega inferior a data atual."},
        {"sem itens", [this] { return Pedido(); }, 0, "É necessário inserir itens para gerar Ordens de Serviço."},
        {"item de projeto bloqueado",
         [this] {
             // The line names item 4321, and the blocked item 4400 carries the same number in
             // id_proorcproduto; that is how the block is found. The project number is drawn while
             // the case runs, so the message keeps %1 until then.
             const int ficha = Ficha({{"desenho", "D-1"}});
             const int prj = Projeto();
             const int produto = ItemProjeto(prj, ficha, 0, "1", 1, 1);
             ItemProjeto(prj, ficha, produto, "1.1", 1, 1,
                         {{"id_proorcproduto", 4321}, {"gerarosbloqueado", 1}, {"id_proorc", 4400}});
             const int p = Pedido();
             Linha(p, {{"id_proorc", 4321}});
             return p;
         },
         0, "Os seguintes itens de projeto estão bloqueados de gerar O.S.\r\nItem:1 Projeto: %1 Desenho: D-1\r\n"},
        {"vetado pelo script 950",
         [this] {
             // Hook 950 answers with a text of 1, which stops the generation without a message.
             // The case has to stay last: from here on the script is stored and would stop cases
             // placed after it as well.
             clsScript(&ctx->ctx).SalvaScript(950, "Resposta.Text = \"1\"");
             const int p = Pedido();
             Linha(p);
             return p;
         },
         0, ""},
    };
    for (const Caso& c : casos) {
        const int p = c.pedido();
        QString esperado = c.mensagens;
        if (esperado.contains("%1"))
            esperado = esperado.arg(Valor("SELECT id_projeto FROM cadprojetoorc WHERE id_proorc = 4400").toInt());
        EXPECT_EQ(Gera(p, 3, nullptr, false, 0), c.resultado) << c.nome;
        EXPECT_EQ(Mensagens(), esperado) << c.nome;
        // Orders are counted by autopeditem instead of by the line's nrserv, so an order row left
        // behind without its number on the line would be seen.
        EXPECT_EQ(
            Valor("SELECT count(*) FROM cados WHERE autopeditem IN (SELECT auto FROM cadpeditem WHERE nrped = ?)", {p})
                .toInt(),
            0)
            << c.nome;
    }
    EXPECT_EQ(ctx->dialogos.caixas.size(), 0);
    clsScript script(&ctx->ctx);
    // The script goes from the store and its cache entry is overwritten with an empty text;
    // otherwise a cached copy could still run in a later test. The other tests that store hooks
    // end with the same pair of calls.
    script.DeletaScript(950);
    script.GuardaNoCache(950, QString());
}

TEST_F(GeraOS, TipoSemOSNemFaturamentoFechaOPedido)
{
    f->Sql("INSERT INTO cadtipomov (auto, semos, faturamento) OVERRIDING SYSTEM VALUE VALUES (62, 1, 0)"
           " ON CONFLICT DO NOTHING");
    const QString pergunta =
        "Esse tipo de pedido não Gera O.S. e também não gera faturamento, deseja fechar esse pedido";
    const int p = Pedido({{"tipomov", 62}});
    Linha(p);
    Linha(p, {{"situacao", 2}});
    // Answered No, the run returns 0 and the lines keep 0 and 2. Answered Yes, the same order can
    // be run again: the open line goes from 0 to 1, the line already at 2 is left alone, and the
    // result is 3 although no order was made.
    ctx->dialogos.Responde(pergunta, Dialogos::Resposta::Nao);
    EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 0);
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = ? ORDER BY auto", {p}), "0 2");
    ctx->dialogos.Responde(pergunta, Dialogos::Resposta::Sim);
    EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 3);
    EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = ? ORDER BY auto", {p}), "1 2");
    EXPECT_EQ(
        Linhas("SELECT count(*) FROM cados WHERE autopeditem IN (SELECT auto FROM cadpeditem WHERE nrped = ?)", {p}),
        "0");
}

// A progress form that keeps every caption it was given.
class JanelaLegendas : public QWidget {
public:
    QStringList legendas;

protected:
    void changeEvent(QEvent* e) override
    {
        // The event arrives after the title was set, so windowTitle() is already the new one.
        // Recording here keeps the captions that are replaced within the same run and could not be
        // read afterwards.
        if (e->type() == QEvent::WindowTitleChange)
            legendas << windowTitle();
        QWidget::changeEvent(e);
    }
};

TEST_F(GeraOS, CabecalhoDeCadaLinha)
{
    Parametros({{"geraosprogauto", 0}});
    const int p = Pedido({{"numpedcli", "PC-77"}, {"vendedor", 12}});
    // Item 2 is written before item 1, and the cancelled item 3 comes last. The orders must follow
    // the item numbers and the captions must count to 2, so neither the order of the keys nor the
    // number of rows gives the expected result.
    const int l1 = Linha(p,
                         {{"item", 2},
                          {"desenho", "D-2"},
                          {"revisao", "B"},
                          {"dataentr", "2099-02-01"},
                          {"nrorc", "33"},
                          {"ordemcompra", "OC-1"}});
    const int l2 = Linha(p, {{"item", 1}, {"desenho", "D-1"}});
    Linha(p, {{"item", 3}, {"situacao", 2}});
    JanelaLegendas janela;
    // the content question answered No: headers only; ordered by item
    ctx->dialogos.Responde("Deseja gerar programação automaticamente?", Dialogos::Resposta::Nao);
    EXPECT_EQ(Gera(p, 3, &janela, false, 8), 2);
    EXPECT_EQ(janela.legendas, (QStringList{"Criando 1 de 2", "Criando 2 de 2", "Pedido Interno"}));
    // Item 1 has no date, project or revision of its own: it takes the order's 2099-01-10 and
    // shows blanks, while item 2 uses its own. Group 8 comes from the argument, 12 from the
    // order's seller. The last column checks that line and order name each other.
    EXPECT_EQ(
        Linhas("SELECT i.item, o.ordem, to_char(o.dtentr, 'YYYY-MM-DD'), o.cliente, o.empresa,"
               " coalesce(o.orcamento::text, '-'), o.interno, coalesce(o.revisao, ''), coalesce(o.ordemcompra, ''),"
               " o.situacao, o.responsavel, o.imprimida, o.grupo, o.ossemprog, o.nrserv = i.nrserv"
               " FROM cadpeditem i JOIN cados o ON o.autopeditem = i.auto WHERE i.nrped = ? ORDER BY o.nrserv",
               {p}),
        "1/PC-77/2099-01-10/80/1/-/D-1///0/12/0/8/0/true 2/PC-77/2099-02-01/80/1/33/D-2/B/OC-1/0/12/0/8/0/true");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos p JOIN cadpeditem i ON i.nrserv = p.nrserv WHERE i.auto IN (?, ?)",
                     {l1, l2}),
              "0");
    const QString msg = Mensagens();
    EXPECT_TRUE(msg.endsWith("Ordens de serviço geradas com sucesso em 0,0 segundos.")) << qPrintable(msg);

    // again: nothing new, and the list of what exists
    EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 2);
    // The second run makes nothing but still returns 2. The list goes by item number, so l2, which
    // holds item 1, comes first.
    EXPECT_EQ(Mensagens(),
              QString("Deseja gerar programação automaticamente? | Este Pedido já tem O.S. geradas."
                      "\r\nItem: 1 O.S.: %1\r\nItem: 2 O.S.: %2")
                  .arg(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l2}).toInt())
                  .arg(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l1}).toInt()));
    // a new line among generated ones
    Linha(p, {{"item", 4}});
    // geraosprogauto 1 drops the question, so the log now begins with the closing message.
    // nrpedintos 1 makes ordem the internal order's number in place of the customer's PC-77.
    Parametros({{"geraosprogauto", 1}, {"nrpedintos", "1"}});
    EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 2);
    EXPECT_TRUE(Mensagens().startsWith("Novas Ordens de Serviço foram geradas com sucesso em 0,0 segundos.\r\n"
                                       "Lista das já existentes \r\nItem: 1 O.S.: "));
    EXPECT_EQ(Valor("SELECT o.ordem FROM cados o JOIN cadpeditem i ON i.auto = o.autopeditem"
                    " WHERE i.nrped = ? AND i.item = 4",
                    {p})
                  .toString(),
              QString::number(p))
        << "NrPedIntOS numbers the order by the internal order";
}

// The line's drawing D-1 is matched by a matrix order, through its interno, and by a sheet in a
// project. Both sources are switched on, so the position called Da matriz shows which one is
// taken.
TEST_F(GeraOS, MatrizVenceAFichaESemProgramacao)
{
    Parametros({{"geraosultorc", 1}, {"ossemprog", 1}});
    PostoAtivo("PT-A", 4);
    const int matriz = f->Ordem({{"matriz", 1}, {"interno", "D-1"}, {"cliente", 80}, {"situacao", 0}});
    // The top position takes the line's quantity as it is: 7, not 7 times its qtdunit of 2.
    const int pm = f->Posicao(matriz, 0, 2, {{"qtdunit", 2}, {"descricao", "Da matriz"}, {"hierarquia", "1"}});
    f->Sequencia(pm, 10, "PT-A");
    const int ficha = Ficha({{"desenho", "D-1"}, {"denominacao", "Da ficha"}});
    ItemProjeto(Projeto(), ficha, 0, "1", 1, 1);
    const int p = Pedido();
    const int l = Linha(p, {{"quant", 7}});
    EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 2);
    const int os = Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l}).toInt();
    EXPECT_EQ(Linhas("SELECT descricao, quant FROM cadpos WHERE nrserv = ?", {os}), "Da matriz/7");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq WHERE nrserv = ?", {os}), "0") << "OSSemProg keeps no sequences";
    EXPECT_EQ(Valor("SELECT ossemprog FROM cados WHERE nrserv = ?", {os}).toInt(), 1);
}

// Three lines of a three-level product (a root, three assemblies, two parts each) with five
// operations and a material line a position: every order's positions, sequences and lines as the
// generation writes them, in one digest independent of the numbers drawn (the rows a faster
// generation must keep writing the same).
TEST_F(GeraOS, MatrizDeTresNiveisGeraAsMesmasLinhas)
{
    for (const char* p : {"PT-A", "PT-B", "PT-C"})
        PostoAtivo(p, 4);
    Produto("M3-CH");
    const int matriz = f->Ordem({{"matriz", 1}, {"interno", "D-3N"}, {"cliente", 80}, {"situacao", 0}});
    // posicoes holds the root at 0, the assemblies at 1 to 3 and the parts at 4 to 9; the parents
    // below are looked up by these places.
    QList<int> posicoes;
    posicoes << f->Posicao(matriz, 0, 1, {{"qtdunit", 1}, {"descricao", "Conjunto"}, {"hierarquia", "1"}});
    for (int k = 1; k <= 3; ++k)
        posicoes << f->Posicao(
            matriz, posicoes[0], 2,
            {{"qtdunit", 2}, {"descricao", QString("Montagem %1").arg(k)}, {"hierarquia", QString("1.%1").arg(k)}});
    // Two parts go under each assembly: k / 2 picks the parent and k % 2 the place in it. For k =
    // 3 the parent is posicoes[2] and the path 1.2.2.
    for (int k = 0; k < 6; ++k)
        posicoes << f->Posicao(matriz, posicoes[1 + k / 2], 4,
                               {{"qtdunit", 2},
                                {"descricao", QString("Peça %1").arg(k)},
                                {"hierarquia", QString("1.%1.%2").arg(1 + k / 2).arg(1 + k % 2)}});
    const char* const postos[] = {"PT-A", "PT-B", "PT-C"};
    for (int i = 0; i < posicoes.size(); ++i) {
        // The workstations shift with position and step, so a step copied to the wrong position
        // can change the result: step 10 of the root is at PT-B, step 10 of the first assembly at
        // PT-C.
        for (int j = 1; j <= 5; ++j)
            f->Sequencia(posicoes[i], j * 10, postos[(i + j) % 3],
                         {{"tempopreparo", 20 + j}, {"tempounitario", 0.5 * j}, {"status", "BL"}});
        f->Insere("cadositem", {{"autopos", posicoes[i]}, {"codigo", "M3-CH"}, {"quant", 1.5}, {"tipoproduto", "1"}});
    }
    const int p = Pedido();
    for (int q : {2, 3, 4})
        Linha(p, {{"quant", q}, {"desenho", "D-3N"}});
    ASSERT_EQ(Gera(p, 2), 2) << qPrintable(Mensagens());
    // Three orders times 10 positions give 30, times five steps 150, and one material a position
    // 30 again. The joins repeat rows for the steps beside them, so DISTINCT is needed. This comes
    // before the digest because a count says more about a failure than a changed hash.
    EXPECT_EQ(Linhas("SELECT count(DISTINCT o.nrserv) || '/' || count(DISTINCT q.auto) || '/' || count(DISTINCT s.auto)"
                     " || '/' || count(DISTINCT m.auto) FROM cados o JOIN cadpeditem i ON i.auto = o.autopeditem"
                     " JOIN cadpos q ON q.nrserv = o.nrserv LEFT JOIN cadseq s ON s.posicao = q.auto"
                     " LEFT JOIN cadositem m ON m.autopos = q.auto WHERE i.nrped = ?",
                     {p}),
              "3/30/150/30");
    // Each row becomes a text led by item, path and sequence instead of keys, and the texts are
    // sorted before hashing, so the order of writing does not matter. A parent is given by its
    // path, a material's step by its sequencia. A change meant to alter generated rows needs a new
    // hash below.
    const QString resumo =
        Valor("SELECT md5(string_agg(t, '|' ORDER BY t)) FROM ("
              " SELECT i.item || ':P:' || q.hierarquia || ':' || q.quant || ':' || coalesce(q.qtdunit, 0) || ':'"
              "        || coalesce(q.descricao, '') || ':' || coalesce(r.hierarquia, '-') AS t"
              " FROM cadpos q JOIN cados o ON o.nrserv = q.nrserv JOIN cadpeditem i ON i.auto = o.autopeditem"
              " LEFT JOIN cadpos r ON r.auto = q.pai WHERE i.nrped = ?"
              " UNION ALL SELECT i.item || ':S:' || q.hierarquia || ':' || s.sequencia || ':' || coalesce(s.posto, '')"
              "        || ':' || coalesce(s.tempo, 0) || ':' || coalesce(s.tempopreparo, 0) || ':'"
              "        || coalesce(s.tempounitario, 0) || ':' || coalesce(s.status, '') || ':' || s.qtdliberada"
              " FROM cadseq s JOIN cadpos q ON q.auto = s.posicao JOIN cados o ON o.nrserv = q.nrserv"
              " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE i.nrped = ?"
              " UNION ALL SELECT i.item || ':M:' || q.hierarquia || ':' || m.codigo || ':' || m.quant || ':'"
              "        || coalesce((SELECT s.sequencia FROM cadseq s WHERE s.auto = m.programa), 0)"
              " FROM cadositem m JOIN cadpos q ON q.auto = m.autopos JOIN cados o ON o.nrserv = q.nrserv"
              " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE i.nrped = ?) x",
              {p, p, p})
            .toString();
    EXPECT_EQ(resumo, "c5a0e2f8d33fffb6541d12e1126296e5");
}

// The copy ends by recomputing the sequence times; the generation recomputes them again only when
// hook 1500 ran after that (here it changes the setup time): 30 / 7 + 1.5, then 70 / 7 + 1.5.
TEST_F(GeraOS, MatrizTemposDepoisDoGancho1500)
{
    PostoAtivo("PT-A", 4);
    const int matriz = f->Ordem({{"matriz", 1}, {"interno", "D-7"}, {"cliente", 80}, {"situacao", 0}});
    const int pm = f->Posicao(matriz, 0, 2, {{"qtdunit", 2}, {"hierarquia", "1"}});
    f->Sequencia(pm, 10, "PT-A", {{"tempopreparo", 30}, {"tempounitario", 1.5}});
    clsScript s(&ctx->ctx);
    // The pass without the hook comes first, since the script stored by the second stays until the
    // end. Each pass generates a new order from the same matrix, so the first result cannot leak
    // into the second. Times have three decimals: 5.7857 is read as 5.786.
    for (const auto& [gancho, tempo] : {std::pair{false, "5.786"}, std::pair{true, "11.5"}}) {
        SCOPED_TRACE(gancho ? "com o gancho 1500" : "sem gancho");
        if (gancho) {
            ASSERT_TRUE(s.SalvaScript(
                1500, "DadosADO.ExecutaComando \"UPDATE cadseq SET tempopreparo = 70 WHERE nrserv = \" & Col(1)"));
        }
        const int p = Pedido();
        const int l = Linha(p, {{"quant", 7}, {"desenho", "D-7"}});
        EXPECT_EQ(Gera(p, 3, nullptr, false, 0), 2);
        const int os = Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l}).toInt();
        EXPECT_EQ(Linhas("SELECT tempo FROM cadseq WHERE nrserv = ?", {os}), tempo);
    }
    s.DeletaScript(1500);
    s.GuardaNoCache(1500, QString());
}

TEST_F(GeraOS, FichaDoItemDeProjetoEVendedorDaFicha)
{
    Parametros({{"geraosultorc", 1}});
    Postos();
    const int ficha = Ficha({{"desenho", "D-5"}, {"denominacao", "Suporte"}, {"vendedor", 9}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    const int item = ItemProjeto(prj, ficha, 0, "1", 1, 1);
    const int p = Pedido({{"vendedor", 12}});
    const int l1 = Linha(p, {{"desenho", "D-5"}, {"quant", 3}});
    const int l2 = Linha(p, {{"desenho", "SEM-FICHA"}, {"item", 7}});
    EXPECT_EQ(Gera(p, 2, nullptr, false, 0), 2);
    // The item found is written back: the line gets its id_proorc and, as text, its project in
    // nrorc, and the order gets the same project. The responsible is the sheet's seller 9, which
    // goes before the order's 12.
    EXPECT_EQ(Linhas("SELECT i.id_proorc = ?, i.nrorc = ?::text, o.orcamento = ?, o.responsavel, p.descricao, p.quant"
                     " FROM cadpeditem i JOIN cados o ON o.nrserv = i.nrserv JOIN cadpos p ON p.nrserv = o.nrserv"
                     " WHERE i.auto = ?",
                     {item, prj, prj, l1}),
              "true/true/true/9/Suporte/3");
    // the line without a sheet keeps its header and the seller of the order
    EXPECT_EQ(Linhas("SELECT o.responsavel, (SELECT count(*) FROM cadpos p WHERE p.nrserv = o.nrserv)"
                     " FROM cadpeditem i JOIN cados o ON o.nrserv = i.nrserv WHERE i.auto = ?",
                     {l2}),
              "12/0");
    // the order made without a position is named, not reported as a plain success
    const QString log = Mensagens();
    // The template has %2 and no %1: a single arg() call replaces the lowest-numbered mark
    // present, so the order number lands there.
    EXPECT_TRUE(log.endsWith(QString("Ordens de serviço geradas com sucesso em 0,0 segundos."
                                     "\r\nAtenção: as O.S. abaixo foram geradas sem posições (não há O.S. matriz nem "
                                     "ficha técnica para o desenho):"
                                     "\r\nItem: 7 O.S.: %2 Desenho: SEM-FICHA")
                                 .arg(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l2}).toInt())))
        << qPrintable(log);
}

// With content wanted (the question answered Yes, or GeraOSProgAuto) and no matrix order, the
// project item is looked for only with GeraOSUltOrc: off, each order keeps its header, though the
// line's own top item and the customer's latest project of the other line's drawing are there.
TEST_F(GeraOS, SemMatrizItemDeProjetoSoComGeraOSUltOrc)
{
    Postos();
    const int fa = Ficha({{"desenho", "D-ULT-1"}, {"denominacao", "Flange"}, {"vendedor", 9}});
    const int fb = Ficha({{"desenho", "D-ULT-2"}, {"denominacao", "Eixo"}, {"vendedor", 9}});
    for (int fi : {fa, fb})
        ItemOrc(fi, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prjA = Projeto();
    const int itemA = ItemProjeto(prjA, fa, 0, "1", 1, 1);
    const int prjB = Projeto();
    const int itemB = ItemProjeto(prjB, fb, 0, "1", 1, 1);
    // item, the line's project item and project, the order's project and seller, its positions
    // and its steps
    const QString consulta = "SELECT i.item, coalesce(i.id_proorc::text, '-'), coalesce(i.nrorc, '-'),"
                             " coalesce(o.orcamento::text, '-'), o.responsavel,"
                             " coalesce((SELECT string_agg(p.descricao || ':' || p.quant, ',') FROM cadpos p"
                             "  WHERE p.nrserv = o.nrserv), '-'),"
                             " (SELECT count(*) FROM cadseq s WHERE s.nrserv = o.nrserv)"
                             " FROM cadpeditem i JOIN cados o ON o.nrserv = i.nrserv WHERE i.nrped = ? ORDER BY i.item";
    const QString soCabecalho = QString("1/%1/-/-/12/-/0 2/-/-/-/12/-/0").arg(itemA);
    const QString preenchidas =
        QString("1/%1/-/%2/9/Flange:3/2 2/%3/%4/%4/9/Eixo:2/2").arg(itemA).arg(prjA).arg(itemB).arg(prjB);
    struct Caso {
        const char* nome;
        int ultOrc, progAuto;
        // Held by reference so that a case can be told by the address of its expected text, as the
        // loop does for the header-only cases; both strings are declared before the table and
        // outlive it.
        const QString& esperado;
    };
    const Caso casos[] = {
        {"GeraOSUltOrc desligado, conteúdo perguntado", 0, 0, soCabecalho},
        {"GeraOSUltOrc desligado, GeraOSProgAuto", 0, 1, soCabecalho},
        {"GeraOSUltOrc ligado, conteúdo perguntado", 1, 0, preenchidas},
        {"GeraOSUltOrc ligado, GeraOSProgAuto", 1, 1, preenchidas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Parametros({{"geraosultorc", c.ultOrc}, {"geraosprogauto", c.progAuto}});
        // The question comes when geraosprogauto is 0. An answer scripted for the other cases
        // would stay unused, so none is given there.
        if (!c.progAuto)
            ctx->dialogos.Responde("Deseja gerar programação automaticamente?", Dialogos::Resposta::Sim);
        const int p = Pedido({{"vendedor", 12}});
        Linha(p, {{"desenho", "D-ULT-1"}, {"id_proorc", itemA}, {"quant", 3}});
        Linha(p, {{"desenho", "D-ULT-2"}, {"quant", 2}});
        EXPECT_EQ(Gera(p, 3), 2);
        EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
        EXPECT_EQ(Linhas(consulta, {p}), c.esperado);
        // orders with a header only are named in the closing message
        QString esperada = "Ordens de serviço geradas com sucesso em 0,0 segundos.";
        if (&c.esperado == &soCabecalho) {
            esperada += "\r\nAtenção: as O.S. abaixo foram geradas sem posições (não há O.S. matriz nem ficha técnica "
                        "para o desenho):";
            for (const char* item : {"1", "2"})
                esperada += QString("\r\nItem: %1 O.S.: %2 Desenho: D-ULT-%1")
                                .arg(item)
                                .arg(Valor("SELECT nrserv FROM cadpeditem WHERE nrped = ? AND item = ?",
                                           {p, QString(item).toInt()})
                                         .toInt());
        }
        const QString msg = Mensagens();
        EXPECT_TRUE(msg.endsWith(esperada)) << qPrintable(msg);
    }
}

// A database where no option was ever stored (a new one) searches the project item, as the options
// form shows "Gerar O.S. Baseado no Projeto" ticked there.
TEST_F(GeraOS, SemOpcoesGravadasBuscaOItemDeProjetoComoAsOpcoesMostram)
{
    Postos();
    const int ficha = Ficha({{"desenho", "D-NOVO-1"}, {"denominacao", "Flange"}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    ItemProjeto(prj, ficha, 0, "1", 1, 1);
    const int p = Pedido({{"vendedor", 12}});
    Linha(p, {{"desenho", "D-NOVO-1"}, {"quant", 2}});
    // The options go from the table first and from memory after, so that the next read finds no
    // stored row. That also takes away the geraosprogauto 1 of the set-up, which is why the
    // question is expected. The counter update in Gera() then touches no row.
    f->Sql("DELETE FROM cadpartez");
    EsqueceParametros();
    ctx->dialogos.Responde("Deseja gerar programação automaticamente?", Dialogos::Resposta::Sim);
    EXPECT_EQ(Gera(p, 3), 2);
    EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
    EXPECT_EQ(Linhas("SELECT p.descricao || ':' || p.quant FROM cadpos p JOIN cadpeditem i ON i.nrserv = p.nrserv"
                     " WHERE i.nrped = ?",
                     {p}),
              "Flange:2");
    EXPECT_TRUE(Mensagens().endsWith("Ordens de serviço geradas com sucesso em 0,0 segundos."));
}

// A technical sheet of the customer's drawing that sits in no project fills the order: it gets
// its own top item the first time, which the next generation finds again; a sheet of another
// customer or drawing fills nothing.
TEST_F(GeraOS, FichaForaDeProjetoPreencheAOrdem)
{
    Parametros({{"geraosultorc", 1}});
    Postos();
    const int ficha = Ficha({{"desenho", "D-SO-1"}, {"denominacao", "Mao Francesa"}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    f->Sql("INSERT INTO cadcli (codicli) VALUES (81) ON CONFLICT DO NOTHING");
    // The same kind of sheet, but under customer 81: a search by drawing alone would use it to
    // fill the second line.
    const int outraFicha = Ficha({{"desenho", "D-SO-2"}, {"denominacao", "De outro cliente"}, {"cliente", 81}});
    ItemOrc(outraFicha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const QString posicoes = "SELECT coalesce(string_agg(p.descricao || ':' || p.quant, ','), '-') FROM cadpos p"
                             " JOIN cadpeditem i ON i.nrserv = p.nrserv WHERE i.auto = ?";
    // Both passes use new orders with the same drawings. The second meets the item the first one
    // left, so the count of 1 after the loop shows that it was used again.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const int p = Pedido();
        const int l = Linha(p, {{"desenho", "D-SO-1"}, {"quant", 4}});
        const int outra = Linha(p, {{"desenho", "D-SO-2"}, {"quant", 1}});
        EXPECT_EQ(Gera(p, 3), 2);
        EXPECT_EQ(Linhas(posicoes, {l}), "Mao Francesa:4");
        EXPECT_EQ(Linhas(posicoes, {outra}), "-") << "the sheet of that drawing is another customer's";
        // The item made for the sheet hangs in no project and below no parent, hence 0 and 0, and
        // the line points to it.
        EXPECT_EQ(Linhas("SELECT i.id_proorc = o.id_proorc, o.id_projeto, o.pai FROM cadpeditem i"
                         " JOIN cadprojetoorc o ON o.nrorc = ? WHERE i.auto = ?",
                         {ficha, l}),
                  "true/0/0");
        Mensagens();
    }
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadprojetoorc WHERE nrorc = ?", {ficha}), "1");
}

TEST_F(GeraOS, ErroNaTerceiraLinhaGuardaAsDuasPrimeiras)
{
    // The trigger makes the database refuse one particular order. interno receives the line's
    // drawing, so naming a drawing FALHA chooses the line that fails.
    f->Sql("CREATE OR REPLACE FUNCTION vk_teste_falha_os() RETURNS trigger LANGUAGE plpgsql AS $$"
           " BEGIN IF NEW.interno = 'FALHA' THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    f->Sql("CREATE TRIGGER vk_teste_falha_os BEFORE INSERT ON cados FOR EACH ROW EXECUTE FUNCTION vk_teste_falha_os()");
    const int p = Pedido();
    for (const char* d : {"D-1", "D-2", "FALHA", "D-4", "D-5"})
        Linha(p, {{"desenho", d}});
    // The run returns 0 although two orders stay: lines are kept one at a time, the third is
    // undone, and the ones after it get no order. A caller cannot read 0 as nothing written.
    EXPECT_EQ(Gera(p, 2, nullptr, false, 0), 0);
    f->Sql("DROP TRIGGER vk_teste_falha_os ON cados");
    EXPECT_EQ(Linhas("SELECT desenho, nrserv IS NOT NULL FROM cadpeditem WHERE nrped = ? ORDER BY auto", {p}),
              "D-1/true D-2/true FALHA/false D-4/false D-5/false");
    EXPECT_EQ(
        Linhas("SELECT count(*) FROM cados WHERE autopeditem IN (SELECT auto FROM cadpeditem WHERE nrped = ?)", {p}),
        "2");
    // the connection is not left marked as generating
    EXPECT_NE(
        db->ConsultaValor("SELECT coalesce(current_setting('tornavo.adia_comprometido', true), '')").Valor().toString(),
        "1");
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_GE(ctx->dialogos.caixas.size(), 1) << "the error report";
}

TEST_F(GeraOS, DoisGeradoresUmaOSPorLinha)
{
    const int p = Pedido();
    const int l1 = Linha(p, {{"desenho", "D-1"}});
    const int l2 = Linha(p, {{"desenho", "D-2"}});
    // the other workstation is generating line 1 right now
    Numeracao();
    std::atomic<bool> travou{false};
    // The function runs in a thread of its own and opens its own connection there, as a Qt SQL
    // connection may be used just in the thread that made it.
    testkit::Concorrente outro([this, &travou, l1] {
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        bool ok = q.exec("BEGIN") && q.exec(QString("SELECT 1 FROM cadpeditem WHERE auto = %1 FOR UPDATE").arg(l1));
        ok = ok && q.exec("SELECT NovoCodOS()") && q.next();
        const int nr = ok ? q.value(0).toInt() : 0;
        ok = ok
            && q.exec(
                QString("INSERT INTO cados (nrserv, autopeditem, interno) VALUES (%1, %2, 'D-1')").arg(nr).arg(l1))
            && q.exec(QString("UPDATE cadpeditem SET nrserv = %1 WHERE auto = %2").arg(nr).arg(l1));
        // Set whether or not the statements worked: the main thread starts its run from here, and
        // a failure is reported by the 0 returned at the end.
        travou = true;
        QElapsedTimer t;
        t.start();
        while (!testkit::AlguemEsperaTrava(*d) && t.elapsed() < 10000)
            QThread::msleep(20);
        return QVariant(ok && q.exec("COMMIT") ? nr : 0);
    });
    while (!travou && !outro.Pronto())
        QThread::msleep(10);
    // GeraOSPedido is called directly: Gera() would set the counter again from the highest order
    // it can see, which leaves out the other's uncommitted one, and that number could then be
    // handed out twice.
    EXPECT_EQ(GeraOSPedido(ctx->ctx, p, 2, nullptr, false, 0), 2);
    const int doOutro = outro.Espera().toInt();
    ASSERT_NE(doOutro, 0);
    EXPECT_EQ(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l1}).toInt(), doOutro);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cados WHERE autopeditem = ?", {l1}), "1") << "no orphan order";
    const int nosso = Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l2}).toInt();
    EXPECT_NE(nosso, 0);
    EXPECT_NE(nosso, doOutro);
}

// The fill of an order from a project item, inside the caller's transaction as the generation
// runs it.
class ImportaOrc : public GeraOS {
protected:
    void SetUp() override
    {
        GeraOS::SetUp();
        // Steps are set 10 apart and, with statuslbpadrao 0, the first is LB and the rest BL.
        // Sheet approval and the customer's material from the internal order are off until a test
        // turns them on.
        Parametros({{"intervalosequencia", 10},
                    {"statuslbpadrao", 0},
                    {"mppadrao", "-1"},
                    {"inspeitens", 0},
                    {"pedidompforcliente", "0"},
                    {"aprovarfichatecnicaaogeraros", "0"},
                    {"autogeraneccomserv", 0}});
        // CH-1 is a plate measured by weight: a piece of 10 x 100 x 200 mm weighs 200000 x 7.85 /
        // 1000000 = 1.57 kg. Several tests use it as the main material.
        Produto("CH-1",
                {{"tipoproduto", 1},
                 {"formato", 0},
                 {"unidade", "KG"},
                 {"coeficiente", 7.85},
                 {"largura", 1000},
                 {"comprimento", 2000}});
        Produto("AG-1", {{"tipoproduto", 2}});
        os = f->Ordem({{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-11"}, {"cliente", 80}});
    }
    // Runs one fill into the order os within a transaction. The commit follows even if the fill
    // stopped on an error, because the positions completed by then are to be kept; the returned
    // value tells the two outcomes apart. Tests that need further options call
    // ModuloOS::ImportaOrc themselves.
    ModuloOS::ResultadoImportaOrc Importa(int item, double quant, bool inspecao, bool expedicao, bool transComp = false,
                                          bool fixa = false)
    {
        db->BenginTrans();
        const auto r = ModuloOS::ImportaOrc(ctx->ctx,
                                            {.Id_ProOrc = item,
                                             .NrServ = os,
                                             .Quantidade = quant,
                                             .QuantidadeFixa = fixa,
                                             .Inspecao = inspecao,
                                             .Expedicao = expedicao,
                                             .TransCompAG = transComp});
        db->CommitTrans();
        return r;
    }
    int os = 0;
};

// Follows one sheet through the tables a fill writes: steps, position, items, links and
// dimensions. Operations and dimensions are written out of order and the other lines refer to them
// by key, so the fill has to work out both order and links.
TEST_F(ImportaOrc, CincoPassosNoPrazo)
{
    Postos();
    const int ficha = Ficha({{"desenho", "D-7"}, {"denominacao", "Base"}, {"revisao", "C"}, {"vendedor", 4}});
    const int ptA = ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}, {"par8", 50}});
    ItemOrc(ficha, "PT", {{"par1", "PT-C"}, {"par10", 3}});
    const int ptB = ItemOrc(ficha, "PT", {{"par1", "PT-B"}, {"par10", 2}});
    ItemOrc(ficha, "PT", {{"par10", 4}}); // no workstation: skipped, but it counts in the span
    f->Sql("DELETE FROM caditemorc WHERE nrorc = ? AND par1 IS NULL", {ficha});
    ItemOrc(ficha, "MP",
            {{"par1", "CH-1"},
             {"par2", 0},
             {"par3", 10},
             {"par4", 100},
             {"par5", 200},
             {"par8", 3},
             {"par11", 4},
             {"autoitempt", ptA}});
    const int ag = ItemOrc(ficha, "AG", {{"par1", "AG-1"}, {"par3", 2}, {"par8", 1.5}, {"autoitempt", ptA}});
    ItemOrc(ficha, "LK", {{"codfor", ag}, {"autoitempt", ptA}, {"par2", 1}, {"par3", 2}});
    ItemOrc(ficha, "LK", {{"codfor", 999999}, {"autoitempt", ptA}}); // no such item: no link
    ItemOrc(ficha, "LK", {{"codfor", ag}, {"autoitempt", ptB}});     // no locations
    f->Insere("cadfichadim", {{"nrficha", ficha}, {"item", 2}, {"especificacao", "Furo"}});
    f->Insere("cadfichadim", {{"nrficha", ficha}, {"item", 1}, {"especificacao", "Altura"}});
    const int item = ItemProjeto(Projeto(), ficha, 0, "1", 1, 1);
    // Each step gets two days, so the third starts on 5 March; the appended inspection and
    // expedition count in the division and continue the numbering at 40 and 50. The weight 1.57
    // written on the position is that of one piece, although two are ordered.
    Importa(item, 2, true, true);

    // three operations by Par10, inspection, expedition: 10 days over five steps
    EXPECT_EQ(Linhas("SELECT s.sequencia, s.posto, to_char(s.data, 'YYYY-MM-DD'), s.status, s.prioridade,"
                     " s.funcionario FROM cadseq s WHERE s.nrserv = ? ORDER BY s.sequencia",
                     {os}),
              "10/PT-A/2024-03-01/LB/4/4 20/PT-B/2024-03-03/BL/4/4 30/PT-C/2024-03-05/BL/4/4 "
              "40/INSP/2024-03-07/BL/4/4 50/EXPED/2024-03-09/BL/4/4");
    // the position from the sheet and its main material (a plate by weight)
    EXPECT_EQ(Linhas("SELECT hierarquia, descricao, qtdunit, quant, mp, espessura, largura, comprimento, quantaprov,"
                     " chapaw, chapah, valor, quantchapa, bruta, revisao, nrorc = ?, importado, unidade, mpforcliente"
                     " FROM cadpos WHERE nrserv = ?",
                     {ficha, os}),
              "1/Base/2/2/CH-1/10/100/200/4/1000/2000/1.57/1.57/D-7/C/true/1/PÇ/0");
    const int pos = Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt();
    const int s10 = Valor("SELECT auto FROM cadseq WHERE posicao = ? AND sequencia = 10", {pos}).toInt();
    // autoitempt points the material and the aggregate at PT-A, so both carry the key of step 10.
    // The position's autoositem is the main material, not the aggregate.
    EXPECT_EQ(Linhas("SELECT codigo, tipoproduto, quant, valor, programa = ?, auto = (SELECT autoositem FROM cadpos"
                     " WHERE auto = ?) FROM cadositem WHERE autopos = ? ORDER BY auto",
                     {s10, pos, pos}),
              "CH-1/1/1.57/3/true/true AG-1/2/2/1.5/true/false");
    // Three LK lines leave two links: the one naming an unknown item is dropped, the one without
    // locations is kept with nulls. par2 and par3 of the first become its origin 1 and destination
    // 2.
    EXPECT_EQ(Linhas("SELECT l.autoseq = ?, s.sequencia, i.codigo, coalesce(l.idlocalorigem::text, '-'),"
                     " coalesce(l.idlocaldestino::text, '-') FROM cadseqlk l JOIN cadositem i ON i.auto = l.autoositem"
                     " JOIN cadseq s ON s.auto = l.autoseq ORDER BY l.auto",
                     {s10}),
              "true/10/AG-1/1/2 false/20/AG-1/-/-");
    EXPECT_EQ(Linhas("SELECT item, especificacao FROM cadposdim WHERE autopos = ? ORDER BY auto", {pos}),
              "1/Altura 2/Furo");
    EXPECT_EQ(Mensagens(), "");
}

TEST_F(ImportaOrc, MesmoDiaEPassosQueFaltam)
{
    // no inspection, outside-service or expedition workstation; delivery on the order's day
    PostoAtivo("PT-A", 4, {{"empresa", 1}});
    // With delivery on the order's day the span is zero days, and both steps start on that day.
    f->Sql("UPDATE cados SET dtentr = data WHERE nrserv = ?", {os});
    const int ficha = Ficha({{"desenho", "D-8"}, {"denominacao", "Tampa"}, {"tratcli", 1}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 2}});
    Produto("MP-PADRAO", {{"tipoproduto", 1}});
    Parametros({{"mppadrao", "MP-PADRAO"}});
    Importa(ItemProjeto(Projeto(), ficha, 0, "1", 1, 1), 1, true, true);
    EXPECT_EQ(
        Linhas("SELECT sequencia, to_char(data, 'YYYY-MM-DD') FROM cadseq WHERE nrserv = ? ORDER BY sequencia", {os}),
        "10/2024-03-01 20/2024-03-01");
    // Inspection and expedition are asked for but have no workstation. The missing kinds are
    // reported, one message each, and the fill goes on with the two operations instead of failing.
    EXPECT_EQ(Mensagens(),
              "Defina um Grupo de Máquinas como Inspeção, para poder inserir automaticamente. | "
              "Defina um Grupo de Máquinas como serviço de terceiros para poder inserir automaticamente. | "
              "Defina um Grupo de Máquina como Expedição para inserir automaticamente.");
    // without a material line: the default material, weight 0, no material line
    EXPECT_EQ(
        Linhas("SELECT mp, valor, espessura, mpforcliente, coalesce(autoositem, 0) FROM cadpos WHERE nrserv = ?", {os}),
        "MP-PADRAO/0/0/0/0");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?", {os}),
              "0");
}

TEST_F(ImportaOrc, ArvoreQuantidadesEPaisAntes)
{
    PostoAtivo("PT-A", 4, {{"empresa", 1}});
    PostoAtivo("EXPED", 2, {{"empresa", 1}});
    PostoAtivo("TERC", 3, {{"empresa", 1}});
    const int fr = Ficha({{"desenho", "R"}, {"denominacao", "Raiz"}});
    const int fq = Ficha({{"desenho", "Q"}, {"denominacao", "Q"}});
    const int fp = Ficha({{"desenho", "P"}, {"denominacao", "P"}});
    const int fc = Ficha({{"desenho", "C"}, {"denominacao", "C"}});
    for (int fi : {fr, fq, fp, fc})
        ItemOrc(fi, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    // the root has quantity 0 (divisor 1); P (id 7002) hangs below Q (id 7003), C below P: read by
    // Pai, C (pai 7002) comes before P (pai 7003)
    ItemProjeto(prj, fr, 0, "1", 0, 0, {{"id_proorc", 7001}});
    // P is written before Q, its parent, and has the smaller key. Its position can be written just
    // after Q's, whose new key it needs in pai.
    ItemProjeto(prj, fp, 7003, "1.1.1", 2, 4, {{"id_proorc", 7002}});
    ItemProjeto(prj, fq, 7001, "1.1", 2, 2, {{"id_proorc", 7003}});
    ItemProjeto(prj, fc, 7002, "1.1.1.1", 3, 12, {{"id_proorc", 7004}});
    Importa(7001, 2, false, true);
    // Pieces are quantfinal times the 2 asked for: Q 2 x 2 = 4, P 4 x 2 = 8, C 12 x 2 = 24, and
    // the root 0 x 2 = 0. The items below keep their quant as qtdunit, while the root takes the 2.
    EXPECT_EQ(Linhas("SELECT p.hierarquia, p.descricao, p.qtdunit, p.quant, coalesce(pai.descricao, '-')"
                     " FROM cadpos p LEFT JOIN cadpos pai ON pai.auto = p.pai WHERE p.nrserv = ? ORDER BY p.hierarquia",
                     {os}),
              "1/Raiz/2/0/- 1.1/Q/2/4/Raiz 1.1.1/P/2/8/Q 1.1.1.1/C/3/24/P");
    // only the top position gets the expedition
    EXPECT_EQ(Linhas("SELECT p.descricao, count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                     " WHERE p.nrserv = ? AND s.posto = 'EXPED' GROUP BY p.descricao",
                     {os}),
              "Raiz/1");
}

// Below the first item, a position's product is the one its sheet names, else the customer's
// product of its drawing (a semi-finished or finished kind, the first by code), with the main
// material's line or without one; the first item keeps the internal order's product.
TEST_F(ImportaOrc, ProdutoDoDesenhoAbaixoDoPrimeiroItem)
{
    PostoAtivo("PT-A", 4, {{"empresa", 1}});
    PostoAtivo("TERC", 3, {{"empresa", 1}});
    // Candidates for drawing D-A: PRO-0 is of kind 1, PRO-A0 has no customer, and PRO-A2 fits but
    // comes after PRO-A1 by code, which leaves PRO-A1.
    Produto("PRO-0", {{"ref", "D-A"}, {"cliente", 80}, {"tipoproduto", 1}});
    Produto("PRO-A2", {{"ref", "D-A"}, {"cliente", 80}, {"tipoproduto", 11}});
    Produto("PRO-A1", {{"ref", "D-A"}, {"cliente", 80}, {"tipoproduto", 3}});
    Produto("PRO-A0", {{"ref", "D-A"}, {"tipoproduto", 3}});
    Produto("PRO-B", {{"ref", "D-B"}, {"cliente", 80}, {"tipoproduto", 11}});
    // PRO-X and PRO-R fit their drawings and still must not be used: sheet C names PRO-B, which
    // goes before its drawing, and the first item keeps the internal order's product, here none.
    Produto("PRO-X", {{"ref", "D-C"}, {"cliente", 80}, {"tipoproduto", 3}});
    Produto("PRO-R", {{"ref", "D-R"}, {"cliente", 80}, {"tipoproduto", 3}});
    const int fr = Ficha({{"desenho", "D-R"}, {"denominacao", "R"}});
    const int fa = Ficha({{"desenho", "D-A"}, {"denominacao", "A"}});
    const int fb = Ficha({{"desenho", "D-B"}, {"denominacao", "B"}});
    const int fc = Ficha({{"desenho", "D-C"}, {"denominacao", "C"}, {"codpro", "PRO-B"}});
    const int fd = Ficha({{"desenho", "D-NADA"}, {"denominacao", "D"}});
    for (int fi : {fr, fa, fc, fd})
        ItemOrc(fi, "MP", {{"par1", "CH-1"}, {"par2", 0}, {"par3", 1}, {"par4", 100}, {"par5", 100}});
    ItemOrc(fb, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    const int raiz = ItemProjeto(prj, fr, 0, "1", 1, 1);
    ItemProjeto(prj, fa, raiz, "1.1", 1, 1);
    ItemProjeto(prj, fb, raiz, "1.2", 1, 1);
    ItemProjeto(prj, fc, raiz, "1.3", 1, 1);
    ItemProjeto(prj, fd, raiz, "1.4", 1, 1);
    Importa(raiz, 1, false, false);
    EXPECT_EQ(Linhas("SELECT descricao, coalesce(codpro, '-') FROM cadpos WHERE nrserv = ? ORDER BY descricao", {os}),
              "A/PRO-A1 B/PRO-B C/PRO-B D/- R/-");
    EXPECT_EQ(Mensagens(), "");
}

TEST_F(ImportaOrc, ComponentesComoItensEBobinaEmQuilos)
{
    // In this setting, with transComp passed to the fill, the child sheet does not become a
    // position of its own but an item of its parent's position.
    ctx->ctx.TipoProducaoAtiva = 1;
    PostoAtivo("PT-A", 4, {{"empresa", 1}});
    PostoAtivo("PT-B", 4, {{"empresa", 1}});
    PostoAtivo("TERC", 3, {{"empresa", 1}});
    const int fr = Ficha({{"desenho", "R"}, {"denominacao", "bobina lisa"}, {"proaca", 3}});
    ItemOrc(fr, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int ptB = ItemOrc(fr, "PT", {{"par1", "PT-B"}, {"par10", 2}});
    ItemOrc(fr, "MP", {{"par1", "CH-1"}, {"par2", 0}, {"par3", 1}, {"par4", 100}, {"par5", 100}});
    const int fc = Ficha({{"desenho", "C-1"}, {"denominacao", "Filho"}});
    Produto("PRO-C1", {{"ref", "C-1"}, {"cliente", 80}, {"tipoproduto", 11}, {"avista", 8}});
    const int prj = Projeto();
    const int raiz = ItemProjeto(prj, fr, 0, "1", 1, 1);
    // autoitempt ties the child to the operation at PT-B, and so to step 20. Its quantity stays
    // the 3 of one parent, not 3 x 5, and its price is the product's avista.
    ItemProjeto(prj, fc, raiz, "1.1", 3, 3, {{"autoitempt", ptB}});
    Importa(raiz, 5, false, false, true);
    // One position for two project items. Its description starts with bobina and its unit is KG,
    // where the sheet Base gets PÇ; the status 3 equals the sheet's proaca.
    EXPECT_EQ(Linhas("SELECT descricao, unidade, status, pai FROM cadpos WHERE nrserv = ?", {os}),
              "bobina lisa/KG/3/0");
    const int pos = Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt();
    // the child is an item on the position's 2nd step (Par10 of its operation line)
    EXPECT_EQ(Linhas("SELECT i.codigo, i.tipoproduto, i.quant, i.valor, s.sequencia FROM cadositem i"
                     " JOIN cadseq s ON s.auto = i.programa WHERE i.autopos = ? AND i.codigo = 'PRO-C1'",
                     {pos}),
              "PRO-C1/11/3/8/20");
}

TEST_F(ImportaOrc, FalhaNaSegundaPosicaoGuardaAPrimeira)
{
    PostoAtivo("PT-A", 4, {{"empresa", 1}});
    PostoAtivo("TERC", 3, {{"empresa", 1}});
    // the second position fails after its row was written, while its steps are made
    f->Sql("CREATE OR REPLACE FUNCTION vk_teste_falha_seq() RETURNS trigger LANGUAGE plpgsql AS $$"
           " BEGIN IF EXISTS (SELECT 1 FROM cadpos WHERE auto = NEW.posicao AND descricao = 'FALHA')"
           " THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    // A row trigger on cadseq can see the position's row, which was inserted earlier in the same
    // transaction; that lets it pick the position to fail by its description.
    f->Sql("CREATE TRIGGER vk_teste_falha_seq BEFORE INSERT ON cadseq FOR EACH ROW EXECUTE FUNCTION"
           " vk_teste_falha_seq()");
    const int f1 = Ficha({{"desenho", "A"}, {"denominacao", "Boa"}});
    const int f2 = Ficha({{"desenho", "B"}, {"denominacao", "FALHA"}});
    ItemOrc(f1, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    ItemOrc(f2, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    const int raiz = ItemProjeto(prj, f1, 0, "1", 1, 1);
    const int filho = ItemProjeto(prj, f2, raiz, "1.1", 1, 1);
    const auto r = Importa(raiz, 1, false, false);
    f->Sql("DROP TRIGGER vk_teste_falha_seq ON cadseq");
    // The failed position is undone together with its row, the one before it stays with its step,
    // and no transaction is left open afterwards.
    EXPECT_EQ(Linhas("SELECT p.descricao, count(s.auto) FROM cadpos p LEFT JOIN cadseq s ON s.posicao = p.auto"
                     " WHERE p.nrserv = ? GROUP BY p.descricao",
                     {os}),
              "Boa/1");
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_TRUE(Mensagens().contains(QString("Rotina ImportaOrc NrServ: %1").arg(os)));
    // the result says what was kept and where the fill stopped
    EXPECT_FALSE(r.Concluido);
    EXPECT_TRUE(r.ItemEncontrado);
    // Posicoes leaves out the undone position, and ItemRecusado gives the key of the project item,
    // not of a position, where the fill stopped.
    EXPECT_EQ(r.Posicoes, QVector<qint32>{Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt()});
    EXPECT_EQ(r.ItemRecusado, filho);
    EXPECT_TRUE(r.Motivo.contains("falha de teste")) << qPrintable(r.Motivo);
}

// What a fill reports: the positions it wrote, in order, whether written at once or one by one;
// an item that is not there, or none at all, writes no position and says so.
TEST_F(ImportaOrc, ResultadoDizOQueFoiImportado)
{
    Postos();
    const int f1 = Ficha({{"desenho", "A"}, {"denominacao", "Raiz"}});
    const int f2 = Ficha({{"desenho", "B"}, {"denominacao", "Filho"}});
    ItemOrc(f1, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    ItemOrc(f2, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    const int raiz = ItemProjeto(prj, f1, 0, "1", 1, 1);
    ItemProjeto(prj, f2, raiz, "1.1", 1, 2);
    clsScript s(&ctx->ctx);
    for (const bool umPorUm : {false, true}) {
        SCOPED_TRACE(umPorUm ? "uma posição por vez" : "de uma vez");
        if (umPorUm) // a stored hook 1002 makes the fill write position by position
            ASSERT_TRUE(s.SalvaScript(1002, "' nothing"));
        os = f->Ordem({{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-11"}, {"cliente", 80}});
        const auto r = Importa(raiz, 3, false, false);
        EXPECT_TRUE(r.Concluido);
        EXPECT_TRUE(r.ItemEncontrado);
        EXPECT_EQ(r.ItemRecusado, 0);
        EXPECT_TRUE(r.Motivo.isEmpty()) << qPrintable(r.Motivo);
        QVector<qint32> gravadas;
        for (const auto& l : db->ConsultaLinhas("SELECT auto FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}))
            gravadas << l.value(0).toInt();
        EXPECT_EQ(r.Posicoes, gravadas);
        EXPECT_EQ(gravadas.size(), 2);
    }
    s.DeletaScript(1002);
    s.GuardaNoCache(1002, QString());

    os = f->Ordem({{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-11"}, {"cliente", 80}});
    // An unknown item and no item end differently. With 987654 the fill goes through to its end
    // and reports that nothing was found; with 0 it does not complete and gives a reason, in both
    // cases without a message box.
    const auto semItem = Importa(987654, 3, false, false);
    EXPECT_TRUE(semItem.Concluido); // the closing steps ran
    EXPECT_FALSE(semItem.ItemEncontrado);
    EXPECT_TRUE(semItem.Posicoes.isEmpty());
    const auto nenhum = Importa(0, 3, false, false);
    EXPECT_FALSE(nenhum.Concluido);
    EXPECT_EQ(nenhum.Motivo, "Nenhum item de projeto a importar.");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {os}).toInt(), 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// With no hook of the positions, lines or steps stored, the whole sub-tree is written in one
// statement per table; an empty hook 1002 (it runs only for outside services, and the sheets have
// none) makes the fill write position by position as before. Both give the same rows: keys taken
// in the same order, parents, main materials on their steps, aggregates on theirs or on none,
// columns left to their defaults, the appended steps of the top position only, dimensions in
// item order, links, the sheets' approval, the products by sheet or drawing, the default
// material, a position of no pieces, two items on one sheet, a child read before its parent;
// with and without the shipped operation hook.
TEST_F(ImportaOrc, SubArvoreDeUmaVezIgualAUmaPosicaoPorVez)
{
    Postos();
    Parametros({{"aprovarfichatecnicaaogeraros", "1"}, {"mppadrao", "MP-PADRAO"}, {"statuslbpadrao", 1}});
    Produto("MP-PADRAO", {{"tipoproduto", 1}});
    Produto("PRO-Q", {{"ref", "Q"}, {"cliente", 80}, {"tipoproduto", 3}});
    // the root's lead time gives every line its start (the sub-tree written at once writes it with
    // the lines, the closing steps then find nothing to change)
    const int fr = Ficha(
        {{"desenho", "R"}, {"denominacao", "Raiz"}, {"vendedor", 4}, {"revisao", "B"}, {"leadtime", 4}});
    // The root's operations differ in par10 and workstation: PT-A has 2, the one without a
    // workstation 1, and PT-B no par10. The MP, AG and LK lines below point at all three between
    // them, so references are tried for steps that exist and for one that does not.
    const int ptA = ItemOrc(fr, "PT", {{"par1", "PT-A"}, {"par10", 2}, {"par2", 12}, {"par6", 0.25}, {"par8", 3}});
    const int ptSem = ItemOrc(fr, "PT", {{"par10", 1}});
    const int ptB = ItemOrc(fr, "PT", {{"par1", "PT-B"}, {"par2", 5}, {"qtdpcblank", 2}, {"naotrocarposto", 1}});
    ItemOrc(
        fr, "MP",
        {{"par1", "CH-1"}, {"par2", 0}, {"par3", 3}, {"par4", 150}, {"par5", 250}, {"par8", 2}, {"autoitempt", ptB}});
    const int ag1 = ItemOrc(fr, "AG", {{"par1", "AG-1"}, {"par3", 2}, {"par8", 1.5}, {"autoitempt", ptA}});
    const int ag2 = ItemOrc(fr, "AG", {{"par1", "AG-1"}, {"par3", 1}, {"autoitempt", ptSem}});
    ItemOrc(fr, "AG", {{"par1", "NAO-EXISTE"}, {"par3", 1}, {"autoitempt", ptA}});
    ItemOrc(fr, "LK", {{"codfor", ag1}, {"autoitempt", ptB}, {"par2", 1}, {"par3", 2}});
    ItemOrc(fr, "LK", {{"codfor", ag2}, {"autoitempt", ptA}});
    ItemOrc(fr, "LK", {{"codfor", ag1}, {"autoitempt", ptSem}}); // no step: no link
    f->Insere("cadfichadim", {{"nrficha", fr}, {"item", 3}, {"especificacao", "Furo"}});
    f->Insere("cadfichadim", {{"nrficha", fr}, {"item", 1}, {"especificacao", "Altura"}});
    // Q: no material line, its drawing's product; P below Q names its product; S twice on one sheet
    const int fq = Ficha({{"desenho", "Q"}, {"denominacao", "Q"}});
    ItemOrc(fq, "PT", {{"par1", "PT-C"}, {"par10", 1}});
    ItemOrc(fq, "PT", {{"par1", "TERC"}, {"par10", 2}}); // an outside-service workstation: Q's mark
    const int fp = Ficha({{"desenho", "P"}, {"denominacao", "P"}, {"codpro", "PRO-Q"}});
    ItemOrc(fp, "MP", {{"par1", "CH-1"}, {"par2", 0}, {"par3", 1}, {"par4", 10}, {"par5", 10}});
    ItemOrc(fp, "PT", {{"par1", "PT-A"}, {"par10", 1}, {"par2", 7}});
    const int fs = Ficha({{"desenho", "S"}, {"denominacao", "S"}});
    ItemOrc(fs, "MP", {{"par1", "CH-1"}, {"par2", 0}, {"par3", 2}, {"par4", 20}, {"par5", 20}});
    f->Insere("cadfichadim", {{"nrficha", fs}, {"item", 1}, {"especificacao", "Cota"}});
    const int prj = Projeto();
    ItemProjeto(prj, fr, 0, "1", 1, 1, {{"id_proorc", 7101}});
    ItemProjeto(prj, fp, 7103, "1.1.1", 2, 0, {{"id_proorc", 7102}}); // read before its parent, no pieces
    ItemProjeto(prj, fq, 7101, "1.1", 2, 2, {{"id_proorc", 7103}});
    // S sits in the tree twice, with quantities 1 and 3, so the same sheet's lines must be written
    // once for each place.
    ItemProjeto(prj, fs, 7101, "1.2", 1, 1, {{"id_proorc", 7104}});
    ItemProjeto(prj, fs, 7101, "1.3", 3, 3, {{"id_proorc", 7105}});
    // how many statements write the positions
    f->Sql("DROP TABLE IF EXISTS vk_teste_insercoes");
    // The trigger that writes here fires once a statement, however many rows are inserted, and so
    // tells a single insert of five positions from five inserts. It returns null, which an AFTER
    // trigger may do.
    f->Sql("CREATE TABLE vk_teste_insercoes (n int)");
    f->Sql("CREATE OR REPLACE FUNCTION vk_teste_conta() RETURNS trigger LANGUAGE plpgsql AS $$"
           " BEGIN INSERT INTO vk_teste_insercoes VALUES (1); RETURN NULL; END $$");
    f->Sql("CREATE TRIGGER vk_teste_conta AFTER INSERT ON cadpos FOR EACH STATEMENT EXECUTE FUNCTION vk_teste_conta()");
    // the rows of an order with every key replaced by its place in key order
    auto retrato = [&](int nr) {
        // to_jsonb turns the whole row into text, minus the key columns, so a column added to
        // these tables later is compared as well. Keys become ranks: two orders have different
        // numbers, but the second position is P2 in both. The order number fills the marks in p
        // and s; the other parts hang on those.
        return Valor(
                   "WITH p AS (SELECT auto, row_number() OVER (ORDER BY auto) AS r FROM cadpos WHERE nrserv = ?),"
                   " s AS (SELECT auto, row_number() OVER (ORDER BY auto) AS r FROM cadseq WHERE nrserv = ?),"
                   " i AS (SELECT x.auto, row_number() OVER (ORDER BY x.auto) AS r FROM cadositem x"
                   "  JOIN p ON p.auto = x.autopos),"
                   " d AS (SELECT x.auto, row_number() OVER (ORDER BY x.auto) AS r FROM cadposdim x"
                   "  JOIN p ON p.auto = x.autopos),"
                   " l AS (SELECT x.auto, row_number() OVER (ORDER BY x.auto) AS r FROM cadseqlk x"
                   "  JOIN s ON s.auto = x.autoseq)"
                   " SELECT string_agg(t, E'\\n' ORDER BY t) FROM ("
                   " SELECT 'P' || p.r || ' pai ' || coalesce((SELECT q.r FROM p q WHERE q.auto = x.pai)::text,"
                   "  x.pai::text, '-') || ' item ' || coalesce((SELECT i.r FROM i WHERE i.auto = x.autoositem)::text,"
                   "  '-') || ' ' || (x.posicao = x.auto)::text || ' ' || (to_jsonb(x) - 'auto' - 'posicao' - 'pai'"
                   "  - 'autoositem' - 'nrserv')::text AS t FROM cadpos x JOIN p USING (auto)"
                   " UNION ALL SELECT 'S' || s.r || ' pos ' || (SELECT p.r FROM p WHERE p.auto = x.posicao) || ' '"
                   "  || (to_jsonb(x) - 'auto' - 'posicao' - 'nrserv')::text FROM cadseq x JOIN s USING (auto)"
                   " UNION ALL SELECT 'I' || i.r || ' pos ' || (SELECT p.r FROM p WHERE p.auto = x.autopos)"
                   "  || ' seq ' || coalesce((SELECT s.r FROM s WHERE s.auto = x.programa)::text, x.programa::text,"
                   "  '-') || ' ' || (to_jsonb(x) - 'auto' - 'autopos' - 'programa')::text"
                   "  FROM cadositem x JOIN i USING (auto)"
                   " UNION ALL SELECT 'D' || d.r || ' pos ' || (SELECT p.r FROM p WHERE p.auto = x.autopos) || ' '"
                   "  || (to_jsonb(x) - 'auto' - 'autopos')::text FROM cadposdim x JOIN d USING (auto)"
                   " UNION ALL SELECT 'L' || l.r || ' item ' || (SELECT i.r FROM i WHERE i.auto = x.autoositem)"
                   "  || ' seq ' || (SELECT s.r FROM s WHERE s.auto = x.autoseq) || ' '"
                   "  || (to_jsonb(x) - 'auto' - 'autoositem' - 'autoseq')::text FROM cadseqlk x JOIN l USING (auto)"
                   " UNION ALL SELECT 'F' || nrorc || ' ' || coalesce(aprovado::text, '-') FROM cadficha"
                   "  WHERE nrorc IN (?, ?, ?, ?)) z",
                   {nr, nr, fr, fq, fp, fs})
            .toString();
    };
    clsScript s(&ctx->ctx);
    const QString padrao = SementesGabaritos::TextoScript("1000");
    ASSERT_FALSE(padrao.isEmpty());
    for (const QString& operacao : {QString(), padrao}) {
        if (operacao.isEmpty()) {
            s.DeletaScript(1000);
            s.GuardaNoCache(1000, QString());
        } else {
            ASSERT_TRUE(s.SalvaScript(1000, operacao));
        }
        QStringList retratos;
        QList<int> instrucoes;
        // The order fixes the places in both lists: 0 is the sub-tree at once, 1 position by
        // position.
        for (bool umaAUma : {false, true}) {
            if (umaAUma) {
                ASSERT_TRUE(s.SalvaScript(1002, "' nothing to do"));
            } else {
                s.DeletaScript(1002);
                s.GuardaNoCache(1002, QString());
            }
            // The fill approves the sheets, so the mark is set back before each pass; a pass that
            // failed to approve would otherwise look right because of the earlier one.
            f->Sql("UPDATE cadficha SET aprovado = 0 WHERE nrorc IN (?, ?, ?, ?)", {fr, fq, fp, fs});
            f->Sql("DELETE FROM vk_teste_insercoes");
            const int nr = f->Ordem(
                {{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-21"}, {"cliente", 80}});
            db->BenginTrans();
            ModuloOS::ImportaOrc(ctx->ctx,
                                 {.Id_ProOrc = 7101,
                                  .NrServ = nr,
                                  .Quantidade = 3,
                                  .Inspecao = true,
                                  .PreExpedicao = true,
                                  .Expedicao = true});
            db->CommitTrans();
            instrucoes << Valor("SELECT count(*) FROM vk_teste_insercoes").toInt();
            retratos << retrato(nr);
            // Delivery on 21 March less the root's lead time of 4 days gives 17 March. DISTINCT
            // over the whole order leaves one value, so the items of the lower positions have the
            // root's start as well.
            EXPECT_EQ(
                Valor("SELECT string_agg(DISTINCT coalesce(i.leadtimedatainicio::text, '-'), ' ') FROM cadositem i"
                      " JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?",
                      {nr})
                    .toString(),
                "2024-03-17 00:00:00");
            // Q is the one sheet with a step at an outside-service workstation. The list goes by
            // key: P comes last, after its parent Q, although its project item has the smaller
            // number.
            EXPECT_EQ(Valor("SELECT string_agg(descricao || ':' || temtratamento, ' ' ORDER BY auto) FROM cadpos"
                            " WHERE nrserv = ?",
                            {nr})
                          .toString(),
                      "Raiz:0 Q:1 S:0 S:0 P:0");
        }
        EXPECT_EQ(instrucoes, (QList<int>{1, 5})) << qPrintable(operacao.left(20));
        EXPECT_EQ(retratos[0], retratos[1]);
        // Five positions; eight steps, of which the root has two operations and three appended, Q
        // two and P one; six items, three on the root and one each on P and the two S; four
        // dimensions, two links and four sheets. The count guards against two equal but empty
        // pictures.
        EXPECT_EQ(retratos[0].count(QLatin1Char('\n')) + 1, 5 + 8 + 6 + 4 + 2 + 4) << qPrintable(retratos[0]);
    }
    for (int h : {1000, 1002}) {
        s.DeletaScript(h);
        s.GuardaNoCache(h, QString());
    }
    f->Sql("DROP TRIGGER vk_teste_conta ON cadpos");
    f->Sql("DROP TABLE vk_teste_insercoes");
    EXPECT_EQ(Mensagens(), "");
}

TEST_F(GeraOS, OrdemDePlanejamentoDoPedido)
{
    Parametros({{"gerarOS_PCP", 1}, {"reprogramarsequenciadiasinicio", 4}});
    PostoAtivo("PT-A", 4);
    // The planning order has a matrix of its own, marked os_pcp and not tied to a drawing here.
    // The lines' drawings have no matrix, so the position called Planejamento can come from this
    // one alone.
    const int matriz = f->Ordem({{"matriz", 1}, {"os_pcp", 1}, {"grupo", 6}, {"situacao", 0}});
    const int pm = f->Posicao(matriz, 0, 1, {{"qtdunit", 1}, {"descricao", "Planejamento"}, {"hierarquia", "1"}});
    f->Sequencia(pm, 10, "PT-A");
    const int p = Pedido({{"nrorc", "15"}, {"vendedor", 3}});
    Linha(p, {{"desenho", "X-1"}});
    Linha(p, {{"desenho", "X-2"}});
    // The cancelled line is left out of the planning quantity: two of these three lines count.
    Linha(p, {{"desenho", "X-3"}, {"situacao", 2}});
    // 3 tells that a planning order was made in this run; the second run below, which finds it
    // there, returns 2 and leaves nrservpcp as it is.
    EXPECT_EQ(Gera(p, 2), 3);
    const int pcp = Valor("SELECT nrservpcp FROM cadped WHERE nrped = ?", {p}).toInt();
    ASSERT_NE(pcp, 0);
    // Project number 15 and responsible 3 come from the internal order, group 6 from the matrix.
    // The delivery lies four days after the start, as set in reprogramarsequenciadiasinicio.
    EXPECT_EQ(Linhas("SELECT os_pcp, interno, orcamento, responsavel, grupo, situacao,"
                     " (dtentr::date - data::date) FROM cados WHERE nrserv = ?",
                     {pcp}),
              "1/OS_PCP/15/3/6/0/4");
    // the matrix's positions with the open and closed lines as quantity
    EXPECT_EQ(Linhas("SELECT descricao, quant FROM cadpos WHERE nrserv = ?", {pcp}), "Planejamento/2");
    // made once
    Linha(p, {{"desenho", "X-4"}});
    EXPECT_EQ(Gera(p, 2), 2);
    EXPECT_EQ(Valor("SELECT nrservpcp FROM cadped WHERE nrped = ?", {p}).toInt(), pcp);
}

TEST_F(GeraOS, ProdutoSemItemDeProjetoBloqueado)
{
    // a line without a project item: the customer's latest project of the product's reference,
    // whose finished-product item is blocked
    Produto("PRO-B", {{"ref", "D-BLQ"}, {"cliente", 80}});
    const int ficha = Ficha({{"desenho", "D-BLQ"}});
    const int prj = Projeto();
    const int topo = ItemProjeto(prj, ficha, 0, "1", 1, 1);
    // The block sits one level down, on an item that names the top one as its finished product, so
    // looking at the top item alone would miss it.
    ItemProjeto(prj, ficha, topo, "1.1", 1, 1, {{"id_proorcproduto", topo}, {"gerarosbloqueado", 1}});
    const int p = Pedido();
    // The line keeps the default drawing D-1 and names no project item. The message shows D-BLQ,
    // because the search goes by the product's ref.
    Linha(p, {{"codpro", "PRO-B"}, {"item", 3}});
    // The check is called by itself here; true means blocked, and it has then already told the
    // user.
    EXPECT_TRUE(ModuloOS::VerificaItensProjetoBloqueados(ctx->ctx, p));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx->dialogos.caixas[0].titulo, "Bloqueio");
    EXPECT_EQ(ctx->dialogos.caixas[0].texto,
              QString("Os seguintes itens de projeto estão bloqueados de gerar O.S.\r\nItem:3 - Projeto: %1 - Desenho: "
                      "D-BLQ\r\n")
                  .arg(prj));
    ctx->dialogos.Limpa();
    f->Sql("UPDATE cadprojetoorc SET gerarosbloqueado = 0 WHERE id_projeto = ?", {prj});
    EXPECT_FALSE(ModuloOS::VerificaItensProjetoBloqueados(ctx->ctx, p));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(GeraOS, SemFichaNemProjetoPeloProdutoFicaOCabecalho)
{
    // the project made from the product belongs to the projects subsystem: not installed here
    Parametros({{"geraosultorc", 1}, {"criaprojficha", 1}});
    const int p = Pedido();
    const int l = Linha(p, {{"desenho", "NOVO-1"}});
    EXPECT_EQ(Gera(p, 2), 2);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos p JOIN cadpeditem i ON i.nrserv = p.nrserv WHERE i.auto = ?", {l}),
              "0");
    EXPECT_NE(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l}).toInt(), 0);
    const QString msg = Mensagens();
    EXPECT_EQ(msg,
              QString("Ordens de serviço geradas com sucesso em 0,0 segundos."
                      "\r\nAtenção: as O.S. abaixo foram geradas sem posições (não há O.S. matriz nem ficha técnica "
                      "para o desenho):"
                      "\r\nItem: 1 O.S.: %2 Desenho: NOVO-1")
                  .arg(Valor("SELECT nrserv FROM cadpeditem WHERE auto = ?", {l}).toInt()));
}

// The orders generated without programming take the user's note for such orders, the one the
// order editor keeps (application "Vadrenkii", section CadOS), every one of them; with OSSemProg
// off the note stays out.
TEST_F(GeraOS, ObservacaoDoUsuarioNasOrdensSemProgramacao)
{
    // The note has an apostrophe, which would end a string put straight into the SQL text, so its
    // arrival unchanged is part of what is checked.
    const QString nota = "Sem programação: conferir a peça d'água";
    ConfiguracaoUsuario::Grava("Vadrenkii", "CadOS", "ObsOSSemProj", nota);
    for (const int semProg : {1, 0}) {
        SCOPED_TRACE(semProg ? "OSSemProg ligado" : "OSSemProg desligado");
        Parametros({{"ossemprog", semProg}});
        const int p = Pedido();
        Linha(p, {{"desenho", "D-OBS-1"}});
        Linha(p, {{"desenho", "D-OBS-2"}});
        EXPECT_EQ(Gera(p, 3), 2);
        EXPECT_EQ(
            Linhas("SELECT o.ossemprog, coalesce(o.obs, '-') FROM cadpeditem i JOIN cados o ON o.nrserv = i.nrserv"
                   " WHERE i.nrped = ? ORDER BY i.item",
                   {p}),
            semProg ? QString("1/%1 1/%1").arg(nota) : QString("0/- 0/-"));
        Mensagens();
    }
    // The setting is outside the database, so it is removed here by hand; left there, it could
    // turn up in orders of later tests.
    ConfiguracaoUsuario::Abre("Vadrenkii")->remove("CadOS/ObsOSSemProj");
}

TEST_F(ImportaOrc, ScriptsServicosDeTerceirosEMaterialDoPedido)
{
    Postos();
    Parametros({{"pedidompforcliente", "1"}, {"aprovarfichatecnicaaogeraros", "1"}});
    // The treatment is deleted and written again, so its fatura is 1 whatever was there before;
    // the step takes it over as fattrat.
    f->Sql("DELETE FROM cadtrat WHERE codigo = 8");
    f->Sql("INSERT INTO cadtrat (codigo, descricao, fatura) VALUES (8, 'GALVANIZAR', 1)");
    // The sheet's mpcli is 0, yet the position ends with mpforcliente 1: the MatPriPedido of the
    // call goes before it, with UsaMatPriPedido set and the option on.
    const int ficha = Ficha({{"desenho", "D-T"}, {"denominacao", "Eixo"}, {"mpcli", 0}});
    ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}, {"par2", 30}, {"par6", 1.5}});
    ItemOrc(ficha, "MP", {{"par1", "CH-1"}, {"par2", 9}});
    // par2 names the treatment, par6 the quantity and par7 the price; they end up as 8, 2 and 4.5
    // on the TERC step.
    ItemOrc(ficha, "TT", {{"par2", 8}, {"par6", 2}, {"par7", 4.5}, {"par8", 9}});
    // hook 999 moves the numbering to 100; hook 1000 sets the times from the line; hook 1002 marks
    // the outside service
    clsScript s(&ctx->ctx);
    s.SalvaScript(999, "obj.NrSeq = 100");
    s.SalvaScript(
        1000,
        "DadosADO.ExecutaComando \"UPDATE cadseq SET tempopreparo = \" & Item(\"Par2\") & \" WHERE auto = \" & Col(2)");
    s.SalvaScript(1002,
                  "DadosADO.ExecutaComando \"UPDATE cadseq SET trabalho = 'T' WHERE posicao = \" & obj.NrPos & \" AND "
                  "sequencia = \" & obj.NrSeq");
    db->BenginTrans();
    // Importa() does not pass the pre-expedition or the customer's material, so the fill is called
    // directly, with the same transaction around it.
    ModuloOS::ImportaOrc(ctx->ctx,
                         {.Id_ProOrc = ItemProjeto(Projeto(), ficha, 0, "1", 1, 1),
                          .NrServ = os,
                          .Quantidade = 4,
                          .PreExpedicao = true,
                          .UsaMatPriPedido = true,
                          .MatPriPedido = true});
    db->CommitTrans();
    for (int h : {999, 1000, 1002}) {
        s.DeletaScript(h);
        s.GuardaNoCache(h, QString());
    }
    // The numbering starts at the 100 set by hook 999 and goes on by 10. The treatment comes after
    // the operation and before the pre-expedition, and its columns stay empty or 0 on the other
    // steps. The setup of 30 is par2, written by hook 1000.
    EXPECT_EQ(Linhas("SELECT sequencia, posto, tempopreparo, coalesce(codtrat::text, '-'), coalesce(qtd::text, '-'),"
                     " coalesce(vlrunit::text, '-'), coalesce(fattrat::text, '-'), coalesce(trabalho, '-')"
                     " FROM cadseq WHERE nrserv = ? ORDER BY sequencia",
                     {os}),
              "100/PT-A/30/-/0/0/0/- 110/TERC/0/8/2/4.5/1/T 120/PREX/0/-/0/0/0/-");
    // the customer's material from the internal order; the sheet approved
    EXPECT_EQ(Valor("SELECT mpforcliente FROM cadpos WHERE nrserv = ?", {os}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT aprovado FROM cadficha WHERE nrorc = ?", {ficha}).toInt(), 1);
    EXPECT_EQ(Mensagens(), "");
}

// With the shipped operation hook stored, the fill writes the hook's times with the steps: the
// rows are those the script itself gives when it runs after each step (the same text with one
// comment line more is run as a script). Setups and times per piece: empty, whole, halves beyond
// the third decimal, negative, large; a position of no pieces keeps the time per piece.
TEST_F(ImportaOrc, TemposDoGanchoPadraoIguaisAoScript)
{
    Postos();
    const int ficha = Ficha({{"desenho", "D-G"}, {"denominacao", "Chassi"}, {"vendedor", 4}});
    const int filha = Ficha({{"desenho", "D-H"}, {"denominacao", "Travessa"}});
    // Seven pairs for two sheets make 14 operations, with n running from 1 to 14: the root's sheet
    // gets the odd ones and the child's the even ones, and the other columns are derived from n.
    const std::vector<std::pair<QVariant, QVariant>> tempos = {
        {QVariant(), QVariant()}, {30, 1.5},      {0, 0.0005}, {12.5, 2.0015}, {-4, -1.2345},
        {0.1, 12345.6785},        {7, QVariant()}};
    int n = 0, ptDoMaterial = 0;
    for (const auto& [preparo, unitario] : tempos)
        for (int nrorc : {ficha, filha}) {
            ++n;
            // For n = 3, the root's second step: PT-B because 3 is divisible by 3, par8 3.75,
            // blank 3, naotrocarposto 1 and alteramat 0. These are the values looked for at the
            // end.
            const int pt = ItemOrc(nrorc, "PT",
                                   {{"par1", n % 3 ? "PT-A" : "PT-B"},
                                    {"par10", n},
                                    {"par2", preparo},
                                    {"par6", unitario},
                                    {"par8", n * 1.25},
                                    {"qtdpcblank", n},
                                    {"naotrocarposto", n % 2},
                                    {"alteramat", (n + 1) % 2}});
            // Material and aggregate are tied to this one operation, so a single row shows product
            // codes in its last column.
            if (n == 3)
                ptDoMaterial = pt;
        }
    ItemOrc(ficha, "PT", {{"par10", 99}}); // no workstation
    ItemOrc(ficha, "MP",
            {{"par1", "CH-1"}, {"par2", 0}, {"par3", 2}, {"par4", 50}, {"par5", 60}, {"autoitempt", ptDoMaterial}});
    ItemOrc(ficha, "AG", {{"par1", "AG-1"}, {"par3", 1}, {"autoitempt", ptDoMaterial}});
    const int projeto = Projeto();
    const int raiz = ItemProjeto(projeto, ficha, 0, "1", 1, 1);
    // quantFinal 0 gives the child no pieces, the case in which the setup cannot be divided among
    // them.
    ItemProjeto(projeto, filha, raiz, "1.1", 2, 0);
    const QString padrao = SementesGabaritos::TextoScript("1000");
    ASSERT_FALSE(padrao.isEmpty());
    clsScript s(&ctx->ctx);
    QStringList resultados;
    for (const QString& fonte : QStringList{padrao, padrao + "\n' the same, run as a script\n"}) {
        ASSERT_TRUE(s.SalvaScript(1000, fonte));
        const int nr = f->Ordem({{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-29"}, {"cliente", 80}});
        db->BenginTrans();
        ModuloOS::ImportaOrc(ctx->ctx,
                             {.Id_ProOrc = raiz, .NrServ = nr, .Quantidade = 3, .Inspecao = true, .Expedicao = true});
        db->CommitTrans();
        // Keys of the generated rows are left out, since the two orders differ in them;
        // autoitemorc can stay, as it would name a line of the sheet, which both share.
        resultados << Linhas("SELECT p.hierarquia, p.quant, s.sequencia, s.posto, s.tempopreparo, s.tempounitario,"
                             " s.tempo, to_char(s.data, 'YYYY-MM-DD'), s.status, s.prioridade,"
                             " coalesce(s.funcionario::text, '-'), coalesce(s.trabalho, '-'), s.custo,"
                             " coalesce(s.qtdpcblank::text, '-'), s.naotrocarposto, s.alteramat,"
                             " coalesce(s.autoitemorc::text, '-'), s.qtdliberada,"
                             " coalesce((SELECT string_agg(i.codigo, ',' ORDER BY i.auto) FROM cadositem i"
                             "  WHERE i.programa = s.auto), '-')"
                             " FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE s.nrserv = ?"
                             " ORDER BY p.hierarquia, s.sequencia",
                             {nr});
    }
    s.DeletaScript(1000);
    s.GuardaNoCache(1000, QString());
    EXPECT_EQ(resultados[0], resultados[1]);
    // the root (3 pieces): 30 of setup over 3 pieces plus 1.5 a piece; the child has no pieces
    EXPECT_TRUE(resultados[0].contains("1/3/20/PT-B/30/1.5/11.5/2024-03-03/BL/4/4/-/3.75/3/1/0/")
                && resultados[0].contains("/CH-1,AG-1 "))
        << qPrintable(resultados[0]);
    // On the root 30 / 3 + 1.5 gives 11.5; with 0 pieces the time is the 1.5 alone, and the setup
    // stays in its own column.
    EXPECT_TRUE(resultados[0].contains(" 1.1/0/20/PT-A/30/1.5/1.5/")) << qPrintable(resultados[0]);
    EXPECT_EQ(Mensagens(), "");
}

// The order's header values from the sheet, further material lines as items by their calculator
// (a block by weight too), the item hooks, and the closing message.
TEST_F(ImportaOrc, CabecalhoMateriaisAMaisEGanchosDosItens)
{
    Postos();
    // Formats 5 and 1 lead to different calculators, a block by weight and a profile by length.
    // Neither product is the main material, so both show how further lines are measured.
    Produto("BL-1", {{"tipoproduto", 1}, {"formato", 5}, {"unidade", "KG"}, {"coeficiente", 2.7}});
    Produto("PF-1", {{"tipoproduto", 1}, {"formato", 1}, {"unidade", "M"}, {"coeficiente", 1.2}});
    const int ficha = Ficha({{"desenho", "D-M"},
                             {"denominacao", "Suporte"},
                             {"leadtime", 12},
                             {"usaqtdapon", 1},
                             {"id_localdestinoacabado", 3},
                             {"id_localbaixamaterial", 4}});
    const int pt = ItemOrc(ficha, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    // This material has the lowest par10 and is the one tied to an operation; it becomes the
    // position's main material, the others plain items.
    ItemOrc(
        ficha, "MP",
        {{"par1", "CH-1"}, {"par2", 0}, {"par3", 10}, {"par4", 100}, {"par5", 200}, {"par10", 1}, {"autoitempt", pt}});
    ItemOrc(ficha, "MP",
            {{"par1", "BL-1"}, {"par2", 5}, {"par3", 20}, {"par4", 30}, {"par5", 40}, {"par8", 7}, {"par10", 2}});
    ItemOrc(ficha, "MP", {{"par1", "PF-1"}, {"par2", 1}, {"par5", 1500}, {"par10", 3}});
    // No such product: no item is written and, as the record of the calls shows, hook 1004 is not
    // run for it.
    ItemOrc(ficha, "MP", {{"par1", "NAO-EXISTE"}, {"par2", 1}, {"par5", 10}, {"par10", 4}});
    ItemOrc(ficha, "AG", {{"par1", "AG-1"}, {"par3", 4}, {"par10", 5}});
    const int item = ItemProjeto(Projeto(), ficha, 0, "1", 1, 1);
    // the hooks write down what they were given
    f->Sql("DROP TABLE IF EXISTS vk_teste_ganchos");
    f->Sql("CREATE TABLE vk_teste_ganchos (n serial, gancho int, item int, posicao int, par1 text)");
    clsScript s(&ctx->ctx);
    // Both hooks get the same script apart from their number. Col gives the item and position just
    // written, Item the sheet line behind them; par1 is set between single quotes as it is text.
    for (int h : {1003, 1004})
        s.SalvaScript(h,
                      QString("DadosADO.ExecutaComando \"INSERT INTO vk_teste_ganchos (gancho, item, posicao, par1)"
                              " VALUES (%1, \" & Col(\"Auto\") & \", \" & Col(\"Posicao\") & \", '\" &"
                              " Item(\"Par1\") & \"')\"")
                          .arg(h));
    db->BenginTrans();
    ModuloOS::ImportaOrc(ctx->ctx, {.Id_ProOrc = item, .NrServ = os, .Quantidade = 3, .MostraMensagem = true});
    db->CommitTrans();
    for (int h : {1003, 1004}) {
        s.DeletaScript(h);
        s.GuardaNoCache(h, QString());
    }
    EXPECT_EQ(Mensagens(), "Importação executada com sucesso!");
    // The budgeted value and time are compared with the database functions for the same project
    // item, not with fixed numbers, so the test does not repeat their arithmetic.
    EXPECT_EQ(Linhas("SELECT leadtime, usaqtdapon, id_localdestinoacabado, id_localbaixamaterial,"
                     " valororcado = GET_CUSTO_UNIT_PROORC(?), tempoorcado = GET_TEMPO_UNIT_PROORC(?)"
                     " FROM cados WHERE nrserv = ?",
                     {item, item, os}),
              "12/1/3/4/true/true");
    const int pos = Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt();
    double peso = 0, bloco = 0, perfil = 0;
    // The expected quantities come from the calculators themselves. Both are then required to be
    // above 0, since a calculation without a result could give 0 on both sides and pass.
    ModuloFormatoCalculo::CalculaBlocoPeso(ctx->ctx, "BL-1", 20, 30, 40, peso, bloco);
    ModuloFormatoCalculo::CalculaPerfilComprimento(ctx->ctx, "PF-1", 1500, perfil);
    ASSERT_GT(bloco, 0);
    ASSERT_GT(perfil, 0);
    // the main material first, then the further ones with a product, the aggregate
    QSqlQuery q(db->VariavelADODBConnection());
    // Read through the driver rather than Linhas(), so that the quantities stay doubles for the
    // comparison instead of passing through text.
    ASSERT_TRUE(q.exec(QString("SELECT codigo, tipoproduto, quant, valor, programa IS NOT NULL FROM cadositem"
                               " WHERE autopos = %1 ORDER BY auto")
                           .arg(pos)));
    QStringList itens;
    QVector<double> quantidades;
    while (q.next()) {
        itens << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(3).toString() + "/"
                + q.value(4).toString();
        quantidades << q.value(2).toDouble();
    }
    // CH-1 alone has a step, as the others name no operation. BL-1 has the 7 of its par8 as value;
    // the lines without par8 have 0.
    EXPECT_EQ(itens, (QStringList{"CH-1/1/0/true", "BL-1/1/7/false", "PF-1/1/0/false", "AG-1/2/0/false"}));
    ASSERT_EQ(quantidades.size(), 4);
    EXPECT_DOUBLE_EQ(quantidades[1], bloco);
    EXPECT_DOUBLE_EQ(quantidades[2], perfil);
    EXPECT_EQ(quantidades[3], 4);
    // hook 1004 after the position's main material and after each further one, hook 1003 after
    // the aggregate, each with its item, the position and its sheet line
    EXPECT_EQ(Linhas("SELECT g.gancho, i.codigo, g.posicao = ?, g.par1 FROM vk_teste_ganchos g"
                     " LEFT JOIN cadositem i ON i.auto = g.item ORDER BY g.n",
                     {pos}),
              "1004/CH-1/true/CH-1 1004/BL-1/true/BL-1 1004/PF-1/true/PF-1 1003/AG-1/true/AG-1");
    f->Sql("DROP TABLE vk_teste_ganchos");
}

// Hook 1001 runs once at the end of a fill, after the closing steps: it is given the order and the
// project item of the run (the root, not the last item filled), and what it sees of the positions
// and their steps (paths, programmed and treatment marks, statuses, released quantities) is what
// the fill leaves. A fill that stops on an error does not reach it.
TEST_F(ImportaOrc, Gancho1001NoFimDoPreenchimento)
{
    Postos();
    Parametros({{"posicaoprogramadageraros", 1}});
    const int fr = Ficha({{"desenho", "D-F1"}, {"denominacao", "Raiz"}});
    const int fq = Ficha({{"desenho", "D-F2"}, {"denominacao", "Q"}});
    const int fs = Ficha({{"desenho", "D-F3"}, {"denominacao", "S"}});
    ItemOrc(fr, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    ItemOrc(fr, "PT", {{"par1", "PT-B"}, {"par10", 2}});
    ItemOrc(fq, "PT", {{"par1", "PT-C"}, {"par10", 1}});
    ItemOrc(fq, "PT", {{"par1", "TERC"}, {"par10", 2}});
    ItemOrc(fs, "PT", {{"par1", "PT-A"}, {"par10", 1}});
    const int prj = Projeto();
    const int raiz = ItemProjeto(prj, fr, 0, "1", 1, 1);
    ItemProjeto(prj, fq, raiz, "1.1", 2, 2);
    ItemProjeto(prj, fs, raiz, "1.2", 3, 3);
    // the positions and steps of an order, as the hook sees them and as they are left
    auto retrato = [](const QString& nrserv) {
        // The caller gives the SQL for the order's number: x.nrserv inside the hook's insert, a ?
        // mark for the later query. One text for both means that a difference can come from the
        // data alone. It must hold no double quote, as it is put inside a script string.
        return QString("SELECT string_agg(coalesce(p.hierarquia, '-') || ' ' || p.descricao || ' '"
                       " || coalesce(p.programado::text, '-') || ' ' || coalesce(p.temtratamento::text, '-') || ' ['"
                       " || coalesce((SELECT string_agg(s.sequencia || ':' || coalesce(s.status, '-') || ':'"
                       " || coalesce(s.tempo::text, '-') || ':' || coalesce(s.qtdliberada::text, '-'), ','"
                       " ORDER BY s.sequencia, s.auto) FROM cadseq s WHERE s.posicao = p.auto), '') || ']', '; '"
                       " ORDER BY p.auto) FROM cadpos p WHERE p.nrserv = %1")
            .arg(nrserv);
    };
    f->Sql("DROP TABLE IF EXISTS vk_teste_1001");
    f->Sql("CREATE TABLE vk_teste_1001 (n serial, nrserv int, id_proorc int, retrato text)");
    clsScript s(&ctx->ctx);
    // The hook takes the picture in the database at the moment it runs. The inner select gives
    // names to the two values from Col, so that the picture can refer to x.nrserv.
    ASSERT_TRUE(s.SalvaScript(1001,
                              "DadosADO.ExecutaComando \"INSERT INTO vk_teste_1001 (nrserv, id_proorc, retrato)"
                              " SELECT x.nrserv, x.id, ("
                                  + retrato("x.nrserv")
                                  + ") FROM (SELECT \" & Col(\"NrServ\") & \" AS nrserv, \" & Col(\"Id_ProOrc\")"
                                    " & \" AS id) x\""));
    Importa(raiz, 2, false, true);
    EXPECT_EQ(Mensagens(), "");
    EXPECT_EQ(Linhas("SELECT hierarquia FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "1 1.1 1.2");
    // One row: the hook ran once, not for each of the three positions, and min() then gives that
    // row's values.
    EXPECT_EQ(Linhas("SELECT count(*), min(nrserv), min(id_proorc) FROM vk_teste_1001"),
              QString("1/%1/%2").arg(os).arg(raiz));
    const QString visto = Valor("SELECT retrato FROM vk_teste_1001").toString();
    // Equal pictures mean that the fill changes none of these columns after the hook has run.
    EXPECT_EQ(visto, Valor(retrato("?"), {os}).toString());
    EXPECT_TRUE(visto.startsWith("1 Raiz 1 ")) << qPrintable(visto);

    // a fill stopped by an error in its second position
    f->Sql("TRUNCATE vk_teste_1001");
    // Q is the second position, so the fill has kept one and then breaks off before its closing
    // steps.
    f->Sql("CREATE OR REPLACE FUNCTION vk_teste_falha_seq() RETURNS trigger LANGUAGE plpgsql AS $$"
           " BEGIN IF EXISTS (SELECT 1 FROM cadpos WHERE auto = NEW.posicao AND descricao = 'Q')"
           " THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    f->Sql("CREATE TRIGGER vk_teste_falha_seq BEFORE INSERT ON cadseq FOR EACH ROW EXECUTE FUNCTION"
           " vk_teste_falha_seq()");
    os = f->Ordem({{"situacao", 0}, {"data", "2024-03-01"}, {"dtentr", "2024-03-11"}, {"cliente", 80}});
    Importa(raiz, 2, false, true);
    f->Sql("DROP TRIGGER vk_teste_falha_seq ON cadseq");
    EXPECT_TRUE(Mensagens().contains(QString("Rotina ImportaOrc NrServ: %1").arg(os)));
    EXPECT_EQ(Linhas("SELECT descricao FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}), "Raiz");
    EXPECT_EQ(Linhas("SELECT count(*) FROM vk_teste_1001"), "0");
    s.DeletaScript(1001);
    s.GuardaNoCache(1001, QString());
    f->Sql("DROP TABLE vk_teste_1001");
}

} // namespace
