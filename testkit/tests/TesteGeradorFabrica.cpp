// The shop generator on two years at a fiftieth of a year's size: the rows of each register and
// document, how situations and dates spread over the years, the links and running balances
// holding together, and the same seed giving the same rows.
#include "testkit/GeradorFabrica.h"
#include "testkit/SuiteBanco.h"

namespace {

class GeradorFabricaTeste : public testkit::SuiteBancoAtualizado {
protected:
    // Every case generates on an empty shop.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia();
    }
    static GeradorFabrica::Opcoes Opcoes(quint32 semente = 7)
    {
        GeradorFabrica::Opcoes o;
        o.semente = semente;
        o.anos = 2;
        o.fracao = 0.02;
        o.hoje = QDate(2026, 12, 1);
        return o;
    }
    qint64 Numero(const QString& sql) { return db->ConsultaValor(sql).ValorOuLanca().toLongLong(); }
    QString Texto(const QString& sql) { return db->ConsultaValor(sql).ValorOuLanca().toString(); }
    // The generated documents and shop floor in one digest (keys, links, quantities, dates).
    QString Impressao()
    {
        return Texto(QStringLiteral(
            "SELECT md5(string_agg(t, '|' ORDER BY t)) FROM ("
            " SELECT 'O' || nrserv || ':' || situacao || ':' || data || ':' || coalesce(autopeditem, 0) AS t FROM cados"
            " UNION ALL SELECT 'P' || auto || ':' || nrserv || ':' || pai || ':' || quant || ':' || hierarquia FROM cadpos"
            " UNION ALL SELECT 'S' || auto || ':' || posicao || ':' || posto || ':' || tempo || ':' || data FROM cadseq"
            " UNION ALL SELECT 'M' || codigo || ':' || produto || ':' || quant || ':' || saldo || ':' || data FROM cadmovest"
            " UNION ALL SELECT 'I' || auto || ':' || coalesce(nrserv, 0) || ':' || codpro || ':' || quant FROM cadpeditem) x"));
    }
    void Esvazia()
    {
        SuiteBanco::Esvazia(QStringLiteral("cadaltdad, cadalt, cadmovest, cadexeparada, cadexe, cadositem, cadseq, cadpos,"
                                           " cados, cadpeditem, cadped, cadorctezitem, cadorctez, caditemorc, cadficha,"
                                           " cadcale, cadposto, cadgrumaq, cadturnolinha, cadpro, cadcli, cadgruh"),
                            true);
    }
};

TEST_F(GeradorFabricaTeste, CadaCadastroEDocumentoComSeuTamanho)
{
    const auto t = GeradorFabrica::Calcula(Opcoes());
    EXPECT_EQ(t.clientes, 80);
    EXPECT_EQ(t.produtos, 800);
    EXPECT_EQ(t.pedidos, 200);
    const auto r = GeradorFabrica::Gera(*db, Opcoes());
    for (const auto& [texto, segundos] : r.etapas)
        std::fprintf(stderr, "%8.3f s  %s\n", segundos, qPrintable(texto));
    EXPECT_GT(r.segundos, 0);
    EXPECT_GT(r.megabytes, 1);
    struct Caso {
        const char* tabela;
        qint64 linhas;
    };
    const Caso casos[] = {
        {"cadcli", 80},          {"cadpro", 800},          {"cadposto", 60},     {"cadficha", 200},
        {"caditemorc", 4000},    {"cadorctez", 320},       {"cadorctezitem", 3200}, {"cadped", 200},
        {"cadpeditem", 1200},    {"cados", 400},           {"cadpos", 4000},     {"cadseq", 12000},
        {"cadositem", 4000},
    };
    for (const Caso& c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        EXPECT_EQ(r.linhas.at(tabela), c.linhas) << c.tabela;
        EXPECT_EQ(Numero(QStringLiteral("SELECT count(*) FROM ") + tabela), c.linhas) << c.tabela;
    }
    // two executions an operation booked, a stop in one of ten, a creation in the log per record
    EXPECT_EQ(r.linhas.at(QStringLiteral("cadexe")), 2 * Numero(QStringLiteral("SELECT count(*) FROM cadseq WHERE concluido = 1")));
    EXPECT_NEAR(double(r.linhas.at(QStringLiteral("cadexeparada"))), r.linhas.at(QStringLiteral("cadexe")) / 10.0,
                r.linhas.at(QStringLiteral("cadexe")) / 50.0);
    EXPECT_GE(r.linhas.at(QStringLiteral("cadalt")), 80 + 800 + 200 + 320 + 200 + 400);
    EXPECT_EQ(r.linhas.at(QStringLiteral("cadaltdad")), 2 * r.linhas.at(QStringLiteral("cadalt")));
    // the moves: a concluded order's product and its ten materials, and 3,600 purchases
    EXPECT_EQ(r.linhas.at(QStringLiteral("cadmovest")),
              11 * Numero(QStringLiteral("SELECT count(*) FROM cados WHERE situacao = 3")) + 3600);
    EXPECT_EQ(r.maiorPedido, 200);
    EXPECT_EQ(r.ultimaOS, 400);
    EXPECT_EQ(Numero(QStringLiteral("SELECT ultos FROM cadpartez")), 400);
}

TEST_F(GeradorFabricaTeste, SituacoesEDatasComoNumAno)
{
    GeradorFabrica::Gera(*db, Opcoes());
    const qint64 ordens = Numero(QStringLiteral("SELECT count(*) FROM cados"));
    const qint64 concluidas = Numero(QStringLiteral("SELECT count(*) FROM cados WHERE situacao = 3"));
    const qint64 abertas = Numero(QStringLiteral("SELECT count(*) FROM cados WHERE situacao IN (0, 1, 5)"));
    EXPECT_GT(concluidas, ordens * 85 / 100);
    EXPECT_GT(abertas, 0);
    EXPECT_LT(abertas, ordens / 10);
    for (int situacao : {0, 1, 2})
        EXPECT_GT(Numero(QStringLiteral("SELECT count(*) FROM cados WHERE situacao = %1").arg(situacao)), 0) << situacao;
    // the open orders are the last weeks' ones, and only they have open lines
    EXPECT_EQ(Numero(QStringLiteral("SELECT count(*) FROM cados WHERE situacao IN (0, 1, 5) AND data < '2026-10-15'")), 0);
    EXPECT_EQ(Numero(QStringLiteral("SELECT count(*) FROM cadped WHERE situacao = 0 AND dataemiss < '2026-10-15'")), 0);
    EXPECT_GT(Numero(QStringLiteral("SELECT count(*) FROM cadped WHERE situacao = 0")), 0);
    // quotes: the old ones decided, the last weeks' ones still in development, sent or on hold
    EXPECT_EQ(Numero(QStringLiteral("SELECT count(*) FROM cadorctez WHERE situacao IN (1, 4) AND dataemissao < '2026-10-01'")), 0);
    EXPECT_GT(Numero(QStringLiteral("SELECT count(*) FROM cadorctez WHERE situacao = 2")),
              Numero(QStringLiteral("SELECT count(*) FROM cadorctez")) / 4);
    // every year holds its half of the documents, on working days, inside the two years
    struct Datas {
        const char* tabela;
        const char* coluna;
    };
    for (const Datas d : {Datas{"cadcli", "dtcadastro"}, Datas{"cadficha", "data"}, Datas{"cadorctez", "dataemissao"},
                          Datas{"cadped", "dataemiss"}, Datas{"cados", "data"}}) {
        const QString de = QStringLiteral(" FROM %1 ").arg(QLatin1String(d.tabela));
        const QString col = QString::fromLatin1(d.coluna);
        const qint64 total = Numero(QStringLiteral("SELECT count(*)") + de);
        const qint64 primeiro = Numero(QStringLiteral("SELECT count(*)") + de + QStringLiteral("WHERE ") + col
                                       + QStringLiteral(" < '2025-12-01'"));
        EXPECT_NEAR(double(primeiro) / double(total), 0.5, 0.05) << d.tabela;
        EXPECT_EQ(Numero(QStringLiteral("SELECT count(*)") + de + QStringLiteral("WHERE extract(isodow FROM ") + col
                         + QStringLiteral(") >= 6")),
                  0)
            << d.tabela;
        EXPECT_EQ(Numero(QStringLiteral("SELECT count(*)") + de + QStringLiteral("WHERE ") + col
                         + QStringLiteral(" < '2024-11-29' OR ") + col + QStringLiteral(" >= '2026-12-02'")),
                  0)
            << d.tabela;
    }
}

TEST_F(GeradorFabricaTeste, LigacoesESaldosFecham)
{
    const auto r = GeradorFabrica::Gera(*db, Opcoes());
    struct Caso {
        const char* oQue;
        const char* sql;
    };
    const Caso casos[] = {
        {"linha feita aqui sem a sua O.S.",
         "SELECT count(*) FROM cadpeditem i LEFT JOIN cados o ON o.nrserv = i.nrserv AND o.autopeditem = i.auto"
         " WHERE i.nrserv IS NOT NULL AND o.nrserv IS NULL"},
        {"O.S. de outro cliente que o do pedido",
         "SELECT count(*) FROM cados o JOIN cadpeditem i ON i.auto = o.autopeditem JOIN cadped p ON p.nrped = i.nrped"
         " WHERE o.cliente IS DISTINCT FROM p.codcli"},
        {"posição cujo pai é de outra O.S.",
         "SELECT count(*) FROM cadpos p LEFT JOIN cadpos q ON q.auto = p.pai WHERE p.pai <> 0"
         " AND q.nrserv IS DISTINCT FROM p.nrserv"},
        {"O.S. sem exatamente uma posição de topo",
         "SELECT count(*) FROM cados o WHERE (SELECT count(*) FROM cadpos p WHERE p.nrserv = o.nrserv AND p.pai = 0) <> 1"},
        {"sequência aberta de O.S. concluída",
         "SELECT count(*) FROM cadseq s JOIN cados o ON o.nrserv = s.nrserv WHERE o.situacao = 3 AND s.concluido = 0"},
        {"apontamento de O.S. em programação",
         "SELECT count(*) FROM cadexe x JOIN cadseq s ON s.auto = x.programa JOIN cados o ON o.nrserv = s.nrserv"
         " WHERE o.situacao = 0"},
        {"material de O.S. concluída não baixado",
         "SELECT count(*) FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv"
         " WHERE o.situacao = 3 AND i.quantbaixada <> i.quant"},
        {"saldo do produto diferente da soma dos movimentos",
         "SELECT count(*) FROM cadpro p JOIN (SELECT produto, sum(CASE WHEN entrada <> 0 THEN quant ELSE -quant END) s"
         " FROM cadmovest GROUP BY produto) m ON m.produto = p.codigo WHERE p.saldo <> m.s"},
        {"saldo corrente do último movimento diferente do saldo do produto",
         "SELECT count(*) FROM cadpro p JOIN LATERAL (SELECT m.saldo FROM cadmovest m WHERE m.produto = p.codigo"
         " ORDER BY m.data DESC, m.codigo DESC LIMIT 1) u ON true WHERE u.saldo <> p.saldo"},
        {"movimento de O.S. fora da sua conclusão",
         "SELECT count(*) FROM cadmovest m JOIN cados o ON o.nrserv::text = m.nrnf WHERE m.tipomov = 'OS'"
         " AND date_trunc('day', m.data) <> date_trunc('day', o.concluidaem)"},
        {"registro do log sem os seus dois campos",
         "SELECT count(*) FROM cadalt a WHERE (SELECT count(*) FROM cadaltdad d WHERE d.codalt = a.codigo) <> 2"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Numero(QString::fromUtf8(c.sql)), 0) << c.oQue;

    // the most moved material is one of the first few, and the open orders hold it committed as
    // the stock module's full sum gives it
    ASSERT_FALSE(r.materialMaisMovido.isEmpty());
    EXPECT_LE(r.materialMaisMovido.mid(2).toInt(), 5) << qPrintable(r.materialMaisMovido);
    const double guardado = db->ConsultaValor(QStringLiteral("SELECT ordem FROM cadpro WHERE codigo = ?"),
                                              {r.materialMaisMovido})
                                .ValorOuLanca()
                                .toDouble();
    const double soma = db->ConsultaValor(QStringLiteral("SELECT get_comprometido_tornavo(?)"), {r.materialMaisMovido})
                            .ValorOuLanca()
                            .toDouble();
    EXPECT_GT(soma, 0);
    EXPECT_NEAR(guardado, soma, 1e-6);
}

TEST_F(GeradorFabricaTeste, MesmaSementeMesmasLinhas)
{
    GeradorFabrica::Gera(*db, Opcoes(7));
    const QString primeira = Impressao();
    Esvazia();
    GeradorFabrica::Gera(*db, Opcoes(7));
    EXPECT_EQ(Impressao(), primeira);
    Esvazia();
    GeradorFabrica::Gera(*db, Opcoes(8));
    EXPECT_NE(Impressao(), primeira);
}

} // namespace
