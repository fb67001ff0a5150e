// Service orders from an internal order: the checks, one transaction per line (header, matrix
// copy or project fill), the planning order and the blocked project items.
#include "serviceorders/modulo/ModuloOSGeraOS.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/sistema/CatalogoOpcoes.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "sheets/ModuloProjetoItem.h"

#include <QGuiApplication>
#include <QWidget>
#include <optional>

namespace ModuloOS {

using namespace Apoio;

namespace {

const QString kQuebra = QStringLiteral("\r\n");

// The lines' order: one of four fixed clauses.
QString ClausulaOrdem(quint8 Ordem)
{
    switch (Ordem) {
    case 0: return QStringLiteral(" order by desenho, auto");
    case 1: return QStringLiteral(" order by nrorc, auto");
    case 2: return QStringLiteral(" order by auto");
    default: return QStringLiteral(" order by item, auto");
    }
}

bool Vazio(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A whole number held in a text column; 0 when it is none.
qint32 Inteiro(const QVariant& v)
{
    return !Vazio(v) && RuntimeVB::IsNumeric(v) ? RuntimeVB::CLng(v) : 0;
}

// CadOS.Ordem of a generated order.
QString OrdemOS(ContextoSistema& ctx, qint32 NrPed, const QString& NumPedCli)
{
    if (Ligado(ctx, QStringLiteral("NrPedIntOS")) || NumPedCli.trimmed().isEmpty())
        return QString::number(NrPed);
    return NumPedCli;
}

QDateTime HojeBanco(ContextoSistema& ctx)
{
    return QDateTime(Banco(ctx).Data().date(), QTime(0, 0));
}

void Legenda(QWidget* Form, const QString& texto)
{
    if (Form) {
        Form->setWindowTitle(texto);
        QCoreApplication::processEvents();
    }
}

// The project item a line is filled from: its own top item, the project's, the customer's latest,
// or one made from the product; 0 when none.
// The customer's latest technical sheet of the drawing that sits in no project: its own top item
// (project 0, the sheet alone), made the first time an order of the sheet is generated, so the
// order is filled from the sheet as from a project's item. 0 when there is no such sheet.
qint32 ItemDaFicha(ContextoSistema& ctx, const QString& Desenho, qint32 Cliente, const QString& Revisao)
{
    DBFunc& db = Banco(ctx);
    QString filtro;
    QVariantList valores{Desenho, Cliente};
    if (Ligado(ctx, QStringLiteral("GerarOSRev"))) {
        filtro = QStringLiteral(" AND coalesce(revisao, '') = ?::citext");
        valores << Revisao;
    }
    const QVariant ficha = db.ConsultaValor(
                                 QStringLiteral("SELECT nrorc FROM cadficha WHERE desenho = ? AND cliente = ?") + filtro
                                     + QStringLiteral(" ORDER BY nrorc DESC LIMIT 1"),
                                 valores)
                               .ValorOuLanca();
    if (ficha.isNull())
        return 0;
    const QVariant proprio = db.ConsultaValor(
                                   QStringLiteral("SELECT id_proorc FROM cadprojetoorc WHERE nrorc = ?"
                                                  " AND coalesce(id_projeto, 0) <= 0 AND coalesce(pai, 0) = 0"
                                                  " ORDER BY id_proorc LIMIT 1"),
                                   {ficha})
                                 .ValorOuLanca();
    if (!proprio.isNull())
        return proprio.toInt();
    return db
        .ConsultaValor(
            QStringLiteral("INSERT INTO cadprojetoorc (id_projeto, nrorc, pai, hierarquia, quant, quantfinal)"
                           " VALUES (0, ?, 0, '1', 1, 1) RETURNING id_proorc"),
            {ficha})
        .ValorOuLanca()
        .toInt();
}

qint32 ProcuraItemProjeto(ContextoSistema& ctx, const QVector<QVariant>& linha, qint32 Cliente, qint32 Empresa)
{
    DBFunc& db = Banco(ctx);
    const QVariant idProOrc = linha[3];
    const QString desenho = linha[4].toString(), revisao = linha[5].toString();
    if (!idProOrc.isNull()) {
        const QVariant topo = db.ConsultaValor(QStringLiteral("SELECT id_proorc FROM cadprojetoorc"
                                                              " WHERE id_proorc = ? AND coalesce(pai, 0) = 0"),
                                               {idProOrc})
                                  .ValorOuLanca();
        if (!topo.isNull())
            return topo.toInt();
    }
    const qint32 projeto = Inteiro(linha[6]);
    if (projeto) {
        const bool temTopo = !db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadprojetoorc WHERE id_projeto = ?"
                                                              " AND coalesce(pai, 0) = 0 LIMIT 1"),
                                               {projeto})
                                  .ValorOuLanca()
                                  .isNull();
        if (temTopo)
            if (const qint32 item = ModuloProjeto::PegaId_ProOrcDesenhoProjeto(ctx, desenho, projeto, revisao))
                return item;
    }
    if (const qint32 item = ModuloProjeto::PegaId_ProOrcDesenhoCliente(ctx, desenho, Cliente, revisao))
        return item;
    if (const qint32 item = ItemDaFicha(ctx, desenho, Cliente, revisao))
        return item;
    if (!Ligado(ctx, QStringLiteral("CriaProjFicha")))
        return 0;
    auto* projetos = ctx.Servicos().Procura<ProjetoPeloProduto>();
    if (!projetos) {
        LogSistema(db.Contexto(),
                   ProjetoPeloProduto::Funcao()
                       + QStringLiteral(" não está disponível nesta instalação: a O.S. do item ") + linha[1].toString()
                       + QStringLiteral(" fica só com o cabeçalho."));
        return 0;
    }
    return projetos->CriaProjetoPeloProduto(desenho, Cliente, linha[7].toDouble(), linha[8].toDouble(), Empresa);
}

// The staged header of a line's order written with a new number (NovoCodOS), and the line
// linked to it, in one statement and in that order: the number, the header, then the line's
// update (the statement's last step). The staged NrServ is a stand-in; answers the number.
qint32 InsereCabecalho(DBFunc& db, const QVariant& AutoPedItem)
{
    QStringList colunas, marcas;
    QVariantList valores{AutoPedItem};
    for (const auto& [campo, valor] : db.ValoresInsercao(QStringLiteral("CadOS"))) {
        colunas << db.NomeSql(campo);
        if (campo.compare(QStringLiteral("NrServ"), Qt::CaseInsensitive) == 0) {
            marcas << QStringLiteral("(SELECT nr FROM n)");
        } else {
            marcas << QStringLiteral("?");
            valores << valor;
        }
    }
    db.RemoveAll();
    return db
        .ConsultaValor(QStringLiteral("WITH n AS MATERIALIZED (SELECT NovoCodOS() AS nr),"
                                      " u AS (UPDATE cadpeditem SET nrserv = (SELECT nr FROM n) WHERE auto = ?)"
                                      " INSERT INTO CadOS (")
                           + colunas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                           + marcas.join(QLatin1Char(',')) + QStringLiteral(") RETURNING (SELECT nr FROM n)"),
                       valores)
        .ValorOuLanca()
        .toInt();
}

} // namespace

quint8 GeraOSPedido(ContextoSistema& ctx, qint32 NrPed, quint8 Ordem, QWidget* Form, bool TransCompAG, qint32 Grupo)
{
    DBFunc& db = Banco(ctx);
    const QString ordem = ClausulaOrdem(Ordem);
    bool ampulheta = false;
    auto informa = [&ctx](const QString& t) { Mensagem(ctx, t, Dialogos::Icone::Informacao); };
    try {
        // 1. The order with its movement type and company.
        const auto ped = db.ConsultaArray(
                               QStringLiteral("SELECT p.situacao, p.codcli, p.numpedcli, p.praent, p.empresa,"
                                              " p.matpri, p.vendedor, p.nrorc, p.nrservpcp,"
                                              " t.auto, coalesce(t.necessidade, 0), coalesce(t.semos, 0),"
                                              " coalesce(t.faturamento, 0), coalesce(e.empinativatez, 0)"
                                              " FROM cadped p LEFT JOIN cadtipomov t ON t.auto = p.tipomov"
                                              " LEFT JOIN cademp e ON e.codigo = p.empresa WHERE p.nrped = ?"),
                               {NrPed})
                             .ValorOuLanca();
        if (ped.isEmpty() || ped[0].isEmpty())
            return GeraOSNada;
        auto campo = [&ped](int i) { return ped[i][0]; };
        const qint32 cliente = campo(1).toInt(), empresa = campo(4).toInt();
        const QString numPedCli = campo(2).toString();
        const QVariant praEnt = campo(3);
        const bool matPri = campo(5).toInt() != 0
            || campo(5).toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        const qint32 vendedor = campo(6).toInt();

        // 2.-4.
        if (campo(0).toInt() != 0) {
            informa(QStringLiteral("Não é possivel gerar O.S.s para pedidos que estejam cancelados ou fechados."));
            return GeraOSNada;
        }
        if (campo(13).toInt() != 0) {
            informa(QStringLiteral("Não é possivel gerar O.S.s para empresa inativa."));
            return GeraOSNada;
        }
        if (!VerificaProdutosInativos(ctx, NrPed))
            return GeraOSNada;
        // 5. A movement type that makes no service orders.
        if (!campo(9).isNull()) {
            const bool semOS = campo(11).toInt() != 0, faturamento = campo(12).toInt() != 0;
            if (semOS && !faturamento) {
                if (!ctx.dialogos->Pergunta(QStringLiteral("Esse tipo de pedido não Gera O.S. e também não gera "
                                                           "faturamento, deseja fechar esse pedido"),
                                            ctx.TituloPrograma))
                    return GeraOSNada;
                GuardaTransacao trans(db);
                const int mudou = db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET situacao = 1"
                                                                     " WHERE nrped = ? AND situacao = 0"),
                                                      {NrPed})
                                      .ValorOuLanca();
                if (mudou > 0)
                    AtualizaSituacaoPedido(ctx, NrPed);
                trans.Confirma();
                return GeraOSPedidoFechado;
            }
            if (semOS) {
                informa(QStringLiteral("Esse tipo de pedido não Gera O.S., troque o tipo de movimentação se deseja "
                                       "gerar O.S."));
                return GeraOSNada;
            }
        }
        const bool necessidade = campo(10).toInt() != 0;
        // 6.-7.
        if (!VerificaDataEntregaPedido(ctx, NrPed)) {
            informa(QStringLiteral("É necessário preencher uma data de entrega para o pedido ou para cada item do "
                                   "pedido."));
            return GeraOSSemDataEntrega;
        }
        if (TemItemEntregaVencida(ctx, NrPed)) {
            informa(QStringLiteral("Não é permitido gerar O.S.s com data de entrega inferior a data atual."));
            return GeraOSNada;
        }
        // 8. The lines; those already generated are listed.
        const auto todas = db.ConsultaArray(
                                 QStringLiteral("SELECT item, nrserv FROM cadpeditem WHERE nrped = ?") + ordem, {NrPed})
                               .ValorOuLanca();
        if (todas.isEmpty() || todas[0].isEmpty()) {
            informa(QStringLiteral("É necessário inserir itens para gerar Ordens de Serviço."));
            return GeraOSNada;
        }
        QString existentes;
        for (int i = 0; i < todas[0].size(); ++i)
            if (!Vazio(todas[1][i]))
                existentes += kQuebra + QStringLiteral("Item: ") + todas[0][i].toString() + QStringLiteral(" O.S.: ")
                    + todas[1][i].toString();
        // 9.-10.
        if (ExecutaScript950(ctx, cliente, NrPed))
            return GeraOSNada;
        if (VerificaItensProjetoBloqueados(ctx, NrPed))
            return GeraOSNada;
        bool conteudo = Ligado(ctx, QStringLiteral("GeraOSProgAuto"));
        if (!conteudo)
            conteudo = ctx.dialogos->Pergunta(QStringLiteral("Deseja gerar programação automaticamente?"),
                                              ctx.TituloPrograma);

        // 11. Split between stock and production.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ampulheta = true;
        const QDateTime inicio = ctx.relogio->Agora();
        if (necessidade)
            CalculaQtdOSPorEstoque(ctx, NrPed);
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET qtdos = quant WHERE nrped = ?"), {NrPed})
                .ValorOuLanca();

        const bool osSemProg = Ligado(ctx, QStringLiteral("OSSemProg"));
        // Unset, the option does what the options form shows for it (ticked).
        const bool ultOrc = Ligado(ctx, QStringLiteral("GeraOSUltOrc"),
                                   CatalogoOpcoes::PadraoColuna(QStringLiteral("GeraOSUltOrc")));
        const bool inspecao = Ligado(ctx, QStringLiteral("GerarInspe"));
        const QVariant obs = osSemProg ? ConfiguracaoUsuario::Le(QStringLiteral("vadrenkii"), QStringLiteral("CadOS"),
                                                                 QStringLiteral("ObsOSSemProj"), QString())
                                       : QVariant();
        // 12.-13. One transaction per line.
        const auto linhas = db.ConsultaArray(QStringLiteral("SELECT auto FROM cadpeditem WHERE nrped = ?"
                                                            " AND situacao IS DISTINCT FROM 2 AND qtdos > 0")
                                                 + ordem,
                                             {NrPed})
                                .ValorOuLanca();
        const int n = linhas.isEmpty() ? 0 : linhas[0].size();
        int geradas = 0;
        QString semPosicao; // the new orders whose content was asked for and that got no position
        for (int i = 0; i < n; ++i) {
            Legenda(Form,
                    QStringLiteral("Criando ") + QString::number(i + 1) + QStringLiteral(" de ") + QString::number(n));
            GuardaTransacao trans(db);
            // the line as it stands, held against another workstation generating it now
            const auto l = db.ConsultaArray(QStringLiteral("SELECT i.auto, i.item, i.nrserv, i.id_proorc, i.desenho,"
                                                           " coalesce(i.revisao, ''), i.nrorc, i.quant, i.valor,"
                                                           " i.qtdos, i.dataentr, i.orctez, i.ordemcompra, i.codpro,"
                                                           " (SELECT p.cliente FROM cadpro p WHERE p.codigo = i.codpro)"
                                                           " FROM cadpeditem i WHERE i.auto = ? FOR UPDATE OF i"),
                                            {linhas[0][i]})
                               .ValorOuLanca();
            if (l.isEmpty() || l[0].isEmpty() || !Vazio(l[2][0])) {
                trans.Confirma();
                continue;
            }
            QVector<QVariant> linha;
            for (const auto& c : l)
                linha << c[0];
            MarcaComprometido(ctx, true, 0);
            db.RemoveAll();
            db.Add(QStringLiteral("NrServ"), 0); // drawn in the header's statement below
            db.Add(QStringLiteral("Data"), HojeBanco(ctx));
            db.Add(QStringLiteral("Ordem"), OrdemOS(ctx, NrPed, numPedCli));
            if (!linha[10].isNull())
                db.Add(QStringLiteral("dtentr"), linha[10]);
            else if (!praEnt.isNull())
                db.Add(QStringLiteral("dtentr"), praEnt);
            db.Add(QStringLiteral("Empresa"), empresa);
            db.Add(QStringLiteral("Cliente"), cliente);
            db.Add(QStringLiteral("Orcamento"), Inteiro(linha[6]) ? QVariant(Inteiro(linha[6])) : QVariant());
            db.Add(QStringLiteral("OrcTez"), linha[11]);
            db.Add(QStringLiteral("interno"), linha[4]);
            db.Add(QStringLiteral("Revisao"), linha[5]);
            db.Add(QStringLiteral("OrdemCompra"), linha[12]);
            for (const char* c : {"Situacao", "ValorOrcado", "ValorProgramado", "ValorExecutado"})
                db.Add(QString::fromLatin1(c), 0);
            db.Add(QStringLiteral("OSSemProg"), osSemProg ? 1 : 0);
            db.Add(QStringLiteral("Obs"), obs.toString().isEmpty() ? QVariant() : obs);
            db.Add(QStringLiteral("Responsavel"), vendedor);
            db.Add(QStringLiteral("Imprimida"), 0);
            db.Add(QStringLiteral("AutoPedItem"), linha[0]);
            if (Grupo != 0)
                db.Add(QStringLiteral("Grupo"), Grupo);
            const qint32 nr = InsereCabecalho(db, linha[0]);

            // whether the order got no position, when the fill said so
            std::optional<bool> semPosicoes;
            if (conteudo) {
                const qint32 clienteLinha = linha[14].isNull() || linha[14].toInt() == 0 ? cliente : linha[14].toInt();
                const qint32 matriz = PegaOSMatriz(ctx, linha[4].toString(), clienteLinha, linha[5].toString());
                if (matriz) {
                    qint32 quant = RuntimeVB::CLng(linha[9]);
                    bool temposFinais = false;
                    CopiaPosicoesOS(ctx, matriz, nr, quant, false, &temposFinais);
                    // the copy ends by recomputing them; again only if a hook ran after it
                    if (!temposFinais) {
                        RecalculaTempoSequenciasOS(ctx, nr);
                        QGuiApplication::restoreOverrideCursor();
                    }
                } else if (ultOrc) {
                    const qint32 item = ProcuraItemProjeto(ctx, linha, clienteLinha, empresa);
                    if (item) {
                        const auto it = db.ConsultaArray(
                                              QStringLiteral("SELECT o.id_projeto, f.vendedor FROM cadprojetoorc o"
                                                             " LEFT JOIN cadficha f ON f.nrorc = o.nrorc"
                                                             " WHERE o.id_proorc = ?"),
                                              {item})
                                            .ValorOuLanca();
                        if (!it.isEmpty() && !it[0].isEmpty()) {
                            db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET orcamento = ? WHERE nrserv = ?"),
                                                {it[0][0], nr})
                                .ValorOuLanca();
                            if (!Vazio(it[1][0]) && it[1][0].toInt() != 0)
                                db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET responsavel = ? WHERE nrserv = ?"),
                                                    {it[1][0], nr})
                                    .ValorOuLanca();
                        }
                        const ResultadoImportaOrc importado = ImportaOrc(ctx,
                                                                         {.Id_ProOrc = item,
                                                                          .NrServ = nr,
                                                                          .Quantidade = linha[9].toDouble(),
                                                                          .Inspecao = inspecao,
                                                                          .Expedicao = true,
                                                                          .UsaMatPriPedido = true,
                                                                          .MatPriPedido = matPri,
                                                                          .TransCompAG = TransCompAG});
                        // the new order had no position before the fill: it has the ones it wrote
                        semPosicoes = importado.Posicoes.isEmpty();
                        if (linha[3].isNull() || linha[3].toInt() != item)
                            db.ExecutaInstrucao(
                                  QStringLiteral("UPDATE cadpeditem SET id_proorc = ?, nrorc = ?"
                                                 " WHERE auto = ?"),
                                  {item, it.isEmpty() || it[0].isEmpty() ? QVariant() : it[0][0], linha[0]})
                                .ValorOuLanca();
                    } else {
                        LogSistema(ctx,
                                   QStringLiteral("GeraOS não encontrou dados para importar,NrPed: ")
                                       + QString::number(NrPed) + QStringLiteral(" - Item: ") + linha[1].toString()
                                       + QStringLiteral(" - Id_ProOrc:") + linha[3].toString()
                                       + QStringLiteral(" - Projeto: ") + linha[6].toString());
                    }
                }
                if (osSemProg)
                    db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseq WHERE nrserv = ?"), {nr}).ValorOuLanca();
            }
            if (conteudo
                && (semPosicoes
                        ? *semPosicoes
                        : db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadpos WHERE nrserv = ? LIMIT 1"), {nr})
                              .ValorOuLanca()
                              .isNull()))
                semPosicao += kQuebra + QStringLiteral("Item: ") + linha[1].toString() + QStringLiteral(" O.S.: ")
                    + QString::number(nr) + QStringLiteral(" Desenho: ") + linha[4].toString();
            MarcaComprometido(ctx, false, nr);
            if (!trans.Confirma())
                throw ErroSistema(
                    0, QStringLiteral("A O.S. do item ") + linha[1].toString() + QStringLiteral(" não foi gravada."),
                    QStringLiteral("ModuloOS.GeraOSPedido"));
            ++geradas;
        }
        // 14.-15.
        quint8 resultado = GeraOSGerada;
        Legenda(Form, QStringLiteral("Pedido Interno"));
        ExecutaScript955(ctx, NrPed);
        if (Ligado(ctx, QStringLiteral("GerarOS_PCP")) && Inteiro(campo(8)) == 0) {
            GeraOSPCP(ctx, NrPed, numPedCli, empresa, cliente, Inteiro(campo(7)), vendedor, Grupo);
            resultado = GeraOSPedidoFechado;
        }
        // 16.
        QGuiApplication::restoreOverrideCursor();
        ampulheta = false;
        const double segundos = inicio.msecsTo(ctx.relogio->Agora()) / 1000.0;
        const QString t = RuntimeVB::Format(segundos, QStringLiteral("0.0"));
        // An order made without any position is named, not reported as a plain success: neither a
        // matrix service order nor a technical sheet was found for its drawing.
        const QString vazias = semPosicao.isEmpty() ? QString()
                                                    : kQuebra
                + QStringLiteral("Atenção: as O.S. abaixo foram geradas sem posições (não há O.S. matriz nem"
                                 " ficha técnica para o desenho):")
                + semPosicao;
        if (existentes.isEmpty())
            informa(QStringLiteral("Ordens de serviço geradas com sucesso em ") + t + QStringLiteral(" segundos.")
                    + vazias);
        else if (geradas > 0)
            informa(QStringLiteral("Novas Ordens de Serviço foram geradas com sucesso em ") + t
                    + QStringLiteral(" segundos.") + kQuebra + QStringLiteral("Lista das já existentes ") + existentes
                    + vazias);
        else
            informa(QStringLiteral("Este Pedido já tem O.S. geradas.") + existentes);
        return resultado;
    } catch (...) {
        if (ampulheta)
            QGuiApplication::restoreOverrideCursor();
        Legenda(Form, QStringLiteral("Pedido Interno"));
        db.RemoveAll();
        TrataErro(ctx, std::current_exception(), QStringLiteral("ModuloOS.GeraOSPedido"), &db);
        if (db.TransacaoAtiva())
            db.RollBackTrans();
        return GeraOSNada;
    }
}

void GeraOSPCP(ContextoSistema& ctx, qint32 NrPed, const QString& NumPedCli, qint32 Empresa, qint32 Cliente,
               qint32 NrOrc, qint32 Responsavel, qint32 Grupo)
{
    DBFunc& db = Banco(ctx);
    const auto m = db.ConsultaArray(QStringLiteral("SELECT nrserv, grupo FROM cados WHERE matriz = 1 AND os_pcp = 1"
                                                   " ORDER BY nrserv LIMIT 1"))
                       .ValorOuLanca();
    const qint32 matriz = m.isEmpty() || m[0].isEmpty() ? 0 : m[0][0].toInt();
    if (Grupo == 0 && matriz)
        Grupo = m[1][0].toInt();
    const qint32 nr = PegaNovoCodOS(ctx);
    const QDateTime hoje = HojeBanco(ctx);
    const int dias = RuntimeVB::CLng(RetornaNumero(
        LeParametroTez(db.Contexto(), QStringLiteral("ReprogramarSequenciaDiasInicio"), QStringLiteral("0"))));
    db.RemoveAll();
    db.Add(QStringLiteral("OS_PCP"), 1);
    db.Add(QStringLiteral("NrServ"), nr);
    db.Add(QStringLiteral("Data"), hoje);
    db.Add(QStringLiteral("Ordem"), OrdemOS(ctx, NrPed, NumPedCli));
    db.Add(QStringLiteral("dtentr"), hoje.addDays(dias));
    db.Add(QStringLiteral("Empresa"), Empresa);
    db.Add(QStringLiteral("Cliente"), Cliente);
    if (NrOrc != 0)
        db.Add(QStringLiteral("orcamento"), NrOrc);
    db.Add(QStringLiteral("interno"), QStringLiteral("OS_PCP"));
    db.Add(QStringLiteral("Revisao"), QString());
    db.Add(QStringLiteral("OrdemCompra"), QString());
    for (const char* c : {"Situacao", "ValorOrcado", "ValorProgramado", "ValorExecutado"})
        db.Add(QString::fromLatin1(c), 0);
    if (Responsavel != 0)
        db.Add(QStringLiteral("Responsavel"), Responsavel);
    db.Add(QStringLiteral("Imprimida"), 0);
    if (Grupo != 0)
        db.Add(QStringLiteral("Grupo"), Grupo);
    db.Insert(QStringLiteral("CadOS"));
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadped SET nrservpcp = ? WHERE nrped = ?"), {nr, NrPed}).ValorOuLanca();
    if (matriz) {
        qint32 quant = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpeditem WHERE nrped = ?"
                                                       " AND situacao IN (0, 1)"),
                                        {NrPed})
                           .ValorOuLanca()
                           .toInt();
        CopiaPosicoesOS(ctx, matriz, nr, quant, false);
        RecalculaTempoSequenciasOS(ctx, nr);
        QGuiApplication::restoreOverrideCursor();
    }
}

bool VerificaItensProjetoBloqueados(ContextoSistema& ctx, qint32 NrPed)
{
    DBFunc& db = Banco(ctx);
    QStringList texto;
    // 1. lines of a project item blocked through the finished-product item above it
    const auto marcadas = db.ConsultaArray(
                                QStringLiteral("SELECT DISTINCT ON (i.auto) i.item, o.id_projeto, f.desenho"
                                               " FROM cadpeditem i JOIN cadprojetoorc o"
                                               "   ON o.id_proorcproduto = i.id_proorc AND o.gerarosbloqueado = 1"
                                               " LEFT JOIN cadficha f ON f.nrorc = o.nrorc"
                                               " WHERE i.nrped = ? AND i.situacao = 0 AND i.nrserv IS NULL"
                                               " ORDER BY i.auto, o.id_proorc"),
                                {NrPed})
                              .ValorOuLanca();
    if (!marcadas.isEmpty())
        for (int i = 0; i < marcadas[0].size(); ++i)
            texto << QStringLiteral("Item:") + marcadas[0][i].toString() + QStringLiteral(" Projeto: ")
                    + marcadas[1][i].toString() + QStringLiteral(" Desenho: ") + marcadas[2][i].toString();
    // 2. lines without a project item: the customer's latest project of the product's reference
    const auto soltas = db.ConsultaArray(QStringLiteral("SELECT i.item, p.ref, coalesce(i.revisao, ''), c.codcli"
                                                        " FROM cadpeditem i JOIN cadped c ON c.nrped = i.nrped"
                                                        " JOIN cadpro p ON p.codigo = i.codpro"
                                                        " WHERE i.nrped = ? AND i.situacao = 0 AND i.nrserv IS NULL"
                                                        " AND i.id_proorc IS NULL ORDER BY i.auto"),
                                         {NrPed})
                            .ValorOuLanca();
    if (!soltas.isEmpty())
        for (int i = 0; i < soltas[0].size(); ++i) {
            const qint32 item = ModuloProjeto::PegaId_ProOrcDesenhoCliente(
                ctx, soltas[1][i].toString(), soltas[3][i].toInt(), soltas[2][i].toString());
            if (!item)
                continue;
            const QVariant projeto = db.ConsultaValor(
                                           QStringLiteral("SELECT id_projeto FROM cadprojetoorc"
                                                          " WHERE id_proorcproduto = ? AND id_projeto > 0"
                                                          " AND gerarosbloqueado = 1 ORDER BY id_proorc LIMIT 1"),
                                           {item})
                                         .ValorOuLanca();
            if (!projeto.isNull())
                texto << QStringLiteral("Item:") + soltas[0][i].toString() + QStringLiteral(" - Projeto: ")
                        + projeto.toString() + QStringLiteral(" - Desenho: ") + soltas[1][i].toString();
        }
    if (texto.isEmpty())
        return false;
    QString msg = QStringLiteral("Os seguintes itens de projeto estão bloqueados de gerar O.S.") + kQuebra;
    for (const QString& t : texto)
        msg += t + kQuebra;
    ctx.dialogos->MsgBox(msg, Dialogos::Botoes::OK, Dialogos::Icone::Critico, QStringLiteral("Bloqueio"));
    return true;
}

} // namespace ModuloOS
