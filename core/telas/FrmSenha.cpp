#include "core/telas/FrmSenha.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/SenhaUsuario.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/FrmSelBanco.h"
#include "core/telas/Logotipo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {
const QString kAplicativo = QStringLiteral("VadrenkII");

// The status label of the window as the start-up's progress display. The upgrade counts down
// after each of its thousands of steps; the window is let to repaint (and to see a key) every
// 40 ms, which the eye cannot tell from every step, instead of after each one.
class ProgressoRotulo : public Progresso {
public:
    explicit ProgressoRotulo(QLabel* rotulo) : m_rotulo(rotulo) {}
    QString Texto() const override { return m_rotulo->text(); }
    void DefineTexto(const QString& texto) override { m_rotulo->setText(texto); }
    void Processa() override
    {
        if (m_ultima.isValid() && m_ultima.elapsed() < 40)
            return;
        QCoreApplication::processEvents();
        m_ultima.start();
    }

private:
    QLabel* m_rotulo;
    QElapsedTimer m_ultima;
};

// A first start writes the connection file of the embedded default (the program's own server).
void GaranteArquivoDeConexao(const ContextoSistema& ctx)
{
    const QString config = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    if (QFileInfo::exists(config))
        return;
    const QString secao = QStringLiteral("Conexao");
    ArquivoIni::GravaValor(config, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("Servidor"), QStringLiteral("(local)"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("Banco"), QStringLiteral("Tornavo"));
    ArquivoIni::GravaValor(config, secao, QStringLiteral("TimeOut"), QStringLiteral("30"));
}

// The connection file cannot be read, or holds no section at all (it is not an INI file, e.g.
// damaged): the message says so and where it is. Empty when the file can be used.
QString ArquivoDeConexaoIlegivel(const ContextoSistema& ctx)
{
    const QString config = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    QString valor, erro;
    bool ilegivel = !ArquivoIni::Le(config, QStringLiteral("Conexao"), QStringLiteral("Banco"), QString(), 255, &valor,
                                    &erro);
    if (!ilegivel && ArquivoIni::Secoes(config).isEmpty()) {
        QFile f(config);
        ilegivel = f.open(QIODevice::ReadOnly) && !f.readAll().trimmed().isEmpty();
    }
    if (!ilegivel)
        return QString();
    const QString motivo = erro.isEmpty() ? QStringLiteral("ele não tem nenhuma seção (está danificado ou não é um "
                                                           "arquivo de configuração)")
                                          : erro;
    return QStringLiteral("O arquivo de configuração %1 não pôde ser lido: %2.\r\nCorrija-o, ou apague-o para que "
                          "o sistema use o banco de dados local, e inicie o sistema de novo.")
        .arg(QDir::toNativeSeparators(config), motivo);
}

QLabel* Rotulo(const QString& nome, const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}
} // namespace

QString FrmSenha::TextoVersao(int maior, int menor, int revisao)
{
    return QStringLiteral("Versão: %1.%2.%3").arg(maior).arg(menor).arg(revisao);
}

QString FrmSenha::ArquivoInstancia(const ContextoSistema& ctx)
{
    return QDir(ctx.PastaApp).filePath(QStringLiteral(".instancia.lock"));
}

FrmSenha::FrmSenha(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSenha"));
    setWindowTitle(QStringLiteral("Senha de Acesso"));

    Image1 = Rotulo(QStringLiteral("Image1"), QString(), this);
    Image1->setPixmap(Logotipo::Emblema(96));
    Image1->setToolTip(m_ctx.TituloPrograma);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(160, 120);
    Image1->setFrameShape(QFrame::StyledPanel);

    for (int i = 0; i < 5; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        if (i > 0)
            Text[i]->setEchoMode(QLineEdit::Password);
        Text[i]->installEventFilter(this);
    }
    Label1 = Rotulo(QStringLiteral("Label1"), QStringLiteral("Usuário:"), this);
    Label2 = Rotulo(QStringLiteral("Label2"), QStringLiteral("Senha:"), this);
    Label3 = Rotulo(QStringLiteral("Label3"), QStringLiteral("Alterar Senha = F9"), this);
    LblVersao = Rotulo(QStringLiteral("LblVersao"), QString(), this);
    LblA = Rotulo(QStringLiteral("LblA"), QString(), this);
    LblStatus = Rotulo(QStringLiteral("LblStatus"), QString(), this);
    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setFixedSize(0, 0); // only its click matters (Enter moving on)
    CmdTab->setFocusPolicy(Qt::NoFocus);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* grade1 = new QGridLayout(Frame1);
    grade1->addWidget(new QLabel(QStringLiteral("Senha Atual:"), Frame1), 0, 0);
    grade1->addWidget(Text[2], 0, 1);
    grade1->addWidget(new QLabel(QStringLiteral("Senha Nova:"), Frame1), 1, 0);
    grade1->addWidget(Text[3], 1, 1);
    grade1->addWidget(new QLabel(QStringLiteral("Senha Nova:"), Frame1), 2, 0);
    grade1->addWidget(Text[4], 2, 1);
    Frame1->hide();

    auto* grade = new QGridLayout;
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(Text[0], 0, 1);
    grade->addWidget(Label2, 1, 0);
    grade->addWidget(Text[1], 1, 1);
    grade->addWidget(Label3, 2, 1);
    grade->addWidget(Frame1, 3, 0, 1, 2);
    grade->addWidget(CmdTab, 4, 0);
    grade->setRowStretch(5, 1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(Image1);
    topo->addLayout(grade, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(LblA);
    layout->addWidget(LblStatus);
    layout->addWidget(LblVersao);
    resize(440, 240);

    m_progresso = std::make_unique<ProgressoRotulo>(LblStatus);
}

FrmSenha::~FrmSenha()
{
    if (m_ctx.progresso == m_progresso.get())
        m_ctx.progresso = m_progressoAnterior;
}

void FrmSenha::MostraCampos(bool mostra)
{
    for (QWidget* w : {static_cast<QWidget*>(Text[0]), static_cast<QWidget*>(Text[1]), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3)})
        w->setVisible(mostra);
}

bool FrmSenha::Encerra(const QString& texto, int icone)
{
    if (!texto.isEmpty())
        m_ctx.dialogos->Mensagem(texto, static_cast<Dialogos::Icone>(icone), m_ctx.TituloPrograma);
    Conclui(Estado::Encerrado);
    return false;
}

void FrmSenha::Conclui(Estado estado)
{
    m_estado = estado;
    hide();
    Q_EMIT Concluido();
}

void FrmSenha::reject()
{
    // Esc or the window closed before a login ends the program.
    if (m_estado == Estado::Carregando || m_estado == Estado::Pronto)
        Conclui(Estado::Encerrado);
    else
        QDialog::reject();
}

bool FrmSenha::Carrega()
{
    m_estado = Estado::Carregando;
    const QString pasta = m_ctx.PastaApp;

    // Maintenance under way: its program takes over, nothing else runs.
    if (QFileInfo::exists(m_ctx.Caminho(QStringLiteral("manutencao.tmp")))) {
        const QString programa = m_ctx.Caminho(QStringLiteral("Manutencao.exe"));
        if (QFileInfo::exists(programa))
            QProcess::startDetached(programa, {}, pasta);
        return Encerra(QString(), 0);
    }

    // One copy per program folder: a stale lock of a copy that ended abnormally is taken over. The
    // lock lives in the folder, so a folder named on the command line for the first time is made
    // first.
    if (!QDir().mkpath(m_ctx.PastaApp))
        return Encerra(QStringLiteral("Não foi possível criar a pasta do sistema %1.")
                           .arg(QDir::toNativeSeparators(m_ctx.PastaApp)),
                       int(Dialogos::Icone::Critico));
    m_instancia = std::make_unique<QLockFile>(ArquivoInstancia(m_ctx));
    m_instancia->setStaleLockTime(0);
    if (!m_instancia->tryLock(0)) {
        const bool outraCopia = m_instancia->error() == QLockFile::LockFailedError;
        m_instancia.reset();
        if (!outraCopia)
            return Encerra(
                QStringLiteral("Não foi possível gravar na pasta do sistema %1. Verifique as permissões da pasta.")
                    .arg(QDir::toNativeSeparators(m_ctx.PastaApp)),
                int(Dialogos::Icone::Critico));
        return Encerra(QStringLiteral("Uma outra cópia do sistema já esta rodando. Esta inicialização será abortada."),
                       int(Dialogos::Icone::Informacao));
    }

    LblA->setText(QStringLiteral("Atualizando..."));
    LblStatus->show();
    const QVersionNumber versao = QVersionNumber::fromString(QStringLiteral(TORNAVO_VERSAO));
    LblVersao->setText(TextoVersao(versao.majorVersion(), versao.minorVersion(), versao.microVersion()));
    MostraCampos(false);
    Frame1->hide();
    show();
    QCoreApplication::processEvents();

    try {
        CriaPastasSistema(m_ctx);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("CriaPastasSistema"));
    }
    GaranteArquivoDeConexao(m_ctx);
    if (const QString ilegivel = ArquivoDeConexaoIlegivel(m_ctx); !ilegivel.isEmpty())
        return Encerra(ilegivel, int(Dialogos::Icone::Critico));

    m_carregando = true;
    if (m_ctx.progresso != m_progresso.get()) {
        m_progressoAnterior = m_ctx.progresso;
        m_ctx.progresso = m_progresso.get();
    }
    const std::optional<QString> sufixo = FrmSelBanco::Escolhe(m_ctx);
    if (!sufixo)
        return Encerra(QString(), 0);
    if (!InicializaBanco || !InicializaBanco(*sufixo) || !m_ctx.DBPrincipal)
        return Encerra(QString(), 0);
    if (m_estado == Estado::Encerrado) // Esc while loading
        return false;

    CarregaTipoProducao(m_ctx);
    const QString integrado = LeParametroTez(m_ctx, QStringLiteral("QuarlenII"), QString()).toString().trimmed();
    bool numero = false;
    const double valor = integrado.toDouble(&numero);
    m_ctx.IntegradoQuarlenII = !integrado.isEmpty() && !(numero && valor == 0);

    m_carregando = false;
    LblA->setText(QStringLiteral("Todas configurações carregadas..."));
    LblStatus->hide();
    MostraCampos(true);

    m_ctx.SoftwareCAMAtivo =
        m_ctx.DBPrincipal->DBSeek(QStringLiteral("parametros"), QStringLiteral("SoftwareCAM"), QString()).toInt();
    Ativacao();

    // The gate comes after the database start-up, so a workstation with other settings still
    // upgrades the schema before it stops.
    if (!VerificaConfiguracaoRegional(m_ctx))
        return Encerra(QString(), 0);
    m_estado = Estado::Pronto;
    return true;
}

bool FrmSenha::Executa()
{
    if (m_estado == Estado::Pronto) {
        QEventLoop laco;
        connect(this, &FrmSenha::Concluido, &laco, &QEventLoop::quit);
        laco.exec();
    }
    return m_estado == Estado::Logado || m_estado == Estado::LogadoFabricante;
}

void FrmSenha::Ativacao()
{
    Text[0]->setText(
        ConfiguracaoUsuario::Le(kAplicativo, QStringLiteral("FrmSenha"), QStringLiteral("Login")).toString());
    if (!Text[0]->text().isEmpty())
        Text[1]->setFocus();
    else
        Text[0]->setFocus();
}

bool FrmSenha::eventFilter(QObject* objeto, QEvent* evento)
{
    int i = 0;
    while (i < 5 && Text[i] != objeto)
        ++i;
    if (i == 5 || m_carregando)
        return QDialog::eventFilter(objeto, evento);

    if (evento->type() == QEvent::FocusIn && (i == 1 || i == 4))
        CmdTab->setDefault(false);
    else if (evento->type() == QEvent::FocusOut && i == 1)
        CmdTab->setDefault(true);
    else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (i == 1)
                Login();
            else if (i == 4)
                GravaNovaSenha();
            else
                CmdTab->click();
            return true;
        }
        if (tecla == Qt::Key_F9) {
            if (Text[0]->isEnabled())
                AbreAlteracaoSenha();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

std::optional<FrmSenha::Usuario> FrmSenha::BuscaUsuario(const QString& nome, const QString* senha)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    // What the person typed goes to the server as a value, never as statement text.
    const ResultadoBanco<RecordsetPtr> lido = db.ConsultaRecordset(
        QStringLiteral("SELECT Id_Usu, UsuNom, UsuSen, Id_GruTez FROM CadUsu WHERE UsuNom = ? "
                       "AND Id_GruTez IS NOT NULL AND Inativo = 0 ORDER BY Id_Usu"),
        {nome});
    if (!lido || !lido.Valor())
        return std::nullopt;
    const RecordsetPtr& rs = lido.Valor();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString armazenado = rs->Value(QStringLiteral("UsuNom")).toString();
        if (armazenado.toUpper() != nome.toUpper())
            continue;
        const int id = rs->Value(QStringLiteral("Id_Usu")).toInt();
        if (senha) {
            bool emTextoClaro = false;
            if (!SenhaUsuario::Confere(*senha, rs->Value(QStringLiteral("UsuSen")).toString(), &emTextoClaro))
                continue;
            if (emTextoClaro) {
                const QString hash = SenhaUsuario::GeraHash(*senha);
                if (!hash.isEmpty())
                    db.ExecutaInstrucao(QStringLiteral("UPDATE CadUsu SET UsuSen = ? WHERE Id_Usu = ?"), {hash, id},
                                        false);
            }
        }
        return Usuario{id, armazenado, rs->Value(QStringLiteral("Id_GruTez")).toDouble()};
    }
    return std::nullopt;
}

void FrmSenha::Login()
{
    const QString nome = Text[0]->text();
    const QString senha = Text[1]->text();

    // The maker login opens the system without the users table; its password is a setting of
    // the installation.
    const QString senhaFabricante = ConfiguracaoInstalacao::Le(m_ctx, QStringLiteral("SenhaFabricante"),
                                                               QStringLiteral("TRAMPOLEX4"));
    if (nome.toUpper() == QLatin1String("YEM") && !senhaFabricante.isEmpty()
        && senha.toUpper() == senhaFabricante.toUpper()) {
        m_ctx.NomeUsuario = QStringLiteral("YEM");
        m_ctx.GrupoUsuario = 0;
        m_ctx.IdUsuario = 0;
        m_ctx.LoginFabricante = true;
        ConfiguracaoUsuario::Grava(kAplicativo, QStringLiteral("FrmSenha"), QStringLiteral("Login"), nome);
        Conclui(Estado::LogadoFabricante);
        return;
    }

    const std::optional<Usuario> usuario = BuscaUsuario(nome, &senha);
    if (!usuario) {
        CmdTab->setDefault(true);
        m_ctx.dialogos->Mensagem(QStringLiteral("Usuário ou senha incorreta"), Dialogos::Icone::Critico,
                                 m_ctx.TituloPrograma);
        Text[0]->clear();
        Text[1]->clear();
        Text[0]->setFocus();
        return;
    }

    // A user still logged in elsewhere keeps the lock; any other failure of the lock is ignored.
    if (m_trava.Trava(*m_ctx.DBPrincipal, usuario->id, nome, m_ctx.CaminhoBanco) == TravaUsuario::Resultado::EmUso) {
        Encerra(QStringLiteral("Usuário já conectado ao Sistema."), int(Dialogos::Icone::Critico));
        return;
    }

    ConfiguracaoUsuario::Grava(kAplicativo, QStringLiteral("FrmSenha"), QStringLiteral("Login"), nome);
    m_ctx.IdUsuario = usuario->id;
    m_ctx.NomeUsuario = usuario->nome;
    m_ctx.GrupoUsuario = usuario->grupo;
    m_ctx.LoginFabricante = false;
    if (AposLogin)
        AposLogin();
    Conclui(Estado::Logado);
}

void FrmSenha::AbreAlteracaoSenha()
{
    const std::optional<Usuario> usuario = BuscaUsuario(Text[0]->text(), nullptr);
    if (!usuario) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Usuário não encontrado!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        Text[0]->setFocus();
        return;
    }
    Frame1->show();
    Text[2]->setFocus();
    Text[0]->setEnabled(false);
    Text[1]->setEnabled(false);
}

void FrmSenha::GravaNovaSenha()
{
    const QString atual = Text[2]->text();
    const std::optional<Usuario> usuario = BuscaUsuario(Text[0]->text(), &atual);
    if (!usuario) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Usuário ou senha incorreta"), Dialogos::Icone::Critico,
                                 m_ctx.TituloPrograma);
        Text[0]->setEnabled(true);
        Text[1]->setEnabled(true);
        for (QLineEdit* t : Text)
            t->clear();
        CmdTab->setDefault(true);
        Frame1->hide();
        Text[0]->setFocus();
        return;
    }
    if (Text[3]->text() != Text[4]->text()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Preencha os campos com senhas iguais."), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        Text[3]->clear();
        Text[4]->clear();
        Text[3]->setFocus();
        CmdTab->setDefault(true);
        return;
    }
    DBFunc& db = *m_ctx.DBPrincipal;
    const QString hash = SenhaUsuario::GeraHash(Text[3]->text());
    if (hash.isEmpty()
        || !db.ExecutaInstrucao(QStringLiteral("UPDATE CadUsu SET UsuSen = ? WHERE Id_Usu = ?"), {hash, usuario->id},
                                true))
        return; // the data-access object has shown the error; the panel stays open
    m_ctx.dialogos->Mensagem(QStringLiteral("Ok! Senha alterada com sucesso!!"), Dialogos::Icone::Informacao,
                             m_ctx.TituloPrograma);
    Text[0]->setEnabled(true);
    Text[1]->setEnabled(true);
    Text[1]->setFocus();
    Frame1->hide();
}
