#include "masterdata/produtos/FrmCadOpeProAca.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FrmCadOpeProAca::FrmCadOpeProAca(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCadOpeProAca"));
    setWindowTitle(QStringLiteral("Operações por Produto Acabado."));

    CtrlProAca = new CtrlText(m_ctx, this, QStringLiteral("CtrlProAca"));
    CtrlPosto = new CtrlText(m_ctx, this, QStringLiteral("CtrlPosto"));
    CmdAdd = new QPushButton(QStringLiteral("&Adicionar"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    CmdAdd->setAutoDefault(false);
    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setDefault(true);
    CmdTab->setFocusPolicy(Qt::NoFocus);
    CmdTab->hide();

    auto* operacoes = new QGroupBox(QStringLiteral("Operações"), this);
    operacoes->setObjectName(QStringLiteral("Frame1"));
    DBGrid1 = new QTableWidget(0, 4, operacoes);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Ordem"), QStringLiteral("Código"), QStringLiteral("Posto"), QStringLiteral("GrupoH")});
    DBGrid1->setColumnWidth(0, PixelsDeTwips(700));
    DBGrid1->setColumnWidth(1, PixelsDeTwips(1000));
    DBGrid1->setColumnWidth(2, PixelsDeTwips(3500));
    DBGrid1->setColumnHidden(3, true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumSize(PixelsDeTwips(5600), PixelsDeTwips(3000));
    DBGrid1->installEventFilter(this);
    (new QVBoxLayout(operacoes))->addWidget(DBGrid1);

    auto* campos = new QGridLayout;
    auto* rotuloGrupo = new QLabel(QStringLiteral("Produto Acabado"), this);
    rotuloGrupo->setBuddy(CtrlProAca);
    auto* rotuloPosto = new QLabel(QStringLiteral("Posto:"), this);
    rotuloPosto->setBuddy(CtrlPosto);
    campos->addWidget(rotuloGrupo, 0, 0);
    campos->addWidget(CtrlProAca, 0, 1, 1, 2);
    campos->addWidget(rotuloPosto, 1, 0);
    campos->addWidget(CtrlPosto, 1, 1);
    campos->addWidget(CmdAdd, 1, 2);
    campos->setColumnStretch(1, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addWidget(operacoes, 1);
    principal->addWidget(CmdTab);

    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdTab, &QPushButton::clicked, this, [] {
        if (QWidget* foco = QApplication::focusWidget()) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(foco, &tecla);
        }
    });
    connect(CtrlProAca, &CtrlText::Change, this, [this] { AtualizaGrid(); });
    Carrega();
}

void FrmCadOpeProAca::Carrega()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    // The finished-products branch of the group tree; without one the whole tree serves.
    QString ramo;
    const auto raiz = db.ConsultaArray(QStringLiteral("Select Hierarquia From CadGruH Where Tipo = 5"));
    if (raiz.Ok() && raiz.Valor().isEmpty()) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(
                QStringLiteral("É necessario definir um grupo como o de produtos acabados, entre em contato com o "
                               "suporte para executar o procedimento."),
                Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    } else if (raiz.Ok() && !RuntimeVB::IsNull(raiz.Valor()[0][0])) {
        ramo = QStringLiteral(" and CadGruH.Hierarquia Like ")
            + db.LiteralTexto(RuntimeVB::TextoDe(raiz.Valor()[0][0]) + QLatin1Char('%'));
    }

    CtrlProAca->DefineColunas({{QStringLiteral("id_gru"), {}, 0, false},
                               {QStringLiteral("pai"), {}, 0, false},
                               {QStringLiteral("hierarquia"), {}, 0, false},
                               {QStringLiteral("ds_completa"), QStringLiteral("Descrição"), 7200}});
    // Only leaf groups take operations.
    CtrlProAca->Abre(
        QStringLiteral("Select ID_Gru,Pai,Hierarquia,ds_completa From CadGruH where id_gru = id_gru ") + ramo
            + QStringLiteral(" and 0 = (select count(*) from cadgruh as h where h.pai =cadgruh.id_gru ) "
                             "Order by ds_completa "),
        &db, QStringLiteral("ID_Gru"), QStringLiteral("ds_completa"), QStringLiteral("ds_completa"),
        QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"),
        QStringLiteral("Select ID_Gru,Pai,Hierarquia,descricao From CadGruH where id_gru=id_gru ") + ramo);

    CtrlPosto->DefineColunas({{QStringLiteral("codigo"), QStringLiteral("Código"), 1200},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição"), 5300},
                              {QStringLiteral("custo"), QStringLiteral("Valor Hora")}});
    CtrlPosto->Abre(QStringLiteral("Select codigo,descricao,custo From CadPosto order by descricao"), &db,
                    QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    AtualizaGrid();
}

void FrmCadOpeProAca::AtualizaGrid()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    QString sql = QStringLiteral(
        "SELECT CadOpeProAca.Ordem, CadPosto.Codigo, CadPosto.Descricao,CadOpeProAca.GrupoH FROM (CadPosto INNER JOIN "
        "CadOpeProAca ON CadPosto.Codigo = CadOpeProAca.Posto) INNER JOIN CadGruH ON CadOpeProAca.GRUPOH = "
        "CadGruH.ID_Gru WHERE 1=1 ");
    QVariantList valores;
    const QString grupo = CtrlProAca->Codigo();
    if (!grupo.isEmpty()) {
        sql += QStringLiteral("AND CADOPEPROACA.GRUPOH = ?");
        valores << RuntimeVB::CDbl(grupo);
    }
    sql += QStringLiteral(" Order by CadOpeProAca.Ordem");
    const auto r = db.ConsultaRecordset(sql, valores);
    DBGrid1->setRowCount(0);
    if (!r.Ok() || !r.Valor())
        return;
    Recordset& rs = *r.Valor();
    for (; !rs.Eof(); rs.MoveNext()) {
        const int l = DBGrid1->rowCount();
        DBGrid1->insertRow(l);
        for (int c = 0; c < 4; ++c)
            DBGrid1->setItem(l, c, new QTableWidgetItem(RuntimeVB::TextoDe(rs.Value(c))));
        DBGrid1->item(l, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

int FrmCadOpeProAca::ProximaOrdem(DBFunc& db, int grupo)
{
    // Two workstations adding to one group queue here, so no order is taken twice.
    db.ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadOpeProAca'), ?::integer)"),
                     {grupo})
        .ValorOuLanca();
    return static_cast<int>(db.RecordMax(QStringLiteral("CadOpeProAca"), QStringLiteral("Ordem"),
                                         QStringLiteral("GrupoH=") + QString::number(grupo)))
        + 1;
}

void FrmCadOpeProAca::CmdAdd_Click()
{
    const auto recusa = [this](const QString& texto, CtrlText* foco) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        foco->setFocus();
    };
    if (CtrlProAca->Codigo().isEmpty())
        return recusa(QStringLiteral("É necessário selecionar um grupo."), CtrlProAca);
    if (CtrlPosto->Codigo().isEmpty())
        return recusa(QStringLiteral("É necessário selecionar uma operação."), CtrlPosto);
    DBFunc& db = *m_ctx.DBPrincipal;
    const int grupo = static_cast<int>(RuntimeVB::CDbl(CtrlProAca->Codigo()));
    try {
        GuardaTransacao transacao(db);
        const int ordem = ProximaOrdem(db, grupo);
        db.ExecutaInstrucao(QStringLiteral("insert into CadOpeProAca (Posto,Ordem,GrupoH) Values (?,?,?)"),
                            {CtrlPosto->Codigo(), ordem, grupo})
            .ValorOuLanca();
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmCadOpeProAca.CmdAdd_Click"), &db);
    }
    AtualizaGrid();
    CtrlPosto->setFocus();
    CtrlPosto->Clear();
}

void FrmCadOpeProAca::ExcluiLinha()
{
    const int l = DBGrid1->currentRow();
    if (l < 0 || l >= DBGrid1->rowCount())
        return;
    if (!m_ctx.dialogos || !m_ctx.dialogos->Pergunta(QStringLiteral("Deseja excluir este item?"), m_ctx.TituloPrograma))
        return;
    // Every row of that workstation in the group goes; the other orders keep their numbers.
    m_ctx.DBPrincipal->ExecutaInstrucao(QStringLiteral("Delete From CadOpeProAca Where GrupoH = ? And Posto = ?"),
                                        {RuntimeVB::CDbl(DBGrid1->item(l, 3)->text()), DBGrid1->item(l, 1)->text()});
    AtualizaGrid();
}

bool FrmCadOpeProAca::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        ExcluiLinha();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
