/*
 * Serves five small reason registers with one form class: kFamilia holds a row of names, queries
 * and messages per register, and Tabelas turns the chosen row into the definition the form engine
 * runs. The stop reasons add a machine or employee choice, and the two scrap registers add a panel
 * of linked workstations. The Cadastro_ hooks keep these extras in step with the record as it is
 * cleared, loaded, edited and saved, testing the pointers to skip what a register lacks. Scrap
 * descriptions are checked in Cadastro_ValidaGravar, the others in CmdAdicionar_Click.
 */
#include "masterdata/producao/CadastroMotivo.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/PainelVinculo.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace cadastro;
using validacao::Teste;

// What differs between the registers. The rows of kFamilia are filled by position and most fields
// are plain strings, so two swapped values still compile: a field added or moved here must be
// matched in all five rows.
struct CadastroMotivo::Linha {
    Familia familia;
    const char* nome;
    const char* titulo;
    // Empty for the first three registers; the scrap ones give a menu name.
    const char* objNivel;
    const char* tabela;
    const char* chave;
    int tipoChave;
    const char* ordem;
    const char* identidade;
    const char* colunaCodigo;
    const char* colunaDescricao;
    bool refugo; // the scrap registers: ValidaGravar, guard before the question, workstations
    const char* listar;
    const char* listarCodigo;
    const char* listarDescricao;
    const char* rotuloDescricao; // the search list's caption of the description
    const char* descricaoVazia;  // the message of an empty (first three) or blank (scrap) description
    const char* duplicado;       // scrap registers: a new record with a description in use
    const char* perguntaExcluir;
    const char* sair;
    const char* tabelaPostos; // the workstation links of a scrap register
    const char* colunaPostos;
    const char* palavraPostos;
};

namespace {

using F = CadastroMotivo::Familia;

// clang-format off
const CadastroMotivo::Linha kFamilia[] = {
    {F::Parada, "FrmCadAponParada", "Cadastro de Motivo de Parada", "",
     "CadAponParada", "Auto", 0, "Descricao", "Auto", "Auto", "Descricao", false,
     "Select Auto,Descricao,case when ismaquina = 0 then 'Funcionario' else 'Maquina' end as Tipo from CadAponParada order by Descricao",
     "Auto", "Descricao", "Descricao",
     "Você precisa preencher a Descrição do Motivo.", "",
     "Deseja realmente excluir esta Descrição do Motivo?", "Sai&r", "", "", ""},
    {F::Atraso, "FrmCadDescAtraso", "Cadastro de Descrição de Atraso.", "",
     "CadDescAtraso", "Auto", 0, "Descricao", "Auto", "Auto", "Descricao", false,
     "Select Auto,Descricao from CadDescAtraso order by Descricao", "Auto", "Descricao", "Descricao",
     "Você precisa preencher a Descrição de Atraso.", "",
     "Deseja realmente excluir esta Descrição de Atraso?", "Sai&r", "", "", ""},
    {F::Dif, "FrmCadDif", "Cadastro de Motivo de quantidade inferior no apontamento.", "",
     "CadDescDif", "Auto", 0, "Descricao", "Auto", "Auto", "Descricao", false,
     "Select Auto,Descricao from CadDescDif order by Descricao", "Auto", "Descricao", "Descricao",
     "Você precisa preencher a Descrição do Motivo.", "",
     "Deseja realmente excluir esta Descrição do Motivo?", "Sai&r", "", "", ""},
    {F::RefMotivo, "FrmCadRefMotivo", "Cadastro de Motivo do Refugo", "MnuCadRefMotivo",
     "CadRefMotivo", "codigo", 1, "descricao", "Codigo", "CODIGO", "DESCRICAO", true,
     "Select codigo,descricao from CadRefMotivo order by descricao", "codigo", "descricao", "Descrição",
     "É necessário informar a descrição do motivo!", "Já existe um motivo com a mesma descrição no sistema!",
     "Deseja realmente excluir este Registro?", "&Sair", "CadRefMotPos", "Motivo", "motivo"},
    {F::RefDefeito, "FrmCadRefDefeito", "Cadastro de Defeito do Refugo", "MnuCadRefDefeito",
     "CadRefDefeito", "codigo", 1, "descricao", "Codigo", "CODIGO", "DESCRICAO", true,
     "Select codigo,descricao from CadRefDefeito order by descricao", "codigo", "descricao", "Descrição",
     "É necessário informar a descrição do defeito!", "Já existe um defeito com a mesma descrição no sistema!",
     "Deseja realmente excluir este Registro?", "&Sair", "CadRefDefPos", "Defeito", "defeito"},
};
// clang-format on

const CadastroMotivo::Linha& LinhaDe(F familia)
{
    // Must iterate by reference: the function returns a reference to the table's element, and a
    // copy would be gone on return.
    for (const auto& l : kFamilia)
        if (l.familia == familia)
            return l;
    // A family with no row gets the first one, the stop reasons, so the reference returned is
    // valid in any case.
    return kFamilia[0];
}

// The literals hold accented text such as "Descrição", hence the UTF-8 conversion.
QString S(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

// Static, because it runs while the base class is still being constructed and can use no member of
// the form.
cadastro::Definicao CadastroMotivo::Tabelas(Familia familia)
{
    const Linha& l = LinhaDe(familia);
    cadastro::Definicao d;
    d.nome = S(l.nome);
    d.titulo = S(l.titulo);
    d.sair = S(l.sair);
    // The user never types a code: the key box is disabled.
    d.controles = {
        {"Text(0)", S(l.colunaCodigo), "Código", "N", l.refugo ? 5 : 0, CaixaCodigo | Desabilitado},
        {"Text(1)", S(l.colunaDescricao), "Descrição", "T", l.refugo ? 255 : 0},
    };
    d.interfaces = {
        S(l.objNivel),
        {{"CtrlListar",
          S(l.listar),
          S(l.listarCodigo),
          S(l.listarDescricao),
          S(l.listarDescricao),
          {{S(l.listarCodigo), "Código"}, {S(l.listarDescricao), S(l.rotuloDescricao)}}}},
        {0, S(l.tabela), S(l.chave), l.tipoChave, "", S(l.ordem), S(l.identidade)},
    };
    return d;
}

CadastroMotivo::CadastroMotivo(ContextoSistema& ctx, Familia familia)
    : FormularioCadastro(ctx, Tabelas(familia)), m_linha(LinhaDe(familia))
{
    // Read before anything is added, so the extra part lands below the boxes. The frame and the
    // panel can share this row because no family has both.
    const int linhaGrade = Grade()->rowCount();
    if (familia == Familia::Parada) {
        FrameTipo = new QGroupBox(QStringLiteral("Tipo"), this);
        FrameTipo->setObjectName(QStringLiteral("FrameTipo"));
        auto* opcoes = new QHBoxLayout(FrameTipo);
        const char* rotulos[] = {"Maquina", "Funcionário"};
        for (int i = 0; i < 2; ++i) {
            OptTipo[i] = new QRadioButton(S(rotulos[i]), FrameTipo);
            OptTipo[i]->setObjectName(QStringLiteral("OptTipo_%1").arg(i));
            opcoes->addWidget(OptTipo[i]);
            // The clicked signal comes from the user and not from setChecked, so showing a loaded
            // record does not count as a change to it.
            connect(OptTipo[i], &QRadioButton::clicked, this, [this] { Cadastro().Check_Click(); });
        }
        opcoes->addStretch();
        OptTipo[0]->setChecked(true);
        Grade()->addWidget(FrameTipo, linhaGrade, 0, 1, Grade()->columnCount());
    }
    if (m_linha.refugo) {
        PainelVinculo::Definicao vinculo;
        vinculo.tabela = S(m_linha.tabelaPostos);
        vinculo.colunaDono = S(m_linha.colunaPostos);
        // Inactive workstations are not offered for linking.
        vinculo.sqlLookup = QStringLiteral("Select Codigo,Descricao from CadPosto where inativo=0 order by Descricao");
        vinculo.varios = true;
        // For the reasons register the question ends in "para este motivo?", for the defects one
        // in "para este defeito?".
        vinculo.todos =
            QStringLiteral("Deseja Inserir todos os Postos de trabalhos para este %1?").arg(S(m_linha.palavraPostos));
        vinculo.soNavegando = true;
        Postos = new PainelVinculo(Contexto(), std::move(vinculo), this);
        Grade()->addWidget(Postos, linhaGrade, 0, 1, Grade()->columnCount());
        Grade()->setRowStretch(linhaGrade, 1);
        Postos->Abre(&Banco());
    }
    // Comes last, so that a hook run by the loading finds the frame or the panel already in place;
    // with a null pointer it would skip it.
    Carrega();
}

// Handles the button that both starts and saves a record; its caption tells which of the two comes
// next.
void CadastroMotivo::CmdAdicionar_Click()
{
    // The scrap registers keep the standard course, as their checks run in Cadastro_ValidaGravar.
    if (m_linha.refugo) {
        FormularioCadastro::CmdAdicionar_Click();
        return;
    }
    QPushButton* salvar = Botao(QStringLiteral("CmdAdicionar"));
    QPushButton* listar = Botao(QStringLiteral("CmdListar"));
    if (salvar->text() == QLatin1String("&Salvar") && Text(1)->text().isEmpty()) {
        // Without a dialog service the message is skipped, but the save is still stopped.
        if (Contexto().dialogos)
            Contexto().dialogos->Mensagem(S(m_linha.descricaoVazia), Dialogos::Icone::Exclamacao,
                                          Contexto().TituloPrograma);
        Text(1)->setFocus();
        return;
    }
    Cadastro().Adiciona();
    // Read after Adiciona, which may have changed the caption. "&Adicionar" means that no record
    // is open, so searching is allowed; otherwise the list button is disabled and the cursor goes
    // to the description.
    const bool navegando = salvar->text() == QLatin1String("&Adicionar");
    if (listar)
        listar->setEnabled(navegando);
    if (!navegando)
        Text(1)->setFocus();
}

void CadastroMotivo::Cadastro_Limpar()
{
    if (Postos)
        Postos->Limpa();
}

// The panel takes the opposite of the flag: Enabled false makes its links editable, and true locks
// them.
void CadastroMotivo::Cadastro_Edit(bool& Enabled)
{
    if (Postos)
        Postos->DefineEdicao(!Enabled);
}

void CadastroMotivo::Cadastro_BuscaCampos()
{
    if (FrameTipo) {
        const DBFuncCol* tipo = Cadastro().Campo(QStringLiteral("isMaquina"));
        // A missing field, a null or 0 selects the employee option, any other number the machine.
        // The option index runs opposite to the column: machine is option 0 but is stored as 1.
        const bool maquina = tipo && !tipo->Valor().isNull() && tipo->Valor().toInt() != 0;
        OptTipo[maquina ? 0 : 1]->setChecked(true);
    }
    // Takes the code from the key box, so an empty box loads the links of code 0.
    if (Postos)
        Postos->Carrega(Text(0)->text().trimmed().toLongLong());
}

void CadastroMotivo::Cadastro_GravaCampos()
{
    // Sets the value on the record's field and writes nothing itself, so it has to run before the
    // record is stored.
    if (FrameTipo)
        if (DBFuncCol* tipo = Cadastro().Campo(QStringLiteral("isMaquina")))
            tipo->setValor(OptTipo[0]->isChecked() ? 1 : 0);
}

void CadastroMotivo::Cadastro_ValidaGravar(bool& Cancel)
{
    if (!m_linha.refugo)
        return;
    // The duplicate is tested before the blank description, and both send the user back to the
    // description box.
    validacao::Valida(*this,
                      {{Teste::Duplicado, "Text(1)", S(m_linha.duplicado), "Text(1)", S(m_linha.colunaDescricao)},
                       {Teste::EmBranco, "Text(1)", S(m_linha.descricaoVazia), "Text(1)"}},
                      Cancel);
}

void CadastroMotivo::Cadastro_ValidaExcluir(bool& Cancel)
{
    // Comes before the question, so the user is not asked to confirm a delete that existing links
    // would refuse.
    if (m_linha.refugo && Cadastro().ExisteRelacionamento()) {
        Cancel = true;
        return;
    }
    Cancel = !Pergunta(S(m_linha.perguntaExcluir));
}
