#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QColor>
#include <functional>
#include <optional>

// Service-order groups (CadGruOS) and the colours in which the lists show their service orders.
class FrmCadGruOS : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadGruOS(ContextoSistema& ctx);

    // The colour dialog, preset with the colour given; empty when the user cancels. Tests put
    // their own here.
    std::function<std::optional<QColor>(const QColor& atual)> EscolheCor;

    // The stored colour values are the old 32-bit colour numbers: red + green·256 + blue·65536.
    static QColor CorDoBanco(qint64 valor);
    static qint64 CorParaBanco(const QColor& cor);

protected:
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
    void MostraCores(const QColor& fundo, const QColor& texto);
    QColor CorFundo() const;
    QColor CorTexto() const;
    QColor FundoSistema() const;
    QColor TextoSistema() const;
    void EscolheCorDe(bool fundo);
};
