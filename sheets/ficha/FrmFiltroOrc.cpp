#include "sheets/ficha/FrmFiltroOrc.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/script/ServicosFuncoes.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace {

const QString kAplicativoLista = QStringLiteral("VadrenkII");
const QString kSecaoLista = QStringLiteral("ListarFicha");

QVariant LeLista(const char* chave, const QVariant& padrao)
{
    return ConfiguracaoUsuario::Le(kAplicativoLista, kSecaoLista, QString::fromLatin1(chave), padrao);
}

void GravaLista(const char* chave, const QVariant& valor)
{
    ConfiguracaoUsuario::Grava(kAplicativoLista, kSecaoLista, QString::fromLatin1(chave), valor);
}

// A colour as the old settings keep it: red + green × 256 + blue × 65536.
QColor CorDeNumero(qint64 n)
{
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

qint64 NumeroDeCor(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

// A date the box holds, or an invalid one.
QDate DataCaixa(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    const auto d = TextoDigitado::DataHora(ctx, caixa->text().trimmed());
    return d ? d->date() : QDate();
}

} // namespace

FrmFiltroOrc::FrmFiltroOrc(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFiltroOrc"));
    setWindowTitle(QStringLiteral("Listar Ficha Técnica"));
    EscolheCor = [this](const QColor& atual) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(atual, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    MontaTela();
    Form_Load();
}

FrmFiltroOrc::~FrmFiltroOrc() = default;

void FrmFiltroOrc::MontaTela()
{
    auto* filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    filtros->setObjectName(QStringLiteral("FmFiltros"));
    auto* g = new QGridLayout(filtros);
    auto rotulo = [&](const QString& texto, int linha, int coluna) {
        g->addWidget(new QLabel(texto, filtros), linha, coluna, Qt::AlignLeft | Qt::AlignVCenter);
    };
    auto lookup = [&](const char* nome) {
        auto* c = new CtrlText(m_ctx, filtros, QLatin1String(nome));
        c->setObjectName(QLatin1String(nome));
        c->setModoFiltro(true);
        return c;
    };
    for (int i = 0; i < 9; ++i) {
        m_text[i] = new QLineEdit(filtros);
        m_text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        m_text[i]->installEventFilter(this);
    }
    m_cli = lookup("CtrlCli");
    m_emp = lookup("CtrlEmp");
    m_posto = lookup("CtrPosto");
    m_mp = lookup("CtrlMP");

    rotulo(QStringLiteral("Cliente:"), 0, 0);
    g->addWidget(m_cli, 0, 1, 1, 3);
    rotulo(QStringLiteral("Empresa:"), 0, 4);
    g->addWidget(m_emp, 0, 5, 1, 2);

    auto* periodo = new QGroupBox(QStringLiteral("Período:"), filtros);
    periodo->setObjectName(QStringLiteral("FmPeriodo"));
    auto* p = new QHBoxLayout(periodo);
    p->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    p->addWidget(m_text[0]);
    p->addWidget(new QLabel(QStringLiteral("a:"), periodo));
    p->addWidget(m_text[1]);
    m_chkData = new QCheckBox(QStringLiteral("Trazer ultimo dia"), periodo);
    m_chkData->setObjectName(QStringLiteral("ChkData"));
    p->addWidget(m_chkData);
    for (int i : {0, 1}) {
        m_text[i]->setMaxLength(10);
        m_text[i]->setFixedWidth(m_text[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    }
    g->addWidget(periodo, 1, 0, 1, 4);
    rotulo(QStringLiteral("CodPro:"), 1, 4);
    g->addWidget(m_text[8], 1, 5, 1, 2);

    rotulo(QStringLiteral("Desenho:"), 2, 0);
    g->addWidget(m_text[2], 2, 1);
    rotulo(QStringLiteral("Rev.:"), 2, 2);
    g->addWidget(m_text[6], 2, 3);
    m_text[6]->setMaximumWidth(PixelsDeTwips(900));
    rotulo(QStringLiteral("Denominação:"), 2, 4);
    g->addWidget(m_text[3], 2, 5, 1, 2);

    rotulo(QStringLiteral("Ordem Compra:"), 3, 0);
    g->addWidget(m_text[4], 3, 1);
    rotulo(QStringLiteral("Contato:"), 3, 2);
    g->addWidget(m_text[5], 3, 3);
    rotulo(QStringLiteral("Projeto:"), 3, 4);
    g->addWidget(m_text[7], 3, 5, 1, 2);
    m_text[7]->setToolTip(QStringLiteral("Ex.: 1;3-5 ou <>2"));

    rotulo(QStringLiteral("Posto de trabalho:"), 4, 0);
    g->addWidget(m_posto, 4, 1, 1, 3);
    rotulo(QStringLiteral("Material:"), 4, 4);
    g->addWidget(m_mp, 4, 5, 1, 2);

    auto* produto = new QHBoxLayout;
    m_chkCadPro = new QCheckBox(QStringLiteral("Com produto cadastrado"), filtros);
    m_chkCadPro->setObjectName(QStringLiteral("ChkCadPro"));
    produto->addWidget(m_chkCadPro);
    produto->addWidget(new QLabel(QStringLiteral("Inativo:"), filtros));
    m_cbInativo = new QComboBox(filtros);
    m_cbInativo->setObjectName(QStringLiteral("CbProInativo"));
    m_cbInativo->addItems({QStringLiteral("Ambos"), QStringLiteral("Não"), QStringLiteral("Sim")});
    m_cbInativo->setCurrentIndex(-1);
    produto->addWidget(m_cbInativo);
    produto->addStretch(1);
    g->addLayout(produto, 5, 0, 1, 5);
    auto* filtrar = new QPushButton(QStringLiteral("&Filtrar"), filtros);
    filtrar->setObjectName(QStringLiteral("CmdFiltrar"));
    filtrar->setAutoDefault(false);
    g->addWidget(filtrar, 5, 6, Qt::AlignRight);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(5, 2);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    m_grade->verticalHeader()->hide();
    m_grade->setMinimumSize(PixelsDeTwips(9000), PixelsDeTwips(2200));
    m_modelo = new ModeloLinhas(m_grade);
    m_grade->setModel(m_modelo);
    m_opcoes = new GridOptions(m_ctx, this);
    m_opcoes->setObjectName(QStringLiteral("GridOptions1"));
    auto* linhaGrade = new QHBoxLayout;
    linhaGrade->addWidget(m_grade, 1);
    linhaGrade->addWidget(m_opcoes, 0, Qt::AlignTop);

    auto* ordem = new QGroupBox(QStringLiteral("Ordenar por:"), this);
    ordem->setObjectName(QStringLiteral("FmClassificar"));
    auto* o = new QHBoxLayout(ordem);
    m_ord[0] = new QRadioButton(QStringLiteral("Nr. Fich."), ordem);
    m_ord[1] = new QRadioButton(QStringLiteral("Nr. de Desenho"), ordem);
    for (int i = 0; i < 2; ++i) {
        m_ord[i]->setObjectName(QStringLiteral("OptOrd_%1").arg(i));
        o->addWidget(m_ord[i]);
        connect(m_ord[i], &QRadioButton::clicked, this, [this] { CmdFiltrar_Click(); });
    }
    m_ord[0]->setChecked(true);
    m_label1 = new QLabel(QStringLiteral("Max. 1000"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_legenda = new QLabel(QStringLiteral("Aprovada"), this);
    m_legenda->setObjectName(QStringLiteral("LblLegAprov"));
    m_legenda->setAutoFillBackground(true);
    m_legenda->setFrameShape(QFrame::Box);
    m_legenda->setMargin(2);
    m_legenda->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_legenda->setToolTip(QStringLiteral("Duplo clique para escolher a cor."));
    m_legenda->installEventFilter(this);
    m_chkCopia = new QCheckBox(QStringLiteral("Copiar Hierarquia"), this);
    m_chkCopia->setObjectName(QStringLiteral("ChkCopiaHierarquia"));
    m_chkCopia->setToolTip(QStringLiteral("Se estiver marcada a opção ira copiar a arvore de hierarquia do item "
                                          "selecionado, igual ocorre usar Contrl C, Control V"));

    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = botao("CmdOK", QStringLiteral("&OK"));
    QPushButton* excel = botao("CmdExcel", QStringLiteral("&Excel"));
    QPushButton* imprimir = botao("CmdImprimir_1", QStringLiteral("&Imprimir"));
    QPushButton* cancelar = botao("CmdCancelar", QStringLiteral("&Cancelar"));
    m_tab = botao("CmdTab", QString());
    m_tab->hide();

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(ordem);
    rodape->addWidget(m_label1);
    rodape->addWidget(m_legenda);
    rodape->addWidget(m_chkCopia);
    rodape->addStretch(1);
    for (QPushButton* b : {ok, excel, imprimir, cancelar})
        rodape->addWidget(b, 0, Qt::AlignBottom);

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(filtros);
    corpo->addLayout(linhaGrade, 1);
    corpo->addLayout(rodape);
    // The old form's size, 11640 × 6540 twips, or what the controls need.
    resize(std::max(sizeHint().width(), PixelsDeTwips(11640)), std::max(sizeHint().height(), PixelsDeTwips(6540)));

    connect(filtrar, &QPushButton::clicked, this, [this] { CmdFiltrar_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { CmdOK_Click(); });
    connect(excel, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(m_chkCadPro, &QCheckBox::toggled, m_cbInativo, &QWidget::setEnabled);
    connect(m_chkData, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado)
            PreencheUltimoDia();
    });
    connect(m_opcoes, &GridOptions::ConfiguraColunas, this, [this] { ArrumaGrid(); });
    m_modelo->DefineCorLinha([this](int linha) {
        return RetornaNumero(m_modelo->Valor(linha, QStringLiteral("aprovado"))) != 0 ? CorAprovado() : QColor();
    });
    for (CtrlText* c : {m_cli, m_emp, m_posto, m_mp})
        for (QLineEdit* e : c->findChildren<QLineEdit*>())
            e->installEventFilter(this);
}

void FrmFiltroOrc::Form_Load()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        const ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(QStringLiteral("MnAdiOrc")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.Form_Load"));
    }
    m_opcoes->Inicializa(m_grade, m_modelo);
    m_opcoes->setAutoSave(true);
    m_opcoes->setColunasAutoSize(true);
    m_opcoes->setOrdena(false);
    try {
        ModuloCtrlText::AbreCtrlEmpresa(*m_emp, m_empresa, true);
        ModuloCtrlText::AbreCtrlCliente(*m_cli);
        QString postos = QStringLiteral(
            "Select CadPosto.Codigo,CadPosto.Descricao,CadGruMaq.Descricao as Grupo From CadGruMaq"
            " inner join CadPosto on CadGruMaq.Codigo = CadPosto.Tipo ");
        if (m_empresa != 0)
            postos += QStringLiteral("Where CadPosto.Empresa = ") + db.LiteralInteiro(m_empresa) + QLatin1Char(' ');
        m_posto->Abre(postos + QStringLiteral("Order by CadPosto.Descricao"), &db, QStringLiteral("Codigo"),
                      QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        m_mp->Abre(QStringLiteral("Select CadPro.Codigo,CadPro.Descricao,CadTipoPro.Descricao as Tipo From CadPro"
                                  " INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru inner join cadtipopro on"
                                  " cadpro.tipoproduto = cadtipopro.codigo Order by CadPro.Descricao"),
                   &db, QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                   QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"),
                   QStringLiteral("Descricao"),
                   QStringLiteral("SELECT CadGruH.ID_Gru, CadGruH.Descricao, CadGruH.Hierarquia, CadGruH.Pai FROM"
                                  " CadGruH"));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.Form_Load"));
    }
    m_cli->TabelaFiltro = QStringLiteral("CadCli");
    m_cli->CampoFiltro = QStringLiteral("Codicli");
    m_emp->TabelaFiltro = QStringLiteral("Cadficha");
    m_emp->CampoFiltro = QStringLiteral("Empresa");
    m_posto->TabelaFiltro = QStringLiteral("PT");
    m_posto->CampoFiltro = QStringLiteral("Par1");
    m_mp->TabelaFiltro = QStringLiteral("MP");
    m_mp->CampoFiltro = QStringLiteral("Par1");
    CarregaConfig();
    ConfiguraModo();
}

void FrmFiltroOrc::CarregaConfig()
{
    try {
        m_chkData->setChecked(RetornaNumero(LeLista("TrazerUltimoDia", 1)) != 0);
        if (m_chkData->isChecked())
            PreencheUltimoDia();
        m_chkCopia->setChecked(RetornaNumero(LeLista("CopiaHierarquia", 0)) != 0);
        const QString ordem = RuntimeVB::TextoDe(LeLista("Ordem", QStringLiteral("True")));
        const bool porFicha = ordem.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0
            && ordem != QLatin1String("0");
        m_ord[porFicha ? 0 : 1]->setChecked(true);
        m_chkCadPro->setChecked(RetornaNumero(LeLista("ComProduto", 0)) != 0);
        const int inativo = static_cast<int>(RetornaNumero(LeLista("Inativo", -1)));
        m_cbInativo->setCurrentIndex(inativo >= 0 && inativo < m_cbInativo->count() ? inativo : -1);
        m_cbInativo->setEnabled(m_chkCadPro->isChecked());
        QPalette cores = m_legenda->palette();
        cores.setColor(QPalette::Window,
                       CorDeNumero(static_cast<qint64>(RetornaNumero(LeLista("CorAprovado", 65535)))));
        m_legenda->setPalette(cores);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CarregaConfig"));
    }
}

void FrmFiltroOrc::GravaConfig()
{
    GravaLista("TrazerUltimoDia", m_chkData->isChecked() ? 1 : 0);
    GravaLista("CopiaHierarquia", m_chkCopia->isChecked() ? 1 : 0);
    GravaLista("Ordem", m_ord[0]->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    GravaLista("ComProduto", m_chkCadPro->isChecked() ? 1 : 0);
    GravaLista("Inativo", m_cbInativo->currentIndex());
}

void FrmFiltroOrc::closeEvent(QCloseEvent* evento)
{
    GravaConfig();
    QWidget::closeEvent(evento);
}

void FrmFiltroOrc::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmFiltroOrc::setModo(int modo)
{
    m_modo = modo;
    ConfiguraModo();
}

void FrmFiltroOrc::ConfiguraModo()
{
    if (m_modo == 2) {
        setWindowTitle(QStringLiteral("Listar Ficha Técnica ( Projeto )"));
        m_chkCopia->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Listar Ficha Técnica ( Ficha Técnica )"));
        m_chkCopia->setVisible(false);
    }
    m_pronto = true;
}

void FrmFiltroOrc::DefineCliente(const QString& codigo)
{
    m_cli->setCodigo(codigo);
}

QColor FrmFiltroOrc::CorAprovado() const
{
    return m_legenda->palette().color(QPalette::Window);
}

void FrmFiltroOrc::PreencheUltimoDia()
{
    try {
        const QDate hoje = m_ctx.DBPrincipal->Data().date();
        m_text[0]->setText(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        m_text[1]->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.ChkData_Click"));
    }
}

QString FrmFiltroOrc::Caixa(int indice) const
{
    return m_text[indice]->text();
}

QString FrmFiltroOrc::Origem(bool comProduto) const
{
    QString sql = QStringLiteral(" FROM CadFicha INNER JOIN CadCli ON CadCli.Codicli = CadFicha.Cliente"
                                 " LEFT JOIN CadProjetoOrc ON CadProjetoOrc.NrOrc = CadFicha.NrOrc"
                                 " AND CadProjetoOrc.ID_Projeto > 0");
    if (comProduto)
        sql += QStringLiteral(" INNER JOIN CadPro ON CadPro.Codigo = CadFicha.CodPro");
    return sql;
}

void FrmFiltroOrc::CmdFiltrar_Click()
{
    if (!m_pronto)
        return;
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        QStringList cond{QStringLiteral("1 = 1")};
        QVariantList valores;
        auto lookup = [&](CtrlText* c) {
            QVariantList v;
            const QString f = c->RetornaFiltro(v);
            if (!f.isEmpty()) {
                cond << f;
                valores << v;
            }
        };
        lookup(m_cli);
        lookup(m_emp);
        // Both ends of the period, the last day whole.
        const QDate de = DataCaixa(m_ctx, m_text[0]), ate = DataCaixa(m_ctx, m_text[1]);
        if (de.isValid() && ate.isValid()) {
            cond << QStringLiteral("CadFicha.Data >= ? AND CadFicha.Data < ?");
            valores << de.startOfDay() << ate.addDays(1).startOfDay();
        }
        if (!Caixa(8).trimmed().isEmpty()) {
            // The user's own wildcards apply; a typed backslash is itself.
            cond << QStringLiteral("CadFicha.CodPro LIKE ?");
            valores << QString(Caixa(8)).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        }
        const struct {
            int caixa;
            const char* coluna;
            bool brancos;
        } contem[] = {{2, "Desenho", true},
                      {6, "Revisao", true},
                      {3, "Denominacao", false},
                      {4, "OrdemCompra", false},
                      {5, "Contato", false}};
        for (const auto& c : contem) {
            const QString t = Caixa(c.caixa);
            if (c.brancos ? t.trimmed().isEmpty() : t.isEmpty())
                continue;
            cond << QStringLiteral("strpos(CadFicha.%1, CAST(? AS citext)) > 0").arg(QLatin1String(c.coluna));
            valores << t;
        }
        if (!Caixa(7).isEmpty()) {
            QVariantList v;
            const QString f = ModuloTextBox::MontaFiltroNumero(QStringLiteral("CadProjetoOrc.ID_Projeto"), Caixa(7),
                                                               false, &v);
            if (!f.isEmpty()) {
                cond << f;
                valores << v;
            }
        }
        // A line's code: one picked code is an equality (the same rows as the lookup's pattern
        // without wildcards, and the index on Par1 serves it); lists and patterns are the lookup's.
        const auto codigoLinha = [&](CtrlText* c, const QString& alias, QVariantList& v) -> QString {
            static const QRegularExpression especiais(QStringLiteral("[%_\\\\;]"));
            const QString codigo = c->Codigo();
            if (!c->ModoAvancado() && !codigo.isEmpty() && !codigo.startsWith(QLatin1String("<>"))
                && !codigo.contains(especiais)) {
                v << codigo;
                return alias + QStringLiteral(".Par1 = ?");
            }
            return c->RetornaFiltro(v);
        };
        {
            QVariantList v;
            const QString f = codigoLinha(m_posto, QStringLiteral("PT"), v);
            if (!f.isEmpty()) {
                cond << QStringLiteral("CadFicha.NrOrc IN (SELECT PT.NrOrc FROM CadItemOrc PT WHERE PT.Tipo = 'PT'"
                                       " AND ")
                        + f + QLatin1Char(')');
                valores << v;
            }
        }
        {
            QVariantList v;
            const QString f = codigoLinha(m_mp, QStringLiteral("MP"), v);
            if (!f.isEmpty()) {
                cond << QStringLiteral("CadFicha.NrOrc IN (SELECT MP.NrOrc FROM CadItemOrc MP WHERE"
                                       " MP.Tipo IN ('MP', 'AG', 'IN') AND ")
                        + f + QLatin1Char(')');
                valores << v;
            }
        }
        const bool comProduto = m_chkCadPro->isChecked();
        if (comProduto && m_cbInativo->currentIndex() > 0) {
            cond << QStringLiteral("coalesce(CadPro.Inativo, 0) = ?");
            valores << (m_cbInativo->currentIndex() == 2 ? 1 : 0);
        }
        m_condicao = cond.join(QStringLiteral(" AND "));
        m_valores = valores;
        m_comProduto = comProduto;

        QString sql = QStringLiteral(
            "SELECT CadFicha.NrOrc, CadFicha.Cliente AS CodCli, CadCli.NOMECLI, CadFicha.Contato, CadFicha.CODPRO,"
            " CadFicha.Desenho, CadFicha.Revisao, CadFicha.Denominacao, CadProjetoOrc.ID_Projeto,"
            " CadProjetoOrc.ID_proorc, CASE WHEN CadProjetoOrc.ID_ProOrc IS NULL THEN NULL"
            " WHEN CadProjetoOrc.Pai = 0 THEN 'Produto' ELSE 'Componente' END AS Produto, CadFicha.ValorNeg,"
            " CadFicha.ordemcompra, CadFicha.Data, CadFicha.aprovado");
        if (comProduto)
            sql += QStringLiteral(", CASE WHEN coalesce(CadPro.Inativo, 0) = 0 THEN 'Não' ELSE 'Sim' END AS Inativo");
        sql += Origem(comProduto) + QStringLiteral(" WHERE ") + m_condicao
            + (m_ord[1]->isChecked() ? QStringLiteral(" ORDER BY CadFicha.Desenho, CadFicha.NrOrc DESC")
                                     : QStringLiteral(" ORDER BY CadFicha.NrOrc DESC"))
            + QStringLiteral(", CadProjetoOrc.ID_ProOrc LIMIT %1").arg(kLimite);
        RecordsetPtr rs = db.ConsultaRecordset(sql, valores).ValorOuLanca();
        m_modelo->DefineRecordset(rs);
        ArrumaGrid();
        m_opcoes->AtualizaVinculo();
        ArrumaGrid();
        m_label1->setText(QStringLiteral("Max. 1000, Registros: ") + QString::number(m_modelo->rowCount()));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdFiltrar_Click"));
    }
}

void FrmFiltroOrc::ArrumaGrid()
{
    // clang-format off
    static const struct { const char* campo; const char* rotulo; } kColunas[] = {
        {"NrOrc", "Ficha"}, {"NOMECLI", "Cliente"}, {"Contato", "Contato"}, {"CODPRO", "CodPro"},
        {"Desenho", "Desenho"}, {"Revisao", "Rev."}, {"Denominacao", "Denominação"}, {"ID_Projeto", "Projeto"},
        {"Produto", "Tipo"}, {"ValorNeg", "Valor"}, {"ordemcompra", "Ordem Compra"}, {"Data", "Data"},
        {"aprovado", "Aprovada"}, {"Inativo", "Inativo"},
    };
    // clang-format on
    for (const auto& c : kColunas)
        m_modelo->DefineRotulo(QLatin1String(c.campo), QString::fromUtf8(c.rotulo));
    m_modelo->DefineAlinhamento(QStringLiteral("Data"), Qt::AlignHCenter);
    m_modelo->DefineFormato(QStringLiteral("ValorNeg"), QStringLiteral("#,##0.00"));
    m_modelo->DefineAlinhamento(QStringLiteral("ValorNeg"), Qt::AlignRight);
    for (const char* oculta : {"ID_proorc", "aprovado"}) {
        const int c = m_modelo->Coluna(QLatin1String(oculta));
        if (c >= 0)
            m_grade->setColumnHidden(c, true);
    }
}

void FrmFiltroOrc::CmdOK_Click()
{
    if (!m_modelo->Dados())
        return;
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Selecione um Orçamento"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        return;
    }
    try {
        const qint32 nr = static_cast<qint32>(RetornaNumero(m_modelo->Valor(atual.row(), QStringLiteral("NrOrc"))));
        if (m_modo == 2) {
            ProjetosFicha* projetos = JanelaProjetos(m_ctx);
            if (!projetos) {
                m_ctx.dialogos->Mensagem(ProjetosFicha::Indisponivel(), Dialogos::Icone::Informacao,
                                         m_ctx.TituloPrograma);
                return;
            }
            const qint32 item = m_chkCopia->isChecked()
                ? static_cast<qint32>(RetornaNumero(m_modelo->Valor(atual.row(), QStringLiteral("ID_proorc"))))
                : 0;
            projetos->Add_Orc(nr, item);
            return;
        }
        const QString editor = m_ctx.TipoProducaoAtiva == 1 ? QStringLiteral("FrmOrcPlastico")
                                                            : QStringLiteral("FrmFicha");
        for (QWidget* w : FormsCarregados())
            if (w->objectName() == editor)
                if (auto* f = dynamic_cast<FormularioCadastro*>(w); f && f->Cadastro().Modo() != 0) {
                    m_ctx.dialogos->Mensagem(
                        QStringLiteral("Existe um orçamento sendo adicionado ou editado na tela de Orçamentos. Não "
                                       "será possível visualizar este Orçamento."),
                        Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
                    return;
                }
        QWidget* w = AbreFormulario(editor, m_ctx);
        if (!w)
            return;
        if (auto* f = dynamic_cast<FormularioCadastro*>(w)) {
            if (f->Cadastro().Modo() != 0)
                return;
            f->Cadastro().Atualizar();
            f->Cadastro().setCodigo(QString::number(nr));
        }
        w->activateWindow();
        w->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdOK_Click"));
    }
}

void FrmFiltroOrc::CmdExcel_Click()
{
    if (!m_modelo->Dados())
        return;
    ModuloImpressao::ExportaGridExcel(m_ctx, this, ModuloImpressao::DescreveGrid(*m_grade));
}

void FrmFiltroOrc::CmdImprimir_Click()
{
    if (m_condicao.isEmpty())
        return;
    setEnabled(false);
    try {
        Ampulheta ampulheta;
        DBFunc& db = *m_ctx.DBPrincipal;
        const QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT CadFicha.NrOrc") + Origem(m_comProduto) + QStringLiteral(" WHERE ") + m_condicao
                + QStringLiteral(" LIMIT %1").arg(kLimite),
            m_valores);
        QStringList numeros;
        for (const auto& l : linhas)
            numeros << QString::number(static_cast<qint64>(RetornaNumero(l.value(0))));
        if (!numeros.isEmpty()) {
            if (LancadorRelatorios* lancador = m_ctx.ServicoOuAviso<LancadorRelatorios>()) {
                std::unique_ptr<RelatorioScripts> relatorio = lancador->CriaRelatorio();
                relatorio->AdicionaParametro(m_ctx.NomeUsuario);
                relatorio->CarregaRelatorio(QStringLiteral("RelFichaListar"),
                                            QStringLiteral("{CadFicha.NrOrc} in[") + numeros.join(QLatin1Char(','))
                                                + QLatin1Char(']'),
                                            true, 1);
            }
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdImprimir_Click"));
    }
    setEnabled(true);
}

void FrmFiltroOrc::LblLegAprov_DblClick()
{
    const std::optional<QColor> cor = EscolheCor ? EscolheCor(CorAprovado()) : std::nullopt;
    if (!cor || !cor->isValid())
        return;
    QPalette cores = m_legenda->palette();
    cores.setColor(QPalette::Window, *cor);
    m_legenda->setPalette(cores);
    GravaLista("CorAprovado", NumeroDeCor(*cor));
    m_grade->viewport()->update();
}

bool FrmFiltroOrc::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_legenda && evento->type() == QEvent::MouseButtonDblClick) {
        LblLegAprov_DblClick();
        return true;
    }
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return QWidget::eventFilter(objeto, evento);
    const bool data = caixa == m_text[0] || caixa == m_text[1];
    switch (evento->type()) {
    case QEvent::FocusIn: QTimer::singleShot(0, caixa, &QLineEdit::selectAll); break;
    case QEvent::FocusOut:
        if (data && !caixa->text().isEmpty()) {
            const QDate d = DataCaixa(m_ctx, caixa);
            caixa->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            m_tab->click();
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (data) {
            const int ascii = tecla->text().isEmpty() ? 0 : tecla->text()[0].unicode();
            ModuloTextBox::InsereSeparador(caixa, ascii, false, QStringLiteral("/"), true);
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}
