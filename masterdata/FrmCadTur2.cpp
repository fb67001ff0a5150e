#include "masterdata/FrmCadTur2.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Recordset.h"
#include "formkit/ClsCadastro.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/cadastro/PainelVinculo.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kMomentos[4] = {"Inicio do Turno", "Inicio do Intervalo", "Fim do Intervalo", "Fim do Turno"};
const int kLarguras[4] = {15, 16, 16, 15};

// The date part of a stored time carries no meaning; the old programs wrote this one.
QDateTime HoraGravada(const QTime& t)
{
    return QDateTime(QDate(1899, 12, 30), t);
}

QTime HoraDe(const QString& texto)
{
    return QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm"));
}

} // namespace

cadastro::Definicao FrmCadTur2::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadTur2");
    d.titulo = QStringLiteral("Cadastro de Turnos");
    // clang-format off
    d.controles = {
        // control      column       label          input kind    length  notes
        {"Text(0)",     "TURNO",     "Turno:",      "N",          0,      CaixaCodigo | Desabilitado},
        {"Text(1)",     "DESCRICAO", "Descrição:",  "T",          50},
    };
    d.interfaces = {
        "",
        {
            {"CtrlListar", "Select Turno,Descricao from CadTur2 order by Descricao", "Turno", "Descricao",
             "Descricao", {{"Turno", "Código"}, {"Descricao", "Descrição"}}},
        },
        {0, "CadTur2", "Turno", 1, "", "Descricao", ""},
    };
    // clang-format on
    return d;
}

FrmCadTur2::FrmCadTur2(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    MontaHorarios();
    Carrega();
}

void FrmCadTur2::MontaHorarios()
{
    auto* abaixo = new QHBoxLayout;
    m_horarios = new QGroupBox(QStringLiteral("Horarios"), this);
    m_horarios->setObjectName(QStringLiteral("fmHorarios"));
    auto* lh = new QVBoxLayout(m_horarios);
    auto* momentos = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_momento[i] = new QGroupBox(QString::fromUtf8(kMomentos[i]), m_horarios);
        m_momento[i]->setObjectName(QStringLiteral("fmTurno_%1").arg(i));
        auto* lm = new QGridLayout(m_momento[i]);
        m_dia[i] = new QComboBox(m_momento[i]);
        m_dia[i]->setObjectName(QStringLiteral("cbDia_%1").arg(i));
        for (int d = 1; d <= 7; ++d)
            m_dia[i]->addItem(RuntimeVB::WeekdayName(d), d);
        m_dia[i]->setCurrentIndex(-1);
        m_hora[i] = new QLineEdit(m_momento[i]);
        m_hora[i]->setObjectName(QStringLiteral("Text_%1").arg(i + 2));
        m_hora[i]->setMaxLength(5);
        m_hora[i]->setMaximumWidth(70);
        EntradaTipada::Aplica(m_hora[i], QStringLiteral("H"));
        m_hora[i]->installEventFilter(this);
        lm->addWidget(new QLabel(QStringLiteral("Dia:"), m_momento[i]), 0, 0);
        lm->addWidget(m_dia[i], 0, 1);
        lm->addWidget(new QLabel(QStringLiteral("Hora:"), m_momento[i]), 1, 0);
        lm->addWidget(m_hora[i], 1, 1);
        momentos->addWidget(m_momento[i], i / 2, i % 2);
    }
    m_hora[0]->setToolTip(QStringLiteral("Pressione F7 para copiar horarios do dia anterior."));
    m_momento[0]->layout()->addWidget(new QLabel(QStringLiteral("F7 = copia anterior"), m_momento[0]));
    m_dia[0]->installEventFilter(this);
    connect(m_dia[0], &QComboBox::activated, this, [this] { DiaInicioEscolhido(); });
    lh->addLayout(momentos);
    m_lista = new QListWidget(m_horarios);
    m_lista->setObjectName(QStringLiteral("LsHorarios"));
    m_lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lista->setMinimumWidth(QFontMetrics(m_lista->font()).horizontalAdvance(QString(70, QLatin1Char('0'))));
    connect(m_lista, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CarregaHorario(item->data(Qt::UserRole).toInt()); });
    lh->addWidget(m_lista);
    auto* comandos = new QGroupBox(QStringLiteral("Comandos"), m_horarios);
    auto* lc = new QHBoxLayout(comandos);
    m_addHorario = new QPushButton(QStringLiteral("Adicionar"), comandos);
    m_addHorario->setObjectName(QStringLiteral("CmdAddHorario"));
    m_excluirHorario = new QPushButton(QStringLiteral("Excluir"), comandos);
    m_excluirHorario->setObjectName(QStringLiteral("CmdExcluirHorario"));
    for (QPushButton* b : {m_addHorario, m_excluirHorario}) {
        b->setAutoDefault(false);
        lc->addWidget(b);
    }
    connect(m_addHorario, &QPushButton::clicked, this, [this] { CmdAddHorario_Click(); });
    connect(m_excluirHorario, &QPushButton::clicked, this, [this] { CmdExcluirHorario_Click(); });
    lh->addWidget(comandos);
    m_horarios->setEnabled(false);
    HabilitaMomentos(false);
    abaixo->addWidget(m_horarios, 3);

    PainelVinculo::Definicao vinculo;
    vinculo.nome = QStringLiteral("fmPostos");
    vinculo.moldura = QStringLiteral("Postos");
    vinculo.botao = QStringLiteral("CmdAddPosto");
    vinculo.rotuloBotao = QStringLiteral("Adicionar");
    vinculo.lista = QStringLiteral("GridPosto");
    vinculo.vista = PainelVinculo::Vista::Grade;
    vinculo.tabela = QStringLiteral("CadPostoTur");
    vinculo.colunaDono = QStringLiteral("Turno");
    vinculo.chaveLinha = {}; // a link is its workstation and shift
    vinculo.sqlLookup = QStringLiteral("select codigo,descricao from cadposto where inativo=0 order by descricao");
    vinculo.colunasLookup = {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                             {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    vinculo.duplicado = QStringLiteral("Esse posto ja esta ligado a esse turno");
    vinculo.todos = QStringLiteral("Deseja Inserir todos os postos neste turno?");
    vinculo.condicaoTodos = QStringLiteral("CadPosto.Inativo = 0");
    vinculo.exclui = QStringLiteral("Deseja Excluir este posto deste turno?");
    vinculo.excluiJunto = {QStringLiteral("CadCale2")}; // the workstation's planned intervals of the shift
    m_postos = new PainelVinculo(Contexto(), std::move(vinculo), this);
    abaixo->addWidget(m_postos, 2);

    Grade()->addLayout(abaixo, Grade()->rowCount(), 0, 1, Grade()->columnCount());
}

void FrmCadTur2::Form_Load()
{
    m_postos->Abre(&Banco());
}

int FrmCadTur2::TurnoMostrado() const
{
    bool ok = false;
    const int t = Text(0)->text().trimmed().toInt(&ok);
    return ok && Cadastro().Modo() != ClsCadastro::Novo ? t : 0;
}

void FrmCadTur2::HabilitaMomentos(bool habilitado)
{
    for (QGroupBox* m : m_momento)
        m->setEnabled(habilitado);
}

void FrmCadTur2::ModoBanda(bool entrando)
{
    m_addHorario->setText(entrando ? QStringLiteral("Salvar") : QStringLiteral("Adicionar"));
    m_excluirHorario->setText(entrando ? QStringLiteral("Cancelar") : QStringLiteral("Excluir"));
}

void FrmCadTur2::LimpaEditor()
{
    for (int i = 0; i < 4; ++i) {
        m_hora[i]->clear();
        m_dia[i]->setCurrentIndex(-1);
    }
}

void FrmCadTur2::Cadastro_Novo()
{
    // A band or link needs the shift's code, which exists only once the shift is saved.
    m_lista->clear();
    m_postos->Limpa();
    LimpaEditor();
    ModoBanda(false);
    m_horarios->setEnabled(false);
    m_postos->setEnabled(false);
    Text(1)->setFocus();
}

void FrmCadTur2::Cadastro_BuscaCampos()
{
    const DBFuncCol* turno = Cadastro().Campo(QStringLiteral("turno"));
    if (!turno || RuntimeVB::TextoDe(turno->Valor()).isEmpty())
        return;
    m_horarios->setEnabled(true);
    m_postos->setEnabled(true);
    ModoBanda(false);
    CarregaHorarios();
    // The engine shows a new shift before it leaves the new-record mode: its key is the field's.
    m_postos->Carrega(static_cast<qint64>(RuntimeVB::CDbl(turno->Valor())));
}

void FrmCadTur2::CarregaHorarios()
{
    m_editaBanda = false;
    m_bandaAtual = 0;
    LimpaEditor();
    m_lista->clear();
    const int t = TurnoMostrado();
    if (t != 0) {
        const auto linhas = Banco().ConsultaLinhas(
            QStringLiteral("SELECT Auto, DiaInicio, HoraInicio, DiaInicioIntervalo, HoraInicioIntervalo, "
                           "DiaFimIntervalo, HoraFimIntervalo, DiaFim, HoraFim FROM CadTur2Item WHERE Turno = ? "
                           "ORDER BY DiaInicio, HoraInicio"),
            {t});
        for (int l = 0; l < linhas.size(); ++l) {
            QStringList colunas;
            for (int i = 0; i < 4; ++i) {
                const QVariant dia = linhas[l][1 + 2 * i];
                const QVariant hora = linhas[l][2 + 2 * i];
                QString texto;
                if (!dia.isNull() && !hora.isNull())
                    texto = RuntimeVB::WeekdayName(dia.toInt(), true) + QLatin1Char(' ')
                        + hora.toDateTime().time().toString(QStringLiteral("HH:mm"));
                colunas << ModuloImpressao::AlinhaTexto(texto, kLarguras[i], 1);
            }
            auto* item = new QListWidgetItem(colunas.join(QLatin1Char(' ')), m_lista);
            item->setData(Qt::UserRole, linhas[l][0].toInt());
        }
    }
    if (m_lista->count() > 0) {
        m_lista->setCurrentRow(0);
        CarregaHorario(m_lista->item(0)->data(Qt::UserRole).toInt());
        HabilitaMomentos(true);
    } else {
        HabilitaMomentos(false);
    }
}

void FrmCadTur2::CarregaHorario(int autoBanda)
{
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT DiaInicio, HoraInicio, DiaInicioIntervalo, HoraInicioIntervalo, DiaFimIntervalo, "
                       "HoraFimIntervalo, DiaFim, HoraFim FROM CadTur2Item WHERE Auto = ?"),
        {autoBanda});
    if (linhas.isEmpty())
        return;
    m_bandaAtual = autoBanda;
    m_editaBanda = false;
    for (int i = 0; i < 4; ++i) {
        const QVariant dia = linhas[0][2 * i];
        const QVariant hora = linhas[0][2 * i + 1];
        m_dia[i]->setCurrentIndex(dia.isNull() ? -1 : m_dia[i]->findData(dia.toInt()));
        m_hora[i]->setText(hora.isNull() ? QString() : hora.toDateTime().time().toString(QStringLiteral("HH:mm")));
    }
}

std::vector<HorarioTurno> FrmCadTur2::Bandas(int turno)
{
    std::vector<HorarioTurno> bandas;
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT Auto, DiaInicio, HoraInicio, DiaInicioIntervalo, HoraInicioIntervalo, "
                       "DiaFimIntervalo, HoraFimIntervalo, DiaFim, HoraFim FROM CadTur2Item WHERE Turno = ?"),
        {turno});
    for (int l = 0; l < linhas.size(); ++l) {
        HorarioTurno b;
        b.auto_ = linhas[l][0].toInt();
        for (int i = 0; i < 4; ++i) {
            b.dia[i] = linhas[l][1 + 2 * i].toInt();
            b.hora[i] = linhas[l][2 + 2 * i].toDateTime().time();
        }
        bandas.push_back(b);
    }
    return bandas;
}

void FrmCadTur2::CmdAddHorario_Click()
{
    if (m_addHorario->text() == QLatin1String("Adicionar")) {
        if (TurnoMostrado() == 0)
            return;
        HabilitaMomentos(true);
        LimpaEditor();
        ModoBanda(true);
        m_dia[0]->setFocus();
        return;
    }
    const int t = TurnoMostrado();
    if (t == 0)
        return;
    // The readers count every band from its four moments, so all four are required.
    for (int i = 0; i < 4; ++i)
        if (m_dia[i]->currentIndex() < 0) {
            Informa(QStringLiteral("É necessário definir o dia para cada momento do turno."));
            m_dia[i]->setFocus();
            return;
        }
    HorarioTurno banda;
    banda.auto_ = m_editaBanda ? m_bandaAtual : 0;
    for (int i = 0; i < 4; ++i) {
        banda.dia[i] = m_dia[i]->currentData().toInt();
        banda.hora[i] = HoraDe(m_hora[i]->text());
        if (!banda.hora[i].isValid()) {
            Informa(QStringLiteral("É necessário definir o horario de cada momento do turno."));
            m_hora[i]->setFocus();
            return;
        }
    }
    if (!banda.EmOrdem()) {
        Informa(QStringLiteral("Os momentos do horário devem seguir esta ordem: início do turno, início do "
                               "intervalo, fim do intervalo e fim do turno."));
        m_hora[0]->setFocus();
        return;
    }
    if (const HorarioTurno* outro = banda.Conflito(Bandas(t))) {
        (void)outro;
        Informa(QStringLiteral("Este horário coincide com outro horário já cadastrado neste turno."));
        m_hora[0]->setFocus();
        return;
    }
    QVariantList valores{t};
    for (int i = 0; i < 4; ++i)
        valores << banda.dia[i] << HoraGravada(banda.hora[i]);
    bool ok;
    if (m_editaBanda && m_bandaAtual != 0) {
        valores.removeFirst();
        valores << m_bandaAtual;
        ok = Banco()
                 .ExecutaInstrucao(
                     QStringLiteral("UPDATE CadTur2Item SET DiaInicio = ?, HoraInicio = ?, "
                                    "DiaInicioIntervalo = ?, HoraInicioIntervalo = ?, DiaFimIntervalo = ?, "
                                    "HoraFimIntervalo = ?, DiaFim = ?, HoraFim = ? WHERE Auto = ?"),
                     valores)
                 .Ok();
    } else {
        ok = Banco()
                 .ExecutaInstrucao(
                     QStringLiteral("INSERT INTO CadTur2Item (Turno, DiaInicio, HoraInicio, "
                                    "DiaInicioIntervalo, HoraInicioIntervalo, DiaFimIntervalo, "
                                    "HoraFimIntervalo, DiaFim, HoraFim) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     valores)
                 .Ok();
    }
    if (!ok)
        return; // the data-access object has shown the error; the band stays in the editor
    ModoBanda(false);
    CarregaHorarios();
}

void FrmCadTur2::CmdExcluirHorario_Click()
{
    if (m_excluirHorario->text() == QLatin1String("Cancelar")) {
        ModoBanda(false);
        LimpaEditor();
        CarregaHorarios();
        m_editaBanda = false;
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja Realmente excluir este Turno?")))
        return;
    if (m_bandaAtual != 0)
        Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM CadTur2Item WHERE Auto = ?"), {m_bandaAtual});
    LimpaEditor();
    CarregaHorarios();
}

void FrmCadTur2::CopiaHorarioAnterior()
{
    if (!Pergunta(QStringLiteral("Deseja puxar horarios dos ultimo turno cadastrado?")))
        return;
    const int t = TurnoMostrado();
    if (t == 0)
        return;
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT HoraInicio, HoraInicioIntervalo, HoraFimIntervalo, HoraFim FROM CadTur2Item "
                       "WHERE Turno = ? ORDER BY DiaInicio DESC, HoraInicio DESC LIMIT 1"),
        {t});
    if (linhas.isEmpty())
        return;
    for (int i = 0; i < 4; ++i) {
        const QVariant h = linhas[0][i];
        m_hora[i]->setText(h.isNull() ? QString() : h.toDateTime().time().toString(QStringLiteral("HH:mm")));
    }
    m_addHorario->setFocus();
}

void FrmCadTur2::DiaInicioEscolhido()
{
    if (m_addHorario->text() != QLatin1String("Salvar") || m_dia[0]->currentIndex() < 0)
        return;
    for (int i = 1; i < 4; ++i)
        m_dia[i]->setCurrentIndex(m_dia[0]->currentIndex());
}

bool FrmCadTur2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == m_hora[0] && tecla->key() == Qt::Key_F7) {
            CopiaHorarioAnterior();
            return true;
        }
        for (QLineEdit* h : m_hora)
            if (objeto == h && !m_editaBanda && m_addHorario->text() == QLatin1String("Adicionar")
                && tecla->key() != Qt::Key_Escape && m_bandaAtual != 0 && !tecla->text().isEmpty()) {
                m_editaBanda = true;
                ModoBanda(true);
            }
    } else if (evento->type() == QEvent::FocusOut && objeto == m_dia[0]) {
        DiaInicioEscolhido();
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}

void FrmCadTur2::Cadastro_ValidaGravar(bool& Cancel)
{
    const QString descricao = Text(1)->text();
    if (Cadastro().Modo() == ClsCadastro::Novo
        && !Banco()
                .ConsultaValor(QStringLiteral("SELECT Turno FROM CadTur2 WHERE Descricao = ? LIMIT 1"), {descricao})
                .Valor()
                .isNull()) {
        Informa(QStringLiteral("Já existe um Turno cadastrado com esse nome no sistema!"));
        Cancel = true;
    } else if (descricao.trimmed().isEmpty()) {
        Informa(QStringLiteral("É necessário informar uma descrição para o Turno!"));
        Cancel = true;
    }
    if (Cancel)
        Text(1)->setFocus();
}

void FrmCadTur2::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (Cadastro().ExisteRelacionamento() || !Pergunta(QStringLiteral("Deseja realmente excluir este Turno?")))
        Cancel = true;
}
