#include "core/base/vbscript/ErroVB.h"

QString ErroVB::Descricao(long numero)
{
    switch (numero) {
    case ChamadaInvalida: return QStringLiteral("Chamada de procedimento ou argumento inválido");
    case Estouro: return QStringLiteral("Estouro");
    case MemoriaInsuficiente: return QStringLiteral("Memória insuficiente");
    case SubscritoForaDoIntervalo: return QStringLiteral("Subscrito fora do intervalo");
    case MatrizFixa: return QStringLiteral("Esta matriz é fixa ou está temporariamente bloqueada");
    case DivisaoPorZero: return QStringLiteral("Divisão por zero");
    case TiposIncompativeis: return QStringLiteral("Tipos incompatíveis");
    case TextoMuitoLongo: return QStringLiteral("Espaço de seqüência insuficiente");
    case Interrompido: return QStringLiteral("O script foi interrompido (tempo esgotado)");
    case PilhaInsuficiente: return QStringLiteral("Espaço de pilha insuficiente");
    case SubNaoDefinida: return QStringLiteral("Sub ou Function não definida");
    case ObjetoNaoDefinido: return QStringLiteral("Variável de objeto não definida");
    case ForNaoIniciado: return QStringLiteral("Loop For não inicializado");
    case UsoInvalidoNull: return QStringLiteral("Uso inválido de Null");
    case ObjetoObrigatorio: return QStringLiteral("O objeto é obrigatório");
    case TipoNaoSuportado: return QStringLiteral("A variável usa um tipo de automação não suportado no VBScript");
    case ComponenteNaoCria: return QStringLiteral("O componente ActiveX não pode criar o objeto");
    case MembroInexistente: return QStringLiteral("O objeto não oferece suporte para esta propriedade ou método");
    case NumeroArgumentos:
        return QStringLiteral("Número de argumentos incorreto ou atribuição de propriedade inválida");
    case NaoEColecao: return QStringLiteral("O objeto não é uma coleção");
    case ChaveRepetida: return QStringLiteral("Esta chave já está associada a um elemento desta coleção");
    case VariavelNaoDefinida: return QStringLiteral("Variável não definida");
    case AtribuicaoIlegal: return QStringLiteral("Atribuição inválida");
    case ErroSintaxe: return QStringLiteral("Erro de sintaxe");
    case EsperadoAbreParentese: return QStringLiteral("'(' esperado");
    case EsperadoFechaParentese: return QStringLiteral("')' esperado");
    case EsperadoIdentificador: return QStringLiteral("Identificador esperado");
    case EsperadoIgual: return QStringLiteral("'=' esperado");
    case EsperadoIf: return QStringLiteral("'If' esperado");
    case EsperadoTo: return QStringLiteral("'To' esperado");
    case EsperadoEnd: return QStringLiteral("'End' esperado");
    case EsperadoFunction: return QStringLiteral("'Function' esperado");
    case EsperadoSub: return QStringLiteral("'Sub' esperado");
    case EsperadoThen: return QStringLiteral("'Then' esperado");
    case EsperadoWend: return QStringLiteral("'Wend' esperado");
    case EsperadoLoop: return QStringLiteral("'Loop' esperado");
    case EsperadoNext: return QStringLiteral("'Next' esperado");
    case EsperadoCase: return QStringLiteral("'Case' esperado");
    case EsperadoSelect: return QStringLiteral("'Select' esperado");
    case EsperadoExpressao: return QStringLiteral("Expressão esperada");
    case EsperadoInstrucao: return QStringLiteral("Instrução esperada");
    case EsperadoFimInstrucao: return QStringLiteral("Fim de instrução esperado");
    case EsperadoWhileUntil: return QStringLiteral("'While' ou 'Until' esperado");
    case NumeroInvalido: return QStringLiteral("Número inválido");
    case TextoNaoTerminado: return QStringLiteral("Constante de seqüência não terminada");
    case NomeRedefinido: return QStringLiteral("Nome redefinido");
    case EsperadoWith: return QStringLiteral("'With' esperado");
    case UsoInvalidoMe: return QStringLiteral("Uso inválido da palavra-chave 'Me'");
    case EsperadoIn: return QStringLiteral("'In' esperado");
    case EsperadoClass: return QStringLiteral("'Class' esperado");
    case ForaDeClasse: return QStringLiteral("Deve ser definido dentro de uma classe");
    case EsperadoLetSetGet: return QStringLiteral("Let, Set ou Get esperado na declaração da propriedade");
    case EsperadoProperty: return QStringLiteral("'Property' esperado");
    case PadraoRepetido: return QStringLiteral("Não é possível ter vários métodos/propriedades padrão em uma classe");
    case EventoComArgumentos: return QStringLiteral("A inicialização ou finalização de classe não tem argumentos");
    case PropriedadeSemArgumento: return QStringLiteral("Property Set ou Let deve ter pelo menos um argumento");
    case PadraoSemPublic: return QStringLiteral("A especificação 'Default' também deve especificar 'Public'");
    case PadraoSoEmGet: return QStringLiteral("A especificação 'Default' só pode estar em Property Get");
    case ErroExpressaoRegular: return QStringLiteral("Erro de sintaxe na expressão regular");
    case ClasseNaoDefinida: return QStringLiteral("Classe não definida");
    case ElementoNaoEncontrado: return QStringLiteral("Elemento não encontrado");
    default: return QStringLiteral("Erro definido pelo aplicativo ou pelo objeto");
    }
}

long ErroVB::DeHResult(long numero)
{
    const auto h = static_cast<quint32>(numero);
    if ((h & 0xFFFF0000u) == 0x800A0000u) // the runtime's facility: its own number
        return static_cast<long>(h & 0xFFFFu);
    switch (h) {
    case 0x8007000Eu: return MemoriaInsuficiente;  // E_OUTOFMEMORY
    case 0x80070057u: return ChamadaInvalida;      // E_INVALIDARG
    case 0x80004001u: return 445;                  // E_NOTIMPL
    case 0x80004002u: return 430;                  // E_NOINTERFACE
    case 0x80020003u:                              // DISP_E_MEMBERNOTFOUND
    case 0x80020006u: return MembroInexistente;    // DISP_E_UNKNOWNNAME
    case 0x80020005u: return TiposIncompativeis;   // DISP_E_TYPEMISMATCH
    case 0x8002000Au: return Estouro;              // DISP_E_OVERFLOW
    case 0x8002000Bu: return SubscritoForaDoIntervalo; // DISP_E_BADINDEX
    case 0x8002000Eu: return NumeroArgumentos;     // DISP_E_BADPARAMCOUNT
    case 0x8002000Fu: return 449;                  // DISP_E_PARAMNOTOPTIONAL
    case 0x80020012u: return DivisaoPorZero;       // DISP_E_DIVBYZERO
    default: return numero;
    }
}
