#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class PainelVinculo;
class QTabWidget;

// The machine groups (CadGruMaq) with their type and, on four tabs, the shop-floor reasons
// enabled for each group: delay descriptions, lower-quantity reasons, machine stops and RNC
// classes.
class FrmCadGrupo : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadGrupo(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The group types in the combo's order: value and caption.
    struct TipoGrupo {
        int valor;
        const char* texto;
    };
    static const std::vector<TipoGrupo>& Tipos();

    QTabWidget* SSTab1 = nullptr;
    PainelVinculo* Vinculos[4] = {};

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
    qint64 GrupoSalvo() const; // 0 while no saved group is shown
    void CarregaListas();
    void HabilitaListas(bool navegando);
    void CmdVisGru_Click();
};
