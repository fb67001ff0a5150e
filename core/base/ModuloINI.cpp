/*
 * Thin wrappers over ArquivoIni that keep the old argument order, with the file last, and pass the
 * file first.
 */
#include "core/base/ModuloINI.h"

#include "core/base/ArquivoIni.h"

void GravaIni(const QString& Secao, const QString& Chave, const QString& Valor, const QString& Arquivo)
{
    ArquivoIni::GravaValor(Arquivo, Secao, Chave, Valor);
}

QString LeIni(const QString& Secao, const QString& Chave, const QString& Padrao, const QString& Arquivo)
{
    return ArquivoIni::LeValor(Arquivo, Secao, Chave, Padrao, 128);
}
