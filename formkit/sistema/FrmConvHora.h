#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QPushButton;

// The time converter ("Coverte em minutos decimais"): days, hours, minutes and seconds into
// decimal minutes, written into the positions form's unit time (Sender 1) or copied to the
// clipboard.
class FrmConvHora : public QDialog {
    Q_OBJECT
public:
    explicit FrmConvHora(ContextoSistema& ctx, QWidget* parent = nullptr);

    // 1: the positions form opened it; any other value: a plain copy to the clipboard.
    int Sender = 0;

    // Decimal minutes as the box shows them ("1.563,500").
    QString MinutosDecimais() const;
    static float Calcula(const QVariant& dias, const QVariant& horas, const QVariant& minutos,
                         const QVariant& segundos);

protected:
    void showEvent(QShowEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    void Recalcula();
    void Confirma();

    QLineEdit* Text[5] = {};
    QPushButton* m_confirma = nullptr;
};
