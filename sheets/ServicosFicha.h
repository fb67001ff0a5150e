#pragma once
#include "core/base/ContextoSistema.h"
#include "core/telas/AbreFormulario.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

class QWidget;

// What the technical sheets ask of the subsystems above them. The upper library implements the
// interface and registers it in the context's services at start-up; until it does, the sheets
// behave as the interface says where it is missing.

// The project window (projects). Not registered: the window counts as closed, and an action
// that needs it says ProjetosFicha::Indisponivel() and changes nothing.
class ProjetosFicha {
public:
    virtual ~ProjetosFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Projetos"); }
    static QString Indisponivel() { return QStringLiteral("Disponível quando o módulo Projetos for instalado."); }

    // Whether the project window is open.
    virtual bool JanelaAberta() = 0;
    // Its "Nova Ficha" box: new sheets go into the open project.
    virtual bool NovaFicha() = 0;
    // The project item of the selected root of the tree; 0 when none.
    virtual qint32 ItemRaizSelecionado() = 0;
    // The minimum margin of the project the window shows, when that project uses one
    // (UsarMargemMinima); negative when it uses none or the window shows no project.
    virtual double MargemMinimaProjeto() = 0;
    // Adds the sheet (or, with a project item, that item's sub-tree) to the open project; false
    // when the window refused it with its own message.
    virtual bool Add_Orc(qint32 NrOrc, qint32 IdProOrc) = 0;
    // Refreshes the tree's marks of equal drawings, equal sheets and different margins.
    virtual void MostraIguais() = 0;
    // Refreshes the selected project item after its sheet changed.
    virtual void AtualizaProjetoItem() = 0;
};

// The project window while it is open; nullptr when it is closed or not installed.
inline ProjetosFicha* JanelaProjetos(ContextoSistema& ctx)
{
    ProjetosFicha* p = ctx.Servicos().Procura<ProjetosFicha>();
    return p && p->JanelaAberta() ? p : nullptr;
}

// The CAM program's results taken back into a sheet (CAM integration): the drawing's times and
// sizes written into the sheet's operation and raw-material lines on the main connection, inside
// the caller's transaction; a failure throws. Not registered, the import says Indisponivel() and
// changes nothing.
class ImportacaoCAMFicha {
public:
    virtual ~ImportacaoCAMFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Integração CAM"); }
    static QString Indisponivel() { return QStringLiteral("Disponível quando o módulo Integração CAM for instalado."); }
    virtual void ImportaCAM(const QString& Desenho, qint32 NrOrc) = 0;
};

// The material definition of one operation (service orders): the dialog opened modally over the
// editor. Not registered, the button says Indisponivel() and changes nothing.
class DefinicaoMaterialFicha {
public:
    virtual ~DefinicaoMaterialFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Ordens de Serviço"); }
    static QString Indisponivel()
    {
        return QStringLiteral("Disponível quando o módulo Ordens de Serviço for instalado.");
    }
    virtual void DefineMaterial(QWidget* Pai, bool Alterar, bool isOS, qint32 Ficha, qint32 AutoItemPT,
                                const QString& Posto) = 0;
};

// The project editor positioned on a project and one of its items (projects).
class ProjetoVinculadoFicha {
public:
    virtual ~ProjetoVinculadoFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Projetos"); }
    virtual void ProcuraProjeto(qint32 IdProjeto, qint32 IdProOrc) = 0;
};

// The project window creating a project from a sheet (projects): it opens modeless and takes the
// focus, checks the user's rights, makes a project with that description and the sheet as its
// product. Not registered: "Gerar Projeto" says ProjetosFicha::Indisponivel().
class ProjetoViaFicha {
public:
    virtual ~ProjetoViaFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Projetos"); }
    virtual void CriaProjetoViaOrc(qint32 NrOrc, const QString& Descricao) = 0;
};

// The non-conformity request form on one request (maintenance and quality).
class SolicitacaoRNCFicha {
public:
    virtual ~SolicitacaoRNCFicha() = default;
    static QString Funcao() { return QStringLiteral("O módulo Manutenção e Qualidade"); }
    static QString Indisponivel()
    {
        return QStringLiteral("Disponível quando o módulo Manutenção e Qualidade for instalado.");
    }
    virtual void CarregaSolicitacao(const QVariant& Solicitacao) = 0;
};

// The sheet list in project mode, its customer lookup set to the project's customer: what the
// project editor's "&Inserir" opens. nullptr when the list could not be opened (it said why).
QWidget* AbreListaFichasProjeto(ContextoSistema& ctx, const QString& Cliente);
