#pragma once

class ContextoSistema;

// Wires the technical-sheet subsystem into the program: the texts of its server objects (sheet
// cost and time, the operation-line view, the next drawing revision, the product-reference
// trigger and the project-item objects), the seed of the built-in formulas, and the built-in
// templates, user scripts, import-model fields and statuses. Safe to call
// more than once.
void RegistraSheets(ContextoSistema& ctx);
