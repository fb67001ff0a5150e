#pragma once
#include "masterdata/producao/CadastroMotivo.h"

// The register of the scrap reasons (CadRefMotivo) and their workstations.
class FrmCadRefMotivo : public CadastroMotivo {
public:
    explicit FrmCadRefMotivo(ContextoSistema& ctx) : CadastroMotivo(ctx, Familia::RefMotivo) {}
};
