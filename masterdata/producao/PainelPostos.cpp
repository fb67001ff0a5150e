/*
 * Keeps the workstations linked to one record of a register whose link table and column are given
 * to the constructor. Abre connects the database, Carrega shows the links of a code, and
 * DefineEdicao locks the panel while the record is being edited or has no usable code. Additions
 * and deletions are written to the link table at once, followed by a reload. The code is kept as
 * text and converted whenever it is needed, so m_codigo must be set before the enabled state is
 * worked out.
 */
#include "masterdata/producao/PainelPostos.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/lookup/CtrlText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// tabela and coluna become part of the SQL text as identifiers, which placeholders cannot bind.
// palavra only completes the add-all question.
PainelPostos::PainelPostos(const QString& tabela, const QString& coluna, const QString& palavra, QWidget* parent)
    : QGroupBox(QStringLiteral("Posto de Trabalho:"), parent), m_tabela(tabela), m_coluna(coluna), m_palavra(palavra)
{
    setObjectName(QStringLiteral("FramePosto"));
    CtrlPosto = new CtrlText(this, QStringLiteral("CtrlPosto"));
    CmdAdicionarPosto = new QPushButton(QStringLiteral("Adi&cionar"), this);
    CmdAdicionarPosto->setObjectName(QStringLiteral("CmdAdicionarPosto"));
    CmdAdicionarPosto->setAutoDefault(false);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Several rows can be marked and removed with one Delete.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are built as text columns, which line up only if every character has the same width.
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->installEventFilter(this);

    auto* linha = new QHBoxLayout;
    linha->addWidget(CtrlPosto, 1);
    linha->addWidget(CmdAdicionarPosto);
    // The underscore keeps the name apart from the parameter coluna, which cannot be redeclared in
    // this block.
    auto* coluna_ = new QVBoxLayout(this);
    coluna_->addLayout(linha);
    coluna_->addWidget(List1, 1);

    connect(CmdAdicionarPosto, &QPushButton::clicked, this, [this] { Adicionar(); });
}

void PainelPostos::Abre(DBFunc* db)
{
    m_db = db;
    CtrlPosto->Abre(QStringLiteral("Select Codigo,Descricao from CadPosto where inativo=0 order by Descricao"), db,
                    QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    CtrlPosto->setModoFiltro(true);
    // The lookup's condition is later appended to a SELECT that reads from CadPosto, so it has to
    // name that table and its key.
    CtrlPosto->TabelaFiltro = QStringLiteral("CadPosto");
    CtrlPosto->CampoFiltro = QStringLiteral("Codigo");
}

// " 15 " gives 15; an empty or non-numeric code gives 0, which DefineEdicao treats as no record.
qint64 PainelPostos::CodigoNumerico() const
{
    bool ok = false;
    const qint64 n = m_codigo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

void PainelPostos::Limpa()
{
    m_codigo.clear();
    List1->clear();
    // Called after the code is cleared, so it finds 0 and disables the panel; the editing flag
    // itself is kept.
    DefineEdicao(m_editando);
}

void PainelPostos::DefineEdicao(bool editando)
{
    m_editando = editando;
    // Code 15 while not editing enables the panel; editing, or a code of 0, disables it together
    // with its lookup, button and list.
    setEnabled(!editando && CodigoNumerico() > 0);
}

void PainelPostos::Carrega(const QString& codigo)
{
    m_codigo = codigo;
    List1->clear();
    // Runs before the database test, so the enabled state follows the new code even if no links
    // can be read.
    DefineEdicao(m_editando);
    if (!m_db)
        return;
    Ampulheta ampulheta;
    // The loop below reads the columns by position: 0 is the link's number, 1 the workstation's
    // code and 2 its description.
    const QString sql = QStringLiteral(
                            "SELECT %1.Auto, CadPosto.Codigo, CadPosto.Descricao FROM %1 INNER JOIN CadPosto "
                            "ON %1.Posto = CadPosto.Codigo where %1.%2=? order by CadPosto.Codigo")
                            .arg(m_tabela, m_coluna.toLower());
    auto rs = m_db->ConsultaRecordset(sql, {CodigoNumerico()});
    if (!rs || !rs.Valor())
        return;
    Recordset& r = *rs.Valor();
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        auto* item = new QListWidgetItem(ModuloImpressao::AlinhaTexto(r.Value(1).toString(), 20, 0) + QLatin1Char(' ')
                                         + ModuloImpressao::AlinhaTexto(r.Value(2).toString(), 30, 0));
        // The link's number travels with the item, so deleting does not depend on the padded text.
        item->setData(Qt::UserRole, r.Value(0));
        List1->addItem(item);
    }
}

// With workstations chosen in the lookup it links those; otherwise it offers to link all that are
// missing. Both ways skip the ones already linked, so repeating an addition creates no second row
// for them.
void PainelPostos::Adicionar()
{
    if (!m_db)
        return;
    ContextoSistema& ctx = m_db->Contexto();
    const QVariant codigo = CodigoNumerico();
    if (CtrlPosto->TemRegistro()) {
        const QString filtro = CtrlPosto->RetornaFiltro();
        // An empty condition would leave a dangling "and" in the statement, so no insert is run;
        // the lookup is still cleared and the list reloaded.
        if (!filtro.isEmpty()) {
            // The reason's code is bound; the lookup's condition is built by its literal helpers.
            const QString sql = QStringList{QStringLiteral("insert into %1 (Posto,%2)").arg(m_tabela, m_coluna),
                                            QStringLiteral("select CadPosto.Codigo, CAST(? AS integer)"),
                                            QStringLiteral("from CadPosto "),
                                            QStringLiteral("where CadPosto.Codigo not in "),
                                            QStringLiteral("(select posto from %1 where %2=?)").arg(m_tabela, m_coluna),
                                            QStringLiteral("and ") + filtro}
                                    .join(QLatin1Char(' '));
            // The first value is the code written into each new row, the second limits the
            // subquery to this record's links. The condition was joined on and not passed through
            // arg, so a % in it is not taken for a place marker.
            m_db->ExecutaInstrucao(sql, {codigo, codigo});
        }
        CtrlPosto->Clear();
        Recarrega();
    } else if (ctx.dialogos
               && ctx.dialogos->MsgBox(
                      QStringLiteral("Deseja Inserir todos os Postos de trabalhos para este %1?").arg(m_palavra),
                      Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
                   == Dialogos::Resposta::Sim) {
        // If the record has workstation 10 and CadPosto holds 10, 20 and 30, then 20 and 30 are
        // added. NOT EXISTS compares row by row, so a null posto in the link table does not hide
        // the missing ones.
        m_db->ExecutaInstrucao(
            QStringLiteral("Insert into %1 (posto,%2) Select CadPosto.Codigo, CAST(? AS integer) From "
                           "CadPosto Where Not Exists(Select f.Auto from %1 as f Where f.%2 = ? and "
                           "f.posto = cadposto.codigo)")
                .arg(m_tabela, m_coluna.toLower()),
            {codigo, codigo});
        Recarrega();
    }
    // Reached after either kind of addition and also after a "no", so the user can go on choosing.
    CtrlPosto->setFocus();
}

void PainelPostos::RemoveSelecionados()
{
    const QList<QListWidgetItem*> itens = List1->selectedItems();
    if (itens.isEmpty() || !m_db)
        return;
    ContextoSistema& ctx = m_db->Contexto();
    // One question covers the whole selection. Without a dialog service nothing is deleted.
    if (!ctx.dialogos
        || ctx.dialogos->MsgBox(QStringLiteral("Deseja realmente deletar este posto de trabalho"),
                                Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
            != Dialogos::Resposta::Sim)
        return;
    try {
        Ampulheta ampulheta;
        for (QListWidgetItem* item : itens) {
            auto r = m_db->ExecutaInstrucao(QStringLiteral("DELETE FROM %1 WHERE Auto=?").arg(m_tabela),
                                            {item->data(Qt::UserRole)}, false);
            // The first failure leaves the loop, so the remaining rows are not attempted and a
            // single error is reported.
            if (!r)
                throw r.Erro();
        }
    } catch (...) {
        TrataErro(std::current_exception(), objectName() + QStringLiteral(".List1_KeyDown"));
    }
    // Reloading after an error as well shows which links are really left. It must follow the loop,
    // because it rebuilds the list whose items the loop still points to.
    Recarrega();
}

bool PainelPostos::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == List1 && ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        RemoveSelecionados();
        // The key is consumed even when nothing is selected and RemoveSelecionados returns at
        // once.
        return true;
    }
    return QGroupBox::eventFilter(obj, ev);
}
