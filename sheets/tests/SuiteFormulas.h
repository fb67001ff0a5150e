#pragma once
#include "SuiteSheets.h"
#include "core/dados/Parametros.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"

#include <QStringList>

// Sheets' clone with the formula tables emptied of everything but the built-in formulas, and a
// writer of formulas and products with bound values.
class SuiteFormulas : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Esvazia("cadositem");
        Sql("DELETE FROM tb_formula WHERE codigo > 5");
        ModuloFormatoCalculo::EsqueceFormulaCache(ctx->ctx);
        // the suite's tests share one database: settings back to their defaults
        semente->ParametrosTez({{"CampoValorAgregado", QVariant()}, {"DesativaMP", 0}});
        ctx->ctx.CasasDecimaisOrc = 2;
    }

    struct Param {
        QString caption, padrao, ficha, os;
    };
    // A formula of our own; params are parameters 1 to 7 (an empty caption leaves one unused).
    void Formula(int codigo, const QString& expressao, const QList<Param>& params, bool grid = true, int casas = 3,
                 const QString& ftResultado = "Par6", const QString& osResultado = "Quant",
                 const QString& formato = QString(), const QString& tabela = QString())
    {
        QString colunas = "codigo, descricao, formula, modogrid, casasdecimais, ft_resultado, os_resultado, "
                          "formatoimportacao, tabelafk";
        QString marcas = "?, ?, ?, ?, ?, ?, ?, ?, ?";
        QVariantList v{codigo,
                       QStringLiteral("F%1").arg(codigo),
                       expressao,
                       grid ? 1 : 0,
                       casas,
                       ftResultado,
                       osResultado,
                       formato.isEmpty() ? QVariant() : QVariant(formato),
                       tabela.isEmpty() ? QVariant() : QVariant(tabela)};
        for (int n = 0; n < params.size(); ++n) {
            colunas += QStringLiteral(", ds_par%1, def_par%1, ft_par%1, os_par%1").arg(n + 1);
            marcas += ", ?, ?, ?, ?";
            const auto nulo = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
            v << nulo(params[n].caption) << nulo(params[n].padrao) << nulo(params[n].ficha) << nulo(params[n].os);
        }
        ASSERT_TRUE(db->ExecutaInstrucao("INSERT INTO tb_formula (" + colunas + ") VALUES (" + marcas + ")", v).Ok());
    }
    void Produto(const QString& codigo, const QVariantMap& colunas)
    {
        QString nomes = "codigo", marcas = "?";
        QVariantList v{codigo};
        for (auto it = colunas.begin(); it != colunas.end(); ++it) {
            nomes += ", " + it.key();
            marcas += ", ?";
            v << it.value();
        }
        ASSERT_TRUE(db->ExecutaInstrucao("INSERT INTO cadpro (" + nomes + ") VALUES (" + marcas + ")", v).Ok());
    }
    // The texts of the boxes shown since the last call.
    QStringList Caixas()
    {
        const QStringList r = ctx->dialogos.Textos();
        ctx->dialogos.Limpa();
        return r;
    }
    static bool ErroScript(const QStringList& caixas)
    {
        return caixas.size() == 1 && caixas[0].startsWith("Erro: ") && caixas[0].contains("\r\nLinha: ");
    }
};
