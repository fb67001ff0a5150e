#pragma once

#include <QString>

class CtrlText;

// The two ready-made lookups that many screens share, both on the main data-access object.
namespace ModuloCtrlText {
// Companies; when empresa is not 0 the lookup is disabled (and shows that company when preset).
void AbreCtrlEmpresa(CtrlText& ctrl, int empresa, bool preset);
// A report screen's company filter on tabela.campo. When the menu object limits the user's group to
// its company the lookup shows that company and is locked; returns that company, or 0 for any.
int AbreFiltroEmpresa(CtrlText& ctrl, const QString& objetoMenu, const QString& tabela, const QString& campo);
// Customers and prospects that are not hidden; export and print follow the right to alter customers.
void AbreCtrlCliente(CtrlText& ctrl);
} // namespace ModuloCtrlText
