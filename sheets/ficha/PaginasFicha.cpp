#include "sheets/ficha/PaginasFicha.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/Definicao.h"
#include "formkit/cadastro/ModeloGradeEditavel.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ficha/EditorDaFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kPaginasSemAcesso = QStringLiteral("Acesso negado.");

const char* const kConsultaRev = "Select auto, Revisao as \"Revisão\", CriadaEm as \"Criada Em\","
                                 " CriadaPor as \"Criada Por\", left(Descritivo, 255) as \"Descritivo\""
                                 " From CadDesRev Where @@filtro Order By Revisao Desc";
const char* const kConsultaDesv =
    "Select auto, Case When Tipo = 'DS' Then 'Desvio' Else 'Exclusão' End as \"Tipo\","
    " CriadoEm as \"Criada Em\", CriadoPor as \"Criada Por\", left(ParTxt1, 255) as \"Descritivo\""
    " From CadItemOrc Where CadItemOrc.Tipo In ('DS', 'EX') And NrOrc = @@filtro Order By CadItemOrc.Tipo, auto";

QTableView* NovaGrade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->verticalHeader()->hide();
    g->setMinimumSize(PixelsDeTwips(6000), PixelsDeTwips(1800));
    return g;
}

QPushButton* NovoBotao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

PaginasFicha::PaginasFicha(EditorDaFicha& editor, ContextoSistema& ctx)
    : QObject(&editor.Janela()), m_editor(editor), m_ctx(ctx)
{
    MontaDimensoes();
    MontaRevisoes();
    MontaDesvios();
}

DBFunc& PaginasFicha::Banco() const
{
    return *m_ctx.DBPrincipal;
}

void PaginasFicha::Informa(const QString& texto) const
{
    if (m_ctx.dialogos)
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

bool PaginasFicha::Pergunta(const QString& texto) const
{
    return m_ctx.dialogos && m_ctx.dialogos->Pergunta(texto, m_ctx.TituloPrograma);
}

qint32 PaginasFicha::Cliente() const
{
    return static_cast<qint32>(RetornaNumero(m_editor.Cliente()));
}

QString PaginasFicha::Desenho() const
{
    return m_editor.Desenho();
}

// ---- Building the pages ------------------------------------------------------------------------

void PaginasFicha::MontaDimensoes()
{
    QWidget* pagina = m_editor.Pagina(QStringLiteral("TabDimensionais"));
    QBoxLayout* caixa = m_editor.Espaco(QStringLiteral("TabDimensionais"), cadastro::Lugar::Ocupa);
    auto* moldura = new QGroupBox(pagina);
    moldura->setObjectName(QStringLiteral("FmDim"));
    auto* dentro = new QVBoxLayout(moldura);
    m_gridDim = NovaGrade(moldura, "DBGridDim");
    m_gridDim->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_gridDim->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridDim->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    m_dim = new ModeloGradeEditavel({{QStringLiteral("Item"), QStringLiteral("Item"), {}, true},
                                     {QStringLiteral("Especificacao"), QStringLiteral("Especificação")}},
                                    true, m_gridDim);
    m_gridDim->setModel(m_dim);
    m_gridDim->horizontalHeader()->setStretchLastSection(true);
    dentro->addWidget(m_gridDim);
    caixa->addWidget(moldura, 1);

    // A new row belongs to the sheet shown and takes the next item number; every write passes
    // the approved-project guard.
    m_dim->AntesDeGravar = [this](Recordset& rs) {
        if (!m_editor.ValidaProjetoAprovado())
            return false;
        if (rs.EditModeAtual() == Recordset::adEditAdd) {
            const qint32 nr = m_editor.NrFicha();
            rs.SetValue(QStringLiteral("NrFicha"), nr);
            const QVariant proximo = Banco()
                                         .ConsultaValor(
                                             QStringLiteral("SELECT coalesce(max(item), 0) + 1 FROM cadfichadim"
                                                            " WHERE nrficha = ?"),
                                             {nr})
                                         .ValorOuLanca();
            rs.SetValue(QStringLiteral("Item"), static_cast<qint32>(RetornaNumero(proximo)));
        }
        return true;
    };
    m_dim->Aviso = [this](const QString& texto) { Informa(texto); };
}

void PaginasFicha::MontaRevisoes()
{
    QWidget* pagina = m_editor.Pagina(QStringLiteral("TabRevisoes"));
    QBoxLayout* caixa = m_editor.Espaco(QStringLiteral("TabRevisoes"), cadastro::Lugar::Ocupa);
    auto* linhaGrade = new QHBoxLayout;
    m_gridRev = NovaGrade(pagina, "DbGridRev");
    m_gridRev->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridRev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rev = new ModeloLinhas(m_gridRev);
    m_gridRev->setModel(m_rev);
    linhaGrade->addWidget(m_gridRev, 1);
    m_opcoesRev = new GridOptions(m_ctx, pagina);
    m_opcoesRev->setObjectName(QStringLiteral("GridOptionsRev"));
    linhaGrade->addWidget(m_opcoesRev, 0, Qt::AlignTop);
    caixa->addLayout(linhaGrade, 1);

    auto* moldura = new QGroupBox(QStringLiteral("Revisão Nova"), pagina);
    moldura->setObjectName(QStringLiteral("FmRevNova"));
    auto* g = new QGridLayout(moldura);
    for (int i = 0; i < 2; ++i) {
        m_txtRev[i] = new QLineEdit(moldura);
        m_txtRev[i]->setObjectName(QStringLiteral("TxtRev_%1").arg(i));
    }
    m_txtRev[1]->setMaxLength(20);
    m_txtRev[1]->setMaximumWidth(PixelsDeTwips(1500));
    g->addWidget(new QLabel(QStringLiteral("Revisão:"), moldura), 0, 0);
    g->addWidget(m_txtRev[1], 0, 1);
    auto* gerar = NovoBotao(moldura, "CmdGerarRev", QStringLiteral("Gerar"));
    g->addWidget(gerar, 0, 2);
    m_chkRevAltera = new QCheckBox(QStringLiteral("Aplicar nesta"), moldura);
    m_chkRevAltera->setObjectName(QStringLiteral("ChkRevAltera"));
    g->addWidget(m_chkRevAltera, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Descritivo:"), moldura), 1, 0);
    g->addWidget(m_txtRev[0], 1, 1, 1, 4);
    auto* salvar = NovoBotao(moldura, "CmdSalvarRev", QStringLiteral("Adicionar"));
    g->addWidget(salvar, 1, 5);
    g->setColumnStretch(4, 1);
    caixa->addWidget(moldura);

    connect(gerar, &QPushButton::clicked, this, &PaginasFicha::CmdGerarRev_Click);
    connect(salvar, &QPushButton::clicked, this, &PaginasFicha::CmdSalvarRev_Click);
    connect(m_gridRev, &QTableView::doubleClicked, this, &PaginasFicha::DbGridRev_DblClick);
    connect(m_opcoesRev, &GridOptions::ConfiguraColunas, this, [this] { EscondeAuto(m_gridRev, m_rev); });
}

void PaginasFicha::MontaDesvios()
{
    QWidget* pagina = m_editor.Pagina(QStringLiteral("TabDesvios"));
    QBoxLayout* caixa = m_editor.Espaco(QStringLiteral("TabDesvios"), cadastro::Lugar::Ocupa);
    auto* linhaGrade = new QHBoxLayout;
    m_gridDesv = NovaGrade(pagina, "DbGridDesv");
    m_gridDesv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_gridDesv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_desv = new ModeloLinhas(m_gridDesv);
    m_gridDesv->setModel(m_desv);
    m_gridDesv->installEventFilter(this);
    linhaGrade->addWidget(m_gridDesv, 1);
    m_opcoesDesv = new GridOptions(m_ctx, pagina);
    m_opcoesDesv->setObjectName(QStringLiteral("GridOptionsDesv"));
    linhaGrade->addWidget(m_opcoesDesv, 0, Qt::AlignTop);
    caixa->addLayout(linhaGrade, 1);

    auto* dados = new QGroupBox(QStringLiteral("Dados"), pagina);
    dados->setObjectName(QStringLiteral("FmDadosDesv"));
    auto* g = new QGridLayout(dados);
    m_txtDesv = new QPlainTextEdit(dados);
    m_txtDesv->setObjectName(QStringLiteral("TxtDesv"));
    m_txtDesv->setTabChangesFocus(true);
    m_txtDesv->setProperty("Tag", QString());
    m_txtDesv->setFixedHeight(m_txtDesv->fontMetrics().height() * 4 + 12);
    g->addWidget(new QLabel(QStringLiteral("Descritivo:"), dados), 0, 0, Qt::AlignTop);
    g->addWidget(m_txtDesv, 0, 1, 2, 1);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), dados);
    tipo->setObjectName(QStringLiteral("FmTipoDesv"));
    auto* t = new QVBoxLayout(tipo);
    m_optDesv = new QRadioButton(QStringLiteral("Desvio"), tipo);
    m_optDesv->setObjectName(QStringLiteral("OptTipoDesv"));
    m_optExc = new QRadioButton(QStringLiteral("Exclusão"), tipo);
    m_optExc->setObjectName(QStringLiteral("OptTipoExc"));
    m_optDesv->setChecked(true);
    t->addWidget(m_optDesv);
    t->addWidget(m_optExc);
    g->addWidget(tipo, 0, 2, 2, 1);
    auto* novo = NovoBotao(dados, "CmdNovoDesv", QStringLiteral("Novo"));
    auto* salva = NovoBotao(dados, "CmdSalvaDesv", QStringLiteral("Salvar"));
    g->addWidget(novo, 0, 3);
    g->addWidget(salva, 1, 3);
    g->setColumnStretch(1, 1);
    caixa->addWidget(dados);

    connect(novo, &QPushButton::clicked, this, &PaginasFicha::CmdNovoDesv_Click);
    connect(salva, &QPushButton::clicked, this, &PaginasFicha::CmdSalvaDesv_Click);
    connect(
        m_gridDesv->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
            CarregaDesvio(atual.isValid()
                              ? static_cast<qint32>(RetornaNumero(m_desv->Valor(atual.row(), QStringLiteral("auto"))))
                              : 0);
        });
    connect(m_opcoesDesv, &GridOptions::ConfiguraColunas, this, [this] { EscondeAuto(m_gridDesv, m_desv); });
}

void PaginasFicha::Inicializa()
{
    m_opcoesRev->Inicializa(m_gridRev, m_rev, QString(), QString::fromUtf8(kConsultaRev));
    m_opcoesRev->setAutoSave(true);
    m_opcoesRev->setOrdena(true);
    m_opcoesDesv->Inicializa(m_gridDesv, m_desv, QString(), QString::fromUtf8(kConsultaDesv));
    m_opcoesDesv->setAutoSave(true);
    m_opcoesDesv->setOrdena(true);
}

void PaginasFicha::AtualizaTodas()
{
    AtualizaDim();
    AtualizaGridRev();
    AtualizaGridDesv();
}

void PaginasFicha::EscondeAuto(QTableView* grade, ModeloLinhas* modelo)
{
    const int c = modelo->Coluna(QStringLiteral("auto"));
    if (c >= 0)
        grade->setColumnHidden(c, true);
}

// The options control's query with the filter's values bound at every place of its marker.
void PaginasFicha::Carrega(GridOptions* opcoes, QTableView* grade, ModeloLinhas* modelo, const QString& filtro,
                           const QVariantList& valores, const QString& rotina)
{
    Ampulheta ampulheta;
    try {
        opcoes->setFiltro(QString());
        const qsizetype semFiltro = opcoes->ConsultaSQL().size();
        opcoes->setFiltro(filtro);
        const QString sql = opcoes->ConsultaSQL();
        const qsizetype vezes = filtro.isEmpty() ? 0 : (sql.size() - semFiltro) / filtro.size();
        QVariantList todos;
        for (qsizetype i = 0; i < vezes; ++i)
            todos << valores;
        RecordsetPtr rs = Banco().ConsultaRecordset(sql, todos).ValorOuLanca();
        modelo->DefineRecordset(rs);
        EscondeAuto(grade, modelo);
        opcoes->AtualizaVinculo();
        EscondeAuto(grade, modelo);
        // Each column as wide as its texts, a long description held to a readable width.
        for (int c = 0; c < modelo->columnCount(); ++c) {
            grade->resizeColumnToContents(c);
            grade->setColumnWidth(c, std::min(grade->columnWidth(c), PixelsDeTwips(6000)));
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFicha.") + rotina, &Banco());
    }
}

// ---- Dimensions --------------------------------------------------------------------------------

void PaginasFicha::AtualizaDim()
{
    Ampulheta ampulheta;
    DBFunc& db = Banco();
    try {
        // Without the editor's modify right the list is only shown.
        RecordsetPtr rs = db.CarregaObjeto(QStringLiteral("Select Auto, NrFicha, Item, Especificacao From CadFichaDim"
                                                          " Where NrFicha = ")
                                               + db.LiteralInteiro(m_editor.NrFicha())
                                               + QStringLiteral(" Order By Item, Auto"),
                                           !m_editor.PodeAlterar());
        m_dim->DefineRecordset(rs, &db);
        if (m_dim->LinhasGravadas() > 0)
            m_gridDim->resizeColumnToContents(0);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFicha.AtualizaDim"), &db);
    }
}

// ---- Revisions ---------------------------------------------------------------------------------

void PaginasFicha::AtualizaGridRev()
{
    Carrega(m_opcoesRev, m_gridRev, m_rev, QStringLiteral("cliente = ? And desenho = ?"), {Cliente(), Desenho()},
            QStringLiteral("AtualizaGridRev"));
}

void PaginasFicha::LimpaRevisao()
{
    m_txtRev[0]->clear();
    m_txtRev[1]->clear();
}

void PaginasFicha::CmdGerarRev_Click()
{
    if (!m_editor.PodeAlterar()) {
        Informa(kPaginasSemAcesso);
        return;
    }
    const QString cliente = m_editor.Cliente();
    const QString desenho = Desenho();
    if (cliente.trimmed().isEmpty() || desenho.trimmed().isEmpty())
        return;
    try {
        m_txtRev[1]->setText(ModuloProjeto::PegaRevisaoNova(Banco(), Cliente(), desenho));
        m_txtRev[1]->setFocus();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFicha.CmdGerarRev_Click"), &Banco());
    }
}

void PaginasFicha::CmdSalvarRev_Click()
{
    if (!m_editor.PodeAlterar()) {
        Informa(kPaginasSemAcesso);
        return;
    }
    const QString desenho = Desenho();
    const QString descritivo = m_txtRev[0]->text().trimmed();
    const QString revisao = m_txtRev[1]->text();
    if (descritivo.isEmpty()) {
        Informa(QStringLiteral("O campo descritivo é obrigatório."));
        m_txtRev[0]->setFocus();
        return;
    }
    if (revisao.trimmed().isEmpty()) {
        Informa(QStringLiteral("O campo Revisão é obrigatório."));
        m_txtRev[1]->setFocus();
        return;
    }
    if (m_editor.Cliente().trimmed().isEmpty()) {
        Informa(QStringLiteral("O campo Cliente é obrigatório."));
        m_editor.Foca(EditorDaFicha::Campo::Cliente);
        return;
    }
    if (desenho.trimmed().isEmpty()) {
        Informa(QStringLiteral("O campo Desenho é obrigatório."));
        m_editor.Foca(EditorDaFicha::Campo::Desenho);
        return;
    }
    DBFunc& db = Banco();
    try {
        const bool existe = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM caddesrev WHERE cliente = ?"
                                                            " AND desenho = ? AND revisao = ?)"),
                                             {Cliente(), desenho, revisao})
                                .ValorOuLanca()
                                .toBool();
        if (existe) {
            Informa(QStringLiteral("Já existe um cadastro para essa revisão."));
            m_txtRev[1]->setFocus();
            return;
        }
        const QDateTime agora = db.DataHora();
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO caddesrev (cliente, desenho, revisao, criadaem, datacriacao,"
                                           " criadapor, descritivo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {Cliente(), desenho, revisao, agora, QDateTime(agora.date(), QTime(0, 0)),
                             m_ctx.NomeUsuario, descritivo})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(db.Contexto(), QStringLiteral("FrmFicha.CmdSalvarRev_Click"), &db);
        return;
    }
    LimpaRevisao();
    AtualizaGridRev();
    if (m_chkRevAltera->isChecked())
        m_editor.TrocaRevisao(revisao);
}

void PaginasFicha::DbGridRev_DblClick()
{
    const QModelIndex i = m_gridRev->currentIndex();
    if (!i.isValid())
        return;
    ModuloCRM::AbreCadastroCodigo(QStringLiteral("MnAdiOrc"), QStringLiteral("FrmCadDesRev"),
                                  RuntimeVB::TextoDe(m_rev->Valor(i.row(), QStringLiteral("auto"))),
                                  &m_ctx);
}

// ---- Deviations and exclusions -------------------------------------------------------------------

void PaginasFicha::AtualizaGridDesv()
{
    Carrega(m_opcoesDesv, m_gridDesv, m_desv, QStringLiteral("?"), {m_editor.NrFicha()},
            QStringLiteral("AtualizaGridDesv"));
    const QModelIndex i = m_gridDesv->currentIndex();
    CarregaDesvio(i.isValid() ? static_cast<qint32>(RetornaNumero(m_desv->Valor(i.row(), QStringLiteral("auto")))) : 0);
}

void PaginasFicha::CarregaDesvio(qint32 Auto)
{
    try {
        const QVector<QVector<QVariant>> linhas = Banco().ConsultaLinhas(
            QStringLiteral("SELECT auto, tipo, partxt1 FROM caditemorc WHERE auto = ?"), {Auto});
        if (Auto == 0 || linhas.isEmpty()) {
            m_txtDesv->clear();
            m_txtDesv->setProperty("Tag", QString());
            return;
        }
        m_txtDesv->setPlainText(RuntimeVB::TextoDe(linhas[0].value(2)));
        m_txtDesv->setProperty("Tag", RuntimeVB::TextoDe(linhas[0].value(0)));
        const bool desvio = RuntimeVB::TextoDe(linhas[0].value(1)).compare(QLatin1String("DS"), Qt::CaseInsensitive)
            == 0;
        (desvio ? m_optDesv : m_optExc)->setChecked(true);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFicha.CarregaDesvio"), &Banco());
    }
}

void PaginasFicha::CmdNovoDesv_Click()
{
    m_txtDesv->clear();
    m_txtDesv->setProperty("Tag", QString());
}

void PaginasFicha::CmdSalvaDesv_Click()
{
    if (!m_editor.PodeAlterar()) {
        Informa(kPaginasSemAcesso);
        return;
    }
    if (!m_editor.ValidaProjetoAprovado())
        return;
    // Stored as typed, as every text a clerk types (an empty one after trimming is refused).
    const QString texto = m_txtDesv->toPlainText().trimmed();
    if (texto.isEmpty()) {
        Informa(QStringLiteral("Campo descritivo é obrigatório."));
        m_txtDesv->setFocus();
        return;
    }
    const QString tipo = m_optDesv->isChecked() ? QStringLiteral("DS") : QStringLiteral("EX");
    const QString chave = m_txtDesv->property("Tag").toString();
    DBFunc& db = Banco();
    try {
        if (chave.isEmpty())
            db.ExecutaInstrucao(QStringLiteral("INSERT INTO caditemorc (tipo, partxt1, nrorc, criadoem, criadopor)"
                                               " VALUES (?, ?, ?, ?, ?)"),
                                {tipo, texto, m_editor.NrFicha(), db.DataHora(), m_ctx.NomeUsuario})
                .ValorOuLanca();
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET tipo = ?, partxt1 = ? WHERE auto = ?"),
                                {tipo, texto, static_cast<qint32>(RetornaNumero(chave))})
                .ValorOuLanca();
    } catch (...) {
        TrataErro(db.Contexto(), QStringLiteral("FrmFicha.CmdSalvaDesv_Click"), &db);
        return;
    }
    AtualizaGridDesv();
}

void PaginasFicha::ExcluiDesvios()
{
    if (m_desv->rowCount() == 0) {
        ContextoSistema& ctx = m_ctx;
        ctx.dialogos->Mensagem(QStringLiteral("Selecione o desvio ou exclusão que será excluído."),
                               Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return;
    }
    if (!m_editor.PodeAlterar()) {
        Informa(QStringLiteral("Você não tem permissão para modificar!"));
        return;
    }
    if (!m_editor.ValidaProjetoAprovado())
        return;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este(s) registro(s)?")))
        return;
    QVariantList chaves;
    for (const QModelIndex& i : m_gridDesv->selectionModel()->selectedRows())
        chaves << static_cast<qint32>(RetornaNumero(m_desv->Valor(i.row(), QStringLiteral("auto"))));
    if (chaves.isEmpty() && m_gridDesv->currentIndex().isValid())
        chaves << static_cast<qint32>(
            RetornaNumero(m_desv->Valor(m_gridDesv->currentIndex().row(), QStringLiteral("auto"))));
    DBFunc& db = Banco();
    try {
        for (const QVariant& c : chaves)
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ? AND tipo IN ('DS', 'EX')"), {c})
                .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFicha.DbGridDesv_KeyDown"), &db);
    }
    AtualizaGridDesv();
}

bool PaginasFicha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_gridDesv && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        ExcluiDesvios();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}
