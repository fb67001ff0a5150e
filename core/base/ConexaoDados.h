#pragma once
#include <QDateTime>

// What the error report and the system log need of a data-access object: the open transaction to
// roll back and the server's clock. They sit below the data-access object, which implements it.
class ConexaoDados {
public:
    virtual bool Conectado() const = 0;
    virtual bool TransacaoAtiva() const = 0;
    virtual void RollBackTrans() = 0;
    virtual QDateTime DataHora() = 0;

protected:
    ~ConexaoDados() = default;
};
