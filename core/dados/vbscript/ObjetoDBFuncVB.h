#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QPointer>

class DBFunc;
class InterpretadorVB;

// The data-access object as scripts reach it ("DadosADO"): reads (CarregaRecordset,
// CarregaObjeto, DBSeek, RecordCount, ...), commands, the staged writes (Add, Insert, Update,
// Delete), transactions, dates and the literal helpers, with the members' own names and
// argument order. Recordsets come back as script recordsets.
class ObjetoDBFuncVB : public ObjetoVB {
public:
    explicit ObjetoDBFuncVB(DBFunc* db);
    // Makes the interpreter wrap every DBFunc it meets with this bridge.
    static void Instala(InterpretadorVB& vb);

    QString NomeTipo() const override { return QStringLiteral("DBFunc"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    bool TemMembro(const QString& nome) const override;
    const void* Identidade() const override;

private:
    DBFunc& Db() const;
    QPointer<DBFunc> m_db;
};
