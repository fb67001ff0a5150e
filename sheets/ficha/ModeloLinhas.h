#pragma once
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <functional>

// The rows of a sheet's list. On a line page it is the model of the page's lines block: its
// columns, formats, check boxes and colours are the block's table, and a typed cell goes the
// block's way. Elsewhere (the sheet list, the revision and deviation pages, the dialogs) it is a
// plain list of a query's columns: the captions, number formats and alignments of its layout,
// the flag columns as check boxes, a row colour the form asks for, and the few cells that accept
// typing, handed to the form, which vetoes or writes them and reloads the list.
class ModeloLinhas : public ModeloBlocoLinhas {
    Q_OBJECT
public:
    using Edicao = std::function<bool(int linha, const QString& campo, const QVariant& valor)>;
    using CorLinha = std::function<QColor(int linha)>;

    // A plain list of the query's columns.
    explicit ModeloLinhas(QObject* parent = nullptr);
    // The rows of a lines block.
    ModeloLinhas(const cadastro::Linhas& def, QObject* parent);

    // The layout of a plain list's field (name without regard to case).
    void DefineRotulo(const QString& campo, const QString& rotulo);
    void DefineFormato(const QString& campo, const QString& formato);
    void DefineAlinhamento(const QString& campo, Qt::Alignment alinhamento);
    void DefineMarca(const QString& campo);
    void DefineEditavel(const QString& campo);
    void LimpaLayout();
    void DefineEdicao(Edicao e) { m_edicao = std::move(e); }
    void DefineCorLinha(CorLinha c) { m_cor = std::move(c); }

    // The field of a column and the value of a row's field (Null when missing).
    QString Campo(int coluna) const;
    int Coluna(const QString& campo) const;
    QVariant Valor(int linha, const QString& campo) const;

    void DefineRecordset(RecordsetPtr rs) override;
    int CampoDaColuna(int coluna) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool m_livre = false; // a plain list, not a block's rows
    QHash<QString, QString> m_rotulos, m_formatos;
    QHash<QString, Qt::Alignment> m_alinhamentos;
    QSet<QString> m_marcas, m_editaveis;
    Edicao m_edicao;
    CorLinha m_cor;
};
