/*
 * Keeps shifts (CadTur2) with their time bands (CadTur2Item) and the workstations linked to them
 * (CadPostoTur). Tabelas describes boxes, band list and link grid as data for the base form. A
 * band has four moments, in the order of kMomentosBanda: shift start, break start, break end,
 * shift end. Index i of that table also stands for combo cbDia(i) and box Text(2 + i), so the
 * three must stay in step. Detalhe_ValidaEditor checks an edited band against the loaded ones,
 * while F7 and the choice of the first day save typing.
 */
#include "masterdata/FrmCadTur2.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/cadastro/ListaDetalhe.h"
#include "masterdata/HorarioTurno.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

namespace {

// A band's columns, moment by moment: day and time.
const char* const kMomentosBanda[4][2] = {{"DiaInicio", "HoraInicio"},
                                          {"DiaInicioIntervalo", "HoraInicioIntervalo"},
                                          {"DiaFimIntervalo", "HoraFimIntervalo"},
                                          {"DiaFim", "HoraFim"}};

// Only the time of day is kept, and the date part of the stored value is dropped. Null gives an
// empty text; both the band list and the F7 copy use this form.
QString HoraDaBanda(const QVariant& v)
{
    return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("HH:mm"));
}

// A band's line: each moment as its abbreviated weekday and time, right-aligned in 15, 16, 16
// and 15 characters.
QString LinhaDaBanda(const QVariantMap& linha)
{
    // With the three joining spaces a line takes 15 + 16 + 16 + 15 + 3 = 65 characters, which fits
    // the 70 given as caracteresLista in Tabelas.
    static const int larguras[4] = {15, 16, 16, 15};
    QStringList colunas;
    for (int i = 0; i < 4; ++i) {
        // QVariantMap keys are case-sensitive. The row given to the list is read by lower-case
        // column names, unlike the values in Detalhe_ValidaEditor, which are read with the names
        // as written in kMomentosBanda.
        const QVariant dia = linha.value(QString::fromLatin1(kMomentosBanda[i][0]).toLower());
        const QVariant hora = linha.value(QString::fromLatin1(kMomentosBanda[i][1]).toLower());
        // A day that is no weekday (written by another program) shows as an empty moment.
        const QString texto = dia.isNull() || hora.isNull() || dia.toInt() < 1 || dia.toInt() > 7
            ? QString()
            : RuntimeVB::WeekdayName(dia.toInt(), true) + QLatin1Char(' ') + HoraDaBanda(hora);
        colunas << ModuloImpressao::AlinhaTexto(texto, larguras[i], 1);
    }
    return colunas.join(QLatin1Char(' '));
}

} // namespace

cadastro::Definicao FrmCadTur2::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadTur2");
    d.titulo = QStringLiteral("Cadastro de Turnos");
    // A shift in use is refused before the question.
    d.perguntaExclusao = QStringLiteral("Deseja realmente excluir este Turno?");
    d.guardaAntes = true;
    // clang-format off
    d.controles = {
        // control            column                 label                  input kind   length  notes                       tab  frame
        {"Text(0)",           "TURNO",               "Turno:",              "N",         0,      CaixaCodigo | Desabilitado, "",  "fmTurnos"},
        {"Text(1)",           "DESCRICAO",           "Descrição:",          "T",         50,     Nenhuma,                    "",  "fmTurnos"},
        {"cbDia(0)",          "DiaInicio",           "Dia:",                Tipo::Combo, 0,      Nenhuma,                    "",  "fmTurno(0)"},
        {"Text(2)",           "HoraInicio",          "Hora:",               "H",         5,      Nenhuma,                    "",  "fmTurno(0)"},
        {"LblF7",             "",                    "F7 = copia anterior", Tipo::Rotulo, 0,     Texto,                      "",  "fmTurno(0)"},
        {"cbDia(1)",          "DiaInicioIntervalo",  "Dia:",                Tipo::Combo, 0,      Nenhuma,                    "",  "fmTurno(1)"},
        {"Text(3)",           "HoraInicioIntervalo", "Hora:",               "H",         5,      Nenhuma,                    "",  "fmTurno(1)"},
        {"cbDia(2)",          "DiaFimIntervalo",     "Dia:",                Tipo::Combo, 0,      Nenhuma,                    "",  "fmTurno(2)"},
        {"Text(4)",           "HoraFimIntervalo",    "Hora:",               "H",         5,      Nenhuma,                    "",  "fmTurno(2)"},
        {"cbDia(3)",          "DiaFim",              "Dia:",                Tipo::Combo, 0,      Nenhuma,                    "",  "fmTurno(3)"},
        {"Text(5)",           "HoraFim",             "Hora:",               "H",         5,      Nenhuma,                    "",  "fmTurno(3)"},
        {"CmdAddHorario",     "",                    "Adicionar",           Tipo::Botao, 0,      Nenhuma,                    "",  "FraComandosHorario"},
        {"CmdExcluirHorario", "",                    "Excluir",             Tipo::Botao, 0,      MesmaLinha,                 "",  "FraComandosHorario"},
    };
    d.molduras = {
        // frame               caption                tab  beside  inside
        {"fmTurnos",           "Turnos"},
        {"fmHorarios",         "Horarios",            "",  false},
        {"fmPostos",           "Postos",              "",  true},
        {"fmTurno(0)",         "Inicio do Turno",     "",  false,  "fmHorarios"},
        {"fmTurno(1)",         "Inicio do Intervalo", "",  true,   "fmHorarios"},
        {"fmTurno(2)",         "Fim do Intervalo",    "",  false,  "fmHorarios"},
        {"fmTurno(3)",         "Fim do Turno",        "",  true,   "fmHorarios"},
        {"FraComandosHorario", "Comandos",            "",  false,  "fmHorarios"},
    };
    // clang-format on
    for (int i = 0; i < 4; ++i) {
        // All four combos get the same seven days in the same order. DiaInicioEscolhido depends on
        // this, because it copies a position in the list and not a day number.
        cadastro::ItensCombo dias{QStringLiteral("cbDia(%1)").arg(i), {}};
        for (int dia = 1; dia <= 7; ++dia)
            dias.itens.emplace_back(dia, RuntimeVB::WeekdayName(dia));
        d.itensCombo.push_back(dias);
    }
    cadastro::Detalhe bandas;
    bandas.nome = QStringLiteral("LsHorarios");
    bandas.tabela = QStringLiteral("CadTur2Item");
    bandas.chaves = {{QStringLiteral("Turno"), QStringLiteral("Turno")}};
    // Auto identifies a band's row; Detalhe_ValidaEditor reads it back to know which stored band
    // is the one being edited.
    bandas.chaveLinha = QStringLiteral("Auto");
    // Taking the columns from kMomentosBanda gives day and time for each moment, eight in all,
    // under the same names the validation and the list line look up.
    for (const auto& momento : kMomentosBanda)
        for (const char* coluna : momento)
            bandas.colunas.emplace_back(QString::fromLatin1(coluna), QString());
    bandas.ordem = QStringLiteral("DiaInicio, HoraInicio");
    bandas.moldura = QStringLiteral("fmHorarios");
    bandas.vista = Vista::Lista;
    bandas.linhaLista = LinhaDaBanda;
    bandas.caracteresLista = 70;
    bandas.botaoNovo = QStringLiteral("CmdAddHorario");
    bandas.botaoExcluir = QStringLiteral("CmdExcluirHorario");
    bandas.perguntaExclusao = QStringLiteral("Deseja Realmente excluir este Turno?");
    d.detalhes = {bandas};

    cadastro::Vinculo postos;
    postos.nome = QStringLiteral("fmPostos");
    postos.moldura = QStringLiteral("Postos");
    postos.botao = QStringLiteral("CmdAddPosto");
    postos.rotuloBotao = QStringLiteral("Adicionar");
    postos.lista = QStringLiteral("GridPosto");
    postos.vista = VistaVinculo::Grade;
    postos.tabela = QStringLiteral("CadPostoTur");
    postos.colunaDono = QStringLiteral("Turno");
    postos.chaveLinha = {}; // a link is its workstation and shift
    postos.sqlLookup = QStringLiteral("select codigo,descricao from cadposto where inativo=0 order by descricao");
    postos.colunasLookup = {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                            {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    postos.duplicado = QStringLiteral("Esse posto ja esta ligado a esse turno");
    postos.todos = QStringLiteral("Deseja Inserir todos os postos neste turno?");
    // Keeps adding all workstations at once to the same set the lookup above offers one by one,
    // those with Inativo = 0.
    postos.condicaoTodos = QStringLiteral("CadPosto.Inativo = 0");
    postos.exclui = QStringLiteral("Deseja Excluir este posto deste turno?");
    postos.excluiJunto = {QStringLiteral("CadCale2")}; // the workstation's planned intervals of the shift
    postos.soComDono = true;
    d.vinculos = {postos};

    // A band or link needs the shift's code, which exists only once the shift is saved.
    d.focoNovo = QStringLiteral("Text(1)");
    d.dicas = {{"Text(2)", "Pressione F7 para copiar horarios do dia anterior."}};
    d.regras = {
        {validacao::Teste::Duplicado, "Text(1)", "Já existe um Turno cadastrado com esse nome no sistema!", "Text(1)",
         "Descricao"},
        {validacao::Teste::EmBranco, "Text(1)", "É necessário informar uma descrição para o Turno!", "Text(1)"},
    };
    d.interfaces = {
        "",
        {
            {"CtrlListar",
             "Select Turno,Descricao from CadTur2 order by Descricao",
             "Turno",
             "Descricao",
             "Descricao",
             {{"Turno", "Código"}, {"Descricao", "Descrição"}}},
        },
        {0, "CadTur2", "Turno", 1, "", "Descricao", ""},
    };
    return d;
}

FrmCadTur2::FrmCadTur2(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // activated fires when the user picks an item, not when code sets the index, so filling the
    // combo from code does not overwrite the other three days through this connection.
    connect(Combo(QStringLiteral("cbDia(0)")), &QComboBox::activated, this, [this] { DiaInicioEscolhido(); });
    Carrega();
}

// Refuses a band by setting Cancel, after showing one message and moving the focus. The checks go
// from missing days to missing times, then order, then overlap, since the later ones need all four
// moments filled in.
void FrmCadTur2::Detalhe_ValidaEditor(const QString& detalhe, QVariantMap& valores, bool& Cancel)
{
    (void)detalhe;
    // The readers count every band from its four moments, so all four are required.
    HorarioTurno banda;
    // All four days are checked before any time, so a band lacking both is first asked for its
    // day.
    for (int i = 0; i < 4; ++i)
        if (valores.value(QString::fromLatin1(kMomentosBanda[i][0])).isNull()) {
            Informa(QStringLiteral("É necessário definir o dia para cada momento do turno."));
            Combo(QStringLiteral("cbDia(%1)").arg(i))->setFocus();
            Cancel = true;
            return;
        }
    for (int i = 0; i < 4; ++i) {
        banda.dia[i] = valores.value(QString::fromLatin1(kMomentosBanda[i][0])).toInt();
        banda.hora[i] = valores.value(QString::fromLatin1(kMomentosBanda[i][1])).toDateTime().time();
        // A null or unreadable value ends up as an invalid QTime, so this one test covers an empty
        // time box too. Midnight is a valid time and passes.
        if (!banda.hora[i].isValid()) {
            Informa(QStringLiteral("É necessário definir o horario de cada momento do turno."));
            // Moment i has its time in Text(2 + i): Text(2) for the shift start up to Text(5) for
            // the shift end.
            Text(2 + i)->setFocus();
            Cancel = true;
            return;
        }
    }
    QString mensagem;
    const DetalheCadastro* bandas = Detalhe(QStringLiteral("LsHorarios"));
    const ListaDetalhe* lista = ListaDe(QStringLiteral("LsHorarios"));
    // When an existing band is being altered, its stored row is also among guardadas below. Giving
    // banda the same Auto lets the two be recognised as one band; a new band keeps the default
    // auto_.
    if (lista->Alterando())
        banda.auto_ = bandas->Valor(lista->LinhaAtual(), QStringLiteral("Auto")).toInt();
    // The comparison uses the rows held by the detail for this shift, so bands of other shifts
    // play no part.
    std::vector<HorarioTurno> guardadas;
    for (int l = 0; l < bandas->Linhas(); ++l) {
        HorarioTurno b;
        b.auto_ = bandas->Valor(l, QStringLiteral("Auto")).toInt();
        for (int i = 0; i < 4; ++i) {
            b.dia[i] = bandas->Valor(l, QString::fromLatin1(kMomentosBanda[i][0])).toInt();
            b.hora[i] = bandas->Valor(l, QString::fromLatin1(kMomentosBanda[i][1])).toDateTime().time();
        }
        guardadas.push_back(b);
    }
    // Order goes first: the overlap test runs only on a band whose moments are in sequence, and at
    // most one message is shown.
    if (!banda.EmOrdem())
        mensagem = QStringLiteral("Os momentos do horário devem seguir esta ordem: início do turno, início do "
                                  "intervalo, fim do intervalo e fim do turno.");
    else if (banda.Conflito(guardadas))
        mensagem = QStringLiteral("Este horário coincide com outro horário já cadastrado neste turno.");
    if (!mensagem.isEmpty()) {
        Informa(mensagem);
        // Order and overlap concern the band as a whole, so the focus goes to its first time and
        // not to a particular moment.
        Text(2)->setFocus();
        Cancel = true;
    }
}

// Fills the four time boxes from the shift's last saved band. The days stay as they are and
// nothing is saved here.
void FrmCadTur2::CopiaHorarioAnterior()
{
    if (!Pergunta(QStringLiteral("Deseja puxar horarios dos ultimo turno cadastrado?")))
        return;
    // Without a master key there is no shift to look up bands for, so the boxes stay untouched.
    const QVariantList turno = Detalhe(QStringLiteral("LsHorarios"))->Mestre();
    if (turno.isEmpty())
        return;
    // The last band is the one with the highest start day, then the latest start time, not the one
    // most recently entered: with bands on days 2 and 5, the times of day 5 are copied.
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT HoraInicio, HoraInicioIntervalo, HoraFimIntervalo, HoraFim FROM CadTur2Item "
                       "WHERE Turno = ? ORDER BY DiaInicio DESC, HoraInicio DESC LIMIT 1"),
        {turno.front()});
    if (linhas.isEmpty())
        return;
    // The SELECT lists the times in moment order, so column i belongs in Text(2 + i). Changing one
    // order means changing the other.
    for (int i = 0; i < 4; ++i)
        Text(2 + i)->setText(HoraDaBanda(linhas[0][i]));
    Botao(QStringLiteral("CmdAddHorario"))->setFocus();
}

void FrmCadTur2::DiaInicioEscolhido()
{
    QComboBox* inicio = Combo(QStringLiteral("cbDia(0)"));
    // Copies only while the list reports Entrando(), so outside that state the other days keep
    // their values. An index of -1 means no day is chosen yet.
    if (!ListaDe(QStringLiteral("LsHorarios"))->Entrando() || inicio->currentIndex() < 0)
        return;
    // Most of a band's moments fall on its starting day, so that day is proposed for all. A band
    // that ends after midnight still needs its later days moved on by hand.
    for (int i = 1; i < 4; ++i)
        Combo(QStringLiteral("cbDia(%1)").arg(i))->setCurrentIndex(inicio->currentIndex());
}

bool FrmCadTur2::Controle_KeyDown(QWidget* controle, int tecla)
{
    // F7 acts only in the shift start's time box. It counts as handled even when the user answers
    // no or there is no band to copy.
    if (tecla != Qt::Key_F7 || controle != Text(2))
        return false;
    CopiaHorarioAnterior();
    return true;
}

void FrmCadTur2::Controle_LostFocus(QWidget* controle)
{
    // Leaving the combo proposes its day again, even when it was not changed, and so also covers a
    // day that was set without the activated signal.
    if (controle == Combo(QStringLiteral("cbDia(0)")))
        DiaInicioEscolhido();
}
