#pragma once
#include <QFrame>
#include <QPointer>
#include <QVariantMap>

class CtrlText;
class DBFunc;
class QLabel;

// The customer's status light: one of four lamps for the situation of the customer chosen in a
// customer lookup of the host form (green normal, yellow fixed terms, red defaulting, grey
// inactive). The technical sheet and the internal order hold one beside their customer lookup.
class CtrlSemafaro : public QFrame {
    Q_OBJECT
    Q_PROPERTY(qint32 Sinal READ Sinal WRITE setSinal)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
public:
    explicit CtrlSemafaro(QWidget* parent = nullptr);

    enum Situacao : qint32 { Normal = 0, PrazoFixo = 1, Inadimplente = 2, Inativo = 3 };

    qint32 Sinal() const { return m_sinal; }
    void setSinal(qint32 valor);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int valor);
    // The lookup the light follows: each change that leaves a code shows that customer's lamp.
    CtrlText* CtrlCliente() const;
    void setCtrlCliente(CtrlText* lookup);

    // Shows the lamp of the current Sinal (none for a value outside 0 to 3).
    void Refresh();
    // "Normal", "Prazo Fixo", "Inadimplente", "Inativo"; empty for any other value.
    static QString TextoSinal(qint32 sinal);

    // The customer's situation from CadCli.CodSitCli and its CadSitCli row: inactive wins over
    // defaulting, defaulting over fixed terms; 0 for no situation, a missing row or a missing
    // customer. A database error is raised to the caller.
    static qint32 SituacaoCliente(DBFunc& db, qint32 codigo);

    // The property bag of the host's layout: defaults on a new control, the four persisted
    // values read back and written (a value equal to its default is not written; the lookup is
    // kept by its objectName and found again among the host's controls).
    void InitProperties();
    void ReadProperties(const QVariantMap& bag);
    void WriteProperties(QVariantMap& bag) const;

Q_SIGNALS:
    // A persisted property was set (the layout that holds it has something to save).
    void PropertyChanged(const QString& nome);

protected:
    void changeEvent(QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CtrlCliente_Change();

    QLabel* m_pSinal[4] = {};
    qint32 m_sinal = 0;
    int m_borderStyle = 0;
    QPointer<CtrlText> m_cliente;
    QMetaObject::Connection m_ligacao;
};
