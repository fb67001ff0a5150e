/*
 * Loads a technical sheet's costs, turns them into a sale price or a margin, and looks after the
 * records around the sheet: taxes, numbers, copies, drawing files and deletion. The margin type, 0
 * to 3, picks the formula; type 2 hands the work to a script hook that changes the ClsFicha it
 * receives. Prices and margins are computed in ValorDecimal and go back to double when stored in
 * the sheet. CalculaVlrVenda's text is read back by ValorDoPreco, so both must agree on its
 * prefix. Some functions report their own errors and return a fallback, others let them reach the
 * caller.
 */
#include "sheets/ModuloProjeto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloBlob.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/servicos/modGDIPlusResize.h"
#include "dbmaint/NumeracaoServidor.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "sheets/ClsFicha.h"
#include "sheets/ServicosFicha.h"

#include <QApplication>
#include <QHash>

namespace ModuloProjeto {

namespace {

using D = ValorDecimal;

D Dec(double v)
{
    return D::De(v);
}

double Num(const QVariant& v)
{
    return RetornaNumero(v);
}

// The parameter is cut to a whole number and then to a byte, so 3.7 gives 3 and 257 gives 1. A
// missing parameter counts as type 0.
int TipoMargemParametro(ContextoSistema& ctx)
{
    return static_cast<quint8>(
        static_cast<int>(Num(LeParametroTez(ctx, QStringLiteral("TipoMargem"), QStringLiteral("0")))));
}

// Without a dialog service in the context the message is dropped silently, so callers must not
// rely on the user having seen it.
void Mensagem(ContextoSistema& ctx, const QString& texto, Dialogos::Icone icone)
{
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
}

// Runs a pricing hook with the sheet object (and the data-access object unless only the sheet is
// handed over).
void ExecutaHookFicha(ContextoSistema& ctx, qint32 id, ClsFicha& ficha, bool comBanco)
{
    // The sheet goes in by pointer: whatever the script writes to it is visible to the caller when
    // this returns.
    ExecutaGancho(ctx, id, {.extras = {{"Ficha", &ficha}}, .funcoes = false, .banco = comBanco});
}

// A category's cost over its margin in differential type 1.
D ParcelaTipo1(double custo, double margem, const D& t)
{
    // Here t is a fraction while the margin is a percentage. Cost 100, margin 20 and t 0.10 give
    // 100 / 0.70 = 142.86, so taxes and margin are both shares of the price.
    return Dec(custo) / (D(1) - t - Dec(margem) / D(100));
}

// The margin is a share of the cost: cost 100 and margin 20 give 120. Taxes are not included; the
// caller divides the sum of the categories by them.
D ParcelaTipo3(double custo, double margem)
{
    return Dec(custo) * (D(1) + Dec(margem) / D(100));
}

} // namespace

bool UsaRevisaoDesenho(ContextoSistema& ctx)
{
    return Num(LeParametroTez(ctx, QStringLiteral("UsarDesenhoRevisao"), QStringLiteral("0"))) != 0;
}

// ---- Loading ---------------------------------------------------------------------------------

std::unique_ptr<ClsFicha> CarregaFicha(ContextoSistema& ctx, qint32 NrOrc)
{
    DBFunc& db = ctx.BancoPrincipal();
    auto f = std::make_unique<ClsFicha>();
    // Set before the sheet is looked up, so even a sheet that is not found carries the margin type
    // in force.
    f->TipoMargem = TipoMargemParametro(ctx);
    const RecordsetPtr rs =
        db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadficha WHERE nrorc = ?"), {NrOrc}).ValorOuLanca();
    // An unknown number yields an object with zero costs, not a null pointer.
    if (!rs || rs->Eof())
        return f;
    auto campo = [&rs](const char* nome) { return rs->Value(QLatin1String(nome)); };
    f->Adicional = Num(campo("Adicional"));
    f->Comissao = Num(campo("Comissao"));
    f->Cliente = static_cast<qint32>(Num(campo("Cliente")));

    // One read of the line costs by kind.
    QHash<QString, double> somas;
    // Grouping on the upper-case kind puts "mp" and "MP" in one sum. A kind without lines is
    // missing from the hash and reads as 0 below.
    for (const QVector<QVariant>& l :
         db.ConsultaLinhas(QStringLiteral("SELECT upper(tipo::text), sum(par7) FROM caditemorc WHERE nrorc = ?"
                                          " GROUP BY upper(tipo::text)"),
                           {NrOrc}))
        somas.insert(l.value(0).toString(), Num(l.value(1)));
    // Each category is rounded on its own before the total is made, so the total agrees with the
    // rounded parts.
    const int casas = ctx.CasasDecimais;
    auto soma = [&](const char* tipo) { return Dec(somas.value(QLatin1String(tipo))).Arredonda(casas).ParaDouble(); };
    // A flag that is set, or Null, means the customer supplies it.
    auto fornecidoPeloCliente = [&](const char* nome) {
        // Null must be tested apart from the number, because it means "supplied" here while a
        // stored 0 means the opposite.
        const QVariant v = campo(nome);
        return RuntimeVB::IsNull(v) || RuntimeVB::IsEmpty(v) || Num(v) != 0;
    };
    f->CustoIN = soma("IN");
    f->CustoAgre = soma("AG");
    if (!fornecidoPeloCliente("TratCli"))
        f->CustoTrat = soma("TT");
    // Must run before the plastics branch, which builds the operations' cost on CustoMP.
    if (!fornecidoPeloCliente("MPCli"))
        f->CustoMP = soma("MP");
    if (ctx.TipoProducaoAtiva == 1) {
        // Plastics: the operations carry the material with the workstations' yields.
        const QVector<QVector<QVariant>> pt = db.ConsultaLinhas(
            QStringLiteral("SELECT count(*), sum(i.par7), sum(p.rendmaq) FROM caditemorc i"
                           " JOIN cadposto p ON p.codigo = i.par1 WHERE i.nrorc = ? AND i.tipo = 'PT'"),
            {NrOrc});
        // An aggregate query returns a row even when no line matches, hence the test on the count;
        // without it, CustoPT would take on the material cost of a sheet without operations. With
        // operations of 50, material of 100 and yields adding up to 5, CustoPT is 50 + 100 * 1.05
        // = 155.
        if (!pt.isEmpty() && pt[0].value(0).toLongLong() > 0)
            f->CustoPT =
                (Dec(Num(pt[0].value(1))) + Dec(f->CustoMP) * (D(1) + Dec(Num(pt[0].value(2))) / D(100))).ParaDouble();
    } else {
        f->CustoPT = soma("PT");
    }
    f->Custo = (Dec(f->CustoPT) + Dec(f->CustoAgre) + Dec(f->CustoMP) + Dec(f->CustoTrat) + Dec(f->CustoIN))
                   .Arredonda(casas)
                   .ParaDouble();

    f->Desenho = RuntimeVB::TextoDe(campo("Desenho"));
    f->ICMS = Num(campo("ICMS"));
    f->IPI = Num(campo("IPI"));
    // Narrowed to a byte like the margin type, so values outside 0 to 255 wrap round.
    f->Tipo = static_cast<quint8>(static_cast<int>(Num(campo("Tipo"))));
    f->Margem = Num(campo("Margem"));
    f->MargemAgre = Num(campo("MarAgre"));
    f->MargemMP = Num(campo("MarMP"));
    f->MargemTrat = Num(campo("MarTrat"));
    f->MargemPT = Num(campo("MarPT"));
    f->MargemIN = Num(campo("MarIN"));
    f->AjustePT = Num(campo("AjustePT"));
    f->AjusteMP = Num(campo("AjusteMP"));
    f->AjusteTrat = Num(campo("AjusteTT"));
    f->AjusteAgre = Num(campo("AjusteAG"));
    f->AjusteIN = Num(campo("AjusteIN"));
    f->OutrosImpostos = Num(campo("OutrosImpostos"));
    f->TresPorcento = Num(campo("3Por")) != 0;
    f->VlrNeg = Num(campo("ValorNeg"));
    return f;
}

// ---- Prices and margins ------------------------------------------------------------------------

QString CalculaVlrVenda(ContextoSistema& ctx, const EntradaVlrVenda& e)
{
    const D custo = Dec(e.Custo);
    const D m = Dec(e.Margem);
    // Sum of the percentages charged on the price, without the margin. Types 1 and 3 use it; type
    // 0 makes its own sum.
    const D t = Dec(e.OutrosImpostos) + Dec(e.Comissao) + Dec(e.ICMS) + Dec(e.Adicional);
    D p;
    switch (e.TipoMargem) {
    // An index of 1.5 becomes 50 percent. With 5 percent commission and nothing else the sum is
    // 55, so a cost of 100 gives 155.
    case 0: {
        // The index as a percentage, the sum of percentages back into a factor; ICMS is left out.
        const D percentual = (m - D(1)) * D(100);
        const D soma = Dec(e.Comissao) + Dec(e.Adicional) + Dec(e.OutrosImpostos) + percentual;
        p = custo * (soma / D(100) + D(1));
        break;
    }
    case 1: {
        const D s = t + m;
        // At 100 percent or more the divisor would be zero or negative, so an error text is
        // returned in place of a price. Below that, cost 100 with taxes 20 and margin 30 gives 100
        // / 0.50 = 200.
        if (s >= D(100))
            return QStringLiteral("#Erro");
        p = custo / ((D(100) - s) / D(100));
        break;
    }
    case 2: {
        // A temporary sheet that lives only for this case. The script gets the inputs through it
        // and must leave the price in VlrNeg; the data-access object is not handed over.
        ClsFicha f;
        f.Adicional = e.Adicional;
        f.Comissao = e.Comissao;
        f.Custo = e.Custo;
        f.CustoPT = e.CustoPT;
        f.CustoMP = e.CustoMP;
        f.CustoTrat = e.CustoTrat;
        f.CustoAgre = e.CustoAgre;
        f.CustoIN = e.CustoIN;
        f.Margem = e.Margem;
        f.MargemPT = e.MargemPT;
        f.MargemMP = e.MargemMP;
        f.MargemTrat = e.MargemTrat;
        f.MargemAgre = e.MargemAgre;
        f.MargemIN = e.MargemIN;
        f.ICMS = e.ICMS;
        f.OutrosImpostos = e.OutrosImpostos;
        f.IPI = e.IPI;
        f.Tipo = e.Tipo;
        ExecutaHookFicha(ctx, 41, f, false);
        p = Dec(f.VlrNeg);
        break;
    }
    case 3: {
        // The margin is put on the cost first, then the taxes are taken as a share of the price:
        // cost 100, margin 50 and taxes 20 give 150 / 0.80 = 187.50. Taxes of 100 or more count as
        // 99, which keeps the divisor at 0.01 and avoids a division by zero.
        p = custo * (D(1) + m / D(100));
        const D taxas = t >= D(100) ? D(99) : t;
        p = p / ((D(100) - taxas) / D(100));
        break;
    }
    // An unknown margin type gives a null string without the currency prefix.
    default: return QString();
    }
    // Applied after the switch, so it also raises a price that came from the script: 200 becomes
    // 206.
    if (e.TresPorcento)
        p = p * Dec(1.03);
    // The prefix is five characters long, and ValorDoPreco skips exactly that many. Changing its
    // length here breaks the reading there.
    return QStringLiteral("R$   ") + p.Formata(2);
}

// Mid counts from 1, so position 6 is the first character after the prefix. Thousands dots are
// removed: "R$   1.234,50" leaves "1234,50" to convert. The "#Erro" text has five characters, so
// nothing of it remains.
double ValorDoPreco(const QString& Preco)
{
    return RetornaNumero(RuntimeVB::Trim(RuntimeVB::Mid(Preco, 6)).remove(QLatin1Char('.')));
}

// Works back from VlrNeg to a margin. It follows the type held in the sheet, not the current
// parameter, and changes the sheet as it goes.
double CalculaMargem(ContextoSistema& ctx, ClsFicha& f)
{
    switch (f.TipoMargem) {
    case 0: {
        // Type 0 leaves ICMS out of the price, so the sheet's rate is cleared too, and the caller
        // sees that change.
        f.ICMS = 0;
        if (f.Custo == 0)
            return 0;
        // The markup is cut to a whole number before the other percentages come off. Price 155
        // over cost 100 gives 55, less 5 of commission is 50: a percentage, not the index 1.5 that
        // CalculaVlrVenda takes.
        const D r = ((Dec(f.VlrNeg) / Dec(f.Custo) - D(1)) * D(100)).Int() - Dec(f.Adicional) - Dec(f.Comissao)
            - Dec(f.OutrosImpostos);
        return r.Arredonda(0).ParaDouble();
    }
    case 1:
    case 3: {
        const D vlrNeg = Dec(f.VlrNeg);
        // One percent of the price. Each charge is rounded to cents separately, so the amounts
        // stored in the sheet are the very ones subtracted below.
        const D b = vlrNeg / D(100);
        const D icms = (Dec(f.ICMS) * b).Arredonda(2);
        const D outros = (Dec(f.OutrosImpostos) * b).Arredonda(2);
        const D adicional = (Dec(f.Adicional) * b).Arredonda(2);
        const D comissao = (Dec(f.Comissao) * b).Arredonda(2);
        f.ICMSVlr = icms.ParaDouble();
        f.OutrosImpostosVlr = outros.ParaDouble();
        f.AdicionalVlr = adicional.ParaDouble();
        f.ComissaoVlr = comissao.ParaDouble();
        const D custo = Dec(f.Custo);
        const D v = vlrNeg - (icms + outros + adicional + comissao + custo);
        // Only the stored amount is rounded; the percentage is worked out from the unrounded v.
        f.MargemVlr = v.Arredonda(ctx.CasasDecimais).ParaDouble();
        // Type 1 measures the margin against the price and type 3 against the cost. Price 200,
        // ICMS 20 and cost 100 leave 60: that is 30 percent in type 1 and 60 percent in type 3.
        // The tests for zero or less come before the divisions.
        if (f.TipoMargem == 1)
            return vlrNeg <= D(0) ? 0 : (v / b).Arredonda(0).ParaDouble();
        return custo <= D(0) ? 0 : (v / custo * D(100)).Arredonda(0).ParaDouble();
    }
    // The script leaves its answer in Margem and, unlike hook 41, also receives the data-access
    // object.
    case 2: ExecutaHookFicha(ctx, 42, f, true); return f.Margem;
    default: return 0;
    }
}

// Prices each cost category with its own margin and stores the total in VlrNeg.
void AplicaMargensDiferenciadas(ContextoSistema& ctx, ClsFicha& f)
{
    // Taken from the parameter, so f.TipoMargem has no influence here.
    const int tipo = TipoMargemParametro(ctx);
    if (tipo == 2) {
        ExecutaHookFicha(ctx, 43, f, true);
        return;
    }
    // Type 0 and unknown types leave the sheet untouched, margins and price alike.
    if (tipo != 1 && tipo != 3)
        return;
    const D taxas = Dec(f.Adicional) + Dec(f.ICMS) + Dec(f.OutrosImpostos) + Dec(f.Comissao);
    auto ajusta = [](double& margem, double ajuste) { margem = (Dec(margem) + Dec(ajuste)).ParaDouble(); };
    // The adjustments are added to the margins in place and are not cleared, so a second call on
    // the same sheet adds them again.
    ajusta(f.MargemPT, f.AjustePT);
    ajusta(f.MargemMP, f.AjusteMP);
    ajusta(f.MargemTrat, f.AjusteTrat);
    ajusta(f.MargemAgre, f.AjusteAgre);
    ajusta(f.MargemIN, f.AjusteIN);
    if (tipo == 1) {
        // Each category has its own divisor. With taxes of 10, a cost of 100 at margin 20 and one
        // of 50 at margin 10 give 142.86 + 62.50 = 205.36.
        const D t = taxas / D(100);
        f.VlrNeg = (ParcelaTipo1(f.CustoPT, f.MargemPT, t) + ParcelaTipo1(f.CustoMP, f.MargemMP, t)
                    + ParcelaTipo1(f.CustoTrat, f.MargemTrat, t) + ParcelaTipo1(f.CustoAgre, f.MargemAgre, t)
                    + ParcelaTipo1(f.CustoIN, f.MargemIN, t))
                       .ParaDouble();
        return;
    }
    // All categories share one tax divisor in type 3. If taxes reach 100 it would be zero or
    // negative, so it is set to 0.01, the same limit CalculaVlrVenda gets by counting such taxes
    // as 99.
    D d = (D(100) - taxas) / D(100);
    if (d <= D(0))
        d = Dec(0.01);
    f.VlrNeg = ((ParcelaTipo3(f.CustoPT, f.MargemPT) + ParcelaTipo3(f.CustoMP, f.MargemMP)
                 + ParcelaTipo3(f.CustoTrat, f.MargemTrat) + ParcelaTipo3(f.CustoAgre, f.MargemAgre)
                 + ParcelaTipo3(f.CustoIN, f.MargemIN))
                / d)
                   .ParaDouble();
}

// ---- Taxes and customers -----------------------------------------------------------------------

QString PegaICMS(ContextoSistema& ctx, qint32 Cliente, qint32 NrOrc, bool MPCliente, qint32 Empresa, int Tipo)
{
    // Declared outside the try so that the value reached so far survives an error: if the hook
    // throws, the rate worked out before it is still returned.
    QString icms;
    try {
        DBFunc& db = ctx.BancoPrincipal();
        const bool mesmoEstado =
            db.ConsultaValor(
                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadcli c JOIN cademp e ON c.estacli = e.empest"
                                 " WHERE c.codicli = ? AND e.codigo = ?)"),
                  {Cliente, Empresa}, false)
                .ValorOuLanca()
                .toBool();
        const QVector<QVector<QVariant>> emp = db.ConsultaArray(QStringLiteral("SELECT regtributario, aliqcredicmssn"
                                                                               " FROM cademp WHERE codigo = ?"),
                                                                {Empresa}, false)
                                                   .ValorOuLanca();
        // ConsultaArray is indexed by column first and row second, so emp[1][0] is the second
        // column of the first row. A company with regtributario 1 uses its own rate, and the
        // customer's state table is not read.
        if (!emp.isEmpty() && !emp[0].isEmpty() && Num(emp[0][0]) == 1) {
            icms = RuntimeVB::CStr(Num(emp[1][0]));
        } else {
            const QString coluna = mesmoEstado ? QStringLiteral("icmsinterno") : QStringLiteral("icms");
            const QVariant v = db.ConsultaValor(
                                     QStringLiteral("SELECT e.") + coluna
                                         + QStringLiteral(" FROM cadest e JOIN cadcli c ON e.descricao = c.estacli"
                                                          " WHERE c.codicli = ? ORDER BY e.codigo LIMIT 1"),
                                     {Cliente}, false)
                                   .ValorOuLanca();
            // A Null or non-numeric rate leaves the text empty, which stays distinct from a rate
            // of "0".
            if (!RuntimeVB::IsNull(v) && !RuntimeVB::IsEmpty(v) && RuntimeVB::IsNumeric(v))
                icms = RuntimeVB::CStr(v.toDouble());
        }
        // Overrides either source of the rate, and comes before the hook so that the script has
        // the last word.
        if (mesmoEstado && MPCliente)
            icms = QStringLiteral("0");

        // The script's arguments travel in general-purpose field objects: Name holds the customer,
        // Campo the sheet number, Descricao the company and Visivel the customer-material flag.
        // Only Text of the first object is read back, so changes to the others are lost.
        ClsCampo campo;
        campo.Text = icms;
        campo.Name = QString::number(Cliente);
        campo.Campo = QString::number(NrOrc);
        campo.Visivel = MPCliente;
        campo.Descricao = QString::number(Empresa);
        ClsCampo campo2;
        campo2.Text = QString::number(Tipo);
        campo2.Visivel = mesmoEstado;
        ExecutaGancho(ctx, 32, {.extras = {{"Campo", &campo}, {"Campo2", &campo2}}, .funcoes = false});
        icms = campo.Text;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("PegaICMS"));
    }
    return icms;
}

// There is no try here, unlike in PegaICMS, so a failed query reaches the caller.
double PegaAliquotaIPI(ContextoSistema& ctx, const QString& ClaFis)
{
    return Num(ctx.BancoPrincipal()
                   .ConsultaValor(QStringLiteral("SELECT aliqipi FROM cadclafis WHERE codigo = ? LIMIT 1"), {ClaFis})
                   .ValorOuLanca());
}

// Returns 3 for inactive, 2 for in default, 1 for fixo and 0 for none of them. The order of the
// tests sets the priority: a customer both inactive and in default gives 3.
int PegaSituacaoCliente(ContextoSistema& ctx, qint32 Cliente)
{
    DBFunc& db = ctx.BancoPrincipal();
    const qint32 situacao = static_cast<qint32>(Num(
        db.ConsultaValor(QStringLiteral("SELECT codsitcli FROM cadcli WHERE codicli = ?"), {Cliente}).ValorOuLanca()));
    if (situacao == 0)
        return 0;
    const QVector<QVector<QVariant>> s =
        db.ConsultaArray(QStringLiteral("SELECT inativo, inadimplente, fixo FROM cadsitcli WHERE codigo = ? LIMIT 1"),
                         {situacao})
            .ValorOuLanca();
    // The result is indexed by column first, so all three columns and at least one row must exist
    // before the reads below.
    if (s.size() < 3 || s[0].isEmpty())
        return 0;
    if (Num(s[0][0]) != 0)
        return 3;
    if (Num(s[1][0]) != 0)
        return 2;
    if (Num(s[2][0]) != 0)
        return 1;
    return 0;
}

// ---- Numbers -----------------------------------------------------------------------------------

QString PegaNovoCodigoProduto(ContextoSistema& ctx)
{
    // Errors pass through to the caller, while PegaNovoCodFicha below reports them and returns 0.
    return NumeracaoServidor::NOVOCODPRO(ctx.BancoPrincipal());
}

qint32 PegaNovoCodFicha(ContextoSistema& ctx)
{
    try {
        return NumeracaoServidor::NovoCodFicha(ctx.BancoPrincipal());
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("PegaNovoCodFicha"));
        return 0;
    }
}

// The new revision is worked out by a database function. On an error the message is shown and a
// null string comes back.
QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho)
{
    try {
        return db
            .ConsultaValor(QStringLiteral("select get_Revisao_Nova(CAST(? AS integer), ?) as Revisao"),
                           {Cliente, Desenho}, false)
            .ValorOuLanca()
            .toString();
    } catch (...) {
        TrataErro(db.Contexto(), std::current_exception(), QStringLiteral("PegaRevisaoNova"));
        return QString();
    }
}

// ---- Duplicating ---------------------------------------------------------------------------------

qint32 DuplicaFicha(ContextoSistema& ctx, qint32 NrOrc, int Tela)
{
    DBFunc& db = ctx.BancoPrincipal();
    // Taken and committed before the copy: the number is used even when nothing is copied.
    const qint32 nova = PegaNovoCodFicha(ctx);
    const RecordsetPtr ficha =
        db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadficha WHERE nrorc = ?"), {NrOrc}).ValorOuLanca();
    if (!ficha || ficha->Eof()) {
        Mensagem(ctx, QStringLiteral("Orçamento não encontrado."), Dialogos::Icone::Exclamacao);
    } else {
        // Header, dimensions and lines are written between this guard and Confirma, so the copy is
        // confirmed only once it is complete.
        GuardaTransacao transacao(db);
        // The old row's fields are loaded first and the new sheet's own values after them; the
        // other way round, the copy would carry the old number and approval.
        CopiaCamposParaDBFunc(*ficha, db);
        db.Add(QStringLiteral("Aprovado"), false);
        db.Add(QStringLiteral("Data"), db.Data());
        db.Add(QStringLiteral("NrOrc"), nova);
        db.Add(QStringLiteral("CriadoPor"), ctx.NomeUsuario);
        if (ctx.IdUsuario > 0)
            db.Add(QStringLiteral("Id_Usu"), ctx.IdUsuario);
        db.Insert(QStringLiteral("CadFicha"));

        const RecordsetPtr dims =
            db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadfichadim WHERE nrficha = ? ORDER BY auto"), {NrOrc})
                .ValorOuLanca();
        for (dims->MoveFirst(); !dims->Eof(); dims->MoveNext()) {
            CopiaCamposParaDBFunc(*dims, db);
            db.Add(QStringLiteral("NrFicha"), nova);
            db.Insert(QStringLiteral("CadFichaDim"));
        }

        // Operations come first, then materials, then the rest, because a link can be redirected
        // only if its target was copied earlier and already has an entry in novos. Within a group,
        // auto keeps the original order.
        const RecordsetPtr linhas =
            db.ConsultaRecordset(QStringLiteral("SELECT * FROM caditemorc WHERE nrorc = ? ORDER BY CASE"
                                                " WHEN upper(tipo::text) = 'PT' THEN 0"
                                                " WHEN upper(tipo::text) IN ('MP', 'AG') THEN 1 ELSE 2 END, auto"),
                                 {NrOrc})
                .ValorOuLanca();
        QHash<qint64, qint64> novos; // old Auto -> new Auto
        for (linhas->MoveFirst(); !linhas->Eof(); linhas->MoveNext()) {
            const qint64 antigo = linhas->Value(QStringLiteral("Auto")).toLongLong();
            const QString tipo = linhas->Value(QStringLiteral("Tipo")).toString().toUpper();
            // Only these kinds have their AutoItemPT redirected; in other kinds the column is
            // copied as it stands.
            const bool ligaOperacao = tipo == QLatin1String("MP") || tipo == QLatin1String("AG")
                || tipo == QLatin1String("MZ") || tipo == QLatin1String("LK");
            // A link to a project component ("PJ") holds that component's id, not a line's.
            const bool ligaMaterial = tipo == QLatin1String("LK")
                && linhas->Value(QStringLiteral("Par1")).toString().trimmed().toUpper() != QLatin1String("PJ");
            CopiaCamposParaDBFunc(*linhas, db);
            db.Add(QStringLiteral("NrOrc"), nova);
            // A link to a line already copied points at its copy; any other keeps its value.
            QStringList proprios;
            // Suppose operation 10 was copied as 50: a material whose AutoItemPT is 10 gets 50. A
            // line that points at itself cannot be settled yet, since its new number exists only
            // after the insert, so its column is put aside in proprios. Null and 0 mean no link.
            auto religa = [&](const QString& coluna) {
                const QVariant v = linhas->Value(coluna);
                if (RuntimeVB::IsNull(v) || v.toLongLong() == 0)
                    return;
                if (v.toLongLong() == antigo)
                    proprios << coluna;
                else if (novos.contains(v.toLongLong()))
                    db.Add(coluna, novos.value(v.toLongLong()));
            };
            if (ligaOperacao)
                religa(QStringLiteral("AutoItemPT"));
            if (ligaMaterial)
                religa(QStringLiteral("CodFor"));
            // Insert returns the new line's Auto, which is recorded for the lines that follow.
            const qint64 novoAuto = db.Insert(QStringLiteral("CadItemOrc"), QStringLiteral("Auto")).toLongLong();
            novos.insert(antigo, novoAuto);
            for (const QString& coluna : proprios)
                db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET ") + coluna
                                        + QStringLiteral(" = ? WHERE auto = ?"),
                                    {novoAuto, novoAuto})
                    .ValorOuLanca();
        }
        transacao.Confirma();
    }

    // The hook runs after the transaction has been confirmed, and also when the sheet was not
    // found, so a script cannot take the new number as proof that a copy exists.
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(NrOrc, QStringLiteral("Antiga"));
    col->Adiciona(nova, QStringLiteral("Nova"));
    col->Adiciona(Tela, QStringLiteral("Tela"));
    ExecutaGancho(ctx, nullptr, 65, {{"Col", col}});
    return nova;
}

// ---- Drawing files and pictures ----------------------------------------------------------------

void InserirArq(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao, qint32 IdLinha,
                const QString& CaminhoAdicional, const QString& Extensao)
{
    const QString base = RuntimeVB::TextoDe(
        LeParametroTez(ctx, QStringLiteral("CaminhoDesenhos"), RetornaCaminhoApp(ctx)));
    FrmEscolheArq escolha(ctx, QApplication::activeWindow());
    escolha.Inicializa(base, Cliente, CaminhoAdicional, Extensao);
    escolha.exec();
    // No file was chosen, so nothing is recorded.
    if (escolha.ArquivoEscolhido.isEmpty())
        return;
    // Passes Manual as true, so the user is told when the file is already listed.
    AddArquivo(ctx, Cliente, Desenho, Revisao, escolha.DescricaoArquivo,
               escolha.PastaEscolhida + QLatin1Char('\\') + escolha.ArquivoEscolhido, IdLinha, true);
}

void AddArquivo(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao,
                const QString& Descricao, const QString& Caminho, qint32 IdLinha, bool Manual)
{
    DBFunc& db = ctx.BancoPrincipal();
    const bool porRevisao = UsaRevisaoDesenho(ctx);
    // A line id means editing that row: path and description change, customer and drawing stay.
    // The revision is written only when drawings are not kept by revision. Values must be appended
    // in the order of the placeholders, with the id last.
    if (IdLinha != 0) {
        QString sql = QStringLiteral("UPDATE caddesenho SET caminho = ?, descricao = ?");
        QVariantList valores{Caminho, Descricao};
        if (!porRevisao) {
            sql += QStringLiteral(", revisao = ?");
            valores << Revisao;
        }
        valores << IdLinha;
        db.ExecutaInstrucao(sql + QStringLiteral(" WHERE auto = ?"), valores).ValorOuLanca();
        return;
    }
    QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM caddesenho d WHERE d.cliente = ? AND d.desenho = ?"
                                 " AND d.caminho = ?");
    QVariantList valores{Cliente, Desenho, Caminho};
    if (porRevisao) {
        // A Null revision never equals anything in SQL; coalesce lets such rows take part in the
        // comparison.
        sql += QStringLiteral(" AND coalesce(d.revisao, '') = ?");
        valores << Revisao;
    }
    // A listed file counts as existing only if some sheet has the same customer and drawing. The
    // last parenthesis closes the outer EXISTS.
    sql += QStringLiteral(
        " AND EXISTS (SELECT 1 FROM cadficha f WHERE f.cliente = d.cliente AND f.desenho = d.desenho))");
    const bool existe = db.ConsultaValor(sql, valores).ValorOuLanca().toBool();
    if (!existe) {
        db.Add(QStringLiteral("Cliente"), Cliente);
        db.Add(QStringLiteral("Desenho"), Desenho);
        db.Add(QStringLiteral("Revisao"), Revisao);
        db.Add(QStringLiteral("Caminho"), Caminho);
        db.Add(QStringLiteral("MntInsercao"), db.DataHora());
        db.Add(QStringLiteral("Descricao"), Descricao);
        db.Insert(QStringLiteral("CadDesenho"));
    } else if (Manual) {
        Mensagem(ctx, QStringLiteral("Arquivo já na lista"), Dialogos::Icone::Informacao);
    }
}

QImage CarregaIconePicture(ContextoSistema& ctx, qint32 Cliente, const QString& Desenho, const QString& Revisao,
                           float Tamanho)
{
    try {
        DBFunc& db = ctx.BancoPrincipal();
        QString sql = QStringLiteral("SELECT imagem FROM cadicone WHERE cliente = ? AND desenho = ?");
        QVariantList valores{Cliente, Desenho};
        if (UsaRevisaoDesenho(ctx)) {
            sql += QStringLiteral(" AND coalesce(revisao, '') = ?");
            valores << Revisao;
        }
        // When several pictures match, the one with the lowest auto is used.
        const QVariant imagem =
            db.ConsultaValor(sql + QStringLiteral(" ORDER BY auto LIMIT 1"), valores, false).ValorOuLanca();
        // No picture gives a null image, the same result as an error, so callers cannot tell the
        // two apart except by the message.
        if (RuntimeVB::IsNull(imagem) || RuntimeVB::IsEmpty(imagem))
            return {};
        const QImage figura = CarregaFiguraBlob(imagem);
        const long token = IniciaGDIPlus();
        // Tamanho is in twips, 1440 to the inch, so 720 is 48 pixels at 96 dpi. The result is
        // asked for as a square of that side on white.
        const int lado = PixelsDeTwips(Tamanho);
        const QImage r = RedimensionaImagem(figura, lado, lado, QColor(0xFF, 0xFF, 0xFF), true);
        FinalizaGDIPlus(token);
        return r;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("CarregaIconePicture"));
        return {};
    }
}

// ---- Deleting and projects -----------------------------------------------------------------------

bool PermiteExcluirFicha(ContextoSistema& ctx, qint32 NrOrc)
{
    // With the lock off, anyone may delete and the creator is not even looked up.
    if (!ctx.BloqueiaAltFichaOutroUsu)
        return true;
    const QString criador = RuntimeVB::TextoDe(
        ctx.BancoPrincipal()
            .ConsultaValor(QStringLiteral("SELECT criadopor FROM cadficha WHERE nrorc = ?"), {NrOrc})
            .ValorOuLanca());
    // The comparison is exact, including upper and lower case. DuplicaFicha stores the current
    // user as creator, so a copy belongs to whoever made it, not to the original's author.
    if (criador != ctx.NomeUsuario) {
        Mensagem(ctx, QStringLiteral("Não é permitido excluir ficha técnica criada por outro usuario."),
                 Dialogos::Icone::Critico);
        return false;
    }
    return true;
}

bool AddOrcProjeto(ContextoSistema& ctx, qint32 NrOrc, qint32 IdProOrc)
{
    // Projects are reached through an interface looked up at run time. If nothing is registered
    // for it, the user gets a notice and the result is false, as for a sheet that was not added.
    ProjetosFicha* projetos = ctx.Servicos().Procura<ProjetosFicha>();
    if (!projetos) {
        Mensagem(ctx, ProjetosFicha::Indisponivel(), Dialogos::Icone::Informacao);
        return false;
    }
    return projetos->Add_Orc(NrOrc, IdProOrc);
}

} // namespace ModuloProjeto
