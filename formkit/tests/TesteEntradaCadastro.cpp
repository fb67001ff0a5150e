// A clerk's keys through a register's typed boxes to the row they are saved in: what the box reads
// after the key strokes and after leaving it, the message of a refusal, and the value stored.
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using testkit::TelaTeste;

class FrmTiposEntrada : public FormularioCadastro {
public:
    explicit FrmTiposEntrada(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmTiposEntrada";
        d.titulo = "Tipos de entrada";
        // clang-format off
        d.controles = {
            // control  column      label        kind   length notes
            {"Text(0)", "Codigo",   "Código:",   "N",   10,    CaixaCodigo | Desabilitado},
            {"Text(1)", "Nome",     "Nome:",     "T",   30},
            {"Text(2)", "Valor",    "Valor:",    "V",   15},
            {"Text(3)", "Minutos",  "Minutos:",  "N",   10},
            {"Text(4)", "Entrega",  "Entrega:",  "D",   10},
            {"Text(5)", "Inicio",   "Início:",   "H",   5},
            {"Text(6)", "Momento",  "Momento:",  "DH",  19},
        };
        // clang-format on
        d.interfaces = {"", {}, {0, "KitTipos", "Codigo", 1, "", "Codigo", ""}};
        return d;
    }
};

class EntradaCadastro : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS KitTipos");
        Sql("CREATE TABLE KitTipos (Codigo integer PRIMARY KEY, Nome citext, Valor numeric(19,4), "
            "Minutos double precision, Entrega timestamp(3), Inicio timestamp(3), Momento timestamp(3))");
        Sql("UPDATE CadPar SET FonteMin = 0");
        EsqueceParametros();
        ctx->ctx.DBPrincipal = db.get();
    }
    void TearDown() override
    {
        tela.reset();
        form.reset();
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    TelaTeste& Abre()
    {
        tela.reset();
        form = std::make_unique<FrmTiposEntrada>(ctx->ctx);
        tela = std::make_unique<TelaTeste>(*form, *ctx);
        tela->Mostra();
        return *tela;
    }
    // The column as text: numbers with a "." for their point, times of day alone.
    QString Gravado(const QString& coluna)
    {
        const QVariant v = db->ConsultaValor(QStringLiteral("SELECT CASE WHEN %1 IS NULL THEN '<null>' ELSE %1::text "
                                                            "END FROM KitTipos ORDER BY Codigo DESC LIMIT 1")
                                                 .arg(coluna))
                               .Valor();
        return v.toString();
    }
    // Types the keys one by one into the box that has the focus, as they come from the keyboard.
    static void Teclas(const QString& texto)
    {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_TRUE(foco);
            QTest::sendKeyEvent(QTest::Click, foco, QTest::asciiToKey(char(c.unicode())), QString(c), Qt::NoModifier);
        }
    }
    std::unique_ptr<FrmTiposEntrada> form;
    std::unique_ptr<TelaTeste> tela;
};

TEST_F(EntradaCadastro, TeclasDoBalconistaAteOValorGravado)
{
    struct Caso {
        const char* caixa;
        const char* coluna;
        const char* digitado;
        const char* aoSair;    // the box once left
        const char* mensagem;  // "" when none
        const char* gravado;   // the column after the save
        // clang-format off
    } casos[] = {
        {"Text_4", "Entrega", "01022024",   "01/02/2024",          "",                "2024-02-01 00:00:00"},  // no separators typed
        {"Text_4", "Entrega", "1/2/2024",   "01/02/2024",          "",                "2024-02-01 00:00:00"},
        {"Text_4", "Entrega", "31022024",   "",                    "Data Inválida!",  "<null>"},
        {"Text_5", "Inicio",  "07:00",      "07:00",               "",                "1899-12-30 07:00:00"},  // the ":" typed, not doubled; a time on the zero day
        {"Text_5", "Inicio",  "0700",       "07:00",               "",                "1899-12-30 07:00:00"},
        {"Text_6", "Momento", "01/02/2024 07:30:00", "01/02/2024 07:30:00", "",       "2024-02-01 07:30:00"},
        {"Text_6", "Momento", "01022024073000",      "01/02/2024 07:30:00", "",       "2024-02-01 07:30:00"},
        {"Text_3", "Minutos", "1,5",        "1,5",                 "",                "1.5"},
        {"Text_3", "Minutos", "1.5",        "0",                   "Valor Inválido!", "0"},                    // never 15
        {"Text_3", "Minutos", "1.500",      "1.500",               "",                "1500"},                 // "." groups thousands
        {"Text_3", "Minutos", "12x",        "0",                   "Valor Inválido!", "0"},                    // letters in a number box
        {"Text_2", "Valor",   "1234,5",     "1.234,50",            "",                "1234.5000"},
        {"Text_2", "Valor",   "abc",        "0",                   "Valor Inválido!", "0.0000"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " \"" + c.digitado + "\"");
        Sql("DELETE FROM KitTipos");
        auto& t = Abre();
        t.Digita("Text_1", "LINHA");
        t.Digita(c.caixa, QString::fromUtf8(c.digitado));
        if (t.Foco() == c.caixa)
            t.Tecla(c.caixa, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(t.Texto(c.caixa), QString::fromUtf8(c.aoSair));
        const QStringList mensagens = t.Mensagens();
        if (*c.mensagem)
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        else
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
        t.Clica("CmdAdicionar"); // "&Salvar"
        EXPECT_EQ(t.Mensagens(), QStringList{});
        EXPECT_EQ(Gravado(c.coluna), QString::fromUtf8(c.gravado));
    }
}

// Saved by its button (a shortcut, no click into it) while the typed value is still in its box, not
// yet checked on leaving: the save reads it as the box's kind reads it, or refuses it with the kind's
// message and the focus in the box; nothing is stored then.
TEST_F(EntradaCadastro, SalvarComOValorAindaNaCaixa)
{
    struct Caso {
        const char* caixa;
        const char* coluna;
        const char* digitado;
        const char* mensagem;  // "" when none
        const char* gravado;   // the column after the save; nullptr: no row
        // clang-format off
    } casos[] = {
        {"Text_3", "Minutos", "1.5",        "Valor Inválido!", nullptr},                // never 15
        {"Text_3", "Minutos", "1,5",        "",                "1.5"},
        {"Text_3", "Minutos", "1.500",      "",                "1500"},
        {"Text_3", "Minutos", "7 min",      "Valor Inválido!", nullptr},
        {"Text_2", "Valor",   "1.5",        "Valor Inválido!", nullptr},
        {"Text_2", "Valor",   "R$ 5",       "Valor Inválido!", nullptr},
        {"Text_2", "Valor",   "1.234,5",    "",                "1234.5000"},
        {"Text_4", "Entrega", "13/02/2024", "",                "2024-02-13 00:00:00"},
        {"Text_4", "Entrega", "02/13/2024", "Data Inválida!",  nullptr},                // never month first
        {"Text_5", "Inicio",  "07:00",      "",                "1899-12-30 07:00:00"},
        {"Text_5", "Inicio",  "2561",       "Hora Inválida!",  nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " \"" + c.digitado + "\"");
        Sql("DELETE FROM KitTipos");
        auto& t = Abre();
        t.Digita("Text_1", "LINHA");
        t.Digita(c.caixa, QString::fromUtf8(c.digitado));
        ASSERT_EQ(t.Foco(), c.caixa);
        t.Clica("CmdAdicionar"); // "&Salvar" by Alt+S: the focus stays in the box
        const QStringList mensagens = t.Mensagens();
        if (*c.mensagem) {
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(t.Foco(), c.caixa);
        } else {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(" / ").toStdString();
        }
        if (c.gravado)
            EXPECT_EQ(Gravado(c.coluna), QString::fromUtf8(c.gravado));
        else
            EXPECT_EQ(db->RecordCount("KitTipos"), 0);
    }
}

TEST_F(EntradaCadastro, ValorZeroEscolhidoAoEntrarEDigitadoPorCima)
{
    Sql("INSERT INTO KitTipos (Codigo, Nome, Valor) VALUES (1, 'LINHA', 0)");
    auto& t = Abre();
    ASSERT_EQ(t.Texto("Text_2"), "0,00");
    // The clerk tabs from the name into the value and types the amount: it replaces "0,00".
    t.Controle<QLineEdit>("Text_1").setFocus(Qt::TabFocusReason);
    t.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(t.Foco(), "Text_2");
    Teclas("25");
    EXPECT_EQ(t.Texto("Text_2"), "25");
    // A click into it chooses it whole as well.
    t.Tecla("Text_2", Qt::Key_Tab);
    QApplication::processEvents();
    auto& valor = t.Controle<QLineEdit>("Text_2");
    QTest::mouseClick(&valor, Qt::LeftButton, Qt::NoModifier, QPoint(5, valor.height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(valor.selectedText(), "25,00");
    Teclas("7");
    t.Tecla("Text_2", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(t.Texto("Text_2"), "7,00");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Gravado("Valor"), "7.0000");
}

} // namespace
