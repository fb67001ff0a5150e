#include "formkit/script/ListViewVB.h"

#include "core/base/Twips.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// The old control's error numbers.
constexpr long kIndiceForaDosLimites = 35600;
constexpr long kElementoNaoEncontrado = 35601;
constexpr long kChaveNaoUnica = 35602;
constexpr long kValorInvalido = 380;

constexpr int kPapelChave = Qt::UserRole + 40;
constexpr int kPapelId = Qt::UserRole + 41;
constexpr int kPapelTag = Qt::UserRole + 42;
// The header keeps how many columns the script defined: Qt keeps at least one.
constexpr char kPropColunas[] = "vkColunasLista";
constexpr char kPropProximoId[] = "vkProximoItemLista";
// A new column's width in the old control: 1440 twips.
constexpr int kLarguraPadraoTwips = 1440;

bool Igual(const QString& nome, const char* membro)
{
    return nome.compare(QLatin1String(membro), Qt::CaseInsensitive) == 0;
}

ErroVB Erro(long numero)
{
    switch (numero) {
    case kIndiceForaDosLimites: return ErroVB(numero, QStringLiteral("Índice fora dos limites"));
    case kElementoNaoEncontrado: return ErroVB(numero, QStringLiteral("Elemento não encontrado"));
    case kChaveNaoUnica: return ErroVB(numero, QStringLiteral("A chave não é única na coleção"));
    default: return ErroVB(numero, QStringLiteral("Valor de propriedade inválido"));
    }
}

const ValorVB* Argumento(InterpretadorVB& vb, std::vector<ValorVB>& args, size_t i, ValorVB& guarda)
{
    if (i >= args.size())
        return nullptr;
    guarda = vb.Simples(args[i]);
    return guarda.EhOmitido() ? nullptr : &guarda;
}

QTreeWidget* Viva(const QPointer<QTreeWidget>& lista)
{
    if (!lista)
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    return lista.data();
}

int Colunas(const QTreeWidget* t)
{
    const QVariant v = t->property(kPropColunas);
    if (v.isValid())
        return v.toInt();
    return t->columnCount() == 1 && t->headerItem()->text(0).isEmpty() ? 0 : t->columnCount();
}

void DefineColunas(QTreeWidget* t, int n)
{
    t->setColumnCount(std::max(1, n));
    t->setProperty(kPropColunas, n);
}

QTreeWidgetItem* PorChave(const QTreeWidget* t, const QString& chave)
{
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = t->topLevelItem(i);
        if (it->data(0, kPapelChave).toString().compare(chave, Qt::CaseInsensitive) == 0)
            return it;
    }
    return nullptr;
}

// A row by 1-based position (a number) or by key (a text).
QTreeWidgetItem* Item(const QTreeWidget* t, const ValorVB& indice)
{
    if (indice.EhTexto()) {
        if (QTreeWidgetItem* it = PorChave(t, indice.ParaTexto()))
            return it;
        throw Erro(kElementoNaoEncontrado);
    }
    const qint64 i = indice.ParaLong();
    if (i < 1 || i > t->topLevelItemCount())
        throw Erro(kIndiceForaDosLimites);
    return t->topLevelItem(static_cast<int>(i - 1));
}

// One row. It holds the row's number besides its address: a row removed by the host or by
// another script is "not defined", never a dangling pointer, even if a new row reuses the address.
class ItemListaVB : public ObjetoVB {
public:
    ItemListaVB(QTreeWidget* lista, QTreeWidgetItem* item)
        : m_lista(lista), m_item(item), m_id(item->data(0, kPapelId).toLongLong())
    {}
    QString NomeTipo() const override { return QStringLiteral("ListItem"); }
    const void* Identidade() const override { return m_item; }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        QTreeWidgetItem* it = Vivo();
        if (nome.isEmpty() || Igual(nome, "text"))
            return ValorVB::Texto(it->text(0));
        if (Igual(nome, "key"))
            return ValorVB::Texto(it->data(0, kPapelChave).toString());
        if (Igual(nome, "index"))
            return ValorVB::Longo(m_lista->indexOfTopLevelItem(it) + 1);
        if (Igual(nome, "subitems")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Texto(it->text(SubItem(vb, args[0])));
        }
        if (Igual(nome, "selected"))
            return ValorVB::Logico(it->isSelected());
        if (Igual(nome, "checked"))
            return ValorVB::Logico(it->checkState(0) == Qt::Checked);
        if (Igual(nome, "tag"))
            return ValorVB::DeQVariant(it->data(0, kPapelTag).isValid() ? it->data(0, kPapelTag) : QVariant(QString()));
        if (Igual(nome, "ensurevisible")) {
            m_lista->scrollToItem(it);
            return ValorVB::Logico(true);
        }
        throw ErroVB(ErroVB::MembroInexistente,
                     ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
    }

    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor0) override
    {
        QTreeWidgetItem* it = Vivo();
        const ValorVB valor = vb.Simples(valor0);
        if (Igual(nome, "subitems") && args.size() == 1) {
            it->setText(SubItem(vb, args[0]), valor.TextoOuVazio());
            return;
        }
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        if (nome.isEmpty() || Igual(nome, "text")) {
            it->setText(0, valor.TextoOuVazio());
        } else if (Igual(nome, "key")) {
            const QString chave = valor.TextoOuVazio();
            QTreeWidgetItem* outro = chave.isEmpty() ? nullptr : PorChave(m_lista, chave);
            if (outro && outro != it)
                throw Erro(kChaveNaoUnica);
            it->setData(0, kPapelChave, chave);
        } else if (Igual(nome, "selected")) {
            it->setSelected(valor.ParaBool());
        } else if (Igual(nome, "checked")) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, valor.ParaBool() ? Qt::Checked : Qt::Unchecked);
        } else if (Igual(nome, "tag")) {
            it->setData(0, kPapelTag, valor.ParaQVariant());
        } else {
            throw ErroVB(ErroVB::MembroInexistente,
                         ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome
                             + QLatin1Char('\''));
        }
    }

    // The row, alive, when it is one of that list's rows.
    QTreeWidgetItem* LinhaDe(const QTreeWidget* t) const { return m_lista == t ? Vivo() : nullptr; }

    bool TemMembro(const QString& nome) const override
    {
        for (const char* m : {"text", "key", "index", "subitems", "selected", "checked", "tag", "ensurevisible"})
            if (Igual(nome, m))
                return true;
        return false;
    }

private:
    QTreeWidgetItem* Vivo() const
    {
        QTreeWidget* t = Viva(m_lista);
        // indexOfTopLevelItem compares addresses only; the row is read once it is known to be there.
        if (t->indexOfTopLevelItem(m_item) < 0 || m_item->data(0, kPapelId).toLongLong() != m_id)
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        return m_item;
    }
    // SubItems(n): n from 1 to the last column.
    int SubItem(InterpretadorVB& vb, const ValorVB& indice) const
    {
        const qint64 n = vb.Simples(indice).ParaLong();
        if (n < 1 || n >= Colunas(m_lista))
            throw Erro(kValorInvalido);
        return static_cast<int>(n);
    }

    QPointer<QTreeWidget> m_lista;
    QTreeWidgetItem* m_item;
    qint64 m_id;
};

class ItensListaVB : public ObjetoVB {
public:
    explicit ItensListaVB(QTreeWidget* lista) : m_lista(lista) {}
    QString NomeTipo() const override { return QStringLiteral("ListItems"); }
    const void* Identidade() const override { return this; }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        QTreeWidget* t = Viva(m_lista);
        if (Igual(nome, "count"))
            return ValorVB::Longo(t->topLevelItemCount());
        if (Igual(nome, "clear")) {
            t->clear();
            return ValorVB();
        }
        if (Igual(nome, "add"))
            return Adiciona(vb, t, args);
        if (nome.isEmpty() || Igual(nome, "item")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Objeto(std::make_shared<ItemListaVB>(t, Item(t, vb.Simples(args[0]))));
        }
        if (Igual(nome, "remove")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            delete Item(t, vb.Simples(args[0]));
            return ValorVB();
        }
        throw ErroVB(ErroVB::MembroInexistente,
                     ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
    }

    bool TemMembro(const QString& nome) const override
    {
        for (const char* m : {"count", "clear", "add", "item", "remove"})
            if (Igual(nome, m))
                return true;
        return false;
    }

    std::vector<ValorVB> Elementos(InterpretadorVB&) override
    {
        QTreeWidget* t = Viva(m_lista);
        std::vector<ValorVB> r;
        r.reserve(static_cast<size_t>(t->topLevelItemCount()));
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            r.push_back(ValorVB::Objeto(std::make_shared<ItemListaVB>(t, t->topLevelItem(i))));
        return r;
    }

private:
    // Add([index], [key], [text], [icon], [smallIcon])
    static ValorVB Adiciona(InterpretadorVB& vb, QTreeWidget* t, std::vector<ValorVB>& args)
    {
        if (args.size() > 5)
            throw ErroVB(ErroVB::NumeroArgumentos);
        ValorVB g0, g1, g2;
        const ValorVB* indice = Argumento(vb, args, 0, g0);
        const ValorVB* chave = Argumento(vb, args, 1, g1);
        const ValorVB* texto = Argumento(vb, args, 2, g2);
        int posicao = t->topLevelItemCount();
        if (indice) {
            const qint64 i = indice->ParaLong();
            if (i < 1 || i > t->topLevelItemCount() + 1)
                throw Erro(kIndiceForaDosLimites);
            posicao = static_cast<int>(i - 1);
        }
        const QString k = chave ? chave->TextoOuVazio() : QString();
        if (!k.isEmpty() && PorChave(t, k))
            throw Erro(kChaveNaoUnica);
        const qint64 id = t->property(kPropProximoId).toLongLong() + 1;
        t->setProperty(kPropProximoId, id);
        auto* it = new QTreeWidgetItem;
        it->setData(0, kPapelId, id);
        it->setData(0, kPapelChave, k);
        it->setText(0, texto ? texto->TextoOuVazio() : QString());
        t->insertTopLevelItem(posicao, it);
        return ValorVB::Objeto(std::make_shared<ItemListaVB>(t, it));
    }

    QPointer<QTreeWidget> m_lista;
};

// One column header: Text, Width (twips), Index, Key.
class ColunaListaVB : public ObjetoVB {
public:
    ColunaListaVB(QTreeWidget* lista, int coluna) : m_lista(lista), m_coluna(coluna) {}
    QString NomeTipo() const override { return QStringLiteral("ColumnHeader"); }

    ValorVB Chama(InterpretadorVB&, const QString& nome, std::vector<ValorVB>&) override
    {
        QTreeWidget* t = Coluna();
        if (nome.isEmpty() || Igual(nome, "text"))
            return ValorVB::Texto(t->headerItem()->text(m_coluna));
        if (Igual(nome, "width"))
            return ValorVB::Longo(t->columnWidth(m_coluna) * kTwipsPorPixel);
        if (Igual(nome, "index"))
            return ValorVB::Longo(m_coluna + 1);
        if (Igual(nome, "key"))
            return ValorVB::Texto(t->headerItem()->data(m_coluna, kPapelChave).toString());
        throw ErroVB(ErroVB::MembroInexistente,
                     ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
    }

    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override
    {
        QTreeWidget* t = Coluna();
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB v = vb.Simples(valor);
        if (nome.isEmpty() || Igual(nome, "text"))
            t->headerItem()->setText(m_coluna, v.TextoOuVazio());
        else if (Igual(nome, "width"))
            t->setColumnWidth(m_coluna, PixelsDeTwips(v.ParaDouble()));
        else
            throw ErroVB(ErroVB::MembroInexistente,
                         ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome
                             + QLatin1Char('\''));
    }

private:
    QTreeWidget* Coluna() const
    {
        QTreeWidget* t = Viva(m_lista);
        if (m_coluna >= Colunas(t))
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        return t;
    }

    QPointer<QTreeWidget> m_lista;
    int m_coluna;
};

class ColunasListaVB : public ObjetoVB {
public:
    explicit ColunasListaVB(QTreeWidget* lista) : m_lista(lista) {}
    QString NomeTipo() const override { return QStringLiteral("ColumnHeaders"); }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        QTreeWidget* t = Viva(m_lista);
        if (Igual(nome, "count"))
            return ValorVB::Longo(Colunas(t));
        if (Igual(nome, "clear")) {
            t->headerItem()->setText(0, QString());
            t->headerItem()->setData(0, kPapelChave, QVariant());
            DefineColunas(t, 0);
            return ValorVB();
        }
        if (Igual(nome, "add"))
            return Adiciona(vb, t, args);
        if (nome.isEmpty() || Igual(nome, "item")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Objeto(std::make_shared<ColunaListaVB>(t, Coluna(t, vb.Simples(args[0]))));
        }
        throw ErroVB(ErroVB::MembroInexistente,
                     ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
    }

    bool TemMembro(const QString& nome) const override
    {
        for (const char* m : {"count", "clear", "add", "item"})
            if (Igual(nome, m))
                return true;
        return false;
    }

    std::vector<ValorVB> Elementos(InterpretadorVB&) override
    {
        QTreeWidget* t = Viva(m_lista);
        std::vector<ValorVB> r;
        for (int c = 0; c < Colunas(t); ++c)
            r.push_back(ValorVB::Objeto(std::make_shared<ColunaListaVB>(t, c)));
        return r;
    }

private:
    static int Coluna(const QTreeWidget* t, const ValorVB& indice)
    {
        const int n = Colunas(t);
        if (indice.EhTexto()) {
            for (int c = 0; c < n; ++c)
                if (t->headerItem()->data(c, kPapelChave).toString().compare(indice.ParaTexto(), Qt::CaseInsensitive)
                    == 0)
                    return c;
            throw Erro(kElementoNaoEncontrado);
        }
        const qint64 i = indice.ParaLong();
        if (i < 1 || i > n)
            throw Erro(kIndiceForaDosLimites);
        return static_cast<int>(i - 1);
    }

    // Add([index], [key], [text], [width], [alignment]); the new header goes at index, the ones
    // after it move right.
    static ValorVB Adiciona(InterpretadorVB& vb, QTreeWidget* t, std::vector<ValorVB>& args)
    {
        if (args.size() > 6)
            throw ErroVB(ErroVB::NumeroArgumentos);
        ValorVB g0, g1, g2, g3, g4;
        const ValorVB* indice = Argumento(vb, args, 0, g0);
        const ValorVB* chave = Argumento(vb, args, 1, g1);
        const ValorVB* texto = Argumento(vb, args, 2, g2);
        const ValorVB* largura = Argumento(vb, args, 3, g3);
        const ValorVB* alinhamento = Argumento(vb, args, 4, g4);
        const int n = Colunas(t);
        int posicao = n;
        if (indice) {
            const qint64 i = indice->ParaLong();
            if (i < 1 || i > n + 1)
                throw Erro(kIndiceForaDosLimites);
            posicao = static_cast<int>(i - 1);
        }
        const QString k = chave ? chave->TextoOuVazio() : QString();
        if (!k.isEmpty())
            for (int c = 0; c < n; ++c)
                if (t->headerItem()->data(c, kPapelChave).toString().compare(k, Qt::CaseInsensitive) == 0)
                    throw Erro(kChaveNaoUnica);
        DefineColunas(t, n + 1);
        QTreeWidgetItem* cab = t->headerItem();
        for (int c = n; c > posicao; --c) {
            cab->setText(c, cab->text(c - 1));
            cab->setData(c, kPapelChave, cab->data(c - 1, kPapelChave));
            cab->setTextAlignment(c, Qt::Alignment(cab->textAlignment(c - 1)));
            t->setColumnWidth(c, t->columnWidth(c - 1));
        }
        cab->setText(posicao, texto ? texto->TextoOuVazio() : QString());
        cab->setData(posicao, kPapelChave, k);
        const int alinha = alinhamento ? static_cast<int>(alinhamento->ParaLong()) : 0;
        cab->setTextAlignment(posicao,
                              alinha == 1       ? Qt::AlignRight | Qt::AlignVCenter
                                  : alinha == 2 ? Qt::AlignCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
        t->setColumnWidth(posicao, PixelsDeTwips(largura ? largura->ParaDouble() : kLarguraPadraoTwips));
        return ValorVB::Objeto(std::make_shared<ColunaListaVB>(t, posicao));
    }

    QPointer<QTreeWidget> m_lista;
};

} // namespace

ListViewVB::ListViewVB(QTreeWidget* lista) : m_lista(lista), m_controle(lista)
{}

void ListViewVB::Instala(InterpretadorVB& vb)
{
    vb.AdicionaAdaptador([](QObject* o) -> std::shared_ptr<ObjetoVB> {
        if (auto* t = qobject_cast<QTreeWidget*>(o))
            return std::make_shared<ListViewVB>(t);
        return nullptr;
    });
}

QString ListViewVB::Chave(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kPapelChave).toString() : QString();
}

const void* ListViewVB::Identidade() const
{
    return m_lista.data();
}

ValorVB ListViewVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    // Lv.ListItems(2) is the collection's default member with the argument.
    std::shared_ptr<ObjetoVB> colecao;
    if (Igual(nome, "listitems"))
        colecao = std::make_shared<ItensListaVB>(Viva(m_lista));
    else if (Igual(nome, "columnheaders"))
        colecao = std::make_shared<ColunasListaVB>(Viva(m_lista));
    if (colecao)
        return args.empty() ? ValorVB::Objeto(colecao) : colecao->Chama(vb, QString(), args);
    if (args.empty()) {
        if (Igual(nome, "selecteditem")) {
            QTreeWidget* t = Viva(m_lista);
            QTreeWidgetItem* it = t->currentItem();
            if (!it || t->indexOfTopLevelItem(it) < 0) {
                const QList<QTreeWidgetItem*> sel = t->selectedItems();
                it = sel.isEmpty() ? nullptr : sel.first();
            }
            return it ? ValorVB::Objeto(std::make_shared<ItemListaVB>(t, it)) : ValorVB::Nada();
        }
    }
    return m_controle.Chama(vb, nome, args);
}

void ListViewVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor)
{
    // Set Lv.SelectedItem = Lv.ListItems(2)
    if (args.empty() && Igual(nome, "selecteditem")) {
        QTreeWidget* t = Viva(m_lista);
        const ValorVB& v = valor; // the row object itself, not its default member
        if (v.EhNada()) {
            t->setCurrentItem(nullptr);
            t->clearSelection();
            return;
        }
        auto* item = v.EhObjeto() ? dynamic_cast<const ItemListaVB*>(v.objeto()) : nullptr;
        QTreeWidgetItem* linha = item ? item->LinhaDe(t) : nullptr;
        if (!linha)
            throw Erro(kValorInvalido);
        t->setCurrentItem(linha);
        return;
    }
    m_controle.Atribui(vb, nome, args, valor);
}

bool ListViewVB::TemMembro(const QString& nome) const
{
    return Igual(nome, "listitems") || Igual(nome, "columnheaders") || Igual(nome, "selecteditem")
        || m_controle.TemMembro(nome);
}
