#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class ArvoreCadastro;
class QTreeWidget;
class QTreeWidgetItem;

// The product-group tree editor: the tree of CadGruH under the root "Produtos", the selected
// group's description and shown flag, add (a child of the selected node), edit and delete.
// The rules and writes are ModuloGrupoH's; the server renumbers the paths. A tree, not a record
// the engine moves through: the states are the form's own.
class FrmCadGrupoH : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadGrupoH(ContextoSistema& ctx, QWidget* parent = nullptr);

    enum class Estado { Navegando, Adicionando, Editando };
    Estado EstadoAtual() const { return m_estado; }
    // The tree's node of a group ("K0" for the root).
    QTreeWidgetItem* No(qint32 ID_Gru) const;

protected:
    void Form_Load() override;
    void Botao_Click(const QString& nome) override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;

private:
    static cadastro::Definicao Tabelas();
    void CarregaCopia();
    void MostraNo(QTreeWidgetItem* no);
    void DefineEstado(Estado estado);
    void ComecaEdicao();
    void Navega();
    void Grava();
    void Exclui();

    ArvoreCadastro* Tv1 = nullptr;
    Estado m_estado = Estado::Navegando;
    bool m_preenchendo = false;
    // the copy of the table: description and shown flag by ID_Gru
    struct Linha {
        QString descricao;
        bool mostra = false;
    };
    QHash<qint32, Linha> m_copia;
};
