#pragma once
#include <QString>
#include <functional>

class ClsCadastro;
class ContextoSistema;
class QWidget;

// The notes panel of a register (annotations with attachments of the shown record) belongs to
// a library above this one: it registers how the panel is made, and registers ask for it here.
// Until one is registered the register shows a line saying that notes are not available.
namespace PainelAnotacoes {

using Fabrica =
    std::function<QWidget*(QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave)>;

void Registra(ContextoSistema& ctx, Fabrica fabrica);
// The panel bound to the register's engine under the reference type and key column, named
// "CtrlAnotacao1".
QWidget* Cria(ContextoSistema& ctx, QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave);

} // namespace PainelAnotacoes
