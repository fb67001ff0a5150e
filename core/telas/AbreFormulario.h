#pragma once
#include "core/base/ContextoSistema.h"

#include <QString>

#include <functional>

class QWidget;

// The one way one screen opens another. A form is opened by its registered name, through the
// form registry, whose guard checks the group's right on it (DireitosFormularios: the form's own
// menu right, or the register's it works for); a name nobody registered (its subsystem is not
// installed) is told with MensagemFormularioIndisponivel, a form the rights refuse is told by the
// rights, and both open nothing.
//
// Modeless (Modal 0): the open form of that name is brought forward, else a new one is shown (in
// the main window's area when there is one); entrega then hands it its arguments. Modal 1: a new
// form, entrega before it is shown, waiting until it closes (nullptr then).
QWidget* AbreFormulario(const QString& nome, ContextoSistema& ctx, int Modal = 0,
                        const std::function<void(QWidget&)>& entrega = {});

// The same for a form of the opener's own library: its arguments handed as to the class it is.
template <class Form>
QWidget* AbreFormularioComo(const QString& nome, ContextoSistema& ctx, int Modal,
                            const std::function<void(Form&)>& recebe)
{
    return AbreFormulario(nome, ctx, Modal, [&recebe](QWidget& w) {
        if (auto* f = dynamic_cast<Form*>(&w))
            recebe(*f);
    });
}

// A new form of that name, not shown (a script loads it and shows it itself), closed with its
// window: told and refused as AbreFormulario; nullptr then.
QWidget* CriaFormulario(const QString& nome, ContextoSistema& ctx);

// Whether a form of that name is registered (its menu item or command is available); says nothing.
bool FormularioDisponivel(const QString& nome, const ContextoSistema& ctx);

// A screen that another library opens with arguments publishes them as a contract: a struct of its
// arguments with a static Funcao() that names what the screen does for the user. The opener's
// level declares TelaContratada<Argumentos> on its Interfaces list; the screen's library
// implements it (which registered form takes them and how: RegistraTela) and registers it at
// start-up; the opener calls AbreTela(ctx, Argumentos{…}). No names of members or boxes pass
// between the two libraries. Without the screen's library the opener's call says
// "<Funcao()> não está disponível nesta instalação."
template <class Argumentos>
class TelaContratada {
public:
    virtual ~TelaContratada() = default;
    static QString Funcao() { return Argumentos::Funcao(); }
    // The registered form that takes these arguments.
    virtual QString Formulario(ContextoSistema& ctx, const Argumentos& a) const = 0;
    // Hands them to the form AbreFormulario opened (a new modal one before it is shown).
    virtual void Entrega(QWidget& form, const Argumentos& a) const = 0;
};

// What AbreTela says when nothing implements the contract.
template <class Argumentos>
QString MensagemTelaIndisponivel()
{
    return RegistroServicos::MensagemIndisponivel(Argumentos::Funcao());
}

// The opening by contract: the screen's form opened as AbreFormulario does, with its arguments.
template <class Argumentos>
QWidget* AbreTela(ContextoSistema& ctx, const Argumentos& a, int Modal = 0)
{
    const auto* tela = ctx.ServicoOuAviso<TelaContratada<Argumentos>>();
    if (!tela)
        return nullptr;
    return AbreFormulario(tela->Formulario(ctx, a), ctx, Modal, [&](QWidget& f) { tela->Entrega(f, a); });
}

// The screen's library's side: Form (the class the registry builds under nome, or one of them when
// escolhe picks the name by the installation) takes the arguments through recebe.
template <class Argumentos, class Form>
class TelaContratadaPor final : public TelaContratada<Argumentos> {
public:
    using Recebe = std::function<void(Form&, const Argumentos&)>;
    using Escolhe = std::function<QString(ContextoSistema&, const Argumentos&)>;
    TelaContratadaPor(Escolhe escolhe, Recebe recebe) : m_escolhe(std::move(escolhe)), m_recebe(std::move(recebe)) {}
    QString Formulario(ContextoSistema& ctx, const Argumentos& a) const override { return m_escolhe(ctx, a); }
    void Entrega(QWidget& form, const Argumentos& a) const override
    {
        if (auto* f = dynamic_cast<Form*>(&form))
            m_recebe(*f, a);
    }

private:
    Escolhe m_escolhe;
    Recebe m_recebe;
};

template <class Argumentos, class Form>
void RegistraTela(ContextoSistema& ctx, const QString& nome, typename TelaContratadaPor<Argumentos, Form>::Recebe recebe)
{
    ctx.Servicos().Registra<TelaContratada<Argumentos>>(std::make_shared<TelaContratadaPor<Argumentos, Form>>(
        [nome](ContextoSistema&, const Argumentos&) { return nome; }, std::move(recebe)));
}

// As above, for a screen whose form is chosen when it opens (two versions of one screen).
template <class Argumentos, class Form>
void RegistraTela(ContextoSistema& ctx, typename TelaContratadaPor<Argumentos, Form>::Escolhe escolhe,
                  typename TelaContratadaPor<Argumentos, Form>::Recebe recebe)
{
    ctx.Servicos().Registra<TelaContratada<Argumentos>>(
        std::make_shared<TelaContratadaPor<Argumentos, Form>>(std::move(escolhe), std::move(recebe)));
}

// The older names of AbreFormulario, kept for the callers that pass no arguments.
// Opens the form registered under nome, modeless or, with Modal 1, waiting until it closes.
QWidget* AbreFormularioRegistrado(const QString& nome, ContextoSistema& ctx, int Modal = 0);
// The open form of that name brought forward, else a new one shown, without a word when none is
// registered; nullptr when none could be made (not registered, or refused by the rights, which said so).
QWidget* MostraFormularioRegistrado(const QString& nome, ContextoSistema& ctx);

// "A tela <nome> não está disponível nesta instalação."
QString MensagemFormularioIndisponivel(const QString& nome);
