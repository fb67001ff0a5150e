// "&Imprimir" without the template: the production-control sheet of the order shown, drawn in
// twips on the program's printer (the scripts' canvas, so tests can give a PDF or a recording).
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/sistema/FrmImp.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// What the sheet prints besides the form's controls, read once per print.
struct FrmPedIntII::DadosImpressao {
    // Stays false when the company box holds no numeric code or cademp has no such row; Cabecalho
    // then draws nothing at all.
    bool empresaAchada = false;
    QString empNom, empFan;
    // Follows the path column being filled, not the file being there: with a path whose file is
    // gone, logo stays a null image but Cabecalho still takes the layout that prints the order
    // number.
    bool comLogo = false;
    QImage logo;
    QImage marcador; // null unless the customer is special and the picture exists
    int instalacao = 0;
    // Decimals of the "Total Final" amount only; the unit and total of each line are formatted
    // with two.
    int casasSaida = 2;
};

namespace {

// Tested after a line is printed and only when another one follows, so the last line never opens a
// page by itself.
constexpr double kQuebraLinhas = 15000;   // a new page after a line that reached this Y
constexpr double kInicioBloco = 12500;    // the closing block's Y when the lines end above it
constexpr double kLimiteBloco = 14500;    // lines ending at or below this: total on the next page
// Lies below the logo area, which ends at Y 1000 (100 + 900).
constexpr double kTopoContinuacao = 1250; // the first Y of a continuation page

// The approval box's form-control text of installation 42 (document code, revision, approval).
const QString kChaveControle = QStringLiteral("PedidoInternoControleFormulario");
const QString kControlePadrao = QStringLiteral("FPI-01 - Rev. 00 - Aprovado em 01/03/2010");

// Reads a flag kept as text or number: "1" and "-1" are on, while "0" and anything that is not
// numeric are off, so a missing value never reaches CDbl.
bool Ativo(const QVariant& v)
{
    return RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

// At (x, y) without moving to the next line.
void Em(ObjetoImpressora& imp, double x, double y, const QString& texto)
{
    // The cursor stays on the line after the text, so several calls with the same y build one row;
    // the caller ends the row with Imprime().
    imp.CurrentX = x;
    imp.CurrentY = y;
    imp.ImprimeSemQuebra(texto);
}

// Right-aligned to X `direita` on the line at y.
void ADireita(ObjetoImpressora& imp, double direita, double y, const QString& texto)
{
    // The width is measured in the font set at that moment, so set size and bold first. A text 400
    // twips wide with direita 2700 starts at X 2300; a wider one grows to the left.
    Em(imp, direita - imp.TextWidth(texto), y, texto);
}

// The next line, `espaco` twips below the cursor's line, at X 100.
void Linha(ObjetoImpressora& imp, double espaco, const QString& texto)
{
    // The gap comes on top of the line feed that the previous Imprime made, so successive calls
    // flow down the page without fixed Y values.
    imp.CurrentY += espaco;
    imp.CurrentX = 100;
    imp.Imprime(texto);
}

// Gives a null date for blank text or text that is no date, so callers need only test isValid();
// CDate is reached only with text that IsDate accepted.
QDate DataDe(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || !RuntimeVB::IsDate(t))
        return QDate();
    return RuntimeVB::CDate(t).date();
}

// A date box's text as "dd/mm/yyyy"; the text as typed when it holds no date.
QString DataTexto(const QString& texto)
{
    const QDate d = DataDe(texto);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto;
}

// The observations without the line breaks they begin or end with.
QString SemQuebrasNasPontas(const QString& texto)
{
    // Breaks are first brought to a bare line feed and then widened; widening directly would turn
    // an existing "\r\n" into "\r\r\n". RemoveQuebraLinha thus sees one kind of break, and the
    // result goes back to "\n".
    QString crlf = texto;
    crlf.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ModuloTextBox::RemoveQuebraLinha(crlf).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// An empty square of 200 twips to be ticked by hand; the callers put its label 300 twips to the
// right of x, on the same y.
void Caixinha(ObjetoImpressora& imp, double x, double y)
{
    imp.DesenhaRetangulo(x, y, 200, 200, Qt::white, Qt::black);
}

} // namespace

void FrmPedIntII::CmdImprimir_Click()
{
    // The sheet takes its header data straight from the form's boxes, which outside navigation may
    // hold text not saved yet, so in those modes nothing is printed and nothing is said.
    if (Cadastro().Modo() != ClsCadastro::Navegacao || NrPed() == 0)
        return;
    if (m_impPedCrystal) {
        RelatorioViaCristal();
        return;
    }
    ContextoSistema& ctx = Contexto();
    ImpressoraScriptsCanvas& canvas = ImpressoraDosScripts(ctx);
    try {
        // The lines are printed from the grid's model, so it is read again first to bring in
        // changes made since it was last filled.
        Listar();
        // The chosen printer is the program's for this print only.
        ClsEscolheImpressora escolha(ctx);
        // A cancelled choice leaves before anything is drawn. The object has to stay in scope
        // until the sheet is finished, which is why it lives in the try block itself and not in a
        // smaller one.
        if (!escolha.EscolheImpressora(QStringLiteral("Escolha de impressora (Imprimindo Pedido Interno)")))
            return;
        // Two parameters decide: with PedIntImpMosVlr on, the user is asked each time; otherwise
        // PedMostraVlr answers silently. With neither set, the defaults "0" and "1" print the
        // values without a question.
        bool valores = false;
        if (Ativo(LeParametroTez(ctx, QStringLiteral("PedIntImpMosVlr"), QStringLiteral("0"))))
            valores = Pergunta(QStringLiteral("Deseja Mostrar Valores da Impressão?"));
        else
            valores = Ativo(LeParametroTez(ctx, QStringLiteral("PedMostraVlr"), QStringLiteral("1")));
        Ampulheta ampulheta;
        // Read before the first drawing, so a failing query stops the print with no half-drawn
        // page, and unconditionally, so data left by a print that broke off is replaced.
        CarregaDadosImpressao();
        canvas.DefineDocumento(QStringLiteral("Pedido Interno %1").arg(NrPed()));
        ImprimePedido(canvas.Canvas(), valores);
        canvas.Fim();
    } catch (...) {
        // What reached the printer stays printed.
        canvas.Fim();
        TrataErro(ctx, std::current_exception(), QStringLiteral(".cmdImprimir_Click"));
    }
}

void FrmPedIntII::CarregaDadosImpressao()
{
    // Filled in a local object and handed to the member only at the end: when a query throws,
    // m_dadosImpressao keeps what it had.
    auto d = std::make_shared<DadosImpressao>();
    DBFunc& db = Banco();
    d->instalacao = m_instalacao;
    d->casasSaida = static_cast<int>(
        RetornaNumero(LeParametro(Contexto(), QStringLiteral("CasasDecSai"), QStringLiteral("2"))));
    const QString empresa = CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo();
    if (RuntimeVB::IsNumeric(empresa)) {
        const auto l = db.ConsultaLinhas(
            QStringLiteral("SELECT empnom, empfan, empurllogo FROM cademp WHERE codigo = ?"),
            QVariantList{static_cast<qint32>(RetornaNumero(empresa))});
        if (!l.isEmpty()) {
            d->empresaAchada = true;
            d->empNom = RuntimeVB::TextoDe(l[0][0]);
            d->empFan = RuntimeVB::TextoDe(l[0][1]);
            // Both tests are needed to tell a stored path from a database null or an invalid
            // value. The file is checked separately, so a missing one only leaves the picture out.
            d->comLogo = !RuntimeVB::IsNull(l[0][2]) && l[0][2].isValid();
            const QString caminho = RuntimeVB::TextoDe(l[0][2]);
            if (d->comLogo && ModuloImpressao::ExisteArquivo(caminho))
                d->logo = QImage(caminho);
        }
    }
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (RuntimeVB::IsNumeric(cliente)) {
        const auto especial = db.ConsultaValor(QStringLiteral("SELECT especial FROM cadcli WHERE codicli = ?"),
                                               QVariantList{static_cast<qint32>(RetornaNumero(cliente))})
                                  .ValorOuLanca();
        // For other customers the marker stays a null image, with width and height 0.
        if (Ativo(especial))
            d->marcador = ModuloImpressao::CarregaMarcador(Contexto());
    }
    m_dadosImpressao = std::move(d);
}

void FrmPedIntII::ImprimePedido(ObjetoImpressora& imp, bool MostraValores)
{
    // Lets the method be called directly with another canvas; coming from CmdImprimir_Click the
    // data is already there and is not read twice.
    if (!m_dadosImpressao)
        CarregaDadosImpressao();
    Cabecalho(imp);

    // The shop's control block.
    imp.DefineFontSize(10);
    imp.DefineFontBold(true);
    const bool comRetorno = Check(QStringLiteral("ChkComRet"))->isChecked();
    // From here to the customer block the first page uses mostly fixed positions, independent of
    // where Cabecalho left the cursor. Changing the header's height means checking these values
    // too.
    imp.CurrentY = 1365;
    imp.CurrentX = 3500;
    imp.Imprime(comRetorno ? QStringLiteral("CONTROLE DE PEDIDO ( X ) COM RETORNO")
                           : QStringLiteral("CONTROLE DE PEDIDO (   ) COM RETORNO "));
    imp.CurrentX = 5400;
    imp.Imprime(QStringLiteral("PCP"));
    imp.DefineFontBold(false);
    Caixinha(imp, 100, 2200);
    Em(imp, 400, 2200, QStringLiteral("PEÇA(s) EM ESTOQUE"));
    imp.DefineFontBold(true);
    Em(imp, 100, 2500, QStringLiteral("Matéria Prima"));
    imp.DefineFontBold(false);
    Caixinha(imp, 100, 2800);
    Em(imp, 400, 2800, QStringLiteral("Estoque"));
    Caixinha(imp, 4200, 2800);
    Em(imp, 4500, 2800, QStringLiteral("Cliente já mandou"));
    Caixinha(imp, 100, 3100);
    Em(imp, 400, 3100, QStringLiteral("Previsão de chegada  ____/____/________"));
    Caixinha(imp, 4200, 3100);
    Em(imp, 4500, 3100, QStringLiteral("Previsão irá mandar em  ____/____/________"));
    // Em left the cursor on the line at 3100; this ends that line, so the 500 twips of the next
    // Linha count from the line below it.
    imp.Imprime();
    imp.DefineFontBold(true);
    Linha(imp, 500, QStringLiteral("Gerência de Produção"));
    imp.DefineFontBold(false);
    Linha(imp, 100, QStringLiteral("Obs.: ") + QString(96, QLatin1Char('_')));
    Linha(imp, 100, QString(101, QLatin1Char('_')));
    Linha(imp, 100, QString());
    const QString assinatura = QStringLiteral("Ass.:  __________________________________");
    const QDate entrega = DataDe(Text(4)->text());
    imp.CurrentX = 100;
    // A valid date is spread out to match the handwritten date blanks: 05/03/2024 becomes "05   /
    // 03  /  2024", with the signature following after 40 blanks in the same text.
    if (entrega.isValid()) {
        imp.Imprime(QStringLiteral("Data necessidade cliente   ") + entrega.toString(QStringLiteral("dd"))
                    + QStringLiteral("   /   ") + entrega.toString(QStringLiteral("MM")) + QStringLiteral("  /  ")
                    + entrega.toString(QStringLiteral("yyyy")) + QStringLiteral("  ") + QString(40, QLatin1Char(' '))
                    + assinatura);
    } else {
        // An empty box or text that is no date is printed as typed. Its length is unknown, so the
        // signature gets a fixed X on the same line instead of padding.
        imp.ImprimeSemQuebra(QStringLiteral("Data necessidade cliente   ") + Text(4)->text());
        imp.CurrentX = 6300;
        imp.Imprime(assinatura);
    }
    Linha(imp, 100,
          QStringLiteral("Data possível                   ____/____/________") + QString(38, QLatin1Char(' '))
              + QStringLiteral("Ass. (Comercial): _____________________________"));

    // The customer.
    imp.CurrentY = 5648;
    imp.CurrentX = 100;
    // Label and name share a line but not the weight: the label is printed without a line feed,
    // then bold is switched on for the name alone.
    imp.ImprimeSemQuebra(QStringLiteral("Cliente...............: "));
    imp.DefineFontBold(true);
    imp.Imprime(CtrlLookup(QStringLiteral("CtrlCli"))->Descricao());
    imp.DefineFontBold(false);
    imp.CurrentX = 100;
    imp.Imprime(QStringLiteral("Num. Ped. Cli....: ") + ModuloImpressao::AlinhaTexto(Text(15)->text().left(30), 32, 0));
    // The dates are joined into one text and printed as one line. The cut at 15 characters matters
    // when the issue box holds no date, since DataTexto then returns the typed text whatever its
    // length.
    QString emissao = QStringLiteral("Data emissão.....: ")
        + ModuloImpressao::AlinhaTexto(DataTexto(Text(1)->text()).left(15), 50, 0)
        + QStringLiteral("Prazo de entrega: ") + DataTexto(Text(4)->text());
    if (m_dadosImpressao->instalacao == 42) {
        // The earliest cadseq date among the service orders tied to this order's lines. MIN
        // returns a row even when nothing matches, holding null, so the test below leaves the
        // start date out for an order without such entries.
        const QVariant inicio = Banco()
                                    .ConsultaValor(QStringLiteral("SELECT min(s.data) FROM cadseq s"
                                                                  " JOIN cados o ON o.nrserv = s.nrserv"
                                                                  " JOIN cadpeditem i ON i.auto = o.autopeditem"
                                                                  " WHERE i.nrped = ?"),
                                                   QVariantList{NrPed()})
                                    .ValorOuLanca();
        if (!RuntimeVB::IsNull(inicio) && inicio.isValid())
            emissao += ModuloImpressao::AlinhaTexto(
                QStringLiteral("Data de início: ") + RuntimeVB::Format(inicio, QStringLiteral("dd/mm/yyyy")), 50, 0);
    }
    imp.CurrentX = 100;
    imp.Imprime(emissao);
    imp.CurrentX = 100;
    imp.Imprime(QStringLiteral("Contato.............: ") + Text(5)->text());
    imp.CurrentX = 100;
    imp.Imprime(QStringLiteral("Fone/Fax...........: ") + Text(3)->text());

    imp.CurrentY += 100;
    CabecalhoItens(imp, MostraValores);
    ImprimeItens(imp, MostraValores);
    // Dropped so that the next print reads company and customer again. It has to come after
    // ImprimeItens, which works on a reference into this object.
    m_dadosImpressao.reset();
}

void FrmPedIntII::Cabecalho(ObjetoImpressora& imp)
{
    try {
        // Loaded here as well for a call outside ImprimePedido; during a print the pointer is
        // already set, so continuation pages run no further queries.
        if (!m_dadosImpressao)
            CarregaDadosImpressao();
        const DadosImpressao& d = *m_dadosImpressao;
        // Font, name, number and marker are all skipped. The callers set their own font size and Y
        // afterwards, so the body keeps its place.
        if (!d.empresaAchada)
            return;
        imp.DefineFontName(QStringLiteral("Times New Roman"));
        imp.DefineFontSize(13);
        imp.DefineFontBold(false);
        imp.ScaleLeft = 0;
        if (!d.comLogo) {
            imp.Imprime();
            imp.DefineFontBold(true);
            imp.DefineFontSize(16);
            imp.Imprime(d.empNom);
            imp.DefineFontBold(false);
        } else {
            // The picture is fitted to a box from X 80 to 3080 and Y 100 to 1000. The number goes
            // beside it at X 3500, and the cursor is then put at the box's lower edge.
            imp.PaintPicture(d.logo, 80, 100, 3000, 900);
            Em(imp, 3500, 500, QStringLiteral("PEDIDO INTERNO    NÚMERO: ") + QString::number(NrPed()));
            imp.CurrentX = 0;
            imp.CurrentY = 1000;
        }
        // Fifteen twips per pixel is 1440 twips to the inch at 96 pixels to the inch: a picture 40
        // pixels wide takes 600 twips.
        imp.PaintPicture(d.marcador, 9500, 250, d.marcador.width() * 15.0, d.marcador.height() * 15.0);
    } catch (...) {
        // An error in the header is dealt with here and not by the catch in CmdImprimir_Click, so
        // the sheet goes on without its header as long as TrataErro returns.
        TrataErro(Contexto(), std::current_exception(), QStringLiteral(".Cabecalho"));
    }
}

void FrmPedIntII::CabecalhoItens(ObjetoImpressora& imp, bool MostraValores)
{
    imp.DefineFontBold(false);
    // Kept once because each heading sets the cursor again; they share this Y and the final
    // Imprime() ends the row. The X positions go with the columns in ImprimeItens, so change both
    // together.
    const double y = imp.CurrentY;
    Em(imp, 100, y, QStringLiteral("Desenho"));
    ADireita(imp, 2700, y, QStringLiteral("Rev."));
    ADireita(imp, 3500, y, QStringLiteral("Orc/Proj."));
    Em(imp, 3850, y, QStringLiteral("O.S."));
    Em(imp, 4300, y, QStringLiteral("Descrição"));
    ADireita(imp, 8000, y, QStringLiteral("Quant."));
    // Without values the two columns stay blank; the delivery date keeps its position instead of
    // moving left.
    if (MostraValores) {
        ADireita(imp, 9200, y, QStringLiteral("Valor"));
        ADireita(imp, 10350, y, QStringLiteral("Total"));
    }
    ADireita(imp, 11350, y, QStringLiteral("Data Entr."));
    imp.Imprime();
}

void FrmPedIntII::ImprimeItens(ObjetoImpressora& imp, bool MostraValores)
{
    using ModuloImpressao::CortaTextoLargura;
    // Needs the data loaded beforehand, as ImprimePedido does. The reference survives page breaks
    // because Cabecalho loads again only when the pointer is empty.
    const DadosImpressao& d = *m_dadosImpressao;
    ModeloItensPedido* m = Itens();
    // Every line is printed, past the rows the grid has shown so far.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    const auto texto = [m](int linha, const char* campo) {
        return RuntimeVB::TextoDe(m->Valor(linha, QLatin1String(campo)));
    };
    // The text as the grid displays it, used for the quantity so that sheet and screen agree; a
    // column the model does not have gives an empty text.
    const auto exibido = [m](int linha, const char* campo) {
        const int c = m->IndiceColuna(QLatin1String(campo));
        return c < 0 ? QString() : m->data(m->index(linha, c)).toString();
    };
    // A null amount is printed as a blank cell, not as 0,00.
    const auto valor = [m](int linha, const char* campo) {
        const QVariant v = m->Valor(linha, QLatin1String(campo));
        return RuntimeVB::IsNull(v) || !v.isValid() ? QString() : RuntimeVB::Format(v, QStringLiteral("#,##0.00"));
    };

    imp.CurrentY += 100;
    // Counted only after the fetch loop above, since until then the model may report just the rows
    // loaded so far.
    const int linhas = m->rowCount();
    for (int i = 0; i < linhas; ++i) {
        const double y = imp.CurrentY;
        // Texts are cut by their width in the current font, not by characters, to hold them in
        // their column. The description, for instance, starts at 4300 and may take 3200, so it
        // ends by 7500, short of the quantity's right edge at 7900.
        Em(imp, 100, y, CortaTextoLargura(imp, texto(i, "Desenho"), 2300));
        ADireita(imp, 2700, y, CortaTextoLargura(imp, texto(i, "Revisao"), 600));
        ADireita(imp, 3500, y, CortaTextoLargura(imp, texto(i, "nrorc"), 700));
        ADireita(imp, 4200, y, CortaTextoLargura(imp, texto(i, "nrserv"), 800));
        Em(imp, 4300, y, CortaTextoLargura(imp, texto(i, "Descricao"), 3200));
        ADireita(imp, 7900, y, exibido(i, "Quant"));
        if (MostraValores) {
            ADireita(imp, 9200, y, valor(i, "Unit"));
            ADireita(imp, 10350, y, valor(i, "Total"));
        }
        const QVariant entrega = m->Valor(i, QStringLiteral("DataEntr"));
        if (!RuntimeVB::IsNull(entrega) && entrega.isValid())
            ADireita(imp, 11350, y, RuntimeVB::Format(entrega, QStringLiteral("dd/mm/yy")));
        imp.Imprime();
        // A row ending at 15010 with another to come opens a page and repeats the headings; if it
        // is the last row, the choice is left to the placement of the closing block below.
        if (i + 1 < linhas && imp.CurrentY >= kQuebraLinhas) {
            NovaPaginaPedido(imp);
            CabecalhoItens(imp, MostraValores);
            imp.CurrentY += 100;
        }
    }

    // The total and where the closing block goes.
    const auto total = [&] {
        // With values off nothing is printed here, but the callers below still place the closing
        // block in the same way.
        if (MostraValores) {
            imp.CurrentY += 100;
            imp.CurrentX = 100;
            // The mask gets one zero per decimal: 3 places give "#,##0.000". A negative setting
            // counts as none, as it cannot be the length of a text.
            const QString t = RuntimeVB::Format(
                m_totalPedido, QStringLiteral("#,##0.") + QString(std::max(0, d.casasSaida), QLatin1Char('0')));
            imp.ImprimeSemQuebra(QStringLiteral("Total Final: ----------> "));
            ADireita(imp, 10350, imp.CurrentY, t);
            imp.Imprime();
        }
    };
    // Lines ending at 9000 push the total down to 12500, and the block follows on the same page.
    // Ending at 13000, the total stays under the lines and the block opens a new page. Ending at
    // 14800, total and block both go to the new page.
    if (imp.CurrentY < kInicioBloco) {
        imp.CurrentY = kInicioBloco;
        total();
    } else if (imp.CurrentY < kLimiteBloco) {
        total();
        NovaPaginaPedido(imp);
    } else {
        NovaPaginaPedido(imp);
        total();
    }
    // The top of the closing block, remembered because the approval box on the right and the
    // conditions on the left start from the same height.
    const double bloco = imp.CurrentY;

    if (d.instalacao == 42) {
        // Drawn before its texts, since the white fill would cover anything already printed there.
        imp.DesenhaRetangulo(8500, bloco + 100, 2000, 800, Qt::white, Qt::black);
        imp.CurrentY = bloco + 100;
        imp.CurrentX = 8520 + imp.TextWidth(QStringLiteral("Liberado")) / 2;
        imp.Imprime(QStringLiteral("Liberado"));
        imp.CurrentX = 8520;
        imp.Imprime(QStringLiteral("Data : ___\\___\\_____"));
        imp.CurrentX = 8520;
        imp.Imprime(QStringLiteral("Visto: _____________"));
        imp.DefineFontSize(6);
        imp.Imprime();
        imp.ImprimeTextoQuebrado(ConfiguracaoInstalacao::Le(Contexto(), kChaveControle, kControlePadrao), 8500, 3000);
        // The control text used size 6, so the size is set back for the conditions, and the cursor
        // returns to the top of the block to print them beside the box, not under it.
        imp.DefineFontSize(10);
        imp.CurrentY = bloco;
    }

    // The commercial conditions.
    if (MostraValores) {
        const QString prazo = CtrlLookup(QStringLiteral("CtrlPra"))->Descricao();
        const QString tf = Text(18)->text().trimmed();
        // A blank, non-numeric or zero rate is left out. Term "30 dias" with rate 5 gives "30 dias
        // + 5% T.F."; with only one of them that one stands alone, and with neither just the label
        // is printed.
        const bool comTF = RuntimeVB::IsNumeric(tf) && RuntimeVB::CDbl(tf) != 0;
        QString pagamento = QStringLiteral("Condições de pagamento..: ");
        if (!prazo.isEmpty() && comTF)
            pagamento += prazo + QStringLiteral(" + ") + tf + QStringLiteral("% T.F.");
        else if (!prazo.isEmpty())
            pagamento += prazo;
        else if (comTF)
            pagamento += tf + QStringLiteral("% T.F.");
        Linha(imp, 100, pagamento);
    }
    Linha(imp, 100, QStringLiteral("IPI (não Incluso)...............: ") + Text(7)->text() + QStringLiteral("%"));
    // If the control is not found as a radio button the cast gives null, and the freight is
    // printed as CIF, just as when it is unchecked.
    const auto* destinatario = qobject_cast<QRadioButton*>(Controle(QStringLiteral("OpDest(0)")));
    Linha(imp, 100,
          QStringLiteral("Frete..................................: ")
              + (destinatario && destinatario->isChecked() ? QStringLiteral("FOB") : QStringLiteral("CIF")));
    Linha(imp, 100,
          QStringLiteral("Matéria prima fornecida...: ")
              + (Check(QStringLiteral("ChkMP"))->isChecked() ? QStringLiteral("PELO CLIENTE")
                                                             : QStringLiteral("Pela ") + d.empFan));
    // These two lines do not depend on MostraValores, so here the payment term appears even on a
    // sheet without values.
    if (d.instalacao == 42) {
        Linha(imp, 100,
              QStringLiteral("Condição de Pgto..............: ") + CtrlLookup(QStringLiteral("CtrlPra"))->Descricao());
        Linha(imp, 100,
              QStringLiteral("Movimentação...................: ")
                  + CtrlLookup(QStringLiteral("CtrlTipoMov"))->Descricao());
    }
    Linha(imp, 100,
          QStringLiteral("Responsável........................: ")
              + CtrlLookup(QStringLiteral("CtrlResp"))->Descricao());
    Linha(imp, 100,
          QStringLiteral("Transportadora..................: ") + CtrlLookup(QStringLiteral("CtrlTrans"))->Descricao());
    imp.CurrentY += 100;
    imp.DefineFontBold(Check(QStringLiteral("ChkComRet"))->isChecked());
    // Printed last because its length is open: nothing with a position of its own follows that a
    // long text could run into. The whole text is bold when the order is marked as with return.
    imp.ImprimeTextoQuebrado(QStringLiteral("Observações......................: ")
                                 + SemQuebrasNasPontas(TextoDe(QStringLiteral("Text(9)"))),
                             100, 10000);
    imp.DefineFontBold(false);
}

void FrmPedIntII::NovaPaginaPedido(ObjetoImpressora& imp)
{
    imp.NovaPagina();
    Cabecalho(imp);
    // Cabecalho leaves the size at 13 or 16 and the cursor wherever its layout ended, so both are
    // set after it; otherwise the rows of a continuation page would differ from the first page's.
    imp.DefineFontSize(10);
    imp.CurrentY = kTopoContinuacao;
}
