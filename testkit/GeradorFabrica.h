#pragma once
#include <QDate>
#include <QString>
#include <map>
#include <utility>
#include <vector>

class DBFunc;

// Years of a make-to-order metal shop of about fifty people, written straight into the tables the
// screens read: customers, a product-group tree with finished products and raw materials,
// workstations with their shifts and calendar, technical sheets, quotes, internal orders, service
// orders with their positions, sequences, material lines, executions and stops, the stock moves
// those orders and the purchases leave with their running balances, and the change log of those
// writes. Each table is filled by a few set-based statements (generate_series); the same seed,
// years and fraction give the same rows.
//
// A year at full size (fracao 1): 2,000 customers, 20,000 products and materials, 5,000 sheets of
// 20 lines, 8,000 quotes of 10 items, 5,000 internal orders of 6 lines, 10,000 service orders
// with 100,000 positions and 300,000 sequences, 600,000 executions, 200,000 stock moves. Dates run
// over working days from `anos` years before `hoje` to `hoje`, numbers rising with them; what is
// older than a few weeks is concluded (orders closed, quotes decided), the last weeks are open.
class GeradorFabrica {
public:
    struct Opcoes {
        quint32 semente = 1;
        int anos = 1;
        // The part of a full year's sizes to generate (tests: a small fraction).
        double fracao = 1.0;
        QDate hoje = QDate(2026, 12, 1);
    };

    struct Resultado {
        // Rows of each table filled, by table name.
        std::map<QString, qint64> linhas;
        double segundos = 0;
        // Each statement's start and its seconds, in the order they ran.
        std::vector<std::pair<QString, double>> etapas;
        // The database's size after the generation, in MB.
        double megabytes = 0;
        // The keys a benchmark or a test goes looking for.
        QString materialMaisMovido; // the raw material with the most stock moves
        qint32 maiorPedido = 0; // the last internal order
        qint32 ultimaOS = 0;
    };

    // Writes the years on the data-access object's database, which must be at the last schema
    // step and hold no shop yet. A failed statement throws (ErroSistema).
    static Resultado Gera(DBFunc& db, const Opcoes& opcoes);

    // What Gera returns, read from a database it wrote at these options (the rows, the keys, the
    // size; no times).
    static Resultado Le(DBFunc& db, const Opcoes& opcoes);

    // What identifies the rows Gera writes at these options: the options and every statement's
    // text, hashed (a database kept from an earlier run holds the same rows when it says the same).
    static QString Assinatura(const Opcoes& opcoes);

    // How many customers, products (raw materials among them), sheets, quotes, internal orders
    // and service orders Gera writes at these options.
    struct Tamanhos {
        qint64 clientes, produtos, materiais, fichas, orcamentos, pedidos, ordens;
    };
    static Tamanhos Calcula(const Opcoes& opcoes);
};
