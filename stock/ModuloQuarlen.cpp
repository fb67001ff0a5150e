#include "stock/ModuloQuarlen.h"
#include "stock/SementesStock.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/DescritorColunaScript.h"
#include "formkit/script/GanchoScript.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>

namespace ModuloQuarlen {

namespace {

constexpr int kTentativas = 4;
constexpr qint32 kGanchoProdutoAcabado = 50985;
constexpr qint32 kGanchoAgregado = 50990;

DBFunc& Banco(ContextoSistema& ctx)
{
    if (!ctx.DBPrincipal)
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Não há conexão com o banco de dados."),
                          QStringLiteral("ModuloQuarlen"));
    return *ctx.DBPrincipal;
}

bool Ligado(const QVariant& v)
{
    return !RuntimeVB::IsNull(v) && RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

qint32 Inteiro(const QVariant& v)
{
    return static_cast<qint32>(RetornaNumero(v));
}

// The first row of a statement, or empty when there is none (or the read failed, which the
// data-access object has reported).
QVector<QVariant> PrimeiraLinha(DBFunc& db, const QString& sql, const QVariantList& valores)
{
    const auto linhas = db.ConsultaLinhas(sql, valores);
    return linhas.isEmpty() ? QVector<QVariant>() : linhas.first();
}

// The CadPro column named by CampoValorAgregado, as an identifier of the statement: a setting
// must not be able to change what the statement does, so only a plain column name is taken.
QString ColunaValorAgregado(const ContextoSistema& ctx)
{
    const QString nome = RuntimeVB::TextoDe(
                             LeParametroTez(ctx, QStringLiteral("CampoValorAgregado"), QStringLiteral("Avista")))
                             .trimmed();
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificador.match(nome).hasMatch())
        throw ErroSistema(ErroSistema::E_FAIL,
                          QStringLiteral("O parâmetro CampoValorAgregado (\"%1\") não é o nome de uma coluna do "
                                         "cadastro de produtos.")
                              .arg(nome),
                          QStringLiteral("ModuloQuarlen"));
    return QStringLiteral("pr.\"%1\"").arg(nome.toLower());
}

QVariant DataOuNulo(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return RuntimeVB::CDate(texto);
}

QVariant InteiroOuNulo(qint32 valor)
{
    return valor ? QVariant(valor) : QVariant(QMetaType(QMetaType::Int));
}

// How many moves carry the key a booking of m writes: a retry after a lost connection compares
// it with the count before the first attempt, so a move that was booked is not booked again.
qint64 MovimentosDaChave(DBFunc& db, const MovimentoEstoque& m)
{
    const auto r = db.ConsultaValor(
        QStringLiteral("SELECT count(*) FROM cadmovest WHERE produto = ? AND nrnf = ? AND serie = ? AND autoped = ? "
                       "AND tipomov = ?"),
        {m.Produto, m.NrNf, m.Serie, m.AutoPed, m.TipoMov}, false);
    return r.Ok() ? r.Valor().toLongLong() : -1;
}

void RegistraFalha(ContextoSistema& ctx, const MovimentoEstoque& m)
{
    const QDateTime agora = ctx.relogio->Agora();
    const QString linha = QStringLiteral("ESTOQUE_SP - %1 - %2  %3, %4, %5, %6")
                              .arg(agora.toString(QStringLiteral("dd/MM/yyyy")),
                                   agora.toString(QStringLiteral("hh:mm:ss")), m.Produto, m.NrNf, m.Serie,
                                   RuntimeVB::CStr(m.Quant));
    const QString texto = QString(139, QLatin1Char('-')) + QStringLiteral("\r\n") + linha + QStringLiteral("\r\n");
    QString erro;
    if (!AnexaArquivoPrivado(ctx.Caminho(QStringLiteral("Util/Erro_Estoque.txt")), texto.toUtf8(), &erro))
        RegistraNoSistema(ctx, QStringLiteral("Util/Erro_Estoque.txt: %1 - %2").arg(erro, linha));
}

// The location that hook 50990 left in r.Text: a whole number, or the caller learns why not.
qint32 LocalDoGancho(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!t.isEmpty() && RuntimeVB::IsNumeric(t)) {
        const double v = RuntimeVB::CDbl(t);
        if (v >= -2147483648.0 && v <= 2147483647.0)
            return static_cast<qint32>(RuntimeVB::Round(v));
    }
    throw ErroSistema(13,
                      QStringLiteral("O script %1 (\"Antes de Movimentar Agregado\") deixou em r.Text um local de "
                                     "estoque que não é um número: \"%2\".")
                          .arg(kGanchoAgregado)
                          .arg(texto),
                      QStringLiteral("ModuloQuarlen.BaixaAgregados"));
}

// Quantity of the order's first root position (Null as 1); false when it has none.
bool QuantidadeRaiz(DBFunc& db, qint32 NrServ, double& quant)
{
    const auto linha = PrimeiraLinha(
        db, QStringLiteral("SELECT quant FROM cadpos WHERE nrserv = ? AND pai = 0 ORDER BY auto LIMIT 1"), {NrServ});
    if (linha.isEmpty())
        return false;
    quant = RetornaNumero(linha.at(0), 1);
    if (RuntimeVB::IsNull(linha.at(0)))
        quant = 1;
    if (quant == 0)
        throw ErroSistema(11,
                          QStringLiteral("A posição principal da O.S. %1 tem quantidade zero: não há como repartir "
                                         "os materiais.")
                              .arg(NrServ),
                          QStringLiteral("ModuloQuarlen.BaixaAgregados"));
    return true;
}

} // namespace

// ---------------------------------------------------------------- the conclusion

void MovimentaEstoqueOSConcluida(ContextoSistema& ctx, qint32 NrServ)
{
    if (Ligado(LeParametroTez(ctx, QStringLiteral("NaoMovEstOSConcluir"), QStringLiteral("0"))))
        return;
    const auto linha = PrimeiraLinha(
        Banco(ctx),
        QStringLiteral("SELECT codpro, coalesce(qtdos, 0) FROM cadpeditem WHERE nrserv = ? ORDER BY auto LIMIT 1"),
        {NrServ});
    if (linha.isEmpty())
        return;
    const QString codpro = RuntimeVB::TextoDe(linha.at(0));
    const double qtd = RetornaNumero(linha.at(1));
    // A company registered after the installation has no stock location yet: it gets the one
    // the installation gives every company, so its moves have somewhere to go.
    if (PrimeiraLinha(Banco(ctx),
                      QStringLiteral("SELECT 1 FROM cados o JOIN cadlocest l ON l.idempresa = o.empresa"
                                     " WHERE o.nrserv = ? LIMIT 1"),
                      {NrServ})
            .isEmpty())
        SementesStock::LocalPorEmpresa(Banco(ctx));
    MovimentaProdutoAcabado(ctx, codpro, NrServ, qtd);
    BaixaAgregados(ctx, NrServ, qtd);
}

void MovimentaProdutoAcabado(ContextoSistema& ctx, const QString& CodPro, qint32 NrServ, double Quant)
{
    DBFunc& db = Banco(ctx);
    // the order's own flag, the order type of its internal order, and where the product enters
    const auto os = PrimeiraLinha(
        db,
        QStringLiteral(
            "SELECT coalesce(o.ossemmov, 0), "
            "coalesce((SELECT t.servico FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped "
            "JOIN cadtipomov t ON t.auto = p.tipomov WHERE i.nrserv = o.nrserv ORDER BY i.auto LIMIT 1), 0), "
            "coalesce(o.empresa, 0), "
            "coalesce(nullif(o.id_localdestinoacabado, 0), "
            "CASE WHEN (SELECT pr.tipoproduto FROM cadpro pr WHERE pr.codigo = ? LIMIT 1) = 11 THEN "
            "nullif((SELECT d.idlocaldestino FROM cadlocestdefault d WHERE d.idempresa = o.empresa AND d.tipo = 6 "
            "ORDER BY d.auto LIMIT 1), 0) END, "
            "nullif((SELECT d.idlocaldestino FROM cadlocestdefault d WHERE d.idempresa = o.empresa AND d.tipo = 3 "
            "ORDER BY d.auto LIMIT 1), 0), "
            "nullif((SELECT l.idlocal FROM cadlocest l WHERE l.idempresa = o.empresa AND l.entradalocest = 1 "
            "ORDER BY l.idlocal LIMIT 1), 0), "
            "(SELECT l.idlocal FROM cadlocest l WHERE l.idempresa = o.empresa ORDER BY l.idlocal LIMIT 1), 0) "
            "FROM cados o WHERE o.nrserv = ?"),
        {CodPro, NrServ});
    if (os.isEmpty() || Ligado(os.at(0)) || Ligado(os.at(1)))
        return;
    const qint32 empresa = Inteiro(os.at(2));
    const qint32 local = Inteiro(os.at(3));

    const auto item = PrimeiraLinha(db,
                                    QStringLiteral("SELECT i.valor, p.cliente, p.fornec FROM cadpeditem i "
                                                   "JOIN cadpro p ON p.codigo = i.codpro WHERE i.nrserv = ? "
                                                   "ORDER BY i.auto LIMIT 1"),
                                    {NrServ});
    if (item.isEmpty())
        return;

    ClsCampo r;
    r.Campo = CodPro;
    r.Descricao = QString::number(NrServ);
    r.Name = RuntimeVB::CStr(Quant);
    DescritorColunaScript v;
    v.Largura = RetornaNumero(item.at(0));
    v.Rotulo = QString::number(NrServ);
    ExecutaGancho(ctx, kGanchoProdutoAcabado, {.extras = {{"r", &r}, {"v", &v}}, .funcoes = false});

    MovimentoEstoque m;
    m.Produto = CodPro;
    m.NrNf = QString::number(NrServ);
    m.Serie = QStringLiteral("Tez");
    m.Quant = Quant;
    m.Entrada = true;
    m.AutoPed = NrServ;
    m.TipoMov = QStringLiteral("OS");
    m.Valor = v.Largura;
    m.Cliente = Inteiro(item.at(1));
    m.Fornec = Inteiro(item.at(2));
    m.IdLocal = local;
    m.Lote = r.Text;
    m.DtValidade = v.Nome;
    m.Empresa = empresa;
    MovimentaEstoque(ctx, m);
}

void BaixaAgregados(ContextoSistema& ctx, qint32 NrServ, double Quant)
{
    if (!Ligado(LeParametroTez(ctx, QStringLiteral("MovEstAgreAuto"), QStringLiteral("0"))))
        return;
    DBFunc& db = Banco(ctx);
    const bool movimentaMP = Ligado(LeParametroTez(ctx, QStringLiteral("MovimentaMP"), QStringLiteral("0")));
    const bool custoRealNovo = Ligado(LeParametro(ctx, QStringLiteral("CustoRealNovo"), QStringLiteral("0")));
    const QString colunaValor = ColunaValorAgregado(ctx);

    qint32 cliente = 0, empresa = 0, local = 0, fornecedor = 0;
    const auto os = PrimeiraLinha(
        db,
        QStringLiteral("SELECT coalesce(o.cliente, 0), coalesce(o.empresa, 0), "
                       "coalesce((SELECT p.fornec FROM cadpro p WHERE p.ref = o.interno AND p.cliente = o.cliente "
                       "ORDER BY p.codigo LIMIT 1), 0) FROM cados o WHERE o.nrserv = ?"),
        {NrServ});
    if (!os.isEmpty()) {
        cliente = Inteiro(os.at(0));
        empresa = Inteiro(os.at(1));
        fornecedor = Inteiro(os.at(2));
        local = LocalBaixaMaterial(ctx, NrServ);
    }

    auto base = [&] {
        MovimentoEstoque m;
        m.NrNf = QString::number(NrServ);
        m.Entrada = false;
        m.TipoMov = QStringLiteral("TEZ");
        m.Cliente = cliente;
        m.Fornec = fornecedor;
        m.Empresa = empresa;
        return m;
    };

    double raiz = 1;
    if (QuantidadeRaiz(db, NrServ, raiz)) {
        // the material lines; what the customer supplies never leaves stock
        const QString valor = custoRealNovo ? QStringLiteral("e.custoreal_emp") : colunaValor;
        const QString custo = custoRealNovo ? QStringLiteral("JOIN cadproemp e ON e.codigo = i.codigo AND "
                                                             "e.idempresa = ? ")
                                            : QString();
        const QString sql =
            QStringLiteral("SELECT i.codigo AS Codigo, i.quant * p.quant AS Tot, %1 AS Avista, "
                           "p.nrorc AS NrOrc, i.auto AS Auto "
                           "FROM cadositem i JOIN cadpos p ON p.auto = i.autopos "
                           "LEFT JOIN cadpro pr ON pr.codigo = i.codigo %2"
                           "WHERE p.nrserv = ? AND coalesce(p.mpforcliente, 0) = 0 %3"
                           "ORDER BY p.auto, i.auto")
                .arg(valor, custo, movimentaMP ? QString() : QStringLiteral("AND pr.tipoproduto IS DISTINCT FROM 1 "));
        QVariantList valores;
        if (custoRealNovo)
            valores << empresa;
        valores << NrServ;
        const auto res = db.ConsultaRecordset(sql, valores);
        if (res.Ok() && res.Valor()) {
            const RecordsetPtr rs = res.Valor();
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                const QString material = RuntimeVB::TextoDe(rs->Value(QStringLiteral("Codigo")));
                ClsCampo r;
                r.Text = QString::number(local);
                r.Campo = RuntimeVB::TextoDe(rs->Value(QStringLiteral("NrOrc")));
                r.Descricao = material;
                ClsCampo lote;
                lote.Descricao = QString::number(empresa);
                ExecutaGancho(
                    ctx, kGanchoAgregado,
                    {.extras = {{"r", &r}, {"Lote", &lote}, {"RstAgre", std::make_shared<ObjetoRecordsetVB>(rs)}},
                     .funcoes = false});

                // the location the script left holds for the lines after this one too
                local = LocalDoGancho(r.Text);
                if (!r.Name.isEmpty())
                    continue;
                MovimentoEstoque m = base();
                m.Produto = material;
                m.Serie = QStringLiteral("Tez");
                m.Quant = Quant * RetornaNumero(rs->Value(QStringLiteral("Tot"))) / raiz;
                m.AutoPed = Inteiro(rs->Value(QStringLiteral("Auto")));
                m.Valor = RuntimeVB::IsNumeric(lote.Campo) && !lote.Campo.trimmed().isEmpty()
                    ? RuntimeVB::CDbl(lote.Campo)
                    : RetornaNumero(rs->Value(QStringLiteral("Avista")));
                m.IdLocal = local;
                m.Lote = lote.Text;
                MovimentaEstoque(ctx, m);
            }
        }
    }

    db.ConsultaValor(QStringLiteral("SELECT pAtualizaQtdVlrBaixadoOSItem(?)"), {NrServ});

    if (!QuantidadeRaiz(db, NrServ, raiz))
        return;
    // semi-finished components that go through an outside service leave stock once a step
    const auto componentes = db.ConsultaLinhas(
        QStringLiteral("SELECT p.codpro, p.quant, s.auto, %1 FROM cadseq s JOIN cadpos p ON p.auto = s.posicao "
                       "JOIN cadpro pr ON pr.codigo = p.codpro JOIN cadposto po ON po.codigo = s.posto "
                       "JOIN cadgrumaq g ON g.codigo = po.tipo "
                       "WHERE p.nrserv = ? AND p.pai <> 0 AND coalesce(p.mpforcliente, 0) = 0 "
                       "AND pr.tipoproduto = 11 AND g.tipo = 3 ORDER BY p.auto, s.sequencia, s.auto")
            .arg(colunaValor),
        {NrServ});
    for (const auto& c : componentes) {
        MovimentoEstoque m = base();
        m.Produto = RuntimeVB::TextoDe(c.at(0));
        m.Serie = QStringLiteral("TezS");
        m.Quant = Quant * RetornaNumero(c.at(1)) / raiz;
        m.AutoPed = Inteiro(c.at(2));
        m.Valor = RetornaNumero(c.at(3));
        m.IdLocal = local;
        MovimentaEstoque(ctx, m);
    }
}

qint32 LocalBaixaMaterial(ContextoSistema& ctx, qint32 NrServ)
{
    const auto r = Banco(ctx).ConsultaValor(
        QStringLiteral(
            "SELECT coalesce(o.id_localbaixamaterial, "
            "(SELECT d.idlocalorigem FROM cadlocestdefault d WHERE d.idempresa = o.empresa AND d.tipo = 2 "
            "ORDER BY d.auto LIMIT 1), "
            "(SELECT l.idlocal FROM cadlocest l WHERE l.idempresa = o.empresa AND l.saidalocest = 1 "
            "ORDER BY l.idlocal LIMIT 1), "
            "(SELECT l.idlocal FROM cadlocest l WHERE l.idempresa = o.empresa ORDER BY l.idlocal LIMIT 1), 0) "
            "FROM cados o WHERE o.nrserv = ?"),
        {NrServ});
    return r.Ok() ? Inteiro(r.Valor()) : 0;
}

// ---------------------------------------------------------------- booking

void MovimentaEstoque(ContextoSistema& ctx, MovimentoEstoque m)
{
    if (RetornaNumero(LeParametro(ctx, QStringLiteral("NaoEstoque"), QStringLiteral("0"))) == 1)
        return;
    DBFunc& db = Banco(ctx);
    if (m.DataMov.trimmed().isEmpty())
        m.DataMov = db.Data().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (m.Empresa == 0) {
        const auto r = db.ConsultaValor(
            QStringLiteral("SELECT codigo FROM cademp ORDER BY padrao DESC NULLS LAST, codigo LIMIT 1"));
        m.Empresa = r.Ok() ? Inteiro(r.Valor()) : 0;
    }
    m.Usu = ctx.NomeUsuario;

    qint64 antes = MovimentosDaChave(db, m);
    if (antes < 0) {
        // the count needs the connection that the booking will use
        db.TestaConexao(true);
        antes = MovimentosDaChave(db, m);
    }
    for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
        const int reconexoes = db.ContadorReconexoes();
        if (ExecutaEstoque(ctx, m))
            return;
        // After a lost connection the call may have been booked with only its answer lost.
        if (db.ContadorReconexoes() != reconexoes && antes >= 0 && MovimentosDaChave(db, m) > antes)
            return;
    }
    ctx.dialogos->MsgBox(
        QStringLiteral("Ocorreu algum erro na movimentação do estoque, favor entre em contato com a Yem!"),
        Dialogos::Botoes::OK, Dialogos::Icone::Informacao, ctx.TituloPrograma);
    RegistraFalha(ctx, m);
    // A caller that made the moves part of its own unit (the conclusion of an order) undoes it
    // whole rather than keep the moves booked before this one.
    if (db.TransacaoAtiva())
        throw ErroSistema(0,
                          QStringLiteral("o movimento de %1 (%2 %3) não foi gravado")
                              .arg(m.Produto, m.Serie, m.NrNf),
                          QStringLiteral("ModuloQuarlen.MovimentaEstoque"));
}

bool ExecutaEstoque(ContextoSistema& ctx, const MovimentoEstoque& m)
{
    DBFunc& db = Banco(ctx);
    ErroSistema erro;
    try {
        const QVariantList valores = {
            m.Produto,
            m.NrNf,
            m.Serie,
            RuntimeVB::Round(m.Quant, 5),
            m.Entrada ? 1 : 0,
            m.AutoPed,
            m.TipoMov,
            m.Valor,
            m.Cliente,
            m.Fornec,
            m.VendaKit ? 1 : 0,
            m.QtdLanCE,
            m.Manual ? 1 : 0,
            m.IdLocal,
            RuntimeVB::CDate(m.DataMov),
            m.Obs,
            m.Lote,
            DataOuNulo(m.DtFab),
            DataOuNulo(m.DtValidade),
            m.Empresa,
            m.Usu,
            InteiroOuNulo(m.AutoCC),
            InteiroOuNulo(m.AutoCC2),
            m.Lote_Ref,
            m.Local_Estoque,
        };
        // the connection's statement time-out is the command time-out of the connection settings
        const auto r = db.ConsultaValor(
            QStringLiteral("SELECT r FROM ESTOQUE(?::text, ?::text, ?::text, ?::float8, ?::int, ?::int, ?::text, "
                           "?::float8, ?::int, ?::int, ?::int, ?::float8, ?::int, ?::int, ?::timestamp, ?::text, "
                           "?::text, ?::timestamp, ?::timestamp, ?::int, ?::text, ?::int, ?::int, ?::text, ?::text)"),
            valores, false);
        if (r.Ok())
            return RuntimeVB::TextoDe(r.Valor()) != QLatin1String("0");
        erro = r.Erro();
        // a lost connection is opened again, so the next attempt has one
        if (DBFunc::EhFalhaGrave(erro))
            db.TestaConexao(true);
    } catch (const ErroSistema& e) {
        erro = e;
    }
    ctx.dialogos->MsgBox(QStringLiteral("Erro: %1 - %2").arg(erro.Numero).arg(erro.Descricao), Dialogos::Botoes::OK,
                         Dialogos::Icone::Critico, ctx.TituloPrograma);
    return false;
}

QString TiraVirgula(double Valor)
{
    QString texto = RuntimeVB::CStr(Valor);
    texto.remove(QLatin1Char('.'));
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto;
}

} // namespace ModuloQuarlen
