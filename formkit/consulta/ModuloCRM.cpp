/*
 * Turns a double-clicked query value into the window that maintains the record behind it, and
 * builds column collections for charts and from plain lists of names. A drill-down starts from a
 * result column, takes that column's source table and column, and looks the pair up in a fixed
 * table that gives an access object and a form name. The access object is checked before a window
 * opens, and the value then selects the record in it. The two column builders are independent of
 * this path and hand a new collection to the caller, or null when there is nothing to use.
 */
#include "formkit/consulta/ModuloCRM.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/FormCadastro.h"
#include "formkit/TelasContratadasFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/ClsConsulta.h"

#include <QMetaObject>
#include <QWidget>

namespace ModuloCRM {

namespace {

// clang-format off
const DestinoDrillDown kTabela[] = {
    {"cadcli",       "codicli",     "MnCli",          "FrmCadCli"},
    {"cadpro",       "codigo",      "",               ""}, // by the product's type
    {"cadped",       "nrped",       "MnPedInt",       "FrmPedIntII"},
    {"cadposto",     "codigo",      "mnPosto",        "FrmCadPosto"},
    {"cadtrat",      "codigo",      "mnTrat",         "FrmCadTrat"},
    {"cadfuntez",    "codigo",      "mnCadVend",      "FrmCadVend"},
    {"cadtur2",      "turno",       "mnCadTur",       "FrmCadTur2"},
    {"cadgruos",     "auto",        "MnuCadGruOS",    "FrmCadGruOS"},
    {"cadclafis",    "codigo",      "MnuClaFis",      "FrmCadClaFis"},
    {"cadpra",       "codprazo",    "MnuCond",        "FrmCadCond"},
    {"cadfor",       "codigo",      "MnuCadFor",      "FrmCadFor"},
    {"cadtrans",     "transcodigo", "mnuTrans",       "FrmTrans"},
    {"cadtipomov",   "auto",        "mnuTipoMov",     "FrmCadTipoMov"},
    {"cademp",       "codigo",      "mnDadosEmp",     "FrmCadEmp"},
    {"cadorctez",    "auto",        "mnuOrcTez",      "FrmCadOrcTez"},
    {"cadprojeto",   "id_projeto",  "mnuProjetos",    "FrmProjeto"},
    {"cadficha",     "nrorc",       "MnAdiOrc",       ""}, // by the production type
    {"cadsolrnc",    "auto",        "MnCopiaOS",      "FrmSolRNC"},
    {"cadmanuequip", "codigo",      "mnuEquipamento", "FrmCadManuEquip"},
    {"cadmanucomp",  "codigo",      "mnuCadManuComp", "FrmCadManuComp"},
    {"cadmanuplan",  "codigo",      "mnuCadManuPlan", "FrmCadManuPlan"},
    {"cadom",        "om",          "mnuCadOM",       "FrmCadOM"},
    {"cados",        "nrserv",      "MnServ",         "FrmOS"},
};
// clang-format on

DBFunc& Banco(ContextoSistema& ctx)
{
    // The context's DBPrincipal wins when it is set; BancoPrincipal() is called only when that
    // pointer is null.
    return ctx.DBPrincipal ? *ctx.DBPrincipal : ctx.BancoPrincipal();
}

// Access counts as granted for every NaoLib value except Falso, so any other value lets the window
// open.
bool Liberado(const QString& objeto, ContextoSistema& ctx)
{
    return ClsAcesso(&ctx).Permissao(objeto).NaoLib != ClsAcessoOpc::Falso;
}

} // namespace

// Matches table and column together, so a known table with another column finds nothing. For
// example, "CADCLI" and "CodiCli" give MnCli and FrmCadCli. An empty formulario in the result
// means there is no window to open, and callers must test for it.
DestinoDrillDown Destino(const QString& tabela, const QString& coluna, const QString& valor, ContextoSistema& ctx)
{
    // Only the arguments are lowered, so new entries in kTabela must be written in lower case or
    // they will never match.
    const QString t = tabela.toLower(), c = coluna.toLower();
    for (const DestinoDrillDown& d : kTabela) {
        if (d.tabela != t || d.coluna != c)
            continue;
        // Works on a copy because the table is constant and shared by all calls, while two entries
        // get their form filled in per call.
        DestinoDrillDown r = d;
        if (t == QLatin1String("cadpro")) {
            DBFunc& db = Banco(ctx);
            // The product's type decides both form and access object: 1, 2 and 4 lead to FrmCadMP,
            // 3 to FrmCadProAca. Any other number, including the 0 that toInt gives for a value
            // that is not a number, leaves the form empty, so the drill-down does nothing.
            const int tipo = db.DBSeek(QStringLiteral("cadpro"), QStringLiteral("tipoproduto"),
                                       QStringLiteral("codigo=") + db.LiteralTexto(valor), true, true)
                                 .toInt();
            if (tipo == 1 || tipo == 2 || tipo == 4)
                r.objetoAcesso = QStringLiteral("mnMat"), r.formulario = QStringLiteral("FrmCadMP");
            else if (tipo == 3)
                r.objetoAcesso = QStringLiteral("MnuProAca"), r.formulario = QStringLiteral("FrmCadProAca");
        } else if (t == QLatin1String("cadficha")) {
            // Here the form depends on the context's active production type, not on the record,
            // and the access object stays the one from the table.
            r.formulario = ctx.TipoProducaoAtiva == 1 ? QStringLiteral("FrmOrcPlastico") : QStringLiteral("FrmFicha");
        }
        return r;
    }
    return {};
}

// The context must not be null, since it is dereferenced at once. An unknown field or a column
// without a destination ends silently; a missing project or quality module is reported to the
// user.
void AbreCadastroTabela(ClsConsulta& consulta, const QString& campo, const QString& valor, ContextoSistema* contexto)
{
    ContextoSistema& ctx = *contexto;
    const ClsColuna* coluna = consulta.GetCampo(campo);
    if (!coluna)
        return;
    const DestinoDrillDown d = Destino(coluna->TableName, coluna->ColumnName, valor, ctx);
    if (d.formulario.isEmpty())
        return;
    if (d.tabela == QLatin1String("cadprojeto") || d.tabela == QLatin1String("cadsolrnc")) {
        // These windows are searched by their own routine, not through a record engine.
        if (!Liberado(d.objetoAcesso, ctx))
            return;
        const bool projeto = d.tabela == QLatin1String("cadprojeto");
        // Asks the service registry first, so that a screen nobody registered produces a message
        // instead of an attempt to open it.
        const bool instalada = projeto ? ctx.Servicos().Tem<TelaContratada<TelaProjeto>>()
                                       : ctx.Servicos().Tem<TelaContratada<TelaSolicitacaoRNC>>();
        if (!instalada) {
            ctx.dialogos->Mensagem(QStringLiteral("Disponível quando o módulo de %1 for instalado.")
                                       .arg(projeto ? QStringLiteral("projetos") : QStringLiteral("qualidade")),
                                   Dialogos::Icone::Informacao, ctx.TituloPrograma);
            return;
        }
        // These two screens take a numeric id, so text that is not a number arrives as 0.
        const qint32 id = valor.toInt();
        if (projeto)
            AbreTela(ctx, TelaProjeto{id});
        else
            AbreTela(ctx, TelaSolicitacaoRNC{id});
        return;
    }
    AbreCadastroCodigo(d.objetoAcesso, d.formulario, valor, &ctx);
}

// Returns the opened window, or null when access is denied, the form does not open or an exception
// is caught. The caller cannot tell these cases apart from the result.
QWidget* AbreCadastroCodigo(const QString& objetoAcesso, const QString& form, const QString& codigo,
                            ContextoSistema* contexto)
{
    ContextoSistema& ctx = *contexto;
    Ampulheta ampulheta;
    try {
        if (!Liberado(objetoAcesso, ctx))
            return nullptr;
        QWidget* w = AbreFormulario(form, ctx);
        if (!w)
            return nullptr;
        // Only a form that is browsing moves; one being edited is just brought forward.
        if (auto* cadastro = dynamic_cast<FormCadastro*>(w)) {
            // Mode 0 is the browsing state here; in any other mode the code is not applied, so the
            // record being edited stays in place. A window that is neither a FormCadastro nor the
            // parent of a ClsCadastro is returned without being positioned.
            if (cadastro->ModoCadastro() == 0)
                cadastro->DefineCodigoCadastro(codigo);
        } else if (auto* motor = w->findChild<ClsCadastro*>()) {
            if (motor->Modo() == ClsCadastro::Navegacao)
                motor->setCodigo(codigo);
        }
        return w;
    } catch (...) {
        TrataErro(ctx, QStringLiteral("ModuloCRM.AbreCadastroCodigo"), &Banco(ctx));
        return nullptr;
    }
}

// Copies the columns marked for charts into a new collection, so changes to the result do not
// touch the query's own columns. Null means that the query has no columns or none is marked.
std::unique_ptr<ColecaoColunas> RetornaCamposGrafico(ClsConsulta& consulta)
{
    ColecaoColunas* campos = consulta.Campos();
    if (!campos)
        return nullptr;
    auto r = std::make_unique<ColecaoColunas>(campos->Contexto());
    for (int i = 0; i < campos->Conta(); ++i) {
        const ClsColuna& c = campos->Item(i);
        // A name already copied is skipped, so the first marked column of that name is the one
        // kept.
        if (!c.CampoGrafico || r->Procura(c.Nome()))
            continue;
        ClsColuna& n = r->Adiciona(c.Nome(), c.Rotulo());
        n.Tipo = c.Tipo;
        n.Largura = c.Largura;
        n.Alinhamento = c.Alinhamento;
        n.CampoGrafico = true;
        n.TableName = c.TableName;
        n.ColumnName = c.ColumnName;
    }
    if (r->Conta() == 0)
        return nullptr;
    return r;
}

// Splits a comma-separated list and trims each name, so "a, b" gives the columns a and b. A blank
// list gives null without a message.
std::unique_ptr<ColecaoColunas> CriaColunas(ContextoSistema& ctx, const QString& lista)
{
    if (lista.trimmed().isEmpty())
        return nullptr;
    auto r = std::make_unique<ColecaoColunas>(ctx);
    for (const QString& parte : lista.split(QLatin1Char(','))) {
        const QString nome = parte.trimmed();
        // One repeated name rejects the whole list: "a, b, a" shows the message at the third name
        // and returns null, discarding the two columns already added.
        if (r->Procura(nome)) {
            ctx.dialogos->Mensagem(QStringLiteral("O campo %1 foi informado mais de uma vez.").arg(nome),
                                   Dialogos::Icone::Critico, ctx.TituloPrograma);
            return nullptr;
        }
        r->AdicionaSemVinculo(nome);
    }
    return r;
}

} // namespace ModuloCRM
