#include "core/base/MensagemRestricao.h"

#include "core/base/ErroSistema.h"

#include <QRegularExpression>

namespace {

// Registers a new installation must fill before others can refer to them.
struct Cadastro {
    const char* tabela;
    const char* mensagem;
};
// clang-format off
const Cadastro kCadastros[] = {
    {"cademp",     "Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."},
    {"cadunidade", "Cadastre antes as unidades de medida: elas são mantidas pelo sistema de gestão que compartilha este banco."},
};
// clang-format on

QString Antes(const QString& tabela)
{
    for (const Cadastro& c : kCadastros)
        if (tabela.compare(QLatin1String(c.tabela), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.mensagem);
    return QString();
}

// The first capture of the pattern in the server's text, or empty.
QString Acha(const QString& texto, const char* padrao)
{
    const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(padrao)).match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString MensagemRestricao(const ErroSistema& erro)
{
    const QString& t = erro.Descricao;
    // refused before it was sent: the description is already the clerk's message
    if (erro.Numero == ErroSistema::E_VALORCOLUNA)
        return t;
    // A value past its column that reached the server by a way that does not check first.
    if (erro.EstadoSql == QLatin1String("23514")) {
        const QString restricao = Acha(t, R"re(violates check constraint "([^"]+)")re").toLower();
        static const QRegularExpression tamanho(QStringLiteral("^(.+)_tam(\\d+)$"));
        if (const auto m = tamanho.match(restricao); m.hasMatch())
            return QStringLiteral("Não foi possível gravar: o campo %1 aceita no máximo %2 caracteres.")
                .arg(m.captured(1), m.captured(2));
    }
    if (erro.EstadoSql == QLatin1String("22001"))
        return QStringLiteral("Não foi possível gravar: um texto informado é mais longo do que o seu campo aceita.");
    if (erro.EstadoSql == QLatin1String("22003"))
        return QStringLiteral("Não foi possível gravar: um valor informado está fora do limite do seu campo.");
    if (erro.EstadoSql == QLatin1String("23503")) {
        // a row others still refer to
        const QString usada = Acha(t, R"re(violates foreign key constraint "[^"]+" on table "([^"]+)")re");
        if (!usada.isEmpty())
            return QStringLiteral("Não foi possível excluir: o registro ainda é usado em %1.").arg(usada);
        // a row that refers to one that is missing: the column from the key's name, by this
        // system's rule (FK_<table>_<column>) or the server's (<table>_<column>_fkey)
        const QString tabela = Acha(t, R"re(on table "([^"]+)" violates)re").toLower();
        QString coluna = Acha(t, R"re(foreign key constraint "([^"]+)")re").toLower();
        if (coluna.startsWith(QLatin1String("fk_") + tabela + QLatin1Char('_')))
            coluna = coluna.mid(tabela.size() + 4);
        else if (coluna.startsWith(tabela + QLatin1Char('_')) && coluna.endsWith(QLatin1String("_fkey")))
            coluna = coluna.mid(tabela.size() + 1).chopped(5);
        else
            coluna.clear();
        if (coluna == QLatin1String("idempresa"))
            return Antes(QStringLiteral("cademp"));
        if (coluna == QLatin1String("unidade"))
            return Antes(QStringLiteral("cadunidade"));
        if (!coluna.isEmpty())
            return QStringLiteral("Não foi possível gravar: o valor informado em %1 não está cadastrado. "
                                  "Cadastre-o antes.")
                .arg(coluna);
        return QStringLiteral("Não foi possível gravar: um dado de que este registro depende não está cadastrado.");
    }
    if (erro.EstadoSql == QLatin1String("23502")) {
        const QString coluna = Acha(t, R"re(null value in column "([^"]+)")re");
        // the company of a new installation that has none yet
        if (coluna.compare(QLatin1String("idempresa"), Qt::CaseInsensitive) == 0)
            return Antes(QStringLiteral("cademp"));
        if (!coluna.isEmpty())
            return QStringLiteral("Não foi possível gravar: o campo %1 não pode ficar vazio.").arg(coluna);
        return QStringLiteral("Não foi possível gravar: um campo obrigatório ficou vazio.");
    }
    return QString();
}
