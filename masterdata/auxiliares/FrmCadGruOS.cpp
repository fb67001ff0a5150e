/*
 * Edits service-order groups with a background and a text colour, using the description box itself
 * as the colour sample. The palette of Text(1) is the only place where the current colours live:
 * loading and the colour buttons write to it, and saving reads it back. The application's own
 * colours stand for "no colour chosen" and are stored as null, so such a group follows the palette
 * in use when it is shown.
 */
#include "masterdata/auxiliares/FrmCadGruOS.h"

#include "core/base/ModuloGeral.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadGruOS::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadGruOS");
    d.titulo = QStringLiteral("Cadastro de Grupo de Ordem de Serviço");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control        column       label           input kind   length  notes
        {"Text(0)",       "Auto",      "Código:",      "N",         0,      CaixaCodigo | Desabilitado},
        {"Text(1)",       "Descricao", "Descrição:",   "T",         255},
        {"CmdCorFundo",   "",          "Cor de Fundo", Tipo::Botao},
        {"CmdCorTexto",   "",          "Cor do Texto", Tipo::Botao, 0,      MesmaLinha},
        {"CmdPadrao",     "",          "Padrão",       Tipo::Botao, 0,      MesmaLinha},
    };
    d.interfaces = {
        "MnuCadGruOS",
        {{"CtrlListar", "Select auto,descricao from CadGruOS order by descricao", "auto", "descricao", {},
          {{"Auto", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "CadGruOS", "Auto", 0, "", "Descricao", "Auto"},
    };
    // clang-format on
    return d;
}

FrmCadGruOS::FrmCadGruOS(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    // QColorDialog reports a cancel as an invalid colour; it is turned into an empty optional so
    // that callers need not know that convention.
    EscolheCor = [this](const QColor& atual) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(atual, this);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    Carrega();
    connect(Botao("CmdCorFundo"), &QPushButton::clicked, this, [this] { EscolheCorDe(true); });
    connect(Botao("CmdCorTexto"), &QPushButton::clicked, this, [this] { EscolheCorDe(false); });
    // Going back to the default only repaints the sample and marks the record as edited; the nulls
    // are written by Cadastro_GravaCampos on save.
    connect(Botao("CmdPadrao"), &QPushButton::clicked, this, [this] {
        MostraCores(FundoSistema(), TextoSistema());
        Cadastro().Check_Click();
    });
}

QColor FrmCadGruOS::CorDoBanco(qint64 valor)
{
    // Red is in the lowest byte, the reverse of the usual RRGGBB order. 33023 gives red 255, green
    // 128 and blue 0. Bits above the lowest 24 are ignored.
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

qint64 FrmCadGruOS::CorParaBanco(const QColor& cor)
{
    // The inverse of CorDoBanco: red 255, green 128 and blue 0 give 255 + 32768 = 33023. The alpha
    // channel is not stored.
    return qint64(cor.red()) | (qint64(cor.green()) << 8) | (qint64(cor.blue()) << 16);
}

QColor FrmCadGruOS::FundoSistema() const
{
    // Asks the application, not the box, because the box's own palette may already hold a group's
    // colour. Passing the box gets the palette that applies to its widget class.
    return QApplication::palette(Text(1)).color(QPalette::Base);
}

QColor FrmCadGruOS::TextoSistema() const
{
    return QApplication::palette(Text(1)).color(QPalette::Text);
}

QColor FrmCadGruOS::CorFundo() const
{
    return Text(1)->palette().color(QPalette::Base);
}

QColor FrmCadGruOS::CorTexto() const
{
    return Text(1)->palette().color(QPalette::Text);
}

void FrmCadGruOS::MostraCores(const QColor& fundo, const QColor& texto)
{
    // Starts from a copy of the box's palette so that the roles other than these two keep their
    // colours.
    QPalette p = Text(1)->palette();
    p.setColor(QPalette::Base, fundo);
    p.setColor(QPalette::Text, texto);
    Text(1)->setPalette(p);
}

void FrmCadGruOS::EscolheCorDe(bool fundo)
{
    try {
        const std::optional<QColor> cor = EscolheCor ? EscolheCor(fundo ? CorFundo() : CorTexto()) : std::nullopt;
        if (!cor)
            return; // a cancelled dialog changes nothing
        // MostraCores sets both colours at once, so the one not being chosen is read back from the
        // box and passed through unchanged.
        if (fundo)
            MostraCores(*cor, CorTexto());
        else
            MostraCores(CorFundo(), *cor);
        Cadastro().Check_Click();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(),
                  objectName() + (fundo ? ".CmdCorFundo_Click" : ".CmdCorTexto_Click"));
    }
}

void FrmCadGruOS::Cadastro_BuscaCampos()
{
    const DBFuncCol* fundo = Cadastro().Campo(QStringLiteral("CorFundo"));
    const DBFuncCol* texto = Cadastro().Campo(QStringLiteral("CorTexto"));
    // A column that is absent and one that is null are treated alike, each colour on its own: a
    // group may have a stored background and still use the system's text colour.
    const bool fundoNulo = !fundo || fundo->Valor().isNull();
    const bool textoNulo = !texto || texto->Valor().isNull();
    MostraCores(fundoNulo ? FundoSistema() : CorDoBanco(fundo->Valor().toLongLong()),
                textoNulo ? TextoSistema() : CorDoBanco(texto->Valor().toLongLong()));
}

void FrmCadGruOS::Cadastro_GravaCampos()
{
    // The comparison is with the palette at the moment of saving. A colour picked by hand that
    // equals the system's is therefore also stored as null.
    if (DBFuncCol* c = Cadastro().Campo(QStringLiteral("CorFundo")))
        c->setValor(CorFundo() == FundoSistema() ? QVariant() : QVariant(CorParaBanco(CorFundo())));
    if (DBFuncCol* c = Cadastro().Campo(QStringLiteral("CorTexto")))
        c->setValor(CorTexto() == TextoSistema() ? QVariant() : QVariant(CorParaBanco(CorTexto())));
}

void FrmCadGruOS::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(1)", "Já existe um grupo de ordem de serviço com o mesmo nome no sistema!", "Text(1)", "Descricao"},
        {Teste::EmBranco,  "Text(1)", "É necessário informar a descrição do grupo de ordem de serviço!", "Text(1)"},
    }, Cancel);
    // clang-format on
}

void FrmCadGruOS::Cadastro_ValidaExcluir(bool& Cancel)
{
    // Related records are checked first; if there are some, the deletion is cancelled without
    // asking the question.
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir este grupo de ordem de serviço?"));
}
