#include "core/servicos/ArvoreNivelAcesso.h"

#include <QStringList>

void ArvoreNivelAcesso::Carrega(const QVector<No>& nos)
{
    m_nos = nos;
    m_porId.clear();
    m_preparados.clear();
    for (int i = 0; i < m_nos.size(); ++i)
        if (!m_porId.contains(m_nos.at(i).id))
            m_porId.insert(m_nos.at(i).id, i);
    // A parent missing from the catalogue leaves the entry at the top level.
    for (No& n : m_nos)
        n.indicePai = n.pai == 0 ? -1 : m_porId.value(n.pai, -1);
    // A loop of parents is cut at the node where the walk up comes back.
    for (int i = 0; i < m_nos.size(); ++i) {
        int passos = 0;
        for (int atual = m_nos.at(i).indicePai; atual >= 0; atual = m_nos.at(atual).indicePai)
            if (atual == i || ++passos > m_nos.size()) {
                m_nos[i].indicePai = -1;
                break;
            }
    }
}

int ArvoreNivelAcesso::IndicePorObjeto(const QString& objeto) const
{
    for (int i = 0; i < m_nos.size(); ++i)
        if (m_nos.at(i).objeto.compare(objeto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVector<int> ArvoreNivelAcesso::Filhos(int indice) const
{
    QVector<int> r;
    for (int i = 0; i < m_nos.size(); ++i)
        if (m_nos.at(i).indicePai == indice)
            r << i;
    return r;
}

bool ArvoreNivelAcesso::Descendente(int no, int ancestral) const
{
    for (int p = m_nos.at(no).indicePai; p >= 0; p = m_nos.at(p).indicePai)
        if (p == ancestral)
            return true;
    return false;
}

bool ArvoreNivelAcesso::TemDescendenteMarcado(int indice) const
{
    for (int i = 0; i < m_nos.size(); ++i)
        if (m_nos.at(i).marcado && Descendente(i, indice))
            return true;
    return false;
}

void ArvoreNivelAcesso::DefineMarcados(const QVector<bool>& marcados)
{
    m_preparados.clear();
    for (int i = 0; i < m_nos.size(); ++i)
        m_nos[i].marcado = i < marcados.size() && marcados.at(i);
}

void ArvoreNivelAcesso::Desmarca()
{
    DefineMarcados({});
}

QVector<int> ArvoreNivelAcesso::PropagaMarcacao(int indice, bool marcado)
{
    QVector<int> mudados;
    if (indice < 0 || indice >= m_nos.size())
        return mudados;
    auto define = [&](int i, bool v) {
        if (m_nos.at(i).marcado != v) {
            m_nos[i].marcado = v;
            mudados << i;
        }
    };
    // The node and its descendants first, so that an ancestor is judged on what is left below it.
    define(indice, marcado);
    for (int i = 0; i < m_nos.size(); ++i)
        if (Descendente(i, indice))
            define(i, marcado);
    for (int a = m_nos.at(indice).indicePai; a >= 0; a = m_nos.at(a).indicePai) {
        if (!TemDescendenteMarcado(a))
            define(a, false);
        if (!m_nos.at(a).marcado)
            define(a, marcado);
    }
    return mudados;
}

QVector<int> ArvoreNivelAcesso::MarcaPeloUsuario(int indice, bool marcado)
{
    const QVector<int> mudados = PropagaMarcacao(indice, marcado);
    if (indice >= 0 && indice < m_nos.size())
        Prepara(m_nos.at(indice).objeto, FlagsNivel{});
    return mudados;
}

std::optional<FlagsNivel> ArvoreNivelAcesso::Preparado(const QString& objeto) const
{
    const auto it = m_preparados.constFind(objeto.toLower());
    if (it == m_preparados.constEnd())
        return std::nullopt;
    return *it;
}

void ArvoreNivelAcesso::Prepara(const QString& objeto, const FlagsNivel& flags)
{
    m_preparados.insert(objeto.toLower(), flags);
}

QStringList ArvoreNivelAcesso::MarcaSomenteEmpresa()
{
    QStringList r;
    for (const No& n : m_nos) {
        if (!n.marcado)
            continue;
        auto it = m_preparados.find(n.objeto.toLower());
        if (it == m_preparados.end())
            continue;
        it->somenteEmp = true;
        r << n.objeto;
    }
    return r;
}

ArvoreNivelAcesso::Opcoes ArvoreNivelAcesso::OpcoesDe(int indice) const
{
    Opcoes o;
    if (indice < 0 || indice >= m_nos.size() || !m_nos.at(indice).marcado)
        return o;
    const No& n = m_nos.at(indice);
    const FlagsNivel f = Preparado(n.objeto).value_or(FlagsNivel{});
    if (n.sit != 0) {
        o.blocosHabilitados = true;
        o.valores.inserir = f.inserir;
        o.valores.alterar = f.alterar;
        o.valores.apagar = f.apagar;
    }
    o.valores.somenteEmp = f.somenteEmp;
    return o;
}

QVector<std::pair<QString, FlagsNivel>> ArvoreNivelAcesso::Direitos() const
{
    QVector<std::pair<QString, FlagsNivel>> r;
    for (const No& n : m_nos)
        if (n.marcado)
            r.append({n.objeto, Preparado(n.objeto).value_or(FlagsNivel{})});
    return r;
}
