#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class ContextoSistema;
class QWidget;

// The forms that the main window's menus, toolbar and commands open, by form name ("FrmCadCli").
// Each subsystem registers its own forms as one table in its registration (RegistraFormularios,
// below) called at start-up; a name that nobody registered means its subsystem is not installed
// yet.
class RegistroFormularios {
public:
    // Builds a new instance of the form; the caller owns it.
    using Fabrica = std::function<QWidget*(ContextoSistema&)>;
    // Whether the form may be built for the context's user; refuses with its own message.
    using Guarda = std::function<bool(const QString& nome, ContextoSistema& ctx)>;

    // One row of a subsystem's table: the name the menus, the toolbar and the other screens open
    // the form by, and how to build it (Novo<F> for a form built from the context).
    struct Linha {
        const char* nome;
        QWidget* (*cria)(ContextoSistema&);
    };
    template <class F>
    static QWidget* Novo(ContextoSistema& ctx)
    {
        return new F(ctx);
    }

    // One form by hand (a test's stand-in): it takes the name's place.
    void Registra(const QString& nome, Fabrica fabrica);
    // A subsystem's table. A name not registered yet is registered for the subsystem; one already
    // there is left as it is (the subsystem's registration run again, a test's stand-in), and when
    // another subsystem's table gave it, the name goes on the list of Repetidos.
    void RegistraTabela(const QString& subsistema, std::initializer_list<Linha> tabela);
    // "FrmX: commercial, sheets" for each name that two subsystems' tables gave, in alphabetical
    // order (the first one keeps it).
    QStringList Repetidos() const;
    // The subsystem whose table registered the form; empty for one registered by hand.
    QString Subsistema(const QString& nome) const;
    bool Registrado(const QString& nome) const;
    // Every registered name, in alphabetical order.
    QStringList Nomes() const;
    // nullptr when the name is not registered or the guard refused the form (it said why).
    QWidget* Cria(const QString& nome, ContextoSistema& ctx) const;
    // Every way into a form comes through Cria, so the rights are checked here once.
    void DefineGuarda(Guarda guarda) { m_guarda = std::move(guarda); }

private:
    QHash<QString, Fabrica> m_formularios;
    QHash<QString, QString> m_subsistemas;
    QHash<QString, QStringList> m_repetidos;
    Guarda m_guarda;
};

// A subsystem's one table of forms, in its Registro<Lib>.cpp; nothing when the context has no
// form registry:
//
//   RegistraFormularios(ctx, QStringLiteral("stock"), {
//       {"FrmMovEst", RegistroFormularios::Novo<FrmMovEst>},
//       {"FrmNFEItem", RegistroFormularios::Novo<FrmNFEItem>},
//   });
void RegistraFormularios(ContextoSistema& ctx, const QString& subsistema,
                         std::initializer_list<RegistroFormularios::Linha> tabela);
