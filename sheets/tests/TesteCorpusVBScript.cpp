// Every VBScript text the program seeds into a fresh database (formulas, hook scripts, row
// styles of user queries, template field scripts as they come) parses and runs on the
// interpreter without a syntax error. The texts are read from the database, so texts that later
// seeds add are checked here without a change to this test.
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/FormulaVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

namespace {

class CorpusVBScript : public testkit::SuiteBancoAtualizado {
protected:
    // The non-empty texts of one column, with the row's key; none when the column does not exist.
    QList<std::pair<QString, QString>> Textos(const QString& tabela, const QString& chave, const QString& coluna)
    {
        QList<std::pair<QString, QString>> r;
        const auto existe = db->ConsultaValor(
            QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(?) AND attname = ? "
                           "AND NOT attisdropped"),
            {tabela.toLower(), coluna.toLower()});
        EXPECT_TRUE(existe.Ok()) << qPrintable(existe.Erro().Descricao);
        if (existe.Valor().toInt() == 0)
            return r;
        const auto rs = db->ConsultaRecordset(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL ORDER BY 1").arg(chave, coluna, tabela));
        EXPECT_TRUE(rs.Ok()) << qPrintable(rs.Erro().Descricao);
        if (!rs.Ok())
            return r;
        for (Recordset& linhas = *rs.Valor(); !linhas.Eof(); linhas.MoveNext())
            if (!linhas.Value(1).toString().trimmed().isEmpty())
                r.push_back({linhas.Value(0).toString(), linhas.Value(1).toString()});
        return r;
    }
};

TEST_F(CorpusVBScript, TextosSemeadosRodamSemErroDeSintaxe)
{
    // Formulas: pure expressions over V1 … V7, evaluated with every value 1.
    const auto formulas = Textos("tb_formula", "codigo", "formula");
    EXPECT_GE(formulas.size(), 6) << "the built-in formulas are seeded";
    const QStringList nomes = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
    for (const auto& [codigo, texto] : formulas) {
        SCOPED_TRACE(qPrintable(QStringLiteral("tb_formula %1: %2").arg(codigo, texto)));
        FormulaVB f(texto, nomes, &ctx->ctx);
        ASSERT_TRUE(f.Compilacao().Ok()) << qPrintable(f.Compilacao().Descricao);
        const ResultadoVB r = f.Avalia(QVector<QVariant>(nomes.size(), 1));
        EXPECT_TRUE(r.Ok()) << r.Numero << " " << qPrintable(r.Descricao);
    }

    // Statements: hook scripts, row styles (run as the query grid wraps them), template field
    // scripts. Their host objects are absent here, so only a syntax error fails.
    struct Fonte {
        const char* tabela;
        const char* chave;
        const char* coluna;
        bool estiloLinha;
    };
    const Fonte fontes[] = {
        {"cadscript", "id_script", "fonte", false},
        {"tb_consulta", "id_consulta", "codigofonterowstyle", true},
        {"cadcampo", "auto", "script", false},
    };
    for (const Fonte& f : fontes)
        for (const auto& [chave, texto] : Textos(f.tabela, f.chave, f.coluna)) {
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f.tabela), chave)));
            InterpretadorVB vb(&ctx->ctx);
            vb.TimeOut = 10000;
            const QString codigo = f.estiloLinha
                ? QStringLiteral("Sub vk_EstiloLinha()\n") + texto + QStringLiteral("\nEnd Sub\nvk_EstiloLinha")
                : texto;
            const ResultadoVB r = vb.Executa(codigo);
            EXPECT_FALSE(ErroVB::DeSintaxe(r.Numero))
                << r.Numero << " " << qPrintable(r.Descricao) << " linha " << r.Linha;
        }
}

} // namespace
