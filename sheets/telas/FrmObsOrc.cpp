/*
 * Lets the user edit the note of one project and hands the result back through ok and Parametro.
 * The first showing runs Form_Load, which reads the note by Id_Projeto into Text1 and then calls
 * the script hook. From there the text lives only in Text1 until OK copies it to Parametro, from
 * which GravaObs writes the database.
 */
#include "sheets/telas/FrmObsOrc.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "formkit/script/GanchoScript.h"
#include "masterdata/auxiliares/FrmCadObs.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

FrmObsOrc::FrmObsOrc(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmObsOrc"));
    setWindowTitle(QStringLiteral("Orçamento"));
    setModal(true);
    auto* caixa = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Informe a Observação para o Orçamento:"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    caixa->addWidget(rotulo);
    auto* linha = new QHBoxLayout;
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumSize(PixelsDeTwips(5400), PixelsDeTwips(1500));
    Text1->installEventFilter(this);
    linha->addWidget(Text1, 1);
    CmdObs = new QPushButton(QStringLiteral("..."), this);
    CmdObs->setObjectName(QStringLiteral("CmdObs"));
    // Buttons in a QDialog are auto-default unless told otherwise; switched off here and below so
    // that Enter does not press one of them.
    CmdObs->setAutoDefault(false);
    CmdObs->setToolTip(QStringLiteral("Observações padrão (F7)"));
    CmdObs->setMaximumWidth(PixelsDeTwips(450));
    linha->addWidget(CmdObs, 0, Qt::AlignTop);
    caixa->addLayout(linha, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    botoes->addWidget(OKButton);
    botoes->addWidget(CancelButton);
    caixa->addLayout(botoes);
    connect(CmdObs, &QPushButton::clicked, this, &FrmObsOrc::CmdObs_Click);
    connect(OKButton, &QPushButton::clicked, this, &FrmObsOrc::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FrmObsOrc::CancelButton_Click);
}

void FrmObsOrc::showEvent(QShowEvent* evento)
{
    // The caller sets Id_Projeto between creating the dialog and showing it.
    if (!m_carregado) {
        // Loads once per dialog: hiding and showing it again keeps the typed text, and a later
        // change of Id_Projeto does not reload the note.
        m_carregado = true;
        Form_Load();
    }
    QDialog::showEvent(evento);
}

void FrmObsOrc::Form_Load()
{
    // Cleared at loading, so that Escape, which rejects without passing through
    // CancelButton_Click, also reads as not confirmed.
    ok = false;
    Parametro.clear();
    Text1->setPlainText(CarregaObs());
    // Runs last, so the hook finds the results reset and the note already in Text1.
    ExecutaGancho(m_ctx, this, 570);
}

// A failed query is reported here and gives an empty string, so the caller needs no handler of its
// own.
QString FrmObsOrc::CarregaObs()
{
    try {
        return RuntimeVB::TextoDe(
            m_ctx.DBPrincipal
                ->ConsultaValor(QStringLiteral("SELECT obs FROM cadprojeto WHERE id_projeto = ?"), {Id_Projeto})
                .ValorOuLanca());
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmObsOrc.CarregaObs"), m_ctx.DBPrincipal);
        return QString();
    }
}

// Writes Parametro, not Text1, so a direct caller must fill it first. Unlike CarregaObs it lets a
// database error through as an exception, which the caller has to catch.
void FrmObsOrc::GravaObs()
{
    // The note is a bound value: any character of it is stored as typed.
    m_ctx.DBPrincipal
        ->ExecutaInstrucao(QStringLiteral("UPDATE cadprojeto SET obs = ? WHERE id_projeto = ?"),
                           {Parametro, Id_Projeto})
        .ValorOuLanca();
}

void FrmObsOrc::CmdObs_Click()
{
    // The chosen text replaces the whole note; when nothing is chosen, what was typed stays.
    if (const std::optional<QString> texto = FrmCadObs::Escolhe(m_ctx, QStringLiteral("CadProjeto")))
        Text1->setPlainText(*texto);
}

void FrmObsOrc::OKButton_Click()
{
    // The note is the project's: the right the projects' register asks before a change.
    if (ClsAcesso(&m_ctx).Permissao(QStringLiteral("mnuProjetos")).NaoUpd != 0) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para modificar!"),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // Must come before GravaObs, which takes the note from this member.
    Parametro = Text1->toPlainText();
    try {
        GravaObs();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmObsOrc.GravaObs"), m_ctx.DBPrincipal);
    }
    ok = true;
    accept();
}

void FrmObsOrc::CancelButton_Click()
{
    ok = false;
    reject();
}

bool FrmObsOrc::eventFilter(QObject* objeto, QEvent* evento)
{
    // F7 is caught only while Text1 has the focus; returning true keeps the key from the editor.
    if (objeto == Text1 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F7) {
        CmdObs_Click();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
