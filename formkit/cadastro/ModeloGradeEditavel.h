#pragma once
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class DBFunc;

// A grid typed into: a lines block's model over some columns of an updatable recordset, each
// edited cell written at once through the recordset's writer, and, when asked, a blank last line
// where a new row is typed. A write the server refuses goes to the central error report and the
// row keeps its stored value.
class ModeloGradeEditavel : public ModeloBlocoLinhas {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        QString titulo;
        QString formato = {}; // display format of a number ("#,##0.00"); empty for the plain form
        bool numero = false;
    };
    ModeloGradeEditavel(std::vector<Coluna> colunas, bool linhaNova, QObject* parent = nullptr);

    using ModeloBlocoLinhas::DefineRecordset;
    void DefineRecordset(RecordsetPtr rs, DBFunc* db);
    // Rows stored (the blank line aside).
    int LinhasGravadas() const { return LinhasLidas(); }
    // A stored row's value of any field of the recordset; Null for the blank line or an unknown row.
    QVariant Valor(int linha, const QString& campo) const;

    // Before a row is written: the form fills what the row needs (its link to the record shown).
    // False refuses the write (the form has said why).
    std::function<bool(Recordset& rs)> AntesDeGravar;
    // A refused cell: the text that says why.
    std::function<void(const QString& texto)> Aviso;

    // Every row stored, and the blank line.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;

private:
    ModeloGradeEditavel(std::unique_ptr<cadastro::Linhas> def, std::vector<Coluna> colunas, bool linhaNova,
                        QObject* parent);
    bool GravaCelula(int linha, int coluna, const QString& texto);

    std::unique_ptr<cadastro::Linhas> m_definicao; // the columns as a lines block's table
    std::vector<Coluna> m_colunas;
    bool m_linhaNova = false;
    DBFunc* m_db = nullptr;
};
