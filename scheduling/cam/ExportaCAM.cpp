/*
 * Asks a server function for file names and texts, maps the names to a local folder and writes the
 * files there. Exporta runs the steps in a fixed order: query, server message, folder setting,
 * Resolve for the whole batch, then writing. Resolve throws Recusa when a name or folder does not
 * fit, and since it finishes before the first write, such a refusal leaves the disk untouched.
 * Other failures go to TrataErro, and the list built so far is returned.
 */
#include "scheduling/cam/ExportaCAM.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/MapaCaminhos.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

const QString ExportaCAM::kTitulo = QStringLiteral("Validação Exporta CAM");

namespace {

// One file to write: the name and text from the server, and the local path, which stays empty
// until Resolve fills it.
struct Arquivo {
    QString windows, texto, local;
};

// Thrown by Resolve with a text ready for the user, and caught apart from other exceptions so that
// it is shown as a message and not handled by TrataErro.
class Recusa {
public:
    explicit Recusa(QString mensagem) : texto(std::move(mensagem)) {}
    QString texto;
};

const QString kNadaGravado = QStringLiteral(" Nenhum arquivo foi gravado.");

// The file name after the configured folder: one name, no folder above or below it.
QString NomeNaPasta(const QString& pasta, const QString& arquivo)
{
    QString p = pasta, a = arquivo;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    a.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Trailing separators go, so a folder set with or without one compares alike.
    while (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    // The separator is part of the compared prefix, so with folder C:\CAM the file C:\CAM2\A.WOL
    // does not match. C:/cam/A.WOL does, and yields A.WOL.
    if (p.isEmpty() || !a.startsWith(p + QLatin1Char('\\'), Qt::CaseInsensitive))
        return QString();
    QString nome = a.mid(p.size());
    while (nome.startsWith(QLatin1Char('\\')))
        nome.remove(0, 1);
    // An empty result means refusal to the caller. The test for two dots is on the whole name, so
    // A..B.WOL is refused too.
    if (nome.isEmpty() || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1String("..")))
        return QString();
    return nome;
}

void Resolve(const ContextoSistema& ctx, const QString& pasta, QVector<Arquivo>& arquivos)
{
    const QString local = MapaCaminhos::Local(ctx, pasta);
    if (local.isEmpty())
        throw Recusa(QStringLiteral("A pasta dos arquivos de CAM \"%1\" não tem pasta local correspondente no mapa "
                                    "de caminhos da instalação (%2 em Util/Instalacao.ini).")
                         .arg(pasta, MapaCaminhos::kChave)
                     + kNadaGravado);
    const QFileInfo infoPasta(local);
    if (!infoPasta.isDir())
        throw Recusa(QStringLiteral("A pasta local \"%1\" dos arquivos de CAM não existe.").arg(local) + kNadaGravado);
    // The canonical form resolves links and relative parts once, giving the loop a fixed text to
    // compare each target's folder with.
    const QString canonica = infoPasta.canonicalFilePath();
    for (Arquivo& a : arquivos) {
        const QString nome = NomeNaPasta(pasta, a.windows);
        const QString destino = nome.isEmpty() ? QString() : QDir(canonica).filePath(nome);
        // Checks the finished path as well as the name, since QDir::filePath returns an absolute
        // name unchanged instead of placing it under the folder.
        if (destino.isEmpty() || QFileInfo(destino).absolutePath() != canonica)
            throw Recusa(QStringLiteral("O arquivo \"%1\" não fica na pasta dos arquivos de CAM \"%2\": o código do "
                                        "desenho ou a revisão tem um separador de pastas ou \"..\".")
                             .arg(a.windows, pasta)
                         + kNadaGravado);
        a.local = destino;
    }
}

QByteArray Windows1252(const QString& texto)
{
    QStringEncoder codec("windows-1252");
    // Latin-1 stands in when this Qt has no such codec; the two differ only in the bytes 0x80 to
    // 0x9F, where Windows-1252 has the euro sign, for example.
    return codec.isValid() ? QByteArray(codec.encode(texto)) : texto.toLatin1();
}

} // namespace

QStringList ExportaCAM::Exporta(ContextoSistema& ctx, Origem origem, const QList<qint32>& chaves)
{
    DBFunc* db = ctx.DBPrincipal;
    QStringList gravados;
    try {
        if (!db)
            throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
        QString procedimento = QStringLiteral("EXPORTACAM_FICHA_WOL");
        QString configuracao = QStringLiteral("caminhowol");
        // A sheet or a position uses only the first key; with no keys a null is bound.
        QVariant chave = chaves.isEmpty() ? QVariant() : QVariant(chaves.first());
        if (origem == Origem::Posicao) {
            procedimento = QStringLiteral("EXPORTACAM_POSICAO_WOL");
            configuracao = QStringLiteral("caminhowolos");
        } else if (origem == Origem::Projeto) {
            procedimento = QStringLiteral("EXPORTACAM_ID_PROORC_WOL");
            QStringList lista;
            for (qint32 c : chaves)
                lista << QString::number(c);
            // Project items go as one text parameter: the keys 12 and 15 become "12,15".
            chave = lista.join(QLatin1Char(','));
        }
        // Only the key is bound. The function name and the cast are put into the text, which works
        // because both come from the constants above.
        const RecordsetPtr rs = db->ConsultaRecordset(QStringLiteral("SELECT arquivo, texto, mensagem FROM %1(?::%2)")
                                                          .arg(procedimento,
                                                               origem == Origem::Projeto ? QStringLiteral("text")
                                                                                         : QStringLiteral("integer")),
                                                      {chave}, false)
                                    .ValorOuLanca();
        QString mensagem;
        QVector<Arquivo> arquivos;
        for (const auto& l : rs->Linhas()) {
            mensagem = l.at(2).toString();
            // A row without a file name contributes only its message.
            if (!l.at(0).isNull())
                arquivos.push_back({l.at(0).toString(), l.at(1).toString(), QString()});
        }
        if (!mensagem.isEmpty()) {
            ctx.dialogos->Mensagem(mensagem, Dialogos::Icone::Critico, kTitulo);
            return gravados;
        }
        if (arquivos.isEmpty())
            return gravados;
        const QString pasta = db->ConsultaValor(QStringLiteral("SELECT %1 FROM cadpartez LIMIT 1").arg(configuracao),
                                                {}, false)
                                  .ValorOuLanca()
                                  .toString();
        try {
            Resolve(ctx, pasta, arquivos);
        } catch (const Recusa& r) {
            ctx.dialogos->Mensagem(r.texto, Dialogos::Icone::Critico, kTitulo);
            return gravados;
        }
        // A failed file throws and ends the loop; the files committed before it stay on disk and
        // in the returned list.
        for (const Arquivo& a : arquivos) {
            QSaveFile f(a.local);
            if (!f.open(QIODevice::WriteOnly) || f.write(Windows1252(a.texto)) < 0 || !f.commit())
                throw ErroSistema(
                    75, QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(a.local, f.errorString()));
            gravados << a.local;
        }
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("ExportaCAM"), db);
    }
    return gravados;
}
