#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"

#include <utility>
#include <vector>

namespace {
// Each step's own list (an initializer_list here would point at arrays that end with the
// statement building the table: at -O1 the first read of it crashed).
using Tabelas = std::vector<const char*>;
const std::vector<std::pair<int, Tabelas>>& TabelasDosPassos()
{
    // clang-format off
    static const std::vector<std::pair<int, Tabelas>> lista{
        // the bank return codes and their translations
        {2640, {"CadRetAux"}}, {2665, {"CadRetAux", "CadRetAuxBan"}},
        {2672, {"CadRetAuxBan"}}, {2673, {"CadRetAuxBan"}}, {2674, {"CadRetAuxBan"}}, {2677, {"CadRetAuxBan"}},
        {2678, {"CadRetAuxBan"}}, {2693, {"CadRetAuxBan"}}, {2735, {"CadRetAuxBan"}}, {2740, {"CadRetAuxBan"}},
        {2755, {"CadRetAuxBan"}}, {4519, {"CadRetAuxBan"}}, {5390, {"CadRetAuxBan"}}, {5530, {"CadRetAuxBan"}},
        {5750, {"CadRetAuxBan"}}, {7162, {"CadRetAuxBan"}}, {7167, {"CadRetAuxBan"}}, {7181, {"CadRetAuxBan"}},
        {7420, {"CadRetAuxBan"}}, {7803, {"CadRetAuxBan"}}, {7913, {"CadRetAuxBan"}}, {8129, {"CadRetAuxBan"}},
        // seed rows, fills and repairs
        {2776, {"CadPar", "CadApon", "CadPedVen"}}, {3949, {"CadEmp"}}, {2906, {"CadCartCor"}}, {2971, {"CadApoQua"}},
        {3051, {"CadKitVen"}}, {4462, {"CadCartCorInf"}}, {4641, {"CadStatusFin"}}, {4676, {"CadVei"}},
        {4765, {"CadMovEst", "CadPro"}}, {4766, {"CadMovEst", "CadUnidade"}}, {4872, {"CadMenus"}},
        {4936, {"CadForCon", "CadFor"}}, {5033, {"CadUsu"}}, {5077, {"CadContaEst"}},
        {5079, {"CadSolicCanNF", "CadNotDad"}}, {5091, {"CadCtrCus"}}, {5146, {"CadAlt"}}, {5183, {"CadCor"}},
        {5229, {"CadFor"}}, {5232, {"CadNotItem", "CadNotDad"}}, {5306, {"CadNotDad", "CadNotNFe", "CadNotItem"}},
        {5330, {"CadEstIcms"}}, {5389, {"CadPedVen"}}, {5481, {"CadMovEst", "CadEmp"}},
        {5483, {"CadLocEst", "CadEmp"}}, {5529, {"CadPar"}}, {5817, {"CadMenus"}}, {6080, {"CadCli"}},
        {6083, {"CadUsuVen", "CadUsu"}}, {6328, {"CadMVA"}}, {6362, {"CadEquip"}}, {6386, {"CadCli"}},
        {6401, {"CadAtividade"}}, {6553, {"CadConfigRelCampos"}}, {6566, {"CadPro", "CadApoQua"}},
        {6581, {"CadReqVei"}}, {6775, {"CadNotMde"}}, {7160, {"CadDep", "CadConvenio"}}, {7193, {"CadSolRNC"}},
        {7251, {"CadItemOrc"}}, {7252, {"CadScript"}}, {7400, {"CadPos", "CadOSItem"}},
        {7538, {"CadOS", "CadSeq", "CadExe", "CadPosto", "CadGruMaq"}}, {7667, {"CadPar"}}, {7669, {"CadPar"}},
        {7690, {"CadGabarito"}}, {7706, {"CadParcNF", "CadNotDad"}}, {7708, {"CadParcNF", "CadFat"}},
        {7952, {"CadNecCom"}}, {8055, {"CadPos"}}, {8721, {"CadProjMod", "CadProjModSis"}},
        {8768, {"CadSitCadOS"}}, {8771, {"CadTipoOS"}},
        // columns and keys dropped, types changed in place
        {4589, {"CadNfei"}}, {5081, {"CadDIAdi"}}, {6765, {"CadPar"}}, {6870, {"CadPro", "CadPar", "CadEmp"}},
        {7102, {"CadProCli"}}, {7645, {"CadNotItem", "CadNotItemT", "CadPedFat"}},
        {7713, {"CadParcNF", "CadNotDad", "CadFat", "CadNotDadT", "CadTipoPgto"}}, {7728, {"CadPro"}},
        {7729, {"CadPar"}}, {7773, {"CadPar"}}, {7969, {"ArqRem_Aux"}}, {8089, {"CadPar"}}, {8875, {"CadTabPre"}},
        {8990, {"CadEstIcms"}}, {8992, {"CadOrcTez"}},
    };
    // clang-format on
    return lista;
}
} // namespace

void PassoComando::TrocaNoServidor(BancoDados& b, DBFunc& db, const TrocaTipo& troca)
{
    if (troca.servidor)
        troca.servidor(b, db);
    else
        // the returned text is not used: a failed change leaves the column as it was
        PassosComum::ConverteAddCopiaTemp(db, troca.tabela, troca.coluna, troca.tipoADO, troca.mostraErro, false,
                                          QString(), QString(), QString());
}

const TabelaPassosComando& PassosComando()
{
    static const TabelaPassosComando passos = [] {
        TabelaPassosComando t;
        RegistraPassos2171a2727(t);
        RegistraPassos2728a3352(t);
        RegistraPassos3353a4040(t);
        RegistraPassos4041a4635(t);
        RegistraPassos4636a5343(t);
        RegistraPassos5344a5889(t);
        RegistraPassos5890a6393(t);
        RegistraPassos6394a6988(t);
        RegistraPassos6989a7475(t);
        RegistraPassos7476a7932(t);
        RegistraPassos7933a8428(t);
        RegistraPassos8429a8885(t);
        RegistraPassos8886a9008(t);
        // clang-format off
        for (int passo : {2604, 2640, 2665, 2672, 2673, 2674, 2677, 2678, 2693, 2735, 2740, 2755, 2818, 2906, 3949,
                          4519, 4641, 5390, 5530, 5750})
            if (const auto it = t.find(passo); it != t.end())
                it->NoArquivo = true;
        // The tables that the steps written as code read or write, for the steps that do not name
        // them where they are written: only those tables' queued columns go to the server before
        // the step, and a step that adds or drops columns has only those tables read again. A
        // step missing here sends every queued column first.
        for (const auto& [passo, tabelas] : TabelasDosPassos())
            if (const auto it = t.find(passo); it != t.end() && it->Tabelas.isEmpty()) {
                for (const char* tabela : tabelas)
                    it->Tabelas << QString::fromLatin1(tabela);
            }
        // Steps that leave every table and column in place (a type change, a dropped constraint or
        // view): later column steps need not read their tables again.
        for (int passo : {6553, 7102, 7729, 7773, 7969, 8089, 8875, 8990, 8992})
            if (const auto it = t.find(passo); it != t.end())
                it->AlteraEsquema = false;
        // Steps that need no table's queued columns: the drop of a function, and the drop of the
        // zero-length checks that only databases of the old server hold (no column step makes one).
        for (int passo : {3929, 4741})
            if (const auto it = t.find(passo); it != t.end()) {
                it->UsaTabelas = false;
                it->AlteraEsquema = false;
            }
        // what only the file database does
        for (int passo : {2604, 2818})
            if (const auto it = t.find(passo); it != t.end())
                it->NoArquivo = it->SoNoArquivo = true;
        // clang-format on
        return t;
    }();
    return passos;
}
