// Staged writes, SQL-text writes, transactions and the write-back of updatable recordsets.
#include "core/dados/DBFunc.h"
#include "core/dados/TiposDados.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {
bool TipoInteiro(const QString& t)
{
    return t == QLatin1String("int2") || t == QLatin1String("int4") || t == QLatin1String("int8")
        || t.contains(QLatin1String("int"), Qt::CaseInsensitive);
}
bool TipoNumerico(const QString& t)
{
    return TipoInteiro(t) || t == QLatin1String("float4") || t == QLatin1String("float8")
        || t.startsWith(QLatin1String("numeric"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("real"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("double"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("money"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("decimal"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("float"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("bit"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("smallint"), Qt::CaseInsensitive);
}
bool TipoData(const QString& t)
{
    return t.startsWith(QLatin1String("timestamp"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("date"), Qt::CaseInsensitive);
}
bool TipoTexto(const QString& t)
{
    return t == QLatin1String("citext") || t == QLatin1String("text") || t == QLatin1String("varchar")
        || t == QLatin1String("bpchar") || t.contains(QLatin1String("char"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("text"), Qt::CaseInsensitive);
}

QString TextoDataHora(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString ComoTexto(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return RuntimeVB::TextoDe(v);
}
} // namespace

// ---------------------------------------------------------------- staging

DBFuncCol* DBFunc::Add(const QString& Campo, const QVariant& Valor, bool Atualizar, bool UcaseTexto,
                       bool RemoveAspasSimples)
{
    Q_UNUSED(UcaseTexto); // accepted and ignored, as it always was
    try {
        auto item = std::make_shared<DBFuncCol>();
        if (!Campo.trimmed().isEmpty())
            item->Campo = Campo;
        QVariant v = Valor;
        const bool texto = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray
            || v.typeId() == QMetaType::QChar;
        if (!v.isValid() || v.isNull() || (texto && v.toString().trimmed().isEmpty())) {
            v = QVariant();
        } else if (texto && RemoveAspasSimples) {
            QString s = v.toString();
            s.replace(QLatin1Char('\''), QLatin1Char('`'));
            v = s.trimmed();
        }
        for (auto& existente : m_campos) {
            if (existente->Campo.compare(Campo, Qt::CaseInsensitive) == 0) {
                existente->setValor(v);
                return nullptr;
            }
        }
        item->setValor(v);
        item->Atualiza = Atualizar;
        m_campos.append(item);
        return item.get();
    } catch (const ErroSistema& e) {
        const QString rotina = QStringLiteral("DbFunc.Add ") + Campo + QStringLiteral(",") + ComoTexto(Valor);
        if (m_levantaErros) {
            ErroSistema r = e;
            r.Origem = rotina;
            throw r;
        }
        TrataErro(Contexto(), rotina, nullptr);
        return nullptr;
    }
}

DBFuncCol* DBFunc::Item(int indice)
{
    if (indice < 1 || indice > m_campos.size())
        throw ErroSistema(9, QStringLiteral("Subscrito fora do intervalo"));
    return m_campos.at(indice - 1).get();
}

DBFuncCol* DBFunc::Item(const QString& Campo)
{
    for (auto& c : m_campos)
        if (c->Campo.compare(Campo, Qt::CaseInsensitive) == 0)
            return c.get();
    throw ErroSistema(5, QStringLiteral("Chamada de procedimento ou argumento inválido"));
}

void DBFunc::Remove(int indice)
{
    if (indice < 1 || indice > m_campos.size())
        throw ErroSistema(9, QStringLiteral("Subscrito fora do intervalo"));
    m_campos.remove(indice - 1);
}

void DBFunc::RemoveAll()
{
    m_campos.clear();
}

// ---------------------------------------------------------------- column knowledge

const QVector<DBFunc::ColunaTabela>& DBFunc::ColunasTabela(const QString& tabela)
{
    const QString chave = tabela.trimmed().toLower();
    auto it = m_colunas.constFind(chave);
    if (it != m_colunas.constEnd())
        return *it;
    QVector<ColunaTabela> cols;
    if (m_conectado) {
        QSqlQuery q(VariavelADODBConnection());
        q.setForwardOnly(true);
        if (EhPostgres()) {
            // a plain statement with the name as a literal: one round trip instead of three
            if (!chave.contains(QChar(0))
                && q.exec(QStringLiteral(
                              "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN bt.typname ELSE t.typname END, "
                              "a.attidentity <> '', a.attnotnull, "
                              "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, "
                              // the length a text column keeps by a check of its own or of its domain
                              "(SELECT min(substring(pg_get_constraintdef(k.oid) FROM "
                              "'char_length\\(.*\\) <= ([0-9]+)')::int) FROM pg_constraint k WHERE k.contype = 'c' "
                              "AND ((k.conrelid = c.oid AND k.conkey = ARRAY[a.attnum]) OR k.contypid = a.atttypid)) "
                              "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                              "JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_type bt ON bt.oid = t.typbasetype "
                              "WHERE c.oid = to_regclass(%1) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")
                              .arg(LiteralTexto(chave))))
                while (q.next()) {
                    ColunaTabela col;
                    col.nome = q.value(0).toString();
                    col.tipo = q.value(1).toString();
                    col.identidade = q.value(2).toBool();
                    col.naoNulo = q.value(3).toBool();
                    // the type modifier: varchar(n) and bpchar(n) hold n + 4, numeric(p, s) (p << 16 | s) + 4
                    const int modificador = q.value(4).toInt() - 4;
                    if (modificador >= 0 && (col.tipo == QLatin1String("varchar") || col.tipo == QLatin1String("bpchar")))
                        col.tamanho = modificador;
                    else if (modificador >= 0 && col.tipo == QLatin1String("numeric")) {
                        col.precisao = (modificador >> 16) & 0xffff;
                        col.escala = modificador & 0xffff;
                    }
                    if (!q.value(5).isNull() && (col.tamanho == 0 || q.value(5).toInt() < col.tamanho))
                        col.tamanho = q.value(5).toInt();
                    cols.append(col);
                }
        } else {
            // PRAGMA takes no parameters; the name is checked to be a plain identifier first.
            static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            if (id.match(chave).hasMatch() && q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(chave)))
                while (q.next()) {
                    ColunaTabela col;
                    col.nome = q.value(1).toString();
                    col.tipo = q.value(2).toString();
                    col.identidade =
                        q.value(5).toInt() > 0 && col.tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                    col.naoNulo = q.value(3).toBool();
                    cols.append(col);
                }
        }
    }
    // What each column takes, worked out once: every write checks its values against it.
    for (ColunaTabela& c : cols)
        c.formato = FormatoColuna::DoTipoServidor(c.nome, c.tipo, c.tamanho, c.precisao, c.escala);
    // A table that does not exist yet is not remembered, so a later read sees it once created.
    if (cols.isEmpty()) {
        static const QVector<ColunaTabela> vazio;
        return vazio;
    }
    return *m_colunas.insert(chave, cols);
}

QSqlQuery& DBFunc::Preparada(const QString& sql)
{
    GaranteBarraComum();
    auto it = m_preparadas.find(sql);
    if (m_somenteLeitura)
        VerificaLeitura(sql, it == m_preparadas.end());
    if (it == m_preparadas.end()) {
        if (m_preparadas.size() > 200)
            m_preparadas.clear();
        auto q = std::make_shared<QSqlQuery>(VariavelADODBConnection());
        if (!q->prepare(sql))
            LancaErro(*q);
        it = m_preparadas.insert(sql, q);
    }
    return **it;
}

void DBFunc::EsqueceColunas(const QString& tabela)
{
    m_preparadas.clear();
    if (tabela.isEmpty())
        m_colunas.clear();
    else
        m_colunas.remove(tabela.trimmed().toLower());
}

QString DBFunc::IdentidadeTabela(const QString& tabela)
{
    for (const auto& c : ColunasTabela(tabela))
        if (c.identidade)
            return c.nome;
    return QString();
}

FormatoColuna DBFunc::FormatoDaColuna(const QString& Tabela, const QString& Campo)
{
    for (const auto& c : ColunasTabela(Tabela))
        if (c.nome.compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) {
            FormatoColuna f = c.formato;
            f.campo = f.rotulo = Campo.trimmed();
            const QString nome = RetornaPropriedadesCampo(Tabela, c.nome, true).trimmed();
            if (!nome.isEmpty())
                f.rotulo = nome;
            return f;
        }
    FormatoColuna f;
    f.campo = f.rotulo = Campo.trimmed();
    return f;
}

QString DBFunc::RecusaValor(const QString& Tabela, const QString& Campo, const QVariant& Valor, const QString& Rotulo)
{
    // The display name is read only for a value refused.
    for (const auto& c : ColunasTabela(Tabela))
        if (c.nome.compare(Campo.trimmed(), Qt::CaseInsensitive) == 0) {
            if (c.formato.Recusa(Valor).isEmpty())
                return QString();
            FormatoColuna f = c.formato;
            f.campo = f.rotulo = Campo.trimmed();
            if (!Rotulo.trimmed().isEmpty())
                f.rotulo = Rotulo.trimmed();
            else
                f = FormatoDaColuna(Tabela, Campo);
            return f.Recusa(Valor);
        }
    return QString();
}

void DBFunc::RecusaForaDaColuna(const QVariant& valor, const QString& tabela, const QString& campo,
                                const ColunaTabela& coluna)
{
    if (coluna.formato.RecusaServidor(valor).isEmpty())
        return;
    FormatoColuna nomeado = coluna.formato;
    nomeado.campo = nomeado.rotulo = campo.trimmed();
    const QString nome = RetornaPropriedadesCampo(tabela, coluna.nome, true).trimmed();
    if (!nome.isEmpty())
        nomeado.rotulo = nome;
    throw ErroSistema(ErroSistema::E_VALORCOLUNA, nomeado.RecusaServidor(valor), tabela + QLatin1Char('.') + campo);
}

// A value as the column stores it, as the old provider converted a typed field assignment:
// texts into numbers and dates by the regional settings, True as 1, a fraction into an integer
// column truncated.
QVariant DBFunc::ValorParaColuna(const QVariant& valor, const QString& tabela, const QString& campo)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    QString tipo;
    const int id = valor.typeId();
    if (id == QMetaType::QString)
        RecusaCaractereNulo(valor.toString());
    for (const auto& c : ColunasTabela(tabela))
        if (c.nome.compare(campo, Qt::CaseInsensitive) == 0) {
            tipo = c.tipo;
            RecusaForaDaColuna(valor, tabela, campo, c);
            break;
        }
    if (tipo.isEmpty()) {
        if (id == QMetaType::Bool)
            return valor.toBool() ? 1 : 0;
        if (id == QMetaType::QDateTime)
            return TextoDataHora(valor.toDateTime());
        if (id == QMetaType::QDate)
            return TextoDataHora(valor.toDate().startOfDay());
        return valor;
    }
    if (TipoNumerico(tipo)) {
        if (id == QMetaType::Bool)
            return valor.toBool() ? 1 : 0;
        double d = RuntimeVB::CDbl(valor);
        if (TipoInteiro(tipo))
            return static_cast<qlonglong>(std::trunc(d));
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short)
            return valor.toLongLong();
        return d;
    }
    if (TipoData(tipo)) {
        if (id == QMetaType::QDateTime)
            return TextoDataHora(valor.toDateTime());
        if (id == QMetaType::QDate)
            return TextoDataHora(valor.toDate().startOfDay());
        return TextoDataHora(RuntimeVB::CDate(valor));
    }
    if (TipoTexto(tipo)) {
        if (id == QMetaType::QString)
            return valor;
        return RuntimeVB::TextoDe(valor);
    }
    if (id == QMetaType::Bool)
        return valor.toBool() ? 1 : 0;
    return valor;
}

// ---------------------------------------------------------------- staged writes

// The INSERT of every staged item, its values converted to the columns' types, and the identity
// column it returns when the caller asks for the new key.
QString DBFunc::MontaInsercao(const QString& Tabela, const QString& RetornaCodigo, QVariantList* valores,
                              QString* retorno)
{
    QString colunas, marcas;
    for (const auto& c : m_campos) {
        if (!colunas.isEmpty()) {
            colunas += QLatin1Char(',');
            marcas += QLatin1Char(',');
        }
        colunas += NomeSql(c->Campo);
        marcas += QLatin1Char('?');
        *valores << ValorParaColuna(c->Valor(), Tabela, c->Campo);
    }
    if (!RetornaCodigo.trimmed().isEmpty())
        *retorno = EhPostgres() ? IdentidadeTabela(Tabela) : RetornaCodigo.trimmed();
    QString sql = QStringLiteral("INSERT INTO ") + Tabela
        + (colunas.isEmpty()
               ? QStringLiteral(" DEFAULT VALUES")
               : QStringLiteral(" (") + colunas + QStringLiteral(") VALUES (") + marcas + QStringLiteral(")"));
    if (!retorno->isEmpty())
        sql += QStringLiteral(" RETURNING ") + NomeSql(*retorno);
    return sql;
}

QVector<QPair<QString, QVariant>> DBFunc::ValoresInsercao(const QString& Tabela)
{
    QVector<QPair<QString, QVariant>> r;
    r.reserve(m_campos.size());
    for (const auto& c : m_campos)
        r.append({c->Campo, ValorParaColuna(c->Valor(), Tabela, c->Campo)});
    return r;
}

QVariant DBFunc::Insert(const QString& Tabela, const QString& RetornaCodigo, bool RemoveCampo)
{
    QVariant resultado = 0;
    Falha f;
    f.origem = QStringLiteral("YemDB.Insert");
    f.descricaoLevantada = QStringLiteral("Ocorreu um erro ao inserir dados na tabela [") + Tabela
        + QStringLiteral("]");
    f.tag = QStringLiteral("INSERIR - Tabela: ") + Tabela;
    f.mensagem = QStringLiteral("Ocorreu um erro ao inserir dados na tabela ''") + Tabela + QStringLiteral("''");
    f.icone = Dialogos::Icone::Critico;
    const bool ok = Protegido(f, [&] {
        QVariantList valores;
        QString retorno;
        const QString sql = MontaInsercao(Tabela, RetornaCodigo, &valores, &retorno);
        QSqlQuery& q = Preparada(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            m_preparadas.remove(sql);
            throw ErroDe(e, sql, valores);
        }
        resultado = -1;
        if (!retorno.isEmpty() && q.next() && !q.value(0).isNull())
            resultado = q.value(0);
        q.finish();
    });
    if (!ok)
        resultado = 0;
    if (RemoveCampo)
        RemoveAll();
    return resultado;
}

bool DBFunc::Update(const QString& Tabela, const QString& Filtro, bool RemoveCampo, bool GravaLog)
{
    Falha f;
    f.origem = QStringLiteral("YemDB.Update");
    f.descricaoLevantada = QStringLiteral("Ocorreu um erro ao atualizar os dados da tabela [") + Tabela
        + QStringLiteral("]");
    f.tag = QStringLiteral("UPDATE - Tabela: ") + Tabela;
    f.mensagem = QStringLiteral("Ocorreu um erro ao atualizar os dados da tabela ''") + Tabela + QStringLiteral("''");
    bool propria = false;
    f.antesDeRepetir = [&] {
        TerminaTransacaoPropria(propria, false);
        propria = false;
    };
    const QString linha = EhPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    const bool ok = Protegido(f, [&] {
        Alterados.RemoveAll();
        Originais.RemoveAll();
        QVector<std::shared_ptr<DBFuncCol>> alvo;
        for (const auto& c : m_campos)
            if (c->Atualiza)
                alvo.append(c);
        QString atribuicoes;
        for (const auto& c : alvo) {
            if (!atribuicoes.isEmpty())
                atribuicoes += QLatin1Char(',');
            atribuicoes += NomeSql(c->Campo) + QStringLiteral("=?");
        }
        if (alvo.isEmpty()) {
            // Nothing to write; the filter is still read so a broken one is reported.
            QSqlQuery q(VariavelADODBConnection());
            Executa(q,
                    QStringLiteral("SELECT 1 FROM ") + Tabela + QStringLiteral(" WHERE ") + Filtro
                        + QStringLiteral(" LIMIT 1"));
            return;
        }
        QVariantList valores;
        for (const auto& c : alvo)
            valores << ValorParaColuna(c->Valor(), Tabela, c->Campo);

        if (!GravaLog) {
            const QString sql = QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + atribuicoes
                + QStringLiteral(" WHERE ") + linha + QStringLiteral(" = (SELECT ") + linha + QStringLiteral(" FROM ")
                + Tabela + QStringLiteral(" WHERE ") + Filtro + QStringLiteral(" LIMIT 1")
                + (EhPostgres() ? QStringLiteral(" FOR UPDATE)") : QStringLiteral(")"));
            QSqlQuery q(VariavelADODBConnection());
            if (!q.prepare(sql))
                LancaErro(q);
            for (const auto& v : valores)
                q.addBindValue(v);
            if (!q.exec())
                LancaErro(q);
            return;
        }

        ComecaTransacaoPropria(propria);
        QString lista;
        for (const auto& c : alvo)
            lista += QStringLiteral(",") + NomeSql(c->Campo);
        QSqlQuery sel(VariavelADODBConnection());
        sel.setForwardOnly(true);
        Executa(sel,
                QStringLiteral("SELECT ") + linha + lista + QStringLiteral(" FROM ") + Tabela
                    + QStringLiteral(" WHERE ") + Filtro + QStringLiteral(" LIMIT 1")
                    + (EhPostgres() ? QStringLiteral(" FOR UPDATE") : QString()));
        if (sel.next()) {
            const QVariant idLinha = sel.value(0);
            for (int i = 0; i < alvo.size(); ++i) {
                const QString antes = ComoTexto(sel.value(i + 1));
                const QString depois = ComoTexto(alvo.at(i)->Valor());
                if (antes != depois) {
                    Alterados.Add(alvo.at(i)->Campo, depois);
                    Originais.Add(alvo.at(i)->Campo, antes);
                }
            }
            sel.finish();
            QSqlQuery q(VariavelADODBConnection());
            if (!q.prepare(QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + atribuicoes
                           + QStringLiteral(" WHERE ") + linha + QStringLiteral(" = ?")))
                LancaErro(q);
            for (const auto& v : valores)
                q.addBindValue(v);
            q.addBindValue(EhPostgres() ? QVariant(idLinha.toString()) : idLinha);
            if (!q.exec())
                LancaErro(q);
        }
        TerminaTransacaoPropria(propria, true);
        propria = false;
    });
    if (RemoveCampo)
        RemoveAll();
    return ok;
}

bool DBFunc::UpdateTrans(const QString& Tabela, const QString& Filtro, bool RemoveCampo)
{
    Falha f;
    f.origem = QStringLiteral("YemDB.UpdateTrans");
    f.levantaSoDeadlock = true;
    f.tag = QStringLiteral("UPDATETRANS - TABELA: ") + Tabela;
    f.mensagem = QStringLiteral("Ocorreu um erro ao atualizar os dados da tabela ''") + Tabela + QStringLiteral("''");
    const bool ok = Protegido(f, [&] {
        QString atribuicoes;
        QVariantList valores;
        for (const auto& c : m_campos) {
            if (!c->Atualiza)
                continue;
            if (!atribuicoes.isEmpty())
                atribuicoes += QLatin1Char(',');
            atribuicoes += NomeSql(c->Campo) + QStringLiteral("=?");
            valores << ValorParaColuna(c->Valor(), Tabela, c->Campo);
        }
        if (atribuicoes.isEmpty())
            return;
        QSqlQuery q(VariavelADODBConnection());
        if (!q.prepare(QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + atribuicoes
                       + QStringLiteral(" WHERE ") + Filtro))
            LancaErro(q);
        for (const auto& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            LancaErro(q);
    });
    if (RemoveCampo)
        RemoveAll();
    return ok;
}

qint32 DBFunc::InsertTrans(const QString& Tabela, bool Finaliza, const QString& RetornaCodigo)
{
    QSqlDatabase db = VariavelADODBConnection();
    try {
        if (Finaliza) {
            qint32 r = 0;
            if (m_loteAberto) {
                if (m_loteTransacaoPropria && !db.commit())
                    throw ErroDe(db.lastError());
                r = -1;
            }
            m_loteAberto = false;
            m_loteTransacaoPropria = false;
            RemoveAll();
            return r;
        }
        if (!m_loteAberto) {
            m_loteTransacaoPropria = false;
            if (!m_transacao) {
                if (!db.transaction())
                    throw ErroDe(db.lastError());
                m_loteTransacaoPropria = true;
            }
            m_loteAberto = true;
        }
        QVariantList valores;
        QString retorno;
        const QString sql = MontaInsercao(Tabela, RetornaCodigo, &valores, &retorno);
        QSqlQuery q(db);
        if (!q.prepare(sql))
            LancaErro(q);
        for (const auto& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            LancaErro(q);
        if (!retorno.isEmpty() && q.next())
            return static_cast<qint32>(q.value(0).toLongLong());
        return 0;
    } catch (...) {
        if (m_loteAberto && m_loteTransacaoPropria)
            db.rollback();
        m_loteAberto = false;
        m_loteTransacaoPropria = false;
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        return 0;
    }
}

bool DBFunc::Insert2(const QString& Tabela, const QString& CampoInsert, const QString& CampoValor)
{
    const QString sql = QStringLiteral("INSERT INTO ") + Tabela + QStringLiteral(" (") + CampoInsert
        + QStringLiteral(") VALUES (") + CampoValor + QStringLiteral(")");
    bool propria = false;
    try {
        ComecaTransacaoPropria(propria);
        ExecutaLote(sql);
        TerminaTransacaoPropria(propria, true);
        return true;
    } catch (const ErroSistema& e) {
        try {
            TerminaTransacaoPropria(propria, false);
        } catch (...) {}
        throw ErroSistema(e.Numero,
                          QStringLiteral("Ocorreu um erro ao inserir dados na tabela [") + Tabela
                              + QStringLiteral("]\r\n") + e.Descricao,
                          QStringLiteral("YemDB.Insert2"), e.EstadoSql);
    }
}

bool DBFunc::Update2(const QString& Tabela, const QString& CampoUpdate, const QString& Filtro)
{
    const QString sql = QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") + CampoUpdate
        + QStringLiteral(" WHERE ") + Filtro;
    Falha f;
    f.origem = QStringLiteral("YemDB.Update2");
    f.descricaoLevantada = QStringLiteral("Ocorreu um erro ao atualizar os dados da tabela [") + Tabela
        + QStringLiteral("]");
    f.tag = QStringLiteral("UPDATE2 - SQL: ") + sql;
    f.mensagem = QStringLiteral("Ocorreu um erro ao atualizar os dados da tabela ''") + Tabela + QStringLiteral("''");
    return Protegido(f, [&] { ExecutaLote(sql); });
}

bool DBFunc::Delete(const QString& Tabela, const QString& Filtro)
{
    // Never a delete without a filter.
    if (Filtro.trimmed().isEmpty())
        return true;
    const QString sql = QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE ") + Filtro;
    Falha f;
    f.origem = QStringLiteral("YemDB.Delete");
    f.tag = QStringLiteral("DELETE - SQL: ") + sql;
    f.mensagem = QStringLiteral("Este registro não pode ser excluído.");
    f.icone = Dialogos::Icone::Exclamacao;
    f.numeroNaMensagem = true;
    return Protegido(f, [&] { ExecutaLote(sql); });
}

// ---------------------------------------------------------------- transactions

void DBFunc::BenginTrans()
{
    try {
        m_levantaErros = true;
        if (m_transacao)
            return; // transactions do not nest: the first commit or rollback ends the unit
        QSqlDatabase db = VariavelADODBConnection();
        if (!m_conectado)
            throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
        if (!db.transaction())
            throw ErroDe(db.lastError());
        m_transacao = true;
        ++m_numeroTransacao;
        if (EhPostgres()) {
            // Server procedures open a transaction of their own only when the client has none.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT set_config('tornavo.transacao_cliente', '1', true)"))) {
                const QSqlError e = q.lastError();
                m_transacao = false;
                db.rollback();
                throw ErroDe(e);
            }
        }
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
    }
}

bool DBFunc::CommitTrans()
{
    m_levantaErros = false;
    const bool estava = m_transacao;
    m_transacao = false;
    try {
        if (!estava)
            return true;
        QSqlDatabase db = VariavelADODBConnection();
        if (!db.commit()) {
            const QSqlError e = db.lastError();
            db.rollback();
            throw ErroDe(e);
        }
    } catch (...) {
        RelancaFalhaGrave();
        TrataErro(Contexto(), QString(), nullptr);
        return false;
    }
    return true;
}

void DBFunc::RollBackTrans()
{
    m_levantaErros = false;
    const bool estava = m_transacao;
    m_transacao = false;
    try {
        if (!estava)
            return;
        QSqlDatabase db = VariavelADODBConnection();
        if (!db.rollback()) {
            const ErroSistema e = ErroDe(db.lastError());
            // The transaction ended with the lost connection: nothing is left to undo, and the
            // failure that lost it has been reported by whoever met it.
            if (EhFalhaGrave(e) || !db.isOpen())
                return;
            throw e;
        }
    } catch (...) {
        TrataErro(Contexto(), QString(), nullptr);
    }
}

// ---------------------------------------------------------------- recordset write-back

QStringList DBFunc::ChavePrimaria(const QString& tabela)
{
    QStringList r;
    QSqlQuery q(VariavelADODBConnection());
    if (EhPostgres()) {
        q.prepare(QStringLiteral("SELECT a.attname FROM pg_index i "
                                 "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                 "WHERE i.indrelid = to_regclass(?) AND i.indisprimary"));
        q.addBindValue(tabela.trimmed().toLower());
        if (q.exec())
            while (q.next())
                r << q.value(0).toString();
    } else {
        for (const auto& c : ColunasTabela(tabela))
            if (c.identidade)
                r << c.nome;
    }
    return r;
}

namespace {
// The columns that name the row: the primary key when the recordset holds it, else every column.
QVector<int> ColunasChave(const Recordset& rs, const QStringList& chave)
{
    QVector<int> r;
    for (const QString& k : chave) {
        const int i = rs.IndiceCampo(k);
        if (i < 0) {
            r.clear();
            break;
        }
        r << i;
    }
    if (r.isEmpty())
        for (int i = 0; i < rs.FieldCount(); ++i)
            r << i;
    return r;
}
} // namespace

void DBFunc::GravaAlteracao(const Recordset& rs, const Linha& linha)
{
    GaranteBarraComum();
    const QString tabela = rs.Tabela();
    const auto& colunas = ColunasTabela(tabela);
    auto existe = [&](const QString& n) {
        for (const auto& c : colunas)
            if (c.nome.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString atribuicoes;
    QVariantList valores;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        if (!linha.alterados.value(i) || !existe(rs.Field(i).Name))
            continue;
        if (!atribuicoes.isEmpty())
            atribuicoes += QLatin1Char(',');
        atribuicoes += NomeSql(rs.Field(i).Name) + QStringLiteral("=?");
        valores << ValorParaColuna(linha.atuais.value(i), tabela, rs.Field(i).Name);
    }
    if (atribuicoes.isEmpty())
        return;
    QString condicao;
    QVariantList chaves;
    for (int i : ColunasChave(rs, ChavePrimaria(tabela))) {
        if (!existe(rs.Field(i).Name) || rs.Field(i).Type == TipoAdo::adLongVarBinary)
            continue;
        if (!condicao.isEmpty())
            condicao += QStringLiteral(" AND ");
        condicao += NomeSql(rs.Field(i).Name) + QStringLiteral(" IS NOT DISTINCT FROM ?");
        if (!EhPostgres())
            condicao.replace(QStringLiteral("IS NOT DISTINCT FROM"), QStringLiteral("IS"));
        chaves << ValorParaColuna(linha.originais.value(i), tabela, rs.Field(i).Name);
    }
    const QString l = EhPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    QSqlQuery q(VariavelADODBConnection());
    if (!q.prepare(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + atribuicoes
                   + QStringLiteral(" WHERE ") + l + QStringLiteral(" = (SELECT ") + l + QStringLiteral(" FROM ")
                   + tabela + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" LIMIT 1)")))
        LancaErro(q);
    for (const auto& v : valores)
        q.addBindValue(v);
    for (const auto& v : chaves)
        q.addBindValue(v);
    if (!q.exec())
        LancaErro(q);
    if (q.numRowsAffected() < 1)
        throw ErroSistema(-2147217864,
                          QStringLiteral("Não foi possível localizar a linha para atualização. Alguns "
                                         "valores podem ter sido alterados desde a última leitura."));
}

QVector<QVariant> DBFunc::GravaInclusao(const Recordset& rs, const Linha& linha)
{
    GaranteBarraComum();
    const QString tabela = rs.Tabela();
    const auto& colunas = ColunasTabela(tabela);
    QString lista, marcas;
    QVariantList valores;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        bool existe = false;
        for (const auto& c : colunas)
            existe = existe || c.nome.compare(rs.Field(i).Name, Qt::CaseInsensitive) == 0;
        if (!existe || !linha.alterados.value(i))
            continue;
        if (!lista.isEmpty()) {
            lista += QLatin1Char(',');
            marcas += QLatin1Char(',');
        }
        lista += NomeSql(rs.Field(i).Name);
        marcas += QLatin1Char('?');
        valores << ValorParaColuna(linha.atuais.value(i), tabela, rs.Field(i).Name);
    }
    QSqlQuery q(VariavelADODBConnection());
    const QString sql = QStringLiteral("INSERT INTO ") + tabela
        + (lista.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                           : QStringLiteral(" (") + lista + QStringLiteral(") VALUES (") + marcas + QStringLiteral(")"))
        + QStringLiteral(" RETURNING *");
    if (!q.prepare(sql))
        LancaErro(q);
    for (const auto& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        LancaErro(q);
    QVector<QVariant> r = linha.atuais;
    if (q.next()) {
        const QSqlRecord reg = q.record();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const int j = reg.indexOf(rs.Field(i).Name);
            if (j >= 0)
                r[i] = q.value(j);
        }
    }
    return r;
}

void DBFunc::GravaExclusao(const Recordset& rs, const Linha& linha)
{
    GaranteBarraComum();
    const QString tabela = rs.Tabela();
    const auto& colunas = ColunasTabela(tabela);
    QString condicao;
    QVariantList chaves;
    for (int i : ColunasChave(rs, ChavePrimaria(tabela))) {
        bool existe = false;
        for (const auto& c : colunas)
            existe = existe || c.nome.compare(rs.Field(i).Name, Qt::CaseInsensitive) == 0;
        if (!existe || rs.Field(i).Type == TipoAdo::adLongVarBinary)
            continue;
        if (!condicao.isEmpty())
            condicao += QStringLiteral(" AND ");
        condicao += NomeSql(rs.Field(i).Name)
            + (EhPostgres() ? QStringLiteral(" IS NOT DISTINCT FROM ?") : QStringLiteral(" IS ?"));
        chaves << ValorParaColuna(linha.originais.value(i), tabela, rs.Field(i).Name);
    }
    const QString l = EhPostgres() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    QSqlQuery q(VariavelADODBConnection());
    if (!q.prepare(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + l
                   + QStringLiteral(" = (SELECT ") + l + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ")
                   + condicao + QStringLiteral(" LIMIT 1)")))
        LancaErro(q);
    for (const auto& v : chaves)
        q.addBindValue(v);
    if (!q.exec())
        LancaErro(q);
    if (q.numRowsAffected() < 1)
        throw ErroSistema(-2147217864,
                          QStringLiteral("Não foi possível localizar a linha para exclusão. Ela pode ter "
                                         "sido alterada ou excluída desde a última leitura."));
}
