/*
 * Builds the parameterized SQL that checks, updates, inserts and deletes one stored row, plus the
 * rights question that precedes a write. No function here opens a transaction, so ComoLida and the
 * write that relies on it belong in one transaction of the caller; the row lock lasts no longer
 * than that. Names and conditions are placed in the SQL text, while values travel separately as
 * bound parameters.
 */
#include "formkit/cadastro/GravacaoLinhas.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QStringList>

namespace cadastro {

QString TextoAlteradaPorOutro()
{
    return QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário.");
}

bool PodeModificar(ContextoSistema& ctx, const QString& objNivel)
{
    // An empty objNivel short-circuits, so PermiteAlterar is not asked at all.
    if (objNivel.isEmpty() || PermiteAlterar(ctx, objNivel))
        return true;
    // With no dialogs in the context the refusal is silent, but the result is still false.
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para modificar!"), Dialogos::Icone::Informacao,
                               ctx.TituloPrograma);
    return false;
}

bool ComoLida(DBFunc& db, const LinhaGravada& linha, const ValoresColunas& lidos)
{
    QStringList campos;
    // The SELECT list follows the order of lidos, so result column k is compared with lidos[k];
    // reordering one without the other would compare different columns.
    for (const auto& [campo, lido] : lidos)
        campos << db.NomeSql(campo); // a reserved word ("desc") quoted
    // With no column to compare, a constant says whether the row is still there.
    const QString lista = campos.isEmpty() ? QStringLiteral("1") : campos.join(QLatin1Char(','));
    // The file database has no row locks (it writes one transaction at a time).
    const QString lock = db.TipoBanco != kBancoArquivo ? QStringLiteral(" FOR UPDATE") : QString();
    const QVector<QVector<QVariant>> l = db.ConsultaLinhas(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(lista, linha.tabela, linha.condicao) + lock, linha.valores);
    if (l.isEmpty())
        return false;
    for (size_t k = 0; k < lidos.size(); ++k)
        if (!ValoresLogIguais(l[0].value(int(k)), lidos[k].second))
            return false;
    return true;
}

void AtualizaLinha(DBFunc& db, const LinhaGravada& linha, const ValoresColunas& valores)
{
    // An empty list would leave "SET" with nothing after it, so no statement is sent.
    if (valores.empty())
        return;
    QStringList atribuicoes;
    QVariantList v;
    for (const auto& [campo, valor] : valores) {
        atribuicoes << db.NomeSql(campo) + QStringLiteral(" = ?");
        v << valor;
    }
    // The marks are positional: the SET values go first, then those of the condition. Two columns
    // and "Auto = ?" bind three values, the key last.
    v << linha.valores;
    db.ExecutaInstrucao(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(linha.tabela, atribuicoes.join(QStringLiteral(", ")), linha.condicao),
                        v, false)
        .ValorOuLanca();
}

QVariant InsereLinha(DBFunc& db, const QString& tabela, const ValoresColunas& valores, const QString& chave)
{
    QStringList campos, marcas;
    QVariantList v;
    for (const auto& [campo, valor] : valores) {
        campos << db.NomeSql(campo);
        marcas << QStringLiteral("?");
        v << valor;
    }
    // RETURNING makes the insert and the reading of the new key a single statement.
    return db.ConsultaValor(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                .arg(tabela, campos.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')), chave),
                            v, false)
        .ValorOuLanca();
}

void ExcluiLinha(DBFunc& db, const LinhaGravada& linha)
{
    db.ExecutaInstrucao(QStringLiteral("DELETE FROM %1 WHERE %2").arg(linha.tabela, linha.condicao), linha.valores,
                        false)
        .ValorOuLanca();
}

} // namespace cadastro
