#include "core/dados/GuardaCampos.h"

#include "core/dados/DBFunc.h"

GuardaCampos::GuardaCampos(DBFunc& db) : m_db(db)
{
    m_doChamador.swap(m_db.m_campos);
}

GuardaCampos::~GuardaCampos()
{
    m_db.m_campos.swap(m_doChamador);
}
