/*
 * Keeps three hashes by form name: the builder, the subsystem whose table gave it, and the later
 * subsystems that gave it again. RegistraTabela lets the first table win, while Registra replaces
 * whatever builder is there. Cria looks the name up, asks the guard and only then builds the form.
 */
#include "core/base/RegistroFormularios.h"

#include "core/base/ContextoSistema.h"

void RegistroFormularios::Registra(const QString& nome, Fabrica fabrica)
{
    m_formularios.insert(nome, std::move(fabrica));
    // The name now belongs to no table, so a later table that gives it does not count as a repeat.
    m_subsistemas.remove(nome);
}

bool RegistroFormularios::Registrado(const QString& nome) const
{
    return m_formularios.contains(nome);
}

QStringList RegistroFormularios::Nomes() const
{
    QStringList nomes = m_formularios.keys();
    nomes.sort(Qt::CaseInsensitive);
    return nomes;
}

QWidget* RegistroFormularios::Cria(const QString& nome, ContextoSistema& ctx) const
{
    const auto it = m_formularios.constFind(nome);
    // An empty std::function would throw when called, so it is treated as not registered.
    if (it == m_formularios.cend() || !*it)
        return nullptr;
    if (m_guarda && !m_guarda(nome, ctx))
        return nullptr;
    return (*it)(ctx);
}

void RegistroFormularios::RegistraTabela(const QString& subsistema, std::initializer_list<Linha> tabela)
{
    for (const Linha& l : tabela) {
        const QString nome = QString::fromLatin1(l.nome);
        if (!m_formularios.contains(nome)) {
            m_formularios.insert(nome, l.cria);
            m_subsistemas.insert(nome, subsistema);
            continue;
        }
        const QString dono = m_subsistemas.value(nome);
        // Running the same table twice adds nothing, and a further subsystem is listed once.
        if (!dono.isEmpty() && dono != subsistema && !m_repetidos.value(nome).contains(subsistema))
            m_repetidos[nome] << subsistema;
    }
}

QStringList RegistroFormularios::Repetidos() const
{
    QStringList r;
    for (auto it = m_repetidos.cbegin(); it != m_repetidos.cend(); ++it)
        r << it.key() + QStringLiteral(": ") + (QStringList{m_subsistemas.value(it.key())} + it.value()).join(QStringLiteral(", "));
    r.sort(Qt::CaseInsensitive);
    return r;
}

QString RegistroFormularios::Subsistema(const QString& nome) const
{
    return m_subsistemas.value(nome);
}

void RegistraFormularios(ContextoSistema& ctx, const QString& subsistema,
                         std::initializer_list<RegistroFormularios::Linha> tabela)
{
    if (ctx.Formularios)
        ctx.Formularios->RegistraTabela(subsistema, tabela);
}
