#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <functional>

class QLabel;

// The own companies (CadEmp): mandatory fields, the company limit of the access rights and the
// logo picture that report headers print.
class FrmCadEmp : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadEmp(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The file dialog of the logo (filter in the old "name|patterns" form); empty when the user
    // cancels. Tests put their own here.
    std::function<QString(const QString& filtro)> EscolheArquivo;

    // Shows the picture; its path stays in the property "Tag" (empty when nothing is shown).
    QLabel* ImgLogo = nullptr;

protected:
    void Cadastro_Limpar() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas(ContextoSistema& ctx);
    void MostraLogo(const QImage& imagem, const QString& caminho);
    void LimpaLogo();
    void CmdLogo_Click();
};
