#include "masterdata/FrmTrans.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "formkit/cadastro/ClsCadastro.h"

#include <QLineEdit>

cadastro::Definicao FrmTrans::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmTrans");
    d.titulo = QStringLiteral("Cadastro de Transportadoras");
    d.perguntaExclusao = QStringLiteral("Deseja excluir este registro?");
    // clang-format off
    d.controles = {
        // control      column           label                  input kind    length  notes
        {"Text(0)",     "TransCodigo",   "Código:",             "N",          0,      CaixaCodigo | Desabilitado},
        {"Text(1)",     "TransNome",     "Razão Social",        "T",          35},
        {"Text(2)",     "TransEndereco", "Endereço:",           "T",          50},
        {"CtrlCidade",  "TransCidade",   "Cidade:",             Tipo::Lookup, 0,      CodigoOculto},
        {"Text(4)",     "TransEstado",   "Estado:",             "T",          2,      Desabilitado | MesmaLinha},
        {"Text(5)",     "TransCGC",      "CGC / MF / CPF",      "CPF",        20},
        {"Text(6)",     "TransInsEst",   "Inscrição Estadual",  "T",          15,     MesmaLinha},
        {"Text(7)",     "TransFone",     "Telefone:",           "T",          15},
        {"Text(8)",     "TransContato",  "Contato",             "T",          30,     MesmaLinha},
        {"Text(9)",     "Observ",        "Obs.:",               "T",          30,     MultiLinha | Largo},
    };
    d.interfaces = {
        "mntrans",
        {
            {"CtrlCidade", "Select auto, nomecidade, siglaUF from cadmunnfe order by Nomecidade", "auto", "NomeCidade",
             {}, {{"Auto", "Código", 800, false}, {"NomeCidade", "Cidade", 5000}, {"SiglaUF", "UF", 1300}}},
            {"CtrlListar", "Select TransCodigo, TransNome from cadtrans order by TransNome", "TransCodigo", "TransNome",
             {}, {{"TransCodigo", "Código", 800}, {"TransNome", "Descricao", 5500}}},
        },
        {0, "CadTrans", "TransCodigo", 1, "", "TransNome", ""},
    };
    // The city is kept by name, found again with the state that follows it.
    d.ligacoes = {{"CtrlCidade", "", "TransCidade", "cadmunnfe", {{"SiglaUF", "Text(4)"}}}};
    // clang-format on
    return d;
}

FrmTrans::FrmTrans(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Carrega();
}

void FrmTrans::Cadastro_Novo()
{
    Text(1)->setFocus();
}

void FrmTrans::Cadastro_ValidaGravar(bool& Cancel)
{
    // Not trimmed: a name of blanks passes, as it always did.
    if (Text(1)->text().isEmpty()) {
        Contexto().dialogos->Mensagem(QStringLiteral("Campo Razão Social não pode ser nulo."), Dialogos::Icone::Nenhum,
                                      QStringLiteral("QuarlenII"));
        Cancel = true;
        Text(1)->setFocus();
    }
}
