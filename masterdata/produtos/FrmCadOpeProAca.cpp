#include "masterdata/produtos/FrmCadOpeProAca.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/lookup/CtrlText.h"

cadastro::Definicao FrmCadOpeProAca::Tabelas(const QString& ramo)
{
    using namespace cadastro;
    using validacao::Teste;
    Definicao d;
    d.nome = QStringLiteral("FrmCadOpeProAca");
    d.titulo = QStringLiteral("Operações por Produto Acabado.");
    // clang-format off
    d.controles = {
        // control     column  label              input kind    length  notes       tab frame
        {"CtrlProAca", "",     "Produto Acabado", Tipo::Lookup, 50,     Largo,      "", "Frame1"},
        {"CtrlPosto",  "",     "Posto:",          Tipo::Lookup, 40,     Nenhuma,    "", "Frame1"},
        {"CmdAdd",     "",     "&Adicionar",      Tipo::Botao,  0,      MesmaLinha, "", "Frame1"},
    };
    d.molduras = {{"Frame1", "Operações"}};
    d.sair = {};
    // Only leaf groups take operations.
    d.interfaces = {"", {
        {"CtrlProAca", "Select ID_Gru,Pai,Hierarquia,ds_completa From CadGruH where id_gru = id_gru " + ramo
                       + " and 0 = (select count(*) from cadgruh as h where h.pai =cadgruh.id_gru ) Order by ds_completa ",
         "ID_Gru", "ds_completa", "ds_completa",
         {{"id_gru", {}, 0, false}, {"pai", {}, 0, false}, {"hierarquia", {}, 0, false}, {"ds_completa", "Descrição", 7200}},
         {}, {"Hierarquia", "Pai", "ID_Gru", "Descricao",
              "Select ID_Gru,Pai,Hierarquia,descricao From CadGruH where id_gru=id_gru " + ramo}},
        {"CtrlPosto", "Select codigo,descricao,custo From CadPosto order by descricao", "Codigo", "Descricao", "Descricao",
         {{"codigo", "Código", 1200}, {"descricao", "Descrição", 5300}, {"custo", "Valor Hora"}}},
    }, {}};
    // Every group's list while none is chosen; a workstation listed twice in a group goes as one.
    d.detalhes = {{
        .nome = "DBGrid1", .tabela = "CadOpeProAca", .chaves = {{"GrupoH", "CtrlProAca"}}, .chaveLinha = "Posto",
        .colunas = {ClsColuna("Ordem", "Ordem", 700).SoLeitura(), ClsColuna("Posto", "Código", 1000).SoLeitura(),
                    ClsColuna("Posto", "Posto", 3500).ComLookup("Select Codigo, Descricao From CadPosto").SoLeitura(),
                    ClsColuna("GrupoH", "GrupoH", 0, false).SoLeitura()},
        .ordem = "Ordem", .moldura = "Frame1",
        .linhasVisiveis = 14,
        .perguntaExclusao = "Deseja excluir este item?",
        .filtro = "Posto IN (SELECT Codigo FROM CadPosto) AND GrupoH IN (SELECT ID_Gru FROM CadGruH)",
        .todasSemMestre = true,
        .chaveComMestre = true,
    }};
    d.regrasBotoes = {{"CmdAdd", {
        {Teste::EmBranco, "CtrlProAca", "É necessário selecionar um grupo.", "CtrlProAca"},
        {Teste::EmBranco, "CtrlPosto", "É necessário selecionar uma operação.", "CtrlPosto"},
    }}};
    // clang-format on
    return d;
}

QString FrmCadOpeProAca::Ramo(ContextoSistema& ctx)
{
    // The finished-products branch of the group tree; without one the whole tree serves.
    DBFunc& db = *ctx.DBPrincipal;
    const auto raiz = db.ConsultaArray(QStringLiteral("Select Hierarquia From CadGruH Where Tipo = 5"));
    if (raiz.Ok() && raiz.Valor().isEmpty()) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(
                QStringLiteral("É necessario definir um grupo como o de produtos acabados, entre em contato com o "
                               "suporte para executar o procedimento."),
                Dialogos::Icone::Informacao, ctx.TituloPrograma);
    } else if (raiz.Ok() && !RuntimeVB::IsNull(raiz.Valor()[0][0])) {
        return QStringLiteral(" and CadGruH.Hierarquia Like ")
            + db.LiteralTexto(RuntimeVB::TextoDe(raiz.Valor()[0][0]) + QLatin1Char('%'));
    }
    return QString();
}

FrmCadOpeProAca::FrmCadOpeProAca(ContextoSistema& ctx, QWidget* parent)
    : FormularioCadastro(ctx, Tabelas(Ramo(ctx)), parent)
{
    Carrega();
}

int FrmCadOpeProAca::ProximaOrdem(DBFunc& db, int grupo)
{
    // Two workstations adding to one group queue here, so no order is taken twice.
    db.ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadOpeProAca'), ?::integer)"),
                     {grupo})
        .ValorOuLanca();
    return static_cast<int>(db.RecordMax(QStringLiteral("CadOpeProAca"), QStringLiteral("Ordem"),
                                         QStringLiteral("GrupoH=") + QString::number(grupo)))
        + 1;
}

void FrmCadOpeProAca::Botao_Click(const QString& nome)
{
    if (nome != QLatin1String("CmdAdd"))
        return;
    CtrlText* posto = CtrlLookup(QStringLiteral("CtrlPosto"));
    Detalhe(QStringLiteral("DBGrid1"))->GravaLinha(-1, {{QStringLiteral("Posto"), posto->Codigo()}});
    posto->setFocus();
    posto->Clear();
}

QString FrmCadOpeProAca::Detalhe_AntesDeGravar(const QString&, QVariantMap& valores, const QVariantMap& guardados)
{
    if (guardados.isEmpty())
        valores.insert(QStringLiteral("ordem"),
                       ProximaOrdem(Banco(), RuntimeVB::CLng(valores.value(QStringLiteral("grupoh")))));
    return QString();
}
