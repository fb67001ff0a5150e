#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QDate>

class GradeMes;

// The older shift calendar of the local file database: one workstation's month with the days
// that have shifts marked, from the weekday shifts of the workstation (CadPostoTurno, CadTur) and
// the days planned in CadCale2/CadCale2Item. Those planning tables exist only in the file
// database; on any other the form says so and shows nothing.
class FrmCale2 : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCale2(ContextoSistema& ctx, QWidget* parent = nullptr);

    void MostraMes();
    QLabel* Dia(int i) const;
    // Whether a day box shows the shift picture.
    bool Marcado(int i) const;

    // The file database with the old planning tables; else the message, false.
    static bool BancoAntigo(ContextoSistema& ctx, bool avisa);

protected:
    void Form_Load() override;

private:
    static cadastro::Definicao Tabelas();
    void Marca(int i, bool tempo);
    void AbreDia(int i);

    bool m_disponivel = false;
    GradeMes* m_grade = nullptr;
};

// The shifts planned on one day of a workstation: made from its weekday shifts the first time,
// a missing one added from the list, the times of those not yet scheduled changed in the grid.
class FrmCale2Item : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCale2Item(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Shows the day of the workstation, modal.
    void Abre(const QString& posto, const QDate& data);
    // Shows the day without the modal loop (Abre's work before it).
    void MostraDia();
    qint32 Auto() const { return m_auto; }

protected:
    // Insert and "&Inserir": a shift of the weekday not planned yet, from the list.
    bool Detalhe_EditaLinha(const QString& detalhe, int linha) override;
    // A scheduled shift is not changed; a typed time or Ativo read as the old grid read them.
    void Detalhe_ValidaCelula(const QString& detalhe, int linha, const QString& coluna, QVariant& valor,
                              bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
    bool InsereTurno(int turno);

    QString m_posto;
    QDate m_data;
    qint32 m_auto = 0;
};
