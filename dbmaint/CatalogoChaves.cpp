#include "dbmaint/CatalogoChaves.h"

#include <QFile>

static void CarregaRecursosChaves()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(dbmaint_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

QVector<PassoChave> CatalogoChaves::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<PassoChave> r;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas.at(i);
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        auto erro = [&](const QString& m) {
            if (erros)
                *erros << QStringLiteral("%1: %2").arg(i + 1).arg(m);
        };
        if (c.size() != 9) {
            erro(QStringLiteral("%1 campos").arg(c.size()));
            continue;
        }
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
        if (!ok || p.Passo < 0
            || (p.tipo != PassoChave::Tipo::Nenhum && (p.Tabela.isEmpty() || p.Colunas.isEmpty()))
            || (estrangeira && (p.TabelaRef.isEmpty() || p.ColunaRef.isEmpty() || p.Auxiliar)))
            erro(QStringLiteral("passo inválido"));
        else
            r.append(p);
    }
    return r;
}

CatalogoChaves::CatalogoChaves()
{
    CarregaRecursosChaves();
    QFile f(QStringLiteral(":/dbmaint/dados/chaves.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const PassoChave& p : LeArquivo(QString::fromUtf8(f.readAll()), nullptr)) {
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
