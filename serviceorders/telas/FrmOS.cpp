/*
 * Edits service orders: Tabelas describes the fields, queries and save checks as data,
 * FormularioCadastro and its engine run them, and the Cadastro_ events add the order's own rules.
 * A save passes through three of them that share members: Cadastro_ValidaGravar decides and stores
 * the pending action and flags, Cadastro_GravaCampos writes what goes with the row, and
 * Cadastro_AposGravar concludes, cancels or reopens the saved order. A load ends in
 * Cadastro_BuscaCampos, which fills the product, the indicators, the costs and the position tree,
 * and the tree's current node decides which steps List2 shows.
 */
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/modulo/SituacaoOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/telas/FrmOSListar.h"
#include "serviceorders/telas/FrmPos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Icone = Dialogos::Icone;

// The numeric test comes before the conversion, so a setting such as "S" counts as off instead of
// failing in CDbl. Any number except zero is on, -1 included.
bool Ligado(const ContextoSistema& ctx, const QString& parametro)
{
    const QVariant v = LeParametroTez(ctx, parametro, QStringLiteral("0"));
    return !RuntimeVB::IsNull(v) && RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

// A null or invalid value is false, which also covers a column the record lacks, because
// ValorCampo returns an invalid QVariant for it. Unlike Ligado it has no numeric test, so pass it
// flag columns and not free text.
bool Verdadeiro(const QVariant& v)
{
    return !RuntimeVB::IsNull(v) && v.isValid() && RuntimeVB::CDbl(v) != 0;
}

// A date typed as the date boxes read it (day first, never month first); invalid when it is none.
QDate DataDe(const ContextoSistema& ctx, const QString& texto)
{
    return TextoDigitado::Data(ctx, texto).value_or(QDate());
}

} // namespace

// Called while the base class is still being constructed, so it must not touch widgets or members
// of the form. The lambdas get the form as a parameter and run later, once it exists.
cadastro::Definicao FrmOS::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmOS");
    d.titulo = QStringLiteral("Ordem de Serviço");
    // clang-format off
    d.controles = {
        // control           column              label                          input kind    length notes                      tab frame
        {"Text(0)",          "NrServ",           "Numero:",                     "N",          10,    CaixaCodigo,               "", "FraOS"},
        {"DbSit",            "Situacao",         "Situação:",                   Tipo::Combo,  16,    MesmaLinha,                "", "FraOS"},
        {"Text(1)",          "Data",             "Data:",                       "D",          10,    Nenhuma,                   "", "FraOS"},
        {"Text(2)",          "dtentr",           "Entrega:",                    "D",          10,    MesmaLinha,                "", "FraOS"},
        {"Text(3)",          "Ordem",            "Pedido:",                     "T",          18,    Nenhuma,                   "", "FraOS"},
        {"Text(13)",         "OrdemCompra",      "Ordem de Compra:",            "T",          18,    MesmaLinha,                "", "FraOS"},
        {"CtrlEmp",          "Empresa",          "Empresa:",                    Tipo::Lookup, 34,    MudancaEdita,              "", "FraOS"},
        {"CtrlCli",          "Cliente",          "Cliente:",                    Tipo::Lookup, 34,    MudancaEdita,              "", "FraOS"},
        {"CtrlDesenho",      "",                 "Produto:",                    Tipo::Lookup, 34,    MudancaEdita,              "", "FraOS"},
        {"Text(12)",         "Revisao",          "Revisão:",                    "T",          10,    Nenhuma,                   "", "FraOS"},
        {"Text(5)",          "orcamento",        "Nr. Projeto:",                "",           10,    MesmaLinha,                "", "FraOS"},
        {"CtrlFun",          "responsavel",      "Responsável:",                Tipo::Lookup, 34,    MudancaEdita,              "", "FraOS"},
        {"CtrlGruOS",        "Grupo",            "Grupo de Ordem de Serviço",   Tipo::Lookup, 34,    MudancaEdita,              "", "FraOS"},
        {"Text(6)",          "Externo",          "Produto Externo:",            "T",          18,    Nenhuma,                   "", "FraOS"},
        {"Text(7)",          "Tipo",             "Tipo de Molde:",              "T",          12,    MesmaLinha,                "", "FraOS"},
        {"Text(4)",          "LeadTime",         "LeadTime(Dias):",             "N",          6,     Nenhuma,                   "", "FraOS"},
        {"Text(8)",          "ValorOrcado",      "Orçado:",                     "V",          12,    MesmaLinha,                "", "FraOS"},
        {"Text(9)",          "ValorProgramado",  "Programado:",                 "V",          12,    Nenhuma,                   "", "FraOS"},
        {"Text(10)",         "ValorExecutado",   "Executado:",                  "V",          12,    MesmaLinha,                "", "FraOS"},
        {"Text(11)",         "Obs",              "Observação:",                 "T",          0,     MultiLinha | Largo,        "", "FraOS"},
        {"CkMatriz",         "Matriz",           "Matriz de OS",                Tipo::Marca,  0,     Nenhuma,                   "", "FraOS"},
        {"ChkSemProg",       "OSSemProg",        "O.S.  sem Programação",       Tipo::Marca,  0,     MesmaLinha,                "", "FraOS"},
        {"ChkUsaQtdApon",    "UsaQtdApon",       "Qtd Apontamento",             Tipo::Marca,  0,     Nenhuma,                   "", "FraOS"},
        {"ChkOSSemMov",      "OSSemMov",         "O.S. sem Movimentação",       Tipo::Marca,  0,     MesmaLinha,                "", "FraOS"},
        // The positions' side: the label that opens the positions editor, the tree and the steps.
        {"LblPos",           "",                 "Posições:",                   Tipo::Botao,  0,     SemRotulo,                 "", "FraPosicoes"},
        {"TV1",              "",                 "",                            Tipo::Arvore, 12,    SemRotulo,                 "", "FraPosicoes"},
        // The read-only indicators, filled by the load.
        {"LbL",              "",                 "Lib. p/ Fat.",                Tipo::Rotulo, 4,     Nenhuma,                   "", "FraIndicadores"},
        {"Label9",           "",                 "Quarlen Faturou",             Tipo::Rotulo, 4,     MesmaLinha,                "", "FraIndicadores"},
        {"Label10",          "",                 "RNC",                         Tipo::Rotulo, 4,     MesmaLinha,                "", "FraIndicadores"},
        {"Label14",          "",                 "PCP",                         Tipo::Rotulo, 4,     MesmaLinha,                "", "FraIndicadores"},
    };
    // The last column of the control rows names one of these frames, and MontaPainel looks two of
    // them up by the same names; a rename has to be made in all these places.
    d.molduras = {{"FraOS", "Dados da O.S.:"},
                  {"FraPosicoes", "", {}, true},
                  {"FraIndicadores", "Situação Atual:"}};
    d.comandos = {{"CmdImp", "&Importar Posições"}, {"CmdNrOS", "Copiar OS"}, {"CmdProgExe", "Prog x Exe"},
                  {"CmdLoc", "Locali&zar"}};
    d.interfaces = {
        "MnServ",
        {
            {"CtrlFun", "Select codigo,descricao From Cadfuntez Order By Descricao", "codigo", "descricao",
             {}, {{"codigo", "Código"}, {"descricao", "Nome"}}},
            {"CtrlGruOS", "Select Auto,Descricao From CadGruOS Order by Descricao", "Auto", "Descricao", {}},
        },
        {0, "CadOS", "NrServ", 1, "", "NrServ", ""},
    };
    // The order's positions, each under its parent (one whose parent is not in the order is left
    // out), as "path - description" or, with MostraDesRevOS, "drawing - revision".
    d.arvores = {{
        .nome = "TV1",
        .sql = "SELECT auto, nullif(pai, 0) AS pai, hierarquia, descricao, bruta, revisao, mpforcliente, temtratamento"
               " FROM cadpos"
               " WHERE nrserv = ? ORDER BY hierarquia, auto",
        .parametros = [](cadastro::DonoArvore& f) { return QVariantList{static_cast<FrmOS&>(f).m_osDaLista}; },
        .chave = "auto",
        .pai = "pai",
        .textoNo = [](cadastro::DonoArvore& f, const cadastro::Arvore::Linha& l) -> QString {
            // Both halves of the text switch together: path 1.2 with description Base reads "1.2 -
            // Base", while with the setting on drawing D-10 with revision B reads "D-10 - B".
            const bool desRev = Ligado(f.Contexto(), QStringLiteral("MostraDesRevOS"));
            return RuntimeVB::TextoDe(l.value(desRev ? "bruta" : "hierarquia")) + QStringLiteral(" - ")
                + RuntimeVB::TextoDe(l.value(desRev ? "revisao" : "descricao"));
        },
        .preenche = [](cadastro::DonoArvore&, QTreeWidgetItem& no, const cadastro::Arvore::Linha& l) {
            // The query turns a pai of 0 into null, so null is the usual mark of a top position.
            const bool topo = RuntimeVB::IsNull(l.value("pai")) || RuntimeVB::CLng(l.value("pai")) == 0;
            const int imagem =
                ModuloOS::RetornaImagemPosicao(topo, Verdadeiro(l.value("mpforcliente")), Verdadeiro(l.value("temtratamento")));
            // The key is K and the position's id, as in K35; TV1_NodeClick drops the first
            // character to get 35 back.
            no.setData(0, kPapelChave, QStringLiteral("K%1").arg(RuntimeVB::CLng(l.value("auto"))));
            no.setData(0, kPapelImagem, imagem);
            no.setIcon(0, IconePosicao(imagem));
        },
        .orfaoNoTopo = false,
        .comRegistro = false,
    }};
    // The required fields, in the order the clerk meets them; the product is known by its name.
    using validacao::Teste;
    d.regras = {
        {Teste::EmBranco, "Text(0)",     "É necessário preencher o número da OS",                  "Text(0)"},
        {Teste::EmBranco, "Text(1)",     "É necessário preencher a data da OS",                    "Text(1)"},
        {Teste::EmBranco, "Text(2)",     "É necessário preencher a entrega da OS",                 "Text(2)"},
        {Teste::EmBranco, "CtrlEmp",     "Por favor, preencha o campo empresa.",                   "CtrlEmp"},
        {Teste::EmBranco, "CtrlCli",     "É necessário preencher o cliente da OS",                 "CtrlCli"},
        {Teste::EmBranco, "CtrlFun",     "É necessário preencher o responsável da OS",             "CtrlFun"},
        {.teste = Teste::Predicado, .controle = "CtrlDesenho", .mensagem = "É necessário preencher o campo Produto",
         .foco = "CtrlDesenho",
         .falha = [](FormularioCadastro& f) { return f.CtrlLookup("CtrlDesenho")->Descricao().isEmpty(); }},
        {Teste::EmBranco, "Text(3)",     "É necessário preencher o campo Ordem de Compra(Pedido)", "Text(3)"},
    };
    // clang-format on
    return d;
}

FrmOS::FrmOS(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // Has to come before the first record is shown, since the record events use LbTip, TV1 and
    // List2 directly and those are set up here.
    MontaPainel();
    Carrega();
    // A deletion takes the internal-order lines' link with it, in the delete's transaction.
    Cadastro().DefineDetalhes({}, [this] {
        // Two links point at an order: nrserv in the item line, cleared together with its qtdos,
        // and nrservpcp in the header. Both have to go, or a row would keep the number of an order
        // that no longer exists.
        const qint32 nr = NumeroOS();
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET nrserv = NULL, qtdos = 0 WHERE nrserv = ?"), {nr})
            .ValorOuLanca();
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadped SET nrservpcp = NULL WHERE nrservpcp = ?"), {nr})
            .ValorOuLanca();
    });
    // Opening shows the last order by number.
    Cadastro().Navega(3);
    Cadastro().BuscaCampos();
}

void FrmOS::MontaPainel()
{
    // The entries are added in the order of their codes, so the combo's index is the situation
    // code itself. Cadastro_GravaCampos writes currentIndex() and ValidaGravar compares it, so the
    // list must not be sorted or get extra entries.
    QComboBox* sit = Combo(QStringLiteral("DbSit"));
    for (int i = 0; i < SituacaoOS::Quantidade; ++i)
        sit->addItem(SituacaoOS::Texto(i), i);

    QGroupBox* fra = Moldura(QStringLiteral("FraPosicoes"));
    QBoxLayout* posicoes = Espaco(QStringLiteral("FraPosicoes"));
    QPushButton* pos = Botao(QStringLiteral("LblPos"));
    pos->setFlat(true);
    pos->setCursor(Qt::PointingHandCursor);
    pos->setToolTip(QStringLiteral("Abrir as posições da O.S."));
    TV1 = ArvoreDe(QStringLiteral("TV1"));
    TV1->setMinimumSize(280, 200);
    List2 = new QListWidget(fra);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setMinimumHeight(110);
    // The fixed pitch keeps the step texts aligned behind the sequence number, which
    // LinhaSequencia pads with blanks.
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    List2->setFont(fixa);
    posicoes->addWidget(List2);
    LbTip = new QLabel(fra);
    LbTip->setObjectName(QStringLiteral("LbTip"));
    LbTip->setWordWrap(true);
    LbTip->setStyleSheet(QStringLiteral("color: #008080;"));
    posicoes->addWidget(LbTip);

    // The cost panel, shown only for an order in production when the setting asks for it.
    QGroupBox* ind = Moldura(QStringLiteral("FraIndicadores"));
    auto* gi = new QGridLayout;
    gi->setContentsMargins(0, 0, 0, 0);
    Espaco(QStringLiteral("FraIndicadores"))->addLayout(gi);
    // Labels 0 to 2 are the value boxes and 3 to 5 their captions, so the first three texts are
    // empty and caption i + 3 belongs to value i. The hints exist for the value boxes only, hence
    // the i < 3 test below.
    const char* const rotulos[] = {"", "", "", "Programando", "Executando", "Vlr Negociado"};
    const char* const dicas[] = {"Valor Unitário Programado da O.S.", "Valor Unitário Executando da O.S.",
                                 "Valor Unitário do Pedido"};
    const int linha = 0;
    for (int i = 0; i < 6; ++i) {
        LblStatus[i] = new QLabel(QString::fromUtf8(rotulos[i]), ind);
        LblStatus[i]->setObjectName(QStringLiteral("LblStatus_%1").arg(i));
        if (i < 3) {
            LblStatus[i]->setToolTip(QString::fromUtf8(dicas[i]));
            LblStatus[i]->setFrameShape(QFrame::Panel);
            LblStatus[i]->setFrameShadow(QFrame::Sunken);
            LblStatus[i]->setMinimumWidth(90);
            LblStatus[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        LblStatus[i]->hide();
    }
    for (int i = 0; i < 3; ++i) {
        // Caption and value alternate along one row: labels 3, 0, 4, 1, 5, 2 take the columns 0 to
        // 5.
        gi->addWidget(LblStatus[i + 3], linha, 2 * i);
        gi->addWidget(LblStatus[i], linha, 2 * i + 1);
    }

    connect(pos, &QPushButton::clicked, this, [this] { LblPos_Click(); });
    // A click on a node lists its steps, as choosing another node does (the keys too).
    connect(TV1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* no) { TV1_NodeClick(no); });
    // One click may reach TV1_NodeClick through both signals; that does no harm, because it
    // rebuilds the list from scratch. The current item can be null here, which TV1_NodeClick
    // accepts.
    connect(TV1, &ArvoreCadastro::NoMudou, this, [this] { TV1_NodeClick(TV1->currentItem()); });
    connect(List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(Botao(QStringLiteral("CmdImp")), &QPushButton::clicked, this, [this] { CmdImp_Click(); });
    connect(Botao(QStringLiteral("CmdNrOS")), &QPushButton::clicked, this, [this] { CmdNrOS_Click(); });
    connect(Botao(QStringLiteral("CmdProgExe")), &QPushButton::clicked, this, [this] { CmdProgExe_Click(); });
    connect(Botao(QStringLiteral("CmdLoc")), &QPushButton::clicked, this, [this] { CmdLoc_Click(); });
    // The box is watched for losing the focus, which starts the search for the typed order in
    // Text3_LostFocus.
    Text(3)->installEventFilter(this);
    // The order's keys reach the form from the tree and the list too.
    for (QWidget* w : {static_cast<QWidget*>(TV1), static_cast<QWidget*>(List2)})
        w->installEventFilter(this);
}

void FrmOS::Form_Load()
{
    // Kept in a member, so MostraPainelCustos does not read the setting again for each record; a
    // changed setting is not seen until this runs again.
    m_mostrarProgExe = Ligado(Contexto(), QStringLiteral("OSMostrarProgExe"));
    qint32 empresa = 0;
    try {
        const ClsAcesso acesso(&Contexto());
        if (acesso.Permissao(QStringLiteral("MnServ")).SomenteEmpresa)
            empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Form_Load"));
    }
    ModuloCtrlText::AbreCtrlEmpresa(*CtrlLookup(QStringLiteral("CtrlEmp")), empresa, true);
    ModuloCtrlText::AbreCtrlCliente(*CtrlLookup(QStringLiteral("CtrlCli")));
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    // These names have to match the columns that AbreCtrlDesenho selects.
    desenho->DefineColunas({{QStringLiteral("Codigo"), QString(), 0, false},
                            {QStringLiteral("Ref"), QStringLiteral("Desenho")},
                            {QStringLiteral("Descricao"), QStringLiteral("Descrição"), 5300}});
    // The product list is the customer's: reopened when the customer changes and when the product
    // lookup is entered.
    connect(CtrlLookup(QStringLiteral("CtrlCli")), &CtrlText::Change, this, [this] { AbreCtrlDesenho(); });
    // The signal comes for each focus move in the application, so the test lets through only a
    // move into the lookup from outside it. Moving between the lookup's own child widgets must not
    // reopen the list. With the form as context object the connection ends when the form is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this, desenho](QWidget* antes, QWidget* agora) {
        if (agora && desenho->isAncestorOf(agora) && !(antes && desenho->isAncestorOf(antes)))
            AbreCtrlDesenho();
    });
    // Both boxes are shown only where their feature is on. ValidaGravar checks the quantity box
    // under the same OSQtdApontada flag, so a box the user cannot see never causes a refusal.
    Check(QStringLiteral("ChkOSSemMov"))->setVisible(Ligado(Contexto(), QStringLiteral("MosNaoMovProAca")));
    Check(QStringLiteral("ChkUsaQtdApon"))->setVisible(Contexto().OSQtdApontada);
}

qint32 FrmOS::Empresa() const
{
    // Nonzero means the user is tied to one company. CmdNrOS_Click then refuses another company's
    // order and TeclaOS does not offer the closing key.
    return Cadastro().Empresa();
}

QVariant FrmOS::ValorCampo(const QString& coluna) const
{
    // Gives the value held by the record, not the one in the box on screen. ValidaGravar depends
    // on that difference when it compares the old situation, customer link and flags with what the
    // user has just chosen. An unknown column gives an invalid QVariant instead of an error.
    const DBFuncCol* c = Cadastro().Campo(coluna);
    return c ? c->Valor() : QVariant();
}

qint32 FrmOS::NumeroOS() const
{
    // Zero stands for no order, and most callers test for it before they query or write.
    const QVariant v = ValorCampo(QStringLiteral("NrServ"));
    return RuntimeVB::IsNull(v) || !v.isValid() ? 0 : RuntimeVB::CLng(v);
}

// ---------------------------------------------------------------- product lookup

void FrmOS::AbreCtrlDesenho()
{
    CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
    qint32 cliente = 0;
    // Without a whole number as customer code the list stays as it was, so no query is built from
    // unchecked text.
    if (!FrmOS::NumeroInteiro(cli->Codigo(), cliente))
        return;
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    // Opening the list may change the box, so its text is remembered and put back below when it
    // differs.
    const QString digitado = desenho->Descricao();
    // Reopening the list is no change of the record.
    const QSignalBlocker quieto(desenho);
    // The customer's code is a checked whole number before it becomes part of the lookup's text.
    desenho->Abre(QStringLiteral("Select codigo,ref,Descricao from CadPro where inativo=0 and tipoproduto in(3,11) "
                                 "and cliente = ")
                      + QString::number(cliente) + QStringLiteral(" order by ref"),
                  &Banco(), QStringLiteral("Codigo"), QStringLiteral("ref"));
    if (desenho->Descricao() != digitado)
        desenho->setDescricao(digitado);
}

// ---------------------------------------------------------------- record events

void FrmOS::Cadastro_Novo()
{
    // A new order starts at the first situation and the list is locked. ValidaGravar applies its
    // rules on situation changes to edits alone, which fits, since there is no earlier situation
    // to compare with.
    QComboBox* sit = Combo(QStringLiteral("DbSit"));
    sit->setEnabled(false);
    sit->setCurrentIndex(0);
    // Cadastro_BuscaCampos may have disabled this button and the product lookup for a linked order
    // shown before, so both are enabled again.
    Botao(QStringLiteral("CmdNrOS"))->setVisible(true);
    Botao(QStringLiteral("CmdNrOS"))->setEnabled(true);
    CtrlLookup(QStringLiteral("CtrlDesenho"))->setHabilitado(true);
    // The number is taken at once; an abandoned record leaves its gap.
    qint32 numero = 0;
    try {
        numero = ModuloOS::PegaNovoCodOS(Contexto());
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Cadastro_Novo"));
    }
    Text(0)->setText(numero ? QString::number(numero) : QString());
    // The number is also kept on the box's label, and that copy is the one Cadastro_GravaCampos
    // writes. When no number could be taken, the box stays empty and the required-field rule for
    // it stops the save.
    if (QLabel* l = RotuloDe(QStringLiteral("Text(0)")))
        l->setProperty("Tag", numero ? QVariant(numero) : QVariant());
    const QDate hoje = Contexto().relogio->Hoje();
    Text(1)->setEnabled(true);
    Text(1)->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    Text(1)->setFocus();
    // Five calendar days, with weekends counted: an order opened on 10/03 gets 15/03. ValidaGravar
    // asks about a weekend date only when the order enters production.
    Text(2)->setText(hoje.addDays(5).toString(QStringLiteral("dd/MM/yyyy")));
    for (int i : {8, 9, 10})
        Text(i)->setText(QStringLiteral("0,00"));
    // A user tied to one company gets it filled in.
    if (Empresa() != 0)
        CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(QString::number(Empresa()));
}

void FrmOS::Cadastro_Edit(bool& Enabled)
{
    // Raised entering and leaving edit; a new record disables the list again right after.
    (void)Enabled;
    Combo(QStringLiteral("DbSit"))->setEnabled(true);
}

void FrmOS::Cadastro_GravaCampos()
{
    ClsCadastro& cad = Cadastro();
    if (cad.Modo() == ClsCadastro::Novo) {
        // The number taken by Cadastro_Novo takes precedence over the text in the box, so editing
        // the box does not change the number of a new order.
        const QVariant numero = RotuloDe(QStringLiteral("Text(0)"))->property("Tag");
        if (numero.isValid())
            cad.Campo(QStringLiteral("NRSERV"))->setValor(numero);
    }
    // The product lookup has no column in Tabelas, so its text is copied into Interno by hand;
    // without this line the product would not be saved.
    cad.Campo(QStringLiteral("Interno"))->setValor(CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao());
    cad.Campo(QStringLiteral("Situacao"))->setValor(Combo(QStringLiteral("DbSit"))->currentIndex());
    // What the validation asked for goes with the row: a refused save (the concurrency check, a
    // failed write) leaves the other matrix order, the sequences and the load queue as they were.
    const qint32 nr = NumeroOS();
    if (cad.Modo() == ClsCadastro::Edicao && nr) {
        if (m_matrizSubstituida)
            Banco()
                .ExecutaInstrucao(QStringLiteral("UPDATE cados SET matriz = 0 WHERE nrserv = ?"), {m_matrizSubstituida})
                .ValorOuLanca();
        if (m_excluiSequencias)
            Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM cadseq WHERE nrserv = ?"), {nr}).ValorOuLanca();
        if (m_retiraFilaCarga)
            ModuloOS::RetiraFilaCarga(Contexto(), nr);
    }
    // Cleared once used, so that the next save does not repeat them without having asked. If a
    // write above throws, they stay set, but the next validation that passes replaces all three.
    m_matrizSubstituida = 0;
    m_excluiSequencias = false;
    m_retiraFilaCarga = false;
}

void FrmOS::Cadastro_SalvaEdit(qint32& CodAlt)
{
    // Situacao is logged by the kit with its combo; the product's text is the form's own.
    GravaLogAlteracaoCampo(Contexto(), ValorCampo(QStringLiteral("Interno")),
                           CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(), CodAlt, QStringLiteral("Interno"));
}

void FrmOS::Cadastro_Limpar()
{
    {
        // Emptying the form is no change of the record.
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        const QSignalBlocker quieto(desenho);
        desenho->Clear();
    }
    LbTip->clear();
    TV1->Limpa();
    List2->clear();
    Combo(QStringLiteral("DbSit"))->setCurrentIndex(0);
    // Blank means no record here; a loaded order shows "Sim" or "Não" in each of these labels.
    for (const char* l : {"LbL", "Label9", "Label10", "Label14"})
        if (auto* r = qobject_cast<QLabel*>(Controle(QString::fromLatin1(l))))
            r->clear();
}

bool FrmOS::BloqueadoPelosDireitos(bool rnc, bool matriz, QString& mensagem) const
{
    // An empty message means the change is allowed. The text is overwritten on each call, so
    // FechaOSTecla can use one variable for a whole list of orders.
    mensagem = ModuloOS::MensagemBloqueioAlteracaoOS(Contexto(), rnc, matriz);
    return !mensagem.isEmpty();
}

void FrmOS::Cadastro_ValidaExcluir(bool& Cancel)
{
    // Refusal is the starting value, so each early return keeps the order; only a Yes to the
    // question lets the deletion go on.
    Cancel = true;
    QString mensagem;
    // The flags come from the record as it was read, so changing a box on screen does not alter
    // which rights apply to the deletion.
    if (BloqueadoPelosDireitos(Verdadeiro(ValorCampo(QStringLiteral("RNC"))),
                               Verdadeiro(ValorCampo(QStringLiteral("Matriz"))), mensagem)) {
        Contexto().dialogos->Mensagem(mensagem, Icone::Informacao, QStringLiteral("Acesso negado"));
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja excluir esta Ordem de Serviço?")))
        return;
    Cancel = false;
}

// ---------------------------------------------------------------- validation before save

void FrmOS::Cadastro_ValidaGravar(bool& Cancel)
{
    // The save starts out refused, so a query that throws inside ValidaGravar also stops it
    // instead of letting an unchecked order through.
    Cancel = true;
    try {
        Cancel = !ValidaGravar();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Cadastro_ValidaGravar"));
        Cancel = true;
    }
}

// Decides whether the save may go on and what has to happen along with it. It asks its questions
// here but leaves the writes on the order's tables to the later events, so a refusal near the end
// has nothing to undo in them.
bool FrmOS::ValidaGravar()
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    ClsCadastro& cad = Cadastro();
    const bool gerarOSRev = Ligado(ctx, QStringLiteral("GerarOSRev"));
    // Returns false so that a check can tell the user, move the focus and leave in one statement;
    // a null widget leaves the focus where it is.
    auto recusa = [this](const QString& texto, QWidget* foco) {
        Informa(texto);
        if (foco)
            foco->setFocus();
        return false;
    };
    CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    QCheckBox* matriz = Check(QStringLiteral("CkMatriz"));

    // The required fields are the tables' save checks (Tabelas), run before this.
    // 3. Rights over the kind of order (as it was read; a matrix also as ticked now).
    const bool rncAntigo = Verdadeiro(ValorCampo(QStringLiteral("RNC")));
    QString bloqueio;
    if (BloqueadoPelosDireitos(rncAntigo, Verdadeiro(ValorCampo(QStringLiteral("Matriz"))) || matriz->isChecked(),
                               bloqueio)) {
        ctx.dialogos->Mensagem(bloqueio, Icone::Informacao, QStringLiteral("Acesso negado"));
        return false;
    }

    // The results are gathered in locals and copied to the members at the end. A new order skips
    // the block below and keeps these values, so its save replaces no matrix, deletes no sequences
    // and leaves the load queue alone.
    int acao = 0;
    int situacaoAntes = 0;
    qint32 matrizSubstituida = 0;
    bool excluiSequencias = false, retiraFila = false;
    if (cad.Modo() == ClsCadastro::Edicao) {
        const qint32 nr = NumeroOS();
        // The old situation comes from the record and the new one from the combo; the rules below
        // all work on this pair, and the same pair decides the action after the save.
        const int antiga = SituacaoOS::De(ValorCampo(QStringLiteral("Situacao")));
        const int nova = Combo(QStringLiteral("DbSit"))->currentIndex();
        situacaoAntes = antiga;
        const bool semProgAntigo = Verdadeiro(ValorCampo(QStringLiteral("OSSemProg")));
        const bool apontEsp = Ligado(ctx, QStringLiteral("ApontEsp"));
        // The queries select the constant 1, so any value means that a row was found, and no row
        // gives an invalid or null result. A failed query throws to Cadastro_ValidaGravar and is
        // not mistaken for "no row".
        auto existe = [&db](const QString& sql, const QVariantList& valores) {
            const QVariant v = db.ConsultaValor(sql, valores).ValorOuLanca();
            return v.isValid() && !RuntimeVB::IsNull(v);
        };
        auto temPosicao = [&] { return existe(QStringLiteral("SELECT 1 FROM cadpos WHERE nrserv = ? LIMIT 1"), {nr}); };

        // 5. The customer of an order linked to an internal order stays.
        const QVariant clientePedido = db.ConsultaValor(QStringLiteral("SELECT p.codcli FROM cadped p JOIN cadpeditem i"
                                                                       " ON i.nrped = p.nrped WHERE i.nrserv = ?"
                                                                       " ORDER BY i.auto LIMIT 1"),
                                                        {nr})
                                           .ValorOuLanca();
        // CLng brings the stored code to a whole number before it is compared as text, so 15.0
        // matches the lookup's "15". A customer code of zero or below on the internal order does
        // not bind this one, and with several linked lines the one with the lowest auto decides.
        if (!RuntimeVB::IsNull(clientePedido) && clientePedido.isValid() && RuntimeVB::CDbl(clientePedido) > 0
            && RuntimeVB::TextoDe(RuntimeVB::CLng(clientePedido)) != cli->Codigo())
            return recusa(QStringLiteral("Não possivel alterar o cliente de uma O.S. que esta ligada a um pedido."),
                          cli);

        // 6. Booking by quantity changes only before any booking and outside groupings with other orders.
        if (ctx.OSQtdApontada
            && Check(QStringLiteral("ChkUsaQtdApon"))->isChecked()
                != Verdadeiro(ValorCampo(QStringLiteral("UsaQtdApon")))) {
            // A booking is a cadexe row whose programa is one of this order's sequences; a single
            // one is enough to fix the way of booking.
            if (existe(QStringLiteral(
                           "SELECT 1 FROM cadseq s JOIN cadexe e ON s.auto = e.programa WHERE s.nrserv = ? LIMIT 1"),
                       {nr}))
                return recusa(
                    QStringLiteral("Já existem apontamentos para essa ordem de serviço, não permitido alterar "
                                   "o campo Qtd Apontamento."),
                    nullptr);
            // Looks for a group shared with another order: if orders 10 and 12 both have a
            // sequence with autoagru 7, order 10 is refused. A group made up of order 10's own
            // sequences is not found.
            if (existe(
                    QStringLiteral("SELECT 1 FROM cadseq s WHERE s.nrserv = ? AND s.autoagru IS NOT NULL AND EXISTS"
                                   " (SELECT 1 FROM cadseq o WHERE o.autoagru = s.autoagru AND o.nrserv <> ?) LIMIT 1"),
                    {nr, nr}))
                return recusa(QStringLiteral("Essa ordem de serviço tem agrupamentos com outras ordens de serviço, "
                                             "remova essa o.s. do agrupamento para poder mudar a configuração."),
                              nullptr);
        }

        // 7. One matrix order per drawing (or one planning matrix): the other one is replaced on Yes.
        if (matriz->isChecked()) {
            // A matrix without positions is not a reason to refuse; the box is unticked and the
            // save goes on with an ordinary order.
            if (!temPosicao()) {
                Informa(QStringLiteral("Para ser uma O.S. Matriz é necessário já ter alguma programação (Posições)."));
                matriz->setChecked(false);
            } else {
                QVariant outra;
                // The two kinds differ in how far the rule reaches. Among planning orders there is
                // one matrix whatever the drawing or customer, while for the others it is one per
                // drawing and customer, and with GerarOSRev one per revision as well.
                if (Verdadeiro(ValorCampo(QStringLiteral("OS_PCP")))) {
                    outra = db.ConsultaValor(QStringLiteral("SELECT nrserv FROM cados WHERE matriz = 1 AND os_pcp = 1"
                                                            " AND nrserv <> ? ORDER BY nrserv LIMIT 1"),
                                             {nr})
                                .ValorOuLanca();
                } else {
                    QString sql = QStringLiteral("SELECT nrserv FROM cados WHERE matriz = 1 AND interno = ?"
                                                 " AND nrserv <> ? AND cliente = ?");
                    QVariantList valores{desenho->Descricao(), nr, RuntimeVB::CLng(cli->Codigo())};
                    if (gerarOSRev) {
                        // An equality with null is never true in SQL, so without coalesce an order
                        // with a null revision would not be found when the box is empty.
                        sql += QStringLiteral(" AND coalesce(revisao, '') = ?");
                        valores << Text(12)->text();
                    }
                    outra = db.ConsultaValor(sql + QStringLiteral(" ORDER BY nrserv LIMIT 1"), valores).ValorOuLanca();
                }
                if (outra.isValid() && !RuntimeVB::IsNull(outra)) {
                    // Yes only notes the number; Cadastro_GravaCampos takes the flag off the other
                    // order together with this row. No unticks this order and the save continues.
                    if (Pergunta(QStringLiteral("Deseja substituir a os matriz %1 pela %2")
                                     .arg(RuntimeVB::TextoDe(outra), Text(0)->text())))
                        matrizSubstituida = RuntimeVB::CLng(outra);
                    else
                        matriz->setChecked(false);
                }
            }
        }

        // 8. Into production from planning: positions, each with its sequences.
        if (SituacaoOS::ExigePosicoes(antiga, nova) && !Check(QStringLiteral("ChkSemProg"))->isChecked()) {
            // Without this test an order with no positions would also pass the next one, which
            // looks for positions lacking a sequence and finds none.
            if (!temPosicao())
                return recusa(
                    QStringLiteral("Não é possivel colocar uma Ordem de Serviço em produção sem ter posições."),
                    nullptr);
            // The left join leaves s.auto null for a position without any sequence. The test is
            // skipped with ApontEsp on. It is also skipped when the record still says "without
            // programming", so an order whose box is unticked in this same save is spared it once.
            if (!apontEsp && !semProgAntigo
                && existe(QStringLiteral("SELECT 1 FROM cadpos p LEFT JOIN cadseq s ON p.auto = s.posicao"
                                         " WHERE p.nrserv = ? AND s.auto IS NULL LIMIT 1"),
                          {nr}))
                return recusa(QStringLiteral("Verifique as posições da Ordem de Serviço existe alguma posição sem "
                                             "Sequencia."),
                              nullptr);
        }
        // 9. Conclusion.
        if (SituacaoOS::ExigeConcluiOS(antiga, nova) && !Ligado(ctx, QStringLiteral("ConcluiOS")))
            return recusa(QStringLiteral("Não é possivel alterar a Situação de uma Ordem de Serviço para Concluida."),
                          nullptr);
        // 10. (Leaving conclusion is the move's action, below.)
        // 11. Into production.
        if (SituacaoOS::EntraEmProducao(antiga, nova)) {
            const QDate entrega = DataDe(Contexto(), Text(2)->text());
            if (entrega.isValid()) {
                // Weekday counts from Sunday as 1, so 1 and 7 are the weekend. The user may insist
                // on such a date, unlike a past one, which is refused below.
                const int dia = RuntimeVB::Weekday(entrega);
                if ((dia == 1 || dia == 7)
                    && !Pergunta(QStringLiteral("Data de entrega não é um dia Util. Deseja continuar?")))
                    return false;
                // The date is asked of the database object first; the application's clock is used
                // when that gives no valid date.
                QDate hoje = db.Data().date();
                if (!hoje.isValid())
                    hoje = ctx.relogio->Hoje();
                // Whether a past date matters depends on the situation the order is leaving. With
                // NaoValDtEntrOSProd on, an order linked to an internal order line is let off as
                // well.
                bool verifica = SituacaoOS::ConfereEntregaPassada(antiga);
                if (verifica && Ligado(ctx, QStringLiteral("NaoValDtEntrOSProd")))
                    verifica = !existe(QStringLiteral("SELECT 1 FROM cadpeditem WHERE nrserv = ? LIMIT 1"), {nr});
                // The comparison is strict, so a delivery today is accepted.
                if (verifica && entrega < hoje)
                    return recusa(QStringLiteral("Data de entrega não pode ser anterior ao dia de hoje."), nullptr);
            }
        }
        // 12. Back to planning.
        if (SituacaoOS::VoltaProgramacaoRecusada(antiga, nova, Ligado(ctx, QStringLiteral("MudarOSProgramacao"))))
            return recusa(QStringLiteral("Esta O.S. não pode mais ficar em programação."), nullptr);
        // 13. Cancellation.
        if (SituacaoOS::Cancela(antiga, nova)) {
            // Cancelling has three gates in turn: the user's right, no purchase order found for
            // this order, and a Yes when bookings are still open. The hard refusals come before
            // the question, so nobody confirms a cancellation that would then be refused.
            if (ClsAcesso(&ctx).Permissao(QStringLiteral("CadPedBloqCancelar")).NaoLib) {
                ctx.dialogos->Mensagem(QStringLiteral("Não é possivel cancelar item do pedido."), Icone::Critico,
                                       QStringLiteral("Acesso Negado"));
                return false;
            }
            if (ModuloOS::TemPedidoCompraOS(Contexto(), nr, true))
                return false;
            if (ModuloOS::TemExecucaoAbertaOS(Contexto(), nr)
                && !Pergunta(
                    QStringLiteral("Esta ordem de serviço tem apontamentos em aberto, deseja realmente cancelar?")))
                return false;
            // Only noted here: Cadastro_GravaCampos takes the order out of the queue, so a later
            // refusal leaves the queue unchanged.
            retiraFila = true;
        }
        // The move's action: conclude, reopen, return to production or cancel once saved.
        acao = static_cast<int>(SituacaoOS::AcaoDaMudanca(antiga, nova));
        // 14. An order switched to "without programming" keeps no sequences, on Yes.
        if (apontEsp && Check(QStringLiteral("ChkSemProg"))->isChecked() && !semProgAntigo) {
            // The question comes up only when there are sequences to delete. No does not stop the
            // save; the order is then saved with its sequences kept.
            if (existe(QStringLiteral("SELECT 1 FROM cadseq WHERE nrserv = ? LIMIT 1"), {nr}))
                excluiSequencias = Pergunta(QStringLiteral(
                    "Em sua O.S. foi encontrado Sequências, em modo O.S. sem programação é necessário que "
                    "não exista nenhuma sequencia predefinida.\r\nDeseja Excluir as Sequencias desta O.S.?"));
            ConfiguracaoUsuario::Grava(QStringLiteral("Vadrenkii"), QStringLiteral("CadOS"),
                                       QStringLiteral("ObsOSSemProj"), TextoDe(QStringLiteral("Text(11)")));
        }
    }

    // 15. The user's script may refuse the save.
    ClsCampo resposta;
    // The script runs after the form's own checks, so it sees just the saves that passed them.
    // Nothing after it can refuse, which is why the members can be set right below.
    resposta.Visivel = false;
    if (ExecutaGancho(ctx, kGanchoValidaGravar, {.tela = this, .resposta = &resposta}).recusou)
        return false;

    // 16. Only a passed validation replaces the pending action and what goes with the row.
    m_acaoPendente = acao;
    // ConcluiComEstoque needs the former situation to put the order back when the conclusion
    // fails, and by then the record already holds the new one.
    m_situacaoAntes = situacaoAntes;
    m_matrizSubstituida = matrizSubstituida;
    m_excluiSequencias = excluiSequencias;
    m_retiraFilaCarga = retiraFila;
    return true;
}

// ---------------------------------------------------------------- after the save

void FrmOS::Cadastro_AposGravar()
{
    const qint32 nr = NumeroOS();
    if (!nr)
        return;
    ContextoSistema& ctx = Contexto();
    try {
        // Runs for each save of a numbered order, before the action and whether or not there is
        // one.
        ModuloOS::AtualizaLeadTimeOS(Contexto(), nr);
        switch (static_cast<SituacaoOS::Acao>(m_acaoPendente)) {
        case SituacaoOS::Acao::Conclui:
            // On false the order is back in its former situation and the user has been told, so
            // the action is dropped and nothing else is reported here.
            if (!ConcluiComEstoque(nr)) {
                m_acaoPendente = 0;
                return;
            }
            break;
        case SituacaoOS::Acao::Cancela: {
            QString motivo;
            // The order is already saved as cancelled at this point, so there is no way back from
            // the question: closing the box gives no text, counts as empty and brings it up again
            // until something other than blanks is typed.
            if (Ligado(ctx, QStringLiteral("InfObsCancelaOS")))
                while (motivo.trimmed().isEmpty())
                    motivo = ctx.dialogos
                                 ->InputBox(QStringLiteral("Informe um motivo para o cancelamento da O.S."),
                                            ctx.TituloPrograma, QString())
                                 .value_or(QString());
            ModuloOS::CancelaOS(Contexto(), nr, false, motivo);
            break;
        }
        case SituacaoOS::Acao::Reabre: ModuloOS::ReabreOS(Contexto(), nr); break;
        case SituacaoOS::Acao::VoltaPraProducao: ModuloOS::VoltaPraProducaoOS(Contexto(), nr); break;
        case SituacaoOS::Acao::Nenhuma: break;
        }
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmOS.Cadastro_AposGravar"));
        return;
    }
    m_acaoPendente = 0;
}

// The stock moves of the conclusion and the order's own conclusion are one unit. The save has
// already written situation 3: when the unit fails, the order goes back to the situation it had
// (with its change-log line), so no order stays concluded with half its stock booked and a new
// save concludes it again.
bool FrmOS::ConcluiComEstoque(qint32 nr)
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    // Declared outside the block because the reason is shown at the end, after the undo and the
    // change back.
    ErroSistema erro;
    {
        GuardaTransacao unidade(db);
        try {
            // Stock is moved only with this integration on, and before the order is closed, so an
            // exception from the stock side keeps FechaOS from running.
            if (ctx.IntegradoQuarlenII)
                if (auto* estoque = ctx.ServicoOuAviso<MovimentacaoEstoqueOS>())
                    estoque->MovimentaEstoqueOSConcluida(nr);
            ModuloOS::FechaOS(ctx, nr, false);
            // The commit itself can be refused without an exception. In that case no reason is at
            // hand, so a fixed text is set and the code goes on to the undo as for any other
            // failure.
            if (unidade.Confirma())
                return true;
            erro = ErroSistema(0, QStringLiteral("o servidor recusou a gravação da conclusão."));
        } catch (...) {
            erro = ErroDeExcecao(std::current_exception());
        }
        // Undone explicitly before the next step, because the change back opens its own
        // transaction on the same connection and must not become part of the failed one.
        unidade.Desfaz();
    }
    // Undoing the unit does not touch the situation, which the save wrote earlier, so it takes an
    // UPDATE of its own. The log entry goes into the same transaction, so the change and its trace
    // stand or fall together.
    try {
        GuardaTransacao volta(db);
        db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET situacao = ? WHERE nrserv = ?"), {m_situacaoAntes, nr})
            .ValorOuLanca();
        const qint32 log = GravaLogAlteracao(ctx, QStringLiteral("FrmOS"), QString::number(nr));
        // Logged as a change from 3 to the former situation, the reverse of what the save did.
        GravaLogAlteracaoCampo(ctx, 3, m_situacaoAntes, log, QStringLiteral("situacao"));
        volta.Confirma();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmOS.ConcluiComEstoque"));
    }
    const QString motivo = erro.Descricao.trimmed();
    ctx.dialogos->Mensagem(QStringLiteral("A O.S. %1 não foi concluída: a movimentação do estoque falhou%2. Nenhum "
                                          "movimento foi gravado e a O.S. voltou para \"%3\".")
                               .arg(nr)
                               .arg(motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + QStringLiteral(")"))
                               .arg(SituacaoOS::Texto(m_situacaoAntes)),
                           Icone::Critico, ctx.TituloPrograma);
    // Reads the record again, since the form still shows the order as concluded.
    Cadastro().Atualizar();
    return false;
}

// ---------------------------------------------------------------- loading a record

void FrmOS::Cadastro_BuscaCampos()
{
    try {
        const qint32 nr = NumeroOS();
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        // An order without a customer has no product list to open, so the product box and the copy
        // button are left as they are.
        if (!CtrlLookup(QStringLiteral("CtrlCli"))->Codigo().isEmpty()) {
            // The order of these two lines matters: AbreCtrlDesenho puts back the text the box
            // held before, which may belong to another order, so this order's Interno is set after
            // it.
            AbreCtrlDesenho();
            desenho->setDescricao(RuntimeVB::TextoDe(ValorCampo(QStringLiteral("Interno"))));
            if (nr) {
                const QVariant ligado =
                    Banco()
                        .ConsultaValor(QStringLiteral("SELECT 1 FROM cadpeditem WHERE nrserv = ? LIMIT 1"), {nr})
                        .ValorOuLanca();
                // An order linked to an internal order line keeps its product. The copy button is
                // locked for the same reason, since CmdNrOS_Click would overwrite the product
                // along with the other fields.
                const bool livre = !ligado.isValid() || RuntimeVB::IsNull(ligado);
                desenho->setHabilitado(livre);
                Botao(QStringLiteral("CmdNrOS"))->setEnabled(livre);
            }
        }
        const std::pair<const char*, const char*> indicadores[] = {{"LbL", "LbFat"},
                                                                   {"Label9", "QrlFat"},
                                                                   {"Label10", "RNC"},
                                                                   {"Label14", "OS_PCP"}};
        for (const auto& [rotulo, coluna] : indicadores)
            if (auto* l = qobject_cast<QLabel*>(Controle(QString::fromLatin1(rotulo))))
                l->setText(Verdadeiro(ValorCampo(QString::fromLatin1(coluna))) ? QStringLiteral("Sim")
                                                                               : QStringLiteral("Não"));
        // Has to come before MostraPainelCustos, which reads the situation from the combo.
        Combo(QStringLiteral("DbSit"))->setCurrentIndex(SituacaoOS::De(ValorCampo(QStringLiteral("Situacao"))));
        MostraPainelCustos();
        // Without an order the empty text makes MontaList clear the tree and the steps and load
        // nothing.
        MontaList(nr ? QString::number(nr) : QString());
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Cadastro_BuscaCampos"));
    }
}

void FrmOS::MostraPainelCustos()
{
    const bool mostra = m_mostrarProgExe && Combo(QStringLiteral("DbSit"))->currentIndex() == SituacaoOS::EmProducao;
    for (QLabel* l : LblStatus)
        l->setVisible(mostra);
    if (!mostra)
        return;
    // Emptied before the query, so the former order's costs do not stay on screen when the query
    // throws or finds no row.
    for (int i = 0; i < 3; ++i)
        LblStatus[i]->clear();
    // The third value is the first linked line's price less its discount, and the line's discount
    // replaces the header's unless it is null or zero. A price of 200 with no line discount and 10
    // in the header gives 180; with 5 in the line it gives 190. The columns must stay in the order
    // of the value labels.
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral(
            "SELECT GET_CUSTO_PROGRAMADO(c.nrserv), GET_CUSTO_EXECUTADO(c.nrserv),"
            " (SELECT i.valor - i.valor * (CASE WHEN coalesce(i.\"desc\", 0) = 0 THEN coalesce(p.\"desc\", 0)"
            " ELSE i.\"desc\" END) / 100 FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped"
            " WHERE i.nrserv = c.nrserv ORDER BY i.auto LIMIT 1)"
            " FROM cados c WHERE c.nrserv = ?"),
        {NumeroOS()});
    if (linhas.isEmpty())
        return;
    const int casas = Contexto().CasasDecimais;
    // Two decimal places give the pattern "0.00", and none gives a plain "0", so that no lone
    // decimal point is left. A null cost shows as blank, not as zero.
    for (int i = 0; i < 3; ++i) {
        const QVariant v = linhas[0].value(i);
        LblStatus[i]->setText(
            RuntimeVB::IsNull(v) || !v.isValid()
                ? QString()
                : RuntimeVB::Format(
                    v, casas > 0 ? QStringLiteral("0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("0")));
    }
}

bool FrmOS::NumeroInteiro(const QString& Texto, qint32& Valor)
{
    // The pattern refuses decimals, inner blanks and letters, and toInt then refuses what does not
    // fit: " +12 " gives 12, "1.5" fails the pattern, and "3000000000" passes it but still returns
    // false. Valor keeps its old content when the pattern fails and becomes 0 on overflow, so use
    // it only after true.
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+$"));
    const QString t = Texto.trimmed();
    if (!numero.match(t).hasMatch())
        return false;
    bool ok = false;
    Valor = t.toInt(&ok);
    return ok;
}

QString FrmOS::LinhaSequencia(const QVariant& Sequencia, const QVariant& Trabalho)
{
    // Sequence 10 takes two characters and three blanks of padding, then one more blank before the
    // work text, so the texts start in the same column.
    return ModuloImpressao::AlinhaTexto(RuntimeVB::TextoDe(Sequencia), 5, 0) + QLatin1Char(' ')
        + RuntimeVB::TextoDe(Trabalho);
}

void FrmOS::MontaList(const QString& NrServ)
{
    try {
        List2->clear();
        LbTip->clear();
        // Read afresh, the first position chosen (and its steps listed).
        TV1->Limpa();
        qint32 nr = 0;
        // The tree's query takes its parameter from m_osDaLista, so it has to be set before
        // Carrega. A text that is no whole number sets 0, and the tree stays empty.
        m_osDaLista = FrmOS::NumeroInteiro(NrServ, nr) ? nr : 0;
        if (m_osDaLista)
            TV1->Carrega();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.MontaList"));
    }
}

void FrmOS::MontaSequencias(const QString& NrServ, qint32 Posicao)
{
    // Cleared before the number is checked, so an invalid number leaves an empty list and not the
    // steps of another position.
    List2->clear();
    qint32 nr = 0;
    if (!FrmOS::NumeroInteiro(NrServ, nr))
        return;
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("Select sequencia,trabalho,auto from cadseq where nrserv=? and posicao=? order by sequencia"),
        {nr, Posicao});
    for (const auto& l : linhas) {
        auto* item = new QListWidgetItem(LinhaSequencia(l.value(0), l.value(1)), List2);
        // The step's id goes with the line, so List2_Click can find it without parsing the text.
        item->setData(Qt::UserRole, l.value(2));
    }
}

void FrmOS::TV1_NodeClick(QTreeWidgetItem* no)
{
    if (!no)
        return;
    // The label describes a step of the position chosen before, so it is emptied as the list
    // changes.
    LbTip->clear();
    // The order number comes from the box and the position from the node's key, K35 giving 35.
    MontaSequencias(Text(0)->text(), no->data(0, kPapelChave).toString().mid(1).toInt());
}

void FrmOS::List2_Click()
{
    QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    // The text is read again by the step's id and shown in the label, which wraps a work text too
    // long for one line of the list.
    const QVariant texto = Banco()
                               .ConsultaValor(QStringLiteral("SELECT trabalho FROM cadseq WHERE auto = ?"),
                                              {item->data(Qt::UserRole)})
                               .Valor();
    LbTip->setText(RuntimeVB::TextoDe(texto));
}

// ---------------------------------------------------------------- keys

bool FrmOS::eventFilter(QObject* objeto, QEvent* evento)
{
    // Events can arrive while the form is still being built, so keys are looked at only once it is
    // loaded.
    if (evento->type() == QEvent::KeyPress && Carregado()) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Drops modifiers such as the keypad one, so the equality tests here and in FechaOSTecla
        // see only Shift, Ctrl and Alt.
        const Qt::KeyboardModifiers estado = k->modifiers()
            & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // F7 is taken with any modifiers, since they select what is closed, but F5 only with Ctrl
        // alone; plain F5 goes on to the base class.
        if (k->key() == Qt::Key_F7 || (k->key() == Qt::Key_F5 && estado == Qt::ControlModifier)) {
            // The engine's own keys first (F5 reloads), then the order's.
            if (k->key() == Qt::Key_F5)
                FormularioCadastro::eventFilter(objeto, evento);
            // During an edit or a new record the key is consumed without effect, so neither the
            // rescheduling nor the closing runs over unsaved changes.
            if (Cadastro().Modo() == ClsCadastro::Navegacao)
                TeclaOS(k->key(), estado);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Changing windows or opening a popup is not leaving the box. The search is queued because
        // it may open the line picker or a message, which should wait until the focus change is
        // over.
        const bool saiu = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (saiu && objeto == Text(3))
            QMetaObject::invokeMethod(
                this, [this] { Text3_LostFocus(); }, Qt::QueuedConnection);
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}

bool FrmOS::TeclaOS(int tecla, Qt::KeyboardModifiers estado)
{
    ContextoSistema& ctx = Contexto();
    if (tecla == Qt::Key_F5) {
        const QDate entrega = DataDe(Contexto(), Text(2)->text());
        // The rescheduling needs both an order and a readable delivery date; without either
        // nothing is run.
        if (!entrega.isValid() || !NumeroOS())
            return false;
        try {
            if (auto* r = ctx.ServicoOuAviso<ReprogramacaoSequenciasOS>()) {
                r->ReprogramaSequenciasOS(NumeroOS(), entrega, false);
                Informa(QStringLiteral("Reprogramação executada com sucesso!"));
            }
        } catch (...) {
            TrataErro(ctx, std::current_exception(), QStringLiteral("FrmOS.Form_KeyDown"));
        }
        return true;
    }
    // The closing key works only for users not tied to a company, because its Ctrl forms pick
    // orders without looking at the company.
    if (Empresa() != 0)
        return false;
    FechaOSTecla(estado);
    return true;
}

void FrmOS::FechaOSTecla(Qt::KeyboardModifiers estado)
{
    ContextoSistema& ctx = Contexto();
    try {
        // A user without the right to change orders gets no message; the key simply does nothing.
        if (ClsAcesso(&ctx).Permissao(QStringLiteral("MnServ")).NaoUpd)
            return;
        DBFunc& db = Banco();
        QVector<QVector<QVariant>> ordens;
        // The modifiers choose the set: Ctrl takes orders in production that have a running
        // booking on a machine group of type 2, Ctrl with Shift takes those due up to a date, and
        // anything else takes just the order shown.
        if (estado == Qt::ControlModifier || estado == (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (!Pergunta(QStringLiteral("Deseja Fechar todas as O.S. em produção?")))
                return;
            if (estado == Qt::ControlModifier) {
                ordens = db.ConsultaLinhas(
                    QStringLiteral(
                        "SELECT c.nrserv, c.rnc, c.matriz FROM cados c WHERE c.situacao = ? AND EXISTS"
                        " (SELECT 1 FROM cadseq s JOIN cadexe e ON e.programa = s.auto JOIN cadposto t"
                        " ON t.codigo = s.posto JOIN cadgrumaq g ON g.codigo = t.tipo WHERE s.nrserv = c.nrserv"
                        " AND e.executando = 1 AND g.tipo = 2) ORDER BY c.nrserv"),
                    {int(SituacaoOS::EmProducao)});
            } else {
                const auto texto = ctx.dialogos->InputBox(QStringLiteral("Digite até que data deseja finalizar."),
                                                          ctx.TituloPrograma,
                                                          ctx.relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
                // Closing the input box gives an empty text and so an invalid date, which ends the
                // operation before any order is read.
                const QDate ate = DataDe(ctx, texto.value_or(QString()));
                if (!ate.isValid())
                    return;
                // The limit is the start of the following day, so a delivery stored with a time
                // still counts: for 10/03 the query takes everything before 11/03 at midnight.
                ordens = db.ConsultaLinhas(QStringLiteral("SELECT nrserv, rnc, matriz FROM cados WHERE situacao = ?"
                                                          " AND dtentr < ? ORDER BY nrserv"),
                                           {SituacaoOS::EmProducao, ate.addDays(1).startOfDay()});
            }
            QString mensagem;
            // Orders the user has no rights over are skipped without a message, so one of them
            // does not hold up the rest; for the single order below the reason is shown.
            for (const auto& o : ordens)
                if (!BloqueadoPelosDireitos(Verdadeiro(o.value(1)), Verdadeiro(o.value(2)), mensagem))
                    ModuloOS::FechaOS(Contexto(), RuntimeVB::CLng(o.value(0)), true);
        } else {
            const qint32 nr = NumeroOS();
            if (!nr)
                return;
            QString mensagem;
            if (BloqueadoPelosDireitos(Verdadeiro(ValorCampo(QStringLiteral("RNC"))),
                                       Verdadeiro(ValorCampo(QStringLiteral("Matriz"))), mensagem)) {
                ctx.dialogos->Mensagem(mensagem, Icone::Informacao, QStringLiteral("Acesso negado"));
                return;
            }
            if (!Pergunta(QStringLiteral("Deseja Fechar esta O.S.?")))
                return;
            ModuloOS::FechaOS(Contexto(), nr, true);
        }
        // The code is remembered because reloading may leave the form on another order; setting it
        // again returns to the one the user was on.
        const QString codigo = Cadastro().Codigo();
        Cadastro().Atualizar();
        Cadastro().setCodigo(codigo);
        Informa(QStringLiteral("Todas as Posições foram fechadas"));
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Form_KeyDown"));
    }
}

// ---------------------------------------------------------------- the order link box and the commands

void FrmOS::Text3_LostFocus()
{
    // Outside an edit the text is only being shown. The flag stops a second run: the picker or a
    // message opened below can move the focus and bring this event again before the first run is
    // over.
    if (Cadastro().Modo() == ClsCadastro::Navegacao || m_saindoPedido)
        return;
    const QString texto = Text(3)->text().trimmed();
    if (texto.isEmpty())
        return;
    m_saindoPedido = true;
    try {
        DBFunc& db = Banco();
        const QVariant doCliente = db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadped WHERE numpedcli = ? LIMIT 1"),
                                                    {texto})
                                       .ValorOuLanca();
        qint32 nrped = 0;
        // The customer's own order number is tried first, so a text that is also the number of an
        // internal order opens no picker. The second query runs only when the text is a whole
        // number.
        if (doCliente.isValid() && !RuntimeVB::IsNull(doCliente)) {
            // the customer's order number of an internal order: nothing to do
        } else if (FrmOS::NumeroInteiro(texto, nrped) && [&] {
                       const QVariant v = db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadped WHERE nrped = ?"),
                                                           {nrped})
                                              .ValorOuLanca();
                       return v.isValid() && !RuntimeVB::IsNull(v);
                   }()) {
            // the order's line picker, which hands back the line chosen
            AbreTela(Contexto(), TelaItensPedidoOS{nrped, [this](const LinhaPedidoOS& l) { PreencheDoPedido(l); }}, 1);
        } else {
            // Just a notice: the text stays in the box and this does not stop the save.
            Informa(QStringLiteral("Pedido não encontrado."));
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.Text_LostFocus"));
    }
    // Reached after an exception too, as the catch does not leave the method; otherwise the box
    // would never search again.
    m_saindoPedido = false;
}

void FrmOS::PreencheDoPedido(const LinhaPedidoOS& l)
{
    Text(2)->setText(l.Entrega);
    // Company and customer are set before the product because a change of customer reopens the
    // product list through AbreCtrlDesenho. The product text is then written over whatever that
    // left in the box.
    if (l.TemPedido) {
        CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(l.Empresa);
        CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(l.Cliente);
    }
    Text(5)->setText(l.NrOrc);
    CtrlLookup(QStringLiteral("CtrlDesenho"))->setDescricao(l.Desenho);
    Text(12)->setText(l.Revisao);
}

void FrmOS::CmdListar_Click()
{
    AbreFormularioComo<FrmOSListar>(QStringLiteral("FrmOSListar"), Contexto(), 0,
                                    [](FrmOSListar& f) { f.TelaAbriu = QStringLiteral("FrmOS"); });
}

void FrmOS::CmdLoc_Click()
{
    ContextoSistema& ctx = Contexto();
    const auto texto = ctx.dialogos->InputBox(QStringLiteral("Digite Número da Ordem de Serviço."), ctx.TituloPrograma,
                                              QString());
    // Closing the box and leaving it blank are treated alike: nothing is searched.
    if (!texto || texto->trimmed().isEmpty())
        return;
    qint32 nr = 0;
    if (!FrmOS::NumeroInteiro(*texto, nr)) {
        Informa(QStringLiteral("Digite somente o número da Ordem de Serviço."));
        return;
    }
    ClsCadastro& cad = Cadastro();
    // Moving to another order would drop unsaved work, so the search runs only while browsing.
    if (cad.Modo() != ClsCadastro::Navegacao)
        return;
    // The code is built from the parsed number, so a typed "0123" becomes "123" and can be
    // compared with the engine's code below.
    cad.setCodigo(QString::number(nr));
    // the engine stays on the order shown when it finds none (or one of another company)
    if (cad.Codigo() != QString::number(nr))
        Informa(QStringLiteral("Ordem de Serviço não cadastrada."));
}

void FrmOS::CmdProgExe_Click()
{
    AbreTela(Contexto(), TelaProgramadoExecutado{NumeroOS()});
}

void FrmOS::LblPos_Click()
{
    ContextoSistema& ctx = Contexto();
    if (!ClsAcesso(&ctx).Liberado(QStringLiteral("MnPos"))) {
        ctx.dialogos->Mensagem(QStringLiteral("Acesso negado"), Icone::Critico, ctx.TituloPrograma);
        return;
    }
    const QString nome = QStringLiteral("FrmPos");
    // An open positions editor that is adding or editing keeps its work.
    for (QWidget* w : FormsCarregados())
        if (auto* aberto = qobject_cast<FrmPos*>(w); aberto && aberto->Editando())
            return;
    // Read before the editor opens and captured by value, so the editor gets the order that was on
    // screen at the click. With no order it opens without one chosen.
    const qint32 nr = NumeroOS();
    AbreFormularioComo<FrmPos>(nome, ctx, 0, [nr](FrmPos& p) {
        if (nr)
            p.AbreOS(QString::number(nr));
    });
}

void FrmOS::CmdImp_Click()
{
    try {
        if (Cadastro().Modo() != ClsCadastro::Navegacao) {
            Informa(QStringLiteral("Salve a O.S. para poder importar as posições."));
            return;
        }
        const qint32 nr = NumeroOS();
        if (!nr)
            return;
        // Positions are brought in only while the order is in planning, judged by the situation
        // shown in the combo, which equals the saved one while browsing.
        if (Combo(QStringLiteral("DbSit"))->currentIndex() != SituacaoOS::EmProgramacao) {
            Informa(QStringLiteral("A ordem de serviço precisa estar em programação."));
            return;
        }
        // The copy brings a whole tree, so an order that already has positions is refused instead
        // of getting both trees mixed.
        const QVariant tem =
            Banco().ConsultaValor(QStringLiteral("SELECT 1 FROM cadpos WHERE nrserv = ? LIMIT 1"), {nr}).ValorOuLanca();
        if (tem.isValid() && !RuntimeVB::IsNull(tem)) {
            Informa(QStringLiteral("Só é possível importar Posições para O.S. que não tenham nenhuma Posição."));
            return;
        }
        ContextoSistema& ctx = Contexto();
        const auto desenho = ctx.dialogos->InputBox(QStringLiteral("Digite o código do Desenho."), ctx.TituloPrograma,
                                                    CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao());
        if (!desenho || desenho->isEmpty())
            return;
        // The matrix orders of the drawing; the typed text stays a LIKE pattern, written as a quoted
        // literal by the data-access object.
        FrmListar2 lista(Contexto(), this);
        lista.Tabela = QStringLiteral("IMPOS");
        // Within a drawing the highest order number comes first. A typed AB% lists the matrix
        // orders whose drawing begins with AB, while a plain AB lists just the drawing AB.
        lista.SQL = QStringLiteral("SELECT c.nrserv AS OS, cli.nomecli AS Cliente, c.interno AS Desenho, c.data AS Data"
                                   " FROM cados c LEFT JOIN cadcli cli ON cli.codicli = c.cliente"
                                   " WHERE c.matriz = 1 AND c.interno LIKE ")
            + Banco().LiteralTexto(*desenho) + QStringLiteral(" ORDER BY c.interno, c.nrserv DESC, c.data DESC");
        lista.exec();
        qint32 origem = 0;
        // The picker hands its choice back as text; if that is no whole number, as when nothing
        // was chosen, the import ends here.
        if (!NumeroInteiro(lista.Retorno, origem))
            return;
        // Every position of the matrix order, at every level, with the quantity the copy asks for;
        // all of it or nothing.
        {
            GuardaTransacao trans(Banco());
            qint32 quantidade = 0;
            // The commit is tried only after the copy reports success. On either failure the
            // method returns with the transaction unconfirmed and without the success message.
            if (!ModuloOS::CopiaPosicoesOS(Contexto(), origem, nr, quantidade, false) || !trans.Confirma())
                return;
        }
        // Loads the tree again after the transaction's block has ended, so it shows what was
        // committed.
        MontaList(QString::number(nr));
        Informa(QStringLiteral("Copia realizada com sucesso!"));
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmOS.CmdImp_Click"));
    }
}

void FrmOS::CmdNrOS_Click()
{
    ContextoSistema& ctx = Contexto();
    try {
        const auto texto = ctx.dialogos->InputBox(QStringLiteral("Digite o número da Ordem de Serviço!"),
                                                  QStringLiteral("Ordem de Serviço!"), QString());
        qint32 nr = 0;
        if (!texto || !FrmOS::NumeroInteiro(*texto, nr))
            return;
        const auto linhas = Banco().ConsultaLinhas(
            QStringLiteral(
                "SELECT data, dtentr, responsavel, cliente, interno, externo, tipo, valororcado, valorprogramado,"
                " valorexecutado, ordem, orcamento, situacao, empresa FROM cados WHERE nrserv = ?"),
            {nr});
        // An unknown number leaves the form as it is, without a message.
        if (linhas.isEmpty())
            return;
        // The indexes follow the SELECT's column order, with 10 for ordem and 13 for empresa, so a
        // new column belongs at the end of the list.
        const auto& l = linhas[0];
        // For a user tied to a company, an order without one is refused as well, not just an order
        // of another company.
        if (Empresa() != 0 && (RuntimeVB::IsNull(l.value(13)) || RuntimeVB::CLng(l.value(13)) != Empresa())) {
            Informa(QStringLiteral("Acesso proibido!"));
            return;
        }
        auto data = [](const QVariant& v) {
            return RuntimeVB::IsNull(v) ? QString() : RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
        };
        auto texto_ = [](const QVariant& v) { return RuntimeVB::IsNull(v) ? QString() : RuntimeVB::TextoDe(v); };
        Text(1)->setText(data(l.value(0)));
        Text(2)->setText(data(l.value(1)));
        CtrlLookup(QStringLiteral("CtrlFun"))->setCodigo(texto_(l.value(2)));
        CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(texto_(l.value(3)));
        // The list has to belong to the copied customer before the product text goes in below,
        // because reopening it puts back the text the box held until then.
        AbreCtrlDesenho();
        Text(3)->setText(texto_(l.value(10)));
        CtrlLookup(QStringLiteral("CtrlDesenho"))->setDescricao(texto_(l.value(4)));
        Text(5)->setText(texto_(l.value(11)));
        Text(6)->setText(texto_(l.value(5)));
        Text(7)->setText(texto_(l.value(6)));
        // A null amount leaves the box empty, so it can be told apart from a real zero, which
        // shows two decimals.
        Text(8)->setText(RuntimeVB::IsNull(l.value(7)) ? QString()
                                                       : RuntimeVB::Format(l.value(7), QStringLiteral("0.00")));
        Text(9)->setText(RuntimeVB::IsNull(l.value(8)) ? QString()
                                                       : RuntimeVB::Format(l.value(8), QStringLiteral("0.00")));
        Text(10)->setText(RuntimeVB::IsNull(l.value(9)) ? QString()
                                                        : RuntimeVB::Format(l.value(9), QStringLiteral("0.00")));
        // The source's situation is not carried over: a copy of a concluded or cancelled order
        // starts at the first situation.
        Combo(QStringLiteral("DbSit"))->setCurrentIndex(0);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmOS.CmdNrOS_Click"));
    }
}
