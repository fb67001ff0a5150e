#include "formkit/script/clsScript.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/vbscript/ObjetoDBFuncVB.h"
#include "formkit/script/CatalogoScripts.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/MotorJS.h"
#include "formkit/script/VigiaScript.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

namespace {

struct EntradaCache {
    QDateTime carregado; // invalid: never loaded
    QString fonte;
};
using CacheScripts = QHash<QString, EntradaCache>;

// One cache per process (per context), shared by every host.
CacheScripts& Cache(ContextoSistema& ctx)
{
    return ctx.EstadoBiblioteca<CacheScripts>();
}

QDateTime Agora(ContextoSistema& ctx)
{
    return ctx.relogio ? ctx.relogio->Agora() : QDateTime::currentDateTime();
}

} // namespace

clsScript::clsScript(ContextoSistema* contexto) : m_ctx(*contexto)
{
    CriaMotor();
}

clsScript::~clsScript() = default;

void clsScript::CriaMotor()
{
    m_vb.reset();
    m_js.reset();
    if (m_linguagem == 0) {
        m_vb = std::make_unique<InterpretadorVB>(&m_ctx);
        ObjetoDBFuncVB::Instala(*m_vb);
        ListViewVB::Instala(*m_vb);
    } else {
        m_js = std::make_unique<MotorJS>(&m_ctx);
    }
}

void clsScript::setLinguagem(qint32 Linguagem)
{
    if ((Linguagem == 0) == (m_linguagem == 0)) {
        m_linguagem = Linguagem;
        return;
    }
    m_linguagem = Linguagem;
    CriaMotor();
    // What the screen exposed before choosing the language is still there for the new engine.
    for (const Exposto& e : m_expostos)
        Expoe(e);
}

void clsScript::Expoe(const Exposto& e)
{
    if (e.objeto) {
        if (m_vb)
            m_vb->AdicionaObjeto(e.nome, e.objeto, e.globais);
        else
            m_js->AdicionaObjeto(e.nome, e.objeto, e.globais);
        return;
    }
    if (m_vb)
        m_vb->AdicionaObjeto(e.nome, e.qobjeto.data(), e.globais);
    else
        m_js->AdicionaObjeto(e.nome, e.qobjeto.data(), e.globais);
}

void clsScript::Add(QObject* Objeto, const QString& NomeObjeto)
{
    Exposto e{NomeObjeto, nullptr, Objeto, false};
    m_expostos.push_back(e);
    Expoe(e);
}

void clsScript::Add(std::shared_ptr<ObjetoVB> Objeto, const QString& NomeObjeto)
{
    Exposto e{NomeObjeto, std::move(Objeto), nullptr, false};
    m_expostos.push_back(e);
    Expoe(e);
}

void clsScript::AddTela(QWidget& Tela)
{
    Exposto e{Tela.objectName(), nullptr, &Tela, true};
    m_expostos.push_back(e);
    Expoe(e);
}

void clsScript::Define_hWnd(QWidget* Janela)
{
    m_janela = Janela;
}

void clsScript::Reseta()
{
    m_expostos.clear();
    if (m_vb)
        m_vb->Reseta();
    else
        m_js->Reseta();
}

bool clsScript::ExecutaScript(qint32 ID_Script)
{
    ResultadoVB r;
    {
        Ampulheta ampulheta;
        const QString fonte = getScript(ID_Script);
        if (!fonte.isEmpty()) {
            // The engine is stopped from outside when the run takes longer than the limit.
            VigiaScript vigia(TimeOut, [this] {
                if (m_vb)
                    m_vb->Interrompe();
                else
                    m_js->Interrompe();
            });
            r = m_vb ? m_vb->Executa(fonte) : m_js->Executa(fonte);
        }
    }
    if (!r.Ok())
        m_ctx.dialogos->MsgBox(QStringLiteral("Erro: %1 - %2\nLinha: %3\nScript ID: %4")
                                   .arg(r.Numero)
                                   .arg(r.Descricao)
                                   .arg(r.Linha)
                                   .arg(ID_Script),
                               Dialogos::Botoes::OK, Dialogos::Icone::Critico, m_ctx.TituloPrograma);
    if (ResetaScriptAposExecutar)
        Reseta();
    return r.Ok();
}

QString clsScript::getScript(qint32 ID_Script)
{
    CacheScripts& cache = Cache(m_ctx);
    EntradaCache& e = cache[ChaveCache(ID_Script)];
    const QDateTime agora = Agora(m_ctx);
    if (e.carregado.isValid() && e.carregado.msecsTo(agora) <= 60000)
        return e.fonte;
    e.carregado = agora;
    e.fonte.clear();
    DBFunc* db = m_ctx.DBPrincipal;
    if (!db)
        return QString();
    // A failed read has been reported by the data-access object; the source is then empty.
    const auto r = db->ConsultaValor(QStringLiteral("select fonte from cadscript where id_script = ? limit 1"),
                                     {ID_Script});
    if (r.Ok() && !r.Valor().isNull())
        e.fonte = r.Valor().toString();
    return e.fonte;
}

bool clsScript::SalvaScript(qint32 ID_Script, const QString& CodigoFonte)
{
    DBFunc* db = m_ctx.DBPrincipal;
    if (!db)
        return false;
    const QString filtro = QStringLiteral("ID_Script=") + QString::number(ID_Script);
    db->RemoveAll();
    db->Add(QStringLiteral("Fonte"), CodigoFonte);
    bool ok;
    if (!db->RecordExists(QStringLiteral("CadScript"), filtro)) {
        db->Add(QStringLiteral("ID_Script"), ID_Script);
        ok = db->Insert(QStringLiteral("CadScript")).toInt() != 0;
    } else {
        ok = db->Update(QStringLiteral("CadScript"), filtro);
    }
    db->RemoveAll();
    // Only a source that reached the table goes into the cache: this program must not run a text
    // that nobody else will see.
    if (ok)
        GuardaNoCache(ID_Script, CodigoFonte);
    return ok;
}

void clsScript::GuardaNoCache(qint32 ID_Script, const QString& CodigoFonte)
{
    EntradaCache& e = Cache(m_ctx)[ChaveCache(ID_Script)];
    e.carregado = Agora(m_ctx);
    e.fonte = CodigoFonte;
}

bool clsScript::DeletaScript(qint32 ID_Script)
{
    DBFunc* db = m_ctx.DBPrincipal;
    if (!db)
        return false;
    return db->Delete(QStringLiteral("CadScript"), QStringLiteral("ID_Script=") + QString::number(ID_Script));
}

QString clsScript::getDescricaoScript(qint32 ID_Script)
{
    return CatalogoScripts::Descricao(ID_Script, m_ctx.DBPrincipal);
}
