#pragma once
#include "scheduling/chao/CargaDiaria.h"

#include <QAbstractTableModel>
#include <QColor>

// The daily follow-up as a table: one row per workstation, one column per day, each cell three
// figures (LblTotPos available, LblPro planned, LblDif difference) with their colours. The day
// headers are the columns' headers, the workstation names the rows'.
class ModeloCargaDiaria : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloCargaDiaria(QObject* parent = nullptr);

    // A new period without rows yet.
    void Limpa(const QDate& De, const QDate& Ate);
    // Appends the first n workstations of the matrix, in one insertion.
    void AdicionaPostos(const QVector<CargaDiaria::Posto>& postos, int n);
    const QVector<CargaDiaria::Posto>& Postos() const { return m_postos; }
    QDate Dia(int coluna) const { return m_de.addDays(coluna); }
    bool TemCelulas() const { return m_de.isValid() && m_de <= m_ate; }

    // The three figures of a cell by their label names.
    enum Figura { LblTotPos = 0, LblPro = 1, LblDif = 2 };
    static int FiguraPorNome(const QString& nome); // -1 when unknown
    QString Texto(int linha, int coluna, int figura) const;
    QColor Fundo(int linha, int coluna, int figura) const;
    QColor CorTexto(int linha, int coluna, int figura) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QDate m_de, m_ate;
    QVector<CargaDiaria::Posto> m_postos;
};
