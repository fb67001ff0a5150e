#pragma once
#include <QIcon>

// The pictures of a node of a service order's position tree, index 1 to 8 as the trees keep it:
// a top or a child position, with an outside treatment, with the customer's material. The order
// editor and the positions editor draw the same ones.
QIcon IconePosicao(int indice);
