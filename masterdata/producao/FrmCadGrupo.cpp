/*
 * Builds the machine-group register from a declarative definition and adds one link panel to each
 * of its four tabs. The constructor fills the type combo, builds each panel from a row of
 * kVinculos and loads the form; Form_Load then hands the panels the database. Every later step
 * hangs on the saved group code: it is read from the code box, passed to the panels to load their
 * links, and decides whether they are enabled. The panels, the tabs and the rows of kVinculos are
 * tied together by position alone, so the three must keep the same order.
 */
#include "masterdata/producao/FrmCadGrupo.h"

#include "core/base/Ampulheta.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/PainelVinculo.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// What sets one reason list apart from the others; the rest is the link panel's.
struct Vinculo {
    const char* nome; // ends the controls' names: "Atraso" → FrameAtraso, CmdAdicionarAtraso, LvAtraso
    const char* moldura;
    const char* lookup;
    const char* rotulo;
    const char* adicionar;
    const char* tabela;   // the link table
    const char* motivo;   // its column naming the reason
    const char* grupo;    // its column naming the group
    const char* registro; // the reason register's table (key Auto, shown Descricao)
    // Raw SQL without WHERE. It must begin with a bare column name, because Painel puts the table
    // name directly in front of it for the add-all condition.
    const char* condicao; // which reasons of the register may be linked; empty for all
    const char* duplicado;
    const char* todos;
    const char* exclui;
    const char* formulario; // the reason register's form, for "Cadastrar"
};

// clang-format off
const Vinculo kVinculos[4] = {
    {"Atraso", "Descrições de Atraso", "CtrlDescAtraso", "Descrição de Atraso:", "Adi&cionar",
     "CadGrupoMaqAtraso", "AutoDescAtraso", "AutoGrupoMaq", "CadDescAtraso", "",
     "Esta descrição de atraso já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de atraso?",
     "Deseja realmente deletar esta descrição de atraso?", "FrmCadDescAtraso"},
    {"Dif", "Motivo de quantidade inferior no apontamento.", "CtrlDescDif", "Motivo:", "Adicionar",
     "CadGrupoMaqDif", "AutoDescDif", "AutoGrupoMaq", "CadDescDif", "",
     "Este motivo já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de quantidade inferior?",
     "Deseja realmente deletar este motivo de quantidade inferior?", "FrmCadDif"},
    {"Parada", "Máquina Parada", "CtrlAponParada", "Motivo:", "Adicionar",
     "CadGrupoMaqParada", "AutoAponParada", "AutoGruMaq", "CadAponParada", "isMaquina = 1",
     "Este motivo já esta habilitado para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de Máquina parada?",
     "Deseja realmente deletar este motivo parada de máquina?", "FrmCadAponParada"},
    {"ClaRNC", "Classificação de RNC", "CtrlClaRNC", "Motivo:", "Adicionar",
     "CadGrupoMaqClaRNC", "AutoClaRNC", "AutoGruMaq", "CadClaRNC", "",
     "Esta Classificação já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as Classificações de RNC?",
     "Deseja realmente deletar esta classificação de rnc?", "FrmCadClaRNC"},
};
// clang-format on

PainelVinculo::Definicao Painel(const Vinculo& v)
{
    // The texts hold accented letters in UTF-8, so they are decoded explicitly.
    const auto texto = [](const char* s) { return QString::fromUtf8(s); };
    const QString nome = texto(v.nome), registro = texto(v.registro), condicao = texto(v.condicao);
    PainelVinculo::Definicao d;
    d.nome = QStringLiteral("Frame") + nome;
    d.moldura = texto(v.moldura);
    d.lookup = texto(v.lookup);
    d.rotulo = texto(v.rotulo);
    d.botao = QStringLiteral("CmdAdicionar") + nome;
    d.rotuloBotao = texto(v.adicionar);
    d.lista = QStringLiteral("Lv") + nome;
    d.vista = cadastro::VistaVinculo::Colunas;
    d.botaoCadastrar = QStringLiteral("CmdCadastrar") + nome;
    d.cadastrar = texto(v.formulario);
    d.tabela = texto(v.tabela);
    d.colunaDono = texto(v.grupo);
    d.colunaVinculado = texto(v.motivo);
    d.mostraChaveLinha = true; // the list's "Código" is the link's own number
    d.tabelaVinculado = registro;
    d.chaveVinculado = QStringLiteral("Auto");
    // With the Parada row this gives "Select Auto,Descricao from CadAponParada where isMaquina = 1
    // order by Descricao". Without a condition the second argument is empty and "order by" follows
    // the table name directly; the trailing space added to the condition keeps the two apart.
    d.sqlLookup = QStringLiteral("Select Auto,Descricao from %1 %2order by Descricao")
                      .arg(registro,
                           condicao.isEmpty() ? QString() : QStringLiteral("where ") + condicao + QLatin1Char(' '));
    d.codigoNumerico = true;
    d.ordem = registro + QStringLiteral(".Descricao");
    d.duplicado = texto(v.duplicado);
    d.todos = texto(v.todos);
    d.exclui = texto(v.exclui);
    // The table name is prefixed once: "isMaquina = 1" becomes "CadAponParada.isMaquina = 1". In a
    // condition with two columns the second would stay unqualified.
    d.condicaoTodos = condicao.isEmpty() ? QString() : registro + QLatin1Char('.') + condicao;
    return d;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Value 0 has to stay in it: Cadastro_BuscaCampos looks it up for groups whose type is
// null, and without it findData would return -1 and blank the combo.
const std::vector<FrmCadGrupo::TipoGrupo>& FrmCadGrupo::Tipos()
{
    // clang-format off
    static const std::vector<TipoGrupo> tipos = {
        {0, "Outros"},       {1, "Inspeção"},      {2, "Expedição"},     {3, "Serviço de terceiros"},
        {4, "Programação"},  {5, "Laser"},         {6, "Guilhotina"},    {7, "Puncionadeira"},
        {8, "Dobradeira"},   {9, "Solda"},         {10, "Pré-Expedição"}, {11, "Manutenção"},
        {12, "Extrusão"},    {13, "Impressão"},    {14, "Corte e Solda"}, {15, "Acabamento"},
        {16, "Corte Agua"},  {17, "Prensa"},       {18, "Serra Fita"},   {19, "Furação"},
        {20, "Rosca"},       {21, "Pintura"},
    };
    // clang-format on
    return tipos;
}

// Static because its result is an argument of the base constructor, which runs before any member
// of this class exists.
cadastro::Definicao FrmCadGrupo::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadGrupo");
    d.titulo = QStringLiteral("Cadastro de Grupo de Máquinas");
    // clang-format off
    d.controles = {
        // control    column       label         input kind    length  notes
        {"Text(0)",   "Codigo",    "Código:",    "N",          18,     CaixaCodigo | Desabilitado},
        {"Text(1)",   "Descricao", "Descrição:", "T",          60},
        {"cbTipo",    "Tipo",      "Tipo:",      Tipo::Combo,  24},
        {"CmdVisGru", "",          "...",        Tipo::Botao,  0,      MesmaLinha},
    };
    // The constructor puts the panel of kVinculos[i] on page i, so reordering the tabs here
    // without the table there would show links under the wrong caption.
    d.abas = {
        {"TabAtraso", "Atraso"},
        {"TabDif",    "Quantidade Inferior"},
        {"TabParada", "Máquina Parada"},
        {"TabClaRNC", "Classificação de RNC"},
    };
    d.interfaces = {
        "",
        {{"CtrlListar", "Select Codigo,Descricao from CadGruMaq order by Descricao", "Codigo", "Descricao",
          "Descricao", {{"Codigo", "Código"}, {"Descricao", "Descricao"}}}},
        {0, "CadGruMaq", "Codigo", 1, "", "Descricao", ""},
    };
    d.regras = {
        {validacao::Teste::EmBranco, "Text(1)", "É necessario definir uma descrição para o grupo de maquinas.", "Text(1)"},
    };
    d.dicas = {{"CmdVisGru", "Fazer visíveis no orçamento todos os postos deste grupo de máquina."}};
    // clang-format on
    return d;
}

FrmCadGrupo::FrmCadGrupo(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // Each entry carries its value as item data, so a type is found by value and not by its place
    // in the list.
    QComboBox* tipo = Combo(QStringLiteral("cbTipo"));
    for (const TipoGrupo& t : Tipos())
        tipo->addItem(QString::fromUtf8(t.texto), t.valor);
    // Adding the first item to an empty combo selects it, so the selection is taken back here;
    // otherwise "Outros" would look chosen.
    tipo->setCurrentIndex(-1);
    connect(Botao(QStringLiteral("CmdVisGru")), &QPushButton::clicked, this, [this] { CmdVisGru_Click(); });

    SSTab1 = Abas();
    // The page is the panel's parent and so owns it. Vinculos holds plain pointers for access
    // only, and each page must already have a layout.
    for (int i = 0; i < 4; ++i) {
        QWidget* pagina = SSTab1->widget(i);
        Vinculos[i] = new PainelVinculo(Contexto(), Painel(kVinculos[i]), pagina);
        pagina->layout()->addWidget(Vinculos[i]);
    }
    // Loading comes after the loop because CarregaListas and HabilitaListas use all four pointers
    // without a null check.
    Carrega();
}

void FrmCadGrupo::Form_Load()
{
    for (PainelVinculo* v : Vinculos)
        v->Abre(&Banco());
}

// Turns the code box into a number the links can be stored under. A new group counts as 0 whatever
// the box holds, since no row exists yet for a link to refer to. Otherwise " 12 " gives 12, and an
// empty or non-numeric text gives 0.
qint64 FrmCadGrupo::GrupoSalvo() const
{
    if (Cadastro().Modo() == ClsCadastro::Novo)
        return 0;
    bool ok = false;
    const qint64 g = Text(0)->text().trimmed().toLongLong(&ok);
    return ok ? g : 0;
}

void FrmCadGrupo::CarregaListas()
{
    // For a new group this is 0, so the panels are asked to load no group instead of keeping the
    // previous one's links.
    const qint64 g = GrupoSalvo();
    for (PainelVinculo* v : Vinculos)
        v->Carrega(g);
}

// For saved group 12, navigating enables all four panels, while editing leaves only Parada and
// ClaRNC enabled. With no saved group all four are disabled, whatever navegando says.
void FrmCadGrupo::HabilitaListas(bool navegando)
{
    // The delay and lower-quantity links wait while the group is new or edited; the other two
    // only need the group's saved code.
    const bool salvo = GrupoSalvo() > 0;
    Vinculos[0]->setEnabled(navegando && salvo);
    Vinculos[1]->setEnabled(navegando && salvo);
    Vinculos[2]->setEnabled(salvo);
    Vinculos[3]->setEnabled(salvo);
}

void FrmCadGrupo::Cadastro_Novo()
{
    CarregaListas();
    HabilitaListas(false);
    // The code box is disabled by its definition, so typing starts at the description.
    Text(1)->setFocus();
}

void FrmCadGrupo::Cadastro_Edit(bool& Enabled)
{
    // The engine's flag is passed on as navegando: false locks the first two panels.
    HabilitaListas(Enabled);
}

void FrmCadGrupo::Cadastro_BuscaCampos()
{
    // A group without a type reads as "Outros".
    const DBFuncCol* campo = Cadastro().Campo(QStringLiteral("Tipo"));
    // Only the combo is changed here; nothing is written to the group's row.
    if (campo && RuntimeVB::IsNull(campo->Valor()))
        Combo(QStringLiteral("cbTipo"))->setCurrentIndex(Combo(QStringLiteral("cbTipo"))->findData(0));
    // The links are read after the fields because GrupoSalvo takes the code from the box.
    CarregaListas();
    HabilitaListas(Cadastro().Modo() == ClsCadastro::Navegacao);
}

// Cancel is only ever raised, never lowered, so a refusal already set by the caller survives a
// "yes" here.
void FrmCadGrupo::Cadastro_ValidaExcluir(bool& Cancel)
{
    // The engine asks the delete guard after the question.
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Grupo de Máquinas?")))
        Cancel = true;
}

// Marks the workstations of the shown group as visible in the quotation. It does nothing without a
// saved group or without the user's consent.
void FrmCadGrupo::CmdVisGru_Click()
{
    const qint64 g = GrupoSalvo();
    if (g <= 0)
        return;
    if (!Pergunta(QStringLiteral("Deseja definir todos os postos de trabalho deste grupo como visíveis no orçamento?")))
        return;
    // The result is declared outside the inner block, which ends the life of ampulheta before the
    // message opens.
    bool ok;
    {
        Ampulheta ampulheta;
        // CadPosto.Tipo is compared with the group's code from Text(0), not with the type chosen
        // in cbTipo.
        ok = Banco().ExecutaInstrucao(QStringLiteral("UPDATE CadPosto SET MosOrc = 1 WHERE Tipo = ?"), {g}).Ok();
    }
    if (ok)
        Informa(QStringLiteral("Postos definidos com Sucesso!"));
}
