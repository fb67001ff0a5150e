// The composition of a compound material through its form on the real server: the 100 % limit on
// insert, on a grid edit and against another workstation.
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/produtos/FrmCadCompMP.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QThread>

#include <atomic>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Drives the compound form on a real database and checks each step three ways: the message shown,
// the grid text and the rows stored in CadKit. A test opens the form and picks the compound in
// CtrlMPOri before it inserts or edits, because the grid and the room left up to 100 belong to
// that compound. Rows can be seeded straight into CadKit, which skips the form's limit, and must
// be there before the compound is picked. The last test adds a second connection on its own thread
// to make two inserts compete for the same compound.
class Composicao : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // CadKit names products by their code, so it is emptied before CadPro.
        Sql("DELETE FROM CadKit; DELETE FROM CadProUn; DELETE FROM CadPro");
        // Type 8 products are accepted as compounds and type 1 as raw materials; X4 has type 4 so
        // that the material lookup has something to refuse. C2 gets no rows here, which gives a
        // second compound with an empty grid.
        Sql("INSERT INTO CadPro (Codigo, Descricao, TipoProduto) VALUES ('C1', 'COMPOSTO PP CINZA', 8), "
            "('C2', 'COMPOSTO ABS PRETO', 8), ('B1', 'POLIPROPILENO', 1), ('B2', 'PIGMENTO CINZA', 1), "
            "('B3', 'CARGA MINERAL', 1), ('X4', 'EMBALAGEM', 4)");
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadCompMP", {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    void Kit(const QString& composto, const QString& base, double quant)
    {
        db->ExecutaInstrucao("INSERT INTO CadKit (Produto, ProdutoBase, Quant) VALUES (?, ?, ?)",
                             {composto, base, quant});
    }
    // Checks nothing itself: the caller reads the messages afterwards, so several inserts in a row
    // can share one check.
    static void Insere(TelaTeste& tela, const QString& base, const QString& percentual)
    {
        tela.Controle<CtrlText>("CtrlMP").setCodigo(base);
        tela.Digita("Text_0", percentual);
        tela.Clica("CmdInserir");
    }
    // Reads the display text in grid order, so a comparison covers the row order and the regional
    // format, such as "12,5", as well as the values.
    static QStringList Linhas(TelaTeste& tela)
    {
        const QAbstractItemModel* m = tela.Controle<QTableView>("DBGrid1").model();
        QStringList l;
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, 0).data().toString() + " " + m->index(i, 1).data().toString();
        return l;
    }
    // The sum over no rows is null in SQL; coalesce makes it 0 for a compound without a
    // composition.
    double Total(const QString& composto)
    {
        return Valor("SELECT coalesce(sum(Quant), 0) FROM CadKit WHERE Produto = ?", {composto}).toDouble();
    }
};

TEST_F(Composicao, InsercaoNaoPassaDeCem)
{
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Composição da Matéria Prima");
    // Each missing piece in turn.
    tela.Clica("CmdInserir");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário definir uma Matéria Prima Original."});
    auto& composto = tela.Controle<CtrlText>("CtrlMPOri");
    composto.setCodigo("B1");
    EXPECT_EQ(composto.Codigo(), "") << "a base material is not a compound";
    composto.setCodigo("C1");
    tela.Clica("CmdInserir");
    // Reading the messages also uses them up: the refusal from the first click is not in this
    // list.
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"É necessário definir uma Matéria Prima para poder inserir na composição."});
    tela.Controle<CtrlText>("CtrlMP").setCodigo("X4");
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlMP").Codigo(), "") << "only raw materials of type 1";
    for (const char* invalido : {"", "abc"}) {
        Insere(tela, "B1", invalido);
        EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário definir um Percentual."}) << invalido;
        EXPECT_EQ(tela.Foco(), "Text_0");
    }

    // The cases run in order on one compound and build on each other. 60 + 30 leaves 10, so 15 and
    // 10,01 are refused, 10 fits exactly, and at 100 even 0,5 is refused with "maior que 0". The
    // number in the message is the room left, not the total.
    struct Caso {
        const char* base;
        const char* percentual;
        const char* recusa; // empty: accepted
        double total;       // of the compound afterwards
    };
    // clang-format off
    const Caso casos[] = {
        {"B1", "60",    "",                                               60},
        {"B2", "30",    "",                                               90},
        {"B3", "15",    "Não é possivel Inserir percentual maior que 10", 90},
        {"B3", "10,01", "Não é possivel Inserir percentual maior que 10", 90},
        {"B3", "10",    "",                                               100},
        {"B3", "0,5",   "Não é possivel Inserir percentual maior que 0",  100},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.percentual);
        Insere(tela, c.base, c.percentual);
        if (*c.recusa) {
            EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_EQ(tela.Foco(), "Text_0");
            EXPECT_EQ(tela.Texto("Text_0"), c.percentual) << "the typed value stays";
        } else {
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            EXPECT_EQ(tela.Texto("Text_0"), "");
            EXPECT_EQ(tela.Controle<CtrlText>("CtrlMP").Codigo(), "");
        }
        // Read from the table in both branches, so a refusal that still wrote its row would fail
        // here.
        EXPECT_DOUBLE_EQ(Total("C1"), c.total);
    }
    // The order is that of insertion; by description, CARGA MINERAL would come first.
    EXPECT_EQ(Linhas(tela), (QStringList{"POLIPROPILENO 60", "PIGMENTO CINZA 30", "CARGA MINERAL 10"}));
    tela.Captura();

    // Decimals in the regional form, the same base twice, and sums that add up exactly.
    composto.setCodigo("C2");
    EXPECT_EQ(Linhas(tela), QStringList{});
    Insere(tela, "B1", "12,5");
    Insere(tela, "B1", "47,6");
    // 12,5 + 47,6 is 60,1, which leaves exactly 39,9. A rounding error in that sum could refuse
    // this insert or leave room for the 0,000001 tried below.
    Insere(tela, "B2", "39,9");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT string_agg(Quant::text, ';' ORDER BY auto) FROM CadKit WHERE Produto = 'C2'").toString(),
              "12.500000;47.600000;39.900000");
    EXPECT_EQ(Linhas(tela), (QStringList{"POLIPROPILENO 12,5", "POLIPROPILENO 47,6", "PIGMENTO CINZA 39,9"}));
    // The stored values show six decimals, so this is the smallest excess the column can hold.
    Insere(tela, "B3", "0,000001");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel Inserir percentual maior que 0"});
}

TEST_F(Composicao, EdicaoNaGradeEExclusao)
{
    Kit("C1", "B1", 60);
    Kit("C1", "B2", 30);
    auto tela = Abre();
    tela.Controle<CtrlText>("CtrlMPOri").setCodigo("C1");
    auto& g = tela.Controle<QTableView>("DBGrid1");
    QAbstractItemModel* m = g.model();
    ASSERT_EQ(Linhas(tela), (QStringList{"POLIPROPILENO 60", "PIGMENTO CINZA 30"}));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable) << "the material column is locked";
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.isColumnHidden(2));
    // Rows come from "&Inserir" only.
    g.setCurrentIndex(m->index(0, 1));
    tela.Tecla("DBGrid1", Qt::Key_Insert);
    EXPECT_EQ(m->rowCount(), 2);

    // An edited row does not count against itself: the other row holds 60, so the limit is 40
    // although 30 is already stored here. Each case starts from the value the previous one left,
    // which is why 40,5 falls back to 40 and not to 30.
    struct Caso {
        const char* digitado;
        const char* recusa;
        const char* mostrado;
        double guardado;
    };
    // clang-format off
    const Caso casos[] = {
        {"45",  "Não é possivel Inserir percentual maior que 40", "30", 30},
        {"xyz", "",                                               "30", 30}, // not a number: the old value
        {"40",  "",                                               "40", 40},
        {"40,5","Não é possivel Inserir percentual maior que 40", "40", 40},
        {"25",  "",                                               "25", 25},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        m->setData(m->index(1, 1), QString::fromUtf8(c.digitado)); // the cell's editor stores its text so
        EXPECT_EQ(tela.Mensagens(), *c.recusa ? QStringList{QString::fromUtf8(c.recusa)} : QStringList{});
        EXPECT_EQ(m->index(1, 1).data().toString(), c.mostrado);
        EXPECT_DOUBLE_EQ(Valor("SELECT Quant FROM CadKit WHERE ProdutoBase = 'B2'").toDouble(), c.guardado);
    }

    // Delete: without a row it says so; with one it asks.
    g.setCurrentIndex(QModelIndex());
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Selecione a Matéria prima a ser Excluída.");
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Exclamacao);
    g.setCurrentIndex(m->index(0, 1));
    // The answer is queued before the key press, because the question opens while the key is being
    // handled.
    tela.Responde("Deseja realmente excluir esta Matéria Prima?", R::Nao);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(Linhas(tela).size(), 2);
    tela.Responde("Deseja realmente excluir esta Matéria Prima?", R::Sim);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(Linhas(tela), QStringList{"PIGMENTO CINZA 25"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadKit").toInt(), 1);
}

// With 40 stored and 50 pending elsewhere, only 10 is left. A form that read the total without
// waiting would see 40, accept 20 and bring the compound to 110.
TEST_F(Composicao, DuasEstacoesJuntasNaoPassamDeCem)
{
    Kit("C1", "B1", 40);
    auto tela = Abre();
    tela.Controle<CtrlText>("CtrlMPOri").setCodigo("C1");
    // The other workstation adds 50 and holds the compound until this one queues behind it.
    std::atomic<bool> pronto{false};
    // Uses its own connection, so its transaction is separate from the form's. The lambda holds
    // pronto by reference, so pronto is declared first and outlives it.
    testkit::Concorrente outra([this, &pronto] {
        auto d = AbreOutro();
        GuardaTransacao t(*d);
        // Taken before the insert, so it returns 40, and its lock lasts until the transaction
        // ends.
        const double total = FrmCadCompMP::TotalTravado(*d, "C1");
        d->ExecutaInstrucao("INSERT INTO CadKit (Produto, ProdutoBase, Quant) VALUES ('C1', 'B2', 50)").ValorOuLanca();
        pronto = true;
        QElapsedTimer espera;
        espera.start();
        // Commits only once a session is seen waiting for a lock, which proves the two really
        // overlapped. The 10 second cap keeps the test from hanging if nobody ever waits.
        while (!testkit::AlguemEsperaTrava(*d) && espera.elapsed() < 10000)
            QThread::msleep(20);
        t.Confirma();
        return QVariant(total);
    });
    // Waits up to 500 x 20 ms for the other side to hold the lock; starting earlier could let this
    // insert go first.
    for (int i = 0; i < 500 && !pronto; ++i)
        QThread::msleep(20);
    Insere(tela, "B3", "20");
    // A total of 40 shows that the other workstation read before this form's insert.
    EXPECT_DOUBLE_EQ(outra.Espera().toDouble(), 40);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel Inserir percentual maior que 10"});
    EXPECT_DOUBLE_EQ(Total("C1"), 90);
}

} // namespace
