/*
 * Puts binary data into recordset fields and turns field values into bytes or pictures. The two
 * writers throw on unusable input before they touch the field. The readers differ on Null and
 * Empty: ConverteBlobEmBytes raises an error, CarregaFiguraBlob returns a null image.
 * CarregaIconeFormula uses the latter and turns its own failures into an error report and a null
 * image.
 */
#include "core/servicos/ModuloBlob.h"
#include "core/base/Twips.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/servicos/modGDIPlusResize.h"

#include <QFile>

void GravaArquivoNoCampo(const QString& Arquivo, Recordset& rs, const QString& Campo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroSistema(53, QStringLiteral("Arquivo não encontrado: ") + Arquivo);
    rs.SetValue(Campo, f.readAll());
}

void GravaBase64NoCampo(const QString& Base64, Recordset& rs, const QString& Campo)
{
    // The decoder of the old XML library skipped white space and refused anything else.
    QByteArray texto = Base64.toLatin1();
    // simplified() folds each run of white space, line breaks included, into one space, so a
    // single replace removes the rest: "QUJD", a line break and "REVG" become "QUJDREVG".
    texto = texto.simplified().replace(' ', QByteArray());
    const auto r = QByteArray::fromBase64Encoding(texto, QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        throw ErroSistema(-1072896683,
                          QStringLiteral("Erro ao analisar '") + Base64.left(40)
                              + QStringLiteral("' como tipo de dados bin.base64."));
    rs.SetValue(Campo, *r);
}

QByteArray ConverteBlobEmBytes(const QVariant& Valor)
{
    if (RuntimeVB::IsNull(Valor) || RuntimeVB::IsEmpty(Valor))
        RuntimeVB::Erro(RuntimeVB::ErroUsoInvalidoNull);
    return Valor.toByteArray();
}

QImage CarregaFiguraBlob(const QVariant& Valor)
{
    if (RuntimeVB::IsNull(Valor) || RuntimeVB::IsEmpty(Valor))
        return {};
    return QImage::fromData(Valor.toByteArray());
}

QImage CarregaIconeFormula(const ContextoSistema& ctx, qint32 Codigo, double Largura, double Altura)
{
    try {
        DBFunc* db = &ctx.BancoPrincipal();
        RecordsetPtr rs = db->CarregaRecordset(
            QStringLiteral("select imagem from tb_formula where codigo=") + db->LiteralInteiro(Codigo), true);
        if (!rs)
            throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (tb_formula)"));
        // The count comes first because Value(0) needs a current row. An unknown formula and one
        // without a picture both end here, with no error reported.
        if (rs->RecordCount() == 0 || RuntimeVB::IsNull(rs->Value(0)))
            return {};
        const QImage figura = CarregaFiguraBlob(rs->Value(0));
        const long token = IniciaGDIPlus();
        // The size arrives in twips and is rounded to whole pixels, the unit of the resizing.
        const QImage r = RedimensionaImagem(figura, static_cast<int>(RuntimeVB::Round(Largura / kTwipsPorPixel)),
                                            static_cast<int>(RuntimeVB::Round(Altura / kTwipsPorPixel)),
                                            QColor(0xFF, 0xFF, 0xFF), true);
        FinalizaGDIPlus(token);
        return r;
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CarregaIconeFormula"));
        return {};
    }
}
