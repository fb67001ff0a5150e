// Reads and commands with bound values, under the failure protocol of the data-access object.
#include "core/dados/DBFunc.h"

#include "core/base/ErroSistema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// A value as the server columns take it: true is 1 (BIT columns are smallint), a date and time is
// the wall-clock text (the driver would send it as UTC with a zone).
QVariant ValorLigado(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default: return v;
    }
}
} // namespace

QSqlQuery& DBFunc::ExecutaComValores(const QString& sql, const QVariantList& valores)
{
    if (!m_conectado)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."), QString(), QStringLiteral("08003"));
    RecusaCaractereNulo(sql);
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString)
            RecusaCaractereNulo(v.toString());
    QSqlQuery& q = Preparada(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, ValorLigado(valores.at(i)));
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        // a statement the server no longer knows (a dropped table) is prepared again next time
        m_preparadas.remove(sql);
        throw ErroDe(e, sql, valores);
    }
    return q;
}

ResultadoBanco<QVariant> DBFunc::ConsultaValor(const QString& Consulta, const QVariantList& Valores, bool MostraErro)
{
    QVariant r;
    Falha f;
    f.origem = QStringLiteral("YemDB.ConsultaValor - Consulta: ") + Consulta;
    f.tag = QStringLiteral("CONSULTAVALOR - SQL: ") + Consulta;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar uma consulta SQL");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    f.mostra = MostraErro;
    ErroSistema erro;
    const bool ok = Protegido(
        f,
        [&] {
            r = QVariant();
            if (Valores.isEmpty()) {
                QSqlQuery q(VariavelADODBConnection());
                q.setForwardOnly(true);
                Executa(q, Consulta);
                if (q.next())
                    r = q.value(0);
                return;
            }
            QSqlQuery& q = ExecutaComValores(Consulta, Valores);
            if (q.next())
                r = q.value(0);
            q.finish();
        },
        &erro);
    if (!ok)
        return erro;
    return r;
}

ResultadoBanco<RecordsetPtr> DBFunc::ConsultaRecordset(const QString& Consulta, const QVariantList& Valores,
                                                       bool MostraErro)
{
    RecordsetPtr rs;
    Falha f;
    f.origem = QStringLiteral("YemDB.ConsultaRecordset - Consulta: ") + Consulta;
    f.tag = QStringLiteral("CONSULTARECORDSET - SQL: ") + Consulta;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar uma consulta SQL");
    f.icone = Dialogos::Icone::Critico;
    f.numeroNaMensagem = true;
    f.mostra = MostraErro;
    ErroSistema erro;
    const bool ok = Protegido(
        f,
        [&] {
            if (Valores.isEmpty()) {
                QSqlQuery q(VariavelADODBConnection());
                q.setForwardOnly(true);
                Executa(q, Consulta);
                rs = LeRecordset(q);
                return;
            }
            QSqlQuery& q = ExecutaComValores(Consulta, Valores);
            try {
                rs = LeRecordset(q);
            } catch (...) {
                q.finish();
                throw;
            }
            q.finish();
        },
        &erro);
    if (!ok)
        return erro;
    rs->DefineEdicaoLocal(true);
    return rs;
}

ResultadoBanco<QVector<QVector<QVariant>>> DBFunc::ConsultaArray(const QString& Consulta, const QVariantList& Valores,
                                                                 bool MostraErro)
{
    const ResultadoBanco<RecordsetPtr> rs = ConsultaRecordset(Consulta, Valores, MostraErro);
    if (!rs)
        return rs.Erro();
    const Recordset& r = *rs.Valor();
    QVector<QVector<QVariant>> campos(r.FieldCount());
    for (const auto& linha : r.Linhas())
        for (int i = 0; i < campos.size(); ++i)
            campos[i].append(linha.value(i));
    if (r.Linhas().isEmpty())
        campos.clear();
    return campos;
}

ResultadoBanco<int> DBFunc::ExecutaInstrucao(const QString& Comando, const QVariantList& Valores, bool MostraErro)
{
    int linhas = -1;
    Falha f;
    f.origem = QStringLiteral("YemDB.ExecutaInstrucao - SQL: ") + Comando;
    f.tag = QStringLiteral("EXECUTAINSTRUCAO - SQL: ") + Comando;
    f.mensagem = QStringLiteral("Ocorreu um erro ao executar o comando ''") + Comando + QStringLiteral("''");
    f.mostra = MostraErro;
    bool propria = false;
    f.antesDeRepetir = [&] {
        TerminaTransacaoPropria(propria, false);
        propria = false;
    };
    ErroSistema erro;
    const bool ok = Protegido(
        f,
        [&] {
            if (Valores.isEmpty() && !EhPostgres() && !Comando.contains(QLatin1Char(';'))) {
                // one statement by itself: a PRAGMA may not run inside a transaction
                QSqlQuery q(VariavelADODBConnection());
                Executa(q, Comando);
                linhas = q.numRowsAffected();
                return;
            }
            if (Valores.isEmpty()) {
                // a text of several statements: one unit of work, as ExecutaComando sends it
                if (!EhPostgres())
                    ComecaTransacaoPropria(propria);
                ExecutaLote(Comando);
                TerminaTransacaoPropria(propria, true);
                propria = false;
                linhas = -1;
                return;
            }
            QSqlQuery& q = ExecutaComValores(Comando, Valores);
            linhas = q.numRowsAffected();
            q.finish();
        },
        &erro);
    EsqueceAposComando(Comando);
    if (!ok)
        return erro;
    return linhas;
}

QVector<QVector<QVariant>> DBFunc::ConsultaLinhas(const QString& Consulta, const QVariantList& Valores)
{
    const auto r = ConsultaRecordset(Consulta, Valores);
    if (!r || !r.Valor())
        return {};
    return r.Valor()->Linhas();
}
