#pragma once
#include "core/dados/TravaUsuario.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ContextoSistema;
class Progresso;
class QFrame;
class QLabel;
class QLineEdit;
class QLockFile;
class QPushButton;

// The login window "Senha de Acesso", the program's first window. Its load runs the whole
// start-up (maintenance signal, single copy, folders, connection choice and database start-up,
// first parameters, regional settings), then it waits for a user name and password; F9 opens the
// password-change panel Frame1. The lock of the logged user and the single-copy lock live as long
// as this window does (it stays loaded, hidden, after an ordinary login).
class FrmSenha : public QDialog {
    Q_OBJECT
public:
    enum class Estado { Carregando, Pronto, Logado, LogadoFabricante, Encerrado };

    explicit FrmSenha(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmSenha() override;

    // The database start-up with the chosen connection suffix ("0" or empty for Conexao); false
    // when the program must end (its message shown). Wired by the program, since the schema
    // upgrade lives above this library.
    std::function<bool(const QString& sufixo)> InicializaBanco;
    // Called right after the user globals are set.
    std::function<void()> AposLogin;

    // The start-up; false when the program must end (the message, if any, has been shown).
    bool Carrega();
    // Waits for the user: true after a login (the window is then hidden), false when the program
    // must end (Esc, a refused login).
    bool Executa();
    Estado EstadoAtual() const { return m_estado; }
    // Releases the user's login lock (the program's shutdown).
    void LiberaTravaUsuario() { m_trava.Libera(); }

    static QString TextoVersao(int maior, int menor, int revisao);
    // The lock file that keeps a second copy of the program from starting on this program folder.
    static QString ArquivoInstancia(const ContextoSistema& ctx);

    // Controls, named as the form's (Text(0) is Text_0).
    QLineEdit* Text[5] = {};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* LblVersao = nullptr;
    QLabel* LblA = nullptr;
    QLabel* LblStatus = nullptr;
    QPushButton* CmdTab = nullptr;
    QLabel* Image1 = nullptr;

Q_SIGNALS:
    // The login is done or the program must end.
    void Concluido();

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Usuario {
        int id = 0;
        QString nome;
        double grupo = 0;
    };
    // An active user with a group whose name is nome and, unless senha is null, whose password
    // is senha; a password found in clear is hashed on the spot.
    std::optional<Usuario> BuscaUsuario(const QString& nome, const QString* senha);
    bool Encerra(const QString& texto, int icone);
    void MostraCampos(bool mostra);
    void Ativacao();
    void Login();
    void AbreAlteracaoSenha();
    void GravaNovaSenha();
    void Conclui(Estado estado);

    ContextoSistema& m_ctx;
    Estado m_estado = Estado::Carregando;
    bool m_carregando = false;
    std::unique_ptr<Progresso> m_progresso;
    Progresso* m_progressoAnterior = nullptr;
    std::unique_ptr<QLockFile> m_instancia;
    TravaUsuario m_trava;
    int m_idAlteracao = 0;
};
