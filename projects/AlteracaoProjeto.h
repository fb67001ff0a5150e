#pragma once
#include <QString>

class ContextoSistema;

// The guards and small writes every change of a project goes through.
namespace ModuloProjeto {

// False, after "Você não tem permissão para alterar um projeto aprovado.", when the user's group
// holds the restriction BloqAltProjAprov and Situacao (the status the window's status box holds)
// is of the approved type; with IdProjetoGravado, the status stored for that project is checked
// the same way too (a header save, whatever status the box now holds). True otherwise.
bool PodeAlterarProjeto(ContextoSistema& ctx, qint32 Situacao, qint32 IdProjetoGravado = 0);

// Stamps the project's last change (DtUltAlt) with the server's time; nothing for project 0.
void MarcaAlteracao(ContextoSistema& ctx, qint32 IdProjeto);

// A quantity as a clerk types it ("3", "2,7", "1.000"): quantities are whole numbers, a fraction is
// cut. Invalida for anything that is not a number or does not fit the column (Mensagem says why),
// Ignorada for a whole part of 0 or less, else Valida with Quant.
struct QuantidadeDigitada {
    enum Estado { Invalida, Ignorada, Valida } estado = Invalida;
    qint32 Quant = 0;
    QString Mensagem;
};
QuantidadeDigitada LeQuantidade(ContextoSistema& ctx, const QString& Texto);

// Stores the item's Quant and, in one transaction (or in the caller's, when one is open), stamps
// its project and brings the project's final quantities up to date. False when the item does not
// exist; an error reaches the caller with nothing written.
bool GravaQuantidade(ContextoSistema& ctx, qint32 IdProOrc, qint32 Quant);

} // namespace ModuloProjeto
