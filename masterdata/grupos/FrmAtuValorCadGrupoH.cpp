#include "masterdata/grupos/FrmAtuValorCadGrupoH.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/EntradaTipada.h"
#include "masterdata/grupos/ArvoreGrupos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The update's progress in the count label, the window breathing between batches.
class ProgressoRotulo : public Progresso {
public:
    explicit ProgressoRotulo(QLabel* rotulo) : m_rotulo(rotulo) {}
    QString Texto() const override { return m_rotulo->text(); }
    void DefineTexto(const QString& texto) override { m_rotulo->setText(texto); }
    void Processa() override { QCoreApplication::processEvents(); }

private:
    QLabel* m_rotulo;
};

QTreeWidget* Lista(QWidget* pai, const char* nome, const QStringList& colunas)
{
    auto* l = new QTreeWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(colunas);
    l->setUniformRowHeights(true);
    return l;
}

} // namespace

FrmAtuValorCadGrupoH::FrmAtuValorCadGrupoH(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAtuValorCadGrupoH"));
    setWindowTitle(QStringLiteral("Atualizar Valores Grupo"));

    Tv1 = new QTreeWidget(this);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setHeaderHidden(true);
    LV1 = Lista(this, "LV1", {QStringLiteral("Código"), QStringLiteral("Matéria"), QStringLiteral("Valor")});
    LV1->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

    auto* tipos = new QGroupBox(QStringLiteral("Tipo de Produto:"), this);
    LV2 = Lista(tipos, "LV2", {QStringLiteral("Código"), QStringLiteral("Tipo")});
    (new QVBoxLayout(tipos))->addWidget(LV2);

    auto* filtros = new QGroupBox(QStringLiteral("Filtros adicionais"), this);
    auto* lf = new QFormLayout(filtros);
    for (int i = 0; i < 3; ++i) {
        m_texto[i] = new QLineEdit(this);
        m_texto[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
    }
    lf->addRow(QStringLiteral("Descrição:"), m_texto[1]);
    lf->addRow(QStringLiteral("Espessura:"), m_texto[2]);
    EntradaTipada::Aplica(ctx, m_texto[0], QStringLiteral("V"));

    auto* atualizacao = new QGroupBox(QStringLiteral("Atualização"), this);
    ComboCampo = new QComboBox(atualizacao);
    ComboCampo->setObjectName(QStringLiteral("ComboCampo"));
    auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), atualizacao);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    CmdListar = botao("CmdListar", "&Visualizar");
    cmdAtualizar = botao("cmdAtualizar", "Atualizar");
    CmdTab = botao("CmdTab", "TAB");
    CmdTab->setDefault(true);
    CmdTab->hide();
    lbItems = new QLabel(QStringLiteral("Nenhum item será afetado"), atualizacao);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    auto* la = new QGridLayout(atualizacao);
    la->addWidget(ComboCampo, 0, 0);
    la->addWidget(m_texto[0], 0, 1);
    la->addWidget(CmdListar, 0, 2);
    la->addWidget(cmdAtualizar, 0, 3);
    la->addWidget(CmdTab, 0, 4);
    la->addWidget(lbItems, 1, 0, 1, 2);
    la->addWidget(new QLabel(QStringLiteral("F2 = Seleciona Todos      F3 = Inverte Seleção"), atualizacao), 1, 2, 1,
                  2);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Tv1, 1);
    esquerda->addWidget(tipos);
    auto* direita = new QVBoxLayout;
    direita->addWidget(LV1, 1);
    direita->addWidget(filtros);
    direita->addWidget(atualizacao);
    auto* principal = new QHBoxLayout(this);
    principal->addLayout(esquerda, 1);
    principal->addLayout(direita, 2);

    // the form sees its keys (F2, F3) before its controls, and every text box selects its whole
    // text on entry
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    connect(CmdListar, &QPushButton::clicked, this, [this] { Listar(); });
    connect(cmdAtualizar, &QPushButton::clicked, this, [this] { CmdAtualizar_Click(); });
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(Tv1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(LV2, &QTreeWidget::itemChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(ComboCampo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(LV1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_carregando)
            return;
        const bool marcado = item->checkState(0) == Qt::Checked;
        const int i = LV1->indexOfTopLevelItem(item);
        if (i >= 0 && i < m_produtos.size())
            m_produtos[i].Marcado = marcado;
        m_marcados = std::max(0, m_marcados + (marcado ? 1 : -1));
        MostraContagem();
    });
    // 12015 × 8175 twips
    resize(801, 545);
    Carrega();
}

void FrmAtuValorCadGrupoH::Carrega()
{
    m_carregando = true;
    for (QLineEdit* t : m_texto)
        t->clear();
    ArvoreGrupos::Monta(Tv1, *m_ctx.DBPrincipal);
    const auto rs = m_ctx.DBPrincipal->ConsultaRecordset(QStringLiteral("select Codigo, Descricao from CadTipoPro"));
    if (rs)
        for (const auto& l : rs.Valor()->Linhas()) {
            auto* item = new QTreeWidgetItem(LV2, QStringList{l.at(0).toString(), l.at(1).toString()});
            item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(l.at(0).toInt()));
            const QString tipo = l.at(1).toString();
            item->setCheckState(0,
                                tipo == QStringLiteral("Matéria Prima") || tipo == QStringLiteral("Agregados")
                                    ? Qt::Checked
                                    : Qt::Unchecked);
        }
    for (int i = 0; i < 2; ++i)
        LV2->resizeColumnToContents(i);
    for (const auto& c : AtualizacaoValoresGrupo::Colunas())
        ComboCampo->addItem(QString::fromUtf8(c.legenda));
    ComboCampo->setCurrentIndex(AtualizacaoValoresGrupo::CampoGravado(m_ctx));
    m_marcados = 0;
    m_carregando = false;
}

AtualizacaoValoresGrupo::Filtro FrmAtuValorCadGrupoH::FiltroAtual() const
{
    AtualizacaoValoresGrupo::Filtro f;
    f.Grupo = ArvoreGrupos::Chave(Tv1->currentItem());
    f.Descricao = m_texto[1]->text();
    f.Espessura = m_texto[2]->text();
    for (int i = 0; i < LV2->topLevelItemCount(); ++i)
        if (LV2->topLevelItem(i)->checkState(0) == Qt::Checked)
            f.Tipos << LV2->topLevelItem(i)->text(0).toInt();
    f.Campo = ComboCampo->currentIndex();
    return f;
}

void FrmAtuValorCadGrupoH::Listar()
{
    Ampulheta ampulheta;
    try {
        m_produtos = AtualizacaoValoresGrupo::Lista(*m_ctx.DBPrincipal, FiltroAtual());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), objectName() + QStringLiteral(".Listar"), m_ctx.DBPrincipal);
        m_produtos.clear();
    }
    m_carregando = true;
    LV1->clear();
    for (const auto& p : m_produtos) {
        auto* item = new QTreeWidgetItem(LV1, QStringList{p.Codigo, p.Descricao, RuntimeVB::TextoDe(p.Valor)});
        item->setData(0, Qt::UserRole, QString(QLatin1Char('K') + p.Codigo));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setCheckState(0, Qt::Checked);
    }
    m_carregando = false;
    m_marcados = m_produtos.size();
    MostraContagem();
    for (int i = 0; i < 3; ++i)
        LV1->resizeColumnToContents(i);
}

void FrmAtuValorCadGrupoH::MostraContagem()
{
    lbItems->setText(AtualizacaoValoresGrupo::TextoItens(m_marcados));
    lbItems->setStyleSheet(m_marcados > 0 ? QStringLiteral("color: red") : QString());
}

void FrmAtuValorCadGrupoH::CmdAtualizar_Click()
{
    if (m_texto[0]->text().isEmpty())
        return;
    cmdAtualizar->setEnabled(false);
    const AtualizacaoValoresGrupo::Resultado r = [&] {
        Ampulheta ampulheta;
        ProgressoRotulo progresso(lbItems);
        return AtualizacaoValoresGrupo::Atualiza(m_ctx, *m_ctx.DBPrincipal, ComboCampo->currentIndex(),
                                                 m_texto[0]->text(), m_produtos, &progresso);
    }();
    if (r == AtualizacaoValoresGrupo::Resultado::Atualizado || r == AtualizacaoValoresGrupo::Resultado::Falhou)
        Listar();
    else
        MostraContagem();
    cmdAtualizar->setEnabled(true);
}

void FrmAtuValorCadGrupoH::Marca(bool todos)
{
    m_carregando = true;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LV1->topLevelItem(i);
        const bool marcado = todos || item->checkState(0) != Qt::Checked;
        item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
        if (i < m_produtos.size())
            m_produtos[i].Marcado = marcado;
    }
    m_carregando = false;
    m_marcados = 0;
    for (const auto& p : m_produtos)
        m_marcados += p.Marcado ? 1 : 0;
    MostraContagem();
}

bool FrmAtuValorCadGrupoH::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            Marca(tecla == Qt::Key_F2);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn)
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    return QWidget::eventFilter(objeto, evento);
}
