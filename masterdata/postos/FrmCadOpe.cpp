#include "masterdata/postos/FrmCadOpe.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "formkit/EntradaTipada.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmCadOpe::FrmCadOpe(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCadOpe"));
    setWindowTitle(QStringLiteral("Operação"));
    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    m_descricao = new QPlainTextEdit(this);
    m_descricao->setObjectName(QStringLiteral("Text_0"));
    m_descricao->setTabChangesFocus(true);
    m_descricao->setMinimumWidth(m_descricao->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))));
    m_descricao->setFixedHeight(m_descricao->fontMetrics().lineSpacing() * 4 + 12);
    m_tempo = new QLineEdit(this);
    m_tempo->setObjectName(QStringLiteral("Text_1"));
    m_tempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tempo->setMaximumWidth(m_tempo->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('0'))));
    EntradaTipada::Aplica(ctx, m_tempo, QStringLiteral("N"));
    auto* rotuloDescricao = new QLabel(QStringLiteral("Descrição:"), this);
    rotuloDescricao->setObjectName(QStringLiteral("Label_Text_0"));
    auto* rotuloTempo = new QLabel(QStringLiteral("Tempo:"), this);
    rotuloTempo->setObjectName(QStringLiteral("Label_Text_1"));
    grade->addWidget(rotuloDescricao, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(m_descricao, 0, 1);
    grade->addWidget(rotuloTempo, 1, 0);
    grade->addWidget(m_tempo, 1, 1, Qt::AlignLeft);
    raiz->addLayout(grade);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("CmdSalvar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    for (QPushButton* b : {salvar, cancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        ok = false;
        reject();
    });
}

void FrmCadOpe::Define(const QString& descricao, const QString& tempo)
{
    m_descricao->setPlainText(descricao);
    m_tempo->setText(tempo);
}

void FrmCadOpe::Salvar()
{
    if (m_descricao->toPlainText().trimmed().isEmpty()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("É necessário preencher a descrição da operação."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        m_descricao->setFocus();
        return;
    }
    Descricao = m_descricao->toPlainText();
    Tempo = m_tempo->text();
    ok = true;
    accept();
}
