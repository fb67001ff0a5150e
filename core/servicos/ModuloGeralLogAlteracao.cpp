#include "core/servicos/ModuloGeralLogAlteracao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"

namespace {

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
    const bool nuloA = RuntimeVB::IsNull(a) || RuntimeVB::IsEmpty(a);
    const bool nuloB = RuntimeVB::IsNull(b) || RuntimeVB::IsEmpty(b);
    if (nuloA || nuloB)
        return RuntimeVB::TextoDe(a).isEmpty() && RuntimeVB::TextoDe(b).isEmpty();
    // A number and a text that reads as a number compare as numbers ("5" and 5 are equal).
    if ((EhNumero(a) && (EhNumero(b) || (EhTexto(b) && RuntimeVB::IsNumeric(b))))
        || (EhNumero(b) && EhTexto(a) && RuntimeVB::IsNumeric(a)))
        return RuntimeVB::CDbl(a) == RuntimeVB::CDbl(b);
    return RuntimeVB::TextoDe(a) == RuntimeVB::TextoDe(b);
}

qint32 GravaLogAlteracao(const QString& Tela, const QString& Ref)
{
    try {
        ContextoSistema& ctx = ContextoSistema::Atual();
        DBFunc& db = BancoPrincipal();
        db.RemoveAll();
        db.Add(QStringLiteral("Ref"), Ref, true, false, true);
        db.Add(QStringLiteral("Data"), db.Data(), true);
        db.Add(QStringLiteral("Hora"), db.Hora(), true);
        db.Add(QStringLiteral("Tela"), Tela, true, false, true);
        db.Add(QStringLiteral("Usuario"), ctx.IdUsuario, true);
        db.Add(QStringLiteral("NomeUsu"), ctx.NomeUsuario, true, false, true);
        db.Add(QStringLiteral("Aplicativo"), 1, true);
        const QVariant codigo = db.Insert(QStringLiteral("CadAlt"), QStringLiteral("Codigo"));
        bool ok = false;
        const qint32 r = codigo.toInt(&ok);
        return ok ? r : 0;
    } catch (...) {
        TrataErro(QString(), nullptr);
        return 0;
    }
}

void GravaLogAlteracaoCampo(const QVariant& ValorAnterior, const QVariant& ValorPosterior, qint32 CodAlt,
                            const QString& Campo)
{
    if (ValoresLogIguais(ValorAnterior, ValorPosterior))
        return;
    DBFunc& db = BancoPrincipal();
    db.RemoveAll();
    db.Add(QStringLiteral("CodAlt"), CodAlt, true);
    db.Add(QStringLiteral("Campo"), Campo, true, false, true);
    db.Add(QStringLiteral("ValAnt"), RuntimeVB::TextoDe(ValorAnterior).left(255), true, false, true);
    db.Add(QStringLiteral("ValPos"), RuntimeVB::TextoDe(ValorPosterior).left(255), true, false, true);
    db.Insert(QStringLiteral("CadAltDad"));
}
