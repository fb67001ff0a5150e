#pragma once
#include "core/base/ContextoSistema.h"
#include "core/base/Progresso.h"
#include "testkit/DialogosFake.h"
#include "testkit/ImpressaoQt.h"
#include "testkit/RelogioFake.h"

#include <QTemporaryDir>

namespace testkit {

// A process context for one test: a temporary program folder, the dialog fake, a fixed clock
// and a progress text; current while it lives. When it goes, the test fails if the fake's script
// of boxes was not followed.
class ContextoTeste {
public:
    ContextoTeste()
    {
        ctx.PastaApp = pasta.path();
        ctx.dialogos = &dialogos;
        ctx.relogio = &relogio;
        ctx.progresso = &progresso;
        anterior = &ContextoSistema::Atual();
        ContextoSistema::Define(&ctx);
    }
    ~ContextoTeste();
    ContextoTeste(const ContextoTeste&) = delete;
    ContextoTeste& operator=(const ContextoTeste&) = delete;

    // Text of a file under the program folder ("Util/Erro.txt"); empty when missing.
    QString Arquivo(const QString& relativo) const;

    QTemporaryDir pasta;
    ContextoSistema ctx;
    DialogosFake dialogos;
    RelogioFake relogio;
    ProgressoMemoria progresso;

private:
    ContextoSistema* anterior = nullptr;
};

} // namespace testkit
