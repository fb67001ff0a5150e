#pragma once
#include <QDate>
#include <QWidget>
#include <vector>

class ContextoSistema;
class DBFunc;
class GradeMes;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;

// One workstation's month as 42 day boxes (six weeks, Sunday first) over its calendar
// exceptions (CadCale): a day without a row shows the standard hours (CadPosto.Horas).
class FrmPosCal : public QWidget {
    Q_OBJECT
public:
    explicit FrmPosCal(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Shows the month of the date for the chosen workstation.
    void MostraData(const QDate& dia);
    QLineEdit* Caixa(int i) const { return m_caixas[i]; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Posto {
        QString codigo;
        QString horas; // standard hours as shown ("8,0")
    };
    int PostoEscolhido() const; // index in m_postos; -1 when none
    void EscondeCaixas();
    void MostraMes();
    void Sincroniza();
    void SalvaDia(int i);
    DBFunc& Banco() const;

    ContextoSistema& m_ctx;
    std::vector<Posto> m_postos;
    QComboBox* m_posto = nullptr;
    QComboBox* m_mes = nullptr;
    QComboBox* m_ano = nullptr;
    QCalendarWidget* m_calendario = nullptr;
    QLineEdit* m_caixas[42] = {};
    GradeMes* m_grade = nullptr;
};
