/*
 * Lets scripts call a DBFunc by member name. Instala registers an adapter that wraps a DBFunc in
 * an ObjetoDBFuncVB; Chama then looks the lower-cased name up in one static table, and the entry
 * found converts the script arguments, calls the DBFunc and converts the result back. Names absent
 * from the table go to the generic ObjetoQtVB bridge. The wrapper does not own the DBFunc: Db()
 * checks on use that it still exists and raises a script error when it does not.
 */
#include "core/dados/vbscript/ObjetoDBFuncVB.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/base/vbscript/ObjetoQtVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"

#include <QHash>

namespace {

// The arguments of one call, with the defaults of the member's omitted ones.
struct Argumentos {
    // Both members are references to the data of the running call, so an Argumentos must not
    // outlive the Chama that builds it.
    InterpretadorVB& vb;
    std::vector<ValorVB>& a;
    // False both for an argument past the end of the list and for one left blank between commas,
    // so T, B and L give the same default in either case.
    bool Tem(size_t i) const { return i < a.size() && !a[i].EhOmitido(); }
    // For required arguments: a position past the end raises an error here, while T, B and L fall
    // back to a default. Thus Add with only a field name fails at V(1), before anything is staged.
    ValorVB V(size_t i) const
    {
        if (i >= a.size())
            throw ErroVB(ErroVB::NumeroArgumentos);
        return vb.Simples(a[i]);
    }
    // An argument that is absent becomes padrao without an error, so an entry that reads its first
    // argument with T(0) passes an empty text to the DBFunc when the script gives none.
    QString T(size_t i, const QString& padrao = QString()) const { return Tem(i) ? V(i).TextoOuVazio() : padrao; }
    bool B(size_t i, bool padrao) const { return Tem(i) ? V(i).ParaBool() : padrao; }
    qint64 L(size_t i, qint64 padrao = 0) const { return Tem(i) ? V(i).ParaLong() : padrao; }
    // Checks the upper limit only; a missing required argument is noticed later, by V.
    void Maximo(size_t n) const
    {
        if (a.size() > n)
            throw ErroVB(ErroVB::NumeroArgumentos);
    }
};

// A null recordset becomes Nothing, so a script has to test for it before it uses a member of the
// result.
ValorVB Rs(RecordsetPtr rs)
{
    return rs ? ValorVB::Objeto(std::make_shared<ObjetoRecordsetVB>(std::move(rs))) : ValorVB::Nada();
}

// A value that QVariant cannot convert gives an invalid QDateTime instead of an error, and that is
// what FormataData then receives.
QDateTime DataDe(const ValorVB& v)
{
    const QVariant q = v.ParaQVariant();
    return q.toDateTime();
}

using Membro = ValorVB (*)(DBFunc&, Argumentos&);

// The keys must be in lower case, because TemMembro and Chama lower the name before they search: a
// key written "DBSeek" would never be found. The table is built on the first call, shared by all
// wrappers and not changed afterwards, so the iterators that Chama takes from separate calls
// belong to the same container.
const QHash<QString, Membro>& Membros()
{
    static const QHash<QString, Membro> t = [] {
        QHash<QString, Membro> m;
        // As in the other entries, Maximo comes first, so a call with too many arguments fails
        // before it reaches the database. The lambdas capture nothing, which is what lets them be
        // stored as plain Membro function pointers; the DBFunc and the arguments come in as
        // parameters.
        m.insert(QStringLiteral("carregarecordset"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return Rs(db.CarregaRecordset(a.T(0), a.B(1, true)));
        });
        m.insert(QStringLiteral("carregaobjeto"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return Rs(db.CarregaObjeto(a.T(0), a.B(1, true), a.B(2, false)));
        });
        m.insert(QStringLiteral("executacomando"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::Logico(db.ExecutaComando(a.T(0), a.B(1, true), a.B(2, false)));
        });
        // With three arguments given, positions 3, 4 and 5 take their defaults: true, false and an
        // empty text. The defaults are written here, so they have to be kept in step by hand with
        // those the script authors expect.
        m.insert(QStringLiteral("dbseek"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(6);
            return ValorVB::DeQVariant(db.DBSeek(a.T(0), a.T(1), a.T(2), a.B(3, true), a.B(4, false), a.T(5)));
        });
        m.insert(QStringLiteral("recordcount"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return ValorVB::Longo(db.RecordCount(a.T(0), a.T(1)));
        });
        m.insert(QStringLiteral("recordsum"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(4);
            return ValorVB::Real(db.RecordSum(a.T(0), a.T(1), a.T(2), a.T(3)));
        });
        m.insert(QStringLiteral("recordmax"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::Real(db.RecordMax(a.T(0), a.T(1), a.T(2)));
        });
        m.insert(QStringLiteral("recordmin"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::Real(db.RecordMin(a.T(0), a.T(1), a.T(2)));
        });
        m.insert(QStringLiteral("recordexists"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return ValorVB::Logico(db.RecordExists(a.T(0), a.T(1)));
        });
        // The value is read with V and stays a QVariant, so its type reaches Add; the field name
        // goes through T and becomes text.
        m.insert(QStringLiteral("add"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(5);
            db.Add(a.T(0), a.V(1).ParaQVariant(), a.B(2, true), a.B(3, false), a.B(4, false));
            return ValorVB();
        });
        m.insert(QStringLiteral("removeall"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            db.RemoveAll();
            return ValorVB();
        });
        m.insert(QStringLiteral("remove"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(1);
            db.Remove(static_cast<int>(a.L(0)));
            return ValorVB();
        });
        m.insert(QStringLiteral("count"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::Inteiro(db.Count());
        });
        m.insert(QStringLiteral("insert"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::DeQVariant(db.Insert(a.T(0), a.T(1), a.B(2, true)));
        });
        m.insert(QStringLiteral("update"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(4);
            return ValorVB::Logico(db.Update(a.T(0), a.T(1), a.B(2, true), a.B(3, false)));
        });
        m.insert(QStringLiteral("delete"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return ValorVB::Logico(db.Delete(a.T(0), a.T(1)));
        });
        // A statement with bound values: each ? takes the next element of the array (or the one
        // value given); the text stays the same from call to call, so it is prepared once.
        m.insert(QStringLiteral("executainstrucao"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            QVariantList valores;
            // Without a second argument the list stays empty. An array of three elements gives
            // three values in the array's order, an empty array gives none, and a value that is
            // not an array gives a list of one.
            if (a.Tem(1)) {
                const ValorVB v = a.V(1);
                if (const MatrizVB* matriz = v.matriz())
                    for (const ValorVB& e : matriz->dados)
                        valores << a.vb.Simples(e).ParaQVariant();
                else
                    valores << v.ParaQVariant();
            }
            // A script has no ResultadoBanco to inspect, so a failed statement is reported as -1,
            // which keeps it apart from a result of 0.
            const ResultadoBanco<int> r = db.ExecutaInstrucao(a.T(0), valores);
            return ValorVB::Longo(r.Ok() ? r.Valor() : -1);
        });
        m.insert(QStringLiteral("update2"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::Logico(db.Update2(a.T(0), a.T(1), a.T(2)));
        });
        m.insert(QStringLiteral("insert2"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(3);
            return ValorVB::Logico(db.Insert2(a.T(0), a.T(1), a.T(2)));
        });
        m.insert(QStringLiteral("bengintrans"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            db.BenginTrans();
            return ValorVB();
        });
        m.insert(QStringLiteral("committrans"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            db.CommitTrans();
            return ValorVB();
        });
        m.insert(QStringLiteral("rollbacktrans"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            db.RollBackTrans();
            return ValorVB();
        });
        m.insert(QStringLiteral("data"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::DeQVariant(QVariant(db.Data()));
        });
        m.insert(QStringLiteral("hora"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::DeQVariant(QVariant(db.Hora()));
        });
        m.insert(QStringLiteral("datahora"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::DeQVariant(QVariant(db.DataHora()));
        });
        m.insert(QStringLiteral("extenso"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return ValorVB::Texto(db.Extenso(a.V(0).ParaDouble(), a.T(1)));
        });
        m.insert(QStringLiteral("formatadata"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(1);
            return ValorVB::Texto(db.FormataData(DataDe(a.V(0))));
        });
        m.insert(QStringLiteral("literaltexto"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(1);
            return ValorVB::Texto(db.LiteralTexto(a.T(0)));
        });
        m.insert(QStringLiteral("literalvalor"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(1);
            return ValorVB::Texto(db.LiteralValor(a.V(0).ParaQVariant()));
        });
        m.insert(QStringLiteral("tabelaexiste"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(1);
            return ValorVB::Logico(db.TabelaExiste(a.T(0)));
        });
        m.insert(QStringLiteral("campoexiste"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(2);
            return ValorVB::Logico(db.CampoExiste(a.T(0), a.T(1)));
        });
        // Reads the DBFunc's public field directly, and is the one entry whose name Atribui also
        // accepts for writing.
        m.insert(QStringLiteral("tipobanco"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::Longo(db.TipoBanco);
        });
        m.insert(QStringLiteral("bancodados"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::Texto(db.BancoDados);
        });
        m.insert(QStringLiteral("servidor"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::Texto(db.servidor);
        });
        m.insert(QStringLiteral("usuario"), [](DBFunc& db, Argumentos& a) {
            a.Maximo(0);
            return ValorVB::Texto(db.Usuario);
        });
        return m;
    }();
    return t;
}

} // namespace

ObjetoDBFuncVB::ObjetoDBFuncVB(DBFunc* db) : m_db(db)
{}

// Needed once per interpreter, before scripts receive a DBFunc. The adapter answers nullptr for a
// QObject of another class, which this bridge then leaves alone.
void ObjetoDBFuncVB::Instala(InterpretadorVB& vb)
{
    vb.AdicionaAdaptador([](QObject* o) -> std::shared_ptr<ObjetoVB> {
        if (auto* db = qobject_cast<DBFunc*>(o))
            return std::make_shared<ObjetoDBFuncVB>(db);
        return nullptr;
    });
}

// m_db is a QPointer, which Qt clears when the DBFunc is destroyed. A script that kept the wrapper
// longer than that gets an "object not set" kind of error here instead of a call through a
// dangling pointer.
DBFunc& ObjetoDBFuncVB::Db() const
{
    if (!m_db)
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    return *m_db;
}

// Returns the address of the DBFunc and not of the wrapper, so two wrappers made for the same
// DBFunc have one identity. It is null once the DBFunc is gone, and unlike Db() it does not throw.
const void* ObjetoDBFuncVB::Identidade() const
{
    return m_db.data();
}

// Looks in the table only; a name that Chama would pass on to ObjetoQtVB gives false here.
bool ObjetoDBFuncVB::TemMembro(const QString& nome) const
{
    return Membros().contains(nome.toLower());
}

ValorVB ObjetoDBFuncVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const auto it = Membros().constFind(nome.toLower());
    // The table is searched first, so an entry there takes precedence over an invokable or
    // property of the same name.
    if (it == Membros().cend()) {
        // Members added as invokables or properties of the object itself.
        ObjetoQtVB qt(&Db());
        return qt.Chama(vb, nome, args);
    }
    Argumentos a{vb, args};
    return (*it)(Db(), a);
}

// Accepts tipobanco alone. Other names, including readable ones such as servidor or usuario, raise
// AtribuicaoIlegal, and an assignment with an index is refused before the DBFunc is touched.
void ObjetoDBFuncVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor)
{
    if (!args.empty())
        throw ErroVB(ErroVB::NumeroArgumentos);
    const QString n = nome.toLower();
    DBFunc& db = Db();
    const ValorVB v = vb.Simples(valor);
    if (n == QLatin1String("tipobanco"))
        db.TipoBanco = static_cast<int>(v.ParaLong());
    else
        throw ErroVB(ErroVB::AtribuicaoIlegal);
}
