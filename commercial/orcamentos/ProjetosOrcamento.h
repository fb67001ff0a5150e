#pragma once
#include <QString>
#include <QtGlobal>

// What the quote transitions ask of the projects: a project whose lines a quote sends or wins is
// marked sent or approved. The projects library registers it; without it the transitions leave
// the projects as they are and say so in the system log.
class ProjetosOrcamento {
public:
    virtual ~ProjetosOrcamento() = default;
    static QString Funcao() { return QStringLiteral("A marcação dos projetos de um orçamento"); }
    virtual void MarcaProjetoEnviado(qint32 IdProjeto) = 0;
    virtual void AprovaProjeto(qint32 IdProjeto) = 0;
};
