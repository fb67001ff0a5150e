#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The addresses the BI mailing service may send a query's result to (CadBIEmail): one address a
// record, switched off with Inativo (no longer offered to schedules nor listed in them).
class FrmCadBIEmail : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadBIEmail(ContextoSistema& ctx);

private:
    static cadastro::Definicao Tabelas();
};
