/*
 * Edits quote statuses, each with a description, one of the fixed types and a background colour.
 * The colour is held only in the palette of the description box: loading and the colour button
 * paint it, and saving reads it from there. Number conversion is shared with FrmCadGruOS, but here
 * the column holds text, and white takes the place of a missing colour instead of null.
 */
#include "masterdata/auxiliares/FrmCadStatusOrc.h"

#include "core/base/ModuloGeral.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "masterdata/auxiliares/FrmCadGruOS.h"
#include "masterdata/auxiliares/TipoStatusOrc.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace cadastro;
using validacao::Teste;

namespace {

// White, as the installer's seed rows.
constexpr qint64 kCorPadrao = 16777215;

} // namespace

cadastro::Definicao FrmCadStatusOrc::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadStatusOrc");
    d.titulo = QStringLiteral("Cadastro de Status de Orçamento");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control   column            label         input kind    length  notes
        {"Text(0)",  "IdCadStatusOrc", "Código:",    "N",          0,      CaixaCodigo | Desabilitado},
        {"Text(1)",  "Des",            "Descrição:", "T",          50},
        {"CbTipo",   "Tipo",           "Tipo:",      Tipo::Combo,  20},
        {"CmdCor",   "",               "Cor...",     Tipo::Botao,  0,      MesmaLinha},
    };
    d.interfaces = {
        "mnuCadStatusOrc",
        {{"CtrlListar", "Select IdCadStatusOrc,Des from CadStatusOrc order by Des", "IdCadStatusOrc", "Des", {},
          {{"IdCadStatusOrc", "Código"}, {"Des", "Descrição"}}}},
        {0, "CadStatusOrc", "IdCadStatusOrc", 0, "", "Des", "IdCadStatusOrc"},
    };
    // clang-format on
    return d;
}

FrmCadStatusOrc::FrmCadStatusOrc(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    // An invalid colour is how QColorDialog reports a cancel; the empty optional passes that on.
    EscolheCor = [this](const QColor& atual) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(atual, this);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    // The combo is filled before Carrega, so that the types are there to be selected when a record
    // is shown. Each item carries its code as data beside the visible text.
    QComboBox* tipo = Combo(QStringLiteral("CbTipo"));
    // The six types the quote editor reads, by their codes.
    for (int t : TipoStatusOrc::Todos())
        tipo->addItem(TipoStatusOrc::Texto(t), t);
    // Adding the first item to an empty combo box selects it. Taking the selection away makes the
    // user choose a type, which Cadastro_ValidaGravar insists on.
    tipo->setCurrentIndex(-1);
    Carrega();
    connect(Botao(QStringLiteral("CmdCor")), &QPushButton::clicked, this, [this] {
        try {
            // The dialog opens on the colour now shown, and an unset EscolheCor counts as a
            // cancel.
            const std::optional<QColor> cor = EscolheCor ? EscolheCor(Cor()) : std::nullopt;
            if (!cor)
                return; // a cancelled dialog changes nothing
            MostraCor(*cor);
            Cadastro().Check_Click();
        } catch (...) {
            TrataErro(Contexto(), std::current_exception(), objectName() + QStringLiteral(".CmdCor_Click"));
        }
    });
}

QColor FrmCadStatusOrc::Cor() const
{
    // Returns what the box displays, so a colour chosen but not yet saved is included.
    return Text(1)->palette().color(QPalette::Base);
}

void FrmCadStatusOrc::MostraCor(const QColor& cor)
{
    // Only the background role is replaced in the copied palette; the text keeps its colour.
    QPalette p = Text(1)->palette();
    p.setColor(QPalette::Base, cor);
    Text(1)->setPalette(p);
}

void FrmCadStatusOrc::Cadastro_Novo()
{
    // Without this a new status would start with the colour of the record shown before it.
    MostraCor(FrmCadGruOS::CorDoBanco(kCorPadrao));
}

void FrmCadStatusOrc::Cadastro_BuscaCampos()
{
    const DBFuncCol* cor = Cadastro().Campo(QStringLiteral("Cor"));
    bool ok = false;
    // The number is stored as text, so it is trimmed and parsed: " 255 " gives 255, which is pure
    // red. An absent column leaves ok false, as do empty and non-numeric text.
    const qint64 valor = cor ? cor->Valor().toString().trimmed().toLongLong(&ok) : 0;
    // Testing ok and not the value keeps a stored 0, which is black, apart from a colour that
    // could not be read, which becomes white.
    MostraCor(FrmCadGruOS::CorDoBanco(ok ? valor : kCorPadrao));
}

// A number is written even for the default: a status left white is stored as "16777215", never as
// null.
void FrmCadStatusOrc::Cadastro_GravaCampos()
{
    // the colour is stored as the old colour number's text, as the installer's rows are
    if (DBFuncCol* c = Cadastro().Campo(QStringLiteral("Cor")))
        c->setValor(QString::number(FrmCadGruOS::CorParaBanco(Cor())));
}

void FrmCadStatusOrc::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::EmBranco,  "Text(1)", "É necessário informar a descrição do status!", "Text(1)"},
        {Teste::Duplicado, "Text(1)", "Já existe um status com esta descrição!", "Text(1)", "Des"},
        {Teste::Vazio,     "CbTipo",  "É necessário informar o tipo do status!", "CbTipo"},
    }, Cancel);
    // clang-format on
}

void FrmCadStatusOrc::Cadastro_ValidaExcluir(bool& Cancel)
{
    // A status still in use is refused before the question, so the user is not asked to confirm a
    // deletion that cannot happen.
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir este status?"));
}
