// The standard routing's chooser: its captions, the kept choice, the matrix position's list, and
// what "OK" appends to a position (through the positions editor's F8) or to a technical sheet.
#include "ApoioTesteFrmPos.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "masterdata/RegistroMasterdata.h"
#include "serviceorders/telas/FrmSeqPadrao.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

using testkit::TelaTeste;

namespace {

// Fixture on top of the positions editor's: before each test it leaves a single routing, corte,
// with two steps at RA and RB of company 1. Tests that need another kind of routing add it with
// Roteiro() and pick it in the chooser by its id.
class SeqPadrao : public FormPos {
protected:
    void SetUp() override
    {
        FormPos::SetUp();
        // The step rows carry id_cadseqpdr, so they are deleted before the headers. Starting from
        // empty tables, a test sees just the routings it made.
        for (const char* t : {"CadSeqPdrPos", "CadSeqPdrItem", "CadSeqPdr"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        PostoAtivo("RA", 1, {{"empresa", 1}, {"setup", 4}});
        PostoAtivo("RB", 1, {{"empresa", 1}, {"setup", 0}});
        // The chooser's grid shows these descriptions while cadseq and caditemorc store the codes,
        // so the tests expect CORTE in a list and RA in a row.
        Sql("UPDATE cadposto SET descricao = 'CORTE' WHERE codigo = 'RA'");
        Sql("UPDATE cadposto SET descricao = 'DOBRA' WHERE codigo = 'RB'");
        // StatusLBPadrao 0 makes appended steps BL, and the interval of 10 places them at 20 and
        // 30 after an existing step 10.
        Parametros({{"StatusLBPadrao", "0"}, {"IntervaloSequencia", "10"}});
        // The kept choice sits in the user's configuration, not in the tables cleared above. A
        // tick left by another test would open the chooser with a routing already filled in.
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmSeqPadrao", "GravaSeq", 0);
        ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmSeqPadrao", "Sequencia", "");
        corte = Roteiro("CORTE E DOBRA", {"RA", "RB"});
    }
    // Writes a routing and its steps, numbered 1, 2 and so on in the order of postos, and gives
    // its id back. campos adds header columns such as usarposicao; descricao and empresa are put
    // in afterwards and so replace what campos holds for them.
    int Roteiro(const QString& descricao, const QStringList& postos, QVariantMap campos = {})
    {
        campos.insert("descricao", descricao);
        campos.insert("empresa", 1);
        const int id = f->Insere("cadseqpdr", campos, "id_cadseqpdr").toInt();
        for (int i = 0; i < postos.size(); ++i)
            Sql("INSERT INTO cadseqpdritem (id_cadseqpdr, posto, ordem) VALUES (?, ?, ?)", {id, postos[i], i + 1});
        return id;
    }
    // Flattens the grid to order/description pairs parted by blanks, so one comparison covers
    // content and order; no rows give an empty string. Both cells of a row must exist, since
    // item() returns null for an unset one.
    static QString Grade(TelaTeste& t)
    {
        auto& g = t.Controle<QTableWidget>("DbGridSeq");
        QStringList v;
        for (int i = 0; i < g.rowCount(); ++i)
            v << g.item(i, 0)->text() + "/" + g.item(i, 1)->text();
        return v.join(' ');
    }
    // The chooser as a caller opens it.
    std::unique_ptr<FrmSeqPadrao> Dialogo(bool ficha, int codigo, double qtd)
    {
        // Mode, target and quantity are set before show(). Codigo is a position in position mode
        // and a sheet number in sheet mode. The caller owns the form and must keep it alive as
        // long as the TelaTeste built on it.
        auto d = std::make_unique<FrmSeqPadrao>(ctx->ctx);
        d->setProperty("ModoFicha", ficha);
        d->setProperty("Codigo", codigo);
        d->setProperty("Qtd", qtd);
        d->show();
        return d;
    }
    int corte = 0;
};

TEST_F(SeqPadrao, F8DoEditorAnexaORoteiroEGuardaAEscolha)
{
    // The order's responsavel 5 is expected as funcionario on the appended steps; the step 10
    // written here by the fixture keeps none.
    const int os = Ordem({{"dtentr", QDateTime(QDate::currentDate().addDays(40), QTime(0, 0))}, {"responsavel", 5}});
    const int pos = Posicao(os, 0, "1", "SUPORTE");
    f->Sequencia(pos, 10, "RB");
    auto editor = Abre();
    AbreOS(editor, os);
    Seleciona(editor, pos);
    const int antes = editor.Controle<QListWidget>("List2").count();

    QString titulo, lista;
    {
        // The handler is registered before the key is pressed because it acts while the chooser is
        // open, and its click on CmdOK ends it. The block limits the watcher's life, so the second
        // opening is counted by its own.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao", [&](TelaTeste& t) {
            titulo = t.Form().windowTitle();
            EXPECT_FALSE(t.Controle<QCheckBox>("chkGravaSeq").isChecked());
            EXPECT_EQ(Grade(t), "") << "nothing chosen yet";
            t.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(corte));
            lista = Grade(t);
            t.Controle<QCheckBox>("chkGravaSeq").setChecked(true);
            t.Clica("CmdOK");
        });
        editor.Tecla("Tv1", Qt::Key_F8);
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    EXPECT_EQ(titulo, "Sequencia Padrão - Posições");
    EXPECT_EQ(lista, "1/CORTE 2/DOBRA");
    // The last step was 10, so RA goes to 20 and RB to 30; BL comes from StatusLBPadrao 0.
    EXPECT_EQ(
        Linhas("SELECT sequencia, posto, status, funcionario FROM cadseq WHERE posicao = ? ORDER BY sequencia", {pos}),
        "10/RB/LB/- 20/RA/BL/5 30/RB/BL/5");
    EXPECT_EQ(editor.Controle<QListWidget>("List2").count(), antes + 2) << "the editor shows the position again";
    EXPECT_EQ(editor.Mensagens(), QStringList{});

    // the kept choice comes back with its steps; released with StatusLBPadrao
    Parametros({{"StatusLBPadrao", "1"}});
    {
        auto segunda = TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao", [&](TelaTeste& t) {
            EXPECT_TRUE(t.Controle<QCheckBox>("chkGravaSeq").isChecked());
            EXPECT_EQ(t.Controle<CtrlText>("CtrlSeq").Codigo(), QString::number(corte));
            EXPECT_EQ(Grade(t), "1/CORTE 2/DOBRA");
            t.Controle<QCheckBox>("chkGravaSeq").setChecked(false);
            t.Clica("CmdOK");
        });
        editor.Tecla("Tv1", Qt::Key_F8);
        EXPECT_EQ(segunda.Aberturas(), 1);
    }
    // The filter leaves out the first run: the numbering goes on from 30 to 40 and 50, now LB.
    EXPECT_EQ(
        Linhas("SELECT sequencia, status FROM cadseq WHERE posicao = ? AND sequencia > 30 ORDER BY sequencia", {pos}),
        "40/LB 50/LB");

    // unticked: the next opening starts empty though a routing was saved before; Cancelar writes nothing
    auto terceira = TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao", [&](TelaTeste& t) {
        EXPECT_FALSE(t.Controle<QCheckBox>("chkGravaSeq").isChecked());
        EXPECT_EQ(t.Controle<CtrlText>("CtrlSeq").Codigo(), "");
        EXPECT_EQ(Grade(t), "");
        t.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(corte));
        t.Clica("CmdCancelar");
    });
    editor.Tecla("Tv1", Qt::Key_F8);
    EXPECT_EQ(terceira.Aberturas(), 1);
    // One step from the fixture plus two from each of the two confirmed openings; the cancelled
    // one adds none.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE posicao = ?", {pos}).toInt(), 5);
}

TEST_F(SeqPadrao, PosicaoMatrizNaLista)
{
    const int osModelo = Ordem();
    const int modelo = Posicao(osModelo, 0, "1", "MODELO");
    // Step 20 is written before step 10, so the expected list 10, 20 shows that the order comes
    // from sequencia and not from the keys.
    f->Sequencia(modelo, 20, "RA");
    f->Sequencia(modelo, 10, "RB");
    const int comModelo = Roteiro("COM MODELO", {"RA"}, {{"usarposicao", 1}, {"autopos", modelo}});
    const int semModelo = Roteiro("SEM MODELO", {"RA"}, {{"usarposicao", 1}, {"autopos", QVariant()}});

    auto d = Dialogo(false, modelo, 1);
    TelaTeste t(*d, *ctx);
    EXPECT_EQ(t.Form().windowTitle(), "Sequencia Padrão - Posições");
    auto& seq = t.Controle<CtrlText>("CtrlSeq");
    seq.setCodigo(QString::number(comModelo));
    EXPECT_EQ(t.Texto("LblGrade"), "Usando posição matriz");
    EXPECT_EQ(Grade(t), "10/DOBRA 20/CORTE");
    seq.setCodigo(QString::number(semModelo));
    EXPECT_EQ(t.Texto("LblGrade"), "Usando posição matriz");
    EXPECT_EQ(Grade(t), "") << "no matrix position: an empty list";
    // The same form goes back to an ordinary routing, which must clear the label as well as
    // replace the rows.
    seq.setCodigo(QString::number(corte));
    EXPECT_EQ(t.Texto("LblGrade"), "");
    EXPECT_EQ(Grade(t), "1/CORTE 2/DOBRA");

    // a sheet always lists the routing's own steps
    auto ficha = Dialogo(true, 1, 1);
    TelaTeste tf(*ficha, *ctx);
    EXPECT_EQ(tf.Form().windowTitle(), "Sequencia Padrão - Ficha Tecnica");
    tf.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(comModelo));
    EXPECT_EQ(tf.Texto("LblGrade"), "");
    EXPECT_EQ(Grade(tf), "1/CORTE");
}

TEST_F(SeqPadrao, ModoFichaChamaPInsereSeqPdr)
{
    Sql("DELETE FROM caditemorc WHERE nrorc = 9100");
    Sql("DELETE FROM cadficha WHERE nrorc = 9100");
    f->Insere("cadficha", {{"nrorc", 9100}, {"denominacao", "FICHA ROTEIRO"}}, "nrorc");
    auto d = Dialogo(true, 9100, 3);
    TelaTeste t(*d, *ctx);
    t.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(corte));
    t.Clica("CmdOK");
    EXPECT_FALSE(t.Aberta());
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Each step becomes a PT line: par1 is its workstation, par3 the Qtd of 3 given to the
    // chooser.
    EXPECT_EQ(Linhas("SELECT tipo, par1, par3 FROM caditemorc WHERE nrorc = 9100 ORDER BY par10"), "PT/RA/3 PT/RB/3");
}

// The sheet editor's F8 opens the chooser in sheet mode; its "OK" writes the operations and the
// open editor shows them at once.
TEST_F(SeqPadrao, F8DaFichaAtualizaAsOperacoes)
{
    Sql("DELETE FROM caditemorc WHERE nrorc = 9101");
    Sql("DELETE FROM cadficha WHERE nrorc = 9101");
    // a customer of its own: the fixture clears customer 10 before every test
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente) VALUES (9101, 'CLIENTE FICHA', 1) ON CONFLICT DO NOTHING");
    f->Insere("cadficha",
              {{"nrorc", 9101},
               {"cliente", 9101},
               {"desenho", "D-9101"},
               {"denominacao", "FICHA F8"},
               {"quant", 4},
               {"tipo", 1},
               {"empresa", 1}},
              "nrorc");
    ctx->ctx.LoginFabricante = true;
    FrmFicha::DefineNrInicio(ctx->ctx, 9101);
    auto ficha = TelaTeste::Abre(*ctx, "FrmFicha",
                                 {RegistraFormkit, RegistraMasterdata, RegistraSheets, RegistraServiceorders});
    ficha.Mostra();
    ASSERT_EQ(ficha.Texto("LblNr"), "009101");
    // Takes away what was shown while opening, so the last check sees just the messages of the F8.
    ficha.Mensagens();
    auto& operacoes = ficha.Controle<ModeloLinhas>("DtPosto");
    ASSERT_EQ(operacoes.rowCount(), 0);

    QString titulo;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao", [&](TelaTeste& t) {
        titulo = t.Form().windowTitle();
        t.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(corte));
        t.Clica("CmdOK");
    });
    ficha.Tecla("Text_4", Qt::Key_F8);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(titulo, "Sequencia Padrão - Ficha Tecnica");
    EXPECT_EQ(Linhas("SELECT tipo, par1, par3 FROM caditemorc WHERE nrorc = 9101 ORDER BY par10"), "PT/RA/4 PT/RB/4");
    ASSERT_EQ(operacoes.rowCount(), 2) << "the editor's operations are read again";
    EXPECT_EQ(operacoes.Valor(0, "Par1").toString() + " " + operacoes.Valor(1, "Par1").toString(), "RA RB");
    EXPECT_EQ(ficha.Mensagens(), QStringList{});
}

TEST_F(SeqPadrao, Captura)
{
    auto d = Dialogo(false, 0, 1);
    TelaTeste t(*d, *ctx);
    t.Controle<CtrlText>("CtrlSeq").setCodigo(QString::number(corte));
    t.Captura("FrmSeqPadrao");
}

} // namespace
