#include "masterdata/clientes/FrmCadCli.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/servicos/ModuleMail.h"
#include "core/telas/ModuloForm.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/sistema/FrmContatos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A held field without a value: Null, or never read (a new record).
bool SemValor(const QVariant& v)
{
    return !v.isValid() || RuntimeVB::IsNull(v);
}

} // namespace

cadastro::Definicao FrmCadCli::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadCli");
    d.titulo = QStringLiteral("Cadastro de Clientes");
    d.perguntaExclusao = QStringLiteral("Deseja Realmente excluir este cliente?");
    // clang-format off
    d.controles = {
        // control                   column                      label                            input kind    length  notes
        {"Text(15)",                 "Codicli",                  "",                              "",           0,      CaixaCodigo | Oculto},
        // The person type: set by the form only, from the stored flag or the tax number's length.
        {"OptJur",                   "",                         "Jurídico",                      Tipo::Opcao,  0,      Desabilitado, "", "", 1},
        {"OptFis",                   "",                         "Físico",                        Tipo::Opcao,  0,      Desabilitado | MesmaLinha, "", "", 0},
        // The person type follows the tax number as the box's own check has formatted it.
        {"Text(0)",                  "CPF",                      "CNPJ:",                         "CPF",        18,     EntradaPrimeiro},
        {"Text(12)",                 "RG",                       "Inscr. Est.:",                  "",           15,     MesmaLinha},
        {"Text(1)",                  "NOMECLI",                  "Nome:",                         "T",          60},
        {"Text(17)",                 "Fantasia",                 "Fantasia:",                     "T",          0,      Largo},
        {"Text(2)",                  "CEPCLI",                   "CEP:",                          "",           9},
        {"Text(3)",                  "LOGCLI",                   "Lograd.:",                      "T",          4,      MesmaLinha},
        {"Text(4)",                  "ENDCLI",                   "Endereço:",                     "T",          35},
        {"Text(5)",                  "NUMCLI",                   "Número:",                       "",           6,      MesmaLinha},
        {"Text(6)",                  "COMPLCLI",                 "Complemento:",                  "T",          15},
        {"Text(7)",                  "BAIRCLI",                  "Bairro:",                       "T",          25,     MesmaLinha},
        {"CtrlCidade",               "",                         "Cidade:",                       Tipo::Lookup, 35,     CodigoOculto},
        {"Text(9)",                  "ESTACLI",                  "UF:",                           "T",          2,      MesmaLinha},
        {"Text(10)",                 "TeleCli1",                 "Telefone:",                     "F",          30},
        {"Text(14)",                 "telecli2",                 "Telefone: ",                    "F",          0,      MesmaLinha},
        {"Text(13)",                 "Contato",                  "Contato:",                      "T",          30},
        {"Text(8)",                  "EmailFaturamento",         "E-mail faturamento:",           "T",          0,      Largo},
        {"CtrlTrans",                "",                         "Transportadora:",               Tipo::Lookup, 35,     MudancaEdita},
        {"Text(19)",                 "MargemPadraoFichaTecnica", "Margem Padrão",                 "N",          30},
        {"Text(20)",                 "MargemMinFichaTecnica",    "Margem Minima",                 "N",          30,     MesmaLinha},
        {"Text(16)",                 "serasa",                   "Serasa:",                       "",           0},
        {"Text(18)",                 "Caminho",                  "Caminho:",                      "T",          0,      Largo},
        {"Text(11)",                 "observacao",               "Observação:",                   "T",          0,      MultiLinha | Largo},
        {"ChkEspecial",              "Especial",                 "Situação Especial na Produção", Tipo::Marca,  0},
        {"ChkOcultarNoTornavo",      "OcultarNoTornavo",         "Ocultar no Tornavo",            Tipo::Marca,  0,      MesmaLinha},
        {"ChkPedIntObrigaXPedNItem", "PedIntObrigaXPedNItem",    "Informar XPed Pedido Interno",  Tipo::Marca,  0,      MesmaLinha},
        {"CmdContatos",              "",                         "&Contatos",                     Tipo::Botao,  0,      Nenhuma, "", "FrameContatos"},
    };
    d.molduras = {{"FrameContatos", "Contatos:"}};
    // The city is kept by name and municipality code, found again by name with the state that
    // follows it; the carrier by its code.
    d.ligacoes = {{"CtrlCidade", "autocadmunnfe", "cidacli", "cadmunnfe", {{"SiglaUF", "Text(9)"}}},
                  {"CtrlTrans", "CodTran"}};
    // The active contacts of the customer shown, kept by FrmContatos: lines only listed.
    d.linhas = {{.nome = "DBGrid1",
                 .consulta = "select Auto, Contato, Numero, Email from CadCliCon"
                             " where CodCli = @@filtro and inativo = 0 order by Contato, Auto",
                 .tabela = "CadCliCon",
                 .chave = "Auto",
                 .colunas = {{.alias = "Contato", .largura = PixelsDeTwips(1200)},
                             {.alias = "Numero", .legenda = "Telefone", .largura = PixelsDeTwips(1000)},
                             {.alias = "Email", .legenda = "e-mail", .largura = PixelsDeTwips(1000)}},
                 .mestre = "Codicli",
                 .moldura = "FrameContatos",
                 .acimaDasLinhas = true,
                 .linhasVisiveis = 6,
                 .semExclusao = true}};
    d.interfaces = {
        "MnCli",
        {
            {"CtrlTrans", "select transcodigo,transnome from CadTrans order by TransNome", "transcodigo", "transnome",
             {}, {{"transCodigo", "Código"}, {"transnome", "Descrição"}}},
            {"CtrlCidade", "Select auto, nomecidade, siglaUF from cadmunnfe order by Nomecidade", "auto", "NomeCidade",
             {}, {{"Auto", "Código", 800, false}, {"NomeCidade", "Cidade", 5000}, {"SiglaUF", "UF", 1300}}},
            {"CtrlListar", "Select Codicli,nomecli,cpf,cidacli,estacli from cadcli where iscliente<>0 order by nomecli",
             "codicli", "nomecli",
             {}, {{"codicli", "Código", 720}, {"NomeCli", "Cliente", 3260}, {"CPF", "CPF/CNPJ", 1700},
                  {"Cidacli", "Cidade", 1860}, {"Estacli", "UF", 660}}},
        },
        {15, "CadCli", "CodiCli", 1, "iscliente<>0", "NomeCli", ""},
    };
    // Another row: every row of CadCli for a new customer (prospects and hidden ones too), every
    // row but its own for an edited one.
    using validacao::Teste;
    d.regras = {
        {.teste = Teste::Repetido, .controle = "Text(0)", .mensagem = "O cliente %1 já esta utilizando este CNPJ/CPF.",
         .foco = "Text(0)", .coluna = "CPF", .mostra = "nomecli", .brancoPassa = true},
        {.teste = Teste::Repetido, .controle = "Text(1)", .mensagem = "Já existe um cliente com o mesmo nome.",
         .foco = "Text(1)", .coluna = "nomecli"},
        {Teste::EmBranco, "Text(1)", "É necessário informar o nome do cliente.", "Text(1)"},
        {.teste = Teste::Predicado, .controle = "",
         .mensagem = "É necessário informar corretamente os e-mails, para varios utilize o caracter ;",
         .foco = "Text(8)", .falha = [](FormularioCadastro& f) {
             const QString emails = f.TextoDe("Text(8)");
             return !emails.trimmed().isEmpty() && !ModuleMail::ValidaListaEmail(emails);
         }},
    };
    // Beside the bound boxes; the default company is the one marked so, or 1 when none is.
    d.gravados = {
        {"IsCliente", Quando::Novo, 1},
        {"IsClienteOportunidade", Quando::Novo, 0},
        {"DtCadastro", Quando::Novo, {}, true},
        {"DtUltAlt", Quando::Sempre, {}, true},
        {"Vendedor", Quando::SeNulo, 0},
        {"idempresa", Quando::SeNulo, {}, false, [](FormularioCadastro& f) {
             const QVariant padrao = f.Banco().ConsultaValor("SELECT codigo FROM cademp WHERE padrao <> 0 ORDER BY "
                                                             "codigo LIMIT 1", {}, false).ValorOuLanca();
             return SemValor(padrao) ? QVariant(1) : padrao;
         }},
        {"FisJur", Quando::Sempre, {}, false,
         [](FormularioCadastro& f) { return QVariant(static_cast<FrmCadCli&>(f).OptFis->isChecked() ? 0 : 1); }},
        {"MargemPadraoFichaTecnica", Quando::Sempre, {}, false, {},
         [](FormularioCadastro& f) { return f.TextoDe("Text(19)").trimmed().isEmpty(); }},
    };
    d.dicas = {{"Text(19)", "Margem Padrão na Ficha Técnica"},
               {"Text(20)", "Margem Minima na Ficha Técnica"},
               {"ChkPedIntObrigaXPedNItem", "Obrigar Informar XPed e NPedItem nos itens do pedido interno."}};
    // clang-format on
    return d;
}

FrmCadCli::FrmCadCli(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    OptJur = Opcoes(QString()).at(0);
    OptFis = Opcoes(QString()).at(1);
    for (QRadioButton* o : {OptJur, OptFis})
        o->setFocusPolicy(Qt::NoFocus);
    DefineFisico(false);

    FrameContatos = Moldura(QStringLiteral("FrameContatos"));
    connect(Botao(QStringLiteral("CmdContatos")), &QPushButton::clicked, this, [this] { CmdContatos_Click(); });
    // The city must be one of the municipalities' list (its IBGE code goes with it).
    CtrlLookup(QStringLiteral("CtrlCidade"))->AvisoNaoEncontrado =
        QStringLiteral("A cidade \"%1\" não está na lista de municípios.");

    Carrega();
}

void FrmCadCli::Form_Load()
{
    // Export and printing of the list for a group that may change customers.
    bool pode = false;
    try {
        // MCadCli is not in the rights catalogue, which names the customers register MnCli: a
        // group given the register may alter may export, and so may the maker's session.
        const ClsAcesso acesso = ClsAcesso(&Contexto());
        pode = Contexto().LoginFabricante || acesso.Permissao(QStringLiteral("MCadCli")).NaoUpd != 0
            || acesso.Permissao(QStringLiteral("MnCli")).NaoUpd != 0;
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmCadCli.Form_Load"), &Banco());
    }
    CtrlText* lista = CtrlLookup(QStringLiteral("CtrlListar"));
    lista->HabilitaExcel = pode;
    lista->HabilitaImpressao = pode;
}

void FrmCadCli::DefineFisico(bool fisico)
{
    OptFis->setChecked(fisico);
    OptJur->setChecked(!fisico);
    if (QLabel* l = RotuloDe(QStringLiteral("Text(0)")))
        l->setText(fisico ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    if (QLabel* l = RotuloDe(QStringLiteral("Text(12)")))
        l->setText(fisico ? QStringLiteral("RG:") : QStringLiteral("Inscr. Est.:"));
}

void FrmCadCli::Controle_LostFocus(QWidget* controle)
{
    if (controle != Text(0))
        return;
    // A formatted CPF reads 14 characters, a formatted CNPJ 18; anything else says nothing.
    const qsizetype n = Text(0)->text().size();
    if (n == 14)
        DefineFisico(true);
    else if (n == 18)
        DefineFisico(false);
}

void FrmCadCli::Cadastro_BuscaCampos()
{
    const auto valor = [this](const char* coluna) {
        const DBFuncCol* c = Cadastro().Campo(QString::fromLatin1(coluna));
        return c ? c->Valor() : QVariant();
    };
    const QVariant fisJur = valor("FisJur");
    DefineFisico(!SemValor(fisJur) && RuntimeVB::CDbl(fisJur) == 0);
}

void FrmCadCli::Cadastro_AposGravar()
{
    ExecutaGancho(Contexto(), this, kGanchoAposGravar);
}

void FrmCadCli::CmdContatos_Click()
{
    const QString codigo = Cadastro().Codigo();
    if (codigo.isEmpty() || !RuntimeVB::IsNumeric(codigo)) {
        Informa(QStringLiteral("É necessário selecionar um cliente!"));
        return;
    }
    auto* form = new FrmContatos(Contexto(), RuntimeVB::CLng(codigo));
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    const QPointer<FrmCadCli> eu(this);
    form->AoAlterarContatos = [eu] {
        if (eu)
            eu->BlocoDe(QStringLiteral("DBGrid1"))->Recarrega(true);
    };
    MostraForm(form, 1);
    delete form;
}
