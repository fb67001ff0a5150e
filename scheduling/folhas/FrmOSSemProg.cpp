#include "scheduling/folhas/FrmOSSemProg.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/ClsAcesso.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmOSSemProg::FrmOSSemProg(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOSSemProg"));
    setWindowTitle(QStringLiteral("Lista de O.S. sem Progração"));
    auto* rotulo = new QLabel(QStringLiteral("Empresa:"), this);
    CtrlEmp = new CtrlText(m_ctx, this, QStringLiteral("CtrlEmp"));
    CmdVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(rotulo);
    filtro->addWidget(CtrlEmp, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CmdVis);
    botoes->addWidget(CmdSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(filtro);
    tudo->addStretch(1);
    tudo->addLayout(botoes);
    connect(CmdVis, &QPushButton::clicked, this, [this] { CmdVis_Click(); });
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    try {
        const ClsAcesso acesso(&m_ctx);
        const qint32 empresa = acesso.Permissao(QStringLiteral("mnuOSSemProg")).SomenteEmpresa ? acesso.getEmpresa()
                                                                                               : 0;
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, empresa, true);
        CtrlEmp->TabelaFiltro = QStringLiteral("CadOS");
        CtrlEmp->CampoFiltro = QStringLiteral("Empresa");
        CtrlEmp->Rotulo = QStringLiteral("Localizar Empresa");
        CtrlEmp->setModoFiltro(true);
        if (empresa != 0) {
            CtrlEmp->setCodigo(QString::number(empresa));
            CtrlEmp->setHabilitado(false);
        }
    } catch (...) {
        TrataErro(std::current_exception(), QString());
    }
}

void FrmOSSemProg::CmdVis_Click()
{
    try {
        Ampulheta ampulheta;
        QString filtro = QStringLiteral("IsNull({CadPos.NrServ}) AND {CadOS.Situacao} in[0,1]");
        CtrlEmp->AddFiltro(filtro, true);
        auto rpt = m_ctx.Servico<LancadorRelatorios>().CriaRelatorio();
        rpt->Visualiza(QStringLiteral("ListaOSSemProg"), filtro, QStringLiteral("Lista de O.S. sem Programação"), false,
                       true, true);
    } catch (...) {
        TrataErro(std::current_exception(), QString());
    }
}
