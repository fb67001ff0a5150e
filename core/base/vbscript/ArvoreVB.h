#pragma once
#include "core/base/vbscript/ValorVB.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The syntax tree of a script, built by AnalisadorVB and walked by InterpretadorVB.
class InterpretadorVB;
struct ProcedimentoVB;
using FuncaoEmbutidaVB = ValorVB (*)(InterpretadorVB&, std::vector<ValorVB>&);
struct EmbutidaVB {
    FuncaoEmbutidaVB funcao;
    int minimo, maximo;
};

// What a name stands for, fixed when the script is compiled.
struct ResolucaoVB {
    enum Tipo : quint8 { Pendente, Local, Global, Procedimento, ObjetoNomeado, Embutida, Constante, Dinamico };
    Tipo tipo = Pendente;
    int indice = 0;
    ProcedimentoVB* procedimento = nullptr;
    const EmbutidaVB* embutida = nullptr;
};

struct NoExprVB {
    enum Tipo : quint8 { Literal, Nome, Membro, Aplica, Unario, Binario, Parenteses, ComObjeto };
    Tipo tipo;
    quint8 op = 0; // Binario: OperacoesVB::Operador; Unario: '-' or 'n' (Not)
    int linha = 0;
    int profundidade = 1;
    ValorVB literal;                             // Literal, and the value of a constant
    QString nome;                                // Nome, Membro
    QString chave;                               // lower-case name
    std::unique_ptr<NoExprVB> a, b;              // operands; Membro: the object (null inside With); Aplica: the callee
    std::vector<std::unique_ptr<NoExprVB>> args; // Aplica (a null entry is an omitted argument)
    ResolucaoVB res;                             // Nome
    explicit NoExprVB(Tipo t) : tipo(t) {}
};
using ExprVB = std::unique_ptr<NoExprVB>;

struct NoInstrVB;
using BlocoVB = std::vector<std::unique_ptr<NoInstrVB>>;

struct DeclaracaoVB {
    QString nome, chave;
    std::vector<ExprVB> limites; // Dim a(3, 4), ReDim a(n)
    bool matriz = false;         // Dim a() or a(…)
    ResolucaoVB res;
};

struct NoInstrVB {
    enum Tipo : quint8 {
        Atribui,
        AtribuiSet,
        Chama,
        Se,
        Seleciona,
        Para,
        ParaCada,
        Faca,
        Sai,
        Dim,
        ReDim,
        Const,
        Com,
        OnErrorResume,
        OnErrorGoto0,
        Erase,
        Randomize
    };
    // Which construct Exit leaves.
    enum Saida : quint8 { SaiFor, SaiDo, SaiProcedimento };
    Tipo tipo;
    int linha = 0;
    ExprVB alvo;       // target of an assignment, call, For/For Each variable, With object, Select value
    ExprVB expr;       // assigned value, Do condition, For Each collection, For start
    ExprVB fim, passo; // For
    BlocoVB corpo;
    struct Ramo {
        ExprVB condicao; // null: Else
        BlocoVB corpo;
    };
    std::vector<Ramo> ramos; // If
    struct ItemCaso {
        quint8 op = 0; // 0: equal, 't': From To, else an OperacoesVB comparison (Case Is < x)
        ExprVB de, ate;
    };
    struct Caso {
        std::vector<ItemCaso> itens; // empty: Case Else
        BlocoVB corpo;
    };
    std::vector<Caso> casos;
    std::vector<DeclaracaoVB> declaracoes; // Dim, ReDim, Const (limites[0] is the value), Erase
    bool preserve = false;
    // Do: condition before or after the body (none without expr), While or Until.
    bool condicaoAntes = true;
    bool ate = false;
    Saida saida = SaiFor;
    explicit NoInstrVB(Tipo t, int l) : tipo(t), linha(l) {}
};

struct ParametroVB {
    QString nome, chave;
    bool porValor = false;
};

struct ProcedimentoVB {
    QString nome, chave;
    bool funcao = false;
    int linha = 0;
    std::vector<ParametroVB> parametros;
    BlocoVB corpo;
    // Locals: 0 is the result of a Function, then the parameters, then the rest.
    QHash<QString, int> locais;
    int nLocais = 0;
};

// One compiled text: its procedures and the statements at the top.
struct ProgramaVB {
    std::vector<std::unique_ptr<ProcedimentoVB>> procedimentos;
    BlocoVB corpo;
    bool optionExplicit = false;
};
