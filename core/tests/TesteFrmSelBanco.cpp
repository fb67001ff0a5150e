// The connection chooser: sections of the connection file, the remembered choice, one tick.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/telas/FrmSelBanco.h"
#include "testkit/ContextoTeste.h"
#include "testkit/TelaTeste.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class SelBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_configuracao = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_configuracao->path());
    }
    static void TearDownTestSuite()
    {
        delete s_configuracao;
        s_configuracao = nullptr;
    }
    void Arquivo(const QByteArray& texto)
    {
        QDir().mkpath(ctx.ctx.Caminho("Util"));
        QFile f(ctx.ctx.Caminho("Util/Config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    void Lembra(const QString& sufixo)
    {
        ConfiguracaoUsuario::Grava(ctx.ctx.TituloPrograma, "Conexao", "BancoPadrao", sufixo);
    }
    // The ticked items, as "database@server".
    static QStringList Marcados(const testkit::TelaTeste& tela)
    {
        const auto& lista = tela.Controle<QTreeWidget>("LV1");
        QStringList r;
        for (int i = 0; i < lista.topLevelItemCount(); ++i)
            if (lista.topLevelItem(i)->checkState(0) == Qt::Checked)
                r << lista.topLevelItem(i)->text(0) + "@" + lista.topLevelItem(i)->text(1);
        return r;
    }
    static void Marca(testkit::TelaTeste& tela, int linha)
    {
        tela.Controle<QTreeWidget>("LV1").topLevelItem(linha)->setCheckState(0, Qt::Checked);
    }

    testkit::ContextoTeste ctx;
    static QTemporaryDir* s_configuracao;
};
QTemporaryDir* SelBanco::s_configuracao = nullptr;

const QByteArray kDuas = "[Conexao]\r\nTipoBanco=0\r\nServidor=srv1\r\nBanco=Fabrica\r\n"
                         "[conexao2]\r\nTipoBanco=0\r\nServidor=srv2\r\nBanco=Fabrica\r\n";

TEST_F(SelBanco, LembradoPreSelecionadoEConectarGravaAEscolha)
{
    Arquivo(kDuas);
    Lembra("2");
    FrmSelBanco frm(ctx.ctx);
    ASSERT_EQ(frm.Carrega(), 2);
    testkit::TelaTeste tela(frm, ctx);
    const auto& lista = tela.Controle<QTreeWidget>("LV1");
    EXPECT_EQ(lista.headerItem()->text(0), "Banco");
    EXPECT_EQ(lista.headerItem()->text(1), "Servidor");
    EXPECT_EQ(Marcados(tela), QStringList{"Fabrica@srv2"});

    // same database name on two servers: ticking one clears the other
    Marca(tela, 0);
    EXPECT_EQ(Marcados(tela), QStringList{"Fabrica@srv1"});
    Marca(tela, 1);
    tela.Clica("CmdConectar");
    EXPECT_EQ(frm.Resultado(), std::optional<QString>("2"));
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx.ctx.TituloPrograma, "Conexao", "BancoPadrao").toString(), "2");
    // a spelling of the application name in another case reads the same store
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx.ctx.TituloPrograma.toUpper(), "Conexao", "BancoPadrao").toString(), "2");

    Marca(tela, 1);
    Marca(tela, 0);
    tela.Clica("CmdConectar");
    EXPECT_EQ(frm.Resultado(), std::optional<QString>("0"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(SelBanco, SemEscolhaOuUmaSecaoSo)
{
    // nothing ticked: the program ends
    Arquivo(kDuas);
    Lembra("7"); // a section that no longer exists is not preselected
    {
        FrmSelBanco frm(ctx.ctx);
        frm.Carrega();
        testkit::TelaTeste tela(frm, ctx);
        EXPECT_TRUE(Marcados(tela).isEmpty());
        tela.Clica("CmdConectar");
        EXPECT_EQ(frm.Resultado(), std::nullopt);
        EXPECT_EQ(tela.Mensagens(), QStringList{"Nenhum banco de dados foi selecionado! O sistema será fechado."});
    }
    // Esc: no choice (the start-up reads Conexao)
    {
        FrmSelBanco frm(ctx.ctx);
        frm.Carrega();
        testkit::TelaTeste tela(frm, ctx);
        tela.Tecla(Qt::Key_Escape);
        EXPECT_EQ(frm.Resultado(), std::optional<QString>(QString()));
    }
    // the only section is Conexao2: no question, no choice
    Arquivo("[Conexao2]\r\nTipoBanco=0\r\nServidor=srv2\r\nBanco=Fabrica\r\n");
    ctx.dialogos.Limpa();
    EXPECT_EQ(FrmSelBanco::Escolhe(ctx.ctx), std::optional<QString>(QString()));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

} // namespace
