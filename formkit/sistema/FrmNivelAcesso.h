#pragma once
#include "core/servicos/ArvoreNivelAcesso.h"

#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Nível de Acesso": the access groups of this system and each group's rights on the menu
// entries (with their blocks and company restriction) and on the special permissions. Edits are
// staged (in memory and in CadTemp under the user's name) and reach CadNivel on "Confirmar".
class FrmNivelAcesso : public QWidget {
    Q_OBJECT
public:
    explicit FrmNivelAcesso(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmNivelAcesso() override;

    // The tree logic of the menu entries and of the special permissions (tests read it).
    const ArvoreNivelAcesso& Menus() const { return m_menus; }
    const ArvoreNivelAcesso& Especiais() const { return m_especiais; }

    static constexpr const char* kPar2 = "FRMNIVELACESSOTEZ";
    static constexpr const char* kPar3 = "NIVELACESSO";

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void CarregaMenus();
    void CarregaGrupos(const QString& Descricao);
    void CarregaNivel(const QString& Grupo);
    void MostraOpcoes();
    void GravaTemp(const QString& Objeto, const FlagsNivel& flags);
    void LimpaTemp();
    // Puts the tick of each changed node of the tree logic on its item.
    void EspelhaArvore(QTreeWidget* arvore, const ArvoreNivelAcesso& logica);

    void List1_ItemCheck(QListWidgetItem* item);
    void List1_Delete();
    void Tv1_NodeCheck(QTreeWidgetItem* item);
    void Tv2_NodeCheck(QTreeWidgetItem* item);
    void Chk_Click();
    void CmdAddItem_Click();
    void CmdMarcarEmp_Click();
    void CmdConfirmar_Click();
    // The id of the ticked group; empty when none.
    QString GrupoMarcado() const;

    ContextoSistema& m_ctx;
    DBFunc* m_db = nullptr;
    ArvoreNivelAcesso m_menus;
    ArvoreNivelAcesso m_especiais;
    bool m_carregando = false;

    QLineEdit* Text_0 = nullptr;
    CtrlText* CtrlEmp = nullptr;
    QPushButton* CmdAddItem = nullptr;
    QListWidget* List1 = nullptr;
    QTreeWidget* Tv1 = nullptr;
    QTreeWidget* Tv2 = nullptr;
    QCheckBox* Chk[4] = {};
    QPushButton* CmdMarcarEmp = nullptr;
    QPushButton* CmdConfirmar = nullptr;
    QPushButton* CmdSair = nullptr;
    QPushButton* CmdTab = nullptr;
};
