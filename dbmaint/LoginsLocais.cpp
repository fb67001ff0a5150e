/*
 * Readies a local PostgreSQL server for two logins, one for the program and one for reading.
 * Prepara gets both passwords from the settings, creating and saving those that are missing, then
 * enters as the superuser to create or realign the two roles and hands the main database and its
 * _Aux companion to the program's login through TransfereBanco. Restringe is a separate step, run
 * per database, that takes the creation of large objects away from PUBLIC; it names both logins,
 * so they must exist by then. Failures come back as false with a Portuguese message in erro.
 */
#include "dbmaint/LoginsLocais.h"

#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/ServidorLocal.h"

#include <QDir>

namespace {
// The settings keys of the two passwords. Under a changed key SenhaGuardada finds nothing and
// makes a new password, which Prepara then sets on the existing role, so whatever still holds the
// old one can no longer log in with it.
const QString kChaveSenhaPrograma = QStringLiteral("SenhaLoginLocal");
const QString kChaveSenhaLeitura = QStringLiteral("SenhaLeituraLocal");

// Both values go into one arg call, which fills the places in a single pass; chained calls would
// treat a "%1" or "%2" inside the first inserted text as a place to fill.
QString Falha(const QString& oQue, const ErroSistema& e)
{
    return QStringLiteral("Não foi possível %1 no banco de dados local:\r\n%2").arg(oQue, e.Descricao);
}

// Everything in the database's own schemas that another role owns passes to dono; what an
// extension or another object carries with it (an owned sequence, an array type) follows its
// owner. One statement, so a failure leaves nothing half done.
const char* const kTransfereObjetos = R"SQL(
DO $vk$
DECLARE
    dono constant text := %1;
    r record;
BEGIN
    FOR r IN
        SELECT n.oid, n.nspname FROM pg_catalog.pg_namespace n
        WHERE n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\_%'
          AND n.nspowner NOT IN (dono::regrole, 'pg_database_owner'::regrole)
          AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_namespace'::regclass
                          AND d.objid = n.oid AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER SCHEMA %I OWNER TO %I', r.nspname, dono);
    END LOOP;
    FOR r IN
        SELECT c.oid::regclass AS nome, c.relkind FROM pg_catalog.pg_class c
        JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\_%'
          AND c.relkind IN ('r','p','v','m','f','S') AND c.relowner <> dono::regrole
          AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_class'::regclass
                          AND d.objid = c.oid AND d.deptype IN ('e','a','i'))
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I',
                       CASE r.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW'
                                      WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'f' THEN 'FOREIGN TABLE'
                                      ELSE 'TABLE' END,
                       r.nome, dono);
    END LOOP;
    FOR r IN
        SELECT p.oid::regprocedure AS nome FROM pg_catalog.pg_proc p
        JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
        WHERE n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\_%'
          AND p.proowner <> dono::regrole
          AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_proc'::regclass
                          AND d.objid = p.oid AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER ROUTINE %s OWNER TO %I', r.nome, dono);
    END LOOP;
    FOR r IN
        SELECT t.oid::regtype AS nome, t.typtype FROM pg_catalog.pg_type t
        JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace
        WHERE n.nspname <> 'information_schema' AND n.nspname NOT LIKE 'pg\_%'
          AND t.typowner <> dono::regrole
          AND (t.typtype IN ('d','e','r')
               OR t.typtype = 'c' AND (SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid = t.typrelid) = 'c')
          AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_type'::regclass
                          AND d.objid = t.oid AND d.deptype IN ('e','i'))
    LOOP
        EXECUTE format('ALTER %s %s OWNER TO %I', CASE r.typtype WHEN 'd' THEN 'DOMAIN' ELSE 'TYPE' END,
                       r.nome, dono);
    END LOOP;
END
$vk$)SQL";

// The functions that make a large object, per database; the program's login keeps them (the
// server's file import stays the superuser's, as the server has it).
const char* const kFuncoesObjetoGrande
    = "pg_catalog.lo_creat(integer), pg_catalog.lo_create(oid), pg_catalog.lo_from_bytea(oid, bytea)";
} // namespace

// Only stores what it is given; no connection is made here. Prepara, TransfereBanco and Restringe
// each open their own with these superuser credentials.
LoginsLocais::LoginsLocais(ContextoSistema& ctx, QString servidor, QString superusuario, QString senhaSuperusuario)
    : m_ctx(ctx), m_servidor(std::move(servidor)), m_superusuario(std::move(superusuario)),
      m_senhaSuperusuario(std::move(senhaSuperusuario))
{}

// Gives the password kept under chave, making and saving one at first use. An empty result means
// failure, with the reason in erro, which must not be null. nova is optional.
QString LoginsLocais::SenhaGuardada(ContextoSistema& ctx, const QString& chave, QString* erro, bool* nova)
{
    QString senha = ConfiguracaoInstalacao::Le(ctx, chave, QString());
    // Set before anything is generated, so it tells whether the settings lacked a password, and it
    // stays true when saving the new one then fails.
    if (nova)
        *nova = senha.isEmpty();
    if (senha.isEmpty()) {
        senha = ServidorLocal::GeraSenha();
        // Reading the value back catches a write that reports success but does not last. Without
        // this a role would get a password that the next start cannot find.
        if (!ConfiguracaoInstalacao::Grava(ctx, chave, senha)
            || ConfiguracaoInstalacao::Le(ctx, chave, QString()) != senha) {
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1. O banco de dados local não será "
                                   "usado sem guardar as senhas do seu acesso: permita a gravação nesse "
                                   "arquivo e na sua pasta e inicie o sistema de novo.")
                        .arg(QDir::toNativeSeparators(ConfiguracaoInstalacao::Arquivo(ctx)));
            return QString();
        }
    }
    return senha;
}

// Can be run again at each start: existing roles are altered rather than created, and databases
// already handed over are left as they are. It stops at the first failure, and steps already done
// stay done; the next call goes through them again.
bool LoginsLocais::Prepara(const QString& banco, QString* erro)
{
    // Both passwords are settled before the server is touched, so no role is changed when either
    // of them cannot be saved.
    m_senhaPrograma = SenhaGuardada(m_ctx, kChaveSenhaPrograma, erro);
    if (m_senhaPrograma.isEmpty())
        return false;
    m_senhaLeitura = SenhaGuardada(m_ctx, kChaveSenhaLeitura, erro);
    if (m_senhaLeitura.isEmpty())
        return false;
    // Roles belong to the whole server and not to one database, so the connection goes to the
    // postgres database, which does not depend on banco existing yet.
    DBFunc adm(&m_ctx);
    if (adm.AbreConexao(0, false, 1, m_servidor, QStringLiteral("postgres"), m_superusuario, m_senhaSuperusuario,
                        true, 10, 60)
        != 1) {
        *erro = QStringLiteral("Não foi possível entrar no banco de dados local como seu administrador.");
        return false;
    }
    // The passwords are letters and digits (GeraSenha) or what the settings file held; each goes
    // in as a literal, the only form the server takes for it.
    struct Login {
        QString nome, senha, atributos;
    };
    // Each attribute is spelled out, also the negative ones, because ALTER ROLE leaves unnamed
    // attributes as they were; a role that had gained SUPERUSER loses it here. The two lists
    // differ in CREATEDB, which only the program's login has, and in INHERIT.
    const Login logins[] = {
        {ServidorLocal::LoginPrograma(), m_senhaPrograma,
         QStringLiteral("LOGIN NOSUPERUSER NOCREATEROLE CREATEDB NOREPLICATION NOBYPASSRLS INHERIT")},
        {ServidorLocal::LoginLeitura(), m_senhaLeitura,
         QStringLiteral("LOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS NOINHERIT")},
    };
    for (const Login& l : logins) {
        // The name is a bound value here, but in the role statement it has to be a quoted
        // identifier, since the server takes no parameters there.
        const ResultadoBanco<QVariant> existe
            = adm.ConsultaValor(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_roles WHERE rolname = ?"),
                                {l.nome}, false);
        if (!existe) {
            *erro = Falha(QStringLiteral("ler os usuários"), existe.Erro());
            return false;
        }
        // A count of 1 gives ALTER ROLE, 0 gives CREATE ROLE. The password is part of both forms,
        // so the role ends up matching the settings even if it was changed on the server in
        // between.
        const QString texto = (existe.Valor().toInt() > 0 ? QStringLiteral("ALTER ROLE ") : QStringLiteral("CREATE ROLE "))
            + DBFunc::Identificador(l.nome) + QLatin1Char(' ') + l.atributos + QStringLiteral(" PASSWORD ")
            + adm.LiteralTexto(l.senha);
        const ResultadoBanco<int> r = adm.ExecutaInstrucao(texto, {}, false);
        if (!r) {
            *erro = Falha(QStringLiteral("preparar o usuário ") + l.nome, r.Erro());
            return false;
        }
    }
    // The reader belongs to no role: it can take on no other's rights.
    const ResultadoBanco<RecordsetPtr> grupos = adm.ConsultaRecordset(
        QStringLiteral("SELECT g.rolname::text FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON "
                       "g.oid = m.roleid JOIN pg_catalog.pg_roles u ON u.oid = m.member WHERE u.rolname = ?"),
        {ServidorLocal::LoginLeitura()}, false);
    if (!grupos) {
        *erro = Falha(QStringLiteral("ler os usuários"), grupos.Erro());
        return false;
    }
    // One REVOKE per row: a reader that belongs to two roles gets two statements, and one that
    // belongs to none skips the loop.
    for (const auto& l : grupos.Valor()->Linhas()) {
        const ResultadoBanco<int> r = adm.ExecutaInstrucao(QStringLiteral("REVOKE %1 FROM %2")
                                                               .arg(DBFunc::Identificador(l.at(0).toString()),
                                                                    DBFunc::Identificador(ServidorLocal::LoginLeitura())),
                                                           {}, false);
        if (!r) {
            *erro = Falha(QStringLiteral("preparar o usuário ") + ServidorLocal::LoginLeitura(), r.Erro());
            return false;
        }
    }
    adm.FechaConexao();
    // Comes after the roles are made, because the transfer casts the program's login to regrole,
    // which fails for an unknown role. With banco "Loja" the names are "Loja" and "Loja_Aux"; a
    // failure on the first leaves the second untried.
    for (const QString& b : QStringList{banco, banco + QStringLiteral("_Aux")})
        if (!TransfereBanco(b, erro))
            return false;
    return true;
}

// A database of an installation made before the program had its own login: its objects, then
// the database itself, pass to that login. The owner is changed last, so an interrupted pass is
// done again at the next start.
bool LoginsLocais::TransfereBanco(const QString& banco, QString* erro)
{
    DBFunc adm(&m_ctx);
    if (adm.AbreConexao(0, false, 1, m_servidor, QStringLiteral("postgres"), m_superusuario, m_senhaSuperusuario,
                        true, 10, 60)
        != 1) {
        *erro = QStringLiteral("Não foi possível entrar no banco de dados local como seu administrador.");
        return false;
    }
    // The owner of the database tells whether the transfer is still to be done. A failed query is
    // an error, while a query without a row gives a null value, which means that the database does
    // not exist.
    const ResultadoBanco<QVariant> dono = adm.ConsultaValor(
        QStringLiteral("SELECT pg_catalog.pg_get_userbyid(datdba)::text FROM pg_catalog.pg_database WHERE datname = ?"),
        {banco}, false);
    if (!dono) {
        *erro = Falha(QStringLiteral("ler o banco ") + banco, dono.Erro());
        return false;
    }
    if (dono.Valor().isNull() || dono.Valor().toString() == ServidorLocal::LoginPrograma())
        return true; // missing (the start-up makes it) or already the program's
    adm.FechaConexao();
    {
        // Schemas, tables, routines and types can be altered only from inside their own database,
        // so this step needs a connection to banco itself.
        DBFunc noBanco(&m_ctx);
        if (noBanco.AbreConexao(0, false, 1, m_servidor, banco, m_superusuario, m_senhaSuperusuario, true, 10, 600)
            != 1) {
            *erro = QStringLiteral("Não foi possível abrir o banco de dados local %1 como seu administrador.").arg(banco);
            return false;
        }
        const ResultadoBanco<int> r = noBanco.ExecutaInstrucao(
            QString::fromLatin1(kTransfereObjetos).arg(noBanco.LiteralTexto(ServidorLocal::LoginPrograma())), {}, false);
        if (!r) {
            *erro = Falha(QStringLiteral("passar ao usuário do programa os objetos do banco ") + banco, r.Erro());
            return false;
        }
    }
    if (adm.AbreConexao(0, false, 1, m_servidor, QStringLiteral("postgres"), m_superusuario, m_senhaSuperusuario,
                        true, 10, 60)
        != 1) {
        *erro = QStringLiteral("Não foi possível entrar no banco de dados local como seu administrador.");
        return false;
    }
    // Reached only when the block above succeeded. From here on the owner check at the top ends
    // the function early, so objects that another role creates later in this database are not
    // passed on by further calls.
    const ResultadoBanco<int> r = adm.ExecutaInstrucao(QStringLiteral("ALTER DATABASE %1 OWNER TO %2")
                                                           .arg(DBFunc::Identificador(banco),
                                                                DBFunc::Identificador(ServidorLocal::LoginPrograma())),
                                                       {}, false);
    if (!r) {
        *erro = Falha(QStringLiteral("passar ao usuário do programa o banco ") + banco, r.Erro());
        return false;
    }
    return true;
}

// Acts on the one database it is given. Rights on functions are kept per database, so the _Aux
// database is not covered by a call for the main one.
bool LoginsLocais::Restringe(const QString& banco, QString* erro)
{
    DBFunc adm(&m_ctx);
    if (adm.AbreConexao(0, false, 1, m_servidor, banco, m_superusuario, m_senhaSuperusuario, true, 10, 60) != 1) {
        *erro = QStringLiteral("Não foi possível abrir o banco de dados local %1 como seu administrador.").arg(banco);
        return false;
    }
    const ResultadoBanco<bool> r
        = FechaObjetosGrandes(adm, ServidorLocal::LoginLeitura(), ServidorLocal::LoginPrograma());
    // Tests for an error and not for the value: a result of false, meaning that nothing had to be
    // changed, also counts as success.
    if (!r) {
        *erro = Falha(QStringLiteral("restringir os direitos do banco ") + banco, r.Erro());
        return false;
    }
    return true;
}

// Has three outcomes: an error, false when leitor already lacks the right and nothing is done, and
// true when the rights were changed. adm must be connected to the database concerned, with a login
// that may change rights on the system's functions.
ResultadoBanco<bool> LoginsLocais::FechaObjetosGrandes(DBFunc& adm, const QString& leitor, const QString& programa)
{
    // lo_create stands for all three functions, which are revoked together below. The check also
    // counts rights that reach leitor through PUBLIC, which is how the server grants them by
    // default.
    const ResultadoBanco<QVariant> pode = adm.ConsultaValor(
        QStringLiteral("SELECT pg_catalog.has_function_privilege(?, 'pg_catalog.lo_create(oid)', 'EXECUTE')"), {leitor},
        false);
    if (!pode)
        return pode.Erro();
    if (!pode.Valor().toBool())
        return false;
    const QString funcoes = QString::fromLatin1(kFuncoesObjetoGrande);
    // Revoking from PUBLIC takes the right from the program's login as well, hence the GRANT that
    // follows. Owning the database would not give it back, as these functions belong to the system
    // catalog. Both uses of %1 receive the same function list.
    const ResultadoBanco<int> r = adm.ExecutaInstrucao(
        QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC;\nGRANT EXECUTE ON FUNCTION %1 TO %2")
            .arg(funcoes, DBFunc::Identificador(programa)),
        {}, false);
    if (!r)
        return r.Erro();
    return true;
}
