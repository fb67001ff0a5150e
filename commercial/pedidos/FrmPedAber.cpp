/*
 * Builds the filter form of the open-orders report and turns its boxes into one selection formula.
 * TabelasPedAber describes the boxes, frames and button as data, and the constructor hands that
 * table to FormularioFiltros and keeps pointers to the controls made from it. A click reaches
 * CmdVisualizar_Click through Comando_Click; it takes the formula from MontaFormula, lets hook 600
 * change it and gives the result to the report. An empty formula is the stop signal on that path,
 * so MontaFormula must return one only after a refusal.
 */
#include "commercial/pedidos/FrmPedAber.h"

#include "commercial/pedidos/SituacaoPedido.h"
#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ServicosFuncoes.h"

#include <QLineEdit>

namespace {

// A lookup kept to its column of the report's tables.
void FiltraEm(CtrlText& c, const char* tabela, const char* campo)
{
    // setMinimumWidth takes pixels, so the 5000 twips are converted first.
    c.setMinimumWidth(PixelsDeTwips(5000));
    c.TabelaFiltro = QLatin1String(tabela);
    c.CampoFiltro = QLatin1String(campo);
}

// Built once, at the first call, and shared by every later form, so the reference stays valid for
// the life of the program. The lambdas capture nothing and receive the form and the lookup as
// arguments; keep it so, or the table would hold on to one particular form.
const filtros::Definicao& TabelasPedAber()
{
    using filtros::Construtor;
    using filtros::Controle;
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmPedAber");
        t.titulo = QStringLiteral("Relatório de Pedidos em Aberto");
        t.relatorio = QStringLiteral("PedidosEmAberto");
        t.direito = QStringLiteral("MnuRelPedAber");
        t.molduras = {{QStringLiteral("FraDados"), QStringLiteral("Dados")},
                      {QStringLiteral("FraEntrega"), QStringLiteral("Data de Entrega")},
                      {QStringLiteral("FraEmissao"), QStringLiteral("Data de emissão"), true}};
        // clang-format off
        t.filtros = {
            // A group bound to one company on the report's right sees that company only.
            {.nome = "CtrlEmp", .legenda = "Empresa", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 // Zero stands for no restriction. With company 3 the call below becomes
                 // AbreCtrlEmpresa(c, 3, true); without one it is AbreCtrlEmpresa(c, 0, false).
                 const qint32 empresa = f.EmpresaRestrita();
                 ModuloCtrlText::AbreCtrlEmpresa(c, empresa, empresa != 0);
                 FiltraEm(c, "CadPed", "Empresa");
             }, .moldura = "FraDados"},
            {.nome = "CtrlTipoMov", .legenda = "Tipo de Movimentação", .controle = Controle::Lookup,
             .construtor = Construtor::Lookup, .abre = [](FormularioFiltros& f, CtrlText& c) {
                 c.DefineColunas({ClsColuna(QStringLiteral("auto"), QStringLiteral("Código")),
                                  ClsColuna(QStringLiteral("descricao"), QStringLiteral("Descrição"), 3000)});
                 c.Abre(QStringLiteral("Select Auto,Descricao from Cadtipomov order by descricao"),
                        f.Contexto().DBPrincipal, QStringLiteral("auto"), QStringLiteral("descricao"),
                        QStringLiteral("descricao"));
                 FiltraEm(c, "CadPed", "TipoMov");
             }, .moldura = "FraDados"},
            {.nome = "CtrlCli", .legenda = "Cliente", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros&, CtrlText& c) {
                 ModuloCtrlText::AbreCtrlCliente(c);
                 FiltraEm(c, "CadPed", "CodCli");
             }, .moldura = "FraDados"},
            {.nome = "CtrlProduto", .legenda = "Produto:", .controle = Controle::Lookup,
             .construtor = Construtor::Lookup, .abre = [](FormularioFiltros& f, CtrlText& c) {
                 c.DefineColunas({ClsColuna(QStringLiteral("codigo"), QStringLiteral("Código"), 1000),
                                  ClsColuna(QStringLiteral("ref"), QStringLiteral("Desenho"), 1200),
                                  ClsColuna(QStringLiteral("descricao"), QStringLiteral("Descrição"), 3000),
                                  ClsColuna(QStringLiteral("nomecli"), QStringLiteral("Cliente"))});
                 // The inner join leaves out a product whose customer has no row in cadcli. The
                 // lookup shows the drawing (ref) but its key is codigo, which is what
                 // CadPedItem.CodPro is compared with.
                 c.Abre(QStringLiteral("Select CadPro.Codigo,CadPro.Ref,CadPro.Descricao,CadCli.nomecli from cadpro "
                                       "inner join cadcli on cadpro.cliente = cadcli.codicli order by ref"),
                        f.Contexto().DBPrincipal, QStringLiteral("codigo"), QStringLiteral("ref"),
                        QStringLiteral("ref"));
                 // This condition falls on the order line, while the other three lookups filter
                 // the header table CadPed.
                 FiltraEm(c, "CadPedItem", "CodPro");
             }, .moldura = "FraDados"},
            {.nome = "Text(4)", .legenda = "Nr. Ped. Cliente", .tipo = "T", .construtor = Construtor::Igual,
             .campo = "CadPed.NumPedCli", .moldura = "FraDados"},
            {.nome = "Text(5)", .legenda = "Pedido Interno:", .tipo = "T", .construtor = Construtor::Numero,
             .campo = "CadPed.NrPed", .moldura = "FraDados", .mesmaLinha = true},
            {.nome = "Text(0)", .legenda = "De:", .tipo = "D", .construtor = Construtor::DataDe,
             .campo = "@DataEntrega", .moldura = "FraEntrega"},
            {.nome = "Text(1)", .legenda = "Até:", .tipo = "D", .construtor = Construtor::DiaAte,
             .campo = "@DataEntrega", .moldura = "FraEntrega", .mesmaLinha = true},
            // The issue date is a date and time: its upper bound is the next day at midnight.
            {.nome = "Text(3)", .legenda = "De:", .tipo = "D", .construtor = Construtor::DataDe,
             .campo = "CadPed.DataEmiss", .moldura = "FraEmissao"},
            {.nome = "Text(2)", .legenda = "Até:", .tipo = "D", .construtor = Construtor::DataAte,
             .campo = "CadPed.DataEmiss", .moldura = "FraEmissao", .mesmaLinha = true},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdVisualizar"), QStringLiteral("&Visualizar")}};
        t.tab = QStringLiteral("CmdTab");
        return t;
    }();
    return d;
}

} // namespace

FrmPedAber::FrmPedAber(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasPedAber(), parent)
{
    // Has to come before the lines below, which fetch by name the controls of the loaded form.
    Carrega();
    CtrlEmp = Lookup("CtrlEmp");
    CtrlTipoMov = Lookup("CtrlTipoMov");
    CtrlCli = Lookup("CtrlCli");
    CtrlProduto = Lookup("CtrlProduto");
    // The index in Text is the number in the control's name. The numbers don't follow the screen:
    // Text(3) is the start and Text(2) the end of the issue period, the reverse of Text(0) and
    // Text(1) for delivery.
    for (int i = 0; i < 6; ++i)
        Text[i] = Caixa(QStringLiteral("Text(%1)").arg(i));
}

void FrmPedAber::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdVisualizar"))
        CmdVisualizar_Click();
}

QString FrmPedAber::MontaFormula()
{
    // The same value replaces both %1 marks. As the formula starts with these two conditions it is
    // never empty on success, which leaves the empty string free to mean a refusal.
    QString f = QStringLiteral("{CadPedItem.Situacao}=%1 and {CadPed.Situacao}=%1").arg(SituacaoPedido::Aberto);
    // The lookups, then the delivery period, the customer order number and the issue period, in
    // the report's order.
    for (const char* nome : {"CtrlEmp", "CtrlTipoMov", "CtrlCli", "CtrlProduto", "Text(0)", "Text(1)", "Text(4)",
                             "Text(3)", "Text(2)"}) {
        // An empty condition has two causes, an empty box or a code that was refused. The test
        // below tells them apart by the text still in the lookup; plain text boxes skip it because
        // Lookup gives no control for them.
        const QString condicao = FormulaDe(*Linha(QLatin1String(nome)));
        // a code the lookup refused: it said so
        if (CtrlText* c = Lookup(QLatin1String(nome)); c && condicao.isEmpty() && !c->Codigo().trimmed().isEmpty())
            return QString();
        // An empty box adds nothing, so with all boxes empty the report is limited by the two
        // situations alone.
        if (!condicao.isEmpty())
            f += QStringLiteral(" and ") + condicao;
    }
    // Handled apart from the loop because here a typed text that yields no condition must be
    // reported by this method itself.
    const QString numeros = Text[5]->text().trimmed();
    if (!numeros.isEmpty()) {
        const QString condicao = FormulaDe(*Linha(QStringLiteral("Text(5)")));
        if (condicao.isEmpty()) {
            // Without a dialog service the message is dropped, but the focus still moves and the
            // report is still stopped.
            if (m_ctx.dialogos)
                m_ctx.dialogos->Mensagem(QStringLiteral("Filtro inválido."), Dialogos::Icone::Critico,
                                         m_ctx.TituloPrograma);
            Text[5]->setFocus();
            return QString();
        }
        f += QStringLiteral(" AND ") + condicao;
    }
    return f;
}

void FrmPedAber::CmdVisualizar_Click()
{
    try {
        const QString formula = MontaFormula();
        if (formula.isEmpty())
            return;
        // Created before the hook, since the script receives the report's object as "Rpt".
        std::unique_ptr<RelatorioScripts> relatorio = NovoRelatorio();
        if (!relatorio)
            return;
        // Carries values both ways: the template name, the formula, the user and the go-ahead are
        // set here, and the script may change them. What follows must read r and not the local
        // formula, or the script's changes would be lost.
        ClsCampo r;
        r.Name = QStringLiteral("PedidosEmAberto");
        r.Descricao = formula;
        r.Text = m_ctx.NomeUsuario;
        r.Visivel = true;
        ExecutaGancho(m_ctx, 600,
                      {.tela = this, .extras = {{"r", &r}, {"Rpt", relatorio->Objeto()}}, .funcoes = false});
        if (!r.Visivel)
            return;
        // Created after the hook, so it covers the generation and not the time a script may spend
        // waiting for the user.
        Ampulheta ampulheta;
        relatorio->Gera(r.Name, r.Descricao, QStringLiteral("Relatório de Pedidos em Aberto"), QString());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedAber.CmdVisualizar_Click"));
    }
}
