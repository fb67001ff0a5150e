#include "dbmaint/CadastrosGestao.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Progresso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GestaoAusente.h"
#include "core/dados/GuardaTransacao.h"
#include "dbmaint/DadosTsv.h"

namespace {

struct Unidade {
    const char* unidade;
    const char* descricao;
    bool inteiro;
};

// clang-format off
constexpr Unidade kUnidades[] = {
    {"UN", "Unidade",        true},
    {"PC", "Peça",           true},
    {"KG", "Quilograma",     false},
    {"G",  "Grama",          false},
    {"M",  "Metro",          false},
    {"MM", "Milímetro",      false},
    {"M2", "Metro quadrado", false},
    {"M3", "Metro cúbico",   false},
    {"L",  "Litro",          false},
    {"CJ", "Conjunto",       true},
    {"CX", "Caixa",          true},
    {"H",  "Hora",           false},
};
// clang-format on

// Rows of one INSERT: 8 values a row stays far below either engine's limit of bound values.
constexpr int kLinhasPorInsercao = 100;

} // namespace

int CadastrosGestao::SemeiaUnidades(DBFunc& db)
{
    int n = 0;
    for (const Unidade& u : kUnidades) {
        const QString unidade = QString::fromLatin1(u.unidade);
        if (!db.ConsultaValor(QStringLiteral("SELECT 1 FROM CadUnidade WHERE Unidade = ?"), {unidade}, false)
                 .ValorOuLanca()
                 .isNull())
            continue;
        db.ExecutaInstrucao(
              QStringLiteral("INSERT INTO CadUnidade (Unidade, Descricao, Inteiro, Fator, CorteMat) VALUES (?, ?, ?, 1, 0)"),
              {unidade, QString::fromUtf8(u.descricao), u.inteiro ? 1 : 0}, false)
            .ValorOuLanca();
        ++n;
    }
    return n;
}

int CadastrosGestao::CarregaMunicipios(ContextoSistema& ctx, DBFunc& db)
{
    if (db.RecordCount(QStringLiteral("CadMunNfe"), QStringLiteral("1=1")) != 0)
        return 0;
    QStringList erros;
    const QVector<QStringList> linhas =
        DadosTsv::Linhas(DadosTsv::Texto(QStringLiteral("municipios.tsv")), 5, &erros);
    if (linhas.isEmpty())
        return 0;
    GuardaTransacao transacao(db);
    int feitas = 0;
    while (feitas < linhas.size()) {
        const int fim = std::min<int>(feitas + kLinhasPorInsercao, linhas.size());
        QStringList marcas;
        QVariantList valores;
        for (int i = feitas; i < fim; ++i) {
            const QStringList& l = linhas.at(i);
            // CodCidade, nomecidade, SiglaUF, NomeUF, CodUF
            marcas << QStringLiteral("(?, ?, ?, ?, ?, '1058', 'Brasil')");
            valores << l.at(1) << l.at(3) << l.at(0) << l.at(4) << l.at(2);
        }
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadMunNfe (nomecidade, NomeUF, CodCidade, coduf, SiglaUF,"
                                           " CodPais, DesPais) VALUES ")
                                + marcas.join(QStringLiteral(", ")),
                            valores, false)
            .ValorOuLanca();
        feitas = fim;
        if (ctx.progresso) {
            ctx.progresso->DefineTexto(QString::number(linhas.size() - feitas));
            ctx.progresso->Processa();
        }
    }
    if (ctx.progresso)
        ctx.progresso->DefineTexto(QString());
    transacao.Confirma();
    return feitas;
}

void CadastrosGestao::Semeia(ContextoSistema& ctx, DBFunc& db)
{
    GestaoAusente::Marca(db);
    SemeiaUnidades(db);
    CarregaMunicipios(ctx, db);
}
