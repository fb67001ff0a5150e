#include "formkit/script/ControleDadosVB.h"

#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"

ValorVB ControleDadosVB::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    if (nome.compare(QLatin1String("recordset"), Qt::CaseInsensitive) != 0)
        throw ErroVB(ErroVB::MembroInexistente);
    const RecordsetPtr rs = m_fonte ? m_fonte() : RecordsetPtr();
    if (!rs)
        return ValorVB::Nada();
    auto objeto = std::make_shared<ObjetoRecordsetVB>(rs);
    if (args.empty())
        return ValorVB::Objeto(objeto);
    // DtMP.Recordset("auto"): the value of that field of the current row
    return vb.Simples(objeto->Chama(vb, QString(), args));
}
