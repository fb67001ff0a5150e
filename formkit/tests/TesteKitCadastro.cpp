// The register kit on the real server: a form built from its tables (tabs, frames, option
// groups, a bound combo, an extra command, save checks as rows) with a detail grid saved in the
// master's transaction together with the change log.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/GradeDetalhe.h"
#include "formkit/cadastro/ListaDetalhe.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;

class FrmKitTeste : public FormularioCadastro {
public:
    explicit FrmKitTeste(ContextoSistema& ctx, bool extras = false) : FormularioCadastro(ctx, Tabelas(extras))
    {
        QComboBox* cor = Combo("cbCor");
        cor->addItem("Azul", 1);
        cor->addItem("Verde", 2);
        Carrega();
    }

    QStringList saidas, teclas; // what reached the form's handlers

protected:
    void Controle_LostFocus(QWidget* controle) override { saidas << controle->objectName(); }
    bool Controle_KeyDown(QWidget* controle, int tecla) override
    {
        if (tecla != Qt::Key_F7)
            return false;
        teclas << controle->objectName();
        return true;
    }
    void Detalhe_ValidaCelula(const QString&, int, const QString& coluna, QVariant& valor, bool& Cancel) override
    {
        if (coluna == "qtd" && !valor.isNull() && valor.toDouble() < 0) {
            Informa("A quantidade não pode ser negativa.");
            Cancel = true;
        }
    }

private:
    static cadastro::Definicao Tabelas(bool extras)
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitTeste";
        d.titulo = "Cadastro do Kit";
        // clang-format off
        d.controles = {
            // control  column    label       input kind   length notes        tab         frame        value
            {"Text(0)", "Codigo", "Código:",  "N",         10,    CaixaCodigo | Desabilitado, "", "FraDados"},
            {"Text(1)", "Nome",   "Nome:",    "T",         40,    Nenhuma,     "",         "FraDados"},
            {"OptJur",  "Pessoa", "Jurídica", Tipo::Opcao, 0,     Nenhuma,     "",         "FraPessoa", 1},
            {"OptFis",  "Pessoa", "Física",   Tipo::Opcao, 0,     MesmaLinha,  "",         "FraPessoa", 0},
            {"Text(2)", "Email",  "E-mail:",  "T",         100,   Nenhuma,     "TabGeral", "FraEmail"},
            {"Text(3)", "Limite", "Limite:",  "N",         10,    Nenhuma,     "TabGeral"},
            {"cbCor",   "Cor",    "Cor:",     Tipo::Combo, 20,    Nenhuma,     "TabGeral"},
        };
        d.abas = {{"TabGeral", "Geral"}, {"TabItens", "Itens"}};
        d.molduras = {{"FraDados", "Dados do Funcionário"}, {"FraPessoa", "Pessoa"},
                      {"FraEmail", "Assunto e-mail", "TabGeral"}};
        d.comandos = {{"CmdTestar", "&Testar"}};
        d.detalhes = {{
            .nome = "GrdItens", .tabela = "KitItem", .chaves = {{"Mestre", "Codigo"}}, .chaveLinha = "Auto",
            .colunas = {ClsColuna("Descricao", "Descrição", 2400), ClsColuna("Qtd", "Quantidade", 1200).ComFormato("#,##0.00"),
                        ClsColuna("Ativo", "Ativo", 600).ComoMarca(), ClsColuna("Auto", "Nº", 600).SoLeitura()},
            .ordem = "Auto", .aba = "TabItens",
            .regras = {{"Informe a descrição do item.",
                        [](const QVariantMap& l) { return l.value("descricao").toString().trimmed().isEmpty(); }}},
        }};
        d.regras = {
            {validacao::Teste::EmBranco,    "Text(1)", "Informe o nome.",        "Text(1)"},
            {validacao::Teste::Duplicado,   "Text(1)", "Nome já cadastrado.",    "Text(1)", "Nome"},
            {validacao::Teste::Predicado,   "",        "Nome proibido.",         "Text(1)", "", "", 0, 0,
             [](FormularioCadastro& f) { return f.TextoDe("Text(1)") == "PROIBIDO"; }},
            {validacao::Teste::Email,       "Text(2)", "E-mail inválido.",       "Text(2)"},
            {validacao::Teste::ForaDaFaixa, "Text(3)", "Limite fora da faixa.",  "Text(3)", "", "", 0, 1000},
        };
        d.interfaces = {"", {}, {0, "KitMestre", "Codigo", 1, "", "Codigo", ""}};
        if (extras) {
            // A null person shows (and logs as) "Física"; none chosen stores 9.
            d.gruposOpcao = {{"Pessoa", 0, 9}};
            d.controles.push_back({"CmdAbre", "", "Abrir", Tipo::Botao});
            // Boxes of no column: typing into the first starts editing, into the second does not.
            d.controles.push_back({"Text(4)", "", "Senha:", "", 10, DigitaEdita});
            d.controles.push_back({"Text(5)", "", "Nota:", "", 10});
            d.dicas = {{"Text(1)", "Nome completo"}, {"Text(1)", "O nome", true}, {"OptJur", "Empresa"}};
            d.aberturas = {{"FrmKitAusente", "CmdAbre"}, {"FrmKitAusente", "", Qt::Key_F10}};
            // An empty limit becomes 7 before the checks, and stays even when one refuses.
            d.regras.insert(d.regras.begin(), {validacao::Teste::Padrao, "Text(3)", "7"});
            // Another row's e-mail, edited records included; a limit of 999 keeps a row out.
            d.regras.push_back({.teste = validacao::Teste::Repetido, .controle = "Text(2)",
                                .mensagem = "O e-mail já é de %1.", .foco = "Text(2)", .coluna = "Email",
                                .filtro = "coalesce(Limite, 0) <> 999", .mostra = "Nome", .brancoPassa = true});
        }
        // clang-format on
        return d;
    }
};

// A master whose items are a list with the item's editor below it, in frames inside its frame.
class FrmKitLista : public FormularioCadastro {
public:
    explicit FrmKitLista(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
    {
        QComboBox* ativo = Combo("cbAtivo(0)");
        ativo->addItem("Não", 0);
        ativo->addItem("Sim", 1);
        Carrega();
    }

protected:
    void Detalhe_ValidaEditor(const QString& detalhe, QVariantMap& valores, bool& Cancel) override
    {
        validados << detalhe;
        if (valores.value("Descricao").toString().trimmed().isEmpty()) {
            Informa("Informe a descrição do item.");
            Text(2)->setFocus();
            Cancel = true;
        }
    }

public:
    QStringList validados;

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitLista";
        d.titulo = "Itens em lista";
        // clang-format off
        d.controles = {
            // control         column       label        input kind   length notes       tab frame
            {"Text(0)",        "Codigo",    "Código:",   "N",         10,    CaixaCodigo | Desabilitado, "", "FraMestre"},
            {"Text(1)",        "Nome",      "Nome:",     "T",         40,    Nenhuma,    "", "FraMestre"},
            {"Text(2)",        "Descricao", "Descrição:", "T",        30,    Nenhuma,    "", "fmItem(0)"},
            {"Text(3)",        "Qtd",       "Qtd:",      "N",         8,     Nenhuma,    "", "fmItem(1)"},
            {"cbAtivo(0)",     "Ativo",     "Ativo:",    Tipo::Combo, 0,     Nenhuma,    "", "fmItem(1)"},
            {"CmdAddItem",     "",          "Adicionar", Tipo::Botao, 0,     Nenhuma,    "", "FraComandosItem"},
            {"CmdExcluirItem", "",          "Excluir",   Tipo::Botao, 0,     MesmaLinha, "", "FraComandosItem"},
        };
        d.molduras = {
            {"FraMestre",       "Dados:"},
            {"FraItens",        "Itens:"},
            {"fmItem(0)",       "Item",       "", false, "FraItens"},
            {"fmItem(1)",       "Quantidade", "", true,  "FraItens"},
            {"FraComandosItem", "Comandos",   "", false, "FraItens"},
        };
        // clang-format on
        cadastro::Detalhe itens;
        itens.nome = "LsItens";
        itens.tabela = "KitItem";
        itens.chaves = {{"Mestre", "Codigo"}};
        itens.chaveLinha = "Auto";
        itens.colunas = {ClsColuna("Descricao", ""), ClsColuna("Qtd", ""), ClsColuna("Ativo", "")};
        itens.ordem = "Descricao";
        itens.moldura = "FraItens";
        itens.vista = Vista::Lista;
        itens.botaoNovo = "CmdAddItem";
        itens.botaoExcluir = "CmdExcluirItem";
        itens.perguntaExclusao = "Excluir este item?";
        d.detalhes = {itens};
        d.interfaces = {"", {}, {0, "KitMestre", "Codigo", 1, "", "Codigo", ""}};
        return d;
    }
};

// A form of no record: a lookup chooses the master, its items are added through a button of the
// table (its checks first) and written at once, each write checked inside its transaction.
class FrmKitSemRegistro : public FormularioCadastro {
public:
    explicit FrmKitSemRegistro(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

    QStringList cliques, saidas;
    double limite = 100; // the sum of a master's quantities

protected:
    void Botao_Click(const QString& nome) override
    {
        cliques << nome;
        if (nome == "CmdPor")
            Detalhe("GrdItens")->GravaLinha(-1, {{"Descricao", TextoDe("Text(0)")}, {"Qtd", TextoDe("Text(3)")}});
    }
    QString Detalhe_AntesDeGravar(const QString&, QVariantMap& valores, const QVariantMap& guardados) override
    {
        // Written in the same transaction, so a refusal takes it back too.
        Banco().ExecutaInstrucao("INSERT INTO KitMestre (Codigo, Nome) VALUES (99, 'RASTRO')").ValorOuLanca();
        const double outros = Banco()
                                  .ConsultaValor("SELECT coalesce(sum(Qtd), 0) FROM KitItem WHERE Mestre = ? AND "
                                                 "Auto IS DISTINCT FROM ?",
                                                 {valores.value("mestre"), guardados.value("auto")})
                                  .ValorOuLanca()
                                  .toDouble();
        valores.insert("ativo", 1);
        return outros + valores.value("qtd").toDouble() > limite ? QStringLiteral("Passa de %1.").arg(limite)
                                                                 : QString();
    }
    void Controle_LostFocus(QWidget* controle) override
    {
        if (auto* t = qobject_cast<QLineEdit*>(controle))
            saidas << t->objectName() + "=" + t->text();
    }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitSemRegistro";
        d.titulo = "Itens por mestre";
        // clang-format off
        d.controles = {
            // control     column label         input kind    length notes
            {"CtrlMestre", "",    "Mestre:",    Tipo::Lookup, 30},
            {"Text(0)",    "",    "Descrição:", "",           30},
            {"Text(3)",    "",    "Qtd:",       "",           8,     SelecionaAoEntrar},
            {"CmdPor",     "",    "&Pôr",       Tipo::Botao,  0,     MesmaLinha},
            {"Text(1)",    "",    "CNPJ:",      "CPF",        18,    EntradaPrimeiro},
            {"Text(2)",    "",    "CNPJ 2:",    "CPF",        18},
            {"TvGrupos",   "",    "",           Tipo::Arvore, 4},
            {"LvLista",    "",    "Código|Nome", Tipo::Arvore, 4,    MesmaLinha},
        };
        d.comandos = {{"CmdFechar", "&Fechar"}};
        d.sair = {};
        d.escFecha = true;
        d.interfaces = {"", {{"CtrlMestre", "Select Codigo, Nome from KitMestre order by Nome", "Codigo", "Nome", "Nome"}}, {}};
        d.detalhes = {{.nome = "GrdItens", .tabela = "KitItem", .chaves = {{"Mestre", "CtrlMestre"}}, .chaveLinha = "Auto",
                       .colunas = {ClsColuna("Descricao", "Descrição", 2400), ClsColuna("Qtd", "Quantidade", 1200)},
                       .perguntaExclusao = "Excluir?",
                       .todasSemMestre = true,
                       .invalidoMantem = true}};
        d.regrasBotoes = {{"CmdPor", {
            {validacao::Teste::EmBranco,    "CtrlMestre", "Escolha o mestre.", "CtrlMestre"},
            {validacao::Teste::NaoNumerico, "Text(3)",    "Informe a quantidade.", "Text(3)"},
        }}};
        // clang-format on
        return d;
    }
};

// A form of no record whose detail goes under a key the form holds (a day), in a table with no
// identity: a row is known by its shift within the day. Typed cells reach the form as typed, it
// reads them; Insert clicks the form's new-row button; Delete removes nothing.
class FrmKitDia : public FormularioCadastro {
public:
    explicit FrmKitDia(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }
    using FormularioCadastro::DefineMestre;

    QStringList digitados, novos;

protected:
    void Detalhe_ValidaCelula(const QString&, int, const QString& coluna, QVariant& valor, bool&) override
    {
        digitados << coluna + "=" + valor.toString();
        if (coluna == "ativo")
            valor = valor.toString() == "sim" ? 1 : 0;
        else if (coluna == "hora")
            valor = QDateTime(QDate(1899, 12, 30), QTime::fromString(valor.toString(), "HHmm"));
    }
    bool Detalhe_EditaLinha(const QString& detalhe, int linha) override
    {
        novos << detalhe + ":" + QString::number(linha);
        return Detalhe(detalhe)->GravaLinha(-1, {{"Turno", 5}, {"Ativo", 1}});
    }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitDia";
        d.titulo = "Turnos do dia";
        d.comandos = {{"CmdNovo", "&Novo"}};
        d.detalhes = {{.nome = "GrdTurnos",
                       .tabela = "KitDia",
                       .chaves = {{"Dia", "Auto"}},
                       .chaveLinha = "Turno",
                       .colunas = {ClsColuna("Turno", "Turno", 900).SoLeitura(),
                                   ClsColuna("Hora", "Hora", 1200).ComFormato("hh:mm"),
                                   ClsColuna("Nota", "Nota", 1200).ComFormato("hh:mm"), ClsColuna("Ativo", "Ativo", 900)},
                       .botaoNovo = "CmdNovo",
                       .chaveComMestre = true,
                       .convertePeloForm = true,
                       .semExclusao = true}};
        return d;
    }
};

class Kit : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS KitItem");
        Sql("DROP TABLE IF EXISTS KitDia");
        Sql("CREATE TABLE KitDia (Dia integer NOT NULL, Turno integer NOT NULL, Hora timestamp, Nota text, "
            "Ativo smallint)");
        Sql("DROP TABLE IF EXISTS KitMestre");
        Sql("CREATE TABLE KitMestre (Codigo integer PRIMARY KEY, Nome citext, Pessoa smallint, Email citext, "
            "Limite numeric(12,2), Cor smallint)");
        Sql("CREATE TABLE KitItem (Auto serial PRIMARY KEY, Mestre integer NOT NULL, Descricao citext, "
            "Qtd numeric(12,2), Ativo smallint)");
        Sql("DELETE FROM CadAltDad");
        Sql("DELETE FROM CadAlt");
        ctx->ctx.DBPrincipal = db.get();
    }
    void TearDown() override
    {
        tela.reset();
        form.reset();
        SuiteBancoAtualizado::TearDown();
    }
    TelaTeste& Abre(bool extras = false)
    {
        tela.reset();
        form = std::make_unique<FrmKitTeste>(ctx->ctx, extras);
        tela = std::make_unique<TelaTeste>(*form, *ctx);
        tela->Mostra();
        return *tela;
    }
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
    QStringList Linhas(const QString& sql)
    {
        QStringList r;
        RecordsetPtr rs = db->CarregaRecordset(sql);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList l;
            for (int i = 0; i < rs->Campos().size(); ++i)
                l << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
            r << l.join('|');
        }
        return r;
    }
    QStringList Log() { return Linhas("SELECT d.Campo, d.ValAnt, d.ValPos FROM CadAltDad d ORDER BY d.ctid"); }
    GradeDetalhe& Grade() { return tela->Controle<GradeDetalhe>("GrdItens"); }
    DetalheCadastro& Itens() { return Grade().Detalhe(); }
    // Types into the cell editor that has the focus and ends the edit with Enter.
    void DigitaCelula(const QString& texto)
    {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && Grade().isAncestorOf(editor)) << "no cell editor open";
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits after the key
    }
    void Tecla(Qt::Key k)
    {
        Grade().setFocus();
        QTest::keyClick(&Grade(), k);
        QCoreApplication::processEvents();
    }
    // A new row typed in through the grid's keys: Insert, the description, Enter to the quantity.
    void NovaLinha(const QString& descricao, const QString& qtd)
    {
        Tecla(Qt::Key_Insert);
        DigitaCelula(descricao);
        Tecla(Qt::Key_Return); // on to the quantity
        Tecla(Qt::Key_F2);
        DigitaCelula(qtd);
    }

    std::unique_ptr<FrmKitTeste> form;
    std::unique_ptr<TelaTeste> tela;
};

TEST_F(Kit, AbasMoldurasEComandosSaemDaDefinicao)
{
    auto& t = Abre();
    auto& abas = t.Controle<QTabWidget>("SSTab1");
    ASSERT_EQ(abas.count(), 2);
    EXPECT_EQ(abas.tabText(0), "Geral");
    EXPECT_EQ(abas.tabText(1), "Itens");
    EXPECT_EQ(abas.widget(0)->objectName(), "TabGeral");
    struct Caso {
        const char* controle;
        const char* dentro;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_1",   "FraDados"}, {"OptJur", "FraPessoa"}, {"OptFis", "FraPessoa"},
        {"Text_2",   "FraEmail"}, {"FraEmail", "TabGeral"}, {"Text_3", "TabGeral"},
        {"cbCor",    "TabGeral"}, {"GrdItens", "TabItens"},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_TRUE(t.Controle(c.dentro).isAncestorOf(&t.Controle(c.controle))) << c.controle << " in " << c.dentro;
    EXPECT_EQ(t.Controle<QGroupBox>("FraDados").title(), "Dados do Funcionário");
    EXPECT_EQ(t.Controle<QGroupBox>("FraEmail").title(), "Assunto e-mail");
    EXPECT_FALSE(t.Controle("TabGeral").isAncestorOf(&t.Controle("FraDados"))) << "a frame above the tabs";
    // The extra command sits in the command row, before CmdSair.
    auto& testar = t.Controle<QPushButton>("CmdTestar");
    auto& sair = t.Controle<QPushButton>("CmdSair");
    EXPECT_EQ(testar.text(), "&Testar");
    EXPECT_EQ(testar.y(), sair.y());
    EXPECT_LT(testar.x(), sair.x());
    // A grid is never squeezed to nothing.
    abas.setCurrentIndex(1);
    EXPECT_GE(Grade().height(), Grade().minimumSizeHint().height());
    EXPECT_GT(Grade().minimumSizeHint().height(), 3 * Grade().fontMetrics().height());
}

TEST_F(Kit, GrupoDeOpcoesEComboGravamSuaColuna)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome, Pessoa, Cor) VALUES (1, 'ANA', 0, 2)");
    auto& t = Abre();
    EXPECT_TRUE(t.Controle<QRadioButton>("OptFis").isChecked());
    EXPECT_FALSE(t.Controle<QRadioButton>("OptJur").isChecked());
    EXPECT_EQ(t.Texto("cbCor"), "Verde");
    t.Clica("OptJur");
    EXPECT_EQ(t.Texto("CmdAdicionar"), "&Salvar") << "an option starts editing";
    auto& cor = t.Controle<QComboBox>("cbCor");
    cor.setCurrentIndex(0);
    Q_EMIT cor.activated(0);
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Pessoa, Cor FROM KitMestre"), QStringList{"1|1"});
    EXPECT_EQ(Log(), (QStringList{"Pessoa|0|1", "Cor|2|1"}));
    // A new record shows no option chosen and leaves the column to its default.
    t.Clica("CmdAdicionar");
    EXPECT_FALSE(t.Controle<QRadioButton>("OptJur").isChecked() || t.Controle<QRadioButton>("OptFis").isChecked());
    t.Digita("Text_1", "BRUNO");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(Linhas("SELECT Nome, Pessoa, Cor FROM KitMestre WHERE Codigo = 2"), QStringList{"BRUNO|<null>|<null>"});
}

TEST_F(Kit, RegrasDaGravacaoNaOrdemDaTabela)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    struct Caso {
        const char* nome;
        const char* email;
        const char* limite;
        const char* mensagem; // empty: saved
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {"",         "",                       "",     "Informe o nome.",       "Text_1"},
        {"   ",      "x@y.com",                "5",    "Informe o nome.",       "Text_1"},
        {"ana",      "",                       "",     "Nome já cadastrado.",   "Text_1"},
        {"PROIBIDO", "",                       "",     "Nome proibido.",        "Text_1"},
        {"CARLA",    "carla@x",                "",     "E-mail inválido.",      "Text_2"},
        {"CARLA",    "a@b.com; c@d",           "",     "E-mail inválido.",      "Text_2"},
        {"CARLA",    "a@b.com; c@d.com.br",    "1001", "Limite fora da faixa.", "Text_3"},
        {"CARLA",    "a@b.com, c@d.com.br",    "-1",   "Limite fora da faixa.", "Text_3"},
        {"CARLA",    "",                       "abc",  "Limite fora da faixa.", "Text_3"},
        {"CARLA",    "a@b.com;c@d.com.br",     "1000", "",                      ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        auto& t = Abre();
        t.Clica("CmdAdicionar");
        t.Digita("Text_1", c.nome);
        t.Digita("Text_2", c.email);
        t.Digita("Text_3", c.limite);
        t.Controle<QLineEdit>("Text_0").setFocus();
        t.Clica("CmdAdicionar");
        const QStringList esperado = *c.mensagem ? QStringList{c.mensagem} : QStringList{};
        EXPECT_EQ(t.Mensagens(), esperado) << c.nome << " / " << c.email << " / " << c.limite;
        if (*c.foco) {
            EXPECT_EQ(t.Foco(), c.foco) << c.mensagem;
        }
        EXPECT_EQ(t.Texto("CmdAdicionar"), *c.mensagem ? "&Salvar" : "&Adicionar") << c.mensagem;
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitMestre").toInt(), 2);
}

TEST_F(Kit, RepetidoComparaComAsOutrasLinhasTambemAoEditar)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome, Email, Limite) VALUES (1, 'ANA', 'ana@x.com', NULL), "
        "(2, 'BIA', 'bia@x.com', NULL), (3, 'CEU', 'ceu@x.com', 999)");
    struct Caso {
        const char* codigo; // empty: a new record
        const char* nome;
        const char* email;
        const char* mensagem; // empty: saved
    };
    // clang-format off
    const Caso casos[] = {
        {"",  "DANI", "ANA@x.com", "O e-mail já é de ANA."}, // as the column compares
        {"",  "DANI", "   ",       ""},                      // a blank is never compared
        {"",  "EVA",  "   ",       ""},
        {"1", "ANA",  "ana@x.com", ""},                      // its own row
        {"1", "ANA",  "bia@x.com", "O e-mail já é de BIA."},
        {"2", "BIA",  "ceu@x.com", ""},                      // the filter leaves that row out
        {"",  "FABI", "ceu@x.com", "O e-mail já é de BIA."},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.email);
        auto& t = Abre(true);
        if (*c.codigo)
            form->DefineCodigoCadastro(c.codigo);
        else
            t.Clica("CmdAdicionar");
        t.Digita("Text_1", c.nome);
        t.Digita("Text_2", c.email);
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), *c.mensagem ? QStringList{c.mensagem} : QStringList{});
        if (*c.mensagem) {
            EXPECT_EQ(t.Foco(), "Text_2");
        }
        EXPECT_EQ(t.Texto("CmdAdicionar"), *c.mensagem ? "&Salvar" : "&Adicionar");
    }
    EXPECT_EQ(Linhas("SELECT Codigo || ':' || coalesce(trim(Email), '') FROM KitMestre ORDER BY Codigo"),
              (QStringList{"1:ana@x.com", "2:ceu@x.com", "3:ceu@x.com", "4:", "5:"}));
}

TEST_F(Kit, SaidaETeclasDosControlesChegamAoForm)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    auto& t = Abre(true);
    auto& nome = t.Controle<QLineEdit>("Text_1");
    struct Caso {
        Qt::FocusReason motivo;
        bool chega;
    };
    // clang-format off
    const Caso casos[] = {
        {Qt::TabFocusReason, true},  {Qt::MouseFocusReason, true}, {Qt::OtherFocusReason, true},
        {Qt::ActiveWindowFocusReason, false},  // leaving the window is not leaving the box
        {Qt::PopupFocusReason, false},         // nor is a menu opening
    };
    // clang-format on
    for (const Caso& c : casos) {
        form->saidas.clear();
        QFocusEvent saida(QEvent::FocusOut, c.motivo);
        QApplication::sendEvent(&nome, &saida);
        EXPECT_EQ(form->saidas, c.chega ? QStringList{"Text_1"} : QStringList{}) << c.motivo;
    }
    // Keys: the form's after the engine's; one it takes goes no further.
    t.Tecla("Text_1", Qt::Key_F7);
    t.Tecla("Text_1", Qt::Key_F7, Qt::ControlModifier);
    t.Tecla("Text_2", Qt::Key_F8);
    EXPECT_EQ(form->teclas, QStringList{"Text_1"});
    EXPECT_EQ(nome.text(), "ANA");
    EXPECT_EQ(t.Texto("CmdAdicionar"), "&Adicionar");
    // A box of no column starts editing only with its note.
    t.Digita("Text_5", "x");
    EXPECT_EQ(t.Texto("CmdAdicionar"), "&Adicionar");
    t.Digita("Text_4", "segredo");
    EXPECT_EQ(t.Texto("CmdAdicionar"), "&Salvar");
}

// Enter moves on from a box or an option; on the button that has the focus it clicks that button
// (a form's own "+" or command), and the focus stays where the click leaves it.
TEST_F(Kit, EnterNoBotaoComFocoClicaONasCaixasPassaAdiante)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    auto& t = Abre(true);
    auto& testar = t.Controle<QPushButton>("CmdTestar");
    int cliques = 0;
    QObject::connect(&testar, &QPushButton::clicked, form.get(), [&] { ++cliques; });
    struct Caso {
        const char* controle;
        bool clica;
    };
    const Caso casos[] = {{"CmdTestar", true}, {"Text_1", false}, {"OptJur", false}};
    for (const Caso& c : casos) {
        cliques = 0;
        QWidget& w = t.Controle(c.controle);
        w.setFocus(Qt::TabFocusReason);
        t.Tecla(c.controle, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(cliques, c.clica ? 1 : 0) << c.controle;
        EXPECT_EQ(t.Foco() == c.controle, c.clica) << c.controle << " -> " << qPrintable(t.Foco());
    }
}

TEST_F(Kit, DetalheGravadoComOMestreENoLog)
{
    auto& t = Abre();
    t.Clica("CmdAdicionar");
    t.Digita("Text_1", "ANA");
    t.Controle<QTabWidget>("SSTab1").setCurrentIndex(1);
    NovaLinha("PARAFUSO", "2,5");
    NovaLinha("PORCA", "10");
    ASSERT_EQ(Itens().Linhas(), 2);
    EXPECT_EQ(Itens().data(Itens().index(0, 1)).toString(), "2,50") << "the column's format";
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Codigo, Nome FROM KitMestre"), QStringList{"1|ANA"});
    EXPECT_EQ(Linhas("SELECT Mestre, Descricao, Qtd FROM KitItem ORDER BY Auto"),
              (QStringList{"1|PARAFUSO|2.5", "1|PORCA|10"}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0) << "a new record writes no change log";
    ASSERT_EQ(Itens().Linhas(), 2) << "the rows read back";
    const QString auto1 = Itens().Valor(0, "Auto").toString();
    const QString auto2 = Itens().Valor(1, "Auto").toString();

    // A changed cell and a removed row: the master's edit, one header, a row for each.
    Grade().setCurrentIndex(Itens().index(0, 1));
    Tecla(Qt::Key_F2);
    DigitaCelula("3");
    EXPECT_EQ(t.Texto("CmdAdicionar"), "&Salvar") << "a cell starts editing";
    Grade().setCurrentIndex(Itens().index(1, 0));
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(Itens().Linhas(), 1);
    NovaLinha("ARRUELA", "1");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Descricao, Qtd FROM KitItem ORDER BY Auto"), (QStringList{"PARAFUSO|3", "ARRUELA|1"}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 1);
    const QString auto3 = Itens().Valor(1, "Auto").toString();
    EXPECT_EQ(Log(),
              (QStringList{"KitItem(" + auto2 + ").Auto|" + auto2 + "|Exclusão", "KitItem(" + auto1 + ").qtd|2,5|3",
                           "KitItem(" + auto3 + ").descricao|<null>|ARRUELA", "KitItem(" + auto3 + ").qtd|<null>|1"}));

    // Deleting the master takes its rows with it.
    t.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitMestre").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitItem").toInt(), 0);
}

TEST_F(Kit, FalhaNaLinhaDoDetalheNaoDeixaNadaGravado)
{
    Sql("CREATE FUNCTION kit_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.Descricao = 'FALHA' THEN RAISE EXCEPTION 'linha recusada'; END IF; RETURN NEW; END $$");
    Sql("CREATE TRIGGER kit_recusa BEFORE INSERT ON KitItem FOR EACH ROW EXECUTE FUNCTION kit_recusa()");
    auto& t = Abre();
    t.Clica("CmdAdicionar");
    t.Digita("Text_1", "ANA");
    NovaLinha("BOA", "1");
    NovaLinha("FALHA", "1");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Caixas().size(), 1) << "the central error report";
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitMestre").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitItem").toInt(), 0);

    // An edit of a stored master: neither its change, nor its log, nor the good row stay.
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (5, 'BETA')");
    auto& t2 = Abre();
    t2.Digita("Text_1", "GAMA");
    NovaLinha("BOA", "1");
    NovaLinha("FALHA", "1");
    t2.Clica("CmdAdicionar");
    EXPECT_EQ(t2.Caixas().size(), 1);
    EXPECT_EQ(Valor("SELECT Nome FROM KitMestre WHERE Codigo = 5").toString(), "BETA");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitItem").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAltDad").toInt(), 0);
}

TEST_F(Kit, RegraDaLinhaEVetoDaCelula)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PARAFUSO', 2)");
    auto& t = Abre();
    ASSERT_EQ(Itens().Linhas(), 1);
    // The form's veto keeps the old value; a read-only column takes no edit at all.
    Grade().setCurrentIndex(Itens().index(0, 1));
    Tecla(Qt::Key_F2);
    DigitaCelula("-4");
    EXPECT_EQ(t.Mensagens(), QStringList{"A quantidade não pode ser negativa."});
    EXPECT_EQ(Itens().Valor(0, "Qtd").toDouble(), 2.0);
    EXPECT_FALSE(Itens().flags(Itens().index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Itens().setData(Itens().index(0, 3), 99));
    EXPECT_FALSE(Itens().DefineValor(0, "Qtd", "abc")) << "not a number";
    EXPECT_EQ(t.Mensagens(), QStringList{"Informe um número em Quantidade."});
    // The check-box column takes a click's state.
    EXPECT_TRUE(Itens().setData(Itens().index(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Itens().Valor(0, "Ativo").toInt(), 1);
    // A new row without a description is refused by the detail's rule, the grid takes the focus.
    NovaLinha("", "1");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"Informe a descrição do item."});
    EXPECT_EQ(t.Foco(), "GrdItens");
    EXPECT_EQ(Grade().currentIndex().row(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KitItem").toInt(), 1);
    // Cancel forgets what was typed.
    t.Clica("CmdExcluir");
    EXPECT_EQ(Itens().Linhas(), 1);
    EXPECT_EQ(Itens().Valor(0, "Ativo").isNull(), true);
}

// A cell past its column is refused before anything is written, with the column's caption and
// limit; the row keeps its value and the master's save writes nothing of it.
TEST_F(Kit, CelulaForaDaColunaRecusadaComOLimite)
{
    Sql("ALTER TABLE KitItem ADD CONSTRAINT descricao_tam255 CHECK (char_length(Descricao) <= 255)");
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PARAFUSO', 2)");
    auto& t = Abre();
    ASSERT_EQ(Itens().Linhas(), 1);
    const struct {
        const char* coluna;
        QString digitado;
        const char* mensagem;
    } casos[] = {
        {"Qtd", "99999999999",
         "O valor informado em Quantidade está fora do limite do campo (até 10 dígitos antes da vírgula e 2 depois)."},
        {"Qtd", "123456789012345678901234", "O valor informado em Quantidade está fora do limite do campo"},
        {"Descricao", QString(300, 'x'), "O campo Descrição aceita no máximo 255 caracteres; o valor informado tem 300."},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(Itens().DefineValor(0, c.coluna, c.digitado)) << c.coluna;
        const QStringList m = t.Mensagens();
        ASSERT_EQ(m.size(), 1) << c.coluna;
        EXPECT_TRUE(m[0].startsWith(QString::fromUtf8(c.mensagem))) << qPrintable(m[0]);
    }
    EXPECT_EQ(Itens().Valor(0, "Qtd").toDouble(), 2.0);
    EXPECT_EQ(Itens().Valor(0, "Descricao").toString(), "PARAFUSO");
    EXPECT_TRUE(Itens().DefineValor(0, "Qtd", "9999999999,99"));
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Descricao, Qtd FROM KitItem"), QStringList{"PARAFUSO|9999999999.99"});
}

TEST_F(Kit, GrupoComValoresProprios_DicasEAberturas)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome, Pessoa) VALUES (1, 'NULO', NULL), (2, 'FORA', 5)");
    auto& t = Abre(true);
    const auto escolhida = [this] {
        QStringList r;
        for (QRadioButton* o : form->Opcoes("Pessoa"))
            if (o->isChecked())
                r << o->objectName();
        return r.join(',');
    };
    EXPECT_EQ(escolhida(), "OptFis") << "a null column shows the group's null value";
    t.Digita("Text_1", "NULO DOIS");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT Pessoa FROM KitMestre WHERE Codigo = 1").toInt(), 0);
    EXPECT_EQ(Valor("SELECT Limite FROM KitMestre WHERE Codigo = 1").toInt(), 7) << "the default of an empty box";
    EXPECT_EQ(Log(), (QStringList{"Nome|NULO|NULO DOIS", "Limite|<null>|7"})) << "null and the null value are the same";
    form->DefineCodigoCadastro("2");
    EXPECT_EQ(escolhida(), "") << "a value no button stands for shows none";
    EXPECT_EQ(form->ValorOpcoes("Pessoa").toInt(), 9);
    t.Digita("Text_1", "FORA DOIS");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT Pessoa FROM KitMestre WHERE Codigo = 2").toInt(), 9) << "none chosen stores its value";
    EXPECT_TRUE(Log().contains("Pessoa|5|9"));
    t.Clica("CmdAdicionar");
    EXPECT_EQ(escolhida(), "OptFis") << "a new record shows the null value";
    t.Clica("CmdExcluir");

    EXPECT_EQ(t.Controle<QLineEdit>("Text_1").toolTip(), "Nome completo");
    EXPECT_EQ(form->RotuloDe("Text(1)")->toolTip(), "O nome");
    EXPECT_EQ(t.Controle<QRadioButton>("OptJur").toolTip(), "Empresa");
    t.Mensagens();
    t.Clica("CmdAbre");
    t.Tecla("Text_1", Qt::Key_F10);
    const QString ausente = "A tela FrmKitAusente não está disponível nesta instalação.";
    EXPECT_EQ(t.Mensagens(), (QStringList{ausente, ausente}));
}

// A master whose key is typed, only while it is new; a box and a flag enabled by the person and
// the name; a delete check; the user script hook after every save; the description takes the
// grid's spare width.
class FrmKitChaveDigitada : public FormularioCadastro {
public:
    explicit FrmKitChaveDigitada(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitChaveDigitada";
        d.titulo = "Chave digitada";
        // clang-format off
        d.controles = {
            {"Text(0)",  "Codigo", "Código:",  "N",         10, CaixaCodigo | SoNoNovo},
            {"Text(1)",  "Nome",   "Nome:",    "T",         40},
            {"OptJur",   "Pessoa", "Jurídica", Tipo::Opcao, 0,  Nenhuma,    "", "", 1},
            {"OptFis",   "Pessoa", "Física",   Tipo::Opcao, 0,  MesmaLinha, "", "", 0},
            {"Text(3)",  "Limite", "Limite:",  "N",         10},
            {"ChkAviso", "",       "Avisar",   Tipo::Marca},
            {"cbCor",    "Cor",    "Cor:",     Tipo::Combo, 20},
        };
        d.itensCombo = {{"cbCor", "", {{1, "Azul"}, {2, "Verde"}}}};
        d.detalhes = {{.nome = "GrdItens", .tabela = "KitItem", .chaves = {{"Mestre", "Codigo"}}, .chaveLinha = "Auto",
                       .colunas = {ClsColuna("Descricao", "Descrição", 1200), ClsColuna("Qtd", "Quantidade", 1200)},
                       .colunaLarga = "descricao"}};
        d.focoNovo = "Text(0)";
        d.ganchoGravar = 77;
        d.perguntaExclusao = "Excluir?";
        d.regrasExclusao = {{validacao::Teste::Predicado, "", "Limite alto não sai.", "Text(3)", "", "", 0, 0,
                             [](FormularioCadastro& f) { return f.TextoDe("Text(3)").toDouble() > 100; }}};
        // The limit only for a company; the warning only with a name.
        d.habilitacoes = {
            {"Text(3)", {"Pessoa"}, [](FormularioCadastro& f) { return f.ValorOpcoes("Pessoa").toInt() == 1; }},
            {"ChkAviso", {"Text(1)"}, [](FormularioCadastro& f) { return !f.TextoDe("Text(1)").isEmpty(); }},
        };
        d.interfaces = {"", {}, {0, "KitMestre", "Codigo", 2, "", "Codigo", ""}};
        // clang-format on
        return d;
    }
};

TEST_F(Kit, ChaveDigitadaHabilitacoesExclusaoEGancho)
{
    using R = Dialogos::Resposta;
    struct Scripts : ServicoScriptTela {
        void ExecutaScriptTela(QWidget& tela, int gancho) override
        {
            vistos << QStringLiteral("%1 %2 %3")
                          .arg(tela.objectName())
                          .arg(gancho)
                          .arg(tela.findChild<QWidget*>("Text_0")->isEnabled() ? "aberta" : "fechada");
        }
        QStringList vistos;
    };
    auto scripts = std::make_shared<Scripts>();
    ctx->ctx.Servicos().Registra<ServicoScriptTela>(scripts);
    Sql("INSERT INTO KitMestre (Codigo, Nome, Pessoa, Limite, Cor) VALUES (1, 'ANA', 1, 500, 2), (2, 'BIA', 0, 5, "
        "NULL)");
    FrmKitChaveDigitada f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& chave = t.Controle<QLineEdit>("Text_0");
    auto& limite = t.Controle<QLineEdit>("Text_3");
    auto& aviso = t.Controle<QCheckBox>("ChkAviso");
    auto& cabecalho = *t.Controle<GradeDetalhe>("GrdItens").horizontalHeader();
    EXPECT_EQ(cabecalho.sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(cabecalho.sectionResizeMode(1), QHeaderView::Interactive);

    // ANA, a company: the key shut, the limit and the warning open until what they depend on changes.
    ASSERT_EQ(t.Texto("Text_1"), "ANA");
    EXPECT_EQ(t.Controle<QComboBox>("cbCor").count(), 2) << "the items the tables give";
    EXPECT_EQ(t.Texto("cbCor"), "Verde");
    EXPECT_FALSE(chave.isEnabled());
    EXPECT_TRUE(limite.isEnabled());
    EXPECT_TRUE(aviso.isEnabled());
    aviso.setChecked(true);
    t.Clica("OptFis");
    EXPECT_FALSE(limite.isEnabled());
    t.Digita("Text_1", "");
    EXPECT_FALSE(aviso.isEnabled());
    EXPECT_FALSE(aviso.isChecked()) << "a flag disabled is cleared";
    t.Clica("CmdExcluir"); // cancels the edit: ANA shown again
    EXPECT_TRUE(limite.isEnabled());
    EXPECT_TRUE(aviso.isEnabled());

    // A new record: the key opens and has the focus; saved, it shuts before the hook runs.
    t.Clica("CmdAdicionar");
    EXPECT_TRUE(chave.isEnabled());
    EXPECT_EQ(t.Foco(), "Text_0");
    EXPECT_FALSE(limite.isEnabled()) << "a new record has no person";
    t.Digita("Text_0", "7");
    t.Digita("Text_1", "CAIO");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Nome FROM KitMestre WHERE Codigo = 7").toString(), "CAIO");
    EXPECT_FALSE(chave.isEnabled());
    EXPECT_EQ(scripts->vistos, QStringList{"FrmKitChaveDigitada 77 fechada"});
    // A new record given up, or a record edited, leaves it shut.
    t.Clica("CmdAdicionar");
    t.Clica("CmdExcluir");
    EXPECT_FALSE(chave.isEnabled());
    t.Digita("Text_1", "CAIO DOIS");
    EXPECT_EQ(f.Cadastro().Modo(), ClsCadastro::Edicao);
    EXPECT_FALSE(chave.isEnabled());
    t.Clica("CmdExcluir");
    EXPECT_EQ(scripts->vistos.size(), 1);

    // The delete checks come after the question; the first that fails keeps the record.
    f.DefineCodigoCadastro("1");
    t.Responde("Excluir?", R::Nao);
    t.Clica("CmdExcluir");
    EXPECT_EQ(t.Mensagens(), QStringList{"Excluir?"});
    t.Responde("Excluir?", R::Sim);
    t.Clica("CmdExcluir");
    EXPECT_EQ(t.Mensagens(), (QStringList{"Excluir?", "Limite alto não sai."}));
    EXPECT_EQ(t.Foco(), "Text_3");
    EXPECT_EQ(Valor("SELECT count(*) FROM KitMestre WHERE Codigo = 1").toInt(), 1);
    f.DefineCodigoCadastro("2");
    t.Responde("Excluir?", R::Sim);
    t.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM KitMestre WHERE Codigo = 2").toInt(), 0);
}

TEST_F(Kit, MoldurasDentroDeMolduraComOsNomesDaTabela)
{
    FrmKitLista f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& itens = t.Controle<QGroupBox>("FraItens");
    EXPECT_EQ(itens.title(), "Itens:");
    // "fmItem(0)" of the table is the objectName "fmItem_0", as "Text(2)" is "Text_2".
    for (const char* nome : {"fmItem_0", "fmItem_1", "FraComandosItem", "LsItens"})
        EXPECT_TRUE(itens.isAncestorOf(&t.Controle(nome))) << nome;
    auto& item0 = t.Controle<QGroupBox>("fmItem_0");
    auto& item1 = t.Controle<QGroupBox>("fmItem_1");
    auto& comandos = t.Controle<QGroupBox>("FraComandosItem");
    EXPECT_EQ(item1.title(), "Quantidade");
    EXPECT_TRUE(item0.isAncestorOf(&t.Controle("Text_2")));
    EXPECT_TRUE(item1.isAncestorOf(&t.Controle("cbAtivo_0")));
    EXPECT_TRUE(comandos.isAncestorOf(&t.Controle("CmdAddItem")));
    const auto topo = [&](const QWidget& w) { return w.mapTo(&itens, QPoint(0, 0)); };
    EXPECT_EQ(topo(item0).y(), topo(item1).y()) << "beside the frame before it";
    EXPECT_LT(topo(item0).x(), topo(item1).x());
    EXPECT_LT(topo(t.Controle("LsItens")).y(), topo(item0).y()) << "the list above its editor";
    EXPECT_LT(topo(item0).y(), topo(comandos).y());
    EXPECT_FALSE(t.Controle("FraMestre").isAncestorOf(&itens));
    // The editor is the child's, never the engine's: no DataField, and typing in it edits nothing.
    EXPECT_FALSE(t.Controle("Text_2").property("DataField").isValid());
    EXPECT_EQ(t.Controle("Text_2").property("ColunaDetalhe").toString(), "Descricao");
}

TEST_F(Kit, ListaComEditorAdicionaAlteraCancelaEExclui)
{
    using R = Dialogos::Resposta;
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd, Ativo) VALUES (1, 'PORCA', 10, 1), (9, 'OUTRO', 1, 0)");
    FrmKitLista f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    ListaDetalhe& lista = *f.ListaDe("LsItens");
    auto& linhas = t.Controle<QListWidget>("LsItens");
    const auto botoes = [&]() -> QString { return t.Texto("CmdAddItem") + "/" + t.Texto("CmdExcluirItem"); };
    ASSERT_EQ(linhas.count(), 1) << "only the master's rows";
    EXPECT_EQ(linhas.item(0)->text(), "PORCA 10 1") << "the columns when the form gives no line";
    EXPECT_EQ(t.Texto("Text_2"), "PORCA") << "the first row is loaded";
    EXPECT_EQ(t.Controle<QComboBox>("cbAtivo_0").currentText(), "Sim");
    EXPECT_TRUE(t.Controle("fmItem_0").isEnabled());
    EXPECT_EQ(botoes(), "Adicionar/Excluir");

    // A new row: the editor cleared, the two buttons in their other mode; a refusal keeps it there.
    t.Clica("CmdAddItem");
    EXPECT_EQ(botoes(), "Salvar/Cancelar");
    EXPECT_EQ(t.Texto("Text_2"), "");
    EXPECT_EQ(t.Foco(), "Text_2");
    t.Digita("Text_3", "5");
    t.Clica("CmdAddItem");
    EXPECT_EQ(t.Mensagens(), QStringList{"Informe a descrição do item."});
    EXPECT_EQ(botoes(), "Salvar/Cancelar");
    EXPECT_EQ(Valor("SELECT count(*) FROM KitItem").toInt(), 2);
    t.Digita("Text_2", "ARRUELA");
    t.Clica("CmdAddItem");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(f.validados, (QStringList{"LsItens", "LsItens"}));
    EXPECT_EQ(botoes(), "Adicionar/Excluir");
    EXPECT_EQ(Linhas("SELECT Mestre, Descricao, Qtd, Ativo FROM KitItem WHERE Mestre = 1 ORDER BY Descricao"),
              (QStringList{"1|ARRUELA|5|<null>", "1|PORCA|10|1"}))
        << "a combo without a choice stores null";
    ASSERT_EQ(linhas.count(), 2);
    EXPECT_EQ(f.Cadastro().Modo(), ClsCadastro::Navegacao) << "the editor never edits the master";

    // A key typed into the loaded row's box: the save updates that row.
    EXPECT_EQ(t.Texto("Text_2"), "ARRUELA");
    t.Digita("Text_3", "7");
    EXPECT_TRUE(lista.Alterando());
    EXPECT_EQ(botoes(), "Salvar/Cancelar");
    t.Clica("CmdAddItem");
    EXPECT_EQ(Linhas("SELECT Descricao, Qtd FROM KitItem WHERE Mestre = 1 ORDER BY Descricao"),
              (QStringList{"ARRUELA|7", "PORCA|10"}));
    EXPECT_EQ(f.Cadastro().Modo(), ClsCadastro::Navegacao);

    // "Cancelar" drops what was typed.
    linhas.setCurrentRow(1);
    Q_EMIT linhas.itemClicked(linhas.item(1));
    EXPECT_EQ(t.Texto("Text_2"), "PORCA");
    t.Digita("Text_2", "PORCA X");
    t.Clica("CmdExcluirItem");
    EXPECT_EQ(botoes(), "Adicionar/Excluir");
    EXPECT_FALSE(lista.Alterando());
    EXPECT_EQ(Valor("SELECT count(*) FROM KitItem WHERE Descricao = 'PORCA'").toInt(), 1);
    EXPECT_EQ(t.Texto("Text_2"), "ARRUELA") << "the rows read again, the first loaded";

    // "Excluir" removes the loaded row after the question; No keeps it.
    t.Responde("Excluir este item?", R::Nao);
    t.Clica("CmdExcluirItem");
    EXPECT_EQ(Valor("SELECT count(*) FROM KitItem WHERE Mestre = 1").toInt(), 2);
    t.Responde("Excluir este item?", R::Sim);
    t.Clica("CmdExcluirItem");
    EXPECT_EQ(t.Mensagens(), (QStringList{"Excluir este item?", "Excluir este item?"}));
    EXPECT_EQ(Linhas("SELECT Descricao FROM KitItem WHERE Mestre = 1"), QStringList{"PORCA"});
    ASSERT_EQ(linhas.count(), 1);

    // A new master has no key to tie rows to: the list's frame waits for its save.
    t.Clica("CmdAdicionar");
    EXPECT_FALSE(t.Controle("FraItens").isEnabled());
    EXPECT_EQ(linhas.count(), 0);
    t.Digita("Text_1", "BIA");
    t.Clica("CmdAdicionar");
    EXPECT_TRUE(t.Controle("FraItens").isEnabled());
    EXPECT_EQ(linhas.count(), 0);
    EXPECT_FALSE(t.Controle("fmItem_0").isEnabled()) << "no rows: the editor waits for Adicionar";
    EXPECT_TRUE(t.Controle("FraComandosItem").isEnabled());
    t.Clica("CmdAddItem");
    EXPECT_TRUE(t.Controle("fmItem_0").isEnabled());
    t.Digita("Text_2", "PREGO");
    t.Clica("CmdAddItem");
    EXPECT_EQ(Linhas("SELECT Mestre, Descricao FROM KitItem WHERE Descricao = 'PREGO'"), QStringList{"2|PREGO"});
}

TEST_F(Kit, FormularioSemRegistroComLinhasGravadasNaHora)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA'), (2, 'BIA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PREGO', 30), (2, 'COLA', 5)");
    FrmKitSemRegistro f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    for (const char* nome : {"CmdAdicionar", "CmdExcluir", "CmdListar", "CmdSair"})
        EXPECT_EQ(f.findChild<QPushButton*>(nome), nullptr) << nome;
    auto& grade = t.Controle<GradeDetalhe>("GrdItens");
    DetalheCadastro& itens = grade.Detalhe();
    EXPECT_EQ(itens.Linhas(), 2) << "no master chosen: every row";

    // The button's checks come first, in order; then the form's handler.
    t.Clica("CmdPor");
    EXPECT_EQ(t.Mensagens(), QStringList{"Escolha o mestre."});
    auto& mestre = t.Controle<CtrlText>("CtrlMestre");
    EXPECT_TRUE(mestre.isAncestorOf(QApplication::focusWidget())) << t.Foco().toStdString();
    mestre.setCodigo("1");
    EXPECT_EQ(itens.Linhas(), 1) << "the rows of the lookup's code";
    t.Digita("Text_0", "CHAPA");
    t.Digita("Text_3", "x");
    t.Clica("CmdPor");
    EXPECT_EQ(t.Mensagens(), QStringList{"Informe a quantidade."});
    EXPECT_EQ(t.Foco(), "Text_3");
    EXPECT_EQ(f.cliques, QStringList{});
    t.Clica("CmdFechar");
    EXPECT_EQ(f.cliques, QStringList{"CmdFechar"});

    // Each write checked inside its transaction: a refusal takes back what the check wrote too.
    struct Caso {
        const char* qtd;
        const char* recusa;
        const char* linhas;
    };
    // clang-format off
    const Caso casos[] = {
        {"80", "Passa de 100.", "PREGO 30"},
        {"70", "",              "PREGO 30;CHAPA 70"},
        {"1",  "Passa de 100.", "PREGO 30;CHAPA 70"},
    };
    // clang-format on
    const auto linhas = [&] {
        QStringList l;
        for (int i = 0; i < itens.Linhas(); ++i)
            l << itens.Valor(i, "Descricao").toString() + " " + QString::number(itens.Valor(i, "Qtd").toDouble());
        return l.join(';');
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qtd);
        t.Digita("Text_3", c.qtd);
        t.Clica("CmdPor");
        EXPECT_EQ(t.Mensagens(), *c.recusa ? QStringList{c.recusa} : QStringList{});
        EXPECT_EQ(linhas(), c.linhas);
        EXPECT_EQ(Valor("SELECT count(*) FROM KitMestre WHERE Codigo = 99").toInt(), *c.recusa ? 0 : 1);
        Sql("DELETE FROM KitMestre WHERE Codigo = 99");
    }
    EXPECT_EQ(Linhas("SELECT Mestre, Descricao, Ativo FROM KitItem WHERE Descricao = 'CHAPA'"),
              QStringList{"1|CHAPA|1"})
        << "a value the check set is written";

    // A cell: the same check with the row's stored value out; letters keep the cell, silently.
    QAbstractItemModel* m = grade.model();
    EXPECT_FALSE(m->setData(m->index(1, 1), "71"));
    EXPECT_EQ(t.Mensagens(), QStringList{"Passa de 100."});
    EXPECT_TRUE(m->setData(m->index(1, 1), "60"));
    EXPECT_FALSE(m->setData(m->index(1, 1), "abc"));
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Qtd FROM KitItem WHERE Descricao = 'CHAPA'"), QStringList{"60"});

    // Rows come from the form's button only; Delete still removes one.
    grade.setCurrentIndex(m->index(0, 0));
    t.Tecla("GrdItens", Qt::Key_Insert);
    EXPECT_EQ(itens.Linhas(), 2);
    t.Responde("Excluir?", Dialogos::Resposta::Sim);
    t.Tecla("GrdItens", Qt::Key_Delete);
    EXPECT_EQ(linhas(), "CHAPA 60");

    // A typed box noted so is formatted before the form sees it leave; the other after.
    for (const char* caixa : {"Text_1", "Text_2"}) {
        t.Controle<QLineEdit>(caixa).setFocus();
        QTest::keyClicks(&t.Controle<QLineEdit>(caixa), "11222333000181");
        t.Controle<QLineEdit>("Text_0").setFocus();
    }
    EXPECT_EQ(f.saidas.filter("Text_1").value(0), "Text_1=11.222.333/0001-81");
    EXPECT_EQ(f.saidas.filter("Text_2").value(0), "Text_2=11222333000181");
    EXPECT_EQ(t.Texto("Text_2"), "11.222.333/0001-81") << "formatted all the same";

    // A tree has no header, a list its columns' captions; neither gets a label.
    EXPECT_TRUE(t.Controle<QTreeWidget>("TvGrupos").isHeaderHidden());
    auto& lista = t.Controle<QTreeWidget>("LvLista");
    ASSERT_EQ(lista.columnCount(), 2);
    EXPECT_EQ(lista.headerItem()->text(1), "Nome");
    EXPECT_EQ(f.RotuloDe("LvLista"), nullptr);

    // Its whole text chosen on entry; Esc closes a form of no record whose tables say so.
    t.Controle<QLineEdit>("Text_3").setText("12");
    t.Controle<QLineEdit>("Text_3").setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(t.Controle<QLineEdit>("Text_3").selectedText(), "12");
    t.Tecla("Text_0", Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Kit, DetalheSobChaveDoFormSemIdentidadeLidoPeloForm)
{
    Sql("INSERT INTO KitDia VALUES (1, 1, '1899-12-30 06:00', '1899-12-30 07:00:00.000', 1), "
        "(1, 2, NULL, NULL, 1), (2, 1, '1899-12-30 06:00', NULL, 1)");
    FrmKitDia f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    auto& grade = t.Controle<GradeDetalhe>("GrdTurnos");
    QAbstractItemModel* m = grade.model();
    EXPECT_EQ(m->rowCount(), 0) << "no key given yet";
    f.DefineMestre("GrdTurnos", {1});
    ASSERT_EQ(m->rowCount(), 2);
    // A date shown, and edited, as its column's format shows it; the file database's date text too.
    EXPECT_EQ(m->index(0, 1).data().toString(), "06:00");
    EXPECT_EQ(m->index(0, 1).data(Qt::EditRole).toString(), "06:00");
    EXPECT_EQ(m->index(0, 2).data().toString(), "07:00");

    // What is typed reaches the form as typed, and what it gives is written to that day's row only.
    EXPECT_TRUE(m->setData(m->index(0, 1), "0730"));
    EXPECT_TRUE(m->setData(m->index(0, 3), "não"));
    EXPECT_EQ(f.digitados, QStringList({"hora=0730", "ativo=não"}));
    EXPECT_EQ(t.Mensagens(), QStringList());
    EXPECT_EQ(m->index(0, 1).data().toString(), "07:30");
    EXPECT_EQ(Linhas("SELECT Dia, Turno, to_char(Hora, 'HH24:MI'), Ativo FROM KitDia ORDER BY Dia, Turno"),
              QStringList({"1|1|07:30|0", "1|2|<null>|1", "2|1|06:00|1"}));

    // Insert does what the new-row button does; the row goes under the form's key. Delete removes none.
    grade.setCurrentIndex(m->index(0, 1));
    t.Tecla("GrdTurnos", Qt::Key_Insert);
    t.Clica("CmdNovo");
    EXPECT_EQ(f.novos, QStringList({"GrdTurnos:-1", "GrdTurnos:-1"}));
    EXPECT_EQ(t.Mensagens(), QStringList());
    EXPECT_EQ(Valor("SELECT count(*) FROM KitDia WHERE Dia = 1 AND Turno = 5").toInt(), 2);
    const int linhas = m->rowCount();
    EXPECT_EQ(linhas, 4);
    grade.setCurrentIndex(m->index(0, 1));
    t.Tecla("GrdTurnos", Qt::Key_Delete);
    EXPECT_EQ(m->rowCount(), linhas);
    EXPECT_EQ(Valor("SELECT count(*) FROM KitDia").toInt(), 5);
}

TEST_F(Kit, LinhaSemIdentidadeExcluidaComOMestreSoDoSeuMestre)
{
    // Saved with the master: a removed row of a table with no identity goes by its shift and its
    // master's key, so the same shift of another master stays.
    Sql("INSERT INTO KitDia VALUES (1, 1, NULL, 'A', 1), (1, 2, NULL, 'B', 1), (2, 1, NULL, 'C', 1)");
    cadastro::Detalhe def{"GrdTurnos", "KitDia", {{"Dia", "Codigo"}}, "Turno", {ClsColuna("Nota", "Nota")}};
    def.chaveComMestre = true;
    DetalheCadastro turnos(def, *db);
    turnos.Carrega({1});
    ASSERT_EQ(turnos.Linhas(), 2);
    turnos.RemoveLinha(0);
    turnos.Grava({1}, 0);
    EXPECT_EQ(Linhas("SELECT Dia, Turno, Nota FROM KitDia ORDER BY Dia, Turno"), QStringList({"1|2|B", "2|1|C"}));
}

TEST_F(Kit, DetalheComListaMostraADescricaoEGuardaOCodigoEscolhido)
{
    // A lookup column shows the item's text and stores the code chosen in its list; a number is
    // drawn to the right; the blank line becomes a row once something is typed into it, and a click
    // on its check box adds nothing.
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd, Ativo) VALUES (1, 'PARAFUSO', 2, 1)");
    cadastro::Detalhe def{"GrdItens", "KitItem", {{"Mestre", "Codigo"}}, "Auto",
                          {ClsColuna("Descricao", "Descrição"), ClsColuna("Qtd", "Quantidade"),
                           ClsColuna("Ativo", "Situação").ComLookup("SELECT 0, 'INATIVO' UNION SELECT 1, 'ATIVO' ORDER BY 1"),
                           ClsColuna("Ativo", "Marcado").ComoMarca()}};
    def.linhaNova = true;
    DetalheCadastro itens(def, *db);
    GradeDetalhe grade(itens);
    itens.Carrega({1});
    ASSERT_EQ(itens.Linhas(), 1);
    EXPECT_EQ(itens.rowCount(), 2) << "the blank line";
    EXPECT_EQ(itens.headerData(2, Qt::Horizontal).toString(), "Situação");
    EXPECT_EQ(itens.index(0, 2).data().toString(), "ATIVO");
    EXPECT_EQ(itens.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(itens.index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(itens.index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    const QModelIndex situacao = itens.index(0, 2);
    grade.setCurrentIndex(situacao);
    grade.edit(situacao);
    auto* lista = grade.findChild<QComboBox*>();
    ASSERT_TRUE(lista) << "a lookup column is chosen from its items";
    EXPECT_EQ(lista->currentText(), "ATIVO");
    lista->setCurrentIndex(lista->findText("INATIVO"));
    grade.itemDelegate()->setModelData(lista, &itens, situacao);
    EXPECT_EQ(itens.Valor(0, "ativo").toInt(), 0);
    EXPECT_EQ(itens.index(0, 2).data().toString(), "INATIVO");
    EXPECT_EQ(itens.index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    EXPECT_FALSE(itens.setData(itens.index(1, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(itens.Linhas(), 1);
    EXPECT_TRUE(itens.setData(itens.index(1, 0), "PREGO"));
    EXPECT_EQ(itens.Linhas(), 2);
    EXPECT_EQ(itens.rowCount(), 3);
    EXPECT_TRUE(itens.Alterado());
    itens.Grava({1}, 0);
    EXPECT_EQ(Linhas("SELECT Mestre, Descricao, Ativo FROM KitItem ORDER BY Auto"),
              QStringList({"1|PARAFUSO|0", "1|PREGO|<null>"}));
}

} // namespace

namespace {

// Two workstations on one detail: a row is refused only when a column written here was changed
// there since it was read; with the master, the whole save rolls back.
TEST_F(Kit, DetalheRecusaLinhaAlteradaPorOutraEstacao)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PARAFUSO', 2)");
    auto& t = Abre();
    t.Controle<QTabWidget>("SSTab1").setCurrentIndex(1);
    ASSERT_EQ(Itens().Linhas(), 1);
    auto outro = AbreOutro();
    outro->ExecutaInstrucao("UPDATE KitItem SET Qtd = 6", {}, false).ValorOuLanca();
    Grade().setCurrentIndex(Itens().index(0, 1));
    Tecla(Qt::Key_F2);
    DigitaCelula("3");
    t.Digita("Text_1", "BIA");
    t.Clica("CmdAdicionar");
    const QStringList m = t.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("alterado por outro usuário")) << m[0].toStdString();
    EXPECT_EQ(Linhas("SELECT Nome FROM KitMestre"), QStringList{"ANA"}) << "the master rolled back with the row";
    EXPECT_EQ(Linhas("SELECT Qtd FROM KitItem"), QStringList{"6"});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);

    // A column the other workstation left alone may be written over its change to another.
    EXPECT_EQ(form->Cadastro().Modo(), ClsCadastro::Edicao) << "what was typed stays, as for the record's own change";
    t.Clica("CmdExcluir"); // cancel: the rows read again
    outro->ExecutaInstrucao("UPDATE KitItem SET Descricao = 'PORCA'", {}, false).ValorOuLanca();
    Grade().setCurrentIndex(Itens().index(0, 1));
    Tecla(Qt::Key_F2);
    DigitaCelula("4");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT Descricao, Qtd FROM KitItem"), QStringList{"PORCA|4"});
}

TEST_F(Kit, DetalheGravadoNaHoraRecusaLinhaAlteradaPorOutraEstacao)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PREGO', 30)");
    FrmKitSemRegistro f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    t.Controle<CtrlText>("CtrlMestre").setCodigo("1");
    DetalheCadastro& itens = t.Controle<GradeDetalhe>("GrdItens").Detalhe();
    ASSERT_EQ(itens.Linhas(), 1);
    auto outro = AbreOutro();
    outro->ExecutaInstrucao("UPDATE KitItem SET Qtd = 31", {}, false).ValorOuLanca();
    EXPECT_FALSE(itens.setData(itens.index(0, 1), "40"));
    EXPECT_EQ(t.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    EXPECT_EQ(Linhas("SELECT Qtd, Ativo FROM KitItem"), QStringList{"31|<null>"}) << "nothing the check wrote stays";
    EXPECT_EQ(itens.Valor(0, "Qtd").toDouble(), 31) << "the grid shows the row as stored";
    EXPECT_TRUE(itens.setData(itens.index(0, 1), "40"));
    EXPECT_EQ(Linhas("SELECT Qtd FROM KitItem"), QStringList{"40"});
}

// A register whose items are written at once, under an access object.
class FrmKitDireito : public FormularioCadastro {
public:
    explicit FrmKitDireito(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmKitDireito";
        d.titulo = "Itens gravados na hora";
        d.controles = {{"Text(0)", "Codigo", "Código:", "N", 10, CaixaCodigo | Desabilitado},
                       {"Text(1)", "Nome", "Nome:", "T", 40}};
        d.detalhes = {{.nome = "GrdItens", .tabela = "KitItem", .chaves = {{"Mestre", "Codigo"}}, .chaveLinha = "Auto",
                       .colunas = {ClsColuna("Descricao", "Descrição", 2400), ClsColuna("Qtd", "Quantidade", 1200)},
                       .imediato = true}};
        d.interfaces = {"MnKitDireito", {}, {0, "KitMestre", "Codigo", 1, "", "Codigo", ""}};
        return d;
    }
};

// A row written at once asks the group's modify right, as the master's save does: a cell, a row
// and a delete are refused with its message and nothing is written.
TEST_F(Kit, DetalheGravadoNaHoraPedeODireitoDeAlterar)
{
    Sql("INSERT INTO KitMestre (Codigo, Nome) VALUES (1, 'ANA')");
    Sql("INSERT INTO KitItem (Mestre, Descricao, Qtd) VALUES (1, 'PREGO', 30)");
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{1741, 1710, "&Itens", "MnKitDireito"}});
    semente->Grupo(41, "Sem alterar", std::nullopt, {testkit::Direito("MnKitDireito").Alterar()});
    ctx->ctx.GrupoUsuario = 41;
    ctx->ctx.IdUsuario = 7;
    FrmKitDireito f(ctx->ctx);
    TelaTeste t(f, *ctx);
    t.Mostra();
    DetalheCadastro& itens = t.Controle<GradeDetalhe>("GrdItens").Detalhe();
    ASSERT_EQ(itens.Linhas(), 1);
    EXPECT_FALSE(itens.setData(itens.index(0, 1), "40"));
    EXPECT_FALSE(itens.GravaLinha(-1, {{"Descricao", "CHAPA"}, {"Qtd", "2"}}));
    EXPECT_FALSE(itens.ExcluiLinha(0));
    EXPECT_EQ(t.Mensagens(), QStringList(3, "Você não tem permissão para modificar!"));
    EXPECT_EQ(Linhas("SELECT Descricao, Qtd FROM KitItem"), QStringList{"PREGO|30"});
    EXPECT_EQ(itens.Valor(0, "Qtd").toDouble(), 30);

    // With the right, the same cell is written at once.
    ctx->ctx.IdUsuario = 0;
    EXPECT_TRUE(itens.setData(itens.index(0, 1), "40"));
    EXPECT_EQ(Linhas("SELECT Qtd FROM KitItem"), QStringList{"40"});
}

} // namespace
