#pragma once
#include <QDialog>

class ContextoSistema;
class GabaritoView;

// The notes of one execution through the built-in execution-notes template, read-only.
class FrmObsApon : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 AutoExe READ AutoExe WRITE setAutoExe)
public:
    explicit FrmObsApon(ContextoSistema& ctx, QWidget* parent = nullptr);
    qint32 AutoExe() const { return m_autoExe; }
    // Setting the execution loads its notes.
    void setAutoExe(qint32 v);
    GabaritoView* Gabarito() const { return GabaritoView1; }

private:
    ContextoSistema& m_ctx;
    qint32 m_autoExe = 0;
    GabaritoView* GabaritoView1 = nullptr;
};
