#include "core/base/vbscript/ObjetoQtVB.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

namespace {

// The members every QObject has (deleteLater, destroyed, ...) are not the host object's: a script
// that could call them would destroy the program's own objects, the data-access object among them.
const int kPrimeiroMetodo = QObject::staticMetaObject.methodCount();

bool Igual(const char* a, const QString& b)
{
    return QString::fromLatin1(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The first descendant, in the order findChildren lists them (each child, then its own
// descendants), for which achou holds; walked in place, so a form of many controls is not copied
// into a list for every name a script asks about.
template <class Predicado>
QObject* PrimeiroDescendente(const QObject* pai, const Predicado& achou)
{
    for (QObject* f : pai->children()) {
        if (achou(f))
            return f;
        if (QObject* neto = PrimeiroDescendente(f, achou))
            return neto;
    }
    return nullptr;
}

} // namespace

QObject* ObjetoQtVB::Vivo() const
{
    if (!m_objeto)
        throw ErroVB(ErroVB::ObjetoNaoDefinido);
    return m_objeto.data();
}

QString ObjetoQtVB::NomeTipo() const
{
    return m_objeto ? QString::fromLatin1(m_objeto->metaObject()->className()) : QStringLiteral("Nothing");
}

int ObjetoQtVB::Propriedade(const QString& nome) const
{
    const QMetaObject* mo = m_objeto->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i)
        if (Igual(mo->property(i).name(), nome))
            return i;
    // The old controls' Caption is a label's or button's text, a frame's title, a form's title.
    if (nome.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0)
        for (const char* n : {"text", "title", "windowTitle"}) {
            const int i = mo->indexOfProperty(n);
            if (i >= 0)
                return i;
        }
    // A multi-line box's Text is its plain text.
    if (nome.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
        return mo->indexOfProperty("plainText");
    return -1;
}

QByteArray ObjetoQtVB::Dinamica(const QString& nome) const
{
    for (const QByteArray& n : m_objeto->dynamicPropertyNames())
        if (QString::fromLatin1(n).compare(nome, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

QString ObjetoQtVB::PropriedadePadrao() const
{
    const QMetaObject* mo = m_objeto->metaObject();
    const int ci = mo->indexOfClassInfo("DefaultProperty");
    if (ci >= 0)
        return QString::fromLatin1(mo->classInfo(ci).value());
    for (const char* n : {"text", "value", "checked"})
        if (Propriedade(QString::fromLatin1(n)) >= 0)
            return QString::fromLatin1(n);
    return {};
}

QObject* ObjetoQtVB::Filho(const QString& nome) const
{
    if (nome.isEmpty())
        return nullptr;
    return PrimeiroDescendente(
        m_objeto.data(), [&nome](const QObject* f) { return f->objectName().compare(nome, Qt::CaseInsensitive) == 0; });
}

QObject* ObjetoQtVB::ElementoDeMatriz(const QString& nome, const ValorVB& indice) const
{
    if (!indice.EhInteiro() && indice.tipo() != ValorVB::Double && indice.tipo() != ValorVB::Single)
        return nullptr;
    return Filho(nome + QLatin1Char('_') + QString::number(indice.ParaLong()));
}

bool ObjetoQtVB::TemMembro(const QString& nome) const
{
    if (!m_objeto || nome.isEmpty())
        return false;
    if (Propriedade(nome) >= 0 || !Dinamica(nome).isEmpty())
        return true;
    const QMetaObject* mo = m_objeto->metaObject();
    for (int i = kPrimeiroMetodo; i < mo->methodCount(); ++i)
        if (Igual(mo->method(i).name().constData(), nome))
            return true;
    // A child of that name, or a control array (Text_0, Text_1, ...), in one pass over the
    // children: a form of many controls is walked once for each name a script compiles.
    const QString prefixo = nome + QLatin1Char('_');
    return PrimeiroDescendente(m_objeto.data(),
                               [&](const QObject* f) {
                                   const QString n = f->objectName();
                                   return n.startsWith(nome, Qt::CaseInsensitive)
                                       && (n.size() == nome.size() || n.startsWith(prefixo, Qt::CaseInsensitive));
                               })
        != nullptr;
}

QVariant ObjetoQtVB::ParaTipo(const ValorVB& valor, int tipo)
{
    if (tipo == QMetaType::QVariant)
        return valor.ParaQVariant();
    if (valor.EhObjeto()) {
        auto* o = dynamic_cast<ObjetoQtVB*>(valor.objeto());
        QObject* q = o ? o->Objeto() : nullptr;
        QVariant v = QVariant::fromValue(q);
        if (v.convert(QMetaType(tipo)))
            return v;
        throw ErroVB(ErroVB::TiposIncompativeis);
    }
    QVariant v;
    switch (tipo) {
    case QMetaType::QString: return valor.TextoOuVazio();
    case QMetaType::Bool: return valor.EhNull() ? false : valor.ParaBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt: v = QVariant(valor.EhNull() ? 0 : valor.ParaLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: v = QVariant(valor.EhNull() ? 0.0 : valor.ParaDouble()); break;
    default: v = valor.ParaQVariant(); break;
    }
    if (!v.convert(QMetaType(tipo)))
        throw ErroVB(ErroVB::TiposIncompativeis);
    return v;
}

ValorVB ObjetoQtVB::Invoca(InterpretadorVB& vb, const QMetaMethod& m, std::vector<ValorVB>& args)
{
    QObject* o = Vivo();
    std::vector<QVariant> valores;
    valores.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        valores.push_back(ParaTipo(args[i], m.parameterType(static_cast<int>(i))));
    QGenericArgument a[10];
    for (size_t i = 0; i < valores.size(); ++i) {
        const int tipo = m.parameterType(static_cast<int>(i));
        a[i] = QGenericArgument(QMetaType(tipo).name(),
                                tipo == QMetaType::QVariant ? &valores[i] : valores[i].constData());
    }
    const int tipoRetorno = m.returnType();
    QVariant retorno;
    bool ok;
    if (tipoRetorno == QMetaType::Void || tipoRetorno == QMetaType::UnknownType) {
        ok = m.invoke(o, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    } else {
        retorno = QVariant(QMetaType(tipoRetorno));
        QGenericReturnArgument r(QMetaType(tipoRetorno).name(),
                                 tipoRetorno == QMetaType::QVariant ? static_cast<void*>(&retorno) : retorno.data());
        ok = m.invoke(o, Qt::DirectConnection, r, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    }
    if (!ok)
        throw ErroVB(ErroVB::ChamadaInvalida);
    if (retorno.metaType().flags() & QMetaType::PointerToQObject)
        return vb.ValorDeObjeto(qvariant_cast<QObject*>(retorno));
    return ValorVB::DeQVariant(retorno);
}

ValorVB ObjetoQtVB::Chama(InterpretadorVB& vb, const QString& nome0, std::vector<ValorVB>& args)
{
    QObject* o = Vivo();
    const QString nome = nome0.isEmpty() ? PropriedadePadrao() : nome0;
    if (nome.isEmpty())
        throw ErroVB(ErroVB::MembroInexistente);
    // Text(3): an element of a control array comes before a property of the same name.
    if (args.size() == 1 && !nome0.isEmpty())
        if (QObject* f = ElementoDeMatriz(nome, args[0]))
            return vb.ValorDeObjeto(f);
    const int p = Propriedade(nome);
    if (p >= 0) {
        const QVariant v = o->metaObject()->property(p).read(o);
        ValorVB r = (v.metaType().flags() & QMetaType::PointerToQObject) ? vb.ValorDeObjeto(qvariant_cast<QObject*>(v))
                                                                         : ValorVB::DeQVariant(v);
        if (args.empty())
            return r;
        if (r.EhMatriz() || r.EhObjeto()) {
            std::vector<ValorVB> nenhum;
            ValorVB resultado = r.EhObjeto() ? r.objeto()->Chama(vb, QString(), args) : ValorVB();
            if (r.EhMatriz()) {
                std::vector<qint64> ind;
                for (auto& a : args)
                    ind.push_back(vb.Simples(a).ParaLong());
                const qint64 i = r.matriz()->Indice(ind);
                if (i < 0)
                    throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
                resultado = r.matriz()->dados[static_cast<size_t>(i)];
            }
            return resultado;
        }
        throw ErroVB(ErroVB::NumeroArgumentos);
    }
    // Methods: the overload with as many parameters as arguments.
    const QMetaObject* mo = o->metaObject();
    bool existe = false;
    for (int i = mo->methodCount() - 1; i >= kPrimeiroMetodo; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal || !Igual(m.name().constData(), nome))
            continue;
        existe = true;
        if (m.parameterCount() == static_cast<int>(args.size()))
            return Invoca(vb, m, args);
    }
    if (existe)
        throw ErroVB(ErroVB::NumeroArgumentos);
    const QByteArray dinamica = Dinamica(nome);
    if (!dinamica.isEmpty() && args.empty())
        return ValorVB::DeQVariant(o->property(dinamica.constData()));
    // Every old control had a Tag, empty until a program wrote it.
    if (args.empty() && nome.compare(QLatin1String("tag"), Qt::CaseInsensitive) == 0)
        return ValorVB::Texto(QString());
    if (args.empty()) {
        if (QObject* f = Filho(nome))
            return vb.ValorDeObjeto(f);
    } else if (args.size() == 1) {
        const QString indice = QString::number(vb.Simples(args[0]).ParaLong());
        if (QObject* f = Filho(nome + QLatin1Char('_') + indice))
            return vb.ValorDeObjeto(f);
        // Text(3) where Text is a single child: its default member with the argument.
        if (QObject* f = Filho(nome)) {
            ValorVB filho = vb.ValorDeObjeto(f);
            return filho.objeto()->Chama(vb, QString(), args);
        }
    }
    throw ErroVB(ErroVB::MembroInexistente,
                 ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
}

void ObjetoQtVB::Atribui(InterpretadorVB& vb, const QString& nome0, std::vector<ValorVB>& args, const ValorVB& valor)
{
    QObject* o = Vivo();
    const QString nome = nome0.isEmpty() ? PropriedadePadrao() : nome0;
    if (nome.isEmpty())
        throw ErroVB(ErroVB::MembroInexistente);
    if (args.empty()) {
        const int p = Propriedade(nome);
        if (p >= 0) {
            const QMetaProperty mp = o->metaObject()->property(p);
            if (!mp.isWritable() || !mp.write(o, ParaTipo(valor, mp.userType())))
                throw ErroVB(ErroVB::AtribuicaoIlegal);
            return;
        }
        const QByteArray dinamica = Dinamica(nome);
        if (!dinamica.isEmpty()) {
            o->setProperty(dinamica.constData(), valor.ParaQVariant());
            return;
        }
        if (nome.compare(QLatin1String("tag"), Qt::CaseInsensitive) == 0) {
            o->setProperty("Tag", valor.ParaQVariant());
            return;
        }
        // Text1 = "x": the control's default member.
        if (QObject* f = Filho(nome)) {
            ValorVB filho = vb.ValorDeObjeto(f);
            filho.objeto()->Atribui(vb, QString(), args, valor);
            return;
        }
        throw ErroVB(ErroVB::MembroInexistente,
                     ErroVB::Descricao(ErroVB::MembroInexistente) + QStringLiteral(": '") + nome + QLatin1Char('\''));
    }
    if (args.size() == 1 && !nome0.isEmpty()) {
        if (QObject* f = ElementoDeMatriz(nome, args[0])) {
            ValorVB filho = vb.ValorDeObjeto(f);
            std::vector<ValorVB> nenhum;
            filho.objeto()->Atribui(vb, QString(), nenhum, valor);
            return;
        }
    }
    ObjetoVB::Atribui(vb, nome, args, valor);
}

std::vector<ValorVB> ObjetoQtVB::Elementos(InterpretadorVB& vb)
{
    std::vector<ValorVB> r;
    for (QObject* f : Vivo()->children())
        r.push_back(vb.ValorDeObjeto(f));
    return r;
}
