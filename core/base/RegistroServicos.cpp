#include "core/base/RegistroServicos.h"

#include "core/base/ErroSistema.h"

QString RegistroServicos::MensagemIndisponivel(const QString& funcao)
{
    return funcao + QStringLiteral(" não está disponível nesta instalação.");
}

void RegistroServicos::Indisponivel(const QString& funcao)
{
    // 438: the old runtime's "object does not support this property or method"
    throw ErroSistema(438, MensagemIndisponivel(funcao), QStringLiteral("RegistroServicos"));
}
