// The CAM export: the server's command files (.WOL) for sheets, project items and positions,
// compared byte for byte with files the nesting program reads, and their writing into the
// folder the installation's prefix map gives.
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/MapaCaminhos.h"
#include "formkit/RegistroFormkit.h"
#include "masterdata/RegistroMasterdata.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/cam/ExportaCAM.h"
#include "serviceorders/RegistroServiceorders.h"
#include "sheets/RegistroSheets.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A file's bytes, one character each, so a difference shows as text.
QString Bytes(const QString& caminho)
{
    // Latin-1 turns each byte into the character of the same number, so no byte is lost or joined
    // with another. A file that does not open gives a marker text, which cannot be taken for an
    // empty file.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("(sem arquivo)");
}

// The expected files are Qt resources inside the test program, so the comparison does not depend
// on the working folder.
QString Referencia(const QString& nome)
{
    return Bytes(QStringLiteral(":/wol/") + nome);
}

QString Conteudo(const QString& caminho)
{
    return Bytes(caminho);
}

// The map is a list of prefix=folder pairs split by semicolons. Prefixes match without regard to
// case or to the kind of slash, and the rest of the path keeps its own case. With both \\srv and
// \\srv\cam in the map the longer one decides, so \\srv\cam\a becomes /y/a. A prefix must end at a
// folder boundary: \\srv\ca does not take \\srv\cam.
TEST(MapaCaminhos, PrefixoMaisLongoNaFronteiraDaPasta)
{
    const struct {
        const char *mapa, *caminho, *local;
        // clang-format off
    } casos[] = {
        {"\\\\srv\\cam=/tmp/a", "\\\\SRV\\Cam\\WOL\\X.WOL", "/tmp/a/WOL/X.WOL"},
        {"\\\\srv=/x; \\\\srv\\cam=/y/", "\\\\srv\\cam\\a", "/y/a"},
        {"\\\\srv\\ca=/x", "\\\\srv\\cam\\a", ""},
        {"C:/WOL/=/w", "c:\\wol\\f.WOL", "/w/f.WOL"},
        {"C:\\WOL=/w", "C:\\WOL", "/w"},
        {"C:\\WOL=/w", "C:\\WOL\\..\\x", ""},
        {"C:\\WOL=/w", "C:\\WOL\\.\\x", "/w/x"},
        {"semigual;=/w", "C:\\WOL\\x", ""},
        {"", "C:\\WOL\\x", ""},
        // clang-format on
    };
    // Map and path are both printed on failure, because several rows share the same map and differ
    // only in the path.
    for (const auto& c : casos)
        EXPECT_EQ(MapaCaminhos::Local(QString::fromUtf8(c.mapa), QString::fromUtf8(c.caminho)),
                  QString::fromUtf8(c.local))
            << c.mapa << " | " << c.caminho;
}

// Seeds sheets, project items and one position with fixed numbers, maps the server's folder to a
// temporary one and runs the export. A test then compares three things: the rows of the server
// functions, the files found on disk and the messages shown.
class ExportaCAMTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        // The tests use fixed keys such as sheet 57 and position 5001, so the tables must be empty
        // first. Lines and items come before the sheets, positions and orders they belong to.
        semente->Esvazia({"cadprojetoorc", "caditemorc", "cadficha", "cadositem", "cadseq", "cadpos", "cados",
                          "cadposto", "cadmatcam"});
        f->Sql("DELETE FROM cadpro WHERE codigo IN ('CH3', 'CH15', 'CH075', 'CH30', 'CH0', 'CHX')");
        // The customer table is not emptied, so the row is added only when it is not there. The
        // update that follows then sets the two fields the export needs in either case.
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 77").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'ACME')");
        f->Sql("UPDATE cadcli SET fantasia = 'ACME Usinagem', caminho = 'ACME' WHERE codicli = 77");
        // The company number is an identity column, and PostgreSQL takes a given value for it only
        // with this clause.
        if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 1").isValid())
            f->Sql("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (1)");
        // Sheets and projects are written under caminhowol and positions under caminhowolos. These
        // are the server's Windows paths; Mapeia supplies the local folder that stands for them.
        Parametros({{"caminhowol", "\\\\srv\\cam\\WOL"},
                    {"caminhowolos", "\\\\srv\\cam\\WOLOS"},
                    {"caminhodesenhos", "D:\\Desenhos"}});
        f->Posto("LASER", 1, {{"exportacam", 1}, {"machinecam", "CORTE3030"}});
        // This workstation has a machine name although it is not for CAM, so choosing the wrong
        // operation would show PRENSA in the result.
        f->Posto("DOBRA", 1, {{"exportacam", 0}, {"machinecam", "PRENSA"}});
        // The "Ç" matters: it is the character by which the position test checks the encoding of
        // the written file.
        const int aco = f->Insere("cadmatcam", {{"descricao", QStringLiteral("AÇO CARBONO")}}).toInt();
        // Only this product has a CAM material, which the export of a position needs. A sheet uses
        // descsigma instead, so the products below can do without one.
        Produto("CH3", "SAE1020", 3, aco);
        Produto("CH15", "AR,COMP;N2", 1.5);
        Produto("CH075", "AR,COMP;N2", 0.75);
    }
    void Produto(const QString& codigo, const QString& descSigma, QVariant altura, QVariant matCam = QVariant())
    {
        f->Insere("cadpro",
                  {{"codigo", codigo},
                   {"descricao", QString(QStringLiteral("Chapa ") + codigo)},
                   {"descsigma", descSigma},
                   {"altura", altura},
                   {"automatcam", matCam}},
                  "codigo");
    }
    // A sheet of customer 77 with a non-CAM operation before its CAM one, and its material.
    void Ficha(int nrorc, const QString& desenho, const QVariant& revisao, const QString& material,
               int operacoesCam = 1)
    {
        // The raw material is a line like the operations, told apart by its tipo: PT for an
        // operation, MP for the material. With operacoesCam at 2 the sheet has two CAM lines,
        // which the project test uses.
        f->Insere("cadficha", {{"nrorc", nrorc}, {"desenho", desenho}, {"revisao", revisao}, {"cliente", 77}}, "nrorc");
        Linha(nrorc, "PT", "DOBRA");
        for (int i = 0; i < operacoesCam; ++i)
            Linha(nrorc, "PT", "LASER");
        Linha(nrorc, "MP", material);
    }
    int Linha(int nrorc, const QString& tipo, const QString& par1)
    {
        return f->Insere("caditemorc", {{"nrorc", nrorc}, {"tipo", tipo}, {"par1", par1}}).toInt();
    }
    // id is the key handed to the export, while projeto gives the file its name: item 905 of
    // project 910 goes to Projeto910-1.WOL.
    void Item(int id, int projeto, int nrorc, int quant)
    {
        f->Insere("cadprojetoorc",
                  {{"id_proorc", id}, {"id_projeto", projeto}, {"nrorc", nrorc}, {"quantfinal", quant}}, "id_proorc");
    }
    // Position 5001 of order 7001: a non-CAM sequence, the CAM sequence 6001, its raw material.
    void Posicao()
    {
        f->Insere("cados", {{"nrserv", 7001}, {"cliente", 77}, {"situacao", 1}, {"empresa", 1}}, "nrserv");
        // The quantity of 2.9 is exported as 2, so the decimals are cut off, not rounded.
        f->Insere("cadpos",
                  {{"auto", 5001}, {"nrserv", 7001}, {"pai", 0}, {"quant", 2.9}, {"bruta", "X10"}, {"revisao", "B"}});
        f->Insere("cadseq",
                  {{"auto", 6000},
                   {"nrserv", 7001},
                   {"posicao", 5001},
                   {"sequencia", 10},
                   {"posto", "DOBRA"},
                   {"data", "2026-03-09"}});
        f->Insere("cadseq",
                  {{"auto", 6001},
                   {"nrserv", 7001},
                   {"posicao", 5001},
                   {"sequencia", 20},
                   {"posto", "LASER"},
                   {"data", "2026-03-10 07:30"}});
        // The material of type 2 is inserted first, so taking the first row instead of the one
        // with type 1 would give CH15 and a thickness of 1.5 in place of CH3 and 3.
        f->Insere("cadositem", {{"autopos", 5001}, {"codigo", "CH15"}, {"tipoproduto", "2"}});
        f->Insere("cadositem", {{"autopos", 5001}, {"codigo", "CH3"}, {"tipoproduto", "1"}});
    }
    // The local folder the map gives \\srv\cam, with the two export folders in it.
    void Mapeia()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QDir(raiz.path()).mkpath("cam/WOL"));
        ASSERT_TRUE(QDir(raiz.path()).mkpath("cam/WOLOS"));
        // The first pair of the map leads nowhere and must be passed over. With the second,
        // \\srv\cam\WOL\X10-57.WOL becomes cam/WOL/X10-57.WOL under the temporary folder.
        ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx->ctx, MapaCaminhos::kChave,
                                                  "D:\\outro=/nada;\\\\srv\\cam=" + raiz.filePath("cam")));
    }
    // Paths come back relative to the temporary folder, whose name differs on each run, so they
    // can be compared with fixed texts.
    QStringList Exporta(ExportaCAM::Origem origem, const QList<qint32>& chaves)
    {
        QStringList r;
        for (const QString& c : ExportaCAM::Exporta(ctx->ctx, origem, chaves))
            r << QDir(raiz.path()).relativeFilePath(c);
        return r;
    }
    // Every file under the temporary folder, relative to it.
    QStringList Arquivos()
    {
        QStringList r;
        const QString base = raiz.path();
        // The lambda calls itself for subfolders, which needs a named std::function captured by
        // reference. Entries are sorted by name to keep the order of the list fixed.
        std::function<void(const QString&)> desce = [&](const QString& pasta) {
            for (const QFileInfo& i :
                 QDir(pasta).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                if (i.isDir())
                    desce(i.filePath());
                else
                    r << QDir(base).relativeFilePath(i.filePath());
            }
        };
        // The walk begins at the temporary folder, not at the two export folders, so a file
        // written beside them is listed as well.
        desce(base);
        return r;
    }
    // GoogleTest makes a new fixture object for each test, so each one gets its own empty folder,
    // removed with the object.
    QTemporaryDir raiz;
};

TEST_F(ExportaCAMTeste, FichaComESemRevisao)
{
    // For a sheet the material is the product's descsigma. This one holds a comma and a semicolon,
    // and the row below must return it unchanged.
    Produto("CH30", "AR,COMP;N2", 3);
    Ficha(57, "X10", "B", "CH30");
    EXPECT_EQ(Linhas("SELECT * FROM EXPORTACAM_FICHA_WOL_VALIDA(57)"),
              "1/X10/B/ACME Usinagem/ACME/CORTE3030/AR,COMP;N2/3/AR,COMP;N2/");
    Mapeia();
    // an older file of the same name is replaced
    QFile velho(raiz.filePath("cam/WOL/X10-B-57.WOL"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // The old content is 4000 times "x", so bytes left over from it would show in the comparison
    // that follows.
    velho.write(QByteArray(4000, 'x'));
    velho.close();
    EXPECT_EQ(Exporta(ExportaCAM::Origem::Ficha, {57}), QStringList{"cam/WOL/X10-B-57.WOL"});
    EXPECT_EQ(Conteudo(raiz.filePath("cam/WOL/X10-B-57.WOL")), Referencia("X10-B-57.WOL"));

    // Without a revision its part and its hyphen both drop out of the name: X10-B-57 becomes
    // X10-57. The name is a new one, so the earlier file stays beside it.
    f->Sql("UPDATE cadficha SET revisao = NULL WHERE nrorc = 57");
    EXPECT_EQ(Exporta(ExportaCAM::Origem::Ficha, {57}), QStringList{"cam/WOL/X10-57.WOL"});
    EXPECT_EQ(Conteudo(raiz.filePath("cam/WOL/X10-57.WOL")), Referencia("X10-57.WOL"));
    EXPECT_EQ(Arquivos(), (QStringList{"cam/WOL/X10-57.WOL", "cam/WOL/X10-B-57.WOL"}))
        << "only the two files, none left beside them";
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());
}

TEST_F(ExportaCAMTeste, ProjetoUmArquivoPorListaEmOrdemDeEspessura)
{
    // Thickness comes from the material: 1.5 for sheet 61, 3 for 62 and 0.75 for 63. Sheets 61 and
    // 63 share a descsigma, and 62 has another.
    Ficha(61, "P1", QVariant(), "CH15");
    Ficha(62, "P2", "A", "CH3");
    Ficha(63, "P3", "", "CH075");
    Ficha(64, "P4", QVariant(), "CH3");
    f->Sql("DELETE FROM caditemorc WHERE nrorc = 64 AND par1 = 'LASER'");
    Item(901, 900, 61, 4);
    Item(902, 900, 62, 2);
    Item(903, 900, 63, 10);
    Item(904, 900, 64, 1); // no CAM operation: left out without a message
    Mapeia();
    // The keys are out of order, 901 is given twice and 555 has no item. The result must still be
    // the same two files, each equal to its reference.
    EXPECT_EQ(Exporta(ExportaCAM::Origem::Projeto, {903, 901, 902, 904, 901, 555}),
              (QStringList{"cam/WOL/Projeto900-1.WOL", "cam/WOL/Projeto900-2.WOL"}));
    EXPECT_EQ(Conteudo(raiz.filePath("cam/WOL/Projeto900-1.WOL")), Referencia("Projeto900-1.WOL"));
    EXPECT_EQ(Conteudo(raiz.filePath("cam/WOL/Projeto900-2.WOL")), Referencia("Projeto900-2.WOL"));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());

    // the first refused sheet in the items' order stops the export before any file
    f->Sql("UPDATE cadficha SET desenho = '' WHERE nrorc IN (61, 63)");
    // Sheets 61 and 63 are both refused. 63 comes first in the list and is also the thinner one,
    // yet the message names 61, so neither of these decides which refusal is reported.
    EXPECT_EQ(Linhas("SELECT coalesce(arquivo, '-'), coalesce(texto, '-'), mensagem "
                     "FROM EXPORTACAM_ID_PROORC_WOL('903,902,901')"),
              "-/-/A ficha nr 61 esta sem o código do Desenho.");
    // Gives the two sheets their drawings back: 61 - 60 = 1 makes P1 and 63 - 60 = 3 makes P3.
    f->Sql("UPDATE cadficha SET desenho = 'P' || (nrorc - 60) WHERE nrorc IN (61, 63)");
    // two CAM lines write the item twice; an item without any gives no rows and no message
    f->Sql("DELETE FROM cadprojetoorc");
    Ficha(65, "P5", QVariant(), "CH3", 2);
    Item(905, 910, 65, 3);
    // Counts how often the sheet appears in the text: removing each "DEL,WO,65" shortens it by 9
    // characters, so the difference divided by 9 is the number of times, here 2.
    EXPECT_EQ(Linhas("SELECT arquivo, (length(texto) - length(replace(texto, 'DEL,WO,65', ''))) / 9, mensagem "
                     "FROM EXPORTACAM_ID_PROORC_WOL('905')"),
              "\\\\srv\\cam\\WOL\\Projeto910-1.WOL/2/");
    Item(906, 911, 64, 1);
    EXPECT_EQ(Linhas("SELECT count(*) FROM EXPORTACAM_ID_PROORC_WOL('906')"), "0");
    EXPECT_TRUE(Exporta(ExportaCAM::Origem::Projeto, {906}).isEmpty());
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());

    // a list entry that is no number fails as the integer splitter fails
    QSqlQuery q(db->VariavelADODBConnection());
    // The failed exec is the expected result here, so the query is run directly and its return
    // value checked.
    EXPECT_FALSE(q.exec("SELECT * FROM EXPORTACAM_ID_PROORC_WOL('901,x')"));
}

TEST_F(ExportaCAMTeste, PosicaoSemFimDeLinhaNoFim)
{
    Posicao();
    // Unlike a sheet, a position takes its material from the cadmatcam description and repeats the
    // machine name in maquinasgas. The program and the date belong to the CAM sequence 6001, not
    // to sequence 6000 before it.
    EXPECT_EQ(Linhas("SELECT retorno, desenho, revisao, fantasia, caminho, setmachine, material, espessura, "
                     "maquinasgas, qtd, programa, to_char(dataseq, 'DD/MM/YYYY HH24:MI'), nrserv, mensagem "
                     "FROM EXPORTACAM_POSICAO_WOL_VALIDA(5001)"),
              "1/X10/B/ACME Usinagem/ACME/CORTE3030/AÇO CARBONO/3/CORTE3030/2/6001/10/03/2026 07:30/7001/");
    Mapeia();
    EXPECT_EQ(Exporta(ExportaCAM::Origem::Posicao, {5001}), QStringList{"cam/WOLOS/X10-B-5001.WOL"});
    // The position's own number, 5001, ends the file name, not the order's number, 7001.
    const QString escrito = Conteudo(raiz.filePath("cam/WOLOS/X10-B-5001.WOL"));
    EXPECT_EQ(escrito, Referencia("X10-B-5001.WOL"));
    EXPECT_TRUE(escrito.contains(QString::fromLatin1("PART,X10-B,A\xC7O CARBONO,3,2,")))
        << "\"Ç\" is one byte of Windows-1252";
    // A position's file must end without a line break, so a writer that closes each line in the
    // same way would fail here.
    EXPECT_FALSE(escrito.endsWith("\r\n"));
}

// The base data passes the validation, and each case breaks one point of it. The expected text
// therefore belongs to that change alone.
TEST_F(ExportaCAMTeste, MensagensDasValidacoes)
{
    Produto("CH0", "", 3);
    Produto("CHX", "SAE1020", QVariant());
    // A description made of spaces only must be refused like one that is not filled in.
    const int semNome = f->Insere("cadmatcam", {{"descricao", "  "}}).toInt();
    Ficha(70, "F70", QVariant(), "CH3");
    Posicao();
    // The drawing code differs from the number 5001, which shows which of the two a message uses:
    // the one about the drawing gives the number, while those that name the CAM operation or the
    // raw material give D-2.
    f->Sql("UPDATE cadpos SET bruta = 'D-2' WHERE auto = 5001");
    // Now both sequences are CAM operations. The case without a date clears 6000, and its message
    // must name that sequence although 6001 still has one.
    f->Sql("UPDATE cadseq SET posto = 'LASER' WHERE auto = 6000");
    const struct {
        const char* objeto;
        QString mudanca, mensagem;
        // clang-format off
    } casos[] = {
        {"FICHA", "UPDATE cadficha SET desenho = '  '", "A ficha nr 70 esta sem o código do Desenho."},
        {"FICHA", "UPDATE cadcli SET caminho = NULL", "É necessário definir o nome fantasia do cliente e o campo caminho."},
        {"FICHA", "UPDATE cadcli SET fantasia = ''", "É necessário definir o nome fantasia do cliente e o campo caminho."},
        {"FICHA", "UPDATE cadposto SET exportacam = 0 WHERE codigo = 'LASER'", "Operação de CAM não informada na ficha técnica nr 70"},
        {"FICHA", "UPDATE cadposto SET machinecam = '   ' WHERE codigo = 'LASER'", "É necessário Informar o campo Machine CAM na Operação CAM da ficha técnica nr 70"},
        {"FICHA", "UPDATE caditemorc SET par1 = 'NAOEXISTE' WHERE tipo = 'MP'", "É necessário definir uma Matéria Prima para a ficha nr 70"},
        {"FICHA", "UPDATE caditemorc SET par1 = 'CH0' WHERE tipo = 'MP'", "Matéria Prima da Ficha nr 70 sem Descrição."},
        {"FICHA", "UPDATE caditemorc SET par1 = 'CHX' WHERE tipo = 'MP'", "Matéria Prima da Ficha nr 70 sem Espessura."},
        {"POSICAO", "UPDATE cadpos SET bruta = NULL", "A posição 5001 esta sem o código do Desenho."},
        {"POSICAO", "UPDATE cados SET cliente = NULL", "É necessário definir o nome fantasia do cliente e o campo caminho."},
        {"POSICAO", "UPDATE cadposto SET exportacam = 0 WHERE codigo = 'LASER'", "Operação de CAM não informada na posição D-2"},
        {"POSICAO", "UPDATE cadposto SET machinecam = '' WHERE codigo = 'LASER'", "É necessário Informar um Codigo de Terminal na Operação CAM da posição D-2"},
        {"POSICAO", "UPDATE cadseq SET data = NULL WHERE auto = 6000", "A sequência 6000 da Operação CAM da posição D-2 está sem data programada."},
        {"POSICAO", "UPDATE cadositem SET tipoproduto = '2'", "É necessário definir uma Matéria Prima para a posição D-2"},
        {"POSICAO", "UPDATE cadpro SET automatcam = NULL WHERE codigo = 'CH3'", "É necessário definir uma Matéria Prima para a posição D-2"},
        {"POSICAO", QStringLiteral("UPDATE cadpro SET automatcam = %1 WHERE codigo = 'CH3'").arg(semNome), "Matéria Prima da posição D-2 sem Descrição."},
        {"POSICAO", "UPDATE cadpro SET altura = NULL WHERE codigo = 'CH3'", "Matéria Prima da posição D-2 sem Espessura."},
        // clang-format on
    };
    for (const auto& c : casos) {
        const QString chave = QLatin1String(c.objeto) == QLatin1String("FICHA") ? "70" : "5001";
        // Each change is made in a transaction and rolled back after the checks. Most of the
        // updates have no key, so without the rollback one case would spoil the next.
        f->Sql("BEGIN");
        f->Sql(c.mudanca);
        // The same refusal is read at two levels. The validation returns 0 with the message; the
        // function that builds the file returns that message with the file name and text null.
        EXPECT_EQ(Linhas(QStringLiteral("SELECT retorno, mensagem FROM EXPORTACAM_%1_WOL_VALIDA(%2)")
                             .arg(QLatin1String(c.objeto), chave)),
                  "0/" + c.mensagem)
            << qPrintable(c.mudanca);
        EXPECT_EQ(Linhas(QStringLiteral("SELECT coalesce(arquivo, '-'), coalesce(texto, '-'), mensagem "
                                        "FROM EXPORTACAM_%1_WOL(%2)")
                             .arg(QLatin1String(c.objeto), chave)),
                  "-/-/" + c.mensagem)
            << qPrintable(c.mudanca);
        f->Sql("ROLLBACK");
    }
    // the writer shows the refusal under its title and writes nothing
    Mapeia();
    f->Sql("UPDATE cadposto SET exportacam = 0 WHERE codigo = 'LASER'");
    // The folders are mapped before this call, so the empty result comes from the refusal and not
    // from a folder that cannot be found.
    EXPECT_TRUE(Exporta(ExportaCAM::Origem::Ficha, {70}).isEmpty());
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx->dialogos.caixas[0].titulo, "Validação Exporta CAM");
    EXPECT_EQ(ctx->dialogos.caixas[0].texto, "Operação de CAM não informada na ficha técnica nr 70");
    EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(ExportaCAMTeste, ArquivoForaDaPastaOuPastaSemMapa)
{
    Produto("CH30", "SAE1020", 3);
    Ficha(71, "..\\x", QVariant(), "CH30");
    Ficha(72, "A/B", QVariant(), "CH30");
    // Here the drawing is fine and the revision holds the "..". It stands between hyphens in
    // Z9-..-73.WOL, not as a folder of its own, and is refused all the same.
    Ficha(73, "Z9", "..", "CH30");
    // Has the same drawing as 73 but no revision, so in the folder cases below only the folder can
    // be the reason for the refusal.
    Ficha(74, "Z9", QVariant(), "CH30");
    Mapeia();
    const QString fora = QStringLiteral(
        "O arquivo \"%1\" não fica na pasta dos arquivos de CAM \"\\\\srv\\cam\\WOL\": o código do desenho ou a "
        "revisão tem um separador de pastas ou \"..\". Nenhum arquivo foi gravado.");
    const struct {
        int ficha;
        QString mensagem;
    } casos[] = {
        {71, fora.arg("\\\\srv\\cam\\WOL\\..\\x-71.WOL")},
        {72, fora.arg("\\\\srv\\cam\\WOL\\A/B-72.WOL")},
        {73, fora.arg("\\\\srv\\cam\\WOL\\Z9-..-73.WOL")},
    };
    for (const auto& c : casos) {
        // Clears the earlier messages, so the exact comparison sees only those of the current
        // case.
        ctx->dialogos.Limpa();
        EXPECT_TRUE(Exporta(ExportaCAM::Origem::Ficha, {c.ficha}).isEmpty());
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{c.mensagem});
    }
    // a folder the map does not know, or no folder at all
    for (const char* pasta : {"\\\\outro\\WOL", ""}) {
        // Only the parameter changes and the map stays, so the sheet that would otherwise be
        // exported now has no local folder. The message repeats the configured folder as it was
        // given.
        Parametros({{"caminhowol", pasta}});
        ctx->dialogos.Limpa();
        EXPECT_TRUE(Exporta(ExportaCAM::Origem::Ficha, {74}).isEmpty());
        EXPECT_EQ(ctx->dialogos.Textos(),
                  QStringList{QStringLiteral("A pasta dos arquivos de CAM \"%1\" não tem pasta local correspondente no "
                                             "mapa de caminhos da instalação (MapaCaminhos em Util/Instalacao.ini). "
                                             "Nenhum arquivo foi gravado.")
                                  .arg(pasta)});
    }
    // The whole temporary folder is searched, so a path that climbed out of cam/WOL into a folder
    // next to it would be found too.
    EXPECT_TRUE(Arquivos().isEmpty()) << "nothing written in the folder or beside it";
}

// The dispatch through its callers, with the program's registrations: the sheet editor's export
// button and the positions editor's "Exporta CAM" write the server's files into the mapped
// folder; a sheet the server refuses shows its message and counts as not exported; the CAM
// programs and the installation whose writers are not here say so, and nothing is written.
TEST_F(ExportaCAMTeste, DespachoPelosEditoresDeFichaEDePosicoes)
{
    using R = Dialogos::Resposta;
    Produto("CH30", "AR,COMP;N2", 3);
    Ficha(57, "X10", "B", "CH30");
    // Fills the fields of the sheet that the short insert of Ficha leaves out, before the editor
    // opens it.
    f->Sql("UPDATE cadficha SET denominacao = 'PECA 57', quant = 1, data = '2026-03-04', frete = '0', tipo = 1,"
           " empresa = 1 WHERE nrorc = 57");
    Posicao();
    Mapeia();
    ctx->ctx.LoginFabricante = true;
    ctx->ctx.SoftwareCAMAtivo = 1;
    const QString pergunta = QStringLiteral("Deseja Exportar esta Ficha?");
    const QString naoExportada = QStringLiteral("Não foi possível Exportar a Ficha Técnica.");
    {
        auto t = testkit::TelaTeste::Abre(*ctx, "FrmFicha",
                                          {RegistraFormkit, RegistraMasterdata, RegistraSheets, RegistraScheduling});
        // The editor opens on sheet 57 without a search, since it is the only one in the table.
        ASSERT_EQ(t.Texto("LblNr"), "000057");
        // The answer has to be set before the click, because the question appears while the click
        // is being handled.
        t.Responde(pergunta, R::Sim);
        t.Clica("CmdExporta");
        EXPECT_EQ(t.Mensagens(), (QStringList{pergunta, QStringLiteral("Ficha Técnica Exportada com Sucesso!")}));
        EXPECT_EQ(Conteudo(raiz.filePath("cam/WOL/X10-B-57.WOL")), Referencia("X10-B-57.WOL"));

        const QString semOperacao = QStringLiteral("Operação de CAM não informada na ficha técnica nr 57");
        // Both operations are now DOBRA, so the sheet has no CAM operation and the server refuses
        // it.
        f->Sql("UPDATE caditemorc SET par1 = 'DOBRA' WHERE nrorc = 57 AND par1 = 'LASER'");
        // The first export's file is removed so that the empty list at the end of this block
        // proves that none of the later attempts wrote one.
        QFile::remove(raiz.filePath("cam/WOL/X10-B-57.WOL"));
        t.Responde(pergunta, R::Sim);
        t.Clica("CmdExporta");
        const auto caixas = t.Caixas();
        // Three boxes in order: the question, the server's refusal shown by the writer, and the
        // editor's own notice that the sheet was not exported.
        ASSERT_EQ(caixas.size(), 3);
        EXPECT_EQ(caixas[1].texto, semOperacao);
        EXPECT_EQ(caixas[1].titulo, ExportaCAM::kTitulo);
        EXPECT_EQ(caixas[1].icone, Dialogos::Icone::Critico);
        EXPECT_EQ(caixas[2].texto, naoExportada);
        // Only the last operation line goes back to LASER. Changing each DOBRA back would also
        // turn the sheet's first, non-CAM operation into a CAM one.
        f->Sql("UPDATE caditemorc SET par1 = 'LASER' WHERE nrorc = 57 AND par1 = 'DOBRA' AND auto = (SELECT max(auto)"
               " FROM caditemorc WHERE nrorc = 57 AND tipo = 'PT')");

        const struct {
            int software, instalacao;
            const char* aviso;
            // clang-format off
        } casos[] = {
            {0, 0, nullptr},
            {2, 0, "A exportação para o Libellula não está disponível nesta instalação."},
            {1, 49, "A gravação própria dos arquivos WOL não está disponível nesta instalação."},
            // clang-format on
        };
        // The sheet is valid again here, so what stops the export is the CAM program or the
        // installation number. With program 0 there is no notice of its own, just the editor's
        // message.
        for (const auto& c : casos) {
            ctx->ctx.SoftwareCAMAtivo = c.software;
            semente->Parametros({{"empresa", c.instalacao}});
            t.Responde(pergunta, R::Sim);
            t.Clica("CmdExporta");
            QStringList esperadas{pergunta};
            if (c.aviso)
                esperadas << QString::fromUtf8(c.aviso);
            EXPECT_EQ(t.Mensagens(), esperadas << naoExportada) << c.software << "/" << c.instalacao;
        }
        EXPECT_EQ(Arquivos(), QStringList{}) << "nothing written since the first export";
    }
    // The last case left the installation at 49, with which the files are not written here. Both
    // settings go back before the positions editor opens.
    ctx->ctx.SoftwareCAMAtivo = 1;
    semente->Parametros({{"empresa", 0}});
    Parametros({{"softwarecam", 1}});
    // The sheet editor was closed with its block, so just one screen is open, and it has its own
    // list of registrations.
    auto t = testkit::TelaTeste::Abre(*ctx, "FrmPos", {RegistraFormkit, RegistraServiceorders, RegistraScheduling});
    t.Digita("Text_0", "7001");
    t.Tecla("Text_0", Qt::Key_Return);
    // Lets the work queued by the Return key finish, so order 7001 is loaded before the export
    // button is pressed.
    QApplication::processEvents();
    t.Clica("CmdExportaCAM");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Arquivos(), QStringList{"cam/WOLOS/X10-B-5001.WOL"});
    // The file must equal the one the direct export gives, so the editor adds nothing of its own
    // to the server's text.
    EXPECT_EQ(Conteudo(raiz.filePath("cam/WOLOS/X10-B-5001.WOL")), Referencia("X10-B-5001.WOL"));
}

} // namespace
