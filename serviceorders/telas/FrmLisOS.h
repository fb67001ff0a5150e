#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QListWidget;
class QRadioButton;

// The orders an internal order may take: by number ("De:" to "Até:") or by the order reference
// ("Nr. do Pedido"), several chosen at once (F2 selects all, F3 inverts), each checked by
// ModuloOS::GeraItemOS on "&Importar". The caller sets the internal order's number.
class FrmLisOS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int NrPed MEMBER NrPed)
public:
    explicit FrmLisOS(ContextoSistema& ctx, QWidget* parent = nullptr);

    int NrPed = 0;
    // Rebuilds the list from the filter (leaving "Até:").
    void MontaLista();
    void CmdImportar_Click();
    // One line: the number right-aligned in 8, " - ", the drawing left-aligned in 20.
    static QString Linha(const QVariant& NrServ, const QVariant& Interno);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Tecla(int tecla);

    ContextoSistema& m_ctx;
    QRadioButton* OptTipo[2] = {};
    QLineEdit* Text[2] = {};
    QListWidget* List1 = nullptr;
};
