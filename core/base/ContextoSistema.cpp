#include "core/base/ContextoSistema.h"

#include "core/base/Dialogos.h"
#include "core/base/DialogosConsole.h"
#include "core/base/ErroSistema.h"
#include "core/base/Progresso.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
ContextoSistema* g_atual = nullptr;
}

ContextoSistema::ContextoSistema()
    : m_dialogosPadrao(new DialogosConsole),
      m_relogioPadrao(new Relogio),
      m_progressoPadrao(new ProgressoMemoria),
      m_formulariosPadrao(new RegistroFormularios)
{
    Formularios = m_formulariosPadrao;
    dialogos = m_dialogosPadrao;
    relogio = m_relogioPadrao;
    progresso = m_progressoPadrao;
    PastaApp = QDir::currentPath();
}

ContextoSistema::~ContextoSistema()
{
    // What the libraries keep in the context goes while the context is still the current one:
    // their destructors may reach it (a printer choice puts the program's printer back).
    m_servicos.Limpa();
    if (g_atual == this)
        g_atual = nullptr;
    delete m_dialogosPadrao;
    delete m_relogioPadrao;
    delete m_progressoPadrao;
    delete m_formulariosPadrao;
}

ContextoSistema& ContextoSistema::Atual()
{
    if (!g_atual) {
        static ContextoSistema padrao;
        return padrao;
    }
    return *g_atual;
}

void ContextoSistema::Define(ContextoSistema* contexto)
{
    g_atual = contexto;
}

DBFunc& ContextoSistema::BancoPrincipal() const
{
    if (!DBPrincipal)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (banco de dados principal)"));
    return *DBPrincipal;
}

void ContextoSistema::AvisaIndisponivel(const QString& funcao)
{
    if (dialogos)
        dialogos->Mensagem(RegistroServicos::MensagemIndisponivel(funcao), Dialogos::Icone::Informacao, TituloPrograma);
}

QString ContextoSistema::Caminho(const QString& relativo) const
{
    QString r = relativo;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The folders keep the names the old program gave them, matched without regard to case
    // ("banco de dados" finds "Banco de Dados"); a part that does not exist stays as written.
    QDir pasta(PastaApp);
    const QStringList partes = r.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString atual = pasta.absolutePath();
    for (const QString& parte : partes) {
        QString escolhida = parte;
        if (!QFileInfo::exists(atual + QLatin1Char('/') + parte)) {
            const QStringList nomes = QDir(atual).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& n : nomes)
                if (n.compare(parte, Qt::CaseInsensitive) == 0) {
                    escolhida = n;
                    break;
                }
        }
        atual += QLatin1Char('/') + escolhida;
    }
    return partes.isEmpty() ? pasta.absolutePath() : atual;
}
