/*
 * Opens the FrmListar2 list modally for three kinds of Tabela and checks what each hands back.
 * Mostra sets up a watcher, runs the dialog and lets the test's action press keys inside it;
 * Retorno and Retorno1 are read once exec has returned.
 */
#include "FixtureLookup.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/FrmListar2.h"

#include "core/base/ConfiguracaoUsuario.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

using testkit::TelaTeste;

class FrmListar2Teste : public SuiteLookup {
protected:
    // Shows the list modally, acao acting inside it.
    void Mostra(FrmListar2& f, std::function<void(TelaTeste&)> acao)
    {
        // The watcher must be in place before exec, which blocks until the dialog closes. If acao
        // leaves the list open, Esc closes it so that exec can return.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmListar2", [&](TelaTeste& t) {
            acao(t);
            if (t.Aberta())
                t.Tecla("DBGrid1", Qt::Key_Escape);
        });
        f.exec();
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
};

// Enter returns values for a list that allows a choice, while Esc and a list for reading leave
// Retorno empty.
TEST_F(FrmListar2Teste, TiposDeListaDevolvemSeusValoresEEscNaoMudaNada)
{
    {
        FrmListar2 f(ctx->ctx);
        f.Tabela = "CadPostoVal"; // the kind is compared in upper case
        f.SQL = "SELECT descricao, codigo, unidade FROM tb_item WHERE ativo = 1 Order by descricao";
        Mostra(f, [&](TelaTeste& t) {
            auto& g = t.Controle<QTableView>("DBGrid1");
            EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "Descrição");
            EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), "Custo");
            EXPECT_TRUE(g.isColumnHidden(2));
            QApplication::processEvents();
            g.setColumnWidth(0, 300);
            g.selectRow(1);
            t.Tecla("DBGrid1", Qt::Key_Return);
        });
        // Row 1 is the second by description. Retorno comes from the codigo column and Retorno1
        // from the hidden unidade column.
        EXPECT_EQ(f.Retorno, "5");
        EXPECT_EQ(f.Retorno1, "KG");
        // The width is kept at 15 units per pixel: 300 × 15 = 4500.
        EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "ListaPosto", "Descricao").toString(), "4500");
    }
    {
        FrmListar2 f(ctx->ctx);
        f.Tabela = "copos";
        f.SQL = "SELECT codigo, descricao FROM tb_item ORDER BY descricao";
        Mostra(f, [&](TelaTeste& t) {
            EXPECT_EQ(t.Controle<QTableView>("DBGrid1").model()->headerData(0, Qt::Horizontal).toString(),
                      "Cod. Cliente");
            t.Tecla("DBGrid1", Qt::Key_Escape);
        });
        EXPECT_TRUE(f.Retorno.isEmpty());
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    {
        FrmListar2 f(ctx->ctx);
        f.Tabela = "ITENSNF";
        f.SQL = "SELECT codigo, descricao FROM tb_item";
        Mostra(f, [&](TelaTeste& t) {
            t.Tecla("DBGrid1", Qt::Key_Return);
            EXPECT_TRUE(t.Aberta()) << "a list for reading only";
        });
        EXPECT_TRUE(f.Retorno.isEmpty());
    }
}
