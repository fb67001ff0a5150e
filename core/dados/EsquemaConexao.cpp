#include "core/dados/EsquemaConexao.h"

QString EsquemaConexao::TextoCriaColunas(const QString& Tabela, const QVector<DBFunc::ColunaNova>& colunas,
                                         bool tabelaExiste) const
{
    return m_db.TextoCriaColunas(Tabela, colunas, tabelaExiste);
}

QString EsquemaConexao::DefinicaoColuna(const QString& Tabela, const DBFunc::ColunaNova& c, bool tabelaExiste,
                                        QString* depois) const
{
    return m_db.DefinicaoColuna(Tabela, c, tabelaExiste, depois);
}

bool EsquemaConexao::ExecutaSemEsquecer(const QString& Comando, bool MostraErro) const
{
    return m_db.ExecutaComandoSemEsquecer(Comando, MostraErro);
}

void EsquemaConexao::EsqueceColunas(const QString& tabela) const
{
    m_db.EsqueceColunas(tabela);
}

void EsquemaConexao::GarantePropriedades() const
{
    m_db.GarantePropriedades();
}
