#pragma once

// While an object of this class lives, the data-access objects of its thread write no failure to
// the error logs. For work that runs again elsewhere when it fails (the upgrade's extra
// connections: a failed part is sent again on the session's connection, which reports it), so
// each failure is logged once.
class ErrosNaoRegistrados {
public:
    ErrosNaoRegistrados();
    ~ErrosNaoRegistrados();
    ErrosNaoRegistrados(const ErrosNaoRegistrados&) = delete;
    ErrosNaoRegistrados& operator=(const ErrosNaoRegistrados&) = delete;

    static bool Ativo();

private:
    bool m_anterior;
};
