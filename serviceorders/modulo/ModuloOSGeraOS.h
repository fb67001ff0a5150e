#pragma once
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

class ContextoSistema;
class QWidget;

// The generation of service orders from an internal order and the filling of an order from the
// technical sheets of a project item.
namespace ModuloOS {

// Results of GeraOSPedido.
enum ResultadoGeraOS : quint8 {
    GeraOSNada = 0, // refused, cancelled (by the user or the hook) or failed
    GeraOSSemDataEntrega = 1,
    GeraOSGerada = 2,
    GeraOSPedidoFechado = 3 // the order was closed instead, or the planning order was made
};

// One service order per open line of the internal order that has a quantity to make and no
// service order yet, after the checks; Ordem picks the lines' order (0 drawing, 1 project, 2
// insertion, else item); Form, when given, shows the progress in its caption. Each line is one
// transaction; a line that another workstation generated meanwhile is passed over.
quint8 GeraOSPedido(ContextoSistema& ctx, qint32 NrPed, quint8 Ordem, QWidget* Form, bool TransCompAG, qint32 Grupo);
// The planning order of an internal order, copied from the planning matrix when there is one.
void GeraOSPCP(ContextoSistema& ctx, qint32 NrPed, const QString& NumPedCli, qint32 Empresa, qint32 Cliente,
               qint32 NrOrc, qint32 Responsavel, qint32 Grupo);
// True, after the box, when open lines without a service order belong to project items blocked
// from generation.
bool VerificaItensProjetoBloqueados(ContextoSistema& ctx, qint32 NrPed);

// What to fill an order with from a project item.
struct OpcoesImportaOrc {
    qint32 Id_ProOrc = 0;         // the project item, whose sub-tree comes with it
    qint32 NrServ = 0;            // the order filled
    qint32 PosicaoPai = 0;        // the position the item's position hangs from (0: a top position)
    double Quantidade = 0;        // pieces of the item; each sub-item's scaled by its share of the item
    bool QuantidadeFixa = false;  // every position takes Quantidade as it stands
    bool Inspecao = false;        // an inspection step (on every position with InspeItens)
    bool PreExpedicao = false;    // a pre-expedition step on the top position
    bool Expedicao = false;       // an expedition step on the top position
    bool UsaMatPriPedido = false; // the customer's-material mark comes from the order line ...
    bool MatPriPedido = false;    // ... and this is it (only with PedidoMPForCliente)
    bool TransCompAG = false;     // the item alone, as one top position
    bool MostraMensagem = false;  // "Importação executada com sucesso!" at the end
};

// What a fill did. The positions written before a failure stay (the caller's transaction decides).
struct ResultadoImportaOrc {
    bool Concluido = false;      // every position and the closing steps were written
    QVector<qint32> Posicoes;    // the positions written and kept, in the order they were written
    bool ItemEncontrado = false; // the project item exists (without it only the closing steps run)
    qint32 ItemRecusado = 0;     // the project item whose position failed (0: none, or outside a position)
    QString Motivo;              // why the fill stopped (the error shown), empty when it was concluded
};

// Fills the order from the project item and its sub-tree: one position per item, with its
// material, dimensions, sequences, items and links, then the closing steps. It opens no
// transaction; inside the caller's, a failure is reported, what was written before it stays and
// the result says where it stopped.
ResultadoImportaOrc ImportaOrc(ContextoSistema& ctx, const OpcoesImportaOrc& opcoes);

} // namespace ModuloOS
