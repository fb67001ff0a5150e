#pragma once
#include "masterdata/grupos/AtualizacaoValoresGrupo.h"

#include <QWidget>

class ContextoSistema;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The mass value update of a group branch: the tree, the product types, the filters, the list
// of products with their current values (ticked), the column and the new value. The listing
// and the update are AtualizacaoValoresGrupo's.
class FrmAtuValorCadGrupoH : public QWidget {
    Q_OBJECT
public:
    explicit FrmAtuValorCadGrupoH(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The number of ticked products of the list.
    int Marcados() const { return m_marcados; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carrega();
    void Listar();
    void CmdAtualizar_Click();
    void MostraContagem();
    // F2 ticks every product, F3 inverts every tick.
    void Marca(bool todos);
    AtualizacaoValoresGrupo::Filtro FiltroAtual() const;

    ContextoSistema& m_ctx;
    QTreeWidget* Tv1 = nullptr;
    QTreeWidget* LV1 = nullptr;
    QTreeWidget* LV2 = nullptr;
    QLineEdit* m_texto[3] = {};
    QComboBox* ComboCampo = nullptr;
    QPushButton* CmdListar = nullptr;
    QPushButton* cmdAtualizar = nullptr;
    QPushButton* CmdTab = nullptr;
    QLabel* lbItems = nullptr;
    QVector<AtualizacaoValoresGrupo::Produto> m_produtos;
    int m_marcados = 0;
    bool m_carregando = false;
};
