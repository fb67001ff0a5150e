#pragma once
#include <QImage>
#include <QString>
#include <memory>

class ClsFicha;
class ContextoSistema;
class DBFunc;

// The technical sheets' pricing core and the small sheet services the editors, the project
// window, the positions editor and the service orders share. Everything runs on the given
// context's main data-access object; prices and margins are computed in decimal.
namespace ModuloProjeto {

// The sheet's pricing inputs: its category costs (customer-supplied material and outside services
// left at 0), margins, adjustments, taxes and negotiated price. An empty object with only
// TipoMargem when the sheet is missing.
std::unique_ptr<ClsFicha> CarregaFicha(ContextoSistema& ctx, qint32 NrOrc);

// What CalculaVlrVenda prices: the total cost, the percentages and the margin index; the
// category costs and margins, the IPI rate and the sale type reach only the scripts of margin
// type 2.
struct EntradaVlrVenda {
    int TipoMargem = 0;
    double Custo = 0;
    double OutrosImpostos = 0;
    double Margem = 0;
    bool TresPorcento = false;
    double CustoPT = 0, CustoMP = 0, CustoTrat = 0, CustoAgre = 0, CustoIN = 0;
    double MargemPT = 0, MargemMP = 0, MargemTrat = 0, MargemAgre = 0, MargemIN = 0;
    double Comissao = 0;
    double Adicional = 0;
    double ICMS = 0;
    double IPI = 0;
    int Tipo = 0;
};
// The sale price for one margin index as "R$   " and the price with two decimals ("R$   147,14");
// "#Erro" when the taxes and the margin of type 1 reach 100 %; empty for an unknown margin type.
QString CalculaVlrVenda(ContextoSistema& ctx, const EntradaVlrVenda& e);
// The number of a price text: the prefix dropped; 0 for "#Erro" or an empty text.
double ValorDoPreco(const QString& Preco);

// The margin that the object's VlrNeg achieves, by its TipoMargem; writes the object's value
// fields (types 1 and 3) or zeroes its ICMS (type 0).
double CalculaMargem(ContextoSistema& ctx, ClsFicha& Ficha);
// VlrNeg from the category margins, each first raised by its adjustment, by the setting
// TipoMargem. Type 1 with a category at 100 % raises the division by zero.
void AplicaMargensDiferenciadas(ContextoSistema& ctx, ClsFicha& Ficha);

// The ICMS rate for the customer, company and sale type, as text (empty when none is known);
// hook 32 may change it.
QString PegaICMS(ContextoSistema& ctx, qint32 Cliente, qint32 NrOrc, bool MPCliente, qint32 Empresa, int Tipo);
// The IPI rate of a fiscal classification; 0 when it is missing.
double PegaAliquotaIPI(ContextoSistema& ctx, const QString& ClaFis);
// 3 inactive, 2 defaulting, 1 fixed terms, 0 normal.
int PegaSituacaoCliente(ContextoSistema& ctx, qint32 Cliente);
QString PegaNovoCodigoProduto(ContextoSistema& ctx);
// The next sheet number; 0 after an error.
qint32 PegaNovoCodFicha(ContextoSistema& ctx);
// The next revision of a customer's drawing, from the server function get_Revisao_Nova; on an
// error it goes to the central error report and the text is empty.
QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho);

// Copies a sheet with its dimensions and lines under a new number, the lines re-linked inside the
// copy; Tela: 0 the sheet editors, 1 the project window, 2 the project import. The copy is one
// transaction: an error leaves nothing of it (the number stays used) and reaches the caller.
qint32 DuplicaFicha(ContextoSistema& ctx, qint32 NrOrc, int Tela);

// Whether drawing files are kept per revision of the drawing (UsarDesenhoRevisao).
bool UsaRevisaoDesenho(ContextoSistema& ctx);
// Lets the user choose a drawing file below the drawings folder and links it (AddArquivo).
void InserirArq(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao, qint32 IdLinha,
                const QString& CaminhoAdicional, const QString& Extensao);
// Updates the drawing-file row IdLinha, or links the path to the drawing when it is not linked
// yet; a path already linked is "Arquivo já na lista" when the user chose it (Manual).
void AddArquivo(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao,
                const QString& Descricao, const QString& Caminho, qint32 IdLinha, bool Manual);
// The drawing's picture redrawn on white at the size in twips; a null image when it has none.
QImage CarregaIconePicture(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao,
                           float Tamanho);

// False, after the message, when the group may not change sheets of others and another user
// created this one.
bool PermiteExcluirFicha(ContextoSistema& ctx, qint32 NrOrc);
// Adds the sheet (or the project item's sub-tree) to the open project window.
bool AddOrcProjeto(ContextoSistema& ctx, qint32 NrOrc, qint32 IdProOrc);

} // namespace ModuloProjeto
