// Statement steps 4636 to 5343 of the schema script: type changes, fills of the columns this
// range adds, the default financial status, supplier bank rows, the merge of this program's
// users into the business product's, and a few clean-ups.
//
// A fill sets the rows its step names, every row for most: the tables are shared with the
// business product, whose rows must get the same values.
#include "dbmaint/PassosComando.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"

namespace {

constexpr int kVarchar = 200;
constexpr int kVarcharMax = 201;
constexpr int kInt = 3;
constexpr int kFloat = 5;

struct TrocaTipo {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipoADO;
    const char* origemTabela; // type source of the temporary copy, when given
    const char* origemCampo;
};
// In the order the steps run them; a step with several columns changes each by itself.
// clang-format off
const TrocaTipo kTrocas[] = {
    {4636, "CadPro", "Unidade", kVarchar, "", ""},
    {4654, "CadConRec", "NrCaixa", kVarchar, "CadCax", "Codigo"},
    {4661, "CadCob", "Caixa", kVarchar, "", ""},
    {4771, "CadNatOpe", "PerIcms", kFloat, "", ""},
    {4772, "CadNotItemT", "ComplementoNFe", kVarcharMax, "", ""},
    {4772, "CadNotItem", "ComplementoNFe", kVarcharMax, "", ""},
    {4773, "CadPedFat", "Descricao", kVarcharMax, "", ""},
    {4773, "CadNotItemT", "Descricao", kVarcharMax, "", ""},
    {4773, "CadNotItem", "descri", kVarcharMax, "", ""},
    {4832, "CadOrc", "Obs", kVarcharMax, "", ""},
    {4833, "CadPedFat", "NrPed", kVarcharMax, "", ""},
    {4834, "CadNotItemT", "Pedido", kVarcharMax, "", ""},
    {4835, "CadNotItem", "Pedido", kVarcharMax, "", ""},
    {4901, "CadPedCom", "Obs", kVarcharMax, "", ""},
    {4903, "CadRecExc", "Cliente", kFloat, "", ""},
    {5134, "CadNfe", "obs", kVarcharMax, "", ""},
    {5135, "CadNfe", "ObsNat", kVarcharMax, "", ""},
    {5142, "CadComunicacaoCliente", "ObsVersaoQuarlenII", kVarcharMax, "", ""},
    {5142, "CadComunicacaoCliente", "AvisoQuarlenII", kVarcharMax, "", ""},
    {5272, "CadRetOco", "AutoConRec", kInt, "", ""},
};
// clang-format on

struct Preenchimento {
    int passo;
    const char* tabela;
    const char* coluna;
    const char* texto; // the value: this text, or the number when null
    double numero;
    const char* filtro; // null: the rows where the column is still null
};
// Constant fills through Update2, in the order the steps run them.
// clang-format off
const Preenchimento kPreenchimentos[] = {
    {4647, "CadApoQua", "Fosfato", "X", 0, nullptr},
    {4693, "CadConRec", "IdStatusFin", nullptr, 1, nullptr},
    {4693, "CadConApa", "IdStatusFin", nullptr, 1, nullptr},
    {4714, "CadApoQua", "Flexibilidade", "X", 0, nullptr},
    {4714, "CadApoQua", "DurezaLaps", "X", 0, nullptr},
    {4764, "CadUnidade", "Fator", nullptr, 1, "1=1"},
    {4915, "CadCobMail", "Tipo", "Principal", 0, "1=1"},
    {4944, "CadCli", "RegTributarioCli", nullptr, 0, "1=1"},
    {4944, "CadFor", "RegTributarioFor", nullptr, 0, "1=1"},
    {4946, "CadClaFis", "DescMVA", nullptr, 0, "1=1"},
    {4954, "CadPro", "QtdMinComp", nullptr, 0, "codigo=codigo"},
    {4954, "CadPro", "MultiploComp", nullptr, 0, "codigo=codigo"},
    {4957, "CadNotNFe", "QtdImp", nullptr, 1, "Id=Id"},
    // a not-null flag: every row is reset, as the step always did
    {5029, "CadNotDad", "VlrSepNotItem", nullptr, 0, "1=1"},
    {5227, "CadNotNFe", "versao", nullptr, 1, nullptr},
};
// clang-format on

void Preenche(DBFunc& db, const Preenchimento& p)
{
    const QString coluna = QString::fromLatin1(p.coluna);
    const QString valor = p.texto ? db.LiteralTexto(QString::fromUtf8(p.texto)) : db.LiteralNumero(p.numero);
    const QString filtro = p.filtro ? QString::fromLatin1(p.filtro) : coluna + QStringLiteral(" IS NULL");
    db.Update2(QString::fromLatin1(p.tabela), coluna + QStringLiteral(" = ") + valor, filtro);
}

void TrocaTipos(BancoDados& b, int passo)
{
    for (const TrocaTipo& x : kTrocas)
        if (x.passo == passo)
            PassosComum::ConverteAddCopiaTemp(
                *b.Principal(), QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna), x.tipoADO, true, false,
                QString::fromLatin1(x.origemTabela), QString::fromLatin1(x.origemCampo), QString());
}

// This program's users (Aplicativo 1) join the business product's user of the same login: that
// user takes the group as its group in this program and the old row goes inactive; an unmatched
// row keeps its group as this program's only. Logins compare without regard to case. A row that
// has its group in this program already was merged by an earlier run and is left alone.
const char* const kUneUsuarios = R"SQL(
DO $$
DECLARE
    v_id integer;
    v_grupo integer;
    v_login citext;
    v_par integer;
BEGIN
    SELECT min(id_usu) INTO v_id FROM cadusu WHERE aplicativo = 1 AND id_grutez IS NULL;
    WHILE v_id IS NOT NULL LOOP
        SELECT usunom, id_gru INTO v_login, v_grupo FROM cadusu WHERE id_usu = v_id;
        v_par := NULL;
        SELECT id_usu INTO v_par FROM cadusu
         WHERE usunom = v_login AND aplicativo = 0 AND id_grutez IS NULL ORDER BY id_usu LIMIT 1;
        IF v_par IS NOT NULL THEN
            UPDATE cadusu SET id_grutez = v_grupo WHERE id_usu = v_par;
            UPDATE cadusu SET inativo = 1 WHERE id_usu = v_id;
        END IF;
        UPDATE cadusu SET id_gru = NULL, id_grutez = v_grupo WHERE id_usu = v_id AND id_grutez IS NULL;
        SELECT min(id_usu) INTO v_id FROM cadusu WHERE id_usu > v_id AND aplicativo = 1 AND id_grutez IS NULL;
    END LOOP;
END $$)SQL";

// The foreign key of cadcontaest on its product code, whatever name the keys script gave it here.
const char* const kRemoveChaveContaEst = R"SQL(
DO $$
DECLARE r record;
BEGIN
    FOR r IN SELECT k.conname FROM pg_constraint k
              WHERE k.conrelid = to_regclass('cadcontaest') AND k.contype = 'f'
                AND (lower(k.conname) = 'fk_cadcontaest_codigo'
                     OR EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = k.conrelid
                                   AND a.attname = 'codigo' AND a.attnum = ANY (k.conkey))) LOOP
        EXECUTE format('ALTER TABLE cadcontaest DROP CONSTRAINT %I', r.conname);
    END LOOP;
END $$)SQL";

} // namespace

void RegistraPassos4636a5343(TabelaPassosComando& t)
{
    // The old server truncated a fraction written into an integer; the in-place change would
    // round it, so the fractions go first.
    auto trunca5272 = [](BancoDados& b, DBFunc& db) {
        if (db.TipoBanco != kBancoArquivo)
            db.ExecutaComando(QStringLiteral("UPDATE CadRetOco SET AutoConRec = trunc(AutoConRec) "
                                             "WHERE AutoConRec <> trunc(AutoConRec)"),
                              true);
        TrocaTipos(b, 5272);
    };
    t.insert(5272, SoNasTabelas(PassoComando{trunca5272, false}, TabelasDoPasso(kTrocas, 5272)));

    QList<int> proprios{5272};
    for (const TrocaTipo& x : kTrocas) {
        if (t.contains(x.passo))
            continue;
        proprios << x.passo;
        t.insert(x.passo,
                 // a type change keeps every table and column in place
                 SoNasTabelas(PassoComando{[passo = x.passo](BancoDados& b, DBFunc&) { TrocaTipos(b, passo); }, false},
                              TabelasDoPasso(kTrocas, x.passo)));
    }
    // A column still queued takes its new type in the queue (it holds no rows to repair); a step
    // with a change whose type comes from another column runs as it is written.
    for (const TrocaTipo& x : kTrocas) {
        if (!proprios.contains(x.passo))
            continue;
        PassoComando& p = t[x.passo];
        bool origem = false;
        for (const TrocaTipo& y : kTrocas)
            origem = origem || (y.passo == x.passo && *y.origemTabela);
        if (origem || !p.Trocas.isEmpty())
            continue;
        for (const TrocaTipo& y : kTrocas)
            if (y.passo == x.passo)
                p.Trocas.append({QString::fromLatin1(y.tabela), QString::fromLatin1(y.coluna), y.tipoADO});
    }
    t[5272].Trocas.front().servidor = trunca5272;
    for (const Preenchimento& p : kPreenchimentos) {
        if (t.contains(p.passo))
            continue;
        t.insert(p.passo,
                 SoNasTabelas(PassoComando{[passo = p.passo](BancoDados&, DBFunc& db) {
                                               for (const Preenchimento& x : kPreenchimentos)
                                                   if (x.passo == passo)
                                                       Preenche(db, x);
                                           },
                                           false},
                              TabelasDoPasso(kPreenchimentos, p.passo)));
    }

    // The default financial status, once.
    t.insert(4641,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              InsereSementes(db, QStringLiteral("CadStatusFin"), {"Des", "Padrao"},
                                             {{db.LiteralTexto(QStringLiteral("PADRÃO")), db.LiteralInteiro(1)}}, 1);
                          },
                          false});

    // The two sets of vehicle columns fill each other. The year is a number in one and a text in
    // the other: on the server a text that is not a whole number gives no year, and a code is
    // cut to a whole number as the old server stored it; the file database converts by itself.
    t.insert(
        4676,
        PassoComando{
            [](BancoDados&, DBFunc& db) {
                const bool arquivo = db.TipoBanco == kBancoArquivo;
                db.Update2(QStringLiteral("CadVei"),
                           arquivo ? QStringLiteral("codigo = veicod, Modelo = VeiNome, Marca = VeiMarca, Ano = VeiAno")
                                   : QStringLiteral("codigo = trunc(veicod)::integer, Modelo = VeiNome, "
                                                    "Marca = VeiMarca, Ano = CASE WHEN btrim(VeiAno) ~ "
                                                    "'^[+-]?[0-9]{1,9}$' THEN btrim(VeiAno)::integer END"),
                           QStringLiteral("codigo is null"));
                db.Update2(
                    QStringLiteral("CadVei"),
                    QStringLiteral("veicod = codigo, VeiNome = Modelo, VeiMarca = Marca, VeiAno = %1, VeiPlaca = %2")
                        .arg(arquivo ? QStringLiteral("Ano") : QStringLiteral("Ano::text"),
                             db.LiteralTexto(QStringLiteral("AAA0000"))),
                    QStringLiteral("veicod is null"));
            },
            false});

    t.insert(4741,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  RemoveObjetoBanco(db, TipoObjetoBanco::Funcao,
                                                    QStringLiteral("GET_COMPROMETIDO_PEDVEN"));
                          },
                          false});

    // Stock movements take the unit of their product and then that unit's factor.
    t.insert(4765,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Update2(QStringLiteral("CadMovEst"),
                                         QStringLiteral(
                                             "Unidade = (select unidade from cadpro where codigo = cadmovest.produto)"),
                                         QStringLiteral("1=1"));
                          },
                          false});
    t.insert(
        4766,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         db.Update2(
                             QStringLiteral("CadMovEst"),
                             QStringLiteral("Fator = (select fator from cadunidade where unidade = cadmovest.unidade)"),
                             QStringLiteral("1=1"));
                     },
                     false});

    t.insert(4872,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Delete(QStringLiteral("CadMenus"),
                                        QStringLiteral("Objeto = ") + db.LiteralTexto(QStringLiteral("mnConUltVen"))
                                            + QStringLiteral(" and Aplicativo = ") + db.LiteralInteiro(0));
                          },
                          false});

    // Existing supplier contacts are of kind C; the bank of every supplier becomes a row of kind B
    // (once per supplier).
    t.insert(4936,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const QString c = db.LiteralTexto(QStringLiteral("C"));
                              const QString bb = db.LiteralTexto(QStringLiteral("B"));
                              db.Update2(QStringLiteral("CadForCon"), QStringLiteral("tipo = ") + c,
                                         QStringLiteral("tipo IS NULL"));
                              db.ExecutaComando(
                                  QStringLiteral("INSERT INTO CadForCon (CodFor, banco, agencia, cc, tipo) "
                                                 "SELECT codigo, bancofor, agenciafor, contafor, %1 FROM cadfor "
                                                 "WHERE NOT bancofor IS NULL AND NOT EXISTS (SELECT 1 FROM CadForCon x "
                                                 "WHERE x.CodFor = cadfor.codigo AND x.tipo = %1)")
                                      .arg(bb),
                                  true);
                          },
                          false});

    t.insert(5033,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo) // the file database has no procedural blocks
                                  db.ExecutaComando(QString::fromLatin1(kUneUsuarios), true);
                          },
                          false});

    t.insert(5077,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  db.ExecutaComando(QString::fromLatin1(kRemoveChaveContaEst), false);
                          },
                          false});

    t.insert(
        5079,
        PassoComando{[](BancoDados&, DBFunc& db) {
                         db.ExecutaComando(QStringLiteral("UPDATE CadSolicCanNF SET Cancelada = 1 WHERE autonotdad IN "
                                                          "(SELECT auto FROM cadnotdad WHERE cancelada <> 0)"),
                                           true);
                         db.ExecutaComando(QStringLiteral("DELETE FROM CadSolicCanNF WHERE autonotdad NOT IN "
                                                          "(SELECT auto FROM cadnotdad)"),
                                           true);
                         db.ExecutaComando(QStringLiteral("DELETE FROM CadSolicCanNF WHERE autonotdad IS NULL"), true);
                     },
                     false});

    // The two columns of the additions that moved to the import declaration; quiet when gone.
    t.insert(5081,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              for (const char* c : {"AutoCadNotItem", "Temp"}) {
                                  const QString coluna = QString::fromLatin1(c);
                                  if (db.CampoExiste(QStringLiteral("CadDIAdi"), coluna))
                                      db.ExecutaComando(QStringLiteral("ALTER TABLE CadDIAdi DROP COLUMN ") + coluna,
                                                        false);
                              }
                          },
                          true});

    t.insert(5091,
             PassoComando{[](BancoDados& b, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE CadCtrCus SET DT_ALT = ")
                                                    + db.FormataData(b.Contexto().relogio->Hoje()),
                                                true);
                          },
                          false});

    t.insert(5146,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE CadAlt SET Aplicativo = 1"), true);
                          },
                          false});

    t.insert(5183,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.ExecutaComando(QStringLiteral("UPDATE cadcor SET cCorDENATRAN = Auto"), true);
                          },
                          false});

    t.insert(5229,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Update2(QStringLiteral("CadFor"), QStringLiteral("emailfat = emailrepre"),
                                         QStringLiteral("emailfat is null"));
                          },
                          false});

    // An item without CFOP takes its invoice's nature-of-operation code, as text.
    t.insert(5232,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Update2(QStringLiteral("cadnotitem"),
                                         QStringLiteral("cfop = (select CAST(codnat AS TEXT) from cadnotdad "
                                                        "where cadnotdad.auto = cadnotitem.autocadnotdad)"),
                                         QStringLiteral("cadnotitem.cfop is null or cadnotitem.cfop = ''"));
                          },
                          false});

    // The invoice model: printed ("01"), then electronic ("55"), then service ("1S"); the last
    // update wins.
    t.insert(5306,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              const QString tabela = QStringLiteral("cadnotdad");
                              db.Update2(tabela, QStringLiteral("modulonf = ") + db.LiteralTexto(QStringLiteral("01")),
                                         QStringLiteral("1=1"));
                              db.Update2(tabela, QStringLiteral("modulonf = ") + db.LiteralTexto(QStringLiteral("55")),
                                         QStringLiteral("auto in (select autonotdad from cadnotnfe)"));
                              db.Update2(tabela, QStringLiteral("modulonf = ") + db.LiteralTexto(QStringLiteral("1S")),
                                         QStringLiteral("auto in (select autocadnotdad from cadnotitem where codpro = ")
                                             + db.LiteralTexto(QStringLiteral("Serv")) + QLatin1Char(')'));
                          },
                          false});

    t.insert(
        5330,
        PassoComando{[](BancoDados&, DBFunc& db) { db.Delete(QStringLiteral("CadEstIcms"), QStringLiteral("1=1")); },
                     false});
}
