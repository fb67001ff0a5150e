#pragma once
#include <QString>

class DBFunc;

// What the drawing-revision register needs from the technical sheets: the next revision of a
// customer's drawing (ModuloProjeto.PegaRevisaoNova). The sheets' registration provides it.
class ServicoRevisaoDesenho {
public:
    virtual ~ServicoRevisaoDesenho() = default;
    static QString Funcao() { return QStringLiteral("A revisão nova de um desenho"); }
    // The next revision, or an empty text after an error it has already reported.
    virtual QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho) = 0;
};
