#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class ObjetoVB;
struct MatrizVB;

// A script value: VBScript's Variant. Numbers keep their subtype (Integer, Long, Double, ...)
// because results and TypeName depend on it; dates are the runtime's serial numbers; arrays are
// values (an assignment copies them: shared until one side changes).
class ValorVB {
public:
    // VarType codes.
    enum Tipo : quint16 {
        Empty = 0,
        Null = 1,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Currency = 6,
        Date = 7,
        String = 8,
        Object = 9,
        Ausente = 10,
        Boolean = 11,
        Byte = 17,
        Matriz = 8204
    };

    ValorVB() = default;
    ValorVB(const ValorVB&) = default;
    ValorVB(ValorVB&&) noexcept = default;
    ValorVB& operator=(const ValorVB&) = default;
    ValorVB& operator=(ValorVB&&) noexcept = default;
    static ValorVB Nulo() { return ValorVB(Null); }
    static ValorVB Omitido() { return ValorVB(Ausente); }
    static ValorVB Nada() { return ValorVB(Object); } // Nothing
    static ValorVB Inteiro(qint64 v, Tipo t = Integer)
    {
        ValorVB r(t);
        r.m_i = v;
        return r;
    }
    static ValorVB Longo(qint64 v) { return Inteiro(v, Long); }
    static ValorVB Real(double v, Tipo t = Double)
    {
        ValorVB r(t);
        r.m_d = v;
        return r;
    }
    static ValorVB DataSerial(double serial) { return Real(serial, Date); }
    static ValorVB Logico(bool v)
    {
        ValorVB r(Boolean);
        r.m_i = v ? -1 : 0;
        return r;
    }
    static ValorVB Texto(QString v)
    {
        ValorVB r(String);
        r.m_s = std::move(v);
        return r;
    }
    static ValorVB Objeto(std::shared_ptr<ObjetoVB> o);
    static ValorVB DeMatriz(std::shared_ptr<MatrizVB> m);
    // The smallest integer subtype that holds v (Integer, Long, else Double).
    static ValorVB Numero(qint64 v);

    Tipo tipo() const { return m_tipo; }
    bool EhEmpty() const { return m_tipo == Empty; }
    bool EhNull() const { return m_tipo == Null; }
    bool EhTexto() const { return m_tipo == String; }
    bool EhObjeto() const { return m_tipo == Object; }
    bool EhNada() const { return m_tipo == Object && !m_p; }
    bool EhMatriz() const { return m_tipo == Matriz; }
    bool EhOmitido() const { return m_tipo == Ausente; }
    bool EhInteiro() const { return m_tipo == Integer || m_tipo == Long || m_tipo == Byte || m_tipo == Boolean; }
    bool EhNumerico() const; // a number, Boolean, Date or Empty

    qint64 inteiro() const { return m_i; }
    double real() const { return m_d; }
    const QString& texto() const { return m_s; }
    ObjetoVB* objeto() const { return m_tipo == Object ? static_cast<ObjetoVB*>(m_p.get()) : nullptr; }
    std::shared_ptr<ObjetoVB> objetoPtr() const;
    MatrizVB* matriz() const { return m_tipo == Matriz ? static_cast<MatrizVB*>(m_p.get()) : nullptr; }
    std::shared_ptr<MatrizVB> matrizPtr() const;
    // The array of this value for changing it (copied first when another value shares it).
    MatrizVB& MatrizParaAlterar();

    // Conversions with the runtime's rules; they throw ErroVB (13 type mismatch, 94 Null, 6 overflow).
    double ParaDouble() const;
    qint64 ParaLong() const; // half to even, 32-bit range
    bool ParaBool() const;
    QString ParaTexto() const; // CStr: pt_BR numbers and dates
    QString TextoOuVazio() const { return m_tipo == Null ? QString() : ParaTexto(); }

    // To and from Qt values (RuntimeVB's convention: Null a null QVariant, Empty an invalid one).
    QVariant ParaQVariant() const;
    static ValorVB DeQVariant(const QVariant& v); // objects are left to the interpreter

    QString NomeTipo() const; // TypeName

private:
    explicit ValorVB(Tipo t) : m_tipo(t) {}
    Tipo m_tipo = Empty;
    union {
        qint64 m_i = 0;
        double m_d;
    };
    QString m_s;
    std::shared_ptr<void> m_p;
};

// An array: up to 60 dimensions, each from 0 to its upper bound, elements in row-major order.
struct MatrizVB {
    std::vector<int> limites; // upper bounds (-1: no elements, Array()); none: never sized or erased
    std::vector<ValorVB> dados;
    bool fixa = false; // Dim a(3): ReDim refuses it
    // The Dim that sized it, and in which run: another Dim of it in the same run is refused.
    const void* declaracao = nullptr;
    quint64 execucao = 0;
    // Index of the element, or -1 when a subscript is out of range.
    qint64 Indice(const std::vector<qint64>& indices) const;
    static std::shared_ptr<MatrizVB> Vetor(std::vector<ValorVB> elementos);
};

// The operators, with VBScript's Variant rules (operands that are objects were already
// replaced by their default values). Each throws ErroVB.
namespace OperacoesVB {
enum Operador : quint8 {
    Soma,
    Subtracao,
    Multiplicacao,
    Divisao,
    DivisaoInteira,
    Resto,
    Potencia,
    Concatenacao,
    Igual,
    Diferente,
    Menor,
    Maior,
    MenorIgual,
    MaiorIgual,
    E,
    Ou,
    OuExclusivo,
    Equivale,
    Implica
};
ValorVB Binario(Operador op, const ValorVB& a, const ValorVB& b);
ValorVB Negativo(const ValorVB& a);
ValorVB Nao(const ValorVB& a);
// -1, 0, 1; empty when a Null takes part.
std::optional<int> Compara(const ValorVB& a, const ValorVB& b);
// The condition of If, While, ...: Null is False.
bool Condicao(const ValorVB& v);
} // namespace OperacoesVB
