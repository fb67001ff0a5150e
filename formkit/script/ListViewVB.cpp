#include "formkit/script/ListViewVB.h"

#include "core/base/Twips.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "formkit/script/FonteBlocoVB.h"

#include <QHeaderView>
#include <QPointer>
#include <QTreeWidget>

namespace {

// The old control's error numbers.
constexpr long kIndiceForaDosLimites = 35600;
constexpr long kElementoNaoEncontrado = 35601;
constexpr long kChaveNaoUnica = 35602;
constexpr long kValorInvalido = 380;

constexpr int kPapelChaveLista = Qt::UserRole + 40;
constexpr int kPapelIdLista = Qt::UserRole + 41;
constexpr int kPapelTagLista = Qt::UserRole + 42;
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

ErroVB SemMembro(const QString& nome)
{
    return ErroVB(ErroVB::MembroInexistente,
                  ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
}

const ValorVB* Argumento(InterpretadorVB& vb, std::vector<ValorVB>& args, size_t i, ValorVB& guarda)
{
    if (i >= args.size())
        return nullptr;
    guarda = vb.Simples(args[i]);
    return guarda.EhOmitido() ? nullptr : &guarda;
}

bool TemUm(const QString& nome, std::initializer_list<const char*> membros)
{
    for (const char* m : membros)
        if (Igual(nome, m))
            return true;
    return false;
}

// The list, alive.
FonteListaVB& Viva(const std::shared_ptr<FonteListaVB>& f)
{
    if (!f->Controle())
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    return *f;
}

int PorChave(const FonteListaVB& f, const QString& chave)
{
    for (int i = 0; i < f.Linhas(); ++i)
        if (f.Chave(i).compare(chave, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A row by 1-based position (a number) or by key (a text).
int Item(const FonteListaVB& f, const ValorVB& indice)
{
    if (indice.EhTexto()) {
        const int i = PorChave(f, indice.ParaTexto());
        if (i >= 0)
            return i;
        throw Erro(kElementoNaoEncontrado);
    }
    const qint64 i = indice.ParaLong();
    if (i < 1 || i > f.Linhas())
        throw Erro(kIndiceForaDosLimites);
    return static_cast<int>(i - 1);
}

// One row. It holds the row's identity besides its place: a row removed by the host or by another
// script is "not defined", never another row that took its place.
class ItemListaVB : public ObjetoVB {
public:
    ItemListaVB(std::shared_ptr<FonteListaVB> fonte, int linha)
        : m_fonte(std::move(fonte)), m_linha(linha), m_id(m_fonte->Id(linha))
    {}
    QString NomeTipo() const override { return QStringLiteral("ListItem"); }
    const void* Identidade() const override
    {
        // A row gone is no other row.
        const int l = Onde();
        return l >= 0 ? m_fonte->Identidade(l) : this;
    }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        const int l = Vivo();
        FonteListaVB& f = *m_fonte;
        if (nome.isEmpty() || Igual(nome, "text"))
            return ValorVB::Texto(f.Texto(l, 0));
        if (Igual(nome, "key"))
            return ValorVB::Texto(f.Chave(l));
        if (Igual(nome, "index"))
            return ValorVB::Longo(l + 1);
        if (Igual(nome, "subitems")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Texto(f.Texto(l, SubItem(vb, args[0])));
        }
        if (Igual(nome, "selected"))
            return ValorVB::Logico(f.Selecionada(l));
        if (Igual(nome, "checked"))
            return ValorVB::Logico(f.Marcada(l));
        if (Igual(nome, "tag")) {
            const QVariant t = f.Tag(l);
            return ValorVB::DeQVariant(t.isValid() ? t : QVariant(QString()));
        }
        if (Igual(nome, "ensurevisible")) {
            f.Mostra(l);
            return ValorVB::Logico(true);
        }
        throw SemMembro(nome);
    }

    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor0) override
    {
        const int l = Vivo();
        FonteListaVB& f = *m_fonte;
        const ValorVB valor = vb.Simples(valor0);
        if (Igual(nome, "subitems") && args.size() == 1) {
            f.DefineTexto(l, SubItem(vb, args[0]), valor.TextoOuVazio());
            return;
        }
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        if (nome.isEmpty() || Igual(nome, "text")) {
            f.DefineTexto(l, 0, valor.TextoOuVazio());
        } else if (Igual(nome, "key")) {
            const QString chave = valor.TextoOuVazio();
            const int outra = chave.isEmpty() ? -1 : PorChave(f, chave);
            if (outra >= 0 && outra != l)
                throw Erro(kChaveNaoUnica);
            f.DefineChave(l, chave);
        } else if (Igual(nome, "selected")) {
            f.Seleciona(l, valor.ParaBool());
        } else if (Igual(nome, "checked")) {
            f.Marca(l, valor.ParaBool());
        } else if (Igual(nome, "tag")) {
            f.DefineTag(l, valor.ParaQVariant());
        } else {
            throw SemMembro(nome);
        }
    }

    // The row, alive, when it is one of that list's rows; -1 otherwise.
    int LinhaDe(const FonteListaVB& f) const
    {
        return m_fonte->Controle() && m_fonte->Controle() == f.Controle() ? Vivo() : -1;
    }

    bool TemMembro(const QString& nome) const override
    {
        return TemUm(nome, {"text", "key", "index", "subitems", "selected", "checked", "tag", "ensurevisible"});
    }

private:
    // Where the row is now: where it was, unless rows were put in or taken out before it.
    int Onde() const
    {
        const FonteListaVB& f = *m_fonte;
        if (!f.Controle())
            return -1;
        if (m_linha < f.Linhas() && f.Id(m_linha) == m_id)
            return m_linha;
        for (int i = 0; i < f.Linhas(); ++i)
            if (f.Id(i) == m_id)
                return m_linha = i;
        return -1;
    }
    int Vivo() const
    {
        const int l = Onde();
        if (l < 0)
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        return l;
    }
    // SubItems(n): n from 1 to the last column.
    int SubItem(InterpretadorVB& vb, const ValorVB& indice) const
    {
        const qint64 n = vb.Simples(indice).ParaLong();
        if (n < 1 || n >= m_fonte->Colunas())
            throw Erro(kValorInvalido);
        return static_cast<int>(n);
    }

    std::shared_ptr<FonteListaVB> m_fonte;
    mutable int m_linha;
    qint64 m_id;
};

class ItensListaVB : public ObjetoVB {
public:
    explicit ItensListaVB(std::shared_ptr<FonteListaVB> fonte) : m_fonte(std::move(fonte)) {}
    QString NomeTipo() const override { return QStringLiteral("ListItems"); }
    const void* Identidade() const override { return this; }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        FonteListaVB& f = Viva(m_fonte);
        if (Igual(nome, "count"))
            return ValorVB::Longo(f.Linhas());
        if (Igual(nome, "clear")) {
            f.Limpa();
            return ValorVB();
        }
        if (Igual(nome, "add"))
            return Adiciona(vb, args);
        if (nome.isEmpty() || Igual(nome, "item")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Objeto(std::make_shared<ItemListaVB>(m_fonte, Item(f, vb.Simples(args[0]))));
        }
        if (Igual(nome, "remove")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            f.Remove(Item(f, vb.Simples(args[0])));
            return ValorVB();
        }
        throw SemMembro(nome);
    }

    bool TemMembro(const QString& nome) const override { return TemUm(nome, {"count", "clear", "add", "item", "remove"}); }

    std::vector<ValorVB> Elementos(InterpretadorVB&) override
    {
        const FonteListaVB& f = Viva(m_fonte);
        std::vector<ValorVB> r;
        r.reserve(static_cast<size_t>(f.Linhas()));
        for (int i = 0; i < f.Linhas(); ++i)
            r.push_back(ValorVB::Objeto(std::make_shared<ItemListaVB>(m_fonte, i)));
        return r;
    }

private:
    // Add([index], [key], [text], [icon], [smallIcon])
    ValorVB Adiciona(InterpretadorVB& vb, std::vector<ValorVB>& args)
    {
        FonteListaVB& f = *m_fonte;
        if (args.size() > 5)
            throw ErroVB(ErroVB::NumeroArgumentos);
        ValorVB g0, g1, g2;
        const ValorVB* indice = Argumento(vb, args, 0, g0);
        const ValorVB* chave = Argumento(vb, args, 1, g1);
        const ValorVB* texto = Argumento(vb, args, 2, g2);
        int posicao = f.Linhas();
        if (indice) {
            const qint64 i = indice->ParaLong();
            if (i < 1 || i > f.Linhas() + 1)
                throw Erro(kIndiceForaDosLimites);
            posicao = static_cast<int>(i - 1);
        }
        const QString k = chave ? chave->TextoOuVazio() : QString();
        if (!k.isEmpty() && PorChave(f, k) >= 0)
            throw Erro(kChaveNaoUnica);
        f.Insere(posicao, k, texto ? texto->TextoOuVazio() : QString());
        return ValorVB::Objeto(std::make_shared<ItemListaVB>(m_fonte, posicao));
    }

    std::shared_ptr<FonteListaVB> m_fonte;
};

// One column header: Text, Width (twips), Index, Key.
class ColunaListaVB : public ObjetoVB {
public:
    ColunaListaVB(std::shared_ptr<FonteListaVB> fonte, int coluna) : m_fonte(std::move(fonte)), m_coluna(coluna) {}
    QString NomeTipo() const override { return QStringLiteral("ColumnHeader"); }

    ValorVB Chama(InterpretadorVB&, const QString& nome, std::vector<ValorVB>&) override
    {
        const FonteListaVB& f = Coluna();
        if (nome.isEmpty() || Igual(nome, "text"))
            return ValorVB::Texto(f.TextoColuna(m_coluna));
        if (Igual(nome, "width"))
            return ValorVB::Longo(f.LarguraColuna(m_coluna) * kTwipsPorPixel);
        if (Igual(nome, "index"))
            return ValorVB::Longo(m_coluna + 1);
        if (Igual(nome, "key"))
            return ValorVB::Texto(f.ChaveColuna(m_coluna));
        throw SemMembro(nome);
    }

    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override
    {
        FonteListaVB& f = Coluna();
        if (!args.empty())
            throw ErroVB(ErroVB::NumeroArgumentos);
        const ValorVB v = vb.Simples(valor);
        if (nome.isEmpty() || Igual(nome, "text"))
            f.DefineTextoColuna(m_coluna, v.TextoOuVazio());
        else if (Igual(nome, "width"))
            f.DefineLarguraColuna(m_coluna, PixelsDeTwips(v.ParaDouble()));
        else
            throw SemMembro(nome);
    }

private:
    FonteListaVB& Coluna() const
    {
        FonteListaVB& f = Viva(m_fonte);
        if (m_coluna >= f.Colunas())
            throw ErroVB(ErroVB::ObjetoNaoDefinido);
        return f;
    }

    std::shared_ptr<FonteListaVB> m_fonte;
    int m_coluna;
};

class ColunasListaVB : public ObjetoVB {
public:
    explicit ColunasListaVB(std::shared_ptr<FonteListaVB> fonte) : m_fonte(std::move(fonte)) {}
    QString NomeTipo() const override { return QStringLiteral("ColumnHeaders"); }

    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override
    {
        FonteListaVB& f = Viva(m_fonte);
        if (Igual(nome, "count"))
            return ValorVB::Longo(f.Colunas());
        if (Igual(nome, "clear")) {
            f.LimpaColunas();
            return ValorVB();
        }
        if (Igual(nome, "add"))
            return Adiciona(vb, args);
        if (nome.isEmpty() || Igual(nome, "item")) {
            if (args.size() != 1)
                throw ErroVB(ErroVB::NumeroArgumentos);
            return ValorVB::Objeto(std::make_shared<ColunaListaVB>(m_fonte, Coluna(f, vb.Simples(args[0]))));
        }
        throw SemMembro(nome);
    }

    bool TemMembro(const QString& nome) const override { return TemUm(nome, {"count", "clear", "add", "item"}); }

    std::vector<ValorVB> Elementos(InterpretadorVB&) override
    {
        const FonteListaVB& f = Viva(m_fonte);
        std::vector<ValorVB> r;
        for (int c = 0; c < f.Colunas(); ++c)
            r.push_back(ValorVB::Objeto(std::make_shared<ColunaListaVB>(m_fonte, c)));
        return r;
    }

private:
    static int Coluna(const FonteListaVB& f, const ValorVB& indice)
    {
        const int n = f.Colunas();
        if (indice.EhTexto()) {
            for (int c = 0; c < n; ++c)
                if (f.ChaveColuna(c).compare(indice.ParaTexto(), Qt::CaseInsensitive) == 0)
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
    ValorVB Adiciona(InterpretadorVB& vb, std::vector<ValorVB>& args)
    {
        FonteListaVB& f = *m_fonte;
        if (args.size() > 6)
            throw ErroVB(ErroVB::NumeroArgumentos);
        ValorVB g0, g1, g2, g3, g4;
        const ValorVB* indice = Argumento(vb, args, 0, g0);
        const ValorVB* chave = Argumento(vb, args, 1, g1);
        const ValorVB* texto = Argumento(vb, args, 2, g2);
        const ValorVB* largura = Argumento(vb, args, 3, g3);
        const ValorVB* alinhamento = Argumento(vb, args, 4, g4);
        const int n = f.Colunas();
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
                if (f.ChaveColuna(c).compare(k, Qt::CaseInsensitive) == 0)
                    throw Erro(kChaveNaoUnica);
        const int alinha = alinhamento ? static_cast<int>(alinhamento->ParaLong()) : 0;
        f.InsereColuna(posicao, texto ? texto->TextoOuVazio() : QString(), k,
                       alinha == 1       ? Qt::AlignRight | Qt::AlignVCenter
                           : alinha == 2 ? Qt::AlignCenter
                                         : Qt::AlignLeft | Qt::AlignVCenter,
                       PixelsDeTwips(largura ? largura->ParaDouble() : kLarguraPadraoTwips));
        return ValorVB::Objeto(std::make_shared<ColunaListaVB>(m_fonte, posicao));
    }

    std::shared_ptr<FonteListaVB> m_fonte;
};

// The rows of a QTreeWidget: its top-level items, the key, identity and tag in roles of column 0.
class FonteArvoreVB : public FonteListaVB {
public:
    explicit FonteArvoreVB(QTreeWidget* lista) : m_lista(lista) {}

    QObject* Controle() const override { return m_lista.data(); }

    int Colunas() const override
    {
        const QVariant v = m_lista->property(kPropColunas);
        if (v.isValid())
            return v.toInt();
        return m_lista->columnCount() == 1 && m_lista->headerItem()->text(0).isEmpty() ? 0 : m_lista->columnCount();
    }
    void InsereColuna(int posicao, const QString& texto, const QString& chave, Qt::Alignment alinhamento,
                      int largura) override
    {
        const int n = Colunas();
        DefineColunas(n + 1);
        QTreeWidgetItem* cab = m_lista->headerItem();
        for (int c = n; c > posicao; --c) {
            cab->setText(c, cab->text(c - 1));
            cab->setData(c, kPapelChaveLista, cab->data(c - 1, kPapelChaveLista));
            cab->setTextAlignment(c, Qt::Alignment(cab->textAlignment(c - 1)));
            m_lista->setColumnWidth(c, m_lista->columnWidth(c - 1));
        }
        cab->setText(posicao, texto);
        cab->setData(posicao, kPapelChaveLista, chave);
        cab->setTextAlignment(posicao, alinhamento);
        m_lista->setColumnWidth(posicao, largura);
    }
    void LimpaColunas() override
    {
        m_lista->headerItem()->setText(0, QString());
        m_lista->headerItem()->setData(0, kPapelChaveLista, QVariant());
        DefineColunas(0);
    }
    QString TextoColuna(int coluna) const override { return m_lista->headerItem()->text(coluna); }
    void DefineTextoColuna(int coluna, const QString& texto) override { m_lista->headerItem()->setText(coluna, texto); }
    QString ChaveColuna(int coluna) const override
    {
        return m_lista->headerItem()->data(coluna, kPapelChaveLista).toString();
    }
    int LarguraColuna(int coluna) const override { return m_lista->columnWidth(coluna); }
    void DefineLarguraColuna(int coluna, int largura) override { m_lista->setColumnWidth(coluna, largura); }

    int Linhas() const override { return m_lista->topLevelItemCount(); }
    qint64 Id(int linha) const override { return Linha(linha)->data(0, kPapelIdLista).toLongLong(); }
    const void* Identidade(int linha) const override { return Linha(linha); }
    void Insere(int posicao, const QString& chave, const QString& texto) override
    {
        const qint64 id = m_lista->property(kPropProximoId).toLongLong() + 1;
        m_lista->setProperty(kPropProximoId, id);
        auto* it = new QTreeWidgetItem;
        it->setData(0, kPapelIdLista, id);
        it->setData(0, kPapelChaveLista, chave);
        it->setText(0, texto);
        m_lista->insertTopLevelItem(posicao, it);
    }
    void Remove(int linha) override { delete Linha(linha); }
    void Limpa() override { m_lista->clear(); }
    QString Chave(int linha) const override { return ListViewVB::Chave(Linha(linha)); }
    void DefineChave(int linha, const QString& chave) override { Linha(linha)->setData(0, kPapelChaveLista, chave); }
    QString Texto(int linha, int coluna) const override { return Linha(linha)->text(coluna); }
    void DefineTexto(int linha, int coluna, const QString& texto) override { Linha(linha)->setText(coluna, texto); }
    bool Selecionada(int linha) const override { return Linha(linha)->isSelected(); }
    void Seleciona(int linha, bool sim) override { Linha(linha)->setSelected(sim); }
    bool Marcada(int linha) const override { return Linha(linha)->checkState(0) == Qt::Checked; }
    void Marca(int linha, bool sim) override
    {
        QTreeWidgetItem* it = Linha(linha);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, sim ? Qt::Checked : Qt::Unchecked);
    }
    QVariant Tag(int linha) const override { return Linha(linha)->data(0, kPapelTagLista); }
    void DefineTag(int linha, const QVariant& tag) override { Linha(linha)->setData(0, kPapelTagLista, tag); }
    void Mostra(int linha) override { m_lista->scrollToItem(Linha(linha)); }
    int Atual() const override
    {
        QTreeWidgetItem* it = m_lista->currentItem();
        if (!it || m_lista->indexOfTopLevelItem(it) < 0) {
            const QList<QTreeWidgetItem*> sel = m_lista->selectedItems();
            it = sel.isEmpty() ? nullptr : sel.first();
        }
        return it ? m_lista->indexOfTopLevelItem(it) : -1;
    }
    void DefineAtual(int linha) override
    {
        if (linha < 0) {
            m_lista->setCurrentItem(nullptr);
            m_lista->clearSelection();
        } else {
            m_lista->setCurrentItem(Linha(linha));
        }
    }

private:
    QTreeWidgetItem* Linha(int linha) const { return m_lista->topLevelItem(linha); }
    void DefineColunas(int n)
    {
        m_lista->setColumnCount(std::max(1, n));
        m_lista->setProperty(kPropColunas, n);
    }

    QPointer<QTreeWidget> m_lista;
};

} // namespace

ListViewVB::ListViewVB(std::shared_ptr<FonteListaVB> fonte) : m_fonte(std::move(fonte)), m_controle(m_fonte->Controle())
{}

ListViewVB::ListViewVB(QTreeWidget* lista) : ListViewVB(std::make_shared<FonteArvoreVB>(lista))
{}

void ListViewVB::Instala(InterpretadorVB& vb)
{
    vb.AdicionaAdaptador([](QObject* o) -> std::shared_ptr<ObjetoVB> {
        if (auto* t = qobject_cast<QTreeWidget*>(o))
            return std::make_shared<ListViewVB>(t);
        if (auto fonte = FonteBlocoVB::DaGrade(o))
            return std::make_shared<ListViewVB>(std::move(fonte));
        return nullptr;
    });
}

QString ListViewVB::Chave(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kPapelChaveLista).toString() : QString();
}

const void* ListViewVB::Identidade() const
{
    return m_fonte->Controle();
}

ValorVB ListViewVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    // Lv.ListItems(2) is the collection's default member with the argument.
    std::shared_ptr<ObjetoVB> colecao;
    if (Igual(nome, "listitems") || Igual(nome, "columnheaders")) {
        Viva(m_fonte);
        if (Igual(nome, "listitems"))
            colecao = std::make_shared<ItensListaVB>(m_fonte);
        else
            colecao = std::make_shared<ColunasListaVB>(m_fonte);
    }
    if (colecao)
        return args.empty() ? ValorVB::Objeto(colecao) : colecao->Chama(vb, QString(), args);
    if (args.empty() && Igual(nome, "selecteditem")) {
        const int l = Viva(m_fonte).Atual();
        return l >= 0 ? ValorVB::Objeto(std::make_shared<ItemListaVB>(m_fonte, l)) : ValorVB::Nada();
    }
    return m_controle.Chama(vb, nome, args);
}

void ListViewVB::Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor)
{
    // Set Lv.SelectedItem = Lv.ListItems(2)
    if (args.empty() && Igual(nome, "selecteditem")) {
        FonteListaVB& f = Viva(m_fonte);
        const ValorVB& v = valor; // the row object itself, not its default member
        if (v.EhNada()) {
            f.DefineAtual(-1);
            return;
        }
        auto* item = v.EhObjeto() ? dynamic_cast<const ItemListaVB*>(v.objeto()) : nullptr;
        const int linha = item ? item->LinhaDe(f) : -1;
        if (linha < 0)
            throw Erro(kValorInvalido);
        f.DefineAtual(linha);
        return;
    }
    m_controle.Atribui(vb, nome, args, valor);
}

bool ListViewVB::TemMembro(const QString& nome) const
{
    return Igual(nome, "listitems") || Igual(nome, "columnheaders") || Igual(nome, "selecteditem")
        || m_controle.TemMembro(nome);
}
