#pragma once
#include "masterdata/producao/CadastroMotivo.h"

// The register of the reasons for a quantity below the planned one (CadDescDif).
class FrmCadDif : public CadastroMotivo {
public:
    explicit FrmCadDif(ContextoSistema& ctx) : CadastroMotivo(ctx, Familia::Dif) {}
};
