#include "formkit/script/ClsFuncoes.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/vbscript/DicionarioVB.h"
#include "core/base/vbscript/ErroVB.h"
#include "core/base/vbscript/InterpretadorVB.h"
#include "core/base/vbscript/ObjetoQtVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/dados/Parametros.h"
#include "core/dados/vbscript/ObjetoDBFuncVB.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QWidget>
#include <functional>

namespace {

// The arguments of one script call.
struct Args {
    InterpretadorVB& vb;
    std::vector<ValorVB>& a;
    ValorVB V(size_t i) const
    {
        if (i >= a.size() || a[i].EhOmitido())
            throw ErroVB(ErroVB::NumeroArgumentos);
        return vb.Simples(a[i]);
    }
    // An object argument as given (V would take its default member).
    ValorVB O(size_t i) const
    {
        if (i >= a.size() || a[i].EhOmitido())
            throw ErroVB(ErroVB::NumeroArgumentos);
        return a[i];
    }
    QString T(size_t i) const { return V(i).TextoOuVazio(); }
    qint32 L(size_t i) const { return static_cast<qint32>(V(i).ParaLong()); }
    double D(size_t i) const { return V(i).ParaDouble(); }
    bool B(size_t i) const { return V(i).ParaBool(); }
    void N(size_t n) const
    {
        if (a.size() != n)
            throw ErroVB(ErroVB::NumeroArgumentos);
    }
};

// The operations of other subsystems: the one registered in the context, or a script error with
// the one message that says it is not available.
template <class I>
I& Servico(ContextoSistema& c)
{
    if (I* i = c.Servicos().Procura<I>())
        return *i;
    throw ErroVB(ErroVB::ChamadaInvalida, RegistroServicos::MensagemIndisponivel(I::Funcao()));
}

QVector<qint32> ListaDe(InterpretadorVB& vb, const ValorVB& v)
{
    QVector<qint32> lista;
    if (!v.EhObjeto() || v.EhNada())
        throw ErroVB(ErroVB::ObjetoObrigatorio);
    std::vector<ValorVB> nada;
    // A dictionary's keys (CriaLista makes them), or the elements of any other collection.
    std::vector<ValorVB> elementos;
    if (v.objeto()->NomeTipo().compare(QLatin1String("Dictionary"), Qt::CaseInsensitive) == 0) {
        std::vector<ValorVB> nada;
        const ValorVB chaves = v.objeto()->Chama(vb, QStringLiteral("Keys"), nada);
        if (chaves.EhMatriz())
            elementos = chaves.matriz()->dados;
    } else {
        elementos = v.objeto()->Elementos(vb);
    }
    for (const ValorVB& e : elementos)
        lista.append(static_cast<qint32>(vb.Simples(e).ParaLong()));
    return lista;
}

// A data-access object that a script created: it goes with the script's last reference.
class DBFuncDoScript : public ObjetoDBFuncVB {
public:
    explicit DBFuncDoScript(std::unique_ptr<DBFunc> db) : ObjetoDBFuncVB(db.get()), m_db(std::move(db)) {}

private:
    std::unique_ptr<DBFunc> m_db;
};

void ReportaErro(const ContextoSistema& ctx, const QString& rotina, long numero, const QString& descricao)
{
    try {
        throw ErroSistema(numero, descricao, rotina);
    } catch (...) {
        TrataErro(ctx, rotina);
    }
}

using Membro = std::function<ValorVB(ClsFuncoes&, ContextoSistema&, Args&)>;

} // namespace

struct MembrosFuncoes {
    static const QHash<QString, Membro>& Tabela();
};

ClsFuncoes::ClsFuncoes(ContextoSistema& ctx) : m_ctx(ctx)
{}

ClsFuncoes::~ClsFuncoes() = default;

std::shared_ptr<ClsFuncoes> ClsFuncoes::Instancia(ContextoSistema& ctx)
{
    return ctx.EstadoBiblioteca<ClsFuncoes>([&ctx] { return std::make_shared<ClsFuncoes>(ctx); });
}

bool ClsFuncoes::TemMembro(const QString& nome) const
{
    return MembrosFuncoes::Tabela().contains(nome.toLower());
}

double ClsFuncoes::RetornaMO(qint32 NrOrc, double Espessura, const QString& Posto)
{
    auto retorno = std::make_shared<DBFuncCol>();
    ExecutaGancho(m_ctx, 30,
                  {.extras = {{"Col", std::make_shared<ColecaoVB>(QVariantList{NrOrc, Espessura, Posto})},
                              {"Retorno", std::make_shared<ObjetoDBFuncColVB>(retorno)}},
                   .funcoes = false});
    return RuntimeVB::IsNumeric(retorno->Valor()) ? RuntimeVB::CDbl(retorno->Valor()) : 0;
}

double ClsFuncoes::RetornaFatorMultiplicacao(qint32 NrOrc, double Espessura, int Formato, double Largura,
                                             double Comprimento, double Peso, const QString& Posto)
{
    auto retorno = std::make_shared<DBFuncCol>();
    ExecutaGancho(m_ctx, 31,
                  {.extras = {{"Col",
                               std::make_shared<ColecaoVB>(
                                   QVariantList{NrOrc, Espessura, Formato, Largura, Comprimento, Peso, Posto})},
                              {"Retorno", std::make_shared<ObjetoDBFuncColVB>(retorno)}},
                   .funcoes = false});
    return RuntimeVB::IsNumeric(retorno->Valor()) ? RuntimeVB::CDbl(retorno->Valor()) : 0;
}

void ClsFuncoes::FichaSincroniza(qint32 NrFichaOrigem, const QString& Tipo, qint32 Cliente, const QString& Desenho,
                                 const QString& Revisao)
{
    DBFunc* db = m_ctx.DBPrincipal;
    if (!db)
        return;
    const QString tipo = Tipo.toUpper();
    const QString rotina = QStringLiteral("ClsFuncoes.FichaSincroniza");
    try {
        const auto alvos = db->ConsultaRecordset(
            QStringLiteral("select nrorc, quant from cadficha where nrorc <> ? and nrorc in (select nrorc from "
                           "cadficha where cliente = ? and coalesce(desenho, '') = ? and coalesce(revisao, '') = ?)"),
            {NrFichaOrigem, Cliente, Desenho, Revisao});
        if (!alvos.Ok() || !alvos.Valor())
            return;
        const auto origem = db->ConsultaRecordset(
            QStringLiteral("select * from caditemorc where tipo = ? and nrorc = ? order by auto"),
            {tipo, NrFichaOrigem});
        if (!origem.Ok() || !origem.Valor())
            return;
        const bool ehPT = tipo == QLatin1String("PT");
        const bool ligaPT = tipo == QLatin1String("MP") || tipo == QLatin1String("AG") || tipo == QLatin1String("IN");
        Recordset& rsAlvo = *alvos.Valor();
        Recordset& rsOrigem = *origem.Valor();
        for (; !rsAlvo.Eof(); rsAlvo.MoveNext()) {
            const qint32 alvo = RuntimeVB::CLng(rsAlvo.Value(0));
            double quantidade = 0;
            if (ehPT) {
                const auto par3 = db->ConsultaValor(
                    QStringLiteral("select par3 from caditemorc where tipo = 'PT' and nrorc = ? order by auto limit 1"),
                    {alvo});
                quantidade = par3.Ok() ? RetornaNumero(par3.Valor()) : 0;
                if (quantidade == 0)
                    quantidade = RetornaNumero(rsAlvo.Value(1));
            }
            db->ExecutaInstrucao(QStringLiteral("delete from caditemorc where tipo = ? and nrorc = ?"), {tipo, alvo});
            QVariant ultimo;
            if (rsOrigem.RecordCount() > 0)
                rsOrigem.MoveFirst();
            for (; !rsOrigem.Eof(); rsOrigem.MoveNext()) {
                db->RemoveAll();
                for (int i = 0; i < rsOrigem.FieldCount(); ++i) {
                    const QString campo = rsOrigem.Field(i).Name;
                    if (campo.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0
                        || campo.compare(QLatin1String("NrOrc"), Qt::CaseInsensitive) == 0)
                        continue;
                    db->Add(campo, rsOrigem.Value(i));
                }
                db->Add(QStringLiteral("NrOrc"), alvo);
                const int iLiga = rsOrigem.IndiceCampo(QStringLiteral("AutoItemPT"));
                const QVariant liga = iLiga >= 0 ? rsOrigem.Value(iLiga) : QVariant();
                if (ligaPT && RetornaNumero(liga) != 0) {
                    const auto pt = db->ConsultaValor(
                        QStringLiteral("select b.auto from caditemorc as a, caditemorc as b where a.par1 = b.par1 and "
                                       "a.par10 = b.par10 and b.tipo = 'PT' and b.nrorc = ? and a.auto = ? limit 1"),
                        {alvo, liga});
                    if (pt.Ok() && !pt.Valor().isNull())
                        db->Add(QStringLiteral("AutoItemPT"), pt.Valor());
                }
                const QVariant novo = db->Insert(QStringLiteral("CadItemOrc"), QStringLiteral("Auto"));
                if (novo.toLongLong() > 0)
                    ultimo = novo;
            }
            if (ehPT && ultimo.isValid())
                db->ExecutaInstrucao(QStringLiteral("update caditemorc set par3 = ? where auto = ?"),
                                     {quantidade, ultimo});
        }
    } catch (...) {
        TrataErro(m_ctx, rotina, db);
    }
    db->RemoveAll();
}

QVector<qint32> ClsFuncoes::CriaLista(const QString& Itens)
{
    QVector<qint32> lista;
    for (const QString& pedaco : Itens.split(QLatin1Char(','))) {
        const qint32 n = RuntimeVB::CLng(RetornaNumero(pedaco));
        if (lista.contains(n))
            throw ErroVB(ErroVB::ChaveRepetida);
        lista.append(n);
    }
    return lista;
}

bool ClsFuncoes::ArquivoEmUso(const QString& Arquivo)
{
    QFile f(Arquivo);
    // Append: the test must not empty a file that exists.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    f.close();
    return false;
}

double ClsFuncoes::ExecutaShell(const QString& Path, qint32 WindowStyle)
{
    Q_UNUSED(WindowStyle);
    QStringList partes = QProcess::splitCommand(Path);
    if (partes.isEmpty()) {
        ReportaErro(m_ctx, QStringLiteral("ClsFuncoes.ExecutaShell"), 53, QStringLiteral("Arquivo não encontrado"));
        return 0;
    }
    const QString programa = partes.takeFirst();
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, partes, QString(), &pid)) {
        ReportaErro(m_ctx, QStringLiteral("ClsFuncoes.ExecutaShell"), 53,
                    QStringLiteral("Arquivo não encontrado: ") + programa);
        return 0;
    }
    return static_cast<double>(pid);
}

QString ClsFuncoes::GetSetting(const QString& Sessao, const QString& Chave, const QString& Padrao) const
{
    return ConfiguracaoUsuario::Le(QStringLiteral("VadrenkII"), Sessao, Chave, Padrao).toString();
}

void ClsFuncoes::SaveSetting(const QString& Sessao, const QString& Chave, const QString& Valor) const
{
    ConfiguracaoUsuario::Grava(QStringLiteral("VadrenkII"), Sessao, Chave, Valor);
}

ValorVB ClsFuncoes::Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args)
{
    const auto it = MembrosFuncoes::Tabela().constFind(nome.toLower());
    if (it == MembrosFuncoes::Tabela().cend())
        throw ErroVB(ErroVB::MembroInexistente);
    Args a{vb, args};
    return (*it)(*this, m_ctx, a);
}

// clang-format off
const QHash<QString, Membro>& MembrosFuncoes::Tabela()
{
    static const QHash<QString, Membro> t = [] {
        QHash<QString, Membro> m;
        auto def = [&m](const char* nome, Membro f) { m.insert(QString::fromLatin1(nome).toLower(), std::move(f)); };
        def("RetornaMO", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(3);
            return ValorVB::Real(f.RetornaMO(a.L(0), a.D(1), a.T(2)));
        });
        def("RetornaFatorMultiplicacao", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(7);
            return ValorVB::Real(f.RetornaFatorMultiplicacao(a.L(0), a.D(1), a.L(2), a.D(3), a.D(4), a.D(5), a.T(6)));
        });
        def("AtualizaFicha", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(2);
            Servico<ProjetosScripts>(c).AtualizaFichasLista(ListaDe(a.vb, a.O(0)), a.B(1));
            return ValorVB();
        });
        def("AtualizaFatorProjeto", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(2);
            Servico<ProjetosScripts>(c).AtualizaFatorLista(ListaDe(a.vb, a.O(0)), a.B(1));
            return ValorVB();
        });
        def("FichaSincroniza", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(5);
            f.FichaSincroniza(a.L(0), a.T(1), a.L(2), a.T(3), a.T(4));
            return ValorVB();
        });
        def("CriaLista", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(1);
            auto d = std::make_shared<DicionarioVB>();
            for (qint32 n : ClsFuncoes::CriaLista(a.T(0))) {
                std::vector<ValorVB> par{ValorVB::Longo(n), ValorVB::Longo(n)};
                d->Chama(a.vb, QStringLiteral("Add"), par);
            }
            return ValorVB::Objeto(d);
        });
        def("Usuario", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Inteiro(c.IdUsuario);
        });
        def("NomeUsuario", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Texto(c.NomeUsuario);
        });
        def("ExportaCAM", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(2);
            return ValorVB::Logico(Servico<CAMScripts>(c).ExportaCAM(a.L(0), a.B(1), false));
        });
        def("GetSetting", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(3);
            return ValorVB::Texto(f.GetSetting(a.T(0), a.T(1), a.T(2)));
        });
        def("SaveSetting", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(3);
            f.SaveSetting(a.T(0), a.T(1), a.T(2));
            return ValorVB();
        });
        def("ArquivoExiste", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(1);
            return ValorVB::Logico(QFile::exists(a.T(0)));
        });
        def("ArquivoEmUso", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(1);
            return ValorVB::Logico(ClsFuncoes::ArquivoEmUso(a.T(0)));
        });
        def("ExecutaShell", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(2);
            return ValorVB::Real(f.ExecutaShell(a.T(0), a.L(1)));
        });
        def("CriaEscolhaImpressora", [](ClsFuncoes& f, ContextoSistema& c, Args& a) {
            a.N(0);
            // The previous one goes first, so it switches back before the new one remembers.
            f.m_escolhaImpressora.reset();
            f.m_escolhaImpressora = std::make_unique<EscolhaImpressoraScript>(c);
            return ValorVB();
        });
        def("EscolhaImpressora", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(0);
            return a.vb.ValorDeObjeto(f.m_escolhaImpressora.get());
        });
        def("GetPrinter", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return a.vb.ValorDeObjeto(ImpressoraDosScripts(c).Objeto());
        });
        def("setPrinter", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            ImpressoraDosScripts(c).TrocaImpressoraPadrao(a.T(0), true);
            return ValorVB();
        });
        def("CriaPasswordBox", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(2);
            const QString senha = PedeSenha(c, a.T(0), a.T(1));
            return senha.isEmpty() ? ValorVB() : ValorVB::Texto(senha);
        });
        def("CrystalCriaRelatorio", [](ClsFuncoes& f, ContextoSistema& c, Args& a) {
            a.N(0);
            f.m_relatorio = NovoRelatorio(c);
            return ValorVB();
        });
        def("CrystalRelatorio", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(0);
            return f.m_relatorio ? a.vb.ValorDeObjeto(f.m_relatorio->Objeto()) : ValorVB::Nada();
        });
        def("CrystalVisualiza", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(2);
            if (!f.m_relatorio)
                throw ErroVB(ErroVB::ObjetoNaoDefinido);
            f.m_relatorio->CarregaRelatorio(a.T(0), a.T(1), true, 1);
            return ValorVB();
        });
        def("CrystalImprime", [](ClsFuncoes& f, ContextoSistema&, Args& a) {
            a.N(3);
            if (!f.m_relatorio)
                throw ErroVB(ErroVB::ObjetoNaoDefinido);
            f.m_relatorio->CarregaRelatorio(a.T(0), a.T(1), false, a.L(2));
            return ValorVB();
        });
        def("AgrupaOS", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(3);
            const QDateTime entrega = a.V(1).ParaQVariant().toDateTime();
            Servico<ProgramacaoScripts>(c).ReprogramaSequenciasOS(a.L(0), entrega, a.B(2));
            return ValorVB();
        });
        def("StartDoc", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            AbreArquivo(c, a.T(0));
            return ValorVB::Inteiro(0);
        });
        def("ShellPrint", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(1);
            ImprimeArquivo(a.T(0));
            return ValorVB::Inteiro(0);
        });
        def("CriaDBFunc", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Objeto(std::make_shared<DBFuncDoScript>(std::make_unique<DBFunc>(&c)));
        });
        def("Load_VB", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            const ValorVB v = a.O(0);
            QWidget* w = nullptr;
            if (v.EhObjeto() && !v.EhNada())
                if (auto* qt = dynamic_cast<const ObjetoQtVB*>(v.objeto()))
                    w = qobject_cast<QWidget*>(qt->Objeto());
            if (!w)
                ReportaErro(c, QStringLiteral("ClsFuncoes.Load_VB"), ErroVB::ObjetoObrigatorio,
                            ErroVB::Descricao(ErroVB::ObjetoObrigatorio));
            else
                w->ensurePolished();
            return ValorVB();
        });
        def("CarregaForm", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            if (a.T(0) != QLatin1String("FrmLista2"))
                return ValorVB::Nada();
            if (!FormularioDisponivel(QStringLiteral("FrmListar2"), c))
                throw ErroVB(ErroVB::ChamadaInvalida, MensagemFormularioIndisponivel(QStringLiteral("FrmListar2")));
            return a.vb.ValorDeObjeto(CriaFormulario(QStringLiteral("FrmListar2"), c));
        });
        def("InserirArq", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(6);
            Servico<FichasScripts>(c).InserirArq(a.L(0), a.T(1), a.T(2), a.L(3), a.T(4), a.T(5));
            return ValorVB();
        });
        def("AddArquivo", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(7);
            Servico<FichasScripts>(c).AddArquivo(a.L(0), a.T(1), a.T(2), a.T(3), a.T(4), a.L(5), a.B(6));
            return ValorVB();
        });
        def("ValorArray", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(2);
            const ValorVB m = a.V(0);
            if (!m.EhMatriz())
                throw ErroVB(ErroVB::TiposIncompativeis);
            const qint64 i = m.matriz()->Indice({a.V(1).ParaLong()});
            if (i < 0)
                throw ErroVB(ErroVB::SubscritoForaDoIntervalo);
            return m.matriz()->dados[static_cast<size_t>(i)];
        });
        def("PegaICMS", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(5);
            return ValorVB::Texto(Servico<FichasScripts>(c).PegaICMS(a.L(0), a.L(1), a.B(2), a.L(3), a.L(4)));
        });
        def("LogSistema", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            LogSistema(c, a.T(0));
            return ValorVB();
        });
        def("TextoFormatado", [](ClsFuncoes&, ContextoSistema&, Args& a) {
            a.N(3);
            return ValorVB::Texto(ModuloImpressao::AlinhaTexto(a.T(0), a.L(1), a.L(2) & 0xFF));
        });
        def("PrinterPrint", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            ImpressoraDosScripts(c).Imprime(a.T(0));
            return ValorVB();
        });
        def("PrinterLine", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(5);
            ImpressoraDosScripts(c).Linha(a.L(0), a.L(1), a.L(2), a.L(3), a.L(4));
            return ValorVB();
        });
        def("PulaLinha", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(3);
            ImpressoraDosScripts(c).ImprimeTextoQuebrado(a.T(0), a.L(1), static_cast<float>(a.D(2)));
            return ValorVB();
        });
        def("Esperar", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            if (c.relogio)
                c.relogio->Espera(a.L(0));
            return ValorVB();
        });
        def("CalculaFormula", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(8);
            QStringList valores;
            for (size_t i = 1; i < 8; ++i)
                valores.append(a.T(i));
            return ValorVB::Texto(Servico<FormulasScripts>(c).CalculaFormula(a.L(0), valores));
        });
        def("CampoValorAgregado", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Texto(LeParametroTez(c, QStringLiteral("CampoValorAgregado"), QStringLiteral("Avista")).toString());
        });
        def("NrPadraoCasas", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Inteiro(c.CasasDecimais);
        });
        def("NrCasas", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(0);
            return ValorVB::Inteiro(c.CasasDecimaisOrc);
        });
        def("PegaSituacaoCliente", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            return ValorVB::Inteiro(Servico<FichasScripts>(c).PegaSituacaoCliente(a.L(0)));
        });
        def("AtualizaValoresOrcTez", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            Servico<OrcamentosScripts>(c).AtualizaValoresOrcamento(a.L(0));
            return ValorVB();
        });
        def("CalculaVlrVendaOrcTez", [](ClsFuncoes&, ContextoSistema& c, Args& a) {
            a.N(1);
            Servico<OrcamentosScripts>(c).CalculaVlrVendaOrcamento(a.L(0));
            return ValorVB();
        });
        return m;
    }();
    return t;
}
// clang-format on
