#include "core/telas/DireitosFormularios.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/ClsAcesso.h"
#include "core/telas/MenuPrincipal.h"

namespace DireitosFormularios {
namespace {
// Forms no menu item opens, with the register whose rights they work under.
struct Vinculo {
    const char* formulario;
    const char* chave;
};
// The mass update of a group branch changes what the group register governs; an order item's
// invoice links, the change reasons and the contact search belong to the internal orders; the
// order-line list is the service-order editor's; the matrix copy, the mass change and its
// request list are opened from the order copy; the standard routings are the workstation
// register's, their chooser and the material links the positions editor's and the sheet editor's.
// clang-format off
constexpr Vinculo kSemMenu[] = {
    {"FrmAtuValorCadGrupoH", "MnuGrupo"},
    {"FrmNFEItem",           "MnPedInt"},
    {"FrmCopOS",             "MnCopiaOS"},
    {"FrmAltPed",            "MnCopiaOS"},
    {"FrmAltPedFiltro",      "MnCopiaOS"},
    {"FrmPedMtv",            "MnPedInt"},
    {"FrmPedMtvAlt",         "MnPedInt"},
    {"FrmBusCon",            "MnPedInt"},
    {"FrmPedItem",           "MnServ"},
    // the priorities screen works on the production report's listing
    {"FrmPrioriSeq",         "mnRelProd"},
    {"FrmCadSeqPdr",         "mnPosto"},
    {"FrmSeqPadrao",         "MnPos"},
    {"FrmSeqPadrao",         "MnAdiOrc"},
    {"FrmDefineMaterial",    "MnPos"},
    {"FrmDefineMaterial",    "MnAdiOrc"},
    {"FrmCadSeqLK",          "MnPos"},
    // the proposal note is the project's own column
    {"FrmObsOrc",            "mnuProjetos"},
    // the query editor's BI schedule
    {"FrmBIAgenda",          "AdministradorConsultas"},
};
// clang-format on
} // namespace

QStringList Chaves(const QString& formulario)
{
    QStringList chaves;
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    for (int i = 0; i < n; ++i) {
        if (!itens[i].formulario || !itens[i].chave)
            continue;
        const QStringList candidatos = QString::fromUtf8(itens[i].formulario).split(QLatin1Char('|'));
        if (candidatos.contains(formulario, Qt::CaseInsensitive))
            chaves << QString::fromUtf8(itens[i].chave);
    }
    if (chaves.isEmpty())
        for (const Vinculo& v : kSemMenu)
            if (formulario.compare(QLatin1String(v.formulario), Qt::CaseInsensitive) == 0)
                chaves << QString::fromUtf8(v.chave);
    return chaves;
}

bool Liberado(const QString& formulario, ContextoSistema& ctx)
{
    const QStringList chaves = Chaves(formulario);
    if (chaves.isEmpty() || ctx.LoginFabricante)
        return true;
    const ClsAcesso acesso(&ctx);
    for (const QString& chave : chaves)
        if (acesso.Liberado(chave))
            return true;
    return false;
}

void Instala(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    ctx.Formularios->DefineGuarda([](const QString& nome, ContextoSistema& c) {
        if (Liberado(nome, c))
            return true;
        if (c.dialogos)
            c.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para abrir esta tela."),
                                 Dialogos::Icone::Informacao, c.TituloPrograma);
        return false;
    });
}

} // namespace DireitosFormularios
