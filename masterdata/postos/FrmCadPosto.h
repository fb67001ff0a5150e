#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The workstations (CadPosto): capacity and costs that scheduling and the sheets read, how the
// shop floor books work on them, and two lists written at once under the code shown: the
// operations (CadPostoOpe, through FrmCadOpe) and the alternative prices (CadPostoVal, typed in
// the grid). Deleting a workstation deletes its lists and routing steps in the same transaction.
class FrmCadPosto : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadPosto(ContextoSistema& ctx, QWidget* parent = nullptr);

    static constexpr int kOpcoesApontamento = 8;
    // The booking mode that disables the batch link ("Peça por peça").
    static constexpr int kPecaPorPeca = 6;

protected:
    bool Detalhe_EditaLinha(const QString& detalhe, int linha) override;

private:
    static cadastro::Definicao Tabelas(bool plastico);
};
