// The quote editor's items grid ("Produtos"): the lines block's hooks with the checks of a typed
// cell and what follows from it, one value over many rows, deleting and renumbering lines, the
// toolbar; and the revisions grid.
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
#include "core/servicos/ModeloRecordset.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

using D = ValorDecimal;

// Used as the caption of the lost-quantity question in PerguntaMotivoPerda. It holds accented
// UTF-8 bytes, so it goes through QString::fromUtf8 before display.
const char* const kTitulo = "Alteração";

// The columns whose change reprices the line at its kept sale price.
bool RepricaLinha(const QString& coluna)
{
    // Built once and shared by later calls. MargemProg and Negociacao are left out on purpose of
    // this test: a change in either is stored without recalculating the line.
    static const QStringList nomes{"VlrVenda",  "Comissao",    "ICMS",     "PisCofins",
                                   "IRPJ/CSLL", "EncargosFin", "Garantia", "Difal"};
    return nomes.contains(coluna, Qt::CaseInsensitive);
}

// The quantities a user can type; a change in one moves the open quantity and the freight shares.
// QtdAprovada is absent because the grid's table gives it no field to write.
bool Quantidade(const QString& coluna)
{
    return coluna == QLatin1String("Qtd") || coluna == QLatin1String("QtdPerdida")
        || coluna == QLatin1String("QtdCancelada");
}

// A null that still carries a numeric type, so it can be bound as SQL NULL. It is also a valid
// QVariant, unlike a default one, which m_motivoCelula uses to say that there is no reason to
// write.
QVariant Nulo()
{
    return QVariant(QMetaType::fromType<double>());
}

} // namespace

// ---------------------------------------------------------------- building

void FrmCadOrcTez::MontaItens()
{
    // Runs before the accessors below are of use: they return null as long as there is no lines
    // block.
    m_itens = BlocoDe(QStringLiteral("DBGridItens"));
    QWidget* pagina = Pagina(QStringLiteral("TabProdutos"));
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
        // Captured by value, since the table and the loop variable are gone by the time the button
        // is pressed. The same key selects the branch in Toolbar, so a renamed entry must be
        // renamed there too.
        const QString chave = QLatin1String(b.chave);
        connect(a, &QAction::triggered, this, [this, chave] { Toolbar(chave); });
    }
    m_itens->Barra()->insertWidget(0, m_ferramentas);
    // The fiscal classes' search, opened from the CodClaFis cells and by F7 on that column.
    m_claFis = new CtrlText(Contexto(), pagina, QStringLiteral("CtrlClaFis"));
    // Stays out of sight: it serves just to run the search and hold the chosen code for
    // CodClaFis_Botao and Linhas_PedeValor.
    m_claFis->hide();
}

QTableView* FrmCadOrcTez::GradeItens() const
{
    return m_itens ? m_itens->Grade() : nullptr;
}

// Null without a lines block. AplicaValorItem and CodClaFis_Botao use the result directly, so they
// have to run after MontaItens.
ModeloBlocoLinhas* FrmCadOrcTez::ModeloItens() const
{
    return m_itens ? m_itens->Modelo() : nullptr;
}

RodapeGrade* FrmCadOrcTez::Rodape() const
{
    return m_itens ? m_itens->Rodape() : nullptr;
}

// Reads the status from the stored row, so a status picked on screen but not yet saved does not
// count. With no current quote the answer is 0.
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
    if (!m_itens)
        return;
    ModeloBlocoLinhas* m = m_itens->Modelo();
    m->Casas = Contexto().CasasDecimaisOrc;
    // The freight footer takes the approved quantities once the quote is approved.
    m->Estado.insert(QStringLiteral("Aprovado"), TipoStatusSalvo() == ModuloOrcamento::StatusAprovado);
    // Comes last because the VlrFrete total reads the Aprovado state set just above; reloading
    // first would leave the footer working with the previous quote's state.
    m_itens->Recarrega(AutoAtual(), Mantem);
}

void FrmCadOrcTez::Linhas_Recarregou(const QString&)
{
    // The freight value box follows the lines, as the footer does.
    CalculaValorFrete();
}

// ---------------------------------------------------------------- writing

void FrmCadOrcTez::GravaColuna(qint32 autoItem, const QString& coluna, const QVariant& valor)
{
    // Looks up the table field behind a grid column. An unknown column, or one without a field
    // such as Margem or VlrFrete, writes nothing and raises nothing. A failed UPDATE throws, so
    // callers need no result to test.
    const int i = ModeloItensOrcamento::IndiceColuna(coluna);
    const QString campo = i < 0 ? QString() : ModeloItensOrcamento::Definicao().colunas[size_t(i)].campo;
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
    // The item is loaded by its key alone and receives no new value here, so the changed column
    // must already be stored. Calling this before GravaColuna would reprice the line with the old
    // figure.
    ClsOrcItem item(Contexto());
    item.CarregaDados(autoItem);
    item.CalculaMargem();
    item.Salva();
}

namespace {

// The open quantity of the line after one of its quantities changes, in decimal.
void AtualizaEmAberto(DBFunc& db, qint32 autoItem)
{
    // Reads all four quantities back from the table, so the changed one must be written first.
    // With 10 quoted, 4 approved, 1 lost and 2 cancelled, the open quantity becomes 10 - 4 - 1 - 2
    // = 3.
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT qtd, qtdaprovada, qtdperdida, qtdcancelada FROM cadorctezitem WHERE auto = ?"),
        {autoItem});
    // The line no longer exists, so there is nothing to update.
    if (l.isEmpty())
        return;
    const QVector<QVariant>& q = l[0];
    const D aberto = D::De(RetornaNumero(q[0])) - D::De(RetornaNumero(q[1])) - D::De(RetornaNumero(q[2]))
        - D::De(RetornaNumero(q[3]));
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET qtdemaberto = ? WHERE auto = ?"),
                        {aberto.ParaDouble(), autoItem}, false)
        .ValorOuLanca();
}

// Every format other than text counts as a number: plain numbers, money and quantities. A name the
// grid does not know gives false.
bool ColunaNumero(const QString& coluna)
{
    const int i = ModeloItensOrcamento::IndiceColuna(coluna);
    return i >= 0 && ModeloItensOrcamento::Definicao().colunas[size_t(i)].formato != cadastro::FormatoLinha::Texto;
}

} // namespace

bool FrmCadOrcTez::Linhas_PodeAlterar(const QString&)
{
    // Without a current quote the answer is no, and ValidaAlteracao is not even called.
    return AutoAtual() != 0 && ValidaAlteracao();
}

// False refuses the cell. On true, c.valor may have been replaced by the value to store (a null or
// a whole number), and m_motivoCelula may hold a loss reason that Linhas_GravaCelula writes along
// with the cell.
bool FrmCadOrcTez::Linhas_AntesCelula(const QString&, cadastro::CelulaLinhas& c)
{
    // The checks before anything is written; a refused cell keeps its stored value, silently.
    const ModeloBlocoLinhas& m = *m_itens->Modelo();
    // Reads a column of the edited line as the grid holds it, which is still the value from before
    // this edit.
    auto n = [&m, &c](const char* col) { return m.Decimal(c.linha, QLatin1String(col)); };
    const QString t = c.texto.trimmed();
    // a number as the number boxes read one ("1.5" is none)
    const std::optional<double> lido = TextoDigitado::Numero(t);
    const bool numero = lido.has_value();
    const D v = numero ? D::De(*lido) : D(0);
    const D qtd = n("Qtd"), aprovada = n("QtdAprovada"), perdida = n("QtdPerdida"), cancelada = n("QtdCancelada");
    const QString& coluna = c.coluna;
    // Cleared on every check, so that a reason given for an earlier cell is not written onto this
    // line.
    m_motivoCelula = QVariant();
    if (coluna == QLatin1String("Item")) {
        return numero;
    } else if (coluna == QLatin1String("Qtd")) {
        // The quoted quantity cannot fall below what is already settled. With 4 approved, 1 lost
        // and 2 cancelled, 7 is accepted and 6 refused; zero is refused even when nothing is
        // settled.
        return numero && v > D(0) && v >= aprovada + perdida + cancelada;
    } else if (coluna == QLatin1String("QtdPerdida")) {
        // The old lost quantity stays out of the sum because the new one replaces it. With 10
        // quoted, 4 approved and 2 cancelled, up to 4 can be lost, whatever was recorded as lost
        // before.
        if (!numero || v < D(0) || v > qtd - aprovada - cancelada)
            return false;
        // The reason is asked just when something is lost and the line has none yet. Cancelling
        // the question (-1) refuses the cell; a number outside the list (0) lets the quantity
        // through without a reason.
        if (v > D(0) && RetornaNumero(m.Valor(c.linha, QStringLiteral("IdMotivo"))) == 0) {
            const int motivo = PerguntaMotivoPerda();
            if (motivo < 0)
                return false;
            if (motivo > 0)
                m_motivoCelula = motivo;
        }
    } else if (coluna == QLatin1String("QtdCancelada")) {
        // Same limit as for the lost quantity, with the roles swapped: 10 quoted, 4 approved and 1
        // lost leave at most 5 to cancel.
        return numero && v >= D(0) && v <= qtd - aprovada - perdida;
    } else if (coluna == QLatin1String("IdMotivo")) {
        // Empty text, text that is no number and zero all clear the reason. Apart from those, 1, 2
        // and 3 are the accepted values, the same three the query turns into text for MotivoPerda.
        if (!numero || v.Zero())
            c.valor = Nulo();
        else if (v == D(1) || v == D(2) || v == D(3))
            c.valor = static_cast<int>(v.ParaDouble());
        else
            return false;
    } else if (coluna == QLatin1String("CodClaFis")) {
        // The code must exist in the fiscal classes table; the count serves as the truth value.
        // Empty text is refused here, so a typed cell cannot clear the class.
        return !t.isEmpty()
            && RetornaNumero(
                Banco().ConsultaValor(QStringLiteral("SELECT count(*) FROM cadclafis WHERE codigo = ?"), {t}).Valor());
    } else if (coluna == QLatin1String("PrazoEntrega")) {
        // Empty clears the term, and a negative or unreadable one is refused. The conversion to
        // int drops any fraction, so 7.9 is stored as 7.
        if (t.isEmpty())
            c.valor = Nulo();
        else if (!numero || v < D(0))
            return false;
        else
            c.valor = static_cast<int>(v.ParaDouble());
    } else if (ColunaNumero(coluna)) {
        // The remaining numeric columns, percentages and prices among them, need a readable number
        // and get no range check here.
        return numero;
    }
    return true;
}

// True means the new value is already stored by this method, as renumbering does. False means the
// cell's own column has not been written here and is left to the lines block.
bool FrmCadOrcTez::Linhas_GravaCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    if (c.coluna == QLatin1String("Item")) {
        // The model still holds the number from before the edit, which tells RenumeraItem where
        // the line is coming from.
        const D antigo = m_itens->Modelo()->Decimal(c.linha, QStringLiteral("Item"));
        RenumeraItem(AutoAtual(), static_cast<qint32>(antigo.ParaDouble()),
                     static_cast<qint32>(RetornaNumero(c.valor)));
        return true;
    }
    // Valid just when Linhas_AntesCelula asked for a reason for this same cell, so the lost
    // quantity and its reason are stored together.
    if (m_motivoCelula.isValid())
        GravaColuna(static_cast<qint32>(RetornaNumero(chave)), QStringLiteral("IdMotivo"), m_motivoCelula);
    return false;
}

// Runs once the cell is stored, since the helpers called here read the line from the database.
void FrmCadOrcTez::Linhas_AposCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    const qint32 autoItem = static_cast<qint32>(RetornaNumero(chave));
    if (Quantidade(c.coluna)) {
        // The open quantity is brought up to date before the freight is spread, so the spreading
        // does not start from a line whose quantities disagree.
        AtualizaEmAberto(Banco(), autoItem);
        ModuloOrcamento::RateiaFrete(Contexto(), AutoAtual());
    } else if (RepricaLinha(c.coluna))
        Reprecifica(autoItem);
    else if (c.coluna == QLatin1String("Custo"))
        ModuloOrcamento::RateiaFrete(Contexto(), AutoAtual());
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

// Gives 1 to 3 for a listed reason, 0 for a number outside the list, and -1 when there is no
// dialog service, the question is cancelled or the answer is not a number. Callers treat 0 and -1
// differently, so the two must stay apart.
int FrmCadOrcTez::PerguntaMotivoPerda()
{
    Dialogos* d = Contexto().dialogos;
    if (!d)
        return -1;
    const std::optional<QString> r = d->InputBox(
        QStringLiteral("Informe o motivo da quantidade perdida\n1 - Perdido por preço\n"
                       "2 - Perdido prazo de entrega\n3 - Perdido prazo da proposta\n"),
        QString::fromUtf8(kTitulo), QString());
    // answers read as the number boxes read them ("1.5" is none, never 15)
    const auto lido = r ? TextoDigitado::Numero(*r) : std::nullopt;
    if (!lido)
        return -1;
    const double m = *lido;
    if (m != 1 && m != 2 && m != 3)
        return 0;
    return static_cast<int>(m);
}

// ---------------------------------------------------------------- one value on many rows
void FrmCadOrcTez::AplicaValorItem(int Linha, const QString& Coluna, const QString& Valor, int Motivo)
{
    // Handles one row of a run over many. A row that fails a check returns without a message and
    // without stopping the run, so the other rows still get the value.
    const qint32 autoItem = static_cast<qint32>(RetornaNumero(ModeloItens()->Valor(Linha, QStringLiteral("Auto"))));
    if (autoItem == 0)
        return;
    const int i = ModeloItensOrcamento::IndiceColuna(Coluna);
    // Drawing, revision, description and cost belong to the project on a line taken from one.
    if (i >= 0 && !ModeloItens()->Editavel(Linha, i))
        return;
    DBFunc& db = Banco();
    // The checks stand on the line as stored (locked until the run's transaction ends), not on
    // what the grid read: another workstation may have approved or lost part of it since.
    const QVector<QVector<QVariant>> lida = db.ConsultaLinhas(
        QStringLiteral("SELECT qtd, qtdaprovada, qtdperdida, qtdcancelada FROM cadorctezitem WHERE auto = ? FOR UPDATE"),
        {autoItem});
    if (lida.isEmpty())
        return;
    // The index follows the order of the SELECT above: quoted, approved, lost, cancelled. Changing
    // that column order would silently swap the limits below.
    auto n = [&lida](int k) { return D::De(RetornaNumero(lida[0][k])); };
    const QString t = Valor.trimmed();
    // a number as the number boxes read one: "1.5" is none, a row it fails is skipped, never 15
    const std::optional<double> lido = TextoDigitado::Numero(t);
    const bool numero = lido.has_value();
    const D v = numero ? D::De(*lido) : D(0);
    const D qtd = n(0), aprovada = n(1), perdida = n(2), cancelada = n(3);
    const bool colunaNumero = i >= 0 && ColunaNumero(Coluna);

    if (Coluna == QLatin1String("Qtd")) {
        // The same floor as for a typed cell, but measured on the locked row: what is approved,
        // lost and cancelled must still fit in the new quantity.
        if (!numero || v <= D(0) || v < aprovada + perdida + cancelada)
            return;
        // Stored before the open quantity is worked out, because AtualizaEmAberto reads the line
        // back from the table.
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        AtualizaEmAberto(db, autoItem);
    } else if (Coluna == QLatin1String("IdMotivo")) {
        if (!numero || v < D(0))
            return;
        // A listed reason is written as it is. Any other number, such as 0, clears the reason, but
        // just on lines with nothing lost: a line with 2 lost keeps the reason it has.
        if (v == D(1) || v == D(2) || v == D(3))
            GravaColuna(autoItem, Coluna, static_cast<int>(v.ParaDouble()));
        else if (perdida.Zero())
            GravaColuna(autoItem, Coluna, Nulo());
    } else if (Coluna == QLatin1String("QtdPerdida")) {
        if (!numero || v < D(0) || v > qtd - aprovada - cancelada)
            return;
        // Motivo is 0 when no target row lacked a reason. A lost quantity of 2 with Motivo 0 then
        // keeps the stored reason, while a quantity of 0 with Motivo 0 clears it. A Motivo from 1
        // to 3 is written on every row that passes the check, replacing a reason already there.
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
        // Repricing follows the write, since Reprecifica loads the stored line. The freight for a
        // changed cost is not spread here but once for the whole run, in Linhas_AposAplicar.
        if (!numero)
            return;
        GravaColuna(autoItem, Coluna, v.ParaDouble());
        Reprecifica(autoItem);
    } else if (Coluna == QLatin1String("PrazoEntrega")) {
        // Over many rows, text that is no number, zero or a negative value clears the term, where
        // a typed cell would refuse text and negatives.
        GravaColuna(autoItem, Coluna, !numero || v <= D(0) ? Nulo() : QVariant(static_cast<int>(v.ParaDouble())));
    } else if (colunaNumero) {
        if (!numero)
            return;
        // Numeric columns without consequences for the price, such as MargemProg, Negociacao and
        // IPI.
        GravaColuna(autoItem, Coluna, v.ParaDouble());
    } else {
        // Empty text is stored as a text-typed NULL, not as an empty string. The fiscal class
        // chosen for many rows also arrives here.
        GravaColuna(autoItem, Coluna, t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t));
    }
}


void FrmCadOrcTez::InformaValor(int Coluna)
{
    // Without a quote, without the lines block or with a column outside the grid, the request is
    // ignored.
    if (AutoAtual() != 0 && m_itens && Coluna >= 0 && Coluna < m_itens->Modelo()->columnCount())
        m_itens->InformaValor(Coluna);
}

// Gets the value once, before any row is written. False gives up the run; padrao true leaves the
// question to the lines block, and padrao false means that valor already holds the answer.
bool FrmCadOrcTez::Linhas_PedeValor(const QString&, const QString& coluna, const QList<int>& linhas, QString& valor,
                                    bool& padrao)
{
    const ModeloBlocoLinhas& m = *m_itens->Modelo();
    // Cleared first, so that a reason from an earlier run does not reach these rows through
    // Linhas_AplicaValor.
    m_motivoF7 = 0;
    padrao = false;
    if (coluna == QLatin1String("QtdPerdida")) {
        // The first target row without a reason asks it once, for every row.
        for (int l : linhas)
            if (RetornaNumero(m.Valor(l, QStringLiteral("IdMotivo"))) == 0) {
                // Stricter than a single typed cell: a number outside the list also ends the run,
                // so no row is marked as lost under an unlisted reason.
                m_motivoF7 = PerguntaMotivoPerda();
                if (m_motivoF7 <= 0)
                    return false;
                break;
            }
    }
    if (coluna == QLatin1String("IdMotivo")) {
        const int motivo = PerguntaMotivoPerda();
        if (motivo < 0)
            return false;
        // An answer of 0 goes on as "0", which AplicaValorItem takes as a request to clear the
        // reason on lines with nothing lost.
        valor = QString::number(motivo);
    } else if (coluna == QLatin1String("CodClaFis")) {
        // The search starts from the class of the current row, even when the run covers others.
        // Closing it without a choice, or with an empty code, abandons the run.
        m_claFis->setCodigo(RuntimeVB::TextoDe(m.Valor(m_itens->Grade()->currentIndex().row(), coluna)));
        m_claFis->Abre_Localiza();
        if (!m_claFis->Escolheu() || m_claFis->Codigo().isEmpty())
            return false;
        valor = m_claFis->Codigo();
    } else
        padrao = true;
    return true;
}

bool FrmCadOrcTez::Linhas_AplicaValor(const QString&, int linha, const QString& coluna, const QString& valor)
{
    // The reason asked in Linhas_PedeValor travels with each row. The answer is true even for a
    // row that AplicaValorItem skipped.
    AplicaValorItem(linha, coluna, valor, m_motivoF7);
    return true;
}

void FrmCadOrcTez::Linhas_AposAplicar(const QString&, const QString& coluna)
{
    // The freight depends on all the lines together, so it is spread once after the last row
    // instead of once per row.
    if (Quantidade(coluna) || coluna == QLatin1String("Custo"))
        ModuloOrcamento::RateiaFrete(Contexto(), AutoAtual());
}

// ---------------------------------------------------------------- deleting

void FrmCadOrcTez::Linhas_AposExclusao(const QString&)
{
    const qint32 orc = AutoAtual();
    // The lines left numbered 1..n in their order, by one statement.
    Banco()
        .ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem i SET item = n.numero FROM"
                                         " (SELECT auto, row_number() OVER (ORDER BY item, auto) AS numero"
                                         " FROM cadorctezitem WHERE autoorctez = ?) n"
                                         " WHERE i.auto = n.auto AND i.item IS DISTINCT FROM n.numero"),
                          {orc}, false)
        .ValorOuLanca();
    // The lines that remain take over the freight share of the deleted ones.
    ModuloOrcamento::RateiaFrete(Contexto(), orc);
}

// ---------------------------------------------------------------- keys and commands

void FrmCadOrcTez::Linhas_BotaoCelula(const QString&, int, const QString&)
{
    // CodClaFis is the one column declared with a button, so the column passed in needs no test.
    CodClaFis_Botao();
}

void FrmCadOrcTez::CodClaFis_Botao()
{
    const QModelIndex i = GradeItens()->currentIndex();
    if (!i.isValid())
        return;
    m_claFis->setCodigo(RuntimeVB::TextoDe(ModeloItens()->Valor(i.row(), QStringLiteral("CodClaFis"))));
    m_claFis->Abre_Localiza();
    const QString codigo = m_claFis->Codigo();
    // Closing the search without choosing leaves the cell as it was.
    if (!m_claFis->Escolheu() || codigo.isEmpty())
        return;
    // Handed to the model as a new cell value, with no UPDATE issued here.
    ModeloItens()->setData(ModeloItens()->index(i.row(), ModeloItensOrcamento::IndiceColuna(QStringLiteral("CodClaFis"))),
                      codigo);
}

void FrmCadOrcTez::Toolbar(const QString& chave)
{
    const qint32 orc = AutoAtual();
    if (orc == 0)
        return;
    // The operations that test this work on the stored quote, so changes still pending in the form
    // have to be saved first. The early returns also skip the re-read at the end, as nothing was
    // written.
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
            // An item dialog that is already open is reused, so it has to be pointed at the
            // current quote each time.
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
            // A missing dialog service counts as a cancelled question, and so does an answer that
            // is not a number: nothing is written.
            const std::optional<QString> r = d
                ? d->InputBox(QStringLiteral("Informe o valor que deseja definir para esse orçamento."),
                              Contexto().TituloPrograma, QString())
                : std::nullopt;
            const auto valor = r ? TextoDigitado::Numero(*r) : std::nullopt;
            if (!valor)
                return;
            ModuloOrcamento::DefineValorTotal(Contexto(), orc, *valor);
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
            const auto lido = r ? TextoDigitado::Numero(*r) : std::nullopt;
            if (!lido)
                return;
            const double p = *lido;
            // Both ends are accepted, so 0 and 100 go through while 100.5 gets the message.
            if (p < 0 || p > 100)
                return avisa("O percentual de desconto deve estar entre 0 e 100.");
            ModuloOrcamento::AplicaDesconto(Contexto(), orc, p);
        }
    } catch (...) {
        // Once the error is handled, control goes on to the re-read below, so the screen shows
        // what is really stored after a failed command.
        TrataErro(Contexto(), std::current_exception(), chave + QStringLiteral("_Click"), &Banco());
    }
    // The value operations write the quote's own row too (its freight).
    Cadastro().ReleRegistro();
    // Has to follow the re-read of the quote, so the grid and its footer are rebuilt from the
    // values just written.
    AtualizaGrid(false);
}

bool FrmCadOrcTez::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
        // The focus usually sits in a child of the lookup, so leaving any widget inside it counts
        // as leaving the customer. The lookup itself is compared apart because isAncestorOf does
        // not include it. The event is still passed on afterwards.
        if (auto* w = qobject_cast<QWidget*>(objeto); w && cli && (w == cli || cli->isAncestorOf(w)))
            VendedorDoCliente();
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}

void FrmCadOrcTez::closeEvent(QCloseEvent* evento)
{
    // An open cell editor holds a value not yet checked or stored, so the window stays until that
    // edit is finished.
    if (m_itens && m_itens->Editando()) {
        Informa(QStringLiteral("Finalize a edição do item."));
        evento->ignore();
        return;
    }
    // The item dialog adds lines to this editor's quote, so it is closed together with it.
    if (m_dialogoItem)
        m_dialogoItem->close();
    FormularioCadastro::closeEvent(evento);
}

// ---------------------------------------------------------------- revisions

void FrmCadOrcTez::MontaRevisoes()
{
    // A read-only grid of whole rows, one selected at a time. The model is set before the grid
    // options are attached.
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
        // Opening another revision replaces the quote on screen, so it is allowed just in
        // navigation mode, when no edit is pending.
        if (!i.isValid() || Cadastro().Modo() != ClsCadastro::Navegacao || !m_modeloRev->Dados())
            return;
        const RecordsetPtr rs = m_modeloRev->Dados();
        // The key is found by its alias in the query of AtualizaRevisoes; renaming Id there would
        // make the double click do nothing.
        const int id = rs->IndiceCampo(QStringLiteral("Id"));
        if (id >= 0 && i.row() < rs->Linhas().size())
            DefineCodigoCadastro(RuntimeVB::TextoDe(rs->Linhas().at(i.row()).value(id)));
    });
}

void FrmCadOrcTez::AtualizaRevisoes()
{
    if (!m_gradeRev)
        return;
    // The revisions of a quote are separate rows with their own keys and the same quote number, so
    // that number is read first and then used to list them, newest revision first.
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
    // The options follow the recordset just replaced, so they are bound again after it.
    m_opcoesRev->AtualizaVinculo();
}
