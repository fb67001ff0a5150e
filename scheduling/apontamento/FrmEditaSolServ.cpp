/*
 * Builds the dialog that edits one outside-service document, loads it with its items, and writes
 * supplier, delivery date and lead time back. The constructor lays out the fields and opens the
 * supplier list; Carrega must run next, as it fills the boxes and keeps in m_codigo the key that
 * CmdSalvar_Click updates by. Saving reads its values from the boxes again rather than from the
 * loaded row. Exceptions from opening the list, loading or saving end in TrataErro, and saving
 * closes the dialog only after the transaction is confirmed.
 */
#include "scheduling/apontamento/FrmEditaSolServ.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

FrmEditaSolServ::FrmEditaSolServ(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmEditaSolServ"));
    setWindowTitle(QStringLiteral("Editar serviço de terceiros"));
    auto* quadro = new QGroupBox(this);
    auto* campos = new QGridLayout(quadro);
    const char* rotulos[] = {"Solicitação", "Data", "Entrega", "Movimentação"};
    for (int i = 0; i < 4; ++i) {
        Text[i] = new QLineEdit(quadro);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        // Only index 2, the delivery date, can be typed in; the other three boxes just show what
        // Carrega loaded.
        Text[i]->setReadOnly(i != 2);
    }
    EntradaTipada::Aplica(ctx, Text[2], QStringLiteral("D"));
    CtrlFor = new CtrlText(m_ctx, quadro, QStringLiteral("CtrlFor"));
    campos->addWidget(new QLabel(QString::fromUtf8(rotulos[0]), quadro), 0, 0);
    campos->addWidget(Text[0], 1, 0);
    campos->addWidget(new QLabel(QStringLiteral("Fornecedor"), quadro), 0, 1);
    campos->addWidget(CtrlFor, 1, 1);
    // The supplier lookup takes grid column 1, so the boxes from index 1 on sit one column to the
    // right: index 1 goes to column 2 and index 3 to column 4.
    for (int i = 1; i < 4; ++i) {
        campos->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), quadro), 0, i + 1);
        campos->addWidget(Text[i], 1, i + 1);
    }
    campos->setColumnStretch(1, 1);
    TDBGrid1 = new QTableView(quadro);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_itens = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    TDBGrid1->setModel(m_itens);
    campos->addWidget(TDBGrid1, 2, 0, 1, 5);
    CmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    CmdSalvar->setObjectName(QStringLiteral("CmdSalvar"));
    CmdSair = new QPushButton(QStringLiteral("Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    // As the dialog's default button, with no size to be seen, it receives Enter pressed in a text
    // box and moves the focus on, so Enter there does not save.
    tab->setDefault(true);
    tab->setFixedSize(0, 0);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(tab);
    botoes->addStretch(1);
    botoes->addWidget(CmdSalvar);
    botoes->addWidget(CmdSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(quadro, 1);
    tudo->addLayout(botoes);
    resize(760, 340);
    connect(CmdSalvar, &QPushButton::clicked, this, &FrmEditaSolServ::CmdSalvar_Click);
    connect(CmdSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    // A failure to open the suppliers is handled here, so the dialog is still built.
    try {
        CtrlFor->Abre(QStringLiteral("select codigo,descricao from cadfor order by descricao"), m_ctx.DBPrincipal,
                      QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("descricao"));
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
}

void FrmEditaSolServ::Carrega(qint32 Codigo)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // Kept before the query, since the save uses this key in both of its updates.
        m_codigo = Codigo;
        // Envio 0 reads as Retorno; any other value, null included, falls to the else branch and
        // reads as Envio.
        const auto doc = db.ConsultaLinhas(
            QStringLiteral("SELECT Codigo, CodFor, Data, DataEntr, (Case Envio when 0 then 'Retorno' else 'Envio' end) "
                           "as Movimentacao, NrNotaF FROM CadSolServ where codigo = ?"),
            {Codigo});
        if (!doc.isEmpty()) {
            const auto& d = doc.first();
            Text[0]->setText(RuntimeVB::CStr(d.at(0)));
            CtrlFor->setCodigo(d.at(1).isNull() ? QString() : RuntimeVB::CStr(d.at(1)));
            // Shown day first, because CmdSalvar_Click parses this same text back into a date.
            Text[1]->setText(d.at(2).isNull() ? QString() : d.at(2).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            Text[2]->setText(d.at(3).isNull() ? QString() : d.at(3).toDate().toString(QStringLiteral("dd/MM/yyyy")));
            Text[3]->setText(RuntimeVB::CStr(d.at(4)));
        }
        // The joins are inner ones, so an item is listed only when its sequence and that
        // sequence's position exist. Abs drops the sign of the stored quantity.
        m_itens->Abre(QStringLiteral("SELECT CadSolServItem.Programa, Abs(CadSolServItem.Quant) As \"Qtd\", "
                                     "CadSolServItem.NrNotaF, CADPOS.NrServ, CADPOS.HIERARQUIA as \"Posicao\", "
                                     "CadPos.CodPro, Cadpos.Bruta as \"Desenho\", cadpos.Revisao, Cadpos.Descricao "
                                     "FROM CadSolServItem JOIN CadSeq ON CadSeq.Auto = CadSolServItem.Programa "
                                     "JOIN CadPos ON CadPos.Auto = CadSeq.Posicao WHERE CADSOLSERVITEM.CODSOL = ?"),
                      {Codigo}, QStringLiteral("nrserv, \"Posicao\""));
        QStringList rotulos;
        for (const auto& c : m_itens->Campos())
            rotulos << c.Name;
        // Index 3 is CADPOS.NrServ in the select list above; moving a column there means changing
        // this index. The size test keeps the access in range when fewer fields come back.
        if (rotulos.size() > 3)
            rotulos[3] = QStringLiteral("O.S.");
        m_itens->DefineRotulos(rotulos);
        TDBGrid1->resizeColumnsToContents();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}

void FrmEditaSolServ::CmdSalvar_Click()
{
    Dialogos& d = *m_ctx.dialogos;
    if (CtrlFor->Codigo().trimmed().isEmpty()) {
        d.Mensagem(QStringLiteral("É necessário informar o fornecedor."), Dialogos::Icone::Informacao,
                   m_ctx.TituloPrograma);
        return;
    }
    // dates as their boxes read them: day first, never "02/13/2024" read month first
    const auto entrega = TextoDigitado::Data(m_ctx, Text[2]->text());
    if (!entrega) {
        d.Mensagem(QStringLiteral("É necessário informar uma data de entrega."), Dialogos::Icone::Informacao,
                   m_ctx.TituloPrograma);
        return;
    }
    const QDate dataEntrega = *entrega;
    // An empty or unreadable document date falls back to the delivery date, which passes the next
    // test and gives a lead time of 0.
    const QDate data = TextoDigitado::Data(m_ctx, Text[1]->text()).value_or(dataEntrega);
    if (dataEntrega < data) {
        d.Mensagem(QStringLiteral("Não é permitido usar data de entrega inferior a data do envio/retorno."),
                   Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // Whole days between the two dates: from the 10th to the 15th gives 5, the same day gives 0,
    // and the test above rules out negatives.
    const qint64 lead = data.daysTo(dataEntrega);
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // the document and its sequences' lead time together, or neither
        GuardaTransacao t(db);
        db.ExecutaInstrucao(QStringLiteral("UPDATE CadSolServ SET CodFor = ?, DataEntr = ? WHERE Codigo = ?"),
                            {CtrlFor->Codigo().trimmed().toInt(), dataEntrega.startOfDay(), m_codigo})
            .ValorOuLanca();
        // The sequences named by the document's items all get the same lead time; one named by
        // several items is still updated once, as the IN list only selects rows.
        db.ExecutaInstrucao(
              QStringLiteral("UPDATE cadseq SET LeadTime = ? WHERE cadseq.Auto IN (SELECT "
                             "cadsolservitem.programa FROM cadsolservitem WHERE cadsolservitem.codsol = ?)"),
              {lead, m_codigo})
            .ValorOuLanca();
        // Without confirmation the dialog stays open with what was typed, so the user can try
        // again.
        if (!t.Confirma())
            return;
        accept();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}
