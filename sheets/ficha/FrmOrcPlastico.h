#pragma once
#include "formkit/cadastro/Linhas.h"
#include "sheets/ficha/FormularioFicha.h"

class BlocoLinhas;
class ModeloLinhas;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

// The technical-sheet editor of plastics production (bags and rolls): the CadFicha header on the
// record engine, the operation and material lines of the sheet as the kit's lines blocks (typed
// in their cells, added from the entry frame above each), and the costing panel whose operations
// value is scaled by the material weight of a piece and whose six prices are plain multiples of
// the cost.
class FrmOrcPlastico : public FormularioFicha, public cadastro::GanchosLinhas {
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
    // operations of a product group, and hook 2 for the grid's current row.
    void CalculaTempo();
    bool addPosto();
    void AddOperacoesPadrao(qint32 Grupo);
    void SelecaoOperacao();
    // Whether the time per piece is typed (CalcPostoOrc) instead of the operations per hour.
    bool TempoDigitado() const { return m_tempoDigitado; }

    // Materials: the entry fields' weight and value, adding the material they hold; the re-pricing
    // of the whole sheet (perguntar: "Atualizar &Valores").
    void CalculaPeso();
    bool Add_MP();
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

    // The lines blocks' moments: an order moved and the times of an operation written as the
    // Part computes them, the denomination and the re-pricing that follow a material's
    // dimension, and the panel after every change.
    bool Linhas_AntesCelula(const QString& bloco, cadastro::CelulaLinhas& c) override;
    bool Linhas_GravaCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    void Linhas_AposCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    QString Linhas_AntesLinha(const QString& bloco, QVariantMap& valores) override;
    void Linhas_AposExclusao(const QString& bloco) override;
    void Linhas_Recarregou(const QString& bloco) override;

private:
    static cadastro::Definicao Tabelas();
    // The operation and material lines blocks (DBGrid1, DBGrid2).
    static cadastro::Linhas LinhasOperacoes();
    static cadastro::Linhas LinhasMateriais();
    // A number column of a line at its designed width (twips), typed into or computed.
    static cadastro::ColunaLinhas ColunaNumero(const char* alias, const char* legenda, int twips, bool digitada);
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
    // The operation grid's order moved from velho to novo, and the times of a row written.
    void MoveOrdem(const QVariant& chave, double velho, double novo);
    void GravaTempos(int linha, const cadastro::CelulaLinhas& c, const QVariant& chave);
    // The denomination a material row's dimensions give (the typed one in its place).
    QString DenominacaoMP(int linha, const cadastro::CelulaLinhas& c) const;
    // The columns widened from their designed width to their heading and the values shown.
    static void AlargaColunas(BlocoLinhas* bloco);
    void MontaVinculos();
    double Soma(const char* tipo, const char* campo) const;
    double ValorRotulo(const char* nome) const;
    QString FormataCasas(double valor) const;
    QString CaminhoCodOrc() const;

    BlocoLinhas* m_blocoPT = nullptr;
    BlocoLinhas* m_blocoMP = nullptr;
    QTableView* m_grid5 = nullptr;
    QTableView* m_grid6 = nullptr;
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
    // What a written cell or a delete leaves for after the block's reload (outside its
    // transaction): the panel, and for a material the denomination and the re-pricing.
    QString m_aposMudanca;
    QString m_denominacao;
    bool m_excluiu = false;
};
