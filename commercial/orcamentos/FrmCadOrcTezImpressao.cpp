// The quote document from the editor: printed through the report launcher, saved as a PDF in the
// program's quote folder, or that PDF sent by e-mail to the quote's contact.
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuleMail.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

bool Ligado(const ContextoSistema& ctx, const char* parametro)
{
    return RetornaNumero(LeParametroTez(ctx, QLatin1String(parametro), QStringLiteral("0"))) != 0;
}

// An approved quote is final: sending it again leaves its status.
bool EstaAprovado(DBFunc& db, qint32 AutoOrcTez)
{
    return TipoStatusOrc::Final(static_cast<int>(
        RetornaNumero(db.ConsultaValor(QStringLiteral("SELECT s.tipo FROM cadorctez o JOIN cadstatusorc s"
                                                      " ON s.idcadstatusorc = o.situacao WHERE o.auto = ?"),
                                       {AutoOrcTez})
                          .ValorOuLanca())));
}

} // namespace

QString FrmCadOrcTez::ArquivoPdfOrcamento(const ContextoSistema& ctx, qint32 Orcamento)
{
    // The number is the only part that varies, so the name cannot leave the folder; the accented
    // name in its composed form, as the desktop's file manager writes it.
    const QString nome = QStringLiteral("Orçamento %1.pdf").arg(Orcamento).normalized(QString::NormalizationForm_C);
    return QDir(QDir(ctx.PastaApp).filePath(QStringLiteral("Orcamentos"))).filePath(nome);
}

QString FrmCadOrcTez::AssuntoEmailOrcamento(const ContextoSistema& ctx, qint32 Orcamento, const QString& EmpFan,
                                            const QString& NomeCli)
{
    QString assunto;
    if (Ligado(ctx, "NomeEmpresaEmail")) {
        assunto = QStringLiteral("Orçamento %1 Nº: %2").arg(EmpFan).arg(Orcamento);
        if (Ligado(ctx, "NomeCliEmail"))
            assunto = QStringLiteral("Orçamento %1 - %2").arg(Orcamento).arg(NomeCli);
    }
    if (assunto.isEmpty())
        assunto = QStringLiteral("Orçamento %1").arg(Orcamento);
    return assunto;
}

void FrmCadOrcTez::OrcamentoCrystal(int Modo, qint32 AutoOrcTez)
{
    ContextoSistema& ctx = Contexto();
    DBFunc& db = Banco();
    try {
        const QVector<QVector<QVariant>> dados = db.ConsultaLinhas(
            QStringLiteral("SELECT o.atual, o.orcamento, coalesce((SELECT k.email FROM cadclicon k"
                           " WHERE k.codcli = o.cliente AND k.contato = o.contato ORDER BY k.email LIMIT 1), ''),"
                           " e.empfan, c.nomecli, coalesce(f.assinatura, ''), o.responsavel"
                           " FROM cadorctez o JOIN cademp e ON e.codigo = o.empresa"
                           " JOIN cadcli c ON c.codicli = o.cliente JOIN cadfuntez f ON f.codigo = o.responsavel"
                           " WHERE o.auto = ?"),
            {AutoOrcTez});
        if (dados.isEmpty())
            return;
        const QVector<QVariant>& d = dados[0];
        const bool atual = RetornaNumero(d[0]) != 0;
        const qint32 numero = static_cast<qint32>(RetornaNumero(d[1]));
        const QString email = RuntimeVB::TextoDe(d[2]).trimmed();
        const QString assinatura = RuntimeVB::TextoDe(d[5]);
        const qint32 responsavel = static_cast<qint32>(RetornaNumero(d[6]));
        if (Ligado(ctx, "ValidaMargemMinOrc") && !ModuloOrcamento::ValidaMargemMinima(Contexto(), AutoOrcTez))
            return;

        Ampulheta ampulheta;
        // A script that answers anything cancels the output, silently.
        ClsCampo resposta;
        resposta.Text = QString();
        ExecutaGancho(ctx, 700, {.tela = this, .resposta = &resposta});
        if (!resposta.Text.isEmpty())
            return;
        const QString assunto = AssuntoEmailOrcamento(Contexto(), numero, RuntimeVB::TextoDe(d[3]).trimmed(),
                                                      RuntimeVB::TextoDe(d[4]).trimmed());

        std::unique_ptr<RelatorioScripts> relatorio = NovoRelatorio(ctx);
        const QString formula = QStringLiteral("{CadOrcTez.Auto} = %1").arg(AutoOrcTez);
        if (Modo == 0) {
            relatorio->Gera(QStringLiteral("OrcTez"), formula, QStringLiteral("Orçamento."), QString());
            return;
        }
        if (!atual) {
            Informa(QStringLiteral("Só é permitido enviar E-Mail/salvar PDF da última revisão."));
            return;
        }
        const QString arquivo = ArquivoPdfOrcamento(ctx, numero);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        if (QFileInfo::exists(arquivo))
            QFile::remove(arquivo);
        // A failed export stops here, after the launcher's message: nothing is mailed or marked.
        if (!GravaPdfOrcamento(*relatorio, formula, arquivo))
            return;

        if (Modo == 1) {
            // The desktop's composer cannot send unseen, so EmailOutlook sends through the
            // responsible employee's SMTP server too; it only keeps the PDF in the folder.
            const bool mantemArquivo = Ligado(ctx, "EmailOutlook");
            QString usuario;
            if (ModuleMail::ConfiguraEmail(ctx, responsavel, QString(), QString(), QString(), QString(), false, usuario)
                && ModuleMail::EnviaEmail(ctx, email, assunto, assinatura, arquivo).isEmpty()) {
                ModuloOrcamento::MarcaOrcamentoEnviado(Contexto(), AutoOrcTez);
                Informa(QStringLiteral("Email enviado com sucesso!"));
            }
            if (!mantemArquivo && QFileInfo::exists(arquivo))
                QFile::remove(arquivo);
        } else if (Modo == 2) {
            AbreArquivo(ctx, QFileInfo(arquivo).absolutePath(), QString());
            const QString onde = QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath());
            if (ModuloOrcamento::MarcaOrcamentoEnviado(Contexto(), AutoOrcTez))
                Informa(QStringLiteral("PDF do orçamento salvo em:\n%1\n\nO orçamento agora está Enviado.").arg(onde));
            else if (EstaAprovado(db, AutoOrcTez))
                Informa(QStringLiteral("PDF do orçamento salvo em:\n%1\n\nO orçamento está Aprovado e continua "
                                       "Aprovado.")
                            .arg(onde));
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("OrcamentoCrystal"));
    }
}

bool FrmCadOrcTez::GravaPdfOrcamento(RelatorioScripts& Relatorio, const QString& Formula, const QString& Arquivo)
{
    // The report goes to a file of its own beside the target, which then takes the target's place
    // whole: a failed export never leaves a partial document under the quote's name.
    QTemporaryFile temporario(QFileInfo(Arquivo).absolutePath() + QStringLiteral("/orcamento-XXXXXX.pdf"));
    if (!temporario.open()) {
        Informa(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(Arquivo));
        return false;
    }
    temporario.close();
    if (!Relatorio.Gera(QStringLiteral("OrcTez"), Formula, QString(), temporario.fileName()))
        return false;
    QFile gerado(temporario.fileName());
    QSaveFile destino(Arquivo);
    if (!gerado.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly) || destino.write(gerado.readAll()) < 0
        || !destino.commit()) {
        Informa(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(Arquivo));
        return false;
    }
    return true;
}

void FrmCadOrcTez::CmdImprimir_Click()
{
    const qint32 orc = AutoAtual();
    if (orc != 0 && Cadastro().Modo() == ClsCadastro::Navegacao)
        OrcamentoCrystal(0, orc);
}

void FrmCadOrcTez::CmdEnviaEmail_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    if (!Pergunta(QStringLiteral("Realmente deseja enviar esse orçamento via E-Mail?")))
        return;
    OrcamentoCrystal(1, orc);
    Cadastro().Atualizar();
    DefineCodigoCadastro(QString::number(orc));
}

void FrmCadOrcTez::CmdSalvaPdf_Click()
{
    const qint32 orc = AutoAtual();
    if (orc == 0 || Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    OrcamentoCrystal(2, orc);
    Cadastro().Atualizar();
    DefineCodigoCadastro(QString::number(orc));
}
