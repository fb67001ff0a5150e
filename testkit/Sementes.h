#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <utility>

class DBFunc;

namespace testkit {

// A seed row the server refused; its text names the table, the statement and the server's error.
class FalhaSemente : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A group's right on one key of the menu catalogue (a CadNivel row). The flags take something
// away: inserir, alterar and apagar block that operation, somenteEmp keeps the group to its
// company. Aplicativo 1 is this system, 0 the business product.
struct Direito {
    Direito(const char* chave) : objeto(QString::fromUtf8(chave)) {}
    Direito(QString chave, int app = 1) : objeto(std::move(chave)), aplicativo(app) {}
    Direito& Inserir()
    {
        inserir = true;
        return *this;
    }
    Direito& Alterar()
    {
        alterar = true;
        return *this;
    }
    Direito& Apagar()
    {
        apagar = true;
        return *this;
    }
    Direito& SomenteEmpresa()
    {
        somenteEmp = true;
        return *this;
    }

    QString objeto;
    int aplicativo = 1;
    bool inserir = false;
    bool alterar = false;
    bool apagar = false;
    bool somenteEmp = false;
};

// A row of the menu catalogue (CadMenus): a menu (sit 0) or an item of this system by default.
struct ItemMenu {
    int id;
    int pai;
    QString descricao;
    QString objeto;
    int sit = 1;
    int tipo = 1;
    int aplicativo = 1;
};

// The rows that tests of forms and services share (company, group with its rights, user, menu
// catalogue, parameters), written with bound values on the data-access object's connection.
// A row that cannot be written throws FalhaSemente, which fails the test.
class Sementes {
public:
    explicit Sementes(DBFunc& db) : m_db(db) {}

    // Empties the tables named, in that order.
    void Esvazia(const QStringList& tabelas);

    // A company (CadEmp) with its trade name.
    void Empresa(int codigo, const QString& fantasia = QString());
    // A group of this system (CadGruNivel) numbered by the server, no company; returns its id.
    int Grupo(const QString& descricao, const QList<Direito>& direitos = {});
    // A group with its own id and company (none when empresa is empty).
    int Grupo(int id, const QString& descricao, std::optional<int> empresa, const QList<Direito>& direitos = {});
    // More rights of a group.
    void Direitos(double grupo, const QList<Direito>& direitos);
    // A user (CadUsu) of a group of this system (none: Id_GruTez left empty); the password as
    // stored (clear text, or a hash).
    void Usuario(int id, const QString& nome, const QString& senha, std::optional<int> grupo, bool inativo = false);
    void Menus(const QList<ItemMenu>& itens);

    // Columns of the single-row parameter tables, CadPar and CadParTez (the row is inserted
    // when missing); the parameter caches are forgotten, so the next read sees them.
    using Valores = QList<std::pair<QString, QVariant>>;
    void Parametros(const Valores& valores);
    void ParametrosTez(const Valores& valores);

private:
    QVariant Executa(const QString& sql, const QVariantList& valores = {}, int* linhas = nullptr);
    void ParametrosDe(const QString& tabela, const Valores& valores);

    DBFunc& m_db;
};

} // namespace testkit
