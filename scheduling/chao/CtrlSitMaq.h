#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QWidget>

// One workstation tile of the machine-status board, painted by itself: the workstation's name,
// a green (running) or black (not running) status image and the information frame FmInf with the
// shown operation's service order, position, drawing, step, program, the quantity pair (labels 12
// and 13), the operator pair (14 and 15), the status line (16) and the remaining quantity (17).
class CtrlSitMaq : public QWidget {
    Q_OBJECT
public:
    explicit CtrlSitMaq(QWidget* parent = nullptr);

    // ---- Appearance, straight onto the tile's surface.
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& cor);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& cor);
    QFont Font() const { return font(); }
    void setFont(const QFont& fonte);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return m_backStyle; }
    void setBackStyle(int estilo);
    // 0 none, 1 single line.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int estilo);

    // ---- The shown values (texts as the board gives them).
    QString CdPosto, DSPosto, CdGrupo, DsGrupo, QtdApo, NrServ, Posicao, Desenho, Programa, Sequencia, Funcionario;
    QString QtdPro;
    QDateTime Inicio;
    QString QtdRestante = QStringLiteral("0");
    bool OcultarInf() const { return m_ocultarInf; }
    // Hides the frame and makes the tile 4,000 x 720 twips with the name centred, or shows it at
    // 6,150 x 1,155 twips with the name at the top.
    void setOcultarInf(bool ocultar);

    // Draws the state from the values: running when QtdApo is not 0, planned when QtdPro is not
    // 0 (pale red once Inicio lies before agora, the server's present moment), else idle.
    // Nothing happens while CdPosto is empty.
    void Refresh(const QDateTime& agora);

    // ---- What is drawn, for the board and its tests.
    enum class Estado { Vazio, Executando, Programado, Parado };
    Estado EstadoAtual() const { return m_estado; }
    // The caption of label n: 1 the workstation, 12 to 17 as above.
    QString Label(int n) const;
    // The value shown beside a caption of the frame ("O.S.:", "Pos.:", "Des.:", "Seq.:",
    // "Programa:"), as Refresh copied it.
    QString Valor(const QString& rotulo) const;
    bool FmInfVisivel() const { return m_fmInf; }
    bool VerdeVisivel() const { return m_verde; }
    bool PretoVisivel() const { return !m_verde && m_estado != Estado::Vazio; }
    // The tile's background as painted.
    QColor CorFundo() const { return m_fundo; }

    // Sizes in twips.
    static constexpr int kLarguraOculta = 4000, kAlturaOculta = 720;
    static constexpr int kLargura = 6150, kAltura = 1155;

Q_SIGNALS:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    QColor m_backColor, m_foreColor, m_fundo;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    bool m_ocultarInf = false;
    bool m_fmInf = false;
    bool m_verde = false;
    Estado m_estado = Estado::Vazio;
    QString m_label12, m_label13, m_label14, m_label16;
    // The labels as Refresh copied them: name, O.S., Pos., Des., Seq., Programa, operator, rest.
    QString m_nome, m_nrServ, m_posicao, m_desenho, m_sequencia, m_programa, m_funcionario, m_restante;
};
