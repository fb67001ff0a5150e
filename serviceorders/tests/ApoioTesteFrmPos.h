/*
 * Prepares the database and offers the helpers for tests of the FrmPos form. Before each test
 * SetUp empties the order tables, inserts a small fixed set of customer, products and materials,
 * and replaces the purchase-need procedures with recorders. A test then creates rows with Ordem
 * and Posicao, opens the form with Abre, and drives it through AbreOS, Seleciona and Salva. The
 * recorded calls can be read from chamadas_nec.
 */
#pragma once
// The positions editor's test fixture: an order's rows, the settings the editor reads, and the
// steps a clerk takes (open an order, select a position, save).
#include "ApoioTesteOS.h"
#include "core/base/Dialogos.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/telas/FrmPos.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

class FormPos : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        // The base setup comes first, because the statements below already work through f, ctx and
        // semente.
        SuiteModuloOS::SetUp();
        // Dependent tables come before the ones they refer to, such as CadSeq before CadPos and
        // CadPos before CadOS; keep that order when adding a table, so that no foreign key can
        // block a DELETE.
        for (const char* t :
             {"CadAltDad", "CadAlt", "CadScript", "CadNecCom", "CadSolRNC", "CadExe", "CadSeqLK", "CadSeqCampos",
              "CadSeq", "CadOSItem", "CadPosDim", "CadPos", "CadPedItem", "CadPed", "CadOS", "CadPro"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        // Customer 10 is replaced only after the orders and products that may refer to it are
        // gone. Companies are not deleted, hence the ON CONFLICT in the insertion above.
        Sql("DELETE FROM CadCli WHERE CodiCli = 10");
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente, OcultarNoTornavo) VALUES (10, 'CLIENTE A', 1, 0)");
        Sql("INSERT INTO CadPro (Codigo, Ref, Descricao, Unidade, Inativo, TipoProduto, Cliente) VALUES"
            " ('P1', 'DES-1', 'SUPORTE', 'UN', 0, 3, 10), ('P2', 'DES-2', 'BASE', 'UN', 0, 3, 10),"
            " ('P3', 'DES-3', 'TAMPA', 'UN', 0, 3, 10)");
        // MP1 and MP2 are active materials with different sizes and prices; MPX has Inativo 1, for
        // cases where an inactive one matters.
        Sql("INSERT INTO CadPro (Codigo, Descricao, Inativo, TipoProduto, Formato, Altura, Largura, Comprimento, "
            "Avista)"
            " VALUES ('MP1', 'CHAPA 3MM', 0, 1, 2, 3, 1000, 2000, 12.5), ('MP2', 'CHAPA 5MM', 0, 1, 2, 5, 1200, 2400, "
            "20),"
            " ('MPX', 'CHAPA VELHA', 1, 1, 2, 1, 100, 100, 1)");
        // cadposto is not among the emptied tables, so PT1 may remain from an earlier test and is
        // created only when missing.
        if (!Valor("SELECT 1 FROM cadposto WHERE codigo = 'PT1'").isValid())
            f->Posto(QStringLiteral("PT1"), 1);
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
        ctx->ctx.GrupoUsuario = semente->Grupo("Posicoes", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
        // Starts each test with these settings at 0, so a test that needs one has to turn it on
        // itself.
        Parametros({{"AutoGeraNecCom", 0},
                    {"AutoGeraNecComServ", 0},
                    {"TipoProducao", 0},
                    {"MostraDesRevOS", 0},
                    {"PosicaoProgramadaGerarOS", 0}});
        // the purchase-need procedures answer by writing down how they were called
        Sql("CREATE TABLE IF NOT EXISTS chamadas_nec (nome text, chave integer, flag integer)");
        // The table is created only if absent and may still hold calls from an earlier test.
        Sql("DELETE FROM chamadas_nec");
        // arg replaces both %1 marks, so each function records its own name along with the
        // position and the p_filhos flag.
        for (const char* nome : {"pAtualizaNecComPosicao", "pAtualizaNecComServPosicao"})
            Sql(QStringLiteral(
                    "CREATE OR REPLACE FUNCTION %1(p_posicao integer, p_filhos integer, p_usuario varchar)"
                    " RETURNS void LANGUAGE sql AS $$ INSERT INTO chamadas_nec VALUES ('%1', p_posicao, p_filhos) $$")
                    .arg(QString::fromLatin1(nome)));
        // This procedure has no flag parameter, so its recorded flag is NULL; its key is the order
        // item and not a position.
        Sql("CREATE OR REPLACE FUNCTION pAtualizaNecComAutoOSItem(p_autoositem integer, p_usuario varchar) RETURNS void"
            " LANGUAGE sql AS $$ INSERT INTO chamadas_nec VALUES ('pAtualizaNecComAutoOSItem', p_autoositem, NULL) $$");
    }

    void Sql(const QString& sql, const QVariantList& valores = {}) { f->Sql(sql, valores); }
    // An internal order (its header) for the lines the tests add.
    void Pedido(int nrped)
    {
        // Repeating the call with the same number is harmless: the existing header is kept.
        Sql("INSERT INTO cadped (nrped, situacao, codcli) VALUES (?, 0, 10) ON CONFLICT DO NOTHING", {nrped});
    }
    testkit::TelaTeste Abre()
    {
        return testkit::TelaTeste::Abre(*ctx, "FrmPos", {RegistraFormkit, RegistraServiceorders});
    }
    static FrmPos& Pos(testkit::TelaTeste& t) { return t.Form<FrmPos>(); }
    // Types the number and presses Return as a user would, then lets pending events run before the
    // test looks at the form.
    static void AbreOS(testkit::TelaTeste& t, int nr)
    {
        t.Digita("Text_0", QString::number(nr));
        t.Tecla("Text_0", Qt::Key_Return);
        QApplication::processEvents();
    }
    static void Seleciona(testkit::TelaTeste& t, int pos)
    {
        QTreeWidgetItem* no = Pos(t).No(pos);
        // ASSERT_NE leaves only this helper, not the calling test, which goes on after the failure
        // is recorded.
        ASSERT_NE(no, nullptr) << pos;
        auto& tv = t.Controle<QTreeWidget>("Tv1");
        tv.setCurrentItem(no);
        // setCurrentItem does not emit itemClicked, so the click is signalled by hand for handlers
        // that listen to it.
        Q_EMIT tv.itemClicked(no, 0);
    }
    static void Salva(testkit::TelaTeste& t)
    {
        t.Clica("CmdAdi");
        QApplication::processEvents();
    }
    static CtrlText& Lookup(testkit::TelaTeste& t, const char* nome)
    {
        return t.Controle<CtrlText>(QString::fromLatin1(nome));
    }

    // An order in programming with a root position (hierarchy "1") of product P1 and raw material MP1.
    int Ordem(QVariantMap campos = {})
    {
        // The caller's situacao, interno and ordem win over these defaults, but cliente is always
        // set to 10, the customer SetUp inserts.
        if (!campos.contains(QStringLiteral("situacao")))
            campos.insert(QStringLiteral("situacao"), 0);
        campos.insert(QStringLiteral("cliente"), 10);
        if (!campos.contains(QStringLiteral("interno")))
            campos.insert(QStringLiteral("interno"), QStringLiteral("DES-1"));
        if (!campos.contains(QStringLiteral("ordem")))
            campos.insert(QStringLiteral("ordem"), QStringLiteral("PED-9"));
        return f->Ordem(campos);
    }
    // Hierarchy, description and unit always come from here; the other fields are defaults the
    // caller may override. With description "BASE" and no bruta given, bruta becomes "DES-BASE".
    int Posicao(int os, int pai, const QString& hierarquia, const QString& descricao, QVariantMap campos = {})
    {
        campos.insert(QStringLiteral("hierarquia"), hierarquia);
        campos.insert(QStringLiteral("descricao"), descricao);
        campos.insert(QStringLiteral("bruta"),
                      campos.value(QStringLiteral("bruta"), QString(QStringLiteral("DES-") + descricao)));
        campos.insert(QStringLiteral("qtdunit"), campos.value(QStringLiteral("qtdunit"), 1));
        campos.insert(QStringLiteral("unidade"), QStringLiteral("PC"));
        if (!campos.contains(QStringLiteral("mp")))
            campos.insert(QStringLiteral("mp"), QStringLiteral("MP1"));
        for (const char* c : {"espessura", "largura", "comprimento"})
            if (!campos.contains(QString::fromLatin1(c)))
                campos.insert(QString::fromLatin1(c), 3);
        const double quant = campos.value(QStringLiteral("quant"), 1).toDouble();
        // The quantity goes to f->Posicao as its own argument, so it is taken out of the field
        // map.
        campos.remove(QStringLiteral("quant"));
        const int p = f->Posicao(os, pai, quant, campos);
        // Needs a second statement, because the auto number copied into posicao is known only once
        // the row exists.
        Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {p});
        return p;
    }
};
