/*
 * Builds a filter panel over a list of service orders and opens the chosen order in its editor.
 * The constructor opens the two lookups and reads the company restriction, but runs no search; the
 * list stays empty until Filtrar or an order option is clicked. Each search turns the filled-in
 * boxes into SQL conditions with bound values and rebuilds the whole list. OK and a double click
 * both take the order number from the first column of the selected row and hand it to the FrmOS
 * form.
 */
#include "serviceorders/telas/frmFiltroOs.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/modulo/SituacaoOS.h"
#include "serviceorders/telas/FrmOS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The date as the box's kind reads it: day first, never "02/13/2024" read month first.
QDate DataDe(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    // Text that does not read as a date becomes an invalid QDate, which CmdFiltrar_Click takes as
    // a bound not given.
    return TextoDigitado::Data(ctx, caixa->text()).value_or(QDate());
}

} // namespace

frmFiltroOs::frmFiltroOs(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmFiltroOs"));
    setWindowTitle(QStringLiteral("Listar Ordem de Serviços"));

    auto* filtros = new QGroupBox(QStringLiteral("Filtros:"), this);
    filtros->setObjectName(QStringLiteral("FraFiltros"));
    auto* g = new QGridLayout(filtros);
    auto rotulo = [&](const QString& texto, int linha, int coluna) {
        auto* l = new QLabel(texto, filtros);
        g->addWidget(l, linha, coluna, Qt::AlignLeft | Qt::AlignVCenter);
    };
    CtrlCli = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlCli"));
    CtrlCli->setObjectName(QStringLiteral("CtrlCli"));
    CtrlFunc = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlFunc"));
    CtrlFunc->setObjectName(QStringLiteral("CtrlFunc"));
    for (int i = 0; i < 4; ++i) {
        Text[i] = new QLineEdit(filtros);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
    }
    // Boxes 1 and 2 are the two ends of the emission period; 0 is the drawing and 3 the
    // description, and CmdFiltrar_Click relies on these positions.
    for (int i : {1, 2}) {
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("D"));
        Text[i]->setFixedWidth(Text[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }
    rotulo(QStringLiteral("Cliente:"), 0, 0);
    g->addWidget(CtrlCli, 0, 1, 1, 5);
    rotulo(QStringLiteral("Responsável:"), 1, 0);
    g->addWidget(CtrlFunc, 1, 1, 1, 5);
    rotulo(QStringLiteral("Desenho:"), 2, 0);
    g->addWidget(Text[0], 2, 1, 1, 2);
    rotulo(QStringLiteral("Descrição:"), 2, 3);
    g->addWidget(Text[3], 2, 4, 1, 2);
    rotulo(QStringLiteral("Emissão de:"), 3, 0);
    g->addWidget(Text[1], 3, 1, Qt::AlignLeft);
    rotulo(QStringLiteral("até:"), 3, 2);
    g->addWidget(Text[2], 3, 3, Qt::AlignLeft);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(new QLabel(QStringLiteral("Ordem:"), filtros));
    OptOrdem[0] = new QRadioButton(QStringLiteral("Nr. Ordem de Serviço"), filtros);
    OptOrdem[1] = new QRadioButton(QStringLiteral("Dt. Entr"), filtros);
    for (int i = 0; i < 2; ++i) {
        OptOrdem[i]->setObjectName(QStringLiteral("OptOrdem_%1").arg(i));
        ordem->addWidget(OptOrdem[i]);
        // Connected to clicked, which setChecked does not emit, so preselecting the first option
        // below does not start a search during construction. A click on an option reruns the
        // search, because the sorting is done in the query.
        connect(OptOrdem[i], &QRadioButton::clicked, this, [this] { CmdFiltrar_Click(); });
    }
    OptOrdem[0]->setChecked(true);
    ordem->addStretch(1);
    g->addLayout(ordem, 4, 0, 1, 4);
    auto* filtrar = new QPushButton(QStringLiteral("&Filtrar"), filtros);
    filtrar->setObjectName(QStringLiteral("CmdFiltrar"));
    g->addWidget(filtrar, 4, 5, Qt::AlignRight);
    g->setColumnStretch(4, 1);

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    // Equal row heights spare Qt from measuring every row, which matters with up to kLimite of
    // them.
    LV1->setUniformRowHeights(true);
    LV1->setAlternatingRowColors(true);
    LV1->setMinimumSize(760, 300);
    // The order of these titles must match the list of texts built for each row in
    // CmdFiltrar_Click; 4, 5 and 9, the two dates and Matriz, are centred both here and there.
    const QStringList colunas{QStringLiteral("O.S."),      QStringLiteral("Cliente"),   QStringLiteral("Desenho"),
                              QStringLiteral("Descrição"), QStringLiteral("Emissão"),   QStringLiteral("Entrega"),
                              QStringLiteral("Situação"),  QStringLiteral("Qtd. O.S."), QStringLiteral("Qtd. Entregue"),
                              QStringLiteral("Matriz")};
    LV1->setHeaderLabels(colunas);
    for (int c : {4, 5, 9})
        LV1->headerItem()->setTextAlignment(c, Qt::AlignCenter);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(filtros);
    corpo->addWidget(LV1, 1);
    corpo->addLayout(botoes);

    connect(filtrar, &QPushButton::clicked, this, [this] { CmdFiltrar_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] { CmdOK_Click(); });

    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        // The customer's name column is chosen at run time, and the same function is asked again
        // in CmdFiltrar_Click, so lookup and list show the same name.
        const QString nome = RetornaCampoNomeCliente(ctx);
        CtrlCli->Abre(QStringLiteral("Select codicli,%1 from cadcli where iscliente<>0 order by %1").arg(nome), &db,
                      QStringLiteral("codicli"), nome);
        CtrlFunc->Abre(QStringLiteral("Select codigo,descricao from cadfuntez order by descricao"), &db,
                       QStringLiteral("codigo"), QStringLiteral("descricao"));
        const ClsAcesso acesso(&m_ctx);
        // With SomenteEmpresa set for MnServ, the user sees only the orders of their own company.
        // m_empresa stays 0 otherwise, and 0 adds no company condition to the search.
        if (acesso.Permissao(QStringLiteral("MnServ")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("frmFiltroOs.Form_Load"));
    }
}

// Conditions and values grow side by side: each ? added to condicoes needs its value appended to
// valores in the same order, since binding goes by position. An empty box adds nothing, so with no
// filter at all the newest orders up to kLimite are listed.
void frmFiltroOs::CmdFiltrar_Click()
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        const QString nome = RetornaCampoNomeCliente(m_ctx);
        QStringList condicoes;
        QVariantList valores;
        qint32 codigo = 0;
        // The comma expression stores the converted code and then yields true, so the condition
        // depends only on the box being filled; a code of 0 is filtered on as well.
        if (!CtrlCli->Codigo().isEmpty() && (codigo = RuntimeVB::CLng(CtrlCli->Codigo()), true)) {
            condicoes << QStringLiteral("c.cliente = ?");
            valores << codigo;
        }
        if (!CtrlFunc->Codigo().isEmpty()) {
            condicoes << QStringLiteral("c.responsavel = ?");
            valores << RuntimeVB::CLng(CtrlFunc->Codigo());
        }
        const QDate de = DataDe(m_ctx, Text[1]), ate = DataDe(m_ctx, Text[2]);
        // The period applies only when both dates are valid; one date alone does not narrow the
        // search.
        if (de.isValid() && ate.isValid()) {
            condicoes << QStringLiteral("c.data >= ? AND c.data < ?");
            // The end is exclusive at the start of the following day, so the whole last day
            // counts: from 10/03 to 12/03 becomes at or after 10/03 00:00 and before 13/03 00:00,
            // which includes an order of 12/03 at 17:30.
            valores << de.startOfDay() << ate.addDays(1).startOfDay();
        }
        // The drawing must equal the typed text in full, unlike the description below, which may
        // match a part.
        if (!Text[0]->text().isEmpty()) {
            condicoes << QStringLiteral("c.interno = ?");
            valores << Text[0]->text();
        }
        if (!Text[3]->text().isEmpty()) {
            // the text as typed, quotes and percent signs included: a containment, not a pattern
            condicoes << QStringLiteral("EXISTS (SELECT 1 FROM cadpos t WHERE t.nrserv = c.nrserv AND t.pai = 0"
                                        " AND strpos(t.descricao, CAST(? AS citext)) > 0)");
            valores << Text[3]->text();
        }
        if (m_empresa != 0) {
            condicoes << QStringLiteral("c.empresa = ?");
            valores << m_empresa;
        }
        // The lateral subquery yields at most one top position per order, the first by hierarquia
        // and then auto, so an order with several is still one row; without one the order stays,
        // with quantity 0. Only nome is put in through arg, as a column name cannot be a bound
        // value. The order number breaks ties between equal delivery dates.
        const QString sql =
            QStringLiteral("SELECT c.nrserv, cli.%1 AS Cliente, c.interno, c.data, c.dtentr, c.situacao,"
                           " coalesce(p.quant, 0) AS qtdProd, c.qtdentregue, p.descricao AS Descricao, c.matriz"
                           " FROM cados c JOIN cadcli cli ON cli.codicli = c.cliente"
                           " LEFT JOIN LATERAL (SELECT t.quant, t.descricao FROM cadpos t WHERE t.nrserv = c.nrserv"
                           " AND t.pai = 0 ORDER BY t.hierarquia, t.auto LIMIT 1) p ON true")
                .arg(nome)
            + (condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")))
            + (OptOrdem[1]->isChecked() ? QStringLiteral(" ORDER BY c.dtentr DESC, c.nrserv DESC")
                                        : QStringLiteral(" ORDER BY c.nrserv DESC"))
            + QStringLiteral(" LIMIT %1").arg(kLimite);
        // The query runs before the list is cleared, so if it throws, the previous result remains
        // on screen.
        const auto linhas = db.ConsultaLinhas(sql, valores);
        // Painting is held back while the rows are replaced; both the normal end and the catch
        // must switch it on again, or the list would stay frozen.
        LV1->setUpdatesEnabled(false);
        LV1->clear();
        QList<QTreeWidgetItem*> itens;
        itens.reserve(linhas.size());
        auto data = [](const QVariant& v) {
            return RuntimeVB::IsNull(v) || !v.isValid()
                ? QString()
                : RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yy"));
        };
        auto texto = [](const QVariant& v) { return RuntimeVB::IsNull(v) ? QString() : RuntimeVB::TextoDe(v); };
        for (const auto& l : linhas) {
            // The texts follow the column titles and not the SELECT: field 8, the description,
            // goes to column 3, and fields 3 to 7 each move one column to the right. A null matriz
            // shows as "Não".
            auto* item = new QTreeWidgetItem(QStringList{
                texto(l.value(0)), texto(l.value(1)), texto(l.value(2)), texto(l.value(8)), data(l.value(3)),
                data(l.value(4)), SituacaoOS::Texto(SituacaoOS::De(l.value(5))), texto(l.value(6)), texto(l.value(7)),
                !RuntimeVB::IsNull(l.value(9)) && RuntimeVB::CDbl(l.value(9)) != 0 ? QStringLiteral("Sim")
                                                                                   : QStringLiteral("Não")});
            item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + texto(l.value(0))));
            for (int c : {4, 5, 9})
                item->setTextAlignment(c, Qt::AlignCenter);
            itens << item;
        }
        // Adding the rows in one call, not one by one, lets the view handle a single insertion.
        LV1->addTopLevelItems(itens);
        for (int c = 0; c < LV1->columnCount(); ++c)
            LV1->resizeColumnToContents(c);
        LV1->setUpdatesEnabled(true);
    } catch (...) {
        LV1->setUpdatesEnabled(true);
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("frmFiltroOs.CmdFiltrar_Click"));
    }
}

void frmFiltroOs::CmdOK_Click()
{
    QTreeWidgetItem* item = LV1->currentItem();
    // Qt keeps the current item and the selection apart, so a row can be current without being
    // highlighted; only a highlighted one is accepted. Without a dialogos object the method
    // returns with no message.
    if (!item || !item->isSelected()) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QStringLiteral("Selecione uma Ordem de Serviço!"), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
        return;
    }
    const QString numero = item->text(0);
    // The cast gives null when no form was returned or it is not a FrmOS, and then nothing
    // happens. This search window stays open in either case.
    if (auto* os = qobject_cast<FrmOS*>(MostraFormularioRegistrado(QStringLiteral("FrmOS"), m_ctx))) {
        os->Cadastro().setCodigo(numero);
        os->activateWindow();
        os->setFocus();
    }
}
