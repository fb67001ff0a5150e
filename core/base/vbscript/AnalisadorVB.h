#pragma once
#include "core/base/vbscript/ArvoreVB.h"
#include "core/base/vbscript/LexicoVB.h"
#include "core/base/vbscript/PilhaVB.h"

#include <QString>
#include <vector>

// Builds the syntax tree of a script or of one expression. Throws ErroVB (syntax numbers, or 28
// when the nesting is too deep) with the line of the fault.
class AnalisadorVB {
public:
    static ProgramaVB Programa(const QString& texto);
    static ExprVB Expressao(const QString& texto);

private:
    explicit AnalisadorVB(std::vector<TokenVB> tokens) : m_t(std::move(tokens)) {}

    const TokenVB& Atual() const { return m_t[m_i]; }
    const TokenVB& Proximo() const { return m_t[m_i + 1 < m_t.size() ? m_i + 1 : m_i]; }
    void Avanca()
    {
        if (m_i + 1 < m_t.size())
            ++m_i;
    }
    bool EhPalavra(const char* p) const;
    bool EhSimbolo(quint8 s) const { return Atual().tipo == TokenVB::Simbolo && Atual().simbolo == s; }
    bool FimDeInstrucao() const;
    void Espera(const char* palavra, long erro);
    void EsperaSimbolo(quint8 s, long erro);
    QString EsperaNome(QString* chave = nullptr);
    void EsperaFimInstrucao();
    void PulaFins();
    [[noreturn]] void Falha(long numero) const;

    void Bloco(BlocoVB& corpo, bool ramoDeSe = false);
    bool FimDeChamada() const;
    bool EhFimSe() const;
    bool EhTerminador() const;
    std::unique_ptr<NoInstrVB> Instrucao(bool linhaUnica);
    std::unique_ptr<NoInstrVB> AtribuiOuChama(bool set);
    std::unique_ptr<NoInstrVB> Se();
    std::unique_ptr<NoInstrVB> Seleciona();
    std::unique_ptr<NoInstrVB> Para();
    std::unique_ptr<NoInstrVB> Faca();
    std::unique_ptr<NoInstrVB> Declara(NoInstrVB::Tipo tipo);
    std::unique_ptr<ProcedimentoVB> Procedimento(ProcedimentoVB::Tipo tipo);
    std::unique_ptr<ClasseVB> Classe();

    ExprVB Expr();
    ExprVB Binario(int nivel);
    ExprVB Unario();
    ExprVB Potencia();
    ExprVB Posfixo(size_t* ultimoAbre = nullptr);
    ExprVB Sinal();
    ExprVB Primario();
    void Argumentos(std::vector<ExprVB>& args, quint8 fecha);
    ExprVB Novo(NoExprVB::Tipo tipo) const;
    ExprVB Junta(quint8 op, ExprVB a, ExprVB b) const;

    std::vector<TokenVB> m_t;
    size_t m_i = 0;
    PilhaVB m_pilha;
    ProgramaVB* m_programa = nullptr;
    bool m_emProcedimento = false;
    int m_profundidadeBloco = 0;
    int m_ramosDeSe = 0; // how many of those blocks are branches of a block If
};
