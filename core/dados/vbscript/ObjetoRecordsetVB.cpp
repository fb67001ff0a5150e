/*
 * Gives scripts an ADO-like view of a Recordset. ObjetoRecordsetVB dispatches on the lower-cased
 * member name and works on the shared Recordset, whose current row the moves, Find and the
 * bookmark change. Fields are handed out as small objects that hold only the recordset and a
 * column index, so what they read or write depends on the row current at that moment. Names and
 * ordinals are both resolved by IndiceDe, which the default member, Collect, Fields and the
 * assignments all go through.
 */
#include "core/dados/vbscript/ObjetoRecordsetVB.h"

#include "core/base/ErroSistema.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

namespace {

// Reads a required argument: a missing one raises NumeroArgumentos instead of indexing past the
// end of the vector.
ValorVB Arg(InterpretadorVB& vb, std::vector<ValorVB>& args, size_t i)
{
    if (i >= args.size())
        throw ErroVB(ErroVB::NumeroArgumentos);
    return vb.Simples(args[i]);
}

// Guards members that take no arguments, so that a stray index such as rs.EOF(1) is an error and
// is not silently dropped.
void SemArgs(const std::vector<ValorVB>& args)
{
    if (!args.empty())
        throw ErroVB(ErroVB::NumeroArgumentos);
}

// One field of the current row (reads and writes go to whichever row is current then).
class ObjetoCampo : public ObjetoVB {
public:
    // The index is not checked here; the callers supply one that IndiceDe has validated or that
    // comes from a loop below FieldCount().
    ObjetoCampo(RecordsetPtr rs, int indice) : m_rs(std::move(rs)), m_indice(indice) {}
    QString NomeTipo() const override { return QStringLiteral("Field"); }
    ValorVB Chama(InterpretadorVB&, const QString& nome, std::vector<ValorVB>& args) override
    {
        SemArgs(args);
        const QString n = nome.toLower();
        const Recordset::Campo& c = m_rs->Field(m_indice);
        // An empty name is the default member, so a field used as a plain value reads the same
        // data as .Value.
        if (n.isEmpty() || n == QLatin1String("value"))
            return ValorVB::DeQVariant(m_rs->Value(m_indice));
        if (n == QLatin1String("name"))
            return ValorVB::Texto(c.Name);
        if (n == QLatin1String("type"))
            return ValorVB::Longo(c.Type);
        if (n == QLatin1String("definedsize"))
            return ValorVB::Longo(c.DefinedSize);
        if (n == QLatin1String("precision"))
            return ValorVB::Longo(c.Precision);
        if (n == QLatin1String("numericscale"))
            return ValorVB::Longo(c.NumericScale);
        if (n == QLatin1String("originalvalue") || n == QLatin1String("underlyingvalue"))
            return ValorVB::DeQVariant(m_rs->Value(m_indice));
        throw ErroVB(ErroVB::MembroInexistente);
    }
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override
    {
        SemArgs(args);
        // Only the value can be assigned, by default or as .Value in any letter case; name, type
        // and the sizes are read-only and raise MembroInexistente.
        if (!nome.isEmpty() && nome.compare(QLatin1String("value"), Qt::CaseInsensitive) != 0)
            throw ErroVB(ErroVB::MembroInexistente);
        m_rs->SetValue(m_indice, vb.Simples(valor).ParaQVariant());
    }
    // Campo builds a new object on each call, so two fetches of the same field have different
    // identities.
    const void* Identidade() const override { return this; }

private:
    RecordsetPtr m_rs;
    int m_indice;
};

// rs.Fields: Count, Item(nome ou índice) as the default member.
class ObjetoCampos : public ObjetoVB {
public:
    explicit ObjetoCampos(std::shared_ptr<ObjetoRecordsetVB> rs) : m_rs(std::move(rs)) {}
    QString NomeTipo() const override { return QStringLiteral("Fields"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        const QString n = nome.toLower();
        if (n == QLatin1String("count")) {
            SemArgs(args);
            return ValorVB::Longo(m_rs->Recordset_()->FieldCount());
        }
        if (n.isEmpty() || n == QLatin1String("item")) {
            // Item needs exactly one key. Fields(1, 2) is refused here, and so is an Item without
            // a key.
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return m_rs->Campo(vb, args[0]);
        }
        throw ErroVB(ErroVB::MembroInexistente);
    }
    std::vector<ValorVB> Elementos(InterpretadorVB& vb) override { return m_rs->Elementos(vb); }

private:
    // Holds the script recordset itself, so a Fields object that a script keeps remains usable
    // after the script has dropped its own reference to the recordset.
    std::shared_ptr<ObjetoRecordsetVB> m_rs;
};

} // namespace

// Turns a script key into a column index that is valid for this recordset, or throws ErroSistema
// 3265; callers can use the result without a further check. The exception is not an ErroVB, unlike
// the argument errors in this code.
int ObjetoRecordsetVB::IndiceDe(InterpretadorVB& vb, const ValorVB& chave0) const
{
    const ValorVB chave = vb.Simples(chave0);
    // The type of the key decides, not its content: rs("0") looks for a field named 0, while rs(0)
    // takes the first field.
    if (chave.EhTexto()) {
        const int i = m_rs->IndiceCampo(chave.texto());
        if (i < 0)
            throw ErroSistema(3265,
                              QStringLiteral("O item não pode ser encontrado na coleção correspondente ao nome ou ao "
                                             "ordinal solicitado: '%1'")
                                  .arg(chave.texto()));
        return i;
    }
    // Ordinals start at zero: with three fields, 0 to 2 are accepted and 3 or -1 throws. The test
    // is made on the 64-bit value, before the cast to int, so a huge number cannot wrap round into
    // a valid index.
    const qint64 i = chave.ParaLong();
    if (i < 0 || i >= m_rs->FieldCount())
        throw ErroSistema(3265,
                          QStringLiteral("O item não pode ser encontrado na coleção correspondente ao nome ou ao "
                                         "ordinal solicitado"));
    return static_cast<int>(i);
}

// Returns a field object and not its value, which is what lets a script ask for rs("x").Type or
// assign to rs("x").Value.
ValorVB ObjetoRecordsetVB::Campo(InterpretadorVB& vb, const ValorVB& chave)
{
    return ValorVB::Objeto(std::make_shared<ObjetoCampo>(m_rs, IndiceDe(vb, chave)));
}

// Supplies the items of an enumeration: the fields in column order, not the rows. Fields forwards
// its own enumeration to this method.
std::vector<ValorVB> ObjetoRecordsetVB::Elementos(InterpretadorVB&)
{
    std::vector<ValorVB> r;
    for (int i = 0; i < m_rs->FieldCount(); ++i)
        r.push_back(ValorVB::Objeto(std::make_shared<ObjetoCampo>(m_rs, i)));
    return r;
}

// A chain of name tests on the lower-cased name, so letter case does not matter to scripts. The
// property reads here have their write side in Atribui; a new writable property needs a branch in
// both.
ValorVB ObjetoRecordsetVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const QString n = nome.toLower();
    Recordset& rs = *m_rs;
    if (n.isEmpty() || n == QLatin1String("collect")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        // rs("x") gives the live field object, whereas rs.Collect("x") gives the value as it is
        // now: kept in a variable, the second does not change after MoveNext.
        return n.isEmpty() ? Campo(vb, args[0]) : ValorVB::DeQVariant(rs.Value(IndiceDe(vb, args[0])));
    }
    if (n == QLatin1String("fields")) {
        // shared_from_this() requires that a shared_ptr already owns this object, as in Rs(),
        // which uses make_shared; on an instance created on the stack it throws std::bad_weak_ptr.
        auto campos = std::make_shared<ObjetoCampos>(std::static_pointer_cast<ObjetoRecordsetVB>(shared_from_this()));
        if (args.empty())
            return ValorVB::Objeto(campos);
        // rs.Fields("x") is handled as Fields.Item("x"): the empty name selects the default
        // member, which also checks the number of arguments.
        return campos->Chama(vb, QString(), args);
    }
    if (n == QLatin1String("eof")) {
        SemArgs(args);
        return ValorVB::Logico(rs.Eof());
    }
    if (n == QLatin1String("bof")) {
        SemArgs(args);
        return ValorVB::Logico(rs.Bof());
    }
    if (n == QLatin1String("movenext") || n == QLatin1String("moveprevious") || n == QLatin1String("movefirst")
        || n == QLatin1String("movelast")) {
        SemArgs(args);
        if (n == QLatin1String("movenext"))
            rs.MoveNext();
        else if (n == QLatin1String("moveprevious"))
            rs.MovePrevious();
        else if (n == QLatin1String("movefirst"))
            rs.MoveFirst();
        else
            rs.MoveLast();
        return ValorVB();
    }
    // The distance is required and its sign is passed on unchanged.
    if (n == QLatin1String("move")) {
        rs.Move(static_cast<int>(Arg(vb, args, 0).ParaLong()));
        return ValorVB();
    }
    if (n == QLatin1String("recordcount")) {
        SemArgs(args);
        return ValorVB::Longo(rs.RecordCount());
    }
    if (n == QLatin1String("absoluteposition")) {
        SemArgs(args);
        return ValorVB::Longo(rs.AbsolutePosition());
    }
    if (n == QLatin1String("bookmark")) {
        SemArgs(args);
        return ValorVB::DeQVariant(rs.Bookmark());
    }
    if (n == QLatin1String("sort")) {
        SemArgs(args);
        return ValorVB::Texto(rs.Sort());
    }
    if (n == QLatin1String("filter")) {
        SemArgs(args);
        return ValorVB::Texto(rs.Filter());
    }
    if (n == QLatin1String("editmode")) {
        SemArgs(args);
        return ValorVB::Longo(rs.EditModeAtual());
    }
    if (n == QLatin1String("state")) {
        SemArgs(args);
        return ValorVB::Longo(1); // adStateOpen
    }
    if (n == QLatin1String("find")) {
        const QString criterio = Arg(vb, args, 0).TextoOuVazio();
        // Covers both a short list and a blank position: in rs.Find "x = 1", , -1 the middle
        // argument is omitted, so nothing is skipped, and the search runs backward.
        const int pular = args.size() > 1 && !args[1].EhOmitido() ? static_cast<int>(vb.Simples(args[1]).ParaLong())
                                                                  : 0;
        const int direcao = args.size() > 2 && !args[2].EhOmitido() ? static_cast<int>(vb.Simples(args[2]).ParaLong())
                                                                    : 1;
        // Only the sign of the direction counts: -1 or any other negative number searches
        // backward, and zero or a positive number searches forward.
        rs.Find(criterio, pular, direcao < 0 ? Recordset::adSearchBackward : Recordset::adSearchForward);
        return ValorVB();
    }
    if (n == QLatin1String("addnew")) {
        SemArgs(args);
        rs.AddNew();
        return ValorVB();
    }
    if (n == QLatin1String("update")) {
        SemArgs(args);
        rs.Update();
        return ValorVB();
    }
    if (n == QLatin1String("cancelupdate")) {
        SemArgs(args);
        rs.CancelUpdate();
        return ValorVB();
    }
    if (n == QLatin1String("delete")) {
        rs.Delete();
        return ValorVB();
    }
    // Accepted so that scripts which call them keep running, but they do nothing: rows, position
    // and fields stay as they were, and state still answers 1 after Close.
    if (n == QLatin1String("close") || n == QLatin1String("requery"))
        return ValorVB();
    // The message quotes the name as the script spelled it, not the lower-cased copy used for the
    // tests.
    throw ErroVB(ErroVB::MembroInexistente,
                 ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
}

// Writes either a field of the current row or one of the four cursor properties: sort, filter,
// absoluteposition and bookmark.
void ObjetoRecordsetVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args,
                                const ValorVB& valor)
{
    const QString n = nome.toLower();
    Recordset& rs = *m_rs;
    // rs("x") = v, rs.Fields("x") = v and rs.Collect("x") = v all store straight into the current
    // row. The single key is obligatory, so rs.Fields = v raises NumeroArgumentos.
    if (n.isEmpty() || n == QLatin1String("fields") || n == QLatin1String("collect")) {
        if (args.size() != 1)
            throw ErroVB(ErroVB::NumeroArgumentos);
        rs.SetValue(IndiceDe(vb, args[0]), vb.Simples(valor).ParaQVariant());
        return;
    }
    // From here on no index is allowed, so even an unknown name with an index reports the argument
    // count and not the missing member.
    SemArgs(args);
    if (n == QLatin1String("sort"))
        rs.SetSort(vb.Simples(valor).TextoOuVazio());
    else if (n == QLatin1String("filter"))
        rs.SetFilter(vb.Simples(valor).TextoOuVazio());
    else if (n == QLatin1String("absoluteposition"))
        rs.SetAbsolutePosition(static_cast<int>(vb.Simples(valor).ParaLong()));
    else if (n == QLatin1String("bookmark"))
        rs.SetBookmark(vb.Simples(valor).ParaQVariant());
    else
        throw ErroVB(ErroVB::MembroInexistente);
}
