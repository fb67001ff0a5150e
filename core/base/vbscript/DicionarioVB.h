#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QHash>
#include <vector>

// Scripting.Dictionary: keys of any simple value in the order added; CompareMode 1 makes text
// keys case-insensitive. Reading Item of a missing key adds it with an empty item, as the
// original does.
class DicionarioVB : public ObjetoVB {
public:
    QString NomeTipo() const override { return QStringLiteral("Dictionary"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    std::vector<ValorVB> Elementos(InterpretadorVB& vb) override;

private:
    QString Chave(const ValorVB& chave) const;
    int Procura(const ValorVB& chave) const;
    int Acrescenta(const ValorVB& chave, const ValorVB& item);
    void Reindexa();

    std::vector<std::pair<ValorVB, ValorVB>> m_itens;
    QHash<QString, int> m_indice;
    int m_modo = 0;
};
