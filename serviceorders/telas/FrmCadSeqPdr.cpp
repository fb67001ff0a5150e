#include "serviceorders/telas/FrmCadSeqPdr.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/ModuloForm.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/telas/FrmPos.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// A whole number typed or shown in a box, nothing else.
bool InteiroRoteiro(const QString& texto, qint32& valor)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<qint32>::max())
        return false;
    valor = static_cast<qint32>(v);
    return true;
}

QTableWidget* NovaGradeRoteiro(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 6);
    return g;
}

void PreencheGrade(QTableWidget* g, const QVector<QVector<QVariant>>& linhas)
{
    g->setRowCount(0);
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < linhas[i].size() && c < g->columnCount(); ++c)
            g->setItem(i, c, new QTableWidgetItem(RuntimeVB::TextoDe(linhas[i][c])));
}

} // namespace

cadastro::Definicao FrmCadSeqPdr::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadSeqPdr");
    d.titulo = QStringLiteral("Cadastro de Sequencia Padrão - Roteiro");
    // clang-format off
    d.controles = {
        // control          column          label                          input kind    length  notes
        {"Text(0)",          "id_cadseqpdr", "Código:",                     "N",          10,     CaixaCodigo | Desabilitado},
        {"Text(1)",          "Descricao",    "Descrição:",                  "T",          0,      Largo},
        {"CtrlEmp",          "Empresa",      "Empresa:",                    Tipo::Lookup, 40,     CodigoOculto | MudancaEdita},
        {"ChkUsarPosicao",   "UsarPosicao",  "Usar posição matriz",         Tipo::Marca,  0},
        {"Text(2)",          "",             "Posição matriz:",             "N",          10,     Desabilitado},
        {"CmdVincular",      "",             "Vincular posição ao roteiro", Tipo::Botao,  0,      MesmaLinha},
        {"CmdRemover",       "",             "Remover vinculo",             Tipo::Botao,  0,      MesmaLinha},
        // The tab "Sequencia": the steps, written at once.
        {"CtrlPosto",        "",             "Posto:",                      Tipo::Lookup, 40,     CodigoOculto, "TabSeq", "FraSeq"},
        {"CmdAddSeq",        "",             "+",                           Tipo::Botao,  0,      MesmaLinha,   "TabSeq", "FraSeq"},
        // The tab "Posição": the position codes.
        {"Text(3)",          "",             "Posição:",                    "T",          50,     Nenhuma,      "TabPos"},
        {"CmdAddPos",        "",             "+",                           Tipo::Botao,  0,      MesmaLinha,   "TabPos"},
    };
    d.interfaces = {
        "mnPosto",
        {
            {"CtrlEmp", "Select Codigo,empfan from CadEmp order by empfan", "Codigo", "empfan", "empfan",
             {{"Codigo", "Codigo"}, {"empfan", "Empresa"}}},
            {"CtrlPosto", "Select codigo,descricao from cadposto where inativo=0 order by descricao", "codigo",
             "descricao", "descricao", {{"codigo", "Código"}, {"descricao", "Descrição"}}},
            {"CtrlListar", "Select id_cadseqpdr,descricao from cadseqpdr order by descricao", "id_cadseqpdr",
             "descricao", "descricao", {{"id_cadseqpdr", "Código"}, {"descricao", "Descrição"}}},
        },
        {0, "Cadseqpdr", "id_cadseqpdr", 0, "", "descricao", "id_cadseqpdr"},
    };
    d.abas = {{"TabSeq", "Sequencia"}, {"TabPos", "Posição"}};
    d.molduras = {{"FraSeq", "", "TabSeq"}};
    // clang-format on
    return d;
}

FrmCadSeqPdr::FrmCadSeqPdr(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // The company the user's group is bound to keeps the lists to its own routings and workstations.
    m_empresaForm = ClsAcesso(&ctx).getEmpresa();
    if (m_empresaForm != 0) {
        const QString e = QString::number(m_empresaForm);
        DefineSqlLookup(QStringLiteral("CtrlEmp"),
                        QStringLiteral("Select Codigo,empfan from CadEmp where codigo=") + e
                            + QStringLiteral(" order by empfan"));
        DefineSqlLookup(QStringLiteral("CtrlPosto"),
                        QStringLiteral("Select codigo,descricao from cadposto where inativo=0 and empresa=") + e
                            + QStringLiteral(" order by descricao"));
        DefineSqlLookup(QStringLiteral("CtrlListar"),
                        QStringLiteral("Select id_cadseqpdr,descricao from cadseqpdr where empresa=") + e
                            + QStringLiteral(" order by descricao"));
    }
    Check(QStringLiteral("ChkUsarPosicao"))
        ->setToolTip(QStringLiteral("Roteiro ira aplicar dados das sequencias da posição definida."));
    MontaAbas();
    Carrega();
}

void FrmCadSeqPdr::MontaAbas()
{
    m_lblPosicao = new QLabel(this);
    m_lblPosicao->setObjectName(QStringLiteral("LblPosicao"));
    m_lblPosicao->setMinimumHeight(m_lblPosicao->fontMetrics().height() * 2 + 4);
    const int linha = Grade()->indexOf(Controle(QStringLiteral("CmdRemover")));
    int r = 0, c = 0, rs = 0, cs = 0;
    Grade()->getItemPosition(linha, &r, &c, &rs, &cs);
    Grade()->addWidget(m_lblPosicao, r + 1, 1, 1, std::max(1, Grade()->columnCount() - 1));

    m_gridSeq = NovaGradeRoteiro(this, "GridSeq", {QStringLiteral("Ordem"), QStringLiteral("Posto")});
    m_gridSeq->setColumnWidth(0, PixelsDeTwips(700));
    m_gridSeq->setColumnWidth(1, PixelsDeTwips(3500));
    Espaco(QStringLiteral("FraSeq"), cadastro::Lugar::Ocupa)->addWidget(m_gridSeq);

    m_gridPos = NovaGradeRoteiro(this, "GridPos", {QStringLiteral("Auto"), QStringLiteral("Posição")});
    m_gridPos->setColumnHidden(0, true);
    m_gridPos->horizontalHeader()->setStretchLastSection(true);
    Pagina(QStringLiteral("TabPos"))->layout()->addWidget(m_gridPos);
    for (QTableWidget* g : {m_gridSeq, m_gridPos})
        g->installEventFilter(this);

    const auto liga = [this](const char* nome, void (FrmCadSeqPdr::*acao)()) {
        QPushButton* b = Botao(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
    };
    liga("CmdVincular", &FrmCadSeqPdr::VinculaPosicao);
    liga("CmdRemover", &FrmCadSeqPdr::RemoveVinculo);
    liga("CmdAddSeq", &FrmCadSeqPdr::AdicionaPasso);
    liga("CmdAddPos", &FrmCadSeqPdr::AdicionaPosicao);
    for (const char* nome : {"CmdAddSeq", "CmdAddPos"}) {
        QPushButton* b = Botao(QString::fromLatin1(nome));
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 24);
    }
    connect(Text(2), &QLineEdit::textChanged, this, [this] {
        MostraPosicaoMatriz();
        if (Carregado() && !Text(2)->property("mudandoPeloMotor").toBool())
            Cadastro().Check_Click();
    });
}

bool FrmCadSeqPdr::CodigoRoteiro(qint32& codigo) const
{
    return InteiroRoteiro(Text(0)->text(), codigo) && codigo > 0;
}

// ---------------------------------------------------------------- engine events

void FrmCadSeqPdr::AbrePostos(qint32 empresa)
{
    QString sql = QStringLiteral("Select codigo,descricao from cadposto where inativo=0");
    if (empresa != 0)
        sql += QStringLiteral(" and empresa=") + QString::number(empresa);
    sql += QStringLiteral(" order by descricao");
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    posto->Abre(sql, &Banco(), QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("descricao"));
}

void FrmCadSeqPdr::Cadastro_BuscaCampos()
{
    const DBFuncCol* autoPos = Cadastro().Campo(QStringLiteral("AutoPos"));
    m_autoPosAnterior = autoPos ? autoPos->Valor() : QVariant();
    Text(2)->setProperty("mudandoPeloMotor", true);
    Text(2)->setText(RuntimeVB::IsNull(m_autoPosAnterior) || !m_autoPosAnterior.isValid()
                         ? QString()
                         : QString::number(m_autoPosAnterior.toLongLong()));
    Text(2)->setProperty("mudandoPeloMotor", false);
    const DBFuncCol* empresa = Cadastro().Campo(QStringLiteral("Empresa"));
    const QVariant e = empresa ? empresa->Valor() : QVariant();
    AbrePostos(RuntimeVB::IsNull(e) || !e.isValid() ? 0 : e.toInt());
    AtualizaGrades();
}

void FrmCadSeqPdr::Cadastro_Limpar()
{
    Text(2)->setProperty("mudandoPeloMotor", true);
    Text(2)->clear();
    Text(2)->setProperty("mudandoPeloMotor", false);
    m_autoPosAnterior = QVariant();
}

void FrmCadSeqPdr::Cadastro_Edit(bool& Enabled)
{
    Moldura(QStringLiteral("FraSeq"))->setEnabled(Enabled);
}

void FrmCadSeqPdr::Cadastro_GravaCampos()
{
    qint32 pos = 0;
    if (DBFuncCol* campo = Cadastro().Campo(QStringLiteral("AutoPos")))
        campo->setValor(InteiroRoteiro(Text(2)->text(), pos) && pos > 0 ? QVariant(pos) : QVariant());
}

void FrmCadSeqPdr::Cadastro_SalvaEdit(qint32& CodAlt)
{
    qint32 pos = 0;
    const QVariant novo = InteiroRoteiro(Text(2)->text(), pos) && pos > 0 ? QVariant(pos) : QVariant();
    GravaLogAlteracaoCampo(Contexto(), m_autoPosAnterior, novo, CodAlt, QStringLiteral("AutoPos"));
}

void FrmCadSeqPdr::Cadastro_ValidaGravar(bool& Cancel)
{
    const auto recusa = [&](const QString& texto, QWidget* foco) {
        Informa(texto);
        Cancel = true;
        foco->setFocus();
    };
    const QString descricao = Text(1)->text().trimmed();
    if (Cadastro().Modo() == ClsCadastro::Novo) {
        const QVariant existe = Banco()
                                    .ConsultaValor(QStringLiteral("SELECT id_cadseqpdr FROM cadseqpdr"
                                                                  " WHERE descricao = ? LIMIT 1"),
                                                   {Text(1)->text()})
                                    .Valor();
        if (existe.isValid() && !existe.isNull())
            return recusa(QStringLiteral("Já existe uma sequencia com o mesmo nome no sistema!"), Text(1));
    }
    if (descricao.isEmpty())
        return recusa(QStringLiteral("É necessário informar uma descrição para sequencia!"), Text(1));
    if (CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo().trimmed().isEmpty())
        return recusa(QStringLiteral("É necessário informar uma empresa para sequencia!"),
                      CtrlLookup(QStringLiteral("CtrlEmp")));
}

void FrmCadSeqPdr::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = true;
    if (Cadastro().ExisteRelacionamento())
        return;
    if (!Pergunta(QStringLiteral("Deseja realmente excluir esta sequencia?")))
        return;
    Cancel = false;
}

// ---------------------------------------------------------------- matrix position

void FrmCadSeqPdr::MostraPosicaoMatriz()
{
    qint32 pos = 0;
    QString texto;
    if (InteiroRoteiro(Text(2)->text(), pos) && pos > 0) {
        const auto r = Banco().ConsultaLinhas(
            QStringLiteral("SELECT nrserv, bruta, revisao, descricao FROM cadpos WHERE auto = ?"), {pos});
        if (!r.isEmpty()) {
            const QString revisao = RuntimeVB::TextoDe(r[0][2]).trimmed();
            texto = QStringLiteral("O.S.: ") + RuntimeVB::TextoDe(r[0][0]) + QStringLiteral(" - Desenho: ")
                + RuntimeVB::TextoDe(r[0][1])
                + (revisao.isEmpty() ? QString() : QStringLiteral("[") + revisao + QStringLiteral("]"))
                + QStringLiteral("\nDescrição: ") + RuntimeVB::TextoDe(r[0][3]);
        }
    }
    m_lblPosicao->setText(texto);
}

void FrmCadSeqPdr::VinculaPosicao()
{
    for (QWidget* w : FormsCarregados())
        if (auto* pos = qobject_cast<FrmPos*>(w)) {
            const qint32 autoPos = pos->BuscaAutoPos();
            if (autoPos > 0)
                Text(2)->setText(QString::number(autoPos));
            return;
        }
}

void FrmCadSeqPdr::RemoveVinculo()
{
    qint32 pos = 0;
    if (InteiroRoteiro(Text(2)->text(), pos))
        Text(2)->clear();
}

// ---------------------------------------------------------------- steps and position codes

void FrmCadSeqPdr::AtualizaGrades()
{
    qint32 codigo = 0;
    if (!CodigoRoteiro(codigo))
        codigo = 0;
    DBFunc& db = Banco();
    PreencheGrade(m_gridSeq,
                  db.ConsultaLinhas(QStringLiteral("SELECT i.ordem, p.descricao FROM cadseqpdritem i"
                                                   " LEFT JOIN cadposto p ON p.codigo = i.posto"
                                                   " WHERE i.id_cadseqpdr = ? ORDER BY i.ordem"),
                                    {codigo}));
    PreencheGrade(m_gridPos,
                  db.ConsultaLinhas(QStringLiteral("SELECT auto, posicao FROM cadseqpdrpos"
                                                   " WHERE id_cadseqpdr = ? ORDER BY posicao"),
                                    {codigo}));
}

void FrmCadSeqPdr::AdicionaPasso()
{
    qint32 codigo = 0;
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    const QString p = posto->Codigo().trimmed();
    if (!CodigoRoteiro(codigo) || p.isEmpty())
        return;
    try {
        Banco()
            .ExecutaInstrucao(QStringLiteral("INSERT INTO cadseqpdritem (id_cadseqpdr, posto, ordem)"
                                             " SELECT ?, ?, coalesce(max(ordem), 0) + 1 FROM cadseqpdritem"
                                             " WHERE id_cadseqpdr = ?"),
                              {codigo, p, codigo}, false)
            .ValorOuLanca();
    } catch (...) {
        TrataErro(Contexto(), QString(), &Banco());
    }
    posto->Clear();
    posto->setFocus();
    AtualizaGrades();
}

void FrmCadSeqPdr::AdicionaPosicao()
{
    qint32 codigo = 0;
    const QString posicao = Text(3)->text().trimmed();
    if (posicao.isEmpty() || !CodigoRoteiro(codigo))
        return;
    try {
        DBFunc& db = Banco();
        const QVariant outro = db.ConsultaValor(
                                     QStringLiteral("SELECT id_cadseqpdr FROM cadseqpdrpos WHERE posicao = ? LIMIT 1"),
                                     {posicao}, false)
                                   .ValorOuLanca();
        if (outro.isValid() && !outro.isNull()) {
            Informa(QStringLiteral("Posição já cadastrada no roteiro código: ") + RuntimeVB::TextoDe(outro));
            return;
        }
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadseqpdrpos (id_cadseqpdr, posicao) VALUES (?, ?)"),
                            {codigo, posicao}, false)
            .ValorOuLanca();
    } catch (...) {
        TrataErro(Contexto(), QString(), &Banco());
    }
    Text(3)->clear();
    Text(3)->setFocus();
    AtualizaGrades();
}

void FrmCadSeqPdr::ExcluiLinha(QTableWidget* grade)
{
    const int linha = grade->currentRow();
    qint32 codigo = 0;
    if (linha < 0 || !grade->item(linha, 0) || !CodigoRoteiro(codigo))
        return;
    qint32 chave = 0;
    if (!InteiroRoteiro(grade->item(linha, 0)->text(), chave))
        return;
    if (!Pergunta(QStringLiteral("Deseja excluir este item?")))
        return;
    try {
        if (grade == m_gridSeq)
            Banco()
                .ExecutaInstrucao(QStringLiteral("DELETE FROM cadseqpdritem WHERE id_cadseqpdr = ? AND ordem = ?"),
                                  {codigo, chave}, false)
                .ValorOuLanca();
        else
            Banco()
                .ExecutaInstrucao(QStringLiteral("DELETE FROM cadseqpdrpos WHERE id_cadseqpdr = ? AND auto = ?"),
                                  {codigo, chave}, false)
                .ValorOuLanca();
    } catch (...) {
        TrataErro(Contexto(), QString(), &Banco());
    }
    AtualizaGrades();
}

bool FrmCadSeqPdr::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete
        && (objeto == m_gridSeq || objeto == m_gridPos)) {
        ExcluiLinha(static_cast<QTableWidget*>(objeto));
        return true;
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
