#pragma once
#include <QDialog>
#include <QElapsedTimer>

class ContextoSistema;
class FrmAltPed;
class ModeloPaginado;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

// "Localizar O.S.s": the installation's CNC requests (TB_REQUISICAO_CNC), reloaded by a timer,
// and three boxes that add orders to the mass change's list: by number, by customer order and by
// CNC program (which then runs the installation's USP_REQUISICAO_CHAPAS). The table and the
// procedure belong to the installation; without them the dialog says so and the boxes still work.
class FrmAltPedFiltro : public QDialog {
    Q_OBJECT
public:
    FrmAltPedFiltro(ContextoSistema& ctx, FrmAltPed* lista, QWidget* parent = nullptr);
    ~FrmAltPedFiltro() override;

    // Reads the requests again, unless the last load ended less than 2 seconds ago; Forcar skips
    // that wait (a change of this dialog's own).
    void Carrega(bool Forcar = false);
    // Enter in Text(0), Text(1) or Text(2).
    void Procura(int indice);
    // The Delete key on the grid's current row.
    void Exclui();
    // A header click: the column's direction flips (ACAO_SID sorts alone).
    void Ordena(const QString& coluna);
    static bool TabelaExiste(ContextoSistema& ctx);
    QString Ordem() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void SalvaLarguras();

    ContextoSistema& m_ctx;
    FrmAltPed* m_lista = nullptr;
    bool m_tabela = false;
    QString m_coluna = QStringLiteral("AUTO");
    bool m_descendente = true;
    bool m_carregando = false;
    QElapsedTimer m_ultimaCarga;
    QLineEdit* Text[3] = {};
    QLineEdit* Text1 = nullptr;
    QComboBox* cbTop = nullptr;
    QLabel* LbAviso = nullptr;
    QTableView* TDBGrid1 = nullptr;
    ModeloPaginado* m_modelo = nullptr;
    QTimer* Timer1 = nullptr;
};
