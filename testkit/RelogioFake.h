#pragma once
#include "core/Relogio.h"

#include <QVector>

namespace testkit {

// A clock that stands still until told; waits are recorded and move it on at once.
class RelogioFake : public Relogio {
public:
    explicit RelogioFake(QDateTime agora = QDateTime(QDate(2024, 3, 5), QTime(10, 0)))
        : m_agora(std::move(agora)) {}
    QDateTime Agora() const override { return m_agora; }
    void Espera(int milissegundos) override
    {
        esperas.append(milissegundos);
        m_agora = m_agora.addMSecs(milissegundos);
    }
    void Avanca(qint64 milissegundos) { m_agora = m_agora.addMSecs(milissegundos); }
    void Define(const QDateTime& agora) { m_agora = agora; }

    QVector<int> esperas;

private:
    QDateTime m_agora;
};

} // namespace testkit
