// The position header block of the default sheet: customer, dates, drawings, place in the tree,
// material and sheet, order numbers, weight, observation, quantity, material line, the child
// cells and, for orders kept without scheduling, the position barcode.
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "formkit/ObjetoImpressora.h"
#include "scheduling/folhas/IOrdemServico.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "sheets/ModuloProjeto.h"

namespace {

// Database Nulls and fields that are absent print as an empty text, so a label can stand with
// nothing after it.
QString TextoCab(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::CStr(v);
}

// A flag is on for every number other than zero, so 1 and -1 both count as on; a value that is not
// numeric counts as off.
bool Ligado(const QVariant& v)
{
    return RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

// Used for sheet dimensions: Null, a text that is no number and 0 all mean that the dimension was
// not given.
bool NuloOuZero(const QVariant& v)
{
    return v.isNull() || !v.isValid() || !RuntimeVB::IsNumeric(v) || RuntimeVB::CDbl(v) == 0;
}

// A missing date prints as blank instead of going through the date format.
QString DataCab(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::Format(v, QStringLiteral("dd/mm/yyyy"));
}

} // namespace

// Two material codes are the same when both are numbers of equal value, or the same text.
bool ModuloImpressao::MesmoMaterial(const QVariant& MP, const QVariant& MPPadrao)
{
    // The numeric test comes first so that "0100" and "100" match, which a comparison of texts
    // would miss.
    if (RuntimeVB::IsNumeric(MP) && RuntimeVB::IsNumeric(MPPadrao))
        return RuntimeVB::CDbl(MP) == RuntimeVB::CDbl(MPPadrao);
    // Codes with letters are compared without regard to case or surrounding blanks; two empty
    // codes also match.
    return TextoCab(MP).trimmed().compare(TextoCab(MPPadrao).trimmed(), Qt::CaseInsensitive) == 0;
}

// The material description without the abbreviation at its end (a sheet's size); a description
// shorter than the abbreviation cannot be cut (error 5, as the old runtime's Left).
QString ModuloImpressao::DescricaoSemAbreviacao(const QString& Descricao, const QString& DescAbrev)
{
    // Only the lengths are used; the end is not compared with the abbreviation. "Chapa 3mm
    // 1200x3000" has 19 characters and "1200x3000" has 9, so the first 10 remain, "Chapa 3mm "
    // with its blank.
    const int n = Descricao.size() - DescAbrev.size();
    if (n < 0)
        throw ErroSistema(5, QStringLiteral("Argumento ou chamada de procedimento inválida."));
    return Descricao.left(n);
}

// Prints from top to bottom with the shared text cursor, so the order of the calls is the layout.
// ImprimeSemQuebra leaves the line open for a Tab or a value in another weight, and Imprime closes
// it; adding or removing an Imprime moves everything below except the picture, which has a fixed
// place. Bold is switched by hand and must be off again at the end of each block that does not
// pass it on.
void IOrdemServico::CabRelPos(const Recordset& rsPos, bool SemProgramacao)
{
    ObjetoImpressora& imp = Impressora();
    auto campo = [&rsPos](const char* nome) { return rsPos.Value(QString::fromLatin1(nome)); };
    const qint32 autoPos = RuntimeVB::CLng(campo("Auto"));
    const qint32 nrServ = RuntimeVB::CLng(campo("NrServ"));
    // A position without a parent is treated as having parent 0, and LinhaPai is asked with that
    // value.
    const qint32 pai = RuntimeVB::IsNumeric(campo("Pai")) ? RuntimeVB::CLng(campo("Pai")) : 0;

    // The row is read by index, in the order listed at LinhaOrdem: 6 is the rnc flag, 8 the
    // customer's name, 11 the count of positions, 14 the icon flag. A column inserted in the
    // middle there shifts the numbers used here. It is held by value, so it stays valid after a
    // hook has made the kept readings be forgotten.
    const QVector<QVariant> o = LinhaOrdem(nrServ);
    const bool rnc = Ligado(o.at(6));

    const QVariant mp = campo("MP");
    const auto mat = LinhasMaterial(TextoCab(mp));
    const bool temMaterial = !mat.isEmpty();
    const QVariant formato = temMaterial ? mat.at(0).at(2) : QVariant();
    const bool formatoNumero = RuntimeVB::IsNumeric(formato);
    // -1 stands for an unknown format. It differs from 0 and 2, so an unregistered material or a
    // format that is not a number never counts as a sheet.
    const int fmt = formatoNumero ? RuntimeVB::CLng(formato) : -1;
    const bool chapa = fmt == 0 || fmt == 2;

    // 1. Customer.
    imp.ImprimeSemQuebra(QStringLiteral("Cliente......: "));
    imp.DefineFontBold(true);
    imp.Imprime(TextoCab(o.at(8)));
    imp.DefineFontBold(false);
    // 2. Dates; bold from here to the end of the final drawing.
    if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("OcultarDtEntregaImpOS"), QStringLiteral("0")))) {
        imp.Imprime(QStringLiteral("Data O.S.....: ") + DataCab(o.at(0)));
        imp.DefineFontBold(true);
    } else {
        // The label and its value differ in weight, so they are separate calls on one open line.
        // This branch must end with bold on, like the one above, because the final drawing relies
        // on it.
        imp.ImprimeSemQuebra(QStringLiteral("Data O.S.....: ") + DataCab(o.at(0)));
        imp.ImprimeSemQuebra(QStringLiteral("   Data Entrega: "));
        imp.DefineFontBold(true);
        imp.Imprime(DataCab(o.at(1)));
    }
    // 3. Final drawing.
    ImprimeTextoQuebrado(QStringLiteral("Desenho Final: ") + TextoCab(o.at(2)) + QStringLiteral(" [ ")
                             + TextoCab(o.at(3)) + QStringLiteral(" ] - ") + TextoCab(o.at(10)),
                         imp.CurrentX, 11000);
    imp.DefineFontBold(false);
    // 4.
    imp.Imprime();
    imp.DefineFontBold(true);
    imp.Imprime(QString(32, QLatin1Char(' ')) + QStringLiteral("SEQUÊNCIA DE OPERAÇÕES"));
    imp.DefineFontBold(false);
    imp.Imprime();
    // 5. to 7. Drawings and the place in the tree.
    const DadosPai dadosPai = LinhaPai(nrServ, pai);
    // A reference into dadosPai, which has to live as long as this name is used.
    const QString& desenhoPai = dadosPai.desenhoPai;
    // Without a parent drawing the label is left out too; the Tab that follows still brings
    // "Pos.:" to its usual column.
    if (!desenhoPai.isEmpty())
        imp.ImprimeSemQuebra(QStringLiteral("Desenho Pai..: ") + desenhoPai);
    imp.DefineFontBold(true);
    imp.Tab(38);
    // Position over the order's total, such as "Pos.: 3/12"; an unknown total prints as 0.
    imp.Imprime(QStringLiteral("Pos.: ") + TextoCab(campo("acabada")) + QLatin1Char('/')
                + QString::number(RuntimeVB::CLng(o.at(11).isNull() ? QVariant(0) : o.at(11))));
    const QString revisao = TextoCab(campo("Revisao"));
    imp.ImprimeSemQuebra(QStringLiteral("Desenho......: ") + TextoCab(campo("Bruta"))
                         + (revisao.isEmpty() ? QString() : QStringLiteral(" [ ") + revisao + QStringLiteral(" ]")));
    imp.Tab(38);
    imp.ImprimeSemQuebra(QStringLiteral("Hierarquia: ") + TextoCab(campo("Hierarquia")) + QLatin1Char('/')
                         + QString::number(dadosPai.irmas));
    imp.DefineFontBold(false);
    // 8. Sheet dimensions.
    const QString dimensao = QStringLiteral("#") + TextoCab(campo("Espessura")) + QLatin1Char('X')
        + TextoCab(campo("ChapaW")) + QLatin1Char('X') + TextoCab(campo("ChapaH"));
    // The width decides whether the dimensions are shown at all. With thickness 3, width 1200 and
    // height 3000 the text is "#3X1200X3000"; a Null height would leave "#3X1200X".
    const bool temChapaW = !campo("ChapaW").isNull();
    if (temMaterial) {
        // With this setting the label is printed for each registered material, even when its value
        // is blank. Without it only format 0 with a known width prints, as the bare dimensions
        // without a label.
        if (m_ctx.IntegradoQuarlenII) {
            imp.Tab(56);
            if (chapa)
                imp.ImprimeSemQuebra(QStringLiteral("Dim. CH.: ") + (temChapaW ? dimensao : QString()));
            else
                imp.ImprimeSemQuebra(QStringLiteral("Perf. Comp.: ")
                                     + (campo("Comprimento").isNull() ? QString() : TextoCab(campo("Comprimento"))));
        } else if (fmt == 0 && temChapaW)
            imp.ImprimeSemQuebra(dimensao);
    }
    // Ends the line opened by the drawing, whether or not dimensions were added to it.
    imp.Imprime();
    // 9. Quote and sheet quantity.
    imp.ImprimeSemQuebra(QStringLiteral("Nr. Orçamento: ") + TextoCab(o.at(4)));
    if (temMaterial) {
        imp.Tab(56);
        imp.ImprimeSemQuebra(chapa ? QStringLiteral("Qtd. CH.: ") : QStringLiteral("Qtd. Perf.: "));
    }
    if (!campo("QuantChapa").isNull())
        imp.ImprimeSemQuebra(TextoCab(campo("QuantChapa")).trimmed());
    imp.Imprime();
    // 10. Order.
    QString pedido = QStringLiteral("Pedido.......: ") + TextoCab(o.at(5));
    // The customer order text of the header row is the fallback: it is replaced only when an item
    // is linked to this order. With several linked items the lowest order number, then the lowest
    // item, is shown, as in "4512 - Item: 3".
    if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("NrPedIntOS"), QStringLiteral("0")))) {
        const auto item = m_db.ConsultaLinhas(
            QStringLiteral("SELECT nrped, item FROM cadpeditem WHERE nrserv = ? ORDER BY nrped, item LIMIT 1"),
            {nrServ});
        if (!item.isEmpty())
            pedido = QStringLiteral("Pedido.......: ") + TextoCab(item.at(0).at(0)) + QStringLiteral(" - Item: ")
                + TextoCab(item.at(0).at(1));
    }
    imp.ImprimeSemQuebra(pedido);
    // Either branch ends the line; the notice appears only when the field is exactly 1.
    if (RuntimeVB::IsNumeric(campo("Retalho")) && RuntimeVB::CDbl(campo("Retalho")) == 1) {
        imp.Tab(56);
        imp.Imprime(QStringLiteral("Retalho : Usar Retalho"));
    } else
        imp.Imprime();
    // 11. Origin of a rework order.
    if (rnc) {
        // Several requests may point to the same rework order; the one with the lowest auto is
        // taken, so the result does not vary between prints. A query that fails raises an error
        // here and stops the sheet.
        const QVariant origem = m_db.ConsultaValor(QStringLiteral("SELECT s.nrserv FROM cadsolrnc r "
                                                                  "JOIN cadseq s ON s.auto = r.programa "
                                                                  "WHERE r.situacao = 2 AND r.nrservrnc = ? "
                                                                  "ORDER BY r.auto LIMIT 1"),
                                                   {nrServ})
                                    .ValorOuLanca();
        imp.ImprimeSemQuebra(QStringLiteral("RNC (Origem) : ") + TextoCab(origem));
    }
    // 12. Weight.
    const QVariant valor = campo("Valor");
    // Valor is the weight of one unit: 12 pieces at 2.5 print 30 with three decimals. A quantity
    // that is not numeric counts as 0, while a missing or zero unit weight suppresses the text.
    if (RuntimeVB::IsNumeric(valor) && RuntimeVB::CDbl(valor) > 0) {
        const double quant = RuntimeVB::IsNumeric(campo("Quant")) ? RuntimeVB::CDbl(campo("Quant")) : 0;
        imp.Tab(56);
        imp.Imprime(QStringLiteral("Peso MP(KG): ")
                    + RuntimeVB::Format(quant * RuntimeVB::CDbl(valor), QStringLiteral("#,###0.000")));
    }
    // 13. The drawing's picture; the cursor stays.
    // (not looked up when the customer has no icon at all)
    const bool semIcones = !o.at(14).isNull() && !RuntimeVB::CBool(o.at(14));
    // Only a known "no" skips the lookup. Null means the answer is unknown, and then the picture
    // is searched for as usual.
    const QImage figura = semIcones
        ? QImage()
        : ModuloProjeto::CarregaIconePicture(m_ctx, RuntimeVB::IsNumeric(o.at(9)) ? RuntimeVB::CLng(o.at(9)) : 0,
                                             TextoCab(campo("Bruta")), revisao, 1500);
    if (!figura.isNull())
        imp.PaintPicture(figura, 9500, 3000, 1500, 1500);
    // 14. to 16.
    imp.ImprimeSemQuebra(QStringLiteral("Observação...: "));
    ImprimeTextoQuebrado(TextoCab(campo("Observacao")), imp.CurrentX, 9000);
    imp.Imprime(QStringLiteral("Peça.........: ") + TextoCab(campo("Descricao")));
    imp.DefineFontBold(true);
    imp.Imprime(QStringLiteral("Quant........: ") + TextoCab(campo("Quant")) + QStringLiteral("  ")
                + TextoCab(campo("Unidade")));
    imp.DefineFontBold(false);
    // 17. The material line.
    bool negrito = false;
    imp.ImprimeSemQuebra(QStringLiteral("Matéria Prima: "));
    // Material draws nothing: it returns the text and sets negrito, so it has to run before the
    // weight of the font is chosen. The pointer leads into mat, which outlives the call.
    const QString texto = Material(rsPos, temMaterial ? &mat.at(0) : nullptr, formatoNumero ? fmt : -1, negrito);
    imp.DefineFontBold(negrito);
    imp.Imprime(texto);
    imp.DefineFontBold(false);
    // 18. to 20.
    imp.Imprime(QStringLiteral("Espessura....: ") + TextoCab(campo("Espessura")).trimmed());
    // This can run a user hook, so it keeps its place between the thickness and the child cells;
    // whatever the hook draws lands at the cursor there.
    ImprimeListaMateriais(autoPos);
    ModuloImpressao::ImprimeItensPosicao(imp, m_db, autoPos);
    // 21. Orders without scheduling: the position barcode instead of the operations table.
    if (SemProgramacao) {
        imp.Imprime(QStringLiteral("Posição"));
        imp.Imprime();
        // Kept because drawing the bars may move the cursor; the returned text below must start at
        // the same X as before.
        const double x = imp.CurrentX;
        // The data is the prefix "99" followed by the padded Auto, so position 812 gives twelve
        // characters. A reader of these labels has to expect that prefix.
        const QString devolvido = DesenhaBarras(QStringLiteral("99") + DezDigitos(autoPos), imp.CurrentX + 4200,
                                                imp.CurrentY + 140, 3000, 400);
        imp.CurrentX = x;
        imp.Imprime(devolvido);
        imp.Imprime();
        if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("ApontEsp"), QStringLiteral("0")))) {
            // The order's observation is printed in 24 points. The earlier size is put back before
            // the last blank line, so that line already has the normal height.
            const double tamanho = imp.FontSize();
            imp.DefineFontSize(24);
            imp.Imprime();
            ImprimeTextoQuebrado(TextoCab(o.at(7)), 200, 11000);
            imp.Imprime();
            imp.DefineFontSize(tamanho);
            imp.Imprime();
        }
    }
}

// Builds "code - description" and, if it applies, the note about the customer's supply. mat may be
// null when the material is not registered, and then only the note can appear. negrito is set to
// true but never cleared, so the caller must start it as false.
QString IOrdemServico::Material(const Recordset& rsPos, const QVector<QVariant>* mat, int formato, bool& negrito)
{
    QString texto;
    if (mat) {
        const QVariant mp = rsPos.Value(QStringLiteral("MP"));
        const QString descricao = TextoCab(mat->at(0));
        QString base;
        // The default material normally prints its code without a description; MostraMPPadrao
        // brings the full one back. Any other material goes through the choice of full or
        // shortened description.
        if (!ModuloImpressao::MesmoMaterial(mp,
                                            LeParametroTez(m_ctx, QStringLiteral("MPPadrao"), QStringLiteral("100")))) {
            const int empresa = RuntimeVB::IsNumeric(LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")))
                ? RuntimeVB::CLng(LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")))
                : 0;
            // The full description is forced by the parameter or by either of two company numbers;
            // otherwise it may be shortened below.
            const bool completa = RuntimeVB::CBool(
                                      LeParametroTez(m_ctx, QStringLiteral("DesMPOS"), QStringLiteral("0")))
                || empresa == 27 || empresa == 42;
            // Only format 0 is shortened, and only when both sheet dimensions are filled in. If
            // height or width is missing, the size at the end of the description is the only one
            // on the line, so it stays.
            if (!completa && formato == 0) {
                if (NuloOuZero(rsPos.Value(QStringLiteral("ChapaH")))
                    || NuloOuZero(rsPos.Value(QStringLiteral("ChapaW"))))
                    base = descricao;
                else
                    base = ModuloImpressao::DescricaoSemAbreviacao(descricao, TextoCab(mat->at(1)));
            } else
                base = descricao;
        } else if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("MostraMPPadrao"), QStringLiteral("0"))))
            base = descricao;
        texto = TextoCab(mp) + QStringLiteral(" - ") + base;
    }
    // Null is turned into 0 before the conversion to a boolean, so an unset field means that the
    // material is not the customer's.
    if (RuntimeVB::CBool(rsPos.Value(QStringLiteral("MPForCliente")).isNull()
                             ? QVariant(0)
                             : rsPos.Value(QStringLiteral("MPForCliente")))) {
        negrito = true;
        texto += QStringLiteral(" [ Fornecida pelo Cliente ]");
    }
    return texto;
}
