#pragma once
#include <QVariant>

class ContextoSistema;

// The customer's credit check before an order or an order line is written.
namespace LimiteCredito {

// A cash payment term: one instalment of 100 % at sight (CadPra data1 = 100, quantpar = 0).
bool PrazoAVista(ContextoSistema& ctx, const QVariant& Prazo);

// With CadPar.Limite on, refuses (after the message titled "Limite de crédito") when the
// customer's positive credit limit is below the open amount plus Valor and the term is not cash.
bool ValidaLimiteCredito(ContextoSistema& ctx, const QVariant& Cliente, double Valor, const QVariant& Prazo);

} // namespace LimiteCredito
