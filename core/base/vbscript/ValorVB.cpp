#include "core/base/vbscript/ValorVB.h"

#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/ObjetoVB.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

// Texts longer than this are refused (a doubling loop would otherwise take all memory).
constexpr qsizetype kTextoMaximo = qsizetype(1) << 26;

[[noreturn]] void Falha(long numero)
{
    throw ErroVB(numero);
}

// RuntimeVB raises ErroSistema; inside scripts every error is an ErroVB.
template <typename F>
auto Runtime(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const ErroSistema& e) {
        throw ErroVB(e.Numero, e.Descricao);
    }
}

bool EhTextoLogico(const QString& s, bool& valor)
{
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0) {
        valor = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) {
        valor = false;
        return true;
    }
    return false;
}

double DoubleDeTexto(const QString& s)
{
    return Runtime([&] { return RuntimeVB::CDbl(QVariant(s)); });
}

// Numeric ranks for the result subtype of + - *.
enum Rank { RByte, RInteger, RLong, RCurrency, RSingle, RDouble, RDate };

Rank RankDe(const ValorVB& v)
{
    switch (v.tipo()) {
    case ValorVB::Byte: return RByte;
    case ValorVB::Empty:
    case ValorVB::Boolean:
    case ValorVB::Integer: return RInteger;
    case ValorVB::Long: return RLong;
    case ValorVB::Currency: return RCurrency;
    case ValorVB::Single: return RSingle;
    case ValorVB::Date: return RDate;
    default: return RDouble; // Double, and texts read as Double
    }
}

ValorVB Inteiro(qint64 r, Rank rank)
{
    if (rank <= RByte && r >= 0 && r <= 255)
        return ValorVB::Inteiro(r, ValorVB::Byte);
    if (rank <= RInteger && r >= -32768 && r <= 32767)
        return ValorVB::Inteiro(r, ValorVB::Integer);
    if (r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return ValorVB::Longo(r);
    return ValorVB::Real(static_cast<double>(r));
}

ValorVB Finito(double r, ValorVB::Tipo t = ValorVB::Double)
{
    if (!std::isfinite(r))
        Falha(std::isnan(r) ? ErroVB::ChamadaInvalida : ErroVB::Estouro);
    if (t == ValorVB::Single && std::fabs(r) > std::numeric_limits<float>::max())
        Falha(ErroVB::Estouro);
    if (t == ValorVB::Currency) {
        if (std::fabs(r) > 922337203685477.0)
            Falha(ErroVB::Estouro);
        r = std::nearbyint(r * 10000.0) / 10000.0;
    }
    if (t == ValorVB::Date && (r < -657434.0 || r > 2958465.999999))
        Falha(ErroVB::Estouro);
    return ValorVB::Real(t == ValorVB::Single ? static_cast<double>(static_cast<float>(r)) : r, t);
}

// An operand of arithmetic: Empty is 0, Boolean -1/0, a text its number.
ValorVB Numerico(const ValorVB& v)
{
    switch (v.tipo()) {
    case ValorVB::Empty: return ValorVB::Inteiro(0);
    case ValorVB::Boolean: return ValorVB::Inteiro(v.inteiro());
    case ValorVB::String: return ValorVB::Real(DoubleDeTexto(v.texto()));
    case ValorVB::Integer:
    case ValorVB::Long:
    case ValorVB::Byte:
    case ValorVB::Single:
    case ValorVB::Double:
    case ValorVB::Currency:
    case ValorVB::Date: return v;
    default: Falha(ErroVB::TiposIncompativeis);
    }
}

ValorVB Aritmetica(OperacoesVB::Operador op, const ValorVB& a0, const ValorVB& b0)
{
    const ValorVB a = Numerico(a0), b = Numerico(b0);
    const Rank ra = RankDe(a), rb = RankDe(b);
    if (ra <= RLong && rb <= RLong) {
        const qint64 x = a.inteiro(), y = b.inteiro();
        const qint64 r = op == OperacoesVB::Soma ? x + y : op == OperacoesVB::Subtracao ? x - y : x * y;
        return Inteiro(r, std::max(ra, rb));
    }
    const double x = a.tipo() == ValorVB::Integer || a.tipo() == ValorVB::Long || a.tipo() == ValorVB::Byte
        ? static_cast<double>(a.inteiro())
        : a.real();
    const double y = b.tipo() == ValorVB::Integer || b.tipo() == ValorVB::Long || b.tipo() == ValorVB::Byte
        ? static_cast<double>(b.inteiro())
        : b.real();
    const double r = op == OperacoesVB::Soma ? x + y : op == OperacoesVB::Subtracao ? x - y : x * y;
    if (ra == RDate || rb == RDate) {
        if (op == OperacoesVB::Subtracao && ra == RDate && rb == RDate)
            return Finito(r);
        if (op != OperacoesVB::Multiplicacao)
            return Finito(r, ValorVB::Date);
        return Finito(r);
    }
    const Rank m = std::max(ra, rb);
    if (m == RCurrency)
        return Finito(r, ValorVB::Currency);
    if (m == RSingle && std::min(ra, rb) != RLong && std::min(ra, rb) != RCurrency)
        return Finito(r, ValorVB::Single);
    return Finito(r);
}

bool EhSubtipoInteiro(const ValorVB& v)
{
    switch (v.tipo()) {
    case ValorVB::Empty:
    case ValorVB::Boolean:
    case ValorVB::Integer:
    case ValorVB::Byte: return true;
    default: return false;
    }
}

// The operands of \, Mod and the bitwise operators: Long by half-to-even rounding.
qint64 OperandoLong(const ValorVB& v)
{
    if (v.tipo() == ValorVB::String) {
        bool logico = false;
        if (EhTextoLogico(v.texto(), logico))
            return logico ? -1 : 0;
    }
    return v.ParaLong();
}

// The subtype of And, Or, Xor, Eqv, Imp and Not: Boolean of Booleans, Byte of Bytes, Integer of
// the small subtypes (Empty counting as one), else Long.
ValorVB ResultadoLogico(qint64 r, const ValorVB& a, const ValorVB& b)
{
    if (a.tipo() == ValorVB::Boolean && b.tipo() == ValorVB::Boolean)
        return ValorVB::Logico(r != 0);
    if (a.tipo() == ValorVB::Byte && b.tipo() == ValorVB::Byte)
        return ValorVB::Inteiro(r & 0xFF, ValorVB::Byte);
    if (EhSubtipoInteiro(a) && EhSubtipoInteiro(b))
        return ValorVB::Inteiro(static_cast<qint16>(r));
    return ValorVB::Longo(static_cast<qint32>(r));
}

ValorVB Logica(OperacoesVB::Operador op, const ValorVB& a, const ValorVB& b)
{
    using namespace OperacoesVB;
    if (a.EhNull() || b.EhNull()) {
        const ValorVB& outro = a.EhNull() ? b : a;
        if (op == E && !outro.EhNull() && OperandoLong(outro) == 0)
            return ResultadoLogico(0, outro, outro);
        if (op == Ou && !outro.EhNull() && OperandoLong(outro) == -1)
            return ResultadoLogico(-1, outro, outro);
        if (op == Implica) {
            if (a.EhNull() && !b.EhNull() && OperandoLong(b) == -1)
                return ResultadoLogico(-1, b, b);
            if (b.EhNull() && !a.EhNull() && OperandoLong(a) == 0)
                return ResultadoLogico(-1, a, a);
        }
        return ValorVB::Nulo();
    }
    const qint64 x = OperandoLong(a), y = OperandoLong(b);
    qint64 r = 0;
    switch (op) {
    case E: r = x & y; break;
    case Ou: r = x | y; break;
    case OuExclusivo: r = x ^ y; break;
    case Equivale: r = ~(x ^ y); break;
    default: r = ~x | y; break;
    }
    return ResultadoLogico(r, a, b);
}

} // namespace

// ---- ValorVB --------------------------------------------------------------------------------------

ValorVB ValorVB::Objeto(std::shared_ptr<ObjetoVB> o)
{
    ValorVB r(Object);
    r.m_p = std::move(o);
    return r;
}

ValorVB ValorVB::DeMatriz(std::shared_ptr<MatrizVB> m)
{
    ValorVB r(Matriz);
    r.m_p = std::move(m);
    return r;
}

ValorVB ValorVB::Numero(qint64 v)
{
    return ::Inteiro(v, RInteger);
}

std::shared_ptr<ObjetoVB> ValorVB::objetoPtr() const
{
    return m_tipo == Object ? std::static_pointer_cast<ObjetoVB>(m_p) : nullptr;
}

std::shared_ptr<MatrizVB> ValorVB::matrizPtr() const
{
    return m_tipo == Matriz ? std::static_pointer_cast<MatrizVB>(m_p) : nullptr;
}

MatrizVB& ValorVB::MatrizParaAlterar()
{
    if (m_p.use_count() > 1)
        m_p = std::make_shared<MatrizVB>(*static_cast<MatrizVB*>(m_p.get()));
    return *static_cast<MatrizVB*>(m_p.get());
}

bool ValorVB::EhNumerico() const
{
    switch (m_tipo) {
    case Empty:
    case Integer:
    case Long:
    case Single:
    case Double:
    case Currency:
    case Date:
    case Boolean:
    case Byte: return true;
    default: return false;
    }
}

double ValorVB::ParaDouble() const
{
    switch (m_tipo) {
    case Empty: return 0;
    case Null: Falha(ErroVB::UsoInvalidoNull);
    case Integer:
    case Long:
    case Byte:
    case Boolean: return static_cast<double>(m_i);
    case Single:
    case Double:
    case Currency:
    case Date: return m_d;
    case String: {
        bool logico = false;
        if (EhTextoLogico(m_s, logico))
            return logico ? -1 : 0;
        return DoubleDeTexto(m_s);
    }
    default: Falha(ErroVB::TiposIncompativeis);
    }
}

qint64 ValorVB::ParaLong() const
{
    if (EhInteiro())
        return m_i;
    const double d = ParaDouble();
    const double r = std::nearbyint(d);
    if (std::isnan(r) || r < -2147483648.0 || r > 2147483647.0)
        Falha(ErroVB::Estouro);
    return static_cast<qint64>(r);
}

bool ValorVB::ParaBool() const
{
    if (m_tipo == Boolean || m_tipo == Integer || m_tipo == Long || m_tipo == Byte)
        return m_i != 0;
    return ParaDouble() != 0;
}

QString ValorVB::ParaTexto() const
{
    switch (m_tipo) {
    case Empty: return {};
    case Null: Falha(ErroVB::UsoInvalidoNull);
    case String: return m_s;
    case Integer:
    case Long:
    case Byte: return QString::number(m_i);
    case Boolean: return m_i ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case Double:
    case Currency:
    case Single:
    case Date: return Runtime([&] { return RuntimeVB::CStr(ParaQVariant()); });
    default: Falha(ErroVB::TiposIncompativeis);
    }
}

QVariant ValorVB::ParaQVariant() const
{
    switch (m_tipo) {
    case Empty:
    case Ausente: return QVariant();
    case Null: return QVariant::fromValue(nullptr);
    case Integer:
    case Long:
    case Byte: return QVariant(static_cast<int>(m_i));
    case Boolean: return QVariant(m_i != 0);
    case Single: return QVariant(static_cast<float>(m_d));
    case Double:
    case Currency: return QVariant(m_d);
    case Date: return QVariant(RuntimeVB::DataDoSerial(m_d));
    case String: return QVariant(m_s);
    case Matriz: {
        QVariantList l;
        for (const ValorVB& v : matriz()->dados)
            l.append(v.ParaQVariant());
        return l;
    }
    default: return QVariant();
    }
}

ValorVB ValorVB::DeQVariant(const QVariant& v)
{
    if (!v.isValid())
        return ValorVB();
    if (v.isNull() && v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        return Nulo();
    if (v.isNull())
        return Nulo();
    switch (v.typeId()) {
    case QMetaType::Bool: return Logico(v.toBool());
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char: return Inteiro(v.toInt());
    case QMetaType::UChar: return Inteiro(v.toInt(), Byte);
    case QMetaType::Int:
    case QMetaType::UShort: return Longo(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 i = v.toLongLong();
        if (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max())
            return Longo(i);
        return Real(static_cast<double>(i));
    }
    case QMetaType::Float: return Real(v.toFloat(), Single);
    case QMetaType::Double: return Real(v.toDouble());
    case QMetaType::QDate: return DataSerial(RuntimeVB::SerialDaData(QDateTime(v.toDate(), QTime(0, 0))));
    case QMetaType::QTime: return DataSerial(v.toTime().msecsSinceStartOfDay() / 86400000.0);
    case QMetaType::QDateTime: return DataSerial(RuntimeVB::SerialDaData(v.toDateTime()));
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: return Texto(v.toString());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        std::vector<ValorVB> elementos;
        for (const QVariant& e : v.toList())
            elementos.push_back(DeQVariant(e));
        return DeMatriz(MatrizVB::Vetor(std::move(elementos)));
    }
    default:
        if (v.canConvert<double>())
            return Real(v.toDouble());
        return Texto(v.toString());
    }
}

QString ValorVB::NomeTipo() const
{
    switch (m_tipo) {
    case Empty: return QStringLiteral("Empty");
    case Null: return QStringLiteral("Null");
    case Integer: return QStringLiteral("Integer");
    case Long: return QStringLiteral("Long");
    case Single: return QStringLiteral("Single");
    case Double: return QStringLiteral("Double");
    case Currency: return QStringLiteral("Currency");
    case Date: return QStringLiteral("Date");
    case String: return QStringLiteral("String");
    case Object: return m_p ? objeto()->NomeTipo() : QStringLiteral("Nothing");
    case Ausente: return QStringLiteral("Error");
    case Boolean: return QStringLiteral("Boolean");
    case Byte: return QStringLiteral("Byte");
    case Matriz: return QStringLiteral("Variant()");
    }
    return QString();
}

qint64 MatrizVB::Indice(const std::vector<qint64>& indices) const
{
    if (indices.size() != limites.size())
        return -1;
    qint64 r = 0;
    for (size_t i = 0; i < limites.size(); ++i) {
        if (indices[i] < 0 || indices[i] > limites[i])
            return -1;
        r = r * (static_cast<qint64>(limites[i]) + 1) + indices[i];
    }
    return r;
}

std::shared_ptr<MatrizVB> MatrizVB::Vetor(std::vector<ValorVB> elementos)
{
    auto m = std::make_shared<MatrizVB>();
    m->limites = {static_cast<int>(elementos.size()) - 1};
    m->dados = std::move(elementos);
    return m;
}

// ---- Operators ------------------------------------------------------------------------------------

namespace OperacoesVB {

std::optional<int> Compara(const ValorVB& a, const ValorVB& b)
{
    if (a.EhNull() || b.EhNull())
        return std::nullopt;
    if (a.EhObjeto() || b.EhObjeto() || a.EhMatriz() || b.EhMatriz())
        Falha(ErroVB::TiposIncompativeis);
    const bool ta = a.EhTexto(), tb = b.EhTexto();
    if (ta || tb) {
        if (ta && tb) {
            const int c = a.texto().compare(b.texto(), Qt::CaseSensitive);
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        const ValorVB& outro = ta ? b : a;
        if (outro.EhEmpty()) { // Empty compares as ""
            const int c = (ta ? a.texto() : QString()).compare(tb ? b.texto() : QString());
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        return ta ? 1 : -1; // a number is less than a text
    }
    if (a.EhInteiro() && b.EhInteiro())
        return a.inteiro() < b.inteiro() ? -1 : a.inteiro() > b.inteiro() ? 1 : 0;
    // A Single against a Double compares at the Single's precision (CSng(0.1) = 0.1).
    if ((a.tipo() == ValorVB::Single && b.tipo() == ValorVB::Double)
        || (a.tipo() == ValorVB::Double && b.tipo() == ValorVB::Single)) {
        const double x = a.real(), y = b.real();
        if (std::fabs(x) <= std::numeric_limits<float>::max() && std::fabs(y) <= std::numeric_limits<float>::max()) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            return fx < fy ? -1 : fx > fy ? 1 : 0;
        }
    }
    const double x = a.ParaDouble(), y = b.ParaDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

bool Condicao(const ValorVB& v)
{
    if (v.EhNull())
        return false;
    if (v.tipo() == ValorVB::Boolean)
        return v.inteiro() != 0;
    return v.ParaBool();
}

ValorVB Binario(Operador op, const ValorVB& a, const ValorVB& b)
{
    switch (op) {
    case Soma:
        if (a.EhTexto() && b.EhTexto()) {
            if (a.texto().size() + b.texto().size() > kTextoMaximo)
                Falha(ErroVB::TextoMuitoLongo);
            return ValorVB::Texto(a.texto() + b.texto());
        }
        if (a.EhNull() || b.EhNull())
            return ValorVB::Nulo();
        if (a.EhEmpty() && b.EhTexto())
            return b;
        if (b.EhEmpty() && a.EhTexto())
            return a;
        if (a.tipo() == ValorVB::Integer && b.tipo() == ValorVB::Integer) { // the common case
            const qint64 r = a.inteiro() + b.inteiro();
            return r >= -32768 && r <= 32767 ? ValorVB::Inteiro(r) : ValorVB::Longo(r);
        }
        return Aritmetica(op, a, b);
    case Subtracao:
    case Multiplicacao:
        if (a.EhNull() || b.EhNull())
            return ValorVB::Nulo();
        return Aritmetica(op, a, b);
    case Divisao: {
        if (a.EhNull() || b.EhNull())
            return ValorVB::Nulo();
        const ValorVB x = Numerico(a), y = Numerico(b);
        const double d = y.ParaDouble(), n = x.ParaDouble();
        if (d == 0)
            Falha(n == 0 ? ErroVB::Estouro : ErroVB::DivisaoPorZero);
        const bool simples = (x.tipo() == ValorVB::Single || EhSubtipoInteiro(x))
            && (y.tipo() == ValorVB::Single || EhSubtipoInteiro(y))
            && (x.tipo() == ValorVB::Single || y.tipo() == ValorVB::Single);
        return Finito(n / d, simples ? ValorVB::Single : ValorVB::Double);
    }
    case DivisaoInteira:
    case Resto: {
        if (a.EhNull() || b.EhNull())
            return ValorVB::Nulo();
        const qint64 x = OperandoLong(a), y = OperandoLong(b);
        if (y == 0)
            Falha(ErroVB::DivisaoPorZero);
        const qint64 r = op == DivisaoInteira ? x / y : x % y;
        if (EhSubtipoInteiro(a) && EhSubtipoInteiro(b))
            return Inteiro(r, RInteger);
        return Inteiro(r, RLong);
    }
    case Potencia: {
        if (a.EhNull() || b.EhNull())
            return ValorVB::Nulo();
        const double x = a.ParaDouble(), y = b.ParaDouble();
        if (x == 0 && y < 0)
            Falha(ErroVB::DivisaoPorZero);
        return Finito(std::pow(x, y));
    }
    case Concatenacao: {
        if (a.EhNull() && b.EhNull())
            return ValorVB::Nulo();
        const QString x = a.TextoOuVazio(), y = b.TextoOuVazio();
        if (x.size() + y.size() > kTextoMaximo)
            Falha(ErroVB::TextoMuitoLongo);
        return ValorVB::Texto(x + y);
    }
    case Igual:
    case Diferente:
    case Menor:
    case Maior:
    case MenorIgual:
    case MaiorIgual: {
        const std::optional<int> c = Compara(a, b);
        if (!c)
            return ValorVB::Nulo();
        const int r = *c;
        switch (op) {
        case Igual: return ValorVB::Logico(r == 0);
        case Diferente: return ValorVB::Logico(r != 0);
        case Menor: return ValorVB::Logico(r < 0);
        case Maior: return ValorVB::Logico(r > 0);
        case MenorIgual: return ValorVB::Logico(r <= 0);
        default: return ValorVB::Logico(r >= 0);
        }
    }
    default: return Logica(op, a, b);
    }
}

ValorVB Negativo(const ValorVB& a)
{
    switch (a.tipo()) {
    case ValorVB::Null: return a;
    case ValorVB::Empty: return ValorVB::Inteiro(0);
    case ValorVB::Boolean:
    case ValorVB::Integer:
    case ValorVB::Byte: return Inteiro(-a.inteiro(), RInteger);
    case ValorVB::Long: return Inteiro(-a.inteiro(), RLong);
    case ValorVB::Single:
    case ValorVB::Double:
    case ValorVB::Currency:
    case ValorVB::Date: return ValorVB::Real(-a.real(), a.tipo());
    default: return ValorVB::Real(-Numerico(a).ParaDouble());
    }
}

ValorVB Nao(const ValorVB& a)
{
    if (a.EhNull())
        return a;
    if (a.tipo() == ValorVB::Boolean)
        return ValorVB::Logico(a.inteiro() == 0);
    return ResultadoLogico(~OperandoLong(a), a, a);
}

} // namespace OperacoesVB
