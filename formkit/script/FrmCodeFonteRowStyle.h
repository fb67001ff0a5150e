#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;

// A modal editor for a code text: the caller puts the text into Text1 (and may change the
// caption), shows it and then reads ok and Fonte.
class FrmCodeFonteRowStyle : public QDialog {
    Q_OBJECT
public:
    explicit FrmCodeFonteRowStyle(QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    bool ok = false;
    QString Fonte;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* Label1 = nullptr;
};
