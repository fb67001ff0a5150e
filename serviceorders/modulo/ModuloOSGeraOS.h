#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

class ContextoSistema;
class QWidget;

// The generation of service orders from an internal order and the filling of an order from the
// technical sheets of a project item.
namespace ModuloOS {

// Results of GeraOSPedido.
enum ResultadoGeraOS : quint8 {
    GeraOSNada = 0,         // refused, cancelled (by the user or the hook) or failed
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

// Fills the order from the project item and its sub-tree: one position per item, with its
// material, dimensions, sequences, items and links, then the closing steps. It opens no
// transaction; inside the caller's, a failure is reported and what was written before it stays.
void ImportaOrc(ContextoSistema& ctx, qint32 Id_ProOrc, qint32 NrServ, qint32 PosicaoPai, double Quantidade,
                bool Inspecao, bool Expedicao, bool Mensagem, bool QuantidadeFixa, bool PreExpedicao,
                bool UsaMatPriPedido, bool MatPriPedido, bool TransCompAG);

} // namespace ModuloOS
