#pragma once
#include "formkit/sistema/CatalogoOpcoes.h"

#include <QHash>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Opções": the system parameters of CadParTez and the user's own settings, on nine tabs built
// from the options catalogue. Nothing is written before "&OK".
class FrmOpcao : public QWidget {
    Q_OBJECT
public:
    explicit FrmOpcao(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Whether a tab can be selected (index 0 to 8).
    bool AbaHabilitada(int aba) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void MontaTela();
    QWidget* CriaControle(const OpcaoSistema& o, QGroupBox* quadro);
    void Carrega();
    void CarregaOpcao(const OpcaoSistema& o);
    void CarregaQuarlen();
    void AplicaRegras();
    void AplicaEtiqueta(int opcao);
    bool Valida();
    void CmdOk_Click();
    void CmdSincMatCAM_Click();
    void MostraLog();
    // The stored value of a row (its default when nothing is stored).
    QVariant Le(const OpcaoSistema& o) const;
    void GravaUsuario(const OpcaoSistema& o, const QVariant& valor) const;
    void Prepara(const OpcaoSistema& o);
    QString Texto(const QString& controle) const;
    int OpcaoMarcada(const QString& controle) const;

    ContextoSistema& m_ctx;
    DBFunc* m_db = nullptr;
    bool m_quarlen = false;
    // What the two boxes of the drawings folder showed when loaded.
    QString m_desenhosGeral, m_desenhosCam;

    QTabWidget* SSTab1 = nullptr;
    QHash<QString, QWidget*> m_controles; // by control name, lower case
    QHash<QString, QLabel*> m_rotulos;
    QHash<QString, QButtonGroup*> m_grupos;
    QGroupBox* m_margens = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdTab = nullptr;
    QPushButton* CmdSincMatCAM = nullptr;

    template <class T>
    T* Ctl(const char* nome) const
    {
        return qobject_cast<T*>(m_controles.value(QString::fromLatin1(nome).toLower()));
    }
};
