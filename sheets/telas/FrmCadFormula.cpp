/*
 * Maintains the rows of tb_formula in a record form described by Tabelas. FormularioCadastro takes
 * that description, and the Cadastro_ methods add what it does not hold: defaults, the origin
 * table, validation and the delete question. The origin table is copied by hand between its combo
 * box and the tabelafk field. The picture follows a path of its own: a click on it stores a file
 * at once, and BuscaIconeFormula reads it back for the record shown. CmdTestar_Click hands the
 * texts on screen to a test window.
 */
#include "sheets/telas/FrmCadFormula.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/servicos/ModuloBlob.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "sheets/formulas/IconeFormula.h"
#include "sheets/telas/FrmFormulaTeste.h"

#include <QBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

// Names tie the description together: a control's tab is one of d.abas, its frame one of
// d.molduras, and Caixa, Combo and Botao look things up by the same names, so a rename has to
// reach both sides. CbTabelaFK has no column, so its value is copied in Cadastro_BuscaCampos and
// Cadastro_GravaCampos. The parameters come in sets of seven, such as Ds_Par1 to Ds_Par7, and
// CmdTestar_Click counts on that number.
cadastro::Definicao FrmCadFormula::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadFormula");
    d.titulo = QStringLiteral("Cadastro de Fórmulas");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control             column               label                  input kind    length  notes                          tab              frame
        // (no input kind: expressions, captions and column names keep the case they are typed in)
        {"Codigo",             "Codigo",            "Código:",             "N",          0,      CaixaCodigo | Desabilitado,    "",              "FraDados"},
        {"Descricao",          "Descricao",         "Descrição:",          "",           100,    Nenhuma,                       "",              "FraDados"},
        {"Formula",            "Formula",           "Fórmula:",            "",           4000,   Largo,                         "",              "FraDados"},
        {"Observacao",         "Observacao",        "Observação:",         "",           0,      MultiLinha | Largo,            "",              "FraDados"},
        {"CasasDecimais",      "CasasDecimais",     "Casas Decimais:",     "",           2,      Nenhuma,                       "",              "FraDados"},
        {"FormatoImportacao",  "FormatoImportacao", "Formato Importação:", "",           50,     MesmaLinha,                    "",              "FraDados"},
        {"ChkInativa",         "Inativa",           "Inativa",             Tipo::Marca,  0,      Nenhuma,                       "",              "FraDados"},
        {"ChkModoGrid",        "ModoGrid",          "Modo Grid",           Tipo::Marca,  0,      MesmaLinha,                    "",              "FraDados"},
        {"Ds_Resultado",       "Ds_Resultado",      "Resultado:",          "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par1",            "Ds_Par1",           "Variavel 1:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par2",            "Ds_Par2",           "Variavel 2:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par3",            "Ds_Par3",           "Variavel 3:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par4",            "Ds_Par4",           "Variavel 4:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par5",            "Ds_Par5",           "Variavel 5:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par6",            "Ds_Par6",           "Variavel 6:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"Ds_Par7",            "Ds_Par7",           "Variavel 7:",         "",           50,     Nenhuma,                       "TabDescricoes"},
        {"CbTabelaFK",         "",                  "Tabela Origem",       Tipo::Combo,  0,      Nenhuma,                       "TabPadroes"},
        {"Def_Par1",           "Def_Par1",          "Variavel 1:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par2",           "Def_Par2",          "Variavel 2:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par3",           "Def_Par3",          "Variavel 3:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par4",           "Def_Par4",          "Variavel 4:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par5",           "Def_Par5",          "Variavel 5:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par6",           "Def_Par6",          "Variavel 6:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"Def_Par7",           "Def_Par7",          "Variavel 7:",         "",           50,     Nenhuma,                       "TabPadroes"},
        {"FT_Resultado",       "FT_Resultado",      "Resultado:",          "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par1",            "FT_Par1",           "Variavel 1:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par2",            "FT_Par2",           "Variavel 2:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par3",            "FT_Par3",           "Variavel 3:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par4",            "FT_Par4",           "Variavel 4:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par5",            "FT_Par5",           "Variavel 5:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par6",            "FT_Par6",           "Variavel 6:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"FT_Par7",            "FT_Par7",           "Variavel 7:",         "",           50,     Nenhuma,                       "TabFicha"},
        {"OS_Resultado",       "OS_Resultado",      "Resultado:",          "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par1",            "OS_Par1",           "Variavel 1:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par2",            "OS_Par2",           "Variavel 2:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par3",            "OS_Par3",           "Variavel 3:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par4",            "OS_Par4",           "Variavel 4:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par5",            "OS_Par5",           "Variavel 5:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par6",            "OS_Par6",           "Variavel 6:",         "",           50,     Nenhuma,                       "TabOS"},
        {"OS_Par7",            "OS_Par7",           "Variavel 7:",         "",           50,     Nenhuma,                       "TabOS"},
    };
    d.molduras = {{"FraDados", "Dados da Fórmula:"}};
    d.nomeAbas = QStringLiteral("TabFormula");
    d.abas = {{"TabDescricoes", "Descrições das variaveis"},
              {"TabPadroes", "Valores padrões"},
              {"TabFicha", "Mapeamento Ficha Técnica"},
              {"TabOS", "Mapeamento O.S."}};
    d.comandos = {{"CmdTestar", "&Testar"}};
    d.molduraComandos = QStringLiteral("Comandos");
    // The list query takes every formula, inactive ones included, sorted by description.
    d.interfaces = {
        "",
        {{"CtrlListar", "Select codigo,descricao from tb_formula order by descricao", "codigo", "descricao",
          {}, {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "tb_formula", "codigo", 1, "", "Descricao", ""},
    };
    // clang-format on
    return d;
}

// The picture label has to exist before the first record is shown, because BuscaIconeFormula
// clears it without testing the pointer.
FrmCadFormula::FrmCadFormula(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    MontaFigura();
    Carrega();
}

// Gives a null pointer when the name is unknown or the control is not a line edit. Callers use the
// result directly, so a name passed here must be one of the single-line boxes in Tabelas.
QLineEdit* FrmCadFormula::Caixa(const char* nome) const
{
    return qobject_cast<QLineEdit*>(Controle(QString::fromLatin1(nome)));
}

// The picture stands at the right of the formula's data.
void FrmCadFormula::MontaFigura()
{
    m_pic = new QLabel(this);
    m_pic->setObjectName(QStringLiteral("PicFormula"));
    m_pic->setToolTip(QStringLiteral("Use imagens com fundo branco "));
    m_pic->setFixedSize(PixelsDeTwips(1800), PixelsDeTwips(1800));
    m_pic->setFrameShape(QFrame::Box);
    m_pic->setAlignment(Qt::AlignCenter);
    m_pic->installEventFilter(this);
    Espaco(QStringLiteral("FraDados"), cadastro::Lugar::AoLado)->addWidget(m_pic, 0, Qt::AlignTop | Qt::AlignRight);
    connect(Botao(QStringLiteral("CmdTestar")), &QPushButton::clicked, this, &FrmCadFormula::CmdTestar_Click);
}

void FrmCadFormula::Form_Load()
{
    // The picture is stored by its own routine; a save of the record must not write back the
    // picture it read before.
    Cadastro().DefineCamposNaoAtualizaveis(QStringLiteral("Imagem"));
    // The list is filled before the signal is connected, so adding the first item is not reported
    // as a change to the record.
    CarregaTabelas();
    QComboBox* tabela = Combo(QStringLiteral("CbTabelaFK"));
    // Setting the box from Cadastro_Novo or Cadastro_BuscaCampos raises this signal just as typing
    // does; the change goes on to Check_Click only while NaoFaz() is false.
    connect(tabela, &QComboBox::currentTextChanged, this, [this] {
        if (!Cadastro().NaoFaz())
            Cadastro().Check_Click();
    });
    // Centred on the main window, at its top.
    if (QWidget* janela = QApplication::activeWindow(); janela && janela != this)
        move(janela->x() + (janela->width() - width()) / 2, 0);
}

// The box is editable so that setCurrentText can show a stored table name that is not in the list;
// a fixed list would ignore it. Cadastro_ValidaGravar then refuses text that matches no item.
// Clearing first keeps a repeated call from doubling the entry.
void FrmCadFormula::CarregaTabelas()
{
    QComboBox* tabela = Combo(QStringLiteral("CbTabelaFK"));
    tabela->setEditable(true);
    tabela->clear();
    tabela->addItem(QStringLiteral("CadPro"));
}

void FrmCadFormula::Cadastro_Novo()
{
    Caixa("CasasDecimais")->setText(QString::number(Contexto().CasasDecimaisOrc));
    Combo(QStringLiteral("CbTabelaFK"))->setCurrentText(QStringLiteral("CadPro"));
    Caixa("Descricao")->setFocus();
}

// Shows the origin table, empty when the record has no such field, then the picture.
// BuscaIconeFormula takes the code from the Codigo box, so that box has to be filled before this
// runs.
void FrmCadFormula::Cadastro_BuscaCampos()
{
    const DBFuncCol* c = Cadastro().Campo(QStringLiteral("tabelafk"));
    Combo(QStringLiteral("CbTabelaFK"))->setCurrentText(c ? RuntimeVB::TextoDe(c->Valor()) : QString());
    BuscaIconeFormula();
}

// Stores the text as it stands in the box: "cadpro" stays in lower case, so a reader has to
// compare without regard to case, as CtrlFormula does with TabelaFK().
void FrmCadFormula::Cadastro_GravaCampos()
{
    if (DBFuncCol* c = Cadastro().Campo(QStringLiteral("tabelafk")))
        c->setValor(Combo(QStringLiteral("CbTabelaFK"))->currentText());
}

// The checks run in order and stop at the first refusal, which reports one message and sets
// Cancel. Cancel is never cleared here, so a veto set earlier stands.
void FrmCadFormula::Cadastro_ValidaGravar(bool& Cancel)
{
    QLineEdit* descricao = Caixa("Descricao");
    const auto recusa = [&](const QString& texto, QWidget* foco) {
        Informa(texto);
        Cancel = true;
        if (foco)
            foco->setFocus();
    };
    // The name must be unique among new formulas only: renaming one to a taken name passes.
    if (Cadastro().Modo() == ClsCadastro::Novo
        && !Banco()
                .ConsultaValor(QStringLiteral("SELECT 1 FROM tb_formula WHERE Descricao = ? LIMIT 1"),
                               {descricao->text()})
                .Valor()
                .isNull())
        return recusa(QStringLiteral("Já existe uma formula com o mesmo nome no sistema!"), descricao);
    if (descricao->text().trimmed().isEmpty())
        return recusa(QStringLiteral("É necessário informar a descrição da formula!"), descricao);
    if (Caixa("Formula")->text().isEmpty())
        return recusa(QStringLiteral("É necessário informar a formula!"), Caixa("Formula"));
    QLineEdit* casas = Caixa("CasasDecimais");
    // Both ends of the range are valid: 0 and 18 pass, -1 and 19 are refused. Text that does not
    // read as a number is not refused but replaced by the configured default, and the checks go
    // on.
    if (const auto n = TextoDigitado::Numero(casas->text())) {
        if (*n < 0 || *n > 18)
            return recusa(QStringLiteral("Use a precisão de casas decimais entre o intervalo de 0 e 18."), casas);
    } else {
        casas->setText(QString::number(Contexto().CasasDecimaisOrc));
    }
    QComboBox* tabela = Combo(QStringLiteral("CbTabelaFK"));
    // MatchFixedString ignores case, so "cadpro" finds "CadPro". An empty box finds nothing, so a
    // record without an origin table cannot be saved until one is chosen.
    if (tabela->findText(tabela->currentText(), Qt::MatchFixedString) < 0) {
        Contexto().dialogos->Mensagem(QStringLiteral("Selecione uma tabela de origem."), Dialogos::Icone::Nenhum,
                                      Contexto().TituloPrograma);
        Cancel = true;
    }
}

void FrmCadFormula::Cadastro_ValidaExcluir(bool& Cancel)
{
    // The guard first: a formula that products use as their format is refused without a question.
    if (Cadastro().ExisteRelacionamento() || !Pergunta(QStringLiteral("Deseja realmente excluir esta formula?")))
        Cancel = true;
}

// Shows the stored picture only in navigation mode and with a numeric code, since the picture is
// found by that code. Errors end here, so a picture that cannot be read does not stop the record
// from being shown.
void FrmCadFormula::BuscaIconeFormula()
{
    try {
        // Clearing before the test keeps the previous record's picture from staying on a new
        // formula or on one without a picture.
        m_pic->clear();
        const QString codigo = Caixa("Codigo")->text();
        if (Cadastro().Modo() != ClsCadastro::Navegacao || !RuntimeVB::IsNumeric(codigo))
            return;
        // The label's pixels become twips, less 60 each way so that the image stays smaller than
        // the framed label: 1800 twips ask for about 1740.
        const QImage figura = CarregaIconeFormula(Contexto(), codigo.toInt(), m_pic->width() * kTwipsPorPixel - 60,
                                                  m_pic->height() * kTwipsPorPixel - 60);
        if (!figura.isNull())
            m_pic->setPixmap(QPixmap::fromImage(figura));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("BuscaIconeFormula"));
    }
}

// Replaces the picture of the record shown. The image is written under the formula's code, so a
// click does nothing outside navigation mode. The file goes to the database at once, apart from
// the record's save, and the label is then filled again from what was stored.
void FrmCadFormula::PicFormula_Click()
{
    const QString codigo = Caixa("Codigo")->text();
    if (Cadastro().Modo() != ClsCadastro::Navegacao || !RuntimeVB::IsNumeric(codigo))
        return;
    try {
        QFileDialog dialogo(this, QStringLiteral("Carregar Icone da formula"), RetornaCaminhoApp(Contexto()),
                            QStringLiteral("Imagem JPEG (*.jpg *.jpeg)"));
        dialogo.setObjectName(QStringLiteral("CommonDialog1"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SalvaIconeFormula(Banco(), codigo.toInt(), dialogo.selectedFiles().constFirst());
        QApplication::restoreOverrideCursor();
        BuscaIconeFormula();
    } catch (...) {
        // The error can come before the cursor was set, while it is set or after it was restored,
        // so it is taken off only if present, and before TrataErro reports.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        TrataErro(Contexto(), QStringLiteral("SalvaIconeFormula"));
    }
}

// The test window is created on the first click and reused. It gets the texts as they stand in the
// boxes, saved or not, so an expression can be tried before it is stored.
void FrmCadFormula::CmdTestar_Click()
{
    if (!m_teste) {
        m_teste = new FrmFormulaTeste(Contexto(), this);
    }
    m_teste->show();
    m_teste->activateWindow();
    m_teste->setFocus();
    QString v[7];
    // n = 0 reads Ds_Par1 and n = 6 reads Ds_Par7. The temporary byte array lives until the end of
    // the statement, so the pointer given to Caixa stays valid through the call.
    for (int n = 0; n < 7; ++n)
        v[n] = Caixa(QStringLiteral("Ds_Par%1").arg(n + 1).toLatin1().constData())->text();
    m_teste->MontaFormula(Caixa("Descricao")->text(), Caixa("Formula")->text(), v[0], v[1], v[2], v[3], v[4], v[5],
                          v[6]);
}

// A QLabel has no clicked signal, so the left button's release sent to the picture stands for a
// click, and returning true keeps it from the label. Everything else goes to the base class, whose
// own filter must keep working.
bool FrmCadFormula::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_pic && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        PicFormula_Click();
        return true;
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
