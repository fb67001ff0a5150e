/*
 * Edits the parameters of one formula in a grid whose lines are its fields, with the values in
 * column 0. Carrega binds the panel to a row and builds the grid; after that an edited cell goes
 * to ClsFormula through DBGrid1_AfterColEdit, and the formula's Change signal brings the result
 * back through AtualizaResultado. m_campos links grid lines to field names, and m_montando mutes
 * itemChanged while code writes cells. Saving is left to the formula, whose ValidaGravar can be
 * vetoed here or by the owner of the panel.
 */
#include "sheets/telas/CtrlFormula.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloBlob.h"
#include "formkit/TextoDigitado.h"
#include "sheets/formulas/ClsFormula.h"
#include "sheets/telas/FrmImgFormula.h"
#include "sheets/telas/GradeFormula.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CtrlFormula::CtrlFormula(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("CtrlFormula"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->hide(); // holds the picture at the panel's size; CmdPic shows it large
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("LblCaption"));
    layout->addWidget(m_caption);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid);
    m_cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    m_cmdSalvar->setObjectName(QStringLiteral("CmdSalvar"));
    m_cmdPic = new QPushButton(QStringLiteral("..."), this);
    m_cmdPic->setObjectName(QStringLiteral("CmdPic"));
    m_cmdPic->setToolTip(QStringLiteral("Mostra imagem da fórmula."));
    m_cmdPic->hide();
    connect(m_cmdSalvar, &QPushButton::clicked, this, &CtrlFormula::CmdSalvar_Click);
    connect(m_cmdPic, &QPushButton::clicked, this, &CtrlFormula::CmdPic_Click);
    connect(m_grid, &QTableWidget::itemChanged, this, &CtrlFormula::DBGrid1_AfterColEdit);
}

CtrlFormula::~CtrlFormula() = default;

void CtrlFormula::Carrega(qint32 pFormula, const QString& pCodigoFK, bool pIsFicha, qint32 pAuto,
                          qint32 pNrFichaPosicao)
{
    // The panel can be bound more than once: deleting the old formula also drops its connections,
    // so only the new one reports to the panel.
    delete mFormula;
    mFormula = new ClsFormula(m_ctx, this);
    connect(mFormula, &ClsFormula::ValidaGravar, this, &CtrlFormula::mFormula_ValidaGravar);
    connect(mFormula, &ClsFormula::AposSalvar, this, &CtrlFormula::AposSalvar);
    connect(mFormula, &ClsFormula::AntesInserir, this, &CtrlFormula::AntesInserir);
    connect(mFormula, &ClsFormula::AposInserir, this, [this] {
        // The key is copied before the signal goes on, so a listener that calls Auto() already
        // gets the inserted row's key.
        m_auto = mFormula->Auto();
        Q_EMIT AposInserir();
    });
    connect(mFormula, &ClsFormula::Change, this, &CtrlFormula::AtualizaResultado);
    m_auto = pAuto;
    mFormula->Carrega(pFormula, pCodigoFK, pIsFicha, pAuto, pNrFichaPosicao);

    // The image is asked for in twips at the panel's present size. A null image empties m_figura,
    // which clears the previous formula's picture and hides the button.
    m_picture->resize(size());
    const QImage figura = CarregaIconeFormula(m_ctx, pFormula, m_picture->width() * kTwipsPorPixel,
                                              m_picture->height() * kTwipsPorPixel);
    m_figura = figura.isNull() ? QPixmap() : QPixmap::fromImage(figura);
    m_picture->setPixmap(m_figura);
    m_cmdPic->setVisible(!m_figura.isNull());
    MontaGrid();
}

// Grid line of a field, ignoring case, or -1. QTableWidget::item gives a null pointer for -1,
// which AtualizaResultado checks before it writes.
int CtrlFormula::Linha(const QString& campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void CtrlFormula::MontaGrid()
{
    if (!mFormula)
        return;
    m_montando = true;
    m_caption->setText(QStringLiteral("Fórmula: ") + mFormula->Descricao());
    m_campos = {QStringLiteral("Formula")};
    for (int i = 1; i <= mFormula->Count(); ++i)
        m_campos << mFormula->CampoIndex(i)->Nome;
    m_campos << QStringLiteral("Resultado");
    if (mFormula->IsFicha())
        m_campos << QStringLiteral("Valor");
    GradeFormula::Prepara(m_grid, m_campos.size());
    GradeFormula::DefineLinha(m_grid, 0, QStringLiteral("Formula"), mFormula->FormulaGrid(), true);
    for (int i = 1; i <= mFormula->Count(); ++i) {
        const ClsFormulaCampo* c = mFormula->CampoIndex(i);
        GradeFormula::DefineLinha(m_grid, i, c->Descricao(), c->Valor().isEmpty() ? QVariant() : QVariant(c->Valor()),
                                  c->SomenteLeitura);
    }
    GradeFormula::DefineLinha(m_grid, Linha(QStringLiteral("Resultado")), mFormula->Ds_Resultado(), QVariant(), true);
    if (mFormula->IsFicha())
        GradeFormula::DefineLinha(m_grid, Linha(QStringLiteral("Valor")), QStringLiteral("Valor"), QVariant(), true);
    m_montando = false;
    // This has to follow the reset of m_montando, as AtualizaResultado does nothing while it is
    // set.
    AtualizaResultado();
    GradeFormula::AjustaLarguras(m_grid);
}

void CtrlFormula::AtualizaResultado()
{
    // A cell being edited keeps what the user is typing.
    const QWidget* foco = QApplication::focusWidget();
    if (!mFormula || m_montando || (foco && foco != m_grid && m_grid->isAncestorOf(foco)))
        return;
    m_montando = true;
    if (QTableWidgetItem* r = m_grid->item(Linha(QStringLiteral("Resultado")), 0))
        r->setText(mFormula->Resultado());
    if (mFormula->IsFicha())
        if (QTableWidgetItem* v = m_grid->item(Linha(QStringLiteral("Valor")), 0))
            v->setText(GradeFormula::Texto(mFormula->VlrUnit()));
    m_montando = false;
}

void CtrlFormula::DBGrid1_AfterColEdit(QTableWidgetItem* item)
{
    if (m_montando || !mFormula || GradeFormula::Travada(m_grid, item->row()))
        return;
    QString texto = item->text();
    // For "abc" the cell is cleared and DefineValor gets an empty string, so grid and formula
    // agree. m_montando keeps the clearing from being taken as a second edit.
    if (!texto.isEmpty() && !TextoDigitado::Numero(texto)) {
        // Not a number as the number boxes read one ("1.5" is none, never 15): the cell empties
        // and the formula is left without a new result.
        m_montando = true;
        item->setText(QString());
        m_montando = false;
        texto.clear();
    }
    try {
        mFormula->DefineValor(m_campos.value(item->row()), texto, true);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("CtrlFormula.DBGrid1_AfterColEdit"));
    }
}

void CtrlFormula::CmdSalvar_Click()
{
    if (mFormula)
        mFormula->Salva();
}

// Answers the formula's signal through a direct connection, so the flag set here reaches the
// caller. An inactive product stops the save before the owner of the panel is asked; a null flag
// lets the question go on to the owner.
void CtrlFormula::mFormula_ValidaGravar(bool& Cancelar)
{
    if (mFormula->TabelaFK().compare(QLatin1String("cadpro"), Qt::CaseInsensitive) == 0) {
        ContextoSistema& ctx = m_ctx;
        const QVariant inativo = ctx.DBPrincipal
                                     ->ConsultaValor(QStringLiteral("SELECT inativo FROM cadpro WHERE codigo = ?"),
                                                     {mFormula->CodigoFK()})
                                     .Valor();
        if (!inativo.isNull() && RuntimeVB::CDbl(inativo) != 0) {
            ctx.dialogos->Mensagem(QStringLiteral("Não é possivel salvar produto inativo."),
                                   Dialogos::Icone::Informacao, ctx.TituloPrograma);
            Cancelar = true;
            return;
        }
    }
    Q_EMIT ValidaGravar(Cancelar);
}

void CtrlFormula::CmdPic_Click()
{
    if (m_figura.isNull())
        return;
    auto* janela = new FrmImgFormula(m_figura, window());
    janela->resize(m_picture->size());
    const QRect dono = window()->frameGeometry();
    janela->move(dono.center() - QPoint(janela->width() / 2, janela->height() / 2));
    janela->show();
    janela->activateWindow();
    janela->setFocus();
}

bool CtrlFormula::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_grid && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            int ultima = -1;
            for (int i = 0; i < m_grid->rowCount(); ++i)
                if (!GradeFormula::Travada(m_grid, i))
                    ultima = i;
            // Enter on the last open cell moves on to the next control.
            if (ultima >= 0 && m_grid->currentRow() == ultima) {
                focusNextChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// The picture label and both buttons stand outside the layout, so they are placed by hand here.
// The grid lies beneath the buttons, which is why each is raised after it is moved.
void CtrlFormula::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    m_picture->setGeometry(rect());
    const int margem = PixelsDeTwips(80);
    m_cmdSalvar->adjustSize();
    m_cmdSalvar->move(width() - m_cmdSalvar->width() - margem, height() - m_cmdSalvar->height() - margem);
    m_cmdSalvar->raise();
    m_cmdPic->adjustSize();
    m_cmdPic->move(width() - m_cmdPic->width(), 0);
    m_cmdPic->raise();
}
