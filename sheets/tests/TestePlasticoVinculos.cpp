// The lower tabs of the plastics sheet: the drawing files of a customer's drawing shared by its
// sheets, linking with F11 (refused while editing, without the right, for a path linked elsewhere),
// opening, re-linking a missing file, removing; the projects grid and "Gerar &Projeto" with a
// projects service of the test and without one.
#include "SuitePlastico.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "sheets/ServicosFicha.h"
#include "testkit/ServicosTeste.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Fixture for the linked files and projects of a sheet. Sheets 9 and 10 share customer 10 and
// drawing SACO-1, so they share links; sheet 11 belongs to customer 11 and sees none of them.
class PlasticoVinculos : public Plastico {
protected:
    void SetUp() override
    {
        Plastico::SetUp();
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs against a
        // folder that could not be created.
        ASSERT_TRUE(desenhos.isValid());
        QDir(desenhos.path()).mkpath("EMBALA");
        // The parameter points at the temporary folder. Links store the part below it, with
        // backslashes, such as \EMBALA\arte.pdf.
        semente->ParametrosTez({{"CaminhoDesenhos", desenhos.path()}});
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (11, 'SACARIA', 1)");
        Ficha(9);
        Ficha(10);
        Ficha(11);
        Sql("UPDATE cadficha SET cliente = 11 WHERE nrorc = 11");
    }
    // The chooser's answer: this file of the customer's folder.
    static std::function<void(TelaTeste&)> Escolhe(const QString& arquivo, const QString& descricao)
    {
        // Captured by value: the function runs when the dialog opens, after Escolhe has returned
        // and its arguments are gone.
        return [arquivo, descricao](TelaTeste& e) {
            auto& d = e.Form<FrmEscolheArq>();
            d.ArquivoEscolhido = arquivo;
            d.PastaEscolhida = "\\EMBALA";
            d.DescricaoArquivo = descricao;
            // The fields must be filled before accept() closes the dialog, because the form that
            // opened it takes the choice from them.
            d.accept();
        };
    }
    static int Arquivos(TelaTeste& t) { return t.Controle<QTableView>("DBGrid6").model()->rowCount(); }
    QString Links()
    {
        // concat_ws leaves out a NULL column together with its separator, and string_agg over no
        // rows gives NULL, which coalesce turns into an empty text.
        return Texto("SELECT coalesce(string_agg(concat_ws(':', cliente, desenho, caminho, descricao), ' '"
                     " ORDER BY auto), '') FROM caddesenho");
    }
    QTemporaryDir desenhos;
};

TEST_F(PlasticoVinculos, ArquivosDoDesenhoDoCliente)
{
    auto t = Abre();
    F(t).LocalizaOrc(9);
    {
        // The block limits the watcher to this one key press, so its count of openings does not
        // mix with the later ones.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", Escolhe("arte.pdf", "arte"));
        t.Tecla("Text_4", Qt::Key_F11);
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    // The stored path is the chosen folder, a backslash and the file name. arte.pdf is never
    // created on disk, so linking does not depend on the file being there.
    EXPECT_EQ(Links(), "10:SACO-1:\\EMBALA\\arte.pdf:arte");
    EXPECT_EQ(Arquivos(t), 1);
    // Reading the messages also empties them: the later checks list just what came up since the
    // previous read.
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Sheet 10 has the same customer and drawing: the same file.
    F(t).LocalizaOrc(10);
    EXPECT_EQ(Arquivos(t), 1);
    // Another customer's sheet cannot link a path already linked.
    F(t).LocalizaOrc(11);
    EXPECT_EQ(Arquivos(t), 0);
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", Escolhe("arte.pdf", "outra"));
        t.Tecla("Text_4", Qt::Key_F11);
    }
    EXPECT_EQ(t.Mensagens(), QStringList{"Arquivo já na lista"});
    EXPECT_EQ(Conta("caddesenho"), 1);
    // While the sheet is edited: only the notice.
    t.Digita("Text_4", "SACO NOVO");
    // Typing alone must have put the sheet in edit mode; otherwise the refusal below would be
    // tested in the wrong state.
    ASSERT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Edicao);
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", Escolhe("nova.pdf", "nova"));
        t.Tecla("Text_4", Qt::Key_F11);
        EXPECT_EQ(vigia.Aberturas(), 0);
    }
    EXPECT_EQ(t.Mensagens(), QStringList{"Salve a Ficha Técnica para poder vincular um arquivo."});
    // The answer is set up before the click, since the question comes up while the click is being
    // handled. During an edit this button cancels the edit.
    t.Responde("Deseja realmente cancelar a edição deste orçamento?", R::Sim);
    t.Clica("CmdExcluir");
    // Removing the link from sheet 10 removes it from sheet 9; the file stays.
    F(t).LocalizaOrc(10);
    auto& grade = t.Controle<QTableView>("DBGrid6");
    F(t).findChild<QTabWidget*>("TabInferior")->setCurrentIndex(1);
    grade.setCurrentIndex(grade.model()->index(0, 0));
    t.Responde("Deseja realmente excluir este Desenho?", R::Sim);
    t.Tecla("DBGrid6", Qt::Key_Delete);
    // Both sheets read the same caddesenho row by customer and drawing, so one deletion empties
    // the grid of each.
    EXPECT_EQ(Conta("caddesenho"), 0);
    F(t).LocalizaOrc(9);
    EXPECT_EQ(Arquivos(t), 0);
    F(t).findChild<QTabWidget*>("TabInferior")->setCurrentIndex(1);
    // An invalid index leaves the grid with no current row, the case in which Delete must ask for
    // a selection.
    grade.setCurrentIndex(QModelIndex());
    t.Tecla("DBGrid6", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens().constLast(), "Selecione o desenho a ser Excluído.");
}

// Takes three links through opening, refusal and re-linking, then repeats the changes without the
// modify right. Re-linking has to come first: the later steps rely on row 0 pointing to a file
// that still does not exist.
TEST_F(PlasticoVinculos, AbrirEReVincular)
{
    // An empty file is enough, as the desktop of the test opens nothing for real.
    QFile existe(QDir(desenhos.path()).filePath("EMBALA/corte.dxf"));
    ASSERT_TRUE(existe.open(QIODevice::WriteOnly));
    existe.close();
    // The insertion dates run in another order than the rows, so the grid must sort by date: sumiu
    // is row 0, corte row 1 and fora row 2. The path of fora climbs two levels up from the
    // drawings folder.
    Sql("INSERT INTO caddesenho (cliente, desenho, caminho, descricao, mntinsercao) VALUES"
        " (10, 'SACO-1', '\\EMBALA\\corte.dxf', 'corte', '2026-01-02'),"
        " (10, 'SACO-1', '\\EMBALA\\sumiu.dxf', 'sumiu', '2026-01-03'),"
        " (10, 'SACO-1', '\\..\\..\\fora.sh', 'fora', '2026-01-01')");
    // Stands in for the desktop and keeps the addresses it is asked to open in abertas.
    testkit::DesktopTeste desktop(ctx->ctx);
    auto t = Abre();
    F(t).LocalizaOrc(9);
    F(t).findChild<QTabWidget*>("TabInferior")->setCurrentIndex(1);
    auto& grade = t.Controle<QTableView>("DBGrid6");
    ASSERT_EQ(Arquivos(t), 3);
    EXPECT_EQ(grade.model()->index(0, 0).data().toString(), "sumiu") << "newest link first";
    EXPECT_EQ(grade.model()->index(0, 1).data().toString(), "03/01/2026");
    // The file that exists opens; the one outside the folder never does.
    grade.setCurrentIndex(grade.model()->index(1, 0));
    F(t).DBGrid6_DblClick();
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_TRUE(desktop.abertas[0].toLocalFile().endsWith("EMBALA/corte.dxf"));
    grade.setCurrentIndex(grade.model()->index(2, 0));
    F(t).DBGrid6_DblClick();
    EXPECT_EQ(desktop.abertas.size(), 1);
    // Drops what the refused opening said, so that the next check sees just the missing file's
    // message.
    t.Mensagens();
    // A missing file is told, then linked again to the file chosen.
    grade.setCurrentIndex(grade.model()->index(0, 0));
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", Escolhe("corte2.dxf", "corte novo"));
        F(t).DBGrid6_DblClick();
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    EXPECT_EQ(t.Mensagens(), QStringList{"Arquivo não encontrado!!"});
    // The row is found by its insertion date, which shows that re-linking changes the existing
    // link instead of adding a new one.
    EXPECT_EQ(Texto("SELECT caminho || ':' || descricao FROM caddesenho WHERE mntinsercao = '2026-01-03'"),
              "\\EMBALA\\corte2.dxf:corte novo");
    // Removing a link needs the sheet's modify right.
    ctx->ctx.LoginFabricante = false;
    // The group may alter another item, MnAdiOrc, but not this sheet. The screen is already open,
    // so the right has to be checked at the moment of the action.
    ctx->ctx.GrupoUsuario = semente->Grupo("Consulta", {testkit::Direito("MnAdiOrc").Alterar()});
    grade.setCurrentIndex(grade.model()->index(0, 0));
    t.Tecla("DBGrid6", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_EQ(Conta("caddesenho"), 3);
    // Linking with F11 and re-linking a missing file need it too: the chooser never opens.
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmEscolheArq", Escolhe("nova.pdf", "nova"));
        t.Tecla("Text_4", Qt::Key_F11);
        grade.setCurrentIndex(grade.model()->index(0, 0));
        F(t).DBGrid6_DblClick();
        EXPECT_EQ(vigia.Aberturas(), 0);
    }
    // The order matters: F11 is refused at once, while the double-click first tells that
    // corte2.dxf is missing and is refused when it would re-link.
    EXPECT_EQ(t.Mensagens(),
              (QStringList{"Você não tem permissão para modificar!", "Arquivo não encontrado!!",
                           "Você não tem permissão para modificar!"}));
    EXPECT_EQ(Texto("SELECT string_agg(caminho, ' ' ORDER BY mntinsercao) FROM caddesenho"),
              "\\..\\..\\fora.sh \\EMBALA\\corte.dxf \\EMBALA\\corte2.dxf");
}

// One object implements both services, so the calls of either land in a single list and their
// order can be checked.
struct ProjetosDoTeste : ProjetoVinculadoFicha, ProjetoViaFicha {
    void ProcuraProjeto(qint32 IdProjeto, qint32 IdProOrc) override
    {
        pedidos << QStringLiteral("procura %1/%2").arg(IdProjeto).arg(IdProOrc);
    }
    void CriaProjetoViaOrc(qint32 NrOrc, const QString& Descricao) override
    {
        pedidos << QStringLiteral("cria %1 %2").arg(NrOrc).arg(Descricao);
    }
    QStringList pedidos;
};

TEST_F(PlasticoVinculos, ProjetosEGerarProjeto)
{
    {
        // Without the projects module.
        auto t = Abre();
        F(t).LocalizaOrc(9);
        F(t).DBGrid5_DblClick();
        EXPECT_EQ(t.Mensagens(), QStringList{}) << "no projects: nothing";
        t.Clica("CmdPrint");
        EXPECT_EQ(t.Mensagens(), QStringList{"Disponível quando o módulo Projetos for instalado."});
    }
    // Sheet 9 is in two projects, with final quantities 100 and 250.
    Sql("INSERT INTO cadprojeto (id_projeto, descricao) VALUES (3, 'PRIMEIRO'), (8, 'SEGUNDO');"
        " INSERT INTO cadprojetoorc (id_projeto, nrorc, pai, quantfinal) VALUES (3, 9, 0, 100), (8, 9, 0, 250)");
    auto projetos = std::make_shared<ProjetosDoTeste>();
    // The same object is registered once under each interface; the test keeps its own pointer to
    // read pedidos afterwards.
    ctx->ctx.Servicos().Registra<ProjetoVinculadoFicha>(projetos);
    ctx->ctx.Servicos().Registra<ProjetoViaFicha>(projetos);
    auto t = Abre();
    F(t).LocalizaOrc(9);
    auto& grade = t.Controle<QTableView>("DBGrid5");
    ASSERT_EQ(grade.model()->rowCount(), 2);
    EXPECT_EQ(grade.model()->index(0, 0).data().toString() + " " + grade.model()->index(0, 2).data().toString(),
              "8 250")
        << "newest project first";
    // Row 1 is project 3, the older one. The current cell is not in the id column, yet the
    // double-click must still pass that project's id.
    grade.setCurrentIndex(grade.model()->index(1, 1));
    F(t).DBGrid5_DblClick();
    t.Clica("CmdPrint");
    // The database numbers the project item, so the expected id is read back instead of being
    // written here.
    const QString item = Texto("SELECT id_proorc::text FROM cadprojetoorc WHERE id_projeto = 3");
    EXPECT_EQ(projetos->pedidos, (QStringList{"procura 3/" + item, "cria 9 EMBALA"}));
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

} // namespace
