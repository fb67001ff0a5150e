#include "core/base/ArquivoIni.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringList>

namespace {
// Files written on the old workstations are Windows-1252; new ones are UTF-8, some with a
// byte-order mark.
QStringList LeLinhas(const QString& arquivo, bool* utf8 = nullptr, bool* bom = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray dados = f.readAll();
    const bool temBom = dados.startsWith("\xEF\xBB\xBF");
    if (temBom)
        dados.remove(0, 3);
    if (bom)
        *bom = temBom;
    QStringDecoder dec(QStringDecoder::Utf8);
    QString texto = dec.decode(dados);
    bool ehUtf8 = !dec.hasError();
    if (!ehUtf8) {
        QStringDecoder ansi("windows-1252");
        texto = ansi.isValid() ? ansi.decode(dados) : QString::fromLatin1(dados);
    }
    if (utf8)
        *utf8 = ehUtf8;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.split(QLatin1Char('\n'));
}

bool EhSecao(const QString& linha, QString* nome)
{
    const QString t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int fim = t.indexOf(QLatin1Char(']'));
    if (fim < 0)
        return false;
    if (nome)
        *nome = t.mid(1, fim - 1).trimmed();
    return true;
}

bool EhChave(const QString& linha, QString* chave, QString* valor)
{
    const QString t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int igual = t.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    if (chave)
        *chave = t.left(igual).trimmed();
    if (valor) {
        QString v = t.mid(igual + 1).trimmed();
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *valor = v;
    }
    return true;
}
} // namespace

QString ArquivoIni::LeValor(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                            int tamanhoBuffer)
{
    const QStringList linhas = LeLinhas(arquivo);
    bool naSecao = false;
    QString nome, k, v;
    for (const QString& linha : linhas) {
        if (EhSecao(linha, &nome)) {
            naSecao = nome.compare(secao.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (naSecao && EhChave(linha, &k, &v) && k.compare(chave.trimmed(), Qt::CaseInsensitive) == 0)
            return tamanhoBuffer > 0 ? v.left(tamanhoBuffer - 1) : v;
    }
    return tamanhoBuffer > 0 ? padrao.left(tamanhoBuffer - 1) : padrao;
}

QStringList ArquivoIni::Secoes(const QString& arquivo)
{
    QStringList r;
    QString nome;
    for (const QString& linha : LeLinhas(arquivo))
        if (EhSecao(linha, &nome))
            r << nome;
    return r;
}

bool ArquivoIni::GravaValor(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    bool utf8 = true, bom = false;
    QStringList linhas = LeLinhas(arquivo, &utf8, &bom);
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    const QString novaLinha = chave.trimmed() + QLatin1Char('=') + valor;
    int inicio = -1, fim = -1;
    QString nome, k;
    for (int i = 0; i < linhas.size(); ++i) {
        if (EhSecao(linhas.at(i), &nome)) {
            if (inicio >= 0) {
                fim = i;
                break;
            }
            if (nome.compare(secao.trimmed(), Qt::CaseInsensitive) == 0)
                inicio = i;
        }
    }
    if (inicio < 0) {
        if (!linhas.isEmpty())
            linhas << QString();
        linhas << QLatin1Char('[') + secao.trimmed() + QLatin1Char(']') << novaLinha;
    } else {
        if (fim < 0)
            fim = linhas.size();
        bool trocou = false;
        int ultimaChave = inicio;
        for (int i = inicio + 1; i < fim; ++i) {
            if (EhChave(linhas.at(i), &k, nullptr)) {
                ultimaChave = i;
                if (k.compare(chave.trimmed(), Qt::CaseInsensitive) == 0) {
                    // the key keeps the name it has in the file
                    linhas[i] = k + QLatin1Char('=') + valor;
                    trocou = true;
                    break;
                }
            }
        }
        if (!trocou)
            linhas.insert(ultimaChave + 1, novaLinha);
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray dados;
    if (utf8) {
        if (bom)
            dados = QByteArrayLiteral("\xEF\xBB\xBF");
        dados += texto.toUtf8();
    } else {
        QStringEncoder enc("windows-1252");
        dados = enc.isValid() ? QByteArray(enc.encode(texto)) : texto.toLatin1();
    }
    f.write(dados);
    return f.commit();
}
