#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class QAbstractItemView;

// A register that is also a modal picker: the rows of one owner (an observation type, a
// workstation) are listed beside or below the record. Moving in the list shows that row; Enter or a
// double click on it chooses it and closes the form; the list follows every save and deletion, and
// every row saved is kept under the owner. The opener shows the form with MostraModal and reads
// the form's answer after it closed.
class CadastroEscolha : public FormularioCadastro {
    Q_OBJECT
public:
    // The owner the form shows, edits and offers the rows of.
    const QString Dono;

protected:
    // colunaDono: the column that holds the owner, written on every save.
    CadastroEscolha(ContextoSistema& ctx, cadastro::Definicao definicao, const QString& colunaDono, const QString& dono,
                    QWidget* parent);

    // Puts the form's list (its model already set) beside the rows or below them and wires it.
    void InstalaLista(QAbstractItemView* lista, bool aoLado);
    QAbstractItemView* Lista() const { return m_lista; }

    // The rows of the owner, read again.
    virtual void CarregaLista() = 0;
    // The key of a row of the list.
    virtual QString CodigoDaLinha(int linha) const = 0;
    // The row chosen (already shown): the form keeps what the opener reads; true closes it.
    virtual bool LinhaEscolhida(int linha) = 0;

    // Shows the form modal; true when a row was chosen. The caller deletes the form.
    static bool MostraModal(CadastroEscolha* form);

    void Cadastro_GravaCampos() override;
    void Cadastro_AposGravar() override { CarregaLista(); }
    void Cadastro_AposExclusao() override { CarregaLista(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void EscolheLinha(int linha);

    QString m_colunaDono;
    QAbstractItemView* m_lista = nullptr;
    bool m_escolheu = false;
};
