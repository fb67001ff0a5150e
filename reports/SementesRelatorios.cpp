/*
 * Brings the built-in rows of tb_lista and CadBIAgendaModo up to date, writing only what is
 * missing or, in tb_lista, what carries another name. InsereListasConsulta reads the table once
 * and compares it with kListas: a row with a different name goes to InsereLista, and the missing
 * ones go into one multi-row INSERT, with InsereLista again as the fallback. InsereModosAgendaBI
 * looks up its two codes one at a time. The functions gather column values in the DBFunc they are
 * given, so its column list has to be emptied with RemoveAll before a new row is built.
 */
#include "reports/SementesRelatorios.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

#include <QHash>

namespace SementesRelatorios {

namespace {

// One built-in row of tb_lista. The name is a plain char literal with accented letters, so it has
// to go through QString::fromUtf8 before it is compared or stored.
struct Lista {
    qint32 id;
    const char* nome;
    qint16 aplicativo; // 1: a list of this program; 0: the business product's, CRM's, the dashboard's
};

// Ids 1 to 87 with gaps; screens of other subsystems open their grids on these numbers.
const Lista kListas[] = {
    {1, "QuarlenII Indicadores O.S. OutSourcing", 0},
    {2, "CRM Cadastro de Oportunidades", 0},
    {3, "QuarlenII Indicadores Equipamento OutSourcing", 0},
    {4, "Tornavo Cadastro de Clientes", 1},
    {5, "Tornavo Cadastro de Matéria Prima", 1},
    {6, "Tornavo Cadastro de Composição da Matéria Prima", 1},
    {7, "Tornavo Cadastro de Grupo", 1},
    {8, "Tornavo Cadastro de Posto de Trabalho", 1},
    {9, "Tornavo Cadastro de Serviço de terceiros", 1},
    {10, "Tornavo Cadastro de Funcionário", 1},
    {11, "Tornavo Cadastro de Turnos", 1},
    {13, "Tornavo Cadastro de Grupo de Ordens de Serviço", 1},
    {14, "Tornavo Cadastro de Classificação Fiscal", 1},
    {15, "Tornavo Cadastro de Produtos Acabados", 1},
    {16, "Tornavo Cadastro de Condições de Pagamento", 1},
    {17, "Tornavo Cadastro de Fornecedores", 1},
    {18, "Tornavo Cadastro de Transportadora", 1},
    {19, "Tornavo Cadastro de Tipos de Movimentação", 1},
    {20, "Tornavo Cadastro de Dados da Empresa", 1},
    {21, "Tornavo Projetos", 1},
    {22, "Tornavo Ficha Técnica", 1},
    {23, "Tornavo Pedido Interno", 1},
    {24, "Tornavo Projetos - Ajuste Avançado", 1},
    {29, "Tornavo Ordem de Serviço", 1},
    {36, "Tornavo Imprimir Posições", 1},
    {37, "Tornavo Lista de Agregados da O.S.", 1},
    {38, "Tornavo Lista de O.S. liberadas para produção", 1},
    {39, "Tornavo Lista de O.S. sem programação", 1},
    {40, "Tornavo Relatório Solicitações de RNC", 1},
    {43, "Tornavo Relatório de Produção", 1},
    {53, "CRM Cadastro de Clientes Oportunidade", 0},
    {54, "CRM Atividades", 0},
    {55, "CRM Oportunidades", 0},
    {56, "CRM Clientes Oportunidades", 0},
    {57, "CRM Clientes", 0},
    {58, "CRM Itens Ociosos", 0},
    {59, "CRM Tipos de Referencias", 0},
    {60, "CRM Clientes Visao Vendas", 0},
    {61, "CRM Clientes Visao Produtos", 0},
    {62, "CRM Clientes Visao Contatos", 0},
    {63, "CRM Orçamentos", 0},
    {64, "CRM Vendedores", 0},
    {65, "CRM Produtos", 0},
    {66, "QuarlenII Relatórios de Faturamento", 0},
    {67, "QuarlenII Consulta de Produtos", 0},
    {68, "QuarlenII Relatório de Veículos", 0},
    {69, "QuarlenII Recebimento de Materias", 0},
    {70, "CRM Projetos", 0},
    {71, "QuarlenII Indicadores OS3", 0},
    {72, "QuarlenII Clientes", 0},
    {73, "QuarlenII Cadastros", 0},
    {74, "QuarlenII Pedido de Compra", 0},
    {75, "QuarlenII Vendas", 0},
    {76, "QuarlenII Controle de Assistência", 0},
    {77, "QuarlenII Financeiro", 0},
    {78, "QuarlenII Produção", 0},
    {79, "QuarlenII Utilitários", 0},
    {80, "QuarlenII Contratos / Assinaturas", 0},
    {81, "QuarlenII Conhecimento de Transporte", 0},
    {82, "DashBoard", 0},
    {83, "Tornavo Manutenção - Equipamento", 1},
    {84, "Tornavo Manutenção - Componente", 1},
    {85, "Tornavo Manutenção - Plano de manutenção", 1},
    {86, "Tornavo Manutenção - Ordem de manutenção", 1},
    {87, "Tornavo Orçamentos", 1},
};

} // namespace

// The row is found by its id alone, and a matching name ends the work there: Aplicativo is written
// only together with a name that differs. The return value tells an insert from the other
// outcomes, so false covers both the untouched and the renamed row.
bool InsereLista(DBFunc& db, qint32 IdLista, const QString& Nome, qint16 Aplicativo)
{
    const QString filtro = QStringLiteral("id_lista = ") + db.LiteralInteiro(IdLista);
    if (db.RecordCount(QStringLiteral("tb_lista"), filtro) > 0) {
        const QVariant nome = db.DBSeek(QStringLiteral("tb_lista"), QStringLiteral("ds_lista"), filtro, true, true);
        // If row 21 holds "Obras" and the built-in name is "Tornavo Projetos", the test fails and
        // the name and flag 1 are written back; if it already holds "Tornavo Projetos", nothing is
        // sent.
        if (RuntimeVB::TextoDe(nome) == Nome)
            return false;
        // Columns left by an earlier statement on the same DBFunc would otherwise go into this
        // UPDATE.
        db.RemoveAll();
        db.Add(QStringLiteral("DS_Lista"), Nome, true, false, true);
        db.Add(QStringLiteral("Aplicativo"), Aplicativo);
        db.Update(QStringLiteral("tb_lista"), filtro);
        return false;
    }
    db.RemoveAll();
    db.Add(QStringLiteral("ID_Lista"), IdLista);
    db.Add(QStringLiteral("DS_Lista"), Nome, true, false, true);
    db.Add(QStringLiteral("Aplicativo"), Aplicativo);
    db.Insert(QStringLiteral("tb_lista"));
    return true;
}

// A repeated run finds each id with its own name and leaves after the single SELECT.
void InsereListasConsulta(DBFunc& db)
{
    // One read of the lists there are: at every start nothing needs writing, and no list costs a
    // round trip of its own then.
    QHash<qint32, QString> existentes;
    for (const QVector<QVariant>& linha : db.ConsultaLinhas(QStringLiteral("SELECT id_lista, ds_lista FROM tb_lista")))
        existentes.insert(linha.value(0).toInt(), RuntimeVB::TextoDe(linha.value(1)));
    // The lists that are missing go in one statement, with the values InsereLista would write; a
    // statement the server refuses leaves nothing, and they go one by one, each failure shown.
    QVector<const Lista*> novas;
    // These two grow together, three placeholders in linhas and three values in valores for each
    // list added to novas; a step that added to one and not the other would shift the parameters
    // of the lists after it.
    QStringList linhas;
    QVariantList valores;
    for (const Lista& l : kListas) {
        const QString nome = QString::fromUtf8(l.nome);
        const auto achado = existentes.constFind(l.id);
        if (achado != existentes.constEnd()) {
            // Only a differing name costs statements of its own here. The flag is not part of the
            // SELECT, so it plays no part in the comparison.
            if (*achado != nome)
                InsereLista(db, l.id, nome, l.aplicativo);
            continue;
        }
        // The id now counts as present, so an id repeated in kListas would take the branch above
        // and not enter the joined statement twice.
        existentes.insert(l.id, nome);
        novas << &l;
        // The list is emptied for each row, or the columns of the previous list would be handed
        // out again with this one.
        db.RemoveAll();
        db.Add(QStringLiteral("ID_Lista"), l.id);
        db.Add(QStringLiteral("DS_Lista"), nome, true, false, true);
        db.Add(QStringLiteral("Aplicativo"), l.aplicativo);
        // Only the values are kept and the column names dropped, so the order has to be that of
        // the INSERT below: ID_Lista, DS_Lista, Aplicativo.
        for (const auto& [coluna, valor] : db.ValoresInsercao(QStringLiteral("tb_lista")))
            valores << valor;
        linhas << QStringLiteral("(?, ?, ?)");
    }
    // The columns of the last list gathered are still pending here, and the next user of this
    // DBFunc must not inherit them.
    db.RemoveAll();
    // With no missing list the statement would end at VALUES with no row after it.
    if (novas.isEmpty())
        return;
    // Two missing lists give "VALUES (?, ?, ?), (?, ?, ?)" and six values, matched by position.
    if (db.ExecutaInstrucao(QStringLiteral("INSERT INTO tb_lista (ID_Lista, DS_Lista, Aplicativo) VALUES ")
                                + linhas.join(QStringLiteral(", ")),
                            valores, false))
        return;
    // InsereLista looks for the id again before it inserts, so a row that appeared since the first
    // read is compared or renamed, not inserted a second time.
    for (const Lista* l : std::as_const(novas))
        InsereLista(db, l->id, QString::fromUtf8(l->nome), l->aplicativo);
}

void InsereModosAgendaBI(DBFunc& db)
{
    if (!db.TabelaExiste(QStringLiteral("CadBIAgendaModo")))
        return;
    // The code alone decides: with mode 0 in the table and mode 1 missing, the first call returns
    // at the count and the second inserts one row.
    const auto insere = [&db](qint32 codigo, const char* descricao) {
        if (db.RecordCount(QStringLiteral("CadBIAgendaModo"), QStringLiteral("Codigo = ") + db.LiteralInteiro(codigo))
            > 0)
            return;
        db.RemoveAll();
        db.Add(QStringLiteral("Codigo"), codigo);
        db.Add(QStringLiteral("Descricao"), QString::fromUtf8(descricao), true, false, true);
        db.Insert(QStringLiteral("CadBIAgendaModo"));
    };
    insere(0, "E-mail por Consulta");
    insere(1, "Notificação - Itens para entrega por fornecedor");
}

} // namespace SementesRelatorios
