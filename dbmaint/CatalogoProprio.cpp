#include "dbmaint/CatalogoProprio.h"

#include "dbmaint/DadosTsv.h"

PassoChave PassoProprio::ComoChave() const
{
    PassoChave p;
    p.Passo = Passo;
    p.tipo = PassoChave::Tipo::Indice;
    p.Tabela = Tabela;
    p.Colunas = Colunas;
    p.Unico = Unico;
    p.Include = Include;
    return p;
}

QString PassoProprio::NomeIndiceExpressao() const
{
    return QStringLiteral("IX_") + Tabela + QStringLiteral("_E") + QString::number(Passo);
}

QVector<PassoProprio> CatalogoProprio::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<PassoProprio> r;
    DadosTsv::Percorre(texto, 8, erros, [&](int linha, const QStringList& c) {
        bool ok = false, okTipo = true;
        PassoProprio p;
        p.Passo = c[0].toInt(&ok);
        p.Coluna = c[1] == QLatin1String("COL");
        p.Expressao = c[1] == QLatin1String("EX");
        ok = ok && (p.Coluna || p.Expressao || c[1] == QLatin1String("IX"));
        p.Tabela = c[2];
        p.Colunas = c[3];
        if (p.Coluna)
            p.TipoADO = c[4].toInt(&okTipo);
        p.Unico = !p.Coluna && c[5] == QLatin1String("1");
        p.Identidade = p.Coluna && c[5] == QLatin1String("1");
        p.Include = c[6];
        p.NoArquivo = c[7] == QLatin1String("1");
        if (!ok || !okTipo || p.Tabela.isEmpty() || p.Colunas.isEmpty()
            || p.Passo != (r.isEmpty() ? 1 : r.last().Passo + 1))
            DadosTsv::Erro(erros, linha, QStringLiteral("passo inválido"));
        else
            r.append(p);
    });
    return r;
}

CatalogoProprio::CatalogoProprio() : m_passos(LeArquivo(DadosTsv::Texto(QStringLiteral("proprios.tsv")), nullptr))
{}

const CatalogoProprio& CatalogoProprio::Instancia()
{
    static const CatalogoProprio c;
    return c;
}
