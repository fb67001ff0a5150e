#include "core/dados/ClsAcesso.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"

namespace {
DBFunc& Banco(ContextoSistema& ctx)
{
    if (!ctx.DBPrincipal)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (banco de dados principal)"));
    return *ctx.DBPrincipal;
}

qint16 Bool16(const QVariant& v)
{
    return !RuntimeVB::IsNull(v) && RuntimeVB::CBool(v) ? ClsAcessoOpc::Verdadeiro : ClsAcessoOpc::Falso;
}

// Tipo of the key in this system's catalogue: 1 menu entry, 2 special permission, 0 not there.
int TipoNoCatalogo(DBFunc& db, const QString& objeto)
{
    const QVariant tipo = db.DBSeek(QStringLiteral("CadMenus"), QStringLiteral("Tipo"),
                                    QStringLiteral("objeto = ") % db.LiteralTexto(objeto)
                                        % QStringLiteral(" and aplicativo = ")
                                        % QString::number(ClsAcesso::kAplicativo),
                                    true, true);
    return RuntimeVB::IsNull(tipo) || !tipo.isValid() ? 0 : tipo.toInt();
}
} // namespace

ClsAcesso::ClsAcesso(ContextoSistema& contexto) : m_ctx(contexto)
{}

ClsAcessoOpc ClsAcesso::Permissao(const QString& MnObjeto) const
{
    DBFunc& db = Banco(m_ctx);
    const QString sql = QStringLiteral("Select * from cadnivel where objeto = ") % db.LiteralTexto(MnObjeto)
        % QStringLiteral(" and grupo = ") % db.LiteralNumero(m_ctx.GrupoUsuario) % QStringLiteral(" and aplicativo = ")
        % QString::number(kAplicativo);
    const RecordsetPtr rs = db.CarregaRecordset(sql);
    if (!rs)
        throw ErroSistema(ErroSistema::E_FAIL,
                          QStringLiteral("Não foi possível ler os direitos de acesso de %1.").arg(MnObjeto),
                          QStringLiteral("ClsAcesso.Permissao"));
    ClsAcessoOpc opc;
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        opc.NaoAdd = Bool16(rs->Value(QStringLiteral("Inserir")));
        opc.NaoUpd = Bool16(rs->Value(QStringLiteral("Alterar")));
        opc.NaoDel = Bool16(rs->Value(QStringLiteral("Apagar")));
        opc.SomenteEmpresa = Bool16(rs->Value(QStringLiteral("SomenteEmp")));
        opc.NaoLib = ClsAcessoOpc::Verdadeiro;
    }
    // The maker's session sees every menu entry released; a registered user merely named like
    // the maker does not.
    if (TipoNoCatalogo(db, MnObjeto) == 1 && m_ctx.LoginFabricante)
        opc.NaoLib = ClsAcessoOpc::Verdadeiro;
    return opc;
}

qint32 ClsAcesso::getEmpresa() const
{
    DBFunc& db = Banco(m_ctx);
    const QVariant v = db.DBSeek(QStringLiteral("CadGruNivel"), QStringLiteral("IdEmpresa"),
                                 QStringLiteral("id=") % db.LiteralNumero(m_ctx.GrupoUsuario), true, true);
    if (!v.isValid() || RuntimeVB::IsNull(v))
        return 0;
    return static_cast<qint32>(v.toLongLong());
}

bool ClsAcesso::Liberado(const QString& MnObjeto) const
{
    if (m_ctx.LoginFabricante)
        return true;
    DBFunc& db = Banco(m_ctx);
    if (TipoNoCatalogo(db, MnObjeto) == 0)
        return true;
    return Permissao(MnObjeto).NaoLib != ClsAcessoOpc::Falso;
}
