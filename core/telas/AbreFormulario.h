#pragma once
#include <QString>

#include <functional>

class ContextoSistema;
class QWidget;

// Opens the form registered under nome, as a command button of another form does: modeless in the
// main window (an open one is brought forward), or, with Modal 1, waiting until it closes. A name
// nobody registered (its subsystem is not installed) is told with MensagemFormularioIndisponivel,
// a form the rights refuse is told by the rights; both return nullptr, and so does a modal form
// once it has closed.
QWidget* AbreFormularioRegistrado(const QString& nome, ContextoSistema& ctx, int Modal = 0);
// A new form of that name, modal, after prepara set its public members (the opener's arguments);
// told and refused as above.
void AbreFormularioModal(const QString& nome, ContextoSistema& ctx, const std::function<void(QWidget*)>& prepara);

// The open form of that name brought forward, else a new one from the form registry shown (in the
// main window's area when there is one), without a word when there is none; nullptr when none
// could be made (not registered, or refused by the rights, which said so).
QWidget* MostraFormularioRegistrado(const QString& nome, ContextoSistema& ctx);

// "A tela <nome> não está disponível nesta instalação."
QString MensagemFormularioIndisponivel(const QString& nome);
