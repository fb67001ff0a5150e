/*
 * Edits one technical sheet: its header, its operation and material lines, and the costs and
 * prices worked out from them. The lines sit in caditemorc under the number shown on LblNr, so
 * that number has to be in place before lists are read or sums made. The Soma methods turn the
 * lines into cost labels; TotalGeral then reads those labels back for the total, the tier prices,
 * the margin and the colour, so it must run after them. Lookups fill further fields through their
 * Change handlers, and the record events block those signals where stored texts are merely shown.
 */
#include "sheets/ficha/FrmOrcPlastico.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/FrmFiltroOrc.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>

#include <tuple>

namespace {

// The colours of the six price tiers.
const QColor kCoresFaixa[6] = {QColor(255, 0, 0), QColor(192, 64, 0), QColor(255, 128, 0),
                               QColor(0, 0, 255), QColor(0, 128, 0),  QColor(0, 128, 128)};
// The total's own colour, below every tier.
const QColor kCorTotal(0, 0, 255);

// Works on a copy of the label's own palette and replaces the text colour alone, so the label's
// other colours stay as they were.
void PintaTotal(QLabel* total, const QColor& cor)
{
    QPalette cores = total->palette();
    cores.setColor(QPalette::WindowText, cor);
    total->setPalette(cores);
}

} // namespace

// Runs inside the constructor's initializer, before the base exists, so it can't use controls or
// members. The control names are keys that the rest of the class looks up as strings, such as
// Text(28) or LblVen(6), and renaming one here breaks those uses. A control with an empty column
// is not tied to a field by this table: date, freight, contact, drawing and creator are shown by
// Cadastro_BuscaCampos and written by Cadastro_GravaCampos.
cadastro::Definicao FrmOrcPlastico::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmOrcPlastico");
    d.titulo = QStringLiteral("Ficha Técnica");
    // clang-format off
    d.controles = {
        // control          column          label                       input kind    length  notes                    tab          frame
        {"Text(0)",         "NrOrc",        "",                         "N",          0,      CaixaCodigo | Oculto},
        {"LblNr",           "",             "Número:",                  Tipo::Rotulo, 8,      Nenhuma,                 "",          "FmDes"},
        {"LblData",         "",             "Data:",                    Tipo::Rotulo, 10,     MesmaLinha,              "",          "FmDes"},
        {"CtrlProAca",      "ProAca",       "Produto:",                 Tipo::Lookup, 30,     MudancaEdita,            "",          "FmDes"},
        {"CkAprov",         "Aprovado",     "Aprov.",                   Tipo::Marca,  0,      MesmaLinha,              "",          "FmDes"},
        {"CtrlDesenho",     "",             "Desenho:",                 Tipo::Lookup, 20,     Nenhuma,                 "",          "FmDes"},
        {"Text(34)",        "Revisao",      "Rev.:",                    "T",          6,      MesmaLinha,              "",          "FmDes"},
        {"Text(4)",         "Denominacao",  "Denominação:",             "T",          40,     Nenhuma,                 "",          "FmDes"},
        {"CtrlCli",         "Cliente",      "Cliente:",                 Tipo::Lookup, 17,     MudancaEdita,            "",          "FmCli"},
        {"CtrlCon",         "",             "Contato:",                 Tipo::Lookup, 17,     CodigoOculto,            "",          "FmCli"},
        {"Text(2)",         "",             "Telefone:",                "",           16,     Nenhuma,                 "",          "FmCli"},
        {"CtrlEmp",         "Empresa",      "Empresa:",                 Tipo::Lookup, 17,     MudancaEdita,            "",          "FmCli"},
        {"CtrlResp",        "vendedor",     "Responsável:",             Tipo::Lookup, 17,     MudancaEdita,            "",          "FmCli"},
        {"CtrlCriado",      "",             "Criado por:",              Tipo::Lookup, 17,     CodigoOculto,            "",          "FmCli"},
        {"Text(27)",        "Quant",        "Qtd:",                     "N",          8,      Nenhuma,                 "",          "FmCli"},
        // The costing panel.
        {"LblVlrOper",      "",             "Valor Operações:",         Tipo::Rotulo, 9,      Nenhuma,                 "",          "FmMargem"},
        {"LblVlrMP",        "",             "Valor Matéria Prima:",     Tipo::Rotulo, 9,      MesmaLinha,              "",          "FmMargem"},
        {"LblVlrTrat",      "",             "Valor Serviço:",           Tipo::Rotulo, 9,      Nenhuma,                 "",          "FmMargem"},
        {"LblVlrAgre",      "",             "Valor Agregados:",         Tipo::Rotulo, 9,      MesmaLinha,              "",          "FmMargem"},
        {"LblTot",          "",             "Custo Geral:",             Tipo::Rotulo, 9,      Nenhuma,                 "",          "FmMargem"},
        {"LblVlrKgMP",      "",             "Vlr Venda por KG",         Tipo::Rotulo, 9,      MesmaLinha,              "",          "FmMargem"},
        {"LblMargem",       "Margem",       "Margem:",                  Tipo::Rotulo, 6,      Nenhuma,                 "",          "FmMargem"},
        {"LblComissao",     "Comissao",     "Comissão:",                Tipo::Rotulo, 6,      MesmaLinha,              "",          "FmMargem"},
        {"Text(28)",        "ValorNeg",     "Vlr &Uni.:",               "N",          10,     Nenhuma,                 "",          "FmMargem"},
        {"LblVlrFinal",     "",             "Total:",                   Tipo::Rotulo, 10,     MesmaLinha,              "",          "FmMargem"},
        {"ChkPorcentual",   "3Por",         "3%",                       Tipo::Marca,  0,      MesmaLinha,                "",          "FmMargem"},
        {"ChkMPCli",        "mpcli",        "Matéria Prima Fornecida pelo Cliente", Tipo::Marca, 0, Nenhuma,           "",          "FmMargem"},
        {"ChkTratCli",      "tratcli",      "Serviço de responsabilidade do Cliente", Tipo::Marca, 0, Nenhuma,        "",          "FmMargem"},
        // The six tiers: markup, unit price, price of the quantity.
        {"LblMar(0)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(0)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(6)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblMar(1)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(1)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(7)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblMar(2)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(2)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(8)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblMar(3)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(3)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(9)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblMar(4)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(4)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(10)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblMar(5)", "", "", Tipo::Rotulo, 5, SemRotulo, "", "FmPrecos"},
        {"LblVen(5)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        {"LblVen(11)", "", "", Tipo::Rotulo, 11, MesmaLinha | SemRotulo, "", "FmPrecos"},
        // The entry of one operation and of one material.
        {"CtrlPosto",       "",             "Posto de Trabalho:",       Tipo::Lookup, 14,     Nenhuma,                 "TabOperacoes", "FmPosto"},
        {"Text(33)",        "",             "Valor Hora:",              "V",          10,     MesmaLinha | Desabilitado, "TabOperacoes", "FmPosto"},
        {"Text(10)",        "",             "Prepar. Lote (min):",      "N",          6,      Nenhuma,                 "TabOperacoes", "FmPosto"},
        {"Text(11)",        "",             "Nr. Peças por Lote:",      "N",          6,      MesmaLinha,              "TabOperacoes", "FmPosto"},
        {"Text(12)",        "",             "Nr. Oper.:",               "N",          6,      MesmaLinha,              "TabOperacoes", "FmPosto"},
        {"Text(13)",        "",             "Oper. Hora:",              "N",          6,      Nenhuma,                 "TabOperacoes", "FmPosto"},
        {"Text(14)",        "",             "Tempo peça (min.):",       "N",          9,      MesmaLinha | Desabilitado, "TabOperacoes", "FmPosto"},
        {"Text(15)",        "",             "Valor Unitário:",          "V",          10,     MesmaLinha | Desabilitado, "TabOperacoes", "FmPosto"},
        {"CtrlMP",          "",             "Matéria Prima:",           Tipo::Lookup, 14,     Nenhuma,                 "TabMP",     "FmMP"},
        // The thickness last: Enter on it adds the line, Enter on the others moves on (a roll takes
        // its thickness in the length's place, the last field shown).
        {"Text(17)",        "",             "Largura:",                 "N",          6,      Nenhuma,                 "TabMP",     "FmMP"},
        {"Text(18)",        "",             "Comprimento",              "N",          6,      MesmaLinha,              "TabMP",     "FmMP"},
        {"Text(16)",        "",             "Espessura",                "N",          6,      MesmaLinha,              "TabMP",     "FmMP"},
        {"Text(19)",        "",             "Peso (KG)",                "N",          9,      Nenhuma | Desabilitado,  "TabMP",     "FmMP"},
        {"Text(20)",        "",             "Valor Unitário:",          "V",          10,     MesmaLinha | Desabilitado, "TabMP",   "FmMP"},
        // "Geral": the conditions and the notes.
        {"Text(5)",         "prazoentr",    "Prazo Entrega:",           "T",          30,     Nenhuma,                 "TabGeral",  "FmGeral"},
        {"Text(7)",         "formapgto",    "Forma Pagamento:",         "T",          30,     MesmaLinha,              "TabGeral",  "FmGeral"},
        {"Text(6)",         "IPI",          "IPI (não Incluso):",       "",           6,      Nenhuma,                 "TabGeral",  "FmGeral"},
        {"Text(8)",         "Icms",         "ICMS (Incluso):",          "",           6,      MesmaLinha,              "TabGeral",  "FmGeral"},
        {"Text(9)",         "Validade",     "Validade:",                "T",          20,     Nenhuma,                 "TabGeral",  "FmGeral"},
        {"OpDest(0)",       "",             "Dest.",                    Tipo::Opcao,  0,      MesmaLinha,              "TabGeral",  "FmGeral", 1},
        {"OpDest(1)",       "",             "Emit.",                    Tipo::Opcao,  0,      MesmaLinha,              "TabGeral",  "FmGeral", 0},
        {"Text(29)",        "Obs",          "Observações:",             "T",          0,      MultiLinha | Largo,      "TabGeral"},
        // The differentiated margins, set only by the new-sheet defaults (not shown).
        {"Text(37)",        "MarMP",        "Matéria Prima:",           "N",          8,      Nenhuma,                 "TabConversao", "FmMargensDif"},
        {"Text(38)",        "MarTrat",      "Serviço:",                 "N",          8,      MesmaLinha,              "TabConversao", "FmMargensDif"},
        {"Text(39)",        "MarAgre",      "Agregados:",               "N",          8,      MesmaLinha,              "TabConversao", "FmMargensDif"},
    };
    // The position of a page is used as a number elsewhere: F1 to F4 select indexes 0 to 3, the
    // constructor hides 2, 3 and 4, and a cleared sheet opens on 1, the materials. Moving or
    // inserting a page means changing those places too.
    d.abas = {
        {"TabOperacoes", "&Operações (F1)"}, {"TabMP", "&Matérias Primas (F2)"}, {"TabServico", "&Serviço (F3)"},
        {"TabAgregados", "A&gregados (F4)"}, {"TabConversao", "Conversão"}, {"TabGeral", "Geral"},
    };
    d.nomeAbas = QStringLiteral("Tabela");
    d.molduras = {
        {"FmDes", "Ficha Técnica"}, {"FmCli", "Cliente:", "", true}, {"FmMargem", "Custos e Preço"},
        {"FmPrecos", "Margens:  Preços Unit.:  Preços Venda.:", "", true},
        {"FmPosto", "", "TabOperacoes"}, {"FmMP", "", "TabMP"},
        {"FmGeral", "Condições Gerais", "TabGeral"}, {"FmMargensDif", "Margens Dif.", "TabConversao"},
    };
    d.comandos = {{"CmdDup", "&Duplicar"}, {"CmdLoc", "Locali&zar"}, {"CmdAtu", "Atualizar &Valores"},
                  {"CmdPrint", "Gerar &Projeto"}};
    d.interfaces = {"MnAdiOrc", {}, {0, "CadFicha", "NrOrc", 1, "", "NrOrc", ""}};
    // clang-format on
    d.linhas = {LinhasOperacoes(), LinhasMateriais()};
    return d;
}

// The order matters: the base builds the controls from the table, then the lists, entries and
// signal connections are made, then Carrega runs, and only at the end is a sheet opened, when
// everything that shows it is ready.
FrmOrcPlastico::FrmOrcPlastico(ContextoSistema& ctx, QWidget* parent) : FormularioFicha(ctx, Tabelas(), parent)
{
    setWindowTitle(QStringLiteral("Ficha Técnica"));
    Text(34)->setToolTip(QStringLiteral("Revisão do Desenho"));
    // The sheet keeps these three as text, not as codes, so their content need not match a listed
    // row. DesenhoDeixado, for one, puts in a made-up drawing name that no list holds.
    for (const char* n : {"CtrlDesenho", "CtrlCon", "CtrlCriado"})
        CtrlLookup(QString::fromLatin1(n))->CamposLivre = true;

    // The product kind the group decides, shown and never typed.
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Produto"), Moldura(QStringLiteral("FmDes")));
    tipo->setObjectName(QStringLiteral("FmTipoProduto"));
    auto* t = new QHBoxLayout(tipo);
    t->setContentsMargins(6, 0, 6, 0);
    m_saco = new QRadioButton(QStringLiteral("Saco"), tipo);
    m_saco->setObjectName(QStringLiteral("OptTipo_0"));
    m_bobina = new QRadioButton(QStringLiteral("Bobina"), tipo);
    m_bobina->setObjectName(QStringLiteral("OptTipo_1"));
    for (QRadioButton* o : {m_saco, m_bobina}) {
        o->setEnabled(false);
        t->addWidget(o);
    }
    // If the frame's layout were not a grid, the cast gives null and the box is left unplaced
    // instead of the form failing.
    if (auto* g = qobject_cast<QGridLayout*>(Moldura(QStringLiteral("FmDes"))->layout())) {
        // Without the drawing lookup its row is free on the left of the revision.
        int linha = -1, coluna = -1, linhas = 0, colunas = 0;
        if (QLabel* rev = RotuloDe(QStringLiteral("Text(34)")); rev && !Ligado("CadProAca"))
            g->getItemPosition(g->indexOf(rev), &linha, &coluna, &linhas, &colunas);
        // The span equals the column of the revision's label: a label in column 2 leaves columns 0
        // and 1 to the box. When linha is still -1, or the label is in column 0 and leaves no
        // room, the box gets a new last row across the whole grid.
        if (linha >= 0 && coluna > 0)
            g->addWidget(tipo, linha, 0, 1, coluna);
        else
            g->addWidget(tipo, g->rowCount(), 0, 1, g->columnCount());
    }

    // Opening, steps 2 to 4: the hidden pages, the drawing lookup, the print button's caption.
    for (int i : {2, 3, 4})
        Abas()->setTabVisible(i, false);
    // The lookup is hidden, not left out, because loading, saving and the check of the revision go
    // on using its text.
    CtrlLookup(QStringLiteral("CtrlDesenho"))->setVisible(Ligado("CadProAca"));
    if (QLabel* r = RotuloDe(QStringLiteral("CtrlDesenho")))
        r->setVisible(Ligado("CadProAca"));
    // Sets m_blocoPT and m_blocoMP, which AtualizaPosto and AtualizaMP use without a null check,
    // so it has to come before a sheet is shown.
    MontaListas();
    MontaEntradas();
    MontaVinculos();
    // The form's keys that belong to no page: the product's standard operations and the customer's
    // notes (the drawing file's key under the files).
    for (const auto& [nome, texto, moldura] : {std::tuple{"LblProdutoPadrao", "F10 Produto Padrão", "FmDes"},
                                               std::tuple{"LblObsCliente", "F12 para ver Observações do Cliente", "FmCli"}}) {
        auto* dica = new QLabel(QString::fromUtf8(texto), Moldura(QLatin1String(moldura)));
        dica->setObjectName(QLatin1String(nome));
        Espaco(QLatin1String(moldura))->addWidget(dica);
    }

    // Row i joins the markup LblMar(i), the unit price LblVen(i) and the price of the quantity
    // LblVen(i + 6). Row 2, for example, owns LblVen(2) and LblVen(8), and the three share one
    // colour. TotalGeral relies on the same offset of 6.
    for (int i = 0; i < 6; ++i) {
        QLabel* margem = Rotulo(QStringLiteral("LblMar(%1)").arg(i));
        margem->setToolTip(QStringLiteral("Duplo clique sobre a margem para modificar."));
        // QLabel has no double-click signal, so the event is caught in eventFilter, where
        // IndiceMargem finds which tier was hit.
        margem->installEventFilter(this);
        QPalette cores = margem->palette();
        cores.setColor(QPalette::WindowText, kCoresFaixa[i]);
        for (QLabel* l :
             {margem, Rotulo(QStringLiteral("LblVen(%1)").arg(i)), Rotulo(QStringLiteral("LblVen(%1)").arg(i + 6))})
            l->setPalette(cores);
    }
    PintaTotal(Rotulo(QStringLiteral("LblVlrFinal")), kCorTotal);
    for (const char* n : {"LblMargem", "LblComissao"})
        Rotulo(QString::fromLatin1(n))->installEventFilter(this);
    // Leaving these boxes is handled in eventFilter: quantity and price recalculate the total, the
    // revision is looked up among the other sheets.
    for (int i : {27, 28, 34})
        Text(i)->installEventFilter(this);

    connect(Botao(QStringLiteral("CmdDup")), &QPushButton::clicked, this, [this] { CmdDup_Click(); });
    connect(Botao(QStringLiteral("CmdLoc")), &QPushButton::clicked, this, [this] { CmdLoc_Click(); });
    connect(Botao(QStringLiteral("CmdPrint")), &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(Botao(QStringLiteral("CmdAtu")), &QPushButton::clicked, this, [this] { CmdAtu_Click(); });
    // The clicked signal answers the user alone. Loading a sheet sets the option with setChecked,
    // which does not emit it, so showing a stored choice does not reach Check_Click.
    for (QRadioButton* o : Opcoes(QString()))
        connect(o, &QRadioButton::clicked, this, [this] { Cadastro().Check_Click(); });
    for (const char* n : {"ChkPorcentual", "ChkMPCli", "ChkTratCli"})
        connect(Check(QString::fromLatin1(n)), &QCheckBox::clicked, this, [this] {
            // ChkMPCli acts inside SomaMP, ChkTratCli inside SomaTrat and ChkPorcentual inside
            // TotalGeral. The two sums come first because TotalGeral reads only the labels they
            // write.
            Cadastro().Check_Click();
            SomaMP();
            SomaTrat();
            TotalGeral();
        });
    for (int i : {27, 28, 37, 38, 39})
        connect(Text(i), &QLineEdit::textChanged, this, [this] {
            // Unlike textEdited, textChanged also fires for setText from code, so filling the
            // boxes while NaoFaz() holds, or during a running calculation, must be kept from
            // starting TotalGeral.
            if (!Cadastro().NaoFaz() && !m_calculando)
                TotalGeral();
        });
    CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
    connect(cliente, &CtrlText::Change, this, [this] {
        // Without these conditions a change of code made while a stored sheet is shown would
        // replace its commission, payment terms and tax by the customer's defaults. An empty code
        // has no customer to read and is passed over.
        if (Cadastro().Modo() != 0 && !Cadastro().NaoFaz()
            && !CtrlLookup(QStringLiteral("CtrlCli"))->Codigo().isEmpty())
            ClienteEscolhido();
    });
    connect(CtrlLookup(QStringLiteral("CtrlEmp")), &CtrlText::Change, this, [this] {
        // An empty company is let through here, unlike an empty customer: EmpresaEscolhida then
        // sets the tax to 0.
        if (Cadastro().Modo() != 0 && !Cadastro().NaoFaz())
            EmpresaEscolhida();
    });
    connect(CtrlLookup(QStringLiteral("CtrlCon")), &CtrlText::Change, this, [this] {
        if (!Cadastro().NaoFaz())
            Cadastro().Check_Click();
        // The phone belongs to the chosen contact's row and has no column in the sheet. It is
        // refreshed even while NaoFaz() holds, when only Check_Click is held back; a null phone
        // gives an empty box.
        const QVariant numero = CtrlLookup(QStringLiteral("CtrlCon"))->Campo(QStringLiteral("Numero"));
        Text(2)->setText(RuntimeVB::IsNull(numero) ? QString() : RuntimeVB::TextoDe(numero));
    });
    connect(CtrlLookup(QStringLiteral("CtrlDesenho")), &CtrlText::Change, this, [this] {
        if (!Cadastro().NaoFaz())
            Cadastro().Check_Click();
    });
    // The lookup tells a change of its code more than once: the kind (and hook 3) once per code.
    connect(CtrlLookup(QStringLiteral("CtrlProAca")), &CtrlText::Change, this, [this] {
        if (CtrlLookup(QStringLiteral("CtrlProAca"))->Codigo() != m_grupoAplicado)
            AplicaTipoProduto();
    });
    connect(CtrlLookup(QStringLiteral("CtrlProAca")), &CtrlText::AposFecharLocalizar, this, [this](bool& escolheu) {
        // The search window was closed without a choice, so the name, operations and layout stay
        // untouched.
        if (!escolheu)
            return;
        CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlProAca"));
        // Must be noted before the name is filled in, since afterwards the box is no longer empty.
        // It decides twice: whether to copy the group's description, and whether to take the user
        // to the name to complete it.
        const bool denomina = Text(4)->text().isEmpty();
        if (denomina)
            Text(4)->setText(grupo->Descricao());
        AddOperacoesPadrao(static_cast<qint32>(RetornaNumero(grupo->Codigo())));
        // Called without comparing m_grupoAplicado, so choosing the same group again applies its
        // layout and hook 3 once more.
        AplicaTipoProduto();
        if (denomina) {
            Text(4)->setFocus();
            // Puts the cursor after the copied description without selecting it, so the next key
            // adds to the text instead of replacing it.
            Text(4)->end(false);
        }
    });
    // Leaving the customer reloads its contacts and drawings; leaving the drawing completes it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        for (const char* n : {"CtrlCli", "CtrlDesenho"}) {
            CtrlText* l = CtrlLookup(QString::fromLatin1(n));
            // A lookup is made of several widgets, and moving between them is not leaving it. It
            // counts as left when the old focus was inside and the new one is outside or null, as
            // happens when another program's window takes the focus.
            if (!antes || !l->isAncestorOf(antes) || (agora && l->isAncestorOf(agora)))
                continue;
            if (l->objectName() == QLatin1String("CtrlCli")) {
                if (!l->Codigo().isEmpty())
                    AbreContatos();
                // Stands outside the check for a code, so the drawing list is reopened even when
                // the customer was emptied.
                AddDesenho();
            } else {
                DesenhoDeixado();
            }
        }
    });

    // Comes after the connections, so changes made while loading already meet the handlers and
    // their guards.
    Carrega();

    // Opening, step 7: the sheet with the largest number, whatever the user's company.
    const QVariant ultima = Banco().ConsultaValor(QStringLiteral("SELECT max(nrorc) FROM cadficha")).ValorOuLanca();
    // The maximum over an empty table is null; no code is set then and the form stays without a
    // sheet.
    if (!RuntimeVB::IsNull(ultima))
        Cadastro().setCodigo(QString::number(static_cast<qint64>(RetornaNumero(ultima))));
}

FrmOrcPlastico::~FrmOrcPlastico()
{
    // Closing moves the focus: the watcher must not run on a form half destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- Lists ---------------------------------------------------------------------------------------

void FrmOrcPlastico::MontaListas()
{
    // The lines follow the number on the label (a new sheet's lines are written before its
    // header), so the form reloads them itself; money at the sheet's decimals.
    m_blocoPT = BlocoDe(QStringLiteral("DBGrid1"));
    m_blocoMP = BlocoDe(QStringLiteral("DBGrid2"));
    // A pointer to the count of decimals or a plain number alike, it comes from the same setting
    // the cost labels use, so lines and totals show money alike.
    for (BlocoLinhas* b : {m_blocoPT, m_blocoMP})
        b->Modelo()->Casas = Contexto().CasasDecimais;
}

// The alias serves twice: as the result column to show and, when digitada is true, as the field
// that receives the typed value. For a computed column the field stays empty. The heading is read
// as UTF-8 because it may carry accents, while the alias is plain Latin-1.
cadastro::ColunaLinhas FrmOrcPlastico::ColunaNumero(const char* alias, const char* legenda, int twips, bool digitada)
{
    return {.alias = QLatin1String(alias), .legenda = QString::fromUtf8(legenda),
            .campo = digitada ? QLatin1String(alias) : QString(), .formato = cadastro::FormatoLinha::Numero,
            .largura = PixelsDeTwips(twips)};
}

void FrmOrcPlastico::AlargaColunas(BlocoLinhas* bloco)
{
    // The designed width, widened to the heading and to the values shown: a thickness of "0,05" in
    // a column drawn for one digit is not cut to "0,...". The longest text is measured, not every
    // cell laid out as the grid draws it (that took longer than reading the sheet).
    QTableView* grade = bloco->Grade();
    const ModeloBlocoLinhas* m = bloco->Modelo();
    const QFontMetrics metricas(grade->font());
    // Room on both sides of the text: the style's focus margin plus one pixel, doubled, and 4
    // pixels more. A style margin of 2 gives 2 * (2 + 1) + 4 = 10 pixels.
    const int margens = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1) + 4;
    const std::vector<cadastro::ColunaLinhas>& colunas = bloco->Definicao().colunas;
    // The index c serves the definition, the model and the grid alike, so the three must keep the
    // same column order, hidden columns included.
    for (int c = 0; c < int(colunas.size()); ++c) {
        if (colunas[size_t(c)].oculta)
            continue;
        // The longest text of the column stands for its widest (digits are of one width).
        QString maior;
        for (int l = 0; l < m->rowCount(); ++l)
            if (const QString t = m->data(m->index(l, c)).toString(); t.size() > maior.size())
                maior = t;
        // The widest of three wins, so a column never gets narrower than designed. With no rows
        // the longest text is empty and counts only as its margins, which leaves the choice to the
        // design and the heading.
        grade->setColumnWidth(c, std::max({colunas[size_t(c)].largura, grade->horizontalHeader()->sectionSizeHint(c),
                                           metricas.horizontalAdvance(maior) + margens}));
    }
}

// Rereads the operation lines of the sheet on the label, then their cost. It renews LblVlrOper but
// not the total, so the caller follows it with TotalGeral when the prices must show the change.
void FrmOrcPlastico::AtualizaPosto()
{
    // The current row is kept while the same sheet is read again.
    m_blocoPT->Recarrega(NrFicha(), RetornaNumero(m_blocoPT->Mestre()) == NrFicha());
    SomaPT();
}

// The counterpart of AtualizaPosto for the materials: it renews the list and LblVlrMP, and leaves
// the total to TotalGeral.
void FrmOrcPlastico::AtualizaMP()
{
    m_blocoMP->Recarrega(NrFicha(), RetornaNumero(m_blocoMP->Mestre()) == NrFicha());
    SomaMP();
}

// ---- The costing panel ---------------------------------------------------------------------------

double FrmOrcPlastico::Soma(const char* tipo, const char* campo) const
{
    // A column name can't be a bound value, so campo is put into the SQL text itself; pass only
    // fixed names from the code, as the callers do with par6 and par7. The line type and the sheet
    // number are bound. A sheet without lines of that type gives 0, not null.
    return RetornaNumero(Banco()
                             .ConsultaValor(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM caditemorc"
                                                           " WHERE tipo = ? AND nrorc = ?")
                                                .arg(QLatin1String(campo)),
                                            {QString::fromLatin1(tipo), NrFicha()})
                             .ValorOuLanca());
}

QString FrmOrcPlastico::FormataCasas(double valor) const
{
    return ValorDecimal::De(valor).Formata(Contexto().CasasDecimais);
}

// The cost labels are the only store of the partial costs; no field stands behind them. What is
// read back therefore has the decimals shown, not those of the original sum.
double FrmOrcPlastico::ValorRotulo(const char* nome) const
{
    return RetornaNumero(Rotulo(QString::fromLatin1(nome))->text());
}

// Operations are priced per weight: the sum of par7 over the PT lines times the sum of par6 over
// the MP lines. Operations of 0.50 and 0.30 with materials of 2.5 give 0.80 * 2.5 = 2.00. A sheet
// with operations and no material thus costs 0 here. After a database error the label keeps its
// former value.
void FrmOrcPlastico::SomaPT()
{
    try {
        const bool temOperacoes = Banco().RecordCount(QStringLiteral("caditemorc"),
                                                      QStringLiteral("tipo = 'PT' AND nrorc = ")
                                                          + Banco().LiteralInteiro(NrFicha()))
            > 0;
        // The operations' values times the material weight of a piece.
        const ValorDecimal valor = temOperacoes
            ? ValorDecimal::De(Soma("PT", "par7")) * ValorDecimal::De(Soma("MP", "par6"))
            : ValorDecimal();
        Rotulo(QStringLiteral("LblVlrOper"))->setText(valor.Formata(Contexto().CasasDecimais));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SomaPT"), &Banco());
    }
}

// The material cost is raised by the yield percentages of the workstations on the operation lines,
// so it depends on both kinds of line. Materials of 200.00 with yields of 3 and 2 give 200.00 *
// 1.05 = 210.00. When the customer supplies the material the cost is 0 and neither sum is read.
void FrmOrcPlastico::SomaMP()
{
    try {
        ValorDecimal valor;
        if (!Check(QStringLiteral("ChkMPCli"))->isChecked()) {
            // The workstations' machine yield, each operation line counted.
            const double rendimento = RetornaNumero(
                Banco()
                    .ConsultaValor(QStringLiteral("SELECT coalesce(sum(p.rendmaq), 0) FROM caditemorc i JOIN cadposto p"
                                                  " ON p.codigo = i.par1 WHERE i.tipo = 'PT' AND i.nrorc = ?"),
                                   {NrFicha()})
                    .ValorOuLanca());
            valor = ValorDecimal::De(Soma("MP", "par7"))
                * (ValorDecimal(1) + ValorDecimal::De(rendimento) / ValorDecimal(100));
        }
        Rotulo(QStringLiteral("LblVlrMP"))->setText(valor.Formata(Contexto().CasasDecimais));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SomaMP"), &Banco());
    }
}

void FrmOrcPlastico::SomaTrat()
{
    try {
        // The mark only puts the cost at 0; the service lines stay stored, so clearing it brings
        // their sum back.
        const double v = Check(QStringLiteral("ChkTratCli"))->isChecked() ? 0 : Soma("TT", "par7");
        Rotulo(QStringLiteral("LblVlrTrat"))->setText(FormataCasas(v));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SomaTrat"), &Banco());
    }
}

void FrmOrcPlastico::SomaAgre()
{
    try {
        // Three decimals here whatever CasasDecimais holds, so this part enters the total with its
        // own precision.
        Rotulo(QStringLiteral("LblVlrAgre"))
            ->setText(RuntimeVB::Format(Soma("AG", "par7"), QStringLiteral("#,###0.000")));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.SomaAgre"), &Banco());
    }
}

// Cost times quantity times index, then the commission, then the 3%, each applied to the result so
// far. Cost 10, quantity 1 and index 1.5 give 15; a commission of 5 makes it 15.75 and the 3%
// makes it 16.2225. A commission of zero or less changes nothing. Rounding happens only once, in
// the format at the end.
QString FrmOrcPlastico::CalcMargemVendaPlastico(double Custo, double Indice, const QString& Formato, bool TresPorcento,
                                                double Comissao, double Quantidade)
{
    ValorDecimal v = ValorDecimal::De(Custo) * ValorDecimal::De(Quantidade) * ValorDecimal::De(Indice);
    if (Comissao > 0)
        v = v * (ValorDecimal::De(Comissao) / ValorDecimal(100) + ValorDecimal(1));
    if (TresPorcento)
        v = v * ValorDecimal::De(1.03);
    return RuntimeVB::Format(v.ParaDouble(), Formato);
}

// Works in one direction: cost labels to total, total to tier prices, negotiated price to margin,
// final value, colour and price per kilo. It reads the costs from the labels and not from the
// lines, so a changed line shows only after the matching Soma method has run.
void FrmOrcPlastico::TotalGeral()
{
    if (m_calculando)
        return;
    m_calculando = true;
    try {
        const bool tres = Check(QStringLiteral("ChkPorcentual"))->isChecked();
        // Adds the rounded parts, so the total agrees with the figures on screen. At two decimals,
        // parts of 1.234 and 2.344 show as 1.23 and 2.34 and add up to 3.57, where the full values
        // would round to 3.58.
        const ValorDecimal total = ValorDecimal::De(ValorRotulo("LblVlrMP"))
            + ValorDecimal::De(ValorRotulo("LblVlrOper")) + ValorDecimal::De(ValorRotulo("LblVlrTrat"))
            + ValorDecimal::De(ValorRotulo("LblVlrAgre"));
        const double T = total.ParaDouble();
        Rotulo(QStringLiteral("LblTot"))->setText(total.Formata(Contexto().CasasDecimais));
        const QString quant = Text(27)->text();
        // The boxes read as the number boxes read them ("1.5" is no number, never 15).
        const std::optional<double> nq = TextoDigitado::Numero(quant);
        // Only whole pieces count: 2.9 becomes 2. An empty or unreadable box stands for 1 piece,
        // while a typed 0 stays 0 and makes the quantity prices 0.
        const double q = nq ? std::trunc(*nq) : 1;
        for (int n = 1; n <= 6; ++n) {
            // The indexes come from the parameters ind01 to ind06. A missing one reads as 0, which
            // gives tier prices of 0 and a markup of -100.0%.
            const double k = RetornaNumero(
                LeParametroTez(Contexto(), QStringLiteral("ind0%1").arg(n), QStringLiteral("0")));
            Rotulo(QStringLiteral("LblVen(%1)").arg(n - 1))
                ->setText(CalcMargemVendaPlastico(T, k, QStringLiteral("#,####0.0000"), tres, 0, 1));
            // The quantity is multiplied in before rounding, so this price can differ from the
            // unit price shown times the quantity: a unit price of 0.123456 shows as 0.1235, yet
            // 1000 pieces cost 123.46 and not 123.50.
            Rotulo(QStringLiteral("LblVen(%1)").arg(n + 5))
                ->setText(CalcMargemVendaPlastico(T, k, QStringLiteral("#,##0.00"), tres, 0, q));
            // The index holds the whole factor and the label only what it adds: 1.35 shows as
            // 35.0%.
            Rotulo(QStringLiteral("LblMar(%1)").arg(n - 1))
                ->setText(RuntimeVB::Format(((ValorDecimal::De(k) - ValorDecimal(1)) * ValorDecimal(100)).ParaDouble(),
                                            QStringLiteral("0.0"))
                          + QLatin1Char('%'));
        }

        // The negotiated-value step.
        const QString neg = Text(28)->text();
        const std::optional<double> nvn = TextoDigitado::Numero(neg);
        const bool numerico = nvn.has_value();
        const double vn = nvn.value_or(0);
        QLabel* comissao = Rotulo(QStringLiteral("LblComissao"));
        QLabel* margem = Rotulo(QStringLiteral("LblMargem"));
        if (numerico) {
            // An unreadable commission is turned into 0 on the label as well, so the margin worked
            // out below matches what the user sees.
            if (!NumeroDe(comissao->text()))
                comissao->setText(QStringLiteral("0"));
            // With a total of 0 there is nothing to divide by, and the margin label keeps its
            // text. Otherwise a total of 100, a price of 130 and a commission of 5 give 30 - 5 =
            // 25.00.
            if (T != 0) {
                // The achieved margin is the markup less the commission, so a value made from margin
                // and commission gives that margin back.
                const ValorDecimal p = (ValorDecimal::De(vn) / total - ValorDecimal(1)) * ValorDecimal(100)
                    - ValorDecimal::De(NumeroDe(comissao->text()).value_or(0));
                margem->setText(RuntimeVB::Format(p.Arredonda(2).ParaDouble(), QStringLiteral("0.00")));
            }
        }
        // Without a readable negotiated price vn is 0, so the final value shows 0,00.
        const double F = (ValorDecimal::De(q) * ValorDecimal::De(vn)).ParaDouble();
        QLabel* final = Rotulo(QStringLiteral("LblVlrFinal"));
        final->setText(RuntimeVB::Format(F, QStringLiteral("#,##0.00")));
        // The colour of the highest tier the total reaches; below them all, the total's own.
        QColor cor = kCorTotal;
        // Labels 6 to 11 hold the quantity prices written earlier in this run, which is why the
        // colour comes after them. The loop goes on after a match and the last one wins: with
        // tiers at 120, 135 and 150 a value of 140 ends with the second colour. This gives the
        // highest tier as long as the indexes rise from ind01 to ind06.
        for (int i = 6; i <= 11; ++i) {
            const std::optional<double> faixa = NumeroDe(Rotulo(QStringLiteral("LblVen(%1)").arg(i))->text());
            if (faixa && *faixa <= F)
                cor = kCoresFaixa[i - 6];
        }
        PintaTotal(final, cor);
        const double W = Soma("MP", "par6");
        // The unit price over the material weight of a piece: 13.00 for 2.5 gives 5.20. No weight
        // or no readable price gives 0 instead of a division by zero.
        Rotulo(QStringLiteral("LblVlrKgMP"))
            ->setText(
                FormataCasas(W == 0 || !numerico ? 0 : (ValorDecimal::De(vn) / ValorDecimal::De(W)).ParaDouble()));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.TotalGeral"), &Banco());
    }
    // Reached after the catch too, since errors are handled there. A return placed inside the try
    // would leave the flag up, and later calls would end at the first check.
    m_calculando = false;
}

// The reverse of the margin step in TotalGeral: margin and commission are added together on top of
// the total, so 100 with 25 and 5 gives 130. The price is rounded to the sheet's decimals, so the
// margin read back can move a little: 0.37 with 25 and 5 gives 0.481, stored at two decimals as
// 0.48, from which TotalGeral finds 24.73.
void FrmOrcPlastico::AplicaMargemComissao()
{
    const auto numero = [this](const char* n) {
        return NumeroDe(Rotulo(QString::fromLatin1(n))->text()).value_or(0.0);
    };
    const ValorDecimal T = ValorDecimal::De(numero("LblTot"));
    const ValorDecimal m = ValorDecimal::De(numero("LblMargem"));
    const ValorDecimal c = ValorDecimal::De(numero("LblComissao"));
    const ValorDecimal v = (T * (ValorDecimal(1) + (m + c) / ValorDecimal(100))).Arredonda(Contexto().CasasDecimais);
    // The three labels are read before this line because changing the box can start TotalGeral
    // through textChanged, and that rewrites the margin label.
    Text(28)->setText(v.Formata(Contexto().CasasDecimais));
    Cadastro().Check_Click();
    // Needed although the box has its own handler: when the new price equals the old text, no
    // textChanged comes and the labels would not be refreshed.
    TotalGeral();
}

// Turns a wanted margin into a negotiated price, in one of two ways chosen by the parameter
// TipoMargem. In both, the price goes into Text(28) and TotalGeral then shows the margin that this
// price really gives.
void FrmOrcPlastico::LblMargem_DblClick()
{
    ContextoSistema& ctx = Contexto();
    try {
        const std::optional<QString> r = ctx.dialogos->InputBox(QStringLiteral("Informe a margem que deseja Aplicar."),
                                                                ctx.TituloPrograma,
                                                                Rotulo(QStringLiteral("LblMargem"))->text());
        // Cancelling and typing something that is no number end the same way, with nothing
        // changed.
        const std::optional<double> digitada = r ? TextoDigitado::Numero(*r) : std::nullopt;
        if (!digitada)
            return;
        const double margem = *digitada;
        // With type 1 the price is made by CalculaVlrVenda, which receives material, service and
        // aggregates apart, each with its own margin box, besides the tax and the commission. The
        // costs come from the labels, so these must be up to date. Unreadable boxes count as 0.
        if (RetornaNumero(LeParametroTez(ctx, QStringLiteral("TipoMargem"), QStringLiteral("0"))) == 1) {
            const auto numero = [](const QString& t) { return TextoDigitado::Numero(t).value_or(0.0); };
            ModuloProjeto::EntradaVlrVenda e;
            e.TipoMargem = 1;
            e.Custo = ValorRotulo("LblTot");
            e.ICMS = numero(Text(8)->text());
            e.Margem = margem;
            e.TresPorcento = Check(QStringLiteral("ChkPorcentual"))->isChecked();
            e.CustoMP = ValorRotulo("LblVlrMP");
            e.CustoTrat = ValorRotulo("LblVlrTrat");
            e.CustoAgre = ValorRotulo("LblVlrAgre");
            e.MargemMP = numero(Text(37)->text());
            e.MargemTrat = numero(Text(38)->text());
            e.MargemAgre = numero(Text(39)->text());
            e.Comissao = numero(Rotulo(QStringLiteral("LblComissao"))->text());
            const QString preco = ModuloProjeto::CalculaVlrVenda(Contexto(), e);
            QString valor = preco;
            // The price arrives as text and may carry the currency sign, which would make the
            // number test below fail.
            valor.remove(QStringLiteral("R$"));
            valor = valor.trimmed();
            // Anything still not numeric becomes an error 13 that the catch below handles, before
            // the price box has been touched.
            if (!RuntimeVB::IsNumeric(valor))
                throw ErroSistema(13, QStringLiteral("Tipos incompatíveis: ") + preco,
                                  QStringLiteral("FrmOrcPlastico.LblMargem_DblClick"));
            Text(28)->setText(
                ValorDecimal::De(RetornaNumero(valor)).Arredonda(ctx.CasasDecimais).Formata(ctx.CasasDecimais));
            Cadastro().Check_Click();
            TotalGeral();
            return;
        }
        // AplicaMargemComissao takes its margin from this label, so the typed value must be there
        // first.
        Rotulo(QStringLiteral("LblMargem"))->setText(RuntimeVB::Format(margem, QStringLiteral("0.00")));
        AplicaMargemComissao();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.LblMargem_DblClick"), &Banco());
    }
}

// The commission counterpart of the margin prompt: the margin on the label is kept and the price
// moves. With a total of 100 and a margin of 25, raising the commission from 5 to 8 takes the
// price from 130 to 133.
void FrmOrcPlastico::LblComissao_Click()
{
    ContextoSistema& ctx = Contexto();
    try {
        const std::optional<QString> r = ctx.dialogos->InputBox(
            QStringLiteral("Informe a Comissão que deseja Aplicar."), ctx.TituloPrograma,
            Rotulo(QStringLiteral("LblComissao"))->text());
        const std::optional<double> comissao = r ? TextoDigitado::Numero(*r) : std::nullopt;
        if (!comissao)
            return;
        Rotulo(QStringLiteral("LblComissao"))->setText(RuntimeVB::Format(*comissao, QStringLiteral("0.000")));
        AplicaMargemComissao();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.LblComissao_Click"), &Banco());
    }
}

// ---- Loading and the lookups ---------------------------------------------------------------------

void FrmOrcPlastico::Form_Load()
{
    AbreLookups();
    AplicaModoTempo();
    // Gives the cost labels text that reads as a number, since TotalGeral may read them before a
    // sheet has filled them.
    for (const char* n : {"LblVlrOper", "LblVlrMP", "LblVlrTrat", "LblVlrAgre", "LblTot"})
        Rotulo(QString::fromLatin1(n))->setText(QStringLiteral("0,00"));
    Rotulo(QStringLiteral("LblNr"))->setText(QStringLiteral("000001"));
    Rotulo(QStringLiteral("LblData"))->setText(Contexto().relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    try {
        DBFunc& db = Banco();
        // This check and the next only inform the user; the form opens even with no material or
        // workstation registered.
        if (db.RecordCount(QStringLiteral("cadpro"), QStringLiteral("tipoproduto = 1")) == 0)
            Informa(QStringLiteral("Cadastre Matéria Prima antes de Adicionar Orçamentos."));
        if (db.RecordCount(QStringLiteral("cadposto")) == 0)
            Informa(QStringLiteral("Cadastre Postos de Trabalhos antes de Adicionar Orçamentos."));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.Form_Load"), &Banco());
    }
}

// Each list gets its columns before it is opened. One try covers them all, so an error in one
// query leaves the lists after it unopened.
void FrmOrcPlastico::AbreLookups()
{
    DBFunc& db = Banco();
    try {
        for (const char* n : {"CtrlCriado", "CtrlResp"}) {
            CtrlText* c = CtrlLookup(QString::fromLatin1(n));
            c->DefineColunas({ClsColuna(QStringLiteral("codigo"), QStringLiteral("Código")),
                              ClsColuna(QStringLiteral("descricao"), QStringLiteral("Nome"), 3000)});
            c->Abre(QStringLiteral("Select codigo, descricao From CadFunTez Order By descricao"), &db,
                    QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("descricao"));
        }
        const QString nome = RetornaCampoNomeCliente(Contexto());
        CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
        cli->DefineColunas({ClsColuna(QStringLiteral("codicli"), QStringLiteral("Código")),
                            ClsColuna(nome, QStringLiteral("Cliente"), 4000)});
        // One arg() call replaces both %1 marks, so the list is sorted by the same name column it
        // shows, whichever one RetornaCampoNomeCliente picks.
        cli->Abre(QStringLiteral("Select codicli, %1 From CadCli Where iscliente <> 0 Order By %1").arg(nome), &db,
                  QStringLiteral("codicli"), nome, nome);
        CtrlText* emp = CtrlLookup(QStringLiteral("CtrlEmp"));
        emp->DefineColunas({ClsColuna(QStringLiteral("codigo"), QStringLiteral("Código")),
                            ClsColuna(QStringLiteral("empfan"), QStringLiteral("Empresa"), 3000)});
        emp->Abre(QStringLiteral("Select codigo, empfan From CadEmp Order By empfan"), &db, QStringLiteral("codigo"),
                  QStringLiteral("empfan"), QStringLiteral("empfan"));
        AbreLookupsLinhas();
        CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlProAca"));
        // The hidden columns still travel with the chosen row: AplicaTipoProduto reads bobina from
        // it to tell a roll from a bag, so the query must keep returning it. When no group of type
        // 5 has a hierarchy, the query lists the leaf groups of every branch instead of none.
        grupo->DefineColunas({{QStringLiteral("id_gru"), {}, 0, false},
                              {QStringLiteral("pai"), {}, 0, false},
                              {QStringLiteral("hierarquia"), {}, 0, false},
                              {QStringLiteral("bobina"), {}, 0, false},
                              {QStringLiteral("ds_completa"), QStringLiteral("Descrição"), 7200}});
        // Leaf groups below the branch of the group of type 5; bobina: in the branch of type 100.
        grupo->Abre(
            QStringLiteral(
                "Select g.ID_Gru, g.Pai, g.Hierarquia, g.ds_completa, Case When g.Tipo = 100 Or Exists (Select 1 From"
                " CadGruH b Where b.Tipo = 100 And b.Hierarquia Is Not Null And starts_with(g.Hierarquia::text,"
                " b.Hierarquia::text)) Then 1 Else 0 End As bobina From CadGruH g Where Not Exists (Select 1 From"
                " CadGruH f Where f.Pai = g.ID_Gru) And (Not Exists (Select 1 From CadGruH r Where r.Tipo = 5 And"
                " r.Hierarquia Is Not Null) Or Exists (Select 1 From CadGruH r Where r.Tipo = 5 And r.Hierarquia Is"
                " Not Null And starts_with(g.Hierarquia::text, r.Hierarquia::text))) Order By g.Pai, g.ds_completa"),
            &db, QStringLiteral("ID_Gru"), QStringLiteral("ds_completa"), QStringLiteral("ds_completa"),
            QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"),
            QStringLiteral("Select ID_Gru, Pai, Hierarquia, Descricao From CadGruH"));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.Form_Load"), &db);
    }
}

// Offers only the drawings of the customer now in CtrlCli, so it has to run again whenever that
// customer changes. In Cadastro_BuscaCampos it comes before the stored drawing text is put in.
void FrmOrcPlastico::AddDesenho()
{
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    desenho->DefineColunas({ClsColuna(QStringLiteral("codigo"), QString(), 0, false),
                            ClsColuna(QStringLiteral("Ref"), QStringLiteral("Desenho")),
                            ClsColuna(QStringLiteral("Revisao"), QStringLiteral("Revisão"), 800),
                            ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4500)});
    // The list takes a finished SQL text without bound values, so the customer goes in as an
    // integer literal, after the cast has reduced it to a number.
    desenho->Abre(QStringLiteral("select codigo, ref, revisao, descricao from cadpro where cliente = ")
                      + Banco().LiteralInteiro(cliente) + QStringLiteral(" and tipoproduto in (3, 11) order by ref"),
                  &Banco(), QStringLiteral("codigo"), QStringLiteral("ref"), QStringLiteral("ref"));
}

void FrmOrcPlastico::AbreContatos()
{
    const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    // A change of customer clears the chosen contact.
    if (AbreListaContatos(cliente, m_clienteContatos) && m_clienteContatos >= 0) {
        CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
        // With its signals blocked the contact can't run its Change handler, so Check_Click is not
        // called; the phone, which that handler would empty, is cleared by hand below.
        const QSignalBlocker bloqueio(contato);
        contato->Clear();
        Text(2)->clear();
    }
    // Stored last, because the call above still needs the previous customer. A negative value
    // means no contact list has been opened yet, and the contact is left alone then.
    m_clienteContatos = cliente;
}

// ---- Reactions -----------------------------------------------------------------------------------

void FrmOrcPlastico::ClienteEscolhido()
{
    DBFunc& db = Banco();
    try {
        const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
        // The left join keeps a customer without a salesperson in the result, with a null
        // commission. A code with no customer returns no row, and the fields stay as they are.
        const QVector<QVector<QVariant>> c = db.ConsultaLinhas(
            QStringLiteral("SELECT v.comissao, c.formapgto, c.idempresa FROM cadcli c LEFT JOIN cadven v"
                           " ON v.codigo = c.vendedor WHERE c.codicli = ?"),
            {cliente});
        if (c.isEmpty())
            return;
        Rotulo(QStringLiteral("LblComissao"))->setText(RuntimeVB::CStr(RetornaNumero(c[0].value(0))));
        Text(7)->setText(RuntimeVB::TextoDe(c[0].value(1)));
        // When the customer supplies the material, the ICMS already in the box is kept.
        if (!Check(QStringLiteral("ChkMPCli"))->isChecked()) {
            QString icms = ModuloProjeto::PegaICMS(
                Contexto(), cliente, NrFicha(), false,
                static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo())), 0);
            // PegaICMS answers with text; when it is no number, the value kept in the user's
            // registry is used, or 0 when there is none.
            if (!RuntimeVB::IsNumeric(icms))
                icms = Registro("ICMS", QStringLiteral("0"));
            Text(8)->setText(icms);
        }
        // Changing the company here can start its own Change handler, and EmpresaEscolhida then
        // sets the IPI again.
        if (!RuntimeVB::IsNull(c[0].value(2)))
            CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(RuntimeVB::TextoDe(c[0].value(2)));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.CtrlCli_Change"), &db);
    }
}

void FrmOrcPlastico::EmpresaEscolhida()
{
    // The code is compared as text after trimming: company 1 gets 15, any other code, an empty one
    // included, gets 0.
    Text(6)->setText(CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo().trimmed() == QLatin1String("1")
                         ? QStringLiteral("15")
                         : QStringLiteral("0"));
}

void FrmOrcPlastico::DesenhoDeixado()
{
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    try {
        // A drawing chosen from the list brings its revision and description, which replace what
        // was typed. A free text without a code brings nothing.
        if (!desenho->Codigo().isEmpty()) {
            const QVector<QVector<QVariant>> p = Banco().ConsultaLinhas(
                QStringLiteral("SELECT revisao, descricao FROM cadpro WHERE codigo = ?"), {desenho->Codigo()});
            if (!p.isEmpty()) {
                Text(34)->setText(RuntimeVB::TextoDe(p[0].value(0)));
                Text(4)->setText(RuntimeVB::TextoDe(p[0].value(1)));
            }
        }
        // A sheet left without a drawing gets one named after its number, padded to seven digits:
        // sheet 123 becomes TEZ-0000123, and a longer number is not cut. The blocked signals keep
        // this filling from calling Check_Click.
        if (desenho->Descricao().trimmed().isEmpty()) {
            const QSignalBlocker bloqueio(desenho);
            desenho->setDescricao(QStringLiteral("TEZ-")
                                  + QString::number(NrFicha()).rightJustified(7, QLatin1Char('0')));
        }
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.CtrlDesenho_LostFocus"), &Banco());
    }
}

void FrmOrcPlastico::RevisaoDeixada()
{
    try {
        const QVector<QVector<QVariant>> r = Banco().ConsultaLinhas(
            QStringLiteral("SELECT nrorc FROM cadficha WHERE desenho = ? AND revisao = ? ORDER BY nrorc LIMIT 1"),
            {CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(), Text(34)->text()});
        // Only a notice; it does not stop the sheet from being saved. A sheet already stored finds
        // itself here, so a match on its own number is passed over.
        if (!r.isEmpty() && static_cast<qint32>(RetornaNumero(r[0].value(0))) != NrFicha())
            Informa(QStringLiteral("Já Existe um Orçamento com este mesmo desenho e revisão. Orçamento Nr.: ")
                    + RuntimeVB::TextoDe(r[0].value(0)));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.Text_LostFocus"), &Banco());
    }
}

bool FrmOrcPlastico::Bobina() const
{
    return m_bobina->isChecked();
}

void FrmOrcPlastico::AplicaTipoProduto()
{
    CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlProAca"));
    // Stored before the test for an empty code. Clearing the lookup is thus remembered, and
    // choosing the same group afterwards counts as a change and is applied again.
    m_grupoAplicado = grupo->Codigo();
    if (grupo->Codigo().isEmpty())
        return;
    // The layout is set before the hook runs, so hook 3 meets the form in its new kind. With no
    // group chosen the method has ended above and the former layout stays.
    AplicaLayoutMP(RetornaNumero(grupo->Campo(QStringLiteral("bobina"))) != 0);
    ExecutaHook(3);
}

// ---- Record events -------------------------------------------------------------------------------

void FrmOrcPlastico::Cadastro_Limpar()
{
    {
        // The inner braces end the signal block right after the clearing, so the drawing reacts
        // normally from then on.
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        const QSignalBlocker bloqueio(desenho);
        desenho->Clear();
    }
    // Index 1 is the materials page.
    Abas()->setCurrentIndex(1);
    Rotulo(QStringLiteral("LblData"))->setText(Contexto().relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // The sale values too: a new sheet shows none of the previous sheet's.
    for (const char* n : {"LblVlrOper", "LblVlrMP", "LblVlrTrat", "LblVlrAgre", "LblTot", "LblVlrFinal", "LblVlrKgMP"})
        Rotulo(QString::fromLatin1(n))->setText(QStringLiteral("0,00"));
    PintaTotal(Rotulo(QStringLiteral("LblVlrFinal")), kCorTotal);
    for (int i = 0; i < 12; ++i)
        Rotulo(QStringLiteral("LblVen(%1)").arg(i))->setText(QStringLiteral("R$   0,00"));
    Check(QStringLiteral("ChkMPCli"))->setChecked(false);
    Check(QStringLiteral("ChkTratCli"))->setChecked(false);
    // A starting value from the parameters; Cadastro_Novo puts the user's stored commission over
    // it.
    Rotulo(QStringLiteral("LblComissao"))
        ->setText(RuntimeVB::Format(
            RetornaNumero(LeParametroTez(Contexto(), QStringLiteral("OrcComissao"), QStringLiteral("0"))),
            QStringLiteral("0.0")));
    Text(2)->clear();
    // These read by the number still on LblNr, which this method does not change. Cadastro_Novo
    // writes the new number and reads the lists again.
    AtualizaPosto();
    AtualizaMP();
    AtualizaArq();
}

void FrmOrcPlastico::Cadastro_Edit(bool& Enabled)
{
    for (const char* n : {"CmdDup", "CmdLoc", "CmdPrint", "CmdAtu"})
        Botao(QString::fromLatin1(n))->setEnabled(Enabled);
    if (Enabled)
        Botao(QStringLiteral("CmdAdicionar"))->setFocus();
}

void FrmOrcPlastico::Cadastro_Novo()
{
    ContextoSistema& ctx = Contexto();
    // The number must reach the label before the lists are read; otherwise they would show and sum
    // the lines of the sheet seen before.
    Rotulo(QStringLiteral("LblNr"))->setText(NumeroFicha(ModuloProjeto::PegaNovoCodFicha(Contexto())));
    Rotulo(QStringLiteral("LblData"))->setText(Banco().Data().toString(QStringLiteral("dd/MM/yyyy")));
    AtualizaPosto();
    AtualizaMP();
    CtrlLookup(QStringLiteral("CtrlCli"))->setFocus();
    // General defaults first: the header of a project's root sheet, when there is one, is written
    // over them further down.
    PreencheCondicoesPadrao();
    Rotulo(QStringLiteral("LblComissao"))->setText(Registro("Comissao", QStringLiteral("0")));
    CtrlLookup(QStringLiteral("CtrlCon"))->setDescricao(Registro("UltContato"));
    CtrlLookup(QStringLiteral("CtrlCriado"))->setDescricao(Registro("UltCriadoPor", ctx.NomeUsuario));
    // The header of the selected project root's sheet, while the project window asks for new sheets.
    if (ProjetosFicha* p = JanelaProjetos(ctx)) {
        try {
            // 0 stands for no root sheet, either because the project window is not asking for new
            // sheets or because none is selected; the defaults then remain.
            const qint32 item = p->NovaFicha() ? p->ItemRaizSelecionado() : 0;
            if (item > 0) {
                const QVector<QVector<QVariant>> f = Banco().ConsultaLinhas(
                    QStringLiteral("SELECT f.data, f.cliente, f.contato, f.prazoentr, f.ipi, f.frete, f.formapgto,"
                                   " f.icms, f.validade, f.vendedor, f.empresa FROM cadprojetoorc o"
                                   " JOIN cadficha f ON f.nrorc = o.nrorc WHERE o.id_proorc = ?"),
                    {item});
                if (!f.isEmpty()) {
                    const auto& v = f[0];
                    Rotulo(QStringLiteral("LblData"))
                        ->setText(RuntimeVB::Format(v.value(0), QStringLiteral("dd/mm/yyyy")));
                    // The customer goes in before the conditions because its Change handler can
                    // fill the payment terms and ICMS with the customer's defaults. The root
                    // sheet's own values, set below, then replace them.
                    CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(RuntimeVB::TextoDe(v.value(1)));
                    CtrlLookup(QStringLiteral("CtrlCon"))->setDescricao(RuntimeVB::TextoDe(v.value(2)));
                    Text(5)->setText(RuntimeVB::TextoDe(v.value(3)));
                    Text(6)->setText(RuntimeVB::TextoDe(v.value(4)));
                    // The first option stands for a freight value other than zero, the second for
                    // zero, the same pairing used when loading and saving.
                    Opcoes(QString()).at(RetornaNumero(v.value(5)) != 0 ? 0 : 1)->setChecked(true);
                    Text(7)->setText(RuntimeVB::TextoDe(v.value(6)));
                    Text(8)->setText(RuntimeVB::TextoDe(v.value(7)));
                    Text(9)->setText(RuntimeVB::TextoDe(v.value(8)));
                    CtrlLookup(QStringLiteral("CtrlResp"))->setCodigo(RuntimeVB::TextoDe(v.value(9)));
                    CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(RuntimeVB::TextoDe(v.value(10)));
                }
            }
        } catch (...) {
            TrataErro(ctx, QStringLiteral("FrmOrcPlastico.Cadastro_Novo"), &Banco());
        }
    }
    // These margins are read by LblMargem_DblClick only under this same margin type, so they are
    // filled only then, each under its own switch.
    if (RetornaNumero(LeParametroTez(ctx, QStringLiteral("TipoMargem"), QStringLiteral("0"))) == 1) {
        if (Ligado("MPD"))
            Text(37)->setText(RuntimeVB::TextoDe(LeParametroTez(ctx, QStringLiteral("MPMarD"), QStringLiteral("0"))));
        if (Ligado("TratD"))
            Text(38)->setText(RuntimeVB::TextoDe(LeParametroTez(ctx, QStringLiteral("TratMarD"), QStringLiteral("0"))));
        if (Ligado("AgreD"))
            Text(39)->setText(RuntimeVB::TextoDe(LeParametroTez(ctx, QStringLiteral("AgreMarD"), QStringLiteral("0"))));
    }
    AtualizaProj();
    AtualizaArq();
}

void FrmOrcPlastico::Cadastro_BuscaCampos()
{
    try {
        // First of all, because the lists and sums below find their lines by the number on this
        // label.
        Rotulo(QStringLiteral("LblNr"))->setText(NumeroFicha(ValorLido("NrOrc")));
        Rotulo(QStringLiteral("LblData"))->setText(RuntimeVB::Format(ValorLido("Data"), QStringLiteral("dd/mm/yyyy")));
        // Before the contact's text is set, since opening the list for another customer clears the
        // chosen contact.
        AbreContatos();
        {
            CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
            const QSignalBlocker bloqueio(contato);
            contato->setDescricao(RuntimeVB::TextoDe(ValorLido("Contato")));
        }
        AddDesenho();
        {
            CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
            const QSignalBlocker bloqueio(desenho);
            desenho->setDescricao(RuntimeVB::TextoDe(ValorLido("Desenho")));
        }
        {
            CtrlText* criado = CtrlLookup(QStringLiteral("CtrlCriado"));
            // As with the two lookups before it, the signals are blocked because showing a stored
            // value is not an edit.
            const QSignalBlocker bloqueio(criado);
            criado->setDescricao(RuntimeVB::TextoDe(ValorLido("CriadoPor")));
        }
        Opcoes(QString()).at(TextoVerdadeiro(ValorLido("Frete")) ? 0 : 1)->setChecked(true);
        AbrePostos();
        AtualizaPosto();
        AtualizaMP();
        AtualizaProj();
        AtualizaArq();
        // The costs of operations and materials were renewed by the two list calls above; service
        // and aggregates have no such call here and are summed directly. Only then can TotalGeral
        // add the four labels.
        SomaTrat();
        SomaAgre();
        TotalGeral();
        m_tabInferior->setCurrentIndex(0);
        m_tabInferior->setTabVisible(2, false);
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.Cadastro_BuscaCampos"), &Banco());
    }
}

void FrmOrcPlastico::Cadastro_ValidaGravar(bool& Cancel)
{
    DBFunc& db = Banco();
    // Missing defaults are completed before the check, so they are in place if the save goes on.
    CompletaPadroesGravar(false);
    // Lines are written while the sheet is still being edited, so the table can be counted before
    // the header exists. At least one material is required; operations are not checked here.
    if (db.RecordCount(QStringLiteral("caditemorc"),
                       QStringLiteral("tipo = 'MP' AND nrorc = ") + db.LiteralInteiro(NrFicha()))
        == 0) {
        Informa(QStringLiteral("É Necessário Informar o Material que sera utilizado."));
        Cancel = true;
    }
}

// Writes the fields that the control table leaves without a column. Contact, creator and drawing
// go in as text, and the sheet number comes from the label, which ties the header to the lines
// already stored under it.
void FrmOrcPlastico::Cadastro_GravaCampos()
{
    ClsCadastro& cad = Cadastro();
    GravaCampo("Frete", Opcoes(QString()).at(0)->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    GravaCampo("NrOrc", NrFicha());
    GravaCampo("Desenho", CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao());
    GravaCampo("CriadoPor", CtrlLookup(QStringLiteral("CtrlCriado"))->Descricao());
    GravaCampo("Contato", CtrlLookup(QStringLiteral("CtrlCon"))->Descricao());
    // The format must stay the one the label is filled with; any other text parses to an invalid
    // date.
    GravaCampo("Data", QDate::fromString(Rotulo(QStringLiteral("LblData"))->text(), QStringLiteral("dd/MM/yyyy")));
    GravaCampo("Tipo", 0);
    if (cad.Modo() == ClsCadastro::Novo) {
        // Kept for the next new sheet: Cadastro_Novo offers the last contact and creator again.
        GravaRegistro("UltCliente", CtrlLookup(QStringLiteral("CtrlCli"))->Codigo());
        GravaRegistro("UltContato", CtrlLookup(QStringLiteral("CtrlCon"))->Descricao());
        GravaRegistro("UltCriadoPor", CtrlLookup(QStringLiteral("CtrlCriado"))->Descricao());
        // Tells Cadastro_AposGravar that this save created the sheet, so that method does not
        // depend on the mode the form is in by then.
        setProperty("GravandoNovo", true);
    } else {
        setProperty("GravandoNovo", false);
    }
}

void FrmOrcPlastico::Cadastro_AposGravar()
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    try {
        // The negotiated price is copied to the product that matches the drawing's text, the
        // customer and product type 3. If none matches, nothing is updated; if the price box holds
        // no number, 0 is stored.
        if (Ligado("CadProAca"))
            db.ExecutaInstrucao(
                  QStringLiteral("UPDATE cadpro SET avista = ?, dtultalt = ? WHERE cliente = ? AND ref = ?"
                                 " AND tipoproduto = 3"),
                  {TextoDigitado::Numero(Text(28)->text()).value_or(0), db.Data(),
                   static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo())),
                   CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao()})
                .ValorOuLanca();
        // Only a newly created sheet joins the project, so saving it again later does not add a
        // second item.
        if (property("GravandoNovo").toBool())
            if (ProjetosFicha* p = JanelaProjetos(ctx))
                if (p->NovaFicha())
                    p->Add_Orc(NrFicha(), 0);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmOrcPlastico.Cadastro_AposGravar"), &db);
    }
}

QString FrmOrcPlastico::CaminhoCodOrc() const
{
    return QDir(Contexto().PastaApp).filePath(QStringLiteral("Util/CodOrc.VII"));
}

void FrmOrcPlastico::Cadastro_ValidaCancelar(bool& Cancel)
{
    const bool novo = Cadastro().Modo() == ClsCadastro::Novo;
    if (!ConfirmaCancelamento(QStringLiteral("deste orçamento"))) {
        Cancel = true;
        return;
    }
    // Changing an existing sheet took no number, so there is none to give back.
    if (!novo)
        return;
    const qint32 nr = NrFicha();
    // The number file goes back only when it holds this sheet's number plus one.
    QFile arquivo(CaminhoCodOrc());
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString primeira = QString::fromLocal8Bit(arquivo.readLine()).trimmed();
    arquivo.close();
    bool ok = false;
    const qint64 n = primeira.toLongLong(&ok);
    // Cancelling sheet 1234 needs 1235 in the file, and 1234 is then written back. If another
    // sheet has been numbered meanwhile the file reads 1236 and stays as it is, since going back
    // would hand out a number in use. An unreadable line is left alone too.
    if (!ok || n != qint64(nr) + 1)
        return;
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream(&arquivo) << nr << '\n';
        arquivo.close();
    }
}

// Each obstacle found sets Cancel, and none of them clears it again. Database errors are not
// caught here and go to the caller.
void FrmOrcPlastico::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (!Pergunta(QStringLiteral("Deseja Realmente Excluir esta ficha técnica?")))
        Cancel = true;
    DBFunc& db = Banco();
    const qint32 nr = static_cast<qint32>(RetornaNumero(Cadastro().Codigo()));
    // One service order is enough to refuse, so a single row is read and named in the message.
    const QVector<QVector<QVariant>> os = db.ConsultaLinhas(
        QStringLiteral("SELECT nrserv FROM cadpos WHERE nrorc = ? LIMIT 1"), {nr});
    if (!os.isEmpty()) {
        Informa(QStringLiteral("Não é possível excluir este Orçamento porque ele esta relacionado com a Ordem de "
                               "Serviço: ")
                + RuntimeVB::TextoDe(os[0].value(0)));
        Cancel = true;
        return;
    }
    // A project can use the same sheet in several items; DISTINCT lists it once.
    const QVector<QVector<QVariant>> projetos = db.ConsultaLinhas(
        QStringLiteral("SELECT DISTINCT id_projeto FROM cadprojetoorc WHERE nrorc = ? ORDER BY id_projeto"), {nr});
    if (!projetos.isEmpty()) {
        QString texto = QStringLiteral(
            "Não é possível excluir este Orçamento porque ele esta relacionado com os seguintes projetos.");
        for (const auto& p : projetos)
            texto += QLatin1Char('\n') + RuntimeVB::TextoDe(p.value(0));
        Informa(texto);
        Cancel = true;
    }
}

void FrmOrcPlastico::Cadastro_AposExclusao()
{
    const QString codigo = Cadastro().Codigo();
    if (codigo.trimmed().isEmpty())
        return;
    // There is no condition on the line type, so operations, materials, services and aggregates go
    // together once the header is deleted.
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = ?"),
                             {static_cast<qint32>(RetornaNumero(codigo))});
}

// ---- Commands and keys -------------------------------------------------------------------------

void FrmOrcPlastico::CmdDup_Click()
{
    try {
        if (!Pergunta(QStringLiteral("Deseja Duplicar este Orçamento?")))
            return;
        // Copies the stored sheet named by the record's code and then moves the form to the number
        // DuplicaFicha returns.
        LocalizaOrc(
            ModuloProjeto::DuplicaFicha(Contexto(), static_cast<qint32>(RetornaNumero(Cadastro().Codigo())), 0));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.CmdDup_Click"), &Banco());
    }
}

void FrmOrcPlastico::CmdLoc_Click()
{
    LocalizaPeloNumero(QStringLiteral("Digite o Número do Orçamento a ser Localizado."),
                       QStringLiteral("Número de Orçamento Inválido."), false);
}

void FrmOrcPlastico::CmdListar_Click()
{
    // Mode 0 makes the list open the chosen sheet in the editor instead of adding it to the open
    // project.
    AbreFormularioComo<FrmFiltroOrc>(QStringLiteral("FrmFiltroOrc"), Contexto(), 0,
                                     [](FrmFiltroOrc& lista) { lista.setModo(0); });
}

void FrmOrcPlastico::CmdAtu_Click()
{
    AtualizaValores(true);
}

void FrmOrcPlastico::ObsCliente()
{
    // Sharing the business product's tables, the box also shows the customer's credit bureau notes.
    ObservacaoCliente(Contexto().IntegradoQuarlenII);
}

void FrmOrcPlastico::Tecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
        // The key codes F1 to F4 follow one another, so the difference is the page index: F1 gives
        // 0 and F3 gives 2.
        Abas()->setCurrentIndex(tecla - Qt::Key_F1);
        Abas()->setFocus();
        break;
    case Qt::Key_F10: CtrlLookup(QStringLiteral("CtrlProAca"))->Abre_Localiza(); break;
    case Qt::Key_F11: InserirArq(0); break;
    case Qt::Key_F12: ObsCliente(); break;
    default: break;
    }
}

// The order of the tests decides who gets an event: the line entry first, then the form's function
// keys, then focus and mouse, and last the base. Returning true keeps the event from the widget.
bool FrmOrcPlastico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (TeclaDasLinhas(objeto, tecla))
            return true;
        if (tecla == Qt::Key_F1 || tecla == Qt::Key_F2 || tecla == Qt::Key_F3 || tecla == Qt::Key_F4
            || tecla == Qt::Key_F10 || tecla == Qt::Key_F11 || tecla == Qt::Key_F12) {
            // The base sees the key before it is acted on, and its answer is ignored, because the
            // key ends here either way.
            FormularioCadastro::eventFilter(objeto, evento);
            Tecla(tecla);
            return true;
        }
    }
    // Focus events are only observed: nothing returns true for them, so they go on to the base and
    // to the widget.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)
        FocoDasLinhas(objeto, evento->type() == QEvent::FocusIn);
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == Text(34))
            RevisaoDeixada();
        else if (objeto == Text(27) || objeto == Text(28))
            TotalGeral();
    }
    // Margin labels answer a double click, while the commission below answers the release of a
    // single click. IndiceMargem gives a negative number for an object that is no tier label.
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == Rotulo(QStringLiteral("LblMargem"))) {
            LblMargem_DblClick();
            return true;
        }
        if (const int indice = IndiceMargem(objeto); indice >= 0) {
            LblMar_DblClick(indice);
            return true;
        }
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto == Rotulo(QStringLiteral("LblComissao"))) {
        LblComissao_Click();
        return true;
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
