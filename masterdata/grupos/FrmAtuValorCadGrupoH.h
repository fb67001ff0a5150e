#pragma once
#include "formkit/cadastro/FormularioCadastro.h"
#include "masterdata/grupos/AtualizacaoValoresGrupo.h"

class QTreeWidget;

// The mass value update of a group branch: the tree, the product types, the filters, the list
// of products with their current values (ticked), the column and the new value. The listing
// and the update are AtualizacaoValoresGrupo's; no record of its own.
class FrmAtuValorCadGrupoH : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmAtuValorCadGrupoH(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The number of ticked products of the list.
    int Marcados() const { return m_marcados; }

protected:
    void Form_Load() override;
    void Botao_Click(const QString& nome) override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;

private:
    static cadastro::Definicao Tabelas();
    void Listar();
    void CmdAtualizar_Click();
    void MostraContagem();
    // F2 ticks every product, F3 inverts every tick.
    void Marca(bool todos);
    AtualizacaoValoresGrupo::Filtro FiltroAtual() const;
    QTreeWidget* Lista(const char* nome) const;

    QVector<AtualizacaoValoresGrupo::Produto> m_produtos;
    int m_marcados = 0;
    bool m_carregando = false;
};
