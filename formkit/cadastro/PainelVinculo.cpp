/*
 * Shows and edits the links between one owner record and the records of another table, in a group
 * box with a lookup, an add button and one of three views. Abre supplies the database and the
 * lookup's query; Carrega then reads an owner's links, and Mostra keeps them in m_linhas and fills
 * the view in the same order. Adding and removing write straight to the link table and then call
 * Carrega to read the list again. View row i must stay m_linhas[i], because deletion finds the
 * keys by position.
 */
#include "formkit/cadastro/PainelVinculo.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/lookup/CtrlText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds just the view that m_def.vista names; the pointers of the other two staying null is how
// Vista, Mostra and Selecionadas tell which one is in use.
PainelVinculo::PainelVinculo(ContextoSistema& ctx, Definicao definicao, QWidget* parent)
    : QGroupBox(definicao.moldura, parent), m_def(std::move(definicao)), m_ctx(ctx)
{
    setObjectName(m_def.nome);
    Lookup = new CtrlText(m_ctx, this, m_def.lookup);
    CmdAdicionar = new QPushButton(m_def.rotuloBotao, this);
    CmdAdicionar->setObjectName(m_def.botao);
    CmdAdicionar->setAutoDefault(false);
    auto* linha = new QHBoxLayout;
    if (!m_def.rotulo.isEmpty()) {
        auto* rotulo = new QLabel(m_def.rotulo, this);
        rotulo->setBuddy(Lookup);
        linha->addWidget(rotulo);
    }
    linha->addWidget(Lookup, 1);
    linha->addWidget(CmdAdicionar);
    if (!m_def.botaoCadastrar.isEmpty()) {
        CmdCadastrar = new QPushButton(QStringLiteral("Cadastrar"), this);
        CmdCadastrar->setObjectName(m_def.botaoCadastrar);
        CmdCadastrar->setAutoDefault(false);
        linha->addWidget(CmdCadastrar);
        connect(CmdCadastrar, &QPushButton::clicked, this, [this] {
            if (m_db)
                AbreFormularioRegistrado(m_def.cadastrar, m_db->Contexto());
        });
    }

    const QStringList cabecalhos{QStringLiteral("Código"), QStringLiteral("Descrição")};
    switch (m_def.vista) {
    case cadastro::VistaVinculo::Lista:
        Lista = new QListWidget(this);
        Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A fixed-width font lets the code and description line up as columns: 20 characters, a
        // space and 30 more make 51, inside a minimum width of 52 digits.
        Lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        // a code and a description side by side, as the list writes them
        Lista->setMinimumWidth(QFontMetrics(Lista->font()).horizontalAdvance(QString(52, QLatin1Char('0'))));
        break;
    case cadastro::VistaVinculo::Colunas:
        Colunas = new QTreeWidget(this);
        Colunas->setRootIsDecorated(false);
        Colunas->setSelectionMode(QAbstractItemView::SingleSelection);
        Colunas->setHeaderLabels(cabecalhos);
        break;
    case cadastro::VistaVinculo::Grade:
        Grade = new QTableWidget(0, 2, this);
        Grade->setHorizontalHeaderLabels(cabecalhos);
        Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        Grade->setSelectionMode(QAbstractItemView::SingleSelection);
        Grade->horizontalHeader()->setStretchLastSection(true);
        Grade->verticalHeader()->hide();
        break;
    }
    Vista()->setObjectName(m_def.lista);
    Vista()->installEventFilter(this);

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(linha);
    coluna->addWidget(Vista(), 1);

    connect(CmdAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
}

QAbstractItemView* PainelVinculo::Vista() const
{
    if (Lista)
        return Lista;
    if (Colunas)
        return Colunas;
    return Grade;
}

void PainelVinculo::Abre(DBFunc* db)
{
    m_db = db;
    Lookup->DefineColunas(m_def.colunasLookup);
    Lookup->Abre(m_def.sqlLookup, db, m_def.chaveVinculado, QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    // With varios, the lookup describes a set of records instead of one code; Adicionar then asks
    // it for a condition over this table and key.
    if (m_def.varios) {
        Lookup->setModoFiltro(true);
        Lookup->TabelaFiltro = m_def.tabelaVinculado;
        Lookup->CampoFiltro = m_def.chaveVinculado;
    }
}

void PainelVinculo::DefineEdicao(bool editando)
{
    m_editando = editando;
    AtualizaHabilitado();
}

// soNavegando is tested first and enables the panel for a saved owner outside editing; soComDono
// asks just for a saved owner. With neither set, the enabled state is left alone.
void PainelVinculo::AtualizaHabilitado()
{
    if (m_def.soNavegando)
        setEnabled(!m_editando && m_dono > 0);
    else if (m_def.soComDono)
        setEnabled(m_dono > 0);
}

// An owner of 0 or less empties the view without a query. m_dono has to be set before
// AtualizaHabilitado, which reads it.
void PainelVinculo::Carrega(qint64 dono)
{
    m_dono = dono;
    AtualizaHabilitado();
    if (!m_db || dono <= 0) {
        Mostra({});
        return;
    }
    try {
        Ampulheta ampulheta;
        const QString &t = m_def.tabela, &tv = m_def.tabelaVinculado, &chave = m_def.chaveVinculado;
        // For tabela X, tabelaVinculado Y, chaveVinculado Id, colunaVinculado YId and colunaDono
        // Dono, with no chaveLinha or ordem, this gives SELECT NULL, Y.Id, Y.Descricao FROM X
        // INNER JOIN Y ON X.YId = Y.Id WHERE X.Dono = ? ORDER BY Y.Id. The NULL keeps the code and
        // description at positions 1 and 2, where the loop reads them.
        const QString sql =
            QStringLiteral("SELECT %1, %2.%3, %2.Descricao FROM %4 INNER JOIN %2 ON %4.%5 = %2.%3 WHERE %4.%6 = ? "
                           "ORDER BY %7")
                .arg(m_def.chaveLinha.isEmpty() ? QStringLiteral("NULL") : t + QLatin1Char('.') + m_def.chaveLinha, tv,
                     chave, t, m_def.colunaVinculado, m_def.colunaDono,
                     m_def.ordem.isEmpty() ? tv + QLatin1Char('.') + chave : m_def.ordem);
        // Read first: a failed read leaves the links shown as they were.
        auto rs = m_db->ConsultaRecordset(sql, {dono}, false);
        if (!rs)
            throw rs.Erro();
        std::vector<Linha> linhas;
        if (Recordset* r = rs.Valor().get())
            for (r->MoveFirst(); !r->Eof(); r->MoveNext())
                linhas.push_back({r->Value(0), RuntimeVB::TextoDe(r->Value(1)), RuntimeVB::TextoDe(r->Value(2))});
        Mostra(linhas);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), window()->objectName() + QStringLiteral(".Carrega") + m_def.nome);
    }
}

void PainelVinculo::Mostra(const std::vector<Linha>& linhas)
{
    m_linhas = linhas;
    if (Lista) {
        Lista->clear();
        for (const Linha& l : linhas)
            Lista->addItem(ModuloImpressao::AlinhaTexto(l.codigo, 20, 0) + QLatin1Char(' ')
                           + ModuloImpressao::AlinhaTexto(l.descricao, 30, 0));
    } else if (Colunas) {
        Colunas->clear();
        for (const Linha& l : linhas) {
            const QString codigo = m_def.mostraChaveLinha ? RuntimeVB::TextoDe(l.chave) : l.codigo;
            auto* item = new QTreeWidgetItem(Colunas, {codigo, l.descricao});
            // The stored data is the code shown with a K in front, so code 12 is kept as K12.
            item->setData(0, Qt::UserRole, QString(QLatin1Char('K') + codigo));
        }
        Colunas->header()->resizeSections(QHeaderView::ResizeToContents);
    } else {
        Grade->setRowCount(int(linhas.size()));
        for (int i = 0; i < int(linhas.size()); ++i) {
            // The table takes ownership of each new item and deletes the one it replaces.
            Grade->setItem(i, 0, new QTableWidgetItem(linhas[i].codigo));
            Grade->setItem(i, 1, new QTableWidgetItem(linhas[i].descricao));
        }
    }
}

// Lista may give several rows; the other two views give at most one, the current row.
std::vector<int> PainelVinculo::Selecionadas() const
{
    std::vector<int> linhas;
    if (Lista) {
        for (int i = 0; i < Lista->count(); ++i)
            if (Lista->item(i)->isSelected())
                linhas.push_back(i);
    } else if (Colunas) {
        QTreeWidgetItem* item = Colunas->currentItem();
        if (item && item->isSelected())
            linhas.push_back(Colunas->indexOfTopLevelItem(item));
    } else if (Grade->currentRow() >= 0) {
        linhas.push_back(Grade->currentRow());
    }
    // RemoveSelecionados indexes m_linhas with these numbers unchecked, so positions outside it
    // are dropped here.
    std::erase_if(linhas, [this](int i) { return i < 0 || i >= int(m_linhas.size()); });
    return linhas;
}

// With no dialogs available the answer counts as no, so neither the add-all nor the deletion goes
// ahead. It reads m_db, which callers must test first.
bool PainelVinculo::Pergunta(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    return ctx.dialogos
        && ctx.dialogos->MsgBox(texto, Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
        == Dialogos::Resposta::Sim;
}

void PainelVinculo::Informa(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

// There are three ways to add: with varios, the lookup's filter links every matching record;
// otherwise a typed code links one; and an empty lookup offers, after a question, to link all that
// are not linked yet.
void PainelVinculo::Adicionar()
{
    // A link needs the owner's saved code.
    if (!m_db || m_dono <= 0) {
        Lookup->setFocus();
        return;
    }
    const QString &t = m_def.tabela, &dono = m_def.colunaDono, &vinc = m_def.colunaVinculado,
                  &tv = m_def.tabelaVinculado, &chave = m_def.chaveVinculado;
    if (m_def.varios ? Lookup->TemRegistro() : !Lookup->Codigo().trimmed().isEmpty()) {
        if (m_def.varios) {
            // The lookup's condition is built by its literal helpers; the owner is bound.
            const QString filtro = Lookup->RetornaFiltro();
            // The statement ends in "and ", so an empty filter would leave it incomplete. The
            // filter is joined after arg() has run, so a percent sign in it is not taken for a
            // placeholder.
            if (!filtro.isEmpty())
                m_db->ExecutaInstrucao(QStringLiteral("insert into %1 (%2,%3) select %4.%5, CAST(? AS integer) from "
                                                      "%4 where %4.%5 not in (select %2 from %1 where %3=?) and ")
                                               .arg(t, vinc, dono, tv, chave)
                                           + filtro,
                                       {m_dono, m_dono});
            Lookup->Clear();
            Carrega(m_dono);
        } else {
            const QString texto = Lookup->Codigo().trimmed();
            if (m_def.codigoNumerico && !RuntimeVB::IsNumeric(texto))
                return;
            // With codigoNumerico the text 12 is bound as the integer 12, not as a string.
            const QVariant codigo = m_def.codigoNumerico ? QVariant(static_cast<qint64>(RuntimeVB::CDbl(texto)))
                                                         : QVariant(texto);
            const auto existe = m_db->ConsultaValor(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(t, vinc, dono),
                {codigo, m_dono});
            // There are three outcomes: a value means the link exists and the user is told; no
            // value leads to the insert; a failed query does neither and leaves the code in the
            // lookup.
            if (existe && !existe.Valor().isNull()) {
                Informa(m_def.duplicado);
            } else if (existe
                       && m_db->ExecutaInstrucao(
                           QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t, vinc, dono),
                           {codigo, m_dono})) {
                Lookup->Clear();
                Carrega(m_dono);
            }
        }
    } else if (Pergunta(m_def.todos)) {
        QVariantList valores;
        if (!AntesDeTodos || AntesDeTodos(valores)) {
            // The order follows the placeholders: the owner for the select list, the owner for NOT
            // EXISTS, then the values AntesDeTodos supplied for condicaoTodos, which is appended
            // last.
            QVariantList argumentos{m_dono, m_dono};
            argumentos += valores;
            m_db->ExecutaInstrucao(
                QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4.%5, CAST(? AS integer) FROM %4 WHERE NOT "
                               "EXISTS (SELECT 1 FROM %1 AS f WHERE f.%3 = ? AND f.%2 = %4.%5)")
                        .arg(t, vinc, dono, tv, chave)
                    + (m_def.condicaoTodos.isEmpty() ? QString() : QStringLiteral(" AND ") + m_def.condicaoTodos),
                argumentos);
            Carrega(m_dono);
        }
    }
    Lookup->setFocus();
}

void PainelVinculo::RemoveSelecionados()
{
    const std::vector<int> linhas = Selecionadas();
    if (linhas.empty() || !m_db || !Pergunta(m_def.exclui))
        return;
    try {
        Ampulheta ampulheta;
        // The link and the rows that go with it are removed together or not at all.
        GuardaTransacao transacao(*m_db);
        // Turns a failed statement into an exception, so the loop stops before Confirma is
        // reached.
        auto executa = [this](const QString& sql, const QVariantList& valores) {
            auto r = m_db->ExecutaInstrucao(sql, valores, false);
            if (!r)
                throw r.Erro();
        };
        for (int i : linhas) {
            const Linha& l = m_linhas[size_t(i)];
            const QVariant codigo = m_def.codigoNumerico ? QVariant(static_cast<qint64>(RuntimeVB::CDbl(l.codigo)))
                                                         : QVariant(l.codigo);
            const QString pelaDupla = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?");
            // With a row key the link is deleted by it alone, otherwise by the owner and code
            // pair. The excluiJunto tables are cleared by the pair in both cases, since the row
            // key belongs to the link table.
            if (m_def.chaveLinha.isEmpty())
                executa(pelaDupla.arg(m_def.tabela, m_def.colunaDono, m_def.colunaVinculado), {m_dono, codigo});
            else
                executa(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_def.tabela, m_def.chaveLinha), {l.chave});
            for (const QString& junto : m_def.excluiJunto)
                executa(pelaDupla.arg(junto, m_def.colunaDono, m_def.colunaVinculado), {m_dono, codigo});
        }
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
    // Runs after success and failure alike, so the view goes back to what is stored.
    Carrega(m_dono);
}

bool PainelVinculo::eventFilter(QObject* obj, QEvent* ev)
{
    // Delete is consumed here even when nothing is selected; other keys go on to the view.
    if (obj == Vista() && ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        RemoveSelecionados();
        return true;
    }
    return QGroupBox::eventFilter(obj, ev);
}
