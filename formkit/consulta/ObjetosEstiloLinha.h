/*
 * Lets a row-style script read the current row of a paged grid by column and by one-based
 * bookmark. GradeScript hands out one ColunaScript per column, and each of these reads its cell
 * through the shared MarcadorScript. The grid code sets the zero-based linha there before a script
 * run, so the same column objects serve any row. The model is fetched through a function at each
 * access, and while it returns null the cells are empty and no column is found.
 */
#pragma once
#include "formkit/grade/ModeloPaginado.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>

// What the query grid's row-style script reaches besides "RowStyle": the row ("Bookmark") and
// the grid's columns ("DbGridVis").
// The row a row-style script is run for, as the script's "Bookmark" collection sees it.
class MarcadorScript : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "Item")
public:
    int linha = 0;
    Q_INVOKABLE QVariant Item(const QVariant& indice) const
    {
        // The index is ignored because there is only the current row. Its bookmark is one-based:
        // linha 0 answers 1, which CellValue turns back into model row 0.
        Q_UNUSED(indice);
        return linha + 1;
    }
    Q_INVOKABLE int Count() const { return 1; }
};

class ColunaScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ Value)
    Q_PROPERTY(QString Text READ Text)
    Q_CLASSINFO("DefaultProperty", "Value")
public:
    ColunaScript(std::function<const ModeloPaginado*()> modelo, const MarcadorScript* marcador, int coluna,
                 QObject* pai)
        : QObject(pai), m_modelo(std::move(modelo)), m_marcador(marcador), m_coluna(coluna)
    {}
    QVariant Value() const { return CellValue(m_marcador->linha + 1); }
    QString Text() const { return CellText(m_marcador->linha + 1); }
    Q_INVOKABLE QVariant CellValue(const QVariant& marca) const
    {
        const ModeloPaginado* m = m_modelo();
        return m ? m->Valor(marca.toInt() - 1, m_coluna) : QVariant();
    }
    Q_INVOKABLE QString CellText(const QVariant& marca) const
    {
        const ModeloPaginado* m = m_modelo();
        // The qualified call runs ModeloPaginado's own data for the display role, even if the
        // model is of a derived class that overrides it.
        return m ? m->ModeloPaginado::data(m->index(marca.toInt() - 1, m_coluna)).toString() : QString();
    }

private:
    std::function<const ModeloPaginado*()> m_modelo;
    const MarcadorScript* m_marcador;
    int m_coluna;
};

// The grid as a row-style script reaches it ("DbGridVis"): its columns by name or position.
class GradeScript : public QObject {
    Q_OBJECT
public:
    GradeScript(std::function<const ModeloPaginado*()> modelo, const MarcadorScript* marcador, QObject* pai)
        : QObject(pai), m_modelo(std::move(modelo)), m_marcador(marcador)
    {}
    Q_INVOKABLE QObject* Columns(const QVariant& coluna)
    {
        const ModeloPaginado* m = m_modelo();
        if (!m)
            return nullptr;
        bool numero = false;
        int c = coluna.toInt(&numero);
        // A string is taken as a field name even when it reads as a number: the text "2" looks up
        // a field called 2, while the integer 2 is the third column.
        if (!numero || coluna.typeId() == QMetaType::QString)
            c = m->IndiceCampo(coluna.toString());
        if (c < 0 || c >= m->columnCount())
            return nullptr;
        auto it = m_colunas.find(c);
        if (it == m_colunas.end())
            it = m_colunas.insert(c, new ColunaScript(m_modelo, m_marcador, c, this));
        return *it;
    }
    void Esquece()
    {
        // Pointers handed out by Columns die here, so no script may still hold one; later calls
        // create new objects.
        qDeleteAll(m_colunas);
        m_colunas.clear();
    }

private:
    std::function<const ModeloPaginado*()> m_modelo;
    const MarcadorScript* m_marcador;
    QHash<int, ColunaScript*> m_colunas;
};
