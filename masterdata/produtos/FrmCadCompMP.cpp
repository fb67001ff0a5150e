#include "masterdata/produtos/FrmCadCompMP.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/telas/ModuloForm.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Percentages are kept with six decimals (CadKit.Quant): compared so, 60,1 and 39,9 make 100.
double Decimal6(double v)
{
    return std::round(v * 1e6) / 1e6;
}

void AbreMateriais(CtrlText* lookup, DBFunc& db, int tipo)
{
    lookup->DefineColunas({{QStringLiteral("codigo"), QStringLiteral("Código")},
                           {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
    lookup->Abre(
        QStringLiteral("Select codigo, descricao from CadPro where TipoProduto=%1 order by descricao").arg(tipo), &db,
        QStringLiteral("codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
}

} // namespace

FrmCadCompMP::FrmCadCompMP(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCadCompMP"));
    setWindowTitle(QStringLiteral("Cadastro de Composição da Matéria Prima"));

    auto* original = new QGroupBox(QStringLiteral("Materia Prima Original"), this);
    original->setObjectName(QStringLiteral("Frame1"));
    CtrlMPOri = new CtrlText(m_ctx, original, QStringLiteral("CtrlMPOri"));
    CtrlMPOri->setCampo1Largura(1200);
    (new QVBoxLayout(original))->addWidget(CtrlMPOri);

    auto* composicao = new QGroupBox(QStringLiteral("Composição"), this);
    composicao->setObjectName(QStringLiteral("Frame2"));
    CtrlMP = new CtrlText(m_ctx, composicao, QStringLiteral("CtrlMP"));
    CtrlMP->setCampo1Largura(1000);
    m_percentual = new QLineEdit(composicao);
    m_percentual->setObjectName(QStringLiteral("Text_0"));
    m_percentual->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percentual->setMaximumWidth(PixelsDeTwips(1000));
    m_percentual->installEventFilter(this);
    CmdInserir = new QPushButton(QStringLiteral("&Inserir"), composicao);
    CmdInserir->setObjectName(QStringLiteral("CmdInserir"));
    CmdInserir->setAutoDefault(false);
    DBGrid1 = new QTableWidget(0, 3, composicao);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Material"), QStringLiteral("Percentual"), QStringLiteral("auto")});
    DBGrid1->setColumnWidth(0, PixelsDeTwips(3900));
    DBGrid1->setColumnWidth(1, PixelsDeTwips(900));
    DBGrid1->setColumnHidden(2, true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumSize(PixelsDeTwips(5200), PixelsDeTwips(2800));
    DBGrid1->installEventFilter(this);

    auto* lc = new QGridLayout(composicao);
    auto* rotuloMP = new QLabel(QStringLiteral("Matéria Prima:"), composicao);
    rotuloMP->setBuddy(CtrlMP);
    auto* rotuloUso = new QLabel(QStringLiteral("% de Uso"), composicao);
    rotuloUso->setBuddy(m_percentual);
    lc->addWidget(rotuloMP, 0, 0);
    lc->addWidget(CtrlMP, 0, 1, 1, 3);
    lc->addWidget(rotuloUso, 1, 0);
    lc->addWidget(m_percentual, 1, 1);
    lc->addWidget(CmdInserir, 1, 2);
    lc->setColumnStretch(3, 1);
    lc->addWidget(DBGrid1, 2, 0, 1, 4);

    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setDefault(true);
    CmdTab->setFocusPolicy(Qt::NoFocus);
    CmdTab->hide();

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(original);
    principal->addWidget(composicao, 1);
    principal->addWidget(CmdTab);

    connect(CmdInserir, &QPushButton::clicked, this, [this] { CmdInserir_Click(); });
    connect(CmdTab, &QPushButton::clicked, this, [] {
        if (QWidget* foco = QApplication::focusWidget()) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(foco, &tecla);
        }
    });
    connect(CtrlMPOri, &CtrlText::Change, this, [this] { AtualizaGrid(); });
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { PercentualEditado(item); });
    // Esc closes the form from any of its controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != DBGrid1 && w != m_percentual)
            w->installEventFilter(this);

    DBFunc& db = *m_ctx.DBPrincipal;
    AbreMateriais(CtrlMPOri, db, 8);
    AbreMateriais(CtrlMP, db, 1);
    AtualizaGrid();
}

void FrmCadCompMP::AtualizaGrid()
{
    m_preenchendo = true;
    DBGrid1->setRowCount(0);
    const QString composto = CtrlMPOri->Codigo();
    if (!composto.isEmpty()) {
        const auto r = m_ctx.DBPrincipal->ConsultaRecordset(
            QStringLiteral("SELECT CadPro.DESCRICAO, CadKit.Quant,CadKit.auto FROM CadKit INNER JOIN CadPro ON "
                           "CadKit.ProdutoBase = CadPro.CODIGO WHERE CadKit.Produto = ? ORDER BY CadKit.auto"),
            {composto});
        if (r.Ok() && r.Valor()) {
            for (Recordset& rs = *r.Valor(); !rs.Eof(); rs.MoveNext()) {
                const int l = DBGrid1->rowCount();
                DBGrid1->insertRow(l);
                auto* material = new QTableWidgetItem(RuntimeVB::TextoDe(rs.Value(0)));
                material->setFlags(material->flags() & ~Qt::ItemIsEditable);
                const double quant = RuntimeVB::CDbl(rs.Value(1));
                auto* percentual = new QTableWidgetItem(RuntimeVB::CStr(quant));
                percentual->setData(Qt::UserRole, quant);
                percentual->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                auto* chave = new QTableWidgetItem(RuntimeVB::TextoDe(rs.Value(2)));
                chave->setFlags(chave->flags() & ~Qt::ItemIsEditable);
                DBGrid1->setItem(l, 0, material);
                DBGrid1->setItem(l, 1, percentual);
                DBGrid1->setItem(l, 2, chave);
            }
        }
    }
    m_preenchendo = false;
}

double FrmCadCompMP::TotalTravado(DBFunc& db, const QString& composto)
{
    db.ConsultaValor(
          QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadKit'), hashtext(lower(?::text)))"),
          {composto})
        .ValorOuLanca();
    const QVariant total = db.ConsultaValor(QStringLiteral("Select Sum(Quant) as Q from CadKit Where Produto = ?"),
                                            {composto})
                               .ValorOuLanca();
    return RuntimeVB::IsNull(total) ? 0.0 : RuntimeVB::CDbl(total);
}

void FrmCadCompMP::RecusaPercentual(double resta)
{
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(QStringLiteral("Não é possivel Inserir percentual maior que ")
                                     + RuntimeVB::CStr(Decimal6(resta)),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmCadCompMP::CmdInserir_Click()
{
    const auto recusa = [this](const QString& texto, QWidget* foco) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        foco->setFocus();
    };
    const QString composto = CtrlMPOri->Codigo();
    if (composto.isEmpty())
        return recusa(QStringLiteral("É necessário definir uma Matéria Prima Original."), CtrlMPOri);
    if (CtrlMP->Codigo().isEmpty())
        return recusa(QStringLiteral("É necessário definir uma Matéria Prima para poder inserir na composição."),
                      CtrlMP);
    if (!RuntimeVB::IsNumeric(m_percentual->text()))
        return recusa(QStringLiteral("É necessário definir um Percentual."), m_percentual);
    const double novo = Decimal6(RuntimeVB::CDbl(m_percentual->text()));
    DBFunc& db = *m_ctx.DBPrincipal;
    bool recusado = false;
    double resta = 0; // what the compound still takes
    try {
        GuardaTransacao transacao(db);
        const double total = TotalTravado(db, composto);
        if (Decimal6(total + novo) > 100) {
            recusado = true;
            resta = 100 - total;
        } else {
            db.ExecutaInstrucao(QStringLiteral("insert into cadkit (produto,produtobase,quant) values (?, ?, ?)"),
                                {composto, CtrlMP->Codigo(), novo})
                .ValorOuLanca();
            transacao.Confirma();
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmCadCompMP.CmdInserir_Click"), &db);
    }
    if (recusado) {
        RecusaPercentual(resta);
        m_percentual->setFocus();
        return;
    }
    AtualizaGrid();
    CtrlMP->Clear();
    m_percentual->clear();
    CtrlMP->setFocus();
}

void FrmCadCompMP::PercentualEditado(QTableWidgetItem* item)
{
    if (m_preenchendo || !item || item->column() != 1)
        return;
    const int l = item->row();
    const QTableWidgetItem* chave = DBGrid1->item(l, 2);
    if (!chave)
        return;
    const double antigo = item->data(Qt::UserRole).toDouble();
    const double novo = RuntimeVB::IsNumeric(item->text()) ? Decimal6(RuntimeVB::CDbl(item->text())) : antigo;
    DBFunc& db = *m_ctx.DBPrincipal;
    const QVariant autoLinha = chave->text().toLongLong();
    bool recusado = false, gravado = false;
    double resta = 0;
    try {
        GuardaTransacao transacao(db);
        const double total = TotalTravado(db, CtrlMPOri->Codigo());
        // The row's value as stored now: it leaves the total and the new one enters it.
        const QVariant guardado =
            db.ConsultaValor(QStringLiteral("SELECT Quant FROM CadKit WHERE auto = ?"), {autoLinha}).ValorOuLanca();
        const double atual = RuntimeVB::IsNull(guardado) ? antigo : RuntimeVB::CDbl(guardado);
        if (Decimal6(total - atual + novo) > 100) {
            recusado = true;
            resta = 100 - (total - atual);
        } else {
            db.ExecutaInstrucao(QStringLiteral("UPDATE CadKit SET Quant = ? WHERE auto = ?"), {novo, autoLinha})
                .ValorOuLanca();
            gravado = transacao.Confirma();
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmCadCompMP.DBGrid1_BeforeColUpdate"), &db);
    }
    if (recusado)
        RecusaPercentual(resta);
    m_preenchendo = true;
    const double mostrado = gravado ? novo : antigo;
    item->setData(Qt::UserRole, mostrado);
    item->setText(RuntimeVB::CStr(mostrado));
    m_preenchendo = false;
}

void FrmCadCompMP::ExcluiLinha()
{
    const int l = DBGrid1->currentRow();
    if (l < 0 || !DBGrid1->item(l, 2)) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QStringLiteral("Selecione a Matéria prima a ser Excluída."),
                                     Dialogos::Icone::Exclamacao, m_ctx.TituloPrograma);
        return;
    }
    if (!m_ctx.dialogos
        || !m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente excluir esta Matéria Prima?"),
                                     m_ctx.TituloPrograma))
        return;
    m_ctx.DBPrincipal->ExecutaInstrucao(QStringLiteral("delete from CadKit where auto = ?"),
                                        {DBGrid1->item(l, 2)->text().toLongLong()});
    AtualizaGrid();
}

bool FrmCadCompMP::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == m_percentual) {
        // After the click that gave the focus has placed the cursor.
        QTimer::singleShot(0, m_percentual, [this] { SelecionaTexto(m_percentual); });
        SelecionaTexto(m_percentual);
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == DBGrid1 && tecla == Qt::Key_Delete) {
        ExcluiLinha();
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        close();
        return true;
    }
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && objeto != DBGrid1
        && !qobject_cast<QPushButton*>(objeto)) {
        CmdTab->click();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
