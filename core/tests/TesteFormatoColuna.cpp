// A value checked against its column before it is written: the column's type, length and range
// as the server describes them, the clerk's message with the display name and the limit, and the
// data-access object's writes that refuse such a value before the server sees it.
#include "core/base/ErroSistema.h"
#include "core/base/MensagemRestricao.h"
#include "core/dados/DBFunc.h"
#include "core/dados/FormatoColuna.h"
#include "testkit/ContextoTeste.h"
#include "testkit/SuiteBanco.h"

#include <gmock/gmock.h>

using testkit::SuiteBanco;
using ::testing::HasSubstr;
using ::testing::Not;
using C = FormatoColuna::Classe;

namespace {

const QString k300 = QString(300, QLatin1Char('x'));
const QString k255 = QString(255, QLatin1Char('x'));

struct CasoValor {
    const char* nome;
    FormatoColuna coluna;
    QVariant valor;
    const char* mensagem; // nullptr: fits
};

FormatoColuna Ado(int tipo)
{
    return FormatoColuna::DoTipoAdo(QStringLiteral("Campo"), tipo, QStringLiteral("Prazo de Entrega"));
}

TEST(FormatoColunaTeste, RecusaOQueNaoCabeComONomeEOLimite)
{
    // clang-format off
    const CasoValor casos[] = {
        {"texto de 255", Ado(202), k255, nullptr},
        {"texto de 300", Ado(202), k300, "O campo Prazo de Entrega aceita no máximo 255 caracteres; o valor informado tem 300."},
        {"texto longo sem limite", Ado(203), k300, nullptr},
        {"caracteres fora do plano básico contam um", Ado(202), QString(QString(200, QChar(0x00e9)) + QString::fromUcs4(U"\U0001F600").repeated(55)), nullptr},
        {"vazio e nulo sempre cabem", Ado(3), QString("  "), nullptr},
        {"nulo", Ado(202), QVariant(), nullptr},
        {"inteiro no limite", Ado(3), 2147483647.0, nullptr},
        {"inteiro passa do limite", Ado(3), 2147483648.0, "O valor informado em Prazo de Entrega está fora do limite do campo (de -2.147.483.648 a 2.147.483.647)."},
        {"inteiro negativo no limite", Ado(3), QString("-2.147.483.648"), nullptr},
        {"fração num inteiro é cortada", Ado(2), 32767.9, nullptr},
        {"smallint passa do limite", Ado(2), QString("40000"), "O valor informado em Prazo de Entrega está fora do limite do campo (de -32.768 a 32.767)."},
        {"bit é smallint", Ado(11), true, nullptr},
        {"letras num número", Ado(3), QString("5d"), "Informe um número em Prazo de Entrega."},
        {"abc num número", Ado(5), QString("abc"), "Informe um número em Prazo de Entrega."},
        {"1E400 num double", Ado(5), QString("1E400"), "O valor informado em Prazo de Entrega está fora do limite do campo (até 1,7E+308)."},
        {"infinito num double", Ado(5), std::numeric_limits<double>::infinity(), "fora do limite"},
        {"real passa de 3,4E+38", Ado(4), 1e39, "O valor informado em Prazo de Entrega está fora do limite do campo (até 3,4E+38)."},
        {"23 dígitos num numeric(18,6)", Ado(14), QString("12345678901234567890123"), "O valor informado em Prazo de Entrega está fora do limite do campo (até 12 dígitos antes da vírgula e 6 depois)."},
        {"12 dígitos num numeric(18,6)", Ado(14), QString("999.999.999.999,5"), nullptr},
        {"18 dígitos num numeric(18,0)", Ado(131), 1e18, "(até 18 dígitos)"},
        {"moeda", Ado(6), 123456789012345.0, nullptr},
        {"numeric sem limite", FormatoColuna::DoTipoServidor("Campo", "numeric", 0, 0, 0), QString("1E400"), "(até 1,7E+308)"},
        {"data sem barras", Ado(135), QString("25012027"), "Informe uma data em Prazo de Entrega."},
        {"data", Ado(135), QString("25/01/2027"), nullptr},
        {"data antes de 1753", Ado(7), QDate(207, 1, 1), "A data informada em Prazo de Entrega está fora do limite do campo (de 01/01/1753 a 31/12/9999)."},
        {"data em 1753", Ado(7), QDateTime(QDate(1753, 1, 1), QTime(0, 0)), nullptr},
    };
    // clang-format on
    for (const CasoValor& c : casos) {
        const QString r = c.coluna.Recusa(c.valor);
        if (!c.mensagem)
            EXPECT_TRUE(r.isEmpty()) << c.nome << ": " << qPrintable(r);
        else
            EXPECT_THAT(r.toStdString(), HasSubstr(c.mensagem)) << c.nome;
    }
}

// What the data-access object refuses on every write is only what the server would refuse: a text
// that is no number is left to the conversion, an old date to the server's calendar.
TEST(FormatoColunaTeste, RecusaServidorSoOQueOServidorRecusaria)
{
    const struct {
        const char* nome;
        FormatoColuna coluna;
        QVariant valor;
        bool recusa;
    } casos[] = {
        {"texto longo", Ado(200), k300, true},
        {"inteiro grande", Ado(3), 1e10, true},
        {"1E400", Ado(5), QString("1E400"), true},
        {"letras", Ado(3), QString("abc"), false},
        {"data de 1600", Ado(135), QDate(1600, 1, 1), false},
        {"numeric estoura", Ado(14), 1e13, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(!c.coluna.RecusaServidor(c.valor).isEmpty(), c.recusa) << c.nome;
}

TEST(FormatoColunaTeste, TipoDoServidorEDoArquivo)
{
    const struct {
        const char* tipo;
        int tamanho, precisao, escala;
        C classe;
        int bytes, tamanhoFinal, precisaoFinal, escalaFinal;
    } casos[] = {
        {"int2", 0, 0, 0, C::Inteiro, 2, 0, 0, 0},
        {"int4", 0, 0, 0, C::Inteiro, 4, 0, 0, 0},
        {"int8", 0, 0, 0, C::Inteiro, 8, 0, 0, 0},
        {"float4", 0, 0, 0, C::Real, 4, 0, 0, 0},
        {"float8", 0, 0, 0, C::Real, 8, 0, 0, 0},
        {"numeric", 0, 18, 6, C::Decimal, 0, 0, 18, 6},
        {"citext", 255, 0, 0, C::Texto, 0, 255, 0, 0},
        {"varchar", 40, 0, 0, C::Texto, 0, 40, 0, 0},
        {"timestamp", 0, 0, 0, C::Data, 0, 0, 0, 0},
        {"VARCHAR(255) COLLATE NOCASE", 0, 0, 0, C::Texto, 0, 255, 0, 0},
        {"NUMERIC(19,4)", 0, 0, 0, C::Decimal, 0, 0, 19, 4},
        {"DOUBLE PRECISION", 0, 0, 0, C::Real, 8, 0, 0, 0},
        {"SMALLINT", 0, 0, 0, C::Inteiro, 2, 0, 0, 0},
        {"uuid", 0, 0, 0, C::Outra, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        const FormatoColuna f = FormatoColuna::DoTipoServidor(QStringLiteral("x"), QString::fromLatin1(c.tipo),
                                                              c.tamanho, c.precisao, c.escala);
        EXPECT_EQ(f.classe, c.classe) << c.tipo;
        EXPECT_EQ(f.bytes, c.bytes) << c.tipo;
        EXPECT_EQ(f.tamanho, c.tamanhoFinal) << c.tipo;
        EXPECT_EQ(f.precisao, c.precisaoFinal) << c.tipo;
        EXPECT_EQ(f.escala, c.escalaFinal) << c.tipo;
    }
}

class FormatoColunaBanco : public SuiteBanco {
protected:
    void SetUp() override
    {
        SuiteBanco::SetUp();
        Sql("DROP TABLE IF EXISTS tb_lim");
        // the columns as the program creates them, and one of each other kind the server gives
        ASSERT_TRUE(db->CriaColunas(QStringLiteral("tb_lim"),
                                    {{QStringLiteral("Id"), 3, true, true, {}, {}, {}},
                                     {QStringLiteral("OrdemCompra"), 202, false, false, {}, {}, {}},
                                     {QStringLiteral("Obs"), 203, false, false, {}, {}, {}},
                                     {QStringLiteral("Qtd"), 14, false, false, {}, {}, {}},
                                     {QStringLiteral("Prazo"), 3, false, false, {}, {}, {}},
                                     {QStringLiteral("Lead"), 2, false, false, {}, {}, {}},
                                     {QStringLiteral("Tempo"), 5, false, false, {}, {}, {}},
                                     {QStringLiteral("Entrega"), 135, false, false, {}, {}, {}}},
                                    false, true));
        Sql("ALTER TABLE tb_lim ADD Sigla varchar(4), ADD Preco numeric(10,2), ADD Peso real, "
            "ADD PRIMARY KEY (Id)");
        db->SalvaPropridadesCampo(QStringLiteral("tb_lim"), QStringLiteral("OrdemCompra"),
                                  QStringLiteral("Ordem de Compra"), QString());
        db->SalvaPropridadesCampo(QStringLiteral("tb_lim"), QStringLiteral("Prazo"),
                                  QStringLiteral("Prazo de Entrega"), QString());
        Sql("INSERT INTO tb_lim (OrdemCompra, Prazo) VALUES ('OC-1', 10)");
    }
    QVariant Le(const char* coluna)
    {
        return db->ConsultaValor(QStringLiteral("SELECT %1 FROM tb_lim WHERE Id = 1").arg(QLatin1String(coluna)))
            .Valor();
    }
    int Linhas() { return db->ConsultaValor("SELECT count(*) FROM tb_lim").Valor().toInt(); }
};

TEST_F(FormatoColunaBanco, FormatoLidoDoCatalogo)
{
    const struct {
        const char* campo;
        C classe;
        int tamanho, bytes, precisao, escala;
        const char* rotulo;
    } casos[] = {
        {"OrdemCompra", C::Texto, 255, 0, 0, 0, "Ordem de Compra"},
        {"ordemcompra", C::Texto, 255, 0, 0, 0, "Ordem de Compra"},
        {"Obs", C::Texto, 0, 0, 0, 0, "Obs"},
        {"Sigla", C::Texto, 4, 0, 0, 0, "Sigla"},
        {"Qtd", C::Decimal, 0, 0, 18, 6, "Qtd"},
        {"Preco", C::Decimal, 0, 0, 10, 2, "Preco"},
        {"Prazo", C::Inteiro, 0, 4, 0, 0, "Prazo de Entrega"},
        {"Lead", C::Inteiro, 0, 2, 0, 0, "Lead"},
        {"Tempo", C::Real, 0, 8, 0, 0, "Tempo"},
        {"Peso", C::Real, 0, 4, 0, 0, "Peso"},
        {"Entrega", C::Data, 0, 0, 0, 0, "Entrega"},
        {"NaoExiste", C::Outra, 0, 0, 0, 0, "NaoExiste"},
    };
    for (const auto& c : casos) {
        const FormatoColuna f = db->FormatoDaColuna(QStringLiteral("tb_lim"), QString::fromLatin1(c.campo));
        EXPECT_EQ(f.classe, c.classe) << c.campo;
        EXPECT_EQ(f.tamanho, c.tamanho) << c.campo;
        EXPECT_EQ(f.bytes, c.bytes) << c.campo;
        EXPECT_EQ(f.precisao, c.precisao) << c.campo;
        EXPECT_EQ(f.escala, c.escala) << c.campo;
        EXPECT_EQ(f.rotulo, QString::fromUtf8(c.rotulo)) << c.campo;
    }
    EXPECT_THAT(db->RecusaValor("tb_lim", "OrdemCompra", k300).toStdString(),
                HasSubstr("O campo Ordem de Compra aceita no máximo 255 caracteres"));
    EXPECT_THAT(db->RecusaValor("tb_lim", "Prazo", QString("99999999999")).toStdString(),
                HasSubstr("Prazo de Entrega está fora do limite do campo (de -2.147.483.648 a 2.147.483.647)"));
    EXPECT_EQ(db->RecusaValor("tb_lim", "Sigla", QString("ABCDE")),
              "O campo Sigla aceita no máximo 4 caracteres; o valor informado tem 5.");
    EXPECT_TRUE(db->RecusaValor("tb_lim", "Prazo", 12).isEmpty());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// Staged inserts and updates and the recordset write-back refuse a value past its column before
// the server sees it: the clerk reads the column's display name and limit, never the server's
// text, and nothing is written.
TEST_F(FormatoColunaBanco, EscritasRecusamAntesDoServidor)
{
    const struct {
        const char* campo;
        QVariant valor;
        const char* mensagem;
    } casos[] = {
        {"OrdemCompra", k300, "O campo Ordem de Compra aceita no máximo 255 caracteres; o valor informado tem 300."},
        {"Prazo", 3000000000.0, "O valor informado em Prazo de Entrega está fora do limite do campo"},
        {"Lead", 70000, "O valor informado em Lead está fora do limite do campo (de -32.768 a 32.767)."},
        {"Qtd", 1e13, "Qtd está fora do limite do campo (até 12 dígitos antes da vírgula e 6 depois)."},
        {"Tempo", std::numeric_limits<double>::infinity(), "Tempo está fora do limite do campo (até 1,7E+308)."},
        {"Peso", 1e39, "Peso está fora do limite do campo (até 3,4E+38)."},
        {"Sigla", QString("ABCDE"), "O campo Sigla aceita no máximo 4 caracteres"},
    };
    const auto semTextoDoServidor = [this](const char* campo) {
        for (const QString& t : ctx->dialogos.Textos()) {
            EXPECT_THAT(t.toStdString(), Not(HasSubstr("violates"))) << campo;
            EXPECT_THAT(t.toStdString(), Not(HasSubstr("out of range"))) << campo;
            EXPECT_THAT(t.toStdString(), Not(HasSubstr("overflow"))) << campo;
        }
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        const QString campo = QString::fromLatin1(c.campo);
        ctx->dialogos.Limpa();
        db->Add(campo, c.valor);
        EXPECT_EQ(db->Insert(QStringLiteral("tb_lim")).toInt(), 0);
        EXPECT_EQ(Linhas(), 1);
        ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
        EXPECT_THAT(ctx->dialogos.caixas[0].texto.toStdString(), HasSubstr(c.mensagem));
        semTextoDoServidor(c.campo);

        ctx->dialogos.Limpa();
        const QVariant antes = Le(c.campo);
        db->Add(campo, c.valor);
        EXPECT_FALSE(db->Update(QStringLiteral("tb_lim"), QStringLiteral("Id = 1")));
        EXPECT_EQ(Le(c.campo), antes);
        ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
        EXPECT_THAT(ctx->dialogos.caixas[0].texto.toStdString(), HasSubstr(c.mensagem));
        semTextoDoServidor(c.campo);

        // an updatable recordset's write-back raises the same error, which the central report shows
        RecordsetPtr rs = db->CarregaRecordset(QStringLiteral("SELECT * FROM tb_lim WHERE Id = 1"), false);
        ASSERT_TRUE(rs && rs->Atualizavel());
        rs->SetValue(campo, c.valor);
        try {
            rs->Update();
            ADD_FAILURE() << "gravou";
        } catch (const ErroSistema& e) {
            EXPECT_EQ(e.Numero, ErroSistema::E_VALORCOLUNA);
            // the recordset names its fields as the server gives them, in lower case
            EXPECT_THAT(MensagemRestricao(e).toLower().toStdString(), HasSubstr(QString::fromUtf8(c.mensagem).toLower().toStdString()));
        }
        EXPECT_EQ(Le(c.campo), antes);
    }
    // what fits is written, a fraction in an integer truncated
    db->Add("OrdemCompra", k255);
    db->Add("Prazo", 2147483647.5);
    EXPECT_TRUE(db->Update("tb_lim", "Id = 1"));
    EXPECT_EQ(Le("OrdemCompra").toString(), k255);
    EXPECT_EQ(Le("Prazo").toLongLong(), 2147483647);
}

// A statement written by hand reaches the server; its refusal is shown as the column's limit.
TEST_F(FormatoColunaBanco, RecusaDoServidorViraMensagemClara)
{
    const struct {
        const char* sql;
        QVariant valor;
        const char* mensagem;
    } casos[] = {
        {"UPDATE tb_lim SET OrdemCompra = ? WHERE Id = 1", k300,
         "Não foi possível gravar: o campo ordemcompra aceita no máximo 255 caracteres."},
        {"UPDATE tb_lim SET Prazo = ? WHERE Id = 1", 3000000000LL,
         "Não foi possível gravar: um valor informado está fora do limite do seu campo."},
        {"UPDATE tb_lim SET Sigla = ? WHERE Id = 1", QString("ABCDEFG"),
         "Não foi possível gravar: um texto informado é mais longo do que o seu campo aceita."},
    };
    for (const auto& c : casos) {
        const auto r = db->ExecutaInstrucao(QString::fromLatin1(c.sql), {c.valor}, false);
        ASSERT_FALSE(r) << c.sql;
        EXPECT_EQ(MensagemRestricao(r.Erro()), QString::fromUtf8(c.mensagem)) << c.sql;
    }
}

} // namespace
