#pragma once
#include "core/base/vbscript/ObjetoVB.h"
#include "core/base/vbscript/ValorVB.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class ContextoSistema;
class QObject;

// How a run ended: error 0 when it ran through; else VBScript's number, the Portuguese
// description, the source and the script line (counted from 1).
struct ResultadoVB {
    long Numero = 0;
    QString Descricao;
    QString Origem;
    int Linha = 0;
    ValorVB Valor; // the value of an evaluated expression
    bool Ok() const { return Numero == 0; }
};

// The VBScript interpreter of user scripts, template field scripts and formulas. Like the old
// script engine it keeps the named objects, the variables and the procedures of every text it ran
// until Reseta. Names are found without regard to case. Message and input boxes go through the
// context's dialog service, Date/Now through its clock.
// One interpreter runs on one thread at a time; Interrompe may be called from any thread.
class InterpretadorVB {
public:
    explicit InterpretadorVB(ContextoSistema* contexto = nullptr);
    ~InterpretadorVB();
    InterpretadorVB(const InterpretadorVB&) = delete;
    InterpretadorVB& operator=(const InterpretadorVB&) = delete;

    // Exposes an object under a name; with membrosGlobais its members (a screen's controls) are
    // also names of their own in the script. A name given twice refers to the last object.
    void AdicionaObjeto(const QString& nome, QObject* objeto, bool membrosGlobais = false);
    void AdicionaObjeto(const QString& nome, std::shared_ptr<ObjetoVB> objeto, bool membrosGlobais = false);
    // A global variable set from outside (and read back after the run).
    void DefineVariavel(const QString& nome, const ValorVB& valor);
    ValorVB Variavel(const QString& nome) const;

    // Host objects of classes that need a wrapper of their own (the data layer's objects): the
    // first adapter that answers a QObject wraps it, else the generic QObject wrapper does.
    using Adaptador = std::function<std::shared_ptr<ObjetoVB>(QObject*)>;
    void AdicionaAdaptador(Adaptador adaptador);
    ValorVB ValorDeObjeto(QObject* objeto);

    // Runs a text of statements (procedures it defines stay for later runs).
    ResultadoVB Executa(const QString& codigo);
    // Evaluates one expression over the variables and objects of the interpreter.
    ResultadoVB Avalia(const QString& expressao);

    // An expression compiled once and evaluated many times (the formulas of many rows).
    struct Expressao;
    std::shared_ptr<Expressao> Compila(const QString& expressao, ResultadoVB* erro = nullptr);
    ResultadoVB Avalia(Expressao& expressao);
    // The variable of that name (created when missing); valid until Reseta.
    ValorVB& Global(const QString& nome);

    // Forgets every object, variable and procedure.
    void Reseta();
    // Stops the running script with error 18 at its next statement or loop turn; any thread.
    void Interrompe();
    // Milliseconds a run may take before it is interrupted; -1 without limit.
    int TimeOut = -1;
    // GetLocale/SetLocale: the locale id scripts asked for (formats stay pt_BR).
    qint64 Localidade = 1046;
    // Machine stack a run may use before it gets error 28 (at most half the thread's stack).
    std::size_t LimitePilha = 4 * 1024 * 1024;

    ContextoSistema& Contexto() const;
    // The Err object's state.
    struct EstadoErro {
        long Numero = 0;
        QString Descricao;
        QString Origem;
        QString ArquivoAjuda;
        long ContextoAjuda = 0;
    };
    EstadoErro Err;
    // Rnd and Randomize, with the runtime's sequence.
    float Aleatorio(const ValorVB& argumento);
    void Semeia(double semente);
    // Default member of an object value (other values are returned as they are).
    ValorVB Simples(const ValorVB& valor);

    // For the running script (they throw ErroVB): Execute (global false: in the scope of the
    // running procedure) and ExecuteGlobal, Eval in the running scope, GetRef.
    void ExecutaTexto(const QString& codigo, bool global);
    ValorVB AvaliaTexto(const QString& expressao);
    ValorVB ReferenciaProcedimento(const QString& nome);

private:
    friend class InstanciaClasseVB;
    friend class ReferenciaProcVB;
    struct Impl;
    std::unique_ptr<Impl> d;
};
