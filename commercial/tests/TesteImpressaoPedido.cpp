// The internal order's drawn production-control sheet ("&Imprimir" without the template): every
// text at its place as a recording canvas logs it, the page breaks of the lines and of the
// closing block, the header's variants, installation 42, and one sheet as a real PDF.
#include "SuitePedido.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "core/base/ContextoSistema.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class ImpressaoPedido : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        ImpressoraDosScripts(ctx->ctx).DefineFabrica([this] {
            ++m_documentos;
            if (!m_pdf.isEmpty())
                return ObjetoImpressora::ParaPdf(m_pdf);
            return ObjetoImpressora::ParaGravacao(&m_tracos);
        });
        ModuloImpressao::DefineListaImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
            nomes = QStringList{QStringLiteral("Laser")};
            return true;
        });
        Sql("UPDATE cademp SET empnom = 'METALURGICA MODELO', empfan = 'MODELO', empurllogo = NULL WHERE codigo = 1");
        Sql("UPDATE cadcli SET especial = 0");
        semente->ParametrosTez({{"ImpPedCrystal", 0}, {"PedIntImpMosVlr", 0}, {"PedMostraVlr", 1}});
        EsqueceParametros();
    }
    void TearDown() override
    {
        ModuloImpressao::DefineListaImpressoras({});
        ModuloImpressao::DefineEnumeracaoImpressoras({});
        QFile::remove(ctx->ctx.Caminho(QStringLiteral("Graficos/Marcador.gif")));
        SuitePedido::TearDown();
    }

    // Order 12 of customer 1 with n lines (drawing D-1.., quantity 2, price 10 less 10 %).
    void Pedido12(int n, QVariantMap campos = {})
    {
        const QVariantMap padrao{{"numpedcli", "PC-500"},
                                 {"praent", "2024-05-10"},
                                 {"dataemiss", "2024-03-01"},
                                 {"contato", "MARIA"},
                                 {"fone", "47 3333-0000"},
                                 {"ipi", "5"},
                                 {"tf", 2},
                                 {"frete", 1},
                                 {"matpri", 0},
                                 {"comret", 0},
                                 {"tipomov", 1},
                                 {"obs", "\r\nENTREGAR DE MANHA\r\n"}};
        for (auto it = padrao.cbegin(); it != padrao.cend(); ++it)
            if (!campos.contains(it.key()))
                campos.insert(it.key(), it.value());
        Pedido(12, campos);
        for (int i = 1; i <= n; ++i)
            Linha(12, i,
                  {{"desenho", QStringLiteral("D-%1").arg(i, 3, 10, QLatin1Char('0'))},
                   {"revisao", "A"},
                   {"nrorc", "77"},
                   {"quant", 2},
                   {"valor", 10},
                   {"\"desc\"", 10},
                   {"dataentr", i == 1 ? QVariant("2024-05-08") : QVariant()}});
    }
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraCommercial});
        tela.Mostra();
        return tela;
    }
    // "&Imprimir" with the printer choice confirmed (or cancelled); the texts logged.
    QStringList Imprime(TelaTeste& tela, bool confirma = true)
    {
        m_tracos.clear();
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [confirma](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), "Escolha de impressora (Imprimindo Pedido Interno)");
            if (confirma) {
                auto& combo = t.Controle<QComboBox>("ComboI");
                // The one printer, and the PDF file beside it.
                ASSERT_EQ(combo.count(), 2);
                EXPECT_EQ(combo.itemText(0), "Laser");
                EXPECT_EQ(combo.itemText(1), "Arquivo PDF");
                combo.setCurrentText("Laser");
                t.Clica("CmdOK");
                if (t.Aberta())
                    t.Tecla("ComboI", Qt::Key_Escape);
            } else
                t.Tecla("ComboI", Qt::Key_Escape);
        });
        tela.Clica("CmdImprimir");
        EXPECT_EQ(vigia.Aberturas(), 1);
        QStringList r;
        for (const TracoImpressao& t : m_tracos)
            r << t.Descricao();
        return r;
    }
    // The logged texts that begin with inicio, each with its page: "p1 T 100 ...".
    QStringList Com(const QString& inicio) const
    {
        QStringList r;
        for (const TracoImpressao& t : m_tracos)
            if (t.tipo == TracoImpressao::Texto && t.texto.startsWith(inicio))
                r << QStringLiteral("p%1 %2").arg(t.pagina).arg(t.Descricao());
        return r;
    }
    const TracoImpressao* Primeiro(const QString& inicio) const
    {
        for (const TracoImpressao& t : m_tracos)
            if (t.tipo == TracoImpressao::Texto && t.texto.startsWith(inicio))
                return &t;
        return nullptr;
    }
    const TracoImpressao* Ultimo(const QString& inicio) const
    {
        const TracoImpressao* r = nullptr;
        for (const TracoImpressao& t : m_tracos)
            if (t.tipo == TracoImpressao::Texto && t.texto.startsWith(inicio))
                r = &t;
        return r;
    }
    int Paginas() const { return m_tracos.isEmpty() ? 0 : m_tracos.last().pagina; }

    QTemporaryDir m_dir;
    QVector<TracoImpressao> m_tracos;
    QString m_pdf;
    int m_documentos = 0;
};

TEST_F(ImpressaoPedido, FolhaDeUmPedidoTextoATexto)
{
    Pedido12(2);
    auto tela = Abre();
    ASSERT_EQ(tela.Form<FrmPedIntII>().NrPed(), 12);
    // clang-format off
    const QStringList esperado = {
        "T 0 288 Times New Roman 16 N METALURGICA MODELO",
        "T 3500 1365 Times New Roman 10 N CONTROLE DE PEDIDO (   ) COM RETORNO ",
        "T 5400 1586 Times New Roman 10 N PCP",
        "CC 100 2200 300 2400",
        "C 100 2200 300 2400",
        "T 400 2200 Times New Roman 10 - PEÇA(s) EM ESTOQUE",
        "T 100 2500 Times New Roman 10 N Matéria Prima",
        "CC 100 2800 300 3000",
        "C 100 2800 300 3000",
        "T 400 2800 Times New Roman 10 - Estoque",
        "CC 4200 2800 4400 3000",
        "C 4200 2800 4400 3000",
        "T 4500 2800 Times New Roman 10 - Cliente já mandou",
        "CC 100 3100 300 3300",
        "C 100 3100 300 3300",
        "T 400 3100 Times New Roman 10 - Previsão de chegada  ____/____/________",
        "CC 4200 3100 4400 3300",
        "C 4200 3100 4400 3300",
        "T 4500 3100 Times New Roman 10 - Previsão irá mandar em  ____/____/________",
        "T 100 3821 Times New Roman 10 N Gerência de Produção",
        "T 100 4143 Times New Roman 10 - Obs.: ________________________________________________________________________________________________",
        "T 100 4464 Times New Roman 10 - _____________________________________________________________________________________________________",
        "T 100 5007 Times New Roman 10 - Data necessidade cliente   10   /   05  /  2024                                          Ass.:  __________________________________",
        "T 100 5329 Times New Roman 10 - Data possível                   ____/____/________                                      Ass. (Comercial): _____________________________",
        "T 100 5648 Times New Roman 10 - Cliente...............: ",
        "T 1533 5648 Times New Roman 10 N CLIENTE",
        "T 100 5869 Times New Roman 10 - Num. Ped. Cli....: PC-500                          ",
        "T 100 6091 Times New Roman 10 - Data emissão.....: 01/03/2024                                        Prazo de entrega: 10/05/2024",
        "T 100 6312 Times New Roman 10 - Contato.............: MARIA",
        "T 100 6534 Times New Roman 10 - Fone/Fax...........: 47 3333-0000",
        "T 100 6855 Times New Roman 10 - Desenho",
        "T 2328 6855 Times New Roman 10 - Rev.",
        "T 2761 6855 Times New Roman 10 - Orc/Proj.",
        "T 3850 6855 Times New Roman 10 - O.S.",
        "T 4300 6855 Times New Roman 10 - Descrição",
        "T 7461 6855 Times New Roman 10 - Quant.",
        "T 8745 6855 Times New Roman 10 - Valor",
        "T 9928 6855 Times New Roman 10 - Total",
        "T 10528 6855 Times New Roman 10 - Data Entr.",
        "T 100 7177 Times New Roman 10 - D-001",
        "T 2556 7177 Times New Roman 10 - A",
        "T 3300 7177 Times New Roman 10 - 77",
        "T 4300 7177 Times New Roman 10 - PECA UM",
        "T 7800 7177 Times New Roman 10 - 2",
        "T 8850 7177 Times New Roman 10 - 9,00",
        "T 9900 7177 Times New Roman 10 - 18,00",
        "T 10639 7177 Times New Roman 10 - 08/05/24",
        "T 100 7398 Times New Roman 10 - D-002",
        "T 2556 7398 Times New Roman 10 - A",
        "T 3300 7398 Times New Roman 10 - 77",
        "T 4300 7398 Times New Roman 10 - PECA UM",
        "T 7800 7398 Times New Roman 10 - 2",
        "T 8850 7398 Times New Roman 10 - 9,00",
        "T 9900 7398 Times New Roman 10 - 18,00",
        "T 100 12600 Times New Roman 10 - Total Final: ----------> ",
        "T 9900 12600 Times New Roman 10 - 36,00",
        "T 100 12921 Times New Roman 10 - Condições de pagamento..: 30 DIAS + 2% T.F.",
        "T 100 13243 Times New Roman 10 - IPI (não Incluso)...............: 5%",
        "T 100 13564 Times New Roman 10 - Frete..................................: FOB",
        "T 100 13886 Times New Roman 10 - Matéria prima fornecida...: Pela MODELO",
        "T 100 14207 Times New Roman 10 - Responsável........................: JOAO",
        "T 100 14529 Times New Roman 10 - Transportadora..................: TRANSPORTADORA",
        "T 100 14850 Times New Roman 10 - Observações......................: ENTREGAR DE MANHA",
    };
    // clang-format on
    const QStringList tracos = Imprime(tela);
    EXPECT_EQ(tracos, esperado) << qPrintable(tracos.join("\n"));
    EXPECT_EQ(m_documentos, 1);
}

// Where the lines end decides where the total and the conditions go: on the same page from Y
// 12500, the total under the lines and the rest on a new page, or all on a new page; a long order
// repeats the header and the headings on every page.
TEST_F(ImpressaoPedido, QuebrasDasLinhasEDoFechamento)
{
    struct Caso {
        int linhas;
        bool valores;
        double fimDe, fimAte; // where the cursor stands after the last line
        int paginas;
        const char* total;    // "p1 12600": page and Y of "Total Final"; "" when not printed
        const char* primeira; // page and Y of the first condition line
    };
    // clang-format off
    const Caso casos[] = {
        {17,  true,  10800, 11100, 1, "p1 12600", "p1 12921"}, // above 12500: the block at 12500
        {26,  true,  12800, 13100, 2, "p1 13036", "p2 1350"},  // total under the lines, conditions next page
        {34,  true,  14600, 14900, 2, "p2 1350",  "p2 1671"},  // everything on the next page
        {26,  false, 12800, 13100, 2, "",         "p2 1350"},  // without values: the IPI line first
        {100, true,  2000,  2400,  3, "p3 12600", "p3 12921"}, // three pages of lines
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.linhas << " linhas, valores " << c.valores);
        Esvazia("cadpeditem, cadped", true);
        Pedido12(c.linhas);
        semente->ParametrosTez({{"PedMostraVlr", c.valores ? 1 : 0}});
        EsqueceParametros();
        auto tela = Abre();
        Imprime(tela);
        const TracoImpressao* ultima = Ultimo(QStringLiteral("D-"));
        ASSERT_TRUE(ultima);
        const double fim = ultima->y + 221.5;
        EXPECT_GE(fim, c.fimDe);
        EXPECT_LE(fim, c.fimAte);
        EXPECT_EQ(Paginas(), c.paginas);
        const auto lugar = [](const TracoImpressao* t) {
            return t ? QStringLiteral("p%1 %2").arg(t->pagina).arg(std::lround(t->y)) : QString();
        };
        EXPECT_EQ(lugar(Primeiro("Total Final")), c.total);
        EXPECT_EQ(lugar(Primeiro(c.valores ? "Condições de pagamento" : "IPI (não")), c.primeira);
        // Every page has the company's name and, with lines on it, the headings.
        QStringList cabecalhos = Com("METALURGICA MODELO"), titulos = Com("Desenho");
        EXPECT_EQ(cabecalhos.size(), c.paginas);
        // The headings again at Y 1250 on each continuation page with lines.
        QStringList esperados = {titulos.value(0)};
        for (int p = 2; p <= c.paginas && c.linhas == 100; ++p)
            esperados << QStringLiteral("p%1 T 100 1250 Times New Roman 10 - Desenho").arg(p);
        EXPECT_EQ(titulos, esperados);
        // Without values neither the headings nor the prices nor the payment line.
        for (const char* valor : {"Valor", "Total", "9,00", "18,00", "Condições de pagamento"})
            EXPECT_EQ(Com(QString::fromUtf8(valor)).isEmpty(), !c.valores) << valor;
    }
}

// The header with the company's logo (or a logo that is missing), the bullet of a special
// customer; the sheet of a returning order with the customer's material, no delivery date, a
// long customer order number, freight by the sender.
TEST_F(ImpressaoPedido, CabecalhoEVariantesDoPedido)
{
    const QString logo = m_dir.filePath("logo.png");
    QImage(60, 20, QImage::Format_RGB32).save(logo);
    QDir().mkpath(ctx->ctx.Caminho("Graficos"));
    QImage(8, 8, QImage::Format_RGB32).save(ctx->ctx.Caminho("Graficos/Marcador.gif"), "PNG");
    Sql("UPDATE cademp SET empurllogo = '" + logo + "' WHERE codigo = 1");
    Sql("UPDATE cadcli SET especial = 1 WHERE codicli = 1");
    Pedido12(1,
             {{"praent", QVariant()},
              {"numpedcli", "1234567890123456789012345678901234567890"},
              {"comret", 1},
              {"matpri", 1},
              {"frete", 0},
              {"tf", 0}});
    auto tela = Abre();
    const QStringList t = Imprime(tela);
    EXPECT_EQ(t.mid(0, 3),
              (QStringList{"F 80 100 3000 900", "T 3500 500 Times New Roman 13 - PEDIDO INTERNO    NÚMERO: 12",
                           "F 9500 250 120 120"}));
    EXPECT_TRUE(Com("METALURGICA").isEmpty());
    EXPECT_EQ(Com("CONTROLE"), QStringList{"p1 T 3500 1365 Times New Roman 10 N CONTROLE DE PEDIDO ( X ) COM RETORNO"});
    // No delivery date: the box's text (nothing) and the signature at X 6300 on the same line.
    const TracoImpressao* necessidade = Primeiro("Data necessidade cliente");
    const TracoImpressao* assinatura = Primeiro("Ass.:");
    ASSERT_TRUE(necessidade && assinatura);
    EXPECT_EQ(necessidade->texto, "Data necessidade cliente   ");
    EXPECT_EQ(assinatura->x, 6300);
    EXPECT_EQ(assinatura->y, necessidade->y);
    EXPECT_EQ(Primeiro("Num. Ped. Cli")->texto, "Num. Ped. Cli....: 123456789012345678901234567890  ");
    EXPECT_TRUE(Primeiro("Data emissão")->texto.endsWith("Prazo de entrega: "));
    EXPECT_EQ(Primeiro("Condições")->texto, "Condições de pagamento..: 30 DIAS");
    EXPECT_EQ(Primeiro("Frete")->texto, "Frete..................................: CIF");
    EXPECT_EQ(Primeiro("Matéria prima")->texto, "Matéria prima fornecida...: PELO CLIENTE");
    const TracoImpressao* obs = Primeiro("Observações");
    ASSERT_TRUE(obs);
    EXPECT_TRUE(obs->negrito);
    EXPECT_EQ(obs->texto, "Observações......................: ENTREGAR DE MANHA");
    // A logo that is gone: no picture, the number line all the same.
    QFile::remove(logo);
    EXPECT_EQ(Imprime(tela).mid(0, 2),
              (QStringList{"T 3500 500 Times New Roman 13 - PEDIDO INTERNO    NÚMERO: 12", "F 9500 250 120 120"}));
}

// Installation 42: the first planned day of the order's service orders beside the delivery date,
// the approval box beside the conditions, the payment term and the movement type again.
TEST_F(ImpressaoPedido, Instalacao42)
{
    semente->Parametros({{"Empresa", 42}});
    semente->ParametrosTez({{"CadProAca", 1}}); // the movement type on the form
    EsqueceParametros();
    Pedido12(1);
    const int autoLinha = f->Valor("SELECT auto FROM cadpeditem WHERE nrped = 12").toInt();
    const int os = f->Ordem({{"autopeditem", autoLinha}});
    const QString posto = f->Posto("P-1");
    const int pos = f->Posicao(os, 0, 1);
    f->Sequencia(pos, 1, posto, {{"data", "2024-04-22"}});
    f->Sequencia(pos, 2, posto, {{"data", "2024-04-20"}});
    f->Sequencia(pos, 3, posto, {{"data", QVariant()}});
    auto tela = Abre();
    Imprime(tela);
    EXPECT_EQ(Primeiro("Data emissão")->texto,
              "Data emissão.....: 01/03/2024" + QString(40, ' ') + "Prazo de entrega: 10/05/2024"
                  + "Data de início: 20/04/2024" + QString(24, ' '));
    // The block starts under the total: the box 100 below it, the conditions again from there.
    const TracoImpressao* condicoes = Primeiro("Condições de pagamento");
    ASSERT_TRUE(condicoes && Primeiro("Total Final"));
    const double topo = condicoes->y;
    EXPECT_NEAR(topo, Primeiro("Total Final")->y + 221.5 + 100, 1);
    QStringList caixa;
    for (const TracoImpressao& t : m_tracos)
        if (t.tipo == TracoImpressao::Caixa && t.x == 8500)
            caixa << t.Descricao();
    const QString fundo = QStringLiteral(" 8500 %1 10500 %2").arg(std::lround(topo)).arg(std::lround(topo + 800));
    EXPECT_EQ(caixa, (QStringList{"CC" + fundo, "C" + fundo}));
    const TracoImpressao* liberado = Primeiro("Liberado");
    ASSERT_TRUE(liberado);
    EXPECT_GT(liberado->x, 8520);
    EXPECT_EQ(liberado->y, topo);
    EXPECT_EQ(Primeiro("Data : ")->texto, "Data : ___\\___\\_____");
    EXPECT_EQ(Primeiro("Visto:")->x, 8520);
    EXPECT_EQ(Primeiro("FPI-01")->tamanho, 6);
    EXPECT_EQ(Primeiro("FPI-01")->x, 8500);
    EXPECT_EQ(Primeiro("Condição de Pgto")->texto, "Condição de Pgto..............: 30 DIAS");
    EXPECT_EQ(Primeiro("Movimentação")->texto, "Movimentação...................: COM OS");
    EXPECT_EQ(Primeiro("Movimentação")->tamanho, 10);
}

// The printer choice cancelled prints nothing; asked about values, "No" prints none.
TEST_F(ImpressaoPedido, EscolhaCanceladaEPerguntaDosValores)
{
    Pedido12(2);
    auto tela = Abre();
    EXPECT_EQ(Imprime(tela, false), QStringList{});
    EXPECT_EQ(m_documentos, 0);
    semente->ParametrosTez({{"PedIntImpMosVlr", 1}});
    EsqueceParametros();
    auto outra = Abre();
    outra.Responde("Deseja Mostrar Valores da Impressão?", R::Nao);
    Imprime(outra);
    EXPECT_EQ(outra.Mensagens(), QStringList{"Deseja Mostrar Valores da Impressão?"});
    EXPECT_TRUE(Com("Total Final").isEmpty());
    EXPECT_TRUE(Com("18,00").isEmpty());
    EXPECT_FALSE(Com("D-002").isEmpty());
}

// The same sheet as a real PDF: one A4 page, the texts where the recording put them (20 twips a
// point). VK_CAPTURA=<folder> also leaves a picture of it there.
TEST_F(ImpressaoPedido, FolhaEmPdf)
{
    Pedido12(3);
    m_pdf = m_dir.filePath("pedido.pdf");
    auto tela = Abre();
    Imprime(tela);
    ASSERT_TRUE(QFile::exists(m_pdf));
    const QVector<PalavraPdf> palavras = LePalavrasPdf(m_pdf);
    ASSERT_FALSE(palavras.isEmpty());
    const auto acha = [&](const QString& palavra, int ocorrencia = 0) -> const PalavraPdf* {
        for (const PalavraPdf& p : palavras)
            if (p.texto == palavra && ocorrencia-- == 0)
                return &p;
        return nullptr;
    };
    struct Caso {
        const char* palavra;
        double x; // twips, left edge (right edge for the right-aligned)
        double y; // twips, the line's top
        bool direita;
        int ocorrencia = 0; // the word's n-th place on the page
    };
    // clang-format off
    const Caso casos[] = {
        {"METALURGICA", 0,     288,   false},
        {"CONTROLE",    3500,  1365,  false},
        {"PCP",         5400,  1586,  false},
        {"Gerência",    100,   3821,  false},
        {"Cliente...............:", 100, 5648, false},
        {"Desenho",     100,   6855,  false},
        {"D-003",       100,   7620,  false},
        {"18,00",       10350, 7177,  true},
        {"Total",       100,   12600, false, 1},
        {"54,00",       10350, 12600, true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const PalavraPdf* p = acha(QString::fromUtf8(c.palavra), c.ocorrencia);
        ASSERT_TRUE(p) << c.palavra;
        EXPECT_EQ(p->pagina, 1);
        EXPECT_NEAR((c.direita ? p->xMax : p->xMin) * 20, c.x, 60) << c.palavra;
        EXPECT_NEAR(p->yMin * 20, c.y, 80) << c.palavra;
    }
    EXPECT_EQ(palavras.last().pagina, 1);
    if (!TelaTeste::PastaCaptura().isEmpty())
        QProcess::execute(
            "pdftoppm",
            {"-png", "-r", "80", "-singlefile", m_pdf, QDir(TelaTeste::PastaCaptura()).filePath("FolhaPedidoInterno")});
}

// No print queue: the order's printer choice offers the PDF file, chosen, and its OK prints the
// sheet as "Pedido Interno 12.pdf" in the folder the login picked, opened when the print ends.
TEST_F(ImpressaoPedido, SemImpressoraPedidoEmArquivoPdf)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{}; });
    ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
        nomes.clear();
        return true;
    });
    ImpressoraDosScripts(ctx->ctx).DefineFabrica({});
    const QString pasta = m_dir.filePath("pedidos em pdf");
    ctx->dialogos.pastas.push_back(pasta);
    Pedido12(2);
    auto tela = Abre();
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [](TelaTeste& t) {
        EXPECT_EQ(t.Form<FrmImp>().Impressoras(), QStringList{"Arquivo PDF"});
        EXPECT_EQ(t.Controle<QComboBox>("ComboI").currentText(), "Arquivo PDF");
        EXPECT_EQ(t.Texto("LblSemImpressora"), FrmImp::TextoSemImpressora());
        t.Clica("CmdPastaPdf");
        t.Clica("CmdOK");
        if (t.Aberta())
            t.Tecla("ComboI", Qt::Key_Escape);
    });
    tela.Clica("CmdImprimir");
    EXPECT_EQ(vigia.Aberturas(), 1);
    const QString pdf = QDir(pasta).filePath("Pedido Interno 12.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << QDir(pasta).entryList().join(", ").toStdString();
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_EQ(desktop.abertas.at(0).toLocalFile(), pdf);
    QStringList palavras;
    for (const PalavraPdf& p : LePalavrasPdf(pdf))
        palavras << p.texto;
    const std::string texto = palavras.join(' ').toStdString();
    EXPECT_THAT(texto, ::testing::HasSubstr("METALURGICA MODELO"));
    EXPECT_THAT(texto, ::testing::HasSubstr("D-001"));
    EXPECT_THAT(texto, ::testing::HasSubstr("D-002"));
    EXPECT_THAT(texto, ::testing::HasSubstr("CONTROLE DE PEDIDO"));
    EXPECT_THAT(texto, ::testing::HasSubstr("PC-500"));
    EXPECT_EQ(DestinoPdf::Pasta(ctx->ctx), pasta);
}

} // namespace
