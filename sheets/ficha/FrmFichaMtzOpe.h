#pragma once
#include "formkit/cadastro/Linhas.h"

#include <QDialog>

class BlocoLinhas;
class ContextoSistema;
class CtrlText;
class QGroupBox;

// "Matrizes por posto de trabalho": the dies (products of type 14) used at each operation of a
// sheet and on which workstation of the operation's machine group ("MZ" lines). The operations
// and the dies of the current one are two lines blocks: the dies follow the operation chosen, are
// added from the two lookups and deleted with the Delete key.
class FrmFichaMtzOpe : public QDialog, public cadastro::GanchosLinhas {
    Q_OBJECT
    Q_PROPERTY(bool Alterar MEMBER Alterar)
    Q_PROPERTY(qint32 NrFicha MEMBER NrFicha)
public:
    explicit FrmFichaMtzOpe(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFichaMtzOpe() override;

    bool Alterar = false;
    qint32 NrFicha = 0;

    void Carrega();
    void MostraMatrizes();
    void CmdAdicionar_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool Linhas_PodeAlterar(const QString& bloco) override;
    void Linhas_LinhaMudou(const QString& bloco, int linha) override;
    QString Linhas_AntesLinha(const QString& bloco, QVariantMap& valores) override;

private:
    void Informa(const QString& texto);

    ContextoSistema& m_ctx;
    cadastro::Linhas m_defPostos, m_defMatrizes;
    BlocoLinhas *m_postos = nullptr, *m_matrizes = nullptr;
    CtrlText *CtrlPosto = nullptr, *CtrlMatriz = nullptr;
    QGroupBox* m_frame = nullptr;
    bool m_carregado = false;
};
