#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

class ContextoSistema;

class ColecaoColunas;

// One column of a result shown in a grid: lookups and search dialogs, user queries (their result
// columns and variables), the query grid's layout, charts and exports. A descriptor bound to its
// collection (DefineCampos) refuses a name or caption that another member already has.
class ClsColuna {
public:
    ClsColuna() = default;
    // A column as a form's tables declare it (a lookup's list, a detail grid): name, caption,
    // width in twips (0 keeps the control's own) and whether it shows.
    ClsColuna(QString nome, QString rotulo, float largura = 0, bool visivel = true)
        : Largura(largura), Visivel(visivel), m_nome(std::move(nome)), m_rotulo(std::move(rotulo))
    {}

    qint32 Alinhamento = 0; // 0 left, 1 right, 2 centre
    float Largura = 0;      // twips
    bool Visivel = true;
    qint32 Tipo = 0;  // 0 number, 1 text, 2 date, 3 money (two decimals; user queries only)
    qint16 Ordem = 0; // display position the query grid applies when not 0
    QString Valor;    // current filter value, filled by the user-query engine; never stored
    bool CampoGrafico = false;
    qint32 TipoFooter = 0;
    QString ColumnName;
    QString TableName;
    // Recorded by the formatted grid export for its chart: sheet column letters, header row and
    // last data row (1-based sheet rows).
    QString ExcelColuna;
    qint32 ExcelLinhaInicio = 0;
    qint32 ExcelLinhaFim = 0;
    // In a grid that is typed into: the display format of a number or date ("#,##0.00"), a cell
    // that cannot be changed, a cell shown as a check box, and a cell chosen from a list (the
    // query's first column is the stored code, its second the text shown).
    QString Formato;
    bool SomenteLeitura = false;
    bool Marca = false;
    QString Lookup;

    // The same, chained where a form's tables declare the column:
    // ClsColuna("Custo", "Custo", 1300).ComFormato("#,##0.00").SoLeitura()
    ClsColuna& ComFormato(QString formato)
    {
        Formato = std::move(formato);
        return *this;
    }
    ClsColuna& SoLeitura()
    {
        SomenteLeitura = true;
        return *this;
    }
    ClsColuna& ComoMarca()
    {
        Marca = true;
        return *this;
    }
    ClsColuna& ComLookup(QString sql)
    {
        Lookup = std::move(sql);
        return *this;
    }

    void DefineCampos(ColecaoColunas* colecao) { m_colecao = colecao; }

    QString Nome() const { return m_nome; }
    QString Rotulo() const { return m_rotulo; }
    bool CampoPesquisa() const { return m_campoPesquisa; }
    // False, after "Já existe um campo com esse nome" (error box), when a bound collection already
    // has another member of that name (upper-case comparison); the old name stays.
    bool DefineNome(const QString& nome);
    // The same on captions, with "Já existe um campo com esse rótulo".
    bool DefineRotulo(const QString& rotulo);
    void DefineCampoPesquisa(bool valor) { m_campoPesquisa = valor; }

private:
    QString m_nome;
    QString m_rotulo;
    bool m_campoPesquisa = false;
    ColecaoColunas* m_colecao = nullptr;
};

// An ordered collection of descriptors that owns them; members are found by position or by name
// (without regard to case). Adiciona binds the new member to the collection.
class ColecaoColunas {
public:
    // The context shows the refusals of a duplicate name or caption.
    explicit ColecaoColunas(const ContextoSistema& ctx) : m_ctx(&ctx) {}
    const ContextoSistema& Contexto() const { return *m_ctx; }

    // Appends a descriptor bound to this collection (nome and rótulo set without the checks, as
    // when the members are first loaded).
    ClsColuna& Adiciona(const QString& nome, const QString& rotulo = QString());
    // Appends a descriptor that is not bound (the lookup control's columns).
    ClsColuna& AdicionaSemVinculo(const QString& nome, const QString& rotulo = QString());
    int Conta() const { return static_cast<int>(m_itens.size()); }
    ClsColuna& Item(int indice) { return *m_itens.at(static_cast<size_t>(indice)); }
    const ClsColuna& Item(int indice) const { return *m_itens.at(static_cast<size_t>(indice)); }
    // Null when no member has that name.
    ClsColuna* Procura(const QString& nome);
    const ClsColuna* Procura(const QString& nome) const;
    void Remove(int indice);
    void Limpa() { m_itens.clear(); }

    // Whether a member other than `exceto` has this name or caption (upper-case comparison).
    bool ExisteNome(const QString& nome, const ClsColuna* exceto) const;
    bool ExisteRotulo(const QString& rotulo, const ClsColuna* exceto) const;

private:
    ClsColuna& Novo(const QString& nome, const QString& rotulo, bool vincula);
    const ContextoSistema* m_ctx;
    std::vector<std::unique_ptr<ClsColuna>> m_itens;
};
