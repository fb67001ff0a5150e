#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class DetalheCadastro;
class QListWidget;
class QPushButton;
class QWidget;

// A detail shown as a list of text lines, one per row, with the row's editor below it: controls
// bound to the child's columns, in frames of their own inside the detail's frame. Rows are written
// at once. While browsing, a click on a line (and every new reading of the rows, on its first line)
// loads that row into the editor. The new-row button starts entering a row: the editor is cleared
// and enabled, the two buttons read "Salvar" and "Cancelar" and the focus goes to the first control.
// A key typed into a text box of a loaded row starts changing that row the same way. "Salvar"
// writes the editor's values (a new row, or the loaded one), after the form's check; the rows are
// read again and browsing resumes. "Cancelar" drops what was typed. The delete button, while
// browsing, removes the loaded row after the detail's question. The editor's frames are enabled
// while the list has rows or one is being entered; the detail's frame while the rows are those of
// a stored master.
class ListaDetalhe : public QObject {
    Q_OBJECT
public:
    // An editor control, its column and input kind ("H": a time of day, "N": a number).
    struct Campo {
        QWidget* controle;
        QString coluna;
        QString tag;
    };

    ListaDetalhe(DetalheCadastro& detalhe, QListWidget* lista, QWidget* moldura, std::vector<Campo> campos,
                 std::vector<QWidget*> molduras, QPushButton* novo, QPushButton* exclui, QObject* parent = nullptr);

    QListWidget* Lista() const { return m_lista; }
    // A row is being entered or changed (the buttons read "Salvar" and "Cancelar").
    bool Entrando() const { return m_entrando; }
    // The row loaded into the editor is being changed (a save updates it rather than adding one).
    bool Alterando() const { return m_alterando; }
    // The row of the detail loaded into the editor; -1 for none.
    int LinhaAtual() const { return m_linha; }
    // What the editor holds, by column: a combo's item data, a time box's time, a number; Null
    // for no choice, an empty box or a value not of its kind.
    QVariantMap Valores() const;

    // Before a row is written: false refuses it (the form has said why and set the focus).
    std::function<bool(QVariantMap& valores)> Valida;

    void Novo();
    void Salva();
    void Cancela();
    void Exclui();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Recarregada();
    void CarregaLinha(int linha);
    void LimpaEditor();
    void Modo(bool entrando);
    void HabilitaEditor(bool habilitado);
    QString TextoLinha(int linha) const;

    DetalheCadastro& m_detalhe;
    QListWidget* m_lista;
    QWidget* m_moldura;
    std::vector<Campo> m_campos;
    std::vector<QWidget*> m_molduras; // the editor's frames
    QPushButton* m_novo;
    QPushButton* m_exclui;
    QString m_rotuloNovo, m_rotuloExclui; // the buttons' captions while browsing
    bool m_entrando = false;
    bool m_alterando = false;
    int m_linha = -1;
};
