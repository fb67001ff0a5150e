#pragma once
#include "formkit/cadastro/FormularioCadastro.h"
#include "masterdata/HorarioTurno.h"

class QComboBox;
class QGroupBox;
class PainelVinculo;
class QListWidget;

// The shifts (CadTur2), their weekly time bands (CadTur2Item) and the workstations that work
// them (CadPostoTur). Bands and links are written at once, keyed by the shown shift.
class FrmCadTur2 : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadTur2(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaHorarios();
    int TurnoMostrado() const; // 0 when no saved shift is shown
    void CarregaHorarios();
    void CarregaHorario(int autoBanda);
    void LimpaEditor();
    void ModoBanda(bool entrando);
    void HabilitaMomentos(bool habilitado);
    void CmdAddHorario_Click();
    void CmdExcluirHorario_Click();
    void CopiaHorarioAnterior();
    void DiaInicioEscolhido();
    std::vector<HorarioTurno> Bandas(int turno);

    QGroupBox* m_horarios = nullptr;
    PainelVinculo* m_postos = nullptr;
    QGroupBox* m_momento[4] = {};
    QComboBox* m_dia[4] = {};
    QLineEdit* m_hora[4] = {};
    QListWidget* m_lista = nullptr;
    QPushButton* m_addHorario = nullptr;
    QPushButton* m_excluirHorario = nullptr;
    bool m_editaBanda = false;
    int m_bandaAtual = 0; // Auto of the band loaded into the editor; 0 for none
};
