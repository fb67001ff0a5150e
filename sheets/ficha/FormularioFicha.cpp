#include "sheets/ficha/FormularioFicha.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/ClsColuna.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString kAplicativo = QStringLiteral("VadrenkII");
const QString kSecao = QStringLiteral("Orcamento");

} // namespace

FormularioFicha::FormularioFicha(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent)
    : FormularioCadastro(ctx, std::move(definicao), parent)
{}

QString FormularioFicha::Registro(const char* chave, const QString& padrao)
{
    return RuntimeVB::TextoDe(ConfiguracaoUsuario::Le(kAplicativo, kSecao, QString::fromLatin1(chave), padrao));
}

void FormularioFicha::GravaRegistro(const char* chave, const QVariant& valor)
{
    ConfiguracaoUsuario::Grava(kAplicativo, kSecao, QString::fromLatin1(chave), valor);
}

QString FormularioFicha::NumeroFicha(const QVariant& NrOrc)
{
    return QString::number(static_cast<qint64>(RetornaNumero(NrOrc))).rightJustified(6, QLatin1Char('0'));
}

QVariant FormularioFicha::Parametro(const char* nome, const QString& padrao) const
{
    return LeParametroTez(Contexto(), QString::fromLatin1(nome), padrao);
}

bool FormularioFicha::Ligado(const char* nome, const QString& padrao) const
{
    const QVariant v = Parametro(nome, padrao);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return TextoVerdadeiro(v);
}

bool FormularioFicha::TextoVerdadeiro(const QVariant& v)
{
    const QString t = RuntimeVB::TextoDe(v).trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("verdadeiro"), Qt::CaseInsensitive) == 0)
        return true;
    return RetornaNumero(t) != 0;
}

void FormularioFicha::ExecutaHook(qint32 id, const QVariantList& colecao)
{
    ObjetosGancho extras;
    if (!colecao.isEmpty())
        extras.push_back({"Col", std::make_shared<ColecaoVB>(colecao)});
    ExecutaGancho(Contexto(), this, id, std::move(extras));
}

QLabel* FormularioFicha::Rotulo(const QString& nome) const
{
    return qobject_cast<QLabel*>(Controle(nome));
}

QVariant FormularioFicha::ValorLido(const char* coluna) const
{
    const DBFuncCol* c = Cadastro().Campo(QString::fromLatin1(coluna));
    return c ? c->Valor() : QVariant();
}

void FormularioFicha::GravaCampo(const char* coluna, const QVariant& valor)
{
    if (DBFuncCol* c = Cadastro().Campo(QString::fromLatin1(coluna)))
        c->setValor(valor);
}

qint32 FormularioFicha::NrFicha() const
{
    return static_cast<qint32>(RetornaNumero(Rotulo("LblNr")->text()));
}

void FormularioFicha::LocalizaOrc(const QVariant& NrOrc)
{
    Cadastro().Atualizar();
    Cadastro().setCodigo(RuntimeVB::TextoDe(NrOrc));
}

bool FormularioFicha::PodeModificar(const QString& objeto) const
{
    ContextoSistema& ctx = Contexto();
    if (ctx.LoginFabricante)
        return true;
    const ClsAcessoOpc direito = ClsAcesso(&ctx).Permissao(objeto);
    return direito.NaoLib != ClsAcessoOpc::Falso && direito.NaoUpd == ClsAcessoOpc::Falso;
}

int FormularioFicha::IndiceMargem(const QObject* objeto) const
{
    for (int i = 0; i < 6; ++i)
        if (objeto == Controle(QStringLiteral("LblMar(%1)").arg(i)))
            return i;
    return -1;
}

void FormularioFicha::LblMar_DblClick(int indice)
{
    ContextoSistema& ctx = Contexto();
    try {
        // The indices are everyone's: only a group that holds the options form and may change
        // it changes them.
        if (!PodeModificar(QStringLiteral("MnOpcao"))) {
            Informa(QStringLiteral("Você não tem permissão para modificar!"));
            return;
        }
        const QString coluna = QStringLiteral("ind0") + QString::number(indice + 1);
        const QVariant atual = LeParametroTez(ctx, coluna, QStringLiteral("0"));
        const std::optional<QString> resposta = ctx.dialogos->InputBox(
            QStringLiteral("Informe a margem que deseja Aplicar."), ctx.TituloPrograma, RuntimeVB::TextoDe(atual));
        // Read as the number boxes read it: "1.5" is no number, never 15.
        const std::optional<double> digitado = resposta ? TextoDigitado::Numero(*resposta) : std::nullopt;
        if (!digitado)
            return;
        const double novo = *digitado;
        DBFunc& db = Banco();
        {
            GuardaTransacao transacao(db);
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpartez SET ") + coluna + QStringLiteral(" = ?"), {novo})
                .ValorOuLanca();
            const qint32 codAlt = GravaLogAlteracao(ctx, QStringLiteral("FrmOpcao"), QStringLiteral("CadParTez"));
            GravaLogAlteracaoCampo(ctx, atual, novo, codAlt, coluna);
            transacao.Confirma();
        }
        LeParametroTez(ctx, coluna, QStringLiteral("0"), true);
        TotalGeral();
    } catch (...) {
        TrataErro(ctx, objectName() + QStringLiteral(".LblMar_DblClick"), &Banco());
    }
}

void FormularioFicha::LocalizaPeloNumero(const QString& pergunta, const QString& invalido, bool exclamacao)
{
    ContextoSistema& ctx = Contexto();
    for (;;) {
        const std::optional<QString> r = ctx.dialogos->InputBox(pergunta, ctx.TituloPrograma, QString());
        if (!r || r->trimmed().isEmpty())
            return;
        // A number as the number boxes read it: "1.5" is none (never sheet 15).
        if (NumeroDe(*r)) {
            LocalizaOrc(r->trimmed());
            return;
        }
        if (exclamacao)
            ctx.dialogos->Mensagem(invalido, Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        else
            Informa(invalido);
    }
}

bool FormularioFicha::ConfirmaCancelamento(const QString& objeto)
{
    const bool novo = Cadastro().Modo() == ClsCadastro::Novo;
    ContextoSistema& ctx = Contexto();
    if (ctx.dialogos->MsgBox(QStringLiteral("Deseja realmente cancelar a ")
                                 + (novo ? QStringLiteral("adição") : QStringLiteral("edição")) + QLatin1Char(' ')
                                 + objeto + QLatin1Char('?'),
                             Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma,
                             Dialogos::Resposta::Nao)
        != Dialogos::Resposta::Sim)
        return false;
    if (novo)
        Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE nrorc = ?"), {NrFicha()});
    return true;
}

std::optional<double> FormularioFicha::NumeroDe(const QString& texto) const
{
    return TextoDigitado::Numero(texto);
}

std::optional<double> FormularioFicha::NumeroDaCaixa(int indice) const
{
    return TextoDigitado::Numero(Text(indice)->text());
}

void FormularioFicha::CompletaPadroesGravar(bool empresaDoUsuario)
{
    DBFunc& db = Banco();
    // A blank takes its default; a number the box cannot read ("1.5") is not replaced: it stays for
    // the save to refuse with the box's message, never read as 15 nor as the default.
    if (ModuloTextBox::SemNumero(Text(27)))
        Text(27)->setText(QStringLiteral("1"));
    if (ModuloTextBox::SemNumero(Text(28)))
        Text(28)->setText(QStringLiteral("0,00"));
    CtrlText* empresa = CtrlLookup(QStringLiteral("CtrlEmp"));
    if (!RuntimeVB::IsNumeric(empresa->Codigo()))
        empresa->setCodigo(empresaDoUsuario && Cadastro().Empresa() != 0
                               ? QString::number(Cadastro().Empresa())
                               : RuntimeVB::TextoDe(db.ConsultaValor(QStringLiteral("SELECT codigo FROM cademp"
                                                                                    " ORDER BY codigo LIMIT 1"))
                                                        .ValorOuLanca()));
    CtrlText* resp = CtrlLookup(QStringLiteral("CtrlResp"));
    if (!RuntimeVB::IsNumeric(resp->Codigo()))
        resp->setCodigo(RuntimeVB::TextoDe(
            db.ConsultaValor(QStringLiteral("SELECT codigo FROM cadfuntez ORDER BY codigo LIMIT 1")).ValorOuLanca()));
}

bool FormularioFicha::AbreListaContatos(qint32 cliente, qint32 anterior)
{
    CtrlText* contato = CtrlLookup(QStringLiteral("CtrlCon"));
    contato->DefineColunas({ClsColuna(QStringLiteral("codcli"), QString(), 0, false),
                            ClsColuna(QStringLiteral("nm"), QString(), 0, false),
                            ClsColuna(QStringLiteral("Numero"), QStringLiteral("Telefone")),
                            ClsColuna(QStringLiteral("EMail"), QStringLiteral("E-Mail"), 3350)});
    contato->Abre(QStringLiteral("Select Contato as nm, Contato, numero, email, Codcli From CadCliCon Where CodCli = ")
                      + Banco().LiteralInteiro(cliente) + QStringLiteral(" order by Contato"),
                  &Banco(), QStringLiteral("nm"), QStringLiteral("contato"), QStringLiteral("Contato"));
    return cliente != anterior;
}

void FormularioFicha::PreencheCondicoesPadrao()
{
    Text(5)->setText(Registro("Prazo"));
    Text(7)->setText(Registro("Pagamento"));
    Text(6)->setText(Registro("IPI"));
    Text(8)->setText(Registro("ICMS"));
    Text(9)->setText(Registro("Validade"));
}

void FormularioFicha::ObservacaoCliente(bool credito)
{
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    if (cliente.isEmpty())
        return;
    try {
        const QVector<QVector<QVariant>> linhas = Banco().ConsultaLinhas(
            QStringLiteral("SELECT observacao, serasa FROM cadcli WHERE codicli = ?"),
            {static_cast<qint32>(RetornaNumero(cliente))});
        // A code that names no customer shows nothing.
        if (linhas.isEmpty())
            return;
        const QString texto = credito ? QStringLiteral("Obs: ") + RuntimeVB::TextoDe(linhas[0].value(0))
                + QStringLiteral("\nSerasa: ") + RuntimeVB::TextoDe(linhas[0].value(1))
                                      : RuntimeVB::TextoDe(linhas[0].value(0));
        Contexto().dialogos->Mensagem(texto, Dialogos::Icone::Informacao, QStringLiteral("Observação do Cliente"));
    } catch (...) {
        TrataErro(Contexto(), objectName() + QStringLiteral(".ObservacaoCliente"), &Banco());
    }
}
