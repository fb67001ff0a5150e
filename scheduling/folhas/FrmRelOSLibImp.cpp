/*
 * Handles the orders released for production and not yet printed, either as a list or by printing
 * their sheets and labels in one go. CmdVis_Click selects them with a report formula and
 * CmdGerar_Click with SQL; the two conditions state the same rule and must change together. Both
 * add the company filter of the form.
 */
#include "scheduling/folhas/FrmRelOSLibImp.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ControleCodigoBarras.h"
#include "scheduling/folhas/EtiquetasPosicoes.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"

#include <QCheckBox>

namespace {

const filtros::Definicao& TabelasOSLiberadas()
{
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmRelOSLibImp");
        t.titulo = QStringLiteral("Lista de O.S. Liberadas para Produção");
        t.relatorio = QStringLiteral("LisOSLibProd");
        t.legendaRelatorio = QStringLiteral("Lista de O.S. liberadas para Produção");
        t.filtros = {
            filtros::FiltroEmpresa(QStringLiteral("MnuLisOSLib"), QStringLiteral("CadOS"), QStringLiteral("Empresa")),
            {.nome = "ChkMedicao", .legenda = "Protocolo de Medição", .controle = filtros::Controle::Marca,
             .abaixo = true},
        };
        t.comandos = {{QStringLiteral("CmdGerar"), QStringLiteral("Gerar Impressões")},
                      {QStringLiteral("CmdVis"), QStringLiteral("&Visualizar")}};
        return t;
    }();
    return d;
}

} // namespace

FrmRelOSLibImp::FrmRelOSLibImp(ContextoSistema& ctx, QWidget* parent)
    : FormularioFiltros(ctx, TabelasOSLiberadas(), parent)
{
    CodBarra = new ControleCodigoBarras(this);
    CodBarra->setObjectName(QStringLiteral("CodBarra"));
    Carrega();
}

void FrmRelOSLibImp::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdGerar"))
        CmdGerar_Click();
    else if (nome == QLatin1String("CmdVis"))
        CmdVis_Click();
}

void FrmRelOSLibImp::CmdVis_Click()
{
    try {
        Ampulheta ampulheta;
        // Situation 1 is "in production". The SQL in CmdGerar_Click repeats this test.
        const QString filtro = QStringLiteral("{CadOS.Situacao}=1 AND {CadOS.Imprimida}=False");
        Visualiza(Formula(filtro), false, true, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdVis_Click"));
    }
}

void FrmRelOSLibImp::CmdGerar_Click()
{
    try {
        Ampulheta ampulheta;
        DBFunc& db = *m_ctx.DBPrincipal;
        QVariantList valores;
        // Condicao returns the company condition as SQL text and puts its values into valores, so
        // the text and the list must go into the query together. The filter is declared on the
        // table CadOS, which is why the query leaves cados without an alias.
        const QString empresa = Condicao(valores);
        // The positions of the released, unprinted orders, one read for them all.
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT p.auto, p.chapaw FROM cados JOIN cadcli c ON c.codicli = cados.cliente "
                           "JOIN cadpos p ON p.nrserv = cados.nrserv "
                           "WHERE cados.situacao = 1 AND coalesce(cados.imprimida, 0) = 0")
                + (empresa.isEmpty() ? QString() : QStringLiteral(" AND ") + empresa)
                + QStringLiteral(" ORDER BY cados.nrserv, p.posicao, p.auto"),
            valores);
        // Two lists from one read: lista takes every position, material just those with a chapaw
        // above zero. Positions 10 with 25 and 11 with null give 10 and 11 in lista, and 10 alone
        // in material.
        ListaPosicoes lista, material;
        for (const auto& l : linhas) {
            const qint32 autoPos = RuntimeVB::CLng(l.at(0));
            AdicionaPosicao(lista, autoPos);
            if (RuntimeVB::IsNumeric(l.at(1)) && RuntimeVB::CDbl(l.at(1)) > 0)
                AdicionaPosicao(material, autoPos);
        }
        if (lista.empty())
            return;
        // The last argument is the "only the measurement protocol" choice of the positions form.
        // It is fixed to false here, so the sheets are printed as well.
        ModuloImpressao::ImprimirPosicoes(m_ctx, lista, CodBarra, Marca("ChkMedicao")->isChecked(), false);
        // The label service is optional. Without it the pointer is null and the labels are
        // skipped, but the sheets above have already been sent.
        if (EtiquetasPosicoes* etiquetas = m_ctx.ServicoOuAviso<EtiquetasPosicoes>()) {
            etiquetas->ImprimirEtiquetaIdentificacao(lista, false);
            etiquetas->ImprimirEtiquetaMaterial(material);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdGerar_Click"));
    }
}
