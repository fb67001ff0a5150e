#include "formkit/sistema/FrmCadUsu.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/MD5.h"
#include "core/base/RuntimeVB.h"
#include "core/base/SenhaUsuario.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/ValoresPadrao.h"

#include <QLineEdit>

namespace {
const QString kTitulo = QStringLiteral("Cadastro de Usuários");
// The password boxes are bound to names that are no column: the engine empties them on every
// record, starts editing when the user types, and never copies or logs them.
const QString kSenha = QStringLiteral("vk_SenhaDigitada");
const QString kSenhaHelp = QStringLiteral("vk_SenhaHelpDigitada");
} // namespace

cadastro::Definicao FrmCadUsu::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadUsu");
    d.titulo = kTitulo;
    // clang-format off
    d.controles = {
        // control      column       label                               input kind    length  notes
        {"Text(2)",     "Id_Usu",    "Código:",                          "N",          10,     CaixaCodigo},
        {"Text(0)",     "UsuNom",    "Nome do Usuário:",                 "T",          15},
        {"Text(1)",     kSenha,      "Senha para Acesso:",               "T",          10},
        {"CtrlGru",     "ID_Gru",    "Nível de Acesso QuarlenII:",       Tipo::Lookup, 0,      MudancaEdita},
        {"CtrlGruTez",  "ID_GruTez", "Nível de Acesso Tornavo:",         Tipo::Lookup, 0,      MudancaEdita},
        {"Text(3)",     "Email",     "Email do Usuário:",                "T",          0,      Largo},
        {"Text(4)",     kSenhaHelp,  "Senha Central de Relacionamento:", "T",          30},
        {"ChkInativo",  "Inativo",   "Inativo",                          Tipo::Marca,  0},
    };
    const std::vector<Coluna> grupos{{"id", "Código"}, {"Descricao", "Descrição"}};
    d.interfaces = {
        // Its own menu item: its catalogue row carries the blocks of adding, altering and deleting.
        "mnuUsuario",
        {
            {"CtrlListar",
             "SELECT CadUsu.Id_Usu, CadUsu.UsuNom, CadGruNivel.Descricao as NivelQrl, CadGruNivel_1.Descricao AS "
             "NivelTez, cadusu.inativo FROM CadGruNivel RIGHT OUTER JOIN CadUsu ON CadGruNivel.Id = CadUsu.Id_Gru "
             "LEFT OUTER JOIN CadGruNivel AS CadGruNivel_1 ON CadUsu.Id_GruTez = CadGruNivel_1.Id",
             "id_usu", "UsuNom", "usunom",
             {{"id_usu", "", 0, false}, {"usunom", "Usuário", 3200}, {"NivelQrl", "Nível QuarlenII", 1700},
              {"NivelTez", "Nível Tornavo", 1700}, {"Inativo", "Inativo", 600}}},
            {"CtrlGru", "Select id,Descricao from Cadgrunivel where aplicativo = 0 order by descricao", "id",
             "descricao", {}, grupos},
            {"CtrlGruTez", "Select id,Descricao from Cadgrunivel where aplicativo = 1 order by descricao", "id",
             "descricao", {}, grupos},
        },
        {2, "CadUsu", "Id_Usu", 0, "", "UsuNom", "Id_Usu"},
    };
    // clang-format on
    return d;
}

FrmCadUsu::FrmCadUsu(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    for (int i : {1, 4}) {
        Text(i)->setEchoMode(QLineEdit::Password);
    }
    Carrega();
}

void FrmCadUsu::Cadastro_Novo()
{
    Text(0)->setFocus();
}

bool FrmCadUsu::SenhaGravada() const
{
    if (Cadastro().Modo() == ClsCadastro::Novo)
        return false;
    const DBFuncCol* c = const_cast<ClsCadastro&>(Cadastro()).Campo(QStringLiteral("UsuSen"));
    return c && !RuntimeVB::TextoDe(c->Valor()).isEmpty();
}

void FrmCadUsu::Cadastro_ValidaGravar(bool& Cancel)
{
    const QString nome = Text(0)->text();
    if (nome.isEmpty()) {
        Informa(QStringLiteral("O Campo Nome é obrigatório."), kTitulo);
        Text(0)->setFocus();
        Cancel = true;
        return;
    }
    // An untouched box keeps the stored password; only a new user (or one without any) needs one.
    if (Text(1)->text().isEmpty() && !SenhaGravada()) {
        Informa(QStringLiteral("O Campo Senha é obrigatório."), kTitulo);
        Text(1)->setFocus();
        Cancel = true;
        return;
    }
    if (CtrlLookup(QStringLiteral("CtrlGru"))->Codigo().isEmpty()
        && CtrlLookup(QStringLiteral("CtrlGruTez"))->Codigo().isEmpty()) {
        Informa(QStringLiteral("O Campo Nível de Acesso é obrigatório."), kTitulo);
        CtrlLookup(QStringLiteral("CtrlGru"))->setFocus();
        Cancel = true;
        return;
    }
    // The name as a bound value; the column ignores case, so "ana" and "ANA" are one name.
    QString sql = QStringLiteral("select count(*) from CadUsu where UsuNom = ? and Inativo = 0");
    QVariantList valores{nome};
    if (Cadastro().Modo() != ClsCadastro::Novo) {
        const DBFuncCol* id = Cadastro().Campo(QStringLiteral("Id_Usu"));
        sql += QStringLiteral(" and Id_Usu <> ?");
        valores << (id ? id->Valor() : QVariant(0));
    }
    const auto existe = Banco().ConsultaValor(sql, valores);
    if (!existe) {
        Cancel = true;
        return;
    }
    if (existe.Valor().toInt() > 0) {
        Informa(QStringLiteral("Já existe um usuário com esse nome cadastrado!"), QString());
        Text(0)->setFocus();
        Cancel = true;
    }
}

void FrmCadUsu::Cadastro_GravaCampos()
{
    if (Cadastro().Modo() == ClsCadastro::Novo)
        PreencheValoresPadrao(Cadastro(), Banco());
    if (!Text(1)->text().isEmpty()) {
        const QString hash = SenhaUsuario::GeraHash(Text(1)->text());
        if (hash.isEmpty())
            throw ErroSistema(7, QStringLiteral("Memória insuficiente para proteger a senha."));
        Cadastro().Campo(QStringLiteral("UsuSen"))->setValor(hash);
    }
    // The support portal reads the digest of its password, never the password itself.
    if (!Text(4)->text().isEmpty())
        Cadastro().Campo(QStringLiteral("SenhaHelp"))->setValor(MD5().DigestStrToHexStr(Text(4)->text()).toLower());
}

void FrmCadUsu::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (!Pergunta(QStringLiteral("Deseja excluir este usuário?")))
        Cancel = true;
}

// What was typed never stays on the screen once the record is saved, left or shown again.
void FrmCadUsu::LimpaSenhas()
{
    for (int i : {1, 4})
        Text(i)->clear();
}

void FrmCadUsu::Cadastro_Limpar()
{
    LimpaSenhas();
}

void FrmCadUsu::Cadastro_BuscaCampos()
{
    LimpaSenhas();
}
