#include "formkit/sistema/FrmImp.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloImpressao.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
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

FrmImp::FrmImp(QWidget* parent) : QDialog(parent)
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
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(ComboI, 1);
    linha->addWidget(ok);

    Resultado = false;
    Retorno.clear();
    ComboI->clear();
    // The enumeration of the platform and the program's printers are one list here: the
    // installed printers (remote and network ones included).
    const QStringList instaladas = ModuloImpressao::ImpressorasInstaladas();
    const bool filtrar = RuntimeVB::CBool(LeParametro(QStringLiteral("FiltrarImpressoras"), QStringLiteral("0")));
    const QString cliente = qEnvironmentVariable("CLIENTNAME");
    for (const QString& nome : instaladas)
        if (filtrar || ImpressoraOferecida(nome, cliente))
            ComboI->addItem(nome);
    const QString ultima = ConfiguracaoUsuario::Le(kAplicativoImp, kSecao, kChave).toString();
    const int i = ComboI->findText(ultima, Qt::MatchFixedString);
    if (!ultima.isEmpty() && i >= 0)
        ComboI->setCurrentIndex(i);
    else
        ComboI->setCurrentText(ModuloImpressao::ImpressoraPrograma());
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
    Retorno = ComboI->itemText(i);
    ModuloImpressao::DefineImpressoraPrograma(Retorno);
    ConfiguracaoUsuario::Grava(kAplicativoImp, kSecao, kChave, Retorno);
    Resultado = true;
    accept();
}

ClsEscolheImpressora::ClsEscolheImpressora() : m_lembrada(ModuloImpressao::ImpressoraPrograma())
{}

ClsEscolheImpressora::~ClsEscolheImpressora()
{
    ModuloImpressao::DefineImpressoraPrograma(m_lembrada);
}

bool ClsEscolheImpressora::EscolheImpressora(const QString& Titulo)
{
    FrmImp form;
    form.setWindowTitle(Titulo);
    form.exec();
    return form.Resultado;
}
