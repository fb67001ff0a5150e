// The keys-and-indexes script: primary keys, foreign keys and indexes, step by step from the
// stored counter CadPar.UltChavePriEst.
#include "dbmaint/BancoDados.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/CatalogoChaves.h"
#include "dbmaint/CatalogoProprio.h"
#include "dbmaint/SessaoLonga.h"

#include <QHash>
#include <QSet>

namespace {
const QString kStatusChaves = QStringLiteral("Verificando Chaves Primárias e Estrangeiras / Índices - ");
const QString kErroChaves = QStringLiteral(
    "Erro na criação dos relacionamentos, entre em contato com a Yem Informática!");

// Primary and foreign keys of the schema; each foreign key gives one row per column pair.
const QString kSqlRestricoes = QStringLiteral(
    "SELECT r.contype, lower(c.relname), lower(a.attname), lower(cr.relname), lower(ar.attname) "
    "FROM pg_constraint r JOIN pg_class c ON c.oid = r.conrelid "
    "LEFT JOIN pg_class cr ON cr.oid = r.confrelid "
    "LEFT JOIN LATERAL unnest(r.conkey, r.confkey) AS k(col, colref) ON r.contype = 'f' "
    "LEFT JOIN pg_attribute a ON a.attrelid = r.conrelid AND a.attnum = k.col "
    "LEFT JOIN pg_attribute ar ON ar.attrelid = r.confrelid AND ar.attnum = k.colref "
    "WHERE r.contype IN ('p', 'f') AND c.relnamespace = to_regnamespace(current_schema())::oid");

// Every index of the schema with its key columns in the normal form of DBFunc::CriaIndice.
const QString kSqlIndices = QStringLiteral(
    "SELECT lower(ct.relname), i.indisunique, i.indisprimary, "
    "  (SELECT string_agg(upper(a.attname) || CASE WHEN (i.indoption[k.n - 1] & 1) = 1 THEN ' DESC' ELSE ' ASC' END, "
    "',' ORDER BY k.n) "
    "     FROM unnest(i.indkey[0 : i.indnkeyatts - 1]) WITH ORDINALITY AS k(att, n) "
    "     JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.att) "
    "FROM pg_index i JOIN pg_class ct ON ct.oid = i.indrelid "
    "WHERE ct.relnamespace = to_regnamespace(current_schema())::oid "
    "  AND NOT (0 = ANY(i.indkey[0 : i.indnkeyatts - 1]))");

struct IndiceServidor {
    QString colunas; // normal form
    bool unico = false;
    bool primario = false;
};

// What one database holds, read at the first step that needs it (one read of pg_constraint, one
// of pg_index) and kept up to date with what the run changes.
struct ChavesBanco {
    DBFunc* db = nullptr;
    bool lido = false;
    QSet<QString> comChavePrimaria;                  // tables, lower case
    QHash<QString, int> estrangeiras;                // ChaveEstrangeira() -> foreign keys found
    QHash<QString, QVector<IndiceServidor>> indices; // by table, lower case

    static QString ChaveEstrangeira(const QString& t, const QString& c, const QString& tr, const QString& cr)
    {
        return (t.trimmed() + QLatin1Char('.') + c.trimmed() + QLatin1Char('>') + tr.trimmed() + QLatin1Char('.')
                + cr.trimmed())
            .toLower();
    }

    void Le()
    {
        lido = true;
        // a failed read ends the run, which reports it
        const RecordsetPtr restricoes = db->ConsultaRecordset(kSqlRestricoes, {}, false).ValorOuLanca();
        for (const auto& l : restricoes->Linhas()) {
            if (l.at(0).toString() == QLatin1String("p"))
                comChavePrimaria.insert(l.at(1).toString());
            else
                ++estrangeiras[l.at(1).toString() + QLatin1Char('.') + l.at(2).toString() + QLatin1Char('>')
                               + l.at(3).toString() + QLatin1Char('.') + l.at(4).toString()];
        }
        const RecordsetPtr ix = db->ConsultaRecordset(kSqlIndices, {}, false).ValorOuLanca();
        for (const auto& l : ix->Linhas())
            indices[l.at(0).toString()].append({l.at(3).toString(), l.at(1).toBool(), l.at(2).toBool()});
    }
};

// A key column as SQL: the order mark of the step's list ("Posto ASC") has no place in a key.
QString ColunaDaChave(const DBFunc& db, const QString& parte)
{
    const QString c = parte.trimmed();
    const int b = c.indexOf(QLatin1Char(' '));
    return db.NomeSql(b > 0 ? c.left(b) : c);
}

QString NomeEstrangeira(const QString& Tabela, const QString& Coluna)
{
    return DBFunc::LimitaNomeObjeto(QStringLiteral("FK_") + Tabela + QLatin1Char('_') + Coluna);
}

// An own catalogue's index on an expression, found by its name.
QString IndiceExpressao(const PassoProprio& p, bool arquivo)
{
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4) %5")
        .arg(p.Unico ? QStringLiteral("UNIQUE ") : QString(), p.NomeIndiceExpressao(), p.Tabela, p.Colunas,
             arquivo ? QString() : p.Include)
        .trimmed();
}

// Key steps sent to the server in one text: the label counts down after each text.
constexpr int kPassosPorLote = 50;
} // namespace

struct BancoDados::ExecucaoChaves {
    ChavesBanco principal, auxiliar;

    // The statement that step p runs on the main database, with the catalogue brought up to date
    // as if it had run: empty when the step finds its key (or has none); false when the step
    // cannot go in a text of the main database (it acts on the auxiliary one).
    bool Texto(BancoDados& banco, const PassoChave& p, QString* sql)
    {
        sql->clear();
        if (p.tipo == PassoChave::Tipo::Nenhum)
            return true;
        if (p.Auxiliar)
            return false;
        ChavesBanco& b = *Banco(banco, false);
        DBFunc& d = *b.db;
        const QString tabela = p.Tabela.trimmed().toLower();
        switch (p.tipo) {
        case PassoChave::Tipo::Nenhum: break;
        case PassoChave::Tipo::ChavePrimaria: {
            if (b.comChavePrimaria.contains(tabela))
                break;
            // the columns made NOT NULL first, as CriaChavePrimaria does (a column that is
            // already NOT NULL is left as it is)
            QString nome = p.Colunas;
            nome.replace(QLatin1Char(','), QLatin1Char('_'));
            nome.remove(QLatin1Char(' '));
            QStringList colunas, normal, partes;
            for (const QString& parte : p.Colunas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                colunas << ColunaDaChave(d, parte);
                normal << parte.trimmed().section(QLatin1Char(' '), 0, 0);
                partes << QStringLiteral("ALTER COLUMN ") + colunas.last() + QStringLiteral(" SET NOT NULL");
            }
            *sql = QStringLiteral("ALTER TABLE ") + p.Tabela + QLatin1Char(' ') + partes.join(QStringLiteral(", "))
                + QStringLiteral(", ADD CONSTRAINT ")
                + DBFunc::LimitaNomeObjeto(QStringLiteral("PK_") + p.Tabela + QLatin1Char('_') + nome)
                + QStringLiteral(" PRIMARY KEY (") + colunas.join(QStringLiteral(", ")) + QLatin1Char(')');
            b.comChavePrimaria.insert(tabela);
            b.indices[tabela].append({DBFunc::NormalizaColunasIndice(normal.join(QLatin1Char(','))), true, true});
            break;
        }
        case PassoChave::Tipo::ChaveEstrangeira:
        case PassoChave::Tipo::ExclusaoChaveEstrangeira: {
            const bool criar = p.tipo == PassoChave::Tipo::ChaveEstrangeira;
            const QString chave = ChavesBanco::ChaveEstrangeira(p.Tabela, p.Colunas, p.TabelaRef, p.ColunaRef);
            if (b.estrangeiras.value(chave) != (criar ? 0 : 1))
                break;
            *sql = TextoEstrangeira(d, criar, p.Tabela, p.Colunas, p.TabelaRef, p.ColunaRef);
            if (criar)
                ++b.estrangeiras[chave];
            else
                b.estrangeiras.remove(chave);
            break;
        }
        case PassoChave::Tipo::Indice: {
            const QString normal = DBFunc::NormalizaColunasIndice(p.Colunas);
            for (const IndiceServidor& ix : b.indices.value(tabela))
                if (ix.colunas == normal && ix.unico == p.Unico && !ix.primario)
                    return true;
            *sql = d.TextoCriaIndice(p.Tabela, p.Colunas, p.Unico, p.Include);
            b.indices[tabela].append({normal, p.Unico, false});
            break;
        }
        }
        return true;
    }

    static QString TextoEstrangeira(const DBFunc& d, bool criar, const QString& Tabela, const QString& Coluna,
                                    const QString& TabelaRef, const QString& ColunaRef)
    {
        QString sql = QStringLiteral("ALTER TABLE ") + Tabela;
        if (criar)
            sql += QStringLiteral(" ADD CONSTRAINT ") + NomeEstrangeira(Tabela, Coluna)
                + QStringLiteral(" FOREIGN KEY (") + d.NomeSql(Coluna) + QStringLiteral(") REFERENCES ") + TabelaRef
                + QStringLiteral(" (") + d.NomeSql(ColunaRef) + QLatin1Char(')');
        else
            sql += QStringLiteral(" DROP CONSTRAINT ") + NomeEstrangeira(Tabela, Coluna);
        return sql;
    }

    // The catalogue of the main or the auxiliary database; nullptr when there is no such database.
    ChavesBanco* Banco(BancoDados& banco, bool aux)
    {
        ChavesBanco& b = aux ? auxiliar : principal;
        b.db = aux ? banco.Auxiliar() : banco.Principal();
        if (!b.db)
            return nullptr;
        if (!b.lido)
            b.Le();
        return &b;
    }

    bool Indice(BancoDados& banco, const PassoChave& p)
    {
        ChavesBanco* b = Banco(banco, p.Auxiliar);
        if (!b)
            return true;
        const QString tabela = p.Tabela.trimmed().toLower();
        const QString normal = DBFunc::NormalizaColunasIndice(p.Colunas);
        for (const IndiceServidor& ix : b->indices.value(tabela)) {
            if (ix.colunas == normal && ix.unico == p.Unico && !ix.primario) {
                // as CriaIndice does when it finds the index
                b->db->ContaRegressivaStatus();
                return true;
            }
        }
        const bool r = b->db->CriaIndice(p.Tabela, p.Colunas, p.Unico, false, p.Include);
        if (r)
            b->indices[tabela].append({normal, p.Unico, false});
        return r;
    }

    // Creates (criar) or drops a foreign key of the main database.
    bool Estrangeira(BancoDados& banco, bool criar, const QString& Tabela, const QString& Coluna,
                     const QString& TabelaRef, const QString& ColunaRef)
    {
        ChavesBanco& b = *Banco(banco, false);
        DBFunc& d = *b.db;
        const QString chave = ChavesBanco::ChaveEstrangeira(Tabela, Coluna, TabelaRef, ColunaRef);
        bool r = true;
        // A foreign key between the same two columns counts as present under any name. The drop
        // names the key by this script's rule: a key between these columns under another name
        // makes the server refuse it, so none, or more than one, is left as it is.
        if (b.estrangeiras.value(chave) == (criar ? 0 : 1)) {
            r = d.ExecutaComando(TextoEstrangeira(d, criar, Tabela, Coluna, TabelaRef, ColunaRef), true);
            if (r && criar)
                ++b.estrangeiras[chave];
            else if (r)
                b.estrangeiras.remove(chave);
        }
        d.ContaRegressivaStatus();
        return r;
    }
};

void BancoDados::AtualizaChavesBanco()
{
    DBFunc& db = *m_principal;
    if (db.TipoBanco == kBancoArquivo)
        return;
    int inicio = RuntimeVB::CInt(
        LeParametro(db.Contexto(), QStringLiteral("UltChavePriEst"), QStringLiteral("0"), true));
    // A counter an earlier version of this program left past the script's last step goes back
    // to it; the own catalogue makes what those entries made, finding it in place.
    if (inicio > kUltimaChave && inicio <= kUltimaChaveAntiga
        && !db.TabelaExiste(QLatin1String(kTabelaCatalogoProprio))) {
        GravaParametro(db.Contexto(), QStringLiteral("UltChavePriEst"), kUltimaChave);
        inicio = kUltimaChave;
    }
    Status(kStatusChaves + QString::number(kUltimaChave - inicio));
    if (inicio >= kUltimaChave) {
        Status(QString());
        return;
    }

    ExecucaoChaves execucao;
    struct Fim {
        BancoDados& b;
        ~Fim() { b.m_execucaoChaves = nullptr; }
    } fim{*this};
    m_execucaoChaves = &execucao;
    // Statements may take long on big tables.
    SessaoLonga sessaoPrincipal(m_principal.get());
    SessaoLonga sessaoAuxiliar(m_auxiliar.get());

    // Steps of the main database go to the server in texts of several steps with the counter at
    // their end, each text one unit: the counter never runs ahead of the keys. A text the server
    // refuses changes nothing, and its steps run again one by one, as below, so the failing step
    // is shown and the counter stays at the last step done.
    const bool emLotes = db.RecordCount(QStringLiteral("CadPar"), QStringLiteral("1=1")) > 0;
    const auto& catalogo = CatalogoChaves::Instancia();
    for (int i = inicio; i <= kUltimaChave;) {
        if (emLotes) {
            const ChavesBanco antes = *execucao.Banco(*this, false);
            QStringList textos;
            int operacoes = 0;
            int fimLote = i;
            QString sql;
            while (fimLote <= kUltimaChave && fimLote - i < kPassosPorLote
                   && execucao.Texto(*this, catalogo.Passo(fimLote), &sql)) {
                if (!sql.isEmpty())
                    textos << sql;
                if (catalogo.Passo(fimLote).tipo != PassoChave::Tipo::Nenhum)
                    ++operacoes;
                ++fimLote;
            }
            if (fimLote > i) {
                textos << QStringLiteral("UPDATE CadPar SET UltChavePriEst = %1 WHERE Auto = Auto").arg(fimLote - 1);
                if (db.ExecutaComando(textos.join(QStringLiteral(";\n")), false)) {
                    for (int k = 0; k < operacoes; ++k)
                        db.ContaRegressivaStatus();
                    i = fimLote;
                    continue;
                }
                // one by one from the start of the refused text
                execucao.principal = antes;
                bool falhou = false;
                for (; i < fimLote && !falhou; ++i)
                    falhou = !ExecutaPassoChave(execucao, i);
                if (falhou)
                    break;
                continue;
            }
        }
        if (!ExecutaPassoChave(execucao, i))
            break;
        ++i;
    }
    Status(QString());
}

int BancoDados::LeContadorProprio()
{
    DBFunc& db = *m_principal;
    const QString tabela = QLatin1String(kTabelaCatalogoProprio);
    if (!db.TabelaExiste(tabela))
        return 0;
    const QVariant v = db.DBSeek(tabela, QStringLiteral("Ultimo"), QString());
    return v.isNull() ? 0 : RuntimeVB::CInt(v);
}

bool BancoDados::AtualizaCatalogoProprio()
{
    if (!m_principal)
        return true;
    DBFunc& db = *m_principal;
    const auto& catalogo = CatalogoProprio::Instancia();
    const QString tabela = QLatin1String(kTabelaCatalogoProprio);
    const int inicio = LeContadorProprio();
    if (inicio >= catalogo.UltimoPasso())
        return true;
    if (!db.TabelaExiste(tabela)) {
        db.ExecutaInstrucao(QStringLiteral("CREATE TABLE %1 (Ultimo integer NOT NULL)").arg(tabela)).ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (Ultimo) VALUES (0)").arg(tabela)).ValorOuLanca();
    }
    const bool arquivo = db.TipoBanco == kBancoArquivo;
    ExecucaoChaves execucao;
    struct Fim {
        BancoDados& b;
        ~Fim() { b.m_execucaoChaves = nullptr; }
    } fim{*this};
    m_execucaoChaves = &execucao;
    SessaoLonga sessao(m_principal.get());
    const QVector<PassoProprio>& passos = catalogo.Passos();
    // What one index entry sends on the server database, with the run's catalogue brought up to
    // date as if it had run: empty when the index is there.
    auto textoIndice = [&](const PassoProprio& p) {
        if (p.Expressao)
            return IndiceExpressao(p, false);
        QString sql;
        execucao.Texto(*this, p.ComoChave(), &sql);
        return sql;
    };
    int sozinhas = 0; // entries before it run one by one (their text was refused)
    for (int k = 0; k < passos.size();) {
        if (passos.at(k).Passo <= inicio) {
            ++k;
            continue;
        }
        // On the server database consecutive index entries go in one text with the counter at
        // its end, one unit, as the keys script's steps: a text the server refuses changes
        // nothing, and its entries run again one by one below, so the failing one is shown and
        // the counter stays at the last entry done.
        if (!arquivo && !passos.at(k).Coluna && k >= sozinhas) {
            const ChavesBanco antes = *execucao.Banco(*this, false);
            QStringList textos;
            int fim = k;
            for (; fim < passos.size() && !passos.at(fim).Coluna; ++fim) {
                const QString sql = textoIndice(passos.at(fim));
                if (!sql.isEmpty())
                    textos << sql;
            }
            textos << QStringLiteral("UPDATE %1 SET Ultimo = %2").arg(tabela).arg(passos.at(fim - 1).Passo);
            if (db.ExecutaComando(textos.join(QStringLiteral(";\n")), false)) {
                k = fim;
                continue;
            }
            execucao.principal = antes;
            sozinhas = fim;
        }
        const PassoProprio& p = passos.at(k);
        bool ok = true;
        if (p.Coluna) {
            db.AddCampoNoBanco(p.Tabela, p.Colunas, p.TipoADO, p.Identidade, false);
            ok = db.CampoExiste(p.Tabela, p.Colunas);
        } else if (p.Expressao) {
            // found by its name: the columns' catalogue read below lists no expression
            if (!arquivo || p.NoArquivo)
                ok = db.ExecutaComando(IndiceExpressao(p, arquivo), true);
        } else if (arquivo) {
            // the file database runs no keys script: it gets only the indexes that key its tables
            if (p.NoArquivo) {
                QString nome = p.Colunas;
                nome.replace(QLatin1Char(','), QLatin1Char('_'));
                nome.remove(QLatin1Char(' '));
                ok = db.ExecutaComando(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2_%3_%4 ON %3 (%5)")
                                           .arg(p.Unico ? QStringLiteral("UNIQUE ") : QString(),
                                                p.Unico ? QStringLiteral("UQ") : QStringLiteral("IX"), p.Tabela, nome,
                                                p.Colunas),
                                       true);
            }
        } else {
            ok = execucao.Indice(*this, p.ComoChave());
        }
        if (!ok) {
            // the counter stays at the last entry done: this one is tried again at the next start
            m_ctx.dialogos->Mensagem(kErroChaves, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return false;
        }
        db.ExecutaInstrucao(QStringLiteral("UPDATE %1 SET Ultimo = ?").arg(tabela), {p.Passo}).ValorOuLanca();
        ++k;
    }
    return true;
}

// One key step as the script runs it alone: the operation, then the counter; false, after the
// message, when the server refused it.
bool BancoDados::ExecutaPassoChave(ExecucaoChaves& execucao, int i)
{
    {
        const PassoChave& p = CatalogoChaves::Instancia().Passo(i);
        bool ok = true;
        switch (p.tipo) {
        case PassoChave::Tipo::Nenhum: break;
        case PassoChave::Tipo::ChavePrimaria: ok = CriaChavePrimaria(p.Tabela, p.Colunas, p.Auxiliar); break;
        case PassoChave::Tipo::ChaveEstrangeira:
            ok = CriaChaveEstrangeira(p.Tabela, p.Colunas, p.TabelaRef, p.ColunaRef);
            break;
        case PassoChave::Tipo::ExclusaoChaveEstrangeira:
            ok = ExcluiChaveEstrangeira(p.Tabela, p.Colunas, p.TabelaRef, p.ColunaRef);
            break;
        case PassoChave::Tipo::Indice: ok = execucao.Indice(*this, p); break;
        }
        if (!ok) {
            // The counter stays at the last step done: this one is tried again at the next start.
            m_ctx.dialogos->Mensagem(kErroChaves, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return false;
        }
        GravaParametro(m_ctx, QStringLiteral("UltChavePriEst"), i);
    }
    return true;
}

bool BancoDados::CriaChavePrimaria(const QString& Tabela, const QString& Colunas, bool Auxiliar)
{
    ExecucaoChaves avulsa;
    ChavesBanco* b = (m_execucaoChaves ? *m_execucaoChaves : avulsa).Banco(*this, Auxiliar);
    if (!b)
        return true;
    DBFunc& d = *b->db;
    const QString tabela = Tabela.trimmed().toLower();
    bool r = true;
    // Any primary key of the table, whatever its name and columns, is left alone.
    if (!b->comChavePrimaria.contains(tabela)) {
        d.MudaParaNotNull(Tabela, Colunas);
        QString nome = Colunas;
        nome.replace(QLatin1Char(','), QLatin1Char('_'));
        nome.remove(QLatin1Char(' '));
        QStringList colunas, normal;
        for (const QString& parte : Colunas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            colunas << ColunaDaChave(d, parte);
            normal << parte.trimmed().section(QLatin1Char(' '), 0, 0);
        }
        r = d.ExecutaComando(QStringLiteral("ALTER TABLE ") + Tabela + QStringLiteral(" ADD CONSTRAINT ")
                                 + DBFunc::LimitaNomeObjeto(QStringLiteral("PK_") + Tabela + QLatin1Char('_') + nome)
                                 + QStringLiteral(" PRIMARY KEY (") + colunas.join(QStringLiteral(", "))
                                 + QLatin1Char(')'),
                             true);
        if (r) {
            b->comChavePrimaria.insert(tabela);
            b->indices[tabela].append({DBFunc::NormalizaColunasIndice(normal.join(QLatin1Char(','))), true, true});
        }
    }
    d.ContaRegressivaStatus();
    return r;
}

bool BancoDados::CriaChaveEstrangeira(const QString& Tabela, const QString& Coluna, const QString& TabelaRef,
                                      const QString& ColunaRef)
{
    ExecucaoChaves avulsa;
    return (m_execucaoChaves ? *m_execucaoChaves : avulsa)
        .Estrangeira(*this, true, Tabela, Coluna, TabelaRef, ColunaRef);
}

bool BancoDados::ExcluiChaveEstrangeira(const QString& Tabela, const QString& Coluna, const QString& TabelaRef,
                                        const QString& ColunaRef)
{
    ExecucaoChaves avulsa;
    return (m_execucaoChaves ? *m_execucaoChaves : avulsa)
        .Estrangeira(*this, false, Tabela, Coluna, TabelaRef, ColunaRef);
}
