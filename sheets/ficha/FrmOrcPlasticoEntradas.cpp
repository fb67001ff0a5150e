// The entry fields of the plastics sheet's two line pages: their lookups, the reactions to typing,
// the keys that add a line or open the time converter, Enter as Tab switched off on a line's last
// field, the focus that goes to the page's lookup, and the user-script hooks of the lines.
#include "sheets/ficha/FrmOrcPlastico.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

// Wires the entry boxes so that typing recalculates the pending line, and carries finished lines
// and grid edits on to the costing panel. Boxes of the operations page feed CalculaTempo, those of
// the materials page feed CalculaPeso, and m_tempoDigitado decides which time box counts as input.
// TeclaDasLinhas and FocoDasLinhas then act on keys and focus. A grid edit or delete is handled in
// two stages: the Linhas_ hooks only note what happened in m_aposMudanca, m_denominacao and
// m_excluiu, and Linhas_Recarregou uses those notes once the block has reloaded.
void FrmOrcPlastico::MontaEntradas()
{
    Text(12)->setToolTip(QStringLiteral("Número de Operações da Peça:"));
    Text(13)->setToolTip(QStringLiteral("Número de Operações por Hora:"));
    Text(14)->setToolTip(QStringLiteral("Pressione F7 para acessar tela de conversão de tempo."));
    for (int i : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 33})
        Text(i)->installEventFilter(this);
    // The counts and dimensions are number boxes whose leaving the Part gives its own rule (the
    // user's last value, or 1), read as the boxes read them.
    for (int i : {10, 11, 12, 13, 14, 16, 17, 18})
        Text(i)->setProperty(ModuloTextBox::kConfereNoForm, true);
    // Text(19) and Text(20) are results that CalculaPeso writes, so they take no typing.
    for (int i : {15, 19, 20, 33})
        Text(i)->setEnabled(false);
    for (int i : {10, 11, 12, 33})
        connect(Text(i), &QLineEdit::textChanged, this, [this] { CalculaTempo(); });
    // The mode is tested when the text changes, not when the connection is made, so
    // AplicaModoTempo may run before or after this.
    connect(Text(13), &QLineEdit::textChanged, this, [this] {
        if (!m_tempoDigitado)
            CalculaTempo();
    });
    // A half-typed time that is not yet a number leaves the last results standing.
    connect(Text(14), &QLineEdit::textChanged, this, [this] {
        if (m_tempoDigitado && TextoDigitado::Numero(Text(14)->text()))
            CalculaTempo();
    });
    connect(CtrlLookup(QStringLiteral("CtrlPosto")), &CtrlText::Change, this, [this] { PostoEscolhido(); });
    // No loop arises, since CalculaPeso writes only Text(19) and Text(20). For a bag, 2 x 500 x
    // 1000 / 1000000 gives a weight of 1, so the value equals the price.
    for (int i : {16, 17, 18})
        connect(Text(i), &QLineEdit::textChanged, this, [this] { CalculaPeso(); });
    // The price comes from the chosen material, so a new choice recalculates too. With no material
    // chosen, CalculaPeso returns at once and the old results stay.
    connect(CtrlLookup(QStringLiteral("CtrlMP")), &CtrlText::Change, this, [this] { CalculaPeso(); });

    // Hook 2 follows the grid's current cell, row or column as the user moves it (a reload that
    // puts the current row back is no move).
    connect(m_blocoPT->Grade()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid() && !m_blocoPT->Recarregando())
                    SelecaoOperacao();
            });
    // Focus can land on the tab widget or on its bar; FocoDasLinhas treats both alike.
    Abas()->installEventFilter(this);
    Abas()->tabBar()->installEventFilter(this);
    // The connections already exist here, so each of these texts that differs from the box's
    // current one runs CalculaTempo immediately.
    Text(10)->setText(Registro("TempoPreparo", QStringLiteral("0")));
    Text(11)->setText(Registro("NrPecasLote", QStringLiteral("1")));
    Text(12)->setText(Registro("NrOperacoes", QStringLiteral("1")));
}

// Keeps exactly one of Text(13) and Text(14) open for typing, and sets the flag that the
// textChanged handlers of both read.
void FrmOrcPlastico::AplicaModoTempo()
{
    m_tempoDigitado = Ligado("CalcPostoOrc");
    Text(14)->setEnabled(m_tempoDigitado);
    Text(13)->setEnabled(!m_tempoDigitado);
    if (m_tempoDigitado) {
        QPalette cores = Text(14)->palette();
        cores.setColor(QPalette::Base, Text(12)->palette().color(QPalette::Base));
        Text(14)->setPalette(cores);
    }
}

void FrmOrcPlastico::AbrePostos()
{
    DBFunc& db = Banco();
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    posto->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código"), 1200),
                          ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 5300),
                          ClsColuna(QStringLiteral("Custo"), QStringLiteral("Valor Hora"))});
    posto->Abre(QStringLiteral("Select Codigo, Descricao, Custo From CadPosto Order By Descricao"), &db,
                QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
}

void FrmOrcPlastico::AbreLookupsLinhas()
{
    DBFunc& db = Banco();
    // Raw materials inside the tree of the first group of raw materials, when it has a path.
    const QString raiz = RuntimeVB::TextoDe(
        db.ConsultaValor(QStringLiteral("SELECT hierarquia FROM cadgruh WHERE tipo = 1 AND hierarquia IS NOT NULL"
                                        " ORDER BY id_gru LIMIT 1"))
            .ValorOuLanca());
    // avista must stay in this list: CalculaPeso and Add_MP read the price from that column of the
    // chosen row.
    QString sql = QStringLiteral("Select p.Codigo, p.Descricao, p.avista, h.Hierarquia From CadPro p"
                                 " Left Join CadGruH h On h.ID_Gru = p.GrupoH Where p.TipoProduto = 1");
    QString arvore = QStringLiteral("Select ID_Gru, Pai, Hierarquia, Descricao From CadGruH");
    // One prefix limits both the product list and the group tree, so they agree. Without a root
    // path neither is limited, and every product of type 1 is offered.
    if (!raiz.isEmpty()) {
        const QString dentro = QStringLiteral("starts_with(Hierarquia::text, ") + db.LiteralTexto(raiz)
            + QLatin1Char(')');
        // A product without a group has a null path, which fails this test, so the left join keeps
        // such products only when there is no root.
        sql += QStringLiteral(" And starts_with(h.Hierarquia::text, ") + db.LiteralTexto(raiz) + QLatin1Char(')');
        arvore += QStringLiteral(" Where ") + dentro;
    }
    sql += QStringLiteral(" Order By p.Descricao");
    CtrlText* mp = CtrlLookup(QStringLiteral("CtrlMP"));
    mp->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Cód. Int."), 1000),
                       ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4700),
                       ClsColuna(QStringLiteral("avista"), QStringLiteral("Valor")),
                       ClsColuna(QStringLiteral("Hierarquia"), QString(), 0, false)});
    mp->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
             QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"),
             arvore);
    AbrePostos();
}

// Returns true when the key was used up here and false when it should take its normal course.
bool FrmOrcPlastico::TeclaDasLinhas(QObject* objeto, int tecla)
{
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objeto == UltimoCampoPosto()) {
        if (enter) {
            // Enter is used up even when addPosto adds nothing.
            addPosto();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            Abas()->setCurrentWidget(Pagina(QStringLiteral("TabGeral")));
            Text(5)->setFocus();
            return true;
        }
    }
    if (objeto == Text(14) && tecla == Qt::Key_F7) {
        AbreFormularioRegistrado(QStringLiteral("FrmConvHora"), Contexto(), 1);
        return true;
    }
    // CampoEspessura is Text(18) for a roll and Text(16) for a bag, so Enter on a bag's length
    // adds no line.
    if (enter && objeto == CampoEspessura()) {
        Add_MP();
        return true;
    }
    if (tecla == Qt::Key_Delete && objeto == m_grid6) {
        DBGrid6_Excluir();
        return true;
    }
    return false;
}

void FrmOrcPlastico::FocoDasLinhas(QObject* objeto, bool entra)
{
    // Enter on a line's last field adds the line instead of moving on.
    if (objeto == UltimoCampoPosto() || objeto == CampoEspessura())
        if (QPushButton* tab = Botao(QStringLiteral("CmdTab")))
            tab->setEnabled(!entra);
    if (!entra) {
        // Leaving a box repairs its content. On the materials page, an empty or non-numeric text
        // becomes 1, and that change runs CalculaPeso again.
        if (objeto == Text(10) || objeto == Text(11) || objeto == Text(12) || objeto == Text(13) || objeto == Text(14))
            DeixaEntradaPosto(static_cast<QLineEdit*>(objeto));
        else if (objeto == Text(16) || objeto == Text(17) || objeto == Text(18))
            DeixaEntradaMP(static_cast<QLineEdit*>(objeto));
        return;
    }
    // Focus on the tabs passes to the lookup of page 0 or 1; on other pages it stays where it is.
    if (objeto == Abas() || objeto == Abas()->tabBar()) {
        if (Abas()->currentIndex() == 0)
            CtrlLookup(QStringLiteral("CtrlPosto"))->setFocus();
        else if (Abas()->currentIndex() == 1)
            CtrlLookup(QStringLiteral("CtrlMP"))->setFocus();
        return;
    }
    if (objeto == Text(10))
        Abas()->setCurrentIndex(0);
    // Entering a box selects what it holds (after the click that put the cursor in it).
    if (auto* caixa = qobject_cast<QLineEdit*>(objeto);
        caixa && caixa->objectName().startsWith(QLatin1String("Text_")) && isAncestorOf(caixa))
        QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
}

// ---- The lines blocks' moments -------------------------------------------------------------------

bool FrmOrcPlastico::Linhas_AntesCelula(const QString& bloco, cadastro::CelulaLinhas& c)
{
    // A place in the order that is no number puts the old one back.
    if (bloco == QLatin1String("DBGrid1") && c.coluna == QLatin1String("Par10") && !c.numero) {
        c.mensagem = QStringLiteral("O número digitado é invalído");
        return false;
    }
    return true;
}

// True means the cell was written here; DBGrid2 gets false because this form does not write its
// cells.
bool FrmOrcPlastico::Linhas_GravaCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    if (bloco != QLatin1String("DBGrid1"))
        return false;
    // The model still holds the old place at this point: typing 2 over 4 calls MoveOrdem with 4
    // and 2.
    if (c.coluna == QLatin1String("Par10"))
        MoveOrdem(chave, m_blocoPT->Modelo()->Numero(c.linha, c.coluna), c.valor.toDouble());
    else
        GravaTempos(c.linha, c, chave);
    return true;
}

// Builds the denomination now, while the typed value and its row are at hand. Width 300, length
// 500 and thickness 2 give the group's description followed by 300x500x2, or 300x2 for a group
// that omits the length.
void FrmOrcPlastico::Linhas_AposCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    (void)chave;
    m_aposMudanca = bloco;
    if (bloco == QLatin1String("DBGrid2"))
        m_denominacao = DenominacaoMP(c.linha, c);
}

// With 7 as the highest place the new operation gets 8, and the first one of a sheet gets 1; gaps
// are not filled. valores must already hold nrorc. Materials pass through unchanged.
QString FrmOrcPlastico::Linhas_AntesLinha(const QString& bloco, QVariantMap& valores)
{
    // A new operation goes after the sheet's last.
    if (bloco == QLatin1String("DBGrid1"))
        valores.insert(QStringLiteral("par10"),
                       RetornaNumero(Banco()
                                         .ConsultaValor(QStringLiteral("SELECT coalesce(max(par10), 0) + 1 FROM caditemorc"
                                                                       " WHERE nrorc = ? AND tipo = 'PT'"),
                                                        {valores.value(QStringLiteral("nrorc"))})
                                         .ValorOuLanca()));
    return {};
}

void FrmOrcPlastico::Linhas_AposExclusao(const QString& bloco)
{
    m_aposMudanca = bloco;
    // Makes Linhas_Recarregou skip the re-pricing and return the focus to the entry lookup.
    m_excluiu = true;
}

// Runs on every reload, whatever its cause. Columns are widened each time, but totals are touched
// only when a note for this same block is waiting. The block pointer may still be null, in which
// case nothing is done.
void FrmOrcPlastico::Linhas_Recarregou(const QString& bloco)
{
    const bool operacoes = bloco == QLatin1String("DBGrid1");
    BlocoLinhas* b = operacoes ? m_blocoPT : m_blocoMP;
    if (!b)
        return;
    AlargaColunas(b);
    if (m_aposMudanca != bloco)
        return;
    // Outside the write's transaction: the re-pricing has a transaction of its own.
    const bool excluiu = m_excluiu;
    // Cleared before the work below, so that a reload raised by it finds no note and does not
    // start the same work again.
    m_aposMudanca.clear();
    m_excluiu = false;
    if (operacoes) {
        SomaPT();
        SomaMP();
    } else {
        if (!excluiu) {
            Text(4)->setText(m_denominacao);
            if (!Cadastro().NaoFaz())
                Cadastro().Check_Click();
            // False skips the question and also the panel refresh inside AtualizaValores, which is
            // why the refresh calls follow here.
            AtualizaValores(false);
            AtualizaMP();
        } else {
            // A delete leaves the remaining lines' prices and the denomination alone; only the
            // sums change.
            SomaMP();
        }
        // Needed after a material change as well, because the material weight scales the
        // operations value.
        SomaPT();
    }
    TotalGeral();
    if (excluiu)
        CtrlLookup(operacoes ? QStringLiteral("CtrlPosto") : QStringLiteral("CtrlMP"))->setFocus();
}
