// Database start-up: choosing and opening the main and the auxiliary database.
#include "dbmaint/BancoDados.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/dados/CompatibilidadeBanco.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/ServidorLocal.h"
#include "dbmaint/CatalogoChaves.h"
#include "dbmaint/CatalogoMenus.h"
#include "dbmaint/GuardaExclusao.h"
#include "dbmaint/ImportacaoMunicipios.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/LoginsLocais.h"
#include "dbmaint/TravaAtualizacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
// Key of the installation settings under which the private server's administrator password is
// stored. Changing it makes the next start find no password and take the reset path for an
// existing cluster.
const QString kChaveSenhaLocal = QStringLiteral("SenhaServidorLocal");

// The superuser password of the private server, made on first use and kept in the
// installation settings. Empty, with the message in erro, when the new password could not be
// kept: a cluster made with it would lock the next start out.
QString SenhaDoServidorLocal(ContextoSistema& ctx, QString* erro, bool* nova)
{
    // An empty stored value is the sign of a first use or a lost setting. The caller needs to tell
    // this apart, so nova is set before the password is generated and stays true even when saving
    // fails.
    QString senha = ConfiguracaoInstalacao::Le(ctx, kChaveSenhaLocal, QString());
    *nova = senha.isEmpty();
    if (senha.isEmpty()) {
        senha = ServidorLocal::GeraSenha();
        // The value is written and then read back, so a write that reports success but did not
        // keep the same text also counts as a failure. Nothing has touched the cluster yet at this
        // point.
        if (!ConfiguracaoInstalacao::Grava(ctx, kChaveSenhaLocal, senha)
            || ConfiguracaoInstalacao::Le(ctx, kChaveSenhaLocal, QString()) != senha) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1. O banco de dados local não será "
                                   "criado sem guardar a senha do seu administrador: permita a gravação nesse "
                                   "arquivo e na sua pasta e inicie o sistema de novo.")
                        .arg(QDir::toNativeSeparators(ConfiguracaoInstalacao::Arquivo(ctx)));
            // AbreServidor takes the empty string as the failure signal and shows the text left in
            // erro.
            return QString();
        }
    }
    return senha;
}

// The result is always false, so a check can show its message and refuse in one return statement.
bool Avisa(ContextoSistema& ctx, const QString& texto)
{
    ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return false;
}

// The extension and the compatibility functions, before any step runs: a database that someone
// else created may lack them or hold an older version. False, after the message, when the
// program cannot go on.
bool GaranteCompatibilidade(ContextoSistema& ctx, DBFunc& db)
{
    // Each state that returns here has its own message, because the remedy differs: a missing
    // permission needs one command from the administrator, a missing package needs an installation
    // first.
    switch (CompatibilidadeBanco::Garante(db)) {
    case CompatibilidadeBanco::Estado::Pronta: return true;
    case CompatibilidadeBanco::Estado::SemExtensao:
        // The three values go in through a single arg call, which replaces all markers in one
        // pass. A database name that itself contains "%2" is therefore not taken for a marker.
        return Avisa(ctx,
                     QStringLiteral("O banco de dados \"%1\" não tem a extensão citext, e o usuário \"%2\" não tem "
                                    "permissão para criá-la.\r\nPeça ao administrador do banco de dados que "
                                    "execute, conectado ao banco \"%1\":\r\n\r\n%3")
                         .arg(db.BancoDados, db.Usuario, CompatibilidadeBanco::ComandoExtensao()));
    case CompatibilidadeBanco::Estado::Indisponivel:
        return Avisa(ctx,
                     QStringLiteral("O servidor do banco de dados \"%1\" não tem a extensão citext instalada. "
                                    "Peça ao administrador que instale as extensões do PostgreSQL (pacote "
                                    "postgresql-contrib) e execute, conectado ao banco \"%1\":\r\n\r\n%2")
                         .arg(db.BancoDados, CompatibilidadeBanco::ComandoExtensao()));
    // Leaves the switch for the general message below, which also catches a state added later
    // without a case of its own.
    case CompatibilidadeBanco::Estado::Falhou: break;
    }
    return Avisa(ctx,
                 QStringLiteral("Não foi possível instalar as funções de compatibilidade no banco de dados "
                                "\"%1\". O sistema não pode continuar.")
                     .arg(db.BancoDados));
}

// Whether the login may create a database; when not, the message names the one the
// administrator must create.
bool PodeCriarBanco(ContextoSistema& ctx, DBFunc& db, const QString& banco)
{
    // A PostgreSQL superuser may create databases even when rolcreatedb is off, so either
    // attribute is enough.
    const ResultadoBanco<QVariant> r = db.ConsultaValor(
        QStringLiteral("SELECT rolsuper OR rolcreatedb FROM pg_roles WHERE rolname = current_user"), {}, true);
    // A failed query counts as no permission, and CriaAuxiliar then ends the start-up without
    // trying to create anything.
    if (!r)
        return false;
    if (r.Valor().toBool())
        return true;
    // The sentences show the plain names, while the command uses the names passed through
    // Identificador, so that the administrator can run it as it stands.
    return Avisa(
        ctx,
        QStringLiteral("O banco de dados auxiliar \"%1\" não existe, e o usuário \"%2\" não tem "
                       "permissão para criar bancos de dados.\r\nPeça ao administrador do banco de "
                       "dados que crie o banco \"%1\" com o usuário \"%2\" como dono, no mesmo "
                       "servidor do banco \"%3\":\r\n\r\nCREATE DATABASE %4 OWNER %5 ENCODING 'UTF8';")
            .arg(banco, db.Usuario, db.BancoDados, DBFunc::Identificador(banco), DBFunc::Identificador(db.Usuario)));
}

// Blank text and "(local)" in any letter case select the private server: " (LOCAL) " gives true,
// while "localhost" gives false and is treated as an external server.
bool EhServidorLocal(const QString& servidor)
{
    const QString s = servidor.trimmed();
    return s.isEmpty() || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}
} // namespace

// Sets up the replaceable actions and registers the services before any connection exists. The
// lambdas keep this pointer, so the object must stay at the same address for as long as they can
// be called.
BancoDados::BancoDados(ContextoSistema& ctx) : m_ctx(ctx), m_relacionamentos(std::make_unique<GuardaExclusao>(ctx))
{
    AtualizaMenus = [this] {
        if (m_principal)
            CatalogoMenus::AtualizaMenus(*m_principal);
    };
    CarregaRelacionamentos = [this] { m_relacionamentos->CarregaRelacionamentos(); };
    // m_principal is tested when the action is called, not here, because it is still null during
    // construction and InicializaBanco replaces it later.
    ImportaMunicipios = [this](bool SomenteExterior) {
        if (m_principal)
            ImportacaoMunicipios::ImportaMunicipios(m_ctx, *m_principal, SomenteExterior);
    };
    // Record forms ask the delete guard before deleting.
    m_ctx.Servicos().RegistraSemPosse<GuardaExclusao>(*m_relacionamentos);
    // The server objects: after an upgrade pass, and once when a query meets a missing one.
    AtualizaObjetosBanco = [this] {
        if (m_principal)
            InstaladorObjetos::CriaObjetosBanco(*m_principal);
    };
    m_instalador = InstaladorObjetos::Servico(m_ctx);
    m_ctx.Servicos().Registra<ServicoObjetosBanco>(m_instalador);
    // Keys and indexes come first, then the program's own catalogue. Whoever replaces this action
    // takes over both steps.
    AtualizaChaves = [this] {
        AtualizaChavesBanco();
        AtualizaCatalogoProprio();
    };
}

// Undoes the set-up in dependency order: the lock goes first because it was built on the main
// connection, then the shared references to this object's parts, then the connections, and last
// the server they talk to.
BancoDados::~BancoDados()
{
    m_trava.reset();
    m_ctx.Servicos().RemoveSe<GuardaExclusao>(m_relacionamentos.get());
    m_ctx.Servicos().RemoveSe<ServicoObjetosBanco>(m_instalador.get());
    // The context holds a plain pointer. It is cleared only when it still points to this object's
    // connection, so a connection set by someone else survives.
    if (m_ctx.DBPrincipal == m_principal.get())
        m_ctx.DBPrincipal = nullptr;
    if (m_ctx.DBAuxiliar == m_auxiliar.get())
        m_ctx.DBAuxiliar = nullptr;
    // Both connections must be gone before the private server is released on the last line,
    // otherwise they would be closed against a server that has already stopped.
    m_auxiliar.reset();
    m_principal.reset();
    m_servidorLocal.reset(); // stops the private server when this program started it
}

// Takes ownership of ready-made connections, replacing those held before, and publishes them in
// the context. Either may be null, and the context then holds null too.
void BancoDados::DefineConexoes(std::unique_ptr<DBFunc> principal, std::unique_ptr<DBFunc> auxiliar)
{
    m_principal = std::move(principal);
    m_auxiliar = std::move(auxiliar);
    m_ctx.DBPrincipal = m_principal.get();
    m_ctx.DBAuxiliar = m_auxiliar.get();
}

// Does nothing without a progress window, so the update steps can report without checking for one.
void BancoDados::Status(const QString& texto)
{
    if (m_ctx.progresso) {
        m_ctx.progresso->DefineTexto(texto);
        m_ctx.progresso->Processa();
    }
}

// Shows the last message of a failed start-up and always returns false, which lets callers write
// the refusal as one return. The icon arrives as int and is cast back to Dialogos::Icone.
bool BancoDados::Encerra(const QString& texto, int icone)
{
    m_ctx.dialogos->Mensagem(texto, static_cast<Dialogos::Icone>(icone), m_ctx.TituloPrograma);
    return false;
}

// Runs the whole start-up: chooses the settings section, opens the database by type, then updates
// structure, keys and menus under the lock. False means the program must not go on, and exceptions
// end here as a message.
bool BancoDados::InicializaBanco()
{
    // A lost connection or a server out of resources ends the start-up with one message (the
    // flag is set as each connection opens, and cleared however the start-up ends).
    struct FalhasGraves {
        // A reference to the object rather than to the connections, because both pointers are
        // still to be filled when the guard is made. Define reads them at the moment it is called.
        BancoDados& b;
        void Define(bool v)
        {
            // A null entry is normal: a file database has no auxiliary connection, and an early
            // return may leave both empty.
            for (DBFunc* d : {b.m_principal.get(), b.m_auxiliar.get()})
                if (d)
                    d->LevantaFalhaGrave = v;
        }
        // The guard stands outside the try block, so the flags are still set while the catch block
        // runs and are cleared when the function returns.
        ~FalhasGraves() { Define(false); }
    } falhasGraves{*this};
    try {
        const QString sufixo = EscolheConexao ? EscolheConexao() : QString();
        QCoreApplication::processEvents();
        // An empty choice and "0" both mean the plain section "Conexao"; a choice of "2" gives
        // "Conexao2".
        m_ctx.SecaoConexao = QStringLiteral("Conexao")
            + ((sufixo.isEmpty() || sufixo == QLatin1String("0")) ? QString() : sufixo);
        const QString ini = m_ctx.Caminho(QStringLiteral("Util/Config.ini"));
        auto chave = [&](const char* k) {
            return ArquivoIni::LeValor(ini, m_ctx.SecaoConexao, QString::fromLatin1(k));
        };

        // The three settings are checked before any connection object is made. Type "0" with a
        // blank server passes, since that selects the private server; type "1" with a blank server
        // is refused.
        const QString tipo = chave("TipoBanco");
        const QString servidor = chave("Servidor");
        const QString banco = chave("Banco");
        // An empty server name means the program's own private server.
        if (banco.trimmed().isEmpty() || tipo.trimmed().isEmpty()
            || (servidor.trimmed().isEmpty() && tipo.trimmed() != QLatin1String("0")))
            return Encerra(QStringLiteral("Definir parâmetros no arquivo CONFIG.INI (TipoBanco\\Servidor\\Banco)!"),
                           int(Dialogos::Icone::Informacao));
        bool ok = false;
        // Text that is not a number leaves ok false, so "abc" is stored as -1 and ends in the
        // invalid type message instead of passing for type 0, which toInt would return.
        const int tipoBanco = tipo.trimmed().toInt(&ok);
        m_principal = std::make_unique<DBFunc>(&m_ctx);
        m_principal->TipoBanco = ok ? tipoBanco : -1;
        if (ok && tipoBanco == 0) {
            if (!AbreServidor(m_ctx.SecaoConexao))
                return false;
        } else if (ok && tipoBanco == 1) {
            if (!AbreArquivo(m_ctx.SecaoConexao, ini))
                return false;
        } else {
            return Encerra(QStringLiteral("Tipo de banco de dados inválido!"), int(Dialogos::Icone::Informacao));
        }

        // Set again after opening because the auxiliary connection did not exist when the guard
        // was made.
        falhasGraves.Define(true);
        // AbreServidor has normally taken the lock already. Taking it again would build a second
        // lock while the first is still held, since the old one is released only after the new one
        // is constructed.
        if (!m_trava)
            TravaAtualizacaoBanco();
        // The order matters: the tables must exist before keys and indexes are put on them, and
        // the menus and relations are read once the structure is up to date.
        AtualizaEstrutura();
        if (AtualizaChaves)
            AtualizaChaves();
        if (AtualizaMenus)
            AtualizaMenus();
        if (CarregaRelacionamentos)
            CarregaRelacionamentos();
        // The read login is filled in by the private server branch of AbreServidor. Granting comes
        // after the update steps, so that the tables they create are already there.
        if (!m_ctx.UsuarioLeitura.isEmpty())
            InstaladorObjetos::ConcedeLeitura(*m_principal, m_ctx.UsuarioLeitura);
        // The updates are finished, so other stations waiting for the lock can go on while this
        // program keeps running.
        m_trava.reset();
        return true;
    } catch (...) {
        // Turns whatever was thrown into one error type, so that the choice of message below needs
        // no separate handlers.
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        // Released before the message is shown, because the dialog may stay open for long and
        // would otherwise keep other stations waiting.
        m_trava.reset();
        if (DBFunc::EhFalhaGrave(e) && m_principal && m_principal->TipoBanco == kBancoServidor)
            return EncerraFalhaGrave(e);
        return Encerra(QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao), int(Dialogos::Icone::Nenhum));
    }
}

// Without a main connection, or with a file database, no lock is made and m_trava stays as it is.
// Callers need not test the type.
void BancoDados::TravaAtualizacaoBanco()
{
    if (m_principal && m_principal->TipoBanco == kBancoServidor)
        m_trava = std::make_unique<TravaAtualizacao>(m_ctx, *m_principal);
}

// Chooses the message by cause and appends the server's own reason, or a fixed text when that is
// blank.
bool BancoDados::EncerraFalhaGrave(const ErroSistema& e)
{
    const QString motivo = e.Descricao.trimmed().isEmpty() ? QStringLiteral("o servidor não informou o motivo")
                                                           : e.Descricao.trimmed();
    // The 57P states are PostgreSQL's operator interventions, such as 57P01 for a shutdown. The
    // connection test wins over the others: 57P01 reports a lost connection, 53100 a full disk,
    // and 53200 falls to the general text.
    const bool conexao = e.Numero == ErroSistema::E_FAIL || e.EstadoSql.startsWith(QLatin1String("57P"));
    const QString texto = (conexao ? QStringLiteral("A conexão com o banco de dados foi perdida durante a "
                                                    "inicialização do sistema.")
                               : e.EstadoSql == QLatin1String("53100")
                               ? QStringLiteral("O servidor do banco de dados ficou sem espaço em disco durante a "
                                                "atualização do banco de dados.")
                               : QStringLiteral("O servidor do banco de dados não conseguiu concluir a "
                                                "atualização do banco de dados."))
        + QStringLiteral("\r\nMotivo: ") + motivo
        + QStringLiteral("\r\n\r\nO programa será encerrado. Resolvido o problema do servidor, abra o sistema "
                         "novamente: a atualização continua de onde parou.");
    // the error has gone to the log of the data-access object
    return Encerra(texto, int(Dialogos::Icone::Critico));
}

// Opens the main database and then its auxiliary one, creating either when missing. The private
// and the external server differ only in how address and login are obtained; from abre onwards
// both share the same path.
bool BancoDados::AbreServidor(const QString& secao)
{
    const QString ini = m_ctx.Caminho(QStringLiteral("Util/Config.ini"));
    auto chave = [&](const char* k) { return ArquivoIni::LeValor(ini, secao, QString::fromLatin1(k)); };
    QString servidor = chave("Servidor");
    const QString banco = chave("Banco");
    QString usuario = chave("Usuario");
    QString senha = chave("Senha");
    QString timeOut = chave("TimeOut");

    // Drops the read login of an earlier attempt, so that an external server does not inherit the
    // one made for the private server.
    m_ctx.UsuarioLeitura.clear();
    m_ctx.SenhaLeitura.clear();
    // Holds a value only for the private server. It must live until the end, because the access to
    // both databases is restricted after they exist.
    std::optional<LoginsLocais> logins;
    if (EhServidorLocal(servidor)) {
        // The embedded default: the program's own server in "Banco de Dados".
        QString erroSenha;
        bool senhaNova = false;
        const QString senhaLocal = SenhaDoServidorLocal(m_ctx, &erroSenha, &senhaNova);
        if (senhaLocal.isEmpty())
            return Encerra(erroSenha, int(Dialogos::Icone::Critico));
        // The object is kept as a member because the server must run for as long as the
        // connections do.
        m_servidorLocal = std::make_unique<ServidorLocal>(m_ctx.Caminho(QStringLiteral("Banco de Dados")), senhaLocal);
        QString erro;
        // The settings file lost the password of a cluster that is still there: the program owns
        // the cluster's files, so it gives the cluster the new password instead of being locked out.
        if (senhaNova && m_servidorLocal->ClusterExiste()) {
            // The reset comes before Inicia: the logins below connect with the new password, which
            // the old cluster does not know yet.
            if (!m_servidorLocal->RedefineSenha(&erro))
                return Encerra(erro, int(Dialogos::Icone::Critico));
            m_ctx.dialogos->Mensagem(
                QStringLiteral("O arquivo %1 não tinha a senha do banco de dados local (foi apagado ou está "
                               "danificado). O acesso ao banco foi refeito com uma senha nova, gravada nesse arquivo.")
                    .arg(QDir::toNativeSeparators(ConfiguracaoInstalacao::Arquivo(m_ctx))),
                Dialogos::Icone::Exclamacao, m_ctx.TituloPrograma);
        }
        // The server must be running before its address is used and its logins are prepared.
        if (!m_servidorLocal->Inicia(&erro))
            return Encerra(QStringLiteral("Não foi possível iniciar o banco de dados local.\r\n") + erro,
                           int(Dialogos::Icone::Critico));
        m_ctx.DescricaoBanco = QStringLiteral("(local)\\") + banco;
        // From here on the address is the socket folder and the port, for example
        // "/dados/sock:5433", in place of the blank or "(local)" setting.
        servidor = m_servidorLocal->PastaSocket() + QLatin1Char(':') + QString::number(m_servidorLocal->Porta());
        // The superuser only makes and repairs the program's logins; the program works as its own.
        logins.emplace(m_ctx, servidor, m_servidorLocal->Superusuario(), senhaLocal);
        // The logins must be ready before their passwords are read and before the main connection
        // is opened with them.
        if (!logins->Prepara(banco, &erro))
            return Encerra(erro, int(Dialogos::Icone::Critico));
        // Replaces any user and password from the settings file, which play no part with the
        // private server.
        usuario = ServidorLocal::LoginPrograma();
        senha = logins->SenhaPrograma();
        m_ctx.UsuarioLeitura = ServidorLocal::LoginLeitura();
        m_ctx.SenhaLeitura = logins->SenhaLeitura();
    } else {
        // Keeps a single backslash between the names: "SRV" and "SRV\" with the database "Loja"
        // both give "SRV\Loja".
        m_ctx.DescricaoBanco = servidor + (servidor.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\"))
            + banco;
        if (senha.isEmpty())
            senha = ConfiguracaoInstalacao::Le(m_ctx, QStringLiteral("SenhaAdministradorPadrao"),
                                               QStringLiteral("durvemont4086"));
        if (usuario.isEmpty())
            usuario = QStringLiteral("sa");
    }
    m_ctx.CaminhoBanco = m_ctx.Caminho(QStringLiteral("Banco de Dados")) + QLatin1Char('/');
    if (timeOut.trimmed().isEmpty())
        timeOut = QStringLiteral("30");
    m_ctx.TimeOutComando = timeOut.toInt();

    // Captures by reference, so the first attempt, the retry and the reopening after creation all
    // use the same address and login.
    auto abre = [&]() {
        return m_principal->AbreConexao(0, false, 1, servidor, banco, usuario, senha, true, 10, m_ctx.TimeOutComando);
    };
    // Result 1 means open and 2 means the database was not found. A 2 is tried once more before
    // the user is offered a new, empty database; other results go straight to the general message
    // below.
    int r = abre();
    if (r == 2)
        r = abre();
    if (r == 2) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Banco de Dados SQLSERVER não localizado!"),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        if (!m_ctx.dialogos->Pergunta(
                QStringLiteral("Deseja criar um Banco de Dados Vazio. Esta operação poderá levar alguns minutos."),
                m_ctx.TituloPrograma))
            return Encerra(QStringLiteral("O programa não pode continuar sem o Banco de Dados. Contate Vendedor ou "
                                          "Suporte Técnico."),
                           int(Dialogos::Icone::Critico));
        // the compatibility goes in below, through the main connection
        if (!m_principal->CriaBanco(0, servidor, banco, usuario, senha, false))
            return Encerra(QStringLiteral("Erro: %1 - %2")
                               .arg(ErroSistema::E_FAIL)
                               .arg(QStringLiteral("Não foi possível criar o banco de dados ") + banco),
                           int(Dialogos::Icone::Nenhum));
        // Ends whatever state the creation left in the object before the normal opening with the
        // new database.
        m_principal->FechaConexao();
        r = abre();
        if (r != 1)
            return Encerra(QStringLiteral("Erro: %1 - %2")
                               .arg(ErroSistema::E_FAIL)
                               .arg(QStringLiteral("Não foi possível abrir o banco de dados ") + banco),
                           int(Dialogos::Icone::Nenhum));
    }
    if (r != 1)
        return Encerra(
            QStringLiteral("Ocorreu algum problema na abertura do banco de dados, não é possivel abrir o sistema."),
            int(Dialogos::Icone::Informacao));
    // Parameter functions receive the context and no connection, so the pointer must be in place
    // before CriaAuxiliar reads or writes the counters.
    m_ctx.DBPrincipal = m_principal.get();
    EsqueceParametros();
    if (!GaranteCompatibilidade(m_ctx, *m_principal))
        return false;

    // the auxiliary database is created under the lock too
    m_principal->LevantaFalhaGrave = true;
    // Without the lock, two stations starting together could both find the auxiliary database
    // missing and both try to create it. InicializaBanco sees the lock held and does not take
    // another.
    TravaAtualizacaoBanco();
    if (!CriaAuxiliar())
        return false;
    // The name must match the one CriaAuxiliar builds, the main name plus "_Aux"; a change to the
    // suffix has to be made in both, and in the list given to Restringe.
    m_auxiliar = std::make_unique<DBFunc>(&m_ctx);
    if (m_auxiliar->AbreConexao(0, false, 1, servidor, banco + QStringLiteral("_Aux"), usuario, senha, true, 10,
                                m_ctx.TimeOutComando)
        != 1) {
        // Discards the connection that did not open, so that later code sees null instead of an
        // unusable object.
        m_auxiliar.reset();
        return Encerra(
            QStringLiteral(
                "Ocorreu algum problema na abertura do banco de dados auxiliar, não é possivel abrir o sistema."),
            int(Dialogos::Icone::Informacao));
    }
    m_ctx.DBAuxiliar = m_auxiliar.get();
    // Runs after both databases exist, and before any update step. An external server has no
    // logins object, and its rights are left to its administrator.
    if (logins) {
        QString erro;
        for (const QString& b : QStringList{banco, banco + QStringLiteral("_Aux")})
            if (!logins->Restringe(b, &erro))
                return Encerra(erro, int(Dialogos::Icone::Critico));
    }
    return GaranteCompatibilidade(m_ctx, *m_auxiliar);
}

// The auxiliary database, created like the main one (same locale) when missing; the counter then
// goes back so the steps of its tables run again.
bool BancoDados::CriaAuxiliar()
{
    DBFunc& db = *m_principal;
    const QString aux = db.BancoDados + QStringLiteral("_Aux");
    // An existing database returns at once, so the counters below are moved back only when the
    // auxiliary database has just been created.
    if (db.RecordCount(QStringLiteral("pg_database"), QStringLiteral("datname = ") + db.LiteralTexto(aux)) > 0)
        return true;
    if (!PodeCriarBanco(m_ctx, db, aux))
        return false;
    bool ok = false;
    {
        // the same locale as the main database; a failed read has been shown and stops here
        const ResultadoBanco<RecordsetPtr> r = db.ConsultaRecordset(
            QStringLiteral("SELECT datlocprovider, daticulocale, datcollate FROM pg_database WHERE datname = ?"),
            {db.BancoDados});
        if (!r)
            return Encerra(QStringLiteral("Ocorreu algum erro na criação do banco de dados auxiliar!"),
                           int(Dialogos::Icone::Informacao));
        // Builds the locale part from the row read: a provider of "i" gives LOCALE plus
        // LOCALE_PROVIDER icu and its ICU_LOCALE, any other gives LOCALE alone. Without a row,
        // only the encoding is set and the server's default locale applies.
        QString extra = QStringLiteral(" ENCODING 'UTF8'");
        if (!r.Valor()->Linhas().isEmpty()) {
            const auto& l = r.Valor()->Linhas().first();
            extra += QStringLiteral(" LOCALE ") + db.LiteralTexto(l.at(2).toString());
            if (l.at(0).toString() == QLatin1String("i"))
                extra += QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE ") + db.LiteralTexto(l.at(1).toString());
        }
        // PostgreSQL accepts an encoding or locale different from the template's only when copying
        // template0, so another template could make this command fail.
        ok = db.ExecutaComando(QStringLiteral("CREATE DATABASE ") + DBFunc::Identificador(aux)
                                   + QStringLiteral(" TEMPLATE template0") + extra,
                               true);
    }
    // its compatibility goes in through the auxiliary connection, once it is open
    if (!ok)
        return Encerra(QStringLiteral("Ocorreu algum erro na criação do banco de dados auxiliar!"),
                       int(Dialogos::Icone::Informacao));
    // A new main database has no CadPar yet and will run all steps anyway. The tests go from table
    // to field to value, so a missing one is never read. If kPassoAuxiliar were 100, a counter of
    // 250 would become 100, while 80 would stay.
    if (db.TabelaExiste(QStringLiteral("CadPar")) && db.CampoExiste(QStringLiteral("CadPar"), QStringLiteral("Ultimo"))
        && LeParametro(m_ctx, QStringLiteral("Ultimo"), QStringLiteral("0"), true).toInt() > kPassoAuxiliar)
        GravaParametro(m_ctx, QStringLiteral("Ultimo"), kPassoAuxiliar);
    // The keys have a counter of their own, so moving back the structure counter alone would leave
    // the new tables without them.
    RebobinaChavesAuxiliar();
    return true;
}

// The keys and indexes of the auxiliary tables come from the keys script: a counter past its
// first step there goes back to just before it, so the new tables get them (the steps of the main
// database in between find theirs and do nothing).
void BancoDados::RebobinaChavesAuxiliar()
{
    DBFunc& db = *m_principal;
    // Marks that no step was found yet. The loop keeps the smallest auxiliary step whatever the
    // order of the catalogue: 40, 12 and 57 give 12.
    int primeiro = -1;
    for (const PassoChave& p : CatalogoChaves::Instancia().Passos())
        if (p.Auxiliar && p.tipo != PassoChave::Tipo::Nenhum && (primeiro < 0 || p.Passo < primeiro))
            primeiro = p.Passo;
    // Nothing to move back when the catalogue has no auxiliary step, or when the main database is
    // too new to have the counter.
    if (primeiro <= 0 || !db.TabelaExiste(QStringLiteral("CadPar"))
        || !db.CampoExiste(QStringLiteral("CadPar"), QStringLiteral("UltChavePriEst")))
        return;
    // The counter holds the last step done. With a first step of 12, a counter of 30 becomes 11 so
    // that 12 runs next; a counter of 11 is left alone. It is never raised.
    if (LeParametro(m_ctx, QStringLiteral("UltChavePriEst"), QStringLiteral("0"), true).toInt() >= primeiro)
        GravaParametro(m_ctx, QStringLiteral("UltChavePriEst"), primeiro - 1);
}

// The file database. The old program's file password has no counterpart: an SQLite file has none.
bool BancoDados::AbreArquivo(const QString& secao, const QString& arquivoIni)
{
    QString pasta = ArquivoIni::LeValor(arquivoIni, secao, QStringLiteral("Servidor"));
    QString banco = ArquivoIni::LeValor(arquivoIni, secao, QStringLiteral("Banco"));
    // Gives forward slashes and one at the end: "C:\Dados" becomes "C:/Dados/". Empty text becomes
    // "/", which is why the test below looks at pasta itself.
    auto barra = [](QString p) {
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
    };
    m_ctx.CaminhoBanco = barra(pasta);
    m_ctx.DescricaoBanco = m_ctx.CaminhoBanco + banco;
    // A missing file leads to two offers in turn: locating it, then creating an empty one.
    // Refusing both ends the start-up.
    if (pasta.isEmpty() || !QFileInfo::exists(m_ctx.DescricaoBanco)) {
        m_ctx.dialogos->Mensagem(QStringLiteral("O programa não consegue localizar seu Banco de Dados. Caso você tenha "
                                                "mudado-o, localize e pressione ABRIR."),
                                 Dialogos::Icone::Nenhum, m_ctx.TituloPrograma);
        // Without the callback the answer is empty, the same as a cancelled choice, and goes on to
        // the offer of a new database.
        const QString escolhido = LocalizaArquivoBanco
            ? LocalizaArquivoBanco(m_ctx.Caminho(QStringLiteral("Banco de Dados")))
            : QString();
        if (!escolhido.isEmpty()) {
            const QFileInfo fi(escolhido);
            // The choice is saved in the section in use, so the next start finds the file without
            // asking.
            ArquivoIni::GravaValor(arquivoIni, secao, QStringLiteral("TipoBanco"), QStringLiteral("1"));
            ArquivoIni::GravaValor(arquivoIni, secao, QStringLiteral("Banco"), fi.fileName());
            ArquivoIni::GravaValor(arquivoIni, secao, QStringLiteral("Servidor"), barra(fi.absolutePath()));
            m_ctx.CaminhoBanco = barra(fi.absolutePath());
            m_ctx.DescricaoBanco = fi.absoluteFilePath();
        } else {
            if (!m_ctx.dialogos->Pergunta(
                    QStringLiteral("Deseja criar um Banco de Dados Vazio. Esta operação poderá levar alguns minutos."),
                    m_ctx.TituloPrograma))
                return Encerra(QStringLiteral("O programa não pode continuar sem o Banco de Dados. Contate Vendedor ou "
                                              "Suporte Técnico."),
                               int(Dialogos::Icone::Critico));
            if (banco.trimmed().isEmpty()) {
                banco = QStringLiteral("QuarlenII.mdb");
                pasta = m_ctx.Caminho(QStringLiteral("Banco de Dados")) + QLatin1Char('/');
                ArquivoIni::GravaValor(arquivoIni, QStringLiteral("Conexao"), QStringLiteral("TipoBanco"),
                                       QStringLiteral("1"));
                ArquivoIni::GravaValor(arquivoIni, QStringLiteral("Conexao"), QStringLiteral("Banco"), banco);
                ArquivoIni::GravaValor(arquivoIni, QStringLiteral("Conexao"), QStringLiteral("Servidor"), pasta);
            }
            m_ctx.CaminhoBanco = barra(pasta);
            m_ctx.DescricaoBanco = m_ctx.CaminhoBanco + banco;
            // For a file database the full path goes in the place of the database name, as it does
            // in the opening below; server, user and password stay empty.
            if (!m_principal->CriaBanco(1, QString(), m_ctx.DescricaoBanco, QString(), QString()))
                return Encerra(QStringLiteral("Erro na criação do banco de dados. Entre em contato com a Yem!"),
                               int(Dialogos::Icone::Informacao));
        }
    }
    // All three ways, configured, located or newly created, meet here with the full path in
    // DescricaoBanco. Any result other than 1 ends the start-up.
    if (m_principal->AbreConexao(1, false, 0, QStringLiteral("Access"), m_ctx.DescricaoBanco, QString(), QString(),
                                 true, 60, 30)
        != 1)
        return Encerra(QStringLiteral("Ocorreu algum problema na abertura do banco de dados (ACCESS)"),
                       int(Dialogos::Icone::Informacao));
    m_ctx.DBPrincipal = m_principal.get();
    // Fixed for the file database; the TimeOut setting is read only by AbreServidor.
    m_ctx.TimeOutComando = 30;
    // Comes after the pointer is set, so that the next parameter read goes to this database and
    // not to values kept from an earlier one.
    EsqueceParametros();
    return true;
}
