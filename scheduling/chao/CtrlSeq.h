#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class BarraCtrlSeq;
class ContextoSistema;
class QLabel;
class QScrollBar;
class clsToolTip;

// The routing of one position as a strip of boxes: per sequence, in step order, a caption box
// (workstation and execution mark, coloured by state), an optional quantity box and a bar of
// executed against planned time; with rejects in use a summary column follows; below, the
// position's overall progress by quantity and by time. A click switches among three display
// modes. Every box is rebuilt from the database at each redraw.
class CtrlSeq : public QWidget {
    Q_OBJECT
public:
    explicit CtrlSeq(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~CtrlSeq() override;

    // The shown position's sequences on outside-service workstations, "a,b,c".
    QString ProgramasTratamento();
    qint32 Posicao() const { return m_posicao; }
    // Stores the position and redraws.
    void setPosicao(qint32 posicao);
    qint64 hwnd() const { return qint64(winId()); }
    // Flat rectangles instead of gradients, from the next redraw.
    bool Flat() const { return m_flat; }
    void setFlat(bool plano) { m_flat = plano; }

    // 0, 1 or 2.
    int Modo() const { return m_modo; }
    // What a click does: the next mode, then a redraw.
    void Clique();
    void Redesenha();

    // The boxes of the last redraw by their shared index (Lbl_n, Pic_n); nullptr when none.
    QLabel* Lbl(int n) const;
    BarraCtrlSeq* Pic(int n) const;
    // The overall bars (nullptr when not shown).
    BarraCtrlSeq* BarraQuantidade() const { return m_barraQtd; }
    BarraCtrlSeq* BarraTempo() const { return m_barraTempo; }
    clsToolTip& ToolTip() const { return *m_toolTip; }
    QScrollBar* Rolagem() const { return HScroll1; }
    QWidget* Faixa() const { return Frame1; }

    QSize sizeHint() const override;

    // Geometry in twips.
    static constexpr int kLargura = 1335, kAltura = 255, kEspaco = 60;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Limpa();
    QLabel* NovoRotulo(int coluna, int linha, const QString& texto, const QColor& cor);
    BarraCtrlSeq* NovaBarra(QWidget* pai, int coluna, int linha);
    void AjustaRolagem();
    void CliqueAdiado();

    ContextoSistema& m_ctx;
    qint32 m_posicao = 0;
    bool m_flat = false;
    int m_modo = 0;
    QString m_tratamento;
    QWidget* Frame1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* LblCQtd = nullptr;
    QLabel* LblQtd = nullptr;
    QLabel* LblCRefugo = nullptr;
    QLabel* LblQtdRefugo = nullptr;
    QLabel* LblPerRefugo = nullptr;
    QList<QPointer<QWidget>> m_elementos; // index n - 1
    BarraCtrlSeq* m_barraQtd = nullptr;
    BarraCtrlSeq* m_barraTempo = nullptr;
    clsToolTip* m_toolTip = nullptr;
    int m_linhasFaixa = 0;
    int m_larguraFaixa = 0;
};
