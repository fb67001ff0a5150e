#pragma once
#include "testkit/ContextoTeste.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <stdexcept>

class QAction;
class QFileDialog;
class QObject;
class QPixmap;

namespace testkit {

// What a form test could not do as asked (no such form or control, a control the user cannot
// reach); its text says what was looked for, where, and the names found nearby. Thrown out of the
// test body, it ends the test as a failure.
class FalhaTela : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JanelaVigiada;

#if defined(__cpp_lib_source_location)
using LocalTeste = std::source_location;
#else
// clang 14 over GCC 12's library has no std::source_location (the library needs a compiler
// built-in clang gained later): the same two answers from the built-ins both compilers have.
class LocalTeste {
public:
    static constexpr LocalTeste current(const char* arquivo = __builtin_FILE(), int linha = __builtin_LINE())
    {
        LocalTeste l;
        l.arquivo_ = arquivo;
        l.linha_ = linha;
        return l;
    }
    constexpr const char* file_name() const { return arquivo_; }
    constexpr unsigned line() const { return static_cast<unsigned>(linha_); }

private:
    const char* arquivo_ = "";
    int linha_ = 0;
};
#endif

// One form under test, driven the way a clerk drives it: controls found by their objectName,
// text typed key by key, keys pressed, buttons and menu items clicked, and the boxes the dialog
// fake showed read back in order (or answered from a script beforehand).
//
//   auto tela = TelaTeste::Abre(*ctx, "FrmCadCli", {RegistraCadastros});
//   tela.Digita("Text_1", "METAL FORTE");
//   tela.Responde("Deseja gravar?", Dialogos::Resposta::Sim);
//   tela.Clica("CmdGravar");
//   EXPECT_EQ(tela.Mensagens(), QStringList{"Registro gravado."});
class TelaTeste {
public:
    using Registro = void (*)(ContextoSistema&);
    using Local = LocalTeste;

    // Runs the application core's registration and then each routine given (every one of them
    // may run again), builds the form registered as nome in ctx.Formularios and shows it. The
    // fixture owns it.
    static TelaTeste Abre(ContextoTeste& ctx, const QString& nome, std::initializer_list<Registro> registros = {},
                          Local onde = Local::current());
    // A form the test built itself (the login window, the main window); not owned.
    TelaTeste(QWidget& form, ContextoTeste& ctx);
    ~TelaTeste();
    TelaTeste(TelaTeste&& outra) noexcept;
    TelaTeste& operator=(TelaTeste&&) = delete;
    TelaTeste(const TelaTeste&) = delete;
    TelaTeste& operator=(const TelaTeste&) = delete;

    // The form; throws when it is gone (closed with delete-on-close).
    QWidget& Form(Local onde = Local::current()) const;
    template <class T>
    T& Form(Local onde = Local::current()) const
    {
        return Converte<T>(&Form(onde), NomeForm(), onde);
    }
    // Alive and shown.
    bool Aberta() const;

    // The one object of class T named nome inside the form (a control, a timer, a layout); a part
    // of a composite control is named through it: "CtrlCidade.Text2".
    template <class T = QWidget>
    T& Controle(const QString& nome, Local onde = Local::current()) const
    {
        return *static_cast<T*>(Procura(nome, T::staticMetaObject, onde));
    }
    // A menu item, a menu or a toolbar button, by its objectName.
    QAction& Acao(const QString& nome, Local onde = Local::current()) const;
    // What the user reads in a control: a box's text, a label, a button's caption, a list's
    // current item, a frame's title.
    QString Texto(const QString& controle, Local onde = Local::current()) const;
    // The objectName of the control that has the focus in the form (empty when none).
    QString Foco() const;

    // Focuses the control, selects what it holds and types texto over it, one key per character
    // (an empty text erases it).
    void Digita(const QString& controle, const QString& texto, Local onde = Local::current());
    // One key on a control (Enter, F9, Esc), with its modifiers.
    void Tecla(const QString& controle, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier,
               Local onde = Local::current());
    // One key on the window itself (a menu shortcut; the window must be active: see Mostra).
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier, Local onde = Local::current());
    // Clicks the button or triggers the menu item or toolbar button named nome. A disabled one
    // does nothing, as for the user; one the user cannot see (hidden, or under a hidden menu)
    // fails the test.
    void Clica(const QString& nome, Local onde = Local::current());
    // Opens the menu named nome as the user does (its items' state is brought up to date then),
    // and closes it again; a menu the user cannot see fails the test.
    void AbreMenu(const QString& nome, Local onde = Local::current());
    // Shows the window and makes it the active one (keyboard shortcuts need it); false when the
    // platform did not activate it.
    bool Mostra();

    // How Captura sizes the window before the picture: fitted to its contents, or as it stands
    // (a dialog that sets its own size).
    enum class Tamanho { Ajustado, Atual };
    // A picture of the form for a person to look at (xvfb-run with VK_CAPTURA=<folder>): the window
    // shown and made active, sized, its pending events run, saved as <folder>/<nome>.png (the
    // form's objectName when nome is empty). Without the variable nothing happens, so a test
    // calls it wherever the form is worth a look.
    void Captura(const QString& nome = {}, Tamanho tamanho = Tamanho::Ajustado);
    // The same for a picture the test composed itself (a window with its menu open).
    static void Captura(const QPixmap& imagem, const QString& nome);
    // The folder VK_CAPTURA names; empty when no pictures are asked for.
    static QString PastaCaptura();

    // The script of boxes (see DialogosFake): the next box says texto and the user answers
    // (DialogosFake::Enter(): the user presses Enter and the box's default button answers).
    void Responde(const QString& texto, Dialogos::Resposta resposta);
    // The next box is an input box asking texto; the user types entrada.
    void Informa(const QString& texto, const QString& entrada);
    // The texts of the boxes shown since the last look, in order; they are then forgotten.
    QStringList Mensagens();
    // The same with buttons, icon and title.
    QVector<DialogosFake::Caixa> Caixas();

    // Acts on the window named nome each time the program opens it (a chooser, a lookup, a modal
    // dialog that holds the test inside its own event loop): acao drives it through a fixture of
    // its own. A failure inside acao fails the test and closes the window, so nothing hangs.
    [[nodiscard]] static JanelaVigiada QuandoAbrir(ContextoTeste& ctx, const QString& nome,
                                                   std::function<void(TelaTeste&)> acao);

    // Chooses the file in a file dialog of the program and accepts it. (The dialog keeps the text of
    // its name box when that box has the focus, which it may have taken by the time the test acts.)
    static void EscolheArquivo(QFileDialog& dialogo, const QString& arquivo);

    // The objectNames nearest to nome inside the form, each with its class (for failure texts).
    QStringList NomesProximos(const QString& nome) const;

private:
    QObject* Procura(const QString& nome, const QMetaObject& classe, Local onde) const;
    QWidget& Alcancavel(const QString& nome, Local onde) const;
    QString NomeForm() const;
    [[noreturn]] void Falha(const QString& texto, Local onde) const;
    [[noreturn]] static void FalhaEm(const QString& texto, Local onde);
    // dynamic_cast, so a form class of a test's own (without Q_OBJECT) is found too.
    template <class T>
    static T& Converte(QWidget* w, const QString& form, Local onde)
    {
        if (T* t = dynamic_cast<T*>(w))
            return *t;
        FalhaEm(QStringLiteral("%1 é %2, não da classe pedida")
                    .arg(form, QString::fromLatin1(w->metaObject()->className())),
                onde);
    }

    QPointer<QWidget> m_form;
    QString m_nome;
    bool m_dono = false;
    ContextoTeste* m_ctx = nullptr;
};

// The watch set by TelaTeste::QuandoAbrir; it stops when it goes.
class JanelaVigiada {
public:
    JanelaVigiada(JanelaVigiada&&) noexcept;
    ~JanelaVigiada();
    // How many times the window opened and was acted on.
    int Aberturas() const;

private:
    friend class TelaTeste;
    struct Estado;
    explicit JanelaVigiada(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> m;
};

} // namespace testkit
