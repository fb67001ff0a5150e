// Generation support: the order number, the checks before a generation, the split between stock
// and production, the deferred committed quantities, the matrix order, the user-script hooks of
// the generation and of the filling from sheets, and the finishing steps of a filled order.
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ApoioServicosOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/Tp_DadosPosicoes.h"
#include "sheets/formulas/ClsFormula.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace ModuloOS {

using namespace Apoio;

namespace {} // namespace

qint32 PegaNovoCodOS(ContextoSistema& ctx)
{
    return Banco(ctx).ConsultaValor(QStringLiteral("SELECT NovoCodOS()")).ValorOuLanca().toInt();
}

bool ValidaProdutosInativosPedido(ContextoSistema& ctx, qint32 NrPed)
{
    const auto linhas = Banco(ctx)
                            .ConsultaArray(QStringLiteral("SELECT i.item, i.desenho, i.descricao FROM cadpeditem i"
                                                          " JOIN cadpro p ON p.codigo = i.codpro"
                                                          " WHERE i.nrped = ? AND i.situacao IS DISTINCT FROM 2"
                                                          " AND coalesce(p.inativo, 0) <> 0 ORDER BY i.item, i.auto"),
                                           {NrPed})
                            .ValorOuLanca();
    if (linhas.isEmpty() || linhas[0].isEmpty())
        return true;
    const QString quebra = QStringLiteral("\r\n");
    QString texto = QStringLiteral("Os seguintes itens estão inativos, cancele o item ou ative no cadastro de produtos "
                                   "para poder gerar O.S.")
        + quebra;
    for (int i = 0; i < linhas[0].size(); ++i)
        texto += QStringLiteral("Item: ") + linhas[0][i].toString() + QStringLiteral(" - ") + linhas[1][i].toString()
            + QStringLiteral(" - ") + linhas[2][i].toString() + quebra;
    Mensagem(ctx, texto, Dialogos::Icone::Critico);
    return false;
}

bool PedidoTemDataEntrega(ContextoSistema& ctx, qint32 NrPed)
{
    return Banco(ctx)
        .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadped WHERE nrped = ? AND praent IS NOT NULL)"
                                      " OR NOT EXISTS (SELECT 1 FROM cadpeditem WHERE nrped = ? AND dataentr IS NULL)"),
                       {NrPed, NrPed})
        .ValorOuLanca()
        .toBool();
}

bool PedidoTemItemAtrasado(ContextoSistema& ctx, qint32 NrPed)
{
    // before the server's today
    return Banco(ctx)
        .ConsultaValor(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadpeditem i LEFT JOIN cadped p ON p.nrped = i.nrped"
                           " WHERE i.nrped = ? AND i.nrserv IS NULL AND i.situacao = 0"
                           " AND coalesce(i.dataentr, p.praent) < date_trunc('day', getdate()))"),
            {NrPed})
        .ValorOuLanca()
        .toBool();
}

bool ExecutaScriptAntesGerarOS(ContextoSistema& ctx, const QVariant& Cliente, qint32 NrPed)
{
    ClsCampo resposta;
    resposta.Name = Cliente.toString();
    resposta.Text = QStringLiteral("0");
    resposta.Campo = QString::number(NrPed);
    ExecutaGancho(ctx, 950, {.resposta = &resposta});
    return resposta.Text != QLatin1String("0");
}

void ReservaEstoquePedido(ContextoSistema& ctx, qint32 NrPed)
{
    try {
        DBFunc& db = Banco(ctx);
        const auto linhas = db.ConsultaArray(QStringLiteral("SELECT auto FROM cadpeditem WHERE nrped = ?"
                                                            " AND situacao = 0 AND nrserv IS NULL AND qtdlib = 0"
                                                            " ORDER BY auto"),
                                             {NrPed}, false)
                                .ValorOuLanca();
        if (linhas.isEmpty())
            return;
        // line by line, each reading the product as the lines before left it; the available
        // quantity is computed in decimals
        for (const QVariant& linha : linhas[0])
            db.ExecutaInstrucao(
                  QStringLiteral(
                      "UPDATE cadpeditem i SET"
                      " qtdos = CASE WHEN d.disponivel <= 0 THEN i.quant"
                      "              WHEN d.disponivel < i.quant THEN i.quant - d.disponivel ELSE i.qtdos END,"
                      " qtdlib = CASE WHEN d.disponivel >= i.quant THEN i.quant ELSE i.qtdlib END"
                      " FROM (SELECT l.auto, CASE WHEN p.codigo IS NULL THEN 0 ELSE"
                      "         coalesce(p.saldo::numeric, 0) - (coalesce(p.venda::numeric, 0) - coalesce(l.quant, 0)"
                      "         + coalesce(p.ordem::numeric, 0) + coalesce(p.compra::numeric, 0)) END AS disponivel"
                      "       FROM cadpeditem l LEFT JOIN cadpro p ON p.codigo = l.codpro WHERE l.auto = ?) d"
                      " WHERE i.auto = d.auto"),
                  {linha}, false)
                .ValorOuLanca();
    } catch (...) {
        TrataErro(ctx, QString(), &Banco(ctx));
    }
}

void AdiaComprometidoOS(ContextoSistema& ctx, bool Inicio, qint32 NrServ)
{
    // The mark is a setting of the connection: a rollback of the transaction that set it undoes
    // it. While it is set, the material lines' trigger only notes the products it would
    // recompute (tornavo.adia_produtos), the keys of the lines it inserts (tornavo.adia_linhas)
    // and the products whose lines changed otherwise (tornavo.adia_alterados). The end
    // recomputes the production commitment of the order's products and of the noted ones
    // through the products' lock (a product's kept sum plus its new lines where that gives the
    // same figure), then clears them all.
    if (Inicio) {
        Executa(ctx,
                QStringLiteral("SELECT set_config('tornavo.adia_comprometido', '1', false),"
                               " set_config('tornavo.adia_linhas', '', false),"
                               " set_config('tornavo.adia_alterados', '', false)"));
        return;
    }
    Executa(
        ctx,
        QStringLiteral("SELECT count(*) FROM (SELECT vk_recalcula_comprometido(array(SELECT i.codigo::text"
                       "   FROM cadositem i JOIN cadpos p ON p.auto = i.autopos"
                       "   WHERE p.nrserv = ? AND i.codigo IS NOT NULL"
                       "   UNION SELECT unnest(string_to_array(nullif(current_setting('tornavo.adia_produtos', true),"
                       "     ''), chr(31)))), false, false, true),"
                       " set_config('tornavo.adia_produtos', '', false),"
                       " set_config('tornavo.adia_linhas', '', false),"
                       " set_config('tornavo.adia_alterados', '', false),"
                       " set_config('tornavo.adia_comprometido', '', false)"
                       " WHERE current_setting('tornavo.adia_comprometido', true) = '1') x"),
        {NrServ});
}

qint32 RetornaOSMatriz(ContextoSistema& ctx, const QString& Desenho, const QVariant& Cliente, const QString& Revisao)
{
    QString sql = QStringLiteral("SELECT nrserv FROM cados WHERE matriz = 1 AND interno LIKE ? AND cliente = ?");
    QVariantList valores{Desenho, Cliente};
    if (Ligado(ctx, QStringLiteral("GerarOSRev"))) {
        sql += QStringLiteral(" AND coalesce(revisao, '') = ?");
        valores << Revisao;
    }
    return Banco(ctx).ConsultaValor(sql + QStringLiteral(" ORDER BY nrserv LIMIT 1"), valores).ValorOuLanca().toInt();
}

void ExecutaScriptAposGerarOS(ContextoSistema& ctx, qint32 NrPed)
{
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(NrPed, QStringLiteral("NrPed"));
    ExecutaGancho(ctx, nullptr, 955, {{"Col", col}});
}

void ExecutaScriptPosicaoImportada(ContextoSistema& ctx, qint32& NrServ, qint32& NrPos, qint32& NrSeq, QVariant& Data,
                                   qint32 Auto)
{
    Tp_DadosPosicoes obj;
    obj.NrServ = NrServ;
    obj.NrPos = NrPos;
    obj.NrSeq = NrSeq;
    obj.Data = Data;
    obj.Auto = Auto;
    ExecutaGancho(ctx, 999, {.extras = {{"obj", &obj}}, .funcoes = false});
    NrServ = obj.NrServ;
    NrPos = obj.NrPos;
    NrSeq = obj.NrSeq;
    Data = obj.Data;
}

void ExecutaScriptOperacaoImportada(ContextoSistema& ctx, qint32 Programa, const RecordsetPtr& Item, qint32 TipoGrupo)
{
    const qint32 tipo = TipoGrupo >= 0 ? TipoGrupo
                                       : RetornaTipoGrupoPosto(ctx, Item->Value(QStringLiteral("Par1")).toString());
    ExecutaGancho(ctx, 1000,
                  {.extras = {{"Col", std::make_shared<ColecaoVB>(QVariantList{tipo, Programa})},
                              {"Item", std::make_shared<ObjetoRecordsetVB>(Item)}},
                   .funcoes = false});
}

void ExecutaScriptSequenciaImportada(ContextoSistema& ctx, qint32 NrServ, qint32 NrPos, qint32 NrSeq,
                                     const RecordsetPtr& Item)
{
    Tp_DadosPosicoes obj;
    obj.NrServ = NrServ;
    obj.NrPos = NrPos;
    obj.NrSeq = NrSeq;
    ExecutaGancho(ctx, 1002,
                  {.extras = {{"obj", &obj}, {"Item", std::make_shared<ObjetoRecordsetVB>(Item)}}, .funcoes = false});
}

bool CopiaCamposFormula(ContextoSistema& ctx, const Recordset& Linha)
{
    const QVariant par2 = Linha.Value(QStringLiteral("Par2"));
    if (par2.isNull())
        return true;
    ClsFormula formula(ctx);
    formula.Carrega(par2.toInt(), Linha.Value(QStringLiteral("Par1")).toString(), true,
                    Linha.Value(QStringLiteral("Auto")).toInt(), 0);
    // pairs of (material-line column, sheet-line column)
    QVector<QPair<QString, QString>> pares;
    if (!formula.OS_Resultado().trimmed().isEmpty())
        pares.append({formula.OS_Resultado().trimmed(), formula.FT_Resultado().trimmed()});
    for (int i = 1; i <= formula.Count(); ++i)
        if (ClsFormulaCampo* c = formula.CampoIndex(i))
            pares.append({c->CampoOS.trimmed(), c->CampoFicha.trimmed()});

    // the material line's columns are names stored with the formula: each must be a column of
    // the table, staged by the catalogue's own name
    DBFunc& db = Banco(ctx);
    for (const auto& [campoOS, campoFicha] : pares) {
        if (campoOS.isEmpty())
            continue;
        const QVariant nome = db.ConsultaValor(QStringLiteral("SELECT attname::text FROM pg_attribute"
                                                              " WHERE attrelid = 'cadositem'::regclass"
                                                              " AND attnum > 0 AND NOT attisdropped"
                                                              " AND attname = lower(?)"),
                                               {campoOS})
                                  .ValorOuLanca();
        if (nome.isNull()) {
            Mensagem(ctx,
                     QStringLiteral("A fórmula ") + par2.toString() + QStringLiteral(" grava na coluna \"") + campoOS
                         + QStringLiteral("\", que não existe nos materiais da O.S."),
                     Dialogos::Icone::Critico);
            return false;
        }
        db.Add(nome.toString(), Linha.Value(campoFicha));
    }
    return true;
}

void NecComAoGerarOS(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        if (!Ligado(ctx, QStringLiteral("PosicaoProgramadaGerarOS")))
            return;
        Banco(ctx)
            .ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET programado = 1 WHERE nrserv = ?"), {NrServ}, false)
            .ValorOuLanca();
        AtualizaNecessidadesOS(ctx, NrServ);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("NecComAoGerarOS ") + QString::number(NrServ), &Banco(ctx));
    }
}

void TravaArvoreOS(ContextoSistema& ctx, qint32 NrServ)
{
    // a statement of its own: the renumbering's statements then start after the wait and see
    // what the workstation that held the tree committed
    if (Banco(ctx).TransacaoAtiva())
        Banco(ctx)
            .ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadPos.Hierarquia'), ?)"),
                           {NrServ})
            .ValorOuLanca();
}

void MontaHierarquiaPosicao(ContextoSistema& ctx, qint32 NrServ)
{
    TravaArvoreOS(ctx, NrServ);
    const int ordem = static_cast<int>(
        RetornaNumero(LeParametroTez(ctx, QStringLiteral("OrdemPosicao"), QStringLiteral("0"))));
    Executa(ctx, QStringLiteral("SELECT pMontaHierarquiaPosicao(?, ?)"), {NrServ, ordem});
}

void RecalculaTempoSequenciasOS(ContextoSistema& ctx, qint32 NrServ)
{
    // the hourglass stays on: the caller restores the pointer when its whole filling is done
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // a position of quantity 0 or none has no time per piece: its sequences keep theirs; a
    // sequence that already holds its time (the operation hook wrote it) is not written again
    Executa(ctx,
            QStringLiteral("UPDATE cadseq s SET tempo = round((s.tempopreparo / p.quant + s.tempounitario)::numeric, 3)"
                           " FROM cadpos p WHERE p.auto = s.posicao AND p.nrserv = ? AND coalesce(p.quant, 0) <> 0"
                           " AND s.tempo IS DISTINCT FROM"
                           " round((s.tempopreparo / p.quant + s.tempounitario)::numeric, 3)::double precision"),
            {NrServ});
}

bool GeraItemOS(ContextoSistema& ctx, qint32 NrServ, qint32 NrPed)
{
    (void)NrPed; // the internal order the caller will link; nothing is written for it here
    auto existe = [&ctx](const QString& sql, qint32 nr) {
        const QVariant v = Valor(ctx, sql, {nr});
        return v.isValid() && !v.isNull();
    };
    const QString numero = QString::number(NrServ);
    if (existe(QStringLiteral("SELECT 1 FROM cadpeditem WHERE nrserv = ? LIMIT 1"), NrServ)) {
        Mensagem(ctx, QStringLiteral("A O.S. ") + numero + QStringLiteral(" já esta ligada a um pedido."),
                 Dialogos::Icone::Informacao);
        return false;
    }
    if (!existe(QStringLiteral("SELECT 1 FROM cadpos p JOIN cadpro c ON c.codigo = p.codpro"
                               " WHERE p.nrserv = ? AND p.pai = 0 LIMIT 1"),
                NrServ)) {
        Mensagem(ctx,
                 QStringLiteral("É necessário que a O.S. esteja ligada a um produto acabado ou semi-acabado, "
                                "verifique a posicao 1 da o.s. ")
                     + numero,
                 Dialogos::Icone::Informacao);
        return false;
    }
    return true;
}

} // namespace ModuloOS
