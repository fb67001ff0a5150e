#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QListWidget;

// "Copiar O.S.": the matrix orders of a customer order number and a drawing, several chosen at
// once (F2 selects all, F3 inverts), each copied into a new order with the typed delivery date,
// order number and quantity.
class FrmCopOS : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopOS(ContextoSistema& ctx, QWidget* parent = nullptr);

    // One list line: number, date and drawing, each cut to 10 characters in a column of 12.
    static QString Linha(const QVariant& NrServ, const QVariant& Data, const QVariant& Interno);
    // The order number of a list line (its first 10 characters).
    static qint32 NrServDaLinha(const QString& linha);
    // Enter in Text(0) or Text(1).
    void Procura(int indice);
    void CmdCopiar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The search's conditions on the matrix orders (alias c), the typed texts as quoted literals
    // (the customer chooser is handed its query as text): the order number as a pattern or equal,
    // a position whose drawing begins with the typed text, the company.
    QString Condicoes(bool OrdemIgual) const;
    void SaiData();
    void SaiNrPed();

    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    QLineEdit* Text[2] = {};
    QListWidget* List = nullptr;
    QLineEdit* TxtData = nullptr;
    QLineEdit* TxtNrPed = nullptr;
    QLineEdit* TxtQuant = nullptr;
};
