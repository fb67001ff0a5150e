/*
 * Takes the first of four sources that gives a folder; the two named by the user are made absolute
 * but not tested for existence or write access.
 */
#include "core/base/PastaPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DeterminaPastaPrograma(const QStringList& argumentos)
{
    const int i = argumentos.indexOf(QStringLiteral("--pasta"));
    // A "--pasta" at the end, with no folder after it, is passed over.
    if (i >= 0 && i + 1 < argumentos.size())
        return QDir(argumentos.at(i + 1)).absolutePath();
    const QString ambiente = qEnvironmentVariable("VADRENKII_PASTA");
    if (!ambiente.isEmpty())
        return QDir(ambiente).absolutePath();
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return exe;
    return QDir::homePath() + QStringLiteral("/.local/share/VadrenkII");
}
