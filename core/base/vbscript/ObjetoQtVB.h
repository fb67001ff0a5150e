#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QPointer>

class QObject;
class QMetaMethod;

// A host QObject as a script sees it: its properties (also dynamic ones), invokable methods and
// slots, and its child objects by objectName, all without regard to case. A control array
// element Text(3) is the child "Text_3". The default member is the class's "DefaultProperty"
// class info, else the property text, value or checked.
class ObjetoQtVB : public ObjetoVB {
public:
    explicit ObjetoQtVB(QObject* objeto) : m_objeto(objeto) {}
    QObject* Objeto() const { return m_objeto.data(); }

    QString NomeTipo() const override;
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    bool TemMembro(const QString& nome) const override;
    std::vector<ValorVB> Elementos(InterpretadorVB& vb) override;
    const void* Identidade() const override { return m_objeto.data(); }

    // A script value as the Qt type a property or parameter wants (error 13 when it cannot be).
    static QVariant ParaTipo(const ValorVB& valor, int tipo);

private:
    QObject* Vivo() const;
    int Propriedade(const QString& nome) const;
    QString PropriedadePadrao() const;
    QObject* Filho(const QString& nome) const;
    // The control-array element name_index, when the index is a number.
    QObject* ElementoDeMatriz(const QString& nome, const ValorVB& indice) const;
    QByteArray Dinamica(const QString& nome) const;
    ValorVB Invoca(InterpretadorVB& vb, const QMetaMethod& m, std::vector<ValorVB>& args);

    QPointer<QObject> m_objeto;
};
