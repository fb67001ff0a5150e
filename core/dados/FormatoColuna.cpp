#include "core/dados/FormatoColuna.h"

#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/TiposDados.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QLocale& Regional()
{
    static const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    return pt;
}

// The number a value stands for; nullopt when it stands for none. estouro: a text too large for a
// double ("1E400").
std::optional<double> Numero(const QVariant& valor, bool& estouro)
{
    estouro = false;
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? 1.0 : 0.0;
    try {
        return RuntimeVB::CDbl(valor);
    } catch (const ErroSistema& e) {
        estouro = e.Numero == RuntimeVB::ErroEstouro;
        return std::nullopt;
    }
}

std::optional<QDateTime> Data(const QVariant& valor)
{
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().isValid() ? std::optional<QDateTime>(valor.toDateTime()) : std::nullopt;
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().isValid() ? std::optional<QDateTime>(valor.toDate().startOfDay()) : std::nullopt;
    try {
        const QDateTime d = RuntimeVB::CDate(valor);
        return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
    } catch (const ErroSistema&) {
        return std::nullopt;
    }
}

// Characters as the server counts them (a character outside the basic plane is one).
qsizetype Caracteres(const QString& texto)
{
    qsizetype n = texto.size();
    for (const QChar c : texto)
        if (c.isLowSurrogate())
            --n;
    return n;
}

double MaiorReal(int bytes)
{
    return bytes == 4 ? static_cast<double>(FLT_MAX) : DBL_MAX;
}

// The calendar the original server's dates kept, and the server's own.
const QDate kPrimeiraData(1753, 1, 1);
const QDate kUltimaData(9999, 12, 31);
constexpr int kPrimeiroAnoServidor = -4712;
constexpr int kUltimoAnoServidor = 294276;

} // namespace

FormatoColuna FormatoColuna::DoTipoAdo(const QString& campo, int tipoAdo, const QString& rotulo)
{
    FormatoColuna f;
    f.campo = campo;
    f.rotulo = rotulo.isEmpty() ? campo : rotulo;
    switch (tipoAdo) {
    case TipoAdo::adSmallInt:
    case TipoAdo::adUnsignedTinyInt: f.classe = Classe::Inteiro; f.bytes = 2; break;
    case TipoAdo::adInteger: f.classe = Classe::Inteiro; f.bytes = 4; break;
    case TipoAdo::adBigInt: f.classe = Classe::Inteiro; f.bytes = 8; break;
    case TipoAdo::adSingle: f.classe = Classe::Real; f.bytes = 4; break;
    case TipoAdo::adDouble: f.classe = Classe::Real; f.bytes = 8; break;
    case TipoAdo::adCurrency: f.classe = Classe::Decimal; f.precisao = 19; f.escala = 4; break;
    case TipoAdo::adDecimal: f.classe = Classe::Decimal; f.precisao = 18; f.escala = 6; break;
    case TipoAdo::adNumeric: f.classe = Classe::Decimal; f.precisao = 18; f.escala = 0; break;
    case TipoAdo::adDate:
    case TipoAdo::adDBDate:
    case TipoAdo::adDBTimeStamp: f.classe = Classe::Data; break;
    case TipoAdo::adBoolean: f.classe = Classe::Logico; break;
    case TipoAdo::adVarChar:
    case TipoAdo::adVarWChar: f.classe = Classe::Texto; f.tamanho = 255; break;
    case TipoAdo::adChar:
    case TipoAdo::adWChar:
    case TipoAdo::adLongVarChar:
    case TipoAdo::adLongVarWChar: f.classe = Classe::Texto; break;
    default: break;
    }
    return f;
}

FormatoColuna FormatoColuna::DoTipoServidor(const QString& campo, const QString& tipo, int tamanho, int precisao,
                                            int escala)
{
    FormatoColuna f;
    f.campo = campo;
    f.rotulo = campo;
    QString t = tipo.trimmed().toLower();
    // A declared type of the file database carries its own modifier: "varchar(255) collate nocase".
    static const QRegularExpression modificador(QStringLiteral("^([a-z ]+?)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    if (const auto m = modificador.match(t); m.hasMatch()) {
        t = m.captured(1);
        if (t.contains(QLatin1String("char")))
            tamanho = tamanho > 0 ? tamanho : m.captured(2).toInt();
        else {
            precisao = precisao > 0 ? precisao : m.captured(2).toInt();
            escala = escala > 0 ? escala : m.captured(3).toInt();
        }
    }
    t = t.section(QLatin1Char(' '), 0, 0) == QLatin1String("double") ? QStringLiteral("float8")
                                                                      : t.section(QLatin1Char(' '), 0, 0);
    if (t == QLatin1String("int2") || t == QLatin1String("smallint")) {
        f.classe = Classe::Inteiro;
        f.bytes = 2;
    } else if (t == QLatin1String("int4") || t == QLatin1String("integer") || t == QLatin1String("int")) {
        f.classe = Classe::Inteiro;
        f.bytes = 4;
    } else if (t == QLatin1String("int8") || t == QLatin1String("bigint")) {
        f.classe = Classe::Inteiro;
        f.bytes = 8;
    } else if (t == QLatin1String("float4") || t == QLatin1String("real")) {
        f.classe = Classe::Real;
        f.bytes = 4;
    } else if (t == QLatin1String("float8") || t == QLatin1String("float")) {
        f.classe = Classe::Real;
        f.bytes = 8;
    } else if (t == QLatin1String("numeric") || t == QLatin1String("decimal")) {
        f.classe = Classe::Decimal;
        f.precisao = precisao;
        f.escala = escala;
    } else if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date")
               || t == QLatin1String("datetime")) {
        f.classe = Classe::Data;
    } else if (t == QLatin1String("bool") || t == QLatin1String("boolean")) {
        f.classe = Classe::Logico;
    } else if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text"))) {
        f.classe = Classe::Texto;
        f.tamanho = tamanho;
    }
    return f;
}

QString FormatoColuna::Limite() const
{
    switch (classe) {
    case Classe::Texto: return QStringLiteral("%1 caracteres").arg(tamanho);
    case Classe::Inteiro: {
        const qlonglong maior = bytes == 2 ? std::numeric_limits<qint16>::max()
            : bytes == 4                   ? std::numeric_limits<qint32>::max()
                                           : std::numeric_limits<qint64>::max();
        return QStringLiteral("de %1 a %2").arg(Regional().toString(-maior - 1), Regional().toString(maior));
    }
    case Classe::Real:
        return QStringLiteral("até %1").arg(bytes == 4 ? QStringLiteral("3,4E+38") : QStringLiteral("1,7E+308"));
    case Classe::Decimal:
        if (precisao <= 0) // a numeric without limit holds what a double does here
            return QStringLiteral("até 1,7E+308");
        return escala > 0 ? QStringLiteral("até %1 dígitos antes da vírgula e %2 depois").arg(precisao - escala).arg(escala)
                          : QStringLiteral("até %1 dígitos").arg(precisao);
    case Classe::Data:
        return QStringLiteral("de %1 a %2")
            .arg(kPrimeiraData.toString(QStringLiteral("dd/MM/yyyy")), kUltimaData.toString(QStringLiteral("dd/MM/yyyy")));
    default: return QString();
    }
}

QString FormatoColuna::Recusa(const QVariant& valor) const
{
    return Confere(valor, false);
}

QString FormatoColuna::RecusaServidor(const QVariant& valor) const
{
    return Confere(valor, true);
}

QString FormatoColuna::Confere(const QVariant& valor, bool soServidor) const
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    const bool texto = valor.typeId() == QMetaType::QString;
    if (texto && valor.toString().trimmed().isEmpty())
        return QString();
    const QString nome = rotulo.isEmpty() ? campo : rotulo;
    const QString fora = QStringLiteral("O valor informado em %1 está fora do limite do campo (%2).");
    switch (classe) {
    case Classe::Texto: {
        if (tamanho <= 0)
            return QString();
        const QString s = RuntimeVB::TextoDe(valor);
        const qsizetype n = s.size() > tamanho ? Caracteres(s) : s.size();
        if (n <= tamanho)
            return QString();
        return QStringLiteral("O campo %1 aceita no máximo %2 caracteres; o valor informado tem %3.")
            .arg(nome)
            .arg(tamanho)
            .arg(n);
    }
    case Classe::Inteiro:
    case Classe::Real:
    case Classe::Decimal: {
        bool estouro = false;
        const std::optional<double> n = Numero(valor, estouro);
        if (!n) {
            if (estouro)
                return fora.arg(nome, Limite());
            return soServidor ? QString() : QStringLiteral("Informe um número em %1.").arg(nome);
        }
        const double d = *n;
        if (!std::isfinite(d))
            return fora.arg(nome, Limite());
        bool cabe = true;
        if (classe == Classe::Inteiro) {
            const double t = std::trunc(d);
            const double maior = bytes == 2 ? 32767.0 : bytes == 4 ? 2147483647.0 : 9223372036854775807.0;
            // the largest 64-bit integer is not a double: 2^63 itself is already past it
            cabe = bytes == 8 ? (t >= -maior - 1 && t < maior) : (t >= -maior - 1 && t <= maior);
        } else if (classe == Classe::Real) {
            cabe = std::fabs(d) <= MaiorReal(bytes);
        } else if (precisao > 0) {
            cabe = std::fabs(d) < std::pow(10.0, precisao - escala);
        }
        return cabe ? QString() : fora.arg(nome, Limite());
    }
    case Classe::Data: {
        const std::optional<QDateTime> d = Data(valor);
        if (!d)
            return soServidor ? QString() : QStringLiteral("Informe uma data em %1.").arg(nome);
        const QDate dia = d->date();
        const bool cabe = soServidor ? dia.year() >= kPrimeiroAnoServidor && dia.year() <= kUltimoAnoServidor
                                     : dia >= kPrimeiraData && dia <= kUltimaData;
        return cabe ? QString()
                    : QStringLiteral("A data informada em %1 está fora do limite do campo (%2).").arg(nome, Limite());
    }
    default: return QString();
    }
}
