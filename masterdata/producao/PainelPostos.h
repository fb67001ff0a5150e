#pragma once
#include <QGroupBox>
#include <QString>

class CtrlText;
class DBFunc;
class QListWidget;
class QPushButton;

// The workstations where a scrap reason or a scrap defect applies: a lookup of active
// workstations (one, or several codes with "Vários"), the button that links them and the list of
// the links, whose selected items the Delete key removes. Links are written at once, outside the
// record's save, under the reason's saved code.
class PainelPostos : public QGroupBox {
    Q_OBJECT
public:
    // tabela: the link table (CadRefMotPos); coluna: its column holding the reason's code
    // (Motivo); palavra: what the add-all question calls the record ("motivo").
    PainelPostos(const QString& tabela, const QString& coluna, const QString& palavra, QWidget* parent = nullptr);

    void Abre(DBFunc* db);
    // Shows the links of the record whose key box holds codigo (0 when it is not a number).
    void Carrega(const QString& codigo);
    QString Codigo() const { return m_codigo; }
    // No record shown: an empty list.
    void Limpa();
    // Links change only while the record is browsed and has its saved code.
    void DefineEdicao(bool editando);

    CtrlText* CtrlPosto = nullptr;
    QPushButton* CmdAdicionarPosto = nullptr;
    QListWidget* List1 = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    qint64 CodigoNumerico() const;
    void Adicionar();
    void RemoveSelecionados();
    void Recarrega() { Carrega(m_codigo); }

    QString m_tabela, m_coluna, m_palavra;
    QString m_codigo;
    DBFunc* m_db = nullptr;
    bool m_editando = false;
};
