#pragma once
#include <QString>
#include <QtGlobal>

// A decimal number for money and quantities: up to 18 significant digits, exact in base ten, so
// 120 / 100 - 1 is 0,2 and not the double just below it. A double enters as the runtime shows it
// (15 significant digits); a result that needs more digits than the mantissa holds keeps the
// first 18, halves to even, as the old runtime's decimals did. Overflow raises the runtime's
// error 6, a division by zero its error 11.
class ValorDecimal {
public:
    ValorDecimal() = default;
    ValorDecimal(int valor) : m_mantissa(valor) {}
    ValorDecimal(qint64 valor) : m_mantissa(valor) {}
    // The double as its 15-digit text reads.
    static ValorDecimal De(double valor);

    double ParaDouble() const;

    ValorDecimal operator+(const ValorDecimal& b) const;
    ValorDecimal operator-(const ValorDecimal& b) const;
    ValorDecimal operator*(const ValorDecimal& b) const;
    ValorDecimal operator/(const ValorDecimal& b) const;
    ValorDecimal operator-() const;
    ValorDecimal& operator+=(const ValorDecimal& b) { return *this = *this + b; }
    ValorDecimal& operator-=(const ValorDecimal& b) { return *this = *this - b; }

    int Compara(const ValorDecimal& b) const; // -1, 0, 1
    bool operator<(const ValorDecimal& b) const { return Compara(b) < 0; }
    bool operator<=(const ValorDecimal& b) const { return Compara(b) <= 0; }
    bool operator>(const ValorDecimal& b) const { return Compara(b) > 0; }
    bool operator>=(const ValorDecimal& b) const { return Compara(b) >= 0; }
    bool operator==(const ValorDecimal& b) const { return Compara(b) == 0; }
    bool operator!=(const ValorDecimal& b) const { return Compara(b) != 0; }
    bool Zero() const { return m_mantissa == 0; }

    // Halves away from zero at the given places, as the regional number formatting rounds.
    ValorDecimal Arredonda(int casas) const;
    // The largest whole number not above the value (Int(-2,5) = -3).
    ValorDecimal Int() const;

    // The regional text with exactly casas decimals and digit grouping ("12.000,00"), rounded
    // halves away from zero.
    QString Formata(int casas) const;

private:
    ValorDecimal(qint64 mantissa, int escala) : m_mantissa(mantissa), m_escala(escala) {}
    static ValorDecimal Normaliza(__int128 mantissa, int escala);

    qint64 m_mantissa = 0; // the value is m_mantissa / 10^m_escala
    int m_escala = 0;      // 0 or more
};
