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
    // The plain box: Enter presses its first button.
    virtual Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) = 0;
    // The box whose default button, the one Enter presses, is padrao (a question that destroys
    // something says Não). A service without a keyboard may leave it to the plain box.
    virtual Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                                  Resposta padrao)
    {
        (void)padrao;
        return MsgBox(texto, botoes, icone, titulo);
    }
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo, Resposta padrao)
    {
        return MsgBoxPadrao(texto, botoes, icone, titulo, padrao);
    }
    // Empty optional when the user cancels.
    virtual std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& padrao) = 0;
    // An input box whose text box hides what is typed (a password).
    virtual std::optional<QString> InputBoxSenha(const QString& texto, const QString& titulo)
    {
        return InputBox(texto, titulo, QString());
    }
    // The folder picker, opened at `inicial`; empty optional when the user cancels (or where no
    // picker can be shown).
    virtual std::optional<QString> EscolhePasta(const QString& titulo, const QString& inicial)
    {
        Q_UNUSED(titulo);
        Q_UNUSED(inicial);
        return std::nullopt;
    }

    void Mensagem(const QString& texto, Icone icone, const QString& titulo)
    {
        MsgBox(texto, Botoes::OK, icone, titulo);
    }
    bool Pergunta(const QString& texto, const QString& titulo)
    {
        return MsgBox(texto, Botoes::SimNao, Icone::Pergunta, titulo) == Resposta::Sim;
    }
    // A question whose Enter answers padrao (Resposta::Nao where a Yes destroys or rewrites data).
    bool Pergunta(const QString& texto, const QString& titulo, Resposta padrao)
    {
        return MsgBoxPadrao(texto, Botoes::SimNao, Icone::Pergunta, titulo, padrao) == Resposta::Sim;
    }

    // The first button of a box, the one Enter presses when nothing else is said.
    static Resposta PrimeiroBotao(Botoes botoes)
    {
        return botoes == Botoes::OK || botoes == Botoes::OKCancelar ? Resposta::OK : Resposta::Sim;
    }
    // The button Enter presses: padrao when the box has it, else the first.
    static Resposta BotaoPadrao(Botoes botoes, Resposta padrao)
    {
        switch (botoes) {
        case Botoes::OK: return Resposta::OK;
        case Botoes::OKCancelar: return padrao == Resposta::Cancelar ? padrao : Resposta::OK;
        case Botoes::SimNao: return padrao == Resposta::Nao ? padrao : Resposta::Sim;
        case Botoes::SimNaoCancelar:
            return padrao == Resposta::Nao || padrao == Resposta::Cancelar ? padrao : Resposta::Sim;
        }
        return PrimeiroBotao(botoes);
    }
};
