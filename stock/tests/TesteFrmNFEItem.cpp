// The incoming invoices of an internal-order item: choosing, linking once, listing, removing.
#include "commercial/TelasContratadasCommercial.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/DireitosFormularios.h"
#include "formkit/lookup/CtrlText.h"
#include "stock/RegistroStock.h"
#include "stock/telas/FrmNFEItem.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using testkit::TelaTeste;

namespace {

class FrmNFEItemTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM usu_peditem_nfe");
        Esvazia("cadnfe");
        Sql("DELETE FROM cadfor WHERE codigo IN (7, 8)");
        Sql("INSERT INTO cadfor (codigo, descricao) VALUES (7, 'Aços Paulista'), (8, 'Tintas Sul')");
        Sql("INSERT INTO cadnfe (auto, nrnfe, serie, codforn, dtnfe) VALUES (1, 100, '1', 7, '2024-05-10'), "
            "(2, 200, '2', 8, '2024-06-01'), (3, 90, '1', 8, '2024-04-02')");
    }
    QStringList Linhas(const TelaTeste& tela)
    {
        auto& g = tela.Controle<QTableWidget>("DBGrid1");
        QStringList r;
        for (int i = 0; i < g.rowCount(); ++i) {
            QStringList c;
            for (int k = 0; k < 4; ++k)
                c << g.item(i, k)->text();
            r << c.join('|');
        }
        return r;
    }
};

TEST_F(FrmNFEItemTeste, LigaUmaVezListaERemove)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmNFEItem", {RegistraStock});
    auto& form = tela.Form<FrmNFEItem>();
    EXPECT_EQ(form.windowTitle(), "Nota Fiscal de Entrada");
    form.setAutoPedItem(55);
    // a link of another item does not show
    Sql("INSERT INTO usu_peditem_nfe (autopeditem, autonfe) VALUES (56, 2)");
    form.AtualizaLista();
    EXPECT_TRUE(Linhas(tela).isEmpty());

    // without a chosen invoice nothing happens
    tela.Clica("CmdAdd");
    EXPECT_EQ(db->RecordCount("usu_peditem_nfe", "autopeditem = 55"), 0);

    auto& nota = tela.Controle<CtrlText>("CtrlNFE");
    nota.setCodigo("1");
    EXPECT_EQ(tela.Controle<QLabel>("LblSerie").text(), "1");
    EXPECT_EQ(tela.Controle<QLabel>("LblFornecedor").text(), "Aços Paulista");
    EXPECT_EQ(tela.Controle<QLabel>("LblData").text(), "10/05/2024");
    tela.Clica("CmdAdd");
    EXPECT_TRUE(nota.Codigo().isEmpty());
    EXPECT_TRUE(tela.Controle<QLabel>("LblFornecedor").text().isEmpty());
    // the same invoice again, then two others: one link each, in invoice-number order
    for (const char* codigo : {"1", "2", "3"}) {
        nota.setCodigo(codigo);
        tela.Clica("CmdAdd");
    }
    EXPECT_EQ(Linhas(tela),
              QStringList({"90|1|Tintas Sul|02/04/24", "100|1|Aços Paulista|10/05/24", "200|2|Tintas Sul|01/06/24"}));
    EXPECT_EQ(db->RecordCount("usu_peditem_nfe", "autopeditem = 55"), 3);
    // another station adding the same pair at the same time cannot store it twice
    EXPECT_FALSE(db->ExecutaInstrucao("INSERT INTO usu_peditem_nfe (autopeditem, autonfe) VALUES (55, 1)", {}, false));
    tela.Captura("FrmNFEItem", TelaTeste::Tamanho::Atual);

    // Delete asks; No keeps the link, Yes removes it
    auto& grade = tela.Controle<QTableWidget>("DBGrid1");
    grade.setCurrentCell(1, 0);
    tela.Responde("Deseja excluir este registro?", Dialogos::Resposta::Nao);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(Linhas(tela).size(), 3);
    grade.setCurrentCell(1, 0);
    tela.Responde("Deseja excluir este registro?", Dialogos::Resposta::Sim);
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_EQ(Linhas(tela), QStringList({"90|1|Tintas Sul|02/04/24", "200|2|Tintas Sul|01/06/24"}));
    EXPECT_EQ(tela.Mensagens(), QStringList({"Deseja excluir este registro?", "Deseja excluir este registro?"}));

    // on an empty list Delete asks nothing
    Sql("DELETE FROM usu_peditem_nfe WHERE autopeditem = 55");
    form.AtualizaLista();
    tela.Tecla("DBGrid1", Qt::Key_Delete);
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(db->RecordCount("usu_peditem_nfe"), 1);
}

// Two stations adding the same invoice to one item store one link.
TEST_F(FrmNFEItemTeste, DuasEstacoesUmaLigacao)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmNFEItem", {RegistraStock});
    auto& form = tela.Form<FrmNFEItem>();
    form.setAutoPedItem(55);
    // another station linked the same invoice after this one opened the item: the form's own
    // addition is then a no-op, with no message
    auto outro = AbreOutro();
    ASSERT_TRUE(outro->ExecutaInstrucao("INSERT INTO usu_peditem_nfe (autopeditem, autonfe) VALUES (?, ?) "
                                        "ON CONFLICT (autopeditem, autonfe) DO NOTHING",
                                        {55, 1}));
    tela.Controle<CtrlText>("CtrlNFE").setCodigo("1");
    tela.Clica("CmdAdd");
    EXPECT_EQ(db->RecordCount("usu_peditem_nfe", "autopeditem = 55 AND autonfe = 1"), 1);
    EXPECT_EQ(Linhas(tela), QStringList({"100|1|Aços Paulista|10/05/24"}));
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// The screen works under the internal orders' right: a group without it is refused, on every
// way in, with the guard's message.
TEST_F(FrmNFEItemTeste, SoComODireitoDosPedidosInternos)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Pedido Interno", "MnPedInt"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("MnOutro")});
    ctx->ctx.GrupoUsuario = 30;
    RegistraStock(ctx->ctx);
    DireitosFormularios::Instala(ctx->ctx);
    EXPECT_EQ(ctx->ctx.Formularios->Cria("FrmNFEItem", ctx->ctx), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
    semente->Direitos(30, {Direito("MnPedInt")});
    QWidget* w = ctx->ctx.Formularios->Cria("FrmNFEItem", ctx->ctx);
    EXPECT_NE(w, nullptr);
    delete w;
}

// The internal order opens it for a line through its contract: it arrives with that line's links;
// a group without the internal orders' right gets no window.
TEST_F(FrmNFEItemTeste, AbertaPeloPedidoParaUmaLinha)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Pedido Interno", "MnPedInt"}});
    semente->Grupo(31, "Vendas", std::nullopt, {Direito("MnPedInt")});
    ctx->ctx.GrupoUsuario = 31;
    Sql("INSERT INTO usu_peditem_nfe (autopeditem, autonfe) VALUES (55, 2), (56, 1)");
    RegistraStock(ctx->ctx);
    DireitosFormularios::Instala(ctx->ctx);
    QStringList vistas;
    qint32 linha = 0;
    auto janela = TelaTeste::QuandoAbrir(*ctx, "FrmNFEItem", [&](TelaTeste& t) {
        linha = t.Form<FrmNFEItem>().AutoPedItem();
        vistas = Linhas(t);
        t.Form().close();
    });
    EXPECT_EQ(AbreTela(ctx->ctx, TelaNotasItemPedido{55}, 1), nullptr);
    EXPECT_EQ(janela.Aberturas(), 1);
    EXPECT_EQ(linha, 55);
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas[0].startsWith("200|")) << qPrintable(vistas[0]);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{});

    semente->Grupo(32, "Balcão", std::nullopt, {Direito("MnOutro")});
    ctx->ctx.GrupoUsuario = 32;
    EXPECT_EQ(AbreTela(ctx->ctx, TelaNotasItemPedido{55}, 1), nullptr);
    EXPECT_EQ(janela.Aberturas(), 1);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
}

} // namespace
