/*
 * Turns a formula and up to seven variable captions into a one-row Recordset, shows its fields as
 * lines of a grid and evaluates the formula after each edit of a variable. MontaFormula builds the
 * row, and until it has run there is nothing to draw or evaluate. MontaGrid draws the row;
 * DBGrid_AfterColEdit carries the typed values back into it, evaluates and refreshes the cells.
 * m_rs holds the values, and m_montando marks the moments when the code itself is changing cells.
 */
#include "sheets/telas/FrmFormulaTeste.h"

#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/Recordset.h"
#include "formkit/TextoDigitado.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/telas/GradeFormula.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

FrmFormulaTeste::FrmFormulaTeste(ContextoSistema& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFormulaTeste"));
    setWindowTitle(QStringLiteral("Teste de Formula"));
    // Closing destroys the form, so a holder needs a guarded pointer such as the QPointer in
    // FrmCadFormula.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* principal = new QVBoxLayout(this);
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    principal->addWidget(m_frame);
    auto* interno = new QVBoxLayout(m_frame);
    m_grid = new QTableWidget(m_frame);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    interno->addWidget(m_grid);
    resize(PixelsDeTwips(4335), PixelsDeTwips(3255));
    connect(m_grid, &QTableWidget::itemChanged, this, &FrmFormulaTeste::DBGrid_AfterColEdit);
}

// Defined here because unique_ptr needs the complete Recordset type to delete it, and the header
// only declares it.
FrmFormulaTeste::~FrmFormulaTeste() = default;

void FrmFormulaTeste::MontaFormula(const QString& sDescricao, const QString& sFormula, const QString& sV1,
                                   const QString& sV2, const QString& sV3, const QString& sV4, const QString& sV5,
                                   const QString& sV6, const QString& sV7)
{
    m_descricao = sDescricao;
    m_formula = sFormula;
    const QString v[7] = {sV1, sV2, sV3, sV4, sV5, sV6, sV7};
    QVector<Recordset::Campo> campos;
    QVector<QVariant> linha;
    // The evaluation finds a variable by its position in the row, so a gap in the captions
    // shifts the later ones (as the register always behaved).
    if (!sFormula.isEmpty()) {
        campos.append({QStringLiteral("Formula"), 202, 4000});
        linha.append(sFormula);
    }
    // An empty caption yields no field, yet the names keep their number: with a formula and only
    // captions 1 and 3, the fields are Formula, V1, V3, Retorno, so V3 sits at index 2.
    for (int n = 0; n < 7; ++n) {
        m_v[n] = v[n];
        if (v[n].isEmpty())
            continue;
        campos.append({QStringLiteral("V") + QString::number(n + 1), 5});
        linha.append(QVariant());
    }
    campos.append({QStringLiteral("Retorno"), 5});
    linha.append(QVariant());
    // Destroys the previous row, so a pointer taken earlier from Grade() is no longer valid.
    m_rs = std::make_unique<Recordset>(campos, QVector<QVector<QVariant>>{linha});
    m_rs->DefineEdicaoLocal(true);
    m_rs->MoveFirst();
    MontaGrid();
}

void FrmFormulaTeste::MontaGrid()
{
    if (!m_rs)
        return;
    // DefineLinha puts items into the grid, which emits itemChanged; the flag keeps
    // DBGrid_AfterColEdit from taking that for an edit.
    m_montando = true;
    m_frame->setTitle(QStringLiteral("Fórmula: ") + m_descricao);
    GradeFormula::Prepara(m_grid, m_rs->FieldCount());
    for (int i = 0; i < m_rs->FieldCount(); ++i) {
        const QString nome = m_rs->Field(i).Name;
        QString rotulo = nome;
        bool travada = true;
        // Only the variables match, and the digit leads back to the caption: V3 reads m_v[2].
        // Formula and Retorno stay locked.
        if (nome.size() == 2 && nome.startsWith(QLatin1Char('V'))) {
            rotulo = m_v[nome.mid(1).toInt() - 1];
            travada = false;
        }
        GradeFormula::DefineLinha(m_grid, i, rotulo, m_rs->Value(i), travada);
    }
    GradeFormula::AjustaLarguras(m_grid);
    m_montando = false;
}

void FrmFormulaTeste::DBGrid_AfterColEdit(QTableWidgetItem* item)
{
    if (m_montando || !m_rs || GradeFormula::Travada(m_grid, item->row()))
        return;
    // Every variable that is not a number becomes Null; then the row is evaluated.
    for (int i = 0; i < m_rs->FieldCount(); ++i) {
        if (GradeFormula::Travada(m_grid, i))
            continue;
        const QString texto = m_grid->item(i, 0)->text().trimmed();
        // a number as the number boxes read one ("1.5" is none, never 15)
        const auto numero = TextoDigitado::Numero(texto);
        m_rs->SetValue(i, numero ? QVariant(*numero) : QVariant());
    }
    ModuloFormatoCalculo::CalculaFormulaGrid(m_ctx, *m_rs, m_formula);
    // The cells are written in place: the edited one is still inside its own change.
    m_montando = true;
    // Each setText emits itemChanged again; without the flag every write would start another
    // evaluation.
    for (int i = 0; i < m_rs->FieldCount(); ++i)
        if (QTableWidgetItem* c = m_grid->item(i, 0))
            c->setText(GradeFormula::Texto(m_rs->Value(i)));
    m_montando = false;
}

void FrmFormulaTeste::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F5) {
        // Redraws from m_rs, so the values entered so far are kept.
        MontaGrid();
        return;
    }
    QWidget::keyPressEvent(evento);
}
