/*
 * Drives a lookup made of a code box and a description box over a host's SQL. Abre divides the
 * SQL, runs the base query and maps the code and description columns; until it succeeds, searches
 * find nothing. A text change goes through setCodigo or setDescricao to Encontrar, which puts the
 * matching row in m_rs, and on to Mostra, which writes both boxes. The event filter adds
 * completion, stepping through rows, the search dialog and the check on leaving a box. m_mostrando
 * marks texts written by the control so that they start no new search, and AdiaAviso folds the
 * changes of one action into a single CodigoMudou. In filter mode the chosen code, or a typed list
 * of codes, becomes a condition through RetornaFiltro.
 */
#include "formkit/lookup/CtrlText.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/CodigoTecla.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/FrmLocalizar.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace {

// Builds a bit mask: Shift 1, Ctrl 2, Alt 4. Ctrl with Shift gives 3, so the test for 2 in
// eventFilter means Ctrl alone.
int Modificadores(const QKeyEvent* e)
{
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier)
        s |= 1;
    if (e->modifiers() & Qt::ControlModifier)
        s |= 2;
    if (e->modifiers() & Qt::AltModifier)
        s |= 4;
    return s;
}

// Drops apostrophes and line breaks from typed or pasted text before a search: "D'água" is looked
// up as "Dágua".
QString SemAspas(QString v)
{
    v.remove(QLatin1Char('\''));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// A typed number as a bound value; invalid when it is not a number.
QVariant NumeroDigitado(const QString& v)
{
    // Eighteen digits fit in a 64-bit integer, so the conversion cannot overflow; " -12 " gives
    // -12. Longer numbers and decimals go on to the next reading.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*-?\\d{1,18}\\s*$"));
    if (inteiro.match(v).hasMatch())
        return v.trimmed().toLongLong();
    // as the number boxes read it: "1.5" is no number, never code 15
    if (const auto n = TextoDigitado::Numero(v))
        return *n;
    return QVariant();
}

// A LIKE pattern of a literal prefix: the typed wildcards stay plain characters.
QString PrefixoLike(const QString& v)
{
    QString r = v;
    // The backslash has to be escaped first, or the ones added for % and _ would be doubled. "5%_"
    // becomes "5\%\_%", which relies on the ESCAPE clause written in AutoAcha.
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    r.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return r + QLatin1Char('%');
}

} // namespace

CtrlText::CtrlText(ContextoSistema& ctx, QWidget* parent, const QString& nome) : QWidget(parent), m_ctx(ctx)
{
    if (!nome.isEmpty())
        setObjectName(nome);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(PixelsDeTwips(60));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text3 = new QLineEdit(this);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_cmdProc = new QPushButton(QStringLiteral("..."), this);
    m_cmdProc->setObjectName(QStringLiteral("CmdProc"));
    m_cmdProc->setFocusPolicy(Qt::TabFocus);
    m_chkVarios = new QCheckBox(QStringLiteral("Vários"), this);
    m_chkVarios->setObjectName(QStringLiteral("ChkVarios"));
    m_chkVarios->setToolTip(QStringLiteral("Marque para selecionar varios itens usando ; ou intervalo usando -"));
    l->addWidget(m_text1);
    l->addWidget(m_text2, 1);
    l->addWidget(m_text3, 1);
    l->addWidget(m_cmdProc);
    l->addWidget(m_chkVarios);
    m_cmdProc->setFixedWidth(m_cmdProc->sizeHint().height() + 4);
    // Giving the focus to the control puts it in the code box.
    setFocusProxy(m_text1);
    // All five children share one filter, so KeyDown is emitted whichever of them has the focus.
    for (QWidget* w : {static_cast<QWidget*>(m_text1), static_cast<QWidget*>(m_text2), static_cast<QWidget*>(m_text3),
                       static_cast<QWidget*>(m_cmdProc), static_cast<QWidget*>(m_chkVarios)})
        w->installEventFilter(this);
    connect(m_text1, &QLineEdit::textChanged, this, &CtrlText::TrataMudancaCodigo);
    connect(m_text2, &QLineEdit::textChanged, this, &CtrlText::TrataMudancaDescricao);
    // The list box starts no lookup: its text is the value itself, which Codigo() returns in
    // advanced filter mode.
    connect(m_text3, &QLineEdit::textChanged, this, [this] {
        Q_EMIT Change();
        AvisaCodigo();
    });
    connect(m_cmdProc, &QPushButton::clicked, this, &CtrlText::Abre_Localiza);
    // Uses clicked and not toggled because Redimensiona sets the check mark from code; setChecked
    // emits toggled but not clicked, so the handler answers just the user.
    connect(m_chkVarios, &QCheckBox::clicked, this, [this](bool v) {
        setModoAvancado(v);
        // Switching the mode swaps the visible boxes, and the focus goes to the first one still
        // shown, trying the list box first.
        for (QLineEdit* c : {m_text3, m_text2, m_text1})
            if (c->isVisible()) {
                c->setFocus();
                break;
            }
    });
    Redimensiona();
}

CtrlText::~CtrlText()
{
    // The search dialog is a child of the window, not of this control, so it would outlive the
    // control if it were not deleted here.
    delete m_frm;
}

// Names the control's stored preferences, for example "FrmPedido.Cliente". The key is empty when
// the control has no form apart from itself or either name is missing, and Abre_Localiza then
// neither reads nor saves preferences.
QString CtrlText::ChaveConfiguracao() const
{
    QWidget* form = FormDoControle(const_cast<CtrlText*>(this));
    if (!form || form == this || form->objectName().isEmpty() || objectName().isEmpty())
        return QString();
    return form->objectName() + QLatin1Char('.') + objectName();
}

void CtrlText::Avisa(const QString& texto, const QString& titulo) const
{
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Critico, titulo.isEmpty() ? m_ctx.TituloPrograma : titulo);
}

void CtrlText::ReportaErro(const QString& rotina)
{
    TrataErro(m_ctx, objectName() + QLatin1Char('.') + rotina);
}

// ---------------------------------------------------------------- set-up

void CtrlText::Abre(const QString& SQLConsulta, DBFunc* Banco, const QString& NomeCodigo, const QString& NomeDescricao,
                    const QString& CampoPadraoFiltro, const QString& CampoHierarquia, const QString& CampoPai,
                    const QString& CampoAutoH, const QString& CampoDescricaoH, const QString& SQLH,
                    const QString& CampoMostraDescricao)
{
    // Can be called again: the stored SQL, captions and widths of an earlier call are dropped
    // before anything is read.
    try {
        m_banco = Banco;
        m_sqlHost = SQLConsulta;
        m_customizado = false;
        m_rotulosGuardados.clear();
        m_largurasGuardadas.clear();
        QString sqlGuardado;
        QWidget* form = FormDoControle(this);
        // A row in table CtrlText for this form and control replaces the host's SQL and brings its
        // own captions and widths. Without a database or a form the host's SQL is used as given.
        if (!EmGabarito && Banco && form && form != this) {
            auto r = Banco->ConsultaRecordset(
                QStringLiteral("SELECT ConsultaSQL, ColunasRotulo, ColunasLargura FROM CtrlText WHERE Aplicativo = 1 "
                               "AND Tela = ? AND CtrlText = ? LIMIT 1"),
                {form->objectName(), objectName()}, false); // no customisation when it cannot be read
            if (r && r.Valor() && r.Valor()->RecordCount() > 0) {
                m_customizado = true;
                sqlGuardado = r.Valor()->Value(0).toString();
                m_rotulosGuardados = r.Valor()->Value(1).toString();
                m_largurasGuardadas = r.Valor()->Value(2).toString();
            }
        }
        m_nomeCodigo = NomeCodigo;
        m_nomeDescricao = NomeDescricao;
        m_campoPadraoFiltro = CampoPadraoFiltro;
        m_campoHierarquia = CampoHierarquia;
        m_campoPai = CampoPai;
        m_campoAutoH = CampoAutoH;
        m_campoDescricaoH = CampoDescricaoH;
        m_sqlH = SQLH;
        m_campoMostraDescricao = CampoMostraDescricao;
        // The description of a hierarchy is put together from several rows, so it cannot be
        // searched by typing and its box stays disabled.
        if (Hierarquico())
            m_text2->setEnabled(false);
        // At most two rounds. A stored SQL that does not map is reported and the second round
        // falls back to the host's SQL; with no stored SQL the loop ends after the first round,
        // mapped or not.
        for (int volta = 0; volta < 2; ++volta) {
            m_sqlEmUso = m_customizado ? sqlGuardado : m_sqlHost;
            m_sql = SqlLookup::Divide(m_sqlEmUso);
            bool mapeado = false;
            if (m_sql.Valida() && AbreConsultaBase()) {
                m_exprCodigo = m_sql.ExpressaoCampo(m_nomeCodigo);
                m_exprDescricao = m_sql.ExpressaoCampo(m_nomeDescricao.isEmpty() ? m_nomeCodigo : m_nomeDescricao);
                // "SELECT *": the names are the fields themselves.
                const bool estrela = m_sql.Itens().size() == 1
                    && m_sql.Itens().first().expressao.endsWith(QLatin1Char('*'));
                if (estrela) {
                    if (m_exprCodigo.isEmpty() && !CampoDoRegistro(m_nomeCodigo).isEmpty())
                        m_exprCodigo = m_nomeCodigo.toUpper();
                    if (m_exprDescricao.isEmpty() && !CampoDoRegistro(m_nomeDescricao).isEmpty())
                        m_exprDescricao = m_nomeDescricao.toUpper();
                }
                // Both names must be found twice: as an expression in the SQL and as a field of
                // the opened record. Without a description name the code stands in for it.
                mapeado = !m_exprCodigo.isEmpty() && !m_exprDescricao.isEmpty()
                    && !CampoDoRegistro(m_nomeCodigo).isEmpty()
                    && !CampoDoRegistro(m_nomeDescricao.isEmpty() ? m_nomeCodigo : m_nomeDescricao).isEmpty();
                // Keeps what follows the first dot: "C.CODIGO" gives "CODIGO", and a name without
                // a dot is kept whole.
                const int ponto = m_exprCodigo.indexOf(QLatin1Char('.'));
                m_colunaCodigo = ponto >= 0 ? m_exprCodigo.mid(ponto + 1) : m_exprCodigo;
            }
            if (mapeado)
                break;
            const QString texto = QStringLiteral("Componente %1 com mapeamento errado.").arg(objectName())
                + QStringLiteral("\r\n")
                + QStringLiteral("Contate a yem informática para ajustar, mais informações no log do sistema.");
            Avisa(texto, QStringLiteral("Erro de mapeamento"));
            LogSistema(m_ctx, texto + QStringLiteral("\r\nSQL: ") + m_sqlEmUso);
            // The host's own SQL mis-mapped: told once, and the control stays without a lookup.
            if (!m_customizado)
                break;
            m_customizado = false;
        }
    } catch (...) {
        ReportaErro(QStringLiteral("Abre"));
    }
}

// Turns a name as the host wrote it into the field name the recordset uses: "C.Nome" is looked up
// as "Nome". An empty result means there is no such field or no recordset yet, and callers test
// for that before they build SQL.
QString CtrlText::CampoDoRegistro(const QString& nome) const
{
    if (!m_rs || nome.isEmpty())
        return QString();
    const QString n = nome.contains(QLatin1Char('.')) ? nome.section(QLatin1Char('.'), -1) : nome;
    const int i = m_rs->IndiceCampo(n.trimmed());
    return i < 0 ? QString() : m_rs->Field(i).Name;
}

// A field that cannot be found counts as text, so its value is bound as it was typed and not read
// as a number.
bool CtrlText::EhTexto(const QString& campo) const
{
    if (!m_rs)
        return true;
    const int i = m_rs->IndiceCampo(CampoDoRegistro(campo));
    return i < 0 || ModeloPaginado::TipoTexto(m_rs->Field(i).Type);
}

// Runs the base query or a search and returns whether there is at least one row. A query that
// succeeds with no rows still replaces m_rs, so callers must check the result before they read
// values from it.
bool CtrlText::ExecutaConsulta(const QString& condicao, const QVariantList& valores, const QString& ordemExterna,
                               bool base)
{
    if (!m_banco || !m_sql.Valida())
        return false;
    // Without a limit in the SQL itself one row is enough, since the boxes show a single record.
    const int limite = m_sql.Limite() >= 0 ? m_sql.Limite() : 1;
    QString sql;
    // The base query keeps the SQL's own form. A search puts its condition after the derived form
    // instead, so the condition names result columns and not the tables inside.
    if (condicao.isEmpty() && ordemExterna.isEmpty())
        sql = m_sql.Texto(QString(), QStringLiteral("-"), limite);
    else {
        sql = m_sql.Derivada();
        if (!condicao.isEmpty())
            sql += QStringLiteral(" WHERE ") + condicao;
        if (!ordemExterna.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + ordemExterna;
        sql += QStringLiteral(" LIMIT %1").arg(limite);
    }
    auto r = m_banco->ConsultaRecordset(sql, valores);
    if (!r)
        return false; // the boxes stay as they were
    m_rs = r.Valor();
    // Only the base query sets this flag, so a search that finds nothing does not make the whole
    // lookup look empty to Abre_Localiza.
    if (base)
        m_baseTemLinhas = m_rs && m_rs->RecordCount() > 0;
    return m_rs && m_rs->RecordCount() > 0;
}

bool CtrlText::AbreConsultaBase()
{
    // Emptied first because a failed query leaves m_rs untouched; a null m_rs afterwards therefore
    // means failure. An empty table still returns true, as its fields are enough for the mapping.
    m_rs.reset();
    ExecutaConsulta(QString(), {}, QString(), true);
    if (!m_rs)
        return false;
    MontaCampos();
    return true;
}

// Builds the column list in layers, and the later layer wins: defaults by field type, the host's
// m_colunasForm, whatever listeners of AposMontarCampos change, and last the stored captions and
// widths.
void CtrlText::MontaCampos()
{
    try {
        m_colunas.clear();
        for (const Recordset::Campo& c : m_rs->Campos()) {
            ClsColuna col(c.Name, m_sql.NomeEscrito(c.Name));
            if (ModeloPaginado::TipoData(c.Type)) {
                col.Alinhamento = 2, col.Largura = 1000, col.Tipo = 2;
            } else if (ModeloPaginado::TipoTexto(c.Type)) {
                col.Alinhamento = 0, col.Largura = 2000, col.Tipo = 1;
            } else {
                col.Alinhamento = 1, col.Largura = 800, col.Tipo = 0;
            }
            m_colunas.append(col);
        }
        // With two columns the second takes the rest of the width: after a numeric code of 800 it
        // gets 7875 - 575 - 800 = 6500. The host's widths are applied afterwards and can replace
        // this.
        if (m_colunas.size() == 2)
            m_colunas[1].Largura = 7875 - 575 - m_colunas[0].Largura;
        // An empty caption or a width of 0 keeps the default, but visibility is copied in any
        // case. Names the query does not return are passed over.
        for (const ClsColuna& f : m_colunasForm)
            if (ClsColuna* col = Coluna(f.Nome())) {
                if (!f.Rotulo().isEmpty())
                    col->DefineRotulo(f.Rotulo());
                if (f.Largura > 0)
                    col->Largura = f.Largura;
                col->Visivel = f.Visivel;
            }
        Q_EMIT AposMontarCampos();
        if (m_customizado)
            ConfiguraRotuloLarguraCustomizado();
    } catch (...) {
        ReportaErro(QStringLiteral("Monta_Campos"));
    }
}

// Both stored texts hold one "name=value" per line, and the names are matched without regard to
// case. "NOME=Cliente" sets a caption and "NOME=2500" a width.
void CtrlText::ConfiguraRotuloLarguraCustomizado()
{
    auto aplica = [this](const QString& texto, bool largura) {
        for (const QString& linha : texto.split(QStringLiteral("\r\n"))) {
            const int igual = linha.indexOf(QLatin1Char('='));
            if (igual <= 0)
                continue; // empty lines and lines without "=" name no column
            // The value ends at a second "=": "NOME=Cliente=x" gives "Cliente".
            const QString valor = linha.mid(igual + 1).section(QLatin1Char('='), 0, 0);
            if (ClsColuna* c = Coluna(linha.left(igual).trimmed())) {
                if (largura) {
                    bool ok = false;
                    const double l = valor.trimmed().toDouble(&ok);
                    // A width that is not a number leaves the one set by the earlier layers.
                    if (ok)
                        c->Largura = static_cast<float>(l);
                } else {
                    c->DefineRotulo(valor);
                }
            }
        }
    };
    aplica(m_rotulosGuardados, false);
    aplica(m_largurasGuardadas, true);
}

// The pointer leads into m_colunas, which MontaCampos clears and fills again, so it must not be
// kept across a new base query.
ClsColuna* CtrlText::Coluna(const QString& nome)
{
    for (ClsColuna& c : m_colunas)
        if (c.Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Reads a field of the record last found. With no row or no such field it gives an invalid
// QVariant, and a cursor standing outside the rows is first moved back to the first one.
QVariant CtrlText::Campo(const QString& nome) const
{
    if (!m_rs || m_rs->RecordCount() == 0 || m_rs->IndiceCampo(nome) < 0)
        return QVariant();
    Recordset& rs = *m_rs;
    if (rs.Eof() || rs.Bof())
        rs.MoveFirst();
    return rs.Value(nome);
}

// ---------------------------------------------------------------- finding and showing

bool CtrlText::Encontrar(const QString& valorDigitado, Por por)
{
    try {
        const QString valor = SemAspas(valorDigitado);
        // A blank value ends here without a query, so clearing a box does not touch the database
        // or m_rs.
        if (valor.trimmed().isEmpty() || !m_sql.Valida())
            return false;
        const QString nome = por == Por::Codigo ? m_nomeCodigo : m_nomeDescricao;
        const QString campo = CampoDoRegistro(nome);
        if (campo.isEmpty())
            return false;
        QString coluna = SqlLookup::ColunaDerivada(campo);
        QVariant v;
        // Outside kBancoArquivo a text column is compared as citext, so "abc" also finds "ABC".
        // For a numeric column the text must be a number: "12x" is simply not found.
        if (EhTexto(nome)) {
            if (m_banco->TipoBanco != kBancoArquivo)
                coluna = QStringLiteral("CAST(%1 AS citext)").arg(coluna);
            v = valor;
        } else {
            v = NumeroDigitado(valor);
            if (!v.isValid())
                return false; // not a number: not found, without a query
        }
        return ExecutaConsulta(coluna + QStringLiteral(" = ?"), {v}, QString());
    } catch (...) {
        ReportaErro(QStringLiteral("Encontrar"));
        return false;
    }
}

// Holds back CodigoMudou while one action changes several boxes. Scopes nest, since setCodigo
// calls Mostra and Mostra's writes call the change handlers; the counter goes up and down with
// them, and the outermost scope to end sends the notice. Copying is forbidden because a copy would
// lower the counter without having raised it.
class CtrlText::AdiaAviso {
public:
    explicit AdiaAviso(CtrlText& c)
        : m_c(c)
    {
        ++m_c.m_adiaAviso;
    }
    ~AdiaAviso()
    {
        if (--m_c.m_adiaAviso == 0)
            m_c.AvisaCodigo();
    }
    AdiaAviso(const AdiaAviso&) = delete;
    AdiaAviso& operator=(const AdiaAviso&) = delete;

private:
    CtrlText& m_c;
};

// Compares with the code last announced, so an action that ends on the same code stays silent. The
// new code is stored before the signal, so a slot that sets another code is compared with the
// right one.
void CtrlText::AvisaCodigo()
{
    if (m_adiaAviso > 0)
        return;
    const QString atual = Codigo();
    if (atual == m_codigoAvisado)
        return;
    m_codigoAvisado = atual;
    Q_EMIT CodigoMudou();
}

void CtrlText::DefineTextoCaixa(QLineEdit* caixa, const QString& texto)
{
    // Setting the same text again would still drop the selection and the undo history, so it is
    // skipped.
    if (caixa->text() == texto)
        return;
    caixa->setText(texto);
    // A value shown, not typed, reads from its start (the cursor at its end shows only its tail).
    if (!caixa->hasFocus())
        caixa->setCursorPosition(0);
}

// Writes the current record into the boxes. m_mostrando is on during the writes, so the change
// handlers emit Change but start no search.
void CtrlText::Mostra()
{
    const AdiaAviso adia(*this);
    try {
        if (!m_rs || m_rs->RecordCount() == 0)
            return;
        m_mostrando = true;
        Recordset& rs = *m_rs;
        if (rs.Eof() || rs.Bof())
            rs.MoveFirst();
        DefineTextoCaixa(m_text1, TextoValorLookup(rs.Value(CampoDoRegistro(m_nomeCodigo))));
        // Takes the record's own spelling: a typed "abc" that matched "ABC" becomes "ABC".
        m_codigo = m_text1->text();
        if (Hierarquico()) {
            // m_descricao joins the descriptions of all levels, m_descricaoAbrev those of the
            // levels marked for display.
            DefineTextoCaixa(m_text2, MontaDescricaoHierarquia(m_codigo, true));
            m_descricao = m_text2->text();
            m_descricaoAbrev = MontaDescricaoHierarquia(m_codigo, false);
        } else {
            DefineTextoCaixa(m_text2, TextoValorLookup(rs.Value(CampoDoRegistro(m_nomeDescricao))));
            m_descricao = m_text2->text();
        }
        m_mostrando = false;
    } catch (...) {
        // Without this reset after an error, later typing would be taken for the control's own
        // writing and never looked up.
        m_mostrando = false;
        ReportaErro(QStringLiteral("Mostra"));
    }
}

QString CtrlText::MontaDescricaoHierarquia(const QString& id, bool todos)
{
    // Reads the whole hierarchy, finds the path of the given id and joins the descriptions from
    // the top level down. The result is empty if the query fails, a needed field is missing or the
    // id is not there.
    auto r = m_banco->ConsultaRecordset(m_sqlH);
    if (!r || !r.Valor() || r.Valor()->RecordCount() == 0)
        return QString();
    Recordset& rs = *r.Valor();
    QHash<QString, int> porCaminho;
    QString caminho;
    const QVector<QVector<QVariant>>& linhas = rs.Linhas();
    const int iAuto = rs.IndiceCampo(m_campoAutoH), iHier = rs.IndiceCampo(m_campoHierarquia),
              iDesc = rs.IndiceCampo(m_campoDescricaoH), iMostra = rs.IndiceCampo(m_campoMostraDescricao);
    if (iAuto < 0 || iHier < 0 || iDesc < 0)
        return QString();
    for (int i = 0; i < linhas.size(); ++i) {
        // Each path is indexed by its row, so the levels above can be found whatever the order of
        // the rows. The first row with the id gives the path.
        porCaminho.insert(linhas[i][iHier].toString(), i);
        if (caminho.isEmpty() && TextoValorLookup(linhas[i][iAuto]) == id)
            caminho = linhas[i][iHier].toString();
    }
    if (caminho.isEmpty())
        return QString();
    QStringList prefixos;
    // Cuts the path at each dot: "1.2.3" gives "1" and "1.2", and the full path is added after the
    // loop.
    for (int p = caminho.indexOf(QLatin1Char('.')); p >= 0; p = caminho.indexOf(QLatin1Char('.'), p + 1))
        prefixos << caminho.left(p);
    prefixos << caminho;
    QString r2;
    for (const QString& pre : prefixos) {
        const auto it = porCaminho.constFind(pre);
        // A level without a row of its own is left out and the others are still joined.
        if (it == porCaminho.constEnd())
            continue;
        const QVector<QVariant>& l = linhas[*it];
        // A level is marked when its field is neither null nor zero; without that field no level
        // counts as marked, and the short description is empty.
        const bool mostra = iMostra >= 0 && !l[iMostra].isNull() && l[iMostra].toDouble() != 0;
        if (todos || mostra) {
            if (!r2.isEmpty())
                r2 += QLatin1Char(' ');
            r2 += l[iDesc].toString();
        }
    }
    return r2;
}

// ---------------------------------------------------------------- properties

QString CtrlText::Codigo() const
{
    // In advanced filter mode the code is the raw list as typed, such as "1;5;10-20"; otherwise it
    // is the code last accepted.
    return (m_modoFiltro && m_modoAvancado) ? m_text3->text() : m_codigo;
}

void CtrlText::setCodigo(const QString& valor)
{
    const AdiaAviso adia(*this);
    if (m_modoFiltro && m_modoAvancado) {
        m_text3->setText(valor);
        return;
    }
    // In free mode the value is taken as it comes, with no query and no change to the description.
    if (CamposLivre) {
        m_codigo = valor;
        DefineTextoCaixa(m_text1, valor);
        return;
    }
    if (Encontrar(valor, Por::Codigo)) {
        Mostra();
        return;
    }
    // Not found: the code box keeps its text so that typing can go on, but Codigo() is empty until
    // a record matches. The flag stops the emptied description from starting a search of its own.
    m_codigo.clear();
    m_mostrando = true;
    m_text2->clear();
    m_mostrando = false;
}

void CtrlText::setDescricao(const QString& valor)
{
    const AdiaAviso adia(*this);
    if (CamposLivre) {
        m_descricao = valor;
        DefineTextoCaixa(m_text2, valor);
        return;
    }
    // A hierarchy's description comes from its code and cannot select a record.
    if (Hierarquico())
        return;
    if (Encontrar(valor, Por::Descricao)) {
        Mostra();
        return;
    }
    // The mirror of setCodigo: the other box is emptied under the flag, so clearing the code does
    // not wipe the description being typed.
    m_codigo.clear();
    m_descricao = valor; // what was typed stays readable
    m_mostrando = true;
    m_text1->clear();
    m_mostrando = false;
}

void CtrlText::Clear()
{
    const AdiaAviso adia(*this);
    m_descricaoAbrev.clear();
    m_text3->clear();
    m_text1->clear();
    m_text2->clear();
    // The fields are emptied after the boxes because each clear() runs the change handlers, which
    // may write to these fields again.
    m_codigo.clear();
    m_descricao.clear();
}

void CtrlText::setCampo1Visivel(bool v)
{
    m_campo1Visivel = v;
    Redimensiona();
}

void CtrlText::setCampo2Visivel(bool v)
{
    m_campo2Visivel = v;
    Redimensiona();
}

void CtrlText::setCampo1Largura(double twips)
{
    m_campo1Largura = twips;
    Redimensiona();
}

void CtrlText::setModoFiltro(bool v)
{
    m_modoFiltro = v;
    // Advanced mode exists only within filter mode, so leaving the one ends the other.
    if (!v)
        m_modoAvancado = false;
    Redimensiona();
}

void CtrlText::setModoAvancado(bool v)
{
    // Outside filter mode, switching on brings a warning, while switching off is silently
    // accepted.
    if (!m_modoFiltro) {
        if (v)
            Avisa(QStringLiteral("Somente é possivel usar modo avançado em modo filtro."));
        return;
    }
    m_modoAvancado = v;
    Redimensiona();
}

void CtrlText::setToolTipText(const QString& t)
{
    m_toolTip = t;
    m_text1->setToolTip(t);
    m_text2->setToolTip(t);
}

void CtrlText::setFonte(const QFont& f)
{
    m_text1->setFont(f);
    m_text2->setFont(f);
    setFont(f);
}

void CtrlText::setForeColor(const QColor& c)
{
    for (QLineEdit* e : {m_text1, m_text2}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, c);
        e->setPalette(p);
    }
}

void CtrlText::setBackColor(const QColor& c)
{
    for (QLineEdit* e : {m_text1, m_text2}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c);
        e->setPalette(p);
    }
}

void CtrlText::setHabilitado(bool v)
{
    setEnabled(v);
    for (QWidget* w : {static_cast<QWidget*>(m_text1), static_cast<QWidget*>(m_text2), static_cast<QWidget*>(m_text3),
                       static_cast<QWidget*>(m_cmdProc), static_cast<QWidget*>(m_chkVarios)})
        w->setEnabled(v);
    // Enabling the children above also enabled the description box, which must stay off for a
    // hierarchy.
    if (v && Hierarquico())
        m_text2->setEnabled(false);
}

// Brings the layout in line with the mode flags, so each setter that changes one calls it. In
// advanced mode the list box replaces the other two.
void CtrlText::Redimensiona()
{
    // A width of 60 twips or less counts as not set and leaves the code box at its natural size.
    const int larg1 = m_campo1Largura > 60 ? PixelsDeTwips(m_campo1Largura) : 0;
    if (larg1 > 0)
        m_text1->setFixedWidth(larg1);
    const bool avancado = m_modoFiltro && m_modoAvancado;
    m_chkVarios->setVisible(m_modoFiltro);
    m_chkVarios->setChecked(m_modoAvancado);
    m_text1->setVisible(m_campo1Visivel && !avancado);
    m_text2->setVisible(m_campo2Visivel && !avancado);
    m_text3->setVisible(avancado);
    // Without the description box the code box takes what is left of the width.
    auto* l = qobject_cast<QHBoxLayout*>(layout());
    l->setStretchFactor(m_text1, m_campo2Visivel ? 0 : 1);
    // setFixedWidth above pinned both limits, so the maximum must be released for the box to grow;
    // the requested width remains as its minimum.
    if (!m_campo2Visivel)
        m_text1->setMaximumWidth(QWIDGETSIZE_MAX), m_text1->setMinimumWidth(larg1);
}

void CtrlText::resizeEvent(QResizeEvent* ev)
{
    QWidget::resizeEvent(ev);
}

// ---------------------------------------------------------------- typing

void CtrlText::AtualizaToolTip(QLineEdit* caixa)
{
    // A tooltip given by the host wins. Without one the box shows its own text there, which helps
    // when it is wider than the box.
    if (m_toolTip.isEmpty())
        caixa->setToolTip(caixa->text());
}

void CtrlText::TrataMudancaCodigo(const QString& texto)
{
    // Runs for typing and for text set from code alike. Unless the control itself is writing, each
    // change is looked up, and Change follows once the fields are up to date.
    const AdiaAviso adia(*this);
    AtualizaToolTip(m_text1);
    if (!m_mostrando) {
        if (CamposLivre)
            m_codigo = texto;
        else
            setCodigo(texto);
    }
    Q_EMIT Change();
}

void CtrlText::TrataMudancaDescricao(const QString& texto)
{
    const AdiaAviso adia(*this);
    AtualizaToolTip(m_text2);
    if (!m_mostrando) {
        if (CamposLivre) {
            m_descricao = texto;
            // In free mode a description that matches a record brings its code along without
            // rewriting the description; one that does not match is kept and the code is emptied.
            if (Encontrar(texto, Por::Descricao))
                m_codigo = TextoValorLookup(m_rs->Value(CampoDoRegistro(m_nomeCodigo)));
            else
                setCodigo(QString()), m_text1->clear();
        } else {
            setDescricao(texto);
        }
    }
    Q_EMIT Change();
}

// Settles the code box when the focus leaves it: a code that is found is shown in the record's
// spelling, and one that is not empties the whole control. An empty box or free mode changes
// nothing.
void CtrlText::SaiCodigo()
{
    const AdiaAviso adia(*this);
    if (CamposLivre || m_text1->text().isEmpty())
        return;
    if (Encontrar(m_text1->text(), Por::Codigo)) {
        m_codigo = m_text1->text();
        Mostra();
    } else {
        Clear();
    }
}

void CtrlText::SaiDescricao()
{
    const AdiaAviso adia(*this);
    // With a code in its box the record is already decided, so the description is searched only
    // when there is none.
    if (CamposLivre || Hierarquico() || !m_text1->text().isEmpty())
        return;
    if (Encontrar(m_text2->text(), Por::Descricao)) {
        m_descricao = m_text2->text();
        Mostra();
    } else {
        // Kept before Clear empties the box, since the message quotes it.
        const QString digitado = m_text2->text().trimmed();
        Clear();
        if (!AvisoNaoEncontrado.isEmpty() && !digitado.isEmpty() && m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(AvisoNaoEncontrado.arg(digitado), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
    }
}

// Completes the box from the first record that begins with the text so far plus the new character.
// True means the text has been written and the key must not reach the box; false leaves the key to
// it.
bool CtrlText::AutoAcha(QLineEdit* caixa, const QString& caractere)
{
    try {
        // Control characters such as Backspace, and the dot, are left to the box.
        if (caractere.isEmpty() || caractere.at(0).unicode() < 32 || caractere == QLatin1String("."))
            return false;
        // A selected remainder is an earlier completion, not typing. With "Parafuso" in the box,
        // "afuso" selected and "a" pressed, the search is for "Para".
        const int caret = caixa->hasSelectedText() ? caixa->selectionStart() : caixa->cursorPosition();
        const QString digitado = SemAspas(caixa->text().left(caret) + caractere);
        // A leading wildcard is no prefix, so nothing is completed.
        if (digitado.isEmpty() || digitado.startsWith(QLatin1Char('%')) || digitado.startsWith(QLatin1Char('*')))
            return false;
        const QString nome = caixa == m_text1 ? m_nomeCodigo : m_nomeDescricao;
        const QString campo = CampoDoRegistro(nome);
        if (campo.isEmpty() || !m_sql.Valida())
            return false;
        const QString coluna = SqlLookup::ColunaDerivada(campo);
        bool achou = false;
        // Numbers are matched whole, not by their first digits: typing 1 looks for code 1, not for
        // 10.
        if (!EhTexto(nome)) {
            const QVariant n = NumeroDigitado(digitado);
            if (!n.isValid())
                return false;
            achou = ExecutaConsulta(coluna + QStringLiteral(" = ?"), {n}, QString());
        } else {
            const bool pg = m_banco->TipoBanco != kBancoArquivo;
            const QString c = pg ? QStringLiteral("CAST(%1 AS citext)").arg(coluna) : coluna;
            QString cond = c + QStringLiteral(" LIKE ? ESCAPE '\\'");
            QVariantList valores{PrefixoLike(digitado)};
            // A range on the column lets the server walk its index from the typed prefix; the
            // LIKE still decides. Only for prefixes whose bounds sort plainly.
            static const QRegularExpression simples(QStringLiteral("^[\\p{L}\\p{N} ]*[a-y0-8]$"));
            const QString minusc = digitado.toLower();
            if (pg && simples.match(minusc).hasMatch()) {
                QString acima = minusc;
                // Raises the last character by one to get the upper bound: "para" gives >= "para"
                // and < "parb". The pattern leaves out a final z or 9, and those prefixes rely on
                // LIKE alone.
                acima.back() = QChar(acima.back().unicode() + 1);
                cond += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(c);
                valores << minusc << acima;
            }
            achou = ExecutaConsulta(cond, valores, c);
        }
        if (!achou)
            return false;
        const QString valor = TextoValorLookup(m_rs->Value(campo));
        // The selection below counts characters from the start, so the value found must really
        // begin with what was typed. A typed "01" finds the number 1, but the text "1" does not
        // begin with "01", and the key goes to the box.
        if (valor.left(digitado.size()).compare(digitado, Qt::CaseInsensitive) != 0)
            return false;
        const int n = digitado.size();
        DefineTextoCaixa(caixa, valor);
        // Selects the part not typed, so the next key replaces it. This comes after the write
        // because the write runs the change handler and a lookup of its own.
        caixa->setSelection(n, valor.size() - n);
        return true;
    } catch (...) {
        ReportaErro(QStringLiteral("AutoAcha"));
        return false;
    }
}

// Moves to the first (0), previous (1), next (2) or last (any other mode) record. The rows are
// numbered in the SQL's own order, the number of the current code is read, and the code standing
// at the target number is then looked up and shown.
void CtrlText::MontaCursor(int modo)
{
    try {
        if (!m_banco || !m_sql.Valida() || m_exprCodigo.isEmpty())
            return;
        QStringList itens;
        const QString ordemBase = m_sql.Ordem().isEmpty() ? m_exprCodigo : m_sql.Ordem();
        // ROW_NUMBER orders by source expressions, so a plain result name is replaced by its
        // expression where one is known. The direction is cut off first and put back after: "
        // DESC" would otherwise be taken as part of the name.
        for (QString item : SqlLookup::DivideVirgulas(ordemBase)) {
            QString dir;
            static const QRegularExpression d(QStringLiteral("\\s+(ASC|DESC)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
            if (auto m = d.match(item); m.hasMatch()) {
                dir = QLatin1Char(' ') + m.captured(1);
                item = item.left(m.capturedStart());
            }
            if (!item.contains(QLatin1Char('.'))) {
                const QString e = m_sql.ExpressaoCampo(item);
                if (!e.isEmpty())
                    item = e;
            }
            itens << item + dir;
        }
        const QString onde = m_sql.Condicao().isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_sql.Condicao();
        const QString interna = QStringLiteral(
                                    "SELECT %1 AS vk_cod, ROW_NUMBER() OVER (ORDER BY %2) AS vk_linha FROM %3%4")
                                    .arg(m_exprCodigo, itens.join(QStringLiteral(", ")), m_sql.Origem(), onde);
        const bool texto = EhTexto(m_nomeCodigo);
        // Stays 0 when there is no code or its row is not found; both previous and next then lead
        // to row 1.
        int atual = 0;
        if (!m_codigo.isEmpty()) {
            const QVariant cod = texto ? QVariant(SemAspas(m_codigo)) : NumeroDigitado(SemAspas(m_codigo));
            if (cod.isValid()) {
                auto r = m_banco->ConsultaValor(
                    QStringLiteral("SELECT vk_linha FROM (%1) a WHERE a.vk_cod = ? LIMIT 1").arg(interna), {cod});
                if (!r)
                    return;
                atual = r.Valor().toInt();
            }
        }
        auto total = m_banco->ConsultaValor(QStringLiteral("SELECT count(*) FROM %1%2").arg(m_sql.Origem(), onde));
        if (!total)
            return;
        const int n = total.Valor().toInt();
        int alvo = 1;
        switch (modo) {
        case 0: alvo = 1; break;
        case 1: alvo = qMax(1, atual - 1); break;
        // Stays within the rows: at row 10 of 10, next gives min(11, 10) = 10. With no rows the
        // target is 0, which no row has, and nothing changes.
        case 2: alvo = qMin(atual + 1, n); break;
        default: alvo = n; break;
        }
        auto cod = m_banco->ConsultaValor(QStringLiteral("SELECT vk_cod FROM (%1) a WHERE a.vk_linha = ?").arg(interna),
                                          {alvo});
        if (!cod || cod.Valor().isNull())
            return;
        QString coluna = SqlLookup::ColunaDerivada(CampoDoRegistro(m_nomeCodigo));
        if (texto && m_banco->TipoBanco != kBancoArquivo)
            coluna = QStringLiteral("CAST(%1 AS citext)").arg(coluna);
        if (ExecutaConsulta(coluna + QStringLiteral(" = ?"), {cod.Valor()}, QString()))
            Mostra();
    } catch (...) {
        ReportaErro(QStringLiteral("MontaCursor"));
    }
}

bool CtrlText::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        int codigo = codigotecla::KeyDown(k);
        int shift = Modificadores(k);
        Q_EMIT KeyDown(codigo, shift);
        // A code of 0 after the signal consumes the key before any of the handling below.
        if (codigo == 0)
            return true;
        if (codigo == 118 && HabilitaF7) {
            Abre_Localiza();
            return true;
        }
        if (obj == m_text2 && (codigo == 38 || codigo == 40)) {
            // In the description box Up and Down step to the previous and next record, and with
            // Ctrl alone they jump to the first and last.
            const bool ctrl = shift == 2;
            MontaCursor(codigo == 38 ? (ctrl ? 0 : 1) : (ctrl ? 3 : 2));
            return true;
        }
        // Completion gets the key before the box does and stands aside in free mode, where texts
        // need not exist in the table.
        if ((obj == m_text1 || obj == m_text2) && !CamposLivre && !k->text().isEmpty()) {
            if (AutoAcha(static_cast<QLineEdit*>(obj), k->text()))
                return true;
        }
    } else if (ev->type() == QEvent::FocusIn) {
        auto* f = static_cast<QFocusEvent*>(ev);
        if (obj == m_text1 || obj == m_text2) {
            auto* caixa = static_cast<QLineEdit*>(obj);
            // Waits for the event loop, so a mouse click that gave the focus does not undo the
            // selection. With the box as context the timer is dropped if the box is destroyed
            // first.
            if (f->reason() != Qt::PopupFocusReason)
                QTimer::singleShot(0, caixa, [caixa] { SelecionaTexto(caixa); });
        } else if (obj == m_text3) {
            QTimer::singleShot(0, m_text3, [this] { m_text3->end(false); });
        }
    } else if (ev->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(ev);
        // Only a move inside the window leaves the box (a modal dialog or another window does not).
        if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason) {
            if (obj == m_text1)
                SaiCodigo();
            else if (obj == m_text2)
                SaiDescricao();
        }
    }
    return QWidget::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- search dialog

void CtrlText::Abre_Localiza()
{
    try {
        if (!m_banco || !m_sql.Valida())
            return;
        // Runs the base query again so that the dialog gets current fields and columns and
        // m_baseTemLinhas reflects the table as it is now.
        AbreConsultaBase();
        int condicao = CondicaoPadrao;
        int foco = 0;
        // A default focus set by the host wins. Otherwise an empty base query changes both the
        // focus and the condition the dialog starts with.
        if (FocoPadraoBusca != 0)
            foco = 1;
        else if (!m_baseTemLinhas)
            foco = 1, condicao = 7;
        const QString chave = ChaveConfiguracao();
        const QString app = m_ctx.TituloPrograma;
        bool limite = true;
        QString campoPadrao = m_campoPadraoFiltro;
        // The user's last condition, limit and search field override the defaults above. A stored
        // condition that is not numeric counts as 0, and the limit is on when nothing is stored.
        if (!chave.isEmpty()) {
            const QVariant c = ConfiguracaoUsuario::Le(app, QStringLiteral("Localizar"), chave);
            if (c.isValid())
                condicao = RuntimeVB::IsNumeric(c.toString()) ? RuntimeVB::CLng(c.toString()) : 0;
            limite = ConfiguracaoUsuario::Le(app, QStringLiteral("LocalizarLimite"), chave, QStringLiteral("True"))
                         .toString()
                         .compare(QLatin1String("True"), Qt::CaseInsensitive)
                == 0;
            campoPadrao =
                ConfiguracaoUsuario::Le(app, QStringLiteral("LocalizarCampoPadrao"), chave, campoPadrao).toString();
            // The remembered field also replaces the host's default for later use by this control.
            m_campoPadraoFiltro = campoPadrao;
        }
        // The previous dialog was kept until now so that Localizar() could still be read after it
        // closed.
        delete m_frm;
        m_frm = new FrmLocalizar(m_ctx, window());
        m_frm->Abre(this, Rotulo, m_banco, m_sqlEmUso, m_rs ? m_rs->Campos() : QVector<Recordset::Campo>(), m_colunas,
                    m_nomeCodigo, m_nomeDescricao, m_campoPadraoFiltro, m_campoHierarquia, m_campoPai, m_campoAutoH,
                    m_campoDescricaoH, m_sqlH, condicao, foco, ColunasAutoSize, limite);
        m_frm->ProcurarAuto = ProcuraAuto;
        const bool avancado = m_modoFiltro && m_modoAvancado;
        // Opens the dialog on what the control already shows: by code if there is one, otherwise
        // by the description in the default search field.
        if (!avancado && ProcuraAuto && !m_text2->text().isEmpty() && !m_campoPadraoFiltro.isEmpty()) {
            if (m_codigo.isEmpty())
                m_frm->Posiciona(m_campoPadraoFiltro, m_text2->text(), false);
            else
                m_frm->Posiciona(m_nomeCodigo, m_codigo, true);
        }
        // Reached when the base query had no rows: the description becomes the search word, and
        // the focus goes back to 0 if that brings rows.
        if (FocoPadraoBusca == 0 && foco == 1) {
            m_frm->PalavraChave()->setText(m_text2->text());
            if (m_frm->Rst() && m_frm->Rst()->rowCount() > 0)
                m_frm->Foco = 0;
        }
        for (QWidget* w : m_frm->findChildren<QWidget*>())
            w->setFont(m_text1->font());
        if (auto* b = m_frm->findChild<QPushButton*>(QStringLiteral("CmdExcel")))
            b->setEnabled(HabilitaExcel);
        if (auto* b = m_frm->findChild<QPushButton*>(QStringLiteral("CmdImprimir")))
            b->setEnabled(HabilitaImpressao);
        m_localizarAberto = true;
        m_frm->exec();
        m_localizarAberto = false;
        if (Campo2Visivel() && m_text2->isEnabled() && m_text2->isVisible())
            m_text2->setFocus();
        else if (m_text1->isEnabled() && m_text1->isVisible())
            m_text1->setFocus();
        // An empty code means that the dialog was closed without a choice.
        m_escolheu = !m_frm->Codigo.isEmpty();
        if (m_escolheu) {
            // setCodigo would store the code in free mode without reading the record, so the
            // record is found and shown here to bring the description too.
            if (CamposLivre) {
                if (Encontrar(m_frm->Codigo, Por::Codigo)) {
                    m_codigo = m_frm->Codigo;
                    Mostra();
                }
            } else if (m_baseTemLinhas) {
                if (avancado) {
                    // Adds the choice to the typed list, with one separator: "1;5" and 9 give
                    // "1;5;9". A list that already ends in ";", even with spaces after it, gets no
                    // second one, and an empty list becomes just "9".
                    QString t = m_text3->text();
                    QString semFim = t;
                    while (semFim.endsWith(QLatin1Char(' ')))
                        semFim.chop(1);
                    if (!t.trimmed().isEmpty() && !semFim.endsWith(QLatin1Char(';')))
                        t += QLatin1Char(';');
                    m_text3->setText(t + m_frm->Codigo);
                } else {
                    setCodigo(m_frm->Codigo);
                }
            }
            // The dialog's settings are remembered only after a choice, so cancelling leaves the
            // earlier ones in place.
            if (!chave.isEmpty()) {
                ConfiguracaoUsuario::Grava(app, QStringLiteral("Localizar"), chave,
                                           QString::number(m_frm->CondicaoSelecionada));
                ConfiguracaoUsuario::Grava(app, QStringLiteral("LocalizarLimite"), chave,
                                           m_frm->Limite ? QStringLiteral("True") : QStringLiteral("False"));
                ConfiguracaoUsuario::Grava(app, QStringLiteral("LocalizarCampoPadrao"), chave, m_frm->CampoPadrao);
            }
        }
        // Sent after a cancelled search as well; e tells listeners whether something was chosen.
        bool e = m_escolheu;
        Q_EMIT AposFecharLocalizar(e);
    } catch (...) {
        m_localizarAberto = false;
        TrataErro(m_ctx, QStringLiteral("CtrlText.Abre_Localiza"));
    }
}

// ---------------------------------------------------------------- filter mode

QString CtrlText::RetornaFiltro(bool Crystal)
{
    QString r;
    try {
        // Without a table and a field to filter on there is no condition, and the empty result is
        // not treated as an error.
        if (TabelaFiltro.isEmpty() || CampoFiltro.isEmpty())
            return r;
        const QString codigos = m_chkVarios->isChecked() ? m_text3->text() : m_codigo;
        const QString coluna = TabelaFiltro + QLatin1Char('.') + CampoFiltro;
        const ClsColuna* c = Coluna(CampoDoRegistro(m_nomeCodigo));
        // A numeric code column gets a number filter; text, dates and a column that is not found
        // get a text filter.
        if (c && c->Tipo == 0)
            r = ModuloTextBox::MontaFiltroNumero(coluna, codigos, Crystal);
        else
            r = ModuloTextBox::MontaFiltroTexto(m_ctx, coluna, codigos, Crystal);
        // Codes that give no condition are reported as invalid, while an empty selection silently
        // means no filter.
        if (r.isEmpty() && !codigos.isEmpty())
            Avisa(QStringLiteral("Filtro inválido."));
    } catch (...) {
        ReportaErro(QStringLiteral("RetornaFiltro"));
    }
    return r;
}

// The same filter with its values bound: the text returned goes with the values appended to
// Valores, so both must be passed to the query together.
QString CtrlText::RetornaFiltro(QVariantList& Valores)
{
    QString r;
    try {
        if (TabelaFiltro.isEmpty() || CampoFiltro.isEmpty())
            return r;
        const QString codigos = m_chkVarios->isChecked() ? m_text3->text() : m_codigo;
        const QString coluna = TabelaFiltro + QLatin1Char('.') + CampoFiltro;
        const ClsColuna* c = Coluna(CampoDoRegistro(m_nomeCodigo));
        QVariantList valores;
        if (c && c->Tipo == 0)
            r = ModuloTextBox::MontaFiltroNumero(coluna, codigos, false, &valores);
        else
            r = ModuloTextBox::MontaFiltroTexto(m_ctx, coluna, codigos, false, false, false, m_banco, &valores);
        if (r.isEmpty() && !codigos.isEmpty())
            Avisa(QStringLiteral("Filtro inválido."));
        // Appended at the end, after whatever the caller had already collected. If building the
        // filter throws, the caller's list stays as it was.
        Valores << valores;
    } catch (...) {
        ReportaErro(QStringLiteral("RetornaFiltro"));
    }
    return r;
}

// Ready to be put after an existing condition: a filter f comes back as " AND f ", and no filter
// as an empty string, so the caller needs no test.
QString CtrlText::RetornaFiltroAdd(bool Crystal)
{
    const QString f = RetornaFiltro(Crystal);
    return f.isEmpty() ? QString() : QStringLiteral(" AND ") + f + QLatin1Char(' ');
}

void CtrlText::AddFiltro(QString& Filtro, bool Crystal)
{
    const QString f = RetornaFiltro(Crystal);
    // Leaves before AdicionaAnd, so without a filter the caller's text is not touched.
    if (f.isEmpty())
        return;
    ModuloTextBox::AdicionaAnd(Filtro);
    Filtro += f;
}

// In filter mode this asks whether there is something to filter by, otherwise whether a record is
// loaded. For a typed list it builds the filter, so an invalid list also shows the warning.
bool CtrlText::TemRegistro()
{
    try {
        if (m_modoFiltro) {
            if (m_chkVarios->isChecked())
                return !RetornaFiltro(true).isEmpty();
            return !Codigo().isEmpty();
        }
        return m_rs && m_rs->RecordCount() > 0;
    } catch (...) {
        ReportaErro(QStringLiteral("TemRegistro"));
        return false;
    }
}

// Null until the first search; afterwards the closed dialog stays available until the next search
// or the end of the control.
FrmLocalizar* CtrlText::Localizar() const
{
    return m_frm.data();
}
