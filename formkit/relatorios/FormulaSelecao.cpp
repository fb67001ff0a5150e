/*
 * Compiles a report's selection formula into an SQL condition with "?" placeholders and a list of
 * values to bind. The text is first cut into symbols, then a recursive-descent compiler reads them
 * once from left to right, writing SQL and collecting values as it goes. Literal values travel in
 * that list and not in the SQL text, while field names are checked and then quoted or handed to
 * the caller's resolvers. Errors are thrown inside as a position and a message, and turned into a
 * failed result at the public functions. A blank formula succeeds with empty SQL, meaning no
 * restriction.
 */
#include "formkit/relatorios/FormulaSelecao.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace FormulaSelecao {
namespace {

// Fim ends each symbol list, so the compiler can look at the current symbol without checking for
// the end of the list.
enum class Tipo { Fim, Campo, Expressao, Numero, Texto, Nome, Op, AbreP, FechaP, AbreC, FechaC, Virgula };

struct Simbolo {
    Tipo tipo = Tipo::Fim;
    QString texto; // field/expression name, word, operator, or the string's value
    // Set for numbers alone: a 64-bit integer when written without a fraction, otherwise a double.
    // Inteiro relies on that difference.
    QVariant numero;
    int pos = 0; // 1-based
};

// Thrown by the symbol reader and the compiler and caught in Compila, which adds the position and
// the final period; messages are therefore written without either.
struct Falha {
    int pos;
    QString msg;
};

// Accepts plain ASCII names; an empty part, a leading digit, an accented letter or a quote fails.
bool Identificador(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Identifiers are folded to lower case and quoted: the schema's names are unquoted (so lower
// case on the server), and quoting keeps a field named like a reserved word working.
QString Coluna(const QString& nome)
{
    // "Clientes.Nome" becomes "clientes"."nome", each part quoted by itself, since quoting the
    // whole would name a single column with a dot in it. Nothing is escaped here: the parts must
    // already have passed Identificador.
    QString sql;
    const QStringList partes = nome.split(QLatin1Char('.'));
    for (const QString& p : partes) {
        if (!sql.isEmpty())
            sql += QLatin1Char('.');
        sql += QLatin1Char('"') + p.toLower() + QLatin1Char('"');
    }
    return sql;
}

// Cuts the formula into symbols, each with its 1-based position for error messages.
// `{Pedido.Total} >= 10` gives a field at 1, an operator at 16, a number at 19 and the end mark at
// 21. Words are not judged here; the compiler decides what each one means.
QVector<Simbolo> Analisa(const QString& f)
{
    QVector<Simbolo> r;
    int i = 0;
    const int n = f.size();
    while (i < n) {
        const QChar c = f.at(i);
        const int pos = i + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('{')) {
            // The first closing brace ends the name; braces do not nest.
            const int fim = f.indexOf(QLatin1Char('}'), i + 1);
            if (fim < 0)
                throw Falha{pos, QStringLiteral("campo sem a chave de fechamento \"}\"")};
            QString nome = f.mid(i + 1, fim - i - 1).trimmed();
            Simbolo s;
            s.pos = pos;
            // {@nome}, the old templates' formula field, names the same field as {%nome}.
            if (nome.startsWith(QLatin1Char('%')) || nome.startsWith(QLatin1Char('@'))) {
                s.tipo = Tipo::Expressao;
                nome = nome.mid(1).trimmed();
                if (!Identificador(nome))
                    throw Falha{
                        pos,
                        QStringLiteral("nome de campo de expressão SQL inválido: {%1}").arg(f.mid(i + 1, fim - i - 1))};
            } else {
                s.tipo = Tipo::Campo;
                const QStringList partes = nome.split(QLatin1Char('.'));
                // At most table and column: {Pedido.Total} passes, {a.b.c} does not. Empty braces
                // fail too, because splitting an empty name still yields one empty part.
                bool ok = partes.size() <= 2;
                for (const QString& p : partes)
                    ok = ok && Identificador(p);
                if (!ok)
                    throw Falha{pos, QStringLiteral("nome de campo inválido: {%1}").arg(f.mid(i + 1, fim - i - 1))};
            }
            s.texto = nome;
            r.push_back(s);
            i = fim + 1;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString valor;
            int j = i + 1;
            bool fechado = false;
            while (j < n) {
                if (f.at(j) == c) {
                    // A doubled quote stands for one quote inside the text: 'D''Avila' reads as
                    // D'Avila. The other kind of quote is an ordinary character there.
                    if (j + 1 < n && f.at(j + 1) == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    fechado = true;
                    break;
                }
                valor += f.at(j);
                ++j;
            }
            if (!fechado)
                throw Falha{pos, QStringLiteral("texto sem as aspas de fechamento")};
            if (valor.contains(QChar(0)))
                throw Falha{pos, QStringLiteral("texto com caractere nulo")};
            r.push_back({Tipo::Texto, valor, {}, pos});
            i = j + 1;
            continue;
        }
        // There is no arithmetic, so a minus counts just as the sign of a digit right after it. In
        // `{a} = 5-3` the symbols are 5 and -3, and the compiler then refuses -3 as unexpected
        // text.
        if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && f.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < n && f.at(j).isDigit())
                ++j;
            bool fracao = false;
            // The dot is taken only with a digit behind it; in "1." it stays unread and is refused
            // as an unexpected character.
            if (j + 1 < n && f.at(j) == QLatin1Char('.') && f.at(j + 1).isDigit()) {
                fracao = true;
                ++j;
                while (j < n && f.at(j).isDigit())
                    ++j;
            }
            const QString t = f.mid(i, j - i);
            bool ok = false;
            QVariant v;
            // The conversion also fails for an integer too large for 64 bits, which is then
            // reported instead of being cut down.
            if (fracao)
                v = t.toDouble(&ok);
            else
                v = t.toLongLong(&ok);
            if (!ok)
                throw Falha{pos, QStringLiteral("número inválido: %1").arg(t)};
            // Refuses "10abc" at position 3, the first wrong character, instead of reading a
            // number followed by a word.
            if (j < n && (f.at(j).isLetter() || f.at(j) == QLatin1Char('_')))
                throw Falha{j + 1, QStringLiteral("caractere inesperado \"%1\" depois do número").arg(f.at(j))};
            r.push_back({Tipo::Numero, t, v, pos});
            i = j;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (f.at(j).isLetterOrNumber() || f.at(j) == QLatin1Char('_')))
                ++j;
            r.push_back({Tipo::Nome, f.mid(i, j - i), {}, pos});
            i = j;
            continue;
        }
        // The two-character operators must be tried first; otherwise "<=" would be read as "<"
        // followed by "=".
        const QString dois = f.mid(i, 2);
        if (dois == QLatin1String("<>") || dois == QLatin1String("<=") || dois == QLatin1String(">=")) {
            r.push_back({Tipo::Op, dois, {}, pos});
            i += 2;
            continue;
        }
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            r.push_back({Tipo::Op, QString(c), {}, pos});
            ++i;
            continue;
        }
        // Fim is just a starting value: each branch below sets another type or throws, so no end
        // mark gets into the middle of the list.
        Tipo t = Tipo::Fim;
        if (c == QLatin1Char('('))
            t = Tipo::AbreP;
        else if (c == QLatin1Char(')'))
            t = Tipo::FechaP;
        else if (c == QLatin1Char('['))
            t = Tipo::AbreC;
        else if (c == QLatin1Char(']'))
            t = Tipo::FechaC;
        else if (c == QLatin1Char(','))
            t = Tipo::Virgula;
        else
            throw Falha{pos, QStringLiteral("caractere inesperado \"%1\"").arg(c)};
        r.push_back({t, QString(c), {}, pos});
        ++i;
    }
    // Placed one past the last character, so an error about a formula that stops too soon points
    // just after its text.
    r.push_back({Tipo::Fim, {}, {}, n + 1});
    return r;
}

// One method for each level of precedence: Ou calls E, E calls Nao, Nao calls Condicao, and
// brackets lead back to Ou. Each method starts at the current symbol and leaves the next unread
// one current. The symbols and both resolvers are kept by reference and must outlive the compiler.
class Compilador {
public:
    Compilador(const QVector<Simbolo>& s, const ResolveExpressao& e, const ResolveCampo& c)
        : m_s(s), m_expr(e), m_campos(c)
    {}

    QString Tudo()
    {
        QString sql = Ou();
        // Ou stops at the first symbol it cannot use. Without this check, a formula such as `{a} =
        // 1 {b} = 2` would lose its second half without a word.
        if (Atual().tipo != Tipo::Fim)
            throw Falha{Atual().pos, QStringLiteral("texto inesperado \"%1\"").arg(Atual().texto)};
        return sql;
    }
    // Values are matched to the "?" marks by position, so operands have to be compiled in the
    // order in which their SQL is written.
    QVariantList valores;

private:
    const Simbolo& Atual() const { return m_s.at(m_i); }
    bool Palavra(const char* p) const
    {
        return Atual().tipo == Tipo::Nome && Atual().texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    void Espera(Tipo t, const char* oque)
    {
        if (Atual().tipo != t)
            throw Falha{Atual().pos, QStringLiteral("esperado %1").arg(QString::fromUtf8(oque))};
        ++m_i;
    }
    // The limit is tested before adding: exactly kMaximoValores values fit, and one more fails.
    QString Liga(const QVariant& v)
    {
        if (valores.size() >= kMaximoValores)
            throw Falha{Atual().pos, QStringLiteral("valores demais na fórmula (o máximo é %1)").arg(kMaximoValores)};
        valores.push_back(v);
        return QStringLiteral("?");
    }

    // `{a} = 1 or {b} = 2 and {c} = 3` comes out with no added brackets, because SQL also binds
    // AND tighter than OR.
    QString Ou()
    {
        QString sql = E();
        while (Palavra("or")) {
            ++m_i;
            sql = sql + QStringLiteral(" OR ") + E();
        }
        return sql;
    }
    QString E()
    {
        QString sql = Nao();
        while (Palavra("and")) {
            ++m_i;
            sql = sql + QStringLiteral(" AND ") + Nao();
        }
        return sql;
    }
    // Negates a single condition, not the rest of the line: `not {a} = 1 and {b} = 2` becomes NOT
    // "a" = ? AND "b" = ? when no field resolver is given, and SQL reads it the same way. Repeated
    // "not" is accepted through the recursion.
    QString Nao()
    {
        if (Palavra("not")) {
            ++m_i;
            return QStringLiteral("NOT ") + Nao();
        }
        return Condicao();
    }

    QString Condicao()
    {
        const Simbolo& s = Atual();
        // An opening bracket here starts a group of conditions, never a bracketed value. `({a}) =
        // 1` therefore fails at the "=", as the group has already become a complete condition.
        if (s.tipo == Tipo::AbreP) {
            ++m_i;
            const QString dentro = Ou();
            Espera(Tipo::FechaP, "\")\"");
            return QLatin1Char('(') + dentro + QLatin1Char(')');
        }
        if (s.tipo == Tipo::Nome && s.texto.compare(QLatin1String("IsNull"), Qt::CaseInsensitive) == 0) {
            ++m_i;
            Espera(Tipo::AbreP, "\"(\" depois de IsNull");
            // The operand must be a field or an expression, so IS NULL is not applied to a bound
            // value.
            if (Atual().tipo != Tipo::Campo && Atual().tipo != Tipo::Expressao)
                throw Falha{Atual().pos, QStringLiteral("IsNull aceita só um campo")};
            const QString campo = Operando();
            Espera(Tipo::FechaP, "\")\" depois do campo de IsNull");
            return campo + QStringLiteral(" IS NULL");
        }
        // These facts about the first symbol are taken before Operando moves past it, as Palavra
        // looks only at the current one.
        const bool campo = s.tipo == Tipo::Campo || s.tipo == Tipo::Expressao;
        const bool logico = Palavra("true") || Palavra("false");
        const bool verdadeiro = Palavra("true");
        const int posOperando = s.pos;
        const QString esquerda = Operando();
        const Simbolo& o = Atual();
        if (o.tipo == Tipo::Op) {
            // `o` refers to an element of the symbol list and not to the reading position, so it
            // still names the operator after this step.
            ++m_i;
            return esquerda + QLatin1Char(' ') + o.texto + QLatin1Char(' ') + Operando();
        }
        if (Palavra("in")) {
            ++m_i;
            return esquerda + Lista();
        }
        if (Palavra("like")) {
            ++m_i;
            return Como(esquerda);
        }
        // A field standing alone is a logical test on a number: {Ativo} becomes ("ativo" <> 0)
        // when no field resolver is given.
        if (campo)
            return QStringLiteral("(") + esquerda + QStringLiteral(" <> 0)");
        if (logico) {
            // The operand bound a 1 or 0 that a lone true/false does not use.
            valores.removeLast();
            return verdadeiro ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        }
        throw Falha{posOperando, QStringLiteral("um valor sozinho não é uma condição")};
    }

    // Compiles the list after "in", one bound value for each item. Fields are not accepted as
    // items, and a trailing comma as in [1,] fails because a value must follow it.
    QString Lista()
    {
        Espera(Tipo::AbreC, "\"[\" depois de in");
        QStringList itens;
        if (Atual().tipo != Tipo::FechaC) {
            for (;;) {
                itens << Literal("um valor da lista");
                if (Atual().tipo == Tipo::Virgula) {
                    ++m_i;
                    continue;
                }
                break;
            }
        }
        Espera(Tipo::FechaC, "\",\" ou \"]\" na lista");
        // SQL has no empty IN list. IN (NULL) is valid and is not true for any row, so an empty
        // list selects nothing.
        if (itens.isEmpty())
            return QStringLiteral(" IN (NULL)");
        return QStringLiteral(" IN (") + itens.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    // Turns the formula's wildcards into those of LIKE, escaping characters that LIKE would treat
    // as special: "10%*" becomes "10\%%". It works in one pass, so a "%" made from "*" is not
    // escaped again. No ESCAPE clause is written, so the server must take the backslash as the
    // escape character.
    static QString Padrao(const QString& p)
    {
        QString r;
        for (const QChar c : p) {
            if (c == QLatin1Char('*'))
                r += QLatin1Char('%');
            else if (c == QLatin1Char('?'))
                r += QLatin1Char('_');
            else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                r += QLatin1Char('\\') + c;
            else
                r += c;
        }
        return r;
    }

    QString Como(const QString& esquerda)
    {
        // Handles one pattern, for both the single and the list form. Unlike "in", an empty list
        // is an error here, because a text is required after the opening bracket.
        auto um = [&]() -> QString {
            if (Atual().tipo != Tipo::Texto)
                throw Falha{Atual().pos, QStringLiteral("like aceita só um texto ou uma lista de textos")};
            const QString p = Padrao(Atual().texto);
            ++m_i;
            return esquerda + QStringLiteral(" LIKE ") + Liga(p);
        };
        if (Atual().tipo != Tipo::AbreC)
            return um();
        ++m_i;
        QStringList partes;
        for (;;) {
            partes << um();
            if (Atual().tipo == Tipo::Virgula) {
                ++m_i;
                continue;
            }
            break;
        }
        Espera(Tipo::FechaC, "\",\" ou \"]\" na lista de like");
        // The outer brackets keep the alternatives together; without them a neighbouring AND, or a
        // NOT in front, would take just one of them.
        return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }

    QString Operando()
    {
        const Simbolo& s = Atual();
        if (s.tipo == Tipo::Campo) {
            ++m_i;
            // Without a field resolver the name is quoted as a plain column; with one, its SQL is
            // used exactly as returned.
            return m_campos ? m_campos(s.texto) : Coluna(s.texto);
        }
        if (s.tipo == Tipo::Expressao) {
            // Expressions have no such fallback: a missing resolver, an unknown name and blank SQL
            // are all reported as an unknown field.
            const std::optional<QString> sql = m_expr ? m_expr(s.texto) : std::nullopt;
            if (!sql || sql->trimmed().isEmpty())
                throw Falha{s.pos, QStringLiteral("campo de expressão SQL desconhecido: {%%1}").arg(s.texto)};
            ++m_i;
            // The brackets keep an expression such as a + b whole beside the operator that
            // follows.
            return QLatin1Char('(') + *sql + QLatin1Char(')');
        }
        return Literal("um campo ou um valor");
    }

    int Inteiro(const char* parte)
    {
        const Simbolo& s = Atual();
        // A number written with a fraction is refused even when it is whole, such as 1.0, because
        // it was stored as a double.
        if (s.tipo != Tipo::Numero || s.numero.typeId() != QMetaType::LongLong)
            throw Falha{s.pos, QStringLiteral("esperado um número inteiro (%1)").arg(QString::fromUtf8(parte))};
        ++m_i;
        return static_cast<int>(s.numero.toLongLong());
    }

    // Reads a number, a text, true or false, or a Date or DateTime call, and binds it as one
    // value. `oque` only fills the error message, naming what was expected at that place.
    QString Literal(const char* oque)
    {
        const Simbolo s = Atual();
        if (s.tipo == Tipo::Numero) {
            ++m_i;
            return Liga(s.numero);
        }
        if (s.tipo == Tipo::Texto) {
            ++m_i;
            return Liga(s.texto);
        }
        if (s.tipo == Tipo::Nome) {
            if (Palavra("true") || Palavra("false")) {
                const bool verdadeiro = Palavra("true");
                ++m_i;
                // Logical values are bound as 1 and 0, in line with fields tested by "<> 0";
                // `{Ativo} = true` compares the field with 1.
                return Liga(verdadeiro ? 1 : 0);
            }
            const bool data = s.texto.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0;
            const bool dataHora = s.texto.compare(QLatin1String("DateTime"), Qt::CaseInsensitive) == 0;
            if (!data && !dataHora)
                throw Falha{s.pos, QStringLiteral("função ou palavra desconhecida: %1").arg(s.texto)};
            ++m_i;
            Espera(Tipo::AbreP, "\"(\"");
            // Date fills just the first three places. The zeros left in the others make a valid
            // midnight, so one check below serves both forms.
            int v[6] = {0, 0, 0, 0, 0, 0};
            static const char* partes[6] = {"ano", "mês", "dia", "hora", "minuto", "segundo"};
            const int total = data ? 3 : 6;
            for (int k = 0; k < total; ++k) {
                if (k > 0)
                    Espera(Tipo::Virgula, "\",\"");
                v[k] = Inteiro(partes[k]);
            }
            Espera(Tipo::FechaP, "\")\"");
            const QDate d(v[0], v[1], v[2]);
            const QTime t(v[3], v[4], v[5]);
            // The parts are not range-checked one by one: month 13 or hour 25 shows up here, and
            // the error points at the function's name.
            if (!d.isValid() || !t.isValid())
                throw Falha{s.pos, QStringLiteral("data inválida em %1").arg(s.texto)};
            return data ? Liga(d) : Liga(QDateTime(d, t));
        }
        if (s.tipo == Tipo::Fim)
            throw Falha{s.pos, QStringLiteral("a fórmula termina onde se esperava %1").arg(QString::fromUtf8(oque))};
        throw Falha{s.pos, QStringLiteral("esperado %1 em vez de \"%2\"").arg(QString::fromUtf8(oque), s.texto)};
    }

    const QVector<Simbolo>& m_s;
    const ResolveExpressao& m_expr;
    const ResolveCampo& m_campos;
    // Does not pass the end mark: each step forward follows a check that the current symbol is of
    // another type.
    int m_i = 0;
};

} // namespace

// Compiles one formula, reporting a bad one through Ok, Posicao and Erro instead of an exception.
// Sql and Valores are filled after the whole text has been accepted, so a failure leaves no
// partial condition behind.
Resultado Compila(const QString& formula, const ResolveExpressao& expressoes, const ResolveCampo& campos)
{
    Resultado r;
    if (formula.trimmed().isEmpty()) {
        r.Ok = true;
        return r;
    }
    try {
        const QVector<Simbolo> simbolos = Analisa(formula);
        Compilador c(simbolos, expressoes, campos);
        r.Sql = c.Tudo();
        r.Valores = c.valores;
        r.Ok = true;
    } catch (const Falha& f) {
        r.Posicao = f.pos;
        // The message is put in last, so a percent sign quoted from the user's formula is not
        // taken for another placeholder.
        r.Erro = QStringLiteral("Fórmula de seleção inválida na posição %1: %2.").arg(f.pos).arg(f.msg);
    }
    return r;
}

// Compiles the two formulas apart and joins their SQL, so an unclosed bracket in one cannot reach
// into the other. On failure, Posicao counts within the formula that the prefix of the message
// names; the template's is checked first.
Resultado CompilaJuntas(const QString& formulaModelo, const QString& formulaChamador,
                        const ResolveExpressao& expressoes, const ResolveCampo& campos)
{
    Resultado a = Compila(formulaModelo, expressoes, campos);
    if (!a.Ok) {
        a.Erro = QStringLiteral("Na fórmula do modelo: ") + a.Erro;
        return a;
    }
    Resultado b = Compila(formulaChamador, expressoes, campos);
    if (!b.Ok) {
        b.Erro = QStringLiteral("Na fórmula pedida: ") + b.Erro;
        return b;
    }
    // An empty side adds no restriction, so the other is returned unchanged; when both are empty
    // the result is Ok with empty SQL.
    if (a.Sql.isEmpty())
        return b;
    if (b.Sql.isEmpty())
        return a;
    // Each formula has met the limit by itself, but their sum can still exceed it. This failure
    // belongs to neither text, so no position is set.
    if (a.Valores.size() + b.Valores.size() > kMaximoValores) {
        Resultado r;
        r.Erro = QStringLiteral("Fórmula de seleção inválida: valores demais (o máximo é %1).").arg(kMaximoValores);
        return r;
    }
    Resultado r;
    r.Ok = true;
    // The brackets keep an OR inside either formula from mixing with the joining AND. The values
    // below follow the same order as the SQL, the template's first.
    r.Sql = QLatin1Char('(') + a.Sql + QStringLiteral(") AND (") + b.Sql + QLatin1Char(')');
    r.Valores = a.Valores + b.Valores;
    return r;
}

// Works on formula text, not on compiled SQL, so the result still has to go through Compila. A
// blank own formula gives the main one unchanged.
QString JuntaTexto(const QString& propria, const QString& principal)
{
    if (propria.trimmed().isEmpty())
        return principal;
    return propria + QStringLiteral(" AND ") + principal;
}

} // namespace FormulaSelecao
