/*
 * Reads INI files through a small cache of parsed contents and writes them by editing the list of
 * their lines. A read asks the cache for the content, which is parsed again only when the file's
 * mark has changed, and then looks up folded section and key names. A write bypasses the cache,
 * loads the raw lines, changes or inserts one, saves the whole file and drops the cached entry.
 * Both paths share the same line tests, so they agree on what counts as a section or a key.
 */
#include "core/base/ArquivoIni.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringList>

#include <list>
#include <memory>
#include <sys/stat.h>
#include <time.h>

namespace {
// Files written on the old workstations are Windows-1252; new ones are UTF-8, some with a
// byte-order mark.
QString Decodifica(const QByteArray& dados, bool* utf8)
{
    // UTF-8 is tried first because its strict form rejects most 1252 text with accents, whereas
    // 1252 would accept nearly anything. The flag lets the writer save in the same encoding.
    QStringDecoder dec(QStringDecoder::Utf8);
    QString texto = dec.decode(dados);
    *utf8 = !dec.hasError();
    if (*utf8)
        return texto;
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? QString(ansi.decode(dados)) : QString::fromLatin1(dados);
}

QStringList LeLinhas(const QString& arquivo, bool* utf8 = nullptr, bool* bom = nullptr)
{
    QFile f(arquivo);
    // A missing file gives no lines and leaves both flags as the caller set them.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray dados = f.readAll();
    const bool temBom = dados.startsWith("\xEF\xBB\xBF");
    if (temBom)
        dados.remove(0, 3);
    if (bom)
        *bom = temBom;
    bool ehUtf8 = true;
    QString texto = Decodifica(dados, &ehUtf8);
    if (utf8)
        *utf8 = ehUtf8;
    // The pair goes first; otherwise each "\r\n" would turn into two breaks and add empty lines.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto.split(QLatin1Char('\n'));
}

bool EhSecao(QStringView linha, QString* nome)
{
    const QStringView t = linha.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // Text after the bracket is ignored, so "[ Dados ] x" names "Dados". Without a closing bracket
    // the line is no section.
    const qsizetype fim = t.indexOf(QLatin1Char(']'));
    if (fim < 0)
        return false;
    if (nome)
        *nome = t.mid(1, fim - 1).trimmed().toString();
    return true;
}

bool EhChave(QStringView linha, QString* chave, QString* valor)
{
    const QStringView t = linha.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    // Only the first "=" separates, so "Senha=a=b" has the value "a=b". A line with no "=" or with
    // nothing before it is not a key.
    const qsizetype igual = t.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    if (chave)
        *chave = t.left(igual).trimmed().toString();
    if (valor) {
        QStringView v = t.mid(igual + 1).trimmed();
        // Just one matching pair goes, after the trim, so spaces inside the quotes survive. A lone
        // quote is shorter than two characters and stays.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *valor = v.toString();
    }
    return true;
}

// Names must pass through here both when stored and when looked up, or the lookup misses.
QString Dobra(const QString& nome)
{
    return nome.trimmed().toCaseFolded();
}

// What one read of a file gives: the sections in file order and, by section and key (both
// folded), the first value; keys of a repeated section count as the first one's.
struct ConteudoIni {
    // Identity, size and times of the file as it was read, compared with a new stat at the next
    // request.
    struct ::stat marca {};
    // Changed too short a time before it was read for its times to tell a later change of the
    // same size apart (file times move in clock ticks): read again next time.
    bool recente = false;
    // Names as written, repeats included; the keys of valores are folded instead.
    QStringList secoes;
    QHash<QString, QHash<QString, QString>> valores;
};

// The inode tells a file replaced by renaming, and the change time tells one whose modification
// time was set back.
bool MesmoArquivo(const struct ::stat& a, const struct ::stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Line by line over the bytes, so a large file is not held twice more as text and as a list.
void Interpreta(const QByteArray& dados, ConteudoIni& c)
{
    qsizetype inicio = dados.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QStringDecoder dec(QStringDecoder::Utf8);
    QStringDecoder ansi("windows-1252");
    // Decided on the whole file, as LeLinhas does: one byte that is not UTF-8 makes it all 1252.
    bool utf8 = true;
    {
        QStringDecoder teste(QStringDecoder::Utf8);
        // Pieces of 1 MiB keep the decoded text small. The decoder carries its state over, so a
        // character split between two pieces is still accepted.
        for (qsizetype p = inicio; p < dados.size() && utf8; p += 1 << 20) {
            const QString parte = teste.decode(
                QByteArrayView(dados.constData() + p, qMin<qsizetype>(1 << 20, dados.size() - p)));
            utf8 = !teste.hasError();
        }
        if (utf8) {
            const QString resto = teste.decode(QByteArrayView());
            utf8 = !teste.hasError();
        }
    }
    QHash<QString, QString>* secaoAtual = nullptr;
    QString nome, chave, valor;
    const qsizetype n = dados.size();
    // An unterminated last line leaves fim at n, so inicio becomes n + 1 and the loop ends.
    while (inicio <= n) {
        qsizetype fim = inicio;
        while (fim < n && dados.at(fim) != '\n' && dados.at(fim) != '\r')
            ++fim;
        const QByteArrayView bruta = QByteArrayView(dados.constData() + inicio, fim - inicio);
        const QString linha = utf8 ? QString(dec.decode(bruta))
                                   : (ansi.isValid() ? QString(ansi.decode(bruta)) : QString::fromLatin1(bruta));
        if (EhSecao(linha, &nome)) {
            c.secoes << nome;
            // A repeated section finds the map of the first one and adds to it. The pointer is
            // taken again at every header because inserting into the outer hash may move its
            // values.
            secaoAtual = &c.valores[Dobra(nome)];
        } else if (secaoAtual && EhChave(linha, &chave, &valor)) {
            const QString k = Dobra(chave);
            if (!secaoAtual->contains(k))
                secaoAtual->insert(k, valor);
        }
        // "\r\n" counts as one break; a lone "\r" or "\n" also ends a line.
        if (fim < n && dados.at(fim) == '\r' && fim + 1 < n && dados.at(fim + 1) == '\n')
            ++fim;
        inicio = fim + 1;
    }
}

// The few files the program reads (connection, installation), kept by path while unchanged.
class CacheIni {
public:
    // The file's content; nullptr with erro set when it exists but cannot be read, an empty
    // content when it is missing.
    std::shared_ptr<const ConteudoIni> Conteudo(const QString& arquivo, QString* erro)
    {
        const QByteArray caminho = QFile::encodeName(arquivo);
        struct ::stat st {};
        // The empty content is not cached, so a file created later is seen at the next call.
        if (::stat(caminho.constData(), &st) != 0)
            return std::make_shared<ConteudoIni>();
        {
            QMutexLocker trava(&m_trava);
            for (auto it = m_itens.begin(); it != m_itens.end(); ++it) {
                if (it->first == arquivo && !it->second->recente && MesmoArquivo(it->second->marca, st)) {
                    // The pointer is copied before the erase destroys the item. Moving the entry
                    // to the front keeps the list in order of last use.
                    auto c = it->second;
                    m_itens.erase(it);
                    m_itens.push_front({arquivo, c});
                    return c;
                }
            }
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            if (erro)
                *erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString());
            return nullptr;
        }
        // The mark of what was actually read (the file may have been replaced meanwhile).
        struct ::stat lido {};
        // Taken from the open handle, so mark and bytes belong to the same file; the earlier stat
        // only stands in if this fails.
        if (::fstat(f.handle(), &lido) != 0)
            lido = st;
        const QByteArray dados = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            if (erro)
                *erro = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString());
            return nullptr;
        }
        auto c = std::make_shared<ConteudoIni>();
        c->marca = lido;
        struct timespec agora {};
        ::clock_gettime(CLOCK_REALTIME, &agora);
        // Changed at second 100 and read at 101 gives 1, so the entry is not reused; read at 102
        // it gives 2 and may be. A time in the future also counts as recent.
        c->recente = agora.tv_sec - qMax(lido.st_mtim.tv_sec, lido.st_ctim.tv_sec) < 2;
        Interpreta(dados, *c);
        // The lock is not held during the disk read, so another thread may have stored the same
        // path meanwhile; its entry is removed before this one goes in.
        QMutexLocker trava(&m_trava);
        Esquece(arquivo);
        m_itens.push_front({arquivo, c});
        // Beyond eight files the least recently used goes. Callers still holding its content keep
        // it alive through their shared pointer.
        while (m_itens.size() > 8)
            m_itens.pop_back();
        return c;
    }

    // The caller must already hold m_trava, which is not recursive; code outside the class uses
    // EsqueceTravado.
    void Esquece(const QString& arquivo)
    {
        m_itens.remove_if([&](const auto& i) { return i.first == arquivo; });
    }
    void EsqueceTravado(const QString& arquivo)
    {
        QMutexLocker trava(&m_trava);
        Esquece(arquivo);
    }

private:
    // Guards the list only. The contents are const once stored and are read without it.
    QMutex m_trava;
    std::list<std::pair<QString, std::shared_ptr<const ConteudoIni>>> m_itens;
};

CacheIni& Cache()
{
    static CacheIni cache;
    return cache;
}
} // namespace

bool ArquivoIni::Le(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                    int tamanhoBuffer, QString* valor, QString* erro)
{
    const auto c = Cache().Conteudo(arquivo, erro);
    if (!c)
        return false;
    // A key present with nothing after "=" gives an empty value, not padrao. The cut applies to
    // padrao too: a buffer of 255 leaves 254 characters, and zero or less means no cut.
    QString v = padrao;
    const auto s = c->valores.constFind(Dobra(secao));
    if (s != c->valores.cend()) {
        const auto k = s->constFind(Dobra(chave));
        if (k != s->cend())
            v = *k;
    }
    *valor = tamanhoBuffer > 0 ? v.left(tamanhoBuffer - 1) : v;
    return true;
}

QString ArquivoIni::LeValor(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                            int tamanhoBuffer)
{
    QString valor;
    // An unreadable file is treated as a missing one here, with padrao cut by the same rule.
    if (!Le(arquivo, secao, chave, padrao, tamanhoBuffer, &valor, nullptr))
        return tamanhoBuffer > 0 ? padrao.left(tamanhoBuffer - 1) : padrao;
    return valor;
}

QStringList ArquivoIni::Secoes(const QString& arquivo)
{
    const auto c = Cache().Conteudo(arquivo, nullptr);
    return c ? c->secoes : QStringList();
}

bool ArquivoIni::GravaValor(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    bool utf8 = true, bom = false;
    QStringList linhas = LeLinhas(arquivo, &utf8, &bom);
    // Trailing empty lines go so that a new section follows the last text; the save puts one final
    // break back.
    while (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    const QString novaLinha = chave.trimmed() + QLatin1Char('=') + valor;
    int inicio = -1, fim = -1;
    QString nome, k;
    for (int i = 0; i < linhas.size(); ++i) {
        if (EhSecao(linhas.at(i), &nome)) {
            // The next header of whatever name closes the section, so only its first occurrence is
            // edited, the one whose keys win when read.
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
        // Starts at the header so that a section without keys gets the new one right below it.
        // With the header at 0, keys at 1 and 2 and a blank at 3, the new line goes in at 3,
        // before the blank.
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
    // Dropped before the save and again after it, since a reader in between could cache the old
    // content.
    Cache().EsqueceTravado(arquivo);
    if (!QFileInfo::exists(arquivo)) {
        // created closed to others (it may hold a password); the save below keeps the mode
        QFile novo(arquivo);
        // NewOnly also fails when another process has just created the file; the second test lets
        // the save go on in that case.
        if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && !QFileInfo::exists(arquivo))
            return false;
    }
    // The text goes to a temporary file that replaces the real one at commit, so a failed save
    // leaves the old content. An error in write makes commit return false.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // All breaks are written as "\r\n", whichever the file had.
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
    const bool ok = f.commit();
    Cache().EsqueceTravado(arquivo);
    return ok;
}
