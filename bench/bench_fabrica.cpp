// The main road over a shop of 1, 2 and 4 years (testkit/GeradorFabrica), the sizes side by side:
// each case runs once per size on that size's database. Before the cases every database is
// made from one upgraded and keyed pair (every subsystem registered) and generated; how long that
// took and how big each database is are the counters of BM_Banco. BENCH_ANOS lists the sizes
// ("1,2,4"), BENCH_FRACAO the part of a full year each year holds (1).
#include "bench/AmbienteBenchmark.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/grade/ModeloPaginado.h"
#include "registro/RegistroSubsistemas.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/FrmFabrica.h"
#include "serviceorders/telas/FrmOS.h"
#include "stock/ModuloQuarlen.h"
#include "stock/telas/FrmMovEst.h"
#include "testkit/GeradorFabrica.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;

struct Tamanho {
    GeradorFabrica::Resultado gerado;
    std::vector<ModuloAgruSeq::OrdemLote> abertas;
    qint32 ordemMeio = 0;
};
std::map<int, Tamanho> g_tamanhos;
int g_atual = 0;

QString Banco(int anos)
{
    return QStringLiteral("fabrica_%1").arg(anos);
}

std::vector<int> Anos()
{
    std::vector<int> r;
    const QString lista = qEnvironmentVariable("BENCH_ANOS", QStringLiteral("1,2,4"));
    for (const QString& a : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.push_back(a.trimmed().toInt());
    return r;
}

double Fracao()
{
    bool ok = false;
    const double f = qEnvironmentVariable("BENCH_FRACAO").toDouble(&ok);
    return ok && f > 0 ? f : 1.0;
}

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    static QTemporaryDir configuracao;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    RegistraSubsistemas(a.Contexto());
    if (!a.PreparaBancoAtualizado(QStringLiteral("fabrica_modelo"), erro))
        return false;
    a.FechaDb();
    for (int anos : Anos()) {
        if (!a.CopiaPar(QStringLiteral("fabrica_modelo"), Banco(anos), erro) || !a.UsaBanco(Banco(anos), erro))
            return false;
        Tamanho& t = g_tamanhos[anos];
        GeradorFabrica::Opcoes o;
        o.anos = anos;
        o.fracao = Fracao();
        try {
            t.gerado = GeradorFabrica::Gera(a.Db(), o);
        } catch (...) {
            *erro = QStringLiteral("Geração de %1 anos: ").arg(anos) + ErroDeExcecao(std::current_exception()).Descricao;
            return false;
        }
        std::fprintf(stderr, "%d anos: %.1f s, %.0f MB\n", anos, t.gerado.segundos, t.gerado.megabytes);
        for (const auto& [texto, s] : t.gerado.etapas)
            if (s >= 1)
                std::fprintf(stderr, "  %7.1f s  %s\n", s, qPrintable(texto));
        for (const auto& linha : a.Db().ConsultaLinhas(
                 QStringLiteral("SELECT nrserv, dtentr FROM cados WHERE situacao IN (0, 1)"
                                " ORDER BY situacao DESC, dtentr, nrserv")))
            t.abertas.push_back({linha[0].toInt(), linha[1].toDateTime()});
        t.ordemMeio = t.gerado.ultimaOS / 2;
        a.FechaDb();
    }
    if (!a.UsaBanco(Banco(Anos().front()), erro))
        return false;
    g_atual = Anos().front();
    a.EntraComoFabricante();
    return true;
}

// The case's size: its database becomes the context's main one (the parameters read again).
bool Usa(benchmark::State& state)
{
    const int anos = int(state.range(0));
    if (!g_tamanhos.count(anos)) {
        state.SkipWithError("tamanho não gerado");
        return false;
    }
    if (anos != g_atual) {
        QString erro;
        if (!g_ambiente->UsaBanco(Banco(anos), &erro)) {
            state.SkipWithError(qPrintable(erro));
            return false;
        }
        g_ambiente->EntraComoFabricante();
        EsqueceParametros();
        g_atual = anos;
    }
    return true;
}

Tamanho& Atual()
{
    return g_tamanhos[g_atual];
}

// The server's CPU a call beside the wall time, and a failure for every box shown.
class Medida {
public:
    explicit Medida(benchmark::State& state) : m_state(state), m_cpu(g_ambiente->CpuServidor()), m_caixas(g_ambiente->Caixas()) {}
    ~Medida()
    {
        m_state.counters["cpu_servidor_ms"] =
            benchmark::Counter((g_ambiente->CpuServidor() - m_cpu) * 1000.0, benchmark::Counter::kAvgIterations);
        if (g_ambiente->Caixas() != m_caixas)
            m_state.SkipWithError("a tela mostrou mensagens");
    }
    Medida(const Medida&) = delete;
    Medida& operator=(const Medida&) = delete;

private:
    benchmark::State& m_state;
    double m_cpu;
    int m_caixas;
};

void Tamanhos(benchmark::internal::Benchmark* b)
{
    for (int anos : Anos())
        b->Arg(anos);
    b->ArgName("anos")->Unit(benchmark::kMillisecond);
}

// The generation of the size and its database: nothing timed, the figures as counters.
void BM_Banco(benchmark::State& state)
{
    if (!Usa(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_atual);
    const auto& g = Atual().gerado;
    state.counters["geracao_s"] = g.segundos;
    state.counters["banco_mb"] = g.megabytes;
    for (const char* t : {"cados", "cadpos", "cadseq", "cadexe", "cadmovest", "cadalt"})
        state.counters[t] = double(g.linhas.at(QString::fromLatin1(t)));
    state.counters["os_abertas"] = double(Atual().abertas.size());
}
BENCHMARK(BM_Banco)->Apply(Tamanhos)->Iterations(1);

// One booking out of the most moved raw material through the stock module, one transaction each.
void BM_MovimentaEstoque(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ModuloQuarlen::MovimentoEstoque m;
    m.Produto = Atual().gerado.materialMaisMovido;
    m.Quant = 1;
    m.Entrada = false;
    m.TipoMov = QStringLiteral("BENCH");
    m.Empresa = 1;
    m.IdLocal = 1;
    m.Usu = QStringLiteral("BENCH");
    const qint64 antes = g_ambiente->Db().ConsultaValor(QStringLiteral("SELECT count(*) FROM cadmovest WHERE produto = ?"),
                                                         {m.Produto})
                             .ValorOuLanca()
                             .toLongLong();
    Medida medida(state);
    for (auto _ : state)
        ModuloQuarlen::MovimentaEstoque(g_ambiente->Contexto(), m);
    state.counters["movimentos"] = double(antes);
    state.SetLabel(qPrintable(m.Produto));
}
BENCHMARK(BM_MovimentaEstoque)->Apply(Tamanhos)->Iterations(30)->Repetitions(3);

// The stock card of that material, opened up to its first rows.
void BM_CartaoEstoque(benchmark::State& state)
{
    if (!Usa(state))
        return;
    Medida medida(state);
    for (auto _ : state) {
        FrmMovEst cartao(g_ambiente->Contexto());
        cartao.setCodPro(Atual().gerado.materialMaisMovido);
        benchmark::DoNotOptimize(cartao.ModeloEntradas()->rowCount());
    }
}
BENCHMARK(BM_CartaoEstoque)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The service-order editor built and shown on its first order.
void BM_AbreEditorOS(benchmark::State& state)
{
    if (!Usa(state))
        return;
    Medida medida(state);
    for (auto _ : state) {
        auto frm = std::make_unique<FrmOS>(g_ambiente->Contexto());
        frm->show();
        QApplication::processEvents();
        if (frm->Cadastro().Codigo().isEmpty()) {
            state.SkipWithError("o editor não mostrou uma O.S.");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbreEditorOS)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// One move to the next order and back, from an order in the middle of the years.
void BM_MoveEditorOS(benchmark::State& state)
{
    if (!Usa(state))
        return;
    FrmOS frm(g_ambiente->Contexto());
    frm.show();
    frm.Cadastro().setCodigo(QString::number(Atual().ordemMeio));
    QApplication::processEvents();
    int n = 0;
    Medida medida(state);
    for (auto _ : state) {
        const QString antes = frm.Cadastro().Codigo();
        frm.Cadastro().Form_KeyDown(n++ % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
        if (frm.Cadastro().Codigo() == antes) {
            state.SkipWithError("o editor não mudou de O.S.");
            break;
        }
    }
}
BENCHMARK(BM_MoveEditorOS)->Apply(Tamanhos)->Iterations(20)->Repetitions(3);

// The machine board's forced refresh over the 60 workstations.
void BM_QuadroFabrica(benchmark::State& state)
{
    if (!Usa(state))
        return;
    FrmFabrica form(g_ambiente->Contexto());
    form.resize(1000, 640);
    form.show();
    Medida medida(state);
    for (auto _ : state) {
        form.Atualiza(true);
        benchmark::DoNotOptimize(form.Postos().size());
    }
    state.counters["postos"] = double(form.Postos().size());
}
BENCHMARK(BM_QuadroFabrica)->Apply(Tamanhos)->Iterations(10)->Repetitions(3);

// The daily follow-up of the workstations over the last month of the years, drawn.
void BM_AcompanhamentoDiario(benchmark::State& state)
{
    if (!Usa(state))
        return;
    FrmAcoDiaPos form(g_ambiente->Contexto());
    form.resize(1000, 640);
    form.show();
    form.findChild<QLineEdit*>(QStringLiteral("Text_0"))->setText(QStringLiteral("01/11/2026"));
    form.findChild<QLineEdit*>(QStringLiteral("Text_1"))->setText(QStringLiteral("30/11/2026"));
    auto* grade = form.findChild<QTableView*>(QStringLiteral("Grade"));
    Medida medida(state);
    for (auto _ : state) {
        form.CmdVis_Click();
        benchmark::DoNotOptimize(grade->viewport()->grab());
    }
    state.counters["linhas"] = double(grade->model()->rowCount());
}
BENCHMARK(BM_AcompanhamentoDiario)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The backward scheduling of every open order, as the batch screen runs it.
void BM_ProgramacaoAbertas(benchmark::State& state)
{
    if (!Usa(state))
        return;
    Medida medida(state);
    for (auto _ : state)
        ModuloAgruSeq(g_ambiente->Contexto()).ReprogramaLote(Atual().abertas, true);
    state.counters["ordens"] = double(Atual().abertas.size());
}
BENCHMARK(BM_ProgramacaoAbertas)->Apply(Tamanhos)->Iterations(1)->Repetitions(3);

// What a start does before the login window on a database of that size: the pair opened, the
// schema and key counters read (nothing to upgrade).
void BM_VerificaAtualizacao(benchmark::State& state)
{
    if (!Usa(state))
        return;
    QString erro;
    Medida medida(state);
    for (auto _ : state) {
        auto motor = g_ambiente->AbreMotor(Banco(g_atual), &erro);
        if (!motor) {
            state.SkipWithError(qPrintable(erro));
            break;
        }
        motor->AtualizaEstrutura();
        motor->AtualizaChaves();
    }
}
BENCHMARK(BM_VerificaAtualizacao)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The program's peak resident memory over the whole run so far (last case).
void BM_MemoriaPico(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_atual);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["pico_mb"] = double(uso.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MemoriaPico)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {"--benchmark_counters_tabular=true"}, g_ambiente, Prepara,
                                              true);
}
