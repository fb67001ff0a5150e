#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// The drawing-file chooser ("Definir Desenho"): a file below the drawings folder and its
// description. The user cannot leave the base folder: every folder is compared by its canonical
// path (links resolved), so neither ".." nor a link inside the folder leads out of it, and a file
// that is a link to somewhere outside is not offered.
class FrmEscolheArq : public QDialog {
    Q_OBJECT
public:
    explicit FrmEscolheArq(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Base folder, customer (its CadCli.Caminho sub-folder), an extra sub-folder that wins over
    // the customer's, and the file pattern ("*.*" when empty; several separated by ";").
    void Inicializa(const QString& sPathPadrao, qint32 lCliente, const QString& CaminhoAdicional,
                    const QString& Extensao);

    // Results: the file name (empty when cancelled), its folder relative to the base folder
    // ("\sub\pasta", empty for the base folder itself) and the description.
    QString ArquivoEscolhido;
    QString PastaEscolhida;
    QString DescricaoArquivo;

    // The directory list's folder; a folder outside the base folder puts it back to the base.
    QString Pasta() const { return m_pasta; }
    void MudaPasta(const QString& caminho);
    QStringList Arquivos() const;
    void Abrir();

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    bool DentroDaBase(const QString& canonico) const;
    void Preenche();

    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLineEdit* m_descricao = nullptr;
    QString m_base;  // canonical base folder; empty when it does not exist
    QString m_pasta; // canonical current folder
    QStringList m_filtros;
};
