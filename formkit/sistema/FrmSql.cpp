#include "formkit/sistema/FrmSql.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/telas/ModuloForm.h"
#include "formkit/grade/ExportacaoGridPadrao.h"
#include "formkit/grade/ModeloPaginado.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr const char* kMenu = "mnSql";
} // namespace

// The result of a read: pages come while the grid scrolls, inside the read-only transaction,
// where the data-access object raises its errors; one that comes then is shown, not thrown
// through the event loop.
class ModeloConsultaSql : public ModeloPaginado {
public:
    ModeloConsultaSql(DBFunc& db, std::function<void(std::exception_ptr)> aoFalhar, QObject* parent)
        : ModeloPaginado(db, parent), m_aoFalhar(std::move(aoFalhar))
    {}
    bool canFetchMore(const QModelIndex& p) const override { return !m_falhou && ModeloPaginado::canFetchMore(p); }
    void fetchMore(const QModelIndex& p) override
    {
        try {
            ModeloPaginado::fetchMore(p);
        } catch (...) {
            m_falhou = true;
            m_aoFalhar(std::current_exception());
        }
    }

private:
    std::function<void(std::exception_ptr)> m_aoFalhar;
    bool m_falhou = false;
};

FrmSql::FrmSql(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSql"));
    setWindowTitle(QStringLiteral("Consulta via SQL"));
    resize(PixelsDeTwips(10350), PixelsDeTwips(6795));

    auto* grade = new QGridLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Comando"), this);
    rotulo->setObjectName(QStringLiteral("Label1"));
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("Text1"));
    m_texto->installEventFilter(this);
    rotulo->setBuddy(m_texto);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    m_texto->setFont(fixa);

    auto* botoes = new QVBoxLayout;
    auto botao = [&](const char* nome, const QString& texto, void (FrmSql::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    botao("Command1", QStringLiteral("Executar"), &FrmSql::Executar);
    botao("Command2", QStringLiteral("Abrir"), &FrmSql::Abrir);
    botao("Command3", QStringLiteral("Salvar"), &FrmSql::Salvar);
    botao("Command5", QStringLiteral("Imprimir"), &FrmSql::Imprimir);
    botao("Command6", QStringLiteral("EXCEL"), &FrmSql::Excel);
    // Enter on a button moves on, as the old hidden default button did.
    auto* tab = new QPushButton(this);
    tab->setObjectName(QStringLiteral("Command4"));
    tab->setVisible(false);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    botoes->addStretch();

    m_legenda = new QLabel(this);
    m_legenda->setObjectName(QStringLiteral("DBGrid1_Legenda"));
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setAlternatingRowColors(true);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);

    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(m_texto, 1, 0);
    grade->addLayout(botoes, 0, 1, 2, 1);
    grade->addWidget(m_legenda, 2, 0, 1, 2);
    grade->addWidget(m_grade, 3, 0, 1, 2);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(3, 3);
    grade->setColumnStretch(0, 1);

    EscolheArquivo = [](QWidget* dono, bool salvar, const QString& pasta) {
        const QString filtro = QStringLiteral("Instruções SQL (*.sql)");
        return salvar ? QFileDialog::getSaveFileName(dono, QString(), pasta, filtro)
                      : QFileDialog::getOpenFileName(dono, QString(), pasta, filtro);
    };
}

FrmSql::~FrmSql()
{
    Limpa();
}

void FrmSql::DefineComando(const QString& texto)
{
    m_texto->setPlainText(texto);
}

int FrmSql::TotalResultado() const
{
    if (auto* p = dynamic_cast<ModeloPaginado*>(m_modelo))
        return p->Total();
    if (auto* r = dynamic_cast<ModeloRecordset*>(m_modelo))
        return r->rowCount();
    return -1;
}

QString FrmSql::Legenda() const
{
    return m_legenda->text();
}

void FrmSql::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    if (m_verificado)
        return;
    m_verificado = true;
    // The menu hides the item, but the window may be reached otherwise (a grid's double click).
    if (!PodeAbrir()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para abrir esta tela."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void FrmSql::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(ev);
}

bool FrmSql::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_texto && ev->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(m_texto, &QPlainTextEdit::selectAll, Qt::QueuedConnection);
    return QWidget::eventFilter(obj, ev);
}

bool FrmSql::PodeAbrir()
{
    if (m_ctx.LoginFabricante)
        return true;
    try {
        return ClsAcesso(&m_ctx).Liberado(QString::fromLatin1(kMenu));
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmSql.PodeAbrir"), m_ctx.DBPrincipal);
        return false;
    }
}

// Statements that may write run with the program's rights on the database: only a group that
// holds the item without the block on altering may send them.
bool FrmSql::PodeAlterar()
{
    if (m_ctx.LoginFabricante)
        return true;
    try {
        const ClsAcessoOpc opc = ClsAcesso(&m_ctx).Permissao(QString::fromLatin1(kMenu));
        return opc.NaoLib != ClsAcessoOpc::Falso && opc.NaoUpd == ClsAcessoOpc::Falso;
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmSql.PodeAlterar"), m_ctx.DBPrincipal);
        return false;
    }
}

DBFunc* FrmSql::Conexao()
{
    if (m_conexao && m_conexao->Conectado())
        return m_conexao.get();
    DBFunc* principal = m_ctx.DBPrincipal;
    if (!principal || !principal->Conectado())
        return nullptr;
    // Reads run as the reader login when the server has one: no text can write through it.
    m_conexao = principal->AbreLeitura(m_ctx.TimeOutComando);
    return m_conexao.get();
}

DBFunc* FrmSql::ConexaoEscrita()
{
    if (m_escrita && m_escrita->Conectado())
        return m_escrita.get();
    DBFunc* principal = m_ctx.DBPrincipal;
    if (!principal || !principal->Conectado())
        return nullptr;
    auto nova = std::make_unique<DBFunc>(&m_ctx);
    if (nova->AbreConexao(principal->TipoBanco, false, principal->TipoConexao, principal->servidor,
                          principal->BancoDados, principal->Usuario, principal->Senha, true, 10, m_ctx.TimeOutComando)
        != 1)
        return nullptr;
    m_escrita = std::move(nova);
    return m_escrita.get();
}

void FrmSql::TerminaLeitura()
{
    if (m_leituraAberta && m_conexao) {
        if (m_conexao->TransacaoAtiva())
            m_conexao->RollBackTrans();
        if (m_conexao->TipoBanco == kBancoArquivo)
            m_conexao->ExecutaInstrucao(QStringLiteral("PRAGMA query_only = 0"), {}, false);
        else
            m_conexao->EncerraSomenteLeitura();
    }
    m_leituraAberta = false;
}

void FrmSql::Limpa()
{
    // The count belongs to the result it was taken from: a SELECT sets none, so it must not
    // stand above the SELECT's rows.
    m_legenda->clear();
    m_grade->setModel(nullptr);
    delete m_modelo;
    m_modelo = nullptr;
    TerminaLeitura();
}

void FrmSql::MostraErro(const std::exception_ptr& erro)
{
    const ErroSistema e = ErroDeExcecao(erro);
    m_ctx.dialogos->Mensagem(QString::number(e.Numero) + QStringLiteral("  ") + e.Descricao,
                             Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

bool FrmSql::AbreLeitura(const QString& consulta, bool comLegenda)
{
    DBFunc* db = Conexao();
    if (!db)
        return false;
    Limpa();
    auto* modelo = new ModeloConsultaSql(
        *db,
        [this](std::exception_ptr e) {
            TerminaLeitura();
            MostraErro(e);
        },
        this);
    try {
        Ampulheta ampulheta;
        m_leituraAberta = true;
        if (db->TipoBanco == kBancoArquivo) {
            db->BenginTrans();
            db->ExecutaInstrucao(QStringLiteral("PRAGMA query_only = 1"));
        } else {
            // Inside the object's transaction its errors come back here, shown once by this window.
            db->BenginTrans();
            if (!db->IniciaSomenteLeitura(false))
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A transação de leitura não pôde ser aberta."));
        }
        // The read-only mode has the server parse every statement alone (the extended protocol
        // takes one), so a ";" in the text cannot start another; a new transaction is refused.
        if (!modelo->Abre(consulta, {1}))
            throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A consulta não pôde ser executada."));
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        delete modelo;
        TerminaLeitura();
        MostraErro(erro);
        return false;
    }
    m_modelo = modelo;
    m_grade->setModel(modelo);
    AjustaColunasGrid(m_grade);
    if (comLegenda)
        m_legenda->setText(QStringLiteral("Nr de Registros = ") + QString::number(modelo->Total()));
    return true;
}

void FrmSql::ExecutaAlteracao(const QString& texto)
{
    if (!PodeAlterar()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para modificar!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        return;
    }
    DBFunc* db = ConexaoEscrita();
    if (!db)
        return;
    Limpa();
    Ampulheta ampulheta;
    // The text goes as it was typed (it may hold several statements); the rows of its last
    // statement, if any, are shown.
    const auto r = db->ConsultaRecordset(texto, {}, false);
    if (!r) {
        MostraErro(std::make_exception_ptr(r.Erro()));
        return;
    }
    auto* modelo = new ModeloRecordset(this);
    modelo->DefineRecordset(r.Valor());
    m_modelo = modelo;
    m_grade->setModel(modelo);
    AjustaColunasGrid(m_grade);
    m_legenda->setText(QStringLiteral("Nr de Registros = ") + QString::number(modelo->rowCount()));
    m_ctx.dialogos->Mensagem(QStringLiteral("SQL executada com sucesso!"), Dialogos::Icone::Exclamacao,
                             m_ctx.TituloPrograma);
}

void FrmSql::Executar()
{
    if (!PodeAbrir())
        return;
    const QString texto = m_texto->toPlainText();
    const QString limpo = texto.trimmed();
    if (limpo.left(6).toUpper() == QLatin1String("SELECT")) {
        // The user's text inside a derived table, on lines of its own so that a comment at its
        // end does not swallow the rest; a closing ";" would end the statement early.
        QString corpo = limpo;
        corpo.remove(QRegularExpression(QStringLiteral("[;\\s]+$")));
        AbreLeitura(QStringLiteral("SELECT * FROM (\n") + corpo + QStringLiteral("\n) vk_sql WHERE ? = 1"), false);
        return;
    }
    // A bare table name shows the whole table.
    if (DBFunc* db = Conexao(); db && !limpo.isEmpty() && !limpo.contains(QRegularExpression(QStringLiteral("\\s")))) {
        const QString sql = db->TipoBanco == kBancoArquivo
            ? QStringLiteral("select name from sqlite_master where type in ('table','view') and upper(name) = ? "
                             "limit 1")
            : QStringLiteral(
                "select c.relname::text from pg_catalog.pg_class c where c.relkind in ('r','p','v','m','f') "
                "and pg_catalog.pg_table_is_visible(c.oid) and upper(c.relname::text) = ? limit 1");
        const auto nome = db->ConsultaValor(sql, {limpo.toUpper()}, false);
        if (nome && !nome.Valor().toString().isEmpty()) {
            AbreLeitura(QStringLiteral("SELECT * FROM ") + DBFunc::Identificador(nome.Valor().toString())
                            + QStringLiteral(" WHERE ? = 1"),
                        true);
            return;
        }
    }
    ExecutaAlteracao(texto);
}

void FrmSql::Abrir()
{
    const QString arquivo = EscolheArquivo ? EscolheArquivo(this, false, RetornaCaminhoApp(m_ctx)) : QString();
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray dados = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(dados);
    if (utf8.hasError())
        texto = QString::fromLatin1(dados); // a file written by the old program
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    m_texto->clear();
    m_texto->setPlainText(texto);
}

void FrmSql::Salvar()
{
    QString arquivo = EscolheArquivo ? EscolheArquivo(this, true, RetornaCaminhoApp(m_ctx)) : QString();
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".sql");
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString texto = m_texto->toPlainText();
    texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    f.write((texto + QStringLiteral("\r\n")).toUtf8());
}

void FrmSql::Imprimir()
{
    try {
        ImprimeGridPadrao(m_ctx, this, m_grade, QStringLiteral("Relatório via SQL"));
    } catch (...) {
        TerminaLeitura();
        MostraErro(std::current_exception());
    }
}

void FrmSql::Excel()
{
    try {
        ExportaGridPadrao(m_ctx, this, m_grade, QString());
    } catch (...) {
        TerminaLeitura();
        MostraErro(std::current_exception());
    }
}
