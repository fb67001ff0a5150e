#pragma once
#include "masterdata/producao/CadastroMotivo.h"

// The register of the delay descriptions (CadDescAtraso).
class FrmCadDescAtraso : public CadastroMotivo {
public:
    explicit FrmCadDescAtraso(ContextoSistema& ctx) : CadastroMotivo(ctx, Familia::Atraso) {}
};
