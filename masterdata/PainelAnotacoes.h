#pragma once
#include <QString>

class ClsCadastro;
class ContextoSistema;
class QWidget;

// The notes panel of a register (annotations with attachments of the shown record) belongs to
// a library above this one, which registers this service; registers ask for the panel here.
// Until one is registered the register shows a line saying that notes are not available.
class ServicoPainelAnotacoes {
public:
    virtual ~ServicoPainelAnotacoes() = default;
    static QString Funcao() { return QStringLiteral("O painel de anotações"); }
    // The panel bound to the register's engine under the reference type and key column, as a
    // child of pai.
    virtual QWidget* CriaPainel(QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave) = 0;
};

namespace PainelAnotacoes {

// The registered panel, or the line that says it is not available; named "CtrlAnotacao1".
QWidget* Cria(ContextoSistema& ctx, QWidget* pai, ClsCadastro& cadastro, int tipoReferencia, const QString& campoChave);

} // namespace PainelAnotacoes
