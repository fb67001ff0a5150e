#include "masterdata/ValidacaoCadastro.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/lookup/CtrlText.h"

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
    const QString texto = TextoDo(form, r.controle);
    switch (r.teste) {
    case Teste::Duplicado:
        return form.Cadastro().Modo() == ClsCadastro::Novo
            && ExisteValor(form.Banco(), form.Cadastro().NomeTabela(), r.coluna, texto);
    case Teste::EmBranco: return texto.trimmed().isEmpty();
    case Teste::Vazio: return texto.isEmpty();
    case Teste::NaoNumerico: return texto.trimmed().isEmpty() || !RuntimeVB::IsNumeric(texto);
    }
    return false;
}

} // namespace

bool ExisteValor(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto)
{
    const auto r = db.ConsultaValor(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabela, coluna),
                                    {texto});
    return r.Ok() && !r.Valor().isNull();
}

void Valida(FormularioCadastro& form, const std::vector<Regra>& regras, bool& Cancel)
{
    for (const Regra& r : regras) {
        if (!Falha(form, r))
            continue;
        form.Informa(r.mensagem);
        Cancel = true;
        if (!r.foco.isEmpty())
            if (QWidget* w = form.Controle(r.foco))
                w->setFocus();
        return;
    }
}

} // namespace validacao
