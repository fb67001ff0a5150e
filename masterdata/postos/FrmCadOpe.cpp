#include "masterdata/postos/FrmCadOpe.h"

#include <QLineEdit>
#include <QPlainTextEdit>

cadastro::Definicao FrmCadOpe::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadOpe");
    d.titulo = QStringLiteral("Operação");
    // clang-format off
    d.controles = {
        // control  column  label         input kind  length  notes
        {"Text(0)", "",     "Descrição:", "",         0,      MultiLinha | Largo},
        {"Text(1)", "",     "Tempo:",     "N",        0},
    };
    d.comandos = {{"CmdSalvar", "Salvar"}, {"CmdCancelar", "Cancelar"}};
    d.sair = {};
    d.escFecha = true;
    // The time as its box reads it, also when "Salvar" is pressed by its key with the time still in
    // the box: "1.5" is refused with the box's message, never 15 minutes.
    d.regrasBotoes = {{"CmdSalvar", {{validacao::Teste::EmBranco, "Text(0)",
                                      "É necessário preencher a descrição da operação.", "Text(0)"},
                                     {validacao::Teste::ForaDaFaixa, "Text(1)", "Valor Inválido!", "Text(1)", {}, {},
                                      -1e300, 1e300}}}};
    // clang-format on
    return d;
}

FrmCadOpe::FrmCadOpe(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    setWindowFlag(Qt::Dialog); // a window over its opener
    Carrega();
}

void FrmCadOpe::Define(const QString& descricao, const QString& tempo)
{
    TextoLongo(0)->setPlainText(descricao);
    Text(1)->setText(tempo);
}

void FrmCadOpe::Botao_Click(const QString& nome)
{
    ok = nome == QLatin1String("CmdSalvar");
    if (ok) {
        Descricao = TextoDe(QStringLiteral("Text(0)"));
        Tempo = TextoDe(QStringLiteral("Text(1)"));
    }
    close();
}
