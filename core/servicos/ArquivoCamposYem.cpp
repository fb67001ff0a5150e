#include "core/servicos/ArquivoCamposYem.h"

#include "core/base/RuntimeVB.h"

#include <QtEndian>

namespace {
QByteArray ParaAnsi(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        r.append(static_cast<char>(RuntimeVB::Asc(QString(c))));
    return r;
}

QString DeAnsi(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (const char b : bytes)
        r.append(RuntimeVB::Chr(static_cast<unsigned char>(b)));
    return r;
}

void AnexaTexto(QByteArray& saida, const QString& texto)
{
    // A text longer than the length field can say is cut there.
    const QByteArray b = ParaAnsi(texto).left(0xFFFF);
    char tamanho[2];
    qToLittleEndian<quint16>(static_cast<quint16>(b.size()), tamanho);
    saida.append(tamanho, 2);
    saida.append(b);
}
} // namespace

QByteArray ArquivoCamposYem::Grava(const QVector<Registro>& registros)
{
    QByteArray r;
    char n[4];
    qToLittleEndian<qint32>(static_cast<qint32>(registros.size()), n);
    r.append(n, 4);
    for (const Registro& x : registros) {
        AnexaTexto(r, x.tabela);
        AnexaTexto(r, x.campo);
        AnexaTexto(r, x.nome);
        AnexaTexto(r, x.descricao);
    }
    return r;
}

std::optional<QVector<ArquivoCamposYem::Registro>> ArquivoCamposYem::Le(const QByteArray& dados, QString* erro)
{
    auto falha = [erro](const QString& texto) -> std::optional<QVector<Registro>> {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    if (dados.size() < 4)
        return falha(QStringLiteral("o arquivo tem %1 bytes, menos que o número de registros").arg(dados.size()));
    const qint32 n = qFromLittleEndian<qint32>(dados.constData());
    // Each record takes at least its four lengths.
    if (n < 0 || static_cast<qint64>(n) * 8 > dados.size() - 4)
        return falha(QStringLiteral("o número de registros (%1) não cabe no arquivo").arg(n));
    QVector<Registro> r;
    r.reserve(n);
    qsizetype pos = 4;
    auto texto = [&](QString& destino) {
        if (dados.size() - pos < 2)
            return false;
        const quint16 t = qFromLittleEndian<quint16>(dados.constData() + pos);
        pos += 2;
        if (dados.size() - pos < t)
            return false;
        destino = DeAnsi(dados.mid(pos, t));
        pos += t;
        return true;
    };
    for (qint32 i = 0; i < n; ++i) {
        Registro x;
        if (!texto(x.tabela) || !texto(x.campo) || !texto(x.nome) || !texto(x.descricao))
            return falha(QStringLiteral("o arquivo termina no registro %1 de %2").arg(i + 1).arg(n));
        if (x.tabela.trimmed().isEmpty() || x.campo.trimmed().isEmpty())
            return falha(QStringLiteral("o registro %1 não tem tabela ou campo").arg(i + 1));
        r.append(x);
    }
    if (pos != dados.size())
        return falha(QStringLiteral("há %1 bytes depois do último registro").arg(dados.size() - pos));
    return r;
}
