#include "dbmaint/ConexoesParalelas.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/PostgresNativo.h"
#include "core/dados/Recordset.h"

#include <QSqlDatabase>
#include <QUuid>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

namespace {
// Creating a data-access object touches the context; the threads create theirs one at a time.
std::mutex g_criacao;
} // namespace

struct ConexoesParalelas::Trabalhador {
    std::thread thread;
    std::mutex m;
    std::condition_variable cv;
    QVector<DBFunc::ColunasDeTabela> parte;
    bool temParte = false;
    bool terminou = false;
    bool ok = false;
    bool sair = false;
    bool pronto = false;
    bool aberto = false;

    void Executa(ContextoSistema* ctx, const QString& origem, const QString& sessao)
    {
        std::unique_ptr<DBFunc> db;
        {
            std::lock_guard<std::mutex> criacao(g_criacao);
            db = std::make_unique<DBFunc>(ctx);
            const QString nome = QStringLiteral("paralela_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            {
                QSqlDatabase copia = QSqlDatabase::cloneDatabase(origem, nome);
                if (copia.open())
                    db->setVariavelADODBConnection(copia);
            }
            QSqlDatabase::removeDatabase(nome);
        }
        const bool abriu = db->Conectado() && db->ExecutaComando(sessao, false);
        {
            std::lock_guard<std::mutex> l(m);
            aberto = abriu;
            pronto = true;
        }
        cv.notify_all();
        while (abriu) {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [this] { return sair || temParte; });
            if (sair)
                break;
            const QVector<DBFunc::ColunasDeTabela> minha = parte;
            l.unlock();
            const bool r = db->CriaColunasDeTabelas(minha, false);
            l.lock();
            ok = r;
            temParte = false;
            terminou = true;
            l.unlock();
            cv.notify_all();
        }
        db.reset();
    }

    void Encerra()
    {
        {
            std::lock_guard<std::mutex> l(m);
            sair = true;
        }
        cv.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

ConexoesParalelas::ConexoesParalelas(DBFunc& principal, int quantas) : m_principal(principal)
{
    if (quantas <= 0 || !principal.Conectado() || principal.TipoBanco == kBancoArquivo)
        return;
    // the session as the upgrade's: literals, dates and notices as every connection has them, the
    // time-out and commit mode now in force
    const ResultadoBanco<RecordsetPtr> r = principal.ConsultaRecordset(
        QStringLiteral("SELECT current_setting('statement_timeout'), current_setting('synchronous_commit')"), {},
        false);
    if (!r || r.Valor()->Linhas().isEmpty())
        return;
    const auto& l = r.Valor()->Linhas().first();
    const QString sessao = QStringLiteral("SET standard_conforming_strings = on; SET DateStyle = ISO, DMY; "
                                          "SET client_encoding = 'UTF8'; SET client_min_messages = warning; "
                                          "SET statement_timeout = %1; SET synchronous_commit = %2")
                               .arg(principal.LiteralTexto(l.at(0).toString()),
                                    principal.LiteralTexto(l.at(1).toString()));
    const QString origem = principal.VariavelADODBConnection().connectionName();
    ContextoSistema* ctx = &principal.Contexto();
    std::vector<std::unique_ptr<Trabalhador>> todos;
    for (int i = 0; i < quantas; ++i) {
        auto t = std::make_unique<Trabalhador>();
        Trabalhador* p = t.get();
        t->thread = std::thread([p, ctx, origem, sessao] { p->Executa(ctx, origem, sessao); });
        todos.push_back(std::move(t));
    }
    for (auto& t : todos) {
        std::unique_lock<std::mutex> espera(t->m);
        t->cv.wait(espera, [&] { return t->pronto; });
        const bool aberto = t->aberto;
        espera.unlock();
        if (aberto)
            m_trabalhadores.push_back(std::move(t));
        else
            t->Encerra(); // a login allowed fewer connections: the work goes on with the others
    }
}

ConexoesParalelas::~ConexoesParalelas()
{
    for (auto& t : m_trabalhadores)
        t->Encerra();
}

int ConexoesParalelas::Quantas() const
{
    return int(m_trabalhadores.size());
}

bool ConexoesParalelas::CriaColunasDeTabelas(const QVector<DBFunc::ColunasDeTabela>& tabelas, QStringList* falharam)
{
    const int partes = std::min<int>(1 + Quantas(), tabelas.size());
    if (partes <= 1 || m_principal.TransacaoAtiva() || EmTransacaoPostgres(m_principal.VariavelADODBConnection())) {
        const bool ok = m_principal.CriaColunasDeTabelas(tabelas, false);
        if (!ok && falharam)
            for (const auto& t : tabelas)
                *falharam << t.Tabela;
        return ok;
    }
    // by their number of new columns, the widest first, each to the lightest part so far
    QVector<int> ordem(tabelas.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](int a, int b) { return tabelas.at(a).colunas.size() > tabelas.at(b).colunas.size(); });
    QVector<QVector<DBFunc::ColunasDeTabela>> parte(partes);
    QVector<qsizetype> peso(partes, 0);
    for (const int i : std::as_const(ordem)) {
        const int p = int(std::min_element(peso.cbegin(), peso.cend()) - peso.cbegin());
        parte[p].append(tabelas.at(i));
        peso[p] += 1 + tabelas.at(i).colunas.size();
    }
    for (int p = 1; p < partes; ++p) {
        Trabalhador& t = *m_trabalhadores[size_t(p - 1)];
        {
            std::lock_guard<std::mutex> l(t.m);
            t.parte = parte.at(p);
            t.terminou = false;
            t.temParte = true;
        }
        t.cv.notify_all();
    }
    // the other parts' tables go with this part without columns: what the other connections
    // create is then news to this one's cache of columns too
    QVector<DBFunc::ColunasDeTabela> daqui = parte.at(0);
    for (int p = 1; p < partes; ++p)
        for (const auto& c : parte.at(p))
            daqui.append({c.Tabela, {}, true});
    bool ok = m_principal.CriaColunasDeTabelas(daqui, false);
    if (!ok && falharam)
        for (const auto& c : parte.at(0))
            *falharam << c.Tabela;
    for (int p = 1; p < partes; ++p) {
        Trabalhador& t = *m_trabalhadores[size_t(p - 1)];
        std::unique_lock<std::mutex> l(t.m);
        t.cv.wait(l, [&] { return t.terminou; });
        if (!t.ok) {
            ok = false;
            if (falharam)
                for (const auto& c : parte.at(p))
                    *falharam << c.Tabela;
        }
    }
    return ok;
}
