// The quote editor's items grid ("Produtos"), its toolbar and the revisions grid.
#include "commercial/orcamentos/ClsOrcItem.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/orcamentos/ModeloItensOrcamento.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/grade/RodapeGrade.h"
#include "formkit/lookup/CtrlText.h"

#include <QBoxLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using D = ValorDecimal;

const char* const kTitulo = "Alteração";

// The columns whose change reprices the line at its kept sale price.
bool RepricaLinha(const QString& coluna)
{
    static const QStringList nomes{"VlrVenda",  "Comissao",    "ICMS",     "PisCofins",
                                   "IRPJ/CSLL", "EncargosFin", "Garantia", "Difal"};
    return nomes.contains(coluna, Qt::CaseInsensitive);
}

bool Quantidade(const QString& coluna)
{
    return coluna == QLatin1String("Qtd") || coluna == QLatin1String("QtdPerdida")
        || coluna == QLatin1String("QtdCancelada");
}

// The items grid, which says whether a cell is being typed into.
class TabelaItens : public QTableView {
public:
    using QTableView::QTableView;
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
};

bool Editando(QTableView* grade)
{
    return grade && static_cast<TabelaItens*>(grade)->Editando();
}

// A cell with the button of a search at its right end.
class BotaoCelula : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<void(const QModelIndex&)> Clique;

    static QRect Area(const QRect& celula)
    {
        return QRect(celula.right() - 17, celula.top() + 1, 17, celula.height() - 2);
    }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::paint(pintor, opcao, indice);
        QStyleOptionButton b;
        b.rect = Area(opcao.rect);
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, pintor);
    }
    bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                     const QModelIndex& indice) override
    {
        if (evento->type() == QEvent::MouseButtonRelease
            && Area(opcao.rect).contains(static_cast<QMouseEvent*>(evento)->position().toPoint())) {
            if (Clique)
                Clique(indice);
            return true;
        }
        return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
    }
};

} // namespace

// ---------------------------------------------------------------- building

void FrmCadOrcTez::MontaItens()
{
    QWidget* pagina = Pagina(QStringLiteral("TabProdutos"));
    QBoxLayout* caixa = Espaco(QStringLiteral("TabProdutos"), cadastro::Lugar::Ocupa);

    auto* topo = new QHBoxLayout;
    m_ferramentas = new QToolBar(pagina);
    m_ferramentas->setObjectName(QStringLiteral("ToobarItens"));
    m_ferramentas->setIconSize(QSize(16, 16));
    struct Botao {
        const char* chave;
        QStyle::StandardPixmap icone;
        const char* dica;
    };
    // clang-format off
    const Botao botoes[] = {
        {"BtnNovo",           QStyle::SP_FileIcon,             "Adicionar item"},
        {"BtnImporta",        QStyle::SP_DialogOpenButton,     "Importar itens de projeto"},
        {"BtnCalc",           QStyle::SP_BrowserReload,        "Calcular o valor de venda pelas margens"},
        {"BtnAtualiza",       QStyle::SP_ArrowDown,            "Atualizar custos e percentuais"},
        {"BtnMantemVlrVenda", QStyle::SP_DialogApplyButton,    "Manter o valor de venda e ajustar a margem"},
        {"BtnDefineValor",    QStyle::SP_DialogSaveButton,     "Definir o valor total do orçamento"},
        {"BtnDesconto",       QStyle::SP_ArrowDown,            "Aplicar um desconto"},
    };
    // clang-format on
    for (const Botao& b : botoes) {
        QAction* a = m_ferramentas->addAction(style()->standardIcon(b.icone), QString::fromUtf8(b.dica));
        a->setObjectName(QLatin1String(b.chave));
        a->setToolTip(QString::fromUtf8(b.dica));
        const QString chave = QLatin1String(b.chave);
        connect(a, &QAction::triggered, this, [this, chave] { Toolbar(chave); });
    }
    topo->addWidget(m_ferramentas);
    topo->addStretch();
    auto* f7 = new QLabel(QStringLiteral("F7 = Selecionar coluna"), pagina);
    f7->setObjectName(QStringLiteral("LblF7"));
    topo->addWidget(f7);
    caixa->addLayout(topo);

    auto* legenda = new QLabel(pagina);
    legenda->setObjectName(QStringLiteral("LblGridItens"));
    caixa->addWidget(legenda);
    m_grade = new TabelaItens(pagina);
    m_grade->setObjectName(QStringLiteral("DBGridItens"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 8);
    m_grade->setMinimumHeight(m_grade->verticalHeader()->defaultSectionSize() * 8);
    m_grade->installEventFilter(this);
    m_modelo = new ModeloItensOrcamento(this);
    m_modelo->Casas = Contexto().CasasDecimaisOrc;
    m_modelo->CorFundo = palette().color(QPalette::Window);
    m_modelo->GravaCelula = [this](int linha, const QString& coluna, const QString& texto) {
        return GravaCelula(linha, coluna, texto);
    };
    m_grade->setModel(m_modelo);
    caixa->addWidget(m_grade, 1);
    m_rodape = new RodapeGrade(m_grade, 2, pagina);
    m_rodape->setObjectName(QStringLiteral("RodapeItens"));
    caixa->addWidget(m_rodape);

    m_opcoes = new GridOptions(Contexto(), pagina);
    m_opcoes->setObjectName(QStringLiteral("GridOpItens"));
    topo->addWidget(m_opcoes);
    m_opcoes->Inicializa(m_grade, this, QStringLiteral("DBGridItens"), ModeloItensOrcamento::Consulta());
    m_opcoes->setAutoSave(true);
    m_opcoes->setMenuAjustar(true);
    m_opcoes->setOrdena(false);
    m_opcoes->setColunasAutoSize(false);
    connect(m_opcoes, &GridOptions::ConfiguraColunas, this, [this] { ConfiguraColunas(); });
    auto* botao = new BotaoCelula(m_grade);
    botao->Clique = [this](const QModelIndex& i) {
        m_grade->setCurrentIndex(i);
        CodClaFis_Botao();
    };
    m_grade->setItemDelegateForColumn(ModeloItensOrcamento::IndiceColuna(QStringLiteral("CodClaFis")), botao);

    // The fiscal classes' search, opened from the CodClaFis cells and by F7 on that column.
    m_claFis = new CtrlText(Contexto(), pagina, QStringLiteral("CtrlClaFis"));
    m_claFis->hide();
}

void FrmCadOrcTez::ConfiguraColunas()
{
    const auto& colunas = ModeloItensOrcamento::Colunas();
    for (size_t i = 0; i < colunas.size(); ++i)
        m_grade->setColumnHidden(int(i), colunas[i].edicao == ModeloItensOrcamento::Edicao::Oculta);
    // The fiscal class shows the button of its search in its cell.
    const int claFis = ModeloItensOrcamento::IndiceColuna(QStringLiteral("CodClaFis"));
    m_grade->setColumnWidth(claFis, std::max(m_grade->columnWidth(claFis), 90));
    MostraRodape();
}

void FrmCadOrcTez::MostraRodape()
{
    CalculaValorFrete();
    m_rodape->Limpa();
    const ModeloItensOrcamento::Totais t = m_modelo->CalculaTotais(TipoStatusSalvo()
                                                                   == ModuloOrcamento::StatusAprovado);
    auto poe = [this](const char* coluna, const char* titulo, const QString& valor) {
        m_rodape->DefineTexto(ModeloItensOrcamento::IndiceColuna(QLatin1String(coluna)),
                              QString::fromUtf8(titulo) + QLatin1Char('\n') + valor);
    };
    poe("ValorTotal", "Total", t.Total);
    poe("TotalEmAberto", "Total Aberto", t.EmAberto);
    poe("TotalAprovado", "Total Aprovado", t.Aprovado);
    poe("TotalPerdido", "Total Perdido", t.Perdido);
    poe("TotalCancelado", "Total Cancelado", t.Cancelado);
    poe("VlrFrete", "Total Frete", t.Frete);
    poe("PrecoNet", "Total PrecoNet", t.PrecoNet);
    poe("Lucro", "Total Lucro", t.Lucro);
    poe("Custo", "Total Custo", t.Custo);
    poe("PrecoBruto", "Total Bruto", t.Bruto);
    poe("Margem", "Margem %", t.Margem);
}

int FrmCadOrcTez::TipoStatusSalvo() const
{
    const qint32 orc = AutoAtual();
    if (orc == 0)
        return 0;
    return ModuloOrcamento::RetornaTipoStatus(
        Contexto(),
        static_cast<qint32>(RetornaNumero(
            Banco().ConsultaValor(QStringLiteral("SELECT situacao FROM cadorctez WHERE auto = ?"), {orc}).Valor())));
}

// ---------------------------------------------------------------- reloading

void FrmCadOrcTez::AtualizaGrid(bool Mantem)
{
    if (!m_grade)
        return;
    const QModelIndex atual = m_grade->currentIndex();
    const bool editando = Editando(m_grade);
    // The quote key goes into the query as a literal of the data-access object.
    m_opcoes->setFiltro(Banco().LiteralInteiro(AutoAtual()));
    RecordsetPtr rs = Banco().ConsultaRecordset(m_opcoes->ConsultaSQL()).Valor();
    m_modelo->Casas = Contexto().CasasDecimaisOrc;
    m_modelo->DefineRecordset(rs);
    if (QLabel* legenda = Pagina(QStringLiteral("TabProdutos"))->findChild<QLabel*>(QStringLiteral("LblGridItens")))
        legenda->setText(QStringLiteral("Itens do orçamento - Registros: %1").arg(m_modelo->rowCount()));
    m_opcoes->AtualizaVinculo();
    if (Mantem && !editando && atual.isValid() && atual.row() < m_modelo->rowCount())
        m_grade->setCurrentIndex(m_modelo->index(atual.row(), atual.column()));
    else if (!Mantem && m_modelo->rowCount() > 0)
        m_grade->setCurrentIndex(m_modelo->index(0, ModeloItensOrcamento::IndiceColuna(QStringLiteral("Item"))));
}

// ---------------------------------------------------------------- writing

void FrmCadOrcTez::GravaColuna(qint32 autoItem, const QString& coluna, const QVariant& valor)
{
    const int i = ModeloItensOrcamento::IndiceColuna(coluna);
    const QString campo = i < 0 ? QString() : ModeloItensOrcamento::Colunas()[size_t(i)].campo;
    if (campo.isEmpty())
        return;
    // The column's name comes from the grid's own table, never from the user.
    Banco()
        .ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET %1 = ? WHERE auto = ?").arg(campo),
                          {valor, autoItem}, false)
        .ValorOuLanca();
}

void FrmCadOrcTez::Reprecifica(qint32 autoItem)
{
    ClsOrcItem item(Contexto());
    item.CarregaDados(autoItem);
    item.CalculaMargem();
    item.Salva();
}

namespace {

// The open quantity of the line after one of its quantities changes, in decimal.
void AtualizaEmAberto(DBFunc& db, qint32 autoItem)
{
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT qtd, qtdaprovada, qtdperdida, qtdcancelada FROM cadorctezitem WHERE auto = ?"),
        {autoItem});
    if (l.isEmpty())
        return;
    const QVector<QVariant>& q = l[0];
    const D aberto = D::De(RetornaNumero(q[0])) - D::De(RetornaNumero(q[1])) - D::De(RetornaNumero(q[2]))
        - D::De(RetornaNumero(q[3]));
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET qtdemaberto = ? WHERE auto = ?"),
                        {aberto.ParaDouble(), autoItem}, false)
        .ValorOuLanca();
}

QVariant Nulo()
{
    return QVariant(QMetaType::fromType<double>());
}

// Whether the stored line still holds what the grid read: its four quantities (every quantity
// check stands on them) and the column typed into. The row stays locked to the end of the write,
// so no other workstation changes it in between.
bool LinhaComoLida(DBFunc& db, const ModeloItensOrcamento& m, int linha, qint32 autoItem, const QString& coluna)
{
    QStringList campos{QStringLiteral("qtd"), QStringLiteral("qtdaprovada"), QStringLiteral("qtdperdida"),
                       QStringLiteral("qtdcancelada")};
    QStringList nomes{QStringLiteral("Qtd"), QStringLiteral("QtdAprovada"), QStringLiteral("QtdPerdida"),
                      QStringLiteral("QtdCancelada")};
    const int i = ModeloItensOrcamento::IndiceColuna(coluna);
    const QString campo = i >= 0 ? ModeloItensOrcamento::Colunas()[size_t(i)].campo : QString();
    if (!campo.isEmpty() && !campos.contains(campo)) {
        campos << campo;
        nomes << coluna;
    }
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT %1 FROM cadorctezitem WHERE auto = ? FOR UPDATE").arg(campos.join(QLatin1Char(','))),
        {autoItem});
    if (l.isEmpty())
        return false;
    for (int k = 0; k < nomes.size(); ++k)
        if (!ValoresLogIguais(l[0][k], m.Valor(linha, nomes[k])))
            return false;
    return true;
}

} // namespace

bool FrmCadOrcTez::GravaCelula(int linha, const QString& coluna, const QString& texto)
{
    const qint32 orc = AutoAtual();
    const qint32 autoItem = static_cast<qint32>(RetornaNumero(m_modelo->Valor(linha, QStringLiteral("Auto"))));
    if (orc == 0 || autoItem == 0 || !ValidaAlteracao())
        return false;
    auto n = [this, linha](const char* c) { return D::De(RetornaNumero(m_modelo->Valor(linha, QLatin1String(c)))); };
    const QString t = texto.trimmed();
    const int i = ModeloItensOrcamento::IndiceColuna(coluna);
    const bool colunaNumero = i >= 0 && ModeloItensOrcamento::Colunas()[size_t(i)].numero;
    if (!ValorCabeNaColuna(i, t))
        return false;
    const bool numero = RuntimeVB::IsNumeric(t);
    const D v = numero ? D::De(RuntimeVB::CDbl(t)) : D(0);
    const D qtd = n("Qtd"), aprovada = n("QtdAprovada"), perdida = n("QtdPerdida"), cancelada = n("QtdCancelada");

    // The checks before anything is written; a refused cell keeps its stored value, silently.
    QVariant valor = numero && colunaNumero ? QVariant(v.ParaDouble()) : QVariant(t);
    QVariant motivo; // set: the loss reason written with the lost quantity
    if (coluna == QLatin1String("Item")) {
        if (!numero)
            return false;
    } else if (coluna == QLatin1String("Qtd")) {
        if (!numero || v <= D(0) || v < aprovada + perdida + cancelada)
            return false;
    } else if (coluna == QLatin1String("QtdPerdida")) {
        if (!numero || v < D(0) || v > qtd - aprovada - cancelada)
            return false;
        if (v > D(0) && RetornaNumero(m_modelo->Valor(linha, QStringLiteral("IdMotivo"))) == 0) {
            const int m = PerguntaMotivoPerda();
            if (m < 0)
                return false;
            if (m > 0)
                motivo = m;
        }
    } else if (coluna == QLatin1String("QtdCancelada")) {
        if (!numero || v < D(0) || v > qtd - aprovada - perdida)
            return false;
    } else if (coluna == QLatin1String("IdMotivo")) {
        if (!numero || v.Zero())
            valor = Nulo();
        else if (v == D(1) || v == D(2) || v == D(3))
            valor = static_cast<int>(v.ParaDouble());
        else
            return false;
    } else if (coluna == QLatin1String("CodClaFis")) {
        if (t.isEmpty()
            || !RetornaNumero(
                Banco().ConsultaValor(QStringLiteral("SELECT count(*) FROM cadclafis WHERE codigo = ?"), {t}).Valor()))
            return false;
    } else if (coluna == QLatin1String("PrazoEntrega")) {
        if (t.isEmpty())
            valor = Nulo();
        else if (!numero || v < D(0))
            return false;
        else
            valor = static_cast<int>(v.ParaDouble());
    } else if (colunaNumero) {
        if (!numero)
            return false;
    } else if (t.isEmpty()) {
        valor = QVariant(QMetaType::fromType<QString>());
    }

    bool gravou = false;
    bool alterada = false;
    try {
        DBFunc& db = Banco();
        GuardaTransacao transacao(db);
        alterada = !LinhaComoLida(db, *m_modelo, linha, autoItem, coluna);
        if (alterada)
            transacao.Desfaz();
        else {
            if (coluna == QLatin1String("Item"))
                RenumeraItem(orc, static_cast<qint32>(n("Item").ParaDouble()), static_cast<qint32>(v.ParaDouble()));
            else {
                if (motivo.isValid())
                    GravaColuna(autoItem, QStringLiteral("IdMotivo"), motivo);
                GravaColuna(autoItem, coluna, valor);
            }
            if (Quantidade(coluna)) {
                AtualizaEmAberto(db, autoItem);
                ModuloOrcamento::RateiaFrete(Contexto(), orc);
            } else if (RepricaLinha(coluna))
                Reprecifica(autoItem);
            else if (coluna == QLatin1String("Custo"))
                ModuloOrcamento::RateiaFrete(Contexto(), orc);
            gravou = transacao.Confirma();
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("DBGridItens_AfterColUpdate"), &Banco());
    }
    if (alterada) {
        // Another workstation saved the line since the grid read it: nothing is written, and the
        // grid shows the line as it is now.
        if (Contexto().dialogos)
            Contexto().dialogos->Mensagem(
                QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário."),
                Dialogos::Icone::Informacao, Contexto().TituloPrograma);
    }
    AtualizaGrid(true);
    return gravou;
}

bool FrmCadOrcTez::ValorCabeNaColuna(int Coluna, const QString& Texto)
{
    if (Coluna < 0 || Texto.isEmpty())
        return true;
    const ModeloItensOrcamento::Coluna& c = ModeloItensOrcamento::Colunas()[size_t(Coluna)];
    // Letters in a number keep the column's own rule (refused or stored empty, silently).
    if (c.campo.isEmpty() || (c.numero && !RuntimeVB::IsNumeric(Texto)))
        return true;
    // Named by the column's display name: the grid's headings are the line's column names.
    const QString recusa = Banco().RecusaValor(QStringLiteral("cadorctezitem"), c.campo, Texto);
    if (recusa.isEmpty())
        return true;
    Informa(recusa);
    return false;
}

void FrmCadOrcTez::RenumeraItem(qint32 AutoOrcTez, qint32 Antigo, qint32 Novo)
{
    if (Antigo == Novo)
        return;
    // One statement: the line moved and the lines between shifted by one, all or nothing.
    Banco()
        .ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET item = CASE WHEN item = ? THEN ?"
                                         " WHEN ? > ? THEN item - 1 ELSE item + 1 END"
                                         " WHERE autoorctez = ? AND item BETWEEN ? AND ?"),
                          {Antigo, Novo, Novo, Antigo, AutoOrcTez, std::min(Antigo, Novo), std::max(Antigo, Novo)},
                          false)
        .ValorOuLanca();
}

int FrmCadOrcTez::PerguntaMotivoPerda()
{
    Dialogos* d = Contexto().dialogos;
    if (!d)
        return -1;
    const std::optional<QString> r = d->InputBox(
        QStringLiteral("Informe o motivo da quantidade perdida\n1 - Perdido por preço\n"
                       "2 - Perdido prazo de entrega\n3 - Perdido prazo da proposta\n"),
        QString::fromUtf8(kTitulo), QString());
    if (!r || !RuntimeVB::IsNumeric(r->trimmed()))
        return -1;
    const double m = RuntimeVB::CDbl(r->trimmed());
    if (m != 1 && m != 2 && m != 3)
        return 0;
    return static_cast<int>(m);
}

// ---------------------------------------------------------------- one value on many rows

void FrmCadOrcTez::AplicaValorItem(int Linha, const QString& Coluna, const QString& Valor, int Motivo)
{
    const qint32 autoItem = static_cast<qint32>(RetornaNumero(m_modelo->Valor(Linha, QStringLiteral("Auto"))));
    if (autoItem == 0)
        return;
    const int i = ModeloItensOrcamento::IndiceColuna(Coluna);
    // Drawing, revision, description and cost belong to the project on a line taken from one.
    if (i >= 0 && ModeloItensOrcamento::Colunas()[size_t(i)].edicao == ModeloItensOrcamento::Edicao::SoManual
        && !m_modelo->LinhaManual(Linha))
        return;
    DBFunc& db = Banco();
    // The checks stand on the line as stored (locked until the run's transaction ends), not on
    // what the grid read: another workstation may have approved or lost part of it since.
    const QVector<QVector<QVariant>> lida = db.ConsultaLinhas(
        QStringLiteral("SELECT qtd, qtdaprovada, qtdperdida, qtdcancelada FROM cadorctezitem WHERE auto = ? FOR UPDATE"),
        {autoItem});
    if (lida.isEmpty())
        return;
    auto n = [&lida](int k) { return D::De(RetornaNumero(lida[0][k])); };
    const QString t = Valor.trimmed();
    const bool numero = RuntimeVB::IsNumeric(t);
    const D v = numero ? D::De(RuntimeVB::CDbl(t)) : D(0);
    const D qtd = n(0), aprovada = n(1), perdida = n(2), cancelada = n(3);
    const bool colunaNumero = i >= 0 && ModeloItensOrcamento::Colunas()[size_t(i)].numero;

    if (Coluna == QLatin1String("Qtd")) {
        if (!numero || v <= D(0) || v < aprovada + perdida + cancelada)
            return;
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        AtualizaEmAberto(db, autoItem);
    } else if (Coluna == QLatin1String("IdMotivo")) {
        if (!numero || v < D(0))
            return;
        if (v == D(1) || v == D(2) || v == D(3))
            GravaColuna(autoItem, Coluna, static_cast<int>(v.ParaDouble()));
        else if (perdida.Zero())
            GravaColuna(autoItem, Coluna, Nulo());
    } else if (Coluna == QLatin1String("QtdPerdida")) {
        if (!numero || v < D(0) || v > qtd - aprovada - cancelada)
            return;
        if (Motivo != 0 || !v.Zero()) {
            if (Motivo >= 1 && Motivo <= 3)
                GravaColuna(autoItem, QStringLiteral("IdMotivo"), Motivo);
        } else
            GravaColuna(autoItem, QStringLiteral("IdMotivo"), Nulo());
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        AtualizaEmAberto(db, autoItem);
    } else if (Coluna == QLatin1String("QtdCancelada")) {
        if (!numero || v < D(0) || v > qtd - aprovada - perdida)
            return;
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        AtualizaEmAberto(db, autoItem);
    } else if (RepricaLinha(Coluna) || Coluna == QLatin1String("Custo")) {
        if (!numero)
            return;
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        Reprecifica(autoItem);
    } else if (Coluna == QLatin1String("PrazoEntrega")) {
        GravaColuna(autoItem, Coluna, !numero || v <= D(0) ? Nulo() : QVariant(static_cast<int>(v.ParaDouble())));
    } else if (colunaNumero) {
        if (!numero)
            return;
        GravaColuna(autoItem, Coluna, v.ParaDouble());
    } else {
        GravaColuna(autoItem, Coluna, t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t));
    }
}

QList<int> FrmCadOrcTez::LinhasEscolhidas() const
{
    QSet<int> linhas;
    const QItemSelectionModel* s = m_grade->selectionModel();
    for (const QModelIndex& i : s->selectedRows())
        linhas.insert(i.row());
    // Cells chosen down a column choose their rows; the current cell alone is only the cursor.
    const QModelIndexList celulas = s->selectedIndexes();
    if (linhas.isEmpty() && (celulas.size() > 1 || (celulas.size() == 1 && celulas[0] != m_grade->currentIndex())))
        for (const QModelIndex& i : celulas)
            linhas.insert(i.row());
    QList<int> r(linhas.cbegin(), linhas.cend());
    std::sort(r.begin(), r.end());
    return r;
}

void FrmCadOrcTez::InformaValor(int Coluna)
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Coluna < 0 || Coluna >= m_modelo->columnCount())
        return;
    const QString nome = ModeloItensOrcamento::Colunas()[size_t(Coluna)].nome;
    try {
        QList<int> linhas = LinhasEscolhidas();
        if (linhas.isEmpty())
            for (int l = 0; l < m_modelo->rowCount(); ++l)
                linhas << l;

        int motivo = 0;
        if (nome == QLatin1String("QtdPerdida")) {
            for (int l : linhas)
                if (RetornaNumero(m_modelo->Valor(l, QStringLiteral("IdMotivo"))) == 0) {
                    motivo = PerguntaMotivoPerda();
                    if (motivo <= 0)
                        return;
                    break;
                }
        }
        QString valor;
        if (nome == QLatin1String("IdMotivo")) {
            const int m = PerguntaMotivoPerda();
            if (m < 0)
                return;
            valor = QString::number(m);
        } else if (nome == QLatin1String("CodClaFis")) {
            m_claFis->setCodigo(RuntimeVB::TextoDe(m_modelo->Valor(m_grade->currentIndex().row(), nome)));
            m_claFis->Abre_Localiza();
            if (!m_claFis->Escolheu() || m_claFis->Codigo().isEmpty())
                return;
            valor = m_claFis->Codigo();
        } else {
            Dialogos* d = Contexto().dialogos;
            const std::optional<QString> r = d
                ? d->InputBox(QStringLiteral("Informe o valor que deseja aplicar no campo ")
                                  + m_modelo->headerData(Coluna, Qt::Horizontal).toString(),
                              QString::fromUtf8(kTitulo), QString())
                : std::nullopt;
            if (!r || r->isEmpty())
                return;
            valor = *r;
            if (!ValorCabeNaColuna(Coluna, valor.trimmed()))
                return;
        }
        DBFunc& db = Banco();
        GuardaTransacao transacao(db);
        for (int l : linhas)
            AplicaValorItem(l, nome, valor, motivo);
        if (Quantidade(nome) || nome == QLatin1String("Custo"))
            ModuloOrcamento::RateiaFrete(Contexto(), orc);
        transacao.Confirma();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("InformaValor"), &Banco());
    }
}

// ---------------------------------------------------------------- keys and commands

void FrmCadOrcTez::TeclaF7()
{
    const int coluna = m_opcoes->GetColSel();
    if (coluna < 0)
        return;
    // A selection of cells must lie in that one column (whole rows chosen at the left aside).
    const QModelIndexList linhas = m_grade->selectionModel()->selectedRows();
    QSet<int> inteiras;
    for (const QModelIndex& i : linhas)
        inteiras.insert(i.row());
    for (const QModelIndex& i : m_grade->selectionModel()->selectedIndexes())
        if (!inteiras.contains(i.row()) && i.column() != coluna)
            return;
    if (!ValidaAlteracao())
        return;
    const QString nome = ModeloItensOrcamento::Colunas()[size_t(coluna)].nome;
    // Columns open on hand-typed lines only take the value on those lines (AplicaValorItem).
    const ModeloItensOrcamento::Edicao edicao = ModeloItensOrcamento::Colunas()[size_t(coluna)].edicao;
    if (nome == QLatin1String("Item")
        || (edicao != ModeloItensOrcamento::Edicao::Sim && edicao != ModeloItensOrcamento::Edicao::SoManual))
        return;
    InformaValor(coluna);
    AtualizaGrid(true);
}

void FrmCadOrcTez::ExcluiItens()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || !ValidaAlteracao())
        return;
    const QModelIndexList linhas = m_grade->selectionModel()->selectedRows();
    if (linhas.isEmpty()) {
        if (Contexto().dialogos)
            Contexto().dialogos->Mensagem(QStringLiteral("Selecione os itens que deseja excluir."),
                                          Dialogos::Icone::Exclamacao, Contexto().TituloPrograma);
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este(s) produto(s)?")))
        return;
    QVector<qint32> chaves;
    for (const QModelIndex& i : linhas)
        chaves << static_cast<qint32>(RetornaNumero(m_modelo->Valor(i.row(), QStringLiteral("Auto"))));
    try {
        DBFunc& db = Banco();
        for (qint32 chave : chaves)
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadorctezitem WHERE auto = ?"), {chave}, false)
                .ValorOuLanca();
        // The lines left numbered 1..n in their order, by one statement.
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem i SET item = n.numero FROM"
                                           " (SELECT auto, row_number() OVER (ORDER BY item, auto) AS numero"
                                           " FROM cadorctezitem WHERE autoorctez = ?) n"
                                           " WHERE i.auto = n.auto AND i.item IS DISTINCT FROM n.numero"),
                            {orc}, false)
            .ValorOuLanca();
        ModuloOrcamento::RateiaFrete(Contexto(), orc);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("DBGridItens_KeyDown"), &Banco());
    }
    m_grade->clearSelection();
    AtualizaGrid(false);
}

void FrmCadOrcTez::CodClaFis_Botao()
{
    const QModelIndex i = m_grade->currentIndex();
    if (!i.isValid())
        return;
    m_claFis->setCodigo(RuntimeVB::TextoDe(m_modelo->Valor(i.row(), QStringLiteral("CodClaFis"))));
    m_claFis->Abre_Localiza();
    const QString codigo = m_claFis->Codigo();
    if (!m_claFis->Escolheu() || codigo.isEmpty())
        return;
    m_modelo->setData(m_modelo->index(i.row(), ModeloItensOrcamento::IndiceColuna(QStringLiteral("CodClaFis"))),
                      codigo);
}

void FrmCadOrcTez::Toolbar(const QString& chave)
{
    const qint32 orc = AutoAtual();
    if (orc == 0)
        return;
    const bool navegando = Cadastro().Modo() == ClsCadastro::Navegacao;
    auto avisa = [this](const char* texto) { Informa(QString::fromUtf8(texto)); };
    try {
        if (chave == QLatin1String("BtnNovo")) {
            if (!ValidaAlteracao())
                return;
            if (!m_dialogoItem) {
                m_dialogoItem = new FrmCadOrcTezItem(Contexto(), this);
                m_dialogoItem->setAttribute(Qt::WA_DeleteOnClose);
            }
            m_dialogoItem->DefineAutoOrcTez(orc);
            MostraForm(m_dialogoItem, 0);
            return;
        }
        if (chave == QLatin1String("BtnImporta")) {
            Informa(QStringLiteral("A tela FrmImportaProjeto ainda não está disponível neste sistema."));
            return;
        }
        if (chave == QLatin1String("BtnCalc")) {
            if (!ValidaAlteracao())
                return;
            ModuloOrcamento::CalculaVlrVendaOrcamento(Contexto(), orc);
        } else if (chave == QLatin1String("BtnAtualiza")) {
            if (!navegando)
                return avisa("Salve o orçamento antes de atualizar valores.");
            if (!ValidaAlteracao())
                return;
            ModuloOrcamento::AtualizaValoresOrcamento(Contexto(), orc);
        } else if (chave == QLatin1String("BtnMantemVlrVenda")) {
            if (!navegando)
                return avisa("Salve o orçamento antes de atualizar margem.");
            if (!ValidaAlteracao())
                return;
            ModuloOrcamento::MantemValorVenda(Contexto(), orc);
        } else if (chave == QLatin1String("BtnDefineValor")) {
            if (!navegando)
                return avisa("Salve o orçamento antes de definir um valor total.");
            if (!ValidaAlteracao())
                return;
            Dialogos* d = Contexto().dialogos;
            const std::optional<QString> r = d
                ? d->InputBox(QStringLiteral("Informe o valor que deseja definir para esse orçamento."),
                              Contexto().TituloPrograma, QString())
                : std::nullopt;
            if (!r || !RuntimeVB::IsNumeric(r->trimmed()))
                return;
            ModuloOrcamento::DefineValorTotal(Contexto(), orc, RuntimeVB::CDbl(r->trimmed()));
        } else if (chave == QLatin1String("BtnDesconto")) {
            if (!navegando)
                return avisa("Salve o orçamento antes de aplicar um desconto sobre o orçamento.");
            if (!ValidaAlteracao())
                return;
            Dialogos* d = Contexto().dialogos;
            const std::optional<QString> r = d
                ? d->InputBox(QStringLiteral("Informe o percentual de desconto que deseja aplicar."),
                              Contexto().TituloPrograma, QString())
                : std::nullopt;
            if (!r || !RuntimeVB::IsNumeric(r->trimmed()))
                return;
            const double p = RuntimeVB::CDbl(r->trimmed());
            if (p < 0 || p > 100)
                return avisa("O percentual de desconto deve estar entre 0 e 100.");
            ModuloOrcamento::AplicaDesconto(Contexto(), orc, p);
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), chave + QStringLiteral("_Click"), &Banco());
    }
    // The value operations write the quote's own row too (its freight).
    Cadastro().ReleRegistro();
    AtualizaGrid(false);
}

bool FrmCadOrcTez::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grade && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (!Editando(m_grade)) {
            if (tecla->key() == Qt::Key_Delete) {
                ExcluiItens();
                return true;
            }
            if (tecla->key() == Qt::Key_F7) {
                TeclaF7();
                return true;
            }
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
        if (auto* w = qobject_cast<QWidget*>(objeto); w && cli && (w == cli || cli->isAncestorOf(w)))
            VendedorDoCliente();
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}

void FrmCadOrcTez::closeEvent(QCloseEvent* evento)
{
    if (m_grade && Editando(m_grade)) {
        Informa(QStringLiteral("Finalize a edição do item."));
        evento->ignore();
        return;
    }
    if (m_dialogoItem)
        m_dialogoItem->close();
    FormularioCadastro::closeEvent(evento);
}

// ---------------------------------------------------------------- revisions

void FrmCadOrcTez::MontaRevisoes()
{
    QWidget* pagina = Pagina(QStringLiteral("TabRevisoes"));
    QBoxLayout* caixa = Espaco(QStringLiteral("TabRevisoes"), cadastro::Lugar::Acima);
    m_gradeRev = new QTableView(pagina);
    m_gradeRev->setObjectName(QStringLiteral("DBGridRev"));
    m_gradeRev->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gradeRev->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gradeRev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gradeRev->verticalHeader()->hide();
    m_gradeRev->setMinimumHeight(m_gradeRev->fontMetrics().height() * 8);
    m_modeloRev = new ModeloRecordset(this);
    m_gradeRev->setModel(m_modeloRev);
    caixa->addWidget(m_gradeRev, 1);
    m_opcoesRev = GridOptions::Anexa(Contexto(), m_gradeRev, QStringLiteral("DBGridRev"));
    m_opcoesRev->setObjectName(QStringLiteral("GridOptRev"));
    m_opcoesRev->setAutoSave(true);
    m_opcoesRev->setOrdena(true);
    connect(m_gradeRev, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || Cadastro().Modo() != ClsCadastro::Navegacao || !m_modeloRev->Dados())
            return;
        const RecordsetPtr rs = m_modeloRev->Dados();
        const int id = rs->IndiceCampo(QStringLiteral("Id"));
        if (id >= 0 && i.row() < rs->Linhas().size())
            DefineCodigoCadastro(RuntimeVB::TextoDe(rs->Linhas().at(i.row()).value(id)));
    });
}

void FrmCadOrcTez::AtualizaRevisoes()
{
    if (!m_gradeRev)
        return;
    const qint32 numero = static_cast<qint32>(RetornaNumero(
        Banco()
            .ConsultaValor(QStringLiteral("SELECT orcamento FROM cadorctez WHERE auto = ?"), {AutoAtual()})
            .Valor()));
    m_modeloRev->DefineRecordset(
        Banco()
            .ConsultaRecordset(
                QStringLiteral(
                    "select o.Auto as Id, o.Revisao, case when o.Atual = 1 then 'Sim' else 'Não' end as Atual,"
                    " o.CriadoEm, o.CriadoPor, s.Des as Situacao, o.ObsRevisao from CadOrcTez o"
                    " left join CadStatusOrc s on s.IdCadStatusOrc = o.Situacao"
                    " where o.Orcamento = ? order by o.Revisao desc"),
                {numero})
            .Valor());
    m_opcoesRev->AtualizaVinculo();
}
