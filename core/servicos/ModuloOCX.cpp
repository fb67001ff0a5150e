/*
 * Tests whether a shared library can be loaded at run time, and warns the user when the one for
 * charts cannot.
 */
#include "core/servicos/ModuloOCX.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"

#include <QLibrary>

bool VerificaBiblioteca(const ContextoSistema& ctx, const QString& Biblioteca)
{
    try {
        // With the version given, QLibrary on Linux looks for a name such as libQt6Charts.so.6, so
        // the unversioned link of a development package is not needed. A failed load comes back as
        // false, without an exception.
        QLibrary biblioteca(Biblioteca, 6);
        const bool ok = biblioteca.load();
        // Unloading does not take the library out of a program that links it already.
        if (ok)
            biblioteca.unload();
        return ok;
    } catch (...) {
        TrataErro(ctx, QStringLiteral("VerificaBiblioteca = ") + Biblioteca);
        return false;
    }
}

bool VerificaOCXGrafico(ContextoSistema& ctx)
{
    if (VerificaBiblioteca(ctx, QString::fromLatin1(kBibliotecaGraficos)))
        return true;
    ctx.dialogos->Mensagem(QStringLiteral("A biblioteca de gráficos (Qt Charts) não está instalada nesta estação. "
                                          "Instale o pacote libqt6charts6 para usar os gráficos."),
                           Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
    return false;
}
