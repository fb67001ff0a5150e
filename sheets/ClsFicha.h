/*
 * Carries the numbers of one sheet between the pricing functions of sheets/ModuloProjeto.cpp and
 * the scripts they call. CarregaFicha fills it from the database, while CalculaVlrVenda builds a
 * temporary one from its input. CalculaMargem and AplicaMargensDiferenciadas read costs and
 * percentages from it and write results back into the same object. The properties are bound
 * straight to the fields, with no setter and no change signal, so what a script writes is what the
 * C++ code reads next, and nothing is recalculated on its own.
 */
#pragma once
#include <QObject>
#include <QString>

// One technical sheet's pricing inputs and results, in the order scripts have always seen them
// ("Ficha"). Public fields only, created empty. Tipo and TipoMargem hold a byte.
class ClsFicha : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Tipo MEMBER Tipo)
    Q_PROPERTY(double Custo MEMBER Custo)
    Q_PROPERTY(double Comissao MEMBER Comissao)
    Q_PROPERTY(double ComissaoVlr MEMBER ComissaoVlr)
    Q_PROPERTY(double ICMS MEMBER ICMS)
    Q_PROPERTY(double ICMSVlr MEMBER ICMSVlr)
    Q_PROPERTY(double IPI MEMBER IPI)
    Q_PROPERTY(double IPIVlr MEMBER IPIVlr)
    Q_PROPERTY(double OutrosImpostos MEMBER OutrosImpostos)
    Q_PROPERTY(double OutrosImpostosVlr MEMBER OutrosImpostosVlr)
    Q_PROPERTY(double Adicional MEMBER Adicional)
    Q_PROPERTY(double AdicionalVlr MEMBER AdicionalVlr)
    Q_PROPERTY(double MargemMP MEMBER MargemMP)
    Q_PROPERTY(double CustoMP MEMBER CustoMP)
    Q_PROPERTY(double FinalMP MEMBER FinalMP)
    Q_PROPERTY(double AjusteMP MEMBER AjusteMP)
    Q_PROPERTY(double DiferencaMP MEMBER DiferencaMP)
    Q_PROPERTY(double MargemTrat MEMBER MargemTrat)
    Q_PROPERTY(double CustoTrat MEMBER CustoTrat)
    Q_PROPERTY(double FinalTrat MEMBER FinalTrat)
    Q_PROPERTY(double AjusteTrat MEMBER AjusteTrat)
    Q_PROPERTY(double DiferencaTrat MEMBER DiferencaTrat)
    Q_PROPERTY(double MargemAgre MEMBER MargemAgre)
    Q_PROPERTY(double CustoAgre MEMBER CustoAgre)
    Q_PROPERTY(double FinalAgre MEMBER FinalAgre)
    Q_PROPERTY(double AjusteAgre MEMBER AjusteAgre)
    Q_PROPERTY(double DiferencaAgre MEMBER DiferencaAgre)
    Q_PROPERTY(double CustoPT MEMBER CustoPT)
    Q_PROPERTY(double MargemPT MEMBER MargemPT)
    Q_PROPERTY(double FinalPT MEMBER FinalPT)
    Q_PROPERTY(double AjustePT MEMBER AjustePT)
    Q_PROPERTY(double DiferencaPT MEMBER DiferencaPT)
    Q_PROPERTY(double CustoIN MEMBER CustoIN)
    Q_PROPERTY(double MargemIN MEMBER MargemIN)
    Q_PROPERTY(double FinalIN MEMBER FinalIN)
    Q_PROPERTY(double AjusteIN MEMBER AjusteIN)
    Q_PROPERTY(double DiferencaIN MEMBER DiferencaIN)
    Q_PROPERTY(double VlrNeg MEMBER VlrNeg)
    Q_PROPERTY(int TipoMargem MEMBER TipoMargem)
    Q_PROPERTY(bool TresPorcento MEMBER TresPorcento)
    Q_PROPERTY(double MargemVlr MEMBER MargemVlr)
    Q_PROPERTY(double Margem MEMBER Margem)
    Q_PROPERTY(qint32 Cliente MEMBER Cliente)
    Q_PROPERTY(QString Desenho MEMBER Desenho)
public:
    explicit ClsFicha(QObject* parent = nullptr) : QObject(parent) {}

    int Tipo = 0;
    // CarregaFicha sets this to the rounded sum of the five category costs; changing one of them
    // later does not update it.
    double Custo = 0;
    double Comissao = 0;
    // Amount of the percentage in Comissao: at a price of 200, 5 percent gives 10.00.
    // CalculaMargem writes it for margin types 1 and 3.
    double ComissaoVlr = 0;
    double ICMS = 0;
    double ICMSVlr = 0;
    double IPI = 0;
    double IPIVlr = 0;
    double OutrosImpostos = 0;
    double OutrosImpostosVlr = 0;
    double Adicional = 0;
    double AdicionalVlr = 0;
    double MargemMP = 0;
    // Stays 0 after loading when the customer supplies the material.
    double CustoMP = 0;
    double FinalMP = 0;
    // Percentage points that AplicaMargensDiferenciadas adds to MargemMP for margin types 1 and 3.
    double AjusteMP = 0;
    double DiferencaMP = 0;
    double MargemTrat = 0;
    double CustoTrat = 0;
    double FinalTrat = 0;
    double AjusteTrat = 0;
    double DiferencaTrat = 0;
    double MargemAgre = 0;
    double CustoAgre = 0;
    double FinalAgre = 0;
    double AjusteAgre = 0;
    double DiferencaAgre = 0;
    double CustoPT = 0;
    double MargemPT = 0;
    double FinalPT = 0;
    double AjustePT = 0;
    double DiferencaPT = 0;
    double CustoIN = 0;
    double MargemIN = 0;
    double FinalIN = 0;
    double AjusteIN = 0;
    double DiferencaIN = 0;
    // The price CalculaMargem starts from; AplicaMargensDiferenciadas overwrites it, and hook 41
    // returns its price here.
    double VlrNeg = 0;
    int TipoMargem = 0;
    bool TresPorcento = false;
    double MargemVlr = 0;
    double Margem = 0;
    qint32 Cliente = 0;
    QString Desenho;
};
