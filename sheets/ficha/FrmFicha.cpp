#include "sheets/ficha/FrmFicha.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/ClsColuna.h"
#include "formkit/ClsControlaAncoras.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoResposta.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/ServicosFuncoes.h"
#include "masterdata/auxiliares/TipoStatusOrc.h"
#include "masterdata/clientes/CtrlSemafaro.h"
#include "sheets/ClsFicha.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/ServicosFicha.h"
#include "sheets/TelasContratadasSheets.h"
#include "sheets/ficha/EditorDaFicha.h"
#include "sheets/ficha/LinhasFicha.h"
#include "sheets/ficha/PaginasFicha.h"
#include "sheets/formulas/IconeFormula.h"
#include "sheets/gabaritos/GabaritoView.h"

#include <QBoxLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace {

// The sheet to open at load, kept for the process as the old form's public variable was.
struct EstadoFicha {
    qint32 NrInicio = 0;
};

} // namespace

// The editor as its pages see it.
class FrmFicha::Editor final : public EditorDaFicha {
public:
    explicit Editor(FrmFicha& ficha) : m_ficha(ficha) {}

    QWidget& Janela() override { return m_ficha; }
    QTabWidget* Abas() const override { return m_ficha.Abas(); }
    QWidget* Pagina(const QString& nome) const override { return m_ficha.Pagina(nome); }
    QBoxLayout* Espaco(const QString& nome, cadastro::Lugar lugar) override { return m_ficha.Espaco(nome, lugar); }
    qint32 NrFicha() const override { return m_ficha.NrFicha(); }
    bool EmEdicao() const override { return m_ficha.Cadastro().Modo() != ClsCadastro::Navegacao; }
    qint32 EmpresaUsuario() const override { return m_ficha.Cadastro().Empresa(); }
    QString Cliente() const override { return m_ficha.CtrlLookup(QStringLiteral("CtrlCli"))->Codigo(); }
    QString Desenho() const override { return m_ficha.CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(); }
    QString Revisao() const override { return m_ficha.Text(34)->text(); }
    QString Empresa() const override { return m_ficha.CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo(); }
    void Foca(Campo campo) override
    {
        m_ficha.CtrlLookup(campo == Campo::Cliente ? QStringLiteral("CtrlCli") : QStringLiteral("CtrlDesenho"))
            ->setFocus();
    }
    void TrocaRevisao(const QString& revisao) override { m_ficha.TrocaRevisao(revisao); }
    bool PodeAlterar() const override { return m_ficha.PodeAlterar(); }
    bool ValidaProjetoAprovado() override { return m_ficha.ValidaProjetoAprovado(); }
    void CustoMudou(int tipo) override
    {
        switch (tipo) {
        case LinhasFicha::PT: m_ficha.SomaPT(); break;
        case LinhasFicha::MP: m_ficha.SomaMP(); break;
        case LinhasFicha::TT: m_ficha.SomaTrat(); break;
        case LinhasFicha::AG: m_ficha.SomaAgre(); break;
        case LinhasFicha::IN: m_ficha.SomaIN(); break;
        default: break;
        }
    }
    void TotalGeral() override { m_ficha.TotalGeral(); }

private:
    FrmFicha& m_ficha;
};

cadastro::Definicao FrmFicha::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmFicha");
    d.titulo = QStringLiteral("Ficha Técnica");
    // clang-format off
    d.controles = {
        // control          column              label                                   input kind    length  notes                     tab        frame
        {"Text(0)",         "NrOrc",            "",                                     "N",          0,      CaixaCodigo | Oculto},
        {"LblNr",           "",                 "Número Ficha Técnica",                 Tipo::Rotulo, 8,      Nenhuma,                  "",        "FmDes"},
        {"LblData",         "",                 "Data Ficha Técnica",                   Tipo::Rotulo, 10,     MesmaLinha,               "",        "FmDes"},
        {"CbTipo",          "Tipo",             "Tipo:",                                Tipo::Combo,  18,     Nenhuma,                  "",        "FmDes"},
        {"CkAprov",         "Aprovado",         "Aprov.",                               Tipo::Marca,  0,      MesmaLinha,               "",        "FmDes"},
        {"CtrlDesenho",     "",                 "Número Desenho:",                      Tipo::Lookup, 20,     Nenhuma,                  "",        "FmDes"},
        {"Text(34)",        "Revisao",          "Rev.:",                                "T",          6,      MesmaLinha,               "",        "FmDes"},
        {"Text(17)",        "",                 "Código:",                              "",           14,     Desabilitado,             "",        "FmDes"},
        {"Text(18)",        "DesenhoCAM",       "Desenho CAM:",                         "T",          14,     MesmaLinha,               "",        "FmDes"},
        {"Text(4)",         "Denominacao",      "Denominação:",                         "T",          28,     Nenhuma,                  "",        "FmDes"},
        {"CtrlCli",         "Cliente",          "Cliente:",                             Tipo::Lookup, 17,     MudancaEdita,             "",        "FmCli"},
        {"CtrlCon",         "",                 "Contato:",                             Tipo::Lookup, 17,     CodigoOculto,             "",        "FmCli"},
        {"Text(2)",         "",                 "Telefone:",                            "",           16,     Nenhuma,                  "",        "FmCli"},
        {"CtrlEmp",         "Empresa",          "Empresa:",                             Tipo::Lookup, 17,     MudancaEdita,             "",        "FmCli"},
        {"Text(27)",        "Quant",            "Qt. Pçs:",                             "N",          8,      Nenhuma,                  "",        "FmCli"},
        // The cost and price panel.
        {"LblVlrOper",      "",                 "Operações:",                           Tipo::Rotulo, 8,     Nenhuma,                  "",        "FmMargem"},
        {"LblVlrMP",        "",                 "Matéria Prima:",                       Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblVlrTrat",      "",                 "Terceiros:",                           Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblVlrAgre",      "",                 "Agregados:",                           Tipo::Rotulo, 8,     Nenhuma,                  "",        "FmMargem"},
        {"LblVlrIn",        "",                 "Insumos:",                             Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblTot",          "",                 "Custo Geral:",                         Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblComissao",     "Comissao",         "Comissão",                             Tipo::Rotulo, 5,      Nenhuma,                  "",        "FmMargem"},
        {"LblOutrosImpostos", "OutrosImpostos", "Outros Impostos",                      Tipo::Rotulo, 5,      MesmaLinha,               "",        "FmMargem"},
        {"LblAd2",          "Adicional",        "Adicionais",                           Tipo::Rotulo, 5,      MesmaLinha,               "",        "FmMargem"},
        {"LblComissaoVlr",  "",                 "Valor:",                               Tipo::Rotulo, 8,     Nenhuma,                  "",        "FmMargem"},
        {"LblOutrosImpostosVlr", "",            "Valor:",                               Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblAd2Vlr",       "",                 "Valor:",                               Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"LblICMS",         "",                 "ICMS",                                 Tipo::Rotulo, 5,      Nenhuma,                  "",        "FmMargem"},
        {"LblICMSVlr",      "",                 "Valor:",                               Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"Text(8)",         "ICMS",             "ICMS (Incluso):",                      "",           6,      MesmaLinha,               "",        "FmMargem"},
        {"Text(6)",         "IPI",              "IPI (não Incluso):",                   "",           6,      Nenhuma,                  "",        "FmMargem"},
        {"ChkPorcentual",   "3Por",             "3%",                                   Tipo::Marca,  0,      MesmaLinha,               "",        "FmMargem"},
        {"LblVlrKgMP",      "",                 "Vlr Venda por KG",                     Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"Text(1)",         "Margem",           "% Prog.:",                             "N",          6,      Nenhuma,                  "",        "FmMargem"},
        {"CmdAplicaMargem", "",                 ">",                                    Tipo::Botao,  0,      MesmaLinha,               "",        "FmMargem"},
        {"Text(28)",        "ValorNeg",         "Vlr &Neg.:",                           "N",          9,     MesmaLinha,               "",        "FmMargem"},
        {"LblMargem",       "",                 "Margem:",                              Tipo::Rotulo, 5,      Nenhuma,                  "",        "FmMargem"},
        {"LblMargemVlr",    "",                 "Valor:",                               Tipo::Rotulo, 8,     MesmaLinha,               "",        "FmMargem"},
        {"CmdAtu",          "",                 "Atualizar &Valores",                   Tipo::Botao,  0,      MesmaLinha,               "",        "FmMargem"},
        {"ChkMPCli",        "MPCli",            "Matéria Prima Fornecida pelo Cliente", Tipo::Marca,  0,      Nenhuma,                  "",        "FmMargem"},
        {"ChkTratCli",      "TratCli",          "Serviço de terceiros responsabilidade do Cliente", Tipo::Marca, 0, Nenhuma,         "",        "FmMargem"},
        // The six sale prices.
        {"LblMar(0)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(0)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        {"LblMar(1)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(1)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        {"LblMar(2)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(2)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        {"LblMar(3)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(3)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        {"LblMar(4)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(4)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        {"LblMar(5)",       "",                 "",                                     Tipo::Rotulo, 4,      SemRotulo,                "",        "FmPrecos"},
        {"LblVen(5)",       "",                 "",                                     Tipo::Rotulo, 11,     MesmaLinha | SemRotulo,   "",        "FmPrecos"},
        // "Geral": the general conditions and the notes.
        {"CtrlResp",        "Vendedor",         "Responsável:",                         Tipo::Lookup, 30,     MudancaEdita,             "TabGeral", "FmGeral"},
        {"CtrlPgto",        "CodPrazo",         "Condição de Pagamento",                Tipo::Lookup, 30,     MudancaEdita,             "TabGeral", "FmGeral"},
        {"CtrlClaFis",      "ClasFiscal",       "Classificação fiscal:",                Tipo::Lookup, 30,     MudancaEdita,             "TabGeral", "FmGeral"},
        {"CtrlGruH",        "GrupoH",           "Grupo de produtos:",                   Tipo::Lookup, 30,     MudancaEdita,             "TabGeral", "FmGeral"},
        {"OpDest(0)",       "",                 "Dest.",                                Tipo::Opcao,  0,      Nenhuma,                  "TabGeral", "FmFrete", 1},
        {"OpDest(1)",       "",                 "Emit.",                                Tipo::Opcao,  0,      MesmaLinha,               "TabGeral", "FmFrete", 0},
        {"Text(5)",         "PrazoEntr",        "Prazo Entrega:",                       "T",          30,     Nenhuma,                  "TabGeral", "FmGeral"},
        {"Text(7)",         "FormaPgto",        "Forma Pagamento:",                     "T",          30,     MesmaLinha,               "TabGeral", "FmGeral"},
        {"Text(9)",         "Validade",         "Validade:",                            "T",          20,     Nenhuma,                  "TabGeral", "FmGeral"},
        {"Text(16)",        "LeadTime",         "LeadTime(dias):",                      "N",          6,      MesmaLinha,               "TabGeral", "FmGeral"},
        {"Text(20)",        "LoteMinimo",       "Lote Minimo:",                         "N",          10,     Nenhuma,                  "TabGeral", "FmGeral"},
        {"Text(21)",        "QtdMulti",         "Qtd Multipla:",                        "N",          6,      MesmaLinha,               "TabGeral", "FmGeral"},
        {"ChkUsaQtdApon",   "UsaQtdApon",       "Qtd Apontamento",                      Tipo::Marca,  0,      MesmaLinha,               "TabGeral", "FmGeral"},
        {"LblCriadoPor",    "CriadoPor",        "Criado por:",                          Tipo::Rotulo, 20,     Nenhuma,                  "TabGeral", "FmGeral"},
        {"LblAlteradoPor",  "",                 "Alterado por:",                        Tipo::Rotulo, 20,     MesmaLinha,               "TabGeral", "FmGeral"},
        {"Label28",         "",                 "Em:",                                  Tipo::Rotulo, 10,     MesmaLinha,               "TabGeral", "FmGeral"},
        {"Text(29)",        "Obs",              "Observações:",                         "T",          0,      MultiLinha | Largo,       "TabGeral"},
        // "Margens": the differentiated margins and their adjustments.
        {"Text(3)", "MarPT", "Operações:", "N", 8, Nenhuma, "TabMargens", "FrmMargens"},
        {"Text(12)", "AjustePT", "Ajuste:", "N", 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblPerPT", "", "Margem", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblDifPT", "", "Diferença", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"Text(37)", "MarMP", "Matéria Prima:", "N", 8, Nenhuma, "TabMargens", "FrmMargens"},
        {"Text(13)", "AjusteMP", "Ajuste:", "N", 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblPerMP", "", "Margem", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblDifMP", "", "Diferença", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"Text(38)", "MarTrat", "Serviço:", "N", 8, Nenhuma, "TabMargens", "FrmMargens"},
        {"Text(14)", "AjusteTT", "Ajuste:", "N", 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblPerTT", "", "Margem", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblDifTT", "", "Diferença", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"Text(39)", "MarAgre", "Agregados:", "N", 8, Nenhuma, "TabMargens", "FrmMargens"},
        {"Text(15)", "AjusteAG", "Ajuste:", "N", 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblPerAG", "", "Margem", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblDifAG", "", "Diferença", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"Text(10)", "MarIN", "Insumos:", "N", 8, Nenhuma, "TabMargens", "FrmMargens"},
        {"Text(11)", "AjusteIN", "Ajuste:", "N", 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblPerIN", "", "Margem", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"LblDifIN", "", "Diferença", Tipo::Rotulo, 8, MesmaLinha, "TabMargens", "FrmMargens"},
        {"CmdAplicarMargens", "", ">", Tipo::Botao, 0, Nenhuma, "TabMargens", "FrmMargens"},
        // "Adicionais" (hidden).
        {"Text(19)",        "OrdemCompra",      "Ordem Compra:",                        "T",          30,     Nenhuma,                  "TabAdicionais", "FmAdicionais"},
    };
    d.abas = {
        {"TabOperacoes", "Operações (F1)"}, {"TabMP", "Matérias Primas (F2)"}, {"TabServico", "Serviço (F3)"},
        {"TabAgregados", "Agregados (F4)"}, {"TabInsumos", "Insumos(F5)"}, {"TabGeral", "Geral"},
        {"TabMargens", "Margens"}, {"TabRNC", "RNCs"}, {"TabAdicionais", "Adicionais"},
        {"TabDimensionais", "Dimensionais"}, {"TabRevisoes", "Revisões"}, {"TabDesvios", "Desvios e Exclusões"},
    };
    d.nomeAbas = QStringLiteral("Tabela");
    d.molduras = {
        {"FmDes", "Ficha Técnica"}, {"FmCli", "Cliente:", "", true}, {"FmMargem", "Custos e Preço"},
        {"FmPrecos", "Preços Venda:", "", true},
        {"FmGeral", "Condições Gerais", "TabGeral"}, {"FmFrete", "Frete por Conta:", "TabGeral", false, "FmGeral"},
        {"FrmMargens", "Margens Diferenciadas", "TabMargens"},
        {"FmAdicionais", "Adicionais", "TabAdicionais"},
    };
    d.comandos = {{"CmdDup", "&Duplicar"},     {"CmdLoc", "Locali&zar"},     {"CmdPrint", "Gerar &Projeto"},
                  {"CmdImprimir", "Imprimir"}, {"CmdExporta", "Exportar"}, {"CmdImporta", "Importar"}};
    d.interfaces = {
        "MnAdiOrc",
        {
            {"CtrlClaFis", "Select codigo,Descricao,textoclassificacao from CadClaFis order by descricao", "Codigo",
             "descricao", "descricao"},
        },
        {0, "CadFicha", "NrOrc", 1, "", "NrOrc", ""},
    };
    // clang-format on
    return d;
}

FrmFicha::FrmFicha(ContextoSistema& ctx, QWidget* parent) : FormularioFicha(ctx, Tabelas(), parent)
{
    setWindowTitle(QStringLiteral("Ficha Técnica"));
    QComboBox* tipo = Combo(QStringLiteral("CbTipo"));
    const QStringList tipos{QStringLiteral("Venda"), QStringLiteral("Industrialização"), QStringLiteral("Serviço"),
                            QStringLiteral("Venda consumidor final")};
    for (int i = 0; i < tipos.size(); ++i)
        tipo->addItem(tipos[i], i);
    connect(tipo, &QComboBox::activated, this, [this] { ExecutaHook(61); });
    Text(34)->setToolTip(QStringLiteral("Revisão do Desenho"));
    // The drawing and the contact are texts of the sheet, not only rows of their lists.
    CtrlLookup(QStringLiteral("CtrlDesenho"))->CamposLivre = true;
    CtrlLookup(QStringLiteral("CtrlCon"))->CamposLivre = true;
    Text(1)->setToolTip(QStringLiteral("Margem Programada"));
    Text(7)->setToolTip(QStringLiteral("Campo Obsoleto( mantido somente para compatibilidade)"));

    // The customer's status light beside the customer lookup.
    QGroupBox* cliente = Moldura(QStringLiteral("FmCli"));
    CtrlSemafaro1 = new CtrlSemafaro(cliente);
    CtrlSemafaro1->setObjectName(QStringLiteral("CtrlSemafaro1"));
    Espaco(QStringLiteral("FmCli"), cadastro::Lugar::AoLado)->addWidget(CtrlSemafaro1, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* f12 = new QLabel(QStringLiteral("F12 para ver Observações do Cliente"), cliente);
    f12->setObjectName(QStringLiteral("LblObsCliente"));
    Espaco(QStringLiteral("FmCli"))->addWidget(f12);

    // The drawing's picture under the sale prices (beside them the cost row would not fit the
    // editor's designed width).
    QGroupBox* precos = Moldura(QStringLiteral("FmPrecos"));
    m_picIcone = new QLabel(precos);
    m_picIcone->setObjectName(QStringLiteral("PicIcone"));
    m_picIcone->setToolTip(QStringLiteral("Use imagens com fundo branco e com resolução de 200x200 pixels"));
    m_picIcone->setFixedSize(PixelsDeTwips(2250), PixelsDeTwips(2250));
    m_picIcone->setAlignment(Qt::AlignCenter);
    m_picIcone->setFrameShape(QFrame::Box);
    m_picIcone->installEventFilter(this);
    Espaco(QStringLiteral("FmPrecos"))->addWidget(m_picIcone, 0, Qt::AlignHCenter);

    // The actions on the sheet shown; the CAM pair only where a CAM program is configured.
    connect(Botao(QStringLiteral("CmdPrint")), &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(Botao(QStringLiteral("CmdImprimir")), &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(Botao(QStringLiteral("CmdExporta")), &QPushButton::clicked, this, [this] { CmdExporta_Click(); });
    connect(Botao(QStringLiteral("CmdImporta")), &QPushButton::clicked, this, [this] { CmdImporta_Click(); });
    Botao(QStringLiteral("CmdExporta"))->setToolTip(QStringLiteral("Exportar Informações do Desenho"));
    Botao(QStringLiteral("CmdImporta"))->setToolTip(QStringLiteral("Importar Informações do Desenho"));
    for (const char* n : {"CmdExporta", "CmdImporta"})
        Botao(QString::fromLatin1(n))->setVisible(ctx.SoftwareCAMAtivo != 0);

    // Load step 1 and 2: the hidden tabs, then the raw-material switch.
    Abas()->setTabVisible(kAbaAdicionais, false);
    Abas()->setTabVisible(kAbaRevisoes, false);
    Abas()->setTabVisible(kAbaDesvios, false);
    m_desativaMP = Ligado("DesativaMP");
    Moldura(QStringLiteral("FrmMargens"))->setEnabled(Ligado("MPD"));
    Check(QStringLiteral("ChkUsaQtdApon"))->setVisible(Ligado("OSQtdApon"));
    for (const char* n : {"LblVlrOper", "LblVlrMP", "LblVlrTrat", "LblVlrAgre", "LblVlrIn", "LblTot"})
        Rotulo(n)->setText(QStringLiteral("0,00"));
    Rotulo("LblNr")->setText(QStringLiteral("000001"));
    Rotulo("LblData")->setText(Contexto().relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    for (int i : {16, 21})
        Text(i)->installEventFilter(this);
    CtrlLookup(QStringLiteral("CtrlCon"))->installEventFilter(this);
    CtrlLookup(QStringLiteral("CtrlDesenho"))->installEventFilter(this);
    // Every box of the Text array validates as it loses the focus (hook 56).
    for (QLineEdit* caixa : findChildren<QLineEdit*>())
        if (caixa->objectName().startsWith(QLatin1String("Text_")))
            caixa->installEventFilter(this);
    // The drawing lookup loses the focus when it moves out of its boxes (hook 58).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        if (antes && desenho->isAncestorOf(antes) && !(agora && desenho->isAncestorOf(agora))) {
            ExecutaGancho(Contexto(), 58, {.tela = this, .funcoes = false});
        }
    });
    connect(Botao(QStringLiteral("CmdDup")), &QPushButton::clicked, this, [this] { CmdDup_Click(); });
    connect(Botao(QStringLiteral("CmdLoc")), &QPushButton::clicked, this, [this] { CmdLoc_Click(); });
    for (QRadioButton* o : Opcoes(QString()))
        connect(o, &QRadioButton::clicked, this, [this] { Cadastro().Check_Click(); });
    connect(CtrlLookup(QStringLiteral("CtrlDesenho")), &CtrlText::Change, this, [this] {
        if (!Cadastro().NaoFaz())
            Cadastro().Check_Click();
        Text(17)->setText(CtrlLookup(QStringLiteral("CtrlDesenho"))->Codigo());
    });
    connect(CtrlLookup(QStringLiteral("CtrlCon")), &CtrlText::Change, this, [this] {
        // The chosen contact's phone, shown only.
        MostraTelefoneContato();
        if (!Cadastro().NaoFaz())
            Cadastro().Check_Click();
    });
    // The header's reactions, silent while browsing; once per customer or company chosen (the
    // engine marks the record changed on each Change).
    // The drawing lookup lists the chosen customer's products at once, not only once it has had the
    // focus (its search button or a typed drawing would look among the previous customer's).
    connect(CtrlLookup(QStringLiteral("CtrlCli")), &CtrlText::CodigoMudou, this, [this] {
        AddDesenho();
        CtrlCli_Change();
    });
    connect(CtrlLookup(QStringLiteral("CtrlCli")), &CtrlText::AposFecharLocalizar, this, [this](bool& escolheu) {
        if (escolheu && !CtrlLookup(QStringLiteral("CtrlCli"))->Codigo().isEmpty())
            AplicaICMS();
    });
    connect(CtrlLookup(QStringLiteral("CtrlEmp")), &CtrlText::CodigoMudou, this, [this] { CtrlEmp_Change(); });
    connect(CtrlLookup(QStringLiteral("CtrlPgto")), &CtrlText::Change, this, [this] { CtrlPgto_Change(); });
    connect(CtrlLookup(QStringLiteral("CtrlDesenho")), &CtrlText::AposFecharLocalizar, this, [this](bool& escolheu) {
        if (escolheu)
            PreencheDoDesenho();
    });
    Rotulo("LblData")->installEventFilter(this);
    // The company lookup losing the focus opens the workstations of its company again; the contact
    // and drawing lookups taking it open the current customer's lists.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        const auto entra = [antes, agora](QWidget* w) {
            return agora && w->isAncestorOf(agora) && !(antes && w->isAncestorOf(antes));
        };
        if (entra(CtrlLookup(QStringLiteral("CtrlCon"))))
            AbreContatos();
        else if (entra(CtrlLookup(QStringLiteral("CtrlDesenho"))))
            AddDesenho();
        CtrlText* empresa = CtrlLookup(QStringLiteral("CtrlEmp"));
        if (antes && empresa->isAncestorOf(antes) && !(agora && empresa->isAncestorOf(agora)))
            m_linhas->addPosto();
        CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
        if (antes && cliente->isAncestorOf(antes) && !(agora && cliente->isAncestorOf(agora)))
            AtualizaGridRev();
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        if (antes && desenho->isAncestorOf(antes) && !(agora && desenho->isAncestorOf(agora))) {
            if (!desenho->Codigo().isEmpty() && Text(4)->text().isEmpty())
                PreencheDoDesenho();
            AtualizaGridRev();
        }
    });

    // The panel's own events.
    Botao(QStringLiteral("CmdAplicaMargem"))->setMaximumWidth(PixelsDeTwips(450));
    connect(Botao(QStringLiteral("CmdAplicaMargem")), &QPushButton::clicked, this, [this] { CmdAplicaMargem_Click(); });
    connect(Botao(QStringLiteral("CmdAplicarMargens")), &QPushButton::clicked, this,
            [this] { CmdAplicarMargens_Click(); });
    Botao(QStringLiteral("CmdAplicarMargens"))->setToolTip(QStringLiteral("Aplicar Margens Diferenciadas"));
    connect(Botao(QStringLiteral("CmdAtu")), &QPushButton::clicked, this, [this] { CmdAtu_Click(); });
    for (const char* n : {"LblMargem", "LblComissao", "LblOutrosImpostos", "LblAd2"})
        Rotulo(n)->installEventFilter(this);
    for (int i = 0; i < 6; ++i) {
        QWidget* margem = Controle(QStringLiteral("LblMar(%1)").arg(i));
        margem->setToolTip(QStringLiteral("Duplo clique sobre a margem para modificar."));
        margem->installEventFilter(this);
    }
    connect(Check(QStringLiteral("ChkPorcentual")), &QCheckBox::clicked, this, [this] {
        Cadastro().Check_Click();
        TotalGeral();
    });
    connect(Check(QStringLiteral("ChkTratCli")), &QCheckBox::clicked, this, [this] {
        Cadastro().Check_Click();
        SomaTrat();
        TotalGeral();
    });
    connect(Check(QStringLiteral("ChkMPCli")), &QCheckBox::clicked, this, [this] { ChkMPCli_Click(); });
    connect(Text(8), &QLineEdit::textChanged, this, [this] {
        if (Cadastro().Modo() != 0 && !Cadastro().NaoFaz())
            TotalGeral();
    });
    for (int i : {3, 10, 11, 12, 13, 14, 15, 28, 37, 38, 39})
        connect(Text(i), &QLineEdit::textChanged, this, [this] {
            if (Cadastro().Modo() != 0 && !Cadastro().NaoFaz())
                AtualizaMargem();
        });
    for (int i : {6, 8})
        Text(i)->installEventFilter(this);
    const bool porKg = Ligado("FichaVlrKGMP");
    Rotulo("LblVlrKgMP")->setVisible(porKg);
    RotuloDe(QStringLiteral("LblVlrKgMP"))->setVisible(porKg);

    // Selecting the tab "RNCs" reloads its list.
    connect(Abas(), &QTabWidget::currentChanged, this, [this](int aba) {
        if (Abas()->widget(aba) == Pagina(QStringLiteral("TabRNC")))
            AtualizaRNC();
    });
    // The line pages are built before the load, which sets them up.
    m_editor = std::make_unique<Editor>(*this);
    m_linhas = new LinhasFicha(*m_editor, ctx);
    m_paginas = new PaginasFicha(*m_editor, ctx);
    // Load step 2, once the line pages exist: the raw-material switch.
    if (m_desativaMP)
        DesativaMateriaPrima();

    Carrega();

    // Load step 15: the sheet asked for, or the last one.
    const qint32 inicio = NrInicio(ctx);
    if (inicio != 0)
        Cadastro().setCodigo(QString::number(inicio));
    else
        Cadastro().Form_KeyDown(Qt::Key_PageDown, Qt::ControlModifier);
}

FrmFicha::~FrmFicha()
{
    // Closing the window moves the focus: the focus watchers of the form and its line pages must
    // not run on a form half destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    disconnect(qApp, &QApplication::focusChanged, m_linhas, nullptr);
    DefineNrInicio(Contexto(), 0);
    // The pages go before the editor they see.
    delete m_paginas;
    delete m_linhas;
}

qint32 FrmFicha::NrInicio(ContextoSistema& ctx)
{
    return ctx.EstadoBiblioteca<EstadoFicha>().NrInicio;
}

void FrmFicha::DefineNrInicio(ContextoSistema& ctx, qint32 NrOrc)
{
    ctx.EstadoBiblioteca<EstadoFicha>().NrInicio = NrOrc;
}

void FrmFicha::DesativaMateriaPrima()
{
    Abas()->setTabVisible(1, false);
    Abas()->setTabText(3, QStringLiteral("&Materiais(F4)"));
    if (QLabel* l = RotuloDe(QStringLiteral("LblVlrAgre")))
        l->setText(QStringLiteral("Materiais:"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("LblLookup_AG")))
        l->setText(QStringLiteral("Materiais:"));
    if (QLabel* l = RotuloDe(QStringLiteral("Text(39)")))
        l->setText(QStringLiteral("Materiais"));
    if (auto* agregados = findChild<CtrlText*>(QStringLiteral("CtrlAgre")))
        agregados->Rotulo = QStringLiteral("Localizar Materiais");
    // The raw-material cost and its row of the differentiated margins go; the grid rows below
    // close up, each taking the place of the row above.
    for (const char* n : {"LblVlrMP", "Text(37)", "Text(13)", "LblPerMP", "LblDifMP"}) {
        Controle(QString::fromLatin1(n))->hide();
        if (QLabel* l = RotuloDe(QString::fromLatin1(n)))
            l->hide();
    }
}

// ---- Load ----------------------------------------------------------------------------------------

void FrmFicha::Form_Load()
{
    ContextoSistema& ctx = Contexto();
    ExecutaHook(50);
    // The anchor object follows the form's resizes; the Qt layouts keep the controls at their
    // edges, and the object raises its events around each resize and keeps the user's window
    // size and position. Hook 51 may anchor more controls.
    // The designed size; the user's own, restored with the anchors, wins over it.
    resize(PixelsDeTwips(13965), PixelsDeTwips(9540));
    m_ancoras = new ClsControlaAncoras(Contexto(), this);
    m_ancoras->Inicializa(this);
    connect(m_ancoras, &ClsControlaAncoras::AntesDoResize, this, &FrmFicha::Ancoras_AntesDoResize);
    connect(m_ancoras, &ClsControlaAncoras::DepoisDoResize, this, &FrmFicha::Ancoras_DepoisDoResize);
    ExecutaGancho(ctx, this, 51, {{"Ancoras", m_ancoras}});
    m_ancoras->ConcluiConfiguracao();
    try {
        const ClsAcesso acesso(&ctx);
        m_podeAlterar = ctx.LoginFabricante
            || acesso.Permissao(QStringLiteral("MnAdiOrc")).NaoUpd == ClsAcessoOpc::Falso;
        const qint32 empresa = acesso.getEmpresa();
        QString sql = QStringLiteral("Select Codigo,Descricao,case when inativo=0 then 'Não' else 'Sim' end as Inativo"
                                     " from CadFunTez ");
        if (empresa != 0)
            sql += QStringLiteral("where empresa=") + Banco().LiteralInteiro(empresa) + QLatin1Char(' ');
        CtrlText* resp = CtrlLookup(QStringLiteral("CtrlResp"));
        resp->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Código")),
                             ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Nome"), 3000)});
        resp->Abre(sql + QStringLiteral("order by descricao"), &Banco(), QStringLiteral("codigo"),
                   QStringLiteral("descricao"), QStringLiteral("descricao"));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.Form_Load"), &Banco());
    }
    m_adMaisJuros = Ligado("AdMaisJurosF");
    try {
        // The product groups as a tree of their hierarchy.
        CtrlText* grupo = CtrlLookup(QStringLiteral("CtrlGruH"));
        grupo->DefineColunas({ClsColuna(QStringLiteral("id_gru"), QString(), 0, false),
                              ClsColuna(QStringLiteral("Pai"), QString(), 0, false),
                              ClsColuna(QStringLiteral("Hierarquia"), QString(), 0, false),
                              ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"))});
        grupo->Abre(QStringLiteral("Select ID_Gru,Pai,Hierarquia,descricao From CadGruH Order by Pai,Descricao "),
                    &Banco(), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"), QStringLiteral("Descricao"),
                    QStringLiteral("Hierarquia"), QStringLiteral("Pai"), QStringLiteral("ID_Gru"),
                    QStringLiteral("Descricao"),
                    QStringLiteral("Select ID_Gru,Pai,Hierarquia,mostradescricao,descricao From CadGruH"));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.Form_Load"), &Banco());
    }
    AddCli();
    AddEmp();
    m_linhas->Inicializa();
    AddPgto();
    CtrlSemafaro1->setCtrlCliente(CtrlLookup(QStringLiteral("CtrlCli")));
    m_paginas->Inicializa();
}

void FrmFicha::AtualizaRNC()
{
    m_linhas->AtualizaRNC();
}

void FrmFicha::MostraObsCliente()
{
    ObservacaoCliente(true);
}

// ---- Links: projects, files, picture ------------------------------------------------------------

void FrmFicha::AtualizaProj()
{
    m_linhas->AtualizaProj();
}

void FrmFicha::AtualizaArq()
{
    m_linhas->AtualizaArq();
}

void FrmFicha::BuscaIconeFicha()
{
    try {
        // The record's stored customer, drawing and revision, not the boxes being edited.
        const QImage figura = ModuloProjeto::CarregaIconePicture(
            Contexto(), static_cast<qint32>(RetornaNumero(ValorLido("Cliente"))), RuntimeVB::TextoDe(ValorLido("Desenho")),
            RuntimeVB::TextoDe(ValorLido("Revisao")), static_cast<float>(m_picIcone->width() * kTwipsPorPixel - 60));
        if (figura.isNull())
            m_picIcone->clear();
        else
            m_picIcone->setPixmap(QPixmap::fromImage(figura));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("BuscaIconeFicha"), &Banco());
    }
}

void FrmFicha::PicIcone_DblClick()
{
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    const QString desenho = CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao();
    if (cliente.isEmpty() || desenho.isEmpty())
        return;
    try {
        QFileDialog dialogo(this, QStringLiteral("Carregar Icone do Desenho"), RetornaCaminhoApp(Contexto()),
                            QStringLiteral("Imagem JPEG (*.jpg *.jpeg)"));
        dialogo.setObjectName(QStringLiteral("CommonDialog1"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return;
        {
            Ampulheta ampulheta;
            // A file that is no picture, or a too large one, is refused with its message.
            SalvaIconeArquivoDesenho(Banco(), dialogo.selectedFiles().constFirst(),
                                     static_cast<qint32>(RetornaNumero(cliente)), desenho, Text(34)->text());
        }
        BuscaIconeFicha();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.PicIcone_DblClick"), &Banco());
    }
}

// ---- Actions: project, print, CAM ----------------------------------------------------------------

void FrmFicha::CmdPrint_Click()
{
    ContextoSistema& ctx = Contexto();
    try {
        if (ClsAcesso(&ctx).Permissao(QStringLiteral("MnuProjetos")).NaoAdd != ClsAcessoOpc::Falso) {
            Informa(QStringLiteral("Você não tem permissão para adicionar!"));
            return;
        }
        ClsCampo resposta;
        resposta.Visivel = false;
        if (GanchoInterrompe(ctx, *this, 46, resposta))
            return;
        ProjetoViaFicha* projetos = ctx.Servicos().Procura<ProjetoViaFicha>();
        if (!projetos) {
            Informa(ProjetosFicha::Indisponivel());
            return;
        }
        const qint32 nr = NrFicha();
        // Any item holding the sheet asks, a project numbered 0 too.
        const QVariant existente = Banco()
                                       .ConsultaValor(
                                           QStringLiteral("SELECT id_projeto FROM cadprojetoorc WHERE nrorc = ?"
                                                          " ORDER BY id_proorc LIMIT 1"),
                                           {nr})
                                       .ValorOuLanca();
        if (!RuntimeVB::IsNull(existente) && !RuntimeVB::IsEmpty(existente) && RuntimeVB::IsNumeric(existente)
            && !Pergunta(QStringLiteral("Já existem projetos com essa ficha técnica, deseja realmente gerar outro"
                                        " projeto para essa ficha?")))
            return;
        projetos->CriaProjetoViaOrc(nr, CtrlLookup(QStringLiteral("CtrlCli"))->Descricao());
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.CmdPrint_Click"), &Banco());
    }
}

void FrmFicha::CmdImprimir_Click()
{
    ContextoSistema& ctx = Contexto();
    try {
        // Previewed in a modal viewer, no print prompt, the template's own printer set-up.
        NovoRelatorio(ctx)->Visualiza(QStringLiteral("RelFicha"),
                                      QStringLiteral("{CadFicha.NrOrc} = ") + QString::number(NrFicha()), QString(),
                                      true, false, true);
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.CmdImprimir_Click"), &Banco());
    }
}

void FrmFicha::CmdExporta_Click()
{
    ContextoSistema& ctx = Contexto();
    CAMScripts* cam = ctx.Servicos().Procura<CAMScripts>();
    if (!cam) {
        Informa(ImportacaoCAMFicha::Indisponivel());
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja Exportar esta Ficha?")))
        return;
    try {
        if (cam->ExportaCAM(NrFicha(), false, false))
            ctx.dialogos->Mensagem(QStringLiteral("Ficha Técnica Exportada com Sucesso!"), Dialogos::Icone::Exclamacao,
                                   ctx.TituloPrograma);
        else
            Informa(QStringLiteral("Não foi possível Exportar a Ficha Técnica."));
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.CmdExporta_Click"), &Banco());
    }
}

void FrmFicha::CmdImporta_Click()
{
    ContextoSistema& ctx = Contexto();
    if (Cadastro().Modo() != 0) {
        Informa(QStringLiteral("Salve a Ficha antes de Importar."));
        return;
    }
    const QString desenho = CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao();
    if (desenho.isEmpty()) {
        Informa(QStringLiteral("É necessário preencher o campo Desenho."));
        return;
    }
    ImportacaoCAMFicha* cam = ctx.Servicos().Procura<ImportacaoCAMFicha>();
    if (!cam) {
        Informa(ImportacaoCAMFicha::Indisponivel());
        return;
    }
    ProjetosScripts* projetos = ctx.Servicos().Procura<ProjetosScripts>();
    if (!projetos) {
        Informa(ProjetosFicha::Indisponivel());
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja Realmente Importar?")))
        return;
    const qint32 nr = NrFicha();
    DBFunc& db = Banco();
    try {
        // The CAM program's values and the re-pricing stand or fall together.
        Ampulheta ampulheta;
        GuardaTransacao transacao(db);
        cam->ImportaCAM(desenho, nr);
        projetos->AtualizaFichasLista({nr}, true);
        transacao.Confirma();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.CmdImporta_Click"), &db);
    }
    AtualizaMP();
    AtualizaPosto();
    TotalGeral();
    BuscaIconeFicha();
}

void FrmFicha::TrocaRevisao(const QString& revisao)
{
    ClsCadastro& cad = Cadastro();
    const bool navegando = cad.Modo() == ClsCadastro::Navegacao;
    // A browsed sheet is saved at once, through the record engine and its change log.
    if (navegando)
        cad.Check_Click();
    Text(34)->setText(revisao);
    if (navegando && cad.Modo() == ClsCadastro::Edicao)
        cad.Adiciona();
}

void FrmFicha::AtualizaGridRev()
{
    m_paginas->AtualizaGridRev();
}

void FrmFicha::AtualizaPosto()
{
    m_linhas->AtualizaPosto();
}

void FrmFicha::AtualizaMP()
{
    m_linhas->AtualizaMP();
}

void FrmFicha::AtualizaTrat()
{
    m_linhas->AtualizaTrat();
}

void FrmFicha::AtualizaAgre()
{
    m_linhas->AtualizaAgre();
}

void FrmFicha::AtualizaIN()
{
    m_linhas->AtualizaIN();
}

void FrmFicha::AddCli()
{
    ModuloCtrlText::AbreCtrlCliente(*CtrlLookup(QStringLiteral("CtrlCli")));
}

void FrmFicha::AddEmp()
{
    qint32 empresa = 0;
    try {
        empresa = ClsAcesso(&Contexto()).getEmpresa();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.AddEmp"), &Banco());
    }
    ModuloCtrlText::AbreCtrlEmpresa(*CtrlLookup(QStringLiteral("CtrlEmp")), empresa, false);
}

void FrmFicha::AddPgto()
{
    try {
        CtrlText* pgto = CtrlLookup(QStringLiteral("CtrlPgto"));
        pgto->DefineColunas({ClsColuna(QStringLiteral("CodPrazo"), QStringLiteral("Código")),
                             ClsColuna(QStringLiteral("Desprazo"), QStringLiteral("Descrição"))});
        pgto->Abre(QStringLiteral("select codprazo, desprazo from CadPra order by desprazo"), &Banco(),
                   QStringLiteral("codprazo"), QStringLiteral("desprazo"), QStringLiteral("desprazo"));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.AddPgto"), &Banco());
    }
}

// ---- Header reactions ----------------------------------------------------------------------------

void FrmFicha::MostraTelefoneContato()
{
    const QString contato = CtrlLookup(QStringLiteral("CtrlCon"))->Codigo();
    QString numero;
    if (!contato.isEmpty()) {
        try {
            numero = RuntimeVB::TextoDe(
                Banco()
                    .ConsultaValor(
                        QStringLiteral("SELECT numero FROM cadclicon WHERE codcli = ? AND contato = ?"
                                       " ORDER BY contato LIMIT 1"),
                        {static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo())), contato})
                    .ValorOuLanca());
        } catch (...) {
            TrataErro(Contexto(), QStringLiteral("FrmFicha.CtrlCon_Change"), &Banco());
        }
    }
    Text(2)->setText(numero);
}

void FrmFicha::AplicaICMS()
{
    try {
        const QString icms = ModuloProjeto::PegaICMS(
            Contexto(), static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo())), 0,
            Check(QStringLiteral("ChkMPCli"))->isChecked(),
            static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo())),
            std::max(0, Combo(QStringLiteral("CbTipo"))->currentIndex()));
        Text(8)->setText(NumeroDe(icms) ? icms : Registro("ICMS", QStringLiteral("0")));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.PegaICMS"), &Banco());
    }
}

void FrmFicha::CtrlCli_Change()
{
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (Cadastro().Modo() == 0 || cliente.isEmpty())
        return;
    ContextoSistema& ctx = Contexto();
    try {
        DBFunc& db = Banco();
        const qint32 codigo = static_cast<qint32>(RetornaNumero(cliente));
        // A drawing the new customer has no product of keeps its number, not its product.
        CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
        if (!desenho->Descricao().isEmpty() && !desenho->Codigo().isEmpty()
            && !db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadpro WHERE tipoproduto IN (3, 11)"
                                                " AND cliente = ? AND ref = ?)"),
                                 {codigo, desenho->Descricao()})
                    .ValorOuLanca()
                    .toBool()) {
            const QSignalBlocker bloqueio(desenho);
            desenho->setCodigo(QString());
            Text(17)->clear();
        }
        if (Cadastro().Modo() == 1 && Text(1)->text().trimmed().isEmpty())
            Text(1)->setText(RuntimeVB::TextoDe(
                db.ConsultaValor(QStringLiteral("SELECT margempadraofichatecnica FROM cadcli WHERE codicli = ?"),
                                 {codigo})
                    .ValorOuLanca()));
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.CtrlCli_Change"), &Banco());
    }
    AplicaICMS();
    ExecutaGancho(ctx, 33, {.tela = this, .funcoes = false});
}

void FrmFicha::CtrlEmp_Change()
{
    ContextoSistema& ctx = Contexto();
    const QString empresa = CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo();
    if (Cadastro().Modo() == 1 && !empresa.isEmpty()
        && RetornaNumero(Parametro("TipoMargem", QStringLiteral("0"))) == 1) {
        try {
            Rotulo("LblOutrosImpostos")
                ->setText(RuntimeVB::CStr(
                    RetornaNumero(Banco()
                                      .ConsultaValor(QStringLiteral("SELECT impostos FROM cademp WHERE codigo = ?"),
                                                     {RetornaNumero(empresa)})
                                      .ValorOuLanca())));
        } catch (...) {
            TrataErro(ctx, QStringLiteral("FrmFicha.CtrlEmp_Change"), &Banco());
        }
        TotalGeral();
    }
    if (Cadastro().Modo() == 0)
        return;
    if (!CtrlLookup(QStringLiteral("CtrlCli"))->Codigo().isEmpty())
        AplicaICMS();
    ExecutaGancho(ctx, 34, {.tela = this, .funcoes = false});
}

void FrmFicha::CtrlPgto_Change()
{
    const QString prazo = CtrlLookup(QStringLiteral("CtrlPgto"))->Codigo();
    if (!m_adMaisJuros || prazo.isEmpty() || Cadastro().Modo() == 0)
        return;
    try {
        const double perct = RetornaNumero(
            Banco()
                .ConsultaValor(QStringLiteral("SELECT perct FROM cadpra WHERE codprazo = ?"), {RetornaNumero(prazo)})
                .ValorOuLanca());
        Rotulo("LblAd2")->setText(
            RuntimeVB::CStr(RetornaNumero(Parametro("ImpAdi", QStringLiteral("0"))) + perct));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.CtrlPgto_Change"), &Banco());
    }
    TotalGeral();
}

void FrmFicha::PreencheDoDesenho()
{
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    Text(34)->setText(RuntimeVB::TextoDe(desenho->Campo(QStringLiteral("Revisao"))));
    Text(4)->setText(RuntimeVB::TextoDe(desenho->Campo(QStringLiteral("Descricao"))));
}

void FrmFicha::VerificaDesenhoRepetido()
{
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (Cadastro().Modo() == 0 || cliente.isEmpty())
        return;
    try {
        const QVariant outra =
            Banco()
                .ConsultaValor(
                    QStringLiteral("SELECT nrorc FROM cadficha WHERE desenho = ? AND coalesce(revisao, '') = ?"
                                   " AND cliente = ? AND nrorc <> ? ORDER BY nrorc LIMIT 1"),
                    {CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(), Text(34)->text(),
                     static_cast<qint32>(RetornaNumero(cliente)), NrFicha()})
                .ValorOuLanca();
        if (!RuntimeVB::IsNull(outra) && !RuntimeVB::IsEmpty(outra))
            Informa(QStringLiteral("Já Existe uma Ficha Técnica com este mesmo desenho e revisão. Nr.: ")
                    + RuntimeVB::TextoDe(outra));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.VerificaDesenhoRepetido"), &Banco());
    }
}

void FrmFicha::LblData_DblClick()
{
    if (Cadastro().Modo() == 0
        || RetornaNumero(LeParametro(Contexto(), QStringLiteral("Empresa"), QStringLiteral("0"))) != 21)
        return;
    const std::optional<QString> resposta = Contexto().dialogos->InputBox(
        QStringLiteral("Informe a nova data para a ficha tecnica."), Contexto().TituloPrograma,
        Rotulo("LblData")->text());
    if (!resposta)
        return;
    // A date as the date boxes read it: day first, "02/13/2024" is none.
    if (const std::optional<QDate> data = TextoDigitado::Data(Contexto(), *resposta))
        Rotulo("LblData")->setText(data->toString(QStringLiteral("dd/MM/yyyy")));
}

void FrmFicha::AddDesenho()
{
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    desenho->DefineColunas({ClsColuna(QStringLiteral("Ref"), QStringLiteral("Desenho")),
                            ClsColuna(QStringLiteral("Revisao"), QStringLiteral("Revisão"), 800),
                            ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4500),
                            ClsColuna(QStringLiteral("TipoProduto"), QStringLiteral("Tipo"), 1500)});
    desenho->Abre(QStringLiteral("select p.codigo, p.ref, p.revisao, p.descricao, t.descricao as TipoProduto"
                                 " from cadpro p left join cadtipopro t on t.codigo = p.tipoproduto"
                                 " where p.cliente = ")
                      + Banco().LiteralInteiro(cliente)
                      + QStringLiteral(" and p.tipoproduto in (3, 11) and coalesce(p.inativo, 0) = 0"
                                       " order by p.ref, p.revisao"),
                  &Banco(), QStringLiteral("codigo"), QStringLiteral("ref"), QStringLiteral("ref"));
}

void FrmFicha::AbreContatos()
{
    CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
    const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    const bool outro = AbreListaContatos(cliente, m_clienteContatos);
    const QSignalBlocker bloqueio(contato);
    if (outro)
        contato->Clear();
    m_clienteContatos = cliente;
    if (Banco().RecordCount(QStringLiteral("cadclicon"), QStringLiteral("codcli=") + Banco().LiteralInteiro(cliente))
        == 1)
        contato->setDescricao(RuntimeVB::TextoDe(
            Banco()
                .ConsultaValor(QStringLiteral("SELECT contato FROM cadclicon WHERE codcli = ? LIMIT 1"), {cliente})
                .ValorOuLanca()));
}

void FrmFicha::Ancoras_AntesDoResize()
{
    m_abaAntesResize = Abas()->currentIndex();
    Abas()->setCurrentIndex(0);
}

void FrmFicha::Ancoras_DepoisDoResize()
{
    Abas()->setCurrentIndex(m_abaAntesResize);
}

// ---- The cost and price panel --------------------------------------------------------------------

QString FrmFicha::FormataValor(double valor) const
{
    return ValorDecimal::De(valor).Formata(Contexto().CasasDecimaisOrc);
}

void FrmFicha::Soma(const char* rotulo, const char* tipo, bool zero)
{
    // Called after every change of the lines, from the lists' own handlers: a sum past what a
    // price can hold (lines written by another program) is reported here, never raised there.
    try {
        double soma = 0;
        if (!zero)
            soma = RetornaNumero(Banco()
                                     .ConsultaValor(QStringLiteral("SELECT sum(par7) FROM caditemorc WHERE tipo = ?"
                                                                   " AND nrorc = ?"),
                                                    {QString::fromLatin1(tipo), RetornaNumero(Rotulo("LblNr")->text())})
                                     .ValorOuLanca());
        Rotulo(rotulo)->setText(FormataValor(soma));
    } catch (...) {
        Rotulo(rotulo)->clear();
        TrataErro(Contexto(), QStringLiteral("FrmFicha.Soma") + QString::fromLatin1(tipo), &Banco());
    }
}

void FrmFicha::SomaPT()
{
    Soma("LblVlrOper", "PT", false);
}

void FrmFicha::SomaMP()
{
    Soma("LblVlrMP", "MP", Check(QStringLiteral("ChkMPCli"))->isChecked());
}

void FrmFicha::SomaTrat()
{
    Soma("LblVlrTrat", "TT", Check(QStringLiteral("ChkTratCli"))->isChecked());
}

void FrmFicha::SomaAgre()
{
    Soma("LblVlrAgre", "AG", false);
}

void FrmFicha::SomaIN()
{
    Soma("LblVlrIn", "IN", false);
}

ModuloProjeto::EntradaVlrVenda FrmFicha::EntradaPreco(int tipoMargem, double margem, bool comCategorias)
{
    auto num = [](const QString& t) { return RetornaNumero(t); };
    // The boxes the clerk types into are read as the number boxes read them.
    auto caixa = [this](int i) { return NumeroDaCaixa(i).value_or(0); };
    ModuloProjeto::EntradaVlrVenda e;
    e.TipoMargem = tipoMargem;
    e.Custo = num(Rotulo("LblTot")->text());
    e.OutrosImpostos = num(Rotulo("LblOutrosImpostos")->text());
    e.Margem = margem;
    e.TresPorcento = Check(QStringLiteral("ChkPorcentual"))->isChecked();
    if (comCategorias) {
        e.CustoPT = num(Rotulo("LblVlrOper")->text());
        e.CustoMP = num(Rotulo("LblVlrMP")->text());
        e.CustoTrat = num(Rotulo("LblVlrTrat")->text());
        e.CustoAgre = num(Rotulo("LblVlrAgre")->text());
        e.CustoIN = num(Rotulo("LblVlrIn")->text());
        e.MargemPT = caixa(3);
        e.MargemMP = caixa(37);
        e.MargemTrat = caixa(38);
        e.MargemAgre = caixa(39);
        e.MargemIN = caixa(10);
    }
    e.Comissao = num(Rotulo("LblComissao")->text());
    e.Adicional = num(Rotulo("LblAd2")->text());
    e.ICMS = num(Rotulo("LblICMS")->text());
    e.IPI = caixa(6);
    e.Tipo = std::max(0, Combo(QStringLiteral("CbTipo"))->currentIndex());
    return e;
}

void FrmFicha::TotalGeral()
{
    try {
        ValorDecimal total;
        for (const char* n : {"LblVlrMP", "LblVlrOper", "LblVlrTrat", "LblVlrAgre", "LblVlrIn"})
            total += ValorDecimal::De(RetornaNumero(Rotulo(n)->text()));
        Rotulo("LblTot")->setText(total.Formata(Contexto().CasasDecimaisOrc));
        Rotulo("LblICMS")->setText(RuntimeVB::CStr(NumeroDaCaixa(8).value_or(0)));
        const int tipoMargem = static_cast<int>(
            RetornaNumero(Parametro("TipoMargem", QStringLiteral("0"))));
        for (int i = 0; i < 6; ++i) {
            const double indice = RetornaNumero(
                LeParametroTez(Contexto(), QStringLiteral("ind0") + QString::number(i + 1), QStringLiteral("0")));
            const QString n = QString::number(i);
            auto* preco = qobject_cast<QLabel*>(Controle(QStringLiteral("LblVen(") + n + QLatin1Char(')')));
            auto* margem = qobject_cast<QLabel*>(Controle(QStringLiteral("LblMar(") + n + QLatin1Char(')')));
            preco->setText(
                ModuloProjeto::CalculaVlrVenda(Contexto(), EntradaPreco(tipoMargem, indice, tipoMargem != 0)));
            // Type-0 indices are factors: shown as the percentage over cost.
            const double percentual = tipoMargem != 0
                ? indice
                : ((ValorDecimal::De(indice) - ValorDecimal(1)) * ValorDecimal(100)).ParaDouble();
            margem->setText(RuntimeVB::CStr(percentual) + QLatin1Char('%'));
        }
        AtualizaMargem();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.TotalGeral"), &Banco());
    }
}

void FrmFicha::PreencheFicha(ClsFicha& f)
{
    auto num = [](const QString& t) { return RetornaNumero(t); };
    // The boxes the clerk types into are read as the number boxes read them.
    auto caixa = [this](int i) { return NumeroDaCaixa(i).value_or(0); };
    f.Cliente = static_cast<qint32>(num(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    f.Desenho = CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao();
    f.TresPorcento = Check(QStringLiteral("ChkPorcentual"))->isChecked();
    f.VlrNeg = caixa(28);
    f.Adicional = num(Rotulo("LblAd2")->text());
    f.Custo = num(Rotulo("LblTot")->text());
    f.TipoMargem = static_cast<int>(num(RuntimeVB::TextoDe(Parametro("TipoMargem", QStringLiteral("0")))));
    f.ICMS = num(Rotulo("LblICMS")->text());
    f.IPI = caixa(6);
    f.Tipo = std::max(0, Combo(QStringLiteral("CbTipo"))->currentIndex());
    f.OutrosImpostos = num(Rotulo("LblOutrosImpostos")->text());
    f.Comissao = num(Rotulo("LblComissao")->text());
    f.MargemPT = caixa(3);
    f.MargemMP = caixa(37);
    f.MargemTrat = caixa(38);
    f.MargemAgre = caixa(39);
    f.MargemIN = caixa(10);
    f.CustoPT = num(Rotulo("LblVlrOper")->text());
    f.CustoMP = num(Rotulo("LblVlrMP")->text());
    f.CustoTrat = num(Rotulo("LblVlrTrat")->text());
    f.CustoAgre = num(Rotulo("LblVlrAgre")->text());
    f.CustoIN = num(Rotulo("LblVlrIn")->text());
    f.AjustePT = caixa(12);
    f.AjusteMP = caixa(13);
    f.AjusteTrat = caixa(14);
    f.AjusteAgre = caixa(15);
    f.AjusteIN = caixa(11);
}

void FrmFicha::AtualizaMargem()
{
    ContextoSistema& ctx = Contexto();
    ExecutaHook(40);
    ClsFicha f;
    PreencheFicha(f);
    QLabel* margem = Rotulo("LblMargem");
    margem->setText(RuntimeVB::CStr(ModuloProjeto::CalculaMargem(Contexto(), f)));
    Rotulo("LblComissaoVlr")->setText(RuntimeVB::CStr(f.ComissaoVlr));
    Rotulo("LblICMSVlr")->setText(RuntimeVB::CStr(f.ICMSVlr));
    Rotulo("LblOutrosImpostosVlr")->setText(RuntimeVB::CStr(f.OutrosImpostosVlr));
    Rotulo("LblAd2Vlr")->setText(RuntimeVB::CStr(f.AdicionalVlr));
    Rotulo("LblMargemVlr")->setText(RuntimeVB::CStr(f.MargemVlr));
    const std::pair<const char*, double> categorias[] = {{"PT", f.MargemPT},
                                                         {"MP", f.MargemMP},
                                                         {"TT", f.MargemTrat},
                                                         {"AG", f.MargemAgre},
                                                         {"IN", f.MargemIN}};
    const double diferencas[] = {f.DiferencaPT, f.DiferencaMP, f.DiferencaTrat, f.DiferencaAgre, f.DiferencaIN};
    for (int i = 0; i < 5; ++i) {
        qobject_cast<QLabel*>(Controle(QStringLiteral("LblPer") + QLatin1String(categorias[i].first)))
            ->setText(RuntimeVB::CStr(categorias[i].second));
        qobject_cast<QLabel*>(Controle(QStringLiteral("LblDif") + QLatin1String(categorias[i].first)))
            ->setText(RuntimeVB::CStr(diferencas[i]));
    }
    ExecutaGancho(ctx, 45, {.tela = this, .extras = {{"Ficha", &f}}, .funcoes = false});
    if (NumeroDe(margem->text()) && NumeroDaCaixa(1)) {
        const double alcancada = *NumeroDe(margem->text());
        const double alvo = *NumeroDaCaixa(1);
        QPalette cores = margem->palette();
        cores.setColor(QPalette::WindowText,
                       alcancada > alvo       ? QColor(0, 128, 0)
                           : alcancada < alvo ? QColor(255, 0, 0)
                                              : QColor(0, 0, 255));
        margem->setPalette(cores);
    }
    if (Cadastro().Modo() != 0)
        if (ProjetosFicha* p = JanelaProjetos(ctx))
            p->MostraIguais();
    if (Ligado("FichaVlrKGMP"))
        MostraVlrKgMP();
}

void FrmFicha::AplicaMargem(double Margem)
{
    const int tipoMargem = static_cast<int>(RetornaNumero(Parametro("TipoMargem", QStringLiteral("0"))));
    QString preco;
    if (tipoMargem == 1 || tipoMargem == 3)
        preco = ModuloProjeto::CalculaVlrVenda(Contexto(), EntradaPreco(tipoMargem, Margem, true));
    else if (tipoMargem == 0)
        preco = ModuloProjeto::CalculaVlrVenda(Contexto(), EntradaPreco(0, Margem / 100 + 1, false));
    else
        preco = ModuloProjeto::CalculaVlrVenda(Contexto(), EntradaPreco(2, Margem, true));
    Text(28)->setText(FormataValor(ModuloProjeto::ValorDoPreco(preco)));
    Cadastro().Check_Click();
}

void FrmFicha::MostraVlrKgMP()
{
    ContextoSistema& ctx = Contexto();
    ClsCampo resposta;
    ExecutaGancho(ctx, 44, {.tela = this, .resposta = &resposta, .funcoes = false});
    Rotulo("LblVlrKgMP")->setText(FormataValor(RetornaNumero(resposta.Text)));
}

void FrmFicha::CmdAplicaMargem_Click()
{
    const std::optional<double> margem = NumeroDaCaixa(1);
    if (!margem)
        return;
    AplicaMargem(*margem);
    AtualizaMargem();
    Botao(QStringLiteral("CmdAdicionar"))->setFocus();
}

void FrmFicha::CmdAplicarMargens_Click()
{
    try {
        ClsFicha f;
        PreencheFicha(f);
        f.Margem = NumeroDaCaixa(1).value_or(0);
        ModuloProjeto::AplicaMargensDiferenciadas(Contexto(), f);
        Text(28)->setText(FormataValor(f.VlrNeg));
        AtualizaMargem();
        Text(1)->setText(Rotulo("LblMargem")->text());
        Cadastro().Check_Click();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.CmdAplicarMargens_Click"), &Banco());
    }
}

void FrmFicha::LblMargem_DblClick()
{
    ContextoSistema& ctx = Contexto();
    ClsCampo r;
    r.Descricao = Rotulo("LblMargem")->text();
    ExecutaGancho(ctx, 35, {.tela = this, .extras = {{"r", &r}}, .funcoes = false});
    const std::optional<QString> resposta = ctx.dialogos->InputBox(
        QStringLiteral("Informe a margem que deseja Aplicar."), ctx.TituloPrograma, r.Descricao);
    const std::optional<double> margem = resposta ? NumeroDe(*resposta) : std::nullopt;
    if (!margem)
        return;
    AplicaMargem(*margem);
    Cadastro().Check_Click();
}

void FrmFicha::Encargo_Click(QLabel* rotulo, const QString& pergunta)
{
    ContextoSistema& ctx = Contexto();
    try {
        const std::optional<QString> resposta = ctx.dialogos->InputBox(pergunta, ctx.TituloPrograma, rotulo->text());
        const std::optional<double> valor = resposta ? NumeroDe(*resposta) : std::nullopt;
        if (!valor)
            return;
        rotulo->setText(RuntimeVB::Format(*valor, QStringLiteral("0.0")));
        Cadastro().Check_Click();
        TotalGeral();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.") + rotulo->objectName() + QStringLiteral("_Click"), &Banco());
    }
}

void FrmFicha::ChkMPCli_Click()
{
    ContextoSistema& ctx = Contexto();
    Cadastro().Check_Click();
    const bool marcado = Check(QStringLiteral("ChkMPCli"))->isChecked();
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (Ligado("MPCliZeraIcmsIpi")) {
        if (marcado) {
            Text(6)->setText(QStringLiteral("0"));
            Text(8)->setText(QStringLiteral("0"));
        }
    } else if (!cliente.isEmpty()) {
        const QString icms = ModuloProjeto::PegaICMS(
            Contexto(), static_cast<qint32>(RetornaNumero(cliente)),
            static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text())), marcado,
            static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo())),
            std::max(0, Combo(QStringLiteral("CbTipo"))->currentIndex()));
        Text(8)->setText(icms);
    }
    ExecutaGancho(ctx, 57, {.tela = this, .funcoes = false});
    SomaMP();
    TotalGeral();
}

void FrmFicha::CmdAtu_Click()
{
    ContextoSistema& ctx = Contexto();
    if (!m_podeAlterar) {
        Informa(QStringLiteral("Você não tem permissão para modificar!"));
        return;
    }
    if (!ValidaProjetoAprovado())
        return;
    ProjetosScripts* projetos = ctx.Servicos().Procura<ProjetosScripts>();
    if (!projetos) {
        Informa(ProjetosFicha::Indisponivel());
        return;
    }
    if (ctx.dialogos->MsgBox(QStringLiteral("Deseja Realmente Atualizar Valores?"), Dialogos::Botoes::SimNao,
                             Dialogos::Icone::Pergunta, ctx.TituloPrograma, Dialogos::Resposta::Nao)
        != Dialogos::Resposta::Sim)
        return;
    const QString codigo = Cadastro().Codigo();
    setEnabled(false);
    DBFunc& db = Banco();
    try {
        // The hourglass while the sheet is re-priced; it is gone before an error is reported.
        Ampulheta ampulheta;
        GuardaTransacao transacao(db);
        projetos->AtualizaFichasLista({static_cast<qint32>(RetornaNumero(codigo))}, true);
        transacao.Confirma();
    } catch (...) {
        TrataErro(ctx, QStringLiteral("FrmFicha.CmdAtu_Click"), &db);
    }
    Cadastro().setCodigo(codigo);
    setEnabled(true);
}

// ---- Record events -------------------------------------------------------------------------------

void FrmFicha::Cadastro_Limpar()
{
    for (const char* n : {"CtrlCon", "CtrlDesenho"}) {
        CtrlText* l = CtrlLookup(QString::fromLatin1(n));
        const QSignalBlocker bloqueio(l);
        l->Clear();
    }
    Text(17)->clear();
    Text(2)->clear();
    m_picIcone->clear();
    m_paginas->LimpaRevisao();
}

void FrmFicha::Cadastro_Edit(bool& Enabled)
{
    for (const char* n : {"CmdDup", "CmdLoc", "CmdAtu", "CmdPrint", "CmdImprimir", "CmdExporta", "CmdImporta"})
        Botao(QString::fromLatin1(n))->setEnabled(Enabled);
    if (Enabled)
        Botao(QStringLiteral("CmdAdicionar"))->setFocus();
}

void FrmFicha::Cadastro_Novo()
{
    ContextoSistema& ctx = Contexto();
    for (const char* n : {"LblVlrOper", "LblVlrMP", "LblVlrTrat", "LblVlrAgre", "LblVlrIn", "LblTot"})
        Rotulo(n)->setText(QStringLiteral("0,00"));
    Rotulo("LblMargem")->clear();
    for (int i = 0; i < 6; ++i)
        qobject_cast<QLabel*>(Controle(QStringLiteral("LblVen(%1)").arg(i)))->setText(QStringLiteral("R$   0,00"));
    Check(QStringLiteral("ChkMPCli"))->setChecked(false);
    Check(QStringLiteral("ChkTratCli"))->setChecked(false);
    // The number is taken now and stays used even when the sheet is never saved.
    Rotulo("LblNr")->setText(NumeroFicha(ModuloProjeto::PegaNovoCodFicha(Contexto())));
    Rotulo("LblData")->setText(ctx.relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    m_linhas->AtualizaTodas();
    m_paginas->AtualizaTodas();
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    {
        const QSignalBlocker bloqueio(desenho);
        desenho->Clear();
    }
    desenho->setFocus();
    PreencheCondicoesPadrao();
    CtrlLookup(QStringLiteral("CtrlPgto"))->setCodigo(Registro("Pgto"));
    CtrlLookup(QStringLiteral("CtrlClaFis"))->setCodigo(RuntimeVB::TextoDe(Parametro("ClaFis", QString())));
    for (int i = 11; i <= 15; ++i)
        Text(i)->setText(QStringLiteral("0"));
    if (ctx.TipoProducaoAtiva != 1 && Ligado("ComissaoPorMaquina", QStringLiteral("1")))
        Rotulo("LblComissao")->setText(Registro("Comissao", QStringLiteral("0")));
    else
        Rotulo("LblComissao")
            ->setText(RuntimeVB::Format(RetornaNumero(Parametro("OrcComissao", QStringLiteral("0"))),
                                        QStringLiteral("0.0")));
    Rotulo("LblAd2")->setText(RuntimeVB::TextoDe(Parametro("ImpAdi", QStringLiteral("0"))));
    CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(Registro("UltCliente"));
    if (Cadastro().Empresa() == 0)
        CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(Registro("UltEmp"));
    {
        CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
        if (!contato->Colunas().isEmpty())
            contato->setDescricao(Registro("UltContato"));
    }
    Rotulo("LblCriadoPor")->setText(ctx.NomeUsuario);
    Rotulo("LblCriadoPor")->setProperty("Tag", ctx.IdUsuario);
    Opcoes(QString()).at(1)->setChecked(true);
    // A new sheet of the open project takes the conditions of the selected root item's sheet.
    if (ProjetosFicha* projetos = JanelaProjetos(ctx); projetos && projetos->NovaFicha()) {
        const qint32 item = projetos->ItemRaizSelecionado();
        if (item != 0)
            CopiaDadosProjeto(item);
    }
    if (CtrlLookup(QStringLiteral("CtrlResp"))->Codigo().isEmpty())
        CtrlLookup(QStringLiteral("CtrlResp"))->setCodigo(Registro("Responsavel"));
    if (RetornaNumero(Parametro("TipoMargem", QStringLiteral("0"))) == 1 && Ligado("MPD")) {
        Text(37)->setText(RuntimeVB::TextoDe(Parametro("MPMarD", QStringLiteral("0"))));
        Text(38)->setText(RuntimeVB::TextoDe(Parametro("TratMarD", QStringLiteral("0"))));
        Text(39)->setText(RuntimeVB::TextoDe(Parametro("AgreMarD", QStringLiteral("0"))));
        Text(3)->setText(RuntimeVB::TextoDe(Parametro("PTMarD", QStringLiteral("0"))));
        Text(10)->setText(RuntimeVB::TextoDe(Parametro("INMarD", QStringLiteral("0"))));
    }
    const QString empresa = CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo();
    if (empresa.isEmpty())
        Rotulo("LblOutrosImpostos")
            ->setText(RuntimeVB::TextoDe(Parametro("OutrosImpostos", QStringLiteral("0"))));
    else
        Rotulo("LblOutrosImpostos")
            ->setText(RuntimeVB::CStr(RetornaNumero(Banco()
                                                        .ConsultaValor(QStringLiteral("SELECT impostos FROM cademp"
                                                                                      " WHERE codigo = ?"),
                                                                       {RetornaNumero(empresa)})
                                                        .ValorOuLanca())));
    // The new number's lines: none yet, the panels empty.
    for (int i = 0; i < LinhasFicha::kTipos; ++i)
        m_linhas->Painel(static_cast<LinhasFicha::Tipo>(i))->Limpa();
    ObjetosGancho principal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Principal")) {
            principal.push_back({"Principal", w});
            break;
        }
    ExecutaGancho(ctx, 55, {.tela = this, .extras = std::move(principal), .funcoes = false});
}

void FrmFicha::CopiaDadosProjeto(qint32 IdProOrc)
{
    try {
        DBFunc& db = Banco();
        const QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT f.cliente, f.contato, f.prazoentr, f.ipi, f.frete, f.formapgto, f.validade,"
                           " f.vendedor, f.empresa, f.codprazo, f.clasfiscal FROM cadprojetoorc i"
                           " JOIN cadficha f ON f.nrorc = i.nrorc WHERE i.id_proorc = ?"),
            {IdProOrc});
        if (linhas.isEmpty())
            return;
        const QVector<QVariant>& f = linhas[0];
        const auto texto = [&f](int i) { return RuntimeVB::TextoDe(f.value(i)); };
        CtrlLookup(QStringLiteral("CtrlCli"))->setCodigo(texto(0));
        CtrlLookup(QStringLiteral("CtrlCon"))->setDescricao(texto(1));
        Text(5)->setText(texto(2));
        Text(6)->setText(texto(3));
        Opcoes(QString()).at(TextoVerdadeiro(f.value(4)) ? 0 : 1)->setChecked(true);
        Text(7)->setText(texto(5));
        Text(9)->setText(texto(6));
        CtrlLookup(QStringLiteral("CtrlResp"))->setCodigo(texto(7));
        CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(texto(8));
        CtrlLookup(QStringLiteral("CtrlPgto"))->setCodigo(texto(9));
        CtrlLookup(QStringLiteral("CtrlClaFis"))->setCodigo(texto(10));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.CopiaDadosProjeto"), &Banco());
    }
}

void FrmFicha::Cadastro_BuscaCampos()
{
    try {
        Rotulo("LblNr")->setText(NumeroFicha(ValorLido("NrOrc")));
        Rotulo("LblData")->setText(RuntimeVB::Format(ValorLido("Data"), QStringLiteral("dd/mm/yyyy")));
        AbreContatos();
        m_contatoLido = RuntimeVB::TextoDe(ValorLido("Contato"));
        {
            CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
            const QSignalBlocker bloqueio(contato);
            contato->setDescricao(m_contatoLido);
        }
        AddDesenho();
        m_desenhoLido = RuntimeVB::TextoDe(ValorLido("Desenho"));
        {
            CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
            const QSignalBlocker bloqueio(desenho);
            if (!RuntimeVB::IsNull(ValorLido("CodPro")))
                desenho->setCodigo(RuntimeVB::TextoDe(ValorLido("CodPro")));
            desenho->setDescricao(m_desenhoLido);
            Text(17)->setText(desenho->Codigo());
        }
        const bool dest = TextoVerdadeiro(ValorLido("Frete"));
        m_freteLido = dest ? -1 : 0;
        Opcoes(QString()).at(dest ? 0 : 1)->setChecked(true);
        Rotulo("LblAlteradoPor")->setText(RuntimeVB::TextoDe(ValorLido("AlteradoPor")));
        Rotulo("Label28")->setText(RuntimeVB::Format(ValorLido("AlteradoEm"), QStringLiteral("dd/mm/yyyy")));
        // The five lists with their category costs, then the totals.
        m_linhas->AtualizaTodas();
        m_paginas->AtualizaTodas();
        BuscaIconeFicha();
        TotalGeral();
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.Cadastro_BuscaCampos"), &Banco());
    }
}

bool FrmFicha::FreteDestinatario() const
{
    return Opcoes(QString()).at(0)->isChecked();
}

double FrmFicha::MargemMinima()
{
    DBFunc& db = Banco();
    const qint32 cliente = static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    double minimo = RetornaNumero(
        db.ConsultaValor(QStringLiteral("SELECT margemminfichatecnica FROM cadcli WHERE codicli = ?"), {cliente})
            .ValorOuLanca());
    if (Cadastro().Modo() == 1) {
        ProjetosFicha* p = JanelaProjetos(Contexto());
        if (p && p->NovaFicha() && p->MargemMinimaProjeto() >= 0)
            minimo = p->MargemMinimaProjeto();
        return minimo;
    }
    const qint32 nr = static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text()));
    const QVector<QVector<QVariant>> projetos = db.ConsultaLinhas(
        QStringLiteral("SELECT p.usarmargemminima, p.margemminima FROM cadprojetoorc i"
                       " JOIN cadprojeto p ON p.id_projeto = i.id_projeto"
                       " WHERE i.nrorc = ? AND i.id_projeto > 0"),
        {nr});
    if (projetos.size() == 1 && RetornaNumero(projetos[0].value(0)) != 0)
        minimo = RetornaNumero(projetos[0].value(1));
    return minimo;
}

void FrmFicha::Cadastro_ValidaGravar(bool& Cancel)
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    if (CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao().trimmed().isEmpty()) {
        Informa(QStringLiteral("É necessário Preencher o campo Desenho."));
        Cancel = true;
        return;
    }
    if (Text(4)->text().trimmed().isEmpty()) {
        Informa(QStringLiteral("É necessário Preencher o campo Denominação."));
        Cancel = true;
        return;
    }
    CtrlText* cliente = CtrlLookup(QStringLiteral("CtrlCli"));
    if (!RuntimeVB::IsNumeric(cliente->Codigo())) {
        Informa(QStringLiteral("É necessário preencher o campo Cliente."));
        cliente->setFocus();
        Cancel = true;
        return;
    }
    if (Ligado("ValidaMargemMinOrc")
        && Ligado("ValidaMargemValidaFicha", QStringLiteral("1"))) {
        const double minimo = MargemMinima();
        if (minimo > RetornaNumero(Rotulo("LblMargem")->text())) {
            Informa(QStringLiteral("Margem minima permitida é de ") + RuntimeVB::CStr(minimo));
            Cancel = true;
            return;
        }
    }
    if (!ValidaProjetoAprovado()) {
        Cancel = true;
        return;
    }
    ClsCampo resposta;
    resposta.Visivel = false;
    Cancel = GanchoInterrompe(ctx, *this, 59, resposta);

    // Corrections without a message.
    if (NumeroDaCaixa(27).value_or(1) <= 0)
        Text(27)->setText(QStringLiteral("1"));
    CompletaPadroesGravar(true);
    // A blank takes its default; a number the box cannot read ("1.5") stays for the save to refuse.
    if (ModuloTextBox::SemNumero(Text(1)))
        Text(1)->setText(QStringLiteral("0"));
    CtrlText* resp = CtrlLookup(QStringLiteral("CtrlResp"));
    QComboBox* tipo = Combo(QStringLiteral("CbTipo"));
    if (tipo->currentIndex() < 0)
        tipo->setCurrentIndex(0);

    if (Cancel)
        return;
    if (Cadastro().Modo() == 1 && !resp->Codigo().isEmpty()
        && RetornaNumero(db.ConsultaValor(QStringLiteral("SELECT inativo FROM cadfuntez WHERE codigo = ?"),
                                          {RetornaNumero(resp->Codigo())})
                             .ValorOuLanca())
            != 0) {
        Informa(QStringLiteral("Não é permitido adicionar ficha técnica com usuário inativo."));
        Cancel = true;
    }
}

void FrmFicha::Cadastro_GravaCampos()
{
    ClsCadastro& cad = Cadastro();
    CtrlText* desenho = CtrlLookup(QStringLiteral("CtrlDesenho"));
    GravaCampo("Frete", FreteDestinatario() ? QStringLiteral("-1") : QStringLiteral("0"));
    GravaCampo("NrOrc", static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text())));
    GravaCampo("Desenho", desenho->Descricao());
    GravaCampo("Tipo", std::max(0, Combo(QStringLiteral("CbTipo"))->currentIndex()));
    GravaCampo("CodPro", desenho->Codigo().isEmpty() ? QVariant() : QVariant(desenho->Codigo()));
    GravaCampo("Contato", CtrlLookup(QStringLiteral("CtrlCon"))->Descricao());
    GravaCampo("Data", QDate::fromString(Rotulo("LblData")->text(), QStringLiteral("dd/MM/yyyy")));
    m_gravandoNovo = cad.Modo() == 1;
    if (m_gravandoNovo) {
        GravaCampo("CriadoPor", Rotulo("LblCriadoPor")->text());
        const QVariant id = Rotulo("LblCriadoPor")->property("Tag");
        if (RuntimeVB::IsNumeric(id))
            GravaCampo("Id_Usu", id.toInt());
        GravaRegistro("UltCliente", CtrlLookup(QStringLiteral("CtrlCli"))->Codigo());
        GravaRegistro("UltEmp", CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo());
        GravaRegistro("UltContato", CtrlLookup(QStringLiteral("CtrlCon"))->Descricao());
        GravaRegistro("Pgto", CtrlLookup(QStringLiteral("CtrlPgto"))->Codigo());
        GravaRegistro("Responsavel", CtrlLookup(QStringLiteral("CtrlResp"))->Codigo());
    }
}

void FrmFicha::Cadastro_SalvaEdit(qint32& CodAlt)
{
    try {
        GravaLogAlteracaoCampo(Contexto(), m_desenhoLido, CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(),
                               CodAlt, QStringLiteral("Desenho"));
        GravaLogAlteracaoCampo(Contexto(), m_contatoLido, CtrlLookup(QStringLiteral("CtrlCon"))->Descricao(), CodAlt,
                               QStringLiteral("Contato"));
        const int frete = FreteDestinatario() ? -1 : 0;
        if (frete != m_freteLido)
            GravaLogAlteracaoCampo(Contexto(), m_freteLido, frete, CodAlt, QStringLiteral("Frete"));
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.Cadastro_SalvaEdit"), &Banco());
    }
}

void FrmFicha::Cadastro_AposGravar()
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    const qint32 nr = static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text()));
    const bool novo = m_gravandoNovo;
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET alteradopor = ?, alteradoem = ? WHERE nrorc = ?"),
                        {ctx.NomeUsuario, db.Data(), nr});
    if (ProjetosFicha* p = JanelaProjetos(ctx)) {
        if (novo && p->NovaFicha())
            p->Add_Orc(nr, 0);
        else
            p->MostraIguais();
        if (Ligado("AoSalvarFichaAtuProj"))
            p->AtualizaProjetoItem();
    }
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadprojeto SET dtultalt = localtimestamp WHERE id_projeto IN"
                                       " (SELECT id_projeto FROM cadprojetoorc WHERE nrorc = ?)"),
                        {nr});
    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(JanelaProjetos(ctx) != nullptr);
    ExecutaGancho(ctx, this, 60, {{"Col", col}});
}

void FrmFicha::Cadastro_ValidaCancelar(bool& Cancel)
{
    if (!ConfirmaCancelamento(QStringLiteral("desta ficha")))
        Cancel = true;
}

void FrmFicha::Cadastro_ValidaExcluir(bool& Cancel)
{
    const qint32 nr = static_cast<qint32>(RetornaNumero(Cadastro().Codigo()));
    if (!ModuloProjeto::PermiteExcluirFicha(Contexto(), nr)) {
        Cancel = true;
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja realmente Excluir esta Ficha?"))) {
        Cancel = true;
        return;
    }
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM cadprojetoorc WHERE id_projeto IN (SELECT id_projeto FROM"
                                            " cadprojetoorc WHERE id_projeto <= 0 AND nrorc = ?)"),
                             {nr});
}

void FrmFicha::Cadastro_AposExclusao()
{
    const QString codigo = Cadastro().Codigo();
    if (codigo.trimmed().isEmpty())
        return;
    const qint32 nr = static_cast<qint32>(RetornaNumero(codigo));
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = ?"), {nr});
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM cadfichadim WHERE nrficha = ?"), {nr});
}

// ---- Guard, duplication, search ----------------------------------------------------------------

bool FrmFicha::ValidaProjetoAprovado()
{
    if (!Contexto().BloqueiaAltProjAprov)
        return true;
    const bool aprovado = Banco()
                              .ConsultaValor(
                                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadprojetoorc i JOIN cadprojeto p"
                                                 " ON p.id_projeto = i.id_projeto JOIN cadstatusorc s"
                                                 " ON s.idcadstatusorc = p.situacao WHERE i.nrorc = ? AND s.tipo = ?)"),
                                  {static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text())),
                                   TipoStatusOrc::Aprovado})
                              .ValorOuLanca()
                              .toBool();
    if (aprovado) {
        Informa(QStringLiteral("Você não tem permissão para alterar um projeto aprovado."));
        return false;
    }
    return true;
}

void FrmFicha::CmdDup_Click()
{
    ContextoSistema& ctx = Contexto();
    try {
        if (!ctx.LoginFabricante
            && ClsAcesso(&ctx).Permissao(QStringLiteral("MnAdiOrc")).NaoAdd != ClsAcessoOpc::Falso) {
            Informa(QStringLiteral("Você não tem permissão para incluir!"));
            return;
        }
        ClsCampo resposta;
        resposta.Visivel = false;
        resposta.Text = Cadastro().Codigo();
        if (GanchoInterrompe(ctx, *this, 66, resposta))
            return;
        if (!Pergunta(QStringLiteral("Deseja Duplicar esta Ficha Técnica?")))
            return;
        const qint32 nova = ModuloProjeto::DuplicaFicha(Contexto(),
                                                        static_cast<qint32>(RetornaNumero(Cadastro().Codigo())), 0);
        if (ProjetosFicha* p = JanelaProjetos(ctx))
            if (Ligado("InsProjFichaDupNova") && p->NovaFicha())
                p->Add_Orc(nova, 0);
        LocalizaOrc(nova);
    } catch (...) {
        TrataErro(Contexto(), QStringLiteral("FrmFicha.CmdDup_Click"), &Banco());
    }
}

void FrmFicha::CmdLoc_Click()
{
    LocalizaPeloNumero(QStringLiteral("Digite o Número da Ficha a ser Localizada."),
                       QStringLiteral("Número da ficha Inválido."), true);
}

void FrmFicha::CmdListar_Click()
{
    ContextoSistema& ctx = Contexto();
    AbreFormularioRegistrado(QStringLiteral("FrmFiltroOrc"), ctx);
}

// ---- Keys ----------------------------------------------------------------------------------------

void FrmFicha::SelecionaAba(int indice)
{
    if (indice >= 0 && indice < Abas()->count() && Abas()->isTabVisible(indice))
        Abas()->setCurrentIndex(indice);
}

void FrmFicha::TeclaFicha(int tecla)
{
    ContextoSistema& ctx = Contexto();
    switch (tecla) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5: {
        const int aba = tecla - Qt::Key_F1;
        if (aba >= Abas()->count() || !Abas()->isTabVisible(aba))
            break; // a hidden page: the key does nothing
        SelecionaAba(aba);
        Abas()->setFocus();
        // The tab control hands the focus on to the lookup of the first four line pages.
        static const char* const lookups[] = {"CtrlPosto", "CtrlMP", "CtrlTrat", "CtrlAgre"};
        if (aba < 4)
            if (auto* lookup = Abas()->currentWidget()->findChild<CtrlText*>(QLatin1String(lookups[aba]));
                lookup && lookup->isEnabled())
                lookup->setFocus();
        break;
    }
    case Qt::Key_F8: {
        auto* rotulo = findChild<QWidget*>(QStringLiteral("LblSeqPadrao"));
        if (!rotulo || rotulo->isHidden())
            return;
        if (!m_podeAlterar) {
            Informa(QStringLiteral("Você não tem permissão para modificar!"));
            return;
        }
        const std::optional<double> quantidade = NumeroDaCaixa(27);
        if (!quantidade)
            return;
        if (!ctx.Servicos().Tem<TelaContratada<TelaRoteiroPadrao>>()) {
            Informa(QStringLiteral("Disponível quando o módulo Ordens de Serviço for instalado."));
            return;
        }
        // The chooser in sheet mode, for the sheet's quantity and number; it writes the operations.
        AbreTela(ctx, TelaRoteiroPadrao{true, NrFicha(), *quantidade}, 1);
        break;
    }
    case Qt::Key_F12: MostraObsCliente(); break;
    case Qt::Key_F11:
        if (!m_podeAlterar) {
            Informa(QStringLiteral("Você não tem permissão para modificar!"));
            return;
        }
        if (!ValidaProjetoAprovado())
            return;
        if (Cadastro().Modo() != 0) {
            Informa(QStringLiteral("Salve a Ficha Técnica para poder vincular um arquivo."));
            return;
        }
        try {
            ModuloProjeto::InserirArq(
                Contexto(), static_cast<qint32>(RetornaNumero(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo())),
                CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(), Text(34)->text(), 0, QString(), QString());
        } catch (...) {
            TrataErro(ctx, QStringLiteral("FrmFicha.InserirArq"), &Banco());
        }
        m_linhas->AtualizaArq();
        break;
    default: break;
    }
}

bool FrmFicha::ValidaTexto(QLineEdit* caixa)
{
    ContextoSistema& ctx = Contexto();
    ClsCampo campo;
    campo.Name = caixa->objectName().mid(5);
    campo.Visivel = false;
    ExecutaGancho(ctx, this, 56, {{"Campo", &campo}});
    return !campo.Visivel;
}

bool FrmFicha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        auto* caixa = qobject_cast<QLineEdit*>(objeto);
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Only a move inside the window validates (a dialog or another window does not).
        if (caixa && caixa->objectName().startsWith(QLatin1String("Text_")) && motivo != Qt::ActiveWindowFocusReason
            && motivo != Qt::PopupFocusReason && !ValidaTexto(caixa))
            QTimer::singleShot(0, caixa, [caixa] { caixa->setFocus(Qt::OtherFocusReason); });
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        switch (tecla) {
        case Qt::Key_F1:
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F8:
        case Qt::Key_F11:
        case Qt::Key_F12:
            FormularioCadastro::eventFilter(objeto, evento);
            TeclaFicha(tecla);
            return true;
        default: break;
        }
    }
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == Rotulo("LblData")) {
            LblData_DblClick();
            return true;
        }
        if (objeto == Rotulo("LblMargem")) {
            LblMargem_DblClick();
            return true;
        }
        if (objeto == m_picIcone) {
            PicIcone_DblClick();
            return true;
        }
        if (const int indice = IndiceMargem(objeto); indice >= 0) {
            LblMar_DblClick(indice);
            return true;
        }
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == Rotulo("LblComissao")) {
            Encargo_Click(Rotulo("LblComissao"), QStringLiteral("Informe a Comissão que deseja Aplicar."));
            return true;
        }
        if (objeto == Rotulo("LblOutrosImpostos")) {
            Encargo_Click(Rotulo("LblOutrosImpostos"),
                          QStringLiteral("Informe o percentual de Outros Impostos que deseja Aplicar."));
            return true;
        }
        if (objeto == Rotulo("LblAd2")) {
            Encargo_Click(Rotulo("LblAd2"), QStringLiteral("Informe o valor que deseja Aplicar."));
            return true;
        }
    }
    if (evento->type() == QEvent::FocusOut && (objeto == Text(6) || objeto == Text(8))
        && RetornaNumero(Parametro("TipoMargem", QStringLiteral("0"))) != 0
        && (objeto == Text(6) || NumeroDaCaixa(8)))
        TotalGeral();
    if (evento->type() == QEvent::FocusOut && objeto == Text(34))
        VerificaDesenhoRepetido();
    if (evento->type() == QEvent::FocusOut && (objeto == Text(16) || objeto == Text(21))) {
        auto* caixa = static_cast<QLineEdit*>(objeto);
        if (!NumeroDe(caixa->text()))
            caixa->setText(QStringLiteral("1"));
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
