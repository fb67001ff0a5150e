#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window that long operations fill: the caller sets the bar's range and value and
// the two labels while it works, and closes the window at the end.
class FrmBar : public QWidget {
    Q_OBJECT
public:
    // Placed along the bottom of the main window when one is given.
    explicit FrmBar(QWidget* principal = nullptr);

    QProgressBar* Bar = nullptr;
    QLabel* L1 = nullptr;
    QLabel* L2 = nullptr;
};
