#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class DBFunc;

// The menu and permission catalogue (CadMenus): every menu entry and special permission of the
// three applications that share the database, on which access groups hold rights. The list is
// data (dbmaint/dados/menus.tsv); the table is written again whenever the version stored in
// CadPar.UltimoNivel is older than the list's.
class CatalogoMenus {
public:
    static constexpr int kVersao = 202;

    struct Menu {
        int IdMenu = 0;
        int Pai = 0;
        QString Descricao;
        QString Objeto;
        int Sit = 0;
        int Tipo = 0;       // 1 menu entry, 2 special permission
        int Aplicativo = 0; // 0 the business product, 1 this system, 2 the workshop application
        QString PaiEsp;
    };

    // The whole list, read once from the compiled-in data file.
    static const QVector<Menu>& Lista();
    // Reads the data file's text; the format errors found go to erros (line: message).
    static QVector<Menu> LeArquivo(const QString& texto, QStringList* erros);

    // Empties CadMenus and writes the list again when the stored version is below kVersao (a
    // missing table, row or value counts as 0), then stores kVersao. Rights (CadNivel) and
    // groups are keyed by object, so they are left as they are. A failing statement is reported
    // by the data-access object and the rebuild goes on.
    static void AtualizaMenus(DBFunc& db);
    static void InsereMenu(DBFunc& db, int IdMenu, int Pai, const QString& Descricao, const QString& Objeto, int Sit,
                           int Tipo, int Aplicativo, const QString& PaiEsp);
    // The rows of the list, as InsereMenu writes each, in a few statements.
    static void InsereMenus(DBFunc& db, const QVector<Menu>& lista);
    // The version stored in CadPar.UltimoNivel.
    static int VersaoGravada(DBFunc& db);
};
