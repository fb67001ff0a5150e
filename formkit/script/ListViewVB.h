#pragma once
#include "core/base/vbscript/ObjetoQtVB.h"

#include <QVariant>
#include <memory>

class InterpretadorVB;
class QTreeWidget;
class QTreeWidgetItem;

// Where the rows and headers of a list the scripts fill live: a QTreeWidget of top-level rows, or
// the rows of a lines block (FonteBlocoVB). Rows and columns by 0-based position; each row has an
// identity that no other row of that list ever takes.
class FonteListaVB {
public:
    virtual ~FonteListaVB() = default;
    // The control whose own members (Enabled, Visible, ...) the scripts reach; null once gone.
    virtual QObject* Controle() const = 0;

    virtual int Colunas() const = 0;
    // A header at posicao (the ones after it move right; the rows' texts stay by column).
    virtual void InsereColuna(int posicao, const QString& texto, const QString& chave, Qt::Alignment alinhamento,
                              int largura) = 0;
    virtual void LimpaColunas() = 0;
    virtual QString TextoColuna(int coluna) const = 0;
    virtual void DefineTextoColuna(int coluna, const QString& texto) = 0;
    virtual QString ChaveColuna(int coluna) const = 0;
    virtual int LarguraColuna(int coluna) const = 0; // pixels
    virtual void DefineLarguraColuna(int coluna, int largura) = 0;

    virtual int Linhas() const = 0;
    virtual qint64 Id(int linha) const = 0;
    // What the row is to Is and to a dictionary's key, the same for every face of the row.
    virtual const void* Identidade(int linha) const = 0;
    virtual void Insere(int posicao, const QString& chave, const QString& texto) = 0;
    virtual void Remove(int linha) = 0;
    virtual void Limpa() = 0;
    virtual QString Chave(int linha) const = 0;
    virtual void DefineChave(int linha, const QString& chave) = 0;
    virtual QString Texto(int linha, int coluna) const = 0;
    virtual void DefineTexto(int linha, int coluna, const QString& texto) = 0;
    virtual bool Selecionada(int linha) const = 0;
    virtual void Seleciona(int linha, bool sim) = 0;
    virtual bool Marcada(int linha) const = 0;
    virtual void Marca(int linha, bool sim) = 0;
    virtual QVariant Tag(int linha) const = 0;
    virtual void DefineTag(int linha, const QVariant& tag) = 0;
    virtual void Mostra(int linha) = 0;
    // The current row, else the first selected one (-1: none); set: current and alone selected
    // (-1: none and nothing selected).
    virtual int Atual() const = 0;
    virtual void DefineAtual(int linha) = 0;
};

// A list view as the old scripts drive it, over its rows wherever they live (FonteListaVB):
// ColumnHeaders (Add, Clear, Count, Item), ListItems (Add(, key, text), Item(index or key),
// Remove, Clear, Count, For Each) and the rows' Text, Key, Index, SubItems(n), Selected, Checked
// and Tag. SelectedItem is the current row. Every other member (Enabled, Visible, ...) is the
// control's own, as for any control.
//
// Indexes are 1-based, as in the old control; a number picks by position, a text by key. Keys are
// unique within the list, compared without regard to case, and kept on the row, so a script finds
// its rows again after the user sorts or selects. The errors are the old control's: 35600 index out
// of bounds, 35601 element not found, 35602 key not unique, 380 a sub-item past the last column.
class ListViewVB : public ObjetoVB {
public:
    explicit ListViewVB(std::shared_ptr<FonteListaVB> fonte);
    explicit ListViewVB(QTreeWidget* lista);

    // Makes every QTreeWidget, and the grid of every lines block the scripts fill, that an
    // interpreter reaches show this face.
    static void Instala(InterpretadorVB& vb);

    // The key a script gave the row (empty: none); for the host reading the script's rows.
    static QString Chave(const QTreeWidgetItem* item);

    QString NomeTipo() const override { return QStringLiteral("ListView"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    bool TemMembro(const QString& nome) const override;
    const void* Identidade() const override;

private:
    std::shared_ptr<FonteListaVB> m_fonte;
    ObjetoQtVB m_controle;
};
