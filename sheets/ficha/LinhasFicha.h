#pragma once
#include "formkit/cadastro/Linhas.h"
#include "formkit/script/GanchoScript.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class BlocoLinhas;
class ClsColuna;
class CtrlFormula;
class CtrlText;
class ContextoSistema;
class DBFunc;
class EditorDaFicha;
class GabaritoView;
class GridOptions;
class ModeloLinhas;
class ObjetoVB;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The line side of the sheet editor: the five pages of the costed lines (operations, raw
// materials, outside services, aggregates, consumables) with their lookups, template and formula
// panels and lists, and what is done to the lines from them: the after-insert and after-save
// steps, tying to the current operation, deleting with dependents and the change log, the order
// of operations, the hour value and workstation of an operation, the flags, untying, and the
// dialogs of the operations page. Every change reloads the lists from the database. Each list is
// a lines block of the register kit (its table below), its panel the block's row editor; what a
// typed order, a flag, a double click and a move of the current line do are the block's hooks.
class LinhasFicha : public QObject, public cadastro::GanchosLinhas {
    Q_OBJECT
public:
    enum Tipo { PT = 0, MP = 1, TT = 2, AG = 3, IN = 4 };
    static constexpr int kTipos = 5;

    // Builds the pages' controls inside the editor's tab pages 0 to 4 (and the file list of
    // "Geral", the linked projects and the non-conformity list).
    LinhasFicha(EditorDaFicha& editor, ContextoSistema& ctx);
    ~LinhasFicha() override;

    // When the editor loads: the settings, the lookups' set-ups (in the editor's order) and the
    // lists' queries.
    void Inicializa();
    void Add_MP();
    void AddAgre();
    void addPosto();
    void AddTrat();
    void AddIN();

    void AtualizaPosto();
    void AtualizaMP();
    void AtualizaTrat();
    void AtualizaAgre();
    void AtualizaIN();
    // After a change of the lines: the five line lists, in the kinds' order; the list of manterTipo
    // makes the line whose Auto is manter current again when it is still there. A list whose
    // current line stays the same runs no row hook (its row did not change).
    void AtualizaLinhas(Tipo manterTipo = PT, const QVariant& manter = QVariant());
    // When a sheet is shown: the five line lists with their row hooks, the drawing files and the
    // linked projects.
    void AtualizaTodas();
    // One list and its category cost; the row hook runs when mostra is set or the current line
    // changed.
    void Atualiza(Tipo tipo, const QVariant& manter = QVariant(), bool mostra = true);
    void AtualizaOperacao();
    void AtualizaArq();
    void AtualizaProj();
    // The non-conformity requests of the sheet's customer, drawing and revision (tab "RNCs").
    void AtualizaRNC();
    ModeloLinhas* DataRNC() const;

    void AposInserirItem(int hook);
    void AposSalvarItem(int hook, bool executaHook);
    void VinculaItemPosto(qint32 chave, bool componente);
    void GravaLogExclusaoItem(const QString& tipo, const QVariant& codigo);
    // The Delete key in the kind's list: the selected rows with their dependents.
    void ExcluiLinhas(Tipo tipo);
    // CmdDisvincula: the current aggregate (or project component) loses its operation.
    void Disvincula();
    void RemontaOrdem();
    void SeqUpDn(bool sobe);
    void EscolheValorHora();
    void TrocaPosto();
    void DuploClique(Tipo tipo, int coluna);

    void CmdLigaMaterial_Click();
    void CmdPostosXMaterial_Click();
    void CmdMatrizes_Click();
    void CmdCalcula_Click();
    void DBGrid6_DblClick();
    void DBGrid6_Excluir();
    void DBGrid5_DblClick();
    void DBGridRNC_DblClick();

    QTableView* Grade(Tipo tipo) const;
    ModeloLinhas* Modelo(Tipo tipo) const;
    GridOptions* Opcoes(Tipo tipo) const;
    GabaritoView* Painel(Tipo tipo) const;
    // The list's current row (-1 when none) and the value of one of its fields.
    int LinhaAtual(Tipo tipo) const;
    QVariant ValorAtual(Tipo tipo, const QString& campo) const;
    // Makes a row of the list current, as the user's click does.
    void PoeNaLinha(Tipo tipo, int linha);
    // The step between operations (IntervaloPostosFicha).
    double Intervalo() const { return m_intervalo; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // The lists' moments (the lines blocks').
    bool Linhas_PodeAlterar(const QString& bloco) override;
    bool Linhas_AntesCelula(const QString& bloco, cadastro::CelulaLinhas& c) override;
    bool Linhas_GravaCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    void Linhas_Gravou(const QString& bloco, const cadastro::CelulaLinhas& c) override;
    void Linhas_LinhaMudou(const QString& bloco, int linha) override;
    void Linhas_DuploClique(const QString& bloco, int linha, const QString& coluna) override;

private:
    struct Lista;
    void MontaPaginas();
    void MontaGeral();
    void ArrumaGrid(Tipo tipo);
    // The product lookup of a kind: its extra columns of the query, the product kinds, its columns.
    void AbreProdutos(Tipo tipo, const QString& outras, const QString& tipos, std::vector<ClsColuna> colunas);
    // The table of a kind's list (its lines block).
    static cadastro::Linhas Tabela(Tipo tipo);
    Tipo TipoDoBloco(const QString& bloco) const;
    // A typed order of an operation, inside the write's transaction: the others shift by the step.
    void GravaOrdem(qint32 chave, double novo);
    void LinhaMudou(Tipo tipo);
    void ExecutaHook(int id, bool completo = true);
    // The five kinds' data controls, as the hooks see them.
    ObjetosGancho ControlesDados() const;
    std::shared_ptr<ObjetoVB> ControleDados(Tipo tipo) const;
    void LigaPaineis();
    void PainelValida(Tipo tipo, bool formula, bool& Cancel);
    // Whether every number the panel would write can be priced; otherwise the clerk is told.
    bool NumerosCabemNaFicha(const GabaritoView& painel);
    void PainelGravou(Tipo tipo, bool formula, bool inserido);
    void PostoMudou();
    void EscolheValorPostoNovo();
    // The alternative hour values of a workstation offered in the listing dialog: true with
    // custo and chave set on a numeric pick.
    bool EscolheValorPosto(const QString& posto, QString& custo, QString& chave);
    void RegravaPeloPainel(qint32 autoLinha);
    bool PodeMudar(bool avisa);
    qint32 NrOrc() const;
    void Reporta(const QString& rotina);
    QString ConsultaLista(Tipo tipo) const;
    QString ColunaValor() const { return m_colunaValor; }
    void AbreCadastro(const QString& acesso, const QString& form, const QVariant& codigo);

    DBFunc& Banco() const;
    void Informa(const QString& texto) const;
    bool Pergunta(const QString& texto) const;

    EditorDaFicha& m_editor;
    ContextoSistema& m_ctx;
    std::unique_ptr<Lista> m_listas[kTipos];
    QPointer<CtrlFormula> m_fmlMP, m_fmlAgre;
    QPointer<QLineEdit> m_textPTVlr, m_textPTAuto;
    QPointer<QLabel> m_lblOpe[2];
    QPointer<QTableView> m_grid6, m_grid5, m_gridRNC;
    QPointer<ModeloLinhas> m_arquivos, m_projetos, m_rncs;
    QString m_colunaValor = QStringLiteral("Avista");
    double m_intervalo = 1;
    bool m_trocaPostoGrid = true;
    bool m_mosFichaAG = false;
    bool m_somenteAgregados = false;
    // The kind whose list the sheet is reading (its change of line is told after the costs), and
    // whether that read moved to another line.
    int m_lendo = -1;
    bool m_mudouNaLeitura = false;
};
