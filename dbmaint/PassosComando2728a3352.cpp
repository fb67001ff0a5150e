// Statement steps 2728 to 3352 of the schema script.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"

#include <QVariant>
#include <initializer_list>
#include <vector>

namespace {

// ---------------------------------------------------------------- seed rows

struct BancoRetorno {
    int passo;
    int banco;
    int rem240;
    std::vector<std::pair<int, int>> codigos; // (bank's code, system's code)
};

const std::vector<BancoRetorno>& BancosRetorno()
{
    // clang-format off
    static const std::vector<BancoRetorno> bancos{
        {2735, 1, 1, {{2, 1}, {3, 2}, {6, 3}, {9, 10}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {17, 7}, {19, 17}, {20, 20},
                      {23, 16}, {24, 21}, {25, 22}, {26, 2}, {27, 23}, {28, 31}, {30, 2}, {4, 33}, {5, 33}, {15, 33}, {29, 33}}},
        {2740, 399, 0, {{2, 1}, {3, 2}, {6, 3}, {7, 3}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 5},
                        {16, 8}, {17, 16}, {18, 17}, {21, 19}, {22, 18}, {23, 20}, {27, 33}, {31, 4}, {32, 6}, {33, 4},
                        {36, 8}, {37, 22}, {38, 7}, {39, 7}, {49, 15}, {69, 24}, {70, 25}, {71, 26}, {72, 27}, {73, 28},
                        {74, 29}}},
        // the bank's code 12 maps to two of ours
        {2755, 356, 0, {{2, 1}, {3, 2}, {4, 10}, {5, 7}, {6, 3}, {7, 3}, {8, 22}, {9, 10}, {10, 11}, {12, 13}, {12, 14},
                        {14, 15}, {17, 5}, {18, 20}, {19, 17}, {20, 20}, {21, 33}, {22, 23}, {23, 23}, {24, 20}, {25, 16},
                        {26, 20}, {27, 18}, {28, 33}, {29, 24}, {30, 23}, {31, 33}, {32, 27}, {34, 20}, {75, 15}, {98, 33}}},
    };
    // clang-format on
    return bancos;
}

// The items of an invoice that a correction letter may name.
// clang-format off
const char* const kItensCartaCorrecao[] = {
    "Razão Social", "Endereço", "Município", "Estado", "Número de Inscr. no CNPJ", "Número de Inscr. Estadual",
    "Natureza da Operação", "Código Fiscal de Operação", "Data de Emissão", "Data de Saída", "Unidade (produto)",
    "Quantidade (produto)", "Descrição dos produtos", "Valor unitário", "Valor total dos produtos", "Alíquota do IPI",
    "Valor do IPI", "Base de cálculo do IPI", "Valor total da nota fiscal", "Alíquota do ICMS", "Valor do ICMS",
    "Base de cálculo do ICMS", "Termo de Isenção do ICMS", "Termo de Isenção do IPI", "Nome do transportador",
    "Endereço do transportador", "Peso - bruto/líquido", "Volumes - marca/núm./quant.", "Rasuras", "Outros",
};
// clang-format on

// The code that values which are not numbers take before their column becomes numeric, and the
// nature, customer and payment term that the code names.
constexpr int kCodigoConversao = 999991;

struct LinhaConversao {
    int passo;
    const char* tabela;
    const char* colunas; // the first is the key
    std::vector<QVariant> valores;
};

const std::vector<LinhaConversao>& LinhasConversao()
{
    // clang-format off
    static const std::vector<LinhaConversao> linhas{
        {2945, "cadnatope", "natureza, natliscal, PerIcms, descricao",
         {kCodigoConversao, QStringLiteral("999991"), 0, QStringLiteral("CONVERSÃO")}},
        {2946, "CadCli", "CodiCli, NomeCli", {kCodigoConversao, QStringLiteral("CONVERSÃO")}},
        {2955, "Cadpra", "CodPrazo, DesPrazo", {kCodigoConversao, QStringLiteral("CONVERSÃO")}},
    };
    // clang-format on
    return linhas;
}

void SemeiaBanco(DBFunc& db, const BancoRetorno& b)
{
    SemeiaRetornoBanco(db, b.banco, b.codigos, b.rem240);
}

// ---------------------------------------------------------------- type changes

// What a value that the new type cannot hold becomes before the change.
enum class Reparo { Nenhum, Zero, Nulo, Codigo, Corta };

struct Conversao {
    int passo;
    const char* tabela;
    const char* campo;
    int tipoADO;
    Reparo reparo = Reparo::Nenhum;
    int corte = 0; // Corta: the characters kept
    bool naoNulo = false;
    bool silencioso = false; // statements run without showing errors
    // The type that the later column step creating the table gives the column: a column of that
    // type was made by that step (this one runs again after an interrupted upgrade) and stays, so
    // a re-run gives the schema of a first run.
    int tipoPosterior = 0;
};

const std::vector<Conversao>& Conversoes()
{
    using R = Reparo;
    // clang-format off
    static const std::vector<Conversao> c{
        {2738, "cadnotitem", "Classif", 200},
        {2756, "cadfunc", "Obs", 200},
        {2774, "CadReqEst", "CodPro", 200},
        {2840, "cadcherec", "Valor", 5},
        {2848, "CadRecExc", "NrPed", 5},
        {2941, "cadmovest", "quant", 14, R::Zero},
        {2941, "cadequip", "codigo", 3, R::Nenhum, 0, true},
        {2942, "cadVis", "Funcionario", 3, R::Nulo},
        {2943, "cadpedorc", "desconto", 5, R::Zero},
        {2944, "cadpedven", "desconto", 5, R::Zero},
        {2945, "cadpedven", "natope", 3, R::Codigo},
        {2946, "cadnotdad", "codcli", 3, R::Codigo},
        {2947, "cadnotdad", "codnat", 3, R::Codigo},
        {2948, "cadnotdad", "nature", 3, R::Nulo},
        {2949, "cadnfei", "quantida", 14, R::Zero},
        {2950, "cadnfei", "Desto", 5, R::Zero},
        {2951, "cadnfei", "PerIpi", 5, R::Zero},
        {2952, "cadnfe", "NATOPERA", 3, R::Codigo},
        {2953, "CadEquipPro", "CodEquip", 3},
        {2954, "CadMovEst", "CodCli", 3},
        {2955, "cadnotdad", "codpgto", 3, R::Codigo},
        {2956, "cadnotdad", "Obs", 200, R::Corta, 200},
        {2956, "cadpro", "Observacao", 200, R::Corta, 250},
        {2957, "CadPedVen", "Obs", 201},
        {2958, "cadconvei", "descser", 200},
        {2959, "cadconrec", "obs", 200, R::Corta, 250},
        {2959, "cadconapa", "obs", 200, R::Corta, 250},
        {2964, "CadFunc", "Obs", 200},
        {2966, "CadVis", "Comen", 200},
        {2968, "CadApoQua", "Mek", 200},
        {2968, "CadApoQua", "Aderencia", 200},
        {2968, "CadApoQua", "Limpeza", 200},
        {2968, "CadApoQua", "Impacto", 200},
        {2968, "CadApoQua", "Visual", 200},
        {2983, "CadPedCom", "Obs", 200, R::Corta, 250},
        {2984, "cadnotdad", "codtrans", 3},
        {3008, "cadpedsev", "Quant", 14, R::Zero},
        {3008, "cadpedsev", "PrUnit", 5},
        {3009, "cadpro", "tipoproduto", 3, R::Nulo},
        {3014, "CadCob", "Sequencial", 5},
        // the table comes with a later step; until then there is nothing to change
        {3343, "CadLanSev", "Descricao", 200, R::Corta, 250, false, true, 203},
    };
    // clang-format on
    return c;
}

// Old indexes on the columns that change, which the old server would not let the change pass.
struct IndiceAntigo {
    int passo;
    const char* tabela;
    const char* indice;
};
const IndiceAntigo kIndicesAntigos[] = {
    {2941, "CadEquip", "Cod"},   {2941, "CadEquip", "Cliente"},   {2941, "CadEquip", "Ident"},
    {2941, "CadEquip", "Serie"}, {2942, "CadVis", "Funcionario"}, {2946, "CadNotDad", "Cliente"},
};

// A column as the server holds it: its type and whether it keeps the old VARCHAR(255) limit.
struct TipoColuna {
    QString tipo; // empty when the column is missing
    bool limite255 = false;
    bool Texto() const
    {
        return tipo == QLatin1String("citext") || tipo == QLatin1String("text")
            || tipo.startsWith(QLatin1String("character"));
    }
};

TipoColuna LeTipo(DBFunc& db, const QString& tabela, const QString& campo)
{
    const RecordsetPtr rs =
        db.ConsultaRecordset(
              QStringLiteral(
                  "SELECT format_type(a.atttypid, a.atttypmod), EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid "
                  "= c.oid AND k.conname = lower(%1) || '_tam255') FROM pg_attribute a JOIN pg_class c ON c.oid = "
                  "a.attrelid WHERE c.relname = lower(%2) AND c.relnamespace = to_regnamespace(current_schema())::oid "
                  "AND a.attname = lower(%1) AND a.attnum > 0 AND NOT a.attisdropped")
                  .arg(db.LiteralTexto(campo), db.LiteralTexto(tabela)),
              {}, false)
            .ValorOuLanca();
    TipoColuna t;
    if (!rs->Linhas().isEmpty()) {
        t.tipo = rs->Linhas().first().at(0).toString();
        t.limite255 = rs->Linhas().first().at(1).toBool();
    }
    return t;
}

bool TemTipo(const TipoColuna& t, int tipoADO)
{
    switch (tipoADO) {
    case 3: return t.tipo == QLatin1String("integer");
    case 5: return t.tipo == QLatin1String("double precision");
    case 14: return t.tipo == QLatin1String("numeric(18,6)");
    case 200: return t.tipo == QLatin1String("citext") && t.limite255;
    case 201:
    case 203: return t.tipo == QLatin1String("citext") && !t.limite255;
    default: return false;
    }
}

// True when the value converts to the new type without an error, as the type change converts
// it. The old test (ISNUMERIC) also let through texts the conversion then refused ("1,5", "$3",
// "2.5" into an integer), which stopped the whole change; here those count as not numbers.
QString Convertivel(const QString& coluna, int tipoADO, bool deTexto)
{
    if (!deTexto)
        return coluna + QStringLiteral(" IS NOT NULL");
    const QString v = QStringLiteral("btrim(") + coluna + QStringLiteral("::text)");
    const QString decimal = QStringLiteral("'^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]{1,4})?$'");
    switch (tipoADO) {
    case 3:
        return QStringLiteral("CASE WHEN %1 ~ '^[+-]?[0-9]+$' THEN %1::numeric BETWEEN -2147483648 AND 2147483647 "
                              "ELSE false END")
            .arg(v);
    case 5:
        return QStringLiteral("CASE WHEN %1 ~ %2 THEN abs(%1::numeric) < 1e308 "
                              "AND (%1::numeric = 0 OR abs(%1::numeric) > 1e-307) ELSE false END")
            .arg(v, decimal);
    case 14:
        return QStringLiteral("CASE WHEN %1 ~ %2 THEN abs(round(%1::numeric, 6)) < 1e12 ELSE false END")
            .arg(v, decimal);
    default: return QStringLiteral("true");
    }
}

// Repairs the values the new type cannot hold, then changes the type; nothing when the column
// has the type already (a re-run) or is missing. The file database changes no types, so there
// nothing is repaired for a change that does not come.
void Converte(BancoDados&, DBFunc& db, const Conversao& c)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    const QString tabela = QString::fromLatin1(c.tabela);
    const QString campo = QString::fromLatin1(c.campo);
    const TipoColuna atual = LeTipo(db, tabela, campo);
    if (atual.tipo.isEmpty() || TemTipo(atual, c.tipoADO) || (c.tipoPosterior && TemTipo(atual, c.tipoPosterior)))
        return;
    const QString coluna = db.NomeSql(campo);
    const bool mostra = !c.silencioso;
    QString valor;
    switch (c.reparo) {
    case Reparo::Nenhum: break;
    case Reparo::Zero: valor = db.LiteralTexto(QStringLiteral("0")); break;
    case Reparo::Nulo: valor = QStringLiteral("NULL"); break;
    case Reparo::Codigo: valor = db.LiteralTexto(QString::number(kCodigoConversao)); break;
    case Reparo::Corta:
        db.ExecutaComando(QStringLiteral("UPDATE %1 SET %2 = left(%2, %3) WHERE char_length(%2) > %3")
                              .arg(tabela, coluna, db.LiteralInteiro(c.corte)),
                          mostra);
        break;
    }
    if (!valor.isEmpty())
        db.ExecutaComando(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE NOT (%4)")
                              .arg(tabela, coluna, valor, Convertivel(coluna, c.tipoADO, atual.Texto())),
                          mostra);
    PassosComum::ConverteAddCopiaTemp(db, tabela, campo, c.tipoADO, mostra, c.naoNulo, QString(), QString(), QString());
}

// Drops an index of that name on that table only (index names are shared by the whole schema
// here), without a message; nothing when there is none.
void RemoveIndiceAntigo(DBFunc& db, const IndiceAntigo& i)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    const RecordsetPtr rs = db.ConsultaRecordset(
                                  QStringLiteral("SELECT ci.relname FROM pg_index x JOIN pg_class ci ON ci.oid = "
                                                 "x.indexrelid JOIN pg_class ct ON ct.oid = x.indrelid "
                                                 "WHERE ct.relname = lower(?) AND lower(ci.relname) = lower(?) "
                                                 "AND ct.relnamespace = to_regnamespace(current_schema())::oid"),
                                  {QString::fromLatin1(i.tabela), QString::fromLatin1(i.indice)}, false)
                                .ValorOuLanca();
    QStringList nomes;
    for (const auto& l : rs->Linhas())
        nomes << l.at(0).toString();
    for (const QString& n : nomes)
        db.ExecutaComando(QStringLiteral("DROP INDEX ") + DBFunc::Identificador(n), false);
}

// The five quality marks of CadApoQua, kept as true/false, become the letters S and N.
void MarcasEmLetras(BancoDados& b, DBFunc& db)
{
    const char* const campos[] = {"Mek", "Aderencia", "Limpeza", "Impacto", "Visual"};
    const bool arquivo = db.TipoBanco == kBancoArquivo;
    QVector<TipoColuna> antes;
    for (const char* c : campos)
        antes << (arquivo ? TipoColuna{} : LeTipo(db, QStringLiteral("CadApoQua"), QString::fromLatin1(c)));
    for (const Conversao& c : Conversoes())
        if (c.passo == 2968)
            Converte(b, db, c);
    const QString s = db.LiteralTexto(QStringLiteral("S")), n = db.LiteralTexto(QStringLiteral("N"));
    for (int i = 0; i < 5; ++i) {
        const QString campo = QString::fromLatin1(campos[i]);
        if (!arquivo && !LeTipo(db, QStringLiteral("CadApoQua"), campo).Texto())
            continue; // the change failed: the letters do not fit
        // a mark that was a BIT column here holds 1 for true, not -1
        const bool eraBit = !arquivo && !antes[i].tipo.isEmpty() && !antes[i].Texto();
        QStringList verdade{db.LiteralTexto(QStringLiteral("-1"))};
        if (eraBit)
            verdade << db.LiteralTexto(QStringLiteral("1"));
        const QString coluna = db.NomeSql(campo);
        db.ExecutaComando(QStringLiteral("UPDATE cadapoqua SET %1 = %2 WHERE %1 IN (%3)")
                              .arg(coluna, s, verdade.join(QStringLiteral(", "))),
                          true);
        db.ExecutaComando(QStringLiteral("UPDATE cadapoqua SET %1 = %2 WHERE %1 = %3")
                              .arg(coluna, n, db.LiteralTexto(QStringLiteral("0"))),
                          true);
    }
}

// One type-change step: its conversion rows, its old indexes, then its changes.
void ConverteNoPasso(BancoDados& b, DBFunc& db, int passo)
{
    for (const LinhaConversao& l : LinhasConversao()) {
        if (l.passo != passo)
            continue;
        QStringList valores;
        for (const QVariant& v : l.valores)
            valores << db.LiteralValor(v);
        // the key is the first column
        InsereSementes(db, QString::fromLatin1(l.tabela), QString::fromLatin1(l.colunas).split(QStringLiteral(", ")),
                       {valores}, 1);
    }
    for (const IndiceAntigo& i : kIndicesAntigos)
        if (i.passo == passo)
            RemoveIndiceAntigo(db, i);
    for (const Conversao& c : Conversoes())
        if (c.passo == passo)
            Converte(b, db, c);
}

} // namespace

void RegistraPassos2728a3352(TabelaPassosComando& t)
{
    for (const BancoRetorno& banco : BancosRetorno())
        t.insert(banco.passo, PassoComando{[&banco](BancoDados&, DBFunc& db) { SemeiaBanco(db, banco); }, false});

    t.insert(2906,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              // the codes are all different: the rows go in one statement
                              int cod = 0;
                              QVector<QStringList> linhas;
                              for (const char* des : kItensCartaCorrecao)
                                  linhas.append({db.LiteralInteiro(++cod), db.LiteralTexto(QString::fromUtf8(des))});
                              InsereSementes(db, QStringLiteral("CadCartCor"), {"Cod", "Des"}, linhas, 1);
                          },
                          false});

    // The type changes, with the conversion rows and the old indexes of their steps.
    QList<int> passos;
    for (const Conversao& c : Conversoes())
        if (c.passo != 2968 && !passos.contains(c.passo))
            passos << c.passo;
    // A type change leaves every table and column in place, so later column steps need not read
    // their tables again; each step reads and writes only the tables its rows name.
    auto tabelas = [](int passo) {
        QStringList r = TabelasDoPasso(Conversoes(), passo);
        for (const QString& x : TabelasDoPasso(LinhasConversao(), passo) + TabelasDoPasso(kIndicesAntigos, passo))
            if (!r.contains(x, Qt::CaseInsensitive))
                r << x;
        return r;
    };
    for (int passo : passos) {
        t.insert(
            passo,
            SoNasTabelas(PassoComando{[passo](BancoDados& b, DBFunc& db) { ConverteNoPasso(b, db, passo); }, false},
                         tabelas(passo)));
    }
    t.insert(2968,
             SoNasTabelas(PassoComando{[](BancoDados& b, DBFunc& db) { MarcasEmLetras(b, db); }, false},
                          {QStringLiteral("CadApoQua")}));

    // Installation 11 takes the line of each time record from its sales-order line. The
    // statement is the old one, in a form no server takes (and before step 2862 creates the
    // table): it fails with its message, as it always did.
    t.insert(
        2776,
        PassoComando{
            [](BancoDados&, DBFunc& db) {
                bool numero = false;
                if (LeParametro(db.Contexto(), QStringLiteral("Empresa"), QStringLiteral("0"))
                            .toString()
                            .trimmed()
                            .toDouble(&numero)
                        != 11
                    || !numero)
                    return;
                db.ExecutaComando(QStringLiteral("update cadapon as a, cadpedven as b set a.linha = b.linha "
                                                 "where a.autopedven = b.auto"),
                                  true);
            },
            false});

    // The file database keys suppliers by code; the server gets its keys elsewhere.
    t.insert(2818,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              if (db.TipoBanco != kBancoArquivo)
                                  return;
                              db.ExecutaComando(
                                  QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS CodFor ON CadFor (Codigo ASC)"),
                                  true);
                          },
                          false});

    t.insert(2971,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              for (const char* campo : {"Alcool", "Cor"})
                                  db.ExecutaComando(QStringLiteral("UPDATE cadapoqua SET %1 = %2 WHERE %1 IS NULL")
                                                        .arg(db.NomeSql(QString::fromLatin1(campo)),
                                                             db.LiteralTexto(QStringLiteral("X"))),
                                                    true);
                          },
                          false});

    // Kit lines belong to an invoice, a sales order or a quote; any other kind goes.
    t.insert(3051,
             PassoComando{[](BancoDados&, DBFunc& db) {
                              db.Delete(QStringLiteral("cadkitven"),
                                        QStringLiteral("tipo <> %1 and tipo <> %2 and tipo <> %3")
                                            .arg(db.LiteralTexto(QStringLiteral("NF")),
                                                 db.LiteralTexto(QStringLiteral("PV")),
                                                 db.LiteralTexto(QStringLiteral("orc"))));
                          },
                          false});
}
