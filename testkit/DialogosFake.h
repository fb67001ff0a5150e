#pragma once
#include "core/base/Dialogos.h"

#include <QStringList>
#include <QVector>
#include <deque>

namespace testkit {

// Records every box the program shows and answers from a script (OK / Yes by default).
class DialogosFake : public Dialogos {
public:
    struct Caixa {
        QString texto;
        Botoes botoes;
        Icone icone;
        QString titulo;
    };
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) override
    {
        caixas.append({texto, botoes, icone, titulo});
        if (!respostas.empty()) {
            const Resposta r = respostas.front();
            respostas.pop_front();
            return r;
        }
        return botoes == Botoes::OK || botoes == Botoes::OKCancelar ? Resposta::OK : Resposta::Sim;
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) override
    {
        caixas.append({texto, Botoes::OKCancelar, Icone::Nenhum, titulo});
        if (entradas.empty())
            return padrao;
        const QString r = entradas.front();
        entradas.pop_front();
        if (r == Cancelar())
            return std::nullopt;
        return r;
    }
    QStringList Textos() const
    {
        QStringList r;
        for (const auto& c : caixas)
            r << c.texto;
        return r;
    }
    void Limpa() { caixas.clear(); }

    QVector<Caixa> caixas;
    std::deque<Resposta> respostas;
    // Answers of the input boxes; Cancelar() stands for the user cancelling.
    std::deque<QString> entradas;
    static QString Cancelar() { return QStringLiteral("\x01cancelar"); }
};

} // namespace testkit
