#pragma once
#include <QString>
#include <QVector>

// A report template: the readable text of Relatorios/<nome>.rel (docs/relatorios.md describes
// the format) parsed strictly into this model. Distances are millimetres.
namespace ModeloRelatorio {

// 1: the first format; 2 adds table sources with joins, a custom paper size, the template's
// printer, text options of objects (alignment, font, size, bold, italic) and the page number.
constexpr int kVersaoFormato = 2;

enum class TipoValor { Texto, Inteiro, Numero, Data, DataHora, Logico };
enum class TipoSecao {
    CabecalhoRelatorio,
    CabecalhoPagina,
    CabecalhoGrupo,
    Detalhe,
    RodapeGrupo,
    RodapePagina,
    RodapeRelatorio
};
enum class TipoObjeto { Texto, Campo, Soma, Contagem, Imagem, CodigoBarras, Grafico, Subrelatorio, NumeroPagina };
enum class Alinhamento { Padrao, Esquerda, Direita, Centro };
enum class Natureza { Banco, Formula, ExpressaoSql };

struct Parametro {
    int Posicao = 0; // 1-based, as callers pass them
    QString Nome;
    TipoValor Tipo = TipoValor::Texto;
};

struct Fonte {
    QString Nome; // "principal" is the report's rows
    QString Sql;  // its ? take the report's parameters in order
};

// A named field callers can list: a column of the source, a selection formula, or an SQL
// expression usable as {%nome} in selection formulas.
struct Campo {
    QString Nome;
    Natureza Tipo = Natureza::Banco;
    TipoValor Valor = TipoValor::Texto;
    QString Texto; // the column, the formula or the SQL text
};

struct Ordem {
    QString Campo;
    bool Decrescente = false;
};

struct Grupo {
    int Numero = 0;
    QString Campo;
};

struct Objeto {
    TipoObjeto Tipo = TipoObjeto::Texto;
    double X = 0, Y = 0, Largura = 0, Altura = 0;
    QString Valor;          // text, field, picture file, subreport name
    QString Formato;        // number/date format
    QString Simbologia;     // barcode kind
    QString CampoValor;     // chart: the summed field
    QString CampoValor2;    // chart: a second summed field, its bars beside the first's
    int Grupo = 0;          // sums and counts: the group they reset on (0 = whole report)
    bool Vinculado = false; // subreport linked by {?filtroprincipal}
    // Text options (format 2): numbers and totals are right-aligned unless told.
    ModeloRelatorio::Alinhamento Alinhamento = ModeloRelatorio::Alinhamento::Padrao;
    QString Fonte;      // empty: Arial
    double Tamanho = 0; // points; 0: 9
    bool Negrito = false;
    bool Italico = false;
};

struct Secao {
    QString Nome;
    TipoSecao Tipo = TipoSecao::Detalhe;
    int Numero = 0; // its order in the template, 1-based
    int Grupo = 0;  // group header/footer
    double Altura = 0;
    QString Suprime; // selection-formula condition that hides the section
    QVector<Objeto> Objetos;
};

// The principal source given as a table and its joins (format 2): the engine selects the
// fields the template names.
struct Juncao {
    bool Interna = false; // inner join; else left join
    QString Tabela;
    QString CampoA, CampoB; // Tabela.Campo = Tabela.Campo
};

struct Pagina {
    QString Papel = QStringLiteral("A4");     // or "Personalizado" with its size
    double LarguraPapel = 0, AlturaPapel = 0; // millimetres, custom paper only
    QString Impressora;                       // the printer the template keeps (format 2); empty: the program's
    bool Paisagem = false;
    double Margens[4] = {10, 10, 10, 10}; // left, top, right, bottom
    int Colunas = 1;
    double EspacoColunas = 0;
};

struct Modelo {
    int Versao = 0;
    QString Titulo;
    ModeloRelatorio::Pagina Pagina;
    QVector<Parametro> Parametros;
    QVector<Fonte> Fontes;
    QString Tabela; // principal source as a table (format 2) in place of "fonte principal"
    QVector<Juncao> Juncoes;
    QString Formula;
    QVector<Campo> Campos;
    QVector<Ordem> Ordens;
    QVector<Grupo> Grupos;
    QVector<Secao> Secoes;

    const Fonte* FontePorNome(const QString& nome) const;
    const Campo* CampoPorNome(const QString& nome) const;
};

struct Resultado {
    bool Ok = false;
    ModeloRelatorio::Modelo Modelo;
    QString Erro; // "Modelo de relatório <arquivo>, linha N: ..."
    int Linha = 0;
};

Resultado Le(const QString& texto, const QString& arquivo);

// The template file of a report name: the installation's own <pasta>/Relatorios/<nome>.rel
// (folder and file found without regard to case) when present, else the copy shipped with the
// program; empty when neither exists or the name is not a plain file name.
QString Arquivo(const QString& pastaPrograma, const QString& nome);

} // namespace ModeloRelatorio
