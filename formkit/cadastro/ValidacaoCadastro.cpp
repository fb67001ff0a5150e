/*
 * Runs the save checks of a form against its controls and its table. Valida takes the rules in
 * their order and gets a message for each from the rule's own function, from a database look-up
 * (Repeticao over OutraLinha) or from a test on the control's text (Falha); an empty message means
 * the rule passed. The first refusal ends the run, so the order of the table decides which message
 * the user sees. A Padrao rule writes to its box when its turn comes, so the rules after it test
 * the filled-in value.
 */
#include "formkit/cadastro/ValidacaoCadastro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTime>

namespace validacao {

namespace {

// A combo is read by its item's data, not by the text it shows, and one with nothing chosen counts
// as empty, so the blank tests work on it too.
QString TextoDo(FormularioCadastro& form, const QString& controle)
{
    if (CtrlText* ctrl = form.CtrlLookup(controle))
        return ctrl->Codigo();
    if (const QComboBox* combo = form.Combo(controle))
        return combo->currentIndex() < 0 ? QString() : RuntimeVB::TextoDe(combo->currentData());
    return form.TextoDe(controle);
}

// Duplicado and Repetido: the message when another row holds the text, empty when none does;
// erro when the look-up failed.
QString Repeticao(FormularioCadastro& form, const Regra& r, const QString& texto, bool& erro)
{
    ClsCadastro& cad = form.Cadastro();
    const bool novo = cad.Modo() == ClsCadastro::Novo;
    if ((r.teste == Teste::Duplicado && !novo) || (r.brancoPassa && texto.trimmed().isEmpty()))
        return {};
    const QString chave = form.TabelasDoForm().interfaces.inicializa.chave;
    QVariant fora;
    // When editing, the record's own key is left out of the search, or an unchanged text would
    // meet its own row. For a new record fora stays invalid and OutraLinha compares every row.
    if (!novo)
        if (const DBFuncCol* c = cad.Campo(chave))
            fora = c->Valor();
    QVariant achado;
    if (!OutraLinha(form.Banco(), cad.NomeTabela(), r.coluna, texto, r.filtro, chave, fora, r.mostra, achado)) {
        erro = r.teste == Teste::Repetido;
        return {};
    }
    if (achado.isNull())
        return {};
    return r.mostra.isEmpty() ? r.mensagem : r.mensagem.arg(RuntimeVB::TextoDe(achado));
}

bool Falha(FormularioCadastro& form, const Regra& r)
{
    const QString texto = r.controle.isEmpty() ? QString() : TextoDo(form, r.controle);
    switch (r.teste) {
    case Teste::Duplicado:
    case Teste::Repetido: return false; // see Repeticao
    case Teste::EmBranco: return texto.trimmed().isEmpty();
    case Teste::Vazio: return texto.isEmpty();
    // A number as the boxes read it: "1.5" is none.
    case Teste::NaoNumerico: return texto.trimmed().isEmpty() || !TextoDigitado::Numero(texto);
    case Teste::ForaDaFaixa: {
        if (texto.trimmed().isEmpty())
            return false;
        const auto v = TextoDigitado::Numero(texto);
        // The limits themselves pass. With minimo 1 and maximo 12, "12" is accepted and "13" or
        // "x" refused.
        return !v || *v < r.minimo || *v > r.maximo;
    }
    case Teste::Email: return !EmailsValidos(texto);
    case Teste::Predicado: return r.falha && r.falha(form);
    // The default was already set by Valida before this test, so nothing is left to refuse.
    case Teste::Padrao: return false;
    }
    return false;
}

// Padrao: the box takes its default when it holds nothing of its kind.
void AplicaPadrao(FormularioCadastro& form, const Regra& r)
{
    auto* caixa = qobject_cast<QLineEdit*>(form.Controle(r.controle));
    if (!caixa)
        return;
    const bool falta = caixa->property("Tag").toString() == QLatin1String("H") ? !TextoDigitado::Hora(caixa->text())
                                                                               : ModuloTextBox::SemNumero(caixa);
    if (falta)
        caixa->setText(r.mensagem);
}

} // namespace

void MostraPagina(QWidget* controle)
{
    // A QTabWidget keeps its pages in an inner stack, so the tab widget is the page's grandparent;
    // indexOf confirms that filho is a page. The climb goes on to the window, which covers tabs
    // inside tabs.
    for (QWidget* filho = controle; filho && filho->parentWidget(); filho = filho->parentWidget()) {
        QWidget* pai = filho->parentWidget();
        if (auto* abas = qobject_cast<QTabWidget*>(pai ? pai->parentWidget() : nullptr))
            if (abas->indexOf(filho) >= 0)
                abas->setCurrentWidget(filho);
    }
}

bool OutraLinha(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto, const QString& filtro,
                const QString& chave, const QVariant& fora, const QString& mostra, QVariant& achado)
{
    // Names and filtro enter as SQL text; only texto and fora are bound, in the order of their
    // question marks. coalesce keeps a found row with a NULL column apart from no row.
    QString sql = QStringLiteral("SELECT coalesce(%1::text, '') FROM %2 WHERE %3 = ?")
                      .arg(mostra.isEmpty() ? coluna : mostra, tabela, coluna);
    QVariantList valores{texto};
    if (!RuntimeVB::IsNull(fora) && fora.isValid()) {
        sql += QStringLiteral(" AND %1 <> ?").arg(chave);
        valores << fora;
    }
    // The parentheses hold an OR inside filtro together, so it cannot undo the conditions before
    // it.
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(filtro);
    const auto r = db.ConsultaValor(sql + QStringLiteral(" LIMIT 1"), valores);
    if (!r.Ok())
        return false;
    achado = r.Valor();
    return true;
}

bool EmailsValidos(const QString& texto)
{
    static const QRegularExpression endereco(QStringLiteral("^[^@\\s;,]+@[^@\\s;,.]+(\\.[^@\\s;,.]+)+$"));
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!parte.trimmed().isEmpty() && !endereco.match(parte.trimmed()).hasMatch())
            return false;
    return true;
}

void Valida(FormularioCadastro& form, const std::vector<Regra>& regras, bool& Cancel)
{
    for (const Regra& r : regras) {
        if (r.teste == Teste::Padrao)
            AplicaPadrao(form, r);
        bool erro = false;
        // recusa comes first whatever teste says.
        const QString mensagem = r.recusa ? r.recusa(form)
            : r.teste == Teste::Duplicado || r.teste == Teste::Repetido
            ? Repeticao(form, r, TextoDo(form, r.controle), erro)
            : Falha(form, r) ? r.mensagem
                             : QString();
        if (erro) {
            Cancel = true;
            return;
        }
        // A rule tested by Falha therefore needs a mensagem: without one its failure goes
        // unnoticed here.
        if (mensagem.isEmpty())
            continue;
        ContextoSistema& ctx = form.Contexto();
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(mensagem, r.icone, ctx.TituloPrograma);
        Cancel = true;
        // The page the check's control sits on comes forward, so the clerk sees what to fix.
        if (QWidget* w = form.Controle(r.foco.isEmpty() ? r.controle : r.foco)) {
            // The page is shown before the focus is set, so the box is visible when it receives
            // it.
            MostraPagina(w);
            if (!r.foco.isEmpty())
                w->setFocus();
        }
        return;
    }
}

} // namespace validacao
