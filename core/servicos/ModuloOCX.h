#pragma once
#include <QString>

class ContextoSistema;

// The chart library of the planned-against-executed chart and the production analysis. On this
// platform it comes with the Qt packages and needs no registration: the check only looks that the
// library can be loaded and tells the user what to install when it cannot.
constexpr const char* kBibliotecaGraficos = "Qt6Charts";

// True when the chart library is present; otherwise says so.
bool VerificaOCXGrafico(ContextoSistema& ctx);
// True when the shared library of that name (major version 6) can be loaded on this workstation.
bool VerificaBiblioteca(const ContextoSistema& ctx, const QString& Biblioteca);
