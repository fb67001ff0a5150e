#include "masterdata/produtos/FrmCadCompMP.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/lookup/CtrlText.h"

#include <QLineEdit>

#include <cmath>

namespace {

// Percentages are kept with six decimals (CadKit.Quant): compared so, 60,1 and 39,9 make 100.
double Decimal6(double v)
{
    return std::round(v * 1e6) / 1e6;
}

} // namespace

cadastro::Definicao FrmCadCompMP::Tabelas()
{
    using namespace cadastro;
    using validacao::Teste;
    Definicao d;
    d.nome = QStringLiteral("FrmCadCompMP");
    d.titulo = QStringLiteral("Cadastro de Composição da Matéria Prima");
    const auto materiais = [](int tipo) {
        return QStringLiteral("Select codigo, descricao from CadPro where TipoProduto=%1 order by descricao").arg(tipo);
    };
    const std::vector<Coluna> colunas = {{"codigo", "Código"}, {"descricao", "Descrição"}};
    // clang-format off
    d.controles = {
        // control     column  label            input kind    length  notes                   tab  frame
        {"CtrlMPOri",  "",     "",              Tipo::Lookup, 50,     SemRotulo | Largo,      "",  "Frame1"},
        {"CtrlMP",     "",     "Matéria Prima:", Tipo::Lookup, 50,    Largo,                  "",  "Frame2"},
        {"Text(0)",    "",     "% de Uso",      "",           10,     SelecionaAoEntrar,          "",  "Frame2"},
        {"CmdInserir", "",     "&Inserir",      Tipo::Botao,  0,      MesmaLinha,             "",  "Frame2"},
    };
    d.molduras = {{"Frame1", "Materia Prima Original"}, {"Frame2", "Composição"}};
    d.comandos = {};
    d.sair = {};
    d.escFecha = true;
    d.interfaces = {"", {{"CtrlMPOri", materiais(8), "codigo", "Descricao", "Descricao", colunas},
                         {"CtrlMP", materiais(1), "codigo", "Descricao", "Descricao", colunas}}, {}};
    d.detalhes = {{
        .nome = "DBGrid1", .tabela = "CadKit", .chaves = {{"Produto", "CtrlMPOri"}}, .chaveLinha = "auto",
        .colunas = {ClsColuna("ProdutoBase", "Material", 3900).ComLookup(materiais(1)).SoLeitura(),
                    ClsColuna("Quant", "Percentual", 900), ClsColuna("auto", "auto", 0, false)},
        .ordem = "auto", .moldura = "Frame2",
        .linhasVisiveis = 14,
        .semLinha = "Selecione a Matéria prima a ser Excluída.",
        .perguntaExclusao = "Deseja realmente excluir esta Matéria Prima?",
        .invalidoMantem = true, // letters in the percentage: the old value
    }};
    d.regrasBotoes = {{"CmdInserir", {
        {Teste::EmBranco, "CtrlMPOri", "É necessário definir uma Matéria Prima Original.", "CtrlMPOri"},
        {Teste::EmBranco, "CtrlMP", "É necessário definir uma Matéria Prima para poder inserir na composição.", "CtrlMP"},
        {Teste::NaoNumerico, "Text(0)", "É necessário definir um Percentual.", "Text(0)"},
    }}};
    // clang-format on
    return d;
}

FrmCadCompMP::FrmCadCompMP(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    CtrlLookup(QStringLiteral("CtrlMPOri"))->setCampo1Largura(1200);
    CtrlLookup(QStringLiteral("CtrlMP"))->setCampo1Largura(1000);
    Text(0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Carrega();
}

double FrmCadCompMP::TotalTravado(DBFunc& db, const QString& composto)
{
    db.ConsultaValor(
          QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadKit'), hashtext(lower(?::text)))"),
          {composto})
        .ValorOuLanca();
    const QVariant total = db.ConsultaValor(QStringLiteral("Select Sum(Quant) as Q from CadKit Where Produto = ?"),
                                            {composto})
                               .ValorOuLanca();
    return RuntimeVB::IsNull(total) ? 0.0 : RuntimeVB::CDbl(total);
}

void FrmCadCompMP::Botao_Click(const QString& nome)
{
    if (nome != QLatin1String("CmdInserir"))
        return;
    CtrlText* material = CtrlLookup(QStringLiteral("CtrlMP"));
    // read as the button's checks read it: "1.5" was refused there, never taken as 15
    const double novo = Decimal6(TextoDigitado::Numero(Text(0)->text()).value_or(0));
    if (!Detalhe(QStringLiteral("DBGrid1"))
             ->GravaLinha(-1, {{QStringLiteral("ProdutoBase"), material->Codigo()}, {QStringLiteral("Quant"), novo}})) {
        Text(0)->setFocus();
        return;
    }
    material->Clear();
    Text(0)->clear();
    material->setFocus();
}

QString FrmCadCompMP::Detalhe_AntesDeGravar(const QString&, QVariantMap& valores, const QVariantMap& guardados)
{
    // The total as stored now, the row's stored value out of it (an edited cell), the new one in.
    const double total = TotalTravado(Banco(), RuntimeVB::TextoDe(valores.value(QStringLiteral("produto"))));
    double atual = 0;
    if (!guardados.isEmpty()) {
        const QVariant guardado = Banco()
                                      .ConsultaValor(QStringLiteral("SELECT Quant FROM CadKit WHERE auto = ?"),
                                                     {guardados.value(QStringLiteral("auto"))})
                                      .ValorOuLanca();
        atual = RuntimeVB::IsNull(guardado) ? RuntimeVB::CDbl(guardados.value(QStringLiteral("quant")))
                                            : RuntimeVB::CDbl(guardado);
    }
    const double novo = Decimal6(RuntimeVB::CDbl(valores.value(QStringLiteral("quant"))));
    valores.insert(QStringLiteral("quant"), novo);
    if (Decimal6(total - atual + novo) <= 100)
        return QString();
    return QStringLiteral("Não é possivel Inserir percentual maior que ")
        + RuntimeVB::CStr(Decimal6(100 - (total - atual)));
}
