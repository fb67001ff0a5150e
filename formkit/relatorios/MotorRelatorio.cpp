/*
 * Turns a parsed report template into printable pages. Prepara checks the caller's options, builds
 * and runs one SQL query, works out the row range of each group, prepares the subreports and
 * flattens everything into a linear list of bands. ProximaPagina then walks that list with a
 * cursor kept between calls and fills pages with items placed in twips, which the two
 * DesenhaPagina functions replay on a printer or a painter. All run state lives in Dados, and
 * bands point into the template and the reports without owning them, so both must stay unchanged
 * while pages are produced. Prepara has to succeed before a page can be asked for.
 */
#include "formkit/relatorios/MotorRelatorio.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/CodigoBarras.h"
#include "formkit/relatorios/FormulaSelecao.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace MotorRelatorio {

using ModeloRelatorio::Objeto;
using ModeloRelatorio::Secao;
using ModeloRelatorio::TipoObjeto;
using ModeloRelatorio::TipoSecao;

namespace {

// An inch is 1440 twips or 25.4 mm, so a 10 mm margin becomes about 567 twips.
constexpr double kTwipsPorMmMotor = 1440.0 / 25.4;
// The main report has depth 0, so three nested levels are accepted and a fourth is refused. This
// also ends the recursion of a template that includes itself.
constexpr int kProfundidadeMaxima = 3;
const QString kFontePadrao = QStringLiteral("Arial");
constexpr double kTamanhoPadrao = 9;

double Tw(double mm)
{
    return mm * kTwipsPorMmMotor;
}

// The font as the printing canvas sets it (a pixel size in twips), so widths measured here are
// the widths printed.
QFont FonteCanvas(const QString& familia, double tamanho, bool negrito, bool italico)
{
    QFont f(familia);
    // A point is 20 twips, so 9 points give a pixel size of 180. The floor of 1 is there because
    // Qt rejects a pixel size of zero or less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(tamanho * 20.0))));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// Builds the metrics of a font once and reuses them for every text with the same family, size,
// bold and italic. The hash holds shared pointers, so a returned reference stays valid when later
// insertions move the entries.
const QFontMetricsF& Metricas(const QString& familia, double tamanho, bool negrito, bool italico)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString chave = QStringLiteral("%1|%2|%3|%4").arg(familia).arg(tamanho).arg(negrito).arg(italico);
    auto it = cache.find(chave);
    if (it == cache.end())
        it = cache.insert(chave, std::make_shared<QFontMetricsF>(FonteCanvas(familia, tamanho, negrito, italico)));
    return **it;
}

// The longest start of the text that fits the width.
QString Corta(const QFontMetricsF& fm, const QString& texto, double largura)
{
    if (fm.horizontalAdvance(texto) <= largura)
        return texto;
    // Binary search for the length: the first baixo characters are known to fit and nothing longer
    // than alto can. Rounding meio up is what ends the loop when the two differ by one. With 5
    // characters of which 3 fit, meio is 3 (fits), then 4 (does not), and alto drops to 3.
    int baixo = 0, alto = texto.size();
    while (baixo < alto) {
        const int meio = (baixo + alto + 1) / 2;
        if (fm.horizontalAdvance(texto.left(meio)) <= largura)
            baixo = meio;
        else
            alto = meio - 1;
    }
    return texto.left(baixo);
}

// Goes by the stored type and not by the content: a text holding "12" is not a number here, so it
// is left-aligned by default and printed as it stands.
bool Numerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short: return true;
    default: return false;
    }
}

// An explicit format wins over the defaults chosen by type below. A null value becomes an empty
// text, which Texto then drops, so empty fields leave no item on the page.
QString Formata(const QVariant& v, const QString& formato)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (!formato.isEmpty())
        return RuntimeVB::Format(v, formato);
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a date without time and prints only day, month
        // and year; 08:30 on the same day prints the time with seconds too.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    if (Numerico(v))
        return RuntimeVB::Format(v);
    return v.toString();
}

// Quotes an SQL identifier, doubling inner quotes so that a name cannot end the quoting early: a"b
// becomes "a""b". Quoted names are matched with their case, which is why callers pass them in
// lower case.
QString Quota(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Each part is quoted on its own, so Clientes.Nome gives "clientes"."nome". Quoting the whole
// would name a single identifier with a dot in it.
QString ColunaMotor(const QString& ref)
{
    QStringList partes;
    for (const QString& p : ref.split(QLatin1Char('.')))
        partes << Quota(p.toLower());
    return partes.join(QLatin1Char('.'));
}

// The bare column name in lower case: Clientes.Nome and Nome both give nome.
QString UltimaParte(const QString& ref)
{
    return ref.section(QLatin1Char('.'), -1).toLower();
}

// How many ? of the text take values (those outside quotes and comments).
int ContaMarcadores(const QString& sql)
{
    // Walks the text remembering the open quote, if there is one. A doubled quote inside a literal
    // closes and reopens it, so the state stays right. For a = ? and b = '?' the result is 1. The
    // count must match the values bound to the source, because Prepara takes exactly that many
    // parameters.
    int n = 0;
    QChar aspa;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            aspa = c;
        else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            // Jumps to the line break, which the loop's increment then passes, or to the end of
            // the text when the comment is on the last line.
            i = fim < 0 ? static_cast<int>(sql.size()) : static_cast<int>(fim);
        } else if (c == QLatin1Char('?'))
            ++n;
    }
    return n;
}

QVariant ConverteParametro(const QVariant& v, ModeloRelatorio::TipoValor tipo)
{
    using ModeloRelatorio::TipoValor;
    // A null stays null for every type. Without this test the conversions below would turn it into
    // 0, false or an empty text, and the query would filter on that value.
    if (v.isNull())
        return v;
    switch (tipo) {
    case TipoValor::Texto: return v.toString();
    case TipoValor::Inteiro: return v.toLongLong();
    case TipoValor::Numero: return v.toDouble();
    case TipoValor::Data:
        // A date with time is cut to its date before binding, so the time part does not take part
        // in comparisons with a date parameter.
        return v.typeId() == QMetaType::QDateTime ? QVariant(v.toDateTime().date()) : QVariant(v.toDate());
    case TipoValor::DataHora: return v.toDateTime();
    case TipoValor::Logico: return v.toBool();
    }
    return v;
}

// One step of the flattened report. A Normal band places a section for one row, while InicioSub
// and FimSub enclose the bands of a subreport. linha indexes the rows of rel, which may be a
// subreport, and is -1 when there is no row to show.
struct Banda {
    enum Marca { Normal, InicioSub, FimSub };
    const Relatorio* rel = nullptr;
    const Secao* secao = nullptr;
    int linha = -1;
    Marca marca = Normal;
    double dx = 0; // twips: the subreport's left edge
    double dy = 0; // InicioSub: the subreport's top inside its section
};

} // namespace

// Gives the sheet in its upright measure; landscape is applied separately by those who use it.
// Names are compared without regard to case, and one that is not listed falls back to A4.
QPageSize PapelDoModelo(const ModeloRelatorio::Pagina& p)
{
    const QString n = p.Papel.toLower();
    if (n == QLatin1String("a5"))
        return QPageSize(QPageSize::A5);
    if (n == QLatin1String("a3"))
        return QPageSize(QPageSize::A3);
    if (n == QLatin1String("carta"))
        return QPageSize(QPageSize::Letter);
    // ExactMatch keeps the size as given, where a looser policy could replace it with a standard
    // size close to it.
    if (n == QLatin1String("oficio"))
        return QPageSize(QSizeF(216, 330), QPageSize::Millimeter, QStringLiteral("Ofício"), QPageSize::ExactMatch);
    if (n == QLatin1String("personalizado"))
        return QPageSize(QSizeF(p.LarguraPapel, p.AlturaPapel), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageSize(QPageSize::A4);
}

// The template with the state of its run and of its pagination. Section pointers taken from modelo
// are kept in the bands, so modelo.Secoes must not be altered once Prepara has built them.
struct Relatorio::Dados {
    ModeloRelatorio::Modelo modelo;
    QString nome;
    QString pasta;
    int profundidade = 0;
    std::optional<QString> formulaPropria; // a subreport's formula as the main report composed it
    Relatorio* principal = nullptr;

    // The run.
    bool fonteSql = true;
    QStringList colunasFonte;                     // SQL source: its columns (lower case)
    QHash<QString, QSet<QString>> colunasTabelas; // table source: columns of each table
    QStringList selecao;                          // table source: the selected fields
    QSet<int> gruposRemovidos;
    QVector<int> grupos;     // effective groups: template numbers in order
    QSet<int> secoesOcultas; // section numbers
    // Keeps alive the rows that linhas points to; replacing it without setting linhas again would
    // leave that pointer dangling.
    RecordsetPtr rs;
    const QVector<QVector<QVariant>>* linhas = nullptr;
    QHash<QString, int> indices;                 // reference (lower case) -> column
    QHash<int, int> colunaSuprime;               // section number -> column of its condition
    QVector<int> colunaGrupo;                    // per effective level (0-based)
    QVector<QVector<int>> inicioGrupo, fimGrupo; // [level][row]
    // Running totals by column, one element longer than the rows: element i covers the first i
    // rows. Any range of rows is then a subtraction of two elements.
    QHash<int, QVector<double>> prefixoSoma;
    QHash<int, QVector<int>> prefixoConta;
    QString formulaFinal, sqlFinal;
    QVariantList valoresFinais;
    QHash<QString, std::shared_ptr<Relatorio>> subs; // "<name>|<linked>"
    // Keyed by the file name as the template writes it. A file that is missing or does not load is
    // kept as a null image.
    QHash<QString, QImage> imagens;
    QVector<Banda> bandas;

    // Pagination.
    int pb = 0;
    int numeroPagina = 0;
    bool terminou = false;
    bool preparado = false;
    int ultimaLinhaPrincipal = -1;
    // Top and end of the section that holds an open subreport, with the page they were measured
    // on. The two coordinates mean nothing on another page.
    struct QuadroSub {
        double topoPai, fimPai;
        int pagina;
    };
    QVector<QuadroSub> pilhaSub;

    // Visible sections of a type in template order; grupo 0 accepts every group. Only sections
    // hidden for the whole run are left out here, since conditions that depend on a row are tested
    // by Visivel.
    QVector<const Secao*> Secoes(TipoSecao tipo, int grupo = 0) const
    {
        QVector<const Secao*> r;
        for (const Secao& s : modelo.Secoes)
            if (s.Tipo == tipo && (grupo == 0 || s.Grupo == grupo) && !secoesOcultas.contains(s.Numero))
                r << &s;
        return r;
    }

    int NumeroLinhas() const { return linhas ? linhas->size() : 0; }

    // An invalid value answers for an unknown column (-1 from Indice) or for no row (-1 in a
    // band), so an empty report can still print its headers with blank fields.
    QVariant Valor(int coluna, int linha) const
    {
        if (coluna < 0 || linha < 0 || linha >= NumeroLinhas())
            return {};
        return linhas->at(linha).at(coluna);
    }

    int Indice(const QString& ref) const { return indices.value(ref.toLower(), -1); }

    // The suppression condition was computed by the database as a column of each row, so hiding a
    // section is a lookup. A null condition shows the section, and with no row the condition is
    // not consulted.
    bool Visivel(const Secao* s, int linha) const
    {
        if (secoesOcultas.contains(s->Numero))
            return false;
        const auto it = colunaSuprime.find(s->Numero);
        if (it != colunaSuprime.end() && linha >= 0) {
            const QVariant v = Valor(*it, linha);
            if (!v.isNull() && v.toBool())
                return false;
        }
        return true;
    }

    // The effective level (1-based, 0 the whole report) of a template group number.
    int Nivel(int grupoModelo) const
    {
        // A removed group falls back to the nearest outer group that remains. With groups 1, 2 and
        // 3 and group 2 removed, grupos is {1, 3}: 3 gives level 2, and 2 gives level 1. If group
        // 1 goes as well, 2 gives 0, the whole report.
        for (int g = grupoModelo; g >= 1; --g) {
            const int i = grupos.indexOf(g);
            if (i >= 0)
                return i + 1;
        }
        return 0;
    }

    // First and last row, both included, of the group instance that holds the row. With no rows it
    // gives {0, -1}, so a loop over it runs zero times. Level 0 or a missing row means all rows.
    QPair<int, int> Faixa(int nivel, int linha) const
    {
        const int n = NumeroLinhas();
        if (n == 0)
            return {0, -1};
        if (nivel <= 0 || linha < 0)
            return {0, n - 1};
        return {inicioGrupo[nivel - 1][linha], fimGrupo[nivel - 1][linha]};
    }

    // Total of a column over the group around the row. The running totals are built at the first
    // request for the column, and later totals cost one subtraction. Values 5, 7, 3 give 0, 5, 12,
    // 15, so rows 1 to 2 sum 15 - 5 = 10. Nulls add zero.
    double Soma(int coluna, int nivel, int linha)
    {
        if (coluna < 0 || NumeroLinhas() == 0)
            return 0;
        auto it = prefixoSoma.find(coluna);
        if (it == prefixoSoma.end()) {
            QVector<double> p(NumeroLinhas() + 1, 0.0);
            for (int i = 0; i < NumeroLinhas(); ++i)
                p[i + 1] = p[i] + linhas->at(i).at(coluna).toDouble();
            it = prefixoSoma.insert(coluna, p);
        }
        const auto f = Faixa(nivel, linha);
        return (*it)[f.second + 1] - (*it)[f.first];
    }

    // Works like Soma on counts. A real column counts its values that are not null, and a negative
    // one counts every row, kept in the cache under its own key.
    int Conta(int coluna, int nivel, int linha)
    {
        if (NumeroLinhas() == 0)
            return 0;
        auto it = prefixoConta.find(coluna);
        if (it == prefixoConta.end()) {
            QVector<int> p(NumeroLinhas() + 1, 0);
            for (int i = 0; i < NumeroLinhas(); ++i)
                p[i + 1] = p[i] + ((coluna < 0 || !linhas->at(i).at(coluna).isNull()) ? 1 : 0);
            it = prefixoConta.insert(coluna, p);
        }
        const auto f = Faixa(nivel, linha);
        return (*it)[f.second + 1] - (*it)[f.first];
    }

    // Relative names are resolved against the program's folder. A failed load is cached too, so a
    // missing picture is looked up once and not at every row. Use the returned reference before
    // asking for another image, because an insertion may move the entries.
    const QImage& Imagem(const QString& arquivo)
    {
        auto it = imagens.find(arquivo);
        if (it == imagens.end()) {
            QImage img;
            const QString caminho = QDir::isAbsolutePath(arquivo) ? arquivo : QDir(pasta).filePath(arquivo);
            if (QFile::exists(caminho))
                img.load(caminho);
            it = imagens.insert(arquivo, img);
        }
        return *it;
    }
};

Relatorio::Relatorio() : d(std::make_unique<Dados>())
{}
Relatorio::~Relatorio() = default;

// Takes a template already in memory and copies it. The folder is kept because pictures and
// subreports are located from it later.
std::unique_ptr<Relatorio> Relatorio::DeModelo(const ModeloRelatorio::Modelo& modelo, const QString& nome,
                                               const QString& pastaPrograma)
{
    std::unique_ptr<Relatorio> r(new Relatorio);
    r->d->modelo = modelo;
    r->d->nome = nome;
    r->d->pasta = pastaPrograma;
    return r;
}

// Finds, reads and parses the template, returning null on failure. Step 1 with the third member
// set means that the template does not exist, which Prepara uses to word its subreport error; step
// 3 covers a file that cannot be read or parsed.
std::unique_ptr<Relatorio> Relatorio::Abre(const QString& pastaPrograma, const QString& nome, Falha* falha)
{
    const QString arquivo = ModeloRelatorio::Arquivo(pastaPrograma, nome);
    if (arquivo.isEmpty()) {
        if (falha)
            *falha = {1, QStringLiteral("Arquivo do relatório %1 não encontrado.").arg(nome), true};
        return nullptr;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (falha)
            *falha = {3, QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, f.errorString())};
        return nullptr;
    }
    const ModeloRelatorio::Resultado r = ModeloRelatorio::Le(QString::fromUtf8(f.readAll()), arquivo);
    if (!r.Ok) {
        if (falha)
            *falha = {3, r.Erro};
        return nullptr;
    }
    return DeModelo(r.Modelo, nome, pastaPrograma);
}

const ModeloRelatorio::Modelo& Relatorio::Modelo() const
{
    return d->modelo;
}

QString Relatorio::Nome() const
{
    return d->nome;
}

int Relatorio::Linhas() const
{
    return d->NumeroLinhas();
}

QString Relatorio::FormulaFinal() const
{
    return d->formulaFinal;
}

QString Relatorio::SqlFinal() const
{
    return d->sqlFinal;
}

QVariantList Relatorio::ValoresFinais() const
{
    return d->valoresFinais;
}

bool Relatorio::Terminou() const
{
    return d->terminou;
}

QPageSize Relatorio::TamanhoPapel() const
{
    return PapelDoModelo(d->modelo.Pagina);
}

QPageLayout::Orientation Relatorio::Orientacao() const
{
    return d->modelo.Pagina.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {

// Every field reference of the template (objects, groups, sort fields, database fields).
QStringList Referencias(const ModeloRelatorio::Modelo& m)
{
    QStringList r;
    auto junta = [&r](const QString& s) {
        // Names that differ only in case count as one, since the query aliases and the lookups
        // work in lower case.
        if (!s.isEmpty() && !r.contains(s, Qt::CaseInsensitive))
            r << s;
    };
    for (const ModeloRelatorio::Campo& c : m.Campos)
        if (c.Tipo == ModeloRelatorio::Natureza::Banco)
            junta(c.Texto);
    for (const ModeloRelatorio::Grupo& g : m.Grupos)
        junta(g.Campo);
    for (const ModeloRelatorio::Ordem& o : m.Ordens)
        junta(o.Campo);
    for (const Secao& s : m.Secoes)
        for (const Objeto& o : s.Objetos) {
            // Only these types keep a field name in Valor. For the others it is a literal text, a
            // picture or a subreport name, which would fail the check against the source's
            // columns.
            const bool deCampo = o.Tipo == TipoObjeto::Campo || o.Tipo == TipoObjeto::Soma
                || o.Tipo == TipoObjeto::Contagem || o.Tipo == TipoObjeto::CodigoBarras
                || o.Tipo == TipoObjeto::Grafico;
            if (deCampo) {
                junta(o.Valor);
                junta(o.CampoValor);
                junta(o.CampoValor2);
            }
        }
    // A declared field's name stands for its column, formula or expression.
    QStringList semDeclarados;
    for (const QString& s : r) {
        const ModeloRelatorio::Campo* c = m.CampoPorNome(s);
        // Only a bare name can stand for a declared field. A dotted one is a table column and
        // stays in the list.
        if (!c || s.contains(QLatin1Char('.')))
            semDeclarados << s;
    }
    return semDeclarados;
}

// Turns {Clientes.Nome} into Clientes.Nome, removing the braces only when both are there. A
// leading @ or % is kept, because Prepara reads it to tell formulas from SQL expressions.
QString SemChaves(QString nome)
{
    nome = nome.trimmed();
    if (nome.startsWith(QLatin1Char('{')) && nome.endsWith(QLatin1Char('}')))
        nome = nome.mid(1, nome.size() - 2).trimmed();
    return nome;
}

} // namespace

// Holds the functions that need both a report's Dados and the Banda type, which is local to this
// source.
struct Interno {
    static void GeraBandas(Relatorio& r, double dx, QVector<Banda>& saida);
    static void Coloca(Relatorio::Dados& dono, Pagina& p, const Banda& b, double x, double y, double largura);
    static bool ProximaPagina(Relatorio& r, Pagina* pagina);
};

// Takes the report from options to a list of bands, in an order where each stage uses the one
// before: options, source columns, compiled formulas, query, group ranges, subreports, bands. The
// first problem stops it, returning false with a step number and a message for the caller. A
// subreport goes through this same method.
bool Relatorio::Prepara(DBFunc& db, const Opcoes& opcoes, Falha* falha)
{
    Dados& x = *d;
    const ModeloRelatorio::Modelo& m = x.modelo;
    auto falhou = [falha](int passo, const QString& msg) {
        if (falha)
            *falha = {passo, msg};
        return false;
    };

    // Removed groups and hidden sections.
    x.gruposRemovidos.clear();
    for (int g : opcoes.GruposRemovidos) {
        // Group numbers are used further on as positions in m.Grupos (g - 1), so one outside 1 to
        // its size must be refused here.
        if (g < 1 || g > m.Grupos.size())
            return falhou(7, QStringLiteral("O relatório %1 não tem o grupo %2.").arg(x.nome).arg(g));
        x.gruposRemovidos.insert(g);
    }
    x.grupos.clear();
    for (const ModeloRelatorio::Grupo& g : m.Grupos)
        if (!x.gruposRemovidos.contains(g.Numero))
            x.grupos << g.Numero;
    x.secoesOcultas.clear();
    // Removing a group also takes its header and footer out of the report, while the rows stay and
    // merge into the remaining groups.
    for (const Secao& s : m.Secoes)
        if ((s.Tipo == TipoSecao::CabecalhoGrupo || s.Tipo == TipoSecao::RodapeGrupo)
            && x.gruposRemovidos.contains(s.Grupo))
            x.secoesOcultas.insert(s.Numero);
    for (const QVariant& v : opcoes.SecoesSuprimidas) {
        bool numero = false;
        // A value that reads as a whole number is matched only against section numbers; anything
        // else is matched by name without regard to case.
        const int n = v.toString().trimmed().toInt(&numero);
        const Secao* achada = nullptr;
        for (const Secao& s : m.Secoes)
            if ((numero && s.Numero == n)
                || (!numero && s.Nome.compare(v.toString().trimmed(), Qt::CaseInsensitive) == 0))
                achada = &s;
        if (!achada)
            return falhou(8, QStringLiteral("O relatório %1 não tem a seção %2.").arg(x.nome, v.toString()));
        x.secoesOcultas.insert(achada->Numero);
    }

    // Parameters by position.
    if (opcoes.Parametros.size() > m.Parametros.size())
        return falhou(9,
                      QStringLiteral("O relatório %1 não tem o parâmetro na posição %2.")
                          .arg(x.nome)
                          .arg(m.Parametros.size() + 1));
    QVariantList parametros;
    // Fewer values than declared are accepted and the missing ones bind as null. More are refused
    // above, naming the first position that does not exist: 3 when the template declares 2.
    for (int i = 0; i < m.Parametros.size(); ++i)
        parametros << (i < opcoes.Parametros.size()
                           ? ConverteParametro(opcoes.Parametros.at(i), m.Parametros.at(i).Tipo)
                           : QVariant());

    // The source.
    QString sqlFonte;
    // The caller's SQL comes first, then the template's principal source. When neither gives any
    // text, the source is the template's table with its joins. fonteSql records the choice, and
    // name checks, aliases and the select list all depend on it.
    if (!opcoes.SqlSubstituta.trimmed().isEmpty())
        sqlFonte = opcoes.SqlSubstituta;
    else if (const ModeloRelatorio::Fonte* f = m.FontePorNome(QStringLiteral("principal")))
        sqlFonte = f->Sql;
    x.fonteSql = !sqlFonte.isEmpty();
    QVariantList valoresFonte;
    if (x.fonteSql) {
        const int marcadores = ContaMarcadores(sqlFonte);
        if (marcadores > parametros.size())
            return falhou(11,
                          QStringLiteral("A fonte do relatório %1 usa %2 parâmetros e o modelo declara %3.")
                              .arg(x.nome)
                              .arg(marcadores)
                              .arg(parametros.size()));
        // The markers take the parameters from the front: two markers with three declared
        // parameters bind the first two.
        valoresFonte = parametros.mid(0, marcadores);
        // LIMIT 0 brings back the column names without rows. It also makes an error in the
        // source's own SQL show up as a source failure, separate from an error in the complete
        // query.
        const auto sonda = db.ConsultaRecordset(QStringLiteral("SELECT * FROM (%1) AS vk_f LIMIT 0").arg(sqlFonte),
                                                valoresFonte, false);
        if (!sonda)
            return falhou(11, QStringLiteral("A fonte do relatório %1 falhou: %2").arg(x.nome, sonda.Erro().Descricao));
        x.colunasFonte.clear();
        for (const Recordset::Campo& c : sonda.Valor()->Campos())
            x.colunasFonte << c.Name.toLower();
    } else {
        x.colunasTabelas.clear();
        QStringList tabelas{m.Tabela};
        for (const ModeloRelatorio::Juncao& j : m.Juncoes)
            tabelas << j.Tabela;
        for (const QString& t : tabelas) {
            // An empty answer means that the current schema has no such table. Names come back in
            // lower case because every later lookup uses that form.
            const auto cols = db.ConsultaArray(
                QStringLiteral("SELECT lower(column_name::text) FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND table_name = lower(?)"),
                {t}, false);
            if (!cols || cols.Valor().isEmpty())
                return falhou(4, QStringLiteral("A tabela %1 do relatório %2 não existe.").arg(t, x.nome));
            QSet<QString> conjunto;
            for (const QVariant& v : cols.Valor().at(0))
                conjunto.insert(v.toString());
            x.colunasTabelas.insert(t.toLower(), conjunto);
        }
    }

    // Field references: their SQL in conditions and the select list of a table source.
    const QString tabelaPrincipal = m.Tabela.toLower();
    // An SQL source exposes bare column names, so a table prefix is ignored. With tables the
    // prefix picks the table, and a name without one belongs to the main table.
    auto existe = [&x, &tabelaPrincipal](const QString& ref) {
        if (x.fonteSql)
            return x.colunasFonte.contains(UltimaParte(ref));
        const QString t = ref.contains(QLatin1Char('.')) ? ref.section(QLatin1Char('.'), 0, 0).toLower()
                                                         : tabelaPrincipal;
        return x.colunasTabelas.value(t).contains(UltimaParte(ref));
    };
    // Clientes.Nome becomes vk_f."nome" over an SQL source and "clientes"."nome" over tables. The
    // alias vk_f must stay the same as in the FROM clause built below.
    const FormulaSelecao::ResolveCampo sqlCampo = [&x, &tabelaPrincipal](const QString& ref) -> QString {
        if (x.fonteSql)
            return QStringLiteral("vk_f.") + Quota(UltimaParte(ref));
        return ref.contains(QLatin1Char('.')) ? ColunaMotor(ref)
                                              : Quota(tabelaPrincipal) + QLatin1Char('.') + Quota(ref.toLower());
    };
    const FormulaSelecao::ResolveExpressao expressoes = [&m](const QString& nome) -> std::optional<QString> {
        const ModeloRelatorio::Campo* c = m.CampoPorNome(nome);
        if (c && c->Tipo == ModeloRelatorio::Natureza::ExpressaoSql)
            return c->Texto;
        return std::nullopt;
    };
    QStringList refs = Referencias(m);
    for (const QString& r : refs)
        if (!existe(r))
            return falhou(4, QStringLiteral("O campo %1 do relatório %2 não está na sua fonte.").arg(r, x.nome));

    // Sort fields: the template's, then the caller's that name a field (others add nothing).
    struct Ordem {
        QString alias;
        bool decrescente;
    };
    QVector<Ordem> ordens;
    // Name of the result column that carries a reference. It must agree with the aliases of the
    // select list, because ORDER BY and IndiceCampo both find columns by it.
    auto aliasDe = [&x](const QString& ref) { return x.fonteSql ? UltimaParte(ref) : ref.toLower(); };
    for (const ModeloRelatorio::Ordem& o : m.Ordens)
        ordens.push_back({aliasDe(o.Campo), o.Decrescente});
    for (int j = 0; j < opcoes.Ordens.size(); ++j) {
        // Only the value 1 sorts descending; an entry with no matching type sorts ascending.
        const bool desc = j < opcoes.OrdensTipo.size() && opcoes.OrdensTipo.at(j) == 1;
        const QString nome = SemChaves(opcoes.Ordens.at(j));
        // (a) database fields, (b) formula fields, (c) SQL-expression fields, each on its own.
        if (!nome.startsWith(QLatin1Char('@')) && !nome.startsWith(QLatin1Char('%')) && !nome.isEmpty()) {
            static const QRegularExpression ident(
                QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
            const ModeloRelatorio::Campo* c = m.CampoPorNome(nome);
            if (c && c->Tipo == ModeloRelatorio::Natureza::Banco && existe(c->Texto)) {
                // A table source selects just the referenced fields, so a sort field must join
                // refs before the select list is built or its alias would not exist.
                if (!refs.contains(c->Texto, Qt::CaseInsensitive))
                    refs << c->Texto;
                ordens.push_back({aliasDe(c->Texto), desc});
            } else if (ident.match(nome).hasMatch() && existe(nome)
                       && (x.fonteSql || nome.contains(QLatin1Char('.')))) {
                if (!refs.contains(nome, Qt::CaseInsensitive))
                    refs << nome;
                ordens.push_back({aliasDe(nome), desc});
            }
        }
        const QString semMarca = nome.startsWith(QLatin1Char('@')) || nome.startsWith(QLatin1Char('%')) ? nome.mid(1)
                                                                                                        : nome;
        const ModeloRelatorio::Campo* c = m.CampoPorNome(semMarca);
        if (c && c->Tipo == ModeloRelatorio::Natureza::Formula && !nome.startsWith(QLatin1Char('%')))
            ordens.push_back({QLatin1Char('@') + c->Nome.toLower(), desc});
        if (c && c->Tipo == ModeloRelatorio::Natureza::ExpressaoSql && !nome.startsWith(QLatin1Char('@')))
            ordens.push_back({QLatin1Char('%') + c->Nome.toLower(), desc});
    }

    // The select list.
    QStringList lista;
    // Values bind by position, so each formula's values are appended at the moment its SQL enters
    // the list. Reordering one without the other would bind values to the wrong markers.
    QVariantList valoresLista;
    if (x.fonteSql) {
        lista << QStringLiteral("vk_f.*");
    } else {
        for (const QString& r : refs)
            lista << sqlCampo(r) + QStringLiteral(" AS ") + Quota(r.toLower());
    }
    for (const ModeloRelatorio::Campo& c : m.Campos) {
        if (c.Tipo == ModeloRelatorio::Natureza::ExpressaoSql) {
            lista << QLatin1Char('(') + c.Texto + QStringLiteral(") AS ") + Quota(QLatin1Char('%') + c.Nome.toLower());
        } else if (c.Tipo == ModeloRelatorio::Natureza::Formula) {
            // Formula fields are computed by the database as extra columns. The @ or % in front of
            // the alias keeps them apart from source columns of the same name.
            const FormulaSelecao::Resultado r = FormulaSelecao::Compila(c.Texto, expressoes, sqlCampo);
            if (!r.Ok)
                return falhou(10, QStringLiteral("Campo %1: %2").arg(c.Nome, r.Erro));
            lista << QLatin1Char('(') + r.Sql + QStringLiteral(") AS ") + Quota(QLatin1Char('@') + c.Nome.toLower());
            valoresLista += r.Valores;
        }
    }
    for (const Secao& s : m.Secoes) {
        if (s.Suprime.trimmed().isEmpty())
            continue;
        const FormulaSelecao::Resultado r = FormulaSelecao::Compila(s.Suprime, expressoes, sqlCampo);
        if (!r.Ok)
            return falhou(8, QStringLiteral("Seção %1: %2").arg(s.Nome, r.Erro));
        // The condition becomes a column numbered after its section: section 4 reads vk_sup_4.
        // Visivel looks at it for the row being shown.
        lista << QLatin1Char('(') + r.Sql + QStringLiteral(") AS ") + Quota(QStringLiteral("vk_sup_%1").arg(s.Numero));
        valoresLista += r.Valores;
    }
    // A table source whose template names no field still needs its rows, for instance to count
    // them, and a SELECT needs at least one column.
    if (lista.isEmpty())
        lista << QStringLiteral("1");

    // The selection formula: the template's (or the one the main report gave a subreport), then
    // the caller's.
    const QString formulaModelo = x.formulaPropria ? *x.formulaPropria : m.Formula;
    // This text is what FormulaFinal returns and what linked subreports receive. The WHERE clause
    // comes from the separate compilation below, which is given the two formulas apart.
    x.formulaFinal = formulaModelo.trimmed().isEmpty() ? opcoes.Formula
        : opcoes.Formula.trimmed().isEmpty()           ? formulaModelo
                                                       : formulaModelo + QStringLiteral(" and ") + opcoes.Formula;
    const FormulaSelecao::Resultado selecao = FormulaSelecao::CompilaJuntas(formulaModelo, opcoes.Formula, expressoes,
                                                                            sqlCampo);
    if (!selecao.Ok)
        return falhou(10, selecao.Erro);

    QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
    if (x.fonteSql) {
        sql += QLatin1Char('(') + sqlFonte + QStringLiteral(") AS vk_f");
    } else {
        sql += Quota(tabelaPrincipal);
        for (const ModeloRelatorio::Juncao& j : m.Juncoes)
            sql += (j.Interna ? QStringLiteral(" JOIN ") : QStringLiteral(" LEFT JOIN ")) + Quota(j.Tabela.toLower())
                + QStringLiteral(" ON ") + ColunaMotor(j.CampoA) + QStringLiteral(" = ") + ColunaMotor(j.CampoB);
    }
    if (!selecao.Sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + selecao.Sql;
    QStringList ordemSql;
    // Groups sort before everything else, outermost first. Breaks are found by comparing
    // neighbouring rows, so rows of one group that were not adjacent would print as several
    // groups.
    for (int g : x.grupos)
        ordemSql << Quota(aliasDe(m.Grupos.at(g - 1).Campo));
    for (const Ordem& o : ordens)
        ordemSql << Quota(o.alias) + (o.decrescente ? QStringLiteral(" DESC") : QString());
    if (!ordemSql.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordemSql.join(QStringLiteral(", "));
    x.sqlFinal = sql;
    // Same order as the markers in the text: the select list comes first, then the source inside
    // FROM, then WHERE. With one value in a formula field and two source parameters, the first
    // value of the condition is the fourth.
    x.valoresFinais = valoresLista + valoresFonte + selecao.Valores;
    // The limit counts all three lists together, so a selection formula with a very long list of
    // values is refused here with a message before it reaches the database.
    if (x.valoresFinais.size() > 65000)
        return falhou(10, QStringLiteral("Fórmula de seleção inválida: valores demais."));

    auto rs = db.ConsultaRecordset(sql, x.valoresFinais, false);
    if (!rs)
        return falhou(16, QStringLiteral("A consulta do relatório %1 falhou: %2").arg(x.nome, rs.Erro().Descricao));
    x.rs = rs.Valor();
    x.linhas = &x.rs->Linhas();

    // Columns of every reference.
    x.indices.clear();
    for (const QString& r : refs)
        x.indices.insert(r.toLower(), x.rs->IndiceCampo(aliasDe(r)));
    // Inserted after the references, so a declared name replaces a reference spelled the same way
    // and leads to the declared field's own column.
    for (const ModeloRelatorio::Campo& c : m.Campos) {
        int i = -1;
        if (c.Tipo == ModeloRelatorio::Natureza::Banco)
            i = x.rs->IndiceCampo(aliasDe(c.Texto));
        else
            i = x.rs->IndiceCampo(
                (c.Tipo == ModeloRelatorio::Natureza::Formula ? QStringLiteral("@") : QStringLiteral("%"))
                + c.Nome.toLower());
        x.indices.insert(c.Nome.toLower(), i);
    }
    x.colunaSuprime.clear();
    for (const Secao& s : m.Secoes)
        if (!s.Suprime.trimmed().isEmpty())
            x.colunaSuprime.insert(s.Numero, x.rs->IndiceCampo(QStringLiteral("vk_sup_%1").arg(s.Numero)));

    // Where each group of each row starts and ends.
    const int n = x.NumeroLinhas();
    x.colunaGrupo.clear();
    x.inicioGrupo.clear();
    x.fimGrupo.clear();
    for (int g : x.grupos)
        x.colunaGrupo << x.Indice(m.Grupos.at(g - 1).Campo);
    const int niveis = x.grupos.size();
    // For rows (A,1), (A,2), (B,2) with two levels this holds 0, 1, 0. The first row opens every
    // level, and a row equal to the one before in all keys gets niveis.
    QVector<int> nivelQuebra(n, 0); // the first level whose key changes at the row (niveis: none)
    for (int i = 0; i < n; ++i) {
        int q = niveis;
        if (i == 0)
            q = 0;
        else
            for (int l = 0; l < niveis; ++l)
                if (x.linhas->at(i).at(x.colunaGrupo[l]) != x.linhas->at(i - 1).at(x.colunaGrupo[l])) {
                    q = l;
                    break;
                }
        nivelQuebra[i] = q;
    }
    for (int l = 0; l < niveis; ++l) {
        QVector<int> ini(n), fim(n);
        int inicio = 0;
        for (int i = 0; i < n; ++i) {
            // A break at an outer level restarts the inner ones too, hence <= and not ==. In the
            // example above the third row starts a new inner group although its inner key is still
            // 2. Starts come out as 0, 0, 2 for the outer level and 0, 1, 2 for the inner.
            if (nivelQuebra[i] <= l)
                inicio = i;
            ini[i] = inicio;
        }
        int final = n - 1;
        // Read backwards, since a group ends just before the next row that breaks at its level or
        // above. The outer level of the example gives 1, 1, 2.
        for (int i = n - 1; i >= 0; --i) {
            if (i + 1 < n && nivelQuebra[i + 1] <= l)
                final = i;
            fim[i] = final;
        }
        x.inicioGrupo << ini;
        x.fimGrupo << fim;
    }

    // Subreports: each prepared once with the formula the main report composes for it.
    x.subs.clear();
    // Subreports in sections hidden for the run are not opened, so a missing template there does
    // not stop the report.
    for (const Secao& s : m.Secoes) {
        if (x.secoesOcultas.contains(s.Numero))
            continue;
        for (const Objeto& o : s.Objetos) {
            if (o.Tipo != TipoObjeto::Subrelatorio)
                continue;
            // One instance serves every object with the same name and link mode, and GeraBandas
            // repeats its bands wherever it appears. Its rows are therefore the same at every row
            // of the main report.
            const QString chave = o.Valor.toLower() + (o.Vinculado ? QStringLiteral("|1") : QStringLiteral("|0"));
            if (x.subs.contains(chave))
                continue;
            if (x.profundidade + 1 > kProfundidadeMaxima)
                return falhou(5, QStringLiteral("Sub-relatórios encaixados demais em %1.").arg(x.nome));
            Falha f;
            std::shared_ptr<Relatorio> sub(Abre(x.pasta, o.Valor, &f).release());
            if (!sub) {
                // The step is replaced so that the caller sees a subreport problem, but the
                // original message stays when the template was found and could not be read or
                // parsed.
                f.Passo = 5;
                if (f.ModeloNaoEncontrado)
                    f.Mensagem = QStringLiteral("Sub-relatório %1 não encontrado.").arg(o.Valor);
                if (falha)
                    *falha = f;
                return false;
            }
            sub->d->profundidade = x.profundidade + 1;
            QString propria = sub->d->modelo.Formula;
            if (!opcoes.SubrelatorioFormula.isEmpty()
                && opcoes.SubrelatorioFormula.compare(o.Valor, Qt::CaseInsensitive) == 0) {
                QString acrescimo = opcoes.SubrelatorioAcrescimo;
                // Appended as given ("... and <formula>"); a subreport with no formula of its own
                // takes the condition without the leading "and".
                if (propria.trimmed().isEmpty()) {
                    static const QRegularExpression e(QStringLiteral("^\\s*and\\s+"),
                                                      QRegularExpression::CaseInsensitiveOption);
                    // With no formula of its own, " and {x} = 1" becomes "{x} = 1". With {y} = 2
                    // it is appended whole and gives "{y} = 2 and {x} = 1".
                    acrescimo.remove(e);
                }
                propria += acrescimo;
            }
            // This replaces the formula entirely, including an addition made just above.
            if (opcoes.MesmaSelecaoNoSubrelatorio)
                propria = x.formulaFinal;
            // Linked: its own, " AND ", the main one; a main report without a formula leaves
            // its own alone (a formula ending in " AND " would not compile).
            if (o.Vinculado && !x.formulaFinal.trimmed().isEmpty())
                propria = FormulaSelecao::JuntaTexto(propria, x.formulaFinal);
            sub->d->formulaPropria = propria;
            Falha fs;
            // The subreport runs with default options, so the caller's parameters, sort fields and
            // hidden sections do not reach it. What it inherits is the composed formula, set
            // before this call because Prepara reads it.
            if (!sub->Prepara(db, Opcoes{}, &fs)) {
                fs.Passo = 15;
                fs.Mensagem = QStringLiteral("Sub-relatório %1: %2").arg(o.Valor, fs.Mensagem);
                if (falha)
                    *falha = fs;
                return false;
            }
            x.subs.insert(chave, sub);
        }
    }

    // The order of the sections.
    x.bandas.clear();
    // Comes last because it walks the prepared subreports and the group ranges. The lines after it
    // rewind the pagination, so the next page requested is number 1.
    Interno::GeraBandas(*this, 0, x.bandas);
    x.pb = 0;
    x.numeroPagina = 0;
    x.terminou = false;
    x.preparado = true;
    x.ultimaLinhaPrincipal = -1;
    x.pilhaSub.clear();
    return true;
}

// Writes the sections in printing order for every row, descending into subreports as they appear.
// Page headers and footers are not emitted: ProximaPagina places those of the main report, and a
// subreport's own are not printed.
void Interno::GeraBandas(Relatorio& r, double dx, QVector<Banda>& saida)
{
    Relatorio::Dados& x = *r.d;
    auto emite = [&](const Secao* s, int linha) {
        // A section hidden for this row takes its subreports with it.
        if (!x.Visivel(s, linha))
            return;
        saida.push_back({&r, s, linha, Banda::Normal, dx, 0});
        for (const Objeto& o : s->Objetos) {
            if (o.Tipo != TipoObjeto::Subrelatorio)
                continue;
            const auto sub = x.subs.value(o.Valor.toLower()
                                          + (o.Vinculado ? QStringLiteral("|1") : QStringLiteral("|0")));
            if (!sub)
                continue;
            saida.push_back({&r, s, linha, Banda::InicioSub, dx + Tw(o.X), Tw(o.Y)});
            // Offsets add up through the nesting: a subreport at 10 mm inside another at 5 mm has
            // its sections 15 mm from the left margin.
            GeraBandas(*sub, dx + Tw(o.X), saida);
            saida.push_back({&r, s, linha, Banda::FimSub, dx, 0});
        }
    };
    auto emiteTipo = [&](TipoSecao tipo, int grupo, int linha) {
        for (const Secao* s : x.Secoes(tipo, grupo))
            emite(s, linha);
    };
    const int n = x.NumeroLinhas();
    const int niveis = x.grupos.size();
    // With no rows the report header and footer are still emitted, with row -1, while groups and
    // details are absent.
    emiteTipo(TipoSecao::CabecalhoRelatorio, 0, n > 0 ? 0 : -1);
    for (int i = 0; i < n; ++i) {
        int quebra = 0;
        if (i > 0) {
            quebra = niveis;
            // Finds the outermost group that starts at this row; niveis means that none does, and
            // both the footer loop and the header loop then run zero times.
            for (int l = 0; l < niveis; ++l)
                if (x.inicioGrupo[l][i] == i) {
                    quebra = l;
                    break;
                }
            // Closes from the innermost group outwards, using the previous row so that fields and
            // totals belong to the group that has just ended. Headers then open in the opposite
            // direction with the current row.
            for (int l = niveis - 1; l >= quebra; --l)
                emiteTipo(TipoSecao::RodapeGrupo, x.grupos[l], i - 1);
        }
        for (int l = quebra; l < niveis; ++l)
            emiteTipo(TipoSecao::CabecalhoGrupo, x.grupos[l], i);
        emiteTipo(TipoSecao::Detalhe, 0, i);
    }
    // The loop closes groups only when another row follows, so the groups of the last row are
    // closed here.
    if (n > 0)
        for (int l = niveis - 1; l >= 0; --l)
            emiteTipo(TipoSecao::RodapeGrupo, x.grupos[l], n - 1);
    emiteTipo(TipoSecao::RodapeRelatorio, 0, n > 0 ? n - 1 : -1);
}

namespace {

// Places one line of text in the object's box, cutting what does not fit the width. x and y are
// the section's corner. numero only matters when the template sets no alignment: numbers then go
// to the right and the rest to the left.
void Texto(Pagina& p, const Objeto& o, double x, double y, const QString& bruto, bool numero)
{
    const QString familia = o.Fonte.isEmpty() ? kFontePadrao : o.Fonte;
    const double tamanho = o.Tamanho > 0 ? o.Tamanho : kTamanhoPadrao;
    const QFontMetricsF& fm = Metricas(familia, tamanho, o.Negrito, o.Italico);
    QString texto = bruto;
    // The item is drawn as a single line, so line breaks become spaces before the width is
    // measured.
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double largura = Tw(o.Largura);
    texto = Corta(fm, texto, largura);
    if (texto.isEmpty())
        return;
    ModeloRelatorio::Alinhamento a = o.Alinhamento;
    if (a == ModeloRelatorio::Alinhamento::Padrao)
        a = numero ? ModeloRelatorio::Alinhamento::Direita : ModeloRelatorio::Alinhamento::Esquerda;
    double esquerda = x + Tw(o.X);
    const double w = fm.horizontalAdvance(texto);
    // A 300 twip text in a 1000 twip box moves 700 to the right, or 350 when centred.
    if (a == ModeloRelatorio::Alinhamento::Direita)
        esquerda += largura - w;
    else if (a == ModeloRelatorio::Alinhamento::Centro)
        esquerda += (largura - w) / 2;
    ItemPagina it;
    it.Tipo = ItemPagina::Tipo::Texto;
    // The rectangle wraps the measured text and not the object's box, so the drawing code can
    // start at its left edge without knowing the alignment.
    it.Retangulo = QRectF(esquerda, y + Tw(o.Y), w, fm.height());
    it.Texto = texto;
    it.Fonte = familia;
    it.Tamanho = tamanho;
    it.Negrito = o.Negrito;
    it.Italico = o.Italico;
    p.Itens.push_back(std::move(it));
}

void Caixa(Pagina& p, const QRectF& r, const QColor& cor)
{
    ItemPagina it;
    it.Tipo = ItemPagina::Tipo::Caixa;
    it.Retangulo = r;
    it.Cor = cor;
    p.Itens.push_back(std::move(it));
}

// Labels that have no template object of their own, such as chart values, chart categories and the
// text that stands in for a barcode. They use the default font and are cut to the width of the
// box.
void TextoLivre(Pagina& p, const QString& texto, const QRectF& caixa, double tamanho, bool centro)
{
    const QFontMetricsF& fm = Metricas(kFontePadrao, tamanho, false, false);
    const QString t = Corta(fm, texto, caixa.width());
    if (t.isEmpty())
        return;
    const double w = fm.horizontalAdvance(t);
    ItemPagina it;
    it.Tipo = ItemPagina::Tipo::Texto;
    it.Retangulo = QRectF(centro ? caixa.left() + (caixa.width() - w) / 2 : caixa.left(), caixa.top(), w, fm.height());
    it.Texto = t;
    it.Fonte = kFontePadrao;
    it.Tamanho = tamanho;
    p.Itens.push_back(std::move(it));
}

} // namespace

// Turns one band into page items, with x and y as the section's top left corner in twips. Values
// come from the band's own report, so a subreport section reads its own rows, while the page
// number is that of the page being filled.
void Interno::Coloca(Relatorio::Dados& dono, Pagina& p, const Banda& b, double x, double y, double largura)
{
    Q_UNUSED(largura);
    Relatorio::Dados& r = *b.rel->d;
    const Secao& s = *b.secao;
    // Totals in a group's header or footer are of that group; elsewhere of the group they name.
    const int nivelSecao = (s.Tipo == TipoSecao::CabecalhoGrupo || s.Tipo == TipoSecao::RodapeGrupo) ? r.Nivel(s.Grupo)
                                                                                                     : 0;
    for (const Objeto& o : s.Objetos) {
        switch (o.Tipo) {
        case TipoObjeto::Texto: Texto(p, o, x, y, o.Valor, false); break;
        case TipoObjeto::Campo: {
            const QVariant v = r.Valor(r.Indice(o.Valor), b.linha);
            Texto(p, o, x, y, Formata(v, o.Formato), Numerico(v));
            break;
        }
        case TipoObjeto::Soma:
        case TipoObjeto::Contagem: {
            // The range is set by the group number of the object itself and not by the section
            // around it: 0 totals the whole report, even inside a group footer.
            const int nivel = o.Grupo > 0 ? r.Nivel(o.Grupo) : 0;
            const int coluna = r.Indice(o.Valor);
            const QVariant v = o.Tipo == TipoObjeto::Soma ? QVariant(r.Soma(coluna, nivel, b.linha))
                                                          : QVariant(r.Conta(coluna, nivel, b.linha));
            Texto(p, o, x, y, Formata(v, o.Formato), true);
            break;
        }
        case TipoObjeto::NumeroPagina: Texto(p, o, x, y, QString::number(p.Numero), false); break;
        case TipoObjeto::Imagem: {
            const QImage& img = r.Imagem(o.Valor);
            if (!img.isNull()) {
                ItemPagina it;
                it.Tipo = ItemPagina::Tipo::Imagem;
                it.Retangulo = QRectF(x + Tw(o.X), y + Tw(o.Y), Tw(o.Largura), Tw(o.Altura));
                it.Imagem = img;
                p.Itens.push_back(std::move(it));
            }
            break;
        }
        case TipoObjeto::CodigoBarras: {
            const QString dado = Formata(r.Valor(r.Indice(o.Valor), b.linha), QString());
            const QRectF caixa(x + Tw(o.X), y + Tw(o.Y), Tw(o.Largura), Tw(o.Altura));
            QString erro;
            const QVector<QRectF> barras = CodigoBarras::Barras(o.Simbologia, dado, caixa, &erro);
            // When no bars come back for a value that is not empty, the value is printed as small
            // text in the same box; an empty value prints nothing.
            if (barras.isEmpty() && !dado.isEmpty()) {
                TextoLivre(p, dado, caixa, 7, false);
                break;
            }
            for (const QRectF& barra : barras)
                Caixa(p, barra, Qt::black);
            break;
        }
        case TipoObjeto::Grafico: {
            // Bars of the summed field (and of the second one, beside it) per category, over the
            // section's group (or the whole report), in the order the categories first appear.
            const int nivel = nivelSecao;
            const auto faixa = r.Faixa(nivel, b.linha);
            const int colCat = r.Indice(o.Valor);
            QVector<int> colunas{r.Indice(o.CampoValor)};
            if (!o.CampoValor2.isEmpty())
                colunas << r.Indice(o.CampoValor2);
            QStringList categorias;
            QVector<QVector<double>> somas; // per category, per summed field
            // Adds up rows by category text. Rows (A,5), (B,3), (A,2) give categories A and B with
            // sums 7 and 3. Null categories share one empty label.
            for (int i = faixa.first; i <= faixa.second; ++i) {
                const QString c = Formata(r.Valor(colCat, i), QString());
                int k = categorias.indexOf(c);
                if (k < 0) {
                    categorias << c;
                    somas << QVector<double>(colunas.size(), 0);
                    k = categorias.size() - 1;
                }
                for (int s = 0; s < colunas.size(); ++s)
                    somas[k][s] += r.Valor(colunas[s], i).toDouble();
            }
            const QRectF area(x + Tw(o.X), y + Tw(o.Y), Tw(o.Largura), Tw(o.Altura));
            const double legenda = Tw(5);
            const double topoValor = Tw(4);
            // Keeps 4 mm above the bars for the values and 5 mm below for the names: a chart 40 mm
            // high has 31 mm of bars. The floor of 0 covers boxes lower than the two strips.
            const QRectF barrasArea(area.left(), area.top() + topoValor, area.width(),
                                    std::max(0.0, area.height() - legenda - topoValor));
            // The base line is drawn before the test for data, so a chart without values still
            // shows its axis.
            Caixa(p, QRectF(barrasArea.left(), barrasArea.bottom(), barrasArea.width(), 15), Qt::black);
            double maior = 0;
            for (const auto& v : somas)
                for (double s : v)
                    maior = std::max(maior, s);
            // Protects the two divisions below, by the number of categories and by the largest
            // sum.
            if (categorias.isEmpty() || maior <= 0)
                break;
            const QColor cores[] = {QColor(0x2f, 0x5f, 0x9f), QColor(0xc0, 0x3b, 0x2b)};
            const double faixaX = barrasArea.width() / categorias.size();
            // Bars take 70% of a category's strip with 15% free on each side. For 3000 twips, 3
            // categories and 2 fields, each strip is 1000, its bars start 150 in and each is 350
            // wide.
            const double larguraBarra = faixaX * 0.7 / colunas.size();
            for (int k = 0; k < categorias.size(); ++k) {
                const double inicio = barrasArea.left() + k * faixaX + faixaX * 0.15;
                for (int s = 0; s < colunas.size(); ++s) {
                    // The largest sum fills the full height. A negative sum gets a bar of no
                    // height, but its value is still printed.
                    const double h = barrasArea.height() * std::max(0.0, somas[k][s]) / maior;
                    const double esq = inicio + s * larguraBarra;
                    Caixa(p, QRectF(esq, barrasArea.bottom() - h, larguraBarra, h), cores[s % 2]);
                    // A sum that would show only zeros after the decimal separator is printed
                    // without decimals.
                    const bool inteiro = std::abs(somas[k][s] - std::round(somas[k][s])) < 0.005;
                    // A lone series lets its value use the category's whole strip; with two, each
                    // value stays within its own bar so that they do not overlap.
                    const double larguraValor = colunas.size() > 1 ? larguraBarra : faixaX;
                    const double esqValor = colunas.size() > 1 ? esq : barrasArea.left() + k * faixaX;
                    TextoLivre(p,
                               RuntimeVB::Format(somas[k][s],
                                                 inteiro ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00")),
                               QRectF(esqValor, barrasArea.bottom() - h - topoValor + Tw(0.5), larguraValor, topoValor),
                               7, true);
                }
                TextoLivre(p, categorias[k],
                           QRectF(barrasArea.left() + k * faixaX, barrasArea.bottom() + Tw(1), faixaX, legenda), 7,
                           true);
            }
            break;
        }
        // Nothing to place here: the subreport's sections have their own bands, which follow this
        // one in the list.
        case TipoObjeto::Subrelatorio: break;
        }
    }
    Q_UNUSED(dono);
}

bool Relatorio::ProximaPagina(Pagina* pagina)
{
    return Interno::ProximaPagina(*this, pagina);
}

// Fills one page, taking bands until one does not fit, and returns false once they have run out or
// when the report was not prepared. A report without bands still gives one page. Passing no output
// page still advances to the next.
bool Interno::ProximaPagina(Relatorio& rel, Pagina* saida)
{
    Relatorio::Dados& x = *rel.d;
    if (!x.preparado || x.terminou)
        return false;
    const ModeloRelatorio::Pagina& pg = x.modelo.Pagina;
    const QSizeF mm = PapelDoModelo(pg).size(QPageSize::Millimeter);
    const QSizeF tamanho = pg.Paisagem ? QSizeF(Tw(mm.height()), Tw(mm.width()))
                                       : QSizeF(Tw(mm.width()), Tw(mm.height()));
    Pagina p;
    p.Numero = ++x.numeroPagina;
    p.Tamanho = tamanho;
    const double esquerda = Tw(pg.Margens[0]);
    const double topo = Tw(pg.Margens[1]);
    const double larguraUtil = tamanho.width() - esquerda - Tw(pg.Margens[2]);
    const QVector<const Secao*> rodapes = x.Secoes(TipoSecao::RodapePagina);
    double alturaRodape = 0;
    // Space is reserved for each page footer, including one that its condition hides on this page,
    // so the body has the same height on all pages.
    for (const Secao* s : rodapes)
        alturaRodape += Tw(s->Altura);
    const double base = tamanho.height() - Tw(pg.Margens[3]) - alturaRodape;
    const int colunas = std::max(1, pg.Colunas);
    // With 9000 twips usable, 2 columns and a gap of 200, each column is 4400 wide.
    const double larguraColuna = (larguraUtil - (colunas - 1) * Tw(pg.EspacoColunas)) / colunas;

    double y = topo;
    // The row that the page header shows: that of the next main report section within the
    // following 64 bands, or the last one placed when there is none, as inside a long subreport.
    auto linhaAdiante = [&x]() {
        for (int i = x.pb; i < x.bandas.size() && i < x.pb + 64; ++i)
            if (x.bandas[i].rel->d.get() == &x && x.bandas[i].marca == Banda::Normal)
                return x.bandas[i].linha;
        return x.ultimaLinhaPrincipal;
    };
    auto colocaCabecalho = [&]() {
        const int linha = linhaAdiante();
        for (const Secao* s : x.Secoes(TipoSecao::CabecalhoPagina)) {
            if (!x.Visivel(s, linha))
                continue;
            Banda b{&rel, s, linha, Banda::Normal, 0, 0};
            Coloca(x, p, b, esquerda, y, larguraUtil);
            y += Tw(s->Altura);
        }
    };
    bool cabecalhoPendente = true;
    // On the first page the header waits, so that the report header can print above it. From the
    // second page on it comes first.
    if (p.Numero > 1) {
        colocaCabecalho();
        cabecalhoPendente = false;
    }
    // True once a band has been placed on this page. Without it a section taller than the page
    // would never fit, and pages would follow one another without end.
    bool corpo = false;
    int coluna = 0;
    double yLinhaColunas = y;
    double ultimoTopo = y, ultimaAltura = 0;
    double fimUltimoSub = -1;
    int paginaUltimoSub = -1;
    // The subreport frames survive a page break: kept in the run.
    auto& pilha = x.pilhaSub;
    while (x.pb < x.bandas.size()) {
        const Banda& b = x.bandas[x.pb];
        const bool principal = b.rel->d.get() == &x;
        // Starts the subreport at its own position inside the parent section. If an earlier one on
        // this page ends lower, it starts there: with the parent at 1000, an offset of 500 and a
        // previous end of 3000, it starts at 3000 and not at 1500.
        if (b.marca == Banda::InicioSub) {
            double inicio = ultimoTopo + b.dy;
            if (paginaUltimoSub == p.Numero && fimUltimoSub > inicio)
                inicio = fimUltimoSub;
            pilha.push_back({ultimoTopo, ultimoTopo + ultimaAltura, p.Numero});
            y = inicio;
            ++x.pb;
            continue;
        }
        if (b.marca == Banda::FimSub) {
            const auto q = pilha.isEmpty() ? Relatorio::Dados::QuadroSub{y, y, p.Numero} : pilha.takeLast();
            fimUltimoSub = y;
            paginaUltimoSub = p.Numero;
            // On the same page the parent's frame is restored and the body continues below
            // whichever ends lower. For a parent from 1000 to 2000, a subreport ending at 2600
            // continues at 2600, and one ending at 1400 continues at 2000.
            if (q.pagina == p.Numero) {
                ultimoTopo = q.topoPai;
                ultimaAltura = q.fimPai - q.topoPai;
                y = std::max(y, q.fimPai);
            } else {
                // The parent was placed on an earlier page, so its coordinates do not apply here
                // and the body goes on from where the subreport ended.
                ultimoTopo = y;
                ultimaAltura = 0;
            }
            ++x.pb;
            continue;
        }
        // The empty stack keeps subreports of the report header above the page header as well; the
        // first section after them brings it in.
        if (cabecalhoPendente && pilha.isEmpty() && !(principal && b.secao->Tipo == TipoSecao::CabecalhoRelatorio)) {
            colocaCabecalho();
            cabecalhoPendente = false;
        }
        const double h = Tw(b.secao->Altura);
        const bool emColunas = principal && colunas > 1 && b.secao->Tipo == TipoSecao::Detalhe && pilha.isEmpty();
        // Any section that is not a detail in columns ends the current row of columns, and the
        // next detail starts again on the left.
        if (!emColunas)
            coluna = 0;
        double bx = esquerda + b.dx, by = y;
        // Details fill across and then down. Only the first of each row tests the page's end and
        // moves y; the others reuse its top. With 3 columns the fourth detail begins a new row.
        if (emColunas && coluna > 0) {
            bx = esquerda + coluna * (larguraColuna + Tw(pg.EspacoColunas));
            by = yLinhaColunas;
        } else {
            // The 0.5 twip absorbs rounding from adding converted heights, which could otherwise
            // push out a section that fits exactly. Leaving pb as it is makes this band the first
            // of the next page.
            if (corpo && y + h > base + 0.5)
                break;
            yLinhaColunas = y;
            y += h;
        }
        Coloca(x, p, b, bx, by, emColunas ? larguraColuna : larguraUtil);
        if (emColunas)
            coluna = (coluna + 1) % colunas;
        ultimoTopo = by;
        ultimaAltura = h;
        corpo = true;
        if (principal)
            x.ultimaLinhaPrincipal = b.linha;
        ++x.pb;
    }
    // Reached when the page held nothing beyond the report header, or no band at all; the page
    // header is then placed below it.
    if (cabecalhoPendente)
        colocaCabecalho();
    // Footers start at a fixed height however full the body is. A hidden one still takes up its
    // space, so those after it do not move.
    double yr = base;
    for (const Secao* s : rodapes) {
        if (x.Visivel(s, x.ultimaLinhaPrincipal)) {
            Banda b{&rel, s, x.ultimaLinhaPrincipal, Banda::Normal, 0, 0};
            Coloca(x, p, b, esquerda, yr, larguraUtil);
        }
        yr += Tw(s->Altura);
    }
    if (x.pb >= x.bandas.size())
        x.terminou = true;
    if (saida)
        *saida = std::move(p);
    return true;
}

// Draws the pages not yet taken with ProximaPagina and leaves the report finished; Prepara rewinds
// it.
void Relatorio::Desenha(ObjetoImpressora& imp)
{
    Pagina p;
    bool primeira = true;
    while (ProximaPagina(&p)) {
        DesenhaPagina(p, imp, primeira);
        primeira = false;
    }
}

void DesenhaPagina(const Pagina& pagina, ObjetoImpressora& imp, bool primeira)
{
    // The page break comes before every page but the first, so no blank sheet follows the last
    // one.
    if (!primeira)
        imp.NovaPagina();
    imp.ScaleLeft = 0;
    imp.ScaleTop = 0;
    QString familia;
    double tamanho = -1;
    bool negrito = false, italico = false;
    for (const ItemPagina& it : pagina.Itens) {
        switch (it.Tipo) {
        case ItemPagina::Tipo::Texto:
            if (it.Fonte != familia) {
                imp.DefineFontName(it.Fonte);
                familia = it.Fonte;
                // Makes the size be sent again after a change of family, even when it has not
                // changed.
                tamanho = -1;
            }
            if (it.Tamanho != tamanho) {
                imp.DefineFontSize(it.Tamanho);
                tamanho = it.Tamanho;
            }
            if (it.Negrito != negrito || it.Italico != italico) {
                imp.DefineFontBold(it.Negrito);
                imp.DefineFontItalic(it.Italico);
                negrito = it.Negrito;
                italico = it.Italico;
            }
            imp.ForeColor = it.Cor;
            imp.CurrentX = it.Retangulo.left();
            imp.CurrentY = it.Retangulo.top();
            imp.ImprimeSemQuebra(it.Texto);
            break;
        case ItemPagina::Tipo::Caixa:
            imp.ForeColor = it.Cor;
            imp.DrawWidth = 0;
            imp.Caixa(it.Retangulo.left(), it.Retangulo.top(), it.Retangulo.right(), it.Retangulo.bottom(), true);
            break;
        case ItemPagina::Tipo::Imagem:
            imp.PaintPicture(it.Imagem, it.Retangulo.left(), it.Retangulo.top(), it.Retangulo.width(),
                             it.Retangulo.height());
            break;
        }
    }
    imp.ForeColor = Qt::black;
}

// Works in the item's own units, so the painter must already be scaled to take twips as its
// logical units.
void DesenhaPagina(const Pagina& pagina, QPainter& pintor)
{
    pintor.fillRect(QRectF(QPointF(0, 0), pagina.Tamanho), Qt::white);
    for (const ItemPagina& it : pagina.Itens) {
        switch (it.Tipo) {
        case ItemPagina::Tipo::Texto: {
            const QFont f = FonteCanvas(it.Fonte, it.Tamanho, it.Negrito, it.Italico);
            pintor.setFont(f);
            pintor.setPen(it.Cor);
            // drawText places text by its baseline, while items keep their top edge, hence the
            // added ascent. Using FonteCanvas again makes the drawn width equal to the one
            // measured during layout.
            pintor.drawText(QPointF(it.Retangulo.left(), it.Retangulo.top() + QFontMetricsF(f).ascent()), it.Texto);
            break;
        }
        case ItemPagina::Tipo::Caixa: pintor.fillRect(it.Retangulo, it.Cor); break;
        case ItemPagina::Tipo::Imagem: pintor.drawImage(it.Retangulo, it.Imagem); break;
        }
    }
}

// Describes the columns behind the given references without running the report, asking the
// database for zero rows. Results are keyed by the reference in lower case. A reference with no
// column is left out, and a failed query gives an empty result.
QHash<QString, Recordset::Campo> DescreveCampos(const ModeloRelatorio::Modelo& modelo, const QStringList& referencias,
                                                DBFunc& db)
{
    QHash<QString, Recordset::Campo> r;
    // The source's columns by the name a reference reaches them with.
    QHash<QString, Recordset::Campo> colunas;
    const ModeloRelatorio::Fonte* fonte = modelo.FontePorNome(QStringLiteral("principal"));
    if (fonte) {
        // The source's markers need values even for zero rows, so each one is given a null.
        QVariantList nulos;
        for (int i = ContaMarcadores(fonte->Sql); i > 0; --i)
            nulos << QVariant();
        const auto sonda = db.ConsultaRecordset(QStringLiteral("SELECT * FROM (%1) AS vk_f LIMIT 0").arg(fonte->Sql),
                                                nulos, false);
        if (!sonda)
            return r;
        for (const Recordset::Campo& c : sonda.Valor()->Campos())
            colunas.insert(c.Name.toLower(), c);
    } else {
        QStringList tabelas{modelo.Tabela};
        for (const ModeloRelatorio::Juncao& j : modelo.Juncoes)
            tabelas << j.Tabela;
        for (const QString& t : tabelas) {
            const auto sonda = db.ConsultaRecordset(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Quota(t.toLower())),
                                                    {}, false);
            if (!sonda)
                return r;
            for (const Recordset::Campo& c : sonda.Valor()->Campos())
                colunas.insert(t.toLower() + QLatin1Char('.') + c.Name.toLower(), c);
        }
    }
    for (const QString& ref : referencias) {
        // Must build the same key used to fill colunas: the bare name for an SQL source, and
        // table.column for tables, with the main table assumed when the reference has no prefix.
        const QString chave = fonte          ? UltimaParte(ref)
            : ref.contains(QLatin1Char('.')) ? ref.toLower()
                                             : modelo.Tabela.toLower() + QLatin1Char('.') + ref.toLower();
        const auto it = colunas.constFind(chave);
        if (it != colunas.constEnd())
            r.insert(ref.toLower(), *it);
    }
    return r;
}

// Expects a prepared report with its pages still to come, as Desenha draws only those. Success
// depends on the result of Fim, so a file that could not be written is reported after all the
// drawing is done.
bool ExportaPdf(Relatorio& relatorio, const QString& arquivo, Falha* falha)
{
    auto imp = ObjetoImpressora::ParaPdf(arquivo, relatorio.Orientacao());
    imp->DefinePapel(relatorio.TamanhoPapel());
    imp->DefineOrientacao(relatorio.Orientacao());
    relatorio.Desenha(*imp);
    if (!imp->Fim()) {
        if (falha)
            *falha = {16, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo)};
        return false;
    }
    return true;
}

} // namespace MotorRelatorio
