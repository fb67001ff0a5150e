#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class DBFunc;
class Dialogos;
class Relogio;
class Progresso;

// The process context: what the program sets at start-up and login and every subsystem reads.
// One instance is current at a time; tests build their own and make it current.
class ContextoSistema {
public:
    ContextoSistema();
    ~ContextoSistema();
    ContextoSistema(const ContextoSistema&) = delete;
    ContextoSistema& operator=(const ContextoSistema&) = delete;

    static ContextoSistema& Atual();
    // Makes this context current (nullptr restores the built-in one).
    static void Define(ContextoSistema* contexto);

    // The program folder (RetornaCaminhoApp) and the program title (App.Title).
    QString PastaApp;
    QString TituloPrograma = QStringLiteral("Tornavo");

    // Services; the context does not own them unless built with the defaults.
    Dialogos* dialogos = nullptr;
    Relogio* relogio = nullptr;
    Progresso* progresso = nullptr;

    // The two data-access objects of the database start-up.
    DBFunc* DBPrincipal = nullptr;
    DBFunc* DBAuxiliar = nullptr;

    // Set by the database start-up.
    QString SecaoConexao;
    int TimeOutComando = 30;
    QString CaminhoBanco;
    QString DescricaoBanco;

    // Set at login.
    int IdUsuario = 0;
    QString NomeUsuario;
    double GrupoUsuario = 0;
    int TipoProducaoAtiva = 0;
    bool IntegradoQuarlenII = false;
    int SoftwareCAMAtivo = 0;
    // True only for the session that logged in through the maker login (maker-only functions).
    bool SessaoFabricante = false;
    // The group's menu rights, read at login: the keys of the menu catalogue (CadMenus of this
    // application, in id_menu order) and, in lower case, those released to the user's group (a
    // CadNivel row). The main window hides what is in the catalogue and not released.
    QStringList ObjetosMenu;
    QSet<QString> ObjetosLiberados;

    // Set by the main window's load.
    int CasasDecimais = 2;
    int CasasDecimaisOrc = 2;

    // The server-object installer, wired by the database-maintenance subsystem. The data-access
    // object calls it once when a query fails because a server object is missing.
    std::function<bool(DBFunc&)> CriaObjetosBanco;

    // The main window's status bar, while it is loaded (panel number, text).
    std::function<void(int, const QString&)> DefinePainelStatus;

    // The open system-log window, when there is one (receives each new information-log entry).
    std::function<void(const QString&)> JanelaLogAberta;

    // A path under the program folder; sub-folders keep their names ("Util/Erro.txt").
    QString Caminho(const QString& relativo) const;

private:
    Dialogos* m_dialogosPadrao = nullptr;
    Relogio* m_relogioPadrao = nullptr;
    Progresso* m_progressoPadrao = nullptr;
};
