/*
 * Prints service order sheets, one A4 document for each listed position: header, order number with
 * barcode, then a table of its scheduled sequences with a barcode on each row. ImprimirPosicoes
 * drives the run: it asks the hooks for the layout settings, then ImprimeFolha draws a sheet and
 * ImprimeTabela its rows. The layout settings, the current recordset and a cache of database reads
 * are members that the drawing methods share, so they must be set before a sheet is drawn. Stored
 * scripts can run before, during and after a sheet, and the cache is emptied after them. Drawing
 * goes through the canvas's printer object, whose cursor and font carry over from one method to
 * the next.
 */
#include "scheduling/folhas/IOrdemServico.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/dados/Recordset.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ControleCodigoBarras.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"
#include "scheduling/folhas/ModuloImpressaoOS.h"

#include <QDir>
#include <QHash>
#include <QPageSize>
#include <QWidget>

namespace {

// Right end of the horizontal rules, which start at X 0. Regua and the RNC history share it so
// that their lines end at the same place.
constexpr double kLarguraRegua = 10850;

bool ParametroLigado(const ContextoSistema& ctx, const QString& nome, const QString& padrao)
{
    return RuntimeVB::CBool(LeParametroTez(ctx, nome, padrao));
}

QString TextoDe(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : RuntimeVB::CStr(v);
}

// An empty text bound as a text, not as Null.
QString TextoNaoNulo(const QVariant& v)
{
    // A null QString would be bound as SQL NULL, and a comparison with NULL matches no row. The
    // RNC search compares coalesce(revisao, '') with this text, so a missing revision has to
    // arrive as ''.
    const QString s = TextoDe(v);
    return s.isNull() ? QStringLiteral("") : s;
}

// Whatever IsNumeric refuses counts as 0, so optional columns and parameters can go straight into
// arithmetic.
double NumeroDe(const QVariant& v)
{
    return RuntimeVB::IsNumeric(v) ? RuntimeVB::CDbl(v) : 0.0;
}

// The files listed one a line, at most ten of them, then how many more.
QString MensagemArquivosNaoGravados(const QStringList& falhas)
{
    // With 12 failed files the text lists the first 10 and ends with "e mais 2."; with exactly 10
    // there is no such line.
    constexpr int kListados = 10;
    QString texto = falhas.size() == 1
        ? QStringLiteral("Não foi possível gravar o arquivo PDF da folha:")
        : QStringLiteral("Não foi possível gravar %1 arquivos PDF das folhas:").arg(falhas.size());
    for (int i = 0; i < falhas.size() && i < kListados; ++i)
        texto += QLatin1Char('\n') + QDir::toNativeSeparators(falhas.at(i));
    if (falhas.size() > kListados)
        texto += QStringLiteral("\ne mais %1.").arg(falhas.size() - kListados);
    return texto + QStringLiteral("\nVerifique se a pasta existe e se há permissão de gravação e espaço em disco.");
}

} // namespace

// Minutes as "000:00": the whole minutes, then the seconds rounded half to even, modulo 60.
QString ModuloImpressao::MinutosSegundos(double minutos)
{
    // 2.5 minutes give 2 and Round(150) % 60 = 30, so "002:30". Minutes are not carried into
    // hours: 125.25 prints as "125:15".
    const double inteiro = RuntimeVB::Int(minutos);
    const qint64 segundos = static_cast<qint64>(RuntimeVB::Round(minutos * 60)) % 60;
    return RuntimeVB::Format(inteiro, QStringLiteral("000")) + QLatin1Char(':')
        + RuntimeVB::Format(static_cast<double>(segundos), QStringLiteral("00"));
}

// DBPrincipal is dereferenced here, so the context must already have its connection when this
// object is built.
IOrdemServico::IOrdemServico(ContextoSistema& ctx, ImpressoraScriptsCanvas& canvas)
    : m_ctx(ctx), m_db(*ctx.DBPrincipal), m_canvas(canvas)
{}

// What one run of ImprimirPosicoes has already read, so that sheets of the same order, company,
// parent or material don't query again. It exists only during that run: with a null m_leituras the
// reading methods go to the database every time.
struct IOrdemServico::Leituras {
    QHash<qint32, QVector<QVariant>> ordens;
    QHash<qint32, ModuloImpressao::EmpresaCabecalho> empresas;
    QHash<quint64, DadosPai> pais;
    QHash<QString, QVector<QVector<QVariant>>> materiais;
};

// Defined here because destroying the unique_ptr needs the complete Leituras, which is defined
// only in this source file.
IOrdemServico::~IOrdemServico() = default;

// Empties the cache but keeps the object, so caching goes on with fresh reads. It is called after
// the sheet hooks, whose scripts may have changed rows already read.
void IOrdemServico::EsqueceLeituras()
{
    if (m_leituras)
        *m_leituras = Leituras();
}

// Returns the order as 15 values read by index, for instance 12 for the company and 13 for the
// customer's especial. There are always 15, invalid ones when the order is missing or the read
// failed, so callers can index without checking the size.
QVector<QVariant> IOrdemServico::LinhaOrdem(qint32 NrServ)
{
    if (m_leituras)
        if (const auto it = m_leituras->ordens.constFind(NrServ); it != m_leituras->ordens.cend())
            return *it;
    // The order, its customer, its final drawing, its count of positions and whether the customer
    // has drawing icons at all, in one read.
    const QString nomeCliente = RetornaCampoNomeCliente(m_ctx);
    // The column order is the contract with the callers: a new column goes at the end, and the
    // size of 15 below grows with it. The customer name's column can't be a bound value, so it is
    // put into the text, as one of two fixed names.
    const auto rs = m_db.ConsultaRecordset(
        QStringLiteral("SELECT o.data, o.dtentr, o.interno, o.revisao, o.orcamento, o.ordem, o.rnc, o.obs, "
                       "c.%1, o.cliente, "
                       "(SELECT r.descricao FROM cadpos r WHERE r.nrserv = o.nrserv AND coalesce(r.pai, 0) = 0 "
                       "ORDER BY r.posicao, r.auto LIMIT 1), "
                       "(SELECT count(*) FROM cadpos r WHERE r.nrserv = o.nrserv), o.empresa, c.especial, "
                       "EXISTS (SELECT 1 FROM cadicone i WHERE i.cliente = coalesce(o.cliente, 0)) "
                       "FROM cados o LEFT JOIN cadcli c ON c.codicli = o.cliente WHERE o.nrserv = ?")
            .arg(nomeCliente.compare(QLatin1String("Fantasia"), Qt::CaseInsensitive) == 0 ? QStringLiteral("fantasia")
                                                                                          : QStringLiteral("nomecli")),
        {NrServ});
    QVector<QVariant> o(15);
    if (!rs || !rs.Valor())
        return o; // the failure has been reported; the next sheet tries again
    if (!rs.Valor()->Linhas().isEmpty())
        o = rs.Valor()->Linhas().at(0);
    // An order that was not found is remembered too, as 15 invalid values; only a failed read
    // stays out of the cache.
    if (m_leituras)
        m_leituras->ordens.insert(NrServ, o);
    return o;
}

// What a sheet needs to know about the position's parent, cached by order and parent together
// because the count of children depends on both. Pai 0 stands for a root, whose siblings are the
// order's other roots.
IOrdemServico::DadosPai IOrdemServico::LinhaPai(qint32 NrServ, qint32 Pai)
{
    // The order takes the high 32 bits and the parent the low ones: order 5 with parent 3 gives 5
    // * 2^32 + 3 = 21474836483. The casts through quint32 keep the sign of a negative parent from
    // spilling into the order's half.
    const quint64 chave = (quint64(quint32(NrServ)) << 32) | quint32(Pai);
    if (m_leituras)
        if (const auto it = m_leituras->pais.constFind(chave); it != m_leituras->pais.cend())
            return *it;
    // The parent's drawing (none for a root), the count of its children in the order and the
    // parent's first workstation, in one read.
    const auto rs = m_db.ConsultaRecordset(
        QStringLiteral("SELECT (SELECT pai.bruta FROM cadpos pai WHERE pai.auto = ? AND ? <> 0), "
                       "(SELECT count(*) FROM cadpos WHERE nrserv = ? AND coalesce(pai, 0) = ?), "
                       "s.codigo, s.descricao FROM (SELECT 1) u LEFT JOIN LATERAL "
                       "(SELECT p.codigo, p.descricao FROM cadseq s JOIN cadposto p ON p.codigo = s.posto "
                       "WHERE s.posicao = ? ORDER BY s.sequencia, s.auto LIMIT 1) s ON true"),
        {Pai, Pai, NrServ, Pai, Pai});
    DadosPai d;
    // Unlike LinhaOrdem, a failed read throws here, which ends the run in the catch of
    // ImprimirPosicoes. The query starts from a one-row SELECT with a left join, so a parent
    // without sequences still gives a row, with a Null workstation.
    const RecordsetPtr linhas = rs.ValorOuLanca();
    if (!linhas || linhas->Linhas().isEmpty())
        return d;
    const QVector<QVariant> l = linhas->Linhas().at(0);
    d.desenhoPai = l.at(0).isNull() ? QString() : l.at(0).toString();
    d.irmas = RuntimeVB::CLng(l.at(1));
    // Stays empty when the parent has no sequence; ImprimeTabela then leaves out the "Próximo
    // Posto" line.
    if (!l.at(2).isNull())
        d.proximoPosto = l.at(2).toString() + QStringLiteral(" - ") + l.at(3).toString();
    if (m_leituras)
        m_leituras->pais.insert(chave, d);
    return d;
}

// A code with no record gives an empty list, and that answer is cached as well. A failed read also
// gives an empty list but is not kept, so the next call queries again.
QVector<QVector<QVariant>> IOrdemServico::LinhasMaterial(const QString& Codigo)
{
    if (m_leituras)
        if (const auto it = m_leituras->materiais.constFind(Codigo); it != m_leituras->materiais.cend())
            return *it;
    const auto rs = m_db.ConsultaRecordset(
        QStringLiteral("SELECT descricao, descabrev, formato FROM cadpro WHERE codigo = ?"), {Codigo});
    if (!rs || !rs.Valor())
        return {};
    const QVector<QVector<QVariant>> linhas = rs.Valor()->Linhas();
    if (m_leituras)
        m_leituras->materiais.insert(Codigo, linhas);
    return linhas;
}

ModuloImpressao::EmpresaCabecalho IOrdemServico::Empresa(qint32 Codigo)
{
    if (m_leituras)
        if (const auto it = m_leituras->empresas.constFind(Codigo); it != m_leituras->empresas.cend())
            return *it;
    const ModuloImpressao::EmpresaCabecalho e = ModuloImpressao::LeEmpresaCabecalho(m_ctx, Codigo);
    // Only a company that was found is kept; otherwise the next sheet looks it up again.
    if (m_leituras && e.achou)
        m_leituras->empresas.insert(Codigo, e);
    return e;
}

ObjetoImpressora& IOrdemServico::Impressora()
{
    return m_canvas.Canvas();
}

// Pads with zeros to ten digits, the sign apart: 1234 becomes "0000001234" and -12 becomes
// "-0000000012". A number with more than ten digits is not cut.
QString IOrdemServico::DezDigitos(qint64 Numero)
{
    const QString s = QString::number(std::llabs(Numero));
    return (Numero < 0 ? QStringLiteral("-") : QString()) + s.rightJustified(10, QLatin1Char('0'));
}

// Draws on the printer with the control given in m_codBarra or, without one, with a control of its
// own, created at the first use and then reused. Returns the text that the control gives back for
// the bars.
QString IOrdemServico::DesenhaBarras(const QString& Dados, double Esquerda, double Topo, double Largura, double Altura)
{
    ControleCodigoBarras* c = m_codBarra;
    if (!c) {
        if (!m_codBarraProprio)
            m_codBarraProprio = std::make_unique<ControleCodigoBarras>();
        c = m_codBarraProprio.get();
    }
    c->Symbology = 1;
    c->DataToEncode = Dados;
    c->Left = Esquerda;
    c->Top = Topo;
    c->Width = Largura;
    c->Height = Altura;
    // The control points to the printer only while it draws; the pointer is cleared right after,
    // so the control doesn't hold on to a canvas it doesn't own.
    c->hDC = &Impressora();
    c->Caption.clear();
    const QString texto = c->Desenha();
    c->hDC = nullptr;
    return texto;
}

// Draws the number as ten digits and then ends a line, which moves the cursor. A caller that goes
// on writing beside the bars must save CurrentY first, as ImprimeFolha does.
void IOrdemServico::DesenhaCodigoBarras(qint64 Numero, double Esquerda, double Topo, double Largura, double Altura)
{
    DesenhaBarras(DezDigitos(Numero), Esquerda, Topo, Largura, Altura);
    // The returned text goes to X -10000, off the page: only the line end is kept.
    ObjetoImpressora& imp = Impressora();
    imp.CurrentX = -10000;
    imp.Imprime();
}

void IOrdemServico::ImprimeTextoQuebrado(const QString& Texto, double X, double Largura)
{
    Impressora().ImprimeTextoQuebrado(Texto, X, Largura);
}

// Measures with the printer's current font, so the font and size must be set before the call. The
// :: is needed because this method's name hides the free function.
double IOrdemServico::CalculaAlturaTexto(const QString& Texto, double Largura)
{
    ObjetoImpressora& imp = Impressora();
    const MedidaTexto medida{[&imp](const QString& t) { return imp.TextWidth(t); },
                             [&imp](const QString& t) { return imp.TextHeight(t); }};
    return ::CalculaAlturaTexto(medida, Texto, Largura);
}

void IOrdemServico::DesenhaRetangulo(double Esquerda, double Topo, double Largura, double Altura, const QColor& Fundo,
                                     const QColor& Borda)
{
    Impressora().DesenhaRetangulo(Esquerda, Topo, Largura, Altura, Fundo, Borda);
}

// Draws a black rule G below the cursor and leaves the cursor on it at X 0. The drawing colour is
// put back, so the text that follows keeps its own.
void IOrdemServico::Regua(double G)
{
    ObjetoImpressora& imp = Impressora();
    const QColor cor = imp.ForeColor;
    imp.ForeColor = Qt::black;
    imp.Linha(0, imp.CurrentY + G, kLarguraRegua, imp.CurrentY + G);
    imp.ForeColor = cor;
    imp.CurrentY += G;
    imp.CurrentX = 0;
}

void IOrdemServico::ImprimirPosicoes()
{
    // Each sheet is a document of its own; the PDF ones are written on worker threads while the
    // next sheets are read and drawn (their hooks and every read-back stay on this thread).
    LoteDocumentosPdf lote;
    // Takes the batch off the canvas on every way out, the early return included. It is declared
    // after lote and so destroyed before it, which keeps the canvas from pointing to a dead batch.
    struct Lote {
        ImpressoraScriptsCanvas& canvas;
        ~Lote() { canvas.DefineLote(nullptr); }
    } usaLote{m_canvas};
    m_canvas.DefineLote(&lote);
    m_leituras = std::make_unique<Leituras>();
    // Drops the cache at the end of the run, so that a later run reads current data.
    struct FimLeituras {
        std::unique_ptr<Leituras>& l;
        ~FimLeituras() { l.reset(); }
    } fimLeituras{m_leituras};
    try {
        if (!m_lista)
            return;
        // Which sheet hooks are stored, once per call: a sheet runs only those.
        clsScript consulta(&m_ctx);
        // Decides for the whole run who prints the work text of a row: the stored script or
        // ImprimeTabela itself.
        m_tem2018 = !consulta.getScript(kGancho2018).isEmpty();
        const bool tem2100 = !consulta.getScript(kGancho2100).isEmpty();
        const bool tem2101 = !consulta.getScript(kGancho2101).isEmpty();

        // Carries values both ways: the defaults go in, the hook may change them, and they are
        // read back below. Descricao holds the bottom margin, Campo whether times are hidden,
        // Visivel whether the last column is an "Executado" box, and Text an extra closing line.
        // Without a change by the hook the defaults apply.
        ClsCampo resposta;
        resposta.Descricao = QStringLiteral("2500");
        resposta.Visivel = false;
        resposta.Campo = LeParametroTez(m_ctx, QStringLiteral("EscondeTempos"), QStringLiteral("0")).toString();
        ExecutaGancho(m_ctx, kGancho2020, {.resposta = &resposta, .funcoes = false, .banco = false});
        // A margin that is not a number falls back to 2500.
        m_margem = RuntimeVB::IsNumeric(resposta.Descricao) ? RuntimeVB::CDbl(resposta.Descricao) : 2500;
        m_escondeTempos = RuntimeVB::CBool(resposta.Campo);
        m_caixaExecutado = resposta.Visivel;
        m_textoExtra = resposta.Text;

        // A position no longer in the table is skipped without a sheet. The record is read again
        // for each entry, so the sheet shows what is stored now.
        for (const auto& entrada : *m_lista) {
            const RecordsetPtr rsPos = m_db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadpos WHERE auto = ?"),
                                                              {entrada->Auto})
                                           .ValorOuLanca();
            if (!rsPos || rsPos->Eof())
                continue;
            // The sheet's name when it goes to a PDF file.
            m_canvas.DefineDocumento(QStringLiteral("O.S. %1 - Posição %2")
                                         .arg(RuntimeVB::TextoDe(rsPos->Value(QStringLiteral("NrServ"))),
                                              RuntimeVB::TextoDe(rsPos->Value(QStringLiteral("Posicao")))));
            if (tem2100) {
                ExecutaGancho(m_ctx, nullptr, kGancho2100,
                              {{"Printer", m_canvas.Objeto()}, {"Posicao", Entrada(*entrada)}});
                EsqueceLeituras();
            }
            // Kept for the length of the sheet because ImprimeTabela hands this same recordset to
            // the row hook as tbPos.
            m_rsAtual = rsPos;
            ImprimeFolha(*entrada, *rsPos);
            m_rsAtual.reset();
            // Closes the sheet's document before the closing hook runs, so what that script prints
            // comes after the sheet and not on it.
            m_canvas.Fim();
            if (!tem2101)
                continue;
            ExecutaGancho(m_ctx, nullptr, kGancho2101,
                          {{"Posicao", Entrada(*entrada)}, {"Printer", m_canvas.Objeto()}});
            EsqueceLeituras();
        }
    } catch (...) {
        // What was drawn of the current sheet is printed as it stands.
        m_canvas.Fim();
        // The catch stands outside the loop, so an error ends the run: the remaining positions are
        // not printed. Files that failed before it are still reported below.
        TrataErro(m_ctx, std::current_exception(), QString());
    }
    // The sheets whose files could not be written (on the worker threads too) are told at the end.
    const QStringList falhas = lote.ArquivosNaoGravados();
    if (!falhas.isEmpty())
        m_ctx.dialogos->Mensagem(MensagemArquivosNaoGravados(falhas), Dialogos::Icone::Critico, m_ctx.TituloPrograma);
}

// Draws one sheet from top to bottom; the order of the steps matters because they share the cursor
// and the font. An entry with SemProgramacao gets the header part only, without the table.
void IOrdemServico::ImprimeFolha(const Tp_DadosPosicoes& entrada, const Recordset& rsPos)
{
    const qint32 nrServ = RuntimeVB::CLng(rsPos.Value(QStringLiteral("NrServ")));
    const QVector<QVariant> os = LinhaOrdem(nrServ);
    const qint32 empresa = static_cast<qint32>(NumeroDe(os.at(12)));
    const bool especial = RuntimeVB::IsNumeric(os.at(13)) && RuntimeVB::CDbl(os.at(13)) != 0;

    ObjetoImpressora& imp = Impressora();
    imp.DefinePapel(QPageSize(QPageSize::A4));
    ModuloImpressao::ImprimeCabecalho(m_ctx, imp, empresa, Empresa(empresa), QString(), false, especial);

    // The order number and its barcode.
    imp.CurrentY = 1000;
    imp.DefineFontSize(18);
    imp.Tab(40);
    const double b = imp.CurrentX + 100;
    const QString textoOS = QStringLiteral("O.S.: ") + QString::number(nrServ);
    imp.Imprime(textoOS);
    // Y after the order number. The bars go one text height below it, 1.1 times as wide as the
    // text, and then Y returns here, since drawing them moved the cursor.
    const double c = imp.CurrentY;
    DesenhaCodigoBarras(nrServ, b, c + imp.TextHeight(textoOS), 1.1 * imp.TextWidth(textoOS), 300);
    imp.CurrentY = c;

    imp.CurrentX = 0;
    imp.DefineFontName(QStringLiteral("Courier New"));
    imp.DefineFontSize(10);
    // Gap before the rules, in half lines: 2, the default, gives one text height and 3 gives one
    // and a half. It is measured after the font is set because TextHeight depends on it.
    m_gap = NumeroDe(LeParametroTez(m_ctx, QStringLiteral("NrLinhaImpPos"), QStringLiteral("2")))
        * imp.TextHeight(QStringLiteral("I")) / 2;

    CabRelPos(rsPos, entrada.SemProgramacao);
    // The order is marked as printed for entries without schedule too, and before the table is
    // drawn.
    ModuloImpressao::MarcaOSImpressa(m_ctx, nrServ);
    if (!entrada.SemProgramacao)
        ImprimeTabela(entrada, rsPos, empresa);
}

// The stops follow the widths of the rows in ImprimeTabela: 7 + 5 + 1 characters lead to 13, 9
// more to 22 and 30 more to 52. Change both together; they line up only in a fixed-width font.
void IOrdemServico::CabecalhoTabela()
{
    ObjetoImpressora& imp = Impressora();
    Regua(m_gap);
    imp.Tab(0);
    imp.ImprimeSemQuebra(QStringLiteral(" Prog."));
    imp.Tab(9);
    imp.ImprimeSemQuebra(QStringLiteral("Seq."));
    imp.Tab(13);
    imp.ImprimeSemQuebra(QStringLiteral("Posto"));
    imp.Tab(22);
    imp.ImprimeSemQuebra(QStringLiteral("Descrição"));
    imp.Tab(52);
    imp.ImprimeSemQuebra(QStringLiteral("Data Seq."));
    if (!m_escondeTempos) {
        imp.Tab(74);
        imp.ImprimeSemQuebra(QStringLiteral("Tempo"));
    }
    imp.Tab(81);
    imp.Imprime(m_caixaExecutado ? QStringLiteral("Executado") : QStringLiteral("Status"));
    Regua(m_gap);
}

// Prints one block for each sequence whose workstation is not hidden, then the total time, the
// parent's next workstation, the extra text and the RNC history. With no visible sequence it
// returns at once, so those closing parts are left out as well.
void IOrdemServico::ImprimeTabela(const Tp_DadosPosicoes& entrada, const Recordset& rsPos, qint32 CodEmpresa)
{
    const qint32 autoPos = RuntimeVB::CLng(rsPos.Value(QStringLiteral("Auto")));
    const RecordsetPtr rsSeq = m_db.ConsultaRecordset(
                                       // The position's few sequences first, then their workstations
                                       // by key: left to itself the planner guesses one visible
                                       // workstation and scans every sequence of each one.
                                       QStringLiteral("SELECT s.*, p.descricao AS descricaoposto FROM "
                                                      "(SELECT * FROM cadseq WHERE posicao = ? OFFSET 0) s "
                                                      "JOIN cadposto p ON p.codigo = s.posto "
                                                      "WHERE coalesce(p.ocultarimpos, 0) = 0 "
                                                      "ORDER BY s.sequencia, s.auto"),
                                       {autoPos})
                                   .ValorOuLanca();
    if (!rsSeq || rsSeq->Eof())
        return;

    ObjetoImpressora& imp = Impressora();
    const double q = RuntimeVB::Round(NumeroDe(rsPos.Value(QStringLiteral("Quant"))));
    CabecalhoTabela();

    // Created once and reused for all rows: tbPro wraps the very recordset that the loop walks,
    // and tbPos the position's.
    std::shared_ptr<ObjetoRecordsetVB> tbPro, tbPos;
    ClsCampo objAlinha;
    if (m_tem2018) {
        tbPro = std::make_shared<ObjetoRecordsetVB>(rsSeq);
        tbPos = std::make_shared<ObjetoRecordsetVB>(m_rsAtual);
    }

    // Swaps sides on each row: false puts the work text at 6000 and the bars at an offset of 2500,
    // true puts the text at 1500 and the bars at 7000. Bars of neighbouring rows therefore don't
    // stand one under the other.
    bool lado = false;
    double soma = 0;
    for (rsSeq->MoveFirst(); !rsSeq->Eof(); rsSeq->MoveNext()) {
        const Recordset& r = *rsSeq;
        // Checked before a row starts, so that a block begins only with more than m_margem left on
        // the page. A hook that prints taller rows can ask for a larger margin.
        if (imp.CurrentY >= imp.ScaleHeight() - m_margem) {
            imp.NovaPagina();
            ModuloImpressao::ImprimeCabecalho(m_ctx, imp, CodEmpresa, Empresa(CodEmpresa), QString(), false, false);
            // The column widths count on this font, so it is set again after the page header and
            // before the table's heading.
            imp.DefineFontName(QStringLiteral("Courier New"));
            imp.DefineFontSize(10);
            CabecalhoTabela();
            lado = false;
        }
        const qint32 autoSeq = RuntimeVB::CLng(r.Value(QStringLiteral("Auto")));
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(QString::number(autoSeq), 7, 1));
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(TextoDe(r.Value(QStringLiteral("Sequencia"))), 5, 1));
        imp.ImprimeSemQuebra(QStringLiteral(" ")
                             + ModuloImpressao::AlinhaTexto(TextoDe(r.Value(QStringLiteral("Posto"))), 9, 0));
        imp.DefineFontBold(true);
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(TextoDe(r.Value(QStringLiteral("descricaoposto"))), 30, 0));
        imp.DefineFontBold(false);
        const QVariant data = r.Value(QStringLiteral("Data"));
        imp.ImprimeSemQuebra(ModuloImpressao::AlinhaTexto(
            data.isNull() ? QString() : RuntimeVB::Format(data, QStringLiteral("dd/mm dddd")), 19, 0));
        if (!m_escondeTempos) {
            const double tempo = NumeroDe(r.Value(QStringLiteral("Tempo")));
            imp.Tab(74);
            imp.ImprimeSemQuebra(ModuloImpressao::MinutosSegundos(tempo));
            soma += tempo;
        }
        if (m_caixaExecutado)
            DesenhaRetangulo(imp.CurrentX + 350, imp.CurrentY - 250, 500, 500, Qt::white, Qt::black);
        else {
            imp.Tab(83);
            imp.ImprimeSemQuebra(TextoDe(r.Value(QStringLiteral("Status"))));
        }
        imp.Imprime();
        // Y just under the row's first line. The work text and the group label with its bars both
        // start from here, side by side.
        const double k = imp.CurrentY;

        if (m_tem2018) {
            // Tells the script which side is free in this row. The script prints in place of the
            // Trabalho text, and where it leaves CurrentY counts as the end of its text.
            objAlinha.Visivel = lado;
            ExecutaGancho(m_ctx, nullptr, kGancho2018,
                          {{"Posicao", Entrada(entrada)},
                           {"objAlinha", &objAlinha},
                           {"tbPro", tbPro},
                           {"tbPos", tbPos},
                           {"Printer", m_canvas.Objeto()}});
            EsqueceLeituras();
        } else {
            imp.DefineFontBold(true);
            ImprimeTextoQuebrado(TextoDe(r.Value(QStringLiteral("Trabalho"))), lado ? 1500 : 6000, 4700);
            imp.DefineFontBold(false);
        }
        const double w = imp.CurrentY;
        imp.CurrentY = k;

        const QVariant agru = r.Value(QStringLiteral("AutoAgru"));
        // A sequence that is its own group's reference prints "Padrão": AutoAgru 120 on sequence
        // 120 does, on sequence 121 it prints "Agrupado". Without a group an empty line is
        // printed, so that the bars still start one line lower.
        if (agru.isNull() || !agru.isValid())
            imp.Imprime();
        else {
            imp.DefineFontBold(true);
            imp.Imprime(ModuloImpressao::AlinhaTexto(
                RuntimeVB::CLng(agru) == autoSeq ? QStringLiteral("Padrão") : QStringLiteral("Agrupado"), 10, 2));
            imp.DefineFontBold(false);
        }
        DesenhaCodigoBarras(autoSeq, imp.CurrentX + (lado ? 7000 : 2500), imp.CurrentY + 140, 2500, 400);
        lado = !lado;
        // The row ends at the lower of its two halves: with the text ending at 6200 and the bars
        // at 5900, the rule is drawn from 6200.
        if (w > imp.CurrentY)
            imp.CurrentY = w;
        Regua(m_gap);
    }

    if (!m_escondeTempos) {
        imp.ImprimeSemQuebra(QStringLiteral("Tempo Total Programado:     "));
        imp.Tab(74);
        // The row times are for one piece, so the sum is multiplied by the rounded quantity: 10.5
        // minutes with a quantity of 4 print as "042:00".
        imp.Imprime(ModuloImpressao::MinutosSegundos(soma * q));
    }
    const QString proximo = LinhaPai(RuntimeVB::CLng(rsPos.Value(QStringLiteral("NrServ"))),
                                     RuntimeVB::CLng(NumeroDe(rsPos.Value(QStringLiteral("Pai")))))
                                .proximoPosto;
    if (!proximo.isEmpty()) {
        imp.DefineFontBold(true);
        imp.Imprime(QStringLiteral("Próximo Posto: ") + proximo);
        imp.DefineFontBold(false);
    }
    if (!m_textoExtra.isEmpty())
        imp.Imprime(m_textoExtra);
    if (ParametroLigado(m_ctx, QStringLiteral("MosHisRNCOS"), QStringLiteral("0")))
        ImprimeHistoricoRNC(RuntimeVB::CLng(NumeroDe(rsPos.Value(QStringLiteral("Posicao")))));
}

void IOrdemServico::ImprimeHistoricoRNC(qint32 Posicao)
{
    const auto pos = m_db.ConsultaLinhas(QStringLiteral("SELECT o.cliente, o.rnc, p.bruta, p.revisao FROM cadpos p "
                                                        "LEFT JOIN cados o ON o.nrserv = p.nrserv WHERE p.auto = ?"),
                                         {Posicao});
    if (pos.isEmpty())
        return;
    const QVector<QVariant>& l = pos.at(0);
    // With this parameter on, an order whose rnc is 0 or Null prints no history.
    if (ParametroLigado(m_ctx, QStringLiteral("NaoImpHistRNCOSNormal"), QStringLiteral("0")) && NumeroDe(l.at(1)) == 0)
        return;
    ObjetoImpressora& imp = Impressora();
    // Kept because the history is set in size 7; both exits from here on put the caller's size
    // back.
    const double tamanho = imp.FontSize();
    imp.DefineFontSize(7);
    // Looks for the same customer, drawing and revision, and takes at most five records, from the
    // highest order number down. An order without a customer binds Null and so finds nothing.
    const auto rncs = m_db.ConsultaLinhas(
        QStringLiteral("SELECT r.nrservrnc, r.data, r.problema, r.diagnostico, r.corretiva FROM cadsolrnc r "
                       "JOIN cadseq s ON s.auto = r.programa JOIN cadpos p ON p.auto = s.posicao "
                       "JOIN cados o ON o.nrserv = p.nrserv "
                       "WHERE r.situacao = 2 AND o.cliente = ? AND p.bruta = ? AND coalesce(p.revisao, '') = ? "
                       "ORDER BY p.nrserv DESC, r.auto DESC LIMIT 5"),
        {l.at(0), TextoNaoNulo(l.at(2)), TextoNaoNulo(l.at(3))});
    if (rncs.isEmpty()) {
        imp.DefineFontSize(tamanho);
        return;
    }
    // Unlike Regua, draws at the current Y and leaves the cursor where it is.
    auto regua = [&imp] {
        const QColor cor = imp.ForeColor;
        imp.ForeColor = Qt::black;
        imp.Linha(0, imp.CurrentY, kLarguraRegua, imp.CurrentY);
        imp.ForeColor = cor;
    };
    imp.Imprime();
    regua();
    imp.Imprime();
    imp.CurrentX = 0;
    imp.Imprime(QStringLiteral("RNCs"));
    using ModuloImpressao::AlinhaTexto;
    imp.Imprime(AlinhaTexto(QStringLiteral("O.S."), 8, 1) + QLatin1Char(' ')
                + AlinhaTexto(QStringLiteral("Data"), 10, 2) + QLatin1Char(' ')
                + AlinhaTexto(QStringLiteral("Problema"), 35, 0) + QLatin1Char(' ')
                + AlinhaTexto(QStringLiteral("Diagnostico"), 35, 0) + QLatin1Char(' ')
                + AlinhaTexto(QStringLiteral("Ação Corretiva"), 35, 0));
    regua();
    imp.CurrentX = 0;
    imp.Imprime();
    const double espaco = imp.TextWidth(QStringLiteral(" "));
    for (const auto& r : rncs) {
        const QString problema = TextoDe(r.at(2)), diagnostico = TextoDe(r.at(3)), corretiva = TextoDe(r.at(4));
        // The three texts stand side by side, so the tallest decides: if one of them would go past
        // 500 above the bottom, the whole record moves to a new page. The heights are measured
        // with the same width of 3000 used for printing.
        const double limite = imp.ScaleHeight() - 500;
        if (imp.CurrentY + CalculaAlturaTexto(problema, 3000) > limite
            || imp.CurrentY + CalculaAlturaTexto(diagnostico, 3000) > limite
            || imp.CurrentY + CalculaAlturaTexto(corretiva, 3000) > limite)
            imp.NovaPagina();
        const double y0 = imp.CurrentY;
        double ymax = y0;
        imp.CurrentX = 0;
        imp.ImprimeSemQuebra(
            AlinhaTexto(TextoDe(r.at(0)), 8, 1) + QLatin1Char(' ')
            + AlinhaTexto(r.at(1).isNull() ? QString() : RuntimeVB::Format(r.at(1), QStringLiteral("dd/mm/yyyy")), 10,
                          2));
        // Three columns 3000 wide, starting at 1597, 4597 and 7597 plus one or two spaces, to the
        // right of the order number and date.
        const std::pair<const QString*, double> textos[] = {{&problema, 1597 + espaco},
                                                            {&diagnostico, 1597 + espaco + 3000},
                                                            {&corretiva, 1597 + 2 * espaco + 6000}};
        for (const auto& [texto, x] : textos) {
            // Each text starts again at the top of the record; ymax keeps the lowest end, so the
            // next record starts below the longest text.
            imp.CurrentY = y0;
            ImprimeTextoQuebrado(*texto, x, 3000);
            ymax = std::max(ymax, imp.CurrentY);
        }
        imp.CurrentY = ymax;
    }
    imp.Imprime();
    regua();
    imp.CurrentX = 0;
    imp.DefineFontSize(tamanho);
}

// Draws nothing itself: with the parameter on, it runs the stored hook, which gets the given Auto
// under the name "Posicao" in objPar.
void IOrdemServico::ImprimeListaMateriais(qint32 Auto)
{
    if (!ParametroLigado(m_ctx, QStringLiteral("OSImprimirListaMat"), QStringLiteral("0")))
        return;
    auto par = std::make_shared<ColecaoVB>();
    par->Adiciona(Auto, QStringLiteral("Posicao"));
    ExecutaGancho(m_ctx, nullptr, kGancho2015, {{"objPar", par}});
    EsqueceLeituras();
}
