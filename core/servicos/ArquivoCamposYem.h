#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The file of column display names and descriptions (Campos.yem): a little-endian signed 32-bit
// record count, then per record four strings (table, column, display name, description), each a
// 16-bit unsigned length and that many bytes of Windows-1252 text.
namespace ArquivoCamposYem {

struct Registro {
    QString tabela, campo, nome, descricao;
};

QByteArray Grava(const QVector<Registro>& registros);
// The records of a whole file, read strictly: a short or cut file, a count that does not match
// the records, bytes left after the last record or a record without table or column are refused
// with the reason in erro.
std::optional<QVector<Registro>> Le(const QByteArray& dados, QString* erro);

} // namespace ArquivoCamposYem
