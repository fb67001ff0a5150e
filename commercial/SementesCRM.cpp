#include "commercial/SementesCRM.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

namespace SementesCRM {

void InsereCodigoDescricao(DBFunc& db, qint32 codigo, const QString& descricao, const QString& tabela)
{
    const QVariant achado = db.DBSeek(tabela, QStringLiteral("codigo"),
                                      QStringLiteral("codigo =") + db.LiteralInteiro(codigo), true, true);
    if (RuntimeVB::TextoDe(achado).toLongLong() != 0)
        return;
    db.RemoveAll();
    db.Add(QStringLiteral("Codigo"), codigo);
    db.Add(QStringLiteral("Descricao"), descricao);
    db.Insert(tabela);
}

void InsereCadastrosCRM(DBFunc& db)
{
    struct Linha {
        qint32 codigo;
        const char* descricao;
    };
    const auto insere = [&db](const QString& tabela, std::initializer_list<Linha> linhas) {
        for (const Linha& l : linhas)
            InsereCodigoDescricao(db, l.codigo, QString::fromUtf8(l.descricao), tabela);
    };
    insere(QStringLiteral("CadUMT"), {{1, "Minuto(s)"}, {2, "Hora(s)"}, {3, "Dia(s)"}, {4, "Semana(s)"}});
    insere(QStringLiteral("CadStatusAtividade"), {{1, "Aberta"}, {2, "Concluida"}, {3, "Cancelada"}});
    insere(QStringLiteral("CadTipoAtividade"),
           {{1, "Tarefa"}, {2, "Compromisso"}, {3, "Telefonema"}, {4, "E-Mail"}, {5, "Visita"}});

    struct Status {
        qint32 codigo;
        const char* descricao;
        qint32 tipo;
        qint32 ordem;
    };
    for (const Status& s : {Status{1, "Em Andamento", 1, 2}, Status{2, "Suspensa", 1, 1}, Status{3, "Ganha", 2, 3},
                            Status{4, "Cancelada", 3, 4}, Status{5, "Concorrente", 3, 5}}) {
        const QVariant achado = db.DBSeek(QStringLiteral("CadStatusOpor"), QStringLiteral("codigo"),
                                          QStringLiteral("codigo =") + db.LiteralInteiro(s.codigo), true, true);
        if (RuntimeVB::TextoDe(achado).toLongLong() != 0)
            continue;
        db.RemoveAll();
        db.Add(QStringLiteral("Codigo"), s.codigo);
        db.Add(QStringLiteral("Descricao"), QString::fromUtf8(s.descricao));
        db.Add(QStringLiteral("Tipo"), s.tipo);
        db.Add(QStringLiteral("OrdemPipeline"), s.ordem);
        db.Insert(QStringLiteral("CadStatusOpor"));
    }

    insere(QStringLiteral("CadClasOpor"), {{1, "Muito Interressado"}, {2, "Interressado"}, {3, "Sem Interresse"}});
    insere(QStringLiteral("CadTipoRef"),
           {{1, "Cliente"},
            {2, "Tarefa"},
            {3, "EMail"},
            {4, "Telefonema"},
            {5, "Compromisso"},
            {6, "Visita"},
            {7, "Oportunidade"},
            {8, "Orcamento"},
            {11, "Projeto"}});
}

void InsereTiposRegraUsuario(DBFunc& db)
{
    struct Tipo {
        qint32 id;
        const char* des;
        const char* exemplo;
    };
    for (const Tipo& t :
         {Tipo{1, "QuarlenII - Liberação Pedido de Compra - Limitar Valor Pedido", "[VAL_PEDIDO]<=2000"},
          Tipo{2, "QuarlenII - Liberação Pedido de Compra - Limitar Valor Mês", "[VAL_MES]<=5000"},
          Tipo{3, "QuarlenII - Liberação Necessidade de Compra - Limitar Valor Necessidade", "[VAL_NEC]<=2000"}}) {
        if (db.RecordCount(QStringLiteral("CadUsuRegras_Tipo"), QStringLiteral("id=") + db.LiteralInteiro(t.id)) != 0)
            continue;
        db.RemoveAll();
        db.Add(QStringLiteral("Id"), t.id);
        db.Add(QStringLiteral("Des"), QString::fromUtf8(t.des));
        db.Add(QStringLiteral("Exemplo"), QString::fromUtf8(t.exemplo));
        db.Insert(QStringLiteral("CadUsuRegras_Tipo"));
    }
}

} // namespace SementesCRM
