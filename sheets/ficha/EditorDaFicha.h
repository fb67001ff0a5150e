#pragma once
#include <QString>

namespace cadastro {
enum class Lugar;
}

class QBoxLayout;
class QTabWidget;
class QWidget;

// What the pages the sheet editor holds (its line pages, its dimension, revision and deviation
// pages) need from the editor: its window and tab pages, the sheet shown and the header's
// customer, drawing, revision and company, the editor's rights, and the costs to show again
// after the lines changed. The pages reach the editor only through this.
class EditorDaFicha {
public:
    enum class Campo { Cliente, Desenho };

    virtual ~EditorDaFicha() = default;

    // The editor's window: parent of the pages' dialogs and the screen the scripts see.
    virtual QWidget& Janela() = 0;
    virtual QTabWidget* Abas() const = 0;
    virtual QWidget* Pagina(const QString& nome) const = 0;
    // The box of a tab page or frame of the editor's tables where a page's own widgets go.
    virtual QBoxLayout* Espaco(const QString& nome, cadastro::Lugar lugar) = 0;

    // The sheet shown; whether it is being added or edited; the company of the user's records.
    virtual qint32 NrFicha() const = 0;
    virtual bool EmEdicao() const = 0;
    virtual qint32 EmpresaUsuario() const = 0;
    // The header's customer code, drawing, revision and company code as shown.
    virtual QString Cliente() const = 0;
    virtual QString Desenho() const = 0;
    virtual QString Revisao() const = 0;
    virtual QString Empresa() const = 0;
    virtual void Foca(Campo campo) = 0;
    // The sheet takes the new revision: a browsed sheet is saved with it at once.
    virtual void TrocaRevisao(const QString& revisao) = 0;

    // The modify right of the editor; false after its message when an approved project holds
    // the sheet and the group may not change it.
    virtual bool PodeAlterar() const = 0;
    virtual bool ValidaProjetoAprovado() = 0;
    // The cost of one kind of lines (0 operations to 4 consumables) from the stored lines; the
    // total and the prices from the costs shown.
    virtual void CustoMudou(int tipo) = 0;
    virtual void TotalGeral() = 0;
};
