// Statement steps 5890 to 6393 of the schema script: guarded drops of stock, commitment, tax and
// invoicing objects, fills of the new customer, salesperson-user, import-rate and company
// columns, and four column type changes.
#include "dbmaint/PassosComando.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first, so only the first step
// that names an object finds it in one run.
// clang-format off
const Remocao kRemocoes[] = {
    {6087, TipoObjetoBanco::Funcao, "GET_TEMPO"},
    {6216, TipoObjetoBanco::Visao, "CADPEDSEV_COM_TOTAIS"},
    {6223, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO"},
    {6224, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDCOM"},
    {6225, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDCOM_EMPRESA"},
    {6226, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN"},
    {6227, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN_EMPRESA"},
    {6228, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_TORNAVO"},
    {6229, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_TORNAVO_EMPRESA"},
    {6230, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {6231, TipoObjetoBanco::Gatilho, "TRG_CADKITVEN_CADPRO"},
    {6232, TipoObjetoBanco::Gatilho, "TRG_CADCOM_CADPRO"},
    {6233, TipoObjetoBanco::Gatilho, "TRG_CADPEDCOM_CADPRO"},
    {6234, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {6255, TipoObjetoBanco::Visao, "CADPEDSEV_COM_TOTAIS"},
    {6262, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {6274, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6279, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6288, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {6295, TipoObjetoBanco::Procedimento, "MONTA_HIERARQUIA_PROJETO"},
    {6296, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {6297, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {6303, TipoObjetoBanco::Procedimento, "ESTOQUE"},
    {6304, TipoObjetoBanco::Visao, "LISTA_EQUIP_CLIENTE_OUTSOURCING"},
    {6308, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {6309, TipoObjetoBanco::Procedimento, "ESTOQUE_RECALCULASALDOMOVEST"},
    {6325, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6329, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6330, TipoObjetoBanco::Procedimento, "ESTOQUE_SALDOESTOQUE"},
    {6333, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    // tested in capitals, dropped in mixed case: one name here
    {6334, TipoObjetoBanco::Procedimento, "Fat_AtualizaPedVen"},
    {6336, TipoObjetoBanco::Funcao, "GET_DESCRICAO_REFERENTE"},
    {6337, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {6338, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {6352, TipoObjetoBanco::Funcao, "GET_DESCRICAO_REFERENTE"},
    {6352, TipoObjetoBanco::Funcao, "GET_CLIENTE_REFERENTE"},
    {6356, TipoObjetoBanco::Funcao, "GET_DESCRICAO_REFERENTE"},
};
// clang-format on

struct Troca {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipoADO;
    bool horaDoDia; // a text that holds times of day
};
// Type changes in place: nullable, no default, no type source.
// clang-format off
const Troca kTrocas[] = {
    {6123, "CadContrato", "NumContrato", 202, false},
    {6254, "CadPedSev", "ServAuto", 3, false},
    {6281, "CadPedVen", "HoraEntrega", 7, true},
    {6363, "CadPro", "AliqIpi", 5, false},
};
// clang-format on

bool EhTexto(DBFunc& db, const QString& tabela, const QString& coluna)
{
    try {
        const QString tipo = db.TipoCampo(tabela, coluna);
        return tipo == QLatin1String("citext") || tipo == QLatin1String("text")
            || tipo.startsWith(QLatin1String("character"));
    } catch (const ErroSistema&) {
        return false; // a missing column is the type change's own failure
    }
}

// The delivery time was typed as a time of day ("14:30"); the old server read such a text as
// that time on 1900-01-01 and a blank one as midnight of that day, and so does this change; any
// other text is left to the conversion, which rolls the whole change back when it cannot read
// it. The rewrite and the change are one transaction, so a change that fails leaves the texts as
// they were.
void TrocaHoraDoDia(BancoDados&, DBFunc& db, const Troca& x)
{
    const QString tabela = QString::fromLatin1(x.tabela);
    const QString coluna = QString::fromLatin1(x.coluna);
    if (db.TipoBanco == kBancoArquivo || !EhTexto(db, tabela, coluna)) {
        PassosComum::ConverteAddCopiaTemp(db, tabela, coluna, x.tipoADO, true, false, QString(), QString(), QString());
        return;
    }
    const QString c = db.NomeSql(coluna);
    const QString soHora = QStringLiteral("%1 ~ '^[[:space:]]*[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?[[:space:]]*$'").arg(c);
    const QString branco = QStringLiteral("trim(%1) = ''").arg(c);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 THEN %4 ELSE %5 || trim(%2) END WHERE %3 OR %6")
                            .arg(tabela, c, branco, db.LiteralTexto(QStringLiteral("1900-01-01 00:00")),
                                 db.LiteralTexto(QStringLiteral("1900-01-01 ")), soHora);
    GuardaTransacao transacao(db);
    try {
        db.ExecutaComando(sql, true);
    } catch (const ErroSistema&) {
        TrataErro(db.Contexto(), QString(), &db); // rolls back: the texts stay as they were
        return;
    }
    // Commits or rolls back the transaction opened here; when the change refused to start the
    // guard rolls back, and the texts stay as they were.
    PassosComum::ConverteAddCopiaTemp(db, tabela, coluna, x.tipoADO, true, false, QString(), QString(), QString());
}
} // namespace

void RegistraPassos5890a6393(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    for (const Troca& x : kTrocas) {
        t.insert(x.passo,
                 SoNasTabelas(PassoComando{[x](BancoDados& b, DBFunc& db) {
                                               if (x.horaDoDia) {
                                                   TrocaHoraDoDia(b, db, x);
                                                   return;
                                               }
                                               PassosComum::ConverteAddCopiaTemp(
                                                   db, QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna),
                                                   x.tipoADO, true, false, QString(), QString(), QString());
                                           },
                                           // a type change keeps every table and column in place
                                           false},
                              {QString::fromLatin1(x.tabela)}));
    }

    // Every existing customer is a customer.
    t.insert(6080,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadCli SET isCliente = %1").arg(db.LiteralInteiro(1)), true);
                          },
                          false});
    // A salesperson-user link gets the id of the user of its name. The link decides whose team a
    // user sees, so a name that several users share links none of them (the old join took any).
    t.insert(6083,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadUsuVen SET Id_Usuario = (SELECT min(u.Id_Usu) "
                                                 "FROM CadUsu u WHERE u.UsuNom = CadUsuVen.Usuario) "
                                                 "WHERE (SELECT count(*) FROM CadUsu u "
                                                 "WHERE u.UsuNom = CadUsuVen.Usuario) = 1"),
                                  true);
                          },
                          false});
    t.insert(6328,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadMVA SET PercImportacao = %1 WHERE PercImportacao IS NULL")
                                      .arg(db.LiteralInteiro(0)),
                                  true);
                          },
                          false});
    t.insert(6362,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(
                                  QStringLiteral("UPDATE CadEquip SET IdEmpresa = %1 WHERE IdEmpresa IS NULL")
                                      .arg(db.LiteralInteiro(1)),
                                  true);
                          },
                          false});
    // Customers that are not opportunities are customers.
    t.insert(6386,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE CadCli SET isCliente = %1 "
                                                               "WHERE isClienteOportunidade = %2")
                                                    .arg(db.LiteralInteiro(1), db.LiteralInteiro(0)),
                                                true);
                          },
                          false});
}
