/*
 * Composes a product code from classification lookups and hands it to the caller's box on closing.
 * Leaving a lookup discards the code shown and builds it again: the chosen ids form a prefix, and
 * the highest number already used in CadPro with that prefix gives the next one. In installation
 * 145 the type only narrows the list of states, and the state alone makes the prefix. Once a code
 * is there, leaving its box closes the window, and closeEvent delivers the text.
 */
#include "masterdata/materiais/FrmGerarCodigo.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/lookup/CtrlText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Installations with their own code rules: 131 names the levels, 145 codes by state alone.
constexpr int kInstalacaoNomes = 131;
constexpr int kInstalacaoEstado = 145;

// The constructor spells the same names when it opens the lookups, so a renamed table has to be
// changed in both places.
const char* const kTabelas[] = {"CadProTipo", "CadProEstado", "CadProClasse"};

// Climbs from the object itself through its parents. Null is inside nothing, so focus arriving
// from outside the application counts as leaving no lookup.
bool DentroGerar(const QObject* objeto, const QWidget* caixa)
{
    for (const QObject* o = objeto; o; o = o->parent())
        if (o == caixa)
            return true;
    return false;
}

// The filter goes into the statement as it is, so a caller must pass any value in it already
// quoted as SQL.
QString SqlClassificacao(const QString& tabela, const QString& filtro = QString())
{
    return QStringLiteral("Select id as ID, descricao from %1%2 order by descricao")
        .arg(tabela, filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro);
}

} // namespace

FrmGerarCodigo::FrmGerarCodigo(ContextoSistema& ctx, int instalacao, QLineEdit* destino, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_ctx(ctx), m_instalacao(instalacao), m_destino(destino)
{
    setObjectName(QStringLiteral("FrmGerarCodigo"));
    setWindowTitle(QStringLiteral("Geração de Código"));
    auto* raiz = new QVBoxLayout(this);
    auto* dados = new QGroupBox(QStringLiteral("Dados:"), this);
    dados->setObjectName(QStringLiteral("FraDados"));
    raiz->addWidget(dados);
    auto* grade = new QGridLayout(dados);

    const bool nomes = m_instalacao == kInstalacaoNomes;
    const QString rotulos[] = {nomes ? QStringLiteral("Tipo:") : QStringLiteral("Parâmetro 1:"),
                               nomes ? QStringLiteral("Estado:") : QStringLiteral("Parâmetro 2:"),
                               nomes ? QStringLiteral("Classe:") : QStringLiteral("Parâmetro 3:"),
                               QStringLiteral("Código:")};
    CtrlTipo = new CtrlText(m_ctx, this, QStringLiteral("CtrlTipo"));
    CtrlEstado = new CtrlText(m_ctx, this, QStringLiteral("CtrlEstado"));
    CtrlClasse = new CtrlText(m_ctx, this, QStringLiteral("CtrlClasse"));
    TxtCodigo = new QLineEdit(this);
    TxtCodigo->setObjectName(QStringLiteral("TxtCodigo"));
    QWidget* controles[] = {CtrlTipo, CtrlEstado, CtrlClasse, TxtCodigo};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(rotulos[i], dados);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        l->setBuddy(controles[i]);
        grade->addWidget(l, i, 0);
        grade->addWidget(controles[i], i, 1);
        controles[i]->setMinimumWidth(controles[i]->fontMetrics().averageCharWidth() * 45);
    }
    // Lets eventFilter see the focus events of the code box, which drive the selection of its text
    // and the closing of the window.
    TxtCodigo->installEventFilter(this);

    // Leaving a lookup for another control of this window, once the lookup has taken what was
    // typed in it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (!agora || !DentroGerar(agora, this))
            return;
        for (CtrlText* lookup : {CtrlTipo, CtrlEstado, CtrlClasse})
            if (DentroGerar(antes, lookup) && !DentroGerar(agora, lookup)) {
                // The type is handled before the code is built: in installation 145 it empties the
                // state, and MontaCodigo must see that, or it would build a code from a state of
                // the former type.
                if (lookup == CtrlTipo)
                    CtrlTipo_LostFocus();
                MontaCodigo();
            }
    });

    if (TabelasExistem()) {
        AbreLookup(CtrlTipo, SqlClassificacao(QStringLiteral("CadProTipo")));
        AbreLookup(CtrlClasse, SqlClassificacao(QStringLiteral("CadProClasse")));
        // Installation 145 gets its states later, from CtrlTipo_LostFocus, once the type is known.
        if (m_instalacao != kInstalacaoEstado)
            AbreLookup(CtrlEstado, SqlClassificacao(QStringLiteral("CadProEstado")));
    }
    resize(sizeHint());
}

bool FrmGerarCodigo::TabelasExistem()
{
    // The classification tables belong to the schema; this window only reads them.
    QStringList faltam;
    // Goes through the whole list instead of stopping at the first gap, so that a single message
    // names every missing table.
    for (const char* t : kTabelas)
        if (!m_ctx.DBPrincipal->TabelaExiste(QString::fromLatin1(t)))
            faltam << QString::fromLatin1(t);
    if (faltam.isEmpty())
        return true;
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(QStringLiteral("As tabelas de classificação de produtos (%1) não existem neste banco "
                                                "de dados: a geração de código não está disponível.")
                                     .arg(faltam.join(QStringLiteral(", "))),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    return false;
}

void FrmGerarCodigo::AbreLookup(CtrlText* lookup, const QString& sql)
{
    lookup->DefineColunas({{QStringLiteral("descricao"), QStringLiteral("Descrição")}});
    // "ID" has to match the alias that SqlClassificacao gives to the key column.
    lookup->Abre(sql, m_ctx.DBPrincipal, QStringLiteral("ID"), QStringLiteral("descricao"),
                 QStringLiteral("descricao"));
}

void FrmGerarCodigo::CtrlTipo_LostFocus()
{
    if (m_instalacao != kInstalacaoEstado || !CtrlEstado)
        return;
    // The state chosen before may not belong to the new type, so it is dropped before the list is
    // opened again.
    CtrlEstado->Clear();
    // The states of the chosen type are those whose number begins with it.
    const QString tipo = CtrlTipo->Codigo();
    // Without a type, id <> id holds for no row and the list is empty. Type 3 gives the pattern
    // 3%, which takes state 30112 but not 13011; the cast is there because the comparison is made
    // on text.
    const QString filtro = tipo.isEmpty()
        ? QStringLiteral("id <> id")
        : QStringLiteral("CAST(id AS varchar(20)) like ") + m_ctx.DBPrincipal->LiteralTexto(tipo + QLatin1Char('%'));
    AbreLookup(CtrlEstado, SqlClassificacao(QStringLiteral("CadProEstado"), filtro));
}

QString FrmGerarCodigo::ProximoCodigo(DBFunc& db, const QString& prefixo, int tamanho)
{
    // Only codes with the prefix, the exact total length and a numeric ending compete, and the
    // endings are sorted as numbers. With prefix "30112." and length 11 (six characters plus five
    // digits), a highest code of 30112.00041 gives 41 + 1, so the result is 30112.00042.
    const auto r = db.ConsultaValor(
        QStringLiteral("SELECT castfloat(right(codigo, 5)) AS cod FROM cadpro WHERE codigo LIKE ? AND len(codigo) = ? "
                       "AND isnumeric(right(codigo, 5)) <> 0 ORDER BY castfloat(right(codigo, 5)) DESC LIMIT 1"),
        {QString(prefixo + QLatin1Char('%')), tamanho});
    if (!r.Ok() || r.Valor().isNull())
        return prefixo + QStringLiteral("00001");
    return prefixo + RuntimeVB::Format(RuntimeVB::CDbl(r.Valor()) + 1, QStringLiteral("00000"));
}

void FrmGerarCodigo::MontaCodigo()
{
    // Emptied before anything is checked, so that an incomplete choice does not leave an earlier
    // code for closeEvent to deliver.
    TxtCodigo->clear();
    DBFunc& db = *m_ctx.DBPrincipal;
    if (m_instalacao == kInstalacaoEstado) {
        if (!CtrlEstado->Codigo().isEmpty())
            TxtCodigo->setText(ProximoCodigo(db, CtrlEstado->Codigo() + QLatin1Char('.'), 11));
        return;
    }
    if (CtrlTipo->Codigo().isEmpty() || CtrlEstado->Codigo().isEmpty() || CtrlClasse->Codigo().isEmpty())
        return;
    // The ids are joined without a separator: 1, 20 and 3 make the prefix 1203, and five digits
    // complete the nine characters, as in 120300001.
    TxtCodigo->setText(ProximoCodigo(db, CtrlTipo->Codigo() + CtrlEstado->Codigo() + CtrlClasse->Codigo(), 9));
}

bool FrmGerarCodigo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TxtCodigo) {
        if (evento->type() == QEvent::FocusIn) {
            // Put off until the event loop runs again, because the box handles this event, and the
            // mouse click that may have caused it, after the filter and could undo the selection.
            QTimer::singleShot(0, TxtCodigo, [this] { SelecionaTexto(TxtCodigo); });
        } else if (evento->type() == QEvent::FocusOut) {
            const auto razao = static_cast<QFocusEvent*>(evento)->reason();
            // Switching windows or opening a popup also takes the focus away but does not mean the
            // clerk has finished. Closing waits for the event loop so that the window does not
            // close in the middle of a focus change.
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && !TxtCodigo->text().isEmpty())
                QTimer::singleShot(0, this, [this] { close(); });
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmGerarCodigo::keyPressEvent(QKeyEvent* evento)
{
    // Escape also passes through closeEvent, so a code already composed is still delivered.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter moves to the next field.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // From a filled code box this moves the focus away, which in turn closes the window
        // through eventFilter.
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmGerarCodigo::closeEvent(QCloseEvent* evento)
{
    // An empty code leaves the caller's text untouched. The destination box must still exist
    // whenever the window closes.
    if (m_destino && !TxtCodigo->text().isEmpty())
        m_destino->setText(TxtCodigo->text());
    QWidget::closeEvent(evento);
}
