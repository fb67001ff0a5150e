#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class PainelVinculo;
class QGroupBox;
class QRadioButton;

// The shop-floor reason registers: one table of a code and a description each (stop reasons,
// delay descriptions, lower-quantity reasons, scrap reasons, scrap defects). What sets them apart
// is one row of the family's table; stop reasons add their kind (machine or employee) and the
// scrap registers their workstations.
class CadastroMotivo : public FormularioCadastro {
    Q_OBJECT
public:
    enum class Familia { Parada, Atraso, Dif, RefMotivo, RefDefeito };
    CadastroMotivo(ContextoSistema& ctx, Familia familia);

    // Stop reasons: the frame "Tipo" with OptTipo(0) "Maquina" and OptTipo(1) "Funcionário".
    QGroupBox* FrameTipo = nullptr;
    QRadioButton* OptTipo[2] = {};
    // Scrap registers: the workstations where the reason or defect applies.
    PainelVinculo* Postos = nullptr;

    // One row of the family's table.
    struct Linha;

protected:
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas(Familia familia);
    // The save button of the registers without ValidaGravar of their own: the description is
    // asked for before the engine saves.
    void CmdAdicionar_Click() override;

    const Linha& m_linha;
};
