#pragma once
#include "core/base/Dialogos.h"

class QAbstractButton;
class QMessageBox;

// The real boxes, on Qt Widgets.
class DialogosQt : public Dialogos {
public:
    using Dialogos::MsgBox;
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) override;
    Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                          Resposta padrao) override;
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) override;
    std::optional<QString> InputBoxSenha(const QString& texto, const QString& titulo) override;
    std::optional<QString> EscolhePasta(const QString& titulo, const QString& inicial) override;

    // The buttons of a box as MsgBox builds it (those it lacks are null).
    struct BotoesCaixa {
        QAbstractButton* sim = nullptr;
        QAbstractButton* nao = nullptr;
        QAbstractButton* ok = nullptr;
        QAbstractButton* cancelar = nullptr;
    };
    // Fills caixa as MsgBoxPadrao shows it: text, icon, buttons and the one Enter presses.
    static BotoesCaixa Monta(QMessageBox& caixa, const QString& texto, Botoes botoes, Icone icone,
                             const QString& titulo, Resposta padrao);
    // The answer of a box that closed with clicado pressed (null: closed by Esc or the title bar).
    static Resposta RespostaDe(const BotoesCaixa& b, const QAbstractButton* clicado);
};
