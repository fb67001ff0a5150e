#include "dbmaint/LotesEsquema.h"

#include "core/base/ModuloGeral.h"
#include "core/dados/EsquemaConexao.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/GuardaTransacao.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// The file database reads its whole schema again after every ALTER TABLE … ADD, so an upgrade
// that adds thousands of columns to a growing schema spent nearly all its time in SQLite's parser.
// Adding a column changes only the table's text in the schema (SQLite writes ", <definition>"
// where the column list ends; rows stay as they are and read the new column's default), so the
// other new columns of a table are written into that text in one go, as the same statements one
// by one would leave it, and the schema is read once: the first column goes through ALTER TABLE,
// which says where the list ends and sets what the file format needs, the rest are spliced in
// after it (with PRAGMA writable_schema, SQLite's own way for a change that leaves the stored rows
// as they are; RESET then reads the schema again), and every column the table then has is checked
// before the unit is kept.

// What DefinicaoColuna writes for a table that exists, and nothing else: a name, a type, a
// constant default (with NOT NULL only then). Anything else goes through ALTER TABLE.
bool DefinicaoSimples(const QString& definicao)
{
    static const QRegularExpression simples(QStringLiteral(
        "^(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*) (SMALLINT|INTEGER|REAL|DOUBLE|NUMERIC\\((19,4|18,6|18,0)\\)|DATETIME|"
        "VARCHAR\\(38\\)|BLOB|VARCHAR\\(255\\) COLLATE NOCASE|TEXT COLLATE NOCASE)"
        "(( NOT NULL )? DEFAULT (-?[0-9]+(\\.[0-9]+)?|'[^']*'))?$"));
    return simples.match(definicao).hasMatch();
}

QString NomeDaDefinicao(const QString& definicao)
{
    QString nome = definicao.section(QLatin1Char(' '), 0, 0);
    if (nome.startsWith(QLatin1Char('"')))
        nome = nome.mid(1, nome.size() - 2);
    return nome.toLower();
}

// One table whose new columns after the first are spliced into its text.
struct TabelaJunta {
    QString tabela;    // as the steps name it
    QString nome;      // as the schema holds it
    QString texto;     // its CREATE TABLE before the first new column
    QStringList nomes; // the columns it has, then the new ones, lower case
    QStringList novas; // the new columns' definitions
};

// Whether the table's new columns can be spliced: a plain table (no CHECK, not STRICT) whose
// columns are all simple and none of them there yet.
bool Juntavel(DBFunc& db, const QString& tabela, const QStringList& definicoes, TabelaJunta* junta)
{
    if (definicoes.size() < 2)
        return false;
    for (const QString& d : definicoes)
        if (!DefinicaoSimples(d))
            return false;
    const auto linhas = db.ConsultaRecordset(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {tabela},
        false);
    if (!linhas || linhas.Valor()->Linhas().size() != 1)
        return false;
    const auto& linha = linhas.Valor()->Linhas().constFirst();
    junta->tabela = tabela;
    junta->nome = linha.at(0).toString();
    junta->texto = linha.at(1).toString();
    if (!junta->texto.startsWith(QLatin1String("CREATE TABLE "), Qt::CaseInsensitive)
        || junta->texto.contains(QLatin1String("CHECK"), Qt::CaseInsensitive)
        || junta->texto.contains(QLatin1String("STRICT"), Qt::CaseInsensitive))
        return false;
    const auto colunas = db.ConsultaRecordset(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"),
                                              {junta->nome}, false);
    if (!colunas || colunas.Valor()->Linhas().isEmpty())
        return false;
    junta->nomes.clear();
    for (const auto& l : colunas.Valor()->Linhas())
        junta->nomes << l.at(0).toString();
    QSet<QString> vistos(junta->nomes.cbegin(), junta->nomes.cend());
    for (const QString& d : definicoes) {
        const QString nome = NomeDaDefinicao(d);
        if (vistos.contains(nome))
            return false;
        vistos.insert(nome);
        junta->nomes << nome;
    }
    junta->novas = definicoes;
    return true;
}

// The table's text with every new column, from its text after ALTER TABLE added the first one:
// where that one went is where the column list ends, and each later ALTER TABLE would have added
// its column right after the one before. Empty when the place is not certain.
QString TextoJunto(const TabelaJunta& junta, const QString& depois)
{
    auto pedaco = [](const QString& definicao) -> QString {
        QString d = definicao;
        while (!d.isEmpty() && (d.back().isSpace() || d.back() == QLatin1Char(';')))
            d.chop(1);
        return QStringLiteral(", ") + d;
    };
    const QString& antes = junta.texto;
    const QString primeira = pedaco(junta.novas.constFirst());
    const int n = primeira.size();
    if (depois.size() != antes.size() + n)
        return QString();
    int lugar = -1;
    for (int p = 0; p <= antes.size(); ++p) {
        if (p > 0 && antes.at(p - 1) != depois.at(p - 1))
            break;
        if (QStringView(depois).mid(p, n) == primeira && QStringView(depois).mid(p + n) == QStringView(antes).mid(p)) {
            if (lugar >= 0)
                return QString();
            lugar = p;
        }
    }
    if (lugar < 0)
        return QString();
    QString resto;
    for (int i = 1; i < junta.novas.size(); ++i)
        resto += pedaco(junta.novas.at(i));
    return depois.left(lugar + n) + resto + depois.mid(lugar + n);
}

bool Executa(DBFunc& db, const QString& sql, const QVariantList& valores = {})
{
    return bool(db.ExecutaInstrucao(sql, valores, false));
}

// The file database's new columns: tables whose columns can be spliced get the first by ALTER
// TABLE and the rest written into their text, everything else as the statements say; one unit.
bool CriaColunasArquivo(DBFunc& db, const QVector<LotesEsquema::ColunasDeTabela>& tabelas, bool MostraErro)
{
    const EsquemaConexao esquema(db);
    QStringList textos;
    QString depoisJuntas;
    QVector<TabelaJunta> juntas;
    for (const auto& t : tabelas) {
        if (t.colunas.isEmpty())
            continue;
        TabelaJunta junta;
        QStringList definicoes;
        QString depois;
        if (t.tabelaExiste && t.colunas.size() > 1 && !db.TransacaoAtiva()) {
            for (const auto& c : t.colunas)
                definicoes << esquema.DefinicaoColuna(t.Tabela, c, true, &depois);
        }
        if (!definicoes.isEmpty() && Juntavel(db, t.Tabela, definicoes, &junta)) {
            textos << QStringLiteral("ALTER TABLE ") + t.Tabela + QStringLiteral(" ADD ") + definicoes.constFirst();
            depoisJuntas += depois;
            juntas << junta;
        } else {
            textos << esquema.TextoCriaColunas(t.Tabela, t.colunas, t.tabelaExiste);
        }
    }
    if (textos.isEmpty())
        return true;
    GuardaTempoComando tempo(db, 600);
    if (juntas.isEmpty()) {
        const bool ok = esquema.ExecutaSemEsquecer(textos.join(QStringLiteral(";\n")), MostraErro);
        for (const auto& t : tabelas)
            esquema.EsqueceColunas(t.Tabela);
        return ok;
    }
    auto juntaTudo = [&]() {
        if (!esquema.ExecutaSemEsquecer(textos.join(QStringLiteral(";\n")), MostraErro))
            return false;
        QVector<QString> novos;
        for (const TabelaJunta& j : std::as_const(juntas)) {
            const auto texto = db.ConsultaValor(
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {j.nome}, false);
            const QString junto = texto ? TextoJunto(j, texto.Valor().toString()) : QString();
            if (junto.isEmpty())
                return false;
            novos << junto;
        }
        const auto versao = db.ConsultaValor(QStringLiteral("PRAGMA schema_version"), {}, false);
        if (!versao || !Executa(db, QStringLiteral("PRAGMA writable_schema = ON")))
            return false;
        bool ok = true;
        for (int i = 0; ok && i < juntas.size(); ++i)
            ok = Executa(db, QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"),
                         {novos.at(i), juntas.at(i).nome});
        ok = ok && Executa(db, QStringLiteral("PRAGMA schema_version = %1").arg(versao.Valor().toLongLong() + 1));
        // RESET also makes the connection read the schema again
        ok = Executa(db, QStringLiteral("PRAGMA writable_schema = RESET")) && ok;
        if (!ok)
            return false;
        for (const TabelaJunta& j : std::as_const(juntas)) {
            const auto colunas = db.ConsultaRecordset(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"),
                                                      {j.nome}, false);
            if (!colunas)
                return false;
            QStringList nomes;
            for (const auto& l : colunas.Valor()->Linhas())
                nomes << l.at(0).toString();
            if (nomes != j.nomes)
                return false;
        }
        return depoisJuntas.isEmpty() || esquema.ExecutaSemEsquecer(depoisJuntas.mid(2), MostraErro);
    };
    // One unit: a failure anywhere leaves the file as it was, and the caller adds the columns
    // table by table, one statement each, reporting what fails.
    bool ok = false;
    try {
        GuardaTransacao unidade(db);
        ok = juntaTudo() && unidade.Confirma();
    } catch (const ErroSistema&) {
        ok = false; // raised inside the unit, which has been rolled back
    }
    if (!ok)
        Executa(db, QStringLiteral("PRAGMA writable_schema = RESET"));
    for (const auto& t : tabelas)
        esquema.EsqueceColunas(t.Tabela);
    return ok;
}

} // namespace

namespace LotesEsquema {

bool CriaColunasDeTabelas(DBFunc& db, const QVector<ColunasDeTabela>& tabelas, bool MostraErro)
{
    if (db.TipoBanco == kBancoArquivo)
        return CriaColunasArquivo(db, tabelas, MostraErro);
    const EsquemaConexao esquema(db);
    QStringList textos;
    for (const auto& t : tabelas)
        if (!t.colunas.isEmpty())
            textos << esquema.TextoCriaColunas(t.Tabela, t.colunas, t.tabelaExiste);
    if (textos.isEmpty())
        return true;
    GuardaTempoComando tempo(db, 600);
    const bool ok = esquema.ExecutaSemEsquecer(textos.join(QStringLiteral(";\n")), MostraErro);
    for (const auto& t : tabelas)
        esquema.EsqueceColunas(t.Tabela);
    return ok;
}

void SalvaPropriedadesEmLote(DBFunc& db, const QVector<PropriedadeCampo>& propriedades)
{
    try {
        EsquemaConexao(db).GarantePropriedades();
        constexpr int kPorVez = 500;
        const QString distinto = db.TipoBanco == kBancoArquivo ? QStringLiteral(" IS NOT ")
                                                               : QStringLiteral(" IS DISTINCT FROM ");
        for (int inicio = 0; inicio < propriedades.size(); inicio += kPorVez) {
            const int fim = qMin<int>(propriedades.size(), inicio + kPorVez);
            QString sql = QStringLiteral("INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES ");
            QVariantList valores;
            valores.reserve((fim - inicio) * 4);
            for (int i = inicio; i < fim; ++i) {
                const auto& p = propriedades.at(i);
                sql.append(i > inicio ? QStringLiteral(",(?,?,?,?)") : QStringLiteral("(?,?,?,?)"));
                valores << p.tabela.trimmed() << p.campo.trimmed() << p.nome.left(50) << p.descricao.left(255);
            }
            sql.append(QStringLiteral(" ON CONFLICT (Tabela, Campo) DO UPDATE SET Nome = excluded.Nome, "
                                      "Descricao = excluded.Descricao WHERE tb_PropriedadeCampo.Nome"));
            sql.append(distinto);
            sql.append(QStringLiteral("excluded.Nome OR tb_PropriedadeCampo.Descricao"));
            sql.append(distinto);
            sql.append(QStringLiteral("excluded.Descricao"));
            db.ExecutaInstrucao(sql, valores, false).ValorOuLanca();
        }
    } catch (...) {
        db.RelancaFalhaGrave();
        TrataErro(db.Contexto(), QString(), nullptr);
    }
}

bool SalvaPropriedadesNovas(DBFunc& db, const QVector<PropriedadeCampo>& propriedades)
{
    if (db.TipoBanco == kBancoArquivo || db.TransacaoAtiva() || propriedades.isEmpty())
        return false;
    EsquemaConexao(db).GarantePropriedades();
    // The server then sorts the rows once to build the key, instead of comparing each row with the
    // key's two citext columns on its way in (about half the time over a new database's seven
    // thousand columns). Values from the compiled-in step data, written as literals.
    constexpr int kPorVez = 1000;
    QStringList textos{QStringLiteral("ALTER TABLE tb_PropriedadeCampo DROP CONSTRAINT tb_propriedadecampo_pkey")};
    for (int inicio = 0; inicio < propriedades.size(); inicio += kPorVez) {
        const int fim = qMin<int>(propriedades.size(), inicio + kPorVez);
        QString sql = QStringLiteral("INSERT INTO tb_PropriedadeCampo (Tabela, Campo, Nome, Descricao) VALUES ");
        for (int i = inicio; i < fim; ++i) {
            const auto& p = propriedades.at(i);
            if (i > inicio)
                sql.append(QLatin1Char(','));
            sql.append(QLatin1Char('(') + db.LiteralTexto(p.tabela.trimmed()) + QLatin1Char(',')
                       + db.LiteralTexto(p.campo.trimmed()) + QLatin1Char(',') + db.LiteralTexto(p.nome.left(50))
                       + QLatin1Char(',') + db.LiteralTexto(p.descricao.left(255)) + QLatin1Char(')'));
        }
        textos << sql;
    }
    textos << QStringLiteral("ALTER TABLE tb_PropriedadeCampo ADD PRIMARY KEY (Tabela, Campo)");
    // one text: the server runs it as one unit, so a failure leaves the table as it was
    return bool(db.ExecutaInstrucao(textos.join(QStringLiteral(";\n")), {}, false));
}

} // namespace LotesEsquema
