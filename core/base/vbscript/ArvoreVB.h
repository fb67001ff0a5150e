#pragma once
#include "core/base/vbscript/ValorVB.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The syntax tree of a script, built by AnalisadorVB and walked by InterpretadorVB.
class InterpretadorVB;
struct ProcedimentoVB;
struct ClasseVB;
using FuncaoEmbutidaVB = ValorVB (*)(InterpretadorVB&, std::vector<ValorVB>&);
struct EmbutidaVB {
    FuncaoEmbutidaVB funcao;
    int minimo, maximo;
};

// What a name stands for, fixed when the script is compiled.
struct ResolucaoVB {
    // Campo: a variable of the class whose method runs; MembroClasse: one of its procedures
    // or properties, called on Me; Extra: a variable an Execute made inside a procedure.
    enum Tipo : quint8 {
        Pendente,
        Local,
        Global,
        Procedimento,
        ObjetoNomeado,
        Embutida,
        Constante,
        Dinamico,
        Campo,
        MembroClasse,
        Extra
    };
    Tipo tipo = Pendente;
    int indice = 0;
    ProcedimentoVB* procedimento = nullptr;
    const EmbutidaVB* embutida = nullptr;
    ClasseVB* classe = nullptr; // MembroClasse, and New
};

struct NoExprVB {
    enum Tipo : quint8 { Literal, Nome, Membro, Aplica, Unario, Binario, Parenteses, ComObjeto, Novo, Eu };
    Tipo tipo;
    quint8 op = 0; // Binario: OperacoesVB::Operador; Unario: '-' or 'n' (Not)
    // A comparison with a number or Boolean literal (1: on the left, 2: on the right): a text on
    // the other side is converted to the literal's type before comparing ("42" = 42 is True).
    quint8 ladoLiteral = 0;
    int linha = 0;
    int profundidade = 1;
    ValorVB literal;                             // Literal, and the value of a constant
    QString nome;                                // Nome, Membro, Novo (the class)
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
    bool publico = true;         // a variable of a class: Public (or Dim) or Private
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
    bool comCall = false; // Chama written with Call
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
    enum Tipo : quint8 { Sub, Function, PropertyGet, PropertyLet, PropertySet };
    QString nome, chave;
    bool funcao = false; // Function or Property Get: slot 0 is the result
    Tipo tipo = Sub;
    bool publico = true;
    bool padrao = false;        // Default member of its class
    ClasseVB* classe = nullptr; // the class a method belongs to
    int linha = 0;
    std::vector<ParametroVB> parametros;
    BlocoVB corpo;
    // Locals: 0 is the result of a Function, then the parameters, then the rest.
    QHash<QString, int> locais;
    int nLocais = 0;
    // Its Const values, known before it runs (usable above their line, in any branch).
    QHash<QString, ValorVB> constantes;
};

// A Class … End Class: its variables and its procedures and properties.
struct ClasseVB {
    QString nome, chave;
    int linha = 0;
    std::vector<DeclaracaoVB> campos;
    std::vector<std::unique_ptr<ProcedimentoVB>> metodos;
    // Filled when compiled: each member name with what answers it.
    struct Membro {
        int campo = -1;                    // a variable
        ProcedimentoVB* leitura = nullptr; // Sub, Function or Property Get
        ProcedimentoVB* let = nullptr;
        ProcedimentoVB* set = nullptr;
        bool publico = true;
    };
    QHash<QString, Membro> membros;
    QHash<QString, int> indiceCampo;
    ProcedimentoVB* padrao = nullptr;
    ProcedimentoVB* inicializa = nullptr;
    ProcedimentoVB* termina = nullptr;
};

// One compiled text: its procedures, classes and the statements at the top.
struct ProgramaVB {
    std::vector<std::unique_ptr<ClasseVB>> classes;
    std::vector<std::unique_ptr<ProcedimentoVB>> procedimentos;
    BlocoVB corpo;
    bool optionExplicit = false;
};
