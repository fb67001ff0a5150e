#include "core/base/vbscript/ExpressaoRegularVB.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

namespace {

bool Eh(const QString& nome, const char* membro)
{
    return nome.compare(QLatin1String(membro), Qt::CaseInsensitive) == 0;
}

// An indexed collection of values: Count, Item (the default) and For Each.
class ColecaoVB : public ObjetoVB {
public:
    ColecaoVB(QString tipo, std::vector<ValorVB> itens) : m_tipo(std::move(tipo)), m_itens(std::move(itens)) {}
    QString NomeTipo() const override { return m_tipo; }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        if (Eh(nome, "count")) {
            if (!args.empty())
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Longo(static_cast<qint64>(m_itens.size()));
        }
        if (!nome.isEmpty() && !Eh(nome, "item"))
            throw ErroVB(ErroVB::MembroInexistente);
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const qint64 i = vb.Simples(args[0]).ParaLong();
        if (i < 0 || i >= static_cast<qint64>(m_itens.size()))
            throw ErroVB(ErroVB::ChamadaInvalida);
        return m_itens[static_cast<size_t>(i)];
    }
    std::vector<ValorVB> Elementos(InterpretadorVB&) override { return m_itens; }

private:
    QString m_tipo;
    std::vector<ValorVB> m_itens;
};

class CorrespondenciaVB : public ObjetoVB {
public:
    explicit CorrespondenciaVB(const QRegularExpressionMatch& m)
    {
        m_valor = m.captured(0);
        m_inicio = m.capturedStart(0);
        std::vector<ValorVB> grupos;
        // Every group of the pattern, one that took no part being Empty.
        const int total = m.regularExpression().captureCount();
        for (int i = 1; i <= total; ++i)
            grupos.push_back(m.hasCaptured(i) ? ValorVB::Texto(m.captured(i)) : ValorVB());
        m_grupos = std::make_shared<ColecaoVB>(QStringLiteral("ISubMatches"), std::move(grupos));
    }
    QString NomeTipo() const override { return QStringLiteral("IMatch2"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        if (Eh(nome, "submatches"))
            return args.empty() ? ValorVB::Objeto(m_grupos) : m_grupos->Chama(vb, QString(), args);
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        if (nome.isEmpty() || Eh(nome, "value"))
            return ValorVB::Texto(m_valor);
        if (Eh(nome, "firstindex"))
            return ValorVB::Longo(m_inicio);
        if (Eh(nome, "length"))
            return ValorVB::Longo(m_valor.size());
        throw ErroVB(ErroVB::MembroInexistente);
    }

private:
    QString m_valor;
    qsizetype m_inicio = 0;
    std::shared_ptr<ColecaoVB> m_grupos;
};

// The replacement text of one match: $n and $nn groups, $& the match, $` and $' the text
// before and after it, $$ a dollar; anything else stays as written.
QString Substituto(const QString& modelo, const QRegularExpressionMatch& m, const QString& texto)
{
    QString r;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const QChar c = modelo[i];
        if (c != QLatin1Char('$') || i + 1 >= modelo.size()) {
            r += c;
            continue;
        }
        const QChar p = modelo[i + 1];
        if (p == QLatin1Char('$')) {
            r += QLatin1Char('$');
            ++i;
        } else if (p == QLatin1Char('&')) {
            r += m.captured(0);
            ++i;
        } else if (p == QLatin1Char('`')) {
            r += texto.left(m.capturedStart(0));
            ++i;
        } else if (p == QLatin1Char('\'')) {
            r += texto.mid(m.capturedEnd(0));
            ++i;
        } else if (p.isDigit()) {
            int n = p.digitValue();
            qsizetype usados = 1;
            if (i + 2 < modelo.size() && modelo[i + 2].isDigit()
                && n * 10 + modelo[i + 2].digitValue() <= m.lastCapturedIndex()) {
                n = n * 10 + modelo[i + 2].digitValue();
                usados = 2;
            }
            if (n >= 1 && n <= m.lastCapturedIndex()) {
                r += m.captured(n);
                i += usados;
            } else {
                r += c;
            }
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

const QRegularExpression& ExpressaoRegularVB::Expressao()
{
    if (!m_compilada) {
        QRegularExpression::PatternOptions o = QRegularExpression::NoPatternOption;
        if (m_maiusculas)
            o |= QRegularExpression::CaseInsensitiveOption;
        if (m_multilinha)
            o |= QRegularExpression::MultilineOption;
        m_expressao = QRegularExpression(m_padrao, o);
        m_compilada = true;
    }
    if (!m_expressao.isValid())
        throw ErroVB(ErroVB::ErroExpressaoRegular);
    return m_expressao;
}

ValorVB ExpressaoRegularVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const auto texto = [&](size_t i) {
        if (args.size() <= i)
            throw ErroVB(ErroVB::NumeroArgumentos);
        // The object converts its arguments as the system does, not as CStr: True is "-1".
        const ValorVB v = vb.Simples(args[i]);
        if (v.tipo() == ValorVB::Boolean)
            return v.inteiro() ? QStringLiteral("-1") : QStringLiteral("0");
        return v.TextoOuVazio();
    };
    if (Eh(nome, "pattern") || nome.isEmpty())
        return ValorVB::Texto(m_padrao);
    if (Eh(nome, "ignorecase"))
        return ValorVB::Logico(m_maiusculas);
    if (Eh(nome, "global"))
        return ValorVB::Logico(m_global);
    if (Eh(nome, "multiline"))
        return ValorVB::Logico(m_multilinha);
    if (Eh(nome, "test")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        return ValorVB::Logico(Expressao().match(texto(0)).hasMatch());
    }
    if (Eh(nome, "execute")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const QString s = texto(0);
        std::vector<ValorVB> achados;
        auto it = Expressao().globalMatch(s);
        while (it.hasNext()) {
            achados.push_back(ValorVB::Objeto(std::make_shared<CorrespondenciaVB>(it.next())));
            if (!m_global)
                break;
        }
        return ValorVB::Objeto(std::make_shared<ColecaoVB>(QStringLiteral("IMatchCollection2"), std::move(achados)));
    }
    if (Eh(nome, "replace")) {
        if (args.size() != 2)
            throw ErroVB(ErroVB::NumeroArgumentos);
        const QString s = texto(0), modelo = texto(1);
        QString r;
        qsizetype fim = 0;
        auto it = Expressao().globalMatch(s);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            r += s.mid(fim, m.capturedStart(0) - fim) + Substituto(modelo, m, s);
            fim = m.capturedEnd(0);
            if (!m_global)
                break;
        }
        return ValorVB::Texto(r + s.mid(fim));
    }
    throw ErroVB(ErroVB::MembroInexistente);
}

void ExpressaoRegularVB::Atribui(InterpretadorVB&, const QString& nome, std::vector<ValorVB>& args,
                                 const ValorVB& valor)
{
    if (!args.empty())
        throw ErroVB(ErroVB::NumeroArgumentos);
    if (Eh(nome, "pattern") || nome.isEmpty())
        m_padrao = valor.TextoOuVazio();
    else if (Eh(nome, "ignorecase"))
        m_maiusculas = valor.ParaBool();
    else if (Eh(nome, "global"))
        m_global = valor.ParaBool();
    else if (Eh(nome, "multiline"))
        m_multilinha = valor.ParaBool();
    else
        throw ErroVB(ErroVB::MembroInexistente);
    m_compilada = false;
}
