// The semi-finished product of a customer's drawing and the service product of a drawing and
// treatment: found, or created with the installation's defaults, each with its unit row. Two
// workstations asking for the same product at once would both miss it and both create it, so
// the look-up and the creation run under a transaction lock keyed by customer, drawing, product
// type and treatment; the second one waits and then finds the first one's product.
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/PontoSalvamentoOS.h"
#include "sheets/ModuloProjeto.h"

#include <memory>

namespace ModuloOS {

using namespace Apoio;

namespace {

// Held until the transaction ends; the same key that a concurrent caller computes.
void TravaProduto(DBFunc& db, const QVariant& Cliente, const QString& Desenho, int Tipo, const QVariant& CodTrat)
{
    db.ConsultaValor(QStringLiteral("SELECT count(*) FROM (SELECT pg_advisory_xact_lock(hashtext('vk_produto_os'),"
                                    " hashtext(lower(concat_ws('|', coalesce(?::text, ''), trim(coalesce(?::text, '')),"
                                    " coalesce(?::text, ''), coalesce(?::text, '')))))) t"),
                     {Cliente.toString(), Desenho, Tipo, CodTrat.isNull() ? QString() : CodTrat.toString()})
        .ValorOuLanca();
}

// An empty setting is no value (the columns are numbers or codes).
QVariant Ajuste(ContextoSistema& ctx, const QString& nome)
{
    const QString v = LeParametroTez(ctx, nome, QString()).toString().trimmed();
    return v.isEmpty() ? QVariant() : QVariant(v);
}

// The new product's columns that both kinds share.
void ColunasComuns(ContextoSistema& ctx, DBFunc& db, const QString& codigo, const QVariant& Cliente,
                   const QString& Desenho, const QString& Revisao, const QString& ClasFiscal)
{
    const QDateTime hoje = QDateTime(ctx.relogio->Hoje(), QTime(0, 0));
    db.RemoveAll();
    db.Add(QStringLiteral("Codigo"), codigo);
    db.Add(QStringLiteral("Ref"), Desenho);
    db.Add(QStringLiteral("Cliente"), Cliente);
    db.Add(QStringLiteral("Revisao"), Revisao);
    db.Add(QStringLiteral("Grupo"), Ajuste(ctx, QStringLiteral("QrlGru")));
    db.Add(QStringLiteral("ClasFiscal"), ClasFiscal.isEmpty() ? QVariant() : QVariant(ClasFiscal));
    db.Add(QStringLiteral("GrupoH"), Ajuste(ctx, QStringLiteral("ID_Gru")));
    db.Add(QStringLiteral("Fornec"), Ajuste(ctx, QStringLiteral("QrlFor")));
    db.Add(QStringLiteral("AliqIPI"), ModuloProjeto::PegaAliquotaIPI(ctx, ClasFiscal));
    db.Add(QStringLiteral("DtUltAlt"), hoje);
    db.Add(QStringLiteral("DtCad"), hoje);
    for (const char* c : {"PesoLiq", "BaseRed", "Desconto", "Icms", "Frete", "Comissao", "Saldo", "Percento", "EstMin",
                          "EstMax", "Divisor"})
        db.Add(QString::fromLatin1(c), 0);
    db.Add(QStringLiteral("Sittribut"), QStringLiteral("0"));
    const QString gtin =
        LeParametro(db.Contexto(), QStringLiteral("AddSemGtin"), QStringLiteral("0")).toString().trimmed();
    if (!gtin.isEmpty() && gtin != QLatin1String("0")) {
        db.Add(QStringLiteral("cean"), QStringLiteral("SEM GTIN"));
        db.Add(QStringLiteral("ceantrib"), QStringLiteral("SEM GTIN"));
    }
}

void InsereProduto(DBFunc& db)
{
    db.Insert(QStringLiteral("CadPro"));
    // Insert reports a failure itself; inside the transaction it has raised it
}

// The product's unit row, when it has none for its unit.
void UnidadeProduto(DBFunc& db, const QString& codigo, const QString& unidade, const QVariant& descricao)
{
    db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadproun (codpro, unidade, descricao, fatorconversao, tolerancia)"
                                       " SELECT ?, ?, ?, 1, 0 WHERE NOT EXISTS (SELECT 1 FROM cadproun"
                                       " WHERE codpro = ? AND unidade IS NOT DISTINCT FROM ?::citext)"),
                        {codigo, unidade, descricao, codigo, unidade})
        .ValorOuLanca();
}

// Runs the find-or-create in a unit of its own when the caller holds none, else inside the
// caller's behind a savepoint, so a failure leaves the caller's transaction usable; the empty
// code after a failure (reported under the routine's name).
template <class F>
QString Protegido(ContextoSistema& ctx, const QString& rotina, F corpo)
{
    DBFunc& db = Banco(ctx);
    std::unique_ptr<GuardaTransacao> propria;
    std::unique_ptr<PontoSalvamentoOS> ponto;
    try {
        if (db.TransacaoAtiva())
            ponto = std::make_unique<PontoSalvamentoOS>(db, QStringLiteral("vk_produto_os"));
        else
            propria = std::make_unique<GuardaTransacao>(db);
        const QString codigo = corpo(db);
        if (ponto)
            ponto->Libera();
        if (propria && !propria->Confirma())
            return QString();
        return codigo;
    } catch (...) {
        db.RemoveAll();
        if (ponto)
            ponto->Desfaz();
        propria.reset();
        TrataErro(db.Contexto(), std::current_exception(), rotina);
        return QString();
    }
}

} // namespace

QString getCodProSemi(ContextoSistema& ctx, const QVariant& Cliente, const QString& Desenho, const QString& Revisao,
                      const QString& Descricao, const QString& Unidade)
{
    return Protegido(ctx, QStringLiteral("getCodProSemi"), [&](DBFunc& db) {
        const QVariant descUnidade =
            db.ConsultaValor(QStringLiteral("SELECT descricao FROM cadunidade WHERE unidade = ? LIMIT 1"), {Unidade})
                .ValorOuLanca();
        TravaProduto(db, Cliente, Desenho, 11, QVariant());
        QString codigo = db.ConsultaValor(QStringLiteral("SELECT codigo FROM cadpro WHERE ref = ? AND cliente = ?"
                                                         " AND tipoproduto IN (3, 11) ORDER BY codigo LIMIT 1"),
                                          {Desenho, Cliente})
                             .ValorOuLanca()
                             .toString();
        if (codigo.isEmpty()) {
            codigo = ModuloProjeto::PegaNovoCodigoProduto(ctx);
            const QString semi =
                LeParametroTez(db.Contexto(), QStringLiteral("ClaFisSemi"), QString()).toString().trimmed();
            ColunasComuns(ctx, db, codigo, Cliente, Desenho, Revisao,
                          semi.isEmpty()
                              ? LeParametroTez(db.Contexto(), QStringLiteral("ClaFis"), QString()).toString().trimmed()
                              : semi);
            db.Add(QStringLiteral("TipoProduto"), 11);
            db.Add(QStringLiteral("Descricao"), Descricao);
            db.Add(QStringLiteral("DescAbrev"), Descricao);
            db.Add(QStringLiteral("Avista"), 0);
            db.Add(QStringLiteral("PreCus"), 0);
            db.Add(QStringLiteral("Unidade"), Unidade);
            InsereProduto(db);
        }
        UnidadeProduto(db, codigo, Unidade, descUnidade);
        return codigo;
    });
}

QString getCodProServico(ContextoSistema& ctx, const QVariant& Cliente, const QString& Desenho, const QString& Revisao,
                         const QString& Descricao, const QVariant& CodTrat, double Custo)
{
    return Protegido(ctx, QStringLiteral("getCodProServico"), [&](DBFunc& db) {
        const auto trat = db.ConsultaArray(QStringLiteral("SELECT coalesce(t.descricao, ''), nullif(trim(t.unidade), ''),"
                                                          " u.descricao FROM cadtrat t"
                                                          " LEFT JOIN cadunidade u ON u.unidade = t.unidade"
                                                          " WHERE t.codigo = ?"),
                                           {CodTrat})
                              .ValorOuLanca();
        const bool temTrat = !trat.isEmpty() && !trat[0].isEmpty();
        QString unidade = QStringLiteral("PC");
        QVariant descUnidade = QStringLiteral("PECA");
        if (temTrat && !trat[1][0].isNull()) {
            unidade = trat[1][0].toString();
            descUnidade = trat[2][0];
        }
        QString descricao = (temTrat ? trat[0][0].toString() : QString()) + QStringLiteral(" - ") + Desenho;
        if (!Revisao.isEmpty())
            descricao += QLatin1Char('[') + Revisao + QLatin1Char(']');
        descricao += QStringLiteral(" - ") + Descricao;

        TravaProduto(db, Cliente, Desenho, 9, CodTrat);
        QString codigo = db.ConsultaValor(QStringLiteral("SELECT codigo FROM cadpro WHERE ref = ? AND cliente = ?"
                                                         " AND tipoproduto = 9 AND codserv = ? ORDER BY codigo LIMIT 1"),
                                          {Desenho, Cliente, CodTrat})
                             .ValorOuLanca()
                             .toString();
        if (codigo.isEmpty()) {
            codigo = ModuloProjeto::PegaNovoCodigoProduto(ctx);
            ColunasComuns(ctx, db, codigo, Cliente, Desenho, Revisao,
                          LeParametroTez(db.Contexto(), QStringLiteral("ClaFis"), QString()).toString().trimmed());
            db.Add(QStringLiteral("TipoProduto"), 9);
            db.Add(QStringLiteral("CodServ"), CodTrat);
            db.Add(QStringLiteral("Descricao"), descricao);
            db.Add(QStringLiteral("DescAbrev"), descricao);
            db.Add(QStringLiteral("Avista"), Custo);
            db.Add(QStringLiteral("PreCus"), Custo);
            db.Add(QStringLiteral("Unidade"), unidade);
            InsereProduto(db);
        } else {
            db.ExecutaInstrucao(
                  QStringLiteral("UPDATE cadpro SET dtultalt = ?, avista = ?, precus = ?, revisao = ?,"
                                 " descricao = ?, descabrev = ? WHERE codigo = ?"),
                  {QDateTime(ctx.relogio->Hoje(), QTime(0, 0)), Custo, Custo, Revisao, descricao, descricao, codigo})
                .ValorOuLanca();
        }
        UnidadeProduto(db, codigo, unidade, descUnidade);
        return codigo;
    });
}

} // namespace ModuloOS
