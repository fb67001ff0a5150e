#pragma once
#include "formkit/cadastro/Definicao.h"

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
    using Definicao = cadastro::Vinculo;

    PainelVinculo(ContextoSistema& ctx, Definicao definicao, QWidget* parent = nullptr);

    void Abre(DBFunc* db);
    // Before Abre: the lookup's query (the form's company limit).
    void DefineSqlLookup(const QString& sql) { m_def.sqlLookup = sql; }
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
        QVariant chave; // the link row's own key, when it has one
        QString codigo; // the linked code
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
