#pragma once
#include <QPointer>
#include <QWidget>

class CtrlText;
class ContextoSistema;
class FrmCadOrcTez;
class QCheckBox;
class QLineEdit;

// "Orçamento Item": a line typed by hand into a quote, from a registered product (or only a
// drawing), its revision, description, quantity and cost. Each line added is spread the freight and
// shown in the editor's grid at once; the dialog stays open for the next one.
class FrmCadOrcTezItem : public QWidget {
    Q_OBJECT
public:
    FrmCadOrcTezItem(ContextoSistema& ctx, FrmCadOrcTez* editor, QWidget* parent = nullptr);

    // The quote the lines go to: reads its number, revision and customer and sets the caption.
    void DefineAutoOrcTez(qint32 AutoOrcTez);
    qint32 AutoOrcTez() const { return m_auto; }

private:
    void AbreProdutos();
    void MostraProduto();
    void CmdAdi_Click();
    void Limpa();
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ContextoSistema& m_ctx;
    QPointer<FrmCadOrcTez> m_editor;
    qint32 m_auto = 0;
    qint32 m_orcamento = 0;
    qint32 m_revisao = 0;
    qint32 m_cliente = 0;
    QString m_campoCliente;
    CtrlText* m_desenho = nullptr;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_rev = nullptr;
    QLineEdit* m_descricao = nullptr;
    QLineEdit* m_qtd = nullptr;
    QLineEdit* m_custo = nullptr;
    QCheckBox* m_todos = nullptr;
};
