/*
 * Ties the materials of a sheet to its work operations and sets the sheet's two stock places. The
 * lists are filled by scripts: hook 80 lists the operations in LvPT, then hooks 81 and 82 fill
 * LvAG and LvLK for the operation chosen there. A link is a caditemorc row of type 'LK' that
 * carries the operation's id in autoitempt; adding or removing links writes in one transaction and
 * then goes through SelecionaOperacao to reload both lists. NrFicha and Empresa must be set before
 * the dialog is first shown, because loading starts there and its queries use them.
 */
#include "sheets/ficha/FrmFichaMatOpe.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/FonteBlocoVB.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kMatOpeSemPermissao = QStringLiteral("Você não tem permissão para modificar!");

} // namespace

// Builds the widgets and connections only; no query or script runs until the first show.
FrmFichaMatOpe::FrmFichaMatOpe(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFichaMatOpe"));
    setWindowTitle(QStringLiteral("Liga material a posto de trabalho"));
    resize(PixelsDeTwips(11145), PixelsDeTwips(5085));
    auto* grade = new QGridLayout(this);
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    LvPT = Lista("LvPT");
    // One operation at a time: hooks 81 and 82 and the inserted links all take a single operation
    // id. The handlers of the other two lists loop over all their chosen rows.
    LvPT->Grade()->setSelectionMode(QAbstractItemView::SingleSelection);
    LvAG = Lista("LvAG");
    LvLK = Lista("LvLK");
    grade->addWidget(rotulo(QStringLiteral("Postos de trabalho da ficha")), 0, 0);
    grade->addWidget(LvPT, 1, 0, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("Materiais disponiveis")), 0, 1);
    grade->addWidget(LvAG, 1, 1);

    auto* botoes = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("CmdAdd"));
    add->setToolTip(QStringLiteral("Liga os materiais selecionados ao posto de trabalho"));
    auto* minus = new QPushButton(QStringLiteral("-"), this);
    minus->setObjectName(QStringLiteral("CmdMinus"));
    minus->setToolTip(QStringLiteral("Remove as ligações selecionadas"));
    for (QPushButton* b : {add, minus}) {
        // Buttons in a QDialog are auto-default, so without this the Enter key could add or remove
        // links.
        b->setAutoDefault(false);
        b->setMaximumWidth(PixelsDeTwips(600));
        botoes->addWidget(b);
    }
    botoes->addWidget(rotulo(QStringLiteral("Materiais ligados ao posto de trabalho")));
    botoes->addStretch(1);
    auto* direita = new QVBoxLayout;
    direita->addLayout(botoes);
    direita->addWidget(LvLK, 1);
    grade->addLayout(direita, 2, 1);

    auto* transf = new QGroupBox(QStringLiteral("Transferencias"), this);
    auto* gt = new QGridLayout(transf);
    CtrlOrigem = Local("CtrlOrigem", QStringLiteral("Origem:"), gt, 0);
    CtrlDestino = Local("CtrlDestino", QStringLiteral("Destino:"), gt, 1);
    auto* baixa = new QGroupBox(QStringLiteral("Baixa de materiais e entrada do produto"), this);
    auto* gb = new QGridLayout(baixa);
    CtrlBaixa = Local("CtrlBaixa", QStringLiteral("Local Baixa:"), gb, 0);
    CtrlDestinoAca = Local("CtrlDestinoAca", QStringLiteral("Local Entrada:"), gb, 1);
    auto* definir = new QPushButton(QStringLiteral("Definir"), baixa);
    definir->setObjectName(QStringLiteral("CmdDefinir"));
    definir->setAutoDefault(false);
    gb->addWidget(definir, 2, 1, Qt::AlignRight);
    auto* molduras = new QHBoxLayout;
    molduras->addWidget(transf);
    molduras->addWidget(baixa);
    molduras->addStretch(1);
    grade->addLayout(molduras, 3, 0, 1, 2);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 3);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(2, 1);

    connect(add, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdAdd_Click);
    connect(minus, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdMinus_Click);
    connect(definir, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdDefinir_Click);
    // A click on a candidate refreshes only the links through hook 82. The candidates are not
    // reloaded, and nothing runs while no operation is selected.
    connect(LvAG->Grade(), &QAbstractItemView::clicked, this, [this] {
        if (const qint32 op = OperacaoSelecionada())
            ExecutaHook(82, op);
    });
}

// Deleting a child takes it off its parent's list, so the base destructor does not delete these
// blocks a second time.
FrmFichaMatOpe::~FrmFichaMatOpe()
{
    // The blocks go first: none may call the dialog's handlers while it is being destroyed.
    delete LvPT;
    delete LvAG;
    delete LvLK;
}

// The block's definition is looked up by name, and the dialog registers itself as the handler of
// its events. All three lists therefore report to the same Linhas_LinhaMudou.
BlocoLinhas* FrmFichaMatOpe::Lista(const char* nome)
{
    cadastro::Linhas def = FonteBlocoVB::Definicao(QLatin1String(nome));
    def.linhasVisiveis = 4;
    auto* b = new BlocoLinhas(m_ctx, m_ctx.BancoPrincipal(), def, this);
    b->DefineGanchos(this);
    b->Grade()->verticalHeader()->hide();
    return b;
}

// The field and its label are created under the dialog, but adding them to the group box's layout
// makes that box their parent. The field has no choices until Carrega opens its query.
CtrlText* FrmFichaMatOpe::Local(const char* nome, const QString& rotulo, QGridLayout* grade, int linha)
{
    auto* c = new CtrlText(m_ctx, this, QLatin1String(nome));
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(PixelsDeTwips(3600));
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(c);
    grade->addWidget(l, linha, 0);
    grade->addWidget(c, linha, 1);
    return c;
}

// A row key is one leading character followed by the id: "X125" gives 125. An id of 0 would read
// as "no operation" in OperacaoSelecionada's callers.
qint32 FrmFichaMatOpe::PegaID(const QString& chave)
{
    return static_cast<qint32>(RetornaNumero(chave.mid(1)));
}

void FrmFichaMatOpe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Show events come again each time the dialog is reopened or restored; the flag keeps the
    // user's choices from being reloaded. It is set before Carrega so that a show event arriving
    // during the load cannot start a second one.
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
}

void FrmFichaMatOpe::Carrega()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        const QString sql = QStringLiteral("Select IdLocal, Descricao From CadLocEst Where IdEmpresa = ")
            + db.LiteralInteiro(Empresa) + QStringLiteral(" Order By Descricao");
        for (CtrlText* c : {CtrlOrigem, CtrlDestino, CtrlBaixa, CtrlDestinoAca})
            c->Abre(sql, &db, QStringLiteral("idlocal"), QStringLiteral("descricao"), QStringLiteral("descricao"));
        // The default place for transfers is the company's first one by description with
        // entradalocest = 1, idlocal settling equal descriptions. With none marked, the next query
        // takes the first place of all: given "A" unmarked and "B" marked the result is "B", with
        // neither marked it is "A". A company without places leaves both fields as they are.
        QVariant padrao = db.ConsultaValor(QStringLiteral("SELECT idlocal FROM cadlocest WHERE idempresa = ?"
                                                          " AND entradalocest = 1 ORDER BY descricao, idlocal LIMIT 1"),
                                           {Empresa})
                              .ValorOuLanca();
        if (padrao.isNull())
            padrao = db.ConsultaValor(QStringLiteral("SELECT idlocal FROM cadlocest WHERE idempresa = ?"
                                                     " ORDER BY descricao, idlocal LIMIT 1"),
                                      {Empresa})
                         .ValorOuLanca();
        if (!padrao.isNull()) {
            CtrlOrigem->setCodigo(RuntimeVB::TextoDe(padrao));
            CtrlDestino->setCodigo(RuntimeVB::TextoDe(padrao));
        }
        // The results are read by position: column 0 goes to CtrlDestinoAca and column 1 to
        // CtrlBaixa, so the select list must keep this order.
        const QVector<QVector<QVariant>> ficha = db.ConsultaLinhas(
            QStringLiteral("SELECT id_localdestinoacabado, id_localbaixamaterial FROM cadficha WHERE nrorc = ?"),
            {NrFicha});
        if (!ficha.isEmpty()) {
            CtrlDestinoAca->setCodigo(RuntimeVB::TextoDe(ficha[0].value(0)));
            CtrlBaixa->setCodigo(RuntimeVB::TextoDe(ficha[0].value(1)));
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.Form_Load"), &db);
    }
    // Runs after the catch, so the operations are still listed when the stock places failed to
    // load and the error was only reported.
    ExecutaHook(80, 0);
    // Goes to the first row only when the script left no current one. The explicit
    // SelecionaOperacao below then fills the other lists, since a move made by code does not count
    // as the user's choice.
    if (LvPT->Modelo()->LinhasLidas() > 0 && LvPT->LinhaAtual() < 0)
        LvPT->PoeNaLinhaPeloCodigo(0);
    if (LvPT->LinhaAtual() >= 0)
        SelecionaOperacao();
}

void FrmFichaMatOpe::Linhas_LinhaMudou(const QString& bloco, int linha)
{
    // The user chose another operation (a script's own moves are not the user's).
    if (bloco == LvPT->Definicao().nome && linha >= 0)
        SelecionaOperacao();
}

// Hook 80 takes no argument; the others receive the operation id as the single item of the
// collection "Col". The id also picks the list whose columns are refitted: 81 means LvAG, and any
// id other than 80 and 81 falls to LvLK.
void FrmFichaMatOpe::ExecutaHook(int id, qint32 operacao)
{
    ObjetosGancho col;
    if (id != 80)
        col.push_back({"Col", std::make_shared<ColecaoVB>(QVariantList{operacao})});
    ExecutaGancho(m_ctx, id, {.tela = this, .extras = std::move(col), .funcoes = false});
    BlocoLinhas* lista = id == 80 ? LvPT : id == 81 ? LvAG : LvLK;
    lista->Grade()->resizeColumnsToContents();
}

// Returns 0 unless the current row is also selected, since a Qt view can have a current row with
// no selection.
qint32 FrmFichaMatOpe::OperacaoSelecionada() const
{
    const int l = LvPT->LinhaAtual();
    if (l < 0 || !LvPT->Grade()->selectionModel()->isRowSelected(l, QModelIndex()))
        return 0;
    return PegaID(FonteBlocoVB::Chave(*LvPT, l));
}

// Unlike OperacaoSelecionada, this accepts a current row that is not selected and selects it
// first, so that the buttons afterwards act on the operation whose materials are shown.
void FrmFichaMatOpe::SelecionaOperacao()
{
    const int l = LvPT->LinhaAtual();
    if (l < 0)
        return;
    if (!LvPT->Grade()->selectionModel()->isRowSelected(l, QModelIndex()))
        LvPT->PoeNaLinhaPeloCodigo(l);
    const qint32 op = PegaID(FonteBlocoVB::Chave(*LvPT, l));
    ExecutaHook(81, op);
    ExecutaHook(82, op);
}

// Shows the refusal itself, so the writing handlers call it first and just return on false.
bool FrmFichaMatOpe::PodeAlterar()
{
    if (!Alterar)
        m_ctx.dialogos->Mensagem(kMatOpeSemPermissao, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    return Alterar;
}

void FrmFichaMatOpe::CmdAdd_Click()
{
    if (!PodeAlterar())
        return;
    const qint32 op = OperacaoSelecionada();
    if (op == 0)
        return;
    DBFunc& db = m_ctx.BancoPrincipal();
    // An empty field becomes a null, not the number 0, in the link's place columns.
    auto local = [](CtrlText* c) { return c->Codigo().isEmpty() ? QVariant() : QVariant(RetornaNumero(c->Codigo())); };
    const QVariant origem = local(CtrlOrigem), destino = local(CtrlDestino);
    // The candidates the scripts listed: the number of the key, the link kind of the third column.
    QList<std::pair<qint32, QString>> candidatos;
    // Every kind is checked before the transaction opens; one refused value abandons the whole
    // batch with nothing written.
    for (int l : LvAG->LinhasEscolhidas()) {
        const QString tipo = FonteBlocoVB::Texto(*LvAG, l, 2);
        const QString recusa = db.RecusaValor(QStringLiteral("CadItemOrc"), QStringLiteral("Par1"), tipo);
        if (!recusa.isEmpty()) {
            m_ctx.dialogos->Mensagem(recusa, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        candidatos.append({PegaID(FonteBlocoVB::Chave(*LvAG, l)), tipo});
    }
    // Becomes true only when candidates were chosen and the operation's row is no longer found.
    // With no candidates the test stops before the query, and no message appears.
    bool alterada = false;
    try {
        GuardaTransacao transacao(db);
        // The operation locked while its links are written: another workstation that links the
        // same candidate meanwhile waits, and the candidate is linked once.
        alterada = !candidatos.isEmpty()
            && db.ConsultaValor(QStringLiteral("SELECT auto FROM caditemorc WHERE auto = ? AND nrorc = ? AND tipo = 'PT'"
                                               " FOR UPDATE"),
                                {op, NrFicha})
                   .ValorOuLanca()
                   .isNull();
        // A vanished operation swaps the candidates for an empty list, so the transaction closes
        // without inserts and the message waits until it has ended.
        for (const auto& [codigo, tipo] : alterada ? QList<std::pair<qint32, QString>>() : candidatos) {
            // A link is identified by sheet, operation, material and kind, not by its places.
            // Adding material 12 of the same kind again with another destination writes nothing
            // and keeps the stored places, while 12 with another kind gets its own row.
            const bool ligado = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caditemorc WHERE nrorc = ?"
                                                                " AND tipo = 'LK' AND autoitempt = ? AND codfor = ?"
                                                                " AND par1 = ?)"),
                                                 {NrFicha, op, codigo, tipo})
                                    .ValorOuLanca()
                                    .toBool();
            if (!ligado)
                db.ExecutaInstrucao(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, autoitempt, codfor, par1, par2,"
                                                   " par3) VALUES (?, 'LK', ?, ?, ?, ?, ?)"),
                                    {NrFicha, op, codigo, tipo, origem, destino})
                    .ValorOuLanca();
        }
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdAdd_Click"), &db);
    }
    // The operation another workstation deleted takes no links.
    if (alterada)
        m_ctx.dialogos->Mensagem(LvLK->Definicao().refusado, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    SelecionaOperacao();
}

void FrmFichaMatOpe::CmdMinus_Click()
{
    if (!PodeAlterar())
        return;
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        GuardaTransacao transacao(db);
        // The conditions on sheet and type confine the delete to this sheet's links, whatever id
        // the key gives.
        for (int l : LvLK->LinhasEscolhidas())
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ? AND nrorc = ? AND tipo = 'LK'"),
                                {PegaID(FonteBlocoVB::Chave(*LvLK, l)), NrFicha})
                .ValorOuLanca();
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdMinus_Click"), &db);
    }
    // Links can be chosen while no operation is selected; without this test SelecionaOperacao
    // would select the current row by itself.
    if (OperacaoSelecionada() != 0)
        SelecionaOperacao();
}

// Saves only the material withdrawal and finished product places on the sheet. The transfer pair
// is stored nowhere but in the links made by CmdAdd_Click.
void FrmFichaMatOpe::CmdDefinir_Click()
{
    if (!PodeAlterar())
        return;
    DBFunc& db = m_ctx.BancoPrincipal();
    auto codigo = [](CtrlText* c) { return c->Codigo().isEmpty() ? QVariant() : QVariant(static_cast<qint32>(RetornaNumero(c->Codigo()))); };
    try {
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET id_localdestinoacabado = ?, id_localbaixamaterial = ?"
                                           " WHERE nrorc = ?"),
                            {codigo(CtrlDestinoAca), codigo(CtrlBaixa), NrFicha})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdDefinir_Click"), &db);
        // A failed update keeps the dialog open with the chosen places; only a successful one
        // reaches accept.
        return;
    }
    accept();
}
