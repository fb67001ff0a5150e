#include "dbmaint/PassosComum.h"

#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTempoComando.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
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
        PassoComando p = SoNasTabelas(PassoComando{[lista, passo = tr.passo](BancoDados&, DBFunc& db) {
                                                       for (const TrocaTipoPasso& x : lista)
                                                           if (x.passo == passo)
                                                               PassosComum::ConverteAddCopiaTemp(
                                                                   db, QString::fromLatin1(x.tabela),
                                                                   QString::fromLatin1(x.coluna), x.tipoADO, true,
                                                                   false, QString(), QString(), QString());
                                                   },
                                                   // a type change keeps every table and column in place
                                                   false},
                                      TabelasDoPasso(lista, tr.passo));
        // the upgrade makes the changes itself, some of them in its queue of new columns
        for (const TrocaTipoPasso& x : lista)
            if (x.passo == tr.passo)
                p.Trocas.append({QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna), x.tipoADO});
        t.insert(tr.passo, std::move(p));
    }
}

namespace PassosComum {

void ExecutaJuntos(DBFunc& db, const QStringList& comandos, bool mostraErro)
{
    if (comandos.size() > 1 && db.ExecutaComando(comandos.join(QStringLiteral(";\n")), false))
        return;
    for (const QString& c : comandos)
        db.ExecutaComando(c, mostraErro);
}

QString ConverteAddCopiaTemp(DBFunc& db, const QString& Tabela, const QString& Campo, int TipoADO, bool MostraErro,
                             bool NaoNulo, const QString& PK_Tabela, const QString& PK_Campo, const QString& Default)
{
    if (db.TipoBanco == kBancoArquivo)
        return QStringLiteral("A troca do tipo de uma coluna não está disponível no banco de dados em arquivo "
                              "(%1.%2).")
            .arg(Tabela, Campo);
    const QString tipo = db.RetornaTipoSQL(TipoADO, PK_Tabela, PK_Campo);
    if (tipo.isEmpty())
        return QStringLiteral("TIPO NÃO REGISTRADO");
    const QString coluna = db.NomeSql(Campo);

    // The column's present type and the views that read it, in one plain statement that walks the
    // column's own dependants through the index: a view stops the change (the server refuses to
    // change a column a view reads); indexes and constraints are kept, since the column is changed
    // in place.
    QString tipoAtual;
    {
        QString visoes;
        try {
            const ResultadoBanco<RecordsetPtr> r = db.ConsultaRecordset(
                QStringLiteral(
                    "SELECT format_type(a.atttypid, NULL), (SELECT string_agg(DISTINCT v.relname::text, ', ' ORDER BY "
                    "v.relname::text) FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid JOIN pg_class v ON v.oid "
                    "= r.ev_class WHERE d.refclassid = 'pg_class'::regclass AND d.refobjid = a.attrelid AND "
                    "d.refobjsubid = a.attnum AND d.classid = 'pg_rewrite'::regclass AND v.oid <> a.attrelid) "
                    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid WHERE c.relname = lower(%1) AND "
                    "c.relnamespace = to_regnamespace(current_schema())::oid AND a.attname = lower(%2) AND "
                    "a.attnum > 0 AND NOT a.attisdropped")
                    .arg(db.LiteralTexto(Tabela.trimmed()), db.LiteralTexto(Campo.trimmed())),
                {}, MostraErro);
            if (!r)
                return r.Erro().Descricao;
            if (r.Valor()->Linhas().isEmpty())
                return QStringLiteral("A coluna %1.%2 não existe.").arg(Tabela, Campo);
            const auto& l = r.Valor()->Linhas().first();
            tipoAtual = l.at(0).toString();
            visoes = l.at(1).toString();
        } catch (const ErroSistema& e) {
            return e.Descricao; // raised inside the caller's transaction
        }
        if (!visoes.isEmpty())
            return QStringLiteral("A coluna %1.%2 é usada pelas visões %3; o tipo não foi alterado.")
                .arg(Tabela, Campo, visoes);
    }

    // Texts become numbers as the old server converted them: blanks are zero.
    const bool numero = TipoADO == 2 || TipoADO == 3 || TipoADO == 4 || TipoADO == 5 || TipoADO == 6 || TipoADO == 11
        || TipoADO == 14 || TipoADO == 17 || TipoADO == 131;
    const QString origem = QStringLiteral("(") + coluna + QStringLiteral(")");
    const bool deTexto = tipoAtual == QLatin1String("citext") || tipoAtual == QLatin1String("text")
        || tipoAtual.startsWith(QLatin1String("character"));
    // A fraction written into an integer column is cut off, as the old server did.
    const bool inteiro = TipoADO == 2 || TipoADO == 3 || TipoADO == 11 || TipoADO == 17;
    const bool deNumero = tipoAtual == QLatin1String("real") || tipoAtual == QLatin1String("double precision")
        || tipoAtual.startsWith(QLatin1String("numeric"));
    QString expressao;
    if (numero && deTexto)
        expressao = inteiro
            ? QStringLiteral("CASE WHEN btrim(%1::text) = '' THEN 0 ELSE trunc(btrim(%1::text)::numeric)::%2 END")
                  .arg(origem, tipo)
            : QStringLiteral("CASE WHEN btrim(%1::text) = '' THEN 0 ELSE btrim(%1::text)::%2 END").arg(origem, tipo);
    else if (inteiro && deNumero)
        expressao = QStringLiteral("trunc(%1)::%2").arg(origem, tipo);
    else if (deTexto || tipo == QLatin1String("CITEXT"))
        expressao = origem + QStringLiteral("::text::") + tipo;
    else
        expressao = origem + QStringLiteral("::") + tipo;

    const QString t = Tabela;
    const QString limite = db.NomeSql(Campo.trimmed().toLower() + QStringLiteral("_tam255"));
    QStringList comandos;
    // the length limit of a text column goes with the old type and comes back with a text one
    comandos << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(t, limite)
             << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(t, coluna)
             << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4").arg(t, coluna, tipo, expressao);
    if (!Default.trimmed().isEmpty())
        comandos << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                        .arg(t, coluna, db.TraduzPadrao(Default.trimmed()));
    comandos << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NOT NULL")
                    .arg(t, coluna, NaoNulo ? QStringLiteral("SET") : QStringLiteral("DROP"));
    if (TipoADO == 200 || TipoADO == 202)
        comandos
            << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (char_length(%3) <= 255)").arg(t, limite, coluna);

    // 20 minutes for the change, then the time-out in force before (inside the upgrade, the run's).
    QString erro;
    const QString falha = QStringLiteral("Rotina alteração campo (ConverteAddCopiaTemp)");
    try {
        if (db.TransacaoAtiva()) {
            // inside the caller's unit: the time-out set here and put back on the way out
            GuardaTempoComando tempo(db, 1200);
            GuardaTransacao transacao(db);
            if (!db.ExecutaComando(comandos.join(QStringLiteral(";\n")), MostraErro))
                throw ErroSistema(1000, falha);
            if (!transacao.Confirma())
                erro = falha;
        } else {
            // A unit of its own: the statements go as one text, which the server runs as one unit
            // (a failure undoes them all), its time-out a SET LOCAL that ends with it; one round
            // trip. The text still begins with the first ALTER, so the data-access object forgets
            // what it knew of the table's columns.
            // A failure comes back to the caller, as one raised inside a unit does.
            comandos.insert(1, QStringLiteral("SET LOCAL statement_timeout = 1200000"));
            const ResultadoBanco<int> r = db.ExecutaInstrucao(comandos.join(QStringLiteral(";\n")), {}, false);
            if (!r)
                erro = r.Erro().Descricao.isEmpty() ? falha : r.Erro().Descricao;
        }
    } catch (const ErroSistema& e) {
        erro = e.Descricao;
        if (erro.isEmpty())
            erro = falha;
    }
    return erro;
}

QString PrimeiraEmpresa(DBFunc& db)
{
    const QVariant v = db.DBSeek(QStringLiteral("CadEmp"), QStringLiteral("codigo"), QStringLiteral("codigo=codigo"),
                                 true, false, QStringLiteral("codigo"));
    if (RuntimeVB::TextoDe(v).trimmed().isEmpty())
        return QString();
    return db.LiteralValor(v);
}

} // namespace PassosComum
