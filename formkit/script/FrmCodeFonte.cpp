#include "formkit/script/FrmCodeFonte.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/script/clsScript.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr const char* kMenuCodigo = "mnuScripts";
}

FrmCodeFonte::FrmCodeFonte(ContextoSistema& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCodeFonte"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Scripts"));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("Toolbar1"));
    auto botao = [&](const char* nome, const QString& texto, void (FrmCodeFonte::*acao)()) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, acao);
    };
    botao("BtnAbrir", QStringLiteral("Abrir"), &FrmCodeFonte::Abrir);
    botao("BtnSalvar", QStringLiteral("Salvar"), &FrmCodeFonte::Salvar);
    botao("BtnLista", QStringLiteral("Listar"), &FrmCodeFonte::Lista);
    botao("BtnExcluir", QStringLiteral("Excluir"), &FrmCodeFonte::Excluir);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    txtCodigo = new QPlainTextEdit(frame);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // One tab stop every three average characters.
    txtCodigo->setTabStopDistance(3 * QFontMetrics(txtCodigo->font()).averageCharWidth());
    txtCodigo->installEventFilter(this);
    auto* layoutFrame = new QVBoxLayout(frame);
    layoutFrame->addWidget(txtCodigo);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        m_paineis[i] = new QLabel(status);
        m_paineis[i]->setObjectName(QStringLiteral("Painel_%1").arg(i + 1));
        status->addWidget(m_paineis[i], i == 2 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(frame, 1);
    layout->addWidget(status);
    resize(9600 / kTwipsPorPixel, 7200 / kTwipsPorPixel);
}

QString FrmCodeFonte::Painel(int indice) const
{
    return indice >= 1 && indice <= 4 ? m_paineis[indice - 1]->text() : QString();
}

void FrmCodeFonte::AbreScript(qint32 ID_Script)
{
    Ampulheta ampulheta;
    clsScript script(&m_ctx);
    m_paineis[1]->setText(QString::number(ID_Script));
    txtCodigo->setPlainText(script.getScript(ID_Script));
    m_paineis[2]->setText(script.getDescricaoScript(ID_Script));
}

bool FrmCodeFonte::IdAberto(qint32* id) const
{
    bool ok = false;
    *id = m_paineis[1]->text().toInt(&ok);
    return ok;
}

void FrmCodeFonte::Abrir()
{
    const auto resposta = m_ctx.dialogos->InputBox(QStringLiteral("Informe o ID do Script que deseja criar ou editar"),
                                                   m_ctx.TituloPrograma, QString());
    if (!resposta)
        return;
    bool ok = false;
    const qint32 id = resposta->trimmed().toInt(&ok);
    if (ok)
        AbreScript(id);
}

// The scripts run with the program's rights on the database: only whoever holds the editor's
// menu item (the maker, or a group given it with the right to alter) may change them.
bool FrmCodeFonte::PodeAlterar()
{
    bool pode = m_ctx.LoginFabricante;
    if (!pode) {
        try {
            const ClsAcessoOpc opc = ClsAcesso(&m_ctx).Permissao(QString::fromLatin1(kMenuCodigo));
            pode = opc.NaoLib != ClsAcessoOpc::Falso && opc.NaoUpd == ClsAcessoOpc::Falso;
        } catch (...) {
            TrataErro(m_ctx, QStringLiteral("FrmCodeFonte.PodeAlterar"), m_ctx.DBPrincipal);
            return false;
        }
    }
    if (!pode)
        m_ctx.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para alterar scripts."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    return pode;
}

void FrmCodeFonte::Salvar()
{
    qint32 id = 0;
    if (!IdAberto(&id) || !PodeAlterar() || !m_ctx.DBPrincipal)
        return;
    Ampulheta ampulheta;
    const auto anterior = m_ctx.DBPrincipal->ConsultaValor(
        QStringLiteral("select fonte from cadscript where id_script = ? limit 1"), {id});
    const QString novo = txtCodigo->toPlainText();
    clsScript script(&m_ctx);
    if (!script.SalvaScript(id, novo))
        return;
    const qint32 cod = GravaLogAlteracao(m_ctx, QStringLiteral("FrmCodeFonte"), QString::number(id));
    if (cod != 0)
        GravaLogAlteracaoCampo(m_ctx, anterior.Ok() ? anterior.Valor() : QVariant(), novo, cod,
                               QStringLiteral("Fonte"));
}

void FrmCodeFonte::Excluir()
{
    qint32 id = 0;
    if (!IdAberto(&id))
        return;
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente excluir este script?"), m_ctx.TituloPrograma))
        return;
    if (!PodeAlterar() || !m_ctx.DBPrincipal)
        return;
    const auto anterior = m_ctx.DBPrincipal->ConsultaValor(
        QStringLiteral("select fonte from cadscript where id_script = ? limit 1"), {id});
    clsScript script(&m_ctx);
    if (!script.DeletaScript(id))
        return;
    const qint32 cod = GravaLogAlteracao(m_ctx, QStringLiteral("FrmCodeFonte"), QString::number(id));
    if (cod != 0)
        GravaLogAlteracaoCampo(m_ctx, anterior.Ok() ? anterior.Valor() : QVariant(), QString(), cod,
                               QStringLiteral("Fonte"));
}

void FrmCodeFonte::Lista()
{
    const QString nome = QStringLiteral("FrmListaScript");
    if (!FormularioDisponivel(nome, m_ctx)) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Disponível quando o módulo Relatórios e Consultas for instalado."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    if (QWidget* lista = AbreFormulario(nome, m_ctx))
        lista->setFocus();
}

QString FrmCodeFonte::ComentaLinhas(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\n'), QStringLiteral("\n'"));
    return QLatin1Char('\'') + r;
}

QString FrmCodeFonte::DescomentaLinhas(const QString& texto)
{
    QString r = texto;
    if (r.startsWith(QLatin1Char('\'')))
        r.remove(0, 1);
    r.replace(QStringLiteral("\n'"), QStringLiteral("\n"));
    return r;
}

void FrmCodeFonte::TrocaSelecao(bool comenta)
{
    QTextCursor c = txtCodigo->textCursor();
    const int inicio = c.selectionStart();
    QString sel = c.selectedText();
    sel.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString novo = comenta ? ComentaLinhas(sel) : DescomentaLinhas(sel);
    c.insertText(novo);
    // The changed text stays selected, so F6 undoes F5 on the same selection.
    c.setPosition(inicio);
    c.setPosition(inicio + static_cast<int>(novo.size()), QTextCursor::KeepAnchor);
    txtCodigo->setTextCursor(c);
}

bool FrmCodeFonte::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtCodigo && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (evento->type() == QEvent::KeyPress && (tecla->key() == Qt::Key_F5 || tecla->key() == Qt::Key_F6)) {
            TrocaSelecao(tecla->key() == Qt::Key_F5);
            m_paineis[3]->setText(QStringLiteral("Linha: ")
                                  + QString::number(txtCodigo->textCursor().blockNumber() + 1));
            return true;
        }
        const bool r = QWidget::eventFilter(objeto, evento);
        m_paineis[3]->setText(QStringLiteral("Linha: ") + QString::number(txtCodigo->textCursor().blockNumber() + 1));
        return r;
    }
    return QWidget::eventFilter(objeto, evento);
}
