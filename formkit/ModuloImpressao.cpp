#include "formkit/ModuloImpressao.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/DestinoPdf.h"
#include "formkit/ObjetoImpressora.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace ModuloImpressao {

namespace {
const QString kSecaoImpressora = QStringLiteral("Impressora");
const QString kChaveSalva = QStringLiteral("NomeImpressoraDefault");
const QString kChavePrograma = QStringLiteral("ImpressoraPrograma");

std::function<QStringList()>& ListaImpressoras()
{
    static std::function<QStringList()> lista;
    return lista;
}

std::function<bool(bool, QStringList&)>& EnumeracaoImpressoras()
{
    static std::function<bool(bool, QStringList&)> enumeracao;
    return enumeracao;
}
} // namespace

EmpresaCabecalho LeEmpresaCabecalho(ContextoSistema& ctx, int empresa)
{
    EmpresaCabecalho r;
    DBFunc* db = ctx.DBPrincipal;
    if (!db)
        return r;
    RecordsetPtr rs = db->CarregaRecordset(QStringLiteral("SELECT EmpURLLogo,empnom,EmpCid FROM CadEmp WHERE CODIGO = ")
                                           + db->LiteralInteiro(empresa));
    if (rs && !rs->Eof()) {
        r.achou = true;
        r.logo = rs->Value(QStringLiteral("EmpURLLogo")).toString();
        r.nome = rs->Value(QStringLiteral("empnom")).toString();
        r.cidade = rs->Value(QStringLiteral("EmpCid")).toString();
    }
    return r;
}

void ImprimeCabecalho(ContextoSistema& ctx, ObjetoImpressora& imp, int empresa, const QString& titulo, bool ignorado,
                      bool marcador)
{
    ImprimeCabecalho(ctx, imp, empresa, LeEmpresaCabecalho(ctx, empresa), titulo, ignorado, marcador);
}

void ImprimeCabecalho(ContextoSistema& ctx, ObjetoImpressora& imp, int empresa, const EmpresaCabecalho& dados,
                      const QString& titulo, bool ignorado, bool marcador)
{
    Q_UNUSED(ignorado);
    DBFunc* db = ctx.DBPrincipal;
    const QString &logo = dados.logo, &nome = dados.nome, &cidade = dados.cidade;
    if (!dados.achou) {
        ctx.dialogos->Mensagem(QStringLiteral("Empresa Excluída do Cadastro de Empresas. Código ")
                                   + QString::number(empresa),
                               Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return;
    }

    imp.DefineMonocromatico(true);
    imp.DefineFontBold(false);
    imp.DefineFontName(QStringLiteral("Bookman Old Style"));
    imp.DefineFontSize(10);
    imp.ScaleLeft = -100;
    imp.ScaleTop = 0;

    bool usaLogo = false;
    try {
        usaLogo = RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("LogoCabecalho"), QStringLiteral("0")));
    } catch (const ErroSistema&) {
        usaLogo = false; // a parameter that is not a flag prints the name
    }
    const QImage figura = usaLogo && ExisteArquivo(logo) ? QImage(logo) : QImage();
    if (!figura.isNull()) {
        imp.PaintPicture(figura, 80, 100, 3000, 900);
        imp.CurrentY = 700;
    } else {
        imp.Imprime();
        imp.DefineFontBold(true);
        imp.DefineFontSize(14);
        imp.Imprime(nome);
        imp.DefineFontBold(false);
        imp.DefineFontSize(10);
    }

    imp.CurrentY = 400;
    imp.DefineFontSize(6);
    const QString linha = QStringLiteral("Usuario: ") + ctx.NomeUsuario + QStringLiteral(" - Hora: ")
        + db->Hora().toString(QStringLiteral("hh:mm")) + QStringLiteral("     Página: ") + QString::number(imp.Page());
    imp.CurrentX = imp.ScaleWidth() - imp.TextWidth(linha) - 1000;
    imp.Imprime(linha);

    const QDate hoje = ctx.relogio->Agora().date();
    imp.DefineFontSize(10);
    imp.CurrentY = 979;
    imp.CurrentX = 3500;
    imp.Imprime(cidade + QStringLiteral(", ") + hoje.toString(QStringLiteral("dd")) + QStringLiteral(" de ")
                + RuntimeVB::MonthName(hoje.month()) + QStringLiteral(" de ") + hoje.toString(QStringLiteral("yyyy")));

    imp.ScaleTop = -300;
    if (!titulo.isEmpty()) {
        imp.Imprime();
        imp.DefineFontBold(true);
        imp.DefineFontUnderline(true);
        imp.DefineFontSize(14);
        imp.CurrentX = (imp.ScaleWidth() - imp.TextWidth(titulo)) / 2 + imp.ScaleLeft;
        imp.Imprime(titulo);
        imp.DefineFontBold(false);
        imp.DefineFontUnderline(false);
    }
    if (marcador) {
        const QImage bala = CarregaMarcador(ctx);
        if (!bala.isNull())
            imp.PaintPicture(bala, 8000, -200, bala.width() * 15.0, bala.height() * 15.0);
    }
}

void ImprimeLinha(ContextoSistema& ctx, ObjetoImpressora& imp, const QString& texto, const ConfiguracaoPagina& pagina)
{
    if (imp.CurrentY > imp.ScaleHeight() - pagina.MargemInferior) {
        imp.NovaPagina();
        ImprimeCabecalho(ctx, imp, 1, pagina.Titulo, false, false);
        imp.DefineFontName(pagina.NomeFonte);
        imp.DefineFontSize(pagina.TamanhoFonte);
        imp.Imprime();
        imp.Imprime();
    }
    imp.CurrentX = pagina.MargemEsquerda;
    imp.Imprime(texto);
}

QString AlinhaTexto(const QString& texto, int n, int alinhamento)
{
    n = std::clamp(n, 0, 255);
    const QString cortado = texto.left(n);
    const int faltam = n - static_cast<int>(cortado.size());
    switch (alinhamento) {
    case 0: return cortado + QString(faltam, QLatin1Char(' '));
    case 1: return QString(faltam, QLatin1Char(' ')) + cortado;
    case 2: {
        const int esquerda = static_cast<int>(RuntimeVB::Round(faltam / 2.0));
        return QString(esquerda, QLatin1Char(' ')) + cortado + QString(faltam - esquerda, QLatin1Char(' '));
    }
    default: return cortado;
    }
}

int RetornaTamanhoLargura(const ObjetoImpressora& imp, const QString& texto, double largura)
{
    for (int n = static_cast<int>(texto.size()); n >= 1; --n)
        if (imp.TextWidth(texto.left(n)) <= largura)
            return n;
    return 0;
}

QString CortaTextoLargura(const ObjetoImpressora& imp, const QString& texto, double largura)
{
    return texto.left(RetornaTamanhoLargura(imp, texto, largura));
}

QImage CarregaMarcador(const ContextoSistema& ctx)
{
    const QString caminho = ctx.Caminho(QStringLiteral("Graficos/Marcador.gif"));
    return ExisteArquivo(caminho) ? QImage(caminho) : QImage();
}

bool ExisteArquivo(const QString& caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo fi(caminho);
    return fi.exists() && fi.isFile();
}

void DefineListaImpressoras(std::function<QStringList()> lista)
{
    ListaImpressoras() = std::move(lista);
}

QStringList ImpressorasInstaladas()
{
    if (ListaImpressoras())
        return ListaImpressoras()();
    return QPrinterInfo::availablePrinterNames();
}

void DefineEnumeracaoImpressoras(std::function<bool(bool, QStringList&)> enumeracao)
{
    EnumeracaoImpressoras() = std::move(enumeracao);
}

bool EnumeraImpressoras(bool redeRemota, QStringList& nomes)
{
    nomes.clear();
    if (EnumeracaoImpressoras())
        return EnumeracaoImpressoras()(redeRemota, nomes);
    // The print system lists the local queues and those of other hosts it is connected to alike.
    nomes = QPrinterInfo::availablePrinterNames();
    return true;
}

bool ImpressoraExiste(const QString& nome)
{
    return DestinoPdf::EhDestinoPdf(nome) || ImpressorasInstaladas().contains(nome);
}

QString ImpressoraPrograma(const ContextoSistema& ctx)
{
    const QString salva = ConfiguracaoUsuario::Le(ctx.TituloPrograma, kSecaoImpressora, kChavePrograma).toString();
    if (DestinoPdf::EhDestinoPdf(salva))
        return DestinoPdf::Nome();
    const QStringList instaladas = ImpressorasInstaladas();
    if (!salva.isEmpty() && instaladas.contains(salva))
        return salva;
    // With no print queue at all, what is printed goes to a PDF file.
    if (instaladas.isEmpty())
        return DestinoPdf::Nome();
    const QString padrao = QPrinterInfo::defaultPrinterName();
    return instaladas.contains(padrao) ? padrao : instaladas.front();
}

void DefineImpressoraPrograma(const ContextoSistema& ctx, const QString& nome)
{
    ConfiguracaoUsuario::Grava(ctx.TituloPrograma, kSecaoImpressora, kChavePrograma, nome);
}

void TrocaImpressoraPadrao(const ContextoSistema& ctx, const QString& nome, bool trocar)
{
    if (trocar) {
        if (nome.isEmpty())
            return;
        ConfiguracaoUsuario::Grava(ctx.TituloPrograma, kSecaoImpressora, kChaveSalva, ImpressoraPrograma(ctx));
        if (ImpressoraExiste(nome))
            DefineImpressoraPrograma(ctx, nome);
        return;
    }
    const QString salva = ConfiguracaoUsuario::Le(ctx.TituloPrograma, kSecaoImpressora, kChaveSalva).toString();
    if (!salva.isEmpty() && ImpressoraExiste(salva))
        DefineImpressoraPrograma(ctx, salva);
}

QString GetMeusDocumentos()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return QString();
    return pasta;
}

QString RetornaArquivoTemp(const QString& extensao)
{
    QString pasta = GetMeusDocumentos();
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    const QString final = extensao.isEmpty() ? QStringLiteral(".tmp") : QStringLiteral(".") + extensao;
    for (;;) {
        const QString base = QStringLiteral("tmp%1").arg(QRandomGenerator::global()->bounded(0x100000), 5, 16,
                                                         QLatin1Char('0'));
        const QString caminho = QDir(pasta).filePath(base.toUpper() + final);
        if (!QFileInfo::exists(caminho)
            && !QFileInfo::exists(QDir(pasta).filePath(base.toUpper() + QStringLiteral(".tmp"))))
            return caminho;
    }
}

} // namespace ModuloImpressao
