#include "scheduling/folhas/FrmRelLisAgre.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmRelLisAgre::FrmRelLisAgre(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmRelLisAgre"));
    setWindowTitle(QStringLiteral("Relatório Agregados da O.S."));
    auto* campos = new QGridLayout;
    const char* rotulos[] = {"O.S.:", "Nr. Pedido", "Desenho:"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(QString::fromUtf8(rotulos[i]), this);
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        r->setBuddy(Text[i]);
        campos->addWidget(r, i, 0);
        campos->addWidget(Text[i], i, 1);
    }
    CmdVis = new QPushButton(QStringLiteral("Visualizar"), this);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    CmdLote = new QPushButton(QStringLiteral("..."), this);
    CmdLote->setObjectName(QStringLiteral("CmdLote"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CmdLote);
    botoes->addStretch(1);
    botoes->addWidget(CmdVis);
    botoes->addWidget(CmdSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addStretch(1);
    tudo->addLayout(botoes);
    connect(CmdVis, &QPushButton::clicked, this, [this] { CmdVis_Click(); });
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdLote, &QPushButton::clicked, this,
            [this] { MostraFormularioRegistrado(QStringLiteral("FrmLoteOS"), m_ctx); });
    try {
        const ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(QStringLiteral("mnuLisAgre")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
        if (RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("DesativaMP"), QStringLiteral("0"))))
            setWindowTitle(QStringLiteral("Lista Materiais da O.S."));
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString());
    }
}

void FrmRelLisAgre::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_carregado)
        return;
    m_carregado = true;
    clsScript s(&m_ctx);
    s.AddTela(*this);
    s.Add(m_ctx.DBPrincipal, QStringLiteral("DadosADO"));
    s.ExecutaScript(kGancho10035);
}

void FrmRelLisAgre::DefineOrdem(qint32 NrServ)
{
    Text[0]->setText(QString::number(NrServ));
}

QString FrmRelLisAgre::Formula() const
{
    QString formula;
    if (!Text[0]->text().trimmed().isEmpty())
        formula = ModuloTextBox::MontaFiltroNumero(QStringLiteral("CadOS.NrServ"), Text[0]->text(), true);
    if (!Text[1]->text().trimmed().isEmpty()) {
        ModuloTextBox::AdicionaAnd(formula);
        formula += ModuloTextBox::MontaFiltroTexto(m_ctx, QStringLiteral("CadOS.Ordem"), Text[1]->text(), true);
    }
    if (!Text[2]->text().trimmed().isEmpty()) {
        ModuloTextBox::AdicionaAnd(formula);
        QString desenho = Text[2]->text();
        desenho.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        formula += QStringLiteral("{CadPos.Bruta} like \"") + desenho + QStringLiteral("*\"");
    }
    if (m_empresa != 0) {
        ModuloTextBox::AdicionaAnd(formula);
        formula += QStringLiteral("{CadOS.Empresa}=") + QString::number(m_empresa);
    }
    return formula;
}

void FrmRelLisAgre::CmdVis_Click()
{
    try {
        auto rpt = m_ctx.Servico<LancadorRelatorios>().CriaRelatorio();
        ClsCampo resposta;
        resposta.Visivel = true;
        resposta.Campo = Formula();
        {
            clsScript s(&m_ctx);
            s.AddTela(*this);
            s.Add(rpt->Objeto(), QStringLiteral("RPT"));
            s.Add(&resposta, QStringLiteral("Resposta"));
            s.Add(m_ctx.DBPrincipal, QStringLiteral("DadosADO"));
            s.ExecutaScript(kGancho10036);
        }
        if (!resposta.Visivel)
            return;
        // The formula, the script's too, goes only through the report engine's compiler.
        rpt->Visualiza(QStringLiteral("AgregadosOS"), resposta.Campo, windowTitle(), true, true, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}
