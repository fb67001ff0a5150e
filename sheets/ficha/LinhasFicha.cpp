/*
 * Runs the line lists of a technical sheet: one list for each kind of line, with a lookup, a
 * template panel and a grid, plus the lists of drawing files, linked projects and non-conformity
 * requests. The tables at the top are indexed by kind and drive how the pages are built, queried
 * and deleted from. A saved panel is validated, tied to the current operation, followed by its
 * script hook, a reload of the lists and a new total; cell edits arrive through the Linhas_
 * callbacks. Atualiza is the one way a kind's list is read, and it holds row-change hooks back
 * until the reading ends. Inicializa has to run after construction, because it reads the settings
 * that the queries and lookups depend on.
 */
#include "sheets/ficha/LinhasFicha.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ClsColuna.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/Definicao.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ControleDadosVB.h"
#include "formkit/script/GanchoScript.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/ArquivoDesenho.h"
#include "sheets/ficha/EditorDaFicha.h"
#include "sheets/ficha/FrmFichaMatOpe.h"
#include "sheets/ficha/FrmFichaMtzOpe.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "sheets/telas/CtrlFormula.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// What each kind's page is made of: names of its controls, its hooks and its messages.
struct Especie {
    // The value stored in CadItemOrc.Tipo. The delete repeats it in its WHERE, so a key can only
    // remove a line of its own kind.
    const char* tipo;
    // Also the block's name: the Linhas_ callbacks receive it and TipoDoBloco turns it back into
    // the kind.
    const char* grade;
    // Names the list's model and is the name under which hook scripts reach the list's current
    // record.
    const char* controle;
    const char* lookup;
    const char* rotulo;
    const char* painel;
    // Run, in this order, when the lookup changes, when the current row changes, after an insert
    // or save, and after a delete. hookGravou must be 13 plus the position of the kind, as
    // AposInserirItem and AposSalvarItem subtract 13 to get the kind back: 15 means position 2,
    // TT.
    int hookLookup, hookLinha, hookGravou, hookExcluiu;
    const char* selecione;
    const char* pergunta;
};

// clang-format off
const Especie kEspecies[LinhasFicha::kTipos] = {
    {"PT", "DBGrid1", "DtPosto", "CtrlPosto", "Posto de Trabalho:", "GbPosto", 4, 2, 13, 25,
     "Selecione o Posto a ser Excluído.", "Deseja realmente excluir este(s) Posto(s)?"},
    {"MP", "DBGrid2", "DtMP", "CtrlMP", "Matéria Prima:", "GbMP", 6, 5, 14, 26,
     "Selecione a Matéria Prima a ser Excluída.", "Deseja realmente excluir esta(s) Matéria Prima(s)?"},
    {"TT", "DBGrid3", "DtTrat", "CtrlTrat", "Serviço de terceiros:", "GbTrat", 7, 8, 15, 27,
     "Selecione o serviço de terceiros a ser Excluído.", "Deseja realmente excluir este(s) Serviço(s)?"},
    {"AG", "DBGrid4", "DtAgre", "CtrlAgre", "Material Agregados:", "GbAgre", 9, 10, 16, 28,
     "Selecione o item agregado a ser Excluído.", "Deseja realmente excluir agregado(s) selecionado(s)?"},
    {"IN", "DBGrid7", "DtIn", "CtrlIN", "Insumos:", "GBIN", 18, 19, 17, 29,
     "Selecione o item agregado a ser Excluído.", "Deseja realmente excluir insumo(s) selecionado(s)?"},
};
// Indexed by kind, so it has to keep the order of kEspecies.
const char* const kGridOptions[LinhasFicha::kTipos] = {"GridOptionsPT", "GridOptionsMP", "GridOptionsTT",
                                                       "GridOptionsAG", "GridOptionsIN"};
// clang-format on

const QString kLinhasSemPermissao = QStringLiteral("Você não tem permissão para modificar!");

// Reads a setting as a flag. A boolean is taken as it is, the words true and verdadeiro count in
// any letter case and with spaces around them, and anything else is on when its number is not
// zero, so both 1 and -1 turn it on.
bool LigadoLinhas(const ContextoSistema& ctx, const char* nome, const QString& padrao = QStringLiteral("0"))
{
    const QVariant v = LeParametroTez(ctx, QString::fromLatin1(nome), padrao);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = RuntimeVB::TextoDe(v).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("verdadeiro"), Qt::CaseInsensitive) == 0)
        return true;
    return RetornaNumero(v) != 0;
}

// The numbers of a comma list of product types; anything that is not a whole number is left out.
QString ListaTipos(const QString& lista)
{
    // The text "2, 3,x,,6" gives "2,3,6". The result is pasted into an IN list, so each number is
    // written again from the parsed integer and nothing of the original text passes through. A
    // list without numbers gives an empty text, which the caller has to replace.
    QStringList tipos;
    for (const QString& t : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (ok)
            tipos << QString::number(n);
    }
    return tipos.join(QLatin1Char(','));
}

// Writes a code held as a number without decimals, cutting the fraction: 12.0 becomes "12". Used
// for the outside-service code, which is kept in a numeric column of the line.
QString CodigoInteiro(const QVariant& v)
{
    const double d = RetornaNumero(v);
    return QString::number(static_cast<qint64>(d));
}

} // namespace

// What one page works with. The widgets and the model belong to their Qt parents and are only
// pointed to; the block's definition is owned here, and the struct lives behind a unique_ptr so
// that the definition keeps its address when m_listas is filled.
struct LinhasFicha::Lista {
    Tipo tipo = PT;
    cadastro::Linhas def; // the block's table, held as long as the block
    // Becomes null by itself when the page is destroyed before this object, which the destructor
    // checks to avoid deleting the block twice.
    QPointer<BlocoLinhas> bloco;
    QTableView* grade = nullptr;
    ModeloLinhas* modelo = nullptr;
    GridOptions* opcoes = nullptr;
    CtrlText* lookup = nullptr;
    GabaritoView* painel = nullptr;
    QHBoxLayout* topo = nullptr; // the lookup's row at the page's top
    QString consulta;
};

// The editor's window is the QObject parent, so this object goes away with the window. The pages
// come first because LigaPaineis connects the panels and formulas that MontaPaginas creates.
LinhasFicha::LinhasFicha(EditorDaFicha& editor, ContextoSistema& ctx)
    : QObject(&editor.Janela()), m_editor(editor), m_ctx(ctx)
{
    MontaPaginas();
    MontaGeral();
    LigaPaineis();
}

DBFunc& LinhasFicha::Banco() const
{
    return *m_ctx.DBPrincipal;
}

// Without a dialog service the message is dropped and the caller goes on.
void LinhasFicha::Informa(const QString& texto) const
{
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

// Without a dialog service the answer is no, so the deletions that ask here do not go ahead
// unconfirmed.
bool LinhasFicha::Pergunta(const QString& texto) const
{
    return m_ctx.dialogos && m_ctx.dialogos->Pergunta(texto, m_ctx.TituloPrograma);
}

LinhasFicha::~LinhasFicha()
{
    // The blocks read their tables, held here.
    for (auto& l : m_listas)
        if (l && l->bloco)
            delete l->bloco.data();
}

qint32 LinhasFicha::NrOrc() const
{
    return m_editor.NrFicha();
}

void LinhasFicha::Reporta(const QString& rotina)
{
    // The callers are catch blocks. An empty routine name is passed on empty, without the form's
    // prefix.
    TrataErro(m_ctx, rotina.isEmpty() ? QString() : QStringLiteral("FrmFicha.") + rotina,
              &Banco());
}

// ---- Building the pages ------------------------------------------------------------------------

void LinhasFicha::MontaPaginas()
{
    QTabWidget* abas = m_editor.Abas();
    // The index is the kind and also the tab's position, so the first tabs of the editor must
    // follow the order of kEspecies.
    for (int i = 0; i < kTipos; ++i) {
        const Especie& e = kEspecies[i];
        auto lista = std::make_unique<Lista>();
        lista->tipo = static_cast<Tipo>(i);
        QWidget* pagina = abas->widget(i);
        // The page gives its height to the list.
        QBoxLayout* caixa = m_editor.Espaco(pagina->objectName(), cadastro::Lugar::Ocupa);

        // The list is a lines block: its top row takes the kind's lookup, its panel the template
        // panel (and the formula panel of materials and aggregates) at the grid's left.
        lista->def = Tabela(lista->tipo);
        // The definition is filled just above and must not be replaced afterwards, since the block
        // goes on reading it.
        lista->bloco = new BlocoLinhas(m_ctx, Banco(), lista->def, pagina);
        // From here on the block's permission checks, cell edits, row changes and double clicks
        // come to the Linhas_ methods of this class.
        lista->bloco->DefineGanchos(this);
        lista->grade = lista->bloco->Grade();
        // The cast holds because Tabela sets a model factory that returns a ModeloLinhas; a change
        // of that factory has to be matched here.
        lista->modelo = static_cast<ModeloLinhas*>(lista->bloco->Modelo());
        lista->modelo->setObjectName(QLatin1String(e.controle));
        lista->opcoes = lista->bloco->Opcoes();
        lista->grade->verticalHeader()->setDefaultSectionSize(lista->grade->fontMetrics().height() + 6);
        lista->grade->verticalHeader()->hide();
        lista->grade->setMinimumSize(PixelsDeTwips(5000), PixelsDeTwips(1800));
        // Lets eventFilter see the Delete key before the grid does.
        lista->grade->installEventFilter(this);

        auto* topo = new QHBoxLayout;
        lista->topo = topo;
        auto* rotulo = new QLabel(QString::fromUtf8(e.rotulo), pagina);
        rotulo->setObjectName(QStringLiteral("LblLookup_") + QLatin1String(e.tipo));
        topo->addWidget(rotulo);
        lista->lookup = new CtrlText(m_ctx, pagina, QLatin1String(e.lookup));
        lista->lookup->setObjectName(QLatin1String(e.lookup));
        lista->lookup->setMinimumWidth(PixelsDeTwips(6000));
        topo->addWidget(lista->lookup, 1);
        // Position 0 puts the caption and lookup ahead of what the block already has in its bar.
        // The pointer kept in topo lets the operation label and the untie button join the same row
        // further down.
        lista->bloco->Barra()->insertLayout(0, topo, 1);

        auto* esquerda = new QVBoxLayout(lista->bloco->Painel());
        esquerda->setContentsMargins(0, 0, 0, 0);
        lista->painel = new GabaritoView(lista->bloco->Painel(), &m_ctx);
        lista->painel->setObjectName(QLatin1String(e.painel));
        lista->painel->setMinimumSize(PixelsDeTwips(7000), PixelsDeTwips(2600));
        esquerda->addWidget(lista->painel, 1);
        // Materials and aggregates alone have a formula panel. It starts hidden, under the
        // template panel.
        if (i == MP || i == AG) {
            auto* formula = new CtrlFormula(m_ctx, lista->bloco->Painel());
            formula->setObjectName(i == MP ? QStringLiteral("FmlMP") : QStringLiteral("FmlAgre"));
            formula->hide();
            esquerda->addWidget(formula);
            (i == MP ? m_fmlMP : m_fmlAgre) = formula;
        }
        caixa->addWidget(lista->bloco, 1);

        const Tipo tipo = lista->tipo;
        // The widths are put back whenever the grid options set the columns up. The kind is
        // captured by value because the local list pointer is moved away on the next line.
        connect(lista->opcoes, &GridOptions::ConfiguraColunas, this, [this, tipo] { ArrumaGrid(tipo); });
        // After this the local pointer is null; the code below has to go through m_listas.
        m_listas[i] = std::move(lista);
    }
    QWidget* p0 = abas->widget(PT);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& texto, const QString& dica = QString()) {
        auto* b = new QPushButton(texto, p0);
        b->setObjectName(QLatin1String(nome));
        // Keeps Enter, pressed in some field of the window, from triggering one of these buttons.
        b->setAutoDefault(false);
        if (!dica.isEmpty())
            b->setToolTip(dica);
        botoes->addWidget(b);
        return b;
    };
    connect(botao("CmdLigaMaterial", QStringLiteral("Define Material")), &QPushButton::clicked, this,
            &LinhasFicha::CmdLigaMaterial_Click);
    connect(botao("CmdPostosXMaterial", QStringLiteral("Postos X Material")), &QPushButton::clicked, this,
            &LinhasFicha::CmdPostosXMaterial_Click);
    connect(botao("CmdMatrizes", QStringLiteral("Matrizes")), &QPushButton::clicked, this,
            &LinhasFicha::CmdMatrizes_Click);
    connect(botao("CmdSeqUp", QStringLiteral("Up"), QStringLiteral("Move sequencia para cima")), &QPushButton::clicked,
            this, [this] { SeqUpDn(true); });
    connect(botao("CmdSeqDn", QStringLiteral("Dn"), QStringLiteral("Move sequencia para baixo")), &QPushButton::clicked,
            this, [this] { SeqUpDn(false); });
    connect(botao("CmdCalcula", QStringLiteral("Calc. minutos."), QStringLiteral("Calculadora de minutos decimais.")),
            &QPushButton::clicked, this, &LinhasFicha::CmdCalcula_Click);
    botoes->addStretch(1);
    auto* seqPadrao = new QLabel(QStringLiteral("Sequencia Padrão (F8)"), p0);
    seqPadrao->setObjectName(QStringLiteral("LblSeqPadrao"));
    botoes->addWidget(seqPadrao);
    m_editor.Espaco(p0->objectName(), cadastro::Lugar::Ocupa)->addLayout(botoes);
    // Two hidden boxes: the first holds the picked workstation's hour value, the second the key of
    // the cost row chosen for it. This class only writes them, in PostoMudou and
    // EscolheValorPostoNovo; their object names make them reachable as controls of the window.
    m_textPTVlr = new QLineEdit(p0);
    m_textPTVlr->setObjectName(QStringLiteral("TextPTVlr"));
    m_textPTVlr->hide();
    m_textPTAuto = new QLineEdit(p0);
    m_textPTAuto->setObjectName(QStringLiteral("TextPTAuto"));
    m_textPTAuto->hide();

    // The "Operação:" labels of the materials and aggregates pages.
    for (int i = 0; i < 2; ++i) {
        // Label 0 stands on the aggregates page and label 1 on the materials page.
        // AtualizaOperacao writes the current operation into both, so the user sees which
        // operation a new line will be tied to.
        QWidget* pagina = abas->widget(i == 0 ? AG : MP);
        auto* l = new QLabel(QStringLiteral("Operação: Nenhuma"), pagina);
        l->setObjectName(QStringLiteral("LblOpe_%1").arg(i));
        m_listas[i == 0 ? AG : MP]->topo->addWidget(l);
        m_lblOpe[i] = l;
    }
    {
        QWidget* p3 = abas->widget(AG);
        auto* x = new QPushButton(QStringLiteral("X"), p3);
        x->setObjectName(QStringLiteral("CmdDisvincula"));
        x->setToolTip(QStringLiteral("Desvincula o agregado da operação"));
        x->setAutoDefault(false);
        x->setMaximumWidth(PixelsDeTwips(450));
        m_listas[AG]->topo->addWidget(x);
        connect(x, &QPushButton::clicked, this, &LinhasFicha::Disvincula);
    }
    // The lookup hooks run once per pick: Change comes once for each box the lookup fills.
    connect(m_listas[PT]->lookup, &CtrlText::CodigoMudou, this, &LinhasFicha::PostoMudou);
    // Hook 6 is skipped when the code becomes empty, for instance when PainelGravou clears the
    // lookup after a save. The other kinds run their lookup hook on an empty code as well.
    connect(m_listas[MP]->lookup, &CtrlText::CodigoMudou, this, [this] {
        if (!m_listas[MP]->lookup->Codigo().isEmpty())
            ExecutaHook(6);
    });
    for (Tipo t : {TT, AG, IN})
        connect(m_listas[t]->lookup, &CtrlText::CodigoMudou, this,
                [this, t] { ExecutaHook(kEspecies[t].hookLookup); });
    // Hook 64 when the focus moves into the outside-service lookup.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        // Counts as entering only when the focus lands inside the lookup and was not inside it
        // before. Moving between the lookup's own boxes therefore does not run the hook again.
        CtrlText* c = m_listas[TT]->lookup;
        if (agora && c->isAncestorOf(agora) && !(antes && c->isAncestorOf(antes)))
            ExecutaHook(64);
    });
}

// The lists of "Geral" and "RNCs" whose gestures belong to the line side.
void LinhasFicha::MontaGeral()
{
    // Builds one titled list and returns its grid and model together, for std::tie to store in the
    // members. The event filter goes on each of the three grids, though eventFilter acts on the
    // Delete key of the files grid alone.
    auto grade = [this](QWidget* pagina, QBoxLayout* caixa, const char* nome, const char* controle, const QString& titulo,
                        const char* moldura) {
        auto* frame = new QGroupBox(titulo, pagina);
        frame->setObjectName(QLatin1String(moldura));
        auto* l = new QVBoxLayout(frame);
        auto* g = new QTableView(frame);
        g->setObjectName(QLatin1String(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->setMinimumHeight(PixelsDeTwips(1200));
        auto* m = new ModeloLinhas(g);
        m->setObjectName(QLatin1String(controle));
        g->setModel(m);
        l->addWidget(g);
        caixa->addWidget(frame, 1);
        g->installEventFilter(this);
        return std::make_pair(g, m);
    };
    QWidget* geral = m_editor.Pagina(QStringLiteral("TabGeral"));
    auto* fila = new QWidget(geral);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    m_editor.Espaco(QStringLiteral("TabGeral"), cadastro::Lugar::Ocupa)->addWidget(fila, 1);
    auto* pArq = new QWidget(fila);
    auto* caixaArq = new QVBoxLayout(pArq);
    caixaArq->setContentsMargins(0, 0, 0, 0);
    auto* pProj = new QWidget(fila);
    auto* caixaProj = new QVBoxLayout(pProj);
    caixaProj->setContentsMargins(0, 0, 0, 0);
    h->addWidget(pArq, 1);
    h->addWidget(pProj, 1);
    std::tie(m_grid6, m_arquivos) = grade(pArq, caixaArq, "DBGrid6", "DtArq", QStringLiteral("Arquivos"), "fmArquivos");
    // Under the files, the key that links one.
    auto* dicas = new QHBoxLayout;
    for (const auto& [nome, texto] : {std::pair{"LblInserirArquivo", "F11 para Inserir Arquivo"},
                                      std::pair{"LblVincularArquivos", "F11 para Vincular Arquivos"}}) {
        auto* dica = new QLabel(QString::fromUtf8(texto), pArq);
        dica->setObjectName(QLatin1String(nome));
        dicas->addWidget(dica);
        dicas->addStretch(1);
    }
    caixaArq->addLayout(dicas);
    std::tie(m_grid5, m_projetos) = grade(pProj, caixaProj, "DBGrid5", "DtProj", QStringLiteral("Projeto Vinculados"),
                                          "FmVisProj");
    std::tie(m_gridRNC, m_rncs) = grade(m_editor.Pagina(QStringLiteral("TabRNC")),
                                        m_editor.Espaco(QStringLiteral("TabRNC"), cadastro::Lugar::Ocupa), "DBGridRNC", "DtRNC",
                                        QStringLiteral("RNCs"), "FmRNC");
    connect(m_grid6, &QTableView::doubleClicked, this, &LinhasFicha::DBGrid6_DblClick);
    connect(m_grid5, &QTableView::doubleClicked, this, &LinhasFicha::DBGrid5_DblClick);
    connect(m_gridRNC, &QTableView::doubleClicked, this, &LinhasFicha::DBGridRNC_DblClick);
    // Rows of the project that roots the sheet, silver as its components in the aggregates list.
    m_projetos->DefineCorLinha([this](int linha) {
        // The flag is tested first because AtualizaProj adds the ULTIMO_PROJETO column only when
        // it is on. It is read each time a row is coloured, so the value that Inicializa loads
        // later is the one that counts.
        if (m_mosFichaAG && RetornaNumero(m_projetos->Valor(linha, QStringLiteral("ULTIMO_PROJETO"))) == 1)
            return QColor(192, 192, 192);
        return QColor();
    });
}

void LinhasFicha::LigaPaineis()
{
    for (int i = 0; i < kTipos; ++i) {
        const Tipo t = static_cast<Tipo>(i);
        GabaritoView* p = m_listas[i]->painel;
        // Cancelar is a reference that the panel reads after the signal returns, so the slot must
        // answer before control goes back to the panel. The false marks the template panel, as
        // opposed to the formula panels connected below with true.
        connect(p, &GabaritoView::ValidaGravar, this,
                [this, t](bool& Cancelar, const GabaritoView::Objetos&) { PainelValida(t, false, Cancelar); });
        connect(p, &GabaritoView::AposInserir, this, [this, t] { PainelGravou(t, false, true); });
        connect(p, &GabaritoView::AposSalvar, this, [this, t] { PainelGravou(t, false, false); });
    }
    // Asked before the insert, so that the chosen hour value is already in the hidden boxes when
    // the line is written.
    connect(m_listas[PT]->painel, &GabaritoView::AntesInserir, this, &LinhasFicha::EscolheValorPostoNovo);
    for (auto [f, t] : {std::make_pair(m_fmlMP.data(), MP), std::make_pair(m_fmlAgre.data(), AG)}) {
        const Tipo tipo = t;
        connect(f, &CtrlFormula::ValidaGravar, this,
                [this, tipo](bool& Cancelar) { PainelValida(tipo, true, Cancelar); });
        connect(f, &CtrlFormula::AposInserir, this, [this, tipo] { PainelGravou(tipo, true, true); });
        connect(f, &CtrlFormula::AposSalvar, this, [this, tipo] { PainelGravou(tipo, true, false); });
    }
}

// ---- Set-ups -----------------------------------------------------------------------------------

void LinhasFicha::Inicializa()
{
    DBFunc& db = Banco();
    try {
        // The value column is a column of CadPro named by a setting: only a real one is used.
        const QString valor = RuntimeVB::TextoDe(LeParametroTez(db.Contexto(), QStringLiteral("CampoValorAgregado"),
                                                                QStringLiteral("Avista")))
                                  .trimmed();
        // The fallback is assigned before the checks, so a setting that is no plain identifier,
        // such as one with a space, or that names no column of CadPro leaves it in force. The
        // check matters because a column name cannot be a bound value and becomes part of the
        // lookup queries.
        m_colunaValor = QStringLiteral("Avista");
        static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (nome.match(valor).hasMatch() && db.CampoExiste(QStringLiteral("CadPro"), valor))
            m_colunaValor = valor;
        m_intervalo = RetornaNumero(
            LeParametroTez(db.Contexto(), QStringLiteral("IntervaloPostosFicha"), QStringLiteral("1")));
        // A step of zero would give each operation the same order in RemontaOrdem and make the
        // shifts of GravaOrdem move nothing.
        if (m_intervalo == 0)
            m_intervalo = 1;
        // On unless the setting says otherwise, unlike the two flags below it. It decides whether
        // a double click on the description swaps the workstation or opens its record.
        m_trocaPostoGrid = LigadoLinhas(m_ctx, "FichaTrocaPostoGrid", QStringLiteral("1"));
        m_mosFichaAG = LigadoLinhas(m_ctx, "MosFichaAG");
        m_somenteAgregados = LigadoLinhas(m_ctx, "FichaSomenteAgregados");
    } catch (...) {
        Reporta(QStringLiteral("Inicializa"));
    }
    // The lookups open after the settings: Add_MP and AbreProdutos write m_colunaValor into their
    // queries, and AddAgre looks at m_somenteAgregados.
    Add_MP();
    AddAgre();
    addPosto();
    AddTrat();
    AddIN();
    for (int i = 0; i < kTipos; ++i) {
        Lista& l = *m_listas[i];
        l.opcoes->Inicializa(l.grade, l.modelo, QString(), ConsultaLista(l.tipo));
        l.opcoes->setAutoSave(true);
        // Operations and outside services cannot be sorted by the user. The row order of the
        // operations carries meaning, since it is the order of execution that the Up and Dn
        // buttons change.
        l.opcoes->setOrdena(l.tipo == MP || l.tipo == AG || l.tipo == IN);
        // Someone who may not change the sheet gets the template panels disabled here. The formula
        // panels are not covered by this, which is why PainelValida checks the permission for
        // them.
        if (!m_editor.PodeAlterar())
            l.painel->setEnabled(false);
    }
    // The colour rule of the aggregates is a function without captures that receives only the
    // model, so the flag travels in the model's state.
    m_listas[AG]->modelo->Estado.insert(QStringLiteral("MosFichaAG"), m_mosFichaAG);
    // Without the product type's description in the query its column is not shown.
    m_listas[AG]->bloco->OcultaColuna(QStringLiteral("TipoProduto"), m_somenteAgregados);
    // The dies button only where dies exist as a product type.
    const bool matrizes = RetornaNumero(db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadtipopro"
                                                                        " WHERE codigo = 14"))
                                            .ValorOuLanca())
        > 0;
    // Found by the name given in MontaPaginas, which must therefore not change on its own.
    m_editor.Janela().findChild<QPushButton*>(QStringLiteral("CmdMatrizes"))->setVisible(matrizes);
}

// Opens the workstation lookup with one of two queries. Inactive workstations are left out of
// both, and a null flag counts as active.
void LinhasFicha::addPosto()
{
    try {
        DBFunc& db = Banco();
        const bool semExp = LigadoLinhas(m_ctx, "FichaPTsemEXP");
        QString sql;
        // For this company number the workstations are those marked with MosOrc, and neither the
        // FichaPTsemEXP setting nor the user's company narrows them.
        if (RetornaNumero(LeParametro(db.Contexto(), QStringLiteral("Empresa"), QStringLiteral("0"))) == 21) {
            sql = QStringLiteral("Select p.Codigo, p.Descricao, p.Custo, g.Descricao as Grupo From CadPosto p"
                                 " Left Join CadGruMaq g On g.Codigo = p.Tipo"
                                 " Where coalesce(p.Inativo, 0) = 0 And p.MosOrc = 1 Order By p.Descricao");
        } else {
            // With the setting on, the group's description is not selected, but the join below
            // stays because the filter needs the group's type.
            sql = semExp
                ? QStringLiteral("Select p.Codigo, p.Descricao, p.Custo From CadPosto p")
                : QStringLiteral("Select p.Codigo, p.Descricao, p.Custo, g.Descricao as Grupo From CadPosto p");
            sql += QStringLiteral(" Left Join CadGruMaq g On g.Codigo = p.Tipo Where coalesce(p.Inativo, 0) = 0");
            // The coalesce keeps workstations without a group: a null type would make the NOT IN
            // test null and drop them, while 0 passes it.
            if (semExp)
                sql += QStringLiteral(" And coalesce(g.Tipo, 0) Not In (1, 2, 3)");
            // Zero means that the user is not bound to one company, so no condition is added.
            const qint32 empresa = m_editor.EmpresaUsuario();
            if (empresa != 0)
                sql += QStringLiteral(" And p.Empresa = ") + db.LiteralInteiro(empresa);
            sql += QStringLiteral(" Order By p.Descricao");
        }
        CtrlText* c = m_listas[PT]->lookup;
        // Two columns are shown, yet the query must go on selecting Custo: PostoMudou reads it
        // from the picked row.
        c->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1200),
                          ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 5300)});
        c->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    } catch (...) {
        Reporta(QStringLiteral("addPosto"));
    }
}

// Opens the raw material lookup together with its group tree. The two are narrowed separately: the
// tree follows the root path whenever there is one, the products do so only under the
// MostrarEmBuscas setting.
void LinhasFicha::Add_MP()
{
    try {
        DBFunc& db = Banco();
        const bool buscas = LigadoLinhas(m_ctx, "MostrarEmBuscas");
        const bool ativos = LigadoLinhas(m_ctx, "NaoUsarInativos");
        // The tree of the first group of raw materials, when it has a path.
        const QString raiz = RuntimeVB::TextoDe(
            db.ConsultaValor(QStringLiteral("SELECT hierarquia FROM cadgruh WHERE tipo = 1 ORDER BY id_gru LIMIT 1"))
                .ValorOuLanca());
        QString sql = QStringLiteral(
            "Select p.Codigo, p.Descricao, p.Coeficiente, p.Formato, Case trim(coalesce(p.Formato::text, ''))"
            " When '1' Then 'Perfil(Comprimento)' When '2' Then 'Chapa(Area)' When '3' Then 'Perfil Diametro(Peso)'"
            " When '4' Then 'Perfil(Peso)' When '5' Then 'Bloco(Peso)' Else 'Chapa(Peso)' End as n_formato,"
            " p.Largura, p.Comprimento, p.Altura, p.");
        // PostgreSQL stores names created without quotes in lower case, hence toLower before the
        // column's name is made an identifier.
        sql += DBFunc::Identificador(m_colunaValor.toLower())
            + QStringLiteral(", h.Hierarquia From CadPro p Left Join CadGruH h On h.ID_Gru = p.GrupoH"
                             " Where p.TipoProduto = 1");
        if (buscas) {
            sql += QStringLiteral(" And coalesce(p.MostrarEmBuscas, 0) <> 0");
            // Products without a group have a null path, so this condition leaves them out too.
            // With no root path the condition is not added at all, and the products stay limited
            // by the search flag alone.
            if (!raiz.isEmpty())
                sql += QStringLiteral(" And starts_with(h.Hierarquia::text, ") + db.LiteralTexto(raiz)
                    + QStringLiteral(")");
        }
        if (ativos)
            sql += QStringLiteral(" And coalesce(p.Inativo, 0) = 0");
        sql += QStringLiteral(" Order By p.Descricao");
        QString arvore = QStringLiteral("Select ID_Gru, Pai, Hierarquia, Descricao From CadGruH");
        if (!raiz.isEmpty())
            arvore += QStringLiteral(" Where starts_with(Hierarquia::text, ") + db.LiteralTexto(raiz)
                + QStringLiteral(")");
        CtrlText* c = m_listas[MP]->lookup;
        // The columns marked false stay out of sight but are still loaded with the picked row,
        // which makes shape and dimensions available without another query. The value column takes
        // its name from the setting, as in the SELECT above.
        c->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1000),
                          ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 3500),
                          ClsColuna(QStringLiteral("Coeficiente"), QStringLiteral("Coef."), 500),
                          ClsColuna(QStringLiteral("Formato"), QString(), 0, false),
                          ClsColuna(QStringLiteral("n_formato"), QStringLiteral("Formato")),
                          ClsColuna(QStringLiteral("Comprimento"), QString(), 0, false),
                          ClsColuna(QStringLiteral("Largura"), QString(), 0, false),
                          ClsColuna(QStringLiteral("Altura"), QString(), 0, false),
                          ClsColuna(m_colunaValor, QStringLiteral("Valor")),
                          ClsColuna(QStringLiteral("Hierarquia"), QString(), 0, false)});
        c->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"),
                QStringLiteral("Descricao"), arvore);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("CtrlMP_AposMontarCampos"), &Banco());
    }
}

void LinhasFicha::AbreProdutos(Tipo tipo, const QString& outras, const QString& tipos, std::vector<ClsColuna> colunas)
{
    // The products of the kinds listed with their value column and group path, in the product
    // group tree; only the ones shown in searches and the active ones where the settings say so.
    DBFunc& db = Banco();
    // outras and tipos are pasted in as they come. outras must end with a comma or be empty, and
    // tipos must be a comma list of numbers, which the callers ensure with fixed texts or with
    // ListaTipos.
    QString sql = QStringLiteral("Select p.Codigo, p.Descricao, ") + outras + QStringLiteral("p.")
        + DBFunc::Identificador(m_colunaValor.toLower())
        + QStringLiteral(", h.Hierarquia From CadPro p Left Join CadGruH h On h.ID_Gru = p.GrupoH"
                         " Where p.TipoProduto In (")
        + tipos + QLatin1Char(')');
    if (LigadoLinhas(m_ctx, "MostrarEmBuscas"))
        sql += QStringLiteral(" And coalesce(p.MostrarEmBuscas, 0) <> 0");
    if (LigadoLinhas(m_ctx, "NaoUsarInativos"))
        sql += QStringLiteral(" And coalesce(p.Inativo, 0) = 0");
    sql += QStringLiteral(" Order By p.Descricao");
    // Added after the caller's own columns, so each product lookup ends with the value and the
    // hidden group path that places a product in the tree.
    colunas.push_back(ClsColuna(m_colunaValor, QStringLiteral("Valor")));
    colunas.push_back(ClsColuna(QStringLiteral("Hierarquia"), QString(), 0, false));
    CtrlText* c = m_listas[tipo]->lookup;
    c->DefineColunas(std::move(colunas));
    c->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
            QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"),
            QStringLiteral("Select ID_Gru, Pai, Hierarquia, Descricao From CadGruH"));
}

void LinhasFicha::AddAgre()
{
    try {
        QString tipos = QStringLiteral("2");
        // Type 2 alone when the sheet takes only aggregates. Otherwise the setting's list is used:
        // "2, 3,x" gives types 2 and 3, and a list with no number in it falls back to the four
        // types below, because an empty IN list is not valid SQL.
        if (!m_somenteAgregados && !LigadoLinhas(m_ctx, "FichaSomenteAgregados")) {
            tipos = ListaTipos(
                RuntimeVB::TextoDe(LeParametroTez(m_ctx, QStringLiteral("TipoProFichaAgre"), QString())));
            if (tipos.isEmpty())
                tipos = QStringLiteral("2,3,6,11");
        }
        AbreProdutos(AG, QStringLiteral("p.Ref, p.Saldo, "), tipos,
                     {ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1000),
                      ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4740),
                      ClsColuna(QStringLiteral("Ref"), QStringLiteral("Referencia"), 1000)});
    } catch (...) {
        Reporta(QStringLiteral("AddAgre"));
    }
}

void LinhasFicha::AddIN()
{
    try {
        // No extra columns are selected here. The setting narrows the supplies to type 4; without
        // it several product types are offered.
        AbreProdutos(IN, QString(),
                     LigadoLinhas(m_ctx, "SomenteInsumoFicha") ? QStringLiteral("4") : QStringLiteral("1,2,3,4,6,11"),
                     {ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1000),
                      ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4740)});
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("CtrlIn_AposMontarCampos"), &Banco());
    }
}

void LinhasFicha::AddTrat()
{
    try {
        CtrlText* c = m_listas[TT]->lookup;
        c->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código")),
                          ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4900),
                          ClsColuna(QStringLiteral("Unidade"), QStringLiteral("Unidade"), 750),
                          ClsColuna(QStringLiteral("ValorVenda"), QStringLiteral("Valor"))});
        c->Abre(QStringLiteral("Select Codigo, Descricao, Unidade, ValorVenda From CadTrat Order By Descricao"),
                &Banco(), QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    } catch (...) {
        Reporta(QStringLiteral("AddTrat"));
    }
}

// ---- Lists -------------------------------------------------------------------------------------

QString LinhasFicha::ConsultaLista(Tipo tipo) const
{
    // Tied lines show their operation's workstation and order.
    const QString operacao = QStringLiteral(" Left Join VW_FICHA_PT v On v.Auto = i.AutoItemPT"
                                            " Left Join CadPosto ps On ps.Codigo = v.Par1");
    // Each query must bring the key as Auto, since selection, saving and deletion read it from the
    // current row. The @@filtro mark stands for the sheet's number. The operation joins are left
    // joins, so lines that are not tied still appear, with those columns empty.
    switch (tipo) {
    case PT:
        // Operations without an order number come first and ties are settled by key. RemontaOrdem
        // reads them in this same order, so renumbering keeps the sequence the user sees.
        return QStringLiteral(
            "Select i.Par10, p.Descricao, FormataTempo(i.Par6) as Tempo, i.Par6 as Minutos, i.Par7 as Valor, i.Auto,"
            " i.Par1, g.Descricao as Grupo, i.NaoTrocarPosto, i.AlteraMat From CadItemOrc i"
            " Left Join CadPosto p On p.Codigo = i.Par1 Left Join CadGruMaq g On g.Codigo = p.Tipo"
            " Where i.Tipo = 'PT' And i.NrOrc = @@filtro Order By i.Par10 NULLS FIRST, i.Auto");
    case MP:
        return QStringLiteral("Select i.Par1, p.Descricao, i.Par3, i.Par4, i.Par5, i.Par6, i.Par7, i.Auto, i.Par2,"
                              " ps.Descricao as Operacao, v.Par10 as Ordem From CadItemOrc i"
                              " Left Join CadPro p On p.Codigo = i.Par1")
            + operacao + QStringLiteral(" Where i.Tipo = 'MP' And i.NrOrc = @@filtro Order By i.Auto");
    case TT:
        return QStringLiteral("Select t.Descricao, i.Par3, i.Par4, i.Par5, i.Par6, i.Par7, i.Auto, i.Par2, i.EnviaSemi"
                              " From CadItemOrc i Left Join CadTrat t On t.Codigo = i.Par2"
                              " Where i.Tipo = 'TT' And i.NrOrc = @@filtro Order By i.Auto");
    case AG: {
        // The product type's description is left out when only aggregates are listed, as they then
        // share one type; Inicializa hides the column in the same case.
        const bool tipoProduto = !m_somenteAgregados;
        QString sql = QStringLiteral("Select p.Codigo, p.Ref, p.Descricao, p.Unidade, i.Par3 as Qtd, i.Par8 as VlrUnit,"
                                     " i.Par7 as Valor, i.Tipo, i.Auto, ps.Descricao as Posto, v.Par10 as Ordem");
        if (tipoProduto)
            sql += QStringLiteral(", tp.Descricao as TipoProduto");
        sql += QStringLiteral(" From CadItemOrc i Left Join CadPro p On p.Codigo = i.Par1") + operacao;
        if (tipoProduto)
            sql += QStringLiteral(" Left Join CadTipoPro tp On tp.Codigo = p.TipoProduto");
        sql += QStringLiteral(" Where i.Tipo = 'AG' And i.NrOrc = @@filtro");
        if (tipoProduto && m_mosFichaAG) {
            // The components of the sheet's most recent project, after the sheet's own lines.
            sql = QStringLiteral("Select * From (") + sql
                + QStringLiteral(
                      " Union All Select p.Codigo, p.Ref, p.Descricao, p.Unidade, c.Quant, f.ValorNeg,"
                      " c.Quant * f.ValorNeg, 'PJ', c.Id_ProOrc, ps.Descricao, v.Par10, tp.Descricao"
                      " From CadProjetoOrc c Join CadFicha f On f.NrOrc = c.NrOrc"
                      " Left Join CadPro p On p.Codigo = f.CodPro Left Join CadTipoPro tp On tp.Codigo = p.TipoProduto"
                      " Left Join VW_FICHA_PT v On v.Auto = c.AutoItemPT Left Join CadPosto ps On ps.Codigo = v.Par1"
                      " Where c.Pai = (Select r.Id_ProOrc From CadProjetoOrc r Where r.NrOrc = @@filtro And r.Pai = 0"
                      " Order By r.ID_Projeto Desc Limit 1)) u Order By (u.Tipo = 'PJ'), u.Auto");
        } else {
            sql += QStringLiteral(" Order By i.Auto");
        }
        return sql;
    }
    case IN:
        // Supplies are not shown with an operation, so the two operation joins are left out.
        return QStringLiteral("Select p.Codigo, p.Ref, p.Descricao, p.Unidade, i.Par3 as Qtd, i.Par8 as VlrUnit,"
                              " i.Par7 as Valor, i.Auto From CadItemOrc i Left Join CadPro p On p.Codigo = i.Par1"
                              " Where i.Tipo = 'IN' And i.NrOrc = @@filtro Order By i.Auto");
    }
    return QString();
}

namespace {

// A column of a list as its layout gives it: caption, width in twips, alignment (0 default,
// 1 left, 2 right, 3 centre), hidden, a pattern of the regional formatting.
struct ColunaFicha {
    // Must match an alias of the kind's query in ConsultaLista. A field that the query does not
    // bring, such as TipoProduto when it is left out, is skipped by ArrumaGrid.
    const char* campo;
    const char* rotulo;
    // Zero leaves the width as the grid has it.
    int largura;
    int alinhamento;
    bool oculta;
    // Null gives an empty pattern in the block's column.
    const char* formato;
};

// clang-format off
const std::vector<ColunaFicha> kColunas[LinhasFicha::kTipos] = {
    {{"Par10", "Ordem", 750, 2, false, nullptr}, {"Descricao", "Posto de Trabalho", 5000, 1, false, nullptr},
     {"Tempo", "", 700, 0, false, nullptr}, {"Minutos", "", 700, 0, false, nullptr},
     {"Valor", "Valor", 900, 2, false, nullptr}, {"Auto", "", 0, 0, true, nullptr}, {"Par1", "", 0, 0, true, nullptr},
     {"Grupo", "Grupo", 0, 0, false, nullptr}, {"NaoTrocarPosto", "Não Trocar Posto", 0, 0, false, nullptr},
     {"AlteraMat", "Altera Mat", 0, 0, false, nullptr}},
    {{"Par1", "Código", 900, 1, false, nullptr}, {"Descricao", "Item", 4000, 1, false, nullptr},
     {"Par3", "Esp.", 0, 0, false, nullptr}, {"Par4", "Larg.", 0, 0, false, "0.0"},
     {"Par5", "Com.", 0, 0, false, "0.0"}, {"Par6", "KG", 0, 0, false, "0.000"},
     {"Par7", "Valor", 800, 2, false, nullptr}, {"Auto", "", 0, 0, true, nullptr}, {"Par2", "", 0, 0, true, nullptr},
     {"Operacao", "Operação", 1200, 0, false, nullptr}, {"Ordem", "Ordem", 800, 0, false, nullptr}},
    {{"Descricao", "Serviço", 5000, 1, false, nullptr}, {"Par3", "Larg.", 0, 0, false, nullptr},
     {"Par4", "Com.", 0, 0, false, nullptr}, {"Par5", "Nr.S.", 0, 0, false, nullptr},
     {"Par6", "Area", 0, 0, false, nullptr}, {"Par7", "Valor", 800, 2, false, nullptr},
     {"Auto", "", 0, 0, true, nullptr}, {"Par2", "", 0, 0, true, nullptr},
     {"EnviaSemi", "Enviar Semi-Acabado", 0, 0, false, nullptr}},
    {{"Codigo", "Código", 900, 0, false, nullptr}, {"Ref", "Ref.", 900, 0, false, nullptr},
     {"Descricao", "Item", 5000, 0, false, nullptr}, {"Unidade", "Un.", 500, 3, false, nullptr},
     {"Qtd", "Qtd", 500, 2, false, nullptr}, {"VlrUnit", "Vlr Unit.", 800, 2, false, nullptr},
     {"Valor", "Valor", 800, 2, false, nullptr}, {"Tipo", "", 0, 0, true, nullptr}, {"Auto", "", 0, 0, true, nullptr},
     {"Posto", "Operação", 1000, 0, false, nullptr}, {"Ordem", "Ordem", 800, 0, false, nullptr},
     {"TipoProduto", "Tipo Produto", 1500, 0, false, nullptr}},
    {{"Codigo", "Código", 900, 0, false, nullptr}, {"Ref", "Ref.", 900, 0, false, nullptr},
     {"Descricao", "Item", 5500, 0, false, nullptr}, {"Unidade", "Un.", 500, 3, false, nullptr},
     {"Qtd", "Qtd", 500, 2, false, nullptr}, {"VlrUnit", "Vlr Unit.", 800, 2, false, nullptr},
     {"Valor", "Valor", 800, 2, false, nullptr}, {"Auto", "", 0, 0, true, nullptr}},
};
// clang-format on

// The cells a clerk types into: the order and the two flags of an operation, the semi-finished
// flag of an outside service.
bool EditavelNaFicha(LinhasFicha::Tipo tipo, const QString& campo)
{
    // Tabela gives just these columns a database field to write to, so this test decides which
    // cells reach Linhas_GravaCelula. A new editable cell has to be added here and handled there.
    if (tipo == LinhasFicha::PT)
        return campo == QLatin1String("Par10") || campo == QLatin1String("NaoTrocarPosto")
            || campo == QLatin1String("AlteraMat");
    return tipo == LinhasFicha::TT && campo == QLatin1String("EnviaSemi");
}

} // namespace

cadastro::Linhas LinhasFicha::Tabela(Tipo tipo)
{
    using namespace cadastro;
    // Turns the constant tables into the definition that BlocoLinhas works from. It is called once
    // for each kind, while the pages are being built, so it cannot depend on settings: Inicializa
    // reads those later.
    const Especie& e = kEspecies[tipo];
    Linhas d{
        .nome = QLatin1String(e.grade),
        .tabela = QStringLiteral("CadItemOrc"),
        .chave = QStringLiteral("Auto"),
        .editor = EditorLinhas::Painel,
        .opcoes = QLatin1String(kGridOptions[tipo]),
        .linhasVisiveis = 4,
        .semExclusao = true, // the kind's own delete, with its dependents (ExcluiLinhas)
        .pagina = 0,
        .selecionaLinhas = true,
        .duploCliqueEdita = false,
        .ordena = tipo == MP || tipo == AG || tipo == IN,
        .painelAntes = true,
        .modelo = [](const Linhas& def, QObject* pai) -> ModeloBlocoLinhas* { return new ModeloLinhas(def, pai); },
    };
    for (const ColunaFicha& c : kColunas[tipo]) {
        const QString campo = QLatin1String(c.campo);
        const bool editavel = EditavelNaFicha(tipo, campo);
        // An editable cell is a tick box unless it is the order number, which is typed.
        const bool marca = editavel && campo != QLatin1String("Par10");
        Qt::Alignment alinhamento = {};
        if (c.alinhamento == 1)
            alinhamento = Qt::AlignLeft;
        else if (c.alinhamento == 2)
            alinhamento = Qt::AlignRight;
        else if (c.alinhamento == 3)
            alinhamento = Qt::AlignHCenter;
        // An editable column carries its field name and is read as a number, which is what lets
        // Linhas_AntesCelula refuse a typed order that is not one. The other columns leave the
        // field empty.
        d.colunas.push_back({.alias = campo,
                             .legenda = QString::fromUtf8(c.rotulo),
                             .campo = editavel ? campo : QString(),
                             .formato = editavel ? FormatoLinha::Numero : FormatoLinha::Texto,
                             .oculta = c.oculta,
                             .aplicaValor = false,
                             .padrao = c.formato ? QLatin1String(c.formato) : QString(),
                             .marca = marca,
                             .alinhamento = alinhamento});
    }
    if (tipo == AG)
        // Project components of the sheet's project, silver, as the editor shows them.
        d.cores = {{.coluna = {},
                    .se = [](const ModeloBlocoLinhas& m, int l) {
                        // The state is read when a row is coloured, so the flag that Inicializa
                        // stores after this table is built is the one used.
                        return m.Estado.value(QStringLiteral("MosFichaAG")).toBool()
                            && RuntimeVB::TextoDe(m.Valor(l, QStringLiteral("Tipo")))
                                    .compare(QLatin1String("PJ"), Qt::CaseInsensitive)
                            == 0;
                    },
                    .fundo = QColor(192, 192, 192),
                    .texto = QColor(Qt::black)}};
    return d;
}

LinhasFicha::Tipo LinhasFicha::TipoDoBloco(const QString& bloco) const
{
    // Compares with the names Tabela gave the blocks. A name that is not found counts as PT.
    for (int i = 0; i < kTipos; ++i)
        if (bloco == QLatin1String(kEspecies[i].grade))
            return static_cast<Tipo>(i);
    return PT;
}

void LinhasFicha::ArrumaGrid(Tipo tipo)
{
    static const char* const kRotinas[] = {"ArrumaGridPT", "ArrumaGridMP", "ArrumaGridTrat", "ArrumaGridAgre",
                                           "ArrumaGridIN"};
    // The captions, hidden columns and locks are the block's table; the widths the list starts with.
    try {
        Lista& l = *m_listas[tipo];
        // Runs over the table and not over the grid, so a column missing from the query is passed
        // over and one with no width in the table keeps what it has.
        for (const ColunaFicha& c : kColunas[tipo]) {
            const int coluna = l.modelo->Coluna(QLatin1String(c.campo));
            if (coluna >= 0 && c.largura > 0)
                l.grade->setColumnWidth(coluna, PixelsDeTwips(c.largura));
        }
        // EnviaSemi has no width in the table and a long caption, so it is fitted to its contents.
        if (tipo == TT) {
            const int c = l.modelo->Coluna(QStringLiteral("EnviaSemi"));
            if (c >= 0)
                l.grade->resizeColumnToContents(c);
        }
    } catch (...) {
        Reporta(QLatin1String(kRotinas[tipo]));
    }
}

// Rereads one list for the current sheet. mostra asks for the row hook even when the same line
// stays current; without it the hook runs only if the reading changed the row.
void LinhasFicha::Atualiza(Tipo tipo, const QVariant& manter, bool mostra)
{
    Lista& l = *m_listas[tipo];
    // The remembered line, when it is still there, else the first; a read that leaves the same
    // line current is no change of row, and its row hook runs after the category cost.
    m_lendo = tipo;
    // While m_lendo holds this kind, Linhas_LinhaMudou only sets this flag. After a save that
    // keeps the line current it stays false and the hook does not run; after the current line is
    // deleted it becomes true and the hook runs once, after the cost.
    m_mudouNaLeitura = false;
    // The sheet's number is given again before each reading, because the editor may have moved to
    // another sheet since the last one.
    l.bloco->DefineMestre(NrOrc());
    l.bloco->RecarregaNa(manter);
    // No kind has this number, so later row changes go straight to LinhaMudou again.
    m_lendo = -1;
    m_editor.CustoMudou(tipo);
    // Even when the hook is held back, the operations list has to refresh the labels, as the
    // operation's description may have changed while its row stayed the same.
    if (mostra || m_mudouNaLeitura)
        LinhaMudou(tipo);
    else if (tipo == PT)
        AtualizaOperacao();
}

void LinhasFicha::AtualizaPosto()
{
    Atualiza(PT);
}
void LinhasFicha::AtualizaMP()
{
    Atualiza(MP);
}
void LinhasFicha::AtualizaTrat()
{
    Atualiza(TT);
}
void LinhasFicha::AtualizaAgre()
{
    Atualiza(AG);
}
void LinhasFicha::AtualizaIN()
{
    Atualiza(IN);
}

// Reads the lists of the five kinds again after a change in one, because a line's operation, order
// and values show up in more than one list. Only the changed kind receives a key to return to, and
// the row hooks run just where the row really changed.
void LinhasFicha::AtualizaLinhas(Tipo manterTipo, const QVariant& manter)
{
    for (int i = 0; i < kTipos; ++i)
        Atualiza(static_cast<Tipo>(i), i == manterTipo ? manter : QVariant(), false);
}

void LinhasFicha::AtualizaTodas()
{
    // Rereads the five kinds, the files and the linked projects. The non-conformity requests are
    // not part of this and are loaded by AtualizaRNC on its own.
    for (int i = 0; i < kTipos; ++i)
        Atualiza(static_cast<Tipo>(i));
    AtualizaArq();
    AtualizaProj();
}

int LinhasFicha::LinhaAtual(Tipo tipo) const
{
    return m_listas[tipo]->bloco->LinhaAtual();
}

// Gives a null value when there is no current row, which lets VinculaItemPosto tell that there is
// no operation to tie to.
QVariant LinhasFicha::ValorAtual(Tipo tipo, const QString& campo) const
{
    const int linha = LinhaAtual(tipo);
    return linha < 0 ? QVariant() : m_listas[tipo]->modelo->Valor(linha, campo);
}

void LinhasFicha::PoeNaLinha(Tipo tipo, int linha)
{
    m_listas[tipo]->bloco->PoeNaLinha(linha);
}

void LinhasFicha::LinhaMudou(Tipo tipo)
{
    const bool temLinha = LinhaAtual(tipo) >= 0;
    // Done before the early return, so an emptied operations list sets the labels back to
    // "Nenhuma".
    if (tipo == PT)
        AtualizaOperacao();
    // The operations and materials hooks need a row; the others also run on an empty list.
    if ((tipo == PT || tipo == MP) && !temLinha)
        return;
    ExecutaHook(kEspecies[tipo].hookLinha, false);
}

void LinhasFicha::AtualizaOperacao()
{
    const int linha = LinhaAtual(PT);
    QString descricao = QStringLiteral("Nenhuma");
    if (linha >= 0)
        descricao = RuntimeVB::TextoDe(m_listas[PT]->modelo->Valor(linha, QStringLiteral("Descricao")));
    // A list can report a row before the labels exist, because MontaPaginas creates them after the
    // blocks.
    for (QLabel* l : m_lblOpe)
        if (l)
            l->setText(QStringLiteral("Operação: ") + descricao);
}

// ---- Hooks -------------------------------------------------------------------------------------

std::shared_ptr<ObjetoVB> LinhasFicha::ControleDados(Tipo tipo) const
{
    // Wraps the list's recordset as a data control for the scripts. The function runs when the
    // record is asked for and moves the cursor of the model's own recordset to the grid's current
    // row, so a script reads the line the user sees. A list that was never loaded gives an empty
    // recordset, not null.
    return std::make_shared<ControleDadosVB>([this, tipo]() -> RecordsetPtr {
        RecordsetPtr rs = m_listas[tipo]->modelo->Dados();
        if (!rs)
            return std::make_shared<Recordset>(QVector<Recordset::Campo>{}, QVector<QVector<QVariant>>{});
        const int linha = LinhaAtual(tipo);
        // Recordset positions start at 1 and grid rows at 0, so row 0 becomes position 1.
        if (linha >= 0)
            rs->SetAbsolutePosition(linha + 1);
        else if (rs->RecordCount() > 0) {
            // With rows but no current one, the cursor is moved past the last record, so a script
            // finds the end of the data and not some line the user did not select.
            rs->MoveLast();
            rs->MoveNext();
        }
        return rs;
    });
}

ObjetosGancho LinhasFicha::ControlesDados() const
{
    // Each hook receives the data of the five lists, whichever list raised it, under the names
    // held in kEspecies.
    ObjetosGancho dados;
    for (int i = 0; i < kTipos; ++i)
        dados.push_back({QLatin1String(kEspecies[i].controle), ControleDados(static_cast<Tipo>(i))});
    return dados;
}

void LinhasFicha::ExecutaHook(int id, bool completo)
{
    // Ids below 25 receive the functions whatever completo says: hook 2, which LinhaMudou runs
    // with false, still gets them. From 25 upward, as with hook 64, completo decides.
    ExecutaGancho(m_ctx, id, {.tela = &m_editor.Janela(), .extras = ControlesDados(), .funcoes = completo || id < 25});
}

// A new workstation brings its standard hour value, and an empty code brings zero.
// EscolheValorPostoNovo may replace that value when the line is inserted.
void LinhasFicha::PostoMudou()
{
    CtrlText* c = m_listas[PT]->lookup;
    if (c->Codigo().isEmpty())
        m_textPTVlr->setText(QStringLiteral("0,00"));
    else
        m_textPTVlr->setText(
            RuntimeVB::Format(RetornaNumero(c->Campo(QStringLiteral("Custo"))), QStringLiteral("#,##0.00")));
    // The key belongs to a cost row of the workstation picked before, so it is dropped before the
    // hook runs and can read the boxes.
    m_textPTAuto->clear();
    ExecutaHook(4);
}

// ---- Panels ------------------------------------------------------------------------------------

void LinhasFicha::PainelValida(Tipo tipo, bool formula, bool& Cancel)
{
    // The template panels are already disabled for someone who may not change the sheet, so the
    // permission is tested for the formula panels only. The approved-project check applies to
    // both. The size of the numbers is checked in the template panels alone, as it works on their
    // answers.
    if (formula && !m_editor.PodeAlterar()) {
        Informa(kLinhasSemPermissao);
        Cancel = true;
        return;
    }
    if (!m_editor.ValidaProjetoAprovado()) {
        Cancel = true;
        return;
    }
    if (!formula && !NumerosCabemNaFicha(*m_listas[tipo]->painel))
        Cancel = true;
}

bool LinhasFicha::NumerosCabemNaFicha(const GabaritoView& painel)
{
    // The sheet prices its lines in decimal, 18 digits in all: a number of a line past 15 digits
    // before the comma (a setup time typed with 23) would be stored and then overflow every sum
    // and price of the sheet.
    constexpr double kLimite = 1e15;
    DBFunc& db = Banco();
    try {
        // Blank answers and texts that are no number are passed over here, and so are columns that
        // are neither real nor decimal. The column's type comes from the table the panel writes
        // to, so the check follows the panel when that table changes.
        for (const GabaritoView::RespostaCampo& r : painel.RespostasGravadas()) {
            if (r.valor.trimmed().isEmpty() || !RuntimeVB::IsNumeric(r.valor))
                continue;
            const FormatoColuna f = db.FormatoDaColuna(painel.Tabela(), r.coluna);
            if (f.classe != FormatoColuna::Classe::Real && f.classe != FormatoColuna::Classe::Decimal)
                continue;
            // The limit itself is refused: 999,999,999,999,999 passes and 1,000,000,000,000,000
            // does not. The absolute value makes the rule the same for negative numbers.
            if (std::fabs(RetornaNumero(r.valor)) < kLimite)
                continue;
            Informa(QStringLiteral("O valor informado em %1 está fora do limite do campo (até 15 dígitos antes "
                                           "da vírgula).")
                                .arg(r.rotulo.isEmpty() ? f.rotulo : r.rotulo));
            // A hidden or disabled box cannot take the focus, so the message alone tells the user
            // which field it is.
            if (r.editor->isVisible() && r.editor->isEnabled())
                r.editor->setFocus();
            return false;
        }
    } catch (...) {
        // When the check itself fails the answer is no, so the save is cancelled instead of going
        // through unchecked.
        Reporta(QStringLiteral("NumerosCabemNaFicha"));
        return false;
    }
    return true;
}

void LinhasFicha::PainelGravou(Tipo tipo, bool formula, bool inserido)
{
    // Common end of each insert or save made in a panel. The tie to the operation comes first, so
    // the reload further down already shows it, and the sheet's total comes last, after the lists
    // have passed on their new costs.
    Lista& l = *m_listas[tipo];
    // Only a new material or aggregate is tied. Saving an existing line keeps the tie it has, or
    // its lack of one.
    if (inserido && (tipo == MP || tipo == AG)) {
        qint32 chave = 0;
        bool componente = false;
        if (formula) {
            chave = (tipo == MP ? m_fmlMP : m_fmlAgre)->Auto();
        } else {
            // The aggregates panel can also write a project component. The table it works on tells
            // which key AutoItem returned and so which table VinculaItemPosto has to update.
            chave = l.painel->AutoItem();
            componente = tipo == AG
                && l.painel->Tabela().compare(QLatin1String("CadProjetoOrc"), Qt::CaseInsensitive) == 0;
        }
        VinculaItemPosto(chave, componente);
    }
    if (!formula)
        l.painel->Atualiza();
    // The lookup gets the focus and is emptied, ready for the next item to be typed.
    l.lookup->setFocus();
    l.lookup->Clear();
    // An insert ends on the last row of its list, while a save returns to the line that was
    // current.
    if (inserido)
        AposInserirItem(kEspecies[tipo].hookGravou);
    else
        AposSalvarItem(kEspecies[tipo].hookGravou, true);
    m_editor.TotalGeral();
}

// Lets the user pick one of the hour values registered for a workstation. It returns false without
// opening the list when there are none, and also when nothing was chosen; custo and chave are left
// untouched in both cases.
bool LinhasFicha::EscolheValorPosto(const QString& posto, QString& custo, QString& chave)
{
    DBFunc& db = Banco();
    const qint64 n = static_cast<qint64>(RetornaNumero(
        db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpostoval WHERE posto = ?"), {posto}).ValorOuLanca()));
    if (n == 0)
        return false;
    FrmListar2 lista(m_ctx, &m_editor.Janela());
    lista.SQL = QStringLiteral("Select Descricao, Custo, Auto From CadPostoVal Where Posto = ") + db.LiteralTexto(posto)
        + QStringLiteral(" Order By Descricao");
    lista.Tabela = QStringLiteral("CADPOSTOVAL");
    lista.exec();
    // Both returned values have to be numbers, so a list closed without a choice is not taken for
    // a cost of zero.
    const bool escolheu = RuntimeVB::IsNumeric(lista.Retorno) && RuntimeVB::IsNumeric(lista.Retorno1);
    if (escolheu) {
        custo = lista.Retorno;
        chave = lista.Retorno1;
    }
    lista.Retorno.clear();
    lista.Retorno1.clear();
    return escolheu;
}

void LinhasFicha::EscolheValorPostoNovo()
{
    try {
        QString custo, chave;
        // Without a choice the boxes keep what PostoMudou put there: the workstation's standard
        // value and no key.
        if (EscolheValorPosto(m_listas[PT]->lookup->Codigo(), custo, chave)) {
            m_textPTVlr->setText(RuntimeVB::Format(RetornaNumero(custo), QStringLiteral("#,##0.00")));
            m_textPTAuto->setText(chave);
        }
    } catch (...) {
        Reporta(QStringLiteral("GbPosto_AntesInserir"));
    }
}

// ---- After insert and save ---------------------------------------------------------------------

void LinhasFicha::AposInserirItem(int hook)
{
    // The hook runs before the reload, so lines that a script adds or changes are already in the
    // lists that get read. Hooks 13 to 17 lead to the kind by subtracting 13, 14 giving MP, and
    // the last row of that list becomes current.
    ExecutaHook(hook);
    AtualizaLinhas();
    if (hook >= 13 && hook <= 17) {
        const Tipo tipo = static_cast<Tipo>(hook - 13);
        PoeNaLinha(tipo, m_listas[tipo]->modelo->rowCount() - 1);
    }
}

void LinhasFicha::AposSalvarItem(int hook, bool executaHook)
{
    // A number outside 13 to 17 counts as the operations list.
    const Tipo tipo = hook >= 13 && hook <= 17 ? static_cast<Tipo>(hook - 13) : PT;
    // Taken before the hook and the reload, since either of them can move the current row.
    const QVariant marca = ValorAtual(tipo, QStringLiteral("Auto"));
    // RemontaOrdem, SeqUpDn and Linhas_Gravou pass false: a change of order or of a flag is saved
    // without running the script of a saved line.
    if (executaHook)
        ExecutaHook(hook);
    DBFunc& db = Banco();
    try {
        // Stamps the sheet with the day and the user of the change. A failure here is reported,
        // but the lists are still read again, because the line itself has already been saved.
        const QDate hoje = db.Data().date();
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET dataultatu = ?, alteradoem = ?, alteradopor = ?"
                                           " WHERE nrorc = ?"),
                            {hoje, hoje, m_ctx.NomeUsuario, NrOrc()})
            .ValorOuLanca();
    } catch (...) {
        Reporta(QStringLiteral("AposSalvarItem"));
    }
    // The remembered line is made current again as its list is reloaded.
    AtualizaLinhas(tipo, marca);
}

void LinhasFicha::VinculaItemPosto(qint32 chave, bool componente)
{
    // With no current operation, or with no key from the panel, the new line simply stays untied.
    const QVariant operacao = ValorAtual(PT, QStringLiteral("Auto"));
    if (operacao.isNull() || chave == 0)
        return;
    try {
        // The test for null keeps a tie that the line already has, for example one written with
        // the line itself. The flag chooses between the component's key and the line's key, which
        // belong to different tables.
        Banco()
            .ExecutaInstrucao(componente ? QStringLiteral("UPDATE cadprojetoorc SET autoitempt = ? WHERE id_proorc = ?"
                                                          " AND autoitempt IS NULL")
                                         : QStringLiteral("UPDATE caditemorc SET autoitempt = ? WHERE auto = ?"
                                                          " AND autoitempt IS NULL"),
                              {static_cast<qint32>(RetornaNumero(operacao)), chave})
            .ValorOuLanca();
    } catch (...) {
        Reporta(QStringLiteral("VinculaItemPosto"));
    }
}

// ---- Deleting ----------------------------------------------------------------------------------

void LinhasFicha::GravaLogExclusaoItem(const QString& tipo, const QVariant& codigo)
{
    // Another type is left out of the log without an error.
    if (!QStringList{QStringLiteral("PT"), QStringLiteral("MP"), QStringLiteral("TT"), QStringLiteral("AG"),
                     QStringLiteral("IN")}
             .contains(tipo))
        return;
    const qint32 codAlt = GravaLogAlteracao(m_ctx, QStringLiteral("FrmFicha"), QString::number(NrOrc()));
    // A log header that was not created raises an error on purpose. ExcluiLinhas calls this inside
    // the line's transaction, so a line cannot disappear without its record in the log.
    if (codAlt == 0)
        throw ErroSistema(ErroSistema::DB_E_ERRORSINCOMMAND, QStringLiteral("CadAlt"));
    GravaLogAlteracaoCampo(m_ctx, codigo, QStringLiteral("EXCLUSÃO"), codAlt, tipo);
}

bool LinhasFicha::PodeMudar(bool avisa)
{
    // avisa governs the message about permission only; the approved-project check below is made in
    // either case.
    if (!m_editor.PodeAlterar()) {
        if (avisa)
            Informa(kLinhasSemPermissao);
        return false;
    }
    return m_editor.ValidaProjetoAprovado();
}

void LinhasFicha::ExcluiLinhas(Tipo tipo)
{
    const Especie& e = kEspecies[tipo];
    Lista& l = *m_listas[tipo];
    // The checks go from cheap to final: a current line, the right to change, then the user's
    // confirmation. Nothing has been written until they have passed.
    if (LinhaAtual(tipo) < 0) {
        Informa(QString::fromUtf8(e.selecione));
        return;
    }
    if (!PodeMudar(true))
        return;
    if (!Pergunta(QString::fromUtf8(e.pergunta)))
        return;
    // The rows in the order the user selected them (the current one when nothing is selected).
    QVector<int> linhas;
    for (const QModelIndex& i : l.grade->selectionModel()->selectedRows())
        linhas << i.row();
    if (linhas.isEmpty())
        linhas << LinhaAtual(tipo);
    struct Alvo {
        qint32 chave;
        QVariant codigo;
    };
    // Keys and codes are copied out of the model before the first DELETE, so the loop over the
    // database does not depend on row numbers. Project components are dropped here, and a
    // selection made only of them deletes nothing.
    QVector<Alvo> alvos;
    for (int linha : linhas) {
        if (tipo == AG
            && RuntimeVB::TextoDe(l.modelo->Valor(linha, QStringLiteral("Tipo")))
                    .compare(QLatin1String("PJ"), Qt::CaseInsensitive)
                == 0)
            continue; // project components are not the sheet's lines
        // The code that goes to the log: Par1 for operations and materials, Par2 for outside
        // services, and the product's code for aggregates and supplies.
        const char* campoCodigo = tipo == PT || tipo == MP ? "Par1" : tipo == TT ? "Par2" : "Codigo";
        QVariant codigo = l.modelo->Valor(linha, QLatin1String(campoCodigo));
        if (tipo == TT)
            codigo = CodigoInteiro(codigo);
        alvos.push_back({static_cast<qint32>(RetornaNumero(l.modelo->Valor(linha, QStringLiteral("Auto")))), codigo});
    }
    DBFunc& db = Banco();
    const qint32 nr = NrOrc();
    for (const Alvo& a : alvos) {
        // Each line with its links, untying and log is one unit: a failure leaves that line whole.
        try {
            // One transaction for each line, and the first error ends the loop. If the second of
            // three lines fails, the first stays deleted and the second and third stay on the
            // sheet.
            GuardaTransacao transacao(db);
            if (tipo == PT) {
                // The link rows have to go before the untying below. That UPDATE clears autoitempt
                // on the sheet's rows of any type, and afterwards the links could no longer be
                // found by their operation.
                db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = ? AND tipo = 'LK'"
                                                   " AND autoitempt = ?"),
                                    {nr, a.chave})
                    .ValorOuLanca();
                db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET autoitempt = NULL WHERE nrorc = ?"
                                                   " AND autoitempt = ?"),
                                    {nr, a.chave})
                    .ValorOuLanca();
                // There is no sheet number in this condition: the key of the operation is enough
                // to find the project components tied to it.
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadprojetoorc SET autoitempt = NULL WHERE autoitempt = ?"),
                                    {a.chave})
                    .ValorOuLanca();
            } else if (tipo != TT) {
                // For materials, aggregates and supplies the link rows point at the line through
                // codfor, with 'FT' in par1. Outside services skip this step.
                db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = ? AND tipo = 'LK'"
                                                   " AND par1 = 'FT' AND codfor = ?"),
                                    {nr, a.chave})
                    .ValorOuLanca();
            }
            // The sheet and the type are repeated beside the key, so a key that does not belong to
            // this list matches no row.
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ? AND nrorc = ? AND tipo = ?"),
                                {a.chave, nr, QLatin1String(e.tipo)})
                .ValorOuLanca();
            // Inside the transaction and before Confirma, so the deletion and its log entry stand
            // or fall together.
            GravaLogExclusaoItem(QLatin1String(e.tipo), a.codigo);
            transacao.Confirma();
        } catch (...) {
            Reporta(QString());
            break;
        }
    }
    // Runs once for the whole selection, after the loop, also when the loop stopped at an error.
    ExecutaGancho(m_ctx, e.hookExcluiu, {.tela = &m_editor.Janela(), .extras = ControlesDados(), .funcoes = false});
    Atualiza(tipo);
    if (tipo == PT) {
        // Tied lines now show no operation.
        Atualiza(MP);
        Atualiza(AG);
    }
    m_editor.TotalGeral();
    l.lookup->setFocus();
}

void LinhasFicha::Disvincula()
{
    if (!PodeMudar(true))
        return;
    const int linha = LinhaAtual(AG);
    if (linha < 0)
        return;
    try {
        ModeloLinhas* m = m_listas[AG]->modelo;
        // Decides what the Auto column means for this row: Id_ProOrc for a project component, the
        // line's own key otherwise. Using one in the other's table would untie a different record.
        const bool componente = RuntimeVB::TextoDe(m->Valor(linha, QStringLiteral("Tipo")))
                                    .compare(QLatin1String("PJ"), Qt::CaseInsensitive)
            == 0;
        Banco()
            .ExecutaInstrucao(componente
                                  ? QStringLiteral("UPDATE cadprojetoorc SET autoitempt = NULL WHERE id_proorc = ?")
                                  : QStringLiteral("UPDATE caditemorc SET autoitempt = NULL WHERE auto = ?"),
                              {static_cast<qint32>(RetornaNumero(m->Valor(linha, QStringLiteral("Auto"))))})
            .ValorOuLanca();
    } catch (...) {
        Reporta(QStringLiteral("CmdDisvincula_Click"));
    }
    // Read again even after an error, so the list shows what the database holds.
    Atualiza(AG);
}

// ---- Order of operations -----------------------------------------------------------------------

void LinhasFicha::GravaOrdem(qint32 chave, double novo)
{
    // The shift of the others and the line's own order are one unit (the cell's transaction):
    // never two operations left with one number by a failure between them.
    DBFunc& db = Banco();
    const qint32 nr = NrOrc();
    // Locks the line until the transaction ends, so its old order cannot change between this read
    // and the shift worked out from it.
    const QVariant antigo =
        db.ConsultaValor(QStringLiteral("SELECT par10 FROM caditemorc WHERE auto = ? FOR UPDATE"), {chave})
            .ValorOuLanca();
    // When the number typed is free, nothing has to move and the line just takes it.
    const bool ocupado = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caditemorc WHERE nrorc = ?"
                                                         " AND tipo = 'PT' AND par10 = ?)"),
                                          {nr, novo})
                             .ValorOuLanca()
                             .toBool();
    // Closes the gap left by the line and opens one at its new place. With orders 1, 2, 3, 4 and a
    // step of 1, moving 4 to 2 turns 2 and 3 into 3 and 4; moving 2 to 4 turns 3 and 4 into 2 and
    // 3. The ranges leave out the line's own old number. A line that had no order leaves no gap,
    // so the others keep theirs.
    if (ocupado && !antigo.isNull()) {
        const double velho = RetornaNumero(antigo);
        if (novo < velho)
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 + ? WHERE nrorc = ?"
                                               " AND tipo = 'PT' AND par10 >= ? AND par10 < ?"),
                                {m_intervalo, nr, novo, velho})
                .ValorOuLanca();
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 - ? WHERE nrorc = ?"
                                               " AND tipo = 'PT' AND par10 > ? AND par10 <= ?"),
                                {m_intervalo, nr, velho, novo})
                .ValorOuLanca();
    }
    db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"), {novo, chave})
        .ValorOuLanca();
}

// Renumbers the operations from the first, keeping their present sequence. It is reached by a
// double click on the order column.
void LinhasFicha::RemontaOrdem()
{
    if (!m_editor.PodeAlterar())
        return;
    if (!m_editor.ValidaProjetoAprovado())
        return;
    ContextoSistema& ctx = m_ctx;
    // The preset answer is no, so an accidental Enter does not renumber the sheet.
    if (ctx.dialogos->MsgBox(QStringLiteral("Deseja remontar campo Ordem?"), Dialogos::Botoes::SimNao,
                             Dialogos::Icone::Pergunta, QStringLiteral("Ordem"), Dialogos::Resposta::Nao)
        != Dialogos::Resposta::Sim)
        return;
    DBFunc& db = Banco();
    try {
        // Every line renumbered or none: the operations are read locked and written in one unit.
        GuardaTransacao transacao(db);
        const QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT auto FROM caditemorc WHERE nrorc = ? AND tipo = 'PT'"
                           " ORDER BY par10 NULLS FIRST, auto FOR UPDATE"),
            {NrOrc()});
        if (linhas.isEmpty())
            return;
        // Orders are multiples of the step: three operations become 1, 2, 3 with a step of 1 and
        // 10, 20, 30 with a step of 10. Operations without a number were read first and so get the
        // lowest ones.
        for (int i = 0; i < linhas.size(); ++i)
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"),
                                {m_intervalo * (i + 1), linhas[i].value(0)})
                .ValorOuLanca();
        // The lists are read again only once the new numbers are confirmed.
        if (!transacao.Confirma())
            return;
    } catch (...) {
        Reporta(QString());
        return;
    }
    // 13 stands for the operations list, and false keeps its hook from running.
    AposSalvarItem(13, false);
}

// Swaps the order of the current operation with the nearest one above or below. Nothing happens at
// the ends of the list, where there is no neighbour.
void LinhasFicha::SeqUpDn(bool sobe)
{
    if (LinhaAtual(PT) < 0)
        return;
    if (!PodeMudar(true))
        return;
    DBFunc& db = Banco();
    const qint32 chave = static_cast<qint32>(RetornaNumero(ValorAtual(PT, QStringLiteral("Auto"))));
    try {
        // The order is read twice: with null as zero for comparing, and as stored for the swap, so
        // an empty order is handed to the neighbour as empty and not as zero.
        const QVector<QVector<QVariant>> linha = db.ConsultaLinhas(
            QStringLiteral("SELECT nrorc, coalesce(par10, 0), par10 FROM caditemorc WHERE auto = ?"), {chave});
        if (linha.isEmpty())
            return;
        const QVariant nr = linha[0].value(0);
        const double ordem = RetornaNumero(linha[0].value(1));
        // The neighbour is the closest lower or higher number, whatever the gap: with orders 1, 2
        // and 5, moving the last one up swaps 5 with 2. The comparison is strict, so an operation
        // with the same number is not a neighbour.
        const QVector<QVector<QVariant>> vizinho = db.ConsultaLinhas(
            sobe ? QStringLiteral("SELECT auto, par10 FROM caditemorc WHERE nrorc = ? AND tipo = 'PT'"
                                  " AND coalesce(par10, 0) < ? ORDER BY coalesce(par10, 0) DESC, auto DESC LIMIT 1")
                 : QStringLiteral("SELECT auto, par10 FROM caditemorc WHERE nrorc = ? AND tipo = 'PT'"
                                  " AND coalesce(par10, 0) > ? ORDER BY coalesce(par10, 0), auto LIMIT 1"),
            {nr, ordem});
        if (vizinho.isEmpty())
            return;
        Ampulheta ampulheta;
        // The window is disabled during the swap and the reload, so a second click cannot start on
        // rows that are about to change. Both ways out enable it again.
        m_editor.Janela().setEnabled(false);
        try {
            GuardaTransacao transacao(db);
            // Each line receives the other's stored value, in one transaction, so a failure
            // between the two updates cannot leave both with one number.
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"),
                                {vizinho[0].value(1), chave})
                .ValorOuLanca();
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"),
                                {linha[0].value(2), vizinho[0].value(0)})
                .ValorOuLanca();
            transacao.Confirma();
            AposSalvarItem(13, false);
        } catch (...) {
            Reporta(QStringLiteral("SeqUpDn"));
        }
        m_editor.Janela().setEnabled(true);
    } catch (...) {
        m_editor.Janela().setEnabled(true);
        Reporta(QStringLiteral("SeqUpDn"));
    }
}

// ---- Hour value, workstation and flags ---------------------------------------------------------

void LinhasFicha::RegravaPeloPainel(qint32 autoLinha)
{
    // Loads the line into the operations panel and saves it at once. A value changed straight in
    // the table thus passes through the panel's own save and the handlers that LigaPaineis ties to
    // it, instead of leaving the rest of the line as it was. A panel with no template loaded is
    // given -1.
    GabaritoView* painel = m_listas[PT]->painel;
    painel->Carrega(painel->Gabarito() != 0 ? painel->Gabarito() : -1, autoLinha);
    painel->Salvar();
}

void LinhasFicha::EscolheValorHora()
{
    // Leaves without a word when there is no line or no right to change it; the gesture is a
    // double click, not a command.
    if (LinhaAtual(PT) < 0 || !m_editor.PodeAlterar() || !m_editor.ValidaProjetoAprovado())
        return;
    try {
        const qint32 chave = static_cast<qint32>(RetornaNumero(ValorAtual(PT, QStringLiteral("Auto"))));
        QString custo, id;
        if (!EscolheValorPosto(RuntimeVB::TextoDe(ValorAtual(PT, QStringLiteral("Par1"))), custo, id))
            return;
        // par8 takes the chosen hour value and par9 the key of the cost row it came from. The
        // count of changed rows is tested afterwards, so a line that no longer exists is not saved
        // again through the panel.
        const int n = Banco()
                          .ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par8 = ?, par9 = ? WHERE auto = ?"),
                                            {RetornaNumero(custo), RetornaNumero(id), chave})
                          .ValorOuLanca();
        if (n > 0)
            RegravaPeloPainel(chave);
    } catch (...) {
        Reporta(QString());
    }
}

void LinhasFicha::TrocaPosto()
{
    if (LinhaAtual(PT) < 0 || !m_editor.PodeAlterar() || !m_editor.ValidaProjetoAprovado())
        return;
    DBFunc& db = Banco();
    try {
        const qint32 chave = static_cast<qint32>(RetornaNumero(ValorAtual(PT, QStringLiteral("Auto"))));
        // The list offers active workstations with the same type as the present one, so the
        // operation stays within its group.
        const QVariant grupo = db.ConsultaValor(QStringLiteral("SELECT tipo FROM cadposto WHERE codigo = ?"),
                                                {RuntimeVB::TextoDe(ValorAtual(PT, QStringLiteral("Par1")))})
                                   .ValorOuLanca();
        FrmListar2 lista(m_ctx, &m_editor.Janela());
        lista.SQL = QStringLiteral("Select Codigo, Descricao From CadPosto Where coalesce(Inativo, 0) = 0 And Tipo = ")
            + db.LiteralInteiro(static_cast<qint64>(RetornaNumero(grupo))) + QStringLiteral(" Order By Descricao");
        lista.Tabela = QStringLiteral("CADPOSTO");
        lista.exec();
        const QString escolhido = lista.Retorno;
        lista.Retorno.clear();
        if (escolhido.isEmpty())
            return;
        // par9 is emptied because it points at a cost row of the workstation being left.
        const int n = db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par1 = ?, par9 = NULL WHERE auto = ?"),
                                          {escolhido, chave})
                          .ValorOuLanca();
        if (n > 0)
            RegravaPeloPainel(chave);
    } catch (...) {
        Reporta(QString());
    }
}

// ---- The lists' cells ---------------------------------------------------------------------------

bool LinhasFicha::Linhas_PodeAlterar(const QString&)
{
    // Cell edits follow the same rule as deleting, and tell the user when the permission is
    // missing.
    return PodeMudar(true);
}

bool LinhasFicha::Linhas_AntesCelula(const QString&, cadastro::CelulaLinhas& c)
{
    // A typed order that is no number changes nothing: the cell keeps the stored one.
    if (c.campo == QLatin1String("Par10") && !c.numero) {
        c.mensagem = QStringLiteral("O número digitado é inválido");
        return false;
    }
    return true;
}

bool LinhasFicha::Linhas_GravaCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    const qint32 linha = static_cast<qint32>(RetornaNumero(chave));
    // The order goes through GravaOrdem because it can move the other operations too. The
    // remaining editable cells are flags that concern their own line alone.
    if (c.campo == QLatin1String("Par10")) {
        GravaOrdem(linha, RetornaNumero(c.valor));
        return true;
    }
    // A flag: 1 or 0. The column's name comes from the list's table, never from the user.
    Banco()
        .ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET %1 = ? WHERE auto = ?").arg(c.campo.toLower()),
                          {RetornaNumero(c.valor) != 0 ? 1 : 0, linha})
        .ValorOuLanca();
    return true;
}

void LinhasFicha::Linhas_Gravou(const QString& bloco, const cadastro::CelulaLinhas&)
{
    // The other branch can only be TT, the one other list in which EditavelNaFicha allows a cell
    // to be changed. Its flag needs just its own list read again, while a change in the operations
    // reloads the five lists and the total.
    if (TipoDoBloco(bloco) == PT) {
        AposSalvarItem(13, false);
        m_editor.TotalGeral();
    } else {
        Atualiza(TT);
    }
}

void LinhasFicha::Linhas_LinhaMudou(const QString& bloco, int)
{
    const Tipo tipo = TipoDoBloco(bloco);
    // A row change caused by the reading itself is only noted, and Atualiza decides afterwards
    // whether the hook runs. Changes in another list during that time are handled at once.
    if (m_lendo == tipo) {
        m_mudouNaLeitura = true;
        return;
    }
    LinhaMudou(tipo);
}

void LinhasFicha::Linhas_DuploClique(const QString& bloco, int linha, const QString& coluna)
{
    const Tipo tipo = TipoDoBloco(bloco);
    // DuploClique works on the current row, so the clicked row has to become current first.
    if (linha != LinhaAtual(tipo))
        PoeNaLinha(tipo, linha);
    DuploClique(tipo, m_listas[tipo]->modelo->Coluna(coluna));
}

// ---- Gestures ----------------------------------------------------------------------------------

void LinhasFicha::AbreCadastro(const QString& acesso, const QString& form, const QVariant& codigo)
{
    try {
        ModuloCRM::AbreCadastroCodigo(acesso, form, RuntimeVB::TextoDe(codigo), &m_ctx);
    } catch (...) {
        Reporta(QString());
    }
}

void LinhasFicha::DuploClique(Tipo tipo, int coluna)
{
    const int linha = LinhaAtual(tipo);
    if (linha < 0)
        return;
    ModeloLinhas* m = m_listas[tipo]->modelo;
    // Compared in lower case because the queries and the database may spell the same field
    // differently.
    const QString campo = m->Campo(coluna).toLower();
    switch (tipo) {
    case PT:
        // The branches depend on their order: with m_trocaPostoGrid on, the description swaps the
        // workstation and never reaches the last branch, which opens its record. The group column
        // opens the record in either case.
        if (campo == QLatin1String("par10"))
            RemontaOrdem();
        else if (campo == QLatin1String("valor"))
            EscolheValorHora();
        else if (campo == QLatin1String("descricao") && m_trocaPostoGrid)
            TrocaPosto();
        else if (campo == QLatin1String("descricao") || campo == QLatin1String("grupo"))
            AbreCadastro(QStringLiteral("mnPosto"), QStringLiteral("FrmCadPosto"),
                         m->Valor(linha, QStringLiteral("Par1")));
        break;
    case MP:
        AbreCadastro(QStringLiteral("mnMat"), QStringLiteral("FrmCadMP"), m->Valor(linha, QStringLiteral("Par1")));
        break;
    case TT:
        AbreCadastro(QStringLiteral("mnTrat"), QStringLiteral("FrmCadTrat"),
                     CodigoInteiro(m->Valor(linha, QStringLiteral("Par2"))));
        break;
    case AG: {
        const QVariant codigo = m->Valor(linha, QStringLiteral("Codigo"));
        try {
            // The product's type is read from the database because the list shows its description,
            // not its number, and leaves even that out in some settings.
            const int tipoProduto = static_cast<int>(
                RetornaNumero(Banco()
                                  .ConsultaValor(QStringLiteral("SELECT tipoproduto FROM cadpro WHERE codigo = ?"),
                                                 {RuntimeVB::TextoDe(codigo)})
                                  .ValorOuLanca()));
            // Types 1, 2 and 4 open one record form, types 3 and 11 another. For other types the
            // double click does nothing.
            if (tipoProduto == 1 || tipoProduto == 2 || tipoProduto == 4)
                AbreCadastro(QStringLiteral("mnMat"), QStringLiteral("FrmCadMP"), codigo);
            else if (tipoProduto == 3 || tipoProduto == 11)
                AbreCadastro(QStringLiteral("MnuProAca"), QStringLiteral("FrmCadProAca"), codigo);
        } catch (...) {
            Reporta(QString());
        }
        break;
    }
    case IN:
        AbreCadastro(QStringLiteral("mnMat"), QStringLiteral("FrmCadMP"), m->Valor(linha, QStringLiteral("Codigo")));
        break;
    }
}

bool LinhasFicha::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true ends the event here, so the grid does not also treat the key in its own way.
    // In the project and request lists Delete passes through unchanged.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        for (int i = 0; i < kTipos; ++i)
            if (objeto == m_listas[i]->grade) {
                ExcluiLinhas(static_cast<Tipo>(i));
                return true;
            }
        if (objeto == m_grid6) {
            DBGrid6_Excluir();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

// ---- Buttons of the operations page ------------------------------------------------------------

void LinhasFicha::CmdLigaMaterial_Click()
{
    if (LinhaAtual(PT) < 0)
        return;
    ContextoSistema& ctx = m_ctx;
    // The service may not be registered; the user is then told and nothing is opened.
    DefinicaoMaterialFicha* definicao = ctx.Servicos().Procura<DefinicaoMaterialFicha>();
    if (!definicao) {
        Informa(DefinicaoMaterialFicha::Indisponivel());
        return;
    }
    try {
        definicao->DefineMaterial(&m_editor.Janela(), m_editor.PodeAlterar(), false, NrOrc(),
                                  static_cast<qint32>(RetornaNumero(ValorAtual(PT, QStringLiteral("Auto")))),
                                  RuntimeVB::TextoDe(ValorAtual(PT, QStringLiteral("Par1"))));
    } catch (...) {
        Reporta(QStringLiteral("CmdLigaMaterial_Click"));
    }
    // Both lists are read again whatever the outcome, since ties may have been written before an
    // error, and these are the lists that show them.
    Atualiza(MP);
    Atualiza(AG);
}

void LinhasFicha::CmdPostosXMaterial_Click()
{
    FrmFichaMatOpe dialogo(m_ctx, &m_editor.Janela());
    dialogo.Alterar = m_editor.PodeAlterar();
    dialogo.NrFicha = NrOrc();
    // The company goes along with the sheet's number and the right to change; the dialog for dies
    // below needs no company.
    dialogo.Empresa = static_cast<qint32>(RetornaNumero(m_editor.Empresa()));
    dialogo.exec();
}

void LinhasFicha::CmdMatrizes_Click()
{
    FrmFichaMtzOpe dialogo(m_ctx, &m_editor.Janela());
    dialogo.Alterar = m_editor.PodeAlterar();
    dialogo.NrFicha = NrOrc();
    dialogo.exec();
}

void LinhasFicha::CmdCalcula_Click()
{
    AbreFormularioRegistrado(QStringLiteral("FrmConvHora"), m_ctx, 1);
}

// ---- Files, linked projects, non-conformity requests -------------------------------------------

void LinhasFicha::AtualizaArq()
{
    try {
        DBFunc& db = Banco();
        // The files of the customer's drawing, each once however many sheets share the drawing.
        QString sql = QStringLiteral(
            "SELECT CadDesenho.Auto, CadDesenho.Descricao, CadDesenho.MntInsercao AS dt, CadDesenho.Caminho"
            " FROM CadFicha INNER JOIN CadDesenho ON (CadFicha.Desenho = CadDesenho.Desenho)"
            " AND (CadFicha.Cliente = CadDesenho.Cliente) WHERE CadFicha.Desenho = ? AND CadFicha.Cliente = ?");
        QVariantList valores{
            m_editor.Desenho(),
            static_cast<qint32>(RetornaNumero(m_editor.Cliente()))};
        // The condition and its value are added together, after the drawing and the customer, to
        // keep the values in the order of the placeholders. A file stored with a null revision
        // matches an empty one.
        if (ModuloProjeto::UsaRevisaoDesenho(m_ctx)) {
            sql += QStringLiteral(" AND coalesce(CadDesenho.Revisao, '') = ?");
            valores << m_editor.Revisao();
        }
        // Newest first; files without an insertion time after the dated ones.
        sql += QStringLiteral(" GROUP BY CadDesenho.Auto, CadDesenho.Descricao, CadDesenho.MntInsercao,"
                              " CadDesenho.Caminho ORDER BY CadDesenho.MntInsercao DESC NULLS LAST, CadDesenho.Auto");
        m_arquivos->DefineRecordset(db.ConsultaRecordset(sql, valores).ValorOuLanca());
        m_arquivos->DefineRotulo(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
        m_arquivos->DefineAlinhamento(QStringLiteral("Descricao"), Qt::AlignLeft | Qt::AlignVCenter);
        m_arquivos->DefineRotulo(QStringLiteral("dt"), QStringLiteral("Data"));
        m_arquivos->DefineAlinhamento(QStringLiteral("dt"), Qt::AlignHCenter | Qt::AlignVCenter);
        // Hidden but needed: the double click reads the path and both the double click and the
        // delete read the key.
        for (const char* oculta : {"Auto", "Caminho"})
            m_grid6->setColumnHidden(m_arquivos->Coluna(QLatin1String(oculta)), true);
        for (const char* visivel : {"Descricao", "dt"})
            m_grid6->resizeColumnToContents(m_arquivos->Coluna(QLatin1String(visivel)));
    } catch (...) {
        Reporta(QStringLiteral("AtualizaArq"));
    }
}

void LinhasFicha::AtualizaProj()
{
    try {
        // ULTIMO_PROJETO marks the sheet's root item in the highest-numbered project.
        QString sql = QStringLiteral("SELECT CadProjeto.ID_Projeto, CadProjeto.Descricao, CadProjetoOrc.ID_ProOrc");
        // The column exists only under this flag, and both the colour rule of MontaGeral and the
        // hiding below test the same flag. For a sheet that is a root item of projects 7 and 12,
        // the row of project 12 gets 1 and the other gets 0.
        if (m_mosFichaAG)
            sql += QStringLiteral(", (CASE WHEN (SELECT A.ID_ProOrc FROM CadProjetoOrc AS A WHERE A.Pai = 0"
                                  " AND A.NrOrc = CadProjetoOrc.NrOrc ORDER BY A.ID_Projeto DESC, A.ID_ProOrc LIMIT 1)"
                                  " = CadProjetoOrc.ID_ProOrc THEN 1 ELSE 0 END) AS ULTIMO_PROJETO");
        sql += QStringLiteral(
            " FROM CadProjeto INNER JOIN CadProjetoOrc ON CadProjeto.ID_Projeto = CadProjetoOrc.ID_Projeto"
            " WHERE CadProjetoOrc.NrOrc = ? ORDER BY CadProjeto.ID_Projeto DESC, CadProjetoOrc.ID_ProOrc");
        m_projetos->DefineRecordset(Banco().ConsultaRecordset(sql, {NrOrc()}).ValorOuLanca());
        m_projetos->DefineRotulo(QStringLiteral("ID_Projeto"), QStringLiteral("Projeto"));
        m_projetos->DefineAlinhamento(QStringLiteral("ID_Projeto"), Qt::AlignRight | Qt::AlignVCenter);
        m_projetos->DefineRotulo(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
        m_projetos->DefineAlinhamento(QStringLiteral("Descricao"), Qt::AlignLeft | Qt::AlignVCenter);
        m_grid5->setColumnWidth(m_projetos->Coluna(QStringLiteral("ID_Projeto")), PixelsDeTwips(1000));
        m_grid5->setColumnWidth(m_projetos->Coluna(QStringLiteral("Descricao")), PixelsDeTwips(7300));
        m_grid5->setColumnHidden(m_projetos->Coluna(QStringLiteral("ID_ProOrc")), true);
        if (m_mosFichaAG)
            m_grid5->setColumnHidden(m_projetos->Coluna(QStringLiteral("ULTIMO_PROJETO")), true);
    } catch (...) {
        Reporta(QStringLiteral("AtualizaProj"));
    }
}

void LinhasFicha::AtualizaRNC()
{
    // A local layout for this one list, applied by field after the query, in the same way as the
    // tables of the line lists.
    struct Col {
        const char* campo;
        const char* rotulo;
        int largura;
        Qt::Alignment alinhamento;
    };
    // clang-format off
    static const Col kColunas[] = {
        {"Solicitacao", "Solicitação", 1000, Qt::AlignRight}, {"Classificacao", "Classificação", 2000, Qt::AlignLeft},
        {"NrServ", "O.S. Origem", 1000, Qt::AlignRight}, {"Programa", "Programa", 800, Qt::AlignRight},
        {"NrServRNC", "O.S. RNC", 1000, Qt::AlignRight}, {"Quantidade", "Quantidade", 1000, Qt::AlignRight},
        {"Problema", "Problema", 2000, Qt::AlignLeft}, {"Diagnostico", "Diagnostico", 2000, Qt::AlignLeft},
        {"Corretiva", "Ação Corretiva", 2000, Qt::AlignLeft}, {"Data", "Solicitada", 1700, Qt::AlignHCenter},
        {"DataAcaoCorretiva", "Gerada", 1700, Qt::AlignHCenter},
    };
    // clang-format on
    try {
        // The requests in situation 2 raised on positions of the same customer, drawing and revision.
        m_rncs->DefineRecordset(
            Banco()
                .ConsultaRecordset(
                    QStringLiteral(
                        "SELECT s.auto AS Solicitacao, c.descricao AS Classificacao, o.nrserv AS NrServ, s.programa"
                        " AS Programa, s.nrservrnc AS NrServRNC, s.quantidade AS Quantidade, s.problema AS Problema,"
                        " s.diagnostico AS Diagnostico, s.corretiva AS Corretiva, s.data AS Data,"
                        " s.dataacaocorretiva AS DataAcaoCorretiva"
                        " FROM cadpos p JOIN cadseq q ON p.auto = q.posicao JOIN cadsolrnc s ON q.auto = s.programa"
                        " JOIN cados o ON p.nrserv = o.nrserv LEFT JOIN cadclarnc c ON s.autoclarnc = c.auto"
                        " WHERE s.situacao = 2 AND o.cliente = ? AND p.bruta = ? AND coalesce(p.revisao, '') = ?"
                        " ORDER BY s.auto DESC"),
                    {static_cast<qint32>(RetornaNumero(m_editor.Cliente())),
                     m_editor.Desenho(), m_editor.Revisao()})
                .ValorOuLanca());
        // The match on the position compares the revision with null taken as empty, so positions
        // without a revision are found for a sheet that has none. Requests without a
        // classification stay in the list because that join is a left join.
        for (const Col& c : kColunas) {
            const QString campo = QLatin1String(c.campo);
            m_rncs->DefineRotulo(campo, QString::fromUtf8(c.rotulo));
            m_rncs->DefineAlinhamento(campo, c.alinhamento);
            const int coluna = m_rncs->Coluna(campo);
            if (coluna >= 0)
                m_gridRNC->setColumnWidth(coluna, PixelsDeTwips(c.largura));
        }
    } catch (...) {
        Reporta(QStringLiteral("AtualizaRNC"));
    }
}

ModeloLinhas* LinhasFicha::DataRNC() const
{
    return m_rncs;
}

void LinhasFicha::DBGrid6_DblClick()
{
    const QModelIndex i = m_grid6->currentIndex();
    if (!i.isValid())
        return;
    const QString caminho = RuntimeVB::TextoDe(m_arquivos->Valor(i.row(), QStringLiteral("caminho")));
    // The setting gives the base folder of the drawings; without it the program's own folder is
    // used.
    const QString pasta = RuntimeVB::TextoDe(
        LeParametroTez(m_ctx, QStringLiteral("CaminhoDesenhos"), RetornaCaminhoApp(m_ctx)));
    // Settles the stored path against that folder with three outcomes: refused ends with a
    // message, found opens the file, and anything else goes on to the offer to link a file.
    const ArquivoDesenho arquivo = ArquivoDesenho::Resolve(pasta, caminho);
    if (arquivo.situacao == ArquivoDesenho::Recusado) {
        Informa(ArquivoDesenho::kRecusado);
        return;
    }
    if (arquivo.situacao == ArquivoDesenho::Encontrado) {
        Ampulheta ampulheta;
        AbreArquivo(m_ctx, arquivo.caminho);
        return;
    }
    Informa(QStringLiteral("Arquivo não encontrado!!"));
    // Linking uses the customer, the drawing and the revision as the editor holds them, so the
    // sheet has to be saved before a file is tied to them.
    if (m_editor.EmEdicao()) {
        Informa(QStringLiteral("Salve a Ficha Técnica para poder vincular um arquivo."));
        return;
    }
    try {
        ModuloProjeto::InserirArq(
            m_ctx,
            static_cast<qint32>(RetornaNumero(m_editor.Cliente())),
            m_editor.Desenho(), m_editor.Revisao(),
            static_cast<qint32>(RetornaNumero(m_arquivos->Valor(i.row(), QStringLiteral("auto")))), QString(),
            QString());
    } catch (...) {
        Reporta(QStringLiteral("InserirArq"));
    }
    // The list is read again whether or not a file was linked, as the user may have left the
    // dialog either way.
    AtualizaArq();
}

void LinhasFicha::DBGrid6_Excluir()
{
    const QModelIndex i = m_grid6->currentIndex();
    if (!i.isValid()) {
        Informa(QStringLiteral("Selecione o desenho a ser Excluído."));
        return;
    }
    if (!PodeMudar(true))
        return;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Desenho?")))
        return;
    try {
        // Removes the record only; the file on disk is not touched here. The record belongs to the
        // customer's drawing and not to the sheet, so other sheets with the same drawing and
        // customer stop listing it as well.
        Banco()
            .ExecutaInstrucao(QStringLiteral("DELETE FROM caddesenho WHERE auto = ?"),
                              {static_cast<qint32>(RetornaNumero(m_arquivos->Valor(i.row(), QStringLiteral("auto"))))})
            .ValorOuLanca();
    } catch (...) {
        Reporta(QStringLiteral("DBGrid6_KeyDown"));
    }
    AtualizaArq();
}

void LinhasFicha::DBGrid5_DblClick()
{
    const QModelIndex i = m_grid5->currentIndex();
    if (!i.isValid())
        return;
    ContextoSistema& ctx = m_ctx;
    // The service that shows a project is looked up at each use; when it is not registered the
    // user gets a message instead.
    ProjetoVinculadoFicha* projetos = ctx.Servicos().Procura<ProjetoVinculadoFicha>();
    if (!projetos) {
        Informa(ProjetosFicha::Indisponivel());
        return;
    }
    try {
        // Both numbers are passed because a sheet can be in one project more than once; the second
        // tells which item it is.
        projetos->ProcuraProjeto(
            static_cast<qint32>(RetornaNumero(m_projetos->Valor(i.row(), QStringLiteral("ID_Projeto")))),
            static_cast<qint32>(RetornaNumero(m_projetos->Valor(i.row(), QStringLiteral("id_proorc")))));
    } catch (...) {
        Reporta(QString());
    }
}

void LinhasFicha::DBGridRNC_DblClick()
{
    const QModelIndex i = m_gridRNC->currentIndex();
    if (!i.isValid())
        return;
    const QVariant solicitacao = m_rncs->Valor(i.row(), QStringLiteral("solicitacao"));
    if (RuntimeVB::TextoDe(solicitacao).trimmed().isEmpty())
        return;
    ContextoSistema& ctx = m_ctx;
    // The manufacturer's login skips the permission test. For others a missing permission ends the
    // gesture without a message, and an error while reading it also ends it, so the request is not
    // opened on an unknown answer.
    try {
        if (!ctx.LoginFabricante
            && ClsAcesso(&ctx).Permissao(QStringLiteral("MnCopiaOS")).NaoLib == ClsAcessoOpc::Falso)
            return;
    } catch (...) {
        Reporta(QString());
        return;
    }
    // Looked up after the permission, so someone without it does not learn whether the service is
    // there.
    SolicitacaoRNCFicha* rnc = ctx.Servicos().Procura<SolicitacaoRNCFicha>();
    if (!rnc) {
        Informa(SolicitacaoRNCFicha::Indisponivel());
        return;
    }
    try {
        rnc->CarregaSolicitacao(solicitacao);
    } catch (...) {
        Reporta(QString());
    }
}

GabaritoView* LinhasFicha::Painel(Tipo tipo) const
{
    return m_listas[tipo]->painel;
}
QTableView* LinhasFicha::Grade(Tipo tipo) const
{
    return m_listas[tipo]->grade;
}
ModeloLinhas* LinhasFicha::Modelo(Tipo tipo) const
{
    return m_listas[tipo]->modelo;
}
GridOptions* LinhasFicha::Opcoes(Tipo tipo) const
{
    return m_listas[tipo]->opcoes;
}
