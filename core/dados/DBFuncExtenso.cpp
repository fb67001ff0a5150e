// The data-access object's two text services that touch no database.
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

#include <cmath>
#include <cstdint>

namespace {

// Each table is indexed by the digit itself, and its entries end in a space so that words join by
// plain concatenation. An empty entry means the digit adds no word. The accented words are decoded
// with fromUtf8, so this source must stay saved as UTF-8.
const char* const kUnidades[] = {"", "um ", "dois ", "três ", "quatro ", "cinco ", "seis ", "sete ", "oito ", "nove "};
const char* const kDezMais[] = {"dez ",    "onze ",     "doze ",     "treze ",   "quatorze ",
                                "quinze ", "dezeseis ", "dezesete ", "dezoito ", "dezenove "};
// Entry 1 is empty because the units step takes 10 to 19 from kDezMais and skips the tens
// position.
const char* const kDezenas[] = {"",           "",          "vinte ",   "trinta ",  "quarenta ",
                                "cinquenta ", "sessenta ", "setenta ", "oitenta ", "noventa "};
const char* const kCentenas[] = {"",
                                 "cento ",
                                 "duzentos ",
                                 "trezentos ",
                                 "quatrocentos ",
                                 "quinhentos ",
                                 "seiscentos ",
                                 "setecentos ",
                                 "oitocentos ",
                                 "novecentos "};

// The words of a whole number, walking its digits from the units up; each word goes in front.
QString Palavras(qint64 numero, bool comGrupos)
{
    // numero must not be negative: the minus sign's digitValue() is -1, which would then index the
    // word tables. Zero yields an empty string, so callers supply their own word for it.
    const QString s = QString::number(numero);
    const int n = s.size();
    // The digit at a position counted from the right (1 = units); -1 past the left end.
    auto dig = [&](int p) { return p >= 1 && p <= n ? s.at(n - p).digitValue() : -1; };
    // True when a nonzero digit lies to the right of p. It decides whether a group name needs "e "
    // after it: 1005 gives "um mil e cinco ", 1000 just "um mil ".
    auto algumaDireita = [&](int p) {
        for (int i = p - 1; i >= 1; --i)
            if (dig(i) > 0)
                return true;
        return false;
    };
    QString r;
    for (int p = 1; p <= n; ++p) {
        const int d = dig(p);
        // Positions repeat in threes: units, tens, hundreds. For 234 the text grows as "quatro ",
        // "trinta e quatro ", "duzentos e trinta e quatro ".
        switch ((p - 1) % 3) {
        case 0: // units of a group
            if (p >= 4 && comGrupos) {
                // A group of three zeros above the units says nothing: "um milhão", not "um milhão mil".
                const bool grupoZero = d == 0 && dig(p + 1) <= 0 && dig(p + 2) <= 0;
                if (!grupoZero) {
                    // Text goes in from right to left, so the "e " comes first, then the group
                    // name, then the group's own digits further down.
                    if (algumaDireita(p))
                        r.prepend(QStringLiteral("e "));
                    if (p == 4)
                        r.prepend(QStringLiteral("mil "));
                    else if (p == 7)
                        r.prepend(d == 1 ? QStringLiteral("milhão ") : QStringLiteral("milhões "));
                    else
                        r.prepend(d == 1 ? QStringLiteral("bilhão ") : QStringLiteral("bilhões "));
                }
            }
            // With 12, d is 2 and the next digit is 1, so kDezMais[2] gives "doze ". The extra ++p
            // makes the loop resume at the hundreds.
            if (dig(p + 1) == 1) {
                r.prepend(QString::fromUtf8(kDezMais[d]));
                ++p; // the tens are said already
            } else {
                r.prepend(QString::fromUtf8(kUnidades[d]));
            }
            break;
        case 1: // tens
            if (d != 0 && dig(p - 1) != 0)
                r.prepend(QStringLiteral("e "));
            r.prepend(QString::fromUtf8(kDezenas[d]));
            break;
        default: // hundreds
            if (d != 0 && (dig(p - 1) != 0 || dig(p - 2) != 0))
                r.prepend(QStringLiteral("e "));
            // Exactly 100 within a group is "cem "; with anything after it, as in 101, the table's
            // "cento " is used: "cento e um ".
            if (d == 1 && dig(p - 1) == 0 && dig(p - 2) == 0)
                r.prepend(QStringLiteral("cem "));
            else
                r.prepend(QString::fromUtf8(kCentenas[d]));
            break;
        }
    }
    return r;
}

} // namespace

// Splits the value into whole units and hundredths, words each with Palavras and joins them
// according to Tipo. The match is exact and case-sensitive; a Tipo other than "R", "D" or "P"
// gives the bare number. Texts that end in the whole number or the currency name keep their
// trailing space.
QString DBFunc::Extenso(double Valor, const QString& Tipo) const
{
    // This test has to come first: NaN compares false with everything, so it would pass the range
    // check below and reach the integer cast.
    if (!std::isfinite(Valor))
        RuntimeVB::Erro(RuntimeVB::ErroEstouro);
    const bool negativo = Valor < 0;
    const double v = std::fabs(Valor);
    const double parteInteira = std::floor(v);
    if (parteInteira > INT32_MAX)
        RuntimeVB::Erro(RuntimeVB::ErroEstouro);
    qint64 inteiro = static_cast<qint64>(parteInteira);
    // The fraction is rounded, not truncated, because binary doubles fall short: 1.15 - 1 times
    // 100 is slightly under 15, and a plain cast would give 14.
    int centavos = RuntimeVB::CLng((v - parteInteira) * 100.0);
    // 1.999 rounds to 100 hundredths: that is one more unit, not "cem centavos".
    if (centavos >= 100) {
        ++inteiro;
        centavos -= 100;
        // The limit is checked again because the carry can cross it: 2147483647.999 passes the
        // first check and then becomes 2147483648.
        if (inteiro > INT32_MAX)
            RuntimeVB::Erro(RuntimeVB::ErroEstouro);
    }

    const bool moeda = Tipo == QLatin1String("R") || Tipo == QLatin1String("D");
    const QString textoCentavos = centavos != 0 ? Palavras(centavos, false) : QString();
    // No word for zero in the tables: "zero", except an amount of cents only ("cinquenta centavos").
    const QString textoInteiro = inteiro != 0 ? Palavras(inteiro, true) : QStringLiteral("zero ");

    QString r;
    if (moeda) {
        const bool real = Tipo == QLatin1String("R");
        const QString unidade = inteiro == 1 ? (real ? QStringLiteral("real ") : QStringLiteral("dólar "))
                                             : (real ? QStringLiteral("reais ") : QStringLiteral("dólares "));
        if (centavos != 0) {
            const QString fracao = centavos == 1 ? (real ? QStringLiteral("centavo") : QStringLiteral("cent"))
                                                 : (real ? QStringLiteral("centavos") : QStringLiteral("cents"));
            // With no whole units only the cents are said, so 0.50 with "R" gives "cinquenta
            // centavos", while 1.50 gives "um real e cinquenta centavos".
            if (inteiro != 0)
                r = textoInteiro + unidade + QStringLiteral("e ");
            r += textoCentavos + fracao;
        } else {
            r = textoInteiro + unidade;
        }
    } else if (Tipo == QLatin1String("P")) {
        r = textoInteiro;
        if (centavos != 0)
            r += QStringLiteral("vírgula ") + textoCentavos;
        r += QStringLiteral("porcento");
    } else {
        r = textoInteiro;
        if (centavos != 0)
            r += QStringLiteral("vírgula ") + textoCentavos;
    }
    // The sign is judged after rounding: -0.001 has neither units nor hundredths left, so it reads
    // "zero" without "menos".
    if (negativo && (inteiro != 0 || centavos != 0))
        r.prepend(QStringLiteral("menos "));
    return r;
}

QString DBFunc::CalculaIdade(const QDate& DtaNascimento) const
{
    try {
        // Today is read once, so the month and year differences refer to the same date even around
        // midnight.
        const QDate hoje = Contexto().relogio->Hoje();
        if (!DtaNascimento.isValid())
            RuntimeVB::Erro(RuntimeVB::ErroTiposIncompativeis);
        // 29 February has no birthday in a common year: the old date conversion refused it.
        const QDate aniversario(hoje.year(), DtaNascimento.month(), DtaNascimento.day());
        if (!aniversario.isValid())
            RuntimeVB::Erro(RuntimeVB::ErroTiposIncompativeis);
        // Months are counted from this year's birthday and are negative while its month is still
        // ahead. Born in October 1990 and seen in March 2024: -7 months and 34 years, corrected
        // below to 33 years and 5 months.
        qint64 meses = RuntimeVB::DateDiff(QStringLiteral("m"), aniversario, hoje);
        qint64 anos = RuntimeVB::DateDiff(QStringLiteral("yyyy"), DtaNascimento, hoje);
        if (meses < 0) {
            --anos;
            meses += 12;
        }
        const QString textoMeses = QString::number(meses)
            + (meses == 1 ? QStringLiteral(" mês") : QStringLiteral(" meses"));
        // Below one year only the months are given, for example "5 meses".
        if (anos > 0)
            return QString::number(anos) + QStringLiteral(" anos e ") + textoMeses;
        return textoMeses;
    } catch (const ErroSistema& e) {
        // The error number is kept, so callers can still tell errors apart by it; the description
        // gains the method's name as a prefix. Exceptions of other types pass through unchanged.
        throw ErroSistema(e.Numero, QStringLiteral("YemDB.CalculaIdade - ") + e.Descricao,
                          QStringLiteral("YemDB.CalculaIdade"));
    }
}
