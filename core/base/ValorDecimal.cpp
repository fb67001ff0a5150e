#include "core/base/ValorDecimal.h"

#include "core/base/RuntimeVB.h"

#include <QByteArray>
#include <cmath>

namespace {

using Grande = __int128;

constexpr int kDigitosMantissa = 18;
constexpr int kEscalaMaxima = 28;
// What a scaled operand may hold so that a sum of two still fits in 128 bits.
constexpr int kDigitosOperando = 37;

Grande Potencia10(int n)
{
    Grande p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

Grande Modulo(Grande v)
{
    return v < 0 ? -v : v;
}

int Digitos(Grande v)
{
    v = Modulo(v);
    int n = 0;
    while (v > 0) {
        v /= 10;
        ++n;
    }
    return n;
}

// v / 10^n, halves to even.
Grande DivideMetadePar(Grande v, int n)
{
    if (n <= 0)
        return v;
    const Grande p = Potencia10(n);
    Grande q = v / p;
    const Grande r2 = Modulo(v % p) * 2;
    if (r2 > p || (r2 == p && q % 2 != 0))
        q += v < 0 ? -1 : 1;
    return q;
}

} // namespace

ValorDecimal ValorDecimal::Normaliza(__int128 mantissa, int escala)
{
    int corta = std::max(Digitos(mantissa) - kDigitosMantissa, escala - kEscalaMaxima);
    if (corta > 0) {
        if (corta > escala)
            RuntimeVB::Erro(RuntimeVB::ErroEstouro);
        mantissa = DivideMetadePar(mantissa, corta);
        escala -= corta;
        if (Digitos(mantissa) > kDigitosMantissa) { // a carry to 10^18
            if (escala == 0)
                RuntimeVB::Erro(RuntimeVB::ErroEstouro);
            mantissa /= 10;
            --escala;
        }
    }
    while (escala > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --escala;
    }
    if (mantissa == 0)
        escala = 0;
    return ValorDecimal(static_cast<qint64>(mantissa), escala);
}

ValorDecimal ValorDecimal::De(double valor)
{
    if (!std::isfinite(valor))
        RuntimeVB::Erro(RuntimeVB::ErroEstouro);
    const QByteArray texto = QByteArray::number(valor, 'g', 15);
    Grande mantissa = 0;
    int escala = 0;
    bool fracao = false;
    bool negativo = false;
    int expoente = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '-')
            negativo = true;
        else if (c == '.')
            fracao = true;
        else if (c == 'e' || c == 'E') {
            expoente = texto.mid(i + 1).toInt();
            break;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            if (fracao)
                ++escala;
        }
    }
    escala -= expoente;
    if (escala < 0) {
        if (Digitos(mantissa) - escala > kDigitosMantissa)
            RuntimeVB::Erro(RuntimeVB::ErroEstouro);
        mantissa *= Potencia10(-escala);
        escala = 0;
    }
    return Normaliza(negativo ? -mantissa : mantissa, escala);
}

double ValorDecimal::ParaDouble() const
{
    if (m_escala == 0)
        return static_cast<double>(m_mantissa);
    const QByteArray texto = QByteArray::number(m_mantissa) + "e-" + QByteArray::number(m_escala);
    return texto.toDouble();
}

ValorDecimal ValorDecimal::operator+(const ValorDecimal& b) const
{
    // The common scale, lowered where an operand would not fit once scaled (its last digits are
    // then rounded away).
    int escala = std::max(m_escala, b.m_escala);
    escala = std::min(escala, m_escala + kDigitosOperando - Digitos(m_mantissa));
    escala = std::min(escala, b.m_escala + kDigitosOperando - Digitos(b.m_mantissa));
    auto escalado = [escala](const ValorDecimal& v) {
        return escala >= v.m_escala ? Grande(v.m_mantissa) * Potencia10(escala - v.m_escala)
                                    : DivideMetadePar(v.m_mantissa, v.m_escala - escala);
    };
    return Normaliza(escalado(*this) + escalado(b), escala);
}

ValorDecimal ValorDecimal::operator-() const
{
    return ValorDecimal(-m_mantissa, m_escala);
}

ValorDecimal ValorDecimal::operator-(const ValorDecimal& b) const
{
    return *this + (-b);
}

ValorDecimal ValorDecimal::operator*(const ValorDecimal& b) const
{
    return Normaliza(Grande(m_mantissa) * b.m_mantissa, m_escala + b.m_escala);
}

ValorDecimal ValorDecimal::operator/(const ValorDecimal& b) const
{
    if (b.m_mantissa == 0)
        RuntimeVB::Erro(RuntimeVB::ErroDivisaoPorZero);
    if (m_mantissa == 0)
        return ValorDecimal();
    const int k = kDigitosOperando - Digitos(m_mantissa);
    const Grande n = Grande(m_mantissa) * Potencia10(k);
    Grande q = n / b.m_mantissa;
    const Grande r2 = Modulo(n % b.m_mantissa) * 2;
    const Grande d = Modulo(Grande(b.m_mantissa));
    if (r2 > d || (r2 == d && q % 2 != 0))
        q += (n < 0) != (b.m_mantissa < 0) ? -1 : 1;
    int escala = m_escala + k - b.m_escala;
    if (escala < 0) {
        if (Digitos(q) - escala > kDigitosMantissa)
            RuntimeVB::Erro(RuntimeVB::ErroEstouro);
        q *= Potencia10(-escala);
        escala = 0;
    }
    return Normaliza(q, escala);
}

int ValorDecimal::Compara(const ValorDecimal& b) const
{
    const ValorDecimal d = *this - b;
    return d.m_mantissa < 0 ? -1 : (d.m_mantissa > 0 ? 1 : 0);
}

ValorDecimal ValorDecimal::Arredonda(int casas) const
{
    if (m_escala <= casas)
        return *this;
    const int corta = m_escala - casas;
    const Grande p = Potencia10(corta);
    Grande q = m_mantissa / p;
    if (Modulo(m_mantissa % p) * 2 >= p)
        q += m_mantissa < 0 ? -1 : 1;
    return Normaliza(q, casas);
}

ValorDecimal ValorDecimal::Int() const
{
    if (m_escala == 0)
        return *this;
    const Grande p = Potencia10(m_escala);
    Grande q = m_mantissa / p;
    if (m_mantissa < 0 && m_mantissa % p != 0)
        q -= 1;
    return Normaliza(q, 0);
}

QString ValorDecimal::Formata(int casas) const
{
    const ValorDecimal r = Arredonda(casas);
    Grande m = Modulo(Grande(r.m_mantissa)) * Potencia10(casas - r.m_escala);
    QString digitos;
    while (m > 0) {
        digitos.prepend(QLatin1Char(static_cast<char>('0' + static_cast<int>(m % 10))));
        m /= 10;
    }
    if (digitos.size() <= casas)
        digitos = QString(casas + 1 - digitos.size(), QLatin1Char('0')) + digitos;
    const QString inteira = digitos.left(digitos.size() - casas);
    QString texto;
    for (qsizetype i = 0; i < inteira.size(); ++i) {
        if (i > 0 && (inteira.size() - i) % 3 == 0)
            texto += QLatin1Char('.');
        texto += inteira[i];
    }
    if (casas > 0)
        texto += QLatin1Char(',') + digitos.right(casas);
    return r.m_mantissa < 0 ? QLatin1Char('-') + texto : texto;
}
