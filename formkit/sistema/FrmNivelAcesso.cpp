#include "formkit/sistema/FrmNivelAcesso.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/ModuloForm.h"
#include "formkit/EntradaTipada.h"
#include "formkit/lookup/CtrlText.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPapelIndice = Qt::UserRole;
constexpr int kPapelId = Qt::UserRole;

bool Verdade(const QVariant& v)
{
    return v.isValid() && !RuntimeVB::IsNull(v) && RuntimeVB::CBool(v);
}

// The menu captions carry their access keys ("Ca&dastros"); the tree shows them without the marks.
QString SemAtalho(QString t)
{
    t.replace(QStringLiteral("&&"), QString(QChar(1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t;
}

QCheckBox* NovaMarca(QWidget* pai, const QString& nome, const QString& legenda)
{
    auto* c = new QCheckBox(legenda, pai);
    c->setObjectName(nome);
    return c;
}

QPushButton* NovoBotao(QWidget* pai, const QString& nome, const QString& legenda)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}
} // namespace

FrmNivelAcesso::FrmNivelAcesso(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmNivelAcesso"));
    setWindowTitle(QStringLiteral("Nível de Acesso"));
    m_db = ctx.DBPrincipal;

    auto* grupos = new QGroupBox(QStringLiteral("Grupos:"), this);
    grupos->setObjectName(QStringLiteral("FraGrupos"));
    Text_0 = new QLineEdit(grupos);
    Text_0->setObjectName(QStringLiteral("Text_0"));
    EntradaTipada::Aplica(ctx, Text_0, QStringLiteral("T"));
    CtrlEmp = new CtrlText(m_ctx, grupos, QStringLiteral("CtrlEmp"));
    CtrlEmp->setObjectName(QStringLiteral("CtrlEmp"));
    CtrlEmp->HabilitaF7 = true;
    CmdAddItem = NovoBotao(grupos, QStringLiteral("CmdAddItem"), QString());
    CmdAddItem->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    CmdAddItem->setToolTip(QStringLiteral("Adicionar grupo"));
    List1 = new QListWidget(grupos);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List1->installEventFilter(this);
    auto* lg = new QGridLayout(grupos);
    lg->addWidget(new QLabel(QStringLiteral("Descrição:"), grupos), 0, 0);
    lg->addWidget(Text_0, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Empresa:"), grupos), 1, 0);
    lg->addWidget(CtrlEmp, 1, 1);
    lg->addWidget(CmdAddItem, 1, 2);
    lg->addWidget(List1, 2, 0, 1, 3);

    auto* estrutura = new QGroupBox(QStringLiteral("Estrutura Nível de Acesso:"), this);
    estrutura->setObjectName(QStringLiteral("FraEstrutura"));
    Tv1 = new QTreeWidget(estrutura);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setHeaderHidden(true);
    (new QVBoxLayout(estrutura))->addWidget(Tv1);

    auto* especiais = new QGroupBox(QStringLiteral("Opções Especiais:"), this);
    especiais->setObjectName(QStringLiteral("FraEspeciais"));
    Tv2 = new QTreeWidget(especiais);
    Tv2->setObjectName(QStringLiteral("Tv2"));
    Tv2->setHeaderHidden(true);
    Tv2->setRootIsDecorated(false);
    (new QVBoxLayout(especiais))->addWidget(Tv2);

    auto* situacao = new QGroupBox(QStringLiteral("Situação:"), this);
    situacao->setObjectName(QStringLiteral("FraSituacao"));
    auto* ls = new QVBoxLayout(situacao);
    const char* legendas[4] = {"Bloquear Inclusão", "Bloquear Exclusão", "Bloquear Alteração", "Somente Empresa"};
    for (int i = 0; i < 4; ++i) {
        Chk[i] = NovaMarca(situacao, QStringLiteral("Chk_%1").arg(i), QString::fromUtf8(legendas[i]));
        ls->addWidget(Chk[i]);
        connect(Chk[i], &QCheckBox::clicked, this, [this] { Chk_Click(); });
    }
    CmdMarcarEmp = NovoBotao(situacao, QStringLiteral("CmdMarcarEmp"), QStringLiteral("Somente Empresa (Marcar)"));
    ls->addWidget(CmdMarcarEmp);

    auto* comandos = new QGroupBox(QStringLiteral("Comandos:"), this);
    comandos->setObjectName(QStringLiteral("FraComandos"));
    CmdConfirmar = NovoBotao(comandos, QStringLiteral("CmdConfirmar"), QStringLiteral("Confirmar"));
    CmdSair = NovoBotao(comandos, QStringLiteral("CmdSair"), QStringLiteral("Sair"));
    CmdTab = NovoBotao(comandos, QStringLiteral("CmdTab"), QString());
    CmdTab->setFixedSize(0, 0); // only its click matters (Enter moving on)
    auto* lc = new QVBoxLayout(comandos);
    lc->addWidget(CmdConfirmar);
    lc->addWidget(CmdSair);
    lc->addWidget(CmdTab);

    auto* direita = new QVBoxLayout;
    direita->addWidget(especiais, 1);
    direita->addWidget(situacao);
    direita->addWidget(comandos);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grupos, 3);
    layout->addWidget(estrutura, 3);
    layout->addLayout(direita, 2);
    resize(1040, 560);

    connect(List1, &QListWidget::itemChanged, this, &FrmNivelAcesso::List1_ItemCheck);
    connect(Tv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { Tv1_NodeCheck(i); });
    connect(Tv1, &QTreeWidget::itemClicked, this, [this] { MostraOpcoes(); });
    connect(Tv1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_carregando)
            MostraOpcoes();
    });
    connect(Tv2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { Tv2_NodeCheck(i); });
    connect(CmdAddItem, &QPushButton::clicked, this, &FrmNivelAcesso::CmdAddItem_Click);
    connect(CmdMarcarEmp, &QPushButton::clicked, this, &FrmNivelAcesso::CmdMarcarEmp_Click);
    connect(CmdConfirmar, &QPushButton::clicked, this, &FrmNivelAcesso::CmdConfirmar_Click);
    connect(CmdSair, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    CtrlEmp->DefineColunas({{QStringLiteral("Codigo"), QStringLiteral("Código")},
                            {QStringLiteral("empfan"), QStringLiteral("Empresa")}});

    if (!m_db)
        return;
    try {
        LimpaTemp();
        CarregaMenus();
        CarregaGrupos(QString());
        CtrlEmp->Abre(QStringLiteral("Select Codigo,EmpFan From CadEmp Order By EmpFan"), m_db,
                      QStringLiteral("Codigo"), QStringLiteral("EmpFan"), QStringLiteral("EmpFan"));
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmNivelAcesso.Form_Load"), m_db);
    }
}

FrmNivelAcesso::~FrmNivelAcesso()
{
    if (!m_db)
        return;
    try {
        LimpaTemp();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.Form_Unload"), m_db);
    }
}

void FrmNivelAcesso::keyPressEvent(QKeyEvent* e)
{
    // Enter in a box moves to the next field, as the hidden default button did.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        CmdTab->click();
        return;
    }
    if (e->key() == Qt::Key_F1 && (e->modifiers() & Qt::ControlModifier)) {
        ModuloAjuda::AbreAjuda(m_ctx, objectName());
        return;
    }
    QWidget::keyPressEvent(e);
}

bool FrmNivelAcesso::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == List1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        List1_Delete();
        return true;
    }
    return QWidget::eventFilter(objeto, e);
}

// ------------------------------------------------------------------ staging rows

void FrmNivelAcesso::LimpaTemp()
{
    m_db->ExecutaInstrucao(QStringLiteral("delete from cadtemp where par1 = ? and par2 = ? and par3 = ?"),
                           {m_ctx.NomeUsuario, QString::fromLatin1(kPar2), QString::fromLatin1(kPar3)});
}

void FrmNivelAcesso::GravaTemp(const QString& Objeto, const FlagsNivel& f)
{
    m_menus.Prepara(Objeto, f);
    const QVariantList flags = {f.inserir ? 1 : 0, f.alterar ? 1 : 0, f.apagar ? 1 : 0, f.somenteEmp ? 1 : 0};
    const QVariantList chave = {m_ctx.NomeUsuario, QString::fromLatin1(kPar2), QString::fromLatin1(kPar3), Objeto};
    const ResultadoBanco<int> r = m_db->ExecutaInstrucao(
        QStringLiteral("update cadtemp set num01 = ?, num02 = ?, num03 = ?, num04 = ? "
                       "where par1 = ? and par2 = ? and par3 = ? and texto01 = ?"),
        flags + chave);
    if (r && r.Valor() > 0)
        return;
    m_db->ExecutaInstrucao(QStringLiteral("insert into cadtemp (par1, par2, par3, par4, texto01, num01, num02, "
                                          "num03, num04) values (?, ?, ?, '', ?, ?, ?, ?, ?)"),
                           chave + flags);
}

// ------------------------------------------------------------------ loading

void FrmNivelAcesso::CarregaMenus()
{
    for (int tipo : {1, 2}) {
        QTreeWidget* arvore = tipo == 1 ? Tv1 : Tv2;
        ArvoreNivelAcesso& logica = tipo == 1 ? m_menus : m_especiais;
        m_carregando = true;
        arvore->setUpdatesEnabled(false);
        arvore->clear();
        QVector<ArvoreNivelAcesso::No> nos;
        const ResultadoBanco<RecordsetPtr> r = m_db->ConsultaRecordset(
            QStringLiteral(
                "Select id_menu, Objeto, Pai, Descricao, Sit From CadMenus where tipo = ? and aplicativo = ? "
                "Order By Pai, id_menu"),
            {tipo, 1});
        if (r) {
            for (const auto& l : r.Valor()->Linhas()) {
                ArvoreNivelAcesso::No n;
                n.id = l.at(0).toInt();
                n.objeto = RuntimeVB::TextoDe(l.at(1));
                n.pai = RuntimeVB::IsNull(l.at(2)) ? 0 : l.at(2).toInt();
                n.descricao = RuntimeVB::TextoDe(l.at(3));
                n.sit = RuntimeVB::IsNull(l.at(4)) ? 0 : l.at(4).toInt();
                nos << n;
            }
        }
        logica.Carrega(nos);
        // Items are made for every node first, then hung under their parents.
        QVector<QTreeWidgetItem*> itens(logica.Quantidade());
        for (int i = 0; i < logica.Quantidade(); ++i) {
            const auto& n = logica.NoEm(i);
            auto* item = new QTreeWidgetItem(QStringList{SemAtalho(n.descricao)});
            item->setData(0, kPapelIndice, i);
            item->setData(0, Qt::UserRole + 1, QStringLiteral("K%1").arg(n.id));
            item->setToolTip(0, n.objeto);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            itens[i] = item;
        }
        for (int i = 0; i < logica.Quantidade(); ++i) {
            const int p = logica.NoEm(i).indicePai;
            if (p < 0)
                arvore->addTopLevelItem(itens[i]);
            else
                itens[p]->addChild(itens[i]);
        }
        arvore->setUpdatesEnabled(true);
        m_carregando = false;
    }
}

void FrmNivelAcesso::CarregaGrupos(const QString& Descricao)
{
    m_carregando = true;
    List1->clear();
    const ResultadoBanco<RecordsetPtr> r = m_db->ConsultaRecordset(
        QStringLiteral("Select cadgrunivel.id, cadgrunivel.descricao,cademp.empfan from cadgrunivel inner join cademp "
                       "on cadgrunivel.idempresa=cademp.codigo where cadgrunivel.aplicativo = 1 order by descricao"));
    if (r) {
        for (const auto& l : r.Valor()->Linhas()) {
            const QString descricao = RuntimeVB::TextoDe(l.at(1));
            auto* item = new QListWidgetItem(
                descricao.left(19).leftJustified(20, QLatin1Char(' ')) + RuntimeVB::TextoDe(l.at(2)), List1);
            item->setData(kPapelId, l.at(0).toLongLong());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Descricao.isEmpty() || descricao.compare(Descricao, Qt::CaseInsensitive) != 0
                                    ? Qt::Unchecked
                                    : Qt::Checked);
        }
    }
    m_carregando = false;
    const QString marcado = GrupoMarcado();
    if (!marcado.isEmpty())
        CarregaNivel(marcado);
}

QString FrmNivelAcesso::GrupoMarcado() const
{
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            return QString::number(List1->item(i)->data(kPapelId).toLongLong());
    return QString();
}

void FrmNivelAcesso::CarregaNivel(const QString& Grupo)
{
    Ampulheta ampulheta;
    try {
        LimpaTemp();
        // One read of the group's rights in place of one per node.
        QHash<QString, FlagsNivel> direitos;
        if (Grupo != QLatin1String("-1")) {
            const RecordsetPtr rs = m_db->ConsultaRecordset(
                                            QStringLiteral("select objeto, inserir, alterar, apagar, somenteemp from "
                                                           "cadnivel where grupo = ? and aplicativo = 1"),
                                            {Grupo.toDouble()})
                                        .ValorOuLanca();
            for (const auto& l : rs->Linhas())
                direitos.insert(RuntimeVB::TextoDe(l.at(0)).toLower(),
                                FlagsNivel{Verdade(l.at(1)), Verdade(l.at(2)), Verdade(l.at(3)), Verdade(l.at(4))});
        }
        QVector<bool> marcados(m_menus.Quantidade());
        for (int i = 0; i < m_menus.Quantidade(); ++i)
            marcados[i] = direitos.contains(m_menus.NoEm(i).objeto.toLower());
        m_menus.DefineMarcados(marcados);
        {
            GuardaTransacao transacao(*m_db);
            for (int i = 0; i < m_menus.Quantidade(); ++i)
                if (marcados[i])
                    GravaTemp(m_menus.NoEm(i).objeto, direitos.value(m_menus.NoEm(i).objeto.toLower()));
            transacao.Confirma();
        }
        QVector<bool> especiais(m_especiais.Quantidade());
        for (int i = 0; i < m_especiais.Quantidade(); ++i)
            especiais[i] = direitos.contains(m_especiais.NoEm(i).objeto.toLower());
        m_especiais.DefineMarcados(especiais);
        EspelhaArvore(Tv1, m_menus);
        EspelhaArvore(Tv2, m_especiais);
        m_carregando = true;
        if (Tv1->topLevelItemCount() > 0)
            Tv1->setCurrentItem(Tv1->topLevelItem(0));
        if (Tv2->topLevelItemCount() > 0)
            Tv2->setCurrentItem(Tv2->topLevelItem(0));
        m_carregando = false;
        MostraOpcoes();
    } catch (...) {
        m_carregando = false;
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.CarregaNivel"), m_db);
    }
}

void FrmNivelAcesso::EspelhaArvore(QTreeWidget* arvore, const ArvoreNivelAcesso& logica)
{
    const bool antes = m_carregando;
    m_carregando = true;
    QTreeWidgetItemIterator it(arvore);
    for (; *it; ++it) {
        const int i = (*it)->data(0, kPapelIndice).toInt();
        const Qt::CheckState s = logica.NoEm(i).marcado ? Qt::Checked : Qt::Unchecked;
        if ((*it)->checkState(0) != s)
            (*it)->setCheckState(0, s);
    }
    m_carregando = antes;
}

void FrmNivelAcesso::MostraOpcoes()
{
    m_carregando = true;
    QTreeWidgetItem* item = Tv1->currentItem();
    const ArvoreNivelAcesso::Opcoes o = m_menus.OpcoesDe(item ? item->data(0, kPapelIndice).toInt() : -1);
    for (int i = 0; i < 3; ++i)
        Chk[i]->setEnabled(o.blocosHabilitados);
    Chk[0]->setChecked(o.valores.inserir);
    Chk[1]->setChecked(o.valores.apagar);
    Chk[2]->setChecked(o.valores.alterar);
    Chk[3]->setChecked(o.valores.somenteEmp);
    Chk[3]->setEnabled(true);
    m_carregando = false;
}

// ------------------------------------------------------------------ user's actions

void FrmNivelAcesso::List1_ItemCheck(QListWidgetItem* item)
{
    if (m_carregando)
        return;
    m_carregando = true;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i) != item)
            List1->item(i)->setCheckState(Qt::Unchecked);
    m_carregando = false;
    List1->setCurrentItem(item);
    CarregaNivel(item->checkState() == Qt::Checked ? QString::number(item->data(kPapelId).toLongLong())
                                                   : QStringLiteral("-1"));
}

void FrmNivelAcesso::Tv1_NodeCheck(QTreeWidgetItem* item)
{
    if (m_carregando)
        return;
    try {
        const int i = item->data(0, kPapelIndice).toInt();
        m_menus.MarcaPeloUsuario(i, item->checkState(0) == Qt::Checked);
        EspelhaArvore(Tv1, m_menus);
        GravaTemp(m_menus.NoEm(i).objeto, FlagsNivel{});
        m_carregando = true;
        Tv1->setCurrentItem(item);
        m_carregando = false;
        MostraOpcoes();
    } catch (...) {
        m_carregando = false;
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.Tv1_NodeCheck"), m_db);
    }
}

void FrmNivelAcesso::Tv2_NodeCheck(QTreeWidgetItem* item)
{
    if (m_carregando)
        return;
    m_especiais.PropagaMarcacao(item->data(0, kPapelIndice).toInt(), item->checkState(0) == Qt::Checked);
    EspelhaArvore(Tv2, m_especiais);
    Tv2->setCurrentItem(item);
}

void FrmNivelAcesso::Chk_Click()
{
    if (m_carregando)
        return;
    QTreeWidgetItem* item = Tv1->currentItem();
    const int i = item ? item->data(0, kPapelIndice).toInt() : -1;
    if (!m_menus.AceitaFlags(i))
        return;
    try {
        GravaTemp(m_menus.NoEm(i).objeto,
                  FlagsNivel{Chk[0]->isChecked(), Chk[2]->isChecked(), Chk[1]->isChecked(), Chk[3]->isChecked()});
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.Chk_Click"), m_db);
    }
}

void FrmNivelAcesso::CmdMarcarEmp_Click()
{
    if (!m_ctx.dialogos->Pergunta(
            QStringLiteral("Deseja realmente marcar todo esse grupo com a opção somente empresa?"),
            m_ctx.TituloPrograma))
        return;
    try {
        Ampulheta ampulheta;
        const QStringList objetos = m_menus.MarcaSomenteEmpresa();
        GuardaTransacao transacao(*m_db);
        for (const QString& o : objetos)
            m_db->ExecutaInstrucao(
                QStringLiteral("update cadtemp set num04 = 1 where par1 = ? and par2 = ? and par3 = ? and texto01 = ?"),
                {m_ctx.NomeUsuario, QString::fromLatin1(kPar2), QString::fromLatin1(kPar3), o});
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.CmdMarcarEmp_Click"), m_db);
        return;
    }
    m_ctx.dialogos->Mensagem(QStringLiteral("Processo concluído!"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmNivelAcesso::CmdAddItem_Click()
{
    auto informa = [this](const QString& texto, QWidget* foco) {
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        foco->setFocus();
    };
    const QString descricao = Text_0->text().trimmed();
    if (descricao.isEmpty())
        return informa(QStringLiteral("Campo descrição não pode ser nulo!"), Text_0);
    if (CtrlEmp->Codigo().trimmed().isEmpty()) {
        // a new installation has no company to choose yet: say where it is registered
        if (!m_db->RecordExists(QStringLiteral("CadEmp")))
            return informa(QStringLiteral("Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."),
                           CtrlEmp);
        return informa(QStringLiteral("Campo empresa não pode ser nulo!"), CtrlEmp);
    }
    try {
        const ResultadoBanco<QVariant> existe = m_db->ConsultaValor(
            QStringLiteral("select count(*) from cadgrunivel where descricao = ? and aplicativo = 1"), {descricao});
        if (!existe)
            return;
        if (existe.Valor().toLongLong() > 0)
            return informa(QStringLiteral("Já existe um grupo com essa descrição!"), Text_0);
        m_db->RemoveAll();
        m_db->Add(QStringLiteral("Descricao"), descricao);
        m_db->Add(QStringLiteral("IdEmpresa"), CtrlEmp->Codigo().trimmed().toDouble());
        m_db->Add(QStringLiteral("Aplicativo"), 1);
        m_db->Insert(QStringLiteral("CadGruNivel"));
        CarregaGrupos(descricao);
        Text_0->clear();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.CmdAddItem_Click"), m_db);
    }
}

void FrmNivelAcesso::List1_Delete()
{
    QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    const qint64 id = item->data(kPapelId).toLongLong();
    try {
        const ResultadoBanco<QVariant> usuarios = m_db->ConsultaValor(
            QStringLiteral("select count(*) from cadusu where id_grutez = ?"), {double(id)});
        if (!usuarios)
            return;
        if (usuarios.Valor().toLongLong() > 0) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("Não é possivel excluir este nivel porque existem usuários ligados a ele."),
                Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente excluir esse grupo?"), m_ctx.TituloPrograma))
            return;
        {
            GuardaTransacao transacao(*m_db);
            m_db->ExecutaInstrucao(QStringLiteral("delete from cadnivel where grupo = ? and aplicativo = 1"),
                                   {double(id)});
            m_db->ExecutaInstrucao(QStringLiteral("delete from cadgrunivel where id = ?"), {id});
            transacao.Confirma();
        }
        CarregaGrupos(QString());
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.List1_KeyDown"), m_db);
    }
}

void FrmNivelAcesso::CmdConfirmar_Click()
{
    const QString grupo = GrupoMarcado();
    if (grupo.isEmpty()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Selecione um grupo antes!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        return;
    }
    try {
        Ampulheta ampulheta;
        // One unit: a failure half-way leaves the group's rights as they were.
        GuardaTransacao transacao(*m_db);
        const double g = grupo.toDouble();
        m_db->ExecutaInstrucao(QStringLiteral("delete from cadnivel where grupo = ?"), {g});
        const QString insere = QStringLiteral(
            "insert into cadnivel (grupo, objeto, aplicativo, inserir, alterar, apagar, somenteemp) "
            "values (?, ?, 1, ?, ?, ?, ?)");
        for (const auto& [objeto, f] : m_menus.Direitos())
            m_db->ExecutaInstrucao(
                insere, {g, objeto, f.inserir ? 1 : 0, f.alterar ? 1 : 0, f.apagar ? 1 : 0, f.somenteEmp ? 1 : 0});
        for (const auto& [objeto, f] : m_especiais.Direitos())
            m_db->ExecutaInstrucao(QStringLiteral("insert into cadnivel (grupo, objeto, aplicativo) values (?, ?, 1)"),
                                   {g, objeto});
        if (!transacao.Confirma())
            return;
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmNivelAcesso.CmdConfirmar_Click"), m_db);
        return;
    }
    m_ctx.dialogos->Mensagem(QStringLiteral("Processo concluído!"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}
