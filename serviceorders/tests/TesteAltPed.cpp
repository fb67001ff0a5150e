// The mass change of service orders and its request list, through the form fixture.
#include "ApoioTesteOS.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/telas/FrmAltPed.h"
#include "serviceorders/telas/FrmAltPedFiltro.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class Reprogramacao : public ReprogramacaoSequenciasOS {
public:
    void ReprogramaSequenciasOS(qint32 NrServ, const QDate&, bool) override { ordens << NrServ; }
    QVector<qint32> ordens;
};

class Estoque : public MovimentacaoEstoqueOS {
public:
    explicit Estoque(FixtureProducao& f) : m_f(f) {}
    // the situation it finds tells that it runs before the conclusion
    void MovimentaEstoqueOSConcluida(qint32 NrServ) override
    {
        vistas << QString("%1:%2").arg(NrServ).arg(
            m_f.Valor("SELECT situacao FROM cados WHERE nrserv = ?", {NrServ}).toInt());
    }
    QStringList vistas;

private:
    FixtureProducao& m_f;
};

class ProgramaCNC : public ProgramaCNCOS {
public:
    QString RetornaOSProgramaCNC(const QString& Programa) override
    {
        pedidos << Programa;
        return resposta;
    }
    QString resposta;
    QStringList pedidos;
};

class AltPed : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        for (const char* t : {"CadAltDad", "CadAlt", "CadNecCom", "CadExe", "CadSeq", "CadOSItem", "CadPos",
                              "CadPedItem", "CadPed", "CadOS", "CadGruOS"})
            f->Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        f->Sql("DROP TABLE IF EXISTS tb_requisicao_cnc");
        f->Sql("DROP FUNCTION IF EXISTS usp_requisicao_chapas(text)");
        f->Sql(
            "INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        f->Sql("INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) VALUES (10, 'CLIENTE A', 1, 0),"
               " (20, 'CLIENTE B', 1, 0) ON CONFLICT DO NOTHING");
        f->Sql("INSERT INTO cadgruos (auto, descricao) OVERRIDING SYSTEM VALUE VALUES (3, 'URGENTE')");
        Parametros({{"mudarosprogramacao", "0"},
                    {"naovaldtentrosprod", "0"},
                    {"infobscancelaos", "0"},
                    {"concluios", "0"},
                    {"altdataentrpedido", "0"},
                    {"autogeraneccom", "0"},
                    {"autogeraneccomserv", "0"},
                    {"apontesp", "0"}});
        ctx->ctx.NomeUsuario = "PLANEJADOR";
        ctx->ctx.GrupoUsuario = semente->Grupo("Copias", {testkit::Direito("MnCopiaOS")});
        ctx->ctx.SoftwareCAMAtivo = 0;
        ctx->ctx.IntegradoQuarlenII = false;
        reprogramacao = std::make_shared<Reprogramacao>();
        ctx->ctx.Servicos().Registra<ReprogramacaoSequenciasOS>(reprogramacao);
        hoje = db->Data().date();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("Frm")))
                delete w;
        SuiteModuloOS::TearDown();
    }
    int Ordem(int nr, QVariantMap campos)
    {
        campos.insert("nrserv", nr);
        if (!campos.contains("empresa"))
            campos.insert("empresa", 1);
        if (!campos.contains("dtentr"))
            campos.insert("dtentr", QDate(2100, 1, 1));
        f->Insere("cados", campos, "nrserv");
        return nr;
    }
    TelaTeste Abre(const char* nome = "FrmAltPed")
    {
        auto tela = TelaTeste::Abre(*ctx, nome, {RegistraFormkit, RegistraServiceorders});
        tela.Mostra();
        return tela;
    }
    static QStringList Lista(TelaTeste& tela, int coluna = 0)
    {
        QStringList r;
        auto& lv = tela.Controle<QTreeWidget>("LV1");
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            r << lv.topLevelItem(i)->text(coluna);
        return r;
    }
    static void Marca(TelaTeste& tela, const QStringList& ordens)
    {
        auto& lv = tela.Controle<QTreeWidget>("LV1");
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            lv.topLevelItem(i)->setCheckState(
                0, ordens.contains(lv.topLevelItem(i)->text(0)) ? Qt::Checked : Qt::Unchecked);
    }
    static void Situacao(TelaTeste& tela, const char* texto)
    {
        auto& c = tela.Controle<QComboBox>("DbSit");
        c.setCurrentIndex(c.findText(QString::fromUtf8(texto)));
    }
    QString Situacoes(const QList<int>& ordens)
    {
        QStringList r;
        for (int nr : ordens)
            r << Valor("SELECT situacao FROM cados WHERE nrserv = ?", {nr}).toString();
        return r.join(' ');
    }
    std::shared_ptr<Reprogramacao> reprogramacao;
    QDate hoje;
};

TEST_F(AltPed, LimiteDosRegistros)
{
    const std::pair<const char*, int> casos[] = {{"1000", 1000}, {"Todos", -1}, {"todos", -1}, {"abc", 100},
                                                 {"", 100},      {"12,5", 100}, {"-3", 100},   {" 25 ", 25}};
    for (const auto& [texto, limite] : casos)
        EXPECT_EQ(FrmAltPed::LimiteRegistros(texto), limite) << texto;
}

TEST_F(AltPed, Filtros)
{
    Ordem(1001,
          {{"cliente", 10},
           {"ordem", "P-1"},
           {"data", QDate(2026, 1, 10)},
           {"dtentr", QDate(2026, 5, 1)},
           {"situacao", 0},
           {"interno", "DES-1"},
           {"grupo", 3},
           {"leadtime", 4}});
    Ordem(1002,
          {{"cliente", 20},
           {"ordem", "P-2"},
           {"data", QDate(2026, 2, 10)},
           {"dtentr", QDate(2026, 6, 1)},
           {"situacao", 1},
           {"rnc", 1}});
    Ordem(1003,
          {{"cliente", 10},
           {"ordem", "P'3"},
           {"data", QDate(2026, 3, 10)},
           {"dtentr", QDate(2026, 7, 1)},
           {"situacao", 5},
           {"matriz", 1},
           {"empresa", 2}});
    Ordem(1004, {{"cliente", 20}, {"ordem", "P-4"}, {"data", QDate(2026, 4, 10)}, {"situacao", 3}});
    auto caixa = [](int i, const char* t) {
        return [i, t](TelaTeste& tela) { tela.Controle<QLineEdit>(QString("Text_%1").arg(i)).setText(t); };
    };
    auto combo = [](const char* nome, const char* t) {
        return [nome, t](TelaTeste& tela) { tela.Controle<QComboBox>(nome).setCurrentText(QString::fromUtf8(t)); };
    };
    struct Caso {
        const char* nome;
        std::function<void(TelaTeste&)> filtro;
        QStringList ordens;
    };
    // clang-format off
    const Caso casos[] = {
        {"nenhum",              {},                                                  {"1001", "1002", "1003", "1004"}},
        {"números",             [&](TelaTeste& t) { caixa(0, "1002")(t); caixa(1, "1003")(t); }, {"1002", "1003"}},
        {"número que não é",    caixa(1, "abc"),                                     {"1001", "1002", "1003", "1004"}},
        {"pedido com aspa",     caixa(4, "P'3"),                                     {"1003"}},
        {"emissão de",          caixa(6, "10/02/2026"),                              {"1002", "1003", "1004"}},
        {"emissão até",         caixa(7, "10/02/2026"),                              {"1001", "1002"}},
        {"entrega",             [&](TelaTeste& t) { caixa(8, "01/06/2026")(t); caixa(9, "01/07/2026")(t); }, {"1002", "1003"}},
        {"data inválida",       caixa(8, "31/02/2026"),                              {"1001", "1002", "1003", "1004"}},
        {"cliente",             [](TelaTeste& t) { t.Controle<CtrlText>("CtrlCli").setCodigo("10"); }, {"1001", "1003"}},
        {"empresa",             [](TelaTeste& t) { t.Controle<CtrlText>("CtrlEmp").setCodigo("2"); }, {"1003"}},
        {"normais",             combo("CbTipoOS", "Normal"),                         {"1001", "1003", "1004"}},
        {"RNC",                 combo("CbTipoOS", "RNC"),                            {"1002"}},
        {"em programação",      combo("DbSitF", "Em Programação"),                   {"1001"}},
        {"em espera",           combo("DbSitF", "Em Espera"),                        {"1003"}},
        {"concluídas",          combo("DbSitF", "Concluida"),                        {"1004"}},
        {"máximo 2",            combo("cbTop", "2"),                                 {"1001", "1002"}},
        {"máximo abc",          combo("cbTop", "abc"),                               {"1001", "1002", "1003", "1004"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        auto tela = Abre();
        if (c.filtro)
            c.filtro(tela);
        tela.Clica("CmdVis");
        EXPECT_EQ(Lista(tela), c.ordens) << c.nome;
        EXPECT_EQ(tela.Texto("LbReg"), QString("%1 registros").arg(c.ordens.size())) << c.nome;
        EXPECT_EQ(tela.Mensagens(), QStringList{}) << c.nome;
    }

    // one line as the list shows it
    auto tela = Abre();
    tela.Clica("CmdVis");
    QStringList linha;
    for (int c = 0; c < 11; ++c)
        linha << tela.Controle<QTreeWidget>("LV1").topLevelItem(0)->text(c);
    EXPECT_EQ(linha,
              (QStringList{"1001", "CLIENTE A", "P-1", "DES-1", "01/05/2026", "Em Programação", "URGENTE", "Não",
                           "10/01/2026", "4", ""}));
    EXPECT_EQ(Lista(tela, 5), (QStringList{"Em Programação", "Em Produção", "Em Espera", "Concluida"}));
    EXPECT_EQ(Lista(tela, 7), (QStringList{"Não", "Sim", "Não", "Não"}));
    tela.Form().resize(1024, 720);
    tela.Captura("FrmAltPed", TelaTeste::Tamanho::Atual);

    // a matrix block and a company-only group
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem matriz",
                                           {testkit::Direito("MnCopiaOS"), testkit::Direito("BloqAltOSMatriz")});
    auto semMatriz = Abre();
    semMatriz.Clica("CmdVis");
    EXPECT_EQ(Lista(semMatriz), (QStringList{"1001", "1002", "1004"}));
    ctx->ctx.GrupoUsuario = semente->Grupo(91, "Filial", 2, {testkit::Direito("MnCopiaOS").SomenteEmpresa()});
    auto filial = Abre();
    EXPECT_EQ(filial.Controle<CtrlText>("CtrlEmp").Codigo(), "2");
    filial.Clica("CmdVis");
    EXPECT_EQ(Lista(filial), QStringList{"1003"});
}

TEST_F(AltPed, LimiteEProgramaCNC)
{
    f->Sql("INSERT INTO cados (nrserv, empresa, situacao) SELECT g, 1, 0 FROM generate_series(2001, 2105) g");
    auto tela = Abre();
    tela.Controle<QComboBox>("cbTop").setCurrentText("abc");
    tela.Clica("CmdVis");
    EXPECT_EQ(Lista(tela).size(), 100);
    tela.Controle<QComboBox>("cbTop").setCurrentText("Todos");
    tela.Clica("CmdVis");
    EXPECT_EQ(tela.Texto("LbReg"), "105 registros");
    EXPECT_FALSE(tela.Controle<QLineEdit>("Text_5").isEnabled()) << "no CAM program";

    // the CNC program's orders, parsed to numbers
    ctx->ctx.SoftwareCAMAtivo = 2;
    auto cnc = Abre();
    EXPECT_TRUE(cnc.Controle<QLineEdit>("Text_5").isEnabled());
    EXPECT_FALSE(cnc.Controle<QPushButton>("CmdMais").isEnabled());
    cnc.Controle<QLineEdit>("Text_5").setText("PRG-1");
    cnc.Clica("CmdVis");
    EXPECT_EQ(cnc.Mensagens(),
              QStringList{"A consulta das O.S. de um programa CNC (RetornaOSProgramaCNC) não está "
                          "disponível nesta instalação."});
    EXPECT_EQ(Lista(cnc), QStringList{});
    auto programa = std::make_shared<ProgramaCNC>();
    ctx->ctx.Servicos().Registra<ProgramaCNCOS>(programa);
    programa->resposta = "2050, 2003,x;DROP TABLE cados";
    cnc.Clica("CmdVis");
    EXPECT_EQ(Lista(cnc), (QStringList{"2003", "2050"}));
    programa->resposta = "";
    cnc.Clica("CmdVis");
    EXPECT_EQ(Lista(cnc), QStringList{});
    EXPECT_EQ(programa->pedidos, (QStringList{"PRG-1", "PRG-1"}));

    // the row limit is kept per user at close
    cnc.Controle<QComboBox>("cbTop").setCurrentText("25");
    cnc.Form().close();
    auto outra = Abre();
    EXPECT_EQ(outra.Controle<QComboBox>("cbTop").currentText(), "25");
}

TEST_F(AltPed, DireitosNaAbertura)
{
    ctx->ctx.SoftwareCAMAtivo = 1;
    ctx->ctx.GrupoUsuario = semente->Grupo("Bloqueios",
                                           {testkit::Direito("MnCopiaOS"), testkit::Direito("BloqAltOSRNC"),
                                            testkit::Direito("BloqAltOSNormal"), testkit::Direito("CopiaOSBlAltPed")});
    auto tela = Abre();
    EXPECT_EQ(tela.Controle<QComboBox>("CbTipoOS").currentText(), "RNC");
    EXPECT_FALSE(tela.Controle<QComboBox>("CbTipoOS").isEnabled());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdAlterar").isEnabled());
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdMais").isEnabled());
    EXPECT_TRUE(tela.Controle<QLineEdit>("Text_5").isEnabled());

    // the same order twice is one line; F2 ticks all, F3 inverts
    auto& form = tela.Form<FrmAltPed>();
    form.AddOS(7, "A", "", "", QVariant(), 0, "", false, QVariant(), QVariant(), QVariant());
    form.AddOS(7, "B", "", "", QVariant(), 0, "", false, QVariant(), QVariant(), QVariant());
    form.AddOS(8, "C", "", "", QVariant(), 9, "", true, QVariant(), QVariant(), QVariant());
    EXPECT_EQ(Lista(tela, 1), (QStringList{"A", "C"}));
    EXPECT_EQ(Lista(tela, 5), (QStringList{"Em Programação", "Sem Situação"}));
    EXPECT_EQ(form.Marcadas(), (QVector<qint32>{7, 8}));
    tela.Tecla("LV1", Qt::Key_F3);
    EXPECT_EQ(form.Marcadas(), QVector<qint32>{});
    Marca(tela, {"8"});
    tela.Tecla("LV1", Qt::Key_F3);
    EXPECT_EQ(form.Marcadas(), QVector<qint32>{7});
    tela.Tecla("LV1", Qt::Key_F2);
    EXPECT_EQ(form.Marcadas(), (QVector<qint32>{7, 8}));
}

// Which move the situation command makes, by old situation, choice and MudarOSProgramacao.
TEST_F(AltPed, TabelaDeSituacoes)
{
    const QList<int> ordens{1000, 1001, 1002, 1003, 1004, 1005};
    struct Caso {
        const char* escolha;
        const char* mudar;
        const char* depois; // situations of the orders that were 0 1 2 3 4 5
        int alteradas;
    };
    // clang-format off
    const Caso casos[] = {
        {"Em Programação", "0", "0 1 2 3 4 0", 1},
        {"Em Programação", "1", "0 0 2 3 4 0", 2},
        {"Em Produção",    "0", "1 1 2 3 1 1", 3},
        {"Cancelada",      "0", "2 2 2 3 2 2", 4},
        {"Em Espera",      "0", "5 1 2 3 5 5", 3},
        {"Em Espera",      "1", "5 5 2 3 5 5", 4},
    };
    // clang-format on
    for (const Caso& c : casos) {
        f->Sql("DELETE FROM cadalt");
        f->Sql("DELETE FROM cados");
        for (int i = 0; i < 6; ++i)
            Ordem(ordens[i], {{"situacao", i}});
        Parametros({{"mudarosprogramacao", c.mudar}});
        reprogramacao->ordens.clear();
        auto tela = Abre();
        tela.Clica("CmdVis");
        Situacao(tela, c.escolha);
        tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
        tela.Clica("CmdAltSit");
        const QString fim = c.alteradas ? QString("%1 O.S.s foram Alteradas.").arg(c.alteradas)
                                        : QString("Nenhuma O.S. foi Alterada.");
        EXPECT_EQ(tela.Mensagens(), (QStringList{"Deseja realmente alterar a situacao dessas o.s.?", fim}))
            << c.escolha;
        EXPECT_EQ(Situacoes(ordens), c.depois) << c.escolha << " " << c.mudar;
        // a change-log row for each stored change
        int mudaram = 0;
        for (int i = 0; i < 6; ++i)
            mudaram += QString(c.depois).split(' ')[i] != QString::number(i);
        EXPECT_EQ(Valor("SELECT count(*) FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"
                        " WHERE a.tela = 'FrmOS' AND d.campo = 'situacao'")
                      .toInt(),
                  mudaram)
            << c.escolha;
        if (QString(c.escolha) == "Em Produção") {
            EXPECT_EQ(reprogramacao->ordens, (QVector<qint32>{1000, 1004, 1005})) << "back to production reschedules";
        }
        EXPECT_EQ(tela.Texto("LbReg"), "6 registros") << "the list is filled again";
    }
}

TEST_F(AltPed, SituacaoSemEscolhaOuSemResposta)
{
    Ordem(1000, {{"situacao", 0}});
    auto tela = Abre();
    tela.Clica("CmdVis");
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Necessário selecionar uma situação."});
    Situacao(tela, "Em Produção");
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Nao);
    tela.Clica("CmdAltSit");
    Marca(tela, {});
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente alterar a situacao dessas o.s.?",
                           "Deseja realmente alterar a situacao dessas o.s.?", "Nenhuma O.S. foi Alterada."}));
    EXPECT_EQ(Situacoes({1000}), "0");

    ctx->ctx.GrupoUsuario = semente->Grupo("Sem cancelar",
                                           {testkit::Direito("MnCopiaOS"), testkit::Direito("CadPedBloqCancelar")});
    auto outra = Abre();
    outra.Clica("CmdVis");
    Situacao(outra, "Cancelada");
    outra.Clica("CmdAltSit");
    const auto caixas = outra.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Não é possivel cancelar item do pedido.");
    EXPECT_EQ(caixas[0].titulo, "Acesso Negado");
}

TEST_F(AltPed, EntregaVencidaParaProducao)
{
    Ordem(1001, {{"situacao", 0}, {"dtentr", QDate(2000, 1, 1)}});
    Ordem(1002, {{"situacao", 5}, {"dtentr", QDate(2000, 1, 1)}});
    Ordem(1003, {{"situacao", 4}, {"dtentr", QDate(2000, 1, 2)}});
    Ordem(1004, {{"situacao", 0}, {"dtentr", hoje}});
    auto tela = Abre();
    tela.Clica("CmdVis");
    Situacao(tela, "Em Produção");
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente alterar a situacao dessas o.s.?",
                           "Data de Entrega não pode ser igual ou inferior ao dia de hoje!\r\nAltere a data de "
                           "entrega destas O.S. para poder alterar a situação para produção.\r\n1001, 1003."}));
    EXPECT_EQ(Situacoes({1001, 1002, 1003, 1004}), "0 5 4 0") << "the whole selection stays";

    // on hold a past date passes; a delivery today passes
    Marca(tela, {"1002", "1004"});
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens().last(), "2 O.S.s foram Alteradas.");
    EXPECT_EQ(Situacoes({1001, 1002, 1003, 1004}), "0 1 4 1");

    // with NaoValDtEntrOSProd an order of an internal order is not checked
    Parametros({{"naovaldtentrosprod", "1"}});
    f->Sql("INSERT INTO cadped (nrped) VALUES (700)");
    f->Insere("cadpeditem", {{"nrped", 700}, {"item", 1}, {"nrserv", 1001}});
    Marca(tela, {"1001", "1003"});
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens().last(),
              "Data de Entrega não pode ser igual ou inferior ao dia de hoje!\r\nAltere a data de entrega destas O.S. "
              "para poder alterar a situação para produção.\r\n1003.");
}

TEST_F(AltPed, PedidosDeCompraImpedemOCancelamento)
{
    Parametros({{"autogeraneccom", "1"}});
    for (int nr : {1003, 1001, 1002}) {
        Ordem(nr, {{"situacao", 0}});
        const int pos = f->Posicao(nr, 0, 1);
        Produto("MP-1");
        const int item = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MP-1"}, {"quant", 1}}).toInt();
        if (nr != 1002)
            f->Insere("cadneccom", {{"autoositem", item}, {"idpedcom", 55}});
    }
    auto tela = Abre();
    tela.Clica("CmdVis");
    Situacao(tela, "Cancelada");
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente alterar a situacao dessas o.s.?",
                           "Não é possivel cancelar, existem materiais com pedido de compra, cancele os pedidos de "
                           "compras para poder cancelar.\r\n1001, 1003."}));
    EXPECT_EQ(Situacoes({1001, 1002, 1003}), "0 0 0");

    // the reason asked for, written into the order's remark
    Parametros({{"infobscancelaos", "1"}});
    Marca(tela, {"1002"});
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Informa("Informe um motivo para o cancelamento da O.S.", "  ");
    tela.Informa("Informe um motivo para o cancelamento da O.S.", "cliente desistiu");
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens().last(), "1 O.S.s foram Alteradas.");
    EXPECT_EQ(Situacoes({1002}), "2");
    EXPECT_TRUE(Valor("SELECT obs FROM cados WHERE nrserv = 1002").toString().contains("cliente desistiu"));
}

// "Concluida" concludes whatever the old situation, books the stock first, then closes the running
// executions of every order not in production.
TEST_F(AltPed, ConcluirEFecharExecucoes)
{
    PostoAtivo("LASER", 4);
    auto execucao = [&](int nr) {
        const int pos = f->Posicao(nr, 0, 1);
        const int seq = f->Sequencia(pos, 10, "LASER");
        return f->Execucao(seq, 0, {{"executando", 1}, {"inicio", QDateTime(QDate(2026, 1, 1), QTime(8, 0))}});
    };
    Ordem(1001, {{"situacao", 2}});
    Ordem(1002, {{"situacao", 0}});
    Ordem(1003, {{"situacao", 1}});
    const int e2 = execucao(1002), e3 = execucao(1003);
    const QString fimE3 = Linhas("SELECT coalesce(fim::text, '-') FROM cadexe WHERE auto = ?", {e3});
    auto tela = Abre();
    tela.Clica("CmdVis");
    Marca(tela, {"1001"});
    Situacao(tela, "Concluida");
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente alterar a situacao dessas o.s.?",
                           "Não é possivel concluir Ordens de serviço manualmente."}));
    EXPECT_EQ(Situacoes({1001}), "2");

    Parametros({{"concluios", "1"}});
    ctx->ctx.IntegradoQuarlenII = true;
    auto estoque = std::make_shared<Estoque>(*f);
    ctx->ctx.Servicos().Registra<MovimentacaoEstoqueOS>(estoque);
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens().last(), "1 O.S.s foram Alteradas.");
    EXPECT_EQ(estoque->vistas, QStringList{"1001:2"});
    EXPECT_EQ(Situacoes({1001, 1002, 1003}), "3 0 1");
    EXPECT_EQ(Linhas("SELECT executando, fim = inicio FROM cadexe WHERE auto = ?", {e2}), "0/true");
    EXPECT_EQ(Linhas("SELECT executando, coalesce(fim::text, '-') FROM cadexe WHERE auto = ?", {e3}), "1/" + fimE3);
    EXPECT_EQ(Linhas("SELECT d.valant, d.valpos FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"
                     " WHERE a.ref = '1001' AND d.campo = 'situacao'"),
              "2/3");
}

TEST_F(AltPed, AlterarDadosDoPedido)
{
    Ordem(1001, {{"ordem", "A-1"}, {"leadtime", 5}, {"dtentr", QDate(2100, 1, 1)}, {"situacao", 0}});
    Ordem(1002, {{"ordem", "A-2"}, {"situacao", 0}});
    Ordem(1003, {{"ordem", "A-3"}, {"leadtime", 7}, {"situacao", 0}});
    f->Sql("INSERT INTO cadped (nrped, numpedcli) VALUES (700, 'CLI-OLD')");
    const int item = f->Insere("cadpeditem", {{"nrped", 700}, {"item", 1}, {"nrserv", 1001}}).toInt();
    auto tela = Abre();
    tela.Clica("CmdVis");
    tela.Clica("CmdAlterar");
    tela.Digita("Text_3", ctx->ctx.relogio->Hoje().addDays(-1).toString("dd/MM/yyyy"));
    tela.Clica("CmdAlterar");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Necessário preencher um campo para gerar alteração",
                           "Data de entrega deve ser superior ao dia de hoje."}));
    const QDate entrega = ctx->ctx.relogio->Hoje();
    tela.Digita("Text_3", entrega.toString("dd/MM/yyyy"));
    tela.Responde("Deseja realmente fazer essa alteração?", R::Nao);
    tela.Clica("CmdAlterar");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);

    Parametros({{"altdataentrpedido", "1"}});
    Marca(tela, {"1001", "1002"});
    tela.Digita("Text_2", "NOVO'1");
    tela.Controle<CtrlText>("CtrlGruOS").setCodigo("3");
    tela.Responde("Deseja realmente fazer essa alteração?", R::Sim);
    tela.Clica("CmdAlterar");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente fazer essa alteração?", "Deseja realmente fazer essa alteração?",
                           "O.S. modificadas com sucesso"}));
    const QString dia = entrega.toString("yyyy-MM-dd");
    // a delivery today passes; the empty lead-time box clears a stored lead time; the change log
    // keeps a quote as the log routine writes it
    EXPECT_EQ(Linhas("SELECT nrserv, ordem, to_char(dtentr, 'YYYY-MM-DD'), grupo, coalesce(leadtime::text, '-')"
                     " FROM cados ORDER BY nrserv"),
              QString("1001/NOVO'1/%1/3/- 1002/NOVO'1/%1/3/- 1003/A-3/2100-01-01/-/7").arg(dia));
    EXPECT_EQ(Linhas("SELECT a.tela, a.ref, d.campo, coalesce(d.valant, '-'), d.valpos FROM cadalt a"
                     " JOIN cadaltdad d ON d.codalt = a.codigo ORDER BY a.codigo, d.campo"),
              QString("FrmOS/1001/DtEntr/01/01/2100/%1 FrmOS/1001/Grupo/-/3 FrmOS/1001/LeadTime/5/- "
                      "FrmOS/1001/Ordem/A-1/NOVO`1 FrmPedIntII/700/NumPedCli/CLI-OLD/NOVO`1 "
                      "FrmOS/1002/DtEntr/01/01/2100/%1 FrmOS/1002/Grupo/-/3 FrmOS/1002/Ordem/A-2/NOVO`1")
                  .arg(entrega.toString("dd/MM/yyyy")));
    EXPECT_EQ(Linhas("SELECT p.numpedcli, to_char(i.dataentr, 'YYYY-MM-DD') FROM cadped p JOIN cadpeditem i"
                     " ON i.nrped = p.nrped WHERE i.auto = ?",
                     {item}),
              QString("NOVO'1/%1").arg(dia));
    EXPECT_EQ(tela.Form().windowTitle(), "Alterar Pedido e Data de Entrega");
    EXPECT_TRUE(tela.Form().isEnabled());
}

// The new data as a clerk types them: a date without separators is the date, a value that is no
// date or no whole number of days is refused with its message before anything is written.
TEST_F(AltPed, DadosDigitadosNoAlterar)
{
    struct Caso {
        const char* caixa;
        const char* digitado;
        QStringList mensagens; // after the question, when it comes
        const char* depois;    // nrserv/dtentr/leadtime of both orders
    };
    const QString sim = "Deseja realmente fazer essa alteração?";
    const QString ok = "O.S. modificadas com sucesso";
    const char* intactas = "1001/2100-01-01/4 1002/2100-01-01/6";
    const QString inteiro = "O LeadTime deve ser um número inteiro de dias entre 0 e 36.500.";
    // clang-format off
    const Caso casos[] = {
        {"Text_3",  "25012099",    {sim, ok},                  "1001/2099-01-25/- 1002/2099-01-25/-"},
        {"Text_3",  "25/01/2099",  {sim, ok},                  "1001/2099-01-25/- 1002/2099-01-25/-"},
        {"Text_3",  "31022099",    {"Data Inválida!", "Necessário preencher um campo para gerar alteração"}, intactas},
        {"Text_3",  "25012020",    {"Data de entrega deve ser superior ao dia de hoje."}, intactas},
        {"Text_10", "12",          {sim, ok},                  "1001/2100-01-01/12 1002/2100-01-01/12"},
        {"Text_10", "5d",          {"Valor Inválido!"},        intactas},
        {"Text_10", "abc",         {"Valor Inválido!"},        intactas},
        {"Text_10", "1,5",         {inteiro},                  intactas},
        {"Text_10", "3000000000",  {inteiro},                  intactas},
        {"Text_10", "1.000",       {sim, ok},                  "1001/2100-01-01/1000 1002/2100-01-01/1000"},
        {"Text_10", "36501",       {inteiro},                  intactas},
        {"Text_10", "-1",          {inteiro},                  intactas},
        {"Text_2",  nullptr,       {},                         intactas}, // 300 characters, below
    };
    // clang-format on
    for (const Caso& c : casos) {
        f->Sql("DELETE FROM cadaltdad");
        f->Sql("DELETE FROM cadalt");
        f->Sql("DELETE FROM cados");
        Ordem(1001, {{"leadtime", 4}, {"situacao", 0}});
        Ordem(1002, {{"leadtime", 6}, {"situacao", 0}});
        auto tela = Abre();
        tela.Clica("CmdVis");
        const QString digitado = c.digitado ? QString::fromUtf8(c.digitado) : QString(300, 'P');
        tela.Digita(c.caixa, digitado);
        QApplication::processEvents();
        if (c.mensagens.value(0) == sim)
            tela.Responde(sim, R::Sim);
        tela.Clica("CmdAlterar");
        const QStringList mensagens = tela.Mensagens();
        if (c.digitado) {
            EXPECT_EQ(mensagens, c.mensagens) << c.caixa << " " << c.digitado;
        } else {
            // the column's limit in the clerk's words, never the server's text
            ASSERT_EQ(mensagens.size(), 1) << qPrintable(mensagens.join("|"));
            EXPECT_TRUE(mensagens[0].contains("Novo Ped.") && mensagens[0].contains("255"))
                << qPrintable(mensagens[0]);
        }
        EXPECT_EQ(Linhas("SELECT nrserv, to_char(dtentr, 'YYYY-MM-DD'), coalesce(leadtime::text, '-') FROM cados"
                         " ORDER BY nrserv"),
                  c.depois)
            << c.caixa << " " << qPrintable(digitado.left(20));
        if (QString(c.depois) == intactas)
            EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0) << c.caixa << " " << qPrintable(digitado.left(20));
    }
}

// The date filters as a clerk types them: without separators they still filter.
TEST_F(AltPed, FiltrosDeDataDigitados)
{
    Ordem(1001, {{"data", QDate(2026, 1, 10)}, {"dtentr", QDate(2026, 5, 1)}});
    Ordem(1002, {{"data", QDate(2026, 2, 10)}, {"dtentr", QDate(2026, 6, 1)}});
    Ordem(1003, {{"data", QDate(2026, 3, 10)}, {"dtentr", QDate(2026, 7, 1)}});
    const std::pair<const char*, const char*> filtros[][2] = {
        {{"Text_6", "10022026"}, {"Text_7", "10032026"}},
        {{"Text_8", "01062026"}, {"Text_9", "01062026"}},
    };
    const QStringList esperado[] = {{"1002", "1003"}, {"1002"}};
    for (int i = 0; i < 2; ++i) {
        auto tela = Abre();
        for (const auto& [caixa, texto] : filtros[i]) {
            tela.Digita(caixa, texto);
            QApplication::processEvents();
        }
        tela.Clica("CmdVis");
        EXPECT_EQ(Lista(tela), esperado[i]) << filtros[i][0].first;
        EXPECT_EQ(tela.Mensagens(), QStringList{}) << filtros[i][0].first;
    }
}

// The request list over a table and a procedure of the installation, made here, and without them.
TEST_F(AltPed, RequisicoesCNC)
{
    Ordem(1001, {{"ordem", "900"}});
    Ordem(1002, {{"ordem", "900"}});
    Ordem(1003, {{"ordem", "901"}});
    auto lista = Abre();
    auto sem = Abre("FrmAltPedFiltro");
    EXPECT_TRUE(sem.Texto("LbAviso").contains("TB_REQUISICAO_CNC"));
    sem.Digita("Text_0", "1003");
    sem.Tecla("Text_0", Qt::Key_Return);
    sem.Digita("Text_1", "900");
    sem.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(Lista(lista), (QStringList{"1003", "1001", "1002"}));
    EXPECT_EQ(sem.Texto("Text_1"), "");
    sem.Form().close();

    f->Sql("CREATE TABLE tb_requisicao_cnc (auto serial PRIMARY KEY, programacnc text, codpro text, peso float,"
           " dataprog timestamp, datager timestamp, acao_sid integer DEFAULT 0, requisicao text, obs text)");
    f->Sql("CREATE FUNCTION usp_requisicao_chapas(p text) RETURNS void LANGUAGE sql AS"
           " $$ INSERT INTO tb_requisicao_cnc (programacnc, obs) VALUES (p, 'gerada') $$");
    f->Sql("INSERT INTO tb_requisicao_cnc (programacnc, acao_sid) VALUES ('A', 0), ('B', 1), ('C', 0)");
    auto tela = Abre("FrmAltPedFiltro");
    auto& modelo = *static_cast<ModeloPaginado*>(tela.Controle<QTableView>("TDBGrid1").model());
    auto cncs = [&] {
        QStringList r;
        for (int i = 0; i < modelo.rowCount(); ++i)
            r << modelo.Valor(i, QStringLiteral("CNC")).toString();
        return r;
    };
    EXPECT_FALSE(tela.Controle<QLabel>("LbAviso").isVisibleTo(&tela.Form()));
    EXPECT_EQ(cncs(), (QStringList{"C", "A", "B"})) << "by ACAO_SID, then the newest first";
    tela.Captura("FrmAltPedFiltro");
    tela.Form<FrmAltPedFiltro>().Ordena("CNC");
    EXPECT_EQ(cncs(), (QStringList{"A", "C", "B"}));
    tela.Form<FrmAltPedFiltro>().Ordena("ACAO_SID; DROP TABLE cados");
    EXPECT_EQ(cncs(), (QStringList{"A", "C", "B"})) << "a column outside the list is ignored";

    // within 2 seconds of a load the timer's load waits
    f->Sql("INSERT INTO tb_requisicao_cnc (programacnc) VALUES ('D')");
    tela.Form<FrmAltPedFiltro>().Carrega();
    EXPECT_EQ(cncs().size(), 3);

    // Delete: a row that made an action stays; another goes
    auto& grade = tela.Controle<QTableView>("TDBGrid1");
    tela.Form<FrmAltPedFiltro>().Carrega(true);
    grade.setCurrentIndex(modelo.index(cncs().indexOf("B"), 0));
    tela.Responde("Deseja realmente excluir este item", R::Sim);
    tela.Tecla("TDBGrid1", Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente excluir este item",
                           "Este item não pode ser deletado porque ja gerou Acao Sid."}));
    grade.setCurrentIndex(modelo.index(cncs().indexOf("D"), 0));
    tela.Responde("Deseja realmente excluir este item", R::Sim);
    tela.Tecla("TDBGrid1", Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja realmente excluir este item"});
    EXPECT_EQ(cncs(), (QStringList{"A", "C", "B"}));

    // a CNC program: its orders to the list, then the procedure with the program less its last character
    auto programa = std::make_shared<ProgramaCNC>();
    programa->resposta = "1003";
    ctx->ctx.Servicos().Registra<ProgramaCNCOS>(programa);
    tela.Digita("Text_2", "12345");
    tela.Tecla("Text_2", Qt::Key_Return);
    EXPECT_EQ(Linhas("SELECT programacnc, obs FROM tb_requisicao_cnc WHERE obs IS NOT NULL"), "1234/gerada");
    EXPECT_TRUE(cncs().contains("1234"));
    EXPECT_EQ(tela.Texto("Text_2"), "");
    tela.Form().close();

    // Delete needs the right to alter the order copy
    ctx->ctx.GrupoUsuario = semente->Grupo("So ver", {testkit::Direito("MnCopiaOS").Alterar()});
    auto leitura = Abre("FrmAltPedFiltro");
    leitura.Controle<QTableView>("TDBGrid1")
        .setCurrentIndex(static_cast<ModeloPaginado*>(leitura.Controle<QTableView>("TDBGrid1").model())->index(0, 0));
    leitura.Tecla("TDBGrid1", Qt::Key_Delete);
    EXPECT_EQ(leitura.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_requisicao_cnc").toInt(), 4);
}

// "+" opens the request list at installation 49, else the CNC import (not in this system yet).
TEST_F(AltPed, BotaoMais)
{
    ctx->ctx.SoftwareCAMAtivo = 1;
    auto tela = Abre();
    semente->Parametros({{"Empresa", 49}});
    int aberturas = 0;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmAltPedFiltro", [&](TelaTeste& lista) {
        ++aberturas;
        lista.Form().close();
    });
    tela.Clica("CmdMais");
    EXPECT_EQ(aberturas, 1);
    semente->Parametros({{"Empresa", 0}});
    tela.Clica("CmdMais");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A tela FrmImportaCNC não está disponível nesta instalação."});
    EXPECT_EQ(aberturas, 1);
}

// A cancellation of an order with a running execution asks first; No leaves it.
TEST_F(AltPed, CancelarComApontamentoAberto)
{
    PostoAtivo("LASER", 4);
    Ordem(1001, {{"situacao", 1}});
    Ordem(1002, {{"situacao", 1}});
    const int pos = f->Posicao(1001, 0, 1);
    f->Execucao(f->Sequencia(pos, 10, "LASER"), 0, {{"executando", 1}});
    auto tela = Abre();
    tela.Clica("CmdVis");
    Situacao(tela, "Cancelada");
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", R::Sim);
    tela.Responde("A ordem de serviço 1001 tem apontamentos em aberto, deseja realmente cancelar?", R::Nao);
    tela.Clica("CmdAltSit");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente alterar a situacao dessas o.s.?",
                           "A ordem de serviço 1001 tem apontamentos em aberto, deseja realmente "
                           "cancelar?",
                           "1 O.S.s foram Alteradas."}));
    EXPECT_EQ(Situacoes({1001, 1002}), "1 2");
}

// The interval typed in the request list, its column widths and its limit, kept per user.
TEST_F(AltPed, RequisicoesGuardamOIntervaloEAsLarguras)
{
    f->Sql("CREATE TABLE tb_requisicao_cnc (auto serial PRIMARY KEY, programacnc text, codpro text, peso float,"
           " dataprog timestamp, datager timestamp, acao_sid integer DEFAULT 0, requisicao text, obs text)");
    auto tela = Abre("FrmAltPedFiltro");
    EXPECT_EQ(tela.Texto("Text1"), "15");
    EXPECT_EQ(tela.Controle<QTimer>("Timer1").interval(), 15000);
    tela.Digita("Text1", "4");
    tela.Tecla("Text1", Qt::Key_Return);
    EXPECT_EQ(tela.Controle<QTimer>("Timer1").interval(), 4000);
    tela.Digita("Text1", "1.5"); // "." groups thousands: no time, never 15 seconds
    tela.Tecla("Text1", Qt::Key_Return);
    EXPECT_EQ(tela.Controle<QTimer>("Timer1").interval(), 4000);
    tela.Digita("Text1", "4");
    tela.Controle<QTableView>("TDBGrid1").horizontalHeader()->resizeSection(1, 177);
    tela.Controle<QComboBox>("cbTop").setCurrentText("Todos");
    tela.Form().close();
    auto outra = Abre("FrmAltPedFiltro");
    EXPECT_EQ(outra.Texto("Text1"), "4");
    EXPECT_EQ(outra.Controle<QTimer>("Timer1").interval(), 4000);
    EXPECT_EQ(outra.Controle<QTableView>("TDBGrid1").columnWidth(1), 177);
    EXPECT_EQ(outra.Controle<QComboBox>("cbTop").currentText(), "Todos");
}

} // namespace
