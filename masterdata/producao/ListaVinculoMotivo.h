#pragma once
#include <QGroupBox>
#include <QString>

class CtrlText;
class DBFunc;
class QPushButton;
class QTreeWidget;

// The reasons of one reason register enabled for a machine group: a lookup of the register, a
// button that links the chosen reason (or, with none chosen, every reason not yet linked), a
// button that opens the register, and the list of the links, whose selected item the Delete key
// removes. Links are written at once, outside the group's save, under its saved code.
class ListaVinculoMotivo : public QGroupBox {
    Q_OBJECT
public:
    // What sets one list apart from the others.
    struct Definicao {
        QString nome;         // ends the controls' names: "Atraso" → CmdAdicionarAtraso, LvAtraso
        QString moldura;      // the frame's caption
        QString lookup;       // "CtrlDescAtraso"
        QString rotulo;       // the lookup's label
        QString sqlLookup;    // the lookup's query
        QString adicionar;    // the add button's caption
        QString tabela;       // the link table
        QString colunaMotivo; // its column naming the reason
        QString colunaGrupo;  // its column naming the group
        QString registro;     // the reason register's table (key Auto, shown Descricao)
        QString condicao;     // which reasons of the register may be linked; empty for all
        QString duplicado;    // the message for a reason already linked
        QString todos;        // the add-all question
        QString exclui;       // the unlink question
        QString formulario;   // the reason register's form, for "Cadastrar"
    };

    ListaVinculoMotivo(Definicao definicao, QWidget* parent = nullptr);

    void Abre(DBFunc* db);
    // Shows the links of group (0: no saved group, an empty list that changes nothing).
    void Carrega(qint64 grupo);
    qint64 Grupo() const { return m_grupo; }
    const Definicao& Tabela() const { return m_def; }

    CtrlText* Lookup = nullptr;
    QPushButton* CmdAdicionar = nullptr;
    QPushButton* CmdCadastrar = nullptr;
    QTreeWidget* Lista = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Adicionar();
    void Remove();
    void Cadastrar();
    bool Pergunta(const QString& texto) const;
    void Informa(const QString& texto) const;

    Definicao m_def;
    DBFunc* m_db = nullptr;
    qint64 m_grupo = 0;
};
