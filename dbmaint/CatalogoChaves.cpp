#include "dbmaint/CatalogoChaves.h"

#include "dbmaint/DadosTsv.h"

QVector<PassoChave> CatalogoChaves::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<PassoChave> r;
    DadosTsv::Percorre(texto, 9, erros, [&](int linha, const QStringList& c) {
        bool ok = false;
        PassoChave p;
        p.Passo = c[0].toInt(&ok);
        const QString& tipo = c[1];
        if (tipo == QLatin1String("PK"))
            p.tipo = PassoChave::Tipo::ChavePrimaria;
        else if (tipo == QLatin1String("FK"))
            p.tipo = PassoChave::Tipo::ChaveEstrangeira;
        else if (tipo == QLatin1String("DFK"))
            p.tipo = PassoChave::Tipo::ExclusaoChaveEstrangeira;
        else if (tipo == QLatin1String("IX"))
            p.tipo = PassoChave::Tipo::Indice;
        else if (tipo != QLatin1String("-"))
            ok = false;
        p.Tabela = c[2];
        p.Colunas = c[3];
        p.TabelaRef = c[4];
        p.ColunaRef = c[5];
        p.Unico = c[6] == QLatin1String("1");
        p.Include = c[7];
        p.Auxiliar = c[8] == QLatin1String("1");
        const bool estrangeira = p.tipo == PassoChave::Tipo::ChaveEstrangeira
            || p.tipo == PassoChave::Tipo::ExclusaoChaveEstrangeira;
        if (!ok || p.Passo < 0 || (p.tipo != PassoChave::Tipo::Nenhum && (p.Tabela.isEmpty() || p.Colunas.isEmpty()))
            || (estrangeira && (p.TabelaRef.isEmpty() || p.ColunaRef.isEmpty() || p.Auxiliar)))
            DadosTsv::Erro(erros, linha, QStringLiteral("passo inválido"));
        else
            r.append(p);
    });
    return r;
}

CatalogoChaves::CatalogoChaves()
{
    for (const PassoChave& p : LeArquivo(DadosTsv::Texto(QStringLiteral("chaves.tsv")), nullptr)) {
        if (p.Passo >= m_passos.size())
            m_passos.resize(p.Passo + 1);
        m_passos[p.Passo] = p;
    }
}

const CatalogoChaves& CatalogoChaves::Instancia()
{
    static const CatalogoChaves c;
    return c;
}

const PassoChave& CatalogoChaves::Passo(int passo) const
{
    static const PassoChave nenhum;
    if (passo < 0 || passo >= m_passos.size())
        return nenhum;
    return m_passos.at(passo);
}
