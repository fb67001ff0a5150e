// The record-form engine on the real server: events, concurrency, change log, delete guard,
// rights and the numeric key taken by two workstations at once.
#include "dbmaint/GuardaExclusao.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ModeloGradeEditavel.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

// A register form as the engine sees it: the key box Text_0 and bound boxes and a check box.
struct FormTeste {
    QWidget form;
    QLineEdit* Text[4] = {};
    QCheckBox* Check = nullptr;
    QPushButton* CmdAdicionar = nullptr;
    QPushButton* CmdExcluir = nullptr;
    ClsCadastro cad;
    QStringList eventos;

    explicit FormTeste(DBFunc& db, const QString& objNivel = QString())
    {
        form.setObjectName("FrmTesteCad");
        form.setWindowTitle("Cadastro de Teste");
        const char* campos[] = {"Codigo", "Nome", "Valor", "Obs"};
        for (int i = 0; i < 4; ++i) {
            Text[i] = new QLineEdit(&form);
            Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
            Text[i]->setProperty("DataField", campos[i]);
            if (i == 1 || i == 3)
                Text[i]->setProperty("Tag", "T");
        }
        Check = new QCheckBox(&form);
        Check->setObjectName("Check_0");
        Check->setProperty("DataField", "Ativo");
        CmdAdicionar = new QPushButton(&form);
        CmdAdicionar->setObjectName("CmdAdicionar");
        CmdExcluir = new QPushButton(&form);
        CmdExcluir->setObjectName("CmdExcluir");
        QObject::connect(&cad, &ClsCadastro::EvLimpar, [this] { eventos << "Limpar"; });
        QObject::connect(&cad, &ClsCadastro::EvEdit, [this](bool& e) { eventos << (e ? "Edit True" : "Edit False"); });
        QObject::connect(&cad, &ClsCadastro::EvGravaCampos, [this] { eventos << "GravaCampos"; });
        QObject::connect(&cad, &ClsCadastro::EvNovo, [this] { eventos << "Novo"; });
        QObject::connect(&cad, &ClsCadastro::EvValidaGravar, [this](bool&) { eventos << "ValidaGravar"; });
        QObject::connect(&cad, &ClsCadastro::EvValidaExcluir, [this](bool&) { eventos << "ValidaExcluir"; });
        QObject::connect(&cad, &ClsCadastro::EvValidaCancelar, [this](bool&) { eventos << "ValidaCancelar"; });
        QObject::connect(&cad, &ClsCadastro::EvAposExclusao, [this] { eventos << "AposExclusao"; });
        QObject::connect(&cad, &ClsCadastro::EvBuscaCampos, [this] { eventos << "BuscaCampos"; });
        QObject::connect(&cad, &ClsCadastro::EvAposGravar, [this] { eventos << "AposGravar"; });
        QObject::connect(&cad, &ClsCadastro::EvSalvaEdit,
                         [this](qint32& c) { eventos << (c > 0 ? "SalvaEdit" : "SalvaEdit sem cabeçalho"); });
        cad.setObjNivel(objNivel);
        cad.Inicializa(&form, &db, 0, "TesteCad", "Codigo", 1, QString(), "Nome");
        cad.BuscaCampos();
        eventos.clear();
    }
    // The user types into a bound box (entering edit mode as a keystroke does).
    void Digita(int i, const QString& texto)
    {
        Text[i]->setFocus();
        Text[i]->setText(texto);
        Text[i]->setModified(true);
        Q_EMIT Text[i]->textEdited(texto);
    }
};

class Cadastro : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS TesteRef");
        Sql("DROP TABLE IF EXISTS TesteCad");
        Sql("CREATE TABLE TesteCad (Codigo integer PRIMARY KEY, Nome varchar(60), Valor numeric(12,2), "
            "Obs varchar(400), Ativo smallint)");
        Sql("CREATE TABLE TesteRef (Id serial PRIMARY KEY, Cadastro integer)");
        Sql("INSERT INTO TesteCad VALUES (1, 'BETA', 1.50, 'primeiro', 1), (2, 'ALFA', 2, NULL, 0), "
            "(3, 'GAMA', NULL, NULL, NULL)");
        Sql("DELETE FROM CadAltDad");
        Sql("DELETE FROM CadAlt");
        ctx->ctx.IdUsuario = 7;
        ctx->ctx.NomeUsuario = "MARIA";
    }
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
    QVector<QStringList> Log()
    {
        QVector<QStringList> r;
        RecordsetPtr rs = db->CarregaRecordset(
            "SELECT a.Ref, a.Tela, d.Campo, d.ValAnt, d.ValPos FROM CadAlt a JOIN CadAltDad d ON d.CodAlt = a.Codigo "
            "ORDER BY d.ctid");
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList l;
            for (int i = 0; i < 5; ++i)
                l << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
            r << l;
        }
        return r;
    }
};

TEST_F(Cadastro, NavegaPelaOrdemSemCarregarATabela)
{
    FormTeste f(*db);
    // ordered by Nome: ALFA (2), BETA (1), GAMA (3)
    EXPECT_EQ(f.cad.Codigo(), "2");
    EXPECT_EQ(f.Text[1]->text(), "ALFA");
    f.cad.Navega(2);
    f.cad.BuscaCampos();
    EXPECT_EQ(f.cad.Codigo(), "1");
    EXPECT_TRUE(f.Check->isChecked());
    f.cad.Navega(3);
    f.cad.BuscaCampos();
    EXPECT_EQ(f.cad.Codigo(), "3");
    EXPECT_EQ(f.cad.LinhaAtual(), 3);
    f.cad.Navega(2); // stays on the last row
    EXPECT_EQ(f.cad.LinhaAtual(), 3);
    f.cad.Navega(1);
    f.cad.BuscaCampos();
    EXPECT_EQ(f.cad.Codigo(), "1");
    f.cad.setCodigo("3");
    EXPECT_EQ(f.Text[1]->text(), "GAMA");
    f.cad.setCodigo("99"); // not in the set: stays
    EXPECT_EQ(f.cad.Codigo(), "3");
    EXPECT_EQ(ClsCadastro::InverteOrdem("Nome, Codigo asc,Data DESC"), "Nome desc, Codigo desc,Data asc");
}

TEST_F(Cadastro, NomesIguaisTomamUmLugarSoPelaChave)
{
    // Equal names: the key decides, so each record has one row number in every query.
    Sql("INSERT INTO TesteCad (Codigo, Nome) VALUES (30, 'ALFA'), (10, 'ALFA'), (20, 'ALFA')");
    FormTeste f(*db);
    QStringList codigos{f.cad.Codigo()};
    for (int i = 0; i < 6; ++i) {
        f.cad.Form_KeyDown(Qt::Key_PageDown, Qt::NoModifier);
        codigos << f.cad.Codigo();
    }
    EXPECT_EQ(codigos, (QStringList{"2", "10", "20", "30", "1", "3", "3"}));
    f.cad.setCodigo("20");
    EXPECT_EQ(f.cad.LinhaAtual(), 3);
    f.cad.Form_KeyDown(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.cad.Codigo(), "3");
    f.cad.Form_KeyDown(Qt::Key_PageUp, Qt::NoModifier);
    EXPECT_EQ(f.cad.Codigo(), "1");
}

TEST_F(Cadastro, PaginaParaFrenteETrasSegueAOrdemComNulosEEmpates)
{
    // Page Down and Page Up step by the neighbour in the order; the walk must be the server's own
    // order (nulls last ascending, first descending; ties by the key), both ways.
    Sql("INSERT INTO TesteCad (Codigo, Nome, Valor) VALUES (4, NULL, 2), (5, 'ALFA', NULL), (6, NULL, NULL), "
        "(7, 'beta', 1.5), (8, 'ALFA', 2)");
    for (const char* ordem : {"Nome", "Nome desc", "Valor", "Valor desc", "Codigo", "Nome asc, Valor", "Valor desc, Nome",
                              "Nome desc, Valor desc", "Nome, Valor desc, Codigo"}) {
        SCOPED_TRACE(ordem);
        FormTeste f(*db);
        f.cad.setOrdem(ordem);
        QStringList esperado;
        RecordsetPtr rs = db->CarregaRecordset(QStringLiteral("SELECT Codigo FROM TesteCad ORDER BY ") + ordem
                                               + QStringLiteral(", Codigo"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            esperado << rs->Value(0).toString();
        QStringList ida{f.cad.Codigo()}, volta;
        for (int i = 1; i < esperado.size(); ++i) {
            f.cad.Form_KeyDown(Qt::Key_PageDown, Qt::NoModifier);
            ida << f.cad.Codigo();
        }
        f.cad.Form_KeyDown(Qt::Key_PageDown, Qt::NoModifier); // on the last: stays
        EXPECT_EQ(f.cad.Codigo(), esperado.back());
        EXPECT_EQ(f.cad.LinhaAtual(), esperado.size());
        volta << f.cad.Codigo();
        for (int i = 1; i < esperado.size(); ++i) {
            f.cad.Form_KeyDown(Qt::Key_PageUp, Qt::NoModifier);
            volta.prepend(f.cad.Codigo());
        }
        EXPECT_EQ(ida, esperado);
        EXPECT_EQ(volta, esperado);
        EXPECT_EQ(f.cad.LinhaAtual(), 1);
    }
}

TEST_F(Cadastro, EventosNaOrdemDeCadaOperacao)
{
    FormTeste f(*db);
    struct Passo {
        const char* nome;
        std::function<void()> faz;
        QStringList eventos;
        int modo;
    };
    const QStringList fimGravar{"AposGravar", "Limpar", "BuscaCampos", "Edit True"};
    const std::vector<Passo> passos{
        {"novo", [&] { EXPECT_TRUE(f.cad.Adiciona()); }, {"Limpar", "Edit False", "Novo"}, ClsCadastro::Novo},
        {"gravar novo",
         [&] {
             f.Digita(1, "DELTA");
             EXPECT_TRUE(f.cad.Adiciona());
         },
         QStringList{"ValidaGravar", "GravaCampos"} + fimGravar, ClsCadastro::Navegacao},
        {"editar e gravar",
         [&] {
             f.Digita(1, "DELTA 2");
             EXPECT_EQ(f.cad.Modo(), ClsCadastro::Edicao);
             EXPECT_TRUE(f.cad.Adiciona());
         },
         QStringList{"Edit False", "ValidaGravar", "SalvaEdit", "GravaCampos"} + fimGravar, ClsCadastro::Navegacao},
        {"cancelar",
         [&] {
             f.Digita(1, "DESCARTADO");
             f.cad.Excluir();
         },
         {"Edit False", "ValidaCancelar", "Edit True", "Limpar", "BuscaCampos"},
         ClsCadastro::Navegacao},
        {"excluir",
         [&] { f.cad.Excluir(); },
         {"ValidaExcluir", "AposExclusao", "Limpar", "BuscaCampos"},
         ClsCadastro::Navegacao},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        f.eventos.clear();
        p.faz();
        EXPECT_EQ(f.eventos, p.eventos);
        EXPECT_EQ(f.cad.Modo(), p.modo);
        EXPECT_EQ(f.CmdAdicionar->text(), p.modo == 0 ? "&Adicionar" : "&Salvar");
        if (std::string(p.nome) == "novo") {
            EXPECT_EQ(f.Text[0]->text(), "NOVO");
        }
        if (std::string(p.nome) == "gravar novo") {
            EXPECT_EQ(f.cad.Codigo(), "4"); // the largest key plus one, shown after the save
            EXPECT_EQ(f.Text[1]->text(), "DELTA");
        }
        if (std::string(p.nome) == "cancelar") {
            EXPECT_EQ(f.Text[1]->text(), "DELTA 2");
        }
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TesteCad WHERE Codigo = 4").toInt(), 0);
    EXPECT_EQ(f.cad.Codigo(), "2"); // back on the first record
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Cadastro, AlteracaoDeOutraEstacaoRecusaAGravacao)
{
    FormTeste f(*db);
    f.cad.setCodigo("1");
    auto outro = AbreOutro();
    ASSERT_TRUE(outro->ExecutaInstrucao("UPDATE TesteCad SET Obs = 'da outra' WHERE Codigo = 1").Ok());
    f.Digita(1, "MINHA");
    EXPECT_FALSE(f.cad.Adiciona());
    EXPECT_EQ(ctx->dialogos.Textos(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    EXPECT_EQ(f.cad.Modo(), ClsCadastro::Edicao); // the input stays on screen
    EXPECT_EQ(f.Text[1]->text(), "MINHA");
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "BETA");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);

    // The same value written again by the other one (1.5 for 1.50) is no change.
    f.cad.Excluir();
    ASSERT_TRUE(outro->ExecutaInstrucao("UPDATE TesteCad SET Valor = 1.5 WHERE Codigo = 1").Ok());
    ctx->dialogos.Limpa();
    f.Digita(1, "MINHA");
    EXPECT_TRUE(f.cad.Adiciona());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "MINHA");
}

// The check and the update are one step: a change that another workstation tries to commit
// while this one saves can neither slip in between nor be written over.
TEST_F(Cadastro, AlteracaoDuranteAGravacaoNaoSePerde)
{
    FormTeste a(*db);
    a.cad.setCodigo("1");
    auto conB = AbreOutro();
    ASSERT_TRUE(conB->ExecutaInstrucao("SET lock_timeout = '1s'").Ok());
    FormTeste b(*conB);
    b.cad.setCodigo("1");

    // Another register saving the same record while this one is between its check and its
    // update waits for the row (here until its lock time-out) and is not reported as saved;
    // this save stands.
    bool bGravou = true;
    auto ligacao = QObject::connect(&a.cad, &ClsCadastro::EvGravaCampos, [&] {
        b.Digita(3, "DE B");
        bGravou = b.cad.Adiciona();
    });
    a.Digita(1, "DE A");
    EXPECT_TRUE(a.cad.Adiciona());
    QObject::disconnect(ligacao);
    EXPECT_FALSE(bGravou);
    ASSERT_EQ(ctx->dialogos.Textos().size(), 1);
    EXPECT_TRUE(ctx->dialogos.Textos().first().contains("lock timeout")) << qPrintable(ctx->dialogos.Textos().first());
    auto leitor = AbreOutro();
    EXPECT_EQ(leitor->ConsultaValor("SELECT Nome || '/' || Obs FROM TesteCad WHERE Codigo = 1").Valor().toString(),
              "DE A/primeiro");

    // A plain update from elsewhere, sent while this one saves, waits for the save and is not
    // written over by it.
    ctx->dialogos.Limpa();
    std::unique_ptr<testkit::Concorrente> outro;
    ligacao = QObject::connect(&a.cad, &ClsCadastro::EvGravaCampos, [&] {
        outro = std::make_unique<testkit::Concorrente>([this] {
            auto d = AbreOutro();
            return QVariant(d->ExecutaInstrucao("UPDATE TesteCad SET Obs = 'da outra' WHERE Codigo = 1").Ok());
        });
        testkit::EsperaTravar(*db, *outro);
    });
    a.Digita(1, "DE A 2");
    EXPECT_TRUE(a.cad.Adiciona());
    QObject::disconnect(ligacao);
    ASSERT_TRUE(outro);
    EXPECT_TRUE(outro->Espera().toBool());
    EXPECT_EQ(leitor->ConsultaValor("SELECT Nome || '/' || Obs FROM TesteCad WHERE Codigo = 1").Valor().toString(),
              "DE A 2/da outra");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

// A money box as wide as its field (9) shows a stored value whole, and saving another field
// keeps it; typed input that fits is stored whole, longer input is refused, not cut.
TEST_F(Cadastro, CaixaDeValorNaoCortaOValor)
{
    struct Caso {
        const char* guardado;
        const char* digitado; // nullptr: only shown
        const char* exibido;
        const char* gravado;
    };
    const Caso casos[] = {
        {"123456.78", nullptr, "123.456,78", "123456.78"},
        {"999999999", nullptr, "999.999.999,00", "999999999.00"},
        {"1234567.5", nullptr, "1.234.567,50", "1234567.50"},
        {"1", "123456,78", "123.456,78", "123456.78"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.guardado) + " " + (c.digitado ? c.digitado : ""));
        Sql(QStringLiteral("UPDATE TesteCad SET Valor = %1 WHERE Codigo = 1").arg(c.guardado));
        ctx->dialogos.Limpa();
        FormTeste f(*db);
        f.Text[2]->setProperty("Tag", "V");
        f.Text[2]->setMaxLength(9);
        f.cad.setCodigo("1");
        if (c.digitado) {
            f.Digita(2, c.digitado);
            EXPECT_TRUE(ModuloTextBox::ValidaCampoTag(ctx->ctx, f.Text[2]));
        }
        EXPECT_EQ(f.Text[2]->text(), c.exibido);
        f.Digita(1, "OUTRO");
        EXPECT_TRUE(f.cad.Adiciona());
        EXPECT_EQ(Valor("SELECT Valor::text FROM TesteCad WHERE Codigo = 1").toString(), c.gravado);
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }

    // Ten characters typed where the field takes nine: refused with a word, kept as typed.
    FormTeste f(*db);
    f.Text[2]->setProperty("Tag", "V");
    f.Text[2]->setMaxLength(9);
    f.cad.setCodigo("1");
    ctx->dialogos.Limpa();
    f.Digita(2, "1234567890");
    EXPECT_FALSE(ModuloTextBox::ValidaCampoTag(ctx->ctx, f.Text[2]));
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"O valor digitado não cabe no campo (até 9 caracteres)."});
    EXPECT_EQ(f.Text[2]->text(), "1234567890");
}

TEST_F(Cadastro, LogDaEdicaoEDaExclusao)
{
    FormTeste f(*db);
    f.cad.setCodigo("1");
    const QString longo = QString(300, 'x');
    f.Digita(1, "D'ÁGUA");
    f.Digita(3, longo);
    f.Check->setChecked(false);
    EXPECT_TRUE(f.cad.Adiciona());
    // The apostrophe is stored as typed.
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "D'ÁGUA");
    EXPECT_EQ(Valor("SELECT Obs FROM TesteCad WHERE Codigo = 1").toString(), longo);
    const QVector<QStringList> edicao{{"1", "FrmTesteCad", "Nome", "BETA", "D'ÁGUA"},
                                      {"1", "FrmTesteCad", "Obs", "primeiro", longo.left(255)},
                                      {"1", "FrmTesteCad", "Ativo", "Verdadeiro", "Falso"}};
    EXPECT_EQ(Log(), edicao);
    EXPECT_EQ(Valor("SELECT Usuario FROM CadAlt").toInt(), 7);

    Sql("DELETE FROM CadAltDad");
    Sql("DELETE FROM CadAlt");
    f.cad.Excluir();
    EXPECT_EQ(Log(), (QVector<QStringList>{{"1", "FrmTesteCad", "Codigo", "1", "Exclusão"}}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TesteCad WHERE Codigo = 1").toInt(), 0);
}

TEST_F(Cadastro, GravacaoQueFalhaNaoDeixaLinhaNemLog)
{
    Sql("ALTER TABLE TesteCad ADD CONSTRAINT teste_nome CHECK (Nome <> 'PROIBIDO')");
    FormTeste f(*db);
    f.cad.setCodigo("1");
    f.Digita(1, "PROIBIDO");
    EXPECT_FALSE(f.cad.Adiciona());
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1); // the central error report
    // Still editing, with what was typed on screen: nothing the clerk typed is lost.
    EXPECT_EQ(f.cad.Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(f.Text[1]->text(), "PROIBIDO");
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "BETA");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAltDad").toInt(), 0);
    // the next save goes through (the held values were read again)
    ctx->dialogos.Limpa();
    f.Digita(1, "PERMITIDO");
    EXPECT_TRUE(f.cad.Adiciona());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "PERMITIDO");
}

// A value past its column is refused before anything is written, with the column's limit in words
// (never the server's text), the focus on its box and the record still in edit mode.
TEST_F(Cadastro, ValorForaDaColunaRecusadoAntesDeGravar)
{
    const struct {
        int caixa;
        QString digitado;
        const char* mensagem;
    } casos[] = {
        {1, QString(61, 'N'), "O campo Nome aceita no máximo 60 caracteres; o valor informado tem 61."},
        {3, QString(401, 'o'), "O campo Observação aceita no máximo 400 caracteres; o valor informado tem 401."},
        {2, "12345678901,5",
         "O valor informado em Valor está fora do limite do campo (até 10 dígitos antes da vírgula e 2 depois)."},
        {2, "1E400", "O valor informado em Valor está fora do limite do campo (até 10 dígitos antes da vírgula e 2 depois)."},
        {2, "abc", "Informe um número em Valor."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado.left(20).toStdString());
        ctx->dialogos.Limpa();
        FormTeste f(*db);
        auto* rotulo = new QLabel("&Observação:", &f.form);
        rotulo->setBuddy(f.Text[3]);
        f.form.show();
        f.cad.setCodigo("1");
        f.Digita(c.caixa, c.digitado);
        EXPECT_FALSE(f.cad.Adiciona());
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(f.cad.Modo(), ClsCadastro::Edicao);
        EXPECT_EQ(f.form.focusWidget(), f.Text[c.caixa]);
        EXPECT_EQ(Valor("SELECT Nome || '/' || Valor || '/' || Obs FROM TesteCad WHERE Codigo = 1").toString(),
                  "BETA/1.50/primeiro");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);
        // corrected, it saves
        ctx->dialogos.Limpa();
        f.Digita(c.caixa, c.caixa == 2 ? QStringLiteral("7") : QString(c.caixa == 1 ? 60 : 400, 'x'));
        EXPECT_TRUE(f.cad.Adiciona());
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        Sql("UPDATE TesteCad SET Nome = 'BETA', Valor = 1.50, Obs = 'primeiro' WHERE Codigo = 1");
        Sql("DELETE FROM CadAltDad");
        Sql("DELETE FROM CadAlt");
    }
}

// The grid typed into checks each cell against its column before the write: the caption and the
// limit in words, the stored value kept; "1E400" in a number cell does not escape the edit.
TEST_F(Cadastro, GradeEditavelRecusaCelulaForaDaColuna)
{
    ModeloGradeEditavel m({{"Nome", "Nome do Item"}, {"Valor", "Valor Unitário", {}, true}}, false);
    m.DefineRecordset(db->CarregaRecordset("SELECT Codigo, Nome, Valor FROM TesteCad ORDER BY Codigo", false), db.get());
    QStringList avisos;
    m.Aviso = [&](const QString& t) { avisos << t; };
    const struct {
        int coluna;
        QString digitado;
        const char* aviso;
    } casos[] = {
        {0, QString(61, 'x'), "O campo Nome do Item aceita no máximo 60 caracteres; o valor informado tem 61."},
        {1, "1E400", "O valor informado em Valor Unitário está fora do limite do campo (até 10 dígitos antes da vírgula e 2 depois)."},
        {1, "99999999999", "O valor informado em Valor Unitário está fora do limite do campo (até 10 dígitos antes da vírgula e 2 depois)."},
        {1, "abc", "Informe um número em Valor Unitário."},
    };
    for (const auto& c : casos) {
        avisos.clear();
        EXPECT_FALSE(m.setData(m.index(0, c.coluna), c.digitado)) << c.aviso;
        EXPECT_EQ(avisos, QStringList{QString::fromUtf8(c.aviso)});
    }
    EXPECT_EQ(Valor("SELECT Nome || '/' || Valor FROM TesteCad WHERE Codigo = 1").toString(), "BETA/1.50");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    avisos.clear();
    EXPECT_TRUE(m.setData(m.index(0, 1), "9999999999,5"));
    EXPECT_TRUE(avisos.isEmpty()) << qPrintable(avisos.join("\n"));
    EXPECT_EQ(Valor("SELECT Valor::text FROM TesteCad WHERE Codigo = 1").toString(), "9999999999.50");
}

// The server goes away in the middle of a save: one message with the reason, nothing written,
// and what was typed stays on the form.
TEST_F(Cadastro, ConexaoPerdidaNaGravacaoAvisaUmaVezEMantemOQueFoiDigitado)
{
    auto estacao = AbreOutro();
    FormTeste f(*estacao);
    f.cad.setCodigo("1");
    f.Digita(1, "NOVO NOME");
    const int pid = estacao->ConsultaValor("SELECT pg_backend_pid()").Valor().toInt();
    QObject::connect(&f.cad, &ClsCadastro::EvGravaCampos,
                     [&] { Sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)); });
    EXPECT_FALSE(f.cad.Adiciona());
    const QStringList m = ctx->dialogos.Textos();
    ASSERT_EQ(m.size(), 1) << qPrintable(m.join("\n"));
    EXPECT_TRUE(m[0].startsWith("A conexão com o banco de dados foi perdida")) << qPrintable(m[0]);
    const QString motivo = m[0].section("Motivo: ", 1);
    EXPECT_FALSE(motivo.trimmed().isEmpty()) << qPrintable(m[0]);
    EXPECT_EQ(f.Text[1]->text(), "NOVO NOME");
    EXPECT_EQ(f.cad.Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 1").toString(), "BETA");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);
}

TEST_F(Cadastro, GuardaRecusaRegistroReferenciado)
{
    Sql("INSERT INTO TesteRef (Cadastro) VALUES (2)");
    FormTeste f(*db);
    GuardaExclusao guarda(ctx->ctx);
    guarda.AdicionaRelacionamento("TesteCad", "TesteRef", "Cadastro", "Existem referências a este cadastro.");
    f.cad.DefineGuardaExclusao(
        [&](const QString& t, const QString& c, int k) { return guarda.ExisteRelacionamento(t, c, k); });
    f.cad.Excluir(); // record 2 is first
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Existem referências a este cadastro."});
    EXPECT_EQ(f.eventos, QStringList{"ValidaExcluir"});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TesteCad WHERE Codigo = 2").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadAlt").toInt(), 0);
    ctx->dialogos.Limpa();
    f.cad.setCodigo("1");
    f.cad.Excluir();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TesteCad WHERE Codigo = 1").toInt(), 0);
}

TEST_F(Cadastro, DireitosRecusamIncluirAlterarExcluir)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{1720, 1710, "&Teste", "MnTesteCad"}});
    struct Caso {
        const char* nome;
        Direito direito;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"incluir", Direito("MnTesteCad").Inserir(), "Você não tem permissão para adicionar!"},
        {"alterar", Direito("MnTesteCad").Alterar(), "Você não tem permissão para modificar!"},
        {"excluir", Direito("MnTesteCad").Apagar(), "Você não tem permissão para excluir!"},
    };
    int grupo = 20;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        semente->Grupo(grupo, QString("Grupo %1").arg(grupo), std::nullopt, {c.direito});
        ctx->ctx.GrupoUsuario = grupo++;
        ctx->dialogos.Limpa();
        FormTeste f(*db, "MnTesteCad");
        if (std::string(c.nome) == "incluir") {
            EXPECT_FALSE(f.cad.Adiciona());
        } else if (std::string(c.nome) == "alterar") {
            f.Digita(1, "MUDADO");
            EXPECT_FALSE(f.cad.Adiciona());
            EXPECT_EQ(f.Text[1]->text(), "ALFA"); // left edit mode as a cancel does
        } else {
            f.cad.Excluir();
        }
        EXPECT_EQ(ctx->dialogos.Textos(), QStringList{c.mensagem});
        EXPECT_EQ(f.cad.Modo(), ClsCadastro::Navegacao);
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM TesteCad").toInt(), 3);
        EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 2").toString(), "ALFA");
    }
}

TEST_F(Cadastro, GrupoDeUmaEmpresaVeSoElaEOLookupDaEmpresaVemPreenchido)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    Sql("DELETE FROM CadEmp WHERE Codigo IN (71, 72)");
    semente->Empresa(71, "MATRIZ");
    semente->Empresa(72, "FILIAL");
    semente->Menus({{1730, 1710, "&Teste Empresa", "MnTesteEmp"}});
    semente->Grupo(30, "So a filial", 72, {Direito("MnTesteEmp").SomenteEmpresa()});
    ctx->ctx.GrupoUsuario = 30;
    Sql("DROP TABLE IF EXISTS TesteEmp");
    Sql("CREATE TABLE TesteEmp (Codigo integer PRIMARY KEY, Nome varchar(60), Empresa integer)");
    Sql("INSERT INTO TesteEmp VALUES (1, 'A', 71), (2, 'B', 72), (3, 'C', 72)");
    QWidget form;
    form.setObjectName("FrmTesteEmp");
    auto* codigo = new QLineEdit(&form);
    codigo->setObjectName("Text_0");
    codigo->setProperty("DataField", "Codigo");
    auto* nome = new QLineEdit(&form);
    nome->setObjectName("Text_1");
    nome->setProperty("DataField", "Nome");
    nome->setProperty("Tag", "T");
    auto* empresa = new CtrlText(ctx->ctx, &form, "CtrlEmpresa");
    empresa->DataField = "Empresa";
    empresa->Abre("Select Codigo, EmpFan from CadEmp order by EmpFan", db.get(), "Codigo", "EmpFan");
    (new QPushButton(&form))->setObjectName("CmdAdicionar");
    (new QPushButton(&form))->setObjectName("CmdExcluir");
    ClsCadastro cad;
    cad.setObjNivel("MnTesteEmp");
    cad.Inicializa(&form, db.get(), 0, "TesteEmp", "Codigo", 1, QString(), "Nome");
    cad.BuscaCampos();
    EXPECT_EQ(cad.Filtro(), "Empresa=72");
    EXPECT_EQ(cad.CtrlEmpresa(), empresa);
    EXPECT_EQ(cad.Codigo(), "2");
    EXPECT_EQ(empresa->Codigo(), "72"); // the bound lookup shows the column
    EXPECT_EQ(empresa->Descricao(), "FILIAL");
    EXPECT_FALSE(empresa->isEnabled());
    cad.Navega(3);
    cad.BuscaCampos();
    EXPECT_EQ(cad.Codigo(), "3");

    ASSERT_TRUE(cad.Adiciona());
    EXPECT_EQ(empresa->Codigo(), "72"); // preset to the group's company
    nome->setText("D");
    EXPECT_TRUE(cad.Adiciona());
    EXPECT_EQ(Valor("SELECT Empresa FROM TesteEmp WHERE Codigo = 4").toInt(), 72);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(Cadastro, DuasEstacoesCriamAoMesmoTempoDuasChaves)
{
    // Workstation B saves a new record while A holds its key and is about to insert: B's number
    // waits for the counter that A holds and then reads the next one. (B's numbering runs on a
    // thread with its own connection, as the engine's save does it, so this thread is free to
    // finish A's save.)
    FormTeste a(*db);
    std::unique_ptr<testkit::Concorrente> b;
    bool esperou = false;
    QObject::connect(&a.cad, &ClsCadastro::EvGravaCampos, [&] {
        if (b)
            return;
        EXPECT_EQ(a.Text[0]->text(), "4");
        b = std::make_unique<testkit::Concorrente>([this] {
            try {
                auto outro = AbreOutro();
                outro->BenginTrans();
                const qlonglong n = ClsCadastro::ProximaChave(*outro, "TesteCad", "Codigo");
                outro->ExecutaInstrucao("INSERT INTO TesteCad (Codigo, Nome) VALUES (?, 'DE B')", {n});
                return QVariant(outro->CommitTrans() ? n : -1);
            } catch (...) {
                return QVariant(-1);
            }
        });
        testkit::EsperaTravar(*db, *b);
        esperou = !b->Pronto();
    });
    ASSERT_TRUE(a.cad.Adiciona());
    a.Digita(1, "DE A");
    EXPECT_TRUE(a.cad.Adiciona());
    ASSERT_TRUE(b);
    EXPECT_TRUE(esperou);
    EXPECT_EQ(b->Espera().toLongLong(), 5);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 4").toString(), "DE A");
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 5").toString(), "DE B");
    EXPECT_EQ(a.cad.Codigo(), "4");
}

// A row another program wrote without the counter (B below, on a workstation of its own) takes
// the number A was given: the unique key refuses A's insert, which takes the next number once more.
TEST_F(Cadastro, ChaveTomadaSemOContadorTomaAProxima)
{
    auto outro = AbreOutro();
    FormTeste a(*db);
    bool feito = false;
    QObject::connect(&a.cad, &ClsCadastro::EvGravaCampos, [&] {
        if (feito)
            return;
        feito = true;
        EXPECT_EQ(a.Text[0]->text(), "4");
        outro->ExecutaInstrucao("INSERT INTO TesteCad (Codigo, Nome) VALUES (4, 'DE B')");
    });
    ASSERT_TRUE(a.cad.Adiciona());
    a.Digita(1, "DE A");
    EXPECT_TRUE(a.cad.Adiciona());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 4").toString(), "DE B");
    EXPECT_EQ(Valor("SELECT Nome FROM TesteCad WHERE Codigo = 5").toString(), "DE A");
    EXPECT_EQ(a.cad.Codigo(), "5");
}

// The form's own code writes its record outside the engine (an operation that brings a column up
// to date): read again, the engine shows it and the next save is not taken for another
// workstation's change. While editing, only the box of the column written follows; what the clerk
// typed stays.
TEST_F(Cadastro, RegistroRelidoAposEscritaDoProprioForm)
{
    struct Caso {
        const char* nome;
        bool editando;
        const char* nomeDepois; // the name box after the re-read
    };
    const Caso casos[] = {
        {"navegando", false, "ALFA"},
        {"editando", true, "DIGITADO"},
    };
    for (const Caso& c : casos) {
        Sql("UPDATE TesteCad SET Nome = 'ALFA', Valor = 2 WHERE Codigo = 2");
        FormTeste f(*db);
        ASSERT_EQ(f.cad.Codigo(), "2") << c.nome;
        if (c.editando)
            f.Digita(1, "DIGITADO");
        db->ExecutaInstrucao("UPDATE TesteCad SET Valor = 7 WHERE Codigo = 2");
        f.cad.ReleRegistro();
        EXPECT_EQ(f.Text[2]->text(), "7") << c.nome;
        EXPECT_EQ(f.Text[1]->text(), c.nomeDepois) << c.nome;
        EXPECT_EQ(f.cad.Modo(), c.editando ? ClsCadastro::Edicao : ClsCadastro::Navegacao) << c.nome;
        if (!c.editando)
            f.Digita(1, "DEPOIS");
        EXPECT_TRUE(f.cad.Adiciona()) << c.nome;
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << c.nome << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(Valor("SELECT Nome || '/' || Valor::float8 FROM TesteCad WHERE Codigo = 2").toString(),
                  c.editando ? "DIGITADO/7" : "DEPOIS/7")
            << c.nome;
    }
}

} // namespace
