#include "formkit/cadastro/PainelVinculo.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/lookup/CtrlText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

PainelVinculo::PainelVinculo(Definicao definicao, QWidget* parent)
    : QGroupBox(definicao.moldura, parent), m_def(std::move(definicao))
{
    setObjectName(m_def.nome);
    Lookup = new CtrlText(this, m_def.lookup);
    CmdAdicionar = new QPushButton(m_def.rotuloBotao, this);
    CmdAdicionar->setObjectName(m_def.botao);
    CmdAdicionar->setAutoDefault(false);
    Lista = new QListWidget(this);
    Lista->setObjectName(m_def.lista);
    Lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // a code and a description side by side, as the list writes them
    Lista->setMinimumWidth(QFontMetrics(Lista->font()).horizontalAdvance(QString(52, QLatin1Char('0'))));
    Lista->installEventFilter(this);

    auto* linha = new QHBoxLayout;
    linha->addWidget(Lookup, 1);
    linha->addWidget(CmdAdicionar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(linha);
    coluna->addWidget(Lista, 1);

    connect(CmdAdicionar, &QPushButton::clicked, this, [this] { Adicionar(); });
}

void PainelVinculo::Abre(DBFunc* db)
{
    m_db = db;
    Lookup->Abre(m_def.sqlLookup, db, m_def.chaveVinculado, QStringLiteral("Descricao"), QStringLiteral("Descricao"));
    if (m_def.varios) {
        Lookup->setModoFiltro(true);
        Lookup->TabelaFiltro = m_def.tabelaVinculado;
        Lookup->CampoFiltro = m_def.chaveVinculado;
    }
}

void PainelVinculo::DefineEdicao(bool editando)
{
    m_editando = editando;
    AtualizaHabilitado();
}

void PainelVinculo::AtualizaHabilitado()
{
    if (m_def.soNavegando)
        setEnabled(!m_editando && m_dono > 0);
}

void PainelVinculo::Carrega(qint64 dono)
{
    m_dono = dono;
    Lista->clear();
    AtualizaHabilitado();
    if (!m_db || dono <= 0)
        return;
    Ampulheta ampulheta;
    const QString sql = QStringLiteral("SELECT %1.Auto, %2.%3, %2.Descricao FROM %1 INNER JOIN %2 ON %1.%4 = %2.%3 "
                                       "WHERE %1.%5 = ? ORDER BY %2.%3")
                            .arg(m_def.tabela, m_def.tabelaVinculado, m_def.chaveVinculado, m_def.colunaVinculado,
                                 m_def.colunaDono);
    auto rs = m_db->ConsultaRecordset(sql, {dono});
    if (!rs || !rs.Valor())
        return;
    Recordset& r = *rs.Valor();
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        auto* item = new QListWidgetItem(ModuloImpressao::AlinhaTexto(RuntimeVB::TextoDe(r.Value(1)), 20, 0)
                                         + QLatin1Char(' ')
                                         + ModuloImpressao::AlinhaTexto(RuntimeVB::TextoDe(r.Value(2)), 30, 0));
        item->setData(Qt::UserRole, r.Value(0));
        Lista->addItem(item);
    }
}

bool PainelVinculo::Pergunta(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    return ctx.dialogos
        && ctx.dialogos->MsgBox(texto, Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
        == Dialogos::Resposta::Sim;
}

void PainelVinculo::Informa(const QString& texto) const
{
    ContextoSistema& ctx = m_db->Contexto();
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

void PainelVinculo::Adicionar()
{
    // A link needs the owner's saved code.
    if (!m_db || m_dono <= 0) {
        Lookup->setFocus();
        return;
    }
    const QString &t = m_def.tabela, &dono = m_def.colunaDono, &vinc = m_def.colunaVinculado,
                  &tv = m_def.tabelaVinculado, &chave = m_def.chaveVinculado;
    if (m_def.varios ? Lookup->TemRegistro() : !Lookup->Codigo().trimmed().isEmpty()) {
        if (m_def.varios) {
            // The lookup's condition is built by its literal helpers; the owner is bound.
            const QString filtro = Lookup->RetornaFiltro();
            if (!filtro.isEmpty())
                m_db->ExecutaInstrucao(QStringLiteral("insert into %1 (%2,%3) select %4.%5, CAST(? AS integer) from "
                                                      "%4 where %4.%5 not in (select %2 from %1 where %3=?) and ")
                                               .arg(t, vinc, dono, tv, chave)
                                           + filtro,
                                       {m_dono, m_dono});
            Lookup->Clear();
            Carrega(m_dono);
        } else {
            const QString codigo = Lookup->Codigo().trimmed();
            const auto existe = m_db->ConsultaValor(
                QStringLiteral("SELECT Auto FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1").arg(t, vinc, dono),
                {codigo, m_dono});
            if (existe && !existe.Valor().isNull()) {
                Informa(m_def.duplicado);
            } else if (existe
                       && m_db->ExecutaInstrucao(
                           QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t, vinc, dono),
                           {codigo, m_dono})) {
                Lookup->Clear();
                Carrega(m_dono);
            }
        }
    } else if (Pergunta(m_def.todos)) {
        QVariantList valores;
        if (!AntesDeTodos || AntesDeTodos(valores)) {
            QVariantList argumentos{m_dono, m_dono};
            argumentos += valores;
            m_db->ExecutaInstrucao(
                QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4.%5, CAST(? AS integer) FROM %4 WHERE NOT "
                               "EXISTS (SELECT f.Auto FROM %1 AS f WHERE f.%3 = ? AND f.%2 = %4.%5)")
                        .arg(t, vinc, dono, tv, chave)
                    + (m_def.condicaoTodos.isEmpty() ? QString() : QStringLiteral(" AND ") + m_def.condicaoTodos),
                argumentos);
            Carrega(m_dono);
        }
    }
    Lookup->setFocus();
}

void PainelVinculo::RemoveSelecionados()
{
    const QList<QListWidgetItem*> itens = Lista->selectedItems();
    if (itens.isEmpty() || !m_db || !Pergunta(m_def.exclui))
        return;
    try {
        Ampulheta ampulheta;
        for (QListWidgetItem* item : itens) {
            auto r = m_db->ExecutaInstrucao(QStringLiteral("DELETE FROM %1 WHERE Auto = ?").arg(m_def.tabela),
                                            {item->data(Qt::UserRole)}, false);
            if (!r)
                throw r.Erro();
        }
    } catch (...) {
        TrataErro(std::current_exception(), QString());
    }
    Carrega(m_dono);
}

bool PainelVinculo::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == Lista && ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        RemoveSelecionados();
        return true;
    }
    return QGroupBox::eventFilter(obj, ev);
}
