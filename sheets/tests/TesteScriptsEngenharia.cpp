// The built-in scripts as stored by the seeds, each run on a fixture host with the objects its
// hook hands it.
#include "SuiteSheets.h"

#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWidget>

namespace {

// Base for running a stored script by number: a test fills the tables, gives a clsScript host the
// objects under the names the script uses, runs it and compares what the database or the widgets
// hold afterwards.
class ScriptsEngenhariaTeste : public SuiteSheets {
protected:
    // The line's row, updatable, as the re-pricing hands it to its scripts.
    RecordsetPtr Linha(int autoLinha)
    {
        return db->CarregaObjeto(QStringLiteral("select * from caditemorc where auto = %1").arg(autoLinha), false);
    }
    RecordsetPtr Mestre(const QString& sql) { return db->CarregaObjeto(sql); }
    void SemCaixas()
    {
        // Scripts report trouble through message boxes, so a box left behind is a failure even
        // when the script returned true. The list is then cleared so that the next case reports
        // just its own.
        for (const auto& c : ctx->dialogos.caixas)
            ADD_FAILURE() << qPrintable(c.texto);
        ctx->dialogos.Limpa();
    }
};

// Recalculation scripts 20 to 24: the line's columns after the script, written back by the host.
TEST_F(ScriptsEngenhariaTeste, RecalculoDasLinhasValoresDeReferencia)
{
    // One row of the table below. For an operation the expected amount fits (par2 / par3 + par6) /
    // 60 × par8: (30 / 10 + 2) / 60 × 90 = 7.5. A lot of 0 is turned into 1, which gives (30 + 2)
    // / 60 × 90 = 48.
    struct Caso {
        const char* nome;
        // Script 21 depends on formato. Format 0 weighs a plate: 3 × 1000 × 2000 × 7.85 /
        // 1,000,000 = 47.1, times the price 10 is 471. Format 1 takes a share of the bar: 1500 /
        // 6000 × 120 = 30. Format 2 takes a share of the area: 500 × 1000 / (1000 × 2000) × 200 =
        // 50, and an area of 0 gives 0 instead of a division by zero.
        int script;
        const char* mestre;  // name of the master row
        // nullptr leaves the master row with nothing but its code. For the tube, the two diameters
        // give the ring's section: (50² − 40²) × π / 4 × 1000 × 7.85 / 1,000,000 = 5.549, times 10
        // is 55.49.
        const char* produto; // columns of the master row (CadPro, or CadTrat for 22)
        // Written as the SET list of an UPDATE. Columns not named stay NULL, and the script must
        // cope with that.
        const char* linha;   // Par2..Par9 of the line
        // A dash stands for NULL. A material without format keeps its old par7 of 99 and still
        // receives the price in par8. For the third-party service 1000 × 500 × 2 / 1,000,000 = 1,
        // times 12.5; for the supply 3 × 0.3333 = 0.9999 is expected as 1, after rounding.
        const char* esperado; // Par3, Par6, Par7, Par8, Par9 after it
    };
    // clang-format off
    const Caso casos[] = {
        {"operação", 20, "PT", nullptr, "par2 = 30, par3 = 10, par6 = 2, par8 = 90", "10|2|7.5|90|-"},
        {"operação lote 0", 20, "PT", nullptr, "par2 = 30, par3 = 0, par6 = 2, par8 = 90", "1|2|48|90|-"},
        {"chapa por peso", 21, "MP", "formato = 0, avista = 10, coeficiente = 7.85",
         "par3 = 3, par4 = 1000, par5 = 2000", "3|47.1|471|10|-"},
        {"perfil por comprimento", 21, "MP", "formato = 1, avista = 120, comprimento = 6000", "par5 = 1500",
         "-|-|30|120|-"},
        {"chapa por área", 21, "MP", "formato = 2, avista = 200, largura = 1000, comprimento = 2000",
         "par4 = 500, par5 = 1000", "-|-|50|200|-"},
        {"chapa de área 0", 21, "MP", "formato = 2, avista = 200", "par4 = 500, par5 = 1000, par7 = 9", "-|-|0|200|-"},
        {"tubo por diâmetros", 21, "MP", "formato = 3, avista = 10, diametro1 = 50, diametro2 = 40, coeficiente = 7.85",
         "par5 = 1000", "-|5.549|55.49|10|-"},
        {"perfil por peso", 21, "MP", "formato = 4, avista = 4, coeficiente = 2.5", "par5 = 1234", "-|3.085|12.34|4|-"},
        {"bloco", 21, "MP", "formato = 5, avista = 10, coeficiente = 7.85", "par3 = 10, par4 = 100, par5 = 200",
         "10|1.57|15.7|10|7.85"},
        {"material sem formato", 21, "MP", "formato = NULL, avista = 10", "par7 = 99", "-|-|99|10|-"},
        {"serviço de terceiros", 22, "TT", "valorvenda = 12.5", "par3 = 1000, par4 = 500, par5 = 2", "1000|1|12.5|12.5|-"},
        {"agregado", 23, "Agre", "avista = 1.2345", "par3 = 1000", "1000|-|1234.5|1.2345|-"},
        {"insumo", 24, "Insumo", "avista = 0.3333", "par3 = 3", "3|-|1|0.3333|-"},
    };
    // clang-format on
    Sql("INSERT INTO cadtrat (codigo, descricao) VALUES (7, 'Zincagem')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows are rebuilt for each case so that no column carries over. The plate of area 0
        // relies on this: its width and length are left unset.
        Sql("DELETE FROM caditemorc; DELETE FROM cadpro");
        Sql("INSERT INTO cadpro (codigo) VALUES ('M1')");
        Sql(QStringLiteral("INSERT INTO caditemorc (auto, nrorc, tipo, par1) VALUES (1, 1, 'X', 'M1')"));
        Sql(QStringLiteral("UPDATE caditemorc SET %1 WHERE auto = 1").arg(QLatin1String(c.linha)));
        QString sqlMestre = QStringLiteral("select * from cadpro where codigo = 'M1'");
        // Script 22 prices from the treatment table, so its master row comes from cadtrat instead
        // of cadpro.
        if (c.script == 22) {
            Sql(QStringLiteral("UPDATE cadtrat SET %1 WHERE codigo = 7").arg(QLatin1String(c.produto)));
            sqlMestre = QStringLiteral("select * from cadtrat where codigo = 7");
        } else if (c.produto) {
            Sql(QStringLiteral("UPDATE cadpro SET %1 WHERE codigo = 'M1'").arg(QLatin1String(c.produto)));
        }
        // Opened after the updates above, so that the recordset holds the values of this case. The
        // pointer is kept because the row must be written back after the run.
        const RecordsetPtr item = Linha(1);
        clsScript host(&ctx->ctx);
        host.Add(std::make_shared<ObjetoRecordsetVB>(item), QStringLiteral("Item"));
        // The script finds its master row by this name, which differs from script to script.
        host.Add(std::make_shared<ObjetoRecordsetVB>(Mestre(sqlMestre)), QLatin1String(c.mestre));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(c.script));
        // The script changes just the recordset; without this call the query below would still
        // read the values from before the run.
        item->Update();
        SemCaixas();
        // The NULLs are replaced because concat_ws would skip them and shift the remaining values
        // to the left.
        EXPECT_EQ(Texto("SELECT concat_ws('|', coalesce(par3::text, '-'), coalesce(par6::text, '-'), "
                        "coalesce(par7::text, '-'), coalesce(par8::text, '-'), coalesce(par9::text, '-')) "
                        "FROM caditemorc WHERE auto = 1"),
                  QLatin1String(c.esperado));
    }
}

// The sheet's outrosimpostos comes from its company's impostos, 3.65, and adicional from the
// general parameter impadi, 1.5, which applies even without a company.
TEST_F(ScriptsEngenhariaTeste, Script36OutrosImpostosDaEmpresaDaFicha)
{
    Sql("INSERT INTO cademp (codigo, impostos) VALUES (2, 3.65) ON CONFLICT (codigo) DO UPDATE SET impostos = 3.65");
    // Inserts a parameter row just when the table is empty; the update after it sets the value in
    // either case.
    Sql("INSERT INTO cadpartez (impadi) SELECT 1.5 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)");
    Sql("UPDATE cadpartez SET impadi = 1.5");
    // Sheet 3 has the same company as sheet 1 but is never handed to the script, so a script that
    // updated by company would be caught.
    Sql("INSERT INTO cadficha (nrorc, empresa) VALUES (1, 2), (2, NULL), (3, 2)");
    for (int ficha : {1, 2}) {
        clsScript host(&ctx->ctx);
        host.Add(std::make_shared<ColecaoVB>(QVariantList{ficha}), QStringLiteral("Col"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(36));
    }
    // In the expected text, sheet 3 shows a single value because concat_ws leaves out the column
    // that is NULL.
    SemCaixas();
    // a sheet without company gives 0; the other sheet is not touched
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', nrorc, outrosimpostos, adicional), ' ' ORDER BY nrorc) "
                    "FROM cadficha"),
              "1:3.65:1.5 2:0:1.5 3:0");
}

// The script works on a form instead of a recordset: it finds the sheet's number and value by the
// widgets' object names and leaves its result in Resposta.
TEST_F(ScriptsEngenhariaTeste, Script44ValorPorQuiloDeMaterial)
{
    QWidget ficha;
    ficha.setObjectName("FrmFicha");
    // The children belong to ficha and are deleted with it at the end of the test.
    auto* valor = new QLineEdit(&ficha);
    valor->setObjectName("Text_28");
    auto* nr = new QLabel(&ficha);
    nr->setObjectName("LblNr");
    // The label carries leading zeros, yet it must match nrorc 1 in the lines.
    nr->setText("000001");
    // Each run gets a new host and a new answer, so a result cannot be left over from the run
    // before.
    auto roda = [&] {
        ClsCampo resposta;
        clsScript host(&ctx->ctx);
        host.AddTela(ficha);
        host.Add(&resposta, QStringLiteral("Resposta"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        EXPECT_TRUE(host.ExecutaScript(44));
        return resposta.Text;
    };
    valor->setText("1.000,00");
    // With no material the weight is 0, and the script must answer 0 instead of dividing by it.
    EXPECT_EQ(roda(), "0"); // no material lines
    Sql("INSERT INTO caditemorc (nrorc, tipo, par6) VALUES (1, 'MP', 40), (1, 'MP', 10), (1, 'AG', 50), (2, 'MP', 7)");
    // 1.000,00 is one thousand: 1000 / (40 + 10) = 20. Counting the AG line would give 10, and the
    // MP line of sheet 2 must stay out as well.
    EXPECT_EQ(roda(), "20");
    valor->setText("R$ x");
    // A text that is not a number counts as no value and gives 0, without a message box.
    EXPECT_EQ(roda(), "0");
    SemCaixas();
}

// Script 1000 on a generated sequence; a position of no pieces takes the time per piece alone, as
// the position's quantity procedure does.
TEST_F(ScriptsEngenhariaTeste, Script1000TemposDaSequenciaGerada)
{
    // The time is par2 / quantity + par6, rounded to three places: 10 / 4 + 1.23456 = 3.735 and 10
    // / 3 + 1.23456 = 4.568. With quantity 0 or NULL the division is left out and 1.235 remains.
    const struct {
        const char* quantidade;
        const char* esperado;
    } casos[] = {{"4", "10:1.235:3.735"}, {"3", "10:1.235:4.568"}, {"0", "10:1.235:1.235"}, {"NULL", "10:1.235:1.235"}};
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par2, par6) VALUES (1, 1, 'PT', 10, 1.23456)");
    Sql("INSERT INTO cados (nrserv) VALUES (1)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        Sql("DELETE FROM cadseq; DELETE FROM cadpos");
        Sql(QStringLiteral("INSERT INTO cadpos (auto, posicao, nrserv, quant) VALUES (5, 5, 1, %1)")
                .arg(QLatin1String(c.quantidade)));
        // Two sequences of the same position, of which just number 9 is given to the script.
        Sql("INSERT INTO cadseq (auto, posicao, nrserv, sequencia) VALUES (9, 5, 1, 10), (10, 5, 1, 20)");
        clsScript host(&ctx->ctx);
        // The order counts: the position comes first, then the sequence.
        host.Add(std::make_shared<ColecaoVB>(QVariantList{5, 9}), QStringLiteral("Col"));
        // No Update() follows here, unlike in the re-pricing test: the line is a source of values
        // and the result is read from cadseq.
        host.Add(std::make_shared<ObjetoRecordsetVB>(Linha(1)), QStringLiteral("Item"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(1000));
        SemCaixas();
        EXPECT_EQ(Texto("SELECT concat_ws(':', tempopreparo, tempounitario, tempo) FROM cadseq WHERE auto = 9"),
                  QLatin1String(c.esperado));
        // Sequence 10 must still have no time, so the script may not update by position alone.
        EXPECT_EQ(Conta("cadseq", "tempo IS NOT NULL"), 1);
    }
}

// The link dialogs' scripts: the operations (or sequences), what is still free to link to the
// chosen one and what is linked to it, each filling its list view by key.
class ScriptsLigacaoTeste : public ScriptsEngenhariaTeste {
protected:
    // Builds a dialog with the three lists under the names the scripts look for. In listas, 0
    // takes the operations or sequences, 1 what is free and 2 what is linked.
    void SetUp() override
    {
        ScriptsEngenhariaTeste::SetUp();
        dialogo.setObjectName(QStringLiteral("FrmLigacao"));
        for (const char* nome : {"LvPT", "LvAG", "LvLK"}) {
            // The dialog owns the lists; listas keeps plain pointers that are valid while dialogo
            // lives.
            auto* l = new QTreeWidget(&dialogo);
            l->setObjectName(QLatin1String(nome));
            listas.append(l);
        }
        Sql("DELETE FROM cadlocest; DELETE FROM cadposto WHERE codigo IN ('5', '6')");
        // The links refer to these ids for origin and destination, and the lists must show the
        // descriptions.
        Sql("INSERT INTO cadlocest (idlocal, descricao) VALUES (1, 'Almoxarifado'), (2, 'Linha 1')");
        Sql("INSERT INTO cadposto (codigo, descricao) VALUES ('5', 'Laser'), ('6', 'Dobra')");
    }
    // Runs the script for the chosen operation; the list as "key|column|column..." by row.
    QStringList Roda(int script, int escolhida, QTreeWidget* lista)
    {
        clsScript host(&ctx->ctx);
        host.AddTela(dialogo);
        // The scripts that list the operations or sequences are run with 0, as nothing is chosen
        // yet.
        host.Add(std::make_shared<ColecaoVB>(QVariantList{escolhida}), QStringLiteral("Col"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        EXPECT_TRUE(host.ExecutaScript(script)) << script;
        SemCaixas();
        QStringList r;
        QStringList cab;
        for (int k = 0; k < lista->columnCount(); ++k)
            cab << lista->headerItem()->text(k);
        // The headings form the first row, so the columns made by the script are checked too, and
        // an empty list still returns one entry.
        r << cab.join(QLatin1Char('|'));
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            // The key is not visible in the list but tells which record a row stands for, so it is
            // compared along with the texts.
            QStringList c{ListViewVB::Chave(lista->topLevelItem(i))};
            for (int k = 0; k < lista->columnCount(); ++k)
                c << lista->topLevelItem(i)->text(k);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    QWidget dialogo;
    QVector<QTreeWidget*> listas;
};

TEST_F(ScriptsLigacaoTeste, FichaOperacoesLivresELigadas)
{
    // The script takes the sheet number from this property of the dialog, so it must be set before
    // the first run.
    dialogo.setProperty("NrFicha", 1);
    Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('M1', 'Chapa 2mm'), ('A1', 'Parafuso'), ('P2', 'Suporte'), "
        "('P3', 'Tampa')");
    // operations 1 and 2; a sheet metal and a bought part; the sheet metal linked to operation 1,
    // the bought part to operation 2; another sheet's operation that must not show
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, par10) VALUES (1, 1, 'PT', '5', 10), (2, 1, 'PT', '6', 20), "
        "(9, 2, 'PT', '5', 10)");
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1) VALUES (3, 1, 'MP', 'M1'), (4, 1, 'AG', 'A1')");
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, autoitempt, codfor, par2, par3) VALUES "
        "(5, 1, 'LK', 'FT', 1, 3, 1, 2), (6, 1, 'LK', 'FT', 2, 4, NULL, NULL)");
    // the sheet's latest project: two components, one linked to operation 2
    Sql("INSERT INTO cadficha (nrorc, codpro) VALUES (1, 'P1'), (2, 'P2'), (3, 'P3')");
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (1), (2)");
    // Sheet 1 is the root of both projects. Project 2 is the latest, so items 21 and 22 may show
    // and item 11 of project 1 may not.
    Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai) VALUES (10, 1, 1, 0), (11, 1, 2, 10), "
        "(20, 2, 1, 0), (21, 2, 2, 20), (22, 2, 3, 20)");
    // In a link of type PJ, codfor holds the id_proorc of a component, here 21, instead of a line
    // of the sheet.
    Sql("INSERT INTO caditemorc (auto, nrorc, tipo, par1, autoitempt, codfor, par2) VALUES "
        "(7, 1, 'LK', 'PJ', 2, 21, 2)");

    // Keys are the letter K and the line's auto. Operation 9 belongs to sheet 2 and must stay out.
    EXPECT_EQ(Roda(80, 0, listas[0]), QStringList({"Ordem|Código|Posto", "K1|10|5|Laser", "K2|20|6|Dobra"}));
    // free for operation 1: the bought part (linked to the other operation only) and both
    // components of the latest project; the sheet metal linked to it drops out
    EXPECT_EQ(Roda(81, 1, listas[1]), QStringList({"Código|Descrição|Tipo de Ligação", "F4|A1|Parafuso|FT",
                                                   "P21|P2|Suporte|PJ", "P22|P3|Tampa|PJ"}));
    // Operation 2 already holds the bought part and component 21, so the sheet metal and component
    // 22 are left.
    EXPECT_EQ(Roda(81, 2, listas[1]),
              QStringList({"Código|Descrição|Tipo de Ligação", "F3|M1|Chapa 2mm|FT", "P22|P3|Tampa|PJ"}));
    EXPECT_EQ(Roda(82, 1, listas[2]), QStringList({"Código|Descrição|Origem|Destino|Tipo de Ligação",
                                                   "F5|M1|Chapa 2mm|Almoxarifado|Linha 1|FT"}));
    // A link without places must still be listed, with empty cells. Link 7 has just an origin, so
    // its destination alone is empty.
    EXPECT_EQ(Roda(82, 2, listas[2]), QStringList({"Código|Descrição|Origem|Destino|Tipo de Ligação",
                                                   "F6|A1|Parafuso|||FT", "P7|P2|Suporte|Linha 1||PJ"}));
}

TEST_F(ScriptsLigacaoTeste, PosicaoSequenciasLivresELigadas)
{
    // This is the auto of cadpos, not its posicao column, which holds 1 for the same row.
    dialogo.setProperty("Posicao", 5);
    Sql("DELETE FROM cadseqlk; DELETE FROM cadositem; DELETE FROM cadseq");
    Sql("INSERT INTO cados (nrserv) VALUES (1)");
    Sql("INSERT INTO cadpos (auto, posicao, nrserv) VALUES (5, 1, 1), (6, 2, 1)");
    Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('M1', 'Chapa 2mm'), ('A1', 'Parafuso')");
    // Sequence 3 belongs to the other position and uses the same station as sequence 1, so a list
    // filtered by station alone would show it.
    Sql("INSERT INTO cadseq (auto, posicao, nrserv, sequencia, posto) VALUES (1, 5, 1, 10, '5'), (2, 5, 1, 20, '6'), "
        "(3, 6, 1, 10, '5')");
    // Item 3 repeats product M1 in position 6; it may not appear among the free items of position
    // 5.
    Sql("INSERT INTO cadositem (auto, autopos, codigo) VALUES (1, 5, 'M1'), (2, 5, 'A1'), (3, 6, 'M1')");
    // the sheet metal linked to sequence 1, the bought part to sequence 2
    Sql("INSERT INTO cadseqlk (auto, autoseq, autoositem, idlocalorigem, idlocaldestino) VALUES "
        "(1, 1, 1, 1, 2), (2, 2, 2, NULL, 1)");

    EXPECT_EQ(Roda(2080, 0, listas[0]), QStringList({"Sequencia|Código|Posto", "K1|10|5|Laser", "K2|20|6|Dobra"}));
    // The sheet metal is already linked to sequence 1, so just the bought part is free for it; for
    // sequence 2 it is the reverse.
    EXPECT_EQ(Roda(2081, 1, listas[1]), QStringList({"Código|Descrição", "K2|A1|Parafuso"}));
    EXPECT_EQ(Roda(2081, 2, listas[1]), QStringList({"Código|Descrição", "K1|M1|Chapa 2mm"}));
    EXPECT_EQ(Roda(2082, 1, listas[2]),
              QStringList({"Código|Descrição|Origem|Destino", "K1|M1|Chapa 2mm|Almoxarifado|Linha 1"}));
    // the list of links refilled for another sequence holds only that sequence's links
    EXPECT_EQ(Roda(2082, 2, listas[2]), QStringList({"Código|Descrição|Origem|Destino", "K2|A1|Parafuso||Almoxarifado"}));
}

} // namespace
