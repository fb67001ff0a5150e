#include "commercial/orcamentos/ModuloOrcamento.h"

#include "commercial/orcamentos/ClsOrcItem.h"
#include "commercial/orcamentos/ProjetosOrcamento.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "sheets/ModuloProjeto.h"

#include <QStringList>

namespace ModuloOrcamento {

namespace {

using D = ValorDecimal;

const QString kVadrenkII = QStringLiteral("VadrenkII");
const QString kSecaoOrcamento = QStringLiteral("Orcamento");

double Num(const QVariant& v)
{
    return RetornaNumero(v);
}

double ParametroTez(const ContextoSistema& ctx, const char* nome, const char* padrao)
{
    return Num(LeParametroTez(ctx, QLatin1String(nome), QLatin1String(padrao)));
}

// The insurance percentage of the freight: only when the issuer pays it.
double PercentualSeguro(const ContextoSistema& ctx, bool freteDestinatario)
{
    return freteDestinatario ? 0 : ParametroTez(ctx, "OrcSeguro", "0");
}

} // namespace

// ---- Freight and percentages -------------------------------------------------------------------

double CalculaFrete(ContextoSistema& ctx, bool Frete, bool FreteEspecial, double VlrFreteEspecial,
                    double DistanciaFrete, double CustoKM, bool CobrarIdaVolta)
{
    D valor;
    if (Frete)
        valor = D(0);
    else if (FreteEspecial)
        valor = D::De(VlrFreteEspecial);
    else {
        valor = D::De(DistanciaFrete) * D::De(CustoKM);
        if (CobrarIdaVolta)
            valor = valor * D(2);
    }
    return RuntimeVB::ArredondaAfastado(valor.ParaDouble(), ctx.CasasDecimaisOrc);
}

void AtualizaFreteOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    const double custoKm = ParametroTez(ctx, "OrcCustoKM", "0");
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT frete, freteespecial, vlrfreteespecial, cobraridavolta, distanciafrete"
                       " FROM cadorctez WHERE auto = ?"),
        {AutoOrcTez});
    if (l.isEmpty())
        return;
    const QVector<QVariant>& o = l[0];
    const double valor = CalculaFrete(ctx, Num(o[0]) != 0, Num(o[1]) != 0, Num(o[2]), Num(o[4]), custoKm,
                                      Num(o[3]) != 0);
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctez SET custokm = ?, valorfrete = ? WHERE auto = ?"),
                        {custoKm, valor, AutoOrcTez}, false)
        .ValorOuLanca();
}

void RateiaFrete(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    const QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
        QStringLiteral("SELECT auto, custo, qtdemaberto FROM cadorctezitem"
                       " WHERE autoorctez = ? AND qtdemaberto > 0 ORDER BY item, auto"),
        {AutoOrcTez});
    D base;
    for (const QVector<QVariant>& l : linhas)
        base += D::De(Num(l[2])) * D::De(Num(l[1]));

    D frete;
    double seguro = 0;
    const QVector<QVector<QVariant>> orc = db.ConsultaLinhas(
        QStringLiteral("SELECT valorfrete, frete FROM cadorctez WHERE auto = ?"), {AutoOrcTez});
    if (!orc.isEmpty()) {
        frete = D::De(Num(orc[0][0]));
        seguro = PercentualSeguro(ctx, Num(orc[0][1]) != 0);
    }

    ClsOrcItem item(ctx);
    for (const QVector<QVariant>& l : linhas) {
        const qint32 autoItem = static_cast<qint32>(Num(l[0]));
        D parte;
        if (base > D(0) && Num(l[2]) > 0)
            parte = D::De(Num(l[1])) / base;
        const double vlrFrete = RuntimeVB::ArredondaAfastado((frete * parte).ParaDouble(), 6);
        db.ExecutaInstrucao(
              QStringLiteral("UPDATE cadorctezitem SET perfrete = ?, vlrfrete = ?, perseguro = ? WHERE auto = ?"),
              {parte.ParaDouble(), vlrFrete, seguro, autoItem}, false)
            .ValorOuLanca();
        item.CarregaDados(autoItem);
        item.CalculaMargem();
        item.Salva();
    }
}

PercentuaisOrcamento LePercentuais(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    PercentuaisOrcamento p;
    DBFunc& db = ctx.BancoPrincipal();
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT o.cliente, o.empresa, o.frete, e.perpis, e.percofins, e.empirpj, e.empcsll,"
                       " pr.percencargoorctez, vo.comissao, vc.comissao"
                       " FROM cadorctez o"
                       " LEFT JOIN cademp e ON e.codigo = o.empresa"
                       " LEFT JOIN cadpra pr ON pr.codprazo = o.codpra"
                       " LEFT JOIN cadcli c ON c.codicli = o.cliente"
                       " LEFT JOIN cadven vo ON vo.codigo = o.vendedor"
                       " LEFT JOIN cadven vc ON vc.codigo = c.vendedor"
                       " WHERE o.auto = ?"),
        {AutoOrcTez});
    if (l.isEmpty())
        return p;
    const QVector<QVariant>& o = l[0];
    p.Encontrado = true;

    const QString icms = ModuloProjeto::PegaICMS(ctx, static_cast<qint32>(Num(o[0])), 0, false,
                                                 static_cast<qint32>(Num(o[1])), 0);
    if (RuntimeVB::IsNumeric(icms))
        p.PerICMS = RuntimeVB::CDbl(icms);
    else
        p.PerICMS = Num(ConfiguracaoUsuario::Le(kVadrenkII, kSecaoOrcamento, QStringLiteral("ICMS"), 0));

    if (!RuntimeVB::IsNull(o[8]))
        p.PerComissao = Num(o[8]);
    else if (!RuntimeVB::IsNull(o[9]))
        p.PerComissao = Num(o[9]);
    else if (ParametroTez(ctx, "TipoProducao", "0") != 1 && ParametroTez(ctx, "ComissaoPorMaquina", "1") != 0)
        p.PerComissao = Num(ConfiguracaoUsuario::Le(kVadrenkII, kSecaoOrcamento, QStringLiteral("Comissao"), 0));
    else
        p.PerComissao = RuntimeVB::ArredondaAfastado(ParametroTez(ctx, "OrcComissao", "0"), 1);

    p.PerPisCofins = (D::De(Num(o[3])) + D::De(Num(o[4]))).ParaDouble();
    p.PerIRPJCSLL = (D::De(Num(o[5])) + D::De(Num(o[6]))).ParaDouble();
    p.PerEncargosFin = Num(o[7]);
    p.PerGarantia = ParametroTez(ctx, "OrcGarantia", "0");
    p.PerSeguro = PercentualSeguro(ctx, Num(o[2]) != 0);
    return p;
}

qint32 AdicionaItemManual(ContextoSistema& ctx, qint32 AutoOrcTez, const QString& CodPro, const QString& Desenho,
                          const QString& Revisao, const QString& Descricao, double Qtd, double Custo)
{
    // The percentages first: the ICMS rate reports its own errors, which must not end the
    // numbering's transaction.
    const PercentuaisOrcamento p = LePercentuais(ctx, AutoOrcTez);
    if (!p.Encontrado)
        return 0;
    const QVariant claFis = CodPro.trimmed().isEmpty() ? LeParametroTez(ctx, QStringLiteral("ClaFis"), QString())
                                                       : QVariant(QMetaType::fromType<QString>());
    DBFunc& db = ctx.BancoPrincipal();
    GuardaTransacao transacao(db);
    // The quote row's lock keeps two workstations from numbering a line alike.
    if (db.ConsultaLinhas(QStringLiteral("SELECT auto FROM cadorctez WHERE auto = ? FOR UPDATE"), {AutoOrcTez})
            .isEmpty())
        return 0;
    auto textoOuNulo = [](const QString& t) {
        return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
    };
    const qint32 novo = static_cast<qint32>(Num(
        db.ConsultaValor(
              QStringLiteral(
                  "INSERT INTO cadorctezitem (autoorctez, item, codpro, desenho, revisao, descricao, custo, qtd,"
                  " qtdemaberto, manual, codclafis, pericms, percomissao, perpiscofins, perirpjcsll, perencargosfin,"
                  " pergarantia, perseguro)"
                  " SELECT ?, coalesce(max(item), 0) + 1, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?"
                  " FROM cadorctezitem WHERE autoorctez = ? RETURNING auto"),
              {AutoOrcTez, textoOuNulo(CodPro), Desenho, textoOuNulo(Revisao), Descricao, Custo, Qtd, Qtd,
               textoOuNulo(claFis.toString()), p.PerICMS, p.PerComissao, p.PerPisCofins, p.PerIRPJCSLL,
               p.PerEncargosFin, p.PerGarantia, ParametroTez(ctx, "OrcSeguro", "0"), AutoOrcTez},
              false)
            .ValorOuLanca()));
    transacao.Confirma();
    return novo;
}

qint32 ProximoNumeroOrcamento(DBFunc& db)
{
    ClsCadastro::TravaNumeracao(db, QStringLiteral("cadorctez"));
    return static_cast<qint32>(
        Num(db.ConsultaValor(QStringLiteral("SELECT coalesce(max(orcamento), 0) + 1 FROM cadorctez"), {}, false)
                .ValorOuLanca()));
}

// ---- Statuses ----------------------------------------------------------------------------------

namespace {

// One per context: the ids of the six types and when they were read.
struct CacheStatusOrcamento {
    QDateTime lidoEm;
    qint32 ids[6] = {0, 0, 0, 0, 0, 0};
};

int IndiceTipo(int tipo)
{
    return static_cast<int>(TipoStatusOrc::Todos().indexOf(tipo));
}

void LeStatus(ContextoSistema& ctx, CacheStatusOrcamento& cache, const QDateTime& agora)
{
    QStringList colunas;
    for (int tipo : TipoStatusOrc::Todos())
        colunas << QStringLiteral("coalesce((SELECT idcadstatusorc FROM cadstatusorc WHERE tipo = %1"
                                  " ORDER BY ordempipeline NULLS FIRST, idcadstatusorc LIMIT 1), 0)")
                       .arg(tipo);
    const QVector<QVector<QVariant>> l =
        ctx.BancoPrincipal()
            .ConsultaArray(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")), {}, false)
            .ValorOuLanca();
    for (int i = 0; i < 6; ++i)
        cache.ids[i] = i < l.size() && !l[i].isEmpty() ? static_cast<qint32>(Num(l[i][0])) : 0;
    cache.lidoEm = agora;
}

} // namespace

qint32 RetornaStatusOrcamento(ContextoSistema& ctx, int Tipo, bool Recarregar)
{
    CacheStatusOrcamento& cache = ctx.Servicos().Estado<CacheStatusOrcamento>();
    const QDateTime agora = ctx.relogio->Agora();
    if (Recarregar || cache.ids[0] == 0 || !cache.lidoEm.isValid() || cache.lidoEm.msecsTo(agora) > 60000)
        LeStatus(ctx, cache, agora);
    const int i = IndiceTipo(Tipo);
    return i < 0 ? 0 : cache.ids[i];
}

int RetornaTipoStatus(ContextoSistema& ctx, qint32 IdCadStatusOrc)
{
    return static_cast<int>(
        Num(ctx.BancoPrincipal()
                .ConsultaValor(QStringLiteral("SELECT tipo FROM cadstatusorc WHERE idcadstatusorc = ?"),
                               {IdCadStatusOrc}, false)
                .ValorOuLanca()));
}

bool ValidaStatusCadastrados(ContextoSistema& ctx)
{
    QString faltam;
    for (int tipo : TipoStatusOrc::OrdemConferencia())
        if (RetornaStatusOrcamento(ctx, tipo) == 0)
            faltam += TipoStatusOrc::NomeMensagem(tipo) + QStringLiteral(", ");
    if (faltam.isEmpty())
        return true;
    faltam.chop(2);
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(QStringLiteral("Cadastre o(s) seguinte(s) status do tipo ") + faltam
                                   + QStringLiteral(" no cadastro de status de orçamento no QuarlenII"),
                               Dialogos::Icone::Critico, ctx.TituloPrograma);
    return false;
}

namespace {

// The distinct projects of the quote's lines that pass the condition on the line.
QVector<qint32> ProjetosDasLinhas(ContextoSistema& ctx, qint32 AutoOrcTez, const char* condicao)
{
    QVector<qint32> ids;
    for (const QVector<QVariant>& l : ctx.BancoPrincipal().ConsultaLinhas(
             QStringLiteral(
                 "SELECT DISTINCT id_projeto FROM cadorctezitem WHERE autoorctez = ? AND id_projeto IS NOT NULL"
                 " AND id_projeto <> 0 AND ")
                 + QLatin1String(condicao) + QStringLiteral(" ORDER BY id_projeto"),
             {AutoOrcTez}))
        ids.append(static_cast<qint32>(Num(l[0])));
    return ids;
}

// Hands each project to the projects library, or notes in the system log the ones left as they
// were when it is not installed.
void MarcaProjetos(ContextoSistema& ctx, const QVector<qint32>& ids, bool aprova)
{
    if (ids.isEmpty())
        return;
    ProjetosOrcamento* projetos = ctx.Servicos().Procura<ProjetosOrcamento>();
    if (!projetos) {
        QStringList lista;
        for (qint32 id : ids)
            lista << QString::number(id);
        LogSistema(ctx,
                   (aprova ? QStringLiteral("Projetos não aprovados com o orçamento (")
                           : QStringLiteral("Projetos não marcados como enviados com o orçamento ("))
                       + ProjetosOrcamento::Funcao() + QStringLiteral(" não está disponível nesta instalação): ")
                       + lista.join(QStringLiteral(", ")));
        return;
    }
    for (qint32 id : ids) {
        if (aprova)
            projetos->AprovaProjeto(id);
        else
            projetos->MarcaProjetoEnviado(id);
    }
}

// The quote statement of approval, rejection and cancellation and, when it ran, the lines' open
// quantity moved into the column. The statements raise inside a caller's transaction.
bool Conclui(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao, int tipo, const char* coluna)
{
    DBFunc& db = ctx.BancoPrincipal();
    const qint32 status = RetornaStatusOrcamento(ctx, tipo);
    const ResultadoBanco<int> orc = AlteraSituacao
        ? db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctez SET dataconclusao = current_date,"
                                             " concluidoem = getdate(), situacao = ?"
                                             " WHERE auto = ? AND situacao IS DISTINCT FROM ?"),
                              {status, AutoOrcTez, status})
        : db.ExecutaInstrucao(
            QStringLiteral("UPDATE cadorctez SET dataconclusao = coalesce(dataconclusao, current_date),"
                           " concluidoem = coalesce(concluidoem, getdate()) WHERE auto = ?"),
            {AutoOrcTez});
    if (!orc.Ok())
        return false;
    const QString col = QLatin1String(coluna);
    return db
        .ExecutaInstrucao(QStringLiteral("UPDATE cadorctezitem SET %1 = coalesce(%1, 0) + qtdemaberto, qtdemaberto = 0"
                                         " WHERE autoorctez = ? AND qtdemaberto > 0")
                              .arg(col),
                          {AutoOrcTez})
        .Ok();
}

} // namespace

bool MarcaOrcamentoEnviado(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    const qint32 status = RetornaStatusOrcamento(ctx, StatusEnviado);
    // The status is read in the statement itself, so an approval saved by another workstation a
    // moment ago is not undone either.
    const ResultadoBanco<int> r = db.ExecutaInstrucao(
        QStringLiteral("UPDATE cadorctez SET dataenvio = current_date, enviadoem = getdate(), situacao = ?"
                       " WHERE auto = ? AND coalesce((SELECT s.tipo FROM cadstatusorc s"
                       " WHERE s.idcadstatusorc = cadorctez.situacao), 0) <> ?"),
        {status, AutoOrcTez, static_cast<int>(StatusAprovado)});
    if (!r.Ok() || r.Valor() == 0)
        return false;
    MarcaProjetos(ctx, ProjetosDasLinhas(ctx, AutoOrcTez, "qtdemaberto > 0"), false);
    return true;
}

bool AprovaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao)
{
    const bool ok = Conclui(ctx, AutoOrcTez, AlteraSituacao, StatusAprovado, "qtdaprovada");
    if (ok && AlteraSituacao)
        MarcaProjetos(ctx, ProjetosDasLinhas(ctx, AutoOrcTez, "qtdaprovada > 0"), true);
    return ok;
}

bool ReprovaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao)
{
    return Conclui(ctx, AutoOrcTez, AlteraSituacao, StatusReprovado, "qtdperdida");
}

bool CancelaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool AlteraSituacao)
{
    return Conclui(ctx, AutoOrcTez, AlteraSituacao, StatusCancelado, "qtdcancelada");
}

} // namespace ModuloOrcamento
