/*
 * Lets the user type batch numbers for the material lines of one service order and writes them
 * back. Visualizar fills an in-memory model from the database, the user edits the one open column,
 * and Salvar updates the rows by their hidden key and then reads the order again. The SELECT's
 * column order, kColunasLote and the two column constants describe the same layout, so they must
 * change together.
 */
#include "scheduling/folhas/FrmLoteOS.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's columns: name, caption, editable.
struct ColunaLote {
    const char* nome;
    const char* caption;
    // False takes the edit flag off this column's items in AtualizaGrid.
    bool editavel;
};
// clang-format off
const ColunaLote kColunasLote[] = {
    {"NrServ", "O.S.", false}, {"Posicao", "Posição", false}, {"Desenho", "Desenho", false},
    {"Codigo", "Código", false}, {"Descricao", "Descrição", false}, {"QtdTotal", "Qtd Total", false},
    {"Lotes", "Lotes", true}, {"auto", "auto", false},
};
// clang-format on
constexpr int kColunaLotes = 6, kColunaAuto = 7;

const filtros::Definicao& TabelasLoteOS()
{
    // Built on the first call and shared by later windows, so nothing in it may depend on one
    // window.
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmLoteOS");
        t.titulo = QStringLiteral("Lote de Materiais da O.S.");
        t.tamanho = QSize(8715, 6495);
        // A service-order number; what is no number lists nothing (AtualizaGrid), without a message.
        t.filtros = {{.nome = "Text(0)", .legenda = "O.S.:", .tipo = "N", .confereNoForm = true}};
        t.comandos = {{QStringLiteral("CmdVis"), QStringLiteral("Visualizar")},
                      {QStringLiteral("CmdSalvar"), QStringLiteral("Salvar")}};
        t.sair.clear();
        t.tab = QStringLiteral("CmdTab");
        return t;
    }();
    return d;
}

} // namespace

FrmLoteOS::FrmLoteOS(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasLoteOS(), parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    m_modelo = new QStandardItemModel(0, 8, this);
    QStringList captions;
    for (const ColunaLote& c : kColunasLote)
        captions << QString::fromUtf8(c.caption);
    m_modelo->setHorizontalHeaderLabels(captions);
    DBGrid1 = new QTableView(Frame1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    // The key stays in the model although the user doesn't see it: SalvaGrid needs it to find the
    // row to update.
    DBGrid1->setColumnHidden(kColunaAuto, true);
    DBGrid1->setMinimumSize(PixelsDeTwips(6000), PixelsDeTwips(3000));
    auto* grade = new QVBoxLayout(Frame1);
    grade->addWidget(DBGrid1);
    Carrega();
    DefineCorpo(Frame1);
}

void FrmLoteOS::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdVis")) {
        AtualizaGrid();
    } else if (nome == QLatin1String("CmdSalvar") && SalvaGrid()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Lotes salvos com sucesso!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        // Reading again shows what was really stored, for instance a text cut to its first 255
        // characters.
        AtualizaGrid();
    }
}

void FrmLoteOS::AtualizaGrid()
{
    try {
        // "1.5" is no number (never order 15): 0, as any text that is none
        const double nr = TextoDigitado::Numero(Caixa("Text(0)")->text()).value_or(0);
        // The quantity shown is the line's quantity times the position's: 3 of a material in a
        // position of 4 pieces gives 12. The inner joins leave out positions without material
        // lines.
        const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
            QStringLiteral("SELECT o.nrserv, p.hierarquia, p.bruta, pr.codigo, pr.descricao, "
                           "i.quant * p.quant, i.partxt2, i.auto FROM cados o "
                           "JOIN cadpos p ON p.nrserv = o.nrserv JOIN cadositem i ON i.autopos = p.auto "
                           "JOIN cadpro pr ON pr.codigo = i.codigo WHERE o.nrserv = ? "
                           "ORDER BY p.hierarquia, pr.descricao, i.auto"),
            {nr});
        // The old rows go only after the query has returned, so a query that raises leaves the
        // grid as it was.
        m_modelo->removeRows(0, m_modelo->rowCount());
        for (const auto& l : linhas) {
            QList<QStandardItem*> itens;
            for (int c = 0; c < 8; ++c) {
                const QVariant v = l.at(c);
                auto* item = new QStandardItem(v.isNull() ? QString() : RuntimeVB::CStr(v));
                // The database value is kept beside the text. SalvaGrid takes the key from here
                // and not from the displayed string.
                item->setData(v, Qt::UserRole);
                if (!kColunasLote[c].editavel)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                itens << item;
            }
            m_modelo->appendRow(itens);
        }
        Frame1->setTitle(QStringLiteral("Nr Itens: ") + QString::number(m_modelo->rowCount()));
        DBGrid1->resizeColumnsToContents();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmLoteOS.AtualizaGrid"));
    }
}

// False means nothing was saved in full: either the grid is empty, which passes silently, or an
// update failed and TrataErro has dealt with it. Comando_Click then skips both the success message
// and the new read, so the typed texts stay in the grid.
bool FrmLoteOS::SalvaGrid()
{
    try {
        if (m_modelo->rowCount() == 0)
            return false;
        DBFunc& db = *m_ctx.DBPrincipal;
        for (int r = 0; r < m_modelo->rowCount(); ++r) {
            const QString lotes = m_modelo->item(r, kColunaLotes)->text().left(255);
            // Every row is written, changed or not. An emptied cell is stored as NULL and not as
            // an empty text. ValorOuLanca raises when an update fails, which ends the loop at that
            // row.
            db.ExecutaInstrucao(
                  QStringLiteral("UPDATE cadositem SET partxt2 = ? WHERE auto = ?"),
                  {lotes.isEmpty() ? QVariant() : QVariant(lotes), m_modelo->item(r, kColunaAuto)->data(Qt::UserRole)},
                  false)
                .ValorOuLanca();
        }
        return true;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmLoteOS.SalvaGrid"));
        return false;
    }
}
