#pragma once
#include "core/dados/Recordset.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

class ContextoSistema;

// Bytes between files, Base64 texts, pictures and the binary fields of open recordsets. Writing a
// field only sets its value; the caller saves the row.
void GravaArquivoNoCampo(const QString& Arquivo, Recordset& rs, const QString& Campo);
void GravaBase64NoCampo(const QString& Base64, Recordset& rs, const QString& Campo);
QByteArray ConverteBlobEmBytes(const QVariant& Valor);
// A null image when the bytes are no picture that can be read.
QImage CarregaFiguraBlob(const QVariant& Valor);
// The icon of a formula (tb_formula.imagem) redrawn at the size in twips on white; a null image
// when the formula has none.
QImage CarregaIconeFormula(const ContextoSistema& ctx, qint32 Codigo, double Largura, double Altura);
