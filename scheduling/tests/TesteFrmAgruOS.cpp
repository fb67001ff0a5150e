// The grouping screen with usage quantities through the form fixture: the tree and its steps, the
// workstation, material, assembly-order and duplicate checks, the main sequence and the save with
// its material carrier, in one transaction.
#include "ApoioProgramacao.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/agrupamento/FrmAgruOS.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

class FrmAgruOSTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        semente->Esvazia({"cadexe", "cadseq", "cadpos", "cados", "cadposto"});
        for (const char* mp : {"CH1", "CH2"})
            if (!f->Valor("SELECT 1 FROM cadpro WHERE codigo = ?", {mp}).isValid())
                f->Sql("INSERT INTO cadpro (codigo, descricao) VALUES (?, 'Chapa')", {mp});
        laser = f->Posto("LASER", 1, {{"tipoapon", 1}, {"descricao", "Laser"}});
        f->Posto("SOLDA", 1, {{"tipoapon", 0}, {"descricao", "Solda"}});
        os = f->Ordem({{"situacao", 0}});
        raiz = Posicao(0, "1", 10, "Base");
        filho = Posicao(raiz, "1.1", 5, "Suporte");
        neto = Posicao(filho, "1.1.1", 5, "Aba");
        irma = Posicao(0, "2", 4, "Tampa");
        outraMp = Posicao(0, "3", 8, "Chapa grossa", "CH2");
    }
    int Posicao(int pai, const QString& hierarquia, double quant, const QString& descricao, const QString& mp = "CH1")
    {
        return f->Posicao(os, pai, quant, {{"hierarquia", hierarquia}, {"descricao", descricao}, {"mp", mp}});
    }
    QString laser;
    int os = 0, raiz = 0, filho = 0, neto = 0, irma = 0, outraMp = 0;
};

TEST_F(FrmAgruOSTeste, ChecagensEGravacao)
{
    const int r10 = f->Sequencia(raiz, 10, laser);
    const int c10 = f->Sequencia(filho, 10, laser);
    const int n10 = f->Sequencia(neto, 10, laser);
    const int i10 = f->Sequencia(irma, 10, laser);
    const int i20 = f->Sequencia(irma, 20, laser);
    const int m10 = f->Sequencia(outraMp, 10, laser);
    const int solda = f->Sequencia(irma, 30, "SOLDA");
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS", {RegistraScheduling});
    auto& form = tela.Form<FrmAgruOS>();
    EXPECT_EQ(form.windowTitle(), "Agrupar Sequências");
    tela.Digita("Text_0", QString::number(os));
    tela.Tecla("Text_0", Qt::Key_Return);
    auto& arvore = tela.Controle<QTreeWidget>("Tv1");
    ASSERT_EQ(arvore.topLevelItemCount(), 3);
    EXPECT_EQ(arvore.topLevelItem(0)->text(0), "1 - Base");
    EXPECT_EQ(arvore.topLevelItem(0)->child(0)->child(0)->text(0), "1.1.1 - Aba");
    EXPECT_EQ(tela.Controle<QListWidget>("List2").item(0)->text(), "10 Laser");
    // a top position and a component carry the two pictures of the tree
    const QImage topo = arvore.topLevelItem(0)->icon(0).pixmap(16).toImage();
    const QImage componente = arvore.topLevelItem(0)->child(0)->icon(0).pixmap(16).toImage();
    EXPECT_FALSE(topo.isNull());
    EXPECT_FALSE(componente.isNull());
    EXPECT_NE(topo, componente);
    EXPECT_EQ(arvore.topLevelItem(1)->icon(0).pixmap(16).toImage(), topo);

    // a workstation that does not group
    tela.Digita("Text_1", QString::number(solda));
    tela.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Este posto não esta configurado para trabalhar com  agrupamento na programação!"});

    tela.Controle<QLineEdit>("Text_1").setText(QString::number(r10));
    tela.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(tela.Texto("LblPosto"), "Posto: Laser");
    tela.Informa("Informe a Quantidade do Aproveitamento.", "x");
    tela.Informa("Informe a Quantidade do Aproveitamento.", "3,7");
    EXPECT_TRUE(form.AdicionaLinha(r10));
    // the first line of an empty list passes the material test; a child, a grandchild, a second step
    // of a position already there and another material are refused
    const struct {
        int programa;
        QString mensagem;
        // clang-format off
    } recusas[] = {
        {c10, "Não é possivel inserir este processo porque não obedece a ordem de montagem das peças."},
        {n10, "Não é possivel inserir este processo porque não obedece a ordem de montagem das peças."},
        {r10, "Este programa já esta na lista de agrupados!"},
        {m10, "Não é possivel agrupar Sequências que utilizem Matéria Prima Diferente."},
        {999999, "Programa não encontrado!"},
        // clang-format on
    };
    tela.Mensagens();
    for (const auto& c : recusas) {
        EXPECT_FALSE(form.AdicionaLinha(c.programa, 1));
        EXPECT_EQ(tela.Mensagens(), QStringList{c.mensagem});
    }
    EXPECT_TRUE(form.AdicionaLinha(i10, 2));
    EXPECT_FALSE(form.AdicionaLinha(i20, 2));
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel inserir este processo porque não obedece a ordem de montagem das peças."});

    auto& grupo = tela.Controle<QListWidget>("List3");
    ASSERT_EQ(grupo.count(), 2);
    // "X " or blanks, O.S. right in 9, path left in 7, step right in 7, quantity right in 9
    EXPECT_EQ(grupo.item(0)->text(), QStringLiteral("  %1  1        %2  %3").arg(os, 9).arg(10, 7).arg(3, 9));
    EXPECT_EQ(grupo.item(0)->text().size(), 40);

    // no main sequence: nothing is written
    tela.Clica("CmdGravar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não foi encontrado nenhum programa padrão, é necessário definir um "
                          "programa como sendo padrão."});
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadseq WHERE autoagru IS NOT NULL").toInt(), 0);

    grupo.setCurrentRow(1);
    tela.Clica("CmdPadrao");
    EXPECT_TRUE(grupo.item(1)->text().startsWith("X "));
    tela.Clica("CmdGravar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Agrupamento salvo com sucesso!"});
    EXPECT_EQ(Linhas("SELECT auto, autoagru FROM cadseq WHERE autoagru IS NOT NULL ORDER BY auto"),
              QStringLiteral("%1/%2 %2/%2").arg(r10).arg(i10));
    // the position with the largest quantity carries the material, the others point to it
    EXPECT_EQ(Linhas("SELECT auto, quantaprov, coalesce(mpagru::text, '-') FROM cadpos WHERE auto IN (?, ?) "
                     "ORDER BY auto",
                     {raiz, irma}),
              QStringLiteral("%1/3/- %2/2/%1").arg(raiz).arg(irma));

    // editing a quantity, then opening the group again shows the stored quantities
    tela.Informa("Informe a Quantidade do Aproveitamento.", "12");
    Q_EMIT grupo.itemDoubleClicked(grupo.item(0));
    EXPECT_TRUE(grupo.item(0)->text().endsWith("       12"));
    tela.Clica("CmdLimpar");
    EXPECT_EQ(grupo.count(), 0);
    tela.Controle<QLineEdit>("Text_1").setText(QString::number(r10));
    tela.Tecla("Text_1", Qt::Key_Return);
    ASSERT_EQ(grupo.count(), 2);
    EXPECT_TRUE(grupo.item(1)->text().startsWith("X "));
    EXPECT_TRUE(grupo.item(0)->text().endsWith("        3"));

    // Delete removes the line at once and saves the rest
    grupo.setCurrentRow(0);
    tela.Responde("Deseja remover este programa do agrupamento?", R::Sim);
    tela.Tecla("List3", Qt::Key_Delete);
    EXPECT_TRUE(f->Valor("SELECT autoagru FROM cadseq WHERE auto = ?", {r10}).isNull());
    EXPECT_TRUE(f->Valor("SELECT mpagru FROM cadpos WHERE auto = ?", {raiz}).isNull());
    EXPECT_EQ(grupo.count(), 1);
    tela.Captura();
}

// The group list's heads are the full ones, each over its column of the fixed-width line, whole
// and apart from the next, at the screen's first size and inside the main window's room.
TEST_F(FrmAgruOSTeste, CabecasDaListaDeAgrupados)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS", {RegistraScheduling});
    tela.Mostra();
    QApplication::processEvents();
    auto& lista = tela.Controle<QListWidget>("List3");
    const QStringList esperadas{"O.S.", "Posição", "Sequências", "Quant. Aprov."};
    const int caractere = QFontMetrics(lista.font()).horizontalAdvance(QLatin1Char('0'));
    // the columns' last characters: the order's, the path's, the step's and the quantity's
    const int fins[] = {11, 20, 29, 40};
    int direitaAnterior = -1;
    for (int i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(esperadas.at(i).toStdString());
        auto& cabeca = tela.Controle<QLabel>(QStringLiteral("CabecaList3_%1").arg(i));
        EXPECT_EQ(cabeca.text(), esperadas.at(i));
        EXPECT_TRUE(cabeca.isVisible());
        const QFontMetrics fm(cabeca.font());
        for (const QString& palavra : cabeca.text().split(' '))
            EXPECT_LE(fm.horizontalAdvance(palavra), cabeca.width()) << "a word of the head is cut";
        EXPECT_GE(cabeca.height(), cabeca.heightForWidth(cabeca.width())) << "a wrapped head is cut";
        const int esquerda = cabeca.mapTo(&tela.Form(), QPoint()).x() - lista.mapTo(&tela.Form(), QPoint()).x();
        EXPECT_GT(esquerda, direitaAnterior) << "heads apart";
        direitaAnterior = esquerda + cabeca.width() - 1;
        // the head ends where its column's characters end in the list
        EXPECT_NEAR(direitaAnterior, lista.frameWidth() + fins[i] * caractere, caractere);
    }
    EXPECT_GE(tela.Controle<QLabel>("CabecaList3_3").mapTo(&tela.Form(), QPoint()).x(),
              tela.Controle<QLabel>("CabecaList3_2").mapTo(&tela.Form(), QPoint()).x() + 9 * caractere + caractere / 2)
        << "a blank between the last two heads";
    tela.Captura(QStringLiteral("FrmAgruOS-cabecas"));
}

TEST_F(FrmAgruOSTeste, AbrePorSequencia)
{
    f->Sequencia(raiz, 10, laser);
    const int n20 = f->Sequencia(neto, 20, laser);
    const int n10 = f->Sequencia(neto, 10, laser);
    auto tela = TelaTeste::Abre(*ctx, "FrmAgruOS", {RegistraScheduling});
    ASSERT_TRUE(QMetaObject::invokeMethod(&tela.Form(), "AbreProg", Q_ARG(QString, QString::number(n20))));
    EXPECT_EQ(tela.Texto("Text_0"), QString::number(os));
    auto& arvore = tela.Controle<QTreeWidget>("Tv1");
    EXPECT_EQ(arvore.currentItem()->text(0), "1.1.1 - Aba");
    auto& sequencias = tela.Controle<QListWidget>("List2");
    ASSERT_EQ(sequencias.count(), 2);
    EXPECT_EQ(sequencias.currentItem()->data(Qt::UserRole).toInt(), n20);
    // a double click on a step without a group open asks whether to look for its group
    tela.Responde("Deseja ver se existe algo agrupado a este programa?", R::Sim);
    Q_EMIT sequencias.itemDoubleClicked(sequencias.item(0));
    EXPECT_EQ(tela.Texto("Text_1"), QString::number(n10));
    EXPECT_EQ(tela.Texto("Text_2"), QString());
}

} // namespace
