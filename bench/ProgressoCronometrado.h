#pragma once
#include "core/base/Progresso.h"

#include <QElapsedTimer>
#include <QVector>

// A progress display that notes when each text arrives. The schema upgrade writes the number of
// steps left after every step, so the gaps between texts are the steps' times: what the benchmark
// of the upgrade prints when asked where a run's time goes.
class ProgressoCronometrado : public Progresso {
public:
    struct Marca {
        qint64 ns; // since Inicia
        QString texto;
    };

    void Inicia();
    QString Texto() const override { return m_marcas.isEmpty() ? QString() : m_marcas.back().texto; }
    void DefineTexto(const QString& texto) override;
    const QVector<Marca>& Marcas() const { return m_marcas; }
    qint64 Decorrido() const { return m_relogio.nsecsElapsed(); }

private:
    QElapsedTimer m_relogio;
    QVector<Marca> m_marcas;
};
