/*
 * Compares the version of the SQL functions compiled into the program with the one a connected
 * database reports, and installs them when the database is behind. Garante drives the rest: it
 * ends at once for a file database, then settles the citext extension, then compares the versions
 * and calls the DBFunc's installer only if needed. The program's own version is read from the
 * script once and kept for the life of the process.
 */
#include "core/dados/CompatibilidadeBanco.h"

#include "core/dados/DBFunc.h"

#include <QFile>
#include <QRegularExpression>

// The SQL files of this library are compiled in; a static library must ask for them.
static void CarregaRecursos()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(core_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

int CompatibilidadeBanco::VersaoPrograma()
{
    static const int versao = [] {
        CarregaRecursos();
        QFile f(QStringLiteral(":/core/sql/compatibilidade.sql"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // A text such as "FUNCTION vk_versao_compatibilidade() ... RETURN 12;" gives 12. No
        // semicolon may stand between the header and RETURN, or the version reads as 0.
        static const QRegularExpression marca(
            QStringLiteral("FUNCTION\\s+vk_versao_compatibilidade\\(\\)[^;]*\\bRETURN\\s+([0-9]+)\\s*;"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = marca.match(QString::fromUtf8(f.readAll()));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }();
    return versao;
}

int CompatibilidadeBanco::VersaoInstalada(DBFunc& db)
{
    // to_regprocedure answers NULL for an unknown function, where calling it directly would raise
    // an error.
    const ResultadoBanco<QVariant> existe = db.ConsultaValor(
        QStringLiteral("SELECT to_regprocedure('vk_versao_compatibilidade()') IS NOT NULL"), {}, false);
    if (!existe || !existe.Valor().toBool())
        return 0;
    const ResultadoBanco<QVariant> v = db.ConsultaValor(QStringLiteral("SELECT vk_versao_compatibilidade()"), {},
                                                        false);
    return v ? v.Valor().toInt() : 0;
}

CompatibilidadeBanco::Estado CompatibilidadeBanco::Garante(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return Estado::Pronta;
    const ResultadoBanco<QVariant> temExtensao = db.ConsultaValor(
        QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname = 'citext'"), {}, true);
    if (!temExtensao)
        return Estado::Falhou;
    if (temExtensao.Valor().toInt() == 0) {
        const ResultadoBanco<QVariant> disponivel = db.ConsultaValor(
            QStringLiteral("SELECT count(*) FROM pg_available_extensions WHERE name = 'citext'"), {}, true);
        if (!disponivel)
            return Estado::Falhou;
        if (disponivel.Valor().toInt() == 0)
            return Estado::Indisponivel;
        // A trusted extension: the database's owner (or a login with CREATE on it) may create it.
        const ResultadoBanco<int> r = db.ExecutaInstrucao(ComandoExtensao(), {}, false);
        if (!r)
            return r.Erro().EstadoSql == QLatin1String("42501") ? Estado::SemExtensao : Estado::Falhou;
    }
    // A program version of 0 never counts as installed, since 0 >= 0 would accept a database
    // without the functions. A newer database is left as it is.
    if (VersaoInstalada(db) >= VersaoPrograma() && VersaoPrograma() > 0)
        return Estado::Pronta;
    return db.InstalaCompatibilidade() ? Estado::Pronta : Estado::Falhou;
}
