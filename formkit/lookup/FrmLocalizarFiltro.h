#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QPushButton;

// The value box of a column condition of the search dialog's list: one value, or two for a
// range, checked as numbers (TipoDado 0), dates (2) or taken as text (any other kind). "&OK"
// leaves the values in strResult1 and strResult2; "&Cancelar" leaves both empty.
class FrmLocalizarFiltro : public QDialog {
    Q_OBJECT
public:
    explicit FrmLocalizarFiltro(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Before showing: the second box only for a range.
    void Abre(bool Intervalo, int TipoDado);

    QString strResult1;
    QString strResult2;

private:
    ContextoSistema& m_ctx;
    void Ok();
    void Cancela();
    bool Valida(QLineEdit* caixa, const QString& mensagem);

    QLineEdit* m_text0 = nullptr;
    QLineEdit* m_text1 = nullptr;
    bool m_intervalo = false;
    int m_tipoDado = 1;
};
