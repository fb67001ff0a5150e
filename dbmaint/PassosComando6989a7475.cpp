// Statement steps 6989 to 7475 of the schema script: guarded drops, type changes, departments
// from agreements, the return codes of banks 085 and 756 and a few repairs.
#include "dbmaint/PassosComando.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CodigosRetornoBanco.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first.
// clang-format off
const Remocao kRemocoes[] = {
    {6989, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6990, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7001, TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_INSERT"},
    {7001, TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_UPDATE"},
    {7001, TipoObjetoBanco::Funcao, "dbo.PEGA_DESCRICAO_COMPLETA_GRUPOH"},
    {7002, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7021, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7035, TipoObjetoBanco::Visao, "LISTA_EQUIP_CLIENTE_OUTSOURCING"},
    {7077, TipoObjetoBanco::Visao, "NFs"},
    {7078, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7079, TipoObjetoBanco::Funcao, "INF_LOG"},
    {7080, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7081, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7089, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7090, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7091, TipoObjetoBanco::Visao, "NFs"},
    {7092, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7097, TipoObjetoBanco::Visao, "NFs"},
    {7108, TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_DELETE"},
    {7109, TipoObjetoBanco::Visao, "NFs"},
    {7110, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7115, TipoObjetoBanco::Visao, "NFs"},
    {7116, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7128, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7135, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {7136, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7147, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
    {7148, TipoObjetoBanco::Visao, "NFs"},
    {7149, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7155, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7158, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {7163, TipoObjetoBanco::Procedimento, "Ped_Conferencia"},
    {7165, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7171, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7174, TipoObjetoBanco::Funcao, "INF_LOG"},
    {7182, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7191, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7229, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7230, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7249, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7250, TipoObjetoBanco::Funcao, "INF_LOG"},
    {7253, TipoObjetoBanco::Funcao, "INF_LOG"},
    {7278, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7282, TipoObjetoBanco::Funcao, "GET_QTD_LIBERADA_PROGRAMA"},
    {7283, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7287, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7316, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {7317, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7340, TipoObjetoBanco::Funcao, "GET_DESCRICAO_REFERENTE"},
    {7341, TipoObjetoBanco::Funcao, "GET_CLIENTE_ATIVIDADE"},
    {7342, TipoObjetoBanco::Funcao, "GET_CLIENTE_REFERENTE"},
    {7344, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7349, TipoObjetoBanco::Visao, "NFs"},
    {7350, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7353, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7365, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7369, TipoObjetoBanco::Visao, "CADPEDSEV_COM_TOTAIS"},
    {7382, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7383, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7390, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7424, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7433, TipoObjetoBanco::Gatilho, "TRG_CADMOEDA"},
    {7460, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7461, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7465, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7474, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7475, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
};
// clang-format on

using Troca = TrocaTipoPasso;
// Each row gives the step, the table, the column and the code of the column's new type. The five
// steps have one change each, and none of their numbers appears in kRemocoes or in the inserts
// below, so every step keeps an entry of its own. A new row needs a step number that is still free
// in all three places.
const Troca kTrocas[] = {
    {6999, "CadFor", "Prazo", 3},
    {7137, "CadPar", "ObsOrc", 203},
    {7288, "CadReqEst", "NumReq", 5},
    {7314, "CadFor", "Observacao", 203},
    {7348, "CadNFDestinadas", "Env_Just", 203},
};

// Return codes of bank 85, each paired with the occurrence it stands for: {6, 3} links the bank's
// code 6 to occurrence 3, the same pairing that step 7181 writes as IDOcoBan and IdOco. The first
// number occurs once in the list, while the second may repeat: codes 4, 5, 11, 30 and 46 all lead
// to 33, and 27 and 42 both lead to 23.
const std::pair<int, int> kBanco085[] = {{2, 1},   {3, 2},   {4, 33},  {5, 33},  {6, 3},   {7, 27},
                                         {8, 29},  {9, 10},  {11, 33}, {12, 13}, {13, 14}, {14, 15},
                                         {17, 7},  {19, 17}, {20, 20}, {23, 16}, {24, 21}, {25, 22},
                                         {26, 32}, {27, 23}, {28, 31}, {30, 33}, {42, 23}, {46, 33}};
// The same kind of list for bank 756. The banks number their codes differently, so the lists can't
// be merged: code 5 leads to 7 here but to 33 for bank 85, and code 23 leads to 17 here but to 16
// there.
const std::pair<int, int> kBanco756[] = {{2, 1},   {5, 7},  {6, 3},   {9, 10},  {10, 11}, {11, 12},
                                         {14, 15}, {15, 5}, {23, 17}, {27, 23}, {48, 33}};
} // namespace

// Only fills the table; no statement reaches the database until a step's function is called with
// its connection. The flag that closes each PassoComando is true for the step that drops something
// from the schema (7102) and false for those that only change rows, so a new step must set it by
// what its statements do.
void RegistraPassos6989a7475(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    RegistraTrocasTipo(t, kTrocas);

    // The foreign key of customers' product codes goes, silently where there is none; it is
    // found by its column, whatever name it was given.
    t.insert(7102,
             PassoComando{
                 [](BancoDados&, DBFunc& db) {
                     // The block below is PostgreSQL code that reads the server's own catalog, so
                     // on the file database the step ends without doing anything.
                     if (db.TipoBanco == kBancoArquivo)
                         return;
                     db.ExecutaComando(
                         QStringLiteral(
                             "DO $$ DECLARE r record; BEGIN FOR r IN SELECT k.conname FROM pg_constraint k "
                             "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = ANY(k.conkey) "
                             "WHERE k.conrelid = to_regclass('cadprocli') AND k.contype = 'f' AND a.attname = 'codpro' "
                             "LOOP EXECUTE format('ALTER TABLE cadprocli DROP CONSTRAINT %I', r.conname); "
                             "END LOOP; END $$"),
                         false);
                 },
                 true});
    // Departments from agreements, only into an empty department table.
    t.insert(
        7160,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         // The condition compares the column with itself, so it holds for every
                         // row that has a code. A single such department is enough to skip the
                         // copy, which keeps departments already entered and stops a second run
                         // from inserting the agreements again.
                         if (db.RecordCount(QStringLiteral("CadDep"), QStringLiteral("codigo=codigo")) == 0)
                             db.ExecutaComando(
                                 QStringLiteral(
                                     "INSERT INTO CadDep (Codigo, Nome) SELECT Codigo, Descricao FROM CadConvenio"),
                                 true);
                     },
                     false});
    t.insert(7162,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // Supplies the bank 85 rows that steps 7167 and 7181 update, so it
                              // has to run before them.
                              InsereCodigosRetornoBanco(db, 85, kBanco085, 1);
                          },
                          false});
    t.insert(7167,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // Sets the flag on all rows of the bank, whatever they held; running
                              // it again changes nothing more.
                              db.ExecutaComando(QStringLiteral("UPDATE CadRetAuxBan SET Rem240 = 1 WHERE Banco = 85"),
                                                true);
                          },
                          false});
    t.insert(
        7181,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         // The test on the old value 33 limits the change: a row for code 6 that
                         // already has 3, as kBanco085 lists it, or that was given another
                         // occurrence, is left alone.
                         db.ExecutaComando(
                             QStringLiteral(
                                 "UPDATE CadRetAuxBan SET IdOco = 3 WHERE Banco = 85 AND IDOcoBan = 6 AND IdOco = 33"),
                             true);
                     },
                     false});
    t.insert(7193,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // The value comes from the same row, and a requester already filled
                              // in is kept. Where Funcionario is null too, the row stays null.
                              db.Update2(QStringLiteral("CadSolRNC"), QStringLiteral("Solicitante=Funcionario"),
                                         QStringLiteral("Solicitante is null"));
                          },
                          false});
    t.insert(7251,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // Only a null Par1 is filled; an empty text is not null on
                              // PostgreSQL and stays as it is.
                              db.Update2(QStringLiteral("CadItemOrc"), QStringLiteral("Par1='FT'"),
                                         QStringLiteral("Tipo = 'LK' and Par1 is Null"));
                          },
                          false});
    t.insert(7252,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // Deletes by fixed ids; where the rows are already gone, nothing
                              // matches.
                              db.Delete(QStringLiteral("CadScript"), QStringLiteral("id_script in (81,82)"));
                          },
                          false});
    // Each position takes the service-order item of its own material (the target table is not
    // joined a second time).
    t.insert(7400,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // Both conditions are needed because a position can have items of
                              // several materials: position 12 with MP 'A1' takes the item with
                              // AutoPos 12 and Codigo 'A1', not the one with Codigo 'B2'. A
                              // position without a matching item keeps its AutoOSItem.
                              const QString atualiza = QStringLiteral(
                                  "UPDATE CadPos SET AutoOSItem = i.Auto FROM CadOSItem i "
                                  "WHERE CadPos.Auto = i.AutoPos AND CadPos.MP = i.Codigo");
                              if (db.TipoBanco == kBancoArquivo) {
                                  // The file database runs the same statement under the time-out
                                  // already in force.
                                  db.ExecutaComando(atualiza, true);
                                  return;
                              }
                              // the long time-out for this update, then the one in force before
                              GuardaTempoComando tempo(db, 600);
                              // Has to stay in the scope of the guard above, which ends with this
                              // function, also when the update throws.
                              db.ExecutaComando(atualiza, true);
                          },
                          false});
    t.insert(7420,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // The last argument is 0 here, where step 7162 passes 1 for bank 85.
                              InsereCodigosRetornoBanco(db, 756, kBanco756, 0);
                          },
                          false});
}
