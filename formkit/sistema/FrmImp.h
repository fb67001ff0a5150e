#pragma once
#include <QDialog>

class ContextoSistema;
class QComboBox;

// The printer choice for one print run: the program's printers (or, when the parameter
// FiltrarImpressoras is on, the platform's enumeration), the last one chosen preselected. "OK" makes the
// chosen printer the program's printer; the system's default printer is never changed.
class FrmImp : public QDialog {
    Q_OBJECT
public:
    explicit FrmImp(ContextoSistema& ctx, QWidget* parent = nullptr);

    bool Resultado = false;
    QString Retorno;

    void Ok();
    QStringList Impressoras() const;

    // Which printers the list offers: a printer redirected from a remote-desktop client only
    // when its name carries the client's name, " (<cliente> ".
    static bool ImpressoraOferecida(const QString& nome, const QString& cliente);
    // With FiltrarImpressoras on: the platform's enumeration, asked twice; "Error enumerating
    // printers." and no printer when both fail. With FiltrarImpressoras_Verificar on, only the
    // enumerated printers that are also among the program's ones.
    QStringList ImpressorasEnumeradas(const QStringList& doPrograma) const;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    QComboBox* ComboI = nullptr;
};

// Chooses the printer for one print run and puts the previous one back when it goes.
class ClsEscolheImpressora {
public:
    explicit ClsEscolheImpressora(ContextoSistema& ctx);
    ~ClsEscolheImpressora();
    ClsEscolheImpressora(const ClsEscolheImpressora&) = delete;
    ClsEscolheImpressora& operator=(const ClsEscolheImpressora&) = delete;

    // Shows the choice with that caption; true when the user confirmed.
    bool EscolheImpressora(const QString& Titulo);
    QString Lembrada() const { return m_lembrada; }

private:
    ContextoSistema& m_ctx;
    QString m_lembrada;
};
