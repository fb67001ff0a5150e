#pragma once
#include "masterdata/producao/CadastroMotivo.h"

// The register of the stop reasons (CadAponParada), each for a machine or an employee.
class FrmCadAponParada : public CadastroMotivo {
public:
    explicit FrmCadAponParada(ContextoSistema& ctx) : CadastroMotivo(ctx, Familia::Parada) {}
};
