/*
 * Edits the raw-material rows of CadPro on top of the shared product register. One static table
 * describes the boxes, lookups and rules; the Cadastro_ overrides add what a table cannot say when
 * a record is started, loaded, checked and written. The complete description in Text(8) is the
 * thread between them: it is rebuilt when the short text or the group changes, and
 * m_descricaoMontada, the last text built, tells a built description from a typed one. That
 * baseline must therefore be renewed whenever another record is shown or started.
 */
#include "masterdata/materiais/FrmCadMP.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Parametros.h"
#include "core/dados/TiposDados.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"
#include "masterdata/PainelAnotacoes.h"
#include "masterdata/grupos/ModuloGrupoH.h"
#include "masterdata/materiais/FrmGerarCodigo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Reference type of a raw material's notes.
constexpr int kReferenciaMateriaPrima = 9;

// Starts at the object itself and climbs its parents, so a box is inside itself and a null object
// is inside nothing. Comparing the focused widget with the box alone would miss the box's child
// widgets.
bool Dentro(const QObject* objeto, const QWidget* caixa)
{
    for (const QObject* o = objeto; o; o = o->parent())
        if (o == caixa)
            return true;
    return false;
}

} // namespace

// Static because the constructor calls it to make the base class's argument, before any member of
// this class exists. The control names are the keys by which the rest of the code finds the boxes,
// so a renamed one must be followed through the rules, the tips and the event code.
cadastro::Definicao FrmCadMP::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadMP");
    d.titulo = QStringLiteral("Cadastro de Matéria Prima");
    d.perguntaExclusao = QStringLiteral("Deseja Realmente Excluir este Item?");
    // clang-format off
    d.controles = {
        // control       column             label                   input kind    length  notes
        {"Text(0)",      "Codigo",          "Código:",              "",           18,     CaixaCodigo},
        {"Text(11)",     "CodKavu",         "Cód. Integração:",     "",           18,     MesmaLinha},
        {"Text(1)",      "DescAbrev",       "Descrição Resumida:",  "T",          60,     Largo},
        {"Text(8)",      "descricao",       "Descrição Completa",   "",           0,      Largo},
        {"DbTipoPro",    "TipoProduto",     "Tipo de Produto:",     Tipo::Combo,  24},
        {"CtrlUnidade",  "Unidade",         "Uni.Med:",             Tipo::Lookup, 8,      MesmaLinha | MudancaEdita},
        {"CtrlGruH",     "GrupoH",          "Grupo:",               Tipo::Lookup, 50,     Largo},
        {"Text(3)",      "avista",          "Vlr Venda:",           "VS",         9},
        {"Text(10)",     "precus",          "Vlr Custo:",           "VE",         9,      MesmaLinha},
        {"Text(4)",      "coeficiente",     "Peso Esp.:",           "N",          9,      MesmaLinha},
        {"CtrlFormula",  "Formato",         "Formula/Formato:",     Tipo::Lookup, 40,     CodigoOculto | MudancaEdita | Largo},
        {"Text(5)",      "largura",         "Largura:",             "N",          0},
        {"Text(6)",      "comprimento",     "Comprimento:",         "N",          0,      MesmaLinha},
        {"Text(7)",      "altura",          "Esp./Altura:",         "N",          0,      MesmaLinha},
        {"Text(9)",      "AreaTransversal", "Area Transversal:",    "N",          0},
        {"Text(12)",     "Diametro1",       "Ø Externo:",           "N",          0,      MesmaLinha},
        {"Text(2)",      "Diametro2",       "Ø Interno:",           "N",          0,      MesmaLinha},
        {"Text(13)",     "VeloAvanco",      "Vel. de Corte:",       "N",          0},
        {"Text(14)",     "TempoPircing",    "Tempo de piercing:",   "N",          0,      MesmaLinha},
        {"CtrlMatCAM",   "AutoMatCAM",      "Material CAM:",        Tipo::Lookup, 30,     CodigoOculto | MudancaEdita | Largo},
        {"Text(15)",     "Observacao",      "Observação:",          "T",          255},
        {"ChkInativo",   "Inativo",         "Inativo",              Tipo::Marca},
        {"ChkMostrar",   "MostrarEmBuscas", "Mostrar em Buscas",    Tipo::Marca,  0,      MesmaLinha},
        {"LblDtUltAlt",  "dtultalt",        "Data da Últ. Alt.",    Tipo::Rotulo, 10,     MesmaLinha},
        {"CmdDuplica",   "",                "Duplicar Cadastro",    Tipo::Botao},
        {"CmdFichas",    "",                "&Fichas Técnicas",     Tipo::Botao,  0,      MesmaLinha},
        {"CmdGrupo",     "",                "Grupos",               Tipo::Botao,  0,      MesmaLinha},
        {"CmdAtuVlr",    "",                "Altera Valores",       Tipo::Botao,  0,      MesmaLinha},
        // the list lookup, with the group tree of its search dialog
        {"CtrlListar",   "",                "",                     Tipo::Lookup, 0,      Oculto},
    };
    // The type codes 1, 2 and 4 are written in the list query, in the filter of the record table
    // and in the query that fills the type combo. A change to one needs the same change in the
    // others, or the list, the records and the choices would no longer agree.
    d.interfaces = {
        "mnMat",
        {
            {"CtrlUnidade", "Select Unidade,Descricao From CadUnidade Order By Descricao", "Unidade", "Descricao",
             {}, {}},
            {"CtrlMatCAM", "Select Auto , Descricao from CadMatCAM order by descricao", "Auto", "Descricao",
             {}, {{"Auto", "Código"}}},
            {"CtrlFormula", "select codigo,descricao from tb_formula where tabelafk = 'cadpro' order by descricao",
             "Codigo", "Descricao", {}, {}},
            // A material without a known group is not in the list.
            {"CtrlListar", "SELECT Codigo, CadPro.DESCRICAO, coeficiente,avista FROM CadPro INNER JOIN CadGruH ON "
             "CadPro.GrupoH = CadGruH.ID_Gru WHERE CadPro.TipoProduto in(1,2,4) Order by CadPro.descricao",
             "Codigo", "Descricao", "Descricao",
             {{"Codigo", "Código", 1500}, {"coeficiente", "Coef.", 800}, {"Descricao", "Descrição", 4200},
              {"avista", "Valor"}}, {},
             {"Hierarquia", "Pai", "ID_Gru", "Descricao",
              "SELECT CadGruH.ID_Gru, CadGruH.Descricao, CadGruH.Hierarquia, CadGruH.Pai FROM CadGruH"}},
        },
        {0, "CadPro", "codigo", 2, "Tipoproduto in(1,2,4)", "descricao", ""},
    };
    using validacao::Teste;
    d.regras = {
        {.teste = Teste::Vazio, .controle = "Text(0)", .mensagem = "Preencha um Código para a Matéria Prima.",
         .foco = "Text(0)", .icone = Dialogos::Icone::Exclamacao},
        {.teste = Teste::EmBranco, .controle = "Text(1)",
         .mensagem = "Você precisa preencher a Descrição da Matéria Prima.", .foco = "Text(1)", .icone = Dialogos::Icone::Exclamacao},
        {Teste::Vazio,  "DbTipoPro",   "Você precisa definir um tipo de produto.",    "DbTipoPro"},
        {Teste::Vazio,  "CtrlUnidade", "Você precisa definir uma Unidade de Medida.", "CtrlUnidade"},
        // Boxes whose text must be a number when saved, and what a non-number becomes.
        {Teste::Padrao, "Text(3)", "0"},  {Teste::Padrao, "Text(10)", "0"}, {Teste::Padrao, "Text(5)", "0"},
        {Teste::Padrao, "Text(6)", "0"},  {Teste::Padrao, "Text(7)", "0"},  {Teste::Padrao, "Text(2)", "0"},
        {Teste::Padrao, "Text(12)", "0"}, {Teste::Padrao, "Text(4)", "1"},
        {Teste::Vazio,  "CtrlGruH",    "Você precisa definir um Grupo."},
    };
    // A formula code that the lookup could not show still goes in as the default format.
    d.gravados = {{"dtultalt", Quando::Sempre, {}, true}, {"Formato", Quando::SeNulo, 0}};
    d.dicas = {
        {"Text(7)", "Espessura ou Altura da peça."},
        {"Text(9)", "Area Transversal"},
        {"Text(12)", "Preencher quando utilizar o Formato/Cálculo: PERFIL/PESO", true},
        {"Text(2)", "Preencher quando utilizar o Formato/Cálculo: PERFIL/PESO", true},
        {"ChkMostrar", "Mostrar esta Materia Prima em consultas"},
        {"LblDtUltAlt", "Data da última alteração"},
        {"CmdGrupo", "Cadastro de Grupos"},
    };
    // Each pair is a window name and the button that opens it. The names must be spelled as
    // RegistraGrupos registers them.
    d.aberturas = {{"FrmCadGrupoH", "CmdGrupo"}, {"FrmAtuValorCadGrupoH", "CmdAtuVlr"}};
    // The types this register keeps, each with its code.
    d.itensCombo = {{"DbTipoPro", "Select codigo,descricao from cadtipopro where codigo in(1,2,4)"}};
    // clang-format on
    return d;
}

FrmCadMP::FrmCadMP(ContextoSistema& ctx, QWidget* parent) : CadastroProduto(ctx, Tabelas(), parent)
{
    // The formula's note, shown for every record from the first one on.
    auto* informacoes = new QGroupBox(QStringLiteral("Informações:"), this);
    informacoes->setObjectName(QStringLiteral("FraInformacoes"));
    auto* lay = new QVBoxLayout(informacoes);
    Label14 = new QLabel(informacoes);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setWordWrap(true);
    // Three lines are reserved even while there is no note, so that moving between records with
    // short notes does not shift the boxes.
    Label14->setMinimumHeight(Label14->fontMetrics().lineSpacing() * 3);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(Label14);
    // rowCount() is the row after the last one in use, so the box goes below whatever the base
    // class has laid out.
    Grade()->addWidget(informacoes, Grade()->rowCount(), 0, 1, Grade()->columnCount());

    // Called from this constructor because overrides of this class are not reached while the base
    // class is still being constructed. Label14 has to exist by now: loading a record writes to it
    // through MostraObservacaoFormula.
    Carrega();
    CtrlAnotacao1 = PainelAnotacoes::Cria(ctx, this, Cadastro(), kReferenciaMateriaPrima, QStringLiteral("idcadpro"));
    Grade()->addWidget(CtrlAnotacao1, Grade()->rowCount(), 0, 1, Grade()->columnCount());
}

void FrmCadMP::Form_Load()
{
    AbreGrupo(QStringLiteral("CtrlGruH"), true);
    CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlGruH"));
    connect(grupo, &CtrlText::Change, this, &FrmCadMP::CtrlGruH_Change);
    // Leaving the lookup for another control of the form, once the lookup has taken what was
    // typed in it (the focus signal comes after every box's own focus-out handling).
    connect(qApp, &QApplication::focusChanged, this, [this, grupo](QWidget* antes, QWidget* agora) {
        // Three conditions make a real exit: the focus was in the lookup, it now lies outside it,
        // and it is still in this form. A null agora, as when the whole application loses the
        // focus, builds nothing. Moving between the lookup's own child widgets does not count
        // either.
        if (Dentro(antes, grupo) && agora && !Dentro(agora, grupo) && Dentro(agora, this))
            MontaDescricao();
    });

    PreparaProduto();
    // A newly chosen formula refreshes the note at once; a loaded record gets its note through
    // Cadastro_BuscaCampos.
    connect(CtrlLookup(QStringLiteral("CtrlFormula")), &CtrlText::Change, this, &FrmCadMP::MostraObservacaoFormula);

    connect(Botao(QStringLiteral("CmdDuplica")), &QPushButton::clicked, this, &FrmCadMP::DuplicaCadastro);
    connect(Botao(QStringLiteral("CmdFichas")), &QPushButton::clicked, this, &FrmCadMP::ImprimeFichas);
}

// ---------------------------------------------------------------- parameters and helpers

int FrmCadMP::Instalacao() const
{
    return static_cast<int>(RuntimeVB::CDbl(LeParametro(Contexto(), QStringLiteral("Empresa"), QStringLiteral("0"))));
}

bool FrmCadMP::GeraCodigoManual() const
{
    // Kept in a local so that the parameter is read once for both comparisons.
    const int i = Instalacao();
    return i == 131 || i == 145;
}

int FrmCadMP::TipoSelecionado() const
{
    const QComboBox* c = Combo(QStringLiteral("DbTipoPro"));
    // No selection gives 0, which is none of the codes the combo offers, so callers can compare
    // the result without a test of their own.
    return c->currentIndex() < 0 ? 0 : c->currentData().toInt();
}

// ---------------------------------------------------------------- engine events

void FrmCadMP::Cadastro_Edit(bool& Enabled)
{
    // Both buttons follow the engine's flag; DuplicaCadastro still checks the mode for itself.
    Botao(QStringLiteral("CmdDuplica"))->setEnabled(Enabled);
    Botao(QStringLiteral("CmdFichas"))->setEnabled(Enabled);
}

void FrmCadMP::Cadastro_Novo()
{
    // The new record has no built description yet. Without this, the text of the record shown
    // before would stay as the baseline.
    m_descricaoMontada.clear();
    Text(0)->setFocus();
    Check(QStringLiteral("ChkMostrar"))->setChecked(true);
}

void FrmCadMP::Cadastro_BuscaCampos()
{
    // The baseline comes from the record's own short text and group, not from Text(8). If the
    // short text "CHAPA" and the path "ACO 1020" build "CHAPA ACO 1020" and that is what is
    // stored, later changes rewrite it; a stored "CHAPA ESPECIAL" differs from the baseline and is
    // kept as typed.
    m_descricaoMontada = DescricaoMontada();
    MostraObservacaoFormula();
}

void FrmCadMP::MostraObservacaoFormula()
{
    const QString formula = CtrlLookup(QStringLiteral("CtrlFormula"))->Codigo();
    // Only type 1 with a numeric formula code has a note to look up. In the other cases the label
    // is cleared, so that the note of the previous record does not remain. The numeric test also
    // protects the conversion below.
    if (TipoSelecionado() != 1 || formula.isEmpty() || !RuntimeVB::IsNumeric(formula)) {
        Label14->clear();
        return;
    }
    const auto r = Banco().ConsultaValor(QStringLiteral("select observacao from tb_formula where codigo = ?"),
                                         {static_cast<qint32>(RuntimeVB::CDbl(formula))});
    if (r.Ok() && r.Valor().isValid())
        Label14->setText(RuntimeVB::TextoDe(r.Valor()));
}

void FrmCadMP::CtrlGruH_Change()
{
    // A change that arrives while NaoFaz() holds is ignored whole: it neither reaches Check_Click
    // nor rebuilds the description.
    if (Cadastro().NaoFaz())
        return;
    // The mode is read after Check_Click, so a change of mode made by that call already counts.
    // While the mode is still Navegacao this handler leaves the description alone.
    Cadastro().Check_Click();
    if (Cadastro().Modo() != ClsCadastro::Navegacao)
        MontaDescricao();
}

QString FrmCadMP::DescricaoMontada() const
{
    CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlGruH"));
    QString caminho;
    // The file database has no server function to compose the path: DescricaoCompleta would give
    // "" there and the group would drop out of the text. The lookup's own description takes its
    // place.
    if (!grupo->Codigo().isEmpty())
        caminho = Banco().TipoBanco == kBancoArquivo
            ? grupo->DescricaoAbrev()
            : ModuloGrupoH::DescricaoCompleta(Banco(), static_cast<qint32>(RuntimeVB::CDbl(grupo->Codigo())));
    QString texto = Text(1)->text();
    // The blank is added only together with a path, so a material without a group does not end in
    // a stray blank that would make equal texts compare as different.
    if (!caminho.isEmpty())
        texto += QLatin1Char(' ') + caminho;
    return texto;
}

void FrmCadMP::MontaDescricao()
{
    const QString texto = DescricaoMontada();
    const QString atual = Text(8)->text();
    // Only an empty box, or one still holding the last built text, is replaced. With "CHAPA ACO
    // 1020" in both the box and the baseline, changing the short text to "CHAPA FINA" gives "CHAPA
    // FINA ACO 1020". Had the clerk typed "CHAPA ESPECIAL", the box would stay as it is until it
    // is emptied.
    if (atual.isEmpty() || atual == m_descricaoMontada)
        Text(8)->setText(texto);
    // Must come after the comparison: moved up, the box would be compared with the new text
    // instead of the old one, and a filled box would never follow a change. The baseline advances
    // even when a typed text was kept.
    m_descricaoMontada = texto;
}

void FrmCadMP::Codigo_LostFocus()
{
    // Leaving the code box of a new record has three outcomes: an unused code stays, a code
    // already in CadPro is reported and replaced by the next one, and an empty box receives the
    // next code unless the installation composes its codes by hand. Outside a new record nothing
    // is checked or proposed.
    if (Cadastro().Modo() != ClsCadastro::Novo)
        return;
    QLineEdit* codigo = Text(0);
    if (!codigo->text().isEmpty()) {
        const auto existe = Banco().ConsultaValor(QStringLiteral("SELECT 1 FROM CadPro WHERE codigo = ? LIMIT 1"),
                                                  {codigo->text()});
        if (!existe.Ok() || existe.Valor().isNull())
            return;
        Contexto().dialogos->Mensagem(QStringLiteral("Codigo já existente."), Dialogos::Icone::Exclamacao,
                                      Contexto().TituloPrograma);
        codigo->setText(ProximoCodigo());
        // Back in the box once the focus has finished moving away.
        QTimer::singleShot(0, codigo, [codigo] { codigo->setFocus(); });
        return;
    }
    // These installations compose their codes in the generator (F1).
    if (!GeraCodigoManual())
        codigo->setText(ProximoCodigo());
}

void FrmCadMP::AbreGeradorCodigo()
{
    // Emptied first because the generator writes to this box only when it has a code; closed
    // without one, it leaves the box empty rather than holding the earlier code.
    Text(0)->clear();
    auto* gerador = new FrmGerarCodigo(Contexto(), Instalacao(), Text(0), this);
    // The window is deleted by hand below, so deletion on closing is turned off; with both, it
    // would be destroyed twice.
    gerador->setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is deleted right after this call, so the call must not return while the window is
    // still in use.
    MostraForm(gerador, 1, false);
    delete gerador;
}

void FrmCadMP::Cadastro_ValidaGravar(bool& Cancel)
{
    // The table's rules have passed.
    if (CtrlLookup(QStringLiteral("CtrlFormula"))->Codigo().isEmpty())
        CtrlLookup(QStringLiteral("CtrlFormula"))->setCodigo(QStringLiteral("0"));

    // The checks below are for integrated installations alone. The call after the || runs only for
    // those and receives Cancel by reference, so when it answers true the method ends with Cancel
    // as that call left it.
    if (!Contexto().IntegradoQuarlenII || RecusaSemPadroesIntegracao(Cancel))
        return;
    // A new record was loaded with no code, so any material of that description counts.
    // (bound as an empty text: a Null would match no row at all).
    QString carregado = Cadastro().Modo() == ClsCadastro::Novo ? QString() : Cadastro().Codigo();
    if (carregado.isNull())
        carregado = QStringLiteral("");
    // The record's own code, as it was loaded, is left out of the search; otherwise saving an
    // existing material again would find its own description and be refused.
    const auto repetida = Banco().ConsultaValor(
        QStringLiteral("SELECT codigo FROM CadPro WHERE Descricao = ? AND codigo <> ? LIMIT 1"),
        {Text(8)->text(), carregado});
    if (repetida.Ok() && !repetida.Valor().isNull()) {
        Contexto().dialogos->Mensagem(QStringLiteral("Descrição já existente."), Dialogos::Icone::Exclamacao,
                                      Contexto().TituloPrograma);
        // Cancel is what refuses the save. The focus goes to the short description because the
        // complete one is normally built from it.
        Cancel = true;
        Text(1)->setFocus();
    }
}

void FrmCadMP::Cadastro_GravaCampos()
{
    // The defaults the shared business product needs.
    if (!Contexto().IntegradoQuarlenII)
        return;
    ClsCadastro& cad = Cadastro();
    PadraoSeNulo("Fornec",
                 RuntimeVB::TextoDe(LeParametroTez(Contexto(), QStringLiteral("QrlFor"), QStringLiteral("0"))));
    PadraoSeNulo("Grupo",
                 RuntimeVB::TextoDe(LeParametroTez(Contexto(), QStringLiteral("QrlGru"), QStringLiteral("0"))));
    // Read only after the default for Grupo above, so that a group just filled in by default also
    // leads to a subgroup. Moved before it, a record without a group would get no subgroup.
    const DBFuncCol* grupo = cad.Campo(QStringLiteral("Grupo"));
    if (Nulo(cad.Campo(QStringLiteral("gruposub"))) && !Nulo(grupo)) {
        // Follows the link table from the group to one of its subgroups. A group with no linked
        // subgroup yields nothing and gruposub is left as it is.
        const auto sub = Banco().ConsultaValor(
            QStringLiteral("SELECT CadGruSub.Codigo FROM (CadGru INNER JOIN CadTabGruSubGru ON CadGru.CODIGO = "
                           "CadTabGruSubGru.Grupo) INNER JOIN CadGruSub ON CadTabGruSubGru.SubGrupo = "
                           "CadGruSub.Codigo WHERE CadGru.Codigo = ? LIMIT 1"),
            {RuntimeVB::CDbl(grupo->Valor())});
        if (sub.Ok() && !sub.Valor().isNull())
            PadraoSeNulo("gruposub", sub.Valor());
    }
    PadraoSeNulo("ref", Text(0)->text());
    PadraoSeNulo(
        {"percento", "ESTMIN", "estmax", "divisor", "aliqipi", "basered", "desconto", "Icms", "frete", "Comissao"}, 0);
    PadraoSeNulo("dtcad", Banco().Data());
    PadraoSeNulo("sittribut", QStringLiteral("0"));
    // Limited to new records, so that editing a material does not touch what it already holds.
    if (cad.Modo() == ClsCadastro::Novo)
        PadraoSemGtin();
}

void FrmCadMP::Cadastro_AposGravar()
{
    const bool novo = !Cadastro().Editando();
    // Only a new record starts with a zero balance; the same UPDATE after an edit would wipe out
    // the stock already counted.
    if (novo)
        Banco().ExecutaInstrucao(QStringLiteral("UPDATE CadPro SET saldo = 0 WHERE codigo = ?"), {Cadastro().Codigo()});
    GravaUnidadeECodigo(novo);
}

// ---------------------------------------------------------------- keys and focus

bool FrmCadMP::Controle_KeyDown(QWidget* controle, int tecla)
{
    // F7 in the sale value box counts as handled even when the clerk declines the question or
    // there is no value to write.
    if (tecla == Qt::Key_F7 && controle == Text(3)) {
        AtualizaValorGrupo();
        return true;
    }
    // F1 works from any line edit of the form, not just the code box, but the generated code still
    // goes to Text(0). The new-record condition matters because AbreGeradorCodigo empties that
    // box, which must not happen to a stored material.
    if (tecla != Qt::Key_F1 || !qobject_cast<QLineEdit*>(controle) || !GeraCodigoManual()
        || Cadastro().Modo() != ClsCadastro::Novo)
        return false;
    AbreGeradorCodigo();
    return true;
}

void FrmCadMP::Controle_LostFocus(QWidget* controle)
{
    // The group lookup is absent here because Form_Load follows its exit through the application's
    // focus signal.
    if (controle == Text(0))
        Codigo_LostFocus();
    else if (controle == Text(1))
        MontaDescricao();
}

// ---------------------------------------------------------------- commands

bool FrmCadMP::AtualizaValorGrupo()
{
    const QString texto = Text(3)->text();
    const QString grupo = CtrlLookup(QStringLiteral("CtrlGruH"))->Codigo();
    // the value as the value box reads it: "1.5" is none (never 15 for the whole group)
    const auto valor = TextoDigitado::Numero(texto);
    // Tests whether a number could be read, not whether it is zero. Without a group there would be
    // no rows to aim at, so both are settled before the clerk is asked.
    if (!valor || grupo.isEmpty())
        return false;
    if (!Pergunta(QStringLiteral("Deseja atualizar o valor de todos as Materias primas deste mesmo grupo?")))
        return false;
    try {
        // The time of day is dropped: 14:35 becomes 00:00 of the same day, and every row of the
        // group gets the same date.
        const QDateTime hoje = Banco().Data().date().startOfDay();
        const auto r = Banco().ExecutaInstrucao(
            QStringLiteral("UPDATE CadPro SET Avista = ?, Dtultalt = ? WHERE "
                           "grupoh = ?"),
            {*valor, hoje, static_cast<qint32>(RuntimeVB::CDbl(grupo))});
        if (!r.Ok())
            return false;
        // The shown record may be one of them: its held values follow, so that saving it later is
        // not taken for a change by someone else.
        const auto rs = Banco().ConsultaRecordset(
            QStringLiteral("SELECT avista, dtultalt FROM CadPro WHERE codigo = ?"), {Cadastro().Codigo()});
        // The values are read back rather than copied from the variables above, so the fields hold
        // exactly what the database stored. When the code matches no row, as with a record not yet
        // saved, nothing is copied; a column the engine does not hold is skipped.
        if (rs.Ok() && rs.Valor() && rs.Valor()->RecordCount() > 0)
            for (const char* c : {"avista", "dtultalt"})
                if (DBFuncCol* campo = Cadastro().Campo(QString::fromLatin1(c)))
                    campo->setValor(rs.Valor()->Value(QString::fromLatin1(c)));
        return true;
    } catch (...) {
        // Exceptions end here and become false, so none of them travels up through the key
        // handler.
        TrataErro(Contexto(), QString());
        return false;
    }
}

void FrmCadMP::DuplicaCadastro()
{
    ClsCadastro& cad = Cadastro();
    // The copy is made from the stored row, not from the boxes, so changes still unsaved would be
    // missing from it.
    if (cad.Modo() != ClsCadastro::Navegacao) {
        Informa(QStringLiteral("Salve antes de duplicar a matéria prima!"));
        return;
    }
    const QString codigo = Text(0)->text();
    if (codigo.isEmpty())
        return;
    // The source row is taken into a recordset of its own before Adiciona() starts the new record,
    // because the boxes no longer show the source after that.
    const auto rs = Banco().ConsultaRecordset(QStringLiteral("select * from cadpro where codigo = ?"), {codigo});
    if (!rs.Ok() || !rs.Valor() || rs.Valor()->RecordCount() == 0)
        return;
    Recordset& origem = *rs.Valor();
    origem.MoveFirst();
    if (!cad.Adiciona())
        return;
    PreencheDe(origem);
    // The copy's description is built anew: nothing in it was typed here.
    m_descricaoMontada = Text(8)->text();
    // With the baseline equal to the box, the comparison in MontaDescricao succeeds and even a
    // description typed for the source is replaced: "CHAPA ESPECIAL" becomes "CHAPA ACO 1020" if
    // that is what the short text and group build.
    MontaDescricao();
    // Comes after the copy, which brings the source's values, so that the new code is the one that
    // remains.
    Text(0)->setText(ProximoCodigo());
    Text(0)->setFocus();
}

void FrmCadMP::ImprimeFichas()
{
    try {
        std::unique_ptr<RelatorioScripts> relatorio = NovoRelatorio(Contexto());
        relatorio->AdicionaParametro(Contexto().NomeUsuario);
        // The code as a quoted text of the selection formula (a quote inside is doubled).
        const QString codigo = Text(0)->text().replace(QLatin1Char('"'), QLatin1String("\"\""));
        // For the code AB"1 the formula reads {CadItemOrc.Par1} = "AB""1"; undoubled, the inner
        // quote would end the text early.
        relatorio->CarregaRelatorio(QStringLiteral("RelMPFicha"),
                                    QStringLiteral("{CadItemOrc.Par1} = \"") + codigo + QLatin1Char('"'), true, 1);
    } catch (...) {
        TrataErro(Contexto(), QString());
    }
}
