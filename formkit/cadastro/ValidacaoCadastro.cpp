#include "formkit/cadastro/ValidacaoCadastro.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTime>

namespace validacao {

namespace {

QString TextoDo(FormularioCadastro& form, const QString& controle)
{
    if (CtrlText* ctrl = form.CtrlLookup(controle))
        return ctrl->Codigo();
    return form.TextoDe(controle);
}

bool Falha(FormularioCadastro& form, const Regra& r)
{
    const QString texto = r.controle.isEmpty() ? QString() : TextoDo(form, r.controle);
    switch (r.teste) {
    case Teste::Duplicado:
        return form.Cadastro().Modo() == ClsCadastro::Novo
            && ExisteValor(form.Banco(), form.Cadastro().NomeTabela(), r.coluna, texto, r.filtro);
    case Teste::EmBranco: return texto.trimmed().isEmpty();
    case Teste::Vazio: return texto.isEmpty();
    case Teste::NaoNumerico: return texto.trimmed().isEmpty() || !RuntimeVB::IsNumeric(texto);
    case Teste::ForaDaFaixa: {
        if (texto.trimmed().isEmpty())
            return false;
        if (!RuntimeVB::IsNumeric(texto))
            return true;
        const double v = RuntimeVB::CDbl(texto);
        return v < r.minimo || v > r.maximo;
    }
    case Teste::Email: return !EmailsValidos(texto);
    case Teste::Predicado: return r.falha && r.falha(form);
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
    const QString t = caixa->text().trimmed();
    const bool vale = caixa->property("Tag").toString() == QLatin1String("H")
        ? QTime::fromString(t, QStringLiteral("H:mm")).isValid()
            || QTime::fromString(t, QStringLiteral("HH:mm")).isValid()
        : !t.isEmpty() && RuntimeVB::IsNumeric(t);
    if (!vale)
        caixa->setText(r.mensagem);
}

} // namespace

bool ExisteValor(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto, const QString& filtro)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabela, coluna);
    if (!filtro.trimmed().isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(filtro);
    const auto r = db.ConsultaValor(sql + QStringLiteral(" LIMIT 1"), {texto});
    return r.Ok() && !r.Valor().isNull();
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
        const QString mensagem = r.recusa ? r.recusa(form) : Falha(form, r) ? r.mensagem : QString();
        if (mensagem.isEmpty())
            continue;
        form.Informa(mensagem);
        Cancel = true;
        if (!r.foco.isEmpty())
            if (QWidget* w = form.Controle(r.foco))
                w->setFocus();
        return;
    }
}

} // namespace validacao
