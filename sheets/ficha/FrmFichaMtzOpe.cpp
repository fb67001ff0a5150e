/*
 * Shows the operations of one sheet beside the dies recorded under the selected operation, and
 * adds or deletes those die lines in caditemorc. NrFicha and Alterar have to be set before the
 * dialog is first shown, because the first showEvent runs Carrega and later ones do not. Carrega
 * fills the operations with the sheet number as their master. From then on a change of row comes
 * back through Linhas_LinhaMudou, and MostraMatrizes reloads the dies and the workstation lookup
 * for the new operation. CmdAdicionar_Click builds a new die line, and the hook Linhas_AntesLinha
 * turns down duplicates.
 */
#include "sheets/ficha/FrmFichaMtzOpe.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ClsColuna.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace cadastro;

// Holds what both blocks have in common; name, query and columns come from the caller. The master
// value put in place of @@filtro differs between the two: the operations compare it with nrorc, a
// sheet number, and the dies with autoitempt, the key of an operation line.
Linhas ListaMtzOpe(const char* nome, const QString& consulta, std::vector<ColunaLinhas> colunas)
{
    return Linhas{
        .nome = QLatin1String(nome),
        .consulta = consulta,
        .tabela = QStringLiteral("CadItemOrc"),
        .chave = QStringLiteral("Auto"),
        .colunas = std::move(colunas),
        .colunaMestre = QStringLiteral("AutoItemPT"),
        .linhasVisiveis = 4,
        .perguntaExclusao = QStringLiteral("Deseja realmente excluir essa matriz desse posto de trabalho?"),
        .pagina = 0,
        .selecionaLinhas = true,
        .duploCliqueEdita = false,
        .modelo = [](const Linhas& def, QObject* pai) -> ModeloBlocoLinhas* { return new ModeloLinhas(def, pai); },
    };
}

} // namespace

FrmFichaMtzOpe::FrmFichaMtzOpe(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFichaMtzOpe"));
    setWindowTitle(QStringLiteral("Matrizes por posto de trabalho"));
    // A twip is 1/1440 of an inch, so the width of 13545 twips is about 9.4 inches.
    resize(PixelsDeTwips(13545), PixelsDeTwips(5775));
    // The operations of the sheet, and the dies of the current one (its key is their master).
    m_defPostos = ListaMtzOpe("DBGridPT",
                              QStringLiteral("SELECT i.auto AS Auto, i.par10 AS Ordem, p.codigo, p.descricao, p.tipo"
                                             " FROM caditemorc i LEFT JOIN cadposto p ON p.codigo = i.par1"
                                             " WHERE i.nrorc = @@filtro AND i.tipo = 'PT'"
                                             " ORDER BY i.par10 NULLS FIRST, i.auto"),
                              {{.alias = QStringLiteral("Auto"), .oculta = true},
                               {.alias = QStringLiteral("Ordem"), .legenda = QStringLiteral("Ordem")},
                               {.alias = QStringLiteral("codigo"), .legenda = QStringLiteral("Código")},
                               {.alias = QStringLiteral("descricao"), .legenda = QStringLiteral("Descrição")},
                               {.alias = QStringLiteral("tipo"), .oculta = true}});
    // Operations are only browsed here. The shared deletion question speaks of a die, so it fits
    // the other block alone.
    m_defPostos.semExclusao = true;
    // The LEFT JOINs keep a die line in the list even when its workstation or product has no
    // record, so it can still be seen and deleted. Posto comes from the line's own par1, which may
    // be another workstation than the operation's.
    m_defMatrizes = ListaMtzOpe("DBGridPTMZ",
                                QStringLiteral("SELECT i.auto AS Auto, m.codigo AS Codigo, m.ref AS Referencia,"
                                               " m.descricao AS Descricao, p.descricao AS Posto FROM caditemorc i"
                                               " LEFT JOIN cadposto p ON p.codigo = i.par1"
                                               " LEFT JOIN cadpro m ON m.codigo = i.codmz"
                                               " WHERE i.tipo = 'MZ' AND i.autoitempt = @@filtro"
                                               " ORDER BY p.descricao, m.descricao"),
                                {{.alias = QStringLiteral("Auto"), .oculta = true},
                                 {.alias = QStringLiteral("Codigo"), .legenda = QStringLiteral("Código")},
                                 {.alias = QStringLiteral("Referencia"), .legenda = QStringLiteral("Referência")},
                                 {.alias = QStringLiteral("Descricao"), .legenda = QStringLiteral("Descrição")},
                                 {.alias = QStringLiteral("Posto"), .legenda = QStringLiteral("Posto")}});
    DBFunc& db = m_ctx.BancoPrincipal();
    // Both definitions are complete before the blocks are built from them, and they are members so
    // that they last as long as the blocks do.
    m_postos = new BlocoLinhas(m_ctx, db, m_defPostos, this);
    m_matrizes = new BlocoLinhas(m_ctx, db, m_defMatrizes, this);
    for (BlocoLinhas* b : {m_postos, m_matrizes}) {
        // One object serves both blocks, which is why the hooks receive the block's name.
        b->DefineGanchos(this);
        b->Grade()->verticalHeader()->hide();
    }
    auto* grade = new QGridLayout(this);
    grade->addWidget(m_postos, 0, 0);
    grade->addWidget(m_matrizes, 0, 1, 2, 1);
    m_frame = new QGroupBox(QStringLiteral("Posto x Matriz"), this);
    m_frame->setObjectName(QStringLiteral("FrmPostoMatriz"));
    auto* gf = new QGridLayout(m_frame);
    CtrlPosto = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlPosto"));
    CtrlPosto->setObjectName(QStringLiteral("CtrlPosto"));
    CtrlMatriz = new CtrlText(m_ctx, m_frame, QStringLiteral("CtrlMatriz"));
    CtrlMatriz->setObjectName(QStringLiteral("CtrlMatriz"));
    gf->addWidget(new QLabel(QStringLiteral("Posto:"), m_frame), 0, 0);
    gf->addWidget(CtrlPosto, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("Matriz:"), m_frame), 1, 0);
    gf->addWidget(CtrlMatriz, 1, 1);
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"), m_frame);
    adicionar->setObjectName(QStringLiteral("CmdAdicionar"));
    // A button in a QDialog is autoDefault unless told otherwise, and Enter would click it while
    // it has the focus. Turned off, adding a line takes a click or the space bar.
    adicionar->setAutoDefault(false);
    gf->addWidget(adicionar, 2, 1, Qt::AlignRight);
    grade->addWidget(m_frame, 1, 0);
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setDefault(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setMaximumWidth(PixelsDeTwips(700));
    tab->hide(); // the default button: Enter moves to the next field
    grade->addWidget(tab, 2, 0, Qt::AlignLeft);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 3);
    grade->setRowStretch(0, 1);
    CtrlPosto->setMinimumWidth(PixelsDeTwips(4000));
    CtrlMatriz->setMinimumWidth(PixelsDeTwips(4000));
    connect(adicionar, &QPushButton::clicked, this, &FrmFichaMtzOpe::CmdAdicionar_Click);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

// QWidget deletes its children in its own destructor, which runs after the members of this class
// are gone, so the definitions would die before the blocks. A child deleted here leaves its
// parent's list and is not deleted a second time.
FrmFichaMtzOpe::~FrmFichaMtzOpe()
{
    // The blocks read their tables, held here.
    delete m_postos;
    delete m_matrizes;
}

void FrmFichaMtzOpe::Informa(const QString& texto)
{
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmFichaMtzOpe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The flag is set before the load, so a show event arriving while Carrega runs, for instance
    // during an error message, does not start a second load.
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
}

// An error while opening the lookup or the operations is reported and the method goes on, so the
// dies and the enabled state are still set according to Alterar.
void FrmFichaMtzOpe::Carrega()
{
    setWindowTitle(QStringLiteral("Matrizes por posto de trabalho da ficha ") + QString::number(NrFicha));
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        CtrlMatriz->Abre(QStringLiteral("Select Codigo, Ref as Referencia, Descricao, Coeficiente, Largura,"
                                        " Comprimento, Altura, Categoria as Local, Observacao From CadPro"
                                        " Where TipoProduto = 14 And coalesce(Inativo, 0) = 0 Order By Descricao"),
                         &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        // The master has to be set before the reload, whose query filters by it. The widths below
        // count the hidden Auto as column 0: 1 is Ordem, 2 codigo and 3 descricao.
        m_postos->DefineMestre(NrFicha);
        m_postos->RecarregaNa(QVariant());
        m_postos->Grade()->setColumnWidth(1, PixelsDeTwips(700));
        m_postos->Grade()->setColumnWidth(2, PixelsDeTwips(700));
        m_postos->Grade()->setColumnWidth(3, PixelsDeTwips(2500));
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.Form_Load"), &db);
    }
    // Called directly so that a sheet without operations also gets its dies list and lookups set
    // up.
    MostraMatrizes();
    m_frame->setEnabled(Alterar);
    // The operations grid stays enabled, so a user who may not change anything can still go
    // through the operations and see their dies.
    m_matrizes->Grade()->setEnabled(Alterar);
}

// For an operation with Auto 812 and tipo 5, the lookup offers the workstations of Tipo 5 and the
// grid shows the lines whose autoitempt is 812. With no current row both numbers are 0 and the
// same queries run with 0.
void FrmFichaMtzOpe::MostraMatrizes()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    const int atual = m_postos->LinhaAtual();
    ModeloBlocoLinhas* m = m_postos->Modelo();
    const qint32 id = atual >= 0 ? static_cast<qint32>(RetornaNumero(m->Valor(atual, QStringLiteral("Auto")))) : 0;
    const qint32 grupo = atual >= 0 ? static_cast<qint32>(RetornaNumero(m->Valor(atual, QStringLiteral("tipo")))) : 0;
    try {
        CtrlPosto->Abre(QStringLiteral("Select Codigo, Descricao From CadPosto Where Tipo = ") + db.LiteralInteiro(grupo)
                            + QStringLiteral(" Order By Descricao"),
                        &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        // The workstation chosen earlier may not belong to the new operation's group, so neither
        // choice is carried over.
        CtrlPosto->Clear();
        CtrlMatriz->Clear();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMtzOpe.MostraMatrizes"), &db);
    }
    m_matrizes->Recarrega(id, false);
    m_matrizes->Grade()->resizeColumnsToContents();
}

bool FrmFichaMtzOpe::Linhas_PodeAlterar(const QString&)
{
    return Alterar;
}

void FrmFichaMtzOpe::Linhas_LinhaMudou(const QString& bloco, int)
{
    // Moving within the dies also reports here; reacting to it would reload that very list and
    // clear the lookups.
    if (bloco == m_defPostos.nome)
        MostraMatrizes();
}

// Returns the reason to refuse the line, or an empty string to let it in. If operation 812 already
// has die 33 on workstation 7, the same pair is refused, while die 33 on workstation 8 is
// accepted. ValorOuLanca throws when the query fails, so a failure is not taken for "no
// duplicate".
QString FrmFichaMtzOpe::Linhas_AntesLinha(const QString&, QVariantMap& valores)
{
    // One die once per workstation of the operation.
    const bool existe =
        m_ctx.BancoPrincipal()
            .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caditemorc WHERE nrorc = ? AND tipo = 'MZ'"
                                          " AND autoitempt = ? AND par1 = ? AND codmz = ?)"),
                           {NrFicha, valores.value(QStringLiteral("AutoItemPT")), valores.value(QStringLiteral("Par1")),
                            valores.value(QStringLiteral("CodMZ"))})
            .ValorOuLanca()
            .toBool();
    return existe ? QStringLiteral("Esse posto já tem essa matriz.") : QString();
}

void FrmFichaMtzOpe::CmdAdicionar_Click()
{
    if (m_postos->LinhaAtual() < 0) {
        Informa(QStringLiteral("Selecione algum posto de trabalho da ficha tecnica."));
        return;
    }
    if (CtrlPosto->Codigo().isEmpty()) {
        Informa(QStringLiteral("Selecione algum posto de trabalho."));
        CtrlPosto->setFocus();
        return;
    }
    if (CtrlMatriz->Codigo().isEmpty()) {
        Informa(QStringLiteral("Selecione alguma matriz."));
        CtrlMatriz->setFocus();
        return;
    }
    // AutoItemPT is not given here: it is the block's master column, and Linhas_AntesLinha finds
    // it among the values. The reload, which also empties the lookups, happens only on success, so
    // after a refusal the two choices stay for the user to correct.
    if (m_matrizes->AdicionaLinha(QVariantMap{{QStringLiteral("NrOrc"), NrFicha},
                                              {QStringLiteral("Tipo"), QStringLiteral("MZ")},
                                              {QStringLiteral("Par1"), CtrlPosto->Codigo()},
                                              {QStringLiteral("CodMZ"), CtrlMatriz->Codigo()}}))
        MostraMatrizes();
}
