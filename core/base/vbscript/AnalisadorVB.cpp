#include "core/base/vbscript/AnalisadorVB.h"

#include <algorithm>
#include <cstring>

namespace {
// Deeper trees are refused: walking and freeing them must stay well inside the stack.
constexpr int kProfundidadeMaxima = 1500;
} // namespace

ProgramaVB AnalisadorVB::Programa(const QString& texto)
{
    AnalisadorVB a(LexicoVB::Divide(texto));
    ProgramaVB p;
    a.m_programa = &p;
    a.PulaFins();
    // Option Explicit must come first.
    if (a.EhPalavra("option")) {
        a.Avanca();
        a.Espera("explicit", ErroVB::ErroSintaxe);
        p.optionExplicit = true;
        a.EsperaFimInstrucao();
    }
    a.Bloco(p.corpo);
    if (a.Atual().tipo != TokenVB::Fim)
        a.Falha(ErroVB::EsperadoInstrucao);
    return p;
}

ExprVB AnalisadorVB::Expressao(const QString& texto)
{
    AnalisadorVB a(LexicoVB::Divide(texto));
    a.PulaFins();
    if (a.Atual().tipo == TokenVB::Fim)
        a.Falha(ErroVB::EsperadoExpressao);
    ExprVB e = a.Expr();
    a.PulaFins();
    if (a.Atual().tipo != TokenVB::Fim)
        a.Falha(ErroVB::EsperadoFimInstrucao);
    return e;
}

bool AnalisadorVB::EhPalavra(const char* p) const
{
    return Atual().tipo == TokenVB::Nome && Atual().chave == QLatin1String(p);
}

bool AnalisadorVB::FimDeInstrucao() const
{
    return Atual().tipo == TokenVB::FimInstrucao || Atual().tipo == TokenVB::Fim;
}

void AnalisadorVB::Falha(long numero) const
{
    throw ErroVB(numero, QString(), Atual().linha);
}

void AnalisadorVB::Espera(const char* palavra, long erro)
{
    if (!EhPalavra(palavra))
        Falha(erro);
    Avanca();
}

void AnalisadorVB::EsperaSimbolo(quint8 s, long erro)
{
    if (!EhSimbolo(s))
        Falha(erro);
    Avanca();
}

QString AnalisadorVB::EsperaNome(QString* chave)
{
    if (Atual().tipo != TokenVB::Nome)
        Falha(ErroVB::EsperadoIdentificador);
    QString r = Atual().texto;
    if (chave)
        *chave = Atual().chave;
    Avanca();
    return r;
}

void AnalisadorVB::EsperaFimInstrucao()
{
    if (!FimDeInstrucao())
        Falha(ErroVB::EsperadoFimInstrucao);
}

void AnalisadorVB::PulaFins()
{
    while (Atual().tipo == TokenVB::FimInstrucao)
        Avanca();
}

ExprVB AnalisadorVB::Novo(NoExprVB::Tipo tipo) const
{
    auto e = std::make_unique<NoExprVB>(tipo);
    e->linha = Atual().linha;
    return e;
}

namespace {
// A number or Boolean written as such, with or without a sign.
bool EhLiteralNumerico(const NoExprVB* e)
{
    while (e && (e->tipo == NoExprVB::Parenteses || (e->tipo == NoExprVB::Unario && e->op == '-')))
        e = e->a.get();
    return e && e->tipo == NoExprVB::Literal && e->literal.EhNumerico() && !e->literal.EhEmpty()
        && e->literal.tipo() != ValorVB::Date;
}
} // namespace

ExprVB AnalisadorVB::Junta(quint8 op, ExprVB a, ExprVB b) const
{
    auto e = Novo(NoExprVB::Binario);
    e->op = op;
    if (op >= OperacoesVB::Igual && op <= OperacoesVB::MaiorIgual)
        e->ladoLiteral = EhLiteralNumerico(a.get()) ? 1 : EhLiteralNumerico(b.get()) ? 2 : 0;
    e->profundidade = std::max(a->profundidade, b ? b->profundidade : 0) + 1;
    if (e->profundidade > kProfundidadeMaxima)
        Falha(ErroVB::PilhaInsuficiente);
    e->a = std::move(a);
    e->b = std::move(b);
    return e;
}

// ---- Statements -----------------------------------------------------------------------------------

bool AnalisadorVB::EhTerminador() const
{
    if (Atual().tipo == TokenVB::Fim)
        return true;
    if (Atual().tipo != TokenVB::Nome)
        return false;
    static const char* const kTerminadores[] = {"end", "else", "elseif", "case", "loop", "next", "wend"};
    for (const char* t : kTerminadores)
        if (Atual().chave == QLatin1String(t))
            return true;
    return false;
}

// End If right after a statement, on its line ("Else x = 1 End If").
bool AnalisadorVB::EhFimSe() const
{
    return EhPalavra("end") && Proximo().tipo == TokenVB::Nome && Proximo().chave == QLatin1String("if");
}

// Where the arguments of a call without parentheses end.
bool AnalisadorVB::FimDeChamada() const
{
    return FimDeInstrucao() || EhPalavra("else") || EhFimSe();
}

void AnalisadorVB::Bloco(BlocoVB& corpo, bool ramoDeSe)
{
    m_pilha.Verifica();
    ++m_profundidadeBloco;
    if (ramoDeSe)
        ++m_ramosDeSe;
    struct Sai {
        int& p;
        int& ramos;
        bool se;
        ~Sai()
        {
            --p;
            if (se)
                --ramos;
        }
    } sai{m_profundidadeBloco, m_ramosDeSe, ramoDeSe};
    for (;;) {
        PulaFins();
        if (EhTerminador())
            return;
        corpo.push_back(Instrucao(false));
        if (!FimDeInstrucao() && !EhPalavra("else") && !(ramoDeSe && EhFimSe()))
            Falha(ErroVB::EsperadoFimInstrucao);
    }
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Instrucao(bool linhaUnica)
{
    m_pilha.Verifica();
    const int linha = Atual().linha;
    if (Atual().tipo != TokenVB::Nome) {
        if (EhSimbolo('.') || EhSimbolo('(')) // .Membro inside With; (obj)(x)
            return AtribuiOuChama(false);
        Falha(ErroVB::EsperadoInstrucao);
    }
    const QString& k = Atual().chave;
    if (k == QLatin1String("private") || k == QLatin1String("public")) {
        Avanca();
        if (EhPalavra("sub") || EhPalavra("function") || EhPalavra("const"))
            return Instrucao(linhaUnica);
        if (EhPalavra("default") || EhPalavra("property"))
            Falha(ErroVB::ForaDeClasse);
        return Declara(NoInstrVB::Dim);
    }
    if (k == QLatin1String("dim")) {
        Avanca();
        return Declara(NoInstrVB::Dim);
    }
    if (k == QLatin1String("redim")) {
        Avanca();
        return Declara(NoInstrVB::ReDim);
    }
    if (k == QLatin1String("const")) {
        Avanca();
        return Declara(NoInstrVB::Const);
    }
    if (k == QLatin1String("erase")) {
        Avanca();
        return Declara(NoInstrVB::Erase);
    }
    if (k == QLatin1String("set")) {
        Avanca();
        return AtribuiOuChama(true);
    }
    if (k == QLatin1String("let")) {
        Avanca();
        return AtribuiOuChama(false);
    }
    if (k == QLatin1String("call")) {
        Avanca();
        auto i = std::make_unique<NoInstrVB>(NoInstrVB::Chama, linha);
        i->alvo = Posfixo();
        i->comCall = true;
        return i;
    }
    if (k == QLatin1String("if"))
        return Se();
    if (k == QLatin1String("select"))
        return Seleciona();
    if (k == QLatin1String("for"))
        return Para();
    if (k == QLatin1String("do") || k == QLatin1String("while"))
        return Faca();
    if (k == QLatin1String("exit")) {
        Avanca();
        auto i = std::make_unique<NoInstrVB>(NoInstrVB::Sai, linha);
        if (EhPalavra("for"))
            i->saida = NoInstrVB::SaiFor;
        else if (EhPalavra("do"))
            i->saida = NoInstrVB::SaiDo;
        else if (EhPalavra("sub") || EhPalavra("function") || EhPalavra("property"))
            i->saida = NoInstrVB::SaiProcedimento;
        else
            Falha(ErroVB::ErroSintaxe);
        Avanca();
        return i;
    }
    if (k == QLatin1String("sub") || k == QLatin1String("function") || k == QLatin1String("class")) {
        // Procedures live at the top of the script, or inside If blocks there (defined whichever
        // branch runs); classes only at the top.
        const int fora = m_profundidadeBloco - (k == QLatin1String("class") ? 0 : m_ramosDeSe);
        if (!m_programa || linhaUnica || m_emProcedimento || fora > 1)
            Falha(ErroVB::ErroSintaxe);
        m_emProcedimento = true;
        if (k == QLatin1String("class"))
            m_programa->classes.push_back(Classe());
        else
            m_programa->procedimentos.push_back(
                Procedimento(k == QLatin1String("function") ? ProcedimentoVB::Function : ProcedimentoVB::Sub));
        m_emProcedimento = false;
        return std::make_unique<NoInstrVB>(NoInstrVB::Dim, linha); // nothing to run here
    }
    if (k == QLatin1String("stop")) { // a breakpoint: nothing without a debugger
        Avanca();
        return std::make_unique<NoInstrVB>(NoInstrVB::Dim, linha);
    }
    if (k == QLatin1String("with")) {
        Avanca();
        auto i = std::make_unique<NoInstrVB>(NoInstrVB::Com, linha);
        i->alvo = Expr();
        EsperaFimInstrucao();
        Bloco(i->corpo);
        Espera("end", ErroVB::EsperadoEnd);
        Espera("with", ErroVB::EsperadoWith);
        return i;
    }
    if (k == QLatin1String("on")) {
        Avanca();
        Espera("error", ErroVB::ErroSintaxe);
        if (EhPalavra("resume")) {
            Avanca();
            Espera("next", ErroVB::ErroSintaxe);
            return std::make_unique<NoInstrVB>(NoInstrVB::OnErrorResume, linha);
        }
        Espera("goto", ErroVB::ErroSintaxe);
        if (Atual().tipo != TokenVB::Numero || Atual().valor.inteiro() != 0)
            Falha(ErroVB::ErroSintaxe);
        Avanca();
        return std::make_unique<NoInstrVB>(NoInstrVB::OnErrorGoto0, linha);
    }
    if (k == QLatin1String("randomize")) {
        Avanca();
        auto i = std::make_unique<NoInstrVB>(NoInstrVB::Randomize, linha);
        if (!FimDeInstrucao() && !EhPalavra("else"))
            i->expr = Expr();
        return i;
    }
    if (k == QLatin1String("property"))
        Falha(ErroVB::ForaDeClasse);
    if (k == QLatin1String("option") || k == QLatin1String("goto") || k == QLatin1String("default"))
        Falha(ErroVB::ErroSintaxe);
    return AtribuiOuChama(false);
}

std::unique_ptr<NoInstrVB> AnalisadorVB::AtribuiOuChama(bool set)
{
    const int linha = Atual().linha;
    size_t abre = 0;
    ExprVB alvo = Posfixo(&abre);
    if (EhSimbolo('=')) {
        if (alvo->tipo != NoExprVB::Nome && alvo->tipo != NoExprVB::Membro && alvo->tipo != NoExprVB::Aplica)
            Falha(ErroVB::ErroSintaxe);
        Avanca();
        auto i = std::make_unique<NoInstrVB>(set ? NoInstrVB::AtribuiSet : NoInstrVB::Atribui, linha);
        i->alvo = std::move(alvo);
        i->expr = Expr();
        return i;
    }
    if (set)
        Falha(ErroVB::EsperadoIgual);
    auto i = std::make_unique<NoInstrVB>(NoInstrVB::Chama, linha);
    if (!FimDeChamada()) {
        // "Sub a, b" without parentheses. "Sub (a), b", "Sub (a) * 2, b", "F(10) + 5": the
        // parentheses only begin the first argument, which is read again from them.
        auto chamada = Novo(NoExprVB::Aplica);
        if (alvo->tipo == NoExprVB::Aplica && alvo->args.size() == 1 && alvo->args[0] && abre
            && (alvo->a->tipo == NoExprVB::Nome || alvo->a->tipo == NoExprVB::Membro)) {
            chamada->a = std::move(alvo->a);
            m_i = abre;
        } else if (alvo->tipo == NoExprVB::Nome || alvo->tipo == NoExprVB::Membro) {
            chamada->a = std::move(alvo);
        } else {
            Falha(ErroVB::EsperadoFimInstrucao);
        }
        Argumentos(chamada->args, 0);
        alvo = std::move(chamada);
    } else if (alvo->tipo == NoExprVB::Aplica && alvo->args.size() == 1 && alvo->args[0]
               && (alvo->a->tipo == NoExprVB::Nome || alvo->a->tipo == NoExprVB::Membro)) {
        // "Sub (x)" without Call: the parentheses belong to the argument, which goes by value.
        auto p = Novo(NoExprVB::Parenteses);
        p->profundidade = alvo->args[0]->profundidade + 1;
        p->a = std::move(alvo->args[0]);
        alvo->args[0] = std::move(p);
    }
    i->alvo = std::move(alvo);
    return i;
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Se()
{
    auto i = std::make_unique<NoInstrVB>(NoInstrVB::Se, Atual().linha);
    Avanca();
    NoInstrVB::Ramo ramo;
    ramo.condicao = Expr();
    Espera("then", ErroVB::EsperadoThen);
    if (Atual().tipo == TokenVB::FimInstrucao && Atual().simbolo == '\n') {
        Bloco(ramo.corpo, true);
        i->ramos.push_back(std::move(ramo));
        for (;;) {
            if (EhPalavra("elseif")) {
                Avanca();
                NoInstrVB::Ramo r;
                r.condicao = Expr();
                Espera("then", ErroVB::EsperadoThen);
                Bloco(r.corpo, true);
                i->ramos.push_back(std::move(r));
            } else if (EhPalavra("else")) {
                Avanca();
                NoInstrVB::Ramo r;
                Bloco(r.corpo, true);
                i->ramos.push_back(std::move(r));
                Espera("end", ErroVB::EsperadoEnd);
                Espera("if", ErroVB::EsperadoIf);
                return i;
            } else {
                Espera("end", ErroVB::EsperadoEnd);
                Espera("if", ErroVB::EsperadoIf);
                return i;
            }
        }
    }
    // On one line: statements separated by ":" up to the line end, then an optional Else part.
    auto linha = [&](BlocoVB& corpo) {
        for (;;) {
            while (Atual().tipo == TokenVB::FimInstrucao && Atual().simbolo == ':')
                Avanca();
            if (FimDeChamada())
                return;
            corpo.push_back(Instrucao(true));
            if (!FimDeChamada())
                Falha(ErroVB::EsperadoFimInstrucao);
        }
    };
    linha(ramo.corpo);
    i->ramos.push_back(std::move(ramo));
    if (EhPalavra("else")) {
        Avanca();
        NoInstrVB::Ramo r;
        linha(r.corpo);
        i->ramos.push_back(std::move(r));
    }
    if (EhFimSe()) {
        Avanca();
        Avanca();
    }
    return i;
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Seleciona()
{
    auto i = std::make_unique<NoInstrVB>(NoInstrVB::Seleciona, Atual().linha);
    Avanca();
    Espera("case", ErroVB::EsperadoCase);
    i->alvo = Expr();
    EsperaFimInstrucao();
    PulaFins();
    while (EhPalavra("case")) {
        Avanca();
        NoInstrVB::Caso caso;
        if (EhPalavra("else")) {
            Avanca();
        } else {
            for (;;) {
                NoInstrVB::ItemCaso item;
                if (EhPalavra("is")) {
                    Avanca();
                    if (Atual().tipo != TokenVB::Simbolo)
                        Falha(ErroVB::ErroSintaxe);
                    switch (Atual().simbolo) {
                    case '=': item.op = OperacoesVB::Igual; break;
                    case '<': item.op = OperacoesVB::Menor; break;
                    case '>': item.op = OperacoesVB::Maior; break;
                    case TokenVB::MenorIgual: item.op = OperacoesVB::MenorIgual; break;
                    case TokenVB::MaiorIgual: item.op = OperacoesVB::MaiorIgual; break;
                    case TokenVB::Diferente: item.op = OperacoesVB::Diferente; break;
                    default: Falha(ErroVB::ErroSintaxe);
                    }
                    Avanca();
                    item.de = Expr();
                } else {
                    item.de = Expr();
                    if (EhPalavra("to")) {
                        Avanca();
                        item.op = 't';
                        item.ate = Expr();
                    }
                }
                caso.itens.push_back(std::move(item));
                if (!EhSimbolo(','))
                    break;
                Avanca();
            }
        }
        Bloco(caso.corpo);
        i->casos.push_back(std::move(caso));
    }
    Espera("end", ErroVB::EsperadoEnd);
    Espera("select", ErroVB::EsperadoSelect);
    return i;
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Para()
{
    const int linha = Atual().linha;
    Avanca();
    std::unique_ptr<NoInstrVB> i;
    auto variavel = [&] {
        auto v = Novo(NoExprVB::Nome);
        v->nome = EsperaNome(&v->chave);
        return v;
    };
    if (EhPalavra("each")) {
        Avanca();
        i = std::make_unique<NoInstrVB>(NoInstrVB::ParaCada, linha);
        i->alvo = variavel();
        Espera("in", ErroVB::EsperadoIn);
        i->expr = Expr();
    } else {
        i = std::make_unique<NoInstrVB>(NoInstrVB::Para, linha);
        i->alvo = variavel();
        EsperaSimbolo('=', ErroVB::EsperadoIgual);
        i->expr = Expr();
        Espera("to", ErroVB::EsperadoTo);
        i->fim = Expr();
        if (EhPalavra("step")) {
            Avanca();
            i->passo = Expr();
        }
    }
    EsperaFimInstrucao();
    Bloco(i->corpo);
    Espera("next", ErroVB::EsperadoNext);
    if (Atual().tipo == TokenVB::Nome && !EhPalavra("else"))
        Avanca();
    return i;
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Faca()
{
    auto i = std::make_unique<NoInstrVB>(NoInstrVB::Faca, Atual().linha);
    if (EhPalavra("while")) { // While … Wend
        Avanca();
        i->expr = Expr();
        EsperaFimInstrucao();
        Bloco(i->corpo);
        Espera("wend", ErroVB::EsperadoWend);
        return i;
    }
    Avanca();
    if (EhPalavra("while") || EhPalavra("until")) {
        i->ate = EhPalavra("until");
        Avanca();
        i->expr = Expr();
    }
    EsperaFimInstrucao();
    Bloco(i->corpo);
    Espera("loop", ErroVB::EsperadoLoop);
    if (EhPalavra("while") || EhPalavra("until")) {
        if (i->expr)
            Falha(ErroVB::EsperadoFimInstrucao);
        i->ate = EhPalavra("until");
        i->condicaoAntes = false;
        Avanca();
        i->expr = Expr();
    }
    return i;
}

std::unique_ptr<NoInstrVB> AnalisadorVB::Declara(NoInstrVB::Tipo tipo)
{
    auto i = std::make_unique<NoInstrVB>(tipo, Atual().linha);
    if (tipo == NoInstrVB::ReDim && EhPalavra("preserve")) {
        Avanca();
        i->preserve = true;
    }
    for (;;) {
        DeclaracaoVB d;
        d.nome = EsperaNome(&d.chave);
        if (tipo == NoInstrVB::Const) {
            EsperaSimbolo('=', ErroVB::EsperadoIgual);
            d.limites.push_back(Expr());
        } else if (EhSimbolo('(') && tipo != NoInstrVB::Erase) {
            Avanca();
            d.matriz = true;
            if (!EhSimbolo(')')) {
                for (;;) {
                    d.limites.push_back(Expr());
                    if (!EhSimbolo(','))
                        break;
                    Avanca();
                }
            }
            EsperaSimbolo(')', ErroVB::EsperadoFechaParentese);
            if (d.limites.size() > 60)
                Falha(ErroVB::ErroSintaxe);
        }
        if (tipo == NoInstrVB::ReDim && d.limites.empty())
            Falha(ErroVB::EsperadoAbreParentese);
        i->declaracoes.push_back(std::move(d));
        if (!EhSimbolo(','))
            break;
        Avanca();
    }
    return i;
}

std::unique_ptr<ClasseVB> AnalisadorVB::Classe()
{
    auto c = std::make_unique<ClasseVB>();
    c->linha = Atual().linha;
    Avanca();
    c->nome = EsperaNome(&c->chave);
    EsperaFimInstrucao();
    for (;;) {
        PulaFins();
        if (EhPalavra("end"))
            break;
        bool publico = true, padrao = false, declara = false;
        if (EhPalavra("public") || EhPalavra("private")) {
            publico = EhPalavra("public");
            declara = true;
            Avanca();
            if (EhPalavra("default")) {
                if (!publico)
                    Falha(ErroVB::PadraoSemPublic);
                padrao = true;
                Avanca();
            }
        } else if (EhPalavra("default")) {
            Falha(ErroVB::PadraoSemPublic);
        } else if (EhPalavra("dim")) {
            declara = true;
        }
        ProcedimentoVB::Tipo tipo;
        if (EhPalavra("sub")) {
            tipo = ProcedimentoVB::Sub;
        } else if (EhPalavra("function")) {
            tipo = ProcedimentoVB::Function;
        } else if (EhPalavra("property")) {
            Avanca();
            if (EhPalavra("get"))
                tipo = ProcedimentoVB::PropertyGet;
            else if (EhPalavra("let"))
                tipo = ProcedimentoVB::PropertyLet;
            else if (EhPalavra("set"))
                tipo = ProcedimentoVB::PropertySet;
            else
                Falha(ErroVB::EsperadoLetSetGet);
        } else {
            // Variables of the class: Public a, b(3) / Private c / Dim d
            if (!declara || padrao)
                Falha(ErroVB::ErroSintaxe);
            if (EhPalavra("dim"))
                Avanca();
            auto d = Declara(NoInstrVB::Dim);
            for (auto& dcl : d->declaracoes) {
                dcl.publico = publico;
                c->campos.push_back(std::move(dcl));
            }
            EsperaFimInstrucao();
            continue;
        }
        if (padrao && (tipo == ProcedimentoVB::PropertyLet || tipo == ProcedimentoVB::PropertySet))
            Falha(ErroVB::PadraoSoEmGet);
        auto p = Procedimento(tipo);
        if ((tipo == ProcedimentoVB::PropertyLet || tipo == ProcedimentoVB::PropertySet) && p->parametros.empty())
            throw ErroVB(ErroVB::PropriedadeSemArgumento, QString(), p->linha);
        p->publico = publico;
        p->padrao = padrao;
        p->classe = c.get();
        c->metodos.push_back(std::move(p));
        EsperaFimInstrucao();
    }
    Espera("end", ErroVB::EsperadoEnd);
    Espera("class", ErroVB::EsperadoClass);
    return c;
}

std::unique_ptr<ProcedimentoVB> AnalisadorVB::Procedimento(ProcedimentoVB::Tipo tipo)
{
    auto p = std::make_unique<ProcedimentoVB>();
    p->tipo = tipo;
    const bool funcao = tipo == ProcedimentoVB::Function || tipo == ProcedimentoVB::PropertyGet;
    p->funcao = funcao;
    p->linha = Atual().linha;
    Avanca();
    p->nome = EsperaNome(&p->chave);
    if (EhSimbolo('(')) {
        Avanca();
        while (!EhSimbolo(')')) {
            ParametroVB par;
            if (EhPalavra("byval") || EhPalavra("byref")) {
                par.porValor = EhPalavra("byval");
                Avanca();
            }
            par.nome = EsperaNome(&par.chave);
            if (EhSimbolo('(')) {
                Avanca();
                EsperaSimbolo(')', ErroVB::EsperadoFechaParentese);
            }
            for (const auto& outro : p->parametros)
                if (outro.chave == par.chave)
                    Falha(ErroVB::NomeRedefinido);
            p->parametros.push_back(std::move(par));
            if (!EhSimbolo(','))
                break;
            Avanca();
        }
        EsperaSimbolo(')', ErroVB::EsperadoFechaParentese);
    }
    EsperaFimInstrucao();
    Bloco(p->corpo);
    Espera("end", ErroVB::EsperadoEnd);
    if (tipo == ProcedimentoVB::Function)
        Espera("function", ErroVB::EsperadoFunction);
    else if (tipo == ProcedimentoVB::Sub)
        Espera("sub", ErroVB::EsperadoSub);
    else
        Espera("property", ErroVB::EsperadoProperty);
    return p;
}

// ---- Expressions ----------------------------------------------------------------------------------

ExprVB AnalisadorVB::Expr()
{
    return Binario(0);
}

namespace {
// Binary operators from the loosest: Imp, Eqv, Xor, Or, And, (Not), comparisons, &, + -, Mod, \, * /.
enum Nivel {
    NImp,
    NEqv,
    NXor,
    NOr,
    NAnd,
    NNot,
    NComparacao,
    NConcatenacao,
    NAditivo,
    NMod,
    NDivInteira,
    NMultiplicativo,
    NUnario
};
} // namespace

ExprVB AnalisadorVB::Binario(int nivel)
{
    m_pilha.Verifica();
    if (nivel == NNot) {
        if (EhPalavra("not")) {
            Avanca();
            auto e = Novo(NoExprVB::Unario);
            e->op = 'n';
            e->a = Binario(NNot);
            e->profundidade = e->a->profundidade + 1;
            return e;
        }
        return Binario(NComparacao);
    }
    if (nivel == NUnario)
        return Unario();
    ExprVB a = Binario(nivel + 1);
    for (;;) {
        int op = -1;
        const TokenVB& t = Atual();
        if (t.tipo == TokenVB::Nome) {
            if (nivel == NImp && t.chave == QLatin1String("imp"))
                op = OperacoesVB::Implica;
            else if (nivel == NEqv && t.chave == QLatin1String("eqv"))
                op = OperacoesVB::Equivale;
            else if (nivel == NXor && t.chave == QLatin1String("xor"))
                op = OperacoesVB::OuExclusivo;
            else if (nivel == NOr && t.chave == QLatin1String("or"))
                op = OperacoesVB::Ou;
            else if (nivel == NAnd && t.chave == QLatin1String("and"))
                op = OperacoesVB::E;
            else if (nivel == NComparacao && t.chave == QLatin1String("is"))
                op = 'i';
            else if (nivel == NMod && t.chave == QLatin1String("mod"))
                op = OperacoesVB::Resto;
        } else if (t.tipo == TokenVB::Simbolo) {
            switch (nivel) {
            case NComparacao:
                switch (t.simbolo) {
                case '=': op = OperacoesVB::Igual; break;
                case '<': op = OperacoesVB::Menor; break;
                case '>': op = OperacoesVB::Maior; break;
                case TokenVB::MenorIgual: op = OperacoesVB::MenorIgual; break;
                case TokenVB::MaiorIgual: op = OperacoesVB::MaiorIgual; break;
                case TokenVB::Diferente: op = OperacoesVB::Diferente; break;
                }
                break;
            case NConcatenacao:
                if (t.simbolo == '&')
                    op = OperacoesVB::Concatenacao;
                break;
            case NAditivo:
                if (t.simbolo == '+')
                    op = OperacoesVB::Soma;
                else if (t.simbolo == '-')
                    op = OperacoesVB::Subtracao;
                break;
            case NDivInteira:
                if (t.simbolo == '\\')
                    op = OperacoesVB::DivisaoInteira;
                break;
            case NMultiplicativo:
                if (t.simbolo == '*')
                    op = OperacoesVB::Multiplicacao;
                else if (t.simbolo == '/')
                    op = OperacoesVB::Divisao;
                break;
            }
        }
        if (op < 0)
            return a;
        Avanca();
        // "a <> Not b": Not may begin the right side of a comparison.
        const int direita = nivel == NComparacao && op != 'i' && EhPalavra("not") ? NNot : nivel + 1;
        a = Junta(static_cast<quint8>(op), std::move(a), Binario(direita));
    }
}

ExprVB AnalisadorVB::Unario()
{
    return Potencia();
}

// ^ associates to the left and a sign binds tighter than it: -3 ^ 2 is 9, 2 ^ 3 ^ 2 is 64.
ExprVB AnalisadorVB::Potencia()
{
    ExprVB a = Sinal();
    while (EhSimbolo('^')) {
        Avanca();
        a = Junta(OperacoesVB::Potencia, std::move(a), Sinal());
    }
    return a;
}

ExprVB AnalisadorVB::Sinal()
{
    m_pilha.Verifica();
    if (!EhSimbolo('-') && !EhSimbolo('+'))
        return Posfixo();
    const bool menos = EhSimbolo('-');
    Avanca();
    ExprVB a = Sinal();
    if (!menos)
        return a;
    auto e = Novo(NoExprVB::Unario);
    e->op = '-';
    e->profundidade = a->profundidade + 1;
    if (e->profundidade > kProfundidadeMaxima)
        Falha(ErroVB::PilhaInsuficiente);
    e->a = std::move(a);
    return e;
}

ExprVB AnalisadorVB::Posfixo(size_t* ultimoAbre)
{
    m_pilha.Verifica();
    ExprVB e = Primario();
    for (;;) {
        if (EhSimbolo('.') && !Atual().espacoAntes) {
            Avanca();
            auto m = Novo(NoExprVB::Membro);
            m->nome = EsperaNome(&m->chave);
            m->profundidade = e->profundidade + 1;
            m->a = std::move(e);
            e = std::move(m);
        } else if (EhSimbolo('(') && e->tipo != NoExprVB::Literal) {
            if (ultimoAbre)
                *ultimoAbre = m_i;
            Avanca();
            auto c = Novo(NoExprVB::Aplica);
            Argumentos(c->args, ')');
            EsperaSimbolo(')', ErroVB::EsperadoFechaParentese);
            int p = e->profundidade;
            for (const auto& x : c->args)
                if (x)
                    p = std::max(p, x->profundidade);
            c->profundidade = p + 1;
            c->a = std::move(e);
            e = std::move(c);
        } else {
            break;
        }
        if (e->profundidade > kProfundidadeMaxima)
            Falha(ErroVB::PilhaInsuficiente);
    }
    return e;
}

void AnalisadorVB::Argumentos(std::vector<ExprVB>& args, quint8 fecha)
{
    auto fim = [&] { return fecha ? EhSimbolo(fecha) : FimDeChamada(); };
    if (fim())
        return;
    for (;;) {
        if (EhSimbolo(','))
            args.push_back(nullptr);
        else
            args.push_back(Expr());
        if (!EhSimbolo(',')) {
            if (!fim())
                Falha(fecha ? ErroVB::EsperadoFechaParentese : ErroVB::EsperadoFimInstrucao);
            return;
        }
        Avanca();
        if (fim()) { // "f(a, )": a last omitted argument
            args.push_back(nullptr);
            return;
        }
    }
}

ExprVB AnalisadorVB::Primario()
{
    m_pilha.Verifica();
    const TokenVB& t = Atual();
    switch (t.tipo) {
    case TokenVB::Numero:
    case TokenVB::Data: {
        auto e = Novo(NoExprVB::Literal);
        e->literal = t.valor;
        Avanca();
        return e;
    }
    case TokenVB::Texto: {
        auto e = Novo(NoExprVB::Literal);
        e->literal = ValorVB::Texto(t.texto);
        Avanca();
        return e;
    }
    case TokenVB::Nome: {
        const QString& k = t.chave;
        auto literal = [&](ValorVB v) {
            auto e = Novo(NoExprVB::Literal);
            e->literal = std::move(v);
            Avanca();
            return e;
        };
        if (k == QLatin1String("true"))
            return literal(ValorVB::Logico(true));
        if (k == QLatin1String("false"))
            return literal(ValorVB::Logico(false));
        if (k == QLatin1String("empty"))
            return literal(ValorVB());
        if (k == QLatin1String("null"))
            return literal(ValorVB::Nulo());
        if (k == QLatin1String("nothing"))
            return literal(ValorVB::Nada());
        if (k == QLatin1String("me")) {
            auto e = Novo(NoExprVB::Eu);
            Avanca();
            return e;
        }
        if (k == QLatin1String("new")) {
            Avanca();
            auto e = Novo(NoExprVB::Novo);
            e->nome = EsperaNome(&e->chave);
            return e;
        }
        static const char* const kReservadas[] = {
            "and", "or",       "not",  "xor",  "eqv",  "imp",    "mod",  "is",   "then",  "else",  "elseif",
            "end", "if",       "to",   "step", "next", "loop",   "wend", "dim",  "redim", "set",   "call",
            "sub", "function", "each", "in",   "with", "select", "case", "exit", "const", "class", "property"};
        for (const char* r : kReservadas)
            if (k == QLatin1String(r))
                Falha(ErroVB::EsperadoExpressao);
        auto e = Novo(NoExprVB::Nome);
        e->nome = t.texto;
        e->chave = t.chave;
        Avanca();
        return e;
    }
    case TokenVB::Simbolo:
        if (t.simbolo == '(') {
            Avanca();
            auto e = Novo(NoExprVB::Parenteses);
            e->a = Expr();
            e->profundidade = e->a->profundidade + 1;
            EsperaSimbolo(')', ErroVB::EsperadoFechaParentese);
            return e;
        }
        if (t.simbolo == '.') { // .Membro inside With
            Avanca();
            auto e = Novo(NoExprVB::Membro);
            e->nome = EsperaNome(&e->chave);
            return e;
        }
        break;
    default: break;
    }
    Falha(ErroVB::EsperadoExpressao);
}
