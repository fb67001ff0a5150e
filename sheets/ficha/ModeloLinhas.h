#pragma once
#include "core/servicos/ModeloRecordset.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <functional>

// The rows of one kind of a sheet's lines as a list shows them: the captions, number formats and
// alignments of its layout, the flag columns as check boxes, a row colour the form asks for, and
// the few cells that accept typing. A typed value is handed to the form, which vetoes or writes
// it and reloads the list; the model never patches its rows.
class ModeloLinhas : public ModeloRecordset {
    Q_OBJECT
public:
    using Edicao = std::function<bool(int linha, const QString& campo, const QVariant& valor)>;
    using CorLinha = std::function<QColor(int linha)>;

    explicit ModeloLinhas(QObject* parent = nullptr) : ModeloRecordset(parent) {}

    // The layout of a field (name without regard to case).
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

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QHash<QString, QString> m_rotulos, m_formatos;
    QHash<QString, Qt::Alignment> m_alinhamentos;
    QSet<QString> m_marcas, m_editaveis;
    Edicao m_edicao;
    CorLinha m_cor;
};
