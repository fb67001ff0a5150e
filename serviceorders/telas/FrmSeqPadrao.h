#pragma once
#include <QDialog>

class ContextoSistema;
class CtrlText;
class QCheckBox;
class QLabel;
class QTableWidget;

// The chooser of a standard routing to append: to a technical sheet (ModoFicha, through the
// server's pInsereSeqPdr) or to a position of a service order (ModuloOS::InsereSequenciaPadrao).
// The caller sets ModoFicha, Codigo (the sheet number or the position's Auto) and Qtd before
// showing it; the choice is kept per user while "Manter selecionado." is ticked.
class FrmSeqPadrao : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool ModoFicha MEMBER ModoFicha)
    Q_PROPERTY(qint32 Codigo MEMBER Codigo)
    Q_PROPERTY(double Qtd MEMBER Qtd)
public:
    explicit FrmSeqPadrao(ContextoSistema& ctx, QWidget* parent = nullptr);

    bool ModoFicha = false;
    qint32 Codigo = 0;
    double Qtd = 0;

    Q_INVOKABLE void RestauraEscolha();
    Q_INVOKABLE void MostraRoteiro(const QString& Roteiro);
    void CmdOK_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // The routing chosen, when its code is a number.
    bool RoteiroEscolhido(qint32& roteiro) const;
    void AplicaNaPosicao(qint32 roteiro);
    void AplicaNaFicha(qint32 roteiro);

    ContextoSistema& m_ctx;
    CtrlText* CtrlSeq = nullptr;
    QCheckBox* chkGravaSeq = nullptr;
    QLabel* LblGrade = nullptr;
    QTableWidget* DbGridSeq = nullptr;
    bool m_carregando = false;
    bool m_carregado = false;
};
