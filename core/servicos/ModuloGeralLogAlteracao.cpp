/*
 * Records what changed in a saved record: a header row in CadAlt and a row in CadAltDad for each
 * field whose value differs. In the single path the caller takes the code returned by
 * GravaLogAlteracao and passes it to GravaLogAlteracaoCampo, field by field. GravaLogAlteracaoLote
 * takes many changes at once and sends them as JSON arrays that the server expands into rows. Both
 * paths let ValoresLogIguais decide whether a field changed, and both cut the logged values to 255
 * characters.
 */
#include "core/servicos/ModuloGeralLogAlteracao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaCampos.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Booleans count as numbers, so they are compared through CDbl and not by their text.
bool EhNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

bool EhTexto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar;
}

} // namespace

bool ValoresLogIguais(const QVariant& a, const QVariant& b)
{
    // Null and Empty are settled first, so they never reach CDbl. Once either side is one of them,
    // the values are equal only when both read as empty text: Null against "" is no change, Null
    // against 5 is one.
    const bool nuloA = RuntimeVB::IsNull(a) || RuntimeVB::IsEmpty(a);
    const bool nuloB = RuntimeVB::IsNull(b) || RuntimeVB::IsEmpty(b);
    if (nuloA || nuloB)
        return RuntimeVB::TextoDe(a).isEmpty() && RuntimeVB::TextoDe(b).isEmpty();
    // A number and a text that reads as a number compare as numbers ("5" and 5 are equal).
    if ((EhNumero(a) && (EhNumero(b) || (EhTexto(b) && RuntimeVB::IsNumeric(b))))
        || (EhNumero(b) && EhTexto(a) && RuntimeVB::IsNumeric(a)))
        return RuntimeVB::CDbl(a) == RuntimeVB::CDbl(b);
    // Two texts always end here, even when both read as numbers, so "5" and "05" count as a
    // change. A number beside a text that is not numeric is also compared by its text.
    return RuntimeVB::TextoDe(a) == RuntimeVB::TextoDe(b);
}

qint32 GravaLogAlteracao(const ContextoSistema& ctx, const QString& Tela, const QString& Ref)
{
    try {
        DBFunc& db = ctx.BancoPrincipal();
        // Written in the middle of a caller's save: the caller's staged fields stay as they are.
        GuardaCampos proprios(db);
        db.Add(QStringLiteral("Ref"), Ref, true, false, true);
        // the server's date and time of one reading
        const QDateTime agora = db.DataHora();
        // The two columns split one reading: Data keeps the day at midnight and Hora the time cut
        // to whole seconds, so 14:05:09.730 is staged as 14:05:09.
        db.Add(QStringLiteral("Data"), QDateTime(agora.date(), QTime(0, 0)), true);
        db.Add(QStringLiteral("Hora"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()), true);
        db.Add(QStringLiteral("Tela"), Tela, true, false, true);
        db.Add(QStringLiteral("Usuario"), ctx.IdUsuario, true);
        db.Add(QStringLiteral("NomeUsu"), ctx.NomeUsuario, true, false, true);
        db.Add(QStringLiteral("Aplicativo"), 1, true);
        const QVariant codigo = db.Insert(QStringLiteral("CadAlt"), QStringLiteral("Codigo"));
        // A code that does not fit a 32-bit integer gives 0, the same answer as a failed insert,
        // so callers have one value to test before they write details.
        bool ok = false;
        const qint32 r = codigo.toInt(&ok);
        return ok ? r : 0;
    } catch (...) {
        TrataErro(ctx, QString(), nullptr);
        return 0;
    }
}

void GravaLogAlteracaoCampo(const ContextoSistema& ctx, const QVariant& ValorAnterior, const QVariant& ValorPosterior,
                            qint32 CodAlt, const QString& Campo)
{
    // Equal values return before anything is staged, so a caller may pass every field of a record
    // without comparing them itself.
    if (ValoresLogIguais(ValorAnterior, ValorPosterior))
        return;
    // There is no catch here, unlike in GravaLogAlteracao: an error in the insert goes on to the
    // caller.
    DBFunc& db = ctx.BancoPrincipal();
    GuardaCampos proprios(db);
    db.Add(QStringLiteral("CodAlt"), CodAlt, true);
    db.Add(QStringLiteral("Campo"), Campo, true, false, true);
    // The cut comes after the comparison, so two long texts that differ only beyond character 255
    // still get a row, with the same text on both sides.
    db.Add(QStringLiteral("ValAnt"), RuntimeVB::TextoDe(ValorAnterior).left(255), true, false, true);
    db.Add(QStringLiteral("ValPos"), RuntimeVB::TextoDe(ValorPosterior).left(255), true, false, true);
    db.Insert(QStringLiteral("CadAltDad"));
}

namespace {

// A text as DBFunc::Add stages it with its quotes removed: blank is Null, ' becomes `, trimmed.
QJsonValue TextoComoAdd(const QString& texto)
{
    // A JSON null read with ->> becomes an SQL NULL, so a blank text is stored as NULL and not as
    // an empty string. For example, " d'agua " becomes "d`agua", and three spaces become NULL.
    if (texto.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QString s = texto;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s.trimmed();
}

} // namespace

void GravaLogAlteracaoLote(DBFunc& db, const QString& Tela, const QVector<LogAlteracao>& Alteracoes)
{
    if (Alteracoes.isEmpty())
        return;
    ContextoSistema& ctx = db.Contexto();
    // The date and time travel as text and are cast with ::timestamp, so they use the
    // year-month-day form, which does not depend on the server's day and month order.
    const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    const QString data = db.Data().toString(formato);
    const QString hora = RuntimeVB::CDate(QVariant(db.Hora())).toString(formato);

    // The codes are taken first, so each detail row knows its header whatever order the
    // server inserts in.
    const auto codigos = db.ConsultaArray(QStringLiteral("SELECT nextval(pg_get_serial_sequence('cadalt', 'codigo')) "
                                                         "FROM generate_series(1, ?)"),
                                          {static_cast<int>(Alteracoes.size())}, false)
                             .ValorOuLanca();
    // fields first, rows second
    if (codigos.isEmpty() || codigos.at(0).size() != Alteracoes.size())
        throw ErroSistema(ErroSistema::E_FAIL,
                          QStringLiteral("O servidor não devolveu os códigos do registro de alterações."),
                          QStringLiteral("GravaLogAlteracaoLote"));
    QJsonArray cabecalhos;
    QJsonArray detalhes;
    for (int i = 0; i < Alteracoes.size(); ++i) {
        // Index 0 is the nextval column and i its row, so the third change takes the third code.
        // The size check above keeps this index in range.
        const qint64 codigo = codigos.at(0).at(i).toLongLong();
        // The header is added before the fields are compared, so a change whose fields are all
        // equal still gets a header, with no details.
        cabecalhos.append(QJsonArray{codigo, TextoComoAdd(Alteracoes.at(i).Ref)});
        for (const CampoLogAlteracao& c : Alteracoes.at(i).Campos) {
            if (ValoresLogIguais(c.ValorAnterior, c.ValorPosterior))
                continue;
            // The positions in this array are read back as e->>0 to e->>3 in the second insert; a
            // change of order here must be made there too.
            detalhes.append(QJsonArray{codigo, TextoComoAdd(c.Campo),
                                       TextoComoAdd(RuntimeVB::TextoDe(c.ValorAnterior).left(255)),
                                       TextoComoAdd(RuntimeVB::TextoDe(c.ValorPosterior).left(255))});
        }
    }
    const QString json = QString::fromUtf8(QJsonDocument(cabecalhos).toJson(QJsonDocument::Compact));
    const QJsonValue tela = TextoComoAdd(Tela);
    const QJsonValue nome = TextoComoAdd(ctx.NomeUsuario);
    // Only the code and the reference come from the JSON; the date, time, screen and user are
    // bound once and repeated on every row.
    db.ExecutaInstrucao(
          QStringLiteral("INSERT INTO cadalt (codigo, ref, data, hora, tela, usuario, nomeusu, aplicativo) "
                         "SELECT (e->>0)::integer, e->>1, ?::timestamp, ?::timestamp, ?, ?, ?, 1 "
                         "FROM json_array_elements(?::json) e"),
          {data, hora, tela.isNull() ? QVariant() : QVariant(tela.toString()), ctx.IdUsuario,
           nome.isNull() ? QVariant() : QVariant(nome.toString()), json},
          false)
        .ValorOuLanca();
    if (detalhes.isEmpty())
        return;
    db.ExecutaInstrucao(
          QStringLiteral("INSERT INTO cadaltdad (codalt, campo, valant, valpos) "
                         "SELECT (e->>0)::integer, e->>1, e->>2, e->>3 FROM json_array_elements(?::json) e"),
          {QString::fromUtf8(QJsonDocument(detalhes).toJson(QJsonDocument::Compact))}, false)
        .ValorOuLanca();
}
