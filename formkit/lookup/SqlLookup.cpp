/*
 * Takes a lookup's SELECT text apart into list, source, condition, grouping, order and limit, and
 * writes it back with an extra condition, another order or another limit. Divide rewrites old
 * spellings, then makes a masked copy in which quoted and parenthesised text is blanked; keywords
 * and commas are found in the copy and the pieces are cut from the real text at the same
 * positions. Texto rebuilds the statement from those parts, and Derivada wraps it as the derived
 * table vk_l, whose columns ColunaDerivada and OrdemDerivada name. Valida() has to be checked
 * after Divide, because a text that cannot be split still returns an object.
 */
#include "formkit/lookup/SqlLookup.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"

#include <cmath>

#include <QRegularExpression>

namespace {

// Positions outside quotes and parentheses, with what lies inside them blanked, so keyword and
// comma searches see only the top level. Quotes: '...' (with '' inside), "...", [...].
QString NivelSuperior(const QString& s)
{
    // The copy keeps the length of the text, so a position found in it also holds in the original.
    // "a, f(b,c)" becomes "a, f#####", where only the first comma is still seen.
    QString r = s;
    int prof = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < s.size()) {
                if (s.at(j) == c) {
                    if (c == QLatin1Char('\'') && j + 1 < s.size() && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at the size of the text; qMin keeps the blanking inside
            // it, and the rest counts as quoted.
            for (int k = i; k <= qMin(j, int(s.size()) - 1); ++k)
                r[k] = QLatin1Char('#');
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++prof;
            r[i] = QLatin1Char('#');
            continue;
        }
        if (c == QLatin1Char(')')) {
            // A stray closing parenthesis must not take the depth below zero, or the next opening
            // one would not count as nested.
            prof = qMax(0, prof - 1);
            r[i] = QLatin1Char('#');
            continue;
        }
        if (prof > 0)
            r[i] = QLatin1Char('#');
    }
    return r;
}

// First top-level occurrence of a keyword (words separated by blanks of any length) at or after
// inicio; -1 when none. fim receives the position after it.
int AchaPalavra(const QString& topo, const QString& palavra, int inicio, int* fim = nullptr)
{
    QString padrao = QRegularExpression::escape(palavra);
    // escape() also puts a backslash before the blank, so the escaped pair is what gets replaced;
    // GROUP BY then matches across tabs and line breaks too.
    padrao.replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    const QRegularExpression re(QStringLiteral("\\b") + padrao + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(topo, inicio);
    if (!m.hasMatch())
        return -1;
    if (fim)
        *fim = m.capturedEnd();
    return m.capturedStart();
}

// Old-server spellings outside quoted texts.
QString Traduz(const QString& sql)
{
    QString r;
    r.reserve(sql.size());
    QChar aspa;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspa.isNull()) {
            r += c;
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspa = c;
            r += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int f = sql.indexOf(QLatin1Char(']'), i);
            if (f > i) {
                r += sql.mid(i + 1, f - i - 1);
                i = f;
                continue;
            }
        }
        r += c;
    }
    static const QRegularExpression nolock(QStringLiteral("\\s*\\bwith\\s*\\(\\s*nolock\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isnull(QStringLiteral("\\bisnull\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    r.replace(nolock, QString());
    r.replace(isnull, QStringLiteral("coalesce("));
    return r;
}

QString Normaliza(const QString& s)
{
    return s.simplified().toUpper();
}

} // namespace

QStringList SqlLookup::DivideVirgulas(const QString& texto)
{
    const QString topo = NivelSuperior(texto);
    QStringList r;
    int inicio = 0;
    // The loop runs one step past the end to close the last piece. An empty text therefore gives
    // one empty item, not an empty list.
    for (int i = 0; i <= topo.size(); ++i) {
        if (i == topo.size() || topo.at(i) == QLatin1Char(',')) {
            r << texto.mid(inicio, i - inicio).trimmed();
            inicio = i + 1;
        }
    }
    return r;
}

SqlLookup SqlLookup::Divide(const QString& sqlOriginal)
{
    SqlLookup q;
    const QString sql = Traduz(sqlOriginal).trimmed();
    const QString topo = NivelSuperior(sql);
    int pos = 0;
    const int sel = AchaPalavra(topo, QStringLiteral("SELECT"), 0, &pos);
    if (sel < 0)
        return q;
    // DISTINCT and TOP n right after SELECT.
    static const QRegularExpression cabeca(
        QStringLiteral("^\\s*(DISTINCT\\s+)?(TOP\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+)?(DISTINCT\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    // Matched on the real text, because the mask would hide the number in TOP (10). For "SELECT
    // TOP 10 nome FROM t" pos is 6, the match " TOP 10 " has 8 characters, the limit becomes 10
    // and the list starts at 14, on "nome".
    const auto mc = cabeca.match(sql.mid(pos));
    if (mc.hasMatch()) {
        if (!mc.captured(1).isEmpty() || !mc.captured(4).isEmpty())
            q.m_distinct = QStringLiteral("DISTINCT ");
        if (!mc.captured(3).isEmpty())
            q.m_limite = mc.captured(3).toInt();
        pos += mc.capturedLength();
    }
    int fimFrom = 0;
    const int from = AchaPalavra(topo, QStringLiteral("FROM"), pos, &fimFrom);
    if (from < 0)
        return q;
    q.m_lista = sql.mid(pos, from - pos).trimmed();

    struct Marca {
        int inicio = -1, fim = -1;
    };
    auto acha = [&](const QString& p) {
        Marca m;
        m.inicio = AchaPalavra(topo, p, fimFrom, &m.fim);
        return m;
    };
    const Marca where = acha(QStringLiteral("WHERE")), group = acha(QStringLiteral("GROUP BY")),
                order = acha(QStringLiteral("ORDER BY")), limit = acha(QStringLiteral("LIMIT"));
    // Ends a part at the nearest clause that starts at or after the given position, or at the end
    // of the text. In "FROM t WHERE a=1 ORDER BY b" the source stops at WHERE and the condition at
    // ORDER BY; an absent clause has inicio -1 and is passed over.
    auto proximo = [&](int depois) {
        int r = sql.size();
        for (const Marca& m : {where, group, order, limit})
            if (m.inicio >= depois && m.inicio < r)
                r = m.inicio;
        return r;
    };
    q.m_origem = sql.mid(fimFrom, proximo(fimFrom) - fimFrom).trimmed();
    if (where.inicio >= 0)
        q.m_condicao = sql.mid(where.fim, proximo(where.fim) - where.fim).trimmed();
    // The grouping keeps its GROUP BY words, unlike the condition and the order, because Texto
    // appends it as it stands. A HAVING after it has no mark of its own and stays in this part.
    if (group.inicio >= 0)
        q.m_grupo = sql.mid(group.inicio, proximo(group.fim) - group.inicio).trimmed();
    if (order.inicio >= 0)
        q.m_ordem = sql.mid(order.fim, proximo(order.fim) - order.fim).trimmed();
    if (limit.inicio >= 0) {
        bool ok = false;
        // Read after TOP, so a LIMIT with a number wins when the text has both.
        const int n = sql.mid(limit.fim).trimmed().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok)
            q.m_limite = n;
    }
    if (q.m_condicao.endsWith(QLatin1Char(';')))
        q.m_condicao.chop(1);
    for (const QString& t : DivideVirgulas(q.m_lista)) {
        Item it;
        it.expressao = t;
        // "<expr> AS <name>" or "<expr> <name>" at the top level.
        const QString topoItem = NivelSuperior(t);
        static const QRegularExpression as(QStringLiteral("\\s+AS\\s*([A-Za-z_][A-Za-z0-9_]*|\"[^\"]+\")\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression nu(QStringLiteral("[\\s#]([A-Za-z_][A-Za-z0-9_]*)\\s*$"));
        auto m = as.match(topoItem);
        if (!m.hasMatch())
            m = QRegularExpression(QStringLiteral("#\\s*AS\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(topoItem);
        if (m.hasMatch()) {
            it.alias = t.mid(m.capturedStart(1), m.capturedLength(1));
            it.alias.remove(QLatin1Char('"'));
            // When the match starts on "#", that character masks the end of the expression and
            // must be kept. "count(*)AS n" is masked as "count###AS n", the match starts at 7, and
            // left(8) gives "count(*)".
            it.expressao =
                t.left(m.capturedStart(0) + (topoItem.at(m.capturedStart(0)) == QLatin1Char('#') ? 1 : 0)).trimmed();
        } else if (auto n = nu.match(topoItem); n.hasMatch()) {
            // "<expr> <name>" without AS, when what comes before ends an operand.
            const QString antes = t.left(n.capturedStart(1)).trimmed();
            const QChar ultimo = antes.isEmpty() ? QChar() : antes.back();
            // A last word is an alias only after a finished operand. "a b" gives alias b, while in
            // "a + b" the text before b ends in "+", so the whole stays one expression.
            if (!antes.isEmpty()
                && (ultimo.isLetterOrNumber() || ultimo == QLatin1Char('_') || ultimo == QLatin1Char(')'))) {
                it.alias = n.captured(1);
                it.expressao = antes;
            }
        }
        q.m_itens.append(it);
    }
    q.m_valida = !q.m_lista.isEmpty() && !q.m_origem.isEmpty();
    return q;
}

QString SqlLookup::NomeSaida(const Item& item)
{
    if (!item.alias.isEmpty())
        return item.alias;
    static const QRegularExpression nome(QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*\\.)*([A-Za-z_][A-Za-z0-9_]*)$"));
    const auto m = nome.match(item.expressao.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString SqlLookup::NomeEscrito(const QString& nome) const
{
    for (const Item& i : m_itens) {
        QString n = NomeSaida(i);
        if (n.size() > 1 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
            n = n.mid(1, n.size() - 2);
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    }
    return nome;
}

QString SqlLookup::Texto(const QString& condicaoExtra, const QString& ordem, int limite) const
{
    QString r = QStringLiteral("SELECT ") + m_distinct + m_lista + QStringLiteral(" FROM ") + m_origem;
    QString cond = m_condicao;
    // The parentheses keep an Or in the lookup's own condition from escaping the extra one: "a=1
    // Or b=2" with "c=?" gives "(a=1 Or b=2) And c=?". The extra condition is added bare, so one
    // with its own top-level Or must come in parentheses.
    if (!condicaoExtra.isEmpty())
        cond = cond.isEmpty() ? condicaoExtra : QStringLiteral("(") + cond + QStringLiteral(") And ") + condicaoExtra;
    if (!cond.isEmpty())
        r += QStringLiteral(" WHERE ") + cond;
    if (!m_grupo.isEmpty())
        r += QLatin1Char(' ') + m_grupo;
    const QString o = ordem.isEmpty() ? m_ordem : (ordem == QLatin1String("-") ? QString() : ordem);
    if (!o.isEmpty())
        r += QStringLiteral(" ORDER BY ") + o;
    // -2 takes the lookup's own limit. Another negative value, such as the -1 that Derivada
    // passes, writes no LIMIT, while 0 is written and returns no rows.
    const int l = limite == -2 ? m_limite : limite;
    if (l >= 0)
        r += QStringLiteral(" LIMIT ") + QString::number(l);
    return r;
}

QString SqlLookup::Derivada(const QString& condicaoInterna, bool comOrdem) const
{
    return QStringLiteral("SELECT * FROM (") + Texto(condicaoInterna, comOrdem ? QString() : QStringLiteral("-"), -1)
        + QStringLiteral(") vk_l");
}

QString SqlLookup::ColunaDerivada(const QString& nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // The server folds unquoted names to lower case, so the quoted form must be lower case to
    // match: Descricao is reached as vk_l."descricao".
    return QStringLiteral("vk_l.\"") + n.toLower() + QLatin1Char('"');
}

QString SqlLookup::OrdemDerivada() const
{
    if (m_ordem.isEmpty())
        return QString();
    QStringList r;
    for (const QString& parte : DivideVirgulas(m_ordem)) {
        QString expr = parte;
        QString dir;
        static const QRegularExpression d(QStringLiteral("\\s+(ASC|DESC)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
        if (auto m = d.match(expr); m.hasMatch()) {
            dir = QLatin1Char(' ') + m.captured(1).toUpper();
            expr = expr.left(m.capturedStart());
        }
        // An order item is matched by the whole expression or by the returned name, ignoring case
        // and extra blanks. With "CadCli.nome" in the list, "cadcli.nome desc" becomes vk_l."nome"
        // DESC. The first matching item wins.
        const QString e = Normaliza(expr);
        QString achado;
        for (const Item& it : m_itens) {
            const QString saida = NomeSaida(it);
            if (saida.isEmpty())
                continue;
            const QString ex = Normaliza(it.expressao);
            const QString exSemTabela = ex.contains(QLatin1Char('.')) ? ex.section(QLatin1Char('.'), -1) : ex;
            if (e == ex || e == saida.toUpper()
                || (e.contains(QLatin1Char('.')) && e.section(QLatin1Char('.'), -1) == exSemTabela
                    && exSemTabela == saida.toUpper() && ex.contains(QLatin1Char('.')) && ex == e)) {
                achado = saida;
                break;
            }
        }
        // One item that cannot be mapped, such as the position in "ORDER BY 2", drops the whole
        // order, so callers never get a partial one.
        if (achado.isEmpty())
            return QString();
        r << ColunaDerivada(achado) + dir;
    }
    return r.join(QStringLiteral(", "));
}

QString SqlLookup::ExpressaoCampo(const QString& nome) const
{
    const QString n = nome.trimmed().toUpper();
    if (n.isEmpty())
        return QString();
    for (const Item& it : m_itens) {
        const QString ex = Normaliza(it.expressao);
        // An item with an alias answers to that alias only; its expression is not compared, since
        // the name behind it is not what the lookup returns.
        if (!it.alias.isEmpty()) {
            if (it.alias.toUpper() == n)
                return ex;
            continue;
        }
        if (!ex.contains(QLatin1Char('.'))) {
            if (ex == n)
                return ex;
        } else if (ex.section(QLatin1Char('.'), 1) == n || ex == n) {
            return ex;
        }
    }
    return QString();
}

QString TextoValorLookup(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A whole double is shown through qint64, so 12.0 gives "12" while 12.5 goes to CStr.
        // Below 1e15 a double still holds whole numbers exactly and the cast cannot overflow.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return RuntimeVB::CStr(v);
    }
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return RuntimeVB::CStr(v);
    return v.toString();
}

bool TestaSqlComAviso(DBFunc& db, QString sql)
{
    sql = sql.trimmed();
    // The text goes inside parentheses as a derived table, where a closing ";" would be a syntax
    // error.
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    bool ok = false;
    ErroSistema erro;
    try {
        // The guard lives only inside the try block, so it has ended before the message box waits
        // for the user.
        GuardaTransacao g(db);
        ok = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM (") + sql + QStringLiteral(") vk_t WHERE false"), {},
                              false)
                 .Ok();
    } catch (const ErroSistema& e) {
        erro = e;
    }
    ContextoSistema& ctx = db.Contexto();
    if (ok)
        ctx.dialogos->Mensagem(QStringLiteral("Consulta Ok"), Dialogos::Icone::Informacao, ctx.TituloPrograma);
    else
        ctx.dialogos->Mensagem(QStringLiteral("Erro na consulta: %1 - %2").arg(erro.Numero).arg(erro.Descricao),
                               Dialogos::Icone::Critico, ctx.TituloPrograma);
    return ok;
}
