// The positions editor: its controls and layout, the load, opening an order, the tree and the
// loading of a position and of a sequence into the boxes. Saving is FrmPosGravacao.cpp; deleting,
// the keys and the checks made when a box is left are FrmPosExclusao.cpp.
#include "serviceorders/telas/FrmPos.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/script/GanchoScript.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "core/telas/EstadoJanela.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ClsColuna.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ObjetosScript.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"
#include "serviceorders/telas/ApoioFrmPos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using Icone = Dialogos::Icone;
using namespace ApoioFrmPos;

namespace {

// The boxes of the position frame: index, bound column, label, tooltip.
struct CampoPosicao {
    // The same number is the slot in Text and Rotulo and the ending of the object names, so 4
    // gives Text_4 and Label_4. It must stay within 0 to 28, the slots MontaTela clears, and be
    // used by one box only across both tables.
    int indice;
    // Column read from the row by name, so it must be a column of cadpos in the first table and of
    // cadseq in the second; both rows are fetched with SELECT *.
    const char* coluna;
    const char* rotulo;
    // An empty text means no tooltip. It must never be null, because the builders read its first
    // character to decide.
    const char* dica;
};
// clang-format off
const CampoPosicao kCamposPosicao[] = {
    {1,  "Hierarquia",  "Posição:",       ""},
    {4,  "Acabada",     "Acabada:",       "Posicao"},
    {2,  "QtdUnit",     "Qtd.:",          "Quantidade Unitária"},
    {14, "Unidade",     "Und.:",          ""},
    {3,  "Bruta",       "Desenho:",       ""},
    {16, "Revisao",     "Rev.:",          "Revisão do Desenho"},
    {17, "DesenhoCAM",  "Desenho CAM:",   ""},
    {5,  "Descricao",   "Descrição:",     ""},
    {6,  "Observacao",  "Observação:",    ""},
    {8,  "Espessura",   "Esp.:",          "Espessura da Chapa"},
    {9,  "Largura",     "Largura:",       "Largura do item"},
    {10, "Comprimento", "Comprimento:",   "Comprimento item"},
    {12, "ChapaW",      "Larg. Chapa:",   "Largura da Chapa"},
    {15, "ChapaH",      "Comp. Chapa:",   "Comprimento da Chapa"},
    {13, "QuantChapa",  "Qtd. M.P.:",     "Quantidade de M.P. Utilizada na Posição"},
    {7,  "QuantAprov",  "Aproveitamento:", "Aproveitamento - Quantidade de Peças por Chapa (Nesting) "},
    {11, "Valor",       "Peso:",          ""},
};

// The boxes of the sequence frame.
const CampoPosicao kCamposSequencia[] = {
    {22, "Sequencia",     "Sequência:",  ""},
    {27, "Auto",          "Programa:",   ""},
    {25, "Data",          "Data:",       ""},
    {23, "TempoPreparo",  "Tempo Preparo:",    "Tempo de Preparo do Lote (Minutos Decimais)"},
    {24, "TempoUnitario", "Tempo/peça(min):",  "Tempo por Peça (Minutos Decimais) , pressione F7 para acessar tela de conversão de tempo."},
    {26, "Tempo",         "Tempo Prog(min)",   "Tempo Programado por Peça (Incluso Tempo de Preparo)"},
    {28, "Trabalho",      "Trabalho:",   ""},
};
// clang-format on

QPushButton* Botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Matters where the form sits inside a dialog: an auto-default button there would be pressed
    // by Enter typed in a box.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* Quadro(const QString& titulo, const char* nome, QWidget* pai)
{
    auto* q = new QGroupBox(titulo, pai);
    q->setObjectName(QString::fromLatin1(nome));
    return q;
}

// Called as ::Rotulo inside the class, because the member array Rotulo hides this function there.
QLabel* Rotulo(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

// ---------------------------------------------------------------- building

FrmPos::FrmPos(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPos"));
    setWindowTitle(QStringLiteral("Posições"));
    MontaTela();
    // Comes after MontaTela because it changes captions, disables frames and opens lookups, all
    // through pointers MontaTela sets.
    Form_Load();
}

FrmPos::~FrmPos() = default;

// Dereferences the context's main connection, so it must be set before the form is built:
// Form_Load already opens the lookups through it.
DBFunc& FrmPos::Banco() const
{
    return *m_ctx.DBPrincipal;
}

// Does nothing when the context has no dialogs. An empty title is replaced by the program's title.
void FrmPos::Mensagem(const QString& texto, int icone, const QString& titulo) const
{
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(texto, static_cast<Icone>(icone), titulo.isEmpty() ? m_ctx.TituloPrograma : titulo);
}

void FrmPos::Informa(const QString& texto, const QString& titulo) const
{
    Mensagem(texto, static_cast<int>(Icone::Informacao), titulo);
}

// With no dialogs in the context the answer is false, so callers take a question that cannot be
// asked as refused.
bool FrmPos::Pergunta(const QString& texto, Dialogos::Resposta padrao) const
{
    return m_ctx.dialogos && m_ctx.dialogos->Pergunta(texto, m_ctx.TituloPrograma, padrao);
}

// Reads a setting as text and passes it through Marcado, the same test the form uses for flag
// columns, so settings and stored flags count as on by one rule.
bool FrmPos::Ligado(const char* parametro, const char* padrao) const
{
    return Marcado(LeParametroTez(m_ctx, QString::fromLatin1(parametro), QString::fromLatin1(padrao)));
}

bool FrmPos::NumeroInteiro(const QString& Texto, qint32& Valor)
{
    // Nine digits at most keep the value at or below 999999999, inside qint32, so the conversion
    // cannot overflow. " 12 " gives 12; "1.5", an empty text and a ten-digit number are refused.
    // Valor is left untouched on a refusal, and callers that ignore the result, such as
    // MudouProduto, rely on the 0 they put there first.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    if (!inteiro.match(Texto).hasMatch())
        return false;
    bool ok = false;
    Valor = Texto.trimmed().toInt(&ok);
    return ok;
}

void FrmPos::MontaTela()
{
    // Slots 18 to 21 never receive a box and stay null, which is why the loop that installs the
    // event filters tests each pointer.
    for (int i = 0; i < 29; ++i) {
        Text[i] = nullptr;
        Rotulo[i] = nullptr;
    }
    // Built without a parent; the scroll area takes ownership of it in setWidget further down.
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("Conteudo"));

    // the order box and its header line
    FmOS = Quadro(QString(), "FmOS", conteudo);
    Text[0] = new QLineEdit(FmOS);
    Text[0]->setObjectName(QStringLiteral("Text_0"));
    Text[0]->setMaximumWidth(PixelsDeTwips(1300));
    Rotulo[0] = ::Rotulo(QStringLiteral("Serviço:"), QStringLiteral("Label_0"), FmOS);
    Rotulo[0]->setBuddy(Text[0]);
    LbDes = ::Rotulo(QString(), QStringLiteral("LbDes"), FmOS);
    LbDes->setToolTip(QStringLiteral("Duplo clique abre a O.S."));
    LblStatus = ::Rotulo(QString(), QStringLiteral("LblStatus"), FmOS);
    auto* linhaOS = new QHBoxLayout(FmOS);
    linhaOS->setContentsMargins(6, 2, 6, 2);
    linhaOS->addWidget(Rotulo[0]);
    linhaOS->addWidget(Text[0]);
    linhaOS->addWidget(LbDes, 1);
    linhaOS->addWidget(LblStatus);

    // the tree
    FmTree = Quadro(QStringLiteral("Posições"), "FmTree", conteudo);
    // The order's positions under their parents in path order, as "path - description" (or
    // "drawing - revision" with MostraDesRevOS); a position whose parent is not in the order at
    // the top. A cut branch moves under the chosen position, never under one of its own.
    Tv1 = new ArvoreCadastro(
        *this,
        {.nome = QStringLiteral("Tv1"),
         .sql = QStringLiteral("SELECT auto, nullif(pai, 0) AS pai, hierarquia, descricao, bruta, revisao, mpforcliente,"
                               " temtratamento, concluido FROM cadpos WHERE nrserv = ? ORDER BY hierarquia, auto"),
         .parametros = [this](cadastro::DonoArvore&) { return QVariantList{m_osDaArvore}; },
         .chave = QStringLiteral("auto"),
         .pai = QStringLiteral("pai"),
         .textoNo = [this](cadastro::DonoArvore&, const cadastro::Arvore::Linha& l) -> QString {
             // Reads the format MontaList stored before the load, so the nodes of one load are
             // worded alike even if the setting changes meanwhile. TextoNo builds the same two
             // wordings and must change together with this.
             if (m_desRevArvore)
                 return TextoCampo(l.value(QStringLiteral("bruta"))) + QStringLiteral(" - ")
                     + TextoCampo(l.value(QStringLiteral("revisao")));
             return TextoCampo(l.value(QStringLiteral("hierarquia"))) + QStringLiteral(" - ")
                 + TextoCampo(l.value(QStringLiteral("descricao")));
         },
         .preenche =
             [this](cadastro::DonoArvore&, QTreeWidgetItem& no, const cadastro::Arvore::Linha& l) {
                 // The query turns a parent of 0 into null, so a root is recognised either way;
                 // the test for 0 below repeats that rule for the icon.
                 const QVariant pai = l.value(QStringLiteral("pai"));
                 // BuscaAutoPos and Tv1_NodeClick cut the first character to get the position
                 // back: "K57" gives 57. A longer prefix would break both.
                 no.setData(0, kPapelChave, QStringLiteral("K%1").arg(RuntimeVB::CLng(l.value(QStringLiteral("auto")))));
                 // The icon depends on three facts: whether the position is a root, whether the
                 // client supplies its material and whether it has treatment. AtualizaIconePosicao
                 // recomputes it after a change without reloading the tree.
                 DefineImagem(&no, ModuloOS::RetornaImagemPosicao(RuntimeVB::IsNull(pai) || RuntimeVB::CLng(pai) == 0,
                                                                  Marcado(l.value(QStringLiteral("mpforcliente"))),
                                                                  Marcado(l.value(QStringLiteral("temtratamento")))));
                 // A concluded position is shown in bold; BuscaCampos marks the same flag with an
                 // X in the frame title.
                 if (Marcado(l.value(QStringLiteral("concluido")))) {
                     QFont negrito = no.font(0);
                     negrito.setBold(true);
                     no.setFont(0, negrito);
                 }
             },
         .move = cadastro::MoveArvore::Recorta,
         .grava = [this](cadastro::DonoArvore&, const QVariant& cortada, const QVariant& destino) -> QString {
             // The tree the clerk sees may be older than the stored one: a branch moved under one
             // of its own positions on the server too would leave a loop that never reaches the root.
             const bool dentro =
                 Banco()
                     .ConsultaValor(QStringLiteral("WITH RECURSIVE acima AS (SELECT auto, pai FROM cadpos WHERE auto = ?"
                                                   " UNION SELECT p.auto, p.pai FROM cadpos p JOIN acima a ON p.auto = a.pai)"
                                                   " SELECT EXISTS (SELECT 1 FROM acima WHERE auto = ?)"),
                                    {destino, cortada})
                     .ValorOuLanca()
                     .toBool();
             // The query climbs from the destination through its parents and looks for the cut
             // position, the destination itself included. Moving 5 under 8, where 8 already hangs
             // from 5, collects 8 and 5, finds 5 and returns the message without writing. UNION
             // drops repeated rows, so the climb ends even if the stored parents already form a
             // loop.
             if (dentro)
                 return Tv1->Definicao().abaixoDeSi;
             // Passes the order the tree was loaded for, not the number in the order box, which
             // the user may have typed over since.
             ModuloOS::MovePosSeq(m_ctx, cortada.toInt(), destino.toInt(), m_osDaArvore);
             return {};
         },
         .abaixoDeSi = QStringLiteral("Não é possível mover uma posição para baixo de um de seus componentes."),
         .comRegistro = false},
        FmTree);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setMinimumWidth(PixelsDeTwips(2600));
    auto* arvore = new QVBoxLayout(FmTree);
    arvore->setContentsMargins(4, 4, 4, 4);
    arvore->addWidget(Tv1);

    // the commands on the right
    FmCom = Quadro(QString(), "FmCom", conteudo);
    CmdAdi = Botao(QStringLiteral("&Adicionar"), "CmdAdi", FmCom);
    CmdExc = Botao(QStringLiteral("&Excluir"), "CmdExc", FmCom);
    CmdRemontaHierarquia = Botao(QStringLiteral("&Remontar Posições"), "CmdRemontaHierarquia", FmCom);
    auto* comandos = new QHBoxLayout(FmCom);
    comandos->setContentsMargins(4, 2, 4, 2);
    comandos->addWidget(CmdAdi);
    comandos->addWidget(CmdExc);
    comandos->addWidget(CmdRemontaHierarquia);
    Picture1 = ::Rotulo(QString(), QStringLiteral("Picture1"), conteudo);
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setMinimumSize(PixelsDeTwips(1200), PixelsDeTwips(1500));
    Picture1->setMaximumWidth(PixelsDeTwips(2300));
    Picture1->setAlignment(Qt::AlignCenter);
    CmdSair = Botao(QStringLiteral("Sai&r"), "CmdSair", conteudo);
    // Kept hidden; its click, connected below, sends a Tab key.
    CmdTab = Botao(QString(), "CmdTab", conteudo);
    CmdTab->setVisible(false);

    // the bottom bar of print and import commands
    FmImp = Quadro(QString(), "FmImp", conteudo);
    CmdExportaCAM = Botao(QStringLiteral("Exporta CAM"), "CmdExportaCAM", FmImp);
    CmdExportaCAM->setToolTip(QStringLiteral("Exportar Informações do Desenho"));
    CmdImpAgre = Botao(QStringLiteral("&Lista de Agregados"), "CmdImpAgre", FmImp);
    CmdImpEti = Botao(QStringLiteral("&Imprimir Etiqueta"), "CmdImpEti", FmImp);
    CmdImpPos = Botao(QStringLiteral("Imprimir Posição"), "CmdImpPos", FmImp);
    CmdImportarExcel = Botao(QStringLiteral("Importar Excel"), "CmdImportarExcel", FmImp);
    CmdImp = Botao(QStringLiteral("&Importar Projetos"), "CmdImp", FmImp);
    auto* barra = new QHBoxLayout(FmImp);
    barra->setContentsMargins(4, 2, 4, 2);
    for (QPushButton* b : {CmdExportaCAM, CmdImpAgre, CmdImpEti, CmdImpPos, CmdImportarExcel, CmdImp})
        barra->addWidget(b);
    barra->addStretch(1);

    // Both builders fill slots of Text and the widgets of the pages. The connections and filters
    // below dereference them, so these calls must stay ahead of that code.
    QWidget* dados = MontaDadosPosicao();
    QWidget* paginas = MontaPaginas();

    // the tree with the drawing's picture under it on the left; the position data and the tab
    // pages below it take the rest of the width, so every label of the data keeps its caption whole
    auto* meio = new QVBoxLayout;
    meio->addWidget(dados, 0);
    meio->addWidget(paginas, 1);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(FmTree, 1);
    esquerda->addWidget(Picture1, 0, Qt::AlignHCenter);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda, 0);
    corpo->addLayout(meio, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(FmImp, 1);
    rodape->addWidget(CmdSair);
    // the order box and the position commands on the first row
    auto* cima = new QHBoxLayout;
    cima->addWidget(FmOS, 1);
    cima->addWidget(FmCom, 0);
    auto* tudo = new QVBoxLayout(conteudo);
    tudo->setContentsMargins(6, 6, 6, 6);
    tudo->addLayout(cima);
    tudo->addLayout(corpo, 1);
    tudo->addLayout(rodape);
    // the form's least size, never below what its controls need: measured again when the form is
    // shown (the typed boxes take their kinds' widths only when they are polished)
    m_conteudo = conteudo;
    // Needs both the content pointer and its finished layout; before that the method returns
    // without doing anything.
    AjustaMinimo();

    // the window scrolls where the area is smaller than the form's least size
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("Rolagem"));
    // The content follows the window's size but never shrinks below the minimum set by
    // AjustaMinimo; past that point scroll bars appear.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(conteudo);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(rolagem);
    resize(PixelsDeTwips(14910), PixelsDeTwips(9060));

    // events
    connect(Tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* no) { Tv1_NodeClick(no); });
    // Covers the arrow keys, which change the current node without a click.
    connect(Tv1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* no, QTreeWidgetItem* antes) {
        // The focus test keeps a change of node made by code from loading a position while the
        // user is working elsewhere. The load routines block the tree's signals as well, since the
        // tree may hold the focus at that moment.
        if (no && no != antes && Tv1->isEnabled() && Tv1->hasFocus())
            Tv1_NodeClick(no);
    });
    connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
    connect(CmdAdi, &QPushButton::clicked, this, [this] { CmdAdi_Click(); });
    // The button has two roles: during a position edit it is the cancel button, otherwise it
    // deletes the position. The flag decides, and Edita changes the caption together with it.
    connect(CmdExc, &QPushButton::clicked, this, [this] {
        if (m_modoEdicao)
            CancelaPosicao();
        else
            ExcluiPosicao();
    });
    connect(CmdRemontaHierarquia, &QPushButton::clicked, this, [this] { CmdRemontaHierarquia_Click(); });
    LigaSequencias();
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    connect(CmdExportaCAM, &QPushButton::clicked, this, [this] { CmdExportaCAM_Click(); });
    connect(CmdImpAgre, &QPushButton::clicked, this, [this] {
        qint32 nr = 0;
        if (NumeroInteiro(Text[0]->text(), nr))
            AbreTela(m_ctx, TelaAgregadosOS{nr});
    });
    connect(CmdImpEti, &QPushButton::clicked, this, [this] { AbreTela(m_ctx, TelaEtiquetasOS{Text[0]->text()}); });
    connect(CmdImpPos, &QPushButton::clicked, this, [this] {
        qint32 nr = 0;
        // Without a number in the order box the button does nothing and gives no message.
        if (!NumeroInteiro(Text[0]->text(), nr))
            return;
        // the print screen on the order, with the current position checked
        AbreTela(m_ctx, TelaFichasPosicao{nr, BuscaAutoPos()});
    });
    connect(CmdImportarExcel, &QPushButton::clicked, this, [this] {
        qint32 nr = 0;
        // The closed-order test runs first and shows its message; a missing number then stops
        // silently.
        if (getOSConcluidaOuCancelada(false) || !NumeroInteiro(Text[0]->text(), nr))
            return;
        AbreTela(m_ctx, TelaImportaExcelOS{nr}, 1);
    });
    connect(CmdImp, &QPushButton::clicked, this, [this] {
        if (getOSConcluidaOuCancelada(false))
            return;
        qint32 nr = 0;
        // Unlike the Excel import, this command still opens without a valid order number and
        // passes 0 instead.
        if (!NumeroInteiro(Text[0]->text(), nr))
            nr = 0;
        AbreTela(m_ctx, TelaImportaProjetoOS{nr}, 1);
    });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int p) { SSTab1_Click(p); });
    // The box locks are adjusted before an edit starts. The caption test matters because Edita
    // works as a switch: calling it during an edit would end that edit. m_editPos filters out the
    // changes made while a position is being loaded.
    connect(ChkRetalho, &QCheckBox::toggled, this, [this] {
        ChkRetalho_Click();
        if (!m_editPos && CmdAdi->text() == QLatin1String("&Adicionar") && Tv1->topLevelItemCount() > 0)
            Edita();
    });
    // These two flags have no other effect on the boxes, so they only start an edit, under the
    // same three conditions as ChkRetalho.
    for (QCheckBox* c : {ChkForCli, ChkProgramado})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_editPos && CmdAdi->text() == QLatin1String("&Adicionar") && Tv1->topLevelItemCount() > 0)
                Edita();
        });
    connect(CtrlMP, &CtrlText::Change, this, [this] { MudouMP(); });
    connect(CtrlProAca, &CtrlText::Change, this, [this] { MudouProduto(); });
    // All the position boxes share one handler, which compares the whole row instead of the box
    // that changed.
    for (const auto& c : kCamposPosicao)
        connect(Text[c.indice], &QLineEdit::textChanged, this, [this] { MudouCampoPosicao(); });
    connect(Text[0], &QLineEdit::returnPressed, this, [this] { Text_LostFocus(0); });

    // every box selects its text on focus and is checked when left; the keys of the whole form
    // are seen before the control takes them
    for (int i = 0; i < 29; ++i)
        if (Text[i])
            Text[i]->installEventFilter(this);
    // Must run after the scroll area is in place, because findChildren sees only widgets already
    // below this form. Line edits are left out here: the form's own boxes were handled in the loop
    // above.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QLineEdit*>(w))
            w->installEventFilter(this);
    LbDes->installEventFilter(this);
    LblNrOrc->installEventFilter(this);
    // The loop over all widgets skipped every line edit, so the inner boxes of the raw-material
    // lookup are added by hand to have their keys and focus seen too.
    for (QLineEdit* e : CtrlMP->findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // The boxes' input kinds, given after the form's own watch so a kind's check comes first:
    // numbers as typed here ("1,5"; "1.5" is none, never 15) and the date with its mask. The boxes
    // the form checks in its own words (Text_LostFocus) keep their checks, read by the same rule.
    // The order number and the sequence's key are numbers too; the order box opens its order
    // itself (Enter, or leaving it with a number) and says nothing of another text.
    for (int i : {0, 2, 7, 8, 9, 10, 11, 12, 13, 15, 22, 23, 24, 26, 27})
        EntradaTipada::Aplica(m_ctx, Text[i], QStringLiteral("N"));
    EntradaTipada::Aplica(m_ctx, Text[25], QStringLiteral("D"));
    for (int i : {0, 2, 11, 13, 22, 23, 24, 25})
        Text[i]->setProperty(ModuloTextBox::kConfereNoForm, true);
    EstadoJanela::Acompanha(m_ctx, this);
}

void FrmPos::AjustaMinimo()
{
    if (!m_conteudo || !m_conteudo->layout())
        return;
    // The design size and the layout's own minimum are combined side by side, taking the larger
    // width and the larger height. At 15 twips to a pixel the base is 982 by 553: 994 less 12, and
    // 593 less 40.
    const QSize minimo = QSize(PixelsDeTwips(14910) - 12, PixelsDeTwips(8895) - 40)
                             .expandedTo(m_conteudo->layout()->totalMinimumSize());
    // The method may run again when the form is shown; setting the size only when it differs
    // avoids a needless layout pass.
    if (m_conteudo->minimumSize() != minimo)
        m_conteudo->setMinimumSize(minimo);
}

QWidget* FrmPos::MontaDadosPosicao()
{
    // Created without a parent; adding it to the middle layout in MontaTela gives it one.
    FmPos = Quadro(QStringLiteral("Dados Posição:"), "FmPos", nullptr);
    auto* grade = new QGridLayout(FmPos);
    grade->setContentsMargins(6, 4, 6, 4);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(3);
    for (const auto& c : kCamposPosicao) {
        Text[c.indice] = new QLineEdit(FmPos);
        Text[c.indice]->setObjectName(QStringLiteral("Text_%1").arg(c.indice));
        if (*c.dica)
            Text[c.indice]->setToolTip(QString::fromUtf8(c.dica));
        Rotulo[c.indice] = ::Rotulo(QString::fromUtf8(c.rotulo), QStringLiteral("Label_%1").arg(c.indice), FmPos);
        Rotulo[c.indice]->setBuddy(Text[c.indice]);
    }
    Text[1]->setReadOnly(true);
    // The weight is not typed by the user. HabilitaCamposPosicao disables it again each time it
    // enables the frame's controls.
    Text[11]->setEnabled(false);
    // Thickness starts locked. Form_Load opens it for production type 1, ChkRetalho_Click while
    // that box is checked, and MudouMP for a material of format 5.
    Text[8]->setReadOnly(true);
    // the path and the weight keep room for "01.01.01" and "0,00" at the form's least width
    Text[1]->setMinimumWidth(PixelsDeTwips(900));
    Text[11]->setMinimumWidth(PixelsDeTwips(900));
    LblQuant = ::Rotulo(QString(), QStringLiteral("LblQuant"), FmPos);
    LblQuant->setMinimumWidth(PixelsDeTwips(800));
    LblQuant->setFrameShape(QFrame::StyledPanel);
    auto* rotuloTot = ::Rotulo(QStringLiteral("Qtd Tot:"), QStringLiteral("LblQtdTot"), FmPos);
    CtrlProAca = new CtrlText(m_ctx, FmPos, QStringLiteral("CtrlProAca"));
    CtrlProAca->setObjectName(QStringLiteral("CtrlProAca"));
    CtrlMP = new CtrlText(m_ctx, FmPos, QStringLiteral("CtrlMP"));
    CtrlMP->setObjectName(QStringLiteral("CtrlMP"));
    auto* rotuloPro = ::Rotulo(QStringLiteral("Produto:"), QStringLiteral("LblProduto"), FmPos);
    auto* rotuloMP = ::Rotulo(QStringLiteral("Matéria Prima:"), QStringLiteral("LblMP"), FmPos);
    ChkRetalho = new QCheckBox(QStringLiteral("Retalho"), FmPos);
    ChkRetalho->setObjectName(QStringLiteral("ChkRetalho"));
    ChkForCli = new QCheckBox(QStringLiteral("Fornecida pelo Cliente"), FmPos);
    ChkForCli->setObjectName(QStringLiteral("ChkForCli"));
    ChkProgramado = new QCheckBox(QStringLiteral("Programado"), FmPos);
    ChkProgramado->setObjectName(QStringLiteral("ChkProgramado"));
    ChkProgramado->setToolTip(
        QStringLiteral("Status tem a função de liberar Materiais da Posição para Compras analisar "
                       "a necessidade de compra."));
    // the creator and the sheet number are values, each after its caption
    auto* rotuloCriadoPor = ::Rotulo(QStringLiteral("Criado Por:"), QStringLiteral("LblRotuloCriadoPor"), FmPos);
    LblCriadoPor = ::Rotulo(QString(), QStringLiteral("LblCriadoPor"), FmPos);
    auto* rotuloNrOrc = ::Rotulo(QStringLiteral("Ficha"), QStringLiteral("LblRotuloNrOrc"), FmPos);
    LblNrOrc = ::Rotulo(QString(), QStringLiteral("LblNrOrc"), FmPos);
    LblNrOrc->setToolTip(QStringLiteral("Nr da Ficha técnica da qual foi importada esta posição."));
    rotuloNrOrc->setToolTip(LblNrOrc->toolTip());
    for (QLabel* valor : {LblCriadoPor, LblNrOrc})
        valor->setFrameShape(QFrame::StyledPanel);
    CmdCalc = Botao(QStringLiteral("..."), "CmdCalc", FmPos);
    CmdCalc->setMaximumWidth(PixelsDeTwips(450));
    CmdCalc->setToolTip(QStringLiteral("Calculo do Melhor Aproveitamento"));

    // Puts a label in the given column and its box in the next one, spanning the given number of
    // columns. par(1, 0, 3, 3) puts label 3 in column 0 and its box in columns 1 to 3, so column 4
    // is the next free one.
    auto par = [&](int linha, int coluna, int indice, int largura = 1) {
        grade->addWidget(Rotulo[indice], linha, coluna, Qt::AlignRight);
        grade->addWidget(Text[indice], linha, coluna + 1, 1, largura);
    };
    // row by row: path, number, quantity and unit; drawing, revision, CAM drawing; description;
    // observation; product; raw material; dimensions; sheet; weight and flags
    par(0, 0, 1);
    par(0, 2, 4);
    par(0, 4, 2);
    grade->addWidget(rotuloTot, 0, 6, Qt::AlignRight);
    grade->addWidget(LblQuant, 0, 7);
    par(0, 8, 14);
    par(1, 0, 3, 3);
    par(1, 4, 16);
    par(1, 6, 17, 3);
    par(2, 0, 5, 3);
    par(2, 4, 6, 5);
    grade->addWidget(rotuloPro, 3, 0, Qt::AlignRight);
    grade->addWidget(CtrlProAca, 3, 1, 1, 9);
    grade->addWidget(rotuloMP, 4, 0, Qt::AlignRight);
    grade->addWidget(CtrlMP, 4, 1, 1, 9);
    par(5, 0, 8);
    par(5, 2, 9);
    par(5, 4, 10);
    grade->addWidget(CmdCalc, 5, 6);
    grade->addWidget(ChkRetalho, 5, 7, 1, 3);
    par(6, 0, 12);
    par(6, 2, 15);
    par(6, 4, 13);
    par(6, 6, 7);
    par(7, 0, 11);
    grade->addWidget(ChkForCli, 7, 2, 1, 2);
    grade->addWidget(ChkProgramado, 7, 4, 1, 2);
    grade->addWidget(rotuloNrOrc, 7, 6, Qt::AlignRight);
    grade->addWidget(LblNrOrc, 7, 7);
    grade->addWidget(rotuloCriadoPor, 7, 8, Qt::AlignRight);
    grade->addWidget(LblCriadoPor, 7, 9);
    // The odd columns hold the boxes and share the spare width, while the label columns keep to
    // their captions.
    for (int c : {1, 3, 5, 7, 9})
        grade->setColumnStretch(c, 1);
    return FmPos;
}

QWidget* FrmPos::MontaPaginas()
{
    // The order in which the tabs are added fixes their numbers, and other code relies on them:
    // Form_Load hides page 2 and renames page 1, and SSTab1_Click shows and refreshes pages by
    // number. A new page belongs at the end, or those numbers must change with it.
    SSTab1 = new QTabWidget;
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    // page 0: the sequences, their data and their commands
    auto* pagina0 = new QWidget;
    pagina0->setObjectName(QStringLiteral("Pagina_0"));
    FmSeqs = Quadro(QStringLiteral("Sequências"), "FmSeqs", pagina0);
    List2 = new QListWidget(FmSeqs);
    List2->setObjectName(QStringLiteral("List2"));
    // A fixed-width font keeps the workstation names aligned, since MontaTree pads the step number
    // with blanks to 7 characters.
    List2->setFont(QFont(QStringLiteral("Monospace")));
    CmdSeqUp = Botao(QStringLiteral("Up"), "CmdSeqUp", FmSeqs);
    CmdSeqDn = Botao(QStringLiteral("Dn"), "CmdSeqDn", FmSeqs);
    CmdSeqUp->setToolTip(QStringLiteral("Move sequencia para cima"));
    CmdSeqDn->setToolTip(QStringLiteral("Move sequencia para baixo"));
    CmdSeqUp->setMaximumWidth(PixelsDeTwips(600));
    CmdSeqDn->setMaximumWidth(PixelsDeTwips(600));
    auto* setas = new QVBoxLayout;
    setas->addWidget(CmdSeqUp);
    setas->addWidget(CmdSeqDn);
    setas->addStretch(1);
    auto* lista = new QHBoxLayout(FmSeqs);
    lista->setContentsMargins(4, 4, 4, 4);
    lista->addWidget(List2, 1);
    lista->addLayout(setas);

    FmSeq = Quadro(QStringLiteral("Dados Sequência:"), "FmSeq", pagina0);
    auto* gs = new QGridLayout(FmSeq);
    gs->setContentsMargins(6, 4, 6, 4);
    gs->setVerticalSpacing(2);
    for (const auto& c : kCamposSequencia) {
        Text[c.indice] = new QLineEdit(FmSeq);
        Text[c.indice]->setObjectName(QStringLiteral("Text_%1").arg(c.indice));
        if (*c.dica)
            Text[c.indice]->setToolTip(QString::fromUtf8(c.dica));
        Rotulo[c.indice] = ::Rotulo(QString::fromUtf8(c.rotulo), QStringLiteral("Label_%1").arg(c.indice), FmSeq);
    }
    // Shows the key of the sequence, which must not be typed over; HabilitaCamposSequencia
    // disables it again after each enabling of the frame.
    Text[27]->setEnabled(false);
    CtrlPT = new CtrlText(m_ctx, FmSeq, QStringLiteral("CtrlPT"));
    CtrlPT->setObjectName(QStringLiteral("CtrlPT"));
    CtrlFun = new CtrlText(m_ctx, FmSeq, QStringLiteral("CtrlFun"));
    CtrlFun->setObjectName(QStringLiteral("CtrlFun"));
    LbStatus = ::Rotulo(QString(), QStringLiteral("LbStatus"), FmSeq);
    LblAgru = ::Rotulo(QString(), QStringLiteral("LblAgru"), FmSeq);
    ChkFatTrat = new QCheckBox(QStringLiteral("Faturar"), FmSeq);
    ChkFatTrat->setObjectName(QStringLiteral("ChkFatTrat"));
    ChkEnviaSemi = new QCheckBox(QStringLiteral("Enviar Semi-Acabado"), FmSeq);
    ChkEnviaSemi->setObjectName(QStringLiteral("ChkEnviaSemi"));
    ChkAlteraMat = new QCheckBox(QStringLiteral("Alterar material no apontamento"), FmSeq);
    ChkAlteraMat->setObjectName(QStringLiteral("ChkAlteraMat"));
    auto par = [&](int linha, int coluna, int indice, int largura = 1) {
        gs->addWidget(Rotulo[indice], linha, coluna, Qt::AlignRight);
        gs->addWidget(Text[indice], linha, coluna + 1, 1, largura);
    };
    // two pairs a row, the lookups and the work text across
    par(0, 0, 22);
    par(0, 2, 27);
    par(1, 0, 25);
    // the status and the grouping are two values side by side, never one word ("LBNormal")
    for (QLabel* valor : {LbStatus, LblAgru}) {
        valor->setFrameShape(QFrame::StyledPanel);
        valor->setAlignment(Qt::AlignCenter);
        valor->setMinimumWidth(PixelsDeTwips(900));
    }
    auto* estado = new QHBoxLayout;
    estado->setSpacing(6);
    estado->addWidget(LbStatus);
    estado->addWidget(LblAgru);
    estado->addStretch(1);
    gs->addLayout(estado, 1, 2, 1, 2);
    gs->addWidget(::Rotulo(QStringLiteral("Posto de Trabalho:"), QStringLiteral("LblPosto"), FmSeq), 2, 0,
                  Qt::AlignRight);
    gs->addWidget(CtrlPT, 2, 1, 1, 3);
    gs->addWidget(::Rotulo(QStringLiteral("Funcionário:"), QStringLiteral("LblFuncionario"), FmSeq), 3, 0,
                  Qt::AlignRight);
    gs->addWidget(CtrlFun, 3, 1, 1, 3);
    par(4, 0, 23);
    par(4, 2, 24);
    par(5, 0, 26);
    gs->addWidget(ChkFatTrat, 5, 2, 1, 2);
    CmdPadTrab = Botao(QStringLiteral("..."), "CmdPadTrab", FmSeq);
    CmdPadTrab->setToolTip(QStringLiteral("Padrões de Trabalho"));
    CmdPadTrab->setMaximumWidth(PixelsDeTwips(450));
    // Placed by hand instead of through par, because the work text shares its cell with the button
    // beside it.
    gs->addWidget(Rotulo[28], 6, 0, Qt::AlignRight);
    auto* trabalho = new QHBoxLayout;
    trabalho->setSpacing(2);
    trabalho->addWidget(Text[28], 1);
    trabalho->addWidget(CmdPadTrab);
    gs->addLayout(trabalho, 6, 1, 1, 3);
    gs->addWidget(ChkEnviaSemi, 7, 1);
    gs->addWidget(ChkAlteraMat, 7, 2, 1, 2);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);
    // The empty row 8 takes the spare height, so the rows above it stay close together.
    gs->setRowStretch(8, 1);

    FmCom2 = Quadro(QString(), "FmCom2", pagina0);
    CmdAdiSeq = Botao(QStringLiteral("&Adicionar"), "CmdAdiSeq", FmCom2);
    CmdExcSeq = Botao(QStringLiteral("&Excluir"), "CmdExcSeq", FmCom2);
    CmdConcluirSeq = Botao(QStringLiteral("Concluir"), "CmdConcluirSeq", FmCom2);
    CmdDefMat = Botao(QStringLiteral("Material"), "CmdDefMat", FmCom2);
    CmdLK = Botao(QStringLiteral("Seq. X Materiais"), "CmdLK", FmCom2);
    // Created here but moved to the materials page further down, so it is not put into this
    // frame's grid.
    LblOpe = ::Rotulo(QStringLiteral("Operação: Nenhuma"), QStringLiteral("LblOpe"), FmCom2);
    // no word wrap: a wrapped label gives the whole form a height for its width, and the scroll
    // area would then hold it at its preferred height instead of its least one
    LblOpe->setMinimumWidth(PixelsDeTwips(1500));
    auto* cs = new QGridLayout(FmCom2);
    cs->setContentsMargins(4, 2, 4, 2);
    cs->addWidget(CmdAdiSeq, 0, 0);
    cs->addWidget(CmdExcSeq, 0, 1);
    cs->addWidget(CmdConcluirSeq, 1, 0);
    cs->addWidget(CmdDefMat, 1, 1);
    cs->addWidget(CmdLK, 2, 0, 1, 2);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(FmSeqs, 1);
    esquerda->addWidget(FmCom2, 0);
    auto* l0 = new QHBoxLayout(pagina0);
    l0->setContentsMargins(2, 2, 2, 2);
    List2->setMinimumWidth(PixelsDeTwips(2000));
    l0->addLayout(esquerda, 1);
    l0->addWidget(FmSeq, 1);
    SSTab1->addTab(pagina0, QStringLiteral("Sequências"));

    // the other pages: their frames, filled by the materials, services, files, moves and
    // dimensions of the position
    auto pagina = [this](const QString& titulo, const char* nomeQuadro, QGroupBox** quadro) {
        auto* p = new QWidget;
        // Takes the tab count before the page is added, so the object's name matches its index:
        // the first call, with the sequences page already in place, gives Pagina_1. Each page must
        // therefore be added before the next one is built.
        p->setObjectName(QStringLiteral("Pagina_%1").arg(SSTab1->count()));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(2, 2, 2, 2);
        // With a null frame pointer the page gets only its layout and the caller adds the content
        // itself, as pages 2 and 4 do.
        if (quadro) {
            *quadro = Quadro(titulo, nomeQuadro, p);
            l->addWidget(*quadro);
        }
        return p;
    };
    SSTab1->addTab(pagina(QStringLiteral("Agregados utilizados na Posição:"), "FmAgre", &FmAgre),
                   QStringLiteral("Agregados"));
    QWidget* p2 = pagina(QString(), nullptr, nullptr);
    GabaritoView1 = new QWidget(p2);
    GabaritoView1->setObjectName(QStringLiteral("GabaritoView1"));
    p2->layout()->addWidget(GabaritoView1);
    SSTab1->addTab(p2, QStringLiteral("Adicionais"));
    SSTab1->addTab(pagina(QStringLiteral("Serviço de terceiros"), "FmTrat", &FmTrat),
                   QStringLiteral("Serviço de terceiros"));
    QWidget* p4 = pagina(QString(), nullptr, nullptr);
    DBGridRNC = new QTableView(p4);
    DBGridRNC->setObjectName(QStringLiteral("DBGridRNC"));
    p4->layout()->addWidget(DBGridRNC);
    SSTab1->addTab(p4, QStringLiteral("RNC"));
    SSTab1->addTab(pagina(QStringLiteral("Arquivos"), "FmArquivos", &FmArquivos), QStringLiteral("Arquivos"));
    SSTab1->addTab(pagina(QStringLiteral("Movimentações"), "FmMov", &FmMov), QStringLiteral("Movimentações"));
    SSTab1->addTab(pagina(QStringLiteral("Dimensionais"), "FmDimensional", &FmDimensional),
                   QStringLiteral("Dimensionais"));
    // Gives each frame a layout to receive its controls; the line that puts LblOpe on the
    // materials page already depends on it.
    for (QGroupBox* q : {FmAgre, FmTrat, FmArquivos, FmMov, FmDimensional})
        new QVBoxLayout(q);
    // the selected sequence's operation heads the materials page
    LblOpe->setParent(FmAgre);
    FmAgre->layout()->addWidget(LblOpe);
    MontaPaginasPosicao();
    return SSTab1;
}

// ---------------------------------------------------------------- load

void FrmPos::Form_Load()
{
    // An error in one step goes to TrataErro and skips the steps after it, so the order of the
    // numbered steps matters.
    try {
        // 1. the template page is hidden; the materials page may be worded as materials
        SSTab1->setTabVisible(2, false);
        // Kept as a member because the wording is only one of its uses here: it also decides
        // whether the lookup of the materials page shows its first field.
        m_desativaMP = Ligado("DesativaMP");
        if (m_desativaMP) {
            SSTab1->setTabText(1, QStringLiteral("Materiais"));
            FmAgre->setTitle(QStringLiteral("Materiais utilizados na Posição:"));
            CmdImpAgre->setText(QStringLiteral("&Lista de Materiais"));
            LblAgre->setText(QStringLiteral("Materiais:"));
            CtrlAgre->Rotulo = QStringLiteral("Localizar Materiais");
            CtrlAgre->setCampo1Visivel(true);
        }
        // 2. the settings
        m_autoGeraNecCom = Ligado("AutoGeraNecCom");
        m_autoGeraNecComServ = Ligado("AutoGeraNecComServ");
        m_posicaoProgramadaGerarOS = Ligado("PosicaoProgramadaGerarOS");
        // This setting defaults to on, unlike the ones above, which leave the default to Ligado.
        // While it is on, CmdConcluirSeq stays disabled.
        m_aponConSeqAuto = Ligado("AponConSeqAuto", "1");
        m_seqAltMatApon = Ligado("SeqAltMatApon");
        // A setting that is not a number reads as 0. Type 1 changes the raw-material query and
        // keeps MudouMP and ChkRetalho_Click from touching the sheet boxes.
        m_tipoProducao = LeParametroTez(m_ctx, QStringLiteral("TipoProducao"), QStringLiteral("0")).toInt();
        const ClsAcesso acesso(&m_ctx);
        // Filled only when the user's rights restrict the screen to one company. It then takes
        // precedence over m_empresa in CarregaOS and limits the orders MoverRegistro can reach.
        if (acesso.Permissao(QStringLiteral("MnPos")).SomenteEmpresa)
            m_empresaDireito = acesso.getEmpresa();
        // 3. the user's script
        ExecutaScript2050();
        // 5. no order loaded
        m_osCarregada.clear();
        // 6. the lookups
        AbreLookups();
        // 7. every editing frame waits for an order
        for (QWidget* q : {static_cast<QWidget*>(FmPos), static_cast<QWidget*>(FmSeq), static_cast<QWidget*>(FmCom),
                           static_cast<QWidget*>(FmImp), static_cast<QWidget*>(FmCom2), static_cast<QWidget*>(FmAgre)})
            HabilitaControles(this, q, false);
        // The loop switched the controls of the frames; these calls add the lookups, which have
        // their own switch, and keep the weight and the sequence key disabled.
        HabilitaCamposPosicao(false);
        HabilitaCamposSequencia(false);
        // 8. plastics
        if (m_tipoProducao == 1) {
            Rotulo[3]->setText(QStringLiteral("Código:"));
            Text[8]->setReadOnly(false);
            CmdCalc->setVisible(false);
        }
        // Set last because the loop over the frames also changes this button. The same line
        // returns wherever FmCom2 is enabled as a whole, so that the setting wins.
        CmdConcluirSeq->setEnabled(!m_aponConSeqAuto);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPos.Form_Load"), m_ctx.DBPrincipal);
    }
}

void FrmPos::ExecutaScript2050()
{
    ExecutaGancho(m_ctx, kGancho2050, {.tela = this, .funcoes = false});
}

void FrmPos::ConfiguraCtrlProAca()
{
    // HIERARQUIA has no width and is marked as not shown, but the query must still fetch it: it is
    // the field that links a product to the group tree.
    CtrlProAca->DefineColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 1300},
                               {QStringLiteral("REF"), QStringLiteral("Ref/Desenho"), 1300},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 2500},
                               {QStringLiteral("UNIDADE"), QStringLiteral("U.N."), 500},
                               {QStringLiteral("NOMECLI"), QStringLiteral("Cliente"), 5000},
                               {QStringLiteral("HIERARQUIA"), {}, 0, false}});
    // The column is looked up by name and may not be found, so the pointer is tested before its
    // alignment is set.
    if (ClsColuna* un = CtrlProAca->Coluna(QStringLiteral("UNIDADE")))
        un->Alinhamento = 2;
    // The left joins keep products that have no client or no group in the list. The last query
    // feeds the group tree.
    CtrlProAca->Abre(QStringLiteral("SELECT p.CODIGO, p.REF, p.DESCRICAO, p.UNIDADE, c.NOMECLI, h.HIERARQUIA"
                                    " FROM CadPro p LEFT JOIN CadCli c ON c.CodiCli = p.Cliente"
                                    " LEFT JOIN CadGruH h ON h.ID_Gru = p.GrupoH"
                                    " WHERE p.TipoProduto IN (3, 11) ORDER BY c.NOMECLI, p.REF"),
                     &Banco(), QStringLiteral("CODIGO"), QStringLiteral("REF"), QStringLiteral("REF"),
                     QStringLiteral("HIERARQUIA"), QStringLiteral("PAI"), QStringLiteral("ID_GRU"),
                     QStringLiteral("DESCRICAO"),
                     QStringLiteral("SELECT ID_GRU, PAI, HIERARQUIA, DESCRICAO FROM CadGruH"));
}

void FrmPos::ConfiguraCtrlMP()
{
    DBFunc& db = Banco();
    // the raw-material branch of the group tree, when one group is marked as it
    QString ramo, ramoH;
    // When several groups are marked, the one with the lowest path is used. When none is, both
    // filters stay empty, and the list shows every product of type 1 and the tree every group.
    const QVariant raiz =
        db.ConsultaValor(QStringLiteral("SELECT hierarquia FROM cadgruh WHERE tipo = 1 ORDER BY hierarquia LIMIT 1"))
            .Valor();
    if (raiz.isValid() && !RuntimeVB::IsNull(raiz)) {
        // The path goes into the SQL text itself, because the lookup receives a finished statement
        // with no bound values; LiteralTexto does the quoting.
        const QString prefixo = db.LiteralTexto(RuntimeVB::TextoDe(raiz));
        // With the branch at "02", a product in group "02.01" is kept and one in "03" is not. A
        // product without a group has no path to compare and drops out too.
        ramo = QStringLiteral(" AND starts_with(lower(h.hierarquia::text), lower(") + prefixo + QStringLiteral("))");
        // Applies the same prefix to the group tree, so the tree offers just the branch the list
        // is limited to.
        ramoH = QStringLiteral(" WHERE starts_with(lower(hierarquia::text), lower(") + prefixo + QStringLiteral("))");
    }
    QString sql;
    // Type 1 fetches no format or dimensions. MudouMP asks the lookup for those fields, and
    // returns before doing so for this type; the two must stay in step.
    if (m_tipoProducao == 1)
        sql = QStringLiteral("SELECT p.Codigo, p.Descricao, p.Avista, h.Hierarquia FROM CadPro p"
                             " LEFT JOIN CadGruH h ON h.ID_Gru = p.GrupoH WHERE p.TipoProduto = 1")
            + ramo + QStringLiteral(" ORDER BY p.Descricao");
    else
        sql = QStringLiteral("SELECT p.Codigo, p.Descricao, p.Coeficiente, p.Formato,"
                             " CASE p.Formato WHEN 1 THEN 'Perfil(Comprimento)' WHEN 2 THEN 'Chapa(Area)'"
                             " WHEN 3 THEN 'Perfil Diametro(Peso)' WHEN 4 THEN 'Perfil(Peso)'"
                             " WHEN 5 THEN 'Bloco(Peso)' ELSE 'Chapa(Peso)' END AS n_formato,"
                             " p.Largura, p.Comprimento, p.Altura, h.Hierarquia FROM CadPro p"
                             " LEFT JOIN CadGruH h ON h.ID_Gru = p.GrupoH WHERE p.TipoProduto = 1")
            + ramo + QStringLiteral(" ORDER BY p.Descricao");
    CtrlMP_AposMontarCampos();
    CtrlMP->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                 QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"),
                 QStringLiteral("Descricao"),
                 QStringLiteral("SELECT ID_Gru, Pai, Hierarquia, Descricao FROM CadGruH") + ramoH);
}

void FrmPos::AbreLookups()
{
    ConfiguraCtrlProAca();
    ConfiguraCtrlMP();
    // The inner join lists only workstations whose group exists. MontaTree uses a left join
    // instead, so a sequence on an unlisted workstation still shows its line.
    CtrlPT->Abre(
        QStringLiteral("SELECT CadPosto.Codigo, CadPosto.Descricao, CadGruMaq.Tipo FROM CadPosto"
                       " INNER JOIN CadGruMaq ON CadPosto.Tipo = CadGruMaq.Codigo ORDER BY CadPosto.Descricao"),
        &Banco(), QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    CtrlFun->Abre(QStringLiteral("SELECT Codigo, Descricao FROM CadFunTez ORDER BY Descricao"), &Banco(),
                  QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    AbreCtrlAgre();
    AbreCtrlTrat();
}

void FrmPos::closeEvent(QCloseEvent* evento)
{
    // Drops an open edit without saving or asking. CmdSair is disabled during an edit, so a close
    // in that state does not come from that button.
    m_editPos = m_editSeq = m_modoEdicao = m_adicionando = m_modoEdicaoSeq = m_adicionandoSeq = false;
    QWidget::closeEvent(evento);
}

// ---------------------------------------------------------------- frames and state

void FrmPos::HabilitaCamposPosicao(bool habilitado)
{
    HabilitaControles(this, FmPos, habilitado);
    // The call above enables the weight together with the other controls, so it is disabled again
    // here on every pass.
    Text[11]->setEnabled(false);
    CtrlProAca->setHabilitado(habilitado);
    CtrlMP->setHabilitado(habilitado);
}

void FrmPos::HabilitaCamposSequencia(bool habilitado)
{
    // The key is disabled and the two lookups are switched separately, for the same reasons as in
    // HabilitaCamposPosicao.
    HabilitaControles(this, FmSeq, habilitado);
    Text[27]->setEnabled(false);
    CtrlPT->setHabilitado(habilitado);
    CtrlFun->setHabilitado(habilitado);
}

void FrmPos::HabilitaFrame(QWidget* frame, bool habilitado)
{
    // Disabling a frame blocks everything inside it but keeps each control's own state, so
    // enabling it later does not unlock a box that was disabled on its own. This is a second layer
    // over HabilitaControles.
    if (frame)
        frame->setEnabled(habilitado);
}

// Which frames the user can reach: the rights lock takes the changing frames, a position being
// edited takes the tree, the sequences, the materials and the bottom bar.
void FrmPos::AtualizaFrames()
{
    const bool livre = !m_bloqueado;
    // a position or a sequence being edited holds the rest of the form
    const bool semPosicao = !m_modoEdicao, semSequencia = !m_modoEdicaoSeq;
    // Moving to another position or sequence is allowed only while neither is being edited,
    // because a move reloads the boxes and would lose what was typed.
    const bool navegando = semPosicao && semSequencia;
    // The frame being edited keeps its own buttons, since they save and cancel. Without a rights
    // lock, a position edit leaves FmCom and FmPos on and turns FmSeq, FmCom2, FmAgre, the tree,
    // List2 and the bottom bar off. A sequence edit leaves FmSeq and FmCom2 on and turns FmCom and
    // FmPos off.
    HabilitaFrame(FmCom, livre && semSequencia);
    HabilitaFrame(FmPos, livre && semSequencia);
    HabilitaFrame(FmSeq, livre && semPosicao);
    HabilitaFrame(FmCom2, livre && semPosicao);
    HabilitaFrame(FmAgre, livre && navegando);
    HabilitaFrame(FmDimensional, livre);
    HabilitaFrame(FmTrat, livre);
    HabilitaFrame(GabaritoView1, livre);
    HabilitaFrame(FmTree, navegando);
    HabilitaFrame(FmImp, navegando);
    List2->setEnabled(navegando);
    CmdRemontaHierarquia->setEnabled(navegando);
    CmdSair->setEnabled(navegando);
    // Off during a sequence edit even though its frame stays on, and off whenever the setting
    // makes the button unused.
    CmdConcluirSeq->setEnabled(semSequencia && !m_aponConSeqAuto);
    CmdDefMat->setEnabled(semSequencia);
    CmdLK->setEnabled(semSequencia);
    for (QPushButton* b : {CmdImp, CmdExportaCAM})
        b->setEnabled(livre);
    // The state of List2 is read after it was set above, so the arrows follow both the rights lock
    // and an open edit.
    CmdSeqUp->setEnabled(livre && List2->isEnabled());
    CmdSeqDn->setEnabled(livre && List2->isEnabled());
    // Importing adds positions, so it is allowed only where the position commands are.
    if (!FmCom->isEnabled())
        CmdImp->setEnabled(false);
    // isEnabled also answers false when a parent is disabled, so FmImp must be switched before
    // this line or the Excel import would keep an outdated state.
    CmdImportarExcel->setEnabled(CmdImp->isEnabled());
    // The "X" records the rights lock on the frame itself. Edita, MontaList and MontaTree read it
    // before they enable the sequence boxes, so the value must match in all of them.
    FmSeq->setProperty("Tag", m_bloqueado ? QStringLiteral("X") : QString());
}

void FrmPos::BloqueiaEdicao(bool Bloqueia)
{
    // The lock is stored, not just applied, so every later call of AtualizaFrames keeps it after
    // edits begin and end.
    m_bloqueado = Bloqueia;
    AtualizaFrames();
}

void FrmPos::Edita()
{
    // Works as a switch: the first call enters the edit, the next one leaves it. Callers that
    // react to a change must check m_editPos or the button's caption first, or the second change
    // would end the edit.
    if (!m_modoEdicao) {
        // While this flag is set the change handlers start nothing, and MontaTree and
        // Tv1_NodeClick refuse to load another position over the boxes.
        m_editPos = true;
        m_modoEdicao = true;
        CmdAdi->setText(QStringLiteral("&Salvar"));
        CmdExc->setText(QStringLiteral("&Cancelar"));
        AtualizaFrames();
        return;
    }
    // Leaving the edit only resets flags, captions and frames; the boxes keep their text, so a
    // caller that wants the stored values back must load the position again.
    m_editPos = false;
    m_modoEdicao = false;
    m_adicionando = false;
    CmdAdi->setText(QStringLiteral("&Adicionar"));
    CmdExc->setText(QStringLiteral("&Excluir"));
    AtualizaFrames();
    // The sequence boxes come back only with a selected sequence and no rights lock.
    HabilitaCamposSequencia(List2->currentRow() >= 0 && FmSeq->property("Tag").toString() != QLatin1String("X"));
    CmdAdi->setFocus();
}

void FrmPos::Limpa()
{
    // The earlier value is restored at the end, so a call made inside another clearing does not
    // end it early. The flag stops MudouMP from writing zeros and MudouProduto from querying.
    // Callers also set m_editPos, as LimpaOS and MontaList do, or an emptied box would count as a
    // change and start an edit.
    const bool antes = m_limpando;
    m_limpando = true;
    for (const auto& c : kCamposPosicao)
        Text[c.indice]->clear();
    Text[1]->setToolTip(QString());
    LblQuant->clear();
    // A cleared frame is ready for a new position, so the current user stands as its creator until
    // BuscaCampos shows a stored one.
    LblCriadoPor->setText(m_ctx.NomeUsuario);
    LblNrOrc->clear();
    LblStatus->clear();
    CtrlMP->Clear();
    CtrlProAca->Clear();
    // A new position starts as programmed or not according to the setting; the other two flags
    // start off.
    ChkProgramado->setChecked(m_posicaoProgramadaGerarOS);
    ChkRetalho->setChecked(false);
    ChkForCli->setChecked(false);
    m_autoOSItem = 0;
    m_limpando = antes;
}

void FrmPos::Limpa2()
{
    // Sets no flag of its own: MontaTree, MontaList and LimpaOS set m_editSeq around it so that
    // the emptied boxes are not taken for typing.
    for (const auto& c : kCamposSequencia)
        Text[c.indice]->clear();
    CtrlPT->Clear();
    CtrlFun->Clear();
    ChkFatTrat->setChecked(false);
    ChkEnviaSemi->setChecked(false);
    ChkAlteraMat->setChecked(false);
    LbStatus->clear();
    LblAgru->clear();
}

void FrmPos::LimpaOS()
{
    for (QWidget* q : {static_cast<QWidget*>(FmPos), static_cast<QWidget*>(FmSeq), static_cast<QWidget*>(FmCom),
                       static_cast<QWidget*>(FmImp), static_cast<QWidget*>(FmCom2), static_cast<QWidget*>(FmAgre)})
        HabilitaControles(this, q, false);
    HabilitaCamposPosicao(false);
    HabilitaCamposSequencia(false);
    const bool antes = m_editPos;
    // Silences the handlers of both frames while the tree, the list and the boxes are emptied;
    // clearing List2 would otherwise reach List2_Click.
    m_editPos = m_editSeq = true;
    {
        const QSignalBlocker quieto(Tv1);
        Tv1->Limpa();
    }
    List2->clear();
    LbDes->clear();
    LbDes->setProperty("Tag", QVariant());
    Text[0]->clear();
    Limpa();
    Limpa2();
    m_editPos = antes;
    m_editSeq = false;
    // With no row held, the handlers that compare boxes to the stored position return at once.
    m_rsPos.reset();
    m_rsSeq.reset();
    // An empty number makes CarregaOS run a full load next time, even for the order that was just
    // cleared.
    m_osCarregada.clear();
    m_cliente = QVariant();
    Text[0]->setFocus();
}

// ---------------------------------------------------------------- opening an order

bool FrmPos::Editando() const
{
    // The captions serve as state: both buttons read "&Adicionar" only when nothing is being
    // edited. A change of wording must be made here, in Edita and in the check-box handlers
    // together.
    return CmdAdi->text() != QLatin1String("&Adicionar") || CmdAdiSeq->text() != QLatin1String("&Adicionar");
}

void FrmPos::AbreOS(const QString& NrServ)
{
    // A request to open another order is ignored during an edit, without a message, so nothing
    // typed is lost. MoverRegistro comes through here as well.
    if (Editando())
        return;
    Text[0]->setText(NrServ);
    // Takes the same path as leaving the order box by hand, so a number set by code gets the same
    // checks.
    Text_LostFocus(0);
}

QString FrmPos::LinhaCabecalho(const QVariant& NrPed, const QVariant& Item, const QVariant& Interno,
                               const QVariant& QtdOS, const QVariant& Unidade, const QVariant& QtdPed,
                               const QVariant& UMPed, bool TemLinha, const QVariant& Ordem)
{
    // An order with no line in cadpeditem shows its own order text and the drawing, and no item or
    // quantity.
    if (!TemLinha)
        return QStringLiteral("Pedido: ") + TextoCampo(Ordem) + QStringLiteral(" - Desenho: ") + TextoCampo(Interno);
    // Order 120, item 2, drawing A-7 and 10 PC give "Pedido: 120 - Item: 2 - Desenho: A-7 - Qtd
    // O.S.: 10 PC".
    QString linha = QStringLiteral("Pedido: ") + TextoCampo(NrPed) + QStringLiteral(" - Item: ") + TextoCampo(Item)
        + QStringLiteral(" - Desenho: ") + TextoCampo(Interno) + QStringLiteral(" - Qtd O.S.: ") + TextoCampo(QtdOS)
        + QStringLiteral(" ") + TextoCampo(Unidade);
    // The ordered quantity is added only when the line has its own unit; with 5 and KG the text
    // goes on with " - Qtd Ped: 5 KG".
    if (UMPed.isValid() && !RuntimeVB::IsNull(UMPed))
        linha += QStringLiteral(" - Qtd Ped: ") + TextoCampo(QtdPed) + QStringLiteral(" ") + TextoCampo(UMPed);
    return linha;
}

void FrmPos::CarregaOS(const QString& NrServ)
{
    try {
        DBFunc& db = Banco();
        qint32 nr = 0;
        if (!NumeroInteiro(NrServ, nr))
            return;
        // Going through the number removes blanks and leading zeros, so "007" and "7" are
        // recognised as the same order.
        const QString numero = QString::number(nr);
        // Leaving the order box again without changing the number must not reload the tree and
        // lose the chosen position, so nothing is read here.
        if (!m_osCarregada.isEmpty() && numero == m_osCarregada) {
            // 1. the same order: only the controls come back
            HabilitaCamposPosicao(Tv1->topLevelItemCount() > 0);
            HabilitaCamposSequencia(List2->count() > 0);
            for (QWidget* q : {static_cast<QWidget*>(FmCom), static_cast<QWidget*>(FmImp),
                               static_cast<QWidget*>(FmCom2), static_cast<QWidget*>(FmAgre)})
                HabilitaControles(this, q, true);
            // Comes after the controls were enabled one by one, to put the rights lock and the
            // edit state back over them.
            AtualizaFrames();
            CmdImportarExcel->setEnabled(CmdImp->isEnabled());
            return;
        }
        // 2. another order
        for (QWidget* q : {static_cast<QWidget*>(FmPos), static_cast<QWidget*>(FmSeq), static_cast<QWidget*>(FmCom),
                           static_cast<QWidget*>(FmImp), static_cast<QWidget*>(FmCom2), static_cast<QWidget*>(FmAgre)})
            HabilitaControles(this, q, false);
        // The frames were just disabled, so if the order is missing or refused nothing can be
        // edited; they are enabled again only after the checks pass.
        const auto os = db.ConsultaLinhas(
            QStringLiteral("SELECT cliente, empresa, interno, ordem, rnc, matriz FROM cados WHERE nrserv = ?"), {nr});
        if (os.isEmpty()) {
            // 3. no such order
            Mensagem(QStringLiteral("Ordem de Serviço não cadastrada."), static_cast<int>(Icone::Exclamacao));
            LimpaOS();
            return;
        }
        const auto& o = os[0];
        // 4. the company
        m_cliente = o.value(0);
        // The company from the user's rights wins over the one set on the form; 0 in both means no
        // restriction.
        const qint32 empresa = m_empresaDireito ? m_empresaDireito : m_empresa;
        // An order without a company is refused as well once a restriction applies: with company
        // 2, an order of company 3 and one with none both end in the message.
        if (empresa != 0 && (RuntimeVB::IsNull(o.value(1)) || RuntimeVB::CLng(o.value(1)) != empresa)) {
            Mensagem(QStringLiteral("Acesso negado."), static_cast<int>(Icone::Informacao));
            LimpaOS();
            return;
        }
        // 5. the header line
        const auto linha = db.ConsultaLinhas(
            QStringLiteral("SELECT i.nrped, i.item, i.qtdos, p.unidade, i.qtdped, i.umped FROM cadpeditem i"
                           " LEFT JOIN cadpro p ON p.codigo = i.codpro WHERE i.nrserv = ? LIMIT 1"),
            {nr});
        // The drawing comes from the order itself in both forms of the header; the remaining
        // values come from the order's line when there is one.
        if (linha.isEmpty())
            LbDes->setText(LinhaCabecalho({}, {}, o.value(2), {}, {}, {}, {}, false, o.value(3)));
        else
            LbDes->setText(LinhaCabecalho(linha[0].value(0), linha[0].value(1), o.value(2), linha[0].value(2),
                                          linha[0].value(3), linha[0].value(4), linha[0].value(5), true, {}));
        LbDes->setProperty("Tag", numero);
        // 6. the commands and the rights
        HabilitaControles(this, FmCom, true);
        HabilitaControles(this, FmImp, true);
        const ClsAcesso acesso(&m_ctx);
        // The lock starts from the general right to change positions; the rights by kind of order
        // below can only add to it, never lift it.
        bool bloqueia = acesso.Permissao(QStringLiteral("MnPos")).NaoUpd != 0;
        const bool rnc = Marcado(o.value(4)), matriz = Marcado(o.value(5));
        // An order is tested either as RNC or as normal, and a matrix order by its own right too.
        // A normal matrix order is therefore locked by either of two rights.
        if ((rnc && acesso.Permissao(QStringLiteral("BloqAltOSRNC")).NaoLib)
            || (!rnc && acesso.Permissao(QStringLiteral("BloqAltOSNormal")).NaoLib)
            || (matriz && acesso.Permissao(QStringLiteral("BloqAltOSMatriz")).NaoLib))
            bloqueia = true;
        // Must follow the enabling of FmCom and FmImp above and come before MontaList, which reads
        // the lock from the tag on FmSeq.
        BloqueiaEdicao(bloqueia);
        // 7. the tree
        m_osCarregada = numero;
        MontaList(numero);
        CmdImportarExcel->setEnabled(CmdImp->isEnabled());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CarregaOS"), m_ctx.DBPrincipal);
    }
}

// ---------------------------------------------------------------- the tree

QString FrmPos::TextoNo(const QVariant& hierarquia, const QVariant& descricao, const QVariant& bruta,
                        const QVariant& revisao) const
{
    // Reads the setting on each call, whereas the tree's loader uses the value stored by
    // MontaList. Both produce the same wordings, so a renamed node matches its neighbours.
    if (Ligado("MostraDesRevOS"))
        return TextoCampo(bruta) + QStringLiteral(" - ") + TextoCampo(revisao);
    return TextoCampo(hierarquia) + QStringLiteral(" - ") + TextoCampo(descricao);
}

void FrmPos::DefineImagem(QTreeWidgetItem* no, int imagem)
{
    // The number is stored beside the icon because an icon cannot be turned back into its index.
    no->setData(0, kPapelImagem, imagem);
    no->setIcon(0, IconePosicao(imagem));
}

QTreeWidgetItem* FrmPos::No(qint32 Posicao) const
{
    return Tv1->ItemDe(Posicao);
}

QTreeWidgetItem* FrmPos::NoSelecionado() const
{
    QTreeWidgetItem* no = Tv1->currentItem();
    // With no current node the first root stands in, so the result is null only for an empty tree.
    if (!no && Tv1->topLevelItemCount() > 0)
        no = Tv1->topLevelItem(0);
    return no;
}

qint32 FrmPos::BuscaAutoPos() const
{
    QTreeWidgetItem* no = NoSelecionado();
    // 0 means there is no position at all; otherwise the leading "K" is cut off, and "K57" gives
    // 57.
    if (!no)
        return 0;
    return no->data(0, kPapelChave).toString().mid(1).toInt();
}

void FrmPos::MontaList(const QString& NrServ)
{
    try {
        qint32 nr = 0;
        if (!NumeroInteiro(NrServ, nr))
            return;
        // The tree's query parameter and its node text read these two members during Carrega, so
        // both must be set before it.
        m_osDaArvore = nr;
        m_desRevArvore = Ligado("MostraDesRevOS");
        Tv1->setUpdatesEnabled(false);
        {
            // Rebuilding the tree moves its current node; with its signals blocked, no position is
            // loaded halfway through.
            const QSignalBlocker quieto(Tv1);
            // When the load returns false the tree is emptied, so positions of the earlier order
            // do not stay under the new number.
            if (!Tv1->Carrega())
                Tv1->Limpa();
        }
        Tv1->setUpdatesEnabled(true);
        if (Tv1->topLevelItemCount() > 0) {
            QTreeWidgetItem* primeiro = Tv1->topLevelItem(0);
            {
                // The first node is selected silently and its position is then loaded by the
                // explicit call, once.
                const QSignalBlocker quieto(Tv1);
                Tv1->setCurrentItem(primeiro);
            }
            MontaItem(BuscaAutoPos());
            HabilitaCamposPosicao(true);
            if (List2->count() > 0)
                HabilitaCamposSequencia(FmSeq->property("Tag").toString() != QLatin1String("X"));
            HabilitaControles(this, FmCom2, true);
            HabilitaControles(this, FmAgre, true);
        } else {
            // With no positions, the boxes are emptied under both flags, so that the clearing
            // starts no edit and loads no sequence.
            m_editPos = m_editSeq = true;
            List2->clear();
            Limpa();
            Limpa2();
            m_editPos = false;
            m_editSeq = false;
            m_suspendeSeq = true;
            // Releases the rows of the order shown before, so that later changes are not compared
            // with them.
            m_rsPos.reset();
            m_rsSeq.reset();
            HabilitaCamposPosicao(false);
        }
        // Enabling FmCom2 as a whole also enabled this button, so the setting is applied again.
        CmdConcluirSeq->setEnabled(!m_aponConSeqAuto);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".MontaList"), m_ctx.DBPrincipal);
    }
}

void FrmPos::Tv1_NodeClick(QTreeWidgetItem* no)
{
    // During an edit a click changes nothing on the boxes; the edit must be saved or cancelled
    // first.
    if (!no || m_editPos || m_modoEdicaoSeq)
        return;
    MontaItem(no->data(0, kPapelChave).toString().mid(1).toInt());
}

void FrmPos::MontaItem(qint32 Posicao)
{
    // A sequence of 0 asks for no particular row, so the first one is selected.
    MontaTree(Text[0]->text(), Posicao, 0);
}

void FrmPos::MontaTree(const QString& NrServ, qint32 Posicao, qint32 Sequencia)
{
    // Loading during an edit would overwrite the boxes, so the request is dropped.
    if (m_editPos)
        return;
    try {
        DBFunc& db = Banco();
        qint32 nr = 0;
        if (!NumeroInteiro(NrServ, nr))
            return;
        auto rs = db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadpos WHERE auto = ?"), {Posicao}).Valor();
        // A position deleted meanwhile leaves the row null, so the code below skips the boxes and
        // the change handlers do nothing.
        m_rsPos = rs && rs->RecordCount() > 0 ? rs : RecordsetPtr();
        if (m_rsPos)
            m_rsPos->MoveFirst();
        // the tree's selection follows the position shown, so what is saved or deleted next is
        // the position on the screen
        if (QTreeWidgetItem* no = Tv1->ItemDe(Posicao); no && Tv1->currentItem() != no) {
            const QSignalBlocker quieto(Tv1);
            Tv1->setCurrentItem(no);
        }
        if (m_rsPos) {
            BuscaCampos();
            AtualizaPaginas();
        }
        // the sequences; a workstation that is not registered still shows its line
        const auto seqs = db.ConsultaLinhas(
            QStringLiteral("SELECT s.auto, s.sequencia, t.descricao, s.trabalho FROM cadseq s"
                           " LEFT JOIN cadposto t ON t.codigo = s.posto"
                           " WHERE s.nrserv = ? AND s.posicao = ? ORDER BY s.sequencia, s.auto"),
            {nr, Posicao});
        {
            // Clearing and filling the list would fire its row change for every step; the sequence
            // is loaded once, by the direct call further down.
            const QSignalBlocker quieto(List2);
            List2->clear();
            for (const auto& s : seqs) {
                // The step number is cut to 5 characters and padded to 7, so at least two blanks
                // follow it: "10" gets five blanks, and "1234567" becomes "12345" with two.
                const QString passo = TextoCampo(s.value(1)).left(5).leftJustified(7, QLatin1Char(' '));
                auto* item = new QListWidgetItem(passo + TextoCampo(s.value(2)) + QStringLiteral(" - ")
                                                 + TextoCampo(s.value(3)).left(255));
                // The key travels with the line, so List2_Click reads the right row even when two
                // steps share a number.
                item->setData(Qt::UserRole, s.value(0));
                List2->addItem(item);
            }
        }
        const bool travada = FmSeq->property("Tag").toString() == QLatin1String("X");
        if (List2->count() > 0) {
            m_suspendeSeq = false;
            // Stays at the first line when no sequence was asked for or the one asked for is no
            // longer in the list.
            int linha = 0;
            for (int i = 0; i < List2->count(); ++i)
                if (Sequencia && List2->item(i)->data(Qt::UserRole).toInt() == Sequencia)
                    linha = i;
            {
                // The row is set silently and List2_Click is called directly, so the sequence is
                // read exactly once, even if the row number did not change and no signal would
                // come.
                const QSignalBlocker quieto(List2);
                List2->setCurrentRow(linha);
            }
            List2_Click();
            HabilitaCamposSequencia(!travada);
            HabilitaControles(this, FmCom2, true);
        } else {
            HabilitaCamposSequencia(false);
            // Keeps the emptied boxes from being taken for the user's typing.
            m_editSeq = true;
            Limpa2();
            m_editSeq = false;
            m_suspendeSeq = true;
            // Forgets the sequence of the position shown before, which does not belong to this
            // one.
            m_rsSeq.reset();
            LblOpe->setText(QStringLiteral("Operação: Nenhuma"));
            HabilitaControles(this, FmCom2, true);
            // the frames come back only where the rights lock leaves them
            AtualizaFrames();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".MontaTree"), m_ctx.DBPrincipal);
    }
}

QString FrmPos::TextoColuna(const QString& coluna) const
{
    // With no position held every column reads as empty text.
    if (!m_rsPos)
        return QString();
    const QVariant v = m_rsPos->Value(coluna);
    // The weight is written with two decimals and a missing one as zero. MudouCampoPosicao formats
    // the typed weight the same way; a different format here would make every loaded position look
    // changed.
    if (coluna.compare(QLatin1String("Valor"), Qt::CaseInsensitive) == 0)
        return RuntimeVB::Format(RuntimeVB::IsNull(v) ? QVariant(0) : v, QStringLiteral("0.00"));
    return TextoCampo(v);
}

void FrmPos::BuscaCampos()
{
    const bool antes = m_editPos;
    // Filling the boxes fires their change signals; the flag makes the handlers ignore them. It is
    // restored after the catch, so an error does not leave the form stuck as if it were editing.
    m_editPos = true;
    try {
        const Recordset& r = *m_rsPos;
        const QString codPro = TextoCampo(r.Value(QStringLiteral("CodPro")));
        const QString mp = TextoCampo(r.Value(QStringLiteral("MP")));
        // The lookups are filled before the text boxes. If an edit is open, their handlers may
        // write the unit, drawing, description and sheet sizes, and the loop below then puts the
        // stored values over them.
        if (codPro.isEmpty())
            CtrlProAca->Clear();
        else
            CtrlProAca->setCodigo(codPro);
        if (mp.isEmpty())
            CtrlMP->Clear();
        else
            CtrlMP->setCodigo(mp);
        FmPos->setTitle(Marcado(r.Value(QStringLiteral("Concluido"))) ? QStringLiteral("Dados Posição: X")
                                                                      : QStringLiteral("Dados Posição:"));
        for (const auto& c : kCamposPosicao)
            Text[c.indice]->setText(TextoColuna(QString::fromLatin1(c.coluna)));
        Text[1]->setToolTip(QStringLiteral("Posição: ") + TextoColuna(QStringLiteral("Hierarquia")));
        LblQuant->setText(TextoColuna(QStringLiteral("Quant")));
        ChkRetalho->setChecked(Marcado(r.Value(QStringLiteral("Retalho"))));
        ChkForCli->setChecked(Marcado(r.Value(QStringLiteral("MPForCliente"))));
        ChkProgramado->setChecked(Marcado(r.Value(QStringLiteral("Programado"))));
        LblNrOrc->setText(TextoColuna(QStringLiteral("NrOrc")));
        LblStatus->setText(TextoColuna(QStringLiteral("Status")));
        LblCriadoPor->setText(TextoColuna(QStringLiteral("CriadoPor")));
        // A missing link is held as 0, the same value Limpa gives a new position.
        m_autoOSItem = RuntimeVB::IsNull(r.Value(QStringLiteral("AutoOSItem")))
            ? 0
            : r.Value(QStringLiteral("AutoOSItem")).toInt();
        // the template panels of a closed order stay shut
        const bool fechada = getOSConcluidaOuCancelada(true);
        // The order's situation was just read from the database, so an order closed elsewhere
        // shuts these panels when the next position is loaded.
        GabaritoView1->setEnabled(!m_bloqueado && !fechada);
        HabilitaPaineis(!fechada);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".BuscaCampos"), m_ctx.DBPrincipal);
    }
    m_editPos = antes;
}

void FrmPos::List2_Click()
{
    // Returns while the list and boxes are being filled, and during a sequence edit, when a reload
    // would lose the typed values.
    if (m_editSeq || m_modoEdicaoSeq)
        return;
    try {
        QListWidgetItem* item = List2->currentItem();
        // With no current line only the operation label is reset.
        if (!item) {
            LblOpe->setText(QStringLiteral("Operação: Nenhuma"));
            return;
        }
        auto rs = Banco()
                      .ConsultaRecordset(QStringLiteral("SELECT * FROM cadseq WHERE auto = ?"),
                                         {item->data(Qt::UserRole)})
                      .Valor();
        if (rs && rs->RecordCount() > 0) {
            rs->MoveFirst();
            m_rsSeq = rs;
            BuscaCampos2();
        }
        AtualizaOperacao();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".List2_Click"), m_ctx.DBPrincipal);
    }
}

void FrmPos::BuscaCampos2()
{
    // Held until the user's script below has run, so that filling the boxes does not look like an
    // edit.
    m_editSeq = true;
    try {
        const Recordset& r = *m_rsSeq;
        const bool concluida = Marcado(r.Value(QStringLiteral("Concluido")));
        const QString titulo = concluida ? QStringLiteral("Dados Sequência: X") : QStringLiteral("Dados Sequência:");
        if (FmSeq->title() != titulo)
            FmSeq->setTitle(titulo);
        // One button serves both ways: a concluded sequence offers to be opened again, an open one
        // to be concluded.
        CmdConcluirSeq->setText(concluida ? QStringLiteral("Abrir") : QStringLiteral("Concluir"));
        CmdConcluirSeq->setEnabled(!m_aponConSeqAuto);
        for (const auto& c : kCamposSequencia) {
            const QVariant v = r.Value(QString::fromLatin1(c.coluna));
            // Only the date box needs its own format, day first with a four-digit year; an empty
            // date goes through the ordinary branch.
            if (c.indice == 25 && !RuntimeVB::IsNull(v) && v.isValid())
                Text[25]->setText(RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy")));
            else
                Text[c.indice]->setText(TextoCampo(v));
        }
        const QString posto = TextoCampo(r.Value(QStringLiteral("Posto")));
        if (posto.isEmpty())
            CtrlPT->Clear();
        else
            CtrlPT->setCodigo(posto);
        const QString funcionario = TextoCampo(r.Value(QStringLiteral("Funcionario")));
        if (funcionario.isEmpty())
            CtrlFun->Clear();
        else
            CtrlFun->setCodigo(funcionario);
        LbStatus->setText(TextoCampo(r.Value(QStringLiteral("Status"))));
        const QVariant agru = r.Value(QStringLiteral("AutoAgru"));
        // Null and 0 both mean that the sequence is not grouped; any other number, such as 15,
        // shows "Agrupado".
        LblAgru->setText(RuntimeVB::IsNull(agru) || RuntimeVB::CDbl(agru) == 0 ? QStringLiteral("Normal")
                                                                               : QStringLiteral("Agrupado"));
        ChkFatTrat->setChecked(Marcado(r.Value(QStringLiteral("FatTrat"))));
        ChkEnviaSemi->setChecked(Marcado(r.Value(QStringLiteral("EnviaSemi"))));
        ChkAlteraMat->setChecked(Marcado(r.Value(QStringLiteral("AlteraMat"))));
        m_nrServSeq = r.Value(QStringLiteral("NrServ"));
        // the user's script after a sequence is shown
        ExecutaGancho(m_ctx, kGancho2000,
                      {.tela = this,
                       .extras = {{"Col",
                                   std::make_shared<ColecaoVB>(
                                       QVariantList{m_tipoProducao, ModuloOS::RetornaTipoGrupoPosto(m_ctx, posto)})},
                                  {"CadPro", std::make_shared<ObjetoRecordsetVB>(m_rsSeq)}},
                       .funcoes = false});
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".BuscaCampos2"), m_ctx.DBPrincipal);
    }
    // Released after the script and after an error alike. The script receives the row of the
    // sequence under the name CadPro, along with the production type and the workstation's group
    // type in Col.
    m_editSeq = false;
}

// ---------------------------------------------------------------- changes of the boxes

void FrmPos::MudouCampoPosicao()
{
    // Nothing to compare: the boxes are being filled, an edit is already open, the tree is empty
    // or no position is held.
    if (m_editPos || Tv1->topLevelItemCount() == 0 || !m_rsPos)
        return;
    // Compares every box with the stored row, so a text set to the value it already had starts no
    // edit.
    for (const auto& c : kCamposPosicao) {
        const QString coluna = QString::fromLatin1(c.coluna);
        QString agora = Text[c.indice]->text();
        // The typed weight is formatted before the comparison: 12.5 and a stored 12.50 count as
        // equal.
        if (c.indice == 11 && RuntimeVB::IsNumeric(agora))
            agora = RuntimeVB::Format(RuntimeVB::CDbl(agora), QStringLiteral("0.00"));
        if (agora != TextoColuna(coluna)) {
            // Edita sets m_editPos, so the next keystroke stops at the first test and does not
            // switch the edit off again.
            Edita();
            return;
        }
    }
}

void FrmPos::MudouMP()
{
    if (!m_editPos && Tv1->topLevelItemCount() > 0 && m_rsPos
        && CtrlMP->Codigo() != TextoColuna(QStringLiteral("MP"))) {
        // Choosing another material starts the edit first, so the rest of this method then runs
        // with the edit open and fills the sheet boxes.
        Edita();
    } else if (!m_editPos && Tv1->topLevelItemCount() == 0) {
        return;
    }
    // Outside an edit the boxes show stored values and must not be replaced by those of the
    // material. Type 1 fetches no dimensions to copy.
    if (!m_modoEdicao || m_limpando || m_tipoProducao == 1)
        return;
    // metal and the general type: the material's shape sets the thickness and sheet boxes
    if (CtrlMP->Codigo().isEmpty()) {
        // Without a material the thickness and both sheet sizes go to zero, so the sizes of the
        // previous one do not remain.
        for (int i : {8, 12, 15})
            Text[i]->setText(QStringLiteral("0"));
        return;
    }
    const QVariant formato = CtrlMP->Campo(QStringLiteral("Formato"));
    // A material with no format counts as 0, which the query words as "Chapa(Peso)", and is
    // handled with formats 1 to 4.
    const int f = RuntimeVB::IsNull(formato) ? 0 : RuntimeVB::CLng(formato);
    if (f >= 0 && f <= 4) {
        for (int i : {8, 12, 15})
            Text[i]->setReadOnly(true);
        // With ChkRetalho checked the sheet sizes typed by the user are kept; the thickness is
        // still taken from the material. Otherwise a material 1200 wide, 3000 long and 6 high
        // fills boxes 12, 15 and 8 with those numbers in that order.
        if (!ChkRetalho->isChecked()) {
            Text[15]->setText(TextoCampo(CtrlMP->Campo(QStringLiteral("Comprimento"))));
            Text[12]->setText(TextoCampo(CtrlMP->Campo(QStringLiteral("Largura"))));
        }
        Text[8]->setText(TextoCampo(CtrlMP->Campo(QStringLiteral("Altura"))));
    } else if (f == 5) {
        // For format 5, "Bloco(Peso)", the user types the thickness; no box is filled from the
        // material and the sheet sizes are locked.
        Text[8]->setReadOnly(false);
        Text[12]->setReadOnly(true);
        Text[15]->setReadOnly(true);
    }
}

void FrmPos::ChkRetalho_Click()
{
    if (m_tipoProducao == 1)
        return;
    // A checked box opens thickness and both sheet sizes for typing, and clearing it locks them
    // again; the values stay as they are.
    const bool livre = ChkRetalho->isChecked();
    for (int i : {8, 12, 15})
        Text[i]->setReadOnly(!livre);
}

void FrmPos::MudouProduto()
{
    // As in MudouMP, a different code opens the edit first and the rest then runs inside it.
    if (!m_editPos && Tv1->topLevelItemCount() > 0 && m_rsPos
        && CtrlProAca->Codigo() != TextoColuna(QStringLiteral("CodPro")))
        Edita();
    if (!m_modoEdicao || m_limpando || CtrlProAca->Codigo().isEmpty())
        return;
    try {
        // Stays 0 when the order box holds no number, and the search is then made for order 0.
        qint32 nr = 0;
        NumeroInteiro(Text[0]->text(), nr);
        // The unit of the order's line comes first, then that of the product on that line. The
        // unit of the product chosen here counts only when the order has no line. With KG on the
        // line, a product sold in PC still gives KG.
        const auto linha = Banco().ConsultaLinhas(
            QStringLiteral("SELECT coalesce(i.umped, p.unidade) FROM cadpeditem i"
                           " LEFT JOIN cadpro p ON p.codigo = i.codpro WHERE i.nrserv = ? LIMIT 1"),
            {nr});
        if (!linha.isEmpty())
            Text[14]->setText(TextoCampo(linha[0].value(0)));
        else
            Text[14]->setText(TextoCampo(CtrlProAca->Campo(QStringLiteral("UNIDADE"))));
        // Replaces whatever was typed as drawing and description; the edit is already open, so
        // these writes do not start another.
        Text[3]->setText(TextoCampo(CtrlProAca->Campo(QStringLiteral("REF"))));
        Text[5]->setText(TextoCampo(CtrlProAca->Campo(QStringLiteral("DESCRICAO"))));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CtrlProAca_Change"), m_ctx.DBPrincipal);
    }
}

void FrmPos::SSTab1_Click(int pagina)
{
    // each page shows its own frames only
    FmSeqs->setVisible(pagina == 0);
    FmSeq->setVisible(pagina == 0);
    FmCom2->setVisible(pagina == 0);
    FmAgre->setVisible(pagina == 1);
    FmTrat->setVisible(pagina == 3);
    FmArquivos->setVisible(pagina == 5);
    FmMov->setVisible(pagina == 6);
    FmDimensional->setVisible(pagina == 7);
    // No position is shown or it is being edited, so there is nothing to refresh; the frames above
    // are switched all the same.
    if (!m_rsPos || m_editPos)
        return;
    // These three pages are refreshed when their tab is opened. The numbers follow the order in
    // which MontaPaginas adds the tabs.
    if (pagina == 4)
        AtualizaRNC();
    else if (pagina == 6)
        AtualizaMov();
    else if (pagina == 7)
        AtualizaPosDim();
}

// ---------------------------------------------------------------- routines the operations share

bool FrmPos::getOSConcluidaOuCancelada(bool Silencioso)
{
    try {
        qint32 nr = 0;
        // Without a valid number there is no order to protect, so the answer is false.
        if (!NumeroInteiro(Text[0]->text(), nr))
            return false;
        // Asks the database each time instead of keeping the situation, so an order concluded
        // elsewhere while this form is open is noticed.
        const QVariant sit =
            Banco().ConsultaValor(QStringLiteral("SELECT situacao FROM cados WHERE nrserv = ?"), {nr}).Valor();
        if (SituacaoOS::Encerrada(SituacaoOS::De(sit))) {
            // Commands pass false to tell the user why they stop; loading a position passes true,
            // so browsing a closed order shows no message.
            if (!Silencioso)
                Mensagem(QStringLiteral("Não é possivel alterar O.S. concluida ou cancelada."),
                         static_cast<int>(Icone::Critico));
            return true;
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".getOSConcluidaOuCancelada"), m_ctx.DBPrincipal);
    }
    // Also reached after a failed query, once the error has gone to TrataErro.
    return false;
}

bool FrmPos::EhPosicaoRaiz()
{
    // A position being added has no row yet. It is the root only when the tree is still empty;
    // otherwise it will have a parent.
    if (m_adicionando)
        return Tv1->topLevelItemCount() == 0;
    if (!m_rsPos)
        return true;
    const QVariant pai = m_rsPos->Value(QStringLiteral("Pai"));
    // A root may be stored with a null parent or with 0, and both are accepted.
    return RuntimeVB::IsNull(pai) || pai.toInt() == 0;
}

bool FrmPos::TemServicoTerceiros(qint32 Posicao)
{
    const QVariant v = Banco()
                           .ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq s JOIN cadposto t ON t.codigo = s.posto"
                                                         " JOIN cadgrumaq g ON g.codigo = t.tipo"
                                                         " WHERE s.posicao = ? AND g.tipo = 3 LIMIT 1"),
                                          {Posicao})
                           .Valor();
    // The query asks only whether one matching sequence exists; no row gives an invalid or null
    // value, hence false.
    return v.isValid() && !RuntimeVB::IsNull(v);
}

void FrmPos::AtualizaIconePosicao()
{
    QTreeWidgetItem* no = NoSelecionado();
    if (!no)
        return;
    // Mixes three sources: the held row for the root test, the check box as it stands on the
    // screen and the stored sequences. The selected node must therefore be the position shown,
    // which MontaTree sees to.
    DefineImagem(
        no,
        ModuloOS::RetornaImagemPosicao(EhPosicaoRaiz(), ChkForCli->isChecked(), TemServicoTerceiros(BuscaAutoPos())));
}

bool FrmPos::TemComponentes(qint32 Pai)
{
    qint32 nr = 0;
    // The result is not tested: without a valid number the search runs for order 0. Only direct
    // children are looked for, which is enough to tell whether the position has any.
    NumeroInteiro(Text[0]->text(), nr);
    const QVariant v = Banco()
                           .ConsultaValor(QStringLiteral("SELECT 1 FROM cadpos WHERE nrserv = ? AND pai = ? LIMIT 1"),
                                          {nr, Pai})
                           .Valor();
    return v.isValid() && !RuntimeVB::IsNull(v);
}

void FrmPos::CarregaObjeto(QWidget* Form)
{
    try {
        // A null form is accepted and ignored, here and in DescarregaObjeto.
        if (Form)
            Form->show();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPos.CarregaObjeto"), m_ctx.DBPrincipal);
    }
}

void FrmPos::DescarregaObjeto(QWidget* Form)
{
    try {
        if (Form)
            Form->close();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPos.DescarregaObjeto"), m_ctx.DBPrincipal);
    }
}

void FrmPos::MoverRegistro(bool Anterior, bool Extremo)
{
    try {
        qint32 atual = 0;
        if (!NumeroInteiro(Text[0]->text(), atual))
            atual = 0;
        // Takes the nearest number on the asked side, so gaps do not matter: among 10, 12 and 15,
        // from 12 it goes back to 10 or on to 15. Extremo, or an order box without a number, gives
        // the first or the last order. "WHERE true" lets the company condition below be added with
        // AND in every case.
        QString sql = (Extremo || atual == 0)
            ? (Anterior ? QStringLiteral("SELECT min(nrserv) FROM cados WHERE true")
                        : QStringLiteral("SELECT max(nrserv) FROM cados WHERE true"))
            : (Anterior ? QStringLiteral("SELECT max(nrserv) FROM cados WHERE nrserv < ?")
                        : QStringLiteral("SELECT min(nrserv) FROM cados WHERE nrserv > ?"));
        QVariantList valores;
        // Values must be added in the order of their question marks: the current number first,
        // when the statement has one, and then the company.
        if (!(Extremo || atual == 0))
            valores << atual;
        if (m_empresaDireito) {
            sql += QStringLiteral(" AND empresa = ?");
            valores << m_empresaDireito;
        }
        const QVariant alvo = Banco().ConsultaValor(sql, valores).ValorOuLanca();
        // min and max over no rows give null, so at either end, or with no orders at all, the form
        // stays where it is.
        if (!alvo.isValid() || RuntimeVB::IsNull(alvo) || alvo.toInt() == atual)
            return;
        // Goes through AbreOS, which ignores the move while an edit is open.
        AbreOS(QString::number(alvo.toInt()));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".MoverRegistro"), m_ctx.DBPrincipal);
    }
}
