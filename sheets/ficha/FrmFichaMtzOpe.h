#pragma once
#include <QDialog>

class ContextoSistema;
class CtrlText;
class ModeloLinhas;
class QGroupBox;
class QTableView;

// "Matrizes por posto de trabalho": the dies (products of type 14) used at each operation of a
// sheet and on which workstation of the operation's machine group ("MZ" lines).
class FrmFichaMtzOpe : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Alterar MEMBER Alterar)
    Q_PROPERTY(qint32 NrFicha MEMBER NrFicha)
public:
    explicit FrmFichaMtzOpe(ContextoSistema& ctx, QWidget* parent = nullptr);

    bool Alterar = false;
    qint32 NrFicha = 0;

    void Carrega();
    void MostraMatrizes();
    void CmdAdicionar_Click();
    void ExcluiMatriz();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Informa(const QString& texto);

    ContextoSistema& m_ctx;
    QTableView *DBGridPT = nullptr, *DBGridPTMZ = nullptr;
    ModeloLinhas *m_postos = nullptr, *m_matrizes = nullptr;
    CtrlText *CtrlPosto = nullptr, *CtrlMatriz = nullptr;
    QGroupBox* m_frame = nullptr;
    bool m_carregado = false;
};
