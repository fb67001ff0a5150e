#pragma once
#include "core/base/ModuloGeral.h" // RetornaNumero
#include "core/dados/Recordset.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class ContextoSistema;
class ControleDados;
class DBFunc;
class QSettings;

// Shared routines of the general module: numbers, fields and rows, files, the network and the
// start-up checks.

double CalculaPercentual(double Fator); // (fator - 1) * 100
double CalculaFator(double Percentual); // percentual / 100 + 1
// 2 date and time, 1 character, 0 any other type.
int ClassificaTipoCampo(const Recordset::Campo& Campo);
// Whether the logged group may alter the records of a menu or permission object (its NaoUpd is
// off); always true when no user id is set, as in the maker's support login. A failing read of
// the rights raises ErroSistema.
bool PermiteAlterar(ContextoSistema& ctx, const QString& objeto);
// Stages every field of the current row but AUTO, ready for an Insert that copies the row.
void CopiaCamposParaDBFunc(const Recordset& rs, DBFunc& db);
// Copies every field but AUTO from the source's current row into the target's, by name.
void CopiaCamposRecordset(const Recordset& Origem, Recordset& Destino);
// Points the data control at the data-access object's open connection, so that it reads the same
// database in the same session; no login is copied. Error 91 when the object has no open
// connection.
void ConectaControleDados(ControleDados& Controle, const DBFunc& db);
// The first active workstation of a machine-group type, of the company (of the service order
// when only that is given); empty when there is none.
QString BuscaPostoPadrao(const ContextoSistema& ctx, int Tipo, qint32 NrServ = 0, int Empresa = 0);

// Opens a file or address with the desktop's program for it; above 32 on success, 2 when the
// file does not exist, 31 when no program took it. Parameters cannot be passed on this desktop.
int AbreArquivo(const ContextoSistema& ctx, const QString& Arquivo, const QString& Parametros = QString());
// Sends a file to the printing system ("lp"); above 32 when the command started.
int ImprimeArquivo(const QString& Arquivo, const QString& Parametros = QString());
// HTTP GET of the address into the file; true when the server answered 200. The proxy of CadPar
// is used when all four of its parameters are set.
bool BaixaArquivo(const ContextoSistema& ctx, const QString& Endereco, const QString& ArquivoDestino);
// Writes the bytes to the file, replacing it.
void SalvaBytesEmArquivo(const QByteArray& Bytes, const QString& Arquivo);

// Label sheet of the label collection (Util/Etiquetas.ini); measures in millimetres.
struct FormatoEtiqueta {
    double LarguraPagina = 0, AlturaPagina = 0;
    double MargemSuperior = 0, MargemEsquerda = 0;
    int Colunas = 0, Linhas = 0;
    double LarguraEtiqueta = 0, AlturaEtiqueta = 0;
    double PassoHorizontal = 0, PassoVertical = 0;
};
// The collection file, written with the common sheets when missing.
QString ArquivoColecaoEtiquetas(const ContextoSistema& ctx);
// The format of a label name (without regard to case); empty when the collection lacks it.
std::optional<FormatoEtiqueta> LeFormatoEtiqueta(const ContextoSistema& ctx, const QString& NomeEtiqueta);
// Merges the data file (tab-separated, header line; fields Cabecalho, NrServ, Desenho, Lotes,
// Data) into a label document of that label name, opens it with the desktop's program and deletes
// the data file. Shows its own messages.
void ImprimeEtiquetasWord(ContextoSistema& ctx, const QString& NomeEtiqueta, const QString& ArquivoDados);

// Creates the program folders that are missing.
void CriaPastasSistema(const ContextoSistema& ctx);
// False, after telling the user, when the regional settings do not fit the program (the caller
// ends the program then). The user's allowance "PermitirOutras" skips the check. The settings are
// the program's own locale, which the start-up sets to pt_BR whatever the machine's.
bool VerificaConfiguracaoRegional(ContextoSistema& ctx, const QLocale& Local = QLocale());
// "LOCALE_SDECIMAL" gives the decimal symbol; anything else the short-date pattern.
QString LeConfiguracaoRegional(const QString& Tipo, const QLocale& Local = QLocale());
