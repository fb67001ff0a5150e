// Position support: quantities down the tree, time per piece, position numbers, workstation
// kinds, the tree's images, the semi-finished and service products of outside services (the
// products themselves in ModuloOSProdutos), the deletion log and the guard against a product inside itself.
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"

namespace ModuloOS {

using namespace Apoio;

void AtualizaQuantidadePosicao(ContextoSistema& ctx, qint32 Posicao)
{
    Executa(ctx, QStringLiteral("SELECT PPOSICAO_ATUALIZA_QUANTIDADE(?)"), {Posicao});
}

double CalculaTempoPorPeca(double TempoPreparo, double TempoPorPeca, double Quantidade)
{
    return TempoPreparo / Quantidade + TempoPorPeca;
}

void NumeraAcabadas(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        TravaArvoreOS(ctx, NrServ);
        // the empty ones in path order continue from the largest number the order holds (texts
        // that are no number count 0), in one statement
        Banco(ctx)
            .ExecutaInstrucao(
                QStringLiteral("UPDATE cadpos c SET acabada = (b.maior + n.ordem)::text"
                               " FROM (SELECT auto, row_number() OVER (ORDER BY hierarquia, auto) AS ordem"
                               "       FROM cadpos WHERE nrserv = ? AND coalesce(trim(acabada), '') = '') n,"
                               "      (SELECT coalesce(max(CASE WHEN trim(acabada) ~ '^[0-9]+(\\.[0-9]+)?$'"
                               "                            THEN trim(acabada)::numeric END), 0) AS maior"
                               "       FROM cadpos WHERE nrserv = ?) b"
                               " WHERE c.auto = n.auto"),
                {NrServ, NrServ}, false)
            .ValorOuLanca();
    } catch (...) {
        TrataErro(ctx, QString(), &Banco(ctx));
    }
}

qint32 RetornaTipoGrupoPosto(ContextoSistema& ctx, const QString& Posto)
{
    return Banco(ctx)
        .ConsultaValor(QStringLiteral("SELECT g.tipo FROM cadposto p JOIN cadgrumaq g ON g.codigo = p.tipo"
                                      " WHERE p.codigo = ?"),
                       {Posto})
        .ValorOuLanca()
        .toInt();
}

bool PostoExpedicao(ContextoSistema& ctx, const QString& Posto)
{
    return RetornaTipoGrupoPosto(ctx, Posto) == 2;
}

int RetornaImagemPosicao(bool PosicaoTopo, bool MaterialCliente, bool ServicoTerceiro)
{
    return 1 + (PosicaoTopo ? 0 : 1) + (ServicoTerceiro ? 2 : 0) + (MaterialCliente ? 4 : 0);
}

namespace {

// The positions that get a semi-finished product: an outside service, no product, a sequence.
const QString kSemProdutoSemi = QStringLiteral(
    "SELECT p.auto, o.cliente, p.bruta, p.revisao, p.descricao, p.unidade"
    " FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv"
    " WHERE %1 AND p.temtratamento = 1 AND coalesce(trim(p.codpro), '') = ''"
    " AND EXISTS (SELECT 1 FROM cadseq s WHERE s.posicao = p.auto) ORDER BY p.hierarquia, p.auto");

void DaProdutoSemi(ContextoSistema& ctx, const QString& filtro, const QVariant& chave)
{
    DBFunc& db = Banco(ctx);
    const auto pos = db.ConsultaArray(kSemProdutoSemi.arg(filtro), {chave}).ValorOuLanca();
    if (pos.isEmpty())
        return;
    for (int i = 0; i < pos[0].size(); ++i) {
        const QString codigo = getCodProSemi(ctx, pos[1][i], pos[2][i].toString(), pos[3][i].toString(),
                                             pos[4][i].toString(), pos[5][i].toString());
        if (!codigo.isEmpty())
            Executa(ctx, QStringLiteral("UPDATE cadpos SET codpro = ? WHERE auto = ?"), {codigo, pos[0][i]});
    }
}

} // namespace

void AtualizaCodProSemiPosicao(ContextoSistema& ctx, qint32 Posicao)
{
    DaProdutoSemi(ctx, QStringLiteral("p.auto = ?"), Posicao);
}

void AtualizaCodProSemiOS(ContextoSistema& ctx, qint32 NrServ)
{
    // every qualifying position of the order
    DaProdutoSemi(ctx, QStringLiteral("p.nrserv = ?"), NrServ);
}

void AtualizaDesenhoProdutoServico(ContextoSistema& ctx, qint32 Posicao)
{
    if (Posicao <= 0)
        return;
    try {
        DBFunc& db = Banco(ctx);
        const auto servicos =
            db.ConsultaArray(QStringLiteral("SELECT DISTINCT o.cliente, p.bruta, p.descricao, p.revisao, s.codtrat,"
                                            " coalesce(s.custo, 0)"
                                            " FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                                            " JOIN cados o ON o.nrserv = p.nrserv"
                                            " WHERE p.auto = ? AND s.codtrat IS NOT NULL"),
                             {Posicao}, false)
                .ValorOuLanca();
        if (servicos.isEmpty())
            return;
        for (int i = 0; i < servicos[0].size(); ++i) {
            const QString codigo = getCodProServico(ctx, servicos[0][i], servicos[1][i].toString(),
                                                    servicos[3][i].toString(), servicos[2][i].toString(),
                                                    servicos[4][i], servicos[5][i].toDouble());
            if (codigo.isEmpty())
                continue;
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET codproserv = ? WHERE posicao = ? AND codtrat = ?"
                                               " AND codproserv IS DISTINCT FROM ?::citext"),
                                {codigo, Posicao, servicos[4][i], codigo}, false)
                .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(ctx, QStringLiteral("AtualizaDesenhoProdutoServico"), &Banco(ctx));
    }
}

void GravaLogExclusaoPosicao(ContextoSistema& ctx, qint32 NrServ, qint32 Posicao, const QString& Tela)
{
    const QVariant hierarquia = Valor(ctx, QStringLiteral("SELECT coalesce(hierarquia, '') FROM cadpos WHERE auto = ?"),
                                      {Posicao});
    const qint32 codigo = GravaLogAlteracao(ctx, Tela, QString::number(NrServ));
    if (codigo == 0)
        return;
    GravaLogAlteracaoCampo(ctx, QString(QString::number(Posicao) + QStringLiteral(" - ") + hierarquia.toString()),
                           QStringLiteral("Exclusão"), codigo, QStringLiteral("NrServ"));
}

bool ProdutoEmPosicaoAcima(ContextoSistema& ctx, qint32 Pai, const QString& CodPro)
{
    if (Pai == 0)
        return false;
    // up the chain of parents to the top (a chain that loops ends after as many steps as the
    // order could hold)
    return Banco(ctx)
        .ConsultaValor(
            QStringLiteral("WITH RECURSIVE acima AS ("
                           "  SELECT auto, pai, codpro, 1 AS nivel FROM cadpos WHERE auto = ?"
                           "  UNION ALL"
                           "  SELECT p.auto, p.pai, p.codpro, a.nivel + 1 FROM cadpos p JOIN acima a ON p.auto = a.pai"
                           "  WHERE a.pai <> 0 AND a.nivel < 100000)"
                           " SELECT EXISTS (SELECT 1 FROM acima WHERE lower(trim(codpro)) = lower(trim(?::text)))"),
            {Pai, CodPro})
        .ValorOuLanca()
        .toBool();
}

} // namespace ModuloOS
