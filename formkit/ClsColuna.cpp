#include "formkit/ClsColuna.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"

namespace {
void Recusa(const ContextoSistema& ctx, const QString& texto)
{
    ctx.dialogos->Mensagem(texto, Dialogos::Icone::Critico, ctx.TituloPrograma);
}
} // namespace

bool ClsColuna::DefineNome(const QString& nome)
{
    if (m_colecao && m_colecao->Conta() > 0 && m_colecao->ExisteNome(nome, this)) {
        Recusa(m_colecao->Contexto(), QStringLiteral("Já existe um campo com esse nome"));
        return false;
    }
    m_nome = nome;
    return true;
}

bool ClsColuna::DefineRotulo(const QString& rotulo)
{
    if (m_colecao && m_colecao->Conta() > 0 && m_colecao->ExisteRotulo(rotulo, this)) {
        Recusa(m_colecao->Contexto(), QStringLiteral("Já existe um campo com esse rótulo"));
        return false;
    }
    m_rotulo = rotulo;
    return true;
}

ClsColuna& ColecaoColunas::Novo(const QString& nome, const QString& rotulo, bool vincula)
{
    auto c = std::make_unique<ClsColuna>();
    c->DefineNome(nome);
    c->DefineRotulo(rotulo);
    if (vincula)
        c->DefineCampos(this);
    m_itens.push_back(std::move(c));
    return *m_itens.back();
}

ClsColuna& ColecaoColunas::Adiciona(const QString& nome, const QString& rotulo)
{
    return Novo(nome, rotulo, true);
}

ClsColuna& ColecaoColunas::AdicionaSemVinculo(const QString& nome, const QString& rotulo)
{
    return Novo(nome, rotulo, false);
}

ClsColuna* ColecaoColunas::Procura(const QString& nome)
{
    for (auto& c : m_itens)
        if (c->Nome().compare(nome, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

const ClsColuna* ColecaoColunas::Procura(const QString& nome) const
{
    return const_cast<ColecaoColunas*>(this)->Procura(nome);
}

void ColecaoColunas::Remove(int indice)
{
    m_itens.erase(m_itens.begin() + indice);
}

bool ColecaoColunas::ExisteNome(const QString& nome, const ClsColuna* exceto) const
{
    const QString n = nome.toUpper();
    for (const auto& c : m_itens)
        if (c.get() != exceto && c->Nome().toUpper() == n)
            return true;
    return false;
}

bool ColecaoColunas::ExisteRotulo(const QString& rotulo, const ClsColuna* exceto) const
{
    const QString r = rotulo.toUpper();
    for (const auto& c : m_itens)
        if (c.get() != exceto && c->Rotulo().toUpper() == r)
            return true;
    return false;
}
