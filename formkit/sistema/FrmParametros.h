#pragma once
#include <QWidget>

class ContextoSistema;
class DBFunc;
class QCheckBox;
class QComboBox;
class QPushButton;

// "Parametros do Sistema": the installation-wide settings only the maker's support staff change
// (production type, CAM program, integration with the business product) and their maintenance
// tools. Everything here belongs to the maker's session alone.
class FrmParametros : public QWidget {
    Q_OBJECT
public:
    explicit FrmParametros(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The descriptions file under the program folder.
    QString ArquivoCampos() const;
    // Installation setting with the address of a fresh descriptions file (none: no download).
    static constexpr const char* kEnderecoCampos = "EnderecoCamposYem";

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carrega();
    void CmdConfirma_Click();
    void CmdConvDecimal_Click();
    void CmdExportaDS_Click();
    void CmdImpDS_Click();
    void CmdBackupSql_Click();
    void Informa(const QString& texto);

    ContextoSistema& m_ctx;
    DBFunc* m_db = nullptr;
    QComboBox* CbTipoProducao = nullptr;
    QComboBox* CbCAM = nullptr;
    QCheckBox* ChkQuarlenII = nullptr;
    QPushButton* CmdConfirma = nullptr;
    QPushButton* CmdSai = nullptr;
    QPushButton* CmdTab = nullptr;
    QPushButton* CmdOCX = nullptr;
    QPushButton* CmdConvDecimal = nullptr;
    QPushButton* CmdExportaDS = nullptr;
    QPushButton* CmdImpDS = nullptr;
    QPushButton* CmdBackupSql = nullptr;
};
