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
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

bool NumericoOpe(const QLineEdit* t)
{
    return RuntimeVB::IsNumeric(t->text());
}

double NumeroOpe(const QLineEdit* t)
{
    return RetornaNumero(t->text());
}

// A computed count or time as the fields show it: up to three places, no trailing zeros.
QString Curto(double v)
{
    return RuntimeVB::CStr(RuntimeVB::ArredondaAfastado(v, 3));
}

} // namespace

void FrmOrcPlastico::PostoEscolhido()
{
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    const int casas = Contexto().CasasDecimais;
    Text(33)->setText(posto->Codigo().isEmpty() ? QStringLiteral("0,00")
                                                : FormataCasas(RuntimeVB::ArredondaAfastado(
                                                    RetornaNumero(posto->Campo(QStringLiteral("Custo"))), casas)));
    CalculaTempo();
}

void FrmOrcPlastico::CalculaTempo()
{
    if (m_calculandoLinha)
        return;
    m_calculandoLinha = true;
    QLineEdit *pl = Text(10), *npl = Text(11), *nop = Text(12), *noh = Text(13), *tp = Text(14);
    const bool comPosto = !CtrlLookup(QStringLiteral("CtrlPosto"))->Codigo().isEmpty();
    const int casas = Contexto().CasasDecimais;
    if (!m_tempoDigitado) {
        if (NumericoOpe(pl) && NumericoOpe(npl) && NumericoOpe(nop) && NumericoOpe(noh) && NumericoOpe(Text(33))) {
            if (NumeroOpe(npl) == 0)
                npl->setText(QStringLiteral("1"));
            if (NumeroOpe(noh) == 0)
                noh->setText(QStringLiteral("1"));
            const double tempo = (NumeroOpe(pl) / 60 / NumeroOpe(npl) + NumeroOpe(nop) / NumeroOpe(noh)) * 60;
            tp->setText(RuntimeVB::Format(tempo, QStringLiteral("0.000")));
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
        noh->setText(digitado == 0 ? QStringLiteral("0") : Curto(60 * NumeroOpe(nop) / digitado));
        if (comPosto)
            Text(15)->setText(FormataCasas(RuntimeVB::ArredondaAfastado(
                (digitado + NumeroOpe(pl) / NumeroOpe(npl)) / 60 * NumeroOpe(Text(33)), casas)));
    }
    m_calculandoLinha = false;
}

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

QLineEdit* FrmOrcPlastico::UltimoCampoPosto() const
{
    return m_tempoDigitado ? Text(14) : Text(13);
}

bool FrmOrcPlastico::addPosto()
{
    ContextoSistema& ctx = Contexto();
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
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
    if (Text(13)->isEnabled() && !NumericoOpe(Text(13)))
        return aviso(QStringLiteral("O Campo Nr. Oper. por Hora precisa ser preenchido."), Text(13));
    if (!NumericoOpe(Text(33)))
        return aviso(QStringLiteral("O Campo Valor Hora precisa ser preenchido."), Text(33));
    const double pl = NumeroOpe(Text(10)), npl = NumeroOpe(Text(11)), nop = NumeroOpe(Text(12));
    double noh = NumericoOpe(Text(13)) ? NumeroOpe(Text(13)) : 0;
    const double tpVisto = NumericoOpe(Text(14)) ? NumeroOpe(Text(14)) : 0;
    GravaRegistro("TempoPreparo", Text(10)->text());
    GravaRegistro("NrPecasLote", Text(11)->text());
    GravaRegistro("NrOperacoes", Text(12)->text());
    DBFunc& db = Banco();
    try {
        double valorHora = NumeroOpe(Text(33));
        QVariant opcao;
        const QString codigo = posto->Codigo();
        const qint64 opcoes = static_cast<qint64>(
            RetornaNumero(db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpostoval WHERE posto = ?"), {codigo})
                              .ValorOuLanca()));
        if (opcoes > 0) {
            FrmListar2 lista(Contexto(), this);
            lista.SQL = QStringLiteral("Select Descricao, Custo, Auto From CadPostoVal Where Posto = ")
                + db.LiteralTexto(codigo) + QStringLiteral(" Order By Descricao");
            lista.Tabela = QStringLiteral("CadPostoVal");
            lista.exec();
            if (!RuntimeVB::IsNumeric(lista.Retorno) || !RuntimeVB::IsNumeric(lista.Retorno1))
                return false;
            valorHora = RetornaNumero(lista.Retorno);
            opcao = static_cast<qint32>(RetornaNumero(lista.Retorno1));
        }
        double tempo = tpVisto;
        if (m_tempoDigitado && npl > 0) {
            tempo = tpVisto + pl / npl;
            noh = tpVisto == 0 ? 0 : 60 * nop / tpVisto;
        }
        const double valor = RuntimeVB::ArredondaAfastado(tempo / 60 * valorHora, ctx.CasasDecimais);
        const qint32 nr = NrFicha();
        db.ExecutaInstrucao(
              QStringLiteral("INSERT INTO caditemorc (tipo, nrorc, par1, par2, par3, par4, par5, par6, par7, par8,"
                             " par9, par10) SELECT 'PT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, coalesce(max(par10), 0) + 1"
                             " FROM caditemorc WHERE nrorc = ? AND tipo = 'PT'"),
              {nr, codigo, pl, npl, nop, noh, tempo, valor, valorHora,
               opcao.isValid() ? opcao : QVariant(QMetaType(QMetaType::Double)), nr})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.addPosto"), &db);
        return false;
    }
    posto->setFocus();
    posto->Clear();
    Text(10)->setText(Registro("TempoPreparo", QStringLiteral("0")));
    Text(11)->setText(Registro("NrPecasLote", QStringLiteral("1")));
    Text(12)->setText(Registro("NrOperacoes", QStringLiteral("1")));
    Text(14)->setText(Curto(tpVisto));
    AtualizaPosto();
    SomaMP();
    TotalGeral();
    return true;
}

void FrmOrcPlastico::AddOperacoesPadrao(qint32 Grupo)
{
    DBFunc& db = Banco();
    try {
        const QVector<QVector<QVariant>> postos = db.ConsultaLinhas(
            QStringLiteral("SELECT posto FROM cadopeproaca WHERE grupoh = ? ORDER BY ordem"), {Grupo});
        CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
        const QString tempo = Text(14)->text();
        for (const auto& p : postos) {
            posto->setCodigo(RuntimeVB::TextoDe(p.value(0)));
            if (posto->Codigo().isEmpty())
                continue;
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
    AtualizaPosto();
    SomaMP();
    TotalGeral();
}

// ---- The operations grid -------------------------------------------------------------------------

qint32 FrmOrcPlastico::AutoDaLinha(const ModeloLinhas* modelo, int linha) const
{
    return static_cast<qint32>(RetornaNumero(modelo->Valor(linha, QStringLiteral("Auto"))));
}

void FrmOrcPlastico::ArrumaGridPosto()
{
    struct Col {
        const char* campo;
        const char* rotulo;
        int largura;
        bool editavel;
    };
    static const Col kColunas[] = {{"Par10", "Or.", 300, true}, {"Descricao", "Posto de Trabalho", 1900, false},
                                   {"Par2", "PL", 300, true},   {"Par3", "NPL", 500, true},
                                   {"Par4", "NOP", 500, true},  {"Par5", "NOH", 500, true},
                                   {"Par6", "TP", 500, false},  {"Par7", "Valor", 800, false}};
    m_pt->LimpaLayout();
    for (int c = 0; c < m_pt->columnCount(); ++c)
        m_grid1->setColumnHidden(c, true);
    for (const Col& c : kColunas) {
        const QString campo = QLatin1String(c.campo);
        const int coluna = m_pt->Coluna(campo);
        if (coluna < 0)
            continue;
        m_grid1->setColumnHidden(coluna, false);
        m_pt->DefineRotulo(campo, QString::fromUtf8(c.rotulo));
        if (c.editavel)
            m_pt->DefineEditavel(campo);
        if (campo != QLatin1String("Descricao"))
            m_pt->DefineAlinhamento(campo, Qt::AlignRight);
    }
    m_pt->DefineFormato(QStringLiteral("Par7"),
                        QStringLiteral("#,##0.") + QString(Contexto().CasasDecimais, QLatin1Char('0')));
    for (const Col& c : kColunas)
        if (const int coluna = m_pt->Coluna(QLatin1String(c.campo)); coluna >= 0)
            LarguraColuna(m_grid1, coluna, c.largura);
}

void FrmOrcPlastico::LarguraColuna(QTableView* grade, int coluna, int twips)
{
    // The designed width, widened to the heading and to the values shown: a thickness of "0,05" in
    // a column drawn for one digit is not cut to "0,...".
    grade->setColumnWidth(coluna,
                          std::max({PixelsDeTwips(twips), grade->horizontalHeader()->sectionSizeHint(coluna),
                                    static_cast<const QAbstractItemView*>(grade)->sizeHintForColumn(coluna)}));
}

bool FrmOrcPlastico::DefineOrdem(int linha, const QVariant& texto)
{
    const qint32 chave = AutoDaLinha(m_pt, linha);
    if (!RuntimeVB::IsNumeric(texto)) {
        Informa(QStringLiteral("O número digitado é invalído"));
        return false;
    }
    DBFunc& db = Banco();
    try {
        const double novo = RetornaNumero(texto);
        const double velho = RetornaNumero(m_pt->Valor(linha, QStringLiteral("Par10")));
        const qint32 nr = NrFicha();
        GuardaTransacao transacao(db);
        if (novo < velho)
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 + 1 WHERE nrorc = ? AND tipo = 'PT'"
                                               " AND auto <> ? AND par10 >= ? AND par10 < ?"),
                                {nr, chave, novo, velho})
                .ValorOuLanca();
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = par10 - 1 WHERE nrorc = ? AND tipo = 'PT'"
                                               " AND auto <> ? AND par10 > ? AND par10 <= ?"),
                                {nr, chave, velho, novo})
                .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par10 = ? WHERE auto = ?"), {novo, chave})
            .ValorOuLanca();
        transacao.Confirma();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.DBGrid1_AfterColUpdate"), &db);
        return false;
    }
    AtualizaPosto();
    return true;
}

bool FrmOrcPlastico::DefineTempos(int linha, const QString& campo, const QVariant& valor)
{
    DBFunc& db = Banco();
    try {
        QVariant v[4];
        static const char* const kCampos[] = {"Par2", "Par3", "Par4", "Par5"};
        bool numericos = true;
        for (int i = 0; i < 4; ++i) {
            const QString c = QLatin1String(kCampos[i]);
            v[i] = c.compare(campo, Qt::CaseInsensitive) == 0 ? valor : m_pt->Valor(linha, c);
            if (RuntimeVB::TextoDe(v[i]).trimmed().isEmpty())
                v[i] = QVariant(QMetaType(QMetaType::Double));
            else if (!RuntimeVB::IsNumeric(v[i]))
                throw ErroSistema(13, QStringLiteral("Tipos incompatíveis"),
                                  QStringLiteral("FrmOrcPlastico.DBGrid1_AfterColUpdate"));
            else
                v[i] = RetornaNumero(v[i]);
            numericos = numericos && !v[i].isNull();
        }
        const qint32 chave = AutoDaLinha(m_pt, linha);
        if (numericos) {
            double pl = v[0].toDouble(), npl = v[1].toDouble(), nop = v[2].toDouble(), noh = v[3].toDouble();
            if (npl == 0)
                npl = 1;
            if (noh == 0)
                noh = 1;
            const double tempo = pl / npl + 60 * nop / noh;
            const double custo = RetornaNumero(m_pt->Valor(linha, QStringLiteral("Custo")));
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET par2 = ?, par3 = ?, par4 = ?, par5 = ?, par6 = ?,"
                                               " par7 = ? WHERE auto = ?"),
                                {pl, npl, nop, noh, tempo,
                                 RuntimeVB::ArredondaAfastado(custo * tempo / 60, Contexto().CasasDecimais), chave})
                .ValorOuLanca();
        } else {
            db.ExecutaInstrucao(
                  QStringLiteral("UPDATE caditemorc SET par2 = ?, par3 = ?, par4 = ?, par5 = ? WHERE auto = ?"),
                  {v[0], v[1], v[2], v[3], chave})
                .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.DBGrid1_AfterColUpdate"), &db);
        return false;
    }
    AtualizaPosto();
    SomaMP();
    TotalGeral();
    return true;
}

void FrmOrcPlastico::ExcluiOperacao()
{
    const QModelIndex i = m_grid1->currentIndex();
    if (!i.isValid()) {
        Informa(QStringLiteral("Selecione a Operação a ser Excluída."));
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente excluir esta Operação?")))
        return;
    try {
        Banco()
            .ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ?"), {AutoDaLinha(m_pt, i.row())})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.DBGrid1_KeyDown"), &Banco());
    }
    AtualizaPosto();
    SomaMP();
    TotalGeral();
    CtrlLookup(QStringLiteral("CtrlPosto"))->setFocus();
}

void FrmOrcPlastico::SelecaoOperacao()
{
    const QModelIndex i = m_grid1->currentIndex();
    if (!i.isValid())
        return;
    try {
        // The kind of the machine group of the row's workstation (0 when it has none).
        const QVariant tipo = Banco()
                                  .ConsultaValor(QStringLiteral("SELECT coalesce(g.tipo, 0) FROM cadposto p"
                                                                " LEFT JOIN cadgrumaq g ON g.codigo = p.tipo"
                                                                " WHERE p.codigo = ?"),
                                                 {RuntimeVB::TextoDe(m_pt->Valor(i.row(), QStringLiteral("Par1")))})
                                  .ValorOuLanca();
        ExecutaHook(2, true, static_cast<qint32>(RetornaNumero(tipo)));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SelecaoOperacao"), &Banco());
    }
}
