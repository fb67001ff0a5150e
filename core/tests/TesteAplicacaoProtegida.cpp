// The program's application object: an exception out of an event handler (a slot, an event
// override, a timer) is shown by the central error report and the event loop goes on. Its own
// main builds the program's application object, as the program does.
#include "core/base/ErroSistema.h"
#include "core/telas/AplicacaoProtegida.h"
#include "testkit/ContextoTeste.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ::testing::HasSubstr;

// A box whose key handler throws, as a handler that reads a typed value too large for its type.
class CaixaQueEstoura : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F7)
            throw ErroSistema(6, QStringLiteral("Estouro"));
        QLineEdit::keyPressEvent(e);
    }
};

struct FrmTeste {
    QWidget janela;
    QPushButton* CmdGravar;
    QPushButton* CmdContar;
    CaixaQueEstoura* Text_1;
    int contagem = 0;
    FrmTeste()
    {
        janela.setObjectName(QStringLiteral("FrmTeste"));
        auto* l = new QVBoxLayout(&janela);
        CmdGravar = new QPushButton(QStringLiteral("Gravar"), &janela);
        CmdGravar->setObjectName(QStringLiteral("CmdGravar"));
        QObject::connect(CmdGravar, &QPushButton::clicked, [] { throw ErroSistema(6, QStringLiteral("Estouro")); });
        CmdContar = new QPushButton(QStringLiteral("Contar"), &janela);
        CmdContar->setObjectName(QStringLiteral("CmdContar"));
        QObject::connect(CmdContar, &QPushButton::clicked, [this] { ++contagem; });
        Text_1 = new CaixaQueEstoura(&janela);
        Text_1->setObjectName(QStringLiteral("Text_1"));
        l->addWidget(CmdGravar);
        l->addWidget(CmdContar);
        l->addWidget(Text_1);
        janela.show();
    }
};

TEST(AplicacaoProtegidaTeste, ExcecaoDeUmTratadorVaiAoRelatorioEOProgramaSegue)
{
    testkit::ContextoTeste ctx;
    static_cast<AplicacaoProtegida*>(qApp)->DefineContexto(&ctx.ctx);
    FrmTeste f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.janela));
    const struct {
        const char* nome;
        std::function<void()> acao;
        const char* mensagem;
    } casos[] = {
        {"um clique cujo slot estoura", [&] { QTest::mouseClick(f.CmdGravar, Qt::LeftButton); },
         "Erro: 6 - Estouro\r\nFrmTeste.CmdGravar (MouseButtonRelease)"},
        {"uma tecla cujo tratador estoura", [&] { QTest::keyClick(f.Text_1, Qt::Key_F7); },
         "Erro: 6 - Estouro\r\nFrmTeste.Text_1 (KeyPress)"},
        {"um temporizador que lança", [&] {
             QTimer::singleShot(0, &f.janela, [] { throw std::runtime_error("falha no temporizador"); });
             QCoreApplication::processEvents();
         },
         "Erro: 440 - falha no temporizador"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.dialogos.Limpa();
        c.acao();
        ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
        EXPECT_THAT(ctx.dialogos.caixas[0].texto.toStdString(), HasSubstr(c.mensagem));
        EXPECT_EQ(ctx.dialogos.caixas[0].icone, Dialogos::Icone::Critico);
        // the window still answers
        const int antes = f.contagem;
        QTest::mouseClick(f.CmdContar, Qt::LeftButton);
        EXPECT_EQ(f.contagem, antes + 1);
        QTest::keyClicks(f.Text_1, QStringLiteral("ok"));
    }
    EXPECT_TRUE(f.Text_1->text().endsWith(QStringLiteral("ok")));
    EXPECT_EQ(ctx.Arquivo(QStringLiteral("Util/Erro.txt")).count(QStringLiteral("Estouro")), 2);
    static_cast<AplicacaoProtegida*>(qApp)->DefineContexto(nullptr);
}

TEST(AplicacaoProtegidaTeste, RotinaNomeiaJanelaObjetoEEvento)
{
    QWidget janela;
    janela.setObjectName(QStringLiteral("FrmFicha"));
    QPushButton botao(&janela);
    botao.setObjectName(QStringLiteral("CmdGravar"));
    QObject solto;
    QEvent clique(QEvent::MouseButtonRelease);
    EXPECT_EQ(AplicacaoProtegida::Rotina(&botao, &clique), QStringLiteral("FrmFicha.CmdGravar (MouseButtonRelease)"));
    EXPECT_EQ(AplicacaoProtegida::Rotina(&janela, &clique), QStringLiteral("FrmFicha (MouseButtonRelease)"));
    EXPECT_EQ(AplicacaoProtegida::Rotina(&solto, nullptr), QStringLiteral("QObject"));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoProtegida app(argc, argv);
    QTemporaryDir configuracao;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    return RUN_ALL_TESTS();
}
