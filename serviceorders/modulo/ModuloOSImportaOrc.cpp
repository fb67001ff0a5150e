// Filling a service order from a project item: one position per item of the sub-tree, its main
// material and dimensions from the technical sheet, its routing, further materials and links from
// the sheet's lines, the inspection, outside-service and expedition steps, and the closing steps.
// Each position is written behind a savepoint of the caller's transaction: a failure rolls back
// only the position being written and stops the fill, so what was filled before it is kept.
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/ValorVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSGeraOS.h"
#include "serviceorders/modulo/PontoSalvamentoOS.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/gabaritos/SementesGabaritos.h"

#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ModuloOS {

using namespace Apoio;

namespace {

bool SemValor(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

double Num(const QVariant& v)
{
    return SemValor(v) ? 0.0 : v.toDouble();
}

// An integer array bound as one value ("{1,NULL,3}"); null entries stay null.
QString ArrayInteiros(const QVariantList& v)
{
    QStringList t;
    t.reserve(v.size());
    for (const QVariant& x : v)
        t << (x.isNull() ? QStringLiteral("NULL") : QString::number(x.toLongLong()));
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

// What the link lines look for: (sheet line or project item, made row, kind).
struct Ligacao {
    qint32 Chave = 0;
    qint32 Registro = 0;
    QString Tipo;
};

struct DadosProduto;

// The settings and the order's values of one run.
struct Execucao {
    ContextoSistema* Ctx = nullptr;
    qint32 NrServ = 0;
    qint32 Empresa = 0;
    QDateTime Data;
    double PassoDias = 0; // set per position
    QString Status;
    int Intervalo = 10;
    bool InspeItens = false;
    bool AutoGeraNecComServ = false;
    bool Inspecao = false, Expedicao = false, PreExpedicao = false;
    bool TransCompAG = false;
    qint32 DiasAteEntrega = 0;
    // What a run looks up again and again, read once: the machine-group kind of a workstation,
    // and the first workstation of a kind for an order.
    QHash<QString, qint32>* TipoDoPosto = nullptr;
    QHash<QPair<int, qint32>, QString>* PostoDoTipo = nullptr;
    QHash<QString, DadosProduto>* Produtos = nullptr;
    // Whether the hooks that run between a position's insert and the reading of its sheet lines
    // are stored: without them nothing can change the sheet or the position in between, so the
    // counts come with the lines and a new position's numbering starts at the first number.
    bool Gancho999 = true, Gancho1004 = true;
    // A hook with no stored script runs nothing: its host is not built.
    bool Gancho1001 = true, Gancho1002 = true, Gancho1003 = true;
    // The operation hook: none stored, the shipped default (it only sets the new step's times
    // from its line and the position's quantity, so those times are written with the steps), or
    // another script, run after each step as it is written.
    enum class Operacao { Nenhum, Padrao, Outro };
    Operacao Gancho1000 = Operacao::Outro;

    qint32 TipoGrupo(const QString& posto) const
    {
        auto it = TipoDoPosto->constFind(posto);
        if (it == TipoDoPosto->cend())
            it = TipoDoPosto->insert(posto, RetornaTipoGrupoPosto(*Ctx, posto));
        return it.value();
    }
    QString PostoPadrao(int tipo, qint32 nrServ) const
    {
        const QPair<int, qint32> chave{tipo, nrServ};
        auto it = PostoDoTipo->constFind(chave);
        if (it == PostoDoTipo->cend())
            it = PostoDoTipo->insert(chave, BuscaPostoPadrao(*Ctx, tipo, nrServ, Empresa));
        return it.value();
    }
};

// Weight and quantity per piece of a material line by its calculator (Par2).
void Calcula(ContextoSistema& ctx, int calculadora, const QString& codigo, double esp, double larg, double comp,
             double& peso, double& qtd)
{
    peso = 0;
    qtd = 0;
    switch (calculadora) {
    case 0: ModuloFormatoCalculo::CalculaChapaPeso(ctx, codigo, esp, larg, comp, peso, qtd); break;
    case 1: ModuloFormatoCalculo::CalculaPerfilComprimento(ctx, codigo, comp, qtd); break;
    case 2: ModuloFormatoCalculo::CalculaChapaArea(ctx, codigo, larg, comp, qtd); break;
    case 3: ModuloFormatoCalculo::CalculaPerfilDiametroPeso(ctx, codigo, comp, peso, qtd); break;
    case 4: ModuloFormatoCalculo::CalculaPerfilPeso(ctx, codigo, comp, peso, qtd); break;
    case 5: ModuloFormatoCalculo::CalculaBlocoPeso(ctx, codigo, esp, larg, comp, peso, qtd); break;
    default: break;
    }
}

QString Texto3(double v)
{
    return RuntimeVB::Format(v, QStringLiteral("0.000"));
}

// Whether the product exists, its kind and whether its formula is grid-mode.
struct DadosProduto {
    bool Existe = false;
    QVariant Tipo;
    bool Grade = false;
};
DadosProduto Produto(ContextoSistema& ctx, const QVariant& codigo, QHash<QString, DadosProduto>* conhecidos = nullptr)
{
    if (SemValor(codigo))
        return {};
    // a fill asks for the same materials again and again; only products found are kept, so one
    // that a hook makes during the fill is still seen
    const QString chave = codigo.toString().trimmed().toLower();
    if (conhecidos)
        if (auto it = conhecidos->constFind(chave); it != conhecidos->cend())
            return it.value();
    const auto r = Banco(ctx)
                       .ConsultaArray(
                           QStringLiteral("SELECT p.tipoproduto, coalesce(f.modogrid, 0) FROM cadpro p"
                                          " LEFT JOIN tb_formula f ON f.codigo = p.formato WHERE p.codigo = ?"),
                           {codigo})
                       .ValorOuLanca();
    if (r.isEmpty() || r[0].isEmpty())
        return {};
    const DadosProduto achado{true, r[0][0], r[1][0].toInt() != 0};
    if (conhecidos)
        conhecidos->insert(chave, achado);
    return achado;
}

void ScriptItem(ContextoSistema& ctx, int hook, qint32 item, qint32 posicao, const RecordsetPtr& linha)
{
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(item, QStringLiteral("Auto"));
    col->Adiciona(posicao, QStringLiteral("Posicao"));
    ExecutaGancho(ctx, hook,
                  {.extras = {{"Col", col}, {"Item", std::make_shared<ObjetoRecordsetVB>(linha)}}, .funcoes = false});
}

// Stages a sequence of the position at the running day; the number and the day advance.
void PreparaSequencia(ContextoSistema& ctx, const Execucao& e, qint32 posicao, qint32& numero, double& dia,
                      const QVariant& funcionario, const QVariantMap& campos)
{
    DBFunc& db = Banco(ctx);
    db.RemoveAll();
    db.Add(QStringLiteral("NrServ"), e.NrServ);
    db.Add(QStringLiteral("Posicao"), posicao);
    db.Add(QStringLiteral("Sequencia"), numero);
    db.Add(QStringLiteral("Trabalho"), QVariant());
    db.Add(QStringLiteral("Funcionario"), SemValor(funcionario) ? QVariant() : funcionario);
    db.Add(QStringLiteral("Data"), QDateTime(e.Data.date().addDays(static_cast<qint64>(std::floor(dia))), QTime(0, 0)));
    db.Add(QStringLiteral("Status"), e.Status);
    db.Add(QStringLiteral("prioridade"), 4);
    db.Add(QStringLiteral("TempoPreparo"), 0);
    db.Add(QStringLiteral("TempoUnitario"), 0);
    db.Add(QStringLiteral("Tempo"), 0);
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        db.Add(it.key(), it.value());
    numero += e.Intervalo;
    dia += e.PassoDias;
}

// A sequence of the position at the running day; the number and the day advance.
qint32 InsereSequencia(ContextoSistema& ctx, const Execucao& e, qint32 posicao, qint32& numero, double& dia,
                       const QVariant& funcionario, const QVariantMap& campos)
{
    PreparaSequencia(ctx, e, posicao, numero, dia, funcionario, campos);
    return Banco(ctx).Insert(QStringLiteral("CadSeq"), QStringLiteral("Auto")).toInt();
}

qint32 InsereItem(ContextoSistema& ctx, qint32 posicao, const QVariant& codigo, const QVariant& tipo, double quant,
                  const QVariant& valor, const QVariant& programa, const Recordset* formula)
{
    DBFunc& db = Banco(ctx);
    db.RemoveAll();
    db.Add(QStringLiteral("AutoPos"), posicao);
    db.Add(QStringLiteral("Codigo"), codigo);
    db.Add(QStringLiteral("TipoProduto"), tipo);
    db.Add(QStringLiteral("Quant"), quant);
    db.Add(QStringLiteral("Valor"), SemValor(valor) ? QVariant(0) : valor);
    if (!programa.isNull() && programa.toInt() != 0)
        db.Add(QStringLiteral("Programa"), programa);
    if (formula && !AplicaFormulaGrade(ctx, *formula)) {
        db.RemoveAll();
        throw ErroSistema(0,
                          QStringLiteral("A fórmula do material ") + codigo.toString()
                              + QStringLiteral(" grava numa coluna que não existe."),
                          QStringLiteral("ImportaOrc"));
    }
    return db.Insert(QStringLiteral("CadOSItem"), QStringLiteral("Auto")).toInt();
}

// The child project items of a position's item as its items: the customer's product of the
// child's drawing, on the position's n-th step (n the Par10 of the child's operation line).
void InsereItensComponentes(ContextoSistema& ctx, qint32 Id_ProOrc, qint32 Posicao, QVector<Ligacao>& Ligacoes)
{
    DBFunc& db = Banco(ctx);
    const auto filhos =
        db.ConsultaArray(QStringLiteral("SELECT c.id_proorc, p.codigo, p.tipoproduto, c.quant, p.avista,"
                                        " (SELECT t.par10 FROM caditemorc t WHERE t.auto = c.autoitempt)"
                                        " FROM cadprojetoorc c JOIN cadficha f ON f.nrorc = c.nrorc"
                                        " JOIN LATERAL (SELECT codigo, tipoproduto, avista FROM cadpro"
                                        "   WHERE ref = f.desenho AND cliente = f.cliente AND tipoproduto IN (3, 11)"
                                        "   ORDER BY codigo LIMIT 1) p ON true"
                                        " WHERE c.pai = ? ORDER BY c.hierarquia, c.id_proorc"),
                         {Id_ProOrc})
            .ValorOuLanca();
    if (filhos.isEmpty())
        return;
    const auto seqs = db.ConsultaArray(
                            QStringLiteral("SELECT auto FROM cadseq WHERE posicao = ? ORDER BY sequencia, auto"),
                            {Posicao})
                          .ValorOuLanca();
    const QVector<QVariant> sequencias = seqs.isEmpty() ? QVector<QVariant>() : seqs[0];
    for (int i = 0; i < filhos[0].size(); ++i) {
        QVariant programa;
        if (filhos[5][i].isNull()) {
            if (!sequencias.isEmpty())
                programa = sequencias.first();
        } else {
            const int n = RuntimeVB::CLng(filhos[5][i]);
            if (n >= 1 && n <= sequencias.size())
                programa = sequencias[n - 1];
        }
        const qint32 item = InsereItem(ctx, Posicao, filhos[1][i], filhos[2][i], Num(filhos[3][i]), filhos[4][i],
                                       programa, nullptr);
        Ligacoes.append({filhos[0][i].toInt(), item, QStringLiteral("PJ")});
    }
}

// Zero() of the default operation hook: the value when it is a number, else 0.
double NumeroDoGancho(const QVariant& v)
{
    const ValorVB x = ValorVB::DeQVariant(v);
    if (x.tipo() == ValorVB::Date)
        return 0;
    if (x.EhNumerico() || (x.EhTexto() && RuntimeVB::IsNumeric(v)))
        return x.ParaDouble();
    return 0;
}

// The times the default operation hook gives a step of this line: the setup as it is, the time
// per piece through its three-decimal text, as the script computes them.
QPair<double, double> TemposDoGancho(const QVector<QVariant>& linha, int par2, int par6)
{
    const double preparo = NumeroDoGancho(linha[par2]);
    const double unitario =
        ValorVB::Texto(RuntimeVB::Format(QVariant(NumeroDoGancho(linha[par6])), QStringLiteral("#0.000;-#0.000")))
            .ParaDouble();
    return {preparo, unitario};
}

// An aggregate line to be written with the operations: its line, the item's values and the
// operation line whose step it is on.
struct Agregado {
    qint32 Linha = 0;
    QVariant Codigo, Tipo;
    double Quant = 0;
    QVariant Valor;
    qint32 PT = 0;
};

// The position's operations ('PT' lines with a workstation, in the lines' order) in one
// statement, when no operation hook is stored or the stored one is the default: nothing then
// runs between one step and the next, and the default hook's times come in the same rows, with
// the default's own expression for the time of a piece. The main material's step is set in the
// same statement, and so are the aggregates' items when the caller hands them over (no hook runs
// after an aggregate, and no further material comes between them). False when no operation was
// written (the aggregates then are not either).
bool InsereOperacoes(const Execucao& e, qint32 posicao, qint32& numero, double& dia, const QVariant& vendedor,
                     const Recordset& linhas, qint32 itemPrincipal, qint32 ptPrincipal,
                     QHash<qint32, qint32>& sequenciaDoPT, QVector<Ligacao>& ligacoes,
                     const QVector<Agregado>& agregados)
{
    const int iTipo = linhas.IndiceCampo(QStringLiteral("Tipo")), iAuto = linhas.IndiceCampo(QStringLiteral("Auto")),
              iPar1 = linhas.IndiceCampo(QStringLiteral("Par1")), iPar2 = linhas.IndiceCampo(QStringLiteral("Par2")),
              iPar6 = linhas.IndiceCampo(QStringLiteral("Par6")), iPar8 = linhas.IndiceCampo(QStringLiteral("Par8")),
              iNao = linhas.IndiceCampo(QStringLiteral("NaoTrocarPosto")),
              iAltera = linhas.IndiceCampo(QStringLiteral("AlteraMat")),
              iBlank = linhas.IndiceCampo(QStringLiteral("QtdPcBlank"));
    const bool padrao = e.Gancho1000 == Execucao::Operacao::Padrao;
    const QVariant funcionario = SemValor(vendedor) ? QVariant() : vendedor;
    QStringList linhasSql;
    QVariantList valores;
    QVector<qint32> autos;
    QHash<qint32, qint32> numeroDoPT;
    qint32 seqPrincipal = 0;
    for (const QVector<QVariant>& l : linhas.Linhas()) {
        if (l[iTipo].toString().trimmed().toUpper() != QLatin1String("PT") || SemValor(l[iPar1]))
            continue;
        const qint32 auto_ = l[iAuto].toInt();
        if (itemPrincipal && ptPrincipal == auto_)
            seqPrincipal = numero;
        valores << e.NrServ << posicao << numero << funcionario
                << QDateTime(e.Data.date().addDays(static_cast<qint64>(std::floor(dia))), QTime(0, 0)) << e.Status;
        if (padrao) {
            const auto [preparo, unitario] = TemposDoGancho(l, iPar2, iPar6);
            valores << preparo << unitario << preparo << unitario << posicao << unitario;
            linhasSql << QStringLiteral(
                "(?, ?, ?, NULL, ?, ?, ?, 4, CAST(? AS float8), CAST(? AS float8),"
                " coalesce((SELECT round(CAST(CAST(? AS float8) / CAST(p.quant AS float8) + CAST(? AS float8)"
                " AS numeric), 3) FROM cadpos p WHERE p.auto = ? AND p.quant <> 0), CAST(? AS float8)),"
                " ?, ?, ?, ?, ?, ?)");
        } else {
            linhasSql << QStringLiteral("(?, ?, ?, NULL, ?, ?, ?, 4, 0, 0, 0, ?, ?, ?, ?, ?, ?)");
        }
        valores << l[iPar1] << l[iPar8] << auto_ << l[iNao] << l[iAltera] << l[iBlank];
        autos << auto_;
        numeroDoPT.insert(auto_, numero);
        numero += e.Intervalo;
        dia += e.PassoDias;
    }
    if (autos.isEmpty())
        return false;
    QString principal;
    if (seqPrincipal) {
        principal = QStringLiteral(", m AS (UPDATE cadositem SET programa = s.auto FROM s"
                                   " WHERE cadositem.auto = ? AND s.sequencia = ?)");
        valores << itemPrincipal << seqPrincipal;
    }
    // the aggregates in the lines' order, each on the step of its operation line when that was made
    QString itens;
    if (!agregados.isEmpty()) {
        QStringList l;
        for (const Agregado& a : agregados) {
            l << QStringLiteral("(?, ?, ?, ?, ?, (SELECT s.auto FROM s WHERE s.sequencia = ?))");
            const qint32 n = numeroDoPT.value(a.PT, 0);
            valores << posicao << a.Codigo << a.Tipo << a.Quant << (SemValor(a.Valor) ? QVariant(0) : a.Valor)
                    << (n ? QVariant(n) : QVariant());
        }
        itens = QStringLiteral(", a AS (INSERT INTO cadositem (autopos, codigo, tipoproduto, quant, valor, programa)"
                               " VALUES %1 RETURNING auto)")
                    .arg(l.join(QStringLiteral(", ")));
    }
    const auto feitas =
        Banco(*e.Ctx)
            .ConsultaArray(
                QStringLiteral("WITH s AS (INSERT INTO cadseq (nrserv, posicao, sequencia, trabalho,"
                               " funcionario, data, status, prioridade, tempopreparo, tempounitario, tempo,"
                               " posto, custo, autoitemorc, naotrocarposto, alteramat, qtdpcblank)"
                               " VALUES %1 RETURNING auto, sequencia)%2%3"
                               " SELECT k, auto FROM (SELECT 0 AS k, sequencia AS n, auto FROM s%4) x"
                               " ORDER BY k, n")
                    .arg(linhasSql.join(QStringLiteral(", ")), principal, itens,
                         itens.isEmpty() ? QString() : QStringLiteral(" UNION ALL SELECT 1, auto, auto FROM a")),
                valores)
            .ValorOuLanca();
    if (feitas.isEmpty() || feitas[0].size() != autos.size() + agregados.size())
        throw ErroSistema(0,
                          QStringLiteral("As operações da posição ") + QString::number(posicao)
                              + QStringLiteral(" não foram gravadas."),
                          QStringLiteral("ImportaOrc"));
    for (int i = 0; i < autos.size(); ++i) {
        const qint32 seq = feitas[1][i].toInt();
        sequenciaDoPT.insert(autos[i], seq);
        ligacoes.append({autos[i], seq, QStringLiteral("PT")});
    }
    for (int i = 0; i < agregados.size(); ++i)
        ligacoes.append({agregados[i].Linha, feitas[1][autos.size() + i].toInt(), QStringLiteral("AG")});
    return true;
}

// The routing, items and links of one position from its sheet's lines.
void SequenciasDaPosicao(ContextoSistema& ctx, const Execucao& e, qint32 idProOrc, qint32 posicao, qint32 nrOrc,
                         bool topo, const QVariant& vendedor, bool tratCli, qint32 itemPrincipal, qint32 ptPrincipal,
                         QVector<Ligacao>& ligacoes)
{
    DBFunc& db = Banco(ctx);
    Execucao x = e;
    // The sheet's operations, materials and aggregates (read in step 4), each group by Par10;
    // without hook 999 they are read here with the counts of step 1 in the same statement.
    auto leLinhas = [&](bool comContagem) {
        return db
            .ConsultaRecordset(
                QStringLiteral("SELECT * FROM (SELECT i.*%1 FROM caditemorc i WHERE i.nrorc = ?) l"
                               " WHERE tipo IN ('AG', 'MP', 'PT')"
                               " ORDER BY CASE WHEN tipo = 'PT' THEN 0 ELSE 1 END, par10, auto")
                    .arg(comContagem ? QStringLiteral(", count(*) FILTER (WHERE i.tipo IN ('PT', 'TT')) OVER ()"
                                                      " AS vk_passos, count(*) FILTER (WHERE i.tipo = 'MP') OVER ()"
                                                      " AS vk_mps, coalesce(min(i.auto) FILTER (WHERE i.tipo = 'MP')"
                                                      " OVER (), 0) AS vk_principal")
                                     : QString()),
                {nrOrc})
            .ValorOuLanca();
    };
    RecordsetPtr linhas;
    // 1. Planned days over the span; the count of material lines and the main one come along.
    int contados = 0, mps = 0;
    qint32 principal = 0;
    bool contado = false;
    if (!e.Gancho999) {
        linhas = leLinhas(true);
        if (linhas->RecordCount() > 0) {
            linhas->MoveFirst();
            contados = linhas->Value(QStringLiteral("vk_passos")).toInt();
            mps = linhas->Value(QStringLiteral("vk_mps")).toInt();
            principal = linhas->Value(QStringLiteral("vk_principal")).toInt();
            contado = true;
        }
    }
    if (!contado) {
        const auto contagem = db.ConsultaArray(QStringLiteral("SELECT count(*) FILTER (WHERE tipo IN ('PT', 'TT')),"
                                                              " count(*) FILTER (WHERE tipo = 'MP'),"
                                                              " coalesce(min(auto) FILTER (WHERE tipo = 'MP'), 0)"
                                                              " FROM caditemorc WHERE nrorc = ?"),
                                               {nrOrc})
                                  .ValorOuLanca();
        contados = contagem[0][0].toInt();
        mps = contagem[1][0].toInt();
        principal = contagem[2][0].toInt();
    }
    const int passos = contados + (e.Inspecao ? 1 : 0) + (e.Expedicao ? 1 : 0);
    x.PassoDias = passos > 0 ? static_cast<double>(e.DiasAteEntrega) / passos : 1.0;
    double dia = 0;
    // 2. Numbering above the position's largest step (a position just written has none unless
    // hook 1004 gave it some).
    const qint32 maior = !e.Gancho1004
        ? 0
        : db.ConsultaValor(QStringLiteral("SELECT coalesce(max(sequencia), 0) FROM cadseq WHERE posicao = ?"),
                           {posicao})
              .ValorOuLanca()
              .toInt();
    qint32 numero = maior + 1;
    for (int i = 0; i < e.Intervalo && numero % e.Intervalo != 0; ++i)
        ++numero;
    // 3. Hook 999 may move the filling.
    qint32 nrServ = x.NrServ, nrPos = posicao;
    QVariant data = QDateTime(e.Data.date(), QTime(0, 0));
    if (e.Gancho999)
        ExecutaScript999(ctx, nrServ, nrPos, numero, data, idProOrc);
    x.NrServ = nrServ;
    posicao = nrPos;
    if (data.isValid() && !data.isNull() && data.toDateTime().isValid())
        x.Data = data.toDateTime();

    // 4. Operations, then materials and aggregates, each by Par10.
    if (!linhas)
        linhas = leLinhas(false);
    QHash<qint32, qint32> sequenciaDoPT;
    const bool operacoesJuntas = e.Gancho1000 != Execucao::Operacao::Outro;
    bool agregadosJuntos = false;
    if (operacoesJuntas) {
        // the aggregates go with the operations when no hook runs after one and no further
        // material item is written between them, and none takes a grid formula's values
        QVector<Agregado> agregados;
        bool juntos = !x.Gancho1003 && mps <= 1;
        if (juntos) {
            const int iTipo = linhas->IndiceCampo(QStringLiteral("Tipo")),
                      iAuto = linhas->IndiceCampo(QStringLiteral("Auto")),
                      iPar1 = linhas->IndiceCampo(QStringLiteral("Par1")),
                      iPar3 = linhas->IndiceCampo(QStringLiteral("Par3")),
                      iPar8 = linhas->IndiceCampo(QStringLiteral("Par8")),
                      iPT = linhas->IndiceCampo(QStringLiteral("AutoItemPT"));
            for (const QVector<QVariant>& l : linhas->Linhas()) {
                if (l[iTipo].toString().trimmed().toUpper() != QLatin1String("AG"))
                    continue;
                const DadosProduto produto = Produto(ctx, l[iPar1], x.Produtos);
                if (!produto.Existe)
                    continue;
                if (produto.Tipo.toInt() == 1 && produto.Grade) {
                    juntos = false;
                    break;
                }
                agregados.append({l[iAuto].toInt(), l[iPar1], produto.Tipo, Num(l[iPar3]), l[iPar8], l[iPT].toInt()});
            }
        }
        if (!juntos)
            agregados.clear();
        agregadosJuntos = InsereOperacoes(x, posicao, numero, dia, vendedor, *linhas, itemPrincipal, ptPrincipal,
                                          sequenciaDoPT, ligacoes, agregados)
            && juntos;
    }
    for (linhas->MoveFirst(); !linhas->Eof(); linhas->MoveNext()) {
        const QString tipo = linhas->Value(QStringLiteral("Tipo")).toString().trimmed().toUpper();
        const qint32 auto_ = linhas->Value(QStringLiteral("Auto")).toInt();
        const QVariant par1 = linhas->Value(QStringLiteral("Par1"));
        if (tipo == QLatin1String("PT")) {
            if (SemValor(par1) || operacoesJuntas)
                continue;
            const qint32 seq = InsereSequencia(
                ctx, x, posicao, numero, dia, vendedor,
                {{QStringLiteral("Posto"), par1},
                 {QStringLiteral("Custo"), linhas->Value(QStringLiteral("Par8"))},
                 {QStringLiteral("AutoItemOrc"), auto_},
                 {QStringLiteral("NaoTrocarPosto"), linhas->Value(QStringLiteral("NaoTrocarPosto"))},
                 {QStringLiteral("AlteraMat"), linhas->Value(QStringLiteral("AlteraMat"))},
                 {QStringLiteral("QtdPcBlank"), linhas->Value(QStringLiteral("QtdPcBlank"))}});
            sequenciaDoPT.insert(auto_, seq);
            ligacoes.append({auto_, seq, QStringLiteral("PT")});
            if (itemPrincipal && ptPrincipal == auto_)
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadositem SET programa = ? WHERE auto = ?"),
                                    {seq, itemPrincipal})
                    .ValorOuLanca();
            ExecutaScript1000(ctx, seq, linhas, x.TipoGrupo(par1.toString()));
        } else if (tipo == QLatin1String("AG")) {
            if (agregadosJuntos)
                continue;
            const DadosProduto produto = Produto(ctx, par1, x.Produtos);
            if (!produto.Existe)
                continue;
            const QVariant tipoProduto = produto.Tipo;
            const bool grade = produto.Grade;
            const qint32 pt = linhas->Value(QStringLiteral("AutoItemPT")).toInt();
            const qint32 item = InsereItem(ctx, posicao, par1, tipoProduto, Num(linhas->Value(QStringLiteral("Par3"))),
                                           linhas->Value(QStringLiteral("Par8")), sequenciaDoPT.value(pt, 0),
                                           tipoProduto.toInt() == 1 && grade ? linhas.get() : nullptr);
            ligacoes.append({auto_, item, QStringLiteral("AG")});
            if (x.Gancho1003)
                ScriptItem(ctx, 1003, item, posicao, linhas);
        } else if (tipo == QLatin1String("MP") && auto_ != principal && mps > 1) {
            const DadosProduto produto = Produto(ctx, par1, x.Produtos);
            if (!produto.Existe)
                continue;
            const bool grade = produto.Grade;
            double peso = 0, qtd = 0;
            if (!grade)
                Calcula(ctx, RuntimeVB::CLng(Num(linhas->Value(QStringLiteral("Par2")))), par1.toString(),
                        Num(linhas->Value(QStringLiteral("Par3"))), Num(linhas->Value(QStringLiteral("Par4"))),
                        Num(linhas->Value(QStringLiteral("Par5"))), peso, qtd);
            const qint32 item = InsereItem(ctx, posicao, par1, QStringLiteral("1"), qtd,
                                           linhas->Value(QStringLiteral("Par8")), QVariant(),
                                           grade ? linhas.get() : nullptr);
            if (x.Gancho1004)
                ScriptItem(ctx, 1004, item, posicao, linhas);
        }
    }
    // 5. The child project items as items of this position.
    if (x.TransCompAG)
        InsereItensComponentes(ctx, idProOrc, posicao, ligacoes);
    // 6. Links between made items and made operations. The link lines and the outside-service
    // lines of step 8 come in one read: no hook runs between the two steps.
    const RecordsetPtr lkTT = db.ConsultaRecordset(
                                    QStringLiteral("SELECT i.tipo = 'LK' AS vk_lk, i.*, t.fatura AS fatura_trat"
                                                   " FROM caditemorc i LEFT JOIN cadtrat t ON t.codigo = i.par2"
                                                   " WHERE i.nrorc = ? AND (i.tipo = 'LK' OR (i.tipo = 'TT'"
                                                   " AND i.par2 IS NOT NULL)) ORDER BY i.auto"),
                                    {nrOrc})
                                  .ValorOuLanca();
    QVector<QVector<QVariant>> linhasTT;
    QVariantList itensLK, seqsLK, origensLK, destinosLK;
    {
        const int codFor = lkTT->IndiceCampo(QStringLiteral("codfor"));
        const int autoItemPT = lkTT->IndiceCampo(QStringLiteral("autoitempt"));
        const int par2 = lkTT->IndiceCampo(QStringLiteral("par2"));
        const int par3 = lkTT->IndiceCampo(QStringLiteral("par3"));
        for (const QVector<QVariant>& l : lkTT->Linhas()) {
            if (!l[0].toBool()) {
                linhasTT.append(l.mid(1));
                continue;
            }
            qint32 item = 0, seq = 0;
            for (const Ligacao& g : ligacoes) {
                if (!item && (g.Tipo == QLatin1String("AG") || g.Tipo == QLatin1String("PJ"))
                    && g.Chave == l[codFor].toInt())
                    item = g.Registro;
                if (!seq && g.Tipo == QLatin1String("PT") && g.Chave == l[autoItemPT].toInt())
                    seq = g.Registro;
            }
            if (item && seq) {
                itensLK << item;
                seqsLK << seq;
                origensLK << (l[par2].isNull() ? QVariant() : QVariant(RuntimeVB::CLng(l[par2])));
                destinosLK << (l[par3].isNull() ? QVariant() : QVariant(RuntimeVB::CLng(l[par3])));
            }
        }
    }
    // the links in the lines' order, in one statement
    if (itensLK.size() == 1)
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadseqlk (autoositem, autoseq, idlocalorigem,"
                                           " idlocaldestino) VALUES (?, ?, ?, ?)"),
                            {itensLK[0], seqsLK[0], origensLK[0], destinosLK[0]})
            .ValorOuLanca();
    else if (!itensLK.isEmpty())
        db.ExecutaInstrucao(
              QStringLiteral("INSERT INTO cadseqlk (autoositem, autoseq, idlocalorigem, idlocaldestino)"
                             " SELECT a, s, o, d FROM unnest(?::integer[], ?::integer[], ?::integer[],"
                             " ?::integer[]) WITH ORDINALITY AS l (a, s, o, d, n) ORDER BY n"),
              {ArrayInteiros(itensLK), ArrayInteiros(seqsLK), ArrayInteiros(origensLK), ArrayInteiros(destinosLK)})
            .ValorOuLanca();
    auto passo = [&](int tipoGrupo, const QString& falta) {
        const QString posto = x.PostoPadrao(tipoGrupo, x.NrServ);
        if (posto.isEmpty()) {
            Mensagem(ctx, falta, Dialogos::Icone::Informacao);
            return;
        }
        InsereSequencia(ctx, x, posicao, numero, dia, vendedor, {{QStringLiteral("Posto"), posto}});
    };
    // 7. Inspection.
    if (e.Inspecao && (topo || e.InspeItens))
        passo(1, QStringLiteral("Defina um Grupo de Máquinas como Inspeção, para poder inserir automaticamente."));
    // 8. Outside services.
    const QString terceiro = x.PostoPadrao(3, x.NrServ);
    if (terceiro.isEmpty()) {
        Mensagem(ctx,
                 QStringLiteral("Defina um Grupo de Máquinas como serviço de terceiros para poder inserir "
                                "automaticamente."),
                 Dialogos::Icone::Informacao);
    } else if (!tratCli) {
        auto tts = std::make_shared<Recordset>(lkTT->Campos().mid(1), linhasTT);
        int feitas = 0;
        for (tts->MoveFirst(); !tts->Eof(); tts->MoveNext()) {
            const qint32 numeroServico = numero;
            InsereSequencia(ctx, x, posicao, numero, dia, vendedor,
                            {{QStringLiteral("Posto"), terceiro},
                             {QStringLiteral("CODTRAT"), RuntimeVB::CLng(tts->Value(QStringLiteral("Par2")))},
                             {QStringLiteral("Qtd"), tts->Value(QStringLiteral("Par6"))},
                             {QStringLiteral("Custo"), tts->Value(QStringLiteral("Par8"))},
                             {QStringLiteral("VlrUnit"), tts->Value(QStringLiteral("Par7"))},
                             {QStringLiteral("FatTrat"), tts->Value(QStringLiteral("fatura_trat"))},
                             {QStringLiteral("CodFor"), tts->Value(QStringLiteral("CodFor"))},
                             {QStringLiteral("EnviaSemi"), tts->Value(QStringLiteral("EnviaSemi"))},
                             {QStringLiteral("AutoItemOrc"), tts->Value(QStringLiteral("Auto"))}});
            ++feitas;
            if (x.Gancho1002)
                ExecutaScript1002(ctx, x.NrServ, posicao, numeroServico, tts);
        }
        if (feitas > 0 && e.AutoGeraNecComServ)
            AtualizaDesenhoProdutoServico(ctx, posicao);
    }
    // 9.-10. Pre-expedition and expedition on the run's top position.
    if (topo && e.PreExpedicao)
        passo(10, QStringLiteral("Defina um Grupo de Máquina como Pré-Expedição para inserir automaticamente."));
    if (topo && e.Expedicao)
        passo(2, QStringLiteral("Defina um Grupo de Máquina como Expedição para inserir automaticamente."));
}

// The one-statement fill: a sheet's lines, and what each position writes.
struct FolhaLote {
    int Passos = 0, Mps = 0, Principal = -1;
    QVector<int> Linhas, Lks;
};
struct OperacaoLote {
    int Linha = 0;
    qint32 Numero = 0;
    QDateTime Data;
};
struct PosicaoLote {
    int K = 0, Pai = -1; // Pai: the parent's place in the run, -1 for PosicaoPai
    QVector<QPair<QString, QVariant>> Campos;
    bool CodProDoDesenho = false;
    int Principal = -1;
    double QtdPeca = 0;
    QVector<OperacaoLote> Operacoes;
    QVector<Agregado> Agregados;
    QVector<QVector<QPair<QString, QVariant>>> Passos;
    qint32 NumeroPrincipal = 0;
    // a step on an outside-service workstation (the closing steps' mark)
    bool Tratamento = false;
};

// One fill: its options, what it read and what it wrote so far, and its steps in their order.
class ImportacaoOrc : private OpcoesImportaOrc {
public:
    ImportacaoOrc(ContextoSistema& contexto, const OpcoesImportaOrc& opcoes)
        : OpcoesImportaOrc(opcoes), ctx(contexto), db(Banco(contexto))
    {}
    ResultadoImportaOrc Executa();

private:
    // 1. The settings and hooks of the run.
    void LeConfiguracao();
    // 2. The order's unit, dates and rework flag.
    void LeOS();
    // 3. The item and its sub-tree with their sheets, parents first; false when there is no such item.
    bool LeArvore();
    // The order's header from the first item's sheet.
    void GravaCabecalho();
    // Stages tree row k's position with its main material (mp on its line when temMP); the
    // caller stages its product, parent, rework and author. The material's quantity per piece
    // comes back.
    double PreparaPosicao(int k, const RecordsetPtr& mp, bool temMP, bool grade);
    // The sub-tree's positions, materials, steps, dimensions and links in three statements (the
    // sheets' lines, the keys, the rows), as ImportaPosicao would write them one position at a
    // time; false, with nothing written, when that must run instead.
    bool ImportaEmLote();
    bool LoteLeFolhas();
    bool LotePlanejaPosicoes();
    void LoteReservaChaves();
    void LoteGrava();
    // 4. One position of tree row k with its material, items, dimensions, sequences and links.
    void ImportaPosicao(int k, bool primeira);
    // 5. The closing steps of the order.
    void Fecha();
    // Each piece of work (the header, a position, the closing steps) behind a savepoint of its
    // own: the one before is let go and the next set in one round trip.
    void Marca();

    ContextoSistema& ctx;
    DBFunc& db;
    ResultadoImportaOrc r;
    std::unique_ptr<PontoSalvamentoOS> ponto;
    Execucao e;
    QHash<QString, qint32> tipoDoPosto;
    QHash<QPair<int, qint32>, QString> postoDoTipo;
    QHash<QString, DadosProduto> produtos;
    bool aprovar = false;
    QString mpPadrao;
    bool plastico = false;
    QVector<QVector<QVariant>> os;
    QVariant rnc;
    QString unidadeOS;
    QVariant codProLinha;
    // Set when the sub-tree written at once wrote every position of the order with its
    // outside-service mark, so the closing steps need not work the marks out again.
    bool marcasEscritas = false;
    double divisor = 1;
    QVector<QVector<QVariant>> arvore;
    int n = 0;
    QVector<int> ordem;
    QHash<qint32, qint32> posicaoDoItem;
    qint32 itemAtual = 0;
    // the one-statement fill
    RecordsetPtr todas;
    int iNrOrc = 0, iTipo = 0, iAuto = 0, iPar1 = 0, iPar2 = 0, iPar3 = 0, iPar6 = 0, iPar8 = 0, iPT = 0, iCodFor = 0,
        iNao = 0, iAltera = 0, iBlank = 0, iLinha = 0, iLK = 0, iTT = 0, iPasso = 0, iMP = 0, iTipoPosto = 0;
    QVector<QVector<QVariant>> linhas;
    QHash<qint32, FolhaLote> folhas;
    bool padrao = false;
    QVector<PosicaoLote> posicoes;
    QHash<qint32, int> lugarDoItem;
    int nItens = 0, nSeqs = 0;
    QVector<qint32> autosPos, autosItem, autosSeq;
};

void ImportacaoOrc::Marca()
{
    if (ponto && ponto->Ativo())
        ponto->Renova();
    else
        ponto = std::make_unique<PontoSalvamentoOS>(db, QStringLiteral("vk_importa_orc"));
}

void ImportacaoOrc::LeConfiguracao()
{
    e.Ctx = &ctx;
    e.TipoDoPosto = &tipoDoPosto;
    e.PostoDoTipo = &postoDoTipo;
    e.Produtos = &produtos;
    {
        clsScript ganchos(&ctx);
        e.Gancho999 = !ganchos.getScript(999).isEmpty();
        e.Gancho1001 = !ganchos.getScript(1001).isEmpty();
        e.Gancho1002 = !ganchos.getScript(1002).isEmpty();
        e.Gancho1003 = !ganchos.getScript(1003).isEmpty();
        e.Gancho1004 = !ganchos.getScript(1004).isEmpty();
        const QString operacao = ganchos.getScript(1000);
        e.Gancho1000 = operacao.isEmpty()                                        ? Execucao::Operacao::Nenhum
            : operacao == SementesGabaritos::TextoScript(QStringLiteral("1000")) ? Execucao::Operacao::Padrao
                                                                                 : Execucao::Operacao::Outro;
    }
    e.NrServ = NrServ;
    e.AutoGeraNecComServ = Ligado(ctx, QStringLiteral("AutoGeraNecComServ"));
    e.InspeItens = Ligado(ctx, QStringLiteral("InspeItens"));
    e.Status = Ligado(ctx, QStringLiteral("StatusLBPadrao")) ? QStringLiteral("LB") : QStringLiteral("BL");
    e.Intervalo = qMax(1,
                       RuntimeVB::CLng(RetornaNumero(
                           LeParametroTez(ctx, QStringLiteral("IntervaloSequencia"), QStringLiteral("10")))));
    e.Inspecao = Inspecao;
    e.Expedicao = Expedicao;
    e.PreExpedicao = PreExpedicao;
    e.TransCompAG = TransCompAG;
    aprovar = Ligado(ctx, QStringLiteral("AprovarFichaTecnicaAoGerarOS"));
    if (!Ligado(ctx, QStringLiteral("PedidoMPForCliente")))
        UsaMatPriPedido = false;
    mpPadrao = LeParametroTez(ctx, QStringLiteral("MPPadrao"), QStringLiteral("-1")).toString().trimmed();
    plastico = ctx.TipoProducaoAtiva == 1;
}

void ImportacaoOrc::LeOS()
{

    os = db.ConsultaArray(QStringLiteral("SELECT o.data, coalesce(o.rnc, 0), o.dtentr, o.empresa,"
                                         " (SELECT coalesce(nullif(trim(i.umped), ''), p.unidade)"
                                         "  FROM cadpeditem i LEFT JOIN cadpro p ON p.codigo = i.codpro"
                                         "  WHERE i.nrserv = o.nrserv ORDER BY i.auto LIMIT 1),"
                                         " (SELECT i.codpro FROM cadpeditem i WHERE i.nrserv = o.nrserv"
                                         "  ORDER BY i.auto LIMIT 1)"
                                         " FROM cados o WHERE o.nrserv = ?"),
                          {NrServ})
             .ValorOuLanca();
    if (os.isEmpty() || os[0].isEmpty())
        throw ErroSistema(0, QStringLiteral("O.S. não cadastrada."), QStringLiteral("ImportaOrc"));
    const QDate hoje = db.Data().date();
    e.Data = os[0][0].toDateTime().isValid() ? os[0][0].toDateTime() : QDateTime(hoje, QTime(0, 0));
    rnc = os[1][0];
    const QDate entrega = os[2][0].toDateTime().isValid() ? os[2][0].toDateTime().date() : hoje;
    e.DiasAteEntrega = static_cast<qint32>(e.Data.date().daysTo(entrega));
    e.Empresa = os[3][0].toInt();
    unidadeOS = SemValor(os[4][0]) ? QStringLiteral("PÇ") : os[4][0].toString();
    codProLinha = os[5][0];
}

bool ImportacaoOrc::LeArvore()
{

    const auto raiz = db.ConsultaArray(QStringLiteral("SELECT coalesce(quant, 0), id_projeto, hierarquia"
                                                      " FROM cadprojetoorc WHERE id_proorc = ?"),
                                       {Id_ProOrc})
                          .ValorOuLanca();
    if (raiz.isEmpty() || raiz[0].isEmpty())
        return false;
    divisor = raiz[0][0].toDouble() == 0 ? 1.0 : raiz[0][0].toDouble();
    arvore = db.ConsultaArray(QStringLiteral("SELECT o.id_proorc, coalesce(o.pai, 0), o.quant, o.quantfinal, o.nrorc,"
                                             " f.denominacao, f.mpcli, coalesce(f.tratcli, 0), f.proaca, f.desenho,"
                                             " f.revisao, f.desenhocam, f.cliente, f.codpro, f.vendedor, f.leadtime,"
                                             " f.usaqtdapon, f.id_localdestinoacabado, f.id_localbaixamaterial"
                                             " FROM cadprojetoorc o LEFT JOIN cadficha f ON f.nrorc = o.nrorc"
                                             " WHERE o.id_projeto IS NOT DISTINCT FROM ?"
                                             " AND (o.id_proorc = ? OR left(o.hierarquia, length(?)) = ?::citext)"
                                             " ORDER BY coalesce(o.pai, 0), o.hierarquia, o.id_proorc%1")
                                  .arg(TransCompAG ? QStringLiteral(" LIMIT 1") : QString()),
                              {raiz[1][0], Id_ProOrc, raiz[2][0], raiz[2][0]})
                 .ValorOuLanca();
    n = arvore.isEmpty() ? 0 : arvore[0].size();
    // Parents first: a row comes after the row of its project parent when that is in the run.
    {
        QHash<qint32, int> indice;
        for (int i = 0; i < n; ++i)
            indice.insert(arvore[0][i].toInt(), i);
        QVector<bool> feito(n, false);
        QSet<qint32> feitos;
        bool andou = true;
        while (ordem.size() < n && andou) {
            andou = false;
            for (int i = 0; i < n; ++i) {
                if (feito[i])
                    continue;
                const qint32 pai = arvore[1][i].toInt();
                if (pai == 0 || !indice.contains(pai) || feitos.contains(pai)) {
                    feito[i] = true;
                    feitos.insert(arvore[0][i].toInt());
                    ordem << i;
                    andou = true;
                }
            }
        }
        for (int i = 0; i < n; ++i)
            if (!feito[i])
                ordem << i;
    }
    return true;
}

void ImportacaoOrc::GravaCabecalho()
{

    // header values from the first row and its sheet
    db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET leadtime = ?, usaqtdapon = ?,"
                                       " id_localdestinoacabado = ?, id_localbaixamaterial = ?,"
                                       " valororcado = GET_CUSTO_UNIT_PROORC(?),"
                                       " tempoorcado = GET_TEMPO_UNIT_PROORC(?) WHERE nrserv = ?"),
                        {RuntimeVB::CLng(Num(arvore[15][0])), arvore[16][0], arvore[17][0], arvore[18][0], Id_ProOrc,
                         Id_ProOrc, NrServ})
        .ValorOuLanca();
}

// Stages tree row k's position with its main material (mp on its line when temMP);
// the caller stages its product, parent, rework and author. The material's quantity
// per piece comes back.
double ImportacaoOrc::PreparaPosicao(int k, const RecordsetPtr& mp, bool temMP, bool grade)
{
    auto c = [this, k](int col) { return arvore[col][k]; };
    const QString denominacao = c(5).toString();
    const qint32 paiProjeto = c(1).toInt();
    double peso = 0, qtdPeca = 0;
    db.RemoveAll();
    db.Add(QStringLiteral("NrServ"), NrServ);
    db.Add(QStringLiteral("Descricao"), c(5));
    db.Add(QStringLiteral("QtdUnit"), paiProjeto == 0 ? Quantidade : Num(c(2)));
    db.Add(QStringLiteral("Quant"), QuantidadeFixa ? Quantidade : Quantidade * Num(c(3)) / divisor);
    double comprimento = 0;
    QVariant mpCliente = c(6).isNull() ? QVariant(0) : QVariant(c(6).toInt());
    if (temMP) {
        const QVariant codigo = mp->Value(QStringLiteral("Par1"));
        const double esp = grade ? 0 : Num(mp->Value(QStringLiteral("Par3")));
        const double larg = grade ? 0 : Num(mp->Value(QStringLiteral("Par4")));
        comprimento = grade ? 0 : Num(mp->Value(QStringLiteral("Par5")));
        if (!grade)
            Calcula(ctx, RuntimeVB::CLng(Num(mp->Value(QStringLiteral("Par2")))), codigo.toString(),
                    Num(mp->Value(QStringLiteral("Par3"))), Num(mp->Value(QStringLiteral("Par4"))),
                    Num(mp->Value(QStringLiteral("Par5"))), peso, qtdPeca);
        db.Add(QStringLiteral("MP"), codigo);
        db.Add(QStringLiteral("Espessura"), esp);
        db.Add(QStringLiteral("Largura"), larg);
        db.Add(QStringLiteral("Comprimento"), comprimento);
        db.Add(QStringLiteral("QuantAprov"), grade ? 1 : RuntimeVB::CLng(Num(mp->Value(QStringLiteral("Par11")))));
        db.Add(QStringLiteral("ChapaW"), grade ? 0 : RuntimeVB::CLng(Num(mp->Value(QStringLiteral("chapaw_mp")))));
        db.Add(QStringLiteral("ChapaH"), grade ? 0 : RuntimeVB::CLng(Num(mp->Value(QStringLiteral("chapah_mp")))));
        db.Add(QStringLiteral("Valor"), RuntimeVB::CDbl(Texto3(peso)));
        db.Add(QStringLiteral("QuantChapa"), RuntimeVB::CDbl(Texto3(qtdPeca)));
    } else {
        if (Produto(ctx, mpPadrao, &produtos).Existe)
            db.Add(QStringLiteral("MP"), mpPadrao);
        db.Add(QStringLiteral("Espessura"), 0);
        db.Add(QStringLiteral("Largura"), 0);
        db.Add(QStringLiteral("Comprimento"), 0);
        db.Add(QStringLiteral("Valor"), 0);
        mpCliente = 0;
    }
    if (UsaMatPriPedido)
        mpCliente = MatPriPedido ? 1 : 0;
    db.Add(QStringLiteral("mpforcliente"), mpCliente);
    if (plastico) {
        const bool kg = comprimento == 0
            || denominacao.trimmed().startsWith(QStringLiteral("bobina"), Qt::CaseInsensitive);
        db.Add(QStringLiteral("Unidade"), kg ? QStringLiteral("KG") : QStringLiteral("PÇ"));
        db.Add(QStringLiteral("Status"), c(8));
    } else {
        db.Add(QStringLiteral("Unidade"), unidadeOS);
    }
    db.Add(QStringLiteral("Bruta"), c(9).isNull() ? QString() : c(9).toString());
    db.Add(QStringLiteral("Revisao"), c(10).isNull() ? QString() : c(10).toString());
    db.Add(QStringLiteral("NrOrc"), c(4));
    db.Add(QStringLiteral("DesenhoCAM"), c(11).isNull() ? QString() : c(11).toString());
    db.Add(QStringLiteral("Importado"), 1);
    return qtdPeca;
}

// The sub-tree's positions, materials, steps, dimensions and links in three statements
// (the sheets' lines, the keys, the rows), as the loop below would write them one
// position at a time; false, with nothing written, when that loop must run instead.
bool ImportacaoOrc::ImportaEmLote()
{
    if (e.Gancho999 || e.Gancho1002 || e.Gancho1003 || e.Gancho1004 || e.Gancho1000 == Execucao::Operacao::Outro
        || TransCompAG)
        return false;
    if (e.PostoPadrao(3, NrServ).isEmpty())
        return false;
    if (!LoteLeFolhas())
        return false;
    ModuloFormatoCalculo::LeituraUnicaProdutos leitura(ctx);
    if (!LotePlanejaPosicoes())
        return false;
    LoteReservaChaves();
    LoteGrava();
    r.Posicoes = autosPos;
    return true;
}

// The lines of every sheet of the run, each sheet's in the order a position reads them; false
// when a sheet takes an outside service, a further material or a grid formula.
bool ImportacaoOrc::LoteLeFolhas()
{
    QVariantList fichas;
    {
        QSet<qint32> vistas;
        for (int k : ordem) {
            const qint32 nr = arvore[4][k].toInt();
            if (!vistas.contains(nr)) {
                vistas.insert(nr);
                fichas << nr;
            }
        }
    }
    // every line of the sheets, each sheet's in the order a position reads them
    todas = db.ConsultaRecordset(
                  QStringLiteral("SELECT i.*, i.tipo IN ('AG', 'MP', 'PT') AS vk_linha, i.tipo = 'LK' AS vk_lk,"
                                 " (i.tipo = 'TT' AND i.par2 IS NOT NULL) AS vk_tt,"
                                 " i.tipo IN ('PT', 'TT') AS vk_passo, i.tipo = 'MP' AS vk_mp,"
                                 " p.largura AS chapaw_mp, p.comprimento AS chapah_mp,"
                                 " coalesce(f.modogrid, 0) AS modogrid_mp,"
                                 " (SELECT g.tipo FROM cadposto t JOIN cadgrumaq g ON g.codigo = t.tipo"
                                 "  WHERE t.codigo = i.par1 AND i.tipo = 'PT') AS vk_tipo_posto"
                                 " FROM caditemorc i LEFT JOIN cadpro p ON p.codigo = i.par1"
                                 " LEFT JOIN tb_formula f ON f.codigo = p.formato"
                                 " WHERE i.nrorc = ANY (?::integer[])"
                                 " ORDER BY i.nrorc, CASE WHEN i.tipo = 'PT' THEN 0 ELSE 1 END, i.par10, i.auto"),
                  {ArrayInteiros(fichas)}, false)
                .ValorOuLanca();
    iNrOrc = todas->IndiceCampo(QStringLiteral("nrorc")), iTipo = todas->IndiceCampo(QStringLiteral("tipo")),
    iAuto = todas->IndiceCampo(QStringLiteral("auto")), iPar1 = todas->IndiceCampo(QStringLiteral("par1")),
    iPar2 = todas->IndiceCampo(QStringLiteral("par2")), iPar3 = todas->IndiceCampo(QStringLiteral("par3")),
    iPar6 = todas->IndiceCampo(QStringLiteral("par6")), iPar8 = todas->IndiceCampo(QStringLiteral("par8")),
    iPT = todas->IndiceCampo(QStringLiteral("autoitempt")), iCodFor = todas->IndiceCampo(QStringLiteral("codfor")),
    iNao = todas->IndiceCampo(QStringLiteral("naotrocarposto")),
    iAltera = todas->IndiceCampo(QStringLiteral("alteramat")),
    iBlank = todas->IndiceCampo(QStringLiteral("qtdpcblank")), iLinha = todas->IndiceCampo(QStringLiteral("vk_linha")),
    iLK = todas->IndiceCampo(QStringLiteral("vk_lk")), iTT = todas->IndiceCampo(QStringLiteral("vk_tt")),
    iPasso = todas->IndiceCampo(QStringLiteral("vk_passo")), iMP = todas->IndiceCampo(QStringLiteral("vk_mp")),
    iTipoPosto = todas->IndiceCampo(QStringLiteral("vk_tipo_posto"));
    linhas = todas->Linhas();
    folhas.clear();
    for (int r = 0; r < linhas.size(); ++r) {
        const QVector<QVariant>& l = linhas[r];
        if (l[iTT].toBool())
            return false;
        FolhaLote& f = folhas[l[iNrOrc].toInt()];
        if (l[iPasso].toBool())
            ++f.Passos;
        if (l[iMP].toBool() && ++f.Mps == 1)
            f.Principal = r;
        else if (l[iMP].toBool() && l[iAuto].toInt() < linhas[f.Principal][iAuto].toInt())
            f.Principal = r;
        if (l[iLinha].toBool())
            f.Linhas << r;
        if (l[iLK].toBool())
            f.Lks << r;
    }
    for (FolhaLote& f : folhas) {
        if (f.Mps > 1
            || (f.Principal >= 0
                && linhas[f.Principal][todas->IndiceCampo(QStringLiteral("modogrid_mp"))].toInt() != 0))
            return false;
        std::sort(f.Lks.begin(), f.Lks.end(),
                  [&](int a, int b) { return linhas[a][iAuto].toInt() < linhas[b][iAuto].toInt(); });
    }
    return true;
}

// What each position writes, its keys still to come; false when a position needs what only the
// one-by-one fill does (a grid aggregate, aggregates without an operation, a missing workstation).
bool ImportacaoOrc::LotePlanejaPosicoes()
{
    padrao = e.Gancho1000 == Execucao::Operacao::Padrao;
    posicoes.clear();
    lugarDoItem.clear();
    nItens = 0;
    nSeqs = 0;
    for (int k : ordem) {
        auto c = [this, k](int col) { return arvore[col][k]; };
        const qint32 item = c(0).toInt(), paiProjeto = c(1).toInt();
        const FolhaLote f = folhas.value(c(4).toInt());
        PosicaoLote p;
        p.K = k;
        p.Principal = f.Principal;
        RecordsetPtr mp = std::make_shared<Recordset>(todas->Campos(),
                                                      f.Principal >= 0 ? QVector<QVector<QVariant>>{linhas[f.Principal]}
                                                                       : QVector<QVector<QVariant>>());
        if (f.Principal >= 0)
            mp->MoveFirst();
        p.QtdPeca = PreparaPosicao(k, mp, f.Principal >= 0, false);
        QVariant codPro;
        if (posicoes.isEmpty())
            codPro = SemValor(codProLinha) ? QVariant() : codProLinha;
        else if (!SemValor(c(13)))
            codPro = c(13);
        else
            p.CodProDoDesenho = true;
        if (!p.CodProDoDesenho)
            db.Add(QStringLiteral("CodPro"), codPro);
        db.Add(QStringLiteral("RNC"), rnc);
        db.Add(QStringLiteral("CriadoPor"), ctx.NomeUsuario);
        // a parent in the run is bound by its key when the row is written
        bool topo = false;
        if (paiProjeto != 0 && lugarDoItem.contains(paiProjeto))
            p.Pai = lugarDoItem.value(paiProjeto);
        else
            topo = true;
        db.Add(QStringLiteral("Pai"), topo ? PosicaoPai : 0);
        p.Campos = db.ValoresInsercao(QStringLiteral("CadPos"));
        db.RemoveAll();
        lugarDoItem.insert(item, posicoes.size());
        // the steps' numbers and days, as a new position numbers them
        Execucao x = e;
        const int passos = f.Passos + (e.Inspecao ? 1 : 0) + (e.Expedicao ? 1 : 0);
        x.PassoDias = passos > 0 ? static_cast<double>(e.DiasAteEntrega) / passos : 1.0;
        double dia = 0;
        qint32 numero = 1;
        for (int i = 0; i < e.Intervalo && numero % e.Intervalo != 0; ++i)
            ++numero;
        const qint32 ptPrincipal = f.Principal >= 0 ? linhas[f.Principal][iPT].toInt() : 0;
        for (int r : f.Linhas) {
            const QVector<QVariant>& l = linhas[r];
            const QString tipo = l[iTipo].toString().trimmed().toUpper();
            if (tipo == QLatin1String("PT") && !SemValor(l[iPar1])) {
                if (f.Principal >= 0 && ptPrincipal == l[iAuto].toInt())
                    p.NumeroPrincipal = numero;
                p.Operacoes.append(
                    {r, numero, QDateTime(e.Data.date().addDays(static_cast<qint64>(std::floor(dia))), QTime(0, 0))});
                if (l[iTipoPosto].toInt() == 3)
                    p.Tratamento = true;
                numero += e.Intervalo;
                dia += x.PassoDias;
            } else if (tipo == QLatin1String("AG")) {
                const DadosProduto produto = Produto(ctx, l[iPar1], &produtos);
                if (!produto.Existe)
                    continue;
                if (produto.Tipo.toInt() == 1 && produto.Grade)
                    return false;
                p.Agregados.append({l[iAuto].toInt(), l[iPar1], produto.Tipo, Num(l[iPar3]), l[iPar8], l[iPT].toInt()});
            }
        }
        if (p.Operacoes.isEmpty() && !p.Agregados.isEmpty())
            return false;
        auto passo = [&](int tipoGrupo) {
            const QString posto = x.PostoPadrao(tipoGrupo, NrServ);
            if (posto.isEmpty())
                return false;
            // the position's key is bound when the row is written
            PreparaSequencia(ctx, x, 0, numero, dia, c(14), {{QStringLiteral("Posto"), posto}});
            p.Passos.append(db.ValoresInsercao(QStringLiteral("CadSeq")));
            db.RemoveAll();
            return true;
        };
        // (steps of kinds 1, 10 and 2: none of them an outside service)
        if (e.Inspecao && (topo || e.InspeItens) && !passo(1))
            return false;
        if (topo && PreExpedicao && !passo(10))
            return false;
        if (topo && Expedicao && !passo(2))
            return false;
        p.Campos.append({QStringLiteral("TemTratamento"), p.Tratamento ? 1 : 0});
        nItens += (f.Principal >= 0 ? 1 : 0) + p.Agregados.size();
        nSeqs += p.Operacoes.size() + p.Passos.size();
        posicoes.append(p);
    }
    return true;
}

// The keys, taken in the order the one-by-one fill would take them.
void ImportacaoOrc::LoteReservaChaves()
{
    const auto chaves = db.ConsultaArray(
                              QStringLiteral("SELECT ARRAY(SELECT nextval(pg_get_serial_sequence('cadpos', 'auto'))"
                                             " FROM generate_series(1, ?::integer))::text,"
                                             " ARRAY(SELECT nextval(pg_get_serial_sequence('cadositem', 'auto'))"
                                             " FROM generate_series(1, ?::integer))::text,"
                                             " ARRAY(SELECT nextval(pg_get_serial_sequence('cadseq', 'auto'))"
                                             " FROM generate_series(1, ?::integer))::text,"
                                             " EXISTS (SELECT 1 FROM cadpos WHERE nrserv = ?)"),
                              {static_cast<qint32>(posicoes.size()), nItens, nSeqs, NrServ}, false)
                            .ValorOuLanca();
    // with no position of the order before these, every position's mark is the one
    // written with it (nothing after this writes a step until the closing steps)
    marcasEscritas = !chaves.isEmpty() && !chaves[3][0].toBool();
    auto lista = [&](int col) {
        QVector<qint32> v;
        QString t = chaves.isEmpty() ? QString() : chaves[col][0].toString();
        t.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        for (const QString& x : t.split(QLatin1Char(','), Qt::SkipEmptyParts))
            v << x.toInt();
        return v;
    };
    autosPos = lista(0);
    autosItem = lista(1);
    autosSeq = lista(2);
    if (autosPos.size() != posicoes.size() || autosItem.size() != nItens || autosSeq.size() != nSeqs)
        throw ErroSistema(0, QStringLiteral("As chaves das posições não foram reservadas."),
                          QStringLiteral("ImportaOrc"));
}

// The rows of every table in one statement.
void ImportacaoOrc::LoteGrava()
{
    QStringList colunasPos;
    for (const PosicaoLote& p : posicoes)
        for (const auto& [campo, valor] : p.Campos)
            if (!colunasPos.contains(campo, Qt::CaseInsensitive))
                colunasPos << campo;
    if (!colunasPos.contains(QStringLiteral("CodPro"), Qt::CaseInsensitive))
        colunasPos << QStringLiteral("CodPro");
    QStringList colunasPasso;
    QStringList linhasPos, linhasItem, linhasSeq, linhasPasso;
    QVariantList valPos, valItem, valSeq, valPasso, posDim, fichaDim, itensLK, seqsLK, origensLK, destinosLK;
    int proximoItem = 0, proximaSeq = 0;
    // the lead time's start that the closing steps give every line of the order (the
    // delivery date less the header's lead time, as AtualizaLeadTimeOS reads them back),
    // written with the lines, so that pass finds nothing to change; none without a date
    const QString inicioLead = os[2][0].isNull() ? QStringLiteral("DEFAULT") : QStringLiteral("?");
    const QDateTime inicio = os[2][0].toDateTime().addDays(-RuntimeVB::CLng(Num(arvore[15][0])));
    for (int j = 0; j < posicoes.size(); ++j) {
        const PosicaoLote& p = posicoes[j];
        const qint32 posicao = autosPos[j];
        auto c = [this, &p](int col) { return arvore[col][p.K]; };
        QHash<qint32, qint32> seqDaLinha, itemDaLinha;
        // the operations, each step's key in the lines' order
        QVariant quant;
        for (const auto& [campo, valor] : p.Campos)
            if (campo.compare(QStringLiteral("Quant"), Qt::CaseInsensitive) == 0)
                quant = valor;
        const QVariant funcionario = SemValor(c(14)) ? QVariant() : c(14);
        qint32 seqPrincipal = 0;
        QHash<qint32, qint32> seqDoNumero;
        for (const OperacaoLote& o : p.Operacoes) {
            const QVector<QVariant>& l = linhas[o.Linha];
            const qint32 seq = autosSeq[proximaSeq++];
            seqDaLinha.insert(l[iAuto].toInt(), seq);
            seqDoNumero.insert(o.Numero, seq);
            if (p.NumeroPrincipal && p.NumeroPrincipal == o.Numero)
                seqPrincipal = seq;
            valSeq << seq << NrServ << posicao << o.Numero << funcionario << o.Data << e.Status;
            if (padrao) {
                const auto [preparo, unitario] = TemposDoGancho(l, iPar2, iPar6);
                valSeq << preparo << unitario << preparo << quant << unitario << unitario;
                linhasSeq << QStringLiteral(
                    "(?, ?, ?, ?, NULL, ?, ?, ?, 4, CAST(? AS float8), CAST(? AS float8),"
                    " coalesce(round(CAST(CAST(? AS float8) / nullif(CAST(? AS float8), 0)"
                    " + CAST(? AS float8) AS numeric), 3), CAST(? AS float8)), ?, ?, ?, ?, ?, ?)");
            } else {
                linhasSeq << QStringLiteral("(?, ?, ?, ?, NULL, ?, ?, ?, 4, 0, 0, 0, ?, ?, ?, ?, ?, ?)");
            }
            valSeq << l[iPar1] << l[iPar8] << l[iAuto] << l[iNao] << l[iAltera] << l[iBlank];
        }
        // the main material's item, then the aggregates, each on its operation's step
        qint32 itemPrincipal = 0;
        if (p.Principal >= 0) {
            const QVector<QVariant>& l = linhas[p.Principal];
            itemPrincipal = autosItem[proximoItem++];
            valItem << itemPrincipal << posicao << l[iPar1] << QStringLiteral("1") << p.QtdPeca
                    << (SemValor(l[iPar8]) ? QVariant(0) : l[iPar8]);
            if (seqPrincipal)
                valItem << seqPrincipal;
            if (!os[2][0].isNull())
                valItem << inicio;
            linhasItem << (seqPrincipal ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ")
                                        : QStringLiteral("(?, ?, ?, ?, ?, ?, DEFAULT, "))
                    + inicioLead + QLatin1Char(')');
        }
        for (const Agregado& a : p.Agregados) {
            const qint32 item = autosItem[proximoItem++];
            itemDaLinha.insert(a.Linha, item);
            qint32 seq = 0;
            for (const OperacaoLote& o : p.Operacoes)
                if (linhas[o.Linha][iAuto].toInt() == a.PT) {
                    seq = seqDoNumero.value(o.Numero);
                    break;
                }
            valItem << item << posicao << a.Codigo << a.Tipo << a.Quant << (SemValor(a.Valor) ? QVariant(0) : a.Valor)
                    << (seq ? QVariant(seq) : QVariant());
            if (!os[2][0].isNull())
                valItem << inicio;
            linhasItem << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ") + inicioLead + QLatin1Char(')');
        }
        // inspection, pre-expedition and expedition
        for (const auto& campos : p.Passos) {
            if (colunasPasso.isEmpty())
                for (const auto& [campo, valor] : campos)
                    colunasPasso << campo;
            QStringList celulas{QStringLiteral("?")};
            valPasso << autosSeq[proximaSeq++];
            for (const QString& coluna : colunasPasso) {
                bool achou = false;
                for (const auto& [campo, valor] : campos)
                    if (campo.compare(coluna, Qt::CaseInsensitive) == 0) {
                        valPasso << (campo.compare(QStringLiteral("Posicao"), Qt::CaseInsensitive) == 0
                                         ? QVariant(posicao)
                                         : valor);
                        achou = true;
                        break;
                    }
                celulas << (achou ? QStringLiteral("?") : QStringLiteral("DEFAULT"));
            }
            linhasPasso << QLatin1Char('(') + celulas.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // the position's row
        {
            QStringList celulas{QStringLiteral("?"), QStringLiteral("?"),
                                itemPrincipal ? QStringLiteral("?") : QStringLiteral("DEFAULT")};
            valPos << posicao << posicao;
            if (itemPrincipal)
                valPos << itemPrincipal;
            for (const QString& coluna : colunasPos) {
                if (p.CodProDoDesenho && coluna.compare(QStringLiteral("CodPro"), Qt::CaseInsensitive) == 0) {
                    celulas << QStringLiteral("(SELECT c.codigo FROM cadpro c WHERE c.ref = ? AND c.cliente = ?"
                                              " AND c.tipoproduto IN (3, 11) ORDER BY c.codigo LIMIT 1)");
                    valPos << c(9) << c(12);
                    continue;
                }
                bool achou = false;
                for (const auto& [campo, valor] : p.Campos)
                    if (campo.compare(coluna, Qt::CaseInsensitive) == 0) {
                        valPos << (p.Pai >= 0 && campo.compare(QStringLiteral("Pai"), Qt::CaseInsensitive) == 0
                                       ? QVariant(autosPos[p.Pai])
                                       : valor);
                        achou = true;
                        break;
                    }
                celulas << (achou ? QStringLiteral("?") : QStringLiteral("DEFAULT"));
            }
            linhasPos << QLatin1Char('(') + celulas.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        posDim << posicao;
        fichaDim << c(4).toInt();
        // the links, in the lines' order
        for (int r : folhas.value(c(4).toInt()).Lks) {
            const QVector<QVariant>& l = linhas[r];
            const qint32 item = itemDaLinha.value(l[iCodFor].toInt(), 0);
            const qint32 seq = seqDaLinha.value(l[iPT].toInt(), 0);
            if (item && seq) {
                itensLK << item;
                seqsLK << seq;
                origensLK << (l[iPar2].isNull() ? QVariant() : QVariant(RuntimeVB::CLng(l[iPar2])));
                destinosLK << (l[iPar3].isNull() ? QVariant() : QVariant(RuntimeVB::CLng(l[iPar3])));
            }
        }
    }
    QString sql = QStringLiteral("WITH p AS (INSERT INTO cadpos (auto, posicao, autoositem, %1) VALUES %2"
                                 " RETURNING 1)")
                      .arg(colunasPos.join(QStringLiteral(", ")), linhasPos.join(QStringLiteral(", ")));
    QVariantList valores = valPos;
    if (!linhasItem.isEmpty()) {
        sql += QStringLiteral(", i AS (INSERT INTO cadositem (auto, autopos, codigo, tipoproduto, quant,"
                              " valor, programa, leadtimedatainicio) VALUES %1)")
                   .arg(linhasItem.join(QStringLiteral(", ")));
        valores += valItem;
    }
    if (!linhasSeq.isEmpty()) {
        sql += QStringLiteral(", s AS (INSERT INTO cadseq (auto, nrserv, posicao, sequencia, trabalho,"
                              " funcionario, data, status, prioridade, tempopreparo, tempounitario, tempo,"
                              " posto, custo, autoitemorc, naotrocarposto, alteramat, qtdpcblank) VALUES %1)")
                   .arg(linhasSeq.join(QStringLiteral(", ")));
        valores += valSeq;
    }
    if (!linhasPasso.isEmpty()) {
        sql += QStringLiteral(", x AS (INSERT INTO cadseq (auto, %1) VALUES %2)")
                   .arg(colunasPasso.join(QStringLiteral(", ")), linhasPasso.join(QStringLiteral(", ")));
        valores += valPasso;
    }
    sql += QStringLiteral(", d AS (INSERT INTO cadposdim (autopos, item, especificacao)"
                          " SELECT u.p, c.item, c.especificacao FROM unnest(?::integer[], ?::integer[])"
                          " WITH ORDINALITY AS u (p, f, n) JOIN cadfichadim c ON c.nrficha = u.f"
                          " ORDER BY u.n, c.item, c.auto)");
    valores << ArrayInteiros(posDim) << ArrayInteiros(fichaDim);
    if (aprovar) {
        sql += QStringLiteral(", f AS (UPDATE cadficha SET aprovado = 1 WHERE nrorc = ANY (?::integer[])"
                              " AND aprovado IS DISTINCT FROM 1)");
        valores << ArrayInteiros(fichaDim);
    }
    if (!itensLK.isEmpty()) {
        sql += QStringLiteral(", l AS (INSERT INTO cadseqlk (autoositem, autoseq, idlocalorigem, idlocaldestino)"
                              " SELECT a, s, o, d FROM unnest(?::integer[], ?::integer[], ?::integer[],"
                              " ?::integer[]) WITH ORDINALITY AS l (a, s, o, d, n) ORDER BY n)");
        valores << ArrayInteiros(itensLK) << ArrayInteiros(seqsLK) << ArrayInteiros(origensLK)
                << ArrayInteiros(destinosLK);
    }
    sql += QStringLiteral(" SELECT count(*) FROM p");
    const QVariant feitas = db.ConsultaValor(sql, valores, false).ValorOuLanca();
    if (feitas.toInt() != posicoes.size())
        throw ErroSistema(0, QStringLiteral("As posições não foram gravadas."), QStringLiteral("ImportaOrc"));
}

void ImportacaoOrc::ImportaPosicao(int k, bool primeira)
{

    auto c = [this, k](int col) { return arvore[col][k]; };
    const qint32 item = c(0).toInt(), paiProjeto = c(1).toInt(), nrOrc = c(4).toInt();
    itemAtual = item;
    // 4.1 The position with its main material. From the second item on, a sheet that
    // names no product takes the customer's product of its drawing, read with the
    // main material when the sheet has one.
    const bool procuraCodPro = !primeira && SemValor(c(13));
    RecordsetPtr mp = db.ConsultaRecordset(
                            QStringLiteral("SELECT i.*, p.largura AS chapaw_mp,"
                                           " p.comprimento AS chapah_mp,"
                                           " coalesce(f.modogrid, 0) AS modogrid_mp%1"
                                           " FROM caditemorc i LEFT JOIN cadpro p ON p.codigo = i.par1"
                                           " LEFT JOIN tb_formula f ON f.codigo = p.formato"
                                           " WHERE i.nrorc = ? AND i.tipo = 'MP'"
                                           " ORDER BY i.auto LIMIT 1")
                                .arg(procuraCodPro ? QStringLiteral(", (SELECT c.codigo FROM cadpro c WHERE c.ref = ?"
                                                                    " AND c.cliente = ? AND c.tipoproduto IN (3, 11)"
                                                                    " ORDER BY c.codigo LIMIT 1) AS vk_codpro")
                                                   : QString()),
                            procuraCodPro ? QVariantList{c(9), c(12), nrOrc} : QVariantList{nrOrc})
                          .ValorOuLanca();
    const bool temMP = mp->RecordCount() > 0;
    if (temMP)
        mp->MoveFirst();
    const bool grade = temMP && mp->Value(QStringLiteral("modogrid_mp")).toInt() != 0;
    const double qtdPeca = PreparaPosicao(k, mp, temMP, grade);
    QVariant codPro;
    if (primeira)
        codPro = SemValor(codProLinha) ? QVariant() : codProLinha;
    else if (!SemValor(c(13)))
        codPro = c(13);
    else if (temMP)
        codPro = mp->Value(QStringLiteral("vk_codpro"));
    else
        codPro = db.ConsultaValor(QStringLiteral("SELECT codigo FROM cadpro WHERE ref = ? AND cliente = ?"
                                                 " AND tipoproduto IN (3, 11) ORDER BY codigo LIMIT 1"),
                                  {c(9), c(12)})
                     .ValorOuLanca();
    db.Add(QStringLiteral("CodPro"), codPro);
    db.Add(QStringLiteral("RNC"), rnc);
    db.Add(QStringLiteral("CriadoPor"), ctx.NomeUsuario);
    // 4.4 The tree: the parent is known before the row is written.
    bool topo = false;
    qint32 pai = 0;
    if (TransCompAG) {
        topo = true;
    } else if (paiProjeto != 0 && posicaoDoItem.contains(paiProjeto)) {
        pai = posicaoDoItem.value(paiProjeto);
    } else {
        pai = PosicaoPai;
        topo = true;
    }
    db.Add(QStringLiteral("Pai"), pai);
    const qint32 posicao = db.Insert(QStringLiteral("CadPos"), QStringLiteral("Auto")).toInt();
    if (posicao <= 0)
        throw ErroSistema(0,
                          QStringLiteral("A posição do item de projeto ") + QString::number(item)
                              + QStringLiteral(" não foi gravada."),
                          QStringLiteral("ImportaOrc"));

    posicaoDoItem.insert(item, posicao);
    // 4.2 The main material's item; the position's own key and its item in one write.
    qint32 itemPrincipal = 0, ptPrincipal = 0;
    // without a grid formula the item, the position's key and (when no hook 1004 runs
    // before them) the dimensions of 4.6 go in one statement
    bool dimensoes = false, aprovada = false;
    if (temMP && !grade) {
        const QString dims = e.Gancho1004
            ? QString()
            : QStringLiteral(", d AS (INSERT INTO cadposdim (autopos, item, especificacao)"
                             " SELECT ?, item, especificacao FROM cadfichadim WHERE nrficha = ?"
                             " ORDER BY item, auto)");
        // and so does the sheet's approval of 4.5, which no hook reads before
        const QString aprovacao = aprovar && !e.Gancho1004
            ? QStringLiteral(", f AS (UPDATE cadficha SET aprovado = 1 WHERE nrorc = ?"
                             " AND aprovado IS DISTINCT FROM 1)")
            : QString();
        QVariantList valores{posicao, mp->Value(QStringLiteral("Par1")), qtdPeca,
                             SemValor(mp->Value(QStringLiteral("Par8"))) ? QVariant(0)
                                                                         : mp->Value(QStringLiteral("Par8"))};
        if (!e.Gancho1004)
            valores << posicao << nrOrc;
        if (!aprovacao.isEmpty())
            valores << nrOrc;
        valores << posicao;
        itemPrincipal = db.ConsultaValor(
                              QStringLiteral("WITH i AS (INSERT INTO cadositem (autopos, codigo, tipoproduto,"
                                             " quant, valor) VALUES (?, ?, '1', ?, ?) RETURNING auto)%1%2"
                                             " UPDATE cadpos p SET posicao = p.auto, autoositem = i.auto"
                                             " FROM i WHERE p.auto = ? RETURNING i.auto")
                                  .arg(dims, aprovacao),
                              valores)
                            .ValorOuLanca()
                            .toInt();
        ptPrincipal = mp->Value(QStringLiteral("AutoItemPT")).toInt();
        dimensoes = !e.Gancho1004;
        aprovada = !aprovacao.isEmpty();
    } else {
        if (temMP) {
            itemPrincipal = InsereItem(ctx, posicao, mp->Value(QStringLiteral("Par1")), QStringLiteral("1"), qtdPeca,
                                       mp->Value(QStringLiteral("Par8")), QVariant(), mp.get());
            ptPrincipal = mp->Value(QStringLiteral("AutoItemPT")).toInt();
        }
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET posicao = auto WHERE auto = ?"), {posicao})
            .ValorOuLanca();
    }
    // 4.3
    if (e.Gancho1004)
        ScriptItem(ctx, 1004, itemPrincipal, posicao, mp);
    // 4.5-4.6
    if (aprovar && !aprovada)
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET aprovado = 1 WHERE nrorc = ?"
                                           " AND aprovado IS DISTINCT FROM 1"),
                            {nrOrc})
            .ValorOuLanca();
    if (!dimensoes)
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadposdim (autopos, item, especificacao)"
                                           " SELECT ?, item, especificacao FROM cadfichadim WHERE nrficha = ?"
                                           " ORDER BY item, auto"),
                            {posicao, nrOrc})
            .ValorOuLanca();
    // 4.7 Sequences, items and links.
    QVector<Ligacao> ligacoes;
    SequenciasDaPosicao(ctx, e, item, posicao, nrOrc, topo, c(14), c(7).toInt() != 0, itemPrincipal, ptPrincipal,
                        ligacoes);
    r.Posicoes << posicao;
    itemAtual = 0;
}

void ImportacaoOrc::Fecha()
{
    Marca();

    MontaHierarquiaPosicao(ctx, NrServ);
    RecalculaTempoSequenciasOS(ctx, NrServ);
    QGuiApplication::restoreOverrideCursor();
    LiberaPrimeirasSequencias(ctx, NrServ);
    AtualizaLeadTimeOS(ctx, NrServ);
    // only the positions whose mark changes are written; none when every position of the
    // order was written with its mark
    if (!marcasEscritas)
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos p SET temtratamento = t.marca"
                                           " FROM (SELECT auto, Get_Tem_Tratamento_Posicao(auto) AS marca FROM cadpos"
                                           " WHERE nrserv = ?) t WHERE p.auto = t.auto"
                                           " AND p.temtratamento IS DISTINCT FROM t.marca"),
                            {NrServ})
            .ValorOuLanca();
    NecComAoGerarOS(ctx, NrServ);
    if (e.Gancho1001) {
        auto col = std::make_shared<ColecaoVB>();
        col->Adiciona(NrServ, QStringLiteral("NrServ"));
        col->Adiciona(Id_ProOrc, QStringLiteral("Id_ProOrc"));
        ExecutaGancho(ctx, nullptr, 1001, {{"Col", col}});
    }
}

ResultadoImportaOrc ImportacaoOrc::Executa()
{
    if (Id_ProOrc == 0) {
        r.Motivo = QStringLiteral("Nenhum item de projeto a importar.");
        return r;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    try {
        LeConfiguracao();
        LeOS();
        r.ItemEncontrado = LeArvore();
        if (r.ItemEncontrado && n > 0) {
            Marca();
            GravaCabecalho();
            // The whole sub-tree in a few statements, when nothing can run or stop between one
            // position and the next: no hook of the positions, lines or steps is stored, every
            // step's workstation is there, and no sheet takes a grid formula, a further material
            // or an outside service. Written behind the header's savepoint: should any of it
            // fail, it is rolled back and the positions are written one by one, as below, so the
            // failure stops where it would have and what came before it is kept.
            bool emLote = false;
            Marca();
            try {
                emLote = ImportaEmLote();
                if (!emLote)
                    db.RemoveAll();
            } catch (...) {
                db.RemoveAll();
                ponto->Desfaz();
                emLote = false;
            }
            marcasEscritas = marcasEscritas && emLote;
            bool primeira = true;
            for (int k : emLote ? QVector<int>() : ordem) {
                Marca();
                ImportaPosicao(k, primeira);
                primeira = false;
            }
        }
        Fecha();

        ponto->Libera();
        QGuiApplication::restoreOverrideCursor();
        if (MostraMensagem)
            Mensagem(ctx, QStringLiteral("Importação executada com sucesso!"), Dialogos::Icone::Informacao);
        r.Concluido = true;
    } catch (...) {
        r.ItemRecusado = itemAtual;
        r.Motivo = ErroDeExcecao(std::current_exception()).Descricao;
        db.RemoveAll();
        if (ponto)
            ponto->Desfaz();
        QGuiApplication::restoreOverrideCursor();
        TrataErro(ctx, std::current_exception(),
                  QStringLiteral("Rotina ImportaOrc NrServ: ") + QString::number(NrServ));
    }
    return r;
}

} // namespace

ResultadoImportaOrc ImportaOrc(ContextoSistema& ctx, const OpcoesImportaOrc& opcoes)
{
    return ImportacaoOrc(ctx, opcoes).Executa();
}

} // namespace ModuloOS
