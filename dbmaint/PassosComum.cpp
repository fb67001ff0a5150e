#include "dbmaint/PassosComum.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"

void RegistraRemocoes(TabelaPassosComando& t, std::span<const RemocaoPasso> lista)
{
    for (const RemocaoPasso& r : lista) {
        if (t.contains(r.passo))
            continue;
        // dropping views, functions and triggers leaves tables and columns alone, and needs none
        // of the columns still queued
        bool tabela = false;
        for (const RemocaoPasso& x : lista)
            tabela = tabela || (x.passo == r.passo && x.tipo == TipoObjetoBanco::Tabela);
        PassoComando p{[lista, passo = r.passo](BancoDados&, DBFunc& db) {
                           for (const RemocaoPasso& x : lista)
                               if (x.passo == passo)
                                   RemoveObjetoBanco(db, x.tipo, QString::fromLatin1(x.nome));
                       },
                       tabela};
        p.UsaTabelas = tabela;
        t.insert(r.passo, p);
    }
}

void InsereSementes(DBFunc& db, const QString& tabela, const QStringList& colunas, const QVector<QStringList>& linhas,
                    int colunasChave)
{
    if (linhas.isEmpty())
        return;
    // Texts go as citext on the server, so a key compares as the column does: without regard to
    // case (the file database's columns carry their own collation).
    const bool servidor = db.TipoBanco != kBancoArquivo;
    auto valor = [servidor](const QString& v) {
        const bool texto = v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1String("E'"));
        return servidor && texto ? v + QStringLiteral("::citext") : v;
    };
    QStringList selects;
    for (const QStringList& l : linhas) {
        QStringList campos;
        for (int i = 0; i < l.size(); ++i)
            campos << valor(l.at(i)) + QStringLiteral(" AS c") + QString::number(i);
        selects << QStringLiteral("SELECT ") + campos.join(QStringLiteral(", "));
    }
    QStringList origem, chave;
    for (int i = 0; i < colunas.size(); ++i) {
        origem << QStringLiteral("n.c") + QString::number(i);
        if (i < colunasChave)
            chave << QStringLiteral("x.") + colunas.at(i) + QStringLiteral(" = n.c") + QString::number(i);
    }
    db.ExecutaComando(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) n WHERE NOT EXISTS (SELECT 1 FROM %1 x "
                                     "WHERE %5)")
                          .arg(tabela, colunas.join(QStringLiteral(", ")), origem.join(QStringLiteral(", ")),
                               selects.join(QStringLiteral(" UNION ALL ")), chave.join(QStringLiteral(" AND "))),
                      true);
}

void SemeiaRetornoBanco(DBFunc& db, int banco, std::span<const std::pair<int, int>> codigos, int rem240)
{
    QStringList colunas{QStringLiteral("Banco"), QStringLiteral("IDOcoBan")};
    if (rem240 >= 0)
        colunas << QStringLiteral("Rem240");
    colunas << QStringLiteral("IdOco");
    QVector<QStringList> linhas;
    for (const auto& [codigoBanco, codigo] : codigos) {
        QStringList l{db.LiteralInteiro(banco), db.LiteralInteiro(codigoBanco)};
        if (rem240 >= 0)
            l << db.LiteralInteiro(rem240);
        l << db.LiteralInteiro(codigo);
        linhas << l;
    }
    InsereSementes(db, QStringLiteral("CadRetAuxBan"), colunas, linhas, int(colunas.size()) - 1);
}

void RegistraTrocasTipo(TabelaPassosComando& t, std::span<const TrocaTipoPasso> lista)
{
    for (const TrocaTipoPasso& tr : lista) {
        if (t.contains(tr.passo))
            continue;
        t.insert(tr.passo,
                 SoNasTabelas(PassoComando{[lista, passo = tr.passo](BancoDados& b, DBFunc&) {
                                               for (const TrocaTipoPasso& x : lista)
                                                   if (x.passo == passo)
                                                       b.ConverteAddCopiaTemp(
                                                           QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna),
                                                           x.tipoADO, true, false, QString(), QString(), QString());
                                           },
                                           true},
                              TabelasDoPasso(lista, tr.passo)));
    }
}
