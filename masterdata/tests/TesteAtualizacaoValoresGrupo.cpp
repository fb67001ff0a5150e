// The mass value update of a group branch: the listing and its filters, the texts, and the
// update with its change log in one transaction.
#include "SuiteGrupoH.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/Progresso.h"
#include "masterdata/grupos/AtualizacaoValoresGrupo.h"

namespace {

using A = AtualizacaoValoresGrupo;

// Works on a small tree: MP holds CHAPAS, which holds FINAS, and OUTRO stands outside that branch.
// The user set here, 3 and ANA, is the one expected later in the change-log headers.
class AtualizacaoValoresGrupoTeste : public SuiteGrupoH {
protected:
    void SetUp() override
    {
        SuiteGrupoH::SetUp();
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "ANA";
        raiz = Grupo(0, "MP");
        chapas = Grupo(raiz, "CHAPAS");
        finas = Grupo(chapas, "FINAS");
        outro = Grupo(0, "OUTRO");
    }
    void Produto(const QString& codigo, int grupo, const QString& descricao, double avista, double altura = 0,
                 int tipo = 1)
    {
        // arg() writes a double with a decimal point whatever the locale, so 12.5 reaches the
        // server as a valid number.
        Sql(QStringLiteral("INSERT INTO cadpro (codigo, grupoh, descricao, avista, altura, tipoproduto) "
                           "VALUES ('%1', %2, '%3', %4, %5, %6)")
                .arg(codigo)
                .arg(grupo)
                .arg(descricao)
                .arg(avista)
                .arg(altura)
                .arg(tipo));
    }
    // Keeps the order of the listing, so the expected texts check the order as well as the
    // contents. "1 6 2 3 4" stands for BARRA, CHAPA AGREGADO, CHAPA LISA, CHAPA XADREZ and TUBO.
    QString Codigos(const QVector<A::Produto>& lista)
    {
        QStringList r;
        for (const auto& p : lista)
            r << p.Codigo;
        return r.join(QLatin1Char(' '));
    }
    int raiz = 0, chapas = 0, finas = 0, outro = 0;
};

TEST_F(AtualizacaoValoresGrupoTeste, ListaORamoComOsFiltros)
{
    // Product 5 is the only one outside the MP branch and product 6 the only one of type 2. The
    // thicknesses 1.5, 3, 5 and 2 of products 2, 3, 4 and 6 serve the range cases: "1-3" keeps 3
    // itself and drops 5.
    Produto("1", raiz, "BARRA", 1);
    Produto("2", chapas, "CHAPA LISA", 2, 1.5);
    Produto("3", finas, "CHAPA XADREZ", 3, 3);
    Produto("4", finas, "TUBO", 4, 5);
    Produto("5", outro, "CHAPA OUTRA", 5);
    Produto("6", chapas, "CHAPA AGREGADO", 6, 2, 2);
    // The helper can write only numbers, so the Null price is set afterwards.
    Sql("UPDATE cadpro SET avista = NULL WHERE codigo = '4'");
    // clang-format off
    const struct {
        int grupo;
        const char* descricao;
        const char* espessura;
        QVector<int> tipos;
        const char* esperado;
    } casos[] = {
        {0,      "",           "",      {1, 2}, ""},            // the root lists nothing
        {-1,     "",           "",      {1, 2}, "1 6 2 3 4"},   // the top group: its whole branch
        {-2,     "",           "",      {1, 2}, "6 2 3 4"},
        {-2,     "",           "",      {},     ""},            // no type ticked: "(-1)"
        {-2,     "",           "",      {2},    "6"},
        {-2,     "lisa;tubo",  "",      {1, 2}, "2 4"},         // either word, anywhere
        {-2,     "",           "1-3",   {1, 2}, "6 2 3"},       // thickness between
        {-2,     "chapa",      "2;3",   {1, 2}, "6 3"},
        {-2,     "x' OR '1'='1", "",    {1, 2}, ""},            // a quote is text
    };
    // clang-format on
    for (const auto& c : casos) {
        A::Filtro f;
        // The table is written with -1 for MP and -2 for CHAPAS because their real ids come from
        // the database; 0 goes through unchanged.
        f.Grupo = c.grupo == -1 ? raiz : c.grupo == -2 ? chapas : c.grupo;
        f.Descricao = QString::fromUtf8(c.descricao);
        f.Espessura = QString::fromUtf8(c.espessura);
        f.Tipos = c.tipos;
        EXPECT_EQ(Codigos(A::Lista(*db, f)), c.esperado) << c.grupo << " " << c.descricao << " " << c.espessura;
    }
    // the value of the chosen column, 0 for Null
    A::Filtro f;
    // Leaves products 3 and 4, one with price 3 and one with the Null price. The column has not
    // been chosen yet, so this also shows that the default one is Avista.
    f.Grupo = finas;
    f.Tipos = {1};
    const auto lista = A::Lista(*db, f);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0).Valor.toDouble(), 3);
    EXPECT_EQ(lista.at(1).Valor.toDouble(), 0);
    EXPECT_TRUE(lista.at(0).Marcado);
    f.Campo = 2;
    EXPECT_TRUE(A::ConsultaLista(*db, f).contains("coalesce(cadpro.Precus,0)"));
    // a group without a path would be every product of the table
    Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = '' WHERE id_gru = %1").arg(outro));
    // OUTRO still holds product 5, so the empty result comes from the blank path and not from a
    // group without products.
    f.Grupo = outro;
    EXPECT_EQ(Codigos(A::Lista(*db, f)), "");
}

TEST_F(AtualizacaoValoresGrupoTeste, TextosDaContagemEDaPergunta)
{
    EXPECT_EQ(A::TextoItens(0), "Nenhum item será afetado.");
    EXPECT_EQ(A::TextoItens(1), "Um item será afetado.");
    EXPECT_EQ(A::TextoItens(8), "8 itens serão afetados.");
    // The first number is the rows listed, the second the rows ticked. One listed row gives the
    // singular even when it is unticked; otherwise the text shows the ticked count, 8 of 10.
    EXPECT_EQ(A::Pergunta(1, 0), "Será atualizado o preço de um registro. Deseja continuar?");
    EXPECT_EQ(A::Pergunta(10, 8), "Serão atualizados 8 registros. Deseja continuar?");
}

TEST_F(AtualizacaoValoresGrupoTeste, AtualizaOsMarcadosComUmaLinhaDeLogPorProduto)
{
    Produto("1", chapas, "A", 10);
    // Already holds the value that will be written, so it must get a new date and a log header but
    // no line of changed values.
    Produto("2", chapas, "B", 12.5);
    Produto("3", finas, "C", 7);
    A::Filtro f;
    f.Grupo = chapas;
    f.Tipos = {1};
    auto lista = A::Lista(*db, f);
    ASSERT_EQ(lista.size(), 3);
    lista[2].Marcado = false; // product 3
    // nothing typed: nothing happens, nothing asked
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 1, "", lista), A::Resultado::NadaAFazer);
    // an index outside the columns
    ctx->dialogos.Responde("Indíce inválido!", Dialogos::Resposta::OK);
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 5, "12,5", lista), A::Resultado::Recusado);
    // No keeps everything
    ctx->dialogos.Responde("Serão atualizados 2 registros. Deseja continuar?", Dialogos::Resposta::Nao);
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 1, "12,5", lista), A::Resultado::Cancelado);
    // Covers all three attempts above: the empty value, the invalid column and the answer No leave
    // no header behind.
    EXPECT_EQ(Conta("cadalt"), 0);

    ctx->dialogos.Responde("Serão atualizados 2 registros. Deseja continuar?", Dialogos::Resposta::Sim);
    ProgressoMemoria progresso;
    // The value is typed with a decimal comma: the table receives 12.5, while the log keeps the
    // text 12,5.
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 1, "12,5", lista, &progresso), A::Resultado::Atualizado);
    EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
    // Progress counts the ticked rows, not the three listed.
    EXPECT_EQ(progresso.Texto(), "Registro 2  de  2");
    EXPECT_EQ(Texto("SELECT string_agg(codigo || '=' || avista, ' ' ORDER BY codigo) FROM cadpro"),
              "1=12.5 2=12.5 3=7");
    EXPECT_EQ(Conta("cadpro", "dtultalt = current_date"), 2);
    // a header each, as the raw-material register writes it; a line only where the value changed
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', ref, tela, usuario, nomeusu, aplicativo, data = current_date), "
                    "' ' ORDER BY ref) FROM cadalt"),
              "1:FrmCadMP:3:ANA:1:t 2:FrmCadMP:3:ANA:1:t");
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', a.ref, d.campo, d.valant, d.valpos), ' ') "
                    "FROM cadaltdad d JOIN cadalt a ON a.codigo = d.codalt"),
              "1:Avista:10:12,5");
    // A confirmed update stores the index of its column. The second update below changes it from 1
    // to 2 although it writes no product.
    EXPECT_EQ(A::CampoGravado(ctx->ctx), 1);

    // one listed product, unticked: the singular question, nothing written
    f.Grupo = finas;
    auto um = A::Lista(*db, f);
    ASSERT_EQ(um.size(), 1);
    um[0].Marcado = false;
    ctx->dialogos.Responde("Será atualizado o preço de um registro. Deseja continuar?", Dialogos::Resposta::Sim);
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 2, "1", um), A::Resultado::Atualizado);
    EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
    // Still the two headers of the first update.
    EXPECT_EQ(Conta("cadalt"), 2);
    EXPECT_EQ(A::CampoGravado(ctx->ctx), 2);
}

// 10,000 products: every one written with its change-log header, or, when a write fails
// half-way, none of them.
TEST_F(AtualizacaoValoresGrupoTeste, DezMilProdutosTudoOuNada)
{
    // Even numbers go to CHAPAS and odd ones to FINAS, so listing CHAPAS brings all 10,000. Every
    // fourth product already holds 2; the others hold their number plus a half, so P00007 has 7.5.
    Sql(QStringLiteral(
            "INSERT INTO cadpro (codigo, grupoh, descricao, coeficiente, tipoproduto) "
            "SELECT 'P' || lpad(n::text, 5, '0'), CASE WHEN n % 2 = 0 THEN %1 ELSE %2 END, "
            "'PRODUTO ' || n, CASE WHEN n % 4 = 0 THEN 2 ELSE n + 0.5 END, 1 FROM generate_series(1, 10000) n")
            .arg(chapas)
            .arg(finas));
    A::Filtro f;
    f.Grupo = chapas;
    f.Tipos = {1};
    f.Campo = 0;
    const auto lista = A::Lista(*db, f);
    ASSERT_EQ(lista.size(), 10000);
    // A fingerprint of the values and change dates before any attempt; finding the same one after
    // a failure shows that everything was rolled back.
    const QString antes = Texto("SELECT md5(string_agg(concat_ws(':', codigo, coeficiente, dtultalt), ',' "
                                "ORDER BY codigo)) FROM cadpro");
    // Each condition hits one product, at a different table of the same update. P05000 would not
    // do for cadaltdad: 5000 is a multiple of 4, so it already holds 2 and gets no line. P05001
    // holds 5001.5, logged as 5001,5.
    const struct {
        const char* tabela;
        const char* condicao;
    } falhas[] = {
        {"cadpro", "NEW.codigo = 'P05000'"},
        {"cadalt", "NEW.ref = 'P05000'"},
        {"cadaltdad", "NEW.valant = '5001,5'"},
    };
    for (const auto& falha : falhas) {
        SCOPED_TRACE(falha.tabela);
        RecusaEscrita(falha.tabela, falha.condicao);
        // Drops the messages of the previous round, so the refusal found below belongs to this
        // one.
        ctx->dialogos.Limpa();
        EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 0, "2", lista), A::Resultado::Falhou);
        EXPECT_TRUE(ctx->dialogos.Textos().join("\n").contains("escrita recusada"))
            << qPrintable(ctx->dialogos.Textos().join("\n"));
        // The failed update must close its own transaction; the queries that follow use the same
        // connection.
        EXPECT_FALSE(db->TransacaoAtiva());
        EXPECT_EQ(Texto("SELECT md5(string_agg(concat_ws(':', codigo, coeficiente, dtultalt), ',' ORDER BY codigo)) "
                        "FROM cadpro"),
                  antes);
        EXPECT_EQ(Conta("cadalt"), 0);
        EXPECT_EQ(Conta("cadaltdad"), 0);
        // Must go before the next round: the shared function is then replaced with a condition
        // written for another table. The update after the loop also needs every table free of it.
        Sql(QStringLiteral("DROP TRIGGER trg_recusa ON %1").arg(falha.tabela));
    }

    // The same list serves again, since the three failures left the products as they were when it
    // was read.
    EXPECT_EQ(A::Atualiza(ctx->ctx, *db, 0, "2", lista), A::Resultado::Atualizado);
    EXPECT_EQ(Conta("cadpro", "coeficiente = 2 AND dtultalt = current_date"), 10000);
    EXPECT_EQ(Valor("SELECT count(DISTINCT ref) FROM cadalt WHERE tela = 'FrmCadMP'").toInt(), 10000);
    // With the 10,000 distinct references above, this total means exactly one header per product.
    EXPECT_EQ(Conta("cadalt"), 10000);
    // the 2,500 products that held 2 already have no line
    EXPECT_EQ(Conta("cadaltdad", "campo = 'Coeficiente' AND valpos = '2'"), 7500);
    // The header first: right after the bulk write the planner has no statistics yet and may join
    // the two tables as a nested loop over citext comparisons.
    EXPECT_EQ(Texto("SELECT d.valant FROM cadaltdad d WHERE d.codalt = (SELECT a.codigo FROM cadalt a "
                    "WHERE a.ref = 'P00007')"),
              "7,5");
}

} // namespace
