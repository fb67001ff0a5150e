#pragma once

class ContextoSistema;

// The projects subsystem's start-up registration. Its window is not built yet, so it registers no
// form and the projects menu stays disabled. Safe to call more than once.
void RegistraProjects(ContextoSistema& ctx);
