#include "sheets/ficha/FrmFichaMtzOpe.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QTableView* GradeMtzOpe(QWidget* pai, const char* nome, ModeloLinhas*& modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    modelo = new ModeloLinhas(g);
    g->setModel(modelo);
    return g;
}

} // namespace

FrmFichaMtzOpe::FrmFichaMtzOpe(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFichaMtzOpe"));
    setWindowTitle(QStringLiteral("Matrizes por posto de trabalho"));
    resize(PixelsDeTwips(13545), PixelsDeTwips(5775));
    auto* grade = new QGridLayout(this);
    DBGridPT = GradeMtzOpe(this, "DBGridPT", m_postos);
    DBGridPTMZ = GradeMtzOpe(this, "DBGridPTMZ", m_matrizes);
    grade->addWidget(DBGridPT, 0, 0);
    grade->addWidget(DBGridPTMZ, 0, 1, 2, 1);
    m_frame = new QGroupBox(QStringLiteral("Posto x Matriz"), this);
    m_frame->setObjectName(QStringLiteral("FrmPostoMatriz"));
    auto* gf = new QGridLayout(m_frame);
    CtrlPosto = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlPosto"));
    CtrlPosto->setObjectName(QStringLiteral("CtrlPosto"));
    CtrlMatriz = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlMatriz"));
    CtrlMatriz->setObjectName(QStringLiteral("CtrlMatriz"));
    gf->addWidget(new QLabel(QStringLiteral("Posto:"), m_frame), 0, 0);
    gf->addWidget(CtrlPosto, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Matriz:"), m_frame), 1, 0);
    gf->addWidget(CtrlMatriz, 1, 1);
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"), m_frame);
    adicionar->setObjectName(QStringLiteral("CmdAdicionar"));
    adicionar->setAutoDefault(false);
    gf->addWidget(adicionar, 2, 1, Qt::AlignRight);
    grade->addWidget(m_frame, 1, 0);
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setDefault(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setMaximumWidth(PixelsDeTwips(700));
    tab->hide(); // the default button: Enter moves to the next field
    grade->addWidget(tab, 2, 0, Qt::AlignLeft);
    m_postos->DefineRotulo(QStringLiteral("ordem"), QStringLiteral("Ordem"));
    m_postos->DefineRotulo(QStringLiteral("codigo"), QStringLiteral("Código"));
    m_postos->DefineRotulo(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    m_matrizes->DefineRotulo(QStringLiteral("codigo"), QStringLiteral("Código"));
    m_matrizes->DefineRotulo(QStringLiteral("referencia"), QStringLiteral("Referência"));
    m_matrizes->DefineRotulo(QStringLiteral("descricao"), QStringLiteral("Descrição"));
    m_matrizes->DefineRotulo(QStringLiteral("posto"), QStringLiteral("Posto"));
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 3);
    grade->setRowStretch(0, 1);
    CtrlPosto->setMinimumWidth(PixelsDeTwips(4000));
    CtrlMatriz->setMinimumWidth(PixelsDeTwips(4000));
    connect(adicionar, &QPushButton::clicked, this, &FrmFichaMtzOpe::CmdAdicionar_Click);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(DBGridPT->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostraMatrizes(); });
    DBGridPTMZ->installEventFilter(this);
}

void FrmFichaMtzOpe::Informa(const QString& texto)
{
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmFichaMtzOpe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
}

void FrmFichaMtzOpe::Carrega()
{
    setWindowTitle(QStringLiteral("Matrizes por posto de trabalho da ficha ") + QString::number(NrFicha));
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        CtrlMatriz->Abre(QStringLiteral("Select Codigo, Ref as Referencia, Descricao, Coeficiente, Largura,"
                                        " Comprimento, Altura, Categoria as Local, Observacao From CadPro"
                                        " Where TipoProduto = 14 And coalesce(Inativo, 0) = 0 Order By Descricao"),
                         &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        const QSignalBlocker bloqueio(DBGridPT->selectionModel());
        m_postos->DefineRecordset(
            db.ConsultaRecordset(QStringLiteral("SELECT i.auto AS ID, i.par10 AS Ordem, p.codigo, p.descricao, p.tipo"
                                                " FROM caditemorc i LEFT JOIN cadposto p ON p.codigo = i.par1"
                                                " WHERE i.nrorc = ? AND i.tipo = 'PT'"
                                                " ORDER BY i.par10 NULLS FIRST, i.auto"),
                                 {NrFicha})
                .ValorOuLanca());
        DBGridPT->setColumnHidden(0, true);
        DBGridPT->setColumnHidden(4, true);
        DBGridPT->setColumnWidth(1, PixelsDeTwips(700));
        DBGridPT->setColumnWidth(2, PixelsDeTwips(700));
        DBGridPT->setColumnWidth(3, PixelsDeTwips(2500));
        if (m_postos->rowCount() > 0)
            DBGridPT->setCurrentIndex(m_postos->index(0, 1));
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.Form_Load"), &db);
    }
    MostraMatrizes();
    m_frame->setEnabled(Alterar);
    DBGridPTMZ->setEnabled(Alterar);
}

void FrmFichaMtzOpe::MostraMatrizes()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    const QModelIndex atual = DBGridPT->currentIndex();
    const qint32 id = atual.isValid() ? static_cast<qint32>(RetornaNumero(m_postos->Valor(atual.row(), "ID"))) : 0;
    const qint32 grupo = atual.isValid() ? static_cast<qint32>(RetornaNumero(m_postos->Valor(atual.row(), "tipo"))) : 0;
    try {
        CtrlPosto->Abre(QStringLiteral("Select Codigo, Descricao From CadPosto Where Tipo = ") + db.LiteralInteiro(grupo)
                            + QStringLiteral(" Order By Descricao"),
                        &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        CtrlPosto->Clear();
        CtrlMatriz->Clear();
        m_matrizes->DefineRecordset(
            db.ConsultaRecordset(QStringLiteral("SELECT i.auto AS ID, m.codigo AS Codigo, m.ref AS Referencia,"
                                                " m.descricao AS Descricao, p.descricao AS Posto FROM caditemorc i"
                                                " LEFT JOIN cadposto p ON p.codigo = i.par1"
                                                " LEFT JOIN cadpro m ON m.codigo = i.codmz"
                                                " WHERE i.nrorc = ? AND i.tipo = 'MZ' AND i.autoitempt = ?"
                                                " ORDER BY p.descricao, m.descricao"),
                                 {NrFicha, id})
                .ValorOuLanca());
        DBGridPTMZ->setColumnHidden(0, true);
        DBGridPTMZ->resizeColumnsToContents();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.MostraMatrizes"), &db);
    }
}

void FrmFichaMtzOpe::CmdAdicionar_Click()
{
    const QModelIndex atual = DBGridPT->currentIndex();
    if (!atual.isValid()) {
        Informa(QStringLiteral("Selecione algum posto de trabalho da ficha tecnica."));
        return;
    }
    if (CtrlPosto->Codigo().isEmpty()) {
        Informa(QStringLiteral("Selecione algum posto de trabalho."));
        CtrlPosto->setFocus();
        return;
    }
    if (CtrlMatriz->Codigo().isEmpty()) {
        Informa(QStringLiteral("Selecione alguma matriz."));
        CtrlMatriz->setFocus();
        return;
    }
    DBFunc& db = m_ctx.BancoPrincipal();
    const qint32 id = static_cast<qint32>(RetornaNumero(m_postos->Valor(atual.row(), "ID")));
    try {
        const bool existe =
            db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caditemorc WHERE nrorc = ? AND tipo = 'MZ'"
                                            " AND autoitempt = ? AND par1 = ? AND codmz = ?)"),
                             {NrFicha, id, CtrlPosto->Codigo(), CtrlMatriz->Codigo()})
                .ValorOuLanca()
                .toBool();
        if (existe) {
            Informa(QStringLiteral("Esse posto já tem essa matriz."));
            return;
        }
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO caditemorc (nrorc, autoitempt, par1, codmz, tipo)"
                                           " VALUES (?, ?, ?, ?, 'MZ')"),
                            {NrFicha, id, CtrlPosto->Codigo(), CtrlMatriz->Codigo()})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.CmdAdicionar_Click"), &db);
        return;
    }
    MostraMatrizes();
}

void FrmFichaMtzOpe::ExcluiMatriz()
{
    const QModelIndex atual = DBGridPTMZ->currentIndex();
    if (!atual.isValid() || !Alterar)
        return;
    if (m_ctx.dialogos->MsgBox(QStringLiteral("Deseja realmente excluir essa matriz desse posto de trabalho?"),
                               Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, m_ctx.TituloPrograma)
        != Dialogos::Resposta::Sim)
        return;
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ? AND nrorc = ? AND tipo = 'MZ'"),
                            {static_cast<qint32>(RetornaNumero(m_matrizes->Valor(atual.row(), "ID"))), NrFicha})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.DBGridPTMZ_KeyDown"), &db);
        return;
    }
    MostraMatrizes();
}

bool FrmFichaMtzOpe::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGridPTMZ && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        ExcluiMatriz();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
