#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class QLabel;
class QTableWidget;

// The standard routings (CadSeqPdr): a named list of workstations appended in one step to a
// position or a technical sheet, or a matrix position whose sequences are copied instead. The
// steps (CadSeqPdrItem) and the position codes the spreadsheet import applies the routing to
// (CadSeqPdrPos) are written at once under the routing shown, outside the engine's save.
class FrmCadSeqPdr : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadSeqPdr(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Refills the steps and the position codes of the routing shown.
    Q_INVOKABLE void AtualizaGrades();

protected:
    void Cadastro_BuscaCampos() override;
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaAbas();
    // The routing shown, when its code is a number.
    bool CodigoRoteiro(qint32& codigo) const;
    void AbrePostos(qint32 empresa);
    void MostraPosicaoMatriz();
    void VinculaPosicao();
    void RemoveVinculo();
    void AdicionaPasso();
    void AdicionaPosicao();
    void ExcluiLinha(QTableWidget* grade);

    QLabel* m_lblPosicao = nullptr;
    QTableWidget* m_gridSeq = nullptr;
    QTableWidget* m_gridPos = nullptr;
    qint32 m_empresaForm = 0;
    QVariant m_autoPosAnterior; // AutoPos as it was read, for the change log
};
