#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QString>

// "Cadastro de Motivo": the reasons (CadPedMtv) a change of an internal order is given with when
// the change reasons are on. A reason's kind is chosen when it is created and fixed once saved.
class FrmPedMtv : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmPedMtv(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The kinds of change in Tipo's order (0 to 4): the register's entry, the word of the
    // histories, the prompt's caption and its question.
    struct TipoMotivo {
        const char* entrada;
        const char* historico;
        const char* titulo;
        const char* pergunta;
    };
    static const TipoMotivo& Tipo(int tipo);
    static constexpr int kTipos = 5;
    // "Case <coluna> when 1 then 'Nr Ped. Cliente' … Else 'Data de Entrega' end": the history
    // word of a kind column in SQL.
    static QString CaseTipo(const QString& coluna);

protected:
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
