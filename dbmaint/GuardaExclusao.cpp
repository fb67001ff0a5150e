/*
 * Tells whether a master record still has dependent rows, from a list of entries that pair its
 * table with a related table, a column and a message. CarregaRelacionamentos fills the list from
 * the data file through LeArquivo, AdicionaRelacionamento appends single entries, and
 * ExisteRelacionamento searches them in that order, one query for each entry of the table, up to
 * the first hit. With an empty list no record is ever held back.
 */
#include "dbmaint/GuardaExclusao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/DadosTsv.h"

#include <cmath>

GuardaExclusao::GuardaExclusao(ContextoSistema& ctx) : m_ctx(ctx)
{}

void GuardaExclusao::AdicionaRelacionamento(const QString& TabelaOrigem, const QString& TabelaRelacionada,
                                            const QString& CampoRelacionado, const QString& Descricao)
{
    m_relacionamentos.append({TabelaOrigem, TabelaRelacionada, CampoRelacionado, Descricao});
}

QVector<ClsRelacionamento> GuardaExclusao::LeArquivo(const QString& texto, const QString& palavra, QStringList* erros)
{
    QVector<ClsRelacionamento> r;
    for (const QStringList& c : DadosTsv::Linhas(texto, 4, erros)) {
        QString descricao = c[3];
        // QString::arg prints a warning for a text without a marker, so only messages with %1 go
        // through it.
        if (descricao.contains(QLatin1String("%1")))
            descricao = descricao.arg(palavra);
        r.append({c[0], c[1], c[2], descricao});
    }
    return r;
}

void GuardaExclusao::CarregaRelacionamentos()
{
    // A missing Empresa reads as 0, which gives the word "Convênio". The entries are appended, so
    // a second call would list them twice.
    const int empresa = static_cast<int>(
        RuntimeVB::Val(LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toString()));
    const QString palavra = (empresa == 38 || empresa == 78) ? QStringLiteral("Ramo de Atividade")
                                                             : QStringLiteral("Convênio");
    for (const ClsRelacionamento& e :
         LeArquivo(DadosTsv::Texto(QStringLiteral("relacionamentos.tsv")), palavra, nullptr))
        AdicionaRelacionamento(e.TabelaOrigem, e.TabelaRelacionada, e.CampoRelacionado, e.Descricao);
}

bool GuardaExclusao::ExisteRelacionamento(const QString& NomeTabela, const QString& Codigo, int TipoCodigo) const
{
    const QString tabela = NomeTabela.trimmed().toUpper();
    DBFunc* db = m_ctx.DBPrincipal;
    if (!db)
        return false;

    // The code as one quoted literal. A numeric code goes quoted too: the server reads it as the
    // related column's type, and some related columns keep the code as text.
    QString valor;
    if (TipoCodigo == 2) {
        valor = db->LiteralTexto(Codigo);
    } else {
        bool ok = false;
        const double n = Codigo.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(n))
            return false; // not a number: no row can point to it
        // A whole number is written without decimals: "007" and "7.0" both become 7, while 7.5
        // keeps its fraction. Below 1e15 a double holds whole numbers exactly, so the cast loses
        // nothing.
        valor = db->LiteralTexto(n == std::trunc(n) && std::fabs(n) < 1e15 ? QString::number(qint64(n))
                                                                           : QString::number(n, 'g', 17));
    }

    for (const ClsRelacionamento& e : m_relacionamentos) {
        if (e.TabelaOrigem.toUpper() != tabela)
            continue;
        const QString relacionada = e.TabelaRelacionada.toUpper();
        const QString campo = e.CampoRelacionado.toUpper();
        QString filtro = db->NomeSql(e.CampoRelacionado) + QStringLiteral(" = ") + valor;
        // Invoices keep customers and suppliers in one column; technical-sheet lines keep a
        // product in Par1 only for these kinds.
        if (relacionada == QLatin1String("CADNOTDAD") && campo == QLatin1String("CODCLI")) {
            // Customer 15 and supplier 15 can both exist; without the clifo test an invoice of one
            // would block deleting the other.
            if (tabela == QLatin1String("CADCLI"))
                filtro += QStringLiteral(" and clifo = 'C'");
            else if (tabela == QLatin1String("CADFOR"))
                filtro += QStringLiteral(" and clifo = 'F'");
        } else if (relacionada == QLatin1String("CADITEMORC") && campo == QLatin1String("PAR1")
                   && tabela == QLatin1String("CADPRO")) {
            filtro += QStringLiteral(" and TIPO IN ('MP','AG','IN')");
        }
        // The column read is the one compared, so a found row returns the code itself and an empty
        // text means no hit.
        const QVariant achado = db->DBSeek(e.TabelaRelacionada, db->NomeSql(e.CampoRelacionado), filtro);
        if (!RuntimeVB::TextoDe(achado).isEmpty()) {
            m_ctx.dialogos->Mensagem(e.Descricao, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return true;
        }
    }
    return false;
}
