#include "masterdata/grupos/FrmCadGrupoH.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloAjuda.h"
#include "masterdata/grupos/ArvoreGrupos.h"
#include "masterdata/grupos/ModuloGrupoH.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmCadGrupoH::FrmCadGrupoH(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCadGrupoH"));
    setWindowTitle(QStringLiteral("Cadastro de Grupos"));

    auto* estrutura = new QGroupBox(QStringLiteral("Estrutura dos Grupos"), this);
    Tv1 = new QTreeWidget(estrutura);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setHeaderHidden(true);
    Tv1->installEventFilter(this);
    auto* le = new QVBoxLayout(estrutura);
    le->addWidget(Tv1);

    m_dados = new QGroupBox(QStringLiteral("Dados do Grupo"), this);
    m_descricao = new QLineEdit(m_dados);
    m_descricao->setObjectName(QStringLiteral("TxtDescricao"));
    auto* rotulo = new QLabel(QStringLiteral("Descrição"), m_dados);
    rotulo->setBuddy(m_descricao);
    ChkMostra = new QCheckBox(QStringLiteral("Mostrar Grupo em descrições"), m_dados);
    ChkMostra->setObjectName(QStringLiteral("ChkMostra"));
    auto* ld = new QHBoxLayout(m_dados);
    ld->addWidget(rotulo);
    ld->addWidget(m_descricao, 1);
    ld->addWidget(ChkMostra);

    auto* comandos = new QGroupBox(QStringLiteral("Comandos"), this);
    auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), comandos);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    CmdAdicionar = botao("CmdAdicionar", "&Adicionar");
    CmdExcluir = botao("CmdExcluir", "&Excluir");
    CmdSair = botao("CmdSair", "Sai&r");
    // Enter moves to the next field
    CmdTab = botao("CmdTab", "TAB");
    CmdTab->setDefault(true);
    CmdTab->hide();
    auto* lc = new QHBoxLayout(comandos);
    lc->addWidget(CmdAdicionar);
    lc->addWidget(CmdExcluir);
    lc->addWidget(CmdSair);
    lc->addWidget(CmdTab);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(estrutura, 1);
    principal->addWidget(m_dados);
    principal->addWidget(comandos, 0, Qt::AlignHCenter);

    connect(CmdAdicionar, &QPushButton::clicked, this, [this] { CmdAdicionar_Click(); });
    connect(CmdExcluir, &QPushButton::clicked, this, [this] { CmdExcluir_Click(); });
    connect(CmdSair, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(Tv1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* no) {
        if (m_estado != Estado::Navegando || m_preenchendo)
            return;
        MostraNo(no);
        if (no && m_ctx.IdUsuario == 0 && Chave(no) != 0)
            setWindowTitle(QStringLiteral("Cadastro de Grupos - %1").arg(Chave(no)));
    });
    connect(m_descricao, &QLineEdit::textEdited, this, [this] { ComecaEdicao(); });
    connect(ChkMostra, &QCheckBox::clicked, this, [this] { ComecaEdicao(); });
    resize(520, 560);
    Carrega();
}

DBFunc& FrmCadGrupoH::Banco() const
{
    return *m_ctx.DBPrincipal;
}

qint32 FrmCadGrupoH::Chave(const QTreeWidgetItem* no) const
{
    return ArvoreGrupos::Chave(no);
}

QTreeWidgetItem* FrmCadGrupoH::No(qint32 ID_Gru) const
{
    return ArvoreGrupos::No(Tv1, ID_Gru);
}

void FrmCadGrupoH::CarregaCopia()
{
    m_copia.clear();
    const auto rs = Banco().ConsultaRecordset(QStringLiteral("Select ID_Gru, Descricao, MostraDescricao From CadGruH"));
    if (!rs)
        return;
    for (const auto& l : rs.Valor()->Linhas())
        m_copia.insert(l.at(0).toInt(), Linha{l.at(1).toString(), l.at(2).toInt() != 0});
}

void FrmCadGrupoH::MontaArvore()
{
    m_preenchendo = true;
    ArvoreGrupos::Monta(Tv1, Banco());
    m_preenchendo = false;
}

void FrmCadGrupoH::Carrega()
{
    CarregaCopia();
    m_descricao->clear();
    MontaArvore();
    Navega();
}

void FrmCadGrupoH::MostraNo(QTreeWidgetItem* no)
{
    m_preenchendo = true;
    const qint32 id = Chave(no);
    if (!no || id == 0) {
        m_dados->setEnabled(false);
        m_descricao->setText(QStringLiteral("Produtos"));
        ChkMostra->setChecked(false);
    } else {
        m_dados->setEnabled(true);
        const Linha l = m_copia.value(id);
        m_descricao->setText(l.descricao);
        ChkMostra->setChecked(l.mostra);
    }
    m_preenchendo = false;
}

void FrmCadGrupoH::Navega()
{
    m_estado = Estado::Navegando;
    Tv1->setEnabled(true);
    CmdAdicionar->setText(QStringLiteral("&Adicionar"));
    CmdExcluir->setText(QStringLiteral("&Excluir"));
    MostraNo(Tv1->currentItem());
}

void FrmCadGrupoH::ComecaEdicao()
{
    if (m_preenchendo || m_estado != Estado::Navegando)
        return;
    m_estado = Estado::Editando;
    Tv1->setEnabled(false);
    CmdAdicionar->setText(QStringLiteral("&Salvar"));
    CmdExcluir->setText(QStringLiteral("&Cancelar"));
}

void FrmCadGrupoH::CmdAdicionar_Click()
{
    if (m_estado != Estado::Navegando) {
        Grava();
        return;
    }
    m_dados->setEnabled(true);
    m_preenchendo = true;
    m_descricao->clear();
    m_preenchendo = false;
    m_estado = Estado::Adicionando;
    Tv1->setEnabled(false);
    CmdAdicionar->setText(QStringLiteral("&Salvar"));
    CmdExcluir->setText(QStringLiteral("&Cancelar"));
    m_descricao->setFocus();
}

void FrmCadGrupoH::CmdExcluir_Click()
{
    if (m_estado != Estado::Navegando) {
        Navega();
        return;
    }
    Exclui();
}

void FrmCadGrupoH::Grava()
{
    Dialogos& d = *m_ctx.dialogos;
    const QString descricao = m_descricao->text();
    if (descricao.trimmed().isEmpty()) {
        d.Mensagem(QStringLiteral("O campo descrição é obrigatório."), Dialogos::Icone::Informacao,
                   m_ctx.TituloPrograma);
        return;
    }
    QTreeWidgetItem* selecionado = Tv1->currentItem();
    const qint32 chave = Chave(selecionado);
    // the parent of a new group; the edited group itself when editing (its children are checked)
    if (ModuloGrupoH::ExisteNoNivel(Banco(), chave, descricao)) {
        d.Mensagem(QStringLiteral("Já existe um grupo com esta descrição neste nível."), Dialogos::Icone::Informacao,
                   m_ctx.TituloPrograma);
        return;
    }
    {
        Ampulheta ampulheta;
        if (m_estado == Estado::Editando) {
            if (ModuloGrupoH::AlteraGrupo(Banco(), chave, descricao, ChkMostra->isChecked()))
                selecionado->setText(0, ModuloGrupoH::DescricaoGravada(descricao));
        } else {
            const qint32 novo = ModuloGrupoH::InsereGrupo(Banco(), chave, descricao, ChkMostra->isChecked());
            if (novo > 0) {
                ArvoreGrupos::Adiciona(selecionado, novo, ModuloGrupoH::DescricaoGravada(descricao));
                selecionado->setExpanded(true);
            }
        }
        CarregaCopia();
    }
    Navega();
}

void FrmCadGrupoH::Exclui()
{
    QTreeWidgetItem* no = Tv1->currentItem();
    const qint32 chave = Chave(no);
    if (!no || chave == 0)
        return;
    Dialogos& d = *m_ctx.dialogos;
    if (ModuloGrupoH::GrupoDoSistema(chave)) {
        d.Mensagem(QStringLiteral("Este grupo não pode ser deletado porque faz parte dos grupos do sistema."),
                   Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    if (ModuloGrupoH::RamoTemProdutos(Banco(), chave)) {
        d.Mensagem(QStringLiteral("Não é possivel excluir este Grupo porque ele tem produtos relacionados a ele."),
                   Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    const bool subgrupos = ModuloGrupoH::TemSubgrupos(Banco(), chave);
    if (!d.Pergunta(subgrupos ? QStringLiteral("Este Grupo contém Subgrupos, deseja deletar todos?")
                              : QStringLiteral("Deseja deletar este Grupo?"),
                    m_ctx.TituloPrograma))
        return;
    ModuloGrupoH::ExcluiGrupo(Banco(), chave, subgrupos);
    CarregaCopia();
    delete no;
    Tv1->setFocus();
    MostraNo(Tv1->currentItem());
}

bool FrmCadGrupoH::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Tv1 && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete
        && m_estado == Estado::Navegando) {
        Exclui();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmCadGrupoH::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1 && evento->modifiers() & Qt::ControlModifier) {
        ModuloAjuda::AbreAjuda(m_ctx, objectName());
        return;
    }
    QWidget::keyPressEvent(evento);
}
