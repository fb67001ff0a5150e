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

QSet<QString>& AvisosDados()
{
    return Contexto().EstadoBiblioteca<AvisosIndisponiveis>().nomes;
}

void ExecutaProcedimento(const QString& nome, const QString& funcao, qint32 NrServ)
{
    DBFunc& db = Banco();
    const bool existe = db.ConsultaValor(
                              QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower(?))"), {nome})
                            .ValorOuLanca()
                            .toBool();
    if (!existe) {
        if (!AvisosDados().contains(nome)) {
            AvisosDados().insert(nome);
            Contexto().AvisaIndisponivel(funcao);
        }
        return;
    }
    db.ConsultaValor(QStringLiteral("SELECT %1(?, ?)").arg(nome), {NrServ, Contexto().NomeUsuario});
}

} // namespace

void ReprogramaSequenciasOS(qint32 NrServ, const QDate& DtEntr, bool Forcar)
{
    if (auto* reprogramacao = Contexto().Servicos().Procura<ReprogramacaoSequenciasOS>()) {
        reprogramacao->ReprogramaSequenciasOS(NrServ, DtEntr, Forcar);
        return;
    }
    // the order goes on to production without it
    LogSistema(Contexto(),
               RegistroServicos::MensagemIndisponivel(ReprogramacaoSequenciasOS::Funcao()) + QStringLiteral(" O.S. ")
                   + QString::number(NrServ) + QStringLiteral(" não reprogramada."));
}

void AtualizaNecessidadesOS(qint32 NrServ)
{
    if (Ligado(QStringLiteral("AutoGeraNecCom")))
        ExecutaProcedimento(QStringLiteral("pAtualizaNecComNrServ"),
                            QStringLiteral("A atualização das necessidades de compra de materiais da O.S."), NrServ);
    if (Ligado(QStringLiteral("AutoGeraNecComServ")))
        ExecutaProcedimento(QStringLiteral("pAtualizaNecComServNrServ"),
                            QStringLiteral("A atualização das necessidades de compra de serviços da O.S."), NrServ);
}

} // namespace ModuloOS::Apoio
