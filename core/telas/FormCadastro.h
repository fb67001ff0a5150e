#pragma once
#include <QString>

// What the shared form helpers need from a register form's record-form engine (its Cadastro):
// the record-form subsystem implements it on its forms.
class FormCadastro {
public:
    virtual ~FormCadastro() = default;
    // 0 while browsing; any other value while a record is being edited or added.
    virtual int ModoCadastro() const = 0;
    // Moves the engine to the record with this code (Cadastro.Codigo).
    virtual void DefineCodigoCadastro(const QString& codigo) = 0;
    // Starts a new record (Cadastro.Adiciona).
    virtual void AdicionaCadastro() = 0;
    // The foreign code a new record is created under (the form's CodigoFK).
    virtual void DefineCodigoFK(const QString& codigo) { (void)codigo; }
};
