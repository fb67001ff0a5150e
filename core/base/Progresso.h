#pragma once
#include <QString>

// The one progress display of the start-up (the login window's status label). The schema
// upgrade, the keys script and the index routine write to it without knowing the window.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual QString Texto() const = 0;
    virtual void DefineTexto(const QString& texto) = 0;
    // Lets the window system breathe between steps.
    virtual void Processa() {}
};

// Keeps the text only; used when no window shows it.
class ProgressoMemoria : public Progresso {
public:
    QString Texto() const override { return m_texto; }
    void DefineTexto(const QString& texto) override { m_texto = texto; }

private:
    QString m_texto;
};
