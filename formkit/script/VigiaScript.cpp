#include "formkit/script/VigiaScript.h"

#include <chrono>

VigiaScript::VigiaScript(int milissegundos, std::function<void()> interrompe)
{
    if (milissegundos <= 0)
        return;
    m_thread = std::thread([this, milissegundos, interrompe = std::move(interrompe)] {
        std::unique_lock<std::mutex> trava(m_mutex);
        if (m_cv.wait_for(trava, std::chrono::milliseconds(milissegundos), [this] { return m_fim; }))
            return;
        m_expirou = true;
        // Again until the run ends: an engine that clears its flag as a run starts must not miss
        // an interruption that came first.
        do
            interrompe();
        while (!m_cv.wait_for(trava, std::chrono::milliseconds(50), [this] { return m_fim; }));
    });
}

VigiaScript::~VigiaScript()
{
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_fim = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool VigiaScript::Expirou() const
{
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_expirou;
}
