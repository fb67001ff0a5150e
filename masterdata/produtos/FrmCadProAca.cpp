#include "masterdata/produtos/FrmCadProAca.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace {

const QString kAplicativo = QStringLiteral("VadrenkII");
const QString kSecao = QStringLiteral("FrmCadProAca");

bool Vazio(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid();
}

} // namespace

cadastro::Definicao FrmCadProAca::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadProAca");
    d.titulo = QStringLiteral("Cadastro de Produtos Acabados");
    // The tax situation box takes one typed character; a new product shows "000" in it all the same.
    // clang-format off
    d.controles = {
        // control       column        label                    input kind    length  notes
        {"Text(5)",      "Codigo",     "Código:",               "",           15,     CaixaCodigo},
        {"CtrlCli",      "Cliente",    "Cliente:",              Tipo::Lookup, 0,      MudancaEdita},
        {"Text(0)",      "Ref",        "Desenho:",              "",           250},
        {"Text(1)",      "Revisao",    "Revisão:",              "",           18},
        {"Text(2)",      "Descricao",  "Descrição:",            "",           60},
        {"Text(3)",      "Avista",     "Valor:",                "V",          0},
        {"Text(4)",      "sittribut",  "S.T.",                  "",           1,      MesmaLinha},
        {"CtrlUnidade",  "Unidade",    "Uni.Med:",              Tipo::Lookup, 8,      MudancaEdita},
        {"CtrlGrupo",    "GrupoH",     "Grupo:",                Tipo::Lookup, 0,      MudancaEdita},
        {"CtrlClaFis",   "ClasFiscal", "Classificação Fiscal:", Tipo::Lookup, 0,      MudancaEdita},
    };
    d.interfaces = {
        "MnuProAca",
        {
            {"CtrlUnidade", "Select Unidade,Descricao From CadUnidade Order By Descricao", "Unidade", "Descricao",
             "Descricao"},
            {"CtrlClaFis", "Select codigo,Descricao,textoclassificacao from CadClaFis order by descricao", "Codigo",
             "Descricao", "descricao",
             {{"Codigo", "Código"}, {"Descricao", "Descrição"}, {"textoclassificacao", "Classificação"}}},
            {"CtrlListar",
             "Select cadpro.codigo,cadpro.Ref,cadpro.descricao,cadcli.nomecli from CadPro left join cadcli on "
             "cadpro.cliente=cadcli.codicli where cadpro.tipoproduto in(3,11) order by cadpro.descricao,cadpro.ref",
             "codigo", "descricao", "ref",
             {{"codigo", "Código", 1395}, {"Ref", "Desenho", 1320}, {"descricao", "Descrição", 4560},
              {"nomecli", "Cliente", 4560}}},
        },
        {5, "CadPro", "Codigo", 2, "TipoProduto in(3,11)", "Descricao,ref", ""},
    };
    // clang-format on
    return d;
}

FrmCadProAca::FrmCadProAca(ContextoSistema& ctx, QWidget* parent) : CadastroProduto(ctx, Tabelas(), parent)
{
    Carrega();
}

void FrmCadProAca::Form_Load()
{
    const QString nome = RetornaCampoNomeCliente(Contexto());
    CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
    // The customer's name column is the installation's choice.
    cliente->Abre(QStringLiteral("Select CodiCli,%1 From CadCli where iscliente<>0 Order By %1").arg(nome), &Banco(),
                  QStringLiteral("CodiCli"), nome, nome);
    bool exporta = false;
    try {
        exporta = PermiteAlterar(Contexto(), QStringLiteral("MCadCliGrava"));
    } catch (const ErroSistema&) {
        // rights that cannot be read allow neither
    }
    cliente->HabilitaExcel = exporta;
    cliente->HabilitaImpressao = exporta;

    PreparaProduto();
    CtrlLookup(QStringLiteral("CtrlGrupo"))->Rotulo = QStringLiteral("Localizar Grupo");
    AbreGrupo(QStringLiteral("CtrlGrupo"), false);

    LblF10 = new QLabel(QStringLiteral("Operações por  Produto Acabado F10"), this);
    LblF10->setObjectName(QStringLiteral("LblF10"));
    LblF10->setVisible(Contexto().TipoProducaoAtiva == 1);
    Grade()->addWidget(LblF10, Grade()->rowCount(), 0, 1, Grade()->columnCount());
}

void FrmCadProAca::Cadastro_Novo()
{
    CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
    cliente->setHabilitado(true);
    Text(0)->setEnabled(true);
    Text(3)->setText(QStringLiteral("0,00"));
    ModuloTextBox::DefineTexto(Text(4), QStringLiteral("000"));
    const auto numero = [](const QVariant& v) {
        return QString::number(static_cast<qlonglong>(RuntimeVB::IsNumeric(v) ? RuntimeVB::CDbl(v) : 0));
    };
    cliente->setCodigo(numero(ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("Cliente"), 0)));
    CtrlLookup(QStringLiteral("CtrlGrupo"))
        ->setCodigo(numero(ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("GrupoH"), 0)));
    CtrlLookup(QStringLiteral("CtrlClaFis"))
        ->setCodigo(ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("ClaFis"), QString()).toString());
    cliente->setFocus();
}

void FrmCadProAca::Cadastro_BuscaCampos()
{
    // Customer and drawing identify the product once it exists.
    CtrlLookup(QStringLiteral("CtrlCli"))->setHabilitado(false);
    Text(0)->setEnabled(false);
}

void FrmCadProAca::Cadastro_ValidaGravar(bool& Cancel)
{
    using Icone = Dialogos::Icone;
    ContextoSistema& ctx = Contexto();
    const auto recusa = [&](const QString& texto, Icone icone, QWidget* foco) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
        Cancel = true;
        if (foco)
            foco->setFocus();
    };
    const auto semCodigo = [this](const char* nome) {
        return CtrlLookup(QString::fromLatin1(nome))->Codigo().trimmed().isEmpty();
    };
    if (RecusaSemPadroesIntegracao(Cancel))
        return;
    if (semCodigo("CtrlCli"))
        return recusa(QStringLiteral("É necessário definir um Cliente para o produto."), Icone::Informacao,
                      CtrlLookup(QStringLiteral("CtrlCli")));
    if (Text(0)->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Preencha o campo Desenho para o Produto Acabado."), Icone::Exclamacao, Text(0));
    if (Text(2)->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Você precisa preencher a Descrição para o Produto Acabado."), Icone::Exclamacao,
                      Text(2));
    if (!TextoDigitado::Numero(Text(3)->text()))
        return recusa(QStringLiteral("Você precisa definir um valor para o produto"), Icone::Informacao, Text(3));
    if (semCodigo("CtrlUnidade"))
        return recusa(QStringLiteral("É necessário preencher o campo Unidade."), Icone::Informacao,
                      CtrlLookup(QStringLiteral("CtrlUnidade")));
    if (semCodigo("CtrlGrupo"))
        return recusa(QStringLiteral("É necessário preencher o campo Grupo."), Icone::Informacao,
                      CtrlLookup(QStringLiteral("CtrlGrupo")));
    if (semCodigo("CtrlClaFis"))
        return recusa(QStringLiteral("Você precisa definir uma Classificação Fiscal."), Icone::Informacao,
                      CtrlLookup(QStringLiteral("CtrlClaFis")));
    if (Cadastro().Modo() == ClsCadastro::Novo
        && !Banco()
                .ConsultaValor(QStringLiteral("SELECT 1 FROM CadPro WHERE Cliente = ? AND Ref = ? LIMIT 1"),
                               {RuntimeVB::CDbl(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()), Text(0)->text()})
                .Valor()
                .isNull())
        return recusa(QStringLiteral("Já existe um produto com o mesmo código."), Icone::Informacao, Text(0));
}

bool FrmCadProAca::TravaDesenho(DBFunc& db, const QVariant& cliente, const QString& desenho)
{
    // The drawing compares without regard to case, as the column does; so does the lock's key.
    const QString chave = RuntimeVB::TextoDe(cliente) + QLatin1Char('|') + desenho.toLower();
    db.ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadPro.Ref'), hashtext(?::text))"),
                     {chave})
        .ValorOuLanca();
    return !db.ConsultaValor(QStringLiteral("SELECT 1 FROM CadPro WHERE Cliente = ? AND Ref = ? LIMIT 1"),
                             {cliente, desenho})
                .ValorOuLanca()
                .isNull();
}

void FrmCadProAca::Cadastro_GravaCampos()
{
    ClsCadastro& cad = Cadastro();
    DBFunc& db = Banco();
    const auto define = [&cad](const char* nome, const QVariant& valor) {
        if (DBFuncCol* c = cad.Campo(QString::fromLatin1(nome)))
            c->setValor(valor);
    };
    m_gravandoNovo = cad.Modo() == ClsCadastro::Novo;
    m_codigoDigitado.clear();
    define("DescAbrev", Text(2)->text());
    define("TipoProduto", 3);
    PadraoSeNulo(
        {"precus", "percento", "ESTMIN", "estmax", "divisor", "basered", "desconto", "Icms", "frete", "Comissao"}, 0);
    const QDateTime hoje = db.Data();
    PadraoSeNulo("dtcad", hoje);
    define("dtultalt", hoje);
    if (Contexto().IntegradoQuarlenII) {
        PadraoSeNulo("Grupo", LeParametroTez(Contexto(), QStringLiteral("QrlGru"), QStringLiteral("0")));
        PadraoSeNulo("Fornec", LeParametroTez(Contexto(), QStringLiteral("QrlFor"), QStringLiteral("0")));
        const QVariant ipi = db.ConsultaValor(QStringLiteral("SELECT AliqIPI FROM CadClaFis WHERE Codigo = ?"),
                                              {CtrlLookup(QStringLiteral("CtrlClaFis"))->Codigo()})
                                 .ValorOuLanca();
        define("AliqIPI", Vazio(ipi) ? 0.0 : RuntimeVB::CDbl(ipi));
    }
    if (!m_gravandoNovo)
        return;
    // A drawing saved meanwhile by another workstation is refused here, inside the save.
    if (const DBFuncCol* cliente = cad.Campo(QStringLiteral("Cliente"));
        cliente && TravaDesenho(db, cliente->Valor(), Text(0)->text()))
        throw ErroSistema(0, QStringLiteral("Já existe um produto com o mesmo código."));
    // Whatever the code box holds, the code is the counter's; the counter stays locked until
    // the save ends, so no other workstation takes the same one.
    m_codigoDigitado = Text(5)->text().trimmed();
    const QString codigo = NovoCodigo(db);
    define("Codigo", codigo);
    Text(5)->setText(codigo);
    PadraoSemGtin();
}

void FrmCadProAca::Cadastro_AposGravar()
{
    ClsCadastro& cad = Cadastro();
    GravaUnidadeECodigo(m_gravandoNovo);
    const bool novo = std::exchange(m_gravandoNovo, false);
    const QString digitado = std::exchange(m_codigoDigitado, QString());
    const auto valor = [&cad](const char* nome) {
        const DBFuncCol* c = cad.Campo(QString::fromLatin1(nome));
        return c ? RuntimeVB::TextoDe(c->Valor()) : QString();
    };
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("Cliente"), valor("Cliente"));
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("GrupoH"), valor("GrupoH"));
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("ClaFis"), valor("ClasFiscal"));
    // The saved code is the counter's: a clerk who typed another one is told which it is.
    const QString gravado = valor("Codigo");
    if (novo && !digitado.isEmpty() && digitado != gravado)
        Informa(QStringLiteral("O produto foi gravado com o código %1, dado pela numeração dos produtos; o código "
                               "digitado (%2) não é usado.")
                    .arg(gravado, digitado));
}

void FrmCadProAca::Cadastro_ValidaExcluir(bool& Cancel)
{
    // The engine asks the delete guard after the question.
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Produto Acabado?")))
        Cancel = true;
}

bool FrmCadProAca::eventFilter(QObject* objeto, QEvent* evento)
{
    if (FormularioCadastro::eventFilter(objeto, evento))
        return true;
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F10
        && Contexto().TipoProducaoAtiva == 1) {
        MostraOperacoes();
        return true;
    }
    return false;
}

void FrmCadProAca::MostraOperacoes()
{
    AbreFormularioRegistrado(QStringLiteral("FrmCadOpeProAca"), Contexto());
}
