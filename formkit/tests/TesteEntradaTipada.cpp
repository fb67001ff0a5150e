// Typed text boxes as a clerk uses them: keys typed one by one, the focus leaving with Tab, the
// messages of the dialog fake and where the focus ends; the parameters read from the database.
#include "core/dados/Parametros.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using testkit::TelaTeste;

class FrmEntradas : public QWidget {
public:
    FrmEntradas() : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("FrmEntradas"));
        auto* layout = new QVBoxLayout(this);
        for (QLineEdit** c : {&Text_1, &Text_2}) {
            *c = new QLineEdit(this);
            layout->addWidget(*c);
        }
        Text_1->setObjectName(QStringLiteral("Text_1"));
        Text_2->setObjectName(QStringLiteral("Text_2"));
    }
    QLineEdit* Text_1 = nullptr;
    QLineEdit* Text_2 = nullptr;
};

class EntradaTipadaTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("UPDATE CadPar SET CasasDecEnt = 3, CasasDecSai = 4, FonteMin = 0");
        EsqueceParametros();
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
};

TEST_F(EntradaTipadaTeste, CadaTipoDigitadoESaindoDaCaixa)
{
    struct Caso {
        const char* tag;
        const char* digitado;
        const char* aposDigitar;
        bool mascaraPassaOFoco; // the mask itself moved on after the last key
        const char* aoSair;
        const char* mensagem; // "" when none
        bool focoVolta;
        // clang-format off
    } casos[] = {
        {"V", "1234,5", "1234,5", false, "1.234,50", "", false},
        {"V", "-3,456", "-3,456", false, "-3,46", "", false},
        {"V", "", "", false, "0", "Valor Inválido!", true},
        {"V", "12abc", "12abc", false, "0", "Valor Inválido!", true},         // letters land, refused on leaving
        {"V", "1.5", "1.5", false, "0", "Valor Inválido!", true},             // "." groups thousands only
        {"VE", "2,5", "2,5", false, "2,500", "", false},                      // CadPar.CasasDecEnt = 3
        {"VS", "2,5", "2,5", false, "2,5000", "", false},                     // CadPar.CasasDecSai = 4
        {"N", "", "", false, "", "", false},
        {"N", "1.234,5", "1.234,5", false, "1.234,5", "", false},
        {"N", "12x", "12x", false, "0", "Valor Inválido!", true},
        {"D", "01022024", "01/02/2024", true, "01/02/2024", "", false},
        {"D", "010224", "01/02/24", false, "01/02/2024", "", false},
        {"D", "31022024", "31/02/2024", true, "", "Data Inválida!", true},
        {"D", "13/", "13/", false, "", "Data Inválida!", true},               // "/" typed adds none
        {"D", "", "", false, "", "", false},
        {"H", "1230", "12:30", false, "12:30", "", false},
        {"H", "2561", "25:61", false, "", "Hora Inválida!", true},
        {"H", "07:00", "07:00", false, "07:00", "", false},                  // the ":" typed is not doubled
        {"H", "7:00", "7:00", false, "07:00", "", false},
        {"D", "1/2/2024", "1/2/2024", false, "01/02/2024", "", false},        // separators after one digit
        {"D", "01/2/24", "01/2/24", false, "01/02/2024", "", false},
        {"HMS", "07:30:15", "07:30:15", false, "07:30:15", "", false},
        {"DH", "01/02/2024 10:30:05", "01/02/2024 10:30:05", true, "01/02/2024 10:30:05", "", false},
        {"HMS", "123045", "12:30:45", false, "12:30:45", "", false},
        {"DH", "01022024103005", "01/02/2024 10:30:05", true, "01/02/2024 10:30:05", "", false},
        {"DH", "0102202410", "01/02/2024 10", false, "", "Data Inválida!", true},
        {"F", "1133334444", "(11) 33334444", false, "(11) 3333-4444", "", false},
        {"F", "11987654321", "(11) 987654321", false, "(11) 98765-4321", "", false},
        {"F", "123", "(12) 3", false, "", "Telefone inválido.", true},
        {"F", "", "", false, "", "", false},
        {"CPF", "52998224725", "52998224725", false, "529.982.247-25", "", false},
        {"CPF", "529.982.247-26", "529.982.247-26", false, "", "CPF Inválido.", false},
        {"CPF", "11222333000181", "11222333000181", false, "11.222.333/0001-81", "", false},
        {"CPF", "11222333000182", "11222333000182", false, "", "CNPJ Inválido.", false},
        {"CPF", "11222338", "11222338", false, "11.222.338", "", false},
        {"CPF", "", "", false, "", "CNPJ Inválido.", false},
        {"T", "abc ção", "abc ção", false, "ABC ÇÃO", "", false},
        {"Z", "abc", "abc", false, "abc", "", false},
        {"v", "abc", "abc", false, "abc", "", false},                         // kinds compare with case
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " \"" + c.digitado + "\"");
        FrmEntradas form;
        EntradaTipada::Aplica(ctx->ctx, form.Text_1, QString::fromUtf8(c.tag));
        TelaTeste tela(form, *ctx);
        ASSERT_TRUE(tela.Mostra());
        tela.Digita("Text_1", QString::fromUtf8(c.digitado));
        EXPECT_EQ(form.Text_1->text(), QString::fromUtf8(c.aposDigitar));
        QApplication::processEvents();
        if (c.mascaraPassaOFoco)
            EXPECT_NE(tela.Foco(), "Text_1") << "the mask moves on after the last character";
        else
            EXPECT_EQ(tela.Foco(), "Text_1");
        if (tela.Foco() == "Text_1")
            tela.Tecla("Text_1", Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(form.Text_1->text(), QString::fromUtf8(c.aoSair));
        const auto caixas = tela.Caixas();
        if (*c.mensagem) {
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_EQ(caixas[0].texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Informacao);
        } else {
            EXPECT_TRUE(caixas.isEmpty()) << caixas.value(0).texto.toStdString();
        }
        EXPECT_EQ(tela.Foco(), c.focoVolta ? "Text_1" : "Text_2");
    }
}

TEST_F(EntradaTipadaTeste, TextoLivreFicaComoDigitadoComFonteMinuscula)
{
    Sql("UPDATE CadPar SET FonteMin = 1");
    EsqueceParametros();
    FrmEntradas form;
    EntradaTipada::Aplica(ctx->ctx, form.Text_1, "T");
    TelaTeste tela(form, *ctx);
    ASSERT_TRUE(tela.Mostra());
    tela.Digita("Text_1", "abc");
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form.Text_1->text(), "abc");
}

TEST_F(EntradaTipadaTeste, DuasCaixasRecusadasNaoTrocamOFocoEntreSi)
{
    FrmEntradas form;
    EntradaTipada::Aplica(ctx->ctx, form.Text_1, "V");
    EntradaTipada::Aplica(ctx->ctx, form.Text_2, "V");
    TelaTeste tela(form, *ctx);
    ASSERT_TRUE(tela.Mostra());
    tela.Digita("Text_1", "x");
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    // Text_2, empty and so invalid, lost the focus only on its way back to Text_1.
    EXPECT_EQ(tela.Mensagens(), QStringList{"Valor Inválido!"});
    EXPECT_EQ(tela.Foco(), "Text_1");
    EXPECT_EQ(form.Text_1->text(), "0");
    EXPECT_EQ(form.Text_2->text(), "");
    // Leaving it again with a good value goes on to Text_2.
    tela.Digita("Text_1", "7");
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Foco(), "Text_2");
    EXPECT_EQ(form.Text_1->text(), "7,00");
}

TEST_F(EntradaTipadaTeste, CaixaSomenteLeituraNemMascaraNemRecusa)
{
    FrmEntradas form;
    form.Text_1->setProperty("Tag", "V");
    EntradaTipada::AplicaNoForm(ctx->ctx, &form);
    form.Text_1->setReadOnly(true);
    TelaTeste tela(form, *ctx);
    ASSERT_TRUE(tela.Mostra());
    form.Text_1->setFocus();
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Foco(), "Text_2");
    // The same box writable again gets its check back, also for a Tag changed later.
    form.Text_1->setReadOnly(false);
    form.Text_1->setProperty("Tag", "D");
    tela.Digita("Text_1", "99");
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList{"Data Inválida!"});
}

TEST_F(EntradaTipadaTeste, FecharOFormNaoConfereACaixa)
{
    FrmEntradas form;
    EntradaTipada::Aplica(ctx->ctx, form.Text_1, "V");
    TelaTeste tela(form, *ctx);
    ASSERT_TRUE(tela.Mostra());
    tela.Digita("Text_1", "x");
    form.close();
    QApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(EntradaTipadaTeste, ExibicaoDosValoresPelosParametros)
{
    QLineEdit caixa;
    for (const auto& [tag, esperado] : {std::pair{"V", "1.234,57"}, {"VE", "1.234,567"}, {"VS", "1.234,5670"}}) {
        caixa.setProperty("Tag", tag);
        caixa.setText("1234,567");
        ModuloTextBox::FormataExibicao(ctx->ctx, &caixa);
        EXPECT_EQ(caixa.text(), esperado) << tag;
    }
}

} // namespace

namespace {

// A box of a kind shows its widest text whole, however narrow the form made it.
TEST_F(EntradaTipadaTeste, CaixaNuncaMaisEstreitaQueSeuTipo)
{
    struct Caso {
        const char* tag;
        int tamanho;
        const char* amostra;
        // clang-format off
    } casos[] = {
        {"D",   0,  "00/00/0000"},
        {"H",   0,  "00:00"},
        {"HMS", 0,  "00:00:00"},
        {"DH",  0,  "00/00/0000 00:00:00"},
        {"V",   15, "0.000.000.000.000,00"},
        {"V",   0,  "00.000.000,00"},
        {"N",   0,  "000.000"},
        {"N",   4,  "0.000"},
        {"F",   0,  "(00) 00000-0000"},
        {"CPF", 0,  "00.000.000/0000-00"},
        {"T",   3,  "000"},
        {"T",   0,  ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.tamanho));
        EXPECT_EQ(ModuloTextBox::AmostraDoTipo(c.tag, c.tamanho), c.amostra);
        FrmEntradas form;
        if (c.tamanho > 0)
            form.Text_1->setMaxLength(c.tamanho);
        form.Text_1->setFixedWidth(20); // a form's own squeeze
        form.Text_1->ensurePolished();  // measured before it got its kind
        EntradaTipada::Aplica(ctx->ctx, form.Text_1, QString::fromUtf8(c.tag));
        form.show();
        QApplication::processEvents();
        const QFontMetrics fm(form.Text_1->font());
        if (*c.amostra)
            EXPECT_GT(form.Text_1->width(), fm.horizontalAdvance(QString::fromUtf8(c.amostra)) + 4);
        else
            EXPECT_EQ(form.Text_1->width(), 20);
        EXPECT_GE(form.Text_1->width(), ModuloTextBox::LarguraNecessaria(form.Text_1));
    }
}

} // namespace
