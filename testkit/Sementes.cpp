/*
 * Writes the rows that tests share, with each method building its statement and passing it to
 * Executa, which binds the values and turns a refusal into FalhaSemente. Table and column names
 * cannot be bound, so they are put into the text. The parameter methods meet in ParametrosDe,
 * which updates or inserts and then drops the cached parameters.
 */
#include "testkit/Sementes.h"

#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

#include <QSqlError>
#include <QSqlQuery>

namespace testkit {

namespace {

// An invalid QVariant is bound as NULL.
QVariant Opcional(std::optional<int> v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// The one place the seeds reach the server: one statement, its values bound; the first value it
// returns, if any.
QVariant Sementes::Executa(const QString& sql, const QVariantList& valores, int* linhas)
{
    // A failure in prepare or in exec falls through to the throw at the end. linhas is written
    // only on success.
    QSqlQuery q(m_db.VariavelADODBConnection());
    if (q.prepare(sql)) {
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (q.exec()) {
            if (linhas)
                *linhas = q.numRowsAffected();
            // A statement with RETURNING yields a result set, so isSelect is true and its first
            // value comes back; a plain INSERT gives a null QVariant.
            return q.isSelect() && q.next() ? q.value(0) : QVariant();
        }
    }
    QStringList textos;
    for (const QVariant& v : valores)
        textos << (v.isNull() ? QStringLiteral("null") : v.toString());
    throw FalhaSemente(QStringLiteral("Semente recusada: %1 [%2]: %3")
                           .arg(sql, textos.join(QStringLiteral(", ")), q.lastError().text())
                           .toStdString());
}

void Sementes::Esvazia(const QStringList& tabelas)
{
    // Runs in the order given, so tables that refer to others by foreign key must be named before
    // them.
    for (const QString& t : tabelas)
        Executa(QStringLiteral("DELETE FROM ") + m_db.NomeSql(t));
}

void Sementes::Empresa(int codigo, const QString& fantasia)
{
    Executa(QStringLiteral("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (?, ?)"),
            {codigo, fantasia.isNull() ? QVariant() : QVariant(fantasia)});
}

int Sementes::Grupo(const QString& descricao, const QList<Direito>& direitos)
{
    // The id the server assigned comes back through RETURNING and is needed for the rights rows
    // that follow.
    const int id = Executa(QStringLiteral("INSERT INTO CadGruNivel (Descricao, Aplicativo) VALUES (?, 1) RETURNING Id"),
                           {descricao})
                       .toInt();
    Direitos(id, direitos);
    return id;
}

int Sementes::Grupo(int id, const QString& descricao, std::optional<int> empresa, const QList<Direito>& direitos)
{
    Executa(QStringLiteral("INSERT INTO CadGruNivel (Id, Descricao, IdEmpresa, Aplicativo) VALUES (?, ?, ?, 1)"),
            {id, descricao, Opcional(empresa)});
    Direitos(id, direitos);
    return id;
}

void Sementes::Direitos(double grupo, const QList<Direito>& direitos)
{
    for (const Direito& d : direitos)
        Executa(QStringLiteral("INSERT INTO CadNivel (Grupo, Objeto, Aplicativo, Inserir, Alterar, Apagar, SomenteEmp) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {grupo, d.objeto, d.aplicativo, int(d.inserir), int(d.alterar), int(d.apagar), int(d.somenteEmp)});
}

void Sementes::Usuario(int id, const QString& nome, const QString& senha, std::optional<int> grupo, bool inativo)
{
    Executa(QStringLiteral("INSERT INTO CadUsu (Id_Usu, UsuNom, UsuSen, Id_GruTez, Inativo) VALUES (?, ?, ?, ?, ?)"),
            {id, nome, senha, Opcional(grupo), int(inativo)});
}

void Sementes::Menus(const QList<ItemMenu>& itens)
{
    for (const ItemMenu& m : itens)
        Executa(QStringLiteral("INSERT INTO CadMenus (ID_Menu, Pai, Descricao, Objeto, Sit, Tipo, Aplicativo, PaiEsp) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
                {m.id, m.pai, m.descricao, m.objeto, m.sit, m.tipo, m.aplicativo});
}

void Sementes::ParametrosDe(const QString& tabela, const Valores& valores)
{
    // Without columns the UPDATE would have an empty SET list.
    if (valores.isEmpty())
        return;
    QStringList colunas, atribuicoes, marcas;
    QVariantList lista;
    // The three lists grow in step, so one list of values serves both statements: for columns A
    // and B, "A = ?, B = ?" in the UPDATE and "A, B" with "?, ?" in the INSERT.
    for (const auto& [coluna, valor] : valores) {
        colunas << m_db.NomeSql(coluna);
        atribuicoes << m_db.NomeSql(coluna) + QStringLiteral(" = ?");
        marcas << QStringLiteral("?");
        lista << valor;
    }
    const QString separador = QStringLiteral(", ");
    int linhas = 0;
    // There is no WHERE because the table holds a single row. PostgreSQL counts matched rows even
    // if their values stay the same, so 0 means that the table is empty.
    Executa(QStringLiteral("UPDATE %1 SET %2").arg(tabela, atribuicoes.join(separador)), lista, &linhas);
    if (linhas == 0)
        Executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tabela, colunas.join(separador), marcas.join(separador)),
                lista);
    // Comes after the write, so that a later read loads the new values.
    EsqueceParametros();
}

void Sementes::Parametros(const Valores& valores)
{
    ParametrosDe(QStringLiteral("CadPar"), valores);
}

void Sementes::ParametrosTez(const Valores& valores)
{
    ParametrosDe(QStringLiteral("CadParTez"), valores);
}

} // namespace testkit
