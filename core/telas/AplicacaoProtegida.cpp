#include "core/telas/AplicacaoProtegida.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

#include <QEvent>
#include <QMetaEnum>
#include <QWidget>
#include <cstdio>

AplicacaoProtegida::AplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

bool AplicacaoProtegida::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        const QString rotina = Rotina(receptor, evento);
        if (!m_ctx) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(rotina), ErroDeExcecao(erro).what());
            return false;
        }
        // The report's own failure must not end the program either.
        try {
            TrataErro(*m_ctx, erro, rotina, m_ctx->DBPrincipal);
        } catch (...) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(rotina), ErroDeExcecao(erro).what());
        }
        return false;
    }
}

QString AplicacaoProtegida::Rotina(const QObject* receptor, const QEvent* evento)
{
    QString nome;
    if (receptor) {
        nome = receptor->objectName().isEmpty() ? QString::fromLatin1(receptor->metaObject()->className())
                                                : receptor->objectName();
        if (const auto* w = qobject_cast<const QWidget*>(receptor); w && w->window() != w) {
            const QWidget* janela = w->window();
            nome = (janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className())
                                                   : janela->objectName())
                + QLatin1Char('.') + nome;
        }
    }
    if (evento) {
        const char* tipo = QMetaEnum::fromType<QEvent::Type>().valueToKey(evento->type());
        nome += QStringLiteral(" (%1)").arg(tipo ? QString::fromLatin1(tipo) : QString::number(evento->type()));
    }
    return nome;
}
