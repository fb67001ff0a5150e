// The workstations register with its operations and price lists, driven as a clerk drives it, on
// the real server; what it stores is read back the way the hour reports read it.
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Kept as UTF-8 bytes, so each use goes through QString::fromUtf8. Both a refused save and a price
// typed for a workstation without a code expect this same text.
const char* const kSemCodigo = "É necessário informar o Código para o Posto de Trabalho.";

// Every test starts from the same two workstations. The helpers act on the form through its
// control names and then ask the database directly, so a test compares what the clerk sees with
// what was really stored.
class Postos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        // The base setup comes first because Semeia already works through the inherited Sql, db
        // and semente.
        SuiteBancoAtualizado::SetUp();
        Semeia();
    }
    // Two workstations of group 1 and the three kinds of machine group; no lists.
    void Semeia()
    {
        // Rows that name a workstation go before CadPosto, and CadPosto before CadGruMaq, so a
        // link guarded by the server does not block the clearing. Emptying CadAltDad lets the
        // tests count change-log rows from zero, and emptying CadScript keeps a saved script from
        // running in another test.
        for (const char* t : {"CadAltDad", "CadAlt", "CadPostoOpe", "CadPostoVal", "CadSeqPdrItem", "CadItemOrc",
                              "CadCale2", "CadCale", "CadPostoTur", "CadSeq", "CadPosto", "CadGruMaq", "CadScript"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // CadEmp is not cleared above, so the company is created only when it is missing; a second
        // call of Semeia finds it there.
        if (Valor("SELECT count(*) FROM CadEmp WHERE Codigo = 1").toInt() == 0)
            semente->Empresa(1, "FABRICA");
        // Groups 2 and 3 are the ones that rule out ChkLigarLote, while group 1 allows it; the
        // test of that box depends on these three Tipo values.
        Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'PRENSAS', 0), (2, 'EXPEDICAO', 2), "
            "(3, 'TERCEIROS', 3)");
        // Tipo in CadPosto holds the machine group's code, not the group's own Tipo. P2 has a null
        // TipoApon on purpose, so that one test can show how a record without a booking mode is
        // displayed.
        Sql("INSERT INTO CadPosto (Codigo, Descricao, Horas, Tipo, Empresa, TipoApon) VALUES "
            "('P1', 'PRENSA 1', 8, 1, 1, 0), ('P2', 'PRENSA 2', 8, 1, 1, NULL)");
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadPosto", {RegistraFormkit, RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        // Returns a single value, so queries that check several columns join them into one string
        // first.
        return db->ConsultaValor(sql, valores).Valor();
    }
    int Conta(const QString& tabela, const QString& posto)
    {
        // The table name is pasted into the SQL while the code is bound as a parameter, so pass
        // only table names written in the test, and only tables with a Posto column.
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE Posto = ?").arg(tabela), {posto}).toInt();
    }
    static FormularioCadastro& Form(TelaTeste& tela) { return tela.Form<FormularioCadastro>(); }
    static void Mostra(TelaTeste& tela, const QString& codigo) { Form(tela).DefineCodigoCadastro(codigo); }
    // A new workstation with what the save requires; the rest left as the user leaves it.
    static void Preenche(TelaTeste& tela, const QString& codigo, const QString& descricao)
    {
        // CmdAdicionar has two roles: while browsing it starts a new record, and while adding or
        // editing it saves. This helper clicks it once and leaves the record unsaved, so the
        // caller can alter a field and then click again to save.
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_0", codigo);
        tela.Digita("Text_1", descricao);
        tela.Controle<CtrlText>("CtrlEmp").setCodigo("1");
        tela.Controle<CtrlText>("CtrlGrupo").setCodigo("1");
        tela.Digita("Text_11", "8");
    }
    static void Aba(TelaTeste& tela, int indice) { tela.Controle<QTabWidget>("SSTab1").setCurrentIndex(indice); }
};

TEST_F(Postos, FormSaiDasTabelasEOPlasticoTrocaOsRotulos)
{
    // The whole form is checked once for each production type, since only LBL_5, LBL_7 and the
    // tooltip of Text_7 are expected to differ.
    for (int producao : {0, 1}) {
        SCOPED_TRACE(producao);
        // Set before opening, so that the new form is built with this round's labels.
        ctx->ctx.TipoProducaoAtiva = producao;
        auto tela = Abre();
        EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Posto de Trabalho");
        // Ties each box to its column and Tag. Text_8 is missing here because it is a multi-line
        // box of another class; it is checked on its own further down.
        struct Caso {
            const char* nome;
            const char* coluna;
            const char* tag;
        };
        // clang-format off
        const Caso casos[] = {
            {"Text_0", "Codigo", "T"},   {"Text_1", "Descricao", "T"}, {"Text_2", "Turno", "N"},
            {"Text_3", "Horario", "H"},  {"Text_4", "Operadores", "N"}, {"Text_5", "RendMaq", "N"},
            {"Text_6", "CodTerminal", "T"}, {"Text_7", "Custo", "V"},  {"Text_9", "Consumo", "N"},
            {"Text_10", "Setup", "N"},   {"Text_11", "Horas", "N"},    {"Text_12", "MachineCAM", ""},
            {"Text_13", "QtdInterSeq", "N"},
        };
        // clang-format on
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            auto& caixa = tela.Controle<QLineEdit>(c.nome);
            EXPECT_EQ(caixa.property("DataField").toString(), c.coluna);
            EXPECT_EQ(caixa.property("Tag").toString(), c.tag);
        }
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_0").maxLength(), 20);
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_11").maxLength(), 5);
        EXPECT_FALSE(tela.Controle<QLineEdit>("Text_0").isEnabled()) << "the code is typed only for a new one";
        // The lookup's column is Tipo although it holds a group: this is where CadPosto keeps the
        // group's code.
        EXPECT_EQ(tela.Controle<CtrlText>("CtrlGrupo").DataField, "Tipo");
        EXPECT_EQ(tela.Controle<QPlainTextEdit>("Text_8").property("DataField").toString(), "Obs");
        EXPECT_EQ(tela.Controle<QCheckBox>("ChkLigarLote").property("DataField").toString(), "LigarLote");
        EXPECT_EQ(tela.Texto("LBL_5"), producao == 1 ? "% Refugo" : "%Rend.");
        EXPECT_EQ(tela.Texto("LBL_7"), producao == 1 ? "Custo / KG" : "Custo/Hora:");
        EXPECT_EQ(tela.Controle<QLineEdit>("Text_7").toolTip(), producao == 1 ? "Custo / KG" : "");
        EXPECT_EQ(tela.Texto("OpApon_6"), "Peça por peça");
        EXPECT_EQ(tela.Texto("OpApon_7"), "Inicia vários e finaliza separadamente");
        EXPECT_EQ(tela.Texto("LblF10"), "F10 = Cadastro de Sequencia Padrão");
        auto& abas = tela.Controle<QTabWidget>("SSTab1");
        // Stops the test here if the count is wrong, as the tab texts below are read by position.
        ASSERT_EQ(abas.count(), 2);
        EXPECT_EQ(abas.tabText(0), "Geral");
        EXPECT_EQ(abas.tabText(1), "Operação");
        auto& precos = tela.Controle<QTableView>("TDBGrid2");
        EXPECT_EQ(precos.model()->headerData(0, Qt::Horizontal).toString(), "Descrição");
        EXPECT_EQ(precos.model()->headerData(1, Qt::Horizontal).toString(), "Custo");
        // The screen captures are taken in one round only, with P1 shown so that the boxes have
        // content.
        if (producao == 0) {
            Mostra(tela, "P1");
            tela.Captura("FrmCadPosto");
            Aba(tela, 1);
            tela.Captura("FrmCadPosto_Operacao");
        }
    }
}

TEST_F(Postos, CriaComOsPadroesQueAsHorasDoPostoLeem)
{
    auto tela = Abre();
    auto& cad = Form(tela).Cadastro();
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_TRUE(tela.Controle<QLineEdit>("Text_0").isEnabled());
    EXPECT_EQ(tela.Foco(), "Text_0");
    tela.Digita("Text_0", "LASER-01");
    tela.Digita("Text_1", "LASER FIBRA");
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("1");
    tela.Controle<CtrlText>("CtrlGrupo").setCodigo("1");
    // Typed with a decimal comma; the query below expects it back as 7.5.
    tela.Digita("Text_11", "7,5");
    // "00" is accepted and kept as text with both digits, while a single "0" is refused as
    // reserved in the refusal test.
    tela.Digita("Text_6", "00");
    tela.Clica("OpApon_7");
    // A time of day that cannot be is replaced on save, like the other empty numbers.
    tela.Controle<QLineEdit>("Text_3").setText("25:00");
    tela.Clica("CmdAdicionar");
    // Mensagens returns what was shown since it was last read, so each such check covers only the
    // steps just before it. An empty list here means the save raised no warning.
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    EXPECT_FALSE(tela.Controle<QLineEdit>("Text_0").isEnabled()) << "the code cannot change once saved";
    // The untouched fields must come back as real values: concat_ws skips nulls, so a column left
    // null would shorten the string and fail the comparison. Turno defaults to 1, the impossible
    // 25:00 becomes 01:00, and the other empty numbers become 0. The 7 comes from OpApon_7, and
    // the final 1 and 1 are the group and the company.
    EXPECT_EQ(Valor("SELECT concat_ws('|', Descricao, Turno, to_char(Horario, 'HH24:MI'), Operadores, RendMaq, "
                    "Custo::float8, Horas, Consumo, CodTerminal, TipoApon, Inativo, CargaMaquina, LigarLote, MosOrc, "
                    "Tipo, Empresa) FROM CadPosto WHERE Codigo = 'LASER-01'")
                  .toString(),
              "LASER FIBRA|1|01:00|0|0|0|7.5|0|00|7|0|0|0|0|1|1");

    // A second one that is not counted: the hour report lists only the first, at its hours a day.
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_0", "LASER-02");
    tela.Digita("Text_1", "LASER VELHO");
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("1");
    tela.Controle<CtrlText>("CtrlGrupo").setCodigo("1");
    // This tick is what keeps LASER-02 out of the hour report queried below.
    tela.Clica("ChkCargaMaquina");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Leaving the hours empty differs from typing 0: empty is filled with 1 on save, whereas a
    // typed 0 is refused.
    EXPECT_EQ(Valor("SELECT Horas FROM CadPosto WHERE Codigo = 'LASER-02'").toDouble(), 1.0)
        << "hours left empty become one a day";
    // The range runs from Monday to Friday, so 5 days at 7.5 hours give 37.5. If LASER-02 were
    // counted, a second entry would follow the comma.
    EXPECT_EQ(Valor("SELECT string_agg(Codigo || '=' || Capacidade, ',' ORDER BY Codigo) FROM "
                    "PRelHorasProgramadasPosto('2027-03-01', '2027-03-05') WHERE Codigo LIKE 'LASER%'")
                  .toString(),
              "LASER-01=37.5");
}

TEST_F(Postos, GravacaoRecusadaComAMensagemDaParte)
{
    // Each case spoils one field of an otherwise valid record, so the message can only come from
    // that field. The code "p1" must clash with the stored P1, so the comparison ignores case, and
    // a description of blanks counts as missing. A null foco means the focus is not checked.
    struct Caso {
        const char* nome;
        const char* caixa; // a box given another text, or a lookup emptied
        const char* texto;
        const char* mensagem;
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {"horas zero",        "Text_11",   "0",   "É necessário definir uma quantidade minima de Horas (maior que 0) para o posto de trabalho.", "Text_11"},
        {"sem código",        "Text_0",    "",    kSemCodigo, nullptr},
        {"código de outro",   "Text_0",    "p1",  "Utilize outro Código para este posto, o posto PRENSA 1 ja esta utilizando este código.", nullptr},
        {"descrição branca",  "Text_1",    "   ", "É necessário informar a Descrição para o Posto de Trabalho.", nullptr},
        {"terminal reservado", "Text_6",   "0",   "Este Código é Reservado do sistema e não pode ser utilizado.", "Text_6"},
        {"sem empresa",       "CtrlEmp",   "",    "Por favor, preencha o campo empresa.", nullptr},
        {"sem grupo",         "CtrlGrupo", "",    "Por favor, preencha o campo Grupo de máquina.", nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A refused record stays open in the form, so each case gets a fresh one instead of
        // inheriting the last case's fields.
        auto tela = Abre();
        Preenche(tela, "NOVO-1", "DOBRADEIRA");
        const QString caixa = QString::fromLatin1(c.caixa);
        // Lookups are told apart by the start of their name and are emptied by code; the case's
        // text is used only for plain boxes.
        if (caixa.startsWith("Ctrl"))
            tela.Controle<CtrlText>(caixa).setCodigo(QString());
        else
            tela.Digita(caixa, QString::fromUtf8(c.texto));
        tela.Clica("CmdAdicionar");
        // Exactly one message is expected: the save stops at the first thing it refuses.
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(Form(tela).Cadastro().Modo(), ClsCadastro::Novo);
        // Still only P1 and P2 from the seed, so nothing was inserted.
        EXPECT_EQ(Valor("SELECT count(*) FROM CadPosto").toInt(), 2);
        if (c.foco) {
            EXPECT_EQ(tela.Foco(), c.foco);
        }
        // The defaults were written before the refusal and stay.
        EXPECT_EQ(tela.Texto("Text_2"), "1");
        EXPECT_EQ(tela.Texto("Text_3"), "01:00");
        EXPECT_EQ(tela.Texto("Text_4"), "0");
    }
}

TEST_F(Postos, ModoDeApontamentoMostradoGravadoENoLog)
{
    auto tela = Abre();
    auto& cad = Form(tela).Cadastro();
    Mostra(tela, "P2");
    ASSERT_EQ(tela.Texto("Text_1"), "PRENSA 2");
    EXPECT_TRUE(tela.Controle<QRadioButton>("OpApon_0").isChecked()) << "no mode stored shows Padrão";
    // Changes another field, so that there is something to save while the booking mode stays as it
    // was.
    tela.Digita("Text_1", "PRENSA DOIS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT TipoApon FROM CadPosto WHERE Codigo = 'P2'").toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE Campo = 'TipoApon'").toInt(), 0)
        << "null and 0 are the same mode: nothing changed";

    tela.Clica("OpApon_4");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao) << "a booking option starts editing";
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT TipoApon FROM CadPosto WHERE Codigo = 'P2'").toInt(), 4);
    // Joining with || gives null if either side is null, so this also proves that the old mode was
    // logged as 0 and not left empty.
    EXPECT_EQ(Valor("SELECT ValAnt || '>' || ValPos FROM CadAltDad WHERE Campo = 'TipoApon'").toString(), "0>4");
    // Going to P1 and back makes the form load P2 again, so the checked option comes from the
    // database and not from the earlier click.
    Mostra(tela, "P1");
    Mostra(tela, "P2");
    EXPECT_TRUE(tela.Controle<QRadioButton>("OpApon_4").isChecked());
}

TEST_F(Postos, LigarAoLoteSoSemPecaPorPecaNemExpedicaoOuTerceiros)
{
    auto tela = Abre();
    Mostra(tela, "P1");
    auto& lote = tela.Controle<QCheckBox>("ChkLigarLote");
    auto& grupo = tela.Controle<CtrlText>("CtrlGrupo");
    // The steps share one form and build on each other. The box needs both a suitable mode and a
    // suitable group: with OpApon_1 still chosen, group 2 disables it, 1 enables it, 3 disables it
    // and no group enables it again, until OpApon_6 disables it whatever the group.
    struct Passo {
        const char* acao; // an option clicked ("OpApon_6") or a group chosen ("2"), "" for none
        bool habilitado;
    };
    // clang-format off
    const Passo passos[] = {
        {"OpApon_0", true}, {"OpApon_6", false}, {"OpApon_1", true},
        {"2", false},       {"1", true},          {"3", false},
        {"", true},         {"OpApon_6", false},
    };
    // clang-format on
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.acao);
        // Ticks the box again whenever that is possible, so that a step which disables it has a
        // tick to clear.
        if (lote.isEnabled() && !lote.isChecked())
            tela.Clica("ChkLigarLote");
        const QString acao = QString::fromLatin1(p.acao);
        if (acao.startsWith("OpApon"))
            tela.Clica(acao);
        else
            grupo.setCodigo(acao);
        EXPECT_EQ(lote.isEnabled(), p.habilitado);
        if (!p.habilitado) {
            EXPECT_FALSE(lote.isChecked()) << "disabled means cleared";
        }
    }
    // The last group step emptied the lookup, and a record without a group would be refused. Group
    // 1 allows the box, so the stored 0 is due to mode 6 alone.
    grupo.setCodigo("1");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT LigarLote || '/' || TipoApon FROM CadPosto WHERE Codigo = 'P1'").toString(), "0/6");
}

TEST_F(Postos, OperacoesPeloDialogoENaGrade)
{
    // An operation of another workstation, which must stay out of P1's grid and survive P1's
    // deletions.
    Sql("INSERT INTO CadPostoOpe (Posto, Descricao, Tempo) VALUES ('P2', 'DO OUTRO', 1)");
    auto tela = Abre();
    Mostra(tela, "P1");
    Aba(tela, 1);
    auto& grade = tela.Controle<QTableView>("DbGridOpe");
    auto* modelo = grade.model();
    EXPECT_EQ(modelo->rowCount(), 0);
    {
        // The handler must be in place before the click, because it works the dialog while CmdAdd
        // has it open. The block ends the watcher's life before the next one is set up for the
        // same form.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmCadOpe", [](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), "Operação");
            t.Clica("CmdSalvar");
            EXPECT_EQ(t.Mensagens(), QStringList{"É necessário preencher a descrição da operação."});
            // Inside the lambda a failed ASSERT leaves only the lambda, not the whole test.
            ASSERT_TRUE(t.Aberta()) << "the dialog stays";
            t.Digita("Text_0", "DOBRAR");
            // saved by its key with the time still in its box: "1.5" is refused, never 15 minutes
            t.Digita("Text_1", "1.5");
            t.Clica("CmdSalvar");
            EXPECT_EQ(t.Mensagens(), QStringList{"Valor Inválido!"});
            ASSERT_TRUE(t.Aberta()) << "the dialog stays";
            EXPECT_EQ(t.Foco(), "Text_1");
            // The comma is the accepted decimal sign; the same number is then read back from the
            // grid as "2,5".
            t.Digita("Text_1", "2,5");
            t.Clica("CmdSalvar");
        });
        tela.Clica("CmdAdd");
        // Two refused saves and a good one all happened in a single opening of the dialog.
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmCadOpe", [](TelaTeste& t) {
            t.Digita("Text_0", "CORTAR");
            t.Clica("CmdSalvar");
        });
        tela.Clica("CmdAdd");
    }
    // CORTAR was added last yet is expected in row 0, so rows must be found by the order of their
    // descriptions and not by the order of entry.
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->index(0, 0).data().toString(), "CORTAR") << "by description";
    EXPECT_EQ(modelo->index(1, 1).data().toString(), "2,5");
    EXPECT_TRUE(Valor("SELECT Tempo FROM CadPostoOpe WHERE Descricao = 'CORTAR'").isNull())
        << "a time left empty is stored as null";

    // Editar opens the dialog on the current row; Cancelar changes nothing.
    grade.setCurrentIndex(modelo->index(1, 0));
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmCadOpe", [](TelaTeste& t) {
            EXPECT_EQ(t.Texto("Text_0"), "DOBRAR");
            EXPECT_EQ(t.Texto("Text_1"), "2,5");
            // A changed value makes the cancel meaningful: had it been written, the query below
            // would find 3 instead of 2.5.
            t.Digita("Text_1", "3");
            t.Clica("CmdCancelar");
        });
        tela.Clica("CmdEditar");
    }
    EXPECT_EQ(Valor("SELECT Tempo FROM CadPostoOpe WHERE Descricao = 'DOBRAR'").toDouble(), 2.5);
    // The row is chosen anew before each dialog, so the test does not rely on the selection
    // outlasting the one before.
    grade.setCurrentIndex(modelo->index(1, 0));
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmCadOpe", [](TelaTeste& t) {
            t.Digita("Text_0", "DOBRAR 90");
            // Clearing a time that was set must store null, not 0 and not the former 2.5.
            t.Digita("Text_1", "");
            t.Clica("CmdSalvar");
        });
        tela.Clica("CmdEditar");
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPostoOpe WHERE Descricao = 'DOBRAR 90' AND Tempo IS NULL AND Posto = "
                    "'P1'")
                  .toInt(),
              1);

    // Typed in the grid: numbers only in the time, written at once.
    EXPECT_FALSE(modelo->setData(modelo->index(0, 1), "dez"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Informe um número em Tempo."});
    // The grid writes to the table by itself, with no click on the form's save button; "12,25"
    // arrives as 12.25.
    EXPECT_TRUE(modelo->setData(modelo->index(0, 1), "12,25"));
    EXPECT_EQ(Valor("SELECT Tempo FROM CadPostoOpe WHERE Descricao = 'CORTAR'").toDouble(), 12.25);

    // Deleting: none chosen warns; No keeps it; Yes (the Delete key too) removes it.
    grade.setCurrentIndex(QModelIndex());
    tela.Clica("CmdExc");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione a operação a ser excluída."});
    grade.setCurrentIndex(modelo->index(0, 0));
    // The answer has to be queued before the action that raises the question. The first round goes
    // through the button and the second through the key, so both paths are shown to ask.
    tela.Responde("Deseja realmente excluir esta Operação?", R::Nao);
    tela.Clica("CmdExc");
    EXPECT_EQ(Conta("CadPostoOpe", "P1"), 2);
    grade.setCurrentIndex(modelo->index(0, 0));
    tela.Responde("Deseja realmente excluir esta Operação?", R::Sim);
    tela.Tecla("DbGridOpe", Qt::Key_Delete);
    EXPECT_EQ(Valor("SELECT string_agg(Descricao, ',') FROM CadPostoOpe WHERE Posto = 'P1'").toString(), "DOBRAR 90");
    EXPECT_EQ(modelo->rowCount(), 1);
    EXPECT_EQ(Conta("CadPostoOpe", "P2"), 1);
}

TEST_F(Postos, PrecosDigitadosNaGradeComOCodigoDoPosto)
{
    Sql("INSERT INTO CadPostoVal (Posto, Descricao, Custo) VALUES ('P2', 'DO OUTRO', 5)");
    auto tela = Abre();
    Mostra(tela, "P1");
    auto& grade = tela.Controle<QTableView>("TDBGrid2");
    auto* modelo = grade.model();
    // The grid always ends in a line with no record behind it, so its row count is one more than
    // the number of prices.
    ASSERT_EQ(modelo->rowCount(), 1) << "only the blank line for a new price";
    // Filling the blank line creates the price and a new blank line appears below it, which is why
    // the count becomes 2.
    ASSERT_TRUE(modelo->setData(modelo->index(0, 0), "NOTURNO"));
    ASSERT_TRUE(modelo->setData(modelo->index(0, 1), "1234,5"));
    EXPECT_EQ(modelo->rowCount(), 2);
    // The grid shows the cost with a thousands point and two decimals, while the table holds the
    // plain number 1234.5.
    EXPECT_EQ(modelo->index(0, 1).data().toString(), "1.234,50");
    EXPECT_EQ(Valor("SELECT Posto || '|' || Descricao || '|' || Custo FROM CadPostoVal WHERE Posto = 'P1'").toString(),
              "P1|NOTURNO|1234.5");
    EXPECT_FALSE(modelo->setData(modelo->index(1, 1), "muito")) << "a blank line with a word in the cost";
    EXPECT_EQ(tela.Mensagens(), QStringList{"Informe um número em Custo."});
    // The refused cost must not leave behind a half-filled price for the blank line.
    EXPECT_EQ(Conta("CadPostoVal", "P1"), 1);

    // The Delete key: the blank line is no price; the question guards the rest.
    grade.setCurrentIndex(modelo->index(1, 0));
    tela.Tecla("TDBGrid2", Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione o preço a ser Excluído."});
    grade.setCurrentIndex(modelo->index(0, 0));
    tela.Responde("Deseja realmente excluir este Preço?", R::Sim);
    tela.Tecla("TDBGrid2", Qt::Key_Delete);
    // Questions are recorded among the messages too, so this single entry shows that the key asked
    // once and raised no error.
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja realmente excluir este Preço?"});
    EXPECT_EQ(Conta("CadPostoVal", "P1"), 0);
    EXPECT_EQ(Conta("CadPostoVal", "P2"), 1);

    // A new workstation's lists use the code typed so far, and none without a code.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(modelo->rowCount(), 1);
    // Without a code there would be no owner for the price, so the grid refuses it with the same
    // message as the save.
    EXPECT_FALSE(modelo->setData(modelo->index(0, 0), "SEM DONO"));
    EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(kSemCodigo)});
    tela.Digita("Text_0", "P9");
    // The price is stored at once under P9, although the workstation itself has not been saved
    // yet.
    ASSERT_TRUE(modelo->setData(modelo->index(0, 0), "SABADO"));
    EXPECT_EQ(Conta("CadPostoVal", "P9"), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPostoVal WHERE coalesce(Posto, '') = ''").toInt(), 0);
}

TEST_F(Postos, ExclusaoLevaAsListasJuntasOuNada)
{
    const QString pergunta = QStringLiteral("Deseja realmente excluir este Posto de Trabalho?");
    // Each case runs on freshly seeded rows and states whether P1 and its lists go. The sheet
    // names the workstation as 'p1', so that check has to ignore case. The trigger makes one list
    // fail to delete, which proves that the rest is undone with it.
    struct Caso {
        const char* nome;
        const char* preparo; // SQL run before the delete
        R resposta;
        const char* mensagem; // after the question; "*" for the server's error, whatever its text
        bool exclui;
    };
    // clang-format off
    const Caso casos[] = {
        {"answered no", "", R::Nao, "", false},
        {"used on a sheet", "INSERT INTO CadItemOrc (NrOrc, Tipo, Par1) VALUES (77, 'PT', 'p1')", R::Sim,
         "Existem fichas técnicas que utilizam este posto de trabalho.", false},
        {"used by a sequence", "INSERT INTO CadSeq (Posto) VALUES ('P1')", R::Sim,
         "Existem Ordens de Serviço que utilizam esse posto de trabalho.", false},
        {"refused by the server", "INSERT INTO CadCale2 (Posto, Programado) VALUES ('P1', 0)", R::Sim, "*", false},
        {"a list that cannot go",
         "CREATE FUNCTION vk_teste_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "RAISE EXCEPTION 'recusado'; END $$; CREATE TRIGGER vk_teste_recusa BEFORE DELETE ON CadSeqPdrItem "
         "FOR EACH ROW EXECUTE FUNCTION vk_teste_recusa()", R::Sim, "*", false},
        {"free", "", R::Sim, "", true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The trigger goes before the function it depends on, and both before Semeia, because a
        // trigger left by the previous case would refuse the clearing of CadSeqPdrItem.
        Sql("DROP TRIGGER IF EXISTS vk_teste_recusa ON CadSeqPdrItem");
        Sql("DROP FUNCTION IF EXISTS vk_teste_recusa()");
        Semeia();
        // P1 gets two operations and one row in each other list, and P2 gets one row in each of
        // the three lists; the counts after the deletion rest on these numbers.
        Sql("INSERT INTO CadPostoOpe (Posto, Descricao, Tempo) VALUES ('P1', 'DOBRAR', 2), ('P1', 'CORTAR', 1), "
            "('P2', 'DOBRAR', 3)");
        Sql("INSERT INTO CadPostoVal (Posto, Descricao, Custo) VALUES ('P1', 'NOTURNO', 90), ('P2', 'NOTURNO', 80)");
        Sql("INSERT INTO CadSeqPdrItem (Id_CadSeqPdr, Posto, Ordem) VALUES (1, 'P1', 1), (1, 'P2', 2)");
        Sql("INSERT INTO CadPostoTur (Posto, Turno) VALUES ('P1', 1)");
        if (*c.preparo)
            Sql(QString::fromUtf8(c.preparo));
        auto tela = Abre();
        Mostra(tela, "P1");
        ASSERT_EQ(tela.Texto("Text_0"), "P1");
        tela.Responde(pergunta, c.resposta);
        tela.Clica("CmdExcluir");
        const QStringList mensagens = tela.Mensagens();
        ASSERT_FALSE(mensagens.isEmpty());
        EXPECT_EQ(mensagens[0], pergunta);
        const QString esperada = QString::fromUtf8(c.mensagem);
        if (esperada == QLatin1String("*"))
            EXPECT_GE(mensagens.size(), 2) << "the error is shown";
        else if (esperada.isEmpty())
            EXPECT_EQ(mensagens.size(), 1) << mensagens.join('\n').toStdString();
        else
            EXPECT_EQ(mensagens.mid(1), QStringList{esperada});
        // Serves as a factor for the expected counts: if P1 stays, it keeps 2 operations and 1 row
        // in each other list; if it goes, each of these is 0.
        const int restam = c.exclui ? 0 : 1;
        EXPECT_EQ(Valor("SELECT count(*) FROM CadPosto WHERE Codigo = 'P1'").toInt(), restam);
        EXPECT_EQ(Conta("CadPostoOpe", "P1"), 2 * restam);
        EXPECT_EQ(Conta("CadPostoVal", "P1"), restam);
        EXPECT_EQ(Conta("CadSeqPdrItem", "P1"), restam);
        // Other workstations' rows and the links other registers keep are not touched.
        EXPECT_EQ(Conta("CadPostoOpe", "P2") + Conta("CadPostoVal", "P2") + Conta("CadSeqPdrItem", "P2"), 3);
        EXPECT_EQ(Conta("CadPostoTur", "P1"), 1);
        // A failed deletion must close its transaction as well, otherwise later work on this
        // connection would fall inside it.
        EXPECT_FALSE(db->TransacaoAtiva());
        // The log row belongs to the deletion: one when it succeeds and none when it is refused or
        // undone.
        EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE ValPos = 'Exclusão'").toInt(), c.exclui ? 1 : 0);
        if (c.exclui) {
            EXPECT_EQ(tela.Texto("Text_0"), "P2") << "the form moves to the next one";
        }
        // A later save on the same connection is its own unit again.
        Mostra(tela, "P2");
        tela.Digita("Text_1", "PRENSA B");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(Valor("SELECT Descricao FROM CadPosto WHERE Codigo = 'P2'").toString(), "PRENSA B");
    }
    Sql("DROP TRIGGER IF EXISTS vk_teste_recusa ON CadSeqPdrItem");
    Sql("DROP FUNCTION IF EXISTS vk_teste_recusa()");
}

TEST_F(Postos, GrupoDeUmaEmpresaSoVeESoEscolheEla)
{
    if (Valor("SELECT count(*) FROM CadEmp WHERE Codigo = 2").toInt() == 0)
        semente->Empresa(2, "FILIAL");
    // F1 comes before P1 and P2 in code order, so an unrestricted page down would have somewhere
    // to go; staying on F1 proves the filter.
    Sql("INSERT INTO CadPosto (Codigo, Descricao, Horas, Tipo, Empresa) VALUES ('F1', 'FILIAL PRENSA', 8, 1, 2)");
    // The user group belongs to company 2 and its right on mnPosto is limited to that company. It
    // is set before opening, so the form starts out restricted.
    ctx->ctx.GrupoUsuario = semente->Grupo(41, "FILIAL", 2, {testkit::Direito("mnPosto").SomenteEmpresa()});
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("Text_0"), "F1");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_0"), "F1") << "the other company's workstations are not reached";
    auto& empresa = tela.Controle<CtrlText>("CtrlEmp");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(empresa.Codigo(), "2") << "preset for a new workstation";
    // Company 1 exists, so its code is dropped because of the restriction and not because it is
    // unknown.
    empresa.setCodigo("1");
    EXPECT_EQ(empresa.Codigo(), "") << "the company lookup offers only the group's company";
}

TEST_F(Postos, ScriptDoGancho100AposCadaGravacao)
{
    clsScript script(&ctx->ctx);
    // The script puts the code and the number of workstations in the window title, which lets the
    // test see both that it ran and what was stored by then.
    ASSERT_TRUE(script.SalvaScript(100,
                                   QStringLiteral("FrmCadPosto.windowTitle = \"Gravado \" & Text_0.Text & \" \" & "
                                                  "DadosADO.RecordCount(\"cadposto\")")));
    auto tela = Abre();
    Mostra(tela, "P1");
    tela.Digita("Text_9", "3");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Saving a change to P1 adds no row, so the count stays at the 2 seeded workstations.
    EXPECT_EQ(tela.Form().windowTitle(), "Gravado P1 2");
    Preenche(tela, "P3", "PRENSA 3");
    tela.Clica("CmdAdicionar");
    // The count of 3 includes P3, so the script runs after the new row is written.
    EXPECT_EQ(tela.Form().windowTitle(), "Gravado P3 3");
}

// The button that opens the machine groups' register sits right after the group's lookup, on the
// row its label names, and says what it does when the mouse rests on it.
TEST_F(Postos, BotaoDoGrupoAoLadoDoSeuCampoComDica)
{
    auto tela = Abre();
    // Size and display come before any measuring, because the layout gives the controls their
    // final places only then.
    tela.Form().resize(1000, 680);
    tela.Mostra();
    auto& botao = tela.Controle<QPushButton>("CmdGrupo");
    EXPECT_EQ(botao.text(), "...");
    EXPECT_EQ(botao.toolTip(), "Abrir cadastro de Grupo de Máquinas");
    const QWidget& grupo = tela.Controle<QWidget>("CtrlGrupo");
    // Positions are taken relative to the form, since the controls may have different parents and
    // their own coordinates could not be compared.
    const QRect g(grupo.mapTo(&tela.Form(), QPoint()), grupo.size());
    const QRect b(botao.mapTo(&tela.Form(), QPoint()), botao.size());
    const QWidget& rotulo = tela.Controle<QWidget>("Label_CtrlGrupo");
    const QRect r(rotulo.mapTo(&tela.Form(), QPoint()), rotulo.size());
    EXPECT_GE(b.left(), g.right()) << "after the lookup";
    // QRect::right() is the last pixel inside, so a button touching the lookup gives a difference
    // of 1; up to 12 leaves room for normal spacing.
    EXPECT_LE(b.left() - g.right(), 12) << "right beside it, not in the row's next column";
    // Compares the button's centre with the lookup's height, so small differences in size or
    // alignment do not matter.
    EXPECT_TRUE(b.center().y() >= g.top() && b.center().y() <= g.bottom()) << "on the lookup's row";
    EXPECT_TRUE(r.center().y() >= b.top() && r.center().y() <= b.bottom()) << "on the labelled row";
}

TEST_F(Postos, F10EOBotaoDoGrupoAbremSuasTelas)
{
    {
        // the standard routings' screen belongs to a subsystem not built yet
        auto tela = Abre();
        // A screen that is not registered gives a message naming it, and the register stays
        // usable.
        tela.Tecla("Text_1", Qt::Key_F10);
        EXPECT_EQ(tela.Mensagens(), (QStringList{"A tela FrmCadSeqPdr não está disponível nesta instalação."}));
    }
    // Once their screens are there, each opens beside the register, modeless.
    for (const char* nome : {"FrmCadSeqPdr", "FrmCadGrupo"})
        ctx->ctx.Formularios->Registra(QString::fromLatin1(nome), [nome](ContextoSistema&) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QString::fromLatin1(nome));
            return w;
        });
    auto tela = Abre();
    // Pressed in the price grid this time, so the key must work there as well as in a text box.
    tela.Tecla("TDBGrid2", Qt::Key_F10);
    tela.Clica("CmdGrupo");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    QStringList abertas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == "FrmCadSeqPdr" || w->objectName() == "FrmCadGrupo"))
            abertas << w->objectName();
    // Qt gives no fixed order for its top-level widgets, so the names are sorted before comparing.
    abertas.sort();
    EXPECT_EQ(abertas, (QStringList{"FrmCadGrupo", "FrmCadSeqPdr"}));
    // Closes both windows so that they do not stay on screen after the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmCadSeqPdr" || w->objectName() == "FrmCadGrupo")
            w->close();
}

} // namespace
