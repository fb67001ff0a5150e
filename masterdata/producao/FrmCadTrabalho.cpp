/*
 * Edits the standard work texts of one workstation and doubles as a modal picker that returns one
 * of them with the position's measures filled in. The workstation code limits both the register's
 * queries and the list beside it, so the two show the same set of texts. Escolhe creates the form,
 * gives it the measures, runs it and collects the result. LinhaEscolhida produces that result, so
 * the measures must be set before the form is shown.
 */
#include "masterdata/producao/FrmCadTrabalho.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "masterdata/producao/TextoTrabalho.h"

#include <QGridLayout>
#include <QListWidget>

using namespace cadastro;
using validacao::Teste;

// Static and fed by parameter, because it runs before the base is built and the member CodPosto
// does not exist yet.
cadastro::Definicao FrmCadTrabalho::Tabelas(ContextoSistema& ctx, const QString& codPosto)
{
    // The code comes from the caller's lookup; it still reaches SQL text only as a literal.
    DBFunc* db = ctx.DBPrincipal ? ctx.DBPrincipal : &ctx.BancoPrincipal();
    // The same literal goes into the list query and into the register's filter, which keeps
    // browsing and searching inside one workstation.
    const QString posto = db->LiteralTexto(codPosto);
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadTrabalho");
    d.titulo = QStringLiteral("Cadastro de Descricao de Trabalho");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control   column       label         input kind  length  notes
        {"Text(2)",  "Codigo",    "",           "",         255,    CaixaCodigo | Oculto | SemRotulo},
        {"Text(1)",  "Posto",     "",           "",         255,    Oculto | SemRotulo},
        {"Text(0)",  "Descricao", "Descrição:", "",         255,    MultiLinha},
    };
    d.interfaces = {
        "",
        {{"CtrlListar", "Select Codigo, Posto, Descricao from CadTrabalho where Posto = " + posto + " order by Descricao",
          "Codigo", "Descricao", {}, {{"Codigo", "Código"}, {"Descricao", "Nome"}}}},
        {2, "CadTrabalho", "Codigo", 0, "Posto=" + posto, "Descricao", "Codigo"},
    };
    // clang-format on
    return d;
}

FrmCadTrabalho::FrmCadTrabalho(ContextoSistema& ctx, const QString& codPosto, QWidget* parent)
    : CadastroEscolha(ctx, Tabelas(ctx, codPosto), QStringLiteral("Posto"), codPosto, parent), CodPosto(codPosto)
{
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSortingEnabled(false);
    List1->setMinimumHeight(PixelsDeTwips(2000));
    InstalaLista(List1, false);
    Carrega();
    CarregaLista();
    // The first row is selected only after filling, outside the signal blocker of CarregaLista, so
    // this selection is signalled while the filling is not.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

// The caller gets a value, not the form: the text is copied into the result before the form is
// deleted. The result stays empty when MostraModal returns false.
std::optional<QString> FrmCadTrabalho::Escolhe(ContextoSistema& ctx, const QString& codPosto, const Medidas& medidas,
                                               QWidget* parent)
{
    auto* form = new FrmCadTrabalho(ctx, codPosto, parent);
    form->Posicao = medidas;
    std::optional<QString> r;
    if (MostraModal(form))
        r = form->Trabalho;
    delete form;
    return r;
}

void FrmCadTrabalho::CarregaLista()
{
    // Clearing and refilling move the current row; with signals blocked, nobody reacts to a
    // half-filled list.
    const QSignalBlocker bloqueio(List1);
    List1->clear();
    auto rs = Banco().ConsultaRecordset(QStringLiteral("Select * From CadTrabalho Where Posto = ?"), {CodPosto});
    // A failed query, or one without a recordset, leaves the list empty, since it was cleared
    // beforehand.
    if (!rs || !rs.Valor())
        return;
    Recordset& r = *rs.Valor();
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        // Only the description shows; the code rides along as the item's data.
        auto* item = new QListWidgetItem(r.Value(QStringLiteral("Descricao")).toString());
        item->setData(Qt::UserRole, r.Value(QStringLiteral("Codigo")));
        List1->addItem(item);
    }
}

// The row must exist, as the item is used without a null check.
QString FrmCadTrabalho::CodigoDaLinha(int linha) const
{
    return List1->item(linha)->data(Qt::UserRole).toString();
}

// Builds the result from the description box, not from the list item, and so takes the text as the
// box holds it at that moment.
bool FrmCadTrabalho::LinhaEscolhida(int linha)
{
    (void)linha; // the chosen row is the one shown
    Trabalho = MontaTextoTrabalho(TextoDe(QStringLiteral("Text(0)")), Posicao.Espessura, Posicao.Largura,
                                  Posicao.Comprimento);
    Escolheu = true;
    return true;
}

void FrmCadTrabalho::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(0)", "Já existe uma descrição de trabalho com o mesmo nome!", "Text(0)", "Descricao"},
        {Teste::EmBranco,  "Text(0)", "É necessário informar a descrição de trabalho!", "Text(0)"},
    }, Cancel);
    // clang-format on
}

void FrmCadTrabalho::Cadastro_ValidaExcluir(bool& Cancel)
{
    // A text that is in use is refused without a question, because the right side of || is
    // evaluated only when no relation exists.
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir esta descrição de trabalho?"));
}
