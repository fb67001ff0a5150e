// Statement steps 5344 to 5889 of the schema script: bank return codes of three banks, fills of
// new columns, company codes, type changes and two guarded drops.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/GuardaTransacao.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

#include <vector>

namespace {

// ---- Bank return codes: (bank's own code, system code), all of the 240-column layout.
struct SementeBanco {
    int passo;
    int banco;
    std::vector<std::pair<int, int>> codigos;
};
// clang-format off
const SementeBanco kBancos[] = {
    {5390, 104, {{1, 33},  {2, 1},   {3, 2},   {4, 33},  {5, 33},  {6, 3},   {7, 27},  {8, 29},  {9, 10},  {12, 13},
                 {13, 14}, {14, 15}, {19, 17}, {20, 20}, {25, 22}, {26, 32}, {27, 23}, {28, 31}, {30, 23}, {35, 33},
                 {36, 33}, {37, 33}, {38, 33}, {39, 33}, {40, 33}, {41, 33}, {44, 33}, {45, 23}}},
    {5530, 33, {{2, 1},   {3, 2},   {4, 33},  {5, 33},  {6, 3},   {9, 11},  {11, 12}, {12, 13}, {13, 14}, {14, 15},
                {17, 7},  {19, 17}, {20, 20}, {23, 16}, {24, 21}, {25, 22}, {26, 32}, {27, 23}, {28, 31}, {29, 33},
                {30, 33}, {51, 33}, {52, 33}, {53, 33}}},
    {5750, 1, {{33, 33}, {34, 33}, {35, 33}, {36, 33}, {37, 33}, {38, 23}, {39, 23}, {40, 23}, {41, 23}, {42, 23},
               {43, 23}, {44, 33}, {45, 4},  {46, 20}, {47, 18}, {48, 33}, {49, 33}, {50, 9},  {51, 33}, {52, 33},
               {53, 33}, {54, 11}}},
};
// clang-format on

void SemeiaBanco(DBFunc& db, const SementeBanco& s)
{
    SemeiaRetornoBanco(db, s.banco, s.codigos, 1);
}

// ---- Fills of rows.
struct Preenchimento {
    int passo;
    const char* tabela;
    const char* atribuicao;
    const char* filtro;
};
// clang-format off
const Preenchimento kPreenchimentos[] = {
    {5428, "CadMVA", "IcmsInternoAplicavel=0", "id=id"},
    {5453, "CadMVA", "RegSimples='S'", "id=id"},
    {5453, "CadMVA", "RegNormal='S'", "id=id"},
    {5464, "cadcli", "tipocliforfat = 0", "tipocliforfat is null"},
    {5464, "cadfor", "tipocliforfat = 0", "tipocliforfat is null"},
    {5531, "CadNfei", "custoreal=0", "custoreal is null"},
    {5540, "CadLocal", "idempresa = 1", "idempresa is null"},
    {5558, "CadPesMov", "TipoMov='V'", "compra=0"},
    {5559, "CadPesMov", "TipoMov='C'", "compra<>0"},
    {5745, "CadMva", "Perc2=0", "id=id"},
};
// clang-format on

// ---- Type changes, each column by itself (a failed one keeps its old type).
// clang-format off
const TrocaTipoPasso kTrocasTipo[] = {
    {5416, "CadTemp", "Texto01", 201},  {5416, "CadTemp", "Texto02", 201},  {5416, "CadTemp", "Texto03", 201},
    {5416, "CadTemp", "Texto04", 201},  {5416, "CadTemp", "Texto05", 201},  {5416, "CadTemp", "Texto06", 201},
    {5416, "CadTemp", "Texto07", 201},  {5416, "CadTemp", "Texto08", 201},  {5416, "CadTemp", "Texto09", 201},
    {5416, "CadTemp", "Texto10", 201},  {5419, "CadConRec", "IdentBanco", 131},
    {5567, "CadConRec", "ObsCheque2", 201}, {5567, "CadConApa", "ObsCheque2", 201},
    {5624, "CadPro", "EstMin", 14},     {5624, "CadPro", "EstMax", 14},
};
// clang-format on

// ---- Guarded drops; the installer creates the newer versions after the run.
using Remocao = RemocaoPasso;
const Remocao kRemocoes[] = {
    {5570, TipoObjetoBanco::Procedimento, "NovoCodPedCom"},
    {5815, TipoObjetoBanco::Visao, "lista_Produtos_compra"},
};

// The lowest company code as a literal, empty when there is no company.
} // namespace

void RegistraPassos5344a5889(TabelaPassosComando& t)
{
    for (const SementeBanco& s : kBancos)
        t.insert(s.passo, PassoComando{[&s](BancoDados&, DBFunc& db) { SemeiaBanco(db, s); }, false});

    for (const Preenchimento& p : kPreenchimentos) {
        if (t.contains(p.passo))
            continue;
        t.insert(p.passo,
                 SoNasTabelas(PassoComando{[passo = p.passo](BancoDados&, DBFunc& db) {
                                               for (const Preenchimento& x : kPreenchimentos)
                                                   if (x.passo == passo)
                                                       db.Update2(QString::fromLatin1(x.tabela),
                                                                  QString::fromLatin1(x.atribuicao),
                                                                  QString::fromLatin1(x.filtro));
                                           },
                                           false},
                              TabelasDoPasso(kPreenchimentos, p.passo)));
    }

    RegistraTrocasTipo(t, kTrocasTipo);

    RegistraRemocoes(t, kRemocoes);

    // The closing date of the orders since 2011 starts as the order date; orders closed since
    // keep the date the program wrote.
    t.insert(5389,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // a heavy update: the long time-out, then the run's
                              GuardaTempoComando tempo(db, 600);
                              GuardaTransacao transacao(db);
                              db.ExecutaComando(QStringLiteral("update CadPedVen set DataFech=data where data >= ")
                                                    + db.LiteralData(QDate(2011, 1, 1))
                                                    + QStringLiteral(" and DataFech is null"),
                                                true);
                              transacao.Confirma();
                          },
                          false});

    // Stock moves and stock locations without a company go to the first company.
    t.insert(5481,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const QString empresa = PassosComum::PrimeiraEmpresa(db);
                              if (empresa.isEmpty())
                                  return;
                              GuardaTempoComando tempo(db, 600);
                              db.ExecutaComando(QStringLiteral("update cadmovest set idempresa = ") + empresa
                                                    + QStringLiteral(" where idempresa is null"),
                                                true);
                          },
                          false});
    t.insert(5483,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const QString empresa = PassosComum::PrimeiraEmpresa(db);
                              if (empresa.isEmpty())
                                  return;
                              db.ExecutaComando(QStringLiteral("update CadLocEst set idempresa = ") + empresa
                                                    + QStringLiteral(" where idempresa is null"),
                                                true);
                          },
                          false});

    // The sales-order counter is emptied so the next number is taken from the orders again.
    t.insert(5529,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Update2(QStringLiteral("CadPar"), QStringLiteral("ID_PEDVEN=null"),
                                         QStringLiteral("1=1"));
                          },
                          false});

    // Every occurrence inside a description, in any case as the old server's collation matched
    // it (replace on a case-insensitive text column ignores case).
    t.insert(5817,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const QString de = db.LiteralTexto(QStringLiteral("Centro de Custo"));
                              const QString para = db.LiteralTexto(QStringLiteral("Plano de Conta"));
                              db.ExecutaComando(
                                  QStringLiteral("update cadmenus set descricao = replace(descricao, %1, %2) "
                                                 "where descricao like %3")
                                      .arg(de, para, db.LiteralTexto(QStringLiteral("%Centro de Custo%"))),
                                  true);
                          },
                          false});
}
