// SQL dialect, literals and schema helpers of the data-access object.
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/TiposDados.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

// The SQL files of this library are compiled in; a static library must ask for them.
static void CarregaRecursosCore()
{
    // The lambda behind the static runs on the first call only, so later calls cost nothing. This
    // function stands outside the unnamed namespace below because Q_INIT_RESOURCE declares a
    // function of its own and does not work inside a namespace.
    static const bool feito = [] {
        Q_INIT_RESOURCE(core_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {
// The server's reserved words that cannot stand unquoted as a column name.
const QSet<QString>& PalavrasReservadas()
{
    // Built once, on first use, and shared by all later calls. The words are kept in lower case,
    // so a caller must lower-case a name before looking it up, as NomeSql does.
    static const QSet<QString> r = [] {
        const QString lista = QStringLiteral(
            "all analyse analyze and any array as asc asymmetric authorization binary both case cast "
            "check collate collation column concurrently constraint create cross current_catalog "
            "current_date current_role current_schema current_time current_timestamp current_user "
            "default deferrable desc distinct do else end except false fetch for foreign freeze from "
            "full grant group having ilike in initially inner intersect into is isnull join lateral "
            "leading left like limit localtime localtimestamp natural not notnull null offset on only "
            "or order outer overlaps placing primary references returning right select session_user "
            "similar some symmetric table tablesample then to trailing true union unique user using "
            "variadic verbose when where window with");
        QSet<QString> s;
        for (const QString& p : lista.split(QLatin1Char(' ')))
            s.insert(p);
        return s;
    }();
    return r;
}

QString SemAspas(const QString& intervalo)
{
    QString s = intervalo.trimmed();
    // Takes off one surrounding pair of quotes, so 'd' and d both end as d. The size test keeps a
    // lone quote character, which is its own first and last character, from being taken for a
    // pair.
    if (s.size() >= 2 && s.front() == QLatin1Char('\'') && s.back() == QLatin1Char('\''))
        s = s.mid(1, s.size() - 2);
    return s;
}

// The column names of an index column list, without ASC/DESC.
QStringList NomesColunas(const QString& colunas)
{
    QStringList r;
    for (const QString& parte : colunas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString c = parte.trimmed();
        // The first space ends the name: "Nome DESC" gives "Nome". The part is already trimmed, so
        // a space can't be at position 0, and an empty part between commas gives no entry.
        const int b = c.indexOf(QLatin1Char(' '));
        if (b > 0)
            c = c.left(b);
        if (!c.isEmpty())
            r << c;
    }
    return r;
}
} // namespace

// ---------------------------------------------------------------- dialect helpers

QString DBFunc::CondicaoYem(const QString& Expressao, const QString& RetornoVerdadeiro,
                            const QString& RetornoFalso) const
{
    // The three arguments go into the text as they come, so they must already be valid SQL, with
    // their texts quoted by the caller. The spaces around the result let it be joined to other
    // fragments without gluing two words together.
    if (TipoBanco == kBancoArquivo)
        return QStringLiteral(" IIF(") + Expressao + QStringLiteral(",") + RetornoVerdadeiro + QStringLiteral(",")
            + RetornoFalso + QStringLiteral(") ");
    return QStringLiteral(" CASE WHEN ") + Expressao + QStringLiteral(" THEN ") + RetornoVerdadeiro
        + QStringLiteral(" ELSE ") + RetornoFalso + QStringLiteral(" END ");
}

// The interval travels as a quoted word to the date functions installed on both engines.
QString DBFunc::DateDiffYEM(const QString& Intervalo, const QString& Data1, const QString& Data2) const
{
    // SemAspas runs first because the quotes are added here: a caller may pass d or 'd' and either
    // gives DateDiff('d',...). The two dates are SQL expressions and get no quoting.
    return QStringLiteral(" DateDiff('") + SemAspas(Intervalo) + QStringLiteral("',") + Data1 + QStringLiteral(",")
        + Data2 + QStringLiteral(") ");
}

QString DBFunc::DateAddYEM(const QString& Intervalo, const QString& Numero, const QString& Data) const
{
    return QStringLiteral(" DateAdd('") + SemAspas(Intervalo) + QStringLiteral("',") + Numero + QStringLiteral(",")
        + Data + QStringLiteral(") ");
}

QString DBFunc::CDblYem(const QString& Vlr) const
{
    // REAL is an 8-byte number on SQLite but a 4-byte one on PostgreSQL, so the server needs
    // DOUBLE PRECISION to keep the same number of digits.
    if (TipoBanco == kBancoArquivo)
        return QStringLiteral(" CAST(") + Vlr + QStringLiteral(" AS REAL) ");
    return QStringLiteral(" CAST(") + Vlr + QStringLiteral(" AS DOUBLE PRECISION) ");
}

QString DBFunc::CStrYem(const QString& Vlr) const
{
    if (TipoBanco == kBancoArquivo)
        return QStringLiteral(" CAST(") + Vlr + QStringLiteral(" AS TEXT) ");
    // citext, so the text still compares without regard to case
    return QStringLiteral(" CAST(") + Vlr + QStringLiteral(" AS CITEXT) ");
}

QString DBFunc::IntYem(const QString& Vlr) const
{
    if (TipoBanco == kBancoArquivo)
        return QStringLiteral(" Int(") + Vlr + QStringLiteral(") ");
    return QStringLiteral(" Round(") + Vlr + QStringLiteral(",0) ");
}

QString DBFunc::UPPER(const QString& Texto) const
{
    return QStringLiteral(" UPPER(") + Texto + QStringLiteral(") ");
}

QString DBFunc::LOWER(const QString& Texto) const
{
    return QStringLiteral(" LOWER(") + Texto + QStringLiteral(") ");
}

QString DBFunc::NowYem() const
{
    // SQLite's 'now' is in UTC, and the 'localtime' modifier turns it into local time. On the
    // server LOCALTIMESTAMP is the start of the current transaction, so it gives one and the same
    // value until that transaction ends.
    if (TipoBanco == kBancoArquivo)
        return QStringLiteral("datetime('now','localtime')");
    return QStringLiteral("LOCALTIMESTAMP");
}

// Only the day survives: 2024-03-05 14:30 becomes '2024-03-05 00:00:00.000' on the file database
// and '2024-03-05' on the server. The time of day is written out for the file database because
// dates are compared there as text. Validity is not tested here; LiteralData does that before it
// calls. Use LiteralDataHora to keep the time.
QString DBFunc::FormataData(const QDateTime& Data) const
{
    if (TipoBanco == kBancoArquivo)
        // dates are stored as "yyyy-mm-dd hh:mm:ss.zzz" text on the file database
        return QStringLiteral(" '") + Data.date().toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(" 00:00:00.000' ");
    return QStringLiteral(" '") + Data.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("' ");
}

QString DBFunc::FormataHora(const QTime& Hora) const
{
    return QStringLiteral(" '") + Hora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("' ");
}

QString DBFunc::Formata(const QString& Valor, const QString& Formato) const
{
    // Formats are matched whole and without regard to case. The month-first and day-first
    // spellings share one branch on both engines and print the day first. The time formats accept
    // both mm and nn for minutes.
    const QString f = Formato.toLower();
    if (TipoBanco == kBancoArquivo) {
        if (f == QLatin1String("mm/dd/yyyy") || f == QLatin1String("dd/mm/yyyy"))
            return QStringLiteral(" strftime('%d/%m/%Y',") + Valor + QStringLiteral(") ");
        // The two-digit year is cut from the four-digit one: for 5 March 2024 the first part keeps
        // the 6 characters "05/03/" and the second takes "24" out of "2024", giving 05/03/24.
        // Valor is written twice, so it is also evaluated twice.
        if (f == QLatin1String("mm/dd/yy") || f == QLatin1String("dd/mm/yy"))
            return QStringLiteral(" substr(strftime('%d/%m/%Y',") + Valor
                + QStringLiteral("),1,6) || substr(strftime('%Y',") + Valor + QStringLiteral("),3,2) ");
        if (f == QLatin1String("hh:mm:ss") || f == QLatin1String("hh:nn:ss"))
            return QStringLiteral(" strftime('%H:%M:%S',") + Valor + QStringLiteral(") ");
        if (f == QLatin1String("hh:mm") || f == QLatin1String("hh:nn"))
            return QStringLiteral(" strftime('%H:%M',") + Valor + QStringLiteral(") ");
        // The characters after the first point give the number of decimals: "0.00" has size 4 and
        // the point at 1, so 4 - 1 - 1 = 2. What stands before the point plays no part, so
        // "#,##0.00" also gives 2.
        const int p = f.indexOf(QLatin1Char('.'));
        if (p >= 0)
            return QStringLiteral(" ROUND(") + Valor + QStringLiteral(",") + QString::number(f.size() - p - 1)
                + QStringLiteral(") ");
        // A format that is not known and has no point gives an empty string, not Valor unchanged,
        // so the caller must be ready for a missing expression.
        return QString();
    }
    if (f == QLatin1String("mm/dd/yyyy") || f == QLatin1String("dd/mm/yyyy"))
        return QStringLiteral(" to_char(") + Valor + QStringLiteral(",'DD/MM/YYYY') ");
    if (f == QLatin1String("mm/dd/yy") || f == QLatin1String("dd/mm/yy"))
        return QStringLiteral(" to_char(") + Valor + QStringLiteral(",'DD/MM/YY') ");
    if (f == QLatin1String("hh:mm:ss") || f == QLatin1String("hh:nn:ss"))
        return QStringLiteral(" to_char(") + Valor + QStringLiteral(",'HH24:MI:SS') ");
    if (f == QLatin1String("hh:mm") || f == QLatin1String("hh:nn"))
        return QStringLiteral(" to_char(") + Valor + QStringLiteral(",'HH24:MI') ");
    // Decimals are counted as in the file branch, but the result is a NUMERIC of 18 digits in all.
    // With "0.00" that leaves 16 digits before the point, and a larger value makes the server
    // raise an error instead of cutting it.
    const int p = f.indexOf(QLatin1Char('.'));
    if (p >= 0)
        return QStringLiteral(" CAST(") + Valor + QStringLiteral(" AS NUMERIC(18,") + QString::number(f.size() - p - 1)
            + QStringLiteral(")) ");
    return QString();
}

// ---------------------------------------------------------------- literals

void DBFunc::RecusaCaractereNulo(const QString& texto)
{
    // The text is refused whole, not shortened, so nothing is stored that differs from what was
    // typed. LiteralTexto calls this first; TabelaExiste and CampoExiste test for the character
    // themselves on the server, because there the right answer is "does not exist" and not an
    // error.
    if (texto.contains(QChar(0)))
        throw ErroSistema(5,
                          QStringLiteral("O texto contém um caractere nulo (código 0), que o banco de dados não "
                                         "aceita. Retire-o e tente de novo."),
                          QString(), QStringLiteral("22021"));
}

// Returns the text with its quotes on, so callers must not add their own. Quotes are doubled on
// both engines: d'água gives 'd''água'. On the server a backslash also switches to the E'' form:
// C:\dados gives E'C:\\dados'. SQLite gives backslashes no meaning, so they stay single there. An
// empty text gives '', not NULL.
QString DBFunc::LiteralTexto(const QString& valor) const
{
    RecusaCaractereNulo(valor);
    QString s = valor;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!EhPostgres() || !s.contains(QLatin1Char('\\')))
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    // An escape-string constant means the same whether or not the session treats backslashes in
    // plain literals as escapes (standard_conforming_strings off).
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("E'") + s + QLatin1Char('\'');
}

QString DBFunc::LiteralNumero(double valor) const
{
    // Infinities and NaN have no plain numeric literal, so they are written as NULL.
    if (!std::isfinite(valor))
        return QStringLiteral("NULL");
    // With 17 digits 0.1 is written as 0.10000000000000001, which reads back as the same double.
    // QString::number uses a point whatever the user's locale is, so no decimal comma can split
    // the value into two SQL items.
    const QString s = QString::number(valor, 'g', 17 /* exact round trip */);
    // In parentheses when negative, so "a-" + literal never becomes a comment.
    return valor < 0 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

QString DBFunc::LiteralInteiro(qint64 valor) const
{
    const QString s = QString::number(valor);
    return valor < 0 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
}

QString DBFunc::LiteralData(const QDate& valor) const
{
    if (!valor.isValid())
        return QStringLiteral("NULL");
    // FormataData adds spaces around its text for joining; they are trimmed here so that all the
    // literal functions return the bare literal.
    return FormataData(valor).trimmed();
}

QString DBFunc::LiteralDataHora(const QDateTime& valor) const
{
    if (!valor.isValid())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\'');
}

QString DBFunc::LiteralValor(const QVariant& valor) const
{
    // Has to come before the switch: an invalid variant has no type to choose by, and a null one
    // would otherwise be written as the zero or empty value of its type.
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    // Each type goes to the function that knows its form, so numbers and booleans are not quoted
    // as text. Types without a case of their own, such as QString and QTime, are turned into text
    // and quoted, so a type added here must read correctly in that form or get its own case.
    switch (valor.typeId()) {
    case QMetaType::Bool: return LiteralBooleano(valor.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return LiteralInteiro(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return LiteralNumero(valor.toDouble());
    case QMetaType::QDate: return LiteralData(valor.toDate());
    case QMetaType::QDateTime: return LiteralDataHora(valor.toDateTime());
    default: return LiteralTexto(valor.toString());
    }
}

// Quotes a name and keeps its case exactly, doubling any quote inside: a"b becomes "a""b". On the
// server a quoted name is not folded, so pass it either the exact name from the catalogue, as
// DeletaIndice does, or one already lower-cased, as NomeSql does.
QString DBFunc::Identificador(const QString& nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString DBFunc::NomeSql(const QString& nome) const
{
    // Brackets are taken off and the inner name goes through the same rules, so they do not force
    // quoting by themselves: [Nome] gives Nome, [Order] gives "order" and 3Por gives "3por".
    const QString n = nome.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        return NomeSql(n.mid(1, n.size() - 2));
    // Reserved words and names that are not plain identifiers ("3Por") are quoted, in the lower
    // case that unquoted names fold to, so both spellings reach the same column.
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (PalavrasReservadas().contains(n.toLower()) || !simples.match(n).hasMatch())
        return Identificador(n.toLower());
    return n;
}

// ---------------------------------------------------------------- existence and types

bool DBFunc::TabelaExiste(const QString& Tabela)
{
    // False covers several cases: no connection, a query that failed and a table that is not
    // there. AddCampoNoBanco takes false as leave to create the table, and then it is the CREATE
    // TABLE that reports the trouble.
    if (!m_conectado)
        return false;
    QSqlQuery q(VariavelADODBConnection());
    q.setForwardOnly(true);
    // The name is lower-cased because the server folds unquoted names that way. Only ordinary
    // ('r') and partitioned ('p') tables of the current schema count, so a view or a table of the
    // same name in another schema gives false.
    if (EhPostgres()) {
        if (Tabela.contains(QChar(0)))
            return false;
        // a plain statement with the name as a literal: one round trip, where a bound one takes
        // three (prepare, execute, deallocate)
        return q.exec(QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname = lower(%1) AND c.relkind IN ('r','p') "
                                     "AND c.relnamespace = to_regnamespace(current_schema())::oid")
                          .arg(LiteralTexto(Tabela.trimmed())))
            && q.next();
    }
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(Tabela.trimmed());
    return q.exec() && q.next();
}

bool DBFunc::CampoExiste(const QString& Tabela, const QString& Campo)
{
    if (!m_conectado)
        return false;
    if (!EhPostgres()) {
        // Comes before ColunasTabela so that the answer reflects the table as it is now and not an
        // earlier reading; CriaColunas makes the same call after it changes a table.
        EsqueceColunas(Tabela);
        for (const auto& c : ColunasTabela(Tabela))
            if (c.nome.compare(Campo.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // No column can have such a name, so the answer is false; without this test LiteralTexto would
    // throw.
    if (Tabela.contains(QChar(0)) || Campo.contains(QChar(0)))
        return false;
    QSqlQuery q(VariavelADODBConnection());
    q.setForwardOnly(true);
    // The two-argument form of arg fills %1 and %2 in one pass, so a table name that itself
    // contains "%2" is left alone; two chained calls would replace inside it. The server keeps
    // dropped columns in pg_attribute and gives system columns negative numbers, which is why both
    // are filtered out.
    return q.exec(
               QStringLiteral("SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                              "WHERE c.relname = lower(%1) AND c.relnamespace = to_regnamespace(current_schema())::oid "
                              "AND a.attname = lower(%2) AND a.attnum > 0 AND NOT a.attisdropped")
                   .arg(LiteralTexto(Tabela.trimmed()), LiteralTexto(Campo.trimmed())))
        && q.next();
}

QString DBFunc::TipoCampo(const QString& Tabela, const QString& Campo)
{
    // An empty result means the type can't be told here, because there is no connection or this is
    // the file database. A column that does not exist on the server throws instead, so the two
    // cases stay apart.
    if (!m_conectado || !EhPostgres())
        return QString();
    QSqlQuery q(VariavelADODBConnection());
    q.setForwardOnly(true);
    // The NULL passed to format_type leaves out length and precision: a NUMERIC(18,6) column comes
    // back as "numeric".
    if (!q.exec(QStringLiteral(
                    "SELECT format_type(a.atttypid, NULL) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                    "WHERE c.relname = lower(%1) AND c.relnamespace = to_regnamespace(current_schema())::oid "
                    "AND a.attname = lower(%2) AND a.attnum > 0 AND NOT a.attisdropped")
                    .arg(LiteralTexto(Tabela.trimmed()), LiteralTexto(Campo.trimmed()))))
        LancaErro(q);
    if (!q.next())
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A coluna %1.%2 não existe.").arg(Tabela, Campo));
    return q.value(0).toString();
}

QString DBFunc::RetornaTipoSQL(int TipoADO, const QString& PK_Tabela, const QString& PK_Campo)
{
    // Every character column compares without regard to case, so a key's own type need not be
    // copied to the columns that point to it.
    Q_UNUSED(PK_Tabela);
    Q_UNUSED(PK_Campo);
    const bool sqlite = TipoBanco == kBancoArquivo;
    // Both engines must offer the same behaviour under different type names. Booleans are small
    // integers on both, so one comparison with a number works on either. An unlisted code shows a
    // message and gives an empty string.
    switch (TipoADO) {
    case TipoAdo::adSmallInt: return QStringLiteral("SMALLINT");
    case TipoAdo::adInteger: return QStringLiteral("INTEGER");
    case TipoAdo::adSingle: return QStringLiteral("REAL");
    case TipoAdo::adDouble: return sqlite ? QStringLiteral("DOUBLE") : QStringLiteral("DOUBLE PRECISION");
    case TipoAdo::adCurrency: return QStringLiteral("NUMERIC(19,4)");
    case TipoAdo::adDate:
    case TipoAdo::adDBTimeStamp: return sqlite ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP(3)");
    case TipoAdo::adBoolean: return QStringLiteral("SMALLINT");
    case TipoAdo::adDecimal: return QStringLiteral("NUMERIC(18,6)");
    case TipoAdo::adUnsignedTinyInt: return QStringLiteral("SMALLINT");
    case TipoAdo::adGUID: return sqlite ? QStringLiteral("VARCHAR(38)") : QStringLiteral("UUID");
    case TipoAdo::adBinary: return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    case TipoAdo::adNumeric: return QStringLiteral("NUMERIC(18,0)");
    // Text ignores case through NOCASE on the file database and through the CITEXT type on the
    // server. CITEXT takes no length, so DefinicaoColuna adds a check of 255 characters for these
    // two codes, and not for the long text types below.
    case TipoAdo::adVarChar:
    case TipoAdo::adVarWChar: return sqlite ? QStringLiteral("VARCHAR(255) COLLATE NOCASE") : QStringLiteral("CITEXT");
    case TipoAdo::adLongVarChar:
    case TipoAdo::adLongVarWChar: return sqlite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("CITEXT");
    case TipoAdo::adLongVarBinary: return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
    default: MostraMensagem(QStringLiteral("TIPO NÃO REGISTRADO"), Dialogos::Icone::Critico); return QString();
    }
}

// ---------------------------------------------------------------- columns and their properties

void DBFunc::AddCampoNoBanco(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                             const QString& Default, const QString& PK_Tabela, const QString& PK_Campo,
                             const QString& Nome, const QString& Descricao)
{
    // The other overload writes to its Nome argument, so it gets a copy here and the caller's text
    // stays as it was. The copy must not be const: a non-const variable selects the overload with
    // QString&, while passing Nome itself would call this function again without end.
    QString nome = Nome;
    AddCampoNoBanco(Tabela, Campo, TipoADO, Identidade, NaoNulo, Default, PK_Tabela, PK_Campo, nome, Descricao);
}

void DBFunc::AddCampoNoBanco(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                             const QString& Default, const QString& PK_Tabela, const QString& PK_Campo, QString& Nome,
                             const QString& Descricao)
{
    if (Tabela.trimmed().isEmpty())
        return;
    // The default name is written back through the reference, so the caller sees which name was
    // stored.
    if (Nome.isEmpty())
        Nome = Campo;

    // The result is kept because it is also passed on to choose between CREATE TABLE and ALTER
    // TABLE. The column is looked up only when the table is there.
    const bool tabela = TabelaExiste(Tabela);
    if (!tabela || !CampoExiste(Tabela, Campo))
        CriaColuna(Tabela, Campo, TipoADO, Identidade, NaoNulo, Default, PK_Tabela, PK_Campo, tabela);
    // Runs also when the column already existed, so a changed Nome or Descricao is stored by
    // simply repeating the call.
    SalvaPropridadesCampo(Tabela, Campo, Nome, Descricao);
}

QString DBFunc::TraduzPadrao(const QString& Default) const
{
    if (TipoBanco == kBancoArquivo)
        return Default;
    // "Today at midnight" as the old server spelled it.
    QString compacto = Default.toLower();
    // Case and spaces are removed for the comparison only, so the same expression matches however
    // it was spaced. Anything that does not match is returned as it came and must already be an
    // expression the server understands.
    compacto.remove(QLatin1Char(' '));
    if (compacto == QLatin1String("cast(floor(cast(getdate()asfloat))asdatetime)")
        || compacto == QLatin1String("cast(convert(varchar(12),getdate(),102)+'00:00:00'asdatetime)"))
        return QStringLiteral("CURRENT_DATE");
    return Default;
}

// Returns the column's clause and appends to depois the statements that can run only once the
// column exists. Each of those begins with "; ", so the caller can attach them directly behind the
// main statement. depois must not be null.
QString DBFunc::DefinicaoColuna(const QString& Tabela, const ColunaNova& c, bool tabela, QString* depois)
{
    const QString tipo = RetornaTipoSQL(c.TipoADO, c.PK_Tabela, c.PK_Campo);
    const QString coluna = NomeSql(c.Campo);
    const QString padrao = TraduzPadrao(c.Default.trimmed());
    QString definicao = coluna + QLatin1Char(' ') + tipo;
    if (TipoBanco == kBancoArquivo) {
        // The file database: an identity column can only be born with its table; one added later
        // is an integer filled from the row id, now and by a trigger for new rows. Defaults that
        // call functions cannot be added to a table that exists, and a NOT NULL column needs a
        // constant default there.
        static const QRegularExpression constante(QStringLiteral("^(-?[0-9.]+|'[^']*')$"));
        // Numbers such as 0 or -1.5 and simple quoted texts such as 'abc' count as constants.
        // Function calls and an empty default do not, and the choices below for NOT NULL and
        // DEFAULT rest on this.
        const bool padraoConstante = constante.match(padrao).hasMatch();
        // The early return leaves out NaoNulo and Default, because SQLite accepts AUTOINCREMENT
        // only in exactly this form and fills the column itself.
        if (c.Identidade && !tabela)
            return coluna + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        if (c.Identidade) {
            // The name is built from table and column, so each such column has its own trigger.
            // The UPDATE numbers the rows already there; the trigger then handles new ones: a row
            // inserted as rowid 7 without a value gets 7, while a value given by the INSERT is
            // kept. The trigger body has a semicolon of its own, so this text must not be cut
            // apart at every semicolon.
            const QString gatilho = NomeSql(QStringLiteral("tg_") + Tabela.toLower() + QLatin1Char('_')
                                            + c.Campo.toLower());
            *depois += QStringLiteral("; UPDATE ") + Tabela + QStringLiteral(" SET ") + coluna
                + QStringLiteral(" = rowid") + QStringLiteral("; CREATE TRIGGER ") + gatilho
                + QStringLiteral(" AFTER INSERT ON ") + Tabela + QStringLiteral(" WHEN NEW.") + coluna
                + QStringLiteral(" IS NULL BEGIN UPDATE ") + Tabela + QStringLiteral(" SET ") + coluna
                + QStringLiteral(" = NEW.rowid WHERE rowid = NEW.rowid; END");
            return coluna + QStringLiteral(" INTEGER");
        }
        // On an existing table SQLite refuses NOT NULL without a default other than NULL, so the
        // column is then added as nullable. In a new table there are no rows to fill and NOT NULL
        // can always be written.
        if (c.NaoNulo && (!tabela || padraoConstante))
            definicao += QStringLiteral(" NOT NULL ");
        // A default that is an expression needs parentheses in SQLite and is written only for a
        // new table. On an existing table it is left out, and new rows get NULL unless the INSERT
        // gives a value.
        if (padraoConstante)
            definicao += QStringLiteral(" DEFAULT ") + padrao;
        else if (!padrao.isEmpty() && !tabela)
            definicao += QStringLiteral(" DEFAULT (") + padrao + QStringLiteral(")");
        return definicao;
    }
    // BY DEFAULT lets an INSERT supply its own number, for example when rows are copied with their
    // keys; with ALWAYS the server would refuse it. The Default argument is not used for these
    // columns.
    if (c.Identidade) {
        definicao += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY NOT NULL");
    } else {
        if (c.NaoNulo)
            definicao += QStringLiteral(" NOT NULL ");
        // A NOT NULL column takes its default inside the clause, since the rows already there need
        // a value at once. A nullable one with default 0 becomes "ADD x SMALLINT" followed by ";
        // ALTER TABLE t ALTER COLUMN x SET DEFAULT 0", so only later rows get the 0.
        if (!padrao.isEmpty()) {
            // A nullable column added to a table with rows keeps them NULL, as the old server
            // did: the default is set after the column exists.
            if (tabela && !c.NaoNulo && TipoBanco != kBancoArquivo)
                *depois += QStringLiteral("; ALTER TABLE ") + Tabela + QStringLiteral(" ALTER COLUMN ") + coluna
                    + QStringLiteral(" SET DEFAULT ") + padrao;
            else
                definicao += QStringLiteral(" DEFAULT ") + padrao;
        }
    }
    // The old VARCHAR(255) keeps its length limit.
    if (TipoBanco != kBancoArquivo && tipo == QLatin1String("CITEXT") && (c.TipoADO == 200 || c.TipoADO == 202))
        definicao += QStringLiteral(" CONSTRAINT ") + NomeSql(c.Campo.trimmed().toLower() + QStringLiteral("_tam255"))
            + QStringLiteral(" CHECK (char_length(") + coluna + QStringLiteral(") <= 255)");
    return definicao;
}

bool DBFunc::CriaColuna(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                        const QString& Default, const QString& PK_Tabela, const QString& PK_Campo, bool tabela)
{
    ColunaNova c{Campo, TipoADO, Identidade, NaoNulo, Default, PK_Tabela, PK_Campo};
    // The last argument turns error messages on for this single column; direct callers of
    // CriaColunas choose for themselves.
    return CriaColunas(Tabela, {c}, tabela, true);
}

QString DBFunc::TextoCriaColunas(const QString& Tabela, const QVector<ColunaNova>& colunas, bool tabela)
{
    // Shared by all the columns, so their follow-up statements gather here in column order and run
    // after every column has been added.
    QString depois;
    QStringList definicoes;
    for (const auto& c : colunas) {
        definicoes << DefinicaoColuna(Tabela, c, tabela, &depois);
    }
    // Two new columns give one statement on the server, "ALTER TABLE T ADD a INTEGER, ADD b
    // CITEXT", and two statements joined by "; " on the file database. For a missing table one
    // CREATE TABLE takes them all on both engines.
    QString sql;
    if (!tabela)
        sql = QStringLiteral("CREATE TABLE ") + Tabela + QStringLiteral(" (") + definicoes.join(QStringLiteral(", "))
            + QStringLiteral(")");
    else if (TipoBanco == kBancoArquivo) {
        // the file database adds one column per statement
        QStringList partes;
        for (const QString& d : definicoes)
            partes << QStringLiteral("ALTER TABLE ") + Tabela + QStringLiteral(" ADD ") + d;
        sql = partes.join(QStringLiteral("; "));
    } else {
        QStringList partes;
        for (const QString& d : definicoes)
            partes << QStringLiteral("ADD ") + d;
        sql = QStringLiteral("ALTER TABLE ") + Tabela + QLatin1Char(' ') + partes.join(QStringLiteral(", "));
    }
    return sql + depois;
}

bool DBFunc::CriaColunas(const QString& Tabela, const QVector<ColunaNova>& colunas, bool tabela, bool MostraErro)
{
    // Nothing to add counts as success; going on would build a CREATE TABLE or ALTER TABLE without
    // any column, which is not valid SQL.
    if (colunas.isEmpty())
        return true;
    const QString sql = TextoCriaColunas(Tabela, colunas, tabela);
    // Long schema changes get 10 minutes, then the time-out in force before (inside the upgrade,
    // the run's own).
    GuardaTempoComando tempo(*this, 600);
    const bool ok = ExecutaComando(sql, MostraErro);
    // Called after a failure too, because the text can hold several statements and some of them
    // may already have run.
    EsqueceColunas(Tabela);
    return ok;
}

void DBFunc::GarantePropriedades()
{
    // The check is made once per object. The flag is set only after the table was found or the
    // CREATE went through, and InstalaCompatibilidade clears it to have the table looked for
    // again.
    if (m_propriedadesProntas)
        return;
    QSqlQuery q(VariavelADODBConnection());
    const QString sql = TipoBanco == kBancoArquivo
        ? QStringLiteral("CREATE TABLE IF NOT EXISTS tb_PropriedadeCampo (Tabela VARCHAR(128) COLLATE NOCASE NOT NULL, "
                         "Campo VARCHAR(128) COLLATE NOCASE NOT NULL, Nome VARCHAR(50) COLLATE NOCASE, "
                         "Descricao VARCHAR(255) COLLATE NOCASE, PRIMARY KEY (Tabela, Campo))")
        : QStringLiteral(
            "CREATE TABLE IF NOT EXISTS tb_PropriedadeCampo (Tabela CITEXT NOT NULL, Campo CITEXT NOT NULL, "
            "Nome CITEXT, Descricao CITEXT, PRIMARY KEY (Tabela, Campo))");
    // The name is in lower case because the server folds the unquoted name in the CREATE to that.
    // If this query fails, next() gives false and the code goes on to the CREATE, where IF NOT
    // EXISTS makes a table that is already there harmless.
    if (TipoBanco != kBancoArquivo) {
        // Created with the database; only an older database lacks it.
        q.exec(QStringLiteral("SELECT to_regclass('tb_propriedadecampo') IS NOT NULL"));
        if (q.next() && q.value(0).toBool()) {
            m_propriedadesProntas = true;
            return;
        }
    }
    Executa(q, sql);
    m_propriedadesProntas = true;
}

void DBFunc::SalvaPropridadesCampo(const QString& Tabela, const QString& Campo, const QString& Nome,
                                   const QString& Descricao)
{
    try {
        GarantePropriedades();
        // ON CONFLICT needs the primary key on (Tabela, Campo) that GarantePropriedades creates.
        // The comparison in its WHERE must treat two NULLs as equal, since <> would give NULL and
        // skip a change to or from NULL. SQLite writes that as IS NOT and the server as IS
        // DISTINCT FROM, so the replace swaps the words in both places.
        QSqlQuery q(VariavelADODBConnection());
        // Written only when it changed, so re-running a schema step costs one read.
        if (!q.prepare(
                QStringLiteral(
                    "INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (Tabela, Campo) DO UPDATE SET Nome = excluded.Nome, Descricao = excluded.Descricao "
                    "WHERE tb_PropriedadeCampo.Nome IS NOT excluded.Nome OR tb_PropriedadeCampo.Descricao IS NOT "
                    "excluded.Descricao")
                    .replace(QLatin1String(" IS NOT excluded"),
                             TipoBanco == kBancoArquivo ? QStringLiteral(" IS NOT excluded")
                                                        : QStringLiteral(" IS DISTINCT FROM excluded"))))
            LancaErro(q);
        q.addBindValue(Tabela.trimmed());
        q.addBindValue(Campo.trimmed());
        // The cuts match the VARCHAR(50) and VARCHAR(255) of the table. They have to be made here,
        // because SQLite does not enforce such lengths and the server's CITEXT columns have none.
        q.addBindValue(Nome.left(50));
        q.addBindValue(Descricao.left(255));
        if (!q.exec())
            LancaErro(q);
    } catch (...) {
        // Must stand before TrataErro and inside the catch, because it works on the exception
        // being handled: what it throws on leaves this method, and what it lets pass is handled
        // here. A description that can't be stored thus need not stop the schema step that asked
        // for it.
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
    }
}

QString DBFunc::RetornaPropriedadesCampo(const QString& Tabela, const QString& Campo, bool Nome)
{
    try {
        GarantePropriedades();
        QSqlQuery q(VariavelADODBConnection());
        q.setForwardOnly(true);
        // A column name can't be a bound parameter, so it is placed in the text, chosen from two
        // fixed words. Table and column are values here and are bound.
        q.prepare(QStringLiteral("SELECT %1 FROM tb_PropriedadeCampo WHERE Tabela = ? AND Campo = ?")
                      .arg(Nome ? QStringLiteral("Nome") : QStringLiteral("Descricao")));
        q.addBindValue(Tabela.trimmed());
        q.addBindValue(Campo.trimmed());
        if (!q.exec())
            LancaErro(q);
        // An unknown column and an empty or NULL property both give an empty string, as does an
        // error handled below.
        return q.next() ? q.value(0).toString() : QString();
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        return QString();
    }
}

// ---------------------------------------------------------------- indexes and keys

QString DBFunc::NormalizaColunasIndice(const QString& colunas)
{
    // Brings a column list to the one form in which indexes are compared: "a, b desc" becomes "A
    // ASC,B DESC". IndicesTabela builds its text in the same form, upper case, explicit direction
    // and a comma without spaces. Change one and the other must follow, or AchaIndice finds
    // nothing and indexes are created again.
    QStringList partes;
    for (const QString& p : colunas.split(QLatin1Char(','))) {
        QString c = p.trimmed();
        if (!c.contains(QLatin1Char(' ')))
            c += QStringLiteral(" ASC");
        partes << c;
    }
    return partes.join(QLatin1Char(',')).toUpper();
}

QString DBFunc::NomeIndice(const QString& tabela, const QString& colunasNormalizadas, bool chavePrimaria)
{
    // Table CLI with "A ASC,B DESC" gives IX_CLI_A_ASC_B_DESC. The directions are part of the
    // name, so two indexes on the same columns in different order of sorting get different names.
    QString nome = (chavePrimaria ? QStringLiteral("PK") : QStringLiteral("IX")) + QLatin1Char('_') + tabela
        + QLatin1Char('_') + colunasNormalizadas;
    nome.replace(QLatin1Char(' '), QLatin1Char('_'));
    nome.replace(QLatin1Char(','), QLatin1Char('_'));
    return LimitaNomeObjeto(nome);
}

QString DBFunc::LimitaNomeObjeto(const QString& nome)
{
    // The server keeps 63 bytes of a name: a longer one keeps its first 54 characters and gets
    // "_" and 8 hexadecimal digits of its SHA-1, so two long names never collide.
    if (nome.toUtf8().size() <= 63)
        return nome;
    // The hash covers the whole name, not just the part cut off, and is taken in upper case so
    // that spellings differing only in case give the same result. The parts add up to 54 + 1 + 8 =
    // 63 characters.
    const QByteArray h = QCryptographicHash::hash(nome.toUpper().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return nome.left(54) + QLatin1Char('_') + QString::fromLatin1(h).toUpper();
}

QVector<DBFunc::IndiceExistente> DBFunc::IndicesTabela(const QString& tabela)
{
    QVector<IndiceExistente> r;
    QSqlQuery q(VariavelADODBConnection());
    q.setForwardOnly(true);
    if (EhPostgres()) {
        // WITH ORDINALITY counts from 1 while indoption counts from 0, hence k.n - 1; its lowest
        // bit marks a descending column. The slice up to indnkeyatts leaves out INCLUDE columns. A
        // 0 in indkey stands for an expression, which has no column name, so such indexes are
        // skipped.
        q.prepare(QStringLiteral(
            "SELECT ci.relname, i.indisunique, i.indisprimary, "
            "  (SELECT string_agg(upper(a.attname) || CASE WHEN (i.indoption[k.n - 1] & 1) = 1 THEN ' DESC' ELSE ' "
            "ASC' END, ',' ORDER BY k.n) "
            "     FROM unnest(i.indkey[0 : i.indnkeyatts - 1]) WITH ORDINALITY AS k(att, n) "
            "     JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.att) "
            "FROM pg_index i JOIN pg_class ci ON ci.oid = i.indexrelid JOIN pg_class ct ON ct.oid = i.indrelid "
            "WHERE ct.relname = lower(?) AND ct.relnamespace = to_regnamespace(current_schema())::oid "
            "  AND NOT (0 = ANY(i.indkey[0 : i.indnkeyatts - 1]))"));
        q.addBindValue(tabela.trimmed());
        if (!q.exec())
            LancaErro(q);
        // The column text is selected last but is the second member of the entry, so the values
        // are picked out of order here.
        while (q.next())
            r.append({q.value(0).toString(), q.value(3).toString(), q.value(1).toBool(), q.value(2).toBool()});
        return r;
    }
    // "unique" is quoted because it is a keyword, like "desc" in the query below. An origin of
    // "pk" marks the index SQLite made for a PRIMARY KEY clause.
    q.prepare(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"));
    q.addBindValue(tabela.trimmed());
    if (!q.exec())
        LancaErro(q);
    QVector<IndiceExistente> lista;
    while (q.next())
        lista.append(
            {q.value(0).toString(), QString(), q.value(1).toBool(), q.value(2).toString() == QLatin1String("pk")});
    // The list is read to its end before the columns of each index are asked for, so the two
    // queries do not run interleaved.
    for (auto& ix : lista) {
        QSqlQuery c(VariavelADODBConnection());
        // The key = 1 filter drops the extra columns, such as the rowid, that SQLite stores at the
        // end of an index. The order by seqno matters because the same columns in another order
        // are a different index.
        c.prepare(QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
        c.addBindValue(ix.nome);
        if (!c.exec())
            LancaErro(c);
        QStringList partes;
        while (c.next())
            partes << c.value(0).toString().toUpper()
                    + (c.value(1).toInt() ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        ix.colunas = partes.join(QLatin1Char(','));
        r.append(ix);
    }
    return r;
}

// Compares columns, uniqueness and key status but not the name, so an index created under another
// name is still found. The pointer leads into the caller's vector: it is valid only while that
// vector lives unchanged, which is why callers keep the list in a local variable. Null means no
// match.
const DBFunc::IndiceExistente* DBFunc::AchaIndice(const QVector<IndiceExistente>& indices, const QString& normal,
                                                  bool unico, bool primario) const
{
    for (const auto& ix : indices)
        if (ix.colunas == normal && ix.unico == unico && ix.primario == primario)
            return &ix;
    return nullptr;
}

void DBFunc::ContaRegressivaStatus()
{
    // The progress display is optional; without one there is nothing to count down.
    Progresso* p = Contexto().progresso;
    if (!p)
        return;
    const QString t = p->Texto();
    const int traco = t.indexOf(QLatin1Char('-'));
    if (traco >= 0) {
        // The old runtime's Val: the leading number after the dash, 0 when there is none
        const QString resto = t.mid(traco + 1).trimmed();
        // Reads an optional minus sign and then digits. For "Tabela - 12" the rest is "12", fim
        // stops at 2, and the text becomes "Tabela - 11". The text up to and including the first
        // dash is kept; a text without a dash is not changed.
        int fim = 0;
        while (fim < resto.size() && (resto.at(fim).isDigit() || (fim == 0 && resto.at(0) == QLatin1Char('-'))))
            ++fim;
        const long long n = resto.left(fim).toLongLong();
        p->DefineTexto(t.left(traco + 1) + QLatin1Char(' ') + QString::number(n - 1));
    }
    p->Processa();
}

bool DBFunc::CriaIndice(const QString& Tabela, const QString& Colunas, bool Unico, bool ChavePrimaria,
                        const QString& Include)
{
    bool resultado = false;
    const QString normal = NormalizaColunasIndice(Colunas);
    // A key implies uniqueness, so a caller need not set both. The lookup and the CREATE text use
    // this value and not the argument.
    const bool unico = Unico || ChavePrimaria;
    try {
        const QString tabela = m_conectado ? Tabela.toUpper() : Tabela;
        const auto indices = IndicesTabela(tabela);
        // On the file database a primary key cannot be added to a table that exists: it becomes
        // a unique index there, and the table's own key counts. On the server a unique index on
        // the same columns is no key: the key is created beside it.
        const bool pk = ChavePrimaria && TipoBanco != kBancoArquivo;
        // An index that already fits counts as success, so the call can be repeated without harm.
        // With ChavePrimaria on the file database two forms are accepted: a unique index made by
        // an earlier call, or the key the table was created with.
        if (AchaIndice(indices, normal, unico, pk)
            || (ChavePrimaria && !pk && AchaIndice(indices, normal, true, true))) {
            resultado = true;
        } else {
            const QString nome = NomeIndice(tabela, normal, ChavePrimaria);
            if (pk) {
                MudaParaNotNull(tabela, Colunas);
                // The list is rebuilt without ASC and DESC, because a PRIMARY KEY constraint takes
                // column names only.
                QStringList cols;
                for (const QString& c : NomesColunas(Colunas))
                    cols << NomeSql(c);
                resultado = ExecutaComando(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" ADD CONSTRAINT ")
                                               + nome + QStringLiteral(" PRIMARY KEY (") + cols.join(QLatin1Char(','))
                                               + QStringLiteral(")"),
                                           true);
            } else {
                resultado = ExecutaComando(TextoCriaIndice(tabela, Colunas, unico, Include, ChavePrimaria), true);
            }
        }
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        resultado = false;
    }
    // Outside the try so that the countdown moves whether the index was found, created or failed
    // with an error handled here; otherwise the number shown would stop matching the work left.
    ContaRegressivaStatus();
    return resultado;
}

QString DBFunc::TextoCriaIndice(const QString& Tabela, const QString& Colunas, bool Unico, const QString& Include,
                                bool ChavePrimaria) const
{
    const QString tabela = m_conectado ? Tabela.toUpper() : Tabela;
    QStringList cols;
    for (const QString& p : Colunas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString c = p.trimmed();
        const int b = c.indexOf(QLatin1Char(' '));
        // Only the name goes through NomeSql; the rest is kept with its leading space. "Order
        // DESC" has its space at 5, so left gives "Order" and mid gives " DESC", and the result is
        // "order" DESC. Quoting the whole part would turn the direction into a piece of the name.
        cols << (b > 0 ? NomeSql(c.left(b)) + c.mid(b) : NomeSql(c));
    }
    // The name is worked out from the same inputs as in CriaIndice, so both agree on it. Include
    // must be a complete clause, as it is added unchanged; SQLite has no such clause, so it is
    // dropped there. Nothing is executed here.
    return QStringLiteral("CREATE ") + (Unico ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
        + NomeIndice(tabela, NormalizaColunasIndice(Colunas), ChavePrimaria) + QStringLiteral(" ON ") + tabela
        + QStringLiteral(" (") + cols.join(QLatin1Char(',')) + QStringLiteral(") ")
        + (TipoBanco == kBancoArquivo ? QString() : Include);
}

void DBFunc::MudaParaNotNull(const QString& Tabela, const QString& Colunas)
{
    if (TipoBanco == kBancoArquivo)
        return; // the file database cannot change a column in place
    for (const QString& coluna : NomesColunas(Colunas)) {
        QSqlQuery q(VariavelADODBConnection());
        q.setForwardOnly(true);
        // Asks only for a column that exists and still allows NULL. No row therefore means there
        // is nothing to do, and the ALTER TABLE is not run on columns that are already NOT NULL.
        // Rows that hold NULL in the column make that ALTER fail, and the server's message is
        // shown.
        q.prepare(
            QStringLiteral("SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                           "WHERE c.relname = lower(?) AND c.relnamespace = to_regnamespace(current_schema())::oid "
                           "AND a.attname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped AND NOT a.attnotnull"));
        q.addBindValue(Tabela.trimmed());
        q.addBindValue(coluna);
        if (!q.exec() || !q.next())
            continue;
        ExecutaComando(QStringLiteral("ALTER TABLE ") + Tabela + QStringLiteral(" ALTER COLUMN ") + NomeSql(coluna)
                           + QStringLiteral(" SET NOT NULL"),
                       true);
    }
}

void DBFunc::DeletaIndice(const QString& Tabela, const QString& Colunas, bool Unico, bool ChavePrimaria)
{
    try {
        const QString normal = NormalizaColunasIndice(Colunas);
        const auto indices = IndicesTabela(Tabela);
        // Unico is compared as given, while CriaIndice derives it from ChavePrimaria. A server
        // key's index is unique, so pass true for both to remove a key. No match ends the call
        // quietly, which lets it be repeated.
        const IndiceExistente* ix = AchaIndice(indices, normal, Unico, ChavePrimaria);
        if (!ix)
            return;
        // On the server the index of a key belongs to its constraint and can't be dropped with
        // DROP INDEX. The name comes from the catalogue, not from NomeIndice, and is quoted to
        // keep its exact case.
        if (ChavePrimaria && TipoBanco != kBancoArquivo)
            ExecutaComando(QStringLiteral("ALTER TABLE ") + Tabela + QStringLiteral(" DROP CONSTRAINT ")
                               + Identificador(ix->nome),
                           true);
        else
            ExecutaComando(QStringLiteral("DROP INDEX ") + Identificador(ix->nome), true);
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
    }
}

// ---------------------------------------------------------------- databases

bool DBFunc::InstalaCompatibilidade()
{
    if (!m_conectado)
        return false;
    try {
        if (TipoBanco == kBancoArquivo) {
            GarantePropriedades();
            return true;
        }
        // Must come before the file is opened: until the resources are registered, the ":/" path
        // does not exist when this code is linked from a static library.
        CarregaRecursosCore();
        QFile f(QStringLiteral(":/core/sql/compatibilidade.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw ErroSistema(53, QStringLiteral("As funções de compatibilidade não estão no programa."));
        ExecutaLote(QString::fromUtf8(f.readAll()));
        // Cleared after the script so that the next call looks at the database again instead of
        // relying on what was known before.
        m_propriedadesProntas = false;
        GarantePropriedades();
        return true;
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        return false;
    }
}

bool DBFunc::CriaBanco(int Tipo, const QString& Servidor, const QString& Banco, const QString& Usuario,
                       const QString& Senha, bool ComCompatibilidade)
{
    try {
        if (Tipo == 1) {
            // SQLite creates a missing file but not a missing folder, so the path is made first.
            QDir().mkpath(QFileInfo(Banco).absolutePath());
            DBFunc novo(m_contexto);
            {
                QFile arquivo(Banco);
                // ReadWrite creates the file when it is missing and keeps the content of one that
                // exists. It also shows early whether the place can be written to. The inner block
                // closes the file before the connection opens it.
                if (!arquivo.open(QIODevice::ReadWrite))
                    return false;
            }
            if (novo.AbreConexao(1, false, 0, QString(), Banco, Usuario, Senha, true, 60, 30) != 1)
                return false;
            return novo.InstalaCompatibilidade();
        }
        {
            // CREATE DATABASE has to be sent through a connection to some other database, and
            // "postgres" is the usual one for that. The block ends this connection before the new
            // database is opened.
            DBFunc mestre(m_contexto);
            if (mestre.AbreConexao(0, false, 1, Servidor, QStringLiteral("postgres"), Usuario, Senha, true, 60, 30)
                != 1)
                return false;
            // Portuguese order for texts; the database compares them without regard to case
            // through citext.
            const QString nome = Identificador(Banco);
            // The first attempt asks for the ICU locale and hides its error, since a server
            // without that support refuses it. The second leaves the locale out and does show its
            // error. template0 is needed because a copy of another template could not change
            // encoding or locale. Identificador keeps the case, so later connections must spell
            // Banco the same way.
            if (!mestre.ExecutaComando(QStringLiteral("CREATE DATABASE ") + nome
                                           + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                                            "ICU_LOCALE 'pt-BR' LOCALE 'C.UTF-8'"),
                                       false)
                && !mestre.ExecutaComando(QStringLiteral("CREATE DATABASE ") + nome
                                              + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"),
                                          true))
                return false;
        }
        if (!ComCompatibilidade)
            return true;
        // The functions and the property table live inside one database, so a connection to the
        // new one is needed. If opening it or the installation fails, the result is false but the
        // created database stays.
        DBFunc novo(m_contexto);
        if (novo.AbreConexao(0, false, 1, Servidor, Banco, Usuario, Senha, true, 60, 600) != 1)
            return false;
        return novo.InstalaCompatibilidade();
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        return false;
    }
}
