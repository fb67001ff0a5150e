#include "core/telas/DialogosQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

Dialogos::Resposta DialogosQt::MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo)
{
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    switch (icone) {
    case Icone::Nenhum: caixa.setIcon(QMessageBox::NoIcon); break;
    case Icone::Critico: caixa.setIcon(QMessageBox::Critical); break;
    case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    case Icone::Exclamacao: caixa.setIcon(QMessageBox::Warning); break;
    case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
    }
    QAbstractButton* sim = nullptr;
    QAbstractButton* nao = nullptr;
    QAbstractButton* cancelar = nullptr;
    if (botoes == Botoes::SimNao || botoes == Botoes::SimNaoCancelar) {
        sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    } else {
        caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    }
    if (botoes == Botoes::OKCancelar || botoes == Botoes::SimNaoCancelar)
        cancelar = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    caixa.exec();
    QAbstractButton* clicado = caixa.clickedButton();
    if (clicado && clicado == sim)
        return Resposta::Sim;
    if (clicado && clicado == nao)
        return Resposta::Nao;
    if (clicado == cancelar && cancelar)
        return Resposta::Cancelar;
    if (!clicado && cancelar)
        return Resposta::Cancelar;
    return Resposta::OK;
}

std::optional<QString> DialogosQt::InputBox(const QString& texto, const QString& titulo, const QString& padrao)
{
    bool ok = false;
    const QString valor = QInputDialog::getText(QApplication::activeWindow(), titulo, texto, QLineEdit::Normal, padrao,
                                                &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}

std::optional<QString> DialogosQt::InputBoxSenha(const QString& texto, const QString& titulo)
{
    bool ok = false;
    const QString valor = QInputDialog::getText(QApplication::activeWindow(), titulo, texto, QLineEdit::Password,
                                                QString(), &ok);
    if (!ok)
        return std::nullopt;
    return valor;
}
