#include "serviceorders/telas/FrmAltPedFiltro.h"
#include "formkit/TextoDigitado.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "formkit/grade/ModeloPaginado.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/telas/FrmAltPed.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace frmaltpedfiltro {

const QString kSecao = QStringLiteral("CopiarOS");
// The columns read, as the grid names them; the header sorts only by these.
const QStringList kColunas{QStringLiteral("ID"),       QStringLiteral("CNC"),        QStringLiteral("CODPRO"),
                           QStringLiteral("PESO"),     QStringLiteral("DATAPROG"),   QStringLiteral("DATAGER"),
                           QStringLiteral("ACAO_SID"), QStringLiteral("REQUISICAO"), QStringLiteral("OBS")};
const QString kConsulta = QStringLiteral(
    "SELECT auto AS \"ID\", programacnc AS \"CNC\", codpro AS \"CODPRO\", peso AS \"PESO\", dataprog AS \"DATAPROG\","
    " datager AS \"DATAGER\", acao_sid AS \"ACAO_SID\", requisicao AS \"REQUISICAO\", obs AS \"OBS\""
    " FROM tb_requisicao_cnc");

// The table's column of a grid name (the key is shown as ID, the program as CNC).
QString ColunaDe(const QString& nome)
{
    if (nome.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("AUTO");
    if (nome.compare(QLatin1String("CNC"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PROGRAMACNC");
    return nome.toUpper();
}

} // namespace frmaltpedfiltro

FrmAltPedFiltro::FrmAltPedFiltro(ContextoSistema& ctx, FrmAltPed* lista, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_lista(lista)
{
    setObjectName(QStringLiteral("FrmAltPedFiltro"));
    setWindowTitle(QStringLiteral("Localizar O.S.s"));
    auto* filtro = new QGroupBox(QStringLiteral("Filtro localizar O.S.s"), this);
    auto* g = new QHBoxLayout(filtro);
    const QString rotulos[3] = {QStringLiteral("O.S.:"), QStringLiteral("Pedido:"), QStringLiteral("CNC:")};
    for (int i = 0; i < 3; ++i) {
        Text[i] = new QLineEdit(filtro);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
        g->addWidget(new QLabel(rotulos[i], filtro));
        g->addWidget(Text[i]);
    }
    auto* opcoes = new QHBoxLayout;
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6);
    Text1->installEventFilter(this);
    cbTop = new QComboBox(this);
    cbTop->setObjectName(QStringLiteral("cbTop"));
    cbTop->setEditable(true);
    cbTop->addItems({QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"),
                     QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("Todos")});
    opcoes->addWidget(new QLabel(QStringLiteral("Atualização (segundos)"), this));
    opcoes->addWidget(Text1);
    opcoes->addWidget(new QLabel(QStringLiteral("Nr máximo de registros:"), this));
    opcoes->addWidget(cbTop);
    opcoes->addStretch(1);
    LbAviso = new QLabel(this);
    LbAviso->setObjectName(QStringLiteral("LbAviso"));
    LbAviso->setWordWrap(true);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setMinimumSize(640, 280);
    TDBGrid1->installEventFilter(this);
    m_modelo = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    TDBGrid1->setModel(m_modelo);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(filtro);
    corpo->addLayout(opcoes);
    corpo->addWidget(LbAviso);
    corpo->addWidget(TDBGrid1, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { Carrega(); });
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c >= 0 && c < m_modelo->Campos().size())
            Ordena(m_modelo->Campos().at(c).Name);
    });
    connect(TDBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_carregando)
            SalvaLarguras();
    });

    const QString app = m_ctx.TituloPrograma;
    Text1->setText(
        ConfiguracaoUsuario::Le(app, frmaltpedfiltro::kSecao, QStringLiteral("TempoAtualizacao"), 15).toString());
    cbTop->setEditText(ConfiguracaoUsuario::Le(app, frmaltpedfiltro::kSecao, QStringLiteral("cbTop"), 100).toString());
    try {
        m_tabela = TabelaExiste(m_ctx);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmAltPedFiltro.Form_Load"));
    }
    if (!m_tabela)
        LbAviso->setText(
            QStringLiteral("A tabela de requisições CNC (TB_REQUISICAO_CNC) não existe neste banco de dados: "
                           "a lista fica vazia."));
    else
        LbAviso->hide();
    const double segundos = TextoDigitado::Numero(Text1->text()).value_or(15);
    Timer1->start(qMax(1, qRound(segundos * 1000)));
    Carrega(true);
}

FrmAltPedFiltro::~FrmAltPedFiltro() = default;

bool FrmAltPedFiltro::TabelaExiste(ContextoSistema& ctx)
{
    return ctx.DBPrincipal->ConsultaValor(QStringLiteral("SELECT to_regclass('tb_requisicao_cnc') IS NOT NULL"))
        .ValorOuLanca()
        .toBool();
}

QString FrmAltPedFiltro::Ordem() const
{
    const QString coluna = QLatin1Char('"') + m_coluna.toLower() + QLatin1Char('"');
    if (m_coluna == QLatin1String("ACAO_SID"))
        return QStringLiteral("acao_sid") + (m_descendente ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("acao_sid, ") + coluna + (m_descendente ? QStringLiteral(" DESC") : QString());
}

void FrmAltPedFiltro::Carrega(bool Forcar)
{
    if (!m_tabela)
        return;
    if (!Forcar && m_ultimaCarga.isValid() && m_ultimaCarga.elapsed() < 2000)
        return;
    m_carregando = true;
    m_modelo->Abre(frmaltpedfiltro::kConsulta, {}, Ordem(), FrmAltPed::LimiteRegistros(cbTop->currentText()));
    const QString app = m_ctx.TituloPrograma;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QVariant largura = ConfiguracaoUsuario::Le(app, frmaltpedfiltro::kSecao,
                                                         QStringLiteral("Largura_") + m_modelo->Campos().at(c).Name);
        if (largura.isValid() && largura.toInt() > 0)
            TDBGrid1->setColumnWidth(c, largura.toInt());
    }
    m_carregando = false;
    m_ultimaCarga.start();
}

void FrmAltPedFiltro::Ordena(const QString& coluna)
{
    if (!frmaltpedfiltro::kColunas.contains(coluna, Qt::CaseInsensitive))
        return;
    m_coluna = frmaltpedfiltro::ColunaDe(coluna);
    m_descendente = !m_descendente;
    Carrega(true);
}

void FrmAltPedFiltro::SalvaLarguras()
{
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, frmaltpedfiltro::kSecao,
                                   QStringLiteral("Largura_") + m_modelo->Campos().at(c).Name,
                                   TDBGrid1->columnWidth(c));
}

void FrmAltPedFiltro::Procura(int indice)
{
    const QString texto = Text[indice]->text().trimmed();
    if (!TextoDigitado::Numero(texto))
        return; // "1.5" is no order number, never 15
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        if (indice == 0) {
            if (m_lista)
                m_lista->AdicionaOrdens(QStringLiteral("c.nrserv = ?"), {RuntimeVB::CLng(texto)});
        } else if (indice == 1) {
            if (m_lista)
                m_lista->AdicionaOrdens(QStringLiteral("c.ordem = ?"), {texto});
        } else {
            auto* cam = m_ctx.ServicoOuAviso<ProgramaCNCOS>();
            if (!cam)
                return;
            QStringList numeros;
            for (const QString& n : cam->RetornaOSProgramaCNC(texto).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const qint32 v = n.trimmed().toInt(&ok);
                if (ok)
                    numeros << QString::number(v);
            }
            if (numeros.isEmpty())
                return;
            if (m_lista)
                m_lista->AdicionaOrdens(
                    QStringLiteral("c.nrserv = ANY(?::int[])"),
                    {QString(QLatin1Char('{') + numeros.join(QLatin1Char(',')) + QLatin1Char('}'))});
            // the installation's procedure, a function or a procedure, with the program less its last character
            const QVariant tipo = db.ConsultaValor(QStringLiteral("SELECT prokind::text FROM pg_proc"
                                                                  " WHERE lower(proname) = 'usp_requisicao_chapas'"
                                                                  " AND pronargs = 1 LIMIT 1"))
                                      .ValorOuLanca();
            if (!tipo.isValid() || tipo.isNull()) {
                m_ctx.dialogos->Mensagem(
                    QStringLiteral("O procedimento USP_REQUISICAO_CHAPAS não existe neste banco de "
                                   "dados: as requisições de chapas não foram geradas."),
                    Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            } else {
                const QString sql = tipo.toString() == QLatin1String("p")
                    ? QStringLiteral("CALL usp_requisicao_chapas(?::text)")
                    : QStringLiteral("SELECT 1 FROM usp_requisicao_chapas(?::text)");
                db.ExecutaInstrucao(sql, {texto.left(texto.size() - 1)}).ValorOuLanca();
            }
            Carrega(true);
        }
        Text[indice]->clear();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAltPedFiltro.Text_KeyDown"), &db);
    }
}

void FrmAltPedFiltro::Exclui()
{
    const QModelIndex atual = TDBGrid1->currentIndex();
    if (!m_tabela || !atual.isValid())
        return;
    if (!m_ctx.LoginFabricante && ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnCopiaOS")).NaoUpd) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para modificar!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        return;
    }
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente excluir este item"), m_ctx.TituloPrograma))
        return;
    const QVariant id = m_modelo->Valor(atual.row(), QStringLiteral("ID"));
    const QVariant acao = m_modelo->Valor(atual.row(), QStringLiteral("ACAO_SID"));
    if (!RuntimeVB::IsNull(acao) && acao.isValid() && RuntimeVB::CDbl(acao) != 0) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Este item não pode ser deletado porque ja gerou Acao Sid."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    try {
        m_ctx.DBPrincipal->ExecutaInstrucao(QStringLiteral("DELETE FROM tb_requisicao_cnc WHERE auto = ?"), {id})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAltPedFiltro.TDBGrid1_KeyDown"));
    }
    Carrega(true);
}

bool FrmAltPedFiltro::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        for (int i = 0; i < 3; ++i)
            if (objeto == Text[i]) {
                if (enter) {
                    Procura(i);
                    return true;
                }
                if (tecla == Qt::Key_Escape) {
                    close();
                    return true;
                }
            }
        if (objeto == Text1 && enter) {
            if (const auto segundos = TextoDigitado::Numero(Text1->text())) {
                Timer1->start(qMax(1, qRound(*segundos * 1000)));
                Carrega(true);
            }
            return true;
        }
        if (objeto == TDBGrid1 && tecla == Qt::Key_Delete) {
            Exclui();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmAltPedFiltro::closeEvent(QCloseEvent* evento)
{
    const QString app = m_ctx.TituloPrograma;
    if (TextoDigitado::Numero(Text1->text()))
        ConfiguracaoUsuario::Grava(app, frmaltpedfiltro::kSecao, QStringLiteral("TempoAtualizacao"), Text1->text());
    ConfiguracaoUsuario::Grava(app, frmaltpedfiltro::kSecao, QStringLiteral("cbTop"), cbTop->currentText());
    Timer1->stop();
    QDialog::closeEvent(evento);
}
