#include "core/dados/EsquemaConexao.h"

QString EsquemaConexao::TextoCriaColunas(const QString& Tabela, const QVector<DBFunc::ColunaNova>& colunas,
                                         bool tabelaExiste) const
{
    return m_db.TextoCriaColunas(Tabela, colunas, tabelaExiste);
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
