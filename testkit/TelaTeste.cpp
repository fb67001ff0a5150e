#include "testkit/TelaTeste.h"

#include "core/base/RegistroFormularios.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/RegistroCore.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace testkit {

namespace {

// Edit distance without regard to case: how near a name found is to the one asked for.
int Distancia(const QString& a, const QString& b)
{
    const QString x = a.toLower(), y = b.toLower();
    QVector<int> linha(y.size() + 1);
    for (int j = 0; j <= y.size(); ++j)
        linha[j] = j;
    for (int i = 1; i <= x.size(); ++i) {
        int diagonal = linha[0];
        linha[0] = i;
        for (int j = 1; j <= y.size(); ++j) {
            const int acima = linha[j];
            linha[j] = std::min({linha[j] + 1, linha[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = acima;
        }
    }
    return linha[y.size()];
}

QString Classe(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}

// The menus an action sits in, up to the menu bar: the user reaches it only when each is shown.
bool MenusVisiveis(const QAction* a)
{
    for (QObject* p = a->parent(); p; p = p->parent()) {
        auto* menu = qobject_cast<QMenu*>(p);
        if (!menu)
            break;
        if (!menu->menuAction()->isVisible())
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- opening

TelaTeste TelaTeste::Abre(ContextoTeste& ctx, const QString& nome, std::initializer_list<Registro> registros,
                          Local onde)
{
    RegistraCore(ctx.ctx);
    for (Registro r : registros)
        r(ctx.ctx);
    if (!FormularioDisponivel(nome, ctx.ctx))
        FalhaEm(QStringLiteral("nenhum formulário registrado como \"%1\": falta chamar a rotina de registro do seu "
                               "subsistema em TelaTeste::Abre?")
                    .arg(nome),
                onde);
    QWidget* form = ctx.ctx.Formularios->Cria(nome, ctx.ctx);
    if (!form)
        FalhaEm(QStringLiteral("o registro de \"%1\" não construiu o formulário").arg(nome), onde);
    TelaTeste tela(*form, ctx);
    tela.m_dono = true;
    form->show();
    return tela;
}

TelaTeste::TelaTeste(QWidget& form, ContextoTeste& ctx)
    : m_form(&form), m_nome(form.objectName().isEmpty() ? Classe(&form) : form.objectName()), m_ctx(&ctx)
{}

TelaTeste::TelaTeste(TelaTeste&& outra) noexcept
    : m_form(outra.m_form), m_nome(outra.m_nome), m_dono(outra.m_dono), m_ctx(outra.m_ctx)
{
    outra.m_dono = false;
    outra.m_form = nullptr;
}

TelaTeste::~TelaTeste()
{
    // A form that closed itself with delete-on-close is already gone.
    if (m_dono && m_form)
        delete m_form.data();
}

QWidget& TelaTeste::Form(Local onde) const
{
    if (!m_form)
        Falha(QStringLiteral("o formulário já foi fechado e destruído"), onde);
    return *m_form;
}

bool TelaTeste::Aberta() const
{
    return m_form && m_form->isVisible();
}

QString TelaTeste::NomeForm() const
{
    return m_nome;
}

// ---------------------------------------------------------------- finding

QStringList TelaTeste::NomesProximos(const QString& nome) const
{
    if (!m_form)
        return {};
    struct Candidato {
        int distancia;
        QString texto;
    };
    QVector<Candidato> candidatos;
    QSet<QString> vistos;
    for (QObject* o : m_form->findChildren<QObject*>()) {
        const QString n = o->objectName();
        const QString texto = QStringLiteral("%1 (%2)").arg(n, Classe(o));
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || vistos.contains(texto))
            continue;
        vistos.insert(texto);
        candidatos.append({Distancia(n, nome), texto});
    }
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [](const Candidato& a, const Candidato& b) { return a.distancia < b.distancia; });
    QStringList r;
    for (int i = 0; i < candidatos.size() && i < 8; ++i)
        r << candidatos[i].texto;
    return r;
}

QObject* TelaTeste::Procura(const QString& nome, const QMetaObject& classe, Local onde) const
{
    const QWidget& form = Form(onde);
    // "CtrlCidade.Text2": a part of a composite control, named inside the control that holds it
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QObject* dentro = &form;
    QString nomeParte = nome;
    if (ponto > 0) {
        dentro = Procura(nome.left(ponto), QObject::staticMetaObject, onde);
        nomeParte = nome.mid(ponto + 1);
    }
    QList<QObject*> achados;
    QStringList outrasClasses;
    for (QObject* o : dentro->findChildren<QObject*>(nomeParte)) {
        if (o->metaObject()->inherits(&classe))
            achados << o;
        else
            outrasClasses << Classe(o);
    }
    const QString procurado = QString::fromLatin1(classe.className());
    if (achados.size() == 1)
        return achados.front();
    if (achados.size() > 1)
        Falha(QStringLiteral("%1 objetos %2 de nome \"%3\"; o nome deve ser único no formulário")
                  .arg(achados.size())
                  .arg(procurado, nome),
              onde);
    if (!outrasClasses.isEmpty())
        Falha(QStringLiteral("\"%1\" é %2, não %3").arg(nome, outrasClasses.join(QStringLiteral(", ")), procurado),
              onde);
    const QStringList proximos = NomesProximos(nome);
    Falha(
        QStringLiteral("nenhum %1 de nome \"%2\". Nomes parecidos: %3")
            .arg(procurado, nome,
                 proximos.isEmpty() ? QStringLiteral("(nenhum objeto com nome)") : proximos.join(QStringLiteral(", "))),
        onde);
}

QAction& TelaTeste::Acao(const QString& nome, Local onde) const
{
    return Controle<QAction>(nome, onde);
}

QString TelaTeste::Texto(const QString& controle, Local onde) const
{
    QWidget& w = Controle<QWidget>(controle, onde);
    if (auto* x = qobject_cast<QLineEdit*>(&w))
        return x->text();
    if (auto* x = qobject_cast<QLabel*>(&w))
        return x->text();
    if (auto* x = qobject_cast<QAbstractButton*>(&w))
        return x->text();
    if (auto* x = qobject_cast<QComboBox*>(&w))
        return x->currentText();
    if (auto* x = qobject_cast<QTextEdit*>(&w))
        return x->toPlainText();
    if (auto* x = qobject_cast<QPlainTextEdit*>(&w))
        return x->toPlainText();
    if (auto* x = qobject_cast<QAbstractSpinBox*>(&w))
        return x->text();
    if (auto* x = qobject_cast<QGroupBox*>(&w))
        return x->title();
    Falha(QStringLiteral("\"%1\" é %2, que não mostra um texto").arg(controle, Classe(&w)), onde);
}

QString TelaTeste::Foco() const
{
    const QWidget* w = m_form ? m_form->focusWidget() : nullptr;
    return w ? w->objectName() : QString();
}

// A control the user can see: not hidden, nor inside a hidden part of the form.
QWidget& TelaTeste::Alcancavel(const QString& nome, Local onde) const
{
    QWidget& w = Controle<QWidget>(nome, onde);
    if (!w.isVisibleTo(&Form(onde)))
        Falha(QStringLiteral("\"%1\" está escondido: o usuário não o alcança").arg(nome), onde);
    return w;
}

// ---------------------------------------------------------------- acting

void TelaTeste::Digita(const QString& controle, const QString& texto, Local onde)
{
    QWidget& w = Alcancavel(controle, onde);
    w.setFocus(Qt::OtherFocusReason);
    if (auto* linha = qobject_cast<QLineEdit*>(&w))
        linha->selectAll();
    else if (auto* caixa = qobject_cast<QComboBox*>(&w); caixa && caixa->lineEdit())
        caixa->lineEdit()->selectAll();
    else if (auto* texto1 = qobject_cast<QTextEdit*>(&w))
        texto1->selectAll();
    else if (auto* texto2 = qobject_cast<QPlainTextEdit*>(&w))
        texto2->selectAll();
    else if (auto* numero = qobject_cast<QAbstractSpinBox*>(&w))
        numero->selectAll();
    if (texto.isEmpty()) {
        QTest::keyClick(&w, Qt::Key_Backspace);
        return;
    }
    // One key per character, its text carried whole (QTest::keyClicks would lose what is not Latin-1).
    for (const QChar c : texto) {
        const Qt::Key tecla = c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, &w, tecla, QString(c), Qt::NoModifier);
    }
}

void TelaTeste::Tecla(const QString& controle, Qt::Key tecla, Qt::KeyboardModifiers modificadores, Local onde)
{
    QTest::keyClick(&Alcancavel(controle, onde), tecla, modificadores);
}

void TelaTeste::Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores, Local onde)
{
    QTest::keyClick(&Form(onde), tecla, modificadores);
}

void TelaTeste::Clica(const QString& nome, Local onde)
{
    const QWidget& form = Form(onde);
    QList<QAbstractButton*> botoes = form.findChildren<QAbstractButton*>(nome);
    QList<QAction*> acoes = form.findChildren<QAction*>(nome);
    if (botoes.size() + acoes.size() > 1)
        Falha(QStringLiteral("%1 botões ou ações de nome \"%2\"").arg(botoes.size() + acoes.size()).arg(nome), onde);
    if (!botoes.isEmpty()) {
        QAbstractButton& b = *botoes.front();
        if (!b.isVisibleTo(&form))
            Falha(QStringLiteral("o botão \"%1\" está escondido: o usuário não o alcança").arg(nome), onde);
        b.click();
        return;
    }
    if (acoes.isEmpty()) {
        const QStringList proximos = NomesProximos(nome);
        Falha(QStringLiteral("nenhum botão nem ação de nome \"%1\". Nomes parecidos: %2")
                  .arg(nome, proximos.join(QStringLiteral(", "))),
              onde);
    }
    QAction& a = *acoes.front();
    if (!a.isVisible() || !MenusVisiveis(&a))
        Falha(QStringLiteral("o item \"%1\" está escondido (ele ou o seu menu): o usuário não o alcança").arg(nome),
              onde);
    a.trigger();
}

void TelaTeste::AbreMenu(const QString& nome, Local onde)
{
    QMenu& menu = Controle<QMenu>(nome, onde);
    if (!menu.menuAction()->isVisible() || !MenusVisiveis(menu.menuAction()))
        Falha(QStringLiteral("o menu \"%1\" está escondido: o usuário não o alcança").arg(nome), onde);
    menu.popup(Form(onde).mapToGlobal(QPoint(0, 0)));
    menu.hide();
}

bool TelaTeste::Mostra()
{
    QWidget& w = Form();
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// ---------------------------------------------------------------- pictures

QString TelaTeste::PastaCaptura()
{
    return qEnvironmentVariable("VK_CAPTURA");
}

void TelaTeste::Captura(const QString& nome, Tamanho tamanho)
{
    if (PastaCaptura().isEmpty())
        return;
    QWidget& w = Form();
    Mostra();
    // Fitted as the main window at its first size (1024×720) fits it: the room its menu, tool and
    // status bars and the sub-window's frame leave.
    if (tamanho == Tamanho::Ajustado)
        w.resize(w.sizeHint().boundedTo(QSize(1016, 600)));
    // What the window does once shown (a grid's first page, a late layout) belongs in the picture.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Captura(w.grab(), nome.isEmpty() ? w.objectName() : nome);
}

void TelaTeste::Captura(const QPixmap& imagem, const QString& nome)
{
    const QString pasta = PastaCaptura();
    if (pasta.isEmpty())
        return;
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".png"));
    if (!imagem.save(arquivo))
        ADD_FAILURE() << "a imagem não foi gravada em " << arquivo.toStdString();
}

// ---------------------------------------------------------------- boxes

void TelaTeste::Responde(const QString& texto, Dialogos::Resposta resposta)
{
    m_ctx->dialogos.Responde(texto, resposta);
}

void TelaTeste::Informa(const QString& texto, const QString& entrada)
{
    m_ctx->dialogos.Informa(texto, entrada);
}

QStringList TelaTeste::Mensagens()
{
    QStringList r = m_ctx->dialogos.Textos();
    m_ctx->dialogos.Limpa();
    return r;
}

QVector<DialogosFake::Caixa> TelaTeste::Caixas()
{
    QVector<DialogosFake::Caixa> r = m_ctx->dialogos.caixas;
    m_ctx->dialogos.Limpa();
    return r;
}

// ---------------------------------------------------------------- failures

void TelaTeste::Falha(const QString& texto, Local onde) const
{
    FalhaEm(m_nome + QStringLiteral(": ") + texto, onde);
}

void TelaTeste::FalhaEm(const QString& texto, Local onde)
{
    throw FalhaTela(QStringLiteral("%1:%2: %3")
                        .arg(QFileInfo(QString::fromUtf8(onde.file_name())).fileName())
                        .arg(onde.line())
                        .arg(texto)
                        .toStdString());
}

// ---------------------------------------------------------------- windows the form opens

struct JanelaVigiada::Estado {
    QTimer relogio;
    int aberturas = 0;
    QPointer<QWidget> atual;
};

JanelaVigiada::JanelaVigiada(std::unique_ptr<Estado> estado) : m(std::move(estado))
{}
JanelaVigiada::JanelaVigiada(JanelaVigiada&&) noexcept = default;
JanelaVigiada::~JanelaVigiada() = default;

int JanelaVigiada::Aberturas() const
{
    return m ? m->aberturas : 0;
}

void TelaTeste::EscolheArquivo(QFileDialog& dialogo, const QString& arquivo)
{
    if (QWidget* foco = dialogo.focusWidget())
        foco->clearFocus();
    dialogo.selectFile(arquivo);
    static_cast<QDialog&>(dialogo).accept();
}

JanelaVigiada TelaTeste::QuandoAbrir(ContextoTeste& ctx, const QString& nome, std::function<void(TelaTeste&)> acao)
{
    auto estado = std::make_unique<JanelaVigiada::Estado>();
    JanelaVigiada::Estado* e = estado.get();
    QObject::connect(&e->relogio, &QTimer::timeout, [e, &ctx, nome, acao = std::move(acao)] {
        // A window closed may be opened again (the same dialog run twice).
        if (e->atual && !e->atual->isVisible())
            e->atual = nullptr;
        QWidget* janela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nome && w != e->atual)
                janela = w;
        if (!janela)
            return;
        e->atual = janela;
        ++e->aberturas;
        // Runs inside the program's event loop: nothing may be thrown through it.
        try {
            TelaTeste tela(*janela, ctx);
            acao(tela);
        } catch (const std::exception& erro) {
            ADD_FAILURE() << erro.what();
            if (auto* d = qobject_cast<QDialog*>(janela))
                d->reject();
            else
                janela->close();
        }
    });
    e->relogio.start(10);
    return JanelaVigiada(std::move(estado));
}

} // namespace testkit
