// The position sheets on a real server: the dispatcher's three ways and its stamps, the default
// sheet and its header block, and the plastics sheet, each read back from the PDFs the layouts
// wrote (pdftotext -bbox for the words, zbarimg for the barcodes).
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/telas/Principal.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/tests/LeituraPdf.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/folhas/FrmLoteOS.h"
#include "scheduling/folhas/FrmRelLisAgre.h"
#include "scheduling/folhas/IOrdemServico.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "testkit/ServicosTeste.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testkit::TelaTeste;

namespace {

// What a screen asked of the report launcher.
struct ChamadaRelatorio {
    QString nome, filtro, caption;
    bool modal = false, prompt = false, config = false;
    QVariantList parametros;
};

class RelatorioGravado : public RelatorioScripts {
public:
    explicit RelatorioGravado(QVector<ChamadaRelatorio>& chamadas) : m_chamadas(chamadas) {}
    QObject* Objeto() override { return &m_objeto; }
    void CarregaRelatorio(const QString& NomeArquivo, const QString& Filtro, bool, int) override
    {
        m_chamadas.append({NomeArquivo, Filtro, {}, false, false, false, m_parametros});
    }
    bool Gera(const QString& NomeArquivo, const QString& Filtro, const QString& Caption, const QString&) override
    {
        m_chamadas.append({NomeArquivo, Filtro, Caption, true, true, false, m_parametros});
        return true;
    }
    bool Visualiza(const QString& NomeArquivo, const QString& Filtro, const QString& Caption, bool Modal,
                   bool PromptImpressao, bool ConfigImpressao) override
    {
        m_chamadas.append({NomeArquivo, Filtro, Caption, Modal, PromptImpressao, ConfigImpressao, m_parametros});
        m_parametros.clear();
        return true;
    }
    void AdicionaParametro(const QVariant& Valor) override { m_parametros << Valor; }

private:
    QVector<ChamadaRelatorio>& m_chamadas;
    QVariantList m_parametros;
    QObject m_objeto;
};

class LancadorGravado : public SubstitutoRelatorios {
public:
    std::unique_ptr<RelatorioScripts> CriaRelatorio() override { return std::make_unique<RelatorioGravado>(chamadas); }
    QVector<ChamadaRelatorio> chamadas;
};

QString Executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class FolhasPosicao : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        ctx->ctx.NomeUsuario = QStringLiteral("Operador");
        ImpressoraDosScripts(ctx->ctx).DefineFabrica([this] {
            return ObjetoImpressora::ParaPdf(m_dir.filePath(QStringLiteral("folha-%1.pdf").arg(++m_documentos)));
        });
        ModuloImpressao::DefineListaImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
            nomes = QStringList{QStringLiteral("Laser")};
            return true;
        });
        m_lancador = std::make_shared<LancadorGravado>();
        ctx->ctx.Servicos().Registra<SubstitutoRelatorios>(m_lancador);
        f->Sql("UPDATE cademp SET empnom = 'Metalúrgica Teste', empcid = 'Joinville' WHERE codigo = 1");
        if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 1").isValid()) {
            f->Ordem(); // makes company 1
            f->Sql("UPDATE cademp SET empnom = 'Metalúrgica Teste', empcid = 'Joinville' WHERE codigo = 1");
        }
        m_cliente = f->Valor("SELECT coalesce(max(codicli), 0) + 1 FROM cadcli").toInt();
        f->Insere("cadcli",
                  {{"codicli", m_cliente}, {"nomecli", "CLIENTE ALFA"}, {"fantasia", "ALFA"}, {"cidacli", "Blumenau"}},
                  "codicli");
        // the sheet hooks of earlier tests out of the way
        clsScript scripts(&ctx->ctx);
        for (qint32 id : {2001, 2015, 2018, 2020, 2099, 2100, 2101})
            scripts.SalvaScript(id, QString());
        Parametros({{"imposcrystal", 0}, {"escondetempos", 0}, {"nrlinhaimppos", 2}, {"moshisrncos", 0}});
    }
    void TearDown() override
    {
        ModuloImpressao::DefineListaImpressoras({});
        ModuloImpressao::DefineEnumeracaoImpressoras({});
        ctx->ctx.Servicos().Remove<SubstitutoRelatorios>();
        SuiteProgramacao::TearDown();
    }

    // An order of the test customer with one root position; its Posicao holds its own Auto.
    int Ordem(QVariantMap os = {})
    {
        if (!os.contains("cliente"))
            os.insert("cliente", m_cliente);
        if (!os.contains("data"))
            os.insert("data", "2026-02-10");
        if (!os.contains("dtentr"))
            os.insert("dtentr", "2026-03-20");
        return f->Ordem(os);
    }
    int Posicao(int nrserv, int pai, QVariantMap campos = {}, double quant = 1)
    {
        const int p = f->Posicao(nrserv, pai, quant, campos);
        f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {p});
        return p;
    }
    QString Posto(const QString& codigo, const QString& descricao, bool oculto = false)
    {
        if (f->Valor("SELECT 1 FROM cadposto WHERE codigo = ?", {codigo}).isValid())
            return codigo;
        return f->Posto(codigo, 1, {{"descricao", descricao}, {"ocultarimpos", oculto ? 1 : 0}});
    }
    int Sequencia(int pos, int seq, const QString& posto, QVariantMap campos = {})
    {
        if (!campos.contains("trabalho"))
            campos.insert("trabalho", QString("Trabalho %1").arg(seq));
        if (!campos.contains("data"))
            campos.insert("data", "2026-03-04");
        if (!campos.contains("status"))
            campos.insert("status", "LB");
        return f->Sequencia(pos, seq, posto, campos);
    }
    // Prints the list through the dispatcher with the printer choice confirmed (or cancelled).
    // Prints the list through the dispatcher (or runs acao, a screen's button) with the printer
    // choice confirmed (or cancelled).
    void Imprime(const ListaPosicoes& lista, bool medicao = false, bool somente = false, bool confirma = true,
                 const std::function<void()>& acao = {})
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [confirma](TelaTeste& t) {
            EXPECT_EQ(t.Form().windowTitle(), "Escolha de impressora (Imprimindo Posições)");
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
        if (acao)
            acao();
        else
            ModuloImpressao::ImprimirPosicoes(ctx->ctx, lista, nullptr, medicao, somente);
    }
    ListaPosicoes Lista(std::initializer_list<int> autos, bool semProgramacao = false)
    {
        ListaPosicoes l;
        for (int a : autos)
            AdicionaPosicao(l, a, semProgramacao);
        return l;
    }
    QString Pdf(int n) const { return m_dir.filePath(QStringLiteral("folha-%1.pdf").arg(n)); }
    // The words of a PDF grouped into lines (by page and top), each line's words in order.
    struct Linha {
        int pagina;
        double y;
        QVector<PalavraPdf> palavras;
        QString Texto() const
        {
            QStringList s;
            for (const auto& p : palavras)
                s << p.texto;
            return s.join(' ');
        }
    };
    static QVector<Linha> Linhas(const QString& pdf)
    {
        QVector<Linha> linhas;
        for (const PalavraPdf& p : LePalavrasPdf(pdf)) {
            auto it = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& l) {
                return l.pagina == p.pagina && std::abs(l.y - p.yMin) < 2.5;
            });
            if (it == linhas.end())
                linhas.append({p.pagina, p.yMin, {p}});
            else
                it->palavras.append(p);
        }
        std::sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) {
            return a.pagina != b.pagina ? a.pagina < b.pagina : a.y < b.y;
        });
        for (Linha& l : linhas)
            std::sort(l.palavras.begin(), l.palavras.end(),
                      [](const PalavraPdf& a, const PalavraPdf& b) { return a.xMin < b.xMin; });
        return linhas;
    }
    static QStringList Textos(const QString& pdf)
    {
        QStringList s;
        for (const Linha& l : Linhas(pdf))
            s << l.Texto();
        return s;
    }
    // The first word with that text (page 0 when none).
    static PalavraPdf Palavra(const QString& pdf, const QString& texto, int ocorrencia = 0)
    {
        for (const PalavraPdf& p : LePalavrasPdf(pdf))
            if (p.texto == texto && ocorrencia-- == 0)
                return p;
        return {};
    }
    static int Paginas(const QString& pdf)
    {
        int n = 0;
        for (const PalavraPdf& p : LePalavrasPdf(pdf))
            n = std::max(n, p.pagina);
        return n;
    }
    // The barcodes of a page, decoded; each "CODE-128:<digits>".
    QStringList Codigos(const QString& pdf, int pagina = 1)
    {
        const QString base = m_dir.filePath(QStringLiteral("codigos"));
        Executa(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"),
                 QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-singlefile"),
                 pdf, base});
        QStringList lidos = Executa(QStringLiteral("zbarimg"), {QStringLiteral("-q"), base + QStringLiteral(".png")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lidos.sort();
        return lidos;
    }
    int Contagem(const QString& sql, const QVariantList& valores = {}) { return f->Valor(sql, valores).toInt(); }

    QTemporaryDir m_dir;
    int m_documentos = 0;
    int m_cliente = 0;
    std::shared_ptr<LancadorGravado> m_lancador;
};

// The printer choice cancelled: no sheet, no dimensional report, no stamp, no change-log entry.
TEST_F(FolhasPosicao, EscolhaCanceladaNaoImprimeNemCarimba)
{
    const int os = Ordem();
    const int p = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "DES-1"}});
    Imprime(Lista({p}), true, false, false);
    EXPECT_EQ(m_documentos, 0);
    EXPECT_TRUE(m_lancador->chamadas.isEmpty());
    EXPECT_TRUE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {p}).isNull());
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 0);
    EXPECT_EQ(Contagem("SELECT imprimida FROM cados WHERE nrserv = ?", {os}), 0);
}

// Three sheets of one order: three documents, three change-log entries from the layout and one
// from the stamping, Imprimida 1; a second print stamps the positions again.
TEST_F(FolhasPosicao, TresFolhasQuatroEntradasNoLog)
{
    const QString posto = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    const int a = Posicao(os, raiz, {{"hierarquia", "1.1"}, {"bruta", "A"}});
    const int b = Posicao(os, raiz, {{"hierarquia", "1.2"}, {"bruta", "B"}});
    for (int p : {raiz, a, b})
        Sequencia(p, 10, posto);
    Hoje("2026-03-02 10:00:00");
    Imprime(Lista({b, a, raiz}));
    EXPECT_EQ(m_documentos, 3);
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 4);
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadaltdad d JOIN cadalt a ON a.codigo = d.codalt "
                       "WHERE a.ref = ? AND d.campo = 'Imprimida' AND d.valpos = 'Verdadeiro'",
                       {QString::number(os)}),
              4);
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadaltdad d JOIN cadalt a ON a.codigo = d.codalt "
                       "WHERE a.ref = ? AND d.valant = 'Falso'",
                       {QString::number(os)}),
              1);
    EXPECT_EQ(Contagem("SELECT imprimida FROM cados WHERE nrserv = ?", {os}), 1);
    EXPECT_EQ(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {a}).toDateTime(),
              QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The sheets print in list order.
    EXPECT_THAT(Textos(Pdf(1)).join('\n').toStdString(), HasSubstr("Desenho......: B"));
    EXPECT_THAT(Textos(Pdf(3)).join('\n').toStdString(), HasSubstr("Desenho......: RAIZ"));
    Hoje("2026-03-02 11:30:00");
    Imprime(Lista({a}));
    EXPECT_EQ(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {a}).toDateTime(),
              QDateTime(QDate(2026, 3, 2), QTime(11, 30)));
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 6);
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << ctx->dialogos.Textos().join('\n').toStdString();
}

// The dimensional report alone: only "Rel_Dimensionais", by the aliased table, nothing stamped;
// with the sheets, it comes first.
TEST_F(FolhasPosicao, RelatorioDimensionalSozinhoOuAntes)
{
    const int os = Ordem();
    const int a = Posicao(os, 0, {{"hierarquia", "1"}});
    const int b = Posicao(os, 0, {{"hierarquia", "2"}});
    Imprime(Lista({b, a}), true, true);
    ASSERT_EQ(m_lancador->chamadas.size(), 1);
    const ChamadaRelatorio& c = m_lancador->chamadas.at(0);
    EXPECT_EQ(c.nome, "Rel_Dimensionais");
    EXPECT_EQ(c.filtro, QString("{CadPos_1.Auto} in [%1,%2]").arg(b).arg(a));
    EXPECT_TRUE(c.modal);
    EXPECT_FALSE(c.prompt);
    EXPECT_TRUE(c.config);
    EXPECT_EQ(m_documentos, 0);
    EXPECT_TRUE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {a}).isNull());
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 0);

    Imprime(Lista({a}), true, false);
    EXPECT_EQ(m_lancador->chamadas.size(), 2);
    EXPECT_EQ(m_documentos, 1);
}

// ImpOSCrystal: no printer choice; hook 2099 sees the list and the launcher; Visivel false
// prints and stamps nothing; a changed Descricao prints that template with the list's formula;
// a name reaching outside the templates folder is refused; hook 2101 gets the list text.
TEST_F(FolhasPosicao, ModeloDoGancho2099)
{
    Parametros({{"imposcrystal", 1}});
    const int os = Ordem();
    const int a = Posicao(os, 0, {{"hierarquia", "1"}});
    const int b = Posicao(os, 0, {{"hierarquia", "2"}});
    clsScript s(&ctx->ctx);
    auto semEscolha = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [](TelaTeste& t) { t.Tecla("ComboI", Qt::Key_Escape); });

    s.SalvaScript(IOrdemServico::kGancho2099, "If Filtro.Campo <> \"\" Then Filtro.Visivel = False");
    ModuloImpressao::ImprimirPosicoes(ctx->ctx, Lista({a, b}), nullptr, false, false);
    EXPECT_TRUE(m_lancador->chamadas.isEmpty());
    EXPECT_TRUE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {a}).isNull());

    s.SalvaScript(IOrdemServico::kGancho2099,
                  "Filtro.Descricao = \"OS_\" & Filtro.Descricao : Filtro.Campo = \"1\" : RPT.objectName = \"visto\"");
    s.SalvaScript(IOrdemServico::kGancho2101,
                  "DadosADO.ExecutaComando \"UPDATE cados SET obs = '\" & Filtro(1) & \"'\"");
    ModuloImpressao::ImprimirPosicoes(ctx->ctx, Lista({a, b}), nullptr, false, false);
    ASSERT_EQ(m_lancador->chamadas.size(), 1);
    const ChamadaRelatorio& c = m_lancador->chamadas.at(0);
    EXPECT_EQ(c.nome, "OS_OrdemServico");
    EXPECT_EQ(c.filtro, QString("{CadPos.Auto} in [%1,%2]").arg(a).arg(b));
    EXPECT_EQ(c.parametros, QVariantList{"Operador"});
    EXPECT_TRUE(c.modal && c.config && !c.prompt);
    EXPECT_FALSE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {b}).isNull());
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 1);
    EXPECT_EQ(f->Valor("SELECT obs FROM cados WHERE nrserv = ?", {os}).toString(), QString("%1,%2").arg(a).arg(b));

    f->Sql("UPDATE cadpos SET impressaem = NULL");
    s.SalvaScript(IOrdemServico::kGancho2099, "Filtro.Descricao = \"..\\Util\\Senhas\"");
    ModuloImpressao::ImprimirPosicoes(ctx->ctx, Lista({a}), nullptr, false, false);
    EXPECT_EQ(m_lancador->chamadas.size(), 1);
    EXPECT_THAT(ctx->dialogos.Textos().join('\n').toStdString(), HasSubstr("Nome de relatório inválido"));
    EXPECT_TRUE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {a}).isNull());
    EXPECT_EQ(semEscolha.Aberturas(), 0);
    EXPECT_EQ(m_documentos, 0);
}

// The small queries of the module.
TEST_F(FolhasPosicao, ConsultasDoModulo)
{
    const QString posto = Posto("DOBRA", "Dobradeira");
    const int vazia = Ordem();
    EXPECT_EQ(ModuloImpressao::UltimaPosicaoOS(*db, vazia), 0);
    EXPECT_EQ(ModuloImpressao::ContaPosicoesOS(*db, vazia), 0);
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "PAI-7"}});
    const int filho = Posicao(os, raiz, {{"hierarquia", "1.1"}});
    Posicao(os, raiz, {{"hierarquia", "1.2"}});
    Sequencia(raiz, 20, posto);
    Sequencia(raiz, 10, Posto("SOLDA", "Solda MIG"));
    EXPECT_EQ(ModuloImpressao::ContaPosicoesOS(*db, os), 3);
    EXPECT_EQ(ModuloImpressao::UltimaPosicaoOS(*db, os), filho + 1);
    EXPECT_EQ(ModuloImpressao::ContaPosicoesIrmas(*db, os, raiz), 2);
    EXPECT_EQ(ModuloImpressao::ContaPosicoesIrmas(*db, os, 0), 1);
    EXPECT_EQ(ModuloImpressao::RetornaDesenhoPai(*db, filho), "PAI-7");
    EXPECT_EQ(ModuloImpressao::RetornaDesenhoPai(*db, raiz), "");
    EXPECT_EQ(ModuloImpressao::RetornaProximoPosto(*db, raiz), "SOLDA - Solda MIG");
    EXPECT_EQ(ModuloImpressao::RetornaProximoPosto(*db, 0), "");
    // clang-format off
    const std::pair<double, const char*> tempos[] = {
        {12.5, "012:30"}, {1234.25, "1234:15"}, {0, "000:00"}, {0.0125, "000:01"}, {0.025, "000:02"}, {59.999, "059:00"}};
    // clang-format on
    for (const auto& [minutos, texto] : tempos)
        EXPECT_EQ(ModuloImpressao::MinutosSegundos(minutos), texto) << minutos;
}

// The default sheet: the page header, the order line with its barcode, the table's head in its
// columns, rows alternating sides with their barcodes, the time column, 012:30 and the total,
// the next workstation and the grouping marks.
TEST_F(FolhasPosicao, FolhaPadraoCabecaLadosECodigos)
{
    const QString laser = Posto("LASER", "Corte laser"), dobra = Posto("DOBRA", "Dobradeira");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    Sequencia(raiz, 10, Posto("MONTA", "Montagem"));
    const int p = Posicao(os, raiz, {{"hierarquia", "1.1"}, {"bruta", "CHAPA-9"}});
    const int s1 = Sequencia(p, 10, laser, {{"tempo", 12.5}, {"trabalho", "CORTAR"}});
    const int s2 = Sequencia(p, 20, dobra, {{"tempo", 1221.75}, {"trabalho", "DOBRAR"}});
    const int s3 = Sequencia(p, 30, dobra, {{"tempo", 0}, {"trabalho", "REBARBAR"}});
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {s2, s2, s3});
    Imprime(Lista({p}));
    ASSERT_EQ(m_documentos, 1);
    const QString pdf = Pdf(1);
    const QStringList t = Textos(pdf);
    const std::string tudo = t.join('\n').toStdString();
    EXPECT_THAT(tudo, HasSubstr("Metalúrgica Teste"));
    EXPECT_THAT(tudo, HasSubstr(QString("O.S.: %1").arg(os).toStdString()));
    // the head's columns: column n starts n - 1 characters of Courier New 10 (6 points) from the
    // left edge, and " Prog." one blank after column 1
    Linha cabeca;
    for (const Linha& l : Linhas(pdf))
        if (!l.palavras.isEmpty() && l.palavras.at(0).texto == "Prog.")
            cabeca = l;
    // "Seq." fills its columns up to "Posto"
    ASSERT_EQ(cabeca.Texto(), "Prog. Seq.Posto Descrição Data Seq. Tempo Status");
    const double coluna1 = cabeca.palavras.at(0).xMin - 6;
    const int colunas[] = {9, 22, 52, 57, 74, 81};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(cabeca.palavras.at(i + 1).xMin - coluna1, (colunas[i] - 1) * 6, 1.5) << i;
    // rows: the work text right on the first row (X 6000), left on the second (X 1500); X 0 is
    // 100 twips in from the edge
    EXPECT_NEAR(Palavra(pdf, "CORTAR").xMin * 20, 6100, 30);
    EXPECT_NEAR(Palavra(pdf, "DOBRAR").xMin * 20, 1600, 30);
    EXPECT_NEAR(Palavra(pdf, "REBARBAR").xMin * 20, 6100, 30);
    EXPECT_GT(Palavra(pdf, "Padrão").pagina, 0);
    EXPECT_GT(Palavra(pdf, "Agrupado").pagina, 0);
    EXPECT_TRUE(t.contains(QString("%1 10 LASER Corte laser 04/03 quarta-feira 012:30 LB").arg(s1))) << tudo;
    EXPECT_TRUE(t.contains("Tempo Total Programado: 1234:15")) << tudo;
    EXPECT_TRUE(t.contains("Próximo Posto: MONTA - Montagem"));
    // the order and each sequence as ten digits
    if (QProcess::execute(QStringLiteral("zbarimg"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "zbarimg ausente (zbar-tools)";
    auto codigo = [](qint64 n) { return QString("CODE-128:%1").arg(n, 10, 10, QChar('0')); };
    QStringList esperados{codigo(os), codigo(s1), codigo(s2), codigo(s3)};
    esperados.sort();
    EXPECT_EQ(Codigos(pdf), esperados);
}

// No print queue on the machine: the choice says so and offers only the PDF file, and its OK
// prints. Each sheet is a PDF named after its order and position in the login's folder, written
// by the batch's threads; the folder is opened once the run ends (one sheet: the file itself).
TEST_F(FolhasPosicao, SemImpressoraFolhasEmArquivoPdf)
{
    testkit::DesktopTeste desktop(ctx->ctx);
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{}; });
    ModuloImpressao::DefineEnumeracaoImpressoras([](bool, QStringList& nomes) {
        nomes.clear();
        return true;
    });
    ImpressoraDosScripts(ctx->ctx).DefineFabrica({});
    const QString pasta = m_dir.filePath(QStringLiteral("PDFs do Operador"));
    DestinoPdf::DefinePasta(ctx->ctx, pasta);
    const QString laser = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ-7"}});
    const int p = Posicao(os, raiz, {{"hierarquia", "1.1"}, {"bruta", "CHAPA-9"}});
    Sequencia(raiz, 10, laser);
    Sequencia(p, 10, laser, {{"trabalho", "CORTAR"}});
    auto imprime = [&](const ListaPosicoes& lista) {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [&](TelaTeste& t) {
            EXPECT_EQ(t.Form<FrmImp>().Impressoras(), QStringList{"Arquivo PDF"});
            EXPECT_EQ(t.Controle<QComboBox>("ComboI").currentText(), "Arquivo PDF");
            EXPECT_FALSE(t.Controle<QWidget>("LblSemImpressora").isHidden());
            EXPECT_EQ(t.Texto("LblSemImpressora"), FrmImp::TextoSemImpressora());
            EXPECT_EQ(t.Texto("TxtPastaPdf"), pasta);
            t.Clica("CmdOK");
            if (t.Aberta())
                t.Tecla("ComboI", Qt::Key_Escape);
        });
        ModuloImpressao::ImprimirPosicoes(ctx->ctx, lista, nullptr, false, false);
        EXPECT_EQ(vigia.Aberturas(), 1);
    };
    imprime(Lista({p}));
    const QString folha = QDir(pasta).filePath(QStringLiteral("O.S. %1 - Posição %2.pdf").arg(os).arg(p));
    ASSERT_TRUE(QFileInfo::exists(folha)) << QDir(pasta).entryList().join(", ").toStdString();
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_EQ(desktop.abertas.at(0).toLocalFile(), folha);
    const std::string texto = Textos(folha).join('\n').toStdString();
    EXPECT_THAT(texto, HasSubstr(QString("O.S.: %1").arg(os).toStdString()));
    EXPECT_THAT(texto, HasSubstr("Desenho......: CHAPA-9"));
    EXPECT_THAT(texto, HasSubstr("LASER Corte laser"));
    EXPECT_FALSE(f->Valor("SELECT impressaem FROM cadpos WHERE auto = ?", {p}).isNull());
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), "Arquivo PDF");

    desktop.abertas.clear();
    imprime(Lista({raiz, p}));
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_EQ(desktop.abertas.at(0).toLocalFile(), QFileInfo(pasta).absoluteFilePath());
    EXPECT_THAT(Textos(QDir(pasta).filePath(QStringLiteral("O.S. %1 - Posição %2.pdf").arg(os).arg(raiz)))
                    .join('\n')
                    .toStdString(),
                HasSubstr("Desenho......: RAIZ-7"));
    // The sheet printed again is a new file beside the first.
    EXPECT_THAT(Textos(QDir(pasta).filePath(QStringLiteral("O.S. %1 - Posição %2 (2).pdf").arg(os).arg(p)))
                    .join('\n')
                    .toStdString(),
                HasSubstr("Desenho......: CHAPA-9"));
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << ctx->dialogos.Textos().join('\n').toStdString();
}

// The sheets written on worker threads are the sheets written one by one on this thread: as many
// documents, the same pages, every word at the same place, barcodes included; with hooks 2100 and
// 2018 printing what they read back from the printer (cursor, page, side, a measure) on the sheets.
TEST_F(FolhasPosicao, FolhasEmParaleloIguaisAsSeriais)
{
    const QString laser = Posto("LASER", "Corte laser"), dobra = Posto("DOBRA", "Dobradeira");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    QList<int> posicoes{raiz};
    for (int i = 1; i <= 5; ++i)
        posicoes << Posicao(os, raiz, {{"hierarquia", QString("1.%1").arg(i)}, {"bruta", QString("P-%1").arg(i)}});
    // from 1 to 16 sequences a sheet: the last ones break the page; the long work texts wrap
    for (int i = 0; i < posicoes.size(); ++i)
        for (int s = 1; s <= 3 * i + 1; ++s)
            Sequencia(posicoes[i], 10 * s, s % 2 ? laser : dobra,
                      {{"tempo", 1.25 * s},
                       {"trabalho",
                        QString("Operação %1 da peça %2: %3").arg(s).arg(i).arg(QString("medir e ").repeated(s))}});
    ListaPosicoes lista;
    for (int p : posicoes)
        AdicionaPosicao(lista, p);

    const auto documento = [this](int n) {
        QStringList r;
        for (const PalavraPdf& w : LePalavrasPdf(Pdf(n)))
            r << QString("%1 %2 %3 %4").arg(w.pagina).arg(w.xMin).arg(w.yMin).arg(w.texto);
        return r;
    };
    struct Caso {
        const char* nome;
        QMap<int, QString> ganchos;
        QString marca; // a word every sheet has
    };
    // clang-format off
    const QVector<Caso> casos = {
        {"sem ganchos", {}, "Operação"},
        {"2100 e 2018", {{2100, "Printer.Print \"ANTES \" & Posicao.Auto & \" Y \" & Printer.CurrentY & \" P \" & Printer.Page"
                                " & \" W \" & Printer.TextWidth(\"Peça\")"},
                         {2018, "Printer.Print \"LIDO Y \" & Printer.CurrentY & \" P \" & Printer.Page"
                                " & \" L \" & objAlinha.Visivel & \" X \" & Printer.CurrentX"}}, "LIDO"},
    };
    // clang-format on
    clsScript scripts(&ctx->ctx);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (auto it = c.ganchos.cbegin(); it != c.ganchos.cend(); ++it)
            scripts.SalvaScript(it.key(), it.value());
        QVector<QStringList> serial;
        for (int escritores : {0, 3}) {
            LoteDocumentosPdf::DefineEscritores(escritores);
            const int antes = m_documentos;
            Imprime(lista);
            ASSERT_EQ(m_documentos - antes, posicoes.size());
            for (int i = 0; i < posicoes.size(); ++i) {
                const QStringList d = documento(antes + 1 + i);
                if (escritores == 0) {
                    EXPECT_TRUE(d.join('\n').contains(c.marca)) << i;
                    serial << d;
                } else
                    EXPECT_EQ(d, serial.at(i)) << "sheet " << i;
            }
        }
        EXPECT_EQ(Paginas(Pdf(m_documentos)), 2) << "the last sheet breaks its page";
        for (auto it = c.ganchos.cbegin(); it != c.ganchos.cend(); ++it)
            scripts.SalvaScript(it.key(), QString());
    }
    LoteDocumentosPdf::DefineEscritores(-1);
    if (QProcess::execute(QStringLiteral("zbarimg"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "zbarimg ausente (zbar-tools)";
    const int n = static_cast<int>(posicoes.size());
    for (int pagina : {1, 2})
        EXPECT_EQ(Codigos(Pdf(m_documentos), pagina), Codigos(Pdf(m_documentos - n), pagina)) << pagina;
}

// The rows the sheets of an order share (the order's with its customer, the company's, the
// parent's drawing, sibling count and next workstation, the material's) are read once a run; a
// hook that changes them is seen by every sheet after it, as when each sheet read them: 2100
// before each sheet, 2101 after each, 2018 inside each (a page break inside the sheet prints the
// company the hook wrote). The same sheets with a hook that changes nothing match those without.
TEST_F(FolhasPosicao, GanchosQueMudamOsDadosDasFolhas)
{
    const QString laser = Posto("LASER", "Corte laser"), dobra = Posto("DOBRA", "Dobradeira");
    f->Insere("cadpro",
              {{"codigo", "CH-7"}, {"descricao", "CHAPA 3MM 1000X2000"}, {"descabrev", " 1000X2000"}, {"formato", 0}},
              "codigo");
    const int os = Ordem({{"interno", "CONJ-0"}});
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    Sequencia(raiz, 10, laser);
    QList<int> posicoes;
    for (int i = 1; i <= 3; ++i) {
        posicoes << Posicao(os, raiz,
                            {{"hierarquia", QString("1.%1").arg(i)},
                             {"bruta", QString("P-%1").arg(i)},
                             {"mp", "CH-7"},
                             {"chapaw", 100},
                             {"chapah", 200}});
        // the last sheet breaks its page
        for (int s = 1; s <= (i == 3 ? 20 : 2); ++s)
            Sequencia(posicoes.last(), 10 * s, laser, {{"trabalho", QString("Operação %1").arg(s)}});
    }
    ListaPosicoes lista;
    for (int p : posicoes)
        AdicionaPosicao(lista, p);
    const auto restaura = [&] {
        f->Sql("UPDATE cados SET interno = 'CONJ-0' WHERE nrserv = ?", {os});
        f->Sql("UPDATE cadcli SET nomecli = 'CLIENTE ALFA' WHERE codicli = ?", {m_cliente});
        f->Sql("UPDATE cademp SET empnom = 'Metalúrgica Teste' WHERE codigo = 1");
        f->Sql("UPDATE cadpos SET bruta = 'RAIZ' WHERE auto = ?", {raiz});
        f->Sql("UPDATE cadpro SET descricao = 'CHAPA 3MM 1000X2000' WHERE codigo = 'CH-7'");
        f->Sql("UPDATE cadseq SET posto = ? WHERE posicao = ?", {laser, raiz});
        f->Sql("DELETE FROM cadpos WHERE pai = ? AND hierarquia = 'NOVA'", {raiz});
    };
    // What the hook writes, marked with the position it runs for: every row the sheets share.
    const QString muda =
        QString(
            "DadosADO.ExecutaComando \"UPDATE cados SET interno = 'CONJ-\" & Posicao.Auto & \"' WHERE nrserv = %1\"\n"
            "DadosADO.ExecutaComando \"UPDATE cadcli SET nomecli = 'CLIENTE \" & Posicao.Auto & \"' WHERE codicli = "
            "%2\"\n"
            "DadosADO.ExecutaComando \"UPDATE cademp SET empnom = 'Empresa \" & Posicao.Auto & \"' WHERE codigo = 1\"\n"
            "DadosADO.ExecutaComando \"UPDATE cadpos SET bruta = 'PAI-\" & Posicao.Auto & \"' WHERE auto = %3\"\n"
            "DadosADO.ExecutaComando \"UPDATE cadpro SET descricao = 'CHAPA \" & Posicao.Auto & \" 1000X2000'"
            " WHERE codigo = 'CH-7'\"\n"
            "DadosADO.ExecutaComando \"UPDATE cadseq SET posto = '%4' WHERE posicao = %3\"\n"
            "DadosADO.ExecutaComando \"INSERT INTO cadpos (nrserv, pai, hierarquia) VALUES (%1, %3, 'NOVA')\"\n")
            .arg(os)
            .arg(m_cliente)
            .arg(raiz)
            .arg(dobra);
    // The lines a sheet shows when the last hook ran for position a (0: none ran yet).
    // (i: the sheet; novas: the positions the hook has added so far)
    const auto esperado = [&](int a, int i, int novas) {
        const QString contagens = QString("Pos.: /%1").arg(4 + novas) + "\n",
                      irmas = QString("Hierarquia: 1.%1/%2").arg(i + 1).arg(3 + novas);
        if (a == 0)
            return QStringList{"Metalúrgica Teste",
                               "Cliente......: CLIENTE ALFA",
                               "Desenho Final: CONJ-0",
                               "Desenho Pai..: RAIZ " + contagens,
                               irmas,
                               "CH-7 - CHAPA 3MM\n",
                               "Próximo Posto: LASER - Corte laser"};
        const QString n = QString::number(a);
        return QStringList{"Empresa " + n,
                           "Cliente......: CLIENTE " + n,
                           "Desenho Final: CONJ-" + n,
                           "Desenho Pai..: PAI-" + n + " " + contagens,
                           irmas,
                           "CH-7 - CHAPA " + n + "\n",
                           "Próximo Posto: DOBRA - Dobradeira"};
    };
    clsScript scripts(&ctx->ctx);
    for (int escritores : {0, 3}) {
        LoteDocumentosPdf::DefineEscritores(escritores);
        for (int gancho : {2100, 2101, 2018}) {
            SCOPED_TRACE(QString("gancho %1, %2 escritores").arg(gancho).arg(escritores).toStdString());
            restaura();
            scripts.SalvaScript(gancho, muda);
            const int antes = m_documentos;
            Imprime(lista);
            scripts.SalvaScript(gancho, QString());
            ASSERT_EQ(m_documentos - antes, 3);
            for (int i = 0; i < 3; ++i) {
                // 2100 runs before the sheet it is for, the others after (2018 inside it)
                const int a = gancho == 2100 ? posicoes[i] : (i == 0 ? 0 : posicoes[i - 1]);
                // the hook adds a position each time it runs (2018: once a sequence, two a sheet)
                const int novas = gancho == 2100 ? i + 1 : gancho == 2101 ? i : 2 * i;
                const QString tudo = Textos(Pdf(antes + 1 + i)).join('\n');
                QStringList linhas = esperado(a, i, novas);
                // the next workstation is read after the sheet's sequences, 2018 having run there
                if (gancho == 2018)
                    linhas.last() = "Próximo Posto: DOBRA - Dobradeira";
                for (const QString& linha : linhas)
                    EXPECT_TRUE(tudo.contains(linha)) << "sheet " << i << ": " << qPrintable(linha) << "\n"
                                                      << qPrintable(tudo);
            }
            if (gancho == 2018) {
                // the second page of the last sheet: its head after the hook ran there
                const QVector<Linha> linhas = Linhas(Pdf(antes + 3));
                const bool achou = std::any_of(linhas.cbegin(), linhas.cend(), [&](const Linha& l) {
                    return l.pagina == 2 && l.Texto() == QString("Empresa %1").arg(posicoes[2]);
                });
                EXPECT_TRUE(achou) << "Empresa " << posicoes[2] << " on page 2";
            }
        }
    }
    // A hook that changes nothing: the sheets read every row again and come out the same.
    restaura();
    LoteDocumentosPdf::DefineEscritores(0);
    const auto documentos = [this](int primeiro) {
        QVector<QStringList> r;
        for (int i = 0; i < 3; ++i) {
            QStringList d;
            for (const PalavraPdf& w : LePalavrasPdf(Pdf(primeiro + i)))
                if (!w.texto.contains(':') || w.texto.size() != 5) // the clock's "hh:mm"
                    d << QString("%1 %2 %3 %4").arg(w.pagina).arg(w.xMin).arg(w.yMin).arg(w.texto);
            r << d;
        }
        return r;
    };
    int antes = m_documentos;
    Imprime(lista);
    const QVector<QStringList> semGancho = documentos(antes + 1);
    scripts.SalvaScript(2101, "x = 1");
    antes = m_documentos;
    Imprime(lista);
    scripts.SalvaScript(2101, QString());
    EXPECT_EQ(documentos(antes + 1), semGancho);
    LoteDocumentosPdf::DefineEscritores(-1);
    restaura();
}

// A sheet whose PDF cannot be written (its folder does not exist) is told once, with its path, at
// the end of the run; the other sheets are written. Drawn on this thread and on writer threads.
TEST_F(FolhasPosicao, FolhaQueNaoGravaAvisadaNoFim)
{
    const QString laser = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    QList<int> posicoes;
    for (int i = 1; i <= 3; ++i) {
        posicoes << Posicao(os, raiz, {{"hierarquia", QString("1.%1").arg(i)}});
        Sequencia(posicoes.last(), 10, laser);
    }
    ListaPosicoes lista;
    for (int p : posicoes)
        AdicionaPosicao(lista, p);
    const QString perdido = m_dir.filePath("nao-existe/folha.pdf");
    for (int escritores : {0, 3}) {
        SCOPED_TRACE(escritores);
        LoteDocumentosPdf::DefineEscritores(escritores);
        int n = 0;
        ImpressoraDosScripts(ctx->ctx).DefineFabrica([&] {
            ++n;
            return ObjetoImpressora::ParaPdf(n == 2 ? perdido : m_dir.filePath(QString("lote-%1.pdf").arg(n)));
        });
        ctx->dialogos.Limpa();
        Imprime(lista);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(ctx->dialogos.Textos(),
                  QStringList{"Não foi possível gravar o arquivo PDF da folha:\n" + QDir::toNativeSeparators(perdido)
                              + "\nVerifique se a pasta existe e se há permissão de gravação e espaço em disco."});
        for (int i : {1, 3})
            EXPECT_FALSE(Textos(m_dir.filePath(QString("lote-%1.pdf").arg(i))).isEmpty()) << i;
        EXPECT_EQ(Contagem("SELECT count(*) FROM cadpos WHERE nrserv = ? AND impressaem IS NOT NULL", {os}), 3);
    }
    LoteDocumentosPdf::DefineEscritores(-1);
}

// Times hidden by EscondeTempos and turned back on by hook 2020; the tick-box column; the
// bottom margin of hook 2020 breaking the page with the head again; NrLinhaImpPos 0.
TEST_F(FolhasPosicao, TemposCaixaDeMarcaQuebraDePagina)
{
    const QString laser = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int p = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "LONGA"}});
    for (int i = 1; i <= 24; ++i)
        Sequencia(p, i * 10, laser, {{"tempo", 1}});
    Parametros({{"escondetempos", 1}});
    Imprime(Lista({p}));
    QStringList t = Textos(Pdf(1));
    EXPECT_FALSE(t.join('\n').contains("Tempo")) << t.join('\n').toStdString();
    EXPECT_EQ(Paginas(Pdf(1)), 2);

    clsScript(&ctx->ctx).SalvaScript(IOrdemServico::kGancho2020,
                                     "Resposta.Campo = \"0\" : Resposta.Visivel = True : Resposta.Descricao = \"9000\" "
                                     ": Resposta.Text = \"Conferir medidas\"");
    Imprime(Lista({p}));
    const QString pdf = Pdf(2);
    t = Textos(pdf);
    EXPECT_TRUE(t.join('\n').contains("Tempo Total Programado: 024:00")) << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains("Conferir medidas"));
    EXPECT_EQ(Palavra(pdf, "Status").pagina, 0);
    // a larger margin: more pages, each with the page header and the head
    const int paginas = Paginas(pdf);
    EXPECT_GT(paginas, 2);
    for (int pg = 1; pg <= paginas; ++pg) {
        int cabecas = 0, executado = 0;
        for (const PalavraPdf& w : LePalavrasPdf(pdf))
            if (w.pagina == pg) {
                cabecas += w.texto == "Prog.";
                executado += w.texto == "Executado";
            }
        EXPECT_EQ(cabecas, 1) << pg;
        EXPECT_EQ(executado, 1) << pg;
    }
    // NrLinhaImpPos 0: the first row right under the head
    clsScript(&ctx->ctx).SalvaScript(IOrdemServico::kGancho2020, QString());
    auto distancia = [](const QString& arquivo) {
        const PalavraPdf cabeca = Palavra(arquivo, "Prog.");
        for (const Linha& l : Linhas(arquivo))
            if (l.pagina == cabeca.pagina && l.y > cabeca.yMin + 1)
                return l.y - cabeca.yMin;
        return 0.0;
    };
    Parametros({{"escondetempos", 0}, {"nrlinhaimppos", 0}});
    Imprime(Lista({p}));
    Parametros({{"nrlinhaimppos", 2}});
    Imprime(Lista({p}));
    const double sem = distancia(Pdf(3)), com = distancia(Pdf(4));
    EXPECT_NEAR(sem, 11.3, 1.0);       // one Courier New 10 line
    EXPECT_NEAR(com - sem, 11.3, 1.0); // G: two half heights of "I"
}

// A position whose workstations are all hidden from the sheet prints its header block only; the
// non-conformity history shows the last five requests of the drawing.
TEST_F(FolhasPosicao, PostosOcultosEHistoricoRNC)
{
    const QString oculto = Posto("OCULTO", "Posto oculto", true);
    const int os = Ordem();
    const int raiz = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "RAIZ"}});
    Sequencia(raiz, 10, Posto("MONTA", "Montagem"));
    const int p = Posicao(os, raiz, {{"hierarquia", "1.1"}, {"bruta", "ESCONDIDA"}});
    Sequencia(p, 10, oculto);
    Imprime(Lista({p}));
    QStringList t = Textos(Pdf(1));
    EXPECT_TRUE(t.join('\n').contains("Desenho......: ESCONDIDA"));
    EXPECT_FALSE(t.join('\n').contains("Prog."));
    EXPECT_FALSE(t.join('\n').contains("Próximo Posto"));

    // six requests on earlier orders of the same drawing; the newest five print
    const QString visivel = Posto("SOLDA", "Solda");
    for (int i = 0; i < 6; ++i) {
        const int antiga = Ordem();
        const int pa = Posicao(antiga, 0, {{"hierarquia", "1"}, {"bruta", "REPETIDA"}});
        const int sa = Sequencia(pa, 10, visivel);
        f->Insere("cadsolrnc",
                  {{"programa", sa},
                   {"situacao", 2},
                   {"nrservrnc", antiga},
                   {"data", "2026-01-15"},
                   {"problema", QString("Trinca %1").arg(i)},
                   {"diagnostico", "Solda fria"},
                   {"corretiva", "Refazer o cordão"}});
    }
    const int outra = Ordem();
    const int po = Posicao(outra, 0, {{"hierarquia", "1"}, {"bruta", "REPETIDA"}});
    Sequencia(po, 10, visivel);
    Parametros({{"moshisrncos", 1}, {"naoimphistrncosnormal", 0}});
    Imprime(Lista({po}));
    t = Textos(Pdf(2));
    const QString tudo = t.join('\n');
    EXPECT_TRUE(t.contains("RNCs")) << tudo.toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tudo.contains(QString("Trinca %1").arg(i)), i >= 1) << i;
    EXPECT_EQ(tudo.count("Refazer o cordão"), 5);
    // a normal order with NaoImpHistRNCOSNormal prints no history
    Parametros({{"naoimphistrncosnormal", 1}});
    Imprime(Lista({po}));
    EXPECT_FALSE(Textos(Pdf(3)).contains("RNCs"));
}

// The header block line by line: customer and dates, final drawing, parent drawing, place in
// the tree, sheet dimensions and quantity, order, weight, observation, quantity, the material
// line by the material settings, the child cells; without scheduling the position barcode.
TEST_F(FolhasPosicao, BlocoDeCabecalhoDaPosicao)
{
    f->Insere("cadpro",
              {{"codigo", "CH-2"},
               {"descricao", "CHAPA ACO 1020 #2,00 1200X3000"},
               {"descabrev", " 1200X3000"},
               {"formato", 0}},
              "codigo");
    f->Insere("cadpro", {{"codigo", "100"}, {"descricao", "MATERIAL PADRAO"}, {"descabrev", ""}, {"formato", 1}},
              "codigo");
    const int os = Ordem({{"interno", "CONJ-1"},
                          {"revisao", "B"},
                          {"orcamento", 77},
                          {"ordem", "PC-55"},
                          {"obs", "Entregar com certificado"}});
    const int raiz = Posicao(
        os, 0, {{"hierarquia", "1"}, {"bruta", "CONJ-1"}, {"descricao", "CONJUNTO SOLDADO"}, {"acabada", 1}});
    const int p = Posicao(os, raiz,
                          {{"hierarquia", "1.1"},
                           {"bruta", "CHAPA-9"},
                           {"revisao", "C"},
                           {"descricao", "FLANGE"},
                           {"acabada", 2},
                           {"mp", "CH-2"},
                           {"espessura", 2},
                           {"chapaw", 300},
                           {"chapah", 400},
                           {"quantchapa", 0.5},
                           {"retalho", 1},
                           {"valor", 1.25},
                           {"unidade", "PC"},
                           {"observacao", "Sem rebarba"},
                           {"mpforcliente", 1}},
                          4);
    Posicao(os, p, {{"hierarquia", "1.1.1"}});
    Posicao(os, p, {{"hierarquia", "1.1.2"}});
    const int raiz2 = Posicao(
        os, 0, {{"hierarquia", "2"}, {"bruta", "AVULSA"}, {"mp", "100"}, {"valor", 0}, {"observacao", "Peça avulsa"}});
    Imprime(Lista({p}));
    QStringList t = Textos(Pdf(1));
    std::string tudo = t.join('\n').toStdString();
    EXPECT_TRUE(t.contains("Cliente......: CLIENTE ALFA")) << tudo;
    EXPECT_TRUE(t.contains("Data O.S.....: 10/02/2026 Data Entrega: 20/03/2026")) << tudo;
    EXPECT_TRUE(t.contains("Desenho Final: CONJ-1 [ B ] - CONJUNTO SOLDADO")) << tudo;
    EXPECT_TRUE(t.contains("SEQUÊNCIA DE OPERAÇÕES"));
    EXPECT_TRUE(t.contains("Desenho Pai..: CONJ-1 Pos.: 2/5")) << tudo;
    // without the integration the sheet's size follows on the same line, without a label
    EXPECT_TRUE(t.contains("Desenho......: CHAPA-9 [ C ] Hierarquia: 1.1/1#2X300X400")) << tudo;
    EXPECT_TRUE(t.contains("Nr. Orçamento: 77 Qtd. CH.: 0,5")) << tudo;
    EXPECT_TRUE(t.contains("Pedido.......: PC-55 Retalho : Usar Retalho")) << tudo;
    EXPECT_TRUE(t.contains("Peso MP(KG): 5,000")) << tudo;
    EXPECT_TRUE(t.contains("Observação...: Sem rebarba")) << tudo;
    EXPECT_TRUE(t.contains("Peça.........: FLANGE"));
    EXPECT_TRUE(t.contains("Quant........: 4 PC")) << tudo;
    // a sheet with both sizes: the description without its size; supplied by the customer
    EXPECT_TRUE(t.contains("Matéria Prima: CH-2 - CHAPA ACO 1020 #2,00 [ Fornecida pelo Cliente ]")) << tudo;
    EXPECT_TRUE(t.contains("Espessura....: 2"));
    EXPECT_TRUE(t.contains("Itens:"));
    // the child cells, labelled by the last part of their paths, under "Itens:"
    const PalavraPdf itens = Palavra(Pdf(1), "Itens:");
    QStringList rotulos;
    for (const PalavraPdf& w : LePalavrasPdf(Pdf(1)))
        if (w.yMin > itens.yMax && w.yMin < itens.yMax + 20)
            rotulos << w.texto;
    EXPECT_EQ(rotulos, (QStringList{"1", "2"}));

    // a root: no parent drawing, its siblings are the order's roots; the standard material
    // without its description; Valor 0: no weight, the line left open for the observation
    Parametros({{"mppadrao", "100"}, {"mostramppadrao", 0}});
    Imprime(Lista({raiz2}));
    t = Textos(Pdf(2));
    tudo = t.join('\n').toStdString();
    EXPECT_THAT(tudo, ::testing::Not(HasSubstr("Desenho Pai")));
    EXPECT_TRUE(t.contains("Pos.: /5")) << tudo;
    EXPECT_TRUE(t.contains("Desenho......: AVULSA Hierarquia: 2/2")) << tudo;
    EXPECT_TRUE(t.contains("Matéria Prima: 100 -")) << tudo;
    EXPECT_THAT(tudo, ::testing::Not(HasSubstr("Peso")));
    EXPECT_FALSE(t.join('\n').contains("Itens:"));
    Parametros({{"mostramppadrao", 1}, {"ocultardtentregaimpos", 1}});
    f->Sql("UPDATE cadpos SET chapaw = 0 WHERE auto = ?", {p});
    Imprime(Lista({raiz2, p}));
    tudo = Textos(Pdf(3)).join('\n').toStdString();
    EXPECT_THAT(tudo, HasSubstr("Matéria Prima: 100 - MATERIAL PADRAO"));
    EXPECT_THAT(tudo, ::testing::Not(HasSubstr("Entrega")));
    // a sheet with a size of 0: the whole description
    EXPECT_THAT(Textos(Pdf(4)).join('\n').toStdString(),
                HasSubstr("Matéria Prima: CH-2 - CHAPA ACO 1020 #2,00 1200X3000 [ Fornecida pelo Cliente ]"));
}

// The settings and hooks that change the sheet, one print each from the defaults: the material's
// full description (DesMPOS, installations 27 and 42), the internal order and its line
// (NrPedIntOS), the customer's fantasy name (CliNmFan), the integrated product's labelled sizes
// (IntegradoQuarlenII, a sheet and a profile), hook 2100 before each sheet, hook 2018 in place of
// each operation's work text, hook 2015 only with OSImprimirListaMat.
TEST_F(FolhasPosicao, ParametrosEGanchosDaFolha)
{
    f->Insere("cadpro",
              {{"codigo", "CH-9"},
               {"descricao", "CHAPA ACO 1020 #2,00 1200X3000"},
               {"descabrev", " 1200X3000"},
               {"formato", 0}},
              "codigo");
    f->Insere("cadpro", {{"codigo", "PF-9"}, {"descricao", "TUBO 1 POL"}, {"descabrev", ""}, {"formato", 1}}, "codigo");
    const QString laser = Posto("LASER", "Corte laser");
    const int os = Ordem({{"ordem", "PC-55"}});
    const int pedido = f->Valor("SELECT coalesce(max(nrped), 900) + 1 FROM cadped").toInt();
    f->Sql("INSERT INTO cadped (nrped) OVERRIDING SYSTEM VALUE VALUES (?)", {pedido});
    f->Sql("INSERT INTO cadpeditem (nrped, item, nrserv) VALUES (?, 3, ?)", {pedido, os});
    const int chapa = Posicao(
        os, 0,
        {{"hierarquia", "1"}, {"bruta", "FLANGE"}, {"mp", "CH-9"}, {"espessura", 2}, {"chapaw", 300}, {"chapah", 400}});
    const int perfil = Posicao(os, 0, {{"hierarquia", "2"}, {"bruta", "EIXO"}, {"mp", "PF-9"}, {"comprimento", 600}});
    for (int p : {chapa, perfil}) {
        Sequencia(p, 10, laser, {{"trabalho", "CORTAR"}});
        Sequencia(p, 20, laser, {{"trabalho", "FURAR"}});
    }
    const QString nrPed = QString::number(pedido), autoChapa = QString::number(chapa);

    struct Caso {
        const char* nome;
        QVariantMap tez;            // CadParTez columns for this print
        int empresa;                // installation code
        bool integrado;             // IntegradoQuarlenII
        QMap<int, QString> ganchos; // hook scripts for this print
        bool perfil;                // print the profile's sheet (else the sheet metal's)
        QStringList tem, naoTem;    // lines of the sheet ("%P" the order, "%A" the position)
    };
    const QString sem = "Matéria Prima: CH-9 - CHAPA ACO 1020 #2,00";
    const QString inteira = sem + " 1200X3000";
    // clang-format off
    const QVector<Caso> casos = {
        {"padrão",     {}, 0, false, {}, false,
         {sem, "Pedido.......: PC-55", "Cliente......: CLIENTE ALFA"}, {inteira, "Cliente......: ALFA", "Dim. CH."}},
        {"DesMPOS",    {{"desmpos", 1}}, 0, false, {}, false, {inteira}, {}},
        {"27",         {}, 27, false, {}, false, {inteira}, {}},
        {"42",         {}, 42, false, {}, false, {inteira}, {}},
        {"NrPedIntOS", {{"nrpedintos", 1}}, 0, false, {}, false, {"Pedido.......: %P - Item: 3"}, {"PC-55"}},
        {"CliNmFan",   {{"clinmfan", 1}}, 0, false, {}, false, {"Cliente......: ALFA"}, {"CLIENTE ALFA"}},
        {"integrado, chapa",  {}, 0, true, {}, false, {"Dim. CH.: #2X300X400", "Qtd. CH.:"}, {}},
        {"integrado, perfil", {}, 0, true, {}, true, {"Perf. Comp.: 600", "Qtd. Perf.:"}, {"Dim. CH."}},
        {"2100", {}, 0, false, {{2100, "Printer.Print \"ANTES \" & Posicao.Auto"}}, false, {"ANTES %A"}, {}},
        {"2018", {}, 0, false, {{2018, "Printer.Print \"OPERACAO DO GANCHO\""}}, false,
         {"OPERACAO DO GANCHO"}, {"CORTAR", "FURAR"}},
        {"2015 sem OSImprimirListaMat", {}, 0, false,
         {{2015, "Funcoes.GetPrinter.Print \"LISTA \" & objPar(\"Posicao\")"}}, false, {}, {"LISTA"}},
        {"2015", {{"osimprimirlistamat", 1}}, 0, false,
         {{2015, "Funcoes.GetPrinter.Print \"LISTA \" & objPar(\"Posicao\")"}}, false, {"LISTA %A"}, {}},
    };
    // clang-format on
    clsScript scripts(&ctx->ctx);
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Parametros(c.tez);
        f->Sql("UPDATE cadpar SET empresa = ?", {c.empresa});
        EsqueceParametros();
        ctx->ctx.IntegradoQuarlenII = c.integrado;
        for (auto it = c.ganchos.cbegin(); it != c.ganchos.cend(); ++it)
            scripts.SalvaScript(it.key(), it.value());

        Imprime(Lista({c.perfil ? perfil : chapa}));
        const QStringList t = Textos(Pdf(++n));
        const QString tudo = t.join('\n');
        for (QString linha : c.tem) {
            linha.replace("%P", nrPed).replace("%A", c.perfil ? QString::number(perfil) : autoChapa);
            EXPECT_TRUE(tudo.contains(linha)) << qPrintable(linha) << "\n" << qPrintable(tudo);
        }
        for (const QString& texto : c.naoTem)
            EXPECT_FALSE(tudo.contains(texto)) << qPrintable(texto) << "\n" << qPrintable(tudo);

        for (auto it = c.tez.cbegin(); it != c.tez.cend(); ++it)
            Parametros({{it.key(), 0}});
        for (auto it = c.ganchos.cbegin(); it != c.ganchos.cend(); ++it)
            scripts.SalvaScript(it.key(), QString());
    }
    f->Sql("UPDATE cadpar SET empresa = 0");
    EsqueceParametros();
    ctx->ctx.IntegradoQuarlenII = false;
}

// An order kept without scheduling: the position barcode "99" + ten digits instead of the
// table, and with ApontEsp the order's observation in large type.
TEST_F(FolhasPosicao, SemProgramacaoCodigoDaPosicao)
{
    const int os = Ordem({{"obs", "Apontar direto"}});
    const int p = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "DIRETA"}});
    Sequencia(p, 10, Posto("LASER", "Corte laser"));
    Parametros({{"apontesp", 1}});
    Imprime(Lista({p}, true));
    const QString pdf = Pdf(1);
    const QStringList t = Textos(pdf);
    EXPECT_TRUE(t.contains("Posição")) << t.join('\n').toStdString();
    EXPECT_FALSE(t.join('\n').contains("Prog."));
    const PalavraPdf obs = Palavra(pdf, "Apontar");
    EXPECT_NEAR(obs.yMax - obs.yMin, 24 * 1.15, 4);
    EXPECT_NEAR(obs.xMin * 20, 300, 30);
    if (QProcess::execute(QStringLiteral("zbarimg"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "zbarimg ausente (zbar-tools)";
    EXPECT_EQ(Codigos(pdf),
              (QStringList{QString("CODE-128:%1").arg(os, 10, 10, QChar('0')),
                           QString("CODE-128:99%1").arg(p, 10, 10, QChar('0'))}));
}

// The plastics sheet: the whole list in one document, a page per position; a missing position
// neither prints nor breaks a page; grouped sequences print once; hook 2001 draws its grid in the
// template area beside each row's barcode.
TEST_F(FolhasPosicao, FolhaPlasticos)
{
    ctx->ctx.TipoProducaoAtiva = 1;
    const QString injetora = Posto("INJ", "Injetora 250t"), embala = Posto("EMB", "Embalagem");
    f->Insere("cadpro", {{"codigo", "PP-1"}, {"descricao", "POLIPROPILENO NATURAL"}, {"descabrev", ""}, {"formato", 3}},
              "codigo");
    const int os = Ordem({{"ordem", "PED-9"}});
    const int pedido = f->Valor("SELECT coalesce(max(nrped), 900) + 1 FROM cadped").toInt();
    f->Sql("INSERT INTO cadped (nrped) OVERRIDING SYSTEM VALUE VALUES (?)", {pedido});
    f->Sql("INSERT INTO cadpeditem (nrped, item, nrserv, qtdped, umped) VALUES (?, 1, ?, 5000, 'PC')", {pedido, os});
    QList<int> posicoes;
    for (int i = 1; i <= 3; ++i) {
        const int p = Posicao(os, 0,
                              {{"hierarquia", QString::number(i)},
                               {"bruta", QString("TAMPA-%1").arg(i)},
                               {"descricao", "TAMPA 38MM"},
                               {"mp", "PP-1"},
                               {"largura", 38},
                               {"comprimento", 12},
                               {"espessura", 1.5},
                               {"valor", 0.002},
                               {"unidade", "PC"}},
                              1000);
        posicoes << p;
        const int s1 = Sequencia(p, 10, injetora, {{"trabalho", "INJETAR"}});
        const int s2 = Sequencia(p, 20, embala, {{"trabalho", "EMBALAR"}});
        const int s3 = Sequencia(p, 30, embala, {{"trabalho", "CONFERIR"}});
        f->Sql("UPDATE cadseq SET autoseq = ? WHERE auto IN (?, ?)", {s2, s2, s3});
        Q_UNUSED(s1);
    }
    clsScript(&ctx->ctx).SalvaScript(
        IOrdemServico::kGancho2001,
        "r = OSPlasticos.ImprimiLinhaGrade(Col(4), Col(5), 250, 1200, 800, \"Tipo \" & Col(1), \"Posto \" & Col(2))");
    Imprime(Lista({posicoes.at(0), 999999, posicoes.at(1), posicoes.at(2)}));
    ASSERT_EQ(m_documentos, 1);
    const QString pdf = Pdf(1);
    EXPECT_EQ(Paginas(pdf), 3);
    const QStringList t = Textos(pdf);
    const std::string tudo = t.join('\n').toStdString();
    EXPECT_THAT(tudo, HasSubstr("Cliente......: CLIENTE ALFA - Blumenau"));
    EXPECT_THAT(tudo, HasSubstr("Código....: TAMPA-2"));
    EXPECT_THAT(tudo, HasSubstr("Espessura: 1,500 - Peso(KG): 2,000"));
    EXPECT_THAT(tudo, HasSubstr("Quant Pedido: 5000 PC"));
    EXPECT_THAT(tudo, HasSubstr("Material..: POLIPROPILENO NATURAL"));
    for (int pg = 1; pg <= 3; ++pg) {
        QStringList palavras;
        for (const PalavraPdf& w : LePalavrasPdf(pdf))
            if (w.pagina == pg)
                palavras << w.texto;
        EXPECT_EQ(palavras.count("INJETAR"), 1) << pg;
        EXPECT_EQ(palavras.count("EMBALAR"), 1) << pg;
        EXPECT_EQ(palavras.count("CONFERIR"), 0) << pg; // grouped with EMBALAR
        EXPECT_EQ(palavras.count("Posto"), 3) << pg;    // the head and the two grid cells
        EXPECT_TRUE(palavras.contains(QString("TAMPA-%1").arg(pg))) << pg;
    }
    EXPECT_EQ(Contagem("SELECT count(*) FROM cadalt WHERE tela = 'FrmOS' AND ref = ?", {QString::number(os)}), 4);
    ctx->ctx.TipoProducaoAtiva = 0;
}

// ---- The print screens ------------------------------------------------------------------------

// FrmRelPos: a non-numeric "De:" is cleared; the order's positions as a checked tree; A, B, C
// checked print C, B, A; the same range again keeps the checks; "Todas" lists cancelled orders;
// MostraDesRevOS shows drawing and revision; SelecionaItem checks a node by its position.
TEST_F(FolhasPosicao, TelaImprimirPosicoes)
{
    const QString posto = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int a = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "A"}, {"descricao", "BASE"}, {"revisao", "R1"}});
    const int b = Posicao(os, a, {{"hierarquia", "1.1"}, {"bruta", "B"}, {"descricao", "CHAPA"}});
    const int c = Posicao(os, a, {{"hierarquia", "1.2"}, {"bruta", "C"}, {"descricao", "PERFIL"}});
    for (int p : {a, b, c})
        Sequencia(p, 10, posto);
    const int cancelada = Ordem({{"situacao", 2}});
    Posicao(cancelada, 0, {{"hierarquia", "1"}, {"bruta", "X"}});
    // order 15, which "1.5" read the old way would show
    if (!f->Valor("SELECT 1 FROM cados WHERE nrserv = 15").isValid())
        f->Sql("UPDATE cados SET nrserv = 15 WHERE nrserv = ?", {Ordem()});
    Posicao(15, 0, {{"hierarquia", "1"}, {"bruta", "Q"}});

    auto tela = TelaTeste::Abre(*ctx, "FrmRelPos", {RegistraScheduling});
    auto& arvore = tela.Controle<QTreeWidget>("TV1");
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(1); // Em Produção
    // what is no number is cleared, without a message: letters, and "1.5", never order 15
    for (const char* digitado : {"abc", "1.5"}) {
        tela.Digita("Text_0", digitado);
        tela.Tecla("Text_0", Qt::Key_Return);
        EXPECT_EQ(tela.Texto("Text_0"), "") << digitado;
        EXPECT_EQ(arvore.topLevelItemCount(), 0) << digitado;
    }
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    tela.Digita("Text_0", QString::number(os));
    tela.Tecla("Text_0", Qt::Key_Return);
    QStringList nos;
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it)
        nos << (*it)->text(0);
    EXPECT_EQ(nos,
              (QStringList{QString("[ %1 ] 1 - BASE").arg(os), QString("[ %1 ] 1.1 - CHAPA").arg(os),
                           QString("[ %1 ] 1.2 - PERFIL").arg(os)}));
    ASSERT_EQ(arvore.topLevelItemCount(), 1);
    EXPECT_EQ(arvore.topLevelItem(0)->childCount(), 2);
    tela.Captura("FrmRelPos");
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it)
        (*it)->setCheckState(0, Qt::Checked);
    // the same range again: the checks stay
    QMetaObject::invokeMethod(&tela.Form(), "Verifica");
    EXPECT_EQ(arvore.topLevelItem(0)->checkState(0), Qt::Checked);
    Imprime({}, false, false, true, [&] { tela.Clica("CmdConfirma"); });
    ASSERT_EQ(m_documentos, 3);
    EXPECT_THAT(Textos(Pdf(1)).join('\n').toStdString(), HasSubstr("Desenho......: C"));
    EXPECT_THAT(Textos(Pdf(2)).join('\n').toStdString(), HasSubstr("Desenho......: B"));
    EXPECT_THAT(Textos(Pdf(3)).join('\n').toStdString(), HasSubstr("Desenho......: A [ R1 ]"));
    // nothing checked: nothing printed, no printer choice
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    tela.Clica("CmdConfirma");
    EXPECT_EQ(m_documentos, 3);
    // a range with the cancelled order: only with "Todas"
    tela.Digita("Text_1", QString::number(cancelada));
    tela.Tecla("Text_1", Qt::Key_Return);
    int total = 0;
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it)
        ++total;
    EXPECT_EQ(total, 3);
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
    total = 0;
    for (QTreeWidgetItemIterator it(&arvore); *it; ++it)
        ++total;
    EXPECT_EQ(total, 4);
    // drawing and revision in the nodes; SelecionaItem by the position
    Parametros({{"mostradesrevos", 1}});
    tela.Digita("Text_1", "");
    tela.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(arvore.topLevelItem(0)->text(0), QString("[ %1 ] A - R1").arg(os));
    QMetaObject::invokeMethod(&tela.Form(), "SelecionaItem", Q_ARG(qint32, c));
    EXPECT_EQ(arvore.topLevelItem(0)->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(arvore.topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
}

// FrmRelPos keeps per user what was chosen (situation, the bold marking, and with production
// type 1 the option and the filter) and the custom mode; the custom mode prints the rows selected
// in the query of list 36 by their "Auto" column; UsarDesenhoRevisao makes a drawing file count
// only with the position's revision.
TEST_F(FolhasPosicao, TelaImprimirPosicoesConfiguracoesEModoCustomizado)
{
    const QString posto = Posto("LASER", "Corte laser");
    const int os = Ordem();
    const int a = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "A"}, {"descricao", "BASE"}, {"revisao", "R1"}});
    const int b = Posicao(os, a, {{"hierarquia", "1.1"}, {"bruta", "B"}, {"descricao", "CHAPA"}});
    for (int p : {a, b})
        Sequencia(p, 10, posto);
    f->Sql("INSERT INTO caddesenho (cliente, desenho, revisao) VALUES (?, 'A', 'R0'), (?, 'B', NULL)",
           {m_cliente, m_cliente});
    const QString app = ctx->ctx.TituloPrograma;
    ConfiguracaoUsuario::Abre("VadrenkII")->remove("FrmRelPos");
    Parametros({{"mostradesrevos", 0}});
    ConfiguracaoUsuario::Grava(app, "FrmRelPos", "ModoConsulta", 0);

    const auto abre = [this] { return TelaTeste::Abre(*ctx, "FrmRelPos", {RegistraScheduling}); };
    const auto negritos = [](TelaTeste& tela) {
        QStringList r;
        for (QTreeWidgetItemIterator it(&tela.Controle<QTreeWidget>("TV1")); *it; ++it)
            if ((*it)->font(0).bold())
                r << (*it)->text(0);
        return r;
    };
    {
        auto tela = abre();
        EXPECT_EQ(tela.Controle<QComboBox>("CbSit").currentIndex(), 4); // "Todas" at first
        tela.Controle<QComboBox>("CbSit").setCurrentIndex(1);
        tela.Controle<QCheckBox>("ChkMostrarSemArquivo").setChecked(true);
        tela.Digita("Text_0", QString::number(os));
        tela.Tecla("Text_0", Qt::Key_Return);
        // A's file has another revision: it counts only without UsarDesenhoRevisao
        EXPECT_EQ(negritos(tela), QStringList{});
        Parametros({{"usardesenhorevisao", 1}});
        tela.Clica("ChkMostrarSemArquivo"); // off: nothing bold
        EXPECT_EQ(negritos(tela), QStringList{});
        tela.Clica("ChkMostrarSemArquivo");
        EXPECT_EQ(negritos(tela), QStringList{QString("[ %1 ] 1 - BASE").arg(os)});
        Parametros({{"usardesenhorevisao", 0}});
        tela.Form().close();
    }
    struct Caso {
        int tipoProducao;
        bool opcaoPedido, filtro; // Opt_1 and Text_0 restored
    };
    for (const Caso& c : {Caso{0, false, false}, Caso{1, true, true}}) {
        SCOPED_TRACE(c.tipoProducao);
        ctx->ctx.TipoProducaoAtiva = c.tipoProducao;
        ConfiguracaoUsuario::Grava("VadrenkII", "FrmRelPos", "Opcao", "1");
        auto tela = abre();
        EXPECT_EQ(tela.Controle<QComboBox>("CbSit").currentIndex(), 1);
        EXPECT_TRUE(tela.Controle<QCheckBox>("ChkMostrarSemArquivo").isChecked());
        EXPECT_EQ(tela.Controle<QRadioButton>("Opt_1").isChecked(), c.opcaoPedido);
        EXPECT_EQ(tela.Texto("Text_0"), c.filtro ? QString::number(os) : QString());
        ConfiguracaoUsuario::Grava("VadrenkII", "FrmRelPos", "Filtro", QString::number(os));
    }
    ctx->ctx.TipoProducaoAtiva = 0;

    // The custom mode: list 36's query, its selected rows printed by their Auto.
    f->Sql("DELETE FROM tb_consulta_acesso");
    f->Sql("DELETE FROM tb_consulta WHERE id_lista = 36");
    const int grupo = semente->Grupo("Fábrica", {});
    ctx->ctx.GrupoUsuario = grupo;
    const int consulta = f->Valor("INSERT INTO tb_consulta (id_lista, ds_consulta, consulta, inativa) VALUES (36,"
                                  " 'Posições', ?, 0) RETURNING id_consulta",
                                  {QString("select auto, bruta from cadpos where nrserv = %1 order by auto").arg(os)})
                             .toInt();
    f->Sql("INSERT INTO tb_consulta_acesso (id_consulta, id_gru) VALUES (?, ?)", {consulta, grupo});
    ConfiguracaoUsuario::Grava(app, "CtrlGrid", "Manual", 0);
    {
        auto tela = abre();
        tela.Mostra();
        tela.Controle<QCheckBox>("ChkModoConsulta").setChecked(true);
        EXPECT_FALSE(tela.Controle<QTreeWidget>("TV1").isVisible());
        EXPECT_TRUE(tela.Controle<QWidget>("CtrlConsulta").isVisible());
        tela.Form().close();
    }
    auto tela = abre();
    tela.Mostra();
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkModoConsulta").isChecked()) << "kept for the user";
    EXPECT_FALSE(tela.Controle<QTreeWidget>("TV1").isVisible());
    auto& grade = tela.Controle<CtrlGrid>("CtrlConsulta");
    grade.Atualiza();
    grade.SelecionaTudo();
    Imprime({}, false, false, true, [&] { tela.Clica("CmdConfirma"); });
    ASSERT_EQ(m_documentos, 2);
    EXPECT_THAT(Textos(Pdf(1)).join('\n').toStdString(), HasSubstr("Desenho......: A [ R1 ]"));
    EXPECT_THAT(Textos(Pdf(2)).join('\n').toStdString(), HasSubstr("Desenho......: B"));
    tela.Controle<QCheckBox>("ChkModoConsulta").setChecked(false);
}

// "Número do Pedido" finds the orders by the typed pattern and shows the positions of those very
// orders: "PZ-%" lists the two orders whose numbers begin so (the tree was empty when it was built
// by equality with the pattern's text), the exact number only its own, a number no order has none.
TEST_F(FolhasPosicao, TelaImprimirPosicoesPorPadraoDoPedido)
{
    Parametros({{"mostradesrevos", 0}});
    const QString posto = Posto("LASER", "Corte laser");
    const int os1 = Ordem({{"ordem", "PZ-10"}}), os2 = Ordem({{"ordem", "PZ-11"}}), outra = Ordem({{"ordem", "QZ-1"}});
    for (int os : {os1, os2, outra})
        Sequencia(Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", QString("D%1").arg(os)}, {"descricao", "BASE"}}), 10,
                  posto);
    auto tela = TelaTeste::Abre(*ctx, "FrmRelPos", {RegistraScheduling});
    tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
    tela.Clica("Opt_1");
    const auto nos = [&] {
        QStringList r;
        for (QTreeWidgetItemIterator it(&tela.Controle<QTreeWidget>("TV1")); *it; ++it)
            r << (*it)->text(0);
        return r;
    };
    struct Caso {
        const char* digitado;
        QStringList esperado;
    };
    for (const Caso& c : {Caso{"PZ-%", {QString("[ %1 ] 1 - BASE").arg(os1), QString("[ %1 ] 1 - BASE").arg(os2)}},
                          Caso{"PZ-11", {QString("[ %1 ] 1 - BASE").arg(os2)}}, Caso{"PZ-9%", {}}}) {
        tela.Digita("Text_0", c.digitado);
        tela.Tecla("Text_0", Qt::Key_Return);
        EXPECT_EQ(nos(), c.esperado) << c.digitado;
    }
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// The custom mode inside the main window at its first size (1024×720): the query grid's tool row
// is whole inside the window (the window grows to it), and one button reads "Imprimir" (the
// positions), the grid's own printing its list.
TEST_F(FolhasPosicao, TelaImprimirPosicoesModoCustomizadoNaJanelaPrincipal)
{
    RegistraScheduling(ctx->ctx);
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmRelPos", "ModoConsulta", 0);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    for (int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        QWidget* form = principal.MostraFormulario("FrmRelPos", true);
        ASSERT_TRUE(form);
        QCoreApplication::processEvents();
        auto* janela = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(janela);
        // on: switched on the open screen; then opened again with it kept
        if (modo == 0)
            form->findChild<QCheckBox*>("ChkModoConsulta")->setChecked(true);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QRect sala(QPoint(), principal.AreaFormularios()->viewport()->size());
        EXPECT_TRUE(sala.contains(janela->geometry()));
        auto* grade = form->findChild<CtrlGrid*>("CtrlConsulta");
        ASSERT_TRUE(grade->isVisible());
        QStringList imprimir;
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            // the grid's own corner button is no command
            if (!b->isVisibleTo(form) || b->objectName().isEmpty())
                continue;
            const QRect r(b->mapTo(form, QPoint()), b->size());
            EXPECT_TRUE(form->rect().contains(r)) << b->objectName().toStdString() << " cut";
            EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->objectName().toStdString() << " squeezed";
            if (QString(b->text()).remove('&') == "Imprimir")
                imprimir << b->objectName();
        }
        EXPECT_EQ(imprimir, QStringList{"CmdConfirma"});
        TelaTeste::Captura(principal.grab(), QString("FrmRelPos-customizado-%1").arg(modo));
        janela->close();
        QCoreApplication::processEvents();
    }
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmRelPos", "ModoConsulta", 0);
}

// Each print screen keeps a group limited to its company to that company: FrmRelPos lists only
// its orders, the released-orders and unscheduled-orders screens fix their company box, the list
// of aggregates adds it to the formula; DesativaMP renames the aggregates screen.
TEST_F(FolhasPosicao, TelasRestritasAEmpresaDoGrupo)
{
    if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 2").isValid())
        semente->Empresa(2, "FILIAL");
    Parametros({{"mostradesrevos", 0}});
    const QString posto = Posto("LASER", "Corte laser");
    const int os1 = Ordem({{"ordem", "PX-1"}}), os2 = Ordem({{"ordem", "PX-2"}, {"empresa", 2}});
    for (int os : {os1, os2})
        Sequencia(Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", QString("D%1").arg(os)}}), 10, posto);
    const int antes = ctx->ctx.GrupoUsuario;
    ctx->ctx.GrupoUsuario = semente->Grupo(
        77, "FILIAL", 2,
        {testkit::Direito("MnRelPos").SomenteEmpresa(), testkit::Direito("MnuLisOSLib").SomenteEmpresa(),
         testkit::Direito("mnuOSSemProg").SomenteEmpresa(), testkit::Direito("mnuLisAgre").SomenteEmpresa()});
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmRelPos", {RegistraScheduling});
        tela.Controle<QComboBox>("CbSit").setCurrentIndex(4);
        tela.Digita("Text_0", QString::number(os1));
        tela.Digita("Text_1", QString::number(os2));
        tela.Tecla("Text_1", Qt::Key_Return);
        QStringList nos;
        for (QTreeWidgetItemIterator it(&tela.Controle<QTreeWidget>("TV1")); *it; ++it)
            nos << (*it)->text(0);
        EXPECT_EQ(nos, QStringList{QString("[ %1 ] 1 - ").arg(os2)});
    }
    for (const char* nome : {"FrmRelOSLibImp", "FrmOSSemProg"}) {
        auto tela = TelaTeste::Abre(*ctx, nome, {RegistraScheduling});
        auto& empresa = tela.Controle<CtrlText>("CtrlEmp");
        EXPECT_EQ(empresa.Codigo(), "2") << nome;
        EXPECT_FALSE(empresa.isEnabled()) << nome;
    }
    Parametros({{"desativamp", 1}});
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmRelLisAgre", {RegistraScheduling});
        EXPECT_EQ(tela.Form().windowTitle(), "Lista Materiais da O.S.");
        EXPECT_THAT(tela.Form<FrmRelLisAgre>().Formula().toStdString(), HasSubstr("{CadOS.Empresa}=2"));
    }
    Parametros({{"desativamp", 0}});
    ctx->ctx.GrupoUsuario = antes;
    auto tela = TelaTeste::Abre(*ctx, "FrmRelLisAgre", {RegistraScheduling});
    EXPECT_THAT(tela.Form<FrmRelLisAgre>().Formula().toStdString(), ::testing::Not(HasSubstr("Empresa")));
    EXPECT_NE(tela.Form().windowTitle(), "Lista Materiais da O.S.");
}

// "Gerar Impressões": every position of the released, unprinted orders, then the labels (not
// available until the reports register them); a second run finds nothing to print.
TEST_F(FolhasPosicao, TelaOSLiberadasGerarImpressoesDuasVezes)
{
    f->Sql("UPDATE cados SET imprimida = 1");
    const QString posto = Posto("LASER", "Corte laser");
    const int os1 = Ordem(), os2 = Ordem();
    for (int os : {os1, os2}) {
        const int p = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", QString("D%1").arg(os)}, {"chapaw", 100}});
        Sequencia(p, 10, posto);
    }
    Ordem({{"situacao", 0}}); // in programming: not listed
    auto tela = TelaTeste::Abre(*ctx, "FrmRelOSLibImp", {RegistraScheduling});
    // Another company chosen: its condition joins the query with its value bound (it was glued to
    // the text without an AND, an SQL error), and it has no released order.
    if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 2").isValid())
        semente->Empresa(2, "FILIAL");
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("2");
    tela.Clica("CmdGerar");
    EXPECT_EQ(m_documentos, 0);
    EXPECT_TRUE(tela.Mensagens().isEmpty()) << tela.Mensagens().join('\n').toStdString();
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("");
    Imprime({}, false, false, true, [&] { tela.Clica("CmdGerar"); });
    EXPECT_EQ(m_documentos, 2);
    EXPECT_EQ(Contagem("SELECT count(*) FROM cados WHERE nrserv IN (?, ?) AND imprimida = 1", {os1, os2}), 2);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"A impressão de etiquetas de posições não está disponível nesta instalação."});
    auto semEscolha = TelaTeste::QuandoAbrir(*ctx, "FrmImp", [](TelaTeste& t) { t.Tecla("ComboI", Qt::Key_Escape); });
    tela.Clica("CmdGerar");
    EXPECT_EQ(semEscolha.Aberturas(), 0);
    EXPECT_EQ(m_documentos, 2);
    tela.Clica("CmdVis");
    ASSERT_EQ(m_lancador->chamadas.size(), 1);
    EXPECT_EQ(m_lancador->chamadas.at(0).nome, "LisOSLibProd");
    EXPECT_EQ(m_lancador->chamadas.at(0).filtro, "{CadOS.Situacao}=1 AND {CadOS.Imprimida}=False");
    EXPECT_EQ(m_lancador->chamadas.at(0).caption, "Lista de O.S. liberadas para Produção");
    EXPECT_FALSE(m_lancador->chamadas.at(0).modal);
    EXPECT_TRUE(m_lancador->chamadas.at(0).prompt);
}

// The unscheduled list and the aggregates report hand their formulas to the launcher; hook
// 10036 may cancel the report or rewrite its formula.
TEST_F(FolhasPosicao, TelasDeListasEAgregados)
{
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmOSSemProg", {RegistraScheduling});
        tela.Clica("CmdVis");
        ASSERT_EQ(m_lancador->chamadas.size(), 1);
        EXPECT_EQ(m_lancador->chamadas.at(0).nome, "ListaOSSemProg");
        EXPECT_EQ(m_lancador->chamadas.at(0).filtro, "IsNull({CadPos.NrServ}) AND {CadOS.Situacao} in[0,1]");
        EXPECT_EQ(m_lancador->chamadas.at(0).caption, "Lista de O.S. sem Programação");
    }
    auto tela = TelaTeste::Abre(*ctx, "FrmRelLisAgre", {RegistraScheduling});
    EXPECT_EQ(tela.Form().windowTitle(), "Relatório Agregados da O.S.");
    tela.Digita("Text_0", "10-12;15");
    tela.Digita("Text_2", "AB\"C");
    tela.Clica("CmdVis");
    ASSERT_EQ(m_lancador->chamadas.size(), 2);
    const ChamadaRelatorio& c = m_lancador->chamadas.at(1);
    EXPECT_EQ(c.nome, "AgregadosOS");
    EXPECT_THAT(c.filtro.toStdString(), HasSubstr("{CadOS.NrServ}"));
    EXPECT_THAT(c.filtro.toStdString(), HasSubstr(" AND {CadPos.Bruta} like \"AB\"\"C*\""));
    EXPECT_TRUE(c.modal && c.prompt);
    clsScript s(&ctx->ctx);
    s.SalvaScript(FrmRelLisAgre::kGancho10036, "Resposta.Visivel = False");
    tela.Clica("CmdVis");
    EXPECT_EQ(m_lancador->chamadas.size(), 2);
    s.SalvaScript(FrmRelLisAgre::kGancho10036, "Resposta.Campo = \"{CadOS.NrServ} = 7\"");
    tela.Clica("CmdVis");
    ASSERT_EQ(m_lancador->chamadas.size(), 3);
    EXPECT_EQ(m_lancador->chamadas.at(2).filtro, "{CadOS.NrServ} = 7");
    s.SalvaScript(FrmRelLisAgre::kGancho10036, QString());
}

// FrmLoteOS: a number that is not one lists nothing; an order's material lines in the grid, the
// batches typed and saved.
TEST_F(FolhasPosicao, TelaLotesDeMateriais)
{
    f->Insere("cadpro", {{"codigo", "BR-1"}, {"descricao", "BARRA REDONDA 1/2"}}, "codigo");
    f->Insere("cadpro", {{"codigo", "AR-3"}, {"descricao", "ARRUELA M8"}}, "codigo");
    const int os = Ordem();
    const int p = Posicao(os, 0, {{"hierarquia", "1"}, {"bruta", "EIXO"}}, 3);
    const int i1 = f->Insere("cadositem", {{"autopos", p}, {"codigo", "BR-1"}, {"quant", 0.5}}).toInt();
    const int i2 = f->Insere("cadositem", {{"autopos", p}, {"codigo", "AR-3"}, {"quant", 2}}).toInt();
    // Order 15, which "1.5" read the old way would list.
    if (!f->Valor("SELECT 1 FROM cados WHERE nrserv = 15").isValid())
        f->Sql("UPDATE cados SET nrserv = 15 WHERE nrserv = ?", {Ordem()});
    f->Insere("cadositem", {{"autopos", Posicao(15, 0, {{"hierarquia", "1"}, {"bruta", "OUTRA"}}, 1)},
                            {"codigo", "BR-1"}, {"quant", 1}});
    auto tela = TelaTeste::Abre(*ctx, "FrmLoteOS", {RegistraScheduling});
    // What is no number lists nothing: letters, and "1.5", which is never order 15.
    for (const char* digitado : {"abc", "1.5"}) {
        tela.Digita("Text_0", digitado);
        tela.Clica("CmdVis");
        EXPECT_EQ(tela.Texto("Frame1"), "Nr Itens: 0") << digitado;
    }
    tela.Clica("CmdSalvar");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    tela.Digita("Text_0", QString::number(os));
    tela.Clica("CmdVis");
    EXPECT_EQ(tela.Texto("Frame1"), "Nr Itens: 2");
    auto* modelo = tela.Form<FrmLoteOS>().Modelo();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->item(0, 4)->text(), "ARRUELA M8"); // by description
    EXPECT_EQ(modelo->item(0, 5)->text(), "6");
    EXPECT_FALSE(modelo->item(0, 4)->isEditable());
    EXPECT_TRUE(modelo->item(0, 6)->isEditable());
    modelo->item(0, 6)->setText("L-778");
    modelo->item(1, 6)->setText("L-12");
    tela.Captura("FrmLoteOS", TelaTeste::Tamanho::Atual);
    tela.Clica("CmdSalvar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Lotes salvos com sucesso!"});
    EXPECT_EQ(f->Valor("SELECT partxt2 FROM cadositem WHERE auto = ?", {i2}).toString(), "L-778");
    EXPECT_EQ(f->Valor("SELECT partxt2 FROM cadositem WHERE auto = ?", {i1}).toString(), "L-12");
    EXPECT_EQ(modelo->item(1, 6)->text(), "L-12");
}

// The group search of the machine grouping: the first active group whose codes are exactly the
// rows' workstations and whose keys match.
TEST(ProcuraGrupoPostos, PrimeiroGrupoAtivoComOsMesmosPostos)
{
    Recordset postos({{"Codigo", 3}}, {{10}, {20}});
    using G = ModuloImpressao::GrupoPostos;
    // clang-format off
    const QVector<G> grupos = {
        {{10, 20}, 1, 2, false},    // inactive
        {{10}, 1, 2, true},         // fewer codes
        {{10, 30}, 1, 2, true},     // a code not among the rows
        {{20, 10}, 1, 3, true},     // other key
        {{20, 10}, 1, 2, true},     // this one
        {{10, 20}, 1, 2, true},
    };
    // clang-format on
    int indice = -1;
    EXPECT_TRUE(ModuloImpressao::ProcuraGrupoPostos(postos, grupos, indice, 1, 2));
    EXPECT_EQ(indice, 4);
    EXPECT_FALSE(ModuloImpressao::ProcuraGrupoPostos(postos, grupos, indice, 9, 9));
}

// The measurement-protocol page: title, the order's lines and the table's head.
TEST_F(FolhasPosicao, ProtocoloDeMedicao)
{
    auto imp = ObjetoImpressora::ParaPdf(Pdf(90));
    ModuloImpressao::ImprimeProtocoloMedicao(*imp, "CLIENTE ALFA", "1234", "EIXO-7", "1.1");
    ASSERT_TRUE(imp->Fim());
    const QStringList t = Textos(Pdf(90));
    EXPECT_TRUE(t.contains("PROTOCOLO DE MEDIÇÃO")) << t.join('\n').toStdString();
    EXPECT_TRUE(t.contains("Cliente: CLIENTE ALFA O.S.: 1234"));
    EXPECT_TRUE(t.contains("Desenho: EIXO-7 Posição: 1.1"));
    EXPECT_TRUE(t.contains("Cota Peça1 Responsável Peça2 Responsável Peça3 Responsável Quant Observação"));
    EXPECT_TRUE(t.contains("Responsável pela Inspeção Final:"));
    EXPECT_TRUE(t.contains("Aprovado"));
    EXPECT_TRUE(t.contains("Rejeitado"));
    EXPECT_EQ(Paginas(Pdf(90)), 1);
}
