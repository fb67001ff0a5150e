#pragma once
#include "formkit/cadastro/Definicao.h"
#include "formkit/cadastro/GravacaoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QHash>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <vector>

class DBFunc;

// The child rows of the record shown, as one detail of the form's tables declares them: read by
// the master's key, changed in memory (cells, new rows, removed rows) and written by Grava inside
// the master's transaction, each changed cell with a change-log row under the master's header.
// The rows are those of a lines block's model (the child table's recordset under the detail's
// columns); the detail keeps, per row, what was read and whether it is new, the rows removed, and
// the lookups' items, whose descriptions its cells show.
class DetalheCadastro : public ModeloBlocoLinhas {
    Q_OBJECT
public:
    DetalheCadastro(cadastro::Detalhe definicao, DBFunc& db, QObject* parent = nullptr);

    const cadastro::Detalhe& Definicao() const { return m_def; }
    // The rows whose key columns hold the master's values, in the order of the tables; no values
    // (no saved master) leaves no rows.
    void Carrega(const QVariantList& mestre);
    int Linhas() const { return static_cast<int>(m_estados.size()); }
    // A cell by the table's column name (case-insensitive); Null for an unknown row or column.
    QVariant Valor(int linha, const QString& coluna) const;
    // The whole row by lower-case column name; empty for an unknown row.
    QVariantMap ValoresDaLinha(int linha) const;
    // The rows shown are those of a stored master (read under its key).
    bool TemMestre() const;
    // Changes a cell as the user does (the read-only columns and the form's veto apply); a detail
    // written at once writes it, and keeps the stored value when that fails.
    bool DefineValor(int linha, const QString& coluna, const QVariant& valor);
    int AdicionaLinha();
    void RemoveLinha(int linha);
    // A row given whole (an edit dialog's result); linha -1 adds it. Written at once, then the rows
    // are read again, when the detail is; false when a value or the write was refused.
    bool GravaLinha(int linha, const QVariantMap& valores);
    // The delete a user asks for (the Delete key, a form's button): the detail's message when no
    // stored row is chosen, its question, then the row goes (at once, when the detail is written so).
    bool ExcluiLinha(int linha);
    // A detail written at once: true when the master has a key to tie rows to (else its message).
    bool ConfereMestre() const;
    // The rows read again under the key they were read by (another form changed them).
    void Recarrega() { Carrega(MestreAtual()); }
    // Anything changed since the rows were read.
    bool Alterado() const;
    // The first new or changed row a rule refuses: its message and row (linha); empty when none.
    QString ValidaLinhas(int& linha) const;

    // Deletes, updates and inserts, in that order, tying new rows to the master's values; the change
    // log goes under codAlt when it is above 0. A refused statement raises (the caller's
    // transaction then rolls everything back).
    void Grava(const QVariantList& mestre, qint32 codAlt);
    // Every row of the master (the master itself is being deleted).
    void ExcluiTodas(const QVariantList& mestre);

    // Before a cell changes: false refuses the value (the form has said why); the value may be
    // adjusted.
    std::function<bool(int linha, const QString& coluna, QVariant& valor)> ValidaCelula;
    // A detail written at once: the master's key when a row is written (as its box shows it now).
    std::function<QVariantList()> Mestre;
    // A detail written at once: inside the transaction of a row's write, before it (valores by
    // lower-case column as they will be written, the master's key included; guardados as read,
    // empty for a new row): a message refuses the row, shown once the transaction is undone; values
    // may be set.
    std::function<QString(QVariantMap& valores, const QVariantMap& guardados)> AntesDeGravar;
    // A detail written at once: the group's modify right, asked before each write (false: said).
    std::function<bool()> PodeGravar;

    // The items of a lookup column: code and the text shown, in the query's order.
    const std::vector<std::pair<QVariant, QString>>& ItensLookup(int coluna) const;

Q_SIGNALS:
    // The user changed something (the form enters edit mode).
    void Mudou();

private:
    struct Linha {
        QVariantMap valores;   // by lower-case column name
        QVariantMap originais; // as read; empty for a new row
        bool nova = false;
    };
    // What the detail keeps of a row besides its values (those are the recordset's).
    struct Estado {
        QVariantMap originais;
        bool nova = false;
    };
    static std::unique_ptr<cadastro::Linhas> Colunas(const cadastro::Detalhe& def);
    QString TextoCelula(int coluna, const QVariant& v, bool edicao) const;
    // A cell committed in the grid (the blank line's too), as its editor gives it.
    bool CelulaDigitada(int linha, int coluna, const QString& texto);
    Linha LinhaEm(int linha) const;
    // The row's values and state as l holds them (the table's columns only).
    void GuardaEm(int linha, const Linha& l);
    // The rows given become the model's (its views are signalled by the caller).
    void TrocaLinhas(QVector<QVector<QVariant>> linhas);
    QVector<QVector<QVariant>> LinhasLidasAgora() const;
    // A row added at the end, and a row taken out (neither staged as a delete), with the views told.
    int Acrescenta(const Linha& l);
    void Tira(int linha);
    int TipoDe(const QString& coluna) const;
    QVariant Converte(const QString& coluna, const QVariant& valor, bool& ok) const;
    QString CondicaoMestre() const;
    QVariantList MestreAtual() const;
    void CarregaLookups();
    void Avisa(const QString& texto, bool exclamacao = false) const;
    void AvisaConversao(const QString& coluna) const;
    // The value against the child table's column (length, range): false, with the message, when
    // it does not fit.
    bool ConfereColuna(const QString& coluna, const QVariant& valor) const;
    QVariant GravaLinhaBanco(Linha& l, const QVariantList& mestre, qint32 codAlt);
    // A row written at once, in its own transaction with the form's check: false when refused or
    // failed (said).
    bool GravaUmaLinha(Linha& l, const QVariantList& mestre, const QString& rotina, QVariant* chave = nullptr,
                       bool* alterada = nullptr);
    bool GravaImediata(int linha, bool& alterada);
    // A stored row as the kit's one write path finds it (by its key as read).
    cadastro::LinhaGravada Gravada(const Linha& l) const;
    // A row read again as stored (another workstation changed it), in place.
    void RefazLinha(int linha);
    void GravaLog(qint32 codAlt, const QVariant& chave, const QString& coluna, const QVariant& antes,
                  const QVariant& depois);

    cadastro::Detalhe m_def;
    DBFunc& m_db;
    cadastro::Linhas& m_colunas;                                      // the model's column table (kept by it)
    std::vector<Estado> m_estados;                                    // per row of the recordset
    std::vector<Linha> m_excluidas;                                   // removed stored rows
    QHash<QString, int> m_tipos;                                      // lower-case column → ADO type
    QVector<Recordset::Campo> m_campos;                               // the table's columns, as read
    QStringList m_colunasTabela;                                      // the table's columns, as the server names them
    std::vector<std::vector<std::pair<QVariant, QString>>> m_lookups; // per grid column
    bool m_lookupsLidos = false;
    QVariantList m_mestre; // the key the rows were read by
};
