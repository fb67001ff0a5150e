#include "formkit/sistema/FrmSelEMailContatos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/telas/EstadoJanela.h"
#include "formkit/grade/GridOptions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

FrmSelEMailContatos::FrmSelEMailContatos(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSelEMailContatos"));
    setWindowTitle(QStringLiteral("Selecionar E-mails contatos"));
    const QSize tamanho(PixelsDeTwips(6300), PixelsDeTwips(5910));
    resize(tamanho);
    setMinimumSize(tamanho);

    m_legenda = new QLabel(this);
    m_legenda->setObjectName(QStringLiteral("DBGrid1_Legenda"));
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->installEventFilter(this);
    auto* caixa = new QVBoxLayout(this);
    caixa->addWidget(m_legenda);
    caixa->addWidget(m_grade, 1);
    m_modelo = new ModeloRecordset(this);
    m_grade->setModel(m_modelo);
    connect(m_grade, &QTableView::doubleClicked, this, [this] { SelecionaEmails(); });

    GridOpt = GridOptions::Anexa(m_ctx, m_grade, QString(),
                                 QStringLiteral("select Contato,EMail,Cargo,Numero from cadclicon where Inativo=0 and "
                                                "coalesce(email,'')<>'' and CodCli = @@filtro order by Contato "));
    GridOpt->setObjectName(QStringLiteral("GridOpt"));
    GridOpt->setAutoSave(true);
    EstadoJanela::Acompanha(m_ctx, this);
}

void FrmSelEMailContatos::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
}

void FrmSelEMailContatos::Carrega()
{
    ContextoSistema& ctx = m_ctx;
    if (!ctx.DBPrincipal)
        return;
    // The customer is a number of ours: the text stays a query of the program's own.
    GridOpt->setFiltro(QString::number(Cliente));
    const auto r = ctx.DBPrincipal->ConsultaRecordset(GridOpt->ConsultaSQL());
    m_modelo->DefineRecordset(r ? r.Valor() : RecordsetPtr());
    // The contacts' headings as the customer register shows them, or the installation's own names.
    m_modelo->DefineTitulos(ModeloRecordset::TitulosExibicao(
        *ctx.DBPrincipal, QStringLiteral("CadCliCon"),
        {{QStringLiteral("Contato"), QStringLiteral("Contato")},
         {QStringLiteral("EMail"), QStringLiteral("e-mail")},
         {QStringLiteral("Cargo"), QStringLiteral("Cargo")},
         {QStringLiteral("Numero"), QStringLiteral("Telefone")}}));
    GridOpt->AtualizaVinculo();
    m_legenda->setText(QStringLiteral("Nr Registros = ") + QString::number(m_modelo->rowCount()));
}

QString FrmSelEMailContatos::Legenda() const
{
    return m_legenda->text();
}

void FrmSelEMailContatos::SelecionaEmails()
{
    try {
        EMails.clear();
        if (m_modelo->rowCount() == 0)
            return;
        const RecordsetPtr rs = m_modelo->Dados();
        const int coluna = rs ? rs->IndiceCampo(QStringLiteral("Email")) : -1;
        if (coluna < 0)
            return;
        QList<int> linhas;
        for (const QModelIndex& i : m_grade->selectionModel()->selectedRows())
            linhas << i.row();
        std::sort(linhas.begin(), linhas.end());
        for (int l : linhas) {
            const QString email = RuntimeVB::TextoDe(m_modelo->index(l, coluna).data(Qt::EditRole)).trimmed();
            if (!email.isEmpty())
                EMails += email.toLower() + QStringLiteral(";\r\n");
        }
        accept();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmSelEMailContatos.SelecionaEmails"), m_ctx.DBPrincipal);
    }
}

void FrmSelEMailContatos::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        EMails.clear();
        reject();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        SelecionaEmails();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool FrmSelEMailContatos::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grade && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SelecionaEmails();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
