// The context's service registry: an upper library's implementation is found by its interface,
// a missing one says so with the one message, and the implementations go with the context.
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "testkit/ContextoTeste.h"

#include <gtest/gtest.h>

namespace {

class ServicoSoma {
public:
    virtual ~ServicoSoma() = default;
    static QString Funcao() { return QStringLiteral("A soma de teste"); }
    virtual int Soma(int a, int b) = 0;
};

class ServicoOutro {
public:
    virtual ~ServicoOutro() = default;
    static QString Funcao() { return QStringLiteral("O outro serviço"); }
};

class SomaSimples : public ServicoSoma {
public:
    explicit SomaSimples(int extra) : extra(extra) {}
    int Soma(int a, int b) override { return a + b + extra; }
    int extra;
};

TEST(RegistroServicos, ImplementacaoPorInterface)
{
    ContextoSistema ctx;
    EXPECT_FALSE(ctx.Servicos().Tem<ServicoSoma>());
    ctx.Servicos().Registra<ServicoSoma>(std::make_shared<SomaSimples>(0));
    EXPECT_EQ(ctx.Servico<ServicoSoma>().Soma(2, 3), 5);
    // Another interface is not found through it.
    EXPECT_EQ(ctx.Servicos().Procura<ServicoOutro>(), nullptr);
    // Registering again replaces; Remove takes it away.
    ctx.Servicos().Registra<ServicoSoma>(std::make_shared<SomaSimples>(10));
    EXPECT_EQ(ctx.Servico<ServicoSoma>().Soma(2, 3), 15);
    ctx.Servicos().Remove<ServicoSoma>();
    EXPECT_FALSE(ctx.Servicos().Tem<ServicoSoma>());
}

TEST(RegistroServicos, FaltandoDizQueNaoEstaDisponivel)
{
    ContextoSistema ctx;
    try {
        ctx.Servico<ServicoOutro>();
        FAIL() << "sem implementação e sem erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 438);
        EXPECT_EQ(e.Descricao, "O outro serviço não está disponível nesta instalação.");
    }
    EXPECT_EQ(RegistroServicos::MensagemIndisponivel("A soma de teste"),
              "A soma de teste não está disponível nesta instalação.");
}

// A caller that shows the message itself gets the same text in a box, and nothing to call.
TEST(RegistroServicos, AvisoNaCaixa)
{
    testkit::ContextoTeste t;
    EXPECT_EQ(t.ctx.ServicoOuAviso<ServicoOutro>(), nullptr);
    EXPECT_EQ(t.dialogos.Textos(), QStringList{"O outro serviço não está disponível nesta instalação."});
    t.dialogos.Limpa();
    t.ctx.Servicos().Registra<ServicoSoma>(std::make_shared<SomaSimples>(1));
    ASSERT_NE(t.ctx.ServicoOuAviso<ServicoSoma>(), nullptr);
    EXPECT_EQ(t.ctx.ServicoOuAviso<ServicoSoma>()->Soma(1, 1), 3);
    EXPECT_TRUE(t.dialogos.Textos().isEmpty());
}

TEST(RegistroServicos, VaoComOContexto)
{
    std::weak_ptr<SomaSimples> fraco;
    {
        ContextoSistema ctx;
        auto soma = std::make_shared<SomaSimples>(0);
        fraco = soma;
        ctx.Servicos().Registra<ServicoSoma>(std::move(soma));
        EXPECT_FALSE(fraco.expired());
    }
    EXPECT_TRUE(fraco.expired());
}

} // namespace
