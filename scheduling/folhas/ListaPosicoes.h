#pragma once
#include "serviceorders/modulo/Tp_DadosPosicoes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A print list: the positions to print, in the order the caller built it (not sorted, duplicates
// kept). The layouts and the label printing only borrow it.
using ListaPosicoes = std::vector<std::shared_ptr<Tp_DadosPosicoes>>;

inline void AdicionaPosicao(ListaPosicoes& lista, qint32 Auto, bool SemProgramacao = false)
{
    auto p = std::make_shared<Tp_DadosPosicoes>();
    p->Auto = Auto;
    p->SemProgramacao = SemProgramacao;
    lista.push_back(std::move(p));
}

// The list as reports receive it: the Auto values in list order, joined by "," ("812,813,820").
inline QString TextoListaPosicoes(const ListaPosicoes& lista)
{
    QStringList s;
    s.reserve(static_cast<int>(lista.size()));
    for (const auto& p : lista)
        s << QString::number(p->Auto);
    return s.join(QLatin1Char(','));
}
