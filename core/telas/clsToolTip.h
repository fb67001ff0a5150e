#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Long, multi-line tips attached to single controls of a form, shown centred below the control
// while the pointer rests on it.
class clsToolTip : public QObject {
    Q_OBJECT
public:
    explicit clsToolTip(QObject* parent = nullptr);
    ~clsToolTip() override;

    // Ties the tips to the form; true once done.
    bool Create(QWidget* Form);
    // False, adding nothing, without Create, for no control or when the control has a tip already.
    bool AddTool(QWidget* Controle, const QString& Texto);
    // False when the control has no tip.
    bool RemoveTool(QWidget* Controle);
    // Tips break into lines at this width and at the text's line breaks; 0 or less: no limit
    // (one line).
    void MaxTipWidth(int Largura);
    // 0 automatic, 1 re-show, 2 time shown, 3 initial (only the two low bits count).
    void DelayTime(int Tipo, int Milissegundos);

    // The tip of a control as it is shown, lines joined by "\n"; empty when it has none.
    QString TextoMostrado(QWidget* Controle) const;
    int TempoVisivel() const { return m_tempoVisivel; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> m_form;
    bool m_criado = false;
    QHash<QWidget*, QString> m_textos;
    int m_larguraMaxima = 0;
    int m_tempoVisivel = 5000;
    int m_tempoInicial = 500;
    int m_tempoReexibir = 100;
};
