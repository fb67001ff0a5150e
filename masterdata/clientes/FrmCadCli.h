#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class QGroupBox;
class QRadioButton;

// The customers (the rows of CadCli that are customers): the city through the municipality
// list with its state, the carrier, the person type from the tax number's length, the
// invoicing e-mail list, the creation and change dates, the active contacts; after each save
// the user script of hook 200 runs.
class FrmCadCli : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadCli(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Reloads the contacts grid for the code in the code box (the contacts register calls it
    // after each save and deletion).

    static constexpr int kGanchoAposGravar = 200;

protected:
    void Form_Load() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_AposGravar() override;
    void Controle_LostFocus(QWidget* controle) override;

private:
    static cadastro::Definicao Tabelas();
    void DefineFisico(bool fisico);
    void CmdContatos_Click();

    QRadioButton* OptJur = nullptr;
    QRadioButton* OptFis = nullptr;
    QGroupBox* FrameContatos = nullptr;
};
