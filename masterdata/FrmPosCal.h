#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QDate>
#include <vector>

class GradeMes;

// One workstation's month as 42 day boxes (six weeks, Sunday first) over its calendar
// exceptions (CadCale): a day without a row shows the standard hours (CadPosto.Horas).
class FrmPosCal : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmPosCal(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Shows the month of the date for the chosen workstation.
    void MostraData(const QDate& dia);
    QLineEdit* Caixa(int i) const;

protected:
    void Form_Load() override;
    void Controle_LostFocus(QWidget* controle) override;

private:
    struct Posto {
        QString codigo;
        QString horas; // standard hours as shown ("8,0")
    };
    static cadastro::Definicao Tabelas();
    int PostoEscolhido() const; // index in m_postos; -1 when none
    void EscondeCaixas();
    void MostraMes();
    void Sincroniza();
    void SalvaDia(int i);

    std::vector<Posto> m_postos;
    GradeMes* m_grade = nullptr;
};
