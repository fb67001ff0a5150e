#pragma once
#include <QObject>
#include <QString>

// One parameter of a formula (V1 … V7): its caption, default, the columns of the sheet line and
// of the service-order line that keep its value, and the value itself. Scripts reach it through
// the formula's Campo and CampoIndex.
class ClsFormulaCampo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ValorPadrao MEMBER ValorPadrao)
    Q_PROPERTY(QString CampoFicha MEMBER CampoFicha)
    Q_PROPERTY(QString CampoOS MEMBER CampoOS)
    Q_PROPERTY(bool SomenteLeitura MEMBER SomenteLeitura)
    Q_PROPERTY(QString Nome MEMBER Nome)
    Q_PROPERTY(QString Variavel MEMBER Variavel)
    Q_PROPERTY(QString Valor READ Valor WRITE setValor)
    Q_PROPERTY(QString Descricao READ Descricao WRITE setDescricao)
    Q_PROPERTY(bool Valido READ Valido)
    Q_PROPERTY(bool EmUso READ EmUso)
public:
    QString ValorPadrao;
    QString CampoFicha;
    QString CampoOS;
    bool SomenteLeitura = false;
    QString Nome;     // "Ds_Par" & N
    QString Variavel; // "V" & N

    QString Valor() const { return m_valor; }
    // Kept only when it reads as a number with the regional settings ("7,85", "1.234,5");
    // otherwise the previous value stays and the parameter is marked invalid.
    void setValor(const QString& valor);
    QString Descricao() const { return m_descricao; }
    void setDescricao(const QString& descricao);
    bool Valido() const { return m_valido; }
    bool EmUso() const { return m_emUso; }

    // The value rule: a non-empty text that reads as a number.
    static bool ValorValido(const QString& valor);

private:
    QString m_valor;
    QString m_descricao;
    bool m_valido = false;
    bool m_emUso = false;
};
