#include "commercial/orcamentos/FrmCadOrcTezItem.h"

#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/ModuloForm.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

FrmCadOrcTezItem::FrmCadOrcTezItem(ContextoSistema& ctx, FrmCadOrcTez* editor, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_editor(editor)
{
    setObjectName(QStringLiteral("FrmCadOrcTezItem"));
    setWindowTitle(QStringLiteral("Orçamento Item"));
    m_campoCliente = RetornaCampoNomeCliente(ctx);

    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    int linha = 0;
    auto rotulo = [this, grade](const char* texto, int l, int c) {
        grade->addWidget(new QLabel(QString::fromUtf8(texto), this), l, c);
    };
    auto caixa = [this, &ctx](const char* nome, const char* tag, int tamanho) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setProperty("Tag", QString::fromLatin1(tag));
        if (tamanho > 0)
            t->setMaxLength(tamanho);
        EntradaTipada::Aplica(ctx, t, QString::fromLatin1(tag));
        return t;
    };
    m_desenho = new CtrlText(m_ctx, this, QStringLiteral("CtrlDesenho"));
    rotulo("Desenho", linha, 0);
    grade->addWidget(m_desenho, linha, 1, 1, 3);
    ++linha;
    m_codigo = caixa("Text_0", "T", 0);
    m_codigo->setReadOnly(true);
    m_codigo->setFocusPolicy(Qt::NoFocus);
    rotulo("Código:", linha, 0);
    grade->addWidget(m_codigo, linha, 1);
    m_todos = new QCheckBox(QStringLiteral("Outros Clientes"), this);
    m_todos->setObjectName(QStringLiteral("ChkTodos"));
    grade->addWidget(m_todos, linha, 2, 1, 2);
    ++linha;
    m_rev = caixa("Text_1", "T", 10);
    rotulo("Rev.:", linha, 0);
    grade->addWidget(m_rev, linha, 1);
    ++linha;
    m_descricao = caixa("Text_2", "T", 100);
    rotulo("Descrição:", linha, 0);
    grade->addWidget(m_descricao, linha, 1, 1, 3);
    ++linha;
    m_qtd = caixa("Text_3", "V", 15);
    rotulo("Qtd.:", linha, 0);
    grade->addWidget(m_qtd, linha, 1);
    m_custo = caixa("Text_4", "V", 15);
    rotulo("Custo:", linha, 2);
    grade->addWidget(m_custo, linha, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    raiz->addLayout(grade);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* adi = new QPushButton(QStringLiteral("&Adicionar"), this);
    adi->setObjectName(QStringLiteral("CmdAdi"));
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setDefault(true);
    tab->hide();
    botoes->addWidget(adi);
    botoes->addWidget(tab);
    raiz->addLayout(botoes);
    raiz->addStretch();

    for (QLineEdit* t : {m_rev, m_descricao, m_qtd, m_custo})
        t->installEventFilter(this);
    m_desenho->installEventFilter(this);
    for (QWidget* w : m_desenho->findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(m_desenho, &CtrlText::Change, this, [this] { MostraProduto(); });
    connect(m_desenho, &CtrlText::AposFecharLocalizar, this, [this](bool& escolheu) {
        if (escolheu)
            MostraProduto();
    });
    connect(m_todos, &QCheckBox::toggled, this, [this] { AbreProdutos(); });
    connect(adi, &QPushButton::clicked, this, [this] { CmdAdi_Click(); });
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    resize(sizeHint().expandedTo(QSize(560, 0)));
}

void FrmCadOrcTezItem::DefineAutoOrcTez(qint32 AutoOrcTez)
{
    m_auto = AutoOrcTez;
    const QVector<QVector<QVariant>> l = m_ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("SELECT orcamento, revisao, cliente FROM cadorctez WHERE auto = ?"), {AutoOrcTez});
    m_orcamento = l.isEmpty() ? 0 : static_cast<qint32>(RetornaNumero(l[0][0]));
    m_revisao = l.isEmpty() ? 0 : static_cast<qint32>(RetornaNumero(l[0][1]));
    m_cliente = l.isEmpty() ? 0 : static_cast<qint32>(RetornaNumero(l[0][2]));
    setWindowTitle(QStringLiteral("Adicionar Item no Orçamento: %1 - Rev: %2").arg(m_orcamento).arg(m_revisao));
    AbreProdutos();
}

void FrmCadOrcTezItem::AbreProdutos()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    const QString nomeCliente = m_campoCliente.compare(QStringLiteral("Fantasia"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("c.Fantasia")
        : QStringLiteral("c.NomeCli");
    QString sql = QStringLiteral("select p.Codigo, p.Ref, p.Revisao, p.Descricao, p.PreCus, p.Avista, %1 as Cliente,"
                                 " t.descricao as Tipo from CadPro p left join CadCli c on c.codicli = p.cliente"
                                 " left join CadTipoPro t on t.codigo = p.tipoproduto"
                                 " where p.inativo = 0 and p.tipoproduto in (3, 11)")
                      .arg(nomeCliente);
    // The customer goes in as a literal of the data-access object.
    if (!m_todos->isChecked() && m_cliente != 0)
        sql += QStringLiteral(" and p.cliente = ") + db.LiteralInteiro(m_cliente);
    sql += QStringLiteral(" order by p.Ref");
    const QString codigo = m_desenho->Codigo();
    m_desenho->DefineColunas({ClsColuna(QStringLiteral("Ref"), QStringLiteral("Desenho")),
                              ClsColuna(QStringLiteral("Revisao"), QStringLiteral("Revisão"), 700),
                              ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 3750),
                              ClsColuna(QStringLiteral("precus"), QStringLiteral("Custo")),
                              ClsColuna(QStringLiteral("avista"), QStringLiteral("Valor")),
                              ClsColuna(QStringLiteral("Cliente"), QStringLiteral("Cliente"))});
    m_desenho->Abre(sql, &db, QStringLiteral("Codigo"), QStringLiteral("ref"), QStringLiteral("ref"));
    m_desenho->CamposLivre = true;
    if (!codigo.isEmpty())
        m_desenho->setCodigo(codigo);
}

void FrmCadOrcTezItem::MostraProduto()
{
    const QString codigo = m_desenho->Codigo();
    m_codigo->setText(codigo);
    if (codigo.isEmpty() || !m_desenho->TemRegistro())
        return;
    m_rev->setText(RuntimeVB::TextoDe(m_desenho->Campo(QStringLiteral("Revisao"))));
    m_descricao->setText(RuntimeVB::TextoDe(m_desenho->Campo(QStringLiteral("Descricao"))));
    m_custo->setText(RuntimeVB::CStr(RetornaNumero(m_desenho->Campo(QStringLiteral("PreCus")))));
}

void FrmCadOrcTezItem::Limpa()
{
    // The focus leaves the boxes first, so no number box is checked empty.
    m_desenho->setFocus();
    m_desenho->Clear();
    for (QLineEdit* t : {m_codigo, m_rev, m_descricao, m_qtd, m_custo})
        t->clear();
}

void FrmCadOrcTezItem::CmdAdi_Click()
{
    auto informa = [this](const char* texto, QWidget* foco) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QString::fromUtf8(texto), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        foco->setFocus();
    };
    // Sent and approved quotes take no lines, as every other edit of them is refused.
    if (!FrmCadOrcTez::ValidaAlteracaoOrcamento(m_ctx, m_auto))
        return;
    const QString desenho = m_desenho->Descricao().trimmed();
    if (desenho.isEmpty())
        return informa("O campo desenho é obrigatório.", m_desenho);
    if (m_descricao->text().trimmed().isEmpty())
        return informa("O campo descrição é obrigatório.", m_descricao);
    // Numbers as the number boxes read them: "1.5" is none, never 15.
    const std::optional<double> qtd = TextoDigitado::Numero(m_qtd->text());
    if (!qtd)
        return informa("O campo Quantidade é obrigatório.", m_qtd);
    const std::optional<double> custo = TextoDigitado::Numero(m_custo->text());
    if (!custo)
        return informa("O campo custo é obrigatório.", m_custo);
    // A value its column cannot hold is refused in words before anything is written.
    const struct {
        const char* coluna;
        QVariant valor;
        QWidget* foco;
    } colunas[] = {{"desenho", desenho, m_desenho},
                   {"revisao", m_rev->text().trimmed(), m_rev},
                   {"descricao", m_descricao->text().trimmed(), m_descricao},
                   {"qtd", *qtd, m_qtd},
                   {"custo", *custo, m_custo}};
    for (const auto& c : colunas) {
        const QString recusa =
            m_ctx.DBPrincipal->RecusaValor(QStringLiteral("cadorctezitem"), QLatin1String(c.coluna), c.valor);
        if (!recusa.isEmpty()) {
            if (m_ctx.dialogos)
                m_ctx.dialogos->Mensagem(recusa, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            c.foco->setFocus();
            return;
        }
    }
    try {
        const QString codPro = m_desenho->TemRegistro() ? m_desenho->Codigo() : QString();
        const qint32 novo = ModuloOrcamento::AdicionaItemManual(
            m_ctx, m_auto, codPro, desenho, m_rev->text().trimmed(), m_descricao->text().trimmed(), *qtd, *custo);
        if (novo == 0)
            return;
        ModuloOrcamento::RateiaFrete(m_ctx, m_auto);
        if (m_editor)
            m_editor->AtualizaGrid(false);
        Limpa();
        m_desenho->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdAdi_Click"), m_ctx.DBPrincipal);
    }
}

bool FrmCadOrcTezItem::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (auto* t = qobject_cast<QLineEdit*>(objeto); t && t->parent() == this)
            QTimer::singleShot(0, t, [t] { t->selectAll(); });
    }
    return QWidget::eventFilter(objeto, evento);
}
