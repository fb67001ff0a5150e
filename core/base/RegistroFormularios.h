#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class ContextoSistema;
class QWidget;

// The forms that the main window's menus, toolbar and commands open, by form name ("FrmCadCli").
// Each subsystem registers its own forms through an explicit list called at start-up; a name
// that nobody registered means its subsystem is not installed yet.
class RegistroFormularios {
public:
    // Builds a new instance of the form; the caller owns it.
    using Fabrica = std::function<QWidget*(ContextoSistema&)>;
    // Whether the form may be built for the context's user; refuses with its own message.
    using Guarda = std::function<bool(const QString& nome, ContextoSistema& ctx)>;

    void Registra(const QString& nome, Fabrica fabrica);
    bool Registrado(const QString& nome) const;
    // Every registered name, in alphabetical order.
    QStringList Nomes() const;
    // nullptr when the name is not registered or the guard refused the form (it said why).
    QWidget* Cria(const QString& nome, ContextoSistema& ctx) const;
    // Every way into a form comes through Cria, so the rights are checked here once.
    void DefineGuarda(Guarda guarda) { m_guarda = std::move(guarda); }

private:
    QHash<QString, Fabrica> m_formularios;
    Guarda m_guarda;
};
