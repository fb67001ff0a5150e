/*
 * Prints the plastics position sheets as one document in which each position found starts its own
 * page. ImprimirPosicoes walks the list, has CabRelPos print the order and material block, and
 * passes the operations to ImprimeTabela. Each printed row goes on to ImprimeCodigoBarraSequencia
 * and then ImprimeGabaritoSequencia, which runs the script of hook 2001; that script can draw back
 * on the sheet through ObjetoOSPlasticos. They share the printer's cursor and font, so the order
 * of the calls is part of the layout, and m_gap has to be set before the table draws its rules.
 */
#include "scheduling/folhas/OSPlasticos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ObjetosScript.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "sheets/gabaritos/ClsGabarito.h"

#include <QPageSize>
#include <QWidget>

namespace {

QString TextoPl(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::CStr(v);
}

QString DataPl(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::Format(v, QStringLiteral("dd/mm/yyyy"));
}

// The lowest byte is red, the next green, the third blue: 255 gives pure red and 16711680 (255 *
// 65536) pure blue.
QColor CorVB(int cor)
{
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

} // namespace

void ObjetoOSPlasticos::PrintS(const QString& Texto)
{
    m_dono.PrintS(Texto);
}

void ObjetoOSPlasticos::Box(QObject* Alvo, double Left, double Top, double Width, double Height, int CorFundo,
                            int CorBorda)
{
    Q_UNUSED(Alvo);
    m_dono.Box(Left, Top, Width, Height, CorFundo, CorBorda);
}

// The start values are copies that the layout's method changes by reference, so the returned list
// is the script's only way to the new InicioY, which it needs for its next row.
QVariantList ObjetoOSPlasticos::ImprimiLinhaGrade(double InicioX, double InicioY, double Altura, double Largura1,
                                                  double Largura2, const QString& Texto1, const QString& Texto2)
{
    m_dono.ImprimiLinhaGrade(InicioX, InicioY, Altura, Largura1, Largura2, Texto1, Texto2);
    return {InicioX, InicioY};
}

OSPlasticos::OSPlasticos(ContextoSistema& ctx, ImpressoraScriptsCanvas& canvas)
    : IOrdemServico(ctx, canvas), m_objeto(*this)
{
    m_objeto.setObjectName(QStringLiteral("OSPlasticos"));
}

OSPlasticos::~OSPlasticos() = default;

void OSPlasticos::PrintS(const QString& Texto)
{
    Impressora().Imprime(Texto);
}

void OSPlasticos::Box(double Left, double Top, double Width, double Height, int CorFundo, int CorBorda)
{
    DesenhaRetangulo(Left, Top, Width, Height, CorVB(CorFundo), CorVB(CorBorda));
}

// InicioY comes in as the top of the row above, because it grows before anything is drawn. With
// InicioX 100, InicioY 1000, Altura 300 and Largura1 2000, the cells start at y 1300 and at x 100
// and 2100. The caller gets back 100 and 1300, so a second call with the same variables draws at
// 1600.
void OSPlasticos::ImprimiLinhaGrade(double& InicioX, double& InicioY, double Altura, double Largura1, double Largura2,
                                    const QString& Texto1, const QString& Texto2)
{
    ObjetoImpressora& imp = Impressora();
    const double x0 = InicioX;
    InicioY += Altura;
    DesenhaRetangulo(InicioX, InicioY, Largura1, Altura, Qt::white, Qt::black);
    imp.CurrentX = InicioX + 50;
    // Half the cell less half the text centres it: in a cell at 1300 of height 300, a text 200
    // high starts at 1350.
    imp.CurrentY = InicioY + Altura / 2 - imp.TextHeight(Texto1) / 2;
    imp.Imprime(Texto1);
    InicioX += Largura1;
    DesenhaRetangulo(InicioX, InicioY, Largura2, Altura, Qt::white, Qt::black);
    imp.CurrentX = InicioX + Largura2 / 2 - imp.TextWidth(Texto2) / 2;
    imp.CurrentY = InicioY + Altura / 2 - imp.TextHeight(Texto2) / 2;
    imp.Imprime(Texto2);
    InicioX = x0;
}

void OSPlasticos::ImprimirPosicoes()
{
    if (!m_lista)
        return;
    bool impressa = false;
    for (const auto& entrada : *m_lista) {
        const RecordsetPtr rsPos = m_db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadpos WHERE auto = ?"),
                                                          {entrada->Auto})
                                       .ValorOuLanca();
        // A listed position missing from cadpos gets no page and leaves impressa alone, so the
        // first position found is still the one that names the document and sets the paper.
        if (!rsPos || rsPos->Eof())
            continue;
        // The sheets are one document, named after the first one's order for a PDF file.
        if (!impressa)
            m_canvas.DefineDocumento(QStringLiteral("O.S. %1 - Posições")
                                         .arg(RuntimeVB::TextoDe(rsPos->Value(QStringLiteral("NrServ")))));
        ObjetoImpressora& imp = Impressora();
        if (impressa)
            imp.NovaPagina();
        else
            imp.DefinePapel(QPageSize(QPageSize::A4));
        impressa = true;
        const qint32 nrServ = RuntimeVB::CLng(rsPos->Value(QStringLiteral("NrServ")));
        imp.CurrentY = 250;
        imp.DefineFontSize(18);
        imp.Tab(40);
        imp.Imprime(QStringLiteral("O.S.: ") + QString::number(nrServ));
        imp.DefineFontName(QStringLiteral("Courier New"));
        imp.DefineFontSize(10);
        // The parameter counts half lines: the default 2 gives 2 * height / 2, one full line, and
        // 3 gives one and a half. A value that is not numeric gives no gap. The font is set first
        // because the height is measured with it.
        m_gap = (RuntimeVB::IsNumeric(LeParametroTez(m_ctx, QStringLiteral("NrLinhaImpPos"), QStringLiteral("2")))
                     ? RuntimeVB::CDbl(LeParametroTez(m_ctx, QStringLiteral("NrLinhaImpPos"), QStringLiteral("2")))
                     : 0)
            * imp.TextHeight(QStringLiteral("I")) / 2;
        CabRelPos(*rsPos, entrada->SemProgramacao);
        // This runs once per position, so three listed positions of one order leave three
        // change-log entries. Standing before the SemProgramacao test, it also covers sheets that
        // have only the heading.
        ModuloImpressao::MarcaOSImpressa(m_ctx, nrServ);
        if (entrada->SemProgramacao)
            continue;
        // The left join keeps operations whose workstation is not in cadposto; for these
        // ImprimeTabela prints the work text alone. The sort also decides which row stands for a
        // group there.
        const RecordsetPtr rsSeq =
            m_db.ConsultaRecordset(
                    QStringLiteral("SELECT s.auto, s.nrserv, s.posicao, s.sequencia, s.posto, s.trabalho, "
                                   "s.autoseq, p.descricao AS descricaoposto FROM cadseq s "
                                   "LEFT JOIN cadposto p ON p.codigo = s.posto "
                                   "WHERE s.nrserv = ? AND s.posicao = ? "
                                   "ORDER BY s.nrserv, s.posicao, s.sequencia, s.auto"),
                    {rsPos->Value(QStringLiteral("NrServ")), rsPos->Value(QStringLiteral("Posicao"))})
                .ValorOuLanca();
        if (rsSeq && !rsSeq->Eof())
            ImprimeTabela(rsSeq);
    }
    if (impressa)
        m_canvas.Fim();
}

// The last tab, 22, equals the 6 + 5 + 1 + 10 characters that ImprimeTabela puts before the
// description in a fixed-width font, so a change to those widths has to be made here too.
void OSPlasticos::CabecalhoTabela()
{
    ObjetoImpressora& imp = Impressora();
    Regua(m_gap);
    imp.Tab(0);
    imp.ImprimeSemQuebra(QStringLiteral(" Prog."));
    imp.Tab(8);
    imp.ImprimeSemQuebra(QStringLiteral("Seq."));
    imp.Tab(13);
    imp.ImprimeSemQuebra(QStringLiteral("Posto"));
    imp.Tab(22);
    imp.Imprime(QStringLiteral("Descrição"));
    Regua(m_gap);
}

void OSPlasticos::ImprimeTabela(const RecordsetPtr& rsSeq)
{
    ObjetoImpressora& imp = Impressora();
    CabecalhoTabela();
    bool lado = false;
    rsSeq->MoveFirst();
    while (!rsSeq->Eof()) {
        const Recordset& r = *rsSeq;
        // Decided before the row starts, so that its text, barcode and template area have 2500
        // units of room: with a ScaleHeight of 16800, a row that would start at 14300 or further
        // down goes to a new page. There the font is set again and the sides start over.
        if (imp.CurrentY >= imp.ScaleHeight() - 2500) {
            imp.NovaPagina();
            imp.DefineFontName(QStringLiteral("Courier New"));
            imp.DefineFontSize(10);
            lado = false;
            CabecalhoTabela();
        }
        // Top of the row, kept because the printing below moves the cursor; it becomes the Y of
        // the template area.
        const double y = imp.CurrentY;
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(TextoPl(r.Value(QStringLiteral("Auto"))), 6, 1));
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(TextoPl(r.Value(QStringLiteral("Sequencia"))), 5, 1));
        imp.ImprimeSemQuebra(QStringLiteral(" ")
                             + ModuloImpressao::AlinhaTexto(TextoPl(r.Value(QStringLiteral("Posto"))), 10, 0));
        imp.DefineFontBold(true);
        const QString descricao = TextoPl(r.Value(QStringLiteral("descricaoposto")));
        const QString trabalho = TextoPl(r.Value(QStringLiteral("Trabalho")));
        if (!descricao.isEmpty())
            ImprimeTextoQuebrado(descricao + QStringLiteral(" - ") + trabalho, lado ? 6700 : 2500, 4000);
        else
            ImprimeTextoQuebrado(trabalho, 2500, 5000);
        imp.DefineFontBold(false);
        imp.Tab(83);
        imp.Imprime(QString());
        imp.Imprime();
        ImprimeCodigoBarraSequencia(r, lado, y);
        Regua(m_gap);
        // r refers to the recordset itself, so the group has to be read before MoveNext changes
        // the row under it. Only neighbouring rows are merged: AutoSeq values 7, 7, 9, 7 print
        // three rows, the last 7 again on its own.
        const QVariant grupo = r.Value(QStringLiteral("AutoSeq"));
        rsSeq->MoveNext();
        if (grupo.isNull() || !grupo.isValid())
            continue;
        // A group of grouped sequences prints once, with its first row.
        while (!rsSeq->Eof() && rsSeq->Value(QStringLiteral("AutoSeq")) == grupo)
            rsSeq->MoveNext();
    }
}

// Barcode and template area swap sides from row to row. With Lado false the barcode stands at 3400
// and the area starts 6800 right of the cursor; with true the figures are 7700 and 2500. x is
// taken before Lado flips and before the barcode is drawn, so it belongs to this row.
void OSPlasticos::ImprimeCodigoBarraSequencia(const Recordset& Linha, bool& Lado, double R)
{
    ObjetoImpressora& imp = Impressora();
    const double x = imp.CurrentX + (Lado ? 2500 : 6800);
    const qint32 autoSeq = RuntimeVB::CLng(Linha.Value(QStringLiteral("Auto")));
    DesenhaCodigoBarras(autoSeq, Lado ? 7700 : 3400, imp.CurrentY + 140, 2500, 400);
    Lado = !Lado;
    ImprimeGabaritoSequencia(TextoPl(Linha.Value(QStringLiteral("Posto"))), autoSeq, x, R);
}

void OSPlasticos::ImprimeGabaritoSequencia(const QString& Posto, qint32 Auto, double X, double Y)
{
    ObjetoImpressora& imp = Impressora();
    imp.DrawWidth = 3;
    imp.DefineFontBold(true);
    // The script gets these values as one collection, so their order is a contract with it: group
    // type of the workstation, Posto, Auto, X, Y.
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(static_cast<qint16>(ModuloOS::RetornaTipoGrupoPosto(m_ctx, Posto)));
    col->Adiciona(Posto);
    col->Adiciona(Auto);
    col->Adiciona(X);
    col->Adiciona(Y);
    ClsGabarito gabarito(&m_ctx);
    ExecutaGancho(
        m_ctx, kGancho2001,
        {.extras = {{"Col", col}, {"Gabarito", &gabarito}, {"OSPlasticos", &m_objeto}, {"Printer", m_canvas.Objeto()}},
         .funcoes = false});
    // The next row starts printing without setting weight or line width, so both are put back
    // here.
    imp.DefineFontBold(false);
    imp.DrawWidth = 1;
}

void OSPlasticos::CabRelPos(const Recordset& rsPos, bool SemProgramacao)
{
    Q_UNUSED(SemProgramacao);
    ObjetoImpressora& imp = Impressora();
    auto campo = [&rsPos](const char* nome) { return rsPos.Value(QString::fromLatin1(nome)); };
    // Both subqueries sort by nrped and item, so quantity and unit are taken from the first item
    // of the order. The columns are read by index below, so a new one belongs at the end.
    const auto os = m_db.ConsultaLinhas(
        QStringLiteral(
            "SELECT c.nomecli, c.cidacli, o.data, o.dtentr, o.ordem, "
            "(SELECT i.qtdped FROM cadpeditem i WHERE i.nrserv = o.nrserv ORDER BY i.nrped, i.item LIMIT 1), "
            "(SELECT i.umped FROM cadpeditem i WHERE i.nrserv = o.nrserv ORDER BY i.nrped, i.item LIMIT 1) "
            "FROM cados o LEFT JOIN cadcli c ON c.codicli = o.cliente WHERE o.nrserv = ?"),
        {campo("NrServ")});
    // Seven empty values take the place of an order that is not found, and the heading then prints
    // blanks instead of reading past the list.
    QVector<QVariant> o(7);
    if (!os.isEmpty())
        o = os.at(0);
    // The space is there even when both parts are empty, which is why the print below tests the
    // trimmed text.
    const QString qtdPedido = TextoPl(o.at(5)).left(18) + QLatin1Char(' ') + TextoPl(o.at(6));

    imp.ImprimeSemQuebra(QStringLiteral("Cliente......: "));
    imp.DefineFontBold(true);
    imp.Imprime(TextoPl(o.at(0)) + QStringLiteral(" - ") + TextoPl(o.at(1)));
    imp.DefineFontBold(false);
    imp.ImprimeSemQuebra(QStringLiteral("Data O.S.....: ") + DataPl(o.at(2)));
    imp.ImprimeSemQuebra(QStringLiteral("   Data Entrega: "));
    imp.DefineFontBold(true);
    imp.Imprime(DataPl(o.at(3)));
    imp.Imprime();
    imp.Imprime(QString(32, QLatin1Char(' ')) + QStringLiteral("SEQUÊNCIA DE OPERAÇÕES"));
    imp.DefineFontBold(false);
    imp.Imprime();
    imp.DefineFontBold(true);
    const QString revisao = TextoPl(campo("Revisao"));
    imp.Imprime(QStringLiteral("Código....: ") + TextoPl(campo("Bruta"))
                + (revisao.isEmpty() ? QString() : QStringLiteral(" [ ") + revisao + QStringLiteral(" ]")));
    imp.Imprime(QStringLiteral("Produto...: ") + TextoPl(campo("Descricao")));
    QString medidas = QStringLiteral("Largura...: ") + TextoPl(campo("Largura")) + QStringLiteral(" - Comprimento: ")
        + TextoPl(campo("Comprimento")) + QStringLiteral(" -  Espessura: ")
        + RuntimeVB::Format(RuntimeVB::IsNumeric(campo("Espessura")) ? RuntimeVB::CDbl(campo("Espessura")) : 0.0,
                            QStringLiteral("0.000"));
    // The weight is Quant times Valor: 10 at 0.25 give 2.5. A null Valor leaves the weight out,
    // while one that is not numeric counts as 0 and is printed.
    if (!campo("Valor").isNull()) {
        const double quant = RuntimeVB::IsNumeric(campo("Quant")) ? RuntimeVB::CDbl(campo("Quant")) : 0;
        const double valor = RuntimeVB::IsNumeric(campo("Valor")) ? RuntimeVB::CDbl(campo("Valor")) : 0;
        medidas += QStringLiteral(" - Peso(KG): ") + RuntimeVB::Format(quant * valor, QStringLiteral("#,###0.000"));
    }
    imp.Imprime(medidas);
    imp.DefineFontBold(false);
    imp.Imprime(QStringLiteral("Pedido: ") + TextoPl(o.at(4)));
    imp.DefineFontBold(true);
    imp.Imprime(QStringLiteral("Quant.....: ") + TextoPl(campo("Quant")) + QStringLiteral("  ")
                + TextoPl(campo("Unidade"))
                + (qtdPedido.trimmed().isEmpty() ? QString() : QStringLiteral(" - Quant Pedido: ") + qtdPedido));
    imp.DefineFontBold(false);
    const auto mat = m_db.ConsultaLinhas(
        QStringLiteral("SELECT descricao, descabrev, formato FROM cadpro WHERE codigo = ?"), {TextoPl(campo("MP"))});
    if (!mat.isEmpty()) {
        const QString descricao = TextoPl(mat.at(0).at(0));
        QString texto;
        // For the default material the description appears only when MostraMPPadrao is on;
        // otherwise the label is printed with nothing after it.
        if (!ModuloImpressao::MesmoMaterial(campo("MP"),
                                            LeParametroTez(m_ctx, QStringLiteral("MPPadrao"), QStringLiteral("100")))) {
            const QVariant formato = mat.at(0).at(2);
            // True when Formato is the number 0 and both ChapaW and ChapaH are non-zero; with 500
            // and 0 the full description stays. The shortened one needs a description at least as
            // long as its abbreviation, or error 5 leaves this method.
            const bool chapaCortada = RuntimeVB::IsNumeric(formato) && RuntimeVB::CDbl(formato) == 0
                && RuntimeVB::IsNumeric(campo("ChapaW")) && RuntimeVB::CDbl(campo("ChapaW")) != 0
                && RuntimeVB::IsNumeric(campo("ChapaH")) && RuntimeVB::CDbl(campo("ChapaH")) != 0;
            texto = chapaCortada ? ModuloImpressao::DescricaoSemAbreviacao(descricao, TextoPl(mat.at(0).at(1)))
                                 : descricao;
            if (RuntimeVB::IsNumeric(campo("MPForCliente")) && RuntimeVB::CDbl(campo("MPForCliente")) != 0)
                texto += QStringLiteral(" [ Fornecida pelo Cliente ]");
        } else if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("MostraMPPadrao"), QStringLiteral("0"))))
            texto = descricao;
        imp.Imprime(QStringLiteral("Material..: ") + texto);
    }
    imp.Imprime(QStringLiteral("Observação: ") + TextoPl(campo("Observacao")));
}
