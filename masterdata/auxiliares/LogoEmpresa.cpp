#include "masterdata/auxiliares/LogoEmpresa.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace LogoEmpresa {

QSizeF Escala(const QSizeF& natural)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return {};
    if (natural.width() >= natural.height()) {
        const double fator = natural.width() / kLadoMaiorTwips;
        return {kLadoMaiorTwips, natural.height() / fator};
    }
    const double fator = natural.height() / kLadoMaiorTwips;
    return {natural.width() / fator, kLadoMaiorTwips};
}

QImage Carrega(const QString& arquivo, QString* erro)
{
    const QFileInfo info(arquivo);
    const QString nome = info.fileName();
    auto recusa = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return QImage();
    };
    if (!info.isFile())
        return recusa(QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(nome));
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString limite = QStringLiteral("O logotipo pode ter no máximo %1 MB e %2 pixels de lado.")
                               .arg(kTamanhoMaximoBytes / (1024 * 1024))
                               .arg(br.toString(kLadoMaximoPixels));
    if (info.size() > kTamanhoMaximoBytes)
        return recusa(QStringLiteral("O arquivo \"%1\" é grande demais para um logotipo. ").arg(nome) + limite);
    QImageReader leitor(arquivo);
    leitor.setDecideFormatFromContent(true);
    const QString ilegivel = QStringLiteral("O arquivo \"%1\" não é uma imagem que o sistema consiga ler.").arg(nome);
    if (!leitor.canRead())
        return recusa(ilegivel);
    const QSize tamanho = leitor.size();
    if (tamanho.width() > kLadoMaximoPixels || tamanho.height() > kLadoMaximoPixels)
        return recusa(QStringLiteral("A imagem \"%1\" é grande demais para um logotipo. ").arg(nome) + limite);
    QImage imagem = leitor.read();
    if (imagem.isNull())
        return recusa(ilegivel);
    if (erro)
        erro->clear();
    return imagem;
}

} // namespace LogoEmpresa
