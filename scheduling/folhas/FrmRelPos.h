#pragma once
#include "formkit/filtros/FormularioFiltros.h"

#include <QString>

class ControleCodigoBarras;
class CtrlGrid;
class QGroupBox;
class QTreeWidget;

// "Imprimir Posições": the positions of a range of orders (or of the orders whose customer order
// number matches a pattern) as a tree with check boxes; "&Imprimir" prints the checked ones, last
// node first, through the dispatcher. The custom mode shows user-query list 36 instead, whose
// selected rows' Auto print. The positions editor opens it on a service order through its
// contract (TelaFichasPosicao).
class FrmRelPos : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmRelPos(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmRelPos() override;

    // Reloads the tree for what is typed.
    Q_INVOKABLE void Verifica();
    // Fills the tree: the range Primeiro..Ultimo (Ultimo empty: Primeiro only) or, with "Número do
    // Pedido", the orders whose number matches the pattern in Primeiro. The same selection again
    // keeps the tree and its checks.
    Q_INVOKABLE void MontaList(const QString& Primeiro, const QString& Ultimo);
    // Checks the node of the position, when the tree has it.
    Q_INVOKABLE void SelecionaItem(qint32 Auto);
    // The positions of one service order ("Ordem de Serviço"), the one of AutoPos checked once the
    // pending events are through (0: none).
    void AbreOrdem(qint32 NrServ, qint32 AutoPos);
    void CmdConfirma_Click();

    QTreeWidget* Arvore() const { return TV1; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Comando_Click(const QString& nome) override;
    void Filtro_Change(const QString& nome) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void DestacaSemArquivo();
    void AlternaModoConsulta();
    bool OSSemProgramacao(qint32 Auto);
    void MarcaTodos(bool todos);
    bool PorPedido() const;

    QString m_selecao;
    QGroupBox* Frame2 = nullptr;
    QTreeWidget* TV1 = nullptr;
    CtrlGrid* CtrlConsulta = nullptr;
    ControleCodigoBarras* CodBarra = nullptr;
};
