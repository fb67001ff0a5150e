#pragma once
#include <QObject>
#include <QString>

// The answer object of user scripts ("Resposta", "Cancela", "Campo"): five properties the screen
// presets and the script writes freely; the screen reads them after the run.
class ClsCampo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Descricao MEMBER Descricao)
    Q_PROPERTY(QString Campo MEMBER Campo)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(QString Text MEMBER Text)
    Q_PROPERTY(bool Visivel MEMBER Visivel)
public:
    explicit ClsCampo(QObject* parent = nullptr) : QObject(parent) {}

    QString Descricao;
    QString Campo;
    QString Name;
    QString Text;
    bool Visivel = true;
};
