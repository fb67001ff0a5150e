/*
 * Lists the positions of the chosen service orders as a tree with check boxes and prints the
 * checked ones. A changed filter goes through Filtro_Change to Verifica, which tests whether an
 * order matches, and on to MontaList, which reads the positions and builds the tree. m_selecao
 * holds the query and values behind the tree on screen, so it must be emptied wherever the tree is
 * emptied without a rebuild. In customised mode a query grid takes the tree's place, and
 * CmdConfirma_Click collects positions from whichever is in use.
 */
#include "scheduling/folhas/FrmRelPos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ControleCodigoBarras.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role under which a tree node keeps its key: "K" and the position's auto number, such as "K512".
// Readers drop the first character to get the number back.
constexpr int kPapelChave = Qt::UserRole + 1;
constexpr qint32 kListaConsulta = 36;

// A service-order number as the number boxes read it ("1.5" is none, never 15).
std::optional<double> NumeroRelPos(const QString& t)
{
    return TextoDigitado::Numero(t);
}

// A null or invalid value becomes an empty text, so a missing description just leaves a gap in the
// label.
QString TextoRelPos(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::CStr(v);
}

// The option and the filter come back only for plastics (production type 1).
bool SoPlasticos(const ContextoSistema& ctx)
{
    return ctx.TipoProducaoAtiva == 1;
}

const filtros::Definicao& TabelasRelPos()
{
    using filtros::Controle;
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmRelPos");
        t.titulo = QStringLiteral("Imprimir Posições");
        t.direito = QStringLiteral("MnRelPos");
        t.tamanho = QSize(6540, 6135);
        t.molduras = {{QStringLiteral("Frame1"), QString()}};
        // clang-format off
        t.filtros = {
            {.nome = "Opt(0)", .legenda = "Ordem de Serviço", .controle = Controle::Opcao, .memoria = "Opcao",
             .padrao = "1", .lembraSe = SoPlasticos, .valorOpcao = "0", .grupo = "Opcao"},
            {.nome = "Opt(1)", .legenda = "Número do Pedido", .controle = Controle::Opcao, .memoria = "Opcao",
             .padrao = "1", .lembraSe = SoPlasticos, .valorOpcao = "1", .mesmaLinha = true, .grupo = "Opcao"},
            // Numbers of service orders (the order-number option makes the first a pattern, see
            // Verifica); what is no number empties the box in Verifica, without a message.
            {.nome = "Text(0)", .legenda = "De:", .tipo = "N", .confereNoForm = true, .memoria = "Filtro", .padrao = QString(),
             .lembraSe = SoPlasticos, .moldura = "Frame1", .largura = 1100},
            {.nome = "Text(1)", .legenda = "Até:", .tipo = "N", .confereNoForm = true, .moldura = "Frame1", .mesmaLinha = true,
             .largura = 1100},
            {.nome = "LbDes", .controle = Controle::Rotulo},
            {.nome = "CtrlText1", .legenda = "Cliente:", .rotulo = "Label5", .controle = Controle::Lookup,
             .abre = [](FormularioFiltros&, CtrlText& c) { ModuloCtrlText::AbreCtrlCliente(c); }},
            {.nome = "CbSit", .legenda = "Situação O.S.:", .rotulo = "Label6", .controle = Controle::Combo,
             .itens = SituacaoOS::Textos({SituacaoOS::EmProgramacao, SituacaoOS::EmProducao, SituacaoOS::Cancelada,
                                          SituacaoOS::Concluida}) << QStringLiteral("Todas"), .padraoIndice = 4,
             .memoria = "Situacao", .padrao = 4},
            {.nome = "ChkMostrarSemArquivo", .legenda = "Mostrar em negrito posições sem arquivo vinculado",
             .controle = Controle::Marca, .memoria = "PosicaoComDesenho", .padrao = 0, .abaixo = true},
            {.nome = "chkMedicao", .legenda = "Protocolo de Medição", .controle = Controle::Marca, .abaixo = true},
            {.nome = "ChkSomente", .legenda = "Imprimir somente Protocolo de Medição", .controle = Controle::Marca,
             .mesmaLinha = true, .abaixo = true},
            {.nome = "ChkModoConsulta", .legenda = "Modo Customizado", .controle = Controle::Marca,
             .memoria = "ModoConsulta", .padrao = 0, .memoriaTitulo = true, .abaixo = true},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdConfirma"), QStringLiteral("&Imprimir")}};
        t.sair = QStringLiteral("CmdSai");
        t.legendaSair = QStringLiteral("Sai&r");
        t.tab = QStringLiteral("CmdTab");
        return t;
    }();
    return d;
}

} // namespace

FrmRelPos::FrmRelPos(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasRelPos(), parent)
{
    Frame2 = new QGroupBox(QStringLiteral("Posições:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    TV1 = new QTreeWidget(Frame2);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    // Each row is a single line of text, so Qt can measure one row and reuse its height, which
    // helps with wide order ranges.
    TV1->setUniformRowHeights(true);
    // A focused tree receives key presses before the form does; eventFilter catches F2 and F3
    // there.
    TV1->installEventFilter(this);
    auto* arvore = new QVBoxLayout(Frame2);
    arvore->addWidget(TV1);
    CtrlConsulta = new CtrlGrid(&m_ctx, this);
    CtrlConsulta->setObjectName(QStringLiteral("CtrlConsulta"));
    // "&Imprimir" prints the positions; the grid's own button prints its list.
    CtrlConsulta->DefineLegendaImprimir(QStringLiteral("Imprimir Lista"));
    CtrlConsulta->hide();
    CodBarra = new ControleCodigoBarras(this);
    CodBarra->setObjectName(QStringLiteral("CodBarra"));
    // The tree, the frame, the grid and the barcode control are created before this call because
    // Form_Load and Filtro_Change use them without a null check.
    Carrega();
    DefineCorpo(Frame2);
    DefineCorpo(CtrlConsulta);
    for (const char* nome : {"F2 = Selecionar Tudo", "F3 = Inverter Seleção"}) {
        auto* l = new QLabel(QString::fromUtf8(nome), this);
        AdicionaAoRodape(l);
    }
}

FrmRelPos::~FrmRelPos() = default;

// The order box is remembered for production type 1 only, so just then can there be a text to look
// up at opening. The grid's list is opened before the mode is applied, because the remembered mode
// may show the grid at once.
void FrmRelPos::Form_Load()
{
    if (m_ctx.TipoProducaoAtiva == 1)
        Verifica();
    CtrlConsulta->Abre(kListaConsulta);
    AlternaModoConsulta();
}

// Decides how the first box is read in both Verifica and MontaList: as a pattern for the order
// text, or as a service-order number.
bool FrmRelPos::PorPedido() const
{
    return Opcao("Opt(1)")->isChecked();
}

// Names arrive here with an underscore, "Opt_0" for the filter declared as "Opt(0)". Switching the
// option always looks up again, since the same text now means something else. The number boxes and
// the situation need a text in the first box. The bold mark only restyles the nodes already in the
// tree.
void FrmRelPos::Filtro_Change(const QString& nome)
{
    QLineEdit* de = Caixa("Text(0)");
    if (nome == QLatin1String("Opt_0") || nome == QLatin1String("Opt_1"))
        Verifica();
    else if ((nome == QLatin1String("Text_0") || nome == QLatin1String("Text_1") || nome == QLatin1String("CbSit"))
             && !de->text().isEmpty())
        Verifica();
    else if (nome == QLatin1String("ChkMostrarSemArquivo"))
        DestacaSemArquivo();
    else if (nome == QLatin1String("ChkModoConsulta"))
        AlternaModoConsulta();
}

void FrmRelPos::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdConfirma"))
        CmdConfirma_Click();
}

// Checks that at least one order matches before the tree is built. By number it takes one order or
// a range and also shows the first order's external text; by order text it uses a pattern with the
// company and customer limits. Errors end in TrataErro, so callers see no exception.
void FrmRelPos::Verifica()
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        QLineEdit* de0 = Caixa("Text(0)");
        auto* LbDes = qobject_cast<QLabel*>(Controle("LbDes"));
        // The Tag tells the box whether it holds a number ("N") or free text, and follows the
        // option at each lookup.
        de0->setProperty("Tag", PorPedido() ? QString() : QStringLiteral("N"));
        if (!PorPedido()) {
            const auto de = NumeroRelPos(de0->text());
            if (!de) {
                // Emptying the box can't lead back here, because Filtro_Change ignores a change of
                // this box once it is empty. The tree keeps its present content.
                de0->clear();
                return;
            }
            const QString primeiro = de0->text().trimmed();
            const QString ateTexto = Caixa("Text(1)")->text();
            const auto ate = NumeroRelPos(ateTexto);
            const QString ultimo = ate ? ateTexto.trimmed() : primeiro;
            // One query serves both cases: 120 with an empty "Até" asks for 120 to 120, and 120
            // with 125 takes the lowest existing number in between. That order supplies the text
            // for LbDes.
            const auto ordens = db.ConsultaLinhas(
                QStringLiteral("SELECT externo FROM cados WHERE nrserv BETWEEN ? AND ? ORDER BY nrserv LIMIT 1"),
                {*de, ate.value_or(*de)});
            if (ordens.isEmpty()) {
                LbDes->clear();
                TV1->clear();
                // Without this, typing the former number again would match the stored selection in
                // MontaList and the tree would stay empty.
                m_selecao.clear();
                return;
            }
            LbDes->setText(TextoRelPos(ordens.at(0).at(0)));
            MontaList(primeiro, ate ? ultimo : QString());
            return;
        }
        const QString cliente = Lookup("CtrlText1")->Codigo();
        QString sql = QStringLiteral("SELECT 1 FROM cados WHERE ordem LIKE ?");
        // The text goes to LIKE as typed, so the user decides on wildcards: "45%" also finds 451,
        // while "45" finds just 45.
        QVariantList valores{de0->text()};
        if (EmpresaRestrita() != 0) {
            sql += QStringLiteral(" AND empresa = ?");
            valores << EmpresaRestrita();
        }
        if (!cliente.isEmpty()) {
            sql += QStringLiteral(" AND cliente = ?");
            valores << cliente;
        }
        // The query selects a constant, so an invalid value means that no row matched.
        if (!db.ConsultaValor(sql + QStringLiteral(" LIMIT 1"), valores).ValorOuLanca().isValid()) {
            TV1->clear();
            m_selecao.clear();
            return;
        }
        MontaList(de0->text(), QString());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

// Reads the positions of the selection in one query and builds the tree from them. An empty Ultimo
// means a single order. In the order-text mode Primeiro is the LIKE pattern, and the customer and
// company limits repeat those of Verifica so that both see the same orders.
void FrmRelPos::MontaList(const QString& Primeiro, const QString& Ultimo)
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        // The parameter swaps the two label columns: drawing and revision, or hierarchy and
        // description. Both variants have exactly two columns, which keeps the later ones at the
        // indexes 2 to 6 read below.
        const bool desenho = RuntimeVB::CBool(
            LeParametroTez(m_ctx, QStringLiteral("MostraDesRevOS"), QStringLiteral("0")));
        QString sql = QStringLiteral("SELECT ")
            + (desenho ? QStringLiteral("p.bruta, p.revisao") : QStringLiteral("p.hierarquia, p.descricao"))
            + QStringLiteral(", p.nrserv, p.auto, p.pai, p.mpforcliente, p.temtratamento "
                             "FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE ");
        QVariantList valores;
        if (!PorPedido()) {
            const auto de = NumeroRelPos(Primeiro);
            if (!de)
                return;
            if (Ultimo.isEmpty()) {
                sql += QStringLiteral("o.nrserv = ?");
                valores << *de;
            } else {
                sql += QStringLiteral("o.nrserv BETWEEN ? AND ?");
                valores << *de << NumeroRelPos(Ultimo).value_or(*de);
            }
        } else {
            // The orders Verifica found by the pattern: the tree is theirs, never only those whose
            // number equals the pattern's text.
            sql += QStringLiteral("o.ordem LIKE ?");
            valores << Primeiro;
            if (const QString cliente = Lookup("CtrlText1")->Codigo(); !cliente.isEmpty()) {
                sql += QStringLiteral(" AND o.cliente = ?");
                valores << cliente;
            }
        }
        if (EmpresaRestrita() != 0) {
            sql += QStringLiteral(" AND o.empresa = ?");
            valores << EmpresaRestrita();
        }
        // The first four entries are the situations by value, then "Todas".
        const int situacao = Combo("CbSit")->currentIndex();
        // The combo index is itself the situation value: index 1 adds o.situacao = 1. "Todas" at
        // index 4, or no choice at -1, falls outside the range and adds no condition.
        if (situacao >= SituacaoOS::EmProgramacao && situacao <= SituacaoOS::Concluida) {
            sql += QStringLiteral(" AND o.situacao = ?");
            valores << situacao;
        }
        // Sorting by hierarchy within the order is meant to bring a parent before its children.
        // The loop below links a child only to a node it has already created.
        sql += QStringLiteral(" ORDER BY o.nrserv, p.hierarquia, p.auto");
        // The selection with its values: the same again keeps the tree and its checks.
        QStringList chave{sql};
        for (const QVariant& v : valores)
            chave << v.toString();
        // The separator is a control character nobody types in a filter, so the values 1 and 23
        // can't be mistaken for 12 and 3.
        const QString selecao = chave.join(QLatin1Char('\x1f'));
        if (selecao == m_selecao)
            return;
        m_selecao = selecao;
        const auto linhas = db.ConsultaLinhas(sql, valores);
        TV1->setUpdatesEnabled(false);
        // Hidden and frozen while it is filled, to avoid a repaint for each change. The catch
        // block undoes both as well, or an error would leave the tree out of sight.
        TV1->hide();
        TV1->clear();
        // Finds a node by its position number, so linking a child to its parent needs no search
        // through the tree.
        QHash<qint32, QTreeWidgetItem*> nos;
        nos.reserve(linhas.size());
        QList<QTreeWidgetItem*> raizes;
        for (const auto& l : linhas) {
            const qint32 autoPos = RuntimeVB::CLng(l.at(3));
            // A null or non-numeric parent counts as 0, which marks a top position.
            const qint32 pai = RuntimeVB::IsNumeric(l.at(4)) ? RuntimeVB::CLng(l.at(4)) : 0;
            // Created without an owner. It goes under its parent or into raizes, and the tree
            // takes over the roots in one call after the loop.
            auto* no = new QTreeWidgetItem;
            no->setText(0,
                        QStringLiteral("[ ") + TextoRelPos(l.at(2)) + QStringLiteral(" ] ") + TextoRelPos(l.at(0))
                            + QStringLiteral(" - ") + TextoRelPos(l.at(1)));
            no->setData(0, kPapelChave, QString(QStringLiteral("K") + QString::number(autoPos)));
            no->setFlags(no->flags() | Qt::ItemIsUserCheckable);
            // Qt draws the check box only once a check state is set; the flag alone isn't enough.
            no->setCheckState(0, Qt::Unchecked);
            const bool cliente = RuntimeVB::IsNumeric(l.at(5)) && RuntimeVB::CDbl(l.at(5)) != 0;
            const bool tratamento = RuntimeVB::IsNumeric(l.at(6)) && RuntimeVB::CDbl(l.at(6)) != 0;
            no->setIcon(0, IconePosicao(ModuloOS::RetornaImagemPosicao(pai == 0, cliente, tratamento)));
            // A parent that was not read makes the position a root, so it isn't lost. With the
            // rows 10 (no parent), 11 (parent 10) and 12 (parent 99), 11 goes under 10, while 10
            // and 12 are roots.
            QTreeWidgetItem* dono = pai != 0 ? nos.value(pai) : nullptr;
            if (dono)
                dono->addChild(no);
            else
                raizes << no;
            nos.insert(autoPos, no);
        }
        TV1->addTopLevelItems(raizes);
        // Works on the nodes present at the time, so it has to follow addTopLevelItems.
        TV1->expandAll();
        TV1->show();
        TV1->setUpdatesEnabled(true);
        // New nodes start in normal type, so the bold mark is applied after each rebuild.
        DestacaSemArquivo();
    } catch (...) {
        TV1->show();
        TV1->setUpdatesEnabled(true);
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

// Sets in bold the positions with no drawing on file, or takes the bold off when the box is
// unchecked. One query returns the positions that do have a drawing for the order's customer, and
// each node missing from that set is marked.
void FrmRelPos::DestacaSemArquivo()
{
    try {
        QList<QTreeWidgetItem*> todos;
        for (QTreeWidgetItemIterator it(TV1); *it; ++it)
            todos << *it;
        QSet<qint32> comArquivo;
        // An empty tree must skip the query, since IN () with no values isn't valid SQL.
        if (Marca("ChkMostrarSemArquivo")->isChecked() && !todos.isEmpty()) {
            DBFunc& db = *m_ctx.DBPrincipal;
            QStringList autos;
            for (QTreeWidgetItem* no : todos)
                autos << db.LiteralInteiro(no->data(0, kPapelChave).toString().mid(1).toLongLong());
            // With this parameter the revision must match as well. A null revision and an empty
            // one count as equal, so a position without a revision still finds a drawing without
            // one.
            const bool revisao = RuntimeVB::CBool(
                LeParametroTez(m_ctx, QStringLiteral("UsarDesenhoRevisao"), QStringLiteral("0")));
            const auto linhas = db.ConsultaLinhas(
                QStringLiteral("SELECT p.auto FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE p.auto IN (")
                + autos.join(QLatin1Char(','))
                + QStringLiteral(
                    ") AND EXISTS (SELECT 1 FROM caddesenho d WHERE d.cliente = o.cliente AND d.desenho = p.bruta")
                + (revisao ? QStringLiteral(" AND coalesce(d.revisao, '') = coalesce(p.revisao, '')") : QString())
                + QStringLiteral(")"));
            for (const auto& l : linhas)
                comArquivo.insert(RuntimeVB::CLng(l.at(0)));
        }
        for (QTreeWidgetItem* no : todos) {
            // With the box unchecked this is false for each node, and that is how an earlier mark
            // is removed.
            const bool negrito = Marca("ChkMostrarSemArquivo")->isChecked()
                && !comArquivo.contains(static_cast<qint32>(no->data(0, kPapelChave).toString().mid(1).toLongLong()));
            QFont f = no->font(0);
            // The font is set only when it changes, which spares an update for each unchanged
            // node.
            if (f.bold() != negrito) {
                f.setBold(negrito);
                no->setFont(0, f);
            }
            // Runs for each marked node in tree order, so the view ends up at the last one.
            if (negrito)
                TV1->scrollToItem(no);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

// Opens the form on one order with one position checked. Verifica is called outright because
// neither setter reports a change when the box and the option already hold these values. If the
// changes did start a lookup, this call finds the same selection and keeps the tree.
void FrmRelPos::AbreOrdem(qint32 NrServ, qint32 AutoPos)
{
    Caixa("Text(0)")->setText(QString::number(NrServ));
    Opcao("Opt(0)")->setChecked(true);
    Verifica();
    // Queued, so the position is checked once control is back in the event loop and the tree is
    // complete. With the form as context, Qt drops the call if the form is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, AutoPos] { SelecionaItem(AutoPos); }, Qt::QueuedConnection);
}

// Adds this position to the checks already made and makes it the current node. A position not in
// the tree changes nothing.
void FrmRelPos::SelecionaItem(qint32 Auto)
{
    const QString chave = QStringLiteral("K") + QString::number(Auto);
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if ((*it)->data(0, kPapelChave).toString() == chave) {
            (*it)->setCheckState(0, Qt::Checked);
            TV1->setCurrentItem(*it);
            return;
        }
}

// A null flag or a missing position counts as false. A failed query raises, and CmdConfirma_Click
// catches it before anything is printed.
bool FrmRelPos::OSSemProgramacao(qint32 Auto)
{
    const QVariant v = m_ctx.DBPrincipal
                           ->ConsultaValor(
                               QStringLiteral("SELECT o.ossemprog FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv "
                                              "WHERE p.auto = ?"),
                               {Auto})
                           .ValorOuLanca();
    return RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

void FrmRelPos::CmdConfirma_Click()
{
    try {
        ListaPosicoes lista;
        const bool customizado = Marca("ChkModoConsulta")->isChecked();
        if (customizado) {
            // The grid returns the chosen numbers as one comma-separated text. Blank and
            // non-numeric parts are skipped: "12, 15,,x" adds 12 and 15.
            const QString autos = CtrlConsulta->PegaItensSelecionados(0, QStringLiteral("Auto"));
            for (const QString& a : autos.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (RuntimeVB::IsNumeric(a.trimmed()))
                    AdicionaPosicao(lista, RuntimeVB::CLng(a.trimmed()));
        } else {
            QList<QTreeWidgetItem*> todos;
            for (QTreeWidgetItemIterator it(TV1); *it; ++it)
                todos << *it;
            // Goes through the nodes from the bottom up: with 10, 11 and 12 checked in tree order,
            // they are added as 12, 11, 10.
            for (auto it = todos.crbegin(); it != todos.crend(); ++it)
                if ((*it)->checkState(0) == Qt::Checked)
                    AdicionaPosicao(lista,
                                    static_cast<qint32>((*it)->data(0, kPapelChave).toString().mid(1).toLongLong()));
        }
        // The printing receives this flag with each position, so it is filled in before the call.
        // It costs one query per position.
        for (auto& p : lista)
            p->SemProgramacao = OSSemProgramacao(p->Auto);
        // With nothing chosen the command ends without printing and without a message.
        if (lista.empty())
            return;
        ModuloImpressao::ImprimirPosicoes(m_ctx, lista, CodBarra, Marca("chkMedicao")->isChecked(),
                                            Marca("ChkSomente")->isChecked());
        if (customizado)
            CtrlConsulta->Atualiza();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdConfirma_Click"));
    }
}

// True selects everything and false inverts the selection, in the grid or in the tree, whichever
// is in use.
void FrmRelPos::MarcaTodos(bool todos)
{
    if (Marca("ChkModoConsulta")->isChecked()) {
        if (todos)
            CtrlConsulta->SelecionaTudo();
        else
            CtrlConsulta->InverteSelecao();
        return;
    }
    // Inverting turns checked, unchecked, checked into unchecked, checked, unchecked. Nodes don't
    // pass their state to their children, so each one is set by itself.
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        (*it)->setCheckState(0, todos || (*it)->checkState(0) != Qt::Checked ? Qt::Checked : Qt::Unchecked);
}

// Shows either the tree with its filters or the query grid, and stores the choice for the next
// opening. The two measurement-protocol boxes are left out of the list because CmdConfirma_Click
// reads them in both modes.
void FrmRelPos::AlternaModoConsulta()
{
    const bool modo = Marca("ChkModoConsulta")->isChecked();
    GravaMemoria(QStringLiteral("ChkModoConsulta"));
    for (const char* nome : {"CtrlText1", "CbSit", "Opt(0)", "Opt(1)", "ChkMostrarSemArquivo"})
        MostraFiltro(QLatin1String(nome), !modo);
    Moldura(QStringLiteral("Frame1"))->setVisible(!modo);
    Frame2->setVisible(!modo);
    CtrlConsulta->setVisible(modo);
    // The query grid's tool row asks for more room than the tree: the window grows to it.
    if (modo)
        CresceAoConteudo();
}

// Gets the keys that the focused control has not used up; a focused tree is served by eventFilter
// instead.
void FrmRelPos::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_F3) {
        MarcaTodos(evento->key() == Qt::Key_F2);
        return;
    }
    FormularioFiltros::keyPressEvent(evento);
}

bool FrmRelPos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            MarcaTodos(tecla == Qt::Key_F2);
            // The key stops here. If it went on to the form's keyPressEvent, F3 would invert the
            // selection twice and seem to do nothing.
            return true;
        }
    }
    return FormularioFiltros::eventFilter(objeto, evento);
}

void FrmRelPos::Form_Unload()
{
    // Makes the next lookup read the positions afresh, even when the filters are the same as
    // before.
    m_selecao.clear();
}
