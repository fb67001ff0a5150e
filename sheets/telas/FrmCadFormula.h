#pragma once
#include "formkit/cadastro/FormularioCadastro.h"
#include "sheets/telas/FrmFormulaTeste.h"

#include <QPointer>

class QLabel;

// The formulas (tb_formula) as the maker's support user writes them: expression, parameter
// captions, defaults from the product, the sheet's and the order's columns, and a picture.
class FrmCadFormula : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadFormula(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The test form opened by "&Testar" (nullptr until then or once closed).
    FrmFormulaTeste* Teste() const { return m_teste; }
    // Picks a picture file and stores it into the current formula.
    void PicFormula_Click();

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaFigura();
    void CarregaTabelas();
    void BuscaIconeFormula();
    void CmdTestar_Click();
    QLineEdit* Caixa(const char* nome) const;

    QLabel* m_pic = nullptr;
    QPointer<FrmFormulaTeste> m_teste;
};
