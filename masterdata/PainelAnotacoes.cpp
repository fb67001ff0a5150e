#include "masterdata/PainelAnotacoes.h"

#include "core/base/ContextoSistema.h"

#include <QLabel>

namespace PainelAnotacoes {

QWidget* Cria(ContextoSistema& ctx, QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave)
{
    QWidget* painel = nullptr;
    if (auto* servico = ctx.Servicos().Procura<ServicoPainelAnotacoes>())
        painel = servico->CriaPainel(pai, cadastro, tipoReferencia, campoChave);
    if (!painel)
        painel = new QLabel(RegistroServicos::MensagemIndisponivel(ServicoPainelAnotacoes::Funcao()), pai);
    painel->setObjectName(QStringLiteral("CtrlAnotacao1"));
    return painel;
}

} // namespace PainelAnotacoes
