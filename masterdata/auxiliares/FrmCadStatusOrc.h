#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QColor>
#include <functional>
#include <optional>

// Quote and project statuses (CadStatusOrc: description, type, colour), kept here only where the
// business product never ran on the database (GestaoAusente). The quote editor needs one status
// of each of its six types.
class FrmCadStatusOrc : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadStatusOrc(ContextoSistema& ctx);

    // The colour dialog, preset with the colour given; empty when the user cancels. Tests put
    // their own here.
    std::function<std::optional<QColor>(const QColor& atual)> EscolheCor;

protected:
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
    void MostraCor(const QColor& cor);
    QColor Cor() const;
};
