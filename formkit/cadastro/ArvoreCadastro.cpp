/*
 * Shows query rows as a tree and keeps two tables by key text, one of items and one of rows, which
 * must change together with the widget's nodes. Carrega rebuilds everything from the query, while
 * AdicionaNo and RemoveNo change one branch in place. A change of the current node passes through
 * Escolhido, which hands the key to the details and emits NoMudou; m_carregando holds it back
 * while nodes are being replaced. A move is checked, handed to the form's routine and then shown
 * by reading the tree again.
 */
#include "formkit/cadastro/ArvoreCadastro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <algorithm>

namespace {

QString TextoChave(const QVariant& v)
{
    // Keys meet by their text, whatever type the variant holds. A null or invalid key becomes the
    // empty text.
    return RuntimeVB::IsNull(v) || !v.isValid() ? QString() : RuntimeVB::TextoDe(v);
}

} // namespace

ArvoreCadastro::ArvoreCadastro(cadastro::DonoArvore& form, const cadastro::Arvore& definicao, QWidget* parent)
    : QTreeWidget(parent), m_form(form), m_def(definicao), m_chave(definicao.chave.toLower()),
      m_pai(definicao.pai.toLower()), m_texto(definicao.texto.toLower())
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (m_def.move == cadastro::MoveArvore::Arrasta) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
    }
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { Escolhido(); });
}

// The item comes back attached to nothing: the caller puts it in the tree or deletes it. The row
// must already have its column names in lower case, or the key and text lookups come out empty.
QTreeWidgetItem* ArvoreCadastro::NovoItem(const QVariantMap& linha) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, m_def.textoNo ? m_def.textoNo(m_form, linha) : RuntimeVB::TextoDe(linha.value(m_texto)));
    item->setData(0, kPapelChave, linha.value(m_chave));
    if (m_def.icone)
        item->setIcon(0, m_def.icone(m_form, linha));
    if (m_def.cor)
        if (const QColor cor = m_def.cor(m_form, linha); cor.isValid())
            item->setForeground(0, cor);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_def.move == cadastro::MoveArvore::Arrasta)
        flags |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (m_def.marcas) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setFlags(flags);
    return item;
}

// Must run before the item is deleted, since it reads the keys and the children from the items.
// The vector grows while it is walked, so the loop goes by index; push_back could invalidate an
// iterator.
void ArvoreCadastro::Esquece(QTreeWidgetItem* item)
{
    std::vector<QTreeWidgetItem*> fora{item};
    for (size_t i = 0; i < fora.size(); ++i) {
        const QString k = TextoChave(fora[i]->data(0, kPapelChave));
        m_itens.remove(k);
        m_linhas.remove(k);
        for (int f = 0; f < fora[i]->childCount(); ++f)
            fora.push_back(fora[i]->child(f));
    }
}

QTreeWidgetItem* ArvoreCadastro::AdicionaNo(const QVariant& pai, const QVariantMap& linha)
{
    QVariantMap l;
    for (auto it = linha.begin(); it != linha.end(); ++it)
        l.insert(it.key().toLower(), it.value());
    const QString chave = TextoChave(l.value(m_chave));
    // A node without a key could not be found again, and a second node with the same key would
    // replace the first in the tables, so both are refused with a null result.
    if (chave.isEmpty() || m_itens.contains(chave))
        return nullptr;
    QTreeWidgetItem* item = NovoItem(l);
    if (QTreeWidgetItem* acima = ItemDe(pai))
        acima->addChild(item);
    else
        addTopLevelItem(item);
    m_itens.insert(chave, item);
    m_linhas.insert(chave, l);
    if (m_def.preenche)
        m_def.preenche(m_form, *item, l);
    return item;
}

void ArvoreCadastro::RemoveNo(const QVariant& chave)
{
    QTreeWidgetItem* item = ItemDe(chave);
    if (!item)
        return;
    // A removed branch that held the chosen node leaves its parent chosen.
    QTreeWidgetItem* acima = item->parent();
    bool tinha = false;
    for (QTreeWidgetItem* p = currentItem(); p && !tinha; p = p->parent())
        tinha = p == item;
    Esquece(item);
    // Deleting the current node makes the view pick another by itself. That passing choice is held
    // back, and the lines below settle on the parent, or on the first top node, and report it
    // once.
    m_carregando = true;
    delete item;
    m_carregando = false;
    if (tinha)
        setCurrentItem(acima ? acima : topLevelItem(0));
    Escolhido();
}

bool ArvoreCadastro::Carrega()
{
    const QVariant manter = m_escolhido;
    const QVariantList valores = m_def.parametros ? m_def.parametros(m_form) : QVariantList();
    // The query runs before anything is cleared, so a failure leaves the present nodes and choice
    // as they were.
    const auto r = m_form.Banco().ConsultaRecordset(m_def.sql, valores);
    if (!r.Ok())
        return false;
    m_carregando = true;
    clear();
    m_itens.clear();
    m_linhas.clear();
    RecordsetPtr rs = r.Valor();
    QTreeWidgetItem* raiz = nullptr;
    if (!m_def.raiz.isEmpty()) {
        const QVariantMap linha{{m_chave, m_def.chaveRaiz}, {m_texto, m_def.raiz}};
        raiz = new QTreeWidgetItem(QStringList{m_def.raiz});
        raiz->setData(0, kPapelChave, m_def.chaveRaiz);
        raiz->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (m_def.move == cadastro::MoveArvore::Arrasta
                                                                        ? Qt::ItemIsDropEnabled
                                                                        : Qt::NoItemFlags));
        // With its key in the tables, the root is found by rows that name it as their parent, and
        // a row with the same key is skipped below.
        m_itens.insert(TextoChave(m_def.chaveRaiz), raiz);
        m_linhas.insert(TextoChave(m_def.chaveRaiz), linha);
        if (m_def.preenche)
            m_def.preenche(m_form, *raiz, linha);
    }
    std::vector<std::pair<QString, QString>> ordem; // key, parent, in the query's order
    ordem.reserve(static_cast<size_t>(std::max(0, rs->RecordCount())));
    QStringList nomes; // the columns' names in lower case, once for every row
    for (int i = 0; i < rs->FieldCount(); ++i)
        nomes << rs->Field(i).Name.toLower();
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QVariantMap linha;
        for (int i = 0; i < nomes.size(); ++i)
            linha.insert(nomes[i], rs->Value(i));
        const QString chave = TextoChave(linha.value(m_chave));
        if (chave.isEmpty() || m_linhas.contains(chave))
            continue; // a key read twice, or the root's own
        QTreeWidgetItem* item = NovoItem(linha);
        m_itens.insert(chave, item);
        m_linhas.insert(chave, linha);
        ordem.emplace_back(chave, TextoChave(linha.value(m_pai)));
    }
    // A node goes under its parent wherever the parent stands in the rows; a parent that is
    // missing, or a run of rows that names each other, leaves the node at the top. The branches
    // are built apart and the top nodes given to the tree last, so the view hears of them once.
    QList<QTreeWidgetItem*> topo;
    for (const auto& [chave, pai] : ordem) {
        QTreeWidgetItem* item = m_itens.value(chave);
        if (!item)
            continue; // left out with its orphan parent
        QTreeWidgetItem* acima = pai.isEmpty() ? raiz : pai == chave ? nullptr : m_itens.value(pai);
        // Climbs from the intended parent to see whether the node is already above it. With A
        // under B and B under A, A is hung under B first; then B finds itself above A and loses
        // its parent, which breaks the ring.
        for (QTreeWidgetItem* p = acima; p; p = p->parent())
            if (p == item) {
                acima = nullptr;
                break;
            }
        if (acima) {
            acima->addChild(item);
        } else if (pai.isEmpty() || m_def.orfaoNoTopo) {
            if (raiz)
                raiz->addChild(item);
            else
                topo << item;
        } else {
            // With orfaoNoTopo off, an orphan goes together with its branch. Later entries of
            // ordem that were in that branch are then no longer in m_itens, and rows that name one
            // of them as parent become orphans in turn.
            Esquece(item); // with the children already under it
            delete item;
            continue;
        }
        if (m_def.preenche)
            m_def.preenche(m_form, *item, m_linhas.value(chave));
    }
    if (raiz)
        addTopLevelItem(raiz);
    addTopLevelItems(topo);
    // Expansion waits until the nodes are in the tree, because an item without a view cannot be
    // expanded.
    if (m_def.expandida)
        expandAll();
    else if (raiz)
        raiz->setExpanded(true); // the groups under it shown, theirs closed
    if (!Escolhe(manter) && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
    m_carregando = false;
    // Forced even when the key is the same, because the rows behind it may have changed and the
    // details must be given their master again.
    Escolhido(true);
    return true;
}

void ArvoreCadastro::Limpa()
{
    m_carregando = true;
    clear();
    m_itens.clear();
    m_linhas.clear();
    m_recortado = QVariant();
    m_carregando = false;
    Escolhido(true);
}

QVariant ArvoreCadastro::Chave() const
{
    QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kPapelChave) : QVariant();
}

QVariantMap ArvoreCadastro::Linha() const
{
    return LinhaDe(Chave());
}

QVariantMap ArvoreCadastro::LinhaDe(const QVariant& chave) const
{
    return m_linhas.value(TextoChave(chave));
}

QTreeWidgetItem* ArvoreCadastro::ItemDe(const QVariant& chave) const
{
    return m_itens.value(TextoChave(chave));
}

bool ArvoreCadastro::Escolhe(const QVariant& chave)
{
    QTreeWidgetItem* item = ItemDe(chave);
    if (!item)
        return false;
    setCurrentItem(item);
    return true;
}

bool ArvoreCadastro::Descendente(const QVariant& no, const QVariant& chave) const
{
    const QTreeWidgetItem* alvo = ItemDe(chave);
    for (const QTreeWidgetItem* p = ItemDe(no); p && alvo; p = p->parent())
        if (p == alvo)
            return true;
    return false;
}

void ArvoreCadastro::Recorta()
{
    // Only the key is kept: a reload deletes the items, so a pointer would not outlive it.
    if (m_def.move != cadastro::MoveArvore::Nenhum)
        m_recortado = Chave();
}

bool ArvoreCadastro::Cola()
{
    if (!ItemDe(m_recortado))
        return false;
    const QVariant recortado = m_recortado;
    if (!Move(recortado, Chave()))
        return false;
    // The cut key is dropped only after an accepted move; after a refusal the user can choose
    // another parent and paste again.
    m_recortado = QVariant();
    return true;
}

bool ArvoreCadastro::Move(const QVariant& chave, const QVariant& novoPai)
{
    if (m_def.move == cadastro::MoveArvore::Nenhum || !ItemDe(chave))
        return false;
    const bool raiz = !ItemDe(novoPai);
    // With A over B over C, moving A under C is refused, because the climb from C reaches A.
    if (!raiz && Descendente(novoPai, chave)) {
        Avisa(m_def.abaixoDeSi);
        return false;
    }
    const QVariant pai = raiz ? QVariant() : ItemDe(novoPai)->data(0, kPapelChave);
    if (m_def.grava)
        if (const QString recusa = m_def.grava(m_form, chave, pai); !recusa.isEmpty()) {
            Avisa(recusa);
            return false;
        }
    // Set before the reload so that Carrega, which keeps the node named by m_escolhido, ends on
    // the moved node.
    m_escolhido = chave;
    Carrega();
    return true;
}

void ArvoreCadastro::Escolhido(bool sempre)
{
    if (m_carregando)
        return;
    const QVariant chave = Chave();
    // Validity is compared too, as no node and a node with a null key both read as empty text.
    if (!sempre && TextoChave(chave) == TextoChave(m_escolhido) && chave.isValid() == m_escolhido.isValid())
        return;
    m_escolhido = chave;
    for (const QString& d : m_def.detalhes)
        m_form.DefineMestre(d, chave.isValid() ? QVariantList{chave} : QVariantList{});
    Q_EMIT NoMudou(chave);
}

void ArvoreCadastro::Avisa(const QString& texto) const
{
    m_form.Informa(texto);
}

void ArvoreCadastro::keyPressEvent(QKeyEvent* evento)
{
    if (m_def.move != cadastro::MoveArvore::Nenhum && evento->modifiers() == Qt::ControlModifier) {
        if (evento->key() == Qt::Key_X) {
            Recorta();
            return;
        }
        if (evento->key() == Qt::Key_V) {
            Cola();
            return;
        }
    }
    QTreeWidget::keyPressEvent(evento);
}

void ArvoreCadastro::dropEvent(QDropEvent* evento)
{
    // The move goes through the tables' routine and the tree is read again; the widget's own move
    // of the item is never made.
    QTreeWidgetItem* arrastado = currentItem();
    QTreeWidgetItem* alvo = itemAt(evento->position().toPoint());
    // The ignore action tells the side that started the drag that nothing was moved, so the view
    // does not remove the dragged row. The target is the item under the pointer; a drop on empty
    // space passes an invalid parent.
    evento->setDropAction(Qt::IgnoreAction);
    evento->accept();
    if (arrastado && arrastado != alvo)
        Move(arrastado->data(0, kPapelChave), alvo ? alvo->data(0, kPapelChave) : QVariant());
}
