#include "sheets/RegistroSheets.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/PostgresNativo.h"
#include "dbmaint/InstaladorObjetos.h"
#include "formkit/script/ServicosFuncoes.h"
#include "masterdata/ServicoRevisaoDesenho.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ficha/FrmFicha.h"
#include "sheets/ficha/FrmFiltroOrc.h"
#include "sheets/ficha/FrmOrcPlastico.h"
#include "sheets/ficha/FrmRelOrc.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/formulas/SementesFormulas.h"
#include "sheets/gabaritos/ModuloScript.h"
#include "sheets/gabaritos/SementesGabaritos.h"
#include "sheets/telas/FrmCadFormula.h"
#include "sheets/telas/FrmObsOrc.h"

// The resources of a static library are registered by hand (outside any namespace, as the
// macro needs); twice is harmless.
static void CarregaRecursosSheets()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(sheets_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

namespace {

// The sub-tree of a project item is a range of plain-text paths inside its project; the key
// catalogue's index on the citext column sorts by the database's collation and cannot serve it.
const char* const kIndiceCaminhos =
    "CREATE INDEX IF NOT EXISTS IX_CADPROJETOORC_ID_PROJETO_HIERARQUIA_C ON cadprojetoorc "
    "(id_projeto, (hierarquia::text) COLLATE \"C\")";

void CriaIndiceCaminhos(DBFunc& db)
{
    QSqlDatabase conexao = db.VariavelADODBConnection();
    QString erro, estado;
    if (!ExecutaScriptPostgres(conexao, QLatin1String(kIndiceCaminhos), &erro, &estado))
        throw ErroSistema(ErroSistema::E_FAIL, erro,
                          QStringLiteral("CriaObjetosBanco - IX_CADPROJETOORC_ID_PROJETO_HIERARQUIA_C"), estado);
}

// With the tree's update trigger in place, every group's composed descriptions and the
// descriptions of their products are built once; a large tree may take long.
void ComporDescricoesGrupos(DBFunc& db)
{
    GuardaTempoComando tempo(db, 6000);
    db.ConsultaValor(QStringLiteral("SELECT vk_grupoh_recompoe(NULL, true)::text"), {}, false).ValorOuLanca();
}

class FormulasSheets : public FormulasScripts {
public:
    explicit FormulasSheets(ContextoSistema& ctx) : m_ctx(ctx) {}
    QString CalculaFormula(qint32 codigo, const QStringList& v) override
    {
        return ModuloFormatoCalculo::CalculaFormula(m_ctx, codigo, v.value(0), v.value(1), v.value(2), v.value(3),
                                                    v.value(4), v.value(5), v.value(6));
    }

private:
    ContextoSistema& m_ctx;
};

class FichasSheets : public FichasScripts {
public:
    explicit FichasSheets(ContextoSistema& ctx) : m_ctx(ctx) {}
    QString PegaICMS(qint32 Cliente, qint32 Ficha, bool MPCliente, qint32 Empresa, int TipoVenda) override
    {
        return ModuloProjeto::PegaICMS(m_ctx, Cliente, Ficha, MPCliente, Empresa, TipoVenda);
    }
    int PegaSituacaoCliente(qint32 Codigo) override { return ModuloProjeto::PegaSituacaoCliente(m_ctx, Codigo); }
    void InserirArq(qint32 Cliente, const QString& Desenho, const QString& Revisao, qint32 IdLinha,
                    const QString& CaminhoAdicional, const QString& Extensao) override
    {
        ModuloProjeto::InserirArq(m_ctx, Cliente, Desenho, Revisao, IdLinha, CaminhoAdicional, Extensao);
    }
    void AddArquivo(qint32 Cliente, const QString& Desenho, const QString& Revisao, const QString& Descricao,
                    const QString& Caminho, qint32 IdLinha, bool Manual) override
    {
        ModuloProjeto::AddArquivo(m_ctx, Cliente, Desenho, Revisao, Descricao, Caminho, IdLinha, Manual);
    }

private:
    ContextoSistema& m_ctx;
};

class RevisaoDesenhoSheets : public ServicoRevisaoDesenho {
public:
    QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho) override
    {
        return ModuloProjeto::PegaRevisaoNova(db, Cliente, Desenho);
    }
};

// The formulas are the maker's: the session must have logged in as the maker, whatever opened the
// form.
QWidget* NovaTelaFormulas(ContextoSistema& c)
{
    if (!c.LoginFabricante) {
        if (c.dialogos)
            c.dialogos->Mensagem(QStringLiteral("Somente o suporte do fabricante pode abrir esta tela."),
                                 Dialogos::Icone::Informacao, c.TituloPrograma);
        return nullptr;
    }
    return new FrmCadFormula(c);
}

} // namespace

void RegistraSheets(ContextoSistema& ctx)
{
    // The installer reads :/sheets/sql/<name>.sql.
    CarregaRecursosSheets();
    InstaladorObjetos::RegistraTextos(ctx, QStringLiteral(":/sheets/sql"));
    using R = RegistroFormularios;
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("sheets"), {
        {"FrmCadFormula", NovaTelaFormulas},
        // the quote note, asked by the projects' printing and reachable by scripts
        {"FrmObsOrc", R::Novo<FrmObsOrc>},
        {"FrmFicha", R::Novo<FrmFicha>},
        {"FrmOrcPlastico", R::Novo<FrmOrcPlastico>},
        {"FrmFiltroOrc", R::Novo<FrmFiltroOrc>},
        {"FrmRelOrc", R::Novo<FrmRelOrc>},
    });
    // clang-format on
    // The drawing-revision register (master data) asks the sheets for the next revision.
    ctx.Servicos().Registra<ServicoRevisaoDesenho>(std::make_shared<RevisaoDesenhoSheets>());
    // Scripts reach the formula engine through the function object.
    ctx.Servicos().Registra<FormulasScripts>(std::make_shared<FormulasSheets>(ctx));
    ctx.Servicos().Registra<FichasScripts>(std::make_shared<FichasSheets>(ctx));
    InstaladorObjetos::RegistraSemente(ctx, 180, &SementesFormulas::InsereFormulasPadrao);
    // The built-in templates, their scripts and the engineering seeds, at the installer's places.
    InstaladorObjetos::RegistraSemente(ctx, 6, &SementesGabaritos::InsereTiposResposta);
    InstaladorObjetos::RegistraSemente(ctx, 7, &ModuloScript::InsereCamposSistemaFicha);
    InstaladorObjetos::RegistraSemente(ctx, 8, &ModuloScript::InsereCamposSistemaPosicao);
    InstaladorObjetos::RegistraSemente(ctx, 9, &ModuloScript::InsereScript36);
    InstaladorObjetos::RegistraSemente(ctx, 10, &SementesGabaritos::InsereGabaritoPosto);
    InstaladorObjetos::RegistraSemente(ctx, 11, &SementesGabaritos::InsereGabaritosMaterial);
    InstaladorObjetos::RegistraSemente(ctx, 12, &SementesGabaritos::InsereGabaritoTerceiros);
    InstaladorObjetos::RegistraSemente(ctx, 13, &SementesGabaritos::InsereGabaritoAgregados);
    InstaladorObjetos::RegistraSemente(ctx, 14, &SementesGabaritos::InsereGabaritoComponentes);
    InstaladorObjetos::RegistraSemente(ctx, 15, &SementesGabaritos::InsereGabaritoInsumos);
    InstaladorObjetos::RegistraSemente(ctx, 16, &SementesGabaritos::InsereGabaritoAgregadosPosicao);
    InstaladorObjetos::RegistraSemente(ctx, 17, &ModuloScript::InsereScript44);
    InstaladorObjetos::RegistraSemente(ctx, 18, &SementesGabaritos::InsereGabaritoServicoPosicao);
    InstaladorObjetos::RegistraSemente(ctx, 19, &SementesGabaritos::InsereGabaritoObsApontamento);
    InstaladorObjetos::RegistraSemente(ctx, 20, &ModuloScript::InsereScript1000);
    InstaladorObjetos::RegistraSemente(ctx, 21, &ModuloScript::InsereScriptsLigacao);
    InstaladorObjetos::RegistraSemente(ctx, 50, &ModuloScript::InsereStatusOrc);
    // Created with the first object that walks sub-trees.
    InstaladorObjetos::RegistraAposCriar(ctx, QStringLiteral("GET_VLRUNIT_PROORC"), CriaIndiceCaminhos);
    InstaladorObjetos::RegistraAposCriar(ctx, QStringLiteral("TRG_GRUPOH_VALIDA_UPDATE"), ComporDescricoesGrupos);
}
