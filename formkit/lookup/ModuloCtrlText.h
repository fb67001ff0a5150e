#pragma once

class CtrlText;

// The two ready-made lookups that many screens share, both on the main data-access object.
namespace ModuloCtrlText {
// Companies; when empresa is not 0 the lookup is disabled (and shows that company when preset).
void AbreCtrlEmpresa(CtrlText& ctrl, int empresa, bool preset);
// Customers and prospects that are not hidden; export and print follow the right to alter customers.
void AbreCtrlCliente(CtrlText& ctrl);
} // namespace ModuloCtrlText
