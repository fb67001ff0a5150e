// Statement steps 3353 to 4040 of the schema script: four column type changes, the removal of
// the zero-length check constraints and the filling of empty company codes.
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"

#include "dbmaint/BancoDados.h"

namespace {
struct TrocaTipo {
    int passo;
    const char* tabela;
    const char* campo;
    int tipoAdo;
    const char* tabelaTipo; // the column whose type name a text column takes, when given
    const char* campoTipo;
};
// Nullable, no default; a failed change is rolled back and leaves the old type and values.
// clang-format off
const TrocaTipo kTrocas[] = {
    {3940, "CadConApa", "ObsCheque", 3, "", ""},
    {3941, "CadConApa", "NrCaixa", 200, "CadCax", "Codigo"},
    {4024, "CadProFor", "CodFor", 3, "", ""},
    {4039, "CadNotFis", "NrLinha", 5, "", ""},
};
// clang-format on
} // namespace

void RegistraPassos3353a4040(TabelaPassosComando& t)
{
    for (const TrocaTipo& x : kTrocas) {
        // the table changed and the one whose column gives the type
        QStringList tabelas{QString::fromLatin1(x.tabela)};
        if (*x.tabelaTipo)
            tabelas << QString::fromLatin1(x.tabelaTipo);
        PassoComando p = SoNasTabelas(
            PassoComando{[&x](BancoDados&, DBFunc& db) {
                             // the returned text is not used: a failure leaves the column as it was
                             PassosComum::ConverteAddCopiaTemp(
                                 db, QString::fromLatin1(x.tabela), QString::fromLatin1(x.campo), x.tipoAdo, true,
                                 false, QString::fromLatin1(x.tabelaTipo), QString::fromLatin1(x.campoTipo), QString());
                         },
                         // a type change keeps every table and column in place
                         false},
            tabelas);
        // a column still queued takes its new type in the queue; one whose type comes from another
        // column is always changed on the server
        if (!*x.tabelaTipo)
            p.Trocas.append({QString::fromLatin1(x.tabela), QString::fromLatin1(x.campo), x.tipoAdo});
        t.insert(x.passo, std::move(p));
    }
    t.insert(3929, PassoComando{[](BancoDados& b, DBFunc&) { b.RemoveDisallowZeroLength(); }, true});
    t.insert(3949, PassoComando{[](BancoDados& b, DBFunc&) { b.PreencheIdEmpresa(); }, false});
}
