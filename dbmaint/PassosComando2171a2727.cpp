// Statement steps 2171 to 2727 of the schema script: the occurrence codes of bank returns with
// their translations for six banks, and one index that only the file database gets here.
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"

#include "core/dados/DBFunc.h"

#include <QStringList>
#include <vector>

namespace {

// The system's own occurrence codes of bank returns (CadRetAux), by the step that seeds them.
struct Ocorrencia {
    // The seeding functions pick rows by this number, so a row reaches the database only if a step
    // with the same number is registered and calls SemeiaOcorrencias; here those are 2640 (codes 1
    // to 29) and 2665 (codes 30 to 33).
    int passo;
    // Goes into IDOco, the key of the seed rows, so it must stay unique across both steps. The
    // second number of each pair in kTraducoes refers to it: for bank 341, {6, 3} reads the bank's
    // 6 as code 3, a normal settlement in cash.
    int codigo;
    const char* descricao;                // UTF-8
    // No row sets more than one of these: payment marks the settlements 3 to 8, due date only code
    // 15, and registry office codes 16 to 18. Code 9, a cheque still clearing, does not count as a
    // payment.
    bool pagamento, vencimento, cartorio; // OpPgto, OpVcto, OpCart
};
// clang-format off
const Ocorrencia kOcorrencias[] = {
    {2640, 1, "Entrada confirmada", false, false, false},
    {2640, 2, "Título rejeitado", false, false, false},
    {2640, 3, "Liquidação normal em dinheiro", true, false, false},
    {2640, 4, "Liquidação normal em cheque/compensação/banco corr", true, false, false},
    {2640, 5, "Liquidação em cartório em dinheiro", true, false, false},
    {2640, 6, "Liquidação em cartório em cheque", true, false, false},
    {2640, 7, "Liquidação título sem registro de entrada", true, false, false},
    {2640, 8, "Liquidação título baixado em data anterior", true, false, false},
    {2640, 9, "Pagamento em Cheque - Em Compensação", false, false, false},
    {2640, 10, "Baixa automática", false, false, false},
    {2640, 11, "Baixado conforme instruções", false, false, false},
    {2640, 12, "Títulos em ser (Conciliação Mensal)", false, false, false},
    {2640, 13, "Abatimento concedido", false, false, false},
    {2640, 14, "Abatimento cancelado", false, false, false},
    {2640, 15, "Vencimento alterado", false, true, false},
    {2640, 16, "Entregue em cartório", false, false, true},
    {2640, 17, "Instrução automática de protesto", false, false, true},
    {2640, 18, "Instrução de protesto processada/reemitida", false, false, true},
    {2640, 19, "Instrução de alteração de mora", false, false, false},
    {2640, 20, "Cancelamento de protesto processado", false, false, false},
    {2640, 21, "Retirado de Cartório e Manutenção Carteira", false, false, false},
    {2640, 22, "Baixa de título protestado", false, false, false},
    {2640, 23, "Confirmação Pedido Alteração Outros Dados", false, false, false},
    {2640, 24, "Despesas/custa de cartório", false, false, false},
    {2640, 25, "Ressarcimento sobre títulos", false, false, false},
    {2640, 26, "Ocor/Instr não permitida para título em garantia", false, false, false},
    {2640, 27, "Concessão de Desconto Aceito", false, false, false},
    {2640, 28, "Cancelamento Condição de Desconto Fixo Aceito", false, false, false},
    {2640, 29, "Cancelamento de Desconto Diário Aceito", false, false, false},
    {2665, 30, "Despesas Mensais", false, false, false},
    {2665, 31, "Tarifas", false, false, false},
    {2665, 32, "Instruções Rejeitadas", false, false, false},
    {2665, 33, "Outras Ocorrências", false, false, false},
};
// clang-format on

// A bank's own occurrence codes and the system's codes they stand for (CadRetAuxBan).
struct TraducoesBanco {
    int passo;
    // Not unique in the table: bank 1 has its main list under step 2673 and the single pair {2,
    // 1}, which that list lacks, under 2677.
    int banco;
    // Several bank codes may share one system code, as 4 and 5 of bank 341 both become 23, so a
    // pair cannot be read backwards to find the bank's code.
    std::vector<std::pair<int, int>> pares; // (bank's code, system's code), in the order inserted
};
// clang-format off
const std::vector<TraducoesBanco> kTraducoes = {
    {2665, 341, {
         {2, 1}, {3, 2}, {4, 23}, {5, 23}, {6, 3}, {8, 5}, {9, 10}, {10, 7}, {11, 12}, {12, 13}, {13, 14},
         {14, 15}, {19, 17}, {23, 16}, {26, 31}, {27, 31}, {28, 31}, {29, 31}, {30, 30}, {32, 22}, {33, 31},
         {34, 31}, {35, 31}, {36, 31}, {37, 31}, {38, 31}, {39, 31}, {40, 30}, {41, 30}, {42, 30}, {43, 30},
         {44, 30}, {45, 30}, {46, 30}, {47, 11}, {48, 31}, {51, 30}, {52, 30}, {53, 30}, {54, 30}, {55, 30},
         {56, 31}, {61, 31}, {62, 30}, {15, 32}, {16, 32}, {17, 32}, {18, 32}, {20, 20}, {21, 20}, {24, 32},
         {25, 33}, {57, 32}, {60, 32}, {63, 33}}},
    {2672, 237, {
         {2, 1}, {3, 2}, {6, 3}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 5}, {16, 4},
         {17, 7}, {18, 33}, {19, 17}, {20, 20}, {22, 33}, {21, 33}, {23, 16}, {24, 2}, {27, 2}, {28, 31},
         {30, 2}, {32, 2}, {33, 23}, {34, 21}, {35, 33}, {68, 33}, {69, 33}}},
    {2673, 1, {
         {3, 2}, {5, 7}, {6, 3}, {7, 4}, {8, 4}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15},
         {15, 5}, {16, 19}, {19, 17}, {20, 31}, {21, 23}, {22, 23}, {23, 33}, {24, 20}, {25, 33}, {28, 30},
         {31, 33}, {32, 28}, {33, 33}, {34, 23}, {35, 33}, {36, 33}, {37, 33}, {38, 33}, {39, 33}, {72, 33},
         {96, 30}, {97, 30}, {98, 31}}},
    {2674, 104, {
         {1, 1}, {2, 10}, {3, 13}, {4, 14}, {5, 15}, {6, 23}, {7, 23}, {8, 23}, {9, 23}, {10, 23}, {11, 23},
         {12, 23}, {20, 23}, {21, 3}, {22, 5}, {23, 11}, {24, 11}, {25, 22}, {26, 16}, {27, 20}, {28, 20},
         {29, 20}, {30, 23}, {31, 31}, {32, 31}, {33, 33}, {99, 2}}},
    {2677, 1, {{2, 1}}},
    {2678, 748, {
         {2, 1}, {3, 2}, {6, 3}, {9, 10}, {10, 11}, {12, 13}, {13, 14}, {14, 15}, {15, 5}, {17, 8}, {19, 17},
         {20, 20}, {23, 16}, {24, 2}, {27, 2}, {28, 31}, {30, 32}, {32, 32}, {33, 23}, {34, 21}}},
    {2693, 41, {
         {2, 1}, {3, 2}, {6, 3}, {7, 3}, {8, 10}, {10, 11}, {12, 13}, {13, 14}, {14, 15}, {15, 5}, {16, 23},
         {18, 23}, {19, 17}, {20, 20}, {23, 16}, {25, 8}, {30, 4}, {31, 5}, {32, 25}, {33, 25}, {40, 22},
         {41, 30}, {42, 23}, {43, 33}, {44, 30}, {46, 33}, {68, 33}, {69, 33}, {26, 21}, {22, 20}, {21, 33},
         {11, 33}, {9, 33}, {45, 33}}},
};
// clang-format on

// The step's occurrence codes, by their number.
void SemeiaOcorrencias(DBFunc& db, int passo)
{
    // Each row holds finished SQL literals, matched by position to the column names passed to
    // InsereSementes below; a change of order must be made in both places.
    QVector<QStringList> linhas;
    for (const Ocorrencia& o : kOcorrencias)
        if (o.passo == passo)
            linhas << QStringList{db.LiteralInteiro(o.codigo), db.LiteralTexto(QString::fromUtf8(o.descricao)),
                                  db.LiteralBooleano(o.pagamento), db.LiteralBooleano(o.vencimento),
                                  db.LiteralBooleano(o.cartorio)};
    // The final 1 says that only the first column, IDOco, is the key; the description and the
    // three flags are plain values.
    InsereSementes(db, QStringLiteral("CadRetAux"), {"IDOco", "DesOco", "OpPgto", "OpVcto", "OpCart"}, linhas, 1);
}

// The step's translations. These are the 400-column layout's codes (Rem240 0, once that column
// exists); later steps add the 240-column layout's under the same bank codes with Rem240 1.
void SemeiaTraducoes(DBFunc& db, int passo)
{
    // Asked when the step runs, because the answer depends on how far the schema has got: a first
    // run may come here before the column exists and passes -1, while a run over a newer schema
    // finds it and passes 0 to mark the layout.
    const bool temRem240 = db.CampoExiste(QStringLiteral("CadRetAuxBan"), QStringLiteral("Rem240"));
    for (const TraducoesBanco& t : kTraducoes)
        if (t.passo == passo)
            SemeiaRetornoBanco(db, t.banco, t.pares, temRem240 ? 0 : -1);
}

} // namespace

// Only fills the table: the lambdas touch the database later, when the upgrade runs their step.
// Inserting under a number already present replaces the earlier step, so the order of the
// insertions below matters. All of them pass false for the schema flag, since seed rows and an
// index leave tables and columns as they were.
void RegistraPassos2171a2727(TabelaPassosComando& t)
{
    // Only the file database gets this index of invoices by series, company and number.
    t.insert(2604,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  return;
                              // IF NOT EXISTS lets the step run again over a database that already
                              // has the index. The descending number puts the highest invoice of
                              // each series and company first.
                              db.ExecutaComando(QStringLiteral("CREATE INDEX IF NOT EXISTS SerieEmpNr ON CadNotDad "
                                                               "(Serie ASC, IdEmpresa ASC, NrNotaF DESC)"),
                                                true);
                          },
                          false}); // an index: no table or column changes

    t.insert(2640, PassoComando{[](BancoDados&, DBFunc& db) { SemeiaOcorrencias(db, 2640); }, false});
    t.insert(2665,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // The occurrence codes go in before the translations because bank
                              // 341's pairs already point to codes 30 to 33, which this same step
                              // creates; {26, 31}, for example, needs code 31.
                              SemeiaOcorrencias(db, 2665);
                              SemeiaTraducoes(db, 2665);
                          },
                          false});
    // Gives each remaining translation step its own entry, so a new bank list in kTraducoes needs
    // no further registration code.
    for (const TraducoesBanco& b : kTraducoes) {
        // Step 2665 is registered above with its occurrence codes as well; inserting it again
        // would replace that entry and lose codes 30 to 33. Two lists sharing a step would also
        // need one entry only, as SemeiaTraducoes goes through every list of its step.
        if (t.contains(b.passo))
            continue;
        // The step number is copied into the lambda, which runs long after this loop has ended.
        t.insert(b.passo,
                 PassoComando{[passo = b.passo](BancoDados&, DBFunc& db) { SemeiaTraducoes(db, passo); }, false});
    }
}
