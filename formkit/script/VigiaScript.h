#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The time limit of one script run: a thread that, unless the run ends first, calls the
// engine's interruption after the given milliseconds (and every 50 ms after that until the run
// has ended). A limit of 0 or less watches nothing.
class VigiaScript {
public:
    VigiaScript(int milissegundos, std::function<void()> interrompe);
    ~VigiaScript();
    VigiaScript(const VigiaScript&) = delete;
    VigiaScript& operator=(const VigiaScript&) = delete;

    // Whether the limit was reached (valid once the run is over).
    bool Expirou() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_fim = false;
    bool m_expirou = false;
    std::thread m_thread;
};
