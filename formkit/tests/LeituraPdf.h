#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>

// Words of a PDF with their boxes in points, as poppler's pdftotext -bbox reads them.
struct PalavraPdf {
    int pagina = 0; // from 1
    QString texto;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QVector<PalavraPdf> LePalavrasPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QVector<PalavraPdf> r;
    // A box may start left of or above the page (text at its very edge): the numbers may be negative.
    static const QRegularExpression rePagina(
        QStringLiteral("<page |<word xMin=\"(-?[\\d.]+)\" yMin=\"(-?[\\d.]+)\" "
                       "xMax=\"(-?[\\d.]+)\" yMax=\"(-?[\\d.]+)\">([^<]*)</word>"));
    int pagina = 0;
    for (auto it = rePagina.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        PalavraPdf w;
        w.pagina = pagina;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        // "&amp;" last, so an escaped "&lt;" stays the text "&lt;"
        w.texto = m.captured(5)
                      .replace(QLatin1String("&lt;"), QLatin1String("<"))
                      .replace(QLatin1String("&gt;"), QLatin1String(">"))
                      .replace(QLatin1String("&quot;"), QLatin1String("\""))
                      .replace(QLatin1String("&apos;"), QLatin1String("'"))
                      .replace(QLatin1String("&amp;"), QLatin1String("&"));
        r.append(w);
    }
    return r;
}
