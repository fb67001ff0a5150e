#pragma once
#include "core/dados/Recordset.h"
#include "scheduling/folhas/IOrdemServico.h"

#include <QObject>
#include <QVariantList>

class OSPlasticos;

// The layout object as the script of hook 2001 reaches it ("OSPlasticos"): its three drawing
// operations on the sheet being printed.
class ObjetoOSPlasticos : public QObject {
    Q_OBJECT
public:
    explicit ObjetoOSPlasticos(OSPlasticos& dono) : m_dono(dono) {}
    Q_INVOKABLE void PrintS(const QString& Texto);
    // Target: the printer object (anything else draws on the sheet too).
    Q_INVOKABLE void Box(QObject* Alvo, double Left, double Top, double Width, double Height, int CorFundo,
                         int CorBorda);
    // One row of a two-cell grid; answers InicioX and InicioY after the row.
    Q_INVOKABLE QVariantList ImprimiLinhaGrade(double InicioX, double InicioY, double Altura, double Largura1,
                                               double Largura2, const QString& Texto1, const QString& Texto2);

private:
    OSPlasticos& m_dono;
};

// The position sheet of plastics production: the whole list in one print document, a page per
// position, no page header, no order barcode, no times; each operation row hands its template
// area to hook 2001.
class OSPlasticos : public IOrdemServico {
public:
    OSPlasticos(ContextoSistema& ctx, ImpressoraScriptsCanvas& canvas);
    ~OSPlasticos() override;

    void ImprimirPosicoes() override;
    void CabRelPos(const Recordset& rsPos, bool SemProgramacao) override;

    void PrintS(const QString& Texto);
    // Colours as the old long (&HBBGGRR).
    void Box(double Left, double Top, double Width, double Height, int CorFundo, int CorBorda);
    // InicioX and InicioY by reference: InicioY grows by Altura, InicioX comes back.
    void ImprimiLinhaGrade(double& InicioX, double& InicioY, double Altura, double Largura1, double Largura2,
                           const QString& Texto1, const QString& Texto2);
    void ImprimeCodigoBarraSequencia(const Recordset& Linha, bool& Lado, double R);
    void ImprimeGabaritoSequencia(const QString& Posto, qint32 Auto, double X, double Y);

private:
    void ImprimeTabela(const RecordsetPtr& rsSeq);
    void CabecalhoTabela();
    double m_gap = 0;
    ObjetoOSPlasticos m_objeto;
};
