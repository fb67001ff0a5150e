// The customer-relationship seed rows, reference functions and the activity trigger.
#include "commercial/SementesCRM.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/InstaladorObjetos.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Checks database behaviour from outside: the tests insert or update rows, let the installed
// functions and trigger do their work, and compare what SQL returns. Valor runs one query for one
// value, and the other helpers are built on it. Atividade inserts an activity and returns its key,
// so tests can chain activities by passing one key as the next one's reference. SetUp empties the
// activity and reference tables and gives three customers with fixed codes: 15 with a name, 16
// flagged as a prospect and 17 without a name.
class ReferenciasCRMTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        // Must run first, as the statements below need the connection it provides.
        SuiteBancoAtualizado::SetUp();
        // Also restarts the generated keys, so each test numbers its activities from the
        // beginning.
        Sql("TRUNCATE cadatividade, cadopor, cadorc, cadprojeto, cadprojetoorc, cadficha, cadusuven RESTART IDENTITY");
        // The customer table is not emptied, only these three codes are replaced.
        Sql("DELETE FROM cadcli WHERE codicli IN (15, 16, 17)");
        Sql("INSERT INTO cadcli (codicli, nomecli, isclienteoportunidade) VALUES (15, 'Metalúrgica Sul', 0), "
            "(16, 'Prospecto Norte', 1), (17, NULL, 0)");
    }
    // First column of the first row. A statement that fails or returns no row fails the test and
    // gives a null value; a row holding NULL passes and gives a null value too, which lets tests
    // check for NULL itself.
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    // A new activity; its key.
    int Atividade(int tipo, int tipoRef, int referente, const QString& assunto, const QString& destinatario = "NULL")
    {
        // The addressee goes in unquoted, so the caller passes either a number as text or the
        // default word NULL. The last arg call fills markers 4 and 5 together, so a % in the
        // subject cannot be taken for a marker.
        return Valor(QStringLiteral("INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, tiporef, "
                                    "referente, responsavel, destinatario) VALUES (%1, 1, '%4', %2, %3, 1, %5) "
                                    "RETURNING auto")
                         .arg(tipo)
                         .arg(tipoRef)
                         .arg(referente)
                         .arg(assunto, destinatario))
            .toInt();
    }
    // Null when the trigger found no customer, which toInt would turn into 0; tests for "none"
    // therefore use isNull.
    QVariant Cliente(int atividade)
    {
        return Valor(QStringLiteral("SELECT cliente FROM cadatividade WHERE auto = %1").arg(atividade));
    }
    // Whole table as one text, fields joined by ":" and rows by " | ", in key order. NULL fields
    // are left out, and an empty table gives an empty text.
    QString Linhas(const QString& tabela, const QString& colunas, const QString& chave)
    {
        return Valor(QStringLiteral("SELECT string_agg(concat_ws(':', %2), ' | ' ORDER BY %3) FROM %1")
                         .arg(tabela, colunas, chave))
            .toString();
    }
};

TEST_F(ReferenciasCRMTeste, SementesCompletamSemAlterarOQueExiste)
{
    // Compared twice, before and after the installer runs, so that a change to these rows by a
    // repeated run would show.
    const QString ref = "1:Cliente | 2:Tarefa | 3:EMail | 4:Telefonema | 5:Compromisso | 6:Visita | 7:Oportunidade | "
                        "8:Orcamento | 11:Projeto";
    // The template's start-up seeded every table.
    EXPECT_EQ(Linhas("cadumt", "codigo, descricao", "codigo"), "1:Minuto(s) | 2:Hora(s) | 3:Dia(s) | 4:Semana(s)");
    EXPECT_EQ(Linhas("cadstatusatividade", "codigo, descricao", "codigo"), "1:Aberta | 2:Concluida | 3:Cancelada");
    EXPECT_EQ(Linhas("cadstatusopor", "codigo, descricao, tipo, ordempipeline", "codigo"),
              "1:Em Andamento:1:2 | 2:Suspensa:1:1 | 3:Ganha:2:3 | 4:Cancelada:3:4 | 5:Concorrente:3:5");
    EXPECT_EQ(Linhas("cadclasopor", "codigo, descricao", "codigo"),
              "1:Muito Interressado | 2:Interressado | 3:Sem Interresse");
    EXPECT_EQ(Linhas("cadtiporef", "codigo, descricao", "codigo"), ref);
    EXPECT_EQ(Linhas("cadusuregras_tipo", "id, des, exemplo", "id"),
              QString::fromUtf8("1:QuarlenII - Liberação Pedido de Compra - Limitar Valor Pedido:[VAL_PEDIDO]<=2000 | "
                                "2:QuarlenII - Liberação Pedido de Compra - Limitar Valor Mês:[VAL_MES]<=5000 | "
                                "3:QuarlenII - Liberação Necessidade de Compra - Limitar Valor Necessidade:"
                                "[VAL_NEC]<=2000"));

    // Disturbs the seeded rows in three ways: a table left with a single row of its own wording, a
    // deleted row, and a row with changed values. Seeding has to fill in the missing codes and
    // leave the present ones as they are.
    Sql("DELETE FROM cadtipoatividade");
    Sql("INSERT INTO cadtipoatividade (codigo, descricao) VALUES (4, 'Correio eletrônico')");
    Sql("DELETE FROM cadstatusopor WHERE codigo = 3");
    Sql("UPDATE cadstatusopor SET descricao = 'Parada', tipo = 3 WHERE codigo = 2");
    Sql("DELETE FROM cadusuregras_tipo WHERE id = 2");
    SementesCRM::InsereCadastrosCRM(*db);
    SementesCRM::InsereTiposRegraUsuario(*db);
    // Code 4 keeps the wording inserted above, and 1, 2, 3 and 5 come back around it.
    EXPECT_EQ(Linhas("cadtipoatividade", "codigo, descricao", "codigo"),
              QString::fromUtf8("1:Tarefa | 2:Compromisso | 3:Telefonema | 4:Correio eletrônico | 5:Visita"));
    // Row 3 is restored, while row 2 keeps its changed description and type, so seeding goes by
    // the code and does not compare the other columns.
    EXPECT_EQ(Linhas("cadstatusopor", "codigo, descricao, tipo, ordempipeline", "codigo"),
              "1:Em Andamento:1:2 | 2:Parada:3:1 | 3:Ganha:2:3 | 4:Cancelada:3:4 | 5:Concorrente:3:5");
    EXPECT_EQ(Valor("SELECT des FROM cadusuregras_tipo WHERE id = 2").toString(),
              QString::fromUtf8("QuarlenII - Liberação Pedido de Compra - Limitar Valor Mês"));

    // A second run of the whole installer adds nothing, and codes 9 and 10 are never seeded.
    const auto contagem = [&] {
        return Valor("SELECT (SELECT count(*) FROM cadumt) || '/' || (SELECT count(*) FROM cadstatusatividade) || '/' "
                     "|| (SELECT count(*) FROM cadtipoatividade) || '/' || (SELECT count(*) FROM cadstatusopor) || '/' "
                     "|| (SELECT count(*) FROM cadclasopor) || '/' || (SELECT count(*) FROM cadtiporef) || '/' "
                     "|| (SELECT count(*) FROM cadusuregras_tipo)")
            .toString();
    };
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(contagem(), "4/3/5/5/3/9/3");
    // Repeated on purpose: the counts must be the same when the installer finds everything already
    // in place.
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(contagem(), "4/3/5/5/3/9/3");
    EXPECT_EQ(Linhas("cadtiporef", "codigo, descricao", "codigo"), ref);
}

TEST_F(ReferenciasCRMTeste, TextoENomeDeCadaTipoDeReferencia)
{
    // One activity serves the cases of types 2 to 6, since those types all look their key up among
    // the activities.
    const int tarefa = Atividade(1, 1, 15, "Ligar de volta");
    // Opportunity 7 belongs to the prospect and 8 to the ordinary customer, so the name returned
    // shows whose it is.
    Sql("INSERT INTO cadopor (auto, cliente, topico, classificacao, responsavel, status) VALUES "
        "(7, 16, 'Linha de pintura', 1, 1, 1), (8, 15, 'Outra', 1, 1, 1)");
    // Quote 121 has no remark: its text must end after the dash instead of turning wholly NULL.
    Sql("INSERT INTO cadorc (nrped, codcli, obs) VALUES (120, 15, 'Urgente'), (121, 16, NULL)");
    Sql("INSERT INTO cadprojeto (id_projeto, descricao) VALUES (301, 'Estrutura'), (302, NULL)");
    // Project 301 has two quotes, the first without a customer; the name expected comes from the
    // second, customer 16. Project 302 has no quote and so no name, yet it still has a text.
    Sql("INSERT INTO cadficha (nrorc, cliente) VALUES (9001, NULL), (9002, 16)");
    Sql("INSERT INTO cadprojetoorc (id_projeto, nrorc) VALUES (301, 9001), (301, 9002)");

    struct Caso {
        int tipo;
        int chave;
        QString texto;
        QString nome;
    };
    for (const Caso& c : {
             // The label follows the type asked for, not the activity's own: the same task reads
             // as "EMail" under type 3. For types 2 to 6 the name is empty even though the task
             // belongs to customer 15.
             Caso{1, 15, "Cliente - Metalúrgica Sul", "Metalúrgica Sul"},
             Caso{1, 16, "Cliente Oportunidade - Prospecto Norte", "Prospecto Norte"},
             Caso{1, 17, "", ""}, // no name: the whole text is empty
             Caso{1, 99, "", ""}, // missing customer
             Caso{2, tarefa, "Tarefa - Ligar de volta", ""},
             Caso{3, tarefa, "EMail - Ligar de volta", ""},
             Caso{4, tarefa, "Telefonema - Ligar de volta", ""},
             Caso{5, tarefa, "Compromisso - Ligar de volta", ""},
             Caso{6, tarefa, "Visita - Ligar de volta", ""},
             Caso{7, 7, "Oportunidade - Linha de pintura", "Prospecto Norte"},
             Caso{7, 8, "Oportunidade - Outra", "Metalúrgica Sul"},
             Caso{8, 120, "Orçamento - Nr: 120 - Urgente", "Metalúrgica Sul"},
             Caso{8, 121, "Orçamento - Nr: 121 - ", "Prospecto Norte"},
             Caso{8, 122, "", ""},
             Caso{11, 301, "Projeto - Nr: 301 - Estrutura", "Prospecto Norte"},
             Caso{11, 302, "Projeto - Nr: 302 - ", ""},
             Caso{9, 15, "", ""},
             Caso{10, tarefa, "", ""},
         }) {
        const QString args = QStringLiteral("(%1, %2)").arg(c.tipo).arg(c.chave);
        EXPECT_EQ(Valor("SELECT GET_DESCRICAO_REFERENTE" + args).toString(), c.texto) << c.tipo << " " << c.chave;
        EXPECT_EQ(Valor("SELECT GET_CLIENTE_REFERENTE" + args).toString(), c.nome) << c.tipo << " " << c.chave;
        // Needed besides the text comparison, because toString gives an empty text for NULL as
        // well.
        EXPECT_FALSE(Valor("SELECT GET_DESCRICAO_REFERENTE" + args).isNull());
    }
}

TEST_F(ReferenciasCRMTeste, GatilhoDaOClienteDeCadaAtividade)
{
    // Owned by customer 16, while the call below is addressed to 15, so the two possible sources
    // give different results.
    Sql("INSERT INTO cadopor (auto, cliente, topico, classificacao, responsavel, status) VALUES (7, 16, 'T', 1, 1, 1)");
    // A call takes its addressee whatever it refers to; without one, its reference's customer.
    const int ligacao = Atividade(3, 7, 7, "Ligação", "15");
    const int semDestinatario = Atividade(3, 7, 7, "Ligação");
    EXPECT_EQ(Cliente(ligacao).toInt(), 15);
    EXPECT_EQ(Cliente(semDestinatario).toInt(), 16);

    // e-mail -> task -> customer 15.
    const int tarefa = Atividade(1, 1, 15, "Tarefa");
    // Refers to the task by its key, so the customer is reached through a second activity and not
    // directly.
    const int email = Atividade(4, 2, tarefa, "E-mail");
    EXPECT_EQ(Cliente(email).toInt(), 15);
    // The function returns the same customer the trigger stored.
    EXPECT_EQ(Valor(QStringLiteral("SELECT GET_CLIENTE_ATIVIDADE(%1)").arg(email)).toInt(), 15);

    // Types 9 and 10 give no customer.
    const int tipo9 = Atividade(1, 9, 15, "Nove");
    EXPECT_TRUE(Cliente(tipo9).isNull());

    // Setting a column to its own value still refreshes the customer, which was changed behind it.
    Sql(QStringLiteral("UPDATE cadatividade SET cliente = 99 WHERE auto = %1").arg(email));
    // An update of the customer column alone is not recalculated, so the wrong value stays and the
    // next step has something to correct.
    EXPECT_EQ(Cliente(email).toInt(), 99);
    Sql(QStringLiteral("UPDATE cadatividade SET referente = referente WHERE auto = %1").arg(email));
    EXPECT_EQ(Cliente(email).toInt(), 15);
    // Other columns leave it alone; a referenced activity's later change is not carried over.
    Sql(QStringLiteral("UPDATE cadatividade SET cliente = 99, assunto = 'Outro' WHERE auto = %1").arg(email));
    EXPECT_EQ(Cliente(email).toInt(), 99);
    // The task itself is refreshed, as its reference changed; the e-mail that points to it keeps
    // 99.
    Sql(QStringLiteral("UPDATE cadatividade SET referente = 16 WHERE auto = %1").arg(tarefa));
    EXPECT_EQ(Cliente(tarefa).toInt(), 16);
    EXPECT_EQ(Cliente(email).toInt(), 99);

    // Changing a call's addressee and a several-row statement.
    Sql(QStringLiteral("UPDATE cadatividade SET destinatario = NULL WHERE auto = %1").arg(ligacao));
    EXPECT_EQ(Cliente(ligacao).toInt(), 16);
    // Two rows in one statement with different kinds of reference, a customer and an opportunity,
    // so each row must get its own customer: 15 and 16.
    const QString chaves = Valor(
                               "WITH n AS (INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, tiporef, "
                               "referente, responsavel) VALUES (1, 1, 'a', 1, 15, 1), (5, 1, 'b', 7, 7, 1) "
                               "RETURNING auto) SELECT string_agg(auto::text, ',' ORDER BY auto) FROM n")
                               .toString();
    // Read in a separate statement because the one that inserts cannot yet see its new rows in the
    // table.
    EXPECT_EQ(
        Valor("SELECT string_agg(cliente::text, ',' ORDER BY auto) FROM cadatividade WHERE auto IN (" + chaves + ")")
            .toString(),
        "15,16");
}

TEST_F(ReferenciasCRMTeste, ReferenciaCircular)
{
    // Builds the chain A to B to C to customer 15, starting from its end because each activity
    // needs the key of the one it refers to.
    const int c = Atividade(1, 1, 15, "C");
    const int b = Atividade(1, 2, c, "B");
    const int a = Atividade(1, 2, b, "A");
    // Takes the destination first and the start second, each as type and key. The result is 1 when
    // following the references from the start reaches the destination, and 0 when the walk ends
    // elsewhere.
    const auto circular = [&](int tipoDestino, int destino, int tipo, int chave) {
        return Valor(QStringLiteral("SELECT GET_REFERENCIA_CIRCULAR(%1, %2, %3, %4)")
                         .arg(tipoDestino)
                         .arg(destino)
                         .arg(tipo)
                         .arg(chave))
            .toInt();
    };
    EXPECT_EQ(circular(2, c, 2, a), 1);   // A leads back to C
    EXPECT_EQ(circular(2, c, 1, 15), 0);  // a customer ends the walk
    EXPECT_EQ(circular(2, c, 2, c), 1);   // itself
    EXPECT_EQ(circular(2, c, 2, 999), 0); // a missing activity ends the walk
    EXPECT_EQ(circular(3, c, 2, a), 0);   // the same key under another type is not the destination

    // A loop stored without the test, not through the destination: the walk stops at its bound.
    const int x = Atividade(1, 1, 15, "X");
    const int y = Atividade(1, 2, x, "Y");
    // Closes the loop X to Y to X with a direct update. C is not on it, yet the result is 1: a
    // walk that runs out of steps counts as circular rather than as free.
    Sql(QStringLiteral("UPDATE cadatividade SET tiporef = 2, referente = %1 WHERE auto = %2").arg(y).arg(x));
    EXPECT_EQ(circular(2, c, 2, x), 1);

    // SetUp does not clear the users, so user 41 may already be there; the conflict clause keeps a
    // repeated run from failing.
    Sql("INSERT INTO cadusu (id_usu) VALUES (41) ON CONFLICT DO NOTHING");
    Sql("INSERT INTO cadusuven (id_usuario, vendedor) VALUES (41, 5)");
    // 1 only for the stored pair: another seller of the same user gives 0, and so does user 42,
    // who has no sellers at all.
    EXPECT_EQ(Valor("SELECT GET_VENDEDOR_MINHA_EQUIPE(41, 5)").toInt(), 1);
    EXPECT_EQ(Valor("SELECT GET_VENDEDOR_MINHA_EQUIPE(41, 6)").toInt(), 0);
    EXPECT_EQ(Valor("SELECT GET_VENDEDOR_MINHA_EQUIPE(42, 5)").toInt(), 0);
}

} // namespace
