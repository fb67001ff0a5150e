/*
 * Exercises Recordset over small literal tables: cursor movement, criteria parsing, sorting,
 * filtering, bookmarks, and the edit cycle from SetValue or AddNew through Update to a write. The
 * helpers build field lists, turn a raised ErroSistema into its number and read one column through
 * the cursor. For writes, a fake GravadorRecordset keeps a copy of each accepted row and can be
 * switched to refuse, so a test compares what was sent with what the recordset then shows. Cursor
 * position, sort, filter and pending edit live in the same Recordset, so the order of the calls
 * inside a test matters. The closing test checks a large generated table against a separately
 * configured collator.
 */
#include "core/base/ErroSistema.h"
#include "core/dados/Recordset.h"

#include <QCollator>
#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Every field gets the same type, size and other attributes; only the name differs. The rows still
// mix integers, doubles, dates and booleans under these fields, so comparisons in the tests depend
// on the values held, not on the declared type.
QVector<Recordset::Campo> Campos(std::initializer_list<const char*> nomes)
{
    QVector<Recordset::Campo> campos;
    // The names are UTF-8 literals, and fromUtf8 keeps accented ones such as "Descrição" intact.
    for (const char* nome : nomes)
        campos.append({QString::fromUtf8(nome), 202, 50, 0, 0});
    return campos;
}

// The number of the ErroSistema the call raises, 0 when it raises none.
long Erro(const std::function<void()>& chamada)
{
    // Only ErroSistema is turned into a number. Any other exception leaves the helper and fails
    // the test that called it.
    try {
        chamada();
    } catch (const ErroSistema& e) {
        return e.Numero;
    }
    return 0;
}

// Values of one field over the visible rows, from the first; leaves the recordset at EOF.
QVector<int> Coluna(Recordset& rs, const char* campo = "Codigo")
{
    QVector<int> valores;
    // MoveFirst writes a pending edit like any other move, so call this only when such a write is
    // acceptable. A Null would be read as 0 by toInt.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        valores.append(rs.Value(campo).toInt());
    return valores;
}

// isValid() and isNull() are both true for this value, while a default QVariant() is not even
// valid. Code that tested only isValid() would treat the two Nulls differently.
const QVariant kNuloTexto{QMetaType::fromType<QString>()}; // a typed Null, as the SQL driver gives

// Records what the recordset asks to write; when told to, refuses as a constraint would.
class GravadorFalso : public GravadorRecordset {
public:
    // The row is held by value, so later edits in the recordset do not change what was recorded.
    struct Chamada {
        QString tipo;
        QString tabela;
        Linha linha;
    };
    QVector<Chamada> chamadas;
    // Checked at each write, so a test can turn it off again and retry the same pending edit.
    bool falha = false;
    // Starts well above the fixture's ids 1 to 3, so an id given on insertion cannot be mistaken
    // for an existing one.
    int proximoId = 100;

    void GravaAlteracao(const Recordset& rs, const Linha& linha) override { Registra("alteracao", rs, linha); }
    // The returned values replace the new row in the recordset, which is how a generated id
    // becomes visible after Update.
    QVector<QVariant> GravaInclusao(const Recordset& rs, const Linha& linha) override
    {
        // Recording comes first: a refusal throws here, before an id is used up, and the recorded
        // row still has Null where the table would fill in a value.
        Registra("inclusao", rs, linha);
        // The table fills the identity and the default of the last field.
        QVector<QVariant> gravada = linha.atuais;
        gravada[0] = proximoId++;
        // Only a Null is replaced, so a value the caller did set in the last field survives.
        if (gravada.back().isNull())
            gravada.back() = true;
        return gravada;
    }
    void GravaExclusao(const Recordset& rs, const Linha& linha) override { Registra("exclusao", rs, linha); }

private:
    void Registra(const char* tipo, const Recordset& rs, const Linha& linha)
    {
        // Throws before the append, so a refused write leaves no entry and the tests' call counts
        // cover accepted writes only.
        if (falha)
            throw ErroSistema(ErroSistema::DB_E_INTEGRITYVIOLATION, QStringLiteral("recusada"));
        chamadas.append({QString::fromLatin1(tipo), rs.Tabela(), linha});
    }
};

// Three rows of a table behind a writer.
class RecordsetGravavel : public ::testing::Test {
protected:
    RecordsetGravavel() : rs(Campos({"Id", "Nome", "Ativo"}), {{1, "a", true}, {2, "b", false}, {3, "c", true}})
    {
        // Rows passed to the constructor without a source are read-only, as SomenteLeituraEMemoria
        // shows; this call makes the three rows editable.
        rs.DefineFonte(QStringLiteral("Itens"), &gravador);
    }
    // Declared before rs so that it is built first and destroyed last: the recordset works through
    // a plain pointer to it.
    GravadorFalso gravador;
    Recordset rs;
};

} // namespace

TEST(Recordset, CamposPorNomeSemCaixa)
{
    // The first and third names differ only in case, so the value 8 can be reached by ordinal 2
    // but not by name.
    Recordset rs(Campos({"Codigo", "Descrição", "codigo"}), {{7, "Parafuso", 8}});
    EXPECT_EQ(rs.IndiceCampo("Codigo"), 0);
    EXPECT_EQ(rs.IndiceCampo("CODIGO"), 0); // a repeated name finds the first field
    EXPECT_EQ(rs.IndiceCampo("codigo"), 0);
    EXPECT_EQ(rs.IndiceCampo("DESCRIÇÃO"), 1);
    // Accents count even though case does not. IndiceCampo reports a missing name as -1, while
    // Value raises 3265 for it.
    EXPECT_EQ(rs.IndiceCampo("Descricao"), -1);
    EXPECT_EQ(rs.Value("dEsCrIçÃo").toString(), "Parafuso");

    try {
        rs.Value("Nada");
        FAIL() << "campo inexistente não lançou";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 3265);
        EXPECT_EQ(e.Descricao, "Item não encontrado na coleção correspondente ao nome ou ordinal solicitado.");
    }
    // Ordinals run from 0 to 2 here, so 3 is the first one past the end.
    EXPECT_EQ(Erro([&] { rs.Value(3); }), 3265);
    EXPECT_EQ(Erro([&] { rs.Value(-1); }), 3265);
    // These rows are read-only, yet the error is 3265 and not 3251: the field is looked up before
    // the right to write is checked.
    EXPECT_EQ(Erro([&] { rs.SetValue("Nada", 1); }), 3265);
    EXPECT_EQ(Erro([&] { rs.Find("Nada = 1"); }), 3265);
    // Moves off the only row to EOF, where a known field would raise 3021.
    rs.MoveNext();
    EXPECT_EQ(Erro([&] { rs.Value("Nada"); }), 3265); // the name is checked before the row
}

TEST(Recordset, SemLinhaAtualLanca3021)
{
    Recordset vazio(Campos({"Codigo"}), {});
    Recordset rs(Campos({"Codigo"}), {{1}, {2}});
    try {
        vazio.Value("Codigo");
        FAIL() << "recordset vazio não lançou";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 3021);
        EXPECT_EQ(e.Descricao,
                  "BOF ou EOF é verdadeiro, ou o registro atual foi excluído. "
                  "A operação solicitada requer um registro atual.");
    }
    rs.MoveLast();
    rs.MoveNext();
    EXPECT_EQ(Erro([&] { rs.Value(0); }), 3021);
    // This recordset was built with rows and no writer, so it would refuse edits with 3251. At EOF
    // both SetValue and Delete report 3021 instead, which fixes the order of the two checks.
    EXPECT_EQ(Erro([&] { rs.SetValue(0, 5); }), 3021);
    EXPECT_EQ(Erro([&] { rs.Bookmark(); }), 3021);
    EXPECT_EQ(Erro([&] { rs.Delete(); }), 3021);
    // MoveFirst is allowed from EOF; the step back then reaches BOF, the other place without a
    // current row.
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_EQ(Erro([&] { rs.Value("codigo"); }), 3021);
}

TEST(Recordset, NavegacaoNasPontas)
{
    Recordset rs(Campos({"Codigo"}), {{1}, {2}, {3}});
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 1); // built on the first row
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());

    // Stepping off the first row is legal and sets BOF. Only a second step in the same direction
    // raises 3021, and the same holds at EOF.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::adPosBOF);
    EXPECT_EQ(Erro([&] { rs.MovePrevious(); }), 3021);
    // BOF sits just before the first row, so one step forward lands on row 1.
    rs.MoveNext();
    EXPECT_EQ(rs.Value(0).toInt(), 1);

    rs.MoveLast();
    EXPECT_EQ(rs.Value(0).toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::adPosEOF);
    EXPECT_EQ(Erro([&] { rs.MoveNext(); }), 3021);
    // Even a move of zero rows needs a starting point other than EOF.
    EXPECT_EQ(Erro([&] { rs.Move(0); }), 3021);

    // EOF counts as position 4 in a set of three, so 4 - 2 gives row 2.
    rs.Move(-2); // from EOF
    EXPECT_EQ(rs.Value(0).toInt(), 2);
    // A jump past either end stops at EOF or BOF without an error, however far it overshoots.
    rs.Move(10);
    EXPECT_TRUE(rs.Eof());
    rs.Move(-10);
    EXPECT_TRUE(rs.Bof());
    rs.SetAbsolutePosition(3);
    EXPECT_EQ(rs.Value(0).toInt(), 3);
    // Valid positions are 1 to RecordCount. Unlike Move, an out-of-range value is refused, and the
    // cursor stays on row 3.
    EXPECT_EQ(Erro([&] { rs.SetAbsolutePosition(4); }), 3001);
    EXPECT_EQ(Erro([&] { rs.SetAbsolutePosition(0); }), 3001);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
}

TEST(Recordset, VazioTemBofEEof)
{
    Recordset rs(Campos({"Codigo"}), {});
    // BOF and EOF are both true only when no row is visible; the step name in each message tells
    // which call broke that.
    auto confere = [&](const char* passo) {
        EXPECT_TRUE(rs.Bof()) << passo;
        EXPECT_TRUE(rs.Eof()) << passo;
        EXPECT_EQ(rs.RecordCount(), 0) << passo;
    };
    confere("construção");
    rs.MoveFirst();
    confere("MoveFirst");
    rs.MoveLast();
    confere("MoveLast");
    // Relative moves raise on an empty set, while MoveFirst and MoveLast above are accepted.
    EXPECT_EQ(Erro([&] { rs.MoveNext(); }), 3021);
    EXPECT_EQ(Erro([&] { rs.MovePrevious(); }), 3021);
    // Find is quiet on an empty set, although in a filled one a forward search from EOF raises
    // 3021.
    rs.Find("Codigo = 1");
    confere("Find");
    rs.Find("Codigo = 1", 0, Recordset::adSearchBackward);
    confere("Find para trás");
    rs.SetSort("Codigo DESC");
    rs.SetFilter("Codigo > 0");
    confere("Sort e Filter");
}

TEST(Recordset, FindCriterios)
{
    // Rows 2 and 3 share a date but differ in time, row 5 has no date, and Obs is Null in row 2 as
    // an invalid variant and in row 4 as a typed one. The expected codes depend on these details.
    QVector<Recordset::Campo> campos = Campos({"Codigo", "Nome", "Preco", "Data", "Quando", "Obs"});
    Recordset rs(campos,
                 {
                     {1, "Ana", 1.0, QDate(2024, 3, 1), QDateTime({2024, 3, 1}, {8, 0}), "x"},
                     {2, "bruno", 1.5, QDate(2024, 3, 5), QDateTime({2024, 3, 5}, {10, 30}), QVariant()},
                     {3, "D'Ávila", 2.25, QDate(2024, 3, 5), QDateTime({2024, 3, 5}, {0, 0}), "y"},
                     {4, "Item_1", 10.0, QDate(2024, 4, 10), QDateTime({2024, 4, 10}, {23, 59, 59}), kNuloTexto},
                     {5, "Item11", 2.0, QVariant(), QDateTime({2024, 5, 1}, {12, 0}), "z"},
                 });
    // Forward from the first row; 0 is EOF.
    const struct {
        const char* criterio;
        // Code of the first match in reading order. For "Preco > 2.1" the values 1.0 and 1.5 fail
        // and 2.25 matches, giving 3, although row 4 matches as well.
        int codigo;
        // clang-format off
    } casos[] = {
        {"Codigo = 3", 3},
        {"codigo >= 4", 4},
        {"CODIGO<>1", 2},
        {"Codigo = '3'", 3}, // a text literal against numbers compares as a number
        {"Nome = 'BRUNO'", 2},
        {"Nome = 'd''ávila'", 3},
        {"Nome = 'D''Avila'", 0}, // case is ignored, accents are not
        {"Nome > 'C'", 3},        // "bruno" sorts before "C" without regard to case
        {"[Nome] = 'Ana'", 1},
        {"Preco = 1.5", 2},
        {"Preco > 2.1", 3},
        {"Preco >= 1E1", 4},
        {"Preco < -1", 0},
        {"Data = #2024-03-05#", 2},
        {"Data = #03/05/2024#", 2}, // month first
        {"Data > #2024-03-05#", 4},
        {"Quando = #2024-03-05 10:30#", 2},
        {"Quando = #2024-03-05#", 3}, // a date alone is midnight
        {"Quando >= #04/10/2024 23:59:59#", 4},
        {"Obs = Null", 2},
        {"Obs <> Null", 1},
        {"Data = NULL", 5},
        {"Obs <> 'x'", 3}, // Null matches no comparison
        {"Nome LIKE 'b*'", 2},
        {"Nome LIKE '%VILA'", 3},
        {"Nome like '*RUN*'", 2},
        {"Nome LIKE 'Item_*'", 4}, // "_" is a plain character
        {"Nome LIKE 'Item?1'", 0},
        {"Nome LIKE 'item11'", 5},
    };
    // clang-format on
    for (const auto& caso : casos) {
        // Find starts at the current row and a miss leaves the cursor at EOF, so each case has to
        // go back to the start.
        rs.MoveFirst();
        rs.Find(caso.criterio);
        if (caso.codigo == 0)
            EXPECT_TRUE(rs.Eof()) << caso.criterio;
        else
            EXPECT_EQ(rs.Eof() ? 0 : rs.Value("Codigo").toInt(), caso.codigo) << caso.criterio;
    }

    // Find takes one comparison only: AND and parentheses, valid in a filter, are refused here.
    // Decimals need a point, and a wildcard in the middle of a LIKE pattern is an error.
    for (const char* invalido : {"Codigo", "Codigo =", "Codigo == 3", "Codigo = 3 3", "Nome = 'abc", "Preco = 1,5",
                                 "Data = #2024-13-40#", "Data = #2024-03-05", "Nome LIKE 'a*b'", "Nome LIKE 5",
                                 "Obs > Null", "Codigo = 1 AND Nome = 'x'", "(Codigo = 1)", "= 3", "Codigo = abc"}) {
        // Position 2 is neither the first row nor an end, so the check below shows that a
        // criterion that does not parse leaves the cursor alone.
        rs.SetAbsolutePosition(2);
        EXPECT_EQ(Erro([&] { rs.Find(invalido); }), 3001) << invalido;
        EXPECT_EQ(rs.AbsolutePosition(), 2) << invalido;
    }
}

TEST(Recordset, FindDirecaoESalto)
{
    Recordset rs(Campos({"Codigo", "Grupo"}), {{1, "A"}, {2, "B"}, {3, "A"}, {4, "B"}, {5, "A"}, {6, "B"}});
    const QString a = QStringLiteral("Grupo = 'A'"), b = QStringLiteral("Grupo = 'B'");

    rs.Find(a); // the current row counts
    EXPECT_EQ(rs.Value("Codigo").toInt(), 1);
    QVector<int> achados;
    // The skip of 1 steps past the row just found; without it Find would return the same row
    // forever. From row 1 it finds 3, then 5, and from 6 runs to EOF.
    for (rs.Find(a, 1); !rs.Eof(); rs.Find(a, 1))
        achados.append(rs.Value("Codigo").toInt());
    EXPECT_EQ(achados, QVector<int>({3, 5}));
    EXPECT_EQ(Erro([&] { rs.Find(a); }), 3021); // forward from EOF

    achados.clear();
    // The first call skips nothing because EOF is not a row. Later calls skip the current match,
    // and the loop ends at BOF, where another backward search raises.
    for (rs.Find(b, 0, Recordset::adSearchBackward); !rs.Bof(); rs.Find(b, 1, Recordset::adSearchBackward))
        achados.append(rs.Value("Codigo").toInt());
    EXPECT_EQ(achados, QVector<int>({6, 4, 2})); // backward from EOF starts at the last row
    EXPECT_EQ(Erro([&] { rs.Find(b, 0, Recordset::adSearchBackward); }), 3021);

    rs.Find(b); // forward from BOF starts at the first row
    EXPECT_EQ(rs.Value("Codigo").toInt(), 2);
    // Skipping 3 from row 2 starts the search at row 5, which is in group A, so the match is row
    // 6.
    rs.Find(b, 3);
    EXPECT_EQ(rs.Value("Codigo").toInt(), 6);
    rs.MoveFirst();
    // A skip beyond the last row ends at EOF as a plain miss, with no error.
    rs.Find(a, 10);
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    // Starts one row back from 6, at row 5; that is group A, so the search goes on to 4.
    rs.Find(b, 1, Recordset::adSearchBackward);
    EXPECT_EQ(rs.Value("Codigo").toInt(), 4);
}

TEST(Recordset, SortMultiChave)
{
    // Names mix case and accents to test collation: Éder, Edson and eduardo sort by their third
    // letter or later, not by the accent. Rows 2 and 5 hold the two kinds of Null, which must tie
    // in Valor.
    Recordset rs(Campos({"Codigo", "Nome", "Valor"}),
                 {
                     {1, "Zé", 5},
                     {2, "ana", QVariant()},
                     {3, "Ávila", 2},
                     {4, "Bruno", 7},
                     {5, "Éder", QVariant(QMetaType::fromType<int>())},
                     {6, "bruno", 3},
                     {7, "Edson", 2},
                     {8, "eduardo", 1},
                 });
    const struct {
        const char* ordem;
        // Ties fall to the next key, then to reading order. With "Valor DESC, Nome" the two rows
        // of value 2 come out as Ávila (3) before Edson (7), and the Nulls go last as ana (2),
        // Éder (5).
        QVector<int> codigos;
        // clang-format off
    } casos[] = {
        {"Nome", {2, 3, 4, 6, 5, 7, 8, 1}}, // "Bruno" and "bruno" tie and keep the order of reading
        {"Nome DESC", {1, 8, 7, 5, 4, 6, 3, 2}},
        {"Valor", {2, 5, 8, 3, 7, 6, 1, 4}}, // Null first
        {"Valor DESC, Nome", {4, 1, 6, 3, 7, 8, 2, 5}},
        {"valor asc,NOME desc", {5, 2, 8, 7, 3, 6, 1, 4}},
        {"[Valor] DESC , Codigo DESC", {4, 1, 6, 7, 3, 8, 5, 2}},
        {"", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // clang-format on
    for (const auto& caso : casos) {
        // Leaves the first row on purpose, so that position 1 afterwards proves that SetSort moved
        // the cursor.
        rs.MoveLast();
        rs.SetSort(caso.ordem);
        EXPECT_EQ(rs.Sort(), caso.ordem);
        EXPECT_EQ(rs.AbsolutePosition(), 1) << caso.ordem;
        EXPECT_EQ(Coluna(rs), caso.codigos) << caso.ordem;
    }

    rs.SetSort("Nome");
    // An unknown field gives 3265 and bad syntax 3001. In both cases the previous order stays in
    // force, as the checks after the loop confirm.
    EXPECT_EQ(Erro([&] { rs.SetSort("Nada"); }), 3265);
    for (const char* invalido : {"Nome XYZ", "Nome,,Valor", "Nome,", "Nome DESC ASC"})
        EXPECT_EQ(Erro([&] { rs.SetSort(invalido); }), 3001) << invalido;
    EXPECT_EQ(rs.Sort(), "Nome");
    EXPECT_EQ(Coluna(rs).front(), 2);
    EXPECT_EQ(rs.Linhas().front().front().toInt(), 1); // the rows stay in reading order
}

TEST(Recordset, FilterComOuEParenteses)
{
    Recordset rs(Campos({"Codigo", "Grupo", "Valor", "Nome"}),
                 {
                     {1, "A", 1, "casa"},
                     {2, "A", 6, "bola"},
                     {3, "B", 9, "mesa"},
                     {4, "B", 2, "carro"},
                     {5, "C", 7, "faca"},
                     {6, "A", QVariant(), "dado"},
                 });
    const struct {
        const char* filtro;
        // In the case without parentheses, group A gives rows 1, 2 and 6 whatever their value, and
        // group B adds only row 3 with its 9. With parentheses the value test covers both groups,
        // leaving 2 and 3, and the Null of row 6 matches nothing.
        QVector<int> codigos;
        // clang-format off
    } casos[] = {
        {"Grupo = 'A' AND Valor > 1", {2}},
        {"Grupo = 'A' OR Grupo = 'B' AND Valor > 5", {1, 2, 3, 6}}, // AND binds tighter
        {"(Grupo = 'A' OR Grupo = 'B') AND Valor > 5", {2, 3}},
        {"Valor = Null", {6}},
        {"Nome LIKE '*a*' AND (Valor < 2 OR Valor > 8)", {1, 3}},
        {"grupo = 'a' and valor <> null", {1, 2}},
        {"((Grupo = 'C'))", {5}},
        {"Grupo = 'Z'", {}},
        {"", {1, 2, 3, 4, 5, 6}},
    };
    // clang-format on
    for (const auto& caso : casos) {
        // Also runs right after the filter that matches nothing, so it relies on MoveLast
        // accepting an empty set.
        rs.MoveLast();
        rs.SetFilter(caso.filtro);
        EXPECT_EQ(rs.RecordCount(), caso.codigos.size()) << caso.filtro;
        // Kept apart because front() needs a non-empty list and Value would raise 3021 without a
        // row.
        if (caso.codigos.isEmpty()) {
            EXPECT_TRUE(rs.Bof() && rs.Eof()) << caso.filtro;
        } else {
            EXPECT_EQ(rs.AbsolutePosition(), 1) << caso.filtro;
            EXPECT_EQ(rs.Value("Codigo").toInt(), caso.codigos.front()) << caso.filtro;
        }
        EXPECT_EQ(Coluna(rs), caso.codigos) << caso.filtro;
        EXPECT_EQ(rs.Linhas().size(), 6) << caso.filtro; // hidden rows stay in Linhas
    }

    rs.SetFilter("Grupo = 'A'");
    rs.SetSort("Valor DESC"); // the sort keeps the filter
    // Group A holds the values 1, 6 and Null, so descending order is 6, 1, Null: rows 2, 1, 6.
    EXPECT_EQ(Coluna(rs), QVector<int>({2, 1, 6}));
    for (const char* invalido :
         {"Grupo = 'A' AND", "(Grupo = 'A'", "Grupo = 'A')", "Grupo = 'A' Valor = 1", "Grupo = 'A' OR", "()"})
        EXPECT_EQ(Erro([&] { rs.SetFilter(invalido); }), 3001) << invalido;
    EXPECT_EQ(rs.Filter(), "Grupo = 'A'"); // a bad filter leaves the one in force
    EXPECT_EQ(rs.RecordCount(), 3);
}

TEST(Recordset, BookmarkAtravessaSortEFilter)
{
    Recordset rs(Campos({"Codigo", "Grupo", "Valor"}),
                 {{1, "A", 1}, {2, "A", 6}, {3, "B", 9}, {4, "B", 2}, {5, "C", 7}});
    // Both bookmarks are taken before any sort or filter, so finding them later shows that they
    // name the row and not its position.
    rs.SetAbsolutePosition(2);
    const QVariant marca2 = rs.Bookmark();
    rs.SetAbsolutePosition(4);
    const QVariant marca4 = rs.Bookmark();
    EXPECT_NE(marca2, marca4);

    rs.SetSort("Valor DESC");
    rs.SetFilter("Valor > 5");
    rs.SetBookmark(marca2);
    EXPECT_EQ(rs.Value("Codigo").toInt(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 3); // 9, 7, 6
    EXPECT_EQ(rs.Bookmark(), marca2);

    EXPECT_EQ(Erro([&] { rs.SetBookmark(marca4); }), 3001); // hidden by the filter
    // The refused bookmark leaves the cursor on the row it was on.
    EXPECT_EQ(rs.Value("Codigo").toInt(), 2);

    rs.SetFilter("");
    rs.SetSort("");
    rs.SetBookmark(marca4);
    EXPECT_EQ(rs.Value("Codigo").toInt(), 4);
    GravadorFalso gravador;
    // The recordset was built with rows and is read-only until it gets a writer; Delete below
    // needs this.
    rs.DefineFonte(QStringLiteral("Itens"), &gravador);
    rs.Delete();
    rs.MoveFirst();
    EXPECT_EQ(Erro([&] { rs.SetBookmark(marca4); }), 3001); // deleted
    EXPECT_EQ(Erro([&] { rs.SetBookmark(QStringLiteral("x")); }), 3001);
    EXPECT_EQ(rs.Value("Codigo").toInt(), 1);
}

TEST_F(RecordsetGravavel, EdicaoGravaOriginaisEAlterados)
{
    rs.SetValue("ativo", false);
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditInProgress);
    EXPECT_EQ(rs.Value("Ativo"), QVariant(false));
    EXPECT_TRUE(gravador.chamadas.isEmpty()); // nothing goes out before Update

    rs.Update();
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditNone);
    ASSERT_EQ(gravador.chamadas.size(), 1);
    // The reference points into the vector and may dangle once another call is appended, so it is
    // used only before the next Update.
    const auto& primeira = gravador.chamadas[0];
    EXPECT_EQ(primeira.tipo, "alteracao");
    EXPECT_EQ(primeira.tabela, "Itens");
    EXPECT_EQ(primeira.linha.originais, QVector<QVariant>({1, "a", true}));
    EXPECT_EQ(primeira.linha.atuais, QVector<QVariant>({1, "a", false}));
    EXPECT_EQ(primeira.linha.alterados, QVector<bool>({false, false, true}));

    // Two assignments before Update go out as one write with the last value; "x" never reaches the
    // writer.
    rs.SetValue(1, "x");
    rs.SetValue(1, "y");
    rs.Update();
    ASSERT_EQ(gravador.chamadas.size(), 2);
    EXPECT_EQ(gravador.chamadas[1].linha.originais, QVector<QVariant>({1, "a", false})); // as last written
    EXPECT_EQ(gravador.chamadas[1].linha.atuais, QVector<QVariant>({1, "y", false}));
    EXPECT_EQ(gravador.chamadas[1].linha.alterados, QVector<bool>({false, true, false}));

    rs.Update(); // nothing pending
    EXPECT_EQ(gravador.chamadas.size(), 2);
    // A cancelled edit must leave nothing behind for the next move to write, which MoveNext below
    // confirms.
    rs.SetValue("Nome", "descartado");
    rs.CancelUpdate();
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditNone);
    EXPECT_EQ(rs.Value("Nome").toString(), "y");
    rs.MoveNext();
    EXPECT_EQ(gravador.chamadas.size(), 2);
    EXPECT_EQ(rs.Linhas()[0], QVector<QVariant>({1, "y", false}));
}

TEST_F(RecordsetGravavel, GravadorQueFalhaMantemEdicao)
{
    rs.SetValue("Nome", "novo");
    gravador.falha = true;
    EXPECT_EQ(Erro([&] { rs.Update(); }), ErroSistema::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditInProgress);
    EXPECT_EQ(rs.Value("Nome").toString(), "novo");
    // A move writes the pending edit before it leaves the row, so the writer's refusal comes out
    // of MoveNext.
    EXPECT_EQ(Erro([&] { rs.MoveNext(); }), ErroSistema::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(rs.AbsolutePosition(), 1); // the move did not happen
    // Pending values are kept apart from the stored rows: Value shows "novo" while Linhas still
    // has "a" until a write succeeds.
    EXPECT_EQ(rs.Linhas()[0][1].toString(), "a");

    gravador.falha = false;
    rs.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    // The two refused attempts were not recorded; this entry is the retry made by MoveNext.
    ASSERT_EQ(gravador.chamadas.size(), 1);
    EXPECT_EQ(gravador.chamadas[0].linha.atuais[1].toString(), "novo");

    rs.AddNew();
    rs.SetValue("Nome", "d");
    gravador.falha = true;
    EXPECT_NE(Erro([&] { rs.Update(); }), 0);
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditAdd);
    // The unsaved row already counts, so three rows become four until CancelUpdate removes it.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.Value("Nome").toString(), "d");
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 2); // back where AddNew was called

    // The writer is still refusing, so the row must stay, both counted and current.
    EXPECT_NE(Erro([&] { rs.Delete(); }), 0);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value("Nome").toString(), "b");
}

TEST_F(RecordsetGravavel, MoverGravaEdicaoPendente)
{
    const struct {
        const char* acao;
        // One signature serves all the actions; the bookmark argument is used only by the Bookmark
        // entry.
        std::function<void(Recordset&, const QVariant&)> executa;
        // clang-format off
    } acoes[] = {
        {"MoveNext", [](Recordset& r, const QVariant&) { r.MoveNext(); }},
        {"MovePrevious", [](Recordset& r, const QVariant&) { r.MovePrevious(); }},
        {"MoveFirst", [](Recordset& r, const QVariant&) { r.MoveFirst(); }},
        {"MoveLast", [](Recordset& r, const QVariant&) { r.MoveLast(); }},
        {"Move", [](Recordset& r, const QVariant&) { r.Move(-1); }},
        {"AbsolutePosition", [](Recordset& r, const QVariant&) { r.SetAbsolutePosition(3); }},
        {"Bookmark", [](Recordset& r, const QVariant& marca) { r.SetBookmark(marca); }},
        {"Find", [](Recordset& r, const QVariant&) { r.Find("Id = 3"); }},
        {"Sort", [](Recordset& r, const QVariant&) { r.SetSort("Nome DESC"); }},
        {"Filter", [](Recordset& r, const QVariant&) { r.SetFilter("Id > 0"); }},
        {"AddNew", [](Recordset& r, const QVariant&) { r.AddNew(); }},
    };
    // clang-format on
    rs.MoveFirst();
    // Taken on row 1 while the cases edit row 2, so SetBookmark really moves.
    const QVariant marca = rs.Bookmark();
    for (const auto& acao : acoes) {
        gravador.chamadas.clear();
        // Drops any pending edit before SetSort, which would otherwise write it. Clearing the sort
        // then makes position 2 the row with Id 2 again.
        rs.CancelUpdate();
        rs.SetSort("");
        rs.SetAbsolutePosition(2);
        // Each action writes its own name, so the recorded value shows which one caused the write.
        rs.SetValue("Nome", acao.acao);
        acao.executa(rs, marca);
        // Exactly one write, for AddNew too: it sends the edit of the old row, while the new row
        // stays pending.
        ASSERT_EQ(gravador.chamadas.size(), 1) << acao.acao;
        EXPECT_EQ(gravador.chamadas[0].tipo, "alteracao") << acao.acao;
        EXPECT_EQ(gravador.chamadas[0].linha.originais[0].toInt(), 2) << acao.acao;
        EXPECT_EQ(gravador.chamadas[0].linha.atuais[1].toString(), acao.acao) << acao.acao;
    }
}

TEST_F(RecordsetGravavel, AddNewGravaInclusao)
{
    // Leaves one row visible. The new row has a Null Id that does not match, yet it makes the
    // count 2.
    rs.SetFilter("Id = 1");
    rs.AddNew();
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditAdd);
    EXPECT_EQ(rs.RecordCount(), 2); // the new row shows at the end whatever the filter
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    for (int i = 0; i < rs.FieldCount(); ++i)
        EXPECT_TRUE(rs.Value(i).isNull()) << i;
    rs.SetValue("Nome", "novo");
    rs.Update();

    ASSERT_EQ(gravador.chamadas.size(), 1);
    const auto& inclusao = gravador.chamadas[0];
    EXPECT_EQ(inclusao.tipo, "inclusao");
    // An insertion has no earlier values, so this list is empty instead of filled with Nulls.
    EXPECT_TRUE(inclusao.linha.originais.isEmpty());
    // Unset fields go to the writer as Null with their changed flag off, which lets it tell them
    // from assigned ones.
    EXPECT_EQ(inclusao.linha.atuais, QVector<QVariant>({QVariant(), "novo", QVariant()}));
    EXPECT_EQ(inclusao.linha.alterados, QVector<bool>({false, true, false}));
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditNone);
    EXPECT_EQ(rs.Value("Id").toInt(), 100); // the row as the table stored it
    EXPECT_EQ(rs.Value("Ativo"), QVariant(true));
    // Three original rows plus the new one; the filter in force does not affect this count.
    EXPECT_EQ(rs.Linhas().size(), 4);
    EXPECT_EQ(rs.Linhas().back(), QVector<QVariant>({100, "novo", true}));

    const QVariant marca = rs.Bookmark();
    rs.SetFilter("");
    rs.SetSort("Nome DESC");
    rs.SetBookmark(marca);
    // "novo" comes before c, b and a in descending order, so the bookmark leads to position 1.
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.SetValue("Ativo", false);
    rs.Update();
    ASSERT_EQ(gravador.chamadas.size(), 2);
    // The originals of this later edit are the values the writer returned, including the id 100
    // and the filled-in true, not the ones sent on insertion.
    EXPECT_EQ(gravador.chamadas[1].linha.originais, QVector<QVariant>({100, "novo", true}));

    rs.SetAbsolutePosition(3);
    rs.AddNew();
    rs.SetValue("Nome", "desistiu");
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_EQ(rs.Linhas().size(), 4);
    EXPECT_EQ(gravador.chamadas.size(), 2);
    rs.MoveLast();
    // No field is set, and the move still writes the row: AddNew alone is enough to make an
    // insertion pending.
    rs.AddNew();
    rs.MoveFirst(); // moving off a new row writes it
    EXPECT_EQ(gravador.chamadas.size(), 3);
    EXPECT_EQ(gravador.chamadas[2].tipo, "inclusao");
}

TEST_F(RecordsetGravavel, DeleteFicaNoRegistroExcluido)
{
    rs.SetAbsolutePosition(2);
    rs.Delete();
    ASSERT_EQ(gravador.chamadas.size(), 1);
    EXPECT_EQ(gravador.chamadas[0].tipo, "exclusao");
    EXPECT_EQ(gravador.chamadas[0].linha.originais, QVector<QVariant>({2, "b", false}));
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(Erro([&] { rs.Value("Nome"); }), 3021);
    EXPECT_EQ(Erro([&] { rs.Bookmark(); }), 3021);
    EXPECT_EQ(Erro([&] { rs.Delete(); }), 3021);
    // After a deletion the cursor stays on the removed row: there is no current record, yet
    // neither end has been reached.
    EXPECT_FALSE(rs.Bof());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), Recordset::adPosUnknown);
    // Goes to the row that followed the deleted one, so Id 3 is not skipped.
    rs.MoveNext();
    EXPECT_EQ(rs.Value("Id").toInt(), 3);
    ASSERT_EQ(rs.Linhas().size(), 2);
    EXPECT_EQ(rs.Linhas()[1][0].toInt(), 3);

    rs.MoveFirst();
    rs.SetValue("Nome", "pendente");
    rs.Delete(); // the pending edit goes with its row
    ASSERT_EQ(gravador.chamadas.size(), 2);
    EXPECT_EQ(gravador.chamadas[1].tipo, "exclusao");
    // The deletion carries the stored "a", not the abandoned "pendente", and no update was sent
    // before it.
    EXPECT_EQ(gravador.chamadas[1].linha.originais, QVector<QVariant>({1, "a", true}));
    EXPECT_EQ(rs.EditModeAtual(), Recordset::adEditNone);
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());

    rs.MoveLast();
    rs.Delete(); // the last row: the next move reaches EOF
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Linhas().isEmpty());
}

TEST_F(RecordsetGravavel, ExcluiTodasNoLacoDoEof)
{
    rs.SetSort("Nome DESC");
    rs.SetFilter("Ativo = True");
    int voltas = 0;
    // The limit of 10 turns a loop that never reaches EOF into a failed count instead of a hang.
    for (rs.MoveFirst(); !rs.Eof() && voltas < 10; ++voltas) {
        rs.Delete();
        rs.MoveNext();
    }
    // The filter shows Ids 3 and 1, in that order. Each Delete followed by MoveNext must use up
    // exactly one of them.
    EXPECT_EQ(voltas, 2);
    EXPECT_EQ(gravador.chamadas.size(), 2);
    rs.SetFilter("");
    EXPECT_EQ(Coluna(rs, "Id"), QVector<int>({2}));
}

TEST(Recordset, SomenteLeituraEMemoria)
{
    Recordset lido(Campos({"Id", "Nome"}), {{1, "a"}});
    // Built with rows and without a source, so it is read-only. An empty one without a source,
    // like memoria below, accepts changes.
    EXPECT_FALSE(lido.Atualizavel());
    EXPECT_EQ(Erro([&] { lido.SetValue("Nome", "b"); }), 3251);
    EXPECT_EQ(Erro([&] { lido.AddNew(); }), 3251);
    EXPECT_EQ(Erro([&] { lido.Delete(); }), 3251);
    EXPECT_EQ(lido.Value("Nome").toString(), "a");
    EXPECT_EQ(lido.RecordCount(), 1);

    Recordset daTabela(Campos({"Id"}), {});
    // Naming a table without giving a writer makes even an empty recordset read-only.
    daTabela.DefineFonte(QStringLiteral("Itens"), nullptr);
    EXPECT_EQ(Erro([&] { daTabela.AddNew(); }), 3251);

    // Scratch recordset built in memory: everything changes memory only.
    Recordset memoria(Campos({"Id", "Nome"}), {});
    for (int i = 1; i <= 3; ++i) {
        // From the second pass on, this also writes the row added in the pass before.
        memoria.AddNew();
        memoria.SetValue("Id", i);
        // 'd' - i gives c, b and a for Ids 1, 2 and 3, so names run opposite to ids.
        memoria.SetValue("Nome", QString(QChar(u'd' - i)));
    }
    memoria.MoveFirst(); // writes the third row
    EXPECT_EQ(memoria.RecordCount(), 3);
    memoria.SetValue("Nome", "z");
    memoria.Update();
    memoria.SetSort("Nome");
    // After the edit the names are z, b and a for Ids 1, 2 and 3, so ascending order gives 3, 2,
    // 1.
    EXPECT_EQ(Coluna(memoria, "Id"), QVector<int>({3, 2, 1}));
    memoria.MoveFirst();
    memoria.Find("Id = 3");
    memoria.Delete();
    EXPECT_EQ(memoria.Linhas(), QVector<QVector<QVariant>>({{1, "z"}, {2, "b"}}));
}

TEST(Recordset, CemMilLinhas)
{
    constexpr int n = 100000;
    // The fixed seed repeats the same number sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 aleatorio(42);
    const QStringList prefixos = {"Éder", "ana", "Ávila", "bruno", "Zé", "carla", "Çedilha"};
    QVector<QVector<QVariant>> linhas;
    linhas.reserve(n);
    // Seven prefixes with 1000 suffixes allow at most 7000 names for 100000 rows, so many rows tie
    // on Nome and the second key gets tested.
    for (int i = 0; i < n; ++i)
        linhas.append(QVector<QVariant>{
            i, QString(prefixos[int(aleatorio() % prefixos.size())] + QString::number(aleatorio() % 1000)),
            double(aleatorio() % 5000) / 10});

    // How long this takes is measured by bench_dbfunc, not here.
    Recordset rs(Campos({"Codigo", "Nome", "Valor"}), std::move(linhas));
    rs.SetSort("Nome DESC, Valor");

    // Equal names must be judged by the rules the sort uses: Brazilian Portuguese, ignoring case.
    // A plain string comparison would report false failures.
    QCollator colador(QLocale(QLocale::Portuguese, QLocale::Brazil));
    colador.setCaseSensitivity(Qt::CaseInsensitive);
    QString nomeAnterior;
    double valorAnterior = 0;
    int contadas = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++contadas) {
        const QString nome = rs.Value("nome").toString();
        const double valor = rs.Value(2).toDouble();
        if (contadas > 0) {
            // Nome is descending, so the previous name must compare greater or equal. Only when
            // they tie must Valor not decrease.
            const int c = colador.compare(nomeAnterior, nome);
            ASSERT_GE(c, 0) << contadas;
            if (c == 0) {
                ASSERT_LE(valorAnterior, valor) << contadas;
            }
        }
        nomeAnterior = nome;
        valorAnterior = valor;
    }
    EXPECT_EQ(contadas, n);

    // Values run from 0 to 499.9 in steps of 0.1, so the second condition lets in just the top
    // five of them.
    rs.SetFilter("Nome LIKE 'ana*' OR Valor >= 499.5");
    rs.MoveLast();
    rs.Find("Valor = 499.9", 0, Recordset::adSearchBackward);
    EXPECT_GT(rs.RecordCount(), 0);
    // Stops the test if nothing was found, because reading Valor at BOF would raise 3021.
    ASSERT_FALSE(rs.Eof() || rs.Bof());
    EXPECT_DOUBLE_EQ(rs.Value("Valor").toDouble(), 499.9);
}
