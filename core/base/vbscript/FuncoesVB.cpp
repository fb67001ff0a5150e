#include "core/base/vbscript/FuncoesVB.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/DicionarioVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/ExpressaoRegularVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

namespace {

using Args = std::vector<ValorVB>;
constexpr qsizetype kTextoMaximoFuncao = qsizetype(1) << 26;

bool Tem(const Args& a, size_t i)
{
    return i < a.size() && !a[i].EhOmitido();
}
bool AlgumNull(const Args& a, std::initializer_list<size_t> is)
{
    for (size_t i : is)
        if (i < a.size() && a[i].EhNull())
            return true;
    return false;
}
QVariant Q(const ValorVB& v)
{
    return v.ParaQVariant();
}
QString T(const ValorVB& v)
{
    return v.ParaTexto();
}
int I(const ValorVB& v)
{
    return static_cast<int>(v.ParaLong());
}
double D(const ValorVB& v)
{
    return v.ParaDouble();
}
ValorVB Data(const QDateTime& dt)
{
    return ValorVB::DataSerial(RuntimeVB::SerialDaData(dt));
}
// A text without a year is in the current year of the script's context clock.
QDateTime DataDe(InterpretadorVB& vb, const ValorVB& v)
{
    if (v.tipo() == ValorVB::Date)
        return RuntimeVB::DataDoSerial(v.real());
    return RuntimeVB::CDate(Q(v), vb.Contexto().relogio);
}
double SerialDe(InterpretadorVB& vb, const ValorVB& v)
{
    return v.tipo() == ValorVB::Date ? v.real() : RuntimeVB::SerialDaData(DataDe(vb, v));
}
int Comparacao(const Args& a, size_t i)
{
    return Tem(a, i) ? I(a[i]) : 0;
}
void Quantidade(qint64 n)
{
    if (n < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (n > kTextoMaximoFuncao)
        throw ErroVB(ErroVB::TextoMuitoLongo);
}

// Math: Null gives Null, the result is Double.
template <double (*F)(double)>
ValorVB Matematica(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    const double r = F(D(a[0]));
    if (std::isnan(r))
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (!std::isfinite(r))
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::Real(r);
}
double Log(double x)
{
    if (x <= 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return std::log(x);
}
double Sqr(double x)
{
    if (x < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return std::sqrt(x);
}
double Atn(double x)
{
    return std::atan(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Sin(double x)
{
    return std::sin(x);
}
double Tan(double x)
{
    return std::tan(x);
}
double Exp(double x)
{
    return std::exp(x);
}

// Keeps the subtype of the argument (integers stay, texts become Double).
ValorVB MesmoTipo(const ValorVB& a, double r)
{
    switch (a.tipo()) {
    case ValorVB::Single:
    case ValorVB::Currency:
    case ValorVB::Date: return ValorVB::Real(r, a.tipo());
    default: return ValorVB::Real(r);
    }
}

ValorVB Abs(InterpretadorVB&, Args& a)
{
    const ValorVB& v = a[0];
    if (v.EhNull() || v.tipo() == ValorVB::Byte || v.tipo() == ValorVB::Boolean) // a Boolean stays one
        return v;
    if (v.EhEmpty())
        return ValorVB::Inteiro(0);
    if (v.EhInteiro())
        return v.tipo() == ValorVB::Long || std::llabs(v.inteiro()) > 32767 ? ValorVB::Numero(std::llabs(v.inteiro()))
                                                                            : ValorVB::Inteiro(std::llabs(v.inteiro()));
    return MesmoTipo(v, std::fabs(D(v)));
}

template <bool Fix>
ValorVB Inteira(InterpretadorVB&, Args& a)
{
    const ValorVB& v = a[0];
    if (v.EhNull() || v.EhInteiro())
        return v.tipo() == ValorVB::Boolean ? ValorVB::Inteiro(v.inteiro()) : v;
    if (v.EhEmpty())
        return ValorVB::Inteiro(0);
    return MesmoTipo(v, Fix ? RuntimeVB::Fix(D(v)) : RuntimeVB::Int(D(v)));
}

ValorVB Round(InterpretadorVB&, Args& a)
{
    const ValorVB& v = a[0];
    if (v.EhNull())
        return v;
    const int casas = Tem(a, 1) ? I(a[1]) : 0;
    if (casas < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (v.EhEmpty())
        return ValorVB::Inteiro(0);
    if (v.EhInteiro()) // Integer, Long, Byte and Boolean keep their subtype
        return v;
    return MesmoTipo(v, RuntimeVB::Round(D(v), casas));
}

ValorVB Sgn(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Inteiro(RuntimeVB::Sgn(D(a[0])));
}

ValorVB Rnd(InterpretadorVB& vb, Args& a)
{
    return ValorVB::Real(vb.Aleatorio(a.empty() ? ValorVB() : a[0]), ValorVB::Single);
}

ValorVB Hex(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    const qint64 v = a[0].ParaLong();
    const quint32 u = a[0].tipo() == ValorVB::Integer && v < 0 ? static_cast<quint16>(v) : static_cast<quint32>(v);
    return ValorVB::Texto(QString::number(u, 16).toUpper());
}

ValorVB Oct(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    const qint64 v = a[0].ParaLong();
    const quint32 u = a[0].tipo() == ValorVB::Integer && v < 0 ? static_cast<quint16>(v) : static_cast<quint32>(v);
    return ValorVB::Texto(QString::number(u, 8));
}

// ---- Conversions ---------------------------------------------------------------------------------
// The number a numeric conversion takes: a text must be a number ("True" is no number here).
double NumeroDaConversao(const ValorVB& v)
{
    if (v.EhTexto()) {
        const QString t = v.texto().trimmed();
        for (const char* palavra : {"true", "false", "verdadeiro", "falso"})
            if (t.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0)
                throw ErroVB(ErroVB::TiposIncompativeis);
    }
    return D(v);
}
ValorVB CBool(InterpretadorVB&, Args& a)
{
    if (a[0].EhTexto()) { // the runtime's own spelling of the two values
        const QString t = a[0].texto().trimmed();
        if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
            return ValorVB::Logico(true);
        if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
            return ValorVB::Logico(false);
    }
    return ValorVB::Logico(a[0].ParaBool());
}
ValorVB CByte(InterpretadorVB&, Args& a)
{
    if (a[0].tipo() == ValorVB::Boolean) // True is all bits set: 255
        return ValorVB::Inteiro(a[0].inteiro() ? 255 : 0, ValorVB::Byte);
    const double r = std::nearbyint(NumeroDaConversao(a[0]));
    if (r < 0 || r > 255)
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::Inteiro(static_cast<qint64>(r), ValorVB::Byte);
}
ValorVB CCur(InterpretadorVB&, Args& a)
{
    const double r = NumeroDaConversao(a[0]);
    if (std::fabs(r) > 922337203685477.0)
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::Real(std::nearbyint(r * 10000.0) / 10000.0, ValorVB::Currency);
}
ValorVB SerialFinito(double serial)
{
    if (!(serial >= -657434.0 && serial < 2958466.0))
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::DataSerial(serial);
}
ValorVB CDate(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    if (a[0].EhNumerico() && a[0].tipo() != ValorVB::Date)
        return ValorVB::DataSerial(D(a[0]));
    // A text that is no date but a number is that serial: CDate("1") is 31/12/1899.
    if (a[0].EhTexto() && !RuntimeVB::IsDate(Q(a[0]), vb.Contexto().relogio) && RuntimeVB::IsNumeric(Q(a[0])))
        return SerialFinito(D(a[0]));
    return ValorVB::DataSerial(SerialDe(vb, a[0]));
}
ValorVB CDbl(InterpretadorVB&, Args& a)
{
    return ValorVB::Real(NumeroDaConversao(a[0]));
}
ValorVB CInt(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    return ValorVB::Inteiro(RuntimeVB::CInt(QVariant(NumeroDaConversao(a[0]))));
}
ValorVB CLng(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    return ValorVB::Longo(RuntimeVB::CLng(QVariant(NumeroDaConversao(a[0]))));
}
ValorVB CSng(InterpretadorVB&, Args& a)
{
    const double r = NumeroDaConversao(a[0]);
    if (std::fabs(r) > 3.402823466e38)
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::Real(static_cast<float>(r), ValorVB::Single);
}
ValorVB CStr(InterpretadorVB&, Args& a)
{
    return ValorVB::Texto(T(a[0]));
}

// ---- Tests ---------------------------------------------------------------------------------------
// IsArray, IsDate, IsEmpty, IsNull and IsNumeric look at an object's default value (IsNull of
// a recordset's field); an object without one, and Nothing, is none of those things.
bool ValorDoObjeto(InterpretadorVB& vb, ValorVB& v)
{
    if (!v.EhObjeto())
        return true;
    if (v.EhNada())
        return false;
    try {
        v = vb.Simples(v);
        return true;
    } catch (const ErroVB& e) {
        if (e.numero != ErroVB::MembroInexistente)
            throw;
        return false;
    }
}
ValorVB IsDate(InterpretadorVB& vb, Args& a)
{
    if (!ValorDoObjeto(vb, a[0]))
        return ValorVB::Logico(false);
    return ValorVB::Logico(a[0].tipo() == ValorVB::Date
                           || (a[0].EhTexto() && RuntimeVB::IsDate(Q(a[0]), vb.Contexto().relogio)));
}
ValorVB IsArray(InterpretadorVB& vb, Args& a)
{
    return ValorVB::Logico(ValorDoObjeto(vb, a[0]) && a[0].EhMatriz());
}
ValorVB IsEmpty(InterpretadorVB& vb, Args& a)
{
    return ValorVB::Logico(ValorDoObjeto(vb, a[0]) && a[0].EhEmpty());
}
ValorVB IsNull(InterpretadorVB& vb, Args& a)
{
    return ValorVB::Logico(ValorDoObjeto(vb, a[0]) && a[0].EhNull());
}
ValorVB IsNumeric(InterpretadorVB& vb, Args& a)
{
    if (!ValorDoObjeto(vb, a[0]))
        return ValorVB::Logico(false);
    const ValorVB& v = a[0];
    if (v.tipo() == ValorVB::Date)
        return ValorVB::Logico(false);
    if (v.EhNumerico())
        return ValorVB::Logico(true);
    return ValorVB::Logico(v.EhTexto() && RuntimeVB::IsNumeric(Q(v)));
}
ValorVB IsObject(InterpretadorVB&, Args& a)
{
    return ValorVB::Logico(a[0].EhObjeto());
}
ValorVB TypeName(InterpretadorVB&, Args& a)
{
    return ValorVB::Texto(a[0].NomeTipo());
}
ValorVB VarType(InterpretadorVB& vb, Args& a)
{
    ValorVB v = a[0];
    if (v.EhObjeto() && !v.EhNada()) {
        // The type of the default value; an object without one is an object.
        try {
            v = vb.Simples(a[0]);
        } catch (const ErroVB& e) {
            if (e.numero != ErroVB::MembroInexistente)
                throw;
        }
    }
    return ValorVB::Inteiro(v.tipo() == ValorVB::Ausente ? 10 : v.tipo());
}

// ---- Texts ---------------------------------------------------------------------------------------
ValorVB Asc(InterpretadorVB&, Args& a)
{
    const QString s = T(a[0]);
    if (s.isEmpty())
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Inteiro(RuntimeVB::Asc(s));
}
ValorVB AscW(InterpretadorVB&, Args& a)
{
    const QString s = T(a[0]);
    if (s.isEmpty())
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Inteiro(RuntimeVB::AscW(s));
}
ValorVB Chr(InterpretadorVB&, Args& a)
{
    const int c = I(a[0]);
    if (c < 0 || c > 255)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Texto(RuntimeVB::Chr(c));
}
ValorVB ChrW(InterpretadorVB&, Args& a)
{
    const int c = I(a[0]);
    if (c < -32768 || c > 65535)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Texto(RuntimeVB::ChrW(c));
}
ValorVB InStr(InterpretadorVB&, Args& a)
{
    // InStr(texto, procurado) or InStr(inicio, texto, procurado[, comparacao]).
    size_t base = 0;
    int inicio = 1;
    if (a.size() >= 3) {
        if (a[0].EhNull())
            throw ErroVB(ErroVB::UsoInvalidoNull);
        inicio = I(a[0]);
        base = 1;
    }
    if (inicio < 1)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (AlgumNull(a, {base, base + 1}))
        return ValorVB::Nulo();
    return ValorVB::Longo(RuntimeVB::InStr(inicio, T(a[base]), T(a[base + 1]), Comparacao(a, base + 2)));
}
ValorVB InStrRev(InterpretadorVB&, Args& a)
{
    if (AlgumNull(a, {0, 1}))
        return ValorVB::Nulo();
    const int inicio = Tem(a, 2) ? I(a[2]) : -1;
    if (inicio == 0 || inicio < -1)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Longo(RuntimeVB::InStrRev(T(a[0]), T(a[1]), inicio, Comparacao(a, 3)));
}
ValorVB Join(InterpretadorVB& vb, Args& a)
{
    if (!a[0].EhMatriz() || a[0].matriz()->limites.size() != 1)
        throw ErroVB(ErroVB::TiposIncompativeis);
    const QString sep = Tem(a, 1) ? T(a[1]) : QStringLiteral(" ");
    QString r;
    bool primeiro = true;
    for (const ValorVB& e : a[0].matriz()->dados) {
        if (!primeiro)
            r += sep;
        primeiro = false;
        r += vb.Simples(e).TextoOuVazio();
        if (r.size() > kTextoMaximoFuncao)
            throw ErroVB(ErroVB::TextoMuitoLongo);
    }
    return ValorVB::Texto(r);
}
template <QString (*F)(const QString&)>
ValorVB TextoUnario(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Texto(F(T(a[0])));
}
QString UCaseF(const QString& s)
{
    return RuntimeVB::UCase(s);
}
QString LCaseF(const QString& s)
{
    return RuntimeVB::LCase(s);
}
QString TrimF(const QString& s)
{
    return RuntimeVB::Trim(s);
}
QString LTrimF(const QString& s)
{
    return RuntimeVB::LTrim(s);
}
QString RTrimF(const QString& s)
{
    return RuntimeVB::RTrim(s);
}
QString ReverseF(const QString& s)
{
    QString r(s.size(), QChar());
    for (qsizetype i = 0; i < s.size(); ++i)
        r[s.size() - 1 - i] = s[i];
    return r;
}
ValorVB Left(InterpretadorVB&, Args& a)
{
    if (a[1].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const qint64 n = a[1].ParaLong();
    if (n < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Texto(RuntimeVB::Left(T(a[0]), static_cast<int>(n)));
}
ValorVB Right(InterpretadorVB&, Args& a)
{
    if (a[1].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const qint64 n = a[1].ParaLong();
    if (n < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Texto(RuntimeVB::Right(T(a[0]), static_cast<int>(n)));
}
ValorVB Mid(InterpretadorVB&, Args& a)
{
    const qint64 inicio = a[1].ParaLong();
    const qint64 n = Tem(a, 2) ? a[2].ParaLong() : RuntimeVB::TodoOTexto;
    if (inicio < 1 || n < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Texto(RuntimeVB::Mid(T(a[0]), static_cast<int>(inicio), static_cast<int>(n)));
}
ValorVB Len(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Longo(T(a[0]).size());
}
ValorVB Replace(InterpretadorVB&, Args& a)
{
    if (AlgumNull(a, {0, 1, 2}))
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const int inicio = Tem(a, 3) ? I(a[3]) : 1;
    const int vezes = Tem(a, 4) ? I(a[4]) : -1;
    if (inicio < 1 || vezes < -1)
        throw ErroVB(ErroVB::ChamadaInvalida);
    const QString texto = T(a[0]), procurado = T(a[1]), substituto = T(a[2]);
    if (!procurado.isEmpty() && substituto.size() > procurado.size()
        && (texto.size() / procurado.size() + 1) * substituto.size() > kTextoMaximoFuncao)
        throw ErroVB(ErroVB::TextoMuitoLongo);
    return ValorVB::Texto(RuntimeVB::Replace(texto, procurado, substituto, inicio, vezes, Comparacao(a, 5)));
}
ValorVB Space(InterpretadorVB&, Args& a)
{
    const qint64 n = a[0].ParaLong();
    Quantidade(n);
    return ValorVB::Texto(RuntimeVB::Space(static_cast<int>(n)));
}
ValorVB Split(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const QString texto = T(a[0]);
    const QString sep = Tem(a, 1) ? T(a[1]) : QStringLiteral(" ");
    const int limite = Tem(a, 2) ? I(a[2]) : -1;
    const int comparacao = Comparacao(a, 3);
    if (limite < -1 || comparacao < 0 || comparacao > 1)
        throw ErroVB(ErroVB::ChamadaInvalida);
    const Qt::CaseSensitivity cs = comparacao == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<ValorVB> partes;
    if (!texto.isEmpty() && limite != 0) {
        if (sep.isEmpty()) {
            partes.push_back(ValorVB::Texto(texto));
        } else {
            qsizetype i = 0;
            for (;;) {
                if (limite > 0 && static_cast<int>(partes.size()) == limite - 1) {
                    partes.push_back(ValorVB::Texto(texto.mid(i)));
                    break;
                }
                const qsizetype j = texto.indexOf(sep, i, cs);
                if (j < 0) {
                    partes.push_back(ValorVB::Texto(texto.mid(i)));
                    break;
                }
                partes.push_back(ValorVB::Texto(texto.mid(i, j - i)));
                i = j + sep.size();
            }
        }
    }
    return ValorVB::DeMatriz(MatrizVB::Vetor(std::move(partes)));
}
ValorVB StrComp(InterpretadorVB&, Args& a)
{
    if (AlgumNull(a, {0, 1}))
        return ValorVB::Nulo();
    return ValorVB::Inteiro(RuntimeVB::StrComp(T(a[0]), T(a[1]), Comparacao(a, 2)));
}
ValorVB String(InterpretadorVB&, Args& a)
{
    if (AlgumNull(a, {0, 1}))
        return ValorVB::Nulo();
    const qint64 n = a[0].ParaLong();
    Quantidade(n);
    if (a[1].EhTexto()) {
        if (a[1].texto().isEmpty())
            throw ErroVB(ErroVB::ChamadaInvalida);
        return ValorVB::Texto(RuntimeVB::String(static_cast<int>(n), a[1].texto()));
    }
    return ValorVB::Texto(RuntimeVB::String(static_cast<int>(n), I(a[1]) & 0xFF));
}

// ---- Dates ---------------------------------------------------------------------------------------
QDateTime Agora(InterpretadorVB& vb)
{
    Relogio* r = vb.Contexto().relogio;
    return r ? r->Agora() : QDateTime::currentDateTime();
}
ValorVB Now(InterpretadorVB& vb, Args&)
{
    QDateTime dt = Agora(vb);
    dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return Data(dt);
}
ValorVB DateF(InterpretadorVB& vb, Args&)
{
    return Data(QDateTime(Agora(vb).date(), QTime(0, 0)));
}
ValorVB Time(InterpretadorVB& vb, Args&)
{
    const QTime t = Agora(vb).time();
    return ValorVB::DataSerial((t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0);
}
ValorVB Timer(InterpretadorVB& vb, Args&)
{
    return ValorVB::Real(static_cast<float>(Agora(vb).time().msecsSinceStartOfDay() / 1000.0), ValorVB::Single);
}
template <int Parte>
ValorVB ParteData(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    if (Parte >= 3) {
        // The time of day to the nearest second, as the runtime splits it (a fraction of a
        // second past 59.5 is the next minute).
        const double serial = SerialDe(vb, a[0]);
        qint64 s = std::llround(std::fabs(serial - std::trunc(serial)) * 86400.0);
        if (s >= 86400)
            s -= 86400;
        return ValorVB::Inteiro(Parte == 3 ? s / 3600 : Parte == 4 ? s / 60 % 60 : s % 60);
    }
    const QDateTime dt = DataDe(vb, a[0]);
    switch (Parte) {
    case 0: return ValorVB::Inteiro(dt.date().day());
    case 1: return ValorVB::Inteiro(dt.date().month());
    default: return ValorVB::Inteiro(dt.date().year());
    }
}
ValorVB Weekday(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Inteiro(RuntimeVB::Weekday(DataDe(vb, a[0]).date(), Tem(a, 1) ? I(a[1]) : RuntimeVB::vbSunday));
}
ValorVB DateAdd(InterpretadorVB& vb, Args& a)
{
    if (a[2].EhNull())
        return a[2];
    return Data(RuntimeVB::DateAdd(T(a[0]), D(a[1]), DataDe(vb, a[2])));
}
ValorVB DateDiff(InterpretadorVB& vb, Args& a)
{
    if (AlgumNull(a, {1, 2}))
        return ValorVB::Nulo();
    const qint64 r = RuntimeVB::DateDiff(T(a[0]), DataDe(vb, a[1]), DataDe(vb, a[2]),
                                         Tem(a, 3) ? I(a[3]) : RuntimeVB::vbSunday,
                                         Tem(a, 4) ? I(a[4]) : RuntimeVB::vbFirstJan1);
    if (r < INT_MIN || r > INT_MAX)
        throw ErroVB(ErroVB::Estouro);
    return ValorVB::Longo(r); // always a Long
}
ValorVB DatePart(InterpretadorVB& vb, Args& a)
{
    if (a[1].EhNull())
        return a[1];
    return ValorVB::Inteiro(RuntimeVB::DatePart(T(a[0]), DataDe(vb, a[1]), Tem(a, 2) ? I(a[2]) : RuntimeVB::vbSunday,
                                                Tem(a, 3) ? I(a[3]) : RuntimeVB::vbFirstJan1));
}
ValorVB DateSerial(InterpretadorVB&, Args& a)
{
    const QDate d = RuntimeVB::DateSerial(I(a[0]), I(a[1]), I(a[2]));
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return Data(QDateTime(d, QTime(0, 0)));
}
ValorVB TimeSerial(InterpretadorVB&, Args& a)
{
    const double s = D(a[0]) * 3600.0 + D(a[1]) * 60.0 + D(a[2]);
    if (std::fabs(s) > 86400.0 * 3000000.0)
        throw ErroVB(ErroVB::Estouro);
    // Past midnight the days carry into the date part, before it they go back from 30/12/1899.
    const double dias = std::floor(s / 86400.0);
    const double fracao = (s - dias * 86400.0) / 86400.0;
    return ValorVB::DataSerial(dias < 0 ? dias - fracao : dias + fracao);
}
ValorVB DateValue(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return Data(QDateTime(DataDe(vb, a[0]).date(), QTime(0, 0)));
}
ValorVB TimeValue(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    const QTime t = DataDe(vb, a[0]).time();
    return ValorVB::DataSerial((t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0);
}
ValorVB MonthName(InterpretadorVB&, Args& a)
{
    const int m = I(a[0]);
    if (m < 1 || m > 12)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Texto(RuntimeVB::MonthName(m, Tem(a, 1) && a[1].ParaBool()));
}
ValorVB WeekdayName(InterpretadorVB&, Args& a)
{
    const int dia = I(a[0]);
    if (dia < 1 || dia > 7)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Texto(
        RuntimeVB::WeekdayName(dia, Tem(a, 1) && a[1].ParaBool(), Tem(a, 2) ? I(a[2]) : RuntimeVB::vbSunday));
}

// ---- Formats -------------------------------------------------------------------------------------
// Tristate arguments: -1 true, 0 false, -2 the regional default.
bool Tristate(const Args& a, size_t i, bool padrao)
{
    if (!Tem(a, i))
        return padrao;
    const int v = I(a[i]);
    return v == -2 ? padrao : v != 0;
}
// FormatNumber, FormatCurrency and FormatPercent: the regional number with its decoration
// (prefixo "R$ " or sufixo "%", which multiplies by 100), negatives with "-" or in parentheses.
ValorVB Formata(const Args& a, const char* prefixo, const char* sufixo)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const double v = D(a[0]);
    int casas = Tem(a, 1) ? I(a[1]) : -1;
    if (casas == -1)
        casas = 2;
    if (casas < 0 || casas > 255)
        throw ErroVB(ErroVB::ChamadaInvalida);
    const bool zero = Tristate(a, 2, true), parenteses = Tristate(a, 3, false), agrupa = Tristate(a, 4, true);
    QString padrao = agrupa ? QStringLiteral("#,##") : QStringLiteral("#");
    padrao += zero ? QLatin1Char('0') : QLatin1Char('#');
    if (casas > 0)
        padrao += QLatin1Char('.') + QString(casas, QLatin1Char('0'));
    if (*prefixo)
        padrao = QLatin1Char('"') + QLatin1String(prefixo) + QLatin1Char('"') + padrao;
    padrao += QLatin1String(sufixo);
    const QString formato = parenteses ? QString(padrao + QStringLiteral(";(") + padrao + QLatin1Char(')'))
                                       : QString(padrao + QStringLiteral(";-") + padrao);
    return ValorVB::Texto(RuntimeVB::Format(QVariant(v), formato));
}
ValorVB FormatNumber(InterpretadorVB&, Args& a)
{
    return Formata(a, "", "");
}
ValorVB FormatCurrency(InterpretadorVB&, Args& a)
{
    return Formata(a, "R$ ", "");
}
ValorVB FormatPercent(InterpretadorVB&, Args& a)
{
    return Formata(a, "", "%");
}
ValorVB FormatDateTime(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const QDateTime dt = DataDe(vb, a[0]);
    switch (Tem(a, 1) ? I(a[1]) : 0) {
    case 0: return ValorVB::Texto(RuntimeVB::CStr(QVariant(dt)));
    case 1: return ValorVB::Texto(RuntimeVB::Format(QVariant(dt), QStringLiteral("Long Date")));
    case 2: return ValorVB::Texto(RuntimeVB::Format(QVariant(dt), QStringLiteral("Short Date")));
    case 3: return ValorVB::Texto(RuntimeVB::Format(QVariant(dt), QStringLiteral("Long Time")));
    case 4: return ValorVB::Texto(RuntimeVB::Format(QVariant(dt), QStringLiteral("Short Time")));
    default: throw ErroVB(ErroVB::ChamadaInvalida);
    }
}

// ---- Arrays --------------------------------------------------------------------------------------
ValorVB Array(InterpretadorVB&, Args& a)
{
    return ValorVB::DeMatriz(MatrizVB::Vetor(a));
}
template <bool Superior>
ValorVB Limite(InterpretadorVB&, Args& a)
{
    if (!a[0].EhMatriz())
        throw ErroVB(ErroVB::TiposIncompativeis);
    const MatrizVB& m = *a[0].matriz();
    const qint64 dim = Tem(a, 1) ? a[1].ParaLong() : 1;
    if (dim < 1 || dim > static_cast<qint64>(m.limites.size()))
        throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
    return ValorVB::Longo(Superior ? m.limites[static_cast<size_t>(dim - 1)] : 0);
}

// ---- Dialogs and objects -------------------------------------------------------------------------
ValorVB MsgBox(InterpretadorVB& vb, Args& a)
{
    const QString texto = a[0].TextoOuVazio();
    const int botoes = Tem(a, 1) ? I(a[1]) : 0;
    const QString titulo = Tem(a, 2) ? a[2].TextoOuVazio() : vb.Contexto().TituloPrograma;
    Dialogos::Botoes b = Dialogos::Botoes::OK;
    switch (botoes & 7) {
    case 1:
    case 2:
    case 5: b = Dialogos::Botoes::OKCancelar; break;
    case 3: b = Dialogos::Botoes::SimNaoCancelar; break;
    case 4: b = Dialogos::Botoes::SimNao; break;
    default: break;
    }
    Dialogos::Icone i = Dialogos::Icone::Nenhum;
    switch (botoes & 0x70) {
    case 16: i = Dialogos::Icone::Critico; break;
    case 32: i = Dialogos::Icone::Pergunta; break;
    case 48: i = Dialogos::Icone::Exclamacao; break;
    case 64: i = Dialogos::Icone::Informacao; break;
    default: break;
    }
    // vbDefaultButton2 / 3: the second or third button of the box answers Enter.
    Dialogos::Resposta padrao = Dialogos::PrimeiroBotao(b);
    const int segundo = (botoes >> 8) & 3;
    if (segundo == 1)
        padrao = b == Dialogos::Botoes::SimNao || b == Dialogos::Botoes::SimNaoCancelar ? Dialogos::Resposta::Nao
                                                                                          : Dialogos::Resposta::Cancelar;
    else if (segundo == 2)
        padrao = Dialogos::Resposta::Cancelar;
    Dialogos* d = vb.Contexto().dialogos;
    if (!d)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Inteiro(static_cast<int>(d->MsgBox(texto, b, i, titulo, padrao)));
}
ValorVB InputBox(InterpretadorVB& vb, Args& a)
{
    Dialogos* d = vb.Contexto().dialogos;
    if (!d)
        throw ErroVB(ErroVB::ChamadaInvalida);
    const auto r = d->InputBox(a[0].TextoOuVazio(), Tem(a, 1) ? a[1].TextoOuVazio() : vb.Contexto().TituloPrograma,
                               Tem(a, 2) ? a[2].TextoOuVazio() : QString());
    return r ? ValorVB::Texto(*r) : ValorVB();
}
ValorVB CreateObject(InterpretadorVB&, Args& a)
{
    const QString nome = T(a[0]).trimmed();
    if (nome.compare(QLatin1String("Scripting.Dictionary"), Qt::CaseInsensitive) == 0)
        return ValorVB::Objeto(std::make_shared<DicionarioVB>());
    if (nome.compare(QLatin1String("VBScript.RegExp"), Qt::CaseInsensitive) == 0)
        return ValorVB::Objeto(std::make_shared<ExpressaoRegularVB>());
    throw ErroVB(ErroVB::ComponenteNaoCria,
                 ErroVB::Descricao(ErroVB::ComponenteNaoCria) + QStringLiteral(": '") + nome + QLatin1Char('\''));
}

// ---- Colours, arrays of texts, URL escapes, the engine ---------------------------------------------
ValorVB Rgb(InterpretadorVB&, Args& a)
{
    qint64 r = 0;
    for (int i = 2; i >= 0; --i) {
        const qint64 c = a[static_cast<size_t>(i)].ParaLong();
        if (c < 0)
            throw ErroVB(ErroVB::ChamadaInvalida);
        r = r * 256 + std::min<qint64>(c, 255);
    }
    return ValorVB::Longo(r);
}
ValorVB Filter(InterpretadorVB& vb, Args& a)
{
    if (a[0].EhNull() || a[1].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    if (!a[0].EhMatriz())
        throw ErroVB(ErroVB::TiposIncompativeis);
    if (a[0].matriz()->limites.size() != 1)
        throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
    const QString procurado = T(a[1]);
    const bool inclui = !Tem(a, 2) || a[2].ParaBool();
    const Qt::CaseSensitivity cs = Comparacao(a, 3) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<ValorVB> r;
    for (const ValorVB& e : a[0].matriz()->dados) {
        const QString t = vb.Simples(e).TextoOuVazio();
        if (t.contains(procurado, cs) == inclui)
            r.push_back(ValorVB::Texto(t));
    }
    return ValorVB::DeMatriz(MatrizVB::Vetor(std::move(r)));
}
ValorVB Escape(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    static const QString kLivres = QStringLiteral("@*_+-./");
    const QString s = T(a[0]);
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 128 && std::isalnum(static_cast<unsigned char>(u))) || kLivres.contains(c))
            r += c;
        else if (u < 256)
            r += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else
            r += QStringLiteral("%u") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return ValorVB::Texto(r);
}
// The value of n hexadecimal digits at i, or -1.
int Hexa(const QString& s, qsizetype i, int n)
{
    if (i + n > s.size())
        return -1;
    int r = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = s[i + k].unicode();
        if (c >= 128 || !std::isxdigit(static_cast<unsigned char>(c)))
            return -1;
        r = r * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return r;
}
ValorVB Unescape(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    const QString s = T(a[0]);
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('%')) {
            if (i + 1 < s.size() && (s[i + 1] == QLatin1Char('u') || s[i + 1] == QLatin1Char('U'))) {
                if (const int u = Hexa(s, i + 2, 4); u >= 0) {
                    r += QChar(static_cast<char16_t>(u));
                    i += 5;
                    continue;
                }
            }
            if (const int u = Hexa(s, i + 1, 2); u >= 0) {
                r += QChar(static_cast<char16_t>(u));
                i += 2;
                continue;
            }
        }
        r += s[i];
    }
    return ValorVB::Texto(r);
}
ValorVB ScriptEngine(InterpretadorVB&, Args&)
{
    return ValorVB::Texto(QStringLiteral("VBScript"));
}
template <int Versao>
ValorVB ScriptEngineVersao(InterpretadorVB&, Args&)
{
    return ValorVB::Longo(Versao);
}
// The interpreter computes with the installation's pt_BR settings only: the locale asked for is
// kept and given back, the formats stay Brazilian.
ValorVB GetLocale(InterpretadorVB& vb, Args&)
{
    return ValorVB::Longo(vb.Localidade);
}
ValorVB SetLocale(InterpretadorVB& vb, Args& a)
{
    const qint64 anterior = vb.Localidade;
    if (Tem(a, 0)) {
        const ValorVB v = a[0];
        if (v.EhTexto()) {
            const QString nome = v.texto().trimmed().toLower();
            if (nome.isEmpty())
                vb.Localidade = 1046;
            else if (nome == QLatin1String("pt-br"))
                vb.Localidade = 1046;
            else if (nome == QLatin1String("en-us"))
                vb.Localidade = 1033;
            else
                throw ErroVB(ErroVB::ChamadaInvalida);
        } else {
            const qint64 lcid = v.ParaLong();
            vb.Localidade = lcid == 0 ? 1046 : lcid;
        }
    }
    return ValorVB::Longo(anterior);
}
ValorVB GetObject(InterpretadorVB&, Args&)
{
    throw ErroVB(ErroVB::ComponenteNaoCria);
}
ValorVB LoadPicture(InterpretadorVB&, Args&)
{
    throw ErroVB(ErroVB::ChamadaInvalida,
                 QStringLiteral("LoadPicture não está disponível nesta instalação: não há objeto de imagem"));
}

// Byte versions of the text functions: the text as its UTF-16 bytes, lengths in whole
// characters (an odd byte count takes the character it starts).
ValorVB LenB(InterpretadorVB&, Args& a)
{
    if (a[0].EhNull())
        return a[0];
    return ValorVB::Longo(T(a[0]).size() * 2);
}
ValorVB AscB(InterpretadorVB&, Args& a)
{
    const QString s = T(a[0]);
    if (s.isEmpty())
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Inteiro(s[0].unicode() & 0xFF);
}
ValorVB ChrB(InterpretadorVB&, Args& a)
{
    const int c = I(a[0]);
    if (c < 0 || c > 255)
        throw ErroVB(ErroVB::ChamadaInvalida);
    return ValorVB::Texto(QString(QChar(static_cast<char16_t>(c))));
}
template <int Qual> // 0 LeftB, 1 RightB, 2 MidB
ValorVB TextoB(InterpretadorVB&, Args& a)
{
    if (a[1].EhNull())
        throw ErroVB(ErroVB::UsoInvalidoNull);
    const qint64 n = a[1].ParaLong();
    const qint64 tam = Qual == 2 ? (Tem(a, 2) ? a[2].ParaLong() : qint64(RuntimeVB::TodoOTexto)) : n;
    if ((Qual == 2 && n < 1) || tam < 0)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (a[0].EhNull())
        return a[0];
    const QString s = T(a[0]);
    const auto chars = [](qint64 bytes) { return static_cast<int>(std::min<qint64>((bytes + 1) / 2, INT_MAX)); };
    if (Qual == 0)
        return ValorVB::Texto(RuntimeVB::Left(s, chars(n)));
    if (Qual == 1)
        return ValorVB::Texto(RuntimeVB::Right(s, chars(n)));
    return ValorVB::Texto(RuntimeVB::Mid(s, static_cast<int>((n - 1) / 2 + 1), chars(tam)));
}
ValorVB InStrB(InterpretadorVB& vb, Args& a)
{
    ValorVB r = InStr(vb, a);
    if (r.EhNull() || r.inteiro() == 0)
        return r;
    return ValorVB::Longo(r.inteiro() * 2 - 1);
}

// ---- The script's own text ----------------------------------------------------------------------
// Execute and ExecuteGlobal take a text only; Eval of any other value gives it back.
ValorVB Execute(InterpretadorVB& vb, Args& a)
{
    if (!a[0].EhTexto())
        throw ErroVB(ErroVB::TiposIncompativeis);
    vb.ExecutaTexto(a[0].texto(), false);
    return ValorVB();
}
ValorVB ExecuteGlobal(InterpretadorVB& vb, Args& a)
{
    if (!a[0].EhTexto())
        throw ErroVB(ErroVB::TiposIncompativeis);
    vb.ExecutaTexto(a[0].texto(), true);
    return ValorVB();
}
ValorVB Eval(InterpretadorVB& vb, Args& a)
{
    if (!a[0].EhTexto())
        return a[0];
    return vb.AvaliaTexto(a[0].texto());
}
ValorVB GetRef(InterpretadorVB& vb, Args& a)
{
    return vb.ReferenciaProcedimento(a[0].TextoOuVazio());
}

struct Entrada {
    const char* nome;
    EmbutidaVB f;
};

// clang-format off
const Entrada kFuncoes[] = {
    {"abs", {Abs, 1, 1}}, {"atn", {Matematica<Atn>, 1, 1}}, {"cos", {Matematica<Cos>, 1, 1}},
    {"exp", {Matematica<Exp>, 1, 1}}, {"fix", {Inteira<true>, 1, 1}}, {"int", {Inteira<false>, 1, 1}},
    {"log", {Matematica<Log>, 1, 1}}, {"round", {Round, 1, 2}}, {"sgn", {Sgn, 1, 1}},
    {"sin", {Matematica<Sin>, 1, 1}}, {"sqr", {Matematica<Sqr>, 1, 1}}, {"tan", {Matematica<Tan>, 1, 1}},
    {"rnd", {Rnd, 0, 1}}, {"hex", {Hex, 1, 1}}, {"oct", {Oct, 1, 1}},
    {"cbool", {CBool, 1, 1}}, {"cbyte", {CByte, 1, 1}}, {"ccur", {CCur, 1, 1}}, {"cdate", {CDate, 1, 1}},
    {"cdbl", {CDbl, 1, 1}}, {"cint", {CInt, 1, 1}}, {"clng", {CLng, 1, 1}}, {"csng", {CSng, 1, 1}},
    {"cstr", {CStr, 1, 1}},
    {"isarray", {IsArray, 1, 1}}, {"isdate", {IsDate, 1, 1}}, {"isempty", {IsEmpty, 1, 1}},
    {"isnull", {IsNull, 1, 1}}, {"isnumeric", {IsNumeric, 1, 1}}, {"isobject", {IsObject, 1, 1}},
    {"typename", {TypeName, 1, 1}}, {"vartype", {VarType, 1, 1}},
    {"asc", {Asc, 1, 1}}, {"ascw", {AscW, 1, 1}}, {"chr", {Chr, 1, 1}}, {"chrw", {ChrW, 1, 1}},
    {"instr", {InStr, 2, 4}}, {"instrrev", {InStrRev, 2, 4}}, {"join", {Join, 1, 2}},
    {"lcase", {TextoUnario<LCaseF>, 1, 1}}, {"ucase", {TextoUnario<UCaseF>, 1, 1}},
    {"trim", {TextoUnario<TrimF>, 1, 1}}, {"ltrim", {TextoUnario<LTrimF>, 1, 1}},
    {"rtrim", {TextoUnario<RTrimF>, 1, 1}}, {"strreverse", {TextoUnario<ReverseF>, 1, 1}},
    {"left", {Left, 2, 2}}, {"right", {Right, 2, 2}}, {"mid", {Mid, 2, 3}}, {"len", {Len, 1, 1}},
    {"replace", {Replace, 3, 6}}, {"space", {Space, 1, 1}}, {"split", {Split, 1, 4}},
    {"strcomp", {StrComp, 2, 3}}, {"string", {String, 2, 2}},
    {"date", {DateF, 0, 0}}, {"now", {Now, 0, 0}}, {"time", {Time, 0, 0}}, {"timer", {Timer, 0, 0}},
    {"day", {ParteData<0>, 1, 1}}, {"month", {ParteData<1>, 1, 1}}, {"year", {ParteData<2>, 1, 1}},
    {"hour", {ParteData<3>, 1, 1}}, {"minute", {ParteData<4>, 1, 1}}, {"second", {ParteData<5>, 1, 1}},
    {"weekday", {Weekday, 1, 2}}, {"dateadd", {DateAdd, 3, 3}}, {"datediff", {DateDiff, 3, 5}},
    {"datepart", {DatePart, 2, 4}}, {"dateserial", {DateSerial, 3, 3}}, {"timeserial", {TimeSerial, 3, 3}},
    {"datevalue", {DateValue, 1, 1}}, {"timevalue", {TimeValue, 1, 1}},
    {"monthname", {MonthName, 1, 2}}, {"weekdayname", {WeekdayName, 1, 3}},
    {"formatnumber", {FormatNumber, 1, 5}}, {"formatdatetime", {FormatDateTime, 1, 2}},
    {"formatcurrency", {FormatCurrency, 1, 5}}, {"formatpercent", {FormatPercent, 1, 5}},
    {"rgb", {Rgb, 3, 3}}, {"filter", {Filter, 2, 4}}, {"escape", {Escape, 1, 1}}, {"unescape", {Unescape, 1, 1}},
    {"scriptengine", {ScriptEngine, 0, 0}}, {"scriptenginemajorversion", {ScriptEngineVersao<5>, 0, 0}},
    {"scriptengineminorversion", {ScriptEngineVersao<8>, 0, 0}},
    {"scriptenginebuildversion", {ScriptEngineVersao<16384>, 0, 0}},
    {"getlocale", {GetLocale, 0, 0}}, {"setlocale", {SetLocale, 0, 1}}, {"getobject", {GetObject, 0, 2}},
    {"loadpicture", {LoadPicture, 1, 1}},
    {"lenb", {LenB, 1, 1}}, {"ascb", {AscB, 1, 1}}, {"chrb", {ChrB, 1, 1}}, {"leftb", {TextoB<0>, 2, 2}},
    {"rightb", {TextoB<1>, 2, 2}}, {"midb", {TextoB<2>, 2, 3}}, {"instrb", {InStrB, 2, 4}},
    {"array", {Array, 0, 1 << 20}}, {"ubound", {Limite<true>, 1, 2}}, {"lbound", {Limite<false>, 1, 2}},
    {"msgbox", {MsgBox, 1, 5}}, {"inputbox", {InputBox, 1, 7}}, {"createobject", {CreateObject, 1, 2}},
    {"execute", {Execute, 1, 1}}, {"executeglobal", {ExecuteGlobal, 1, 1}}, {"eval", {Eval, 1, 1}},
    {"getref", {GetRef, 1, 1}},
};
// clang-format on

const QHash<QString, const EmbutidaVB*>& Tabela()
{
    static const QHash<QString, const EmbutidaVB*> t = [] {
        QHash<QString, const EmbutidaVB*> r;
        for (const Entrada& e : kFuncoes)
            r.insert(QString::fromLatin1(e.nome), &e.f);
        return r;
    }();
    return t;
}

const QHash<QString, ValorVB>& Constantes()
{
    static const QHash<QString, ValorVB> t = [] {
        QHash<QString, ValorVB> r;
        auto i = [&](const char* n, qint64 v) { r.insert(QString::fromLatin1(n), ValorVB::Numero(v)); };
        auto s = [&](const char* n, const QString& v) { r.insert(QString::fromLatin1(n), ValorVB::Texto(v)); };
        s("vbcrlf", QStringLiteral("\r\n"));
        s("vbnewline", QStringLiteral("\r\n"));
        s("vbcr", QStringLiteral("\r"));
        s("vblf", QStringLiteral("\n"));
        s("vbtab", QStringLiteral("\t"));
        s("vbnullstring", QString());
        s("vbnullchar", QString(QChar(0)));
        s("vbformfeed", QStringLiteral("\f"));
        s("vbverticaltab", QStringLiteral("\v"));
        const std::pair<const char*, qint64> numeros[] = {{"vbokonly", 0},
                                                          {"vbokcancel", 1},
                                                          {"vbabortretryignore", 2},
                                                          {"vbyesnocancel", 3},
                                                          {"vbyesno", 4},
                                                          {"vbretrycancel", 5},
                                                          {"vbcritical", 16},
                                                          {"vbquestion", 32},
                                                          {"vbexclamation", 48},
                                                          {"vbinformation", 64},
                                                          {"vbdefaultbutton1", 0},
                                                          {"vbdefaultbutton2", 256},
                                                          {"vbdefaultbutton3", 512},
                                                          {"vbok", 1},
                                                          {"vbcancel", 2},
                                                          {"vbabort", 3},
                                                          {"vbretry", 4},
                                                          {"vbignore", 5},
                                                          {"vbyes", 6},
                                                          {"vbno", 7},
                                                          {"vbbinarycompare", 0},
                                                          {"vbtextcompare", 1},
                                                          {"vbusesystemdayofweek", 0},
                                                          {"vbsunday", 1},
                                                          {"vbmonday", 2},
                                                          {"vbtuesday", 3},
                                                          {"vbwednesday", 4},
                                                          {"vbthursday", 5},
                                                          {"vbfriday", 6},
                                                          {"vbsaturday", 7},
                                                          {"vbusesystem", 0},
                                                          {"vbfirstjan1", 1},
                                                          {"vbfirstfourdays", 2},
                                                          {"vbfirstfullweek", 3},
                                                          {"vbgeneraldate", 0},
                                                          {"vblongdate", 1},
                                                          {"vbshortdate", 2},
                                                          {"vblongtime", 3},
                                                          {"vbshorttime", 4},
                                                          {"vbusedefault", -2},
                                                          {"vbtrue", -1},
                                                          {"vbfalse", 0},
                                                          {"vbempty", 0},
                                                          {"vbnull", 1},
                                                          {"vbinteger", 2},
                                                          {"vblong", 3},
                                                          {"vbsingle", 4},
                                                          {"vbdouble", 5},
                                                          {"vbcurrency", 6},
                                                          {"vbdate", 7},
                                                          {"vbstring", 8},
                                                          {"vbobject", 9},
                                                          {"vberror", 10},
                                                          {"vbboolean", 11},
                                                          {"vbvariant", 12},
                                                          {"vbdataobject", 13},
                                                          {"vbdecimal", 14},
                                                          {"vbbyte", 17},
                                                          {"vbarray", 8192},
                                                          {"vbobjecterror", -2147221504},
                                                          {"vbdefaultbutton4", 768},
                                                          {"vbapplicationmodal", 0},
                                                          {"vbsystemmodal", 4096},
                                                          {"vbmsgboxhelpbutton", 16384},
                                                          {"vbmsgboxsetforeground", 65536},
                                                          {"vbmsgboxright", 524288},
                                                          {"vbmsgboxrtlreading", 1048576}};
        for (const auto& [n, v] : numeros)
            i(n, v);
        // Colours are Long values, &HBBGGRR.
        const std::pair<const char*, qint64> cores[] = {
            {"vbblack", 0x000000}, {"vbred", 0x0000FF},     {"vbgreen", 0x00FF00}, {"vbyellow", 0x00FFFF},
            {"vbblue", 0xFF0000},  {"vbmagenta", 0xFF00FF}, {"vbcyan", 0xFFFF00},  {"vbwhite", 0xFFFFFF}};
        for (const auto& [n, v] : cores)
            r.insert(QString::fromLatin1(n), ValorVB::Longo(v));
        return r;
    }();
    return t;
}

} // namespace

namespace FuncoesVB {

const EmbutidaVB* Procura(const QString& chave)
{
    return Tabela().value(chave, nullptr);
}

bool Constante(const QString& chave, ValorVB& valor)
{
    auto it = Constantes().constFind(chave);
    if (it == Constantes().cend())
        return false;
    valor = *it;
    return true;
}

bool AceitaObjetos(const EmbutidaVB* f)
{
    return f->funcao == IsObject || f->funcao == TypeName || f->funcao == Array || f->funcao == VarType
        || f->funcao == IsArray || f->funcao == IsDate || f->funcao == IsEmpty || f->funcao == IsNull
        || f->funcao == IsNumeric;
}

bool EhConversao(const EmbutidaVB* f)
{
    return f->funcao == CBool || f->funcao == CByte || f->funcao == CCur || f->funcao == CDate || f->funcao == CDbl
        || f->funcao == CInt || f->funcao == CLng || f->funcao == CSng || f->funcao == CStr;
}

} // namespace FuncoesVB
