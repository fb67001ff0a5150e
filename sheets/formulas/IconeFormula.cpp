#include "sheets/formulas/IconeFormula.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

bool SalvaIconeFormula(DBFunc& db, qint32 Codigo, const QString& Arquivo)
{
    ContextoSistema& ctx = ContextoSistema::Atual();
    const auto recusa = [&](const QString& texto) {
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Exclamacao, QStringLiteral("Carregar Icone da formula"));
        return false;
    };
    try {
        const QFileInfo info(Arquivo);
        if (!info.isFile())
            return recusa(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(Arquivo));
        if (info.size() > kTamanhoMaximoIconeFormula)
            return recusa(QStringLiteral("A imagem \"%1\" tem mais de 10 MB e não foi gravada.").arg(info.fileName()));
        QFile f(Arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return recusa(QStringLiteral("O arquivo \"%1\" não pôde ser lido.").arg(info.fileName()));
        const QByteArray bytes = f.read(kTamanhoMaximoIconeFormula + 1);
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
        const auto r = db.ExecutaInstrucao(QStringLiteral("UPDATE tb_formula SET imagem = ? WHERE codigo = ?"),
                                           {bytes, Codigo});
        return r.Ok() && r.Valor() > 0;
    } catch (...) {
        TrataErro(QStringLiteral("SalvaIconeFormula"));
        return false;
    }
}
