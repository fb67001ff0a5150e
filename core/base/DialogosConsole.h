#pragma once
#include "core/base/Dialogos.h"

#include <cstdio>

// Boxes of a run with nobody at the screen (benchmarks, test set-up, a context that the program has
// not given its windowed boxes): the text goes to stderr and the answer is the negative one, so a
// failing case reports and goes on instead of waiting for a click.
class DialogosConsole : public Dialogos {
public:
    using Dialogos::MsgBox;
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone, const QString& titulo) override
    {
        Mostra(texto, titulo);
        return Negativa(botoes);
    }
    // A question that names its default gets it (nobody is there to press anything but Enter); one
    // left at its first button gets the negative answer as a plain box does.
    Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone, const QString& titulo,
                          Resposta padrao) override
    {
        Mostra(texto, titulo);
        const Resposta enter = BotaoPadrao(botoes, padrao);
        return enter == PrimeiroBotao(botoes) ? Negativa(botoes) : enter;
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString&) override
    {
        ++m_caixas;
        std::fprintf(stderr, "[%s] %s (cancelado)\n", qPrintable(titulo), qPrintable(texto));
        return std::nullopt;
    }
    // Boxes shown so far; a benchmark that sees this grow has failed.
    int Caixas() const { return m_caixas; }

private:
    void Mostra(const QString& texto, const QString& titulo)
    {
        ++m_caixas;
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
    }
    static Resposta Negativa(Botoes botoes)
    {
        switch (botoes) {
        case Botoes::OK: return Resposta::OK;
        case Botoes::OKCancelar:
        case Botoes::SimNaoCancelar: return Resposta::Cancelar;
        case Botoes::SimNao: return Resposta::Nao;
        }
        return Resposta::Cancelar;
    }

    int m_caixas = 0;
};
