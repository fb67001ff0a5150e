/*
 * Keeps the observation texts of one type and lets the user pick one from a list beside the edit
 * box. The type given to the constructor limits the list, the table filter and the remembered
 * choice alike. Choosing a row sets ok and Observacao, which Escolhe reads after the modal form
 * has closed, and stores the row's code under the type. The next opening for that type selects the
 * same row again.
 */
#include "masterdata/auxiliares/FrmCadObs.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

using namespace cadastro;
using validacao::Teste;

namespace {
const QString kSecao = QStringLiteral("FrmCadObs");
}

cadastro::Definicao FrmCadObs::Tabelas(ContextoSistema& ctx, const QString& tipo)
{
    // The type comes from the opener's code; it still goes into the engine's filter as a literal.
    DBFunc* db = ctx.DBPrincipal ? ctx.DBPrincipal : &ctx.BancoPrincipal();
    // The same literal goes into the list's select and the table's filter, so both show one type
    // only.
    const QString literal = db->LiteralTexto(tipo);
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadObs");
    d.titulo = QStringLiteral("Cadastro de Observações");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control   column        label           input kind  length  notes
        {"Text(0)",  "Observacao", "Observação:",  "",         0,      MultiLinha},
        {"Text(2)",  "Auto",       "",             "",         0,      CaixaCodigo | Oculto | SemRotulo},
    };
    // The 2 is the index of the hidden code box, Text(2); here Text(0) holds the text and not the
    // code.
    d.interfaces = {
        "",
        {{"CtrlListar", "Select Auto, Observacao from CadObs where Tipo = " + literal + " order by Observacao",
          "Auto", "Observacao", {}, {{"Auto", "Código"}, {"Observacao", "Observação"}}}},
        {2, "CadObs", "Auto", 0, "Tipo=" + literal, "Observacao", "Auto"},
    };
    // clang-format on
    return d;
}

// The base class and Tabelas get the parameter, not TipoObservacao, because members are
// initialised only after the base.
FrmCadObs::FrmCadObs(ContextoSistema& ctx, const QString& tipoObservacao, QWidget* parent)
    : CadastroEscolha(ctx, Tabelas(ctx, tipoObservacao), QStringLiteral("Tipo"), tipoObservacao, parent),
      TipoObservacao(tipoObservacao)
{
    resize(PixelsDeTwips(9060), PixelsDeTwips(3345));
    DbGridLista = new QTableView(this);
    DbGridLista->setObjectName(QStringLiteral("DbGridLista"));
    DbGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbGridLista->setSelectionMode(QAbstractItemView::SingleSelection);
    DbGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbGridLista->horizontalHeader()->setStretchLastSection(true);
    DbGridLista->horizontalHeader()->hide();
    DbGridLista->verticalHeader()->hide();
    DbGridLista->setMinimumWidth(PixelsDeTwips(4000));
    // The grid is the model's parent and destroys it along with itself.
    m_modelo = new ModeloRecordset(DbGridLista);
    DbGridLista->setModel(m_modelo);
    // The observation box grows with the form, the list beside it.
    QPlainTextEdit* caixa = TextoLongo(0);
    // The height the base gave the box becomes its minimum, and the maximum is lifted, so the box
    // can grow but not shrink below its designed size.
    caixa->setMinimumHeight(caixa->height());
    caixa->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    caixa->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    InstalaLista(DbGridLista, true);
    Carrega();
    // The rows must be there before MostraUltimaEscolha can look for the remembered one.
    CarregaLista();
    MostraUltimaEscolha();
}

std::optional<QString> FrmCadObs::Escolhe(ContextoSistema& ctx, const QString& tipoObservacao, QWidget* parent)
{
    auto* form = new FrmCadObs(ctx, tipoObservacao, parent);
    std::optional<QString> escolha;
    if (MostraModal(form) && form->ok)
        escolha = form->Observacao;
    delete form;
    return escolha;
}

QVariant FrmCadObs::Valor(int linha, int coluna) const
{
    // Column 0 is the code and column 1 the text, in the order of the select in CarregaLista; the
    // code can be read although its column is hidden.
    return m_modelo->data(m_modelo->index(linha, coluna));
}

void FrmCadObs::CarregaLista()
{
    auto rs = Banco().ConsultaRecordset(
        QStringLiteral("Select Auto,Observacao from CadObs where tipo = ? order by observacao"), {TipoObservacao});
    // A failed query gives the model an empty recordset, so rows from an earlier load do not stay
    // on screen.
    m_modelo->DefineRecordset(rs ? rs.Valor() : RecordsetPtr());
    // Without a recordset there may be no columns, and then there is nothing to hide.
    if (m_modelo->columnCount() > 0)
        DbGridLista->setColumnHidden(0, true);
}

void FrmCadObs::MostraUltimaEscolha()
{
    const QVariant guardado = ConfiguracaoUsuario::Le(Contexto().TituloPrograma, kSecao, TipoObservacao);
    // With no numeric code remembered for this type, no row is selected here.
    if (!RuntimeVB::IsNumeric(guardado) || m_modelo->rowCount() == 0)
        return;
    // The first row is the fallback for a remembered text that has since been deleted. With codes
    // 4, 9 and 12 in the list, a stored 9 selects the second row and a stored 7 leaves the first
    // one selected.
    DbGridLista->selectRow(0);
    const qint64 procurado = guardado.toLongLong();
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        if (Valor(i, 0).toLongLong() == procurado) {
            DbGridLista->selectRow(i);
            break;
        }
}

bool FrmCadObs::LinhaEscolhida(int linha)
{
    try {
        ok = true;
        Observacao = Valor(linha, 1).toString();
        // The code is remembered, not the text or the row number, so the choice is found again
        // after the text is edited or the order changes.
        ConfiguracaoUsuario::Grava(Contexto().TituloPrograma, kSecao, TipoObservacao, Valor(linha, 0));
        return true;
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmCadObs.DbGridLista_DblClick"));
        return false;
    }
}

void FrmCadObs::Cadastro_ValidaGravar(bool& Cancel)
{
    validacao::Valida(*this, {{Teste::EmBranco, "Text(0)", "É necessário informar a Observação!", "Text(0)"}}, Cancel);
}

void FrmCadObs::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = !Pergunta(QStringLiteral("Deseja realmente excluir esta observação?"));
}
