#pragma once
#include "formkit/cadastro/CadastroEscolha.h"

#include <optional>

class ModeloRecordset;
class QTableView;

// Standard observation texts of one type (CadObs), kept and picked from a list: the opener gives
// the type, shows the form modal and reads ok and Observacao after it closed. The last choice of
// each type is remembered per user.
class FrmCadObs : public CadastroEscolha {
    Q_OBJECT
public:
    FrmCadObs(ContextoSistema& ctx, const QString& tipoObservacao, QWidget* parent = nullptr);

    // Shows the picker modal for the type; the chosen text, or nothing when the user left with Sair.
    static std::optional<QString> Escolhe(ContextoSistema& ctx, const QString& tipoObservacao,
                                          QWidget* parent = nullptr);

    const QString TipoObservacao;
    bool ok = false;
    QString Observacao;

    QTableView* DbGridLista = nullptr;

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void CarregaLista() override;
    QString CodigoDaLinha(int linha) const override { return Valor(linha, 0).toString(); }
    bool LinhaEscolhida(int linha) override;

private:
    static cadastro::Definicao Tabelas(ContextoSistema& ctx, const QString& tipo);
    void MostraUltimaEscolha();
    QVariant Valor(int linha, int coluna) const;

    ModeloRecordset* m_modelo = nullptr;
};
