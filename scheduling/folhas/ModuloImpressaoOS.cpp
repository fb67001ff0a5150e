/*
 * Prints a list of positions, through a report template or through a sheet layout object, and then
 * records in the database that the positions and their orders were printed. Control enters at
 * ImprimirPosicoes, which settles the printer, prints the measurement report on request and
 * chooses the output; either output is followed by GravaPosicaoImpressa, which stamps the
 * positions and passes each distinct order to MarcaOSImpressa. The stamping has to stay after the
 * printing, so that a cancelled or failed run leaves the rows unmarked. The remaining functions
 * are lookups that answer one question about an order or position, a search among workstation
 * groups, and drawing routines that work at the cursor of the printer they receive.
 */
#include "scheduling/folhas/ModuloImpressaoOS.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/sistema/FrmImp.h"
#include "scheduling/folhas/IOrdemServico.h"
#include "scheduling/folhas/OSPlasticos.h"

#include <QSet>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// A template named by a user script is looked up only inside the templates folder: a bare name,
// without separators or "..".
bool NomeModeloAceito(const QString& nome)
{
    // A blank name is refused as well, and so is a colon, which would allow a drive prefix such as
    // "C:modelo".
    return !nome.trimmed().isEmpty() && !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'))
        && !nome.contains(QLatin1String("..")) && !nome.contains(QLatin1Char(':'));
}

// Gives the inside of an SQL IN list, such as 812,813. An empty list would leave "IN ()", which is
// invalid SQL, so the caller has to rule that out first.
QString ListaInteiros(DBFunc& db, const ListaPosicoes& lista)
{
    QStringList s;
    for (const auto& p : lista)
        s << db.LiteralInteiro(p->Auto);
    return s.join(QLatin1Char(','));
}

// The words stored in the change log for the two values of a flag.
QString TextoBooleano(bool v)
{
    return v ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
}

} // namespace

namespace ModuloImpressao {

// Medicao adds the measurement report before the sheets, and SomenteMedicao stops after it;
// SomenteMedicao without Medicao therefore prints nothing. A run that stops there, or at the
// printer choice, stamps no position.
void ImprimirPosicoes(ContextoSistema& ctx, const ListaPosicoes& Lista, ControleCodigoBarras* CodBarra, bool Medicao,
                      bool SomenteMedicao)
{
    // Declared outside the try so that the handler can still end it.
    std::optional<Ampulheta> ampulheta;
    ImpressoraScriptsCanvas& canvas = ImpressoraDosScripts(ctx);
    try {
        const bool crystal = RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("ImpOSCrystal"), QStringLiteral("0")));
        // The chosen printer is the program's for this run only.
        std::optional<ClsEscolheImpressora> escolha;
        // The report output does not ask for a printer here. escolha is declared before this block
        // because it must last until the sheets are drawn; inside the block it would be destroyed
        // at the closing brace.
        if (!crystal) {
            escolha.emplace(ctx);
            if (!escolha->EscolheImpressora(QStringLiteral("Escolha de impressora (Imprimindo Posições)")))
                return;
        }
        // Started only once the printer dialog has been answered, so the hourglass does not cover
        // the wait for the user.
        ampulheta.emplace();
        if (Medicao)
            ImprimeRelDimensionais(ctx, Lista);
        if (SomenteMedicao)
            return;
        if (crystal) {
            const QString texto = TextoListaPosicoes(Lista);
            std::unique_ptr<RelatorioScripts> rpt = NovoRelatorio(ctx);
            rpt->AdicionaParametro(ctx.NomeUsuario);
            ClsCampo filtro;
            filtro.Descricao = QStringLiteral("OrdemServico");
            filtro.Campo = texto;
            filtro.Visivel = true;
            // The hook may put another template name in Descricao or cancel the run by clearing
            // Visivel. Those two are read back; the selection below uses texto, so a change to
            // Campo does not alter which positions are printed.
            ExecutaGancho(ctx, nullptr, IOrdemServico::kGancho2099, {{"Filtro", &filtro}, {"RPT", rpt->Objeto()}});
            if (!filtro.Visivel)
                return;
            if (!NomeModeloAceito(filtro.Descricao))
                throw ErroSistema(5, QStringLiteral("Nome de relatório inválido: \"%1\".").arg(filtro.Descricao));
            // For positions 812 and 813 the selection reads {CadPos.Auto} in [812,813].
            rpt->Visualiza(filtro.Descricao, QStringLiteral("{CadPos.Auto} in [") + texto + QLatin1Char(']'), QString(),
                           true, false, true);
            // Done before hook 2101, so a script there already finds the positions stamped.
            GravaPosicaoImpressa(ctx, Lista);
            auto colecao = std::make_shared<ColecaoVB>();
            colecao->Adiciona(texto);
            ExecutaGancho(ctx, nullptr, IOrdemServico::kGancho2101, {{"Filtro", colecao}});
            return;
        }
        std::unique_ptr<IOrdemServico> layout;
        // The production type picks the layout class; from here on both are used through the same
        // contract. The layout borrows the list and the barcode control, and both outlive it
        // because it is destroyed at the end of this block.
        if (ctx.TipoProducaoAtiva == 1)
            layout = std::make_unique<OSPlasticos>(ctx, canvas);
        else
            layout = std::make_unique<IOrdemServico>(ctx, canvas);
        layout->setCodBarra(CodBarra);
        layout->setLista(&Lista);
        layout->ImprimirPosicoes();
        GravaPosicaoImpressa(ctx, Lista);
    } catch (...) {
        // What reached the printer stays printed.
        canvas.Fim();
        // The hourglass ends before the error is handled, so that it is not still showing during a
        // message.
        ampulheta.reset();
        TrataErro(ctx, std::current_exception(), QStringLiteral("ImprimirPosicoes"));
    }
}

// Stamps all listed positions with one UPDATE and then marks each order they belong to once, even
// when several positions share it. Duplicates in the list do no harm, as IN matches a row once.
void GravaPosicaoImpressa(ContextoSistema& ctx, const ListaPosicoes& Lista)
{
    try {
        if (Lista.empty())
            return;
        DBFunc& db = *ctx.DBPrincipal;
        const QString lista = ListaInteiros(db, Lista);
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET impressaem = getdate() WHERE auto IN (") + lista
                                + QLatin1Char(')'),
                            {}, false)
            .ValorOuLanca();
        const auto ordens = db.ConsultaArray(QStringLiteral("SELECT DISTINCT nrserv FROM cadpos WHERE auto IN (")
                                                 + lista + QStringLiteral(") AND nrserv IS NOT NULL ORDER BY nrserv"),
                                             {}, false)
                                .ValorOuLanca();
        // ConsultaArray is indexed by column first, so at(0) holds the nrserv values of all rows.
        // The outer test covers a result without columns.
        if (!ordens.isEmpty())
            for (const QVariant& nr : ordens.at(0))
                MarcaOSImpressa(ctx, RuntimeVB::CLng(nr));
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("GravaPosicaoImpressa"));
    }
}

// Turns on the printed flag of an order and writes the change to the log: a head entry from
// GravaLogAlteracao, then one row for the field with the value before and after.
void MarcaOSImpressa(ContextoSistema& ctx, qint32 NrServ)
{
    try {
        DBFunc& db = *ctx.DBPrincipal;
        // The flag as it was and the order marked, in one statement (the read sees the row as it
        // was before the update).
        const QVariant atual = db.ConsultaValor(
                                     QStringLiteral("WITH antes AS (SELECT imprimida FROM cados WHERE nrserv = ?), "
                                                    "marca AS (UPDATE cados SET imprimida = 1 "
                                                    "WHERE nrserv = ? AND coalesce(imprimida, 0) = 0) "
                                                    "SELECT imprimida FROM antes"),
                                     {NrServ, NrServ}, false)
                                   .ValorOuLanca();
        // An order whose flag is Null, or that was not found, counts as not printed before.
        const bool antes = RuntimeVB::IsNumeric(atual) && RuntimeVB::CDbl(atual) != 0;
        // The returned number links the detail row to this head entry, so the head has to be
        // written first.
        const qint32 codigo = GravaLogAlteracao(ctx, QStringLiteral("FrmOS"), QString::number(NrServ));
        db.ExecutaInstrucao(
              QStringLiteral("INSERT INTO cadaltdad (codalt, campo, valant, valpos) VALUES (?, ?, ?, ?)"),
              {codigo, QStringLiteral("Imprimida"), TextoBooleano(antes).left(15), TextoBooleano(true).left(15)}, false)
            .ValorOuLanca();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString());
    }
}

// The report names its position table CadPos_1, so the selection must use that alias and not the
// CadPos of the order report.
void ImprimeRelDimensionais(ContextoSistema& ctx, const ListaPosicoes& Lista)
{
    std::unique_ptr<RelatorioScripts> rpt = NovoRelatorio(ctx);
    rpt->Visualiza(QStringLiteral("Rel_Dimensionais"),
                   QStringLiteral("{CadPos_1.Auto} in [") + TextoListaPosicoes(Lista) + QLatin1Char(']'), QString(),
                   true, false, true);
}

qint32 ContaPosicoesOS(DBFunc& db, qint32 NrServ)
{
    return RuntimeVB::CLng(
        db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpos WHERE nrserv = ?"), {NrServ}).ValorOuLanca());
}

// Returns the highest posicao of the order, or 0 when it has no numbered position. NULLS LAST
// matters: a descending sort in PostgreSQL puts Nulls first, and one unnumbered position would
// otherwise hide the real maximum.
qint32 UltimaPosicaoOS(DBFunc& db, qint32 NrServ)
{
    const QVariant v = db.ConsultaValor(QStringLiteral("SELECT posicao FROM cadpos WHERE nrserv = ? "
                                                       "ORDER BY posicao DESC NULLS LAST LIMIT 1"),
                                        {NrServ})
                           .ValorOuLanca();
    return RuntimeVB::IsNumeric(v) ? RuntimeVB::CLng(v) : 0;
}

// Draws a measurement form: title, order data, an empty table down to near the foot of the page
// and the lines for the final inspection. ForeColor is put back, but the font, its size and
// DrawWidth remain as set here, so a caller that draws on must choose its own.
void ImprimeProtocoloMedicao(ObjetoImpressora& imp, const QString& Cliente, const QString& NrServ,
                             const QString& Desenho, const QString& Posicao)
{
    imp.ScaleLeft = 0;
    imp.ScaleTop = 0;
    const double largura = imp.ScaleWidth();
    const double altura = imp.ScaleHeight();
    imp.DefineFontName(QStringLiteral("Times New Roman"));
    imp.DefineFontSize(16);
    imp.DefineFontBold(true);
    const QString titulo = QStringLiteral("PROTOCOLO DE MEDIÇÃO");
    imp.CurrentY = 0;
    // The width of the title depends on the font, so the font is set before this is calculated.
    imp.CurrentX = (largura - imp.TextWidth(titulo)) / 2;
    imp.Imprime(titulo);
    imp.DefineFontSize(12);
    imp.DefineFontBold(false);
    imp.DrawWidth = 2;
    imp.Imprime();
    imp.ImprimeSemQuebra(QStringLiteral("Cliente: ") + Cliente);
    imp.CurrentX = largura - 3000;
    imp.Imprime(QStringLiteral("O.S.: ") + NrServ);
    imp.Imprime();
    imp.ImprimeSemQuebra(QStringLiteral("Desenho: ") + Desenho);
    imp.CurrentX = largura - 3000;
    imp.Imprime(QStringLiteral("Posição: ") + Posicao);
    imp.Imprime();
    const double topo = imp.CurrentY;
    // Each X serves twice, as the start of a column title and as the place of its vertical line,
    // so moving a column takes one change.
    const std::pair<double, const char*> colunas[] = {
        {0, "Cota"},     {750, "Peça1"},        {1500, "Responsável"}, {2750, "Peça2"},     {3500, "Responsável"},
        {4750, "Peça3"}, {5500, "Responsável"}, {6750, "Quant"},       {7500, "Observação"}};
    for (const auto& [x, texto] : colunas) {
        imp.CurrentX = x;
        imp.CurrentY = topo;
        imp.ImprimeSemQuebra(QString::fromUtf8(texto));
    }
    const QColor cor = imp.ForeColor;
    imp.ForeColor = Qt::black;
    double ultima = topo;
    // Rules every 250 units, leaving 2500 free at the foot. With topo 2100 and a height of 16000
    // the limit is 13500: the last rule falls at 13350, since 13600 would pass it. ultima keeps
    // that value so the vertical lines end exactly on the last rule.
    for (double y = topo; y <= altura - 2500; y += 250) {
        imp.Linha(0, y, largura - 1000, y);
        ultima = y;
    }
    for (const auto& c : colunas)
        imp.Linha(c.first, topo, c.first, ultima);
    // The right border belongs to no column, so it is drawn apart.
    imp.Linha(largura - 1000, topo, largura - 1000, ultima);
    imp.ForeColor = cor;
    imp.CurrentX = 0;
    imp.CurrentY = ultima;
    imp.DefineFontSize(10);
    imp.Imprime();
    imp.Imprime(QStringLiteral("Responsável pela Inspeção Final:"));
    imp.DefineFontSize(9);
    imp.Imprime();
    imp.Imprime(QStringLiteral("Aprovado"));
    imp.Imprime(QStringLiteral("Rejeitado"));
}

// Looks for an active group with the same two keys and the same workstations as the rows of
// Postos, in whatever order. The first match wins; without one, Indice is left as it was.
bool ProcuraGrupoPostos(const Recordset& Postos, const QVector<GrupoPostos>& Grupos, int& Indice, qint16 Chave1,
                        qint16 Chave2)
{
    QSet<qint32> codigos;
    const int linhas = Postos.RecordCount();
    const int coluna = Postos.IndiceCampo(QStringLiteral("Codigo"));
    for (const auto& l : Postos.Linhas())
        if (coluna >= 0 && RuntimeVB::IsNumeric(l.at(coluna)))
            codigos.insert(RuntimeVB::CLng(l.at(coluna)));
    for (int i = 0; i < Grupos.size(); ++i) {
        const GrupoPostos& g = Grupos.at(i);
        // The sizes are compared first because the test below only checks that the group's codes
        // are among the rows. For rows 5, 8 and 12, the group 5, 8 would pass that test but is
        // dropped here, while 12, 5, 8 matches.
        if (!g.Ativo || g.Postos.size() != linhas || g.Chave1 != Chave1 || g.Chave2 != Chave2)
            continue;
        if (std::all_of(g.Postos.cbegin(), g.Postos.cend(), [&](qint32 c) { return codigos.contains(c); })) {
            Indice = i;
            return true;
        }
    }
    return false;
}

// Takes the first operation of the position by sequence and returns its workstation as "code -
// description". Operations whose workstation is not registered fall out through the join; with
// none left the text is empty.
QString RetornaProximoPosto(DBFunc& db, qint32 Auto)
{
    const auto l = db.ConsultaLinhas(QStringLiteral("SELECT p.codigo, p.descricao FROM cadseq s "
                                                    "JOIN cadposto p ON p.codigo = s.posto WHERE s.posicao = ? "
                                                    "ORDER BY s.sequencia, s.auto LIMIT 1"),
                                     {Auto});
    if (l.isEmpty())
        return QString();
    return l.at(0).at(0).toString() + QStringLiteral(" - ") + l.at(0).at(1).toString();
}

// A parent of Null or 0 marks a position at the top of the tree; it yields no row and so an empty
// text.
QString RetornaDesenhoPai(DBFunc& db, qint32 Auto)
{
    const QVariant v = db.ConsultaValor(QStringLiteral("SELECT pai.bruta FROM cadpos p "
                                                       "JOIN cadpos pai ON pai.auto = p.pai "
                                                       "WHERE p.auto = ? AND coalesce(p.pai, 0) <> 0"),
                                        {Auto})
                           .ValorOuLanca();
    return v.isNull() ? QString() : v.toString();
}

// The position itself is included in the count. With Pai 0 it counts the top positions of the
// order, whether their parent is stored as 0 or as Null.
qint32 ContaPosicoesIrmas(DBFunc& db, qint32 NrServ, qint32 Pai)
{
    return RuntimeVB::CLng(
        db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpos WHERE nrserv = ? AND coalesce(pai, 0) = ?"),
                         {NrServ, Pai})
            .ValorOuLanca());
}

// Draws one bordered cell for each direct child of the position, from left to right and then in
// further rows. A position without children prints nothing, not even the heading.
void ImprimeItensPosicao(ObjetoImpressora& imp, DBFunc& db, qint32 Auto)
{
    const auto filhos = db.ConsultaArray(QStringLiteral("SELECT hierarquia FROM cadpos WHERE pai = ? "
                                                        "ORDER BY hierarquia, auto"),
                                         {Auto})
                            .ValorOuLanca();
    if (filhos.isEmpty() || filhos.at(0).isEmpty())
        return;
    const QVector<QVariant>& caminhos = filhos.at(0);
    imp.CurrentX = 0;
    imp.Imprime(QStringLiteral("Itens:"));
    double x = 0, y = imp.CurrentY;
    const QString medida = QStringLiteral(" ") + QString::number(caminhos.at(0).toString().size());
    const double largura = 2 * imp.TextWidth(medida), altura = 2 * imp.TextHeight(medida);
    for (const QVariant& c : caminhos) {
        const QString caminho = c.toString();
        // Only the last step of the path is shown: "1.2.3" becomes "3", and a path without a dot
        // is shown whole.
        const int ponto = caminho.lastIndexOf(QLatin1Char('.'));
        const QString rotulo = ponto < 0 ? caminho : caminho.mid(ponto + 1);
        const QColor cor = imp.ForeColor;
        imp.ForeColor = Qt::white;
        // The white fill comes before the black border, which it would otherwise cover. The
        // earlier colour is back before the label is printed.
        imp.Caixa(x, y, x + largura, y + altura, true);
        imp.ForeColor = Qt::black;
        imp.Caixa(x, y, x + largura, y + altura, false);
        imp.ForeColor = cor;
        // Imprime moves the cursor to the next line, so each cell sets both coordinates again from
        // x and y.
        imp.CurrentX = x + largura / 4;
        imp.CurrentY = y + altura / 4;
        imp.Imprime(rotulo);
        x += largura;
        // A new row starts when fewer than two cell widths remain. With cells of 400 on a width of
        // 11000 the limit is 10200: after 26 cells x is 10400, and the 27th goes to the next row.
        if (x > imp.ScaleWidth() - 2 * largura) {
            x = 0;
            y += altura;
        }
    }
}

} // namespace ModuloImpressao
