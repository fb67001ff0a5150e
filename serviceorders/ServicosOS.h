#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

// What the service-order subsystem asks of the subsystems above it. Each is implemented there and
// registered by the program in the context's service registry at start-up; while it is not, the
// order module says the function is not available, or goes on without it where it may.

// The backward scheduling of one order's open sequences from its delivery date.
class ReprogramacaoSequenciasOS {
public:
    virtual ~ReprogramacaoSequenciasOS() = default;
    static QString Funcao() { return QStringLiteral("A reprogramação das sequências da O.S."); }
    // Without Forcar it acts only when the scheduling settings ask for it.
    virtual void ReprogramaSequenciasOS(qint32 NrServ, const QDate& DtEntr, bool Forcar) = 0;
};

// The stock moves of a concluded order (the finished product in, its materials out).
class MovimentacaoEstoqueOS {
public:
    virtual ~MovimentacaoEstoqueOS() = default;
    static QString Funcao() { return QStringLiteral("A movimentação de estoque da O.S. concluída"); }
    virtual void MovimentaEstoqueOSConcluida(qint32 NrServ) = 0;
};

// How many parts fit on a sheet in one orientation (the sheet-usage layout of the integration
// subsystem): the sheet's width and height, the part's width and length; 0 when none fits.
class AproveitamentoChapa {
public:
    virtual ~AproveitamentoChapa() = default;
    static QString Funcao() { return QStringLiteral("O cálculo de aproveitamento de chapas (CalculaAproveitamento)"); }
    virtual int CalculaAproveitamento(double LarguraChapa, double AlturaChapa, double LarguraPeca,
                                      double ComprimentoPeca) = 0;
};

// A technical sheet, a project and its top item made from the customer's product of a drawing
// (the projects subsystem); answers the new project item, 0 when the customer has no such product.
class ProjetoPeloProduto {
public:
    virtual ~ProjetoPeloProduto() = default;
    static QString Funcao() { return QStringLiteral("A criação do projeto pelo produto (CriaProjetoPeloProduto)"); }
    virtual qint32 CriaProjetoPeloProduto(const QString& Desenho, qint32 Cliente, double Quantidade, double Valor,
                                          qint32 Empresa) = 0;
};

// The service orders whose steps were cut in the latest run of a CNC program of the nesting
// program (the integration subsystem): their numbers separated by commas, empty when none.
class ProgramaCNCOS {
public:
    virtual ~ProgramaCNCOS() = default;
    static QString Funcao() { return QStringLiteral("A consulta das O.S. de um programa CNC (RetornaOSProgramaCNC)"); }
    virtual QString RetornaOSProgramaCNC(const QString& ProgramaCNC) = 0;
};
