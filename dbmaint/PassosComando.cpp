#include "dbmaint/PassosComando.h"

#include <QHash>
#include <QStringList>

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
        RegistraPassos9009a9015(t);
        // clang-format off
        for (int passo : {2604, 2640, 2665, 2672, 2673, 2674, 2677, 2678, 2693, 2735, 2740, 2755, 2818, 2906, 3949,
                          4519, 4641, 5390, 5530, 5750})
            if (const auto it = t.find(passo); it != t.end())
                it->NoArquivo = true;
        // Statement steps that read or write only these tables: the columns queued for the other
        // tables wait, so more of them are born with their table (a column added to a table that
        // exists costs the server far more). An empty list: the step needs no table's columns.
        // A step whose statements change, keep its list in step.
        const QHash<int, QStringList> soTabelas{
            {2604, {"CadNotDad"}}, {2640, {"CadRetAux"}}, {2665, {"CadRetAux", "CadRetAuxBan"}},
            {2672, {"CadRetAuxBan"}}, {2673, {"CadRetAuxBan"}}, {2674, {"CadRetAuxBan"}}, {2677, {"CadRetAuxBan"}},
            {2678, {"CadRetAuxBan"}}, {2693, {"CadRetAuxBan"}}, {2735, {"CadRetAuxBan"}}, {2740, {"CadRetAuxBan"}},
            {2755, {"CadRetAuxBan"}}, {2776, {"CadPar", "CadApon", "CadPedVen"}}, {2818, {"CadFor"}},
            {2906, {"CadCartCor"}}, {2971, {"CadApoQua"}}, {3051, {"CadKitVen"}}, {4462, {"CadCartCorInf"}},
            {4519, {"CadRetAuxBan"}}, {4589, {"CadNfei"}}, {4641, {"CadStatusFin"}}, {4676, {"CadVei"}},
            {4741, {}}, {4765, {"CadMovEst", "CadPro"}}, {4766, {"CadMovEst", "CadUnidade"}},
            {4872, {"CadMenus"}}, {4936, {"CadForCon", "CadFor"}}, {5033, {"CadUsu"}}, {5077, {"CadContaEst"}},
            {5079, {"CadSolicCanNF", "CadNotDad"}}, {5081, {"CadDIAdi"}}, {5091, {"CadCtrCus"}},
            {5146, {"CadAlt"}}, {5183, {"CadCor"}}, {5229, {"CadFor"}}, {5232, {"CadNotItem", "CadNotDad"}},
            {5306, {"CadNotDad", "CadNotNFe", "CadNotItem"}}, {5330, {"CadEstIcms"}}, {5389, {"CadPedVen"}},
            {5390, {"CadRetAuxBan"}}, {5481, {"CadMovEst", "CadEmp"}}, {5483, {"CadLocEst", "CadEmp"}},
            {5529, {"CadPar"}}, {5530, {"CadRetAuxBan"}}, {5750, {"CadRetAuxBan"}}, {5817, {"CadMenus"}},
            {6080, {"CadCli"}}, {6083, {"CadUsuVen", "CadUsu"}}, {6328, {"CadMVA"}}, {6362, {"CadEquip"}},
            {6386, {"CadCli"}}, {6401, {"CadAtividade"}}, {6553, {"CadConfigRelCampos"}},
            {6566, {"CadPro", "CadApoQua"}}, {6581, {"CadReqVei"}}, {6765, {"CadPar"}},
            {6775, {"CadNotMde"}}, {6870, {"CadPro", "CadPar", "CadEmp"}}, {7102, {"CadProCli"}},
            {7160, {"CadDep", "CadConvenio"}}, {7162, {"CadRetAuxBan"}}, {7167, {"CadRetAuxBan"}},
            {7181, {"CadRetAuxBan"}}, {7193, {"CadSolRNC"}}, {7251, {"CadItemOrc"}}, {7252, {"CadScript"}},
            {7400, {"CadPos", "CadOSItem"}}, {7420, {"CadRetAuxBan"}},
            {7538, {"CadOS", "CadSeq", "CadExe", "CadPosto", "CadGruMaq"}},
            {7645, {"CadNotItem", "CadNotItemT", "CadPedFat"}}, {7667, {"CadPar"}}, {7669, {"CadPar"}},
            {7690, {"CadGabarito"}}, {7706, {"CadParcNF", "CadNotDad"}}, {7708, {"CadParcNF", "CadFat"}},
            {7713, {"CadNotDad", "CadParcNF", "CadFat", "CadNotDadT", "CadTipoPgto"}}, {7728, {"CadPro"}},
            {7729, {"CadPar"}}, {7773, {"CadPar"}}, {7803, {"CadRetAuxBan"}}, {7913, {"CadRetAuxBan"}},
            {7952, {"CadNecCom"}}, {7969, {"ArqRem_Aux"}}, {8055, {"CadPos"}}, {8089, {"CadPar"}},
            {8129, {"CadRetAuxBan"}}, {8721, {"CadProjMod", "CadProjModSis"}}, {8768, {"CadSitCadOS"}},
            {8771, {"CadTipoOS"}}, {8875, {"CadTabPre"}}, {8990, {"CadEstIcms"}}, {8992, {"CadOrcTez"}},
        };
        // clang-format on
        for (auto s = soTabelas.cbegin(); s != soTabelas.cend(); ++s) {
            const auto it = t.find(s.key());
            if (it == t.end())
                continue;
            if (s->isEmpty())
                it->UsaTabelas = false;
            else if (it->Tabelas.isEmpty())
                it->Tabelas = *s;
        }
        return t;
    }();
    return passos;
}
