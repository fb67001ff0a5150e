#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

// What a failed statement leaves in the logs: the statement and its bound values, with the values
// of columns that hold secrets (passwords, keys, tokens) as "***".

// A column whose values are secrets, by its name (any case): UsuSen, SenhaCAM, ProxySenha,
// Password_SistemaTerceiro, Token, ...
bool ColunaSecreta(const QString& coluna);

// The statement with each text literal that is compared with, assigned to or inserted into a
// secret column replaced by '***'.
QString SqlParaLog(const QString& sql);

// The values bound to the statement's ? marks, in order, as "(1, 'Ana', Null, ***)": a value
// compared with, assigned to or inserted into a secret column is "***"; long texts are cut.
QString ValoresParaLog(const QString& sql, const QVariantList& valores);

// The texts of the statement that are secrets: its literals and bound values that go to secret
// columns.
QStringList SegredosDe(const QString& sql, const QVariantList& valores);

// The text with every whole occurrence of each secret (not inside a longer word) as "***": the
// server's message may quote the row or the statement it refused.
QString OcultaSegredos(const QString& texto, const QStringList& segredos);
