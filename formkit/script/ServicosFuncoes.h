#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class ContextoSistema;
class QObject;

// The report launcher that scripts fill and print (Funcoes.CrystalCriaRelatorio and the rest).
class RelatorioScripts {
public:
    virtual ~RelatorioScripts() = default;
    // What the script reaches through Funcoes.CrystalRelatorio (Parametro, Ordem, ...).
    virtual QObject* Objeto() = 0;
    virtual void CarregaRelatorio(const QString& NomeArquivo, const QString& Filtro, bool Visualizar, int NumCopia) = 0;
};

// The program's printer as scripts draw on it.
class ImpressoraScripts {
public:
    virtual ~ImpressoraScripts() = default;
    virtual QObject* Objeto() = 0;                  // Funcoes.GetPrinter
    virtual void Imprime(const QString& Texto) = 0; // prints and moves to the next line
    virtual void Linha(qint32 X1, qint32 Y1, qint32 X2, qint32 Y2, qint32 Cor) = 0;
    virtual void ImprimeTextoQuebrado(const QString& Texto, qint32 X, float Largura) = 0;
    virtual void TrocaImpressoraPadrao(const QString& Nome, bool Troca) = 0;
};

// Operations of other subsystems that the script function object forwards to. Each subsystem
// fills its own in its registration; a member whose operation is empty raises a script error
// naming the module that brings it.
struct ServicosFuncoes {
    // Technical sheets and formulas.
    std::function<QString(qint32 Codigo, const QStringList& Valores)> CalculaFormula;
    std::function<QString(qint32 Cliente, qint32 Ficha, bool MPCliente, qint32 Empresa, int TipoVenda)> PegaICMS;
    std::function<int(qint32 Codigo)> PegaSituacaoCliente;
    std::function<void(qint32 Cliente, const QString& Desenho, const QString& Revisao, qint32 IdLinha,
                       const QString& CaminhoAdicional, const QString& Extensao)>
        InserirArq;
    std::function<void(qint32 Cliente, const QString& Desenho, const QString& Revisao, const QString& Descricao,
                       const QString& Caminho, qint32 IdLinha, bool Manual)>
        AddArquivo;
    // Projects.
    std::function<void(const QVector<qint32>& Lista, bool Ficha)> AtualizaFichasLista;
    std::function<void(const QVector<qint32>& Lista, bool MudarMargem)> AtualizaFatorLista;
    // CAM integration.
    std::function<bool(qint32 Codigo, bool Posicao, bool QuantidadeProjeto)> ExportaCAM;
    // Scheduling.
    std::function<void(qint32 NrServ, const QDateTime& DataEntrega, bool Forcar)> ReprogramaSequenciasOS;
    // Commercial.
    std::function<void(qint32 IdOrcamento)> AtualizaValoresOrcamento;
    std::function<void(qint32 IdOrcamento)> CalculaVlrVendaOrcamento;
    // Printing and reports.
    std::function<QString(const QString& Texto, qint32 Tamanho, int Alinhamento)> AlinhaTexto;
    std::function<ImpressoraScripts*()> Impressora;
    // A new printer-choice object: remembers the current printer, switches back when it goes.
    std::function<std::unique_ptr<QObject>()> CriaEscolhaImpressora;
    std::function<std::unique_ptr<RelatorioScripts>()> CriaRelatorio;
};

// The process's one set (held by the context).
ServicosFuncoes& ServicosDeFuncoes(ContextoSistema& ctx);
