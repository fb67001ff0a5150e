#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QPlainTextEdit;

// The maker's editor of a grid's replacement SQL (table GridOptions), by the grid's key.
class FrmGridOptionsSQL : public QDialog {
    Q_OBJECT
public:
    explicit FrmGridOptionsSQL(ContextoSistema& ctx, QWidget* parent = nullptr);
    void Abre(const QString& chave, const QString& sql, const QString& filtro);
    bool Testa();
    void Salva();
    void Exclui();

    QLineEdit* m_aplicativo = nullptr;
    QLineEdit* m_nome = nullptr;
    QPlainTextEdit* m_sql = nullptr;

private:
    ContextoSistema& m_ctx;
    QString m_filtro;
};
