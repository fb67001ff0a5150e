#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The shifts (CadTur2), their weekly time bands (CadTur2Item, a list with its band editor) and
// the workstations that work them (CadPostoTur). Bands and links are written at once, keyed by the
// shown shift.
class FrmCadTur2 : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadTur2(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Detalhe_ValidaEditor(const QString& detalhe, QVariantMap& valores, bool& Cancel) override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;
    void Controle_LostFocus(QWidget* controle) override;

private:
    static cadastro::Definicao Tabelas();
    void CopiaHorarioAnterior();
    void DiaInicioEscolhido();
};
