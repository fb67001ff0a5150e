#pragma once
#include "core/base/Dialogos.h"

// The real boxes, on Qt Widgets.
class DialogosQt : public Dialogos {
public:
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) override;
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) override;
    std::optional<QString> InputBoxSenha(const QString& texto, const QString& titulo) override;
};
