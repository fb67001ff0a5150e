#pragma once
#include "core/base/Dialogos.h"

#include <QStringList>
#include <QVector>
#include <deque>
#include <optional>

#include <gtest/gtest.h>

namespace testkit {

// Records every box the program shows and answers it: from the script when the test wrote one
// (each box must then be the script's next, in order and with its text), else from the plain
// answer queues, else OK / Yes (or the box's default button when enterNasDemais is set).
// Enter() stands, wherever an answer is scripted, for the user pressing Enter: the box's default
// button answers.
class DialogosFake : public Dialogos {
public:
    struct Caixa {
        QString texto;
        Botoes botoes;
        Icone icone;
        QString titulo;
        Resposta padrao = Resposta::OK; // the button Enter presses
    };
    // A box the test expects next and what the user does in it.
    struct Passo {
        QString texto;
        std::optional<Resposta> resposta; // a message box
        std::optional<QString> entrada;   // an input box (Cancelar() cancels)
    };

    using Dialogos::MsgBox;
    // Every box comes through MsgBoxPadrao: a fake built on this one intercepts that.
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) final
    {
        return MsgBoxPadrao(texto, botoes, icone, titulo, PrimeiroBotao(botoes));
    }
    Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                          Resposta padrao) override
    {
        const Resposta enter = BotaoPadrao(botoes, padrao);
        caixas.append({texto, botoes, icone, titulo, enter});
        const auto tecla = [enter](Resposta r) { return r == Enter() ? enter : r; };
        if (const Passo* p = PassoDo(texto); p && p->resposta) {
            const Resposta r = *p->resposta;
            roteiro.pop_front();
            return tecla(r);
        }
        if (!respostas.empty()) {
            const Resposta r = respostas.front();
            respostas.pop_front();
            return tecla(r);
        }
        return enterNasDemais ? enter : PrimeiroBotao(botoes);
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) override
    {
        caixas.append({texto, Botoes::OKCancelar, Icone::Nenhum, titulo});
        QString r = padrao;
        if (const Passo* p = PassoDo(texto)) {
            r = p->entrada.value_or(padrao);
            roteiro.pop_front();
        } else if (!entradas.empty()) {
            r = entradas.front();
            entradas.pop_front();
        }
        if (r == Cancelar())
            return std::nullopt;
        return r;
    }
    // The folder picker: recorded as a box with its title, answered from `pastas` (none left:
    // the user cancels).
    std::optional<QString> EscolhePasta(const QString& titulo, const QString& inicial) override
    {
        caixas.append({titulo, Botoes::OKCancelar, Icone::Nenhum, titulo});
        pastasIniciais << inicial;
        if (pastas.empty())
            return std::nullopt;
        QString r = pastas.front();
        pastas.pop_front();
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

    // The script: the next box says texto and the user answers resposta.
    void Responde(const QString& texto, Resposta resposta) { roteiro.push_back({texto, resposta, std::nullopt}); }
    // The next box is an input box asking texto; the user types entrada.
    void Informa(const QString& texto, const QString& entrada) { roteiro.push_back({texto, std::nullopt, entrada}); }
    // Success when every scripted box came, in order, and no other box came while the script
    // waited; either way the script is emptied, so a fault is told once.
    ::testing::AssertionResult ConfereRoteiro()
    {
        QStringList falhas = foraDoRoteiro;
        for (const Passo& p : roteiro)
            falhas << QStringLiteral("esperada e não mostrada: \"%1\"").arg(p.texto);
        roteiro.clear();
        foraDoRoteiro.clear();
        if (falhas.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "Caixas fora do roteiro:\n  " << falhas.join(QStringLiteral("\n  ")).toStdString();
    }

    QVector<Caixa> caixas;
    std::deque<Resposta> respostas;
    // The user pressing Enter, as a scripted answer (Responde, respostas).
    static constexpr Resposta Enter() { return static_cast<Resposta>(13); }
    // The boxes neither scripted nor queued are answered by Enter instead of OK / Yes.
    bool enterNasDemais = false;
    // Answers of the input boxes; Cancelar() stands for the user cancelling.
    std::deque<QString> entradas;
    static QString Cancelar() { return QStringLiteral("\x01cancelar"); }
    // Answers of the folder picker, and the folder it opened at each time.
    std::deque<QString> pastas;
    QStringList pastasIniciais;
    std::deque<Passo> roteiro;
    // The boxes that came while the script expected another.
    QStringList foraDoRoteiro;

private:
    // The script's next step when it is this box; a box that is not is noted and left to the
    // plain answers, the step waiting for its own box.
    const Passo* PassoDo(const QString& texto)
    {
        if (roteiro.empty())
            return nullptr;
        if (roteiro.front().texto == texto)
            return &roteiro.front();
        foraDoRoteiro << QStringLiteral("mostrada \"%1\" quando se esperava \"%2\"").arg(texto, roteiro.front().texto);
        return nullptr;
    }
};

} // namespace testkit
