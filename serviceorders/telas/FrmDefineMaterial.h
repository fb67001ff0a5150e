#pragma once
#include <QDialog>

class ContextoSistema;
class QLabel;
class QTreeWidget;

// Which material lines one operation consumes: in a service order the position's material lines
// (CadOSItem.Programa) for one of its sequences; in a technical sheet the sheet's raw-material and
// aggregate lines, and with AnaliseProd the project items below it, for one operation line
// (AutoItemPT). Only ticked lines are written; the others keep the operation they have.
class FrmDefineMaterial : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool isOS MEMBER isOS)
    Q_PROPERTY(bool Alterar MEMBER Alterar)
    Q_PROPERTY(qint32 Ficha MEMBER Ficha)
    Q_PROPERTY(QString Posto MEMBER Posto)
    Q_PROPERTY(qint32 AutoItemPT MEMBER AutoItemPT)
public:
    explicit FrmDefineMaterial(ContextoSistema& ctx, QWidget* parent = nullptr);

    bool isOS = true;
    bool Alterar = false;
    qint32 Ficha = 0;
    QString Posto;
    qint32 AutoItemPT = 0;

    void ConfiguraAncoras();
    // The size the old window had, so the form opens at it wherever it is shown.
    QSize sizeHint() const override;
    Q_INVOKABLE void MontaLista();
    void CmdDefinir_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // F2 ticks every line, F3 inverts every tick; false for another key.
    bool Marca(int tecla);

    ContextoSistema& m_ctx;
    QLabel* LblOpe = nullptr;
    QTreeWidget* LV1 = nullptr;
    bool m_carregado = false;
};
