#include "scheduling/folhas/FrmOSSemProg.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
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
        ModuloCtrlText::AbreFiltroEmpresa(*CtrlEmp, QStringLiteral("mnuOSSemProg"), QStringLiteral("CadOS"),
                                          QStringLiteral("Empresa"));
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString());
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
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}
