/*
 * Registers drawing revisions on top of the shared register form, which gets its boxes, list and
 * table from Tabelas and calls the overrides here as a record is started, loaded, saved or
 * deleted. Starting a record unlocks the key boxes and fills in date, time and user; loading one
 * locks them again. Entering the revision box asks the revision service for a proposal, which
 * needs the customer and the drawing to be filled first.
 */
#include "masterdata/auxiliares/FrmCadDesRev.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "masterdata/ServicoRevisaoDesenho.h"

#include <QEvent>
#include <QLineEdit>

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadDesRev::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadDesRev");
    d.titulo = QStringLiteral("Cadastro de Revisão");
    // clang-format off
    d.controles = {
        // control   column         label          input kind    length  notes
        {"Text(0)",  "Auto",        "Id:",         "",           0,      CaixaCodigo | Desabilitado},
        {"CtrlCli",  "Cliente",     "Cliente:",    Tipo::Lookup, 0,      MudancaEdita},
        {"Text(1)",  "Desenho",     "Desenho:",    ""},
        {"Text(2)",  "Revisao",     "Revisão:",    ""},
        {"Text(3)",  "CriadaEm",    "Criada em:",  "",           0,      Desabilitado},
        {"Text(4)",  "DataCriacao", "Data:",       "",           0,      Desabilitado},
        {"Text(5)",  "CriadaPor",   "Criada por:", "",           0,      Desabilitado},
        {"Text(6)",  "Descritivo",  "Descritivo:", "",           0,      MultiLinha | DuasBarras},
    };
    // The left join keeps revisions whose customer has no CadCli row in the list, with an empty
    // name. The leading 0 in the table entry is the index of the code box, Text(0).
    d.interfaces = {
        "MnAdiOrc",
        {{"CtrlListar", "select CadDesRev.Auto as Id,CadCli.NOMECLI as Cliente,caddesrev.Desenho,caddesrev.Revisao,"
                        "caddesrev.CriadaEm,caddesrev.Descritivo from caddesrev left join cadcli on "
                        "caddesrev.cliente = cadcli.codicli order by cliente,desenho,revisao",
          "Id", "revisao", {}}},
        {0, "CadDesRev", "Auto", 0, "", "Revisao", "Auto"},
    };
    // clang-format on
    return d;
}

FrmCadDesRev::FrmCadDesRev(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Carrega();
    // QLineEdit has no signal for gaining focus, so the form watches the revision box through
    // eventFilter.
    Text(2)->installEventFilter(this);
}

void FrmCadDesRev::Form_Load()
{
    ModuloCtrlText::AbreCtrlCliente(*CtrlLookup(QStringLiteral("CtrlCli")));
}

void FrmCadDesRev::HabilitaChave(bool habilita)
{
    CtrlLookup(QStringLiteral("CtrlCli"))->setHabilitado(habilita);
    Text(1)->setEnabled(habilita);
    Text(2)->setEnabled(habilita);
}

void FrmCadDesRev::Cadastro_Novo()
{
    // Undoes the lock that Cadastro_BuscaCampos left if a saved revision was shown before.
    HabilitaChave(true);
    DBFunc& db = Banco();
    // The three boxes filled here are disabled in Tabelas, so this is where their values come from
    // on a new record.
    Text(3)->setText(db.DataHora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    Text(4)->setText(db.Data().toString(QStringLiteral("dd/MM/yyyy")));
    Text(5)->setText(Contexto().NomeUsuario);
}

void FrmCadDesRev::Cadastro_BuscaCampos()
{
    // A saved revision keeps its customer, drawing and revision.
    HabilitaChave(false);
}

void FrmCadDesRev::PropoeRevisao()
{
    CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
    // A revision already in the box is never overwritten, whether typed or proposed. Emptying the
    // box and entering it again asks for a new proposal.
    if (Cadastro().Modo() != ClsCadastro::Novo || !Text(2)->text().isEmpty() || cliente->Codigo().isEmpty()
        || Text(1)->text().isEmpty())
        return;
    // The sheets compute it (and report their own error); without them the register says so.
    try {
        Text(2)->setText(Contexto().Servico<ServicoRevisaoDesenho>().PegaRevisaoNova(Banco(), cliente->Codigo().toInt(),
                                                                                     Text(1)->text()));
    } catch (...) {
        // After a failure the box stays empty and the user can still type a revision; if not,
        // Cadastro_ValidaGravar refuses the save.
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("PegaRevisaoNova"));
    }
}

bool FrmCadDesRev::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Text(2) && evento->type() == QEvent::FocusIn)
        PropoeRevisao();
    // The proposal does not consume the focus event: the base class still decides what happens to
    // it.
    return FormularioCadastro::eventFilter(objeto, evento);
}

void FrmCadDesRev::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::EmBranco, "CtrlCli", "Campo cliente é obrigatório."},
        {Teste::EmBranco, "Text(1)", "Campo desenho é obrigatório."},
        {Teste::EmBranco, "Text(2)", "Campo revisão é obrigatório."},
        {Teste::EmBranco, "Text(6)", "Campo descritivo é obrigatório."},
    }, Cancel);
    // clang-format on
}

void FrmCadDesRev::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = !Pergunta(QStringLiteral("Deseja realmente excluir esta revisão?"));
}
