#pragma once
#include "formkit/ClsColuna.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ContextoSistema;
class DBFunc;
class MotorRelatorioConsulta;

// A statement made by the user-query engine: the prologue's statements, the SELECT without its
// sort and the sort list (so a paging grid can add its own pages), the row limit, and the values
// of its ? placeholders in order. Nothing a person typed is in the text.
struct InstrucaoConsulta {
    QStringList Prologo; // one statement each, with its own values
    QList<QVariantList> ValoresPrologo;
    QString Selecao;      // SELECT * FROM (…)AS TB_CTRLGRID [WHERE …]
    QString Ordem;        // "3 DESC", "NOME,CODIGO"; empty: no sort
    int Maximo = -1;      // 100 with the 100-row limit
    QVariantList Valores; // of Selecao's placeholders
    bool Vazia() const { return Selecao.isEmpty(); }
    // The whole text as one reads it: prologue, selection, ORDER BY and LIMIT.
    QString Texto() const;
};

// The engine behind one stored user query (Tb_Consulta with its columns and variables in
// Tb_Campo): load, test without fetching rows, the final statement for the current filters, the
// footer totals, variable checks, the filter summary, and save. Stored queries are PostgreSQL SQL
// and only read: everything runs on the engine's own connection inside a read-only transaction,
// so a stored DELETE or UPDATE fails there. Variables and filter values are bound, never pasted.
class ClsConsulta : public QObject {
    Q_OBJECT
public:
    explicit ClsConsulta(ContextoSistema* contexto, QObject* parent = nullptr);
    ~ClsConsulta() override;

    qint32 id_consulta = 0;
    qint32 ID_Lista = 0;
    QString DS_Consulta;
    bool Inativa = false;
    QString Observacao;
    QString TextoEmail;
    QString CodigoFonteRowStyle;
    bool ModoAvancado = false;
    QString Assunto;
    QString MenuFiltro; // empty, "0" (digits) or a letter
    bool Top100 = false;
    // Made by the last ConsultaSQL; empty when no column has a footer total.
    InstrucaoConsulta SQLFooter;

    QString Consulta() const { return m_consulta; }
    bool IsCrystal() const { return m_crystal; }
    QString ArquivoRelatorio() const { return m_arquivoRelatorio; }
    QString FormulaExtra() const { return m_formulaExtra; }
    // The report file under the report folder, as the last opening of the template built it.
    QString CaminhoRelatorio() const { return m_caminhoRelatorio; }
    // A report query whose template the report engine opened.
    bool TemRelatorio() const { return m_relatorioAberto; }
    // The last test's result; tests first when none ran since the last load.
    bool ok();

    // Result columns (nullptr: nothing, as after an empty text) and declared variables.
    ColecaoColunas* Campos() { return m_campos.get(); }
    ColecaoColunas& CamposV() { return m_camposV; }
    // Result columns that have a filter box in the grid (kept by the grid; names compared exactly).
    QStringList CamposF;

    bool Carrega(qint32 id);
    bool Carrega_e_Testa(qint32 id);
    bool ConsultaOK(const QString& texto);
    InstrucaoConsulta ConsultaSQL(const QString& IndexOrdem = QString());
    bool ValidaVariaveis();
    QString InfoFiltros() const;
    ClsColuna* GetCampo(const QString& nome);
    qint16 CamposExiste(const QString& nome) const;
    void AtualizaCampos() { Q_EMIT CamposChange(); }
    bool Salva();

    // Record selection of a report query for the current filters (report formula syntax).
    QString SelecaoRelatorio();
    // The engine's own connection (opened on first use with the main connection's login);
    // nullptr when there is no server connection.
    DBFunc* cn();
    // Begins the read-only transaction of one refresh on cn and runs the prologue in it; false
    // after the error (reported by the data-access object).
    bool PreparaExecucao(const InstrucaoConsulta& instrucao, bool MostraErro = true);

    // Splits a text of statements at the ";" outside quotes, comments and dollar quotes.
    static QStringList SeparaInstrucoes(const QString& texto);
    // The text without its SET NOCOUNT ON / OFF statements (outside quotes and comments), which
    // texts written for the other server carry.
    static QString SemNoCount(const QString& texto);

Q_SIGNALS:
    void CamposChange();
    void StatusChange(const QString& status);

private:
    struct CampoTeste {
        QString nome;
        int tipo = 0; // ADO type
        QString tabela, coluna;
    };
    struct Partes {
        QString prologo, principal;
        QStringList ordem;
    };
    Partes Divide(const QString& texto) const;
    void Classifica();
    QString Placeholders(QString texto) const;
    // Variables put into a text as markers of values; Vincula turns the markers into ? in order.
    QString SubstituiVariaveis(QString texto, QVariantList& valores, bool crystal);
    QString Marca(const QVariant& valor, QVariantList& valores, const QString& tipo = QString()) const;
    QString MarcaFiltro(const QString& filtro, const QVariantList& deles, QVariantList& valores) const;
    static QString Vincula(const QString& texto, const QVariantList& marcados, QVariantList& valores);
    QString ClausulaColunas(QVariantList& valores, bool crystal);
    QString ClausulaPesquisa(QVariantList& valores, bool crystal);
    QString ClausulaAlfabeto() const;
    QString FiltroColuna(const ClsColuna& c, const QString& referencia, const QString& valor, bool crystal,
                         bool curingas, QVariantList& valores);
    void ConstroiCampos(const QVector<CampoTeste>& campos);
    void PadroesColuna(ClsColuna& c) const;
    void CarregaCampos(qint32 id);
    bool LeLinha(qint32 id, QString* texto);
    void AbreRelatorio();
    void Status(const QString& texto) { Q_EMIT StatusChange(texto); }

    ContextoSistema& m_ctx;
    QString m_consulta;
    bool m_crystal = false;
    bool m_relatorioAberto = false;
    bool m_testado = false;
    bool m_ok = false;
    QString m_arquivoRelatorio, m_formulaExtra, m_selecaoSalva, m_caminhoRelatorio;
    std::unique_ptr<ColecaoColunas> m_campos;
    ColecaoColunas m_camposV;
    std::unique_ptr<DBFunc> m_cn;
};

// What a report query needs from the report engine (formkit/relatorios/,
// ConsultaRelatorio::MotorDaConsulta); a test may put its own in the context's services.
class MotorRelatorioConsulta {
public:
    static QString Funcao() { return QStringLiteral("O relatório de uma consulta"); }
    struct Campo {
        QString Nome, Rotulo, Tabela, Coluna;
        int Tipo = 0;
        bool Visivel = true;
    };
    virtual ~MotorRelatorioConsulta() = default;
    // The template the engine opens for a stored report file name (the folder and extension are
    // the old program's): true with its file; false with the file an installation would add.
    virtual bool Localiza(const QString& caminho, QString& arquivo) = 0;
    // Opens that template: its fields (tables, formulas, parameters, in that order) and its stored
    // record selection; false (after saying why) when it cannot be read.
    virtual bool Abre(const QString& caminho, QVector<Campo>& campos, QString& selecaoSalva) = 0;
    // A viewer of the template with that record selection in place of its own, as a child of pai;
    // in slide mode without its tools. nullptr (after saying why) when the report fails.
    virtual QWidget* Visualiza(const QString& caminho, const QString& selecao, bool slide, QWidget* pai) = 0;
};
