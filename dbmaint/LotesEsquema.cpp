#include "dbmaint/LotesEsquema.h"

#include "core/base/ModuloGeral.h"
#include "core/dados/EsquemaConexao.h"
#include "core/dados/GuardaTempoComando.h"

#include <QStringList>

namespace LotesEsquema {

bool CriaColunasDeTabelas(DBFunc& db, const QVector<ColunasDeTabela>& tabelas, bool MostraErro)
{
    const EsquemaConexao esquema(db);
    QStringList textos;
    for (const auto& t : tabelas)
        if (!t.colunas.isEmpty())
            textos << esquema.TextoCriaColunas(t.Tabela, t.colunas, t.tabelaExiste);
    if (textos.isEmpty())
        return true;
    GuardaTempoComando tempo(db, 600);
    const bool ok = esquema.ExecutaSemEsquecer(textos.join(QStringLiteral(";\n")), MostraErro);
    for (const auto& t : tabelas)
        esquema.EsqueceColunas(t.Tabela);
    return ok;
}

void SalvaPropriedadesEmLote(DBFunc& db, const QVector<PropriedadeCampo>& propriedades)
{
    try {
        EsquemaConexao(db).GarantePropriedades();
        constexpr int kPorVez = 500;
        const QString distinto = db.TipoBanco == kBancoArquivo ? QStringLiteral(" IS NOT ")
                                                               : QStringLiteral(" IS DISTINCT FROM ");
        for (int inicio = 0; inicio < propriedades.size(); inicio += kPorVez) {
            const int fim = qMin<int>(propriedades.size(), inicio + kPorVez);
            QString sql = QStringLiteral("INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES ");
            QVariantList valores;
            valores.reserve((fim - inicio) * 4);
            for (int i = inicio; i < fim; ++i) {
                const auto& p = propriedades.at(i);
                sql.append(i > inicio ? QStringLiteral(",(?,?,?,?)") : QStringLiteral("(?,?,?,?)"));
                valores << p.tabela.trimmed() << p.campo.trimmed() << p.nome.left(50) << p.descricao.left(255);
            }
            sql.append(QStringLiteral(" ON CONFLICT (Tabela, Campo) DO UPDATE SET Nome = excluded.Nome, "
                                      "Descricao = excluded.Descricao WHERE tb_PropriedadeCampo.Nome"));
            sql.append(distinto);
            sql.append(QStringLiteral("excluded.Nome OR tb_PropriedadeCampo.Descricao"));
            sql.append(distinto);
            sql.append(QStringLiteral("excluded.Descricao"));
            db.ExecutaInstrucao(sql, valores, false).ValorOuLanca();
        }
    } catch (...) {
        db.RelancaFalhaGrave();
        TrataErro(db.Contexto(), QString(), nullptr);
    }
}

bool SalvaPropriedadesNovas(DBFunc& db, const QVector<PropriedadeCampo>& propriedades)
{
    if (db.TipoBanco == kBancoArquivo || db.TransacaoAtiva() || propriedades.isEmpty())
        return false;
    EsquemaConexao(db).GarantePropriedades();
    // The server then sorts the rows once to build the key, instead of comparing each row with the
    // key's two citext columns on its way in (about half the time over a new database's seven
    // thousand columns). Values from the compiled-in step data, written as literals.
    constexpr int kPorVez = 1000;
    QStringList textos{QStringLiteral("ALTER TABLE tb_PropriedadeCampo DROP CONSTRAINT tb_propriedadecampo_pkey")};
    for (int inicio = 0; inicio < propriedades.size(); inicio += kPorVez) {
        const int fim = qMin<int>(propriedades.size(), inicio + kPorVez);
        QString sql = QStringLiteral("INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES ");
        for (int i = inicio; i < fim; ++i) {
            const auto& p = propriedades.at(i);
            if (i > inicio)
                sql.append(QLatin1Char(','));
            sql.append(QLatin1Char('(') + db.LiteralTexto(p.tabela.trimmed()) + QLatin1Char(',')
                       + db.LiteralTexto(p.campo.trimmed()) + QLatin1Char(',') + db.LiteralTexto(p.nome.left(50))
                       + QLatin1Char(',') + db.LiteralTexto(p.descricao.left(255)) + QLatin1Char(')'));
        }
        textos << sql;
    }
    textos << QStringLiteral("ALTER TABLE tb_PropriedadeCampo ADD PRIMARY KEY (Tabela, Campo)");
    // one text: the server runs it as one unit, so a failure leaves the table as it was
    return bool(db.ExecutaInstrucao(textos.join(QStringLiteral(";\n")), {}, false));
}

} // namespace LotesEsquema
