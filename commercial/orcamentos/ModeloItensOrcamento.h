#pragma once
#include "formkit/cadastro/Linhas.h"

class ModeloBlocoLinhas;

// The lines of one quote as the items grid shows them, as the lines block's table: the grid
// query's columns, which of them may be typed into (some only on lines typed by hand), their
// formats, the colours of a line and the footer totals. A typed cell goes through the editor's
// hooks (FrmCadOrcTezItens.cpp), which check it and say what follows from it.
namespace ModeloItensOrcamento {

const cadastro::Linhas& Definicao();
// The column's index by name (without regard to case), -1 when missing.
int IndiceColuna(const QString& nome);
bool LinhaManual(const ModeloBlocoLinhas& m, int linha);

} // namespace ModeloItensOrcamento
