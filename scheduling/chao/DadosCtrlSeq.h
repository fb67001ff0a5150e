#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class DBFunc;

// What the sequence boxes of one position show, read in three set queries (the position's
// totals, its sequences with their executed time and quantities, outside-service sums, rejects
// and released quantity, and the executions of all of them), and the texts built from it.
namespace DadosCtrlSeq {

struct Execucao {
    QString Funcionario, Posto, DescricaoPosto;
    QDateTime Inicio, Fim;
    QVariant Quant;
};

struct Sequencia {
    qint64 Auto = 0;
    QString Apont2, Posto, DescricaoPosto, Trabalho;
    int TipoGrupo = 0;
    double TempoProgramado = 0; // position quantity x minutes per piece
    double TempoExecutado = 0;  // minutes, running executions up to the server's now
    double QuantPosicao = 0;
    bool UsaQtdApon = false;
    double QtdTodas = 0;       // every execution's quantity
    double QtdFinalizadas = 0; // finished executions' quantity
    double QtdFornecedor = 0;  // at the supplier
    double QtdRetornada = 0;
    qint64 Rejeitada = 0; // reject requests of situation 1 (whole number)
    qint64 Pendente = 0;  // reject requests of situation 0 (whole number)
    double Liberada = 0;
    QVector<Execucao> Execucoes; // newest start first
};

struct Posicao {
    QVector<Sequencia> Sequencias;
    bool Faturada = false; // rows in CadFatTez
    double QuantPosicao = 0;
    double RefugoTotal = 0;                        // CadSolRefugo.QtdRejeitada over the position's sequences
    double PercentualQtd = 0, PercentualTempo = 0; // GET_POSICAO_PERCENTUAL kinds 0 and 1
};

// Reads everything for a position; a failure is raised (ErroSistema).
Posicao Le(DBFunc& db, qint64 posicao);

// 0 to execute, 1 partial delivery to execute, 2 executed, 3 running.
int Estado(const QString& Apont2, bool Faturada);
QString NomeEstado(int estado);
// 45m, 2,5h, 1,2d.
QString Duracao(double minutos);
// A number with at most two decimals (pt_BR).
QString DuasCasas(double valor);
// The quantity box's text in a display mode; UsaRefugo adds the reject suffix.
QString TextoQuantidade(const Sequencia& s, int modo, bool UsaRefugo);
// The reject suffix: "|r" when r is not 0, then "(p)" when p is not 0.
QString SufixoRefugo(qint64 rejeitada, qint64 pendente);

} // namespace DadosCtrlSeq
