#pragma once
#include "dbmaint/DefinicaoPasso.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ContextoSistema;
class DBFunc;
class ErroSistema;
class GuardaExclusao;
class ServicoObjetosBanco;
class ServidorLocal;
class TravaAtualizacao;

// The database start-up and the schema upgrade: opens (or creates) the main and the auxiliary
// database, then brings the schema up to date step by step from the stored counter
// CadPar.Ultimo. Lives for the whole program, because it owns the two data-access objects
// (and the private database server of the embedded default).
class BancoDados {
public:
    // The last step of the schema script.
    static constexpr int kUltimoPasso = 9008;
    // The counter a run stores: the last step up to which every step of the script is built
    // (now the whole script).
    static constexpr int kUltimoPassoCompleto = 9008;
    // Earlier versions of this program numbered tables and indexes of their own after the two
    // scripts' last steps, up to these: a database left there without the own catalogue's
    // counter is brought back to the scripts' last steps (what those steps made stays).
    static constexpr int kUltimoPassoAntigo = 9015;
    static constexpr int kUltimaChaveAntiga = 913;
    // The step the start-up rewinds to when it has just created the auxiliary database.
    static constexpr int kPassoAuxiliar = 7952;

    explicit BancoDados(ContextoSistema& ctx);
    ~BancoDados();
    BancoDados(const BancoDados&) = delete;
    BancoDados& operator=(const BancoDados&) = delete;

    // Opens both databases and brings them up to date; false when the program must end (the
    // message has been shown).
    bool InicializaBanco();
    void AposLogin() {}

    // The upgrade driver. Errors other than failed statements are raised to the caller. A lower
    // last step stops the run there (benchmarks of part of the script).
    void AtualizaEstrutura(int ultimoPasso = kUltimoPasso);
    // Changes a column's type in place; empty when done, else the error's description.
    QString ConverteAddCopiaTemp(const QString& Tabela, const QString& Campo, int TipoADO, bool MostraErro,
                                 bool NaoNulo, const QString& PK_Tabela, const QString& PK_Campo,
                                 const QString& Default);
    // The same on any connection (the maker's decimal conversion runs it outside the start-up).
    static QString ConverteAddCopiaTemp(DBFunc& db, const QString& Tabela, const QString& Campo, int TipoADO,
                                        bool MostraErro, bool NaoNulo, const QString& PK_Tabela,
                                        const QString& PK_Campo, const QString& Default);
    void RemoveDisallowZeroLength();
    void PreencheIdEmpresa();
    // The code of the first company (the lowest), as an SQL literal; empty when there is none.
    static QString PrimeiraEmpresa(DBFunc& db);

    // The keys-and-indexes script: the last key step, and the script itself (the start-up calls
    // it through the hook AtualizaChaves, which the constructor points here, followed by the own
    // catalogue).
    static constexpr int kUltimaChave = 902;
    void AtualizaChavesBanco();
    // The program's own tables and indexes (CatalogoProprio) from their own counter, kept in
    // kTabelaCatalogoProprio; false when the server refused one (the message has been shown).
    static constexpr const char* kTabelaCatalogoProprio = "tb_CatalogoProprio";
    bool AtualizaCatalogoProprio();
    // The own catalogue's counter (0 when its table is missing).
    int LeContadorProprio();
    // One key operation each; false when the server refused the statement (the message has been
    // shown). A key found in the server's catalogue, under any name, counts as present.
    bool CriaChavePrimaria(const QString& Tabela, const QString& Colunas, bool Auxiliar);
    bool CriaChaveEstrangeira(const QString& Tabela, const QString& Coluna, const QString& TabelaRef,
                              const QString& ColunaRef);
    bool ExcluiChaveEstrangeira(const QString& Tabela, const QString& Coluna, const QString& TabelaRef,
                                const QString& ColunaRef);

    // Fills the definition of one step, or runs it when it is a statement step.
    void RetornaPasso(int passo, DefinicaoPasso& def);
    // The counter as the driver reads it (1 when there is none).
    int LeContador();
    // What an upgrade that stored the counter still has to do: "instalador" (the server-object
    // installer) and "primeira" (the first-run actions). A mark goes when its work has run to the
    // end or failed; a program killed or a connection lost in between leaves it, and the next
    // start finishes the work.
    static constexpr const char* kTabelaPendencias = "tb_AtualizacaoPendente";
    QStringList Pendencias();

    // Hooks of what other parts build; each runs when wired. The constructor wires the menu
    // catalogue, the delete-guard registry and the municipality import.
    std::function<QString()> EscolheConexao;                     // the connection chooser: suffix, "0" or empty
    std::function<QString(const QString&)> LocalizaArquivoBanco; // file dialog for a missing database file
    std::function<void()> AtualizaObjetosBanco;                  // server-object installer
    std::function<void()> AtualizaChaves;                        // keys and indexes script
    std::function<void()> AtualizaMenus;                         // menu and permission catalogue
    std::function<void()> CarregaRelacionamentos;                // delete-guard registry
    std::function<void(bool)> ImportaMunicipios;                 // municipality import (foreign-only flag)
    // The queued columns of every table go to the server before every statement step, as the
    // upgrade once did; tests compare such a run with the normal one, which sends only what each
    // step needs.
    bool FilaAntesDeCadaPasso = false;

    DBFunc* Principal() const { return m_principal.get(); }
    DBFunc* Auxiliar() const { return m_auxiliar.get(); }
    ContextoSistema& Contexto() const { return m_ctx; }
    // The delete guard of this program run (filled by CarregaRelacionamentos); the context's
    // ExisteRelacionamento asks it.
    GuardaExclusao& Relacionamentos() const { return *m_relacionamentos; }

    // Opens both data-access objects on databases that exist (tests, tools).
    void DefineConexoes(std::unique_ptr<DBFunc> principal, std::unique_ptr<DBFunc> auxiliar);

private:
    struct Catalogo;
    struct ExecucaoChaves;
    bool AbreServidor(const QString& secao);
    bool AbreArquivo(const QString& secao, const QString& arquivoIni);
    bool CriaAuxiliar();
    // A recreated auxiliary database: the keys script goes back to its first step there.
    void RebobinaChavesAuxiliar();
    // One step of the keys script run by itself, counter included; false after a refusal.
    bool ExecutaPassoChave(ExecucaoChaves& execucao, int passo);
    // Takes the database-wide lock of the start-up's upgrade work (waits for another workstation).
    void TravaAtualizacaoBanco();
    void GravaContador(bool primeira);
    void ConcluiPendencias(bool retomada);
    void Desmarca(const QString& etapa);
    // retomada: an earlier start was interrupted in them, so seed rows already there stay alone.
    void AcoesPrimeiraExecucao(bool retomada = false);
    // The one message of a start-up ended by a lost connection or a server out of resources.
    bool EncerraFalhaGrave(const ErroSistema& e);
    void Status(const QString& texto);
    bool Encerra(const QString& texto, int icone);

    ContextoSistema& m_ctx;
    std::unique_ptr<ServidorLocal> m_servidorLocal;
    std::unique_ptr<DBFunc> m_principal;
    std::unique_ptr<DBFunc> m_auxiliar;
    std::unique_ptr<GuardaExclusao> m_relacionamentos;
    std::shared_ptr<ServicoObjetosBanco> m_instalador;
    std::unique_ptr<TravaAtualizacao> m_trava;
    bool m_haPendencias = false; // read with the counter
    // While the schema steps run: sends every column still queued (a step that needs all tables
    // as they stand, once it knows it will act).
    std::function<void()> m_enviaFila;
    // The keys and indexes the server holds, read once per run of the keys script.
    ExecucaoChaves* m_execucaoChaves = nullptr;
};
