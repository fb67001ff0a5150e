#pragma once
#include <QDialog>

class ContextoSistema;
class CtrlText;
class QPushButton;
class QTreeWidget;

// The stock-transfer links (CadSeqLK) between a position's material lines and its sequences, with
// the transfer's origin and destination locations, and the order's locations for issuing material
// and receiving the finished product. The three lists are filled by the hooks 2080, 2081 and 2082;
// the screen relies only on their keys (one letter and the row's id) and on the selection.
class FrmCadSeqLK : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 Posicao MEMBER Posicao)
public:
    explicit FrmCadSeqLK(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 Posicao = 0;

    void ConfiguraAncoras();
    Q_INVOKABLE void MontaSequencias();
    Q_INVOKABLE void MontaAgregados(qint32 Sequencia);
    Q_INVOKABLE void MontaLigados(qint32 Sequencia);
    Q_INVOKABLE void HabilitaLigacao(qint32 Sequencia);
    // The id of a list key: the key without its first character; 0 when that is no whole number.
    static qint32 PegaID(const QString& Chave);

    void CmdAdd_Click();
    void CmdMinus_Click();
    void CmdDefinir_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Carrega();
    bool Script(qint32 id, const QVariant& sequencia, QTreeWidget* lista);
    // The sequence selected in LvPT; 0 for none.
    qint32 SequenciaSelecionada() const;
    static QVariant Local(CtrlText* lookup);

    ContextoSistema& m_ctx;
    QTreeWidget* LvPT = nullptr;
    QTreeWidget* LvAG = nullptr;
    QTreeWidget* LvLK = nullptr;
    CtrlText* CtrlOrigem = nullptr;
    CtrlText* CtrlDestino = nullptr;
    CtrlText* CtrlBaixa = nullptr;
    CtrlText* CtrlDestinoAca = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdMinus = nullptr;
    QPushButton* CmdDefinir = nullptr;
    qint32 m_nrServ = 0;
    bool m_bloqueada = false; // the order is cancelled or concluded
    bool m_carregado = false;
};
