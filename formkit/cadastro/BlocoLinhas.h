#pragma once
#include "formkit/cadastro/GravacaoLinhas.h"
#include "formkit/cadastro/Linhas.h"

#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <map>

class ContextoSistema;
class DBFunc;
class GridOptions;
class ModeloBlocoLinhas;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class RodapeGrade;

// A lines block (see Linhas.h): its top row (the form's toolbar goes first in Barra()), the
// count caption, the entry strip, the grid with a panel beside it, the footer. Every write has
// the header's guarantees: the access object's modify right, the form's edit rule, the column's
// check, the stored row compared with what was read (locked to the end), one transaction with
// what follows from it. Written at once, or staged and written in the master's save
// (GravaComMestre). Keys: Delete removes the selected rows, F7 applies one value to the rows of
// the selected cells, Insert starts a row in the strip or the dialog.
class BlocoLinhas : public QWidget {
    Q_OBJECT
public:
    BlocoLinhas(ContextoSistema& ctx, DBFunc& db, const cadastro::Linhas& def, QWidget* parent = nullptr);

    const cadastro::Linhas& Definicao() const { return m_def; }
    void DefineGanchos(cadastro::GanchosLinhas* ganchos) { m_ganchos = ganchos; }
    // The form whose hooks are asked for when they run (a form built by its base class's
    // constructor is not yet the form that derives from GanchosLinhas).
    void DefineForm(QWidget* form) { m_form = form; }

    // Reads the rows of the master's key (an integer; Null: none); mantem keeps the current row
    // (by its key) and column, unless a cell is being typed into.
    void Recarrega(const QVariant& mestre, bool mantem);
    void Recarrega(bool mantem);
    // Reads the rows again with the line whose key is chave current (a row the form's panel just
    // wrote); the first row when it is gone. True when the current line is another than before
    // (Linhas_LinhaMudou ran).
    bool RecarregaNa(const QVariant& chave);
    QVariant Mestre() const { return m_mestre; }
    // While a reload reads the rows and puts the current row back (a form following the current
    // cell reacts to the user's moves, not to the reload's).
    bool Recarregando() const { return m_recarregando; }
    // The master's key the next reads take (the form reads the rows itself).
    void DefineMestre(const QVariant& mestre) { m_mestre = mestre; }
    // The query when the form sets it at run time (settings read as it opens).
    void DefineConsulta(const QString& sql);
    // The current row (-1: none), and a row made current as the user's click does.
    int LinhaAtual() const;
    void PoeNaLinha(int linha);
    // A column shown or hidden at run time (a setting of the installation), over the table's own.
    void OcultaColuna(const QString& alias, bool oculta);

    // A list the scripts fill (listaDosScripts): its columns, and rows put in, changed or taken
    // out in memory, by code: the row hook is not asked (a current row removed is no move of the
    // user's), nothing is written.
    void DefineColunas(std::vector<cadastro::ColunaLinhas> colunas);
    void InsereLinha(int linha, const QVector<QVariant>& valores);
    void RemoveLinha(int linha);
    void LimpaLinhas();
    // The current row set by code (-1: none, and nothing selected), the row hook not asked.
    void PoeNaLinhaPeloCodigo(int linha);

    QTableView* Grade() const { return m_grade; }
    ModeloBlocoLinhas* Modelo() const { return m_modelo; }
    RodapeGrade* Rodape() const { return m_rodape; }
    GridOptions* Opcoes() const { return m_opcoes; }
    QHBoxLayout* Barra() const { return m_barra; }
    QWidget* Painel() const { return m_painel; }
    bool Editando() const;

    // The entry strip's "+" (other screens call it): the strip's boxes, or valores, as a new row.
    bool AdicionaLinha();
    bool AdicionaLinha(QVariantMap valores);
    // Delete: the selected rows, after the question.
    void ExcluiSelecionadas();
    // F7 on the current column; InformaValor asks the value; AplicaValor writes it into each
    // of the rows in one transaction (a row its column's rule or check refuses is skipped).
    void TeclaF7();
    void InformaValor(int coluna);
    bool AplicaValor(int coluna, const QString& valor, const QList<int>& linhas);
    // The rows chosen, or the rows of the cells chosen (the current cell alone is only the cursor).
    QList<int> LinhasEscolhidas() const;

    // Cells typed while the master is edited (imediato false), written by GravaComMestre inside the
    // master's save; a refused row throws, so the save rolls back master and lines together.
    int Pendentes() const { return int(m_pendentes.size()); }
    void GravaComMestre();
    void DescartaPendentes();

Q_SIGNALS:
    // A cell was staged for the master's save.
    void Mudou();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool PodeAlterar();
    bool GravaCelula(int linha, int coluna, const QString& texto);
    // The cell's text read by its column's format; false (with the message) when it cannot be.
    bool LeCelula(const cadastro::ColunaLinhas& col, cadastro::CelulaLinhas& c) const;
    // The column's limit on a typed text (empty when it fits or is no number for a number column).
    QString RecusaColuna(const cadastro::ColunaLinhas& col, const QString& texto) const;
    bool Aceita(const cadastro::ColunaLinhas& col, cadastro::CelulaLinhas& c, bool avisa);
    // Whether the stored row still holds what was read in the checked columns (locked until the
    // transaction ends).
    bool ComoLida(int linha, const QStringList& aliases);
    void Atualiza(const QVariant& chave, const QString& campo, const QVariant& valor);
    // The stored row of a key, as the kit's one write path finds it.
    cadastro::LinhaGravada Gravada(const QVariant& chave) const;
    void Avisa(const QString& texto) const;
    void Gancho(int id);
    void MostraRodape();
    void ConfiguraColunas();
    // Reads the rows; chave (valid) names the line to make current, else the first row or, with
    // mantem, the current one. True when the current line changed (the row hook ran).
    bool Le(const QVariant& chave, bool mantem);

    ContextoSistema& m_ctx;
    DBFunc& m_db;
    // Its own copy: the grid may still ask for headings while the form that declared it is being
    // destroyed. Only a list the scripts fill changes its columns.
    cadastro::Linhas m_def;
    cadastro::GanchosLinhas* m_ganchos = nullptr;
    QPointer<QWidget> m_form;
    cadastro::GanchosLinhas* Ganchos() const;
    QVariant m_mestre;
    QTableView* m_grade = nullptr;
    ModeloBlocoLinhas* m_modelo = nullptr;
    RodapeGrade* m_rodape = nullptr;
    GridOptions* m_opcoes = nullptr;
    QHBoxLayout* m_barra = nullptr;
    QLabel* m_contagem = nullptr;
    QWidget* m_painel = nullptr;
    std::vector<QWidget*> m_faixa; // the strip's boxes and lookups, in the table's order
    QString m_consulta;
    QSet<QString> m_ocultas, m_mostradas; // aliases hidden or shown at run time
    bool m_recarregando = false;          // a reload's own moves are no move of the user's
    // Staged cells: row key → (alias → value), with the values read for the check.
    struct Pendente {
        int linha = -1;
        std::map<QString, QVariant> valores;
        std::map<QString, QVariant> lidos;
    };
    std::map<QString, Pendente> m_pendentes;
};
