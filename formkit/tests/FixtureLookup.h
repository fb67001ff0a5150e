/*
 * Gives lookup tests a shown form over freshly made data. SetUp rebuilds the table, then builds
 * the form and shows it; a test next opens the control, through AbrePadrao or with a query of its
 * own, and reads its boxes with Text. The two child widgets belong to the form, so their pointers
 * are dead after TearDown.
 */
#pragma once
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>

// A host form with one lookup and a box to move the focus to, over a small table of items
// (numeric code, text description) in the suite's own database; per-user settings in the test's
// folder.
class SuiteLookup : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx->pasta.path() + "/config");
        Sql("DROP TABLE IF EXISTS tb_item");
        Sql("CREATE TABLE tb_item (codigo integer PRIMARY KEY, descricao citext, unidade citext, ativo smallint)");
        // Item 8 has ativo 0, so AbrePadrao lists five of the six, from ARRUELA to PORCA. Two
        // descriptions start with PARAFUSO, so that prefix alone does not single out an item.
        Sql("INSERT INTO tb_item VALUES (1, 'PARAFUSO SEXTAVADO', 'PC', 1), (2, 'PORCA', 'PC', 1), "
            "(3, 'ARRUELA', 'PC', 1), (5, 'CHAPA 2MM', 'KG', 1), (7, 'PARAFUSO ALLEN', 'PC', 1), "
            "(8, 'TINTA', 'LT', 0)");
        Sql("DELETE FROM CtrlText");
        form = std::make_unique<QWidget>();
        form->setObjectName("FrmTeste");
        auto* l = new QVBoxLayout(form.get());
        ctrl = new CtrlText(ctx->ctx, form.get(), "CtrlItem");
        l->addWidget(ctrl);
        outro = new QLineEdit(form.get());
        outro->setObjectName("Outro");
        l->addWidget(outro);
        tela = std::make_unique<testkit::TelaTeste>(*form, *ctx);
        tela->Mostra();
    }
    void TearDown() override
    {
        // The screen helper was built on the form, so it goes before it.
        tela.reset();
        form.reset();
        SuiteBancoAtualizado::TearDown();
    }
    void AbrePadrao()
    {
        ctrl->Abre("Select codigo, descricao, unidade from tb_item where ativo = 1 order by descricao", db.get(),
                   "codigo", "descricao", "descricao");
    }
    // The number must be that of an existing box, as the pointer found is used unchecked.
    QString Text(int i) const { return ctrl->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i))->text(); }

    std::unique_ptr<QWidget> form;
    CtrlText* ctrl = nullptr;
    QLineEdit* outro = nullptr;
    std::unique_ptr<testkit::TelaTeste> tela;
};
