// The maker-only parameters form: its three settings, the decimal conversion and the descriptions
// file, exported and imported on the real server.
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ArquivoCamposYem.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/sistema/FrmOpcao.h"
#include "formkit/sistema/FrmParametros.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testkit::TelaTeste;

namespace {

TEST(ArquivoCamposYem, GravaELeEmWindows1252)
{
    const QVector<ArquivoCamposYem::Registro> r = {{"CadCli", "NomeCli", "Nome", "Razão social – ç €"},
                                                   {"CadPro", "Peso", "Peso (kg)", ""}};
    const QByteArray b = ArquivoCamposYem::Grava(r);
    // Count, then length + Windows-1252 bytes: "Razão" keeps one byte per letter.
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData()), 2);
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 4), 6);
    EXPECT_EQ(b.mid(6, 6), QByteArray("CadCli"));
    EXPECT_TRUE(b.contains(QByteArray("Raz\xE3o social \x96 \xE7 \x80")));
    QString erro;
    const auto lido = ArquivoCamposYem::Le(b, &erro);
    ASSERT_TRUE(lido) << qPrintable(erro);
    ASSERT_EQ(lido->size(), 2);
    EXPECT_EQ(lido->at(0).descricao, "Razão social – ç €");
    EXPECT_EQ(lido->at(1).nome, "Peso (kg)");
    EXPECT_TRUE(ArquivoCamposYem::Le(ArquivoCamposYem::Grava({}), &erro));

    struct Caso {
        const char* nome;
        QByteArray dados;
        const char* erro;
    };
    QByteArray negativo(4, '\xFF');
    QByteArray demais = b;
    qToLittleEndian<qint32>(3, demais.data());
    QByteArray semTabela = ArquivoCamposYem::Grava({{"", "X", "Y", "Z"}});
    const Caso casos[] = {
        {"curto", QByteArray("\x01\x00", 2), "menos que o número de registros"},
        {"cortado no meio", b.left(b.size() / 2), "o arquivo termina no registro"},
        {"sem o último byte", b.left(b.size() - 1), "termina no registro 2 de 2"},
        {"bytes a mais", b + QByteArray("xx"), "há 2 bytes depois do último registro"},
        {"contagem negativa", negativo, "não cabe no arquivo"},
        {"contagem maior", demais, "termina no registro 3 de 3"},
        {"contagem absurda", QByteArray("\xFF\xFF\xFF\x7F", 4), "não cabe no arquivo"},
        {"sem tabela", semTabela, "não tem tabela ou campo"},
    };
    for (const Caso& c : casos) {
        erro.clear();
        EXPECT_FALSE(ArquivoCamposYem::Le(c.dados, &erro)) << c.nome;
        EXPECT_THAT(erro.toStdString(), HasSubstr(c.erro)) << c.nome;
    }
}

class FormParametros : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        EsqueceParametros();
        Sql("delete from parametros");
        semente->Esvazia({"CadParTez"});
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.NomeUsuario = QStringLiteral("YEM");
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "frmparametros", {RegistraFormkit}); }
    QString Propriedades()
    {
        QStringList r;
        const auto rs = db->ConsultaRecordset("select tabela, campo, nome, descricao from tb_propriedadecampo where "
                                              "lower(tabela) in ('cadcli', 'cadpro') and nome is not null "
                                              "order by lower(tabela), lower(campo)")
                            .Valor();
        for (const auto& l : rs->Linhas())
            r << QStringLiteral("%1.%2=%3/%4")
                     .arg(l.at(0).toString().toLower(), l.at(1).toString().toLower(), l.at(2).toString(),
                          l.at(3).toString());
        return r.join(' ');
    }
};

TEST_F(FormParametros, ConfiguracoesGravadasERelidas)
{
    {
        auto tela = Abre();
        EXPECT_EQ(tela.Form().windowTitle(), "Parametros do Sistema");
        // No row of parametros: nothing chosen.
        EXPECT_EQ(tela.Controle<QComboBox>("CbCAM").currentIndex(), -1);
        EXPECT_FALSE(tela.Controle<QCheckBox>("ChkQuarlenII").isChecked());
        tela.Controle<QComboBox>("CbTipoProducao").setCurrentIndex(1);
        tela.Clica("ChkQuarlenII");
        tela.Clica("CmdConfirma");
        EXPECT_FALSE(tela.Aberta());
    }
    EXPECT_EQ(db->ConsultaValor("select softwarecam from parametros").Valor().toInt(), 0);
    EXPECT_EQ(ctx->ctx.SoftwareCAMAtivo, 0);
    EXPECT_EQ(ctx->ctx.TipoProducaoAtiva, 1);
    EXPECT_EQ(LeParametroTez(ctx->ctx, "QuarlenII", "", true).toString(), "X");
    {
        auto tela = Abre();
        EXPECT_EQ(tela.Controle<QComboBox>("CbCAM").currentIndex(), 0);
        EXPECT_EQ(tela.Controle<QComboBox>("CbTipoProducao").currentIndex(), 1);
        EXPECT_TRUE(tela.Controle<QCheckBox>("ChkQuarlenII").isChecked());
        tela.Controle<QComboBox>("CbCAM").setCurrentIndex(2);
        tela.Controle<QComboBox>("CbTipoProducao").setCurrentIndex(2);
        tela.Clica("ChkQuarlenII");
        tela.Clica("CmdConfirma");
    }
    EXPECT_EQ(db->RecordCount("parametros"), 1);
    EXPECT_EQ(db->ConsultaValor("select softwarecam from parametros").Valor().toInt(), 2);
    EXPECT_EQ(ctx->ctx.SoftwareCAMAtivo, 2);
    EXPECT_EQ(ctx->ctx.TipoProducaoAtiva, 2);
    EXPECT_TRUE(db->ConsultaValor("select quarlenii from cadpartez").Valor().isNull());
    // The options form follows at once: no "Quarlen II" tab, the Libellula tab.
    auto opcoes = TelaTeste::Abre(*ctx, "FrmOpcao");
    EXPECT_FALSE(opcoes.Form<FrmOpcao>().AbaHabilitada(2));
    EXPECT_TRUE(opcoes.Form<FrmOpcao>().AbaHabilitada(8));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(FormParametros, SoNaSessaoDoFabricante)
{
    ctx->ctx.LoginFabricante = false;
    auto tela = Abre();
    EXPECT_FALSE(tela.Form().isEnabled());
    EXPECT_EQ(db->RecordCount("parametros"), 0);
}

TEST_F(FormParametros, DescricoesExportadasEImportadas)
{
    Sql("delete from tb_propriedadecampo where lower(tabela) in ('cadcli', 'cadpro', 'tabelaquenaoexiste')");
    Sql("insert into tb_propriedadecampo (tabela, campo, nome, descricao) values "
        "('CadCli', 'NomeCli', 'Razão Social', 'Nome do cliente – como na nota'), "
        "('CadPro', 'Descricao', 'Descrição', null), ('CadPro', 'Peso', null, 'sem nome'), "
        "('TabelaQueNaoExiste', 'X', 'X', 'X')");
    const QString antes = Propriedades();
    auto tela = Abre();
    auto& form = tela.Form<FrmParametros>();
    tela.Clica("CmdExportaDS");
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_THAT(m.at(0).toStdString(), HasSubstr("Nr de linhas exportadas: "));
    QFile arquivo(form.ArquivoCampos());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    const auto registros = ArquivoCamposYem::Le(conteudo, nullptr);
    ASSERT_TRUE(registros);
    EXPECT_EQ(m.at(0), QStringLiteral("Nr de linhas exportadas: %1").arg(registros->size()));
    // Only named columns that exist.
    for (const auto& r : *registros) {
        EXPECT_NE(r.tabela.toLower(), "tabelaquenaoexiste");
        EXPECT_FALSE(r.nome.isEmpty());
    }

    // Import after the names were changed: every name and description comes back.
    Sql("update tb_propriedadecampo set nome = 'outro', descricao = 'outra' where lower(tabela) in ('cadcli', "
        "'cadpro') and nome is not null");
    tela.Clica("CmdImpDS");
    EXPECT_THAT(tela.Mensagens(), ElementsAre(QStringLiteral("Nr de linhas importadas %1").arg(registros->size())));
    EXPECT_EQ(Propriedades(), antes);

    // A file cut in the middle is refused and changes nothing.
    Sql("update tb_propriedadecampo set nome = 'outro' where lower(tabela) = 'cadcli'");
    const QString mudado = Propriedades();
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(conteudo.left(conteudo.size() / 2));
    arquivo.close();
    tela.Clica("CmdImpDS");
    const QStringList recusa = tela.Mensagens();
    ASSERT_EQ(recusa.size(), 1);
    EXPECT_THAT(recusa.at(0).toStdString(), HasSubstr("não pode ser importado"));
    EXPECT_THAT(recusa.at(0).toStdString(), HasSubstr("Nenhuma descrição foi alterada"));
    EXPECT_EQ(Propriedades(), mudado);

    // No file and nothing to download from.
    QFile::remove(form.ArquivoCampos());
    tela.Clica("CmdImpDS");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("arquivo campos.yem nao esta na pasta de bando de dados do sistema"));
    // A download address that fails keeps an old file as it was.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
    arquivo.close();
    arquivo.setFileTime(QDateTime::currentDateTime().addDays(-5), QFileDevice::FileModificationTime);
    ConfiguracaoInstalacao::Grava(ctx->ctx, QString::fromLatin1(FrmParametros::kEnderecoCampos),
                                  QStringLiteral("http://127.0.0.1:1/Campos.yem"));
    tela.Clica("CmdImpDS");
    EXPECT_THAT(tela.Mensagens(), ElementsAre(QStringLiteral("Nr de linhas importadas %1").arg(registros->size())));
    EXPECT_TRUE(QFileInfo::exists(form.ArquivoCampos()));
}

TEST_F(FormParametros, QuantidadeEmDecimalEFerramentas)
{
    auto tela = Abre();
    tela.Responde("Deseja realmente converter os campos de quantidade do sistema em Decimal?", Dialogos::Resposta::Nao);
    tela.Clica("CmdConvDecimal");
    tela.Mensagens();
    EXPECT_EQ(db->TipoCampo("CadExe", "Quant"), "smallint");

    Sql("insert into cadficha (nrorc, quant) values (900001, null)");
    tela.Responde("Deseja realmente converter os campos de quantidade do sistema em Decimal?", Dialogos::Resposta::Sim);
    tela.Clica("CmdConvDecimal");
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m.at(1) == "Conversão ocorreu com sucesso"
                || m.at(1) == "Verifique o arquivo de log do sistema para corrigir os erros manualmente na base.")
        << qPrintable(m.join('\n'));
    EXPECT_EQ(db->TipoCampo("CadFicha", "Quant"), "numeric");
    EXPECT_EQ(db->RecordCount("cadficha", "quant is null"), 0);
    EXPECT_EQ(db->TipoCampo("CadExe", "Quant"), "numeric");

    tela.Clica("CmdBackupSql");
    const QStringList b = tela.Mensagens();
    ASSERT_EQ(b.size(), 1);
    EXPECT_THAT(b.at(0).toStdString(), HasSubstr("não existe nesta versão"));
}

} // namespace
