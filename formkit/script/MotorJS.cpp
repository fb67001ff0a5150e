/*
 * Runs JScript-like code in a QJSEngine over the same ObjetoVB objects that the VB interpreter
 * uses. Executa puts the code inside a with block over a proxy of global names, which
 * PonteGlobaisJS resolves against the list filled by AdicionaObjeto. An object found there reaches
 * the script as a proxy over a PonteObjetoJS, which turns arguments into VB values, calls the
 * object and turns the answer back. Exceptions from the objects become JS errors at that bridge,
 * and Executa reduces whatever the script leaves uncaught to a number, a line and a description.
 */
#include "formkit/script/MotorJS.h"

#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/ObjetoQtVB.h"
#include "core/dados/vbscript/ObjetoDBFuncVB.h"

#include <QDateTime>
#include <QHash>
#include <QJSEngine>
#include <QMetaMethod>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

// Members read as properties in JScript (anything else is a method to call).
const QHash<QString, QSet<QString>>& PropriedadesPorTipo()
{
    // Keys and members are in lower case because propriedade lowers both names before the lookup;
    // an entry with a capital would never match. With this table rs.EOF gives the value at once,
    // while rs.MoveNext gives a function that the script still has to call.
    static const QHash<QString, QSet<QString>> t = {
        {QStringLiteral("recordset"),
         {"eof", "bof", "fields", "recordcount", "absoluteposition", "bookmark", "sort", "filter", "editmode",
          "state"}},
        {QStringLiteral("field"),
         {"value", "name", "type", "definedsize", "precision", "numericscale", "originalvalue", "underlyingvalue"}},
        {QStringLiteral("fields"), {"count"}},
        {QStringLiteral("dictionary"), {"count", "comparemode"}},
        {QStringLiteral("collection"), {"count"}},
        {QStringLiteral("dbfunc"), {"tipobanco", "bancodados", "servidor", "usuario"}},
        {QStringLiteral("dbfunccol"), {"valor", "campo", "atualiza", "tipo"}},
    };
    return t;
}

// A host object as JScript sees it: a callable proxy (its call is the default member, rs("x"))
// whose property reads, writes and calls go to the bridge's members.
const char* const kFabrica = R"JS(
(function (ponte) {
    var alvo = function () {};
    return new Proxy(alvo, {
        get: function (t, p) {
            if (p === "__vkPonte") return ponte;
            if (p === Symbol.toPrimitive || p === "valueOf" || p === "toString")
                return function () { return ponte.chama("", []); };
            if (typeof p !== "string") return undefined;
            if (ponte.propriedade(p)) return ponte.chama(p, []);
            return function () { return ponte.chama(p, Array.prototype.slice.call(arguments)); };
        },
        set: function (t, p, v) { ponte.atribui(p, v); return true; },
        has: function (t, p) { return typeof p === "string" && ponte.tem(p); },
        apply: function (t, self, args) { return ponte.chama("", Array.prototype.slice.call(args)); }
    });
})
)JS";

// The global names (exposed objects and the members of a screen), found without regard to case;
// the script runs inside a with block over it.
const char* const kGlobais = R"JS(
(function (g) {
    return new Proxy({}, {
        has: function (t, p) { return typeof p === "string" && g.tem(p); },
        get: function (t, p) {
            if (typeof p !== "string") return undefined;
            var o = g.objeto(p);
            if (o !== undefined) return o;
            var d = g.dono(p);
            return d === undefined ? undefined : d[p];
        },
        set: function (t, p, v) {
            var d = g.dono(p);
            if (d !== undefined) d[p] = v;
            return true;
        }
    });
})
)JS";

// One registered name. With globais set, the object's members also answer without the name in
// front. A null objeto still occupies its name, which the script then reads as null.
struct Nomeado {
    QString nome;
    std::shared_ptr<ObjetoVB> objeto;
    bool globais = false;
};

} // namespace

// The bridges keep a plain pointer to this, and the engine owns them. Members are destroyed in
// reverse order, so the JS values go before the engine, and the engine with its bridges goes
// before vb; keep the declarations in this order.
struct MotorJS::Impl {
    ContextoSistema* ctx;
    InterpretadorVB vb; // the bridges' calls need an interpreter (argument values, adapters)
    std::unique_ptr<QJSEngine> js;
    QJSValue fabrica;
    QJSValue globais;
    // Registration order matters: when two objects with global members share a member name, the
    // first one answers. Pointers returned by Acha point into this vector and last only until it
    // changes.
    std::vector<Nomeado> objetos;

    explicit Impl(ContextoSistema* c) : ctx(c), vb(c) { ObjetoDBFuncVB::Instala(vb); }

    void Cria();
    QJSValue Embrulha(std::shared_ptr<ObjetoVB> o);
    QJSValue ParaJS(const ValorVB& v);
    ValorVB ParaVB(const QJSValue& v);
    void Lanca(long numero, const QString& descricao);
    void LancaAtual();
    const Nomeado* Acha(const QString& nome) const
    {
        for (const Nomeado& n : objetos)
            if (n.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &n;
        return nullptr;
    }
};

// The host end of one object's proxy. It shares ownership, so an object held in a script variable
// stays alive even after its name is registered again for another.
class PonteObjetoJS : public QObject {
    Q_OBJECT
public:
    PonteObjetoJS(MotorJS::Impl* m, std::shared_ptr<ObjetoVB> o) : m(m), objeto(std::move(o)) {}

    // An empty nome means the default member: rs("x") arrives as nome "" with args ["x"]. No C++
    // exception may leave this method, since the caller is the JS engine; after LancaAtual the
    // returned undefined is discarded and the script sees the error.
    Q_INVOKABLE QJSValue chama(const QString& nome, const QJSValue& args)
    {
        try {
            std::vector<ValorVB> a;
            const int n = args.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < n; ++i)
                a.push_back(m->ParaVB(args.property(static_cast<quint32>(i))));
            return m->ParaJS(objeto->Chama(m->vb, nome, a));
        } catch (...) {
            m->LancaAtual();
        }
        return QJSValue();
    }
    Q_INVOKABLE void atribui(const QString& nome, const QJSValue& valor)
    {
        try {
            std::vector<ValorVB> a;
            objeto->Atribui(m->vb, nome, a, m->ParaVB(valor));
        } catch (...) {
            m->LancaAtual();
        }
    }
    // Tells the proxy whether reading a member yields its value now or a function to call later.
    // For a Qt object every name is a property unless a method carries it; for the others only the
    // names in the table are properties.
    Q_INVOKABLE bool propriedade(const QString& nome) const
    {
        if (auto* qt = dynamic_cast<ObjetoQtVB*>(objeto.get())) {
            const QObject* o = qt->Objeto();
            // With the control gone there are no methods to search, so the read goes straight to
            // the object instead of handing back a function.
            if (!o)
                return true;
            const QMetaObject* mo = o->metaObject();
            // Starts past QObject's own methods, and skips signals, so a property that shares its
            // name with a signal still reads as a property.
            for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
                const QMetaMethod mm = mo->method(i);
                if (mm.methodType() != QMetaMethod::Signal
                    && QString::fromLatin1(mm.name()).compare(nome, Qt::CaseInsensitive) == 0)
                    return false;
            }
            return true;
        }
        const auto it = PropriedadesPorTipo().constFind(objeto->NomeTipo().toLower());
        return it != PropriedadesPorTipo().cend() && it->contains(nome.toLower());
    }
    Q_INVOKABLE bool tem(const QString& nome) const { return objeto->TemMembro(nome); }

    MotorJS::Impl* m;
    std::shared_ptr<ObjetoVB> objeto;
};

class PonteGlobaisJS : public QObject {
    Q_OBJECT
public:
    explicit PonteGlobaisJS(MotorJS::Impl* m) : m(m) {}

    // The with block asks this for each free name. False lets the name fall through to the
    // engine's own globals, such as Math; a registered object of the same name hides them.
    Q_INVOKABLE bool tem(const QString& nome) const { return m->Acha(nome) || Dono(nome); }
    // Undefined means that no object has this name and sends the proxy on to dono. A name
    // registered without an object must therefore give null, which ends the search.
    Q_INVOKABLE QJSValue objeto(const QString& nome) const
    {
        const Nomeado* n = m->Acha(nome);
        if (!n)
            return QJSValue(QJSValue::UndefinedValue);
        return n->objeto ? m->Embrulha(n->objeto) : QJSValue(QJSValue::NullValue);
    }
    Q_INVOKABLE QJSValue dono(const QString& nome) const
    {
        const Nomeado* n = Dono(nome);
        return n ? m->Embrulha(n->objeto) : QJSValue(QJSValue::UndefinedValue);
    }

private:
    // Skips entries without an object, which is why dono can wrap the result unchecked.
    const Nomeado* Dono(const QString& nome) const
    {
        for (const Nomeado& n : m->objetos)
            if (n.globais && n.objeto && n.objeto->TemMembro(nome))
                return &n;
        return nullptr;
    }
    MotorJS::Impl* m;
};

void MotorJS::Impl::Cria()
{
    // The engine's compiler of hot code now and then crashed when a run was interrupted at its
    // time limit (a loop without end stopped by the watch, seen under load): user scripts are
    // short, so they run on the engine's interpreter. Read when the first engine is made.
    if (!qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
    js = std::make_unique<QJSEngine>();
    fabrica = js->evaluate(QString::fromUtf8(kFabrica));
    // The bridge has no parent, so the engine owns it and deletes it.
    globais = js->evaluate(QString::fromUtf8(kGlobais)).call({js->newQObject(new PonteGlobaisJS(this))});
    js->globalObject().setProperty(QStringLiteral("__vkGlobais"), globais);
}

// The object must not be null, because the bridge calls through it unchecked; callers turn null
// into a JS null first. Each call builds a new proxy, so two reads of one name give distinct JS
// objects over the same ObjetoVB.
QJSValue MotorJS::Impl::Embrulha(std::shared_ptr<ObjetoVB> o)
{
    // The bridge belongs to the script side: it goes when the script lets the object go.
    return fabrica.call({js->newQObject(new PonteObjetoJS(this, std::move(o)))});
}

QJSValue MotorJS::Impl::ParaJS(const ValorVB& v)
{
    // Nothing and Null both reach the script as null, and ParaVB reads null back as Null.
    if (v.EhObjeto())
        return v.EhNada() ? QJSValue(QJSValue::NullValue) : Embrulha(v.objetoPtr());
    if (v.EhMatriz()) {
        const auto& dados = v.matriz()->dados;
        QJSValue a = js->newArray(static_cast<uint>(dados.size()));
        for (size_t i = 0; i < dados.size(); ++i)
            a.setProperty(static_cast<quint32>(i), ParaJS(dados[i]));
        return a;
    }
    if (v.EhEmpty() || v.EhOmitido())
        return QJSValue(QJSValue::UndefinedValue);
    if (v.EhNull())
        return QJSValue(QJSValue::NullValue);
    return js->toScriptValue(v.ParaQVariant());
}

ValorVB MotorJS::Impl::ParaVB(const QJSValue& v)
{
    if (v.isUndefined())
        return ValorVB();
    if (v.isNull())
        return ValorVB::Nulo();
    if (v.isBool())
        return ValorVB::Logico(v.toBool());
    if (v.isNumber()) {
        const double d = v.toNumber();
        // JS has a single number type, so whole values within 32-bit range become integers: 3.0
        // gives the integer 3, while 2.5, 3000000000, NaN and infinity stay real.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 2147483647.0)
            return ValorVB::Numero(static_cast<qint64>(d));
        return ValorVB::Real(d);
    }
    if (v.isString())
        return ValorVB::Texto(v.toString());
    // Must come before the object test, because a JS date is an object too.
    if (v.isDate())
        return ValorVB::DeQVariant(QVariant(v.toDateTime()));
    if (v.isObject()) {
        // A proxy from Embrulha answers this name with its bridge, so a host object passed back as
        // an argument arrives as the original ObjetoVB and not as a wrapper.
        const QJSValue p = v.property(QStringLiteral("__vkPonte"));
        if (auto* ponte = qobject_cast<PonteObjetoJS*>(p.toQObject()))
            return ValorVB::Objeto(ponte->objeto);
        if (v.isQObject())
            return vb.ValorDeObjeto(v.toQObject());
        if (v.isArray()) {
            std::vector<ValorVB> e;
            const int n = v.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < n; ++i)
                e.push_back(ParaVB(v.property(static_cast<quint32>(i))));
            return ValorVB::DeMatriz(MatrizVB::Vetor(std::move(e)));
        }
    }
    return ValorVB::DeQVariant(v.toVariant());
}

// The number and description let a script's catch block read e.number, and let Executa recover the
// VB number if nobody catches it. throwError only marks the error; the script sees it once the
// bridge method returns.
void MotorJS::Impl::Lanca(long numero, const QString& descricao)
{
    QJSValue e = js->newErrorObject(QJSValue::GenericError, descricao);
    e.setProperty(QStringLiteral("number"), static_cast<double>(numero));
    e.setProperty(QStringLiteral("description"), descricao);
    js->throwError(e);
}

// Call it only inside a catch block: the bare throw raises the current exception again to sort it
// by type, and with none active it ends the program.
void MotorJS::Impl::LancaAtual()
{
    try {
        throw;
    } catch (const ErroVB& e) {
        Lanca(e.numero, e.descricao);
    } catch (...) {
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        Lanca(e.Numero, e.Descricao);
    }
}

MotorJS::MotorJS(ContextoSistema* contexto) : d(std::make_unique<Impl>(contexto))
{
    d->Cria();
}

MotorJS::~MotorJS() = default;

void MotorJS::AdicionaObjeto(const QString& nome, QObject* objeto, bool membrosGlobais)
{
    AdicionaObjeto(nome, objeto ? d->vb.ValorDeObjeto(objeto).objetoPtr() : nullptr, membrosGlobais);
}

// A name that differs only in case replaces the earlier entry in its slot, so the object keeps its
// rank in the search for global members.
void MotorJS::AdicionaObjeto(const QString& nome, std::shared_ptr<ObjetoVB> objeto, bool membrosGlobais)
{
    for (Nomeado& n : d->objetos)
        if (n.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            n = {nome, std::move(objeto), membrosGlobais};
            return;
        }
    d->objetos.push_back({nome, std::move(objeto), membrosGlobais});
}

// On success the result stays as constructed. Variables declared with var remain in the engine for
// the next run, until Reseta.
ResultadoVB MotorJS::Executa(const QString& codigo)
{
    ResultadoVB r;
    d->js->setInterrupted(false);
    // The opening of the block stays on the script's first line, so line numbers are the script's.
    QStringList pilha;
    // The line break before the closing brace keeps a final // comment in the script from
    // swallowing it.
    const QJSValue v = d->js->evaluate(QStringLiteral("with (__vkGlobais) { ") + codigo + QStringLiteral("\n}"),
                                       QStringLiteral("script"), 1, &pilha);
    // Read before the flag is cleared on the next line, as the checks below depend on it.
    const bool interrompido = d->js->isInterrupted();
    d->js->setInterrupted(false);
    // The stack is tested too because a script can throw something that is not an error: throw "x"
    // returns a plain string, and only the filled stack shows that it failed.
    if (!v.isError() && !interrompido && pilha.isEmpty())
        return r;
    r.Linha = v.isObject() ? v.property(QStringLiteral("lineNumber")).toInt() : 0;
    // An error raised by a host object carries no line of its own: the script's frame has it
    // ("function:line:column:file").
    for (const QString& quadro : pilha) {
        if (r.Linha > 0)
            break;
        const QStringList partes = quadro.split(QLatin1Char(':'));
        // For "f:12:5:script" the line is 12. Frames of the proxy code carry no such file name and
        // are passed over.
        if (partes.size() >= 4 && partes.last() == QLatin1String("script"))
            r.Linha = partes.at(1).toInt();
    }
    if (interrompido) {
        r.Numero = ErroVB::Interrompido;
        r.Descricao = ErroVB::Descricao(ErroVB::Interrompido);
        return r;
    }
    const QJSValue numero = v.isObject() ? v.property(QStringLiteral("number")) : QJSValue();
    const QString nome = v.isObject() ? v.property(QStringLiteral("name")).toString() : QString();
    r.Descricao = v.isObject() ? v.property(QStringLiteral("message")).toString() : QString();
    // A number on the thrown object wins over its type: errors raised by Lanca keep their VB
    // number, and throw {number: 7, message: "x"} gives 7 and "x".
    if (numero.isNumber())
        r.Numero = static_cast<long>(numero.toNumber());
    else if (nome == QLatin1String("SyntaxError"))
        r.Numero = ErroVB::ErroSintaxe;
    else if (nome == QLatin1String("ReferenceError"))
        r.Numero = 5009;
    else
        r.Numero = 5022;
    // Covers thrown values that are not objects: throw "x" ends with 5022 and the description "x".
    if (r.Descricao.isEmpty())
        r.Descricao = v.toString();
    return r;
}

// Drops the script's variables along with the engine, and the registered objects, which must be
// added again. Not to be called while Executa is running, since Cria destroys the engine in use.
void MotorJS::Reseta()
{
    d->objetos.clear();
    d->Cria();
}

// Executa blocks its thread, so this is for another thread to call meanwhile. The engine notices
// the flag between script steps; a host call in progress finishes first.
void MotorJS::Interrompe()
{
    d->js->setInterrupted(true);
}

#include "MotorJS.moc"
