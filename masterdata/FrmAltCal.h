#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Mass change of the workstation calendar (CadCale): the hours of one date, or of one weekday
// throughout a month or a year, for the workstations the filters choose.
class FrmAltCal : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmAltCal(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Form_Load() override;
    void Controle_LostFocus(QWidget* controle) override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;

private:
    static cadastro::Definicao Tabelas();
    void OptData_Click();
    void OptDiaSemana_Click();
    void Periodo_Click(bool ano);
    void Text0_LostFocus();
    // False when the hours typed are refused (the message shown, the focus back in the box).
    bool Text1_LostFocus();
    void CmdAlterar_Click();
    bool Escolhida(const QString& opcao) const;
};
