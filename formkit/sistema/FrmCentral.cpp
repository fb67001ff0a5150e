#include "formkit/sistema/FrmCentral.h"

#include "core/base/AberturaDesktop.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/MD5.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloAjuda.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {
const QString kTituloCentral = QStringLiteral("Login - Central de Relacionamento");
} // namespace

FrmCentral::FrmCentral(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCentral"));
    setWindowTitle(QStringLiteral("Central de Relacionamento YEM"));
    resize(PixelsDeTwips(12225), PixelsDeTwips(9210));
}

void FrmCentral::showEvent(QShowEvent* ev)
{
    QWidget::showEvent(ev);
    if (m_iniciado)
        return;
    m_iniciado = true;
    QTimer::singleShot(1, this, [this] {
        Entra();
        close();
    });
}

bool FrmCentral::EhDigest(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}$"));
    return re.match(texto).hasMatch();
}

QString FrmCentral::EnderecoPortal(const ContextoSistema& ctx, const QString& email, const QString& digest)
{
    return ModuloAjuda::EnderecoPortal(ctx) + QString::fromLatin1(QUrl::toPercentEncoding(email, "@."))
        + QStringLiteral("_*_") + digest;
}

bool FrmCentral::Entra()
{
    DBFunc* db = m_ctx.DBPrincipal;
    QString email, digest;
    try {
        if (db) {
            auto r = db->ConsultaRecordset(
                QStringLiteral("select Email, SenhaHelp from CadUsu where UsuNom = ? and Inativo = 0 limit 1"),
                {m_ctx.NomeUsuario}, false);
            if (r && r.Valor() && r.Valor()->RecordCount() > 0) {
                r.Valor()->MoveFirst();
                email = RuntimeVB::TextoDe(r.Valor()->Value(0)).trimmed();
                digest = RuntimeVB::TextoDe(r.Valor()->Value(1));
            }
        }
        while (email.isEmpty()) {
            const auto resposta = m_ctx.dialogos->InputBox(
                QStringLiteral("Informe o email de acesso a central de relacionamento yem:"), kTituloCentral, QString());
            if (!resposta || resposta->trimmed().isEmpty())
                return false;
            const QString e = resposta->trimmed();
            if (!e.contains(QLatin1Char('@')) || !e.contains(QLatin1Char('.'))) {
                m_ctx.dialogos->Mensagem(QStringLiteral("Email inválido!"), Dialogos::Icone::Critico, kTituloCentral);
                continue;
            }
            email = e;
        }
        if (digest.isEmpty()) {
            const auto senha = m_ctx.dialogos->InputBoxSenha(
                QStringLiteral("Informe a senha de acesso a central de relacionamento yem:"), kTituloCentral);
            if (!senha || senha->isEmpty())
                return false;
            digest = MD5().DigestStrToHexStr(*senha).toLower();
        } else if (!EhDigest(digest)) {
            // An old row holding the password itself.
            digest = MD5().DigestStrToHexStr(digest).toLower();
        }
        if (db) {
            db->Add(QStringLiteral("Email"), email);
            db->Add(QStringLiteral("SenhaHelp"), digest);
            db->Update(QStringLiteral("CadUsu"),
                       QStringLiteral("UsuNom = ") + db->LiteralTexto(m_ctx.NomeUsuario)
                           + QStringLiteral(" and Inativo = 0"));
        }
        setWindowTitle(QStringLiteral("Central de Relacionamento Yem - Usuário: ") + email);
    } catch (...) {
        return false;
    }
    const QUrl url(EnderecoPortal(m_ctx, email, digest), QUrl::TolerantMode);
    AberturaDesktop* desktop = m_ctx.Servicos().Procura<AberturaDesktop>();
    const bool aberto = desktop ? desktop->Abre(url) : QDesktopServices::openUrl(url);
    if (!aberto)
        m_ctx.dialogos->Mensagem(QStringLiteral("Não foi possível abrir o navegador de internet padrão."),
                                 Dialogos::Icone::Critico, m_ctx.TituloPrograma);
    return true;
}
