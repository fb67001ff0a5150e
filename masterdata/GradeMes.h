#pragma once
#include <QWidget>
#include <functional>

class QLabel;

// A month as 42 day boxes, six weeks of seven under the weekday names, Sunday first (box index
// modulo 7 is the weekday column; CalendarioPosto says where a day sits). Each box holds the
// day's number (LblDia_i) over a control of the form's own, made by criaCaixa.
class GradeMes : public QWidget {
    Q_OBJECT
public:
    GradeMes(const std::function<QWidget*(int i, QWidget* pai)>& criaCaixa, QWidget* parent = nullptr);

    QLabel* Numero(int i) const { return m_numeros[i]; }
    QWidget* Caixa(int i) const { return m_caixas[i]; }
    // Writes the day numbers of the month in their boxes and clears the others.
    void MostraNumeros(int ano, int mes);
    void LimpaNumeros();

private:
    QLabel* m_numeros[42] = {};
    QWidget* m_caixas[42] = {};
};
