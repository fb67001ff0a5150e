// Statement steps 8429 to 8885 of the schema script: guarded drops, type changes, the seed rows
// of service-order situations and types, and the key of price tables.
#include "dbmaint/PassosComando.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {
using Remocao = RemocaoPasso;
// In the order the steps run them; each drop tests for its object first.
// clang-format off
const Remocao kRemocoes[] = {
    {8429, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8439, TipoObjetoBanco::Funcao, "INF_LOG"},
    {8444, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8445, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8451, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8455, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8538, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8550, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8554, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8611, TipoObjetoBanco::Visao, "NFs"},
    {8611, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8623, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8624, TipoObjetoBanco::Procedimento, "TrocaCodigoProduto"},
    {8625, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8627, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8711, TipoObjetoBanco::Procedimento, "PPOSICAO_ATUALIZA_QUANTIDADE"},
    {8712, TipoObjetoBanco::Procedimento, "pMontaHierarquiaPosicao"},
    {8718, TipoObjetoBanco::Procedimento, "SALVA_PEDPRO"},
    {8728, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8762, TipoObjetoBanco::Procedimento, "CANCELA_NF"},
    {8774, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8778, TipoObjetoBanco::Procedimento, "CONFIRMA_NF"},
    {8789, TipoObjetoBanco::Procedimento, "pAnaliseProducaoTornavo"},
    {8791, TipoObjetoBanco::Procedimento, "pMontaHierarquiaPosicao"},
    {8812, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8822, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8825, TipoObjetoBanco::Visao, "NFs_Itens"},
    {8854, TipoObjetoBanco::Procedimento, "CALCULAIMPOSTOS_PED_ORC"},
    {8856, TipoObjetoBanco::Procedimento, "PPOSICAO_ATUALIZA_QUANTIDADE"},
    {8859, TipoObjetoBanco::Gatilho, "TRG_CADPRO_REF"},
    {8881, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPEDSEV_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADASSTECPRO_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADKITVEN_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADCOM_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPEDCOM_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADOS_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPRO_COMPROMETIDO_EMPRESA"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPRO_REF"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADATIVIDADE_CLIENTE"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADMOEDA"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADALTDAD"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPOS_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPEDITEM_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADPED_CADPRO"},
    {8882, TipoObjetoBanco::Gatilho, "TRG_CADOSITEM_CADPRO"},
};
// clang-format on

using Troca = TrocaTipoPasso;
const Troca kTrocas[] = {
    {8446, "CadPro", "Skid", 202},
    {8593, "CadPro", "MetaDescricaoWeb", 203},
    {8593, "CadPro", "PalavrasChaveWeb", 203},
    {8593, "CadPro", "TagsWeb", 203},
    {8608, "CadCom", "IPI", 5},
    {8772, "CadOrdSev", "TipoOS", 3},
};

struct Situacao {
    const char* descricao;
    int aberta;
    int fechada;
};
const Situacao kSituacoes[] = {
    {"ABERTA", 1, 0},  {"AGUARDANDO APROVAÇÃO", 0, 0}, {"AGUARDANDO PEÇA", 0, 0}, {"CONCLUIDA", 0, 0},
    {"FECHADA", 0, 1}, {"AGUARDANDO COLETA", 0, 0},    {"EM TRANSPORTE", 0, 0},   {"EM ASSISTÊNCIA", 0, 0},
};
const std::pair<int, const char*> kTiposOS[] = {
    {0, "INTERNA"}, {1, "RETORNO"}, {2, "CORTESIA"}, {3, "NORMAL"}, {4, "GARANTIA"}};

} // namespace

void RegistraPassos8429a8885(TabelaPassosComando& t)
{
    RegistraRemocoes(t, kRemocoes);
    RegistraTrocasTipo(t, kTrocas);

    t.insert(8721,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Update2(QStringLiteral("CadProjMod"), QStringLiteral("Tipo=0"),
                                         QStringLiteral("Tipo is null"));
                              db.Update2(QStringLiteral("CadProjModSis"), QStringLiteral("Tipo=0"),
                                         QStringLiteral("Tipo is null"));
                          },
                          false});
    // Seeded only into an empty table: a table with any row gets none.
    t.insert(8768,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.RecordCount(QStringLiteral("CadSitCadOS"), QStringLiteral("id=id")) != 0)
                                  return;
                              for (const Situacao& s : kSituacoes)
                                  db.ExecutaComando(
                                      QStringLiteral(
                                          "INSERT INTO CadSitCadOS (Descricao, Aberta, Fechada) VALUES (%1, %2, %3)")
                                          .arg(db.LiteralTexto(QString::fromUtf8(s.descricao)))
                                          .arg(s.aberta)
                                          .arg(s.fechada),
                                      true);
                          },
                          false});
    t.insert(8771,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.RecordCount(QStringLiteral("CadTipoOS"), QStringLiteral("id=id")) != 0)
                                  return;
                              for (const auto& [id, descricao] : kTiposOS)
                                  db.ExecutaComando(
                                      QStringLiteral("INSERT INTO CadTipoOS (Id, Descricao) VALUES (%1, %2)")
                                          .arg(id)
                                          .arg(db.LiteralTexto(QString::fromLatin1(descricao))),
                                      true);
                          },
                          false});
    // The key of price tables goes (whatever name it was given here), then the code becomes an
    // integer; no key is created.
    t.insert(8875,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  db.ExecutaComando(
                                      QStringLiteral(
                                          "DO $$ DECLARE r record; BEGIN FOR r IN SELECT conname FROM pg_constraint "
                                          "WHERE conrelid = to_regclass('cadtabpre') AND contype = 'p' LOOP "
                                          "EXECUTE format('ALTER TABLE cadtabpre DROP CONSTRAINT %I', r.conname); "
                                          "END LOOP; END $$"),
                                      false);
                              PassosComum::ConverteAddCopiaTemp(db, QStringLiteral("CadTabPre"),
                                                                QStringLiteral("Codigo"), 3, true, false, QString(),
                                                                QString(), QString());
                          },
                          true});
}
