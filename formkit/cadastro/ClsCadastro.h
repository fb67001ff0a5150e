#pragma once
#include "core/dados/DBFuncCol.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class DBFunc;
class GuardaExclusao;
class QCheckBox;
class Recordset;
class QLabel;
class CtrlText;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The record-form engine behind a register form: binds the form's text boxes (single and
// multi-line), labels, check boxes (property "DataField") and lookups (CtrlText::DataField) to the columns of one
// table, keeps the position in the filtered, ordered set by row number (only the key of the current row is fetched),
// and carries the record through browse, new and edit with rights, the concurrency check, the change log and the delete
// guard. The form listens to the Ev* signals (direct connections) to add its own checks and fields.
class ClsCadastro : public QObject {
    Q_OBJECT
public:
    enum Modos { Navegacao = 0, Novo = 1, Edicao = 2 };

    explicit ClsCadastro(QObject* parent = nullptr);
    ~ClsCadastro() override;

    void DefineCamposNaoAtualizaveis(const QString& campos);

    // The controls of a form built from its tables, as the builder made them: the bound ones and
    // the command buttons. Given before Inicializa, the engine binds these and nothing else, and
    // leaves the buttons' clicks to the form (which calls Adiciona, Excluir, Listar). Without it
    // the form's controls are looked up by their DataField and the buttons by their names.
    struct Controles {
        QVector<QWidget*> vinculados;
        QPushButton* adicionar = nullptr;
        QPushButton* excluir = nullptr;
        QPushButton* sair = nullptr;
        QPushButton* listar = nullptr;
        CtrlText* lista = nullptr; // CtrlListar
        QLineEdit* caixaCodigo = nullptr;
    };
    void DefineControles(Controles controles);

    // What the form saves and deletes with its record, inside the same transaction: grava after the
    // row was written (codAlt: the change log's header of an edit, 0 for a new record), exclui
    // before the row is deleted. Either raises to refuse, and then nothing is written.
    void DefineDetalhes(std::function<void(qint32 codAlt)> grava, std::function<void()> exclui);

    // Fills the bound controls from the current row of linha (the columns it has), as when a record
    // is shown, without moving or changing mode: duplicating a record into a new one.
    void PreencheControles(const Recordset& linha);
    void Inicializa(QWidget* Form, DBFunc* db, qint16 IndiceCodigo, const QString& NomeTabela,
                    const QString& NomeCodigo, qint32 TipoCodigo, const QString& Filtro = QString(),
                    const QString& Ordem = QString(), const QString& CampoIdentidade = QString());
    void Atualizar();
    // After the form's own code wrote the record outside the engine (an operation that brings the
    // header's values up to date): the held copy is read again, so the concurrency check compares
    // with what is stored and no later save is refused as another workstation's change. Browsing,
    // the record is shown again; editing, only the boxes of the columns that write changed take the
    // stored value, and what the clerk typed elsewhere stays.
    void ReleRegistro();
    void Limpar();
    bool Adiciona();
    void Excluir();
    void BuscaCampos();
    // The search dialog of the form's CtrlListar; a chosen code is positioned on.
    void Listar();
    void Check_Click();
    void Text_Change(QLineEdit* caixa);
    // The key mask of the box's Tag, then edit mode for every key but Esc (without a current
    // record any key starts a new one).
    void Text_KeyPress(QLineEdit* caixa, int& KeyAscii);
    // A key typed in a bound box whose own typed input already applies the mask (EntradaTipada):
    // only the edit-mode part of Text_KeyPress. Call it before the key lands.
    void Text_KeyPressSemMascara(int KeyAscii);
    void Text_GotFocus(QLineEdit* caixa);
    bool Text_LostFocus(QLineEdit* caixa);
    // Page Up/Down (Ctrl: first/last), F5 reload and Ctrl+F9 / Ctrl+Shift+F9 change and deletion
    // logs while browsing; Esc closes the form while browsing and cancels a new or edited record;
    // Ctrl+F1 the form's help (the command "Ajuda" with the form's name). True when the key was used.
    bool Form_KeyDown(int tecla, Qt::KeyboardModifiers estado);

    // Moves: 0 first, 1 previous, 2 next, 3 last, or to an explicit 1-based row; BuscaCampos shows it.
    void Navega(int modo, qint32 linha = -1);
    // The 1-based row of the current record in the filtered, ordered set (0 without one).
    qint32 LinhaAtual() const;

    bool Editando() const { return m_editando; }
    bool NaoFaz() const { return m_naoFaz; }
    const QVector<DBFuncCol>& Campos() const { return m_campos; }
    // The held field of a column (case-insensitive); nullptr when the table has no such column.
    DBFuncCol* Campo(const QString& nome);
    QString Ordem() const { return m_ordem; }
    void setOrdem(const QString& ordem);
    QString NomeTabela() const { return m_tabela; }
    QString NomeCodigo() const { return m_codigo; }
    qint32 TipoCodigo() const { return m_tipoCodigo; }
    QString Codigo() const;
    void setCodigo(const QString& codigo);
    int Modo() const { return m_modo; }
    QString ObjNivel() const { return m_objNivel; }
    void setObjNivel(const QString& objNivel);
    qint32 Empresa() const { return m_empresa; }
    // The first lookup bound to the column "Empresa"; preset to Empresa in new and edit mode.
    CtrlText* CtrlEmpresa() const;
    QString Filtro() const { return m_filtro; }

    // The delete guard; by default the context's (the GuardaExclusao registered in its services), else the catalogue
    // read once for this engine.
    using Guarda = std::function<bool(const QString& tabela, const QString& codigo, int tipoCodigo)>;
    void DefineGuardaExclusao(Guarda guarda) { m_guarda = std::move(guarda); }
    // The delete guard asked for the current record (it shows its own message when it refuses):
    // forms that ask it before their question call this in their ValidaExcluir handler.
    bool ExisteRelacionamento();

    static QString InverteOrdem(const QString& ordem);

    // The counter's lock of a table's numbers: held to the end of the caller's transaction, so two
    // workstations numbering the same table at once take turns (every numbering of the table takes
    // this same lock). Nothing on the file database, which has one writer.
    static void TravaNumeracao(DBFunc& db, const QString& tabela);
    // The next key of kind 1: the largest below 999991 plus one (1 for an empty table), read under
    // the table's counter lock. Call it inside the save's transaction.
    static qlonglong ProximaChave(DBFunc& db, const QString& tabela, const QString& coluna);

Q_SIGNALS:
    void EvLimpar();
    void EvEdit(bool& Enabled);
    void EvGravaCampos();
    void EvNovo();
    void EvValidaGravar(bool& Cancel);
    void EvValidaExcluir(bool& Cancel);
    void EvValidaCancelar(bool& Cancel);
    void EvAposExclusao();
    void EvBuscaCampos();
    void EvAposGravar();
    void EvSalvaEdit(qint32& CodAlt);

private:
    // The company the rights of m_objNivel hold the records to (SomenteEmpresa), or 0.
    void LeEmpresaDoNivel();
    struct Vinculo {
        QWidget* controle = nullptr;
        QString campo;
    };
    void Vincula(QWidget* w);
    void MostraValor(const Vinculo& v, const QVariant& valor);
    QString OrdemUsada() const;
    QString De() const;
    QString CondicaoCodigo(const QVariant& valor) const;
    QVariant ValorChave(const QVariant& valor) const;
    void CarregaPosicao(const QString& sql, const QVariantList& valores);
    qint32 RetornaLinha(const QVariant& chave);
    // The order's columns before the key, each with its DESC, when the order is plain columns
    // (the key, if named, last and ascending).
    bool OrdemSimples(QVector<QPair<QString, bool>>& colunas) const;
    bool MoveVizinho(bool proximo);
    bool PosicionaChave(const QVariant& chave);
    void MontaCampos();
    void CarregaRegistro();
    QVector<DBFuncCol> LeRegistro(const QVariant& chave, const QVector<DBFuncCol>& modelo, bool trava = false,
                                  bool* leu = nullptr);
    void Recarrega();
    void HabilitaBotoes(bool paraEdicao);
    void PreencheEmpresa();
    void EntraEdicao();
    bool ValidaAlteracaoConcorrente();
    bool GravarCampos(bool& alteradoPorOutro);
    // Every bound box's text against its column (type, length, range) before anything is written:
    // the first that does not fit shows its message, takes the focus and refuses the save.
    bool ValidaColunas();
    void CopiaControles();
    void EstagiaCampos(bool novo);
    qint32 GravaCabecalhoLog();
    void GravaLinhaLog(qint32 codAlt, const QString& campo, const QVariant& anterior, const QVariant& posterior);
    qint32 GravaLogAlteracao();
    QVariant ProximoCodigo();
    void InsereNovo();
    void Mensagem(const QString& texto);
    QLineEdit* CaixaCodigo() const;
    QVariant TextoParaValor(const QString& texto, int tipo) const;

    QPointer<QWidget> m_form;
    DBFunc* m_db = nullptr;
    qint16 m_indiceCodigo = 0;
    QString m_tabela, m_codigo, m_filtro, m_ordem, m_identidade, m_objNivel;
    qint32 m_tipoCodigo = 0;
    qint32 m_empresa = 0;
    bool m_temEmpresa = false;
    QVariant m_posicao;         // key of the current row; invalid when there is none
    mutable qint32 m_linha = 0; // -1: not counted yet
    QVector<DBFuncCol> m_campos;
    QSet<QString> m_naoAtualizaveis;
    bool m_editando = false;
    bool m_naoFaz = false;
    int m_modo = Navegacao;
    QVector<Vinculo> m_vinculos;
    QPointer<CtrlText> m_ctrlEmpresa;
    Guarda m_guarda;
    std::unique_ptr<GuardaExclusao> m_guardaPropria;
    Controles m_mapa;
    bool m_temMapa = false;
    std::function<void(qint32)> m_gravaDetalhes;
    std::function<void()> m_excluiDetalhes;
};
