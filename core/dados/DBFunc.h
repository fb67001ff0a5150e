#pragma once
#include "core/base/ConexaoDados.h"
#include "core/base/Dialogos.h"
#include "core/base/DicionarioTexto.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/FormatoColuna.h"
#include "core/dados/Recordset.h"
#include "core/dados/ResultadoBanco.h"
#include "core/dados/TiposDados.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QVector>
#include <functional>
#include <memory>

class ContextoSistema;
class ErroSistema;
class QSqlQuery;
class XArrayDB;

// The data-access object: one connection to the server database (PostgreSQL, TipoBanco 0) or to
// a file database (SQLite, TipoBanco 1). Every subsystem and every user script goes through it.
// Members keep the names and argument order that the rest of the program and the scripts use.
class DBFunc : public QObject, public GravadorRecordset, public ConexaoDados {
    Q_OBJECT
public:
    // Works in the given context, which must not be null.
    explicit DBFunc(ContextoSistema* contexto, QObject* parent = nullptr);
    ~DBFunc() override;

    // Public fields.
    int TipoConexao = 0;
    int TipoBanco = 0;
    QString servidor;
    QString BancoDados;
    QString Usuario;
    QString Senha;
    DicionarioTexto Alterados;
    DicionarioTexto Originais;
    // Set by the database start-up while it runs: a lost connection or a server out of resources
    // (a full disk) is raised to it, logged once, instead of one box per statement.
    bool LevantaFalhaGrave = false;
    // A lost connection, a server shutting down or crashed, or a server out of disk, memory or
    // connections: nothing more can be done on this connection.
    static bool EhFalhaGrave(const ErroSistema& e);
    // Whether such a failure has been met while LevantaFalhaGrave was set: clean-ups then send
    // the connection nothing more.
    bool TemFalhaGrave() const { return bool(m_falhaGrave); }
    // In a catch block of a member that shows its failures: while LevantaFalhaGrave is set, a
    // grave failure (or any after the first) is raised again, logged once, instead of shown.
    void RelancaFalhaGrave();

    // ---- Connection
    int AbreConexao(int vTipoBanco, bool Automatico, int vTipoConexao, const QString& vServidor,
                    const QString& vBancoDados, const QString& vUsuario, const QString& vSenha,
                    bool FechaConexaoAuto = true, int TempoEspera = 10, int TimeOut = 30);
    void FechaConexao();
    void TestaConexao(bool Reconectar = false);
    QSqlDatabase VariavelADODBConnection() const;
    // An invalid connection drops the one held, so the next AbreConexao opens a new one.
    void setVariavelADODBConnection(const QSqlDatabase& conexao);
    bool Conectado() const override;
    // Network library name of TipoConexao (kept for scripts that read it).
    QString BibliotecaRede() const;
    int ContadorReconexoes() const { return m_reconexoes; }

    // ---- Commands and reads
    bool ExecutaComando(const QString& Comando, bool MostraErro = true, bool Rotina = false);
    QVariant DBSeek(const QString& Tabela, const QString& CampoPesquisa, const QString& Filtro,
                    bool RetornaValorCampo = true, bool RetornaZero = false, const QString& Ordem = QString());
    qint32 RecordCount(const QString& Tabela, const QString& Filtro = QString());
    double RecordSum(const QString& Tabela, const QString& Campo, const QString& Filtro = QString(),
                     const QString& StrComplemento = QString());
    double RecordMax(const QString& Tabela, const QString& Campo, const QString& Filtro = QString());
    double RecordMin(const QString& Tabela, const QString& Campo, const QString& Filtro = QString());
    bool RecordExists(const QString& Tabela, const QString& Filtro = QString());

    RecordsetPtr CarregaObjeto(const QString& Tabela, bool ReadOnly = true, bool Server = false);
    RecordsetPtr CarregaRecordset(const QString& Tabela, bool Desconectado = true);
    // Fields first, rows second; empty when the query has no row.
    QVector<QVector<QVariant>> CarregaArray(const QString& Consulta);
    void CarregaXArrayDB(XArrayDB& XArray, const QString& Tabela);
    // AddCombo fills a widget: it is ComboDados::AddCombo in core/telas, so this layer builds
    // without Qt Widgets.

    // ---- Statements with bound values: each ? of the text takes the next value (a Null QVariant
    // is NULL), so no value becomes SQL text. The one failure protocol of the members above:
    // inside BenginTrans the error is raised; outside, a deadlock is retried, then the error is
    // logged, shown when MostraErro, and handed back in the result.
    // First column of the first row; Null when there is no row.
    ResultadoBanco<QVariant> ConsultaValor(const QString& Consulta, const QVariantList& Valores = {},
                                           bool MostraErro = true);
    // Every row, detached (edits stay in memory).
    ResultadoBanco<RecordsetPtr> ConsultaRecordset(const QString& Consulta, const QVariantList& Valores = {},
                                                   bool MostraErro = true);
    // The rows' values; empty after an error, which the protocol above has reported.
    QVector<QVector<QVariant>> ConsultaLinhas(const QString& Consulta, const QVariantList& Valores = {});
    // As CarregaArray: fields first, rows second; empty when there is no row.
    ResultadoBanco<QVector<QVector<QVariant>>> ConsultaArray(const QString& Consulta, const QVariantList& Valores = {},
                                                             bool MostraErro = true);
    // Rows affected. Without values the text may hold several statements, sent as one text
    // (the result is then -1).
    ResultadoBanco<int> ExecutaInstrucao(const QString& Comando, const QVariantList& Valores = {},
                                         bool MostraErro = true);

    // ---- Stored SQL that is the user's own job (user queries) runs on a data-access object of
    // its own in read-only mode. IniciaSomenteLeitura opens a read-only transaction (repeatable
    // read, so the pages of one result agree) and takes its snapshot, after which no statement can
    // switch it back to writing; from then on every text is parsed by the server as exactly one
    // statement before it runs, and runs only while that transaction is open. So no stored text
    // can write, nor end the transaction and write after it.
    //
    // AbreLeitura opens such an object on this one's database, logged in as the context's reader
    // login when the server has one: a login that may only read and make temporary tables, which
    // nothing in a text can change (it belongs to no other role). Without one it logs in as this
    // object does. Null when it cannot be opened.
    // Temporarias (the prologue of a user query) opens the transaction for writing when the object
    // is logged in as the reader, so that the text can make and fill temporary tables; with any
    // other login the transaction stays read-only.
    std::unique_ptr<DBFunc> AbreLeitura(int TimeOut) const;
    // A second connection of this object's own login to the same database, cloned from this
    // one (the credentials stay inside the driver's connection: no field or log receives them),
    // with the same command time-out and the session's fixed server moment (tornavo.agora), so
    // both read the same clock. Null when it cannot be opened.
    std::unique_ptr<DBFunc> AbreCopia() const;
    bool LoginLeitura() const { return m_loginLeitura; }
    bool IniciaSomenteLeitura(bool MostraErro = true, bool Temporarias = false);
    void EncerraSomenteLeitura();
    bool SomenteLeitura() const { return m_somenteLeitura; }
    // Base table and column of each result column of one statement (empty for a computed one),
    // as the server reports them; nothing is executed.
    struct OrigemColuna {
        QString Tabela, Coluna;
    };
    ResultadoBanco<QVector<OrigemColuna>> OrigemColunas(const QString& Consulta, bool MostraErro = true);

    bool FindFirst(Recordset& AdoRst, const QString& Consulta);
    double PercentPosition(const Recordset& rs) const;

    // Server date and time (the workstation's when the server gives none).
    QDateTime Data();
    QTime Hora();
    QDateTime DataHora() override;

    QString GetIni(const QString& Section, const QString& Key, const QString& ArqIni);

    // ---- Texts that need no database (user scripts receive them with the object)
    // A number in Brazilian Portuguese words: "R" reais, "D" dollars, "P" per cent, else plain.
    QString Extenso(double Valor, const QString& Tipo) const;
    // Age in years and months from a date of birth to the context's today.
    QString CalculaIdade(const QDate& DtaNascimento) const;
    bool CalculaCampo(const QString& FormulaCalculo);
    bool ValidaCampo(const QString& FormulaValida, const QString& MsgValida);

    // ---- Staged writes and transactions
    // Returns the new item, or nullptr when the column was staged already and only its value changed.
    DBFuncCol* Add(const QString& Campo, const QVariant& Valor, bool Atualizar = true, bool UcaseTexto = false,
                   bool RemoveAspasSimples = false);
    DBFuncCol* Item(int indice); // 1 to Count
    DBFuncCol* Item(const QString& Campo);
    qint16 Count() const { return static_cast<qint16>(m_campos.size()); }
    void Remove(int indice);
    void RemoveAll();

    QVariant Insert(const QString& Tabela, const QString& RetornaCodigo = QString(), bool RemoveCampo = true);
    // The staged columns and the values Insert would bind for them, nothing run and nothing
    // removed: for a caller that writes many staged rows in one statement of its own.
    QVector<QPair<QString, QVariant>> ValoresInsercao(const QString& Tabela);
    bool Update(const QString& Tabela, const QString& Filtro, bool RemoveCampo = true, bool GravaLog = false);
    bool UpdateTrans(const QString& Tabela, const QString& Filtro, bool RemoveCampo = true);
    qint32 InsertTrans(const QString& Tabela, bool Finaliza = false, const QString& RetornaCodigo = QString());
    bool Insert2(const QString& Tabela, const QString& CampoInsert, const QString& CampoValor);
    bool Update2(const QString& Tabela, const QString& CampoUpdate, const QString& Filtro);
    bool Delete(const QString& Tabela, const QString& Filtro);

    void BenginTrans();
    // False when the server refused the commit (the error has gone to TrataErro).
    bool CommitTrans();
    void RollBackTrans() override;
    bool TransacaoAtiva() const override { return m_transacao; }
    // Counts the transactions begun on this object, so a guard knows whether the unit it opened
    // is the one still open.
    quint64 NumeroTransacao() const { return m_numeroTransacao; }

    // ---- Dialect helpers: SQL pieces in the dialect of the connected database.
    QString CondicaoYem(const QString& Expressao, const QString& RetornoVerdadeiro, const QString& RetornoFalso) const;
    QString DateDiffYEM(const QString& Intervalo, const QString& Data1, const QString& Data2) const;
    QString DateAddYEM(const QString& Intervalo, const QString& Numero, const QString& Data) const;
    QString CDblYem(const QString& Vlr) const;
    QString CStrYem(const QString& Vlr) const;
    QString IntYem(const QString& Vlr) const;
    QString UPPER(const QString& Texto) const;
    QString LOWER(const QString& Texto) const;
    QString NowYem() const;
    QString FormataData(const QDateTime& Data) const;
    QString FormataData(const QDate& Data) const { return FormataData(Data.startOfDay()); }
    QString FormataHora(const QTime& Hora) const;
    QString Formata(const QString& Valor, const QString& Formato) const;

    // ---- Literals for the filter and assignment texts that callers hand to DBSeek, Update2,
    // Delete and the rest: values are quoted and escaped here, never pasted raw.
    QString LiteralTexto(const QString& valor) const;
    QString LiteralNumero(double valor) const;
    QString LiteralInteiro(qint64 valor) const;
    QString LiteralData(const QDate& valor) const;
    QString LiteralDataHora(const QDateTime& valor) const;
    QString LiteralBooleano(bool valor) const { return valor ? QStringLiteral("1") : QStringLiteral("0"); }
    // Any value by its type; Null gives NULL.
    QString LiteralValor(const QVariant& valor) const;
    // A column or table name as SQL: reserved words quoted, everything else unquoted so the
    // server folds it to lower case.
    QString NomeSql(const QString& nome) const;
    // A name quoted exactly as written ("Banco_Aux", an index name): databases, constraints and
    // indexes whose case must be kept.
    static QString Identificador(const QString& nome);

    // ---- Schema helpers
    bool TabelaExiste(const QString& Tabela);
    bool CampoExiste(const QString& Tabela, const QString& Campo);
    QString TipoCampo(const QString& Tabela, const QString& Campo);
    QString RetornaTipoSQL(int TipoADO, const QString& PK_Tabela = QString(), const QString& PK_Campo = QString());
    void AddCampoNoBanco(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                         const QString& Default, const QString& PK_Tabela, const QString& PK_Campo, QString& Nome,
                         const QString& Descricao);
    void AddCampoNoBanco(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                         const QString& Default = QString(), const QString& PK_Tabela = QString(),
                         const QString& PK_Campo = QString(), const QString& Nome = QString(),
                         const QString& Descricao = QString());
    void SalvaPropridadesCampo(const QString& Tabela, const QString& Campo, const QString& Nome,
                               const QString& Descricao);
    // The statement part of AddCampoNoBanco for a caller that already knows whether the table
    // exists (the schema upgrade keeps the catalogue for its run); true when it ran.
    bool CriaColuna(const QString& Tabela, const QString& Campo, int TipoADO, bool Identidade, bool NaoNulo,
                    const QString& Default, const QString& PK_Tabela, const QString& PK_Campo, bool tabelaExiste);
    // Several new columns of one table in one statement (the table created with all of them when
    // it is missing); false, with nothing changed, when the statement failed.
    struct ColunaNova {
        QString Campo;
        int TipoADO = 0;
        bool Identidade = false;
        bool NaoNulo = false;
        QString Default;
        QString PK_Tabela, PK_Campo;
    };
    bool CriaColunas(const QString& Tabela, const QVector<ColunaNova>& colunas, bool tabelaExiste, bool MostraErro);
    // (The schema upgrade's batches of columns and display names are dbmaint's LotesEsquema.)
    // A column default written for the old server, in this server's SQL.
    QString TraduzPadrao(const QString& Default) const;
    QString RetornaPropriedadesCampo(const QString& Tabela, const QString& Campo, bool Nome);
    // What a table's column stores (type, length, range) with its display name; an unknown column
    // gives a FormatoColuna of class Outra, which refuses nothing.
    FormatoColuna FormatoDaColuna(const QString& Tabela, const QString& Campo);
    // Before a write of a value a clerk gave: empty when it fits the column, else the message
    // that names the column (Rotulo, else its display name) and its limit (FormatoColuna::Recusa).
    // Every staged write and every
    // recordset write-back refuses what the server would refuse the same way (ErroSistema
    // E_VALORCOLUNA with that message), so the server's text never reaches a clerk.
    QString RecusaValor(const QString& Tabela, const QString& Campo, const QVariant& Valor,
                        const QString& Rotulo = QString());
    bool CriaIndice(const QString& Tabela, const QString& Colunas, bool Unico = false, bool ChavePrimaria = false,
                    const QString& Include = QString());
    // The statement by which CriaIndice creates a missing index (ChavePrimaria: the unique index
    // that stands for a primary key on the file database).
    QString TextoCriaIndice(const QString& Tabela, const QString& Colunas, bool Unico,
                            const QString& Include = QString(), bool ChavePrimaria = false) const;
    void MudaParaNotNull(const QString& Tabela, const QString& Colunas);
    void DeletaIndice(const QString& Tabela, const QString& Colunas, bool Unico = false, bool ChavePrimaria = false);
    // ComCompatibilidade false leaves a new server database empty, for a caller that opens it and
    // installs the compatibility through its own connection (one connection fewer).
    bool CriaBanco(int Tipo, const QString& Servidor, const QString& Banco, const QString& Usuario,
                   const QString& Senha, bool ComCompatibilidade = true);

    // Column list of an index in the one normal form: "NrServ, Posicao desc" -> "NRSERV ASC,POSICAO DESC".
    static QString NormalizaColunasIndice(const QString& colunas);
    // Name of an index or key as CriaIndice gives it, cut to the server's identifier limit.
    static QString NomeIndice(const QString& tabela, const QString& colunasNormalizadas, bool chavePrimaria);
    // Any index or constraint name cut to the server's identifier limit by the same rule.
    static QString LimitaNomeObjeto(const QString& nome);
    // The countdown of the start-up's status label after each key or index operation.
    void ContaRegressivaStatus();
    // Installs citext, the server functions of the old server's meaning and our own support
    // tables into the connected database (CriaBanco does it for every database it creates).
    bool InstalaCompatibilidade();

    // GravadorRecordset: write-back of updatable recordsets.
    void GravaAlteracao(const Recordset& rs, const Linha& linha) override;
    QVector<QVariant> GravaInclusao(const Recordset& rs, const Linha& linha) override;
    void GravaExclusao(const Recordset& rs, const Linha& linha) override;

    ContextoSistema& Contexto() const;

Q_SIGNALS:
    // A lost connection was opened again (the user lock must be taken again on it).
    void Reconectou();

private:
    friend class GuardaCampos;
    friend class EsquemaConexao;
    friend class GuardaTempoComando;

    // How one member reports a failure (the tables of the failure protocol).
    struct Falha {
        QString origem;   // source raised in raise-errors mode
        QString tag;      // tag and detail in the logs
        QString mensagem; // first line of the message box
        Dialogos::Icone icone = Dialogos::Icone::Nenhum;
        bool numeroNaMensagem = false; // "number - description" after the line break, else the description
        bool mostra = true;
        bool deadlockCadaTentativa = true;    // RecordMin logs one entry only when it gives up
        bool tentaInstalador = false;         // CarregaObjeto: run the server-object installer once
        bool reconecta = false;               // CarregaRecordset: reconnect on a lost connection
        bool levantaSoDeadlock = false;       // UpdateTrans in raise-errors mode
        QString descricaoLevantada;           // when set, replaces the raised description (prefix + line break)
        std::function<void()> antesDeRepetir; // roll back a transaction of the member's own
    };
    // clang-format off
    struct ColunaTabela {
        QString nome;
        QString tipo;      // server type name (int4, numeric, timestamp, citext, ...)
        bool identidade = false;
        bool naoNulo = false;
        int tamanho = 0; // a text's length (its type's or its length check's); 0: none
        int precisao = 0, escala = 0; // numeric(precisao, escala); 0: none
        FormatoColuna formato;        // what the writes check values against
    };
    // clang-format on

    // The server cuts a text at a NUL (or refuses it): such a value or statement is refused here
    // with a message the user understands, never sent shortened.
    static void RecusaCaractereNulo(const QString& texto);
    void GaranteBarraComum();
    // Read-only mode: the transaction must still be open, and (preparando) the text one statement.
    void VerificaLeitura(const QString& sql, bool preparando) const;
    // Runs corpo under the failure protocol; false after a handled failure.
    bool Protegido(const Falha& falha, const std::function<void()>& corpo, ErroSistema* erro = nullptr);
    // The statement with its values bound, executed; the prepared text is kept for the connection.
    QSqlQuery& ExecutaComValores(const QString& sql, const QVariantList& valores);
    // After a schema statement: what the column cache may no longer hold.
    void EsqueceAposComando(const QString& Comando);
    // The statement and its values go with the error, for the logs.
    ErroSistema ErroDe(const class QSqlError& erro, const QString& sql = QString(),
                       const QVariantList& valores = {}) const;
    ErroSistema ErroSemInstrucao(const class QSqlError& erro) const;
    [[noreturn]] void LancaErro(const QSqlQuery& q) const;
    void Executa(QSqlQuery& q, const QString& sql) const;
    void ExecutaLote(const QString& sql); // several statements in one text
    RecordsetPtr LeRecordset(QSqlQuery& q) const;
    QVariant PrimeiroValor(const QString& sql);
    void RegistraErroDBFunc(const QString& tag, const ErroSistema& erro) const;
    // Tag, date and time, number and description, then the SQLSTATE and what was sent.
    QString LinhaFalha(const QString& tag, const ErroSistema& erro) const;
    void RegistraDeadlock(int tentativa, const QString& tag, const ErroSistema& erro) const;
    void AnexaLog(const QString& arquivo, const QString& linha) const;
    void MostraMensagem(const QString& texto, Dialogos::Icone icone) const;
    bool EhPostgres() const { return TipoBanco != kBancoArquivo; }
    void ConfiguraSessao();
    void ComecaTransacaoPropria(bool& propria);
    void TerminaTransacaoPropria(bool propria, bool sucesso);

    const QVector<ColunaTabela>& ColunasTabela(const QString& tabela);
    void EsqueceColunas(const QString& tabela = QString());
    QVariant ValorParaColuna(const QVariant& valor, const QString& tabela, const QString& campo);
    // Throws E_VALORCOLUNA with the clear message when the server would refuse valor for the column.
    void RecusaForaDaColuna(const QVariant& valor, const QString& tabela, const QString& campo,
                            const ColunaTabela& coluna);
    QString IdentidadeTabela(const QString& tabela);
    QStringList ChavePrimaria(const QString& tabela);
    // Column list in normal form of each index of a table, with its flags.
    struct IndiceExistente {
        QString nome;
        QString colunas;
        bool unico = false;
        bool primario = false;
    };
    QVector<IndiceExistente> IndicesTabela(const QString& tabela);
    const IndiceExistente* AchaIndice(const QVector<IndiceExistente>& indices, const QString& normal, bool unico,
                                      bool primario) const;
    QString MontaInsercao(const QString& Tabela, const QString& RetornaCodigo, QVariantList* valores, QString* retorno);
    // A prepared statement kept for the life of the connection (staged inserts repeat the same text).
    QSqlQuery& Preparada(const QString& sql);
    void GarantePropriedades();
    // The SQL of one column of CREATE TABLE / ALTER TABLE ADD; what must run after the statement
    // (a default set later) goes to depois.
    QString DefinicaoColuna(const QString& Tabela, const ColunaNova& c, bool tabelaExiste, QString* depois);
    // The statements that create a table's new columns (CREATE TABLE or ALTER TABLE).
    QString TextoCriaColunas(const QString& Tabela, const QVector<ColunaNova>& colunas, bool tabelaExiste);
    // ExecutaComando without forgetting the cached columns: the caller forgets what it changed.
    bool ExecutaComandoSemEsquecer(const QString& Comando, bool MostraErro);

    ContextoSistema* m_contexto = nullptr;
    QString m_nomeConexao;
    bool m_conectado = false;
    bool m_fechaAoLiberar = false;
    bool m_levantaErros = false;
    bool m_transacao = false;
    bool m_somenteLeitura = false;
    bool m_loginLeitura = false; // logged in as the context's reader login
    QString m_marcaLeitura;      // set in the read-only transaction only, so a new one lacks it
    quint64 m_numeroTransacao = 0;
    int m_reconexoes = 0;
    double m_ultimoTeste = 0;
    int m_timeoutComando = 30;
    int m_tempoEspera = 10;

    QVector<std::shared_ptr<DBFuncCol>> m_campos;

    bool m_loteAberto = false;
    bool m_loteTransacaoPropria = false;

    bool m_propriedadesProntas = false;
    // The statement time-out (ms) that a GuardaTempoComando alive on this session set outside a
    // transaction; -1 when no such guard is alive (or the session was opened again).
    qint64 m_tempoGuardado = -1;
    QHash<QString, QVector<ColunaTabela>> m_colunas; // by lower-case table name
    QHash<QString, std::shared_ptr<QSqlQuery>> m_preparadas;
    // The first grave failure while LevantaFalhaGrave is set: what later statements raise again.
    std::shared_ptr<ErroSistema> m_falhaGrave;
};
