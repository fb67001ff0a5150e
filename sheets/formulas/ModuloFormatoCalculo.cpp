#include "sheets/formulas/ModuloFormatoCalculo.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/FormulaVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/base/vbscript/LexicoVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <typeinfo>

namespace ModuloFormatoCalculo {

namespace {

// ------------------------------------------------------------------ the cache of formulas

// How one formula is evaluated for one set of substituted variables. Substituting a plain
// number into the text and compiling the text again gives the same value as compiling once with
// the variable renamed and holding that number, when every occurrence of the variable is a name
// of its own that a literal can stand in for; then the compiled form is used.
struct Plano {
    std::shared_ptr<FormulaVB> formula; // null: substitute into the text
    QVector<int> variaveis;             // the substituted N, in the order of the compiled names
};

struct Entrada {
    EntradaFormula dados;
    QHash<int, Plano> planos; // by the mask of substituted variables
};

// Lives with its context: another context (a test, a new login) starts from an empty cache.
struct Cache {
    const ContextoSistema* contexto = nullptr;
    QHash<qint32, Entrada> entradas;
};

Cache& CacheAtual(ContextoSistema& ctx)
{
    static Cache cache;
    if (cache.contexto != &ctx) {
        cache.entradas.clear();
        cache.contexto = &ctx;
    }
    return cache;
}

constexpr qint64 kValidadeMs = 300000;

// The clock service's now. The plain workstation clock is read in UTC: the local time costs a
// time-zone lookup on every read (a look at /etc/localtime), many times the evaluation itself, and
// only the elapsed time matters here. A clock put in its place (tests, benchmarks) is asked.
QDateTime Agora(ContextoSistema& ctx)
{
    if (typeid(*ctx.relogio) == typeid(Relogio))
        return QDateTime::currentDateTimeUtc();
    return ctx.relogio->Agora();
}

Entrada* EntradaDoCache(ContextoSistema& ctx, qint32 Codigo)
{
    Entrada& e = CacheAtual(ctx).entradas[Codigo];
    const QDateTime agora = Agora(ctx);
    if (e.dados.Timer.isValid() && agora >= e.dados.Timer && e.dados.Timer.msecsTo(agora) <= kValidadeMs)
        return &e;
    try {
        DBFunc& db = ctx.BancoPrincipal();
        auto res = db.ConsultaRecordset(
            QStringLiteral("SELECT formula, ds_par1, ds_par2, ds_par3, ds_par4, ds_par5, ds_par6, ds_par7 "
                           "FROM tb_formula WHERE codigo = ? LIMIT 1"),
            {Codigo}, false);
        if (!res)
            throw res.Erro();
        Recordset& rs = *res.Valor();
        // A missing code keeps its empty expression and is looked up again on the next call.
        if (!rs.Eof()) {
            const QString formula = RuntimeVB::TextoDe(rs.Value(0));
            if (formula != e.dados.Formula)
                e.planos.clear();
            e.dados.Formula = formula;
            for (int n = 0; n < 7; ++n) {
                const QString v = RuntimeVB::TextoDe(rs.Value(n + 1));
                if (v != e.dados.V[n])
                    e.planos.clear();
                e.dados.V[n] = v;
            }
            e.dados.Timer = agora;
        }
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CarregaFormulaCache"));
        return nullptr;
    }
    return &e;
}

QString NomeCompilado(int n)
{
    return QStringLiteral("VkParametro") + QString::number(n);
}

bool ParteDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('&')
        || c == QLatin1Char('#') || c == QLatin1Char('$') || c == QLatin1Char('@') || c == QLatin1Char('!')
        || c == QLatin1Char('%') || c == QLatin1Char('[') || c == QLatin1Char(']');
}

// Whether every occurrence of the variable's text in the expression is a name of its own that
// a plain number can stand in for (not inside a longer name, a string, a comment, a member or a
// call); then the occurrences are renamed in novo.
bool RenomeiaVariavel(const QString& formula, const std::vector<TokenVB>& tokens, int n, QString& novo)
{
    const QString var = QStringLiteral("V") + QString::number(n);
    int nomes = 0;
    for (const TokenVB& t : tokens)
        if (t.tipo == TokenVB::Nome && t.texto == var)
            ++nomes;
    int ocorrencias = 0;
    for (qsizetype i = formula.indexOf(var); i >= 0; i = formula.indexOf(var, i + var.size())) {
        ++ocorrencias;
        if (i > 0 && ParteDeNome(formula[i - 1]))
            return false;
        qsizetype j = i + var.size();
        if (j < formula.size() && ParteDeNome(formula[j]))
            return false;
        while (j < formula.size() && formula[j].isSpace())
            ++j;
        if (j < formula.size() && formula[j] == QLatin1Char('('))
            return false;
    }
    if (ocorrencias != nomes)
        return false;
    novo.replace(var, NomeCompilado(n));
    return true;
}

Plano Prepara(ContextoSistema& ctx, const QString& formula, int mascara)
{
    Plano p;
    const QString minusculas = formula.toLower();
    // Strings, comments, dates and bracketed names may hold the variable's text; random numbers
    // restart with each new interpreter of the text path.
    for (const char* c : {"\"", "'", "#", "[", "rnd", "randomize", "vkparametro"})
        if (minusculas.contains(QLatin1String(c)))
            return p;
    std::vector<TokenVB> tokens;
    try {
        tokens = LexicoVB::Divide(formula);
    } catch (...) {
        return p;
    }
    QString novo = formula;
    QStringList nomes;
    for (int n = 1; n <= 7; ++n) {
        if (!(mascara & (1 << (n - 1))))
            continue;
        if (!RenomeiaVariavel(formula, tokens, n, novo))
            return p;
        nomes << NomeCompilado(n);
        p.variaveis << n;
    }
    auto f = std::make_shared<FormulaVB>(novo, nomes, &ctx);
    // A text that does not compile takes the text path, whose message is the one users know.
    if (f->Compilacao().Ok())
        p.formula = std::move(f);
    return p;
}

// The value of a text that the script would read as one plain number literal once its decimal
// comma is a point (digits, then a comma or point and digits), typed as the script's reader
// types it; false for anything else. *ponto tells whether the text held a point of its own.
bool LiteralSimples(const QString& t, ValorVB& valor, bool* ponto)
{
    const qsizetype n = t.size();
    if (n == 0 || n > 40)
        return false;
    char texto[48];
    qsizetype i = 0;
    *ponto = false;
    while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
        texto[i] = static_cast<char>(t[i].unicode());
        ++i;
    }
    if (i == 0)
        return false;
    bool real = false;
    if (i < n && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) {
        real = true;
        *ponto = t[i] == QLatin1Char('.');
        texto[i++] = '.';
        while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
            texto[i] = static_cast<char>(t[i].unicode());
            ++i;
        }
    }
    if (i != n)
        return false;
    if (!real && n <= 10) {
        qint64 v = 0;
        for (qsizetype k = 0; k < n; ++k)
            v = v * 10 + (texto[k] - '0');
        valor = v <= 2147483647 ? ValorVB::Numero(v) : ValorVB::Real(static_cast<double>(v));
        return true;
    }
    double v = 0;
    const auto r = std::from_chars(texto, texto + n, v);
    if (r.ec != std::errc() || r.ptr != texto + n || !std::isfinite(v))
        return false;
    valor = ValorVB::Real(v);
    return true;
}

void MostraErroScript(ContextoSistema& ctx, const ResultadoVB& r)
{
    ctx.dialogos->Mensagem(MensagemErroScript(r.Numero, r.Descricao, r.Linha), Dialogos::Icone::Critico,
                           ctx.TituloPrograma);
}

// The value of an evaluation as CalculaFormula hands it back.
QString TextoDoResultado(ContextoSistema& ctx, const ResultadoVB& r)
{
    if (!r.Ok()) {
        MostraErroScript(ctx, r);
        return QString();
    }
    try {
        try {
            return r.Valor.ParaTexto();
        } catch (const ErroVB& e) {
            throw ErroSistema(e.numero, e.descricao);
        }
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaFormula"));
        return QString();
    }
}

ResultadoVB AvaliaTexto(ContextoSistema& ctx, const QString& Formula, const QString Valores[7],
                        const QString Descricoes[7])
{
    QString f = Formula;
    for (int n = 1; n <= 7; ++n)
        SubstituiVariavel(f, n, Valores[n - 1], Descricoes[n - 1]);
    InterpretadorVB vb(&ctx);
    return vb.Avalia(f);
}

} // namespace

QString MensagemErroScript(long numero, const QString& descricao, int linha)
{
    return QStringLiteral("Erro: %1 - %2\r\nLinha: %3").arg(numero).arg(descricao).arg(linha);
}

EntradaFormula CarregaFormulaCache(ContextoSistema& ctx, qint32 Codigo)
{
    const Entrada* e = EntradaDoCache(ctx, Codigo);
    return e ? e->dados : EntradaFormula();
}

void EsqueceFormulaCache(ContextoSistema& ctx)
{
    CacheAtual(ctx).entradas.clear();
}

void SubstituiVariavel(QString& Formula, int N, const QString& Valor, const QString& Descricao)
{
    if (Descricao.isEmpty() || !RuntimeVB::IsNumeric(QVariant(Valor)))
        return;
    QString v = Valor;
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    Formula.replace(QStringLiteral("V") + QString::number(N), v, Qt::CaseSensitive);
}

QString CalculaFormulaTexto(ContextoSistema& ctx, const QString& Formula, const QString Valores[7],
                            const QString Descricoes[7])
{
    return TextoDoResultado(ctx, AvaliaTexto(ctx, Formula, Valores, Descricoes));
}

QString CalculaFormula(ContextoSistema& ctx, qint32 Codigo, const QString& V1, const QString& V2, const QString& V3,
                       const QString& V4, const QString& V5, const QString& V6, const QString& V7)
{
    const QString valores[7] = {V1, V2, V3, V4, V5, V6, V7};
    Entrada* e = EntradaDoCache(ctx, Codigo);
    if (!e)
        return QString();
    // Which values take the place of their variables, and whether each reads as one plain
    // number literal once its comma is a point (digits, a comma and digits: numeric for sure).
    int mascara = 0;
    bool simples = true;
    ValorVB literais[7];
    for (int n = 0; n < 7; ++n) {
        if (e->dados.V[n].isEmpty())
            continue;
        bool ponto = false;
        const bool literal = LiteralSimples(valores[n], literais[n], &ponto);
        // Digits, or digits, a comma and digits, are numeric for sure; the rest is asked.
        const bool certo = literal && !ponto && !valores[n].endsWith(QLatin1Char(','));
        if (certo || RuntimeVB::IsNumeric(QVariant(valores[n]))) {
            mascara |= 1 << n;
            simples = simples && literal;
        }
    }
    auto it = e->planos.find(mascara);
    if (it == e->planos.end())
        it = e->planos.insert(mascara, Prepara(ctx, e->dados.Formula, mascara));
    const Plano& p = *it;
    if (p.formula && simples) {
        std::vector<ValorVB> args;
        args.reserve(static_cast<size_t>(p.variaveis.size()));
        for (int n : p.variaveis)
            args.push_back(literais[n - 1]);
        return TextoDoResultado(ctx, p.formula->Avalia(args));
    }
    return TextoDoResultado(ctx, AvaliaTexto(ctx, e->dados.Formula, valores, e->dados.V));
}

void CalculaFormulaGrid(ContextoSistema& ctx, Recordset& Grade, const QString& Formula)
{
    try {
        QString f = Formula;
        f.replace(QLatin1Char(','), QLatin1Char('.'));
        for (int i = 0; i < Grade.FieldCount(); ++i) {
            const QString var = QStringLiteral("V") + QString::number(i);
            if (Grade.Field(i).Name.compare(var, Qt::CaseInsensitive) != 0)
                continue;
            const QVariant v = Grade.Value(i);
            if (v.isNull() || !RuntimeVB::IsNumeric(v)) {
                Grade.SetValue(QStringLiteral("Retorno"), QVariant());
                return;
            }
            QString t = RuntimeVB::CStr(v);
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            f.replace(var, t, Qt::CaseInsensitive);
        }
        InterpretadorVB vb(&ctx);
        const ResultadoVB r = vb.Avalia(f);
        if (!r.Ok()) {
            MostraErroScript(ctx, r);
            Grade.SetValue(QStringLiteral("Retorno"), QVariant());
            return;
        }
        double valor = 0;
        try {
            valor = r.Valor.ParaDouble();
        } catch (const ErroVB& e) {
            throw ErroSistema(e.numero, e.descricao);
        }
        Grade.SetValue(QStringLiteral("Retorno"), valor);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaFormulaGrid"));
    }
}

// ------------------------------------------------------------------ calculators

double Arredonda(double valor, int casas)
{
    return RuntimeVB::ArredondaAfastado(valor, std::max(casas, 0));
}

double CalculaPesoVolume(double a, double b, double c, double Coeficiente)
{
    return a / 100 * (b / 100) * (c / 100) * Coeficiente;
}

double CalculaPesoComprimento(double Comprimento, double Coeficiente)
{
    return Comprimento * Coeficiente / 1000;
}

double CalculaPesoTubo(double DiametroInterno, double DiametroExterno, double Coeficiente, double Comprimento)
{
    const double pi = 4 * std::atan(1.0);
    const double externo = DiametroExterno / 2, interno = DiametroInterno / 2;
    return pi * (externo * externo * Comprimento - interno * interno * Comprimento) * Coeficiente / 1000000;
}

namespace {

struct Produto {
    bool achado = false;
    int Formato = 0;
    double Largura = 0, Comprimento = 0, Altura = 0, Coeficiente = 0, Diametro1 = 0, Diametro2 = 0;
    QString Unidade;
};

// The products already read while a LeituraUnicaProdutos of that context lives.
struct ProdutosLidos {
    ContextoSistema* Ctx = nullptr;
    QHash<QString, Produto> Lidos;
};
ProdutosLidos*& ProdutosDaLeitura()
{
    static thread_local ProdutosLidos* atual = nullptr;
    return atual;
}

Produto LeProdutoDoBanco(ContextoSistema& ctx, const QString& Codigo);

Produto LeProduto(ContextoSistema& ctx, const QString& Codigo)
{
    ProdutosLidos* lidos = ProdutosDaLeitura();
    if (!lidos || lidos->Ctx != &ctx)
        return LeProdutoDoBanco(ctx, Codigo);
    if (auto it = lidos->Lidos.constFind(Codigo); it != lidos->Lidos.cend())
        return it.value();
    const Produto p = LeProdutoDoBanco(ctx, Codigo);
    lidos->Lidos.insert(Codigo, p);
    return p;
}

Produto LeProdutoDoBanco(ContextoSistema& ctx, const QString& Codigo)
{
    Produto p;
    DBFunc& db = ctx.BancoPrincipal();
    auto res = db.ConsultaRecordset(
        QStringLiteral("SELECT formato, largura, comprimento, altura, coeficiente, diametro1, diametro2, unidade "
                       "FROM cadpro WHERE codigo = ? LIMIT 1"),
        {Codigo}, false);
    if (!res)
        throw res.Erro();
    Recordset& rs = *res.Valor();
    if (rs.Eof())
        return p;
    p.achado = true;
    p.Formato = static_cast<int>(RetornaNumero(rs.Value(0)));
    p.Largura = RetornaNumero(rs.Value(1));
    p.Comprimento = RetornaNumero(rs.Value(2));
    p.Altura = RetornaNumero(rs.Value(3));
    p.Coeficiente = RetornaNumero(rs.Value(4));
    p.Diametro1 = RetornaNumero(rs.Value(5));
    p.Diametro2 = RetornaNumero(rs.Value(6));
    p.Unidade = RuntimeVB::TextoDe(rs.Value(7)).toUpper();
    return p;
}

bool UnidadePeso(const QString& u)
{
    return u == QLatin1String("KG") || u == QLatin1String("K");
}
bool UnidadeMetro(const QString& u)
{
    return u == QLatin1String("M") || u == QLatin1String("MT") || u == QLatin1String("MTS");
}
bool UnidadePeca(const QString& u)
{
    static const QStringList pecas = {QStringLiteral("PC"),  QStringLiteral("PÇ"), QStringLiteral("PCS"),
                                      QStringLiteral("PÇS"), QStringLiteral("UN"), QStringLiteral("UNI")};
    return pecas.contains(u);
}
bool UnidadeMetroQuadrado(const QString& u)
{
    return u == QLatin1String("M2") || u == QStringLiteral("M²");
}

// Sheet (format 0) and block (format 5): the same steps with thickness or height.
void CalculaPorVolume(ContextoSistema& ctx, const char* rotina, int formato, const QString& Codigo, double a, double b,
                      double c, double& Peso, double& Quantidade)
{
    try {
        const Produto p = LeProduto(ctx, Codigo);
        if (p.achado && p.Formato == formato) {
            Peso = CalculaPesoVolume(a, b, c, p.Coeficiente);
            if (UnidadePeso(p.Unidade)) {
                Quantidade = Peso;
            } else if (UnidadePeca(p.Unidade)) {
                const double estoque = CalculaPesoVolume(p.Largura, p.Comprimento, p.Altura, p.Coeficiente);
                Quantidade = estoque != 0 ? Peso / estoque : 0;
            }
        }
        Quantidade = Arredonda(Quantidade, 3);
    } catch (...) {
        TrataErro(ctx, QLatin1String(rotina));
    }
}

} // namespace

LeituraUnicaProdutos::LeituraUnicaProdutos(ContextoSistema& ctx) : m_ctx(ctx)
{
    if (!ProdutosDaLeitura())
        ProdutosDaLeitura() = new ProdutosLidos{&m_ctx, {}};
    else
        m_propria = false;
}

LeituraUnicaProdutos::~LeituraUnicaProdutos()
{
    if (m_propria) {
        delete ProdutosDaLeitura();
        ProdutosDaLeitura() = nullptr;
    }
}

void CalculaChapaPeso(ContextoSistema& ctx, const QString& Codigo, double Espessura, double Largura, double Comprimento,
                      double& Peso, double& Quantidade)
{
    CalculaPorVolume(ctx, "CalculaChapaPeso", 0, Codigo, Espessura, Largura, Comprimento, Peso, Quantidade);
}

void CalculaBlocoPeso(ContextoSistema& ctx, const QString& Codigo, double Altura, double Largura, double Comprimento,
                      double& Peso, double& Quantidade)
{
    CalculaPorVolume(ctx, "CalculaBlocoPeso", 5, Codigo, Altura, Largura, Comprimento, Peso, Quantidade);
}

void CalculaPerfilComprimento(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Quantidade)
{
    try {
        const Produto p = LeProduto(ctx, Codigo);
        if (!p.achado || p.Formato != 1)
            return;
        if (p.Unidade == QLatin1String("MM"))
            Quantidade = Comprimento;
        else if (UnidadeMetro(p.Unidade))
            Quantidade = Arredonda(Comprimento / 1000, 3);
        else if (UnidadePeca(p.Unidade) && p.Comprimento > 0)
            Quantidade = Arredonda(Comprimento / p.Comprimento, 6);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaPerfilComprimento"));
    }
}

void CalculaChapaArea(ContextoSistema& ctx, const QString& Codigo, double Largura, double Comprimento,
                      double& Quantidade)
{
    try {
        const Produto p = LeProduto(ctx, Codigo);
        if (p.achado && p.Formato == 2) {
            if (UnidadePeca(p.Unidade)) {
                const double area = p.Largura * p.Comprimento;
                if (area != 0) {
                    Quantidade = Largura * Comprimento / area;
                } else {
                    Quantidade = 0;
                    ctx.dialogos->Mensagem(
                        QStringLiteral("O produto código ") + Codigo
                            + QStringLiteral(" esta usando a formula de area e precisa ter os campos largura e "
                                             "comprimento maiores que zero para poder calcular a quantidade de "
                                             "material."),
                        Dialogos::Icone::Critico, QStringLiteral("Calculo de chapa por area"));
                }
            } else if (UnidadeMetroQuadrado(p.Unidade)) {
                Quantidade = Largura * Comprimento / 1000000;
            }
        }
        Quantidade = Arredonda(Quantidade, 6);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaChapaArea"));
    }
}

namespace {

// Bars by weight (formats 3 and 4): the weight is given, the quantity follows the unit.
void QuantidadePerfil(const Produto& p, double Comprimento, double Peso, int casasPeca, double& Quantidade)
{
    if (UnidadePeso(p.Unidade))
        Quantidade = Peso;
    else if (UnidadeMetro(p.Unidade))
        Quantidade = Arredonda(Comprimento / 1000, 3);
    else if (UnidadePeca(p.Unidade) && p.Comprimento > 0)
        Quantidade = Arredonda(Comprimento / p.Comprimento, casasPeca);
}

} // namespace

void CalculaPerfilDiametroPeso(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Peso,
                               double& Quantidade)
{
    try {
        const Produto p = LeProduto(ctx, Codigo);
        if (!p.achado || p.Formato != 3)
            return;
        Peso = Arredonda(CalculaPesoTubo(p.Diametro2, p.Diametro1, p.Coeficiente, Comprimento), 3);
        QuantidadePerfil(p, Comprimento, Peso, 6, Quantidade);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaPerfilDiametroPeso"));
    }
}

void CalculaPerfilPeso(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Peso,
                       double& Quantidade)
{
    try {
        const Produto p = LeProduto(ctx, Codigo);
        if (!p.achado || p.Formato != 4)
            return;
        Peso = Arredonda(CalculaPesoComprimento(Comprimento, p.Coeficiente), 3);
        QuantidadePerfil(p, Comprimento, Peso, 3, Quantidade);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CalculaPerfilPeso"));
    }
}

} // namespace ModuloFormatoCalculo
