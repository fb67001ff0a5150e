#pragma once
#include <QHash>
#include <QWidget>

class ContextoSistema;
class DBFunc;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The product-group tree editor: the tree of CadGruH under the root "Produtos", the selected
// group's description and shown flag, add (a child of the selected node), edit and delete.
// The rules and writes are ModuloGrupoH's; the server renumbers the paths.
class FrmCadGrupoH : public QWidget {
    Q_OBJECT
public:
    explicit FrmCadGrupoH(ContextoSistema& ctx, QWidget* parent = nullptr);

    enum class Estado { Navegando, Adicionando, Editando };
    Estado EstadoAtual() const { return m_estado; }
    // The tree's node of a group ("K0" for the root).
    QTreeWidgetItem* No(qint32 ID_Gru) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Carrega();
    void CarregaCopia();
    void MontaArvore();
    void MostraNo(QTreeWidgetItem* no);
    void ComecaEdicao();
    void Navega();
    void CmdAdicionar_Click();
    void CmdExcluir_Click();
    void Grava();
    void Exclui();
    qint32 Chave(const QTreeWidgetItem* no) const;
    DBFunc& Banco() const;

    ContextoSistema& m_ctx;
    QTreeWidget* Tv1 = nullptr;
    QGroupBox* m_dados = nullptr;
    QLineEdit* m_descricao = nullptr;
    QCheckBox* ChkMostra = nullptr;
    QPushButton* CmdAdicionar = nullptr;
    QPushButton* CmdExcluir = nullptr;
    QPushButton* CmdSair = nullptr;
    QPushButton* CmdTab = nullptr;
    Estado m_estado = Estado::Navegando;
    bool m_preenchendo = false;
    // the copy of the table: description and shown flag by ID_Gru
    struct Linha {
        QString descricao;
        bool mostra = false;
    };
    QHash<qint32, Linha> m_copia;
};
