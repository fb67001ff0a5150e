#include "formkit/sistema/FrmImp.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ModuloImpressao.h"

#include <QComboBox>
#include <QDir>
#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAplicativoImp = QStringLiteral("VadRenkII");
const QString kSecao = QStringLiteral("Impressora");
const QString kChave = QStringLiteral("Ultima");
} // namespace

bool FrmImp::ImpressoraOferecida(const QString& nome, const QString& cliente)
{
    const QString n = nome.toUpper();
    if (!n.contains(QStringLiteral("REDIRECIONADA")) && !n.contains(QStringLiteral("REDIRECTED")))
        return true;
    return !cliente.isEmpty() && n.contains(QStringLiteral(" (") + cliente.toUpper() + QLatin1Char(' '));
}

QString FrmImp::TextoSemImpressora()
{
    return QStringLiteral("Nenhuma impressora está instalada neste computador. O documento pode ser gravado "
                          "como Arquivo PDF na pasta abaixo.");
}

FrmImp::FrmImp(const ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmImp"));
    ComboI = new QComboBox(this);
    ComboI->setObjectName(QStringLiteral("ComboI"));
    ComboI->setEditable(true);
    ComboI->setInsertPolicy(QComboBox::NoInsert);
    ComboI->setMinimumContentsLength(40);
    // Typing completes with the first printer that begins so.
    ComboI->completer()->setCompletionMode(QCompleter::InlineCompletion);
    ComboI->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FrmImp::Ok);
    LblPastaPdf = new QLabel(QStringLiteral("Pasta do PDF:"), this);
    LblPastaPdf->setObjectName(QStringLiteral("LblPastaPdf"));
    TxtPastaPdf = new QLineEdit(this);
    TxtPastaPdf->setObjectName(QStringLiteral("TxtPastaPdf"));
    LblPastaPdf->setBuddy(TxtPastaPdf);
    CmdPastaPdf = new QPushButton(QStringLiteral("..."), this);
    CmdPastaPdf->setObjectName(QStringLiteral("CmdPastaPdf"));
    CmdPastaPdf->setAutoDefault(false);
    CmdPastaPdf->setToolTip(QStringLiteral("Escolher a pasta do arquivo PDF"));
    connect(CmdPastaPdf, &QPushButton::clicked, this, &FrmImp::EscolhePasta);
    LblSemImpressora = new QLabel(TextoSemImpressora(), this);
    LblSemImpressora->setObjectName(QStringLiteral("LblSemImpressora"));
    LblSemImpressora->setWordWrap(true);

    auto* grade = new QGridLayout(this);
    grade->addWidget(ComboI, 0, 0, 1, 3);
    grade->addWidget(ok, 0, 3);
    grade->addWidget(LblPastaPdf, 1, 0);
    grade->addWidget(TxtPastaPdf, 1, 1, 1, 2);
    grade->addWidget(CmdPastaPdf, 1, 3);
    grade->addWidget(LblSemImpressora, 2, 0, 1, 4);
    grade->setColumnStretch(1, 1);

    Resultado = false;
    Retorno.clear();
    ComboI->clear();
    const bool filtrar = RuntimeVB::CBool(LeParametro(ctx, QStringLiteral("FiltrarImpressoras"), QStringLiteral("0")));
    const QStringList instaladas = ModuloImpressao::ImpressorasInstaladas();
    if (filtrar) {
        for (const QString& nome : ImpressorasEnumeradas(instaladas))
            ComboI->addItem(nome);
    } else {
        const QString cliente = qEnvironmentVariable("CLIENTNAME");
        for (const QString& nome : instaladas)
            if (ImpressoraOferecida(nome, cliente))
                ComboI->addItem(nome);
    }
    const bool semImpressora = ComboI->count() == 0;
    ComboI->addItem(DestinoPdf::Nome());
    LblSemImpressora->setVisible(semImpressora);
    TxtPastaPdf->setText(QDir::toNativeSeparators(DestinoPdf::Pasta(ctx)));

    const QString ultima = ConfiguracaoUsuario::Le(kAplicativoImp, kSecao, kChave).toString();
    const int i = ComboI->findText(ultima, Qt::MatchFixedString);
    if (semImpressora)
        ComboI->setCurrentIndex(ComboI->count() - 1);
    else if (!ultima.isEmpty() && i >= 0)
        ComboI->setCurrentIndex(i);
    else
        ComboI->setCurrentText(ModuloImpressao::ImpressoraPrograma(ctx));
    connect(ComboI, &QComboBox::currentTextChanged, this, &FrmImp::AtualizaPasta);
    AtualizaPasta();
}

void FrmImp::AtualizaPasta()
{
    const bool pdf = DestinoPdf::EhDestinoPdf(ComboI->currentText());
    LblPastaPdf->setEnabled(pdf);
    TxtPastaPdf->setEnabled(pdf);
    CmdPastaPdf->setEnabled(pdf);
}

void FrmImp::EscolhePasta()
{
    const std::optional<QString> pasta =
        m_ctx.dialogos->EscolhePasta(QStringLiteral("Pasta do arquivo PDF"), TxtPastaPdf->text().trimmed());
    if (pasta && !pasta->trimmed().isEmpty())
        TxtPastaPdf->setText(QDir::toNativeSeparators(*pasta));
}

QStringList FrmImp::ImpressorasEnumeradas(const QStringList& doPrograma) const
{
    QStringList nomes;
    // A second try, for the installation 65 also over the network's and the remote printers.
    if (!ModuloImpressao::EnumeraImpressoras(false, nomes)
        && !ModuloImpressao::EnumeraImpressoras(
            LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toInt() == 65, nomes)) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Error enumerating printers."), Dialogos::Icone::Critico,
                                 m_ctx.TituloPrograma);
        return {};
    }
    if (!RuntimeVB::CBool(LeParametro(m_ctx, QStringLiteral("FiltrarImpressoras_Verificar"), QStringLiteral("0"))))
        return nomes;
    QStringList r;
    for (const QString& nome : nomes)
        if (doPrograma.contains(nome))
            r << nome;
    return r;
}

QStringList FrmImp::Impressoras() const
{
    QStringList r;
    for (int i = 0; i < ComboI->count(); ++i)
        r << ComboI->itemText(i);
    return r;
}

void FrmImp::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        Resultado = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void FrmImp::Ok()
{
    const QString nome = ComboI->currentText().trimmed();
    // Only a printer of the list: a typed name that no printer has changes nothing.
    const int i = ComboI->findText(nome, Qt::MatchFixedString);
    if (i < 0)
        return;
    if (DestinoPdf::EhDestinoPdf(ComboI->itemText(i))) {
        const QString pasta = QDir::fromNativeSeparators(TxtPastaPdf->text().trimmed());
        const QString problema = DestinoPdf::PreparaPasta(pasta);
        if (!problema.isEmpty()) {
            m_ctx.dialogos->Mensagem(problema, Dialogos::Icone::Exclamacao, m_ctx.TituloPrograma);
            TxtPastaPdf->setFocus();
            return;
        }
        DestinoPdf::DefinePasta(m_ctx, pasta);
    }
    Retorno = ComboI->itemText(i);
    ModuloImpressao::DefineImpressoraPrograma(m_ctx, Retorno);
    ConfiguracaoUsuario::Grava(kAplicativoImp, kSecao, kChave, Retorno);
    Resultado = true;
    accept();
}

ClsEscolheImpressora::ClsEscolheImpressora(ContextoSistema& ctx)
    : m_ctx(ctx), m_lembrada(ModuloImpressao::ImpressoraPrograma(ctx)),
      m_execucao(std::make_unique<DestinoPdf::Execucao>(ctx))
{}

ClsEscolheImpressora::~ClsEscolheImpressora()
{
    ModuloImpressao::DefineImpressoraPrograma(m_ctx, m_lembrada);
}

bool ClsEscolheImpressora::EscolheImpressora(const QString& Titulo)
{
    FrmImp form(m_ctx);
    form.setWindowTitle(Titulo);
    form.exec();
    return form.Resultado;
}
