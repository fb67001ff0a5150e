#pragma once
#include "core/base/RegistroServicos.h"

#include <QHash>
#include <QString>
#include <memory>

class ConexaoDados;
class DBFunc;
class Dialogos;
class Relogio;
class Progresso;
class RegistroFormularios;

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
    // The forms that menus, toolbar and commands open, registered by the subsystem that owns each.
    RegistroFormularios* Formularios = nullptr;

    // The one way up: the implementations that upper libraries register at start-up for the
    // interfaces lower ones declare (RegistroServicos says how). Servico<I>() gives the one of I,
    // or raises "<what I does> não está disponível nesta instalação." when nothing registered it.
    RegistroServicos& Servicos() { return m_servicos; }
    const RegistroServicos& Servicos() const { return m_servicos; }
    template <class I>
    I& Servico() const
    {
        return m_servicos.Obtem<I>();
    }
    // For a caller that shows the message itself instead of raising it: the implementation of I,
    // or nullptr after the message box.
    template <class I>
    I* ServicoOuAviso()
    {
        I* i = m_servicos.Procura<I>();
        if (!i)
            AvisaIndisponivel(I::Funcao());
        return i;
    }
    void AvisaIndisponivel(const QString& funcao);

    // The two data-access objects of the database start-up.
    DBFunc* DBPrincipal = nullptr;
    DBFunc* DBAuxiliar = nullptr;
    // The main data-access object; error 91 while there is none.
    DBFunc& BancoPrincipal() const;
    // Set by every data-access object built on this context: how the services below it (error
    // report, system log) reach it.
    ConexaoDados* (*ComoConexao)(DBFunc*) = nullptr;

    // Set by the database start-up.
    QString SecaoConexao;
    int TimeOutComando = 30;
    QString CaminhoBanco;
    QString DescricaoBanco;
    // The login of the connections that run the user's own SQL (the SQL console's reads, user
    // queries): a role that may only read. Empty when the server has none; those connections
    // then use the main login inside a read-only transaction.
    QString UsuarioLeitura;
    QString SenhaLeitura;

    // Set at login.
    int IdUsuario = 0;
    QString NomeUsuario;
    double GrupoUsuario = 0;
    int TipoProducaoAtiva = 0;
    bool IntegradoQuarlenII = false;
    int SoftwareCAMAtivo = 0;
    // True only for the session that logged in through the maker login (never for a user who is
    // merely named so): maker-only functions check this.
    bool LoginFabricante = false;

    // Set by the main window's load.
    int CasasDecimais = 2;
    int CasasDecimaisOrc = 2;
    bool BloqueiaAltProjAprov = false;
    bool BloqueiaAltFichaOutroUsu = false;
    qint32 MaxLinhasExcel = 1000;
    bool UsaRefugo = false;
    bool ApontaQuantidade = false;
    bool OSQtdApontada = false;

    // What a library keeps for the life of the process, by its type (the user-script host's
    // source cache, the script function object, the mail settings read); it goes with the context.
    template <class T>
    T& EstadoBiblioteca()
    {
        return m_servicos.Estado<T>();
    }
    template <class T, class Cria>
    std::shared_ptr<T> EstadoBiblioteca(Cria&& cria)
    {
        return m_servicos.Estado<T>(std::forward<Cria>(cria));
    }

    // A path under the program folder; sub-folders keep their names ("Util/Erro.txt").
    QString Caminho(const QString& relativo) const;

private:
    RegistroServicos m_servicos;
    Dialogos* m_dialogosPadrao = nullptr;
    Relogio* m_relogioPadrao = nullptr;
    Progresso* m_progressoPadrao = nullptr;
    RegistroFormularios* m_formulariosPadrao = nullptr;
};
