#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class ModeloLinhas;
class QLabel;
class QRadioButton;
class QTableView;

// The technical-sheet editor of plastics production (bags and rolls): the CadFicha header on the
// record engine, the operation and material lines of the sheet as lists, and the costing panel
// whose operations value is scaled by the material weight of a piece and whose six prices are
// plain multiples of the cost.
class FrmOrcPlastico : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmOrcPlastico(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmOrcPlastico() override;

    // Opens that sheet (the engine moves only while browsing).
    void LocalizaOrc(const QVariant& NrOrc);
    qint32 NrFicha() const;

    // cost × quantity × index, × (commission / 100 + 1) when the commission is above 0, × 1.03
    // with the 3% flag, in the given format.
    static QString CalcMargemVendaPlastico(double Custo, double Indice, const QString& Formato, bool TresPorcento,
                                           double Comissao, double Quantidade);

    // The costing panel: the four values, the totals and prices, the negotiated-value step.
    void SomaPT();
    void SomaMP();
    void SomaTrat();
    void SomaAgre();
    void TotalGeral();
    // The negotiated value from the margin and the commission.
    void AplicaMargemComissao();
    void LblMargem_DblClick();
    void LblComissao_Click();
    void LblMar_DblClick(int indice);

    void AtualizaPosto();
    void AtualizaMP();

    // The product kind of the group chosen: a roll (true) or a bag.
    bool Bobina() const;

protected:
    void Form_Load() override;
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_ValidaCancelar(bool& Cancel) override;
    void Cadastro_AposExclusao() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_AposGravar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaListas();
    void AbreLookups();
    void AddDesenho();
    void AbreContatos();
    void ClienteEscolhido();
    void EmpresaEscolhida();
    void DesenhoDeixado();
    void RevisaoDeixada();
    void AplicaTipoProduto();
    void CmdDup_Click();
    void CmdLoc_Click();
    void CmdListar_Click() override;
    void CmdPrint_Click();
    void CmdAtu_Click();
    void ObsCliente();
    void Tecla(int tecla);
    QLabel* Rotulo(const QString& nome) const;
    double Soma(const char* tipo, const char* campo) const;
    double ValorRotulo(const char* nome) const;
    QString FormataCasas(double valor) const;
    QString CaminhoCodOrc() const;
    bool Ligado(const char* nome) const;

    QTableView* m_grid1 = nullptr;
    QTableView* m_grid2 = nullptr;
    ModeloLinhas* m_pt = nullptr;
    ModeloLinhas* m_mp = nullptr;
    QRadioButton* m_saco = nullptr;
    QRadioButton* m_bobina = nullptr;
    qint32 m_clienteContatos = -1;
    bool m_calculando = false;
};
