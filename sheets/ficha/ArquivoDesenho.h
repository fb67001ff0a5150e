#pragma once
#include <QString>

// A drawing file named by a row of the sheet's file list: the drawings folder followed by the
// row's path (Windows separators turned into "/"). Only a file whose canonical path lies inside
// the folder's canonical path is opened; programs, scripts and desktop entries never are.
struct ArquivoDesenho {
    enum Situacao { Encontrado, Ausente, Recusado };
    Situacao situacao = Ausente;
    QString caminho; // the canonical path when found

    static ArquivoDesenho Resolve(const QString& pasta, const QString& caminho);
    static const QString kRecusado;
};
