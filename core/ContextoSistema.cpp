/*
 * Holds the process-wide pointer to the current context and falls back on a built-in instance,
 * created at first use, while none is defined. Define takes no ownership.
 */
#include "core/ContextoSistema.h"

#include "core/Dialogos.h"
#include "core/Progresso.h"
#include "core/Relogio.h"

#include <QCoreApplication>
#include <QDir>

namespace {
ContextoSistema* g_atual = nullptr;
}

ContextoSistema::ContextoSistema()
    : m_dialogosPadrao(new DialogosQt), m_relogioPadrao(new Relogio),
      m_progressoPadrao(new ProgressoMemoria)
{
    // The public pointers may be replaced later; the destructor deletes through the private ones,
    // so a replacement is left to its owner.
    dialogos = m_dialogosPadrao;
    relogio = m_relogioPadrao;
    progresso = m_progressoPadrao;
    PastaApp = QDir::currentPath();
}

ContextoSistema::~ContextoSistema()
{
    // Another context may have become current meanwhile, and that one must stay.
    if (g_atual == this)
        g_atual = nullptr;
    delete m_dialogosPadrao;
    delete m_relogioPadrao;
    delete m_progressoPadrao;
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

QString ContextoSistema::Caminho(const QString& relativo) const
{
    QString r = relativo;
    // "Util\Erro.txt" becomes "Util/Erro.txt"; an absolute path passes through filePath unchanged.
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(PastaApp).filePath(r);
}
