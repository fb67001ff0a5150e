#pragma once
#include <QDialog>
#include <QVector>

class ContextoSistema;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The maker's editor of a stored lookup customisation (table CtrlText): the replacement SQL and
// the column captions and widths of one control of one form.
class FrmLocalizarSQL : public QDialog {
    Q_OBJECT
public:
    explicit FrmLocalizarSQL(ContextoSistema& ctx, QWidget* parent = nullptr);

    void Abre(const QString& Tela, const QString& Nome, const QString& ConsultaSQL, const QString& ColunasRotulo,
              const QString& ColunasLargura, const QString& nm_Codigo, const QString& nm_Descricao,
              const QString& nm_CampoPadrao);
    // Box i (0 to 8) as text.
    QString Texto(int i) const;
    void DefineTexto(int i, const QString& t);

    bool Testa();
    void Salva();
    void Exclui();

private:
    ContextoSistema& m_ctx;
    QVector<QWidget*> m_text;
};
