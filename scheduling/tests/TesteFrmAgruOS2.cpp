// The grouping screen through the form fixture: the listing and its footer, adding to a new group,
// the checks before any write, removing, the bulk procedures over the whole listing and the open
// by sequence from the positions editor.
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/grade/RodapeGrade.h"
#include "formkit/lookup/CtrlText.h"
#include "scheduling/RegistroScheduling.h"
#include "testkit/TelaTeste.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

class FrmAgruOS2Teste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        semente->Esvazia({"cadexe", "cadseq", "cadpos", "cados", "cadposto"});
        Parametros({{"bloqagruapontado", 0}, {"osqtdapon", 0}});
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 77").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'Metalúrgica Alfa')");
        laser = f->Posto("LASER", 1, {{"tipoapon", 1}, {"descricao", "Laser"}});
        dobra = f->Posto("DOBRA", 1, {{"tipoapon", 1}, {"descricao", "Dobra"}});
        f->Posto("SOLDA", 1, {{"tipoapon", 0}, {"descricao", "Solda"}});
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove("FrmAgruOS2");
    }
    // An order in programming with one position of quant pieces.
    int Posicao(double quant, const QString& pedido = "PED-1")
    {
        const int os = f->Ordem({{"situacao", 0}, {"ordem", pedido}, {"cliente", 77}, {"rnc", 0}});
        const int p = f->Posicao(os, 0, quant, {{"hierarquia", "01"}});
        return p;
    }
    static void Seleciona(TelaTeste& tela, const QString& grade, QList<int> linhas)
    {
        auto& g = tela.Controle<QTableView>(grade);
        g.clearSelection();
        for (int l : linhas)
            g.selectionModel()->select(g.model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The Programa column of a grid, row by row.
    static QList<int> Programas(TelaTeste& tela, const QString& grade)
    {
        auto& g = tela.Controle<QTableView>(grade);
        QList<int> r;
        for (int i = 0; i < g.model()->rowCount(); ++i)
            r << g.model()->index(i, 5).data().toInt();
        return r;
    }
    QVariant Grupo(int seq) { return f->Valor("SELECT autoagru FROM cadseq WHERE auto = ?", {seq}); }
    QString laser, dobra;
};

TEST_F(FrmAgruOS2Teste, NovoGrupoRemocaoEPostoDiferente)
{
    const int p1 = Posicao(10), p2 = Posicao(4);
    const int a = f->Sequencia(p1, 10, laser, {{"tempo", 1.5}});
    const int b = f->Sequencia(p2, 10, laser, {{"tempo", 2}});
    const int c = f->Sequencia(p2, 20, laser, {{"tempo", 1}});
    const int d = f->Sequencia(p1, 20, dobra, {{"tempo", 3}});
    f->Sequencia(p1, 30, "SOLDA"); // a workstation that does not group is never listed
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS2", {RegistraScheduling});
    EXPECT_EQ(tela.Form().windowTitle(), "Agrupar Sequencias");
    tela.Clica("CmdVisualizar");
    // by group (none yet), then workstation description
    EXPECT_EQ(Programas(tela, "DbGridLista"), (QList<int>{d, a, b, c}));
    EXPECT_EQ(tela.Texto("LblLista"), "Nr Registros = 4 - F2 = Selecionar tudo, F3 = Inverter seleção");
    EXPECT_EQ(tela.Controle<RodapeGrade>("RodapeLista").Texto(9), "Total 57,00");

    Seleciona(tela, "DbGridLista", {});
    tela.Clica("CmdAdd");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione um item para poder inserir"});

    // no group open: "yes" makes the first selected row the main sequence
    Seleciona(tela, "DbGridLista", {2, 1});
    tela.Responde("Não existe Agrupamento, Deseja criar um novo para os itens selecionados?", R::Sim);
    tela.Clica("CmdAdd");
    EXPECT_TRUE(tela.Mensagens().size() == 1);
    EXPECT_EQ(Grupo(a).toInt(), a);
    EXPECT_EQ(Grupo(b).toInt(), a);
    EXPECT_EQ(tela.Texto("TextA_0"), QString::number(a));
    EXPECT_EQ(Programas(tela, "DbGridA"), (QList<int>{a, b}));
    EXPECT_EQ(tela.Controle<RodapeGrade>("RodapeA").Texto(9), "Total 23,00");
    EXPECT_EQ(Programas(tela, "DbGridLista"), (QList<int>{d, c})) << "grouped rows leave the listing";

    // a row of another workstation: refused before anything is written
    Seleciona(tela, "DbGridLista", {1, 0});
    tela.Clica("CmdAdd");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é permitido agrupar postos diferentes"});
    EXPECT_TRUE(Grupo(c).isNull());
    EXPECT_TRUE(Grupo(d).isNull());
    Seleciona(tela, "DbGridLista", {1});
    tela.Clica("CmdAdd");
    EXPECT_EQ(Grupo(c).toInt(), a);

    // the main sequence cannot leave while others stay; the others can, and then all
    Seleciona(tela, "DbGridA", {0, 1});
    tela.Clica("CmdDel");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é permitido remover programa principal do agrupamento."});
    EXPECT_EQ(Grupo(a).toInt(), a);
    Seleciona(tela, "DbGridA", {2});
    tela.Clica("CmdDel");
    EXPECT_TRUE(Grupo(c).isNull());
    Seleciona(tela, "DbGridA", {0, 1});
    tela.Clica("CmdDel");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_TRUE(Grupo(a).isNull());
    EXPECT_TRUE(Grupo(b).isNull());
    tela.Captura();
}

TEST_F(FrmAgruOS2Teste, ExecucoesBloqueiamEAbrePorSequencia)
{
    const int p1 = Posicao(10);
    const int a = f->Sequencia(p1, 10, laser);
    const int b = f->Sequencia(p1, 20, laser, {{"autoagru", a}});
    f->Sql("UPDATE cadseq SET autoagru = auto WHERE auto = ?", {a});
    const int c = f->Sequencia(p1, 30, laser);
    f->Execucao(c, 1);
    Parametros({{"bloqagruapontado", 1}});
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS2", {RegistraScheduling});
    ASSERT_TRUE(QMetaObject::invokeMethod(&tela.Form(), "AbreProg", Q_ARG(qint32, b)));
    EXPECT_EQ(tela.Texto("TextA_0"), QString::number(a));
    EXPECT_EQ(Programas(tela, "DbGridA"), (QList<int>{a, b}));
    tela.Clica("CmdVisualizar");
    Seleciona(tela, "DbGridLista", {0});
    tela.Clica("CmdAdd");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é permitido adicionar sequencias de um agrupamento já apontado ou em andamento."});
    EXPECT_TRUE(Grupo(c).isNull());

    // an execution inside the group blocks removing
    f->Execucao(b, 1);
    Seleciona(tela, "DbGridA", {1});
    tela.Clica("CmdDel");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é permitido remover sequencias de um agrupamento já apontado."});
    EXPECT_EQ(Grupo(b).toInt(), a);
}

TEST_F(FrmAgruOS2Teste, AgruparEDesagruparTodos)
{
    const int p1 = Posicao(10, "X'1"), p2 = Posicao(4, "X'1");
    const int a = f->Sequencia(p1, 10, laser);
    const int b = f->Sequencia(p2, 10, laser);
    const int d = f->Sequencia(p1, 20, dobra);
    const int e = f->Sequencia(p2, 20, dobra);
    f->Sequencia(Posicao(2, "OUTRO"), 10, laser); // another order: filtered out
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS2", {RegistraScheduling});
    tela.Digita("Text_0", "X'1");
    tela.Clica("CmdVisualizar");
    EXPECT_EQ(Programas(tela, "DbGridLista").size(), 4);
    tela.Clica("CmdAgruparTodos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(Grupo(a).toInt(), a);
    EXPECT_EQ(Grupo(b).toInt(), a);
    EXPECT_EQ(Grupo(d).toInt(), d);
    EXPECT_EQ(Grupo(e).toInt(), d);
    // "Não": the grouped rows are gone; an empty listing does nothing
    EXPECT_TRUE(Programas(tela, "DbGridLista").isEmpty());
    tela.Clica("CmdDesagrupaTodos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(Grupo(a).toInt(), a);

    tela.Controle<QComboBox>("CbAgrupado").setCurrentIndex(1);
    tela.Clica("CmdVisualizar");
    f->Execucao(b, 1, {{"executando", 1}, {"fim", QVariant()}});
    tela.Clica("CmdDesagrupaTodos");
    EXPECT_EQ(tela.Caixas().value(0).titulo, "Validação");
    EXPECT_EQ(Grupo(b).toInt(), a);
    f->Sql("UPDATE cadexe SET executando = 0");
    tela.Clica("CmdDesagrupaTodos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_TRUE(Grupo(b).isNull());
    EXPECT_TRUE(Programas(tela, "DbGridLista").isEmpty());
    // the filters were remembered
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmAgruOS2", "Pedido", QString()).toString(), "X'1");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmAgruOS2", "Agrupado", 0).toInt(), 1);
}

// "Agrupar Todos" and "Desagrupar Todos" act on the rows the planner listed: a sequence another
// workstation made to match the filters after "Visualizar" is left as it is.
TEST_F(FrmAgruOS2Teste, TodosSaoOsListados)
{
    const int p1 = Posicao(10, "L-1"), p2 = Posicao(4, "L-1");
    const int a = f->Sequencia(p1, 10, laser);
    const int b = f->Sequencia(p2, 10, laser);
    auto outro = AbreOutro();
    auto insere = [&](const QString& autoagru) {
        QSqlQuery q(outro->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(QString("INSERT INTO cadseq (posicao, nrserv, sequencia, posto, autoagru)"
                                   " SELECT auto, nrserv, 30, 'LASER', %1 FROM cadpos WHERE auto = %2 RETURNING auto")
                               .arg(autoagru)
                               .arg(p1))
                    && q.next())
            << qPrintable(q.lastError().text());
        return q.value(0).toInt();
    };
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS2", {RegistraScheduling});
    tela.Digita("Text_0", "L-1");
    tela.Clica("CmdVisualizar");
    ASSERT_EQ(Programas(tela, "DbGridLista").size(), 2);
    const int c = insere("NULL");
    tela.Clica("CmdAgruparTodos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(Grupo(a).toInt(), a);
    EXPECT_EQ(Grupo(b).toInt(), a);
    EXPECT_TRUE(Grupo(c).isNull()) << "never listed";
    EXPECT_EQ(Programas(tela, "DbGridLista"), QList<int>{c}) << "the listing read again shows it";

    tela.Controle<QComboBox>("CbAgrupado").setCurrentIndex(1);
    tela.Clica("CmdVisualizar");
    ASSERT_EQ(Programas(tela, "DbGridLista").size(), 2);
    const int d = insere(QString::number(a));
    tela.Clica("CmdDesagrupaTodos");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_TRUE(Grupo(a).isNull());
    EXPECT_TRUE(Grupo(b).isNull());
    EXPECT_EQ(Grupo(d).toInt(), a) << "never listed";
}

TEST_F(FrmAgruOS2Teste, DireitosFixamTipoEEmpresa)
{
    if (!f->Valor("SELECT 1 FROM cademp WHERE codigo = 2").isValid())
        f->Sql("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (2)");
    f->Sql("UPDATE cadposto SET empresa = 1");
    const QString corte = f->Posto("CORTE2", 1, {{"tipoapon", 1}, {"descricao", "Corte Filial"}, {"empresa", 2}});
    auto sequencia = [&](int rnc, int empresa, const QString& posto) {
        const int os = f->Ordem({{"situacao", 0}, {"cliente", 77}, {"rnc", rnc}, {"empresa", empresa}});
        return f->Sequencia(f->Posicao(os, 0, 1, {{"hierarquia", "01"}}), 10, posto);
    };
    const int normal = sequencia(0, 1, laser), rnc = sequencia(1, 1, laser), filial = sequencia(0, 2, corte);
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {normal, normal, rnc});
    auto ordena = [](QList<int> l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    const struct {
        const char* descricao;
        std::optional<int> empresa;
        bool restrita;
        QList<testkit::Direito> direitos;
        int tipo;
        QList<int> listagem, grupo;
        // clang-format off
    } casos[] = {
        {"Livre", {}, false, {}, 0, {normal, rnc, filial}, {normal, rnc}},
        {"Só normais", {}, false, {testkit::Direito("BloqAltOSRNC")}, 1, {normal, filial}, {normal}},
        {"Só RNC", {}, false, {testkit::Direito("BloqAltOSNormal")}, 2, {rnc}, {rnc}},
        {"Filial", 2, true, {testkit::Direito("mnuRelProj").SomenteEmpresa()}, 0, {filial}, {normal, rnc}},
        // a company group without the restriction on mnuRelProj sees every company
        {"Filial livre", 2, false, {testkit::Direito("mnuRelProj")}, 0, {normal, rnc, filial}, {normal, rnc}},
        // clang-format on
    };
    int id = 870;
    for (const auto& c : casos) {
        ctx->ctx.GrupoUsuario = semente->Grupo(++id, c.descricao, c.empresa, c.direitos);
        auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS2", {RegistraScheduling});
        auto& tipo = tela.Controle<QComboBox>("CbTipo");
        EXPECT_EQ(tipo.currentIndex(), c.tipo) << c.descricao;
        EXPECT_EQ(tipo.isEnabled(), c.tipo == 0) << c.descricao;
        tela.Controle<QComboBox>("CbAgrupado").setCurrentIndex(2);
        tela.Clica("CmdVisualizar");
        EXPECT_EQ(ordena(Programas(tela, "DbGridLista")), ordena(c.listagem)) << c.descricao;
        ASSERT_TRUE(QMetaObject::invokeMethod(&tela.Form(), "AbreProg", Q_ARG(qint32, normal)));
        EXPECT_EQ(ordena(Programas(tela, "DbGridA")), ordena(c.grupo)) << c.descricao;
        // the company's workstations only, and the company box preset and closed
        auto& posto = tela.Controle<CtrlText>("CtrlPosto");
        posto.setCodigo(laser);
        EXPECT_EQ(posto.Codigo(), c.restrita ? QString() : laser) << c.descricao;
        posto.setCodigo(corte);
        EXPECT_EQ(posto.Codigo(), corte) << c.descricao;
        EXPECT_EQ(tela.Controle<CtrlText>("CtrlEmp").Codigo(), c.restrita ? "2" : "") << c.descricao;
        EXPECT_TRUE(tela.Mensagens().isEmpty()) << c.descricao;
    }
}

} // namespace
