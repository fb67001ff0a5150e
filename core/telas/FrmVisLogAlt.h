#pragma once
#include <QWidget>

class ContextoSistema;
class QTableView;
class ModeloRecordset;

// The change-log window: the log of one screen and one record, or the deletions of one screen,
// newest first.
class FrmVisLogAlt : public QWidget {
    Q_OBJECT
public:
    explicit FrmVisLogAlt(ContextoSistema& ctx, QWidget* parent = nullptr);

    void Filtra(const QString& Tela, const QString& Ref, bool Exclusao);
    // The query that Filtra runs.
    QString ConsultaLog(const QString& Tela, const QString& Ref, bool Exclusao) const;

    QTableView* Grade() const { return TDBGrid1; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    ContextoSistema& m_ctx;
    QTableView* TDBGrid1 = nullptr;
    ModeloRecordset* m_modelo = nullptr;
};
