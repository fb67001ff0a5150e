#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// One operation of a workstation: its description and its time, typed in a small modal dialog.
// The caller reads ok and the two texts after it closes.
class FrmCadOpe : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadOpe(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The texts the dialog opens with (an operation being edited).
    void Define(const QString& descricao, const QString& tempo);

    bool ok = false;
    QString Descricao;
    QString Tempo;

protected:
    void Botao_Click(const QString& nome) override;

private:
    static cadastro::Definicao Tabelas();
};
