/*
 * Masks the values of secret columns in SQL statements, bound-value lists and free text, so that
 * the results can go to a log. Tokens cuts a statement into typed pieces, ColunasDosValores pairs
 * quoted literals and ? marks with a column name by their position among those pieces, and
 * ColunaSecreta judges that name. SqlParaLog and ValoresParaLog mask directly from this pairing.
 * SegredosDe collects the secret values instead, for OcultaSegredos to remove from some other
 * text. No state is kept between calls, so each one cuts its statement again.
 */
#include "core/dados/SegredosSql.h"

#include <QDateTime>
#include <QHash>
#include <QVector>

namespace {

enum class Tipo { Nome, NomeAspas, Texto, Marca, Operador, Abre, Fecha, Virgula, Outro };

struct Token {
    Tipo tipo;
    // Half-open range in the statement, quotes included. For the literal 'a''b' it spans 6
    // characters while nome holds a'b: SqlParaLog replaces the range, SegredosDe returns the
    // content.
    qsizetype ini, fim;
    QString nome; // identifiers: the name as the server reads it; operators: the text
};

bool InicioNome(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// The statement cut into the tokens that matter for finding the column of a value: names,
// literals, ? marks, operators, parentheses and commas. Comments are left out.
QVector<Token> Tokens(const QString& s)
{
    QVector<Token> r;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype f = s.indexOf(QLatin1String("*/"), i + 2);
            // Skipping comments matters for counting too: a ? inside one would put the marks out
            // of step with the bound values. An unclosed comment runs to the end of the statement.
            i = f < 0 ? n : f + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString conteudo;
            while (j < n) {
                if (s.at(j) == c) {
                    // A doubled quote is one quote character of the content and does not end the
                    // literal.
                    if (j + 1 < n && s.at(j + 1) == c) {
                        conteudo += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                conteudo += s.at(j++);
            }
            // When the closing quote is missing j is already n, so the end is held to the length
            // of the statement.
            const qsizetype fim = qMin(j + 1, n);
            r.append({c == QLatin1Char('\'') ? Tipo::Texto : Tipo::NomeAspas, i, fim, conteudo});
            i = fim;
        } else if (c == QLatin1Char('$')) {
            // $tag$ ... $tag$ quoting; $1 and the like are other tokens
            qsizetype j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
                ++j;
            // Either $$ or a tag that does not start with a digit. The whole quoted body becomes
            // one token, so quotes and ? marks inside it are not taken for values.
            if (j < n && s.at(j) == QLatin1Char('$') && (j == i + 1 || !s.at(i + 1).isDigit())) {
                const QString marca = s.mid(i, j - i + 1);
                const qsizetype f = s.indexOf(marca, j + 1);
                const qsizetype fim = f < 0 ? n : f + marca.size();
                r.append({Tipo::Outro, i, fim, {}});
                i = fim;
            } else {
                r.append({Tipo::Outro, i, j, {}});
                i = j;
            }
        } else if (InicioNome(c)) {
            qsizetype j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_') || s.at(j) == QLatin1Char('$')))
                ++j;
            r.append({Tipo::Nome, i, j, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('?')) {
            r.append({Tipo::Marca, i, i + 1, {}});
            ++i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
            r.append({c == QLatin1Char('(')       ? Tipo::Abre
                          : c == QLatin1Char(')') ? Tipo::Fecha
                                                  : Tipo::Virgula,
                      i,
                      i + 1,
                      {}});
            ++i;
        } else if (QStringLiteral("=<>!").contains(c)) {
            qsizetype j = i + 1;
            while (j < n && QStringLiteral("=<>").contains(s.at(j)))
                ++j;
            r.append({Tipo::Operador, i, j, s.mid(i, j - i)});
            i = j;
        } else {
            // A number gives one token per digit and a dot gives its own; the loop over qualified
            // names in ColunasDosValores relies on that one-character dot.
            r.append({Tipo::Outro, i, i + 1, {}});
            ++i;
        }
    }
    return r;
}

bool EhNome(const Token& t)
{
    return t.tipo == Tipo::Nome || t.tipo == Tipo::NomeAspas;
}

bool EhPalavra(const Token& t, const char* palavra)
{
    // Only unquoted names count as keywords: "VALUES" in double quotes is an identifier.
    return t.tipo == Tipo::Nome && t.nome.compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0;
}

bool EhComparacao(const Token& t)
{
    static const QStringList ops = {"=", "<>", "!=", "<", ">", "<=", ">="};
    return (t.tipo == Tipo::Operador && ops.contains(t.nome)) || EhPalavra(t, "LIKE") || EhPalavra(t, "ILIKE");
}

bool EhValor(const Token& t)
{
    return t.tipo == Tipo::Texto || t.tipo == Tipo::Marca;
}

// The columns of the values in INSERT ... (columns) VALUES (...), (...): token index to column.
QHash<qsizetype, QString> ColunasInseridas(const QVector<Token>& t)
{
    QHash<qsizetype, QString> r;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (!EhPalavra(t[i], "INSERT") || !EhPalavra(t[i + 1], "INTO"))
            continue;
        qsizetype j = i + 2;
        // Steps over the table name, qualified or not, up to the column list. Meeting VALUES or
        // SELECT first means there is no list to pair with, and the statement is passed over.
        while (j < n && t[j].tipo != Tipo::Abre && !EhPalavra(t[j], "VALUES") && !EhPalavra(t[j], "SELECT"))
            ++j;
        if (j >= n || t[j].tipo != Tipo::Abre)
            continue;
        QStringList colunas;
        for (++j; j < n && t[j].tipo != Tipo::Fecha; ++j)
            if (EhNome(t[j]))
                colunas << t[j].nome;
        if (++j >= n || !EhPalavra(t[j], "VALUES"))
            continue;
        ++j;
        while (j < n && t[j].tipo == Tipo::Abre) {
            int profundidade = 0, indice = 0, noItem = 0;
            qsizetype unico = -1;
            // Closes one item of the row. Only an item made of a single literal or mark gets a
            // column; indice advances in every case, so later items keep their place. With columns
            // (A, B, C) and the row (?, now(), 'x'), the mark goes to A, now() counts as three
            // tokens and is left out, and 'x' goes to C.
            auto fechaItem = [&] {
                if (noItem == 1 && unico >= 0 && EhValor(t[unico]) && indice < colunas.size())
                    r.insert(unico, colunas.at(indice));
                ++indice;
                noItem = 0;
                unico = -1;
            };
            for (; j < n; ++j) {
                // The depth changes only on parentheses, and commas separate items only at depth
                // 1, so those within a function call do not advance the column.
                if (t[j].tipo == Tipo::Abre && ++profundidade == 1)
                    continue;
                if (t[j].tipo == Tipo::Fecha && --profundidade == 0) {
                    fechaItem();
                    ++j;
                    break;
                }
                if (profundidade == 1 && t[j].tipo == Tipo::Virgula) {
                    fechaItem();
                    continue;
                }
                ++noItem;
                unico = j;
            }
            if (j < n && t[j].tipo == Tipo::Virgula)
                ++j;
            else
                break;
        }
        // The outer loop adds one, so the search resumes at the first token after the rows.
        i = j - 1;
    }
    return r;
}

// For each token that is a value, the column it is compared with, assigned to or inserted into.
QHash<qsizetype, QString> ColunasDosValores(const QVector<Token>& t)
{
    // The INSERT pairs come first and are kept; the loop below handles only values still without a
    // column.
    QHash<qsizetype, QString> r = ColunasInseridas(t);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!EhValor(t[i]) || r.contains(i))
            continue;
        // In u.UsuSen = ? the token before the operator is already the last part of the name, so
        // no walk is needed on this side.
        if (i >= 2 && EhComparacao(t[i - 1]) && EhNome(t[i - 2])) {
            r.insert(i, t[i - 2].nome);
        } else if (i + 2 < t.size() && EhComparacao(t[i + 1]) && EhNome(t[i + 2])) {
            // the last part of a qualified name: u.UsuSen
            qsizetype j = i + 2;
            while (j + 2 < t.size() && t[j + 1].tipo == Tipo::Outro && t[j + 1].fim - t[j + 1].ini == 1
                   && EhNome(t[j + 2]))
                j += 2;
            r.insert(i, t[j].nome);
        }
    }
    return r;
}

QString ValorParaLog(const QVariant& v)
{
    constexpr int kMaximo = 200;
    // Tested before the type, because a null variant can still carry one.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("Null");
    switch (v.typeId()) {
    case QMetaType::QByteArray: return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QString:
    case QMetaType::QChar: {
        const QString s = v.toString();
        return QLatin1Char('\'') + (s.size() > kMaximo ? s.left(kMaximo) + QStringLiteral("…") : s) + QLatin1Char('\'');
    }
    default: return v.toString();
    }
}

} // namespace

bool ColunaSecreta(const QString& coluna)
{
    // Matched anywhere in the lowercased name, so entries must be lowercase. TokenAcesso matches
    // through "token", while UsuSen contains none of these and needs its own test above them.
    static const char* const partes[] = {"senha", "passw", "pwd", "token", "secret", "segredo", "certpin"};
    const QString c = coluna.toLower();
    if (c == QLatin1String("ususen"))
        return true;
    for (const char* p : partes)
        if (c.contains(QLatin1String(p)))
            return true;
    return false;
}

QString SqlParaLog(const QString& sql)
{
    const QVector<Token> t = Tokens(sql);
    const QHash<qsizetype, QString> colunas = ColunasDosValores(t);
    QString r = sql;
    // from the end, so earlier positions stay valid
    for (qsizetype i = t.size() - 1; i >= 0; --i)
        if (t[i].tipo == Tipo::Texto && ColunaSecreta(colunas.value(i)))
            r.replace(t[i].ini, t[i].fim - t[i].ini, QStringLiteral("'***'"));
    return r;
}

QStringList SegredosDe(const QString& sql, const QVariantList& valores)
{
    const QVector<Token> t = Tokens(sql);
    const QHash<qsizetype, QString> colunas = ColunasDosValores(t);
    QStringList r;
    qsizetype valor = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A token without a column yields an empty name, which ColunaSecreta rejects.
        const bool secreto = ColunaSecreta(colunas.value(i));
        if (t[i].tipo == Tipo::Texto && secreto) {
            r << t[i].nome;
        } else if (t[i].tipo == Tipo::Marca) {
            if (secreto && valor < valores.size() && valores.at(valor).isValid() && !valores.at(valor).isNull())
                r << valores.at(valor).toString();
            // Counts every mark, secret or not, to stay aligned with valores. For SET Nome = ?,
            // UsuSen = ? with Ana and x1, only x1 is returned.
            ++valor;
        }
    }
    // OcultaSegredos needs non-empty entries: an empty one is found at every position and its
    // search would never end.
    r.removeAll(QString());
    return r;
}

QString OcultaSegredos(const QString& texto, const QStringList& segredos)
{
    QString r = texto;
    for (const QString& s : segredos) {
        for (qsizetype i = r.indexOf(s); i >= 0; i = r.indexOf(s, i)) {
            const qsizetype fim = i + s.size();
            // Replaces whole words only: with the secret 12, "id 123, key 12" becomes "id 123, key
            // ***".
            const bool inicioLivre = i == 0 || !r.at(i - 1).isLetterOrNumber();
            const bool fimLivre = fim >= r.size() || !r.at(fim).isLetterOrNumber();
            if (inicioLivre && fimLivre) {
                r.replace(i, s.size(), QStringLiteral("***"));
                // Continues after the mask, otherwise a secret such as * would be found again
                // inside it without end.
                i += 3;
            } else {
                i = fim;
            }
        }
    }
    return r;
}

QString ValoresParaLog(const QString& sql, const QVariantList& valores)
{
    const QVector<Token> t = Tokens(sql);
    const QHash<qsizetype, QString> colunas = ColunasDosValores(t);
    QStringList partes;
    qsizetype proximo = 0;
    for (const QVariant& v : valores) {
        // Moves to the mark that belongs to this value. Values 1 and x for SET Id = ?, UsuSen = ?
        // give (1, ***); a secret value is masked even when it is null.
        while (proximo < t.size() && t[proximo].tipo != Tipo::Marca)
            ++proximo;
        const bool secreto = proximo < t.size() && ColunaSecreta(colunas.value(proximo));
        partes << (secreto ? QStringLiteral("***") : ValorParaLog(v));
        ++proximo;
    }
    return QLatin1Char('(') + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}
