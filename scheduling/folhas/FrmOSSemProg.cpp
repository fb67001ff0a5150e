/*
 * Shows a report of the service orders that have no positions yet, narrowed by a company filter.
 * The single command builds the selection formula and hands it to the base form's report viewer.
 */
#include "scheduling/folhas/FrmOSSemProg.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "formkit/ModuloTextBox.h"

namespace {

const filtros::Definicao& TabelasOSSemProg()
{
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmOSSemProg");
        t.titulo = QStringLiteral("Lista de O.S. sem Progração");
        t.relatorio = QStringLiteral("ListaOSSemProg");
        t.legendaRelatorio = QStringLiteral("Lista de O.S. sem Programação");
        t.filtros = {
            filtros::FiltroEmpresa(QStringLiteral("mnuOSSemProg"), QStringLiteral("CadOS"), QStringLiteral("Empresa")),
        };
        t.comandos = {{QStringLiteral("CmdVis"), QStringLiteral("&Visualizar")}};
        return t;
    }();
    return d;
}

} // namespace

FrmOSSemProg::FrmOSSemProg(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasOSSemProg(), parent)
{
    Carrega();
}

void FrmOSSemProg::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdVis"))
        CmdVis_Click();
}

void FrmOSSemProg::CmdVis_Click()
{
    try {
        Ampulheta ampulheta;
        // CadPos.NrServ is null where the report finds no position for the order, and that is the
        // test for "no positions". Situations 0 and 1 are programming and production, so cancelled
        // and concluded orders stay out.
        const QString filtro = QStringLiteral("IsNull({CadPos.NrServ}) AND {CadOS.Situacao} in[0,1]");
        Visualiza(Formula(filtro), false, true, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}
