#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class QLabel;
class QListWidget;
class ArvoreCadastro;
class QTreeWidget;
class QTreeWidgetItem;

// The service-order editor: one CadOS row with its situation, flags, the tree of its positions and
// the sequences of the selected position. Saving checks the required fields, the rights and the
// situation rules and chooses the action the move asks for (conclude, cancel, reopen, return to
// production), which runs once the row is written.
struct LinhaPedidoOS;

class FrmOS : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmOS(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The pending action: 0 none, 1 conclude, 2 cancel, 3 reopen, 4 return to production.
    int AcaoPendente() const { return m_acaoPendente; }
    // The company the user's group is restricted to on this screen; 0 when none.
    qint32 Empresa() const;
    // Fills the positions tree of the order and the sequences of its first position.
    void MontaList(const QString& NrServ);
    // The sequences of one position into List2.
    void MontaSequencias(const QString& NrServ, qint32 Posicao);
    // One line of List2: the step number cut to 5 characters and padded on the right, a blank,
    // the work text.
    static QString LinhaSequencia(const QVariant& Sequencia, const QVariant& Trabalho);
    // A typed order number: digits only, an optional sign; nothing else is taken as a number.
    static bool NumeroInteiro(const QString& Texto, qint32& Valor);

    static constexpr int kGanchoValidaGravar = 1320;
    // Item data of the tree's nodes: the node key ("K" + position) and the image index (1 to 8).
    static constexpr int kPapelChave = Qt::UserRole;
    static constexpr int kPapelImagem = Qt::UserRole + 1;

protected:
    void Form_Load() override;
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_AposGravar() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    void CmdListar_Click() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The boxes the order's line fills (the line picker's choice).
    void PreencheDoPedido(const LinhaPedidoOS& l);
    static cadastro::Definicao Tabelas();
    void MontaPainel();
    void AbreCtrlDesenho();
    bool ValidaGravar();
    bool BloqueadoPelosDireitos(bool rnc, bool matriz, QString& mensagem) const;
    bool TeclaOS(int tecla, Qt::KeyboardModifiers estado);
    void FechaOSTecla(Qt::KeyboardModifiers estado);
    void Text3_LostFocus();
    void CmdLoc_Click();
    void CmdProgExe_Click();
    void LblPos_Click();
    void CmdImp_Click();
    void CmdNrOS_Click();
    void TV1_NodeClick(QTreeWidgetItem* no);
    void List2_Click();
    void MostraPainelCustos();
    bool ConcluiComEstoque(qint32 nr);
    QVariant ValorCampo(const QString& coluna) const;
    qint32 NumeroOS() const;

    ArvoreCadastro* TV1 = nullptr;
    qint32 m_osDaLista = 0; // the order whose positions TV1 shows
    QListWidget* List2 = nullptr;
    QLabel* LbTip = nullptr;
    QLabel* LblStatus[6] = {};
    int m_acaoPendente = 0;
    // The situation the order had when the pending action was chosen.
    int m_situacaoAntes = 0;
    // What a passed validation asked to be written with the row, inside the save's transaction:
    // the other matrix order that stops being one, the order's sequences to delete, the load
    // queue to leave.
    qint32 m_matrizSubstituida = 0;
    bool m_excluiSequencias = false;
    bool m_retiraFilaCarga = false;
    bool m_mostrarProgExe = false;
    bool m_saindoPedido = false;
};
