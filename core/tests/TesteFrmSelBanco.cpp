// The connection chooser: sections of the connection file, the remembered choice, one tick.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/telas/FrmSelBanco.h"
#include "testkit/ContextoTeste.h"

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
    QStringList Marcados(const FrmSelBanco& frm) const
    {
        QStringList r;
        for (int i = 0; i < frm.LV1->topLevelItemCount(); ++i)
            if (frm.LV1->topLevelItem(i)->checkState(0) == Qt::Checked)
                r << frm.LV1->topLevelItem(i)->text(0) + "@" + frm.LV1->topLevelItem(i)->text(1);
        return r;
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
    EXPECT_EQ(frm.LV1->headerItem()->text(0), "Banco");
    EXPECT_EQ(frm.LV1->headerItem()->text(1), "Servidor");
    EXPECT_EQ(Marcados(frm), QStringList{"Fabrica@srv2"});

    // same database name on two servers: ticking one clears the other
    frm.LV1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Marcados(frm), QStringList{"Fabrica@srv1"});
    frm.LV1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    frm.CmdConectar->click();
    EXPECT_EQ(frm.Resultado(), std::optional<QString>("2"));
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx.ctx.TituloPrograma, "Conexao", "BancoPadrao").toString(), "2");
    // a spelling of the application name in another case reads the same store
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx.ctx.TituloPrograma.toUpper(), "Conexao", "BancoPadrao").toString(), "2");

    frm.LV1->topLevelItem(1)->setCheckState(0, Qt::Checked);
    frm.LV1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    frm.CmdConectar->click();
    EXPECT_EQ(frm.Resultado(), std::optional<QString>("0"));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

TEST_F(SelBanco, SemEscolhaOuUmaSecaoSo)
{
    // nothing ticked: the program ends
    Arquivo(kDuas);
    Lembra("7"); // a section that no longer exists is not preselected
    {
        FrmSelBanco frm(ctx.ctx);
        frm.Carrega();
        EXPECT_TRUE(Marcados(frm).isEmpty());
        frm.CmdConectar->click();
        EXPECT_EQ(frm.Resultado(), std::nullopt);
        EXPECT_EQ(ctx.dialogos.Textos(), QStringList{"Nenhum banco de dados foi selecionado! O sistema será fechado."});
    }
    // Esc: no choice (the start-up reads Conexao)
    {
        FrmSelBanco frm(ctx.ctx);
        frm.Carrega();
        frm.reject();
        EXPECT_EQ(frm.Resultado(), std::optional<QString>(QString()));
    }
    // the only section is Conexao2: no question, no choice
    Arquivo("[Conexao2]\r\nTipoBanco=0\r\nServidor=srv2\r\nBanco=Fabrica\r\n");
    ctx.dialogos.Limpa();
    EXPECT_EQ(FrmSelBanco::Escolhe(ctx.ctx), std::optional<QString>(QString()));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

} // namespace
