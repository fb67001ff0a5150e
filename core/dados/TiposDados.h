#pragma once

// The engine of a connection (TipoBanco of the connection file's sections).
enum TipoBancoDados : int {
    kBancoServidor = 0, // the server database: PostgreSQL
    kBancoArquivo = 1,  // the file database: SQLite
};

// The ADO data-type codes that schema steps, staged fields and recordset fields carry.
namespace TipoAdo {
constexpr int adSmallInt = 2;
constexpr int adInteger = 3;
constexpr int adSingle = 4;
constexpr int adDouble = 5;
constexpr int adCurrency = 6;
constexpr int adDate = 7;
constexpr int adBoolean = 11;
constexpr int adDecimal = 14;
constexpr int adUnsignedTinyInt = 17;
constexpr int adBigInt = 20;
constexpr int adGUID = 72;
constexpr int adBinary = 128;
constexpr int adChar = 129;
constexpr int adWChar = 130;
constexpr int adNumeric = 131;
constexpr int adDBDate = 133;
constexpr int adDBTime = 134;
constexpr int adDBTimeStamp = 135;
constexpr int adVarChar = 200;
constexpr int adLongVarChar = 201;
constexpr int adVarWChar = 202;
constexpr int adLongVarWChar = 203;
constexpr int adLongVarBinary = 205;
} // namespace TipoAdo
