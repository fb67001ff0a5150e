#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class ContextoSistema;
class DBFunc;
class QLabel;
class QPlainTextEdit;
class QTableView;
class ModeloConsultaSql;
class QAbstractItemModel;

// The SQL console ("Consulta via SQL"): runs the statement the user types and shows the rows it
// returns, lazily fetched, with printing and spreadsheet export; statements load from and save to
// ".sql" files. It works on a connection of its own: what only reads runs there in a read-only
// transaction (held while its rows are shown, so nothing it calls can write); anything else needs
// the right to alter on the console's menu item.
class FrmSql : public QWidget {
    Q_OBJECT
public:
    explicit FrmSql(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmSql() override;

    // The file dialogs (open, or save when salvar); empty when the user cancels. Tests put
    // their own here.
    std::function<QString(QWidget* dono, bool salvar, const QString& pasta)> EscolheArquivo;

    // The command box's text (a query grid's double click of the maker opens the window so).
    void DefineComando(const QString& texto);
    // Rows of the current result (-1 without one) and the grid's caption.
    int TotalResultado() const;
    QString Legenda() const;

    void Executar();
    void Abrir();
    void Salvar();
    void Imprimir();
    void Excel();

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool PodeAbrir();
    bool PodeAlterar();
    DBFunc* Conexao();        // the reads'
    DBFunc* ConexaoEscrita(); // the changes' (behind the right), as the main login
    // Ends the read-only transaction of the result shown.
    void TerminaLeitura();
    void MostraErro(const std::exception_ptr& erro);
    bool AbreLeitura(const QString& consulta, bool comLegenda);
    void ExecutaAlteracao(const QString& texto);
    void Limpa();

    ContextoSistema& m_ctx;
    QPlainTextEdit* m_texto = nullptr;
    QTableView* m_grade = nullptr;
    QLabel* m_legenda = nullptr;
    std::unique_ptr<DBFunc> m_conexao;
    std::unique_ptr<DBFunc> m_escrita;
    QAbstractItemModel* m_modelo = nullptr;
    bool m_leituraAberta = false;
    bool m_verificado = false;
};
