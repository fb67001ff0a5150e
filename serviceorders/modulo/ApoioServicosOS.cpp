/*
 * Runs two follow-up steps of an order, rescheduling and the refresh of purchase needs, and lets
 * the caller go on when their provider is absent. Rescheduling goes to a registered service, or
 * leaves a log entry when none is found. The purchase needs are server procedures, switched on by
 * settings and looked up in the catalogue before each call; an absent one is announced to the
 * user.
 */
#include "serviceorders/modulo/ApoioServicosOS.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroServicos.h"
#include "core/dados/DBFunc.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ApoioModuloOS.h"

#include <QSet>

namespace ModuloOS::Apoio {

namespace {

// The functions already said to be missing in this login.
struct AvisosIndisponiveis {
    QSet<QString> nomes;
};

QSet<QString>& AvisosDados(ContextoSistema& ctx)
{
    return ctx.EstadoBiblioteca<AvisosIndisponiveis>().nomes;
}

void ExecutaProcedimento(ContextoSistema& ctx, const QString& nome, const QString& funcao, qint32 NrServ)
{
    DBFunc& db = Banco(ctx);
    // The name is lowered because PostgreSQL folds the unquoted call below the same way:
    // pAtualizaNecComNrServ is found as patualizaneccomnrserv. Only the name is compared, not the
    // schema or arguments.
    const bool existe = db.ConsultaValor(
                              QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower(?))"), {nome})
                            .ValorOuLanca()
                            .toBool();
    if (!existe) {
        // Keyed by procedure name, so the notice about materials does not silence the one about
        // services.
        if (!AvisosDados(ctx).contains(nome)) {
            AvisosDados(ctx).insert(nome);
            ctx.AvisaIndisponivel(funcao);
        }
        return;
    }
    db.ConsultaValor(QStringLiteral("SELECT %1(?, ?)").arg(nome), {NrServ, ctx.NomeUsuario});
}

} // namespace

void ReprogramaSequenciasOS(ContextoSistema& ctx, qint32 NrServ, const QDate& DtEntr, bool Forcar)
{
    if (auto* reprogramacao = ctx.Servicos().Procura<ReprogramacaoSequenciasOS>()) {
        reprogramacao->ReprogramaSequenciasOS(NrServ, DtEntr, Forcar);
        return;
    }
    // the order goes on to production without it
    LogSistema(ctx,
               RegistroServicos::MensagemIndisponivel(ReprogramacaoSequenciasOS::Funcao()) + QStringLiteral(" O.S. ")
                   + QString::number(NrServ) + QStringLiteral(" não reprogramada."));
}

void AtualizaNecessidadesOS(ContextoSistema& ctx, qint32 NrServ)
{
    // The two settings are independent: each defaults to "0", which skips its procedure without
    // even the catalogue look-up.
    if (Ligado(ctx, QStringLiteral("AutoGeraNecCom")))
        ExecutaProcedimento(ctx, QStringLiteral("pAtualizaNecComNrServ"),
                            QStringLiteral("A atualização das necessidades de compra de materiais da O.S."), NrServ);
    if (Ligado(ctx, QStringLiteral("AutoGeraNecComServ")))
        ExecutaProcedimento(ctx, QStringLiteral("pAtualizaNecComServNrServ"),
                            QStringLiteral("A atualização das necessidades de compra de serviços da O.S."), NrServ);
}

} // namespace ModuloOS::Apoio
