#pragma once
#include <QVector>
#include <memory>

class DBFunc;
class DBFuncCol;

// A staging collection of its own for a write nested in another (the change-log header written
// in the middle of a save): the nested write stages, inserts and empties only its own fields,
// and the caller's staged fields are back as they were when the scope ends.
class GuardaCampos {
public:
    explicit GuardaCampos(DBFunc& db);
    ~GuardaCampos();
    GuardaCampos(const GuardaCampos&) = delete;
    GuardaCampos& operator=(const GuardaCampos&) = delete;

private:
    DBFunc& m_db;
    QVector<std::shared_ptr<DBFuncCol>> m_doChamador;
};
