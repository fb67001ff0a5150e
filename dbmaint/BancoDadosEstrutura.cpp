// The schema upgrade: the driver, its first-run actions and the routines that steps call.
#include "dbmaint/BancoDados.h"
#include "dbmaint/CadastrosGestao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/dados/TiposDados.h"
#include "dbmaint/CatalogoPassos.h"
#include "dbmaint/LotesEsquema.h"
#include "dbmaint/PassosComando.h"
#include "dbmaint/PassosComum.h"
#include "dbmaint/RemocaoObjetos.h"
#include "dbmaint/SessaoLonga.h"

#include <QHash>
#include <QSet>

namespace {
const QString kStatus = QStringLiteral("Inicializando/Atualizando Banco de Dados...  ");

// What the database holds, read once for the run: tables, columns and the display names and
// descriptions already stored, so a step whose column exists with the same properties costs
// nothing.
struct CatalogoRun {
    DBFunc* db = nullptr;
    QSet<QString> tabelas;                 // lower case
    QSet<QString> colunas;                 // "tabela.coluna", lower case
    QHash<QString, QStringList> porTabela; // the keys of colunas, by table

    void InsereColuna(const QString& tabela, const QString& chave)
    {
        if (!colunas.contains(chave)) {
            colunas.insert(chave);
            porTabela[tabela].append(chave);
        }
    }
    QHash<QString, std::pair<QString, QString>> propriedades; // "tabela.coluna" -> (nome, descricao)
    bool semPropriedades = false;                             // no display name was stored when the run began
    QVector<LotesEsquema::PropriedadeCampo> pendentes;
    QHash<QString, int> posicaoPendente;
    bool carregado = false;

    void Carrega()
    {
        tabelas.clear();
        colunas.clear();
        porTabela.clear();
        propriedades.clear();
        carregado = true;
        // A catalogue that cannot be read ends the run: read as empty, every table would look
        // missing.
        const QString sql = db->TipoBanco != kBancoArquivo
            ? QStringLiteral("SELECT lower(c.relname), lower(a.attname) FROM pg_class c "
                             "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                             "WHERE c.relnamespace = to_regnamespace(current_schema())::oid AND c.relkind IN ('r','p')")
            : QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m "
                             "LEFT JOIN pragma_table_info(m.name) p WHERE m.type = 'table'");
        const RecordsetPtr rs = db->ConsultaRecordset(sql, {}, false).ValorOuLanca();
        for (const auto& l : rs->Linhas()) {
            const QString t = l.at(0).toString();
            tabelas.insert(t);
            if (!l.at(1).isNull())
                InsereColuna(t, t + QLatin1Char('.') + l.at(1).toString());
        }
        semPropriedades = false;
        if (tabelas.contains(QStringLiteral("tb_propriedadecampo"))) {
            const RecordsetPtr p =
                db->ConsultaRecordset(
                      QStringLiteral("SELECT lower(Tabela), lower(Campo), Nome, Descricao FROM tb_PropriedadeCampo"),
                      {}, false)
                    .ValorOuLanca();
            for (const auto& l : p->Linhas())
                propriedades.insert(l.at(0).toString() + QLatin1Char('.') + l.at(1).toString(),
                                    {l.at(2).toString(), l.at(3).toString()});
            semPropriedades = p->Linhas().isEmpty();
        }
    }

    // Column steps whose column is missing wait here, by table (each table's columns in the order
    // of their steps), until a statement step that needs them (all of them, or those of the tables
    // the step names) or the end of the run; then those tables' columns go to the server in one
    // text. Steps of different tables do not depend on one another, so their order between tables
    // does not matter.
    QStringList ordemFila; // tables in the order their first column was queued
    QHash<QString, QVector<DefinicaoPasso>> filas;

    // After a statement step that may change tables, each table a column step touches is read
    // again, all of them in one query when the queue goes to the server: every table, or only
    // those the step names.
    bool sujo = false;
    QSet<QString> verificadas;
    QSet<QString> reler; // lower case

    void Marca(const QStringList& soTabelas)
    {
        if (soTabelas.isEmpty()) {
            sujo = true;
            verificadas.clear();
            reler.clear();
            return;
        }
        for (const QString& t : soTabelas)
            reler.insert(t.trimmed().toLower());
    }
    QStringList aVerificar;

    void EsqueceTabela(const QString& t)
    {
        for (const QString& chave : porTabela.take(t))
            colunas.remove(chave);
        tabelas.remove(t);
        // what still waits in the queue is known: a later step of the same column finds it there
        const auto fila = filas.constFind(t);
        if (fila != filas.constEnd())
            for (const DefinicaoPasso& d : *fila)
                InsereColuna(t, t + QLatin1Char('.') + d.Campo.trimmed().toLower());
    }

    // Reads the tables touched since the statement step: what exists is taken off the queue.
    void VerificaTabelas()
    {
        if (aVerificar.isEmpty())
            return;
        // the names as literals: one plain statement, not one prepared again after every change
        QStringList nomes;
        for (const QString& t : std::as_const(aVerificar))
            nomes << db->LiteralTexto(t);
        const QString lista = nomes.join(QLatin1Char(','));
        const QString sql = db->TipoBanco != kBancoArquivo
            ? QStringLiteral("SELECT lower(c.relname), lower(a.attname) FROM pg_class c LEFT JOIN pg_attribute a "
                             "ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped WHERE c.relname IN (%1) "
                             "AND c.relkind IN ('r','p') AND c.relnamespace = to_regnamespace(current_schema())::oid")
                  .arg(lista)
            : QStringLiteral("SELECT lower(m.name), lower(p.name) FROM sqlite_master m LEFT JOIN "
                             "pragma_table_info(m.name) p WHERE m.type = 'table' AND lower(m.name) IN (%1)")
                  .arg(lista);
        const RecordsetPtr rs = db->ConsultaRecordset(sql, {}, false).ValorOuLanca();
        QSet<QString> existentes;
        for (const auto& l : rs->Linhas()) {
            const QString t = l.at(0).toString();
            tabelas.insert(t);
            if (!l.at(1).isNull()) {
                const QString chave = t + QLatin1Char('.') + l.at(1).toString();
                existentes.insert(chave);
                InsereColuna(t, chave);
            }
        }
        for (const QString& t : std::as_const(aVerificar)) {
            auto it = filas.find(t);
            if (it == filas.end())
                continue;
            QVector<DefinicaoPasso> faltam;
            for (const DefinicaoPasso& d : std::as_const(*it))
                if (!existentes.contains(t + QLatin1Char('.') + d.Campo.trimmed().toLower()))
                    faltam.append(d);
            if (faltam.isEmpty()) {
                filas.erase(it);
                ordemFila.removeOne(t);
            } else {
                *it = faltam;
            }
        }
        aVerificar.clear();
    }

    void Aplica(const DefinicaoPasso& d)
    {
        if (!carregado)
            Carrega();
        const QString t = d.Tabela.trimmed().toLower();
        if ((sujo && !verificadas.contains(t)) || reler.remove(t)) {
            // what was known of the table may be old: its columns are queued until it is read
            if (sujo)
                verificadas.insert(t);
            aVerificar.append(t);
            EsqueceTabela(t);
        }
        const QString chave = t + QLatin1Char('.') + d.Campo.trimmed().toLower();
        if (!colunas.contains(chave)) {
            auto it = filas.find(t);
            if (it == filas.end()) {
                ordemFila.append(t);
                it = filas.insert(t, {});
            }
            it->append(d);
            InsereColuna(t, chave); // a later step of the same column finds it queued
        }
        const QString nome = d.Nome.isEmpty() ? d.Campo : d.Nome;
        const auto atual = propriedades.constFind(chave);
        if (atual != propriedades.constEnd() && atual->first == nome.left(50) && atual->second == d.Descricao.left(255))
            return;
        propriedades.insert(chave, {nome.left(50), d.Descricao.left(255)});
        const auto pos = posicaoPendente.constFind(chave);
        if (pos != posicaoPendente.constEnd())
            pendentes[*pos] = {d.Tabela, d.Campo, nome, d.Descricao};
        else {
            posicaoPendente.insert(chave, pendentes.size());
            pendentes.append({d.Tabela, d.Campo, nome, d.Descricao});
        }
    }

    // A type change of a column that still waits in the queue, made there: the column gets the
    // new type and, as the change in place would leave it, no NOT NULL and no default, and is
    // born so. Only where the queue surely tells what the server lacks (the table not waiting to
    // be read again), for a type the server database knows, never for an identity column, nor
    // for a NOT NULL one of a table that exists (its rows would hold the default, which the
    // change would convert).
    bool TrocaNaFila(const PassoComando::TrocaTipo& troca)
    {
        if (!carregado || db->TipoBanco == kBancoArquivo || !TipoConhecido(troca.tipoADO))
            return false;
        const QString t = troca.tabela.trimmed().toLower();
        if ((sujo && !verificadas.contains(t)) || reler.contains(t) || aVerificar.contains(t))
            return false;
        const auto it = filas.find(t);
        if (it == filas.end())
            return false;
        for (DefinicaoPasso& d : *it) {
            if (d.Campo.trimmed().compare(troca.coluna.trimmed(), Qt::CaseInsensitive) != 0)
                continue;
            if (d.Identidade || (d.NaoNulo && tabelas.contains(t)))
                return false;
            d.TipoADO = troca.tipoADO;
            d.NaoNulo = false;
            d.Default.clear();
            d.PK_Tabela.clear();
            d.PK_Campo.clear();
            return true;
        }
        return false;
    }
    static bool TipoConhecido(int tipo)
    {
        using namespace TipoAdo;
        for (int t : {adSmallInt, adInteger, adSingle, adDouble, adCurrency, adDate, adDBTimeStamp, adBoolean,
                      adDecimal, adUnsignedTinyInt, adGUID, adBinary, adNumeric, adVarChar, adVarWChar, adLongVarChar,
                      adLongVarWChar, adLongVarBinary})
            if (t == tipo)
                return true;
        return false;
    }

    static QVector<DBFunc::ColunaNova> Novas(const QVector<DefinicaoPasso>& fila)
    {
        QVector<DBFunc::ColunaNova> novas;
        for (const auto& d : fila)
            novas.append({d.Campo, d.TipoADO, d.Identidade, d.NaoNulo, d.Default, d.PK_Tabela, d.PK_Campo});
        return novas;
    }

    // One table's queue when the whole text failed: all its columns in one statement, or, when
    // that fails too, one step at a time so each failing step is reported as itself.
    void EsvaziaTabela(const QString& t, const QVector<DefinicaoPasso>& fila)
    {
        const bool existe = tabelas.contains(t);
        bool ok = fila.size() > 1 && db->CriaColunas(fila.first().Tabela, Novas(fila), existe, false);
        if (ok) {
            tabelas.insert(t);
            return;
        }
        bool criada = existe;
        for (const auto& d : fila) {
            const QString chave = t + QLatin1Char('.') + d.Campo.trimmed().toLower();
            if (db->CriaColuna(d.Tabela, d.Campo, d.TipoADO, d.Identidade, d.NaoNulo, d.Default, d.PK_Tabela,
                               d.PK_Campo, criada)) {
                criada = true;
                tabelas.insert(t);
            } else {
                colunas.remove(chave);
                // a table that still does not exist is asked again by the next step
                criada = db->TabelaExiste(d.Tabela);
            }
        }
    }

    // Sends the queued columns of every table in one text (of only the tables named, when a step
    // says which it touches); when it fails, table by table.
    void Esvazia(const QStringList& soTabelas = {})
    {
        VerificaTabelas();
        QStringList vao;
        if (soTabelas.isEmpty()) {
            vao = ordemFila;
        } else {
            for (const QString& t : std::as_const(ordemFila))
                if (soTabelas.contains(t, Qt::CaseInsensitive))
                    vao << t;
        }
        if (vao.isEmpty())
            return;
        QVector<LotesEsquema::ColunasDeTabela> lote;
        int quantas = 0;
        for (const QString& t : std::as_const(vao)) {
            const QVector<DefinicaoPasso>& fila = filas[t];
            lote.append({fila.first().Tabela, Novas(fila), tabelas.contains(t)});
            quantas += fila.size();
        }
        const bool ok = quantas > 1 && LotesEsquema::CriaColunasDeTabelas(*db, lote, false);
        if (ok) {
            for (const QString& t : std::as_const(vao))
                tabelas.insert(t);
        } else {
            for (const QString& t : std::as_const(vao))
                EsvaziaTabela(t, filas[t]);
        }
        for (const QString& t : std::as_const(vao)) {
            ordemFila.removeOne(t);
            filas.remove(t);
        }
    }

    void Grava()
    {
        Esvazia();
        if (!pendentes.isEmpty() && !(semPropriedades && LotesEsquema::SalvaPropriedadesNovas(*db, pendentes)))
            LotesEsquema::SalvaPropriedadesEmLote(*db, pendentes);
        pendentes.clear();
        posicaoPendente.clear();
    }
};
} // namespace

struct BancoDados::Catalogo {
    CatalogoRun principal, auxiliar;
};

void BancoDados::RetornaPasso(int passo, DefinicaoPasso& def)
{
    // Statement steps are code and run here; column steps come from the data files.
    const auto& comandos = PassosComando();
    const auto it = comandos.constFind(passo);
    if (it != comandos.constEnd())
        it->Executa(*this, *m_principal);
    CatalogoPassos::Instancia().Coluna(passo, def);
}

int BancoDados::LeContador()
{
    DBFunc& db = *m_principal;
    // The catalogue is asked first, so a new database (no CadPar, or none with the column yet)
    // sends the server no statement that fails; the same read says whether an earlier upgrade left
    // work to finish and whether the own catalogue has its counter.
    const QString sql = db.TipoBanco != kBancoArquivo
        ? QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('cadpar') "
                         "AND attname = 'ultimo' AND NOT attisdropped), "
                         "to_regclass('tb_atualizacaopendente') IS NOT NULL, "
                         "to_regclass('tb_catalogoproprio') IS NOT NULL")
        : QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_master m, pragma_table_info(m.name) c WHERE "
                         "m.type = 'table' AND lower(m.name) = 'cadpar' AND lower(c.name) = 'ultimo'), "
                         "EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                         "lower(name) = 'tb_atualizacaopendente'), "
                         "EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                         "lower(name) = 'tb_catalogoproprio')");
    m_haPendencias = false;
    const RecordsetPtr existe = db.ConsultaRecordset(sql, {}, false).ValorOuLanca();
    const QVariantList marcas = existe->Linhas().value(0);
    if (!marcas.value(0).toBool())
        return 1;
    const RecordsetPtr r =
        db.ConsultaRecordset(QStringLiteral("SELECT Ultimo FROM CadPar LIMIT 1"), {}, false).ValorOuLanca();
    if (r->Linhas().isEmpty())
        return 1;
    m_haPendencias = marcas.value(1).toBool();
    const QVariant v = r->Linhas().first().value(0);
    const int s = RuntimeVB::CInt(v.isNull() ? QVariant(0) : v);
    // A counter an earlier version of this program left past the script's last step goes back
    // to it; the own catalogue makes what those steps made, finding it in place.
    if (s > kUltimoPasso && s <= kUltimoPassoAntigo && !marcas.value(2).toBool()) {
        GravaParametro(db.Contexto(), QStringLiteral("Ultimo"), kUltimoPassoCompleto);
        return kUltimoPassoCompleto;
    }
    return s == 0 ? 1 : s;
}

void BancoDados::AtualizaEstrutura(int ultimoPasso)
{
    DBFunc& db = *m_principal;
    const int inicio = LeContador();
    if (inicio >= kUltimoPasso) {
        // an earlier start stored the counter and was interrupted before finishing
        if (m_haPendencias)
            ConcluiPendencias(true);
        return;
    }

    Catalogo catalogo;
    catalogo.principal.db = &db;
    // The file database has no auxiliary database: the steps of its tables are skipped there.
    catalogo.auxiliar.db = (db.TipoBanco != kBancoArquivo) ? m_auxiliar.get() : nullptr;

    const bool postgres = db.TipoBanco != kBancoArquivo;
    const int ultimo = qMin(ultimoPasso, kUltimoPasso);
    int restantes = ultimo - inicio;
    Status(kStatus + QString::number(restantes));
    DefinicaoPasso def;
    {
        // Statements run with the long time-out for the whole run (the routines that steps call
        // set their own and put the run's back); commits do not wait for the disk.
        SessaoLonga sessaoPrincipal(&db);
        SessaoLonga sessaoAuxiliar(catalogo.auxiliar.db);
        // the steps' drops of views, functions and triggers look their names up in one list
        ListaObjetosRemocao remocoes(db);
        struct Fila {
            BancoDados& b;
            ~Fila() { b.m_enviaFila = nullptr; }
        } fila{*this};
        m_enviaFila = [&catalogo] {
            catalogo.principal.Esvazia();
            catalogo.auxiliar.Esvazia();
        };
        for (int i = inicio; i <= ultimo; ++i) {
            def.Passo = i;
            def.Limpa();
            const bool coluna = CatalogoPassos::Instancia().Coluna(i, def);
            // A step may run statements and define a column too: the statements go first. The
            // statement steps are written for the server database (repairs, type changes, drops
            // of server objects): the file database runs only those its kind names.
            {
                const auto& comandos = PassosComando();
                const auto it = comandos.constFind(i);
                if (it != comandos.constEnd() && (postgres ? !it->SoNoArquivo : it->NoArquivo)) {
                    // Type changes of columns still queued are made in the queue (outside the
                    // comparison run that sends it before every step); a step left with none for
                    // the server needs nothing of the queue.
                    QList<const PassoComando::TrocaTipo*> noServidor;
                    const bool trocas = !it->Trocas.isEmpty() && !FilaAntesDeCadaPasso;
                    if (trocas)
                        for (const PassoComando::TrocaTipo& troca : it->Trocas)
                            if (!catalogo.principal.TrocaNaFila(troca))
                                noServidor.append(&troca);
                    // the queued columns go first, so the step sees every column before it
                    if ((it->UsaTabelas || FilaAntesDeCadaPasso) && !(trocas && noServidor.isEmpty())) {
                        const QStringList so = FilaAntesDeCadaPasso ? QStringList() : it->Tabelas;
                        catalogo.principal.Esvazia(so);
                        catalogo.auxiliar.Esvazia(so);
                    }
                    if (!trocas)
                        it->Executa(*this, db);
                    for (const PassoComando::TrocaTipo* troca : std::as_const(noServidor))
                        PassoComando::TrocaNoServidor(*this, db, *troca);
                    if (it->AlteraEsquema) {
                        // tables are read again as column steps touch them
                        for (CatalogoRun* c : {&catalogo.principal, &catalogo.auxiliar})
                            c->Marca(FilaAntesDeCadaPasso ? QStringList() : it->Tabelas);
                    }
                }
            }
            if (coluna && !def.Tabela.isEmpty()) {
                CatalogoRun& alvo = def.Auxiliar ? catalogo.auxiliar : catalogo.principal;
                if (alvo.db)
                    alvo.Aplica(def);
            }
            --restantes;
            if (m_ctx.progresso) {
                m_ctx.progresso->DefineTexto(kStatus + QString::number(restantes));
                m_ctx.progresso->Processa();
            }
        }
        catalogo.principal.Grava();
        catalogo.auxiliar.Grava();
    }
    Status(kStatus);
    // A run stopped before the end of the script (a benchmark of part of it) stores nothing and
    // leaves the rest to a whole run.
    if (ultimo < kUltimoPasso)
        return;

    GravaContador(inicio == 1);
    EsqueceParametros();
    ConcluiPendencias(inicio != 1);
}

// The counter goes first, so a failing installer or first-run action is not repeated at every
// start; in the same unit go the marks of that work, which go as each part ends, so an
// interruption (the program killed, the connection lost) is finished at the next start.
void BancoDados::GravaContador(bool primeira)
{
    DBFunc& db = *m_principal;
    const QString tabela = QLatin1String(kTabelaPendencias);
    GuardaTransacao transacao(db);
    db.ExecutaInstrucao(
          QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Etapa varchar(40) NOT NULL PRIMARY KEY)").arg(tabela))
        .ValorOuLanca();
    QStringList etapas{QStringLiteral("instalador")};
    if (primeira)
        etapas << QStringLiteral("primeira");
    for (const QString& etapa : etapas)
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (Etapa) VALUES (?) ON CONFLICT DO NOTHING").arg(tabela),
                            {etapa})
            .ValorOuLanca();
    db.RemoveAll();
    db.Add(QStringLiteral("Ultimo"), kUltimoPassoCompleto);
    if (db.RecordCount(QStringLiteral("CadPar"), QStringLiteral("1=1")) != 0)
        db.Update(QStringLiteral("CadPar"), QStringLiteral("1=1"));
    else
        db.Insert(QStringLiteral("CadPar"));
    transacao.Confirma();
}

QStringList BancoDados::Pendencias()
{
    DBFunc& db = *m_principal;
    QStringList r;
    if (!db.TabelaExiste(QLatin1String(kTabelaPendencias)))
        return r;
    const RecordsetPtr rs =
        db.ConsultaRecordset(
              QStringLiteral("SELECT Etapa FROM %1 ORDER BY Etapa").arg(QLatin1String(kTabelaPendencias)), {}, false)
            .ValorOuLanca();
    for (const auto& l : rs->Linhas())
        r << l.at(0).toString().toLower();
    return r;
}

void BancoDados::Desmarca(const QString& etapa)
{
    m_principal
        ->ExecutaInstrucao(QStringLiteral("DELETE FROM %1 WHERE Etapa = ?").arg(QLatin1String(kTabelaPendencias)),
                           {etapa}, false)
        .ValorOuLanca();
}

void BancoDados::ConcluiPendencias(bool retomada)
{
    const QStringList pendentes = Pendencias();
    auto conclui = [&](const QString& etapa, const std::function<void()>& trabalho) {
        if (!pendentes.contains(etapa))
            return;
        try {
            trabalho();
        } catch (...) {
            // a failure is not repeated at the next start; an interruption is
            if (!DBFunc::EhFalhaGrave(ErroDeExcecao(std::current_exception())))
                Desmarca(etapa);
            throw;
        }
        Desmarca(etapa);
    };
    conclui(QStringLiteral("instalador"), [&] {
        if (AtualizaObjetosBanco)
            AtualizaObjetosBanco();
    });
    conclui(QStringLiteral("primeira"), [&] { AcoesPrimeiraExecucao(retomada); });
    m_principal
        ->ExecutaInstrucao(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kTabelaPendencias)), {}, false)
        .ValorOuLanca();
    m_haPendencias = false;
}

void BancoDados::AcoesPrimeiraExecucao(bool retomada)
{
    DBFunc& db = *m_principal;
    if (db.TipoBanco == kBancoServidor) {
        // The login-language commands of the old server become this database's date settings:
        // day-month-year texts for every program that connects to it.
        db.ExecutaComando(QStringLiteral("ALTER DATABASE ") + DBFunc::Identificador(db.BancoDados)
                              + QStringLiteral(" SET DateStyle = 'ISO, DMY'"),
                          false);
    }
    if (ImportaMunicipios)
        ImportaMunicipios(false);

    const QDateTime hoje(m_ctx.relogio->Hoje(), QTime(0, 0));
    // Finishing an interrupted first run, a row that went in before the interruption stays alone;
    // the first field is the row's code (CadGruH's root: no parent and its name; its hierarchy
    // is the server's to set).
    auto insere = [&](const QString& tabela, const QVector<std::pair<QString, QVariant>>& campos) {
        if (retomada) {
            // compared as text: some of these codes are text columns
            QString filtro = QStringLiteral("CAST(%1 AS varchar(20)) = %2")
                                 .arg(campos.first().first, db.LiteralTexto(campos.first().second.toString()));
            if (tabela == QLatin1String("CadGruH"))
                filtro += QStringLiteral(" AND Descricao = ") + db.LiteralTexto(QStringLiteral("Geral"));
            if (db.RecordExists(tabela, filtro))
                return;
        }
        db.RemoveAll();
        for (const auto& c : campos)
            db.Add(c.first, c.second);
        db.Insert(tabela);
    };
    using L = QVector<std::pair<QString, QVariant>>;
    insere(QStringLiteral("CadCli"),
           L{{"CodiCli", 1},
             {"NomeCli", "AO CONSUMIDOR"},
             {"dtcadastro", hoje},
             {"inativo", 0},
             {"FisJur", 0},
             {"IsCliente", 1}});
    insere(QStringLiteral("CadVen"), L{{"Codigo", 1}, {"Descricao", "VENDEDOR"}, {"Tipo", "V"}, {"Comissao", 0}});
    insere(QStringLiteral("CadCax"), L{{"Codigo", 1}, {"Descricao", "CAIXA"}, {"Caixa", 0}});
    {
        L c{{"CodPrazo", 1}, {"desprazo", "A VISTA"}, {"Data1", 100},  {"Data2", 0},
            {"Perct", 0},    {"QuantPar", 0},         {"Desconto", 0}, {"DiaPgto", 0}};
        for (int i = 1; i <= 6; ++i)
            c.append({QStringLiteral("dia%1").arg(i), 0});
        c.append({"Banco", 0});
        insere(QStringLiteral("CadPra"), c);
    }
    {
        L c{{"Natureza", 1},
            {"NatLiscal", "5.102"},
            {"PerIcms", 0},
            {"Descricao", "VENDA DE MERCADORIA"},
            {"SomaFat", 1}};
        for (int i = 0; i <= 6; ++i)
            c.append({QStringLiteral("codbase%1").arg(i), 9});
        for (int i = 0; i <= 6; ++i)
            c.append({QStringLiteral("perc%1").arg(i), 0});
        for (int i = 0; i <= 6; ++i)
            c.append({QStringLiteral("basered%1").arg(i), 0});
        for (int i = 0; i <= 6; ++i)
            c.append({QStringLiteral("CstIpi%1").arg(i), 53});
        for (int i = 0; i <= 6; ++i)
            c.append({QStringLiteral("CstPisCofins%1").arg(i), 99});
        insere(QStringLiteral("CadNatOpe"), c);
    }
    insere(QStringLiteral("CadGru"), L{{"Codigo", 1}, {"Descricao", "Geral"}});
    insere(QStringLiteral("CadGruH"), L{{"Pai", 0}, {"Hierarquia", "1"}, {"Descricao", "Geral"}});
    const std::pair<int, const char*> tipos[] = {{1, "Matéria Prima"},
                                                 {2, "Agregado"},
                                                 {3, "Produto Acabado"},
                                                 {4, "Material Consumo"},
                                                 {6, "Material Prima do Cliente"},
                                                 {11, "SemiAcabado/Componente"},
                                                 {9, "Serviços"}};
    for (const auto& t : tipos)
        insere(QStringLiteral("CadTipoPro"), L{{"Codigo", t.first}, {"Descricao", QString::fromUtf8(t.second)}});
    db.RemoveAll();

    // No step of the script creates QtdEmp: a parameter whose column is missing is left out
    // instead of failing on every new database.
    for (const char* campo : {"EstoqueMovimentacao", "NovCob", "CtrCus", "ModPro", "TipoPro", "LiberarPedCom",
                              "LibGrupoH", "QtdEmp", "NovoRelNotDadABC", "TipoPed"})
        if (db.CampoExiste(QStringLiteral("CadPar"), QString::fromLatin1(campo)))
            GravaParametro(db.Contexto(), QString::fromLatin1(campo), 1);

    // The options of the road from an internal order to its service orders ("Gerar O.S.", the
    // project or sheet as the source, the content without asking, the rescheduling, the
    // conclusion allowed) as the options form shows them unset: stored now, so the parameters' row a counter would make later with its columns'
    // defaults (0) never turns them off behind the form.
    if (db.TabelaExiste(QStringLiteral("CadParTez"))
        && db.RecordCount(QStringLiteral("CadParTez"), QStringLiteral("1=1")) == 0) {
        db.RemoveAll();
        for (const char* campo : {"GeraOS", "GeraOSUltOrc", "GeraOSProgAuto", "ReprogramaOS", "ConcluiOS"})
            if (db.CampoExiste(QStringLiteral("CadParTez"), QString::fromLatin1(campo)))
                db.Add(QString::fromLatin1(campo), 1);
        db.Insert(QStringLiteral("CadParTez"));
        db.RemoveAll();
    }

    // A schema built from nothing: the business product never ran here, so this program keeps
    // the registers of it that it reads (units, municipalities when no reference filled them).
    CadastrosGestao::Semeia(m_ctx, db);
}

// ---------------------------------------------------------------- routines that steps call

QString BancoDados::ConverteAddCopiaTemp(const QString& Tabela, const QString& Campo, int TipoADO, bool MostraErro,
                                         bool NaoNulo, const QString& PK_Tabela, const QString& PK_Campo,
                                         const QString& Default)
{
    return ConverteAddCopiaTemp(*m_principal, Tabela, Campo, TipoADO, MostraErro, NaoNulo, PK_Tabela, PK_Campo,
                                Default);
}

QString BancoDados::ConverteAddCopiaTemp(DBFunc& db, const QString& Tabela, const QString& Campo, int TipoADO,
                                         bool MostraErro, bool NaoNulo, const QString& PK_Tabela,
                                         const QString& PK_Campo, const QString& Default)
{
    return PassosComum::ConverteAddCopiaTemp(db, Tabela, Campo, TipoADO, MostraErro, NaoNulo, PK_Tabela, PK_Campo,
                                             Default);
}

QString BancoDados::PrimeiraEmpresa(DBFunc& db)
{
    return PassosComum::PrimeiraEmpresa(db);
}

void BancoDados::RemoveDisallowZeroLength()
{
    DBFunc& db = *m_principal;
    if (db.TipoBanco == kBancoArquivo)
        return;
    const RecordsetPtr rs =
        db.ConsultaRecordset(
              QStringLiteral("SELECT c.relname, k.conname FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid "
                             "WHERE k.conname ILIKE '%disallow_zero_length' "
                             "AND c.relnamespace = to_regnamespace(current_schema())::oid"),
              {}, false)
            .ValorOuLanca();
    QVector<std::pair<QString, QString>> lista;
    for (const auto& l : rs->Linhas())
        lista.append({l.at(0).toString(), l.at(1).toString()});
    const auto id = &DBFunc::Identificador;
    for (const auto& [tabela, restricao] : lista) {
        if (tabela.toUpper() == QLatin1String("ERROS AO COLAR"))
            continue;
        db.ExecutaComando(
            QStringLiteral("ALTER TABLE ") + id(tabela) + QStringLiteral(" DROP CONSTRAINT ") + id(restricao), true);
    }
}

void BancoDados::PreencheIdEmpresa()
{
    DBFunc& db = *m_principal;
    // Every table may hold the column: inside the upgrade, the queued columns go first, once the
    // fill has something to do (the step itself names only the companies' table).
    auto enviaFila = [this] {
        if (m_enviaFila)
            m_enviaFila();
    };
    if (db.TipoBanco == kBancoArquivo) {
        enviaFila();
        for (const char* t :
             {"CadGruNivel", "CadCax", "CadPedCom", "CadCli", "CadPedVen", "CadCob", "CadConApa", "CadNFE", "CadConRec",
              "CadNotDad", "CadNotFis", "CadNotDadt", "CadNotItem", "CadNSU", "CadFat", "CadFor", "CadFunc", "CadOrc"})
            db.Update2(QString::fromLatin1(t), QStringLiteral("idempresa = 1"), QStringLiteral("idempresa is null"));
        return;
    }
    const QString empresa = PrimeiraEmpresa(db);
    if (empresa.isEmpty())
        return;
    enviaFila();
    const RecordsetPtr rs =
        db.ConsultaRecordset(
              QStringLiteral(
                  "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                  "WHERE a.attname = 'idempresa' AND a.attnum > 0 AND NOT a.attisdropped AND c.relkind = 'r' "
                  "AND c.relnamespace = to_regnamespace(current_schema())::oid ORDER BY c.relname"),
              {}, false)
            .ValorOuLanca();
    QVector<std::pair<QString, QString>> lista;
    for (const auto& l : rs->Linhas())
        lista.append({l.at(0).toString(), l.at(1).toString()});
    for (const auto& [tabela, campo] : lista)
        db.Update2(tabela, campo + QStringLiteral(" = ") + empresa, campo + QStringLiteral(" is null"));
}
