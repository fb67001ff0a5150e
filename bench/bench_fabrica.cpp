// The main road over a shop of 1, 2 and 4 years (testkit/GeradorFabrica), the sizes side by side:
// each case runs once per size on that size's database. Before the cases every database is
// made from one upgraded and keyed pair (every subsystem registered) and generated; how long that
// took and how big each database is are the counters of BM_Banco. BENCH_ANOS lists the sizes
// ("1,2,4"), BENCH_FRACAO the part of a full year each year holds (1). With BENCH_PASTA_CLUSTER
// the cluster and the generated shops stay in that folder, and a later run over the same
// generator and server objects copies them instead of generating again.
//
// The cases: stock booking and card, the registers (customers, raw materials, products,
// workstations) opened by name and moved, the editors on large documents added to the shop (a
// sheet of 300 lines, a quote and an internal order of 100, a service order of 200 positions),
// the lists and search dialogs with a filter typed, the lookup's search and type-ahead, the
// service-order editor, the machine board, the daily follow-up, backward scheduling of the open
// orders, position sheets to the PDF printer, the service orders of a 6-line internal order,
// concluding an order with its stock booking, the upgrade check and the whole login. Each
// figure carries the server's CPU a call and the machine's load.
#include "bench/AmbienteBenchmark.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "core/base/AberturaDesktop.h"
#include "core/base/ArquivoIni.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/SenhaUsuario.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/FrmSenha.h"
#include "core/telas/Principal.h"
#include "dbmaint/BancoDados.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/FrmLocalizar.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "registro/RegistroSubsistemas.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/chao/FrmAcoDiaPos.h"
#include "scheduling/chao/FrmFabrica.h"
#include "scheduling/folhas/IOrdemServico.h"
#include "scheduling/folhas/ListaPosicoes.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSGeraOS.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmOSListar.h"
#include "serviceorders/telas/FrmPos.h"
#include "serviceorders/telas/frmFiltroOs.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/FrmFiltroOrc.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "stock/ModuloQuarlen.h"
#include "stock/telas/FrmMovEst.h"
#include "testkit/GeradorFabrica.h"
#include "testkit/ServicosTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace {

AmbienteBenchmark* g_ambiente = nullptr;

struct Tamanho {
    GeradorFabrica::Resultado gerado;
    std::vector<ModuloAgruSeq::OrdemLote> abertas;
    qint32 ordemMeio = 0;
    // The documents added for the editors: a sheet of 300 lines, a quote and an internal order of
    // 100 lines, a service order of 200 positions; the matrix order and the internal order of 6
    // lines whose service orders are generated from it; orders in production to conclude.
    qint32 ficha300 = 0, orcamento100 = 0, pedido100 = 0, os200 = 0, matriz = 0, pedido6 = 0;
    std::vector<qint32> emProducao;
    size_t concluidas = 0;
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

// What the server objects of a database are (functions, views, triggers), hashed: a kept shop
// made over other objects is made again.
QString AssinaturaObjetos(DBFunc& db)
{
    return db
        .ConsultaValor(QStringLiteral(
            "SELECT md5(coalesce((SELECT string_agg(proname || ':' || md5(prosrc), ',' ORDER BY proname, md5(prosrc))"
            " FROM pg_proc WHERE pronamespace = 'public'::regnamespace), '')"
            " || coalesce((SELECT string_agg(viewname || ':' || md5(definition), ',' ORDER BY viewname) FROM pg_views"
            " WHERE schemaname = 'public'), '')"
            " || coalesce((SELECT string_agg(tgname || ':' || tgfoid::regproc::text, ',' ORDER BY tgname) FROM pg_trigger"
            " WHERE NOT tgisinternal), ''))"))
        .ValorOuLanca()
        .toString();
}

// One size: its shop generated on a copy of the upgraded pair, or, with BENCH_PASTA_CLUSTER, the
// one an earlier run kept ("fabrica_<n>_gerado", its comment naming the generator's options and
// texts and the server objects it was made over); the cases run on a copy of it, which a
// start-up's upgrade brings to this build's schema, keys and own catalogue, with the large
// documents of the editor cases added.
qint64 Numero(AmbienteBenchmark& a, const QString& sql)
{
    return a.Db().ConsultaValor(sql).ValorOuLanca().toLongLong();
}

// The documents of the editor cases, added to the generated shop as its own rows are (set-based,
// the same rows for the same shop): each a copy of a generated one made larger. And a clerk's
// login: a group with every right of the menu and a user of that group.
bool Documentos(AmbienteBenchmark& a, Tamanho& t, QString* erro)
{
    DBFunc& db = a.Db();
    try {
        const qint64 fichaOrigem = Numero(a, QStringLiteral("SELECT max(nrorc) / 2 FROM cadficha"));
        t.ficha300 = qint32(Numero(a, QStringLiteral("SELECT max(nrorc) + 1 FROM cadficha")));
        const qint64 orcOrigem = Numero(a, QStringLiteral("SELECT max(auto) FROM cadorctez"));
        t.orcamento100 = qint32(orcOrigem + 1);
        const qint64 pedOrigem = Numero(a, QStringLiteral("SELECT max(nrped) FROM cadped"));
        t.pedido100 = qint32(pedOrigem + 1);
        t.pedido6 = qint32(pedOrigem + 2);
        const qint64 ultimaOS = Numero(a, QStringLiteral("SELECT max(nrserv) FROM cados"));
        t.os200 = qint32(ultimaOS + 1);
        t.matriz = qint32(ultimaOS + 2);
        const qint32 osOrigem = t.gerado.ultimaOS / 2;
        const QVariantList ficha{t.ficha300, fichaOrigem};
        auto executa = [&db](const char* sql, const QVariantList& valores) {
            db.ExecutaInstrucao(QString::fromUtf8(sql), valores, false).ValorOuLanca();
        };
        // clang-format off
        executa("INSERT INTO cadficha (nrorc, data, cliente, desenho, denominacao, codpro, quant, valorneg, margem, aprovado,"
                " empresa, vendedor, tipo, codprazo, criadopor, grupoh)"
                " SELECT ?, data, cliente, desenho || '-300', denominacao || ' (300 linhas)', codpro, quant, valorneg,"
                " margem, aprovado, empresa, vendedor, tipo, codprazo, criadopor, grupoh FROM cadficha WHERE nrorc = ?", ficha);
        // the source's 20 lines fifteen times, the operations numbered on
        executa("INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par8, par10)"
                " SELECT ?, tipo, par1, par2, par3, par4, par5, par8, par10 + r * 5"
                " FROM caditemorc i CROSS JOIN generate_series(0, 14) r WHERE i.nrorc = ? ORDER BY r, i.auto", ficha);
        executa("UPDATE cadpartez SET ultficha = ?", {t.ficha300});
        executa("INSERT INTO cadorctez (auto, orcamento, revisao, atual, dataemissao, criadoem, criadopor, vendedor,"
                " responsavel, situacao, cliente, empresa, codpra, validade, descricao) OVERRIDING SYSTEM VALUE"
                " SELECT ?, (SELECT max(orcamento) + 1 FROM cadorctez), 0, 1, dataemissao, criadoem, criadopor, vendedor,"
                " responsavel, 1, cliente, empresa, codpra, validade, 'Orçamento de 100 itens' FROM cadorctez WHERE auto = ?",
                {t.orcamento100, orcOrigem});
        executa("INSERT INTO cadorctezitem (autoorctez, item, codpro, desenho, descricao, custo, qtd, qtdemaberto,"
                " qtdaprovada, vlrvenda, pericms, perpiscofins, percomissao, permargemprog, pernegociacao)"
                " SELECT ?, r * 10 + item, codpro, desenho, descricao, custo, qtd, qtd, 0, vlrvenda, pericms, perpiscofins,"
                " percomissao, permargemprog, pernegociacao FROM cadorctezitem CROSS JOIN generate_series(0, 9) r"
                " WHERE autoorctez = ? ORDER BY r, item", {t.orcamento100, orcOrigem});
        executa("SELECT setval(pg_get_serial_sequence('cadorctez', 'auto'), ?)", {t.orcamento100});
        executa("INSERT INTO cadped (nrped, codcli, dataemiss, praent, empresa, situacao, vendedor, numpedcli)"
                " SELECT ?, codcli, dataemiss, praent, empresa, 0, vendedor, 'PC-100' FROM cadped WHERE nrped = ?",
                {t.pedido100, pedOrigem});
        // the stock lines of the source, repeated up to 100
        executa("INSERT INTO cadpeditem (nrped, item, descricao, codpro, quant, valor, dataentr, qtdos, qtdlib, qtdfat,"
                " situacao)"
                " SELECT ?, row_number() OVER (ORDER BY r, item), descricao, codpro, quant, valor, dataentr, 0, 0, 0, 0"
                " FROM cadpeditem CROSS JOIN generate_series(0, 24) r WHERE nrped = ? AND item > 2 ORDER BY r, item",
                {t.pedido100, pedOrigem});
        // the service order of 200 positions: the product, 19 assemblies, ten parts each; three
        // operations a position and a material line each
        executa("INSERT INTO cados (nrserv, data, dtentr, cliente, interno, situacao, empresa, ordem, responsavel,"
                " qtdentregue, valororcado, valorprogramado, valorexecutado, imprimida)"
                " SELECT ?, data, dtentr, cliente, 'DES-200', 0, empresa, ordem, responsavel, 0, 0, 0, 0, 0"
                " FROM cados WHERE nrserv = ?", {t.os200, t.gerado.ultimaOS});
        executa("INSERT INTO cadpos (auto, nrserv, posicao, pai, quant, qtdunit, hierarquia, descricao, concluido, unidade,"
                " bruta, programado) OVERRIDING SYSTEM VALUE"
                " SELECT b + k, ?, b + k, CASE WHEN k = 0 THEN 0 WHEN k <= 19 THEN b ELSE b + 1 + (k - 20) / 10 END,"
                " CASE WHEN k = 0 THEN 1 WHEN k <= 19 THEN 2 ELSE 4 END, CASE WHEN k = 0 THEN 1 ELSE 2 END,"
                " CASE WHEN k = 0 THEN '01' WHEN k <= 19 THEN '01.' || lpad(k::text, 2, '0')"
                "      ELSE '01.' || lpad((1 + (k - 20) / 10)::text, 2, '0') || '.' || lpad((1 + (k - 20) % 10)::text, 2, '0') END,"
                " CASE WHEN k = 0 THEN 'Conjunto de 200 posições' ELSE 'Componente ' || k END, 0, 'PC', 'DES-200-' || k, 1"
                " FROM (SELECT max(auto) + 1 AS b FROM cadpos) x CROSS JOIN generate_series(0, 199) k ORDER BY k", {t.os200});
        executa("INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, data, concluido,"
                " qtdapontada, qtdliberada, prioridade)"
                " SELECT p.nrserv, p.auto, s * 10, 'PT' || lpad((4 + (p.auto + s) % 57)::text, 2, '0'), 30, 15, 0.5,"
                " timestamp '2026-12-01 07:00' + s * interval '1 day', 0, 0, CASE WHEN s = 1 THEN p.quant ELSE 0 END, 0"
                " FROM cadpos p CROSS JOIN generate_series(1, 3) s WHERE p.nrserv = ? ORDER BY p.auto, s", {t.os200});
        executa("INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, quantbaixada, programa, valor)"
                " SELECT p.auto, 'MP000001', '1', p.quant * 1.5, 0,"
                " (SELECT min(s.auto) FROM cadseq s WHERE s.posicao = p.auto), 10"
                " FROM cadpos p WHERE p.nrserv = ? ORDER BY p.auto", {t.os200});
        // the matrix: a copy of a generated order of 10 positions, 30 operations, 10 material lines
        executa("INSERT INTO cados (nrserv, data, dtentr, cliente, interno, situacao, empresa, matriz, qtdentregue,"
                " valororcado, valorprogramado, valorexecutado, imprimida)"
                " SELECT ?, data, dtentr, cliente, 'MATRIZ-6', 0, empresa, 1, 0, 0, 0, 0, 0 FROM cados WHERE nrserv = ?",
                {t.matriz, osOrigem});
        executa("INSERT INTO cadpos (auto, nrserv, posicao, pai, quant, qtdunit, hierarquia, descricao, concluido, codpro,"
                " unidade, bruta, programado) OVERRIDING SYSTEM VALUE"
                " SELECT p.auto - m.menor + b.b, ?, p.auto - m.menor + b.b,"
                " CASE WHEN p.pai = 0 THEN 0 ELSE p.pai - m.menor + b.b END, CASE WHEN p.pai = 0 THEN 1 ELSE p.qtdunit END,"
                " p.qtdunit, p.hierarquia, p.descricao, 0, p.codpro, p.unidade, p.bruta, 0"
                " FROM cadpos p CROSS JOIN (SELECT min(auto) AS menor FROM cadpos WHERE nrserv = ?) m"
                " CROSS JOIN (SELECT max(auto) + 1 AS b FROM cadpos) b WHERE p.nrserv = ? ORDER BY p.auto",
                {t.matriz, osOrigem, osOrigem});
        executa("INSERT INTO cadseq (nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, status,"
                " concluido, qtdapontada, qtdliberada, prioridade)"
                " SELECT ?, n.auto, s.sequencia, s.posto, s.tempo, s.tempopreparo, s.tempounitario, 'BL', 0, 0, 0, 0"
                " FROM cadseq s JOIN cadpos o ON o.auto = s.posicao JOIN cadpos n ON n.nrserv = ? AND n.hierarquia = o.hierarquia"
                " WHERE s.nrserv = ? ORDER BY n.auto, s.sequencia", {t.matriz, t.matriz, osOrigem});
        executa("INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, programa)"
                " SELECT n.auto, i.codigo, i.tipoproduto, i.quant / greatest(o.quant, 1),"
                " (SELECT min(s.auto) FROM cadseq s WHERE s.posicao = n.auto)"
                " FROM cadositem i JOIN cadpos o ON o.auto = i.autopos JOIN cadpos n ON n.nrserv = ? AND n.hierarquia = o.hierarquia"
                " WHERE o.nrserv = ? ORDER BY n.auto", {t.matriz, osOrigem});
        executa("INSERT INTO cadped (nrped, codcli, dataemiss, praent, empresa, situacao, vendedor, numpedcli)"
                " SELECT ?, codcli, dataemiss, timestamp '2027-02-01', empresa, 0, vendedor, 'PC-6' FROM cadped WHERE nrped = ?",
                {t.pedido6, pedOrigem});
        executa("INSERT INTO cadpeditem (nrped, item, desenho, descricao, quant, valor, dataentr, qtdos, qtdlib, qtdfat, situacao)"
                " SELECT ?, g, 'MATRIZ-6', 'Conjunto da matriz', g, 100, timestamp '2027-02-01', 0, 0, 0, 0"
                " FROM generate_series(1, 6) g", {t.pedido6});
        executa("UPDATE cadpartez SET ultos = ?", {t.matriz});
        // a clerk with every right of the menu
        executa("INSERT INTO cadgrunivel (id, descricao, aplicativo) VALUES (900, 'Escritório', 1) ON CONFLICT DO NOTHING",
                QVariantList());
        executa("INSERT INTO cadnivel (grupo, objeto, aplicativo, inserir, alterar, apagar, somenteemp)"
                " SELECT DISTINCT 900, objeto, aplicativo, 1, 1, 1, 0 FROM cadmenus WHERE coalesce(objeto, '') <> ''",
                QVariantList());
        executa("INSERT INTO cadusu (id_usu, usunom, ususen, id_grutez, inativo) OVERRIDING SYSTEM VALUE"
                " VALUES (900, 'MEDIDA', ?, 900, 0)", {SenhaUsuario::GeraHash(QStringLiteral("medida"))});
        // the list of service orders' query, newest first
        executa("INSERT INTO tb_consulta (id_lista, ds_consulta, consulta, inativa) VALUES (?, 'Ordens', ?, 0)",
                {FrmOSListar::kLista,
                 QStringLiteral("select cados.nrserv, cadcli.nomecli, cados.interno, cados.data, cados.dtentr"
                                " from cados join cadcli on cadcli.codicli = cados.cliente order by cados.nrserv desc")});
        executa("ANALYZE cadficha, caditemorc, cadorctez, cadorctezitem, cadped, cadpeditem, cados, cadpos, cadseq,"
                " cadositem, cadusu, cadnivel", QVariantList());
        // clang-format on
        for (const auto& linha : db.ConsultaLinhas(
                 QStringLiteral("SELECT nrserv FROM cados WHERE situacao = 1 ORDER BY nrserv DESC LIMIT 60")))
            t.emProducao.push_back(linha[0].toInt());
    } catch (...) {
        *erro = QStringLiteral("Documentos: ") + ErroDeExcecao(std::current_exception()).Descricao;
        return false;
    }
    return true;
}

bool PreparaTamanho(AmbienteBenchmark& a, int anos, const QString& objetos, QString* erro)
{
    GeradorFabrica::Opcoes o;
    o.anos = anos;
    o.fracao = Fracao();
    const QString gerado = Banco(anos) + QStringLiteral("_gerado");
    const QString assinatura = GeradorFabrica::Assinatura(o) + QLatin1Char('/') + objetos;
    const QString comentario = a.ExisteBanco(gerado) ? a.ComentarioBanco(gerado) : QString();
    Tamanho& t = g_tamanhos[anos];
    double segundos = 0;
    std::vector<std::pair<QString, double>> etapas;
    if (!comentario.isEmpty() && comentario.section(QLatin1Char('|'), 0, 0) == assinatura) {
        segundos = comentario.section(QLatin1Char('|'), 1, 1).toDouble();
        std::fprintf(stderr, "%d anos: a fábrica guardada %s\n", anos, qPrintable(gerado));
    } else {
        if (!a.ApagaPar(gerado, erro) || !a.CopiaPar(QStringLiteral("fabrica_modelo"), gerado, erro)
            || !a.UsaBanco(gerado, erro))
            return false;
        try {
            const auto r = GeradorFabrica::Gera(a.Db(), o);
            segundos = r.segundos;
            etapas = r.etapas;
        } catch (...) {
            *erro = QStringLiteral("Geração de %1 anos: ").arg(anos) + ErroDeExcecao(std::current_exception()).Descricao;
            return false;
        }
        a.FechaDb();
        if (!a.ComentaBanco(gerado, assinatura + QLatin1Char('|') + QString::number(segundos, 'f', 1), erro))
            return false;
    }
    if (!a.ApagaPar(Banco(anos), erro) || !a.CopiaPar(gerado, Banco(anos), erro))
        return false;
    {
        auto motor = a.AbreMotor(Banco(anos), erro);
        if (!motor)
            return false;
        a.Contexto().DBPrincipal = motor->Principal();
        try {
            motor->AtualizaEstrutura();
            motor->AtualizaChaves();
        } catch (...) {
            *erro = QStringLiteral("Atualização de %1 anos: ").arg(anos) + ErroDeExcecao(std::current_exception()).Descricao;
            a.Contexto().DBPrincipal = nullptr;
            return false;
        }
        a.Contexto().DBPrincipal = nullptr;
    }
    if (!a.UsaBanco(Banco(anos), erro))
        return false;
    try {
        t.gerado = GeradorFabrica::Le(a.Db(), o);
    } catch (...) {
        *erro = QStringLiteral("Leitura de %1 anos: ").arg(anos) + ErroDeExcecao(std::current_exception()).Descricao;
        return false;
    }
    t.gerado.segundos = segundos;
    t.gerado.etapas = std::move(etapas);
    std::fprintf(stderr, "%d anos: %.1f s, %.0f MB\n", anos, t.gerado.segundos, t.gerado.megabytes);
    for (const auto& [texto, s] : t.gerado.etapas)
        if (s >= 1)
            std::fprintf(stderr, "  %7.1f s  %s\n", s, qPrintable(texto));
    for (const auto& linha : a.Db().ConsultaLinhas(
             QStringLiteral("SELECT nrserv, dtentr FROM cados WHERE situacao IN (0, 1)"
                            " ORDER BY situacao DESC, dtentr, nrserv")))
        t.abertas.push_back({linha[0].toInt(), linha[1].toDateTime()});
    t.ordemMeio = t.gerado.ultimaOS / 2;
    if (!Documentos(a, t, erro))
        return false;
    a.FechaDb();
    return true;
}

bool Prepara(AmbienteBenchmark& a, QString* erro)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    static QTemporaryDir configuracao;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    RegistraSubsistemas(a.Contexto());
    if (!a.IniciaServidor(erro))
        return false;
    for (int anos : Anos())
        if (!a.ApagaPar(Banco(anos), erro))
            return false;
    if (!a.ApagaPar(QStringLiteral("fabrica_modelo"), erro)
        || !a.PreparaBancoAtualizado(QStringLiteral("fabrica_modelo"), erro))
        return false;
    QString objetos;
    try {
        objetos = AssinaturaObjetos(a.Db());
    } catch (...) {
        *erro = ErroDeExcecao(std::current_exception()).Descricao;
        return false;
    }
    a.FechaDb();
    for (int anos : Anos())
        if (!PreparaTamanho(a, anos, objetos, erro))
            return false;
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

// The machine's load average over the last minute (the machine is shared: a figure is read
// beside it).
double Carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

// The server's CPU a call beside the wall time, the machine's load, and a failure for every box
// shown.
class Medida {
public:
    explicit Medida(benchmark::State& state) : m_state(state), m_cpu(g_ambiente->CpuServidor()), m_caixas(g_ambiente->Caixas()) {}
    ~Medida()
    {
        m_state.counters["cpu_servidor_ms"] =
            benchmark::Counter((g_ambiente->CpuServidor() - m_cpu) * 1000.0, benchmark::Counter::kAvgIterations);
        m_state.counters["carga"] = Carga();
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

// ---- The registers: opened by name as the menu opens them, then moved to the next record

struct Cadastro {
    const char* forma;
    // the code of a record in the middle of the years
    std::function<QString(const Tamanho&)> meio;
};
const Cadastro kCadastros[] = {
    {"FrmCadCli", [](const Tamanho& t) { return QString::number(t.gerado.linhas.at(QStringLiteral("cadcli")) / 2); }},
    {"FrmCadMP", [](const Tamanho& t) {
         return QStringLiteral("MP%1").arg(t.gerado.linhas.at(QStringLiteral("cadpro")) / 10, 6, 10, QLatin1Char('0'));
     }},
    {"FrmCadProAca", [](const Tamanho& t) {
         return QStringLiteral("PA%1").arg(t.gerado.linhas.at(QStringLiteral("cadpro")) * 2 / 5, 7, 10, QLatin1Char('0'));
     }},
    {"FrmCadPosto", [](const Tamanho&) { return QStringLiteral("PT30"); }},
};

// The form registered under that name, made and shown as the menu shows it; nullptr with the
// case failed.
QWidget* AbrePeloNome(benchmark::State& state, const QString& nome)
{
    QWidget* w = AbreFormularioRegistrado(nome, g_ambiente->Contexto());
    if (!w)
        state.SkipWithError("a tela não abriu");
    else
        QApplication::processEvents();
    return w;
}

void BM_AbreCadastro(benchmark::State& state)
{
    if (!Usa(state))
        return;
    const Cadastro& c = kCadastros[state.range(1)];
    state.SetLabel(c.forma);
    Medida medida(state);
    for (auto _ : state) {
        QWidget* w = AbrePeloNome(state, QLatin1String(c.forma));
        auto* f = qobject_cast<FormularioCadastro*>(w);
        if (!f || f->Cadastro().Codigo().isEmpty()) {
            state.SkipWithError("a tela não mostrou um registro");
            delete w;
            break;
        }
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
void Cadastros(benchmark::internal::Benchmark* b)
{
    for (int anos : Anos())
        for (int i = 0; i < int(std::size(kCadastros)); ++i)
            b->Args({anos, i});
    b->ArgNames({"anos", "tela"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AbreCadastro)->Apply(Cadastros)->Iterations(5)->Repetitions(3);

void BM_MoveCadastro(benchmark::State& state)
{
    if (!Usa(state))
        return;
    const Cadastro& c = kCadastros[state.range(1)];
    std::unique_ptr<QWidget> w(AbrePeloNome(state, QLatin1String(c.forma)));
    auto* f = qobject_cast<FormularioCadastro*>(w.get());
    if (!f)
        return;
    const QString meio = c.meio(Atual());
    f->Cadastro().setCodigo(meio);
    QApplication::processEvents();
    if (f->Cadastro().Codigo() != meio) {
        state.SkipWithError(qPrintable(QStringLiteral("a tela não foi ao registro ") + meio));
        return;
    }
    state.SetLabel(std::string(c.forma) + " " + meio.toStdString());
    int n = 0;
    Medida medida(state);
    for (auto _ : state) {
        const QString antes = f->Cadastro().Codigo();
        f->Cadastro().Form_KeyDown(n++ % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::NoModifier);
        QApplication::processEvents();
        if (f->Cadastro().Codigo() == antes) {
            state.SkipWithError("a tela não mudou de registro");
            break;
        }
    }
}
BENCHMARK(BM_MoveCadastro)->Apply(Cadastros)->Iterations(20)->Repetitions(3);

// ---- The editors on their large documents: built, shown and on the document

void BM_AbreFicha300(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    Medida medida(state);
    for (auto _ : state) {
        FrmFicha::DefineNrInicio(ctx, Atual().ficha300);
        auto frm = std::make_unique<FrmFicha>(ctx);
        frm->show();
        QApplication::processEvents();
        if (frm->Cadastro().Codigo() != QString::number(Atual().ficha300)) {
            state.SkipWithError("a ficha não foi aberta");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbreFicha300)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

void BM_AbreOrcamento100(benchmark::State& state)
{
    if (!Usa(state))
        return;
    Medida medida(state);
    int linhas = 0;
    for (auto _ : state) {
        auto frm = std::make_unique<FrmCadOrcTez>(g_ambiente->Contexto());
        frm->show();
        frm->Cadastro().setCodigo(QString::number(Atual().orcamento100));
        QApplication::processEvents();
        linhas = frm->ModeloItens()->LinhasLidas();
        if (frm->Cadastro().Codigo() != QString::number(Atual().orcamento100) || linhas != 100) {
            state.SkipWithError("o orçamento não foi aberto com seus 100 itens");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_AbreOrcamento100)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

void BM_AbrePedido100(benchmark::State& state)
{
    if (!Usa(state))
        return;
    Medida medida(state);
    int linhas = 0;
    for (auto _ : state) {
        auto frm = std::make_unique<FrmPedIntII>(g_ambiente->Contexto());
        frm->show();
        frm->Cadastro().setCodigo(QString::number(Atual().pedido100));
        QApplication::processEvents();
        linhas = frm->Itens()->rowCount();
        if (frm->Cadastro().Codigo() != QString::number(Atual().pedido100) || linhas != 100) {
            state.SkipWithError("o pedido não foi aberto com suas 100 linhas");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_AbrePedido100)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The positions editor: the order of 200 positions opened in it (the form made beforehand).
void BM_AbrePosicoes200(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    Medida medida(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto frm = std::make_unique<FrmPos>(ctx);
        frm->show();
        QApplication::processEvents();
        state.ResumeTiming();
        frm->AbreOS(QString::number(Atual().os200));
        QApplication::processEvents();
        if (frm->OSCarregada() != QString::number(Atual().os200)) {
            state.SkipWithError("a O.S. não foi aberta");
            break;
        }
        state.PauseTiming();
        frm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbrePosicoes200)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// ---- Lists and search dialogs: first rows, then a filter typed

// Runs abre, which shows a search dialog modally; once it is up, the keyword is typed (the
// beginning of its field's value on the middle row of the first page) and the rows it gives are
// read; the dialog is closed. The time of the whole; false with the case failed.
bool MedeLocalizar(benchmark::State& state, const std::function<void()>& abre, int* linhas, QString* filtro)
{
    bool viu = false;
    std::function<void()> quandoAberto;
    quandoAberto = [&] {
        auto* f = qobject_cast<FrmLocalizar*>(QApplication::activeModalWidget());
        if (!f) {
            QTimer::singleShot(0, quandoAberto);
            return;
        }
        viu = true;
        auto* campo = f->findChild<QComboBox*>(QStringLiteral("DbCampo"));
        const int coluna = campo ? campo->currentData().toInt() - 1 : -1;
        const int n = f->Rst() ? f->Rst()->rowCount() : 0;
        if (coluna >= 0 && n > 0) {
            const QString valor = f->Rst()->Valor(n / 2, coluna).toString();
            bool numero = false;
            valor.toDouble(&numero);
            // a number whole, a text by its first word and a figure ("Cliente 2", "DES-1")
            *filtro = numero ? valor : valor.left(std::clamp<qsizetype>(valor.size() - 1, 1, 9));
            f->PalavraChave()->setText(*filtro);
            if (!f->ProcurarAuto)
                f->Carrega();
        }
        *linhas = f->Rst() ? f->Rst()->rowCount() : 0;
        f->reject();
    };
    QTimer::singleShot(0, quandoAberto);
    abre();
    if (!viu)
        state.SkipWithError("o diálogo de busca não abriu");
    return viu;
}

const char* const kListas[] = {"FrmCadCli", "FrmCadProAca", "FrmCadOrcTez", "FrmPedIntII"};

// The register's list (Listar): its search dialog with a keyword typed.
void BM_ListaCadastro(benchmark::State& state)
{
    if (!Usa(state))
        return;
    const char* nome = kListas[state.range(1)];
    std::unique_ptr<QWidget> w(AbrePeloNome(state, QLatin1String(nome)));
    auto* f = qobject_cast<FormularioCadastro*>(w.get());
    if (!f)
        return;
    auto* botao = f->findChild<QPushButton*>(QStringLiteral("CmdListar"));
    if (!botao) {
        state.SkipWithError("sem o botão Listar");
        return;
    }
    int linhas = 0;
    QString filtro;
    Medida medida(state);
    for (auto _ : state)
        if (!MedeLocalizar(state, [botao] { botao->click(); }, &linhas, &filtro))
            break;
    state.counters["linhas"] = linhas;
    state.SetLabel(std::string(nome) + " \"" + filtro.toStdString() + "\"");
}
void Listas(benchmark::internal::Benchmark* b)
{
    for (int anos : Anos())
        for (int i = 0; i < int(std::size(kListas)); ++i)
            b->Args({anos, i});
    b->ArgNames({"anos", "lista"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ListaCadastro)->Apply(Listas)->Iterations(5)->Repetitions(3);

// The sheet list (Listar of the sheet editor): a fragment of a drawing typed, Filtrar.
void BM_ListaFichas(benchmark::State& state)
{
    if (!Usa(state))
        return;
    FrmFiltroOrc frm(g_ambiente->Contexto());
    frm.show();
    QApplication::processEvents();
    frm.findChild<QCheckBox*>(QStringLiteral("ChkData"))->setChecked(false);
    for (const char* caixa : {"Text_0", "Text_1"})
        frm.findChild<QLineEdit*>(QLatin1String(caixa))->clear();
    const QString filtro = QStringLiteral("DES-%1").arg(Atual().gerado.linhas.at(QStringLiteral("cadficha")) / 20);
    frm.findChild<QLineEdit*>(QStringLiteral("Text_2"))->setText(filtro);
    int linhas = 0;
    Medida medida(state);
    for (auto _ : state) {
        frm.CmdFiltrar_Click();
        QApplication::processEvents();
        linhas = frm.Lista()->rowCount();
    }
    state.counters["linhas"] = linhas;
    state.SetLabel(qPrintable(filtro));
    if (linhas == 0)
        state.SkipWithError("a lista veio vazia");
}
BENCHMARK(BM_ListaFichas)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The service-order list (Listar of the editor): its first rows.
void BM_ListaOS(benchmark::State& state)
{
    if (!Usa(state))
        return;
    int primeiras = 0;
    Medida medida(state);
    for (auto _ : state) {
        FrmOSListar lista(g_ambiente->Contexto());
        lista.resize(900, 600);
        lista.show();
        lista.Grade()->Abre(FrmOSListar::kLista, 0);
        lista.Grade()->Atualiza();
        QApplication::processEvents();
        primeiras = lista.Grade()->Modelo() ? lista.Grade()->Modelo()->rowCount() : 0;
        if (primeiras == 0) {
            state.SkipWithError("a lista não trouxe linhas");
            break;
        }
    }
    state.counters["primeiras"] = primeiras;
}
BENCHMARK(BM_ListaOS)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The service-order search of the editor: a customer typed, Filtrar.
void BM_FiltroOSCliente(benchmark::State& state)
{
    if (!Usa(state))
        return;
    frmFiltroOs filtro(g_ambiente->Contexto());
    filtro.show();
    QApplication::processEvents();
    auto* lista = filtro.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    // the customer of the order in the middle of the years
    const QString cliente =
        QString::number(Numero(*g_ambiente, QStringLiteral("SELECT cliente FROM cados WHERE nrserv = %1").arg(Atual().ordemMeio)));
    filtro.findChild<CtrlText*>(QStringLiteral("CtrlCli"))->setCodigo(cliente);
    int linhas = 0;
    Medida medida(state);
    for (auto _ : state) {
        filtro.CmdFiltrar_Click();
        QApplication::processEvents();
        linhas = lista ? lista->topLevelItemCount() : 0;
    }
    state.counters["linhas"] = linhas;
    state.SetLabel(qPrintable(QStringLiteral("cliente ") + cliente));
    if (linhas == 0)
        state.SkipWithError("a busca não trouxe O.S.");
}
BENCHMARK(BM_FiltroOSCliente)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// A lookup as the forms open it: the customers' (the internal order's, the quote's).
struct HostLookup {
    QWidget janela;
    CtrlText* ctrl;
    HostLookup() : ctrl(new CtrlText(g_ambiente->Contexto(), &janela, QStringLiteral("CtrlCli")))
    {
        janela.setObjectName(QStringLiteral("FrmBenchLookup"));
        auto* l = new QVBoxLayout(&janela);
        l->addWidget(ctrl);
        ModuloCtrlText::AbreCtrlCliente(*ctrl);
        janela.resize(600, 80);
        janela.show();
        QApplication::processEvents();
    }
};

// The lookup's search dialog (F7): its first rows, then a keyword typed.
void BM_LocalizarLookup(benchmark::State& state)
{
    if (!Usa(state))
        return;
    HostLookup h;
    int linhas = 0;
    QString filtro;
    Medida medida(state);
    for (auto _ : state)
        if (!MedeLocalizar(state, [&h] { h.ctrl->Abre_Localiza(); }, &linhas, &filtro))
            break;
    state.counters["linhas"] = linhas;
    state.SetLabel(qPrintable(filtro));
}
BENCHMARK(BM_LocalizarLookup)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The lookup's type-ahead: one digit typed after "Cliente 1" in the name box (the completion
// query, the completed record found and shown).
void BM_AutoAchaLookup(benchmark::State& state)
{
    if (!Usa(state))
        return;
    HostLookup h;
    auto* caixa = h.ctrl->findChild<QLineEdit*>(QStringLiteral("Text2"));
    if (!caixa) {
        state.SkipWithError("sem a caixa da descrição");
        return;
    }
    caixa->setFocus();
    int i = 0, completados = 0;
    Medida medida(state);
    for (auto _ : state) {
        state.PauseTiming();
        {
            QSignalBlocker b(caixa);
            caixa->setText(QStringLiteral("Cliente 1"));
            caixa->setCursorPosition(caixa->text().size());
        }
        const QChar c = QChar(u'1' + (i++ % 9));
        state.ResumeTiming();
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        completados += caixa->text().size() > 10 && !h.ctrl->Codigo().isEmpty();
    }
    state.counters["completados"] = completados;
}
BENCHMARK(BM_AutoAchaLookup)->Apply(Tamanhos)->Iterations(30)->Repetitions(3);

// ---- Runs

// The position sheets of an order of the middle of the years (10 positions) to the PDF printer:
// the program's printer is "Arquivo PDF", the files go to a folder of the run, the viewer is not
// opened.
void BM_FolhasPosicaoPdf(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    QTemporaryDir pasta;
    QStringList abertos;
    ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(abertos));
    ModuloImpressao::DefineImpressoraPrograma(ctx, DestinoPdf::Nome());
    DestinoPdf::DefinePasta(ctx, pasta.path());
    ListaPosicoes lista;
    for (const auto& l : g_ambiente->Db().ConsultaLinhas(
             QStringLiteral("SELECT auto FROM cadpos WHERE nrserv = ? ORDER BY hierarquia"), {Atual().ordemMeio}))
        AdicionaPosicao(lista, l[0].toInt());
    int arquivos = 0;
    {
        Medida medida(state);
        for (auto _ : state) {
            // what ImprimirPosicoes does once the printer is chosen
            DestinoPdf::Execucao execucao(ctx);
            IOrdemServico layout(ctx, ImpressoraDosScripts(ctx));
            layout.setLista(&lista);
            layout.ImprimirPosicoes();
            ModuloImpressao::GravaPosicaoImpressa(ctx, lista);
            arquivos = int(execucao.Arquivos().size());
        }
    }
    ctx.Servicos().Remove<AberturaDesktop>();
    state.counters["folhas"] = double(lista.size());
    state.counters["arquivos"] = arquivos;
    if (arquivos == 0)
        state.SkipWithError("nenhum PDF escrito");
}
BENCHMARK(BM_FolhasPosicaoPdf)->Apply(Tamanhos)->Iterations(3)->Repetitions(3);

// The service orders of the internal order of 6 lines generated from the matrix (one transaction
// a line); what a round made is taken away before the next (not timed).
void BM_GeraOSPedido6(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    const Tamanho& t = Atual();
    const QVariantList valores{t.matriz};
    const char* const limpa[] = {
        "DELETE FROM cadseqlk WHERE autoseq IN (SELECT auto FROM cadseq WHERE nrserv > ?)",
        "DELETE FROM cadositem WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv > ?)",
        "DELETE FROM cadposdim WHERE autopos IN (SELECT auto FROM cadpos WHERE nrserv > ?)",
        "DELETE FROM cadseq WHERE nrserv > ?",
        "DELETE FROM cadpos WHERE nrserv > ?",
        "DELETE FROM cados WHERE nrserv > ?",
        "UPDATE cadpartez SET ultos = ?",
    };
    int caixas = 0;
    qint64 geradas = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* sql : limpa)
            g_ambiente->Db().ExecutaInstrucao(QString::fromUtf8(sql), valores, false);
        g_ambiente->Db().ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET nrserv = NULL, qtdos = 0 WHERE nrped = ?"),
                                          {t.pedido6}, false);
        const int antes = g_ambiente->Caixas();
        const double cpuAntes = g_ambiente->CpuServidor();
        state.ResumeTiming();
        ModuloOS::GeraOSPedido(ctx, t.pedido6, 2, nullptr, false, 0);
        state.PauseTiming();
        cpu += g_ambiente->CpuServidor() - cpuAntes;
        caixas = g_ambiente->Caixas() - antes;
        geradas = Numero(*g_ambiente, QStringLiteral("SELECT count(*) FROM cados WHERE nrserv > %1").arg(t.matriz));
        state.ResumeTiming();
        if (geradas != 6) {
            state.SkipWithError("não gerou as 6 O.S.");
            break;
        }
    }
    state.counters["cpu_servidor_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["carga"] = Carga();
    state.counters["ordens"] = double(geradas);
    state.counters["caixas"] = caixas;
}
BENCHMARK(BM_GeraOSPedido6)->Apply(Tamanhos)->Iterations(3)->Repetitions(3);

// Concluding an order in production with its stock booking, as the editor's save does: the
// moves of the conclusion and the closing in one unit. Each iteration concludes another order.
void BM_ConcluiOSComEstoque(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    Tamanho& t = Atual();
    Medida medida(state);
    for (auto _ : state) {
        if (t.concluidas >= t.emProducao.size()) {
            state.SkipWithError("sem O.S. em produção para concluir");
            break;
        }
        const qint32 nr = t.emProducao[t.concluidas++];
        GuardaTransacao unidade(g_ambiente->Db());
        ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx, nr);
        ModuloOS::FechaOS(ctx, nr, true);
        if (!unidade.Confirma()) {
            state.SkipWithError("a conclusão não foi gravada");
            break;
        }
    }
}
BENCHMARK(BM_ConcluiOSComEstoque)->Apply(Tamanhos)->Iterations(5)->Repetitions(3);

// The whole login on a database of that size, as the program starts: the login window's load
// (connection file, the database start-up with its upgrade check, first parameters), the clerk's
// name and password typed and Enter, and the main window made and shown.
void BM_Login(benchmark::State& state)
{
    if (!Usa(state))
        return;
    ContextoSistema& ctx = g_ambiente->Contexto();
    QDir().mkpath(ctx.Caminho(QStringLiteral("Util")));
    const QString ini = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    const QString secao = QStringLiteral("Conexao");
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Servidor"), g_ambiente->Servidor());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Banco"), Banco(g_atual));
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Usuario"), g_ambiente->Superusuario());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Senha"), g_ambiente->Senha());
    bool ok = true;
    {
        Medida medida(state);
        for (auto _ : state) {
            auto banco = std::make_unique<BancoDados>(ctx);
            auto login = std::make_unique<FrmSenha>(ctx);
            login->InicializaBanco = [&banco](const QString& sufixo) {
                banco->EscolheConexao = [sufixo] { return sufixo; };
                return banco->InicializaBanco();
            };
            login->AposLogin = [&banco] { banco->AposLogin(); };
            if (!login->Carrega()) {
                state.SkipWithError("a inicialização não chegou à janela de login");
                ok = false;
                break;
            }
            login->Text[0]->setText(QStringLiteral("MEDIDA"));
            login->Text[1]->setText(QStringLiteral("medida"));
            login->Text[1]->setFocus();
            QTest::keyClick(login->Text[1], Qt::Key_Return);
            if (login->EstadoAtual() != FrmSenha::Estado::Logado) {
                state.SkipWithError("o login não entrou");
                ok = false;
                break;
            }
            auto principal = std::make_unique<Principal>(ctx);
            principal->show();
            QApplication::processEvents();
            state.PauseTiming();
            principal.reset();
            login->LiberaTravaUsuario();
            login.reset();
            banco.reset();
            EsqueceParametros();
            state.ResumeTiming();
        }
    }
    // the benchmark's own login again, on its database
    QString erro;
    g_ambiente->UsaBanco(Banco(g_atual), &erro);
    g_ambiente->EntraComoFabricante();
    EsqueceParametros();
    (void)ok;
}
BENCHMARK(BM_Login)->Apply(Tamanhos)->Iterations(3)->Repetitions(3);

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
