/*
 * Start-up check that stops at its first failure, so the user sees at most one message per run. It
 * reads a per-user permission first and returns early when that is set. Otherwise it tests the
 * short date format and then the decimal symbol of the default locale, reporting through the
 * dialogs of the context, which must be set by then.
 */
#include "core/ConfiguracaoRegional.h"

#include "core/ConfiguracaoUsuario.h"
#include "core/ContextoSistema.h"
#include "core/Dialogos.h"

#include <QLocale>

bool VerificaConfiguracaoRegional(ContextoSistema& ctx)
{
    bool numero = false;
    // The value goes through text, so a stored number or a string both work: "1" and "-1" permit,
    // while "0", empty text or a word leave the checks on.
    const double permitir = ConfiguracaoUsuario::Le(ctx.TituloPrograma, QStringLiteral("ConfiguracaoRegional"),
                                                    QStringLiteral("PermitirOutras"), 0)
                                .toString()
                                .trimmed()
                                .toDouble(&numero);
    if (numero && permitir != 0)
        return true;

    const QLocale local;
    const QString data = local.dateFormat(QLocale::ShortFormat);
    // The format letters come in mixed case, so "dd/MM/yyyy" is compared as "DD/MM/YYYY". A mixed
    // form such as "d/MM/yyyy" matches none of the four and is refused.
    const QString emCapitais = data.toUpper();
    if (emCapitais != QLatin1String("DD/MM/YYYY") && emCapitais != QLatin1String("DD/MM/YY")
        && emCapitais != QLatin1String("D/M/YY") && emCapitais != QLatin1String("D/M/YYYY")) {
        ctx.dialogos->Mensagem(QStringLiteral("Formato da data incorreto nas configurações regionais. Esta "
                                              "inicialização será abortada.\r\n")
                                   + data,
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return false;
    }
    const QString decimal = local.decimalPoint();
    if (decimal != QLatin1String(",")) {
        ctx.dialogos->Mensagem(QStringLiteral("Símbolo decimal incorreto nas configurações regionais. Esta "
                                              "inicialização será abortada.\r\nSímbolo decimal: ")
                                   + decimal,
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return false;
    }
    return true;
}
