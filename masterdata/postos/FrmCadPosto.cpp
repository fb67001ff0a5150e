/*
 * Describes the workstation window as data for the form engine to run: Tabelas builds one
 * definition of boxes, queries, lists, checks and tips, and the constructor hands it to
 * FormularioCadastro before loading. The functions inside the definition receive the running form
 * as a parameter, because Tabelas is static and runs before the form exists. Prices are typed
 * straight into their grid, while operations go through Detalhe_EditaLinha, which opens FrmCadOpe
 * and writes the row if the user saved. Control, tab and frame names tie the parts together as
 * plain strings, so a rename must reach each place that uses them.
 */
#include "masterdata/postos/FrmCadPosto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/postos/FrmCadOpe.h"

#include <QLabel>

namespace {

// Shared by two checks: the blank code on saving the workstation, and a list row that has no
// workstation code to be written under.
const char* const kSemNumero = "É necessário informar o Código para o Posto de Trabalho.";

// A time as the number boxes read it (the operation dialog refused what is none).
std::optional<double> Numerico(const QString& texto)
{
    // The result holds no value when the text is no number; Detalhe_EditaLinha stores a null time
    // in that case.
    return TextoDigitado::Numero(texto);
}

} // namespace

// Builds the whole definition by value. The production type changes captions and tips alone:
// columns, checks and lists are the same for both, so a record saved under one type opens under
// the other.
cadastro::Definicao FrmCadPosto::Tabelas(bool plastico)
{
    using namespace cadastro;
    using validacao::Teste;
    Definicao d;
    d.nome = QStringLiteral("FrmCadPosto");
    d.titulo = QStringLiteral("Cadastro de Posto de Trabalho");
    // clang-format off
    d.controles = {
        // control          column                 label                 input kind    length  notes
        {"Text(0)",          "Codigo",              "Código:",            "T",          20,     CaixaCodigo | SoNoNovo},
        {"Text(1)",          "Descricao",           "Descrição:",         "T",          0,      Largo},
        {"CtrlEmp",          "Empresa",             "Empresa:",           Tipo::Lookup, 40,     CodigoOculto | MudancaEdita},
        {"CtrlGrupo",        "Tipo",                "Grupo de Máquina:",  Tipo::Lookup, 40,     CodigoOculto | MudancaEdita},
        {"CmdGrupo",         "",                    "...",                Tipo::Botao,  0,      MesmaLinha | Estreito},
        // Plastics: the efficiency is the scrap and the hourly cost the cost per kilogram, same columns.
        {"Text(7)",          "Custo",               plastico ? "Custo / KG" : "Custo/Hora:", "V", 0},
        {"Text(5)",          "RendMaq",             plastico ? "% Refugo" : "%Rend.", "N",   0,      MesmaLinha},
        {"Text(2)",          "Turno",               "Qt Turnos:",         "N",          0},
        {"Text(3)",          "Horario",             "Horários:",          "H",          5,      MesmaLinha},
        {"Text(4)",          "Operadores",          "Qt Op Turno",        "N",          0,      MesmaLinha},
        {"Text(11)",         "Horas",               "Horas(decimal):",    "N",          5},
        {"Text(10)",         "Setup",               "Setup(min dec):",    "N",          0,      MesmaLinha},
        {"Text(9)",          "Consumo",             "Consumo:",           "N",          0,      MesmaLinha},
        {"Text(6)",          "CodTerminal",         "Terminal:",          "T",          0},
        {"Text(13)",         "QtdInterSeq",         "HrsInter",           "N",          0,      MesmaLinha},
        {"Text(12)",         "MachineCAM",          "CAM Machine:",       "",           0,      Largo},
        {"LblF10",           "",                    "F10 = Cadastro de Sequencia Padrão", Tipo::Rotulo, 0, Largo | Texto},
        // The tab "Geral": prices (the form's own grid), booking options, flags and notes.
        {"OpApon(0)", "TipoApon", "Padrão",                                 Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 0},
        {"OpApon(1)", "TipoApon", "Agrupado na Programação",                Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 1},
        {"OpApon(2)", "TipoApon", "Agrupado na Produção",                   Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 2},
        {"OpApon(3)", "TipoApon", "Seleção de Posto Automático",            Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 3},
        {"OpApon(4)", "TipoApon", "Seleção de Posto Manual",                Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 4},
        {"OpApon(5)", "TipoApon", "Agrup. na Prod.(Grupo Máquina)",         Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 5},
        {"OpApon(6)", "TipoApon", "Peça por peça",                          Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 6},
        {"OpApon(7)", "TipoApon", "Inicia vários e finaliza separadamente", Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 7},
        {"ChkInativo",       "Inativo",             "Inativo",            Tipo::Marca,  0,  Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkCargaMaquina",  "CargaMaquina",        "Não Contar Carga Maq.", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkExportaCAM",    "ExportaCAM",          "Exporta/Importa CAM", Tipo::Marca, 0,  Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkMosOrc",        "MosOrc",              "Mostrar este posto de trabalho no Orçamento", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkOcultarImpOS",  "OcultarImpOS",        "Ocultar na Impressão O.S.", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkOcultarApontamento", "OcultarApontamento", "Ocultar Apontamento", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkAponVal",       "AponVal",             "Escolher ao finalizar apontamento", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkLigarLote",     "LigarLote",           "Ao Finalizar Ligar apontamento ao Lote.", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkValidaQtdPrevista", "ValidaQtdPrevista", "Validar quantidade prevista", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkApoMul",        "ApoMul",              "Apontamento Multiplo", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkAntEx",         "AntEx",               "Só inicia se o Processo anterior estiver Executado", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"ChkMultiFun",      "MultiFun",            "Permitir vários funcionários trabalharem no mesmo programa ao mesmo tempo.", Tipo::Marca, 0, Nenhuma, "TabGeral", "FraMarcas"},
        {"Text(8)",          "Obs",                 "Obs:",               "",           0,  MultiLinha | Largo, "TabGeral"},
        // The tab "Operação": its commands above the operations (the form's own grid).
        {"CmdAdd",           "",                    "Novo",               Tipo::Botao,  0,  Nenhuma,    "TabOperacao"},
        {"CmdEditar",        "",                    "Editar",             Tipo::Botao,  0,  MesmaLinha, "TabOperacao"},
        {"CmdExc",           "",                    "Deletar",            Tipo::Botao,  0,  MesmaLinha, "TabOperacao"},
    };
    // The last query of CtrlEmp and of CtrlListar is a variant narrowed to one company through %1;
    // CtrlGrupo has none, so its groups are not split by company. The left join keeps a
    // workstation in the search list when its group is empty or no longer exists, where an inner
    // join would hide it. The identity column at the end stays empty because the user types the
    // code.
    d.interfaces = {
        "mnPosto",
        {
            {"CtrlEmp", "Select Codigo,empfan from CadEmp order by empfan", "Codigo", "empfan", "empfan",
             {{"Codigo", "Codigo"}, {"empfan", "Empresa"}}, "Select Codigo,empfan from CadEmp where codigo=%1 order by empfan"},
            {"CtrlGrupo", "Select Codigo,Descricao from CadGruMaq order by Descricao", "Codigo", "Descricao",
             "Descricao", {{"Codigo", "Codigo"}, {"Descricao", "Descrição"}}},
            {"CtrlListar", "Select CadPosto.Codigo,CadPosto.Descricao,CadPosto.Custo,cadgrumaq.descricao as Grupo "
                           "from CadPosto left join cadgrumaq on cadposto.tipo = cadgrumaq.codigo "
                           "order by CadPosto.Descricao",
             "Codigo", "Descricao", "Descricao", {{"Codigo", "Código"}, {"Descricao", "Descrição"}},
             "Select CadPosto.Codigo,CadPosto.Descricao,CadPosto.Custo,cadgrumaq.descricao as Grupo from CadPosto "
             "left join cadgrumaq on cadposto.tipo = cadgrumaq.codigo where Empresa=%1 order by CadPosto.Descricao"},
        },
        {0, "CadPosto", "Codigo", 2, "", "Descricao", ""},
    };
    // These names are what the controls and the two lists refer to: the prices sit on TabGeral,
    // the operations on TabOperacao.
    d.abas = {{"TabGeral", "Geral"}, {"TabOperacao", "Operação"}};
    // FraPreco holds no control of the table above; it is there for the price grid, which names it
    // as its frame.
    d.molduras = {
        {"FraPreco",  "Preços Diferenciados:", "TabGeral"},
        {"FrameApon", "Opções de Apontamento", "TabGeral", true},
        {"FraMarcas", "",                      "TabGeral"},
    };
    // Both lists are written at once under the code the key box shows (a new workstation's as typed).
    d.detalhes = {
        {.nome = "TDBGrid2", .tabela = "CadPostoVal", .chaves = {{"Posto", "Codigo"}}, .chaveLinha = "Auto",
         .colunas = {ClsColuna("Descricao", "Descrição", 3000), ClsColuna("Custo", "Custo", 1300).ComFormato("#,##0.00")},
         .ordem = "Descricao", .aba = "TabGeral", .moldura = "FraPreco",
         .linhaNova = true,
         .semLinha = "Selecione o preço a ser Excluído.",
         .perguntaExclusao = "Deseja realmente excluir este Preço?"},
        {.nome = "DbGridOpe", .tabela = "CadPostoOpe", .chaves = {{"Posto", "Codigo"}}, .chaveLinha = "Auto",
         .colunas = {ClsColuna("Descricao", "Descrição", 5000), ClsColuna("Tempo", "Tempo", 1300)},
         .ordem = "Descricao", .aba = "TabOperacao", .dialogo = true,
         .semLinha = "Selecione a operação a ser excluída.",
         .perguntaExclusao = "Deseja realmente excluir esta Operação?",
         .botaoNovo = "CmdAdd", .botaoEditar = "CmdEditar", .botaoExcluir = "CmdExc"},
    };
    // Settings common to both lists, made through a reference because changes to a copy would not
    // reach d.detalhes. A list added above gets them too.
    for (cadastro::Detalhe& l : d.detalhes) {
        l.imediato = true;
        l.semMestre = kSemNumero;
        // Both lists have a Descricao column, which this setting relies on; a new list without one
        // needs its own value.
        l.colunaLarga = "Descricao";
    }
    d.excluiJunto = {{"CadSeqPdrItem", "Posto"}}; // the standard routings' steps on the workstation
    // Shortens the rules that are a function with a fixed message: it fills the positions such a
    // rule has no use for (column, texts, range) with blanks and zeros. The function answers true
    // to refuse, not to accept. A rule whose message depends on the data cannot use it, as the
    // duplicate-code check below shows.
    const auto predicado = [](const char* mensagem, const char* foco, std::function<bool(FormularioCadastro&)> f) {
        return validacao::Regra{Teste::Predicado, "", mensagem, foco, "", "", 0, 0, std::move(f)};
    };
    // Then the engine's delete guard; the lists go with the workstation in the delete's transaction.
    d.perguntaExclusao = "Deseja realmente excluir este Posto de Trabalho?";
    // Refuses the delete while a CadItemOrc row of type 'PT' carries this code in Par1. One row is
    // enough to refuse, hence LIMIT 1, and a null value means that none was found.
    d.regrasExclusao = {predicado("Existem fichas técnicas que utilizam este posto de trabalho.", "", [](FormularioCadastro& f) {
        return !f.Banco().ConsultaValor("SELECT Auto FROM CadItemOrc WHERE Tipo = 'PT' AND Par1 = ? LIMIT 1",
                                        {f.Cadastro().Codigo()}).Valor().isNull();
    })};
    d.ganchoGravar = 100;
    // A new record starts in the code box, since the code is typed and can be typed only while the
    // record is new.
    d.focoNovo = "Text(0)";
    // The batch link only without piece by piece booking and for a group with a batch to link to
    // (not expedition, 2, nor outside operations, 3).
    d.habilitacoes = {{"ChkLigarLote", {"TipoApon", "CtrlGrupo"}, [](FormularioCadastro& f) {
        // Tested first, so that this mode is settled without reading the group from the database.
        if (f.ValorOpcoes("TipoApon").toInt() == kPecaPorPeca)
            return false;
        // An empty or non-numeric group code leaves ok false and the type at 0, so the batch link
        // stays available until a group is chosen. With a group whose Tipo is 3, the last line
        // gives false and the box is disabled.
        bool ok = false;
        const qint64 grupo = f.CtrlLookup("CtrlGrupo")->Codigo().trimmed().toLongLong(&ok);
        const int tipo = ok ? int(RuntimeVB::CDbl(f.Banco().DBSeek("CadGruMaq", "Tipo", "Codigo = "
                                  + f.Banco().LiteralInteiro(grupo), true, true))) : 0;
        return tipo != 2 && tipo != 3;
    }}};
    // The defaults go into the boxes first and stay there even when a later check refuses.
    d.regras = {
        {Teste::Padrao, "Text(9)", "0"}, {Teste::Padrao, "Text(2)", "1"}, {Teste::Padrao, "Text(3)", "01:00"},
        {Teste::Padrao, "Text(4)", "0"}, {Teste::Padrao, "Text(5)", "0"}, {Teste::Padrao, "Text(7)", "0"},
        {Teste::Padrao, "Text(11)", "1"},
        predicado("É necessário definir uma quantidade minima de Horas (maior que 0) para o posto de trabalho.",
                  "Text(11)", [](FormularioCadastro& f) {
                      // what is no number is refused by its kind as the record is saved
                      const auto horas = TextoDigitado::Numero(f.TextoDe("Text(11)"));
                      // An empty box has already become "1" through the defaults above, so it
                      // passes. Of the numbers, 0 and -2 are refused, and half an hour is
                      // accepted.
                      return horas && *horas <= 0;
                  }),
        {Teste::EmBranco, "Text(0)", kSemNumero},
        {Teste::Predicado, "", "", "", "", "", 0, 0, {}, [](FormularioCadastro& f) {
             // Runs for new records only: an existing workstation would find its own row and be
             // refused. The empty text means no objection.
             if (f.Cadastro().Modo() != ClsCadastro::Novo)
                 return QString();
             // The code is trimmed before the comparison, so " T10 " is found to clash with a
             // stored "T10".
             const QVariant outro = f.Banco().ConsultaValor("SELECT Descricao FROM CadPosto WHERE Codigo = ? LIMIT 1",
                                                            {f.TextoDe("Text(0)").trimmed()}).Valor();
             // The text returned is the message itself, which is why this rule leaves its fixed
             // message empty. If the code belongs to a workstation described as "Torno", the user
             // reads "Utilize outro Código para este posto, o posto Torno ja esta utilizando este
             // código."
             return outro.isNull() ? QString() : "Utilize outro Código para este posto, o posto "
                     + RuntimeVB::TextoDe(outro) + " ja esta utilizando este código.";
         }},
        {Teste::EmBranco, "Text(1)", "É necessário informar a Descrição para o Posto de Trabalho."},
        predicado("Este Código é Reservado do sistema e não pode ser utilizado.", "Text(6)",
                  [](FormularioCadastro& f) { return f.TextoDe("Text(6)") == "0"; }),
        {Teste::EmBranco, "CtrlEmp", "Por favor, preencha o campo empresa.", "CtrlEmp"},
        {Teste::EmBranco, "CtrlGrupo", "Por favor, preencha o campo Grupo de máquina.", "CtrlGrupo"},
    };
    // A null mode shows (and logs as) "Padrão"; none chosen stores the option count.
    d.gruposOpcao = {{"TipoApon", 0, kOpcoesApontamento}};
    // The group window opens from the "..." button beside its lookup. The standard routings have
    // no button, just F10, which LblF10 announces on the form; change the key and that caption
    // together.
    d.aberturas = {{"FrmCadGrupo", "CmdGrupo"}, {"FrmCadSeqPdr", "", Qt::Key_F10}};
    // Tips are matched by control name. Those of Text(5) and Text(7) follow the production type,
    // like their captions.
    d.dicas = {
        {"Text(5)", plastico ? "% Refugo" : "Percentual do Rendimento da Máquina"},
        {"Text(7)", plastico ? "Custo / KG" : ""},
        {"Text(4)", "Quantidade de Operadores por Turno"},
        {"Text(11)", "Quantidade de horas disponiveis por dia, valor tem que ser maior que 0."},
        {"Text(13)", "Intervalo de horas que levará para iniciar a próxima operação(carga maquina)"},
        {"Text(12)", "Nome da maquina no sotware CAM", true},
        {"Text(12)", "Atenção para as letras maiusculas e minusculas, algumas ferramentas são o padrão case sensitive."},
        {"ChkOcultarApontamento", "Este posto não sera mostrado no software de apontamento"},
        {"CmdGrupo", "Abrir cadastro de Grupo de Máquinas"},
        {"OpApon(0)", "Inicia e finaliza na tela principal do apontamento."},
        {"OpApon(1)", "Permite fazer agrupamento de programas pela tela de Posições"},
        {"OpApon(2)", "Permite fazer agrupamento de programas ao realizar Apontamentos na produção"},
        {"OpApon(4)", "Estando marcado, ao realizar apontamento você poderá escolher o posto."},
        {"OpApon(5)", "Agrupado na Produção(Grupo Máquina), esta opção o sistema deixa usar sequencias que são do mesmo "
                      "grupo de maquinas no apontamento."},
        {"OpApon(6)", "Apontamento peça por peça abre uma tela para o operador ir apontando a cada vez que finalizar uma "
                      "peça ou lote de peças."},
        {"OpApon(7)", "Inicia vários programas na tela de agrupamento e finaliza separadamente."},
    };
    // clang-format on
    return d;
}

// The production type is read once, as the base is constructed, so a window already open keeps its
// captions if the type changes later.
FrmCadPosto::FrmCadPosto(ContextoSistema& ctx, QWidget* parent)
    : FormularioCadastro(ctx, Tabelas(ctx.TipoProducaoAtiva == 1), parent)
{
    // These two labels are the ones whose caption depends on the production type; a fixed object
    // name lets them be found whatever they show.
    RotuloDe(QStringLiteral("Text(5)"))->setObjectName(QStringLiteral("LBL_5"));
    RotuloDe(QStringLiteral("Text(7)"))->setObjectName(QStringLiteral("LBL_7"));
    // Comes after the naming, so that the labels already have their final names when the form
    // loads.
    Carrega();
}

// Edits one row of a list marked as using a dialog, which here is DbGridOpe. A negative row stands
// for a new operation: the dialog then opens empty, and the same number goes on to GravaLinha.
bool FrmCadPosto::Detalhe_EditaLinha(const QString& detalhe, int linha)
{
    DetalheCadastro* operacoes = Detalhe(detalhe);
    // Lives on the stack and is destroyed on return, so its texts must be read before this method
    // ends.
    FrmCadOpe dialogo(Contexto(), this);
    if (linha >= 0) {
        // A null time opens as an empty box, which keeps "no time given" apart from a time of 0.
        const QVariant tempo = operacoes->Valor(linha, QStringLiteral("Tempo"));
        dialogo.Define(RuntimeVB::TextoDe(operacoes->Valor(linha, QStringLiteral("Descricao"))),
                       RuntimeVB::IsNull(tempo) ? QString() : RuntimeVB::CStr(tempo));
    }
    // The lines below rely on this call returning only once the dialog has closed, since ok and
    // the texts are set as its button is pressed.
    MostraForm(&dialogo, 1);
    // Only "Salvar" sets ok. Cancelling, or closing the window in another way, leaves it false and
    // the row untouched.
    if (dialogo.ok)
        operacoes->GravaLinha(
            linha,
            {{QStringLiteral("Descricao"), dialogo.Descricao},
             {QStringLiteral("Tempo"),
              Numerico(dialogo.Tempo) ? QVariant(*Numerico(dialogo.Tempo)) : QVariant()}});
    // The result is the same after a save and after a cancel, so it cannot be used to tell whether
    // the row changed.
    return true;
}
