#include "formkit/DestinoPdf.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ModuloImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace DestinoPdf {

namespace {
const QString kSecao = QStringLiteral("Impressora");
constexpr int kMaximoNome = 120;

// The open runs of a context and the files written in them.
struct EstadoExecucao {
    int abertas = 0;
    QStringList arquivos;
};

// The run state is the context's library state; a printer object holds its context as const.
EstadoExecucao& Estado(const ContextoSistema& ctx)
{
    return const_cast<ContextoSistema&>(ctx).EstadoBiblioteca<EstadoExecucao>();
}

// The login's own key: its name in capitals, percent-encoded so no separator reaches the store.
QString ChavePasta(const ContextoSistema& ctx)
{
    const QString usuario = ctx.NomeUsuario.trimmed().toUpper();
    if (usuario.isEmpty())
        return QStringLiteral("PastaPdf");
    return QStringLiteral("PastaPdf_") + QString::fromLatin1(QUrl::toPercentEncoding(usuario));
}

bool Recusado(QChar c)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 32 || c.unicode() == 127 || proibidos.contains(c);
}

bool DentroDe(const QString& pasta, const QString& caminho)
{
    const QString base = QFileInfo(pasta).canonicalFilePath();
    return !base.isEmpty() && QFileInfo(QFileInfo(caminho).absolutePath()).canonicalFilePath() == base;
}
} // namespace

QString Nome()
{
    return QStringLiteral("Arquivo PDF");
}

bool EhDestinoPdf(const QString& impressora)
{
    return impressora.trimmed().compare(Nome(), Qt::CaseInsensitive) == 0;
}

QString Pasta(const ContextoSistema& ctx)
{
    const QString lida = ConfiguracaoUsuario::Le(ctx.TituloPrograma, kSecao, ChavePasta(ctx)).toString().trimmed();
    if (!lida.isEmpty())
        return lida;
    const QString documentos = ModuloImpressao::GetMeusDocumentos();
    return documentos.isEmpty() ? QDir::homePath() : documentos;
}

void DefinePasta(const ContextoSistema& ctx, const QString& pasta)
{
    ConfiguracaoUsuario::Grava(ctx.TituloPrograma, kSecao, ChavePasta(ctx), QDir::cleanPath(pasta.trimmed()));
}

QString PreparaPasta(const QString& pasta)
{
    const QString p = pasta.trimmed();
    if (p.isEmpty())
        return QStringLiteral("Informe a pasta onde o arquivo PDF será gravado.");
    const QFileInfo fi(p);
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("\"%1\" não é uma pasta.").arg(p);
    if (!QDir().mkpath(p))
        return QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(p);
    if (!QFileInfo(p).isWritable())
        return QStringLiteral("Não é permitido gravar na pasta \"%1\".").arg(p);
    return {};
}

QString NomeArquivo(const QString& documento)
{
    QString r;
    r.reserve(documento.size());
    for (const QChar c : documento)
        r += Recusado(c) ? QLatin1Char('_') : c;
    r = r.simplified();
    while (!r.isEmpty() && (r.front() == QLatin1Char('.') || r.front() == QLatin1Char(' ')))
        r.remove(0, 1);
    r = r.left(kMaximoNome);
    while (!r.isEmpty() && (r.back() == QLatin1Char('.') || r.back() == QLatin1Char(' ')))
        r.chop(1);
    if (r.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        r.chop(4);
    return r.isEmpty() ? QStringLiteral("Documento") : r;
}

QString Caminho(const ContextoSistema& ctx, const QString& documento)
{
    const QString pasta = Pasta(ctx);
    if (!PreparaPasta(pasta).isEmpty())
        return {};
    const QDir dir(pasta);
    const QString base = NomeArquivo(documento);
    const EstadoExecucao& estado = Estado(ctx);
    for (int n = 1; n < 10000; ++n) {
        const QString nome = n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        const QString caminho = dir.absoluteFilePath(nome);
        const QFileInfo fi(caminho);
        // A link of that name is never followed, and a file of this run is never taken again
        // (a batch creates its file only when the document begins).
        if (fi.exists() || fi.isSymLink() || estado.arquivos.contains(caminho))
            continue;
        return DentroDe(pasta, caminho) ? caminho : QString();
    }
    return {};
}

void Gravado(const ContextoSistema& ctx, const QString& caminho)
{
    EstadoExecucao& estado = Estado(ctx);
    if (estado.abertas > 0) {
        if (!estado.arquivos.contains(caminho))
            estado.arquivos << caminho;
        return;
    }
    Abre(ctx, {caminho});
}

void Abre(const ContextoSistema& ctx, const QStringList& arquivos)
{
    QStringList gravados;
    for (const QString& a : arquivos) {
        const QFileInfo fi(a);
        if (fi.isFile() && fi.size() > 0)
            gravados << a;
    }
    if (gravados.size() == 1)
        AbreArquivo(ctx, gravados.front());
    else if (gravados.size() > 1)
        AbreArquivo(ctx, QFileInfo(gravados.front()).absolutePath());
}

Execucao::Execucao(const ContextoSistema& ctx) : m_ctx(ctx)
{
    ++Estado(ctx).abertas;
}

Execucao::~Execucao()
{
    EstadoExecucao& estado = Estado(m_ctx);
    if (--estado.abertas > 0)
        return;
    const QStringList arquivos = std::move(estado.arquivos);
    estado.arquivos.clear();
    Abre(m_ctx, arquivos);
}

QStringList Execucao::Arquivos() const
{
    return Estado(m_ctx).arquivos;
}

} // namespace DestinoPdf
