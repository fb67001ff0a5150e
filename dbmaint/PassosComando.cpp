#include "dbmaint/PassosComando.h"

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
        // what only the file database does
        for (int passo : {2604, 2818})
            if (const auto it = t.find(passo); it != t.end())
                it->NoArquivo = it->SoNoArquivo = true;
        // clang-format on
        return t;
    }();
    return passos;
}
