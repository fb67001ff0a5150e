#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <QVariantList>

// The BI mailing schedule of one query (CadBIAgenda, its recipients in CadBIAgendaEmail), opened
// modally by the query editor: setId_consulta before it is shown. The mailing service outside the
// program reads these rows and writes each recipient's last sending and error; nothing here sends.
class FrmBIAgenda : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmBIAgenda(ContextoSistema& ctx);

    // Reads the query's schedule, creating it (switched off, daily, at 00:00:00) when it has none.
    void setId_consulta(qint32 id);
    qint32 id_consulta() const { return m_idConsulta; }
    // The schedule shown; 0 before setId_consulta or when it could not be read.
    qint32 IdAgenda() const { return m_idAgenda; }

protected:
    void Botao_Click(const QString& nome) override;
    bool Controle_KeyDown(QWidget* controle, int tecla) override;
    void Controle_LostFocus(QWidget* controle) override;

private:
    static cadastro::Definicao Tabelas();
    bool AchaOuCriaAgenda();
    void LeAgenda();
    void ListaEmails();
    void CmdAddEmail_Click();
    void CmdLimpar_Click();
    void CmdSalvar_Click();
    void ExcluiAgenda();
    void ExcluiDestinatario();
    // The schedule row's columns as read, to refuse a save over another workstation's change.
    QVariantList LinhaAgenda() const;

    qint32 m_idConsulta = 0;
    qint32 m_idAgenda = 0;
    QVariantList m_lido;
};
