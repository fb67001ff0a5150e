#include "masterdata/funcionarios/FrmCadVend.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/SenhaEmail.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/ControleDados.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuleMail.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/PainelVinculo.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kObjNivel = QStringLiteral("mnCadVend");
// The sealed password must fit CadFunTez.Senha (255 characters): 48 characters of up to three
// bytes each, with the nonce and the tag, make at most 254 in Base64.
constexpr int kTamanhoSenha = 48;
} // namespace

cadastro::Definicao FrmCadVend::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadVend");
    d.titulo = QStringLiteral("Cadastro de Funcionário");
    d.perguntaExclusao = QStringLiteral("Deseja realmente excluir este Funcionário?");
    // clang-format off
    d.controles = {
        // control           column           label                    input kind    length  notes
        {"Text(0)",          "Codigo",        "Código:",               "",           18,     CaixaCodigo},
        {"Text(1)",          "Descricao",     "Descrição:",            "T",          60},
        {"Text(2)",          "ID",            "Identificação:",        "",           18},
        {"CtrlTurno",        "Turno",         "Turno:",                Tipo::Lookup, 0,      MudancaEdita},
        {"CtrlEmpresa",      "Empresa",       "Empresa:",              Tipo::Lookup, 0,      MudancaEdita},
        {"Text(3)",          "Assinatura",    "Assinatura:",           "",           0,      MultiLinha},
        {"ChkInativo",       "Inativo",       "Inativo",               Tipo::Marca},
        {"CkMulti",          "Multi",         "Apontamento Multiplos", Tipo::Marca,  0,      MesmaLinha},
        {"ChkAdministrador", "Administrador", "Administrador",         Tipo::Marca,  0,      MesmaLinha},
        {"Text(4)",          "Email",         "E-mail:",               "",           0,      Largo},
        {"Text(5)",          "",              "Senha:",                "",           kTamanhoSenha, DigitaEdita},
        {"Text(6)",          "Servidor",      "Servidor:",             "",           40},
        {"Text(7)",          "Porta",         "Porta:",                "",           6,      MesmaLinha},
        {"Text(8)",          "Usuario",       "Usuario:",              "",           40},
        {"ChkUsarSSL",       "UsarSSL",       "Usar SSL",              Tipo::Marca,  0,      MesmaLinha},
        {"CmdTestar",        "",              "Testar",                Tipo::Botao,  0,      MesmaLinha},
        // The list's status: options of the form's own, not of the record.
        {"Opt(0)",           "",              "Ativos",                Tipo::Opcao,  0,      Nenhuma,    "", "FrameListar", 0},
        {"Opt(1)",           "",              "Inativos",              Tipo::Opcao,  0,      MesmaLinha, "", "FrameListar", 1},
        {"Opt(2)",           "",              "Todos",                 Tipo::Opcao,  0,      MesmaLinha, "", "FrameListar", 2},
    };
    // Below the fields: the list, with the workstations beside it.
    d.molduras = {{"FrameListar", "Listar:"}, {"FramePosto", "Posto de Trabalho:", "", true}};
    d.comandos = {{"CmdCodBarra", "Impressão"}};
    d.aberturas = {{.formulario = "FrmImpCodFun", .botao = "CmdCodBarra", .modo = 1}};
    d.regras = {
        {validacao::Teste::EmBranco, "Text(1)",     "É necessario informar um nome para o funcionário.",    "Text(1)"},
        {validacao::Teste::EmBranco, "CtrlTurno",   "É necessario informar um turno para o funcionário.",   "CtrlTurno"},
        {validacao::Teste::EmBranco, "CtrlEmpresa", "É necessario informar uma empresa para o funcionário.", "CtrlEmpresa"},
    };
    d.excluiJunto = {{"CadFunPos", "Funcionario"}};
    d.interfaces = {
        kObjNivel,
        {
            {"CtrlTurno", "Select Turno,Descricao from CadTur2 order by Descricao", "Turno", "Descricao",
             "Descricao", {{"Turno", "Turno"}, {"Descricao", "Descrição"}}},
            {"CtrlListar", "", "Codigo", "Descricao", "Descricao",
             {{"Codigo", "Código"}, {"Descricao", "Nome", 4500}}},
        },
        {0, "CadFunTez", "Codigo", 1, "", "Descricao", ""},
    };
    // clang-format on
    Vinculo postos;
    postos.tabela = QStringLiteral("CadFunPos");
    postos.colunaDono = QStringLiteral("Funcionario");
    // Inactive workstations are offered too; a group limited to its company sees only its own.
    postos.sqlLookup = QStringLiteral("Select Codigo,Descricao from CadPosto order by Descricao");
    postos.sqlLookupEmpresa = QStringLiteral(
        "Select Codigo,Descricao from CadPosto  where empresa =%1 order by Descricao");
    postos.duplicado = QStringLiteral("Este funcionário já esta habilitado a usar este posto.");
    postos.todos = QStringLiteral("Deseja Inserir todos os Postos de trabalhos para este funcionário?");
    postos.condicaoTodos = QStringLiteral("CadPosto.Empresa = ?");
    d.vinculos = {postos};
    return d;
}

FrmCadVend::FrmCadVend(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    try {
        m_ocultaId = RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("FunOcultaID"), QStringLiteral("False")));
        const ClsAcesso acesso(&ctx);
        if (acesso.Permissao(kObjNivel).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmCadVend.Form_Load"));
    }
    if (m_ocultaId)
        Text(2)->setEchoMode(QLineEdit::Password);
    Text(5)->setEchoMode(QLineEdit::Password);
    MontaDetalhes();
    DefineSqlLookup(QStringLiteral("CtrlListar"), SqlListar());
    Carrega();
}

FrmCadVend::~FrmCadVend() = default;

void FrmCadVend::MontaDetalhes()
{
    PainelVinculo* postos = PainelDe(QStringLiteral("FramePosto"));
    // Every workstation "of the employee's company": without a company there is none to take.
    postos->AntesDeTodos = [this](QVariantList& valores) {
        const QString empresa = CtrlLookup(QStringLiteral("CtrlEmpresa"))->Codigo().trimmed();
        if (!RuntimeVB::IsNumeric(empresa)) {
            Informa(QStringLiteral("É necessario informar uma empresa para o funcionário."));
            return false;
        }
        valores << static_cast<qint64>(RuntimeVB::CDbl(empresa));
        return true;
    };
    // The list's status options are the form's own (of no column).
    for (QRadioButton* o : Opcoes(QString()))
        connect(o, &QRadioButton::clicked, this, [this] { AtualizaGrid(); });
    Opcoes(QString()).front()->setChecked(true);
    QGroupBox* listar = Moldura(QStringLiteral("FrameListar"));
    TDBGrid1 = new QTableView(listar);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_grid = new ControleDados(this);
    TDBGrid1->setModel(m_grid);
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { AbreRegistroGrid(i); });
    Espaco(QStringLiteral("FrameListar"), cadastro::Lugar::Ocupa)->addWidget(TDBGrid1);

    connect(Botao(QStringLiteral("CmdTestar")), &QPushButton::clicked, this, [this] { CmdTestar_Click(); });
}

void FrmCadVend::Form_Load()
{
    CtrlText* empresa = CtrlLookup(QStringLiteral("CtrlEmpresa"));
    ModuloCtrlText::AbreCtrlEmpresa(*empresa, m_empresa, false);
}

int FrmCadVend::Status() const
{
    const QVariant escolhida = ValorOpcoes(QString());
    return escolhida.isValid() ? escolhida.toInt() : 0;
}

QString FrmCadVend::Condicao(int status) const
{
    QString condicao = status == 0 ? QStringLiteral(" where Inativo=0")
        : status == 1              ? QStringLiteral(" where Inativo<>0")
                                   : QString();
    if (m_empresa != 0)
        condicao += (condicao.isEmpty() ? QStringLiteral(" where") : QStringLiteral(" and"))
            + QStringLiteral(" cadfuntez.empresa=") + QString::number(m_empresa);
    return condicao;
}

QString FrmCadVend::SqlListar() const
{
    return QStringLiteral("Select Codigo,Descricao") + (m_ocultaId ? QString() : QStringLiteral(",ID"))
        + QStringLiteral(" from CadFunTez ") + Condicao(Status()) + QStringLiteral(" order by Descricao");
}

qint64 FrmCadVend::FuncionarioSalvo() const
{
    if (Cadastro().Modo() == ClsCadastro::Novo)
        return 0;
    bool ok = false;
    const qint64 e = Text(0)->text().trimmed().toLongLong(&ok);
    return ok ? e : 0;
}

void FrmCadVend::Cadastro_Limpar()
{
    Text(5)->clear();
    Text(5)->setPlaceholderText(QString());
}

void FrmCadVend::Cadastro_Novo()
{
    m_senhaNova.clear();
    Text(1)->setFocus();
}

void FrmCadVend::Cadastro_BuscaCampos()
{
    // The stored password never comes back into the box; the box only takes a new one.
    m_senhaNova.clear();
    Text(5)->clear();
    const DBFuncCol* senha = Cadastro().Campo(QStringLiteral("Senha"));
    Text(5)->setPlaceholderText(senha && !RuntimeVB::TextoDe(senha->Valor()).isEmpty() ? QStringLiteral("(gravada)")
                                                                                       : QString());
    AtualizaGrid();
}

void FrmCadVend::Cadastro_ValidaGravar(bool& Cancel)
{
    QWidget* foco = nullptr;
    QString mensagem;
    // The name, shift and company are checked by the table's rules before.
    if (!Text(5)->text().isEmpty()) {
        m_senhaNova = SenhaEmail::Protege(Contexto(), Text(5)->text());
        if (m_senhaNova.isEmpty()) {
            mensagem = QStringLiteral("Não foi possível proteger a senha do e-mail; verifique as configurações da "
                                      "instalação (Util/Instalacao.ini).");
            foco = Text(5);
        }
    }
    if (mensagem.isEmpty())
        return;
    Informa(mensagem);
    Cancel = true;
    if (foco && foco->isEnabled())
        foco->setFocus();
}

void FrmCadVend::Cadastro_GravaCampos()
{
    if (m_senhaNova.isEmpty())
        return;
    if (DBFuncCol* senha = Cadastro().Campo(QStringLiteral("Senha")))
        senha->setValor(m_senhaNova);
    m_senhaNova.clear();
}

void FrmCadVend::AtualizaGrid()
{
    if (!m_grid)
        return;
    try {
        ConectaControleDados(*m_grid, Banco());
        m_grid->RecordSource = QStringLiteral("Select Codigo, Descricao, Inativo From CadFunTez ") + Condicao(Status())
            + QStringLiteral(" Order By Codigo");
        m_grid->Refresh();
        m_grid->setHeaderData(0, Qt::Horizontal, QStringLiteral("Codigo"));
        m_grid->setHeaderData(1, Qt::Horizontal, QStringLiteral("Descrição"));
        TDBGrid1->setColumnHidden(2, true);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmCadVend.AtualizaGrid"));
    }
}

void FrmCadVend::AbreRegistroGrid(const QModelIndex& indice)
{
    if (!indice.isValid() || Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    Cadastro().setCodigo(RuntimeVB::TextoDe(m_grid->index(indice.row(), 0).data()));
}

void FrmCadVend::CmdListar_Click()
{
    if (CtrlText* listar = CtrlLookup(QStringLiteral("CtrlListar")))
        listar->Abre(SqlListar(), &Banco(), QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                     QStringLiteral("Descricao"));
    // The engine starts again, on the first employee by name, before the search.
    ReiniciaCadastro();
    Cadastro().Listar();
}

void FrmCadVend::CmdTestar_Click()
{
    bool valida;
    {
        Ampulheta ampulheta;
        // An empty password box means the stored password (the box never shows it).
        QString senha = Text(5)->text();
        if (senha.isEmpty() && FuncionarioSalvo() != 0)
            if (const DBFuncCol* guardada = Cadastro().Campo(QStringLiteral("Senha")))
                senha = SenhaEmail::Desprotege(Contexto(), RuntimeVB::TextoDe(guardada->Valor()));
        QString usuario = Text(8)->text();
        valida = ModuleMail::ConfiguraEmail(Contexto(), static_cast<qint32>(FuncionarioSalvo()), Text(6)->text(),
                                            Text(4)->text(), senha, Text(7)->text(),
                                            Check(QStringLiteral("ChkUsarSSL"))->isChecked(), usuario);
        if (valida) {
            const QString texto = QStringLiteral("Teste de conexão - Yem");
            // Without an address on the form the message goes to the sender in force, so the
            // test always reaches the server (an empty list would send nothing and pass).
            QString para = Text(4)->text().trimmed();
            if (para.isEmpty())
                para = ModuleMail::ConfiguracaoAtual(Contexto()).Remetente;
            valida = ModuleMail::EnviaEmail(Contexto(), para, texto, texto).isEmpty();
        }
    }
    Informa(valida ? QStringLiteral("Configuração de email - VÁLIDA!")
                   : QStringLiteral("Configuração de email - INVÁLIDA!"));
}
