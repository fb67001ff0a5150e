/*
 * Lets the SQL that fills a grid be tested, stored and deleted as a row of the GridOptions table,
 * found by application number and name. Abre fills the fields and must run before the dialog is
 * shown. Salva goes through Testa first, so text the server refuses is not written, while Exclui
 * works from the key fields alone. The dialog closes as accepted after a write or delete that
 * succeeded, and otherwise stays open with its text.
 */
#include "formkit/grade/FrmGridOptionsSQL.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/GravaPorFiltro.h"
#include "formkit/lookup/SqlLookup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmGridOptionsSQL::FrmGridOptionsSQL(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmGridOptionsSQL"));
    setWindowTitle(QStringLiteral("GridOptions SQL"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_aplicativo = new QLineEdit(this);
    m_aplicativo->setObjectName(QStringLiteral("TxtAplicativo"));
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("TxtNome"));
    m_sql = new QPlainTextEdit(this);
    m_sql->setObjectName(QStringLiteral("TxtConsultaSQL"));
    f->addRow(QStringLiteral("Aplicativo:"), m_aplicativo);
    f->addRow(QStringLiteral("Nome:"), m_nome);
    f->addRow(QStringLiteral("Consulta SQL:"), m_sql);
    v->addLayout(f);
    auto* b = new QHBoxLayout;
    b->addStretch();
    // Names, captions and the branch taken on a click share one index, so a new button needs its
    // entry at the same position in both lists and in the handler.
    const QStringList nomes{QStringLiteral("CmdTestar"), QStringLiteral("CmdSalvar"), QStringLiteral("CmdExcluir")};
    const QStringList textos{QStringLiteral("Testar "), QStringLiteral("Salvar"), QStringLiteral("Excluir")};
    for (int i = 0; i < 3; ++i) {
        auto* p = new QPushButton(textos.at(i), this);
        p->setObjectName(nomes.at(i));
        b->addWidget(p);
        connect(p, &QPushButton::clicked, this, [this, i] {
            if (i == 0)
                Testa();
            else if (i == 1)
                Salva();
            else
                Exclui();
        });
    }
    v->addLayout(b);
    resize(600, 420);
}

void FrmGridOptionsSQL::Abre(const QString& chave, const QString& sql, const QString& filtro)
{
    // The grid looks its replacement up under application 1, so the row has to carry that number
    // to be found.
    m_aplicativo->setText(QStringLiteral("1"));
    m_nome->setText(chave);
    m_sql->setPlainText(sql);
    m_filtro = filtro;
}

// The server checks the text and returns no row, in a transaction that is rolled back.
bool FrmGridOptionsSQL::Testa()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    QString sql = m_sql->toPlainText();
    // The marker is filled in on a copy. The stored text keeps @@filtro, so the grid can put a
    // different filter in each time.
    sql.replace(QStringLiteral("@@filtro"), m_filtro, Qt::CaseInsensitive);
    return TestaSqlComAviso(db, sql);
}

void FrmGridOptionsSQL::Salva()
{
    if (!Testa())
        return;
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        // Text that is not a number becomes 0 here, and the row is then looked for and written
        // under application 0.
        const int app = m_aplicativo->text().trimmed().toInt();
        const QString filtro =
            QStringLiteral("aplicativo=%1 and nome=%2").arg(db.LiteralInteiro(app), db.LiteralTexto(m_nome->text()));
        // The fields gather in the shared data-access object until GravaPorFiltro writes them.
        db.Add(QStringLiteral("Aplicativo"), app);
        db.Add(QStringLiteral("Nome"), m_nome->text());
        db.Add(QStringLiteral("ConsultaSQL"), m_sql->toPlainText());
        if (GravaPorFiltro(db, QStringLiteral("GridOptions"), filtro))
            accept();
    } catch (...) {
        // After a failure the gathered fields are dropped, or they would still be there for the
        // next write through the same object.
        m_ctx.BancoPrincipal().RemoveAll();
        TrataErro(m_ctx, QString());
    }
}

void FrmGridOptionsSQL::Exclui()
{
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        // The key comes from the fields as they read now, so a name edited after Abre points at
        // another row.
        const QString filtro = QStringLiteral("aplicativo=%1 and nome=%2")
                                   .arg(db.LiteralInteiro(m_aplicativo->text().trimmed().toInt()),
                                        db.LiteralTexto(m_nome->text()));
        if (db.Delete(QStringLiteral("GridOptions"), filtro))
            accept();
    } catch (...) {
        TrataErro(m_ctx, QString());
    }
}
