#pragma once
#include <QString>
#include <QVector>
#include <utility>

// Field name to text, in insertion order; names compare without regard to case.
class DicionarioTexto {
public:
    void Add(const QString& chave, const QString& valor)
    {
        for (auto& p : m_itens)
            if (p.first.compare(chave, Qt::CaseInsensitive) == 0) {
                p.second = valor;
                return;
            }
        m_itens.append({chave, valor});
    }
    bool Exists(const QString& chave) const { return indice(chave) >= 0; }
    QString Item(const QString& chave) const
    {
        const int i = indice(chave);
        return i < 0 ? QString() : m_itens.at(i).second;
    }
    int Count() const { return m_itens.size(); }
    void RemoveAll() { m_itens.clear(); }
    QStringList Keys() const
    {
        QStringList r;
        for (const auto& p : m_itens)
            r << p.first;
        return r;
    }
    const QVector<std::pair<QString, QString>>& Itens() const { return m_itens; }

private:
    int indice(const QString& chave) const
    {
        for (int i = 0; i < m_itens.size(); ++i)
            if (m_itens.at(i).first.compare(chave, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QVector<std::pair<QString, QString>> m_itens;
};
