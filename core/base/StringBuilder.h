#pragma once
#include <QString>

// Builds a long text (an SQL statement, a server-object definition) piece by piece, adding the
// separator after every piece while UsaCaracter is set.
class StringBuilder {
public:
    void defineCaracter(const QString& Caracter)
    {
        m_separador = Caracter;
        m_usaCaracter = true;
    }
    bool UsaCaracter() const { return m_usaCaracter; }
    void setUsaCaracter(bool usa) { m_usaCaracter = usa; }

    const QString& Texto() const { return m_texto; }
    void setTexto(const QString& peca)
    {
        m_texto += peca;
        if (m_usaCaracter)
            m_texto += m_separador;
    }
    StringBuilder& operator<<(const QString& peca)
    {
        setTexto(peca);
        return *this;
    }

    void Limpa() { m_texto.clear(); }

private:
    QString m_texto;
    QString m_separador;
    bool m_usaCaracter = false;
};
