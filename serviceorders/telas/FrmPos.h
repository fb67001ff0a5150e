#pragma once
#include "core/base/Dialogos.h"
#include "core/dados/Recordset.h"
#include "formkit/cadastro/DonoArvore.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class ArvoreCadastro;
class ClsOrdenaTDBGrid;
class ContextoSistema;
class CtrlFormula;
class CtrlText;
class DBFunc;
class GabaritoView;
class ModeloGradeEditavel;
class ModeloLinhas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The positions editor: the tree of one service order's positions and, for the selected
// position, its data and its sequences. The form reads and writes CadPos, CadSeq and what hangs
// on them through the data-access object itself (no record engine): it watches its boxes for a
// change against the row it loaded, checks and saves the position in one transaction, deletes a
// position with its sub-tree or one sequence, and moves between orders. The tree of positions is
// the kit's tree block (ArvoreCadastro), which reads it, keeps its nodes by key and refuses a
// branch moved under itself.
class FrmPos : public QWidget, public cadastro::DonoArvore {
    Q_OBJECT
    Q_PROPERTY(int Empresa READ Empresa WRITE setEmpresa)
public:
    explicit FrmPos(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmPos() override;

    // ---- What other screens and scripts call
    // Types the number into the order box and opens it, as the order editor and the main
    // window's command do; nothing while a position or a sequence is being edited.
    Q_INVOKABLE void AbreOS(const QString& NrServ);
    // Whether a position or a sequence is being added or edited (its button reads other than "&Adicionar").
    bool Editando() const;
    Q_INVOKABLE void CarregaOS(const QString& NrServ);
    Q_INVOKABLE void MontaList(const QString& NrServ);
    Q_INVOKABLE void MontaItem(qint32 Posicao);
    Q_INVOKABLE void MontaTree(const QString& NrServ, qint32 Posicao, qint32 Sequencia);
    // Auto of the selected node; 0 when the tree is empty.
    Q_INVOKABLE qint32 BuscaAutoPos() const;
    Q_INVOKABLE void Edita();
    Q_INVOKABLE void Limpa();
    Q_INVOKABLE void Limpa2();
    Q_INVOKABLE void CalculaQtdTotPosicao();
    // The programmed time per piece from the setup, the time per piece and the position's total
    // (the grouped flag is accepted and changes nothing).
    Q_INVOKABLE void CalculaTempoPeca(bool Agrupado);
    // The time converter's "Transportar Valor": the decimal minutes into the time per piece, then
    // the programmed time.
    Q_INVOKABLE void DefineTempoUnitario(const QString& Minutos);
    // Toggles the sequence between browsing and editing.
    Q_INVOKABLE void Edita2();
    // Exchanges the step numbers of the sequence and its neighbour (up: the nearest lower step).
    Q_INVOKABLE void MoveSequencia(bool Cima, qint32 Programa);
    Q_INVOKABLE void ConcluiSequencia(qint32 Programa);
    Q_INVOKABLE void ReabreSequencia(qint32 Programa);
    // "Operação: " and the selected sequence's workstation, or "Nenhuma".
    Q_INVOKABLE void AtualizaOperacao();
    // The part's weight and raw-material quantity from the raw material's format.
    Q_INVOKABLE void CalculaPeso();
    // The grids of the selected position.
    Q_INVOKABLE void AtualizaAgre();
    Q_INVOKABLE void AtualizaTrat();
    Q_INVOKABLE void AtualizaRNC();
    Q_INVOKABLE void AtualizaArquivos();
    Q_INVOKABLE void AtualizaMov();
    Q_INVOKABLE void AtualizaPosDim();
    Q_INVOKABLE void BuscaIconePosicao(const QString& Desenho, const QString& Revisao);
    // After a material line or an outside service is saved in its panel.
    Q_INVOKABLE void AposSalvarAgre(qint32 Auto);
    Q_INVOKABLE void AposSalvarTrat();
    // Deletes the material lines selected in the materials grid, one by one, without a transaction.
    Q_INVOKABLE void DeletaAgre();
    // F11: links a drawing file to the position; Ctrl+F11: user script 2070.
    Q_INVOKABLE void VinculaArquivo();
    Q_INVOKABLE void VinculaAutomatico();
    Q_INVOKABLE void CarregaObjeto(QWidget* Form);
    Q_INVOKABLE void DescarregaObjeto(QWidget* Form);
    // When not 0, an order of another company is refused.
    int Empresa() const { return m_empresa; }
    void setEmpresa(int e) { m_empresa = e; }

    // The tree block's form (cadastro::DonoArvore).
    ContextoSistema& Contexto() const override { return m_ctx; }
    DBFunc& Banco() const override;
    void Informa(const QString& texto, const QString& titulo = QString()) const override;

    // ---- Routines the operations share
    bool getOSConcluidaOuCancelada(bool Silencioso);
    bool EhPosicaoRaiz();
    bool PosicaoRaiz() { return EhPosicaoRaiz(); }
    bool TemServicoTerceiros(qint32 Posicao);
    void AtualizaIconePosicao();
    bool TemComponentes(qint32 Pai);
    // True, after telling why, when the sub-tree of the path may not be deleted.
    bool TemRelacionamento(const QString& NrServ, const QString& Hierarquia);
    void BloqueiaEdicao(bool Bloqueia);
    void MoverRegistro(bool Anterior, bool Extremo);
    // Whether the stored row differs from the row the position was loaded with (false when it is
    // gone). Inside a transaction it locks the row until the end of it.
    bool VerificaAlteracaoPosicao(qint32 Posicao);
    bool DeletaPosicao(qint32 NrServ, qint32 Posicao);
    bool ValidaExcluirSequencia(qint32 Programa);

    // The state the keys and the other screens ask about.
    bool EditandoPosicao() const { return m_modoEdicao; }
    bool EditandoSequencia() const { return m_modoEdicaoSeq; }
    bool AdicionandoSequencia() const { return m_adicionandoSeq; }
    // The step proposed for a new sequence after the largest one: the smallest multiple of the
    // interval above it (an interval of 0 or less proposes the largest itself).
    static qint32 ProximaSequencia(qint32 Maior, qint32 Intervalo);
    bool AdicionandoPosicao() const { return m_adicionando; }
    QString OSCarregada() const { return m_osCarregada; }
    qint32 Clipboard() const { return m_clipboard; }
    QTreeWidgetItem* No(qint32 Posicao) const;

    // A whole number typed into a box: optional blanks around digits and an optional sign.
    static bool NumeroInteiro(const QString& Texto, qint32& Valor);
    // The header line of an order (LbDes).
    static QString LinhaCabecalho(const QVariant& NrPed, const QVariant& Item, const QVariant& Interno,
                                  const QVariant& QtdOS, const QVariant& Unidade, const QVariant& QtdPed,
                                  const QVariant& UMPed, bool TemLinha, const QVariant& Ordem);

    static constexpr int kGancho2050 = 2050;
    static constexpr int kGancho2000 = 2000;
    static constexpr int kPapelChave = Qt::UserRole;
    static constexpr int kPapelImagem = Qt::UserRole + 1;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    // ---- building and load (FrmPos.cpp)
    void MontaTela();
    QWidget* MontaDadosPosicao();
    QWidget* MontaPaginas();
    void AjustaMinimo();
    void Form_Load();
    void ConfiguraCtrlProAca();
    void ConfiguraCtrlMP();
    void AbreLookups();
    void ExecutaScript2050();
    void BuscaCampos();
    void BuscaCampos2();
    void List2_Click();
    void Tv1_NodeClick(QTreeWidgetItem* no);
    void AtualizaFrames();
    void HabilitaFrame(QWidget* frame, bool habilitado);
    void HabilitaCamposPosicao(bool habilitado);
    void HabilitaCamposSequencia(bool habilitado);
    void LimpaOS();
    void MudouCampoPosicao();
    void MudouMP();
    void MudouProduto();
    void ChkRetalho_Click();
    void SSTab1_Click(int pagina);
    QString TextoColuna(const QString& coluna) const;
    QString TextoNo(const QVariant& hierarquia, const QVariant& descricao, const QVariant& bruta,
                    const QVariant& revisao) const;
    void DefineImagem(QTreeWidgetItem* no, int imagem);
    QTreeWidgetItem* NoSelecionado() const;

    // ---- saving (FrmPosGravacao.cpp)
    void CmdAdi_Click();
    void IniciaPosicao();
    bool ValidaGravacao(bool& desprogramado, bool& servDesprogramado);
    bool GravaPosicao(bool desprogramado, bool servDesprogramado);
    void GravaCampos(DBFunc& db, bool novo);
    void GravaLogPosicao(qint32 Posicao);
    void AtualizaItemMP(qint32 Posicao, const QString& MPAnterior);
    void CancelaPosicao();
    void CmdRemontaHierarquia_Click();
    // A purchase-need procedure of the server, looked up first: a missing one is said once
    // per login and the save goes on.
    void ExecutaNecessidade(const QString& nome, const QString& funcao, const QVariantList& valores);

    // ---- the sequences (FrmPosSequencias.cpp)
    void LigaSequencias();
    void MudouCampoSequencia();
    void MudouPosto();
    void CmdAdiSeq_Click();
    void NovaSequencia();
    bool ValidaGravacaoSequencia();
    bool GravaSequencia();
    void GravaCampos2(DBFunc& db, bool novo, qint32 tipoPosto);
    void GravaLogSequencia(qint32 Programa);
    void CancelaSequencia();
    void LbStatus_DblClick();
    void CmdConcluirSeq_Click();
    void CmdPadTrab_Click();
    void LblAgru_Click();
    void CmdDefMat_Click();
    void CmdLK_Click();
    void AbreConversaoTempo();
    qint32 ProgramaSelecionado() const;

    // ---- the other pages and the weight (FrmPosPaginas.cpp)
    void MontaPaginasPosicao();
    void AtualizaPaginas();
    void CtrlMP_AposMontarCampos();
    void CmdCalc_Click();
    void AbreCtrlAgre();
    void AbreCtrlTrat();
    void DBAgre_RowColChange();
    void DBTrat_RowColChange();
    void DBGridRNC_DblClick();
    void DBArq_DblClick();
    void ExcluiVinculoArquivo();
    bool EditaArquivo(int linha, const QString& campo, const QVariant& valor);
    void GbAgre_ValidaGravar(bool& Cancelar, const QHash<QString, QWidget*>& Objetos);
    void GbAgre_AntesInserir();
    void FmlAgre_ValidaGravar(bool& Cancelar);
    bool BloqueiaLigacaoConcluida();
    void ExecutaGanchoAgre(int Gancho);
    // A line whose product's formula is edited in grid mode goes to the formula panel; any
    // other to the template panel.
    void MostraPainelAgre(bool Formula);
    // The materials and services panels of the position just loaded (shut for a closed order).
    void HabilitaPaineis(bool Habilitado);
    bool CarregaFormulaAgre(const QString& Produto, qint32 Auto);
    bool EditaAgre(int linha, const QString& campo, const QVariant& valor);

    // ---- deleting, keys and fields (FrmPosExclusao.cpp)
    void ExcluiPosicao();
    void CmdExcSeq_Click();
    void Text_LostFocus(int Index);
    bool Form_KeyDown(int tecla, Qt::KeyboardModifiers estado);
    bool Tv1_KeyDown(int tecla, Qt::KeyboardModifiers estado);
    void AbreLogAlteracao();
    void AbreLogExclusao();
    void AbreSeqPadrao();
    void LbDes_DblClick();
    void LblNrOrc_DblClick();
    void CmdExportaCAM_Click();
    void RecarregaFrmOS();

    void Mensagem(const QString& texto, int icone, const QString& titulo = QString()) const;
    bool Pergunta(const QString& texto, Dialogos::Resposta padrao = Dialogos::Resposta::Sim) const;
    bool Ligado(const char* parametro, const char* padrao = "0") const;

    ContextoSistema& m_ctx;

    // controls
    QLineEdit* Text[29] = {};
    QLabel* Rotulo[29] = {};
    QGroupBox *FmOS = nullptr, *FmTree = nullptr, *FmPos = nullptr, *FmCom = nullptr, *FmImp = nullptr;
    QGroupBox *FmSeqs = nullptr, *FmSeq = nullptr, *FmCom2 = nullptr, *FmAgre = nullptr, *FmTrat = nullptr;
    QGroupBox *FmArquivos = nullptr, *FmMov = nullptr, *FmDimensional = nullptr;
    QWidget* GabaritoView1 = nullptr;
    QTableView* DBGridRNC = nullptr;
    ArvoreCadastro* Tv1 = nullptr;
    QListWidget* List2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLabel *LbDes = nullptr, *LblStatus = nullptr, *LblQuant = nullptr, *LblCriadoPor = nullptr;
    QLabel *LblNrOrc = nullptr, *LbStatus = nullptr, *LblAgru = nullptr, *LblOpe = nullptr, *Picture1 = nullptr;
    QCheckBox *ChkRetalho = nullptr, *ChkForCli = nullptr, *ChkProgramado = nullptr;
    QCheckBox *ChkFatTrat = nullptr, *ChkEnviaSemi = nullptr, *ChkAlteraMat = nullptr;
    CtrlText *CtrlMP = nullptr, *CtrlProAca = nullptr, *CtrlPT = nullptr, *CtrlFun = nullptr;
    QPushButton *CmdAdi = nullptr, *CmdExc = nullptr, *CmdRemontaHierarquia = nullptr, *CmdCalc = nullptr;
    QPushButton *CmdImp = nullptr, *CmdImportarExcel = nullptr, *CmdExportaCAM = nullptr, *CmdImpAgre = nullptr;
    QPushButton *CmdImpEti = nullptr, *CmdImpPos = nullptr, *CmdSair = nullptr, *CmdTab = nullptr;
    QPushButton *CmdSeqUp = nullptr, *CmdSeqDn = nullptr, *CmdAdiSeq = nullptr, *CmdExcSeq = nullptr;
    QPushButton *CmdConcluirSeq = nullptr, *CmdDefMat = nullptr, *CmdLK = nullptr, *CmdPadTrab = nullptr;
    CtrlText *CtrlAgre = nullptr, *CtrlTrat = nullptr;
    QTableView *DBAgre = nullptr, *DBTrat = nullptr, *DBArq = nullptr, *DBMov = nullptr, *DBDim = nullptr;
    ModeloLinhas *DtAgre = nullptr, *DtTrat = nullptr, *DtRNC = nullptr, *DtArq = nullptr, *DtMov = nullptr;
    ModeloGradeEditavel* DtDim = nullptr;
    QCheckBox* ChkMovTodas = nullptr;
    QLabel* LblAgre = nullptr;
    GabaritoView *GbAgre = nullptr, *GbTrat = nullptr;
    CtrlFormula* FmlAgre = nullptr;
    ClsOrdenaTDBGrid* m_ordenaMov = nullptr;

    QWidget* m_conteudo = nullptr; // inside the scroll area

    // state
    QString m_osCarregada;
    QVariant m_cliente;
    int m_empresa = 0;           // the property
    qint32 m_empresaDireito = 0; // the company the group's right on MnPos limits it to
    RecordsetPtr m_rsPos;        // the position row as loaded
    RecordsetPtr m_rsSeq;        // the sequence row as loaded
    bool m_editPos = false;      // editing, adding or loading a position
    bool m_modoEdicao = false;   // the edit mode's captions are on
    bool m_adicionando = false;
    bool m_editSeq = false;       // editing or loading a sequence
    bool m_modoEdicaoSeq = false; // the sequence edit mode's captions are on
    bool m_adicionandoSeq = false;
    bool m_suspendeSeq = false;
    bool m_bloqueado = false;
    bool m_limpando = false;
    qint32 m_clipboard = 0; // > 0 copied, < 0 cut
    qint32 m_autoOSItem = 0;
    QVariant m_nrServSeq;
    qint32 m_osDaArvore = 0;   // the order the tree reads
    bool m_desRevArvore = false; // MostraDesRevOS, read once a fill
    // settings read at load
    bool m_autoGeraNecCom = false, m_autoGeraNecComServ = false, m_posicaoProgramadaGerarOS = false;
    bool m_aponConSeqAuto = true, m_seqAltMatApon = false, m_desativaMP = false;
    int m_tipoProducao = 0;
};
