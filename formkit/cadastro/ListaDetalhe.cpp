/*
 * Drives a list of text lines and the editor of its current row, switching between browsing and
 * entering. The detail model owns the rows: saving, deleting and cancelling go through it, and its
 * modelReset signal leads back to Recarregada, which rebuilds the list and returns to browsing.
 * m_entrando gives the two buttons their current meaning, m_alterando tells a change from a new
 * row, and m_linha is the detail row last loaded.
 */
#include "formkit/cadastro/ListaDetalhe.h"

#include "core/base/RuntimeVB.h"
#include "formkit/cadastro/DetalheCadastro.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

namespace {

// The date part of a stored time of day carries no meaning; the old programs wrote this one.
const QDate kDataHoraLista(1899, 12, 30);

// Matches by variant or by text, so a stored 3 also finds an item whose data is "3". The first
// match wins; Null or an unknown value gives -1, which leaves the combo with no choice.
int IndiceNoCombo(const QComboBox* combo, const QVariant& valor)
{
    if (RuntimeVB::IsNull(valor))
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i) == valor || combo->itemData(i).toString() == valor.toString())
            return i;
    return -1;
}

} // namespace

ListaDetalhe::ListaDetalhe(DetalheCadastro& detalhe, QListWidget* lista, QWidget* moldura, std::vector<Campo> campos,
                           std::vector<QWidget*> molduras, QPushButton* novo, QPushButton* exclui, QObject* parent)
    : QObject(parent),
      m_detalhe(detalhe),
      m_lista(lista),
      m_moldura(moldura),
      m_campos(std::move(campos)),
      m_molduras(std::move(molduras)),
      m_novo(novo),
      m_exclui(exclui)
{
    // Either button may be null. The caption is kept now because Modo overwrites it and needs it
    // back for browsing.
    if (m_novo) {
        m_rotuloNovo = m_novo->text();
        connect(m_novo, &QPushButton::clicked, this, [this] { m_entrando ? Salva() : Novo(); });
    }
    if (m_exclui) {
        m_rotuloExclui = m_exclui->text();
        connect(m_exclui, &QPushButton::clicked, this, [this] { m_entrando ? Cancela() : Exclui(); });
    }
    // Clicks are ignored during an entry; loading another row would overwrite what was typed and
    // move m_linha off the row being changed.
    connect(m_lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!m_entrando)
            CarregaLinha(m_lista->row(item));
    });
    connect(&m_detalhe, &QAbstractItemModel::modelReset, this, [this] { Recarregada(); });
    // Only text boxes are watched, so choosing in a combo does not by itself start a change.
    for (const Campo& c : m_campos)
        if (qobject_cast<QLineEdit*>(c.controle))
            c.controle->installEventFilter(this);
    // Rows the detail already holds are shown at once, without waiting for its next reset.
    Recarregada();
}

QString ListaDetalhe::TextoLinha(int linha) const
{
    const cadastro::Detalhe& d = m_detalhe.Definicao();
    if (d.linhaLista)
        return d.linhaLista(m_detalhe.ValoresDaLinha(linha));
    QStringList partes;
    for (const ClsColuna& c : d.colunas)
        partes << RuntimeVB::TextoDe(m_detalhe.Valor(linha, c.Nome()));
    return partes.join(QLatin1Char(' '));
}

// State goes back to browsing before the list is refilled, so anything still in the editor is
// dropped. The list is filled in the detail's row order, which is what lets a list index serve as
// a detail row.
void ListaDetalhe::Recarregada()
{
    m_alterando = false;
    m_linha = -1;
    Modo(false);
    LimpaEditor();
    m_lista->clear();
    for (int l = 0; l < m_detalhe.Linhas(); ++l)
        m_lista->addItem(TextoLinha(l));
    if (m_moldura)
        m_moldura->setEnabled(m_detalhe.TemMestre());
    // setCurrentRow does not emit itemClicked, so the first row has to be loaded explicitly.
    if (m_lista->count() > 0) {
        m_lista->setCurrentRow(0);
        CarregaLinha(0);
    }
    HabilitaEditor(m_lista->count() > 0);
}

void ListaDetalhe::CarregaLinha(int linha)
{
    if (linha < 0 || linha >= m_detalhe.Linhas())
        return;
    m_linha = linha;
    m_alterando = false;
    for (const Campo& c : m_campos) {
        const QVariant v = m_detalhe.Valor(linha, c.coluna);
        if (auto* combo = qobject_cast<QComboBox*>(c.controle)) {
            combo->setCurrentIndex(IndiceNoCombo(combo, v));
        } else if (auto* caixa = qobject_cast<QLineEdit*>(c.controle)) {
            if (RuntimeVB::IsNull(v))
                caixa->clear();
            else if (c.tag == QLatin1String("H"))
                caixa->setText(v.toDateTime().time().toString(QStringLiteral("HH:mm")));
            else
                caixa->setText(RuntimeVB::TextoDe(v));
        }
    }
}

void ListaDetalhe::LimpaEditor()
{
    for (const Campo& c : m_campos) {
        if (auto* combo = qobject_cast<QComboBox*>(c.controle))
            combo->setCurrentIndex(-1);
        else if (auto* caixa = qobject_cast<QLineEdit*>(c.controle))
            caixa->clear();
    }
}

void ListaDetalhe::Modo(bool entrando)
{
    m_entrando = entrando;
    const cadastro::Detalhe& d = m_detalhe.Definicao();
    if (m_novo)
        m_novo->setText(entrando ? d.rotuloSalvar : m_rotuloNovo);
    if (m_exclui)
        m_exclui->setText(entrando ? d.rotuloCancelar : m_rotuloExclui);
}

void ListaDetalhe::HabilitaEditor(bool habilitado)
{
    for (QWidget* m : m_molduras)
        m->setEnabled(habilitado);
}

// Each bound column gets an entry, and one without a usable value stays an invalid QVariant
// instead of being omitted.
QVariantMap ListaDetalhe::Valores() const
{
    QVariantMap r;
    for (const Campo& c : m_campos) {
        QVariant v;
        if (auto* combo = qobject_cast<QComboBox*>(c.controle)) {
            if (combo->currentIndex() >= 0)
                v = combo->currentData();
        } else if (auto* caixa = qobject_cast<QLineEdit*>(c.controle)) {
            const QString texto = caixa->text().trimmed();
            // "08:30" becomes 30/12/1899 08:30, while "25:00" does not parse and stays Null.
            if (c.tag == QLatin1String("H")) {
                const QTime t = QTime::fromString(texto, QStringLiteral("HH:mm"));
                if (t.isValid())
                    v = QDateTime(kDataHoraLista, t);
            } else if (c.tag == QLatin1String("N") || c.tag.startsWith(QLatin1Char('V'))) {
                // Read with the default locale: under Brazilian settings "1.234,5" gives 1234.5,
                // and "12abc" stays Null.
                bool ok = false;
                const double n = QLocale().toDouble(texto, &ok);
                if (ok)
                    v = n;
            } else if (!texto.isEmpty()) {
                // Trimming only decides whether the box is empty; the text is stored as typed, so
                // " ab" keeps its leading space.
                v = caixa->text();
            }
        }
        r.insert(c.coluna, v);
    }
    return r;
}

// m_linha is left on the row loaded before, so clearing m_alterando is what makes the save an
// insert.
void ListaDetalhe::Novo()
{
    if (!m_detalhe.ConfereMestre())
        return;
    HabilitaEditor(true);
    LimpaEditor();
    m_alterando = false;
    Modo(true);
    if (!m_campos.empty())
        m_campos.front().controle->setFocus();
}

// With row 3 loaded, a change passes 3 to GravaLinha and a new entry passes -1. Valida receives
// the map by reference, so its adjustments are what gets written.
void ListaDetalhe::Salva()
{
    QVariantMap valores = Valores();
    if (Valida && !Valida(valores))
        return; // the row stays in the editor
    // A refused write has been reported; the row stays in the editor.
    m_detalhe.GravaLinha(m_alterando ? m_linha : -1, valores);
}

void ListaDetalhe::Cancela()
{
    // Rereading the rows also ends the entry, through the same reset path as a save.
    m_detalhe.Recarrega();
}

void ListaDetalhe::Exclui()
{
    m_detalhe.ExcluiLinha(m_linha);
}

bool ListaDetalhe::eventFilter(QObject* objeto, QEvent* evento)
{
    // Requiring browsing mode keeps keys typed into a new row from turning it into a change of the
    // loaded one. Arrow keys carry no text and start nothing; Escape does carry a character, hence
    // its own test. The event is passed on, so the first key still reaches the box.
    if (evento->type() == QEvent::KeyPress && !m_entrando && m_linha >= 0) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Escape && !tecla->text().isEmpty()) {
            m_alterando = true;
            Modo(true);
        }
    }
    (void)objeto;
    return QObject::eventFilter(objeto, evento);
}
