#include "masterdata/grupos/FrmAtuValorCadGrupoH.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "masterdata/grupos/ArvoreGrupos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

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

} // namespace

cadastro::Definicao FrmAtuValorCadGrupoH::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmAtuValorCadGrupoH");
    d.titulo = QStringLiteral("Atualizar Valores Grupo");
    d.tamanho = {12015, 8175};
    // clang-format off
    d.controles = {
        // control       column label                    input kind    length  notes                      tab frame
        {"Tv1",          "",    "",                      Tipo::Arvore, 14},
        {"LV1",          "",    "Código|Matéria|Valor",  Tipo::Arvore, 14,     MesmaLinha | Largo},
        {"LV2",          "",    "Código|Tipo",           Tipo::Arvore, 6,      Nenhuma,                   "", "FraTipo"},
        {"Text(1)",      "",    "Descrição:",            "",           30,     SelecionaAoEntrar,             "", "FraFiltros"},
        {"Text(2)",      "",    "Espessura:",            "",           30,     SelecionaAoEntrar,             "", "FraFiltros"},
        {"ComboCampo",   "",    "",                      Tipo::Combo,  20,     SemRotulo,                 "", "FraAtualizacao"},
        {"Text(0)",      "",    "",                      "V",          0,      SemRotulo | MesmaLinha | SelecionaAoEntrar, "", "FraAtualizacao"},
        {"CmdListar",    "",    "&Visualizar",           Tipo::Botao,  0,      MesmaLinha,                "", "FraAtualizacao"},
        {"cmdAtualizar", "",    "Atualizar",             Tipo::Botao,  0,      MesmaLinha,                "", "FraAtualizacao"},
        {"lbItems",      "",    "Nenhum item será afetado", Tipo::Rotulo, 0,   Texto,                     "", "FraAtualizacao"},
        {"LblTeclas",    "",    "F2 = Seleciona Todos      F3 = Inverte Seleção", Tipo::Rotulo, 0, Texto | MesmaLinha, "", "FraAtualizacao"},
    };
    d.molduras = {
        {"FraTipo",        "Tipo de Produto:"},
        {"FraFiltros",     "Filtros adicionais", "", true},
        {"FraAtualizacao", "Atualização"},
    };
    // clang-format on
    d.sair = {};
    return d;
}

FrmAtuValorCadGrupoH::FrmAtuValorCadGrupoH(ContextoSistema& ctx, QWidget* parent)
    : FormularioCadastro(ctx, Tabelas(), parent)
{
    Lista("LV1")->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    connect(Lista("Tv1"), &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(Lista("LV2"), &QTreeWidget::itemChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(Combo(QStringLiteral("ComboCampo")), &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            Listar();
    });
    connect(Lista("LV1"), &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_carregando)
            return;
        const bool marcado = item->checkState(0) == Qt::Checked;
        const int i = Lista("LV1")->indexOfTopLevelItem(item);
        if (i >= 0 && i < m_produtos.size())
            m_produtos[i].Marcado = marcado;
        m_marcados = std::max(0, m_marcados + (marcado ? 1 : -1));
        MostraContagem();
    });
    Carrega();
}

QTreeWidget* FrmAtuValorCadGrupoH::Lista(const char* nome) const
{
    return qobject_cast<QTreeWidget*>(Controle(QLatin1String(nome)));
}

void FrmAtuValorCadGrupoH::Form_Load()
{
    m_carregando = true;
    ArvoreGrupos::Monta(Lista("Tv1"), Banco());
    QTreeWidget* tipos = Lista("LV2");
    const auto rs = Banco().ConsultaRecordset(QStringLiteral("select Codigo, Descricao from CadTipoPro"));
    if (rs)
        for (const auto& l : rs.Valor()->Linhas()) {
            auto* item = new QTreeWidgetItem(tipos, QStringList{l.at(0).toString(), l.at(1).toString()});
            item->setData(0, Qt::UserRole, QStringLiteral("K%1").arg(l.at(0).toInt()));
            const QString tipo = l.at(1).toString();
            item->setCheckState(0,
                                tipo == QStringLiteral("Matéria Prima") || tipo == QStringLiteral("Agregados")
                                    ? Qt::Checked
                                    : Qt::Unchecked);
        }
    for (int i = 0; i < 2; ++i)
        tipos->resizeColumnToContents(i);
    QComboBox* campo = Combo(QStringLiteral("ComboCampo"));
    for (const auto& c : AtualizacaoValoresGrupo::Colunas())
        campo->addItem(QString::fromUtf8(c.legenda));
    campo->setCurrentIndex(AtualizacaoValoresGrupo::CampoGravado(Contexto()));
    m_marcados = 0;
    m_carregando = false;
}

AtualizacaoValoresGrupo::Filtro FrmAtuValorCadGrupoH::FiltroAtual() const
{
    AtualizacaoValoresGrupo::Filtro f;
    f.Grupo = ArvoreGrupos::Chave(Lista("Tv1")->currentItem());
    f.Descricao = TextoDe(QStringLiteral("Text(1)"));
    f.Espessura = TextoDe(QStringLiteral("Text(2)"));
    const QTreeWidget* tipos = Lista("LV2");
    for (int i = 0; i < tipos->topLevelItemCount(); ++i)
        if (tipos->topLevelItem(i)->checkState(0) == Qt::Checked)
            f.Tipos << tipos->topLevelItem(i)->text(0).toInt();
    f.Campo = Combo(QStringLiteral("ComboCampo"))->currentIndex();
    return f;
}

void FrmAtuValorCadGrupoH::Listar()
{
    Ampulheta ampulheta;
    try {
        m_produtos = AtualizacaoValoresGrupo::Lista(Banco(), FiltroAtual());
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), objectName() + QStringLiteral(".Listar"), &Banco());
        m_produtos.clear();
    }
    m_carregando = true;
    QTreeWidget* produtos = Lista("LV1");
    produtos->clear();
    for (const auto& p : m_produtos) {
        auto* item = new QTreeWidgetItem(produtos, QStringList{p.Codigo, p.Descricao, RuntimeVB::TextoDe(p.Valor)});
        item->setData(0, Qt::UserRole, QString(QLatin1Char('K') + p.Codigo));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setCheckState(0, Qt::Checked);
    }
    m_carregando = false;
    m_marcados = m_produtos.size();
    MostraContagem();
    for (int i = 0; i < 3; ++i)
        produtos->resizeColumnToContents(i);
}

void FrmAtuValorCadGrupoH::MostraContagem()
{
    auto* rotulo = qobject_cast<QLabel*>(Controle(QStringLiteral("lbItems")));
    rotulo->setText(AtualizacaoValoresGrupo::TextoItens(m_marcados));
    rotulo->setStyleSheet(m_marcados > 0 ? QStringLiteral("color: red") : QString());
}

void FrmAtuValorCadGrupoH::Botao_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdListar"))
        Listar();
    else if (nome == QLatin1String("cmdAtualizar"))
        CmdAtualizar_Click();
}

void FrmAtuValorCadGrupoH::CmdAtualizar_Click()
{
    const QString valor = TextoDe(QStringLiteral("Text(0)"));
    if (valor.isEmpty())
        return;
    QPushButton* atualizar = Botao(QStringLiteral("cmdAtualizar"));
    atualizar->setEnabled(false);
    const AtualizacaoValoresGrupo::Resultado r = [&] {
        Ampulheta ampulheta;
        ProgressoRotulo progresso(qobject_cast<QLabel*>(Controle(QStringLiteral("lbItems"))));
        return AtualizacaoValoresGrupo::Atualiza(
            Contexto(), Banco(), Combo(QStringLiteral("ComboCampo"))->currentIndex(), valor, m_produtos, &progresso);
    }();
    if (r == AtualizacaoValoresGrupo::Resultado::Atualizado || r == AtualizacaoValoresGrupo::Resultado::Falhou)
        Listar();
    else
        MostraContagem();
    atualizar->setEnabled(true);
}

void FrmAtuValorCadGrupoH::Marca(bool todos)
{
    m_carregando = true;
    QTreeWidget* produtos = Lista("LV1");
    for (int i = 0; i < produtos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = produtos->topLevelItem(i);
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

bool FrmAtuValorCadGrupoH::Controle_KeyDown(QWidget*, int tecla)
{
    if (tecla != Qt::Key_F2 && tecla != Qt::Key_F3)
        return false;
    Marca(tecla == Qt::Key_F2);
    return true;
}
