#pragma once
#include <QDialog>

class ContextoSistema;
class QComboBox;

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace DestinoPdf {
class Execucao;
}

// The printer choice for one print run: the program's printers (or, when the parameter
// FiltrarImpressoras is on, the platform's enumeration) and, last, the PDF file (DestinoPdf), the
// last one chosen preselected. "OK" makes the chosen printer the program's printer; the system's
// default printer is never changed. With the PDF file chosen, the folder box below the list says
// where the file goes (the login's last folder; "..." picks another); with no printer at all the
// window says so and the PDF file is chosen.
class FrmImp : public QDialog {
    Q_OBJECT
public:
    explicit FrmImp(const ContextoSistema& ctx, QWidget* parent = nullptr);

    bool Resultado = false;
    QString Retorno;

    void Ok();
    QStringList Impressoras() const;

    // Which printers the list offers: a printer redirected from a remote-desktop client only
    // when its name carries the client's name, " (<cliente> ".
    static bool ImpressoraOferecida(const QString& nome, const QString& cliente);
    // The text shown when the list holds no printer but the PDF file.
    static QString TextoSemImpressora();
    // With FiltrarImpressoras on: the platform's enumeration, asked twice; "Error enumerating
    // printers." and no printer when both fail. With FiltrarImpressoras_Verificar on, only the
    // enumerated printers that are also among the program's ones.
    QStringList ImpressorasEnumeradas(const QStringList& doPrograma) const;

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void AtualizaPasta();
    void EscolhePasta();

    const ContextoSistema& m_ctx;
    QComboBox* ComboI = nullptr;
    QLabel* LblPastaPdf = nullptr;
    QLineEdit* TxtPastaPdf = nullptr;
    QPushButton* CmdPastaPdf = nullptr;
    QLabel* LblSemImpressora = nullptr;
};

// Chooses the printer for one print run and puts the previous one back when it goes. The run
// lasts as long as the object: the PDF files written meanwhile are opened when it goes.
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
    std::unique_ptr<DestinoPdf::Execucao> m_execucao;
};
