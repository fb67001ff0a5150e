#pragma once
#include "formkit/cadastro/Linhas.h"
#include "formkit/script/ListViewVB.h"

#include <QPointer>

class BlocoLinhas;

// The rows of a lines block the scripts fill (Linhas::listaDosScripts), as an old list view's
// (ListViewVB): each row's key is the block's key ("Chave"); its identity, Tag and Checked are
// hidden columns (a row a script checked or unchecked shows its box in the first column); the
// script's columns are "Coluna1", "Coluna2", ... by their place among the
// rows' texts (SubItems(n) is "Coluna" n+1), their headings and keys as ColumnHeaders gives them.
// The block shows at least one column, as the old control kept a text for each row without any.
class FonteBlocoVB : public FonteListaVB {
public:
    explicit FonteBlocoVB(BlocoLinhas* bloco);

    // A lines block the scripts fill: whole rows chosen, nothing typed or deleted by keys, every
    // row shown (the scripts read them all).
    static cadastro::Linhas Definicao(const QString& nome);
    // The store of the block whose grid o is, when its rows are the scripts'; null otherwise.
    static std::shared_ptr<FonteListaVB> DaGrade(QObject* o);
    // What the host reads of a row: its key, and the text of a column (0: the first).
    static QString Chave(const BlocoLinhas& bloco, int linha);
    static QString Texto(const BlocoLinhas& bloco, int linha, int coluna);

    QObject* Controle() const override;
    int Colunas() const override;
    void InsereColuna(int posicao, const QString& texto, const QString& chave, Qt::Alignment alinhamento,
                      int largura) override;
    void LimpaColunas() override;
    QString TextoColuna(int coluna) const override;
    void DefineTextoColuna(int coluna, const QString& texto) override;
    QString ChaveColuna(int coluna) const override;
    int LarguraColuna(int coluna) const override;
    void DefineLarguraColuna(int coluna, int largura) override;

    int Linhas() const override;
    qint64 Id(int linha) const override;
    const void* Identidade(int linha) const override;
    void Insere(int posicao, const QString& chave, const QString& texto) override;
    void Remove(int linha) override;
    void Limpa() override;
    QString Chave(int linha) const override;
    void DefineChave(int linha, const QString& chave) override;
    QString Texto(int linha, int coluna) const override;
    void DefineTexto(int linha, int coluna, const QString& texto) override;
    bool Selecionada(int linha) const override;
    void Seleciona(int linha, bool sim) override;
    bool Marcada(int linha) const override;
    void Marca(int linha, bool sim) override;
    QVariant Tag(int linha) const override;
    void DefineTag(int linha, const QVariant& tag) override;
    void Mostra(int linha) override;
    int Atual() const override;
    void DefineAtual(int linha) override;

private:
    struct Cabecalho {
        QString texto;
        QString chave;
        Qt::Alignment alinhamento;
        int largura = 0;
    };
    std::vector<Cabecalho> Cabecalhos() const;
    void DefineCabecalhos(const std::vector<Cabecalho>& cabecalhos);
    QVariant Valor(int linha, const QString& alias) const;
    void DefineValor(int linha, const QString& alias, const QVariant& valor);

    QPointer<BlocoLinhas> m_bloco;
};
