#include "serviceorders/modulo/SituacaoOS.h"

#include "core/base/RuntimeVB.h"

namespace {

const char* const kTextos[SituacaoOS::Quantidade] = {"Em Programação", "Em Produção", "Cancelada",
                                                     "Concluida",      "Manutenção",  "Em Espera"};

} // namespace

int SituacaoOS::De(const QVariant& valor)
{
    return !valor.isValid() || RuntimeVB::IsNull(valor) ? EmProgramacao : RuntimeVB::CLng(valor);
}

QString SituacaoOS::Texto(int valor)
{
    return Valida(valor) ? QString::fromUtf8(kTextos[valor]) : QString();
}

QString SituacaoOS::TextoOuSem(const QVariant& valor)
{
    if (!valor.isValid() || RuntimeVB::IsNull(valor))
        return QStringLiteral("Sem Situação");
    const int v = RuntimeVB::CLng(valor);
    return Valida(v) ? Texto(v) : QStringLiteral("Sem Situação");
}

QString SituacaoOS::TextoRelatorio(int valor)
{
    return valor == Manutencao ? QStringLiteral("O.S. Manutenção") : Texto(valor);
}

QStringList SituacaoOS::Textos(std::initializer_list<int> valores)
{
    QStringList t;
    for (int v : valores)
        t << Texto(v);
    return t;
}

QString SituacaoOS::CaseSql(const QString& coluna)
{
    QString sql = QStringLiteral("CASE ") + coluna;
    for (int v = EmProgramacao; v <= EmEspera; ++v)
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(v).arg(TextoRelatorio(v));
    return sql + QStringLiteral(" END");
}

SituacaoOS::Acao SituacaoOS::AcaoDaMudanca(int antiga, int nova)
{
    // In the editor's order: conclusion, leaving conclusion, into production, cancellation;
    // a later one replaces an earlier one (a concluded order put into production returns to
    // production rather than being only reopened).
    Acao acao = Acao::Nenhuma;
    if (ExigeConcluiOS(antiga, nova))
        acao = Acao::Conclui;
    if (antiga == Concluida && nova != Concluida)
        acao = (nova == EmProgramacao || nova == EmProducao) ? Acao::Reabre
            : nova == Cancelada                              ? Acao::Cancela
                                                             : Acao::Nenhuma;
    if (EntraEmProducao(antiga, nova))
        acao = Acao::VoltaPraProducao;
    if (Cancela(antiga, nova))
        acao = Acao::Cancela;
    return acao;
}

bool SituacaoOS::MudancaEmMassaPermitida(int nova, int antiga, bool MudarOSProgramacao)
{
    if (antiga != EmProgramacao && antiga != EmProducao && antiga != Manutencao && antiga != EmEspera)
        return false;
    switch (nova) {
    case EmProgramacao: return antiga == EmEspera || (antiga == EmProducao && MudarOSProgramacao);
    case EmProducao: return antiga != EmProducao;
    case Cancelada: return true;
    case EmEspera: return antiga != EmProducao || MudarOSProgramacao;
    default: return false;
    }
}
