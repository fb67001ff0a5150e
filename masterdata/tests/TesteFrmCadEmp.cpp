// The company register: duplicates, mandatory fields, the company limit and the logo.
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/auxiliares/FrmCadEmp.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

class CadEmp : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM CadEmp");
        // The database numbers the companies (the key is the identity column).
        Sql("INSERT INTO CadEmp (EmpNom, EmpCGC, EmpFan, EmpHP, EmpEnd, EmpBai, EmpCid, EmpEst, EmpCEP, EmpFon, "
            "EmpIns, EmpPro) VALUES "
            "('METALURGICA ALFA LTDA', '11.111.111/0001-11', 'ALFA', 'www.alfa.com.br', 'RUA A, 1', 'CENTRO', "
            "'JOINVILLE', 'SC', '89200-000', '4733330000', 'ISENTO', 'ANA'), "
            "('BETA PLASTICOS SA', '22.222.222/0001-22', 'BETA', NULL, 'RUA B, 2', 'BOA VISTA', 'BLUMENAU', 'SC', "
            "'89010-000', '4733331111', '123456', 'BRUNO')");
        beta = Valor("SELECT Codigo FROM CadEmp WHERE EmpFan = 'BETA'").toInt();
    }
    int beta = 0;
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
    // Every mandatory box of a new company but the ones the test leaves out.
    static void Preenche(TelaTeste& tela, const QString& nome, const QString& cnpj, const QStringList& vazios = {})
    {
        // clang-format off
        const QList<std::pair<QString, QString>> caixas = {
            {"Text_0", nome}, {"Text_1", "RUA DAS FLORES, 10"}, {"Text_2", "CENTRO"}, {"Text_3", "JOINVILLE"},
            {"Text_4", "SC"}, {"Text_5", "89200-000"}, {"Text_6", "4733334444"}, {"Text_7", cnpj},
            {"Text_8", "ISENTO"}, {"Text_9", "JOSE"}, {"Text_12", "GAMA"},
        };
        // clang-format on
        for (const auto& [caixa, texto] : caixas)
            tela.Digita(caixa, vazios.contains(caixa) ? QString() : texto);
    }
};

TEST_F(CadEmp, DuplicadosEObrigatorios)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmCadEmp", {RegistraMasterdata});
    EXPECT_EQ(tela.Form().windowTitle(), "Dados da Empresa");
    EXPECT_EQ(tela.Texto("Text_0"), "BETA PLASTICOS SA"); // ordered by the company name
    EXPECT_EQ(tela.Controle("Text_14").toolTip(), "Outros Impostos(Pis/Cofins/CSLL)");
    tela.Clica("CmdAdicionar");

    struct Caso {
        const char* nome;
        const char* cnpj;
        const char* mensagem;
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {"METALURGICA ALFA LTDA", "22.222.222/0001-22", "Já existe uma empresa com a mesma razão social!", "Text_0"},
        {"GAMA INDUSTRIA",        "22.222.222/0001-22", "Já existe uma empresa com o mesmo CNPJ!",         "Text_7"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Preenche(tela, QString::fromUtf8(c.nome), c.cnpj);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(tela.Foco(), c.foco);
    }

    // An empty trade name is refused in a plain box; the focus stays.
    Preenche(tela, "GAMA INDUSTRIA", "33.333.333/0001-33", {"Text_12"});
    tela.Controle("Text_3").setFocus();
    tela.Clica("CmdAdicionar");
    const auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Todos os Campos Precisam ser preenchidos.");
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Nenhum);
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");

    // Blanks count as filled; empty home page, e-mail and taxes save, the taxes as 0.
    tela.Digita("Text_12", "  ");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    EXPECT_EQ(Valor("SELECT Impostos FROM CadEmp WHERE EmpNom = 'GAMA INDUSTRIA'").toDouble(), 0.0);
    EXPECT_EQ(tela.Texto("Text_13"), Valor("SELECT Codigo FROM CadEmp WHERE EmpNom = 'GAMA INDUSTRIA'").toString());

    // Editing an existing company to a name in use is not a duplicate (the blank trade name was
    // saved as empty, so it is typed again).
    tela.Digita("Text_0", "BETA PLASTICOS SA");
    tela.Digita("Text_12", "GAMA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});

    tela.Responde("Deseja realmente excluir estes dados da empresa?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadEmp").toInt(), 3);
}

TEST_F(CadEmp, SoAEmpresaDoGrupo)
{
    const int grupo = semente->Grupo(40, "FILIAL", beta, {testkit::Direito("mnDadosEmp").SomenteEmpresa()});
    ctx->ctx.GrupoUsuario = grupo;
    auto tela = TelaTeste::Abre(*ctx, "FrmCadEmp", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadEmp>();
    EXPECT_EQ(tela.Texto("Text_0"), "BETA PLASTICOS SA");
    tela.Tecla("Text_0", Qt::Key_PageDown);
    tela.Tecla("Text_0", Qt::Key_PageUp);
    EXPECT_EQ(tela.Texto("Text_0"), "BETA PLASTICOS SA");
    EXPECT_EQ(form.TabelasDoForm().interfaces.lookups[0].sql,
              QStringLiteral("Select Codigo,EmpNom from CadEmp  where codigo =%1 order by EmpNom").arg(beta));
}

class Logo : public CadEmp {
protected:
    QString Imagem(const QString& nome, int largura, int altura)
    {
        QImage img(largura, altura, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString caminho = ctx->pasta.filePath(nome);
        EXPECT_TRUE(img.save(caminho));
        return caminho;
    }
};

TEST_F(Logo, EscolhidoMostradoEGravado)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmCadEmp", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadEmp>();
    const QString largo = Imagem("largo.bmp", 200, 100); // 3000 x 1500 twips
    QString filtro;
    form.EscolheArquivo = [&](const QString& f) {
        filtro = f;
        return largo;
    };
    tela.Clica("CmdLogo");
    EXPECT_EQ(filtro, "Imagem|*.bmp;*.jpg");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    EXPECT_EQ(form.ImgLogo->pixmap().size(), QSize(113, 57)); // 1700 x 850 twips
    EXPECT_EQ(form.ImgLogo->property("Tag").toString(), largo);
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT EmpURLLogo FROM CadEmp WHERE EmpFan = 'BETA'").toString(), largo);

    // A tall picture: the height becomes 1700 twips.
    const QString alto = Imagem("alto.jpg", 67, 133); // 1005 x 1995 twips
    form.EscolheArquivo = [&](const QString&) { return alto; };
    tela.Clica("CmdLogo");
    EXPECT_EQ(form.ImgLogo->pixmap().size(), QSize(57, 113));

    // Cancel the edit: the stored logo shows again. A file that is not a picture is refused and
    // changes nothing; a cancelled dialog neither.
    tela.Clica("CmdExcluir");
    EXPECT_EQ(form.ImgLogo->property("Tag").toString(), largo);
    const QString falso = ctx->pasta.filePath("falso.jpg");
    {
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nada de imagem aqui");
    }
    form.EscolheArquivo = [&](const QString&) { return falso; };
    tela.Clica("CmdLogo");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O arquivo \"falso.jpg\" não é uma imagem que o sistema consiga ler."});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    EXPECT_EQ(form.ImgLogo->property("Tag").toString(), largo);
    form.EscolheArquivo = [](const QString&) { return QString(); };
    tela.Clica("CmdLogo");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");

    // A new company does not take the logo of the one shown before; a stored file that is gone
    // shows nothing and keeps its path.
    tela.Clica("CmdAdicionar");
    EXPECT_TRUE(form.ImgLogo->property("Tag").toString().isEmpty());
    EXPECT_TRUE(form.ImgLogo->pixmap().isNull());
    tela.Clica("CmdExcluir");
    QFile::remove(largo);
    tela.Tecla("Text_0", Qt::Key_F5);
    EXPECT_TRUE(form.ImgLogo->pixmap().isNull());
    tela.Digita("Text_9", "OUTRO DONO");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT EmpURLLogo FROM CadEmp WHERE EmpFan = 'BETA'").toString(), largo);
}

} // namespace
