// The positions editor's other pages and the weight: the part's weight and raw-material quantity,
// the sheet-usage checks, the materials and outside-services grids with their purchase columns,
// deleting material lines, the non-conformity history, the drawing files (linking, opening,
// unlinking), the stock moves, the dimensions and the drawing's thumbnail.
#include "core/telas/AbreFormulario.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "serviceorders/telas/FrmPos.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ClsColuna.h"
#include "formkit/cadastro/ModeloGradeEditavel.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ControleDadosVB.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/ApoioFrmPos.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ficha/ArquivoDesenho.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "sheets/telas/CtrlFormula.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using Icone = Dialogos::Icone;
using namespace ApoioFrmPos;

namespace {

// Builds a read-only grid with whole-row, single selection as the common starting point.
// MontaPaginasPosicao loosens it where needed: DBAgre takes extended selection, and DBAgre, DBArq
// and DBDim get triggers for typing in place. The object name is the same text as the member that
// holds the grid.
QTableView* GradePosicao(const char* nome, QWidget* pai)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(PixelsDeTwips(285));
    g->setMinimumHeight(PixelsDeTwips(900));
    return g;
}

// The model is a child of the grid and goes away with it. setModel gives the view a new selection
// model, so connections to selectionModel() have to be made after this call, as
// MontaPaginasPosicao does near its end.
ModeloLinhas* ModeloPosicao(const char* nome, QTableView* grade)
{
    auto* m = new ModeloLinhas(grade);
    m->setObjectName(QString::fromLatin1(nome));
    grade->setModel(m);
    return m;
}

// One column's layout: caption (empty: the field's name as written here), width in twips (0 leaves it),
// alignment, hidden.
struct LayoutColuna {
    const char* campo;
    const char* rotulo;
    int largura;
    Qt::Alignment alinhamento;
    bool oculta;
};

// Sets captions and alignments on the model first, then widths and visibility on the view by
// column index. Call it after DefineRecordset, since a field with no column yet is passed over
// without an error.
void AplicaLayout(QTableView* grade, ModeloLinhas* modelo, std::initializer_list<LayoutColuna> colunas)
{
    for (const auto& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        // a column without a caption of its own shows its name as the query spells it
        modelo->DefineRotulo(campo, *c.rotulo ? QString::fromUtf8(c.rotulo) : campo);
        // An empty alignment in the list means that the model's own choice stands.
        if (c.alinhamento)
            modelo->DefineAlinhamento(campo, c.alinhamento);
    }
    // the layout applies once the rows are in (the columns come from the query)
    for (const auto& c : colunas) {
        // The index is negative for a field the query did not return. That lets one list serve
        // both forms of a query: NrPedidoCompra is listed for the materials grid even when the
        // purchase columns were not selected.
        const int coluna = modelo->Coluna(QString::fromLatin1(c.campo));
        if (coluna < 0)
            continue;
        grade->setColumnHidden(coluna, c.oculta);
        if (c.largura > 0)
            grade->setColumnWidth(coluna, PixelsDeTwips(c.largura));
    }
}

// The purchase columns of a material line (by its CadOSItem.Auto) or a service (by its sequence):
// the last need, and the order of the last need that has one, with its situation.
QString ColunasCompra()
{
    // Begins with a comma because it is appended to a finished column list, and reads the aliases
    // nec and ped that JuncoesCompra creates, so the two go into a query together. For an order of
    // 10, a received quantity of null or 0 gives 'Aberto', 4 gives 'Recb. Parcial', and 10 or more
    // gives 'Recb. Total'.
    return QStringLiteral(", nec.auto AS NrNecessidadeCompra, ped.nrped AS NrPedidoCompra,"
                          " CASE WHEN ped.nrped IS NULL THEN NULL WHEN coalesce(ped.quantfat, 0) = 0 THEN 'Aberto'"
                          " WHEN ped.quantfat >= ped.quant THEN 'Recb. Total' ELSE 'Recb. Parcial' END AS Situacao");
}

// chave is pasted into the SQL after "n.", so it has to be a fixed condition such as "autoositem =
// i.auto", not typed text. LIMIT 1 gives at most one row per join and LEFT JOIN ... ON true keeps
// lines without a need, so the grid's row count does not change. With need 7 ordered and a later
// need 9 not yet ordered, the line shows need 9 and the order of need 7.
QString JuncoesCompra(const QString& chave)
{
    return QStringLiteral(" LEFT JOIN LATERAL (SELECT n.auto FROM cadneccom n WHERE n.%1"
                          " ORDER BY n.auto DESC LIMIT 1) nec ON true"
                          " LEFT JOIN LATERAL (SELECT c.nrped, c.quant, c.quantfat FROM cadneccom n"
                          " JOIN cadcom c ON c.auto = n.idpedcom WHERE n.%1 AND n.idpedcom IS NOT NULL"
                          " ORDER BY n.auto DESC LIMIT 1) ped ON true")
        .arg(chave);
}

// Row colour of the materials and services that the purchase rules lock.
const QColor kCinza(192, 192, 192);

} // namespace

// ---------------------------------------------------------------- building

void FrmPos::MontaPaginasPosicao()
{
    // materials: the lookup, the grid of the position's lines
    LblAgre = new QLabel(m_desativaMP ? QStringLiteral("Materiais:") : QStringLiteral("Agregados:"), FmAgre);
    LblAgre->setObjectName(QStringLiteral("LblAgre"));
    CtrlAgre = new CtrlText(m_ctx, FmAgre, QStringLiteral("CtrlAgre"));
    CtrlAgre->setObjectName(QStringLiteral("CtrlAgre"));
    auto* linhaAgre = new QHBoxLayout;
    linhaAgre->addWidget(LblAgre);
    linhaAgre->addWidget(CtrlAgre, 1);
    DBAgre = GradePosicao("DBAgre", FmAgre);
    // DeletaAgre works through the selected rows, so several materials can be deleted in one go.
    DBAgre->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DtAgre = ModeloPosicao("DtAgre", DBAgre);
    // Greys the rows that DBAgre_RowColChange disables in the panel and EditaAgre refuses in the
    // grid. The three places test the same two conditions and have to change together.
    DtAgre->DefineCorLinha([this](int linha) {
        // Without automatic purchase needs the query has no NrPedidoCompra column and leaves out
        // the position's own raw-material line, so there is nothing to grey.
        if (!m_autoGeraNecCom)
            return QColor();
        const bool pedido = Achou(DtAgre->Valor(linha, QStringLiteral("NrPedidoCompra")));
        const bool principal = m_autoOSItem != 0
            && RuntimeVB::CLng(DtAgre->Valor(linha, QStringLiteral("Auto"))) == m_autoOSItem;
        return pedido || principal ? kCinza : QColor();
    });
    // the line's panel beside the grid (template -7, loaded by hooks 2060 and 2061)
    GbAgre = new GabaritoView(FmAgre, &m_ctx);
    GbAgre->setObjectName(QStringLiteral("GbAgre"));
    GbAgre->setMinimumSize(PixelsDeTwips(3000), PixelsDeTwips(1200));
    // The vertical size hint is ignored, so a tall template does not stretch the page; the panel
    // takes the height of its row, down to the minimum set above.
    GbAgre->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // a line whose product's formula is edited in grid mode: the formula panel in its place
    FmlAgre = new CtrlFormula(m_ctx, FmAgre);
    FmlAgre->setObjectName(QStringLiteral("FmlAgre"));
    FmlAgre->setMinimumSize(PixelsDeTwips(3000), PixelsDeTwips(1200));
    FmlAgre->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // One of the two panels is shown at a time. The template panel is the starting one, and
    // MostraPainelAgre swaps them from here on.
    FmlAgre->hide();
    // the quantity per piece is typed in place
    DBAgre->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // Quant is the one editable column; EditaAgre checks the field name again and does the
    // writing, and its return value says whether the typed value was taken.
    DtAgre->DefineEditavel(QStringLiteral("Quant"));
    DtAgre->DefineEdicao(
        [this](int linha, const QString& campo, const QVariant& valor) { return EditaAgre(linha, campo, valor); });
    auto* gradeAgre = new QHBoxLayout;
    gradeAgre->addWidget(DBAgre, 3);
    gradeAgre->addWidget(GbAgre, 2);
    gradeAgre->addWidget(FmlAgre, 2);
    // FmAgre, and FmTrat further down, need a QVBoxLayout in place before this runs: the cast
    // gives null for any other kind of layout.
    auto* la = qobject_cast<QVBoxLayout*>(FmAgre->layout());
    la->addLayout(linhaAgre);
    la->addLayout(gradeAgre, 1);

    // outside services
    auto* rotuloTrat = new QLabel(QStringLiteral("Serviço:"), FmTrat);
    rotuloTrat->setObjectName(QStringLiteral("LblTrat"));
    CtrlTrat = new CtrlText(m_ctx, FmTrat, QStringLiteral("CtrlTrat"));
    CtrlTrat->setObjectName(QStringLiteral("CtrlTrat"));
    auto* linhaTrat = new QHBoxLayout;
    linhaTrat->addWidget(rotuloTrat);
    linhaTrat->addWidget(CtrlTrat, 1);
    DBTrat = GradePosicao("DBTrat", FmTrat);
    DtTrat = ModeloPosicao("DtTrat", DBTrat);
    // A service has no counterpart of the own raw-material line, so a purchase order alone greys
    // it.
    DtTrat->DefineCorLinha([this](int linha) {
        return m_autoGeraNecComServ && Achou(DtTrat->Valor(linha, QStringLiteral("NrPedidoCompra"))) ? kCinza
                                                                                                     : QColor();
    });
    GbTrat = new GabaritoView(FmTrat, &m_ctx);
    GbTrat->setObjectName(QStringLiteral("GbTrat"));
    GbTrat->setMinimumSize(PixelsDeTwips(3000), PixelsDeTwips(1200));
    GbTrat->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* gradeTrat = new QHBoxLayout;
    gradeTrat->addWidget(DBTrat, 3);
    gradeTrat->addWidget(GbTrat, 2);
    auto* lt = qobject_cast<QVBoxLayout*>(FmTrat->layout());
    lt->addLayout(linhaTrat);
    lt->addLayout(gradeTrat, 1);

    // the non-conformity history (the page's grid exists already)
    DBGridRNC->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridRNC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridRNC->verticalHeader()->hide();
    DtRNC = ModeloPosicao("DtRNC", DBGridRNC);

    // drawing files: edited in place, a number above 0 in Sequencia
    DBArq = GradePosicao("DBArq", FmArquivos);
    DBArq->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    DtArq = ModeloPosicao("DtArq", DBArq);
    DtArq->DefineEdicao(
        [this](int linha, const QString& campo, const QVariant& valor) { return EditaArquivo(linha, campo, valor); });
    FmArquivos->layout()->addWidget(DBArq);

    // stock moves
    ChkMovTodas = new QCheckBox(QStringLiteral("mostrar movimentações de todas as posições da O.S."), FmMov);
    ChkMovTodas->setObjectName(QStringLiteral("ChkMovTodas"));
    DBMov = GradePosicao("DBMov", FmMov);
    // The view's own sorting stays off, which leaves the header click to m_ordenaMov.
    DBMov->setSortingEnabled(false);
    DtMov = ModeloPosicao("DtMov", DBMov);
    // sorted by a header click, the columns sized again to the rows in their new order
    m_ordenaMov = new ClsOrdenaTDBGrid(this);
    m_ordenaMov->Inicializa(DBMov);
    connect(m_ordenaMov, &ClsOrdenaTDBGrid::AposReordenar, this, [this] { DBMov->resizeColumnsToContents(); });
    FmMov->layout()->addWidget(ChkMovTodas);
    FmMov->layout()->addWidget(DBMov);

    // dimensions: typed in place, a blank line for a new one
    DBDim = GradePosicao("DBDim", FmDimensional);
    DBDim->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    DtDim = new ModeloGradeEditavel({{QStringLiteral("Item"), QStringLiteral("Item"), {}, true},
                                     {QStringLiteral("Especificacao"), QStringLiteral("Especificacao")}},
                                    true, DBDim);
    DtDim->setObjectName(QStringLiteral("DtDim"));
    // Completes a dimension before it is written. It returns false when there is no current
    // position to own the line.
    DtDim->AntesDeGravar = [this](Recordset& rs) {
        const qint32 pos = BuscaAutoPos();
        if (pos == 0)
            return false;
        // A line that already has an owner keeps it; the position is filled in for new lines.
        if (!Achou(rs.Value(QStringLiteral("AutoPos"))))
            rs.SetValue(QStringLiteral("AutoPos"), pos);
        // A number typed by the user is kept. Otherwise the line gets the highest item of the
        // position plus one: items 1, 2 and 5 give 6, and a position without dimensions starts at
        // 1. Gaps are not filled.
        if (!Achou(rs.Value(QStringLiteral("Item")))) {
            const QVariant maior = Banco()
                                       .ConsultaValor(
                                           QStringLiteral("SELECT max(item) FROM cadposdim WHERE autopos = ?"), {pos})
                                       .ValorOuLanca();
            rs.SetValue(QStringLiteral("Item"), (Achou(maior) ? RuntimeVB::CLng(maior) : 0) + 1);
        }
        return true;
    };
    DtDim->Aviso = [this](const QString& texto) { Mensagem(texto, static_cast<int>(Icone::Informacao)); };
    DBDim->setModel(DtDim);
    FmDimensional->layout()->addWidget(DBDim);

    // These two connections depend on ModeloPosicao having already set the models, because a later
    // setModel would replace the selection model they listen to.
    connect(DBAgre->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { DBAgre_RowColChange(); });
    connect(DBTrat->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { DBTrat_RowColChange(); });
    connect(DBGridRNC, &QTableView::doubleClicked, this, [this] { DBGridRNC_DblClick(); });
    connect(DBArq, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // the description and the number are typed in place; elsewhere a double click opens the file
        const QString campo = DtArq->Campo(i.column()).toLower();
        if (campo != QLatin1String("descricao") && campo != QLatin1String("sequencia"))
            DBArq_DblClick();
    });
    connect(ChkMovTodas, &QCheckBox::toggled, this, [this] { AtualizaMov(); });
    // Choosing a product prepares a new line. The steps are ordered: the template panel's enabled
    // state is settled first, then hook 2060 runs, and MostraPainelAgre comes last because it
    // copies that enabled state to the formula panel.
    connect(CtrlAgre, &CtrlText::Change, this, [this] {
        // The panel may still be disabled from a grid row that was already ordered. A new line is
        // not bound by that row, so the panel opens again unless the order is concluded or
        // cancelled.
        if (!GbAgre->isEnabled() && !getOSConcluidaOuCancelada(true))
            GbAgre->setEnabled(true);
        ExecutaGanchoAgre(2060);
        const QString produto = CtrlAgre->Codigo().trimmed();
        if (!produto.isEmpty())
            MostraPainelAgre(CarregaFormulaAgre(produto, 0));
    });
    connect(CtrlTrat, &CtrlText::Change, this, [this] { GbTrat->Atualiza(); });
    // Both panels write material lines and end in AposSalvarAgre, each passing the number of its
    // own line. Whatever has to follow a save belongs there, so that it holds for the two of them.
    connect(GbAgre, &GabaritoView::ValidaGravar, this,
            [this](bool& Cancelar, const GabaritoView::Objetos& o) { GbAgre_ValidaGravar(Cancelar, o); });
    connect(GbAgre, &GabaritoView::AntesInserir, this, [this] { GbAgre_AntesInserir(); });
    connect(GbAgre, &GabaritoView::AposSalvar, this, [this] { AposSalvarAgre(GbAgre->AutoItem()); });
    connect(GbAgre, &GabaritoView::AposInserir, this, [this] { AposSalvarAgre(GbAgre->AutoItem()); });
    // the formula panel does nothing before an insert
    connect(FmlAgre, &CtrlFormula::ValidaGravar, this, [this](bool& Cancelar) { FmlAgre_ValidaGravar(Cancelar); });
    connect(FmlAgre, &CtrlFormula::AposSalvar, this, [this] { AposSalvarAgre(FmlAgre->Auto()); });
    connect(FmlAgre, &CtrlFormula::AposInserir, this, [this] { AposSalvarAgre(FmlAgre->Auto()); });
    connect(GbTrat, &GabaritoView::ValidaGravar, this, [this](bool& Cancelar, const GabaritoView::Objetos&) {
        if (BloqueiaLigacaoConcluida())
            Cancelar = true;
    });
    connect(GbTrat, &GabaritoView::AposSalvar, this, [this] { AposSalvarTrat(); });
    connect(GbTrat, &GabaritoView::AposInserir, this, [this] { AposSalvarTrat(); });
    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
}

// Fills the materials lookup. The product types come from the settings: FichaSomenteAgregados
// narrows them to type 2, otherwise TipoProFichaAgre gives the list, and when that is blank the
// types 2, 3, 6 and 11 apply.
void FrmPos::AbreCtrlAgre()
{
    QString tipos;
    if (Ligado("FichaSomenteAgregados")) {
        tipos = QStringLiteral("2");
    } else {
        tipos = TextoCampo(LeParametroTez(m_ctx, QStringLiteral("TipoProFichaAgre"), QString())).trimmed();
        if (tipos.isEmpty())
            tipos = QStringLiteral("2,3,6,11");
    }
    // the setting is a list of numbers: each is parsed, what is not a whole number is left out, and
    // only the numbers the program wrote reach the lookup's text
    QStringList numeros;
    for (const QString& t : tipos.split(QLatin1Char(','))) {
        qint32 n = 0;
        if (NumeroInteiro(t, n))
            numeros << QString::number(n);
    }
    DBFunc& db = Banco();
    // If no usable number is left, the condition becomes IN (NULL). That is valid SQL and matches
    // no row, so the lookup is empty; an empty pair of parentheses would be a syntax error.
    QString sql = QStringLiteral("SELECT p.Codigo, p.Descricao, p.TipoProduto, p.Formato, h.Hierarquia FROM CadPro p"
                                 " LEFT JOIN CadGruH h ON h.ID_Gru = p.GrupoH WHERE p.TipoProduto IN (")
        + (numeros.isEmpty() ? QStringLiteral("NULL") : numeros.join(QLatin1Char(','))) + QStringLiteral(")");
    // The two settings add their conditions independently. A null MostrarEmBuscas counts as not
    // shown, while a null Inativo counts as active.
    if (Ligado("MostrarEmBuscas"))
        sql += QStringLiteral(" AND coalesce(p.MostrarEmBuscas, 0) <> 0");
    if (Ligado("NaoUsarInativos"))
        sql += QStringLiteral(" AND coalesce(p.Inativo, 0) = 0");
    sql += QStringLiteral(" ORDER BY p.Descricao");
    CtrlAgre->DefineColunas({{QStringLiteral("Codigo"), QStringLiteral("Cód. Int."), 1000},
                             {QStringLiteral("Descricao"), QStringLiteral("Descrição"), 5500},
                             {QStringLiteral("TipoProduto"), {}, 0, false},
                             {QStringLiteral("Formato"), {}, 0, false},
                             {QStringLiteral("Hierarquia"), {}, 0, false}});
    CtrlAgre->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                   QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"),
                   QStringLiteral("Descricao"),
                   QStringLiteral("SELECT ID_Gru, Pai, Hierarquia, Descricao FROM CadGruH"));
}

void FrmPos::AbreCtrlTrat()
{
    CtrlTrat->Abre(QStringLiteral("SELECT Codigo, Descricao FROM CadTrat ORDER BY Descricao"), &Banco(),
                   QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
}

// Chooses the raw-material lookup's columns by production type: type 1 lists the price, the other
// types list the coefficient, the format and the measures. CalculaPeso reads the Formato field of
// the chosen row, so that field has to stay in the second list even though it has no caption.
void FrmPos::CtrlMP_AposMontarCampos()
{
    if (m_tipoProducao == 1)
        CtrlMP->DefineColunas({{QStringLiteral("Codigo"), QStringLiteral("Cód. Int."), 1000},
                               {QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4700},
                               {QStringLiteral("Avista"), QStringLiteral("Valor"), 1000},
                               {QStringLiteral("Hierarquia"), {}, 0, false}});
    else
        CtrlMP->DefineColunas({{QStringLiteral("Codigo"), QStringLiteral("Cód. Int."), 1000},
                               {QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4400},
                               {QStringLiteral("Coeficiente"), QStringLiteral("Coef."), 500},
                               {QStringLiteral("n_formato"), QStringLiteral("Formato"), 1500},
                               {QStringLiteral("Formato"), {}, 0, false},
                               {QStringLiteral("Comprimento"), {}, 0, false},
                               {QStringLiteral("Largura"), {}, 0, false},
                               {QStringLiteral("Altura"), {}, 0, false},
                               {QStringLiteral("Hierarquia"), {}, 0, false}});
}

// Everything that hangs on the position just loaded; the pages that cost more load when opened.
void FrmPos::AtualizaPaginas()
{
    // These three lists and the thumbnail are read for each position that is loaded, whichever
    // page is in front.
    AtualizaAgre();
    AtualizaTrat();
    AtualizaArquivos();
    BuscaIconePosicao(Text[3]->text(), Text[16]->text());
    // The numbers are tab positions in SSTab1, so inserting or moving a tab means changing these
    // cases too. Only the page in front is read here.
    switch (SSTab1->currentIndex()) {
    case 4: AtualizaRNC(); break;
    case 6: AtualizaMov(); break;
    case 7: AtualizaPosDim(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- weight

void FrmPos::CalculaPeso()
{
    try {
        // Boxes 8 to 11 are made numeric before anything else, even when no calculation follows.
        // Text that cannot be read as a number, including an empty box, becomes 0.
        for (int i : {8, 9, 10, 11})
            if (!TextoDigitado::Numero(Text[i]->text()))
                Text[i]->setText(QStringLiteral("0"));
        const QString mp = CtrlMP->Codigo().trimmed();
        // Without a raw material, or with a production type other than 0, boxes 11 and 13 keep
        // what they hold.
        if (mp.isEmpty() || m_tipoProducao != 0)
            return;
        const QVariant f = CtrlMP->Campo(QStringLiteral("Formato"));
        // A missing or non-numeric format is taken as 0 and so goes through the sheet calculation
        // of case 0.
        const int formato = RuntimeVB::IsNumeric(f) ? RuntimeVB::CLng(f) : 0;
        const double esp = NumeroCaixa(Text[8]->text());
        const double larg = NumeroCaixa(Text[9]->text());
        const double comp = NumeroCaixa(Text[10]->text());
        // Both start at 0 because not every format sets both. Formats 1 and 2 work out a quantity
        // alone, so the weight box ends as zero; an unknown format zeroes both boxes.
        double peso = 0, qtd = 0;
        using namespace ModuloFormatoCalculo;
        // Each format passes on just the measures its calculation uses: the profile formats take
        // the length, while the block format takes thickness, width and length.
        switch (formato) {
        case 0: CalculaChapaPeso(m_ctx, mp, esp, larg, comp, peso, qtd); break;
        case 1: CalculaPerfilComprimento(m_ctx, mp, comp, qtd); break;
        case 2: CalculaChapaArea(m_ctx, mp, larg, comp, qtd); break;
        case 3: CalculaPerfilDiametroPeso(m_ctx, mp, comp, peso, qtd); break;
        case 4: CalculaPerfilPeso(m_ctx, mp, comp, peso, qtd); break;
        case 5: CalculaBlocoPeso(m_ctx, mp, esp, larg, comp, peso, qtd); break;
        default: break;
        }
        // The results replace whatever was in the weight and quantity boxes, with three decimals:
        // 2.5 is shown with 500 after the separator.
        Text[11]->setText(RuntimeVB::Format(peso, QStringLiteral("0.000")));
        Text[13]->setText(RuntimeVB::Format(qtd, QStringLiteral("0.000")));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CalculaPeso"), m_ctx.DBPrincipal);
    }
}

// Opens the sheet-usage screen once the quantity, the sheet and the part have usable values. The
// checks run one by one, and the first that fails shows its message, puts the focus on the box to
// correct and ends the method.
void FrmPos::CmdCalc_Click()
{
    auto recusa = [&](const QString& texto, QWidget* foco) {
        Mensagem(texto, static_cast<int>(Icone::Informacao));
        if (foco)
            foco->setFocus();
    };
    auto numero = [](const QString& t) { return NumeroCaixa(t); };
    // The quantity is read from the label LblQuant, but the focus goes to Text[2]. IsNumeric comes
    // first so that CDbl is not given text it cannot convert.
    if (!RuntimeVB::IsNumeric(LblQuant->text()) || RuntimeVB::CDbl(LblQuant->text()) < 1)
        return recusa(QStringLiteral("O Campo Quant. deve ser preenchido e com valor maior que 0."), Text[2]);
    if (numero(Text[12]->text()) < 1)
        return recusa(QStringLiteral("O Campo Largura da Chapa deve ser preenchido e com valor maior 0."), Text[12]);
    if (numero(Text[15]->text()) < 1)
        return recusa(QStringLiteral("O Campo Comprimento da Chapa deve ser preenchido e com valor maior que 0."),
                      Text[15]);
    if (numero(Text[9]->text()) < 1)
        return recusa(QStringLiteral("O Campo Largura da Peça deve ser preenchido e com valor maior que 0."), Text[9]);
    if (numero(Text[10]->text()) < 1)
        return recusa(QStringLiteral("O Campo Comprimento da Peça deve ser preenchido e com valor maior que 0."),
                      Text[10]);
    // The sheet is boxes 12 and 15, the part boxes 9 and 10, each pair as width and then length.
    // Swapping a pair would turn the piece on the sheet.
    const float chapaW = float(numero(Text[12]->text())), chapaH = float(numero(Text[15]->text()));
    const float pecaW = float(numero(Text[9]->text())), pecaH = float(numero(Text[10]->text()));
    QString um;
    // The unit is extra information for the screen: with no raw material chosen it stays empty and
    // the screen opens all the same.
    if (!CtrlMP->Codigo().trimmed().isEmpty())
        um = TextoCampo(Banco()
                            .ConsultaValor(QStringLiteral("SELECT unidade FROM cadpro WHERE codigo = ?"),
                                           {CtrlMP->Codigo().trimmed()})
                            .Valor());
    AbreTela(m_ctx, TelaAproveitamentoChapa{chapaW, chapaH, pecaW, pecaH, um}, 1);
    Text[13]->setFocus();
}

// ---------------------------------------------------------------- materials and services

void FrmPos::AtualizaAgre()
{
    try {
        const qint32 pos = BuscaAutoPos();
        // With no positions in the tree, or none current, the grid is left untouched.
        if (Tv1->topLevelItemCount() == 0 || pos == 0)
            return;
        // Total multiplies the quantity per piece by the quantity of the position: 2 per piece in
        // a position of 50 shows 100. The columns hidden further down, such as Auto and modogrid,
        // are selected because the row handlers read them from the model.
        QString sql = QStringLiteral(
            "SELECT p.Codigo, p.Descricao, i.Quant, i.Quant * ps.Quant AS Total, i.Auto, s.Auto AS programa,"
            " s.Sequencia, s.Posto, t.Descricao AS Operacao, p.TipoProduto, p.Formato,"
            " coalesce(f.modogrid, 0) AS modogrid");
        // The purchase columns and their joins are added under the same flag, here and a few lines
        // below. One without the other would make the query fail.
        if (m_autoGeraNecCom)
            sql += ColunasCompra();
        sql += QStringLiteral(
            " FROM cadositem i JOIN cadpro p ON p.codigo = i.codigo JOIN cadpos ps ON ps.auto = i.autopos"
            " LEFT JOIN cadseq s ON s.auto = i.programa LEFT JOIN cadposto t ON t.codigo = s.posto"
            " LEFT JOIN tb_formula f ON f.codigo = p.formato");
        if (m_autoGeraNecCom)
            sql += JuncoesCompra(QStringLiteral("autoositem = i.auto"));
        sql += QStringLiteral(" WHERE i.autopos = ?");
        // The position's own raw-material line is listed only under automatic purchase needs,
        // where it appears greyed. IS DISTINCT FROM matters when the position has no such line:
        // autoositem is then null, and a plain <> would give null for each row and empty the grid.
        if (!m_autoGeraNecCom)
            sql += QStringLiteral(" AND i.auto IS DISTINCT FROM ps.autoositem");
        sql += QStringLiteral(" ORDER BY p.Descricao, i.Auto");
        // A failed query throws here, before the model is touched, so the rows already shown stay
        // in the grid.
        DtAgre->DefineRecordset(Banco().ConsultaRecordset(sql, {pos}).ValorOuLanca());
        FmAgre->setTitle(QStringLiteral("Materiais utilizados na posição (%1):").arg(DtAgre->rowCount()));
        AplicaLayout(DBAgre, DtAgre,
                     {{"Codigo", "Codigo", 800, Qt::AlignLeft, false},
                      {"Descricao", "Item", 3500, Qt::AlignLeft, false},
                      {"Quant", "Qtd.", 600, Qt::AlignRight, false},
                      {"Total", "Qtd Total", 800, Qt::AlignRight, false},
                      {"Auto", "", 0, {}, true},
                      {"programa", "Programa", 0, {}, false},
                      {"Sequencia", "", 0, {}, false},
                      {"Posto", "", 0, {}, false},
                      {"Operacao", "Operação", 0, {}, false},
                      {"TipoProduto", "", 0, {}, true},
                      {"Formato", "", 0, {}, true},
                      {"modogrid", "", 0, {}, true},
                      {"NrNecessidadeCompra", "Nr. Nec. Compra", 0, {}, false},
                      {"NrPedidoCompra", "Nr. Ped. Compra", 0, {}, false},
                      {"Situacao", "Situação", 0, {}, false}});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaAgre"), m_ctx.DBPrincipal);
    }
}

// Lists the position's sequences whose workstation belongs to a machine group of type 3, which are
// its outside services. There is no separate table of service lines: the Auto shown as "Programa"
// is the number of the sequence itself.
void FrmPos::AtualizaTrat()
{
    try {
        const qint32 pos = BuscaAutoPos();
        if (Tv1->topLevelItemCount() == 0 || pos == 0)
            return;
        QString sql = QStringLiteral("SELECT s.Sequencia, s.Auto, tr.Codigo, tr.Descricao, tr.Unidade, s.Qtd,"
                                     " s.Qtd * ps.Quant AS QtdTotal");
        // The product behind the service and the purchase columns appear together, under the
        // service counterpart of the flag used for materials.
        if (m_autoGeraNecComServ)
            sql += QStringLiteral(", s.CodProServ, pp.Descricao AS DescProServ") + ColunasCompra();
        // The workstation and its group are inner joins because the filter on g.tipo needs them.
        // The service is a left join, so a sequence with no service chosen yet is still listed,
        // with empty code and description.
        sql += QStringLiteral(
            " FROM cadseq s JOIN cadpos ps ON ps.auto = s.posicao JOIN cadposto t ON t.codigo = s.posto"
            " JOIN cadgrumaq g ON g.codigo = t.tipo LEFT JOIN cadtrat tr ON tr.codigo = s.codtrat");
        // A service's purchase needs are found by the sequence number, where a material's are
        // found by autoositem.
        if (m_autoGeraNecComServ)
            sql += QStringLiteral(" LEFT JOIN cadpro pp ON pp.codigo = s.codproserv")
                + JuncoesCompra(QStringLiteral("programa = s.auto"));
        sql += QStringLiteral(" WHERE s.posicao = ? AND g.tipo = 3 ORDER BY s.Sequencia, s.Auto");
        DtTrat->DefineRecordset(Banco().ConsultaRecordset(sql, {pos}).ValorOuLanca());
        AplicaLayout(DBTrat, DtTrat,
                     {{"Sequencia", "Sequência", 900, {}, false},
                      {"Auto", "Programa", 1000, {}, false},
                      {"Codigo", "Código", 1000, {}, false},
                      {"Descricao", "Descrição", 3000, {}, false},
                      {"Unidade", "", 800, Qt::AlignHCenter, false},
                      {"Qtd", "Quant.", 1000, {}, false},
                      {"QtdTotal", "", 1000, {}, false},
                      {"CodProServ", "Cód Pro", 1000, {}, false},
                      {"DescProServ", "Descrição Produto", 3000, {}, false},
                      {"NrNecessidadeCompra", "Nr. Nec. Compra", 0, {}, false},
                      {"NrPedidoCompra", "Nr. Ped. Compra", 0, {}, false},
                      {"Situacao", "Situação", 0, {}, false}});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaTrat"), m_ctx.DBPrincipal);
    }
}

// Runs a form script with the materials grid offered to it as DtAgre. The data control gets a
// function rather than a fixed recordset, and that function places the cursor according to the
// grid's current row.
void FrmPos::ExecutaGanchoAgre(int Gancho)
{
    try {
        // the grid's data control, on the grid's current row
        auto dtAgre = std::make_shared<ControleDadosVB>([this]() -> RecordsetPtr {
            RecordsetPtr rs = DtAgre->Dados();
            // Before the first load the model has no recordset, so the script gets one without
            // fields or rows instead of a null pointer.
            if (!rs)
                return std::make_shared<Recordset>(QVector<Recordset::Campo>{}, QVector<QVector<QVariant>>{});
            const QModelIndex i = DBAgre->currentIndex();
            // View rows count from 0 and recordset positions from 1, so the first row, 0, becomes
            // position 1.
            if (i.isValid())
                rs->SetAbsolutePosition(i.row() + 1);
            else if (rs->RecordCount() > 0) {
                // With no current row the cursor is moved past the last record, so the script
                // finds itself at the end of the data and does not mistake some row for a chosen
                // one. An empty recordset is left alone, since it has no last record to move to.
                rs->MoveLast();
                rs->MoveNext();
            }
            return rs;
        });
        ExecutaGancho(m_ctx, Gancho, {.tela = this, .extras = {{"DtAgre", dtAgre}}, .funcoes = false});
    } catch (...) {
        // The error is reported under the event that led here: hook 2060 comes from the lookup,
        // the other one from the change of row.
        TrataErro(m_ctx, std::current_exception(),
                  Gancho == 2060 ? QStringLiteral(".CtrlAgre_Change") : QStringLiteral(".DBAgre_RowColChange"),
                  m_ctx.DBPrincipal);
    }
}

// Brings the side panel in line with the selected material. The hook runs first, then the enabled
// state is decided, and the panel to show is chosen last because MostraPainelAgre copies that
// state.
void FrmPos::DBAgre_RowColChange()
{
    ExecutaGanchoAgre(2061);
    const QModelIndex i = DBAgre->currentIndex();
    // Without automatic purchase needs the enabled state is not touched here and stays as
    // HabilitaPaineis or the lookup left it.
    if (m_autoGeraNecCom && DtAgre->rowCount() > 0 && i.isValid()) {
        // a line already ordered, and the position's own raw-material line, are not edited here
        const bool pedido = Achou(DtAgre->Valor(i.row(), QStringLiteral("NrPedidoCompra")));
        const bool principal = m_autoOSItem != 0
            && RuntimeVB::CLng(DtAgre->Valor(i.row(), QStringLiteral("Auto"))) == m_autoOSItem;
        GbAgre->setEnabled(!pedido && !principal);
    }
    // The template panel is the fallback. The formula is looked up only for lines whose modogrid
    // is set, so ordinary lines cost no extra query when the user moves through the grid.
    bool formula = false;
    if (i.isValid() && Marcado(DtAgre->Valor(i.row(), QStringLiteral("modogrid"))))
        formula = CarregaFormulaAgre(TextoCampo(DtAgre->Valor(i.row(), QStringLiteral("Codigo"))),
                                     RuntimeVB::CLng(DtAgre->Valor(i.row(), QStringLiteral("Auto"))));
    MostraPainelAgre(formula);
}

void FrmPos::MostraPainelAgre(bool Formula)
{
    // the formula panel takes the template panel's state (the order's situation, a purchase order)
    FmlAgre->setEnabled(GbAgre->isEnabled());
    GbAgre->setVisible(!Formula);
    FmlAgre->setVisible(Formula);
}

// Ends with the template panel in front. That call also carries the new state over to the formula
// panel, so GbAgre's state has to be set before it.
void FrmPos::HabilitaPaineis(bool Habilitado)
{
    GbAgre->setEnabled(Habilitado);
    GbTrat->setEnabled(Habilitado);
    MostraPainelAgre(false);
}

// Loads the product's formula into the formula panel for the line (0: a new line of the position);
// false when the product has no formula edited in grid mode.
bool FrmPos::CarregaFormulaAgre(const QString& Produto, qint32 Auto)
{
    try {
        const qint32 pos = BuscaAutoPos();
        const QVariant formato =
            Banco()
                .ConsultaValor(QStringLiteral("SELECT p.formato FROM cadpro p JOIN tb_formula f ON f.codigo = p.formato"
                                              " WHERE p.codigo = ? AND coalesce(f.modogrid, 0) <> 0"),
                               {Produto})
                .ValorOuLanca();
        // The query gives no row when the product is unknown, has no formula, or has one that is
        // not edited in grid mode. A position is required too, because the formula panel receives
        // it as the owner of the line.
        if (!Achou(formato) || pos == 0)
            return false;
        FmlAgre->Carrega(RuntimeVB::CLng(formato), Produto, false, Auto, pos);
        return true;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CarregaFormulaAgre"), m_ctx.DBPrincipal);
        // After an error the callers get false and show the template panel.
        return false;
    }
}

// The quantity per piece typed in the grid: written at once, then the grid is read again.
bool FrmPos::EditaAgre(int linha, const QString& campo, const QVariant& valor)
{
    if (campo.compare(QLatin1String("Quant"), Qt::CaseInsensitive) != 0)
        return false;
    try {
        // A locked editor or a concluded or cancelled order refuses the edit before the value is
        // looked at.
        if (m_bloqueado || getOSConcluidaOuCancelada(false))
            return false;
        const QString texto = valor.toString().trimmed();
        // The value passes three tests: that it is numeric at all, that the column Quant accepts
        // it, and that it reads as a number in the way the form's boxes read one. The number from
        // the last test is the one written.
        if (!RuntimeVB::IsNumeric(texto)) {
            Mensagem(QStringLiteral("Valor do Campo Inválido."), static_cast<int>(Icone::Exclamacao));
            return false;
        }
        // An empty text means the value is accepted; otherwise it is the reason, already worded
        // for the user.
        const QString fora = Banco().RecusaValor(QStringLiteral("CadOSItem"), QStringLiteral("Quant"), texto,
                                                 QStringLiteral("Qtd."));
        if (!fora.isEmpty()) {
            Mensagem(fora, static_cast<int>(Icone::Informacao));
            return false;
        }
        // past the column's check, read as the number boxes read it: "1.5" is no quantity, never 15
        const auto quant = TextoDigitado::Numero(texto);
        if (!quant) {
            Mensagem(QStringLiteral("Valor do Campo Inválido."), static_cast<int>(Icone::Exclamacao));
            return false;
        }
        // The grid row is translated to the line's own number, which the checks, the update and
        // the purchase procedure all use.
        const qint32 item = RuntimeVB::CLng(DtAgre->Valor(linha, QStringLiteral("Auto")));
        if (m_autoGeraNecCom) {
            // the lines the panel does not edit under the purchase rules, the grid does not either
            if (Achou(DtAgre->Valor(linha, QStringLiteral("NrPedidoCompra")))) {
                Mensagem(QStringLiteral("Não é possivel alterar um material que já existe pedido de compra."),
                         static_cast<int>(Icone::Critico));
                return false;
            }
            if (m_autoOSItem != 0 && item == m_autoOSItem) {
                Mensagem(QStringLiteral("Para Alterar a matéria prima da posição use a posição."),
                         static_cast<int>(Icone::Critico));
                return false;
            }
        }
        // the quantity and the purchase need that follows it, as a save of the panel does
        GuardaTransacao unidade(Banco());
        // The update and the purchase need share the transaction opened above, so a failure in the
        // second does not leave a quantity whose need was not brought up to date.
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadositem SET quant = ? WHERE auto = ?"),
                              {*quant, item})
            .ValorOuLanca();
        // Purchase needs follow the material only when the position is marked as programmed;
        // AposSalvarAgre applies the same condition.
        if (m_autoGeraNecCom && ChkProgramado->isChecked())
            ExecutaNecessidade(QStringLiteral("pAtualizaNecComAutoOSItem"),
                               QStringLiteral("A atualização das necessidades de compra do material"),
                               {item, m_ctx.NomeUsuario});
        // If the transaction cannot be confirmed the edit counts as refused and the grid is not
        // read again.
        if (!unidade.Confirma())
            return false;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".DBAgre_AfterColUpdate"), m_ctx.DBPrincipal);
        return false;
    }
    // The reload waits for the next turn of the event loop because this method runs inside the
    // model's own edit. Replacing the rows now would pull them from under the view while it is
    // still finishing. The reload also brings the new Total.
    QTimer::singleShot(0, this, [this] { AtualizaAgre(); });
    return true;
}

// With BloqOSItemSeqConcluida (default on) nothing is linked to a concluded sequence selected.
bool FrmPos::BloqueiaLigacaoConcluida()
{
    // The order of the tests matters: m_rsSeq is checked for null before its value is read. With
    // the setting off, no sequence selected or an open sequence, the answer is false and the
    // caller goes on.
    if (!Ligado("BloqOSItemSeqConcluida", "1") || !List2->currentItem() || !m_rsSeq
        || !Marcado(m_rsSeq->Value(QStringLiteral("Concluido"))))
        return false;
    Mensagem(QStringLiteral("Não é possivel ligar um produto a uma operação já concluida"),
             static_cast<int>(Icone::Informacao));
    return true;
}

namespace {
// Reads what a panel's editor holds, whatever its type. A lookup gives its code and not the
// description on display, other widgets give their "text" property, and a null pointer or a widget
// without that property gives an empty string.
QString TextoEditor(QWidget* w)
{
    if (auto* caixa = qobject_cast<QLineEdit*>(w))
        return caixa->text();
    if (auto* lookup = qobject_cast<CtrlText*>(w))
        return lookup->Codigo();
    return w ? w->property("text").toString() : QString();
}
} // namespace

// Decides whether the template panel may save its line. Cancelar is only ever set to true here, so
// a refusal that came in with it is kept.
void FrmPos::GbAgre_ValidaGravar(bool& Cancelar, const QHash<QString, QWidget*>& Objetos)
{
    try {
        QWidget* codigo = nullptr;
        // Field names are compared without regard to case, so the template may spell TxtCodigo as
        // it likes. If there is no such field, codigo stays null and TextoEditor turns that into
        // an empty product.
        for (auto it = Objetos.cbegin(); it != Objetos.cend(); ++it)
            if (it.key().compare(QLatin1String("TxtCodigo"), Qt::CaseInsensitive) == 0)
                codigo = it.value();
        const QString produto = TextoEditor(codigo).trimmed();
        // An inactive product is refused before the sequence is looked at, so the user sees one
        // message at a time. With an empty code there is nothing to query.
        if (!produto.isEmpty()
            && Marcado(Banco()
                           .ConsultaValor(QStringLiteral("SELECT inativo FROM cadpro WHERE codigo = ?"), {produto})
                           .ValorOuLanca())) {
            Mensagem(QStringLiteral("Não é possivel usar um produto inativo."), static_cast<int>(Icone::Critico));
            Cancelar = true;
            return;
        }
        if (BloqueiaLigacaoConcluida())
            Cancelar = true;
    } catch (...) {
        // If a check itself fails, the save is cancelled: a product whose state could not be read
        // is not accepted.
        Cancelar = true;
        TrataErro(m_ctx, std::current_exception(), objectName() + QStringLiteral(".GbAgre_ValidaGravar"),
                  m_ctx.DBPrincipal);
    }
}

// The formula panel's check concerns the selected sequence. As in the template panel, an error
// during the check cancels the save.
void FrmPos::FmlAgre_ValidaGravar(bool& Cancelar)
{
    try {
        if (BloqueiaLigacaoConcluida())
            Cancelar = true;
    } catch (...) {
        Cancelar = true;
        TrataErro(m_ctx, std::current_exception(), objectName() + QStringLiteral(".FmlAgre_ValidaGravar"),
                  m_ctx.DBPrincipal);
    }
}

// With AddMatTrabSeq on and a sequence selected, adds the new material to that sequence's work
// text before the line is inserted.
void FrmPos::GbAgre_AntesInserir()
{
    try {
        if (!Ligado("AddMatTrabSeq") || !List2->currentItem())
            return;
        const qint32 programa = ProgramaSelecionado();
        QString produto;
        // The code comes from the panel's own TxtCodigo field; the lookup's code below is used
        // when that field is missing or blank.
        for (auto it = GbAgre->ObjetosCampos().cbegin(); it != GbAgre->ObjetosCampos().cend(); ++it)
            if (it.key().compare(QLatin1String("TxtCodigo"), Qt::CaseInsensitive) == 0)
                produto = TextoEditor(it.value()).trimmed();
        // the panel opens a new line of the product chosen in the lookup
        if (produto.isEmpty())
            produto = CtrlAgre->Codigo().trimmed();
        QString descricao = TextoCampo(
            Banco()
                .ConsultaValor(QStringLiteral("SELECT descricao FROM cadpro WHERE codigo = ?"), {produto})
                .ValorOuLanca());
        // An apostrophe in the description goes into the work text as a backtick, so PINO 1' is
        // written as PINO 1`.
        descricao.replace(QLatin1Char('\''), QLatin1Char('`'));
        // One line of text per material, with the content of the panel's field 3 in brackets:
        // PARAFUSO with 4 there gives "PARAFUSO (4X)" and a line break.
        const QString linha = descricao + QStringLiteral(" (") + TextoEditor(GbAgre->Txt(3)) + QStringLiteral("X)")
            + QStringLiteral("\n");
        // The text is appended to what the sequence already has. The coalesce is needed because
        // joining null to a text gives null, and the first material of an empty work text would be
        // lost.
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET trabalho = coalesce(trabalho, '') || ? WHERE auto = ?"),
                              {linha, programa})
            .ValorOuLanca();
        // Runs after the update, so that the selected sequence is handled with its new text
        // already stored.
        List2_Click();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".GbAgre_AntesInserir"), m_ctx.DBPrincipal);
    }
}

// Common ending for saves and inserts of both material panels; Auto is the number of the cadositem
// line just written. It links the line to the sequence, updates the purchase need, and then clears
// the lookup for the next material.
void FrmPos::AposSalvarAgre(qint32 Auto)
{
    try {
        // The line is linked to the sequence selected in the list, whose number is read from
        // Text[27]. Without a selection, or without a whole number above 0 in that box, the line
        // keeps the link it had.
        if (List2->currentItem()) {
            qint32 programa = 0;
            if (NumeroInteiro(Text[27]->text(), programa) && programa > 0)
                Banco()
                    .ExecutaInstrucao(QStringLiteral("UPDATE cadositem SET programa = ? WHERE auto = ?"),
                                      {programa, Auto})
                    .ValorOuLanca();
        }
        // Comes after the link is stored, so the purchase procedure finds the line with its
        // sequence already in place.
        if (m_autoGeraNecCom && ChkProgramado->isChecked())
            ExecutaNecessidade(QStringLiteral("pAtualizaNecComAutoOSItem"),
                               QStringLiteral("A atualização das necessidades de compra do material"),
                               {Auto, m_ctx.NomeUsuario});
        // The template panel is refreshed only while it is in front; with the formula panel
        // showing there is nothing to redraw in it.
        if (GbAgre->isVisible())
            GbAgre->Atualiza();
        if (CtrlAgre->isEnabled())
            CtrlAgre->setFocus();
        CtrlAgre->Clear();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AposSalvarAgre"), m_ctx.DBPrincipal);
    }
    // Outside the try, so the grid shows what is stored even when one of the steps above failed.
    AtualizaAgre();
}

// Ending for both saves and inserts of a service. GbTrat->AutoItem() is the sequence's number,
// because DBTrat_RowColChange loads that panel with the Auto of cadseq.
void FrmPos::AposSalvarTrat()
{
    try {
        if (m_autoGeraNecComServ) {
            // The product that stands for the service is brought up to date before its purchase
            // need is worked out, and this happens even when the position is not marked as
            // programmed.
            ModuloOS::AtualizaDesenhoProdutoServico(m_ctx, BuscaAutoPos());
            if (ChkProgramado->isChecked())
                ExecutaNecessidade(QStringLiteral("pAtualizaNecComPrograma"),
                                   QStringLiteral("A atualização das necessidades de compra do serviço"),
                                   {GbTrat->AutoItem(), m_ctx.NomeUsuario});
        }
        List2_Click();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AposSalvarTrat"), m_ctx.DBPrincipal);
    }
    // As with the materials, the grid is read again whether or not the steps above succeeded.
    AtualizaTrat();
}

// Loads the selected service into the lookup and the panel. Without a current row both are left as
// they are.
void FrmPos::DBTrat_RowColChange()
{
    const QModelIndex i = DBTrat->currentIndex();
    if (!i.isValid())
        return;
    const QString codigo = TextoCampo(DtTrat->Valor(i.row(), QStringLiteral("Codigo")));
    {
        // Setting the code would fire Change, which is connected to GbTrat->Atualiza(), and the
        // panel would refresh while it still holds the previous line. The signals are blocked just
        // for this block; Carrega below does the loading.
        const QSignalBlocker quieto(CtrlTrat);
        if (codigo.isEmpty())
            CtrlTrat->Clear();
        else
            CtrlTrat->setCodigo(codigo);
    }
    GbTrat->Carrega(-9, RuntimeVB::CLng(DtTrat->Valor(i.row(), QStringLiteral("Auto"))));
    // A service that already has a purchase order is shown but cannot be edited. The flag is
    // tested because the column is missing from the query without it.
    if (m_autoGeraNecComServ)
        GbTrat->setEnabled(!Achou(DtTrat->Valor(i.row(), QStringLiteral("NrPedidoCompra"))));
}

// Deletes the selected materials after one confirmation for all of them. Each line is checked,
// logged and then removed together with what refers to it.
void FrmPos::DeletaAgre()
{
    try {
        QModelIndexList linhas = DBAgre->selectionModel() ? DBAgre->selectionModel()->selectedRows()
                                                          : QModelIndexList();
        if (DtAgre->rowCount() == 0 || linhas.isEmpty()) {
            Mensagem(QStringLiteral("Selecione o material a ser Excluído."), static_cast<int>(Icone::Exclamacao));
            return;
        }
        if (BuscaAutoPos() != 0 && getOSConcluidaOuCancelada(false))
            return;
        if (!Pergunta(QStringLiteral("Deseja realmente excluir este(s) materiais(s)?")))
            return;
        DBFunc& db = Banco();
        const qint32 pos = BuscaAutoPos();
        // each line on its own: a refusal stops the loop and what went before stays deleted
        for (const QModelIndex& i : linhas) {
            // The row numbers taken from the selection stay valid through the loop because the
            // model is not reloaded until the end. Reading the grid again inside the loop would
            // shift them onto other lines.
            const QVariant item = DtAgre->Valor(i.row(), QStringLiteral("Auto"));
            if (m_autoGeraNecCom && Achou(DtAgre->Valor(i.row(), QStringLiteral("NrPedidoCompra")))) {
                Mensagem(QStringLiteral("Não é possivel excluir um material que já existe pedido de compra."),
                         static_cast<int>(Icone::Critico));
                break;
            }
            // The own raw-material line is referred to by the position itself, so it is changed
            // through the position's fields and not deleted from this list.
            if (m_autoOSItem != 0 && RuntimeVB::CLng(item) == m_autoOSItem) {
                Mensagem(QStringLiteral("Para Alterar a matéria prima da posição use a posição."),
                         static_cast<int>(Icone::Critico));
                break;
            }
            // Needs that have not reached a purchase order lose their purpose with the material
            // and are deleted first. Those tied to an order are not touched by this statement.
            if (m_autoGeraNecCom)
                db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadneccom WHERE idpedcom IS NULL AND autoositem = ?"),
                                    {item})
                    .ValorOuLanca();
            // GravaLogExclusaoMaterial: the line's product leaves the position
            const qint32 codigo = GravaLogAlteracao(m_ctx, objectName() + QStringLiteral(" - Posicao"),
                                                    QString::number(pos));
            // The field entry hangs on the log record's number, so nothing is added when that
            // number is 0.
            if (codigo != 0)
                GravaLogAlteracaoCampo(m_ctx, DtAgre->Valor(i.row(), QStringLiteral("Codigo")),
                                       QStringLiteral("EXCLUSÃO"), codigo, QStringLiteral("Material"));
            // What refers to the line goes first and the line itself last, so that no row in
            // cadseqlk or cadneccom is left pointing at a material that is gone.
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseqlk WHERE autoositem = ?"), {item}).ValorOuLanca();
            // Any need still pointing at the line is kept and only loses its link. With automatic
            // purchase needs off this covers all of the line's needs, since the delete above is
            // skipped.
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadneccom SET autoositem = NULL WHERE autoositem = ?"), {item})
                .ValorOuLanca();
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadositem WHERE auto = ?"), {item}).ValorOuLanca();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".DeletaAgre"), m_ctx.DBPrincipal);
    }
    // Read again even after a refusal or an error, because the lines before it are already
    // deleted.
    AtualizaAgre();
}

// ---------------------------------------------------------------- non-conformity history

void FrmPos::AtualizaRNC()
{
    Ampulheta ampulheta;
    try {
        // Qt binds a null QString as SQL NULL, and a comparison with NULL matches no row. Turning
        // it into an empty string lets a position without a revision match the coalesce in the
        // query.
        auto valor = [](const QString& t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
        // The history belongs to the drawing and not to this order: it gathers the requests in
        // situation 2 from all orders of the same customer with the same drawing and revision,
        // newest first.
        const auto rs =
            Banco()
                .ConsultaRecordset(
                    QStringLiteral(
                        "SELECT r.Auto AS Solicitacao, cl.Descricao AS Classificacao, o.NrServ, r.Programa, "
                        "r.NrServRNC,"
                        " r.Quantidade, r.Problema, r.Diagnostico, r.Corretiva, r.Data, r.DataAcaoCorretiva"
                        " FROM cadsolrnc r JOIN cadseq s ON s.auto = r.programa JOIN cadpos p ON p.auto = s.posicao"
                        " JOIN cados o ON o.nrserv = p.nrserv LEFT JOIN cadclarnc cl ON cl.auto = r.autoclarnc"
                        " WHERE r.situacao = 2 AND p.bruta = ? AND coalesce(p.revisao, '') = ? AND o.cliente = ?"
                        " ORDER BY r.Auto DESC"),
                    {valor(Text[3]->text()), valor(Text[16]->text()), m_cliente})
                .ValorOuLanca();
        DtRNC->DefineRecordset(rs);
        AplicaLayout(DBGridRNC, DtRNC,
                     {{"Solicitacao", "Solicitação", 1000, Qt::AlignRight, false},
                      {"Classificacao", "Classificação", 2000, Qt::AlignLeft, false},
                      {"NrServ", "O.S. Origem", 1000, Qt::AlignRight, false},
                      {"Programa", "", 800, Qt::AlignRight, false},
                      {"NrServRNC", "O.S. RNC", 1000, Qt::AlignRight, false},
                      {"Quantidade", "", 1000, Qt::AlignRight, false},
                      {"Problema", "", 2000, Qt::AlignLeft, false},
                      {"Diagnostico", "", 2000, Qt::AlignLeft, false},
                      {"Corretiva", "Ação Corretiva", 2000, Qt::AlignLeft, false},
                      {"Data", "Solicitada", 1700, Qt::AlignHCenter, false},
                      {"DataAcaoCorretiva", "Gerada", 1700, Qt::AlignHCenter, false}});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaRNC"), m_ctx.DBPrincipal);
    }
}

// Opens the non-conformity request of the row. The request's own number, in the Solicitacao
// column, identifies it, not the order or the sequence shown beside it.
void FrmPos::DBGridRNC_DblClick()
{
    const QModelIndex i = DBGridRNC->currentIndex();
    if (!i.isValid())
        return;
    const QVariant solicitacao = DtRNC->Valor(i.row(), QStringLiteral("Solicitacao"));
    if (!Achou(solicitacao) || TextoCampo(solicitacao).isEmpty())
        return;
    if (!ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnCopiaOS")).NaoLib)
        return;
    const qint32 numero = RuntimeVB::CLng(solicitacao);
    AbreTela(m_ctx, TelaSolicitacaoRNC{numero});
}

// ---------------------------------------------------------------- drawing files

void FrmPos::AtualizaArquivos()
{
    try {
        if (!m_rsPos)
            return;
        // Files are linked to the customer and the drawing, not to the position. Positions that
        // share a drawing therefore show the same files, and a change made from one of them is
        // seen in the others.
        QString sql = QStringLiteral("SELECT Auto, Descricao, MntInsercao AS dt, Caminho, Sequencia FROM caddesenho"
                                     " WHERE cliente = ? AND desenho = ?");
        QVariantList valores{m_cliente, TextoCampo(m_rsPos->Value(QStringLiteral("Bruta")))};
        if (ModuloProjeto::UsaRevisaoDesenho(m_ctx)) {
            // The revision narrows the list only when drawings are controlled by revision. A file
            // stored with a null revision then belongs to the empty revision. The value is
            // appended in the same order as its placeholder.
            sql += QStringLiteral(" AND coalesce(revisao, '') = ?");
            valores << QVariant(TextoCampo(m_rsPos->Value(QStringLiteral("Revisao"))) + QStringLiteral(""));
        }
        DtArq->DefineRecordset(
            Banco().ConsultaRecordset(sql + QStringLiteral(" ORDER BY Auto DESC"), valores).ValorOuLanca());
        // typed in place only while the editor is not locked (the lock holds the missing right to
        // change positions on MnPos, read when the order opened)
        const bool altera = !m_bloqueado;
        // The layout is cleared and defined again at each load, so columns made editable earlier
        // do not stay so once the editor is locked.
        DtArq->LimpaLayout();
        if (altera) {
            DtArq->DefineEditavel(QStringLiteral("Descricao"));
            DtArq->DefineEditavel(QStringLiteral("Sequencia"));
        }
        AplicaLayout(DBArq, DtArq,
                     {{"Auto", "", 0, {}, true},
                      {"Caminho", "", 0, {}, true},
                      {"Descricao", "Descrição", 4000, Qt::AlignLeft, false},
                      {"dt", "Data", 2000, Qt::AlignHCenter, false},
                      {"Sequencia", "", 0, {}, false}});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaArquivos"), m_ctx.DBPrincipal);
    }
}

// Writes a description or a sequence number typed in the files grid. Returning false refuses the
// value; any other column is refused as well.
bool FrmPos::EditaArquivo(int linha, const QString& campo, const QVariant& valor)
{
    try {
        // The right to change positions is asked for again at the moment of writing, on top of the
        // lock that decided which columns can be edited.
        if (m_bloqueado || ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnPos")).NaoUpd)
            return false;
        const QVariant chave = DtArq->Valor(linha, QStringLiteral("Auto"));
        QVariant novo = valor;
        if (campo.compare(QLatin1String("Sequencia"), Qt::CaseInsensitive) == 0) {
            // only a whole number above 0; anything else cancels the edit
            qint32 n = 0;
            // For example 3 is taken, while 0, -2 and "abc" are refused without a message.
            if (!NumeroInteiro(valor.toString(), n) || n <= 0)
                return false;
            novo = n;
            Banco()
                .ExecutaInstrucao(QStringLiteral("UPDATE caddesenho SET sequencia = ? WHERE auto = ?"), {novo, chave})
                .ValorOuLanca();
        } else if (campo.compare(QLatin1String("Descricao"), Qt::CaseInsensitive) == 0) {
            Banco()
                .ExecutaInstrucao(QStringLiteral("UPDATE caddesenho SET descricao = ? WHERE auto = ?"),
                                  {valor.toString(), chave})
                .ValorOuLanca();
        } else {
            return false;
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".DBArq_AfterColUpdate"), m_ctx.DBPrincipal);
        return false;
    }
    // Deferred for the same reason as in EditaAgre: the model is still in the middle of the edit
    // that called this method.
    QTimer::singleShot(0, this, [this] { AtualizaArquivos(); });
    return true;
}

// Opens the file of the current row. The stored path is resolved against the drawings folder, and
// the outcome is one of three: refused, found, or not found, which is reported and logged.
void FrmPos::DBArq_DblClick()
{
    const QModelIndex i = DBArq->currentIndex();
    if (!i.isValid() || i.row() >= DtArq->rowCount())
        return;
    // The folder comes from the settings, with the application's own folder as the default.
    const QString pasta = TextoCampo(
        LeParametroTez(m_ctx, QStringLiteral("CaminhoDesenhos"), RetornaCaminhoApp(m_ctx)));
    const QString caminho = TextoCampo(DtArq->Valor(i.row(), QStringLiteral("Caminho")));
    const ArquivoDesenho arquivo = ArquivoDesenho::Resolve(pasta, caminho);
    // A refused path ends here with its message, before any attempt to open it and without the log
    // entry that a missing file gets.
    if (arquivo.situacao == ArquivoDesenho::Recusado) {
        Mensagem(ArquivoDesenho::kRecusado, static_cast<int>(Icone::Critico));
        return;
    }
    if (arquivo.situacao == ArquivoDesenho::Encontrado) {
        Ampulheta ampulheta;
        AbreArquivo(m_ctx, arquivo.caminho);
        return;
    }
    // This joined path serves just the message and the log. The separator is added when the folder
    // does not end in one, so D:/des and a.dwg give D:/des/a.dwg.
    QString junto = pasta;
    if (!junto.endsWith(QLatin1Char('/')) && !junto.endsWith(QLatin1Char('\\')))
        junto += QLatin1Char('/');
    junto += caminho;
    const QString texto = QStringLiteral("Arquivo não encontrado!!") + QStringLiteral("\n")
        + QStringLiteral("Caminho: ") + junto;
    Mensagem(texto, static_cast<int>(Icone::Critico));
    LogSistema(m_ctx, texto);
}

// Removes the link of the current file after checking the right to change positions and asking for
// confirmation.
void FrmPos::ExcluiVinculoArquivo()
{
    try {
        const QModelIndex i = DBArq->currentIndex();
        if (!i.isValid())
            return;
        if (m_bloqueado || ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnPos")).NaoUpd) {
            Mensagem(QStringLiteral("Você não tem permissão para modificar!"), static_cast<int>(Icone::Informacao));
            return;
        }
        if (!Pergunta(QStringLiteral("Deseja realmente excluir o vinculo desse arquivo com este Desenho?")))
            return;
        // Deletes the record in caddesenho; the file on disk is not touched. As the link belongs
        // to the drawing, it disappears for the other positions of that drawing too.
        Banco()
            .ExecutaInstrucao(QStringLiteral("DELETE FROM caddesenho WHERE auto = ?"),
                              {DtArq->Valor(i.row(), QStringLiteral("Auto"))})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".DBArq_KeyDown"), m_ctx.DBPrincipal);
    }
    AtualizaArquivos();
}

// Links a file to the drawing of the loaded position and then reads the list again.
void FrmPos::VinculaArquivo()
{
    try {
        // The link uses the drawing and revision of the stored record, not those in the boxes.
        // With unsaved changes the file could go to the drawing the position had before, so saving
        // comes first.
        if (m_modoEdicao) {
            Mensagem(QStringLiteral("Salve a posição para poder vincular um arquivo."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        if (!m_rsPos)
            return;
        // A null customer is passed as 0, because the conversion to a number is skipped for null.
        ModuloProjeto::InserirArq(m_ctx, RuntimeVB::IsNull(m_cliente) ? 0 : RuntimeVB::CLng(m_cliente),
                                  TextoCampo(m_rsPos->Value(QStringLiteral("Bruta"))),
                                  TextoCampo(m_rsPos->Value(QStringLiteral("Revisao"))), 0, QString(), QString());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".VinculaArquivo"), m_ctx.DBPrincipal);
    }
    AtualizaArquivos();
}

// Leaves the linking to the script of hook 2070, then reads the files again to show what it added.
void FrmPos::VinculaAutomatico()
{
    try {
        if (m_modoEdicao) {
            Mensagem(QStringLiteral("Salve a posição para poder vincular um arquivo."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        // The script receives the order as the text of its box and the position as its number,
        // under the keys "OS" and "Posicao". Renaming a key would break the scripts that read it.
        auto col = std::make_shared<ColecaoVB>();
        col->Adiciona(Text[0]->text(), QStringLiteral("OS"));
        col->Adiciona(BuscaAutoPos(), QStringLiteral("Posicao"));
        ExecutaGancho(m_ctx, this, 2070, {{"Col", col}});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".VinculaAutomatico"), m_ctx.DBPrincipal);
    }
    AtualizaArquivos();
}

// Shows the thumbnail for a drawing and revision. AtualizaPaginas passes them from the boxes, so
// they have to be filled in before the pages are updated.
void FrmPos::BuscaIconePosicao(const QString& Desenho, const QString& Revisao)
{
    try {
        // The width is asked for in twips with 60 taken off. At 15 twips per pixel, a 200-pixel
        // box gives 3000 - 60 = 2940. The lower limit of 0 covers a box narrower than that margin,
        // as before it is laid out.
        const float largura = float(std::max(0, Picture1->width() * kTwipsPorPixel - 60));
        const QImage imagem = ModuloProjeto::CarregaIconePicture(
            m_ctx, RuntimeVB::IsNull(m_cliente) || !m_cliente.isValid() ? 0 : RuntimeVB::CLng(m_cliente), Desenho,
            Revisao, largura);
        // When the drawing has no image an empty pixmap is set, so that the previous position's
        // thumbnail does not stay on screen.
        Picture1->setPixmap(imagem.isNull() ? QPixmap() : QPixmap::fromImage(imagem));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".BuscaIconePosicao"), m_ctx.DBPrincipal);
    }
}

// ---------------------------------------------------------------- stock moves and dimensions

void FrmPos::AtualizaMov()
{
    Ampulheta ampulheta;
    try {
        qint32 nr = 0;
        // An order box without a whole number, as in an order not yet saved, leaves the grid as it
        // is.
        if (!NumeroInteiro(Text[0]->text(), nr))
            return;
        const bool todas = ChkMovTodas->isChecked();
        // With all positions shown the condition disappears together with its placeholder, so the
        // list of values further down tests the same flag.
        const QString filtro = todas ? QString() : QStringLiteral(" AND p.auto = ?");
        // Builds one half of the query. The halves differ in the series and in the join that leads
        // from a move to its position, while the columns are shared, as UNION ALL requires.
        auto parte = [&](const char* serie, const char* juncao) -> QString {
            return QStringLiteral(
                       "SELECT p.Hierarquia AS Posicao, m.Data, m.Quant AS Qtd, m.Unidade,"
                       " CASE WHEN coalesce(m.Entrada, 0) = 0 THEN 'Saida' ELSE 'Entrada' END AS Movimentacao,"
                       " m.Produto AS Codigo, pr.Ref AS Referencia, pr.Descricao, m.LoteEst AS Lote,"
                       " tp.Descricao AS TipoProduto, s.Auto AS Programa, s.Sequencia, s.Posto"
                       " FROM cadmovest m %2 LEFT JOIN cadpro pr ON pr.codigo = m.produto"
                       " LEFT JOIN cadtipopro tp ON tp.codigo = pr.tipoproduto"
                       " WHERE m.tipomov = 'TEZ' AND coalesce(m.transferencia, 0) = 0 AND m.serie = '%1'"
                       " AND m.nrnf = ?")
                       .arg(QString::fromLatin1(serie), QString::fromLatin1(juncao))
                + filtro;
        };
        // In series TEZ the move's autoped is a material line, and in TEZS it is a sequence. UNION
        // ALL keeps two moves that look exactly alike, where UNION would merge them into one. The
        // final order is by column number: position, date and product description.
        const QString sql = parte("TEZ",
                                  "JOIN cadositem i ON i.auto = m.autoped JOIN cadpos p ON p.auto = i.autopos"
                                  " LEFT JOIN cadseq s ON s.auto = i.programa")
            + QStringLiteral(" UNION ALL ")
            + parte("TEZS", "JOIN cadseq s ON s.auto = m.autoped JOIN cadpos p ON p.auto = s.posicao")
            + QStringLiteral(" ORDER BY 1, 2, 8");
        // The values follow the placeholders of the two halves: order and position, then order and
        // position again, or just the order twice when all positions are shown. The number goes
        // through NumeroInteiro and back to text, so what is compared is the plain number.
        QVariantList valores{QString::number(nr)};
        if (!todas)
            valores << BuscaAutoPos();
        valores << QString::number(nr);
        if (!todas)
            valores << BuscaAutoPos();
        DtMov->DefineRecordset(Banco().ConsultaRecordset(sql, valores).ValorOuLanca());
        DBMov->resizeColumnsToContents();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaMov"), m_ctx.DBPrincipal);
    }
}

// Loads the position's dimensions into the editable grid, in item order.
void FrmPos::AtualizaPosDim()
{
    try {
        const qint32 pos = BuscaAutoPos();
        DBFunc& db = Banco();
        // Auto and AutoPos are not columns of the grid but have to be in the query, as the model
        // writes lines back through this recordset and AntesDeGravar fills in AutoPos. The
        // connection is handed over along with the rows.
        DtDim->DefineRecordset(
            db.CarregaObjeto(QStringLiteral("SELECT Auto, AutoPos, Item, Especificacao FROM cadposdim"
                                            " WHERE autopos = ")
                                 + db.LiteralInteiro(pos) + QStringLiteral(" ORDER BY item"),
                             false),
            &db);
        DBDim->resizeColumnsToContents();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaPosDim"), m_ctx.DBPrincipal);
    }
}
