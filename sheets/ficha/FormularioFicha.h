#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <optional>

class QLabel;

// What the two technical-sheet editors (metal and plastics production) do alike on the CadFicha
// record: the sheet's number and its search, the per-user keys of section "Orcamento", the
// installation's switches, the six price indices that only the options' group may change, the
// cancel question that drops a new sheet's lines, the defaults a save completes, the contacts
// of the customer and the customer's notes.
class FormularioFicha : public FormularioCadastro {
    Q_OBJECT
public:
    FormularioFicha(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent = nullptr);

    // The number of the sheet shown.
    qint32 NrFicha() const;
    // Opens that sheet (the engine moves only while browsing).
    void LocalizaOrc(const QVariant& NrOrc);
    // The total, the sale prices and the margin from the category costs shown.
    virtual void TotalGeral() = 0;
    // A double click on a tier's margin: the installation's index of that tier asked for and
    // written with its change log, for the options' group only; the prices follow.
    void LblMar_DblClick(int indice);

protected:
    // The per-user keys of the sheet (section "Orcamento").
    static QString Registro(const char* chave, const QString& padrao = QString());
    static void GravaRegistro(const char* chave, const QVariant& valor);
    // A sheet number as the editors show it: six digits.
    static QString NumeroFicha(const QVariant& NrOrc);

    // A stored boolean as text ("-1", "true", "verdadeiro" or any number other than 0).
    static bool TextoVerdadeiro(const QVariant& v);
    // A user script of the sheet, with the form and its controls, the data-access object
    // ("DadosADO"), the script functions ("Funcoes") and, when given, a collection "Col".
    void ExecutaHook(qint32 id, const QVariantList& colecao = {});

    QVariant Parametro(const char* nome, const QString& padrao) const;
    // What the clerk typed in a box, read as the number boxes read it ("1.5" is no number, never
    // 15); empty when it is none.
    std::optional<double> NumeroDe(const QString& texto) const;
    std::optional<double> NumeroDaCaixa(int indice) const;
    // An installation switch of CadParTez: a boolean, a true text or a number other than 0.
    bool Ligado(const char* nome, const QString& padrao = QStringLiteral("0")) const;
    QLabel* Rotulo(const QString& nome) const;
    QLabel* Rotulo(const char* nome) const { return Rotulo(QString::fromLatin1(nome)); }
    // A column of the record as it was read, and a column written by name at the save.
    QVariant ValorLido(const char* coluna) const;
    void GravaCampo(const char* coluna, const QVariant& valor);

    // Whether the user's group holds the access object and may change it (the maker's session
    // always may).
    bool PodeModificar(const QString& objeto) const;
    // The index of the price tier whose margin label that is (LblMar(0) to (5)), or -1.
    int IndiceMargem(const QObject* objeto) const;
    // Asks for a sheet number until a number or nothing is typed; a number opens that sheet.
    void LocalizaPeloNumero(const QString& pergunta, const QString& invalido, bool exclamacao);
    // The cancel question of adding or editing ("… desta ficha?"): false keeps editing; a new
    // sheet being given up loses the lines written for it.
    bool ConfirmaCancelamento(const QString& objeto);
    // The quantity, the negotiated value, the company and the responsible a save completes.
    void CompletaPadroesGravar(bool empresaDoUsuario);
    // The customer's contacts in CtrlCon; true when the customer is another than the last one.
    bool AbreListaContatos(qint32 cliente, qint32 anterior);
    // The general conditions of a new sheet as the user last typed them.
    void PreencheCondicoesPadrao();
    // The customer's notes (F12); with credito, the credit bureau notes too.
    void ObservacaoCliente(bool credito);
};
