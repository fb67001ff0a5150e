#pragma once
#include "formkit/ClsColuna.h"

#include <QGroupBox>
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QAbstractItemView;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// The rows another register links to a record, kept in a link table (one row per owner and
// linked code): a lookup of what may be linked, a button that links the chosen code (or, with
// none chosen, after a question, every one not yet linked), optionally a button that opens the
// register of what is linked, and the links, whose selected rows the Delete key removes after a
// question. Links are written at once, outside the record's save, under the owner's saved code.
class PainelVinculo : public QGroupBox {
    Q_OBJECT
public:
    // How the links are shown: a list of fixed-width text (code and description), a list with the
    // columns "Código" and "Descrição", or a grid of the same two columns.
    enum class Vista { Lista, Colunas, Grade };

    struct Definicao {
        QString nome = QStringLiteral("FramePosto"); // the frame's objectName and caption
        QString moldura = QStringLiteral("Posto de Trabalho:");
        QString lookup = QStringLiteral("CtrlPosto"); // the controls' objectNames
        QString rotulo = {};                          // a label before the lookup; empty: none
        QString botao = QStringLiteral("CmdAdicionarPosto");
        QString rotuloBotao = QStringLiteral("Adi&cionar");
        QString lista = QStringLiteral("List1");
        Vista vista = Vista::Lista;
        // A button that opens the register of what is linked (the form's registered name).
        QString botaoCadastrar = {};
        QString cadastrar = {};
        QString tabela;     // the link table ("CadFunPos")
        QString colunaDono; // its column holding the owner's code ("Funcionario")
        QString colunaVinculado = QStringLiteral("Posto");
        // The link row's own key (an identity); empty when the table has none and a link is
        // known by its owner and linked code.
        QString chaveLinha = QStringLiteral("Auto");
        // The "Código" column shows the link row's own key rather than the linked code.
        bool mostraChaveLinha = false;
        // What may be linked: its table and key, the lookup's query over it.
        QString tabelaVinculado = QStringLiteral("CadPosto");
        QString chaveVinculado = QStringLiteral("Codigo");
        QString sqlLookup = QStringLiteral("Select Codigo,Descricao from CadPosto order by Descricao");
        std::vector<ClsColuna> colunasLookup = {}; // captions and widths of the lookup's list
        bool codigoNumerico = false; // the linked code is a number (a typed text that is not one links nothing)
        QString ordem = {};          // ORDER BY of the links; empty: the linked code
        // The lookup takes several codes at once ("Vários"); those already linked are skipped.
        bool varios = false;
        // With one code already linked: the message (single codes only).
        QString duplicado = {};
        QString todos; // the add-all question
        QString exclui = QStringLiteral("Deseja realmente deletar este posto de trabalho");
        // Of the rows of tabelaVinculado, those "all" links (with ? for the values AntesDeTodos gives).
        QString condicaoTodos = {};
        // Tables whose rows of the same owner and linked code (same column names) go with the link.
        std::vector<QString> excluiJunto = {};
        // The links change only while the record is browsed and has its saved code.
        bool soNavegando = false;
    };

    PainelVinculo(ContextoSistema& ctx, Definicao definicao, QWidget* parent = nullptr);

    void Abre(DBFunc* db);
    // Shows the links of the owner (0: none saved, an empty list that changes nothing).
    void Carrega(qint64 dono);
    qint64 Dono() const { return m_dono; }
    void Limpa() { Carrega(0); }
    // With soNavegando: the record is being edited (or not).
    void DefineEdicao(bool editando);
    const Definicao& Tabela() const { return m_def; }

    // Before linking all: the values of condicaoTodos, or false after saying why there are none.
    std::function<bool(QVariantList& valores)> AntesDeTodos;

    CtrlText* Lookup = nullptr;
    QPushButton* CmdAdicionar = nullptr;
    QPushButton* CmdCadastrar = nullptr; // with botaoCadastrar only
    // The view of the links; one of the three, by the definition's vista.
    QListWidget* Lista = nullptr;
    QTreeWidget* Colunas = nullptr;
    QTableWidget* Grade = nullptr;
    QAbstractItemView* Vista() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    struct Linha {
        QVariant chave;   // the link row's own key, when it has one
        QString codigo;   // the linked code
        QString descricao;
    };
    void Mostra(const std::vector<Linha>& linhas);
    std::vector<int> Selecionadas() const;
    void Adicionar();
    void RemoveSelecionados();
    bool Pergunta(const QString& texto) const;
    void Informa(const QString& texto) const;
    void AtualizaHabilitado();

    Definicao m_def;
    ContextoSistema& m_ctx;
    DBFunc* m_db = nullptr;
    qint64 m_dono = 0;
    bool m_editando = false;
    std::vector<Linha> m_linhas;
};
