#include "masterdata/FrmAltCal.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/CalendarioPosto.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

FrmAltCal::FrmAltCal(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAltCal"));
    setWindowTitle(QStringLiteral("Alterar Calendário"));
    auto* raiz = new QVBoxLayout(this);

    auto* dias = new QGroupBox(this);
    auto* ldias = new QGridLayout(dias);
    auto* grupoDia = new QButtonGroup(this);
    m_optData = new QRadioButton(QStringLiteral("Data"), dias);
    m_optData->setObjectName(QStringLiteral("OptData"));
    grupoDia->addButton(m_optData);
    ldias->addWidget(m_optData, 0, 0);
    const char* const nomes[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    for (int i = 0; i < 7; ++i) {
        m_optDia[i] = new QRadioButton(QString::fromUtf8(nomes[i]), dias);
        m_optDia[i]->setObjectName(QStringLiteral("OptDiaSemana_%1").arg(i));
        grupoDia->addButton(m_optDia[i]);
        ldias->addWidget(m_optDia[i], 1 + i / 4, i % 4);
        connect(m_optDia[i], &QRadioButton::clicked, this, [this] { OptDiaSemana_Click(); });
    }
    auto* periodo = new QButtonGroup(this);
    m_optMes = new QRadioButton(QStringLiteral("Mes"), dias);
    m_optMes->setObjectName(QStringLiteral("OptMes"));
    m_optAno = new QRadioButton(QStringLiteral("Ano"), dias);
    m_optAno->setObjectName(QStringLiteral("OptAno"));
    periodo->addButton(m_optMes);
    periodo->addButton(m_optAno);
    ldias->addWidget(m_optMes, 3, 0);
    ldias->addWidget(m_optAno, 3, 1);
    m_l1 = new QLabel(QStringLiteral("Dia/Mes/Ano:"), dias);
    m_l1->setObjectName(QStringLiteral("L1"));
    m_data = new QLineEdit(dias);
    m_data->setObjectName(QStringLiteral("Text_0"));
    m_data->setMaxLength(10);
    ldias->addWidget(m_l1, 4, 0);
    ldias->addWidget(m_data, 4, 1, 1, 2);
    raiz->addWidget(dias);

    auto* tempo = new QGroupBox(QStringLiteral("Tempo:"), this);
    auto* lt = new QHBoxLayout(tempo);
    auto* grupoTempo = new QButtonGroup(this);
    m_optTempo = new QRadioButton(QStringLiteral("Tempo"), tempo);
    m_optTempo->setObjectName(QStringLiteral("OptTempo"));
    m_optMeio = new QRadioButton(QStringLiteral("Meio Turno"), tempo);
    m_optMeio->setObjectName(QStringLiteral("OptMeio"));
    grupoTempo->addButton(m_optTempo);
    grupoTempo->addButton(m_optMeio);
    m_tempo = new QLineEdit(QStringLiteral("0.0"), tempo);
    m_tempo->setObjectName(QStringLiteral("Text_1"));
    lt->addWidget(m_optTempo);
    lt->addWidget(m_optMeio);
    lt->addWidget(m_tempo);
    raiz->addWidget(tempo);

    auto* filtros = new QGridLayout;
    m_ctrlPosto = new CtrlText(m_ctx, this, QStringLiteral("CtrlPosto"));
    m_ctrlGrupo = new CtrlText(m_ctx, this, QStringLiteral("CtrlGrupo"));
    filtros->addWidget(new QLabel(QStringLiteral("Posto:"), this), 0, 0);
    filtros->addWidget(m_ctrlPosto, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Grupo de Máquina:"), this), 1, 0);
    filtros->addWidget(m_ctrlGrupo, 1, 1);
    raiz->addLayout(filtros);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    m_alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    m_alterar->setObjectName(QStringLiteral("CmdAlterar"));
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CmdSair"));
    auto* tab = new QPushButton(QString(), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->hide();
    for (QPushButton* b : {m_alterar, sair, tab}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    connect(m_optData, &QRadioButton::clicked, this, [this] { OptData_Click(); });
    connect(m_optMes, &QRadioButton::clicked, this, [this] { OptMes_Click(); });
    connect(m_optAno, &QRadioButton::clicked, this, [this] { OptAno_Click(); });
    connect(m_optMeio, &QRadioButton::clicked, this, [this] {
        m_tempo->setEnabled(false);
        m_tempo->clear();
    });
    connect(m_optTempo, &QRadioButton::clicked, this, [this] {
        m_tempo->setEnabled(true);
        m_tempo->setText(QStringLiteral("0,0"));
    });
    connect(m_data, &QLineEdit::editingFinished, this, [this] { Text0_LostFocus(); });
    connect(m_tempo, &QLineEdit::editingFinished, this, [this] { Text1_LostFocus(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { CmdAlterar_Click(); });
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    m_data->installEventFilter(this);
    m_tempo->installEventFilter(this);

    DBFunc* db = m_ctx.DBPrincipal;
    m_ctrlGrupo->Abre(QStringLiteral("select Codigo,Descricao from cadgrumaq order by descricao"), db,
                      QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    m_ctrlPosto->Abre(QStringLiteral("select cadposto.Codigo,cadposto.Descricao ,cadgrumaq.descricao as Grupo from "
                                     "CadPosto inner join cadgrumaq on cadposto.tipo=cadgrumaq.codigo order by "
                                     "cadposto.descricao"),
                      db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    for (CtrlText* c : {m_ctrlPosto, m_ctrlGrupo}) {
        c->TabelaFiltro = QStringLiteral("CadPosto");
        c->setModoFiltro(true);
    }
    m_ctrlPosto->CampoFiltro = QStringLiteral("Codigo");
    m_ctrlGrupo->CampoFiltro = QStringLiteral("Tipo");

    m_optData->setChecked(true);
    m_optTempo->setChecked(true);
    OptData_Click();
}

DBFunc& FrmAltCal::Banco() const
{
    return *m_ctx.DBPrincipal;
}

int FrmAltCal::DiaSemana() const
{
    for (int i = 0; i < 7; ++i)
        if (m_optDia[i]->isChecked())
            return i + 1;
    return 0;
}

void FrmAltCal::OptData_Click()
{
    m_data->clear();
    m_data->setEnabled(true);
    m_l1->setText(QStringLiteral("Dia/Mes/Ano"));
    // Mes and Ano share a group: unchecking both needs it off for a moment.
    m_optMes->group()->setExclusive(false);
    m_optMes->setChecked(false);
    m_optAno->setChecked(false);
    m_optMes->group()->setExclusive(true);
    m_optMes->setEnabled(false);
    m_optAno->setEnabled(false);
}

void FrmAltCal::OptDiaSemana_Click()
{
    m_data->clear();
    m_optMes->setEnabled(true);
    m_optAno->setEnabled(true);
    m_optMes->setChecked(true);
    OptMes_Click();
}

void FrmAltCal::OptMes_Click()
{
    m_l1->setText(QStringLiteral("Mes/Ano"));
    m_data->clear();
}

void FrmAltCal::OptAno_Click()
{
    m_l1->setText(QStringLiteral("Ano"));
    m_data->clear();
}

void FrmAltCal::Text0_LostFocus()
{
    const QString t = m_data->text().trimmed();
    auto data = [](const QString& texto) {
        return RuntimeVB::IsDate(texto) ? RuntimeVB::CDate(texto).date() : QDate();
    };
    if (m_optData->isChecked()) {
        const QDate d = data(t);
        m_data->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    } else if (m_optMes->isChecked()) {
        const QDate d = data(QStringLiteral("01/") + t);
        m_data->setText(d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString());
    } else if (m_optAno->isChecked()) {
        const QDate d = data(QStringLiteral("01/01/") + t);
        m_data->setText(d.isValid() ? d.toString(QStringLiteral("yyyy")) : QString());
    }
}

void FrmAltCal::Text1_LostFocus()
{
    if (!m_tempo->isEnabled())
        return;
    const QString t = m_tempo->text().trimmed();
    m_tempo->setText(RuntimeVB::IsNumeric(t) ? RuntimeVB::Format(RuntimeVB::CDbl(t), QStringLiteral("0.0"))
                                             : QStringLiteral("0,0"));
}

void FrmAltCal::CmdAlterar_Click()
{
    Text0_LostFocus();
    Text1_LostFocus();
    if (m_data->text().isEmpty()) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QStringLiteral("Necessário informar uma data"), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
        m_data->setFocus();
        return;
    }
    CalendarioPosto::Modo modo = CalendarioPosto::Modo::Data;
    int diaSemana = DiaSemana();
    if (diaSemana != 0)
        modo = m_optAno->isChecked() ? CalendarioPosto::Modo::Ano : CalendarioPosto::Modo::Mes;

    // The filters are built by the lookups' own literal helpers.
    QString condicao = QStringLiteral("inativo=0");
    if (m_ctrlPosto->TemRegistro())
        m_ctrlPosto->AddFiltro(condicao);
    else if (m_ctrlGrupo->TemRegistro())
        m_ctrlGrupo->AddFiltro(condicao);

    DBFunc& db = Banco();
    setEnabled(false);
    {
        Ampulheta ampulheta;
        try {
            const auto postos = db.ConsultaLinhas(QStringLiteral("SELECT codigo, horas FROM CadPosto WHERE ") + condicao
                                                + QStringLiteral(" ORDER BY codigo"));
            const QDate hoje = db.Data().date();
            const std::vector<QDate> dias = CalendarioPosto::DiasAlterados(modo, m_data->text(), diaSemana, hoje);
            for (int l = 0; l < postos.size(); ++l) {
                const QString codigo = RuntimeVB::TextoDe(postos[l][0]);
                const double h = m_optMeio->isChecked()
                    ? CalendarioPosto::MeioTurno(CalendarioPosto::Numero(postos[l][1]))
                    : CalendarioPosto::Numero(m_tempo->text());
                for (const QDate& d : dias) {
                    const QVariantList chave{codigo, d.startOfDay()};
                    const bool existe = !db.ConsultaValor(QStringLiteral("SELECT 1 FROM CadCale WHERE Posto = ? AND "
                                                                         "Data = ? LIMIT 1"),
                                                          chave)
                                             .Valor()
                                             .isNull();
                    if (existe)
                        db.ExecutaInstrucao(QStringLiteral("UPDATE CadCale SET Tempo = ? WHERE Posto = ? AND Data = ?"),
                                            {h, codigo, d.startOfDay()});
                    else
                        db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadCale (Posto, Data, Tempo) VALUES (?, ?, ?)"),
                                            {codigo, d.startOfDay(), h});
                }
            }
        } catch (...) {
            TrataErro(m_ctx, QString());
        }
    }
    setEnabled(true);
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(QStringLiteral("Alteração realizada com sucesso!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
}

bool FrmAltCal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    } else if (evento->type() == QEvent::KeyPress && objeto == m_data) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const int ascii = tecla->text().isEmpty() ? 0 : tecla->text()[0].unicode();
        if (m_optData->isChecked())
            ModuloTextBox::InsereSeparador(m_data, ascii, false, QStringLiteral("/"), true);
        // "mm" typed: the month's separator comes by itself.
        else if (m_optMes->isChecked() && m_data->text().size() == 2 && ascii != 0 && QChar(ascii).isDigit()) {
            m_data->setText(m_data->text() + QLatin1Char('/'));
            m_data->end(false);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
