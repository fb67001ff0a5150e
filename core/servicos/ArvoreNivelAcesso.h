#pragma once
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

// The flags a group's right on one menu entry carries: each takes something away from the group
// (insert, alter, delete blocked; records kept to the group's company).
struct FlagsNivel {
    bool inserir = false;
    bool alterar = false;
    bool apagar = false;
    bool somenteEmp = false;
    bool operator==(const FlagsNivel&) const = default;
};

// The tree of one kind of catalogue entries (menu entries or special permissions) as the rights
// editor shows it, with the ticks of the group being edited and the flags staged for it. No
// widgets: the editor's form mirrors this state in its tree and check boxes.
class ArvoreNivelAcesso {
public:
    struct No {
        int id = 0;
        int pai = 0;
        QString descricao;
        QString objeto;
        int sit = 0; // 0: the entry takes no insert, alter or delete block
        bool marcado = false;
        int indicePai = -1; // filled by Carrega
    };

    // The catalogue rows in the order read; a row whose parent is missing goes to the top level.
    void Carrega(const QVector<No>& nos);
    int Quantidade() const { return m_nos.size(); }
    const No& NoEm(int indice) const { return m_nos.at(indice); }
    // -1 when no node has that id.
    int Indice(int id) const { return m_porId.value(id, -1); }
    int IndicePorObjeto(const QString& objeto) const;
    QVector<int> Filhos(int indice) const;
    bool TemDescendenteMarcado(int indice) const;

    // Sets the tick of every node at once (loading a group's rights) and forgets the staging.
    void DefineMarcados(const QVector<bool>& marcados);
    void Desmarca();

    // A tick change carried to the node's descendants and back to its ancestors: the node and
    // all below it take the state; then each ancestor, nearest first, is unticked when nothing
    // below it is ticked and, when it is not ticked, takes the state. Returns the nodes changed.
    QVector<int> PropagaMarcacao(int indice, bool marcado);
    // The user's own tick: propagated, and the node's flags start again without blocks
    // (nodes changed through it keep what was staged for them).
    QVector<int> MarcaPeloUsuario(int indice, bool marcado);

    // The staging of the flags, by object key.
    std::optional<FlagsNivel> Preparado(const QString& objeto) const;
    void Prepara(const QString& objeto, const FlagsNivel& flags);
    void LimpaPreparados() { m_preparados.clear(); }
    // "Somente Empresa (Marcar)": the company restriction on every ticked node that has staged
    // flags; returns the objects changed.
    QStringList MarcaSomenteEmpresa();

    // What the four check boxes of the selected node show: the three blocks are offered only on a
    // ticked node whose entry takes them; the company restriction shows what was staged.
    struct Opcoes {
        bool blocosHabilitados = false;
        FlagsNivel valores;
    };
    Opcoes OpcoesDe(int indice) const;
    // Whether a click on the check boxes of the selected node stages anything.
    bool AceitaFlags(int indice) const { return indice >= 0 && indice < m_nos.size() && m_nos.at(indice).marcado; }

    // The rows "Confirmar" writes: each ticked node in order with its staged flags (all False
    // when nothing was staged).
    QVector<std::pair<QString, FlagsNivel>> Direitos() const;

private:
    bool Descendente(int no, int ancestral) const;

    QVector<No> m_nos;
    QHash<int, int> m_porId;
    QHash<QString, FlagsNivel> m_preparados; // object key in lower case
};
