#include "core/base/vbscript/LexicoVB.h"

#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/ErroVB.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <type_traits>

namespace {

bool EhLetra(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool EhDigitoFonte(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool EhBrancoFonte(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0);
}

// A date literal: #m/d/yyyy#, #yyyy-mm-dd#, with or without a time, or a time alone.
ValorVB LiteralData(const QString& t, int linha)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})[/-](\d{1,2})[/-](\d{1,4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty()))
        throw ErroVB(ErroVB::ErroSintaxe, QString(), linha);
    double serial = 0;
    if (!m.captured(1).isEmpty()) {
        int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
        int ano, mes, dia;
        if (m.captured(1).size() == 4) { // yyyy-mm-dd
            ano = a, mes = b, dia = c;
        } else { // m/d/y
            mes = a, dia = b, ano = c;
            if (m.captured(3).size() <= 2)
                ano += ano < 30 ? 2000 : 1900;
        }
        const QDate d(ano, mes, dia);
        if (!d.isValid())
            throw ErroVB(ErroVB::ErroSintaxe, QString(), linha);
        serial = RuntimeVB::SerialDaData(QDateTime(d, QTime(0, 0)));
    }
    if (!m.captured(4).isEmpty()) {
        int h = m.captured(4).toInt();
        const int n = m.captured(5).toInt(), s = m.captured(6).toInt();
        const QString ampm = m.captured(7).toLower();
        if (ampm == QLatin1String("pm") && h < 12)
            h += 12;
        if (ampm == QLatin1String("am") && h == 12)
            h = 0;
        if (h > 23 || n > 59 || s > 59)
            throw ErroVB(ErroVB::ErroSintaxe, QString(), linha);
        const double fracao = (h * 3600 + n * 60 + s) / 86400.0;
        serial += serial < 0 ? -fracao : fracao;
    }
    return ValorVB::DataSerial(serial);
}

} // namespace

static_assert(std::is_nothrow_move_constructible_v<TokenVB>);

std::vector<TokenVB> LexicoVB::Divide(const QString& texto)
{
    std::vector<TokenVB> r;
    r.reserve(static_cast<size_t>(texto.size() / 4 + 16));
    const qsizetype n = texto.size();
    const QChar* s = texto.constData();
    int linha = 1;
    bool espaco = false;
    // simbolo '\n' for a line end, ':' for a separator on the line.
    auto fimInstrucao = [&](bool novaLinha) {
        if (r.empty() || r.back().tipo != TokenVB::FimInstrucao) {
            TokenVB t;
            t.tipo = TokenVB::FimInstrucao;
            t.simbolo = novaLinha ? '\n' : ':';
            t.linha = linha;
            r.push_back(std::move(t));
        } else if (novaLinha) {
            r.back().simbolo = '\n';
        }
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (EhBrancoFonte(c)) {
            ++i;
            espaco = true;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            fimInstrucao(true);
            if (c == QLatin1Char('\r') && i + 1 < n && s[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            ++linha;
            espaco = true;
            continue;
        }
        if (c == QLatin1Char(':')) {
            fimInstrucao(false);
            ++i;
            espaco = true;
            continue;
        }
        if (c == QLatin1Char('\'')) { // comment to the end of the line
            while (i < n && s[i] != QLatin1Char('\r') && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        // Line continuation: " _" at the end of a line.
        if (c == QLatin1Char('_') && (i + 1 >= n || (!EhLetra(s[i + 1]) && !EhDigitoFonte(s[i + 1])))) {
            qsizetype j = i + 1;
            while (j < n && EhBrancoFonte(s[j]))
                ++j;
            if (j < n && (s[j] == QLatin1Char('\r') || s[j] == QLatin1Char('\n'))) {
                if (s[j] == QLatin1Char('\r') && j + 1 < n && s[j + 1] == QLatin1Char('\n'))
                    ++j;
                i = j + 1;
                ++linha;
                espaco = true;
                continue;
            }
            if (j >= n) {
                i = j;
                continue;
            }
        }
        TokenVB t;
        t.linha = linha;
        t.espacoAntes = espaco;
        espaco = false;
        if (EhLetra(c) || c == QLatin1Char('[')) {
            qsizetype j = i;
            if (c == QLatin1Char('[')) {
                ++j;
                while (j < n && s[j] != QLatin1Char(']') && s[j] != QLatin1Char('\n'))
                    ++j;
                if (j >= n || s[j] != QLatin1Char(']'))
                    throw ErroVB(ErroVB::EsperadoIdentificador, QString(), linha);
                t.texto = QString(s + i + 1, j - i - 1);
                ++j;
            } else {
                while (j < n && (EhLetra(s[j]) || EhDigitoFonte(s[j])))
                    ++j;
                t.texto = QString(s + i, j - i);
            }
            t.tipo = TokenVB::Nome;
            t.chave = t.texto.toLower();
            i = j;
            // Rem starts a comment, except as a member name after a dot (obj.Rem).
            const bool membro = !r.empty() && r.back().tipo == TokenVB::Simbolo && r.back().simbolo == '.';
            if (t.chave == QLatin1String("rem") && c != QLatin1Char('[') && !membro) {
                while (i < n && s[i] != QLatin1Char('\r') && s[i] != QLatin1Char('\n'))
                    ++i;
                continue;
            }
            r.push_back(std::move(t));
            continue;
        }
        const bool pontoNumero = c == QLatin1Char('.') && i + 1 < n && EhDigitoFonte(s[i + 1])
            && (t.espacoAntes || r.empty()
                || (r.back().tipo != TokenVB::Nome && !(r.back().tipo == TokenVB::Simbolo && r.back().simbolo == ')')));
        if (EhDigitoFonte(c) || pontoNumero) {
            qsizetype j = i;
            while (j < n && EhDigitoFonte(s[j]))
                ++j;
            bool real = false;
            if (j < n && s[j] == QLatin1Char('.')) {
                real = true;
                ++j;
                while (j < n && EhDigitoFonte(s[j]))
                    ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && EhDigitoFonte(s[k])) {
                    real = true;
                    j = k;
                    while (j < n && EhDigitoFonte(s[j]))
                        ++j;
                }
            }
            const QString digitos(s + i, j - i);
            t.tipo = TokenVB::Numero;
            if (!real && digitos.size() <= 10) {
                const qint64 v = digitos.toLongLong();
                t.valor = v <= 2147483647 ? ValorVB::Numero(v) : ValorVB::Real(static_cast<double>(v));
            } else {
                const double v = digitos.toDouble();
                if (!std::isfinite(v))
                    throw ErroVB(ErroVB::NumeroInvalido, QString(), linha);
                t.valor = ValorVB::Real(v);
            }
            // Type characters after a number (1& 1# 1!) are accepted and ignored.
            if (j < n && (s[j] == QLatin1Char('#') || s[j] == QLatin1Char('!') || s[j] == QLatin1Char('@')))
                ++j;
            i = j;
            r.push_back(std::move(t));
            continue;
        }
        if (c == QLatin1Char('&') && i + 1 < n
            && (s[i + 1] == QLatin1Char('H') || s[i + 1] == QLatin1Char('h') || s[i + 1] == QLatin1Char('O')
                || s[i + 1] == QLatin1Char('o'))) {
            const bool hex = s[i + 1] == QLatin1Char('H') || s[i + 1] == QLatin1Char('h');
            qsizetype j = i + 2;
            quint64 v = 0;
            int digitos = 0;
            while (j < n) {
                const QChar d = s[j];
                int x = -1;
                if (EhDigitoFonte(d))
                    x = d.unicode() - '0';
                else if (hex && d.toLower() >= QLatin1Char('a') && d.toLower() <= QLatin1Char('f'))
                    x = d.toLower().unicode() - 'a' + 10;
                if (x < 0 || (!hex && x > 7))
                    break;
                v = v * (hex ? 16 : 8) + x;
                if (++digitos > 11)
                    throw ErroVB(ErroVB::Estouro, QString(), linha);
                ++j;
            }
            if (digitos > 0) {
                // A trailing & makes it a Long: &HFFFF is -1 (Integer), &HFFFF& is 65535,
                // &HFFFFFFFF is -1 (Long), as the runtime reads them.
                const bool longo = j < n && s[j] == QLatin1Char('&');
                if (longo)
                    ++j;
                qint64 valor = static_cast<qint64>(v);
                if (v <= 0xFFFF && !longo)
                    valor = v > 0x7FFF ? static_cast<qint64>(v) - 0x10000 : valor;
                else if (v <= 0xFFFFFFFFull)
                    valor = v > 0x7FFFFFFF ? static_cast<qint64>(v) - 0x100000000ll : valor;
                else
                    throw ErroVB(ErroVB::Estouro, QString(), linha);
                t.tipo = TokenVB::Numero;
                t.valor = v <= 0xFFFF && !longo ? ValorVB::Inteiro(valor) : ValorVB::Longo(valor);
                i = j;
                r.push_back(std::move(t));
                continue;
            }
        }
        if (c == QLatin1Char('"')) {
            QString v;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n || s[j] == QLatin1Char('\r') || s[j] == QLatin1Char('\n'))
                    throw ErroVB(ErroVB::TextoNaoTerminado, QString(), linha);
                if (s[j] == QLatin1Char('"')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('"')) {
                        v += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    break;
                }
                qsizetype k = j;
                while (k < n && s[k] != QLatin1Char('"') && s[k] != QLatin1Char('\r') && s[k] != QLatin1Char('\n'))
                    ++k;
                v.append(s + j, k - j);
                j = k;
            }
            t.tipo = TokenVB::Texto;
            t.texto = std::move(v);
            i = j + 1;
            r.push_back(std::move(t));
            continue;
        }
        if (c == QLatin1Char('#')) {
            qsizetype j = i + 1;
            while (j < n && s[j] != QLatin1Char('#') && s[j] != QLatin1Char('\r') && s[j] != QLatin1Char('\n'))
                ++j;
            if (j >= n || s[j] != QLatin1Char('#'))
                throw ErroVB(ErroVB::ErroSintaxe, QString(), linha);
            t.tipo = TokenVB::Data;
            t.valor = LiteralData(QString(s + i + 1, j - i - 1), linha);
            i = j + 1;
            r.push_back(std::move(t));
            continue;
        }
        t.tipo = TokenVB::Simbolo;
        const QChar p = i + 1 < n ? s[i + 1] : QChar();
        switch (c.unicode()) {
        case '<':
            if (p == QLatin1Char('=')) {
                t.simbolo = TokenVB::MenorIgual;
                ++i;
            } else if (p == QLatin1Char('>')) {
                t.simbolo = TokenVB::Diferente;
                ++i;
            } else {
                t.simbolo = '<';
            }
            break;
        case '>':
            if (p == QLatin1Char('=')) {
                t.simbolo = TokenVB::MaiorIgual;
                ++i;
            } else if (p == QLatin1Char('<')) { // >< is <>
                t.simbolo = TokenVB::Diferente;
                ++i;
            } else {
                t.simbolo = '>';
            }
            break;
        case '=': // => and =< are >= and <=
            if (p == QLatin1Char('>')) {
                t.simbolo = TokenVB::MaiorIgual;
                ++i;
            } else if (p == QLatin1Char('<')) {
                t.simbolo = TokenVB::MenorIgual;
                ++i;
            } else {
                t.simbolo = '=';
            }
            break;
        case '(':
        case ')':
        case ',':
        case '.':
        case '+':
        case '-':
        case '*':
        case '/':
        case '\\':
        case '^':
        case '&': t.simbolo = static_cast<quint8>(c.unicode()); break;
        default: throw ErroVB(1032, QStringLiteral("Caractere inválido"), linha);
        }
        ++i;
        r.push_back(std::move(t));
    }
    fimInstrucao(true);
    TokenVB fim;
    fim.tipo = TokenVB::Fim;
    fim.linha = linha;
    r.push_back(std::move(fim));
    return r;
}
