#pragma once
#include "core/base/vbscript/InterpretadorVB.h"

#include <QString>
#include <memory>

class ContextoSistema;
class ObjetoVB;
class QObject;

// The JScript engine of user scripts (Linguagem other than 0), on QJSEngine. It reaches the same
// host objects as the VBScript interpreter, through the same bridges, and finds global names and
// members without regard to case, as the old script engine did. Like the interpreter it keeps the
// objects and the code it ran until Reseta.
class MotorJS {
public:
    explicit MotorJS(ContextoSistema* contexto = nullptr);
    ~MotorJS();
    MotorJS(const MotorJS&) = delete;
    MotorJS& operator=(const MotorJS&) = delete;

    void AdicionaObjeto(const QString& nome, QObject* objeto, bool membrosGlobais = false);
    void AdicionaObjeto(const QString& nome, std::shared_ptr<ObjetoVB> objeto, bool membrosGlobais = false);
    // Error numbers as the old engine gave them: 1002 syntax, 5009 undefined name, 18 interrupted,
    // else the number a host object raised or 5022 for an exception the script threw.
    ResultadoVB Executa(const QString& codigo);
    void Reseta();
    // Stops the running script; any thread.
    void Interrompe();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
