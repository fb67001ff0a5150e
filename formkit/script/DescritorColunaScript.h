#pragma once
#include <QObject>
#include <QString>

// What a hook script sees of one column descriptor (ClsColuna): a screen presets the members,
// the script changes them freely and the screen reads them back after the run. Largura is a
// double, so a value handed through it (a unit price) comes back as it was written.
class DescritorColunaScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString Rotulo MEMBER Rotulo)
    Q_PROPERTY(double Largura MEMBER Largura)
    Q_PROPERTY(bool Visivel MEMBER Visivel)
    Q_PROPERTY(int Alinhamento MEMBER Alinhamento)
    Q_PROPERTY(int Tipo MEMBER Tipo)
public:
    explicit DescritorColunaScript(QObject* parent = nullptr) : QObject(parent) {}

    QString Nome;
    QString Rotulo;
    double Largura = 0;
    bool Visivel = true;
    int Alinhamento = 0;
    int Tipo = 0;
};
