#include "core/base/RegistroFormularios.h"

void RegistroFormularios::Registra(const QString& nome, Fabrica fabrica)
{
    m_formularios.insert(nome, std::move(fabrica));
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
    if (it == m_formularios.cend() || !*it)
        return nullptr;
    if (m_guarda && !m_guarda(nome, ctx))
        return nullptr;
    return (*it)(ctx);
}
