#pragma once
#include "core/base/ValorDecimal.h"
#include "commercial/pedidos/SituacaoPedido.h"
#include "core/dados/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

class DBFunc;

// The internal order's rules and writes that do not need the form: numbering and moving lines,
// the net price with the order's discount, the totals, the after-save releases and the life
// cycle of orders and lines. Every value goes to the server bound. The life-cycle actions run
// each in one transaction on the context's main data-access object (the service-order module's
// statements join it), so a failure part-way leaves the order and its lines as they were.
namespace ModuloPedido {

// The situations of orders and lines (SituacaoPedido), by the names the order code calls them.
enum Situacao { Aberto = SituacaoPedido::Aberto, Fechado = SituacaoPedido::Fechado, Cancelado = SituacaoPedido::Cancelado };

// A number as a clerk types it here: digits, an optional decimal comma, thousands dots in groups
// of three, an optional leading minus. "1e5", "(5)", "5-" and "" are not numbers.
bool LeNumero(const QString& texto, double& valor);

// The stock quantity of a line typed in the customer's unit: quantity × factor, rounded up to
// the next whole number when the stock unit is counted in whole numbers.
ValorDecimal CalculaQtd(const ValorDecimal& QtdPed, const ValorDecimal& Fator, bool UnidadeInteira);

// The product's price in a price table (CadProTP); its cash price when the table has none; 0 for
// a product not registered.
double RetornaPrecoTabela(DBFunc& db, const QVariant& Tabela, const QString& Produto);

// The ORDER BY of the line list for the option "Desenho" (0), "Inserção" (1), "Nr. Orc." (2),
// "Item" (3).
QString OrdemItens(int opcao);

// The lines of an order as the grid shows them (the net price with the order's discount for the
// lines without their own). NrPed -1 gives none.
RecordsetPtr LeItens(DBFunc& db, qint32 NrPed, double Desconto, int Opcao, int Casas);

struct Totais {
    qint64 Linhas = 0;
    double Quant = 0;
    double Total = 0;
};
// Lines not cancelled: their count, quantity and net total.
Totais LeTotais(DBFunc& db, qint32 NrPed, double Desconto);

// The next line number of the order. Inside a transaction: the order's row is locked until it
// ends, so two workstations adding at once get two numbers.
qint32 ProximoItem(DBFunc& db, qint32 NrPed);

// Moves line Auto from number Antigo to Novo, shifting the lines between by one, in one statement.
void MoveItem(DBFunc& db, qint32 NrPed, qint32 Auto, double Antigo, double Novo);

// The order's lines numbered 1, 2, 3 … in their current item order, in one statement.
void RenumeraItens(DBFunc& db, qint32 NrPed);

// After a save: releases of the lines by the order's movement type and the customer of the
// order's service orders, for this order's rows only.
void AtualizaLiberacoes(DBFunc& db, qint32 NrPed);

// The distinct service orders of the order's open lines (in item order).
QVector<qint32> OSAbertasPedido(DBFunc& db, qint32 NrPed);

// Cancels every line of the order and its service order, and dates the order. Inside a caller's
// transaction (the order's save) it is part of that unit and raises; alone it is one of its own.
void CancelaPedido(DBFunc& db, qint32 NrPed, const QString& Motivo);
// One line: through its service order when it has one, else the line alone; the order's
// situation is recomputed.
void CancelaItem(DBFunc& db, qint32 Auto, const QString& Motivo);
// Reopens a line, its service order and its order.
void ReabreItem(DBFunc& db, qint32 Auto);
// Installation 21: the lines' links to sales orders removed, inside the caller's transaction.
void DesligaItens(DBFunc& db, const QVector<qint32>& Autos);
// Deletes lines (with installation 21 their sales-order links go too), then renumbers the
// order's lines when Renumera.
void ExcluiItens(DBFunc& db, qint32 NrPed, const QVector<qint32>& Autos, bool Instalacao21, bool Renumera);

// Copies order NrPed and its lines into a new open order numbered by ProximoNrPed: issued
// today, without delivery dates, customer order number, planning service order or closing
// dates; the lines open, without service orders, dates, quantities in service orders or
// invoiced, and released at once when the order's movement type invoices without service
// orders. Every other column is copied as stored. Call it inside a transaction. The new
// number; 0 when the order does not exist.
qint32 DuplicaPedido(DBFunc& db, qint32 NrPed);

} // namespace ModuloPedido
