#include "formkit/ModuloTextBox.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace ModuloTextBox {

namespace {

constexpr int kBackspace = 8;
constexpr int kSemLimite = 32767; // QLineEdit's own default maximum
constexpr const char* kLimiteEntrada = "LimiteEntrada";
constexpr int kBarra = 47;

bool EhDigito(int KeyAscii)
{
    return KeyAscii >= '0' && KeyAscii <= '9';
}

void Mensagem(const ContextoSistema& ctx, const QString& texto, Dialogos::Icone icone)
{
    ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
}

// The focus comes back once the move that took it away is over (inside the focus change it
// would be taken again).
void VoltaFoco(QLineEdit* Caixa)
{
    Caixa->setProperty(kVoltandoFoco, true);
    QTimer::singleShot(0, Caixa, [c = QPointer<QLineEdit>(Caixa)] {
        if (!c)
            return;
        if (c->isVisible())
            c->setFocus(Qt::OtherFocusReason);
        c->setProperty(kVoltandoFoco, QVariant());
    });
}

// Moves the focus on once the key being typed has landed in the box.
void TabDepoisDaTecla(QLineEdit* Caixa)
{
    QTimer::singleShot(0, Caixa, [] { EnviaTecla(Qt::Key_Tab); });
}

void AcrescentaNoFim(QLineEdit* Caixa, const QString& texto)
{
    Caixa->setText(Caixa->text() + texto);
    Caixa->setCursorPosition(Caixa->text().size());
}

// The clerk who types the separators himself ("07:00", "1/2/2024") gets each once: the mask adds
// none for the separator key, nor after a part that is not two digits long.
bool EhSeparador(int KeyAscii, const QString& Separador)
{
    return Separador.size() == 1 && KeyAscii == Separador.at(0).unicode();
}

bool ParteCompleta(const QLineEdit* Caixa)
{
    const QString t = Caixa->text();
    return t.size() >= 2 && t.at(t.size() - 1).isDigit() && t.at(t.size() - 2).isDigit();
}

// The separators of a date-and-time box, by the length of the text before the key.
void MascaraDataHora(QLineEdit* Caixa, int KeyAscii)
{
    if (KeyAscii == kBackspace || KeyAscii == kBarra)
        return;
    const int n = Caixa->text().size();
    const auto acrescenta = [&](const QString& separador) {
        if (!EhSeparador(KeyAscii, separador) && ParteCompleta(Caixa))
            AcrescentaNoFim(Caixa, separador);
    };
    if (n == 2 || n == 5)
        acrescenta(QStringLiteral("/"));
    else if (n == 10)
        acrescenta(QStringLiteral(" "));
    else if (n == 13 || n == 16)
        acrescenta(QStringLiteral(":"));
    else if (n == 18 && !Caixa->hasSelectedText())
        TabDepoisDaTecla(Caixa);
}

int CasasDoParametro(const ContextoSistema& ctx, const QString& campo)
{
    const auto n = TextoDigitado::Numero(LeParametro(ctx, campo, QStringLiteral("2")).toString());
    return n ? qBound(0, static_cast<int>(*n), 15) : 2;
}

QString FormatoValor(int casas)
{
    return casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("#,##0");
}

QString TextoDe(const QWidget* Controle)
{
    if (auto* c = qobject_cast<const QLineEdit*>(Controle))
        return c->text();
    if (auto* l = qobject_cast<const QLabel*>(Controle))
        return l->text();
    return QString();
}

QString Digitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

int Digito(const QString& s, int i)
{
    return s.at(i).unicode() - '0';
}

bool SoDigitos(const QString& s)
{
    return !s.isEmpty() && Digitos(s).size() == s.size();
}

QString SemSinaisTelefone(const QString& texto)
{
    QString s = texto;
    for (const char c : {'(', ')', ' ', '-'})
        s.remove(QLatin1Char(c));
    return s;
}

} // namespace

int LimiteEntrada(const QLineEdit* Caixa)
{
    if (!Caixa)
        return 0;
    const QVariant limite = Caixa->property(kLimiteEntrada);
    if (limite.isValid())
        return limite.toInt();
    return Caixa->maxLength() < kSemLimite ? Caixa->maxLength() : 0;
}

void DefineTexto(QWidget* Controle, const QString& texto)
{
    if (auto* c = qobject_cast<QLineEdit*>(Controle)) {
        // The box's maximum would cut the text as it goes in.
        if (texto.size() > c->maxLength()) {
            c->setProperty(kLimiteEntrada, LimiteEntrada(c));
            c->setMaxLength(kSemLimite);
        }
        if (c->text() != texto)
            c->setText(texto);
    } else if (auto* l = qobject_cast<QLabel*>(Controle)) {
        l->setText(texto);
    }
}

QString AmostraDoTipo(const QString& tag, int tamanho)
{
    if (tag == QLatin1String("D"))
        return QStringLiteral("00/00/0000");
    if (tag == QLatin1String("H"))
        return QStringLiteral("00:00");
    if (tag == QLatin1String("HMS"))
        return QStringLiteral("00:00:00");
    if (tag == QLatin1String("DH"))
        return QStringLiteral("00/00/0000 00:00:00");
    if (tag == QLatin1String("F"))
        return QStringLiteral("(00) 00000-0000");
    if (tag == QLatin1String("CPF"))
        return QStringLiteral("00.000.000/0000-00");
    if (tag == QLatin1String("V") || tag == QLatin1String("VE") || tag == QLatin1String("VS")
        || tag == QLatin1String("N")) {
        // The digits of its length (a box of no length holds a value of ten digits, a number of
        // six), grouped in thousands; a money value with its two decimals.
        const bool valor = tag != QLatin1String("N");
        const int digitos = std::clamp(tamanho > 0 ? tamanho : (valor ? 10 : 6), 1, 15);
        QString inteiro;
        const int decimais = valor && digitos > 3 ? 2 : 0;
        for (int i = 0; i < digitos - decimais; ++i) {
            if (i > 0 && i % 3 == 0)
                inteiro.prepend(QLatin1Char('.'));
            inteiro.prepend(QLatin1Char('0'));
        }
        return decimais ? inteiro + QLatin1Char(',') + QString(decimais, QLatin1Char('0')) : inteiro;
    }
    if (tamanho > 0 && tamanho < kSemLimite)
        return QString(std::min(tamanho, 10), QLatin1Char('0'));
    return QString();
}

int LarguraNecessaria(const QLineEdit* Caixa)
{
    if (!Caixa)
        return 0;
    const int tamanho = LimiteEntrada(Caixa);
    const QString amostra = AmostraDoTipo(Tag(Caixa), tamanho);
    if (amostra.isEmpty())
        return 0;
    // As the box measures itself: the text, its margins and the inner margin of two pixels a side,
    // then the style's frame around them.
    const QMargins margens = Caixa->textMargins() + Caixa->contentsMargins();
    const QFontMetrics fm(Caixa->font());
    const QSize texto(fm.horizontalAdvance(amostra) + 2 * 2 + margens.left() + margens.right() + 1,
                      fm.height() + margens.top() + margens.bottom());
    QStyleOptionFrame opcao;
    opcao.initFrom(Caixa);
    opcao.rect = QRect(QPoint(), texto);
    opcao.lineWidth = Caixa->hasFrame() ? Caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, Caixa) : 0;
    return Caixa->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, texto, Caixa).width();
}

QString Tag(const QWidget* Controle)
{
    return Controle ? Controle->property("Tag").toString() : QString();
}

void AplicaMascaraTecla(QLineEdit* Caixa, int& KeyAscii)
{
    if (!Caixa)
        return;
    const QString tag = Tag(Caixa);
    if (tag == QLatin1String("D"))
        InsereSeparador(Caixa, KeyAscii, false, QStringLiteral("/"), true);
    else if (tag == QLatin1String("H")) {
        if (KeyAscii != kBackspace && KeyAscii != kBarra && KeyAscii != ':' && Caixa->text().size() == 2
            && ParteCompleta(Caixa))
            AcrescentaNoFim(Caixa, QStringLiteral(":"));
    } else if (tag == QLatin1String("HMS"))
        InsereSeparador(Caixa, KeyAscii, false, QStringLiteral(":"), false);
    else if (tag == QLatin1String("DH"))
        MascaraDataHora(Caixa, KeyAscii);
    else if (tag == QLatin1String("F"))
        AplicaMascaraTelefone(Caixa, KeyAscii);
}

void InsereSeparador(QLineEdit* Caixa, int KeyAscii, bool SoNumeros, const QString& Separador, bool EnviaTab)
{
    if (!Caixa)
        return;
    if (SoNumeros ? !EhDigito(KeyAscii) : (KeyAscii == kBackspace || KeyAscii == kBarra))
        return;
    const int n = Caixa->text().size();
    if ((n == 2 || n == 5) && !EhSeparador(KeyAscii, Separador) && ParteCompleta(Caixa))
        AcrescentaNoFim(Caixa, Separador);
    else if (n == 9 && EnviaTab && (SoNumeros || !Caixa->hasSelectedText()))
        TabDepoisDaTecla(Caixa);
}

void AplicaMascaraTelefone(QLineEdit* Caixa, int KeyAscii)
{
    if (!Caixa || !EhDigito(KeyAscii))
        return;
    if (Caixa->hasSelectedText() && Caixa->selectedText().size() == Caixa->text().size())
        Caixa->clear();
    if (Caixa->text().isEmpty())
        AcrescentaNoFim(Caixa, QStringLiteral("("));
    else if (Caixa->text().size() == 3)
        AcrescentaNoFim(Caixa, QStringLiteral(") "));
    Caixa->setCursorPosition(Caixa->text().size());
}

bool ValidaCampoTag(const ContextoSistema& ctx, QLineEdit* Caixa)
{
    if (!Caixa)
        return true;
    const QString tag = Tag(Caixa);
    const QString texto = Caixa->text();
    const auto recusa = [&](const QString& mensagem, const QString& novoTexto, bool foco) {
        Mensagem(ctx, mensagem, Dialogos::Icone::Informacao);
        Caixa->setText(novoTexto);
        if (foco)
            VoltaFoco(Caixa);
        return false;
    };
    // Typed text longer than the field is refused whole, never cut; a number's thousands
    // separators do not count.
    const int limite = LimiteEntrada(Caixa);
    if (limite > 0 && Caixa->isModified()) {
        const bool numero = tag == QLatin1String("V") || tag == QLatin1String("VE") || tag == QLatin1String("VS")
            || tag == QLatin1String("N");
        const qsizetype tamanho = numero ? texto.size() - texto.count(QLatin1Char('.')) : texto.size();
        if (tamanho > limite) {
            Mensagem(ctx, QStringLiteral("O valor digitado não cabe no campo (até %1 caracteres).").arg(limite),
                     Dialogos::Icone::Informacao);
            VoltaFoco(Caixa);
            return false;
        }
    }
    if (tag == QLatin1String("V") || tag == QLatin1String("VE") || tag == QLatin1String("VS")) {
        if (!TextoDigitado::Numero(texto))
            return recusa(QStringLiteral("Valor Inválido!"), QStringLiteral("0"), true);
        FormataExibicao(ctx, Caixa);
    } else if (tag == QLatin1String("N")) {
        if (!texto.isEmpty() && !TextoDigitado::Numero(texto))
            return recusa(QStringLiteral("Valor Inválido!"), QStringLiteral("0"), true);
    } else if (tag == QLatin1String("D") || tag == QLatin1String("DH")) {
        if (!texto.isEmpty() && !TextoDigitado::DataHora(ctx, texto))
            return recusa(QStringLiteral("Data Inválida!"), QString(), true);
        FormataExibicao(ctx, Caixa);
    } else if (tag == QLatin1String("H") || tag == QLatin1String("HMS")) {
        if (!texto.isEmpty() && !TextoDigitado::DataOuHora(ctx, texto))
            return recusa(QStringLiteral("Hora Inválida!"), QString(), true);
        FormataExibicao(ctx, Caixa);
    } else if (tag == QLatin1String("F")) {
        if (!texto.isEmpty() && !ValidaTelefone(texto))
            return recusa(QStringLiteral("Telefone inválido."), QString(), true);
        FormataExibicao(ctx, Caixa);
    } else if (tag == QLatin1String("CPF")) {
        const QString digitos = FormataCPFCNPJ(texto, false);
        if (digitos.size() == 11) {
            if (!ValidaCPF(digitos))
                return recusa(QStringLiteral("CPF Inválido."), QString(), false);
        } else if (!ValidaCNPJ(digitos)) {
            return recusa(QStringLiteral("CNPJ Inválido."), QString(), false);
        }
        Caixa->setText(FormataCPFCNPJ(digitos, true));
    } else if (tag == QLatin1String("T")) {
        const auto fonteMin = TextoDigitado::Numero(
            LeParametro(ctx, QStringLiteral("FonteMin"), QStringLiteral("0")).toString());
        if (!fonteMin || *fonteMin == 0) {
            const QString maiusculo = RuntimeVB::UCase(texto);
            if (maiusculo != texto)
                Caixa->setText(maiusculo);
        }
    }
    return true;
}

QString RecusaDoTipo(const ContextoSistema& ctx, const QString& tag, const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return QString();
    if (tag == QLatin1String("V") || tag == QLatin1String("VE") || tag == QLatin1String("VS")
        || tag == QLatin1String("N"))
        return TextoDigitado::Numero(texto) ? QString() : QStringLiteral("Valor Inválido!");
    if (tag == QLatin1String("D") || tag == QLatin1String("DH"))
        return TextoDigitado::DataHora(ctx, texto) ? QString() : QStringLiteral("Data Inválida!");
    if (tag == QLatin1String("H") || tag == QLatin1String("HMS"))
        return TextoDigitado::DataOuHora(ctx, texto) ? QString() : QStringLiteral("Hora Inválida!");
    return QString();
}

bool SemNumero(const QLineEdit* Caixa)
{
    const QString texto = Caixa ? Caixa->text() : QString();
    return texto.trimmed().isEmpty() || !RuntimeVB::IsNumeric(texto);
}

QString TextoExibicao(const ContextoSistema& ctx, const QString& tag, const QString& texto)
{
    if (tag == QLatin1String("V") || tag == QLatin1String("VE") || tag == QLatin1String("VS")) {
        const int casas = tag == QLatin1String("V") ? 2
            : tag == QLatin1String("VE")            ? CasasDoParametro(ctx, QStringLiteral("CasasDecEnt"))
                                                    : CasasDoParametro(ctx, QStringLiteral("CasasDecSai"));
        return RuntimeVB::Format(TextoDigitado::Numero(texto).value_or(0.0), FormatoValor(casas));
    }
    const auto data = [&](const QString& formato, std::optional<QDateTime> valor) {
        return valor ? RuntimeVB::Format(*valor, formato) : texto;
    };
    if (tag == QLatin1String("D"))
        return data(QStringLiteral("dd/mm/yyyy"), TextoDigitado::DataHora(ctx, texto));
    if (tag == QLatin1String("H"))
        return data(QStringLiteral("hh:nn"), TextoDigitado::DataOuHora(ctx, texto));
    if (tag == QLatin1String("HMS"))
        return data(QStringLiteral("hh:nn:ss"), TextoDigitado::DataOuHora(ctx, texto));
    if (tag == QLatin1String("DH"))
        return data(QStringLiteral("dd/mm/yyyy hh:nn:ss"), TextoDigitado::DataHora(ctx, texto));
    if (tag == QLatin1String("F"))
        return FormataTelefone(texto);
    return texto;
}

void FormataExibicao(const ContextoSistema& ctx, QWidget* Controle)
{
    if (!Controle)
        return;
    const QString tag = Tag(Controle);
    const QString texto = TextoDe(Controle);
    const QString exibicao = TextoExibicao(ctx, tag, texto);
    if (exibicao != texto)
        DefineTexto(Controle, exibicao);
}

bool ValidaFormato(const ContextoSistema& ctx, QLineEdit* Caixa, const QString& Tipo)
{
    if (!Caixa || Caixa->text().isEmpty())
        return true;
    const QString texto = Caixa->text();
    QString mensagem, formatado;
    const auto data = [&](const QString& erro, const QString& formato, std::optional<QDateTime> valor) {
        if (valor)
            formatado = RuntimeVB::Format(*valor, formato);
        else
            mensagem = erro;
    };
    if (Tipo == QLatin1String("D"))
        data(QStringLiteral("Data Inválida."), QStringLiteral("dd/mm/yyyy"), TextoDigitado::DataHora(ctx, texto));
    else if (Tipo == QLatin1String("H"))
        data(QStringLiteral("Hora Inválida."), QStringLiteral("hh:nn"), TextoDigitado::DataOuHora(ctx, texto));
    else if (Tipo == QLatin1String("HMS"))
        data(QStringLiteral("Hora Inválida."), QStringLiteral("hh:nn:ss"), TextoDigitado::DataOuHora(ctx, texto));
    else if (Tipo == QLatin1String("DH"))
        data(QStringLiteral("Momento Inválido."), QStringLiteral("dd/mm/yyyy hh:nn:ss"),
             TextoDigitado::DataHora(ctx, texto));
    else if (Tipo == QLatin1String("M")) {
        if (const auto n = TextoDigitado::Numero(texto))
            formatado = RuntimeVB::Format(*n, QStringLiteral("#,##0.00"));
        else
            mensagem = QStringLiteral("Valor Inválido.");
    } else if (Tipo == QLatin1String("N")) {
        if (!TextoDigitado::Numero(texto))
            mensagem = QStringLiteral("Número Inválido.");
        formatado = texto;
    } else {
        return true;
    }
    if (!mensagem.isEmpty()) {
        Mensagem(ctx, mensagem, Dialogos::Icone::Exclamacao);
        Caixa->clear();
        VoltaFoco(Caixa);
        return false;
    }
    if (formatado != texto)
        Caixa->setText(formatado);
    return true;
}

bool ValidaTelefone(const QString& Texto)
{
    const QString s = SemSinaisTelefone(Texto);
    return s.size() > 8 && SoDigitos(s);
}

QString FormataTelefone(const QString& Texto)
{
    QString s = SemSinaisTelefone(Texto);
    if (!SoDigitos(s))
        return QString();
    if (s.size() > 11)
        s = s.right(11);
    switch (s.size()) {
    case 8: return QStringLiteral("(  ) ") + s.left(4) + QLatin1Char('-') + s.mid(4);
    // Nine digits, a mobile number without its area code: five, "-", four.
    case 9: return QStringLiteral("(  ) ") + s.left(5) + QLatin1Char('-') + s.mid(5);
    case 10: return QLatin1Char('(') + s.left(2) + QStringLiteral(") ") + s.mid(2, 4) + QLatin1Char('-') + s.mid(6);
    case 11: return QLatin1Char('(') + s.left(2) + QStringLiteral(") ") + s.mid(2, 5) + QLatin1Char('-') + s.mid(7);
    default: return s;
    }
}

QString FormataCPFCNPJ(const QString& Texto, bool Formata)
{
    QString d = Digitos(Texto);
    if (!Formata)
        return d;
    if (d.size() == 11)
        return d.left(3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
            + d.mid(9);
    // The base of a CNPJ alone (eight digits) reads as the first groups of the whole one.
    if (d.size() == 8)
        return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5);
    if (d.isEmpty() || d.size() > 14)
        return d;
    // Fewer digits are a number that lost its leading zeros.
    d = d.rightJustified(14, QLatin1Char('0'));
    return d.left(2) + QLatin1Char('.') + d.mid(2, 3) + QLatin1Char('.') + d.mid(5, 3) + QLatin1Char('/') + d.mid(8, 4)
        + QLatin1Char('-') + d.mid(12);
}

bool ValidaCPF(const QString& Digitos)
{
    const QString s = RuntimeVB::Trim(Digitos);
    if (s.size() != 11 || !SoDigitos(s))
        return false;
    const auto dv = [&](int n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += Digito(s, i) * (n + 1 - i);
        const int r = 11 - soma % 11;
        return r >= 10 ? 0 : r;
    };
    return dv(9) == Digito(s, 9) && dv(10) == Digito(s, 10);
}

bool ValidaCNPJ(const QString& Digitos)
{
    const QString s = RuntimeVB::Trim(Digitos);
    if (!SoDigitos(s) || s.count(QLatin1Char('0')) == s.size())
        return false;
    if (s.size() == 14) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        const auto dv = [&](int n) {
            int soma = 0;
            for (int i = 0; i < n; ++i)
                soma += Digito(s, i) * pesos[13 - n + i];
            const int r = soma % 11;
            return r < 2 ? 0 : 11 - r;
        };
        return dv(12) == Digito(s, 12) && dv(13) == Digito(s, 13);
    }
    if (s.size() == 8) {
        int soma = 0;
        for (int i = 0; i < 7; ++i) {
            int p = Digito(s, i) * (i % 2 == 0 ? 2 : 1);
            soma += p > 9 ? p / 10 + p % 10 : p;
        }
        const int dv = (10 - soma % 10) % 10;
        return dv == Digito(s, 7);
    }
    return false;
}

void AdicionaAnd(QString& Texto)
{
    if (!Texto.isEmpty())
        Texto += QStringLiteral(" AND ");
}

void AdicionaOr(QString& Texto)
{
    if (!Texto.isEmpty())
        Texto += QStringLiteral(" OR ");
}

QString ConverteDecimalSQL(const QString& Texto)
{
    QString s = Texto;
    s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString MontaListaColecao(const QStringList& Colecao)
{
    return Colecao.join(QLatin1Char(','));
}

QStringList CriaDicionarioLista(const QString& Texto)
{
    QStringList r;
    for (const QString& item : Texto.split(QLatin1Char(',')))
        if (!r.contains(item))
            r << item;
    return r;
}

double ConverteHoraMinutos(const QString& Texto)
{
    const QStringList partes = Texto.split(QLatin1Char(':'));
    if (partes.size() < 2 || partes.size() > 3)
        return 0;
    const auto parte = [&](int i) { return RuntimeVB::Round(TextoDigitado::Numero(partes.at(i)).value_or(0.0)); };
    double minutos = parte(0) * 60 + parte(1);
    if (partes.size() == 3)
        minutos += parte(2) / 60;
    return minutos;
}

QString RemoveQuebraLinha(const QString& Texto)
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = Texto;
    while (s.startsWith(crlf))
        s.remove(0, 2);
    while (s.endsWith(crlf))
        s.chop(2);
    return s;
}

void DefineTabulacao(QPlainTextEdit* Caixa, int Largura)
{
    if (Caixa)
        Caixa->setTabStopDistance(Largura * Caixa->fontMetrics().averageCharWidth());
}

int ContaLinhas(const QPlainTextEdit* Caixa)
{
    if (!Caixa)
        return 0;
    int linhas = 0;
    for (QTextBlock b = Caixa->document()->begin(); b.isValid(); b = b.next())
        linhas += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    return linhas;
}

int RetornaLinhaAtual(const QPlainTextEdit* Caixa)
{
    if (!Caixa)
        return 0;
    const QTextCursor cursor = Caixa->textCursor();
    int linha = 0;
    for (QTextBlock b = Caixa->document()->begin(); b.isValid() && b != cursor.block(); b = b.next())
        linha += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    const QTextLayout* layout = cursor.block().layout();
    if (layout && layout->lineCount() > 0)
        linha += layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
    return linha + 1;
}

} // namespace ModuloTextBox
