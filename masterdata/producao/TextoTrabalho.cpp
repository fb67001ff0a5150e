#include "masterdata/producao/TextoTrabalho.h"

QString MontaTextoTrabalho(const QString& descricao, const QString& espessura, const QString& largura,
                           const QString& comprimento)
{
    QString resultado;
    QString nome;
    bool dentro = false;
    for (const QChar c : descricao) {
        if (!dentro) {
            if (c == QLatin1Char('{')) {
                dentro = true;
                nome.clear();
            } else {
                resultado += c;
            }
        } else if (c == QLatin1Char('}')) {
            dentro = false;
            const QString n = nome.toLower();
            if (n == QLatin1String("espessura"))
                resultado += espessura;
            else if (n == QLatin1String("largura"))
                resultado += largura;
            else if (n == QLatin1String("comprimento"))
                resultado += comprimento;
        } else {
            nome += c;
        }
    }
    return resultado;
}
