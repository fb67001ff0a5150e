// Every registered form opened in the main window at its first size (1024×720), as a clerk opens
// it: the sub-window fits the frame, the command buttons can be reached, no visible control is
// drawn over another or squeezed below its minimum, no typed box is narrower than its kind and
// length need, no grid is headed by raw column names, on every tab page. The forms checked and
// those that could not be opened (with why) are listed.
#include "core/base/RegistroFormularios.h"
#include "core/telas/Principal.h"
#include "formkit/ModuloTextBox.h"
#include "registro/RegistroSubsistemas.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <gtest/gtest.h>
#include <iostream>

namespace {

void Processa()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a clerk sees and uses: boxes, labels, buttons, lists and grids; not the parts a composite
// control draws inside itself (a combo's line edit, a grid's header, a spin box's editor).
bool Controle(const QWidget* w)
{
    if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QAbstractButton*>(w)
        && !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSpinBox*>(w)
        && !qobject_cast<const QTextEdit*>(w) && !qobject_cast<const QPlainTextEdit*>(w)
        && !qobject_cast<const QAbstractItemView*>(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return false;
    return true;
}

// The least size the layout owes the control: its minimum hint, unless the form set a minimum
// (or a maximum below the hint) of its own or lets it shrink freely.
QSize Minimo(const QWidget* w)
{
    QSize m = w->minimumSizeHint();
    const QSizePolicy p = w->sizePolicy();
    if (p.horizontalPolicy() == QSizePolicy::Ignored)
        m.setWidth(0);
    if (p.verticalPolicy() == QSizePolicy::Ignored)
        m.setHeight(0);
    if (w->minimumWidth() > 0)
        m.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        m.setHeight(w->minimumHeight());
    return m.boundedTo(w->maximumSize());
}

QString Nome(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return QStringLiteral("\"%1\"").arg(l->text());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("\"%1\"").arg(b->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// The part of the control the form shows: its rectangle in the form's coordinates, cut by every
// parent (a scrolled area shows only its viewport).
QRect Visivel(const QWidget* w, const QWidget& form)
{
    QRect r(w->mapTo(&form, QPoint()), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != &form; p = p->parentWidget())
        r &= QRect(p->mapTo(&form, QPoint()), p->size());
    return r;
}

// A name as it reads without accents, blanks or punctuation, in small letters: "Qtd. em Aberto" and
// "QtdEmAberto" fold to one.
QString Dobrado(const QString& texto)
{
    QString r;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            r += c.toLower();
    return r;
}

// The column names (in small letters) whose display name in tb_PropriedadeCampo is the same words
// written for a clerk ("descricao" for "Descrição", "prazoentrega" for "Prazo Entrega"): a heading
// equal to such a name is the raw name where a display name exists. A display name of other words
// ("Criado Em" for Data) does not make the plain word a raw name.
QSet<QString> LeNomesComExibicao(DBFunc& db)
{
    QSet<QString> nomes;
    for (const auto& l : db.ConsultaLinhas(QStringLiteral(
             "SELECT DISTINCT Campo, Nome FROM tb_PropriedadeCampo WHERE coalesce(trim(Nome), '') <> ''"))) {
        const QString campo = l.at(0).toString().trimmed(), nome = l.at(1).toString().trimmed();
        if (nome.compare(campo, Qt::CaseInsensitive) != 0 && Dobrado(nome) == campo.toLower())
            nomes.insert(campo.toLower());
    }
    return nomes;
}

// A heading that is a column's own name, not what the clerk reads: a column's name where the
// installation gives it a display name, a name with "_", all in small letters, or words run
// together ("TempoPreparo").
bool NomeCru(const QString& titulo, const QSet<QString>& comExibicao)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression juntas(QStringLiteral("[a-z][A-Z]"));
    if (!identificador.match(titulo).hasMatch())
        return false;
    return comExibicao.contains(titulo.toLower()) || titulo.contains(QLatin1Char('_'))
        || (titulo.size() > 2 && titulo == titulo.toLower()) || juntas.match(titulo).hasMatch();
}

// Faults of the page shown now.
QStringList Confere(QWidget& form, QMdiSubWindow& janela, const QSet<QString>& nomes)
{
    QStringList faltas;
    // A typed box shows its kind's widest text whole: a date "00/00/0000", a time, a value of its length.
    for (const QLineEdit* c : form.findChildren<QLineEdit*>()) {
        if (!c->isVisible() || !Controle(c))
            continue;
        const int precisa = ModuloTextBox::LarguraNecessaria(c);
        if (c->width() + 1 < precisa)
            faltas << QStringLiteral("%1 (tipo \"%2\", tamanho %3) com %4 px, menor que os %5 que pede")
                          .arg(Nome(c), ModuloTextBox::Tag(c))
                          .arg(ModuloTextBox::LimiteEntrada(c))
                          .arg(c->width())
                          .arg(precisa);
    }
    for (const QAbstractItemView* v : form.findChildren<QAbstractItemView*>()) {
        const auto* tabela = qobject_cast<const QTableView*>(v);
        const auto* arvore = qobject_cast<const QTreeView*>(v);
        const QHeaderView* cabecalho = tabela ? tabela->horizontalHeader() : arvore ? arvore->header() : nullptr;
        if (!v->isVisible() || !v->model() || !cabecalho || cabecalho->isHidden())
            continue;
        for (int i = 0; i < v->model()->columnCount(); ++i) {
            const QString titulo = v->model()->headerData(i, Qt::Horizontal).toString();
            if (!cabecalho->isSectionHidden(i) && cabecalho->sectionSize(i) > 0 && NomeCru(titulo, nomes))
                faltas << QStringLiteral("%1: coluna intitulada com o nome cru \"%2\"").arg(Nome(v), titulo);
        }
    }
    std::vector<std::pair<const QWidget*, QRect>> vistos;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        // A button of no size is there only for its click (Enter moving to the next box).
        if (!w->isVisible() || !Controle(w) || w->maximumWidth() == 0 || w->maximumHeight() == 0)
            continue;
        const QSize minimo = Minimo(w);
        if (w->width() + 1 < minimo.width() || w->height() + 1 < minimo.height())
            faltas << QStringLiteral("%1 com %2×%3 px, menor que %4×%5")
                          .arg(Nome(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(minimo.width())
                          .arg(minimo.height());
        if (const QRect r = Visivel(w, form); !r.isEmpty())
            vistos.emplace_back(w, r);
    }
    for (size_t i = 0; i < vistos.size(); ++i) {
        const auto& [a, ra] = vistos[i];
        for (size_t j = i + 1; j < vistos.size(); ++j) {
            const auto& [b, rb] = vistos[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect comum = ra.intersected(rb);
            if (comum.width() > 2 && comum.height() > 2)
                faltas << QStringLiteral("%1 sobre %2").arg(Nome(a), Nome(b));
        }
    }
    // The buttons outside a scrolled area are the form's commands: the clerk reaches them without scrolling.
    for (const QPushButton* b : form.findChildren<QPushButton*>()) {
        if (!b->isVisible() || b->maximumWidth() == 0 || b->maximumHeight() == 0)
            continue;
        bool rolado = false;
        for (const QWidget* p = b->parentWidget(); p && p != &form; p = p->parentWidget())
            rolado = rolado || qobject_cast<const QAbstractScrollArea*>(p);
        if (rolado)
            continue;
        const QRect r(b->mapTo(&janela, QPoint()), b->size());
        if (!janela.rect().contains(r))
            faltas << QStringLiteral("%1 fora da janela").arg(Nome(b));
    }
    return faltas;
}

// Forms being rebuilt on the kit's lines, tree and page blocks: their faults are listed, not
// counted, until they stand on the kit. Each line goes when its form has moved.
const QHash<QString, QString>& Excecoes()
{
    static const QHash<QString, QString> excecoes = {
    };
    return excecoes;
}

class LeiauteFormularios : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.NomeUsuario = QStringLiteral("fabricante");
        ctx->ctx.DescricaoBanco = QStringLiteral("Servidor local - teste");
        RegistraSubsistemas(ctx->ctx);
    }
};

TEST_F(LeiauteFormularios, CadaFormularioCabeNaJanelaPrincipal)
{
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    Processa();
    QMdiArea* area = principal.AreaFormularios();
    const QSize sala = area->viewport()->size();
    ASSERT_GT(sala.width(), 900);
    ASSERT_GT(sala.height(), 500);

    const QSet<QString> nomes = LeNomesComExibicao(*db);
    ASSERT_TRUE(nomes.contains(QStringLiteral("descricao")));
    QStringList conferidos, naoAbertos, excecoes;
    for (const QString& nome : ctx->ctx.Formularios->Nomes()) {
        SCOPED_TRACE(nome.toStdString());
        ctx->dialogos.Limpa();
        QPointer<QWidget> form = principal.MostraFormulario(nome, true);
        Processa();
        if (!form) {
            // Not available in this installation, refused, or closed at once: what it said.
            const QStringList ditos = ctx->dialogos.Textos();
            naoAbertos << QStringLiteral("%1: %2").arg(
                nome, ditos.isEmpty() ? QStringLiteral("não abriu nem disse por quê") : ditos.join(QStringLiteral(" / ")));
            continue;
        }
        QMdiSubWindow* janela = nullptr;
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() == form)
                janela = s;
        if (!janela) {
            naoAbertos << QStringLiteral("%1: abre como diálogo próprio, fora da área de janelas").arg(nome);
            if (form && form->isWindow())
                form->close();
            Processa();
            continue;
        }
        conferidos << nome;
        QStringList faltas;
        if (janela->width() > sala.width() || janela->height() > sala.height())
            faltas << QStringLiteral("janela de %1×%2 px numa área de %3×%4")
                          .arg(janela->width())
                          .arg(janela->height())
                          .arg(sala.width())
                          .arg(sala.height());
        if (!QRect(QPoint(), sala).contains(janela->geometry()))
            faltas << QStringLiteral("janela em %1,%2 passa da área de %3×%4")
                          .arg(janela->x())
                          .arg(janela->y())
                          .arg(sala.width())
                          .arg(sala.height());
        faltas << Confere(*form, *janela, nomes);
        testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("leiaute-") + nome);
        for (QTabWidget* abas : form->findChildren<QTabWidget*>()) {
            const int atual = abas->currentIndex();
            for (int i = 0; i < abas->count(); ++i) {
                if (i == atual || !abas->isTabEnabled(i) || !abas->isVisible())
                    continue;
                abas->setCurrentIndex(i);
                Processa();
                testkit::TelaTeste::Captura(principal.grab(),
                                            QStringLiteral("leiaute-%1-%2-%3").arg(nome, abas->objectName()).arg(i));
                for (const QString& f : Confere(*form, *janela, nomes))
                    faltas << QStringLiteral("aba \"%1\": %2").arg(abas->tabText(i), f);
            }
            abas->setCurrentIndex(atual);
        }
        faltas.removeDuplicates();
        if (Excecoes().contains(nome)) {
            if (!faltas.isEmpty())
                excecoes << QStringLiteral("%1 (%2):\n    %3")
                                .arg(nome, Excecoes().value(nome), faltas.join(QStringLiteral("\n    ")));
        } else {
            EXPECT_TRUE(faltas.isEmpty()) << nome.toStdString() << ":\n  "
                                          << faltas.join(QStringLiteral("\n  ")).toStdString();
        }
        janela->close();
        Processa();
        ctx->dialogos.Limpa();
    }
    std::cout << conferidos.size() << " formulários conferidos: " << conferidos.join(QStringLiteral(", ")).toStdString()
              << "\n" << naoAbertos.size() << " não conferidos:\n  " << naoAbertos.join(QStringLiteral("\n  ")).toStdString()
              << "\nExceções conhecidas com faltas:\n  " << excecoes.join(QStringLiteral("\n  ")).toStdString() << "\n";
    EXPECT_GT(conferidos.size(), 20);
    // The forms a clerk spends the day in are looked at here, not dropped as not opened. (FrmCentral
    // only asks the login of the support portal, hands it to the browser and closes: with no answer
    // it is listed above with its question.)
    for (const char* nome : {"FrmCadOrcTez", "FrmOS", "FrmPedIntII", "FrmFicha", "FrmPos"})
        EXPECT_TRUE(conferidos.contains(QLatin1String(nome))) << nome;
}

} // namespace
