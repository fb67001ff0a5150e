#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class DBFunc;

// A lookup's SQL held as its parts (select list, source, condition, grouping, order, limit), split
// at the top level only: commas inside function calls and keywords inside nested selects and
// quoted texts stay where they are. What a person types never enters these parts; it goes beside
// the text as bound values (see Filtrada).
class SqlLookup {
public:
    struct Item {
        QString expressao; // the expression as written ("codicli", "CadCli.codicli", "isnull(a,0)")
        QString alias;     // the name after AS (or after a blank), empty when none
    };

    // Splits the text. Old-server spellings that this server does not read are put right:
    // "TOP n" becomes the limit, "with(nolock)" is dropped, "[name]" becomes name, isnull becomes
    // coalesce. Valida() is false when the text has no SELECT or no FROM at the top level.
    static SqlLookup Divide(const QString& sql);

    bool Valida() const { return m_valida; }
    QString Distinct() const { return m_distinct; }
    QString Lista() const { return m_lista; }
    QString Origem() const { return m_origem; }
    QString Condicao() const { return m_condicao; }
    QString Grupo() const { return m_grupo; }
    QString Ordem() const { return m_ordem; }
    int Limite() const { return m_limite; } // -1: none
    const QVector<Item>& Itens() const { return m_itens; }

    void DefineCondicao(const QString& c) { m_condicao = c; }
    void DefineOrdem(const QString& o) { m_ordem = o; }
    void DefineLimite(int l) { m_limite = l; }

    // The SQL again, with an extra condition joined to its own by AND (host text: fixed names and
    // "?" placeholders only), with the order given (empty: its own; "-": none) and a limit (-1:
    // its own).
    QString Texto(const QString& condicaoExtra = QString(), const QString& ordem = QString(), int limite = -2) const;
    // "SELECT * FROM (<lookup without order and limit>) vk_l": the lookup as a derived table whose
    // columns are reached by the names the lookup returns (vk_l."nome").
    QString Derivada(const QString& condicaoInterna = QString(), bool comOrdem = false) const;
    // The order part turned into the derived table's column names, when every item of it names a
    // column of the select list; empty when the lookup has no order or an item cannot be mapped.
    QString OrdemDerivada() const;

    // The select-list expression behind a returned name, in upper case, by the old rule: an item
    // "<expr> AS <name>", an item without "." equal to the name, or an item "t.<name>"; empty when
    // none matches.
    QString ExpressaoCampo(const QString& nome) const;
    // The returned name of an item: its alias, or the column after the last ".", or empty for an
    // expression without alias.
    static QString NomeSaida(const Item& item);

    // A returned name as the select list writes it ("Descricao" for the item Descricao, which the
    // server returns folded to lower case); the name itself when no item returns it.
    QString NomeEscrito(const QString& nome) const;
    // Splits at the top-level commas of a list (select list, order list).
    static QStringList DivideVirgulas(const QString& texto);
    // A name as a quoted identifier of the derived table: vk_l."nome".
    static QString ColunaDerivada(const QString& nome);

private:
    bool m_valida = false;
    QString m_distinct, m_lista, m_origem, m_condicao, m_grupo, m_ordem;
    int m_limite = -1;
    QVector<Item> m_itens;
};

// A code or a description as the lookup and its search dialog show it: whole numbers without
// decimals, other numbers and dates in the regional form, empty for null.
QString TextoValorLookup(const QVariant& valor);

// The maker's SQL checked by the server without running it: planned inside a transaction that is
// rolled back, so a statement that writes changes nothing. The trailing ";" are dropped. Says
// "Consulta Ok" or "Erro na consulta: <number> - <description>".
bool TestaSqlComAviso(DBFunc& db, QString sql);
