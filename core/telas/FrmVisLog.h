#pragma once
#include "core/base/JanelaLog.h"

#include <QWidget>

class ContextoSistema;

class QTextEdit;
class QPushButton;

// The system-log window: the current user's information log, with new entries appended live
// while it is open. Other screens may show a text of their own in it under their own caption.
class FrmVisLog : public QWidget, public JanelaLog {
    Q_OBJECT
public:
    explicit FrmVisLog(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmVisLog() override;

    void AddTexto(const QString& texto) override;
    QString Texto() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTextEdit* RichTextBox1 = nullptr;
    QPushButton* CmdSai = nullptr;
    ContextoSistema* m_ctx;
};
