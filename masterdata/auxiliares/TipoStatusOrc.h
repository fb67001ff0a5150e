#pragma once
#include <QList>
#include <QString>

// The types of the quote and project statuses (CadStatusOrc.Tipo): the status rows are the
// users' own, and what a quote may do hangs on the type of its status alone. Here are the six
// types, their texts (the register's list and the quote messages') and the moves between them;
// the status register, the quotes and the projects take them from here.
class TipoStatusOrc {
public:
    enum Valor : int {
        Desenvolvimento = 1,
        Aprovado = 4,
        Reprovado = 5,
        Enviado = 6,
        EmEspera = 7,
        Cancelado = 8,
    };

    // The six types in code order (the register's list and the quotes' status cache).
    static QList<int> Todos() { return {Desenvolvimento, Aprovado, Reprovado, Enviado, EmEspera, Cancelado}; }
    static bool Valido(int tipo) { return Todos().contains(tipo); }
    // The register's list text ("Em Espera"); empty for another type.
    static QString Texto(int tipo);
    // The name the quote messages give it ("Em espera"); empty for another type.
    static QString NomeMensagem(int tipo);
    // The order in which a missing type is named when statuses are missing.
    static QList<int> OrdemConferencia() { return {Aprovado, Cancelado, Desenvolvimento, EmEspera, Enviado, Reprovado}; }

    // ---- The quote's moves

    // A new quote (a revision, a duplicate) starts in development and only there.
    static bool PermitidoNoNovo(int tipo) { return tipo == Desenvolvimento; }
    // Why a quote whose saved status has this type can no longer be changed; empty while it can
    // (a sent quote takes a revision, an approved one is final).
    static QString RecusaAlteracao(int tipoSalvo);
    // Only an approved quote refuses a revision, and a new "sent" mark.
    static bool Final(int tipo) { return tipo == Aprovado; }
    // While the quote is neither approved nor rejected, its days since issue are shown.
    static bool ContaDiasEmAberto(int tipo) { return tipo != Aprovado && tipo != Reprovado; }

    // What saving a change of the status's type runs on the quote and its open line quantities.
    enum class Transicao { Nenhuma, Aprova, MarcaEnviado, Reprova, Cancela };
    static Transicao TransicaoDaMudanca(int antes, int depois);
};
