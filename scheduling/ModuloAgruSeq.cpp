#include "scheduling/ModuloAgruSeq.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/Relogio.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "scheduling/agruseq/GanchoProgramacao.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <optional>

using Instante = CalendarioProgramacao::Instante;

struct ModuloAgruSeq::Ordem {
    qint32 NrServ = 0;
    QDateTime Data;             // CadOS.Data
    QDateTime DataInicioMinimo; // null when never worked out
    bool TemSequencia = false;  // any sequence, concluded ones included
    std::vector<QString> Postos;
    // the open sequences of open positions, by depth (deepest first), path and step
    std::vector<std::pair<qint16, std::vector<clsFamilia::Linha>>> Familias;
    std::vector<qint32> SequenciasCarga; // every sequence of the order that is in the planned load
};

struct ModuloAgruSeq::Sequencia {
    QString Posto;
    QDate Dia; // the planned day the load counts it on; null when it is not counted
    double Minutos = 0;
};

namespace {

QString ListaInteiros(const std::vector<qint32>& valores)
{
    QStringList partes;
    partes.reserve(int(valores.size()));
    for (qint32 v : valores)
        partes << QString::number(v);
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool Ligado(const QVariant& v)
{
    return !v.isNull() && v.toString().trimmed() != QStringLiteral("0") && !v.toString().trimmed().isEmpty()
        && v.toDouble() != 0;
}

// The rows of a query; a failure is raised.
QVector<QVector<QVariant>> Consulta(DBFunc& db, const QString& sql, const QVariantList& valores)
{
    const RecordsetPtr rs = db.ConsultaRecordset(sql, valores, false).ValorOuLanca();
    return rs->Linhas();
}

} // namespace

ModuloAgruSeq::ModuloAgruSeq(ContextoSistema& ctx) : m_ctx(ctx), m_db(*ctx.DBPrincipal)
{}

ModuloAgruSeq::~ModuloAgruSeq() = default;

bool ModuloAgruSeq::ExisteSequenciaOS(qint32 NrServ)
{
    return !m_db.ConsultaValor(QStringLiteral("SELECT auto FROM cadseq WHERE nrserv = ? LIMIT 1"), {NrServ})
                .ValorOuLanca()
                .isNull();
}

bool ModuloAgruSeq::DiaUtil(const QDateTime& Data, const QString& Posto) const
{
    return m_cal.DiaUtil(CalendarioProgramacao::ParaInstante(Data), Posto);
}

QDateTime ModuloAgruSeq::DiaUtilAnterior(const QDateTime& Data, const QString& Posto) const
{
    return CalendarioProgramacao::ParaDataHora(m_cal.DiaUtilAnterior(CalendarioProgramacao::ParaInstante(Data), Posto));
}

QDateTime ModuloAgruSeq::VoltaDiasUteis(const QDateTime& Data, double Dias, const QString& Posto) const
{
    return CalendarioProgramacao::ParaDataHora(
        m_cal.VoltaDiasUteis(CalendarioProgramacao::ParaInstante(Data), Dias, Posto));
}

QDateTime ModuloAgruSeq::VoltaDiasPorCarga(const QDateTime& Data, double Dias, bool Externo, const QString& Posto) const
{
    return CalendarioProgramacao::ParaDataHora(
        m_cal.VoltaDiasPorCarga(CalendarioProgramacao::ParaInstante(Data), Dias, Externo, Posto));
}

QDateTime ModuloAgruSeq::CalculaDataInicioMinimo(int Dias, const QDateTime& DataOS, const QDateTime& DtEntr) const
{
    return CalendarioProgramacao::ParaDataHora(m_cal.CalculaDataInicioMinimo(
        Dias, CalendarioProgramacao::ParaInstante(DataOS), CalendarioProgramacao::ParaInstante(DtEntr)));
}

void ModuloAgruSeq::ReprogramaSequenciasOS(qint32 NrServ, const QDateTime& DtEntr, bool Forcar)
{
    ReprogramaLote({{NrServ, DtEntr}}, Forcar);
}

namespace {
const QString kChaveCarga = QStringLiteral("hashtext('CadSeq'), hashtext('carga planejada')");
} // namespace

ModuloAgruSeq::TravaCarga::TravaCarga(ContextoSistema& ctx, bool Ativa)
{
    if (!Ativa)
        return;
    DBFunc& db = *ctx.DBPrincipal;
    const QVariant livre =
        db.ConsultaValor(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kChaveCarga)).ValorOuLanca();
    if (!livre.toBool()) {
        ctx.dialogos->Mensagem(QStringLiteral("Outra estação está reprogramando as sequências. Esta reprogramação "
                                              "começa quando aquela terminar."),
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        if (db.TransacaoAtiva()) {
            db.ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_lock(%1)").arg(kChaveCarga)).ValorOuLanca();
        } else {
            while (!db.ConsultaValor(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kChaveCarga))
                        .ValorOuLanca()
                        .toBool()) {
                QCoreApplication::processEvents();
                ctx.relogio->Espera(200);
            }
        }
    }
    m_db = &db;
}

ModuloAgruSeq::TravaCarga::~TravaCarga()
{
    if (m_db)
        m_db->ConsultaValor(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kChaveCarga), {}, false);
}

void ModuloAgruSeq::ReprogramaLote(const std::vector<OrdemLote>& ordens, bool Forcar,
                                   const std::function<void(int)>& antesDeCada)
{
    bool carregado = false;
    bool usarProcedimento = false, porGate = false;
    // in the time mode the run reads the load once and writes order by order: alone
    std::optional<TravaCarga> trava;
    try {
        m_diasInicio =
            LeParametroTez(m_ctx, QStringLiteral("ReprogramarSequenciaDiasInicio"), QStringLiteral("0")).toInt();
        m_hoje = m_db.Data();
        m_tempo = Ligado(LeParametroTez(m_ctx, QStringLiteral("AgruSeqPorTempo"), QStringLiteral("0")));
        m_diasTT = LeParametroTez(m_ctx, QStringLiteral("DiasLeadTimeTT"), QStringLiteral("3")).toDouble();
        porGate = Forcar || Ligado(LeParametroTez(m_ctx, QStringLiteral("ReprogramaOS"), QStringLiteral("0")));
        usarProcedimento = Ligado(LeParametroTez(m_ctx, QStringLiteral("UsarReproSeqSP"), QStringLiteral("0")));
        if (m_tempo && porGate && !usarProcedimento)
            trava.emplace(m_ctx, true);
        if (porGate && !usarProcedimento) {
            Carrega(ordens, m_tempo);
            carregado = true;
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
        return;
    }
    for (size_t i = 0; i < ordens.size(); ++i) {
        if (antesDeCada)
            antesDeCada(int(i));
        const OrdemLote& o = ordens[i];
        try {
            if (porGate) {
                if (usarProcedimento) {
                    // the server's own plan; its failure is shown and the hook still runs
                    m_db.ExecutaInstrucao(QStringLiteral("SELECT pDefineDataSequencias(?)"), {o.NrServ});
                } else if (carregado) {
                    const auto it = m_ordens.constFind(o.NrServ);
                    if (it != m_ordens.constEnd() && !it.value()->TemSequencia)
                        continue; // an order without any sequence ends here, without the hook
                    ProgramaOrdem(o, Forcar);
                }
            }
            ExecutaGancho(o.NrServ, o.DtEntr, Forcar);
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QString());
        }
    }
}

void ModuloAgruSeq::Carrega(const std::vector<OrdemLote>& ordens, bool Tempo)
{
    m_ordens.clear();
    m_donoOrdens.clear();
    m_sequencias.clear();
    m_cal = CalendarioProgramacao();
    std::vector<qint32> numeros;
    for (const OrdemLote& o : ordens)
        numeros.push_back(o.NrServ);
    const QString lista = ListaInteiros(numeros);

    QDateTime inicio = m_hoje, fim = m_hoje;
    for (const auto& l : Consulta(m_db,
                                  QStringLiteral("SELECT o.nrserv, o.data, o.datainiciominimo,"
                                                 " EXISTS (SELECT 1 FROM cadseq s WHERE s.nrserv = o.nrserv)"
                                                 " FROM cados o WHERE o.nrserv = ANY (?::int[])"),
                                  {lista})) {
        auto ordem = std::make_unique<Ordem>();
        ordem->NrServ = l.value(0).toInt();
        ordem->Data = l.value(1).toDateTime();
        ordem->DataInicioMinimo = l.value(2).isNull() ? QDateTime() : l.value(2).toDateTime();
        ordem->TemSequencia = l.value(3).toBool();
        if (ordem->Data.isValid())
            inicio = std::min(inicio, ordem->Data);
        m_ordens.insert(ordem->NrServ, ordem.get());
        m_donoOrdens.push_back(std::move(ordem));
    }
    for (const OrdemLote& o : ordens)
        if (o.DtEntr.isValid())
            fim = std::max(fim, o.DtEntr);

    for (const auto& l : Consulta(m_db,
                                  QStringLiteral("SELECT p.codigo, coalesce(p.horas, 0), coalesce(p.cargamaquina, 0),"
                                                 " EXISTS (SELECT 1 FROM cadgrumaq g WHERE g.codigo = p.tipo"
                                                 " AND g.tipo = 3) FROM cadposto p"),
                                  {}))
        m_cal.DefinePosto(l.value(0).toString(), {l.value(1).toDouble(), l.value(2).toInt() != 0, l.value(3).toBool()});
    // A day with several calendar rows counts its lowest hours (the hours query says the same);
    // rows whose hours are null count as none, and rows stamped with a time are never the day's.
    for (const auto& l : Consulta(m_db,
                                  QStringLiteral("SELECT posto, data::date, min(tempo) FROM cadcale"
                                                 " WHERE data >= ? AND data < ? AND data = date_trunc('day', data)"
                                                 " GROUP BY posto, data::date HAVING min(tempo) IS NOT NULL"),
                                  {inicio.date().addDays(-3).startOfDay(), fim.date().addDays(3).startOfDay()}))
        m_cal.DefineDia(l.value(0).toString(), l.value(1).toDate(), l.value(2).toDouble());

    for (const auto& l : Consulta(
             m_db, QStringLiteral("SELECT DISTINCT nrserv, posto FROM cadseq WHERE nrserv = ANY (?::int[])"), {lista}))
        if (Ordem* o = m_ordens.value(l.value(0).toInt()))
            o->Postos.push_back(l.value(1).toString());

    // Positions whose path is null belong to no depth.
    const auto linhas = Consulta(
        m_db,
        QStringLiteral("SELECT p.nrserv, len(p.hierarquia), s.auto, s.posicao, s.sequencia, s.posto,"
                       " coalesce(p.quant * s.tempo, 0)"
                       " FROM cadpos p JOIN cadseq s ON p.auto = s.posicao"
                       " WHERE p.nrserv = ANY (?::int[]) AND p.concluido = 0 AND s.concluido = 0"
                       " AND p.hierarquia IS NOT NULL"
                       " ORDER BY p.nrserv, len(p.hierarquia) DESC, p.hierarquia::text COLLATE \"C\","
                       " p.auto, s.sequencia, s.auto"),
        {lista});
    for (const auto& l : linhas) {
        Ordem* o = m_ordens.value(l.value(0).toInt());
        if (!o)
            continue;
        const qint16 familia = qint16(l.value(1).toInt());
        if (o->Familias.empty() || o->Familias.back().first != familia)
            o->Familias.emplace_back(familia, std::vector<clsFamilia::Linha>());
        o->Familias.back().second.push_back({l.value(2).toInt(), l.value(3).toInt(), l.value(4).toLongLong(),
                                             l.value(5).toString(), l.value(6).toDouble()});
    }

    if (!Tempo)
        return;
    // The planned load: the minutes still to make of every open sequence planned on a day, of
    // orders in programming or production, with the booked quantities summed once per sequence.
    const QString carga = QStringLiteral(
        "SELECT %1 FROM cados o JOIN cadpos p ON o.nrserv = p.nrserv JOIN cadseq s ON p.auto = s.posicao"
        " LEFT JOIN (SELECT programa, sum(quant)::double precision AS q FROM cadexe"
        " WHERE executando = 0 AND fim IS NOT NULL GROUP BY programa) e ON e.programa = s.auto"
        " WHERE o.situacao IN (0, 1) AND s.concluido = 0 AND s.posto IS NOT NULL %2");
    const QString minutos = QStringLiteral("s.tempo * (p.quant - coalesce(e.q, 0))");
    for (const auto& l :
         Consulta(m_db,
                  carga.arg(QStringLiteral("s.posto, s.data::date, sum(%1)").arg(minutos),
                            QStringLiteral("AND s.data = date_trunc('day', s.data) GROUP BY s.posto, s.data::date")),
                  {}))
        if (!l.value(2).isNull())
            m_cal.SomaCarga(l.value(0).toString(), l.value(1).toDate(), l.value(2).toDouble());
    for (const auto& l :
         Consulta(m_db,
                  carga.arg(QStringLiteral("s.auto, s.nrserv, s.posto, s.data, %1").arg(minutos),
                            QStringLiteral("AND (s.nrserv = ANY (?::int[]) OR p.nrserv = ANY (?::int[]))")),
                  {lista, lista})) {
        Sequencia s;
        s.Posto = l.value(2).toString();
        const QDateTime data = l.value(3).toDateTime();
        if (!l.value(3).isNull() && data.time() == QTime(0, 0) && !l.value(4).isNull())
            s.Dia = data.date();
        s.Minutos = l.value(4).isNull() ? 0 : l.value(4).toDouble();
        const qint32 autoSeq = l.value(0).toInt();
        m_sequencias.insert(autoSeq, s);
        if (Ordem* o = m_ordens.value(l.value(1).toInt()))
            o->SequenciasCarga.push_back(autoSeq);
    }
}

void ModuloAgruSeq::ProgramaOrdem(const OrdemLote& o, bool)
{
    const auto it = m_ordens.constFind(o.NrServ);
    if (it == m_ordens.constEnd())
        return; // no order row: nothing to plan
    const Ordem& ordem = *it.value();
    if (!o.DtEntr.isValid())
        RuntimeVB::Erro(RuntimeVB::ErroUsoInvalidoNull);
    m_cal.DefinePostosOS(ordem.Postos);

    QDateTime minimo = ordem.DataInicioMinimo;
    const bool gravaMinimo = !minimo.isValid();
    if (gravaMinimo)
        minimo = m_diasInicio != 0
            ? CalculaDataInicioMinimo(m_diasInicio, ordem.Data.isValid() ? ordem.Data : m_hoje, o.DtEntr)
            : m_hoje;
    if (o.DtEntr <= m_hoje) {
        ProgramaTudoHoje(ordem, minimo, gravaMinimo);
        return;
    }
    // a minimum start in the past holds this run at today
    const QDateTime minimoRun = m_hoje > minimo ? m_hoje : minimo;
    m_cal.DefineMinimo(CalendarioProgramacao::ParaInstante(minimoRun));
    std::vector<clsFamilia> familias = MontaFamilias(ordem);
    ProgramaFamilias(familias, m_cal, CalendarioProgramacao::ParaInstante(o.DtEntr), m_tempo, m_diasTT);
    std::vector<std::pair<qint32, QDate>> datas;
    for (clsFamilia& f : familias)
        f.AtualizaDatas([&datas](qint32 a, const QDate& d) { datas.emplace_back(a, d); });
    GravaDatas(ordem, datas, minimo, gravaMinimo);
}

void ModuloAgruSeq::ProgramaTudoHoje(const Ordem& ordem, const QDateTime& minimo, bool gravaMinimo)
{
    const QString sequencias = QStringLiteral("UPDATE cadseq SET data = ? WHERE nrserv = ?");
    if (gravaMinimo)
        m_db.ExecutaInstrucao(QStringLiteral("WITH m AS (UPDATE cados SET datainiciominimo = ? WHERE nrserv = ?"
                                             " RETURNING 1) ")
                                  + sequencias,
                              {minimo, ordem.NrServ, m_hoje, ordem.NrServ}, false)
            .ValorOuLanca();
    else
        m_db.ExecutaInstrucao(sequencias, {m_hoje, ordem.NrServ}, false).ValorOuLanca();
    for (qint32 a : ordem.SequenciasCarga)
        MoveCarga(a, m_hoje.date());
}

std::vector<clsFamilia> ModuloAgruSeq::MontaFamilias(const Ordem& ordem)
{
    std::vector<clsFamilia> familias;
    try {
        for (const auto& [tamanho, linhas] : ordem.Familias) {
            clsFamilia f;
            f.MontaFamilia(ordem.NrServ, tamanho, linhas,
                           [this](const QString& posto) { return m_cal.VerificaPostoExterno(posto); });
            familias.push_back(std::move(f));
        }
    } catch (...) {
        // reported here; the run goes on with the families built before
        TrataErro(m_ctx, std::current_exception(), QString());
    }
    return familias;
}

void ModuloAgruSeq::ProgramaFamilias(std::vector<clsFamilia>& familias, const CalendarioProgramacao& cal,
                                     Instante DtEntr, bool Tempo, double DiasLeadTimeTT)
{
    Instante d = DtEntr;
    for (int i = int(familias.size()) - 1; i >= 0; --i) {
        clsFamilia& f = familias[size_t(i)];
        if (f.NrGrupos() == 0)
            continue;
        const clsGrupoPosicoes& primeiro = f.GrupoPosicao(0);
        for (int slot = f.NrSequencias(); slot >= 1; --slot) {
            clsSeq& matriz = f.PosicaoMatriz().Sequencia(slot - 1);
            const bool externo = matriz.Posto == QStringLiteral("TT");
            const QString posto = primeiro.Posto(slot);
            const double passo = externo ? DiasLeadTimeTT : (Tempo ? primeiro.TempoTotalOrdem(slot) : 1.0);
            d = Tempo ? cal.VoltaDiasPorCarga(d, passo, externo, posto) : cal.VoltaDiasUteis(d, passo, posto);
            if (d < cal.Minimo())
                d = cal.Minimo();
            matriz.Data = CalendarioProgramacao::Dia(d);
        }
    }
}

void ModuloAgruSeq::GravaDatas(const Ordem& ordem, const std::vector<std::pair<qint32, QDate>>& datas,
                               const QDateTime& minimo, bool gravaMinimo)
{
    QStringList chaves, dias;
    for (const auto& [a, d] : datas) {
        chaves << QString::number(a);
        dias << d.toString(Qt::ISODate);
    }
    const QString sequencias = QStringLiteral(
        "UPDATE cadseq s SET data = v.d FROM unnest(?::int[], ?::date[]) AS v(a, d) WHERE s.auto = v.a");
    const QString listaChaves = QLatin1Char('{') + chaves.join(QLatin1Char(',')) + QLatin1Char('}');
    const QString listaDias = QLatin1Char('{') + dias.join(QLatin1Char(',')) + QLatin1Char('}');
    if (gravaMinimo)
        m_db.ExecutaInstrucao(QStringLiteral("WITH m AS (UPDATE cados SET datainiciominimo = ? WHERE nrserv = ?"
                                             " RETURNING 1) ")
                                  + sequencias,
                              {minimo, ordem.NrServ, listaChaves, listaDias}, false)
            .ValorOuLanca();
    else if (!datas.empty())
        m_db.ExecutaInstrucao(sequencias, {listaChaves, listaDias}, false).ValorOuLanca();
    for (const auto& [a, d] : datas)
        MoveCarga(a, d);
}

void ModuloAgruSeq::MoveCarga(qint32 Auto, const QDate& nova)
{
    const auto it = m_sequencias.find(Auto);
    if (it == m_sequencias.end())
        return;
    if (it->Dia.isValid())
        m_cal.SomaCarga(it->Posto, it->Dia, -it->Minutos);
    it->Dia = nova;
    m_cal.SomaCarga(it->Posto, nova, it->Minutos);
}

void ModuloAgruSeq::ExecutaGancho(qint32 NrServ, const QDateTime& DtEntr, bool Forcar)
{
    ExecutaGancho2500(m_ctx, NrServ, DtEntr, Forcar, m_hoje);
}
