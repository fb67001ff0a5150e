#pragma once
#include <QString>
#include <exception>
#include <string>

// An error raised to the caller, as the old runtime's Err.Raise: number, description, source.
// The central error report (TrataErro) reads the one in flight.
class ErroSistema : public std::exception {
public:
    // The provider numbers that callers test for.
    static constexpr long E_FAIL = -2147467259;                  // 0x80004005: generic failure
    static constexpr long DB_E_ERRORSINCOMMAND = -2147217900;    // 0x80040E14: invalid object or statement
    static constexpr long DB_E_INTEGRITYVIOLATION = -2147217873; // 0x80040E2F: constraint refused the row
    // 0x80040E21: a value that does not fit its column, refused before it was sent; the
    // description is the message for the clerk (the column's display name and its limit).
    static constexpr long E_VALORCOLUNA = -2147217887;

    ErroSistema() = default;
    ErroSistema(long numero, QString descricao, QString origem = {}, QString estadoSql = {})
        : Numero(numero),
          Descricao(std::move(descricao)),
          Origem(std::move(origem)),
          EstadoSql(std::move(estadoSql)),
          m_texto(Descricao.toStdString())
    {}

    long Numero = 0;
    QString Descricao;
    QString Origem;
    QString EstadoSql; // SQLSTATE when the error came from the database
    // The failed statement and its bound values as the logs show them (secrets masked).
    QString Instrucao;
    QString Valores;

    const char* what() const noexcept override { return m_texto.c_str(); }

private:
    std::string m_texto;
};
