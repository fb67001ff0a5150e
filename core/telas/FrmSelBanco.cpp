#include "core/telas/FrmSelBanco.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSecaoLembrada = QStringLiteral("Conexao");
const QString kChaveLembrada = QStringLiteral("BancoPadrao");
} // namespace

FrmSelBanco::FrmSelBanco(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSelBanco"));
    setWindowTitle(QStringLiteral("Seleção (Banco de Dados)"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    CmdConectar = new QPushButton(QStringLiteral("Conectar"), this);
    CmdConectar->setObjectName(QStringLiteral("CmdConectar"));
    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setAutoDefault(false);
    CmdTab->setFixedSize(0, 0); // only its click matters (Enter moving on)

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(CmdTab);
    botoes->addWidget(CmdConectar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LV1);
    layout->addLayout(botoes);
    resize(460, 260);

    connect(LV1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ItemMudou(item); });
    connect(LV1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* item, int) {
        item->setCheckState(0, Qt::Checked);
        item->setSelected(true);
    });
    connect(CmdConectar, &QPushButton::clicked, this, &FrmSelBanco::Conectar);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

int FrmSelBanco::Carrega()
{
    m_mudando = true;
    LV1->clear();
    LV1->setHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Servidor")});
    const QString lembrado = ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoLembrada, kChaveLembrada).toString();

    const QString ini = m_ctx.Caminho(QStringLiteral("Util/Config.ini"));
    QFile f(ini);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream s(&f);
        while (!s.atEnd()) {
            const QString linha = s.readLine();
            if (linha.left(8).toUpper() != QLatin1String("[CONEXAO"))
                continue;
            QString secao = linha;
            secao.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            const QString aparada = linha.trimmed();
            const QString sufixo = aparada.size() == 9 ? QStringLiteral("0") : aparada.mid(8, aparada.size() - 9);
            auto* item = new QTreeWidgetItem(LV1);
            item->setText(0, ArquivoIni::LeValor(ini, secao, QStringLiteral("Banco")));
            item->setText(1, ArquivoIni::LeValor(ini, secao, QStringLiteral("Servidor")));
            item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + sufixo));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }

    bool numero = false;
    lembrado.toDouble(&numero);
    if (numero) {
        for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = LV1->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toString() == QStringLiteral("K") + lembrado) {
                item->setCheckState(0, Qt::Checked);
                item->setSelected(true);
                LV1->scrollToItem(item);
                break;
            }
        }
    }
    LV1->setColumnWidth(0, 2500 / 15);
    for (int c = 0; c < 2; ++c)
        LV1->resizeColumnToContents(c);
    m_mudando = false;
    return LV1->topLevelItemCount();
}

void FrmSelBanco::ItemMudou(QTreeWidgetItem* item)
{
    if (m_mudando || item->checkState(0) != Qt::Checked)
        return;
    // At most one item ticked.
    m_mudando = true;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* outro = LV1->topLevelItem(i);
        if (outro != item)
            outro->setCheckState(0, Qt::Unchecked);
    }
    m_mudando = false;
}

void FrmSelBanco::Conectar()
{
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LV1->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const QString sufixo = item->data(0, Qt::UserRole).toString().mid(1);
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoLembrada, kChaveLembrada, sufixo);
        m_resultado = sufixo;
        accept();
        return;
    }
    m_ctx.dialogos->Mensagem(QStringLiteral("Nenhum banco de dados foi selecionado! O sistema será fechado."),
                             Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    m_resultado.reset();
    reject();
}

std::optional<QString> FrmSelBanco::Escolhe(ContextoSistema& ctx)
{
    FrmSelBanco frm(ctx);
    // A single connection section is used without a question (the window would close at once
    // without a choice).
    if (frm.Carrega() == 1)
        return QString();
    frm.exec();
    return frm.Resultado();
}
