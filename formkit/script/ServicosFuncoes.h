#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ContextoSistema;
class QObject;

// The report launcher that scripts and screens fill and print (Funcoes.CrystalCriaRelatorio and
// the rest; NovoRelatorio in formkit/relatorios/ClsRelatorio_Vinculado.h makes one).
class RelatorioScripts {
public:
    virtual ~RelatorioScripts() = default;
    // What the script reaches through Funcoes.CrystalRelatorio (Parametro, Ordem, ...).
    virtual QObject* Objeto() = 0;
    virtual void CarregaRelatorio(const QString& NomeArquivo, const QString& Filtro, bool Visualizar, int NumCopia) = 0;
    // A run for the registers that print a document: without ArquivoPdf the viewer (modal, the
    // print prompt, the caption given, one copy); with it the report exported to that PDF file.
    // The parameters are cleared afterwards. False when the run failed (the launcher said why).
    virtual bool Gera(const QString& NomeArquivo, const QString& Filtro, const QString& Caption,
                      const QString& ArquivoPdf) = 0;
    // A preview with the screen's own choices: modal or not, with or without the print prompt,
    // with the template's printer set-up (ConfigImpressao) or the program's printer; one copy.
    // The parameters given so far go to the template and are cleared afterwards. False when the
    // run failed (the launcher said why).
    virtual bool Visualiza(const QString& NomeArquivo, const QString& Filtro, const QString& Caption, bool Modal,
                           bool PromptImpressao, bool ConfigImpressao)
    {
        Q_UNUSED(Modal);
        Q_UNUSED(PromptImpressao);
        Q_UNUSED(ConfigImpressao);
        return Gera(NomeArquivo, Filtro, Caption, QString());
    }
    // The template's next parameter value, by position (RPT.Parametro.Add).
    virtual void AdicionaParametro(const QVariant& Valor) { Q_UNUSED(Valor); }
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

// Operations of other subsystems that the script function object forwards to: each subsystem
// registers its own in the context's services; a script that calls one nobody registered gets a
// script error with the one "… não está disponível nesta instalação." message.

// Technical sheets and formulas.
class FormulasScripts {
public:
    virtual ~FormulasScripts() = default;
    static QString Funcao() { return QStringLiteral("O cálculo de fórmulas"); }
    virtual QString CalculaFormula(qint32 Codigo, const QStringList& Valores) = 0;
};
class FichasScripts {
public:
    virtual ~FichasScripts() = default;
    static QString Funcao() { return QStringLiteral("O módulo de fichas técnicas"); }
    virtual QString PegaICMS(qint32 Cliente, qint32 Ficha, bool MPCliente, qint32 Empresa, int TipoVenda) = 0;
    virtual int PegaSituacaoCliente(qint32 Codigo) = 0;
    virtual void InserirArq(qint32 Cliente, const QString& Desenho, const QString& Revisao, qint32 IdLinha,
                            const QString& CaminhoAdicional, const QString& Extensao) = 0;
    virtual void AddArquivo(qint32 Cliente, const QString& Desenho, const QString& Revisao, const QString& Descricao,
                            const QString& Caminho, qint32 IdLinha, bool Manual) = 0;
};
// Projects.
class ProjetosScripts {
public:
    virtual ~ProjetosScripts() = default;
    static QString Funcao() { return QStringLiteral("A atualização de projetos"); }
    virtual void AtualizaFichasLista(const QVector<qint32>& Lista, bool Ficha) = 0;
    virtual void AtualizaFatorLista(const QVector<qint32>& Lista, bool MudarMargem) = 0;
};
// CAM integration.
class CAMScripts {
public:
    virtual ~CAMScripts() = default;
    static QString Funcao() { return QStringLiteral("A exportação para o CAM"); }
    virtual bool ExportaCAM(qint32 Codigo, bool Posicao, bool QuantidadeProjeto) = 0;
};
// Scheduling.
class ProgramacaoScripts {
public:
    virtual ~ProgramacaoScripts() = default;
    static QString Funcao() { return QStringLiteral("A reprogramação das ordens de serviço"); }
    virtual void ReprogramaSequenciasOS(qint32 NrServ, const QDateTime& DataEntrega, bool Forcar) = 0;
};
// Commercial.
class OrcamentosScripts {
public:
    virtual ~OrcamentosScripts() = default;
    static QString Funcao() { return QStringLiteral("O cálculo de orçamentos"); }
    virtual void AtualizaValoresOrcamento(qint32 IdOrcamento) = 0;
    virtual void CalculaVlrVendaOrcamento(qint32 IdOrcamento) = 0;
};
