// The VBScript interpreter: formulas of seven values evaluated for many rows, script loops, a
// row-style script over a grid's rows, a class-based hook script run many times and procedures
// calling themselves 1,000 levels deep.
#include "core/base/vbscript/FormulaVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/base/vbscript/ObjetoVB.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QString kFormula = QStringLiteral(
    "((((((V1 / 2) ^ 2) * V3) - (((V2 / 2) ^ 2) * V3)) * (4 * Atn(1))) * V4) / 1000000 "
    "+ V5 * V6 - V7");
const QStringList kNomes = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
constexpr int kAvaliacoes = 100000;

// 100,000 evaluations of the compiled formula, each with new values.
void BM_Formula100k(benchmark::State& estado)
{
    FormulaVB f(kFormula, kNomes);
    std::vector<ValorVB> v(7);
    double soma = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kAvaliacoes; ++i) {
            v[0] = ValorVB::Numero(50 + i % 7);
            v[1] = ValorVB::Numero(40);
            v[2] = ValorVB::Numero(1000 + i);
            v[3] = ValorVB::Real(7.85);
            v[4] = ValorVB::Real(i * 0.5);
            v[5] = ValorVB::Numero(3);
            v[6] = ValorVB::Numero(i % 11);
            const ResultadoVB r = f.Avalia(v);
            if (!r.Ok())
                estado.SkipWithError("erro na fórmula");
            soma += r.Valor.real();
        }
    }
    benchmark::DoNotOptimize(soma);
}
BENCHMARK(BM_Formula100k)->Unit(benchmark::kMillisecond);

// The same 100,000 evaluations when each value is substituted into the text and the text
// compiled again, as the formula engine's script-facing evaluation does.
void BM_FormulaTexto100k(benchmark::State& estado)
{
    InterpretadorVB vb;
    double soma = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kAvaliacoes; ++i) {
            QString t = kFormula;
            t.replace(QLatin1String("V1"), QString::number(50 + i % 7));
            t.replace(QLatin1String("V2"), QStringLiteral("40"));
            t.replace(QLatin1String("V3"), QString::number(1000 + i));
            t.replace(QLatin1String("V4"), QStringLiteral("7.85"));
            t.replace(QLatin1String("V5"), QString::number(i * 0.5));
            t.replace(QLatin1String("V6"), QStringLiteral("3"));
            t.replace(QLatin1String("V7"), QString::number(i % 11));
            const ResultadoVB r = vb.Avalia(t);
            if (!r.Ok())
                estado.SkipWithError("erro na fórmula");
            soma += r.Valor.ParaDouble();
        }
    }
    benchmark::DoNotOptimize(soma);
}
BENCHMARK(BM_FormulaTexto100k)->Unit(benchmark::kMillisecond);

// A loop of 1,000,000 turns of one addition and one comparison, in both loop forms.
void BM_Laco1M(benchmark::State& estado, const char* codigo)
{
    InterpretadorVB vb;
    vb.TimeOut = 180000; // the host's default time-out is on during hook runs
    for (auto _ : estado) {
        const ResultadoVB r = vb.Executa(QString::fromLatin1(codigo));
        if (!r.Ok() || vb.Variavel("i").ParaLong() != 1000000)
            estado.SkipWithError("erro no laço");
    }
}
BENCHMARK_CAPTURE(BM_Laco1M, DoWhile, "i = 0\nDo While i < 1000000\n  i = i + 1\nLoop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Laco1M, ForIf, "s = 0\nFor i = 1 To 1000000\n  s = s + i\n  If s < 0 Then s = 0\nNext\ni = i - 1")
    ->Unit(benchmark::kMillisecond);

// ---- A row-style script over 10,000 rows, as the query grid runs it ------------------------------
// The grid's objects, reduced to what the script reaches: the row's style, the row number and the
// columns of generated rows.
struct Linha {
    QString situacao;
    double saldo;
};

class EstiloBench : public ObjetoVB {
public:
    qint64 frente = -1, fundo = -1;
    bool negrito = false;
    QString NomeTipo() const override { return QStringLiteral("RowStyle"); }
    ValorVB Chama(InterpretadorVB&, const QString&, std::vector<ValorVB>&) override { return ValorVB(); }
    void Atribui(InterpretadorVB&, const QString& nome, std::vector<ValorVB>&, const ValorVB& v) override
    {
        if (nome.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0)
            frente = v.EhEmpty() ? 0 : v.ParaLong();
        else if (nome.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0)
            fundo = v.ParaLong();
        else
            negrito = v.ParaBool();
    }
};

class MarcadorBench : public ObjetoVB {
public:
    int linha = 0;
    QString NomeTipo() const override { return QStringLiteral("Bookmark"); }
    ValorVB Chama(InterpretadorVB&, const QString&, std::vector<ValorVB>&) override
    {
        return ValorVB::Longo(linha + 1);
    }
};

class ColunaBench : public ObjetoVB {
public:
    ColunaBench(const std::vector<Linha>& linhas, int coluna) : m_linhas(linhas), m_coluna(coluna) {}
    QString NomeTipo() const override { return QStringLiteral("Column"); }
    ValorVB Chama(InterpretadorVB& vb, const QString&, std::vector<ValorVB>& args) override
    {
        const Linha& l = m_linhas[static_cast<size_t>(vb.Simples(args.at(0)).ParaLong() - 1)];
        return m_coluna == 0 ? ValorVB::Texto(l.situacao) : ValorVB::Real(l.saldo);
    }

private:
    const std::vector<Linha>& m_linhas;
    int m_coluna;
};

class GradeBench : public ObjetoVB {
public:
    explicit GradeBench(const std::vector<Linha>& linhas)
        : m_colunas{std::make_shared<ColunaBench>(linhas, 0), std::make_shared<ColunaBench>(linhas, 1)}
    {}
    QString NomeTipo() const override { return QStringLiteral("TDBGrid"); }
    ValorVB Chama(InterpretadorVB& vb, const QString&, std::vector<ValorVB>& args) override
    {
        const QString nome = vb.Simples(args.at(0)).ParaTexto();
        return ValorVB::Objeto(m_colunas[nome.compare(QLatin1String("Situacao"), Qt::CaseInsensitive) == 0 ? 0 : 1]);
    }

private:
    std::shared_ptr<ObjetoVB> m_colunas[2];
};

constexpr int kLinhas = 10000;

void BM_EstiloLinha10k(benchmark::State& estado)
{
    std::vector<Linha> linhas;
    for (int i = 0; i < kLinhas; ++i)
        linhas.push_back({i % 7 == 0 ? QStringLiteral("Atrasado") : QStringLiteral("Em dia"), (i % 5) - 1.5});
    InterpretadorVB vb;
    vb.TimeOut = 180000;
    auto estilo = std::make_shared<EstiloBench>();
    auto marcador = std::make_shared<MarcadorBench>();
    vb.AdicionaObjeto(QStringLiteral("RowStyle"), estilo);
    vb.AdicionaObjeto(QStringLiteral("Bookmark"), marcador);
    vb.AdicionaObjeto(QStringLiteral("DbGridVis"), std::make_shared<GradeBench>(linhas));
    // Wrapped in a procedure and compiled once, as the grid does with the query's script.
    const ResultadoVB c = vb.Executa(
        QStringLiteral("Sub vk_EstiloLinha()\n"
                       "If DbGridVis.Columns(\"Situacao\").CellValue(Bookmark(1)) = \"Atrasado\" Then\n"
                       "  RowStyle.ForeColor = vbRed\n"
                       "  RowStyle.Bold = True\n"
                       "ElseIf DbGridVis.Columns(\"Saldo\").CellValue(Bookmark(1)) < 0 Then\n"
                       "  RowStyle.BackColor = 65535\n"
                       "End If\n"
                       "End Sub\n"));
    auto e = vb.Compila(QStringLiteral("vk_EstiloLinha()"));
    if (!c.Ok() || !e) {
        estado.SkipWithError("erro no estilo");
        return;
    }
    qint64 vermelhas = 0;
    for (auto _ : estado) {
        for (int i = 0; i < kLinhas; ++i) {
            marcador->linha = i;
            estilo->frente = -1;
            if (!vb.Avalia(*e).Ok())
                estado.SkipWithError("erro no estilo");
            vermelhas += estilo->frente >= 0;
        }
    }
    benchmark::DoNotOptimize(vermelhas);
}
BENCHMARK(BM_EstiloLinha10k)->Unit(benchmark::kMillisecond);

// ---- A hook script built on a class, parsed once and run 10,000 times -------------------------
// Thirty lines in the way users write hooks: a class with properties, a method, initialise and
// terminate, used by the procedure the hook runs; the answer goes back in a global.
const char* const kGancho = "Class Peca\n"                                                                 // 1
                            "  Private m_larg, m_comp, m_esp\n"                                            // 2
                            "  Public Descricao\n"                                                         // 3
                            "  Private Sub Class_Initialize\n"                                             // 4
                            "    m_esp = 1 : Descricao = \"\"\n"                                           // 5
                            "  End Sub\n"                                                                  // 6
                            "  Private Sub Class_Terminate\n"                                              // 7
                            "    Contador = Contador + 1\n"                                                // 8
                            "  End Sub\n"                                                                  // 9
                            "  Public Property Let Largura(v) : m_larg = v : End Property\n"               // 10
                            "  Public Property Get Largura : Largura = m_larg : End Property\n"            // 11
                            "  Public Property Let Comprimento(v)\n"                                       // 12
                            "    If v < 0 Then Err.Raise 5\n"                                              // 13
                            "    m_comp = v\n"                                                             // 14
                            "  End Property\n"                                                             // 15
                            "  Public Property Let Espessura(v) : m_esp = v : End Property\n"              // 16
                            "  Public Function Peso(densidade)\n"                                          // 17
                            "    Peso = Round(m_larg * m_comp * m_esp * densidade / 1000000, 3)\n"         // 18
                            "  End Function\n"                                                             // 19
                            "End Class\n"                                                                  // 20
                            "Dim Contador, Resposta\n"                                                     // 21
                            "Sub Gancho(larg, comp, esp)\n"                                                // 22
                            "  Dim p\n"                                                                    // 23
                            "  Set p = New Peca\n"                                                         // 24
                            "  p.Largura = larg : p.Comprimento = comp : p.Espessura = esp\n"              // 25
                            "  p.Descricao = \"Chapa \" & p.Largura & \"x\" & comp\n"                      // 26
                            "  If p.Peso(7.85) > 10 Then Resposta = \"pesada\" Else Resposta = \"leve\"\n" // 27
                            "  Resposta = Resposta & \" \" & FormatNumber(p.Peso(7.85), 3)\n"              // 28
                            "  Set p = Nothing\n"                                                          // 29
                            "End Sub\n";                                                                   // 30
constexpr int kExecucoes = 10000;

void BM_GanchoClasse10k(benchmark::State& estado)
{
    InterpretadorVB vb;
    vb.TimeOut = 180000;
    const ResultadoVB c = vb.Executa(QString::fromLatin1(kGancho));
    auto e = vb.Compila(QStringLiteral("Gancho(L, C, E)"));
    if (!c.Ok() || !e) {
        estado.SkipWithError("erro no gancho (classes não compilam)");
        return;
    }
    ValorVB& l = vb.Global(QStringLiteral("L"));
    ValorVB& comp = vb.Global(QStringLiteral("C"));
    ValorVB& esp = vb.Global(QStringLiteral("E"));
    for (auto _ : estado) {
        for (int i = 0; i < kExecucoes; ++i) {
            l = ValorVB::Numero(1000 + i % 100);
            comp = ValorVB::Numero(2000);
            esp = ValorVB::Real(1.5 + i % 3);
            if (!vb.Avalia(*e).Ok())
                estado.SkipWithError("erro no gancho");
        }
    }
    if (vb.Variavel(QStringLiteral("Contador")).ParaLong() < kExecucoes)
        estado.SkipWithError("Class_Terminate não rodou");
}
BENCHMARK(BM_GanchoClasse10k)->Unit(benchmark::kMillisecond);

// ---- Recursion to a depth of 1,000 ----------------------------------------------------------------
// A Function by value and a Sub by reference calling themselves 1,000 levels deep; one iteration
// is one walk down and back.
void BM_Recursao1000(benchmark::State& estado, const char* chamada)
{
    InterpretadorVB vb;
    vb.TimeOut = 180000;
    const ResultadoVB c = vb.Executa(QStringLiteral("Function Soma(ByVal n)\n"
                                                    "  If n = 0 Then Soma = 0 Else Soma = n + Soma(n - 1)\n"
                                                    "End Function\n"
                                                    "Sub Desce(ByRef n)\n"
                                                    "  If n > 0 Then\n"
                                                    "    n = n - 1\n"
                                                    "    Desce n\n"
                                                    "  End If\n"
                                                    "End Sub\n"));
    auto e = vb.Compila(QString::fromLatin1(chamada));
    if (!c.Ok() || !e) {
        estado.SkipWithError("erro na recursão");
        return;
    }
    ValorVB& k = vb.Global(QStringLiteral("K"));
    for (auto _ : estado) {
        k = ValorVB::Numero(1000);
        const ResultadoVB r = vb.Avalia(*e);
        if (!r.Ok())
            estado.SkipWithError("a recursão parou antes da profundidade 1.000");
    }
}
BENCHMARK_CAPTURE(BM_Recursao1000, FunctionPorValor, "Soma(1000)")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Recursao1000, SubPorReferencia, "Desce(K)")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
