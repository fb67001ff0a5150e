// The materials page of the plastics sheet: the bag and roll layouts, adding a material with its
// checks and hook 1, the grid's dimension edit that rewrites the denomination, Delete, and the
// re-pricing of the whole sheet with the kits' prices, its right and its one transaction.
#include "SuitePlastico.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QAbstractItemModel>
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

} // namespace
