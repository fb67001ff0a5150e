#pragma once
#include "formkit/cadastro/CadastroEscolha.h"

#include <optional>

class QListWidget;

// The standard work texts of one workstation (CadTrabalho), kept here and picked by the
// positions editor: Enter or a double click on a text puts it, with the position's measures in
// its placeholders, into the sequence's work text and closes the form.
class FrmCadTrabalho : public CadastroEscolha {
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
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void CarregaLista() override;
    QString CodigoDaLinha(int linha) const override;
    bool LinhaEscolhida(int linha) override;

private:
    static cadastro::Definicao Tabelas(ContextoSistema& ctx, const QString& codPosto);
};
