#pragma once
#include "core/base/Dialogos.h"

#include <cstdio>

// Boxes of a run with nobody at the screen (benchmarks, test set-up, a context that the program has
// not given its windowed boxes): the text goes to stderr and the answer is the negative one, so a
// failing case reports and goes on instead of waiting for a click.
class DialogosConsole : public Dialogos {
public:
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone, const QString& titulo) override
    {
        ++m_caixas;
        std::fprintf(stderr, "[%s] %s\n", qPrintable(titulo), qPrintable(texto));
        switch (botoes) {
        case Botoes::OK: return Resposta::OK;
        case Botoes::OKCancelar:
        case Botoes::SimNaoCancelar: return Resposta::Cancelar;
        case Botoes::SimNao: return Resposta::Nao;
        }
        return Resposta::Cancelar;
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
    int m_caixas = 0;
};
