// The register kit's trees, the places of a form's own widgets and the save checks that bring
// their control's page forward, on the real server.
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/GradeDetalhe.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using testkit::TelaTeste;

// A form of no record: a tree of groups, moved by cut and paste, whose chosen group lists its items
// and names itself in a label of the form's own, put where the form declares.
class FrmKitArvore : public FormularioCadastro {
public:
    explicit FrmKitArvore(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
    {
        escolhido = new QLabel(this);
        escolhido->setObjectName("LblEscolhido");
        Espaco("FraGrupos", cadastro::Lugar::AoLado)->addWidget(escolhido);
        connect(ArvoreDe("TvGrupos"), &ArvoreCadastro::NoMudou, this,
                [this](const QVariant& chave) { escolhido->setText(ArvoreDe("TvGrupos")->LinhaDe(chave).value("nome").toString()); });
        Carrega();
        ArvoreDe("TvGrupos")->Carrega();
    }
    QLabel* escolhido = nullptr;
    int gravacoes = 0;

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitArvore";
        d.titulo = "Grupos";
        d.controles = {{.nome = "TvGrupos", .entrada = Tipo::Arvore, .tamanho = 8, .moldura = "FraGrupos"}};
        d.molduras = {{"FraGrupos", "Grupos:"}};
        d.detalhes = {{.nome = "GrdItens",
                       .tabela = "KitItem",
                       .chaves = {{"Mestre", "Grupo"}},
                       .chaveLinha = "Auto",
                       .colunas = {ClsColuna("Descricao", "Descrição", 2400)},
                       .ordem = "Descricao",
                       .somenteLeitura = true}};
        d.arvores = {{
            .nome = "TvGrupos",
            .sql = "SELECT Id AS Chave, Pai, Nome AS Texto, Nome, Inativo FROM KitGrupo ORDER BY Nome",
            .cor = [](DonoArvore&, const QVariantMap& l) { return l.value("inativo").toInt() ? QColor(Qt::gray) : QColor(); },
            .move = MoveArvore::Recorta,
            .grava = [](DonoArvore& f, const QVariant& chave, const QVariant& pai) -> QString {
                auto& form = static_cast<FrmKitArvore&>(f);
                ++form.gravacoes;
                if (pai.toInt() == 99)
                    return "Grupo fechado.";
                f.Banco().ExecutaInstrucao("UPDATE KitGrupo SET Pai = ? WHERE Id = ?", {pai, chave}).ValorOuLanca();
                return {};
            },
            .detalhes = {"GrdItens"},
            .comRegistro = false,
        }};
        d.sair = {};
        return d;
    }
};

// The same groups under a root node of the form's own, only the root open after a read; the
// form's own writes shown through the tree.
class FrmKitRaiz : public FormularioCadastro {
public:
    explicit FrmKitRaiz(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
    {
        Carrega();
        ArvoreDe("TvGrupos")->Carrega();
    }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitRaiz";
        d.titulo = "Grupos";
        d.controles = {{.nome = "TvGrupos", .entrada = Tipo::Arvore, .tamanho = 8}};
        d.arvores = {{.nome = "TvGrupos",
                      .sql = "SELECT Id AS Chave, Pai, Nome AS Texto FROM KitGrupo ORDER BY Nome",
                      .orfaoNoTopo = false,
                      .raiz = "Todos",
                      .chaveRaiz = 0,
                      .expandida = false,
                      .comRegistro = false}};
        d.sair = {};
        return d;
    }
};

// Three tabs; a box of each, a blank check of the kit's on the third and the form's own check
// (what the form knows, not a box) on the second.
class FrmKitAbas : public FormularioCadastro {
public:
    explicit FrmKitAbas(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
    {
        grade = new QTableView(this);
        grade->setObjectName("GrdPropria");
        Espaco("TabDois", cadastro::Lugar::Ocupa)->addWidget(grade);
        abaixo = new QLabel("F12 para ver", this);
        abaixo->setObjectName("LblAbaixo");
        Espaco("TabUm")->addWidget(abaixo);
        Carrega();
    }
    QTableView* grade = nullptr;
    QLabel* abaixo = nullptr;
    bool bloqueado = false; // what the form's own check tests

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitAbas";
        d.titulo = "Abas";
        d.controles = {
            {"Text(0)", "Codigo", "Código:", "N", 10, CaixaCodigo | Desabilitado},
            {"Text(1)", "Nome", "Nome:", "T", 30, Nenhuma, "TabUm"},
            {"Text(2)", "Email", "E-mail:", "T", 30, Nenhuma, "TabDois"},
            {"Text(3)", "Limite", "Limite:", "N", 10, Nenhuma, "TabTres", "FraLimite"},
        };
        d.abas = {{"TabUm", "Um"}, {"TabDois", "Dois"}, {"TabTres", "Três"}};
        d.molduras = {{"FraLimite", "Limite", "TabTres"}};
        d.regras = {
            {.teste = validacao::Teste::EmBranco, .controle = "Text(1)", .mensagem = "Informe o nome.", .foco = "Text(1)"},
            {.teste = validacao::Teste::EmBranco, .controle = "Text(3)", .mensagem = "Informe o limite.", .foco = "Text(3)"},
            {.teste = validacao::Teste::Predicado,
             .controle = "Text(2)",
             .mensagem = "Cadastro bloqueado.",
             .falha = [](FormularioCadastro& f) { return static_cast<FrmKitAbas&>(f).bloqueado; }},
        };
        d.interfaces = {"", {}, {0, "KitMestre", "Codigo", 1, "", "Codigo", ""}};
        return d;
    }
};

// The kit's tree with its drop reachable: the window system hands a drop to the viewport only
// while a drag of its own runs, which a test cannot start.
class ArvoreSolta : public ArvoreCadastro {
public:
    using ArvoreCadastro::ArvoreCadastro;
    void Solta(QDropEvent& e) { dropEvent(&e); }
};

// A hand-built form, a plain widget and no register, holding the kit's tree: its groups are
// dragged onto one another.
class FrmKitArrasta : public QWidget, public cadastro::DonoArvore {
public:
    explicit FrmKitArrasta(ContextoSistema& ctx) : m_ctx(ctx)
    {
        setObjectName("FrmKitArrasta");
        arvore = new ArvoreSolta(*this,
                                    {.nome = "TvGrupos",
                                     .sql = "SELECT Id AS Chave, Pai, Nome AS Texto FROM KitGrupo ORDER BY Nome",
                                     .move = cadastro::MoveArvore::Arrasta,
                                     .grava = [](cadastro::DonoArvore& f, const QVariant& chave, const QVariant& pai) {
                                         ++static_cast<FrmKitArrasta&>(f).gravacoes;
                                         f.Banco().ExecutaInstrucao("UPDATE KitGrupo SET Pai = ? WHERE Id = ?", {pai, chave})
                                             .ValorOuLanca();
                                         return QString();
                                     }},
                                    this);
        arvore->setObjectName("TvGrupos");
        (new QVBoxLayout(this))->addWidget(arvore);
        resize(300, 400);
        arvore->Carrega();
    }
    ContextoSistema& Contexto() const override { return m_ctx; }
    DBFunc& Banco() const override { return *m_ctx.DBPrincipal; }
    void Informa(const QString& texto, const QString& titulo) const override
    {
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, titulo);
    }
    ArvoreSolta* arvore = nullptr;
    int gravacoes = 0;

private:
    ContextoSistema& m_ctx;
};

class KitArvore : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS KitGrupo");
        Sql("DROP TABLE IF EXISTS KitItem");
        Sql("DROP TABLE IF EXISTS KitMestre");
        Sql("CREATE TABLE KitGrupo (Id integer PRIMARY KEY, Pai integer, Nome citext, Inativo smallint DEFAULT 0)");
        Sql("CREATE TABLE KitItem (Auto serial PRIMARY KEY, Mestre integer NOT NULL, Descricao citext)");
        Sql("CREATE TABLE KitMestre (Codigo integer PRIMARY KEY, Nome citext, Email citext, Limite numeric(12,2))");
        // A ── B ── C, D at the top; E's parent is missing; F and G name each other.
        Sql("INSERT INTO KitGrupo (Id, Pai, Nome, Inativo) VALUES (1, NULL, 'A', 0), (2, 1, 'B', 0), (3, 2, 'C', 1), "
            "(4, NULL, 'D', 0), (5, 77, 'E', 0), (6, 7, 'F', 0), (7, 6, 'G', 0)");
        Sql("INSERT INTO KitItem (Mestre, Descricao) VALUES (1, 'PREGO'), (2, 'COLA'), (2, 'CHAPA')");
        ctx->ctx.DBPrincipal = db.get();
    }
    // Each group as "name<parent name" ("-" at the top), by name.
    QString Arvore(const ArvoreCadastro& a)
    {
        QStringList r;
        for (const char* nome : {"A", "B", "C", "D", "E", "F", "G"}) {
            QTreeWidgetItem* i = nullptr;
            for (QTreeWidgetItemIterator it(const_cast<ArvoreCadastro*>(&a)); *it; ++it)
                if ((*it)->text(0) == nome)
                    i = *it;
            r << QString("%1<%2").arg(nome, i && i->parent() ? i->parent()->text(0) : "-");
        }
        return r.join(' ');
    }
    QString PaisGravados()
    {
        QStringList r;
        for (const auto& l : db->ConsultaLinhas("SELECT Id, coalesce(Pai::text, '-') FROM KitGrupo ORDER BY Id"))
            r << l[0].toString() + "<" + l[1].toString();
        return r.join(' ');
    }
};

TEST_F(KitArvore, NosDaConsultaSobSeusPaisComCorPorRegra)
{
    FrmKitArvore f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& a = t.Controle<ArvoreCadastro>("TvGrupos");
    // A missing parent and a cycle leave their nodes at the top rather than losing them.
    EXPECT_EQ(Arvore(a), "A<- B<A C<B D<- E<- F<G G<-");
    EXPECT_EQ(a.ItemDe(3)->foreground(0).color(), QColor(Qt::gray));
    EXPECT_TRUE(a.Descendente(3, 1));
    EXPECT_FALSE(a.Descendente(1, 3));
}

TEST_F(KitArvore, RaizDoFormENosQueOFormGravou)
{
    FrmKitRaiz f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& a = t.Controle<ArvoreCadastro>("TvGrupos");
    // E's parent is missing and F and G name each other: left out, with what hangs under them.
    EXPECT_EQ(Arvore(a), "A<Todos B<A C<B D<Todos E<- F<- G<-");
    EXPECT_EQ(a.ItemDe(5), nullptr);
    EXPECT_EQ(a.Chave().toInt(), 0) << "the root chosen";
    EXPECT_TRUE(a.ItemDe(0)->isExpanded());
    EXPECT_FALSE(a.ItemDe(1)->isExpanded());

    QTreeWidgetItem* novo = a.AdicionaNo(2, {{"Chave", 8}, {"Texto", "H"}});
    ASSERT_NE(novo, nullptr);
    EXPECT_EQ(novo->parent(), a.ItemDe(2));
    EXPECT_TRUE(a.Descendente(8, 1));
    EXPECT_EQ(a.AdicionaNo(2, {{"Chave", 8}, {"Texto", "H"}}), nullptr) << "a key shown once";
    // A removed branch takes its descendants out of the keys too: nothing reaches a deleted node.
    ASSERT_TRUE(a.Escolhe(3));
    a.RemoveNo(2);
    for (int gone : {2, 3, 8})
        EXPECT_EQ(a.ItemDe(gone), nullptr) << gone;
    EXPECT_FALSE(a.Descendente(3, 1));
    EXPECT_FALSE(a.Escolhe(3));
    EXPECT_EQ(a.Chave().toInt(), 1) << "the removed branch's parent chosen";
}

TEST_F(KitArvore, RecortaEColaRecusandoAbaixoDeSiMesmo)
{
    struct Caso {
        int recorta;
        int cola; // 0: no node chosen, the top
        const char* mensagem;
        const char* pais; // as stored after
    };
    // clang-format off
    const Caso casos[] = {
        {1, 3, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {1, 1, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {2, 2, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {3, 4, "",                                                "1<- 2<1 3<4 4<- 5<77 6<7 7<6"},
        {2, 0, "",                                                "1<- 2<- 3<4 4<- 5<77 6<7 7<6"},
        {4, 2, "",                                                "1<- 2<- 3<4 4<2 5<77 6<7 7<6"},
        {2, 3, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<- 3<4 4<2 5<77 6<7 7<6"},
    };
    // clang-format on
    FrmKitArvore f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& a = t.Controle<ArvoreCadastro>("TvGrupos");
    for (const Caso& c : casos) {
        const int antes = f.gravacoes;
        a.setFocus();
        ASSERT_TRUE(a.Escolhe(c.recorta));
        QTest::keyClick(&a, Qt::Key_X, Qt::ControlModifier);
        if (c.cola)
            ASSERT_TRUE(a.Escolhe(c.cola));
        else
            a.setCurrentItem(nullptr);
        QTest::keyClick(&a, Qt::Key_V, Qt::ControlModifier);
        const QStringList esperado = *c.mensagem ? QStringList{c.mensagem} : QStringList{};
        EXPECT_EQ(t.Mensagens(), esperado) << c.recorta << " under " << c.cola;
        EXPECT_EQ(PaisGravados(), c.pais) << c.recorta << " under " << c.cola;
        EXPECT_EQ(f.gravacoes - antes, *c.mensagem ? 0 : 1) << "a refused paste never reaches the write";
        if (!*c.mensagem) {
            EXPECT_EQ(a.Chave().toInt(), c.recorta) << "the moved node stays chosen";
            EXPECT_FALSE(a.Recortado().isValid()) << "a paste empties the cut";
        }
    }
    // The form's routine refusing: nothing moves in the tree either.
    Sql("INSERT INTO KitGrupo (Id, Nome) VALUES (99, 'Z')");
    a.Carrega();
    const QString antes = Arvore(a);
    EXPECT_FALSE(a.Move(1, 99));
    EXPECT_EQ(t.Mensagens(), QStringList{"Grupo fechado."});
    EXPECT_EQ(Arvore(a), antes);
}

TEST_F(KitArvore, ArrastaNumFormQueNaoEhCadastroRecusandoAbaixoDeSiMesmo)
{
    struct Caso {
        int arrasta;
        int solta; // 0: below the last node, the top
        const char* mensagem;
        const char* pais; // as stored after
    };
    // clang-format off
    const Caso casos[] = {
        {1, 3, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {1, 2, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {2, 2, "",                                                "1<- 2<1 3<2 4<- 5<77 6<7 7<6"},
        {3, 4, "",                                                "1<- 2<1 3<4 4<- 5<77 6<7 7<6"},
        {2, 0, "",                                                "1<- 2<- 3<4 4<- 5<77 6<7 7<6"},
        {4, 2, "",                                                "1<- 2<- 3<4 4<2 5<77 6<7 7<6"},
        {2, 3, "Não é possível colar um item abaixo dele mesmo.", "1<- 2<- 3<4 4<2 5<77 6<7 7<6"},
    };
    // clang-format on
    FrmKitArrasta f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    ArvoreCadastro& a = *f.arvore;
    for (const Caso& c : casos) {
        const int antes = f.gravacoes;
        const QString arvoreAntes = Arvore(a);
        ASSERT_TRUE(a.Escolhe(c.arrasta));
        QApplication::processEvents();
        // The drop where a clerk lets the node go: on the target's row, or under the last row.
        QPoint onde(a.viewport()->width() / 2, a.viewport()->height() - 2);
        if (c.solta) {
            a.scrollToItem(a.ItemDe(c.solta));
            onde = a.visualItemRect(a.ItemDe(c.solta)).center();
        }
        QMimeData dados;
        dados.setData("application/x-qabstractitemmodeldatalist", QByteArray());
        QDropEvent solta(QPointF(onde), Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        f.arvore->Solta(solta);
        QApplication::processEvents();
        const QStringList esperado = *c.mensagem ? QStringList{c.mensagem} : QStringList{};
        EXPECT_EQ(t.Mensagens(), esperado) << c.arrasta << " onto " << c.solta;
        EXPECT_EQ(PaisGravados(), c.pais) << c.arrasta << " onto " << c.solta;
        const bool move = !*c.mensagem && c.arrasta != c.solta;
        EXPECT_EQ(f.gravacoes - antes, move ? 1 : 0) << "a refused drop never reaches the write";
        if (!move)
            EXPECT_EQ(Arvore(a), arvoreAntes) << "the widget never moves the item itself";
        else
            EXPECT_EQ(a.Chave().toInt(), c.arrasta) << "the moved node stays chosen";
    }
}

TEST_F(KitArvore, EscolhaDoNoConduzLinhasEPainelDoForm)
{
    FrmKitArvore f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& a = t.Controle<ArvoreCadastro>("TvGrupos");
    DetalheCadastro& itens = t.Controle<GradeDetalhe>("GrdItens").Detalhe();
    struct Caso {
        int no;
        int linhas;
        const char* rotulo;
    };
    for (const Caso& c : {Caso{2, 2, "B"}, Caso{1, 1, "A"}, Caso{4, 0, "D"}}) {
        ASSERT_TRUE(a.Escolhe(c.no));
        EXPECT_EQ(itens.Linhas(), c.linhas) << c.rotulo;
        EXPECT_EQ(t.Texto("LblEscolhido"), c.rotulo);
    }
    // A read again keeps the chosen node and its rows; a node gone leaves the first chosen.
    Sql("INSERT INTO KitItem (Mestre, Descricao) VALUES (4, 'TINTA')");
    a.Carrega();
    EXPECT_EQ(a.Chave().toInt(), 4);
    EXPECT_EQ(itens.Linhas(), 1);
    Sql("DELETE FROM KitGrupo WHERE Id = 4");
    a.Carrega();
    EXPECT_EQ(t.Texto("LblEscolhido"), "A");
    EXPECT_EQ(itens.Linhas(), 1);
    // The form's own label went beside the frame's rows, not over them.
    const QWidget& arvore = a;
    EXPECT_GE(f.escolhido->mapTo(&f, QPoint()).x(), arvore.mapTo(&f, QPoint(arvore.width(), 0)).x());
}

TEST_F(KitArvore, RegraFalhaTrazAAbaDoSeuControleAFrente)
{
    struct Caso {
        const char* nome;
        const char* limite;
        bool bloqueado;
        int abaAntes;
        const char* mensagem;
        int abaDepois;
        const char* foco; // empty: not moved by the check
    };
    // clang-format off
    const Caso casos[] = {
        {"ANA", "",   false, 0, "Informe o limite.",   2, "Text_3"},
        {"ANA", "",   false, 1, "Informe o limite.",   2, "Text_3"},
        {"",    "5",  false, 2, "Informe o nome.",     0, "Text_1"},
        {"ANA", "5",  true,  0, "Cadastro bloqueado.", 1, ""},
        {"ANA", "5",  false, 1, "",                    1, ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        FrmKitAbas f(ctx->ctx);
        TelaTeste t(f, *ctx);
        t.Mostra();
        f.bloqueado = c.bloqueado;
        auto& abas = t.Controle<QTabWidget>("SSTab1");
        t.Clica("CmdAdicionar");
        abas.setCurrentIndex(0);
        t.Digita("Text_1", c.nome);
        abas.setCurrentIndex(2);
        t.Digita("Text_3", c.limite);
        abas.setCurrentIndex(c.abaAntes);
        t.Clica("CmdAdicionar");
        const QStringList esperado = *c.mensagem ? QStringList{c.mensagem} : QStringList{};
        EXPECT_EQ(t.Mensagens(), esperado) << c.nome << "/" << c.limite;
        EXPECT_EQ(abas.currentIndex(), c.abaDepois) << c.mensagem;
        if (*c.foco)
            EXPECT_EQ(t.Foco(), c.foco) << c.mensagem;
    }
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM KitMestre").Valor().toInt(), 1);
}

TEST_F(KitArvore, EspacosDoFormFicamOndeDeclarados)
{
    FrmKitAbas f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    f.resize(700, 600);
    auto& abas = t.Controle<QTabWidget>("SSTab1");
    // Below the page's rows: the label under the name box.
    abas.setCurrentIndex(0);
    QCoreApplication::processEvents();
    QWidget& nome = t.Controle<QLineEdit>("Text_1");
    EXPECT_GT(f.abaixo->mapTo(&f, QPoint()).y(), nome.mapTo(&f, QPoint(0, nome.height())).y() - 1);
    // Taking the page's height: the builder's stretch gives way, so the grid grows with the form.
    abas.setCurrentIndex(1);
    QCoreApplication::processEvents();
    const int altura = f.grade->height();
    f.resize(700, 800);
    QCoreApplication::processEvents();
    EXPECT_GE(f.grade->height(), altura + 150);
    EXPECT_EQ(f.Espaco("TabDois", cadastro::Lugar::Ocupa), f.Espaco("TabDois", cadastro::Lugar::Ocupa));
}

} // namespace
