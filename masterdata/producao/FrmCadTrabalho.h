#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <optional>

class QListWidget;

// The standard work texts of one workstation (CadTrabalho), kept here and picked by the
// positions editor: Enter or a double click on a text puts it, with the position's measures in
// its placeholders, into the sequence's work text and closes the form.
class FrmCadTrabalho : public FormularioCadastro {
    Q_OBJECT
public:
    // codPosto: the workstation whose texts the form shows, edits and offers.
    FrmCadTrabalho(ContextoSistema& ctx, const QString& codPosto, QWidget* parent = nullptr);

    // The picker, modal: the chosen text with its placeholders filled, or nothing when the user
    // left without choosing.
    struct Medidas {
        QString Espessura, Largura, Comprimento;
    };
    static std::optional<QString> Escolhe(ContextoSistema& ctx, const QString& codPosto, const Medidas& medidas,
                                          QWidget* parent = nullptr);

    const QString CodPosto;
    // The position's measures as its editor shows them, set by the caller.
    Medidas Posicao;
    // After a choice: true, and the built work text.
    bool Escolheu = false;
    QString Trabalho;

    QListWidget* List1 = nullptr;

protected:
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_AposGravar() override { CarregaLista(); }
    void Cadastro_AposExclusao() override { CarregaLista(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas(ContextoSistema& ctx, const QString& codPosto);
    void CarregaLista();
    void EscolheTexto();
};
