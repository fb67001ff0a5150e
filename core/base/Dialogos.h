#pragma once
#include <QString>
#include <optional>

// Every message box, question and input box of the program goes through this service,
// so tests can put a fake in its place that records the texts and answers from a script.
class Dialogos {
public:
    enum class Icone { Nenhum, Critico, Pergunta, Exclamacao, Informacao };
    enum class Botoes { OK, OKCancelar, SimNao, SimNaoCancelar };
    enum class Resposta { OK = 1, Cancelar = 2, Sim = 6, Nao = 7 };

    virtual ~Dialogos() = default;
    virtual Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) = 0;
    // Empty optional when the user cancels.
    virtual std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) = 0;
    // An input box whose text box hides what is typed (a password).
    virtual std::optional<QString> InputBoxSenha(const QString& texto, const QString& titulo)
    {
        return InputBox(texto, titulo, QString());
    }

    void Mensagem(const QString& texto, Icone icone, const QString& titulo)
    {
        MsgBox(texto, Botoes::OK, icone, titulo);
    }
    bool Pergunta(const QString& texto, const QString& titulo)
    {
        return MsgBox(texto, Botoes::SimNao, Icone::Pergunta, titulo) == Resposta::Sim;
    }
};
