#include "formkit/sistema/FrmOpcao.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/FrmVisLogAlt.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/ServicoMaterialCAM.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
using T = OpcaoSistema::Tipo;
using O = OpcaoSistema::Origem;
using C = OpcaoSistema::Conversao;
using R = OpcaoSistema::Regra;

const QString kAplicativo = QStringLiteral("VadrenkII");
const QString kTela = QStringLiteral("FrmOpcao");
const QString kReferencia = QStringLiteral("Opções");
const QString kDicaPlastico = QStringLiteral("Disponivel somente no segmento de plasticos");
// Columns whose values never go into the change log in clear.
const QStringList kSegredos = {QStringLiteral("SenhaCAM")};

// A number as the number boxes read one ("1.5" is none, never 15).
bool Numero(const QString& texto)
{
    return TextoDigitado::Numero(texto).has_value();
}

double ValorDe(const QString& texto)
{
    return TextoDigitado::Numero(texto).value_or(0);
}

// The lookups of the form: query, code and description columns and the group tree.
struct DefLookup {
    const char* controle;
    const char* sql;
    const char* codigo;
    const char* descricao;
    const char* sqlArvore;
};
// clang-format off
const DefLookup kLookups[] = {
    {"CtrlTipoMov", "Select Auto,Descricao from Cadtipomov order by descricao", "auto", "descricao", nullptr},
    {"CtrlMPPadrao", "SELECT CadPro.Codigo,CadPro.DESCRICAO FROM CadPro INNER JOIN CadGruH ON CadPro.GrupoH = "
     "CadGruH.ID_Gru WHERE CadPro.TipoProduto=1 Order by CadPro.descricao", "Codigo", "Descricao",
     "SELECT CadGruH.ID_Gru, CadGruH.Descricao, CadGruH.Hierarquia, CadGruH.Pai FROM CadGruH"},
    {"CtrlGruH", "Select ID_Gru,Pai,Hierarquia,descricao From CadGruH Order by Pai,Descricao ", "ID_Gru", "Descricao",
     "Select ID_Gru,Pai,Hierarquia,mostradescricao,descricao From CadGruH"},
    {"CtrlClaFis", "Select Codigo,descricao from CadClaFis order by descricao", "codigo", "Descricao", nullptr},
    {"CtrlClaFisSemi", "Select Codigo,descricao from CadClaFis order by descricao", "codigo", "Descricao", nullptr},
};
// clang-format on

void AbreLookup(CtrlText* c, DBFunc* db)
{
    for (const DefLookup& d : kLookups) {
        if (c->objectName() != QLatin1String(d.controle))
            continue;
        if (d.sqlArvore)
            c->Abre(QString::fromLatin1(d.sql), db, QString::fromLatin1(d.codigo), QString::fromLatin1(d.descricao),
                    QString::fromLatin1(d.descricao), QStringLiteral("Hierarquia"), QStringLiteral("Pai"),
                    QStringLiteral("ID_Gru"), QStringLiteral("Descricao"), QString::fromLatin1(d.sqlArvore));
        else
            c->Abre(QString::fromLatin1(d.sql), db, QString::fromLatin1(d.codigo), QString::fromLatin1(d.descricao),
                    QString::fromLatin1(d.descricao));
    }
}

// The captions of a lookup's list; the group tree hides its own key columns.
std::vector<ClsColuna> LegendasLookup(const QString& nome)
{
    if (nome == QLatin1String("CtrlTipoMov"))
        return {};
    std::vector<ClsColuna> colunas{{QStringLiteral("codigo"), QStringLiteral("Código")},
                                   {QStringLiteral("descricao"), QStringLiteral("Descrição")}};
    if (nome == QLatin1String("CtrlGruH"))
        for (const char* oculta : {"id_gru", "pai", "hierarquia"})
            colunas.emplace_back(QString::fromLatin1(oculta), QString(), 0, false);
    return colunas;
}
} // namespace

FrmOpcao::FrmOpcao(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmOpcao"));
    setWindowTitle(QStringLiteral("Opções"));
    m_db = ctx.DBPrincipal;
    MontaTela();
    if (m_db)
        Carrega();
}

// ------------------------------------------------------------------ building the tabs

void FrmOpcao::MontaTela()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QVector<QVBoxLayout*> paginas;
    for (const QString& aba : CatalogoOpcoes::Abas()) {
        auto* area = new QScrollArea;
        area->setWidgetResizable(true);
        auto* pagina = new QWidget;
        auto* l = new QVBoxLayout(pagina);
        area->setWidget(pagina);
        SSTab1->addTab(area, aba);
        paginas << l;
    }
    QHash<QString, QGroupBox*> quadros; // by tab and caption
    for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
        const QString chave = QString::number(o.aba) + QLatin1Char('|') + QString::fromUtf8(o.quadro);
        QGroupBox* q = quadros.value(chave);
        if (!q) {
            q = new QGroupBox(QString::fromUtf8(o.quadro));
            q->setObjectName(QStringLiteral("Frame_%1_%2").arg(o.aba).arg(quadros.size()));
            new QFormLayout(q);
            paginas[o.aba]->addWidget(q);
            quadros.insert(chave, q);
        }
        QGroupBox* destino = q;
        if (o.regra == R::Margens) {
            if (!m_margens) {
                m_margens = new QGroupBox(QStringLiteral("Margens"), q);
                m_margens->setObjectName(QStringLiteral("FrameMargens"));
                new QFormLayout(m_margens);
                qobject_cast<QFormLayout*>(q->layout())->addRow(m_margens);
            }
            destino = m_margens;
        }
        CriaControle(o, destino);
    }
    // The fixed notes and the material synchronisation of the Libellula tab.
    for (const char* nota :
         {"1º - Machine Name é um campo Case Sensitive", "2º - Material não aceita espaço.",
          "3º - configurar o parametro UseAlternativeFileName = false , nas configuracoes do bridge"})
        paginas[8]->addWidget(new QLabel(QString::fromUtf8(nota)));
    CmdSincMatCAM = new QPushButton(QStringLiteral("Sincroniza Material CAM"));
    CmdSincMatCAM->setObjectName(QStringLiteral("CmdSincMatCAM"));
    CmdSincMatCAM->setAutoDefault(false);
    paginas[8]->addWidget(CmdSincMatCAM, 0, Qt::AlignLeft);
    for (QVBoxLayout* l : paginas)
        l->addStretch();

    CmdOk = new QPushButton(QStringLiteral("&OK"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setAutoDefault(false);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setAutoDefault(false);
    CmdTab = new QPushButton(this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setFixedSize(0, 0); // only its click matters (Enter moving on)
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CmdTab);
    botoes->addStretch();
    botoes->addWidget(CmdOk);
    botoes->addWidget(CmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(botoes);
    resize(820, 640);

    connect(CmdOk, &QPushButton::clicked, this, &FrmOpcao::CmdOk_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    connect(CmdSincMatCAM, &QPushButton::clicked, this, &FrmOpcao::CmdSincMatCAM_Click);
    if (auto* c = Ctl<QCheckBox>("ChkDMP"))
        connect(c, &QCheckBox::clicked, this, [this] { AplicaRegras(); });
    if (auto* c = Ctl<QCheckBox>("ChkNomeEmpresaEmail"))
        connect(c, &QCheckBox::clicked, this, [this] { AplicaRegras(); });
    if (auto* c = Ctl<QComboBox>("CbTipoMargem"))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { AplicaRegras(); });
    if (QButtonGroup* g = m_grupos.value(QStringLiteral("opimpeti")))
        connect(g, &QButtonGroup::idClicked, this, [this](int id) { AplicaEtiqueta(id); });
}

QWidget* FrmOpcao::CriaControle(const OpcaoSistema& o, QGroupBox* quadro)
{
    auto* form = qobject_cast<QFormLayout*>(quadro->layout());
    const QString nome = o.Controle();
    QWidget* w = nullptr;
    QLabel* rotulo = nullptr;
    switch (o.tipo) {
    case T::Marca: {
        auto* c = new QCheckBox(o.Legenda(), quadro);
        form->addRow(c);
        w = c;
        break;
    }
    case T::Texto:
    case T::Senha: {
        auto* t = new QLineEdit(quadro);
        if (o.tipo == T::Senha)
            t->setEchoMode(QLineEdit::Password);
        t->installEventFilter(this);
        rotulo = new QLabel(o.Legenda(), quadro);
        form->addRow(rotulo, t);
        w = t;
        break;
    }
    case T::Lista:
    case T::ListaCodigo: {
        auto* c = new QComboBox(quadro);
        c->addItems(o.Valores());
        c->setCurrentIndex(-1);
        rotulo = new QLabel(o.Legenda(), quadro);
        form->addRow(rotulo, c);
        w = c;
        break;
    }
    case T::Grupo: {
        // An option group is its own frame when it is the frame's only row; its options are
        // numbered as the old control array (OptOrdPos(1) -> OptOrdPos_1).
        auto* g = new QButtonGroup(quadro);
        auto* caixa = new QWidget(quadro);
        auto* l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        const QStringList v = o.Valores();
        for (int i = 0; i < v.size(); ++i) {
            auto* r = new QRadioButton(v.at(i), caixa);
            r->setObjectName(QStringLiteral("%1_%2").arg(nome).arg(i));
            g->addButton(r, i);
            l->addWidget(r);
        }
        l->addStretch();
        form->addRow(caixa);
        m_grupos.insert(nome.toLower(), g);
        w = caixa;
        break;
    }
    case T::Lookup: {
        auto* c = new CtrlText(m_ctx, quadro, nome);
        rotulo = new QLabel(o.Legenda(), quadro);
        form->addRow(rotulo, c);
        c->DefineColunas(LegendasLookup(nome));
        w = c;
        break;
    }
    }
    w->setObjectName(nome);
    if (*o.dica)
        w->setToolTip(QString::fromUtf8(o.dica));
    if (rotulo) {
        rotulo->setObjectName(QStringLiteral("Label_") + nome);
        m_rotulos.insert(nome.toLower(), rotulo);
    }
    m_controles.insert(nome.toLower(), w);
    return w;
}

// ------------------------------------------------------------------ loading

QVariant FrmOpcao::Le(const OpcaoSistema& o) const
{
    const QString padrao = QString::fromUtf8(o.padrao);
    switch (o.origem) {
    case O::Usuario: return ConfiguracaoUsuario::Le(kAplicativo, o.Secao(), o.Chave(), padrao);
    case O::UsuarioPrograma: return ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, o.Secao(), o.Chave(), padrao);
    case O::Coluna: break;
    }
    return LeParametroTez(m_ctx, o.Campo(), padrao);
}

void FrmOpcao::GravaUsuario(const OpcaoSistema& o, const QVariant& valor) const
{
    ConfiguracaoUsuario::Grava(o.origem == O::UsuarioPrograma ? m_ctx.TituloPrograma : kAplicativo, o.Secao(),
                               o.Chave(), valor.toString());
}

void FrmOpcao::Carrega()
{
    try {
        // The whole form works on a fresh copy of the row; every later read uses the cache.
        auto* tipoMov = Ctl<CtrlText>("CtrlTipoMov");
        AbreLookup(tipoMov, m_db);
        tipoMov->setCodigo(RuntimeVB::TextoDe(LeParametroTez(m_ctx, QStringLiteral("CadPedTipoMov"), QString(), true)));

        // Maker-only controls belong to the maker's session, not to a user merely named so.
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (o.regra != R::Fabricante)
                continue;
            QWidget* w = m_controles.value(o.Controle().toLower());
            if (o.tipo == T::Marca) {
                w->setEnabled(m_ctx.LoginFabricante);
            } else {
                w->setVisible(m_ctx.LoginFabricante);
                if (QLabel* l = m_rotulos.value(o.Controle().toLower()))
                    l->setVisible(m_ctx.LoginFabricante);
            }
        }
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (o.regra == R::Plastico && m_ctx.TipoProducaoAtiva != 1) {
                QWidget* w = m_controles.value(o.Controle().toLower());
                w->setEnabled(false);
                w->setToolTip(kDicaPlastico);
            }
        }
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (o.regra == R::Quarlen || o.Controle() == QLatin1String("CtrlTipoMov"))
                continue;
            if (o.tipo == T::Lookup)
                AbreLookup(Ctl<CtrlText>(o.controle), m_db);
            CarregaOpcao(o);
        }
        // The commission: per machine (the user's own setting) only outside production type 1.
        auto* comissao = Ctl<QLineEdit>("Text_17");
        if (m_ctx.TipoProducaoAtiva != 1 && Ctl<QCheckBox>("ChkComissaoPorMaquina")->isChecked())
            comissao->setText(
                ConfiguracaoUsuario::Le(kAplicativo, QStringLiteral("Orcamento"), QStringLiteral("Comissao"), QString())
                    .toString());
        m_desenhosGeral = Texto(QStringLiteral("Text_34"));
        m_desenhosCam = Texto(QStringLiteral("Text_26"));

        m_quarlen =
            !RuntimeVB::TextoDe(LeParametroTez(m_ctx, QStringLiteral("QuarlenII"), QString())).trimmed().isEmpty();
        SSTab1->setTabEnabled(2, m_quarlen);
        if (m_quarlen)
            CarregaQuarlen();
        SSTab1->setTabEnabled(7, m_ctx.SoftwareCAMAtivo == 1);
        SSTab1->setTabEnabled(8, m_ctx.SoftwareCAMAtivo == 2);
        AplicaRegras();
    } catch (const ErroSistema& e) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Erro: %1 - %2").arg(e.Numero).arg(e.Descricao),
                                 Dialogos::Icone::Critico, m_ctx.TituloPrograma);
    } catch (const std::exception& e) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Erro: 0 - %1").arg(QString::fromLocal8Bit(e.what())),
                                 Dialogos::Icone::Critico, m_ctx.TituloPrograma);
    }
}

void FrmOpcao::CarregaOpcao(const OpcaoSistema& o)
{
    const QString nome = o.Controle().toLower();
    QWidget* w = m_controles.value(nome);
    switch (o.tipo) {
    case T::Marca: static_cast<QCheckBox*>(w)->setChecked(std::abs(RetornaNumero(Le(o))) == 1); break;
    case T::Texto: static_cast<QLineEdit*>(w)->setText(RuntimeVB::TextoDe(Le(o))); break;
    case T::Senha:
        // Write-only: the stored secret is never shown; an empty box keeps it.
        static_cast<QLineEdit*>(w)->clear();
        static_cast<QLineEdit*>(w)->setPlaceholderText(
            RuntimeVB::TextoDe(Le(o)).isEmpty() ? QString() : QStringLiteral("(gravada)"));
        break;
    case T::Lista: {
        auto* c = static_cast<QComboBox*>(w);
        const int i = static_cast<int>(RetornaNumero(Le(o)));
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
        break;
    }
    case T::Grupo: {
        QButtonGroup* g = m_grupos.value(nome);
        const int i = static_cast<int>(RetornaNumero(Le(o)));
        // A stored index outside the options selects none (saved back as 4 for the labels).
        if (QAbstractButton* b = g->button(i)) {
            b->setChecked(true);
        } else {
            g->setExclusive(false);
            for (QAbstractButton* x : g->buttons())
                x->setChecked(false);
            g->setExclusive(true);
        }
        if (nome == QLatin1String("opimpeti"))
            AplicaEtiqueta(i);
        break;
    }
    case T::Lookup: static_cast<CtrlText*>(w)->setCodigo(RuntimeVB::TextoDe(Le(o))); break;
    case T::ListaCodigo: {
        auto* c = static_cast<QComboBox*>(w);
        const QVariant v = Le(o);
        c->setCurrentIndex(-1);
        if (RuntimeVB::IsNumeric(v)) {
            const int i = c->findData(static_cast<qint64>(RetornaNumero(v)));
            c->setCurrentIndex(i);
        }
        break;
    }
    }
}

void FrmOpcao::CarregaQuarlen()
{
    for (const char* nome : {"CtrlGruH", "CtrlClaFis", "CtrlClaFisSemi"})
        AbreLookup(Ctl<CtrlText>(nome), m_db);
    const std::pair<const char*, const char*> listas[] = {
        {"DbFor", "select codigo,descricao from cadfor order by descricao"},
        {"DbGru", "select codigo,descricao from CadGru order by descricao"}};
    for (const auto& [nome, sql] : listas) {
        auto* c = Ctl<QComboBox>(nome);
        c->clear();
        const ResultadoBanco<RecordsetPtr> r = m_db->ConsultaRecordset(QString::fromLatin1(sql));
        if (r)
            for (const auto& l : r.Valor()->Linhas())
                c->addItem(RuntimeVB::TextoDe(l.at(1)), l.at(0).toLongLong());
    }
    for (const OpcaoSistema& o : CatalogoOpcoes::Itens())
        if (o.regra == R::Quarlen)
            CarregaOpcao(o);
}

void FrmOpcao::AplicaRegras()
{
    if (m_margens)
        m_margens->setEnabled(Ctl<QCheckBox>("ChkDMP")->isChecked());
    Ctl<QCheckBox>("ChkUsaNomeCliAssuntoEmail")->setEnabled(Ctl<QCheckBox>("ChkNomeEmpresaEmail")->isChecked());
    Ctl<QLineEdit>("Text_11")->setEnabled(Ctl<QComboBox>("CbTipoMargem")->currentIndex() != 0);
}

void FrmOpcao::AplicaEtiqueta(int opcao)
{
    auto* caixa = Ctl<QLineEdit>("Text_15");
    QLabel* rotulo = m_rotulos.value(QStringLiteral("text_15"));
    if (opcao == 1) {
        rotulo->setText(QStringLiteral("Porta:"));
        caixa->setEnabled(true);
    } else if (opcao == 2) {
        rotulo->setText(QStringLiteral("Nr.Série:"));
        caixa->setEnabled(true);
    } else {
        caixa->setEnabled(false);
    }
}

bool FrmOpcao::AbaHabilitada(int aba) const
{
    return SSTab1->isTabEnabled(aba);
}

// ------------------------------------------------------------------ events

void FrmOpcao::keyPressEvent(QKeyEvent* e)
{
    // Enter in a box moves to the next field, as the hidden default button did.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        CmdTab->click();
        return;
    }
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::ControlModifier) {
        MostraLog();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool FrmOpcao::eventFilter(QObject* objeto, QEvent* e)
{
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (caixa && e->type() == QEvent::FocusIn) {
        SelecionaTexto(caixa);
    } else if (caixa && e->type() == QEvent::FocusOut) {
        const OpcaoSistema* o = CatalogoOpcoes::Acha(caixa->objectName());
        if (o && o->numeroAoSair && !Numero(caixa->text()) && isVisible()) {
            m_ctx.dialogos->Mensagem(QStringLiteral("Valor inválido"), Dialogos::Icone::Informacao,
                                     m_ctx.TituloPrograma);
            caixa->clear();
            caixa->setFocus();
        }
    }
    return QWidget::eventFilter(objeto, e);
}

void FrmOpcao::MostraLog()
{
    auto* janela = new FrmVisLogAlt(m_ctx);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Log de Alterações [Tela: ") + windowTitle() + QStringLiteral("]"));
    janela->show();
    janela->setFocus();
    janela->Filtra(kTela, kReferencia, false);
}

void FrmOpcao::CmdSincMatCAM_Click()
{
    const QString mac = Texto(QStringLiteral("Text_43"));
    const QString tablas = Texto(QStringLiteral("Text_44"));
    if (mac.trimmed().isEmpty() || tablas.trimmed().isEmpty())
        return;
    if (auto* cam = m_ctx.ServicoOuAviso<ServicoMaterialCAM>())
        cam->SincronizaMaterialCAM(mac, tablas);
}

QString FrmOpcao::Texto(const QString& controle) const
{
    auto* c = qobject_cast<QLineEdit*>(m_controles.value(controle.toLower()));
    return c ? c->text() : QString();
}

int FrmOpcao::OpcaoMarcada(const QString& controle) const
{
    QButtonGroup* g = m_grupos.value(controle.toLower());
    return g ? g->checkedId() : -1;
}

// ------------------------------------------------------------------ saving

bool FrmOpcao::Valida()
{
    auto* tipo = Ctl<QComboBox>("CbTipoMargem");
    if (tipo->currentIndex() == 1) {
        double x = 0;
        for (const char* c : {"Text_2", "Text_3"})
            x += ValorDe(Texto(QString::fromLatin1(c)));
        for (int i = 5; i <= 10; ++i) {
            const QString t = Texto(QStringLiteral("Text_%1").arg(i));
            if (Numero(t) && ValorDe(t) + x >= 100) {
                m_ctx.dialogos->Mensagem(QStringLiteral("O valor do indice nao pode ser superior a ")
                                             + RuntimeVB::CStr(100 - x - 1),
                                         Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
                Ctl<QLineEdit>(QStringLiteral("Text_%1").arg(i).toLatin1().constData())->setFocus();
                return false;
            }
        }
    }
    if (tipo->currentIndex() < 0) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Informe um tipo de margem na aba de indice."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return false;
    }
    // A number box whose text only looks like a number ("1.5", "1e3") is refused, never stored as
    // 15 nor as 0; letters keep counting 0 (or the box's replacement) as before.
    for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
        if (o.tipo != T::Texto || (o.conversao != C::Inteiro32 && o.conversao != C::Duplo && !*o.substituto))
            continue;
        auto* caixa = Ctl<QLineEdit>(o.controle);
        const QString t = caixa ? caixa->text() : QString();
        if (t.trimmed().isEmpty() || Numero(t) || !RuntimeVB::IsNumeric(t))
            continue;
        m_ctx.dialogos->Mensagem(QStringLiteral("Valor inválido"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        validacao::MostraPagina(caixa);
        caixa->setFocus();
        return false;
    }
    return true;
}

void FrmOpcao::Prepara(const OpcaoSistema& o)
{
    const QString nome = o.Controle().toLower();
    QWidget* w = m_controles.value(nome);
    const QString campo = o.Campo();
    switch (o.tipo) {
    case T::Marca: m_db->Add(campo, static_cast<qint16>(static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0)); break;
    case T::Senha: {
        const QString t = static_cast<QLineEdit*>(w)->text();
        if (!t.isEmpty())
            m_db->Add(campo, t);
        break;
    }
    case T::Texto: {
        const QString t = static_cast<QLineEdit*>(w)->text();
        switch (o.conversao) {
        case C::Texto: m_db->Add(campo, t, true, false, true); break;
        case C::Inteiro32:
            m_db->Add(campo, static_cast<qint32>(std::clamp(ValorDe(t), -2147483648.0, 2147483647.0)));
            break;
        case C::Duplo: m_db->Add(campo, ValorDe(t)); break;
        case C::SeNumero:
            if (Numero(t))
                m_db->Add(campo, t, true, false, true);
            break;
        }
        break;
    }
    case T::Lista: m_db->Add(campo, static_cast<qint16>(static_cast<QComboBox*>(w)->currentIndex())); break;
    case T::Grupo: {
        const int i = OpcaoMarcada(o.Controle());
        if (i >= 0)
            m_db->Add(campo, static_cast<qint16>(i));
        break;
    }
    case T::Lookup: {
        const QString codigo = static_cast<CtrlText*>(w)->Codigo().trimmed();
        // The two lookups of the main group keep their stored value when cleared.
        if (o.regra == R::Quarlen)
            m_db->Add(campo, codigo.isEmpty() ? QVariant() : QVariant(codigo));
        else if (!codigo.isEmpty())
            m_db->Add(campo, codigo);
        break;
    }
    case T::ListaCodigo: {
        auto* c = static_cast<QComboBox*>(w);
        if (c->currentIndex() >= 0)
            m_db->Add(campo, static_cast<qint32>(c->currentData().toLongLong()));
        break;
    }
    }
}

void FrmOpcao::CmdOk_Click()
{
    if (!m_db || !Valida())
        return;
    try {
        Ampulheta ampulheta;
        // Boxes put right in place before they are read; the replacement is visible and stored.
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (!*o.substituto)
                continue;
            auto* c = Ctl<QLineEdit>(o.controle);
            const QString t = c->text();
            if (!Numero(t) || ValorDe(t) < o.minimo || ValorDe(t) > o.maximo)
                c->setText(QString::fromLatin1(o.substituto));
        }

        // The user's own settings are written first.
        const bool comissaoPorMaquina = m_ctx.TipoProducaoAtiva != 1
            && Ctl<QCheckBox>("ChkComissaoPorMaquina")->isChecked();
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (o.origem == O::Coluna)
                continue;
            if (o.tipo == T::Marca)
                GravaUsuario(o, Ctl<QCheckBox>(o.controle)->isChecked() ? 1 : 0);
            else if (o.tipo == T::Grupo)
                GravaUsuario(o, OpcaoMarcada(o.Controle()) < 0 ? 4 : OpcaoMarcada(o.Controle()));
            else
                GravaUsuario(o, Texto(o.Controle()));
        }
        if (comissaoPorMaquina)
            ConfiguracaoUsuario::Grava(kAplicativo, QStringLiteral("Orcamento"), QStringLiteral("Comissao"),
                                       Texto(QStringLiteral("Text_17")));

        m_db->RemoveAll();
        // An edit made only in the CAM tab's drawings box is not undone by the Geral box, which
        // ordinary users do not see.
        const bool desenhosSoCam = Texto(QStringLiteral("Text_34")) == m_desenhosGeral
            && Texto(QStringLiteral("Text_26")) != m_desenhosCam;
        for (const OpcaoSistema& o : CatalogoOpcoes::Itens()) {
            if (o.origem != O::Coluna)
                continue;
            if (o.regra == R::Quarlen && !m_quarlen)
                continue;
            if (o.Controle() == QLatin1String("Text_17") && comissaoPorMaquina)
                continue;
            if (o.Controle() == QLatin1String("Text_34") || o.Controle() == QLatin1String("Text_26"))
                continue;
            Prepara(o);
        }
        Prepara(*CatalogoOpcoes::Acha(desenhosSoCam ? QStringLiteral("Text_26") : QStringLiteral("Text_34")));
        m_db->Add(QStringLiteral("QuarlenIIQuenvar"), Texto(QStringLiteral("Text_15")), true, false, true);

        if (m_db->RecordCount(QStringLiteral("CadParTez")) > 0)
            m_db->Update(QStringLiteral("CadParTez"), QStringLiteral("1=1"), true, true);
        else
            m_db->Insert(QStringLiteral("CadParTez"));

        if (m_db->Originais.Count() > 0) {
            const qint32 codAlt = GravaLogAlteracao(m_ctx, kTela, kReferencia);
            for (const auto& [campo, antes] : m_db->Originais.Itens()) {
                const bool segredo = kSegredos.contains(campo, Qt::CaseInsensitive);
                GravaLogAlteracaoCampo(m_ctx, segredo ? QStringLiteral("(senha anterior)") : QVariant(antes),
                                       segredo ? QStringLiteral("(senha nova)") : QVariant(m_db->Alterados.Item(campo)),
                                       codAlt, campo);
            }
        }
        LeParametroTez(m_ctx, QStringLiteral("ind01"), QStringLiteral("0"), true);
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmOpcao.CmdOk_Click"), m_db);
        return;
    }
    close();
}
