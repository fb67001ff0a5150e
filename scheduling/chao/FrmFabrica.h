#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class ContextoSistema;
class CtrlSitMaq;
class CtrlText;
class DBFunc;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QTimer;

// The machine-status board: one tile per active workstation, by machine group, refreshed from
// the database on its own connection every few seconds.
class FrmFabrica : public QWidget {
    Q_OBJECT
public:
    explicit FrmFabrica(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFabrica() override;

    // Rebuilds the tiles; unless forced, only when the interval has passed since the last one.
    void Atualiza(bool Forcar);
    // The tiles of the last refresh, in their order.
    QList<CtrlSitMaq*> Postos() const;
    // The refresh interval in seconds.
    int Intervalo() const { return m_intervalo; }
    // The board's own connection (the main one on the file database).
    DBFunc* Conexao() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Form_Load();
    void CarregaLogo();
    void Txt_Change();
    void HScroll1_Change();
    void Posto_DblClick(CtrlSitMaq* posto);
    // The visible height of the tile area, above the scroll bar.
    int AlturaArea() const;
    // The conditions of the company and machine-group lookups, as the refresh adds them.
    QString Filtros() const;
    // A forced refresh once the events in course are through (a lookup changes its code and its
    // description in one step: one refresh).
    void PedeAtualizacao();

    ContextoSistema& m_ctx;
    std::unique_ptr<DBFunc> m_conexao;
    QLabel* PicLogo = nullptr;
    CtrlText* CtrlEmp = nullptr;
    CtrlText* CtrlGru = nullptr;
    QLineEdit* Txt = nullptr;
    QCheckBox* ChkOcultar = nullptr;
    QRadioButton* Opt[2] = {};
    QFrame* Line1 = nullptr;
    QWidget* m_janelaArea = nullptr;
    QWidget* FmMaq = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QTimer* Timer1 = nullptr;
    QList<QPointer<CtrlSitMaq>> m_postos;
    QElapsedTimer m_ultima;
    int m_intervalo = 10;
    bool m_atualizando = false;
    bool m_atualizacaoPedida = false;
    QString m_filtrosUsados; // the lookups' conditions of the last refresh
};
