// A program start as far as the database goes (the database start-up on Util/Config.ini of the
// folder given), for the tests that kill it at a chosen moment or run two at once.
//   dbmaint_inicializa_banco <pasta do programa> [ponto]
// ponto: passo:N (after schema step N), chave:N (after N key operations), contador (right after
// the counter is stored), instalador:OBJETO (right after the installer created it), primeira (in
// the first-run actions). At that moment the program kills itself (SIGKILL), as a power cut would.
// ponto fila: no kill; the upgrade sends its queued columns before every statement step.
// Every box goes to stdout as "CAIXA <text>" ("CRIACAO <text>" the two that create a missing
// database); "ESPEROU" when another program held the lock. The clock starts on a fixed day.
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/Progresso.h"
#include "core/base/Relogio.h"
#include "core/telas/RegistroCore.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RegistroDbmaint.h"
#include "dbmaint/TravaAtualizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>

namespace {

[[noreturn]] void Morre()
{
    std::fflush(stdout);
    std::raise(SIGKILL);
    std::abort();
}

class DialogosRegistrados : public Dialogos {
public:
    Resposta MsgBox(const QString& texto, Botoes botoes, Icone, const QString&) override
    {
        QString t = texto;
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        // the two boxes of a missing database are the way to create it, not a failure
        const bool criacao = botoes == Botoes::SimNao
            || t == QStringLiteral("Banco de Dados SQLSERVER não localizado!");
        std::printf("%s %s\n", criacao ? "CRIACAO" : "CAIXA", qPrintable(t));
        std::fflush(stdout);
        // yes to creating the database
        return botoes == Botoes::SimNao ? Resposta::Sim : Resposta::OK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

// The status label; counts the steps and the key operations to the chosen moment.
class ProgressoQueMata : public Progresso {
public:
    QString tipo;
    int n = 0;
    QString Texto() const override { return m_texto; }
    void DefineTexto(const QString& texto) override
    {
        m_texto = texto;
        if (texto == TravaAtualizacao::TextoEspera() && !m_esperou) {
            m_esperou = true;
            std::printf("ESPEROU\n");
            std::fflush(stdout);
        }
        const QString passos = QStringLiteral("Inicializando/Atualizando Banco de Dados...  ");
        const QString chaves = QStringLiteral("Verificando Chaves Primárias e Estrangeiras / Índices - ");
        bool ok = false;
        // after step i of a run from step 1 the label shows kUltimoPasso - i - 1
        if (tipo == QLatin1String("passo") && texto.startsWith(passos)) {
            const int resta = texto.mid(passos.size()).trimmed().toInt(&ok);
            if (ok && resta <= BancoDados::kUltimoPasso - 1 - n)
                Morre();
        }
        if (tipo == QLatin1String("chave") && texto.startsWith(chaves)) {
            const int resta = texto.mid(chaves.size()).trimmed().toInt(&ok);
            if (ok && m_chaveInicial < 0)
                m_chaveInicial = resta;
            else if (ok && resta <= m_chaveInicial - n)
                Morre();
        }
    }

private:
    QString m_texto;
    bool m_esperou = false;
    int m_chaveInicial = -1;
};

// Every run's clock starts on one fixed day and runs on from there: the rows a start dates (the
// first customer's registration day) are the same whichever day each run of a test falls on, also
// when a test's runs fall on both sides of midnight, while waits and the logs' times still advance.
class RelogioDoDiaFixo : public Relogio {
public:
    RelogioDoDiaFixo() { m_decorrido.start(); }
    QDateTime Agora() const override { return m_inicio.addMSecs(m_decorrido.elapsed()); }

private:
    const QDateTime m_inicio{QDate(2026, 3, 2), QTime(9, 0)};
    QElapsedTimer m_decorrido;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: dbmaint_inicializa_banco <pasta> [ponto]\n");
        return 2;
    }
    const QString ponto = args.size() > 2 ? args.at(2) : QString();
    RelogioDoDiaFixo relogio;
    ContextoSistema ctx;
    ctx.relogio = &relogio;
    DialogosRegistrados dialogos;
    ProgressoQueMata progresso;
    ctx.PastaApp = args.at(1);
    ctx.dialogos = &dialogos;
    ctx.progresso = &progresso;
    ContextoSistema::Define(&ctx);
    RegistraCore(ctx);
    RegistraDbmaint(ctx);
    progresso.tipo = ponto.section(QLatin1Char(':'), 0, 0);
    progresso.n = ponto.section(QLatin1Char(':'), 1).toInt();

    int r = 1;
    {
        BancoDados banco(ctx);
        if (ponto == QLatin1String("contador")) {
            banco.AtualizaObjetosBanco = [] { Morre(); };
        } else if (progresso.tipo == QLatin1String("instalador")) {
            InstaladorObjetos::RegistraAposCriar(ctx, ponto.section(QLatin1Char(':'), 1), [](DBFunc&) { Morre(); });
        } else if (ponto == QLatin1String("primeira")) {
            banco.ImportaMunicipios = [](bool) { Morre(); };
        } else if (ponto == QLatin1String("fila")) {
            banco.FilaAntesDeCadaPasso = true;
        }
        r = banco.InicializaBanco() ? 0 : 1;
    }
    ContextoSistema::Define(nullptr);
    return r;
}
