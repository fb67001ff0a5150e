#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <memory>
#include <optional>

class ModeloRecordset;
class QTableView;

// Standard observation texts of one type (CadObs), kept and picked from a list: the opener gives
// the type, shows the form modal and reads ok and Observacao after it closed. The last choice of
// each type is remembered per user.
class FrmCadObs : public FormularioCadastro {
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
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_AposGravar() override { CarregaLista(); }
    void Cadastro_AposExclusao() override { CarregaLista(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas(ContextoSistema& ctx, const QString& tipo);
    void CarregaLista();
    void MostraUltimaEscolha();
    void LinhaMudou(int linha);
    void EscolheLinha(int linha);
    QVariant Valor(int linha, int coluna) const;

    ModeloRecordset* m_modelo = nullptr;
};
