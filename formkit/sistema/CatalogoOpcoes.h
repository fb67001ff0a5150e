#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <limits>

// One value the options form edits: where it is stored, the control that shows it and how the
// value converts between the two. The form builds its nine tabs from the catalogue, in order.
struct OpcaoSistema {
    enum class Tipo {
        Marca,      // check box: checked for a stored 1 or -1, saved as 0 or 1
        Texto,      // text box: empty text stored as Null
        Senha,      // text box that never shows the stored value; empty keeps it
        Lista,      // list: position = stored integer
        Grupo,      // option group: the option whose index is stored
        Lookup,     // lookup control: its code
        ListaCodigo // list of codes (item data), nothing written when none is selected
    };
    // Where the value lives: a column of CadParTez, or a per-user setting ("Section/Key") under
    // the application name VadrenkII or under the program's title.
    enum class Origem { Coluna, Usuario, UsuarioPrograma };
    enum class Conversao {
        Texto,     // the text as typed (the column's type converts it)
        Inteiro32, // a 32-bit integer
        Duplo,     // the numeric value of the text (0 when it is no number)
        SeNumero   // written only when the text is a number
    };
    // When the control is available.
    enum class Regra {
        Sempre,
        Fabricante,  // the maker's session only (a box is hidden, a check box disabled)
        Plastico,    // production type 1 only (disabled otherwise)
        Margens,     // while "Margens Diferenciadas" is checked
        NomeCliente, // while "Usar nome da empresa no assunto do e-mail" is checked
        Etiqueta,    // for the dot-matrix and Word label choices
        Adicional,   // unless the margin type is "Fator sobre custo"
        Quarlen      // loaded and saved only while the "Quarlen II" tab is enabled
    };

    const char* controle;
    const char* legenda;
    const char* campo;
    Tipo tipo;
    const char* padrao; // what the form shows when nothing is stored
    int aba;
    const char* quadro;
    const char* dica;
    Regra regra = Regra::Sempre;
    Origem origem = Origem::Coluna;
    const char* valores = "";  // items of a list or option group, "|" between them
    bool numeroAoSair = false; // "Valor inválido" when the box is left without a number
    Conversao conversao = Conversao::Texto;
    // On saving, a text that is no number, or whose value is outside [minimo, maximo], becomes this.
    const char* substituto = "";
    double minimo = -std::numeric_limits<double>::infinity();
    double maximo = std::numeric_limits<double>::infinity();

    QString Controle() const { return QString::fromLatin1(controle); }
    QString Campo() const { return QString::fromUtf8(campo); }
    QString Legenda() const { return QString::fromUtf8(legenda); }
    QStringList Valores() const;
    // Section and key of a per-user value.
    QString Secao() const { return Campo().section(QLatin1Char('/'), 0, 0); }
    QString Chave() const { return Campo().section(QLatin1Char('/'), 1); }
};

namespace CatalogoOpcoes {
// Every row, in the order of the tabs and frames.
const QVector<OpcaoSistema>& Itens();
// nullptr when no row has that control.
const OpcaoSistema* Acha(const QString& controle);
// What the form shows for a CadParTez column when nothing is stored; a screen that acts on one of
// these options reads it with this default, so it does what the options form shows (empty when
// the catalogue has no row for the column).
QString PadraoColuna(const QString& campo);
// The captions of the nine tabs.
QStringList Abas();
} // namespace CatalogoOpcoes
