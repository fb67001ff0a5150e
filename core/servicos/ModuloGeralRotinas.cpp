/*
 * Helpers that hold no state of their own: they work on the context, row or data-access object
 * they are given. They cover field copying, lookups, opening, printing and downloading files, and
 * the start-up checks of folders and regional settings. Errors leave in different ways: saving
 * bytes, creating folders and connecting a data control throw ErroSistema, while BaixaArquivo
 * reports its errors and answers false, and the routines that open or print answer with a number.
 */
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/dados/TiposDados.h"

#include "core/base/AberturaDesktop.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/ControleDados.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QUrl>

bool PermiteAlterar(ContextoSistema& ctx, const QString& objeto)
{
    // User id 0 is answered before ClsAcesso is built, so no rights are read for it.
    if (ctx.IdUsuario == 0)
        return true;
    // The right is kept as a denial: only NaoUpd equal to Falso permits, and any other value
    // refuses.
    return ClsAcesso(ctx).Permissao(objeto).NaoUpd == ClsAcessoOpc::Falso;
}

double CalculaPercentual(double Fator)
{
    // Undoes CalculaFator: a factor of 1.25 gives 25, 1 gives 0 and 0.5 gives -50.
    return (Fator - 1) * 100;
}

double CalculaFator(double Percentual)
{
    // For example, 25 gives 1.25 and -100 gives 0.
    return Percentual / 100 + 1;
}

int ClassificaTipoCampo(const Recordset::Campo& Campo)
{
    // Types not listed fall to 0 together with the numbers, so a further text or date type has to
    // be added here to be classified as one.
    switch (Campo.Type) {
    case TipoAdo::adDate:
    case TipoAdo::adDBDate:
    case TipoAdo::adDBTime:
    case TipoAdo::adDBTimeStamp: return 2;
    case TipoAdo::adChar:
    case TipoAdo::adWChar:
    case TipoAdo::adVarChar:
    case TipoAdo::adLongVarChar:
    case TipoAdo::adVarWChar:
    case TipoAdo::adLongVarWChar: return 1;
    default: return 0;
    }
}

void CopiaCamposParaDBFunc(const Recordset& rs, DBFunc& db)
{
    // Whatever the caller had staged is dropped, so fields of its own must be added after this
    // call, not before.
    db.RemoveAll();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nome = rs.Field(i).Name;
        if (nome.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
            continue;
        db.Add(nome, rs.Value(i), true, false, true);
    }
}

void CopiaCamposRecordset(const Recordset& Origem, Recordset& Destino)
{
    for (int i = 0; i < Origem.FieldCount(); ++i) {
        const QString nome = Origem.Field(i).Name;
        if (nome.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) == 0)
            continue;
        // Fields are matched by name, so the two recordsets may order their columns differently.
        Destino.SetValue(nome, Origem.Value(i));
    }
}

void ConectaControleDados(ControleDados& Controle, const DBFunc& db)
{
    // QSqlDatabase is a handle, so copying it shares the connection and opens no second one. The
    // open test comes before the assignment, so Controle keeps its former connection when the
    // error is raised.
    const QSqlDatabase conexao = db.VariavelADODBConnection();
    if (!conexao.isOpen())
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (conexão do banco de dados)"));
    Controle.Conexao = conexao;
}

QString BuscaPostoPadrao(const ContextoSistema& ctx, int Tipo, qint32 NrServ, int Empresa)
{
    DBFunc* db = &ctx.BancoPrincipal();
    const QString tabela = QStringLiteral("CadPosto inner join CadGruMaq on CadPosto.Tipo = CadGruMaq.Codigo");
    // Company 0 leaves the company condition out and so searches all of them. The existence test
    // and the final search share this filter, so both apply the same conditions.
    auto filtro = [&](int empresa) {
        QString f = QStringLiteral("CadPosto.Inativo = 0 and CadGruMaq.Tipo = ") + db->LiteralInteiro(Tipo);
        if (empresa != 0)
            f += QStringLiteral(" and CadPosto.Empresa = ") + db->LiteralInteiro(empresa);
        return f;
    };
    // The order's company is looked up only when the caller gave none. An empty or non-numeric
    // result counts as 0.
    if (NrServ != 0 && Empresa == 0) {
        const QVariant e = db->DBSeek(QStringLiteral("CadOS"), QStringLiteral("Empresa"),
                                      QStringLiteral("NrServ = ") + db->LiteralInteiro(NrServ));
        Empresa = RuntimeVB::IsNumeric(e) && !RuntimeVB::TextoDe(e).isEmpty() ? RuntimeVB::CLng(e) : 0;
        // If the order belongs to company 3 and no active workstation of this type exists there,
        // the search widens to every company. A company given by the caller gets no such fallback,
        // and the result can then be empty.
        if (Empresa != 0 && !db->RecordExists(tabela, filtro(Empresa)))
            Empresa = 0;
    }
    return RuntimeVB::TextoDe(db->DBSeek(tabela, QStringLiteral("CadPosto.Codigo"), filtro(Empresa)));
}

int AbreArquivo(const ContextoSistema& ctx, const QString& Arquivo, const QString& Parametros)
{
    Q_UNUSED(Parametros);
    // Text without a scheme is taken as a local path, relative to the current folder. A web
    // address keeps its scheme and so skips the existence test below.
    const QUrl url = QUrl::fromUserInput(Arquivo, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return 2;
    // A registered AberturaDesktop service takes the opening; Qt's own desktop service is used
    // only when there is none.
    AberturaDesktop* desktop = ctx.Servicos().Procura<AberturaDesktop>();
    const bool aberto = desktop ? desktop->Abre(url) : QDesktopServices::openUrl(url);
    return aberto ? 42 : 31;
}

int ImprimeArquivo(const QString& Arquivo, const QString& Parametros)
{
    Q_UNUSED(Parametros);
    if (!QFileInfo::exists(Arquivo))
        return 2;
    // The "--" ends the options, so a file name that begins with a hyphen is still read as a file.
    // The start does not wait for lp, so 42 says nothing about the printing itself.
    return QProcess::startDetached(QStringLiteral("lp"), {QStringLiteral("--"), Arquivo}) ? 42 : 31;
}

bool BaixaArquivo(const ContextoSistema& ctx, const QString& Endereco, const QString& ArquivoDestino)
{
    try {
        QNetworkAccessManager rede;
        const QString proxy = RuntimeVB::TextoDe(LeParametro(ctx, QStringLiteral("Proxy"), QString()));
        const int porta = static_cast<int>(
            RetornaNumero(LeParametro(ctx, QStringLiteral("PortaProxy"), QStringLiteral("0"))));
        const QString usuario = RuntimeVB::TextoDe(LeParametro(ctx, QStringLiteral("UserProxy"), QString()));
        const QString senha = RuntimeVB::TextoDe(LeParametro(ctx, QStringLiteral("Password"), QString()));
        // With one of the four values missing the request goes direct; NoProxy is set explicitly,
        // so it also overrides a proxy set for the whole application.
        if (!proxy.isEmpty() && porta != 0 && !usuario.isEmpty() && !senha.isEmpty())
            rede.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy, static_cast<quint16>(porta), usuario, senha));
        else
            rede.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

        QNetworkRequest pedido{QUrl(Endereco)};
        QNetworkReply* resposta = rede.get(pedido);
        // The local loop turns the asynchronous request into a wait, while other events of the
        // program still run. The loop is entered only if the reply is unfinished, since a finished
        // signal already sent would never end it.
        QEventLoop espera;
        QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
        if (!resposta->isFinished())
            espera.exec();
        // From here the reply is deleted on every way out. Being declared after rede, it is
        // destroyed before the manager that is its parent.
        std::unique_ptr<QNetworkReply> dono(resposta);
        const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means that no HTTP answer came, so the network's error is raised and reported
        // by the catch below. An answer such as 404 returns false without a message.
        if (!status.isValid())
            throw ErroSistema(-2147012867, resposta->errorString());
        if (status.toInt() != 200)
            return false;
        // The target is opened only after a 200, so a refused request leaves an existing file as
        // it was.
        SalvaBytesEmArquivo(resposta->readAll(), ArquivoDestino);
        return true;
    } catch (...) {
        TrataErro(ctx, QString(), nullptr);
        return false;
    }
}

void SalvaBytesEmArquivo(const QByteArray& Bytes, const QString& Arquivo)
{
    QFile f(Arquivo);
    // A write that takes fewer bytes than given counts as a failure, under the same error as a
    // file that cannot be opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + Arquivo);
}

void CriaPastasSistema(const ContextoSistema& ctx)
{
    for (const char* nome : {"Banco de Dados", "Graficos", "Util", "Anexos", "Orcamentos"}) {
        const QString pasta = ctx.Caminho(QString::fromUtf8(nome));
        // mkpath also creates missing parent folders. The first failure raises, so the folders
        // after it in the list are not tried.
        if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
            throw ErroSistema(75, QStringLiteral("Erro de caminho/arquivo: ") + pasta);
    }
}

QString LeConfiguracaoRegional(const QString& Tipo, const QLocale& Local)
{
    const QString valor = Tipo == QLatin1String("LOCALE_SDECIMAL") ? Local.decimalPoint()
                                                                   : Local.dateFormat(QLocale::ShortFormat);
    const qsizetype nul = valor.indexOf(QChar(0));
    return nul >= 0 ? valor.left(nul) : valor;
}

bool VerificaConfiguracaoRegional(ContextoSistema& ctx, const QLocale& Local)
{
    const QString permitir = ConfiguracaoUsuario::Le(ctx.TituloPrograma, QStringLiteral("ConfiguracaoRegional"),
                                                     QStringLiteral("PermitirOutras"))
                                 .toString();
    // Any non-zero number in the setting accepts every format, before the locale is looked at.
    if (RetornaNumero(permitir) != 0)
        return true;
    const QString data = LeConfiguracaoRegional(QStringLiteral("LOCALE_SSHORTDATE"), Local);
    bool dataAceita = false;
    // Letter case is ignored but the separator is not: "DD/MM/YYYY" passes and "dd-MM-yyyy" is
    // refused.
    for (const char* p : {"dd/MM/yyyy", "dd/MM/yy", "d/M/yy", "d/M/yyyy"})
        dataAceita = dataAceita || data.toUpper() == QString::fromLatin1(p).toUpper();
    if (!dataAceita) {
        ctx.dialogos->Mensagem(QStringLiteral("Formato da data incorreto nas configurações regionais. Esta "
                                              "inicialização será abortada.\r\n")
                                   + data,
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return false;
    }
    // Reached only when the date format passed, so the user gets at most one message per check.
    const QString decimal = LeConfiguracaoRegional(QStringLiteral("LOCALE_SDECIMAL"), Local);
    if (decimal != QLatin1String(",")) {
        ctx.dialogos->Mensagem(QStringLiteral("Símbolo decimal incorreto nas configurações regionais. Esta "
                                              "inicialização será abortada.\r\nSímbolo decimal: ")
                                   + decimal,
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
        return false;
    }
    return true;
}
