#pragma once
#include <QString>
#include <QtGlobal>

class ContextoSistema;

// The stock side of a concluded service order, for installations that share the database with the
// stock and invoicing product: the finished (or semi-finished) product enters stock, the order's
// materials and the semi-finished components sent to an outside service leave it, and the issued
// quantity and value of each material line are brought up to date. Every move is one call of
// ESTOQUE, a transaction of its own: a conclusion interrupted half-way keeps the moves booked.
namespace ModuloQuarlen {

// The 25 input values of ESTOQUE, in its order; the dates as text ("dd/mm/yyyy", empty for none).
struct MovimentoEstoque {
    QString Produto;
    QString NrNf;
    QString Serie;
    double Quant = 0;
    bool Entrada = false;
    qint32 AutoPed = 0;
    QString TipoMov;
    double Valor = 0;
    qint32 Cliente = 0;
    qint32 Fornec = 0;
    bool VendaKit = false;
    double QtdLanCE = 0;
    bool Manual = false;
    qint32 IdLocal = 0;
    QString DataMov;
    QString Obs;
    QString Lote;
    QString DtFab;
    QString DtValidade;
    qint32 Empresa = 0;
    QString Usu;
    qint32 AutoCC = 0;
    qint32 AutoCC2 = 0;
    QString Lote_Ref;
    QString Local_Estoque;
};

// The moves of the concluded order NrServ, as its first internal-order line asks (its product and
// QtdOS). Nothing when NaoMovEstOSConcluir is on or no order line points at the order. A hook
// script that leaves something unusable (a location that is not a number) is raised to the
// caller as ErroSistema.
void MovimentaEstoqueOSConcluida(ContextoSistema& ctx, qint32 NrServ);
// The entry of the order's product (hook 50985 may set batch, expiry date and unit value).
void MovimentaProdutoAcabado(ContextoSistema& ctx, const QString& CodPro, qint32 NrServ, double Quant);
// The exits of the order's materials (hook 50990 per line) and of its semi-finished components
// that go through an outside service, then the refresh of the lines' issued quantities.
void BaixaAgregados(ContextoSistema& ctx, qint32 NrServ, double Quant);
// The location the order's materials leave; 0 when none.
qint32 LocalBaixaMaterial(ContextoSistema& ctx, qint32 NrServ);
// Fills the move date and the company when not given, and books with up to four attempts. After
// the fourth failure: one message and the lines of Util/Erro_Estoque.txt; the caller goes on,
// unless it booked inside a transaction of its own: then the failure is raised to it.
// A retry never books twice: after a lost connection the move is looked for before trying again.
void MovimentaEstoque(ContextoSistema& ctx, MovimentoEstoque m);
// One call of ESTOQUE: true when it booked (its R is not 0). An error is shown ("Erro: n - ...")
// and counts as not booked.
bool ExecutaEstoque(ContextoSistema& ctx, const MovimentoEstoque& m);
// A number as SQL text: 12,5 becomes "12.5".
QString TiraVirgula(double Valor);

} // namespace ModuloQuarlen
