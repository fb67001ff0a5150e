/*
 * Runs a report template from opening to output: preview window, PDF file or printer.
 * CarregaRelatorio opens the template, settles printer and paper, copies the caller's collections
 * into the options, has the engine prepare the data and then takes one output path; failures go
 * through Falhou, which shows them, and the outcome stays in m_ok. Callers fill the parameter,
 * group, section and order collections before the run. Separate from that, Imprime and
 * ImprimeTexto draw text in millimetres on the canvas that Canvas() supplies. NovoRelatorio hands
 * out the launcher that screens and scripts use, unless a registered service replaces it.
 */
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"

#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroServicos.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/sistema/FrmImp.h"
#include "formkit/relatorios/FrmViewer.h"

#include <memory>
#include <optional>

namespace {

constexpr long kErroArquivoNaoEncontrado = -2147206461;
constexpr long kErroRelatorio = -2147189176;
constexpr int kFormatoPdf = ClsRelatorio_Vinculado::FormatoPdf;
// An inch is 1440 twips or 25.4 mm, so one millimetre is about 56.69 twips; an X of 10 lands at
// about 566.9.
constexpr double kTwipsPorMm = 1440.0 / 25.4;

} // namespace

EscolhaImpressao EscolheImpressao(const ModeloRelatorio::Modelo& modelo, const QString& nomeRelatorio,
                                  bool configArquivo, const QStringList& instaladas, const QString& atual)
{
    EscolhaImpressao e;
    e.Papel = MotorRelatorio::PapelDoModelo(modelo.Pagina);
    const bool fixo = nomeRelatorio.compare(QLatin1String("Rel1"), Qt::CaseInsensitive) == 0
        || nomeRelatorio.compare(QLatin1String("Rel2"), Qt::CaseInsensitive) == 0;
    // The program's current printer replaces the template's one unless the caller asks for the
    // template's settings, no printer is installed, or the report is Rel1 or Rel2 in any letter
    // case. On this path a "Personalizado" paper becomes A4. Otherwise the template's printer is
    // used if it is installed, and Impressora keeps its default if not.
    if (!configArquivo && !instaladas.isEmpty() && !fixo) {
        e.Impressora = atual;
        e.Trocada = true;
        if (modelo.Pagina.Papel.compare(QLatin1String("Personalizado"), Qt::CaseInsensitive) == 0)
            e.Papel = QPageSize(QPageSize::A4);
        return e;
    }
    if (!modelo.Pagina.Impressora.isEmpty() && instaladas.contains(modelo.Pagina.Impressora))
        e.Impressora = modelo.Pagina.Impressora;
    return e;
}

ClsRelatorio_Vinculado::ClsRelatorio_Vinculado(ContextoSistema& ctx) : m_ctx(ctx)
{}

ClsRelatorio_Vinculado::~ClsRelatorio_Vinculado() = default;

void ClsRelatorio_Vinculado::RemoveParametro()
{
    // These collections outlive a run: what a caller adds is used by later runs as well until it
    // is cleared here.
    Parametro.Clear();
    RemoveGrupo.Clear();
    SupressSection.Clear();
    Ordem.Clear();
    OrdemTipo.Clear();
}

void ClsRelatorio_Vinculado::Falhou(const QString& relatorio, const MotorRelatorio::Falha& f, bool removePar)
{
    m_ok = false;
    if (removePar)
        RemoveParametro();
    Dialogos& dlg = *m_ctx.dialogos;
    const long numero = f.ModeloNaoEncontrado ? kErroArquivoNaoEncontrado : kErroRelatorio;
    // A missing template shows two messages, first the one naming the report and then the general
    // one with number and step. Other failures show only the second.
    if (f.ModeloNaoEncontrado) {
        // No number is built in: an installation that wants one in the message sets it.
        const QString telefone =
            ConfiguracaoInstalacao::Le(m_ctx, QStringLiteral("TelefoneSuporte"), QString()).trimmed();
        dlg.Mensagem(QStringLiteral("Arquivo do relatório %1 não encontrado. Entre em contato com a YEM Informática%2.")
                         .arg(relatorio, telefone.isEmpty() ? QString() : QStringLiteral(" ") + telefone),
                     Dialogos::Icone::Exclamacao, QString());
    }
    dlg.Mensagem(QStringLiteral("Erro: %1 - %2 Linha: %3").arg(numero).arg(f.Mensagem).arg(f.Passo),
                 Dialogos::Icone::Nenhum, QString());
}

void ClsRelatorio_Vinculado::CarregaRelatorio(const QString& Relatorio, const QString& Formula, bool VisualizaRPT,
                                              bool PromptImpressao, const QString& CaptionRelatorio, int NumCopia,
                                              bool RemovePar, const QString& SqlQuery, bool ExportaRPT,
                                              int ExportaFormato, const QString& ExportaArquivo, bool TamanhoPadrao,
                                              bool FormModal, QString* SubRptFormula, int Orientacao,
                                              bool ConfigImpressaoArquivo, const QString& EmailDestino)
{
    Q_UNUSED(TamanhoPadrao);
    Q_UNUSED(Orientacao);
    Q_UNUSED(EmailDestino);
    m_ok = false;
    m_semDados = false;
    MotorRelatorio::Falha falha;
    // Shared ownership is needed because a viewer that is not modal goes on after this method has
    // returned and its own pointer is gone.
    std::shared_ptr<MotorRelatorio::Relatorio> rel(
        MotorRelatorio::Relatorio::Abre(m_ctx.PastaApp, Relatorio, &falha).release());
    if (!rel) {
        Falhou(Relatorio, falha, RemovePar);
        return;
    }
    if (!m_ctx.DBPrincipal) {
        Falhou(Relatorio, {4, QStringLiteral("Sem conexão com o banco de dados.")}, RemovePar);
        return;
    }

    // The printer and the paper, before the caller's choices (as the template is opened).
    const EscolhaImpressao escolha = EscolheImpressao(rel->Modelo(), Relatorio, ConfigImpressaoArquivo,
                                                      ModuloImpressao::ImpressorasInstaladas(),
                                                      ModuloImpressao::ImpressoraPrograma(m_ctx));
    // The paper is changed on a copy of the model and the report is built again from it. This has
    // to come before Prepara, which must work on the report that is finally shown or printed.
    if (escolha.Trocada && !(escolha.Papel == rel->TamanhoPapel())) {
        ModeloRelatorio::Modelo m = rel->Modelo();
        m.Pagina.Papel = QStringLiteral("A4");
        rel.reset(MotorRelatorio::Relatorio::DeModelo(m, Relatorio, m_ctx.PastaApp).release());
    }

    MotorRelatorio::Opcoes o;
    o.Parametros = Parametro.Itens;
    for (const QVariant& g : RemoveGrupo.Itens)
        o.GruposRemovidos << g.toInt();
    o.SecoesSuprimidas = SupressSection.Itens;
    for (const QVariant& v : Ordem.Itens)
        o.Ordens << v.toString();
    for (const QVariant& v : OrdemTipo.Itens)
        o.OrdensTipo << v.toInt();
    o.Formula = Formula;
    o.SqlSubstituta = SqlQuery;
    o.MesmaSelecaoNoSubrelatorio = usarMesmaSelecaoNoSubRelatorio;
    if (SubRptFormula && !SubRptFormula->isEmpty()) {
        // The first ";" separates name and formula, so the formula may contain more of them.
        // "Itens;{t.a}=5" gives the name "Itens" and the formula "{t.a}=5". The caller's string is
        // then overwritten with the formula alone, so it cannot be passed again as it is.
        const int p = SubRptFormula->indexOf(QLatin1Char(';'));
        if (p < 0) {
            Falhou(Relatorio, {13, QStringLiteral("A fórmula do sub-relatório deve ser \"<nome>;<fórmula>\".")},
                   RemovePar);
            return;
        }
        o.SubrelatorioFormula = SubRptFormula->left(p).trimmed();
        o.SubrelatorioAcrescimo = SubRptFormula->mid(p + 1);
        *SubRptFormula = o.SubrelatorioAcrescimo;
        // The name has to match a sub-report object in some section of the template, ignoring
        // case; otherwise the run stops before data is prepared.
        bool existe = false;
        for (const ModeloRelatorio::Secao& s : rel->Modelo().Secoes)
            for (const ModeloRelatorio::Objeto& ob : s.Objetos)
                existe = existe
                    || (ob.Tipo == ModeloRelatorio::TipoObjeto::Subrelatorio
                        && ob.Valor.compare(o.SubrelatorioFormula, Qt::CaseInsensitive) == 0);
        if (!existe) {
            Falhou(Relatorio,
                   {13,
                    QStringLiteral("O relatório %1 não tem o sub-relatório %2.").arg(Relatorio, o.SubrelatorioFormula)},
                   RemovePar);
            return;
        }
    }

    if (!rel->Prepara(*m_ctx.DBPrincipal, o, &falha)) {
        Falhou(Relatorio, falha, RemovePar);
        return;
    }
    // Set only after Prepara succeeds, so a failed run leaves the formula of the previous one;
    // m_semDados is reset at the start.
    m_ultimaFormula = rel->FormulaFinal();
    m_semDados = rel->SemDados();

    if (VisualizaRPT) {
        // A report without rows cancels its preview.
        if (rel->SemDados()) {
            // An empty preview counts as a successful run with no window; m_semDados is what tells
            // it apart. Export and printing do not stop for an empty report here.
            m_ok = true;
            return;
        }
        auto* viewer = new FrmViewer(m_ctx, rel, Relatorio);
        if (!CaptionRelatorio.isEmpty()) {
            viewer->setWindowTitle(CaptionRelatorio);
            viewer->NomeDocumento = CaptionRelatorio;
        }
        // Set before the window opens, because exec() returns only when the user closes it and the
        // hook may already look at the result.
        m_ok = true;
        if (FormModal) {
            // The modal viewer is deleted by hand after exec(), so Qt must not delete it on close
            // as well. The other branch has no later point to delete it and leaves that to Qt.
            viewer->setAttribute(Qt::WA_DeleteOnClose, false);
            viewer->exec();
            delete viewer;
        } else {
            viewer->setAttribute(Qt::WA_DeleteOnClose, true);
            if (AoAbrirVisualizador)
                AoAbrirVisualizador(viewer);
            else
                viewer->show();
        }
        return;
    }
    if (ExportaRPT) {
        if (ExportaFormato != kFormatoPdf) {
            Falhou(Relatorio,
                   {16,
                    QStringLiteral("Formato de exportação %1 não suportado (PDF é %2).")
                        .arg(ExportaFormato)
                        .arg(kFormatoPdf)},
                   RemovePar);
            return;
        }
        if (ExportaArquivo.trimmed().isEmpty()) {
            Falhou(Relatorio, {16, QStringLiteral("Falta o nome do arquivo de exportação.")}, RemovePar);
            return;
        }
        if (!MotorRelatorio::ExportaPdf(*rel, ExportaArquivo, &falha)) {
            Falhou(Relatorio, falha, RemovePar);
            return;
        }
        m_ok = true;
        return;
    }
    // Print; the prompt is the program's printer choice, with the PDF file among the printers
    // (its run ends, and the file opens, when this call returns).
    QString impressora = escolha.Impressora;
    // Zero or a negative number of copies prints one.
    const int copias = std::max(1, NumCopia);
    const QString documento = CaptionRelatorio.isEmpty() ? Relatorio : CaptionRelatorio;
    // Declared outside the if so that the prompt object lives until printing is over; its end is
    // what finishes the PDF run.
    std::optional<ClsEscolheImpressora> prompt;
    if (PromptImpressao) {
        prompt.emplace(m_ctx);
        if (!prompt->EscolheImpressora(QStringLiteral("Escolha de impressora (Imprimindo %1)").arg(documento))) {
            // Cancelling the prompt is not an error: nothing is printed, no message appears and
            // the run counts as successful.
            m_ok = true;
            return;
        }
        // Read again because the prompt changes the program's printer; this choice also overrides
        // the printer named in the template.
        impressora = ModuloImpressao::ImpressoraPrograma(m_ctx);
    }
    auto imp = ObjetoImpressora::ParaImpressora(m_ctx, impressora, rel->Orientacao(), documento);
    // Paper and copies are set before drawing starts. Fim() closes the job and is the point where
    // a printer failure becomes known.
    imp->DefinePapel(rel->TamanhoPapel());
    imp->DefineCopias(copias);
    rel->Desenha(*imp);
    if (!imp->Fim()) {
        Falhou(Relatorio, {16, QStringLiteral("A impressora %1 falhou.").arg(impressora)}, RemovePar);
        return;
    }
    m_ok = true;
}

QVector<QPair<QString, QString>> ClsRelatorio_Vinculado::CarregaCampos(const QString& Relatorio)
{
    QVector<QPair<QString, QString>> r;
    MotorRelatorio::Falha falha;
    auto rel = MotorRelatorio::Relatorio::Abre(m_ctx.PastaApp, Relatorio, &falha);
    if (!rel) {
        TrataErro(m_ctx, std::make_exception_ptr(ErroSistema(kErroRelatorio, falha.Mensagem)),
                  QStringLiteral("ClsRelatorio_Vinculado.CarregaCampos"));
        return r;
    }
    // Indexed by the numeric value of the field's type, so the order must follow that enum, and a
    // new type needs an entry here or the read goes past the array.
    static const char* tipos[] = {"texto", "inteiro", "numero", "data", "datahora", "logico"};
    // One pass per kind groups the result: database fields first, then formulas, then SQL
    // expressions, each in template order.
    for (ModeloRelatorio::Natureza n : {ModeloRelatorio::Natureza::Banco, ModeloRelatorio::Natureza::Formula,
                                        ModeloRelatorio::Natureza::ExpressaoSql})
        for (const ModeloRelatorio::Campo& c : rel->Modelo().Campos)
            if (c.Tipo == n)
                r.push_back({c.Nome, QString::fromLatin1(tipos[static_cast<int>(c.Valor)])});
    return r;
}

ObjetoImpressora& ClsRelatorio_Vinculado::Canvas()
{
    if (m_canvas)
        return m_canvas();
    return ImpressoraDosScripts(m_ctx).Canvas();
}

void ClsRelatorio_Vinculado::ConfiguraImpressora(double Altura, double Largura)
{
    ObjetoImpressora& imp = Canvas();
    imp.ScaleLeft = 0;
    imp.ScaleTop = 0;
    imp.DefineFontName(QStringLiteral("Arial"));
    imp.DefineFontSize(10);
    // Sizes are in twips, height first. A zero keeps the current size on that side, and two zeros
    // leave the paper alone: Altura 7200 with Largura 0 sets 5 inches high at the present width.
    if (Altura != 0 || Largura != 0) {
        const double w = Largura != 0 ? Largura : imp.ScaleWidth();
        const double h = Altura != 0 ? Altura : imp.ScaleHeight();
        imp.DefinePapel(QPageSize(QSizeF(w / 1440.0, h / 1440.0), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    }
}

void ClsRelatorio_Vinculado::Imprime(double X, double Y, const QString& Texto)
{
    ObjetoImpressora& imp = Canvas();
    imp.CurrentX = X * kTwipsPorMm;
    imp.CurrentY = Y * kTwipsPorMm;
    imp.ImprimeSemQuebra(Texto);
}

double ClsRelatorio_Vinculado::ImprimeTexto(double XInicial, double XProximo, double XFim, double Y,
                                            const QString& Texto)
{
    ObjetoImpressora& imp = Canvas();
    auto largura = [&imp](const QString& t) { return imp.TextWidth(t) / kTwipsPorMm; };
    const QString texto = Texto.trimmed() + QLatin1Char(' ');
    // Text is consumed up to this index. An empty text makes it 0, so nothing is drawn and Y comes
    // back unchanged.
    const int ultimo = texto.size() - 1; // the appended blank
    int inicio = 0;
    double x = XInicial;
    double y = Y;
    double ultimaY = Y;
    while (inicio < ultimo) {
        const double disponivel = XFim - x;
        // Grow while it fits, the next character is no line break and lies before the last one.
        int fim = inicio;
        while (fim < ultimo && largura(texto.mid(inicio, fim - inicio)) < disponivel
               && texto.at(fim) != QLatin1Char('\r') && texto.at(fim) != QLatin1Char('\n'))
            ++fim;
        int corte = fim;
        const QString linha = texto.mid(inicio, fim - inicio);
        if (!linha.trimmed().isEmpty()) {
            // Back off to a blank, unless that leaves one character or none.
            int k = fim;
            // With characters 2 mm wide and 12 mm of room, "casa azul" grows to "casa a", backs
            // off to the blank and prints "casa "; "azul" follows 4 mm lower at XProximo. There is
            // no backing off at a line break or at the end of the text.
            while (k > inicio && texto.at(k - 1) != QLatin1Char(' ') && k < ultimo && texto.at(k) != QLatin1Char('\r')
                   && texto.at(k) != QLatin1Char('\n'))
                --k;
            // A word longer than the line leaves no useful blank, so corte stays at fim and the
            // word is cut.
            if (k - inicio > 1)
                corte = k;
        }
        // With no room at all, or a line break right at inicio, one character is still taken;
        // otherwise inicio would stand still and the loop would not end.
        if (corte <= inicio)
            corte = inicio + 1;
        imp.CurrentX = x * kTwipsPorMm;
        imp.CurrentY = y * kTwipsPorMm;
        imp.ImprimeSemQuebra(texto.mid(inicio, corte - inicio));
        ultimaY = y;
        inicio = corte;
        if (inicio < texto.size() && texto.at(inicio) == QLatin1Char('\r')) {
            ++inicio;
            if (inicio < texto.size() && texto.at(inicio) == QLatin1Char('\n'))
                ++inicio;
        } else if (inicio < texto.size() && texto.at(inicio) == QLatin1Char('\n')) {
            ++inicio;
        }
        x = XProximo;
        y += 4;
    }
    // This is the Y of the last line drawn, not the next free one, so a caller who continues below
    // adds its own spacing.
    return ultimaY;
}

void ObjetoRelatorioScript::CarregaRelatorio(const QString& Relatorio, const QString& Formula, bool VisualizaRPT,
                                             bool PromptImpressao, const QString& CaptionRelatorio, int NumCopia,
                                             bool RemovePar, const QString& SqlQuery, bool ExportaRPT,
                                             int ExportaFormato)
{
    m_r.CarregaRelatorio(Relatorio, Formula, VisualizaRPT, PromptImpressao, CaptionRelatorio, NumCopia, RemovePar,
                         SqlQuery, ExportaRPT, ExportaFormato);
}

namespace {

// The launcher a screen or a script fills (Funcoes.CrystalCriaRelatorio, "RPT") and runs.
class RelatorioVinculado : public RelatorioScripts {
public:
    explicit RelatorioVinculado(ContextoSistema& ctx) : m_rel(ctx), m_objeto(m_rel) {}
    // The object is a member of the launcher, so the pointer is valid only while the launcher
    // lives and must not be deleted by the receiver.
    QObject* Objeto() override { return &m_objeto; }
    void CarregaRelatorio(const QString& NomeArquivo, const QString& Filtro, bool Visualizar, int NumCopia) override
    {
        m_rel.CarregaRelatorio(NomeArquivo, Filtro, Visualizar, false, QString(), NumCopia);
    }
    bool Gera(const QString& NomeArquivo, const QString& Filtro, const QString& Caption,
              const QString& ArquivoPdf) override
    {
        // An empty file name means preview; a given one means a PDF export without window or
        // prompt.
        if (ArquivoPdf.isEmpty())
            m_rel.CarregaRelatorio(NomeArquivo, Filtro, true, true, Caption, 1, true);
        else
            m_rel.CarregaRelatorio(NomeArquivo, Filtro, false, false, QString(), 1, true, QString(), true,
                                   ClsRelatorio_Vinculado::FormatoPdf, ArquivoPdf);
        return m_rel.UltimaExecucaoOk();
    }
    bool Visualiza(const QString& NomeArquivo, const QString& Filtro, const QString& Caption, bool Modal,
                   bool PromptImpressao, bool ConfigImpressao) override
    {
        m_rel.CarregaRelatorio(NomeArquivo, Filtro, true, PromptImpressao, Caption, 1, true, QString(), false, 0,
                               QString(), true, Modal, nullptr, 0, ConfigImpressao);
        return m_rel.UltimaExecucaoOk();
    }
    void AdicionaParametro(const QVariant& Valor) override { m_rel.Parametro.Add(Valor); }

private:
    // m_objeto is built from m_rel, and members are built in the order of declaration, so m_rel
    // must stay first.
    ClsRelatorio_Vinculado m_rel;
    ObjetoRelatorioScript m_objeto;
};

} // namespace

std::unique_ptr<RelatorioScripts> NovoRelatorio(ContextoSistema& ctx)
{
    // A registered substitute takes over completely, and the built-in launcher is then not
    // created.
    if (SubstitutoRelatorios* s = ctx.Servicos().Procura<SubstitutoRelatorios>())
        return s->CriaRelatorio();
    return std::make_unique<RelatorioVinculado>(ctx);
}
