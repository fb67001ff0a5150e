#include "masterdata/produtos/CadastroProduto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Parametros.h"
#include "dbmaint/NumeracaoServidor.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/produtos/UnidadeProduto.h"

CadastroProduto::CadastroProduto(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent)
    : FormularioCadastro(ctx, std::move(definicao), parent)
{}

QString CadastroProduto::NovoCodigo(DBFunc& db)
{
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        const QString codigo = NumeracaoServidor::NOVOCODPRO(db);
        if (codigo.isEmpty())
            break;
        if (db.ConsultaValor(QStringLiteral("SELECT 1 FROM CadPro WHERE Codigo = ?"), {codigo}).ValorOuLanca().isNull())
            return codigo;
    }
    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Não foi possível obter um novo código de produto."));
}

QString CadastroProduto::ProximoCodigo()
{
    try {
        return NovoCodigo(Banco());
    } catch (...) {
        TrataErro(Contexto(), objectName() + QStringLiteral(".ProximoCodigo"), &Banco());
        return QString();
    }
}

bool CadastroProduto::Nulo(const DBFuncCol* c)
{
    // a field the engine cleared holds an empty value, a field read from the row holds Null
    return !c || !c->Valor().isValid() || RuntimeVB::IsNull(c->Valor());
}

void CadastroProduto::PreparaProduto()
{
    Cadastro().DefineCamposNaoAtualizaveis(QStringLiteral("SALDO;VENDA;COMPRA;ORDEM;IdCadPro;ID_Projeto"));
    CtrlText* unidade = CtrlLookup(QStringLiteral("CtrlUnidade"));
    unidade->setCampo2Visivel(false);
    unidade->setCampo1Largura(600);
}

void CadastroProduto::AbreGrupo(const QString& controle, bool comMostraDescricao)
{
    CtrlText* grupo = CtrlLookup(controle);
    grupo->DefineColunas({{QStringLiteral("id_gru"), {}, 0, false},
                          {QStringLiteral("pai"), {}, 0, false},
                          {QStringLiteral("hierarquia"), {}, 0, false},
                          {QStringLiteral("mostradescricao"), {}, 0, false},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição")}});
    const QString arvore = QStringLiteral("Select ID_Gru,Pai,Hierarquia,mostradescricao,descricao From CadGruH");
    const QString lista = comMostraDescricao ? arvore
                                             : QStringLiteral("Select ID_Gru,Pai,Hierarquia,descricao From CadGruH");
    grupo->Abre(lista + QStringLiteral(" Order by Pai,Descricao "), &Banco(), QStringLiteral("ID_Gru"),
                QStringLiteral("Descricao"), QStringLiteral("Descricao"), QStringLiteral("Hierarquia"),
                QStringLiteral("Pai"), QStringLiteral("ID_Gru"), QStringLiteral("Descricao"), arvore,
                comMostraDescricao ? QStringLiteral("MostraDescricao") : QString());
}

bool CadastroProduto::RecusaSemPadroesIntegracao(bool& Cancel)
{
    if (!Contexto().IntegradoQuarlenII)
        return false;
    for (const char* p : {"QrlFor", "QrlGru"}) {
        const QVariant v = LeParametroTez(Contexto(), QString::fromLatin1(p), QString());
        if (!RuntimeVB::IsNumeric(v) || RuntimeVB::CDbl(v) == 0) {
            if (Contexto().dialogos)
                Contexto().dialogos->Mensagem(
                    QStringLiteral("Primeiro defina os registros padrões para adicionar matéria prima, vá no menu "
                                   "utilitário, opções."),
                    Dialogos::Icone::Informacao, Contexto().TituloPrograma);
            Cancel = true;
            return true;
        }
    }
    return false;
}

void CadastroProduto::PadraoSeNulo(const char* coluna, const QVariant& valor)
{
    if (DBFuncCol* c = Cadastro().Campo(QString::fromLatin1(coluna)); c && Nulo(c))
        c->setValor(valor);
}

void CadastroProduto::PadraoSeNulo(std::initializer_list<const char*> colunas, const QVariant& valor)
{
    for (const char* c : colunas)
        PadraoSeNulo(c, valor);
}

void CadastroProduto::PadraoSemGtin()
{
    if (RuntimeVB::CDbl(LeParametro(Contexto(), QStringLiteral("AddSemGtin"), QStringLiteral("0"))) == 0)
        return;
    PadraoSeNulo({"cean", "ceantrib"}, QStringLiteral("SEM GTIN"));
}

void CadastroProduto::GravaUnidadeECodigo(bool novo)
{
    const QString codigo = Cadastro().Codigo();
    unidadeproduto::GaranteUnidadePropria(Banco(), codigo, CtrlLookup(QStringLiteral("CtrlUnidade"))->Codigo());
    if (novo)
        NumeracaoServidor::ATUALIZA_ULTCODPRO(Banco(), codigo);
}
