// A standard routing appended to the end of a position's sequences: the routing's steps, or a
// copy of its template position's sequences, planned evenly from today to the delivery date,
// then the position's statuses, links and marks brought up to date.
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QDateTime>

namespace ModuloOS {

using namespace Apoio;

namespace {

void Anexa(ContextoSistema& ctx, DBFunc& db, qint32 NrServ, qint32 Posicao, qint32 Rota, qint32 Funcionario,
           const QString& Status, const QDateTime& Entrega, qint32 Intervalo)
{
    auto valor = [&](const QString& sql, const QVariantList& v) { return db.ConsultaValor(sql, v).ValorOuLanca(); };
    auto executa = [&](const QString& sql, const QVariantList& v) { db.ExecutaInstrucao(sql, v).ValorOuLanca(); };
    // 1. today and the span to the delivery date (one in the past counts as today)
    const QDate hoje = db.Data().date();
    QDate entrega = Entrega.isValid() ? Entrega.date() : hoje;
    if (entrega < hoje)
        entrega = hoje;
    const qint64 vao = hoje.daysTo(entrega);
    // 2. the routing, and whether it copies its template position
    const auto rota = db.ConsultaLinhas(
        QStringLiteral("SELECT autopos, coalesce(usarposicao, 0) FROM cadseqpdr WHERE id_cadseqpdr = ?"), {Rota});
    qint32 modelo = 0;
    if (!rota.isEmpty() && !RuntimeVB::IsNull(rota[0].value(0)) && RuntimeVB::CDbl(rota[0].value(1)) != 0)
        modelo = RuntimeVB::CLng(rota[0].value(0));
    // 3. the steps and the day step
    const auto passos = modelo
        ? db.ConsultaLinhas(QStringLiteral("SELECT auto FROM cadseq WHERE posicao = ? ORDER BY sequencia, auto"),
                            {modelo})
        : db.ConsultaLinhas(QStringLiteral("SELECT i.posto, coalesce(p.setup, 0) FROM cadseqpdritem i"
                                           " LEFT JOIN cadposto p ON p.codigo = i.posto"
                                           " WHERE i.id_cadseqpdr = ? ORDER BY i.ordem"),
                            {Rota});
    const double passoDias = passos.isEmpty() ? 0 : double(vao) / double(passos.size());
    double dia = 0;
    // 4. the running number from the position's largest step
    const QVariant maior = valor(QStringLiteral("SELECT max(sequencia) FROM cadseq WHERE posicao = ?"), {Posicao});
    qint32 numero = maior.isValid() && !RuntimeVB::IsNull(maior) ? RuntimeVB::CLng(maior) : 0;
    // 5. the sequences
    QVector<qint32> novas;
    const QString copia = modelo ? InsertCopia(ctx, QStringLiteral("cadseq"),
                                               {{QStringLiteral("nrserv"), QStringLiteral("?")},
                                                {QStringLiteral("posicao"), QStringLiteral("?")},
                                                {QStringLiteral("sequencia"), QStringLiteral("?")},
                                                {QStringLiteral("data"), QStringLiteral("?")},
                                                {QStringLiteral("status"), QStringLiteral("?")},
                                                {QStringLiteral("concluido"), QStringLiteral("0")},
                                                {QStringLiteral("apont2"), QStringLiteral("NULL")}})
            + QStringLiteral(" FROM cadseq s WHERE s.auto = ? RETURNING auto")
                                 : QString();
    for (const auto& p : passos) {
        numero += Intervalo;
        const QDateTime data(hoje.addDays(qint64(dia)), QTime(0, 0));
        dia += passoDias;
        QVariant novo;
        if (modelo) {
            // the copy keeps the columns' order of the table, so the bound values follow it
            QVariantList v;
            for (const QString& c : ColunasCopiadas(ctx, QStringLiteral("cadseq"))) {
                const QString n = c.toLower();
                if (n == QLatin1String("nrserv"))
                    v << NrServ;
                else if (n == QLatin1String("posicao"))
                    v << Posicao;
                else if (n == QLatin1String("sequencia"))
                    v << numero;
                else if (n == QLatin1String("data"))
                    v << data;
                else if (n == QLatin1String("status"))
                    v << Status;
            }
            v << p.value(0);
            novo = valor(copia, v);
        } else {
            novo = valor(QStringLiteral("INSERT INTO cadseq (nrserv, posicao, sequencia, posto, trabalho, tempopreparo,"
                                        " tempounitario, tempo, funcionario, data, status, prioridade)"
                                        " VALUES (?, ?, ?, ?, NULL, ?, 0, 0, ?, ?, ?, 4) RETURNING auto"),
                         {NrServ, Posicao, numero, p.value(0), p.value(1), Funcionario, data, Status});
        }
        novas << RuntimeVB::CLng(novo);
    }
    // 6. the position's follow-up
    AtualizaLiberacaoSequencias(ctx, Posicao, UsaQtdAponPosicao(ctx, Posicao));
    for (qint32 s : novas)
        executa(QStringLiteral("SELECT VERIFICA_LK_SEQUENCIA(?)"), {s});
    executa(QStringLiteral("UPDATE cadpos SET temtratamento = get_tem_tratamento_posicao(auto) WHERE auto = ?"),
            {Posicao});
    executa(QStringLiteral("SELECT pPrimeiroServico(?)"), {Posicao});
    AtualizaConcluidoPosicao(ctx, Posicao);
    if (Ligado(ctx, QStringLiteral("AutoGeraNecComServ")))
        AtualizaCodProSemiPosicao(ctx, Posicao);
}

} // namespace

void InsereSequenciaPadrao(ContextoSistema& ctx, qint32 NrServ, qint32 Posicao, qint32 Rota, qint32 Funcionario,
                           const QString& Status, const QDateTime& Entrega, qint32 Intervalo)
{
    DBFunc& db = Banco(ctx);
    // inside the caller's unit its rollback takes the whole routing; alone it is a unit of its own
    if (db.TransacaoAtiva()) {
        Anexa(ctx, db, NrServ, Posicao, Rota, Funcionario, Status, Entrega, Intervalo);
        return;
    }
    GuardaTransacao trans(db);
    Anexa(ctx, db, NrServ, Posicao, Rota, Funcionario, Status, Entrega, Intervalo);
    if (!trans.Aberta())
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A transação da sequência padrão foi desfeita."),
                          QStringLiteral("ModuloOS.InsereSequenciaPadrao"));
    trans.Confirma();
}

} // namespace ModuloOS
