#pragma once
#include <QObject>
#include <QString>

class ObjetoImpressora;

// The barcode control of the print forms: the caller sets the symbology, the digits, the box in
// twips and the page to draw on (hDC), then asks it to draw. Symbology 1 is Code 128, 2 Code 39.
// No human-readable text is drawn with the bars; Desenha answers the control's caption, which the
// layouts print after the bars.
class ControleCodigoBarras : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Symbology MEMBER Symbology)
    Q_PROPERTY(QString DataToEncode MEMBER DataToEncode)
    Q_PROPERTY(QString Caption MEMBER Caption)
    Q_PROPERTY(double Left MEMBER Left)
    Q_PROPERTY(double Top MEMBER Top)
    Q_PROPERTY(double Width MEMBER Width)
    Q_PROPERTY(double Height MEMBER Height)
public:
    explicit ControleCodigoBarras(QObject* parent = nullptr) : QObject(parent) {}

    int Symbology = 1;
    QString DataToEncode;
    QString Caption;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    ObjetoImpressora* hDC = nullptr;

    // Draws the bars into the box on hDC (in its coordinates); nothing when there is no page or
    // the text cannot be encoded (the reason is then in UltimoErro). Answers Caption.
    QString Desenha();
    QString UltimoErro;
};
