#pragma once
#include "scheduling/folhas/ListaPosicoes.h"

#include <QString>
#include <QVariant>
#include <QVector>

class ContextoSistema;
class ControleCodigoBarras;
class DBFunc;
class ObjetoImpressora;
class Recordset;

// The position-sheet routines of the printing module (the shared printing helpers of the forms
// are in formkit/ModuloImpressao.h, in the same namespace): the one entry point that prints the
// sheets of a print list, the two stamps printing leaves (CadPos.impressaem, CadOS.Imprimida
// with its change-log entry), the dimensional report and the small queries of the layouts.
namespace ModuloImpressao {

// Prints the sheets of the list: through the template of hook 2099 when ImpOSCrystal is on,
// else, after the printer choice, through the plastics layout (production type 1) or the
// default one; then stamps the positions. With Medicao the dimensional report is previewed
// first; with SomenteMedicao nothing else is printed. Errors go to the central report.
void ImprimirPosicoes(ContextoSistema& ctx, const ListaPosicoes& Lista, ControleCodigoBarras* CodBarra, bool Medicao,
                      bool SomenteMedicao);
// CadPos.impressaem of every listed position, then every order concerned marked printed.
void GravaPosicaoImpressa(ContextoSistema& ctx, const ListaPosicoes& Lista);
// One change-log entry ("FrmOS", Imprimida) on every call; Imprimida = 1 where it was 0.
void MarcaOSImpressa(ContextoSistema& ctx, qint32 NrServ);
// Previews "Rel_Dimensionais" for the listed positions.
void ImprimeRelDimensionais(ContextoSistema& ctx, const ListaPosicoes& Lista);

qint32 ContaPosicoesOS(DBFunc& db, qint32 NrServ);
// The highest Posicao of the order; 0 without positions.
qint32 UltimaPosicaoOS(DBFunc& db, qint32 NrServ);

// The measurement-protocol page on the printer (the caller ends the document).
void ImprimeProtocoloMedicao(ObjetoImpressora& imp, const QString& Cliente, const QString& NrServ,
                             const QString& Desenho, const QString& Posicao);

// A group of workstations of the machine grouping.
struct GrupoPostos {
    QVector<qint32> Postos;
    qint16 Chave1 = 0;
    qint16 Chave2 = 0;
    bool Ativo = false;
};
// The first active group whose codes are exactly the rows' Codigo values (as many, all found)
// and whose keys are the two given; false when none.
bool ProcuraGrupoPostos(const Recordset& Postos, const QVector<GrupoPostos>& Grupos, int& Indice, qint16 Chave1,
                        qint16 Chave2);

// "<Codigo> - <Descricao>" of the workstation of the position's first sequence; empty when none.
QString RetornaProximoPosto(DBFunc& db, qint32 Auto);
// The Bruta of the position's parent; empty for a root or a missing position.
QString RetornaDesenhoPai(DBFunc& db, qint32 Auto);
qint32 ContaPosicoesIrmas(DBFunc& db, qint32 NrServ, qint32 Pai);
// The child positions as a row of cells under "Itens:".
void ImprimeItensPosicao(ObjetoImpressora& imp, DBFunc& db, qint32 Auto);

// The material codes are the same: equal numbers, or the same text.
bool MesmoMaterial(const QVariant& MP, const QVariant& MPPadrao);
// The description without the abbreviation at its end; error 5 when it is shorter.
QString DescricaoSemAbreviacao(const QString& Descricao, const QString& DescAbrev);
// Minutes as the sheets print them: "012:30" for 12.5, "1234:15" for 1234.25.
QString MinutosSegundos(double minutos);

} // namespace ModuloImpressao
