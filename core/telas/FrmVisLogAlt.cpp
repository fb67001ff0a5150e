#include "core/telas/FrmVisLogAlt.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/EstadoJanela.h"
#include "core/telas/ModuloForm.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

FrmVisLogAlt::FrmVisLogAlt(ContextoSistema& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmVisLogAlt"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log de Alterações"));
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_modelo = new ModeloRecordset(this);
    TDBGrid1->setModel(m_modelo);
    // The grid follows all four edges.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TDBGrid1);
    resize(8085 / kTwipsPorPixel, 6930 / kTwipsPorPixel);
    EstadoJanela::Acompanha(m_ctx, this);
}

QString FrmVisLogAlt::ConsultaLog(const QString& Tela, const QString& Ref, bool Exclusao) const
{
    DBFunc* db = &m_ctx.BancoPrincipal();
    QString sql = QStringLiteral(
        "SELECT coalesce(CadUsu.Usunom,'YEM') as Usuario , CadAlt.Tela, CadAlt.Ref as Codigo, CadAltDad.Campo, "
        "CadAlt.Data, CadAlt.Hora, CadAltDad.ValAnt as ValorAnterior, CadAltDad.ValPos as ValorPosterior "
        "FROM (CadAlt INNER JOIN CadAltDad ON CadAlt.Codigo = CadAltDad.CodAlt) "
        "LEFT JOIN CadUsu ON CadAlt.Usuario = CadUsu.id_usu ");
    sql += QStringLiteral("where cadalt.Tela = ") + db->LiteralTexto(Tela) + QStringLiteral(" ");
    if (!Ref.isEmpty())
        sql += QStringLiteral("and cadalt.ref = ") + db->LiteralTexto(Ref) + QStringLiteral(" ");
    if (Exclusao)
        sql += QStringLiteral("and cadaltdad.valpos = 'exclusão' ");
    sql += QStringLiteral("ORDER BY CadAlt.Data desc, CadAlt.Hora desc ");
    return sql;
}

void FrmVisLogAlt::Filtra(const QString& Tela, const QString& Ref, bool Exclusao)
{
    const QString sql = ConsultaLog(Tela, Ref, Exclusao);
    RecordsetPtr rs = m_ctx.BancoPrincipal().CarregaRecordset(sql, true);
    if (!rs)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (log de alterações)"));
    m_modelo->DefineRecordset(rs);
    AjustaColunasGrid(TDBGrid1);
}

void FrmVisLogAlt::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
