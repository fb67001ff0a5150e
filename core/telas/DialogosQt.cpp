#include "core/telas/DialogosQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

Dialogos::Resposta DialogosQt::MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo)
{
    return MsgBoxPadrao(texto, botoes, icone, titulo, PrimeiroBotao(botoes));
}

Dialogos::Resposta DialogosQt::MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                                            Resposta padrao)
{
    QMessageBox caixa(QApplication::activeWindow());
    const BotoesCaixa b = Monta(caixa, texto, botoes, icone, titulo, padrao);
    caixa.exec();
    return RespostaDe(b, caixa.clickedButton());
}

DialogosQt::BotoesCaixa DialogosQt::Monta(QMessageBox& caixa, const QString& texto, Botoes botoes, Icone icone,
                                          const QString& titulo, Resposta padrao)
{
    caixa.setWindowTitle(titulo);
    caixa.setText(texto);
    switch (icone) {
    case Icone::Nenhum: caixa.setIcon(QMessageBox::NoIcon); break;
    case Icone::Critico: caixa.setIcon(QMessageBox::Critical); break;
    case Icone::Pergunta: caixa.setIcon(QMessageBox::Question); break;
    case Icone::Exclamacao: caixa.setIcon(QMessageBox::Warning); break;
    case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
    }
    BotoesCaixa b;
    if (botoes == Botoes::SimNao || botoes == Botoes::SimNaoCancelar) {
        b.sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        b.nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    } else {
        b.ok = caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    }
    if (botoes == Botoes::OKCancelar || botoes == Botoes::SimNaoCancelar)
        b.cancelar = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    QAbstractButton* enter = b.sim ? b.sim : b.ok;
    switch (BotaoPadrao(botoes, padrao)) {
    case Resposta::Nao: enter = b.nao; break;
    case Resposta::Cancelar: enter = b.cancelar; break;
    default: break;
    }
    if (auto* botao = qobject_cast<QPushButton*>(enter))
        caixa.setDefaultButton(botao);
    return b;
}

Dialogos::Resposta DialogosQt::RespostaDe(const BotoesCaixa& b, const QAbstractButton* clicado)
{
    if (clicado && clicado == b.sim)
        return Resposta::Sim;
    if (clicado && clicado == b.nao)
        return Resposta::Nao;
    if (b.cancelar && (clicado == b.cancelar || !clicado))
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

std::optional<QString> DialogosQt::EscolhePasta(const QString& titulo, const QString& inicial)
{
    const QString pasta = QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo, inicial);
    if (pasta.isEmpty())
        return std::nullopt;
    return pasta;
}
