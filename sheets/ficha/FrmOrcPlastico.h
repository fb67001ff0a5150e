#pragma once
#include "sheets/ficha/FormularioFicha.h"

class ModeloLinhas;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

// The technical-sheet editor of plastics production (bags and rolls): the CadFicha header on the
// record engine, the operation and material lines of the sheet as lists, and the costing panel
// whose operations value is scaled by the material weight of a piece and whose six prices are
// plain multiples of the cost.
class FrmOrcPlastico : public FormularioFicha {
    Q_OBJECT
public:
    explicit FrmOrcPlastico(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmOrcPlastico() override;


    // cost × quantity × index, × (commission / 100 + 1) when the commission is above 0, × 1.03
    // with the 3% flag, in the given format.
    static QString CalcMargemVendaPlastico(double Custo, double Indice, const QString& Formato, bool TresPorcento,
                                           double Comissao, double Quantidade);

    // The costing panel: the four values, the totals and prices, the negotiated-value step.
    void SomaPT();
    void SomaMP();
    void SomaTrat();
    void SomaAgre();
    void TotalGeral() override;
    // The negotiated value from the margin and the commission.
    void AplicaMargemComissao();
    void LblMargem_DblClick();
    void LblComissao_Click();

    void AtualizaPosto();
    void AtualizaMP();

    // The product kind of the group chosen: a roll (true) or a bag.
    bool Bobina() const;

    // Operations: the entry fields' time and value, adding the operation they hold, the standard
    // operations of a product group, the grid's order and time edits, Delete, and hook 2 for the
    // grid's current row.
    void CalculaTempo();
    bool addPosto();
    void AddOperacoesPadrao(qint32 Grupo);
    bool DefineOrdem(int linha, const QVariant& texto);
    bool DefineTempos(int linha, const QString& campo, const QVariant& valor);
    void ExcluiOperacao();
    void SelecaoOperacao();
    // Whether the time per piece is typed (CalcPostoOrc) instead of the operations per hour.
    bool TempoDigitado() const { return m_tempoDigitado; }

    // Materials: the entry fields' weight and value, adding the material they hold, the grid's
    // dimension edits, Delete; the re-pricing of the whole sheet (perguntar: "Atualizar &Valores").
    void CalculaPeso();
    bool Add_MP();
    bool DefineDimensao(int linha, const QString& campo, const QVariant& valor);
    void ExcluiMaterial();
    bool AtualizaValores(bool Perguntar);

    // Projects and drawing files.
    void AtualizaProj();
    void AtualizaArq();
    void DBGrid5_DblClick();
    void DBGrid6_DblClick();
    void DBGrid6_Excluir();
    // F11 (IdLinha 0) and the re-link of a files-grid row.
    void InserirArq(qint32 IdLinha);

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
    void MontaEntradas();
    void AbrePostos();
    bool TeclaDasLinhas(QObject* objeto, int tecla);
    void FocoDasLinhas(QObject* objeto, bool entra);
    void AplicaModoTempo();
    void AbreLookupsLinhas();
    void PostoEscolhido();
    void DeixaEntradaPosto(QLineEdit* campo);
    void DeixaEntradaMP(QLineEdit* campo);
    void AplicaLayoutMP(bool bobina);
    QLineEdit* CampoEspessura() const;
    QLineEdit* UltimoCampoPosto() const;
    void ArrumaGridPosto();
    void ArrumaGridMP();
    static void LarguraColuna(QTableView* grade, int coluna, int twips);
    void MontaVinculos();
    void ExecutaHook(int id, bool colecao = false, const QVariant& valor = QVariant());
    bool PodeModificar(const QString& objeto) const;
    qint32 AutoDaLinha(const ModeloLinhas* modelo, int linha) const;
    double Soma(const char* tipo, const char* campo) const;
    double ValorRotulo(const char* nome) const;
    QString FormataCasas(double valor) const;
    QString CaminhoCodOrc() const;

    QTableView* m_grid1 = nullptr;
    QTableView* m_grid2 = nullptr;
    QTableView* m_grid5 = nullptr;
    QTableView* m_grid6 = nullptr;
    ModeloLinhas* m_pt = nullptr;
    ModeloLinhas* m_mp = nullptr;
    ModeloLinhas* m_projetos = nullptr;
    ModeloLinhas* m_arquivos = nullptr;
    QTabWidget* m_tabInferior = nullptr;
    QString m_grupoAplicado;
    bool m_tempoDigitado = false;
    bool m_calculandoLinha = false;
    QRadioButton* m_saco = nullptr;
    QRadioButton* m_bobina = nullptr;
    qint32 m_clienteContatos = -1;
    bool m_calculando = false;
};
