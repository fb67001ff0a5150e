#pragma once
#include "masterdata/produtos/CadastroProduto.h"

#include <QVariant>

class QLabel;

// The finished products (CadPro rows of type 3, and the type-11 project components it also
// shows): one row per customer drawing, its code from the shared product-code counter. The
// customer, group and fiscal class of the last saved product preset the next new one.
class FrmCadProAca : public CadastroProduto {
    Q_OBJECT
public:
    explicit FrmCadProAca(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Inside the caller's transaction: holds the pair customer + drawing until it ends, then
    // tells whether some product already has it. Two workstations saving the same drawing at
    // once queue here, and the second sees the first one's row.
    static bool TravaDesenho(DBFunc& db, const QVariant& cliente, const QString& desenho);

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_AposGravar() override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MostraOperacoes();

    QLabel* LblF10 = nullptr;
    bool m_gravandoNovo = false;
    QString m_codigoDigitado; // what the clerk typed in the code box of a new product
};
