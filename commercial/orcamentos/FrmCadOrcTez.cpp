#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/ModeloItensOrcamento.h"

#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace cadastro;
using validacao::Teste;

namespace {

const QString kSecao = QStringLiteral("Orcamento");

double Num(const QVariant& v)
{
    return RetornaNumero(v);
}

} // namespace

cadastro::Definicao FrmCadOrcTez::Tabelas()
{
    Definicao d;
    d.nome = QStringLiteral("FrmCadOrcTez");
    d.titulo = QStringLiteral("Orçamentos");
    // clang-format off
    d.controles = {
        // control              column             label                              input kind    length notes         tab         frame
        {"Text(0)",             "Auto",            "Id:",                             "N",          10,    CaixaCodigo | Desabilitado, "TabGeral"},
        {"LblOrcamento",        "Orcamento",       "Orçamento:",                      Tipo::Rotulo, 10,    Nenhuma,      "TabGeral"},
        {"LblRevisao",          "Revisao",         "Revisão:",                        Tipo::Rotulo, 4,     MesmaLinha,   "TabGeral"},
        {"LblDataEmissao",      "DataEmissao",     "Emissão:",                        Tipo::Rotulo, 10,    MesmaLinha,   "TabGeral"},
        {"LblCriadoEm",         "CriadoEm",        "Criado em:",                      Tipo::Rotulo, 19,    Nenhuma,      "TabGeral"},
        {"LblCriadoPor",        "CriadoPor",       "Criado por:",                     Tipo::Rotulo, 20,    MesmaLinha,   "TabGeral"},
        {"LblEnviadoEm",        "EnviadoEm",       "Enviado em:",                     Tipo::Rotulo, 19,    Nenhuma,      "TabGeral"},
        {"LblConcluidoEm",      "ConcluidoEm",     "Concluído em:",                   Tipo::Rotulo, 19,    MesmaLinha,   "TabGeral"},
        {"CtrlCli",             "Cliente",         "Cliente:",                        Tipo::Lookup, 0,     MudancaEdita, "TabGeral"},
        {"CtrlCon",             "",                "Contato:",                        Tipo::Lookup, 0,     MudancaEdita | MesmaLinha, "TabGeral"},
        {"LblCNPJ",             "",                "CNPJ:",                           Tipo::Rotulo, 18,    Nenhuma,      "TabGeral"},
        {"LblConvenio",         "",                "Convênio:",                       Tipo::Rotulo, 30,    MesmaLinha,   "TabGeral"},
        {"CtrlEmp",             "Empresa",         "Empresa:",                        Tipo::Lookup, 0,     MudancaEdita, "TabGeral"},
        {"CtrlTipo",            "Tipo",            "Tipo:",                           Tipo::Lookup, 0,     MudancaEdita | MesmaLinha, "TabGeral"},
        {"CtrlSituacao",        "Situacao",        "Situação:",                       Tipo::Lookup, 0,     MudancaEdita, "TabGeral"},
        {"LblQtdDiasA",         "",                "Dias aberto",                     Tipo::Rotulo, 6,     MesmaLinha,   "TabGeral"},
        {"CtrlVendedor",        "Vendedor",        "Vendedor:",                       Tipo::Lookup, 0,     MudancaEdita, "TabGeral"},
        {"CtrlResp",            "Responsavel",     "Responsável:",                    Tipo::Lookup, 0,     MudancaEdita | MesmaLinha, "TabGeral"},
        {"CtrlPra",             "CodPra",          "Condição de Pagamento:",          Tipo::Lookup, 0,     MudancaEdita, "TabGeral"},
        {"CbTipoVenda",         "TipoVenda",       "Tipo de Venda:",                  Tipo::Combo,  24,    MesmaLinha,      "TabGeral"},
        {"Text(1)",             "Descricao",       "Descrição:",                      "T",          100,   Nenhuma,      "TabGeral"},
        {"Text(2)",             "DataSolicitacao", "Data Solicitação:",               "D",          10,    Nenhuma,      "TabGeral"},
        {"Text(3)",             "Validade",        "Validade (dias):",                "N",          5,     MesmaLinha,   "TabGeral"},
        {"ChkUsarMargemMinima", "UsarMargemMinima","Usar Margem Minima Diferente",    Tipo::Marca,  0,     Nenhuma,      "TabGeral"},
        {"Text(6)",             "MargemMinima",    "Margem mínima:",                  "V",          8,     MesmaLinha,   "TabGeral"},
        {"Text(4)",             "Observacao",      "Observação:",                     "",           0,     MultiLinha,   "TabGeral"},
        {"Text(5)",             "ObsAdicional",    "Obs. adicional:",                 "",           0,     MultiLinha | MesmaLinha, "TabGeral"},
        {"OpDest(0)",           "Frete",           "Destinatário",                    Tipo::Opcao,  0,     Nenhuma,      "TabFrete", "FraFretePor", 1},
        {"OpDest(1)",           "Frete",           "Emitente",                        Tipo::Opcao,  0,     MesmaLinha,   "TabFrete", "FraFretePor", 0},
        {"ChkFreteEspecial",    "FreteEspecial",   "Frete Especial",                  Tipo::Marca,  0,     Nenhuma,      "TabFrete", "FraFrete"},
        {"Text(7)",             "VlrFreteEspecial","Valor do Frete Especial:",        "V",          12,    Nenhuma,      "TabFrete", "FraFrete"},
        {"Text(8)",             "DistanciaFrete",  "Distancia só de ida(km):",        "V",          12,    Nenhuma,      "TabFrete", "FraFrete"},
        {"ChkCobrarIdaVolta",   "CobrarIdaVolta",  "Cobrar ida e volta",              Tipo::Marca,  0,     MesmaLinha,   "TabFrete", "FraFrete"},
        {"Text(9)",             "CustoKM",         "Custo R$/km:",                    "V",          12,    Nenhuma,      "TabFrete", "FraFrete"},
        {"Text(10)",            "ValorFrete",      "Valor Frete:",                    "V",          12,    Nenhuma,      "TabFrete", "FraFrete"},
        {"LblOrigem",           "",                "Origem:",                         Tipo::Rotulo, 30,    Nenhuma,      "TabFrete", "FraFrete"},
        {"LblDestino",          "",                "Destino:",                        Tipo::Rotulo, 30,    MesmaLinha,   "TabFrete", "FraFrete"},
        {"CmdAplicarFrete",     "",                "Aplicar nos itens",               Tipo::Botao,  0,     Nenhuma,      "TabFrete", "FraFrete"},
        {"Text(11)",            "ObsRevisao",      "Obs Revisão:",                    "",           0,     MultiLinha,   "TabRevisoes"},
    };
    d.abas = {{"TabGeral", "Geral"}, {"TabProdutos", "Produtos"}, {"TabFrete", "Frete e Rateio"},
              {"TabRevisoes", "Revisões"}};
    d.molduras = {{"FraFretePor", "Frete por conta", "TabFrete"}, {"FraFrete", "Frete:", "TabFrete"}};
    d.molduraComandos = QStringLiteral("Comandos:");
    d.linhas = {ModeloItensOrcamento::Definicao()};
    d.comandos = {{"CmdImprimir", "&Imprimir"},     {"CmdDuplicar", "&Duplicar"},   {"CmdGeraRev", "Revisão"},
                  {"CmdEnviaEmail", "Envia Email"}, {"CmdSalvaPdf", "Salvar PDF"}, {"CmdGerarPedido", "Gerar Pedido"}};
    d.interfaces = {
        "mnuOrcTez",
        {
            {"CtrlSituacao", "select idcadstatusorc as Codigo,des as Descricao from CadStatusOrc order by ordempipeline",
             "Codigo", "Descricao", ""},
            {"CtrlTipo", "select idcadtipoorc as Codigo,des as Descricao from cadtipoorc order by descricao",
             "Codigo", "Descricao", ""},
            {"CtrlResp", "Select Codigo,Descricao,case when inativo=0 then 'Não' else 'Sim' end as Inativo from CadFunTez"
                         " order by descricao", "codigo", "descricao", ""},
            {"CtrlVendedor", "select Codigo,Descricao,Inativo,coalesce(comissao,0) as Comissao from cadven where tipo = 'v'"
                             " order by descricao", "Codigo", "Descricao", ""},
            {"CtrlPra", "Select CodPrazo,DesPrazo from CadPra order by desprazo", "codprazo", "desprazo", ""},
            {"CtrlListar", "select o.Auto as Id,o.Orcamento,o.Revisao,c.NomeCli as Cliente,s.des as Situacao"
                           " from CadOrcTez o left join cadcli c on c.codicli = o.cliente"
                           " left join cadstatusorc s on s.idcadstatusorc = o.situacao where o.Atual = 1"
                           " order by o.Orcamento", "Id", "Cliente", "Orcamento"},
        },
        {0, "CadOrcTez", "Auto", 0, "", "Orcamento,Atual", "Auto"},
    };
    // clang-format on
    return d;
}

FrmCadOrcTez::FrmCadOrcTez(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    MontaItens();
    MontaRevisoes();
    Carrega();
    // The current revision of the highest quote number, as Ctrl+PgDn shows it.
    Cadastro().Navega(3);
    // The sending and conclusion dates belong to the transitions, which set them in the same save.
    Cadastro().DefineCamposNaoAtualizaveis(QStringLiteral("DataEnvio;EnviadoEm;DataConclusao;ConcluidoEm"));
    for (const char* nome : {"ChkFreteEspecial", "ChkCobrarIdaVolta"})
        connect(Check(QLatin1String(nome)), &QCheckBox::clicked, this, [this] { CalculaValorFrete(); });
    for (QRadioButton* op : Opcoes(QStringLiteral("Frete")))
        connect(op, &QRadioButton::clicked, this, [this] { CalculaValorFrete(); });
    for (int i = 7; i <= 10; ++i)
        connect(Text(i), &QLineEdit::textChanged, this, [this] { CalculaValorFrete(); });
    connect(Botao(QStringLiteral("CmdAplicarFrete")), &QPushButton::clicked, this, [this] { CmdAplicarFrete_Click(); });
    connect(Botao(QStringLiteral("CmdGeraRev")), &QPushButton::clicked, this, [this] { CmdGeraRev_Click(); });
    connect(Botao(QStringLiteral("CmdDuplicar")), &QPushButton::clicked, this, [this] { CmdDuplicar_Click(); });
    connect(Botao(QStringLiteral("CmdGerarPedido")), &QPushButton::clicked, this, [this] { CmdGerarPedido_Click(); });
    connect(Botao(QStringLiteral("CmdImprimir")), &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(Botao(QStringLiteral("CmdEnviaEmail")), &QPushButton::clicked, this, [this] { CmdEnviaEmail_Click(); });
    connect(Botao(QStringLiteral("CmdSalvaPdf")), &QPushButton::clicked, this, [this] { CmdSalvaPdf_Click(); });
    // The contacts listed follow the customer: another customer's contact is cleared.
    connect(CtrlLookup(QStringLiteral("CtrlCli")), &CtrlText::Change, this, [this] {
        MostraCliente();
        AbreContatos(true);
    });
    connect(CtrlLookup(QStringLiteral("CtrlEmp")), &CtrlText::Change, this, [this] { MostraEmpresa(); });
    CtrlLookup(QStringLiteral("CtrlCli"))->installEventFilter(this);
    for (QWidget* w : CtrlLookup(QStringLiteral("CtrlCli"))->findChildren<QWidget*>())
        w->installEventFilter(this);
}

FrmCadOrcTez::~FrmCadOrcTez() = default;

void FrmCadOrcTez::Form_Load()
{
    ContextoSistema& ctx = Contexto();
    ModuloCtrlText::AbreCtrlCliente(*CtrlLookup(QStringLiteral("CtrlCli")));
    ModuloCtrlText::AbreCtrlEmpresa(*CtrlLookup(QStringLiteral("CtrlEmp")), 0, false);
    QComboBox* tipo = Combo(QStringLiteral("CbTipoVenda"));
    tipo->clear();
    const char* const tipos[] = {"Venda", "Industrialização", "Serviço", "Venda consumidor final"};
    for (int i = 0; i < 4; ++i)
        tipo->addItem(QString::fromUtf8(tipos[i]), i);

    m_claFis->Abre(QStringLiteral("Select Codigo,Descricao,TextoClassificacao from CadClaFis order by descricao"),
                   &Banco(), QStringLiteral("Codigo"), QStringLiteral("Descricao"));

    ExecutaGancho(ctx, this, 720);

    const bool margem = ClsAcesso(&ctx).Permissao(QStringLiteral("MargemMinimaOrcamento")).NaoLib;
    Check(QStringLiteral("ChkUsarMargemMinima"))->setEnabled(margem);
    Text(6)->setEnabled(margem);
}

void FrmCadOrcTez::VendedorDoCliente()
{
    if (Cadastro().Modo() == ClsCadastro::Navegacao)
        return;
    CtrlText* vendedor = CtrlLookup(QStringLiteral("CtrlVendedor"));
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (!vendedor->Codigo().trimmed().isEmpty() || cliente.trimmed().isEmpty())
        return;
    const QVariant v = Banco()
                           .ConsultaValor(QStringLiteral("SELECT vendedor FROM cadcli WHERE codicli = ?"),
                                          {static_cast<qint32>(Num(cliente))})
                           .Valor();
    if (RuntimeVB::IsNumeric(v))
        vendedor->setCodigo(RuntimeVB::CStr(v));
}

qint32 FrmCadOrcTez::AutoAtual() const
{
    return static_cast<qint32>(Num(Text(0)->text()));
}

void FrmCadOrcTez::AbreContatos(bool limpa)
{
    CtrlText* con = CtrlLookup(QStringLiteral("CtrlCon"));
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (cliente != m_clienteContatos && limpa)
        con->Clear();
    m_clienteContatos = cliente;
    con->Abre(QStringLiteral("select Contato as nm,Contato,numero as Telefone,email as \"E-Mail\",Codcli from cadclicon"
                             " where codcli = %1 order by Contato")
                  .arg(Banco().LiteralInteiro(static_cast<qint64>(Num(cliente)))),
              &Banco(), QStringLiteral("nm"), QStringLiteral("contato"));
    con->CamposLivre = true;
}

// The contact as the box holds it: the name in the code box (a loaded quote, a contact chosen from
// the list), else a name typed freely in the description box.
QString FrmCadOrcTez::ContatoEscolhido() const
{
    CtrlText* con = CtrlLookup(QStringLiteral("CtrlCon"));
    const QString codigo = con->Codigo().trimmed();
    return codigo.isEmpty() ? con->Descricao().trimmed() : codigo;
}

void FrmCadOrcTez::MostraCliente()
{
    CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
    QString cnpj, destino, convenio;
    if (cli->TemRegistro() && !cli->Codigo().isEmpty()) {
        const QVector<QVector<QVariant>> l = Banco().ConsultaLinhas(
            QStringLiteral("SELECT c.cpf, c.cidacli, c.estacli, v.descricao FROM cadcli c"
                           " LEFT JOIN cadconvenio v ON v.codigo = c.convenio WHERE c.codicli = ?"),
            {static_cast<qint32>(Num(cli->Codigo()))});
        if (!l.isEmpty()) {
            cnpj = RuntimeVB::TextoDe(l[0][0]);
            destino = RuntimeVB::TextoDe(l[0][1]) + QStringLiteral("-") + RuntimeVB::TextoDe(l[0][2]);
            convenio = RuntimeVB::TextoDe(l[0][3]);
        }
    }
    qobject_cast<QLabel*>(Controle(QStringLiteral("LblCNPJ")))->setText(cnpj);
    qobject_cast<QLabel*>(Controle(QStringLiteral("LblDestino")))->setText(destino);
    qobject_cast<QLabel*>(Controle(QStringLiteral("LblConvenio")))->setText(convenio);
}

void FrmCadOrcTez::MostraEmpresa()
{
    CtrlText* emp = CtrlLookup(QStringLiteral("CtrlEmp"));
    QString origem;
    if (!emp->Codigo().isEmpty()) {
        const QVector<QVector<QVariant>> l = Banco().ConsultaLinhas(
            QStringLiteral("SELECT empcid, empest FROM cademp WHERE codigo = ?"),
            {static_cast<qint32>(Num(emp->Codigo()))});
        if (!l.isEmpty())
            origem = RuntimeVB::TextoDe(l[0][0]) + QStringLiteral("-") + RuntimeVB::TextoDe(l[0][1]);
    }
    qobject_cast<QLabel*>(Controle(QStringLiteral("LblOrigem")))->setText(origem);
}

void FrmCadOrcTez::CalculaValorFrete()
{
    if (m_calculandoFrete)
        return;
    m_calculandoFrete = true;
    const bool destinatario = Opcoes(QStringLiteral("Frete"))[0]->isChecked();
    const bool especial = Check(QStringLiteral("ChkFreteEspecial"))->isChecked();
    Text(7)->setEnabled(especial);
    auto valor = [this](int i) { return Num(Text(i)->text()); };
    const double frete = ModuloOrcamento::CalculaFrete(Contexto(), destinatario, especial, valor(7), valor(8), valor(9),
                                                       Check(QStringLiteral("ChkCobrarIdaVolta"))->isChecked());
    const QString texto = RuntimeVB::Format(frete, QStringLiteral("#,##0.00"));
    if (Text(10)->text() != texto)
        Text(10)->setText(texto);
    m_calculandoFrete = false;
}

bool FrmCadOrcTez::ValidaAlteracao()
{
    if (!ModuloOrcamento::ValidaStatusCadastrados(Contexto()))
        return false;
    if (Cadastro().Modo() == ClsCadastro::Novo) {
        const QString escolhido = CtrlLookup(QStringLiteral("CtrlSituacao"))->Codigo();
        if (!TipoStatusOrc::PermitidoNoNovo(
                ModuloOrcamento::RetornaTipoStatus(Contexto(), static_cast<qint32>(Num(escolhido))))) {
            Informa(QStringLiteral("Só é permitido criar Orçamentos com a situação em Desenvolvimento."));
            return false;
        }
        return true;
    }
    return ValidaAlteracaoOrcamento(Contexto(), AutoAtual());
}

bool FrmCadOrcTez::ValidaAlteracaoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    auto informa = [&ctx](const QString& texto) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
    };
    // The right the register's engine asks before it saves a change.
    if (ClsAcesso(&ctx).Permissao(QStringLiteral("mnuOrcTez")).NaoUpd != 0) {
        informa(QStringLiteral("Você não tem permissão para modificar!"));
        return false;
    }
    // The status as last saved decides, not the one being chosen.
    const qint32 salvo = static_cast<qint32>(Num(ctx.BancoPrincipal()
                                                     .ConsultaValor(QStringLiteral("SELECT situacao FROM cadorctez WHERE auto = ?"),
                                                                    {AutoOrcTez})
                                                     .Valor()));
    const QString recusa = TipoStatusOrc::RecusaAlteracao(ModuloOrcamento::RetornaTipoStatus(ctx, salvo));
    if (recusa.isEmpty())
        return true;
    informa(recusa);
    return false;
}

void FrmCadOrcTez::Cadastro_Novo()
{
    if (!ModuloOrcamento::ValidaStatusCadastrados(Contexto()))
        return;
    ContextoSistema& ctx = Contexto();
    auto ultimo = [&ctx](const char* chave) {
        return ConfiguracaoUsuario::Le(ctx.TituloPrograma, kSecao, QLatin1String(chave)).toString();
    };
    CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(ultimo("UltCliente"));
    CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(ultimo("UltEmp"));
    AbreContatos(false);
    CtrlLookup(QStringLiteral("CtrlCon"))->setCodigo(ultimo("UltContato"));
    if (CtrlLookup(QStringLiteral("CtrlResp"))->Codigo().isEmpty())
        CtrlLookup(QStringLiteral("CtrlResp"))->setCodigo(ultimo("Responsavel"));
    CtrlLookup(QStringLiteral("CtrlPra"))->setCodigo(ultimo("Pgto"));
    const QVariant validade = ConfiguracaoUsuario::Le(QStringLiteral("VadrenkII"), kSecao, QStringLiteral("Validade"));
    if (RuntimeVB::IsNumeric(validade))
        Text(3)->setText(validade.toString());
    CtrlLookup(QStringLiteral("CtrlSituacao"))
        ->setCodigo(QString::number(
            ModuloOrcamento::RetornaStatusOrcamento(Contexto(), ModuloOrcamento::StatusDesenvolvimento)));
    Text(9)->setText(RuntimeVB::CStr(Num(LeParametroTez(ctx, QStringLiteral("OrcCustoKM"), QStringLiteral("0")))));
    for (int i : {6, 7, 8, 10})
        Text(i)->setText(QStringLiteral("0"));
    Opcoes(QStringLiteral("Frete"))[1]->setChecked(true);
    Combo(QStringLiteral("CbTipoVenda"))->setCurrentIndex(0);
    CtrlLookup(QStringLiteral("CtrlCli"))->setFocus();
}

void FrmCadOrcTez::Cadastro_ValidaGravar(bool& Cancel)
{
    if (CtrlLookup(QStringLiteral("CtrlSituacao"))->Codigo().trimmed().isEmpty()) {
        Informa(QStringLiteral("O campo situação é obrigatório."));
        CtrlLookup(QStringLiteral("CtrlSituacao"))->setFocus();
        Cancel = true;
        return;
    }
    if (!ValidaAlteracao()) {
        CtrlLookup(QStringLiteral("CtrlSituacao"))->setFocus();
        Cancel = true;
        return;
    }
    // clang-format off
    std::vector<validacao::Regra> regras = {
        {Teste::NaoNumerico, "CtrlCli",      "É necessário preencher o campo Cliente.",               "CtrlCli"},
        {Teste::NaoNumerico, "CtrlSituacao", "É necessário preencher o campo Situção.",               "CtrlSituacao"},
        {Teste::NaoNumerico, "CtrlEmp",      "É necessário preencher o campo Empresa.",               "CtrlEmp"},
        {Teste::NaoNumerico, "CtrlVendedor", "É necessário preencher o campo Vendedor.",              "CtrlVendedor"},
        {Teste::NaoNumerico, "CtrlResp",     "É necessário preencher o campo Responsável.",           "CtrlResp"},
        {Teste::NaoNumerico, "CtrlPra",      "É necessário preencher o campo Condição de Pagamento.", "CtrlPra"},
    };
    // clang-format on
    if (Check(QStringLiteral("ChkUsarMargemMinima"))->isEnabled())
        regras.push_back({Teste::NaoNumerico, "Text(6)", "É necessário Preencher o campo Margem mínima.", "Text(6)"});
    validacao::Valida(*this, regras, Cancel);
    if (Cancel)
        return;
    for (int i : {7, 8, 9, 10})
        if (ModuloTextBox::SemNumero(Text(i)))
            Text(i)->setText(QStringLiteral("0"));

    ContextoSistema& ctx = Contexto();
    ClsCampo resposta;
    resposta.Visivel = false;
    resposta.Campo = QStringLiteral("0");
    if (ExecutaGancho(ctx, 730, {.tela = this, .resposta = &resposta}).recusou)
        Cancel = true;
    else
        m_respostaCampo = resposta.Campo.trimmed();
}

void FrmCadOrcTez::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Orçamento?")))
        Cancel = true;
}

void FrmCadOrcTez::Cadastro_AposGravar()
{
    // What the save script asked for, once, on the quote just saved.
    const QString resposta = m_respostaCampo;
    m_respostaCampo = QStringLiteral("0");
    const qint32 orc = AutoAtual();
    if (orc == 0 || (resposta != QLatin1String("1") && resposta != QLatin1String("-2")))
        return;
    try {
        ModuloOrcamento::AtualizaValoresOrcamento(Contexto(), orc);
        if (resposta == QLatin1String("1"))
            ModuloOrcamento::MantemValorVenda(Contexto(), orc);
        else
            ModuloOrcamento::CalculaVlrVendaOrcamento(Contexto(), orc);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("AposGravar"));
    }
    AtualizaGrid(false);
}

void FrmCadOrcTez::Cadastro_GravaCampos()
{
    ClsCadastro& c = Cadastro();
    auto define = [&c](const char* coluna, const QVariant& valor) {
        if (DBFuncCol* campo = c.Campo(QLatin1String(coluna)))
            campo->setValor(valor);
    };
    define("Frete", Opcoes(QStringLiteral("Frete"))[0]->isChecked() ? 1 : 0);
    define("Contato", ContatoEscolhido());
    if (c.Modo() != ClsCadastro::Novo)
        return;
    DBFunc& db = Banco();
    // The number is taken under a lock that lasts until this save's transaction ends.
    const qint32 numero = ModuloOrcamento::ProximoNumeroOrcamento(db);
    define("Orcamento", numero);
    define("Revisao", 0);
    define("Atual", 1);
    define("CriadoEm", db.DataHora());
    define("CriadoPor", Contexto().NomeUsuario);
    define("DataEmissao", db.Data());
    const QString titulo = Contexto().TituloPrograma;
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("UltCliente"),
                               CtrlLookup(QStringLiteral("CtrlCli"))->Codigo());
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("UltEmp"),
                               CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo());
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("UltContato"), ContatoEscolhido());
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("Pgto"), CtrlLookup(QStringLiteral("CtrlPra"))->Codigo());
    ConfiguracaoUsuario::Grava(titulo, kSecao, QStringLiteral("Responsavel"),
                               CtrlLookup(QStringLiteral("CtrlResp"))->Codigo());
}

void FrmCadOrcTez::Cadastro_SalvaEdit(qint32& CodAlt)
{
    Q_UNUSED(CodAlt);
    // Inside the save's transaction: a write refused after the transition undoes it too.
    const qint32 orc = AutoAtual();
    const qint32 salvo = static_cast<qint32>(Num(
        Banco().ConsultaValor(QStringLiteral("SELECT situacao FROM cadorctez WHERE auto = ?"), {orc}).ValorOuLanca()));
    const int antes = ModuloOrcamento::RetornaTipoStatus(Contexto(), salvo);
    const int depois = ModuloOrcamento::RetornaTipoStatus(
        Contexto(), static_cast<qint32>(Num(CtrlLookup(QStringLiteral("CtrlSituacao"))->Codigo())));
    using T = TipoStatusOrc::Transicao;
    switch (TipoStatusOrc::TransicaoDaMudanca(antes, depois)) {
    case T::Aprova: ModuloOrcamento::AprovaOrcamento(Contexto(), orc, false); break;
    case T::MarcaEnviado: ModuloOrcamento::MarcaOrcamentoEnviado(Contexto(), orc); break;
    case T::Reprova: ModuloOrcamento::ReprovaOrcamento(Contexto(), orc, false); break;
    case T::Cancela: ModuloOrcamento::CancelaOrcamento(Contexto(), orc, false); break;
    case T::Nenhuma: break;
    }
}

void FrmCadOrcTez::Cadastro_BuscaCampos()
{
    AbreContatos(true);
    CtrlLookup(QStringLiteral("CtrlCon"))
        ->setCodigo(Cadastro().Campo(QStringLiteral("Contato"))
                        ? RuntimeVB::TextoDe(Cadastro().Campo(QStringLiteral("Contato"))->Valor())
                        : QString());
    MostraCliente();
    MostraEmpresa();
    const qint32 orc = AutoAtual();
    QLabel* dias = qobject_cast<QLabel*>(Controle(QStringLiteral("LblQtdDiasA")));
    const int tipo = ModuloOrcamento::RetornaTipoStatus(
        Contexto(), static_cast<qint32>(Num(CtrlLookup(QStringLiteral("CtrlSituacao"))->Codigo())));
    const bool mostra = TipoStatusOrc::ContaDiasEmAberto(tipo);
    dias->setVisible(mostra);
    if (QLabel* r = RotuloDe(QStringLiteral("LblQtdDiasA")))
        r->setVisible(mostra);
    if (mostra) {
        const QVariant emissao =
            Banco()
                .ConsultaValor(QStringLiteral("SELECT current_date - dataemissao::date FROM cadorctez WHERE auto = ?"),
                               {orc})
                .Valor();
        dias->setText(QString::number(RuntimeVB::IsNull(emissao) ? 0 : static_cast<qint64>(Num(emissao))));
    }
    Text(7)->setEnabled(Check(QStringLiteral("ChkFreteEspecial"))->isChecked()
                        && Cadastro().Modo() != ClsCadastro::Navegacao);
    AtualizaGrid(false);
    AtualizaRevisoes();
    auto rotulo = [this](const char* nome) { return qobject_cast<QLabel*>(Controle(QLatin1String(nome)))->text(); };
    setWindowTitle(QStringLiteral("Orçamento: %1 - rev: %2 - Id: %3")
                       .arg(rotulo("LblOrcamento"), rotulo("LblRevisao"), Text(0)->text()));
}

void FrmCadOrcTez::Cadastro_Edit(bool& Enabled)
{
    // The document and generation buttons act on a saved quote only.
    for (const char* nome :
         {"CmdImprimir", "CmdDuplicar", "CmdGeraRev", "CmdEnviaEmail", "CmdSalvaPdf", "CmdGerarPedido"})
        if (QPushButton* b = Botao(QLatin1String(nome)))
            b->setEnabled(Enabled);
}

void FrmCadOrcTez::CmdGeraRev_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() != ClsCadastro::Navegacao
        || !ModuloOrcamento::ValidaStatusCadastrados(Contexto()))
        return;
    if (TipoStatusOrc::Final(TipoStatusSalvo())) {
        Informa(QStringLiteral("Não é possivel gerar revisão de um orçamento aprovado."));
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja gerar uma revisão desse orçamento?")))
        return;
    Dialogos* d = Contexto().dialogos;
    const std::optional<QString> r = d ? d->InputBox(QStringLiteral("informe o uma observação para a revisão."),
                                                     QStringLiteral("Observação"), QString())
                                       : std::nullopt;
    const QString obs = r ? r->trimmed() : QString();
    if (obs.isEmpty()) {
        Informa(QStringLiteral("Campo observação é obrigatório."));
        return;
    }
    const qint32 numero = static_cast<qint32>(
        Num(Banco().ConsultaValor(QStringLiteral("SELECT orcamento FROM cadorctez WHERE auto = ?"), {orc}).Valor()));
    const qint32 novo = ModuloOrcamento::GeraRevisaoOrcTez(
        Contexto(), orc, numero, obs,
        ModuloOrcamento::RetornaStatusOrcamento(Contexto(), ModuloOrcamento::StatusDesenvolvimento));
    if (novo != 0) {
        Cadastro().Atualizar();
        DefineCodigoCadastro(QString::number(novo));
    }
}

void FrmCadOrcTez::CmdDuplicar_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    if (!Pergunta(QStringLiteral("Deseja duplicar esse orcamento?"))
        || !ModuloOrcamento::ValidaStatusCadastrados(Contexto()))
        return;
    setEnabled(false);
    const qint32 novo = ModuloOrcamento::DuplicaOrcamento(Contexto(), orc);
    setEnabled(true);
    if (novo != 0) {
        Cadastro().Atualizar();
        DefineCodigoCadastro(QString::number(novo));
    }
}

void FrmCadOrcTez::CmdGerarPedido_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    ModuloOrcamento::GeraPedidoOrcamento(Contexto(), orc);
    // The quote as the order left it (approved, its quantities moved).
    Cadastro().Atualizar();
    DefineCodigoCadastro(QString::number(orc));
}

void FrmCadOrcTez::CmdAplicarFrete_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() == ClsCadastro::Novo || !ValidaAlteracao())
        return;
    try {
        if (Cadastro().Modo() == ClsCadastro::Edicao)
            CmdAdicionar_Click();
        if (Cadastro().Modo() != ClsCadastro::Navegacao)
            return;
        ModuloOrcamento::RateiaFrete(Contexto(), orc);
        Abas()->setCurrentWidget(Pagina(QStringLiteral("TabProdutos")));
        AtualizaGrid(false);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("CmdAplicarFrete_Click"));
    }
}
