/*
 * Shows one stored query list in a grid and turns a double-click into opening the chosen order in
 * another form. The constructor builds the grid, connects its double-click and then opens the
 * list, handing a load error to TrataErro. The handler accepts a row only when the grid's first
 * column is CadOS.NrServ, then lets TelaAbriu, which the opener sets, pick the target form.
 */
#include "serviceorders/telas/FrmOSListar.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ClsColuna.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/consulta/CtrlGrid.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/telas/FrmOS.h"

#include <QTableView>
#include <QVBoxLayout>

FrmOSListar::FrmOSListar(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOSListar"));
    setWindowTitle(QStringLiteral("Listar O.S."));
    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);
    CtrlGrid1 = new CtrlGrid(&m_ctx, this);
    CtrlGrid1->setObjectName(QStringLiteral("CtrlGrid1"));
    CtrlGrid1->ModoSelecao = true;
    corpo->addWidget(CtrlGrid1);
    connect(CtrlGrid1, &CtrlGrid::DuploClick, this,
            [this](QTableView* g, ClsConsulta* c) { CtrlGrid1_DuploClick(g, c); });
    try {
        CtrlGrid1->Abre(kLista);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmOSListar.Form_Load"));
    }
    // The list's own size, grown where the grid's controls (built by Abre) need more.
    resize(QSize(PixelsDeTwips(8190), PixelsDeTwips(5760)).expandedTo(sizeHint()));
}

void FrmOSListar::CtrlGrid1_DuploClick(QTableView* Grid, ClsConsulta* Consulta)
{
    // The model exists only once a list is open, so it is tested before its fields are read below.
    if (Grid != CtrlGrid1->Grade() || !Consulta || !CtrlGrid1->Modelo())
        return;
    const QModelIndex atual = Grid->currentIndex();
    const auto& campos = CtrlGrid1->Modelo()->Campos();
    if (!atual.isValid() || campos.isEmpty())
        return;
    // Only a list whose first column is the order's number leads to an order.
    const ClsColuna* coluna = Consulta->GetCampo(campos.first().Name);
    // The test uses the table and column behind the field, not its caption, so a renamed heading
    // still works and a number from another table opens nothing.
    if (!coluna || coluna->TableName.compare(QLatin1String("CadOS"), Qt::CaseInsensitive) != 0
        || coluna->ColumnName.compare(QLatin1String("NrServ"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant valor = CtrlGrid1->Modelo()->Valor(atual.row(), 0);
    if (RuntimeVB::IsNull(valor) || !valor.isValid())
        return;
    const QString numero = QString::number(RuntimeVB::CLng(valor));
    try {
        // TelaAbriu is compared without regard to case; every value other than FrmOrcProgExe, an
        // empty one included, leads to the service-order editor.
        if (TelaAbriu.compare(QLatin1String("FrmOrcProgExe"), Qt::CaseInsensitive) == 0) {
            if (QWidget* tela = AbreTela(m_ctx, TelaProgramadoExecutado{RuntimeVB::CLng(valor)}))
                tela->setFocus();
        } else if (auto* os = qobject_cast<FrmOS*>(MostraFormularioRegistrado(QStringLiteral("FrmOS"), m_ctx))) {
            os->Cadastro().setCodigo(numero);
            os->setFocus();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmOSListar.CtrlGrid1_DuploClick"));
    }
    // Reached after an error as well, so an accepted double-click closes the list either way; the
    // early returns above leave it open.
    close();
}
