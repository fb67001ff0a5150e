#include "formkit/ModuloTextBox.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/TextoDigitado.h"

#include <QStringBuilder>

// The filter builders. The texts come from users: an item is always one literal (quoted and
// escaped by the data-access object, or a number rewritten from its own digits), so "'", ";--"
// or "\" in an item stay part of the value.
namespace ModuloTextBox {

namespace {

const QString kNega = QStringLiteral("<>");

// A leading "<>" (after blanks) negates the whole list; every "<>" then goes.
bool TiraNegacao(QString& filtro)
{
    if (!RuntimeVB::Trim(filtro).startsWith(kNega))
        return false;
    filtro.remove(kNega);
    return true;
}

QString Junta(const QStringList& condicoes, bool negado)
{
    if (condicoes.isEmpty())
        return QString();
    const QString lista = condicoes.join(QStringLiteral(" OR "));
    if (negado)
        return QStringLiteral(" Not (") % lista % QLatin1Char(')');
    return QLatin1Char('(') % lista % QLatin1Char(')');
}

QString Coluna(const QString& campo, bool crystal)
{
    if (crystal)
        return QLatin1Char('{') % campo % QLatin1Char('}');
    return campo;
}

const DBFunc& BancoFiltro(const ContextoSistema& ctx, const DBFunc* db)
{
    // A caller that gives no data-access object gets the literals of the context's main one.
    return db ? *db : ctx.BancoPrincipal();
}

// A range splits at its first "-"; anything else is one value.
bool PartesFaixa(const QString& item, QString& de, QString& ate)
{
    const int traco = item.indexOf(QLatin1Char('-'));
    if (traco < 0)
        return false;
    de = item.left(traco);
    ate = item.mid(traco + 1);
    return true;
}

} // namespace

QString MontaFiltroTexto(const ContextoSistema& ctx, const QString& Campo, const QString& Filtro, bool Crystal,
                         bool CuringaDepois, bool CuringaAntes, const DBFunc* db, QVariantList* Valores)
{
    if (Crystal)
        Valores = nullptr;
    QString filtro = Filtro;
    const bool negado = TiraNegacao(filtro);
    if (RuntimeVB::Trim(filtro).isEmpty())
        return QString();
    const QString coluna = Coluna(Campo, Crystal);
    const QString curinga = Crystal ? QStringLiteral("*") : QStringLiteral("%");
    const DBFunc* banco = Crystal ? nullptr : &BancoFiltro(ctx, db);
    QStringList condicoes;
    for (QString item : filtro.split(QLatin1Char(';'))) {
        // The server's LIKE takes "\" as its escape; a typed one is meant as itself.
        if (banco && banco->TipoBanco != kBancoArquivo)
            item.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        const QString padrao = (CuringaAntes ? curinga : QString()) % item % (CuringaDepois ? curinga : QString());
        if (Crystal) {
            QString aspas = padrao;
            aspas.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            condicoes << QLatin1Char('(') % coluna % QStringLiteral(" like \"") % aspas % QStringLiteral("\")");
        } else if (Valores) {
            Valores->append(padrao);
            condicoes << QLatin1Char('(') % coluna % QStringLiteral(" like ?)");
        } else {
            condicoes << QLatin1Char('(') % coluna % QStringLiteral(" like ") % banco->LiteralTexto(padrao)
                    % QLatin1Char(')');
        }
    }
    return Junta(condicoes, negado);
}

QString MontaFiltroNumero(const QString& Campo, const QString& Filtro, bool Crystal, QVariantList* Valores)
{
    if (Crystal)
        Valores = nullptr;
    // A bound number keeps its exact digits through the server's numeric type.
    const auto numero = [&](const QString& n) -> QString {
        if (!Valores)
            return n;
        // A pasted negative is parenthesised so that "=-" cannot start a comment; a bound one is not.
        Valores->append(QString(n).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
        return QStringLiteral("?::numeric");
    };
    QString filtro = Filtro;
    const bool negado = TiraNegacao(filtro);
    const QString coluna = Coluna(Campo, Crystal);
    QStringList condicoes;
    for (const QString& item : filtro.split(QLatin1Char(';'))) {
        QString de, ate;
        if (PartesFaixa(item, de, ate)) {
            const QString a = TextoDigitado::NumeroSql(de), b = TextoDigitado::NumeroSql(ate);
            if (!a.isEmpty() && !b.isEmpty()) {
                const QString va = numero(a);
                condicoes << QLatin1Char('(') % coluna % QStringLiteral(">=") % va % QStringLiteral(" AND ") % coluna
                        % QStringLiteral("<=") % numero(b) % QLatin1Char(')');
            }
        } else if (const QString n = TextoDigitado::NumeroSql(item); !n.isEmpty()) {
            condicoes << QLatin1Char('(') % coluna % QLatin1Char('=') % numero(n) % QLatin1Char(')');
        }
    }
    return Junta(condicoes, negado);
}

QString MontaFiltroData(const ContextoSistema& ctx, const QString& Campo, const QString& Filtro, bool Crystal,
                        const DBFunc* db, QVariantList* Valores)
{
    if (Crystal)
        Valores = nullptr;
    const QDate primeiraData(1900, 1, 1);
    const auto data = [&](const QString& texto) -> std::optional<QDateTime> {
        const auto d = TextoDigitado::DataHora(ctx, texto);
        if (!d || d->date() < primeiraData)
            return std::nullopt;
        return d;
    };
    const DBFunc* banco = Crystal ? nullptr : &BancoFiltro(ctx, db);
    const auto literal = [&](const QDateTime& d) -> QString {
        if (Crystal)
            return QStringLiteral(" DateTime(") % d.toString(QStringLiteral("yyyy,MM,dd,HH,mm,ss")) % QLatin1Char(')');
        if (Valores) {
            Valores->append(d);
            return QStringLiteral("?::timestamp");
        }
        return banco->LiteralDataHora(d);
    };
    const QString coluna = Coluna(Campo, Crystal);
    QStringList condicoes;
    for (const QString& item : Filtro.split(QLatin1Char(';'))) {
        QString de, ate;
        if (PartesFaixa(item, de, ate)) {
            const auto a = data(de), b = data(ate);
            if (a && b) {
                const QString la = literal(*a);
                condicoes << QLatin1Char('(') % coluna % QStringLiteral(">=") % la % QStringLiteral(" AND ") % coluna
                        % QStringLiteral("<=") % literal(*b) % QLatin1Char(')');
            }
        } else if (const auto d = data(item)) {
            condicoes << QLatin1Char('(') % coluna % QLatin1Char('=') % literal(*d) % QLatin1Char(')');
        }
    }
    return Junta(condicoes, false);
}

} // namespace ModuloTextBox
