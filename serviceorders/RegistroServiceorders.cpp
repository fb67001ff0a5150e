#include "serviceorders/RegistroServiceorders.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/PostgresNativo.h"
#include "core/dados/TiposDados.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "core/telas/TelasContratadasCore.h"
#include "dbmaint/InstaladorObjetos.h"
#include "serviceorders/telas/FrmAltPed.h"
#include "serviceorders/telas/FrmAltPedFiltro.h"
#include "serviceorders/telas/FrmCadSeqLK.h"
#include "serviceorders/telas/FrmCadSeqPdr.h"
#include "serviceorders/telas/FrmCopOS.h"
#include "serviceorders/telas/FrmCopia.h"
#include "serviceorders/telas/FrmDefineMaterial.h"
#include "serviceorders/telas/FrmLisOS.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmOSListar.h"
#include "serviceorders/telas/FrmPos.h"
#include "serviceorders/telas/FrmSeqPadrao.h"
#include "serviceorders/telas/frmFiltroOs.h"
#include "sheets/ServicosFicha.h"
#include "sheets/TelasContratadasSheets.h"

#include <QApplication>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function where it is used.
static void CarregaRecursosServiceorders()
{
    // Registering the resources twice is harmless: Qt keeps one copy.
    static const bool carregados = [] {
        Q_INIT_RESOURCE(serviceorders_dados);
        return true;
    }();
    Q_UNUSED(carregados);
}

namespace {

// Positions saved before the function existed never had the mark: set it once, right after the
// function is created.
void MarcaPosicoesComTratamento(DBFunc& db)
{
    const QString sql = QStringLiteral(
        "UPDATE cadpos SET temtratamento = 1 "
        "WHERE coalesce(temtratamento, 0) <> 1 AND get_tem_tratamento_posicao(auto) = 1");
    QSqlDatabase conexao = db.VariavelADODBConnection();
    QString erro, estado;
    if (!ExecutaScriptPostgres(conexao, sql, &erro, &estado))
        throw ErroSistema(ErroSistema::E_FAIL, erro, QStringLiteral("CriaObjetosBanco - Get_Tem_Tratamento_Posicao"),
                          estado);
}

// The service-order screens run server procedures and functions that the file database lacks.
bool NoServidor(ContextoSistema& ctx)
{
    if (!ctx.DBPrincipal || ctx.DBPrincipal->TipoBanco != kBancoArquivo)
        return true;
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(QStringLiteral("As ordens de serviço precisam do banco de dados no servidor."),
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return false;
}

// The order forms open only on the server's database.
template <class F>
QWidget* NovaNoServidor(ContextoSistema& c)
{
    return NoServidor(c) ? new F(c) : nullptr;
}

// The request list adds to the open mass change's list.
QWidget* NovaListaPedidos(ContextoSistema& c)
{
    if (!NoServidor(c))
        return nullptr;
    FrmAltPed* lista = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if ((lista = qobject_cast<FrmAltPed*>(w)))
            break;
    return new FrmAltPedFiltro(c, lista);
}

// The positions editor checks its own right when it opens, whoever opens it.
QWidget* NovaTelaPosicoes(ContextoSistema& c)
{
    if (!NoServidor(c))
        return nullptr;
    if (!ClsAcesso(&c).Liberado(QStringLiteral("MnPos"))) {
        if (c.dialogos)
            c.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para abrir esta tela."),
                                 Dialogos::Icone::Informacao, c.TituloPrograma);
        return nullptr;
    }
    return new FrmPos(c);
}

// The sheet editor's "Define Material": the same dialog, in sheet mode, modal over the editor.
class DefinicaoMaterialOS : public DefinicaoMaterialFicha {
public:
    explicit DefinicaoMaterialOS(ContextoSistema& ctx) : m_ctx(ctx) {}
    void DefineMaterial(QWidget* Pai, bool Alterar, bool isOS, qint32 Ficha, qint32 AutoItemPT,
                        const QString& Posto) override
    {
        auto* tela = new FrmDefineMaterial(m_ctx, Pai);
        tela->setAttribute(Qt::WA_DeleteOnClose);
        tela->Alterar = Alterar;
        tela->isOS = isOS;
        tela->Ficha = Ficha;
        tela->AutoItemPT = AutoItemPT;
        tela->Posto = Posto;
        MostraForm(tela, 1);
    }

private:
    ContextoSistema& m_ctx;
};

} // namespace

void RegistraServiceorders(ContextoSistema& ctx)
{
    // The server objects the order module runs from its statements are its own (the costs and
    // times of an order, the released quantities, the sequence procedures); the upper
    // subsystems' services are wired by the program.
    CarregaRecursosServiceorders();
    InstaladorObjetos::RegistraTextos(ctx, QStringLiteral(":/serviceorders/sql"));
    InstaladorObjetos::RegistraAposCriar(ctx, QStringLiteral("Get_Tem_Tratamento_Posicao"), MarcaPosicoesComTratamento);
    ctx.Servicos().Registra<DefinicaoMaterialFicha>(std::make_shared<DefinicaoMaterialOS>(ctx));
    // the screens other libraries open, with their arguments
    RegistraTela<TelaRoteiroPadrao, FrmSeqPadrao>(ctx, QStringLiteral("FrmSeqPadrao"),
                                                  [](FrmSeqPadrao& f, const TelaRoteiroPadrao& a) {
                                                      f.ModoFicha = a.ModoFicha;
                                                      f.Codigo = a.Codigo;
                                                      f.Qtd = a.Qtd;
                                                  });
    RegistraTela<TelaPosicoesOS, FrmPos>(ctx, QStringLiteral("FrmPos"),
                                         [](FrmPos& f, const TelaPosicoesOS& a) { f.AbreOS(a.Numero); });
    // clang-format off
    RegistraFormularios(ctx, QStringLiteral("serviceorders"), {
        {"FrmOS", NovaNoServidor<FrmOS>},
        {"frmFiltroOs", NovaNoServidor<frmFiltroOs>},
        {"FrmOSListar", NovaNoServidor<FrmOSListar>},
        {"FrmLisOS", NovaNoServidor<FrmLisOS>},
        {"FrmCopia", NovaNoServidor<FrmCopia>},
        {"FrmCopOS", NovaNoServidor<FrmCopOS>},
        {"FrmAltPed", NovaNoServidor<FrmAltPed>},
        {"FrmAltPedFiltro", NovaListaPedidos},
        {"FrmCadSeqPdr", NovaNoServidor<FrmCadSeqPdr>},
        {"FrmSeqPadrao", NovaNoServidor<FrmSeqPadrao>},
        {"FrmDefineMaterial", NovaNoServidor<FrmDefineMaterial>},
        {"FrmCadSeqLK", NovaNoServidor<FrmCadSeqLK>},
        {"FrmPos", NovaTelaPosicoes},
    });
    // clang-format on
}
