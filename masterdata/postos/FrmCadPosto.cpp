#include "masterdata/postos/FrmCadPosto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/ServicoScriptTela.h"
#include "dbmaint/GuardaExclusao.h"
#include "formkit/ClsCadastro.h"
#include "formkit/cadastro/ModeloGradeEditavel.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/postos/FrmCadOpe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

// clang-format off
// The booking options' tooltips, in the order of OpApon(0..7).
const char* const kDicas[FrmCadPosto::kOpcoesApontamento] = {
    "Inicia e finaliza na tela principal do apontamento.",
    "Permite fazer agrupamento de programas pela tela de Posições",
    "Permite fazer agrupamento de programas ao realizar Apontamentos na produção",
    "",
    "Estando marcado, ao realizar apontamento você poderá escolher o posto.",
    "Agrupado na Produção(Grupo Máquina), esta opção o sistema deixa usar sequencias que são do mesmo grupo de "
    "maquinas no apontamento.",
    "Apontamento peça por peça abre uma tela para o operador ir apontando a cada vez que finalizar uma peça ou lote "
    "de peças.",
    "Inicia vários programas na tela de agrupamento e finaliza separadamente.",
};
// clang-format on

const char* const kSemNumero = "É necessário informar o Código para o Posto de Trabalho.";

bool Numerico(const QString& texto)
{
    return !texto.trimmed().isEmpty() && RuntimeVB::IsNumeric(texto.trimmed());
}

bool HoraValida(const QString& texto)
{
    const QString t = texto.trimmed();
    return QTime::fromString(t, QStringLiteral("H:mm")).isValid()
        || QTime::fromString(t, QStringLiteral("HH:mm")).isValid();
}

} // namespace

cadastro::Definicao FrmCadPosto::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadPosto");
    d.titulo = QStringLiteral("Cadastro de Posto de Trabalho");
    // clang-format off
    d.controles = {
        // control          column                 label                 input kind    length  notes
        {"Text(0)",          "Codigo",              "Código:",            "T",          20,     CaixaCodigo | Desabilitado},
        {"Text(1)",          "Descricao",           "Descrição:",         "T",          0,      Largo},
        {"CtrlEmp",          "Empresa",             "Empresa:",           Tipo::Lookup, 40,     CodigoOculto | MudancaEdita},
        {"CtrlGrupo",        "Tipo",                "Grupo de Máquina:",  Tipo::Lookup, 40,     CodigoOculto | MudancaEdita},
        {"CmdGrupo",         "",                    "...",                Tipo::Botao,  0,      MesmaLinha},
        {"Text(7)",          "Custo",               "Custo/Hora:",        "V",          0},
        {"Text(5)",          "RendMaq",             "%Rend.",             "N",          0,      MesmaLinha},
        {"Text(2)",          "Turno",               "Qt Turnos:",         "N",          0},
        {"Text(3)",          "Horario",             "Horários:",          "H",          5,      MesmaLinha},
        {"Text(4)",          "Operadores",          "Qt Op Turno",        "N",          0,      MesmaLinha},
        {"Text(11)",         "Horas",               "Horas(decimal):",    "N",          5},
        {"Text(10)",         "Setup",               "Setup(min dec):",    "N",          0,      MesmaLinha},
        {"Text(9)",          "Consumo",             "Consumo:",           "N",          0,      MesmaLinha},
        {"Text(6)",          "CodTerminal",         "Terminal:",          "T",          0},
        {"Text(13)",         "QtdInterSeq",         "HrsInter",           "N",          0,      MesmaLinha},
        {"Text(12)",         "MachineCAM",          "CAM Machine:",       "",           0,      Largo},
        // The tab "Geral": prices (the form's own grid), booking options, flags and notes.
        {"OpApon(0)", "", "Padrão",                                 Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 0},
        {"OpApon(1)", "", "Agrupado na Programação",                Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 1},
        {"OpApon(2)", "", "Agrupado na Produção",                   Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 2},
        {"OpApon(3)", "", "Seleção de Posto Automático",            Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 3},
        {"OpApon(4)", "", "Seleção de Posto Manual",                Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 4},
        {"OpApon(5)", "", "Agrup. na Prod.(Grupo Máquina)",         Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 5},
        {"OpApon(6)", "", "Peça por peça",                          Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 6},
        {"OpApon(7)", "", "Inicia vários e finaliza separadamente", Tipo::Opcao, 0, Nenhuma, "TabGeral", "FrameApon", 7},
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
    d.interfaces = {
        "mnPosto",
        {
            {"CtrlEmp", "Select Codigo,empfan from CadEmp order by empfan", "Codigo", "empfan", "empfan",
             {{"Codigo", "Codigo"}, {"empfan", "Empresa"}}},
            {"CtrlGrupo", "Select Codigo,Descricao from CadGruMaq order by Descricao", "Codigo", "Descricao",
             "Descricao", {{"Codigo", "Codigo"}, {"Descricao", "Descrição"}}},
            {"CtrlListar", "Select CadPosto.Codigo,CadPosto.Descricao,CadPosto.Custo,cadgrumaq.descricao as Grupo "
                           "from CadPosto left join cadgrumaq on cadposto.tipo = cadgrumaq.codigo "
                           "order by CadPosto.Descricao",
             "Codigo", "Descricao", "Descricao", {{"Codigo", "Código"}, {"Descricao", "Descrição"}}},
        },
        {0, "CadPosto", "Codigo", 2, "", "Descricao", ""},
    };
    d.abas = {{"TabGeral", "Geral"}, {"TabOperacao", "Operação"}};
    d.molduras = {
        {"FraPreco",  "Preços Diferenciados:", "TabGeral"},
        {"FrameApon", "Opções de Apontamento", "TabGeral", true},
        {"FraMarcas", "",                      "TabGeral"},
    };
    // clang-format on
    return d;
}

FrmCadPosto::FrmCadPosto(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // A group kept to one company sees and chooses only that company's workstations.
    ClsAcesso acesso(&ctx);
    const int e = acesso.Permissao(QStringLiteral("mnPosto")).SomenteEmpresa ? acesso.getEmpresa() : 0;
    if (e != 0) {
        DefineSqlLookup(QStringLiteral("CtrlEmp"),
                        QStringLiteral("Select Codigo,empfan from CadEmp where codigo=%1 "
                                       "order by empfan")
                            .arg(e));
        DefineSqlLookup(QStringLiteral("CtrlListar"),
                        QStringLiteral("Select CadPosto.Codigo,CadPosto.Descricao,CadPosto.Custo,cadgrumaq.descricao "
                                       "as Grupo from CadPosto left join cadgrumaq on cadposto.tipo = "
                                       "cadgrumaq.codigo where Empresa=%1 order by CadPosto.Descricao")
                            .arg(e));
    }

    Text(5)->setToolTip(QStringLiteral("Percentual do Rendimento da Máquina"));
    Text(4)->setToolTip(QStringLiteral("Quantidade de Operadores por Turno"));
    Text(11)->setToolTip(QStringLiteral("Quantidade de horas disponiveis por dia, valor tem que ser maior que 0."));
    Text(13)->setToolTip(
        QStringLiteral("Intervalo de horas que levará para iniciar a próxima operação(carga maquina)"));
    RotuloDe(QStringLiteral("Text(12)"))->setToolTip(QStringLiteral("Nome da maquina no sotware CAM"));
    Text(12)->setToolTip(QStringLiteral("Atenção para as letras maiusculas e minusculas, algumas ferramentas são o "
                                        "padrão case sensitive."));
    Check(QStringLiteral("ChkOcultarApontamento"))
        ->setToolTip(QStringLiteral("Este posto não sera mostrado no software de apontamento"));
    QPushButton* grupo = Botao(QStringLiteral("CmdGrupo"));
    grupo->setToolTip(QStringLiteral("Abrir cadastro de Grupo de Máquinas"));
    grupo->setAutoDefault(false);
    grupo->setMaximumWidth(grupo->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    connect(grupo, &QPushButton::clicked, this, [this] { AbreFormulario(QStringLiteral("FrmCadGrupo")); });
    RotuloDe(QStringLiteral("Text(5)"))->setObjectName(QStringLiteral("LBL_5"));
    RotuloDe(QStringLiteral("Text(7)"))->setObjectName(QStringLiteral("LBL_7"));
    AjustaProducao();
    MontaAbas();

    for (CtrlText* l : {CtrlLookup(QStringLiteral("CtrlEmp")), CtrlLookup(QStringLiteral("CtrlGrupo"))})
        l->HabilitaF7 = true;
    connect(CtrlLookup(QStringLiteral("CtrlGrupo")), &CtrlText::Change, this, [this] { RegraLigarLote(); });

    Cadastro().DefineGuardaExclusao(
        [this](const QString& tabela, const QString& c, int tipo) { return Relacionado(tabela, c, tipo); });
    Carrega();
    CarregaListas();
}

void FrmCadPosto::AjustaProducao()
{
    // Plastics: the efficiency is the scrap and the hourly cost the cost per kilogram; the columns
    // stay the same.
    if (Contexto().TipoProducaoAtiva != 1)
        return;
    const QString refugo = QStringLiteral("% Refugo");
    const QString custo = QStringLiteral("Custo / KG");
    RotuloDe(QStringLiteral("Text(5)"))->setText(refugo);
    RotuloDe(QStringLiteral("Text(7)"))->setText(custo);
    Text(5)->setToolTip(refugo);
    Text(7)->setToolTip(custo);
}

void FrmCadPosto::MontaAbas()
{
    auto* f10 = new QLabel(QStringLiteral("F10 = Cadastro de Sequencia Padrão"), this);
    f10->setObjectName(QStringLiteral("LblF10"));
    Grade()->addWidget(f10, Grade()->rowCount(), 0, 1, Grade()->columnCount());
    m_abas = Abas();
    const auto grade = [this](const char* nome) {
        auto* g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
        g->verticalHeader()->hide();
        g->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 6);
        g->installEventFilter(this);
        return g;
    };
    m_gridPreco = grade("TDBGrid2");
    m_precos = new ModeloGradeEditavel(
        {{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
         {QStringLiteral("Custo"), QStringLiteral("Custo"), QStringLiteral("#,##0.00"), true}},
        true, this);
    m_gridPreco->setModel(m_precos);
    m_gridPreco->setMinimumWidth(m_gridPreco->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('0'))));
    auto* precos = static_cast<QGridLayout*>(Moldura(QStringLiteral("FraPreco"))->layout());
    precos->addWidget(m_gridPreco, 0, 0, 1, std::max(1, precos->columnCount()));

    m_gridOpe = grade("DbGridOpe");
    m_operacoes = new ModeloGradeEditavel({{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                           {QStringLiteral("Tempo"), QStringLiteral("Tempo"), {}, true}},
                                          false, this);
    m_gridOpe->setModel(m_operacoes);
    Pagina(QStringLiteral("TabOperacao"))->layout()->addWidget(m_gridOpe);
    for (QTableView* g : {m_gridPreco, m_gridOpe})
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(Botao(QStringLiteral("CmdAdd")), &QPushButton::clicked, this, [this] { NovaOperacao(); });
    connect(Botao(QStringLiteral("CmdEditar")), &QPushButton::clicked, this, [this] { EditaOperacao(); });
    connect(Botao(QStringLiteral("CmdExc")), &QPushButton::clicked, this, [this] { ExcluiOperacao(); });
    for (const char* nome : {"CmdAdd", "CmdEditar", "CmdExc"})
        Botao(QString::fromLatin1(nome))->setAutoDefault(false);

    m_apon = Opcoes(QString()).front()->group();
    for (int i = 0; i < kOpcoesApontamento; ++i) {
        m_opcao[i] = Opcoes(QString())[static_cast<size_t>(i)];
        m_opcao[i]->setToolTip(QString::fromUtf8(kDicas[i]));
        m_apon->setId(m_opcao[i], i);
        connect(m_opcao[i], &QRadioButton::clicked, this, [this] {
            Cadastro().Check_Click();
            RegraLigarLote();
        });
    }
    m_opcao[0]->setChecked(true);

    // A row written from the grid keeps its link to the workstation shown.
    for (ModeloGradeEditavel* m : {m_precos, m_operacoes}) {
        m->AntesDeGravar = [this](Recordset& rs) {
            if (!ConfereCodigoListas())
                return false;
            const QVariant posto = rs.Value(QStringLiteral("Posto"));
            if (RuntimeVB::IsNull(posto) || RuntimeVB::TextoDe(posto).isEmpty())
                rs.SetValue(QStringLiteral("Posto"), CodigoListas());
            return true;
        };
        m->Aviso = [this](const QString& texto) { Informa(texto); };
    }
}

// ---------------------------------------------------------------- engine events

void FrmCadPosto::Cadastro_Novo()
{
    if (Cadastro().Modo() == ClsCadastro::Novo) {
        Text(0)->setEnabled(true);
        Text(0)->setFocus();
    }
    CarregaListas();
}

void FrmCadPosto::Cadastro_BuscaCampos()
{
    const DBFuncCol* tipo = Cadastro().Campo(QStringLiteral("TipoApon"));
    const QVariant v = tipo ? tipo->Valor() : QVariant();
    int i = RuntimeVB::IsNull(v) ? 0 : int(RuntimeVB::CDbl(v));
    if (i < 0 || i >= kOpcoesApontamento)
        i = -1;
    // An index outside the options leaves none chosen, as the stored value says.
    m_apon->setExclusive(false);
    for (int k = 0; k < kOpcoesApontamento; ++k)
        m_opcao[k]->setChecked(k == i);
    m_apon->setExclusive(true);
    RegraLigarLote();
    CarregaListas();
}

int FrmCadPosto::OpcaoEscolhida() const
{
    for (int i = 0; i < kOpcoesApontamento; ++i)
        if (m_opcao[i]->isChecked())
            return i;
    return kOpcoesApontamento;
}

void FrmCadPosto::Cadastro_GravaCampos()
{
    if (DBFuncCol* tipo = Cadastro().Campo(QStringLiteral("TipoApon")))
        tipo->setValor(static_cast<qint16>(OpcaoEscolhida()));
}

void FrmCadPosto::Cadastro_SalvaEdit(qint32& CodAlt)
{
    const DBFuncCol* tipo = Cadastro().Campo(QStringLiteral("TipoApon"));
    const QVariant v = tipo ? tipo->Valor() : QVariant();
    const int anterior = Numerico(RuntimeVB::TextoDe(v)) ? int(RuntimeVB::CDbl(v)) : 0;
    GravaLogAlteracaoCampo(anterior, OpcaoEscolhida(), CodAlt, QStringLiteral("TipoApon"));
}

void FrmCadPosto::RegraLigarLote()
{
    QCheckBox* lote = Check(QStringLiteral("ChkLigarLote"));
    if (!lote || !m_apon)
        return;
    bool habilita = OpcaoEscolhida() != kPecaPorPeca;
    const QString grupo = CtrlLookup(QStringLiteral("CtrlGrupo"))->Codigo().trimmed();
    if (habilita && !grupo.isEmpty()) {
        bool ok = false;
        const qint64 codigo = grupo.toLongLong(&ok);
        // Expedition (2) and outside operations (3) have no batch to link to.
        const int tipo = ok ? int(RuntimeVB::CDbl(
                             Banco().DBSeek(QStringLiteral("CadGruMaq"), QStringLiteral("Tipo"),
                                            QStringLiteral("Codigo = ") + Banco().LiteralInteiro(codigo), true, true)))
                            : 0;
        habilita = tipo != 2 && tipo != 3;
    }
    lote->setEnabled(habilita);
    if (!habilita)
        lote->setChecked(false);
}

void FrmCadPosto::Cadastro_ValidaGravar(bool& Cancel)
{
    // The defaults go into the boxes first and stay there even when a later check refuses.
    const auto padrao = [this](int caixa, const char* valor) {
        if (!Numerico(Text(caixa)->text()))
            Text(caixa)->setText(QString::fromLatin1(valor));
    };
    padrao(9, "0");
    padrao(2, "1");
    if (!HoraValida(Text(3)->text()))
        Text(3)->setText(QStringLiteral("01:00"));
    padrao(4, "0");
    padrao(5, "0");
    padrao(7, "0");
    padrao(11, "1");

    const auto recusa = [&](const QString& texto, QWidget* foco) {
        Informa(texto);
        Cancel = true;
        if (foco)
            foco->setFocus();
    };
    if (RuntimeVB::CDbl(Text(11)->text().trimmed()) <= 0)
        return recusa(QStringLiteral("É necessário definir uma quantidade minima de Horas (maior que 0) para o posto "
                                     "de trabalho."),
                      Text(11));
    const QString codigo = Text(0)->text().trimmed();
    if (codigo.isEmpty())
        return recusa(QString::fromUtf8(kSemNumero), nullptr);
    if (Cadastro().Modo() == ClsCadastro::Novo) {
        const QVariant existente =
            Banco()
                .ConsultaValor(QStringLiteral("SELECT Descricao FROM CadPosto WHERE Codigo = ? LIMIT 1"), {codigo})
                .Valor();
        if (existente.isValid() && !existente.isNull())
            return recusa(QStringLiteral("Utilize outro Código para este posto, o posto ")
                              + RuntimeVB::TextoDe(existente) + QStringLiteral(" ja esta utilizando este código."),
                          nullptr);
    }
    if (Text(1)->text().trimmed().isEmpty())
        return recusa(QStringLiteral("É necessário informar a Descrição para o Posto de Trabalho."), nullptr);
    if (Text(6)->text() == QLatin1String("0"))
        return recusa(QStringLiteral("Este Código é Reservado do sistema e não pode ser utilizado."), Text(6));
    if (CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo().trimmed().isEmpty())
        return recusa(QStringLiteral("Por favor, preencha o campo empresa."), CtrlLookup(QStringLiteral("CtrlEmp")));
    if (CtrlLookup(QStringLiteral("CtrlGrupo"))->Codigo().trimmed().isEmpty())
        return recusa(QStringLiteral("Por favor, preencha o campo Grupo de máquina."),
                      CtrlLookup(QStringLiteral("CtrlGrupo")));
}

void FrmCadPosto::Cadastro_AposGravar()
{
    Text(0)->setEnabled(false);
    if (auto* scripts = Contexto().Servicos().Procura<ServicoScriptTela>())
        scripts->ExecutaScriptTela(*this, 100);
}

// ---------------------------------------------------------------- deletion

bool FrmCadPosto::UsadoEmFicha(const QString& codigo)
{
    DBFunc& db = Banco();
    const QVariant item = db.DBSeek(QStringLiteral("CadItemOrc"), QStringLiteral("Auto"),
                                    QStringLiteral("Tipo = 'PT' and Par1 = ") + db.LiteralTexto(codigo), true, true);
    return RuntimeVB::CDbl(item) != 0;
}

bool FrmCadPosto::ExclusaoAberta() const
{
    return m_exclusao != 0 && Banco().TransacaoAtiva() && Banco().NumeroTransacao() == m_exclusao;
}

bool FrmCadPosto::Relacionado(const QString& tabela, const QString& codigo, int tipoCodigo)
{
    // The engine asks again once the delete's transaction is open: a refusal (or a failed read)
    // then undoes the lists deleted in it.
    bool usado = true;
    try {
        GuardaExclusao guarda(Contexto());
        guarda.CarregaRelacionamentos();
        usado = guarda.ExisteRelacionamento(tabela, codigo, tipoCodigo);
    } catch (...) {
        TrataErro(QStringLiteral("FrmCadPosto.ExisteRelacionamento"), &Banco());
    }
    if (usado && ExclusaoAberta()) {
        Banco().RollBackTrans();
        m_exclusao = 0;
    }
    return usado;
}

void FrmCadPosto::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = true;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Posto de Trabalho?")))
        return;
    const QString codigo = Cadastro().Codigo();
    if (UsadoEmFicha(codigo)) {
        Informa(QStringLiteral("Existem fichas técnicas que utilizam este posto de trabalho."));
        return;
    }
    if (Cadastro().ExisteRelacionamento())
        return;
    // The lists go in the transaction the engine's delete joins: a delete the server refuses
    // leaves the workstation and its lists as they were.
    DBFunc& db = Banco();
    db.BenginTrans();
    if (!db.TransacaoAtiva())
        return;
    m_exclusao = db.NumeroTransacao();
    try {
        const QString filtro = QStringLiteral("Posto = ") + db.LiteralTexto(codigo);
        for (const char* tabela : {"CadPostoOpe", "CadPostoVal", "CadSeqPdrItem"})
            if (!db.Delete(QString::fromLatin1(tabela), filtro))
                throw ErroSistema(0, QStringLiteral("Falha ao excluir de ") + QString::fromLatin1(tabela));
    } catch (...) {
        TrataErro(QStringLiteral("FrmCadPosto.Cadastro_ValidaExcluir"), &db);
        if (ExclusaoAberta())
            db.RollBackTrans();
        m_exclusao = 0;
        return;
    }
    Cancel = false;
}

void FrmCadPosto::Cadastro_AposExclusao()
{
    m_exclusao = 0;
}

// ---------------------------------------------------------------- lists

QString FrmCadPosto::CodigoListas() const
{
    return Text(0)->text().trimmed();
}

bool FrmCadPosto::ConfereCodigoListas()
{
    if (!CodigoListas().isEmpty())
        return true;
    // A row without its workstation would be lost to every screen.
    Informa(QString::fromUtf8(kSemNumero));
    return false;
}

void FrmCadPosto::CarregaListas()
{
    CarregaOperacoes();
    CarregaPrecos();
}

void FrmCadPosto::CarregaOperacoes()
{
    DBFunc& db = Banco();
    m_operacoes->DefineRecordset(db.CarregaObjeto(QStringLiteral("Select Auto,Descricao,Tempo,Posto From CadPostoOpe "
                                                                 "Where Posto = ")
                                                      + db.LiteralTexto(CodigoListas())
                                                      + QStringLiteral(" Order by Descricao"),
                                                  false),
                                 &db);
}

void FrmCadPosto::CarregaPrecos()
{
    DBFunc& db = Banco();
    m_precos->DefineRecordset(db.CarregaObjeto(QStringLiteral("Select * From CadPostoVal Where Posto = ")
                                                   + db.LiteralTexto(CodigoListas())
                                                   + QStringLiteral(" Order by Descricao"),
                                               false),
                              &db);
}

void FrmCadPosto::NovaOperacao()
{
    if (!ConfereCodigoListas())
        return;
    FrmCadOpe dialogo(Contexto(), this);
    MostraForm(&dialogo, 1);
    if (!dialogo.ok)
        return;
    DBFunc& db = Banco();
    db.Add(QStringLiteral("Posto"), CodigoListas());
    db.Add(QStringLiteral("Descricao"), dialogo.Descricao);
    if (Numerico(dialogo.Tempo))
        db.Add(QStringLiteral("Tempo"), RuntimeVB::CDbl(dialogo.Tempo.trimmed()));
    db.Insert(QStringLiteral("CadPostoOpe"));
    CarregaOperacoes();
}

void FrmCadPosto::EditaOperacao()
{
    const QModelIndex atual = m_gridOpe->currentIndex();
    if (!atual.isValid() || atual.row() >= m_operacoes->LinhasGravadas())
        return;
    if (!ConfereCodigoListas())
        return;
    const QVariant autoOpe = m_operacoes->Valor(atual.row(), QStringLiteral("Auto"));
    const QVariant tempo = m_operacoes->Valor(atual.row(), QStringLiteral("Tempo"));
    FrmCadOpe dialogo(Contexto(), this);
    dialogo.Define(RuntimeVB::TextoDe(m_operacoes->Valor(atual.row(), QStringLiteral("Descricao"))),
                   RuntimeVB::IsNull(tempo) ? QString() : RuntimeVB::CStr(tempo));
    MostraForm(&dialogo, 1);
    if (!dialogo.ok)
        return;
    DBFunc& db = Banco();
    db.Add(QStringLiteral("Posto"), CodigoListas());
    db.Add(QStringLiteral("Descricao"), dialogo.Descricao);
    db.Add(QStringLiteral("Tempo"),
           Numerico(dialogo.Tempo) ? QVariant(RuntimeVB::CDbl(dialogo.Tempo.trimmed())) : QVariant());
    db.Update(QStringLiteral("CadPostoOpe"), QStringLiteral("Auto = ") + db.LiteralInteiro(autoOpe.toLongLong()));
    CarregaOperacoes();
}

void FrmCadPosto::ExcluiOperacao()
{
    const QModelIndex atual = m_gridOpe->currentIndex();
    if (!atual.isValid() || atual.row() >= m_operacoes->LinhasGravadas()) {
        Contexto().dialogos->Mensagem(QStringLiteral("Selecione a operação a ser excluída."),
                                      Dialogos::Icone::Exclamacao, Contexto().TituloPrograma);
    } else if (Contexto().dialogos->Pergunta(QStringLiteral("Deseja realmente excluir esta Operação?"),
                                             Contexto().TituloPrograma)) {
        DBFunc& db = Banco();
        const qint64 autoOpe = m_operacoes->Valor(atual.row(), QStringLiteral("Auto")).toLongLong();
        try {
            if (!db.Delete(QStringLiteral("CadPostoOpe"), QStringLiteral("Auto=") + db.LiteralInteiro(autoOpe)))
                throw ErroSistema(0, QStringLiteral("Falha ao excluir a operação."));
        } catch (...) {
            TrataErro(QStringLiteral("FrmCadPosto.ExcluiOperacao"), &db);
        }
    }
    CarregaOperacoes();
}

void FrmCadPosto::ExcluiPreco()
{
    const QModelIndex atual = m_gridPreco->currentIndex();
    if (!atual.isValid() || atual.row() >= m_precos->LinhasGravadas()) {
        Contexto().dialogos->Mensagem(QStringLiteral("Selecione o preço a ser Excluído."), Dialogos::Icone::Exclamacao,
                                      Contexto().TituloPrograma);
    } else if (Contexto().dialogos->Pergunta(QStringLiteral("Deseja realmente excluir este Preço?"),
                                             Contexto().TituloPrograma)) {
        DBFunc& db = Banco();
        db.Delete(QStringLiteral("CadPostoVal"),
                  QStringLiteral("Auto=")
                      + db.LiteralInteiro(m_precos->Valor(atual.row(), QStringLiteral("Auto")).toLongLong()));
    }
    CarregaPrecos();
}

// ---------------------------------------------------------------- keys and other forms

void FrmCadPosto::AbreFormulario(const QString& nome)
{
    if (QWidget* form = AbreFormularioRegistrado(nome, Contexto()))
        form->setFocus();
}

bool FrmCadPosto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        // The engine's keys first (none of them is one of these).
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F10) {
            AbreFormulario(QStringLiteral("FrmCadSeqPdr"));
            return true;
        }
        if (tecla == Qt::Key_Delete && objeto == m_gridOpe) {
            ExcluiOperacao();
            return true;
        }
        if (tecla == Qt::Key_Delete && objeto == m_gridPreco) {
            ExcluiPreco();
            return true;
        }
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
