#pragma once
#include "dbmaint/PassosComando.h"
#include "dbmaint/RemocaoObjetos.h"

#include <QStringList>
#include <QVector>
#include <span>
#include <utility>

// The two kinds of statement step that many ranges of the script hold as lists.

// A step registered from a list of type changes or fills (rows with `passo` and `tabela`) reads
// and writes only the tables its rows name.
template <typename Lista>
QStringList TabelasDoPasso(const Lista& lista, int passo)
{
    QStringList r;
    for (const auto& x : lista)
        if (x.passo == passo && !r.contains(QLatin1String(x.tabela), Qt::CaseInsensitive))
            r << QString::fromLatin1(x.tabela);
    return r;
}
inline PassoComando SoNasTabelas(PassoComando p, QStringList tabelas)
{
    p.Tabelas = std::move(tabelas);
    return p;
}

// A guarded drop of a server object. Steps named in the list run their drops in list order.
struct RemocaoPasso {
    int passo;
    TipoObjetoBanco tipo;
    const char* nome;
};
void RegistraRemocoes(TabelaPassosComando& t, std::span<const RemocaoPasso> lista);

// Seed rows inserted only where their natural key is missing: an interrupted upgrade repeats its
// steps. The key is the first colunasChave columns; each row holds SQL literals, one per column.
// One statement per call, on either database kind; rows of one call do not see each other.
void InsereSementes(DBFunc& db, const QString& tabela, const QStringList& colunas, const QVector<QStringList>& linhas,
                    int colunasChave);
// The translations of a bank's return occurrence codes into the system's (CadRetAuxBan): pairs
// (bank's code, system's code). The key is the bank's code in its layout (Rem240), so a code
// the installation has mapped otherwise keeps its row; before that column exists (rem240 < 0)
// the rows go without it. A bank code the list names twice gets both rows: the key is tested
// against what was there before the statement.
void SemeiaRetornoBanco(DBFunc& db, int banco, std::span<const std::pair<int, int>> codigos, int rem240);

namespace PassosComum {

// Statements of a step that need nothing from one another's results, in one round trip: one text
// that the server runs as one unit, each statement seeing the ones before it. A text the server
// refuses changes nothing, and the statements go again one by one, as the step wrote them, each
// failure shown (mostraErro) or logged and the rest still run.
void ExecutaJuntos(DBFunc& db, const QStringList& comandos, bool mostraErro);

// BancoDados.ConverteAddCopiaTemp: changes a column's type in place on db; empty when done, else
// the error's description. Steps call it here, so they need nothing of the start-up.
QString ConverteAddCopiaTemp(DBFunc& db, const QString& Tabela, const QString& Campo, int TipoADO, bool MostraErro,
                             bool NaoNulo, const QString& PK_Tabela, const QString& PK_Campo, const QString& Default);
// The code of the first company (the lowest), as an SQL literal; empty when there is none.
QString PrimeiraEmpresa(DBFunc& db);

} // namespace PassosComum

// A column type change through ConverteAddCopiaTemp (errors shown, nullable, no type source, no
// default; the returned text is not used). Steps named in the list change their columns in order.
struct TrocaTipoPasso {
    int passo;
    const char* tabela;
    const char* coluna;
    int tipoADO;
};
void RegistraTrocasTipo(TabelaPassosComando& t, std::span<const TrocaTipoPasso> lista);
