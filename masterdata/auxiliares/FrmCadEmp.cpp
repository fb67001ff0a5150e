/*
 * Edits the company records and their logo, limiting list and table to one company when the user's
 * group is so restricted. The logo is not a declared control: its path travels in the "Tag"
 * property of ImgLogo, from the EmpURLLogo column on load or from the file dialog, and back to the
 * column on save. The picture itself is never written to the record, only its path. Validation
 * runs the duplicate checks first, then the mandatory boxes, and last fills in a missing tax
 * figure.
 */
#include "masterdata/auxiliares/FrmCadEmp.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "masterdata/auxiliares/LogoEmpresa.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace cadastro;
using validacao::Teste;

namespace {

const QString kObjeto = QStringLiteral("mnDadosEmp");

// The boxes that may not be empty on save (blanks count as filled).
const char* const kObrigatorios[] = {"Text(0)", "Text(1)", "Text(2)", "Text(3)", "Text(4)", "Text(5)",
                                     "Text(6)", "Text(7)", "Text(8)", "Text(9)", "Text(12)"};

// The company the user's group is limited to on the register's access object, else 0.
qint32 EmpresaDoGrupo(ContextoSistema& ctx)
{
    ClsAcesso acesso(&ctx);
    // 0 stands for "no limit", and Tabelas tests for it before adding any condition.
    return acesso.Permissao(kObjeto).SomenteEmpresa ? acesso.getEmpresa() : 0;
}

// "Imagem|*.bmp;*.jpg" as the Qt file dialog writes it.
QString FiltroQt(const QString& filtro)
{
    // "Imagem|*.bmp;*.jpg" splits into two parts and becomes "Imagem (*.bmp *.jpg)". Text without
    // a bar goes to Qt unchanged, and parts after the second are ignored.
    const QStringList partes = filtro.split(QLatin1Char('|'));
    if (partes.size() < 2)
        return filtro;
    return partes[0] + QStringLiteral(" (") + QString(partes[1]).replace(QLatin1Char(';'), QLatin1Char(' '))
        + QLatin1Char(')');
}

} // namespace

cadastro::Definicao FrmCadEmp::Tabelas(ContextoSistema& ctx)
{
    // The limit is read once, while the form is being built, so a later change of rights shows
    // only in a newly opened form.
    const qint32 empresa = EmpresaDoGrupo(ctx);
    const QString numero = QString::number(empresa);
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadEmp");
    d.titulo = QStringLiteral("Dados da Empresa");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control    column           label                   input kind   length  notes
        {"Text(13)",  "Codigo",        "",                     "N",         0,      CaixaCodigo | Oculto | SemRotulo},
        {"Text(0)",   "EmpNom",        "Razão Social:",        "",          50},
        {"Text(12)",  "EmpFan",        "Nome Fantasia:",       "",          50},
        {"Text(1)",   "EmpEnd",        "Endereço:",            "",          50},
        {"Text(2)",   "EmpBai",        "Bairro:",              "",          30},
        {"Text(3)",   "EmpCid",        "Cidade:",              "",          30},
        {"Text(4)",   "EmpEst",        "Estado:",              "",          2,      MesmaLinha},
        {"Text(5)",   "EmpCEP",        "CEP:",                 "T",         10},
        {"Text(6)",   "EmpFon",        "Fone:",                "F",         15,     MesmaLinha},
        {"Text(7)",   "EmpCGC",        "C.N.P.J.:",            "",          20},
        {"Text(8)",   "EmpIns",        "Inscrição Estadual:",  "",          255},
        {"Text(9)",   "EmpPro",        "Proprietário(s):",     "",          50},
        {"Text(10)",  "EmpHP",         "Home Page:",           "",          50},
        {"Text(11)",  "EmpMail",       "E-Mail:",              "",          50},
        {"Text(14)",  "Impostos",      "Impostos:",            "N",         50},
        {"ChkInativa","EmpInativaTez", "Inativa",              Tipo::Marca},
        {"CmdLogo",   "",              "&Logotipo",            Tipo::Botao},
    };
    // The company limit has to stand in both places, the list's select and the table's filter, or
    // the two would offer different records. With company 3 they get " where codigo =3" and
    // "codigo=3"; with 0 both stay without a condition. The 13 is the index of the hidden code
    // box, Text(13).
    d.interfaces = {
        kObjeto,
        {{"CtrlListar", "Select Codigo,EmpNom from CadEmp "
                            + (empresa != 0 ? " where codigo =" + numero : QString()) + " order by EmpNom",
          "Codigo", "EmpNom", {}, {{"Codigo", "Código"}, {"empnom", "Razão Social"}}}},
        {13, "CadEmp", "Codigo", 1, empresa != 0 ? "codigo=" + numero : QString(), "EmpNom", "Codigo"},
    };
    d.dicas = {{"Text(14)", "Outros Impostos(Pis/Cofins/CSLL)"}};
    // clang-format on
    return d;
}

FrmCadEmp::FrmCadEmp(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(ctx), parent)
{
    // Kept in a replaceable member so that CmdLogo_Click never opens the dialog directly.
    EscolheArquivo = [this](const QString& filtro) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), FiltroQt(filtro));
    };
    ImgLogo = new QLabel(this);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    // The label has a fixed size, so a small or missing logo does not move the boxes beside it.
    ImgLogo->setFixedSize(PixelsDeTwips(LogoEmpresa::kLadoMaiorTwips), PixelsDeTwips(LogoEmpresa::kLadoMaiorTwips));
    ImgLogo->setAlignment(Qt::AlignCenter);
    ImgLogo->setProperty("Tag", QString());
    // columnCount() is the first column past those in use, so the logo stands to the right of the
    // boxes, over the top six rows.
    Grade()->addWidget(ImgLogo, 0, Grade()->columnCount(), 6, 1, Qt::AlignTop);
    connect(Botao(QStringLiteral("CmdLogo")), &QPushButton::clicked, this, [this] { CmdLogo_Click(); });
    // The record overrides write to ImgLogo, so the label has to exist before a record is loaded.
    Carrega();
}

void FrmCadEmp::LimpaLogo()
{
    ImgLogo->clear();
    // The path must go together with the picture: Cadastro_GravaCampos reads only the Tag and
    // would otherwise save the previous record's path.
    ImgLogo->setProperty("Tag", QString());
}

void FrmCadEmp::MostraLogo(const QImage& imagem, const QString& caminho)
{
    // LogoEmpresa::Escala works in twips, so the pixel size is converted on the way in and back on
    // the way out.
    const QSizeF quadro = LogoEmpresa::Escala(
        QSizeF(double(imagem.width()) * kTwipsPorPixel, double(imagem.height()) * kTwipsPorPixel));
    // A long, thin picture can round down to 0 pixels on its short side, and QImage::scaled
    // returns a null image for an empty size; one pixel is therefore the minimum.
    const QSize pixels(qMax(1, PixelsDeTwips(quadro.width())), qMax(1, PixelsDeTwips(quadro.height())));
    // The aspect ratio is ignored here because both sides were already settled by the scaling
    // above.
    ImgLogo->setPixmap(QPixmap::fromImage(imagem.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    ImgLogo->setProperty("Tag", caminho);
    ImgLogo->setToolTip(caminho);
}

void FrmCadEmp::Cadastro_Limpar()
{
    // A new record must not inherit the logo of the record shown before it.
    LimpaLogo();
}

void FrmCadEmp::Cadastro_BuscaCampos()
{
    try {
        Ampulheta ampulheta;
        // Clearing comes first, so each early return below, and an exception too, leaves the logo
        // empty instead of showing the previous company's.
        LimpaLogo();
        const DBFuncCol* campo = Cadastro().Campo(QStringLiteral("EmpURLLogo"));
        const QString caminho = campo ? RuntimeVB::TextoDe(campo->Valor()) : QString();
        // isFile also turns down a path that names a folder. The Tag then stays empty, so saving
        // the record leaves the stored path untouched.
        if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
            return;
        // A stored file that is no longer a readable picture shows nothing, as a missing one.
        const QImage imagem = LogoEmpresa::Carrega(caminho, nullptr);
        if (!imagem.isNull())
            MostraLogo(imagem, caminho);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmCadEmp.Cadastro_BuscaCampos"));
    }
}

void FrmCadEmp::CmdLogo_Click()
{
    try {
        // With no dialog function set, the click acts like a cancelled dialog.
        const QString arquivo = EscolheArquivo ? EscolheArquivo(QStringLiteral("Imagem|*.bmp;*.jpg")) : QString();
        if (arquivo.isEmpty())
            return; // cancelled: the logo stays as it was
        QString erro;
        // The picture is read before editing starts, so an unreadable file leaves both the record
        // and the current logo unchanged. Unlike on loading, the user asked for this file and is
        // told the reason.
        const QImage imagem = LogoEmpresa::Carrega(arquivo, &erro);
        if (imagem.isNull()) {
            Informa(erro);
            return;
        }
        // Editing first: without a current record it starts a new one, which clears the logo.
        Cadastro().Check_Click();
        MostraLogo(imagem, arquivo);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmCadEmp.CmdLogo_Click"));
    }
}

void FrmCadEmp::Cadastro_GravaCampos()
{
    const QString caminho = ImgLogo->property("Tag").toString();
    // An empty Tag means "nothing to write", not "clear the column": a stored path survives when
    // its file could not be shown.
    if (!caminho.isEmpty())
        if (DBFuncCol* campo = Cadastro().Campo(QStringLiteral("EmpURLLogo")))
            campo->setValor(caminho);
}

void FrmCadEmp::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(0)", "Já existe uma empresa com a mesma razão social!", "Text(0)", "EmpNom"},
        {Teste::Duplicado, "Text(7)", "Já existe uma empresa com o mesmo CNPJ!", "Text(7)", "EmpCGC"},
    }, Cancel);
    // clang-format on
    if (Cancel)
        return;
    // The loop stops at the first empty box, so the user gets one message however many are
    // missing. The home page, e-mail and tax boxes are not in the list and may stay empty.
    for (const char* nome : kObrigatorios)
        if (TextoDe(QString::fromLatin1(nome)).isEmpty()) {
            // The save is cancelled even when there is no dialog service to show the message.
            if (Contexto().dialogos)
                Contexto().dialogos->MsgBox(QStringLiteral("Todos os Campos Precisam ser preenchidos."),
                                            Dialogos::Botoes::OK, Dialogos::Icone::Nenhum, Contexto().TituloPrograma);
            Cancel = true;
            return;
        }
    // Reached only when the other checks have passed: a tax box without a number is saved as 0 and
    // does not stop the save.
    if (ModuloTextBox::SemNumero(Text(14)))
        Text(14)->setText(QStringLiteral("0"));
}

void FrmCadEmp::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = !Pergunta(QStringLiteral("Deseja realmente excluir estes dados da empresa?"));
}
