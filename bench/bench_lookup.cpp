// The lookup control and its search dialog over a table of 200,000 items on the local server:
// the dialog's first rows (with the 100-row limit, without it, and with a keyword in any part of
// the description), and one keystroke of type-ahead in the description box (the completion query,
// then the exact lookup of the completed text and the showing of the record).
#include "bench/AmbienteBenchmark.h"
#include "core/dados/DBFunc.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/FrmLocalizar.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_lookup");
constexpr int kItens = 200000;
const QString kSql = QStringLiteral(
    "Select codigo, descricao, unidade, preco from tb_item where ativo = 1 order by descricao");

bool Prepara(AmbienteBenchmark& ambiente, QString* erro)
{
    if (!ambiente.PreparaBanco(kBanco, erro))
        return false;
    // Descriptions of two words (an 8-letter code and a number), so prefixes of one to several
    // letters match from thousands of rows down to one.
    const QString dados[] = {
        QStringLiteral("CREATE TABLE tb_item (codigo integer PRIMARY KEY, descricao citext, unidade citext, "
                       "preco numeric(19,4), ativo smallint)"),
        QStringLiteral("INSERT INTO tb_item SELECT g, translate(upper(substr(md5(g::text), 1, 8)), '0123456789', "
                       "'GHIJKLMNOP') || ' ' || g, 'PC', g % 1000, (g % 50 <> 0)::int FROM generate_series(1, %1) g")
            .arg(kItens),
        QStringLiteral("CREATE INDEX ix_tb_item_descricao ON tb_item (descricao)"),
        QStringLiteral(
            "CREATE TABLE CtrlText (Aplicativo integer NOT NULL, Tela citext NOT NULL, CtrlText citext NOT NULL, "
            "ConsultaSQL citext NOT NULL, ColunasRotulo citext NOT NULL, ColunasLargura citext NOT NULL)"),
        QStringLiteral("VACUUM ANALYZE tb_item"),
    };
    return ambiente.Sql(dados, erro);
}

struct Host {
    QWidget form;
    CtrlText* ctrl = nullptr;
    Host()
    {
        form.setObjectName(QStringLiteral("FrmBench"));
        auto* l = new QVBoxLayout(&form);
        ctrl = new CtrlText(g_ambiente->Contexto(), &form, QStringLiteral("CtrlItem"));
        l->addWidget(ctrl);
        ctrl->Abre(kSql, &g_ambiente->Db(), QStringLiteral("codigo"), QStringLiteral("descricao"),
                   QStringLiteral("descricao"));
        form.show();
    }
};

// Opening the dialog as the lookup does, up to its first rows bound to the grid.
void BM_LocalizarPrimeirasLinhas(benchmark::State& state)
{
    Host h;
    const bool limite = state.range(0) == 1;
    const bool palavra = state.range(0) == 2;
    int linhas = 0, total = 0;
    for (auto _ : state) {
        auto inicio = std::chrono::steady_clock::now();
        FrmLocalizar f(g_ambiente->Contexto());
        f.Abre(h.ctrl, QStringLiteral("Localizar"), &g_ambiente->Db(), kSql, h.ctrl->Campos()->Campos(),
               h.ctrl->Colunas(), QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("descricao"),
               QString(), QString(), QString(), QString(), QString(), palavra ? 7 : 6, 0, false, limite);
        if (palavra) {
            inicio = std::chrono::steady_clock::now(); // the keyword's own load
            f.PalavraChave()->setText(QStringLiteral("ABC"));
        }
        linhas = f.Rst()->rowCount();
        total = f.Rst()->Total();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (linhas == 0) {
            state.SkipWithError("nenhuma linha");
            break;
        }
    }
    state.counters["linhas"] = linhas;
    state.counters["total"] = total;
    state.SetLabel(limite ? "Max. 100 Linhas" : palavra ? "sem limite, 'Em qualquer parte' ABC" : "sem limite");
}
BENCHMARK(BM_LocalizarPrimeirasLinhas)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

// One key typed into the empty description box: completion, exact lookup, record shown.
void BM_AutoAchaTecla(benchmark::State& state)
{
    Host h;
    auto* caixa = h.ctrl->findChild<QLineEdit*>(QStringLiteral("Text2"));
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOP");
    int i = 0, completados = 0;
    for (auto _ : state) {
        {
            QSignalBlocker b(caixa);
            caixa->clear();
        }
        const QString c = letras.mid(i++ % letras.size(), 1);
        const auto inicio = std::chrono::steady_clock::now();
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key(c.at(0).unicode()), c, Qt::NoModifier);
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        completados += caixa->text().size() > 1 && !h.ctrl->Codigo().isEmpty();
    }
    state.counters["completados"] = completados;
}
BENCHMARK(BM_AutoAchaTecla)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, Prepara);
}
