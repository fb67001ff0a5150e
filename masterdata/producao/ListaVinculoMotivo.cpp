/*
 * Shows and edits the links between one machine group and the reasons of one register, with every
 * table and column name taken from the definition. Abre supplies the database and Carrega the
 * group; until both are there, adding and removing do nothing. Additions and removals go straight
 * to the link table and then reload the list through Carrega, so the rows shown come from the
 * database and not from local edits. The Delete key reaches Remove through an event filter on the
 * list.
 */
#include "masterdata/producao/ListaVinculoMotivo.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/lookup/CtrlText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The base class is initialised before the members, so the caption is read from definicao before
// its contents are moved into m_def. From there on only m_def may be used.
ListaVinculoMotivo::ListaVinculoMotivo(Definicao definicao, QWidget* parent)
    : QGroupBox(definicao.moldura, parent), m_def(std::move(definicao))
{
    setObjectName(QStringLiteral("Frame") + m_def.nome);
    auto* rotulo = new QLabel(m_def.rotulo, this);
    Lookup = new CtrlText(this, m_def.lookup);
    rotulo->setBuddy(Lookup);
    CmdAdicionar = new QPushButton(m_def.adicionar, this);
    CmdAdicionar->setObjectName(QStringLiteral("CmdAdicionar") + m_def.nome);
    CmdCadastrar = new QPushButton(QStringLiteral("Cadastrar"), this);
    CmdCadastrar->setObjectName(QStringLiteral("CmdCadastrar") + m_def.nome);
    // In a dialog, Enter would otherwise press one of these buttons while the user is typing in
    // another field.
    for (QPushButton* b : {CmdAdicionar, CmdCadastrar})
        b->setAutoDefault(false);
    Lista = new QTreeWidget(this);
    Lista->setObjectName(QStringLiteral("Lv") + m_def.nome);
    Lista->setRootIsDecorated(false);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    Lista->installEventFilter(this);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(Lookup, 1);
    linha->addWidget(CmdAdicionar);
    linha->addWidget(CmdCadastrar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(linha);
    coluna->addWidget(Lista, 1);

    connect(CmdAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
    connect(CmdCadastrar, &QPushButton::clicked, this, [this] { Cadastrar(); });
}

// Fills the lookup only. The links appear with the next Carrega, which needs the database pointer
// stored here.
void ListaVinculoMotivo::Abre(DBFunc* db)
{
    m_db = db;
    Lookup->Abre(m_def.sqlLookup, db, QStringLiteral("Auto"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
}

void ListaVinculoMotivo::Carrega(qint64 grupo)
{
    m_grupo = grupo;
    if (grupo <= 0 || !m_db) {
        Lista->clear();
        return;
    }
    try {
        Ampulheta ampulheta;
        // The inner join leaves out links whose reason is no longer in the register. Names are put
        // in as text because placeholders can stand only for values; the group is bound.
        const QString sql = QStringLiteral("SELECT %1.Auto, %2.Descricao FROM %2 INNER JOIN %1 ON %2.Auto = %1.%3 "
                                           "WHERE %1.%4 = ? ORDER BY %2.Descricao")
                                .arg(m_def.tabela, m_def.registro, m_def.colunaMotivo, m_def.colunaGrupo);
        // Read first: a failed read leaves the list as it was.
        auto rs = m_db->ConsultaRecordset(sql, {grupo}, false);
        // The error is thrown to the catch below, which reports it with the names of the window
        // and the list.
        if (!rs)
            throw rs.Erro();
        Lista->clear();
        if (Recordset* r = rs.Valor().get())
            for (r->MoveFirst(); !r->Eof(); r->MoveNext()) {
                // Column 0 shows the number of the link row, not of the reason. Remove converts
                // this text back to a number for its DELETE, so the column must keep it. Link 57
                // shows "57" and carries the key "K57".
                const QString autoLink = RuntimeVB::TextoDe(r->Value(0));
                auto* item = new QTreeWidgetItem(Lista, {autoLink, RuntimeVB::TextoDe(r->Value(1))});
                item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + autoLink));
            }
        Lista->header()->resizeSections(QHeaderView::ResizeToContents);
    } catch (...) {
        TrataErro(std::current_exception(), window()->objectName() + QStringLiteral(".Carrega") + m_def.nome);
    }
}

// Without a dialog service the answer counts as no, so nothing is added or deleted unasked. It
// uses m_db unchecked; callers test it first.
bool ListaVinculoMotivo::Pergunta(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    return ctx.dialogos
        && ctx.dialogos->MsgBox(texto, Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
        == Dialogos::Resposta::Sim;
}

void ListaVinculoMotivo::Informa(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

// With a reason chosen it links that one; with an empty lookup it offers to link all that are
// still missing.
void ListaVinculoMotivo::Adicionar()
{
    // A link needs the group's saved code.
    if (!m_db || m_grupo <= 0)
        return;
    const QString motivo = Lookup->Codigo().trimmed();
    if (!motivo.isEmpty()) {
        if (!RuntimeVB::IsNumeric(motivo))
            return;
        const qint64 codigo = static_cast<qint64>(RuntimeVB::CDbl(motivo));
        const auto existe = m_db->ConsultaValor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1")
                                                    .arg(m_def.tabela, m_def.colunaMotivo, m_def.colunaGrupo),
                                                {codigo, m_grupo});
        // A failed check stops here. After it, a null value means no row was found, and any other
        // value means the link already exists.
        if (!existe)
            return;
        // The lookup is cleared and the list reloaded only if the insert succeeded; after a
        // duplicate or a failure the choice stays in place.
        if (!existe.Valor().isNull()) {
            Informa(m_def.duplicado);
        } else if (m_db->ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                              .arg(m_def.tabela, m_def.colunaMotivo, m_def.colunaGrupo),
                                          {codigo, m_grupo})) {
            Lookup->Clear();
            Carrega(m_grupo);
        }
    } else if (Pergunta(m_def.todos)) {
        // The condition goes before the NOT IN test and so needs its own AND: "isMaquina = 1"
        // becomes "isMaquina = 1 AND ".
        const QString condicao = m_def.condicao.isEmpty() ? QString() : m_def.condicao + QStringLiteral(" AND ");
        // With reasons 1, 2 and 3 in the register and 2 already linked, 1 and 3 are inserted. The
        // IS NOT NULL matters: a single null in the subquery would make NOT IN true for no row,
        // and nothing would be added. The group is bound twice, as the inserted value and as the
        // subquery's filter.
        m_db->ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT Auto, CAST(? AS integer) FROM %4 "
                                              "WHERE %5Auto NOT IN (SELECT %2 FROM %1 WHERE %3 = ? AND %2 IS NOT NULL)")
                                   .arg(m_def.tabela, m_def.colunaMotivo, m_def.colunaGrupo, m_def.registro, condicao),
                               {m_grupo, m_grupo});
        Carrega(m_grupo);
    }
    Lookup->setFocus();
}

void ListaVinculoMotivo::Remove()
{
    QTreeWidgetItem* item = Lista->currentItem();
    // A list can have a current item that is not selected; requiring both avoids deleting a row
    // that is not highlighted.
    if (!m_db || !item || !item->isSelected())
        return;
    if (!Pergunta(m_def.exclui))
        return;
    // Deletes by the link's own number, so the reason stays in the register and in other groups.
    m_db->ExecutaInstrucao(QStringLiteral("DELETE FROM %1 WHERE Auto = ?").arg(m_def.tabela),
                           {item->text(0).toLongLong()});
    Carrega(m_grupo);
}

void ListaVinculoMotivo::Cadastrar()
{
    if (m_db)
        AbreFormularioRegistrado(m_def.formulario, m_db->Contexto());
}

bool ListaVinculoMotivo::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == Lista && ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        Remove();
        // Returning true ends the key's handling here; the list itself never sees it.
        return true;
    }
    return QGroupBox::eventFilter(obj, ev);
}
