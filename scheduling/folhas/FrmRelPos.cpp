#include "scheduling/folhas/FrmRelPos.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ControleCodigoBarras.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPapelChave = Qt::UserRole + 1;
constexpr qint32 kListaConsulta = 36;
const QString kAplicativo = QStringLiteral("VadrenkII");
const QString kSecao = QStringLiteral("FrmRelPos");

// A service-order number as the number boxes read it ("1.5" is none, never 15).
std::optional<double> NumeroRelPos(const QString& t)
{
    return TextoDigitado::Numero(t);
}

QString TextoRelPos(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::CStr(v);
}

} // namespace

FrmRelPos::FrmRelPos(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmRelPos"));
    setWindowTitle(QStringLiteral("Imprimir Posições"));

    Opt[0] = new QRadioButton(QStringLiteral("Ordem de Serviço"), this);
    Opt[1] = new QRadioButton(QStringLiteral("Número do Pedido"), this);
    for (int i = 0; i < 2; ++i)
        Opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
    Opt[0]->setChecked(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* faixa = new QHBoxLayout(Frame1);
    const char* rotulos[] = {"De:", "Até:"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QLabel(QString::fromUtf8(rotulos[i]), Frame1);
        Text[i] = new QLineEdit(Frame1);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->setMinimumWidth(PixelsDeTwips(1100));
        r->setBuddy(Text[i]);
        faixa->addWidget(r);
        faixa->addWidget(Text[i], 1);
        Text[i]->installEventFilter(this);
        // Numbers of service orders (the order-number option makes the first a text, see Verifica);
        // what is no number empties the box in Verifica, without a message.
        Text[i]->setProperty(ModuloTextBox::kConfereNoForm, true);
        EntradaTipada::Aplica(m_ctx, Text[i], QStringLiteral("N"));
    }
    LbDes = new QLabel(this);
    LbDes->setObjectName(QStringLiteral("LbDes"));
    LbDes->setFrameShape(QFrame::StyledPanel);

    Label5 = new QLabel(QStringLiteral("Cliente:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    CtrlText1 = new CtrlText(m_ctx, this, QStringLiteral("CtrlText1"));
    Label6 = new QLabel(QStringLiteral("Situação O.S.:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    CbSit = new QComboBox(this);
    CbSit->setObjectName(QStringLiteral("CbSit"));

    Frame2 = new QGroupBox(QStringLiteral("Posições:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    TV1 = new QTreeWidget(Frame2);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setHeaderHidden(true);
    TV1->setUniformRowHeights(true);
    TV1->installEventFilter(this);
    auto* arvore = new QVBoxLayout(Frame2);
    arvore->addWidget(TV1);
    CtrlConsulta = new CtrlGrid(&m_ctx, this);
    CtrlConsulta->setObjectName(QStringLiteral("CtrlConsulta"));
    CtrlConsulta->hide();

    ChkMostrarSemArquivo = new QCheckBox(QStringLiteral("Mostrar em negrito posições sem arquivo vinculado"), this);
    ChkMostrarSemArquivo->setObjectName(QStringLiteral("ChkMostrarSemArquivo"));
    chkMedicao = new QCheckBox(QStringLiteral("Protocolo de Medição"), this);
    chkMedicao->setObjectName(QStringLiteral("chkMedicao"));
    ChkSomente = new QCheckBox(QStringLiteral("Imprimir somente Protocolo de Medição"), this);
    ChkSomente->setObjectName(QStringLiteral("ChkSomente"));
    ChkModoConsulta = new QCheckBox(QStringLiteral("Modo Customizado"), this);
    ChkModoConsulta->setObjectName(QStringLiteral("ChkModoConsulta"));
    CodBarra = new ControleCodigoBarras(this);
    CodBarra->setObjectName(QStringLiteral("CodBarra"));
    CmdConfirma = new QPushButton(QStringLiteral("&Imprimir"), this);
    CmdConfirma->setObjectName(QStringLiteral("CmdConfirma"));
    CmdSai = new QPushButton(QStringLiteral("Sai&r"), this);
    CmdSai->setObjectName(QStringLiteral("CmdSai"));
    CmdTab = new QPushButton(this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setDefault(true);
    CmdTab->setFixedSize(1, 1);
    CmdTab->setFocusPolicy(Qt::NoFocus);
    Label1 = new QLabel(QStringLiteral("F2 = Selecionar Tudo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("F3 = Inverter Seleção"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto* topo = new QGridLayout;
    topo->addWidget(Opt[0], 0, 0);
    topo->addWidget(Opt[1], 0, 1);
    topo->addWidget(Frame1, 1, 0, 1, 2);
    topo->addWidget(LbDes, 2, 0, 1, 2);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(Label5);
    cliente->addWidget(CtrlText1, 1);
    topo->addLayout(cliente, 3, 0, 1, 2);
    auto* situacao = new QHBoxLayout;
    situacao->addWidget(Label6);
    situacao->addWidget(CbSit, 1);
    topo->addLayout(situacao, 4, 0, 1, 2);
    auto* marcas = new QGridLayout;
    marcas->addWidget(ChkMostrarSemArquivo, 0, 0, 1, 2);
    marcas->addWidget(chkMedicao, 1, 0);
    marcas->addWidget(ChkSomente, 1, 1);
    marcas->addWidget(ChkModoConsulta, 2, 0);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Label1);
    botoes->addWidget(Label2);
    botoes->addStretch(1);
    botoes->addWidget(CmdTab);
    botoes->addWidget(CmdConfirma);
    botoes->addWidget(CmdSai);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(Frame2, 1);
    tudo->addWidget(CtrlConsulta, 1);
    tudo->addLayout(marcas);
    tudo->addLayout(botoes);

    connect(Opt[0], &QRadioButton::clicked, this, [this] { Verifica(); });
    connect(Opt[1], &QRadioButton::clicked, this, [this] { Verifica(); });
    for (QLineEdit* t : Text)
        connect(t, &QLineEdit::editingFinished, this, [this] {
            if (!Text[0]->text().isEmpty())
                Verifica();
        });
    connect(CbSit, &QComboBox::currentIndexChanged, this, [this] {
        if (!Text[0]->text().isEmpty())
            Verifica();
    });
    connect(ChkMostrarSemArquivo, &QCheckBox::clicked, this, [this] { DestacaSemArquivo(); });
    connect(ChkModoConsulta, &QCheckBox::toggled, this, [this] { AlternaModoConsulta(); });
    connect(CmdConfirma, &QPushButton::clicked, this, [this] { CmdConfirma_Click(); });
    connect(CmdSai, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });

    Form_Load();
}

FrmRelPos::~FrmRelPos() = default;

void FrmRelPos::Form_Load()
{
    try {
        const ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(QStringLiteral("MnRelPos")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
        CbSit->addItems({QStringLiteral("Em Programação"), QStringLiteral("Em Produção"), QStringLiteral("Cancelada"),
                         QStringLiteral("Concluida"), QStringLiteral("Todas")});
        const QSignalBlocker bloqueio(CbSit);
        ChkMostrarSemArquivo->setChecked(
            ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("PosicaoComDesenho"), 0).toInt() != 0);
        const int situacao = ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("Situacao"), 4).toInt();
        CbSit->setCurrentIndex(situacao >= 0 && situacao <= 4 ? situacao : 4);
        if (m_ctx.TipoProducaoAtiva == 1) {
            const QString opcao = ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("Opcao"), "1").toString();
            Opt[opcao == QLatin1String("1") ? 1 : 0]->setChecked(true);
            Text[0]->setText(
                ConfiguracaoUsuario::Le(kAplicativo, kSecao, QStringLiteral("Filtro"), QString()).toString());
            Verifica();
        }
        ModuloCtrlText::AbreCtrlCliente(*CtrlText1);
        ChkModoConsulta->setChecked(
            ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecao, QStringLiteral("ModoConsulta"), 0).toInt() != 0);
        CtrlConsulta->Abre(kListaConsulta);
        ConfiguraAncoras();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FrmRelPos::ConfiguraAncoras()
{
    // The layouts stretch the tree and the query grid with the window; the buttons stay at the
    // bottom right. The old size is the starting one.
    resize(PixelsDeTwips(6540), PixelsDeTwips(6135));
}

void FrmRelPos::LimpaArvore()
{
    TV1->clear();
}

void FrmRelPos::Verifica()
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        Text[0]->setProperty("Tag", Opt[0]->isChecked() ? QStringLiteral("N") : QString());
        if (Opt[0]->isChecked()) {
            const auto de = NumeroRelPos(Text[0]->text());
            if (!de) {
                Text[0]->clear();
                return;
            }
            const QString primeiro = Text[0]->text().trimmed();
            const auto ate = NumeroRelPos(Text[1]->text());
            const QString ultimo = ate ? Text[1]->text().trimmed() : primeiro;
            const auto ordens = db.ConsultaLinhas(
                QStringLiteral("SELECT externo FROM cados WHERE nrserv BETWEEN ? AND ? ORDER BY nrserv LIMIT 1"),
                {*de, ate.value_or(*de)});
            if (ordens.isEmpty()) {
                LbDes->clear();
                LimpaArvore();
                m_selecao.clear();
                return;
            }
            LbDes->setText(TextoRelPos(ordens.at(0).at(0)));
            MontaList(primeiro, ate ? ultimo : QString());
            return;
        }
        QString sql = QStringLiteral("SELECT 1 FROM cados WHERE ordem LIKE ?");
        QVariantList valores{Text[0]->text()};
        if (m_empresa != 0) {
            sql += QStringLiteral(" AND empresa = ?");
            valores << m_empresa;
        }
        if (!CtrlText1->Codigo().isEmpty()) {
            sql += QStringLiteral(" AND cliente = ?");
            valores << CtrlText1->Codigo();
        }
        if (!db.ConsultaValor(sql + QStringLiteral(" LIMIT 1"), valores).ValorOuLanca().isValid()) {
            LimpaArvore();
            m_selecao.clear();
            return;
        }
        MontaList(Text[0]->text(), QString());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FrmRelPos::MontaList(const QString& Primeiro, const QString& Ultimo)
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        const bool desenho = RuntimeVB::CBool(
            LeParametroTez(m_ctx, QStringLiteral("MostraDesRevOS"), QStringLiteral("0")));
        QString sql = QStringLiteral("SELECT ")
            + (desenho ? QStringLiteral("p.bruta, p.revisao") : QStringLiteral("p.hierarquia, p.descricao"))
            + QStringLiteral(", p.nrserv, p.auto, p.pai, p.mpforcliente, p.temtratamento "
                             "FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE ");
        QVariantList valores;
        if (Opt[0]->isChecked()) {
            const auto de = NumeroRelPos(Primeiro);
            if (!de)
                return;
            if (Ultimo.isEmpty()) {
                sql += QStringLiteral("o.nrserv = ?");
                valores << *de;
            } else {
                sql += QStringLiteral("o.nrserv BETWEEN ? AND ?");
                valores << *de << NumeroRelPos(Ultimo).value_or(*de);
            }
        } else {
            sql += QStringLiteral("o.ordem = ?");
            valores << Primeiro;
            if (!CtrlText1->Codigo().isEmpty()) {
                sql += QStringLiteral(" AND o.cliente = ?");
                valores << CtrlText1->Codigo();
            }
        }
        if (m_empresa != 0) {
            sql += QStringLiteral(" AND o.empresa = ?");
            valores << m_empresa;
        }
        if (CbSit->currentIndex() >= 0 && CbSit->currentIndex() <= 3) {
            sql += QStringLiteral(" AND o.situacao = ?");
            valores << CbSit->currentIndex();
        }
        sql += QStringLiteral(" ORDER BY o.nrserv, p.hierarquia, p.auto");
        // The selection with its values: the same again keeps the tree and its checks.
        QStringList chave{sql};
        for (const QVariant& v : valores)
            chave << v.toString();
        const QString selecao = chave.join(QLatin1Char('\x1f'));
        if (selecao == m_selecao)
            return;
        m_selecao = selecao;
        const auto linhas = db.ConsultaLinhas(sql, valores);
        TV1->setUpdatesEnabled(false);
        TV1->hide();
        LimpaArvore();
        QHash<qint32, QTreeWidgetItem*> nos;
        nos.reserve(linhas.size());
        QList<QTreeWidgetItem*> raizes;
        for (const auto& l : linhas) {
            const qint32 autoPos = RuntimeVB::CLng(l.at(3));
            const qint32 pai = RuntimeVB::IsNumeric(l.at(4)) ? RuntimeVB::CLng(l.at(4)) : 0;
            auto* no = new QTreeWidgetItem;
            no->setText(0,
                        QStringLiteral("[ ") + TextoRelPos(l.at(2)) + QStringLiteral(" ] ") + TextoRelPos(l.at(0))
                            + QStringLiteral(" - ") + TextoRelPos(l.at(1)));
            no->setData(0, kPapelChave, QString(QStringLiteral("K") + QString::number(autoPos)));
            no->setFlags(no->flags() | Qt::ItemIsUserCheckable);
            no->setCheckState(0, Qt::Unchecked);
            const bool cliente = RuntimeVB::IsNumeric(l.at(5)) && RuntimeVB::CDbl(l.at(5)) != 0;
            const bool tratamento = RuntimeVB::IsNumeric(l.at(6)) && RuntimeVB::CDbl(l.at(6)) != 0;
            no->setIcon(0, IconePosicao(ModuloOS::RetornaImagemPosicao(pai == 0, cliente, tratamento)));
            QTreeWidgetItem* dono = pai != 0 ? nos.value(pai) : nullptr;
            if (dono)
                dono->addChild(no);
            else
                raizes << no;
            nos.insert(autoPos, no);
        }
        TV1->addTopLevelItems(raizes);
        TV1->expandAll();
        TV1->show();
        TV1->setUpdatesEnabled(true);
        DestacaSemArquivo();
    } catch (...) {
        TV1->show();
        TV1->setUpdatesEnabled(true);
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FrmRelPos::DestacaSemArquivo()
{
    try {
        QList<QTreeWidgetItem*> todos;
        for (QTreeWidgetItemIterator it(TV1); *it; ++it)
            todos << *it;
        QSet<qint32> comArquivo;
        if (ChkMostrarSemArquivo->isChecked() && !todos.isEmpty()) {
            DBFunc& db = *m_ctx.DBPrincipal;
            QStringList autos;
            for (QTreeWidgetItem* no : todos)
                autos << db.LiteralInteiro(no->data(0, kPapelChave).toString().mid(1).toLongLong());
            const bool revisao = RuntimeVB::CBool(
                LeParametroTez(m_ctx, QStringLiteral("UsarDesenhoRevisao"), QStringLiteral("0")));
            const auto linhas = db.ConsultaLinhas(
                QStringLiteral("SELECT p.auto FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv WHERE p.auto IN (")
                + autos.join(QLatin1Char(','))
                + QStringLiteral(
                    ") AND EXISTS (SELECT 1 FROM caddesenho d WHERE d.cliente = o.cliente AND d.desenho = p.bruta")
                + (revisao ? QStringLiteral(" AND coalesce(d.revisao, '') = coalesce(p.revisao, '')") : QString())
                + QStringLiteral(")"));
            for (const auto& l : linhas)
                comArquivo.insert(RuntimeVB::CLng(l.at(0)));
        }
        for (QTreeWidgetItem* no : todos) {
            const bool negrito = ChkMostrarSemArquivo->isChecked()
                && !comArquivo.contains(static_cast<qint32>(no->data(0, kPapelChave).toString().mid(1).toLongLong()));
            QFont f = no->font(0);
            if (f.bold() != negrito) {
                f.setBold(negrito);
                no->setFont(0, f);
            }
            if (negrito)
                TV1->scrollToItem(no);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FrmRelPos::AbreOrdem(qint32 NrServ, qint32 AutoPos)
{
    Text[0]->setText(QString::number(NrServ));
    Opt[0]->setChecked(true);
    Verifica();
    QMetaObject::invokeMethod(
        this, [this, AutoPos] { SelecionaItem(AutoPos); }, Qt::QueuedConnection);
}

void FrmRelPos::SelecionaItem(qint32 Auto)
{
    const QString chave = QStringLiteral("K") + QString::number(Auto);
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        if ((*it)->data(0, kPapelChave).toString() == chave) {
            (*it)->setCheckState(0, Qt::Checked);
            TV1->setCurrentItem(*it);
            return;
        }
}

bool FrmRelPos::OSSemProgramacao(qint32 Auto)
{
    const QVariant v = m_ctx.DBPrincipal
                           ->ConsultaValor(
                               QStringLiteral("SELECT o.ossemprog FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv "
                                              "WHERE p.auto = ?"),
                               {Auto})
                           .ValorOuLanca();
    return RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

void FrmRelPos::CmdConfirma_Click()
{
    try {
        ListaPosicoes lista;
        const bool customizado = ChkModoConsulta->isChecked();
        if (customizado) {
            const QString autos = CtrlConsulta->PegaItensSelecionados(0, QStringLiteral("Auto"));
            for (const QString& a : autos.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (RuntimeVB::IsNumeric(a.trimmed()))
                    AdicionaPosicao(lista, RuntimeVB::CLng(a.trimmed()));
        } else {
            QList<QTreeWidgetItem*> todos;
            for (QTreeWidgetItemIterator it(TV1); *it; ++it)
                todos << *it;
            for (auto it = todos.crbegin(); it != todos.crend(); ++it)
                if ((*it)->checkState(0) == Qt::Checked)
                    AdicionaPosicao(lista,
                                    static_cast<qint32>((*it)->data(0, kPapelChave).toString().mid(1).toLongLong()));
        }
        for (auto& p : lista)
            p->SemProgramacao = OSSemProgramacao(p->Auto);
        if (lista.empty())
            return;
        ModuloImpressao::ImprimirPosicoes(m_ctx, lista, CodBarra, chkMedicao->isChecked(), ChkSomente->isChecked());
        if (customizado)
            CtrlConsulta->Atualiza();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdConfirma_Click"));
    }
}

void FrmRelPos::Marca(bool todos)
{
    if (ChkModoConsulta->isChecked()) {
        if (todos)
            CtrlConsulta->SelecionaTudo();
        else
            CtrlConsulta->InverteSelecao();
        return;
    }
    for (QTreeWidgetItemIterator it(TV1); *it; ++it)
        (*it)->setCheckState(0, todos || (*it)->checkState(0) != Qt::Checked ? Qt::Checked : Qt::Unchecked);
}

void FrmRelPos::AlternaModoConsulta()
{
    const bool modo = ChkModoConsulta->isChecked();
    ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecao, QStringLiteral("ModoConsulta"), modo ? 1 : 0);
    for (QWidget* w : std::initializer_list<QWidget*>{Label5, CtrlText1, Label6, CbSit, Opt[0], Opt[1], Frame1, Frame2,
                                                      ChkMostrarSemArquivo})
        w->setVisible(!modo);
    CtrlConsulta->setVisible(modo);
}

void FrmRelPos::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_F3) {
        Marca(evento->key() == Qt::Key_F2);
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool FrmRelPos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        for (QLineEdit* t : Text)
            if (objeto == t)
                QTimer::singleShot(0, t, [t] { t->selectAll(); });
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            Marca(tecla == Qt::Key_F2);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmRelPos::closeEvent(QCloseEvent* evento)
{
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("Opcao"), Opt[1]->isChecked() ? "1" : "0");
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("Filtro"), Text[0]->text());
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("Situacao"), CbSit->currentIndex());
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QStringLiteral("PosicaoComDesenho"),
                               ChkMostrarSemArquivo->isChecked() ? 1 : 0);
    m_selecao.clear();
    QWidget::closeEvent(evento);
}
