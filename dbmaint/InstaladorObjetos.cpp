// The server-object installer.
#include "dbmaint/InstaladorObjetos.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/StringBuilder.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/DadosTsv.h"
#include "dbmaint/TravaAtualizacao.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QProgressDialog>
#include <QSet>

namespace {

using T = TipoObjetoBanco;

// This library's own texts; the other libraries hand theirs over (TextosInstalador).
const char* const kPastaPropria = ":/dbmaint/sql";

// Helper functions that several objects call, created (or replaced) before the first object of
// the run whose text uses them; the file is among the texts of the library that owns it.
struct Apoio {
    // Searched for in each object's text, followed by "(". A file that defines several functions
    // has one row for each of them, since any one of them may be the first that a text uses.
    const char* funcao;
    // File name without ".sql", looked up through TextoObjeto in the registered text folders like
    // the text of an object.
    const char* arquivo;
};
// clang-format off
const Apoio kApoios[] = {
    {"vk_trava_parametros", "apoio_numeracao"},
    {"vk_erro_procedimento", "apoio_erro"},
    {"vk_inteiro", "apoio_conversao"},
    // the one lock of a product's stock figures, shared by the stock procedures and triggers
    {"vk_trava_produtos", "apoio_trava_produto"},
    {"vk_recalcula_comprometido", "apoio_comprometido"},
    {"vk_soma_ordem", "apoio_comprometido"},
    // the products' kept balances and the trigger on the moves that drops them
    {"vk_saldo_soma", "apoio_saldo_soma"},
    {"vk_saldo_soma_acrescenta", "apoio_saldo_soma"},
    // the hours of a workstation in a period, shared by the three hour reports
    {"vk_horas_posto", "apoio_horas_posto"},
    // the reject procedures' stock transfer and booked quantity
    {"vk_transfere_refugo", "apoio_refugo"},
    {"vk_qtd_apontada_refugo", "apoio_refugo"},
    // the product-group tree's lock and the rebuild of its composed descriptions
    {"vk_grupoh_trava", "apoio_grupoh"},
    {"vk_grupoh_recompoe", "apoio_grupoh"},
    // the lines of the CAM command files shared by the sheet, project and position exports
    {"vk_cam_sufixo_revisao", "apoio_cam"},
    {"vk_cam_bloco_ficha", "apoio_cam"},
    {"vk_cam_fecho_ficha", "apoio_cam"},
    {"vk_cam_linhas_maquina", "apoio_cam"},
    {"vk_cam_linha_peca", "apoio_cam"},
    {"vk_cam_resultado", "apoio_cam"},
};
// clang-format on

// What runs right after an object of this subsystem was created.
struct Depois {
    // Compared without regard to case, so "novocodpro" matches the NOVOCODPRO of entry 164.
    const char* objeto;
    // Joined to the creation text of the object, so it runs only in the run that creates it. On a
    // database that already has the object it is not executed.
    const char* sql;
};
// The first number seeds the product-code counter on a fresh database (and uses one number).
const Depois kDepois[] = {
    {"novocodpro", "SELECT novocodpro()"},
};

// Builds the key under which an object is looked up among the existing ones; GET_TEMPO as a
// function gives "f:get_tempo". The prefixes must stay the same as those in the query of
// LeExistentes, or every object would look missing and be created again.
QString ChaveExistencia(TipoObjetoBanco tipo, const QString& nome)
{
    // Functions and procedures share "f:" because PostgreSQL keeps both in pg_proc. The key of a
    // trigger holds no table name, so trigger names in Entradas must differ even between tables.
    const char* prefixo = tipo == T::Visao ? "v:" : tipo == T::Gatilho ? "t:" : tipo == T::Tabela ? "r:" : "f:";
    return QLatin1String(prefixo) + nome.toLower();
}

ErroSistema ErroServidor(const QString& onde, const QString& erro, const QString& estado)
{
    // Exige recognises an error that is already in the installer's form by this prefix in its
    // origin; change the two together.
    return ErroSistema(ErroSistema::E_FAIL, erro, QStringLiteral("CriaObjetosBanco - ") + onde, estado);
}

// A statement of the run: its failure (logged by the data-access object, or raised inside a
// transaction) ends the run as an error of the installer.
template <typename F>
auto Exige(const QString& onde, F&& instrucao)
{
    // A statement can fail in two ways, by a result that tests false or by an exception, and both
    // leave here as one kind of error, with the object's name in its origin and the SQL state
    // kept.
    try {
        auto r = instrucao();
        if (!r)
            throw ErroServidor(onde, r.Erro().Descricao, r.Erro().EstadoSql);
        return r.Valor();
    } catch (const ErroSistema& e) {
        // The throw a few lines up lands in this handler too. It is passed on as it is, because
        // wrapping it again would replace its origin and gain nothing.
        if (e.Origem.startsWith(QLatin1String("CriaObjetosBanco - ")))
            throw;
        throw ErroServidor(onde, e.Descricao, e.EstadoSql);
    }
}

// The objects of the schema, read once per run: functions and procedures, views, triggers.
QSet<QString> LeExistentes(DBFunc& db)
{
    // Existence goes by name alone: overloads of a function collapse into one key, and an object
    // whose text has changed since still counts as present and is not replaced. Materialized views
    // count as views. The triggers that PostgreSQL makes for foreign keys are internal and left
    // out.
    const QString sql = QStringLiteral(
        "SELECT 'f:' || lower(p.proname) FROM pg_proc p WHERE p.pronamespace = to_regnamespace(current_schema())::oid "
        "UNION SELECT 'v:' || c.relname FROM pg_class c WHERE c.relkind IN ('v','m') "
        "AND c.relnamespace = to_regnamespace(current_schema())::oid "
        "UNION SELECT 't:' || lower(t.tgname) FROM pg_trigger t WHERE NOT t.tgisinternal");
    QSet<QString> r;
    // A catalogue that cannot be read ends the run here. Going on with an empty set would try to
    // create every object a second time.
    const RecordsetPtr rs = Exige(QStringLiteral("catálogo"), [&] { return db.ConsultaRecordset(sql, {}, false); });
    for (const auto& l : rs->Linhas())
        r.insert(l.at(0).toString());
    return r;
}

void ExecutaTexto(DBFunc& db, const QString& onde, const QString& sql)
{
    Exige(onde, [&] { return db.ExecutaInstrucao(sql, {}, false); });
}

} // namespace

// The table that drives a run, built on the first call. An entry with objects creates those that
// are missing; an entry without objects stands for a seed routine registered under its number, and
// its description is the text reported when no routine is registered, such as "6 linhas de
// TipoResposta". Numbers are therefore identities: renumbering an entry detaches the routine
// registered for it. A new object goes after the ones its creation needs.
const QVector<InstaladorObjetos::Entrada>& InstaladorObjetos::Entradas()
{
    // In order of creation: objects that use others come after them.
    // clang-format off
    static const QVector<Entrada> entradas{
        {1, {{"FormataTempo", T::Funcao}}},
        {2, {{"SaldoAlmox", T::Funcao}}},
        {3, {{"NovoCodFicha", T::Procedimento}, {"NovoCodOS", T::Procedimento}, {"NovoCodOrc", T::Procedimento}, {"NovoCodPedCom", T::Procedimento}, {"NovoCodPedCot", T::Procedimento}, {"NovoCodProProduzido", T::Procedimento}, {"NovoCodProProduzido_HFX", T::Procedimento}, {"NovoIDSeq_Ven", T::Procedimento}, {"NovoCodPed_Grupo", T::Procedimento}, {"GETNEXTIDENTITY_DIGFAT", T::Procedimento}}},
        {4, {{"PEGA_QTD_UNIT_PROORC", T::Funcao}}},
        {5, {{"PegaCodAlt", T::Funcao}}},
        {6, {}, "linhas de TipoResposta"},
        {7, {}, "campos de modelo de importação tipo 0 (CadProjModSis)"},
        {8, {}, "campos de modelo de importação tipo 1 (CadProjModSis)"},
        {9, {}, "script 36 (CadScript)"},
        {10, {}, "gabarito -1 (CadGabarito, CadCampo)"},
        {11, {}, "gabarito -2 (CadGabarito, CadCampo)"},
        {12, {}, "gabarito -4 (CadGabarito, CadCampo)"},
        {13, {}, "gabarito -5 (CadGabarito, CadCampo)"},
        {14, {}, "gabarito -10 (CadGabarito, CadCampo)"},
        {15, {}, "gabarito -6 (CadGabarito, CadCampo)"},
        {16, {}, "gabarito -7 (CadGabarito, CadCampo)"},
        {17, {}, "script 44 (CadScript)"},
        {18, {}, "gabarito -9 (CadGabarito, CadCampo)"},
        {19, {}, "gabarito -11 (CadGabarito, CadCampo)"},
        {20, {}, "script 1000 (CadScript)"},
        {21, {}, "scripts 80, 81, 82, 2080, 2081 e 2082 (CadScript)"},
        {22, {{"GET_QTD_LIBERADA_PROGRAMA", T::Funcao}}},
        {23, {{"GET_PRIMEIRA_OPERACAO", T::Funcao}}},
        {24, {{"CRIA_LOG", T::Procedimento}, {"ADDLOG", T::Procedimento}}},
        {25, {{"DiasUteis_Ano_Mes", T::Funcao}}},
        {26, {{"VALIDABAIXAESTOQUE", T::Procedimento}}},
        {27, {{"APONTAREFUGO", T::Procedimento}}},
        {28, {{"INSPECAOREFUGO", T::Procedimento}}},
        {29, {{"pAtualizaNecComAutoOSItem", T::Procedimento}}},
        {30, {{"pAtualizaNecComPosicao", T::Procedimento}}},
        {31, {{"pAtualizaNecComNrServ", T::Procedimento}}},
        {32, {{"pAtualizaNecComPrograma", T::Procedimento}}},
        {33, {{"pAtualizaNecComServPosicao", T::Procedimento}}},
        {34, {{"pAtualizaNecComServNrServ", T::Procedimento}}},
        {35, {{"pDefineDataSequencias", T::Procedimento}}},
        {36, {{"pMudarHorarioApontamentoAgrupado", T::Procedimento}}},
        {37, {{"pSequenciaAgrupaTodas", T::Procedimento}, {"pSequenciaDesagrupaTodas", T::Procedimento}}},
        {38, {{"splitstring", T::Funcao}}},
        {39, {{"AGRUPATURNOS", T::Procedimento}}},
        {40, {{"SEPARAPROGCARGA", T::Procedimento}}},
        {41, {{"CargaMaquina", T::Procedimento}}},
        {42, {{"PRelHorasProgramadasPosto", T::Procedimento}}},
        {43, {{"PRelHorasPrevPosto", T::Procedimento}}},
        {44, {{"PRelHorasPrevProjeto", T::Procedimento}}},
        {45, {{"pRelFunExeParada", T::Procedimento}}},
        {46, {}, "local de estoque \"Local\" por empresa (CadLocEst)"},
        {47, {}, "linhas de CadLocEstTipo"},
        {48, {}, "linhas de CadUsuRegras_Tipo"},
        {49, {{"VERIFICA_LK_SEQUENCIA", T::Procedimento}}},
        {50, {}, "linhas de CadStatusOrc"},
        {51, {{"GETNEXTIDENTITY_PEDVEN", T::Procedimento}}},
        {52, {{"GETNEXTIDENTITY_OS3", T::Procedimento}}},
        {53, {{"GETNEXTIDENTITY_OSOUT", T::Procedimento}}},
        {54, {{"FORMATA_ZERO", T::Funcao}}, nullptr, false, true},
        {55, {{"GET_TEMPO", T::Funcao}}, nullptr, false, true},
        {56, {{"GETNEXTIDENTITY_SEQLOTEPROD", T::Procedimento}}},
        {57, {{"GETNEXTIDENTITY_CADREC", T::Procedimento}}},
        {58, {{"GETNEXTIDENTITY_CADAPA", T::Procedimento}}},
        {59, {{"OS3_TOT_SERVICO", T::Funcao}}},
        {60, {{"OS3_TOT_SERVICO_CUSTO", T::Funcao}}},
        {61, {{"OS3_TOT_SERVICO_ITEM", T::Funcao}}},
        {62, {{"OS3_TOT_SERVICO_CUSTO_ITEM", T::Funcao}}},
        {63, {{"OS3_TOT_PECAS", T::Funcao}}},
        {64, {{"OS3_TOT_PECAS_CUSTO", T::Funcao}}},
        {65, {{"OS3_TOT_PECAS_ITEM", T::Funcao}}},
        {66, {{"OS3_TOT_PECAS_CUSTO_ITEM", T::Funcao}}},
        {67, {{"OS3_TOT_INSUMO", T::Funcao}}},
        {68, {{"OS3_TOT_INSUMO_ITEM", T::Funcao}}},
        {69, {{"CADPEDSEV_COM_TOTAIS", T::Visao}}},
        {70, {{"INF_LOG", T::Funcao}}},
        {71, {{"TOTAL_LIBERADO_OS_TORNAVO", T::Funcao}}},
        {72, {{"CASTFLOAT", T::Funcao}}},
        {73, {{"GET_VLRUNIT_PROORC", T::Funcao}}},
        {74, {{"PEGA_AUTO_SEQUENCIA", T::Funcao}}},
        {75, {{"GET_QTD_APONTADA_PROGRAMA", T::Funcao}}},
        {76, {{"GET_QTD_APONTADA_PC", T::Funcao}}},
        {77, {{"GET_DESENHO_PAI", T::Funcao}}},
        {78, {{"GET_QTD_POSICOES", T::Funcao}}},
        {79, {{"GET_PROX_POSTO", T::Funcao}}},
        {80, {{"GET_PARENTE_POSICAO", T::Funcao}}},
        {81, {{"SPLITTER_INT", T::Funcao}, {"SPLITTER_CHAR", T::Funcao}}},
        {82, {{"GET_SALDO_EM_PRODUTOACABADO", T::Funcao}}},
        {83, {{"GET_ULT_PROJ_PRODUTO", T::Funcao}}},
        {84, {{"PEGA_VALORES_ID_PROORCS", T::Procedimento}}},
        {85, {{"GET_SALDO_PRODUTO_EMPRESA", T::Funcao}, {"get_Produto_Saldo_Liquido", T::Funcao}}},
        {86, {{"GET_COMPROMETIDO_PEDVEN", T::Funcao}, {"GET_COMPROMETIDO_PEDVEN_EMPRESA", T::Funcao}, {"GET_COMPROMETIDO_PEDVEN_EMPRESA_LOTE", T::Funcao}}},
        {87, {{"GET_COMPROMETIDO_PEDCOM", T::Funcao}, {"GET_COMPROMETIDO_PEDCOM_EMPRESA", T::Funcao}}},
        {88, {{"GET_COMPROMETIDO_TORNAVO", T::Funcao}, {"GET_COMPROMETIDO_TORNAVO_EMPRESA", T::Funcao}, {"GET_COMPROMETIDO_TORNAVO_PERIODO", T::Funcao}}},
        {89, {{"GET_COMPROMETIDO", T::Funcao}}},
        {90, {{"GET_CLIENTE_VALOR_EM_ABERTO", T::Funcao}}},
        {91, {{"GET_COMPROMETIDO_PRODUZINDO_PERIODO", T::Funcao}}},
        {92, {{"GET_COMPROMETIDO_VENDA_PERIODO", T::Funcao}, {"GET_COMPROMETIDO_PEDVEN_PERIODO", T::Funcao}}},
        {93, {{"TRG_CADPEDVEN_CADPRO", T::Gatilho, "CadPedVen"}}, nullptr, true, false},
        {94, {{"TRG_CADKITVEN_CADPRO", T::Gatilho, "CadKITVen"}}, nullptr, true, false},
        {95, {{"TRG_CADCOM_CADPRO", T::Gatilho, "CadCom"}}, nullptr, true, false},
        {96, {{"TRG_CADPEDCOM_CADPRO", T::Gatilho, "CadPedCom"}}, nullptr, true, false},
        {97, {{"TRG_CADPEDSEV_CADPRO", T::Gatilho, "CadPedSev"}}, nullptr, true, false},
        {98, {{"TRG_CADASSTECPRO_CADPRO", T::Gatilho, "CadAssTecPro"}}, nullptr, true, false},
        {99, {{"TRG_CADPRO_COMPROMETIDO_EMPRESA", T::Gatilho, "CadPro"}}},
        {100, {{"TRG_CADPRO_REF", T::Gatilho, "CadPro"}}},
        {101, {{"TRG_CADFATTEZ_CADPRO", T::Gatilho, "CadFatTez"}}},
        {102, {{"TRG_CADOS_CADPRO", T::Gatilho, "CadOS"}}},
        {103, {{"TRG_CADPOS_CADPRO", T::Gatilho, "CadPos"}}},
        {104, {{"TRG_CADOSITEM_CADPRO", T::Gatilho, "CadOSItem"}}},
        {105, {{"TRG_CADPED_CADPRO", T::Gatilho, "CadPed"}}},
        {106, {{"TRG_CADPEDITEM_CADPRO", T::Gatilho, "CadPedItem"}}},
        {107, {{"TRG_CADMOEDA", T::Gatilho, "CadMoeda"}}},
        {108, {{"TRG_CADMOVCAX_INSERT", T::Gatilho, "CadMovCax"}, {"TRG_CADMOVCAX_UPDATE", T::Gatilho, "CadMovCax"}, {"TRG_CADMOVCAX_DELETE", T::Gatilho, "CadMovCax"}}},
        {109, {{"VW_FICHA_PT", T::Visao}}},
        {110, {{"VW_PROJETO_PEDCOM", T::Visao}}},
        {111, {{"get_Revisao_Nova", T::Funcao}}},
        {112, {{"GET_CUSTO_FICHA", T::Funcao}, {"GET_TEMPO_FICHA", T::Funcao}}},
        {113, {{"GET_CUSTO_UNIT_PROORC", T::Funcao}, {"GET_TEMPO_UNIT_PROORC", T::Funcao}}},
        {114, {{"GET_CUSTO_PROGRAMADO", T::Funcao}, {"GET_TEMPO_PROGRAMADO", T::Funcao}}},
        {115, {{"GET_CUSTO_EXECUTADO", T::Funcao}, {"GET_TEMPO_EXECUTADO", T::Funcao}}},
        {116, {{"GET_POSICAO_PERCENTUAL", T::Funcao}}},
        {117, {{"GET_OS_PERCENTUAL", T::Funcao}}},
        {118, {{"LISTA_PRODUTOS_COMPRA", T::Visao}}},
        {119, {{"LISTA_MARCA", T::Visao}}},
        {120, {{"LISTA_GRUPOSERV", T::Visao}}},
        {121, {{"LISTA_EQUIP_MEDIDOR", T::Visao}}},
        {122, {{"LISTA_EQUIP_CLIENTE_OUTSOURCING", T::Visao}}},
        {123, {{"NFs", T::Visao}}},
        {124, {{"NFs_Itens", T::Visao}}},
        {125, {{"CadPra_Dias", T::Funcao}}},
        {126, {{"CadSitCli_Inativo", T::Funcao}}},
        {127, {{"MONTA_HIERARQUIA_PROJETO", T::Procedimento}}},
        {128, {{"PEGA_FILHOS_POSICAO", T::Funcao}, {"pMontaHierarquiaPosicao", T::Procedimento}}},
        {129, {{"PPROJETO_ATUALIZA_QUANTIDADE", T::Procedimento}}},
        {130, {{"SINCRONIZA_PROORC", T::Procedimento}}},
        {131, {{"pAtualizaQtdVlrBaixadoOSItem", T::Procedimento}}},
        {132, {{"pAnaliseProducaoTornavo", T::Procedimento}, {"pAnaliseProducaoSemiTornavo", T::Procedimento}}},
        {133, {{"PPOSICAO_ATUALIZA_QUANTIDADE", T::Procedimento}}},
        {134, {{"Get_Tem_Tratamento_Posicao", T::Funcao}}},
        {135, {{"pPrimeiroServico", T::Procedimento}}},
        {136, {{"pInsereSeqPdr", T::Procedimento}}},
        {137, {{"pApontaTelaPrioridades", T::Procedimento}}},
        {138, {{"Fat_AtualizaPedVen", T::Procedimento}}},
        {139, {{"TrocaCodigoProduto", T::Procedimento}}},
        {140, {{"TrocaUnidade", T::Procedimento}}},
        {141, {{"TrocaCodigoPrazo", T::Procedimento}}},
        {142, {{"TrocaCodigoCliente", T::Procedimento}}},
        {143, {{"Ped_Conferencia", T::Procedimento}}},
        {144, {{"Salva_PedPro", T::Procedimento}}},
        {145, {{"EXC_PED_CONFERENCIA", T::Procedimento}}},
        {146, {{"CALCULAIMPOSTOS_PED_ORC", T::Procedimento}}},
        {147, {{"ESTOQUE_SALDOESTOQUE", T::Procedimento}}},
        {148, {{"SP_EXCLUI_NF_CADFAT_CADPEDFAT", T::Procedimento}}},
        {149, {{"ESTOQUE_RECALCULASALDOMOVEST", T::Procedimento}}},
        {150, {{"ESTOQUE", T::Procedimento}}},
        {151, {{"ESTOQUE_DELETE_MOVEST", T::Procedimento}}},
        {152, {{"SP_DELETE_CADPEDVEN", T::Procedimento}}},
        {153, {{"CONFIRMA_NF", T::Procedimento}}},
        {154, {{"CANCELA_NF", T::Procedimento}}},
        {155, {{"RETORNA_CUSTO_REAL", T::Procedimento}}},
        {156, {{"FCI", T::Procedimento}}},
        {157, {{"RETORNA_REPASSE_ST", T::Procedimento}}},
        {158, {}, "linhas de CadUMT, CadStatusAtividade, CadTipoAtividade, CadStatusOpor, CadClasOpor e CadTipoRef"},
        {159, {}, "listas de consultas (tb_lista)"},
        {160, {{"GET_DESCRICAO_REFERENTE", T::Funcao}}},
        {161, {{"GET_CLIENTE_REFERENTE", T::Funcao}, {"GET_CLIENTE_ATIVIDADE", T::Funcao}}},
        {162, {{"GET_REFERENCIA_CIRCULAR", T::Funcao}}},
        {163, {{"CRM_GRAFICO_OPORTUNIDADES_EM_ABERTO_MES", T::Procedimento}, {"CRM_GRAFICO_ORCAMENTOS_EM_ABERTO_MES", T::Procedimento}, {"CRM_GRAFICO_ATIVIDADES_CONCLUIDAS_VENDEDOR", T::Procedimento}, {"CRM_GRAFICO_CLIENTESOPORTUNIDADE_CONVERTIDOS_POR_VENDEDOR", T::Procedimento}, {"CRM_GRAFICO_OPORTUNIDADES_GANHAS_POR_VENDEDOR", T::Procedimento}, {"CRM_GRAFICO_OPORTUNIDADES_FECHADAS_MES", T::Procedimento}, {"CRM_GRAFICO_ORCAMENTOS_FECHADOS_MES", T::Procedimento}}},
        {164, {{"NOVOCODPRO", T::Procedimento}}},
        {165, {{"ATUALIZA_ULTCODPRO", T::Procedimento}}},
        {166, {{"CRM_INDICADOR_ATIVIDADES", T::Funcao}, {"CRM_INDICADOR_OPORTUNIDADES", T::Funcao}, {"CRM_INDICADOR_ORCAMENTOS", T::Funcao}}},
        {167, {{"GET_VENDEDOR_MINHA_EQUIPE", T::Funcao}}},
        {168, {{"TRG_CADATIVIDADE_CLIENTE", T::Gatilho, "CADATIVIDADE"}}},
        {169, {{"MONTA_HIERARQUIA_GRUPOH", T::Procedimento}}},
        {170, {{"PEGA_DESCRICAO_COMPLETA_GRUPOH", T::Funcao}}},
        {171, {{"TRG_GRUPOH_VALIDA_INSERT", T::Gatilho, "CadGruH"}, {"TRG_GRUPOH_VALIDA_UPDATE", T::Gatilho, "CadGruH"}, {"TRG_GRUPOH_VALIDA_DELETE", T::Gatilho, "CadGruH"}}},
        {172, {}, "linhas de CadBIAgendaModo"},
        {173, {{"vw_CodForItensParaEntregar", T::Visao}}},
        {174, {{"PExecutar", T::Procedimento}}},
        {175, {{"VW_CIDADE", T::Visao}}},
        {176, {{"EXPORTACAM_FICHA_WOL_VALIDA", T::Procedimento}, {"EXPORTACAM_ID_PROORC_WOL", T::Procedimento}, {"EXPORTACAM_FICHA_WOL", T::Procedimento}, {"EXPORTACAM_POSICAO_WOL_VALIDA", T::Procedimento}, {"EXPORTACAM_POSICAO_WOL", T::Procedimento}}},
        {177, {{"pCnrMontaHierarquiaItens", T::Procedimento}}},
        {178, {{"pCnrMontaItens", T::Procedimento}}},
        {179, {{"pCnrCalcRecomendacao", T::Procedimento}}},
        {180, {}, "linhas de tb_formula"},
    };
    // clang-format on
    return entradas;
}

// Returns the text of one file with CR LF between its lines, or an empty string when the file
// cannot be opened, which the callers take as "no such text".
QString InstaladorObjetos::TextoDoArquivo(const QString& pasta, const QString& nome)
{
    // This registers the resources of this library only. The folder of another library must
    // already be readable when its texts are asked for.
    DadosTsv::CarregaRecursos();
    QFile f(pasta + QLatin1Char('/') + nome + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // One piece per source line, so the object keeps its lines separated by CR LF.
    StringBuilder texto;
    texto.Limpa();
    texto.defineCaracter(QStringLiteral("\r\n"));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        // Without this a file saved with CR LF would end up with CR CR LF, since the builder adds
        // its own separator.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        texto.setTexto(linha);
    }
    // Trimming also turns a file of blank lines into an empty text, so it is reported as missing
    // and not sent to the server.
    return texto.Texto().trimmed();
}

void InstaladorObjetos::RegistraTextos(ContextoSistema& ctx, const QString& pasta)
{
    // Registering the same folder again changes nothing. The comparison is exact, so a path with a
    // trailing slash would count as another folder.
    for (const TextosInstalador* t : ctx.Servicos().Todas<TextosInstalador>())
        if (t->pasta == pasta)
            return;
    ctx.Servicos().Adiciona(std::make_shared<TextosInstalador>(TextosInstalador{pasta}));
}

QStringList InstaladorObjetos::PastasTextos(const ContextoSistema& ctx)
{
    // This library's folder comes first, so its text wins when another folder has a file of the
    // same name. The test below keeps a folder from being searched twice, also when someone
    // registers this one.
    QStringList r{QLatin1String(kPastaPropria)};
    for (const TextosInstalador* t : ctx.Servicos().Todas<TextosInstalador>())
        if (!r.contains(t->pasta))
            r << t->pasta;
    return r;
}

// Returns the first folder that holds the file, or an empty string. Resource paths are
// case-sensitive, unlike the SQL names: the file must be spelled exactly as the name in Entradas
// or kApoios, or the object is treated as having no text.
QString InstaladorObjetos::PastaDoTexto(const ContextoSistema& ctx, const QString& nome)
{
    // Needed before the exists test, which finds nothing in resources that are not registered yet.
    DadosTsv::CarregaRecursos();
    for (const QString& pasta : PastasTextos(ctx))
        if (QFile::exists(pasta + QLatin1Char('/') + nome + QStringLiteral(".sql")))
            return pasta;
    return QString();
}

QString InstaladorObjetos::TextoObjeto(const ContextoSistema& ctx, const QString& nome)
{
    // Serves the objects and the helper files alike. The folder is looked for first, so an empty
    // result here means that no folder has the file, or that the file is blank.
    const QString pasta = PastaDoTexto(ctx, nome);
    return pasta.isEmpty() ? QString() : TextoDoArquivo(pasta, nome);
}

// Walks Entradas in order, skips what the database already has, queues the missing texts and sends
// them in batches. An error ends the run, but what was created stays unless the caller holds a
// transaction open, and the next run goes on with what is still missing. Objects are created once,
// whereas a registered seed routine runs at every call, so it must cope with finding its rows
// already there.
InstaladorObjetos::Resultado InstaladorObjetos::CriaObjetosBanco(DBFunc& db, const Avanco& avanco)
{
    Resultado r;
    const ContextoSistema& ctx = db.Contexto();
    if (db.TipoBanco == kBancoArquivo)
        return r; // the file database holds no server objects
    QSet<QString> existentes = LeExistentes(db);
    // Remembers helper functions, not files, for this run. An object that calls vk_cam_bloco_ficha
    // and vk_cam_resultado queues apoio_cam twice, and a later run sends it again whenever a new
    // object uses it. Helper texts must therefore be repeatable, replacing what they find.
    QSet<QString> apoiosProntos;
    // The parameter is read when the first entry that depends on it comes up, and the answer is
    // kept for the others of the run.
    bool tipoPedLido = false;
    bool tipoPed = false;

    // Called on both ways out, after a full run and before an error is passed on, so the list of
    // what could not be installed is logged even when the run breaks off.
    auto registraIgnorados = [&r, &ctx] {
        // the program's own parts are no clerk's business: the system log, not the log window
        if (!r.ignorados.isEmpty())
            RegistraNoSistema(
                ctx,
                QStringLiteral("Instalação dos objetos do banco: sem o texto SQL ou a rotina do subsistema que os "
                               "fornece, não foram instalados: ")
                    + r.ignorados.join(QStringLiteral("; ")));
    };
    // Objects that need nothing run between them go to the server together, in one text that the
    // server runs as one unit; a text it refuses leaves nothing, and its objects go again one by
    // one in their order, so the failing one ends the run as itself, with the ones before it
    // created.
    struct Pendente {
        QString nome, texto, chave; // chave empty: a helper function
    };
    QVector<Pendente> pendentes;
    // Books an object as present, so that a later entry with the same name is skipped, and counts
    // it for the caller. Helper functions have no key and are left out of both.
    auto criado = [&](const Pendente& p) {
        if (p.chave.isEmpty())
            return;
        existentes.insert(p.chave);
        r.criados << p.nome;
    };
    // Must be called before anything that relies on earlier objects being on the server, because
    // until then their texts exist only in this queue.
    auto envia = [&] {
        if (pendentes.isEmpty())
            return;
        QStringList textos;
        for (const Pendente& p : std::as_const(pendentes))
            textos << p.texto;
        // A single text goes straight to the other branch, since trying it here first would only
        // run a failing text twice. The separator starts with a line break so that a "--" comment
        // at the end of one text cannot swallow the semicolon.
        if (pendentes.size() > 1 && db.ExecutaInstrucao(textos.join(QStringLiteral("\n;\n")), {}, false)) {
            for (const Pendente& p : std::as_const(pendentes))
                criado(p);
        } else {
            for (const Pendente& p : std::as_const(pendentes)) {
                // With A, B and C queued and B refused, A is created and booked, B raises the
                // error under its own name, and C is not sent. The next run starts again at B.
                ExecutaTexto(db, p.nome, p.texto);
                criado(p);
            }
        }
        pendentes.clear();
    };
    try {
        const int total = static_cast<int>(Entradas().size());
        int feitas = 0;
        for (const Entrada& e : Entradas()) {
            // Reported before the entry is worked on: with 180 entries the callback gets 0 first
            // and 179 last, so it is not told of the end.
            if (avanco)
                avanco(feitas, total);
            ++feitas;
            if (e.dependeTipoPed) {
                if (!tipoPedLido) {
                    tipoPed = LeParametro(ctx, QStringLiteral("TipoPed"), QStringLiteral("0")).toInt() != 0;
                    tipoPedLido = true;
                }
                // Skipped without being reported as ignored. If TipoPed is switched on later, the
                // next run finds these objects missing and creates them.
                if (!tipoPed)
                    continue;
            }
            if (e.objetos.isEmpty()) {
                const Rotina rotina = RotinaDaSemente(ctx, e.numero);
                // No routine is not an error: the subsystem that owns these rows may not be
                // registered in this program. The entry is noted and the run goes on.
                if (!rotina) {
                    r.ignorados << QStringLiteral("%1 %2").arg(e.numero).arg(QString::fromUtf8(e.descricao));
                    continue;
                }
                // The routine may use tables, functions or triggers of earlier entries, so the
                // queue has to reach the server before it runs.
                envia();
                rotina(db);
                r.sementes << QString::number(e.numero);
                continue;
            }
            // Each object of a group is tested and created by itself.
            for (const Objeto& o : e.objetos) {
                const QString nome = QLatin1String(o.nome);
                const QString chave = ChaveExistencia(o.tipo, nome);
                // Only the missing members of a group are made. If entry 108 finds its insert
                // trigger in place, it still creates the update and delete ones.
                if (existentes.contains(chave))
                    continue;
                const QString texto = TextoObjeto(ctx, nome);
                if (texto.isEmpty()) {
                    r.ignorados << QStringLiteral("%1 %2").arg(e.numero).arg(nome);
                    continue;
                }
                for (const Apoio& a : kApoios) {
                    const QString funcao = QLatin1String(a.funcao);
                    // The bracket is part of the search, so a call of vk_saldo_soma_acrescenta
                    // does not count as a use of vk_saldo_soma. It also means that a call written
                    // with a space before the bracket is not recognised.
                    if (!apoiosProntos.contains(funcao)
                        && texto.contains(funcao + QLatin1Char('('), Qt::CaseInsensitive)) {
                        // Queued before the object itself. The order in the queue is the order in
                        // the joined text, so the helper exists by the time the object is created.
                        pendentes.append({funcao, TextoObjeto(ctx, QLatin1String(a.arquivo)), QString()});
                        // Marked as soon as it is queued, not when it is sent. That is enough
                        // because a helper the server refuses ends the whole run.
                        apoiosProntos.insert(funcao);
                    }
                }
                // Looked up before the creation because it decides whether the object may wait in
                // the queue or has to be sent at once.
                const Rotina depois = RotinaAposCriar(ctx, nome);
                if (e.linhaUnica) {
                    // This object goes by another call than the queued ones, so the helper queued
                    // just above and the objects before it are sent first.
                    envia();
                    QString linha = texto;
                    // With the line breaks gone, a "--" comment would hide the rest of the
                    // statement; texts of such entries may only use block comments.
                    linha.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                    // Unlike a queued object, a failure here does not end the run. The object is
                    // not booked as created, so the next run tries it again.
                    if (!db.ExecutaComando(linha, true))
                        continue;
                    criado({nome, QString(), chave});
                } else {
                    // What must follow the creation goes in the same text, which the server runs
                    // as one unit: a program killed in between would leave the object without it
                    // for good (the next run finds the object and does nothing).
                    QString unidade = texto;
                    // For NOVOCODPRO the unit becomes its creation text, a line with a semicolon
                    // and "SELECT novocodpro()". Since each unit is joined to its neighbours by
                    // the same separator, the appended statement carries no semicolon of its own.
                    for (const Depois& d : kDepois)
                        if (nome.compare(QLatin1String(d.objeto), Qt::CaseInsensitive) == 0)
                            unidade += QStringLiteral("\n;\n") + QLatin1String(d.sql);
                    pendentes.append({nome, unidade, chave});
                    // what runs after the object needs it on the server
                    if (!depois)
                        continue;
                    envia();
                }
                // Reached in both branches once the object is on the server. The routine belongs
                // to the creation: it does not run when the object was already there.
                if (depois)
                    depois(db);
            }
        }
        // Sends what is left after the last entry. If entry 180 has no routine registered, for
        // example, nothing has flushed the objects of entries 173 to 179, and without this call
        // they would be lost without an error.
        envia();
    } catch (...) {
        registraIgnorados();
        throw;
    }
    registraIgnorados();
    // Comes after all objects because a grant on all tables covers those that exist at that
    // moment, and the new views are to be readable too. The result is not looked at: a failed
    // grant is no failure of the installation.
    if (!db.Contexto().UsuarioLeitura.isEmpty())
        ConcedeLeitura(db, db.Contexto().UsuarioLeitura);
    return r;
}

// Gives the reading login its rights if it lacks some of them. True means nothing was needed or
// the grants went through, which includes the file database and an empty login name.
bool InstaladorObjetos::ConcedeLeitura(DBFunc& db, const QString& leitor)
{
    if (db.TipoBanco == kBancoArquivo || leitor.isEmpty())
        return true;
    // AND binds tighter than OR here. The first part counts the tables, views and similar
    // relations that the login cannot read; when the right to temporary tables is missing, the
    // second part is true for every row, so the count is above zero even if each relation is
    // readable.
    const ResultadoBanco<QVariant> falta = db.ConsultaValor(
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c WHERE c.relnamespace = "
                       "pg_catalog.to_regnamespace(pg_catalog.current_schema())::oid AND c.relkind IN "
                       "('r','p','v','m','f') AND NOT pg_catalog.has_table_privilege(?, c.oid, 'SELECT') "
                       "OR NOT pg_catalog.has_database_privilege(?, pg_catalog.current_database(), 'TEMPORARY')"),
        {leitor, leitor}, false);
    if (!falta)
        return false;
    // The usual case on later runs: with nothing missing, no privilege is touched.
    if (falta.Valor().toInt() == 0)
        return true;
    // GRANT takes no bound parameters, so both names are written into the statement and have to
    // pass through Identificador first.
    const QString papel = DBFunc::Identificador(leitor);
    const QString banco = DBFunc::Identificador(db.BancoDados);
    // One text, one unit: a reader never sees half the grants. Creating in the schema stays
    // closed to everyone but its owner.
    const QString texto = QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %2 TO %1;\n"
                                         "REVOKE CREATE ON SCHEMA public FROM PUBLIC;\n"
                                         "GRANT USAGE ON SCHEMA public TO %1;\n"
                                         "GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1;\n"
                                         "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO %1")
                              .arg(papel, banco);
    // The default privileges apply only to tables that the role running this statement creates
    // later. Tables made by another role still lack the grant, and the count above notices them at
    // the next run.
    const ResultadoBanco<int> r = db.ExecutaInstrucao(texto, {}, false);
    if (!r)
        LogSistema(db.Contexto(),
                   QStringLiteral("Leitura das consultas do usuário: Erro: %1 - %2")
                       .arg(r.Erro().Numero)
                       .arg(r.Erro().Descricao));
    return bool(r);
}

// The form for callers that expect a yes or no: an exception of the run becomes a log line and
// false. The list of created objects is dropped.
bool InstaladorObjetos::CriaObjetosBancoDBFunc(DBFunc& db)
{
    try {
        CriaObjetosBanco(db);
        return true;
    } catch (...) {
        const ErroSistema e = ErroDeExcecao(std::current_exception());
        // Description and origin go in one arg call, so a "%3" inside the server's message is not
        // taken for a marker and replaced.
        LogSistema(db.Contexto(),
                   QStringLiteral("Instalação dos objetos do banco: Erro: %1 - %2 (%3)")
                       .arg(e.Numero)
                       .arg(e.Descricao, e.Origem));
        return false;
    }
}

// The run that a user starts by hand. It asks first, shows a progress window, holds the upgrade
// lock while it works and ends with either an error or the number of objects created.
void InstaladorObjetos::VerificaBase(ContextoSistema& ctx)
{
    if (!ctx.dialogos->Pergunta(QStringLiteral("Deseja Realmente Verificar a base?"), ctx.TituloPrograma))
        return;
    // Declared outside the try block because the closing message needs it after the windows and
    // the lock are gone.
    Resultado r;
    try {
        // The hourglass and the progress window are gone before an error or the result is shown.
        Ampulheta ampulheta;
        // Raised inside the try block so that a closed connection is shown by the same handler as
        // an error of the run.
        if (!ctx.DBPrincipal)
            throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
        // A run takes minutes on a large database: the window says how far it got and the
        // program keeps drawing itself. Nothing to cancel: every entry only adds what is missing.
        QProgressDialog progresso(QStringLiteral("Verificando a base..."), QString(), 0,
                                  static_cast<int>(Entradas().size()), QApplication::activeWindow());
        progresso.setObjectName(QStringLiteral("ProgressoVerificaBase"));
        progresso.setWindowTitle(ctx.TituloPrograma);
        progresso.setWindowModality(Qt::ApplicationModal);
        progresso.setMinimumDuration(0);
        progresso.setMinimumWidth(progresso.fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
        // By default the dialog resets and hides itself on reaching its maximum. With both
        // switched off it stays until it is destroyed at the end of the block.
        progresso.setAutoClose(false);
        progresso.setAutoReset(false);
        // Together with a minimum duration of 0 this brings the window up now, not after the
        // default delay of some seconds.
        progresso.setValue(0);
        // not while another workstation is upgrading the database
        TravaAtualizacao trava(ctx, *ctx.DBPrincipal);
        // The count starts at 0, so the label adds 1: the first call shows step 1 of 180 and the
        // last one step 180 of 180, with the bar at 179.
        r = CriaObjetosBanco(*ctx.DBPrincipal, [&progresso](int feitas, int total) {
            progresso.setLabelText(QStringLiteral("Verificando a base: etapa %1 de %2...").arg(feitas + 1).arg(total));
            progresso.setValue(feitas);
            // Lets the window repaint while the run holds this thread. User input stays out, so a
            // click cannot start another command in the middle of the run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // By now unwinding has released the lock and closed the progress window, so neither is
        // held while the user reads the message.
        TrataErro(ctx, std::current_exception(), QStringLiteral("VerificaBase"), ctx.DBPrincipal);
        return;
    }
    // What the program itself lacks goes to the system log (above), not to the clerk.
    const QString texto = r.criados.isEmpty()
        ? QStringLiteral("Base verificada: nenhum objeto do banco estava faltando.")
        : QStringLiteral("Base verificada: %1 objeto(s) do banco criado(s).").arg(r.criados.size());
    ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

namespace {
// Joins the static functions of the installer to the interface ServicoObjetosBanco, so that a
// caller needs to know only that interface. Creation goes through the variant that logs and
// returns false, so an error of the run does not reach the caller as an exception.
class ServicoInstalador : public ServicoObjetosBanco {
public:
    explicit ServicoInstalador(ContextoSistema& ctx) : m_ctx(ctx) {}
    bool CriaObjetosBanco(DBFunc& db) override { return InstaladorObjetos::CriaObjetosBancoDBFunc(db); }
    void VerificaBase() override { InstaladorObjetos::VerificaBase(m_ctx); }

private:
    // Held by reference: the context must live at least as long as the service.
    ContextoSistema& m_ctx;
};
} // namespace

std::shared_ptr<ServicoObjetosBanco> InstaladorObjetos::Servico(ContextoSistema& ctx)
{
    // Each call makes a new object that keeps nothing but the reference to the context, so two of
    // them do not disturb each other.
    return std::make_shared<ServicoInstalador>(ctx);
}

// Ties a routine to the entry of Entradas with this number. It has to be registered before the
// run, which otherwise reports the entry as ignored. A number that belongs to no entry without
// objects is accepted, but its routine is not called.
void InstaladorObjetos::RegistraSemente(ContextoSistema& ctx, int entrada, Rotina rotina)
{
    // Removing first means the last registration wins and an entry does not collect several
    // routines, of which RotinaDaSemente would return just one.
    RemoveSemente(ctx, entrada);
    ctx.Servicos().Adiciona(
        std::make_shared<RotinaInstalador>(RotinaInstalador{entrada, QString(), std::move(rotina)}));
}

// Ties a routine to the creation of one object. The name must not be empty: an empty name is what
// marks a seed, so the routine would be filed as the seed of entry 0, which does not exist.
void InstaladorObjetos::RegistraAposCriar(ContextoSistema& ctx, const QString& objeto, Rotina rotina)
{
    RemoveAposCriar(ctx, objeto);
    ctx.Servicos().Adiciona(std::make_shared<RotinaInstalador>(RotinaInstalador{0, objeto, std::move(rotina)}));
}

void InstaladorObjetos::RemoveSemente(ContextoSistema& ctx, int entrada)
{
    // Seeds and after-creation routines are kept as the same type in the context's services. The
    // empty name tells them apart, so removing a seed leaves the other kind alone. With nothing
    // registered the call does nothing.
    for (RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (r->objeto.isEmpty() && r->entrada == entrada)
            ctx.Servicos().RetiraDe(r);
}

void InstaladorObjetos::RemoveAposCriar(ContextoSistema& ctx, const QString& objeto)
{
    // Case is ignored, as SQL does for unquoted names, so a routine registered for "CadLog" is
    // also removed as "CADLOG".
    for (RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (!r->objeto.isEmpty() && r->objeto.compare(objeto, Qt::CaseInsensitive) == 0)
            ctx.Servicos().RetiraDe(r);
}

InstaladorObjetos::Rotina InstaladorObjetos::RotinaDaSemente(const ContextoSistema& ctx, int entrada)
{
    for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (r->objeto.isEmpty() && r->entrada == entrada)
            return r->rotina;
    // An empty routine tests false, which is how CriaObjetosBanco learns that the entry has no
    // seed.
    return {};
}

InstaladorObjetos::Rotina InstaladorObjetos::RotinaAposCriar(const ContextoSistema& ctx, const QString& objeto)
{
    // Uses the same comparison as RemoveAposCriar. If the two differed, a registration could leave
    // an older routine in place beside the new one.
    for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (!r->objeto.isEmpty() && r->objeto.compare(objeto, Qt::CaseInsensitive) == 0)
            return r->rotina;
    return {};
}
