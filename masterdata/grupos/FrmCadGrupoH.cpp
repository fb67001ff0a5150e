#include "masterdata/grupos/FrmCadGrupoH.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "masterdata/grupos/ArvoreGrupos.h"
#include "masterdata/grupos/ModuloGrupoH.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

cadastro::Definicao FrmCadGrupoH::Tabelas()
{
    using namespace cadastro;
    using validacao::Teste;
    Definicao d;
    d.nome = QStringLiteral("FrmCadGrupoH");
    d.titulo = QStringLiteral("Cadastro de Grupos");
    // clang-format off
    d.controles = {
        // control       column  label                          input kind    length  notes       tab frame
        {"Tv1",          "",     "",                            Tipo::Arvore, 20,     Largo,      "", "FraEstrutura"},
        {"TxtDescricao", "",     "Descrição",                   "",           0,      Largo,      "", "FraDados"},
        {"ChkMostra",    "",     "Mostrar Grupo em descrições", Tipo::Marca,  0,      MesmaLinha, "", "FraDados"},
    };
    d.molduras = {{"FraEstrutura", "Estrutura dos Grupos"}, {"FraDados", "Dados do Grupo"}};
    // The groups under "Produtos" (key 0), each under its parent, by description; a node keeps
    // "K" and its group's number for the helpers of ArvoreGrupos.
    d.arvores = {{
        .nome = "Tv1",
        .sql = "Select ID_Gru, nullif(Pai, 0) AS Pai, Descricao From CadGruH Order By Pai, Descricao",
        .chave = "ID_Gru",
        .texto = "Descricao",
        .preenche = [](DonoArvore&, QTreeWidgetItem& no, const cadastro::Arvore::Linha& l) {
            no.setData(0, Qt::UserRole, QStringLiteral("K%1").arg(l.value("id_gru").toInt()));
        },
        .raiz = "Produtos",
        .chaveRaiz = 0,
        .expandida = false,
        .comRegistro = false,
    }};
    d.comandos = {{"CmdAdicionar", "&Adicionar"}, {"CmdExcluir", "&Excluir"}};
    d.molduraComandos = "Comandos";
    // The save's checks; the selected node is the parent of a new group, but the edited group
    // itself when editing (its children are checked).
    d.regras = {
        {Teste::EmBranco, "TxtDescricao", "O campo descrição é obrigatório."},
        {Teste::Predicado, "", "Já existe um grupo com esta descrição neste nível.", "", "", "", 0, 0,
         [](FormularioCadastro& f) {
             auto& g = static_cast<FrmCadGrupoH&>(f);
             return ModuloGrupoH::ExisteNoNivel(f.Banco(), ArvoreGrupos::Chave(g.Tv1->currentItem()),
                                                f.TextoDe("TxtDescricao"));
         }},
    };
    // clang-format on
    return d;
}

FrmCadGrupoH::FrmCadGrupoH(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Tv1 = ArvoreDe(QStringLiteral("Tv1"));
    connect(Tv1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* no) {
        if (m_estado != Estado::Navegando || m_preenchendo)
            return;
        MostraNo(no);
        if (no && Contexto().IdUsuario == 0 && ArvoreGrupos::Chave(no) != 0)
            setWindowTitle(QStringLiteral("Cadastro de Grupos - %1").arg(ArvoreGrupos::Chave(no)));
    });
    connect(qobject_cast<QLineEdit*>(Controle(QStringLiteral("TxtDescricao"))), &QLineEdit::textEdited, this,
            [this] { ComecaEdicao(); });
    connect(Check(QStringLiteral("ChkMostra")), &QCheckBox::clicked, this, [this] { ComecaEdicao(); });
    resize(520, 560);
    Carrega();
}

QTreeWidgetItem* FrmCadGrupoH::No(qint32 ID_Gru) const
{
    return ArvoreGrupos::No(Tv1, ID_Gru);
}

void FrmCadGrupoH::CarregaCopia()
{
    m_copia.clear();
    const auto rs = Banco().ConsultaRecordset(QStringLiteral("Select ID_Gru, Descricao, MostraDescricao From CadGruH"));
    if (!rs)
        return;
    for (const auto& l : rs.Valor()->Linhas())
        m_copia.insert(l.at(0).toInt(), Linha{l.at(1).toString(), l.at(2).toInt() != 0});
}

void FrmCadGrupoH::Form_Load()
{
    CarregaCopia();
    m_preenchendo = true;
    ArvoreDe(QStringLiteral("Tv1"))->Carrega();
    m_preenchendo = false;
    Navega();
}

void FrmCadGrupoH::MostraNo(QTreeWidgetItem* no)
{
    m_preenchendo = true;
    const qint32 id = ArvoreGrupos::Chave(no);
    const Linha l = m_copia.value(id);
    Moldura(QStringLiteral("FraDados"))->setEnabled(no && id != 0);
    qobject_cast<QLineEdit*>(Controle(QStringLiteral("TxtDescricao")))
        ->setText(!no || id == 0 ? QStringLiteral("Produtos") : l.descricao);
    Check(QStringLiteral("ChkMostra"))->setChecked(no && id != 0 && l.mostra);
    m_preenchendo = false;
}

void FrmCadGrupoH::DefineEstado(Estado estado)
{
    m_estado = estado;
    const bool navegando = estado == Estado::Navegando;
    Tv1->setEnabled(navegando);
    Botao(QStringLiteral("CmdAdicionar"))
        ->setText(navegando ? QStringLiteral("&Adicionar") : QStringLiteral("&Salvar"));
    Botao(QStringLiteral("CmdExcluir"))->setText(navegando ? QStringLiteral("&Excluir") : QStringLiteral("&Cancelar"));
}

void FrmCadGrupoH::Navega()
{
    DefineEstado(Estado::Navegando);
    MostraNo(Tv1->currentItem());
}

void FrmCadGrupoH::ComecaEdicao()
{
    if (!m_preenchendo && m_estado == Estado::Navegando)
        DefineEstado(Estado::Editando);
}

void FrmCadGrupoH::Botao_Click(const QString& nome)
{
    const bool navegando = m_estado == Estado::Navegando;
    if (nome == QLatin1String("CmdExcluir")) {
        if (navegando)
            Exclui();
        else
            Navega();
    } else if (nome == QLatin1String("CmdAdicionar") && !navegando) {
        Grava();
    } else if (nome == QLatin1String("CmdAdicionar")) {
        auto* descricao = qobject_cast<QLineEdit*>(Controle(QStringLiteral("TxtDescricao")));
        Moldura(QStringLiteral("FraDados"))->setEnabled(true);
        m_preenchendo = true;
        descricao->clear();
        m_preenchendo = false;
        DefineEstado(Estado::Adicionando);
        descricao->setFocus();
    }
}

void FrmCadGrupoH::Grava()
{
    bool cancela = false;
    validacao::Valida(*this, TabelasDoForm().regras, cancela);
    if (cancela)
        return;
    const QString descricao = TextoDe(QStringLiteral("TxtDescricao"));
    const bool mostra = Check(QStringLiteral("ChkMostra"))->isChecked();
    QTreeWidgetItem* selecionado = Tv1->currentItem();
    const qint32 chave = ArvoreGrupos::Chave(selecionado);
    {
        Ampulheta ampulheta;
        if (m_estado == Estado::Editando) {
            if (ModuloGrupoH::AlteraGrupo(Banco(), chave, descricao, mostra))
                selecionado->setText(0, ModuloGrupoH::DescricaoGravada(descricao));
        } else {
            const qint32 novo = ModuloGrupoH::InsereGrupo(Banco(), chave, descricao, mostra);
            if (novo > 0) {
                Tv1->AdicionaNo(chave, {{"ID_Gru", novo}, {"Descricao", ModuloGrupoH::DescricaoGravada(descricao)}});
                selecionado->setExpanded(true);
            }
        }
        CarregaCopia();
    }
    Navega();
}

void FrmCadGrupoH::Exclui()
{
    QTreeWidgetItem* no = Tv1->currentItem();
    const qint32 chave = ArvoreGrupos::Chave(no);
    if (!no || chave == 0)
        return;
    if (ModuloGrupoH::GrupoDoSistema(chave))
        return Informa(QStringLiteral("Este grupo não pode ser deletado porque faz parte dos grupos do sistema."));
    if (ModuloGrupoH::RamoTemProdutos(Banco(), chave))
        return Informa(QStringLiteral("Não é possivel excluir este Grupo porque ele tem produtos relacionados a ele."));
    const bool subgrupos = ModuloGrupoH::TemSubgrupos(Banco(), chave);
    if (!Pergunta(subgrupos ? QStringLiteral("Este Grupo contém Subgrupos, deseja deletar todos?")
                            : QStringLiteral("Deseja deletar este Grupo?")))
        return;
    ModuloGrupoH::ExcluiGrupo(Banco(), chave, subgrupos);
    CarregaCopia();
    Tv1->RemoveNo(chave);
    Tv1->setFocus();
    MostraNo(Tv1->currentItem());
}

bool FrmCadGrupoH::Controle_KeyDown(QWidget* controle, int tecla)
{
    if (controle != Tv1 || tecla != Qt::Key_Delete || m_estado != Estado::Navegando)
        return false;
    Exclui();
    return true;
}
