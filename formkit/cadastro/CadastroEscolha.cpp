/*
 * Adds a pickable list to a register form. Moving the list's current row loads that record into
 * the register, while Enter or a double click goes through EscolheLinha, which asks the subclass
 * and, if it accepts, sets the flag MostraModal returns and closes the form. InstalaLista connects
 * to the list's selection model, so the model has to be set before it is called.
 */
#include "formkit/cadastro/CadastroEscolha.h"

#include "core/dados/DBFuncCol.h"
#include "core/telas/ModuloForm.h"
#include "formkit/cadastro/ClsCadastro.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>

CadastroEscolha::CadastroEscolha(ContextoSistema& ctx, cadastro::Definicao definicao, const QString& colunaDono,
                                 const QString& dono, QWidget* parent)
    : FormularioCadastro(ctx, std::move(definicao), parent), Dono(dono), m_colunaDono(colunaDono)
{}

void CadastroEscolha::InstalaLista(QAbstractItemView* lista, bool aoLado)
{
    m_lista = lista;
    lista->installEventFilter(this);
    QGridLayout* grade = Grade();
    if (aoLado) {
        grade->addWidget(lista, 0, grade->columnCount(), qMax(1, grade->rowCount()), 1);
        grade->setRowStretch(0, 1);
        grade->setColumnStretch(grade->columnCount() - 1, 1);
    } else {
        grade->addWidget(lista, grade->rowCount(), 0, 1, grade->columnCount());
    }
    // A row change is passed over while the register is filling its controls, so a programmatic
    // refresh does not load another record.
    connect(lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& atual) {
        if (atual.isValid() && !Cadastro().NaoFaz())
            Cadastro().setCodigo(CodigoDaLinha(atual.row()));
    });
    connect(lista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        m_lista->setCurrentIndex(i);
        EscolheLinha(i.row());
    });
}

void CadastroEscolha::EscolheLinha(int linha)
{
    // Enter on a list without a current row arrives here as -1.
    if (linha < 0 || !m_lista->model() || linha >= m_lista->model()->rowCount())
        return;
    if (!LinhaEscolhida(linha))
        return;
    m_escolheu = true;
    close();
}

bool CadastroEscolha::MostraModal(CadastroEscolha* form)
{
    // m_escolheu is read after the form has closed, so closing must not delete the object.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    MostraForm(form, 1);
    return form->m_escolheu;
}

void CadastroEscolha::Cadastro_GravaCampos()
{
    // Campo returns null when the table has no such column; nothing is written then.
    if (DBFuncCol* dono = Cadastro().Campo(m_colunaDono))
        dono->setValor(Dono);
}

bool CadastroEscolha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (m_lista && objeto == m_lista) {
        // Enter belongs to the list while it has the focus, not to the default button.
        QPushButton* tab = Botao(QStringLiteral("CmdTab"));
        if (evento->type() == QEvent::FocusIn && tab)
            tab->setEnabled(false);
        else if (evento->type() == QEvent::FocusOut && tab)
            tab->setEnabled(true);
        else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                EscolheLinha(m_lista->currentIndex().row());
                return true;
            }
        }
    }
    return FormularioCadastro::eventFilter(objeto, evento);
}
