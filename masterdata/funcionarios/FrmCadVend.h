#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class ControleDados;
class QTableView;

// The employees (CadFunTez): the employee row, the workstations the employee may work on
// (CadFunPos, written at once under the saved code), the mail sender settings with their test, a
// list of the employees by status and the barcode cards. The mail password box is write-only:
// the stored password is sealed (SenhaEmail) and never shown nor logged.
class FrmCadVend : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadVend(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmCadVend() override;

protected:
    void Form_Load() override;
    void Cadastro_Limpar() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;

private:
    static cadastro::Definicao Tabelas();
    void MontaDetalhes();
    int Status() const;
    QString Condicao(int status) const;
    QString SqlListar() const;
    qint64 FuncionarioSalvo() const; // 0 while no saved employee is shown
    void AtualizaGrid();
    // The list is built for the chosen status before each search.
    void CmdListar_Click() override;
    void CmdTestar_Click();
    void AbreRegistroGrid(const QModelIndex& indice);

    bool m_ocultaId = false;
    qint32 m_empresa = 0; // the company the user's group is limited to; 0 for none
    QString m_senhaNova;  // the sealed form of the password typed, for the save under way
    ControleDados* m_grid = nullptr;
    QTableView* TDBGrid1 = nullptr;
};
