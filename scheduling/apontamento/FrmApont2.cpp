/*
 * Lists the operations of one position of an order, read-only, with their status. Setting the
 * position through setWPos loads the list at once, and Carrega has the statuses brought up to
 * date, where the position calls for it, before it reads them.
 */
#include "scheduling/apontamento/FrmApont2.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/grade/ModeloPaginado.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

FrmApont2::FrmApont2(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmApont2"));
    setWindowTitle(QStringLiteral("Sequências (Operações)"));
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    // the marks come from the executions: the list only shows them
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_modelo = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    Grade->setModel(m_modelo);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Grade);
    resize(PixelsDeTwips(7200), 320);
}

// Carrega takes the order from m_os as it stands at this moment.
void FrmApont2::setWPos(qint32 v)
{
    m_pos = v;
    Carrega();
}

void FrmApont2::Carrega()
{
    try {
        // Must come before the select, which shows the marks; afterwards the grid would keep the
        // old ones until the next load.
        if (ModuloOS::UsaQtdAponPosicao(m_ctx, m_pos))
            ModuloOS::AtualizaStatusSequencias(m_ctx, m_pos, true);
        m_modelo->Abre(QStringLiteral("SELECT Sequencia, Descricao, Trabalho, Apont2, Concluido FROM CadSeq INNER JOIN "
                                      "CadPosto ON CadSeq.Posto = CadPosto.Codigo Where NrServ = ? And Posicao = ?"),
                       {m_os, m_pos}, QStringLiteral("Sequencia"));
        m_modelo->DefineRotulos({QStringLiteral("Seq."), QStringLiteral("Posto de Trabalho"),
                                 QStringLiteral("Trabalho"), QStringLiteral("Situação"), QStringLiteral("Concluido")});
        m_modelo->DefineAlinhamentos({2, 0, 0, 2, 0});
        // Concluido is read but not shown; the widths below cover the four columns that are.
        Grade->setColumnHidden(4, true);
        const int larguras[] = {500, 2500, 3000, 700};
        for (int i = 0; i < 4; ++i)
            Grade->setColumnWidth(i, PixelsDeTwips(larguras[i]));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmApont2.Form_Load"), m_ctx.DBPrincipal);
    }
}

void FrmApont2::keyPressEvent(QKeyEvent* evento)
{
    // Handled here, Escape does not reach QDialog's own key handling.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}
