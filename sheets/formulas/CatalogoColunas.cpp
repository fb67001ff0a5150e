#include "sheets/formulas/CatalogoColunas.h"

#include "core/dados/DBFunc.h"

QString CatalogoColunas::Coluna(const QString& nome) const
{
    const QString n = nome.trimmed();
    for (const QString& c : colunas)
        if (c.compare(n, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

QString CatalogoColunas::TabelaSql() const
{
    return DBFunc::Identificador(tabela);
}

QString CatalogoColunas::ColunaSql(const QString& coluna)
{
    return DBFunc::Identificador(coluna);
}

CatalogoColunas CatalogoColunas::Le(DBFunc& db, const QString& tabela)
{
    CatalogoColunas r;
    const QString nome = tabela.trimmed();
    if (nome.isEmpty())
        return r;
    QVector<QVector<QVariant>> linhas;
    if (db.TipoBanco == kBancoArquivo) {
        auto existe = db.ConsultaValor(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
            {nome}, false);
        if (!existe || existe.Valor().isNull())
            return r;
        auto cols = db.ConsultaArray(QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                                     {existe.Valor().toString()}, false);
        if (!cols)
            return r;
        r.tabela = existe.Valor().toString();
        if (!cols.Valor().isEmpty())
            for (const QVariant& c : cols.Valor().at(0))
                r.colunas << c.toString();
        return r;
    }
    auto res = db.ConsultaRecordset(
        QStringLiteral("SELECT c.relname::text AS tabela, a.attname::text AS coluna FROM pg_class c "
                       "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                       "WHERE lower(c.relname) = lower(?) AND c.relkind IN ('r', 'v', 'p', 'm') "
                       "AND pg_table_is_visible(c.oid) ORDER BY a.attnum"),
        {nome}, false);
    if (!res || !res.Valor())
        return r;
    Recordset& rs = *res.Valor();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        r.tabela = rs.Value(QStringLiteral("tabela")).toString();
        r.colunas << rs.Value(QStringLiteral("coluna")).toString();
    }
    return r;
}

QString CatalogoColunas::MensagemColuna(const QString& tabela, const QString& coluna, qint32 formula)
{
    return QStringLiteral("A fórmula %1 usa a coluna \"%2\", que não existe na tabela %3. Corrija o cadastro da "
                          "fórmula.")
        .arg(formula)
        .arg(coluna, tabela);
}
