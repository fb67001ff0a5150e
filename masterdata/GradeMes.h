#pragma once
#include <QDate>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QLabel;

// The month view of the workstation calendars: the calendar control (Calendar1, Sunday first)
// beside 42 day boxes, six weeks of seven under the weekday names (box index modulo 7 is the
// weekday column; CalendarioPosto says where a day sits). Each box holds the day's number
// (LblDia_i) over a control of the form's own, made by criaCaixa; a shown box holds its date as
// "dd/mm/yyyy" in its Tag. A text box is wholly selected when entered, Enter in one moves on as
// Tab, and a double click on a box of a day says so (DuploClique).
class GradeMes : public QWidget {
    Q_OBJECT
public:
    GradeMes(const std::function<QWidget*(int i, QWidget* pai)>& criaCaixa, const QDate& hoje,
             QWidget* parent = nullptr);

    QCalendarWidget* Calendario() const { return m_calendario; }
    int Ano() const;
    int Mes() const;
    QLabel* Numero(int i) const { return m_numeros[i]; }
    QWidget* Caixa(int i) const { return m_caixas[i]; }
    // The date a box holds; invalid for a box of no day.
    QDate Dia(int i) const;
    // Shows the calendar's month: the boxes of its days with their numbers and dates, the others
    // hidden, without a date.
    void MostraDias();
    // Every box hidden, without a number or a date.
    void Esconde();

Q_SIGNALS:
    void DuploClique(int i);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QCalendarWidget* m_calendario = nullptr;
    QLabel* m_numeros[42] = {};
    QWidget* m_caixas[42] = {};
};
