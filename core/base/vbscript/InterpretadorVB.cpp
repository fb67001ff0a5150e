#include "core/base/vbscript/InterpretadorVB.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/vbscript/AnalisadorVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/ExpressaoRegularVB.h"
#include "core/base/vbscript/FuncoesVB.h"
#include "core/base/vbscript/ObjetoQtVB.h"
#include "core/base/vbscript/PilhaVB.h"

#include <QHash>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <new>
#include <pthread.h>

struct DadosInstanciaVB;

namespace {

enum class Estado { Normal, SaiFor, SaiDo, SaiProcedimento };

// The machine stack a run may take: what was asked, but never more than half the stack of the
// thread it runs on (a worker thread may have a small one).
std::size_t LimiteDaPilha(std::size_t pedido)
{
    static thread_local const std::size_t metade = [] {
        std::size_t tamanho = 0;
        pthread_attr_t atributos;
        if (pthread_getattr_np(pthread_self(), &atributos) == 0) {
            pthread_attr_getstacksize(&atributos, &tamanho);
            pthread_attr_destroy(&atributos);
        }
        return tamanho ? tamanho / 2 : std::size_t(512 * 1024);
    }();
    return std::min(pedido, metade);
}

// Nested procedure calls a run may make before it gets error 28 (the machine stack has a guard of
// its own).
constexpr int kChamadasMaximas = 20000;

// Variables an Execute creates inside a procedure: local to that call.
struct ExtrasQuadro {
    std::deque<ValorVB> valores;
    QHash<QString, int> indice;
};

// A procedure call: its locals, the parameters passed by reference pointing at the caller's.
struct Quadro {
    ProcedimentoVB* proc = nullptr;
    std::vector<ValorVB> valores;
    std::vector<ValorVB*> slots;
    std::vector<std::shared_ptr<MatrizVB>> seguras; // arrays whose elements were passed ByRef
    bool resumeNext = false;
    std::shared_ptr<ObjetoVB> eu;          // Me, in a method of a class
    DadosInstanciaVB* instancia = nullptr; // its variables
    std::unique_ptr<ExtrasQuadro> extras;
};

struct ObjetoNomeado {
    QString nome;
    std::shared_ptr<ObjetoVB> objeto;
    bool global = false;
};

// The Err object.
class ObjetoErr : public ObjetoVB {
public:
    QString NomeTipo() const override { return QStringLiteral("ErrObject"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        const QString n = nome.toLower();
        if (n.isEmpty() || n == QLatin1String("number"))
            return ValorVB::Longo(vb.Err.Numero);
        if (n == QLatin1String("description"))
            return ValorVB::Texto(vb.Err.Descricao);
        if (n == QLatin1String("source"))
            return ValorVB::Texto(vb.Err.Origem);
        if (n == QLatin1String("helpfile"))
            return ValorVB::Texto(vb.Err.ArquivoAjuda);
        if (n == QLatin1String("helpcontext"))
            return ValorVB::Longo(vb.Err.ContextoAjuda);
        if (n == QLatin1String("clear")) {
            vb.Err = {};
            return ValorVB();
        }
        if (n == QLatin1String("raise")) {
            if (args.empty() || args.size() > 5)
                throw ErroVB(ErroVB::NumeroArgumentos);
            const long numero = ErroVB::DeHResult(static_cast<long>(vb.Simples(args[0]).ParaLong()));
            if (numero == 0)
                throw ErroVB(ErroVB::ChamadaInvalida);
            ErroVB e(numero, args.size() > 2 && !args[2].EhOmitido() ? vb.Simples(args[2]).TextoOuVazio() : QString());
            if (args.size() > 1 && !args[1].EhOmitido())
                e.origem = vb.Simples(args[1]).TextoOuVazio();
            if (args.size() > 3 && !args[3].EhOmitido())
                e.arquivoAjuda = vb.Simples(args[3]).TextoOuVazio();
            if (args.size() > 4 && !args[4].EhOmitido())
                e.contextoAjuda = static_cast<long>(vb.Simples(args[4]).ParaLong());
            throw e;
        }
        throw ErroVB(ErroVB::MembroInexistente);
    }
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>&, const ValorVB& valor) override
    {
        const QString n = nome.toLower();
        if (n.isEmpty() || n == QLatin1String("number"))
            vb.Err.Numero = static_cast<long>(valor.ParaLong());
        else if (n == QLatin1String("description"))
            vb.Err.Descricao = valor.TextoOuVazio();
        else if (n == QLatin1String("source"))
            vb.Err.Origem = valor.TextoOuVazio();
        else if (n == QLatin1String("helpfile"))
            vb.Err.ArquivoAjuda = valor.TextoOuVazio();
        else if (n == QLatin1String("helpcontext"))
            vb.Err.ContextoAjuda = static_cast<long>(valor.ParaLong());
        else
            throw ErroVB(ErroVB::MembroInexistente);
    }
};

// Keeps a value on a stack for the duration of a scope (With).
struct Empilha {
    std::vector<ValorVB>& pilha;
    Empilha(std::vector<ValorVB>& p, ValorVB v) : pilha(p) { pilha.push_back(std::move(v)); }
    ~Empilha() { pilha.pop_back(); }
};

} // namespace

// An instance of a script class. The variables live apart from the object the script holds, so
// that Class_Terminate can run on them after the last reference went.
struct DadosInstanciaVB {
    ClasseVB* classe = nullptr; // valid while geracao is the interpreter's
    QString nome;               // TypeName, also after a Reseta
    std::vector<ValorVB> campos;
    quint64 geracao = 0;
};

// Shared by the interpreter and the instances of its classes. An instance let go queues its
// terminate here; the interpreter runs it at the next statement, never inside a destructor.
// Instances that outlive a Reseta (or the interpreter) find another generation and do nothing.
struct FilaTerminoVB {
    quint64 geracao = 0;
    std::vector<std::shared_ptr<DadosInstanciaVB>> pendentes;
};

class InstanciaClasseVB : public ObjetoVB {
public:
    InstanciaClasseVB(std::shared_ptr<DadosInstanciaVB> dados, std::shared_ptr<FilaTerminoVB> fila, bool terminando)
        : dados(std::move(dados)), fila(std::move(fila)), terminando(terminando)
    {}
    ~InstanciaClasseVB() override
    {
        if (!terminando && dados->geracao == fila->geracao && dados->classe->termina)
            fila->pendentes.push_back(std::move(dados));
    }
    QString NomeTipo() const override { return dados->nome; }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    const void* Identidade() const override { return dados.get(); }
    // Whether the interpreter that made it can still run its code.
    bool Viva() const { return dados->geracao == fila->geracao; }

    std::shared_ptr<DadosInstanciaVB> dados;
    std::shared_ptr<FilaTerminoVB> fila;
    bool terminando;
};

// GetRef: a procedure called through the object's default member.
class ReferenciaProcVB : public ObjetoVB {
public:
    ReferenciaProcVB(ProcedimentoVB* proc, std::shared_ptr<FilaTerminoVB> fila)
        : proc(proc), fila(std::move(fila)), geracao(this->fila->geracao)
    {}
    QString NomeTipo() const override { return QStringLiteral("Object"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    ProcedimentoVB* proc;
    std::shared_ptr<FilaTerminoVB> fila;
    quint64 geracao;
};

namespace {
bool EhVariavel(const ResolucaoVB& r)
{
    return r.tipo == ResolucaoVB::Local || r.tipo == ResolucaoVB::Global || r.tipo == ResolucaoVB::Campo
        || r.tipo == ResolucaoVB::Extra;
}
} // namespace

struct InterpretadorVB::Expressao {
    ExprVB arvore;
};

struct InterpretadorVB::Impl {
    InterpretadorVB& vb;
    ContextoSistema* ctx;
    std::deque<ValorVB> globais;
    QHash<QString, int> indiceGlobal;
    QHash<QString, ProcedimentoVB*> procs;
    QHash<QString, ClasseVB*> classes;
    std::shared_ptr<FilaTerminoVB> fila = std::make_shared<FilaTerminoVB>();
    // While compiling an Execute or Eval inside a procedure: the call whose variables it sees.
    Quadro* escopoExtras = nullptr;
    std::vector<std::unique_ptr<ProgramaVB>> programas;
    std::vector<ObjetoNomeado> objetos;
    QHash<QString, int> indiceObjeto;
    std::vector<Adaptador> adaptadores;
    std::shared_ptr<ObjetoErr> err = std::make_shared<ObjetoErr>();
    bool optionExplicit = false;

    Quadro topo;
    Quadro* quadro = &topo;
    std::vector<ValorVB> pilhaCom;
    int chamadas = 0;
    quint64 execucao = 0; // runs from outside so far
    PilhaVB* pilha = nullptr; // the guard of the run in progress (on the entry's stack)

    std::atomic<bool> interromper{false};
    bool comPrazo = false;
    std::chrono::steady_clock::time_point prazo;
    unsigned contador = 0;

    quint32 semente = 327680;

    Impl(InterpretadorVB& v, ContextoSistema* c) : vb(v), ctx(c) {}

    // ---- Compiling -----------------------------------------------------------------------------
    int AdicionaGlobal(const QString& chave)
    {
        auto it = indiceGlobal.constFind(chave);
        if (it != indiceGlobal.cend())
            return *it;
        const int i = static_cast<int>(globais.size());
        globais.emplace_back();
        indiceGlobal.insert(chave, i);
        return i;
    }

    // Names a block declares or assigns (the top's globals, a procedure's locals).
    template <typename F>
    void Declarados(const BlocoVB& bloco, bool implicitos, F&& f)
    {
        for (const auto& s : bloco) {
            switch (s->tipo) {
            case NoInstrVB::Dim:
            case NoInstrVB::ReDim:
            case NoInstrVB::Const:
                // ReDim of a name known outside (a variable of the class, a global) resizes that.
                for (const auto& dcl : s->declaracoes)
                    f(dcl.chave, s->tipo != NoInstrVB::ReDim);
                break;
            case NoInstrVB::Atribui:
            case NoInstrVB::AtribuiSet:
                if (implicitos && s->alvo->tipo == NoExprVB::Nome)
                    f(s->alvo->chave, false);
                break;
            case NoInstrVB::Para:
            case NoInstrVB::ParaCada:
                if (implicitos)
                    f(s->alvo->chave, false);
                break;
            default: break;
            }
            Declarados(s->corpo, implicitos, f);
            for (const auto& r : s->ramos)
                Declarados(r.corpo, implicitos, f);
            for (const auto& c : s->casos)
                Declarados(c.corpo, implicitos, f);
        }
    }

    // A name that a screen exposed with its members already stands for (an assignment to it
    // sets the member instead of creating a variable).
    bool MembroDeTela(const QString& chave)
    {
        // Asked for each assignment while a text compiles, and a screen's answer walks all its
        // controls: each name is asked once per compilation (nothing runs meanwhile).
        const auto visto = membrosDeTela.constFind(chave);
        if (visto != membrosDeTela.constEnd())
            return visto.value();
        bool membro = false;
        for (const auto& o : objetos)
            if (o.global && o.objeto && o.objeto->TemMembro(chave)) {
                membro = true;
                break;
            }
        membrosDeTela.insert(chave, membro);
        return membro;
    }
    QHash<QString, bool> membrosDeTela;

    // The members of a class: its variables, procedures and properties, checked as VBScript does.
    void CompilaClasse(ClasseVB& c)
    {
        if (classes.contains(c.chave) || procs.contains(c.chave))
            throw ErroVB(ErroVB::NomeRedefinido, QString(), c.linha);
        classes.insert(c.chave, &c);
        c.membros.clear();
        for (size_t i = 0; i < c.campos.size(); ++i) {
            if (c.membros.contains(c.campos[i].chave))
                throw ErroVB(ErroVB::NomeRedefinido, QString(), c.linha);
            ClasseVB::Membro m;
            m.campo = static_cast<int>(i);
            m.publico = c.campos[i].publico;
            c.membros.insert(c.campos[i].chave, m);
        }
        for (auto& metodo : c.metodos) {
            ProcedimentoVB& pr = *metodo;
            ClasseVB::Membro& m = c.membros[pr.chave];
            ProcedimentoVB** lugar = pr.tipo == ProcedimentoVB::PropertyLet ? &m.let
                : pr.tipo == ProcedimentoVB::PropertySet                    ? &m.set
                                                                            : &m.leitura;
            const bool propriedade = pr.tipo >= ProcedimentoVB::PropertyGet;
            const auto outra = [&](ProcedimentoVB* q) {
                return q && (q->tipo >= ProcedimentoVB::PropertyGet) != propriedade;
            };
            if (m.campo >= 0 || *lugar || outra(m.leitura) || outra(m.let) || outra(m.set))
                throw ErroVB(ErroVB::NomeRedefinido, QString(), pr.linha);
            *lugar = &pr;
            if (pr.tipo != ProcedimentoVB::PropertyLet && pr.tipo != ProcedimentoVB::PropertySet)
                m.publico = pr.publico;
            else if (!m.leitura)
                m.publico = pr.publico;
            if (pr.padrao) {
                if (c.padrao)
                    throw ErroVB(ErroVB::PadraoRepetido, QString(), pr.linha);
                c.padrao = &pr;
            }
            if (pr.tipo == ProcedimentoVB::Sub
                && (pr.chave == QLatin1String("class_initialize") || pr.chave == QLatin1String("class_terminate"))) {
                if (!pr.parametros.empty())
                    throw ErroVB(ErroVB::EventoComArgumentos, QString(), pr.linha);
                (pr.chave == QLatin1String("class_initialize") ? c.inicializa : c.termina) = &pr;
            }
        }
    }

    // Locals of a procedure: 0 the result, then the parameters, then what the body declares or
    // (without Option Explicit) assigns that is no name of the class, the script or the host.
    void CalculaLocais(ProcedimentoVB& pr)
    {
        pr.constantes.clear();
        pr.locais.clear();
        int n = 0;
        pr.locais.insert(pr.chave, n++);
        for (const auto& par : pr.parametros)
            pr.locais.insert(par.chave, n++);
        Declarados(pr.corpo, !optionExplicit, [&](const QString& chave, bool declarado) {
            if (pr.locais.contains(chave))
                return;
            if (declarado
                || ((!pr.classe || !pr.classe->membros.contains(chave)) && !indiceGlobal.contains(chave)
                    && !procs.contains(chave) && !indiceObjeto.contains(chave) && !MembroDeTela(chave)))
                pr.locais.insert(chave, n++);
        });
        pr.nLocais = n;
        Constantes(pr.corpo, pr.constantes, &pr);
    }

    // The Const statements of a block, at any depth, whose value is known when the text compiles:
    // their names stand for the value everywhere in the scope, as VBScript's constants do. One
    // whose value needs the run stays a statement that sets a variable.
    void Constantes(const BlocoVB& bloco, QHash<QString, ValorVB>& destino, ProcedimentoVB* proc)
    {
        for (const auto& s : bloco) {
            if (s->tipo == NoInstrVB::Const)
                for (const auto& d : s->declaracoes) {
                    ValorVB v;
                    if (ValorConstante(*d.limites[0], destino, proc, v))
                        destino.insert(d.chave, v);
                }
            Constantes(s->corpo, destino, proc);
            for (const auto& r : s->ramos)
                Constantes(r.corpo, destino, proc);
            for (const auto& c : s->casos)
                Constantes(c.corpo, destino, proc);
        }
    }

    bool ValorConstante(const NoExprVB& e, const QHash<QString, ValorVB>& conhecidas, ProcedimentoVB* proc,
                        ValorVB& v)
    {
        try {
            switch (e.tipo) {
            case NoExprVB::Literal: v = e.literal; return !v.EhObjeto();
            case NoExprVB::Parenteses: return ValorConstante(*e.a, conhecidas, proc, v);
            case NoExprVB::Unario: {
                ValorVB a;
                if (!ValorConstante(*e.a, conhecidas, proc, a))
                    return false;
                v = e.op == '-' ? OperacoesVB::Negativo(a) : OperacoesVB::Nao(a);
                return true;
            }
            case NoExprVB::Binario: {
                ValorVB a, b;
                if (e.op == 'i' || !ValorConstante(*e.a, conhecidas, proc, a)
                    || !ValorConstante(*e.b, conhecidas, proc, b))
                    return false;
                v = OperacoesVB::Binario(static_cast<OperacoesVB::Operador>(e.op), a, b);
                return true;
            }
            case NoExprVB::Nome: {
                if (auto it = conhecidas.constFind(e.chave); it != conhecidas.cend()) {
                    v = *it;
                    return true;
                }
                if (proc && proc->locais.contains(e.chave))
                    return false;
                if (auto it = constantes.constFind(e.chave); it != constantes.cend()) {
                    v = *it;
                    return true;
                }
                return !indiceGlobal.contains(e.chave) && !procs.contains(e.chave)
                    && !indiceObjeto.contains(e.chave) && FuncoesVB::Constante(e.chave, v);
            }
            default: return false;
            }
        } catch (const ErroVB&) {
            return false; // raised when the statement runs
        }
    }
    bool ConstanteNumerica(const NoExprVB& e, ProcedimentoVB* proc) const
    {
        if (e.tipo != NoExprVB::Nome || e.res.tipo != ResolucaoVB::Constante || !e.literal.EhNumerico()
            || e.literal.EhEmpty() || e.literal.tipo() == ValorVB::Date)
            return false;
        return (proc && proc->constantes.contains(e.chave)) || constantes.contains(e.chave);
    }

    // Const values of the script's top (and of ExecuteGlobal texts).
    QHash<QString, ValorVB> constantes;

    // local: compiling an Execute inside a procedure; the text's statements see that call.
    void Compila(ProgramaVB& p, Quadro* local = nullptr)
    {
        membrosDeTela.clear();
        if (p.optionExplicit)
            optionExplicit = true;
        for (auto& proc : p.procedimentos) {
            if (indiceGlobal.contains(proc->chave) || classes.contains(proc->chave))
                throw ErroVB(ErroVB::NomeRedefinido, QString(), proc->linha);
            procs.insert(proc->chave, proc.get());
        }
        for (auto& c : p.classes)
            CompilaClasse(*c);
        if (local) {
            ProcedimentoVB& pr = *local->proc;
            Declarados(p.corpo, !optionExplicit, [&](const QString& chave, bool declarado) {
                if (pr.locais.contains(chave) || (pr.classe && pr.classe->membros.contains(chave))
                    || (local->extras && local->extras->indice.contains(chave)))
                    return;
                if (declarado
                    || (!indiceGlobal.contains(chave) && !procs.contains(chave) && !indiceObjeto.contains(chave)
                        && !MembroDeTela(chave))) {
                    if (!local->extras)
                        local->extras = std::make_unique<ExtrasQuadro>();
                    local->extras->indice.insert(chave, static_cast<int>(local->extras->valores.size()));
                    local->extras->valores.emplace_back();
                }
            });
        } else {
            Declarados(p.corpo, !optionExplicit, [&](const QString& chave, bool declarado) {
                if (declarado && procs.contains(chave))
                    throw ErroVB(ErroVB::NomeRedefinido);
                if (declarado || (!procs.contains(chave) && !indiceObjeto.contains(chave) && !MembroDeTela(chave)))
                    AdicionaGlobal(chave);
            });
            QHash<QString, ValorVB> novas;
            Constantes(p.corpo, novas, nullptr);
            for (auto it = novas.cbegin(); it != novas.cend(); ++it) {
                constantes.insert(it.key(), it.value());
                globais[static_cast<size_t>(AdicionaGlobal(it.key()))] = it.value(); // for the host
            }
        }
        for (auto& proc : p.procedimentos)
            CalculaLocais(*proc);
        for (auto& c : p.classes)
            for (auto& m : c->metodos)
                CalculaLocais(*m);
        for (auto& proc : p.procedimentos)
            ResolveBloco(proc->corpo, proc.get());
        for (auto& c : p.classes) {
            for (auto& m : c->metodos)
                ResolveBloco(m->corpo, m.get());
            for (auto& campo : c->campos)
                for (auto& l : campo.limites)
                    Resolve(*l, nullptr);
        }
        Quadro* anterior = escopoExtras;
        escopoExtras = local;
        struct Restaura {
            Quadro*& q;
            Quadro* v;
            ~Restaura() { q = v; }
        } restaura{escopoExtras, anterior};
        ResolveBloco(p.corpo, local ? local->proc : nullptr);
    }

    void Resolve(NoExprVB& e, ProcedimentoVB* proc, bool chamado = false)
    {
        if (e.tipo == NoExprVB::Nome) {
            ResolveNome(e.chave, e.res, e.literal, proc, chamado);
            return;
        }
        if (e.a)
            Resolve(*e.a, proc, e.tipo == NoExprVB::Aplica && !e.args.empty());
        if (e.b)
            Resolve(*e.b, proc);
        // The script's Const values are literals too.
        if (e.tipo == NoExprVB::Binario && !e.ladoLiteral && e.op >= OperacoesVB::Igual
            && e.op <= OperacoesVB::MaiorIgual)
            e.ladoLiteral = ConstanteNumerica(*e.a, proc) ? 1 : ConstanteNumerica(*e.b, proc) ? 2 : 0;
        for (auto& x : e.args)
            if (x)
                Resolve(*x, proc);
    }

    void ResolveNome(const QString& chave, ResolucaoVB& r, ValorVB& literal, ProcedimentoVB* proc, bool chamado = false)
    {
        if (proc) {
            if (!proc->constantes.isEmpty())
                if (auto c = proc->constantes.constFind(chave); c != proc->constantes.cend()) {
                    r.tipo = ResolucaoVB::Constante;
                    literal = *c;
                    return;
                }
            auto it = proc->locais.constFind(chave);
            // Inside Function F, "F(x)" calls it again; "F" alone is its result. Inside Sub S,
            // "S" is always the procedure (it calls itself; an assignment to it is refused).
            if (it != proc->locais.cend() && !(*it == 0 && (chamado || !proc->funcao))) {
                r.tipo = ResolucaoVB::Local;
                r.indice = *it;
                return;
            }
            if (proc->classe) {
                auto m = proc->classe->membros.constFind(chave);
                if (m != proc->classe->membros.cend()) {
                    if (m->campo >= 0) {
                        r.tipo = ResolucaoVB::Campo;
                        r.indice = m->campo;
                    } else {
                        r.tipo = ResolucaoVB::MembroClasse;
                        r.classe = proc->classe;
                        r.procedimento = m->leitura;
                    }
                    return;
                }
            }
            if (escopoExtras && escopoExtras->extras) {
                auto x = escopoExtras->extras->indice.constFind(chave);
                if (x != escopoExtras->extras->indice.cend()) {
                    r.tipo = ResolucaoVB::Extra;
                    r.indice = *x;
                    return;
                }
            }
        }
        if (!constantes.isEmpty() && !(proc && proc->locais.contains(chave)))
            if (auto c = constantes.constFind(chave); c != constantes.cend()) {
                r.tipo = ResolucaoVB::Constante;
                literal = *c;
                return;
            }
        if (auto it = indiceGlobal.constFind(chave); it != indiceGlobal.cend()) {
            r.tipo = ResolucaoVB::Global;
            r.indice = *it;
            return;
        }
        if (auto it = procs.constFind(chave); it != procs.cend()) {
            r.tipo = ResolucaoVB::Procedimento;
            r.procedimento = *it;
            return;
        }
        if (auto it = indiceObjeto.constFind(chave); it != indiceObjeto.cend()) {
            r.tipo = ResolucaoVB::ObjetoNomeado;
            r.indice = *it;
            return;
        }
        if (chave == QLatin1String("err")) {
            r.tipo = ResolucaoVB::Constante;
            literal = ValorVB::Objeto(err);
            return;
        }
        if (const EmbutidaVB* f = FuncoesVB::Procura(chave)) {
            r.tipo = ResolucaoVB::Embutida;
            r.embutida = f;
            return;
        }
        if (FuncoesVB::Constante(chave, literal)) {
            r.tipo = ResolucaoVB::Constante;
            return;
        }
        r.tipo = ResolucaoVB::Dinamico;
    }

    void ResolveBloco(BlocoVB& bloco, ProcedimentoVB* proc)
    {
        for (auto& s : bloco) {
            for (ExprVB* e : {&s->alvo, &s->expr, &s->fim, &s->passo})
                if (*e)
                    Resolve(**e, proc);
            for (auto& dcl : s->declaracoes) {
                ValorVB lixo;
                ResolveNome(dcl.chave, dcl.res, lixo, proc);
                for (auto& l : dcl.limites)
                    Resolve(*l, proc);
            }
            ResolveBloco(s->corpo, proc);
            for (auto& r : s->ramos) {
                if (r.condicao)
                    Resolve(*r.condicao, proc);
                ResolveBloco(r.corpo, proc);
            }
            for (auto& c : s->casos) {
                for (auto& item : c.itens) {
                    if (item.de)
                        Resolve(*item.de, proc);
                    if (item.ate)
                        Resolve(*item.ate, proc);
                }
                ResolveBloco(c.corpo, proc);
            }
        }
    }

    // ---- Running -------------------------------------------------------------------------------
    void Passo()
    {
        if (interromper.load(std::memory_order_relaxed))
            Interrompido();
        if (comPrazo && (++contador & 1023) == 0 && std::chrono::steady_clock::now() > prazo)
            Interrompido();
    }

    [[noreturn]] static void Interrompido()
    {
        ErroVB e(ErroVB::Interrompido);
        e.fatal = true;
        throw e;
    }

    ValorVB* Slot(const ResolucaoVB& r)
    {
        switch (r.tipo) {
        case ResolucaoVB::Local: return quadro->slots[r.indice];
        case ResolucaoVB::Campo: return &quadro->instancia->campos[static_cast<size_t>(r.indice)];
        case ResolucaoVB::Extra: return &quadro->extras->valores[static_cast<size_t>(r.indice)];
        default: return &globais[r.indice];
        }
    }

    // A name left for the run: defined later, a member of a screen, or nothing.
    bool ResolveTarde(NoExprVB& e)
    {
        ResolucaoVB r;
        ValorVB literal;
        ResolveNome(e.chave, r, literal, nullptr);
        if (r.tipo == ResolucaoVB::Dinamico || r.tipo == ResolucaoVB::Local)
            return false;
        e.res = r;
        e.literal = literal;
        return true;
    }

    ObjetoNomeado* Tela(const QString& nome)
    {
        for (auto it = objetos.rbegin(); it != objetos.rend(); ++it)
            if (it->global && it->objeto && it->objeto->TemMembro(nome))
                return &*it;
        return nullptr;
    }

    ValorVB Dinamico(NoExprVB& e, std::vector<ValorVB>& args)
    {
        if (ObjetoNomeado* t = Tela(e.nome))
            return t->objeto->Chama(vb, e.nome, args);
        if (optionExplicit)
            throw ErroVB(ErroVB::VariavelNaoDefinida,
                         ErroVB::Descricao(ErroVB::VariavelNaoDefinida) + QStringLiteral(": '") + e.nome
                             + QLatin1Char('\''));
        if (!args.empty())
            throw ErroVB(ErroVB::TiposIncompativeis,
                         ErroVB::Descricao(ErroVB::TiposIncompativeis) + QStringLiteral(": '") + e.nome
                             + QLatin1Char('\''));
        return ValorVB();
    }

    std::vector<ValorVB> Valores(const std::vector<ExprVB>& args)
    {
        std::vector<ValorVB> r;
        r.reserve(args.size());
        for (const auto& a : args)
            r.push_back(a ? Avalia(*a) : ValorVB::Omitido());
        return r;
    }

    ValorVB ObjetoDe(NoExprVB* e)
    {
        ValorVB o;
        if (!e) {
            if (pilhaCom.empty())
                throw ErroVB(ErroVB::ObjetoObrigatorio);
            o = pilhaCom.back();
        } else {
            o = Avalia(*e);
        }
        // A member of Nothing, as of any value that is no object: an object was required.
        if (!o.EhObjeto() || o.EhNada())
            throw ErroVB(ErroVB::ObjetoObrigatorio,
                         e && e->tipo == NoExprVB::Nome ? ErroVB::Descricao(ErroVB::ObjetoObrigatorio)
                                 + QStringLiteral(": '") + e->nome + QLatin1Char('\'')
                                                        : QString());
        return o;
    }

    std::vector<qint64> Indices(std::vector<ValorVB>& args)
    {
        std::vector<qint64> r;
        r.reserve(args.size());
        for (auto& a : args)
            r.push_back(vb.Simples(a).ParaLong());
        return r;
    }

    ValorVB Elemento(const ValorVB& m, std::vector<ValorVB>& args)
    {
        const qint64 i = m.matriz()->Indice(Indices(args));
        if (i < 0)
            throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
        return m.matriz()->dados[static_cast<size_t>(i)];
    }

    // The value of a variable, array element, call or member applied to arguments.
    ValorVB Aplica(const ValorVB& v, std::vector<ValorVB>& args)
    {
        if (v.EhMatriz())
            return Elemento(v, args);
        if (v.EhObjeto()) {
            if (v.EhNada())
                throw ErroVB(ErroVB::ObjetoNaoDefinido);
            return v.objeto()->Chama(vb, QString(), args);
        }
        if (args.empty())
            return v;
        throw ErroVB(ErroVB::TiposIncompativeis);
    }

    ValorVB ChamaEmbutida(const EmbutidaVB* f, std::vector<ValorVB>& args)
    {
        if (static_cast<int>(args.size()) < f->minimo || static_cast<int>(args.size()) > f->maximo)
            throw ErroVB(ErroVB::NumeroArgumentos);
        if (!FuncoesVB::AceitaObjetos(f))
            for (auto& a : args)
                if (a.EhObjeto())
                    a = vb.Simples(a);
        try {
            return f->funcao(vb, args);
        } catch (const ErroSistema& e) {
            throw ErroVB(e.Numero, e.Descricao);
        }
    }

    ValorVB AvaliaNome(NoExprVB& e, std::vector<ValorVB>* args)
    {
        std::vector<ValorVB> vazio;
        for (;;) {
            switch (e.res.tipo) {
            case ResolucaoVB::Local:
            case ResolucaoVB::Global:
            case ResolucaoVB::Campo:
            case ResolucaoVB::Extra: {
                const ValorVB& v = *Slot(e.res);
                if (!args)
                    return v;
                return Aplica(v, *args);
            }
            case ResolucaoVB::MembroClasse:
                if (!e.res.procedimento) // a property that has only Let or Set
                    throw ErroVB(ErroVB::MembroInexistente);
                return ChamaProcedimento(*e.res.procedimento, nullptr, args ? args : &vazio, quadro->eu,
                                         quadro->instancia);
            case ResolucaoVB::Procedimento:
                return ChamaProcedimento(*e.res.procedimento, nullptr, args ? args : &vazio);
            case ResolucaoVB::Embutida: return ChamaEmbutida(e.res.embutida, args ? *args : vazio);
            case ResolucaoVB::ObjetoNomeado: {
                ValorVB o = ValorVB::Objeto(objetos[static_cast<size_t>(e.res.indice)].objeto);
                return args ? Aplica(o, *args) : o;
            }
            case ResolucaoVB::Constante: return args ? Aplica(e.literal, *args) : e.literal;
            case ResolucaoVB::Dinamico:
            case ResolucaoVB::Pendente:
                if (ResolveTarde(e))
                    continue;
                if (const ValorVB* extra = ExtraDoQuadro(e.chave)) // Execute "Dim x" in this call
                    return args ? Aplica(*extra, *args) : *extra;
                return Dinamico(e, args ? *args : vazio);
            }
        }
    }

    ValorVB Avalia(NoExprVB& e)
    {
        switch (e.tipo) {
        case NoExprVB::Literal: return e.literal;
        case NoExprVB::Nome:
            if (e.res.tipo == ResolucaoVB::Local)
                return *quadro->slots[e.res.indice];
            if (e.res.tipo == ResolucaoVB::Global)
                return globais[e.res.indice];
            pilha->Verifica();
            return AvaliaNome(e, nullptr);
        case NoExprVB::Parenteses: return Avalia(*e.a);
        case NoExprVB::Binario: return AvaliaBinario(e);
        case NoExprVB::Unario: return AvaliaUnario(e);
        case NoExprVB::Membro: return AvaliaMembro(e);
        case NoExprVB::Novo: return NovaInstancia(e);
        case NoExprVB::Eu:
            if (!quadro->eu)
                throw ErroVB(ErroVB::UsoInvalidoMe);
            return ValorVB::Objeto(quadro->eu);
        case NoExprVB::Aplica: return AvaliaAplica(e);
        case NoExprVB::ComObjeto: break;
        }
        throw ErroVB(ErroVB::ErroSintaxe);
    }

    [[gnu::noinline]] ValorVB AvaliaBinario(NoExprVB& e)
    {
        pilha->Verifica();
        if (e.op == 'i') // Is
            return Mesmo(e);
        ValorVB a = Avalia(*e.a);
        ValorVB b = Avalia(*e.b);
        if (a.EhObjeto())
            a = vb.Simples(a);
        if (b.EhObjeto())
            b = vb.Simples(b);
        if (e.ladoLiteral)
            ComoLiteral(e.ladoLiteral == 1 ? a : b, e.ladoLiteral == 1 ? b : a);
        return OperacoesVB::Binario(static_cast<OperacoesVB::Operador>(e.op), a, b);
    }

    // The other side of a comparison with a literal, when a text: read as the literal's type
    // (error 13 when it is none).
    static void ComoLiteral(const ValorVB& literal, ValorVB& outro)
    {
        if (!outro.EhTexto())
            return;
        outro = literal.tipo() == ValorVB::Boolean ? ValorVB::Logico(outro.ParaBool()) : ValorVB::Real(outro.ParaDouble());
    }

    [[gnu::noinline]] ValorVB AvaliaUnario(NoExprVB& e)
    {
        pilha->Verifica();
        ValorVB a = vb.Simples(Avalia(*e.a));
        return e.op == '-' ? OperacoesVB::Negativo(a) : OperacoesVB::Nao(a);
    }

    [[gnu::noinline]] ValorVB Mesmo(NoExprVB& e)
    {
        const ValorVB a = Avalia(*e.a), b = Avalia(*e.b);
        if (!a.EhObjeto() || !b.EhObjeto())
            throw ErroVB(ErroVB::ObjetoObrigatorio);
        const void* ia = a.EhNada() ? nullptr : a.objeto()->Identidade();
        const void* ib = b.EhNada() ? nullptr : b.objeto()->Identidade();
        return ValorVB::Logico(ia == ib);
    }

    [[gnu::noinline]] ValorVB AvaliaMembro(NoExprVB& e)
    {
        pilha->Verifica();
        ValorVB o = ObjetoDe(e.a.get());
        std::vector<ValorVB> args;
        return o.objeto()->Chama(vb, e.nome, args);
    }

    [[gnu::noinline]] ValorVB AvaliaAplica(NoExprVB& e)
    {
        pilha->Verifica();
        NoExprVB& f = *e.a;
        if (f.tipo == NoExprVB::Nome) {
            // A procedure defined after this text was compiled (ExecuteGlobal, a later run)
            // gets its arguments unevaluated too, once, and ByRef.
            if (f.res.tipo == ResolucaoVB::Dinamico || f.res.tipo == ResolucaoVB::Pendente)
                ResolveTarde(f);
            if (f.res.tipo == ResolucaoVB::Procedimento)
                return ChamaProcedimento(*f.res.procedimento, &e.args, nullptr);
            if (f.res.tipo == ResolucaoVB::MembroClasse && f.res.procedimento)
                return ChamaProcedimento(*f.res.procedimento, &e.args, nullptr, quadro->eu, quadro->instancia);
        }
        return AplicaValores(e);
    }

    // f(args) where f is no script procedure: the arguments are values.
    [[gnu::noinline]] ValorVB AplicaValores(NoExprVB& e)
    {
        NoExprVB& f = *e.a;
        if (f.tipo == NoExprVB::Nome) {
            std::vector<ValorVB> args = Valores(e.args);
            return AvaliaNome(f, &args);
        }
        if (f.tipo == NoExprVB::Membro) {
            ValorVB o = ObjetoDe(f.a.get());
            // A method of a script class gets its ByRef arguments as references.
            if (auto* inst = dynamic_cast<InstanciaClasseVB*>(o.objeto()))
                if (ProcedimentoVB* proc = MetodoVisivel(*inst, f.chave, f.nome); proc && inst->Viva())
                    return ChamaProcedimento(*proc, &e.args, nullptr, o.objetoPtr(), inst->dados.get());
            std::vector<ValorVB> args = Valores(e.args);
            return o.objeto()->Chama(vb, f.nome, args);
        }
        ValorVB v = Avalia(f);
        std::vector<ValorVB> args = Valores(e.args);
        return Aplica(v, args);
    }

    // The variable or array element an argument names (ByRef), else nullptr.
    ValorVB* Referencia(NoExprVB& e, Quadro& q)
    {
        if (e.tipo == NoExprVB::Nome) {
            if (EhVariavel(e.res))
                return Slot(e.res);
            return nullptr;
        }
        if (e.tipo == NoExprVB::Aplica && e.a->tipo == NoExprVB::Nome && EhVariavel(e.a->res)) {
            ValorVB* v = Slot(e.a->res);
            if (!v->EhMatriz())
                return nullptr;
            std::vector<ValorVB> args = Valores(e.args);
            const std::vector<qint64> ind = Indices(args);
            MatrizVB& m = v->MatrizParaAlterar();
            const qint64 i = m.Indice(ind);
            if (i < 0)
                throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
            q.seguras.push_back(v->matrizPtr());
            return &m.dados[static_cast<size_t>(i)];
        }
        return nullptr;
    }

    [[gnu::noinline]] ValorVB AplicaAoValor(ProcedimentoVB& p, const std::vector<ExprVB>* exprs,
                                            std::vector<ValorVB>* valores, std::shared_ptr<ObjetoVB> eu,
                                            DadosInstanciaVB* instancia)
    {
        std::vector<ValorVB> nenhum;
        const ValorVB v = ChamaProcedimento(p, nullptr, &nenhum, std::move(eu), instancia);
        std::vector<ValorVB> args = exprs ? Valores(*exprs) : *valores;
        return Aplica(v, args);
    }

    [[noreturn, gnu::noinline]] static void ArgumentosErrados(const ProcedimentoVB& p)
    {
        throw ErroVB(ErroVB::NumeroArgumentos,
                     ErroVB::Descricao(ErroVB::NumeroArgumentos) + QStringLiteral(": '") + p.nome + QLatin1Char('\''));
    }

    ValorVB ChamaProcedimento(ProcedimentoVB& p, const std::vector<ExprVB>* exprs, std::vector<ValorVB>* valores,
                              std::shared_ptr<ObjetoVB> eu = {}, DadosInstanciaVB* instancia = nullptr)
    {
        const size_t n = exprs ? exprs->size() : valores->size();
        // c.Itens("k"), Itens a Property Get without arguments: the arguments go to its value.
        if (n && p.parametros.empty() && p.tipo == ProcedimentoVB::PropertyGet)
            return AplicaAoValor(p, exprs, valores, std::move(eu), instancia);
        if (n != p.parametros.size())
            ArgumentosErrados(p);
        pilha->Verifica();
        if (chamadas >= kChamadasMaximas)
            throw ErroVB(ErroVB::PilhaInsuficiente);
        Quadro q;
        q.proc = &p;
        q.eu = std::move(eu);
        q.instancia = instancia;
        q.valores.resize(static_cast<size_t>(p.nLocais));
        q.slots.resize(static_cast<size_t>(p.nLocais));
        for (size_t i = 0; i < q.slots.size(); ++i)
            q.slots[i] = &q.valores[i];
        for (size_t i = 0; i < n; ++i) {
            ValorVB*& slot = q.slots[i + 1];
            if (exprs) {
                NoExprVB* a = (*exprs)[i].get();
                if (!a) {
                    q.valores[i + 1] = ValorVB::Omitido();
                    continue;
                }
                if (!p.parametros[i].porValor)
                    if (ValorVB* r = Referencia(*a, q)) {
                        slot = r;
                        continue;
                    }
                q.valores[i + 1] = Avalia(*a);
            } else {
                q.valores[i + 1] = (*valores)[i];
            }
        }
        Quadro* anterior = quadro;
        quadro = &q;
        ++chamadas;
        struct Restaura {
            Impl& d;
            Quadro* anterior;
            ~Restaura()
            {
                d.quadro = anterior;
                --d.chamadas;
            }
        } restaura{*this, anterior};
        ExecutaBloco(p.corpo);
        return p.funcao ? *q.slots[0] : ValorVB();
    }

    // ---- Classes -------------------------------------------------------------------------------
    // The class paths are kept out of line: the evaluation loop runs per grid row and formula.
    [[gnu::noinline]] ValorVB NovaInstancia(NoExprVB& e)
    {
        // New RegExp is the built-in object, also when the script has a class of that name.
        if (e.chave == QLatin1String("regexp"))
            return ValorVB::Objeto(std::make_shared<ExpressaoRegularVB>());
        auto it = classes.constFind(e.chave);
        if (it == classes.cend())
            throw ErroVB(ErroVB::ClasseNaoDefinida,
                         ErroVB::Descricao(ErroVB::ClasseNaoDefinida) + QStringLiteral(": '") + e.nome
                             + QLatin1Char('\''));
        ClasseVB& c = **it;
        auto dados = std::make_shared<DadosInstanciaVB>();
        dados->classe = &c;
        dados->nome = c.nome;
        dados->geracao = fila->geracao;
        dados->campos.resize(c.campos.size());
        for (size_t i = 0; i < c.campos.size(); ++i)
            if (c.campos[i].matriz) {
                auto m = NovaMatriz(c.campos[i].limites);
                m->fixa = !c.campos[i].limites.empty();
                dados->campos[i] = ValorVB::DeMatriz(std::move(m));
            }
        DadosInstanciaVB* d = dados.get();
        auto o = std::make_shared<InstanciaClasseVB>(std::move(dados), fila, false);
        if (c.inicializa) {
            std::vector<ValorVB> nenhum;
            ChamaProcedimento(*c.inicializa, nullptr, &nenhum, o, d);
        }
        return ValorVB::Objeto(std::move(o));
    }

    // The member of that lower-case name the running code may reach on the instance: public
    // ones, and every one from a method of the same instance.
    const ClasseVB::Membro* MembroVisivel(const InstanciaClasseVB& inst, const QString& chave)
    {
        const ClasseVB& c = *inst.dados->classe;
        auto it = c.membros.constFind(chave);
        if (it == c.membros.cend() || (!it->publico && quadro->instancia != inst.dados.get()))
            return nullptr;
        return &*it;
    }

    ProcedimentoVB* MetodoVisivel(const InstanciaClasseVB& inst, const QString& chave, const QString& nome)
    {
        if (chave.isEmpty() && !nome.isEmpty())
            return MetodoVisivel(inst, nome.toLower(), nome);
        const ClasseVB::Membro* m = MembroVisivel(inst, chave);
        return m ? m->leitura : nullptr;
    }

    [[noreturn]] static void SemMembro(const QString& nome)
    {
        throw ErroVB(ErroVB::MembroInexistente,
                     nome.isEmpty() ? QString()
                                    : ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome
                             + QLatin1Char('\''));
    }

    // obj.Nome(args) read from outside (or through Me).
    ValorVB ChamaMembro(InstanciaClasseVB& inst, const QString& nome, std::vector<ValorVB>& args)
    {
        if (!inst.Viva())
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        const ClasseVB& c = *inst.dados->classe;
        if (nome.isEmpty()) {
            if (!c.padrao)
                SemMembro(nome);
            return ChamaProcedimento(*c.padrao, nullptr, &args, inst.shared_from_this(), inst.dados.get());
        }
        const ClasseVB::Membro* m = MembroVisivel(inst, nome.toLower());
        if (!m)
            SemMembro(nome);
        if (m->campo >= 0) {
            const ValorVB& v = inst.dados->campos[static_cast<size_t>(m->campo)];
            return args.empty() ? v : Aplica(v, args);
        }
        if (!m->leitura)
            SemMembro(nome);
        return ChamaProcedimento(*m->leitura, nullptr, &args, inst.shared_from_this(), inst.dados.get());
    }

    [[gnu::noinline]] void AtribuiMembro(InstanciaClasseVB& inst, const QString& chave, const QString& nome,
                                         std::vector<ValorVB>& args, ValorVB v, bool set)
    {
        if (!inst.Viva())
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        const QString k = chave.isEmpty() ? nome.toLower() : chave;
        if (k.isEmpty()) { // o(i) = v: the default property
            const ClasseVB& c = *inst.dados->classe;
            if (!c.padrao)
                SemMembro(nome);
            return AtribuiPropriedade(inst.shared_from_this(), inst.dados.get(), c.padrao->chave, args, std::move(v),
                                      set);
        }
        if (!MembroVisivel(inst, k))
            SemMembro(nome);
        AtribuiPropriedade(inst.shared_from_this(), inst.dados.get(), k, args, std::move(v), set);
    }

    // Assignment to a member of an instance: a variable, or the property's Let or Set.
    [[gnu::noinline]] void AtribuiPropriedade(const std::shared_ptr<ObjetoVB>& eu, DadosInstanciaVB* dados,
                                              const QString& chave, std::vector<ValorVB>& args, ValorVB v, bool set)
    {
        const ClasseVB& c = *dados->classe;
        auto it = c.membros.constFind(chave);
        if (it == c.membros.cend())
            SemMembro(QString());
        const ClasseVB::Membro& m = *it;
        if (m.campo >= 0) {
            ValorVB& slot = dados->campos[static_cast<size_t>(m.campo)];
            if (args.empty()) {
                ValorVB valor = Valor(std::move(v), set);
                dados->campos[static_cast<size_t>(m.campo)] = std::move(valor);
                return;
            }
            if (slot.EhMatriz()) {
                ValorVB valor = Valor(std::move(v), set);
                MatrizVB& matriz = dados->campos[static_cast<size_t>(m.campo)].MatrizParaAlterar();
                const qint64 i = matriz.Indice(Indices(args));
                if (i < 0)
                    throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
                matriz.dados[static_cast<size_t>(i)] = std::move(valor);
                return;
            }
            if (slot.EhObjeto() && !slot.EhNada()) {
                ValorVB o = slot;
                return AtribuiEmObjeto(o, QString(), QString(), args, std::move(v), set);
            }
            throw ErroVB(ErroVB::TiposIncompativeis);
        }
        ProcedimentoVB* p = set ? m.set : m.let;
        if (!p) {
            // obj.Itens(k) = v where Itens gives an object: its default member takes the value.
            if (m.leitura && !args.empty()) {
                ValorVB r = ChamaProcedimento(*m.leitura, nullptr, &args, eu, dados);
                if (r.EhObjeto() && !r.EhNada()) {
                    std::vector<ValorVB> nenhum;
                    return AtribuiEmObjeto(r, QString(), QString(), nenhum, std::move(v), set);
                }
            }
            throw ErroVB(m.leitura || m.let || m.set ? ErroVB::NumeroArgumentos : ErroVB::MembroInexistente);
        }
        std::vector<ValorVB> valores = args;
        valores.push_back(std::move(v));
        ChamaProcedimento(*p, nullptr, &valores, eu, dados);
    }

    // Class_Terminate of the instances let go since the last statement.
    [[gnu::noinline]] void ExecutaTerminos()
    {
        while (!fila->pendentes.empty()) {
            std::shared_ptr<DadosInstanciaVB> dados = std::move(fila->pendentes.back());
            fila->pendentes.pop_back();
            if (dados->geracao != fila->geracao)
                continue;
            auto eu = std::make_shared<InstanciaClasseVB>(dados, fila, true);
            std::vector<ValorVB> nenhum;
            ChamaProcedimento(*dados->classe->termina, nullptr, &nenhum, eu, dados.get());
        }
    }

    // ---- Execute, ExecuteGlobal, Eval, GetRef -------------------------------------------------
    // The call whose variables Execute and Eval see: none at the top or in a global text.
    Quadro* EscopoLocal() { return quadro->proc ? quadro : nullptr; }

    // A text given to Execute, ExecuteGlobal or Eval that does not compile is a syntax error,
    // whatever the fault in it.
    template <typename F>
    static auto Compilado(F&& f) -> decltype(f())
    {
        try {
            return f();
        } catch (const ErroVB& e) {
            if (ErroVB::DeSintaxe(e.numero))
                throw ErroVB(ErroVB::ErroSintaxe);
            throw;
        }
    }

    void ExecutaTexto(const QString& codigo, bool global)
    {
        auto p = std::make_unique<ProgramaVB>(Compilado([&] { return AnalisadorVB::Programa(codigo); }));
        ProgramaVB& programa = *p;
        // Texts that define procedures or classes stay, as the script's own text does.
        const bool guarda = !programa.procedimentos.empty() || !programa.classes.empty();
        if (guarda)
            programas.push_back(std::move(p));
        Quadro* local = global ? nullptr : EscopoLocal();
        Compila(programa, local);
        if (local) {
            ExecutaBloco(programa.corpo);
            return;
        }
        Quadro q;
        q.resumeNext = false;
        Quadro* anterior = quadro;
        quadro = &q;
        struct Restaura {
            Quadro*& q;
            Quadro* v;
            ~Restaura() { q = v; }
        } restaura{quadro, anterior};
        ExecutaBloco(programa.corpo);
    }

    ValorVB AvaliaTexto(const QString& expressao)
    {
        ExprVB e = Compilado([&] { return AnalisadorVB::Expressao(expressao); });
        Quadro* local = EscopoLocal();
        Quadro* anterior = escopoExtras;
        escopoExtras = local;
        struct Restaura {
            Quadro*& q;
            Quadro* v;
            ~Restaura() { q = v; }
        } restaura{escopoExtras, anterior};
        Resolve(*e, local ? local->proc : nullptr);
        escopoExtras = anterior;
        return Avalia(*e);
    }

    ValorVB ReferenciaProcedimento(const QString& nome)
    {
        auto it = procs.constFind(nome.trimmed().toLower());
        if (it == procs.cend())
            throw ErroVB(ErroVB::ChamadaInvalida);
        return ValorVB::Objeto(std::make_shared<ReferenciaProcVB>(*it, fila));
    }

    // ---- Assignment ----------------------------------------------------------------------------
    // A value assigned without Set takes the default value of an object, except where a
    // Property Let of a script class receives it: that one gets the object itself.
    ValorVB Valor(ValorVB v, bool set) { return !set && v.EhObjeto() ? vb.Simples(v) : v; }

    void AtribuiEmObjeto(const ValorVB& o, const QString& chave, const QString& nome, std::vector<ValorVB>& args,
                         ValorVB v, bool set)
    {
        if (auto* inst = dynamic_cast<InstanciaClasseVB*>(o.objeto()))
            return AtribuiMembro(*inst, chave, nome, args, std::move(v), set);
        o.objeto()->Atribui(vb, nome, args, Valor(std::move(v), set));
    }

    // The storage an assignment target names: a variable, an element of an array held there (at
    // any depth: x(0)(1)), a variable of a script class reached from here (obj.arr). nullptr
    // for anything else (a property, a host object's member).
    ValorVB* Lugar(NoExprVB& e)
    {
        switch (e.tipo) {
        case NoExprVB::Nome:
            if (e.res.tipo == ResolucaoVB::Dinamico || e.res.tipo == ResolucaoVB::Pendente)
                ResolveTarde(e);
            return EhVariavel(e.res) ? Slot(e.res) : nullptr;
        case NoExprVB::Membro: {
            ValorVB o = ObjetoDe(e.a.get());
            auto* inst = dynamic_cast<InstanciaClasseVB*>(o.objeto());
            if (!inst || !inst->Viva())
                return nullptr;
            const ClasseVB::Membro* m = MembroVisivel(*inst, e.chave);
            // The instance outlives this statement: the script holds it wherever o came from.
            return m && m->campo >= 0 ? &inst->dados->campos[static_cast<size_t>(m->campo)] : nullptr;
        }
        case NoExprVB::Aplica: {
            ValorVB* base = Lugar(*e.a);
            if (!base || !base->EhMatriz())
                return nullptr;
            std::vector<ValorVB> args = Valores(e.args);
            const std::vector<qint64> ind = Indices(args);
            MatrizVB& m = base->MatrizParaAlterar();
            const qint64 i = m.Indice(ind);
            if (i < 0)
                throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
            return &m.dados[static_cast<size_t>(i)];
        }
        default: return nullptr;
        }
    }

    void Atribui(NoExprVB& alvo, ValorVB v, bool set)
    {
        if (set && !v.EhObjeto())
            throw ErroVB(ErroVB::ObjetoObrigatorio);
        std::vector<ValorVB> vazio;
        switch (alvo.tipo) {
        case NoExprVB::Nome:
            for (;;) {
                switch (alvo.res.tipo) {
                case ResolucaoVB::Local:
                case ResolucaoVB::Global:
                case ResolucaoVB::Campo:
                case ResolucaoVB::Extra: *Slot(alvo.res) = Valor(std::move(v), set); return;
                case ResolucaoVB::MembroClasse:
                    AtribuiPropriedade(quadro->eu, quadro->instancia, alvo.chave, vazio, std::move(v), set);
                    return;
                case ResolucaoVB::Dinamico:
                case ResolucaoVB::Pendente:
                    if (ResolveTarde(alvo))
                        continue;
                    if (ValorVB* extra = ExtraDoQuadro(alvo.chave)) {
                        *extra = Valor(std::move(v), set);
                        return;
                    }
                    if (ObjetoNomeado* t = Tela(alvo.nome)) {
                        t->objeto->Atribui(vb, alvo.nome, vazio, Valor(std::move(v), set));
                        return;
                    }
                    if (optionExplicit)
                        throw ErroVB(ErroVB::VariavelNaoDefinida);
                    alvo.res.tipo = ResolucaoVB::Global;
                    alvo.res.indice = AdicionaGlobal(alvo.chave);
                    continue;
                default:
                    throw ErroVB(ErroVB::AtribuicaoIlegal,
                                 ErroVB::Descricao(ErroVB::AtribuicaoIlegal) + QStringLiteral(": '") + alvo.nome
                                     + QLatin1Char('\''));
                }
            }
        case NoExprVB::Membro: {
            ValorVB o = ObjetoDe(alvo.a.get());
            return AtribuiEmObjeto(o, alvo.chave, alvo.nome, vazio, std::move(v), set);
        }
        case NoExprVB::Aplica: {
            NoExprVB& f = *alvo.a;
            if (f.tipo == NoExprVB::Aplica || f.tipo == NoExprVB::Membro) {
                // x(0)(1) = v, obj.arr(i) = v: an element of an array held in a variable.
                if (ValorVB* base = f.tipo == NoExprVB::Aplica ? Lugar(f) : CampoMatriz(f)) {
                    if (base->EhMatriz()) {
                        std::vector<ValorVB> args = Valores(alvo.args);
                        const std::vector<qint64> ind = Indices(args);
                        MatrizVB& m = base->MatrizParaAlterar();
                        const qint64 i = m.Indice(ind);
                        if (i < 0)
                            throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
                        m.dados[static_cast<size_t>(i)] = Valor(std::move(v), set);
                        return;
                    }
                }
            }
            std::vector<ValorVB> args = Valores(alvo.args);
            if (f.tipo == NoExprVB::Nome) {
                if (f.res.tipo == ResolucaoVB::Dinamico)
                    ResolveTarde(f);
                if (f.res.tipo == ResolucaoVB::MembroClasse) {
                    AtribuiPropriedade(quadro->eu, quadro->instancia, f.chave, args, std::move(v), set);
                    return;
                }
                ValorVB* slot = EhVariavel(f.res) ? Slot(f.res) : ExtraDoQuadro(f.chave);
                if (slot) {
                    if (slot->EhMatriz()) {
                        const std::vector<qint64> ind = Indices(args);
                        MatrizVB& m = slot->MatrizParaAlterar();
                        const qint64 i = m.Indice(ind);
                        if (i < 0)
                            throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
                        m.dados[static_cast<size_t>(i)] = Valor(std::move(v), set);
                        return;
                    }
                    if (slot->EhObjeto() && !slot->EhNada()) {
                        ValorVB o = *slot;
                        return AtribuiEmObjeto(o, QString(), QString(), args, std::move(v), set);
                    }
                    throw ErroVB(ErroVB::TiposIncompativeis);
                }
                if (f.res.tipo == ResolucaoVB::ObjetoNomeado) {
                    const ValorVB o = ValorVB::Objeto(objetos[static_cast<size_t>(f.res.indice)].objeto);
                    return AtribuiEmObjeto(o, QString(), QString(), args, std::move(v), set);
                }
                if (f.res.tipo == ResolucaoVB::Dinamico) {
                    if (ObjetoNomeado* t = Tela(f.nome)) {
                        t->objeto->Atribui(vb, f.nome, args, Valor(std::move(v), set));
                        return;
                    }
                }
                throw ErroVB(ErroVB::TiposIncompativeis);
            }
            if (f.tipo == NoExprVB::Membro) {
                ValorVB o = ObjetoDe(f.a.get());
                return AtribuiEmObjeto(o, f.chave, f.nome, args, std::move(v), set);
            }
            ValorVB o = Avalia(f);
            if (!o.EhObjeto() || o.EhNada())
                throw ErroVB(o.EhMatriz() ? ErroVB::TiposIncompativeis : ErroVB::ObjetoObrigatorio);
            return AtribuiEmObjeto(o, QString(), QString(), args, std::move(v), set);
        }
        default: throw ErroVB(ErroVB::AtribuicaoIlegal);
        }
    }

    // obj.arr in obj.arr(i) = v when arr is an array variable of a script class.
    ValorVB* CampoMatriz(NoExprVB& membro)
    {
        ValorVB* campo = Lugar(membro);
        return campo && campo->EhMatriz() ? campo : nullptr;
    }

    // A variable an Execute made in the running procedure after its text compiled.
    ValorVB* ExtraDoQuadro(const QString& chave)
    {
        if (!quadro->extras)
            return nullptr;
        auto it = quadro->extras->indice.constFind(chave);
        return it == quadro->extras->indice.cend() ? nullptr
                                                   : &quadro->extras->valores[static_cast<size_t>(*it)];
    }

    // ---- Statements ----------------------------------------------------------------------------
    // The error in flight as a script error.
    static ErroVB ErroAtual(int linha)
    {
        try {
            throw;
        } catch (ErroVB& e) {
            if (e.linha == 0)
                e.linha = linha;
            return e;
        } catch (const ErroSistema& e) {
            ErroVB r(e.Numero, e.Descricao, linha);
            r.origem = e.Origem;
            return r;
        } catch (const std::bad_alloc&) {
            return ErroVB(ErroVB::MemoriaInsuficiente, QString(), linha);
        } catch (const std::length_error&) {
            return ErroVB(ErroVB::MemoriaInsuficiente, QString(), linha);
        } catch (const std::exception& e) {
            return ErroVB(ErroVB::ChamadaInvalida, QString::fromLocal8Bit(e.what()), linha);
        }
    }

    Estado ExecutaBloco(const BlocoVB& bloco)
    {
        for (const auto& s : bloco) {
            Passo();
            try {
                const Estado r = Executa(*s);
                if (!fila->pendentes.empty())
                    ExecutaTerminos();
                if (r != Estado::Normal)
                    return r;
            } catch (...) {
                ContinuaDepoisDoErro(s->linha);
            }
        }
        return Estado::Normal;
    }

    // Inside a catch: under On Error Resume Next the error in flight goes to Err and the run goes
    // on; otherwise (and for an interruption) it goes up.
    [[gnu::noinline]] void ContinuaDepoisDoErro(int linha)
    {
        ErroVB e = ErroAtual(linha);
        if (e.fatal || !quadro->resumeNext)
            throw e;
        vb.Err.Numero = e.numero;
        vb.Err.Descricao = e.descricao;
        vb.Err.Origem = e.origem.isEmpty() ? QStringLiteral("Erro de tempo de execução do VBScript") : e.origem;
        vb.Err.ArquivoAjuda = e.arquivoAjuda;
        vb.Err.ContextoAjuda = e.contextoAjuda;
    }

    std::shared_ptr<MatrizVB> NovaMatriz(const std::vector<ExprVB>& limites)
    {
        auto m = std::make_shared<MatrizVB>();
        qint64 total = 1;
        for (const auto& l : limites) {
            const qint64 n = vb.Simples(Avalia(*l)).ParaLong();
            if (n < -1)
                throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
            m->limites.push_back(static_cast<int>(n));
            total *= n + 1;
            if (total > (qint64(1) << 24))
                throw ErroVB(ErroVB::MemoriaInsuficiente);
        }
        m->dados.resize(static_cast<size_t>(total));
        return m;
    }

    ValorVB* SlotDeclarado(DeclaracaoVB& d)
    {
        if (EhVariavel(d.res))
            return Slot(d.res);
        d.res.tipo = ResolucaoVB::Global;
        d.res.indice = AdicionaGlobal(d.chave);
        return Slot(d.res);
    }

    void ReDim(NoInstrVB& s)
    {
        for (auto& d : s.declaracoes) {
            ValorVB* slot = SlotDeclarado(d);
            if (slot->EhMatriz() && slot->matriz()->fixa)
                throw ErroVB(ErroVB::MatrizFixa);
            auto nova = NovaMatriz(d.limites);
            if (s.preserve && slot->EhMatriz()) {
                const MatrizVB& velha = *slot->matriz();
                // Only the last dimension may change (an array never sized takes any shape).
                if (!velha.limites.empty()
                    && (velha.limites.size() != nova->limites.size()
                        || !std::equal(velha.limites.begin(), velha.limites.end() - 1, nova->limites.begin())))
                    throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
                // Copies every element whose subscripts exist in both.
                std::vector<qint64> ind(velha.limites.size(), 0);
                for (size_t k = 0; k < velha.dados.size(); ++k) {
                    qint64 resto = static_cast<qint64>(k);
                    for (size_t j = velha.limites.size(); j-- > 0;) {
                        const qint64 tam = velha.limites[j] + 1;
                        ind[j] = resto % tam;
                        resto /= tam;
                    }
                    const qint64 destino = nova->Indice(ind);
                    if (destino >= 0)
                        nova->dados[static_cast<size_t>(destino)] = velha.dados[k];
                }
            }
            *slot = ValorVB::DeMatriz(std::move(nova));
        }
    }

    // The statements a loop body runs most stay in this switch; the others are out of line,
    // which keeps this frame (one per nesting level of a recursive procedure) small.
    Estado Executa(NoInstrVB& s)
    {
        switch (s.tipo) {
        case NoInstrVB::Atribui:
            if (s.alvo->tipo == NoExprVB::Nome && EhVariavel(s.alvo->res)) {
                ValorVB v = Avalia(*s.expr);
                if (v.EhObjeto())
                    v = vb.Simples(v);
                *Slot(s.alvo->res) = std::move(v);
                return Estado::Normal;
            }
            AtribuiInstrucao(s, false);
            return Estado::Normal;
        case NoInstrVB::AtribuiSet: AtribuiInstrucao(s, true); return Estado::Normal;
        case NoInstrVB::Chama: Chama(s); return Estado::Normal;
        case NoInstrVB::Se:
            for (auto& r : s.ramos)
                if (!r.condicao || CondicaoDoCabecalho(*r.condicao))
                    return ExecutaBloco(r.corpo);
            return Estado::Normal;
        case NoInstrVB::Seleciona: return Seleciona(s);
        case NoInstrVB::Para: return Para(s);
        case NoInstrVB::ParaCada: return ParaCada(s);
        case NoInstrVB::Faca: return Faca(s);
        case NoInstrVB::Sai:
            return s.saida == NoInstrVB::SaiFor ? Estado::SaiFor
                : s.saida == NoInstrVB::SaiDo   ? Estado::SaiDo
                                                : Estado::SaiProcedimento;
        case NoInstrVB::Com: return Com(s);
        default: Declaracao(s); return Estado::Normal;
        }
    }

    [[gnu::noinline]] void AtribuiInstrucao(NoInstrVB& s, bool set) { Atribui(*s.alvo, Avalia(*s.expr), set); }

    [[gnu::noinline]] void Chama(NoInstrVB& s)
    {
        // Call CInt(1): the conversion functions give a value only, they cannot be called.
        if (s.comCall && s.alvo->tipo == NoExprVB::Aplica && s.alvo->a->tipo == NoExprVB::Nome
            && s.alvo->a->res.tipo == ResolucaoVB::Embutida && FuncoesVB::EhConversao(s.alvo->a->res.embutida))
            throw ErroVB(ErroVB::TipoNaoSuportado);
        // An object variable alone as a statement calls its default member.
        if (s.alvo->tipo == NoExprVB::Nome && EhVariavel(s.alvo->res)) {
            const ValorVB o = *Slot(s.alvo->res);
            if (o.EhObjeto() && !o.EhNada()) {
                std::vector<ValorVB> nenhum;
                o.objeto()->Chama(vb, QString(), nenhum);
            }
            return;
        }
        Avalia(*s.alvo);
    }

    // The condition of an If, ElseIf, Do or While. Under On Error Resume Next a condition that
    // raises an error goes to Err and counts as met: the run goes on inside the branch or loop.
    bool CondicaoDoCabecalho(NoExprVB& e, bool seFalhar = true)
    {
        try {
            return OperacoesVB::Condicao(vb.Simples(Avalia(e)));
        } catch (...) {
            ContinuaDepoisDoErro(e.linha);
            return seFalhar;
        }
    }

    // The value of a statement's header (Select Case, With, For Each) under the same rule: set
    // falhou instead of raising when On Error Resume Next takes the error.
    ValorVB ValorDoCabecalho(NoExprVB& e, bool& falhou, bool simples)
    {
        try {
            ValorVB v = Avalia(e);
            return simples ? vb.Simples(v) : v;
        } catch (...) {
            ContinuaDepoisDoErro(e.linha);
            falhou = true;
            return ValorVB();
        }
    }

    // An error in the value of Select Case or of a Case taken by On Error Resume Next enters
    // that Case (the first one for the Select's own value).
    [[gnu::noinline]] Estado Seleciona(NoInstrVB& s)
    {
        bool falhou = false;
        const ValorVB v = ValorDoCabecalho(*s.alvo, falhou, true);
        if (falhou)
            return s.casos.empty() ? Estado::Normal : ExecutaBloco(s.casos.front().corpo);
        for (auto& c : s.casos) {
            bool casa = c.itens.empty();
            for (auto& item : c.itens) {
                try {
                    casa = CasaCaso(v, item);
                } catch (...) {
                    ContinuaDepoisDoErro(item.de->linha);
                    casa = true;
                }
                if (casa)
                    break;
            }
            if (casa)
                return ExecutaBloco(c.corpo);
        }
        return Estado::Normal;
    }

    bool CasaCaso(const ValorVB& v, NoInstrVB::ItemCaso& item)
    {
        const ValorVB de = vb.Simples(Avalia(*item.de));
        if (item.op == 0) {
            const auto r = OperacoesVB::Compara(v, de);
            return r && *r == 0;
        }
        if (item.op == 't') {
            const ValorVB ate = vb.Simples(Avalia(*item.ate));
            const auto r1 = OperacoesVB::Compara(v, de), r2 = OperacoesVB::Compara(v, ate);
            return r1 && r2 && *r1 >= 0 && *r2 <= 0;
        }
        return OperacoesVB::Condicao(OperacoesVB::Binario(static_cast<OperacoesVB::Operador>(item.op), v, de));
    }

    [[gnu::noinline]] Estado Faca(NoInstrVB& s)
    {
        for (;;) {
            Passo();
            // A condition before the body that fails enters it; one after the body leaves.
            if (s.expr && s.condicaoAntes && CondicaoDoCabecalho(*s.expr, !s.ate) == s.ate)
                return Estado::Normal;
            const Estado r = ExecutaBloco(s.corpo);
            if (r == Estado::SaiDo)
                return Estado::Normal;
            if (r != Estado::Normal)
                return r;
            if (s.expr && !s.condicaoAntes && CondicaoDoCabecalho(*s.expr, s.ate) == s.ate)
                return Estado::Normal;
        }
    }

    // A With whose object fails under On Error Resume Next still runs its body (on Nothing).
    [[gnu::noinline]] Estado Com(NoInstrVB& s)
    {
        bool falhou = false;
        ValorVB o = ValorDoCabecalho(*s.alvo, falhou, false);
        if (falhou) {
            o = ValorVB::Nada();
        } else if (!o.EhObjeto()) {
            try {
                throw ErroVB(ErroVB::ObjetoObrigatorio);
            } catch (...) {
                ContinuaDepoisDoErro(s.linha);
                o = ValorVB::Nada();
            }
        }
        Empilha com(pilhaCom, std::move(o));
        return ExecutaBloco(s.corpo);
    }

    // The body of a For or For Each whose header failed under On Error Resume Next: it runs once.
    Estado UmaVez(NoInstrVB& s)
    {
        ContinuaDepoisDoErro(s.linha);
        const Estado r = ExecutaBloco(s.corpo);
        return r == Estado::SaiFor ? Estado::Normal : r;
    }

    // Dim, ReDim, Const, Erase, On Error and Randomize.
    [[gnu::noinline]] void Declaracao(NoInstrVB& s)
    {
        switch (s.tipo) {
        case NoInstrVB::Dim:
            for (auto& d : s.declaracoes)
                if (d.matriz) {
                    ValorVB* slot = SlotDeclarado(d);
                    // An array that another Dim of this run already sized cannot be declared again.
                    if (slot->EhMatriz() && slot->matriz()->fixa && slot->matriz()->declaracao != &d
                        && slot->matriz()->execucao == execucao)
                        throw ErroVB(ErroVB::TiposIncompativeis);
                    auto m = NovaMatriz(d.limites); // Dim a(): no dimensions until ReDim
                    m->fixa = !d.limites.empty();
                    m->declaracao = &d;
                    m->execucao = execucao;
                    *slot = ValorVB::DeMatriz(std::move(m));
                }
            return;
        case NoInstrVB::ReDim: ReDim(s); return;
        case NoInstrVB::Const:
            for (auto& d : s.declaracoes)
                if (d.res.tipo != ResolucaoVB::Constante) // else known since the text compiled
                    *SlotDeclarado(d) = vb.Simples(Avalia(*d.limites[0]));
            return;
        case NoInstrVB::Erase:
            for (auto& d : s.declaracoes) {
                ValorVB* slot = SlotDeclarado(d);
                if (!slot->EhMatriz())
                    throw ErroVB(ErroVB::TiposIncompativeis);
                if (slot->matriz()->fixa) {
                    MatrizVB& m = slot->MatrizParaAlterar();
                    for (auto& x : m.dados)
                        x = ValorVB();
                } else {
                    *slot = ValorVB::DeMatriz(std::make_shared<MatrizVB>());
                }
            }
            return;
        case NoInstrVB::OnErrorResume:
            quadro->resumeNext = true;
            vb.Err = {};
            return;
        case NoInstrVB::OnErrorGoto0:
            quadro->resumeNext = false;
            vb.Err = {};
            return;
        case NoInstrVB::Randomize:
            vb.Semeia(s.expr ? vb.Simples(Avalia(*s.expr)).ParaDouble()
                             : static_cast<double>(std::chrono::steady_clock::now().time_since_epoch().count()));
            return;
        default: return;
        }
    }

    ValorVB* VariavelDoLaco(NoExprVB& alvo)
    {
        if (EhVariavel(alvo.res))
            return Slot(alvo.res);
        if (ResolveTarde(alvo) && (alvo.res.tipo == ResolucaoVB::Global))
            return Slot(alvo.res);
        if (optionExplicit || alvo.res.tipo != ResolucaoVB::Dinamico)
            throw ErroVB(optionExplicit ? ErroVB::VariavelNaoDefinida : ErroVB::AtribuicaoIlegal);
        alvo.res.tipo = ResolucaoVB::Global;
        alvo.res.indice = AdicionaGlobal(alvo.chave);
        return Slot(alvo.res);
    }

    static ValorVB LimiteNumerico(const ValorVB& texto)
    {
        try {
            return ValorVB::Real(texto.ParaDouble());
        } catch (const ErroVB&) {
            throw ErroVB(ErroVB::ForNaoIniciado);
        }
    }

    [[gnu::noinline]] Estado Para(NoInstrVB& s)
    {
        // The bounds are taken once, as numbers: a text is read as its number (a text that is
        // none leaves the loop unentered), so the comparison of each turn is between numbers.
        ValorVB inicio, fim, passo;
        bool sobe = true;
        ValorVB* var = nullptr;
        try {
            inicio = vb.Simples(Avalia(*s.expr));
            fim = vb.Simples(Avalia(*s.fim));
            passo = s.passo ? vb.Simples(Avalia(*s.passo)) : ValorVB::Inteiro(1);
            for (ValorVB* v : std::initializer_list<ValorVB*>{&inicio, &fim, &passo})
                if (v->EhNull())
                    throw ErroVB(ErroVB::UsoInvalidoNull);
                else if (v->EhTexto())
                    *v = LimiteNumerico(*v);
                else if (!v->EhNumerico())
                    throw ErroVB(ErroVB::TiposIncompativeis);
            sobe = passo.ParaDouble() >= 0;
            var = VariavelDoLaco(*s.alvo);
        } catch (...) {
            return UmaVez(s);
        }
        *var = inicio;
        for (;;) {
            Passo();
            const auto c = OperacoesVB::Compara(*var, fim);
            if (!c)
                throw ErroVB(ErroVB::UsoInvalidoNull);
            if (sobe ? *c > 0 : *c < 0)
                return Estado::Normal;
            const Estado r = ExecutaBloco(s.corpo);
            if (r == Estado::SaiFor)
                return Estado::Normal;
            if (r != Estado::Normal)
                return r;
            var = VariavelDoLaco(*s.alvo);
            *var = OperacoesVB::Binario(OperacoesVB::Soma, vb.Simples(*var), passo);
        }
    }

    // The elements of an array in the order For Each walks them: the first subscript fastest.
    static std::vector<ValorVB> OrdemDeForEach(const MatrizVB& m)
    {
        if (m.limites.size() <= 1)
            return m.dados;
        std::vector<ValorVB> r;
        r.reserve(m.dados.size());
        std::vector<qint64> ind(m.limites.size(), 0);
        for (size_t k = 0; k < m.dados.size(); ++k) {
            r.push_back(m.dados[static_cast<size_t>(m.Indice(ind))]);
            for (size_t j = 0; j < ind.size(); ++j) {
                if (++ind[j] <= m.limites[j])
                    break;
                ind[j] = 0;
            }
        }
        return r;
    }

    [[gnu::noinline]] Estado ParaCada(NoInstrVB& s)
    {
        std::vector<ValorVB> elementos;
        try {
            const ValorVB colecao = Avalia(*s.expr);
            if (colecao.EhMatriz())
                elementos = OrdemDeForEach(*colecao.matriz());
            else if (colecao.EhObjeto() && !colecao.EhNada())
                elementos = colecao.objeto()->Elementos(vb);
            else
                throw ErroVB(ErroVB::NaoEColecao);
        } catch (...) {
            return UmaVez(s);
        }
        for (auto& e : elementos) {
            Passo();
            *VariavelDoLaco(*s.alvo) = std::move(e);
            const Estado r = ExecutaBloco(s.corpo);
            if (r == Estado::SaiFor)
                return Estado::Normal;
            if (r != Estado::Normal)
                return r;
        }
        // Walked to the end, the variable is left Empty.
        if (!elementos.empty())
            *VariavelDoLaco(*s.alvo) = ValorVB();
        return Estado::Normal;
    }

    // ---- Entries -------------------------------------------------------------------------------
    // Lets go of every value the script holds, with the terminates that follows (under the time
    // limit), then of every instance still around: their code is gone after this.
    void Encerra()
    {
        for (auto& g : globais)
            g = ValorVB();
        if (!fila->pendentes.empty() && !pilha)
            Protegido([&] {
                ExecutaTerminos();
                return ValorVB();
            });
        fila->pendentes.clear();
        ++fila->geracao;
    }

    template <typename F>
    ResultadoVB Protegido(F&& f)
    {
        ResultadoVB r;
        PilhaVB guarda(LimiteDaPilha(vb.LimitePilha));
        PilhaVB* anterior = pilha;
        pilha = &guarda;
        const bool externo = anterior == nullptr;
        if (externo) {
            ++execucao;
            interromper.store(false);
            comPrazo = vb.TimeOut > 0;
            prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(vb.TimeOut);
            topo.resumeNext = false;
        }
        try {
            r.Valor = f();
            if (externo && !fila->pendentes.empty())
                ExecutaTerminos();
        } catch (...) {
            ErroVB e = ErroAtual(0);
            r.Numero = e.numero;
            r.Descricao = e.descricao;
            r.Origem = e.origem;
            r.Linha = e.linha;
            if (externo) {
                quadro = &topo;
                pilhaCom.clear();
                chamadas = 0;
            }
        }
        pilha = anterior;
        if (externo)
            comPrazo = false;
        return r;
    }
};

ValorVB InstanciaClasseVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    return vb.d->ChamaMembro(*this, nome, args);
}

void InstanciaClasseVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args,
                                const ValorVB& valor)
{
    vb.d->AtribuiMembro(*this, QString(), nome, args, valor, valor.EhObjeto());
}

ValorVB ReferenciaProcVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    if (!nome.isEmpty())
        throw ErroVB(ErroVB::MembroInexistente);
    if (geracao != fila->geracao)
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    return vb.d->ChamaProcedimento(*proc, nullptr, &args);
}

// ---- InterpretadorVB ------------------------------------------------------------------------------

InterpretadorVB::InterpretadorVB(ContextoSistema* contexto) : d(std::make_unique<Impl>(*this, contexto))
{}

InterpretadorVB::~InterpretadorVB()
{
    d->Encerra();
}

ContextoSistema& InterpretadorVB::Contexto() const
{
    return d->ctx ? *d->ctx : ContextoSistema::Atual();
}

void InterpretadorVB::AdicionaObjeto(const QString& nome, QObject* objeto, bool membrosGlobais)
{
    AdicionaObjeto(nome, objeto ? ValorDeObjeto(objeto).objetoPtr() : nullptr, membrosGlobais);
}

void InterpretadorVB::AdicionaObjeto(const QString& nome, std::shared_ptr<ObjetoVB> objeto, bool membrosGlobais)
{
    const QString chave = nome.toLower();
    auto it = d->indiceObjeto.constFind(chave);
    if (it != d->indiceObjeto.cend()) {
        d->objetos[static_cast<size_t>(*it)] = {nome, std::move(objeto), membrosGlobais};
        return;
    }
    d->indiceObjeto.insert(chave, static_cast<int>(d->objetos.size()));
    d->objetos.push_back({nome, std::move(objeto), membrosGlobais});
}

void InterpretadorVB::DefineVariavel(const QString& nome, const ValorVB& valor)
{
    Global(nome) = valor;
}

ValorVB InterpretadorVB::Variavel(const QString& nome) const
{
    auto it = d->indiceGlobal.constFind(nome.toLower());
    return it == d->indiceGlobal.cend() ? ValorVB() : d->globais[static_cast<size_t>(*it)];
}

ValorVB& InterpretadorVB::Global(const QString& nome)
{
    return d->globais[static_cast<size_t>(d->AdicionaGlobal(nome.toLower()))];
}

void InterpretadorVB::AdicionaAdaptador(Adaptador adaptador)
{
    d->adaptadores.push_back(std::move(adaptador));
}

ValorVB InterpretadorVB::ValorDeObjeto(QObject* objeto)
{
    if (!objeto)
        return ValorVB::Nada();
    for (const auto& a : d->adaptadores)
        if (auto o = a(objeto))
            return ValorVB::Objeto(std::move(o));
    return ValorVB::Objeto(std::make_shared<ObjetoQtVB>(objeto));
}

ResultadoVB InterpretadorVB::Executa(const QString& codigo)
{
    return d->Protegido([&] {
        auto p = std::make_unique<ProgramaVB>(AnalisadorVB::Programa(codigo));
        // Kept before compiling: the procedure table points into it even when compiling fails.
        ProgramaVB& programa = *p;
        d->programas.push_back(std::move(p));
        d->Compila(programa);
        d->ExecutaBloco(programa.corpo);
        return ValorVB();
    });
}

ResultadoVB InterpretadorVB::Avalia(const QString& expressao)
{
    ResultadoVB erro;
    auto e = Compila(expressao, &erro);
    if (!e)
        return erro;
    return Avalia(*e);
}

std::shared_ptr<InterpretadorVB::Expressao> InterpretadorVB::Compila(const QString& expressao, ResultadoVB* erro)
{
    std::shared_ptr<Expressao> r;
    ResultadoVB res = d->Protegido([&] {
        auto e = std::make_shared<Expressao>();
        e->arvore = AnalisadorVB::Expressao(expressao);
        d->Resolve(*e->arvore, nullptr);
        r = std::move(e);
        return ValorVB();
    });
    if (erro)
        *erro = res;
    return res.Ok() ? r : nullptr;
}

ResultadoVB InterpretadorVB::Avalia(Expressao& expressao)
{
    return d->Protegido([&] { return Simples(d->Avalia(*expressao.arvore)); });
}

void InterpretadorVB::ExecutaTexto(const QString& codigo, bool global)
{
    d->ExecutaTexto(codigo, global);
}

ValorVB InterpretadorVB::AvaliaTexto(const QString& expressao)
{
    return d->AvaliaTexto(expressao);
}

ValorVB InterpretadorVB::ReferenciaProcedimento(const QString& nome)
{
    return d->ReferenciaProcedimento(nome);
}

void InterpretadorVB::Reseta()
{
    d->Encerra();
    d->globais.clear();
    d->indiceGlobal.clear();
    d->procs.clear();
    d->programas.clear();
    d->objetos.clear();
    d->indiceObjeto.clear();
    d->classes.clear();
    d->constantes.clear();
    d->optionExplicit = false;
    Localidade = 1046;
    d->topo = Quadro();
    d->quadro = &d->topo;
    Err = {};
}

void InterpretadorVB::Interrompe()
{
    d->interromper.store(true);
}

ValorVB InterpretadorVB::Simples(const ValorVB& valor)
{
    if (!valor.EhObjeto())
        return valor;
    if (valor.EhNada())
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    std::vector<ValorVB> args;
    ValorVB r = valor.objeto()->Chama(*this, QString(), args);
    if (r.EhObjeto()) // a default member that is an object has no value of its own
        throw ErroVB(ErroVB::MembroInexistente);
    return r;
}

float InterpretadorVB::Aleatorio(const ValorVB& argumento)
{
    // The runtime's generator: x = (x * 16598013 + 12820163) mod 2^24.
    const double a = argumento.EhEmpty() || argumento.EhOmitido() ? 1 : argumento.ParaDouble();
    if (a < 0) {
        const float f = static_cast<float>(a);
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        d->semente = (bits + (bits >> 24)) & 0xFFFFFF;
    }
    if (a != 0)
        d->semente = (d->semente * 16598013u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(d->semente) / 16777216.0f;
}

void InterpretadorVB::Semeia(double semente)
{
    const double v = std::fmod(std::fabs(semente), 16777216.0);
    d->semente = (d->semente & 0xFF) | ((static_cast<quint32>(v) & 0xFFFF) << 8);
}
