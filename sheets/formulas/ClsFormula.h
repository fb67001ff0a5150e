#pragma once
#include "sheets/formulas/ClsFormulaCampo.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

class ContextoSistema;
class DBFunc;
class InterpretadorVB;
class Recordset;

// One formula bound to one item row: a raw-material or aggregate line of a technical sheet
// (CadItemOrc) or a material line of a service order (CadOSItem). It loads the formula and the
// row, takes parameter values, computes the result by substituting them into the expression and
// evaluating it as VBScript, and writes result and parameters back into the row.
// User scripts receive it as the object "Formula": its properties and methods are theirs too.
class ClsFormula : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CodigoFK READ CodigoFK)
    Q_PROPERTY(QString TabelaFK READ TabelaFK)
    Q_PROPERTY(qint32 Codigo READ Codigo)
    Q_PROPERTY(qint32 Auto READ Auto)
    Q_PROPERTY(QString Ds_Resultado READ Ds_Resultado)
    Q_PROPERTY(QString Descricao READ Descricao)
    Q_PROPERTY(int CasasDecimais READ CasasDecimais)
    Q_PROPERTY(QString FormatoImportacao READ FormatoImportacao)
    Q_PROPERTY(QString Formula READ Formula)
    Q_PROPERTY(QString FormulaGrid READ FormulaGrid)
    Q_PROPERTY(QString Resultado READ Resultado)
    Q_PROPERTY(bool ModoGrid READ ModoGrid)
    Q_PROPERTY(bool IsFicha READ IsFicha)
    Q_PROPERTY(double VlrUnit READ VlrUnit)
    Q_PROPERTY(double VlrCusto READ VlrCusto)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(bool CamposValidos READ CamposValidos)
    Q_PROPERTY(QString FT_Resultado READ FT_Resultado)
    Q_PROPERTY(QString OS_Resultado READ OS_Resultado)
public:
    explicit ClsFormula(ContextoSistema& ctx, QObject* parent = nullptr);
    ~ClsFormula() override;

    QString CodigoFK() const { return m_codigoFK; }
    QString TabelaFK() const { return m_tabelaFK; }
    qint32 Codigo() const { return m_codigo; }
    qint32 Auto() const { return m_auto; }
    QString Ds_Resultado() const { return m_dsResultado; }
    QString Descricao() const { return m_descricao; }
    int CasasDecimais() const { return m_casasDecimais; }
    QString FormatoImportacao() const { return m_formatoImportacao; }
    QString Formula() const { return m_formula; }
    QString FormulaGrid() const { return m_formulaGrid; }
    QString Resultado() const { return m_resultado; }
    bool ModoGrid() const { return m_modoGrid; }
    bool IsFicha() const { return m_isFicha; }
    double VlrUnit() const { return m_vlrUnit; }
    double VlrCusto() const { return m_vlrCusto; }
    // A parameter in use by its Nome ("Ds_Par3"); nullptr when there is none.
    Q_INVOKABLE ClsFormulaCampo* Campo(const QString& Nome);
    // A parameter in use by its position, 1 to Count.
    Q_INVOKABLE ClsFormulaCampo* CampoIndex(int indice);
    int Count() const { return static_cast<int>(m_campos.size()); }
    bool CamposValidos() const { return m_camposValidos; }
    QString FT_Resultado() const { return m_ftResultado; }
    QString OS_Resultado() const { return m_osResultado; }
    // Whether the next Salva inserts a row.
    bool Novo() const { return m_novo; }

public Q_SLOTS:
    void Carrega(qint32 pCodigo, const QString& pCodigoFK, bool pIsFicha, qint32 pAuto, qint32 pNrFichaPosicao);
    // An unknown Nome raises error 5 to the caller.
    void DefineValor(const QString& pNome, const QString& pValor, bool Recalcula);
    void DefineValores(const QString& Par1, const QString& Par2, const QString& Par3, const QString& Par4,
                       const QString& Par5, const QString& Par6, const QString& Par7);
    void DefineValoresImportacao(const QString& pDimensoes, QString& MsgRetorno, bool Recalcula);
    void Calcula();
    void Salva();

Q_SIGNALS:
    void Change();
    void ValidaGravar(bool& Cancelar);
    void AposSalvar();
    void AposInserir();
    void AntesInserir();

private:
    ContextoSistema& m_ctx;
    void ValidaCampos();
    void LeOrigem(DBFunc& db, QStringList& erros);
    void LeLinha(Recordset& rs, QStringList& erros);

    qint32 m_codigo = 0;
    QString m_codigoFK;
    QString m_tabelaFK;
    bool m_isFicha = true;
    qint32 m_auto = 0;
    qint32 m_nrFichaPosicao = 0;
    QString m_dsResultado, m_descricao, m_formula, m_formulaGrid, m_resultado;
    bool m_modoGrid = false;
    int m_casasDecimais = 0;
    QString m_formatoImportacao;
    bool m_camposValidos = false;
    double m_vlrUnit = 0;
    double m_vlrCusto = 0;
    QString m_campoPreco;
    QString m_ftResultado, m_osResultado;
    std::vector<std::unique_ptr<ClsFormulaCampo>> m_campos; // in use, in parameter order
    bool m_novo = true;
    std::unique_ptr<InterpretadorVB> m_script;
};
