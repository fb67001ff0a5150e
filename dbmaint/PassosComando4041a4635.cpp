// Statement steps 4041 to 4635 of the schema script: column type changes, the emptying of the
// correction-letter entries, the return codes of bank 409 and the move of ObsNat from the
// invoice items to the entry invoices.
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "dbmaint/BancoDados.h"

#include <utility>

namespace {
struct Troca {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipoAdo;
};
// Nullable, no default, no type source; a step with several columns changes them one after the
// other, each in a unit of its own.
// clang-format off
const Troca kTrocas[] = {
    {4047, "CadNfei", "QuantFat", 14},     {4070, "CadConApa", "Juros", 5},      {4070, "CadConApa", "Descto", 5},
    {4070, "CadConRec", "Juros", 5},       {4070, "CadConRec", "Descto", 5},     {4072, "CadOrdSev", "DescJuros", 5},
    {4341, "CadNotNfe", "AutoNotDad", 3},  {4342, "CadHistNfe", "AutoNotDad", 3}, {4366, "CadFunc", "Obs", 201},
    {4367, "CadCli", "OBSERVACAO", 201},   {4387, "CadConRec", "Obs", 201},      {4388, "CadConApa", "Obs", 201},
    {4389, "CadRetOco", "IDRet", 3},       {4393, "CadResposta", "Usuario", 200}, {4397, "CadNotDadT", "ObsNatureza", 201},
    {4398, "CadNotDad", "ObsNatureza", 201}, {4399, "cadfat", "Obs", 201},       {4400, "cadnotdadT", "Obs", 201},
    {4401, "cadnotdad", "Obs", 201},       {4475, "CadNFEI", "CFOPItem", 3},     {4490, "CadGruNivel", "IdEmpresa", 3},
    {4491, "CadCax", "IdEmpresa", 3},      {4492, "CadFicha", "Empresa", 3},
};
// clang-format on

// Bank 409's occurrence codes (its code, ours), for the 400-column layout.
// clang-format off
const std::pair<int, int> kBanco409[] = {
    {2, 1},   {3, 2},   {6, 3},   {7, 4},   {8, 4},   {9, 10},  {10, 11}, {12, 13}, {14, 15}, {17, 3},
    {16, 33}, {18, 17}, {19, 24}, {20, 24}, {21, 33}, {22, 33}, {23, 33}, {30, 10}, {31, 33}, {33, 18},
    {34, 33}, {35, 31}, {36, 31}, {37, 31}, {38, 31}, {39, 31}, {41, 16}, {45, 31}, {46, 3},  {47, 3},
    {77, 32}, {86, 33}, {87, 33}, {88, 8},  {89, 5},  {93, 33}, {98, 8},  {99, 5},
};
// clang-format on

void TrocaTipo(BancoDados&, DBFunc& db, const Troca& x)
{
    const QString tabela = QString::fromLatin1(x.tabela);
    const QString coluna = QString::fromLatin1(x.coluna);
    auto troca = [&] {
        PassosComum::ConverteAddCopiaTemp(db, tabela, coluna, x.tipoAdo, true, false, QString(), QString(), QString());
    };
    const bool inteiro = x.tipoAdo == 2 || x.tipoAdo == 3 || x.tipoAdo == 17;
    QString atual;
    if (inteiro && db.TipoBanco != kBancoArquivo) {
        try {
            atual = db.TipoCampo(tabela, coluna);
        } catch (const ErroSistema&) {
            // a missing column: the change below fails and leaves things as they are
        }
    }
    if (atual != QLatin1String("double precision") && atual != QLatin1String("real")
        && atual != QLatin1String("numeric")) {
        troca();
        return;
    }
    // The old server dropped the fraction of a number copied into an integer column; this one
    // rounds it. The fractions go first, in the same unit of work as the change, so a change that
    // fails leaves the values as they were.
    GuardaTransacao transacao(db);
    try {
        const QString c = db.NomeSql(coluna);
        db.ExecutaComando(
            QStringLiteral("UPDATE %1 SET %2 = trunc(%2) WHERE %2 <> trunc(%2)").arg(db.NomeSql(tabela), c), true);
    } catch (const ErroSistema&) {
        TrataErro(db.Contexto(), QString(), &db); // rolls back
        return;
    }
    // the change commits the unit; when it refused to start (a view reads the column) the guard
    // rolls back
    troca();
}
} // namespace

void RegistraPassos4041a4635(TabelaPassosComando& t)
{
    for (const Troca& tr : kTrocas) {
        if (t.contains(tr.passo))
            continue;
        // the returned texts are not used: a failed change leaves the column as it was
        PassoComando p = SoNasTabelas(PassoComando{[passo = tr.passo](BancoDados& b, DBFunc& db) {
                                                       for (const Troca& x : kTrocas)
                                                           if (x.passo == passo)
                                                               TrocaTipo(b, db, x);
                                                   },
                                                   // a type change keeps every table and column in place
                                                   false},
                                      TabelasDoPasso(kTrocas, tr.passo));
        // a column still queued takes its new type in the queue (it holds no rows to repair)
        for (const Troca& x : kTrocas)
            if (x.passo == tr.passo)
                p.Trocas.append({QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna), x.tipoAdo, true,
                                 [&x](BancoDados& b, DBFunc& db) { TrocaTipo(b, db, x); }});
        t.insert(tr.passo, std::move(p));
    }

    // Every correction-letter entry goes.
    t.insert(4462,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Delete(QStringLiteral("CadCartCorInf"), QStringLiteral("auto=auto"));
                          },
                          false});

    // Bank 409's codes of the 400-column layout.
    t.insert(4519, PassoComando{[](BancoDados&, DBFunc& db) { SemeiaRetornoBanco(db, 409, kBanco409, 0); }, false});

    // ObsNat belongs to the entry invoice, not to its items (the step then defines CadNfe.ObsNat);
    // a database without the item column only logs the failure.
    t.insert(4589,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("ALTER TABLE cadnfei DROP COLUMN obsnat"), false);
                          },
                          true});
}
