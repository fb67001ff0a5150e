#include "scheduling/folhas/FrmRelOSLibImp.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ControleCodigoBarras.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ServicosFuncoes.h"
#include "scheduling/folhas/EtiquetasPosicoes.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmRelOSLibImp::FrmRelOSLibImp(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmRelOSLibImp"));
    setWindowTitle(QStringLiteral("Lista de O.S. Liberadas para Produção"));
    auto* rotulo = new QLabel(QStringLiteral("Empresa:"), this);
    CtrlEmp = new CtrlText(m_ctx, this, QStringLiteral("CtrlEmp"));
    ChkMedicao = new QCheckBox(QStringLiteral("Protocolo de Medição"), this);
    ChkMedicao->setObjectName(QStringLiteral("ChkMedicao"));
    CodBarra = new ControleCodigoBarras(this);
    CodBarra->setObjectName(QStringLiteral("CodBarra"));
    CmdGerar = new QPushButton(QStringLiteral("Gerar Impressões"), this);
    CmdGerar->setObjectName(QStringLiteral("CmdGerar"));
    CmdVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    CmdSair = new QPushButton(QStringLiteral("&Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(rotulo);
    filtro->addWidget(CtrlEmp, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ChkMedicao);
    botoes->addStretch(1);
    botoes->addWidget(CmdGerar);
    botoes->addWidget(CmdVis);
    botoes->addWidget(CmdSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(filtro);
    tudo->addStretch(1);
    tudo->addLayout(botoes);
    connect(CmdGerar, &QPushButton::clicked, this, [this] { CmdGerar_Click(); });
    connect(CmdVis, &QPushButton::clicked, this, [this] { CmdVis_Click(); });
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    try {
        ModuloCtrlText::AbreFiltroEmpresa(*CtrlEmp, QStringLiteral("MnuLisOSLib"), QStringLiteral("CadOS"),
                                          QStringLiteral("Empresa"));
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QString());
    }
}

void FrmRelOSLibImp::CmdVis_Click()
{
    try {
        Ampulheta ampulheta;
        QString filtro = QStringLiteral("{CadOS.Situacao}=1 AND {CadOS.Imprimida}=False");
        CtrlEmp->AddFiltro(filtro, true);
        auto rpt = m_ctx.Servico<LancadorRelatorios>().CriaRelatorio();
        rpt->Visualiza(QStringLiteral("LisOSLibProd"), filtro, QStringLiteral("Lista de O.S. liberadas para Produção"),
                       false, true, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdVis_Click"));
    }
}

void FrmRelOSLibImp::CmdGerar_Click()
{
    try {
        Ampulheta ampulheta;
        DBFunc& db = *m_ctx.DBPrincipal;
        QString filtro;
        CtrlEmp->AddFiltro(filtro, false);
        // The positions of the released, unprinted orders, one read for them all.
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT p.auto, p.chapaw FROM cados JOIN cadcli c ON c.codicli = cados.cliente "
                           "JOIN cadpos p ON p.nrserv = cados.nrserv "
                           "WHERE cados.situacao = 1 AND coalesce(cados.imprimida, 0) = 0")
            + filtro + QStringLiteral(" ORDER BY cados.nrserv, p.posicao, p.auto"));
        ListaPosicoes lista, material;
        for (const auto& l : linhas) {
            const qint32 autoPos = RuntimeVB::CLng(l.at(0));
            AdicionaPosicao(lista, autoPos);
            if (RuntimeVB::IsNumeric(l.at(1)) && RuntimeVB::CDbl(l.at(1)) > 0)
                AdicionaPosicao(material, autoPos);
        }
        if (lista.empty())
            return;
        ModuloImpressao::ImprimirPosicoes(m_ctx, lista, CodBarra, ChkMedicao->isChecked(), false);
        if (EtiquetasPosicoes* etiquetas = m_ctx.ServicoOuAviso<EtiquetasPosicoes>()) {
            etiquetas->ImprimirEtiquetaIdentificacao(lista, false);
            etiquetas->ImprimirEtiquetaMaterial(material);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdGerar_Click"));
    }
}
