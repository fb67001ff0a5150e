#include "ApoioTesteOS.h"

#include "core/dados/Parametros.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <iostream>

void SuiteModuloOS::SetUp()
{
    SuiteBancoAtualizado::SetUp();
    f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
    EsqueceParametros();
}

void SuiteModuloOS::TearDown()
{
    // a failed test shows the boxes it left unread
    if (HasFailure())
        for (const auto& c : ctx->dialogos.caixas)
            std::cerr << "caixa: " << qPrintable(c.texto) << "\n";
    for (auto it = m_parametrosOriginais.cbegin(); it != m_parametrosOriginais.cend(); ++it)
        f->Sql(QStringLiteral("UPDATE cadpartez SET %1 = ?").arg(it.key()), {it.value()});
    f.reset();
    EsqueceParametros();
    SuiteBancoAtualizado::TearDown();
}

void SuiteModuloOS::Parametros(const QVariantMap& valores)
{
    if (!f->Valor(QStringLiteral("SELECT 1 FROM cadpartez LIMIT 1")).isValid())
        f->Sql(QStringLiteral("INSERT INTO cadpartez DEFAULT VALUES"));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (!m_parametrosOriginais.contains(it.key()))
            m_parametrosOriginais.insert(it.key(),
                                         f->Valor(QStringLiteral("SELECT %1 FROM cadpartez LIMIT 1").arg(it.key())));
        f->Sql(QStringLiteral("UPDATE cadpartez SET %1 = ?").arg(it.key()), {it.value()});
    }
    EsqueceParametros();
}

void SuiteModuloOS::Produto(const QString& codigo, QVariantMap campos)
{
    if (f->Valor(QStringLiteral("SELECT 1 FROM cadpro WHERE codigo = ?"), {codigo}).isValid())
        return;
    campos.insert(QStringLiteral("codigo"), codigo);
    if (!campos.contains(QStringLiteral("descricao")))
        campos.insert(QStringLiteral("descricao"), QString(QStringLiteral("Produto ") + codigo));
    f->Insere(QStringLiteral("cadpro"), campos, QStringLiteral("codigo"));
}

QString SuiteModuloOS::Linhas(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db->VariavelADODBConnection());
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << qPrintable(sql);
    QStringList linhas;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        linhas << colunas.join(QLatin1Char('/'));
    }
    return linhas.join(QLatin1Char(' '));
}

QString SuiteModuloOS::PostoAtivo(const QString& codigo, int tipoGrupo, QVariantMap campos)
{
    if (!f->Valor(QStringLiteral("SELECT 1 FROM cadposto WHERE codigo = ?"), {codigo}).isValid())
        return f->Posto(codigo, tipoGrupo, campos);
    f->Sql(QStringLiteral("UPDATE cadposto SET inativo = 0, tipo = ?, empresa = ? WHERE codigo = ?"),
           {f->GrupoMaquina(tipoGrupo), campos.value(QStringLiteral("empresa")), codigo});
    return codigo;
}
