// The lower tabs of the plastics sheet: the projects that use the sheet and the drawing files of
// its customer and drawing, with "Gerar &Projeto", linking (F11), opening and removing files.
#include "sheets/ficha/FrmOrcPlastico.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/FrmEscolheArq.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/ArquivoDesenho.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kSemPermissao = QStringLiteral("Você não tem permissão para modificar!");

// Builds a read-only grid that fills the page and hands back both view and model. The model is a
// child of the view and is destroyed with it, so the caller must not delete it. Single-row
// selection lets the handlers take the current index as the row to act on.
QTableView* GradeVinculo(QWidget* pagina, const char* nome, ModeloLinhas*& modelo)
{
    auto* caixa = new QVBoxLayout(pagina);
    caixa->setContentsMargins(4, 4, 4, 4);
    auto* g = new QTableView(pagina);
    g->setObjectName(QLatin1String(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // Row height follows the font, so larger system fonts are not cut off.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setMinimumHeight(PixelsDeTwips(1100));
    modelo = new ModeloLinhas(g);
    g->setModel(modelo);
    caixa->addWidget(g);
    return g;
}

} // namespace

// Builds the lower tabs and moves the line pages into a shared row with them. Abas() must already
// exist and sit in its parent's layout. AtualizaProj and AtualizaArq use the grids and models made
// here, so this has to run before them.
void FrmOrcPlastico::MontaVinculos()
{
    m_tabInferior = new QTabWidget(this);
    m_tabInferior->setObjectName(QStringLiteral("TabInferior"));
    auto* projetos = new QWidget(m_tabInferior);
    m_grid5 = GradeVinculo(projetos, "DBGrid5", m_projetos);
    m_tabInferior->addTab(projetos, QStringLiteral("&Projetos Vinculados"));
    auto* arquivos = new QWidget(m_tabInferior);
    m_grid6 = GradeVinculo(arquivos, "DBGrid6", m_arquivos);
    m_tabInferior->addTab(arquivos, QStringLiteral("Arquivos"));
    auto* adicionais = new QWidget(m_tabInferior);
    adicionais->setObjectName(QStringLiteral("TabAdicionais"));
    m_tabInferior->addTab(adicionais, QStringLiteral("Adicionais"));
    // Index 2 is the page added just above; adding a tab before it would make this hide the wrong
    // one.
    m_tabInferior->setTabVisible(2, false);
    m_tabInferior->setMinimumWidth(PixelsDeTwips(2850)); // with the line pages, inside the main window
    // Beside the line pages, so the form fits its window without scrolling.
    if (auto* corpo = qobject_cast<QBoxLayout*>(Abas()->parentWidget()->layout())) {
        // Read before the pages are removed, as indexOf gives -1 afterwards. The new row then goes
        // back to the very place the pages had.
        const int lugar = corpo->indexOf(Abas());
        // Taking the pages out of the layout does not delete them or change their parent; they are
        // added to the new row next.
        corpo->removeWidget(Abas());
        auto* fila = new QHBoxLayout;
        // Stretch 3 against 2 below gives the line pages about three fifths of the spare width.
        fila->addWidget(Abas(), 3);
        // Under the linked lists, the key that links a drawing file.
        auto* lado = new QVBoxLayout;
        lado->addWidget(m_tabInferior, 1);
        auto* dica = new QLabel(QStringLiteral("F11 para Inserir Arquivo"), this);
        dica->setObjectName(QStringLiteral("LblInserirArquivo"));
        lado->addWidget(dica);
        fila->addLayout(lado, 2);
        corpo->insertLayout(lugar, fila, 1);
    }
    // As a filter on both grids, the form gets their events, key presses included, before the
    // grids handle them.
    for (QTableView* g : {m_grid5, m_grid6})
        g->installEventFilter(this);
    // The slots take no index, so the signal's own is dropped and they read the grid's current
    // one.
    connect(m_grid5, &QTableView::doubleClicked, this, [this] { DBGrid5_DblClick(); });
    connect(m_grid6, &QTableView::doubleClicked, this, [this] { DBGrid6_DblClick(); });
}

// Reloads the projects that use this sheet, highest project number first. A project linked twice
// gives two rows, told apart by id_proorc. The inner join leaves out links whose project no longer
// exists.
void FrmOrcPlastico::AtualizaProj()
{
    try {
        m_projetos->DefineRecordset(
            Banco()
                .ConsultaRecordset(QStringLiteral("SELECT o.id_projeto AS \"Projeto\", p.descricao AS \"Descricao\","
                                                  " o.quantfinal AS \"Quant\", o.id_proorc FROM cadprojetoorc o"
                                                  " JOIN cadprojeto p ON p.id_projeto = o.id_projeto"
                                                  " WHERE o.nrorc = ? ORDER BY o.id_projeto DESC, o.id_proorc"),
                                   {NrFicha()})
                .ValorOuLanca());
        m_projetos->LimpaLayout();
        m_projetos->DefineRotulo(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
        m_projetos->DefineAlinhamento(QStringLiteral("Projeto"), Qt::AlignRight);
        m_projetos->DefineAlinhamento(QStringLiteral("Quant"), Qt::AlignHCenter);
        // Widths go by position and must keep the order of the first three columns of the query.
        const int larguras[] = {1000, 6900, 1000};
        for (int c = 0; c < 3; ++c)
            m_grid5->setColumnWidth(c, PixelsDeTwips(larguras[c]));
        // id_proorc is hidden, not dropped, because DBGrid5_DblClick needs it to name the exact
        // link.
        m_grid5->setColumnHidden(3, true);
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.AtualizaProj"), &Banco());
    }
}

// Files belong to the pair of customer code and drawing text, not to the sheet number, so sheets
// sharing both show the same list. Newest links come first, with auto deciding between equal
// times.
void FrmOrcPlastico::AtualizaArq()
{
    try {
        m_arquivos->DefineRecordset(
            Banco()
                .ConsultaRecordset(
                    QStringLiteral("SELECT descricao AS \"Descricao\", mntinsercao AS \"Data\", auto,"
                                   " caminho FROM caddesenho WHERE desenho = ? AND cliente = ?"
                                   " ORDER BY mntinsercao DESC, auto DESC"),
                    {CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(),
                     static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()))})
                .ValorOuLanca());
        m_arquivos->LimpaLayout();
        m_arquivos->DefineRotulo(QStringLiteral("Descricao"), QStringLiteral("Descrição"));
        m_arquivos->DefineAlinhamento(QStringLiteral("Descricao"), Qt::AlignLeft);
        m_arquivos->DefineAlinhamento(QStringLiteral("Data"), Qt::AlignHCenter);
        // Hides the time of day, yet the query still sorts by the full timestamp, so files of one
        // day can look unordered without being so.
        m_arquivos->DefineFormato(QStringLiteral("Data"), QStringLiteral("dd/mm/yyyy"));
        m_grid6->setColumnWidth(0, PixelsDeTwips(2000));
        m_grid6->setColumnWidth(1, PixelsDeTwips(1000));
        // The key and the path are not shown, but opening, linking again and removing read them
        // from the row by name.
        m_grid6->setColumnHidden(2, true);
        m_grid6->setColumnHidden(3, true);
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.AtualizaArq"), &Banco());
    }
}

// Creates a project from this sheet through a service looked up at run time. When none is
// registered the user is told so and nothing is created.
void FrmOrcPlastico::CmdPrint_Click()
{
    ProjetoViaFicha* projetos = Contexto().Servicos().Procura<ProjetoViaFicha>();
    if (!projetos) {
        Informa(ProjetosFicha::Indisponivel());
        return;
    }
    try {
        projetos->CriaProjetoViaOrc(NrFicha(), CtrlLookup(QStringLiteral("CtrlCli"))->Descricao());
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.CmdPrint_Click"), &Banco());
    }
}

void FrmOrcPlastico::DBGrid5_DblClick()
{
    const QModelIndex i = m_grid5->currentIndex();
    // The row count is checked as well, so a double click on an empty list does nothing.
    if (!i.isValid() || m_projetos->rowCount() == 0)
        return;
    ProjetoVinculadoFicha* projetos = Contexto().Servicos().Procura<ProjetoVinculadoFicha>();
    if (!projetos) {
        Informa(ProjetosFicha::Indisponivel());
        return;
    }
    // Passes the project together with the link's own id, since the project number alone does not
    // tell two links of the same sheet apart.
    try {
        projetos->ProcuraProjeto(
            static_cast<qint32>(RetornaNumero(m_projetos->Valor(i.row(), QStringLiteral("Projeto")))),
            static_cast<qint32>(RetornaNumero(m_projetos->Valor(i.row(), QStringLiteral("id_proorc")))));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.DBGrid5_DblClick"), &Banco());
    }
}

// Links a chosen file to the customer and drawing. With IdLinha 0 it adds a row; otherwise it
// points the existing row at another file, as DBGrid6_DblClick does for one not found. Leaving
// through a check, a cancelled choice or a duplicate skips the reload at the end.
void FrmOrcPlastico::InserirArq(qint32 IdLinha)
{
    // Any mode but 0 counts as a sheet not yet saved, whose customer and drawing could still
    // change under the link.
    if (Cadastro().Modo() != 0) {
        Informa(QStringLiteral("Salve a Ficha Técnica para poder vincular um arquivo."));
        return;
    }
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    // Without a customer there is no pair to link to, and the method leaves with no message.
    if (cliente.isEmpty())
        return;
    if (!PodeModificar(QStringLiteral("MnAdiOrc"))) {
        Informa(kSemPermissao);
        return;
    }
    DBFunc& db = Banco();
    try {
        FrmEscolheArq escolha(Contexto(), this);
        // Starts in the CaminhoDesenhos folder, with the application's own path as the fallback.
        // DBGrid6_DblClick resolves stored paths against the same parameter, so the two must stay
        // alike.
        escolha.Inicializa(RuntimeVB::TextoDe(LeParametroTez(Contexto(), QStringLiteral("CaminhoDesenhos"),
                                                             RetornaCaminhoApp(Contexto()))),
                           static_cast<qint32>(RetornaNumero(cliente)), QString(), QStringLiteral("*.*"));
        escolha.exec();
        if (escolha.ArquivoEscolhido.isEmpty())
            return;
        // Folder "Molde" and file "a.pdf" give "Molde\a.pdf". The duplicate check below compares
        // this text as it is, so the way of joining must not vary.
        const QString caminho = escolha.PastaEscolhida + QLatin1Char('\\') + escolha.ArquivoEscolhido;
        // Customer, drawing and insertion time are left alone, so the row keeps its place in the
        // list.
        if (IdLinha != 0) {
            db.ExecutaInstrucao(QStringLiteral("UPDATE caddesenho SET revisao = ?, caminho = ?, descricao = ?"
                                               " WHERE auto = ?"),
                                {Text(34)->text(), caminho, escolha.DescricaoArquivo, IdLinha})
                .ValorOuLanca();
        } else {
            // A path already linked to any sheet's drawing is not linked twice.
            const bool existe = db.ConsultaValor(
                                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM caddesenho d WHERE d.caminho = ? AND"
                                                     " EXISTS (SELECT 1 FROM cadficha f WHERE f.cliente = d.cliente"
                                                     " AND f.desenho = d.desenho))"),
                                      {caminho})
                                    .ValorOuLanca()
                                    .toBool();
            // A row counts as a duplicate just when some sheet still has its customer and drawing;
            // a leftover row with the same path does not block the link.
            if (existe) {
                Informa(QStringLiteral("Arquivo já na lista"));
                return;
            }
            // The insertion time comes from the context's clock; it fills the Data column and puts
            // the new file at the top of the list.
            db.ExecutaInstrucao(
                  QStringLiteral("INSERT INTO caddesenho (cliente, desenho, revisao, caminho, mntinsercao,"
                                 " descricao) VALUES (?, ?, ?, ?, ?, ?)"),
                  {static_cast<qint32>(RetornaNumero(cliente)), CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(),
                   Text(34)->text(), caminho, Contexto().relogio->Agora(), escolha.DescricaoArquivo})
                .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.InserirArq"), &db);
    }
    // Runs after an error too, so the list shows what the table really holds.
    AtualizaArq();
}

// Ends in one of three ways: a refused path is reported and goes no further, a found file is
// opened, and any other result shows the message and lets the user choose a replacement.
void FrmOrcPlastico::DBGrid6_DblClick()
{
    const QModelIndex i = m_grid6->currentIndex();
    if (!i.isValid())
        return;
    const QString pasta = RuntimeVB::TextoDe(
        LeParametroTez(Contexto(), QStringLiteral("CaminhoDesenhos"), RetornaCaminhoApp(Contexto())));
    const ArquivoDesenho arquivo = ArquivoDesenho::Resolve(
        pasta, RuntimeVB::TextoDe(m_arquivos->Valor(i.row(), QStringLiteral("caminho"))));
    if (arquivo.situacao == ArquivoDesenho::Recusado) {
        Informa(ArquivoDesenho::kRecusado);
        return;
    }
    if (arquivo.situacao == ArquivoDesenho::Encontrado) {
        // Lives until the return, so it spans the whole call that opens the file.
        Ampulheta ampulheta;
        AbreArquivo(Contexto(), arquivo.caminho);
        return;
    }
    Contexto().dialogos->Mensagem(QStringLiteral("Arquivo não encontrado!!"), Dialogos::Icone::Critico,
                                  Contexto().TituloPrograma);
    // The row's own key is passed on, so the missing file's link is replaced and no second one is
    // added. InserirArq still makes its own checks of mode, customer and permission.
    InserirArq(static_cast<qint32>(RetornaNumero(m_arquivos->Valor(i.row(), QStringLiteral("auto")))));
}

// Removes the link row; the file on disk is not touched. Selection and permission are checked
// before the question, so the user is not asked to confirm something that cannot be done.
void FrmOrcPlastico::DBGrid6_Excluir()
{
    const QModelIndex i = m_grid6->currentIndex();
    if (!i.isValid()) {
        Informa(QStringLiteral("Selecione o desenho a ser Excluído."));
        return;
    }
    if (!PodeModificar(QStringLiteral("MnAdiOrc"))) {
        Informa(kSemPermissao);
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Desenho?")))
        return;
    try {
        Banco()
            .ExecutaInstrucao(QStringLiteral("DELETE FROM caddesenho WHERE auto = ?"),
                              {static_cast<qint32>(RetornaNumero(m_arquivos->Valor(i.row(), QStringLiteral("auto"))))})
            .ValorOuLanca();
    } catch (...) {
        // The error carries the name DBGrid6_KeyDown, not this method's, which matters when
        // searching for it.
        TrataErro(Contexto(), QStringLiteral("FrmOrcPlastico.DBGrid6_KeyDown"), &Banco());
    }
    AtualizaArq();
}
