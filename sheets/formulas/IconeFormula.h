#pragma once
#include <QString>

class DBFunc;

// The picture of a formula (tb_formula.Imagem), as the formula register stores it from a file
// the user picked. Only a file that reads as a picture and is at most 10 MB is stored; otherwise
// the user is told why and nothing is written. True when the picture was stored.
bool SalvaIconeFormula(DBFunc& db, qint32 Codigo, const QString& Arquivo);
// The same checks for the picture of a customer's drawing and revision (CadIcone), its row added
// when there is none.
bool SalvaIconeArquivoDesenho(DBFunc& db, const QString& Arquivo, qint32 Cliente, const QString& Desenho,
                              const QString& Revisao);

constexpr qint64 kTamanhoMaximoIconeFormula = 10LL * 1024 * 1024;
