#include "formkit/sistema/FrmEscolheArq.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// The entry of the directory list that goes one folder up.
const QString kAcima = QStringLiteral("..");
} // namespace

FrmEscolheArq::FrmEscolheArq(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmEscolheArq"));
    setWindowTitle(QStringLiteral("Definir Desenho"));
    resize(PixelsDeTwips(10350), PixelsDeTwips(6555));

    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    auto* rotulo = new QLabel(QStringLiteral("Descrição:"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    m_descricao = new QLineEdit(this);
    m_descricao->setObjectName(QStringLiteral("Text1"));
    rotulo->setBuddy(m_descricao);
    auto* abrir = new QPushButton(QStringLiteral("&Abrir"), this);
    abrir->setObjectName(QStringLiteral("CmdAbrir"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));

    // The directory list takes the room, the file list stays to its right; the description and
    // the buttons follow the bottom edge.
    auto* grade = new QGridLayout(this);
    grade->addWidget(Dir1, 0, 0);
    grade->addWidget(File1, 0, 1);
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(1, 2);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(rotulo);
    baixo->addWidget(m_descricao, 1);
    baixo->addWidget(abrir);
    baixo->addWidget(cancelar);
    grade->addLayout(baixo, 1, 0, 1, 2);

    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        const QString nome = it->data(Qt::UserRole).toString();
        MudaPasta(nome == kAcima ? QFileInfo(m_pasta).path() : QDir(m_pasta).filePath(nome));
    });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { m_descricao->setText(it->text()); });
    connect(File1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* it, QListWidgetItem*) {
        if (it)
            m_descricao->setText(it->text());
    });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Abrir(); });
    connect(abrir, &QPushButton::clicked, this, &FrmEscolheArq::Abrir);
    connect(cancelar, &QPushButton::clicked, this, [this] {
        ArquivoEscolhido.clear();
        reject();
    });
}

void FrmEscolheArq::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape)
        ArquivoEscolhido.clear();
    QDialog::keyPressEvent(ev);
}

void FrmEscolheArq::Inicializa(const QString& sPathPadrao, qint32 lCliente, const QString& CaminhoAdicional,
                               const QString& Extensao)
{
    ContextoSistema& ctx = m_ctx;
    try {
        ArquivoEscolhido.clear();
        PastaEscolhida.clear();
        DescricaoArquivo.clear();
        m_filtros.clear();
        const QString padrao = Extensao.trimmed().isEmpty() ? QStringLiteral("*.*") : Extensao;
        for (const QString& p : padrao.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            // "*.*" is every file, also one without a dot, as on the old file system.
            m_filtros << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());

        QString cliente;
        if (ctx.DBPrincipal && lCliente != 0)
            cliente = RuntimeVB::TextoDe(
                ctx.DBPrincipal->DBSeek(QStringLiteral("CadCli"), QStringLiteral("Caminho"),
                                        QStringLiteral("Codicli=") + ctx.DBPrincipal->LiteralInteiro(lCliente)));
        // Sub-folders stored by Windows workstations use backslashes.
        auto relativo = [](QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); };

        const QString base = QFileInfo(sPathPadrao).canonicalFilePath();
        if (base.isEmpty() || !QFileInfo(base).isDir()) {
            m_base.clear();
            m_pasta.clear();
            Preenche();
            ctx.dialogos->Mensagem(QStringLiteral("Caminho Padrão '") + sPathPadrao + QStringLiteral("' não é válido."),
                                   Dialogos::Icone::Critico, ctx.TituloPrograma);
            return;
        }
        m_base = base;
        const QString sub = relativo(CaminhoAdicional.isEmpty() ? cliente : CaminhoAdicional);
        const QString inicio = sub.isEmpty() ? base : QDir(base).filePath(sub);
        MudaPasta(QFileInfo(inicio).isDir() ? inicio : base);
    } catch (...) {
        TrataErro(ctx, QString(), ctx.DBPrincipal);
    }
}

bool FrmEscolheArq::DentroDaBase(const QString& canonico) const
{
    if (m_base.isEmpty() || canonico.isEmpty())
        return false;
    return canonico == m_base || canonico.startsWith(m_base.endsWith(QLatin1Char('/')) ? m_base : m_base + '/');
}

void FrmEscolheArq::MudaPasta(const QString& caminho)
{
    const QString canonico = QFileInfo(caminho).canonicalFilePath();
    m_pasta = DentroDaBase(canonico) && QFileInfo(canonico).isDir() ? canonico : m_base;
    Preenche();
}

QStringList FrmEscolheArq::Arquivos() const
{
    QStringList r;
    for (int i = 0; i < File1->count(); ++i)
        r << File1->item(i)->text();
    return r;
}

void FrmEscolheArq::Preenche()
{
    Dir1->clear();
    File1->clear();
    if (m_pasta.isEmpty())
        return;
    const QDir pasta(m_pasta);
    if (m_pasta != m_base) {
        auto* acima = new QListWidgetItem(QStringLiteral("[..]"), Dir1);
        acima->setData(Qt::UserRole, kAcima);
    }
    // Names that could not be written back as a relative Windows path (a backslash, a control
    // character) or that lead outside the folder are not offered.
    auto nomeAceito = [](const QString& n) {
        for (QChar c : n)
            if (c == QLatin1Char('\\') || c.unicode() < 32)
                return false;
        return true;
    };
    for (const QFileInfo& d : pasta.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (!nomeAceito(d.fileName()) || !DentroDaBase(d.canonicalFilePath()))
            continue;
        auto* it = new QListWidgetItem(d.fileName(), Dir1);
        it->setData(Qt::UserRole, d.fileName());
    }
    for (const QFileInfo& f : pasta.entryInfoList(m_filtros, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (nomeAceito(f.fileName()) && DentroDaBase(f.canonicalFilePath()))
            new QListWidgetItem(f.fileName(), File1);
}

void FrmEscolheArq::Abrir()
{
    QListWidgetItem* it = File1->currentItem();
    if (!it) {
        ContextoSistema& ctx = m_ctx;
        ctx.dialogos->Mensagem(QStringLiteral("Selecione um Arquivo"), Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return;
    }
    DescricaoArquivo = m_descricao->text();
    ArquivoEscolhido = it->text();
    QString relativa = m_pasta.mid(m_base.size());
    relativa.replace(QLatin1Char('/'), QLatin1Char('\\'));
    PastaEscolhida = relativa;
    accept();
}
