#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <memory>

class ContextoSistema;
class RelatorioScripts;

// The toolbox that user scripts receive as "Funcoes": the logged user, per-user settings, files
// and programs, the printer, report launching, a password box and the entry points into the
// business areas (those are the services of ServicosFuncoes.h, and say they are not available
// until their subsystem registers them). One instance per process: what a script leaves in it (a report launcher, a
// printer-choice object) is there for the next script.
class ClsFuncoes : public ObjetoVB {
public:
    explicit ClsFuncoes(ContextoSistema& ctx);
    ~ClsFuncoes() override;

    // The process's instance, created on first use.
    static std::shared_ptr<ClsFuncoes> Instancia(ContextoSistema& ctx);

    QString NomeTipo() const override { return QStringLiteral("ClsFuncoes"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    bool TemMembro(const QString& nome) const override;

    // Runs hook 30 (31) with Col, Retorno and DadosADO; Retorno.Valor when numeric, else 0.
    double RetornaMO(qint32 NrOrc, double Espessura, const QString& Posto);
    double RetornaFatorMultiplicacao(qint32 NrOrc, double Espessura, int Formato, double Largura, double Comprimento,
                                     double Peso, const QString& Posto);
    // Copies one kind of lines of a sheet to the customer's other sheets of the same drawing and
    // revision. No transaction: a failure is reported and what was done stays.
    void FichaSincroniza(qint32 NrFichaOrigem, const QString& Tipo, qint32 Cliente, const QString& Desenho,
                         const QString& Revisao);
    // The numbers of a comma-separated text; ErroVB 457 for a number given twice.
    static QVector<qint32> CriaLista(const QString& Itens);
    // True when the file cannot be opened for writing (a missing file is created empty).
    static bool ArquivoEmUso(const QString& Arquivo);
    // Starts the program of the command line (split into program and arguments, never through a
    // shell); its process id, or 0 after the central error report.
    double ExecutaShell(const QString& Path, qint32 WindowStyle);
    QString GetSetting(const QString& Sessao, const QString& Chave, const QString& Padrao) const;
    void SaveSetting(const QString& Sessao, const QString& Chave, const QString& Valor) const;

private:
    friend struct MembrosFuncoes;
    ContextoSistema& m_ctx;
    std::unique_ptr<RelatorioScripts> m_relatorio;
    std::unique_ptr<QObject> m_escolhaImpressora;
};
