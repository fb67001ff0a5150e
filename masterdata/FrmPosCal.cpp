#include "masterdata/FrmPosCal.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/ModuloForm.h"
#include "masterdata/CalendarioPosto.h"
#include "masterdata/GradeMes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString Horas(double h)
{
    return RuntimeVB::Format(h, QStringLiteral("0.0"));
}

} // namespace

FrmPosCal::FrmPosCal(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPosCal"));
    setWindowTitle(QStringLiteral("Calendário dos Postos de Trabalho"));
    auto* raiz = new QVBoxLayout(this);

    auto* dados = new QGroupBox(QStringLiteral("Dados:"), this);
    auto* ld = new QHBoxLayout(dados);
    ld->addWidget(new QLabel(QStringLiteral("Posto de Trabalho:"), dados));
    m_posto = new QComboBox(dados);
    m_posto->setObjectName(QStringLiteral("DbPosto"));
    m_posto->setEditable(true);
    m_posto->setInsertPolicy(QComboBox::NoInsert);
    m_posto->setMinimumContentsLength(30);
    ld->addWidget(m_posto, 1);
    m_mes = new QComboBox(dados);
    m_mes->setObjectName(QStringLiteral("DbMes"));
    for (const char* m : {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"})
        m_mes->addItem(QString::fromLatin1(m));
    ld->addWidget(m_mes);
    m_ano = new QComboBox(dados);
    m_ano->setObjectName(QStringLiteral("DbAno"));
    for (int a = 2000; a <= 2030; ++a)
        m_ano->addItem(QString::number(a));
    ld->addWidget(m_ano);
    raiz->addWidget(dados);

    auto* corpo = new QHBoxLayout;
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    m_calendario->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    corpo->addWidget(m_calendario, 0, Qt::AlignTop);

    m_grade = new GradeMes(
        [this](int i, QWidget* pai) {
            m_caixas[i] = new QLineEdit(pai);
            m_caixas[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
            m_caixas[i]->setMaxLength(5);
            m_caixas[i]->setMaximumWidth(60);
            m_caixas[i]->setAlignment(Qt::AlignRight);
            m_caixas[i]->installEventFilter(this);
            connect(m_caixas[i], &QLineEdit::editingFinished, this, [this, i] { SalvaDia(i); });
            return m_caixas[i];
        },
        this);
    corpo->addWidget(m_grade);
    raiz->addLayout(corpo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* alterar = new QPushButton(QStringLiteral("Alterar Tempo"), this);
    alterar->setObjectName(QStringLiteral("CmdAlterar"));
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CMdSair"));
    auto* tab = new QPushButton(QStringLiteral("tab"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->hide();
    for (QPushButton* b : {alterar, sair, tab}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    connect(alterar, &QPushButton::clicked, this, [this] {
        if (m_ctx.Formularios)
            if (QWidget* f = m_ctx.Formularios->Cria(QStringLiteral("FrmAltCal"), m_ctx)) {
                f->setAttribute(Qt::WA_DeleteOnClose);
                MostraForm(f);
            }
    });

    // The workstations, active or not, by name; kept while the form is open.
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT Codigo, Descricao, Horas FROM CadPosto ORDER BY Descricao"));
    for (int l = 0; l < linhas.size(); ++l) {
        m_posto->addItem(RuntimeVB::TextoDe(linhas[l][1]));
        m_postos.push_back({RuntimeVB::TextoDe(linhas[l][0]), Horas(CalendarioPosto::Numero(linhas[l][2]))});
    }
    m_posto->setCurrentIndex(-1);

    const QDate hoje = m_ctx.relogio ? m_ctx.relogio->Hoje() : QDate::currentDate();
    m_ano->setCurrentIndex(std::clamp(hoje.year(), 2000, 2030) - 2000);
    m_calendario->setSelectedDate(hoje);
    m_calendario->setCurrentPage(hoje.year(), hoje.month());
    if (!m_postos.empty())
        m_posto->setCurrentIndex(0);

    connect(m_posto, &QComboBox::currentIndexChanged, this, [this] { MostraMes(); });
    connect(m_mes, &QComboBox::activated, this,
            [this](int i) { MostraData(QDate(m_calendario->yearShown(), i + 1, 1)); });
    connect(m_ano, &QComboBox::activated, this,
            [this](int i) { MostraData(QDate(2000 + i, m_mes->currentIndex() + 1, 1)); });
    connect(m_calendario, &QCalendarWidget::currentPageChanged, this, [this] { Sincroniza(); });
    m_posto->installEventFilter(this);
    m_mes->setCurrentIndex(-1); // forces the first display
    Sincroniza();
}

DBFunc& FrmPosCal::Banco() const
{
    return *m_ctx.DBPrincipal;
}

int FrmPosCal::PostoEscolhido() const
{
    const int i = m_posto->currentIndex();
    if (i < 0 || i >= int(m_postos.size()) || m_posto->currentText() != m_posto->itemText(i))
        return -1;
    return i;
}

void FrmPosCal::MostraData(const QDate& dia)
{
    if (!dia.isValid())
        return;
    m_calendario->setSelectedDate(dia);
    m_calendario->setCurrentPage(dia.year(), dia.month());
    Sincroniza();
}

void FrmPosCal::Sincroniza()
{
    const int mes = m_calendario->monthShown();
    const int ano = m_calendario->yearShown();
    if (mes == m_mes->currentIndex() + 1 && ano == m_ano->currentIndex() + 2000)
        return;
    m_mes->setCurrentIndex(mes - 1);
    m_ano->setCurrentIndex(ano - 2000);
    MostraMes();
}

void FrmPosCal::EscondeCaixas()
{
    for (int i = 0; i < 42; ++i) {
        m_caixas[i]->clear();
        m_caixas[i]->setVisible(false);
        m_caixas[i]->setProperty("Tag", QString());
    }
    m_grade->LimpaNumeros();
}

void FrmPosCal::MostraMes()
{
    const int p = PostoEscolhido();
    if (p < 0)
        return;
    const Posto& posto = m_postos[size_t(p)];
    const QDate hoje = Banco().Data().date();
    const bool inativo =
        RuntimeVB::CDbl(Banco()
                            .ConsultaValor(QStringLiteral("SELECT coalesce(Inativo, 0) FROM CadPosto WHERE Codigo = ?"),
                                           {posto.codigo})
                            .Valor())
        != 0;
    const int mes = m_calendario->monthShown();
    const int ano = m_calendario->yearShown();
    const QDate primeiro(ano, mes, 1);
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT Data, Tempo FROM CadCale WHERE Posto = ? AND Data >= ? AND Data < ? ORDER BY Data"),
        {posto.codigo, primeiro.startOfDay(), primeiro.addMonths(1).startOfDay()});
    EscondeCaixas();
    m_grade->MostraNumeros(ano, mes);
    for (QDate d = primeiro; d.month() == mes; d = d.addDays(1)) {
        const int i = CalendarioPosto::Caixa(d);
        m_caixas[i]->setText(posto.horas);
        m_caixas[i]->setVisible(true);
        m_caixas[i]->setProperty("Tag", d.toString(QStringLiteral("dd/MM/yyyy")));
        m_caixas[i]->setEnabled(d >= hoje && !inativo);
    }
    // Readers take the first row of a day, so a second row of the same day is not shown.
    QSet<QDate> vistos;
    for (int l = 0; l < linhas.size(); ++l) {
        const QDate d = linhas[l][0].toDateTime().date();
        if (vistos.contains(d))
            continue;
        vistos.insert(d);
        if (!linhas[l][1].isNull())
            m_caixas[CalendarioPosto::Caixa(d)]->setText(Horas(linhas[l][1].toDouble()));
    }
}

void FrmPosCal::SalvaDia(int i)
{
    const int p = PostoEscolhido();
    QLineEdit* caixa = m_caixas[i];
    if (p < 0 || !caixa->isVisible() || !caixa->isEnabled())
        return;
    const Posto& posto = m_postos[size_t(p)];
    const QDate dia = QDate::fromString(caixa->property("Tag").toString(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return;
    const QString texto = caixa->text().trimmed();
    if (!RuntimeVB::IsNumeric(texto)) {
        caixa->setText(posto.horas);
        return;
    }
    Ampulheta ampulheta;
    DBFunc& db = Banco();
    const QVariantList chave{dia.startOfDay(), posto.codigo};
    const int n = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM CadCale WHERE Data = ? AND Posto = ?"), chave)
                      .Valor()
                      .toInt();
    const double tempo = RuntimeVB::CDbl(texto);
    if (texto != posto.horas) {
        if (n == 0)
            db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadCale (Posto, Data, Tempo) VALUES (?, ?, ?)"),
                                {posto.codigo, dia.startOfDay(), tempo});
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE CadCale SET Tempo = ? WHERE Data = ? AND Posto = ?"),
                                {tempo, dia.startOfDay(), posto.codigo});
    } else if (n > 0) {
        // Typing the standard hours back removes the exception.
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM CadCale WHERE Data = ? AND Posto = ?"), chave);
    }
    caixa->setText(Horas(tempo));
}

void FrmPosCal::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1 && evento->modifiers() == Qt::ControlModifier) {
        ModuloAjuda::AbreAjuda(m_ctx, objectName());
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        EnviaTecla(Qt::Key_Tab);
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool FrmPosCal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    } else if (evento->type() == QEvent::FocusOut && objeto == m_posto) {
        // A text that is not one of the workstations shows no month.
        if (PostoEscolhido() < 0)
            EscondeCaixas();
    }
    return QWidget::eventFilter(objeto, evento);
}
