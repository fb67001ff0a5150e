#pragma once
#include "core/dados/GuardaTempoComando.h"

#include <optional>

class DBFunc;

// The session of a long run (the schema upgrade, the keys script): statements get 10 minutes and
// commits do not wait for the disk (a run cut short repeats its steps from the stored counter).
// Both go back to what they were when the scope ends, however it ends. Nothing for a missing
// database.
class SessaoLonga {
public:
    explicit SessaoLonga(DBFunc* db);
    ~SessaoLonga();
    SessaoLonga(const SessaoLonga&) = delete;
    SessaoLonga& operator=(const SessaoLonga&) = delete;

private:
    DBFunc* m_db;
    std::optional<GuardaTempoComando> m_tempo;
};
