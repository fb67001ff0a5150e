// Statement steps 7933 to 8428 of the schema script: guarded drops, type changes, the quantity
// per unit of positions, purchase-need releases and the return codes of bank 422.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first.
// clang-format off
const Remocao kRemocoes[] = {
    {7962, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7973, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7990, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7995, TipoObjetoBanco::Visao, "NFs"},
    {7996, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8007, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8018, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {8026, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8035, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8036, TipoObjetoBanco::Procedimento, "pAnaliseProducaoTornavo"},
    {8037, TipoObjetoBanco::Procedimento, "RETORNA_CUSTO_REAL"},
    {8042, TipoObjetoBanco::Procedimento, "RETORNA_REPASSE_ST"},
    {8044, TipoObjetoBanco::Procedimento, "RETORNA_CUSTO_REAL"},
    {8047, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8053, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8056, TipoObjetoBanco::Procedimento, "NovoCodOrc"},
    {8058, TipoObjetoBanco::Procedimento, "MONTA_HIERARQUIA_PROJETO"},
    {8065, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8087, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8088, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {8091, TipoObjetoBanco::Visao, "NFs"},
    {8096, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8099, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8100, TipoObjetoBanco::Visao, "NFs"},
    {8103, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {8109, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8112, TipoObjetoBanco::Procedimento, "RETORNA_REPASSE_ST"},
    {8115, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8120, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {8121, TipoObjetoBanco::Visao, "NFs"},
    {8122, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8127, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8147, TipoObjetoBanco::Procedimento, "RETORNA_REPASSE_ST"},
    {8148, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8154, TipoObjetoBanco::Procedimento, "RETORNA_CUSTO_REAL"},
    {8155, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8156, TipoObjetoBanco::Visao, "NFs"},
    {8157, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8158, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {8160, TipoObjetoBanco::Visao, "NFs"},
    {8161, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8205, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8261, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8266, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8268, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8271, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8275, TipoObjetoBanco::Visao, "NFs"},
    {8324, TipoObjetoBanco::Procedimento, "pCnrCalcRecomendacao"},
    {8330, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8332, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8368, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADPEDSEV_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADASSTECPRO_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADKITVEN_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADCOM_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADOSITEM_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADPEDITEM_CADPRO"},
    {8373, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {8393, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8402, TipoObjetoBanco::Visao, "NFs"},
};
// clang-format on

using Troca = TrocaTipoPasso;
// clang-format off
const Troca kTrocas[] = {
    {8090, "CadCli", "EmailFaturamento", 203}, {8090, "CadCli", "EmailFinanceiro", 203}, {8090, "CadCli", "EmailCli", 203},
    {8149, "CadCobMail", "TextoFatCob", 203},  {8149, "CadCobMail", "TextoAtra", 203},     {8149, "CadCobMail", "TextoFat", 203},
    {8149, "CadCobMail", "TextoDeposito", 203}, {8369, "CadUsu", "Id_Gru", 3},
};
// clang-format on

// Bank 422's occurrence codes: its code to ours.
// clang-format off
const std::pair<int, int> kBanco422[] = {
    {2, 1},   {3, 2},   {4, 1},   {5, 10},  {6, 3},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
    {14, 15}, {15, 5},  {19, 17}, {20, 20}, {21, 23}, {23, 16}, {40, 22}, {41, 8},  {42, 21}, {43, 24},
    {44, 33}, {45, 33}, {51, 23}, {52, 23}, {53, 23}, {54, 23}, {56, 33}, {57, 33}, {58, 33},
};
// clang-format on
} // namespace

void RegistraPassos7933a8428(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    RegistraTrocasTipo(t, kTrocas);

    // Every blocked purchase need loses its release, silently on failure.
    t.insert(7952,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadNecCom SET Liberado = 0, DataLiberacao = NULL, "
                                                 "UsuLiberado = '' WHERE Bloqueado <> 0"),
                                  false);
                          },
                          false});
    // On the auxiliary database: the notes of remittance files become long texts.
    t.insert(7969,
             PassoComando{[](BancoDados& b, DBFunc&) {
                              DBFunc* aux = b.Auxiliar();
                              if (!aux || aux->TipoBanco == kBancoArquivo)
                                  return; // no auxiliary database on the file database
                              aux->ExecutaComando(
                                  QStringLiteral("ALTER TABLE ArqRem_Aux DROP CONSTRAINT IF EXISTS obs_tam255, "
                                                 "ALTER COLUMN Obs TYPE citext"),
                                  true);
                          },
                          true});
    // The quantity per unit of positions: a top-level position's own quantity, a child's
    // quantity over its direct parent's; a parent of quantity zero leaves it null.
    t.insert(8055,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadPos SET QtdUnit = Quant WHERE Pai = 0 AND QtdUnit IS NULL"),
                                  true);
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadPos SET QtdUnit = CadPos.Quant / p.Quant FROM CadPos p "
                                                 "WHERE CadPos.Pai = p.Auto AND CadPos.QtdUnit IS NULL "
                                                 "AND CadPos.Pai <> 0 AND p.Quant > 0"),
                                  true);
                          },
                          false});
    t.insert(8089,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco == kBancoArquivo)
                                  return;
                              db.ExecutaComando(
                                  QStringLiteral("ALTER TABLE CadPar DROP CONSTRAINT IF EXISTS comppedcom_tam255, "
                                                 "ALTER COLUMN CompPedCom TYPE citext"),
                                  true);
                          },
                          true});
    // Bank 422's codes replaced by exactly this list.
    t.insert(8129,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("DELETE FROM CadRetAuxBan WHERE Banco = 422"), true);
                              for (const auto& [codigoBanco, codigo] : kBanco422)
                                  db.ExecutaComando(
                                      QStringLiteral("INSERT INTO CadRetAuxBan (Banco, IDOcoBan, IdOco, Rem240) "
                                                     "VALUES (422, %1, %2, 0)")
                                          .arg(codigoBanco)
                                          .arg(codigo),
                                      true);
                          },
                          false});
}
