#include "dbmaint/CatalogoPassos.h"

#include "dbmaint/DadosTsv.h"

#include <QStringList>

QVector<DefinicaoPasso> CatalogoPassos::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<DefinicaoPasso> r;
    DadosTsv::Percorre(texto, 12, erros, [&](int linha, const QStringList& c) {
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
            DadosTsv::Erro(erros, linha, QStringLiteral("passo inválido"));
        else
            r.append(d);
    });
    return r;
}

CatalogoPassos::CatalogoPassos()
{
    const QString pasta = QStringLiteral("passos");
    for (const QString& nome : DadosTsv::Arquivos(pasta)) {
        for (const DefinicaoPasso& d : LeArquivo(DadosTsv::Texto(nome, pasta), nullptr)) {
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
