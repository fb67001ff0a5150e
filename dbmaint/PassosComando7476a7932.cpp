// Statement steps 7476 to 7932 of the schema script: guarded drops, the conclusion time of
// service orders, type changes, the migration of invoice instalments, the NFC-e card fields and
// the return codes of banks 001 and 756.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CodigosRetornoBanco.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first (the name is compared
// without regard to case, as the old server did).
// clang-format off
const Remocao kRemocoes[] = {
    {7479, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7483, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {7484, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7486, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {7487, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7490, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {7494, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {7495, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7496, TipoObjetoBanco::Visao, "NFs"},
    {7535, TipoObjetoBanco::Funcao, "GET_QTD_LIBERADA_PROGRAMA"},
    {7545, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7546, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7553, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7565, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7566, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7568, TipoObjetoBanco::Visao, "NFs"},
    {7571, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDCOM"},
    {7572, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDCOM_EMPRESA"},
    {7577, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7596, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {7597, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7611, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7613, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7616, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7621, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7631, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7633, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN"},
    {7634, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN_EMPRESA"},
    {7644, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7656, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7674, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7683, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7688, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7694, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7695, TipoObjetoBanco::Visao, "NFs"},
    {7697, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7699, TipoObjetoBanco::Procedimento, "RETORNA_CUSTO_REAL"},
    {7703, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7707, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7714, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7715, TipoObjetoBanco::Procedimento, "FCI"},
    {7720, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7723, TipoObjetoBanco::Gatilho, "TRG_CADALTDAD"},
    {7724, TipoObjetoBanco::Gatilho, "TRG_CADALTDAD"},
    {7727, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {7730, TipoObjetoBanco::Visao, "NFs"},
    {7731, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7732, TipoObjetoBanco::Procedimento, "FCI"},
    {7735, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7736, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {7737, TipoObjetoBanco::Procedimento, "CRIA_LOG"},
    {7739, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {7748, TipoObjetoBanco::Funcao, "GET_QTD_LIBERADA_PROGRAMA"},
    {7749, TipoObjetoBanco::Procedimento, "PPROJETO_ATUALIZA_QUANTIDADE"},
    {7757, TipoObjetoBanco::Funcao, "CadPra_Dias"},
    {7770, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7774, TipoObjetoBanco::Procedimento, "NOVOCODPRO"},
    {7775, TipoObjetoBanco::Procedimento, "ATUALIZA_ULTCODPRO"},
    {7776, TipoObjetoBanco::Procedimento, "FCI"},
    {7781, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7790, TipoObjetoBanco::Visao, "NFs_Itens"},
    {7794, TipoObjetoBanco::Funcao, "GET_QTD_LIBERADA_PROGRAMA"},
    {7797, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN"},
    {7798, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN_EMPRESA"},
    {7806, TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_UPDATE"},
    {7807, TipoObjetoBanco::Visao, "NFs"},
    {7818, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7820, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7821, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7828, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {7829, TipoObjetoBanco::Visao, "NFs"},
    {7849, TipoObjetoBanco::Procedimento, "PRelHorasProgramadasPosto"},
    {7858, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {7907, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {7910, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
};
// clang-format on

using Troca = TrocaTipoPasso;
const Troca kTrocas[] = {
    {7588, "CadMovCax", "Descricao", 203},  {7617, "CadPedVen", "nItemPed", 202},  {7618, "CadPedFat", "nItemPed", 202},
    {7619, "CadNotItemT", "nItemPed", 202}, {7620, "CadNotItem", "nItemPed", 202},
};

const std::pair<int, int> kBanco756[] = {
    {2, 1},   {3, 2},   {4, 33},  {5, 33},  {6, 3},   {7, 27},  {8, 28},  {9, 11},  {11, 12}, {12, 13}, {13, 14},
    {14, 15}, {15, 33}, {17, 8},  {19, 17}, {20, 20}, {23, 16}, {24, 21}, {25, 22}, {26, 32}, {27, 23}, {28, 31},
    {29, 33}, {30, 32}, {33, 33}, {34, 33}, {35, 33}, {36, 33}, {37, 33}, {38, 33}, {39, 33}, {40, 23}, {41, 23},
    {42, 23}, {43, 23}, {44, 4},  {45, 4},  {46, 20}, {47, 18}, {48, 23}, {49, 23}, {50, 9},  {51, 33}, {52, 33},
    {53, 33}, {54, 11}, {55, 33}, {56, 33}, {57, 33}, {58, 33}, {59, 33}, {60, 33}};

void RemoveColunaSeExiste(DBFunc& db, const QString& tabela, const QString& coluna, bool mostraErro)
{
    if (db.CampoExiste(tabela, coluna))
        db.ExecutaComando(
            QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" DROP COLUMN ") + db.NomeSql(coluna), mostraErro);
}
} // namespace

void RegistraPassos7476a7932(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    RegistraTrocasTipo(t, kTrocas);

    // The conclusion time of concluded service orders: the last execution end on an expedition
    // workstation (machine group type 2); then its day as the conclusion date.
    t.insert(7538,
             PassoComando{
                 [](BancoDados&, DBFunc& db) {
                     db.ExecutaComando(
                         QStringLiteral("UPDATE CadOS SET ConcluidaEm = (SELECT max(e.Fim) FROM CadSeq s "
                                        "JOIN CadExe e ON s.Auto = e.Programa JOIN CadPosto p ON s.Posto = p.Codigo "
                                        "JOIN CadGruMaq g ON p.Tipo = g.Codigo "
                                        "WHERE g.Tipo = 2 AND s.NrServ = CadOS.NrServ) "
                                        "WHERE CadOS.Situacao = 3 AND CadOS.DataConclusao IS NULL"),
                         true);
                     db.ExecutaComando(QStringLiteral("UPDATE CadOS SET DataConclusao = date_trunc('day', ConcluidaEm) "
                                                      "WHERE Situacao = 3 AND DataConclusao IS NULL"),
                                       true);
                 },
                 false});
    // Six old columns go, silently where they are missing.
    t.insert(7645,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              for (const char* coluna : {"PercIcmsItemInterno", "VlrIcmsItemInterno"})
                                  for (const char* tabela : {"CadNotItem", "CadNotItemT", "CadPedFat"})
                                      RemoveColunaSeExiste(db, QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                                                           false);
                          },
                          true});
    t.insert(
        7667,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         db.ExecutaComando(
                             QStringLiteral(
                                 "UPDATE CadPar SET EstConfPedPro = 1 WHERE Empresa IN (74,2,106,108,67,82,92,81,80)"),
                             false);
                     },
                     false});
    t.insert(
        7669,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         db.ExecutaComando(
                             QStringLiteral("UPDATE CadPar SET PafEcfDav = 1 WHERE Empresa IN (95,92,107,80,113,76)"),
                             false);
                     },
                     false});
    t.insert(
        7690,
        PassoComando{
            [](BancoDados&, DBFunc& db) {
                db.ExecutaComando(
                    QStringLiteral("UPDATE CadGabarito SET Descricao = 'Custo serviço de terceiros' WHERE Auto = -4"),
                    true);
                db.ExecutaComando(
                    QStringLiteral(
                        "UPDATE CadGabarito SET Descricao = 'Serviço de terceiros da posição' WHERE Auto = -9"),
                    true);
            },
            false});
    // The instalments of invoices and of billing documents move to CadParcNF, each only once:
    // an instalment already there for that document and number is skipped.
    t.insert(
        7706,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         QStringList comandos;
                         for (int n = 1; n <= 24; ++n) {
                             const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                             comandos << QStringLiteral(
                                             "INSERT INTO CadParcNF (Parc, DtVcto, Valor, Tipo, AutoRef, TipoPgto) "
                                             "SELECT %1, d.DtVenc%2, d.VlrPar%2, 'NF', d.Auto, d.TipoPgto FROM CadNotDad d "
                                             "WHERE d.DtVenc%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CadParcNF p "
                                             "WHERE p.AutoRef = d.Auto AND p.Tipo = 'NF' AND p.Parc = %1)")
                                             .arg(n)
                                             .arg(nn);
                         }
                         PassosComum::ExecutaJuntos(db, comandos, true);
                     },
                     false});
    t.insert(
        7708,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         QStringList comandos;
                         for (int n = 1; n <= 24; ++n)
                             comandos << QStringLiteral(
                                             "INSERT INTO CadParcNF (Parc, DtVcto, Valor, Tipo, AutoRef, TipoPgto) "
                                             "SELECT %1, f.DtVcto%1, f.VlrPa%1, 'CadFat', f.NrFat, f.TipoPgto FROM CadFat f "
                                             "WHERE f.DtVcto%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM CadParcNF p "
                                             "WHERE p.AutoRef = f.NrFat AND p.Tipo = 'CADFAT' AND p.Parc = %1)")
                                             .arg(n);
                         PassosComum::ExecutaJuntos(db, comandos, true);
                     },
                     false});
    // The NFC-e card fields move from the invoice header to its instalments; the old columns go.
    t.insert(7713,
             PassoComando{
                 [](BancoDados&, DBFunc& db) {
                     const std::pair<const char*, const char*> copias[] = {{"NFCE_tPag", "NFCE_tPag"},
                                                                           {"NFCE_CNPJ", "NFCE_CNPJ"},
                                                                           {"NFCE_tBand", "NFCE_tBand"},
                                                                           {"CodAutCartao", "NFCE_CodAutCartao"}};
                     for (const auto& [origem, destino] : copias)
                         if (db.CampoExiste(QStringLiteral("CadNotDad"), QString::fromLatin1(origem)))
                             db.ExecutaComando(QStringLiteral("UPDATE CadParcNF SET %1 = (SELECT d.%2 FROM CadNotDad d "
                                                              "WHERE d.Auto = CadParcNF.AutoRef) WHERE Tipo = 'NF'")
                                                   .arg(QString::fromLatin1(destino), QString::fromLatin1(origem)),
                                               true);
                     for (const char* coluna : {"NFCE_tPag", "NFCE_CNPJ", "NFCE_tBand", "CodAutCartao"})
                         for (const char* tabela : {"CadFat", "CadNotDadT", "CadNotDad"})
                             RemoveColunaSeExiste(db, QString::fromLatin1(tabela), QString::fromLatin1(coluna), true);
                     RemoveColunaSeExiste(db, QStringLiteral("CadTipoPgto"), QStringLiteral("NFCE_Tipo_Bandeira"),
                                          true);
                 },
                 true});
    t.insert(7728,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              RemoveColunaSeExiste(db, QStringLiteral("CadPro"), QStringLiteral("FOTO"), true);
                          },
                          true});
    // The counter column: text, not null.
    t.insert(
        7729,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         if (db.TipoBanco == kBancoArquivo)
                             return; // the file database cannot change a column in place
                         db.ExecutaComando(
                             QStringLiteral("ALTER TABLE CadPar ALTER COLUMN Ultimo TYPE citext USING Ultimo::text, "
                                            "ALTER COLUMN Ultimo SET NOT NULL"),
                             true);
                     },
                     true});
    t.insert(
        7773,
        PassoComando{
            [](BancoDados&, DBFunc& db) {
                if (db.TipoBanco == kBancoArquivo)
                    return;
                db.ExecutaComando(
                    QStringLiteral(
                        "ALTER TABLE CadPar DROP CONSTRAINT IF EXISTS ultcodpro_tam255, "
                        "ALTER COLUMN UltCODPRO TYPE numeric(38,0) USING "
                        "(CASE WHEN btrim(UltCODPRO::text) = '' THEN NULL ELSE btrim(UltCODPRO::text)::numeric END)"),
                    true);
            },
            true});
    t.insert(7803,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const std::pair<int, int> codigos[] = {{7, 27}, {8, 28}};
                              InsereCodigosRetornoBanco(db, 1, codigos, 1);
                          },
                          false});
    t.insert(7913,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              InsereCodigosRetornoBanco(db, 756, kBanco756, 1);
                          },
                          false});
}
