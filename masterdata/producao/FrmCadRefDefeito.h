#pragma once
#include "masterdata/producao/CadastroMotivo.h"

// The register of the scrap defects (CadRefDefeito) and their workstations.
class FrmCadRefDefeito : public CadastroMotivo {
public:
    explicit FrmCadRefDefeito(ContextoSistema& ctx) : CadastroMotivo(ctx, Familia::RefDefeito) {}
};
