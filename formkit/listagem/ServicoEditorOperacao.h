#pragma once
#include <QString>
#include <QVariantMap>

class QWidget;

// What the pick list of kind "CADPOS" needs from the scheduling subsystem: its operation editor,
// shown modally over the list with DataEntr, Posto, NrServ, Posicao, Cliente and Auto of the
// chosen row.
class ServicoEditorOperacao {
public:
    virtual ~ServicoEditorOperacao() = default;
    static QString Funcao() { return QStringLiteral("O editor de operações"); }
    virtual void AbreEditorOperacao(QWidget* dono, const QVariantMap& valores) = 0;
};
