/*
 * Copies municipality rows from a second PostgreSQL database into the local CadMunNfe, adding the
 * ones it lacks and leaving existing rows as they are. ImportaMunicipios reads the connection
 * settings, opens the remote connection, loads the chosen rows in one query, and then tests and
 * inserts them one by one through the local data-access object. Status shows the number of rows
 * still to go.
 */
#include "dbmaint/ImportacaoMunicipios.h"

#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

const QString ImportacaoMunicipios::kChaveServidor = QStringLiteral("MunicipiosServidor");
const QString ImportacaoMunicipios::kChaveBanco = QStringLiteral("MunicipiosBanco");
const QString ImportacaoMunicipios::kChaveUsuario = QStringLiteral("MunicipiosUsuario");
const QString ImportacaoMunicipios::kChaveSenha = QStringLiteral("MunicipiosSenha");

namespace {
// Both the remote SELECT and the local insert are built from this list, so each name must exist as
// a column in both tables.
const char* const kColunas[] = {"nomecidade", "NomeUF",      "CodCidade", "coduf",
                                "SiglaUF",    "CodEstadual", "CodPais",   "DesPais"};

void Status(ContextoSistema& ctx, const QString& texto)
{
    // The progress object is optional; without one the import runs silently.
    if (ctx.progresso) {
        ctx.progresso->DefineTexto(texto);
        ctx.progresso->Processa();
    }
}
} // namespace

bool ImportacaoMunicipios::ImportaMunicipios(ContextoSistema& ctx, DBFunc& local, bool SomenteExterior)
{
    const QString servidor = ConfiguracaoInstalacao::Le(ctx, kChaveServidor, QString()).trimmed();
    if (servidor.isEmpty()) {
        LogSistema(ctx,
                   QStringLiteral("Importação de municípios não realizada: o banco de Estados/Cidades não está "
                                  "configurado (")
                       + kChaveServidor + QStringLiteral(" em Util/Instalacao.ini)."));
        return false;
    }
    DBFunc remoto(&ctx);
    if (remoto.AbreConexao(0, false, 1, servidor, ConfiguracaoInstalacao::Le(ctx, kChaveBanco, QString()),
                           ConfiguracaoInstalacao::Le(ctx, kChaveUsuario, QString()),
                           ConfiguracaoInstalacao::Le(ctx, kChaveSenha, QString()), true, 60, 30)
        != 1) {
        ctx.dialogos->Mensagem(QStringLiteral("Erro na conexão com o banco de Estados/Cidades!"),
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return false;
    }

    QStringList colunas;
    for (const char* c : kColunas)
        colunas << QString::fromLatin1(c);
    // siglauf is compared in lower case, so "EX" counts as foreign. A row with a null siglauf
    // satisfies neither condition and is copied by neither kind of run.
    const RecordsetPtr origem = remoto.CarregaRecordset(
        QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "))
        + QStringLiteral(" FROM CadMunNfe WHERE lower(siglauf) ")
        + (SomenteExterior ? QStringLiteral("= 'ex'") : QStringLiteral("<> 'ex'")));
    if (!origem)
        return false; // the data-access object has shown the error

    // One transaction on the server database: other workstations see none or all of the rows.
    const bool transacao = local.TipoBanco == kBancoServidor;
    try {
        if (transacao)
            local.BenginTrans();
        int restantes = origem->RecordCount();
        if (restantes > 0) {
            Status(ctx, QString::number(restantes));
            // Nulls match nulls, so a second run finds the rows of the first.
            const QString mesmo = transacao ? QStringLiteral(" IS NOT DISTINCT FROM ") : QStringLiteral(" IS ");
            // Builds one comparison per key column. A plain "=" yields null when both sides are
            // null, so such a row would look new each time and be inserted again.
            auto igual = [&](const char* coluna) -> QString {
                const QVariant v = origem->Value(QString::fromLatin1(coluna));
                return QString::fromLatin1(coluna) + mesmo
                    + (v.isNull() ? QStringLiteral("NULL") : local.LiteralTexto(RuntimeVB::TextoDe(v)));
            };
            for (origem->MoveFirst(); !origem->Eof(); origem->MoveNext()) {
                const QString filtro = igual("DesPais") + QStringLiteral(" AND ") + igual("CodCidade")
                    + QStringLiteral(" AND ") + igual("nomecidade");
                // Rows inserted earlier in this run are found too, so a key repeated in the source
                // is copied once. The other columns of a matching row are not compared.
                if (!local.RecordExists(QStringLiteral("CadMunNfe"), filtro)) {
                    // The field list belongs to the data-access object and must be emptied before
                    // the next row's values are added.
                    local.RemoveAll();
                    for (const QString& c : colunas)
                        local.Add(c, origem->Value(c));
                    local.Insert(QStringLiteral("CadMunNfe"));
                }
                // With 3 rows the text goes 3, 2, 1, 0 and is then cleared.
                Status(ctx, QString::number(--restantes));
            }
            Status(ctx, QString());
        }
        if (transacao)
            local.CommitTrans();
    } catch (...) {
        // The error is taken out of the exception before the rollback, so the message shows the
        // cause and not what the rollback did.
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        local.RollBackTrans();
        ctx.dialogos->Mensagem(QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao), Dialogos::Icone::Nenhum,
                               ctx.TituloPrograma);
        return false;
    }
    return true;
}
