#pragma once
// The screens of the levels above that serviceorders opens, each as the contract of its arguments
// (core/telas/AbreFormulario.h: AbreTela, TelaContratada). Listed in InterfacesServiceorders.
#include "formkit/TelasContratadasFormkit.h" // TelaSolicitacaoRNC, opened by the kit's drill-down too

#include <QString>

#include <functional>

// "Imprimir Posições" on a service order, with one of its positions checked (0: none).
struct TelaFichasPosicao {
    static QString Funcao() { return QStringLiteral("A impressão das fichas das posições"); }
    qint32 NrServ = 0;
    qint32 AutoPos = 0;
};

// The aggregates report of a service order.
struct TelaAgregadosOS {
    static QString Funcao() { return QStringLiteral("O relatório de agregados da O.S."); }
    qint32 NrServ = 0;
};

// The label print of a service order's positions (its text as the order box holds it).
struct TelaEtiquetasOS {
    static QString Funcao() { return QStringLiteral("A impressão de etiquetas"); }
    QString NrServ;
};

// The grouping screen on the service order of a sequence, with that sequence chosen.
struct TelaAgrupamentoPrograma {
    static QString Funcao() { return QStringLiteral("O agrupamento de sequências"); }
    qint32 Programa = 0;
};

// The planned-against-executed view of a service order, listed.
struct TelaProgramadoExecutado {
    static QString Funcao() { return QStringLiteral("O programado x executado da O.S."); }
    qint32 NrServ = 0;
};

// The spreadsheet import into a service order's positions.
struct TelaImportaExcelOS {
    static QString Funcao() { return QStringLiteral("A importação de Excel para posições"); }
    qint32 NrServ = 0;
};

// The project import into a service order's positions (NrServ 0 when the box holds no number).
struct TelaImportaProjetoOS {
    static QString Funcao() { return QStringLiteral("A importação de projetos"); }
    qint32 NrServ = 0;
};

// The sheet-usage dialog of a position: sheet and part sizes and the raw material's unit.
struct TelaAproveitamentoChapa {
    static QString Funcao() { return QStringLiteral("O aproveitamento de chapas"); }
    float ChapaW = 0, ChapaH = 0, PecaW = 0, PecaH = 0;
    QString UM;
};

// The line of an internal order chosen for a service order: its delivery date as the date box
// shows it (the line's, else the order's), the order's company and customer (TemPedido false
// when the order is gone), the project number, the product and its revision.
struct LinhaPedidoOS {
    QString Entrega;
    bool TemPedido = false;
    QString Empresa, Cliente;
    QString NrOrc, Desenho, Revisao;
};

// The line picker of an internal order ("Lista de Itens do Pedido"), modal; the line chosen goes
// to Escolhida.
struct TelaItensPedidoOS {
    static QString Funcao() { return QStringLiteral("A lista de itens do pedido"); }
    qint32 NrPed = 0;
    std::function<void(const LinhaPedidoOS&)> Escolhida;
};
