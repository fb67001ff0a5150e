#include "testkit/FixtureProducao.h"

#include "core/dados/PostgresNativo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
QString Texto(const QSqlQuery& q, const QString& sql)
{
    return sql + QStringLiteral(": ") + q.lastError().text();
}
} // namespace

QVariant FixtureProducao::Valor(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(m_conexao);
    bool ok = q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ok = ok && q.exec();
    EXPECT_TRUE(ok) << qPrintable(Texto(q, sql));
    if (!ok || !q.next())
        return QVariant();
    return q.value(0);
}

void FixtureProducao::Sql(const QString& sql, const QVariantList& valores)
{
    if (valores.isEmpty()) {
        // A text of several statements goes straight through libpq, which reports the first one
        // that failed (Qt's driver reports only the first statement's result).
        QString erro, estado;
        EXPECT_TRUE(ExecutaScriptPostgres(m_conexao, sql, &erro, &estado))
            << qPrintable(sql) << ": " << qPrintable(erro) << " (" << qPrintable(estado) << ")";
        return;
    }
    QSqlQuery q(m_conexao);
    bool ok = q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    ok = ok && q.exec();
    EXPECT_TRUE(ok) << qPrintable(Texto(q, sql));
}

QVariant FixtureProducao::Insere(const QString& tabela, const QVariantMap& campos, const QString& chave)
{
    QStringList colunas, marcas;
    QVariantList valores;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        colunas << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                            .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")), chave);
    return Valor(sql, valores);
}

int FixtureProducao::Ordem(QVariantMap campos)
{
    const int nrserv = Valor(QStringLiteral("SELECT coalesce(max(nrserv), 1000) + 1 FROM cados")).toInt();
    campos.insert(QStringLiteral("nrserv"), nrserv);
    if (!campos.contains(QStringLiteral("situacao")))
        campos.insert(QStringLiteral("situacao"), 1);
    if (!Valor(QStringLiteral("SELECT 1 FROM cademp WHERE codigo = 1")).isValid())
        Sql(QStringLiteral("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE VALUES (1)"));
    if (!campos.contains(QStringLiteral("empresa")))
        campos.insert(QStringLiteral("empresa"), 1);
    Insere(QStringLiteral("cados"), campos, QStringLiteral("nrserv"));
    return nrserv;
}

int FixtureProducao::GrupoMaquina(int tipo)
{
    const int codigo = 900 + tipo;
    if (!Valor(QStringLiteral("SELECT 1 FROM cadgrumaq WHERE codigo = ?"), {codigo}).isValid())
        Insere(QStringLiteral("cadgrumaq"),
               {{QStringLiteral("codigo"), codigo},
                {QStringLiteral("descricao"), QStringLiteral("Grupo %1").arg(tipo)},
                {QStringLiteral("tipo"), tipo}},
               QStringLiteral("codigo"));
    return codigo;
}

QString FixtureProducao::Posto(const QString& codigo, int tipoGrupo, QVariantMap campos)
{
    campos.insert(QStringLiteral("codigo"), codigo);
    if (!campos.contains(QStringLiteral("descricao")))
        campos.insert(QStringLiteral("descricao"), QString(QStringLiteral("Posto ") + codigo));
    if (!campos.contains(QStringLiteral("tipo")))
        campos.insert(QStringLiteral("tipo"), GrupoMaquina(tipoGrupo));
    Insere(QStringLiteral("cadposto"), campos, QStringLiteral("codigo"));
    return codigo;
}

int FixtureProducao::Posicao(int nrserv, int pai, double quant, QVariantMap campos)
{
    campos.insert(QStringLiteral("nrserv"), nrserv);
    campos.insert(QStringLiteral("pai"), pai);
    campos.insert(QStringLiteral("quant"), quant);
    return Insere(QStringLiteral("cadpos"), campos).toInt();
}

int FixtureProducao::Sequencia(int posicao, int sequencia, const QString& posto, QVariantMap campos)
{
    campos.insert(QStringLiteral("posicao"), posicao);
    campos.insert(QStringLiteral("sequencia"), sequencia);
    campos.insert(QStringLiteral("posto"), posto.isEmpty() ? QVariant() : QVariant(posto));
    if (!campos.contains(QStringLiteral("nrserv")))
        campos.insert(QStringLiteral("nrserv"),
                      Valor(QStringLiteral("SELECT nrserv FROM cadpos WHERE auto = ?"), {posicao}));
    return Insere(QStringLiteral("cadseq"), campos).toInt();
}

int FixtureProducao::Execucao(int programa, int quant, QVariantMap campos)
{
    campos.insert(QStringLiteral("programa"), programa);
    campos.insert(QStringLiteral("quant"), quant);
    if (!campos.contains(QStringLiteral("executando")))
        campos.insert(QStringLiteral("executando"), 0);
    if (!campos.contains(QStringLiteral("inicio")))
        campos.insert(QStringLiteral("inicio"), QStringLiteral("2024-03-04 08:00:00"));
    if (!campos.contains(QStringLiteral("fim")))
        campos.insert(QStringLiteral("fim"), QStringLiteral("2024-03-04 09:00:00"));
    if (!campos.contains(QStringLiteral("posto")))
        campos.insert(QStringLiteral("posto"),
                      Valor(QStringLiteral("SELECT posto FROM cadseq WHERE auto = ?"), {programa}));
    return Insere(QStringLiteral("cadexe"), campos).toInt();
}

int FixtureProducao::ItemServico(int programa, int quant, int envio, int qrlfat)
{
    const int sol =
        Insere(QStringLiteral("cadsolserv"), {{QStringLiteral("envio"), envio}}, QStringLiteral("codigo")).toInt();
    return Insere(QStringLiteral("cadsolservitem"),
                  {{QStringLiteral("codsol"), sol},
                   {QStringLiteral("programa"), programa},
                   {QStringLiteral("quant"), quant},
                   {QStringLiteral("qrlfat"), qrlfat}})
        .toInt();
}

void FixtureProducao::Refugo(int programa, int situacao, double qtd, double qtdRejeitada)
{
    Insere(QStringLiteral("cadsolrefugo"),
           {{QStringLiteral("criadopor"), 1},
            {QStringLiteral("programa"), programa},
            {QStringLiteral("qtd"), qtd},
            {QStringLiteral("situacao"), situacao},
            {QStringLiteral("defeito"), 1},
            {QStringLiteral("motivo"), 1},
            {QStringLiteral("causa"), QStringLiteral("teste")},
            {QStringLiteral("qtdrejeitada"), qtdRejeitada},
            {QStringLiteral("idlocalaprovada"), 1}},
           QStringLiteral("id_solrefugo"));
}

void FixtureProducao::Unidade(const QString& unidade, int inteiro)
{
    // a database built from nothing holds the common units already: the unit as the test wants it
    Valor(QStringLiteral("INSERT INTO cadunidade (unidade, inteiro) VALUES (?, ?) ON CONFLICT (unidade)"
                         " DO UPDATE SET inteiro = EXCLUDED.inteiro RETURNING unidade"),
          {unidade, inteiro});
}
