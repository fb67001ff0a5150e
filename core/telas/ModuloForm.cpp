/*
 * Gives the forms their shared routines: finding, sizing and showing windows, opening registers,
 * keeping grid layouts in the user's settings, and selecting, matching and wrapping text. EhForm
 * decides what counts as a form, and the searches for loaded forms rest on it. AbreCadastro and
 * NovoCadastro first ask CadastroEditando, then show the form through MostraForm, and only then
 * load or start a record. The grid routines share the section name built by SecaoGrade and number
 * their keys by the column's logical index, so what one saves its counterpart finds.
 */
#include "core/telas/ModuloForm.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ComboDados.h"
#include "core/telas/EstadoJanela.h"
#include "core/telas/FormCadastro.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {

// Accepts a widget placed directly in an MDI sub-window, or a top-level window that is not of a
// passing kind.
bool EhForm(const QWidget* w)
{
    if (!w)
        return false;
    // Must come before the isWindow test: a form inside a sub-window is a child widget, and
    // isWindow is false for it.
    if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        return true;
    // The frame around an MDI form is refused, so that the form is counted and not its sub-window
    // as well.
    if (!w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
        return false;
    const Qt::WindowType tipo = w->windowType();
    // Menus and drop-down lists are top-level widgets of type Popup; without this test they would
    // be listed as loaded forms.
    return tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::SplashScreen && tipo != Qt::Desktop;
}

// Ends a local event loop when the watched window is hidden or closed.
class FimModal : public QObject {
public:
    // Being a child of the watched window, the filter is destroyed with it. MostraForm relies on
    // this when it decides whether to delete it.
    FimModal(QWidget* w, QEventLoop* loop) : QObject(w), m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            m_loop->quit();
        // False lets the event go on to the form, whose own close and hide handling still runs.
        return false;
    }

private:
    QEventLoop* m_loop;
};

// Form "FrmOS", grid "grdPos" and layout "A" give "FrmOS_grdPos_A"; with no form the name begins
// with the underscore. Renaming a form or grid object therefore loses touch with the layouts
// already saved.
QString SecaoGrade(QWidget* form, QTableView* grade, const QString& layout)
{
    QString s = (form ? form->objectName() : QString()) + QLatin1Char('_') + grade->objectName();
    if (!layout.isEmpty())
        s += QLatin1Char('_') + layout;
    return s;
}

// Reads a stored flag as text. "-1" is numeric and not zero, so true; "0" is false; a missing
// value becomes empty text, hence false; words other than the two accepted ones are false.
bool Verdadeiro(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    if (RuntimeVB::IsNumeric(t))
        return RuntimeVB::CDbl(t) != 0;
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Verdadeiro"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The search starts at the control itself, so a form passed in returns itself, and it climbs to
// the nearest form rather than the outermost.
QWidget* FormDoControle(QWidget* controle)
{
    for (QWidget* w = controle; w; w = w->parentWidget())
        if (EhForm(w))
            return w;
    // No ancestor qualifies, for example for a control inside a popup, so its top-level window
    // stands in. A null control gives null.
    return controle ? controle->window() : nullptr;
}

// Hidden forms are included, since allWidgets lists what exists, not what is visible. The order of
// the list means nothing.
QList<QWidget*> FormsCarregados()
{
    QList<QWidget*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (EhForm(w))
            r << w;
    return r;
}

// Tamanho is the size wanted for the form's content. Outside the MDI area it is applied as it is;
// inside, the frame is added and the result is limited to the area. When the sub-window is placed,
// the inner max(0, ...) keeps the upper bound of clamp from falling below 0 if the window cannot
// shrink to the area.
void DimensionaForm(QWidget* Form, const QSize& Tamanho)
{
    if (!Form)
        return;
    auto* janela = qobject_cast<QMdiSubWindow*>(Form->parentWidget());
    if (!janela) {
        Form->resize(Tamanho);
        return;
    }
    // The frame from where the form sits in it (borders alike on three sides, the title on top):
    // the form's own size may already have changed (a new minimum grows it at once).
    const QPoint canto = Form->geometry().topLeft();
    // A form at (4, 28) in its frame gives a frame of 8 by 32: 4 on each side, 28 above and 4
    // below. A form of 600 by 400 then needs a sub-window of 608 by 432.
    const QSize moldura(2 * canto.x(), canto.y() + canto.x());
    QSize alvo = Tamanho + moldura;
    QRect area;
    if (QWidget* sala = janela->parentWidget()) {
        area = QRect(QPoint(), sala->size());
        if (!area.isEmpty())
            alvo = alvo.boundedTo(area.size());
    }
    // a maximised (or minimised) window keeps the area's choice
    if (janela->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        return;
    janela->resize(alvo);
    // grown past the area's right or bottom edge: moved back in, so its commands stay in reach
    if (!area.isEmpty())
        janela->move(std::clamp(janela->x(), 0, std::max(0, area.width() - janela->width())),
                     std::clamp(janela->y(), 0, std::max(0, area.height() - janela->height())));
}

// Places the window, then shows it. With Modal 1 the call returns only when the form is closed or
// hidden; other values show it, bring it forward and return at once.
void MostraForm(QWidget* Form, int Modal, bool Topo)
{
    if (!Form)
        return;
    // A form inside the MDI area moves its sub-window within the area; a window moves on the screen.
    QWidget* janela = qobject_cast<QMdiSubWindow*>(Form->parentWidget()) ? Form->parentWidget() : Form;
    // A form that came back to its saved place stays there.
    if (!(janela->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        && !Form->property(EstadoJanela::kPosicaoRestaurada).toBool()) {
        QRect area;
        if (!janela->isWindow() && janela->parentWidget())
            area = QRect(QPoint(0, 0), janela->parentWidget()->size());
        else if (QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen())
            area = tela->availableGeometry();
        // An area 1000 wide and a window 600 wide give an offset of 200 from the area's left edge.
        // Topo changes only the vertical place.
        const int x = area.x() + (area.width() - janela->width()) / 2;
        const int y = Topo ? area.y() : area.y() + (area.height() - janela->height()) / 2;
        janela->move(x, y);
    }
    if (Modal == 1) {
        // A dialog brings its own modal loop, so the one below is for other widgets. Its result
        // code is dropped; callers must read the outcome from the form.
        if (auto* dialogo = qobject_cast<QDialog*>(Form)) {
            dialogo->exec();
            return;
        }
        // The form may be destroyed while the loop runs, so it is watched by a pointer that then
        // turns null.
        QPointer<QWidget> guarda(Form);
        QEventLoop loop;
        auto* fim = new FimModal(Form, &loop);
        // Set before showing, because Qt applies a change of modality only when the window is next
        // shown.
        Form->setWindowModality(Qt::ApplicationModal);
        janela->show();
        Form->show();
        // Covers a form deleted outright: without this the loop could go on waiting for a window
        // that no longer exists.
        QObject::connect(Form, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
        // If the form is gone, the filter went with it and must not be deleted again. If it lives,
        // the filter is removed and the modality undone, so the same form can later be shown
        // modeless.
        if (guarda) {
            delete fim;
            guarda->setWindowModality(Qt::NonModal);
        }
        return;
    }
    janela->show();
    Form->show();
    // The form may already be open behind others, and showing a visible window does not bring it
    // to the front.
    janela->raise();
    janela->activateWindow();
    Form->setFocus();
}

bool VerificaFormCarregado(const QString& NomeForm)
{
    for (QWidget* w : FormsCarregados())
        if (w->objectName() == NomeForm)
            return true;
    return false;
}

// True means the caller must stop: the form is in edit mode, the user has been told and the form
// has been brought forward. A form that is not a FormCadastro, or whose mode is 0, gives false
// without a message.
bool CadastroEditando(ContextoSistema& ctx, QWidget* Form)
{
    auto* cadastro = dynamic_cast<FormCadastro*>(Form);
    if (!Form || !cadastro || !FormsCarregados().contains(Form) || cadastro->ModoCadastro() == 0)
        return false;
    ctx.dialogos->Mensagem(QStringLiteral("É necessário finalizar a edição do cadastro."), Dialogos::Icone::Informacao,
                           Form->windowTitle());
    Form->activateWindow();
    Form->setFocus();
    return true;
}

void AbreCadastro(ContextoSistema& ctx, QWidget* Form, const QString& Codigo)
{
    if (CadastroEditando(ctx, Form))
        return;
    // The form is shown before it receives the code. A form that is not a FormCadastro is simply
    // shown and Codigo is ignored.
    MostraForm(Form, 0, true);
    if (auto* cadastro = dynamic_cast<FormCadastro*>(Form))
        cadastro->DefineCodigoCadastro(Codigo);
    Form->setFocus();
}

void NovoCadastro(ContextoSistema& ctx, QWidget* Form, const QString& CodigoFK)
{
    if (CadastroEditando(ctx, Form))
        return;
    auto* cadastro = dynamic_cast<FormCadastro*>(Form);
    // The foreign code is handed over before AdicionaCadastro, so it is in place when the new
    // record starts. An empty one leaves what the form already holds.
    if (cadastro && !CodigoFK.isEmpty())
        cadastro->DefineCodigoFK(CodigoFK);
    MostraForm(Form, 0, true);
    if (cadastro)
        cadastro->AdicionaCadastro();
    Form->setFocus();
}

// Matches by the container's name, not its address: widgets whose direct parent bears that name
// are switched, so the name should be set and unique within the form. Deeper widgets follow
// because Qt disables the children of a disabled parent.
void HabilitaControles(QWidget* Form, QWidget* Container, bool Habilitado)
{
    if (!Form || !Container)
        return;
    const QString nome = Container->objectName();
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        // Menus are left as they are even when the container holds them. GabaritoView is
        // recognised by class name, which spares this code its header.
        if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w) || w->inherits("GabaritoView"))
            continue;
        if (w->parentWidget() && w->parentWidget()->objectName() == nome)
            w->setEnabled(Habilitado);
    }
}

// The key is handled before the call returns, which is why the event can live on the stack. It
// carries no text and no release follows, so it suits command keys, not typing characters.
void EnviaTecla(int Tecla)
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco)
        return;
    QKeyEvent tecla(QEvent::KeyPress, Tecla, Qt::NoModifier);
    QApplication::sendEvent(foco, &tecla);
}

void SelecionaTexto(QLineEdit* Controle)
{
    if (Controle)
        Controle->setSelection(0, Controle->text().size());
}

// With "Cl" in the field and "i" typed, the prefix "Cli" finds "Clientes"; the field shows the
// whole word with "entes" selected, so the next key replaces the suggestion. KeyAscii becomes 0 to
// tell the caller that the key is used up.
void AutoCompletaCombo(QComboBox* Combo, int& KeyAscii)
{
    QLineEdit* edicao = Combo ? Combo->lineEdit() : nullptr;
    if (!edicao || KeyAscii <= 0)
        return;
    // A selected tail is the previous suggestion, so what the user really typed ends where the
    // selection starts.
    const int caret = edicao->hasSelectedText() ? edicao->selectionStart() : edicao->cursorPosition();
    const QString prefixo = edicao->text().left(caret) + QChar(KeyAscii);
    // The match ignores case and takes the first item that fits, so the field adopts the item's
    // spelling. With no match KeyAscii is left alone and the key can be handled as usual.
    const int i = Combo->findText(prefixo, Qt::MatchStartsWith);
    if (i < 0)
        return;
    Combo->setCurrentIndex(i);
    const QString texto = Combo->itemText(i);
    Combo->setEditText(texto);
    edicao->setSelection(prefixo.size(), texto.size() - prefixo.size());
    KeyAscii = 0;
}

void CarregaCombo(const ContextoSistema& ctx, QComboBox* Combo, const QString& Tabela, const QString& CampoCodigo,
                  const QString& CampoDescricao, const QString& Ordem, bool LinhaEmBranco)
{
    ComboDados::AddCombo(ctx.BancoPrincipal(), Combo, Tabela, CampoCodigo, CampoDescricao, QString(), Ordem,
                         LinhaEmBranco);
}

void AjustaColunasListView(QTreeView* Lista)
{
    if (!Lista || !Lista->model())
        return;
    for (int c = 0; c < Lista->model()->columnCount(); ++c)
        Lista->resizeColumnToContents(c);
}

// A grid without rows keeps its widths, which would otherwise shrink to fit the headers alone.
void AjustaColunasGrid(QTableView* Grade)
{
    if (Grade && Grade->model() && Grade->model()->rowCount() > 0)
        Grade->resizeColumnsToContents();
}

void SelecionaTudo(const ContextoSistema& ctx, QAbstractItemView* Grade)
{
    try {
        Ampulheta ampulheta;
        QItemSelectionModel* sel = Grade->selectionModel();
        QAbstractItemModel* m = Grade->model();
        sel->clearSelection();
        // One range down column 0, widened to whole rows by the Rows flag, changes the selection
        // in a single step instead of row by row.
        if (m->rowCount() > 0)
            sel->select(QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, 0)),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } catch (...) {
        TrataErro(ctx, Grade->objectName() + QStringLiteral(".SelecionaTudo"));
    }
}

// The rows are gathered first and toggled together. Of four rows with only row 1 selected, rows 0,
// 2 and 3 end up selected and row 0 becomes current.
void InverteSelecao(const ContextoSistema& ctx, QAbstractItemView* Grade)
{
    try {
        Ampulheta ampulheta;
        QItemSelectionModel* sel = Grade->selectionModel();
        QAbstractItemModel* m = Grade->model();
        QItemSelection inverter;
        for (int r = 0; r < m->rowCount(); ++r)
            inverter.select(m->index(r, 0), m->index(r, 0));
        sel->select(inverter, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
        for (int r = 0; r < m->rowCount(); ++r)
            if (sel->isRowSelected(r, QModelIndex())) {
                // NoUpdate moves the current cell without touching the selection just made.
                sel->setCurrentIndex(m->index(r, 0), QItemSelectionModel::NoUpdate);
                break;
            }
    } catch (...) {
        TrataErro(ctx, Grade->objectName() + QStringLiteral(".InverteSelecao"));
    }
}

// Widths are stored in twips as text. Padrao writes them twice, as the present layout and as the
// default that GetWidthDBGrid can return to.
void SaveWidthDBGrid(const ContextoSistema& ctx, QWidget* Form, QTableView* Grade, bool Padrao,
                     const QString& NomeLayout)
{
    auto s = ConfiguracaoUsuario::Abre(ctx.TituloPrograma);
    s->beginGroup(SecaoGrade(Form, Grade, NomeLayout));
    QHeaderView* h = Grade->horizontalHeader();
    for (int i = 0; i < h->count(); ++i) {
        const QString largura = QString::number(h->sectionSize(i) * kTwipsPorPixel);
        s->setValue(QStringLiteral("Col%1").arg(i), largura);
        if (Padrao)
            s->setValue(QStringLiteral("DefCol%1").arg(i), largura);
    }
    if (Padrao)
        s->setValue(QStringLiteral("SalvouDefCol"), QStringLiteral("-1"));
    s->endGroup();
}

// On a grid's first use the widths it has at that moment become its defaults, and those are then
// read back. So it should be called after the columns have been set up. The result is true on each
// normal return.
bool GetWidthDBGrid(const ContextoSistema& ctx, QWidget* Form, QTableView* Grade, bool Padrao,
                    const QString& NomeLayout)
{
    const QString secao = SecaoGrade(Form, Grade, NomeLayout);
    {
        auto s = ConfiguracaoUsuario::Abre(ctx.TituloPrograma);
        if (!Verdadeiro(s->value(secao + QStringLiteral("/SalvouDefCol")))) {
            // Released before SaveWidthDBGrid opens the same settings itself; a fresh object is
            // opened below to read what it wrote.
            s.reset();
            SaveWidthDBGrid(ctx, Form, Grade, true, NomeLayout);
            Padrao = true;
        }
    }
    auto s = ConfiguracaoUsuario::Abre(ctx.TituloPrograma);
    s->beginGroup(secao);
    QHeaderView* h = Grade->horizontalHeader();
    for (int i = 0; i < h->count(); ++i) {
        const QString chave = (Padrao ? QStringLiteral("DefCol%1") : QStringLiteral("Col%1")).arg(i);
        // A column with no stored width, such as one added after the layout was saved, gets 3000
        // twips.
        const double twips = RuntimeVB::CDbl(s->value(chave, QStringLiteral("3000")).toString());
        Grade->setColumnWidth(i, qRound(twips / kTwipsPorPixel));
    }
    s->endGroup();
    return true;
}

// Stores each column's place on screen. With column 2 dragged to the front of three, ColOrder0 is
// 1, ColOrder1 is 2 and ColOrder2 is 0.
void SaveOrderDBGrid(const ContextoSistema& ctx, QTableView* Grade, const QString& NomeLayout)
{
    try {
        auto s = ConfiguracaoUsuario::Abre(ctx.TituloPrograma);
        s->beginGroup(SecaoGrade(FormDoControle(Grade), Grade, NomeLayout));
        QHeaderView* h = Grade->horizontalHeader();
        for (int i = 0; i < h->count(); ++i)
            s->setValue(QStringLiteral("ColOrder%1").arg(i), QString::number(h->visualIndex(i)));
        s->endGroup();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("SaveOrderDBGrid"));
    }
}

void GetOrderDBGrid(const ContextoSistema& ctx, QTableView* Grade, const QString& NomeLayout)
{
    try {
        auto s = ConfiguracaoUsuario::Abre(ctx.TituloPrograma);
        s->beginGroup(SecaoGrade(FormDoControle(Grade), Grade, NomeLayout));
        QHeaderView* h = Grade->horizontalHeader();
        QVector<QPair<int, int>> ordem; // (display order, column)
        for (int i = 0; i < h->count(); ++i)
            ordem.append(
                {RuntimeVB::CLng(s->value(QStringLiteral("ColOrder%1").arg(i), QString::number(i)).toString()), i});
        s->endGroup();
        // Pairs compare by place and then by column, so two columns claiming one place keep their
        // logical order. The places 1, 2 and 0 sort into columns 2, 0, 1.
        std::stable_sort(ordem.begin(), ordem.end());
        // Places are filled from the left, and each move takes a column from pos or further right,
        // so those already placed stay put. The visual index is asked anew each time because
        // earlier moves shift it.
        for (int pos = 0; pos < ordem.size(); ++pos)
            h->moveSection(h->visualIndex(ordem.at(pos).second), pos);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("GetOrderDBGrid"));
    }
}

// PicTrabalho is optional and receives the picture at full size; PicDestino is required and
// receives it scaled and centred.
void CarregaImagemPictureBox(const ContextoSistema& ctx, QLabel* PicTrabalho, QLabel* PicDestino,
                             const QString& Arquivo)
{
    try {
        const QImage imagem(Arquivo);
        // Thrown inside the try, so an unreadable picture ends in TrataErro and both labels keep
        // what they showed.
        if (imagem.isNull())
            throw ErroSistema(481, QStringLiteral("Figura inválida"));
        if (PicTrabalho) {
            PicTrabalho->setPixmap(QPixmap::fromImage(imagem));
            PicTrabalho->adjustSize();
        }
        // The smaller ratio keeps the proportions: 800 by 600 into 200 by 200 gives 0.25, so 200
        // by 150 with 25 free above and below. Smaller pictures are enlarged by the same rule.
        const double escala = std::min(double(PicDestino->width()) / imagem.width(),
                                       double(PicDestino->height()) / imagem.height());
        const QSize tamanho(qRound(imagem.width() * escala), qRound(imagem.height() * escala));
        QPixmap tela(PicDestino->size());
        tela.fill(PicDestino->palette().color(PicDestino->backgroundRole()));
        QPainter p(&tela);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(
            QRect(QPoint((tela.width() - tamanho.width()) / 2, (tela.height() - tamanho.height()) / 2), tamanho),
            imagem);
        p.end();
        PicDestino->setPixmap(tela);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("CarregaImagemPictureBox"));
    }
}

// A cancelled box gives empty text, so a caller testing isEmpty cannot tell it from a blank
// answer.
QString PedeSenha(ContextoSistema& ctx, const QString& Mensagem, const QString& Titulo)
{
    const auto r = ctx.dialogos->InputBoxSenha(Mensagem, Titulo.isEmpty() ? ctx.TituloPrograma : Titulo);
    return r ? *r : QString();
}

// Translates the pattern into a regular expression: "A#*" becomes "A[0-9].*", which matches "A7 x"
// but not "AB". Case matters.
bool ComparaLike(const QString& texto, const QString& padrao)
{
    QString re;
    for (int i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == QLatin1Char('*')) {
            re += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            re += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            re += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const int fim = padrao.indexOf(QLatin1Char(']'), i + 1);
            if (fim < 0)
                RuntimeVB::Erro(93); // the runtime: invalid pattern string
            QString conjunto = padrao.mid(i + 1, fim - i - 1);
            QString classe = QStringLiteral("[");
            if (conjunto.startsWith(QLatin1Char('!'))) {
                classe += QLatin1Char('^');
                conjunto.remove(0, 1);
            }
            // The hyphen stays bare so that ranges work, while other characters are escaped and
            // stand for themselves: "[!0-9]" becomes "[^0-9]".
            for (const QChar k : conjunto)
                classe += k == QLatin1Char('-') ? QString(k) : QRegularExpression::escape(QString(k));
            re += classe + QLatin1Char(']');
            i = fim;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    // The pattern must cover the whole text, not just a part of it, and "*" and "?" also match
    // line breaks.
    const QRegularExpression expressao(QRegularExpression::anchoredPattern(re),
                                       QRegularExpression::DotMatchesEverythingOption);
    return expressao.match(texto).hasMatch();
}

// Collects first and closes afterwards, so the lists being walked are not emptied by the closing.
// Texto goes into the pattern as it is: wildcards in it work, and an empty one matches every
// title.
void FechaJanelas(const QString& Texto)
{
    // Only the program's own windows can be reached here; the desktop's belong to other programs.
    const QString padrao = QStringLiteral("*") + Texto + QStringLiteral("*");
    // Closing one window can destroy others in the list; their guarded pointers turn null and are
    // skipped.
    QList<QPointer<QWidget>> achadas;
    std::function<void(QWidget*)> visita = [&](QWidget* pai) {
        for (QObject* o : pai->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !(w->isWindow() || qobject_cast<QMdiSubWindow*>(w)))
                continue;
            // Inner windows are listed before the one that holds them, and so are closed first.
            visita(w);
            if (ComparaLike(w->windowTitle(), padrao))
                achadas << w;
            QCoreApplication::processEvents();
        }
    };
    for (QWidget* topo : QApplication::topLevelWidgets()) {
        // Windows inside the MDI area sit deeper than the direct children of their parent.
        for (QMdiSubWindow* sub : topo->findChildren<QMdiSubWindow*>()) {
            if (ComparaLike(sub->windowTitle(), padrao))
                achadas << sub;
        }
        visita(topo);
        if (ComparaLike(topo->windowTitle(), padrao))
            achadas << topo;
        QCoreApplication::processEvents();
    }
    for (const QPointer<QWidget>& w : achadas)
        if (w)
            w->close();
}

// Measures growing prefixes and returns the length of the last that fits. At 10 units a character
// and a width of 35, four characters measure 40, so the result is 3. A text that fits gives its
// full length.
int ContaCaracteresLargura(const MedidaTexto& Impressora, const QString& Texto, double Largura)
{
    for (int n = 0; n <= Texto.size(); ++n)
        if (Impressora.largura(Texto.left(n)) > Largura)
            return n - 1;
    return Texto.size();
}

// At 10 units a character and a width of 50, "abc defg" grows to "abc de", goes back to "abc " and
// prints it, then prints "defg". The caller's function must move down the page itself, as it
// receives only the left edge and the text.
int ImprimeTextoQuebrado(const MedidaTexto& Impressora, const std::function<void(double, const QString&)>& ImprimeLinha,
                         const QString& Texto, double Esquerda, double Largura)
{
    QString linha;
    int i = 0;
    while (i < Texto.size()) {
        linha += Texto.at(i++);
        if (Impressora.largura(linha) > Largura) {
            // Back to the last blank: what follows it starts the next line.
            if (linha.contains(QLatin1Char(' ')))
                while (!linha.endsWith(QLatin1Char(' '))) {
                    linha.chop(1);
                    // Each character taken off the line is given back to the input, so the next
                    // line starts with it.
                    --i;
                }
            ImprimeLinha(Esquerda, linha);
            linha.clear();
        } else if (linha.endsWith(QLatin1String("\r\n"))) {
            // A line break in the text ends the line and is not printed. It takes both characters:
            // a lone line feed stays in the line.
            linha.chop(2);
            ImprimeLinha(Esquerda, linha);
            linha.clear();
        }
    }
    // The remainder is printed even when empty, so an empty text still yields one line.
    ImprimeLinha(Esquerda, linha);
    return 0;
}

// Counts lines by breaking after the character that passes Largura: ten characters of 10 units at
// a width of 35 break after the fourth and the eighth, giving three lines. Line breaks already in
// the text count as well.
double CalculaAlturaTexto(const MedidaTexto& Impressora, const QString& Texto, double Largura)
{
    QString resultado, linha;
    for (const QChar c : Texto) {
        linha += c;
        if (Impressora.largura(linha) > Largura) {
            resultado += linha + QStringLiteral("\r\n");
            linha.clear();
        }
    }
    resultado += linha;
    // As the old Split: an empty text has no line at all.
    const qsizetype linhas = resultado.isEmpty() ? 0 : resultado.split(QStringLiteral("\r\n")).size();
    // Each line is given the height of "A", whatever letters it holds.
    return linhas * Impressora.altura(QStringLiteral("A"));
}
