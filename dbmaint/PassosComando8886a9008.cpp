// Statement steps 8886 to 9008 of the schema script: the last guarded drops, two ICMS rates as
// floats and the quote type made nullable.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

#include <QVector>

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first.
// clang-format off
const Remocao kRemocoes[] = {
    {8981, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {8981, TipoObjetoBanco::Gatilho, "TRG_CADPRO_REF"},
    {8989, TipoObjetoBanco::Gatilho, "TRG_CADATIVIDADE_CLIENTE"},
    {8989, TipoObjetoBanco::Gatilho, "TRG_CADPEDCOM_CADPRO"},
    {8993, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8994, TipoObjetoBanco::Gatilho, "TRG_CADPEDSEV_CADPRO"},
    {8994, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {8994, TipoObjetoBanco::Gatilho, "TRG_CADASSTECPRO_CADPRO"},
    {8994, TipoObjetoBanco::Gatilho, "TRG_CADCOM_CADPRO"},
    {8994, TipoObjetoBanco::Gatilho, "TRG_CADOS_CADPRO"},
    {8995, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {8995, TipoObjetoBanco::Gatilho, "TRG_CADPEDCOM_CADPRO"},
    {8996, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {8999, TipoObjetoBanco::Gatilho, "TRG_CADKITVEN_CADPRO"},
    {9000, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {9001, TipoObjetoBanco::Funcao, "GET_COMPROMETIDO_PEDVEN"},
    {9002, TipoObjetoBanco::Visao, "NFs_Itens"},
    {9007, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
};
// clang-format on
} // namespace

void RegistraPassos8886a9008(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    // The two ICMS rates become floats, keeping their values; the returned texts are not used.
    t.insert(8990,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              PassosComum::ConverteAddCopiaTemp(db, QStringLiteral("CadEstIcms"),
                                                                QStringLiteral("Icms"), 5, true, false, QString(),
                                                                QString(), QString());
                              PassosComum::ConverteAddCopiaTemp(db, QStringLiteral("CadEstIcms"),
                                                                QStringLiteral("IcmsInterno"), 5, true, false,
                                                                QString(), QString(), QString());
                          },
                          true});
    // "ALTER COLUMN Tipo INT NULL": the column stays an integer and takes NULL.
    t.insert(8992,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco == kBancoArquivo)
                                  return; // the file database cannot change a column in place
                              db.ExecutaComando(QStringLiteral("ALTER TABLE CadOrcTez ALTER COLUMN Tipo TYPE INTEGER, "
                                                               "ALTER COLUMN Tipo DROP NOT NULL"),
                                                true);
                          },
                          true});
}
