#include "masterdata/auxiliares/TipoStatusOrc.h"

QString TipoStatusOrc::Texto(int tipo)
{
    switch (tipo) {
    case Desenvolvimento: return QStringLiteral("Desenvolvimento");
    case Aprovado: return QStringLiteral("Aprovado");
    case Reprovado: return QStringLiteral("Reprovado");
    case Enviado: return QStringLiteral("Enviado");
    case EmEspera: return QStringLiteral("Em Espera");
    case Cancelado: return QStringLiteral("Cancelado");
    default: return QString();
    }
}

QString TipoStatusOrc::NomeMensagem(int tipo)
{
    return tipo == EmEspera ? QStringLiteral("Em espera") : Texto(tipo);
}

QString TipoStatusOrc::RecusaAlteracao(int tipoSalvo)
{
    switch (tipoSalvo) {
    case Enviado: return QStringLiteral("Não é possivel alterar um orçamento enviado, gere uma revisão.");
    case Aprovado:
        return QStringLiteral("Não é possivel alterar um orçamento Aprovado, só é possivel duplicar, ou gerar pedido.");
    default: return QString();
    }
}

TipoStatusOrc::Transicao TipoStatusOrc::TransicaoDaMudanca(int antes, int depois)
{
    if (antes == depois)
        return Transicao::Nenhuma;
    switch (depois) {
    case Aprovado: return Transicao::Aprova;
    case Enviado: return Transicao::MarcaEnviado;
    case Reprovado: return Transicao::Reprova;
    case Cancelado: return Transicao::Cancela;
    default: return Transicao::Nenhuma;
    }
}
