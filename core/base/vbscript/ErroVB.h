#pragma once
#include <QString>
#include <exception>

// A script error: VBScript's number, a Portuguese description, the source and the script line.
// Thrown inside the interpreter; the entries hand it back in ResultadoVB.
class ErroVB : public std::exception {
public:
    // The numbers the interpreter raises itself.
    enum Numero : long {
        ChamadaInvalida = 5,
        Estouro = 6,
        MemoriaInsuficiente = 7,
        SubscritoForaDoIntervalo = 9,
        MatrizFixa = 10,
        DivisaoPorZero = 11,
        TiposIncompativeis = 13,
        TextoMuitoLongo = 14,
        Interrompido = 18,
        PilhaInsuficiente = 28,
        SubNaoDefinida = 35,
        ObjetoNaoDefinido = 91,
        ForNaoIniciado = 92,
        UsoInvalidoNull = 94,
        ObjetoObrigatorio = 424,
        TipoNaoSuportado = 458,
        ComponenteNaoCria = 429,
        MembroInexistente = 438,
        NumeroArgumentos = 450,
        NaoEColecao = 451,
        ChaveRepetida = 457,
        VariavelNaoDefinida = 500,
        AtribuicaoIlegal = 501,
        ClasseNaoDefinida = 506,
        ErroSintaxe = 1002,
        EsperadoAbreParentese = 1005,
        EsperadoFechaParentese = 1006,
        EsperadoIdentificador = 1010,
        EsperadoIgual = 1011,
        EsperadoIf = 1012,
        EsperadoTo = 1013,
        EsperadoEnd = 1014,
        EsperadoFunction = 1015,
        EsperadoSub = 1016,
        EsperadoThen = 1017,
        EsperadoWend = 1018,
        EsperadoLoop = 1019,
        EsperadoNext = 1020,
        EsperadoCase = 1021,
        EsperadoSelect = 1022,
        EsperadoExpressao = 1023,
        EsperadoInstrucao = 1024,
        EsperadoFimInstrucao = 1025,
        EsperadoWhileUntil = 1028,
        NumeroInvalido = 1031,
        TextoNaoTerminado = 1033,
        NomeRedefinido = 1041,
        EsperadoWith = 1029,
        UsoInvalidoMe = 1037,
        EsperadoIn = 1046,
        EsperadoClass = 1047,
        ForaDeClasse = 1048,
        EsperadoLetSetGet = 1049,
        EsperadoProperty = 1050,
        PadraoRepetido = 1052,
        EventoComArgumentos = 1053,
        PropriedadeSemArgumento = 1054,
        PadraoSemPublic = 1057,
        PadraoSoEmGet = 1058,
        ErroExpressaoRegular = 5017,
        ElementoNaoEncontrado = 32811
    };

    ErroVB(long numero, QString descricao = QString(), int linha = 0)
        : numero(numero), descricao(descricao.isEmpty() ? Descricao(numero) : std::move(descricao)), linha(linha)
    {}

    // The Portuguese description of a number the interpreter knows, else the generic one.
    static QString Descricao(long numero);
    // The script's number of an error raised as an HRESULT (Err.Raise &H8007000E& is 7): the
    // runtime's own facility and the common system codes map to theirs, others stay as given.
    static long DeHResult(long numero);
    // Compile-time (syntax) numbers.
    static bool DeSintaxe(long numero) { return numero >= 1001 && numero <= 1099; }

    long numero;
    QString descricao;
    int linha;
    QString origem;
    QString arquivoAjuda; // Err.Raise's help file and context, kept for Err
    long contextoAjuda = 0;
    // Interruptions are not caught by On Error Resume Next.
    bool fatal = false;

    const char* what() const noexcept override { return "erro de script"; }
};
