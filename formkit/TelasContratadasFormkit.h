#pragma once
// The screens of the levels above that the form kit opens (the query grid's editor, the
// drill-down's project and request windows), each as the contract of its arguments
// (core/telas/AbreFormulario.h: AbreTela, TelaContratada). Listed in InterfacesFormkit.
#include <QString>

// The user-query editor, on the grid's list.
struct TelaEditorConsultas {
    static QString Funcao() { return QStringLiteral("O editor de consultas"); }
    int IdLista = 0;
};

// The project window, on one project.
struct TelaProjeto {
    static QString Funcao() { return QStringLiteral("A tela de projetos"); }
    qint32 Projeto = 0;
};

// The non-conformity request window on one request.
struct TelaSolicitacaoRNC {
    static QString Funcao() { return QStringLiteral("A solicitação de RNC"); }
    qint32 Solicitacao = 0;
};
