#pragma once
#include "formkit/relatorios/MotorRelatorio.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

class ContextoSistema;
class ObjetoImpressora;
class QWidget;

// One of the launcher's collections as scripts reach it (RPT.Parametro.Add 5, .Count, .Item(1),
// .Remove(1)); positions are 1-based.
class ColecaoRelatorio : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void Add(const QVariant& valor) { Itens.append(valor); }
    Q_INVOKABLE int Count() const { return Itens.size(); }
    Q_INVOKABLE QVariant Item(int indice) const
    {
        return indice >= 1 && indice <= Itens.size() ? Itens.at(indice - 1) : QVariant();
    }
    Q_INVOKABLE void Remove(int indice)
    {
        if (indice >= 1 && indice <= Itens.size())
            Itens.removeAt(indice - 1);
    }
    void Clear() { Itens.clear(); }
    QVariantList Itens;
};

// Which printer a report prints on and on which paper.
struct EscolhaImpressao {
    QString Impressora; // empty: the program's current printer
    QPageSize Papel;
    bool Trocada = false; // the program's printer took the template's place
};
// The template keeps its own printer (when it names an installed one) unless `configArquivo` is
// false; then, when a printer is installed and the report is not one of the fixed names ("Rel1",
// "Rel2"), the program's current printer takes its place and a custom paper becomes A4.
EscolhaImpressao EscolheImpressao(const ModeloRelatorio::Modelo& modelo, const QString& nomeRelatorio,
                                  bool configArquivo, const QStringList& instaladas, const QString& atual);

// The one launcher of report templates: a caller names the template, gives a selection formula
// and, through the collections, parameters by position, groups to remove, sections to hide and
// sort fields; the report is previewed (FrmViewer), exported to PDF or printed. Failures are
// reported in boxes and the caller goes on.
class ClsRelatorio_Vinculado {
public:
    explicit ClsRelatorio_Vinculado(ContextoSistema& ctx);
    ~ClsRelatorio_Vinculado();
    ClsRelatorio_Vinculado(const ClsRelatorio_Vinculado&) = delete;
    ClsRelatorio_Vinculado& operator=(const ClsRelatorio_Vinculado&) = delete;

    // The export format of CarregaRelatorio that writes a PDF.
    static constexpr int FormatoPdf = 31;

    bool usarMesmaSelecaoNoSubRelatorio = false;
    ColecaoRelatorio Parametro;      // values by position
    ColecaoRelatorio RemoveGrupo;    // group numbers
    ColecaoRelatorio SupressSection; // section names or numbers
    ColecaoRelatorio Ordem;          // field names
    ColecaoRelatorio OrdemTipo;      // 0 ascending, 1 descending

    // Runs one report (the arguments in the callers' order). `SubRptFormula` is
    // "<subreport>;<text>": the text is appended to that subreport's formula and left in the
    // argument.
    void CarregaRelatorio(const QString& Relatorio, const QString& Formula, bool VisualizaRPT = true,
                          bool PromptImpressao = false, const QString& CaptionRelatorio = QString(), int NumCopia = 1,
                          bool RemovePar = true, const QString& SqlQuery = QString(), bool ExportaRPT = false,
                          int ExportaFormato = 0, const QString& ExportaArquivo = QString(), bool TamanhoPadrao = true,
                          bool FormModal = true, QString* SubRptFormula = nullptr, int Orientacao = 0,
                          bool ConfigImpressaoArquivo = true, const QString& EmailDestino = QString());
    void RemoveParametro();
    // The template's fields keyed by their names: database fields, formula fields, then
    // SQL-expression fields, with their type ("texto", "numero", ...). Empty when it fails.
    QVector<QPair<QString, QString>> CarregaCampos(const QString& Relatorio);

    // Printing by code on the program's printer for scripts (millimetres, Arial 10).
    void ConfiguraImpressora(double Altura, double Largura);
    void Imprime(double X, double Y, const QString& Texto);
    double ImprimeTexto(double XInicial, double XProximo, double XFim, double Y, const QString& Texto);

    // Where the printing members draw (the scripts' printer unless told otherwise).
    void DefineCanvas(std::function<ObjetoImpressora&()> canvas) { m_canvas = std::move(canvas); }
    // The outcome of the last run, for callers and tests.
    bool UltimaExecucaoOk() const { return m_ok; }
    bool UltimaSemDados() const { return m_semDados; }
    QString UltimaFormula() const { return m_ultimaFormula; }

    // What a modeless viewer does when it opens (tests keep it); by default it shows itself.
    std::function<void(QWidget* viewer)> AoAbrirVisualizador;

private:
    ObjetoImpressora& Canvas();
    void Falhou(const QString& relatorio, const MotorRelatorio::Falha& f, bool removePar);

    ContextoSistema& m_ctx;
    std::function<ObjetoImpressora&()> m_canvas;
    bool m_ok = false;
    bool m_semDados = false;
    QString m_ultimaFormula;
};

// The launcher as scripts reach it ("RPT", Funcoes.CrystalRelatorio): its collections and members
// by name, found without regard to case.
class ObjetoRelatorioScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool usarMesmaSelecaoNoSubRelatorio READ Mesma WRITE DefineMesma)
    Q_PROPERTY(QObject* Parametro READ ParametroObj)
    Q_PROPERTY(QObject* RemoveGrupo READ RemoveGrupoObj)
    Q_PROPERTY(QObject* SupressSection READ SupressSectionObj)
    Q_PROPERTY(QObject* Ordem READ OrdemObj)
    Q_PROPERTY(QObject* OrdemTipo READ OrdemTipoObj)
public:
    explicit ObjetoRelatorioScript(ClsRelatorio_Vinculado& r) : m_r(r) {}
    Q_INVOKABLE void CarregaRelatorio(const QString& Relatorio, const QString& Formula, bool VisualizaRPT = true,
                                      bool PromptImpressao = false, const QString& CaptionRelatorio = QString(),
                                      int NumCopia = 1, bool RemovePar = true, const QString& SqlQuery = QString(),
                                      bool ExportaRPT = false, int ExportaFormato = 0);
    Q_INVOKABLE void RemoveParametro() { m_r.RemoveParametro(); }
    Q_INVOKABLE void ConfiguraImpressora(double Altura, double Largura) { m_r.ConfiguraImpressora(Altura, Largura); }
    Q_INVOKABLE void Imprime(double X, double Y, const QString& Texto) { m_r.Imprime(X, Y, Texto); }
    Q_INVOKABLE double ImprimeTexto(double XInicial, double XProximo, double XFim, double Y, const QString& Texto)
    {
        return m_r.ImprimeTexto(XInicial, XProximo, XFim, Y, Texto);
    }

private:
    bool Mesma() const { return m_r.usarMesmaSelecaoNoSubRelatorio; }
    void DefineMesma(bool v) { m_r.usarMesmaSelecaoNoSubRelatorio = v; }
    QObject* ParametroObj() { return &m_r.Parametro; }
    QObject* RemoveGrupoObj() { return &m_r.RemoveGrupo; }
    QObject* SupressSectionObj() { return &m_r.SupressSection; }
    QObject* OrdemObj() { return &m_r.Ordem; }
    QObject* OrdemTipoObj() { return &m_r.OrdemTipo; }
    ClsRelatorio_Vinculado& m_r;
};

// A new launcher as the screens and the scripts fill and run it (RelatorioScripts over one
// ClsRelatorio_Vinculado of the context). When the context's services hold a
// SubstitutoRelatorios, it makes the launcher instead: a test records what a screen asked to
// print; the program registers none.
std::unique_ptr<RelatorioScripts> NovoRelatorio(ContextoSistema& ctx);

class SubstitutoRelatorios {
public:
    virtual ~SubstitutoRelatorios() = default;
    static QString Funcao() { return QStringLiteral("O substituto do lançador de relatórios"); }
    virtual std::unique_ptr<RelatorioScripts> CriaRelatorio() = 0;
};
