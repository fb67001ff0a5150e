#include "core/dados/Recordset.h"

#include "core/base/ErroSistema.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

const QString kOrigem = QStringLiteral("Recordset");

[[noreturn]] void ErroArgumento()
{
    throw ErroSistema(3001,
                      QStringLiteral("Os argumentos são do tipo errado, estão fora do intervalo "
                                     "aceitável ou estão em conflito."),
                      kOrigem);
}

[[noreturn]] void ErroSemLinhaAtual()
{
    throw ErroSistema(3021,
                      QStringLiteral("BOF ou EOF é verdadeiro, ou o registro atual foi excluído. "
                                     "A operação solicitada requer um registro atual."),
                      kOrigem);
}

[[noreturn]] void ErroSomenteLeitura()
{
    throw ErroSistema(3251, QStringLiteral("O recordset não permite atualização."), kOrigem);
}

[[noreturn]] void ErroItemNaoEncontrado()
{
    throw ErroSistema(3265,
                      QStringLiteral("Item não encontrado na coleção correspondente ao nome ou "
                                     "ordinal solicitado."),
                      kOrigem);
}

// Text order of the database: Portuguese, without regard to case (accents still tell apart).
QCollator& Colador()
{
    thread_local QCollator colador = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return colador;
}

enum class Categoria { Nulo, Numero, Data, Logico, Texto };

bool ValorNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

Categoria CategoriaDe(const QVariant& v)
{
    if (ValorNulo(v))
        return Categoria::Nulo;
    switch (v.typeId()) {
    case QMetaType::Bool: return Categoria::Logico;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return Categoria::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return Categoria::Data;
    default: return Categoria::Texto;
    }
}

// Dates compare by their wall-clock value, as the database's timestamps without zone.
qint64 Instante(const QDate& data, const QTime& hora)
{
    return data.toJulianDay() * 86400000LL + (hora.isValid() ? hora.msecsSinceStartOfDay() : 0);
}

qint64 InstanteDe(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return Instante(v.toDate(), QTime(0, 0));
    const QDateTime dt = v.toDateTime();
    return Instante(dt.date(), dt.time());
}

// yyyy-mm-dd or mm/dd/yyyy, with an optional time (hh:mm[:ss], 12-hour with AM/PM too).
std::optional<qint64> LeData(const QString& texto)
{
    QString t = texto.trimmed();
    QString parteData = t, parteHora;
    qsizetype corte = t.indexOf(QLatin1Char(' '));
    if (corte < 0 && t.size() > 10 && t.at(10) == QLatin1Char('T'))
        corte = 10;
    if (corte >= 0) {
        parteData = t.left(corte);
        parteHora = t.mid(corte + 1).trimmed();
    }
    QDate data = QDate::fromString(parteData, QStringLiteral("yyyy-M-d"));
    if (!data.isValid())
        data = QDate::fromString(parteData, QStringLiteral("M/d/yyyy"));
    if (!data.isValid())
        return std::nullopt;
    QTime hora(0, 0);
    if (!parteHora.isEmpty()) {
        hora = QTime();
        for (const char* formato : {"H:mm:ss", "H:mm", "H:mm:ss.zzz", "h:mm:ss AP", "h:mm AP"}) {
            hora = QTime::fromString(parteHora, QLatin1String(formato));
            if (hora.isValid())
                break;
        }
        if (!hora.isValid())
            return std::nullopt;
    }
    return Instante(data, hora);
}

enum class Operador { Igual, Diferente, Menor, Maior, MenorIgual, MaiorIgual, Como };

struct Literal {
    Categoria tipo = Categoria::Nulo;
    QString texto;
    double numero = 0;
    qint64 instante = 0;
    bool logico = false;
    // A text literal read as the field's type when the field holds numbers or dates.
    std::optional<double> comoNumero;
    std::optional<qint64> comoData;
    // LIKE: texto keeps the pattern without the wildcards at its ends.
    bool curingaInicio = false;
    bool curingaFim = false;
};

struct Expressao {
    enum Tipo { Comparacao, E, Ou } tipo = Comparacao;
    int campo = -1;
    Operador op = Operador::Igual;
    Literal valor;
    std::vector<Expressao> filhos;
};

template <typename T>
int Compara(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool Aplica(Operador op, int c)
{
    switch (op) {
    case Operador::Igual: return c == 0;
    case Operador::Diferente: return c != 0;
    case Operador::Menor: return c < 0;
    case Operador::Maior: return c > 0;
    case Operador::MenorIgual: return c <= 0;
    case Operador::MaiorIgual: return c >= 0;
    case Operador::Como: break;
    }
    return false;
}

bool ComparaTexto(const QString& campo, const Literal& lit, Operador op)
{
    if (op == Operador::Como) {
        const QString& nucleo = lit.texto;
        if (lit.curingaInicio && lit.curingaFim)
            return campo.contains(nucleo, Qt::CaseInsensitive);
        if (lit.curingaInicio)
            return campo.endsWith(nucleo, Qt::CaseInsensitive);
        if (lit.curingaFim)
            return campo.startsWith(nucleo, Qt::CaseInsensitive);
        return campo.compare(nucleo, Qt::CaseInsensitive) == 0;
    }
    if (op == Operador::Igual || op == Operador::Diferente)
        return Aplica(op, campo.compare(lit.texto, Qt::CaseInsensitive));
    return Aplica(op, Colador().compare(campo, lit.texto));
}

bool Satisfaz(const QVariant& v, const Literal& lit, Operador op)
{
    if (lit.tipo == Categoria::Nulo)
        return (op == Operador::Igual) == ValorNulo(v);
    const Categoria cat = CategoriaDe(v);
    if (cat == Categoria::Nulo)
        return false;
    if (op == Operador::Como)
        return ComparaTexto(v.toString(), lit, op);
    switch (lit.tipo) {
    case Categoria::Numero:
        if (cat == Categoria::Numero)
            return Aplica(op, Compara(v.toDouble(), lit.numero));
        if (cat == Categoria::Logico)
            return Aplica(op, Compara(int(v.toBool()), int(lit.numero != 0)));
        if (cat == Categoria::Texto) {
            bool ok = false;
            const double d = QLocale::c().toDouble(v.toString().trimmed(), &ok);
            return ok && Aplica(op, Compara(d, lit.numero));
        }
        return false;
    case Categoria::Data:
        if (cat == Categoria::Data)
            return Aplica(op, Compara(InstanteDe(v), lit.instante));
        if (cat == Categoria::Texto) {
            const auto d = LeData(v.toString());
            return d && Aplica(op, Compara(*d, lit.instante));
        }
        return false;
    case Categoria::Logico:
        if (cat == Categoria::Logico || cat == Categoria::Numero || cat == Categoria::Texto)
            return Aplica(op, Compara(int(v.toBool()), int(lit.logico)));
        return false;
    case Categoria::Texto:
        if (cat == Categoria::Numero && lit.comoNumero)
            return Aplica(op, Compara(v.toDouble(), *lit.comoNumero));
        if (cat == Categoria::Data && lit.comoData)
            return Aplica(op, Compara(InstanteDe(v), *lit.comoData));
        return ComparaTexto(v.toString(), lit, op);
    case Categoria::Nulo: break;
    }
    return false;
}

bool Avalia(const Expressao& e, const QVector<QVariant>& linha)
{
    switch (e.tipo) {
    case Expressao::Comparacao: return Satisfaz(linha.value(e.campo), e.valor, e.op);
    case Expressao::E:
        return std::all_of(e.filhos.begin(), e.filhos.end(), [&](const Expressao& f) { return Avalia(f, linha); });
    case Expressao::Ou:
        return std::any_of(e.filhos.begin(), e.filhos.end(), [&](const Expressao& f) { return Avalia(f, linha); });
    }
    return false;
}

bool CaracterDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Reads the criteria of Find and Filter: "Campo op valor", joined by AND / OR with parentheses
// (AND binds tighter), as the old recordsets took them.
class Analisador {
public:
    Analisador(const QString& texto, const Recordset& rs) : m_s(texto), m_rs(rs) {}

    Expressao Filtro()
    {
        Expressao e = Ou();
        Fim();
        return e;
    }

    Expressao Criterio()
    {
        Expressao e = Comparacao();
        Fim();
        return e;
    }

private:
    void Espacos()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
    }

    void Fim()
    {
        Espacos();
        if (m_i != m_s.size())
            ErroArgumento();
    }

    // Consumes the keyword when it stands whole at the current position.
    bool Palavra(QLatin1String palavra)
    {
        Espacos();
        const qsizetype fim = m_i + palavra.size();
        if (fim > m_s.size() || QStringView(m_s).mid(m_i, palavra.size()).compare(palavra, Qt::CaseInsensitive) != 0)
            return false;
        if (fim < m_s.size() && CaracterDeNome(m_s.at(fim)))
            return false;
        m_i = fim;
        return true;
    }

    Expressao Ou()
    {
        Expressao e = E();
        if (!Palavra(QLatin1String("OR")))
            return e;
        Expressao ou;
        ou.tipo = Expressao::Ou;
        ou.filhos.push_back(std::move(e));
        do
            ou.filhos.push_back(E());
        while (Palavra(QLatin1String("OR")));
        return ou;
    }

    Expressao E()
    {
        Expressao e = Fator();
        if (!Palavra(QLatin1String("AND")))
            return e;
        Expressao conjuncao;
        conjuncao.tipo = Expressao::E;
        conjuncao.filhos.push_back(std::move(e));
        do
            conjuncao.filhos.push_back(Fator());
        while (Palavra(QLatin1String("AND")));
        return conjuncao;
    }

    Expressao Fator()
    {
        Espacos();
        if (m_i < m_s.size() && m_s.at(m_i) == QLatin1Char('(')) {
            ++m_i;
            Expressao e = Ou();
            Espacos();
            if (m_i >= m_s.size() || m_s.at(m_i) != QLatin1Char(')'))
                ErroArgumento();
            ++m_i;
            return e;
        }
        return Comparacao();
    }

    QString NomeCampo()
    {
        Espacos();
        if (m_i >= m_s.size())
            ErroArgumento();
        if (m_s.at(m_i) == QLatin1Char('[')) {
            const qsizetype fim = m_s.indexOf(QLatin1Char(']'), m_i + 1);
            if (fim < 0)
                ErroArgumento();
            QString nome = m_s.mid(m_i + 1, fim - m_i - 1);
            m_i = fim + 1;
            return nome;
        }
        const qsizetype inicio = m_i;
        while (m_i < m_s.size() && CaracterDeNome(m_s.at(m_i)))
            ++m_i;
        if (m_i == inicio)
            ErroArgumento();
        return m_s.mid(inicio, m_i - inicio);
    }

    Operador LeOperador()
    {
        Espacos();
        auto segue = [&](const char* op) {
            const QLatin1String l(op);
            if (QStringView(m_s).mid(m_i).startsWith(l)) {
                m_i += l.size();
                return true;
            }
            return false;
        };
        if (segue("<="))
            return Operador::MenorIgual;
        if (segue(">="))
            return Operador::MaiorIgual;
        if (segue("<>"))
            return Operador::Diferente;
        if (segue("<"))
            return Operador::Menor;
        if (segue(">"))
            return Operador::Maior;
        if (segue("="))
            return Operador::Igual;
        if (Palavra(QLatin1String("LIKE")))
            return Operador::Como;
        ErroArgumento();
    }

    Literal LeLiteral()
    {
        Espacos();
        if (m_i >= m_s.size())
            ErroArgumento();
        Literal lit;
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('\'')) {
            ++m_i;
            for (;;) {
                if (m_i >= m_s.size())
                    ErroArgumento();
                if (m_s.at(m_i) == QLatin1Char('\'')) {
                    if (m_i + 1 < m_s.size() && m_s.at(m_i + 1) == QLatin1Char('\'')) {
                        lit.texto += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                lit.texto += m_s.at(m_i++);
            }
            lit.tipo = Categoria::Texto;
            bool ok = false;
            const double d = QLocale::c().toDouble(lit.texto.trimmed(), &ok);
            if (ok)
                lit.comoNumero = d;
            lit.comoData = LeData(lit.texto);
            return lit;
        }
        if (c == QLatin1Char('#')) {
            const qsizetype fim = m_s.indexOf(QLatin1Char('#'), m_i + 1);
            if (fim < 0)
                ErroArgumento();
            const auto instante = LeData(m_s.mid(m_i + 1, fim - m_i - 1));
            if (!instante)
                ErroArgumento();
            m_i = fim + 1;
            lit.tipo = Categoria::Data;
            lit.instante = *instante;
            return lit;
        }
        if (Palavra(QLatin1String("NULL"))) {
            lit.tipo = Categoria::Nulo;
            return lit;
        }
        if (Palavra(QLatin1String("TRUE"))) {
            lit.tipo = Categoria::Logico;
            lit.logico = true;
            return lit;
        }
        if (Palavra(QLatin1String("FALSE"))) {
            lit.tipo = Categoria::Logico;
            return lit;
        }
        // Numbers take "." as the decimal separator, as the old criteria did.
        const qsizetype inicio = m_i;
        if (m_i < m_s.size() && (m_s.at(m_i) == QLatin1Char('-') || m_s.at(m_i) == QLatin1Char('+')))
            ++m_i;
        while (m_i < m_s.size() && (m_s.at(m_i).isDigit() || m_s.at(m_i) == QLatin1Char('.')))
            ++m_i;
        if (m_i < m_s.size() && (m_s.at(m_i) == QLatin1Char('e') || m_s.at(m_i) == QLatin1Char('E'))) {
            ++m_i;
            if (m_i < m_s.size() && (m_s.at(m_i) == QLatin1Char('-') || m_s.at(m_i) == QLatin1Char('+')))
                ++m_i;
            while (m_i < m_s.size() && m_s.at(m_i).isDigit())
                ++m_i;
        }
        if (m_i < m_s.size() && CaracterDeNome(m_s.at(m_i)))
            ErroArgumento();
        bool ok = false;
        lit.numero = QLocale::c().toDouble(QStringView(m_s).mid(inicio, m_i - inicio), &ok);
        if (!ok)
            ErroArgumento();
        lit.tipo = Categoria::Numero;
        return lit;
    }

    Expressao Comparacao()
    {
        Expressao e;
        e.campo = m_rs.IndiceCampo(NomeCampo());
        if (e.campo < 0)
            ErroItemNaoEncontrado();
        e.op = LeOperador();
        e.valor = LeLiteral();
        if (e.valor.tipo == Categoria::Nulo && e.op != Operador::Igual && e.op != Operador::Diferente)
            ErroArgumento();
        if (e.op == Operador::Como) {
            if (e.valor.tipo != Categoria::Texto)
                ErroArgumento();
            // Only the ends take a wildcard; "_" and "?" are plain characters.
            QString& p = e.valor.texto;
            auto curinga = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('%'); };
            if (!p.isEmpty() && curinga(p.front())) {
                e.valor.curingaInicio = true;
                p.remove(0, 1);
            }
            if (!p.isEmpty() && curinga(p.back())) {
                e.valor.curingaFim = true;
                p.chop(1);
            }
            if (std::any_of(p.begin(), p.end(), curinga))
                ErroArgumento();
        }
        return e;
    }

    const QString& m_s;
    const Recordset& m_rs;
    qsizetype m_i = 0;
};

// One sort key of one row; Null first, then numbers, dates and texts.
struct Chave {
    Categoria tipo = Categoria::Nulo;
    double numero = 0;
    qint64 instante = 0;
    int texto = -1;
};

} // namespace

struct Recordset::Impl {
    QVector<QVector<QVariant>> linhas; // live rows in reading order
    QVector<int> ids;                  // row identity per stored row, increasing with the order
    int proximoId = 0;
    QVector<int> ordem;    // stored rows in the sort order
    QVector<int> visao;    // the rows that pass the filter, in the sort order
    QVector<int> posVisao; // stored row -> position in visao, or -1 when hidden
    std::optional<Expressao> filtro;

    // Position in visao: -1 is BOF, visao.size() EOF. With excluida the current row was deleted
    // and pos is the slot of the row that followed it.
    int pos = -1;
    bool excluida = false;

    EditMode modo = adEditNone;
    QVector<QVariant> pendente;
    QVector<bool> alterados;
    int posAntesInclusao = -1;
    bool excluidaAntesInclusao = false;

    bool construidoVazio = false;
    QHash<QString, int> nomes;         // names as written, for the common exact spelling
    QHash<QString, int> nomesDobrados; // case-folded names

    int N() const { return visao.size(); }
    bool TemLinhaAtual() const { return !excluida && pos >= 0 && pos < visao.size(); }

    void RefazPosicoes()
    {
        posVisao.fill(-1, linhas.size());
        for (int i = 0; i < visao.size(); ++i)
            posVisao[visao[i]] = i;
    }

    void RefazVisao()
    {
        if (!filtro) {
            visao = ordem;
        } else {
            visao.clear();
            visao.reserve(ordem.size());
            for (int s : std::as_const(ordem))
                if (Avalia(*filtro, linhas[s]))
                    visao.append(s);
        }
        RefazPosicoes();
    }

    void RemoveArmazenada(int s)
    {
        linhas.removeAt(s);
        ids.removeAt(s);
        auto remove = [s](QVector<int>& v) {
            v.removeOne(s);
            for (int& x : v)
                if (x > s)
                    --x;
        };
        remove(ordem);
        remove(visao);
        RefazPosicoes();
    }

    int ArmazenadaDoId(int id) const
    {
        const auto it = std::lower_bound(ids.cbegin(), ids.cend(), id);
        return it != ids.cend() && *it == id ? int(it - ids.cbegin()) : -1;
    }
};

Recordset::Recordset(QVector<Campo> campos, QVector<QVector<QVariant>> linhas)
    : d(std::make_unique<Impl>()), m_campos(std::move(campos))
{
    d->construidoVazio = linhas.isEmpty();
    d->linhas = std::move(linhas);
    const int n = d->linhas.size();
    d->ids.resize(n);
    std::iota(d->ids.begin(), d->ids.end(), 0);
    d->proximoId = n;
    d->ordem = d->ids;
    d->visao = d->ids;
    d->posVisao = d->ids;
    d->pos = n > 0 ? 0 : -1;
    d->nomes.reserve(m_campos.size());
    d->nomesDobrados.reserve(m_campos.size());
    // With repeated names the first field wins.
    for (int i = 0; i < m_campos.size(); ++i) {
        const QString dobrado = m_campos[i].Name.toCaseFolded();
        if (!d->nomesDobrados.contains(dobrado))
            d->nomesDobrados.insert(dobrado, i);
        if (!d->nomes.contains(m_campos[i].Name))
            d->nomes.insert(m_campos[i].Name, d->nomesDobrados.value(dobrado));
    }
}

Recordset::~Recordset() = default;

void Recordset::DefineFonte(const QString& tabela, GravadorRecordset* gravador)
{
    m_tabela = tabela;
    m_gravador = gravador;
}

int Recordset::IndiceCampo(const QString& nome) const
{
    const auto exato = d->nomes.constFind(nome);
    if (exato != d->nomes.cend())
        return *exato;
    return d->nomesDobrados.value(nome.toCaseFolded(), -1);
}

QVariant Recordset::Value(const QString& nome) const
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        ErroItemNaoEncontrado();
    return Value(i);
}

QVariant Recordset::Value(int indice) const
{
    if (indice < 0 || indice >= m_campos.size())
        ErroItemNaoEncontrado();
    if (!d->TemLinhaAtual())
        ErroSemLinhaAtual();
    if (d->modo != adEditNone)
        return d->pendente.value(indice);
    return d->linhas[d->visao[d->pos]].value(indice);
}

void Recordset::SetValue(const QString& nome, const QVariant& valor)
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        ErroItemNaoEncontrado();
    SetValue(i, valor);
}

namespace {
// Rows read without a writer are read-only; a recordset built from no rows and no table is a
// scratch one in memory, so any of its rows may be assigned and Update only keeps the values.
// A detached copy takes edits the same way.
bool PermiteAlterar(const Recordset& rs, bool construidoVazio)
{
    return rs.Atualizavel() || rs.EdicaoLocal() || (construidoVazio && rs.Tabela().isEmpty());
}
} // namespace

void Recordset::SetValue(int indice, const QVariant& valor)
{
    if (indice < 0 || indice >= m_campos.size())
        ErroItemNaoEncontrado();
    if (!d->TemLinhaAtual())
        ErroSemLinhaAtual();
    if (d->modo == adEditNone) {
        if (!PermiteAlterar(*this, d->construidoVazio))
            ErroSomenteLeitura();
        d->pendente = d->linhas[d->visao[d->pos]];
        d->pendente.resize(m_campos.size());
        d->alterados.fill(false, m_campos.size());
        d->modo = adEditInProgress;
    }
    d->pendente[indice] = valor;
    d->alterados[indice] = true;
}

int Recordset::RecordCount() const
{
    return d->N();
}

bool Recordset::Eof() const
{
    return d->N() == 0 || (!d->excluida && d->pos >= d->N());
}

bool Recordset::Bof() const
{
    return d->N() == 0 || (!d->excluida && d->pos < 0);
}

void Recordset::MoveFirst()
{
    Update();
    d->excluida = false;
    d->pos = d->N() > 0 ? 0 : -1;
}

void Recordset::MoveLast()
{
    Update();
    d->excluida = false;
    d->pos = d->N() - 1;
}

void Recordset::MoveNext()
{
    Move(1);
}

void Recordset::MovePrevious()
{
    Move(-1);
}

void Recordset::Move(int linhas)
{
    // Leaving the row writes its pending edit first, as ADO does.
    Update();
    const qint64 n = d->N();
    qint64 alvo;
    if (d->excluida) {
        if (linhas == 0)
            ErroSemLinhaAtual();
        // pos already names the row after the deleted one.
        alvo = linhas > 0 ? qint64(d->pos) + linhas - 1 : qint64(d->pos) + linhas;
    } else {
        if (linhas == 0) {
            if (!d->TemLinhaAtual())
                ErroSemLinhaAtual();
            return;
        }
        if ((linhas > 0 && Eof()) || (linhas < 0 && Bof()))
            ErroSemLinhaAtual();
        alvo = qint64(d->pos) + linhas;
    }
    d->excluida = false;
    d->pos = int(std::clamp<qint64>(alvo, -1, n));
}

int Recordset::AbsolutePosition() const
{
    if (d->excluida)
        return adPosUnknown;
    if (d->pos < 0)
        return adPosBOF;
    if (d->pos >= d->N())
        return adPosEOF;
    return d->pos + 1;
}

void Recordset::SetAbsolutePosition(int posicao)
{
    Update();
    if (posicao < 1 || posicao > d->N())
        ErroArgumento();
    d->excluida = false;
    d->pos = posicao - 1;
}

QVariant Recordset::Bookmark() const
{
    if (!d->TemLinhaAtual())
        ErroSemLinhaAtual();
    return QVariant(d->ids[d->visao[d->pos]]);
}

void Recordset::SetBookmark(const QVariant& marca)
{
    bool ok = false;
    const int id = marca.toInt(&ok);
    if (!ok)
        ErroArgumento();
    Update();
    const int s = d->ArmazenadaDoId(id);
    if (s < 0 || d->posVisao[s] < 0)
        ErroArgumento();
    d->excluida = false;
    d->pos = d->posVisao[s];
}

void Recordset::Find(const QString& criterio, int SkipRecords, SearchDirection direcao)
{
    const Expressao e = Analisador(criterio, *this).Criterio();
    Update();
    if (d->excluida)
        ErroSemLinhaAtual();
    const qint64 n = d->N();
    const bool avante = direcao != adSearchBackward;
    // From BOF a forward search starts at the first row, from EOF a backward one at the last.
    qint64 inicio;
    if (avante) {
        if (n > 0 && d->pos >= n)
            ErroSemLinhaAtual();
        inicio = qint64(std::max(d->pos, 0)) + SkipRecords;
    } else {
        if (n > 0 && d->pos < 0)
            ErroSemLinhaAtual();
        inicio = qint64(std::min<qint64>(d->pos, n - 1)) - SkipRecords;
    }
    if (avante) {
        for (qint64 i = std::max<qint64>(inicio, 0); i < n; ++i)
            if (Avalia(e, d->linhas[d->visao[i]])) {
                d->pos = int(i);
                return;
            }
        d->pos = int(n);
    } else {
        for (qint64 i = std::min(inicio, n - 1); i >= 0; --i)
            if (Avalia(e, d->linhas[d->visao[i]])) {
                d->pos = int(i);
                return;
            }
        d->pos = -1;
    }
}

void Recordset::SetSort(const QString& ordem)
{
    struct Coluna {
        int campo;
        bool desc;
    };
    std::vector<Coluna> colunas;
    if (!ordem.trimmed().isEmpty()) {
        for (const QString& bruto : ordem.split(QLatin1Char(','))) {
            const QString item = bruto.trimmed();
            if (item.isEmpty())
                ErroArgumento();
            QString nome, resto;
            if (item.startsWith(QLatin1Char('['))) {
                const qsizetype fim = item.indexOf(QLatin1Char(']'));
                if (fim < 0)
                    ErroArgumento();
                nome = item.mid(1, fim - 1);
                resto = item.mid(fim + 1).trimmed();
            } else {
                const qsizetype espaco = item.indexOf(QLatin1Char(' '));
                nome = espaco < 0 ? item : item.left(espaco);
                resto = espaco < 0 ? QString() : item.mid(espaco + 1).trimmed();
            }
            bool desc = false;
            if (resto.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                desc = true;
            else if (!resto.isEmpty() && resto.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                ErroArgumento();
            const int campo = IndiceCampo(nome);
            if (campo < 0)
                ErroItemNaoEncontrado();
            colunas.push_back({campo, desc});
        }
    }
    Update();

    const int total = d->linhas.size();
    d->ordem.resize(total);
    std::iota(d->ordem.begin(), d->ordem.end(), 0);
    if (!colunas.empty()) {
        // Keys are computed once per row, and texts reduced to their rank among the distinct
        // values, so that 100,000 rows sort in a fraction of a second.
        std::vector<std::vector<Chave>> chaves(colunas.size());
        QCollator& colador = Colador();
        for (size_t c = 0; c < colunas.size(); ++c) {
            auto& coluna = chaves[c];
            coluna.resize(size_t(total));
            QHash<QString, int> distintos;
            std::vector<QCollatorSortKey> textos;
            for (int s = 0; s < total; ++s) {
                const QVariant v = d->linhas[s].value(colunas[c].campo);
                Chave& k = coluna[size_t(s)];
                switch (CategoriaDe(v)) {
                case Categoria::Nulo: break;
                case Categoria::Logico:
                case Categoria::Numero:
                    k.tipo = Categoria::Numero;
                    k.numero = v.toDouble();
                    break;
                case Categoria::Data:
                    k.tipo = Categoria::Data;
                    k.instante = InstanteDe(v);
                    break;
                case Categoria::Texto: {
                    k.tipo = Categoria::Texto;
                    const QString texto = v.toString();
                    const auto it = distintos.constFind(texto);
                    if (it != distintos.cend()) {
                        k.texto = *it;
                    } else {
                        k.texto = int(textos.size());
                        distintos.insert(texto, k.texto);
                        textos.push_back(colador.sortKey(texto));
                    }
                    break;
                }
                }
            }
            if (textos.empty())
                continue;
            std::vector<int> porTexto(textos.size());
            std::iota(porTexto.begin(), porTexto.end(), 0);
            std::sort(porTexto.begin(), porTexto.end(),
                      [&](int a, int b) { return textos[size_t(a)].compare(textos[size_t(b)]) < 0; });
            std::vector<int> posto(textos.size());
            for (size_t i = 0, r = 0; i < porTexto.size(); ++i) {
                if (i > 0 && textos[size_t(porTexto[i - 1])].compare(textos[size_t(porTexto[i])]) != 0)
                    ++r;
                posto[size_t(porTexto[i])] = int(r);
            }
            for (Chave& k : coluna)
                if (k.tipo == Categoria::Texto)
                    k.texto = posto[size_t(k.texto)];
        }
        auto compara = [](const Chave& a, const Chave& b) {
            if (a.tipo != b.tipo)
                return Compara(int(a.tipo), int(b.tipo));
            switch (a.tipo) {
            case Categoria::Numero: return Compara(a.numero, b.numero);
            case Categoria::Data: return Compara(a.instante, b.instante);
            case Categoria::Texto: return Compara(a.texto, b.texto);
            default: return 0;
            }
        };
        std::stable_sort(d->ordem.begin(), d->ordem.end(), [&](int a, int b) {
            for (size_t c = 0; c < colunas.size(); ++c) {
                const int r = compara(chaves[c][size_t(a)], chaves[c][size_t(b)]);
                if (r != 0)
                    return colunas[c].desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
    m_sort = ordem;
    d->RefazVisao();
    d->excluida = false;
    d->pos = d->N() > 0 ? 0 : -1;
}

void Recordset::SetFilter(const QString& filtro)
{
    std::optional<Expressao> e;
    if (!filtro.trimmed().isEmpty())
        e = Analisador(filtro, *this).Filtro();
    Update();
    d->filtro = std::move(e);
    m_filter = filtro;
    d->RefazVisao();
    d->excluida = false;
    d->pos = d->N() > 0 ? 0 : -1;
}

Recordset::EditMode Recordset::EditModeAtual() const
{
    return d->modo;
}

void Recordset::AddNew()
{
    Update();
    if (!PermiteAlterar(*this, d->construidoVazio))
        ErroSomenteLeitura();
    d->posAntesInclusao = d->pos;
    d->excluidaAntesInclusao = d->excluida;
    // The new row goes to the end whatever the sort and filter, as ADO shows it.
    const int s = d->linhas.size();
    d->linhas.append(QVector<QVariant>(m_campos.size()));
    d->ids.append(d->proximoId++);
    d->ordem.append(s);
    d->visao.append(s);
    d->posVisao.append(d->visao.size() - 1);
    d->pos = d->visao.size() - 1;
    d->excluida = false;
    d->modo = adEditAdd;
    d->pendente = QVector<QVariant>(m_campos.size());
    d->alterados.fill(false, m_campos.size());
}

void Recordset::Update()
{
    if (d->modo == adEditNone)
        return;
    const int s = d->visao[d->pos];
    if (d->modo == adEditInProgress) {
        if (m_gravador)
            m_gravador->GravaAlteracao(*this, {d->linhas[s], d->pendente, d->alterados});
        d->linhas[s] = std::move(d->pendente);
    } else {
        QVector<QVariant> gravada;
        if (m_gravador)
            gravada = m_gravador->GravaInclusao(*this, {{}, d->pendente, d->alterados});
        d->linhas[s] = gravada.size() == m_campos.size() ? std::move(gravada) : std::move(d->pendente);
    }
    d->pendente.clear();
    d->alterados.clear();
    d->modo = adEditNone;
}

void Recordset::CancelUpdate()
{
    if (d->modo == adEditAdd) {
        d->RemoveArmazenada(d->visao[d->pos]);
        d->pos = d->posAntesInclusao;
        d->excluida = d->excluidaAntesInclusao;
    }
    d->pendente.clear();
    d->alterados.clear();
    d->modo = adEditNone;
}

void Recordset::Delete()
{
    if (!d->TemLinhaAtual())
        ErroSemLinhaAtual();
    const int s = d->visao[d->pos];
    // A new row not yet written is only dropped; a pending edit is discarded with its row.
    if (d->modo != adEditAdd) {
        if (!PermiteAlterar(*this, d->construidoVazio))
            ErroSomenteLeitura();
        if (m_gravador)
            m_gravador->GravaExclusao(*this, {d->linhas[s], d->linhas[s], QVector<bool>(m_campos.size(), false)});
    }
    d->pendente.clear();
    d->alterados.clear();
    d->modo = adEditNone;
    d->RemoveArmazenada(s);
    d->excluida = true;
}

const QVector<QVector<QVariant>>& Recordset::Linhas() const
{
    return d->linhas;
}
