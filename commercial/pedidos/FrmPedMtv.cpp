/*
 * Maintains the register of change reasons and holds the table of the kinds of change. Tipo
 * supplies the kinds' texts to the register's combo, to the list query and to the reason prompt,
 * and its index is the number kept in CadPedMtv.Tipo. Tabelas describes controls, queries and
 * rules to the base form; the constructor fills the combo and then calls Carrega. The Cadastro_
 * overrides free the kind for a new reason and lock it for a saved one.
 */
#include "commercial/pedidos/FrmPedMtv.h"

#include "formkit/cadastro/ClsCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using namespace cadastro;

// The position in the table is the kind's number, so reordering entries would change the meaning
// of saved reasons. A new kind goes at the end, with kTipos raised. Numbers out of range are
// clamped: -1 gives entry 0 and 9 gives entry 4.
const FrmPedMtv::TipoMotivo& FrmPedMtv::Tipo(int tipo)
{
    // clang-format off
    static const TipoMotivo tipos[kTipos] = {
        // register entry               history word       prompt caption                 prompt question
        {"Data de Entrega alterada",  "Data de Entrega", "Motivo - Data de Entrega",    "Informe o motivo da alteração da Data de Entrega:"},
        {"Nr Ped. Cliente duplicado", "Nr Ped. Cliente", "Motivo - Nr Pedido Cliente",  "Informe o motivo do Nr de Pedido de Cliente duplicado:"},
        {"Quantidade alterada",       "Quantidade",      "Motivo - Quantidade",         "Informe o motivo da alteração de Quantidade:"},
        {"Valor alterado",            "Valor",           "Motivo - Valor",              "Informe o motivo da alteração de Valor:"},
        {"Exclusão",                  "Exclusão",        "Motivo - Exclusão",           "Informe o motivo da Exclusão do item:"},
    };
    // clang-format on
    return tipos[std::clamp(tipo, 0, kTipos - 1)];
}

// Kind 0 is the Else branch, so Null and unknown numbers also read 'Data de Entrega'. The column
// and the words enter the SQL as they are: coluna must be a column expression, and an apostrophe
// in historico would end the literal early.
QString FrmPedMtv::CaseTipo(const QString& coluna)
{
    QString s = QStringLiteral("Case ") + coluna;
    for (int i = 1; i < kTipos; ++i)
        s += QStringLiteral(" when %1 then '%2'").arg(i).arg(QString::fromUtf8(Tipo(i).historico));
    return s + QStringLiteral(" Else '") + QString::fromUtf8(Tipo(0).historico) + QStringLiteral("' end");
}

cadastro::Definicao FrmPedMtv::Tabelas()
{
    // In the controls below, Tipo::Combo and Tipo::Marca name a type, not the method Tipo(int):
    // name lookup before :: ignores functions.
    Definicao d;
    d.nome = QStringLiteral("FrmPedMtv");
    d.titulo = QStringLiteral("Cadastro de Motivo");
    // clang-format off
    d.controles = {
        // control   column       label              input kind    length  notes
        {"Text(0)",  "Auto",      "Código:",         "N",          10,     CaixaCodigo | Desabilitado},
        {"Text(1)",  "Descricao", "Descrição:",      "T",          60},
        {"CbTipo",   "Tipo",      "Tipo:",           Tipo::Combo,  26},
        {"ChkOTD",   "OTD",       "Considera OTD?",  Tipo::Marca,  0},
    };
    d.interfaces = {
        "",
        {{"CtrlListar", "Select Auto,Descricao," + CaseTipo("Tipo") + " As Tipo From CadPedMtv order by Tipo, Descricao",
          "Auto", "Descricao", {}, {{"Auto", "Código"}, {"Descricao", "Descrição"}, {"Tipo", "Tipo"}}}},
        {0, "CadPedMtv", "Auto", 0, "", "Descricao", "Auto"},
    };
    // The predicate returns true when the rule is broken; index -1 means no kind is chosen.
    d.regras = {
        {validacao::Teste::EmBranco, "Text(1)", "É necessário informar uma descrição.", "Text(1)"},
        {validacao::Teste::Predicado, "CbTipo", "É necessário informar o tipo de motivo.", "CbTipo", {}, {}, 0, 0,
         [](FormularioCadastro& f) { return f.Combo(QStringLiteral("CbTipo"))->currentIndex() < 0; }},
    };
    // clang-format on
    return d;
}

FrmPedMtv::FrmPedMtv(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    QComboBox* tipo = Combo(QStringLiteral("CbTipo"));
    for (int i = 0; i < kTipos; ++i)
        tipo->addItem(QString::fromUtf8(Tipo(i).entrada), i);
    // Qt selects the first entry added to an empty combo. Going back to -1 keeps kind 0 from being
    // taken without a choice.
    tipo->setCurrentIndex(-1);
    Check(QStringLiteral("ChkOTD"))->setToolTip(QStringLiteral("On Time Delivery"));
    Carrega();
}

void FrmPedMtv::Cadastro_Novo()
{
    // Cadastro_BuscaCampos leaves the combo disabled, so a new reason has to enable it again.
    Combo(QStringLiteral("CbTipo"))->setCurrentIndex(-1);
    Combo(QStringLiteral("CbTipo"))->setEnabled(true);
    Text(1)->setFocus();
}

void FrmPedMtv::Cadastro_BuscaCampos()
{
    // A saved reason keeps its kind: the histories written with it read it. Only a new reason
    // chooses one (Cadastro_Novo).
    Combo(QStringLiteral("CbTipo"))->setEnabled(false);
}

void FrmPedMtv::Cadastro_ValidaExcluir(bool& Cancel)
{
    // Only a refusal writes Cancel; a value already true on entry stays true.
    if (!Pergunta(QStringLiteral("Deseja realmente excluir esta Descrição do Motivo?")))
        Cancel = true;
}
