#pragma once
#include <QString>
#include <QtGlobal>

// What an order from a quote asks of the projects: each quote line (and each outside-service
// component of a project line) registered as a finished product. The projects library registers
// it; without it "Gerar Pedido" stops before anything is written and says so.
class ProdutoAcabadoOrcamento {
public:
    virtual ~ProdutoAcabadoOrcamento() = default;
    static QString Funcao() { return QStringLiteral("O cadastro de produtos acabados"); }
    // The product of the customer and drawing written (CodPro empty: a new one); true when written.
    virtual bool GravaProdutoAcabado(qint32 Cliente, const QString& Desenho, const QString& Revisao,
                                     const QString& Descricao, double Valor, qint32 IdProOrc, const QString& CodPro,
                                     bool MaterialCliente, qint32 Pai, qint32 AutoOrcTezItem,
                                     const QString& ClaFis) = 0;
};
