// Statement steps 6394 to 6988 of the schema script: guarded drops of tax, invoicing, stock,
// change-log, numbering and list objects, fills of new columns, the product-level FCI columns
// that move to CadProFCI, and type changes.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first, so only the first drop
// of an object in one run finds it.
// clang-format off
const Remocao kRemocoes[] = {
    {6395, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6423, TipoObjetoBanco::Visao, "NFs"},
    {6424, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6436, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6448, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6475, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6477, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6491, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6511, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {6520, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {6539, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6541, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6542, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6546, TipoObjetoBanco::Visao, "LISTA_EQUIP_MEDIDOR"},
    {6551, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6554, TipoObjetoBanco::Procedimento, "Verifica_LK_Sequencia"},
    {6555, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6579, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6589, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6593, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {6596, TipoObjetoBanco::Visao, "NFs"},
    {6597, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6681, TipoObjetoBanco::Visao, "NFs"},
    {6682, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6735, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6737, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6738, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6745, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6748, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    // the change-log procedures come back reading CadAltDad.Msg and RefMsg
    {6751, TipoObjetoBanco::Procedimento, "CRIA_LOG"},
    {6752, TipoObjetoBanco::Procedimento, "ADDLOG"},
    {6753, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6780, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6784, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6794, TipoObjetoBanco::Procedimento, "MONTA_HIERARQUIA_PROJETO"},
    {6795, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {6796, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {6797, TipoObjetoBanco::Procedimento, "Ped_Conferencia"},
    {6798, TipoObjetoBanco::Procedimento, "SINCRONIZA_PROORC"},
    {6799, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6800, TipoObjetoBanco::Procedimento, "EXC_PED_CONFERENCIA"},
    {6801, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6802, TipoObjetoBanco::Procedimento, "ESTOQUE_SALDOESTOQUE"},
    {6803, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {6804, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {6805, TipoObjetoBanco::Procedimento, "ESTOQUE_DELETE_MOVEST"},
    {6806, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6807, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6808, TipoObjetoBanco::Procedimento, "NOVOCODPRO"},
    {6809, TipoObjetoBanco::Procedimento, "ATUALIZA_ULTCODPRO"},
    {6810, TipoObjetoBanco::Procedimento, "CRIA_LOG"},
    {6811, TipoObjetoBanco::Procedimento, "ADDLOG"},
    {6821, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6824, TipoObjetoBanco::Funcao, "GET_DESCRICAO_REFERENTE"},
    {6825, TipoObjetoBanco::Funcao, "GET_CLIENTE_REFERENTE"},
    {6826, TipoObjetoBanco::Funcao, "GET_CLIENTE_ATIVIDADE"},
    {6829, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6839, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {6840, TipoObjetoBanco::Procedimento, "ESTOQUE_DELETE_MOVEST"},
    {6842, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {6843, TipoObjetoBanco::Procedimento, "ESTOQUE_DELETE_MOVEST"},
    {6847, TipoObjetoBanco::Visao, "NFs"},
    {6848, TipoObjetoBanco::Visao, "NFs_Itens"},
    {6849, TipoObjetoBanco::Procedimento, "ESTOQUE_SALDOESTOQUE"},
    {6855, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6857, TipoObjetoBanco::Procedimento, "CalculaImpostos_Ped_Orc"},
    {6869, TipoObjetoBanco::Procedimento, "CalculaImpostos_Ped_Orc"},
    {6880, TipoObjetoBanco::Procedimento, "CalculaImpostos_Ped_Orc"},
    {6882, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6888, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
    {6896, TipoObjetoBanco::Procedimento, "VERIFICA_LK_SEQUENCIA"},
    {6898, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
    {6899, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
    {6917, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6919, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6932, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6933, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6938, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6942, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
    {6943, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6948, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6949, TipoObjetoBanco::Procedimento, "CRM_GRAFICO_ORCAMENTOS_EM_ABERTO_MES"},
    {6955, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6956, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN"},
    {6957, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN_EMPRESA"},
    {6963, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6967, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6969, TipoObjetoBanco::Procedimento, "Ped_Conferencia"},
    {6970, TipoObjetoBanco::Procedimento, "Ped_Conferencia"},
    {6982, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {6983, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {6985, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
};
// clang-format on

struct Troca {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipo;
    bool mostraErro;
};
// A step with several changes runs them in this order, each in a transaction of its own.
// clang-format off
const Troca kTrocas[] = {
    {6576, "CadPra", "DIAPGTO", 202, true},         {6778, "CadDep", "Codigo", 3, false},
    {6836, "CadEquip", "Obs", 203, true},           {6837, "CadEquip", "ObsOrigem", 203, true},
    {6838, "CadConRecIII", "Obs", 203, true},       {6841, "CadNatOpe", "Texto", 203, true},
    {6916, "CadPro", "OBSERVACAO", 203, true},      {6920, "CadConViagens", "KmIni", 5, true},
    {6920, "CadConViagens", "KmFim", 5, true},      {6936, "CadOrdSev", "Servico", 203, true},
    {6965, "CadNotNfe", "ProtEnvNFSE", 202, true},  {6965, "CadNotNfe", "ProtRetNFSE", 202, true},
    {6965, "CadNotNfe", "ProtCanNFSE", 202, true},  {6977, "CadConRec", "ObsFin", 203, true},
};
// clang-format on

// The product-level FCI data, which live in CadProFCI and CadProEmp from step 6870 on.
// clang-format off
const std::pair<const char*, const char*> kColunasFCI[] = {
    {"CadPro", "PercCI_FCI_Externo"}, {"CadPro", "NumFCI_Externo"},   {"CadPar", "DtUltRecalculoFCI"},
    {"CadPro", "VlrParcImportado"},   {"CadPro", "PercParcImportado"}, {"CadPro", "NumFCI"},
    {"CadPro", "FCIFixo"},            {"CadPro", "VlrVendaFCI"},       {"CadEmp", "DtUltRecalculoFCI"},
};
// clang-format on

// A column that is already gone is skipped; a drop the server refuses (a view reading the
// column) is logged without a message when mostraErro is off.
void RemoveColunaSeExiste(DBFunc& db, const QString& tabela, const QString& coluna, bool mostraErro)
{
    if (db.CampoExiste(tabela, coluna))
        db.ExecutaComando(
            QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" DROP COLUMN ") + db.NomeSql(coluna), mostraErro);
}

void TrocaTipos(BancoDados& b, int passo)
{
    // the returned texts are not used: a failed change leaves the column as it was
    for (const Troca& x : kTrocas)
        if (x.passo == passo)
            PassosComum::ConverteAddCopiaTemp(*b.Principal(), QString::fromLatin1(x.tabela),
                                              QString::fromLatin1(x.coluna), x.tipo, x.mostraErro, false, QString(),
                                              QString(), QString());
}
} // namespace

void RegistraPassos6394a6988(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    for (const Troca& tr : kTrocas) {
        if (t.contains(tr.passo))
            continue;
        // a type change keeps every table and column in place
        PassoComando p = SoNasTabelas(
            PassoComando{[passo = tr.passo](BancoDados& b, DBFunc&) { TrocaTipos(b, passo); }, false},
            TabelasDoPasso(kTrocas, tr.passo));
        // a column still queued takes its new type in the queue
        for (const Troca& x : kTrocas)
            if (x.passo == tr.passo)
                p.Trocas.append({QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna), x.tipo, x.mostraErro});
        t.insert(tr.passo, std::move(p));
    }

    // Finished activities get their finishing time from the conclusion date.
    t.insert(6401,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE CadAtividade SET FinalizadoEm = DataConclusao "
                                                               "WHERE StatusAtividade = 2"),
                                                true);
                          },
                          false});
    // The invoice view goes; saved layouts that filtered the invoiced total on "<>0" now use
    // the sum flag instead.
    t.insert(6553,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              RemoveObjetoBanco(db, TipoObjetoBanco::Visao, QStringLiteral("NFs"));
                              db.ExecutaComando(
                                  QStringLiteral(
                                      "UPDATE CadConfigRelCampos SET Campo = 'SomaFat', Filtro = 'S', Visivel = 0 "
                                      "WHERE Campo = 'totfat' AND Filtro = '<>0'"),
                                  true);
                          },
                          true});
    // The new dog counts start at 0.
    t.insert(6566,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE CadPro SET MinDogs = 0, MaxDogs = 0"), true);
                              db.ExecutaComando(QStringLiteral("UPDATE CadApoQua SET Dogs = 0"), true);
                          },
                          false});
    t.insert(6581,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadReqVei SET DtRetorno = DtSaida WHERE DtRetorno IS NULL"),
                                  true);
                          },
                          false});
    // The CT-e logo belongs to the company (step 6764), not to the parameters.
    t.insert(6765,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              RemoveColunaSeExiste(db, QStringLiteral("CadPar"), QStringLiteral("LogoCte"), false);
                          },
                          true});
    t.insert(6775,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadNotMde SET IdEmpresa = 1 WHERE IdEmpresa IS NULL"), true);
                          },
                          false});
    t.insert(6870,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              for (const auto& [tabela, coluna] : kColunasFCI)
                                  RemoveColunaSeExiste(db, QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                                                       false);
                          },
                          true});
}
