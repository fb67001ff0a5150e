#pragma once
#include <QWidget>

class QLabel;
class QPixmap;

// A formula's picture shown large; it goes away when clicked or left.
class FrmImgFormula : public QWidget {
    Q_OBJECT
public:
    explicit FrmImgFormula(const QPixmap& figura, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* m_picture = nullptr;
};
