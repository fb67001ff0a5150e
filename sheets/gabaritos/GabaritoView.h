#pragma once
#include "formkit/script/clsScript.h"

#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

// The template panel: builds a template's questions as labels and editors inside its frame,
// reads the row of the template's table with the key given, runs the formula scripts as answers
// change, checks the mandatory answers, lets the host veto the save and writes the row back,
// inserting it when it does not exist yet. Field number i (1, 2, … in Ordem order) uses the label
// LblPergunta_i and the editor TxtResposta_i or CtrlText_i; element 0 of each is an invisible
// pattern.
class GabaritoView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Inserir READ Inserir)
    Q_PROPERTY(qint32 Gabarito READ Gabarito)
    Q_PROPERTY(qint32 AutoItem READ AutoItem)
    Q_PROPERTY(QString Tabela READ Tabela)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
public:
    using Objetos = QHash<QString, QWidget*>;

    GabaritoView(QWidget* parent, ContextoSistema* contexto);
    ~GabaritoView() override;

    Q_INVOKABLE void Carrega(qint32 AutoGabarito, qint32 AutoItem, bool SomenteLeitura = false);
    Q_INVOKABLE void Atualiza();
    Q_INVOKABLE void Salvar();
    Q_INVOKABLE void Limpa();
    // The text box of field number Index; nullptr when that field has none.
    Q_INVOKABLE QWidget* Txt(int Index) const;

    bool Inserir() const { return m_inserir; }
    qint32 Gabarito() const;
    qint32 AutoItem() const { return m_autoItem; }
    QString Tabela() const { return m_tabela; }
    bool Locked() const { return m_locked; }
    void setLocked(bool v) { m_locked = v; }
    QWidget* ActiveControl() const;
    const Objetos& ObjetosCampos() const { return m_objetos; }
    // A field that writes a column of the row: the column, the label's caption (without its
    // colon), the answer as the save would write it and the editor.
    struct RespostaCampo {
        QString coluna, rotulo, valor;
        QWidget* editor = nullptr;
    };
    QVector<RespostaCampo> RespostasGravadas() const;
    QGroupBox* Frame() const { return m_frame; }
    // The form the panel sits in (inside the main window, not the main window itself).
    QWidget* FormDoPainel() const;

    // The longest chain of formula runs one change may start; past it the run stops with a
    // script error (scripts that keep changing each other's fields).
    static constexpr int kLimiteVoltas = 32;

    // The fields keep their designed places: at least as large as they reach, the buttons below.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void ValidaGravar(bool& Cancelar, const GabaritoView::Objetos& Objetos);
    void AposSalvar();
    void AposInserir();
    void AntesInserir();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    struct Campo {
        qint32 id = 0;
        int tipo = 0;
        QString name, descricao, campo;
        QLabel* rotulo = nullptr;
        QWidget* editor = nullptr; // a text box, a long text box or a lookup
        CtrlText* lookup = nullptr;
        bool aberto = false; // the lookup was opened for the row shown
    };
    DBFunc& Db() const;
    DBFunc* Leitura();
    bool NomesValidos();
    void MontaCampos();
    void AjustaRotulos();
    // The fields' values from the row: 1 read, 0 no such row (or the read failed), -1 nothing to read.
    int PreencheCampos(bool lookups);
    // The bound columns of the row as the server holds them now (locked for this transaction
    // with paraGravar); nullopt when the row is gone.
    std::optional<QHash<QString, QVariant>> LeLinha(DBFunc& db, bool paraGravar) const;
    // Whether the row still holds what the panel read.
    bool LinhaComoLida(DBFunc& db) const;
    void AbreLookups();
    QString MontaConsulta(const QString& sql, const QString& variaveis) const;
    void ExecutaFormulas();
    void ExecutaComando(int k);
    void PosicionaBotoes();
    void Alterou(QWidget* editor);
    QString Resposta(const Campo& c) const;
    void Reporta(const QString& rotina);

    ContextoSistema& m_ctx;
    QGroupBox* m_frame = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdComandos = nullptr;
    QMenu* m_menu = nullptr;
    QVector<QAction*> m_itensMenu;
    QLabel* m_padraoRotulo = nullptr;
    QWidget* m_padraoTexto = nullptr;
    CtrlText* m_padraoLookup = nullptr;

    QVector<Campo> m_campos;
    QVector<qint32> m_formulas, m_comandos;
    Objetos m_objetos;
    clsScript m_script;
    // The connection the lookups' stored queries run on: it can only read.
    std::unique_ptr<DBFunc> m_leitura;
    QString m_tabela, m_campoFiltro, m_descricao;
    // The template's fields (CadCampo) as this load read them, for the name check and the build.
    std::shared_ptr<class Recordset> m_definicao;
    // The bound columns of the row shown as the load read them (lower-case names): a save writes
    // only over a row that still holds them.
    QHash<QString, QVariant> m_lidos;
    qint32 m_autoItem = 0;
    bool m_inserir = false;
    bool m_locked = false;
    bool m_carregado = false;
    bool m_rodando = false, m_repetir = false;
};
