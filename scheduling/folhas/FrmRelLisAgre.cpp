/*
 * Prints the materials and aggregates of the orders picked by number, order text or drawing. What
 * is typed becomes a selection formula, a script hook may change or stop it, and the result goes
 * to the report viewer. Another hook runs when the window is first shown, and a side button opens
 * the batch form.
 */
#include "scheduling/folhas/FrmRelLisAgre.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QLineEdit>

namespace {

const filtros::Definicao& TabelasLisAgre()
{
    using filtros::Construtor;
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmRelLisAgre");
        t.titulo = QStringLiteral("Relatório Agregados da O.S.");
        t.relatorio = QStringLiteral("AgregadosOS");
        t.direito = QStringLiteral("mnuLisAgre");
        // The orders as a ";" list of numbers and ranges, the order numbers as a list of texts
        // (no wildcard added), the drawing as its beginning.
        t.filtros = {
            {.nome = "Text(0)", .legenda = "O.S.:", .construtor = Construtor::Numero, .campo = "CadOS.NrServ"},
            {.nome = "Text(1)", .legenda = "Nr. Pedido", .construtor = Construtor::Texto, .campo = "CadOS.Ordem"},
            {.nome = "Text(2)", .legenda = "Desenho:", .construtor = Construtor::Comeca, .campo = "CadPos.Bruta"},
        };
        t.comandos = {{QStringLiteral("CmdLote"), QStringLiteral("..."), true},
                      {QStringLiteral("CmdVis"), QStringLiteral("Visualizar")}};
        return t;
    }();
    return d;
}

} // namespace

FrmRelLisAgre::FrmRelLisAgre(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasLisAgre(), parent)
{
    Carrega();
}

void FrmRelLisAgre::Form_Load()
{
    if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("DesativaMP"), QStringLiteral("0"))))
        setWindowTitle(QStringLiteral("Lista Materiais da O.S."));
}

void FrmRelLisAgre::showEvent(QShowEvent* evento)
{
    FormularioFiltros::showEvent(evento);
    if (m_carregado)
        return;
    // Set before the hook runs, so a show event caused by the script can't start it a second time.
    // Later shows, such as after a hide, skip it too.
    m_carregado = true;
    ExecutaGancho(m_ctx, kGancho10035, {.tela = this, .funcoes = false});
}

void FrmRelLisAgre::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdVis"))
        CmdVis_Click();
    else if (nome == QLatin1String("CmdLote"))
        MostraFormularioRegistrado(QStringLiteral("FrmLoteOS"), m_ctx);
}

// Only fills the box; the report still waits for CmdVis_Click.
void FrmRelLisAgre::DefineOrdem(qint32 NrServ)
{
    Caixa("Text(0)")->setText(QString::number(NrServ));
}

// Adds the company limit to the base form's formula, so it holds even when nothing is typed. A
// restriction of 0 means no limit; company 3 adds {CadOS.Empresa}=3.
QString FrmRelLisAgre::Formula() const
{
    QString formula = FormularioFiltros::Formula();
    if (EmpresaRestrita() != 0) {
        ModuloTextBox::AdicionaAnd(formula);
        formula += QStringLiteral("{CadOS.Empresa}=") + QString::number(EmpresaRestrita());
    }
    return formula;
}

void FrmRelLisAgre::CmdVis_Click()
{
    try {
        auto rpt = NovoRelatorio();
        if (!rpt)
            return;
        // The answer starts as "go ahead with the form's own formula", so a hook that changes
        // nothing leaves the report as typed. The script may rewrite Campo, or set Visivel to
        // false to cancel the report without a message.
        ClsCampo resposta;
        resposta.Visivel = true;
        resposta.Campo = Formula();
        ExecutaGancho(m_ctx, kGancho10036,
                      {.tela = this, .resposta = &resposta, .extras = {{"RPT", rpt->Objeto()}}, .funcoes = false});
        if (!resposta.Visivel)
            return;
        // The formula, the script's too, goes only through the report engine's compiler.
        Visualiza(*rpt, resposta.Campo, true, true, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}
