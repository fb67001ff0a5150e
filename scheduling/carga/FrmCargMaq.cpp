/*
 * Shows the hours of open work per workstation for one day and, optionally, one company. The
 * constructor builds the controls and decides from the user's permission whether the company is
 * fixed in m_empresa. CmdVis_Click then validates the date, builds the query with its bound values
 * side by side, and fills the list with padded text lines. Enter in the date box is caught by the
 * event filter and moves the focus, while an Escape that reaches the window closes it.
 */
#include "scheduling/carga/FrmCargMaq.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FrmCargMaq::FrmCargMaq(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCargMaq"));
    setWindowTitle(QStringLiteral("Carga Maquina"));
    Text0 = new QLineEdit(this);
    Text0->setObjectName(QStringLiteral("Text_0"));
    Text0->setMaxLength(10);
    // The filter must be on the box itself, because this is a plain QWidget and has no default
    // button to receive Enter as a dialog would.
    Text0->installEventFilter(this);
    EntradaTipada::Aplica(ctx, Text0, QStringLiteral("D"));
    CtrlEmp = new CtrlText(m_ctx, this, QStringLiteral("CtrlEmp"));
    CmdVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    cmdsair = new QPushButton(QStringLiteral("Sai&r"), this);
    cmdsair->setObjectName(QStringLiteral("cmdsair"));
    CmdTab = new QPushButton(QStringLiteral("Tab"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    // Hidden, yet still usable: QAbstractButton::click works on a button that is enabled but not
    // visible.
    CmdTab->hide();
    lstcarga = new QListWidget(this);
    lstcarga->setObjectName(QStringLiteral("lstcarga"));
    // The columns are lined up with padding characters, so they need a font whose characters share
    // one width.
    lstcarga->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* topo = new QGridLayout;
    auto* l0 = new QLabel(QStringLiteral("Data:"), this);
    l0->setBuddy(Text0);
    auto* l1 = new QLabel(QStringLiteral("Empresa:"), this);
    l1->setBuddy(CtrlEmp);
    topo->addWidget(l0, 0, 0);
    topo->addWidget(Text0, 0, 1);
    topo->addWidget(l1, 0, 2);
    topo->addWidget(CtrlEmp, 0, 3);
    topo->addWidget(CmdVis, 0, 4);
    topo->addWidget(cmdsair, 0, 5);
    topo->setColumnStretch(3, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(lstcarga, 1);
    // the 98-character lines fit whole
    const int largura = QFontMetrics(lstcarga->font()).horizontalAdvance(QString(100, QLatin1Char('-')));
    // The caps of 960 and 1000 keep a wide system font from forcing an oversized window.
    lstcarga->setMinimumWidth(qMin(960, largura + 30));
    resize(qMin(1000, largura + 60), 480);

    connect(CmdVis, &QPushButton::clicked, this, &FrmCargMaq::CmdVis_Click);
    connect(cmdsair, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    try {
        const ClsAcesso acesso(&m_ctx);
        // With this permission flag set, the user's own company is kept in m_empresa, which
        // CmdVis_Click prefers to the lookup. Otherwise it stays 0 and the lookup decides.
        if (acesso.Permissao(QStringLiteral("MnCargMaq")).SomenteEmpresa != 0)
            m_empresa = acesso.getEmpresa();
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, m_empresa, m_empresa != 0);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
}

void FrmCargMaq::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool FrmCargMaq::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Text0 && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            CmdTab->click();
            // Returning true stops the key here, so the line edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmCargMaq::CmdVis_Click()
{
    if (Text0->text().trimmed().isEmpty()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("É obrigatório o preenchimento do campo data."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        Text0->setFocus();
        return;
    }
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // the day as the date box reads it (day first, "1/2" in this year), or the box's message
        const auto dia = TextoDigitado::Data(m_ctx, Text0->text());
        if (!dia) {
            m_ctx.dialogos->Mensagem(QStringLiteral("Data Inválida!"), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
            Text0->setFocus();
            return;
        }
        // The order follows the placeholders: the day, then the two order situations. A condition
        // added to the text later must append its value at the same moment. The day is bound as
        // its midnight and compared for equality.
        QVariantList valores{dia->startOfDay(), SituacaoOS::EmProgramacao, SituacaoOS::EmProducao};
        // The pieces still to make, times the time of each, divided by 60 for hours. With 10
        // pieces, 4 of them booked and a time of 15, it is 6 * 15 / 60 = 1.5.
        QString sql = QStringLiteral(
            "Select CadPosto.Codigo, CadPosto.Descricao, "
            "Sum((CadPos.Quant - CadSeq.QtdApontada) * CadSeq.Tempo) / 60 as SomaDeTempo, CadSeq.Data "
            "FROM CadSeq inner join CadPosto on CadSeq.Posto = CadPosto.Codigo "
            "inner join CadPos on CadSeq.Posicao = CadPos.Auto inner join CadOS on CadPos.NrServ = CadOS.NrServ "
            "WHERE CadSeq.Data = ? and (CadOS.Situacao = ? or CadOS.Situacao = ?)");
        // When quantities are not booked, the finished mark alone leaves a sequence out. When they
        // are, that mark is not tested and the booked quantity reduces the sum instead.
        if (!m_ctx.ApontaQuantidade)
            sql += QStringLiteral(" and CadSeq.Concluido=0");
        // The fixed company wins over the lookup; if neither gives one, no company condition is
        // added and the load covers all of them.
        const QString empresa = m_empresa != 0 ? QString::number(m_empresa) : CtrlEmp->Codigo();
        if (!empresa.isEmpty()) {
            sql += QStringLiteral(" and CadOS.Empresa = ?");
            valores << empresa.toInt();
        }
        // The day is fixed by the condition above, so the grouping yields one line per
        // workstation.
        sql += QStringLiteral(" GROUP BY CadSeq.Data, CadPosto.Descricao, CadPosto.Codigo");
        const RecordsetPtr rs = db.ConsultaRecordset(sql, valores).ValorOuLanca();
        // Cleared only once the query has succeeded, so an error leaves the previous list in view.
        lstcarga->clear();
        lstcarga->addItem(QStringLiteral("Posto       Trabalho                    Tempo(hrs) Data"));
        lstcarga->addItem(QString(98, QLatin1Char('-')));
        using ModuloImpressao::AlinhaTexto;
        for (const auto& l : rs->Linhas()) {
            // A null sum becomes a blank column rather than a zero.
            const QString soma = l.at(2).isNull() ? QString() : RuntimeVB::Format(l.at(2), QStringLiteral("0.00"));
            // The widths 12, 25, 10 and 10, each followed by a space, make 61 characters when
            // every field fills its width exactly; a changed width also needs the heading
            // adjusted.
            lstcarga->addItem(AlinhaTexto(RuntimeVB::CStr(l.at(0)), 12, 0) + QLatin1Char(' ')
                              + AlinhaTexto(RuntimeVB::CStr(l.at(1)), 25, 0) + QLatin1Char(' ')
                              + AlinhaTexto(soma, 10, 1) + QLatin1Char(' ')
                              + AlinhaTexto(RuntimeVB::CDate(l.at(3)).toString(QStringLiteral("dd/MM/yy")), 10, 2)
                              + QLatin1Char(' '));
        }
        lstcarga->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}
