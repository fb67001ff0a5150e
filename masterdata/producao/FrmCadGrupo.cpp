#include "masterdata/producao/FrmCadGrupo.h"

#include "core/base/Ampulheta.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsCadastro.h"
#include "masterdata/producao/ListaVinculoMotivo.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// clang-format off
const ListaVinculoMotivo::Definicao kVinculos[4] = {
    {"Atraso", "Descrições de Atraso", "CtrlDescAtraso", "Descrição de Atraso:",
     "Select Auto,Descricao from CadDescAtraso order by Descricao", "Adi&cionar",
     "CadGrupoMaqAtraso", "AutoDescAtraso", "AutoGrupoMaq", "CadDescAtraso", "",
     "Esta descrição de atraso já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de atraso?",
     "Deseja realmente deletar esta descrição de atraso?", "FrmCadDescAtraso"},
    {"Dif", "Motivo de quantidade inferior no apontamento.", "CtrlDescDif", "Motivo:",
     "Select Auto,Descricao from CadDescDif order by Descricao", "Adicionar",
     "CadGrupoMaqDif", "AutoDescDif", "AutoGrupoMaq", "CadDescDif", "",
     "Este motivo já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de quantidade inferior?",
     "Deseja realmente deletar este motivo de quantidade inferior?", "FrmCadDif"},
    {"Parada", "Máquina Parada", "CtrlAponParada", "Motivo:",
     "Select Auto,Descricao from CadAponParada where ismaquina=1 order by Descricao", "Adicionar",
     "CadGrupoMaqParada", "AutoAponParada", "AutoGruMaq", "CadAponParada", "isMaquina = 1",
     "Este motivo já esta habilitado para este grupo de máquinas.",
     "Deseja adicionar todas as descrições de Máquina parada?",
     "Deseja realmente deletar este motivo parada de máquina?", "FrmCadAponParada"},
    {"ClaRNC", "Classificação de RNC", "CtrlClaRNC", "Motivo:",
     "Select Auto,Descricao from CadClaRNC order by Descricao", "Adicionar",
     "CadGrupoMaqClaRNC", "AutoClaRNC", "AutoGruMaq", "CadClaRNC", "",
     "Esta Classificação já esta habilitada para este grupo de máquinas.",
     "Deseja adicionar todas as Classificações de RNC?",
     "Deseja realmente deletar esta classificação de rnc?", "FrmCadClaRNC"},
};
// clang-format on

} // namespace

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
    // clang-format on
    return d;
}

FrmCadGrupo::FrmCadGrupo(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    QComboBox* tipo = Combo(QStringLiteral("cbTipo"));
    for (const TipoGrupo& t : Tipos())
        tipo->addItem(QString::fromUtf8(t.texto), t.valor);
    tipo->setCurrentIndex(-1);
    QPushButton* vis = Botao(QStringLiteral("CmdVisGru"));
    vis->setToolTip(QStringLiteral("Fazer visíveis no orçamento todos os postos deste grupo de máquina."));
    vis->setAutoDefault(false);
    connect(vis, &QPushButton::clicked, this, [this] { CmdVisGru_Click(); });

    SSTab1 = Abas();
    for (int i = 0; i < 4; ++i) {
        QWidget* pagina = SSTab1->widget(i);
        Vinculos[i] = new ListaVinculoMotivo(kVinculos[i], pagina);
        pagina->layout()->addWidget(Vinculos[i]);
    }
    Carrega();
}

void FrmCadGrupo::Form_Load()
{
    for (ListaVinculoMotivo* v : Vinculos)
        v->Abre(&Banco());
}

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
    const qint64 g = GrupoSalvo();
    for (ListaVinculoMotivo* v : Vinculos)
        v->Carrega(g);
}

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
    Text(1)->setFocus();
}

void FrmCadGrupo::Cadastro_Edit(bool& Enabled)
{
    HabilitaListas(Enabled);
}

void FrmCadGrupo::Cadastro_BuscaCampos()
{
    // A group without a type reads as "Outros".
    const DBFuncCol* campo = Cadastro().Campo(QStringLiteral("Tipo"));
    if (campo && RuntimeVB::IsNull(campo->Valor()))
        Combo(QStringLiteral("cbTipo"))->setCurrentIndex(Combo(QStringLiteral("cbTipo"))->findData(0));
    CarregaListas();
    HabilitaListas(Cadastro().Modo() == ClsCadastro::Navegacao);
}

void FrmCadGrupo::Cadastro_ValidaExcluir(bool& Cancel)
{
    // The engine asks the delete guard after the question.
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Grupo de Máquinas?")))
        Cancel = true;
}

void FrmCadGrupo::CmdVisGru_Click()
{
    const qint64 g = GrupoSalvo();
    if (g <= 0)
        return;
    if (!Pergunta(QStringLiteral("Deseja definir todos os postos de trabalho deste grupo como visíveis no orçamento?")))
        return;
    bool ok;
    {
        Ampulheta ampulheta;
        ok = Banco().ExecutaInstrucao(QStringLiteral("UPDATE CadPosto SET MosOrc = 1 WHERE Tipo = ?"), {g}).Ok();
    }
    if (ok)
        Informa(QStringLiteral("Postos definidos com Sucesso!"));
}
