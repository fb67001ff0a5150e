/*
 * Edits one stored customisation in nine boxes addressed by index, and writes or deletes its row
 * in the table ctrltext. Abre fills the boxes and the buttons read them back through Texto, so the
 * order of the labels, of the values in Abre and of the indexes in Salva must agree. Saving runs
 * the SQL test first and stops if it fails. The row is found by application, form and control,
 * with the key built alike in Salva and Exclui.
 */
#include "formkit/lookup/FrmLocalizarSQL.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keeps apostrophes out of the form and control names. Salva and Exclui both use it, so D'AGUA is
// stored, and later sought, as DAGUA.
QString SemAspasLocalizar(QString t)
{
    t.remove(QLatin1Char('\''));
    return t;
}
} // namespace

FrmLocalizarSQL::FrmLocalizarSQL(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmLocalizarSQL"));
    setWindowTitle(QStringLiteral("SQL do Localizar"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    const QStringList rotulos{QStringLiteral("Aplicativo:"),
                              QStringLiteral("Tela:"),
                              QStringLiteral("CtrlText:"),
                              QStringLiteral("Consulta SQL:"),
                              QStringLiteral("Rotulo das Colunas:"),
                              QStringLiteral("Largura das Colunas:"),
                              QStringLiteral("Codigo:"),
                              QStringLiteral("Descrição:"),
                              QStringLiteral("Campo Padrao:")};
    // The position in rotulos becomes the index in m_text and the number in the object name, so
    // the SQL is box 3, Text_3. Boxes 3 to 5 take several lines, the others one.
    for (int i = 0; i < rotulos.size(); ++i) {
        QWidget* w;
        if (i >= 3 && i <= 5) {
            auto* t = new QPlainTextEdit(this);
            t->setMinimumHeight(i == 3 ? 120 : 60);
            w = t;
        } else {
            w = new QLineEdit(this);
        }
        w->setObjectName(QStringLiteral("Text_%1").arg(i));
        f->addRow(rotulos.at(i), w);
        m_text.append(w);
    }
    v->addLayout(f);
    auto* b = new QHBoxLayout;
    auto* teste = new QPushButton(QStringLiteral("Testar "), this);
    teste->setObjectName(QStringLiteral("CmdTeste"));
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("CmdSalvar"));
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), this);
    excluir->setObjectName(QStringLiteral("CmdExcluir"));
    b->addStretch();
    b->addWidget(teste);
    b->addWidget(salvar);
    b->addWidget(excluir);
    v->addLayout(b);
    connect(teste, &QPushButton::clicked, this, [this] { Testa(); });
    connect(salvar, &QPushButton::clicked, this, &FrmLocalizarSQL::Salva);
    connect(excluir, &QPushButton::clicked, this, &FrmLocalizarSQL::Exclui);
    resize(640, 520);
}

QString FrmLocalizarSQL::Texto(int i) const
{
    if (auto* l = qobject_cast<QLineEdit*>(m_text.at(i)))
        return l->text();
    // The constructor creates just two kinds of box, so one that is not a QLineEdit is a
    // QPlainTextEdit and the unchecked cast holds.
    return static_cast<QPlainTextEdit*>(m_text.at(i))->toPlainText();
}

void FrmLocalizarSQL::DefineTexto(int i, const QString& t)
{
    if (auto* l = qobject_cast<QLineEdit*>(m_text.at(i)))
        l->setText(t);
    else
        static_cast<QPlainTextEdit*>(m_text.at(i))->setPlainText(t);
}

void FrmLocalizarSQL::Abre(const QString& Tela, const QString& Nome, const QString& ConsultaSQL,
                           const QString& ColunasRotulo, const QString& ColunasLargura, const QString& nm_Codigo,
                           const QString& nm_Descricao, const QString& nm_CampoPadrao)
{
    // One value for each label of the constructor, in the same order; the application starts as 1.
    const QStringList v{QStringLiteral("1"), Tela,      Nome,         ConsultaSQL,   ColunasRotulo,
                        ColunasLargura,      nm_Codigo, nm_Descricao, nm_CampoPadrao};
    for (int i = 0; i < v.size(); ++i)
        DefineTexto(i, v.at(i));
}

// The server checks the text without running it: its column layout only, inside a transaction
// that is rolled back, so a statement that writes changes nothing.
bool FrmLocalizarSQL::Testa()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    const QString sql = Texto(3);
    return TestaSqlComAviso(db, sql);
}

void FrmLocalizarSQL::Salva()
{
    if (!Testa())
        return;
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        // toInt gives 0 for empty or non-numeric text, so the row then goes under application 0.
        const int app = Texto(0).trimmed().toInt();
        const QString tela = SemAspasLocalizar(Texto(1)).toUpper(), ctrl = SemAspasLocalizar(Texto(2)).toUpper();
        // The three literals go into one arg call, which fills the places in a single pass: a %1
        // inside a name is not taken for a placeholder.
        const QString filtro = QStringLiteral("aplicativo=%1 and tela=%2 and ctrltext=%3")
                                   .arg(db.LiteralInteiro(app), db.LiteralTexto(tela), db.LiteralTexto(ctrl));
        // The key columns are added with the same values as the filter, so the written row can be
        // found by it again. Boxes 6 to 8 are not written.
        db.Add(QStringLiteral("Aplicativo"), app);
        db.Add(QStringLiteral("Tela"), tela);
        db.Add(QStringLiteral("CtrlText"), ctrl);
        db.Add(QStringLiteral("ConsultaSQL"), Texto(3));
        db.Add(QStringLiteral("ColunasRotulo"), Texto(4));
        db.Add(QStringLiteral("ColunasLargura"), Texto(5));
        if (GravaPorFiltro(db, QStringLiteral("ctrltext"), filtro))
            accept();
    } catch (...) {
        // The values were added to the shared main connection; left there after an error, they
        // could end up in the next write.
        m_ctx.BancoPrincipal().RemoveAll();
        TrataErro(m_ctx, QString());
    }
}

void FrmLocalizarSQL::Exclui()
{
    try {
        DBFunc& db = m_ctx.BancoPrincipal();
        const QString filtro = QStringLiteral("aplicativo=%1 and tela=%2 and ctrltext=%3")
                                   .arg(db.LiteralInteiro(Texto(0).trimmed().toInt()),
                                        db.LiteralTexto(SemAspasLocalizar(Texto(1)).toUpper()),
                                        db.LiteralTexto(SemAspasLocalizar(Texto(2)).toUpper()));
        // The dialog closes only when Delete returns true; otherwise it stays open with its texts.
        if (db.Delete(QStringLiteral("ctrltext"), filtro))
            accept();
    } catch (...) {
        TrataErro(m_ctx, QString());
    }
}
