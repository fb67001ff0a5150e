// Statement steps 9009 to 9015 of the schema script: the file database's own keys of the product
// classification tables (the code generator's lookups), whose columns the steps before define.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"

void RegistraPassos9009a9015(TabelaPassosComando& t)
{
    // On the server the keys script gives them their unique keys; the file database runs no keys
    // script, so it gets them here.
    t.insert(9015,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  return;
                              for (const char* tabela : {"CadProTipo", "CadProEstado", "CadProClasse"})
                                  db.ExecutaComando(
                                      QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UQ_%1_Id ON %1 (Id)")
                                          .arg(QLatin1String(tabela)),
                                      true);
                          },
                          false, true});
}
