// The operations page of the plastics sheet: the entry fields of one operation, the time per
// piece they give, adding it (with the workstation's hour-value options), the standard operations
// of a product group, and the operations grid's order, time and Delete edits.
#include "sheets/ficha/FrmOrcPlastico.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

// An entry box read as the number boxes read it: "1.5" is no number, never 15.
bool NumericoOpe(const QLineEdit* t)
{
    // Tells an unreadable box from one holding 0, which NumeroOpe alone cannot do.
    return TextoDigitado::Numero(t->text()).has_value();
}

// Unreadable text comes back as 0, so callers test NumericoOpe first wherever a blank and a typed
// 0 must be treated differently.
double NumeroOpe(const QLineEdit* t)
{
    return TextoDigitado::Numero(t->text()).value_or(0);
}

// A computed count or time as the fields show it: up to three places, no trailing zeros.
QString Curto(double v)
{
    // With 60 / 7 = 8.5714..., the field gets 8.571.
    return RuntimeVB::CStr(RuntimeVB::ArredondaAfastado(v, 3));
}

} // namespace

// Par8 and Par1 are hidden but must stay in the query: GravaTempos reads Par8, under the alias
// Custo, as the row's hour value, and SelecaoOperacao reads Par1 as its workstation. Auto is the
// key by which edits find the row, and it also settles the sequence of rows that share a Par10.
cadastro::Linhas FrmOrcPlastico::LinhasOperacoes()
{
    using namespace cadastro;
    // The time and value columns are computed; the order and the four counts are typed.
    const auto n = &FrmOrcPlastico::ColunaNumero;
    ColunaLinhas ordem = n("Par10", "Or.", 300, true);
    ordem.aplicaValor = false; // each row its own place
    ColunaLinhas valor = n("Par7", "Valor", 800, false);
    valor.formato = FormatoLinha::Moeda; // at CasasDecimais
    return Linhas{
        // Lines whose workstation is gone drop out of the grid; the sums still count them.
        .nome = QStringLiteral("DBGrid1"),
        .consulta = QStringLiteral("SELECT i.Par10, p.Descricao, i.Par2, i.Par3, i.Par4, i.Par5, i.Par6, i.Par7,"
                                   " i.Par8 AS Custo, i.Par1, i.Auto FROM CadItemOrc i JOIN CadPosto p"
                                   " ON p.Codigo = i.Par1 WHERE i.Tipo = 'PT' AND i.NrOrc = @@filtro"
                                   " ORDER BY i.Par10, i.Auto"),
        .tabela = QStringLiteral("CadItemOrc"),
        .chave = QStringLiteral("Auto"),
        .colunas = {ordem,
                    {.alias = QStringLiteral("Descricao"), .legenda = QStringLiteral("Posto de Trabalho"),
                     .largura = PixelsDeTwips(1900)},
                    n("Par2", "PL", 300, true), n("Par3", "NPL", 500, true), n("Par4", "NOP", 500, true),
                    n("Par5", "NOH", 500, true), n("Par6", "TP", 500, false), valor,
                    {.alias = QStringLiteral("Custo"), .oculta = true},
                    {.alias = QStringLiteral("Par1"), .oculta = true},
                    {.alias = QStringLiteral("Auto"), .oculta = true}},
        .aba = QStringLiteral("TabOperacoes"),
        .objNivel = QStringLiteral("MnAdiOrc"),
        .perguntaExclusao = QStringLiteral("Deseja realmente excluir esta Operação?"),
        .semSelecao = QStringLiteral("Selecione a Operação a ser Excluída."),
        .selecionaLinhas = true, // Delete takes the current line
    };
}

// Puts the chosen workstation's cost, rounded to CasasDecimais, into the hour value and
// recalculates. With the workstation cleared the hour value becomes zero and CalculaTempo leaves
// the value field as it was.
void FrmOrcPlastico::PostoEscolhido()
{
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    const int casas = Contexto().CasasDecimais;
    Text(33)->setText(posto->Codigo().isEmpty() ? QStringLiteral("0,00")
                                                : FormataCasas(RuntimeVB::ArredondaAfastado(
                                                    RetornaNumero(posto->Campo(QStringLiteral("Custo"))), casas)));
    CalculaTempo();
}

// Works in one of two directions, chosen by m_tempoDigitado: the counts give the time, or the
// typed time gives the operations per hour. Times are in minutes and the value is minutes / 60 *
// hour value. If a field the branch needs is not a number, nothing is written.
void FrmOrcPlastico::CalculaTempo()
{
    // Keeps a nested call out while the fields are being written. AddOperacoesPadrao raises the
    // same flag so that no calculation runs on half-filled fields.
    if (m_calculandoLinha)
        return;
    // Each path from here must reach the reset at the end; a return in between would leave the
    // flag set and block later calculations.
    m_calculandoLinha = true;
    QLineEdit *pl = Text(10), *npl = Text(11), *nop = Text(12), *noh = Text(13), *tp = Text(14);
    const bool comPosto = !CtrlLookup(QStringLiteral("CtrlPosto"))->Codigo().isEmpty();
    const int casas = Contexto().CasasDecimais;
    if (!m_tempoDigitado) {
        if (NumericoOpe(pl) && NumericoOpe(npl) && NumericoOpe(nop) && NumericoOpe(noh) && NumericoOpe(Text(33))) {
            // A zero divisor is replaced in the field itself, so the user sees the 1 and addPosto
            // stores it.
            if (NumeroOpe(npl) == 0)
                npl->setText(QStringLiteral("1"));
            if (NumeroOpe(noh) == 0)
                noh->setText(QStringLiteral("1"));
            // Setup minutes are shared over the lot and added to the operations' time. With 30 min
            // setup, 10 pieces, 2 operations and 60 per hour: (30 / 60 / 10 + 2 / 60) * 60 = 5
            // minutes.
            const double tempo = (NumeroOpe(pl) / 60 / NumeroOpe(npl) + NumeroOpe(nop) / NumeroOpe(noh)) * 60;
            tp->setText(RuntimeVB::Format(tempo, QStringLiteral("0.000")));
            // The time is read back from its field, so the value follows the three places shown,
            // not the unrounded result.
            if (comPosto)
                Text(15)->setText(
                    FormataCasas(RuntimeVB::ArredondaAfastado(NumeroOpe(tp) / 60 * NumeroOpe(Text(33)), casas)));
        }
    } else if (NumericoOpe(pl) && NumericoOpe(npl) && NumericoOpe(nop) && NumericoOpe(Text(33)) && NumericoOpe(tp)) {
        if (NumeroOpe(npl) == 0)
            npl->setText(QStringLiteral("1"));
        // What the line will store: the typed time plus the setup share, and the operations per
        // hour of the typed time.
        const double digitado = NumeroOpe(tp);
        // A typed time of 0 would divide by zero, so the count becomes 0. With 2 operations in 5
        // minutes it is 60 * 2 / 5 = 24 per hour.
        noh->setText(digitado == 0 ? QStringLiteral("0") : Curto(60 * NumeroOpe(nop) / digitado));
        // The time field keeps what was typed, without setup; the share is added just for the
        // value. With 5 minutes typed, 30 min setup, 10 pieces and an hour value of 60: (5 + 3) /
        // 60 * 60 = 8.
        if (comPosto)
            Text(15)->setText(FormataCasas(RuntimeVB::ArredondaAfastado(
                (digitado + NumeroOpe(pl) / NumeroOpe(npl)) / 60 * NumeroOpe(Text(33)), casas)));
    }
    m_calculandoLinha = false;
}

// Fills a field left without a number. Setup, pieces per lot and operations fall back on the
// values addPosto last saved, the other two on 1. A typed 0 is a number and stays.
void FrmOrcPlastico::DeixaEntradaPosto(QLineEdit* campo)
{
    if (NumericoOpe(campo))
        return;
    if (campo == Text(10))
        campo->setText(Registro("TempoPreparo", QStringLiteral("0")));
    else if (campo == Text(11))
        campo->setText(Registro("NrPecasLote", QStringLiteral("1")));
    else if (campo == Text(12))
        campo->setText(Registro("NrOperacoes", QStringLiteral("1")));
    else if (campo == Text(13) || campo == Text(14))
        campo->setText(QStringLiteral("1"));
}

// In typed-time mode the entry ends at the time, since CalculaTempo fills the operations per hour;
// otherwise it ends at the operations per hour.
QLineEdit* FrmOrcPlastico::UltimoCampoPosto() const
{
    return m_tempoDigitado ? Text(14) : Text(13);
}

// Returns true once the line is added. A missing field, a cancelled option list, a line the block
// refuses or an error gives false and leaves the entry fields filled for another try.
bool FrmOrcPlastico::addPosto()
{
    ContextoSistema& ctx = Contexto();
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    // Returns false so that each check can warn, move the focus and leave addPosto in one
    // statement.
    const auto aviso = [&ctx](const QString& texto, QWidget* foco) {
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        foco->setFocus();
        return false;
    };
    if (posto->Codigo().isEmpty())
        return aviso(QStringLiteral("O Campo Posto de Trabalho precisa ser preenchido."), posto);
    if (!NumericoOpe(Text(10)))
        return aviso(QStringLiteral("O Campo Prepar. Lote(min) precisa ser preenchido."), Text(10));
    if (!NumericoOpe(Text(11)))
        return aviso(QStringLiteral("O Campo Nr. Peças por Lote precisa ser preenchido."), Text(11));
    if (!NumericoOpe(Text(12)))
        return aviso(QStringLiteral("O Campo Nr. Oper. da Peça precisa ser preenchido."), Text(12));
    // A disabled field cannot be corrected by the user, so it is not demanded; an unreadable one
    // then counts as 0 below.
    if (Text(13)->isEnabled() && !NumericoOpe(Text(13)))
        return aviso(QStringLiteral("O Campo Nr. Oper. por Hora precisa ser preenchido."), Text(13));
    if (!NumericoOpe(Text(33)))
        return aviso(QStringLiteral("O Campo Valor Hora precisa ser preenchido."), Text(33));
    const double pl = NumeroOpe(Text(10)), npl = NumeroOpe(Text(11)), nop = NumeroOpe(Text(12));
    double noh = NumericoOpe(Text(13)) ? NumeroOpe(Text(13)) : 0;
    const double tpVisto = NumericoOpe(Text(14)) ? NumeroOpe(Text(14)) : 0;
    // Saved before the option list and the insert, so these become the next defaults even when the
    // line is not added in the end.
    GravaRegistro("TempoPreparo", Text(10)->text());
    GravaRegistro("NrPecasLote", Text(11)->text());
    GravaRegistro("NrOperacoes", Text(12)->text());
    DBFunc& db = Banco();
    try {
        double valorHora = NumeroOpe(Text(33));
        QVariant opcao;
        const QString codigo = posto->Codigo();
        // A workstation with rows in CadPostoVal has several hour values to choose from; without
        // any, the field's hour value stands.
        const qint64 opcoes = static_cast<qint64>(
            RetornaNumero(db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpostoval WHERE posto = ?"), {codigo})
                              .ValorOuLanca()));
        if (opcoes > 0) {
            FrmListar2 lista(Contexto(), this);
            // The list takes its SQL as plain text with no parameters, so the code has to be
            // quoted by LiteralTexto.
            lista.SQL = QStringLiteral("Select Descricao, Custo, Auto From CadPostoVal Where Posto = ")
                + db.LiteralTexto(codigo) + QStringLiteral(" Order By Descricao");
            lista.Tabela = QStringLiteral("CadPostoVal");
            lista.exec();
            // Leaving the list without a choice gives no numbers, and the operation is then not
            // added at all.
            if (!RuntimeVB::IsNumeric(lista.Retorno) || !RuntimeVB::IsNumeric(lista.Retorno1))
                return false;
            valorHora = RetornaNumero(lista.Retorno);
            opcao = static_cast<qint32>(RetornaNumero(lista.Retorno1));
        }
        double tempo = tpVisto;
        // In computed mode the shown time already holds the setup share; adding it there would
        // count it twice. A typed time of 5 with 30 min setup over 10 pieces is stored as 8.
        if (m_tempoDigitado && npl > 0) {
            tempo = tpVisto + pl / npl;
            // Taken from the typed time without setup, and unrounded, unlike the three places in
            // the field. GravaTempos relies on this: 60 * operations / this count gives the typed
            // time back.
            noh = tpVisto == 0 ? 0 : 60 * nop / tpVisto;
        }
        // Calculated afresh and not read from the value field, because the chosen option may have
        // changed the hour value: 8 minutes at 90 give 12.
        const double valor = RuntimeVB::ArredondaAfastado(tempo / 60 * valorHora, ctx.CasasDecimais);
        QVariantMap linha{{QStringLiteral("tipo"), QStringLiteral("PT")}, {QStringLiteral("nrorc"), NrFicha()},
                          {QStringLiteral("par1"), codigo},  {QStringLiteral("par2"), pl},
                          {QStringLiteral("par3"), npl},     {QStringLiteral("par4"), nop},
                          {QStringLiteral("par5"), noh},     {QStringLiteral("par6"), tempo},
                          {QStringLiteral("par7"), valor},   {QStringLiteral("par8"), valorHora}};
        // Par9 is left out of the line when the workstation offered no options.
        if (opcao.isValid())
            linha.insert(QStringLiteral("par9"), opcao);
        // The order after the sheet's last operation is taken in the insert's transaction.
        if (!m_blocoPT->AdicionaLinha(linha))
            return false;
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.addPosto"), &db);
        return false;
    }
    posto->setFocus();
    posto->Clear();
    Text(10)->setText(Registro("TempoPreparo", QStringLiteral("0")));
    Text(11)->setText(Registro("NrPecasLote", QStringLiteral("1")));
    Text(12)->setText(Registro("NrOperacoes", QStringLiteral("1")));
    // Puts back the time as read before the insert, without the setup share that went into the
    // stored line.
    Text(14)->setText(Curto(tpVisto));
    SomaPT();
    SomaMP();
    TotalGeral();
    return true;
}

// Runs each of the group's workstations through the entry fields and addPosto, as if typed.
// addPosto's result is not looked at, so a line that is refused or cancelled does not stop the
// following ones. A workstation with several hour values opens its list each time.
void FrmOrcPlastico::AddOperacoesPadrao(qint32 Grupo)
{
    DBFunc& db = Banco();
    try {
        const QVector<QVector<QVariant>> postos = db.ConsultaLinhas(
            QStringLiteral("SELECT posto FROM cadopeproaca WHERE grupoh = ? ORDER BY ordem"), {Grupo});
        CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
        // Taken before the loop, since both the loop and addPosto rewrite this field.
        const QString tempo = Text(14)->text();
        for (const auto& p : postos) {
            posto->setCodigo(RuntimeVB::TextoDe(p.value(0)));
            // A code that leaves the workstation box empty is passed over, so addPosto does not
            // warn about it.
            if (posto->Codigo().isEmpty())
                continue;
            // Holds CalculaTempo back until all five fields are set; it is then called once. In
            // computed mode 0, 1, 1 and 1 give 60 minutes, so the value equals one full hour
            // value.
            m_calculandoLinha = true;
            Text(10)->setText(QStringLiteral("0"));
            Text(11)->setText(QStringLiteral("1"));
            Text(12)->setText(QStringLiteral("1"));
            Text(13)->setText(QStringLiteral("1"));
            Text(14)->setText(m_tempoDigitado ? tempo : QString());
            m_calculandoLinha = false;
            CalculaTempo();
            addPosto();
        }
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.AddOperacoesPadrao"), &db);
    }
    // Also reached after an error, so operations added before it show up in the grid and the
    // totals.
    AtualizaPosto();
    SomaMP();
    TotalGeral();
}

// ---- The operations grid -------------------------------------------------------------------------

void FrmOrcPlastico::MoveOrdem(const QVariant& chave, double velho, double novo)
{
    // The other operations between the two places move one place towards the old one.
    DBFunc& db = Banco();
    // Moving place 5 to 2 turns 2, 3, 4 into 3, 4, 5; moving 2 to 5 turns 3, 4, 5 into 2, 3, 4.
    // With equal places the second range is empty and no other row moves.
    const qint32 nr = NrFicha();
    if (novo < velho)
        db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 + 1 WHERE nrorc = ? AND tipo = 'PT'"
                                           " AND auto <> ? AND par10 >= ? AND par10 < ?"),
                            {nr, chave, novo, velho}, false)
            .ValorOuLanca();
    else
        db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 - 1 WHERE nrorc = ? AND tipo = 'PT'"
                                           " AND auto <> ? AND par10 > ? AND par10 <= ?"),
                            {nr, chave, velho, novo}, false)
            .ValorOuLanca();
    // The moved row was kept out of the shift and takes its place last. A failed shift throws
    // before this, and both updates belong in one transaction, which this method does not open
    // itself.
    db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"), {novo, chave}, false)
        .ValorOuLanca();
}

void FrmOrcPlastico::GravaTempos(int linha, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    // The row's four counts as the grid holds them, the one typed in its place; all four numbers
    // give the time and the value (a count of 0 pieces per lot or operations per hour is 1).
    const ModeloBlocoLinhas& m = *m_blocoPT->Modelo();
    QVariant v[4];
    static const char* const kCampos[] = {"Par2", "Par3", "Par4", "Par5"};
    bool numericos = true;
    for (int i = 0; i < 4; ++i) {
        const QString campo = QLatin1String(kCampos[i]);
        // The model may still hold the old value of the edited cell, so the new one comes from the
        // cell passed in.
        v[i] = campo.compare(c.coluna, Qt::CaseInsensitive) == 0 ? c.valor : m.Valor(linha, campo);
        // A blank becomes a null of type double, not 0, so the column is emptied and the row
        // counts as incomplete.
        if (RuntimeVB::IsNull(v[i]) || RuntimeVB::TextoDe(v[i]).trimmed().isEmpty())
            v[i] = QVariant(QMetaType(QMetaType::Double));
        else
            v[i] = RetornaNumero(v[i]);
        numericos = numericos && !v[i].isNull();
    }
    DBFunc& db = Banco();
    // Without all four numbers there is no time to work out: the counts are saved and the stored
    // time and value stay as they were.
    if (!numericos) {
        db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par2 = ?, par3 = ?, par4 = ?, par5 = ? WHERE auto = ?"),
                            {v[0], v[1], v[2], v[3], chave}, false)
            .ValorOuLanca();
        return;
    }
    const double pl = v[0].toDouble(), nop = v[2].toDouble();
    // The replaced 1 is also what gets stored, not just what is divided by.
    const double npl = v[1].toDouble() == 0 ? 1 : v[1].toDouble(), noh = v[3].toDouble() == 0 ? 1 : v[3].toDouble();
    // Same minutes as CalculaTempo: 30 / 10 + 60 * 2 / 60 = 5. It also fits lines added with a
    // typed time: 2 operations at 24 per hour give 5, plus 3 of setup, the 8 that addPosto stored.
    const double tempo = pl / npl + 60 * nop / noh;
    // The hour value saved with the line, so a later change of the workstation's cost does not
    // alter it: 90 * 5 / 60 = 7.5.
    const double custo = m.Numero(linha, QStringLiteral("Custo"));
    db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par2 = ?, par3 = ?, par4 = ?, par5 = ?, par6 = ?,"
                                       " par7 = ? WHERE auto = ?"),
                        {pl, npl, nop, noh, tempo,
                         RuntimeVB::ArredondaAfastado(custo * tempo / 60, Contexto().CasasDecimais), chave},
                        false)
        .ValorOuLanca();
}

// Hands hook 2 the machine group's kind for the current row; with no current row the hook is not
// run. The left join keeps a workstation without a group in the result.
void FrmOrcPlastico::SelecaoOperacao()
{
    const QModelIndex i = m_blocoPT->Grade()->currentIndex();
    if (!i.isValid())
        return;
    try {
        // The kind of the machine group of the row's workstation (0 when it has none).
        const QVariant tipo = Banco()
                                  .ConsultaValor(QStringLiteral("SELECT coalesce(g.tipo, 0) FROM cadposto p"
                                                                " LEFT JOIN cadgrumaq g ON g.codigo = p.tipo"
                                                                " WHERE p.codigo = ?"),
                                                 {RuntimeVB::TextoDe(m_blocoPT->Modelo()->Valor(i.row(), QStringLiteral("Par1")))})
                                  .ValorOuLanca();
        ExecutaHook(2, {static_cast<qint32>(RetornaNumero(tipo))});
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SelecaoOperacao"), &Banco());
    }
}
