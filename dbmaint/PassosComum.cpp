#include "dbmaint/PassosComum.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"

void RegistraRemocoes(TabelaPassosComando& t, std::span<const RemocaoPasso> lista)
{
    for (const RemocaoPasso& r : lista) {
        if (t.contains(r.passo))
            continue;
        // dropping views, functions and triggers leaves tables and columns alone
        t.insert(r.passo,
                 PassoComando{[lista, passo = r.passo](BancoDados&, DBFunc& db) {
                                  for (const RemocaoPasso& x : lista)
                                      if (x.passo == passo)
                                          RemoveObjetoBanco(db, x.tipo, QString::fromLatin1(x.nome));
                              },
                              false});
    }
}

void RegistraTrocasTipo(TabelaPassosComando& t, std::span<const TrocaTipoPasso> lista)
{
    for (const TrocaTipoPasso& tr : lista) {
        if (t.contains(tr.passo))
            continue;
        t.insert(tr.passo,
                 PassoComando{[lista, passo = tr.passo](BancoDados& b, DBFunc&) {
                                  for (const TrocaTipoPasso& x : lista)
                                      if (x.passo == passo)
                                          b.ConverteAddCopiaTemp(QString::fromLatin1(x.tabela),
                                                                 QString::fromLatin1(x.coluna), x.tipoADO, true, false,
                                                                 QString(), QString(), QString());
                              },
                              true});
    }
}
