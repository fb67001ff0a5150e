#include "reports/RegistroReports.h"

#include "core/base/ContextoSistema.h"
#include "dbmaint/InstaladorObjetos.h"
#include "formkit/script/ServicosFuncoes.h"
#include "reports/ClsRelatorio_Vinculado.h"
#include "reports/ConsultaRelatorio.h"
#include "reports/SementesRelatorios.h"

#include <QtGlobal>

namespace {

// The launcher a script creates (Funcoes.CrystalCriaRelatorio) and fills through "RPT".
class RelatorioDoScript : public RelatorioScripts {
public:
    explicit RelatorioDoScript(ContextoSistema& ctx) : m_rel(ctx), m_objeto(m_rel) {}
    QObject* Objeto() override { return &m_objeto; }
    void CarregaRelatorio(const QString& NomeArquivo, const QString& Filtro, bool Visualizar, int NumCopia) override
    {
        m_rel.CarregaRelatorio(NomeArquivo, Filtro, Visualizar, false, QString(), NumCopia);
    }
    bool Gera(const QString& NomeArquivo, const QString& Filtro, const QString& Caption,
              const QString& ArquivoPdf) override
    {
        if (ArquivoPdf.isEmpty())
            m_rel.CarregaRelatorio(NomeArquivo, Filtro, true, true, Caption, 1, true);
        else
            m_rel.CarregaRelatorio(NomeArquivo, Filtro, false, false, QString(), 1, true, QString(), true,
                                   ClsRelatorio_Vinculado::FormatoPdf, ArquivoPdf);
        return m_rel.UltimaExecucaoOk();
    }
    bool Visualiza(const QString& NomeArquivo, const QString& Filtro, const QString& Caption, bool Modal,
                   bool PromptImpressao, bool ConfigImpressao) override
    {
        m_rel.CarregaRelatorio(NomeArquivo, Filtro, true, PromptImpressao, Caption, 1, true, QString(), false, 0,
                               QString(), true, Modal, nullptr, 0, ConfigImpressao);
        return m_rel.UltimaExecucaoOk();
    }
    void AdicionaParametro(const QVariant& Valor) override { m_rel.Parametro.Add(Valor); }

private:
    ClsRelatorio_Vinculado m_rel;
    ObjetoRelatorioScript m_objeto;
};

class LancadorDoScript : public LancadorRelatorios {
public:
    explicit LancadorDoScript(ContextoSistema& ctx) : m_ctx(ctx) {}
    std::unique_ptr<RelatorioScripts> CriaRelatorio() override { return std::make_unique<RelatorioDoScript>(m_ctx); }

private:
    ContextoSistema& m_ctx;
};

} // namespace

void RegistraReports(ContextoSistema& ctx)
{
    // The shipped templates :/reports/Relatorios/<name>.rel. Registering them twice is harmless.
    static const bool recursos = [] {
        Q_INIT_RESOURCE(reports_modelos);
        return true;
    }();
    Q_UNUSED(recursos);
    ctx.Servicos().Registra<LancadorRelatorios>(std::make_shared<LancadorDoScript>(ctx));
    // Report queries of the user-query engine.
    ctx.Servicos().Registra<MotorRelatorioConsulta>(ConsultaRelatorio::Cria(ctx));
    // The installer's seed rows: the built-in query lists and the BI schedule modes.
    InstaladorObjetos::RegistraSemente(ctx, 159, &SementesRelatorios::InsereListasConsulta);
    InstaladorObjetos::RegistraSemente(ctx, 172, &SementesRelatorios::InsereModosAgendaBI);
}
