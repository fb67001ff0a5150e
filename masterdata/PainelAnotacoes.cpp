#include "masterdata/PainelAnotacoes.h"

#include "core/base/ContextoSistema.h"

#include <QLabel>
#include <memory>

namespace PainelAnotacoes {

namespace {
const QString kChave = QStringLiteral("masterdata.PainelAnotacoes");
}

void Registra(ContextoSistema& ctx, Fabrica fabrica)
{
    ctx.EstadoBibliotecas.insert(kChave, std::make_shared<Fabrica>(std::move(fabrica)));
}

QWidget* Cria(ContextoSistema& ctx, QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave)
{
    QWidget* painel = nullptr;
    if (auto f = std::static_pointer_cast<Fabrica>(ctx.EstadoBibliotecas.value(kChave)); f && *f)
        painel = (*f)(pai, cadastro, tipoReferencia, campoChave);
    if (!painel)
        painel = new QLabel(QStringLiteral("Anotações: função não disponível nesta instalação."), pai);
    painel->setObjectName(QStringLiteral("CtrlAnotacao1"));
    return painel;
}

} // namespace PainelAnotacoes
