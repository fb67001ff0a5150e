#pragma once
#include "masterdata/produtos/CadastroProduto.h"

class QLabel;

// The raw materials and consumables: rows of CadPro of types 1, 2 and 4, read by the sheets'
// quantity calculators (dimensions, specific weight, formula), cutting costs, purchasing and
// stock. The complete description follows the short one and the group's path; new codes come
// from the server's product counter.
class FrmCadMP : public CadastroProduto {
    Q_OBJECT
public:
    explicit FrmCadMP(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The complete description as the short one and the group's path make it, put in its box
    // unless the clerk typed another one there (the box then differs from the last one built).
    void MontaDescricao();
    // The sale value of the box given to every product of the chosen group (F7), after the
    // question; false when nothing was written.
    bool AtualizaValorGrupo();
    // A new record holding every bound value of the shown one and a new code (not yet saved).
    void DuplicaCadastro();
    // The sheets that use the shown material, previewed.
    void ImprimeFichas();

protected:
    void Form_Load() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_AposGravar() override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;
    void Controle_LostFocus(QWidget* controle) override;

private:
    static cadastro::Definicao Tabelas();
    // The installation code (CadPar.Empresa): 131 and 145 compose codes in FrmGerarCodigo.
    int Instalacao() const;
    bool GeraCodigoManual() const;
    void Codigo_LostFocus();
    void AbreGeradorCodigo();
    void MostraObservacaoFormula();
    void CtrlGruH_Change();
    int TipoSelecionado() const;
    QString DescricaoMontada() const;

    // The complete description as last built (or as the shown record's values build it): a box
    // holding anything else holds what the clerk typed.
    QString m_descricaoMontada;
    QLabel* Label14 = nullptr;
    QWidget* CtrlAnotacao1 = nullptr;
};
