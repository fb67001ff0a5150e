#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

class ContextoSistema;
class DBFunc;
class Progresso;

// The mass value update of the products of a group branch, without widgets: the listing with
// its filters, the texts of the count and of the question, and the update itself, which writes
// every ticked product and its change-log entry in one transaction (all or nothing).
class AtualizacaoValoresGrupo {
public:
    // The updatable columns, in the combo's order: caption and CadPro column.
    struct Coluna {
        const char* legenda;
        const char* campo;
    };
    static const QVector<Coluna>& Colunas();

    struct Filtro {
        qint32 Grupo = 0;   // the tree node's ID_Gru; 0 (the root) lists nothing
        QString Descricao;  // text list of the description ("a;b": either)
        QString Espessura;  // number list of the thickness (Altura; "1-3": between)
        QVector<int> Tipos; // ticked product types
        int Campo = 1;      // index into Colunas()
    };
    struct Produto {
        QString Codigo;
        QString Descricao;
        QVariant Valor; // the value listed (0 for Null)
        bool Marcado = true;
    };

    // The listing's query for the filter (the group key is its one bound value).
    static QString ConsultaLista(const DBFunc& db, const Filtro& filtro);
    // Every product of the group and the groups below it, ticked; a failure is raised.
    static QVector<Produto> Lista(DBFunc& db, const Filtro& filtro);

    // "Nenhum item será afetado.", "Um item será afetado." or "<n> itens serão afetados.".
    static QString TextoItens(int marcados);
    // The confirmation for a list of itens products of which marcados are ticked.
    static QString Pergunta(int itens, int marcados);

    enum class Resultado { NadaAFazer, Recusado, Cancelado, Atualizado, Falhou };
    // The update of "Atualizar": an empty value does nothing; an index outside the columns
    // shows "Indíce inválido!"; the index is stored for the user; a non-empty list asks first.
    // On yes every ticked product gets the value and the server date in DTULTALT, and a
    // change-log header of the raw-material register with a line for the column when the
    // listed value differs. A failure rolls everything back and goes to the error report.
    static Resultado Atualiza(ContextoSistema& ctx, DBFunc& db, int Campo, const QString& Valor,
                              const QVector<Produto>& produtos, Progresso* progresso = nullptr);

    // The per-user stored column index (default 1).
    static int CampoGravado(ContextoSistema& ctx);
};
