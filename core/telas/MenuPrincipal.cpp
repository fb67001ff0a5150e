/*
 * Keeps the main window's menus and toolbar as two constant tables and answers lookups on them.
 * Rows refer to each other by text key: pai names the row of the enclosing menu, and a button's
 * item and chaveMenu name menu rows, so renaming a key means changing those references too. A
 * caller walks the tables through Itens and Botoes, turns a key into its row with AchaItem, and
 * turns a row's key into the rights catalogue's spelling with ChaveDireito. The tables are
 * compile-time constants that live for the whole run, so nothing is allocated or freed here.
 */
#include "core/telas/MenuPrincipal.h"

#include <cstring>
#include <strings.h>

namespace MenuPrincipal {
namespace {
// Modules named in the tooltip of an item whose form is not installed yet.
constexpr const char* kFormularios = "Serviços de Formulários";
// The module column is independent of the menu a row sits in. The menu mnCad also holds rows
// naming kQualidade, such as mnuCertificados and mnuCadManuSetor, so moving a row to another menu
// does not by itself change its module.
constexpr const char* kCadastros = "Cadastros";
// One name has to serve both candidates of MnAdiOrc, "FrmOrcPlastico|FrmFicha", because a row has
// a single modulo whatever form is chosen.
constexpr const char* kFichas = "Fichas Técnicas";
// Named by MnServ, MnPos and MnCopiaOS, while their neighbours in the menu mnPla name other
// modules.
constexpr const char* kOS = "Ordens de Serviço";
// Shared by rows of two menus, mnPla and MnProd. These accented names are plain char literals, so
// code that turns them into a QString has to decode them with the encoding they were compiled in.
constexpr const char* kProducao = "Programação e Produção";
// The menu MnOrc carries its own literal, "&Comercial", with the access key mark. Changing this
// constant therefore alters the module's name but not the menu's caption.
constexpr const char* kComercial = "Comercial";
// Its rows, mnuProjetos, mnuRelProj and mnuLstMat, sit in MnOrc among rows of kComercial and
// kFichas, so one menu can be only partly served when a module is absent.
constexpr const char* kProjetos = "Projetos";
// Covers more than reports: the label rows MnRelEti and mnuEtiLote, the queries row mnuConsultas
// and the register mnuCadBIEmails name it as well.
constexpr const char* kRelatorios = "Relatórios e Consultas";
// Named by two of the three rows of MnuMRP. The third, MnuRecomendacoes, has neither form nor
// module, so a null modulo can also occur on a row that is not a menu or a separator.
constexpr const char* kEstoque = "Estoque e Planejamento";
// Used by the single row mnuRelMatCAM, which stands between rows of kRelatorios because the table
// follows display order and is not grouped by module.
constexpr const char* kCAM = "Integração CAM";
// Rows of three menus share it: mnCad, mnPla and mnuManutencao.
constexpr const char* kQualidade = "Manutenção e Qualidade";
// Also given to rows without a form: mnBackup, mnIndices and the two export rows. A non-null
// modulo therefore does not imply a non-null formulario, and each has to be tested on its own.
constexpr const char* kAdministracao = "Administração";

using A = Acao;

// clang-format off
constexpr Item kItens[] = {
    {"mnCad", nullptr, "Ca&dastros", nullptr, A::Menu, nullptr, nullptr},
    {"MnCli", "mnCad", "&Clientes", "Ctrl+L", A::Formulario, "FrmCadCli", kCadastros},
    {"mnMat", "mnCad", "&Matéria Prima", "Ctrl+M", A::Formulario, "FrmCadMP", kCadastros},
    {"mnuCompMP", "mnCad", "Composição da Matéria Prima", nullptr, A::Escolha, "FrmCadCompMP", kCadastros},
    {"MnuGrupo", "mnCad", "&Grupo", "Ctrl+G", A::Formulario, "FrmCadGrupoH", kCadastros},
    {"mnPosto", "mnCad", "&Posto de Trabalho", "Ctrl+B", A::Formulario, "FrmCadPosto", kCadastros},
    {"mnTrat", "mnCad", "&Serviço de terceiros", "Ctrl+T", A::Formulario, "FrmCadTrat", kCadastros},
    {"mnCadVend", "mnCad", "&Funcionário", "Ctrl+F", A::Formulario, "FrmCadVend", kCadastros},
    {"mnCadTur", "mnCad", "T&urnos", nullptr, A::Formulario, "FrmCadTur2", kCadastros},
    {"mnCalPos", "mnCad", "Ca&lendário dos Postos de Trabalho", nullptr, A::Formulario, "FrmPosCal", kCadastros},
    {"mnuGruOS", "mnCad", "Grupo de Ordem de Serviço", nullptr, A::Formulario, "FrmCadGruOS", kCadastros},
    {"mnuCadRefMotivo", "mnCad", "Motivo do Refugo", nullptr, A::Formulario, "FrmCadRefMotivo", kCadastros},
    {"mnuCadRefDefeito", "mnCad", "Defeito do Refugo", nullptr, A::Formulario, "FrmCadRefDefeito", kCadastros},
    {"mnuLinha6", "mnCad", "-", nullptr, A::Separador, nullptr, nullptr},
    {"MnuClaFis", "mnCad", "Classificação Fiscal", nullptr, A::Formulario, "FrmCadClaFis", kCadastros},
    {"MnuProAca", "mnCad", "Produtos Acabados", nullptr, A::Formulario, "FrmCadProAca", kCadastros},
    {"mnLinha5", "mnCad", "-", nullptr, A::Separador, nullptr, nullptr},
    {"mnuCertificados", "mnCad", "Certificados", nullptr, A::Formulario, "FrmCadCert", kQualidade},
    {"MnuCond", "mnCad", "Condições de Pagamento", nullptr, A::Formulario, "FrmCadCond", kCadastros},
    {"MnuCadFor", "mnCad", "Fornecedores", nullptr, A::Formulario, "FrmCadFor", kCadastros},
    {"mnuTrans", "mnCad", "Transportadora", nullptr, A::Formulario, "FrmTrans", kCadastros},
    {"mnuTipoMov", "mnCad", "Tipos de Movimentação", nullptr, A::Formulario, "FrmCadTipoMov", kCadastros},
    // The business product's registers, shown only where it never ran on the database.
    {"mnuCadUnidade", "mnCad", "Unidades de Medida", nullptr, A::Formulario, "FrmCadUnidade", kCadastros},
    {"mnuCadStatusOrc", "mnCad", "Status de Orçamento", nullptr, A::Formulario, "FrmCadStatusOrc", kCadastros},
    {"mnuLinha7", "mnCad", "-", nullptr, A::Separador, nullptr, nullptr},
    {"mnuCadManuSetor", "mnCad", "Setor", nullptr, A::Formulario, "FrmCadManuSetor", kQualidade},
    {"mnuCadManuTrf", "mnCad", "Tarefa", nullptr, A::Formulario, "FrmCadManuTrf", kQualidade},
    {"mnuCadManuSit", "mnCad", "Situação da Manutenção", nullptr, A::Formulario, "FrmCadManuSit", kQualidade},
    {"mnlinha1", "mnCad", "-", nullptr, A::Separador, nullptr, nullptr},
    {"mnDadosEmp", "mnCad", "&Dados da Empresa", "Ctrl+E", A::Formulario, "FrmCadEmp", kCadastros},

    {"MnOrc", nullptr, "&Comercial", nullptr, A::Menu, nullptr, nullptr},
    {"mnuOrcTez", "MnOrc", "Orçamentos", nullptr, A::Formulario, "FrmCadOrcTez", kComercial},
    {"mnuProjetos", "MnOrc", "Pro&jetos", "Ctrl+R", A::Formulario, "FrmProjeto", kProjetos},
    {"MnAdiOrc", "MnOrc", "&Ficha Técnica", "Ctrl+O", A::Escolha, "FrmOrcPlastico|FrmFicha", kFichas},
    {"MnPedInt", "MnOrc", "&Pedido Interno", "Ctrl+I", A::Formulario, "FrmPedIntII", kComercial},
    {"mnLinha2", "MnOrc", "-", nullptr, A::Separador, nullptr, nullptr},
    {"mnuRelProj", "MnOrc", "Relatório de Projeto", nullptr, A::Formulario, "FrmRelProj", kProjetos},
    {"MnRelatorio", "MnOrc", "Relatório de Ficha Técnicas", "Shift+F1", A::Formulario, "FrmRelOrc", kFichas},
    {"mnRelPed", "MnOrc", "Relatório Pedido &Interno", "Shift+F2", A::Formulario, "FrmRelPed", kComercial},
    {"MnuRelPedAber", "MnOrc", "Relatório de Pedidos em Aberto", nullptr, A::Formulario, "FrmPedAber", kComercial},
    {"mnuLstMat", "MnOrc", "Lista de Materiais", nullptr, A::Formulario, "FrmListMat", kProjetos},

    {"MnuMRP", nullptr, "MRP", nullptr, A::Menu, nullptr, nullptr},
    {"MnuPrevisoes", "MnuMRP", "Previsões", nullptr, A::Formulario, "FrmPrevVenda", kEstoque},
    {"MnuCenarios", "MnuMRP", "Cenários", nullptr, A::Formulario, "FrmCadCnr", kEstoque},
    {"MnuRecomendacoes", "MnuMRP", "Recomendações", nullptr, A::Nenhuma, nullptr, nullptr},

    {"mnPla", nullptr, "Plane&jamento", nullptr, A::Menu, nullptr, nullptr},
    {"MnServ", "mnPla", "&Ordem de Serviço", "Ctrl+S", A::Formulario, "FrmOS", kOS},
    {"MnPos", "mnPla", "&Posições", nullptr, A::Formulario, "FrmPos", kOS},
    {"mnuAgruSeq", "mnPla", "Agrupar Sequências", nullptr, A::Escolha, "FrmAgruOS|FrmAgruOS2", kProducao},
    {"MnCopiaOS", "mnPla", "&Copiar O.S.", "Ctrl+K", A::Formulario, "FrmCopia", kOS},
    {"MnCargMaq", "mnPla", "C&arga Máquina", nullptr, A::Formulario, "FrmCargMaq", kProducao},
    {"mnAceSeq", "mnPla", "&Reprogramar Sequências", nullptr, A::Formulario, "FrmAceSeq", kProducao},
    {"mnlinha4", "mnPla", "-", nullptr, A::Separador, nullptr, nullptr},
    {"MnRelEti", "mnPla", "Imprimir &Etiquetas", "Shift+F3", A::Formulario, "FrmRelEti", kRelatorios},
    {"mnuEtiLote", "mnPla", "Imprimir Etiquetas de Lote", nullptr, A::Formulario, "FrmEtiLote", kRelatorios},
    {"MnRelPos", "mnPla", "Imprimir Po&sições", "Shift+F4", A::Formulario, "FrmRelPos", kProducao},
    {"mnuLisAgre", "mnPla", "Lista de Agregados da O.S.", nullptr, A::Formulario, "FrmRelLisAgre", kProducao},
    {"MnuLisOSLib", "mnPla", "Lista de O.S. Liberadas para Produção", nullptr, A::Formulario, "FrmRelOSLibImp", kProducao},
    {"mnuOSSemProg", "mnPla", "Lista de O.S. sem Programação", nullptr, A::Formulario, "FrmOSSemProg", kProducao},
    {"mnuRelNec", "mnPla", "Relatório de Necessidades", nullptr, A::Formulario, "FrmRelNec", kRelatorios},
    {"mnuRelSolRNC", "mnPla", "Relatório de Solicitações de RNC", nullptr, A::Formulario, "FrmRelSolRNC", kQualidade},

    {"MnProd", nullptr, "&Produção", nullptr, A::Menu, nullptr, nullptr},
    {"mnSit", "MnProd", "&Situação das Máquinas", "Shift+F5", A::Direto, "FrmFabrica", kProducao},
    {"mnLinha3", "MnProd", "-", nullptr, A::Separador, nullptr, nullptr},
    {"mnAcoDiaPos", "MnProd", "Acompanhamento &Diário da Produção", "Shift+F6", A::Formulario, "FrmAcoDiaPos", kProducao},
    {"mnRelProd", "MnProd", "Relatório de &Produção", "Shift+F7", A::Formulario, "FrmRelProd", kRelatorios},
    {"mnRelApont", "MnProd", "Relatório de &Apontamento", "Shift+F8", A::Formulario, "FrmRelApont", kRelatorios},
    {"mnRelExe", "MnProd", "Relatório de &Execuções", "Shift+F9", A::Formulario, "FrmRelExe", kRelatorios},
    {"MnuRelFunParada", "MnProd", "Relatório de Parada de Funcionário", "Ctrl+F3", A::Formulario, "FrmRelFunParada", kRelatorios},
    {"mnuRelFunExeParada", "MnProd", "Relatório de Produtividade Funcionário", nullptr, A::Formulario, "FrmRelFunExeParada", kRelatorios},
    {"mnRelMes", "MnProd", "Relatório do &Mês", nullptr, A::Formulario, "FrmRelMes", kRelatorios},
    {"mnRelHorProPos", "MnProd", "Relatório de &Horas Programadas por Posto", "Shift+F11", A::Formulario, "FrmRelHorProPos", kRelatorios},
    {"mnRelHorPed", "MnProd", "Relatório de Pre&visão da Produção", "Shift+F12", A::Formulario, "FrmRelHorPed", kRelatorios},
    {"mnuRelMatPro", "MnProd", "Relatório de Material", nullptr, A::Formulario, "FrmRelMatPro2", kRelatorios},
    {"mnuRelMatCAM", "MnProd", "Relatório de Material CAM", nullptr, A::Formulario, "FrmRelMatCAM", kCAM},
    {"mnuRelPontualidade", "MnProd", "Relatório de Pontualidade", nullptr, A::Formulario, "FrmRelPontualidade", kRelatorios},
    {"mnuRelMatTer", "MnProd", "Relatório de Material em poder de Terceiros", nullptr, A::Formulario, "FrmRelMatTer", kRelatorios},
    {"mnuRelCustoOS", "MnProd", "Relatório de Custo da O.S.", nullptr, A::Formulario, "FrmRelCustoOS", kRelatorios},

    {"mnuManutencao", nullptr, "Manutenção", nullptr, A::Menu, nullptr, nullptr},
    {"mnuEquipamento", "mnuManutencao", "Equipamento", nullptr, A::Formulario, "FrmCadManuEquip", kQualidade},
    {"mnuCadManuComp", "mnuManutencao", "Componente", nullptr, A::Formulario, "FrmCadManuComp", kQualidade},
    {"mnuCadManuPlan", "mnuManutencao", "Plano de Manutenção", nullptr, A::Formulario, "FrmCadManuPlan", kQualidade},
    {"mnuCadOM", "mnuManutencao", "Ordem de Manutenção", nullptr, A::Formulario, "FrmCadOM", kQualidade},

    {"mnUtilitarios", nullptr, "&Utilitários", nullptr, A::Menu, nullptr, nullptr},
    // Backup and the export definitions have no screen yet: shown disabled, with the module's
    // tooltip, rather than enabled and doing nothing.
    {"mnBackup", "mnUtilitarios", "&Backup/Compactar Banco", nullptr, A::Nenhuma, nullptr, kAdministracao},
    {"mnIndices", "mnUtilitarios", "&Gerar Indices", nullptr, A::Especial, nullptr, kAdministracao},
    {"mnuConsultas", "mnUtilitarios", "Consultas", nullptr, A::Formulario, "FrmConsultas", kRelatorios},
    {"mnSql", "mnUtilitarios", "&Relatório Via SQL", nullptr, A::Formulario, "FrmSql", kAdministracao},
    {"MnOpcao", "mnUtilitarios", "&Opções", nullptr, A::Formulario, "FrmOpcao", kAdministracao},
    {"mnuSegu", "mnUtilitarios", "Segurança", nullptr, A::Menu, nullptr, nullptr},
    {"mnuUsuario", "mnuSegu", "Usuários", nullptr, A::Formulario, "FrmCadUsu", kAdministracao},
    {"mnnivelacesso", "mnuSegu", "&Nível de Acesso", nullptr, A::Formulario, "FrmNivelAcesso", kAdministracao},
    {"mnuCadBIEmails", "mnuSegu", "E-mails BI", nullptr, A::Formulario, "FrmCadBIEmail", kRelatorios},
    {"mnuExporta", "mnUtilitarios", "&Exporta", nullptr, A::Menu, nullptr, nullptr},
    {"mnuCadExportaTabela", "mnuExporta", "&Tabelas", nullptr, A::Nenhuma, nullptr, kAdministracao},
    {"mnuCadExportaCampo", "mnuExporta", "&Campos", nullptr, A::Nenhuma, nullptr, kAdministracao},
    {"mnuScripts", "mnUtilitarios", "Scripts", nullptr, A::Formulario, "FrmCodeFonte", kFormularios},

    // A top-level item without submenu.
    {"MnuParamentros", nullptr, "Parametros", nullptr, A::Formulario, "frmparametros", kAdministracao},
};
// clang-format on

// clang-format off
constexpr Botao kBotoes[] = {
    {1, "CadCli", "Cadastro de Clientes", "MnCli", "MnCli"},
    {2, "CadMP", "Cadastro de Matéria Prima", "mnMat", "mnMat"},
    {3, "CadPosto", nullptr, "mnPosto", "mnPosto"},
    {4, "CadTrat", "Cadastro de serviço de terceiros", "mnTrat", "mnTrat"},
    {5, "CadVen", "Cadastro de Funcionários", "mnCadVend", "mnCadVend"},
    {6, nullptr, nullptr, nullptr, nullptr},
    {7, "Projeto", "Cadastro de Projetos", "mnuProjetos", "mnuProjetos"},
    {8, "CadOrc", "Cadastro de Ficha Técnica", "MnAdiOrc", "MnAdiOrc"},
    {9, "CadPed", "Cadastro de Pedido Interno", "MnPedInt", "MnPedInt"},
    {10, nullptr, nullptr, nullptr, nullptr},
    {11, "CadOS", "Cadastro de Ordem de Serviço", "MnServ", "MnServ"},
    {12, "CadPos", "Cadastro de Posições", "MnPos", "MnPos"},
    {13, "SitMaq", "Situação das Máquinas", "mnSit", "mnSit"},
    {14, "RelProd", "Relatório de Produção", "mnRelProd", "mnRelProd"},
    {15, nullptr, nullptr, nullptr, nullptr},
    {16, "Atu", "Atualiza", nullptr, nullptr},
    {17, "Central", "Central de Relacionamento", nullptr, nullptr},
    {18, "Suporte", "Suporte", nullptr, nullptr},
    {19, nullptr, nullptr, nullptr, nullptr},
    {20, "Log", "Log do Sistema", nullptr, nullptr},
    {21, "Ajuda", "Ajuda", nullptr, nullptr},
    {22, nullptr, nullptr, nullptr, nullptr},
    {23, "Sair", "Sair", nullptr, nullptr},
};
// clang-format on
} // namespace

// Gives the table and its length together, as there is no end row to stop at. The length comes
// from the array itself, so a new row is counted without touching this function. The count is
// written with no null test: quantidade must point to a real int.
const Item* Itens(int* quantidade)
{
    *quantidade = int(std::size(kItens));
    // The caller gets the address of the first row, not a copy. It may keep the pointer as long as
    // it likes, must not free it, and reads rows 0 to *quantidade - 1.
    return kItens;
}

// Separators are rows too, so the count is 23 and a button's index is its numero minus 1:
// "SitMaq", numero 13, is at index 12. Inserting a row means renumbering those after it to keep
// that relation.
const Botao* Botoes(int* quantidade)
{
    *quantidade = int(std::size(kBotoes));
    // Readers must allow for nulls. Rows 6, 10, 15, 19 and 22 have no chave, "CadPosto" has a
    // chave but no dica, and buttons such as "Atu" and "Sair" have no item to look up.
    return kBotoes;
}

// Compares keys without regard to case, because the table mixes prefixes such as "MnCli", "mnMat"
// and "MnuGrupo": "mncli" finds "MnCli". The key goes straight to strcasecmp, so it must not be
// null; a button whose item is null has to be handled before calling. Separators have keys as well
// and can be the row returned.
const Item* AchaItem(const char* chave)
{
    // The row is bound by reference because its address is returned; with a copy, the pointer
    // would refer to a local that is gone. Should a key be repeated, the earlier row wins.
    for (const Item& i : kItens)
        if (::strcasecmp(i.chave, chave) == 0)
            return &i;
    // An unknown key is an ordinary result, not an error, so the caller has to test the pointer
    // before reading the row.
    return nullptr;
}

// Translates in one direction only. AchaItem finds no row for "mnuCadGruOS", so look the item up
// by its own key first and translate afterwards, just for the rights check. Case is ignored here
// as in AchaItem, so both functions recognise the same spellings of the key. Another item with a
// differing catalogue name would need its own test here.
const char* ChaveDireito(const char* chave)
{
    // The catalogue names "Grupo de Ordem de Serviço" mnuCadGruOS; the item is mnuGruOS.
    if (::strcasecmp(chave, "mnuGruOS") == 0)
        return "mnuCadGruOS";
    // Other keys pass through unchecked, even those that no row has. The result is the caller's
    // own pointer, valid only as long as the argument is, and it keeps the caller's letter case:
    // "mncli" comes back as "mncli". Pass Item::chave to get the table's spelling.
    return chave;
}

} // namespace MenuPrincipal
