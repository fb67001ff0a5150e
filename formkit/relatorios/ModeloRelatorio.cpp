/*
 * Reads the line-based text of a report template into a Modelo, and finds the template's file by
 * name. Le hands the text to a Leitor, which takes one line at a time, splits it into words and
 * fills the model; a section stays open until its "fim", and a source's SQL is swallowed whole up
 * to its own. Formulas are gathered with their line numbers and compiled at the end, once all the
 * fields are known. A fault anywhere is thrown as FalhaModelo and becomes the message in
 * Resultado. Arquivo works apart from this and prefers a file in the program's folder to the
 * embedded one.
 */
#include "formkit/relatorios/ModeloRelatorio.h"

#include "formkit/relatorios/FormulaSelecao.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace ModeloRelatorio {
namespace {

// Thrown by the reading helpers and caught in Le, which adds the template's name. The line counts
// from 1.
struct FalhaModelo {
    int linha;
    QString msg;
};

// A line's words: bare words and "…" texts (the quote doubled inside).
QStringList Palavras(const QString& linha, int n)
{
    QStringList r;
    int i = 0;
    while (i < linha.size()) {
        if (linha.at(i).isSpace()) {
            ++i;
            continue;
        }
        // A quoted text is one word whatever spaces it holds, and "" gives an empty word instead
        // of none. The quote opens a text just at the start of a word: x"y z" is read as the two
        // words x"y and z".
        if (linha.at(i) == QLatin1Char('"')) {
            QString t;
            int j = i + 1;
            bool fechado = false;
            while (j < linha.size()) {
                if (linha.at(j) == QLatin1Char('"')) {
                    // Two quotes together stand for one inside the text, so "a ""b"" c" yields a
                    // "b" c. The look at the next character comes first, or the first of the pair
                    // would end the text.
                    if (j + 1 < linha.size() && linha.at(j + 1) == QLatin1Char('"')) {
                        t += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    fechado = true;
                    break;
                }
                t += linha.at(j++);
            }
            if (!fechado)
                throw FalhaModelo{n, QStringLiteral("texto sem as aspas de fechamento")};
            r << t;
            i = j + 1;
            continue;
        }
        int j = i;
        while (j < linha.size() && !linha.at(j).isSpace())
            ++j;
        r << linha.mid(i, j - i);
        i = j;
    }
    return r;
}

// Accepts one identifier or two joined by a dot (Campo, Tabela.Campo), in plain letters without
// accents. Callers that need an unqualified name refuse the dot themselves.
bool Nome(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(s).hasMatch();
}

// Takes zero, and takes the point as decimal separator whatever the system's locale: 2.5 passes
// and 2,5 is refused. The text in oque names the value in the message.
double Numero(const QString& s, int n, const char* oque)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || v < 0)
        throw FalhaModelo{n, QStringLiteral("%1 deve ser um número não negativo: \"%2\"").arg(QString::fromUtf8(oque), s)};
    return v;
}

// Starts at 1. Text such as 2.0, or a number too large for an int, fails the conversion and is
// refused the same way.
int Inteiro(const QString& s, int n, const char* oque)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < 1)
        throw FalhaModelo{n, QStringLiteral("%1 deve ser um inteiro positivo: \"%2\"").arg(QString::fromUtf8(oque), s)};
    return v;
}

TipoValor Tipo(const QString& s, int n)
{
    static const QHash<QString, TipoValor> tipos = {
        {QStringLiteral("texto"), TipoValor::Texto},       {QStringLiteral("inteiro"), TipoValor::Inteiro},
        {QStringLiteral("numero"), TipoValor::Numero},     {QStringLiteral("data"), TipoValor::Data},
        {QStringLiteral("datahora"), TipoValor::DataHora}, {QStringLiteral("logico"), TipoValor::Logico}};
    const auto it = tipos.find(s.toLower());
    if (it == tipos.end())
        throw FalhaModelo{
            n, QStringLiteral("tipo desconhecido \"%1\" (texto, inteiro, numero, data, datahora ou logico)").arg(s)};
    return *it;
}

// The counts include the keyword itself, so titulo "texto" has 2 words. It has to run before the
// line's words are read by position, since p.at() must not go past the end.
void Conta(const QStringList& p, int n, int minimo, int maximo, const char* uso)
{
    if (p.size() < minimo || p.size() > maximo)
        throw FalhaModelo{n, QStringLiteral("uso: %1").arg(QString::fromUtf8(uso))};
}

// Refuses words of format 2 in a template that declares version 1. It relies on m.Versao, which
// the header line sets before any other line is handled.
void Requer2(const Modelo& m, int n, const char* oque)
{
    if (m.Versao < 2)
        throw FalhaModelo{n, QStringLiteral("%1 requer \"modelo-relatorio 2\"").arg(QString::fromUtf8(oque))};
}

// Serves one text: m_formulas is not cleared between readings, so each text needs a new Leitor.
class Leitor {
public:
    explicit Leitor(const QString& texto) : m_linhas(texto.split(QLatin1Char('\n'))) {}

    Modelo Le()
    {
        Modelo m;
        bool cabecalho = false;
        Secao* secao = nullptr;
        // The index is a member because LeAteFim moves it forward over a source's SQL; this loop
        // then carries on after that source's "fim".
        for (m_i = 0; m_i < m_linhas.size(); ++m_i) {
            const int n = m_i + 1;
            const QString linha = m_linhas.at(m_i).trimmed();
            // Blank lines and # lines are skipped inside sections too, but not inside a source's
            // SQL, which does not pass through here. What remains has at least one word, so
            // p.first() exists.
            if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
                continue;
            const QStringList p = Palavras(linha, n);
            const QString chave = p.first().toLower();
            // The first line that is neither blank nor a comment must be the header, because the
            // words accepted further on depend on its version.
            if (!cabecalho) {
                if (chave != QLatin1String("modelo-relatorio") || p.size() != 2)
                    throw FalhaModelo{
                        n, QStringLiteral("a primeira linha deve ser \"modelo-relatorio %1\"").arg(kVersaoFormato)};
                bool ok = false;
                m.Versao = p.at(1).toInt(&ok);
                if (!ok || m.Versao < 1 || m.Versao > kVersaoFormato)
                    throw FalhaModelo{
                        n,
                        QStringLiteral("versão %1 do formato não suportada (esta versão do programa lê até a %2)")
                            .arg(p.at(1))
                            .arg(kVersaoFormato)};
                cabecalho = true;
                continue;
            }
            // While a section is open each line is an object or its "fim". This test comes before
            // the other keywords because "campo" and "fonte" mean other things outside a section,
            // and "campo" here places a field on the page instead of declaring it.
            if (secao) {
                if (chave == QLatin1String("fim")) {
                    secao = nullptr;
                    continue;
                }
                secao->Objetos.push_back(LeObjeto(p, n, m));
                continue;
            }
            if (chave == QLatin1String("titulo")) {
                Conta(p, n, 2, 2, "titulo \"texto\"");
                m.Titulo = p.at(1);
            } else if (chave == QLatin1String("pagina")) {
                // Conta lets 3 to 7 words through, and the check further down refuses 4 to 6: the
                // margins come all four together or not at all.
                Conta(p, n, 3, 7, "pagina <papel> retrato|paisagem [esquerda topo direita base]");
                static const QStringList papeis = {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"),
                                                   QStringLiteral("Carta"), QStringLiteral("Oficio")};
                static const QRegularExpression tamanho(QStringLiteral("^([0-9]+(\\.[0-9]+)?)x([0-9]+(\\.[0-9]+)?)$"),
                                                        QRegularExpression::CaseInsensitiveOption);
                // A size such as 100x150 or 79.5x200 is tried before the named papers. Captures 1
                // and 3 are the whole numbers; 2 and 4 are just their decimal parts.
                const auto t = tamanho.match(p.at(1));
                if (t.hasMatch()) {
                    Requer2(m, n, "um papel de tamanho próprio");
                    m.Pagina.Papel = QStringLiteral("Personalizado");
                    m.Pagina.LarguraPapel = t.captured(1).toDouble();
                    m.Pagina.AlturaPapel = t.captured(3).toDouble();
                    if (m.Pagina.LarguraPapel < 10 || m.Pagina.AlturaPapel < 10)
                        throw FalhaModelo{n, QStringLiteral("papel pequeno demais: \"%1\" (mínimo 10x10 mm)").arg(p.at(1))};
                } else if (!papeis.contains(p.at(1), Qt::CaseInsensitive)) {
                    throw FalhaModelo{n,
                                QStringLiteral("papel desconhecido \"%1\" (%2 ou <largura>x<altura> em mm)")
                                    .arg(p.at(1), papeis.join(QStringLiteral(", ")))};
                } else {
                    // Keeps the list's own spelling, so "a4" is stored as "A4".
                    for (const QString& nome : papeis)
                        if (nome.compare(p.at(1), Qt::CaseInsensitive) == 0)
                            m.Pagina.Papel = nome;
                }
                const QString o = p.at(2).toLower();
                if (o != QLatin1String("retrato") && o != QLatin1String("paisagem"))
                    throw FalhaModelo{n, QStringLiteral("orientação deve ser retrato ou paisagem: \"%1\"").arg(p.at(2))};
                m.Pagina.Paisagem = o == QLatin1String("paisagem");
                if (p.size() != 3 && p.size() != 7)
                    throw FalhaModelo{n, QStringLiteral("as margens são quatro números: esquerda topo direita base")};
                // Words 3 to 6 go to Margens[0] to Margens[3]: left, top, right, bottom. Without
                // them Margens stays as it was.
                for (int k = 3; k < p.size(); ++k)
                    m.Pagina.Margens[k - 3] = Numero(p.at(k), n, "a margem");
            } else if (chave == QLatin1String("colunas")) {
                Conta(p, n, 2, 3, "colunas <quantas> [espaço entre elas]");
                m.Pagina.Colunas = Inteiro(p.at(1), n, "o número de colunas");
                if (p.size() == 3)
                    m.Pagina.EspacoColunas = Numero(p.at(2), n, "o espaço entre colunas");
            } else if (chave == QLatin1String("parametro")) {
                Conta(p, n, 4, 4, "parametro <posição> <tipo> <nome>");
                Parametro par{Inteiro(p.at(1), n, "a posição"), p.at(3), Tipo(p.at(2), n)};
                // Positions must run 1, 2, 3 in the order of the lines, which rules out gaps and
                // repeats: after two parameters just position 3 is accepted.
                if (par.Posicao != m.Parametros.size() + 1)
                    throw FalhaModelo{n,
                                QStringLiteral("parâmetro na posição %1 fora de ordem (esperada a posição %2)")
                                    .arg(par.Posicao)
                                    .arg(m.Parametros.size() + 1)};
                m.Parametros.push_back(par);
            } else if (chave == QLatin1String("fonte")) {
                Conta(p, n, 2, 2, "fonte <nome>, o SQL nas linhas seguintes e \"fim\"");
                // The search ignores case, so Itens and itens count as the same source.
                if (!Nome(p.at(1)) || m.FontePorNome(p.at(1)))
                    throw FalhaModelo{n, QStringLiteral("nome de fonte inválido ou repetido: \"%1\"").arg(p.at(1))};
                // LeAteFim consumes the lines up to "fim", so n, taken before the call, still
                // points to the line that opened the source.
                m.Fontes.push_back({p.at(1), LeAteFim(n)});
            } else if (chave == QLatin1String("impressora")) {
                Requer2(m, n, "\"impressora\"");
                Conta(p, n, 2, 2, "impressora \"nome\"");
                m.Pagina.Impressora = p.at(1);
            } else if (chave == QLatin1String("tabela")) {
                Requer2(m, n, "\"tabela\"");
                Conta(p, n, 2, 2, "tabela <Tabela>");
                // One main table per template, named without a qualifier.
                if (!Nome(p.at(1)) || p.at(1).contains(QLatin1Char('.')) || !m.Tabela.isEmpty())
                    throw FalhaModelo{n, QStringLiteral("tabela inválida ou repetida: \"%1\"").arg(p.at(1))};
                m.Tabela = p.at(1);
            } else if (chave == QLatin1String("junta")) {
                Requer2(m, n, "\"junta\"");
                Conta(p, n, 6, 6, "junta esquerda|interna <Tabela> <Tabela.Campo> = <Tabela.Campo>");
                // The joins hang from the main table, so its line has to come first.
                if (m.Tabela.isEmpty())
                    throw FalhaModelo{n, QStringLiteral("\"junta\" precisa de uma \"tabela\" antes")};
                const QString tipo = p.at(1).toLower();
                if (tipo != QLatin1String("esquerda") && tipo != QLatin1String("interna"))
                    throw FalhaModelo{n, QStringLiteral("junção deve ser esquerda ou interna: \"%1\"").arg(p.at(1))};
                // Nome also accepts a name without a dot, so the qualifier is demanded here. In
                // "junta esquerda Cliente Pedido.Cliente = Cliente.Codigo" words 3 and 5 are the
                // two fields and word 4 the sign, which needs spaces around it: written together
                // the line falls short of 6 words.
                const bool qualificado = p.at(3).count(QLatin1Char('.')) == 1 && p.at(5).count(QLatin1Char('.')) == 1;
                if (!Nome(p.at(2)) || p.at(2).contains(QLatin1Char('.')) || !Nome(p.at(3)) || !Nome(p.at(5))
                    || !qualificado || p.at(4) != QLatin1String("="))
                    throw FalhaModelo{n,
                                QStringLiteral("uso: junta esquerda|interna <Tabela> <Tabela.Campo> = <Tabela.Campo>")};
                m.Juncoes.push_back({tipo == QLatin1String("interna"), p.at(2), p.at(3), p.at(5)});
            } else if (chave == QLatin1String("formula")) {
                // Cut from the line itself and not rebuilt from its words, which have lost their
                // quotes and spacing, both of which matter to the formula's compiler.
                m.Formula = linha.mid(p.first().size()).trimmed();
                m_formulas.push_back({n, m.Formula});
            } else if (chave == QLatin1String("campo")) {
                // Exactly five words, so a formula or SQL text that has spaces must be quoted,
                // with its inner quotes doubled.
                Conta(p, n, 5, 5, "campo <nome> <tipo> banco|formula|sql <coluna ou texto>");
                Campo c;
                c.Nome = p.at(1);
                c.Valor = Tipo(p.at(2), n);
                const QString nat = p.at(3).toLower();
                if (nat == QLatin1String("banco"))
                    c.Tipo = Natureza::Banco;
                else if (nat == QLatin1String("formula"))
                    c.Tipo = Natureza::Formula;
                else if (nat == QLatin1String("sql"))
                    c.Tipo = Natureza::ExpressaoSql;
                else
                    throw FalhaModelo{
                        n, QStringLiteral("natureza do campo deve ser banco, formula ou sql: \"%1\"").arg(p.at(3))};
                c.Texto = p.at(4);
                if (!Nome(c.Nome) || c.Nome.contains(QLatin1Char('.')) || m.CampoPorNome(c.Nome))
                    throw FalhaModelo{n, QStringLiteral("nome de campo inválido ou repetido: \"%1\"").arg(c.Nome)};
                // A database column may be qualified (Tabela.Campo), unlike the field's own name.
                // An SQL expression gets no such check: its text is kept as the template gives it.
                if (c.Tipo == Natureza::Banco && !Nome(c.Texto))
                    throw FalhaModelo{n, QStringLiteral("coluna inválida: \"%1\"").arg(c.Texto)};
                // Compiled later by Verifica, and reported with this line's number if it fails.
                if (c.Tipo == Natureza::Formula)
                    m_formulas.push_back({n, c.Texto});
                m.Campos.push_back(c);
            } else if (chave == QLatin1String("ordem")) {
                Conta(p, n, 2, 3, "ordem <campo> [crescente|decrescente]");
                if (!Nome(p.at(1)))
                    throw FalhaModelo{n, QStringLiteral("campo de ordem inválido: \"%1\"").arg(p.at(1))};
                // Ascending when the direction is left out. The message below can read p.at(2)
                // because that default passes the test, so a failure means the third word is
                // there.
                const QString d = p.size() == 3 ? p.at(2).toLower() : QStringLiteral("crescente");
                if (d != QLatin1String("crescente") && d != QLatin1String("decrescente"))
                    throw FalhaModelo{n, QStringLiteral("direção deve ser crescente ou decrescente: \"%1\"").arg(p.at(2))};
                m.Ordens.push_back({p.at(1), d == QLatin1String("decrescente")});
            } else if (chave == QLatin1String("grupo")) {
                Conta(p, n, 3, 3, "grupo <número> <campo>");
                const int g = Inteiro(p.at(1), n, "o número do grupo");
                // Groups are numbered from 1 without gaps, so a group's number is also its place
                // in m.Grupos. Sections and totals check their numbers against that size, so the
                // group lines must come before them.
                if (g != m.Grupos.size() + 1)
                    throw FalhaModelo{
                        n,
                        QStringLiteral("grupo %1 fora de ordem (esperado o grupo %2)").arg(g).arg(m.Grupos.size() + 1)};
                if (!Nome(p.at(2)))
                    throw FalhaModelo{n, QStringLiteral("campo de grupo inválido: \"%1\"").arg(p.at(2))};
                m.Grupos.push_back({g, p.at(2)});
            } else if (chave == QLatin1String("secao")) {
                m.Secoes.push_back(LeSecao(p, linha, n, m));
                // Points at an element of m.Secoes, so nothing may be added to that list while the
                // section is open. That holds because lines inside a section produce objects and
                // nothing else.
                secao = &m.Secoes.last();
                // Kept for the "sem fim" message, which is raised after the last line, when the
                // loop's own position no longer tells where the section began.
                m_inicioSecao = n;
            } else {
                throw FalhaModelo{n, QStringLiteral("palavra desconhecida \"%1\"").arg(p.first())};
            }
        }
        if (!cabecalho)
            throw FalhaModelo{
                1,
                QStringLiteral("modelo vazio: a primeira linha deve ser \"modelo-relatorio %1\"").arg(kVersaoFormato)};
        if (secao)
            throw FalhaModelo{m_inicioSecao, QStringLiteral("seção \"%1\" sem \"fim\"").arg(secao->Nome)};
        // The data comes from exactly one place: a source called principal or a main table with
        // its joins. Having neither is refused here and having both just below.
        if (!m.FontePorNome(QStringLiteral("principal")) && m.Tabela.isEmpty())
            throw FalhaModelo{1, QStringLiteral("falta a fonte \"principal\" (ou a \"tabela\")")};
        if (m.FontePorNome(QStringLiteral("principal")) && !m.Tabela.isEmpty())
            throw FalhaModelo{1, QStringLiteral("a fonte \"principal\" e a \"tabela\" não cabem no mesmo modelo")};
        // Left to the end because a formula may use an SQL-expression field declared on a later
        // line.
        Verifica(m);
        return m;
    }

private:
    // Collects the raw lines after the source's, keeping blank ones, indentation and # lines, and
    // trims just the ends of the whole. It stops with m_i on the "fim" line. A line holding that
    // word alone, in any case, ends the SQL, so a query cannot have one.
    QString LeAteFim(int n)
    {
        QStringList sql;
        for (++m_i; m_i < m_linhas.size(); ++m_i) {
            if (m_linhas.at(m_i).trimmed().compare(QLatin1String("fim"), Qt::CaseInsensitive) == 0)
                return sql.join(QLatin1Char('\n')).trimmed();
            sql << m_linhas.at(m_i);
        }
        throw FalhaModelo{n, QStringLiteral("fonte sem \"fim\"")};
    }

    Secao LeSecao(const QStringList& p, const QString& linha, int n, const Modelo& m)
    {
        // secao <tipo>[<grupo>] altura <mm> [suprime <condição>]
        if (p.size() < 4 || p.at(2).compare(QLatin1String("altura"), Qt::CaseInsensitive) != 0)
            throw FalhaModelo{n, QStringLiteral("uso: secao <tipo> altura <mm> [suprime <condição>]")};
        // Splits the kind from its group number: CabecalhoGrupo2 gives CabecalhoGrupo and 2. A new
        // kind has to be added both here and to the table below, since a kind missing from the
        // table would silently take the default value.
        static const QRegularExpression re(QStringLiteral("^(CabecalhoRelatorio|CabecalhoPagina|CabecalhoGrupo|Detalhe|"
                                                          "RodapeGrupo|RodapePagina|RodapeRelatorio)([0-9]*)$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto c = re.match(p.at(1));
        if (!c.hasMatch())
            throw FalhaModelo{n, QStringLiteral("tipo de seção desconhecido \"%1\"").arg(p.at(1))};
        static const QHash<QString, TipoSecao> tipos = {
            {QStringLiteral("cabecalhorelatorio"), TipoSecao::CabecalhoRelatorio},
            {QStringLiteral("cabecalhopagina"), TipoSecao::CabecalhoPagina},
            {QStringLiteral("cabecalhogrupo"), TipoSecao::CabecalhoGrupo},
            {QStringLiteral("detalhe"), TipoSecao::Detalhe},
            {QStringLiteral("rodapegrupo"), TipoSecao::RodapeGrupo},
            {QStringLiteral("rodapepagina"), TipoSecao::RodapePagina},
            {QStringLiteral("rodaperelatorio"), TipoSecao::RodapeRelatorio}};
        Secao s;
        s.Nome = p.at(1);
        s.Tipo = tipos.value(c.captured(1).toLower());
        // Counts from 1 in the order of the template, and is right because the section joins
        // m.Secoes after this returns.
        s.Numero = m.Secoes.size() + 1;
        const bool deGrupo = s.Tipo == TipoSecao::CabecalhoGrupo || s.Tipo == TipoSecao::RodapeGrupo;
        if (deGrupo) {
            if (c.captured(2).isEmpty())
                throw FalhaModelo{n, QStringLiteral("a seção \"%1\" precisa do número do grupo (%1%2)").arg(p.at(1)).arg(1)};
            s.Grupo = c.captured(2).toInt();
            // The number must be that of a group already declared. One too long for an int
            // converts to 0 and is refused here as well.
            if (s.Grupo < 1 || s.Grupo > m.Grupos.size())
                throw FalhaModelo{n, QStringLiteral("a seção \"%1\" é de um grupo que não existe").arg(p.at(1))};
        } else if (!c.captured(2).isEmpty()) {
            throw FalhaModelo{n, QStringLiteral("só seções de grupo levam número: \"%1\"").arg(p.at(1))};
        }
        s.Altura = Numero(p.at(3), n, "a altura");
        if (p.size() > 4) {
            // At least six words: the four fixed ones, "suprime" and one or more of the condition.
            if (p.at(4).compare(QLatin1String("suprime"), Qt::CaseInsensitive) != 0 || p.size() < 6)
                throw FalhaModelo{n, QStringLiteral("depois da altura só cabe \"suprime <condição>\"")};
            // Finds where the condition starts in the line, to keep its quotes and spacing. The
            // search for "suprime" begins at "altura", past the section's name. In "secao Detalhe
            // altura 5 suprime {A.B} = 0" the word starts at 23 and has 7 letters, so the text
            // from 30 on, trimmed, is {A.B} = 0.
            const int desde = linha.indexOf(p.at(4), linha.indexOf(QLatin1String("altura"), 0, Qt::CaseInsensitive))
                + p.at(4).size();
            s.Suprime = linha.mid(desde).trimmed();
            m_formulas.push_back({n, s.Suprime});
        }
        return s;
    }

    // Reads the keyword, the four measures, then what is particular to each kind, and last the
    // options. The model is consulted for its version and its groups, both settled before the
    // section opened.
    Objeto LeObjeto(const QStringList& p, int n, const Modelo& m)
    {
        static const QHash<QString, TipoObjeto> tipos = {{QStringLiteral("texto"), TipoObjeto::Texto},
                                                         {QStringLiteral("campo"), TipoObjeto::Campo},
                                                         {QStringLiteral("soma"), TipoObjeto::Soma},
                                                         {QStringLiteral("contagem"), TipoObjeto::Contagem},
                                                         {QStringLiteral("imagem"), TipoObjeto::Imagem},
                                                         {QStringLiteral("codigobarras"), TipoObjeto::CodigoBarras},
                                                         {QStringLiteral("grafico"), TipoObjeto::Grafico},
                                                         {QStringLiteral("subrelatorio"), TipoObjeto::Subrelatorio},
                                                         {QStringLiteral("numeropagina"), TipoObjeto::NumeroPagina}};
        const auto it = tipos.find(p.first().toLower());
        if (it == tipos.end())
            throw FalhaModelo{n, QStringLiteral("objeto desconhecido \"%1\" (ou falta o \"fim\" da seção)").arg(p.first())};
        if (*it == TipoObjeto::NumeroPagina)
            Requer2(m, n, "\"numeropagina\"");
        // The keyword, four measures and a value make 6 words; a page number has no value and
        // needs 5.
        if (p.size() < (*it == TipoObjeto::NumeroPagina ? 5 : 6))
            throw FalhaModelo{n, QStringLiteral("uso: %1 <x> <y> <largura> <altura> <valor> [opções]").arg(p.first())};
        Objeto o;
        o.Tipo = *it;
        o.X = Numero(p.at(1), n, "x");
        o.Y = Numero(p.at(2), n, "y");
        o.Largura = Numero(p.at(3), n, "a largura");
        o.Altura = Numero(p.at(4), n, "a altura");
        // From here on k is the next unread word. Each kind moves it past its own words, so that
        // the options loop starts in the right place.
        int k = 5;
        if (o.Tipo == TipoObjeto::CodigoBarras) {
            static const QStringList simbologias = {QStringLiteral("code128"), QStringLiteral("code39"),
                                                    QStringLiteral("ean13"), QStringLiteral("qrcode")};
            if (!simbologias.contains(p.at(k), Qt::CaseInsensitive))
                throw FalhaModelo{n,
                            QStringLiteral("código de barras desconhecido \"%1\" (%2)")
                                .arg(p.at(k), simbologias.join(QStringLiteral(", ")))};
            o.Simbologia = p.at(k++).toLower();
            // The symbology already used up the sixth word, so the minimum checked above does not
            // promise a field. In "codigobarras 10 5 40 12 code128 Codigo" word 5 is the symbology
            // and word 6 the field.
            if (k >= p.size())
                throw FalhaModelo{n, QStringLiteral("uso: codigobarras <x> <y> <largura> <altura> <simbologia> <campo>")};
        }
        if (o.Tipo != TipoObjeto::NumeroPagina)
            o.Valor = p.at(k++);
        const bool deTexto = o.Tipo == TipoObjeto::Texto || o.Tipo == TipoObjeto::Campo || o.Tipo == TipoObjeto::Soma
            || o.Tipo == TipoObjeto::Contagem || o.Tipo == TipoObjeto::NumeroPagina;
        // For these kinds the value names a field. For a text or an image it is taken as written.
        const bool deCampo = o.Tipo == TipoObjeto::Campo || o.Tipo == TipoObjeto::Soma || o.Tipo == TipoObjeto::Contagem
            || o.Tipo == TipoObjeto::CodigoBarras || o.Tipo == TipoObjeto::Grafico;
        if (deCampo && !Nome(o.Valor))
            throw FalhaModelo{n, QStringLiteral("campo inválido: \"%1\"").arg(o.Valor)};
        if (o.Tipo == TipoObjeto::Grafico) {
            if (k >= p.size() || !Nome(p.at(k)))
                throw FalhaModelo{
                    n, QStringLiteral("uso: grafico <x> <y> <largura> <altura> <campo da categoria> <campo somado> [<segundo campo somado>]")};
            o.CampoValor = p.at(k++);
            // Any further word shaped like a name is taken as the second summed field, before the
            // options are looked at. In a version 1 template that word is refused.
            if (k < p.size() && Nome(p.at(k))) {
                Requer2(m, n, "um segundo campo somado em \"grafico\"");
                o.CampoValor2 = p.at(k++);
            }
        }
        // The name is that of another template, so it must have the form of an identifier; spaces
        // and hyphens, which Arquivo accepts, are not allowed here.
        if (o.Tipo == TipoObjeto::Subrelatorio
            && (o.Valor.contains(QLatin1Char('/')) || o.Valor.contains(QLatin1Char('\\')) || !Nome(o.Valor)))
            throw FalhaModelo{n, QStringLiteral("nome de sub-relatório inválido: \"%1\"").arg(o.Valor)};
        // Options may come in any order, and a repeated one replaces the earlier value. An option
        // that lacks its value, or that does not belong to the object's kind, matches no branch
        // and ends in the "opção desconhecida" error.
        while (k < p.size()) {
            const QString op = p.at(k).toLower();
            if (op == QLatin1String("formato") && k + 1 < p.size()
                && (o.Tipo == TipoObjeto::Campo || o.Tipo == TipoObjeto::Soma || o.Tipo == TipoObjeto::Contagem)) {
                o.Formato = p.at(k + 1);
                k += 2;
            } else if (op == QLatin1String("grupo") && k + 1 < p.size()
                       && (o.Tipo == TipoObjeto::Soma || o.Tipo == TipoObjeto::Contagem)) {
                o.Grupo = Inteiro(p.at(k + 1), n, "o grupo");
                // The total can refer just to a group declared before this section.
                if (o.Grupo > m.Grupos.size())
                    throw FalhaModelo{n, QStringLiteral("o total é de um grupo que não existe: %1").arg(o.Grupo)};
                k += 2;
            } else if (deTexto && op == QLatin1String("alinha") && k + 1 < p.size()) {
                Requer2(m, n, "\"alinha\"");
                const QString a = p.at(k + 1).toLower();
                if (a == QLatin1String("esquerda"))
                    o.Alinhamento = Alinhamento::Esquerda;
                else if (a == QLatin1String("direita"))
                    o.Alinhamento = Alinhamento::Direita;
                else if (a == QLatin1String("centro"))
                    o.Alinhamento = Alinhamento::Centro;
                else
                    throw FalhaModelo{
                        n, QStringLiteral("alinhamento deve ser esquerda, direita ou centro: \"%1\"").arg(p.at(k + 1))};
                k += 2;
            } else if (deTexto && op == QLatin1String("fonte") && k + 1 < p.size()) {
                Requer2(m, n, "\"fonte\" de um objeto");
                o.Fonte = p.at(k + 1);
                k += 2;
            } else if (deTexto && op == QLatin1String("tamanho") && k + 1 < p.size()) {
                Requer2(m, n, "\"tamanho\"");
                // Numero accepts 0, hence the separate lower limit of 1.
                o.Tamanho = Numero(p.at(k + 1), n, "o tamanho da letra");
                if (o.Tamanho < 1 || o.Tamanho > 200)
                    throw FalhaModelo{n, QStringLiteral("tamanho da letra fora de 1 a 200: \"%1\"").arg(p.at(k + 1))};
                k += 2;
            } else if (deTexto && (op == QLatin1String("negrito") || op == QLatin1String("italico"))) {
                Requer2(m, n, "\"negrito\" e \"italico\"");
                (op == QLatin1String("negrito") ? o.Negrito : o.Italico) = true;
                ++k;
            } else if (op == QLatin1String("{?filtroprincipal}") && o.Tipo == TipoObjeto::Subrelatorio) {
                // The word was lowered before the comparison, so {?FiltroPrincipal} is recognised
                // too. It marks the subreport as linked to the main report's formula.
                o.Vinculado = true;
                ++k;
            } else {
                throw FalhaModelo{n, QStringLiteral("opção desconhecida \"%1\" para %2").arg(p.at(k), p.first())};
            }
        }
        return o;
    }

    // Compiles each gathered formula just to find its faults and drops the resulting SQL. The
    // first failure ends the reading, with the number of the line that holds the formula.
    void Verifica(const Modelo& m)
    {
        const FormulaSelecao::ResolveExpressao expr = [&m](const QString& nome) -> std::optional<QString> {
            // {%nome} stands for a field of the sql nature; a banco or formula field of that name
            // counts as not found.
            const Campo* c = m.CampoPorNome(nome);
            if (c && c->Tipo == Natureza::ExpressaoSql)
                return c->Texto;
            return std::nullopt;
        };
        for (const auto& [n, f] : m_formulas) {
            // No field resolver is passed, so an ordinary field is checked for its form and not
            // for whether the source has it.
            const FormulaSelecao::Resultado r = FormulaSelecao::Compila(f, expr);
            if (!r.Ok)
                throw FalhaModelo{n, r.Erro};
        }
    }

    QStringList m_linhas;
    int m_i = 0;
    int m_inicioSecao = 0;
    // Line number and text of each formula: the template's own, the formula fields' and the
    // sections' suppress conditions.
    QVector<QPair<int, QString>> m_formulas;
};

} // namespace

// Ignores case, and returns null when there is no such source. The pointer is into Fontes and
// stops being valid when that list changes.
const Fonte* Modelo::FontePorNome(const QString& nome) const
{
    for (const Fonte& f : Fontes)
        if (f.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Same search over Campos, with the same limit on the pointer's life. The reader uses it to refuse
// repeated names and to resolve {%nome}.
const Campo* Modelo::CampoPorNome(const QString& nome) const
{
    for (const Campo& c : Campos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Opens no file: arquivo just names the template in the message. On failure Ok keeps its initial
// value and Modelo is left untouched, because the assignment happens after the whole text has been
// read.
Resultado Le(const QString& texto, const QString& arquivo)
{
    Resultado r;
    try {
        QString t = texto;
        // Texts with Windows line ends then read like the others, and no carriage return stays in
        // the SQL of a source.
        t.remove(QLatin1Char('\r'));
        r.Modelo = Leitor(t).Le();
        r.Ok = true;
    } catch (const FalhaModelo& f) {
        r.Linha = f.linha;
        r.Erro = QStringLiteral("Modelo de relatório %1, linha %2: %3").arg(arquivo).arg(f.linha).arg(f.msg);
    }
    return r;
}

namespace {
// Finds an entry whatever its case and returns its path with the real spelling, as needed where
// the file system tells cases apart. A folder that does not exist lists nothing and gives an empty
// result, as does a name not found.
QString SemCaixa(const QString& pasta, const QString& nome, QDir::Filters filtro)
{
    const QStringList achados = QDir(pasta).entryList(filtro);
    for (const QString& a : achados)
        if (a.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(pasta).filePath(a);
    return {};
}
} // namespace

} // namespace ModeloRelatorio

// The shipped templates (:/formkit/relatorios/Relatorios/<name>.rel), loaded once from the static library.
static void CarregaModelosEmbutidos()
{
    // This macro cannot be used inside a namespace, which is why the function stands between the
    // two blocks of ModeloRelatorio.
    Q_INIT_RESOURCE(formkit_modelos);
}

namespace ModeloRelatorio {

QString Arquivo(const QString& pastaPrograma, const QString& nome)
{
    // A static initialised by a function call runs that call once, on the first use, and before
    // the search in ":/" below, which would find nothing while the resource is not registered.
    static const bool modelos = [] {
        CarregaModelosEmbutidos();
        return true;
    }();
    Q_UNUSED(modelos);
    // The name comes from callers and data: a plain file name, never a path.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .-]*$"));
    // The pattern has no slash or backslash but does allow dots, so ".." is refused apart.
    if (!re.match(nome).hasMatch() || nome.contains(QLatin1String("..")))
        return {};
    // The extension is optional and may be in any case: Pedido, Pedido.rel and Pedido.REL all look
    // for Pedido.rel.
    const QString base = nome.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive) ? nome.chopped(4) : nome;
    // An empty folder is skipped because QDir would take it as the current directory.
    if (!pastaPrograma.isEmpty()) {
        const QString pasta = SemCaixa(pastaPrograma, QStringLiteral("Relatorios"), QDir::Dirs | QDir::NoDotAndDotDot);
        if (!pasta.isEmpty()) {
            const QString f = SemCaixa(pasta, base + QStringLiteral(".rel"), QDir::Files);
            // A template in the program's Relatorios folder wins over the embedded one of the same
            // name.
            if (!f.isEmpty())
                return f;
        }
    }
    // Gives a ":/" path, which QFile opens like an ordinary file, or an empty text when no
    // template has that name.
    const QString embutido = SemCaixa(QStringLiteral(":/formkit/relatorios/Relatorios"), base + QStringLiteral(".rel"),
                                      QDir::Files);
    return embutido;
}

} // namespace ModeloRelatorio
