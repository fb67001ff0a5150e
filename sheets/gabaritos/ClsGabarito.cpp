#include "sheets/gabaritos/ClsGabarito.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

ClsGabarito::ClsGabarito(ContextoSistema* contexto, QObject* parent) : QObject(parent), m_ctx(*contexto)
{}

DBFunc* ClsGabarito::Db() const
{
    return m_ctx.DBPrincipal;
}

void ClsGabarito::setID_Gabarito(qint32 id)
{
    m_id = id;
    DBFunc* db = Db();
    if (!db)
        return;
    try {
        const auto g = db->ConsultaRecordset(QStringLiteral("SELECT tabela, campofiltro FROM cadgabarito WHERE auto = ?"),
                                             {id});
        if (g.Ok() && g.Valor()->RecordCount() > 0) {
            g.Valor()->MoveFirst();
            Tabela = g.Valor()->Value(QStringLiteral("tabela")).toString();
            CampoFiltro = g.Valor()->Value(QStringLiteral("campofiltro")).toString();
        }
        qDeleteAll(m_colecao);
        m_colecao.clear();
        m_lista.clear();
        const auto r = db->ConsultaRecordset(
            QStringLiteral("SELECT campo, descricao, name FROM cadcampo WHERE autogabarito = ? ORDER BY ordem, auto"), {id});
        if (!r.Ok())
            return;
        for (const auto& l : r.Valor()->Linhas()) {
            auto* c = new ClsCampo(this);
            c->Campo = l.at(0).toString();
            c->Descricao = l.at(1).toString();
            c->Name = l.at(2).toString();
            m_colecao.append(c);
            m_lista << c->Campo;
        }
    } catch (...) {
        TrataErro(m_ctx, QString(), db);
    }
}

ClsCampo* ClsGabarito::Campo(const QString& coluna) const
{
    for (ClsCampo* c : m_colecao)
        if (c->Campo.compare(coluna, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

ClsCampo* ClsGabarito::Colecao(int indice) const
{
    return indice >= 1 && indice <= m_colecao.size() ? m_colecao.at(indice - 1) : nullptr;
}

QString ClsGabarito::getSql() const
{
    DBFunc* db = Db();
    if (!db || !db->TabelaExiste(Tabela) || !db->CampoExiste(Tabela, CampoFiltro) || m_lista.isEmpty())
        return QString();
    QStringList colunas;
    for (const QString& c : m_lista) {
        if (c.trimmed().isEmpty() || !db->CampoExiste(Tabela, c))
            return QString();
        colunas << db->NomeSql(c);
    }
    // The caller appends the key.
    return QStringLiteral("Select %1 From %2 Where %3 = ").arg(colunas.join(QStringLiteral(", ")), db->NomeSql(Tabela),
                                                              db->NomeSql(CampoFiltro));
}

void ClsGabarito::setId_Item(qint32 id)
{
    m_item = id;
    DBFunc* db = Db();
    const QString sql = getSql();
    if (!db)
        return;
    if (sql.isEmpty()) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->MsgBox(QStringLiteral("O gabarito %1 usa nomes que não existem na tabela %2.").arg(m_id).arg(Tabela),
                                   Dialogos::Botoes::OK, Dialogos::Icone::Exclamacao, m_ctx.TituloPrograma);
        return;
    }
    try {
        const auto r = db->ConsultaRecordset(sql + QStringLiteral("? LIMIT 1"), {id});
        if (!r.Ok() || r.Valor()->RecordCount() == 0)
            return;
        const RecordsetPtr rs = r.Valor();
        rs->MoveFirst();
        for (ClsCampo* c : m_colecao)
            c->Text = RuntimeVB::TextoDe(rs->Value(c->Campo));
    } catch (...) {
        TrataErro(m_ctx, QString(), db);
    }
}
