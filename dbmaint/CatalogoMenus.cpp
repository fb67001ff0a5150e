#include "dbmaint/CatalogoMenus.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/DadosTsv.h"

QVector<CatalogoMenus::Menu> CatalogoMenus::LeArquivo(const QString& texto, QStringList* erros)
{
    QVector<Menu> r;
    for (const QStringList& c : DadosTsv::Linhas(texto, 8, erros)) {
        bool ok[5] = {};
        Menu m;
        m.IdMenu = c[0].toInt(&ok[0]);
        m.Pai = c[1].toInt(&ok[1]);
        m.Descricao = c[2];
        m.Objeto = c[3];
        m.Sit = c[4].toInt(&ok[2]);
        m.Tipo = c[5].toInt(&ok[3]);
        m.Aplicativo = c[6].toInt(&ok[4]);
        m.PaiEsp = c[7];
        if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]) || m.Objeto.isEmpty()) {
            if (erros)
                *erros << QStringLiteral("%1: entrada inválida").arg(c[0]);
            continue;
        }
        r.append(m);
    }
    return r;
}

const QVector<CatalogoMenus::Menu>& CatalogoMenus::Lista()
{
    static const QVector<Menu> lista = LeArquivo(DadosTsv::Texto(QStringLiteral("menus.tsv")), nullptr);
    return lista;
}

int CatalogoMenus::VersaoGravada(DBFunc& db)
{
    if (!db.TabelaExiste(QStringLiteral("CadPar")))
        return 0;
    // the column is text; Null and a missing row read as 0
    const QVariant v = db.DBSeek(QStringLiteral("CadPar"), QStringLiteral("UltimoNivel"), QString());
    return static_cast<int>(RuntimeVB::Val(RuntimeVB::TextoDe(v)));
}

void CatalogoMenus::InsereMenu(DBFunc& db, int IdMenu, int Pai, const QString& Descricao, const QString& Objeto,
                               int Sit, int Tipo, int Aplicativo, const QString& PaiEsp)
{
    db.RemoveAll();
    db.Add(QStringLiteral("Tipo"), Tipo);
    db.Add(QStringLiteral("Sit"), Sit);
    db.Add(QStringLiteral("ID_Menu"), IdMenu);
    db.Add(QStringLiteral("Pai"), Pai);
    db.Add(QStringLiteral("Descricao"), Descricao);
    db.Add(QStringLiteral("Objeto"), Objeto);
    db.Add(QStringLiteral("Aplicativo"), Aplicativo);
    db.Add(QStringLiteral("PaiEsp"), PaiEsp);
    db.Insert(QStringLiteral("CadMenus"));
}

void CatalogoMenus::InsereMenus(DBFunc& db, const QVector<Menu>& lista)
{
    // Rows of a hundred per statement (eight values each stays within what either database kind
    // binds in one statement), in the list's order. A statement the database refuses writes none of
    // its rows: they go again one by one, so each failing row is reported as InsereMenu reports it.
    constexpr int kPorVez = 100;
    auto texto = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    for (int inicio = 0; inicio < lista.size(); inicio += kPorVez) {
        const int fim = qMin<int>(lista.size(), inicio + kPorVez);
        QStringList linhas;
        QVariantList valores;
        for (int i = inicio; i < fim; ++i) {
            const Menu& m = lista.at(i);
            linhas << QStringLiteral("(?,?,?,?,?,?,?,?)");
            valores << m.Tipo << m.Sit << m.IdMenu << m.Pai << texto(m.Descricao) << texto(m.Objeto) << m.Aplicativo
                    << texto(m.PaiEsp);
        }
        if (db.ExecutaInstrucao(
                QStringLiteral("INSERT INTO CadMenus (Tipo,Sit,ID_Menu,Pai,Descricao,Objeto,Aplicativo,PaiEsp) VALUES ")
                    + linhas.join(QLatin1Char(',')),
                valores, false))
            continue;
        for (int i = inicio; i < fim; ++i) {
            const Menu& m = lista.at(i);
            InsereMenu(db, m.IdMenu, m.Pai, m.Descricao, m.Objeto, m.Sit, m.Tipo, m.Aplicativo, m.PaiEsp);
        }
    }
}

void CatalogoMenus::AtualizaMenus(DBFunc& db)
{
    if (kVersao <= VersaoGravada(db))
        return;
    db.ExecutaComando(QStringLiteral("delete from cadmenus"), true);
    InsereMenus(db, Lista());

    db.RemoveAll();
    db.Add(QStringLiteral("UltimoNivel"), kVersao);
    if (db.RecordCount(QStringLiteral("CadPar"), QStringLiteral("1=1")) != 0)
        db.Update(QStringLiteral("CadPar"), QStringLiteral("1=1"));
    else
        db.Insert(QStringLiteral("CadPar"));
    EsqueceParametros();
}
