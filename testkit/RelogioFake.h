#pragma once
#include "core/base/Relogio.h"

#include <QVector>

namespace testkit {

// A clock that stands still until told; waits are recorded and move it on at once.
class RelogioFake : public Relogio {
public:
    explicit RelogioFake(QDateTime agora = QDateTime(QDate(2024, 3, 5), QTime(10, 0))) : m_agora(std::move(agora)) {}
    QDateTime Agora() const override { return m_agora; }
    void Espera(int milissegundos) override
    {
        esperas.append(milissegundos);
        m_agora = m_agora.addMSecs(milissegundos);
        if (esperaRealMs > 0)
            Relogio::Espera(esperaRealMs);
    }
    void Avanca(qint64 milissegundos) { m_agora = m_agora.addMSecs(milissegundos); }
    void Define(const QDateTime& agora) { m_agora = agora; }

    QVector<int> esperas;
    // A real pause behind each wait, for tests where another connection must move meanwhile.
    int esperaRealMs = 0;

private:
    QDateTime m_agora;
};

} // namespace testkit
