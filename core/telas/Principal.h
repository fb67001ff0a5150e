#pragma once
#include "core/dados/PainelStatus.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <functional>

class ContextoSistema;
class QAction;
class QLabel;
class QLocalServer;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

// The multiple-document frame of the program: menus and toolbar that open the forms of every
// subsystem, the status bar, the background picture and the timer that keeps the connection
// alive and carries out the maintenance shutdown. Built after a successful login; closing it
// ends the program.
class Principal : public QMainWindow, public PainelStatus {
    Q_OBJECT
public:
    // The load: caption, status bar, background, start-up user script, the values other forms read,
    // and (for an ordinary login) the menu rights of ctx.GrupoUsuario.
    explicit Principal(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~Principal() override;

    // "Empresa: <company> - Usuário: <user>" (0), the company (1) or the user (other values).
    QString Busca_Usuario(int tipo);
    int ID_Usuario() const;
    // Starts the updater, when it is installed.
    void Atualiza();

    // The menu-rights step of the login: hides every item and toolbar button whose key the group
    // does not hold. Nothing is hidden for the maker's session.
    void AplicaDireitosMenu(double grupo);

    // What a click on the menu item (or its toolbar button) does; the group's right on the key is
    // checked again here.
    void ExecutaItem(const QString& chave);
    // Opens a registered form in the frame, or shows the open one again: at the top, centred
    // horizontally and focused; direto leaves its position alone. nullptr when not registered.
    QWidget* MostraFormulario(const QString& nome, bool direto = false);
    // A command sent to the main window ("Posicao=<n>[;Posicao=<m>...]").
    void ExecutaComandoExterno(const QString& comando);
    // One tick of Timer1 (every 5,000 ms).
    void Timer1_Timer();

    // Text of a status-bar panel (1 to 9).
    QString Painel(int numero) const;
    void DefinePainel(int numero, const QString& texto) override;
    QMdiArea* AreaFormularios() const { return m_mdi; }
    // A menu item (or menu) by its key, without regard to case; a toolbar button by its key.
    QAction* Item(const QString& chave) const;
    QAction* Botao(const QString& chave) const;
    QToolBar* Toolbar() const { return Toolbar1; }

    // The per-user local socket on which the window takes commands.
    static QString NomeCanalComandos(const ContextoSistema& ctx);

    // Starts an outside program (hidden when asked); replaced in tests.
    std::function<bool(const QString& programa, const QStringList& argumentos, bool oculto)> IniciaProcesso;
    // Ends the program; replaced in tests.
    std::function<void()> Encerra;

    static QString NomeProduto();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriaMenus();
    void CriaBarraFerramentas();
    void CriaBarraStatus();
    void DefineFundo();
    void CarregaValores();
    void AtualizaDisponibilidade();
    // The form a row opens now (the installation decides between candidates); empty when none.
    QString FormularioDoItem(const QString& chave);
    void ExecutaBotao(const QString& chave);
    void Suporte();
    void GeraIndices();
    void IniciaCanalComandos();
    QString Legenda() const;

    ContextoSistema& m_ctx;
    QMdiArea* m_mdi = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QTimer* Timer1 = nullptr;
    QLocalServer* m_canal = nullptr;
    QVector<QLabel*> m_paineis;
    QHash<QString, QAction*> m_itens;  // by lower-case key, the first item of each name
    QHash<QString, QAction*> m_botoes; // toolbar buttons by lower-case menu key
    QHash<QString, QAction*> m_botoesPorChave;
    QDateTime m_manutencaoVista; // invalid until manutencao.tmp is first seen
    bool m_encerrando = false;
    QSize m_tamanhoFundo;
};
