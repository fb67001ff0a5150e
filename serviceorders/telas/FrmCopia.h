#pragma once
#include <QWidget>

class ContextoSistema;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Cópia de Ordem de Serviço": the position trees of an origin and a destination order side by
// side; a branch of the origin copied into the destination, a branch of the destination removed,
// plain copies of the origin's header, a rework order from a branch of the origin, and the doors
// to the matrix copy, the mass change and the non-conformity requests.
class FrmCopia : public QWidget {
    Q_OBJECT
public:
    explicit FrmCopia(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Fills a tree with the order's positions (key "K" + Auto), every node expanded, the first
    // one selected.
    void MontaArvore(QTreeWidget& arvore, qint32 NrServ);
    // Leaving the origin (0) or the destination (1) box.
    void SaiOS(int indice);
    void CmdAdi_Click();
    void CmdExc_Click();
    void CmdCriarOS_Click();
    void CmdRNC_Click();
    void CmdSolRNC_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The position of the tree's current node; 0 when none.
    static qint32 PosicaoSelecionada(const QTreeWidget& arvore);
    // Whether the number in the box is an order the user may reach.
    bool OrdemExiste(qint32 NrServ, QString* externo) const;
    // The destination in planning and allowed by the rights; false after saying why.
    bool DestinoAlteravel(qint32 NrServ);
    void Habilita(bool sim);

    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    QLineEdit* Text[2] = {};
    QLabel* LbDes = nullptr;
    QLabel* LbTip = nullptr;
    QTreeWidget* TV1 = nullptr;
    QTreeWidget* TV2 = nullptr;
    QPushButton* CmdSolRNC = nullptr;
};
