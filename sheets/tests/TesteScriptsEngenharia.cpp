// The built-in scripts as stored by the seeds, each run on a fixture host with the objects its
// hook hands it.
#include "SuiteSheets.h"

#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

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
        for (const auto& c : ctx->dialogos.caixas)
            ADD_FAILURE() << qPrintable(c.texto);
        ctx->dialogos.Limpa();
    }
};

// Recalculation scripts 20 to 24: the line's columns after the script, written back by the host.
TEST_F(ScriptsEngenhariaTeste, RecalculoDasLinhasValoresDeReferencia)
{
    struct Caso {
        const char* nome;
        int script;
        const char* mestre;  // name of the master row
        const char* produto; // columns of the master row (CadPro, or CadTrat for 22)
        const char* linha;   // Par2..Par9 of the line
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
        Sql("DELETE FROM caditemorc; DELETE FROM cadpro");
        Sql("INSERT INTO cadpro (codigo) VALUES ('M1')");
        Sql(QStringLiteral("INSERT INTO caditemorc (auto, nrorc, tipo, par1) VALUES (1, 1, 'X', 'M1')"));
        Sql(QStringLiteral("UPDATE caditemorc SET %1 WHERE auto = 1").arg(QLatin1String(c.linha)));
        QString sqlMestre = QStringLiteral("select * from cadpro where codigo = 'M1'");
        if (c.script == 22) {
            Sql(QStringLiteral("UPDATE cadtrat SET %1 WHERE codigo = 7").arg(QLatin1String(c.produto)));
            sqlMestre = QStringLiteral("select * from cadtrat where codigo = 7");
        } else if (c.produto) {
            Sql(QStringLiteral("UPDATE cadpro SET %1 WHERE codigo = 'M1'").arg(QLatin1String(c.produto)));
        }
        const RecordsetPtr item = Linha(1);
        clsScript host(&ctx->ctx);
        host.Add(std::make_shared<ObjetoRecordsetVB>(item), QStringLiteral("Item"));
        host.Add(std::make_shared<ObjetoRecordsetVB>(Mestre(sqlMestre)), QLatin1String(c.mestre));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(c.script));
        item->Update();
        SemCaixas();
        EXPECT_EQ(Texto("SELECT concat_ws('|', coalesce(par3::text, '-'), coalesce(par6::text, '-'), "
                        "coalesce(par7::text, '-'), coalesce(par8::text, '-'), coalesce(par9::text, '-')) "
                        "FROM caditemorc WHERE auto = 1"),
                  QLatin1String(c.esperado));
    }
}

TEST_F(ScriptsEngenhariaTeste, Script36OutrosImpostosDaEmpresaDaFicha)
{
    Sql("INSERT INTO cademp (codigo, impostos) VALUES (2, 3.65) ON CONFLICT (codigo) DO UPDATE SET impostos = 3.65");
    Sql("INSERT INTO cadpartez (impadi) SELECT 1.5 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)");
    Sql("UPDATE cadpartez SET impadi = 1.5");
    Sql("INSERT INTO cadficha (nrorc, empresa) VALUES (1, 2), (2, NULL), (3, 2)");
    for (int ficha : {1, 2}) {
        clsScript host(&ctx->ctx);
        host.Add(std::make_shared<ColecaoVB>(QVariantList{ficha}), QStringLiteral("Col"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(36));
    }
    SemCaixas();
    // a sheet without company gives 0; the other sheet is not touched
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws(':', nrorc, outrosimpostos, adicional), ' ' ORDER BY nrorc) "
                    "FROM cadficha"),
              "1:3.65:1.5 2:0:1.5 3:0");
}

TEST_F(ScriptsEngenhariaTeste, Script44ValorPorQuiloDeMaterial)
{
    QWidget ficha;
    ficha.setObjectName("FrmFicha");
    auto* valor = new QLineEdit(&ficha);
    valor->setObjectName("Text_28");
    auto* nr = new QLabel(&ficha);
    nr->setObjectName("LblNr");
    nr->setText("000001");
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
    EXPECT_EQ(roda(), "0"); // no material lines
    Sql("INSERT INTO caditemorc (nrorc, tipo, par6) VALUES (1, 'MP', 40), (1, 'MP', 10), (1, 'AG', 50), (2, 'MP', 7)");
    EXPECT_EQ(roda(), "20");
    valor->setText("R$ x");
    EXPECT_EQ(roda(), "0");
    SemCaixas();
}

// Script 1000 on a generated sequence; a position of no pieces takes the time per piece alone, as
// the position's quantity procedure does.
TEST_F(ScriptsEngenhariaTeste, Script1000TemposDaSequenciaGerada)
{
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
        Sql("INSERT INTO cadseq (auto, posicao, nrserv, sequencia) VALUES (9, 5, 1, 10), (10, 5, 1, 20)");
        clsScript host(&ctx->ctx);
        host.Add(std::make_shared<ColecaoVB>(QVariantList{5, 9}), QStringLiteral("Col"));
        host.Add(std::make_shared<ObjetoRecordsetVB>(Linha(1)), QStringLiteral("Item"));
        host.Add(db.get(), QStringLiteral("DadosADO"));
        ASSERT_TRUE(host.ExecutaScript(1000));
        SemCaixas();
        EXPECT_EQ(Texto("SELECT concat_ws(':', tempopreparo, tempounitario, tempo) FROM cadseq WHERE auto = 9"),
                  QLatin1String(c.esperado));
        EXPECT_EQ(Conta("cadseq", "tempo IS NOT NULL"), 1);
    }
}

} // namespace
