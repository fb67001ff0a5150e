#pragma once
#include "core/dados/Recordset.h"
#include "formkit/ClsColuna.h"

#include "formkit/lookup/SqlLookup.h"
#include <vector>

#include <QFont>
#include <QPointer>
#include <QWidget>

class ContextoSistema;
class DBFunc;
class QCheckBox;
class QLineEdit;
class QPushButton;
class FrmLocalizar;

// The lookup control: a code box, a description box and a search button over any table, with
// type-ahead, stepping with Up and Down, the search dialog (F7) and, on report and filter
// screens, a filter mode that turns typed codes, lists and ranges into a condition.
//
// Every query runs on the data-access object given to Abre, as the lookup SQL split into its
// parts; what a person types goes to the server as a bound value against the lookup wrapped as a
// derived table, never inside the SQL text.
class CtrlText : public QWidget {
    Q_OBJECT
    // What scripts reach: Codigo, Descricao, Campos("coluna"), Clear.
    Q_PROPERTY(QString Codigo READ Codigo WRITE setCodigo)
    Q_PROPERTY(QString Descricao READ Descricao WRITE setDescricao)
public:
    explicit CtrlText(ContextoSistema& ctx, QWidget* parent = nullptr, const QString& nome = QString());
    ~CtrlText() override;

    // ---- Set-up
    void Abre(const QString& SQLConsulta, DBFunc* Banco, const QString& NomeCodigo,
              const QString& NomeDescricao = QString(), const QString& CampoPadraoFiltro = QString(),
              const QString& CampoHierarquia = QString(), const QString& CampoPai = QString(),
              const QString& CampoAutoH = QString(), const QString& CampoDescricaoH = QString(),
              const QString& SQLH = QString(), const QString& CampoMostraDescricao = QString());

    // ---- Methods
    void Abre_Localiza();
    Q_INVOKABLE void Clear();
    bool Escolheu() const { return m_escolheu; }
    bool TemRegistro();
    QString RetornaFiltro(bool Crystal = false);
    QString RetornaFiltroAdd(bool Crystal = false);
    // The same condition with every code a ? of the text, its value appended to Valores in order.
    QString RetornaFiltro(QVariantList& Valores);
    void AddFiltro(QString& Filtro, bool Crystal = false);

    // ---- Properties
    QString Codigo() const;
    void setCodigo(const QString& valor);
    QString Descricao() const { return m_descricao; }
    void setDescricao(const QString& valor);
    QString DescricaoAbrev() const { return m_descricaoAbrev; }
    bool LocalizarAberto() const { return m_localizarAberto; }

    bool ProcuraAuto = true;
    QString Rotulo = QStringLiteral("Localizar");
    int CondicaoPadrao = 6;
    bool CamposLivre = false;
    // A description typed that no row holds is cleared on leaving the box; with this text set the
    // clerk is told so first ("%1" is what was typed), instead of seeing it vanish.
    QString AvisoNaoEncontrado;
    int FocoPadraoBusca = 0;
    QString DataField;
    bool HabilitaF7 = true;
    bool HabilitaExcel = true;
    bool HabilitaImpressao = true;
    bool ColunasAutoSize = false;
    QString TabelaFiltro;
    QString CampoFiltro;

    bool Campo1Visivel() const { return m_campo1Visivel; }
    void setCampo1Visivel(bool v);
    bool Campo2Visivel() const { return m_campo2Visivel; }
    void setCampo2Visivel(bool v);
    double Campo1Largura() const { return m_campo1Largura; }
    void setCampo1Largura(double twips);
    bool ModoFiltro() const { return m_modoFiltro; }
    void setModoFiltro(bool v);
    bool ModoAvancado() const { return m_modoAvancado; }
    void setModoAvancado(bool v);
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& t);
    void setFonte(const QFont& f);
    void setForeColor(const QColor& c);
    void setBackColor(const QColor& c);
    void setHabilitado(bool v);

    // ---- What hosts read
    // The fields of the current record (the last query's row); nullptr before any query.
    const Recordset* Campos() const { return m_rs.get(); }
    // One field of the current record; Null when there is no row or no such field.
    QVariant Campo(const QString& nome) const;
    // The same as scripts ask for it: Campos("Formato").
    Q_INVOKABLE QVariant Campos(const QString& nome) const { return Campo(nome); }
    QVector<ClsColuna>& Colunas() { return m_colunas; }
    ClsColuna* Coluna(const QString& nome);
    // Captions, widths and visibility the form gives columns of the list, by name, applied each
    // time the list's columns are built, before AposMontarCampos (an empty caption or a width of
    // 0 keeps the column's own; a user's own captions and widths still win).
    void DefineColunas(std::vector<ClsColuna> colunas) { m_colunasForm = std::move(colunas); }
    bool Customizado() const { return m_customizado; }
    QString SqlEmUso() const { return m_sqlEmUso; }
    const SqlLookup& Partes() const { return m_sql; }
    QString NomeCodigo() const { return m_nomeCodigo; }
    QString NomeDescricao() const { return m_nomeDescricao; }
    QString CampoPadraoFiltro() const { return m_campoPadraoFiltro; }
    // The code and description expressions (upper case) and the code column, as Abre found them.
    QString ExpressaoCodigo() const { return m_exprCodigo; }
    QString ExpressaoDescricao() const { return m_exprDescricao; }
    QString ColunaCodigo() const { return m_colunaCodigo; }
    // "<form name>.<control name>"; empty when the host has no name.
    QString ChaveConfiguracao() const;
    // Set by a template panel: no stored customisation is read and no personal settings are kept.
    bool EmGabarito = false;

    ContextoSistema& Contexto() const { return m_ctx; }

    // The search dialog while it is shown (tests drive it through this).
    FrmLocalizar* Localizar() const;

    // Stepping: 0 first, 1 previous, 2 next, 3 last.
    void MontaCursor(int modo);

Q_SIGNALS:
    void Change();
    // Once per change of the chosen code, when the control is done filling its boxes: a pick
    // fills the code box and then the description box, and each of them raises Change.
    void CodigoMudou();
    void KeyDown(int& KeyCode, int& Shift);
    void AposFecharLocalizar(bool& Escolheu);
    void AposMontarCampos();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    enum class Por { Codigo, Descricao };
    bool Encontrar(const QString& valor, Por por);
    void Mostra();
    bool ExecutaConsulta(const QString& condicao, const QVariantList& valores, const QString& ordemExterna,
                         bool base = false);
    bool AbreConsultaBase();
    void MontaCampos();
    void ConfiguraRotuloLarguraCustomizado();
    bool AutoAcha(QLineEdit* caixa, const QString& caractere);
    QString MontaDescricaoHierarquia(const QString& id, bool todos);
    void Redimensiona();
    void TrataMudancaCodigo(const QString& texto);
    void TrataMudancaDescricao(const QString& texto);
    void SaiCodigo();
    void SaiDescricao();
    void AtualizaToolTip(QLineEdit* caixa);
    bool EhTexto(const QString& campo) const;
    QString CampoDoRegistro(const QString& nome) const; // the recordset's spelling of a name
    void ReportaErro(const QString& rotina);
    void Avisa(const QString& texto, const QString& titulo = QString()) const;
    void DefineTextoCaixa(QLineEdit* caixa, const QString& texto);
    bool Hierarquico() const { return !m_campoMostraDescricao.isEmpty(); }
    // Holds CodigoMudou back until the outermost change of the control is done.
    class AdiaAviso;
    void AvisaCodigo();

    QLineEdit* m_text1 = nullptr;
    QLineEdit* m_text2 = nullptr;
    QLineEdit* m_text3 = nullptr;
    QPushButton* m_cmdProc = nullptr;
    QCheckBox* m_chkVarios = nullptr;

    ContextoSistema& m_ctx;
    DBFunc* m_banco = nullptr;
    QString m_sqlHost;
    QString m_sqlEmUso;
    SqlLookup m_sql;
    bool m_customizado = false;
    QString m_rotulosGuardados, m_largurasGuardadas;
    QString m_nomeCodigo, m_nomeDescricao, m_campoPadraoFiltro;
    QString m_campoHierarquia, m_campoPai, m_campoAutoH, m_campoDescricaoH, m_sqlH, m_campoMostraDescricao;
    QString m_exprCodigo, m_exprDescricao, m_colunaCodigo;
    bool m_baseTemLinhas = false;

    RecordsetPtr m_rs;
    QVector<ClsColuna> m_colunas;
    std::vector<ClsColuna> m_colunasForm;
    QString m_codigo, m_descricao, m_descricaoAbrev;
    bool m_mostrando = false;
    int m_adiaAviso = 0;
    QString m_codigoAvisado;
    bool m_escolheu = false;
    bool m_localizarAberto = false;
    QPointer<FrmLocalizar> m_frm;

    bool m_campo1Visivel = true, m_campo2Visivel = true;
    double m_campo1Largura = 800;
    bool m_modoFiltro = false, m_modoAvancado = false;
    QString m_toolTip;
};
