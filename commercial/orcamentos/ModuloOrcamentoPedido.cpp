// An internal order from a quote: the checks, the finished products of its lines, the approval
// and the order with its lines in one transaction.
#include "commercial/LimiteCredito.h"
#include "commercial/NumeracaoPedido.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "commercial/orcamentos/ProdutoAcabadoOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"

#include <QWidget>

namespace ModuloOrcamento {

namespace {

// Trims the text and turns a blank into a typed null string, so the order header stores NULL
// instead of an empty text: "  " binds as NULL, " ab " as "ab".
QVariant TextoOuNulo(const QVariant& v)
{
    const QString t = RuntimeVB::TextoDe(v).trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// No value: no row, Null or blank.
bool Vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || RuntimeVB::TextoDe(v).trimmed().isEmpty();
}

// Without ctx.dialogos the text is dropped and nothing else happens, so callers must report their
// outcome through the return value and not count on the user having seen this.
void Informa(ContextoSistema& ctx, const QString& texto)
{
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

} // namespace

// Registers the finished products before an order is made. It answers false when the quote has no
// lines, when the registration service is absent, or at the first product refused, which ends the
// loop. CriaPedidoOrcamento calls it before opening its own transaction, so the products are not
// part of what that transaction undoes.
bool GravaProdutosOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool Mensagem)
{
    DBFunc& db = ctx.BancoPrincipal();
    // Every line, then the outside-service components below each project line.
    QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
        QStringLiteral("SELECT i.auto, coalesce(p.cliente, o.cliente), i.codpro, i.desenho, i.revisao, i.descricao,"
                       " i.vlrvenda, coalesce(i.codclafis, ''), coalesce(i.id_proorc, 0), 0"
                       " FROM cadorctezitem i JOIN cadorctez o ON o.auto = i.autoorctez"
                       " LEFT JOIN cadpro p ON p.codigo = i.codpro WHERE i.autoorctez = ? ORDER BY i.item, i.auto"),
        {AutoOrcTez});
    // The components are found through the quote lines, so with no lines there is nothing to
    // register and the second query is skipped.
    if (linhas.isEmpty())
        return false;
    // Both queries must return the same ten columns in the same positions, because one loop reads
    // them by index: line key, customer, product code, drawing, revision, description, price,
    // fiscal class, id_proorc and pai. A quote line carries its own key and pai 0; a component
    // carries key 0 and its real pai. Appending puts the quote lines ahead of their components in
    // the loop.
    linhas += db.ConsultaLinhas(
        QStringLiteral("SELECT 0, coalesce(p.cliente, o.cliente), f.codpro, f.desenho, f.revisao, f.denominacao,"
                       " GET_VLRUNIT_PROORC(c.id_proorc), coalesce(f.clasfiscal, ''), c.id_proorc, c.pai"
                       " FROM cadorctezitem i JOIN cadorctez o ON o.auto = i.autoorctez"
                       " JOIN cadprojetoorc c ON c.id_proorcproduto = i.id_proorc AND c.pai <> 0 AND c.id_projeto > 0"
                       " JOIN cadficha f ON f.nrorc = c.nrorc"
                       " JOIN caditemorc t ON t.nrorc = f.nrorc AND t.tipo = 'TT'"
                       " LEFT JOIN cadpro p ON p.codigo = f.codpro"
                       " WHERE i.autoorctez = ? AND coalesce(i.id_proorc, 0) <> 0"),
        {AutoOrcTez});
    // Without the projects' registration nothing is written.
    ProdutoAcabadoOrcamento* produtos = ctx.ServicoOuAviso<ProdutoAcabadoOrcamento>();
    if (!produtos)
        return false;
    for (const QVector<QVariant>& l : linhas) {
        // The customer of an existing product wins over the customer of the quote, through the
        // coalesce in both queries; the search by drawing below depends on this number.
        const qint32 cliente = static_cast<qint32>(RetornaNumero(l[1]));
        QString codPro = RuntimeVB::TextoDe(l[2]).trimmed();
        const QString desenho = RuntimeVB::TextoDe(l[3]);
        // A row without a code is first matched to an existing product by customer and drawing,
        // among types 3 and 11, and the lowest code wins when several match. If nothing matches,
        // codPro stays empty, which asks GravaProdutoAcabado for a new product.
        if (codPro.isEmpty())
            codPro = RuntimeVB::TextoDe(
                db.ConsultaValor(QStringLiteral("SELECT codigo FROM cadpro WHERE cliente = ? AND ref = ?"
                                                " AND tipoproduto IN (3, 11) ORDER BY codigo LIMIT 1"),
                                 {cliente, desenho})
                    .Valor());
        // The arguments do not follow the column order: l[8] is the project line, l[9] the parent,
        // l[0] the quote line key and l[7] the fiscal class. A change to either SELECT must be
        // checked against these indexes.
        if (!produtos->GravaProdutoAcabado(cliente, desenho, RuntimeVB::TextoDe(l[4]), RuntimeVB::TextoDe(l[5]),
                                           RetornaNumero(l[6]), static_cast<qint32>(RetornaNumero(l[8])), codPro, false,
                                           static_cast<qint32>(RetornaNumero(l[9])),
                                           static_cast<qint32>(RetornaNumero(l[0])), RuntimeVB::TextoDe(l[7])))
            return false;
    }
    // CriaPedidoOrcamento passes false here, since it shows a message of its own once the order is
    // stored.
    if (Mensagem)
        Informa(ctx, QStringLiteral("Atualização Ocorreu com sucesso!"));
    return true;
}

// Returns the new order number, or 0 when a step refuses or throws. Approval, header and lines
// share one transaction. An order line is made from a quote line with an approved quantity above 0
// whose codpro is in cadpro as type 3 or 11. Items are renumbered from 1: if items 10 and 30 of a
// quote qualify and 20 does not, the order has items 1 and 2. An approved 12.75 is stored as quant
// 12 and qtdped 12.75.
qint32 CriaPedidoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    if (!GravaProdutosOrcamento(ctx, AutoOrcTez, false))
        return 0;
    DBFunc& db = ctx.BancoPrincipal();
    try {
        GuardaTransacao transacao(db);
        // The approval comes before the reads below because they select on qtdaprovada. It is
        // inside the guard so that a later failure undoes it together with the order.
        if (!AprovaOrcamento(ctx, AutoOrcTez, true))
            return 0;
        // The order header holds a single project, so the first approved line in item order that
        // has one supplies it. With lines for projects 0, 7 and 9, the header gets 7; with none,
        // it gets NULL.
        const QVariant projeto = db.ConsultaValor(
                                       QStringLiteral("SELECT id_projeto FROM cadorctezitem WHERE autoorctez = ?"
                                                      " AND qtdaprovada > 0 AND coalesce(id_projeto, 0) <> 0"
                                                      " ORDER BY item, auto LIMIT 1"),
                                       {AutoOrcTez}, false)
                                     .ValorOuLanca();
        const QVector<QVector<QVariant>> cab = db.ConsultaLinhas(
            QStringLiteral("SELECT o.orcamento, o.frete, o.valorfrete, o.responsavel, o.vendedor, o.empresa,"
                           " o.contato, o.codpra, o.cliente, c.codtran FROM cadorctez o"
                           " LEFT JOIN cadcli c ON c.codicli = o.cliente WHERE o.auto = ?"),
            {AutoOrcTez});
        if (cab.isEmpty())
            return 0;
        const QVector<QVariant>& o = cab[0];
        QVariant transp = o[9];
        // The carrier comes from the customer's record. A customer without one, or a customer row
        // missing from the LEFT JOIN, falls back to the lowest carrier code.
        if (Vazio(transp))
            transp = db.ConsultaValor(QStringLiteral("SELECT transcodigo FROM cadtrans ORDER BY transcodigo LIMIT 1"),
                                      {}, false)
                         .ValorOuLanca();
        QVariant tipoMov = LeParametroTez(ctx, QStringLiteral("CadPedTipoMov"), QString());
        // The movement type is chosen in three steps: the CadPedTipoMov parameter if it is
        // numeric, then the lowest cadtipomov key with faturamento = 1, then the lowest key of
        // all. A parameter such as "abc" is treated as if it were not set.
        if (Vazio(tipoMov) || !RuntimeVB::IsNumeric(tipoMov)) {
            tipoMov = db.ConsultaValor(QStringLiteral("SELECT auto FROM cadtipomov WHERE faturamento = 1"
                                                      " ORDER BY auto LIMIT 1"),
                                       {}, false)
                          .ValorOuLanca();
            if (Vazio(tipoMov))
                tipoMov = db.ConsultaValor(QStringLiteral("SELECT auto FROM cadtipomov ORDER BY auto LIMIT 1"), {},
                                           false)
                              .ValorOuLanca();
        }
        // The number is asked for after the approval and the header read, so a refusal in either
        // returns before ProximoNrPed is called.
        const qint32 nrPed = ProximoNrPed(db);
        const QVariant nulo(QMetaType::fromType<int>());
        // Binds a blank or non-numeric value as a typed integer NULL. A stored 0 is numeric and
        // stays 0; it does not become NULL.
        auto inteiro = [&nulo](const QVariant& v) {
            return !Vazio(v) && RuntimeVB::IsNumeric(v) ? QVariant(static_cast<qint32>(RetornaNumero(v))) : nulo;
        };
        // Column names shift between the two tables: responsavel goes to vendedor, vendedor to
        // codven, codpra to conpag, the quote number to orctez and the project to nrorc. The
        // fourteen bound values must keep the order of the placeholders, which skip the constants
        // and current_date. Frete is reduced to a flag, so a stored 2 becomes 1.
        db.ExecutaInstrucao(
              QStringLiteral(
                  "INSERT INTO cadped (nrped, transp, tipomov, frete, valorfrete, vendedor, codven, empresa,"
                  " contato, conpag, \"desc\", nrorc, orctez, autoorctez, dataemiss, codcli, matpri, ipi, tf,"
                  " cancelado, exportado, comret)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, current_date, ?, '0', '0', 0, 0, 0, 0)"),
              {nrPed, inteiro(transp), inteiro(tipoMov), static_cast<qint32>(RetornaNumero(o[1]) != 0 ? 1 : 0),
               RetornaNumero(o[2]), inteiro(o[3]), inteiro(o[4]), inteiro(o[5]), TextoOuNulo(o[6]), TextoOuNulo(o[7]),
               TextoOuNulo(projeto), inteiro(o[0]), AutoOrcTez, inteiro(o[8])},
              false)
            .ValorOuLanca();
        // The approved quantity goes into the whole-number Quant truncated, as the old server did.
        db.ExecutaInstrucao(
              QStringLiteral(
                  "INSERT INTO cadpeditem (nrped, item, codpro, umped, desenho, revisao, descricao, quant,"
                  " qtdped, valor, autoorctezitem, orctez, nrorc, id_proorc, orc, ipi, comissao, ordemcompra)"
                  " SELECT ?, row_number() OVER (ORDER BY i.item, i.auto), i.codpro, p.unidade, i.desenho,"
                  " i.revisao, i.descricao, trunc(i.qtdaprovada)::integer, i.qtdaprovada, i.vlrvenda, i.auto,"
                  " ?, i.id_projeto::text, i.id_proorc, 'S', i.peripi, i.percomissao, i.ordemcompra"
                  " FROM cadorctezitem i JOIN cadpro p ON p.codigo = i.codpro"
                  " WHERE i.autoorctez = ? AND i.qtdaprovada > 0 AND p.tipoproduto IN (3, 11)"
                  " ORDER BY i.item, i.auto"),
              {nrPed, inteiro(o[0]), AutoOrcTez}, false)
            .ValorOuLanca();
        // The success message comes after the commit, so the number shown to the user belongs to
        // an order that is really stored.
        if (!transacao.Confirma())
            return 0;
        Informa(ctx, QStringLiteral("Pedido gerado com sucesso!\nPedido Nr: %1").arg(nrPed));
        return nrPed;
    } catch (...) {
        // By the time this handler runs, unwinding has already destroyed the guard, so the error
        // is handled outside the transaction.
        TrataErro(ctx, std::current_exception(), QStringLiteral("CriaPedidoOrcamento"), &db);
        return 0;
    }
}

// The user's route to an order: margin, confirmation, customer, credit and script hook are checked
// in turn, and a refusal at any of them returns 0 before CriaPedidoOrcamento is reached. Without
// ctx.dialogos there is nobody to confirm, so the answer is 0 too.
qint32 GeraPedidoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    // The margin check is opt-in: the parameter defaults to "0", and ValidaMargemMinima shows its
    // own list of offending lines.
    if (RetornaNumero(LeParametroTez(ctx, QStringLiteral("ValidaMargemMinOrc"), QStringLiteral("0"))) != 0
        && !ValidaMargemMinima(ctx, AutoOrcTez))
        return 0;
    if (!ctx.dialogos
        || !ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente gerar um novo pedido deste Orçamento?"),
                                   ctx.TituloPrograma))
        return 0;
    // The value for the credit check is taken from the open quantities, so it has to be read
    // before the approval. Open lines of 3 at 100 and 2 at 50 give 400; a quote without lines
    // gives 0.
    const QVector<QVector<QVariant>> orc = db.ConsultaLinhas(
        QStringLiteral("SELECT o.cliente, o.codpra, coalesce(c.isclienteoportunidade, 0),"
                       " (SELECT coalesce(sum(i.qtdemaberto * i.vlrvenda), 0) FROM cadorctezitem i"
                       " WHERE i.autoorctez = o.auto) FROM cadorctez o LEFT JOIN cadcli c ON c.codicli = o.cliente"
                       " WHERE o.auto = ?"),
        {AutoOrcTez});
    if (orc.isEmpty())
        return 0;
    if (RetornaNumero(orc[0][2]) != 0) {
        Informa(ctx, QStringLiteral("Converta o Cliente Oportunidade em cliente primeiro."));
        return 0;
    }
    // The customer's credit for the open value (it shows its own message).
    if (!LimiteCredito::ValidaLimiteCredito(ctx, orc[0][0], RetornaNumero(orc[0][3]), orc[0][1]))
        return 0;
    // This field is just a flag shared with the script: it starts with Visivel false, and a hook
    // that sets it to true cancels the order. The hook receives its address, so the object must
    // outlive the ExecutaGancho call.
    ClsCampo cancela;
    cancela.Visivel = false;
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(AutoOrcTez, QStringLiteral("AutoOrcTez"));
    col->Adiciona(orc[0][0], QStringLiteral("Cliente"));
    ExecutaGancho(ctx, nullptr, 760, {{"Cancela", &cancela}, {"Col", col}});
    if (cancela.Visivel)
        return 0;
    const qint32 nrPed = CriaPedidoOrcamento(ctx, AutoOrcTez);
    // The order form opens after CriaPedidoOrcamento has committed, so it can load the order by
    // its number.
    if (nrPed != 0)
        ModuloCRM::AbreCadastroCodigo(QStringLiteral("MnPedInt"), QStringLiteral("FrmPedIntII"), QString::number(nrPed),
                                      &ctx);
    return nrPed;
}

} // namespace ModuloOrcamento
