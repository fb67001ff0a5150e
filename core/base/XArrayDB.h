#pragma once
#include <QVariant>
#include <QVector>

// The grid array object that grids bind to: rows by columns of values.
class XArrayDB {
public:
    // Count of a dimension: 1 rows, 2 columns.
    int Count(int dimensao) const { return dimensao == 1 ? m_linhas.size() : m_colunas; }
    void Clear() { m_linhas.clear(); }
    void ReDim(int linhas, int colunas)
    {
        m_colunas = colunas;
        m_linhas.resize(linhas < 0 ? 0 : linhas);
        for (auto& l : m_linhas)
            l.resize(m_colunas);
    }
    QVariant Value(int linha, int coluna) const { return m_linhas.at(linha).value(coluna); }
    void SetValue(int linha, int coluna, const QVariant& v) { m_linhas[linha][coluna] = v; }
    // Loads rows cut or padded to the column count.
    void LoadRows(QVector<QVector<QVariant>> linhas)
    {
        for (auto& l : linhas)
            l.resize(m_colunas);
        m_linhas = std::move(linhas);
    }

private:
    QVector<QVector<QVariant>> m_linhas;
    int m_colunas = 0;
};
