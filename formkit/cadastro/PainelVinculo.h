#pragma once
#include <QGroupBox>
#include <QString>
#include <QVariantList>
#include <functional>

class CtrlText;
class DBFunc;
class QListWidget;
class QPushButton;

// The rows another register links to a record, kept in a link table (one row per owner and
// linked code, its own key Auto): a lookup of what may be linked, a button that links the chosen
// code (or, with none chosen, after a question, every one not yet linked) and the list of the
// links, whose selected items the Delete key removes after a question. Links are written at once,
// outside the record's save, under the owner's saved code.
class PainelVinculo : public QGroupBox {
    Q_OBJECT
public:
    struct Definicao {
        QString nome = QStringLiteral("FramePosto"); // the frame's objectName and caption
        QString moldura = QStringLiteral("Posto de Trabalho:");
        QString lookup = QStringLiteral("CtrlPosto"); // the controls' objectNames
        QString botao = QStringLiteral("CmdAdicionarPosto");
        QString rotuloBotao = QStringLiteral("Adi&cionar");
        QString lista = QStringLiteral("List1");
        QString tabela;     // the link table ("CadFunPos")
        QString colunaDono; // its column holding the owner's code ("Funcionario")
        QString colunaVinculado = QStringLiteral("Posto");
        // What may be linked: its table and key, the lookup's query over it.
        QString tabelaVinculado = QStringLiteral("CadPosto");
        QString chaveVinculado = QStringLiteral("Codigo");
        QString sqlLookup = QStringLiteral("Select Codigo,Descricao from CadPosto order by Descricao");
        // The lookup takes several codes at once ("Vários"); those already linked are skipped.
        bool varios = false;
        // With one code already linked: the message (single codes only).
        QString duplicado = {};
        QString todos; // the add-all question
        QString exclui = QStringLiteral("Deseja realmente deletar este posto de trabalho");
        // Of the rows of tabelaVinculado, those "all" links (with ? for the values AntesDeTodos gives).
        QString condicaoTodos = {};
        // The links change only while the record is browsed and has its saved code.
        bool soNavegando = false;
    };

    explicit PainelVinculo(Definicao definicao, QWidget* parent = nullptr);

    void Abre(DBFunc* db);
    // Shows the links of the owner (0: none saved, an empty list that changes nothing).
    void Carrega(qint64 dono);
    qint64 Dono() const { return m_dono; }
    void Limpa() { Carrega(0); }
    // With soNavegando: the record is being edited (or not).
    void DefineEdicao(bool editando);

    // Before linking all: the values of condicaoTodos, or false after saying why there are none.
    std::function<bool(QVariantList& valores)> AntesDeTodos;

    CtrlText* Lookup = nullptr;
    QPushButton* CmdAdicionar = nullptr;
    QListWidget* Lista = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void Adicionar();
    void RemoveSelecionados();
    bool Pergunta(const QString& texto) const;
    void Informa(const QString& texto) const;
    void AtualizaHabilitado();

    Definicao m_def;
    DBFunc* m_db = nullptr;
    qint64 m_dono = 0;
    bool m_editando = false;
};
