#pragma once
#include <QString>
#include <memory>
#include <vector>

class ClsCampo;
class ContextoSistema;
class ObjetoVB;
class QObject;
class QWidget;

// One object a hook sees besides the usual ones, under its fixed name ("Col", "Item", "Printer").
struct ObjetoGancho {
    ObjetoGancho(QString Nome, QObject* Objeto) : nome(std::move(Nome)), qobjeto(Objeto) {}
    ObjetoGancho(QString Nome, std::shared_ptr<ObjetoVB> Objeto)
        : nome(std::move(Nome)), objeto(std::move(Objeto)), ehObjetoVB(true)
    {}
    QString nome;
    QObject* qobjeto = nullptr;
    std::shared_ptr<ObjetoVB> objeto; // may be empty: the name is then exposed as Nothing
    bool ehObjetoVB = false;
};
using ObjetosGancho = std::vector<ObjetoGancho>;

// What a user-script hook sees: the screen (under its name, its controls and members also global;
// it owns the script's dialogs), the main connection as "DadosADO", the function object as
// "Funcoes", the answer as "Resposta" and the caller's own objects. The hooks that never saw the
// function object or the connection (each hook's objects are fixed by its screen) turn them off.
struct GanchoScript {
    QWidget* tela = nullptr;
    ClsCampo* resposta = nullptr;
    ObjetosGancho extras;
    bool funcoes = true;
    bool banco = true;
};

struct ResultadoGancho {
    bool ok = true;         // ran without error, or there is no script; an error has shown its box
    bool recusou = false;   // the script left Resposta.Visivel set
    bool temScript = false; // the hook's source was not empty before or after the run
};

// Runs the stored script of a hook with what it sees; an id without a script does nothing. The
// caller presets its answer objects and reads them back after the call.
ResultadoGancho ExecutaGancho(ContextoSistema& ctx, qint32 ID_Script, const GanchoScript& gancho);
// The common case: the screen (or none), the connection, the functions and the caller's objects.
ResultadoGancho ExecutaGancho(ContextoSistema& ctx, QWidget* tela, qint32 ID_Script, ObjetosGancho extras = {});
