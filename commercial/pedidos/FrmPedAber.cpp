#include "commercial/pedidos/FrmPedAber.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The date as the date box reads it: day first, never "02/13/2024" read month first.
QDate DataDe(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    return TextoDigitado::Data(ctx, caixa->text()).value_or(QDate());
}

QString DataFormula(const QDate& d)
{
    return QStringLiteral("date(") + d.toString(QStringLiteral("yyyy,MM,dd")) + QLatin1Char(')');
}

// A text as a string literal of the formula language: the quote doubled inside, so nothing typed
// ends the literal.
QString TextoFormula(const QString& t)
{
    return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

FrmPedAber::FrmPedAber(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPedAber"));
    setWindowTitle(QStringLiteral("Relatório de Pedidos em Aberto"));
    auto* corpo = new QVBoxLayout(this);
    auto lookup = [this](const char* nome) {
        auto* c = new CtrlText(m_ctx, this, QLatin1String(nome));
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(PixelsDeTwips(5000));
        return c;
    };
    auto caixa = [this, &ctx](int i, const QString& tag) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->setProperty("Tag", tag);
        EntradaTipada::Aplica(ctx, Text[i], tag);
        return Text[i];
    };
    auto* dados = new QGroupBox(QStringLiteral("Dados"), this);
    dados->setObjectName(QStringLiteral("FraDados"));
    auto* gd = new QGridLayout(dados);
    CtrlEmp = lookup("CtrlEmp");
    CtrlTipoMov = lookup("CtrlTipoMov");
    CtrlCli = lookup("CtrlCli");
    CtrlProduto = lookup("CtrlProduto");
    int linha = 0;
    for (auto [rotulo, w] : {std::pair<const char*, QWidget*>{"Empresa", CtrlEmp},
                             {"Tipo de Movimentação", CtrlTipoMov},
                             {"Cliente", CtrlCli},
                             {"Produto:", CtrlProduto}}) {
        gd->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        gd->addWidget(w, linha++, 1, 1, 3);
    }
    gd->addWidget(new QLabel(QStringLiteral("Nr. Ped. Cliente"), this), linha, 0);
    gd->addWidget(caixa(4, QStringLiteral("T")), linha, 1);
    gd->addWidget(new QLabel(QStringLiteral("Pedido Interno:"), this), linha, 2);
    gd->addWidget(caixa(5, QStringLiteral("T")), linha, 3);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);
    corpo->addWidget(dados);

    auto* datas = new QHBoxLayout;
    auto periodo = [this, &caixa](const QString& titulo, const char* nome, int de, int ate) {
        auto* g = new QGroupBox(titulo, this);
        g->setObjectName(QLatin1String(nome));
        auto* l = new QHBoxLayout(g);
        l->addWidget(new QLabel(QStringLiteral("De:"), this));
        l->addWidget(caixa(de, QStringLiteral("D")));
        l->addWidget(new QLabel(QStringLiteral("Até:"), this));
        l->addWidget(caixa(ate, QStringLiteral("D")));
        return g;
    };
    datas->addWidget(periodo(QStringLiteral("Data de Entrega"), "FraEntrega", 0, 1));
    datas->addWidget(periodo(QStringLiteral("Data de emissão"), "FraEmissao", 3, 2));
    corpo->addLayout(datas);

    auto* botoes = new QHBoxLayout;
    CmdTab = new QPushButton(QStringLiteral("Tab"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setFocusPolicy(Qt::NoFocus);
    CmdTab->hide(); // Enter moves on, as Tab does
    CmdTab->setDefault(true);
    CmdVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    CmdVisualizar->setObjectName(QStringLiteral("CmdVisualizar"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    botoes->addWidget(CmdTab);
    botoes->addStretch();
    botoes->addWidget(CmdVisualizar);
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);
    corpo->addStretch();
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] { CmdVisualizar_Click(); });
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    // A group bound to one company on the report's right sees that company only.
    qint32 empresa = 0;
    try {
        const ClsAcesso acesso(&ctx);
        if (acesso.Permissao(QStringLiteral("MnuRelPedAber")).SomenteEmpresa != 0)
            empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmPedAber.Form_Load"));
    }
    ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, empresa, empresa != 0);
    CtrlTipoMov->DefineColunas({ClsColuna(QStringLiteral("auto"), QStringLiteral("Código")),
                                ClsColuna(QStringLiteral("descricao"), QStringLiteral("Descrição"), 3000)});
    CtrlTipoMov->Abre(QStringLiteral("Select Auto,Descricao from Cadtipomov order by descricao"), ctx.DBPrincipal,
                      QStringLiteral("auto"), QStringLiteral("descricao"), QStringLiteral("descricao"));
    ModuloCtrlText::AbreCtrlCliente(*CtrlCli);
    CtrlProduto->DefineColunas({ClsColuna(QStringLiteral("codigo"), QStringLiteral("Código"), 1000),
                                ClsColuna(QStringLiteral("ref"), QStringLiteral("Desenho"), 1200),
                                ClsColuna(QStringLiteral("descricao"), QStringLiteral("Descrição"), 3000),
                                ClsColuna(QStringLiteral("nomecli"), QStringLiteral("Cliente"))});
    CtrlProduto->Abre(QStringLiteral("Select CadPro.Codigo,CadPro.Ref,CadPro.Descricao,CadCli.nomecli from cadpro inner"
                                     " join cadcli on cadpro.cliente = cadcli.codicli order by ref"),
                      ctx.DBPrincipal, QStringLiteral("codigo"), QStringLiteral("ref"), QStringLiteral("ref"));
    CtrlEmp->TabelaFiltro = CtrlTipoMov->TabelaFiltro = CtrlCli->TabelaFiltro = QStringLiteral("CadPed");
    CtrlProduto->TabelaFiltro = QStringLiteral("CadPedItem");
    CtrlEmp->CampoFiltro = QStringLiteral("Empresa");
    CtrlTipoMov->CampoFiltro = QStringLiteral("TipoMov");
    CtrlCli->CampoFiltro = QStringLiteral("CodCli");
    CtrlProduto->CampoFiltro = QStringLiteral("CodPro");
}

QString FrmPedAber::MontaFormula()
{
    QString f = QStringLiteral("{CadPedItem.Situacao}=0 and {CadPed.Situacao}=0");
    // The lookups' conditions come from their literal helpers, in the report flavour.
    for (CtrlText* c : {CtrlEmp, CtrlTipoMov, CtrlCli, CtrlProduto}) {
        if (c->Codigo().trimmed().isEmpty())
            continue;
        const QString condicao = c->RetornaFiltro(true);
        if (condicao.isEmpty())
            return QString();
        f += QStringLiteral(" and ") + condicao;
    }
    if (const QDate d = DataDe(m_ctx, Text[0]); d.isValid())
        f += QStringLiteral(" and {@DataEntrega}>=") + DataFormula(d);
    if (const QDate d = DataDe(m_ctx, Text[1]); d.isValid())
        f += QStringLiteral(" and {@DataEntrega}<=") + DataFormula(d);
    if (!Text[4]->text().isEmpty())
        f += QStringLiteral(" and {CadPed.NumPedCli}=") + TextoFormula(Text[4]->text());
    // The issue date is a date and time: its upper bound is the next day at midnight.
    if (const QDate d = DataDe(m_ctx, Text[3]); d.isValid())
        f += QStringLiteral(" and {CadPed.DataEmiss}>=") + DataFormula(d);
    if (const QDate d = DataDe(m_ctx, Text[2]); d.isValid())
        f += QStringLiteral(" and {CadPed.DataEmiss}<") + DataFormula(d.addDays(1));
    const QString numeros = Text[5]->text().trimmed();
    if (!numeros.isEmpty()) {
        const QString condicao = ModuloTextBox::MontaFiltroNumero(QStringLiteral("CadPed.NrPed"), numeros, true);
        if (condicao.isEmpty()) {
            if (m_ctx.dialogos)
                m_ctx.dialogos->Mensagem(QStringLiteral("Filtro inválido."), Dialogos::Icone::Critico,
                                         m_ctx.TituloPrograma);
            Text[5]->setFocus();
            return QString();
        }
        f += QStringLiteral(" AND ") + condicao;
    }
    return f;
}

void FrmPedAber::CmdVisualizar_Click()
{
    try {
        const QString formula = MontaFormula();
        if (formula.isEmpty())
            return;
        LancadorRelatorios* lancador = m_ctx.ServicoOuAviso<LancadorRelatorios>();
        if (!lancador)
            return;
        std::unique_ptr<RelatorioScripts> relatorio = lancador->CriaRelatorio();
        ClsCampo r;
        r.Name = QStringLiteral("PedidosEmAberto");
        r.Descricao = formula;
        r.Text = m_ctx.NomeUsuario;
        r.Visivel = true;
        clsScript script(&m_ctx);
        script.Add(&r, QStringLiteral("r"));
        script.AddTela(*this);
        script.Add(relatorio->Objeto(), QStringLiteral("Rpt"));
        script.Add(m_ctx.DBPrincipal, QStringLiteral("DadosADO"));
        script.ExecutaScript(600);
        if (!r.Visivel)
            return;
        Ampulheta ampulheta;
        relatorio->Gera(r.Name, r.Descricao, QStringLiteral("Relatório de Pedidos em Aberto"), QString());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedAber.CmdVisualizar_Click"));
    }
}
