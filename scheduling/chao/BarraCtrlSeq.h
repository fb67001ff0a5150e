#pragma once
#include <QColor>
#include <QWidget>

// One time or progress bar of the sequence boxes: the planned part drawn first from the left,
// the executed part over it, each as a vertical gradient from 101010 at the edges to its middle
// colour (or, flat, a plain rectangle), and white text centred at the top.
class BarraCtrlSeq : public QWidget {
    Q_OBJECT
public:
    explicit BarraCtrlSeq(QWidget* parent = nullptr);

    // Shares of the width, 0 to 1.
    void Define(double fundo, double preenchimento, const QColor& corFundo, const QColor& corPreenchimento, bool plano,
                const QString& texto);
    double Fundo() const { return m_fundo; }
    double Preenchimento() const { return m_preenchimento; }
    QColor CorFundo() const { return m_corFundo; }
    QColor CorPreenchimento() const { return m_corPreenchimento; }
    bool Plano() const { return m_plano; }
    QString Texto() const { return m_texto; }

Q_SIGNALS:
    void Clicado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    double m_fundo = 0, m_preenchimento = 0;
    QColor m_corFundo, m_corPreenchimento;
    bool m_plano = false;
    QString m_texto;
};
