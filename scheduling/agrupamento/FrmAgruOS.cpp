#include "scheduling/agrupamento/FrmAgruOS.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/TextoDigitado.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <vector>

namespace {

using ModuloImpressao::AlinhaTexto;

const char* const kPerguntaQuantidade = "Informe a Quantidade do Aproveitamento.";

qint32 Numero(const QLineEdit* caixa, bool* ok)
{
    return caixa->text().trimmed().toInt(ok);
}

QString Quantidade(qint32 q)
{
    return AlinhaTexto(QString::number(q), 9, 1);
}

// The heads over the group list's fixed-width columns: each head in the characters its column
// spans (and the blanks before it), aligned as the column is; a long head wraps, and the heads'
// font is made smaller until its longest word fits its span, so the Part's full heads are shown.
class CabecaColunas : public QWidget {
public:
    struct Coluna {
        const char* texto;
        int inicio, fim; // characters of the line, [inicio, fim)
        Qt::Alignment alinhamento;
    };
    CabecaColunas(QListWidget* lista, std::initializer_list<Coluna> colunas, QWidget* pai)
        : QWidget(pai), m_lista(lista)
    {
        setObjectName(QStringLiteral("CabecaList3"));
        for (const Coluna& c : colunas) {
            auto* l = new QLabel(QString::fromUtf8(c.texto), this);
            l->setObjectName(QStringLiteral("CabecaList3_%1").arg(m_colunas.size()));
            l->setWordWrap(true);
            l->setAlignment(c.alinhamento | Qt::AlignBottom);
            m_colunas.push_back({l, c});
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        AjustaFonte();
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override
    {
        int altura = 0;
        for (const auto& [l, c] : m_colunas)
            altura = std::max(altura, l->heightForWidth(Largura(c)));
        return {Origem() + Caractere() * 40, altura};
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        for (const auto& [l, c] : m_colunas)
            l->setGeometry(Origem() + c.inicio * Caractere(), 0, Largura(c), height());
    }

private:
    int Caractere() const { return QFontMetrics(m_lista->font()).horizontalAdvance(QLatin1Char('0')); }
    int Largura(const Coluna& c) const { return (c.fim - c.inicio) * Caractere(); }
    // where the list draws its first character: its frame and the item's margin
    int Origem() const
    {
        return m_lista->frameWidth() + m_lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_lista)
            + 1;
    }
    void AjustaFonte()
    {
        QFont fonte = font();
        auto cabe = [&] {
            const QFontMetrics fm(fonte);
            for (const auto& [l, c] : m_colunas)
                for (const QString& palavra : l->text().split(QLatin1Char(' ')))
                    if (fm.horizontalAdvance(palavra) > Largura(c))
                        return false;
            return true;
        };
        while (!cabe() && fonte.pointSizeF() > 6)
            fonte.setPointSizeF(fonte.pointSizeF() - 0.5);
        for (const auto& [l, c] : m_colunas)
            l->setFont(fonte);
    }

    QListWidget* m_lista;
    std::vector<std::pair<QLabel*, Coluna>> m_colunas;
};

} // namespace

FrmAgruOS::FrmAgruOS(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAgruOS"));
    setWindowTitle(QStringLiteral("Agrupar Sequências"));
    for (int i = 0; i < 3; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
    }
    Tv1 = new QTreeWidget(this);
    Tv1->setObjectName(QStringLiteral("Tv1"));
    Tv1->setHeaderHidden(true);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List3 = new QListWidget(this);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List3->installEventFilter(this);
    LblProg = new QLabel(this);
    LblProg->setObjectName(QStringLiteral("LblProg"));
    LblPosto = new QLabel(QStringLiteral("Posto: "), this);
    LblPosto->setObjectName(QStringLiteral("LblPosto"));
    CmdGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    CmdGravar->setObjectName(QStringLiteral("CmdGravar"));
    CmdPadrao = new QPushButton(QStringLiteral("&Definir Padrão"), this);
    CmdPadrao->setObjectName(QStringLiteral("CmdPadrao"));
    CmdLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    CmdLimpar->setObjectName(QStringLiteral("CmdLimpar"));

    auto* esquerda = new QVBoxLayout;
    auto* servico = new QHBoxLayout;
    servico->addWidget(new QLabel(QStringLiteral("Serviço:"), this));
    servico->addWidget(Text[0], 1);
    esquerda->addLayout(servico);
    esquerda->addWidget(new QLabel(QStringLiteral("Posições:"), this));
    esquerda->addWidget(Tv1, 2);
    esquerda->addWidget(new QLabel(QStringLiteral("Sequências:"), this));
    esquerda->addWidget(List2, 1);
    auto* programa = new QHBoxLayout;
    programa->addWidget(LblProg);
    programa->addWidget(Text[2], 1);
    esquerda->addLayout(programa);

    auto* direita = new QVBoxLayout;
    auto* grupo = new QHBoxLayout;
    grupo->addWidget(Text[1]);
    grupo->addWidget(LblPosto, 1);
    direita->addLayout(grupo);
    direita->addWidget(new QLabel(QStringLiteral("Sequências Agrupadas:"), this));
    // the line's columns: "X ", the order (right in 9), two blanks, the path (left in 7), two
    // blanks, the step (right in 7), two blanks, the quantity (right in 9)
    auto* cabeca = new CabecaColunas(List3,
                                     {{"O.S.", 0, 11, Qt::AlignRight},
                                      {"Posição", 13, 20, Qt::AlignLeft},
                                      {"Sequências", 20, 29, Qt::AlignRight},
                                      {"Quant. Aprov.", 30, 40, Qt::AlignRight}},
                                     this);
    direita->addWidget(cabeca);
    direita->addWidget(List3, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CmdGravar);
    botoes->addWidget(CmdPadrao);
    botoes->addWidget(CmdLimpar);
    direita->addLayout(botoes);

    auto* tudo = new QHBoxLayout(this);
    tudo->addLayout(esquerda, 1);
    tudo->addLayout(direita, 1);
    List3->setMinimumWidth(QFontMetrics(List3->font()).horizontalAdvance(QString(44, QLatin1Char('0'))));
    resize(820, 560);

    connect(Tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        bool ok = false;
        Numero(Text[0], &ok);
        if (ok && it)
            ListaSequencias(it->data(0, Qt::UserRole).toString().mid(1).toInt());
    });
    connect(List2, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        Text[2]->setText(QString::number(it->data(Qt::UserRole).toInt()));
        LblProg->setText(QStringLiteral("Programa: "));
    });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        Text[2]->setText(QString::number(it->data(Qt::UserRole).toInt()));
        AdicionaSequencia();
    });
    connect(List3, &QListWidget::itemDoubleClicked, this, &FrmAgruOS::EditaQuantidade);
    connect(CmdGravar, &QPushButton::clicked, this, &FrmAgruOS::CmdGravar_Click);
    connect(CmdPadrao, &QPushButton::clicked, this, &FrmAgruOS::CmdPadrao_Click);
    connect(CmdLimpar, &QPushButton::clicked, this, [this] {
        Text[1]->clear();
        List3->clear();
    });
}

void FrmAgruOS::Mensagem(const QString& texto)
{
    m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

bool FrmAgruOS::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        for (QLineEdit* t : Text)
            if (objeto == t)
                QTimer::singleShot(0, t, &QLineEdit::selectAll);
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    bool ok = false;
    if (objeto == Text[0] && enter) {
        const qint32 nr = Numero(Text[0], &ok);
        if (ok)
            CarregaOS(nr);
        return true;
    }
    if (objeto == Text[1] && enter) {
        const qint32 p = Numero(Text[1], &ok);
        if (ok)
            AbreGrupo(p);
        return true;
    }
    if (objeto == Text[2] && enter) {
        Numero(Text[2], &ok);
        if (ok)
            AdicionaSequencia();
        return true;
    }
    if (objeto == List3 && tecla == Qt::Key_Delete) {
        if (QListWidgetItem* it = List3->currentItem())
            RemoveLinha(it);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmAgruOS::LimpaTela()
{
    Tv1->clear();
    List2->clear();
    LblProg->clear();
}

bool FrmAgruOS::OSEmProgramacao(qint32 NrServ)
{
    const QVariant v = m_ctx.DBPrincipal->DBSeek(QStringLiteral("CadOS"), QStringLiteral("Situacao"),
                                                 QStringLiteral("NrServ=") + m_ctx.DBPrincipal->LiteralInteiro(NrServ));
    return !v.isNull() && v.toInt() == 0;
}

void FrmAgruOS::CarregaOS(qint32 NrServ)
{
    try {
        Text[0]->setText(QString::number(NrServ));
        Tv1->setVisible(false);
        LimpaTela();
        const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
            QStringLiteral(
                "Select auto, pai, hierarquia, descricao From CadPos Where NrServ = ? Order By pai, hierarquia"),
            {NrServ});
        QHash<qint32, QTreeWidgetItem*> nos;
        QList<QPair<qint32, QTreeWidgetItem*>> filhos;
        for (const auto& l : linhas) {
            auto* it = new QTreeWidgetItem(
                {RuntimeVB::CStr(l.at(2)) + QStringLiteral(" - ") + RuntimeVB::CStr(l.at(3))});
            it->setData(0, Qt::UserRole, QString(QStringLiteral("K") + QString::number(l.at(0).toInt())));
            nos.insert(l.at(0).toInt(), it);
            filhos << qMakePair(l.at(1).toInt(), it);
        }
        // a top position's picture and a component's, as the positions editor draws them
        for (const auto& [pai, it] : filhos) {
            if (pai != 0 && nos.contains(pai)) {
                it->setIcon(0, IconePosicao(ModuloOS::RetornaImagemPosicao(false, false, false)));
                nos.value(pai)->addChild(it);
            } else {
                it->setIcon(0, IconePosicao(ModuloOS::RetornaImagemPosicao(true, false, false)));
                Tv1->addTopLevelItem(it);
            }
        }
        Tv1->expandAll();
        Tv1->setVisible(true);
        if (Tv1->topLevelItemCount() > 0) {
            QTreeWidgetItem* primeiro = Tv1->topLevelItem(0);
            Tv1->setCurrentItem(primeiro);
            ListaSequencias(primeiro->data(0, Qt::UserRole).toString().mid(1).toInt());
            if (List2->count() > 0)
                List2->setCurrentRow(0);
        }
    } catch (...) {
        Tv1->setVisible(true);
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.CarregaOS"), m_ctx.DBPrincipal);
    }
}

void FrmAgruOS::ListaSequencias(qint32 Posicao)
{
    List2->clear();
    bool ok = false;
    const qint32 nr = Numero(Text[0], &ok);
    const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("Select cadposto.descricao, cadseq.sequencia, cadseq.auto from cadseq inner join cadposto on "
                       "cadseq.posto = cadposto.codigo where nrserv = ? and posicao = ? order by Sequencia"),
        {nr, Posicao});
    for (const auto& l : linhas) {
        auto* it = new QListWidgetItem(RuntimeVB::CStr(l.at(1)) + QLatin1Char(' ') + RuntimeVB::CStr(l.at(0)), List2);
        it->setData(Qt::UserRole, l.at(2).toInt());
    }
}

void FrmAgruOS::AbreProg(qint32 Programa)
{
    try {
        const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
            QStringLiteral("Select NrServ, Posicao from CadSeq Where Auto = ?"), {Programa});
        if (linhas.isEmpty() || linhas.first().at(0).isNull())
            return;
        const qint32 nr = linhas.first().at(0).toInt();
        const qint32 posicao = linhas.first().at(1).toInt();
        CarregaOS(nr);
        const QString chave = QStringLiteral("K") + QString::number(posicao);
        for (QTreeWidgetItemIterator it(Tv1); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == chave) {
                Tv1->setCurrentItem(*it);
                ListaSequencias(posicao);
                break;
            }
        for (int i = 0; i < List2->count(); ++i)
            if (List2->item(i)->data(Qt::UserRole).toInt() == Programa)
                List2->setCurrentRow(i);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.AbreProg"), m_ctx.DBPrincipal);
    }
}

void FrmAgruOS::AbreProg(const QString& Programa)
{
    bool ok = false;
    const qint32 p = Programa.trimmed().toInt(&ok);
    if (ok)
        AbreProg(p);
}

bool FrmAgruOS::TestePosto(qint32 Programa)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    const QVariant posto = db.DBSeek(QStringLiteral("CadSeq"), QStringLiteral("Posto"),
                                     QStringLiteral("Auto=") + db.LiteralInteiro(Programa));
    const QVariant tipo = posto.isNull() ? QVariant()
                                         : db.DBSeek(QStringLiteral("CadPosto"), QStringLiteral("TipoApon"),
                                                     QStringLiteral("Codigo=") + db.LiteralTexto(posto.toString()));
    if (!tipo.isNull() && tipo.toInt() == 1)
        return true;
    Mensagem(QStringLiteral("Este posto não esta configurado para trabalhar com  agrupamento na programação!"));
    return false;
}

void FrmAgruOS::AbreGrupo(qint32 Programa)
{
    try {
        if (!TestePosto(Programa))
            return;
        DBFunc& db = *m_ctx.DBPrincipal;
        const auto seq = db.ConsultaLinhas(
            QStringLiteral("SELECT s.posto, t.descricao, s.autoagru FROM cadseq s LEFT JOIN cadposto t ON t.codigo = "
                           "s.posto WHERE s.auto = ?"),
            {Programa});
        if (seq.isEmpty())
            return;
        m_posto = seq.first().at(0).toString();
        LblPosto->setText(QStringLiteral("Posto: ") + RuntimeVB::CStr(seq.first().at(1)));
        List3->clear();
        if (seq.first().at(2).isNull())
            return;
        const auto membros = db.ConsultaLinhas(
            QStringLiteral("Select s.Auto, coalesce(p.quantaprov, 0) from cadseq s left join cadpos p on p.auto = "
                           "s.posicao and p.nrserv = s.nrserv where s.AutoAgru = ? order by s.NrServ, s.posicao, "
                           "s.sequencia"),
            {seq.first().at(2)});
        for (const auto& m : membros)
            AdicionaLinha(m.at(0).toInt(), qint32(RuntimeVB::CDbl(m.at(1))));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.AbreGrupo"), m_ctx.DBPrincipal);
    }
}

void FrmAgruOS::AdicionaSequencia()
{
    bool ok0 = false, ok2 = false, ok1 = false;
    Numero(Text[0], &ok0);
    const qint32 programa = Numero(Text[2], &ok2);
    if (!ok0 || !ok2 || !List2->currentItem())
        return;
    try {
        if (!TestePosto(programa))
            return;
        Numero(Text[1], &ok1);
        if (ok1) {
            AdicionaLinha(programa);
        } else if (m_ctx.dialogos->Pergunta(QStringLiteral("Deseja ver se existe algo agrupado a este programa?"),
                                            m_ctx.TituloPrograma)) {
            Text[1]->setText(QString::number(programa));
            AbreGrupo(programa);
        }
        Text[2]->clear();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.AdicionaSequencia"), m_ctx.DBPrincipal);
    }
}

QList<qint32> FrmAgruOS::Linhas() const
{
    QList<qint32> r;
    for (int i = 0; i < List3->count(); ++i)
        r << List3->item(i)->data(Qt::UserRole).toInt();
    return r;
}

bool FrmAgruOS::OrdemMontagem(qint32 Programa)
{
    const QList<qint32> lista = Linhas();
    if (lista.isEmpty())
        return true;
    QStringList l;
    for (qint32 v : lista)
        l << QString::number(v);
    // another step of the same position, a position below it (its path followed by ".") or one
    // of its parents up to the top
    const auto r = m_ctx.DBPrincipal->ConsultaValor(
        QStringLiteral(
            "WITH RECURSIVE alvo AS (SELECT p.auto, p.pai, p.nrserv, p.hierarquia FROM cadseq s JOIN cadpos p ON "
            "p.auto = s.posicao WHERE s.auto = ?), acima AS (SELECT x.pai AS auto FROM alvo x WHERE x.pai <> 0 "
            "UNION SELECT p.pai FROM acima a JOIN cadpos p ON p.auto = a.auto WHERE p.pai <> 0) "
            "SELECT count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao, alvo a "
            "WHERE s.auto = ANY (?::int[]) AND ((s.posicao = a.auto AND s.auto <> ?) "
            "OR (p.nrserv = a.nrserv AND left(p.hierarquia, length(a.hierarquia) + 1) = a.hierarquia || '.') "
            "OR p.auto IN (SELECT auto FROM acima))"),
        {Programa, QVariant(QStringLiteral("{") + l.join(QLatin1Char(',')) + QStringLiteral("}")), Programa});
    return r.ValorOuLanca().toInt() == 0;
}

std::optional<qint32> FrmAgruOS::PedeQuantidade(const QString& proposta)
{
    for (;;) {
        const std::optional<QString> r = m_ctx.dialogos->InputBox(QString::fromUtf8(kPerguntaQuantidade),
                                                                  m_ctx.TituloPrograma, proposta);
        if (!r)
            return std::nullopt;
        // asked again until it is a number as the number boxes read one ("1.5" is none, never 15)
        if (const auto n = TextoDigitado::Numero(*r))
            return qint32(*n);
    }
}

bool FrmAgruOS::AdicionaLinha(qint32 Programa, std::optional<qint32> Quantidade)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    const QList<qint32> lista = Linhas();
    if (lista.contains(Programa)) {
        Mensagem(QStringLiteral("Este programa já esta na lista de agrupados!"));
        return false;
    }
    const auto seq = db.ConsultaLinhas(
        QStringLiteral(
            "Select s.Auto, s.NrServ, s.Sequencia, s.Posto, s.Posicao, s.AutoAgru, p.hierarquia, p.mp, "
            "coalesce(p.quantaprov, 0) From CadSeq s left join cadpos p on p.auto = s.posicao Where s.Auto = ?"),
        {Programa});
    if (seq.isEmpty()) {
        Mensagem(QStringLiteral("Programa não encontrado!"));
        return false;
    }
    const auto& s = seq.first();
    if (s.at(3).toString().compare(m_posto, Qt::CaseInsensitive) != 0) {
        Mensagem(QStringLiteral("Só é possivel agrupar sequências do mesmo posto."));
        return false;
    }
    if (!lista.isEmpty()) {
        const QVariant mp = db.DBSeek(QStringLiteral("CadPos INNER JOIN CadSeq ON CadPos.AUTO = CadSeq.Posicao"),
                                      QStringLiteral("CadPos.MP"),
                                      QStringLiteral("CadSeq.Auto=") + db.LiteralInteiro(lista.first()));
        if (RuntimeVB::CStr(mp).compare(RuntimeVB::CStr(s.at(7)), Qt::CaseInsensitive) != 0) {
            Mensagem(QStringLiteral("Não é possivel agrupar Sequências que utilizem Matéria Prima Diferente."));
            return false;
        }
    }
    if (!OrdemMontagem(Programa)) {
        Mensagem(
            QStringLiteral("Não é possivel inserir este processo porque não obedece a ordem de montagem das peças."));
        return false;
    }
    if (m_ctx.OSQtdApontada && !lista.isEmpty()
        && ModuloOS::UsaQtdAponPrograma(m_ctx, lista.first()) != ModuloOS::UsaQtdAponPrograma(m_ctx, Programa)) {
        Mensagem(QStringLiteral("Não é permitido agrupar sequencias de o.s. com tipos de apontamentos diferentes, "
                                "verique a opção Qtd Apontamento da O.S."));
        return false;
    }
    if (!Quantidade) {
        Quantidade = PedeQuantidade(QString::number(qint32(RuntimeVB::CDbl(s.at(8)))));
        if (!Quantidade)
            return false;
    }
    const bool principal = !s.at(5).isNull() && s.at(5).toInt() == Programa;
    const QString linha = (principal ? QStringLiteral("X ") : QStringLiteral("  "))
        + AlinhaTexto(RuntimeVB::CStr(s.at(1)), 9, 1) + QStringLiteral("  ")
        + AlinhaTexto(RuntimeVB::CStr(s.at(6)), 7, 0) + QStringLiteral("  ")
        + AlinhaTexto(RuntimeVB::CStr(s.at(2)), 7, 1) + QStringLiteral("  ") + ::Quantidade(*Quantidade);
    auto* it = new QListWidgetItem(linha, List3);
    it->setData(Qt::UserRole, Programa);
    return true;
}

void FrmAgruOS::EditaQuantidade(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString texto = item->text();
    for (;;) {
        const std::optional<QString> r = m_ctx.dialogos->InputBox(QString::fromUtf8(kPerguntaQuantidade),
                                                                  m_ctx.TituloPrograma, texto.right(9).trimmed());
        if (!r || r->trimmed().isEmpty())
            return;
        if (const auto n = TextoDigitado::Numero(*r)) {
            item->setText(texto.left(texto.size() - 9) + Quantidade(qint32(*n)));
            return;
        }
    }
}

void FrmAgruOS::CmdPadrao_Click()
{
    QListWidgetItem* atual = List3->currentItem();
    if (!atual)
        return;
    for (int i = 0; i < List3->count(); ++i) {
        QListWidgetItem* it = List3->item(i);
        if (it->text().startsWith(QLatin1Char('X')))
            it->setText(QStringLiteral("  ") + it->text().mid(2));
    }
    atual->setText(QStringLiteral("X ") + atual->text().mid(2));
}

void FrmAgruOS::RemoveLinha(QListWidgetItem* item)
{
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja remover este programa do agrupamento?"), m_ctx.TituloPrograma))
        return;
    DBFunc& db = *m_ctx.DBPrincipal;
    const qint32 programa = item->data(Qt::UserRole).toInt();
    try {
        GuardaTransacao t(db);
        db.ExecutaInstrucao(QStringLiteral("Update CadSeq Set AutoAgru = Null Where Auto = ?"), {programa})
            .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("Update CadPos Set MPAgru = Null Where Auto = (SELECT CadPos.Auto FROM "
                                           "CadPos INNER JOIN CadSeq ON CadPos.NrServ = CadSeq.NrServ AND CadPos.AUTO "
                                           "= CadSeq.Posicao WHERE CadSeq.Auto = ? LIMIT 1)"),
                            {programa})
            .ValorOuLanca();
        if (!t.Confirma())
            return;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.RemoveLinha"), &db);
        return;
    }
    delete item;
    CmdGravar_Click();
}

void FrmAgruOS::CmdGravar_Click()
{
    if (List3->count() == 0)
        return;
    qint32 principal = 0;
    for (int i = 0; i < List3->count(); ++i)
        if (List3->item(i)->text().startsWith(QLatin1Char('X')))
            principal = List3->item(i)->data(Qt::UserRole).toInt();
    if (principal == 0) {
        Mensagem(QStringLiteral(
            "Não foi encontrado nenhum programa padrão, é necessário definir um programa como sendo padrão."));
        return;
    }
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // the whole group in one unit: a failure leaves the group as it was
        GuardaTransacao t(db);
        for (int i = 0; i < List3->count(); ++i) {
            const qint32 programa = List3->item(i)->data(Qt::UserRole).toInt();
            const qint32 quant = List3->item(i)->text().right(9).trimmed().toInt();
            db.ExecutaInstrucao(QStringLiteral("update cadseq set autoagru = ? where auto = ?"), {principal, programa})
                .ValorOuLanca();
            db.ExecutaInstrucao(QStringLiteral("update cadpos set quantaprov = ? where auto = (select posicao from "
                                               "cadseq where auto = ?)"),
                                {quant, programa})
                .ValorOuLanca();
        }
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT CadPos.Quant, CadPos.Auto FROM CadPos INNER JOIN CadSeq ON (CadPos.Auto = "
                           "CadSeq.Posicao) Where AutoAgru = ? ORDER BY CadPos.Quant, CadPos.Auto"),
            {principal});
        if (!linhas.isEmpty()) {
            const qint32 material = linhas.last().at(1).toInt();
            for (const auto& l : linhas)
                db.ExecutaInstrucao(QStringLiteral("update cadpos set MPAgru = ? where auto = ?"),
                                    {material, l.at(1).toInt()})
                    .ValorOuLanca();
            db.ExecutaInstrucao(QStringLiteral("update cadpos set MPAgru = null where auto = ?"), {material})
                .ValorOuLanca();
        }
        if (!t.Confirma())
            return;
        Mensagem(QStringLiteral("Agrupamento salvo com sucesso!"));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS.CmdGravar"), &db);
    }
}
