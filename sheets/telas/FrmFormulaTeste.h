#pragma once
#include <QString>
#include <QWidget>
#include <memory>

class ContextoSistema;
class QGroupBox;
class QTableWidget;
class QTableWidgetItem;
class Recordset;

// Tries an expression of the formula register on values of one's own: one row of variables
// laid out as a form, evaluated after each edit.
class FrmFormulaTeste : public QWidget {
    Q_OBJECT
public:
    explicit FrmFormulaTeste(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFormulaTeste() override;

    void MontaFormula(const QString& sDescricao, const QString& sFormula, const QString& sV1, const QString& sV2,
                      const QString& sV3, const QString& sV4, const QString& sV5, const QString& sV6,
                      const QString& sV7);
    // The test row as it stands.
    const Recordset* Grade() const { return m_rs.get(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontaGrid();
    void DBGrid_AfterColEdit(QTableWidgetItem* item);

    ContextoSistema& m_ctx;
    QGroupBox* m_frame = nullptr;
    QTableWidget* m_grid = nullptr;
    std::unique_ptr<Recordset> m_rs;
    QString m_descricao, m_formula;
    QString m_v[7];
    bool m_montando = false;
};
