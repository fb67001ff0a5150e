#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class ContextoSistema;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The connection chooser "Seleção (Banco de Dados)": one ticked item per connection section of
// Util/Config.ini; the choice is remembered per user as the next preselection.
class FrmSelBanco : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelBanco(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Shows the chooser modally (closing at once when the file has a single connection section).
    // The chosen suffix ("0" for Conexao), empty when no choice was made, or nothing when the
    // program must end.
    static std::optional<QString> Escolhe(ContextoSistema& ctx);

    // Fills the list (the form's load); the number of items.
    int Carrega();
    // The outcome once the window closed.
    std::optional<QString> Resultado() const { return m_resultado; }

    QTreeWidget* LV1 = nullptr;
    QPushButton* CmdConectar = nullptr;
    QPushButton* CmdTab = nullptr;

private:
    void ItemMudou(QTreeWidgetItem* item);
    void Conectar();

    ContextoSistema& m_ctx;
    std::optional<QString> m_resultado = QString();
    bool m_mudando = false;
};
