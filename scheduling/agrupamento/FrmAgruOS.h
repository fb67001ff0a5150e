#pragma once
#include <QString>
#include <QWidget>
#include <optional>

class ContextoSistema;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The grouping screen with usage quantities: one group built sequence by sequence from the
// position trees of service orders, with the quantity each grouped position makes from the shared
// material (QuantAprov) and the position that carries the group's material (MPAgru).
class FrmAgruOS : public QWidget {
    Q_OBJECT
public:
    explicit FrmAgruOS(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Opens the service order of a sequence with that sequence chosen (the positions editor calls
    // it by name).
    Q_INVOKABLE void AbreProg(qint32 Programa);
    Q_INVOKABLE void AbreProg(const QString& Programa);

    void CarregaOS(qint32 NrServ);
    void LimpaTela();
    bool OSEmProgramacao(qint32 NrServ);
    // Adds a sequence to the group list (the quantity asked when none is given); false when
    // refused, with the refusal shown.
    bool AdicionaLinha(qint32 Programa, std::optional<qint32> Quantidade = std::nullopt);
    void AbreGrupo(qint32 Programa);
    void CmdGravar_Click();
    void CmdPadrao_Click();
    void RemoveLinha(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool TestePosto(qint32 Programa);
    bool OrdemMontagem(qint32 Programa);
    void ListaSequencias(qint32 Posicao);
    void AdicionaSequencia();
    void EditaQuantidade(QListWidgetItem* item);
    std::optional<qint32> PedeQuantidade(const QString& proposta);
    QList<qint32> Linhas() const;
    void Mensagem(const QString& texto);

    ContextoSistema& m_ctx;
    QString m_posto;
    QLineEdit* Text[3] = {};
    QTreeWidget* Tv1 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QLabel* LblProg = nullptr;
    QLabel* LblPosto = nullptr;
    QPushButton* CmdGravar = nullptr;
    QPushButton* CmdPadrao = nullptr;
    QPushButton* CmdLimpar = nullptr;
};
