// The materials page of the plastics sheet: the bag and roll layouts, adding a material with its
// checks and hook 1, the grid's dimension edit that rewrites the denomination, Delete, and the
// re-pricing of the whole sheet with the kits' prices, its right and its one transaction.
#include "SuitePlastico.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class PlasticoMateriais : public Plastico {
protected:
    void SetUp() override
    {
        Plastico::SetUp();
        Sql("UPDATE cadpro SET avista = 12 WHERE codigo = 'PEBD'");
        Sql("DELETE FROM cadgruh WHERE id_gru IN (700, 701);"
            " INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao, tipo) VALUES"
            " (700, 0, 'SACO ALCA', 1, 0), (701, 0, 'BOBINA LISA', 1, 100)");
        Ficha(9);
    }
    QString Materiais(int nr = 9)
    {
        return Texto(QStringLiteral("SELECT coalesce(string_agg(concat_ws(':', par1, par2, par3, par4, par5, par6,"
                                    " par7, par8), ' ' ORDER BY auto), '') FROM caditemorc WHERE nrorc = %1"
                                    " AND tipo = 'MP'")
                         .arg(nr));
    }
    static void Material(TelaTeste& t, const QStringList& campos)
    {
        F(t).Abas()->setCurrentIndex(1);
        t.Controle<CtrlText>("CtrlMP").setCodigo("PEBD");
        for (int i = 0; i < campos.size(); ++i)
            if (!campos[i].isNull())
                t.Digita(QStringLiteral("Text_%1").arg(16 + i), campos[i]);
    }
};

TEST_F(PlasticoMateriais, SacoEBobina)
{
    Sql("INSERT INTO cadscript (id_script, fonte) VALUES (1, 'MsgBox \"mp\"'), (3, 'MsgBox \"tipo\"')");
    auto t = Abre();
    // Bag: 50 x 300 x 400 / 1000000 = 6 kg at 12.
    Sql("UPDATE cadficha SET proaca = 700 WHERE nrorc = 9");
    F(t).CtrlLookup("CtrlProAca")->setCodigo("700");
    EXPECT_TRUE(t.Controle<QWidget>("OptTipo_0").property("checked").toBool());
    EXPECT_EQ(t.Mensagens(), QStringList{"tipo"}) << "hook 3 once for the kind";
    Material(t, {"50", "300", "400"});
    EXPECT_EQ(t.Texto("Text_19"), "6");
    EXPECT_EQ(t.Texto("Text_20"), "72,00");
    t.Tecla("Text_16", Qt::Key_Return);
    EXPECT_EQ(Materiais(), "PEBD:0:50:300:400:6:72:12");
    EXPECT_EQ(t.Mensagens(), QStringList{"mp"}) << "hook 1 after the insert";
    EXPECT_EQ(F(t).CtrlLookup("CtrlMP")->Codigo(), "");
    EXPECT_EQ(t.Texto("Text_16") + t.Texto("Text_20"), "");
    EXPECT_EQ(t.Controle<QTableView>("DBGrid2").model()->rowCount(), 1);
    EXPECT_EQ(t.Texto("LblVlrMP"), "72,00");
    // Roll: the thickness goes in the third field, captioned so; weight 1, value the price.
    Sql("DELETE FROM caditemorc");
    F(t).AtualizaMP();
    F(t).CtrlLookup("CtrlProAca")->setCodigo("701");
    EXPECT_TRUE(t.Controle<QWidget>("OptTipo_1").property("checked").toBool());
    EXPECT_EQ(t.Mensagens(), QStringList{"tipo"});
    EXPECT_FALSE(F(t).Text(16)->isVisibleTo(&F(t)));
    EXPECT_EQ(t.Texto("Label_Text_18"), "Espessura");
    EXPECT_EQ(t.Texto("Label_Text_19"), "Comprimento");
    Material(t, {QString(), "300", "50"});
    EXPECT_EQ(t.Texto("Text_19"), "0");
    EXPECT_EQ(t.Texto("Text_20"), "12,00");
    t.Form().resize(1024, 720);
    t.Captura("FrmOrcPlastico_Bobina", TelaTeste::Tamanho::Atual);
    t.Tecla("Text_18", Qt::Key_Return);
    EXPECT_EQ(Materiais(), "PEBD:1:50:300:0:1:12:12");
    EXPECT_EQ(t.Mensagens(), QStringList{"mp"});
    // Back to a bag: the captions return.
    F(t).CtrlLookup("CtrlProAca")->setCodigo("700");
    EXPECT_EQ(t.Texto("Label_Text_18"), "Comprimento");
    EXPECT_EQ(t.Texto("Label_Text_19"), "Peso (KG)");
    t.Mensagens();
}

// The strip as a clerk types it: after the material, width, length and thickness in that order,
// Enter moving on and, on the thickness, adding the line; a roll ends on its thickness too.
TEST_F(PlasticoMateriais, FaixaPelaOrdemDeTabulacao)
{
    Sql("UPDATE cadficha SET proaca = 700 WHERE nrorc = 9");
    auto t = Abre();
    if (!t.Mostra())
        GTEST_SKIP() << "the platform gives no focus";
    F(t).CtrlLookup("CtrlProAca")->setCodigo("700");
    F(t).Abas()->setCurrentIndex(1);
    t.Controle<CtrlText>("CtrlMP").setCodigo("PEBD");
    struct Passo {
        const char* caixa;
        const char* texto;
        const char* depois; // the focus after Enter
    };
    const Passo saco[] = {{"Text_17", "300", "Text_18"}, {"Text_18", "400", "Text_16"}, {"Text_16", "50", nullptr}};
    for (const Passo& p : saco) {
        t.Digita(p.caixa, p.texto);
        t.Tecla(p.caixa, Qt::Key_Return);
        if (p.depois)
            EXPECT_EQ(t.Foco(), p.depois) << p.caixa;
    }
    EXPECT_EQ(Materiais(), "PEBD:0:50:300:400:6:72:12");
    t.Mensagens();
    // A roll: width, then the thickness in the length's place, where Enter adds.
    Sql("DELETE FROM caditemorc");
    F(t).AtualizaMP();
    F(t).CtrlLookup("CtrlProAca")->setCodigo("701");
    t.Mensagens();
    t.Controle<CtrlText>("CtrlMP").setCodigo("PEBD");
    t.Digita("Text_17", "300");
    t.Tecla("Text_17", Qt::Key_Return);
    EXPECT_EQ(t.Foco(), "Text_18");
    t.Digita("Text_18", "50");
    t.Tecla("Text_18", Qt::Key_Return);
    EXPECT_EQ(Materiais(), "PEBD:1:50:300:0:1:12:12");
    t.Mensagens();
}

TEST_F(PlasticoMateriais, AvisosDoMaterial)
{
    auto t = Abre();
    F(t).Abas()->setCurrentIndex(1);
    EXPECT_FALSE(F(t).Add_MP()) << "no material: nothing";
    EXPECT_EQ(t.Mensagens(), QStringList{});
    const char* const avisos[] = {"O Campo Espessura precisa ser preenchido.",
                                  "O Campo Largura precisa ser preenchido.",
                                  "O Campo Comprimento precisa ser preenchido."};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Material(t, {"50", "300", "400"});
        F(t).Text(16 + i)->setText("abc");
        EXPECT_FALSE(F(t).Add_MP());
        EXPECT_EQ(t.Mensagens(), QStringList{QString::fromUtf8(avisos[i])});
        EXPECT_EQ(Materiais(), "");
    }
}

TEST_F(PlasticoMateriais, EdicaoDaGradeEExclusao)
{
    Sql("UPDATE cadficha SET proaca = 700 WHERE nrorc = 9");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8) VALUES"
        " (9, 'MP', 'PEBD', 0, 50, 300, 400, 6, 60, 10)");
    Sql("DELETE FROM cadgruh WHERE id_gru = 19; INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao)"
        " VALUES (19, 0, 'FILME', 1)");
    auto t = Abre();
    F(t).Abas()->setCurrentIndex(1);
    auto& grade = t.Controle<QTableView>("DBGrid2");
    QAbstractItemModel& m = *grade.model();
    int com = -1;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == "Com." && !grade.isColumnHidden(c))
            com = c;
    ASSERT_GE(com, 0);
    // 400 to 500: 7,5 kg at today's 12, and the denomination follows.
    EXPECT_TRUE(m.setData(m.index(0, com), "500"));
    EXPECT_EQ(Materiais(), "PEBD:0:50:300:500:7.5:90:12");
    EXPECT_EQ(t.Texto("Text_4"), "SACO ALCA 300x500x50");
    EXPECT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(t.Texto("LblVlrMP"), "90,00");
    // Groups 19 to 24 and 81 leave the length out.
    F(t).CtrlLookup("CtrlProAca")->setCodigo("19");
    ASSERT_EQ(F(t).CtrlLookup("CtrlProAca")->Descricao(), "FILME");
    EXPECT_TRUE(m.setData(m.index(0, com), "400"));
    EXPECT_EQ(t.Texto("Text_4"), "FILME 300x50");
    t.Mensagens();
    // Delete.
    grade.setCurrentIndex(m.index(0, com));
    t.Responde("Deseja realmente excluir esta Matéria Prima?", R::Sim);
    t.Tecla("DBGrid2", Qt::Key_Delete);
    EXPECT_EQ(Materiais(), "");
    t.Mensagens();
    grade.setCurrentIndex(QModelIndex());
    t.Tecla("DBGrid2", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens(), QStringList{"Selecione a Matéria Prima a ser Excluída."});
}

// A column drawn narrow keeps room for its heading and for the values shown: a thickness of
// "0,05" and a value in thousands are not cut.
TEST_F(PlasticoMateriais, ColunasCabemOsValores)
{
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8) VALUES"
        " (9, 'MP', 'PEBD', 0, 0.05, 300, 400, 0.006, 123456789012.5, 12)");
    auto t = Abre();
    F(t).Abas()->setCurrentIndex(1);
    auto& grade = t.Controle<QTableView>("DBGrid2");
    const QAbstractItemModel& m = *grade.model();
    const QFontMetrics metricas(grade.font());
    int vistas = 0;
    for (int c = 0; c < m.columnCount(); ++c) {
        if (grade.isColumnHidden(c))
            continue;
        ++vistas;
        const QString texto = m.index(0, c).data().toString();
        SCOPED_TRACE(texto.toStdString());
        EXPECT_GT(grade.columnWidth(c), metricas.horizontalAdvance(texto));
        EXPECT_GE(grade.columnWidth(c), grade.horizontalHeader()->sectionSizeHint(c));
    }
    EXPECT_EQ(vistas, 6);
    EXPECT_EQ(m.index(0, 5).data().toString(), "123.456.789.012,50");
}

class PlasticoPrecos : public PlasticoMateriais {
protected:
    void SetUp() override
    {
        PlasticoMateriais::SetUp();
        Sql("DELETE FROM cadkit; TRUNCATE cadpostoval RESTART IDENTITY");
        Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, avista) VALUES ('KIT', 'KIT TINTA', 8, 1),"
            " ('C10', 'BASE', 1, 10), ('C20', 'PIGMENTO', 1, 20), ('TINTA', 'TINTA', 2, 3), ('SUMIU', 'X', 1, 5)");
        Sql("INSERT INTO cadkit (produto, produtobase, quant) VALUES ('KIT', 'C10', 60), ('KIT', 'C20', 40)");
        Sql("UPDATE cadposto SET custo = 90 WHERE codigo = 'EXT'; UPDATE cadposto SET custo = 60 WHERE codigo = 'COR'");
        Sql("INSERT INTO cadpostoval (posto, descricao, custo) VALUES ('COR', 'NOTURNO', 120)");
        Sql("DELETE FROM cadtrat WHERE codigo = 77; INSERT INTO cadtrat (codigo, descricao, valorvenda) VALUES"
            " (77, 'TRATAMENTO', 2)");
        // Every kind of line, priced at old values; SUMIU's product is deleted below.
        Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8, par9, par10) VALUES"
            " (9, 'PT', 'EXT', 30, 10, 2, 60, 0, 0, 0, NULL, 1),"
            " (9, 'PT', 'COR', 0, 0, 1, 0, 0, 0, 0, 1, 2),"
            " (9, 'MP', 'PEBD', 0, 50, 300, 400, 0, 0, 0, NULL, NULL),"
            " (9, 'MP', 'KIT', 1, 50, 300, 0, 1, 0, 0, NULL, NULL),"
            " (9, 'MP', 'SUMIU', 0, 50, 300, 400, 6, 30, 5, NULL, NULL),"
            " (9, 'TT', '', 77, 100, 200, 2, 0, 0, 0, NULL, NULL),"
            " (9, 'AG', 'TINTA', 0, 4, 0, 0, 0, 0, 0, NULL, NULL)");
        Sql("DELETE FROM cadpro WHERE codigo = 'SUMIU'");
    }
    QString Linhas()
    {
        return Texto("SELECT string_agg(concat_ws(':', tipo, par6, par7, par8), ' ' ORDER BY auto) FROM caditemorc"
                     " WHERE nrorc = 9");
    }
};

TEST_F(PlasticoPrecos, AtualizarValores)
{
    const QString antes = Linhas();
    auto t = Abre();
    t.Responde("Deseja Realmente Atualizar Valores?", R::Nao);
    t.Clica("CmdAtu");
    EXPECT_EQ(Linhas(), antes);
    t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
    t.Clica("CmdAtu");
    EXPECT_EQ(t.Mensagens(), QStringList(2, "Deseja Realmente Atualizar Valores?"));
    EXPECT_EQ(Texto("SELECT avista FROM cadpro WHERE codigo = 'KIT'"), "14") << "10 / 100 x 60 + 20 / 100 x 40";
    // PT: 60 x 2 / 60 + 30 / 10 = 5 min at 90; the option's 120 with NPL and NOH 0 as 1: 60 min.
    // MP: 6 kg at 12; the kit as a roll at its new price; the deleted product's line as it was.
    // TT: 100 x 200 x 2 / 1000000 m2 at 2; AG: 4 at 3.
    EXPECT_EQ(Linhas(), "PT:5:7.5:90 PT:60:120:120 MP:6:72:12 MP:1:14:14 MP:6:30:5 TT:0.04:0.08:2 AG:0:12:3");
    EXPECT_EQ(Texto("SELECT string_agg(a.ref || ':' || a.tela || ':' || d.campo || ':' || d.valant || '>' || d.valpos,"
                    " ' ') FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"),
              "KIT:FrmOrcPlastico:Avista:1>14");
    EXPECT_EQ(t.Controle<QTableView>("DBGrid2").model()->rowCount(), 2) << "the deleted product drops out";
}

TEST_F(PlasticoPrecos, KitsComCodigosEmOutraGrafia)
{
    // Kit lines may spell the kit's or the component's code in another case, accents included:
    // each line counts for the product it stands for, and the lines of one kit in two spellings
    // are summed together. A kit with no component found keeps its price.
    Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, avista) VALUES ('AÇÃO', 'KIT AÇÃO', 8, 0),"
        " ('CÇ', 'CORANTE', 1, 50), ('KSEM', 'KIT SEM COMPONENTE', 8, 9)");
    Sql("UPDATE cadkit SET produto = 'kit' WHERE produtobase = 'C20'");
    Sql("INSERT INTO cadkit (produto, produtobase, quant) VALUES ('ação', 'cç', 2), ('Ação', 'c10', 10),"
        " ('KSEM', NULL, 1)");
    auto t = Abre();
    EXPECT_TRUE(F(t).AtualizaValores(false));
    EXPECT_TRUE(t.Mensagens().isEmpty());
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || avista, ' ' ORDER BY codigo) FROM cadpro"
                    " WHERE tipoproduto = 8"),
              QStringLiteral("AÇÃO:2 KIT:14 KSEM:9"))
        << "50 / 100 x 2 + 10 / 100 x 10; 10 / 100 x 60 + 20 / 100 x 40";
    EXPECT_EQ(Texto("SELECT string_agg(a.ref || ':' || d.campo || ':' || d.valant || '>' || d.valpos, ' '"
                    " ORDER BY a.ref) FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"),
              QStringLiteral("AÇÃO:Avista:0>2 KIT:Avista:1>14"));
}

TEST_F(PlasticoPrecos, SemDireitoSemFichaGravadaEFalha)
{
    // Without the material register's right the kits keep their prices; the sheet is re-priced.
    ctx->ctx.LoginFabricante = false;
    ctx->ctx.GrupoUsuario = semente->Grupo("Orcamentos", {testkit::Direito("MnAdiOrc")});
    {
        auto t = Abre();
        t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
        t.Clica("CmdAtu");
        EXPECT_EQ(t.Mensagens(),
                  (QStringList{"Deseja Realmente Atualizar Valores?", "Você não tem permissão para modificar!"}));
        EXPECT_EQ(Texto("SELECT avista FROM cadpro WHERE codigo = 'KIT'"), "1");
        EXPECT_EQ(Texto("SELECT par7 FROM caditemorc WHERE par1 = 'PEBD'"), "72");
    }
    ctx->ctx.LoginFabricante = true;
    Sql("UPDATE caditemorc SET par7 = 0");
    // A sheet whose header was never saved: nothing, not even the kits.
    {
        ProximoNumero(50);
        auto t = Abre();
        t.Clica("CmdAdicionar");
        ASSERT_EQ(F(t).NrFicha(), 50);
        Sql("UPDATE caditemorc SET nrorc = 50");
        t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
        EXPECT_FALSE(F(t).AtualizaValores(true));
        EXPECT_EQ(Texto("SELECT avista FROM cadpro WHERE codigo = 'KIT'"), "1");
        EXPECT_EQ(Texto("SELECT sum(par7) FROM caditemorc"), "0");
        t.Mensagens();
        Sql("UPDATE caditemorc SET nrorc = 9");
    }
    // A failing line: nothing is kept, the kits' prices included.
    Sql("CREATE OR REPLACE FUNCTION recusa_ag() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.tipo = 'AG' THEN RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END $$;"
        " CREATE TRIGGER trg_recusa_ag BEFORE UPDATE ON caditemorc FOR EACH ROW EXECUTE FUNCTION recusa_ag()");
    {
        auto t = Abre();
        t.Responde("Deseja Realmente Atualizar Valores?", R::Sim);
        t.Clica("CmdAtu");
        EXPECT_EQ(t.Mensagens().size(), 2) << "the question and the error report";
        EXPECT_EQ(Texto("SELECT avista FROM cadpro WHERE codigo = 'KIT'"), "1");
        EXPECT_EQ(Texto("SELECT sum(par7) FROM caditemorc"), "0");
        EXPECT_EQ(Conta("cadalt"), 0);
    }
    Sql("DROP TRIGGER trg_recusa_ag ON caditemorc");
}

// Every value of a plastics line rounds halves away from zero, as the quote pricing does: 0,125
// is 0,13, where rounding to even gave 0,12. First what the entry fields show and store, then
// each kind of line at re-pricing, then the values themselves on aggregate lines.
TEST_F(PlasticoPrecos, MetadesArredondamParaLongeDoZero)
{
    Sql("UPDATE cadposto SET custo = 1.5 WHERE codigo = 'EXT'; DELETE FROM caditemorc");
    Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, avista) VALUES ('FILME', 'FILME', 1, 5)");
    Sql("UPDATE cadtrat SET valorvenda = 1 WHERE codigo = 77");
    semente->ParametrosTez({{"CalcTratOrc", 0}, {"OrcArredon", 1}});
    const auto linhaNova = [this] {
        return Texto("SELECT concat_ws(':', tipo, par6, par7) FROM caditemorc WHERE nrorc = 9 ORDER BY auto DESC"
                     " LIMIT 1");
    };
    struct Entrada {
        const char* nome;
        bool tempoDigitado;
        int pagina;
        const char* lookup;
        const char* codigo;
        QStringList campos; // from the first field of the page on
        const char* valor;  // the value field before Enter
        const char* enter;  // where Enter adds the line
        const char* linha;
    };
    // clang-format off
    const Entrada entradas[] = {
        // 10 x 25 x 100 / 1000000 = 0,025 kg at 5
        {"material", false, 1, "CtrlMP", "FILME", {"10", "25", "100"}, "Text_20", "Text_16", "MP:0.025:0.13"},
        // PL 0, NPL 1, NOP 1: 60 / 12 = 5 minutes at 1,50 an hour
        {"operation, operations per hour typed", false, 0, "CtrlPosto", "EXT", {"0", "1", "1", "12"}, "Text_15",
         "Text_13", "PT:5:0.13"},
        {"operation, time typed", true, 0, "CtrlPosto", "EXT", {"0", "1", "1", {}, "5"}, "Text_15", "Text_14",
         "PT:5:0.13"},
    };
    // clang-format on
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.nome);
        semente->ParametrosTez({{"CalcPostoOrc", e.tempoDigitado ? 1 : 0}});
        auto t = Abre();
        F(t).Abas()->setCurrentIndex(e.pagina);
        t.Controle<CtrlText>(e.lookup).setCodigo(QLatin1String(e.codigo));
        const int primeiro = e.pagina == 0 ? 10 : 16;
        for (int i = 0; i < e.campos.size(); ++i)
            if (!e.campos[i].isNull())
                t.Digita(QStringLiteral("Text_%1").arg(primeiro + i), e.campos[i]);
        EXPECT_EQ(t.Texto(e.valor), "0,13");
        t.Tecla(e.enter, Qt::Key_Return);
        EXPECT_EQ(linhaNova(), e.linha);
        EXPECT_EQ(t.Mensagens(), QStringList{});
    }
    semente->ParametrosTez({{"CalcPostoOrc", 0}});
    auto t = Abre();
    // Re-pricing: 5 minutes at 1,50; 50 x 50 x 50 / 1000000 = 0,125 kg (rounded too) at 1; an
    // area of 500 x 250 x 1 / 1000000 = 0,125 m2 at 1 (OrcArredon rounds it); 0,25 at 0,50.
    Sql("DELETE FROM caditemorc; UPDATE cadpro SET avista = 1 WHERE codigo = 'FILME';"
        " UPDATE cadpro SET avista = 0.5 WHERE codigo = 'TINTA'");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par6, par7, par8) VALUES"
        " (9, 'PT', 'EXT', 0, 1, 1, 12, 0, 0, 0), (9, 'MP', 'FILME', 0, 50, 50, 50, 0, 0, 0),"
        " (9, 'TT', '', 77, 500, 250, 1, 0, 0, 0), (9, 'AG', 'TINTA', 0, 0.25, 0, 0, 0, 0, 0)");
    EXPECT_TRUE(F(t).AtualizaValores(false));
    EXPECT_EQ(Linhas(), "PT:5:0.13:1.5 MP:0.13:0.13:1 TT:0.13:0.13:1 AG:0:0.13:0.5");
    // A count edited in the operations grid: 60 / 12 minutes at 1,50 again.
    Sql("UPDATE caditemorc SET par5 = 6, par7 = 0 WHERE tipo = 'PT'");
    F(t).AtualizaPosto();
    auto& grade = t.Controle<QTableView>("DBGrid1");
    QAbstractItemModel& m = *grade.model();
    int noh = -1;
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == "NOH" && !grade.isColumnHidden(c))
            noh = c;
    ASSERT_GE(noh, 0);
    EXPECT_TRUE(m.setData(m.index(0, noh), "12"));
    EXPECT_EQ(Texto("SELECT concat_ws(':', par6, par7) FROM caditemorc WHERE tipo = 'PT'"), "5:0.13");
    // The values: a price times a quantity on aggregate lines.
    struct Caso {
        double preco, quant;
        const char* valor;
    };
    // clang-format off
    const Caso casos[] = {
        {0.5, 0.25, "0.13"}, {2.665, 1, "2.67"}, {1.005, 1, "1.01"}, {0.5, -0.25, "-0.13"},
        {2.675, 1, "2.68"},  {0.135, 1, "0.14"}, {0.124, 1, "0.12"}, {0.5, 0.245, "0.12"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Sql(QStringLiteral("DELETE FROM caditemorc; UPDATE cadpro SET avista = %1 WHERE codigo = 'TINTA';"
                           " INSERT INTO caditemorc (nrorc, tipo, par1, par3) VALUES (9, 'AG', 'TINTA', %2)")
                .arg(c.preco)
                .arg(c.quant));
        EXPECT_TRUE(F(t).AtualizaValores(false));
        EXPECT_EQ(Texto("SELECT par7 FROM caditemorc WHERE nrorc = 9"), c.valor);
    }
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

} // namespace
