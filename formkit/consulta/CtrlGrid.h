#pragma once
#include "formkit/grade/ModeloPaginado.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>

class ClsConsulta;
class ContextoSistema;
class DBFunc;
class InterpretadorVB;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTableView;
class QTableWidget;
class ObjetoImpressora;
class QTimer;
class QToolButton;

// What a row-style script changes for the row it is run for.
class EstiloLinhaScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 ForeColor MEMBER ForeColor)
    Q_PROPERTY(qint32 BackColor MEMBER BackColor)
    Q_PROPERTY(bool Bold MEMBER Bold)
    Q_PROPERTY(bool Italic MEMBER Italic)
public:
    void Limpa() { ForeColor = BackColor = -1, Bold = Italic = false; }
    qint32 ForeColor = -1; // the old colours: 0x00BBGGRR; -1 the grid's own
    qint32 BackColor = -1;
    bool Bold = false;
    bool Italic = false;
};

// The grid's rows of a user query, lazily from the server, with the engine's column settings and
// the row style of the query's script.
class ModeloConsulta : public ModeloPaginado {
    Q_OBJECT
public:
    using ModeloPaginado::ModeloPaginado;
    struct Estilo {
        QColor frente, fundo;
        bool negrito = false, italico = false;
    };
    // Columns drawn blue (searchable ones), by model column.
    QVector<bool> Azul;
    // The style of a row (run at most once per row per refresh); unset: none.
    std::function<Estilo(int linha)> EstiloDaLinha;
    void EsqueceEstilos() { m_estilos.clear(); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    mutable QHash<int, Estilo> m_estilos;
};

// The user control that puts the queries of one query list on a screen: the menu of the queries
// the user's group may see, simple and advanced filters, the alphabet index, the 100-row limit,
// manual and automatic refresh (the 500 ms delay after typing and the minute clock run on the
// context's clock), footer totals, personal widths, export with or without a chart, printing, the
// notes, copying and selections, the row-style script, and the drill-down on double-click.
class CtrlGrid : public QWidget {
    Q_OBJECT
public:
    explicit CtrlGrid(ContextoSistema* contexto, QWidget* parent = nullptr);
    ~CtrlGrid() override;

    void Abre(qint32 ID_Lista, qint32 id_consulta = 0);
    void Atualiza();
    void DefineFiltro(const QString& campo, const QString& valor);
    void LimpaFiltros();
    QString PegaItensSelecionados(qint16 IndexColunaID, const QString& NomeColuna = QString());
    void SelecionaTudo();
    void InverteSelecao();
    // The caption of "Imprimir dados da pesquisa" on a screen whose own command prints something else.
    void DefineLegendaImprimir(const QString& legenda);

    qint32 id_consulta() const { return m_idConsulta; }
    void setId_consulta(qint32 id);
    ClsConsulta* Consulta() const { return m_consulta.get(); }
    void setConsulta(std::shared_ptr<ClsConsulta> consulta);

    bool ModoSelecao = false;
    bool ModoDesign = false;
    bool ModoSlide() const { return m_slide; }
    void setModoSlide(bool v);
    bool OcultaFiltros() const;
    void setOcultaFiltros(bool v);

    // Refreshes run since the last Abre.
    int NumeroAtualizacoes() const { return m_atualizacoes; }
    QTableView* Grade() const { return DbGridVis; }
    ModeloConsulta* Modelo() const { return m_modelo; }
    // "Imprimir dados da pesquisa": the rows in landscape with the query's title, user and time
    // at the top of every page and the filters and page number at the bottom (tests give a PDF).
    void Imprime(ObjetoImpressora* destino = nullptr);
    // Whether the delayed refresh is waiting for its time.
    bool Armado() const { return m_prazo.isValid(); }

public Q_SLOTS:
    // What the timers run: by the context's clock, the delayed refresh when its time came and the
    // minute refresh; a timer that fired early is started again for the time left.
    void VerificaRelogio();

Q_SIGNALS:
    void DuploClick(QTableView* Grid, ClsConsulta* Consulta);
    void ConsultaChange();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // The maker's session: the open query's final statement in the SQL console.
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    void CriaControles();
    void CarregaConsultas(qint32 idConsulta);
    void AbreConsulta(qint32 id);
    void AtualizaGrid();
    void Arma();
    void MostraFiltros();
    void CriaCaixaFiltro(const QString& nome, bool variavel);
    void RemoveCaixas();
    void AoMudarFiltro();
    void AbreMenuFiltro(const QString& campoDaCaixa);
    void ClicaIndice(int i);
    void ClicaCabecalho(int coluna);
    void DuploClique();
    void Copia(bool comCabecalho);
    void ExportaExcel(bool grafico);
    void MostraObservacao();
    void AbreEditor();
    void CompilaEstilo();
    ModeloConsulta::Estilo ExecutaCodigo(int linha);
    void AplicaColunas();
    void MostraRodape(const class Recordset* rodape);
    QString Chave(const QString& sufixo) const;
    bool Fabricante() const;
    void Erro(const QString& rotina);

    ContextoSistema& m_ctx;
    std::shared_ptr<ClsConsulta> m_consulta;
    qint32 m_idLista = 0;
    qint32 m_idConsulta = 0;
    QString m_ordem, m_direcao;
    qint32 m_ultimaMostrada = 0;
    int m_atualizacoes = 0;
    bool m_slide = false;
    bool m_shift = false, m_ctrl = false;
    QDateTime m_prazo;   // delayed refresh due then (context clock); invalid when not armed
    QDateTime m_relogio; // next minute refresh
    ModeloConsulta* m_modelo = nullptr;
    DBFunc* m_cnModelo = nullptr;
    std::unique_ptr<InterpretadorVB> m_vb;
    std::shared_ptr<void> m_expressao;
    EstiloLinhaScript* m_estilo = nullptr;
    QObject* m_marcador = nullptr;
    QObject* m_gradeScript = nullptr;
    bool m_erroScript = false;

    QLabel* LblLista = nullptr;
    QToolButton* CmdVis = nullptr;
    QMenu* MnuLista = nullptr;
    QLineEdit* Text = nullptr;
    QPushButton* CmdVisualizar = nullptr;
    QCheckBox* ChkAvancado = nullptr;
    QPushButton* CmdAddF = nullptr;
    QWidget* m_filtros = nullptr;
    QGridLayout* m_gradeFiltros = nullptr;
    QMenu* mnuFiltro = nullptr;
    QWidget* m_indice = nullptr;
    QVector<QLabel*> LbI;
    QCheckBox *ChkTop100 = nullptr, *ChkManual = nullptr, *ChkClock = nullptr, *ChkEscondeFiltros = nullptr,
              *ChkPersonalizado = nullptr;
    QPushButton *CmdExcel = nullptr, *CmdGrafico = nullptr, *CmdImprimir = nullptr, *cmdLegenda = nullptr,
                *CmdAdd = nullptr;
    QWidget* m_ferramentas = nullptr;
    QWidget* m_barraFiltro = nullptr;
    QTableView* DbGridVis = nullptr;
    QTableWidget* m_rodape = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TimerClock = nullptr;
    int m_proximaCaixa = 1;
    struct Caixa {
        int indice;
        QString nome;
        bool variavel;
        QLabel* rotulo;
        QLineEdit* texto;
        QToolButton* botao;
    };
    QVector<Caixa> m_caixas;
};
