#include "dbmaint/CatalogoPassos.h"

#include <QDir>
#include <QFile>
#include <QStringList>

static void CarregaRecursosDbmaint()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(dbmaint_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

QVector<DefinicaoPasso> CatalogoPassos::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<DefinicaoPasso> r;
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
        if (c.size() != 12) {
            erro(QStringLiteral("%1 campos").arg(c.size()));
            continue;
        }
        bool ok1 = false, ok2 = false;
        DefinicaoPasso d;
        d.Passo = c[0].toInt(&ok1);
        d.Tabela = c[1];
        d.Campo = c[2];
        d.TipoADO = c[3].toInt(&ok2);
        d.Identidade = c[4] == QLatin1String("1");
        d.NaoNulo = c[5] == QLatin1String("1");
        d.Default = c[6];
        d.PK_Tabela = c[7];
        d.PK_Campo = c[8];
        d.Nome = c[9];
        d.Descricao = c[10];
        d.Auxiliar = c[11] == QLatin1String("1");
        if (!ok1 || !ok2 || d.Passo <= 0 || d.Tabela.isEmpty() || d.Campo.isEmpty())
            erro(QStringLiteral("passo inválido"));
        else
            r.append(d);
    }
    return r;
}

CatalogoPassos::CatalogoPassos()
{
    CarregaRecursosDbmaint();
    const QStringList arquivos = QDir(QStringLiteral(":/dbmaint/passos")).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& nome : arquivos) {
        QFile f(QStringLiteral(":/dbmaint/passos/") + nome);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const DefinicaoPasso& d : LeArquivo(QString::fromUtf8(f.readAll()), nullptr)) {
            if (d.Passo >= m_passos.size())
                m_passos.resize(d.Passo + 1);
            m_passos[d.Passo] = d;
            ++m_quantidade;
        }
    }
}

const CatalogoPassos& CatalogoPassos::Instancia()
{
    static const CatalogoPassos c;
    return c;
}

bool CatalogoPassos::Coluna(int passo, DefinicaoPasso& def) const
{
    if (passo <= 0 || passo >= m_passos.size() || m_passos.at(passo).Passo == 0)
        return false;
    def = m_passos.at(passo);
    return true;
}
