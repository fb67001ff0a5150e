#include "masterdata/grupos/AtualizacaoValoresGrupo.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Progresso.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/ModuloTextBox.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char* const kSecaoAtualizacao = "FrmAtuValorCadGrupoH";
// Products written per statement: big enough that 10,000 take a handful of statements, small
// enough that progress moves.
constexpr int kLote = 1000;

} // namespace

const QVector<AtualizacaoValoresGrupo::Coluna>& AtualizacaoValoresGrupo::Colunas()
{
    // clang-format off
    static const QVector<Coluna> colunas = {
        {"Coeficiente", "Coeficiente"},
        {"Valor de venda", "Avista"},
        {"Custo", "Precus"},
        {"Vel. de Corte", "VeloAvanco"},
        {"Tempo de piercing", "TempoPircing"},
    };
    // clang-format on
    return colunas;
}

QString AtualizacaoValoresGrupo::ConsultaLista(const DBFunc& db, const Filtro& filtro)
{
    const QString coluna = QStringLiteral("cadpro.")
        + QLatin1String(Colunas().value(filtro.Campo, Colunas().at(1)).campo);
    QString condicao;
    if (!filtro.Descricao.trimmed().isEmpty())
        condicao = ModuloTextBox::MontaFiltroTexto(db.Contexto(), QStringLiteral("cadpro.descricao"), filtro.Descricao,
                                                   false, true, true, &db);
    if (!filtro.Espessura.trimmed().isEmpty()) {
        if (!condicao.isEmpty())
            condicao += QStringLiteral(" AND ");
        condicao += ModuloTextBox::MontaFiltroNumero(QStringLiteral("cadpro.altura"), filtro.Espessura);
    }
    if (!condicao.isEmpty())
        condicao = QStringLiteral(" and ") + condicao;
    QString tipos = QStringLiteral("(-1");
    for (int t : filtro.Tipos)
        tipos += QLatin1Char(',') + QString::number(t);
    tipos += QLatin1Char(')');
    // A group without a path would take every product of the table: it lists nothing.
    return QStringLiteral("select cadPro.CODIGO, cadPro.DESCRICAO, coalesce(%1,0) as Valor from CadPro "
                          "inner join cadgruh on cadpro.grupoh=cadgruh.id_gru "
                          "where cadgruh.hierarquia like (select g.hierarquia from cadgruh as g "
                          "where g.id_gru=? and g.hierarquia <> '') || '%' "
                          "and cadpro.tipoproduto in%2%3 order by cadpro.descricao")
        .arg(coluna, tipos, condicao);
}

QVector<AtualizacaoValoresGrupo::Produto> AtualizacaoValoresGrupo::Lista(DBFunc& db, const Filtro& filtro)
{
    QVector<Produto> r;
    const RecordsetPtr rs = db.ConsultaRecordset(ConsultaLista(db, filtro), {filtro.Grupo}, false).ValorOuLanca();
    r.reserve(rs->Linhas().size());
    for (const auto& l : rs->Linhas())
        r.append(Produto{l.at(0).toString(), l.at(1).toString(), l.at(2), true});
    return r;
}

QString AtualizacaoValoresGrupo::TextoItens(int marcados)
{
    if (marcados <= 0)
        return QStringLiteral("Nenhum item será afetado.");
    if (marcados == 1)
        return QStringLiteral("Um item será afetado.");
    return QString::number(marcados) + QStringLiteral(" itens serão afetados.");
}

QString AtualizacaoValoresGrupo::Pergunta(int itens, int marcados)
{
    if (itens == 1)
        return QStringLiteral("Será atualizado o preço de um registro.") + QStringLiteral(" Deseja continuar?");
    return QStringLiteral("Serão atualizados ") + QString::number(marcados) + QStringLiteral(" registros.")
        + QStringLiteral(" Deseja continuar?");
}

int AtualizacaoValoresGrupo::CampoGravado(ContextoSistema& ctx)
{
    return ConfiguracaoUsuario::Le(ctx.TituloPrograma, QLatin1String(kSecaoAtualizacao), QStringLiteral("Campo"), 1).toInt();
}

AtualizacaoValoresGrupo::Resultado AtualizacaoValoresGrupo::Atualiza(ContextoSistema& ctx, DBFunc& db, int Campo,
                                                                     const QString& Valor,
                                                                     const QVector<Produto>& produtos,
                                                                     Progresso* progresso)
{
    if (Valor.isEmpty())
        return Resultado::NadaAFazer;
    if (Campo < 0 || Campo >= Colunas().size()) {
        ctx.dialogos->Mensagem(QStringLiteral("Indíce inválido!"), Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return Resultado::Recusado;
    }
    const QString coluna = QLatin1String(Colunas().at(Campo).campo);
    ConfiguracaoUsuario::Grava(ctx.TituloPrograma, QLatin1String(kSecaoAtualizacao), QStringLiteral("Campo"), Campo);
    if (produtos.isEmpty())
        return Resultado::NadaAFazer;
    int marcados = 0;
    for (const Produto& p : produtos)
        marcados += p.Marcado ? 1 : 0;
    if (!ctx.dialogos->Pergunta(Pergunta(produtos.size(), marcados), ctx.TituloPrograma))
        return Resultado::Cancelado;
    if (marcados == 0)
        return Resultado::Atualizado;

    try {
        const double novo = RuntimeVB::CDbl(Valor);
        GuardaTransacao transacao(db);
        const QDateTime hoje = db.Data();
        QVector<const Produto*> lote;
        int feitos = 0;
        auto grava = [&] {
            QJsonArray codigos;
            QVector<LogAlteracao> log;
            for (const Produto* p : lote) {
                codigos.append(p->Codigo);
                log.append(LogAlteracao{p->Codigo, {CampoLogAlteracao{coluna, p->Valor, Valor}}});
            }
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpro SET %1 = ?, dtultalt = ?::timestamp WHERE codigo IN "
                                               "(SELECT c::citext FROM json_array_elements_text(?::json) c)")
                                    .arg(coluna),
                                {novo, hoje.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                 QString::fromUtf8(QJsonDocument(codigos).toJson(QJsonDocument::Compact))},
                                false)
                .ValorOuLanca();
            GravaLogAlteracaoLote(db, QStringLiteral("FrmCadMP"), log);
            feitos += lote.size();
            lote.clear();
            if (progresso) {
                progresso->DefineTexto(QStringLiteral("Registro %1  de  %2").arg(feitos).arg(marcados));
                progresso->Processa();
            }
        };
        for (const Produto& p : produtos) {
            if (!p.Marcado)
                continue;
            lote.append(&p);
            if (lote.size() == kLote)
                grava();
        }
        if (!lote.isEmpty())
            grava();
        if (!transacao.Confirma())
            return Resultado::Falhou;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QLatin1String(kSecaoAtualizacao) + QStringLiteral(".CmdAtualizar"),
                  &db);
        return Resultado::Falhou;
    }
    return Resultado::Atualizado;
}
