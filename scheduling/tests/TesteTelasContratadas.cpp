// The screens the service orders open by contract, as the positions editor opens them: each one
// arrives with its arguments, and the form's own right refuses a group without it.
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/DireitosFormularios.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/folhas/FrmRelLisAgre.h"
#include "serviceorders/TelasContratadasOS.h"
#include "testkit/TelaTeste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

using testkit::Direito;
using testkit::TelaTeste;

// Opens scheduling's screens through the contracts of the service orders, with no direct call to
// the forms. SetUp registers the implementers and the rights check; the test then opens each
// contract with a group that holds the rights and again with one that does not.
class TelasContratadasOS : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        semente->Esvazia({"cadexe", "cadseq", "cadpos", "cados", "CadMenus", "CadNivel", "CadGruNivel"});
        // The three screens hang under the same parent, 1960. The test gives groups rights by
        // these menu names, so a group can hold the parent without its children.
        semente->Menus({{1960, 0, "Plane&jamento", "mnPla", 0},
                        {1990, 1960, "Imprimir Po&sições", "MnRelPos"},
                        {1991, 1960, "Lista de Agregados da O.S.", "mnuLisAgre"},
                        {1992, 1960, "Agrupar Sequências", "mnuAgruSeq"}});
        laser = f->Posto("LASER", 1, {{"tipoapon", 1}, {"descricao", "Laser"}});
        // User settings live outside the tables emptied above, so the sections of these two forms
        // are removed for a start that does not depend on earlier runs.
        for (const char* secao : {"FrmRelPos", "FrmAgruOS2"})
            ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove(QLatin1String(secao));
        // Both calls must come before the first AbreTela: one provides the implementers of the
        // contracts, the other the check by the user's group.
        RegistraScheduling(ctx->ctx);
        DireitosFormularios::Instala(ctx->ctx);
    }
    void TearDown() override
    {
        // Open screens were built on the suite's context, so they are closed before the base takes
        // it down.
        FechaTelas();
        SuiteProgramacao::TearDown();
    }
    // Closes top-level windows whose object name starts with Frm and leaves others alone, then
    // lets pending events run so the closing takes effect.
    static void FechaTelas()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("Frm")))
                w->close();
        QApplication::processEvents();
    }
    QString laser;
};

TEST_F(TelasContratadasOS, ChegamComSeusArgumentosESoComODireito)
{
    // The order also has the text PED-9, but the screens are expected to show its number.
    const int os = f->Ordem({{"situacao", 0}, {"ordem", "PED-9"}});
    const int raiz = f->Posicao(os, 0, 2, {{"hierarquia", "1"}, {"bruta", "A"}, {"descricao", "BASE"}});
    // The position to be checked is neither the root nor the only child, so a screen that marked
    // the whole order or the wrong branch would be noticed.
    const int filha = f->Posicao(os, raiz, 4, {{"hierarquia", "1.1"}, {"bruta", "B"}, {"descricao", "CHAPA"}});
    const int outra = f->Posicao(os, raiz, 1, {{"hierarquia", "1.2"}, {"bruta", "C"}, {"descricao", "PERFIL"}});
    f->Sequencia(raiz, 10, laser);
    f->Sequencia(outra, 10, laser);
    const int seq = f->Sequencia(filha, 10, laser);
    ctx->ctx.GrupoUsuario = semente->Grupo(
        "Planejamento", {Direito("mnPla"), Direito("MnRelPos"), Direito("mnuLisAgre"), Direito("mnuAgruSeq")});

    // the position sheets: the order typed as "Ordem de Serviço", the position given checked
    QWidget* fichas = AbreTela(ctx->ctx, TelaFichasPosicao{os, filha});
    ASSERT_TRUE(fichas);
    QApplication::processEvents();
    TelaTeste relPos(*fichas, *ctx);
    EXPECT_EQ(fichas->objectName(), "FrmRelPos");
    EXPECT_EQ(relPos.Texto("Text_0"), QString::number(os));
    EXPECT_TRUE(relPos.Controle<QAbstractButton>("Opt_0").isChecked());
    QStringList marcados;
    // Walks the whole tree, so comparing the list with one entry also shows that the root and the
    // sibling 1.2 are unchecked.
    for (QTreeWidgetItemIterator it(&relPos.Controle<QTreeWidget>("TV1")); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            marcados << (*it)->text(0);
    EXPECT_EQ(marcados, QStringList{QStringLiteral("[ %1 ] 1.1 - CHAPA").arg(os)});
    relPos.Captura(QStringLiteral("FrmRelPos_PelaPosicao"));

    // the aggregates report on the order
    QWidget* agregados = AbreTela(ctx->ctx, TelaAgregadosOS{os});
    ASSERT_TRUE(agregados);
    EXPECT_EQ(TelaTeste(*agregados, *ctx).Texto("Text_0"), QString::number(os));
    // The cast to a reference throws if another form was opened. The order number must be in the
    // report's formula too, not just in the text box.
    EXPECT_NE(dynamic_cast<FrmRelLisAgre&>(*agregados).Formula().indexOf(QString::number(os)), -1);

    // the grouping screen on the sequence's order, the newer one unless the installation keeps the older
    struct Caso {
        int agruSeqProg;
        const char* formulario;
        const char* caixa;
        QString esperado;
    };
    // The contract carries only the sequence. The newer form shows that number itself, while the
    // older one shows the number of the order it belongs to.
    const Caso casos[] = {{0, "FrmAgruOS2", "TextA_0", QString::number(seq)},
                          {1, "FrmAgruOS", "Text_0", QString::number(os)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formulario);
        // The parameter decides which form is built, so it is set before opening.
        Parametros({{"agruseqprog", c.agruSeqProg}});
        QWidget* grupo = AbreTela(ctx->ctx, TelaAgrupamentoPrograma{seq});
        ASSERT_TRUE(grupo);
        EXPECT_EQ(grupo->objectName(), c.formulario);
        EXPECT_EQ(TelaTeste(*grupo, *ctx).Texto(QString::fromLatin1(c.caixa)), c.esperado);
    }
    // No dialog may have appeared so far; this also means the three messages expected at the end
    // all come from the refusals.
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join('|'));
    // The screens opened above would otherwise be listed by abertas and hide whether a refused one
    // was built.
    FechaTelas();

    // a group that may plan but not print nor group: each one refused, nothing built
    ctx->ctx.GrupoUsuario = semente->Grupo("Só planeja", {Direito("mnPla")});
    // Counts only visible windows, since a closed one may still be in the application's list.
    const auto abertas = [] {
        QStringList r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(QLatin1String("Frm")))
                r << w->objectName();
        return r;
    };
    EXPECT_EQ(AbreTela(ctx->ctx, TelaFichasPosicao{os, filha}), nullptr);
    EXPECT_EQ(AbreTela(ctx->ctx, TelaAgregadosOS{os}), nullptr);
    EXPECT_EQ(AbreTela(ctx->ctx, TelaAgrupamentoPrograma{seq}), nullptr);
    EXPECT_EQ(abertas(), QStringList{});
    const QString recusa = QStringLiteral("Seu grupo não tem permissão para abrir esta tela.");
    // Exactly one message for each attempt: a refusal is told to the user once and is not silent.
    EXPECT_EQ(ctx->dialogos.Textos(), (QStringList{recusa, recusa, recusa}));
}

} // namespace
