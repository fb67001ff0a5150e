#include "sheets/formulas/IconeFormula.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The file's bytes when they read as a picture of at most 10 MB; else the message, titled, and false.
bool LeImagem(const ContextoSistema& ctx, const QString& Arquivo, const QString& titulo, QByteArray& bytes)
{
    const auto recusa = [&](const QString& texto) {
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Exclamacao, titulo);
        return false;
    };
    const QFileInfo info(Arquivo);
    if (!info.isFile())
        return recusa(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(Arquivo));
    if (info.size() > kTamanhoMaximoIconeFormula)
        return recusa(QStringLiteral("A imagem \"%1\" tem mais de 10 MB e não foi gravada.").arg(info.fileName()));
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return recusa(QStringLiteral("O arquivo \"%1\" não pôde ser lido.").arg(info.fileName()));
    bytes = f.read(kTamanhoMaximoIconeFormula + 1);
    if (bytes.size() > kTamanhoMaximoIconeFormula)
        return recusa(QStringLiteral("A imagem \"%1\" tem mais de 10 MB e não foi gravada.").arg(info.fileName()));
    // The bytes themselves must read as a picture, whatever the file is called.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    if (leitor.read().isNull())
        return recusa(QStringLiteral("O arquivo \"%1\" não é uma imagem que possa ser lida e não foi gravado.")
                          .arg(info.fileName()));
    return true;
}

} // namespace

bool SalvaIconeFormula(DBFunc& db, qint32 Codigo, const QString& Arquivo)
{
    try {
        QByteArray bytes;
        if (!LeImagem(db.Contexto(), Arquivo, QStringLiteral("Carregar Icone da formula"), bytes))
            return false;
        const auto r = db.ExecutaInstrucao(QStringLiteral("UPDATE tb_formula SET imagem = ? WHERE codigo = ?"),
                                           {bytes, Codigo});
        return r.Ok() && r.Valor() > 0;
    } catch (...) {
        TrataErro(db.Contexto(), QStringLiteral("SalvaIconeFormula"));
        return false;
    }
}

bool SalvaIconeArquivoDesenho(DBFunc& db, const QString& Arquivo, qint32 Cliente, const QString& Desenho,
                              const QString& Revisao)
{
    try {
        QByteArray bytes;
        if (!LeImagem(db.Contexto(), Arquivo, QStringLiteral("Carregar Icone do Desenho"), bytes))
            return false;
        const auto r = db.ExecutaInstrucao(QStringLiteral("UPDATE cadicone SET imagem = ? WHERE cliente = ?"
                                                          " AND desenho = ? AND coalesce(revisao, '') = ?"),
                                           {bytes, Cliente, Desenho, Revisao});
        if (!r.Ok())
            return false;
        if (r.Valor() > 0)
            return true;
        return db
            .ExecutaInstrucao(
                QStringLiteral("INSERT INTO cadicone (cliente, desenho, revisao, imagem) VALUES (?, ?, ?, ?)"),
                {Cliente, Desenho, Revisao, bytes})
            .Ok();
    } catch (...) {
        TrataErro(db.Contexto(), QStringLiteral("SalvaIconeArquivoDesenho"));
        return false;
    }
}
