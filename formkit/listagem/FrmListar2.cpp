/*
 * Loads the caller's query into a paged model when the dialog is shown, formats the columns for
 * the kind in Tabela and turns a double click or Enter into a result. SQL and Tabela have to be
 * set before showing; Retorno and Retorno1 are read after the dialog is accepted. Carrega fills
 * the model, Formata dresses the columns and Escolhe acts on the current row, each working on the
 * same m_modelo. m_carregado stops a second load on a later show, and m_desativado lets a return
 * to the window be told from its first activation.
 */
#include "formkit/listagem/FrmListar2.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/listagem/ServicoEditorOperacao.h"
#include "formkit/lookup/SqlLookup.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kListaPosto = QStringLiteral("ListaPosto");
const QString kVadrenkII = QStringLiteral("VadrenkII");
} // namespace

FrmListar2::FrmListar2(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmListar2"));
    setWindowTitle(QStringLiteral("Listagem"));
    auto* l = new QVBoxLayout(this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    l->addWidget(m_grade);
    // The filter sees the grid's keys before the table view does, so Enter and Esc keep their
    // meaning for the dialog while the grid has the focus.
    m_grade->installEventFilter(this);
    connect(m_grade, &QTableView::doubleClicked, this, &FrmListar2::Escolhe);
    resize(PixelsDeTwips(9000), PixelsDeTwips(5000));
}

// Creates the model on the first call and reuses it on reloads, so the view stays bound to one
// model. Failures are reported here and come back as false.
bool FrmListar2::Carrega()
{
    try {
        if (!m_modelo) {
            m_modelo = new ModeloPaginado(m_ctx.BancoPrincipal(), this);
            m_modelo->setObjectName(QStringLiteral("DTPM"));
            m_grade->setModel(m_modelo);
        }
        const SqlLookup q = SqlLookup::Divide(SQL);
        // The throw lands in the catch below, so SQL that cannot be divided is reported in the
        // same way as a database error.
        if (!q.Valida())
            throw ErroSistema(ErroSistema::DB_E_ERRORSINCOMMAND, QStringLiteral("Consulta inválida: ") + SQL);
        const bool ok = m_modelo->Abre(q.Texto(QString(), QStringLiteral("-"), -1), {}, q.Ordem(), q.Limite());
        // A failed open leaves this false, so the next show tries again and event() does not
        // format on activation.
        m_carregado = ok;
        return ok;
    } catch (...) {
        TrataErro(m_ctx, QString());
        return false;
    }
}

// Starts with the field names and an alignment by field type, lets the kind override single
// columns and then hands the lists to the model. It can run many times, so each column is made
// visible again before the kind hides its own.
void FrmListar2::Formata()
{
    if (!m_modelo)
        return;
    const QString t = Tipo();
    QStringList rotulos;
    QVector<int> alinh;
    const int n = m_modelo->columnCount();
    for (int i = 0; i < n; ++i) {
        rotulos << m_modelo->Campos().at(i).Name;
        const int tipo = m_modelo->Campos().at(i).Type;
        alinh << (ModeloPaginado::TipoNumero(tipo) ? 1 : ModeloPaginado::TipoData(tipo) ? 2 : 0);
        m_grade->setColumnHidden(i, false);
    }
    // Each argument has a value that leaves things as they are: a null caption, a negative
    // alignment, a width of 0. col(0, QString(), -1, 500) changes just the width. A column beyond
    // the query's last one is ignored.
    auto col = [&](int i, const QString& rotulo, int alinhamento, double largura) {
        if (i >= n)
            return;
        if (!rotulo.isNull())
            rotulos[i] = rotulo;
        if (alinhamento >= 0)
            alinh[i] = alinhamento;
        if (largura > 0)
            m_grade->setColumnWidth(i, PixelsDeTwips(largura));
    };
    // Finds the column by field name, so the order of the SELECT does not matter and a field the
    // query lacks is skipped.
    auto porNome = [&](const QString& nome, const QString& rotulo, int alinhamento, double largura,
                       bool oculta = false) {
        const int i = m_modelo->IndiceCampo(nome);
        if (i < 0)
            return;
        col(i, rotulo, alinhamento, largura);
        m_grade->setColumnHidden(i, oculta);
    };
    if (t == QLatin1String("COPOS")) {
        col(0, QStringLiteral("Cod. Cliente"), 0, 1000);
        col(1, QStringLiteral("Nome"), 0, 4000);
    } else if (t == QLatin1String("CADPOSTOVAL")) {
        // These widths are in twips and are the ones Escolhe saved at the last choice; 3000 and
        // 1000 serve until something has been saved.
        col(0, QStringLiteral("Descrição"), 0,
            ConfiguracaoUsuario::Le(kVadrenkII, kListaPosto, QStringLiteral("Descricao"), 3000).toDouble());
        col(1, QStringLiteral("Custo"), 1,
            ConfiguracaoUsuario::Le(kVadrenkII, kListaPosto, QStringLiteral("Custo"), 1000).toDouble());
        // Hidden from the user but still read: Escolhe returns this column in Retorno1.
        if (n > 2)
            m_grade->setColumnHidden(2, true);
    } else if (t == QLatin1String("CADPOS")) {
        porNome(QStringLiteral("Prioridade"), QStringLiteral("Pri."), 2, 400);
        porNome(QStringLiteral("Descricao"), QString(), -1, 0, true);
        porNome(QStringLiteral("Data"), QStringLiteral("Data Seq."), 2, 1000);
        porNome(QStringLiteral("DtEntr"), QStringLiteral("Data Entr."), 2, 1000);
        porNome(QStringLiteral("Tempo"), QStringLiteral("Tempo(hrs)"), 1, 650);
        m_modelo->DefineFormato(m_modelo->IndiceCampo(QStringLiteral("Tempo")), QStringLiteral("#,##0.00"));
        porNome(QStringLiteral("Quant"), QStringLiteral("Quant"), 1, 550);
        porNome(QStringLiteral("Status"), QString(), 2, 600);
        porNome(QStringLiteral("NrServ"), QStringLiteral("O.S."), 1, 800);
        porNome(QStringLiteral("Posicao"), QString(), -1, 0, true);
        porNome(QStringLiteral("Hierarquia"), QStringLiteral("Posição"), -1, 800);
        porNome(QStringLiteral("NomeCli"), QStringLiteral("Cliente"), 0, 1300);
        porNome(QStringLiteral("Bruta"), QStringLiteral("Desenho"), 0, 1330);
        porNome(QStringLiteral("Denominacao"), QStringLiteral("Denominação"), 0, 1500);
        porNome(QStringLiteral("Auto"), QString(), -1, 0, true);
        porNome(QStringLiteral("Sequencia"), QString(), -1, 0, true);
        porNome(QStringLiteral("Manual"), QString(), -1, 800);
        porNome(QStringLiteral("Situacao"), QStringLiteral("Situação O.S."), -1, 0);
    } else if (t == QLatin1String("IMPOS")) {
        const double l[] = {800, 4350, 2800, 900};
        for (int i = 0; i < 4; ++i)
            col(i, QString(), -1, l[i]);
    } else if (t == QLatin1String("TURNO")) {
        col(0, QString(), -1, 500);
        const QStringList r{QStringLiteral("Inicio Turno"), QStringLiteral("Inicio Intervalo"),
                            QStringLiteral("Fim Intervalo"), QStringLiteral("Fim Turno")};
        // The captions start at column 1, so "Inicio Turno" heads column 1 and "Fim Turno" column
        // 4, while column 0 keeps its field name.
        for (int i = 0; i < r.size(); ++i)
            col(i + 1, r.at(i), -1, 0);
    } else if (t == QLatin1String("CONTATO") || t == QLatin1String("CADPOSTO") || t == QLatin1String("ITENSNF")) {
        // These kinds leave early: they get captions and fitted widths, and the alignments worked
        // out above are not passed to the model.
        m_modelo->DefineRotulos(rotulos);
        AjustaColunasGrid(m_grade);
        return;
    }
    m_modelo->DefineRotulos(rotulos);
    m_modelo->DefineAlinhamentos(alinh);
}

void FrmListar2::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    if (!m_carregado)
        Carrega();
    Formata();
    // Gives Enter a row to act on, without moving a current row that is still valid.
    if (m_modelo && m_modelo->rowCount() > 0 && !m_grade->currentIndex().isValid())
        m_grade->setCurrentIndex(m_modelo->index(0, 0));
    m_grade->setFocus();
}

bool FrmListar2::event(QEvent* ev)
{
    // Coming back to the list (from the operation editor) formats the columns again; "CADPOS"
    // reads its rows again first. The first activation is the show's.
    if (ev->type() == QEvent::WindowDeactivate)
        m_desativado = true;
    if (ev->type() == QEvent::WindowActivate && m_carregado && m_desativado) {
        m_desativado = false;
        if (Tipo() == QLatin1String("CADPOS"))
            Carrega();
        Formata();
    }
    return QDialog::event(ev);
}

// Reached by double click, by Enter and by direct call. Most kinds fill Retorno and accept;
// "CADPOS" opens the editor and leaves the list open; a kind not named here does nothing.
void FrmListar2::Escolhe()
{
    if (!m_modelo || m_modelo->rowCount() == 0)
        return;
    // With rows but no current cell, the first row is the choice.
    const int linha = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : 0;
    auto valor = [&](int c) {
        const QVariant v = m_modelo->Valor(linha, c);
        if (v.isNull())
            return QString(); // an empty cell, as the grid shows it, never "0"
        // Whole numbers held as doubles lose their decimals: 15.0 gives "15", while 12.5 goes on
        // to toString.
        if (v.typeId() == QMetaType::Double && v.toDouble() == std::floor(v.toDouble()))
            return QString::number(qint64(v.toDouble()));
        return v.toString();
    };
    const QString t = Tipo();
    if (t == QLatin1String("COPOS") || t == QLatin1String("IMPOS") || t == QLatin1String("TURNO")
        || t == QLatin1String("CONTATO") || t == QLatin1String("CADPOSTO")) {
        Retorno = valor(0);
        accept();
    } else if (t == QLatin1String("CADPOSTOVAL")) {
        // Saved in twips, the unit Formata converts from, so the user's widths come back next
        // time. Closing with Esc saves nothing.
        ConfiguracaoUsuario::Grava(kVadrenkII, kListaPosto, QStringLiteral("Descricao"),
                                   QString::number(m_grade->columnWidth(0) * kTwipsPorPixel));
        ConfiguracaoUsuario::Grava(kVadrenkII, kListaPosto, QStringLiteral("Custo"),
                                   QString::number(m_grade->columnWidth(1) * kTwipsPorPixel));
        Retorno = valor(1);
        Retorno1 = valor(2);
        accept();
    } else if (t == QLatin1String("CADPOS")) {
        QVariantMap v;
        // The editor's keys differ from the list's fields: DataEntr comes from DtEntr, and Posto
        // from Descricao, a column Formata hides but the model still holds.
        v[QStringLiteral("DataEntr")] = m_modelo->Valor(linha, QStringLiteral("DtEntr"));
        v[QStringLiteral("Posto")] = m_modelo->Valor(linha, QStringLiteral("Descricao"));
        v[QStringLiteral("NrServ")] = m_modelo->Valor(linha, QStringLiteral("NrServ"));
        v[QStringLiteral("Posicao")] = m_modelo->Valor(linha, QStringLiteral("Posicao"));
        // The follow-up's cell list names the customer's column NOMECLI.
        v[QStringLiteral("Cliente")] = m_modelo->Valor(linha,
                                                       m_modelo->IndiceCampo(QStringLiteral("Cliente")) >= 0
                                                           ? QStringLiteral("Cliente")
                                                           : QStringLiteral("NomeCli"));
        v[QStringLiteral("Auto")] = m_modelo->Valor(linha, QStringLiteral("Auto"));
        // The scheduling subsystem's editor (ServicoEditorOperacao).
        if (auto* editor = m_ctx.ServicoOuAviso<ServicoEditorOperacao>()) {
            editor->AbreEditorOperacao(this, v);
            Carrega(); // the list shows the rows as the editor left them
            Formata();
        }
    }
    // "ITENSNF" and other kinds are for reading only.
}

bool FrmListar2::eventFilter(QObject* obj, QEvent* ev)
{
    // Returning true consumes the key, so the grid does not act on it as well.
    if (obj == m_grade && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Handles an Enter that reaches the dialog itself; one pressed in the grid was consumed by
// eventFilter, so a choice is not made twice.
void FrmListar2::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        Escolhe();
        return;
    }
    QDialog::keyPressEvent(ev); // Esc closes without a choice
}
