// Label mail merge: the data file of the label printing merged into a DOCX label sheet whose
// layout comes from the label collection of the program folder.
#include "core/base/Ampulheta.h"
#include "core/base/ArquivoIni.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/Twips.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringList>
#include <QTemporaryFile>

#include <zip.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// The sheets shipped with the program; the user adds others to the file.
const char kColecaoPadrao[] =
    "; Label sheets for the label printing. One section per label name; measures in millimetres\n"
    "; (\".\" or \",\" as the decimal sign). PassoHorizontal / PassoVertical: distance from the start\n"
    "; of one label to the start of the next (label size plus the gap).\n"
    "\n"
    "[A4 3 x 8 - 70 x 36 mm]\n"
    "LarguraPagina=210\nAlturaPagina=297\nMargemSuperior=4,5\nMargemEsquerda=0\n"
    "Colunas=3\nLinhas=8\nLarguraEtiqueta=70\nAlturaEtiqueta=36\nPassoHorizontal=70\nPassoVertical=36\n"
    "\n"
    "[A4 3 x 7 - 63,5 x 38,1 mm]\n"
    "LarguraPagina=210\nAlturaPagina=297\nMargemSuperior=15,15\nMargemEsquerda=7,25\n"
    "Colunas=3\nLinhas=7\nLarguraEtiqueta=63,5\nAlturaEtiqueta=38,1\nPassoHorizontal=66\nPassoVertical=38,1\n"
    "\n"
    "[A4 2 x 7 - 99,1 x 38,1 mm]\n"
    "LarguraPagina=210\nAlturaPagina=297\nMargemSuperior=15,15\nMargemEsquerda=4,65\n"
    "Colunas=2\nLinhas=7\nLarguraEtiqueta=99,1\nAlturaEtiqueta=38,1\nPassoHorizontal=101,6\nPassoVertical=38,1\n"
    "\n"
    "[Carta 3 x 10 - 66,7 x 25,4 mm]\n"
    "LarguraPagina=215,9\nAlturaPagina=279,4\nMargemSuperior=12,7\nMargemEsquerda=4,8\n"
    "Colunas=3\nLinhas=10\nLarguraEtiqueta=66,7\nAlturaEtiqueta=25,4\nPassoHorizontal=69,9\nPassoVertical=25,4\n"
    "\n"
    "[Carta 2 x 10 - 101,6 x 25,4 mm]\n"
    "LarguraPagina=215,9\nAlturaPagina=279,4\nMargemSuperior=12,7\nMargemEsquerda=4,8\n"
    "Colunas=2\nLinhas=10\nLarguraEtiqueta=101,6\nAlturaEtiqueta=25,4\nPassoHorizontal=104,8\nPassoVertical=25,4\n";

// The merge fields, in the order of the label's lines.
constexpr std::array<const char*, 5> kCampos = {"Cabecalho", "NrServ", "Desenho", "Lotes", "Data"};
using Etiqueta = std::array<QString, kCampos.size()>;

// The size counts half-points, so 20 means 10 points. Paragrafo uses this both for the text and
// for the paragraph mark, so an empty line is as tall as a written one.
const QString kFonte = QStringLiteral(
    "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/>"
    "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/></w:rPr>");
// Tab stops are measured in twips, 20 to the point: 110 points are 2200 twips.
constexpr int kTabulacaoData = 110 * kTwipsPorPonto;

// Reads one measure with either decimal sign: "4,5" becomes "4.5". Text that is no number, an
// empty one included, gives padrao; so does "1.234,5", which turns into "1.234.5".
double Medida(const QString& arquivo, const QString& secao, const char* chave, double padrao)
{
    const QString texto = ArquivoIni::LeValor(arquivo, secao, QString::fromLatin1(chave)).replace(',', '.');
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? valor : padrao;
}

// The label printing writes the file in UTF-8 or, on the old workstations, in Windows-1252.
QString TextoArquivo(QByteArray dados)
{
    // The byte order mark goes first, so that neither decoding below can leave it in front of the
    // first field name.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(dados);
    // One invalid sequence anywhere sends the whole file to the other decoding. In "peça" written
    // as Windows-1252, the byte E7 followed by "a" is not valid UTF-8. Plain ASCII reads the same
    // both ways.
    if (!utf8.hasError())
        return texto;
    QStringDecoder ansi("windows-1252");
    // Qt may lack this codec; Latin-1 then stands in, which differs from it only in the bytes 80
    // to 9F.
    return ansi.isValid() ? ansi.decode(dados) : QString::fromLatin1(dados);
}

// Reads tab-separated lines, the first holding the field names. Columns are found by name, so
// their order is free and extra ones are ignored; the result follows the order of kCampos.
std::vector<Etiqueta> LeDadosEtiquetas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroSistema(53, QStringLiteral("Arquivo não encontrado: ") + arquivo);
    QStringList linhas = TextoArquivo(f.readAll()).split(QLatin1Char('\n'));
    // Lines may end in CR LF; a CR left behind would stay in the last column's value.
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QStringList cabecalho = linhas.value(0).split(QLatin1Char('\t'));
    std::array<qsizetype, kCampos.size()> coluna{};
    for (size_t c = 0; c < kCampos.size(); ++c) {
        coluna[c] = -1;
        // Case and surrounding spaces are ignored, and the first column wins when a name occurs
        // twice.
        for (qsizetype i = 0; i < cabecalho.size(); ++i)
            if (cabecalho[i].trimmed().compare(QLatin1String(kCampos[c]), Qt::CaseInsensitive) == 0) {
                coluna[c] = i;
                break;
            }
        // A missing field stops the whole job, even when it would be empty on the labels.
        if (coluna[c] < 0)
            throw ErroSistema(5,
                              QStringLiteral("O arquivo de dados não tem o campo \"%1\": %2")
                                  .arg(QLatin1String(kCampos[c]), arquivo));
    }
    std::vector<Etiqueta> etiquetas;
    for (qsizetype n = 1; n < linhas.size(); ++n) {
        // Skips blank lines, such as the one after the final line break. A line holding only tabs
        // is kept and prints as a blank label.
        if (linhas[n].isEmpty())
            continue;
        const QStringList valores = linhas[n].split(QLatin1Char('\t'));
        Etiqueta e;
        // value() gives an empty string past the end, so a line with fewer columns than the header
        // is accepted.
        for (size_t c = 0; c < kCampos.size(); ++c)
            e[c] = valores.value(coluna[c]);
        etiquetas.push_back(e);
    }
    return etiquetas;
}

// Text for an XML element; characters that XML cannot carry are dropped.
QString Xml(const QString& texto)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
            limpo += c;
    // Escaping comes after the filter and covers &, <, > and double quotes, so field text cannot
    // break the document's markup.
    return limpo.toHtmlEscaped();
}

// tabulacao defines the date's tab stop in the paragraph; antesTab writes a tab character before
// the text, which moves it to that stop. The properties are written in the order the format's
// schema demands: tabs, spacing, indents, font.
QString Paragrafo(const QString& texto, bool tabulacao, bool antesTab = false)
{
    QString p = QStringLiteral("<w:p><w:pPr>");
    if (tabulacao)
        p += QStringLiteral("<w:tabs><w:tab w:val=\"left\" w:pos=\"%1\"/></w:tabs>").arg(kTabulacaoData);
    // The text keeps off the label's edge by indents, not cell margins, which word processors
    // place differently.
    p += QStringLiteral("<w:spacing w:before=\"0\" w:after=\"0\"/><w:ind w:left=\"85\" w:right=\"85\"/>") + kFonte
        + QStringLiteral("</w:pPr>");
    if (antesTab || !texto.isEmpty()) {
        p += QStringLiteral("<w:r>") + kFonte;
        if (antesTab)
            p += QStringLiteral("<w:tab/>");
        // Without "preserve", leading and repeated spaces could be lost, and with them any
        // alignment made by spaces.
        p += QStringLiteral("<w:t xml:space=\"preserve\">") + Xml(texto) + QStringLiteral("</w:t></w:r>");
    }
    return p + QStringLiteral("</w:p>");
}

// Builds one table cell. A null e gives a blank one, used for the gaps between labels and the
// unused places of the last row; it still gets a paragraph, since the format requires one in each
// cell.
QString Celula(int largura, const Etiqueta* e)
{
    QString c = QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(largura);
    if (!e)
        return c + Paragrafo(QString(), false) + QStringLiteral("</w:tc>");
    // Four lines, the date after a tab stop, and the closing paragraph of the label's text.
    for (int i = 0; i < 4; ++i)
        c += Paragrafo((*e)[i], false);
    // The indexes rely on kCampos: 0 to 3 are the plain lines, 4 is Data. A change of order or
    // number there must be carried over here.
    c += Paragrafo((*e)[4], true, true);
    c += Paragrafo(QString(), true);
    return c + QStringLiteral("</w:tc>");
}

// One table for every label: rows as tall as the vertical pitch, the gaps between labels as
// empty columns, and a body exactly as tall as a sheet's rows so that each page holds one sheet.
QByteArray DocumentoEtiquetas(const FormatoEtiqueta& f, const std::vector<Etiqueta>& etiquetas)
{
    const int larguraEtiqueta = TwipsDeMilimetros(f.LarguraEtiqueta);
    // The gap is pitch minus label width: 66 - 63,5 = 2,5 mm. It is 0 when labels touch (70 - 70),
    // and then no gap columns are written; a pitch below the width also counts as 0.
    const int intervalo = std::max(0, TwipsDeMilimetros(f.PassoHorizontal) - larguraEtiqueta);
    const int alturaLinha = std::max(TwipsDeMilimetros(f.AlturaEtiqueta), TwipsDeMilimetros(f.PassoVertical));
    const int larguraPagina = TwipsDeMilimetros(f.LarguraPagina), alturaPagina = TwipsDeMilimetros(f.AlturaPagina);
    const int topo = TwipsDeMilimetros(f.MargemSuperior), esquerda = TwipsDeMilimetros(f.MargemEsquerda);
    // Gaps stand only between labels: 3 x 63,5 + 2 x 2,5 = 195,5 mm.
    const int larguraTabela = f.Colunas * larguraEtiqueta + (f.Colunas - 1) * intervalo;
    // Room for the closing paragraph (1 point) without letting another row in.
    const int folga = std::min(40, alturaLinha - 1);
    // The bottom margin takes what the rows leave, less the slack of at most 40 twips (2 points).
    // For 7 rows of 38,1 mm: 297 - 15,15 - 266,7 = 15,15 mm, less 2 points. The slack stays below
    // a row's height, or an extra row would fit on the page.
    const int baixo = std::max(0, alturaPagina - topo - f.Linhas * alturaLinha - folga);
    const int direita = std::max(0, larguraPagina - esquerda - larguraTabela);

    QString x = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                    "<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>"
                    "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"0\" w:type=\"dxa\"/>"
                    "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar>"
                    "<w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>")
                    .arg(larguraTabela);
    // Three labels with gaps make five grid columns. The cells of each row below must follow the
    // same sequence under the same condition.
    for (int c = 0; c < f.Colunas; ++c) {
        x += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(larguraEtiqueta);
        if (intervalo > 0 && c + 1 < f.Colunas)
            x += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(intervalo);
    }
    x += QStringLiteral("</w:tblGrid>");
    const size_t total = etiquetas.size();
    // One pass per table row: 10 labels in 3 columns make 4 rows, the last with one label and two
    // blank cells. Page breaks are not written; they follow from the row height and the margins,
    // where f.Linhas enters. Colunas must be at least 1, or the loop would not advance.
    for (size_t inicio = 0; inicio < total; inicio += static_cast<size_t>(f.Colunas)) {
        // The exact height cuts text that is too long instead of letting the row grow, which would
        // shift the labels after it. cantSplit keeps a row on one page.
        x += QStringLiteral("<w:tr><w:trPr><w:cantSplit/><w:trHeight w:val=\"%1\" w:hRule=\"exact\"/></w:trPr>")
                 .arg(alturaLinha);
        for (int c = 0; c < f.Colunas; ++c) {
            const size_t i = inicio + static_cast<size_t>(c);
            x += Celula(larguraEtiqueta, i < total ? &etiquetas[i] : nullptr);
            if (intervalo > 0 && c + 1 < f.Colunas)
                x += Celula(intervalo, nullptr);
        }
        x += QStringLiteral("</w:tr>");
    }
    // The document needs a paragraph after the table. Its line is exactly 20 twips (1 point), so
    // it fits into the slack and does not start a blank page.
    x += QStringLiteral("</w:tbl><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                        "w:lineRule=\"exact\"/><w:rPr><w:sz w:val=\"2\"/></w:rPr></w:pPr></w:p>");
    x += QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%3/>")
             .arg(larguraPagina)
             .arg(alturaPagina)
             .arg(larguraPagina > alturaPagina ? QStringLiteral(" w:orient=\"landscape\"") : QString());
    x += QStringLiteral("<w:pgMar w:top=\"%1\" w:right=\"%2\" w:bottom=\"%3\" w:left=\"%4\" w:header=\"0\" "
                        "w:footer=\"0\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>")
             .arg(topo)
             .arg(direita)
             .arg(baixo)
             .arg(esquerda);
    return x.toUtf8();
}

// Writes the smallest package a word processor opens: the content types, the relation that points
// to the main part, and the main part. A file already at caminho is replaced; failures are thrown
// as error 75 with libzip's reason. The name word/document.xml occurs in both constants and in the
// entry list, and must agree in all three.
void GravaDocx(const QString& caminho, const QByteArray& documento)
{
    static const QByteArray tipos =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "</Types>";
    static const QByteArray relacoes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";

    // Only builds the error; callers throw it after they have released the archive.
    const auto falha = [&caminho](const QString& motivo) {
        return ErroSistema(75,
                           QStringLiteral("Erro de caminho/arquivo: ") + caminho + QStringLiteral(" (") + motivo
                               + QStringLiteral(")"));
    };
    int erro = 0;
    zip_t* zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!zip) {
        // There is no archive to ask for the reason when opening fails, so the code is turned into
        // text through a temporary error object. The text is copied before that object is
        // released.
        zip_error_t ze;
        zip_error_init_with_code(&ze, erro);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw falha(motivo);
    }
    // The buffers outlive zip_close, which is when libzip reads them.
    for (const auto& [nome, dados] : {std::pair{"[Content_Types].xml", &tipos}, std::pair{"_rels/.rels", &relacoes},
                                      std::pair{"word/document.xml", &documento}}) {
        // The final 0 tells libzip not to free the buffer, which belongs to the QByteArray.
        zip_source_t* fonte = zip_source_buffer(zip, dados->constData(), static_cast<zip_uint64_t>(dados->size()), 0);
        // A successful zip_file_add takes over the source; after a failure it still belongs to
        // this code and must be freed here.
        if (!fonte || zip_file_add(zip, nome, fonte, ZIP_FL_ENC_UTF_8) < 0) {
            const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
            if (fonte)
                zip_source_free(fonte);
            zip_discard(zip);
            throw falha(motivo);
        }
    }
    // The file is written only now, so a full disk or a refused path may first show here. A failed
    // close leaves the archive allocated, hence the discard, after the reason has been copied.
    if (zip_close(zip) < 0) {
        const QString motivo = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        throw falha(motivo);
    }
}

} // namespace

// Creates the collection with the standard sheets when it is absent; an existing file is left
// alone, so the user's own sheets stay. The path is returned even if the file could not be
// written.
QString ArquivoColecaoEtiquetas(const ContextoSistema& ctx)
{
    const QString arquivo = ctx.Caminho(QStringLiteral("Util/Etiquetas.ini"));
    if (!QFileInfo::exists(arquivo)) {
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(kColecaoPadrao);
    }
    return arquivo;
}

// Has three outcomes: nothing when no section bears the name, error 5 when the section's measures
// are unusable, otherwise the format.
std::optional<FormatoEtiqueta> LeFormatoEtiqueta(const ContextoSistema& ctx, const QString& NomeEtiqueta)
{
    const QString arquivo = ArquivoColecaoEtiquetas(ctx);
    QString secao;
    // Keeps the name as the file spells it for the reads below. Without a break, the last of
    // several names differing only in case wins.
    for (const QString& s : ArquivoIni::Secoes(arquivo))
        if (s.compare(NomeEtiqueta.trimmed(), Qt::CaseInsensitive) == 0)
            secao = s;
    if (secao.isEmpty())
        return std::nullopt;
    FormatoEtiqueta f;
    // A missing page size means A4 and a missing margin 0. Columns, rows and label size default to
    // 0, which the check below refuses.
    f.LarguraPagina = Medida(arquivo, secao, "LarguraPagina", 210);
    f.AlturaPagina = Medida(arquivo, secao, "AlturaPagina", 297);
    f.MargemSuperior = Medida(arquivo, secao, "MargemSuperior", 0);
    f.MargemEsquerda = Medida(arquivo, secao, "MargemEsquerda", 0);
    f.Colunas = static_cast<int>(Medida(arquivo, secao, "Colunas", 0));
    f.Linhas = static_cast<int>(Medida(arquivo, secao, "Linhas", 0));
    f.LarguraEtiqueta = Medida(arquivo, secao, "LarguraEtiqueta", 0);
    f.AlturaEtiqueta = Medida(arquivo, secao, "AlturaEtiqueta", 0);
    // Without a pitch the labels touch: it defaults to the label's size, which must therefore be
    // read before.
    f.PassoHorizontal = Medida(arquivo, secao, "PassoHorizontal", f.LarguraEtiqueta);
    f.PassoVertical = Medida(arquivo, secao, "PassoVertical", f.AlturaEtiqueta);
    if (f.Colunas < 1 || f.Linhas < 1 || f.LarguraEtiqueta <= 0 || f.AlturaEtiqueta <= 0 || f.LarguraPagina <= 0
        || f.AlturaPagina <= 0)
        throw ErroSistema(5, QStringLiteral("Formato de etiqueta inválido em %1: [%2]").arg(arquivo, secao));
    return f;
}

// Reads the data and the format, writes the merged document, opens it and then deletes the data
// file. A failure before the deletion leaves the data file in place, so the printing can be
// repeated. Errors of type ErroSistema end in a message here; other exceptions reach the caller.
void ImprimeEtiquetasWord(ContextoSistema& ctx, const QString& NomeEtiqueta, const QString& ArquivoDados)
{
    // Held in an optional so that reset() can end it before a message appears; otherwise it ends
    // with the function.
    std::optional<Ampulheta> ampulheta(std::in_place);
    try {
        const std::vector<Etiqueta> etiquetas = LeDadosEtiquetas(ArquivoDados);
        const std::optional<FormatoEtiqueta> formato = LeFormatoEtiqueta(ctx, NomeEtiqueta);
        if (!formato) {
            ampulheta.reset();
            ctx.dialogos->Mensagem(QStringLiteral("Verifique se o Nome da Etiqueta existe na Coleção de \n"
                                                  "Etiquetas do Microsoft Word."),
                                   Dialogos::Icone::Critico, ctx.TituloPrograma);
            return;
        }
        if (etiquetas.empty())
            throw ErroSistema(3021, QStringLiteral("O arquivo de dados não tem nenhuma etiqueta: ") + ArquivoDados);

        // The merged document is new and unsaved for the user: it lives in the temporary folder.
        QTemporaryFile saida(QDir::temp().filePath(QStringLiteral("Etiquetas-XXXXXX.docx")));
        // The document must outlive this function, because the program that opens it reads it on
        // its own.
        saida.setAutoRemove(false);
        if (!saida.open())
            throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + saida.fileTemplate());
        // Opening has replaced the XXXXXX and reserved a unique name; GravaDocx then writes to the
        // closed file by its path.
        const QString documento = saida.fileName();
        saida.close();
        try {
            GravaDocx(documento, DocumentoEtiquetas(*formato, etiquetas));
        } catch (...) {
            // Removes the incomplete document, then lets the outer catch show the error.
            QFile::remove(documento);
            throw;
        }
        // Results up to 32 count as failure, the convention of the Windows ShellExecute function.
        if (AbreArquivo(ctx, documento) <= 32)
            throw ErroSistema(429, QStringLiteral("Nenhum programa abriu o documento de etiquetas ") + documento);
        // A data file that is already gone is no error; only one that still exists after the
        // attempt is reported. The document is open by then.
        if (!QFile::remove(ArquivoDados) && QFileInfo::exists(ArquivoDados))
            throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + ArquivoDados);
    } catch (const ErroSistema& e) {
        ampulheta.reset();
        ctx.dialogos->MsgBox(QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao), Dialogos::Botoes::OK,
                             Dialogos::Icone::Nenhum, ctx.TituloPrograma);
    }
}
