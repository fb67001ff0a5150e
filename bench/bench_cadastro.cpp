// The carriers register (a form built from its tables on the record-form engine) over 100,000
// carriers on the local server: opening the form (lookups, engine set-up, first record shown),
// and each move a clerk makes: first, previous, next, last (the page keys) and going to a code
// (the list and the drill-down). The database is upgraded to the last schema step once, before
// the timed runs; each move reads the key by its row number and then the whole row. Then a
// master with 1,000 detail rows: opening it, and saving it after one changed cell.
#include "bench/AmbienteBenchmark.h"
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "masterdata/FrmTrans.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;
std::unique_ptr<BancoDados> g_banco;
const QString kBanco = QStringLiteral("bench_cadastro");
constexpr int kLinhas = AmbienteBenchmark::kLinhas;
constexpr int kDetalhes = 1000;

// A master with one detail grid, as a register built from its tables declares it.
class FrmMestreDetalhe : public FormularioCadastro {
public:
    explicit FrmMestreDetalhe(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = QStringLiteral("FrmMestreDetalhe");
        d.titulo = QStringLiteral("Mestre e itens");
        d.controles = {
            {"Text(0)", "Codigo", "Código:", "N", 10, CaixaCodigo | Desabilitado},
            {"Text(1)", "Nome", "Nome:", "T", 40},
        };
        d.abas = {{"TabItens", "Itens"}};
        d.detalhes = {{.nome = "GrdItens",
                       .tabela = "BenchItem",
                       .chaves = {{"Mestre", "Codigo"}},
                       .chaveLinha = "Auto",
                       .colunas = {ClsColuna("Descricao", "Descrição", 2400),
                                   ClsColuna("Qtd", "Quantidade", 1200).ComFormato("#,##0.00"),
                                   ClsColuna("Ativo", "Ativo", 600).ComoMarca()},
                       .ordem = "Auto",
                       .aba = "TabItens"}};
        d.interfaces = {"", {}, {0, "BenchMestre", "Codigo", 1, "", "Codigo", ""}};
        return d;
    }
};

bool Prepara(QString* erro)
{
    if (!g_ambiente->IniciaServidor(erro) || !g_ambiente->CriaBanco(kBanco, erro)
        || !g_ambiente->CriaBanco(AmbienteBenchmark::Auxiliar(kBanco), erro))
        return false;
    ContextoSistema& ctx = g_ambiente->Contexto();
    QDir().mkpath(ctx.Caminho(QStringLiteral("Util")));
    const QString ini = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    const QString secao = QStringLiteral("Conexao");
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Servidor"), g_ambiente->Servidor());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Banco"), kBanco);
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Usuario"), g_ambiente->Superusuario());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Senha"), g_ambiente->Senha());
    g_banco = std::make_unique<BancoDados>(ctx);
    g_banco->EscolheConexao = [] { return QString(); };
    if (!g_banco->InicializaBanco()) {
        *erro = QStringLiteral("A atualização inicial do banco falhou.");
        return false;
    }
    DBFunc* db = g_banco->Principal();
    ctx.DBPrincipal = db;
    ctx.IdUsuario = 1;
    ctx.NomeUsuario = QStringLiteral("BENCH");
    // Names of two words (a code of 8 letters and the number), a city on every row, so the order
    // by name is not the order of the keys.
    const QString dados[] = {
        QStringLiteral("SET statement_timeout = 0"),
        QStringLiteral("INSERT INTO cadmunnfe (NomeCidade, SiglaUF) SELECT 'CIDADE ' || g, 'SP' FROM "
                       "generate_series(1, 50) g"),
        QStringLiteral("INSERT INTO CadTrans (TransCodigo, TransNome, TransEndereco, TransCidade, TransEstado, "
                       "TransFone, TransContato) SELECT g, translate(upper(substr(md5(g::text), 1, 8)), '0123456789', "
                       "'GHIJKLMNOP') || ' ' || g, 'RUA ' || g, 'CIDADE ' || (g % 50 + 1), 'SP', '(11) 5555-0000', "
                       "'CONTATO' FROM generate_series(1, %1) g")
            .arg(kLinhas),
        QStringLiteral("VACUUM ANALYZE CadTrans"),
        QStringLiteral("CREATE TABLE BenchMestre (Codigo integer PRIMARY KEY, Nome citext)"),
        QStringLiteral("CREATE TABLE BenchItem (Auto serial PRIMARY KEY, Mestre integer NOT NULL, Descricao citext, "
                       "Qtd numeric(12,2), Ativo smallint)"),
        QStringLiteral("CREATE INDEX BenchItem_Mestre ON BenchItem (Mestre)"),
        QStringLiteral("INSERT INTO BenchMestre VALUES (1, 'MESTRE')"),
        QStringLiteral("INSERT INTO BenchItem (Mestre, Descricao, Qtd, Ativo) SELECT 1, 'ITEM ' || g, g, 1 FROM "
                       "generate_series(1, %1) g")
            .arg(kDetalhes),
        QStringLiteral("VACUUM ANALYZE BenchItem"),
    };
    for (const QString& sql : dados)
        if (!db->ExecutaInstrucao(sql).Ok()) {
            *erro = sql.left(200);
            return false;
        }
    return true;
}

DBFunc& Db()
{
    return *g_banco->Principal();
}

// Opening: the form built from its tables, its lookups opened, the engine set up and the first
// record shown.
void BM_AbreFormulario(benchmark::State& state)
{
    QString primeiro;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmTrans>(g_ambiente->Contexto());
        frm->show();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        primeiro = frm->Text(1)->text();
        if (primeiro.isEmpty()) {
            state.SkipWithError("o primeiro registro não foi mostrado");
            break;
        }
    }
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
    state.SetLabel(primeiro.toStdString());
}
BENCHMARK(BM_AbreFormulario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// One move by the keys of the form: 0 first (Ctrl+Page Up), 1 previous (Page Up), 2 next
// (Page Down), 3 last (Ctrl+Page Down), each from a record in the middle of the set; 4 going to a
// random code (Cadastro.Codigo, as the list and the drill-down do).
void BM_Movimento(benchmark::State& state)
{
    const int modo = static_cast<int>(state.range(0));
    FrmTrans frm(g_ambiente->Contexto());
    frm.show();
    ClsCadastro& cad = frm.Cadastro();
    QLineEdit* caixa = frm.Text(1);
    std::mt19937 gerador(42);
    std::uniform_int_distribution<int> chave(1, kLinhas);
    const QString meio = Db().ConsultaValor(
                                 QStringLiteral("SELECT TransCodigo FROM (SELECT TransCodigo, ROW_NUMBER() "
                                                "OVER (ORDER BY TransNome) AS l FROM CadTrans) a WHERE l = ?"),
                                 {kLinhas / 2})
                             .Valor()
                             .toString();
    int erros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (modo != 4)
            cad.setCodigo(meio);
        const QString antes = cad.Codigo();
        const QString destino = QString::number(chave(gerador));
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        switch (modo) {
        case 0: QTest::keyClick(caixa, Qt::Key_PageUp, Qt::ControlModifier); break;
        case 1: QTest::keyClick(caixa, Qt::Key_PageUp); break;
        case 2: QTest::keyClick(caixa, Qt::Key_PageDown); break;
        case 3: QTest::keyClick(caixa, Qt::Key_PageDown, Qt::ControlModifier); break;
        default: cad.setCodigo(destino); break;
        }
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        erros += modo == 4 ? cad.Codigo() != destino : cad.Codigo() == antes;
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
    static const char* const nomes[] = {"primeiro", "anterior", "próximo", "último", "ir ao código"};
    state.SetLabel(nomes[modo]);
}
BENCHMARK(BM_Movimento)
    ->DenseRange(0, 4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(3);

// The master with its 1,000 rows: the form built, the record and every row read and shown.
void BM_AbreMestreDetalhe(benchmark::State& state)
{
    int linhas = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        auto frm = std::make_unique<FrmMestreDetalhe>(g_ambiente->Contexto());
        frm->show();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        linhas = frm->Detalhe(QStringLiteral("GrdItens"))->Linhas();
    }
    if (linhas != kDetalhes)
        state.SkipWithError("as linhas do detalhe não foram lidas");
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_AbreMestreDetalhe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// One cell of one row changed, then saved: the change log's header and row, the row's update, the
// record and its rows read again.
void BM_GravaCelulaDetalhe(benchmark::State& state)
{
    FrmMestreDetalhe frm(g_ambiente->Contexto());
    frm.show();
    DetalheCadastro& itens = *frm.Detalhe(QStringLiteral("GrdItens"));
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> linha(0, kDetalhes - 1);
    int erros = 0;
    // Each repetition builds the form again over the rows the one before saved: the values go on
    // from there, so every save changes the cell.
    static double valor = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        const int l = linha(gerador);
        valor += 1;
        itens.DefineValor(l, QStringLiteral("Qtd"), QVariant(valor));
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const bool gravou = frm.Cadastro().Adiciona();
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        erros += !gravou || itens.Valor(l, QStringLiteral("Qtd")).toDouble() != valor;
    }
    state.counters["erros"] = erros;
    if (g_ambiente->Caixas() > 0)
        state.SkipWithError("o formulário mostrou mensagens");
}
BENCHMARK(BM_GravaCelulaDetalhe)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    const int r = AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, [](AmbienteBenchmark&, QString* erro) {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        static QTemporaryDir configuracao;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
        return Prepara(erro);
    });
    g_banco.reset();
    return r;
}
